// The scope judge of the members' check: whether the names a table brings into the scopes of its
// generated code (WrapperScopes.h) would compile there, one record at a time.
#pragma once

#include "MemberIndex.h"
#include "WrapperMembers.h"
#include "WrapperNames.h"
#include "WrapperScopes.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VantrelSpace::wrapper_members {

namespace names = VantrelSpace::wrapper_names;

// A call of the test scaffold: the method it calls, as the record that makes it names it.
struct ScaffoldCall {
    std::string_view name;  // the interface's, or the findable column's
    bool findBy;
    std::string method() const {
        return findBy ? names::columnMethodName(names::ColumnMethod::findBy, name) : std::string(name);
    }
};

// What a scope judge keeps of the table it judges, and its room for the body being judged: a
// caller that judges one table after another keeps it, so that its lists keep their capacity.
struct ScopeRoom {
    // The scaffold's calls judged so far, by their number from the first, and their parameters one
    // after the other in callParams, each ending where its entry of paramEnds says; the parameters
    // of each call end at its entry of callEnds.
    std::vector<ScaffoldCall> calls;
    std::string callParams;
    std::vector<std::size_t> paramEnds;
    std::vector<std::size_t> callEnds;
    std::string argument;  // the argument variable being judged
    // Of the body being judged: its names, and its native text locals one after the other, which
    // those of its names view.
    std::vector<std::string_view> declared;
    std::string nativeTexts;

    void clear() {
        calls.clear();
        callParams.clear();
        paramEnds.clear();
        callEnds.clear();
    }
};

// The names that a table brings into the scopes of its generated code (WrapperScopes.h), judged
// one record at a time, in the order of the model: each gives the message of the first name that
// would not compile where it lands. A judge `prefiltered` first asks mayRefuse whether a body could
// have a name it refuses, and reads in full only those that could; one that is not reads every
// body, so that the tests can show the two verdicts the same.
class ScopeJudge {
public:
    ScopeJudge(const Table& table, const std::string& wrapper, ScopeRoom& room, bool prefiltered = true)
        : _dao(table.dao), _wrapper(wrapper), _prefiltered(prefiltered), _room(room) {
        _room.clear();
        std::size_t calls = table.finds.size() + table.dels.size();
        std::size_t params = 0;
        for (const Column& c : table.columns) {
            if (names::isBlobColumn(c.type)) _blobAccessors += 2;
            else if (c.findable) ++calls;
        }
        for (const auto* list : {&table.finds, &table.dels})
            for (const Interface& i : *list) params += i.keys ? i.keys->size() : 0;
        _room.calls.reserve(calls);
        _room.callEnds.reserve(calls);
        _room.paramEnds.reserve(calls + params);
        _callNumber = names::scaffold::kFirstCallNumber;
    }

    // The DAO class and the wrapper class, at file scope.
    std::optional<std::string> classes() const {
        const std::string dao = "the DAO class " + std::string(_dao);
        std::string_view what;
        const unsigned kinds = names::kindsOf(_dao, &what);
        if (kinds & names::cliMemberDeclarationKeyword)
            return dao + " would be named like a C++/CLI keyword that begins a member declaration";
        if (auto fault = asDeclared(_dao, [&] { return dao; }, false)) return fault;
        for (const std::string_view declared : names::kDeclaredBesideTheDaoClass)
            if (declared == _dao)
                return dao + " would be hidden by the parameter or local " + std::string(declared) +
                       " of the methods that name it";
        const std::string wrapper = "the class " + _wrapper;
        if (_wrapper == names::scaffold::kUsedClass)
            return wrapper + " would clash with the class " + _wrapper + ", which the test scaffold uses";
        if (auto fault = asDeclared(_wrapper, [&] { return wrapper; }, false)) return fault;
        if (auto fault = ambiguousAtFileScope(_dao, dao)) return fault;
        return ambiguousAtFileScope(_wrapper, wrapper);
    }

