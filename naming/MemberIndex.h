// The member index of the members' check: the members of a wrapper class added so far, found by
// name and by the calls that could mean them, and the message of a member that clashes with one.
#pragma once

#include "WrapperMembers.h"
#include "WrapperNames.h"

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace VantrelSpace::wrapper_members {

namespace names = VantrelSpace::wrapper_names;

struct Member {
    // The names of the class and of the DAO class it wraps are no members, but a member of either
    // name would hide the class from the code that names it.
    enum Kind { method, dataMember, className, daoClassName } kind = method;
    std::string name;
    std::string params;          // one character per parameter: its ParamType, in order
    bool lastDefaulted = false;  // a del method's commit type: a call may leave it out
    Origin origin;
};

// The only parameter that a call may leave out is a del method's commit type, which comes last.
inline std::string declaration(const std::string& name, const std::string& params, std::size_t count,
                        bool lastDefaulted, const std::string& wrapper) {
    std::string text = name + "(";
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? ", " : "") + names::paramTypeText(static_cast<names::ParamType>(params[i]), wrapper);
    if (lastDefaulted) (text += " = ") += names::kCommitType.defaultValue;
    return text + ")";
}

// The members added so far, found by name and by the parameter types that a call can give.
class MemberIndex {
public:
    MemberIndex(const Table& table, std::size_t members) : _table(table), _wrapper(names::wrapperClassName(table.dao)) {
        _byName.reserve(members);
        _byCall.reserve(members);
    }

    const std::string& wrapper() const { return _wrapper; }

    // The JSON pointer of a value of the table.
    std::string placeOf(const Origin& o) const {
        std::string place = _table.place;
        switch (o.record) {
            case Origin::table: break;
            case Origin::column: (place += "/columns/") += std::to_string(o.index); break;
            case Origin::findInterface: (place += "/findInterfaces/") += std::to_string(o.index); break;
            case Origin::delInterface: (place += "/delInterfaces/") += std::to_string(o.index); break;
        }
        return place + (o.value == Origin::paraSpec ? "/paraSpec" : "/name");
    }

    // Adds a member unless it clashes with one added before; returns the clash's message if it does.
    std::optional<std::string> add(Member m) {
        const auto sameName = _byName.find(m.name);
        if (sameName != _byName.end()) {
            if (std::optional<std::string> clash = clashOf(m, *sameName->second)) return clash;
        }
        const Member& added = _members.emplace_back(std::move(m));
        _byName.try_emplace(added.name, &added);
        if (added.kind == Member::method) {
            _byCall.try_emplace(callKey(added, added.params.size()), &added);
            if (added.lastDefaulted) _byCall.try_emplace(callKey(added, added.params.size() - 1), &added);
        }
        return std::nullopt;
    }

private:
    // A call of the first `count` parameters of m.
    static std::string callKey(const Member& m, std::size_t count) {
        std::string key = m.name;
        key += '(';
        key.append(m.params, 0, count);
        return key;
    }

    std::string render(const Member& m) const {
        return declaration(m.name, m.params, m.params.size(), m.lastDefaulted, _wrapper);
    }

    std::string origin(const Member& m) const {
        return m.origin.record == Origin::table ? "one of the class's own" : "from " + placeOf(m.origin);
    }

    // Whether m clashes with the first member of its name, or with a method of its name that a call
    // of m could mean too.
    std::optional<std::string> clashOf(const Member& m, const Member& first) const {
        if (first.kind == Member::className)
            return m.name + " is the name of the class (" + _table.place + "/name); no member may have it";
        if (first.kind == Member::daoClassName)
            return m.name + " is the name of the DAO class that the class wraps (" + _table.place +
                   "/name); a member of that name would hide it";
        if (first.kind == Member::dataMember || m.kind != Member::method)
            return _wrapper + " would have two members named " + m.name + "; the first is " +
                   (first.kind == Member::dataMember ? "a data member" : render(first)) + ", " + origin(first);
        // Methods of one name are overloads, unless a call could mean either.
        const std::size_t fullCall = m.params.size();
        for (const std::size_t count : {fullCall, m.lastDefaulted ? fullCall - 1 : fullCall}) {
            const auto other = _byCall.find(callKey(m, count));
            if (other == _byCall.end()) continue;
            const Member& clash = *other->second;
            if (clash.params == m.params)
                return _wrapper + " would declare " + render(m) + " twice; the first is " + origin(clash);
            return "a call " + declaration(m.name, m.params, count, false, _wrapper) + " would be ambiguous between " +
                   render(m) + " and " + render(clash) + ", " + origin(clash);
        }
        return std::nullopt;
    }

    const Table& _table;
    std::string _wrapper;
    std::deque<Member> _members;  // a deque, so that the maps' views of names stay valid
    std::unordered_map<std::string_view, const Member*> _byName;  // the first member of each name
    std::unordered_map<std::string, const Member*> _byCall;       // the first method of each call
};

}  // namespace VantrelSpace::wrapper_members
