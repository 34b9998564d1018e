// The member index of the members' check: the members of a wrapper class added so far, found by
// name and by their parameter types, and the message of a member that clashes with one.
#pragma once

#include "WrapperMembers.h"
#include "WrapperNames.h"

#include <cstddef>
#include <deque>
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
    std::string params;  // one character per parameter: its ParamType, in order
    Origin origin;
};

// A method as its name and parameter types: "FindByCode(int, List<ItemWrapper^>^%)".
inline std::string declaration(const std::string& name, const std::string& params, const std::string& wrapper) {
    std::string text = name + "(";
    for (std::size_t i = 0; i < params.size(); ++i)
        text += (i ? ", " : "") + names::paramTypeText(static_cast<names::ParamType>(params[i]), wrapper);
    return text + ")";
}

// The JSON pointer of a value of the table.
inline std::string placeOf(const Table& table, const Origin& o) {
    std::string place = table.place;
    switch (o.record) {
        case Origin::table: break;
        case Origin::column: (place += "/columns/") += std::to_string(o.index); break;
        case Origin::findInterface: (place += "/findInterfaces/") += std::to_string(o.index); break;
        case Origin::delInterface: (place += "/delInterfaces/") += std::to_string(o.index); break;
    }
    return place + (o.value == Origin::paraSpec ? "/paraSpec" : "/name");
}

// The members added so far, found by name and by their parameter types. No method has a default
// argument, so methods of one name clash only when their parameter types are the same.
class MemberIndex {
public:
    MemberIndex(const Table& table, std::size_t members) : _table(table), _wrapper(names::wrapperClassName(table.dao)) {
        _byName.reserve(members);
        _bySignature.reserve(members);
    }

    const std::string& wrapper() const { return _wrapper; }

    // Adds a member unless it clashes with one added before; returns the clash's message if it does.
    std::optional<std::string> add(Member m) {
        const auto sameName = _byName.find(m.name);
        if (sameName != _byName.end()) {
            if (std::optional<std::string> clash = clashOf(m, *sameName->second)) return clash;
        }
        const Member& added = _members.emplace_back(std::move(m));
        _byName.try_emplace(added.name, &added);
        if (added.kind == Member::method) _bySignature.try_emplace(signature(added), &added);
        return std::nullopt;
    }

private:
    static std::string signature(const Member& m) {
        std::string key = m.name;
        key += '(';
        key += m.params;
        return key;
    }

    std::string render(const Member& m) const { return declaration(m.name, m.params, _wrapper); }

    std::string origin(const Member& m) const {
        return m.origin.record == Origin::table ? "one of the class's own" : "from " + placeOf(_table, m.origin);
    }

    // Whether m clashes with the first member of its name, or with a method of its name and
    // parameter types.
    std::optional<std::string> clashOf(const Member& m, const Member& first) const {
        if (first.kind == Member::className)
            return m.name + " is the name of the class (" + _table.place + "/name); no member may have it";
        if (first.kind == Member::daoClassName)
            return m.name + " is the name of the DAO class that the class wraps (" + _table.place +
                   "/name); a member of that name would hide it";
        if (first.kind == Member::dataMember || m.kind != Member::method)
            return _wrapper + " would have two members named " + m.name + "; the first is " +
                   (first.kind == Member::dataMember ? "a data member" : render(first)) + ", " + origin(first);
        // Methods of one name are overloads, unless their parameter types are the same.
        const auto other = _bySignature.find(signature(m));
        if (other == _bySignature.end()) return std::nullopt;
        return _wrapper + " would declare " + render(m) + " twice; the first is " + origin(*other->second);
    }

    const Table& _table;
    std::string _wrapper;
    std::deque<Member> _members;  // a deque, so that the maps' views of names stay valid
    std::unordered_map<std::string_view, const Member*> _byName;  // the first member of each name
    std::unordered_map<std::string, const Member*> _bySignature;  // the method of each name and parameter types
};

}  // namespace VantrelSpace::wrapper_members