    // A member of the class; `type` is a data member's type code.
    std::optional<std::string> member(Member::Kind kind, std::string_view name) const {
        const bool isMethod = kind == Member::method;
        const auto role = [&] { return (isMethod ? "the method " : "the data member ") + std::string(name); };
        if (name == names::kInheritedID)
            return role() + " would hide the inherited data member " + std::string(name) + ", which load() assigns an int";
        if (!isMethod && name == names::kDaoRecordID)
            return role() + " would be a second " + std::string(name) + " of the DAO class beside its record ID, which load() reads";
        return asDeclared(name, role, true);
    }

    // An interface's method, which the test scaffold calls by its bare name.
    std::optional<std::string> interfaceMethod(std::string_view name) const {
        // Its body calls the DAO class's static method of its name.
        if (name == names::kDaoRecordID)
            return "the method " + std::string(name) + " would call " + std::string(name) +
                   " of the DAO class, which is its record ID and no method";
        if (names::kindsOf(name) & names::cSharpKeyword)
            return "the method " + std::string(name) + " would be named like a C# keyword, by which the test scaffold calls it";
        return std::nullopt;
    }

    // The parameters and locals of a method's body: `params` are the key parameters, or a blob
    // accessor's array, and `types` their type codes; method() names the method in a message.
    template <typename Method>
    std::optional<std::string> body(const names::BodyScope& scope, const Method& method,
                                    std::span<const std::string_view> params,
                                    std::span<const std::int32_t> types) const {
        if (_prefiltered && !mayRefuse(scope, params, types)) return std::nullopt;
        // The body's own parameters and locals are the generator's, fit for any model: only the
        // names that come from the model are judged on their own, and all of them against each other.
        std::string& nativeTexts = _room.nativeTexts;
        nativeTexts.clear();
        if (scope.nativeTexts)
            for (std::size_t i = 0; i < params.size(); ++i)
                if (types[i] == TYPE_TEXT) (nativeTexts += names::local::nativeTextPrefix) += params[i];
        std::vector<std::string_view>& declared = _room.declared;
        declared.assign(params.begin(), params.end());
        for (const std::string_view fixed : scope.fixedParams) declared.push_back(fixed);
        const std::size_t paramCount = declared.size();
        for (const std::string_view l : scope.locals)
            if (!l.empty()) declared.push_back(l);
        const std::size_t fixedEnd = declared.size();
        for (std::size_t i = 0, at = 0; i < params.size(); ++i) {
            if (!scope.nativeTexts || types[i] != TYPE_TEXT) continue;
            const std::size_t size = names::local::nativeTextPrefix.size() + params[i].size();
            declared.push_back(std::string_view(nativeTexts).substr(at, size));
            at += size;
        }
        for (std::size_t i = 0; i < declared.size(); ++i) {
            const bool isParam = i < paramCount;
            const auto role = [&] {
                return (isParam ? "the parameter " : "the local ") + std::string(declared[i]) + " of " + std::string(method());
            };
            const bool fromTheModel = i < params.size() || i >= fixedEnd;
            if (i < params.size() && !names::isIdentifier(declared[i])) return role() + " would not be a C++ identifier";
            if (fromTheModel)
                if (auto fault = asDeclared(declared[i], role, true, scope.namesTheClasses)) return fault;
            for (std::size_t j = 0; j < i; ++j) {
                if (declared[j] != declared[i]) continue;
                if (isParam)
                    return "parameters " + std::to_string(j + 1) + " and " + std::to_string(i + 1) +
                           " of the method would both be named " + std::string(declared[i]);
                const bool firstIsParam = j < paramCount;
                return "the " + std::string(firstIsParam ? "parameter " : "local ") + std::string(declared[i]) + " of " +
                       std::string(method()) + " would be named like " + (firstIsParam ? "a local" : "another local") +
                       " of its body";
            }
        }
        return std::nullopt;
    }

    // The overload of a del method without the commit type, whose body calls the del method by its
    // bare name: a key parameter of that name would hide it there.
    static std::optional<std::string> delOverload(std::string_view method, std::span<const std::string_view> params) {
        for (const std::string_view param : params)
            if (param == method)
                return "the parameter " + std::string(param) + " of " + std::string(method) + " would hide the method " +
                       std::string(method) + ", which its overload without the commit type calls";
        return std::nullopt;
    }

    // The argument variables of the test scaffold's call of a find or del method, each the key
    // parameter's name and the call's number; the calls are judged in the scaffold's order.
    std::optional<std::string> scaffoldCall(const ScaffoldCall& call, std::span<const std::string_view> params) {
        char digits[16];
        const char* const end = std::to_chars(digits, digits + sizeof digits, _callNumber++).ptr;
        const std::string_view number(digits, static_cast<std::size_t>(end - digits));
        for (const std::string_view param : params) {
            // The argument variable: the parameter's name, then the call's number.
            const auto isArgument = [&](std::string_view name) {
                return name.size() == param.size() + number.size() && (param.empty() || name.front() == param.front()) &&
                       name.starts_with(param) && name.ends_with(number);
            };
            const auto twice = [&] {
                return "the test scaffold would declare " + (std::string(param) += number) +
                       " twice: as the argument of its call of " + call.method() + " and ";
            };
            for (const std::string_view local : names::scaffold::kLocals)
                if (isArgument(local)) return twice() + "as its own local";
            if (mayBeBlobLocal(param)) {
                std::string& argument = _room.argument;
                argument.assign(param);
                argument += number;
                if (isBlobLocal(argument)) return twice() + "for the calls of a blob accessor";
            }
            if (const ScaffoldCall* earlier = earlierCallDeclaring(param, number))
                return twice() + "as the argument of its call of " + earlier->method();
        }
        // A call's own arguments differ, as its parameters do.
        _room.calls.push_back(call);
        for (const std::string_view param : params) {
            _room.callParams += param;
            _room.paramEnds.push_back(_room.callParams.size());
        }
        _room.callEnds.push_back(_room.paramEnds.size());
        return std::nullopt;
    }

private:
    // Whether a declared name is one the generated code cannot take: a keyword, a name reserved to
    // the compiler, or a name the code uses; a parameter or local of a body that names the DAO class
    // and the wrapper class neither of theirs either.
    // `hides` for a name of class or method scope, which hides what the code uses; a name at file
    // scope would clash with it instead. role() names the declaration in a message: it is worded
    // only for a name that is refused.
    template <typename Role>
    std::optional<std::string> asDeclared(std::string_view name, const Role& role, bool hides,
                                          bool bodyNamesTheClasses = false) const {
        std::string_view what;
        const unsigned kinds = names::kindsOf(name, &what);
        if (kinds & names::cppKeyword) return role() + " would be named like a C++ keyword";
        if (kinds & names::cliKeyword) return role() + " would be named like a C++/CLI keyword";
        if (kinds & names::msvcKeyword)
            return role() + " would be a keyword of Microsoft's compiler, which takes " + std::string(name) + " for _" +
                   std::string(name);
        if (names::isReservedToTheCompiler(name))
            return role() + " would begin with two underscores, which C++ reserves to the compiler";
        if (kinds & names::usedName)
            return role() + " would " + (hides ? "hide" : "clash with") + " the " + std::string(what) + " " +
                   std::string(name) + ", which the generated code uses";
        if (bodyNamesTheClasses && name == _dao) return role() + " would hide the DAO class " + std::string(_dao);
        if (bodyNamesTheClasses && name == _wrapper) return role() + " would hide the class " + _wrapper;
        return std::nullopt;
    }

    // Whether a class at file scope, the DAO class or the wrapper class, would be ambiguous with a
    // name that a using directive of the generated code, or C++/CLI itself, brings into scope.
    static std::optional<std::string> ambiguousAtFileScope(std::string_view name, const std::string& role) {
        for (const std::string_view cli : names::kCliNamespaceNames)
            if (name == cli)
                return role + " would be ambiguous with cli::" + std::string(name) + ", which C++/CLI brings into every scope";
        const names::DotNetName* dotNet = names::dotNetNameOf(name);
        if (!dotNet) return std::nullopt;
        return role + " would be ambiguous with " + (dotNet->kind == "namespace" ? "the namespace " : "") +
               std::string(dotNet->ns) + "::" + std::string(name) + ", which the generated code brings into scope";
    }

    // Whether body() could refuse a name of the body. Most bodies show that it cannot without its
    // messages' order: none of the model's names there is listed by kindsOf, begins with two
    // underscores, or is named like the classes or one of the body's own names; no parameter begins
    // like a native text local, and none is named like another.
    bool mayRefuse(const names::BodyScope& scope, std::span<const std::string_view> params,
                   std::span<const std::int32_t> types) const {
        const auto namedLikeAnother = [&](std::string_view name) {
            if (scope.namesTheClasses && (name == _dao || name == _wrapper)) return true;
            for (const std::string_view fixed : scope.fixedParams)
                if (name == fixed) return true;
            for (const std::string_view l : scope.locals)
                if (name == l) return true;
            return false;
        };
        for (std::size_t i = 0; i < params.size(); ++i) {
            const std::string_view param = params[i];
            if (!names::isIdentifier(param) || names::kindsOf(param) || names::isReservedToTheCompiler(param) ||
                param.starts_with(names::local::nativeTextPrefix) || namedLikeAnother(param))
                return true;
            for (std::size_t j = 0; j < i; ++j)
                if (params[j] == param) return true;
            if (scope.nativeTexts && types[i] == TYPE_TEXT) {
                std::string& local = _room.nativeTexts;
                local.assign(names::local::nativeTextPrefix);
                local += param;
                if (names::kindsOf(local) || names::isReservedToTheCompiler(local) || namedLikeAnother(local)) return true;
            }
        }
        return false;
    }

    // The earlier call that declares the argument variable of the parameter and the call's number
    // too, if one does. The argument of an earlier call has a smaller number, so one of fewer digits,
    // and a longer parameter: this one and the digits before where that number begins, which cannot
    // begin with a 0.
    const ScaffoldCall* earlierCallDeclaring(std::string_view param, std::string_view number) const {
        for (std::size_t at = 1; at < number.size(); ++at) {
            if (number[at] == '0') continue;
            std::size_t earlier = 0;
            std::from_chars(number.data() + at, number.data() + number.size(), earlier);
            if (earlier < names::scaffold::kFirstCallNumber) continue;
            const std::size_t call = earlier - names::scaffold::kFirstCallNumber;
            if (call >= _room.calls.size()) continue;
            const std::string_view digits = number.substr(0, at);
            for (std::size_t i = call ? _room.callEnds[call - 1] : 0; i < _room.callEnds[call]; ++i) {
                const std::size_t start = i ? _room.paramEnds[i - 1] : 0;
                const std::string_view other = std::string_view(_room.callParams).substr(start, _room.paramEnds[i] - start);
                if (other.size() == param.size() + at && other.starts_with(param) && other.ends_with(digits))
                    return &_room.calls[call];
            }
        }
        return nullptr;
    }

    // Whether an argument variable of the parameter could begin with the prefix of a blob
    // accessor's local.
    static bool mayBeBlobLocal(std::string_view param) {
        if (param.empty()) return true;
        for (const std::string_view prefix : names::scaffold::kBlobLocalPrefixes)
            if (param.front() == prefix.front() && (param.starts_with(prefix) || prefix.starts_with(param))) return true;
        return false;
    }

    // One of the locals that the blob accessor calls declare: a prefix and an accessor's number.
    bool isBlobLocal(std::string_view name) const {
        for (const std::string_view prefix : names::scaffold::kBlobLocalPrefixes) {
            if (!name.starts_with(prefix)) continue;
            const std::string_view digits = name.substr(prefix.size());
            if (digits.empty() || digits.size() > 9 || digits.front() == '0') continue;
            std::size_t number = 0;
            bool decimal = true;
            for (const char c : digits) {
                decimal = decimal && c >= '0' && c <= '9';
                number = number * 10 + static_cast<std::size_t>(c - '0');
            }
            if (decimal && number <= _blobAccessors) return true;
        }
        return false;
    }

    std::string_view _dao;
    const std::string& _wrapper;
    bool _prefiltered;
    std::size_t _blobAccessors = 0;
    int _callNumber = 0;
    ScopeRoom& _room;
};

}  // namespace VantrelSpace::wrapper_members
