#include "WrapperMembers.h"

#include "WrapperNames.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <unordered_map>

namespace VantrelSpace::wrapper_members {

namespace names = VantrelSpace::wrapper_names;

namespace {

// A method's parameter types, one character per parameter: its ParamType.
std::string_view codesOf(const names::ParamList& list) {
    static_assert(sizeof(names::ParamType) == 1);
    return {reinterpret_cast<const char*>(list.types.data()), list.count};
}

// How a member's name is made of the name of the record that makes it: as it is (the class's own
// and the interfaces' methods), as a column's data member, or as one of a column's methods.
enum class Naming { asIs, member, findBy, save, get };

void appendName(std::string& to, Naming naming, std::string_view name) {
    switch (naming) {
        case Naming::asIs: to += name; return;
        case Naming::member: names::appendMemberName(to, name); return;
        case Naming::findBy: names::appendColumnMethodName(to, names::ColumnMethod::findBy, name); return;
        case Naming::save: names::appendColumnMethodName(to, names::ColumnMethod::save, name); return;
        case Naming::get: names::appendColumnMethodName(to, names::ColumnMethod::get, name); return;
    }
}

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
std::string declaration(const std::string& name, const std::string& params, std::size_t count,
                        bool lastDefaulted, const std::string& wrapper) {
    std::string text = name + "(";
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? ", " : "") + names::paramTypeText(static_cast<names::ParamType>(params[i]), wrapper);
    if (lastDefaulted) (text += " = ") += names::kCommitType.defaultValue;
    return text + ")";
}

// The members added so far, found by name and by the parameter types that a call can give.
class Catalogue {
public:
    Catalogue(const Table& table, std::size_t members) : _table(table), _wrapper(names::wrapperClassName(table.dao)) {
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

// The message of two parameters of one name, if an interface's method has them: its key columns'
// names, then the result list of a find method or the commit type of a del method.
std::optional<std::string> sameParameterNames(const std::vector<KeyColumn>& keys, std::string_view last) {
    for (std::size_t i = 0; i <= keys.size(); ++i) {
        const std::string_view name = i < keys.size() ? names::keyParamName(keys[i].name) : last;
        for (std::size_t j = 0; j < i; ++j)
            if (names::keyParamName(keys[j].name) == name)
                return "parameters " + std::to_string(j + 1) + " and " + std::to_string(i + 1) +
                       " of the method would both be named " + std::string(name);
    }
    return std::nullopt;
}

// Declares the members of a table's wrapper class, in the order of the model (the class's own, then
// each column's, then the find and del interfaces'), each as declare(kind, naming, name, parameters,
// whether the last is defaulted, origin), which gives the message of a clash if the member clashes.
// Ends at the first clash, or at an interface whose method would have two parameters of one name.
template <typename Declare>
std::optional<Clash> declareMembers(const Table& table, const std::string& wrapper, const Catalogue& places, Declare&& declare) {
    using K = Member::Kind;
    // The class's own, which no model can leave out.
    declare(K::className, Naming::asIs, wrapper, {}, false, Origin{});
    declare(K::daoClassName, Naming::asIs, table.dao, {}, false, Origin{});
    declare(K::dataMember, Naming::asIs, names::own::daoPointer, {}, false, Origin{});
    for (const names::own::Method& m : names::own::methods)
        declare(K::method, Naming::asIs, m.name, codesOf(m.params), false, Origin{});

    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const Column& c = table.columns[i];
        const Origin origin{Origin::column, i, Origin::name};
        std::optional<std::string> clash;
        if (names::isBlobColumn(c.type)) {
            const names::ParamList save = names::paramsOf(names::ColumnMethod::save, c.type);
            const names::ParamList get = names::paramsOf(names::ColumnMethod::get, c.type);
            clash = declare(K::method, Naming::save, c.name, codesOf(save), false, origin);
            if (!clash) clash = declare(K::method, Naming::get, c.name, codesOf(get), false, origin);
        } else {
            clash = declare(K::dataMember, Naming::member, c.name, {}, false, origin);
            const names::ParamList findBy = names::paramsOf(names::ColumnMethod::findBy, c.type);
            if (!clash && c.findable) clash = declare(K::method, Naming::findBy, c.name, codesOf(findBy), false, origin);
        }
        if (clash) return Clash{places.placeOf(origin), std::move(*clash), origin};
    }

    auto addInterfaces = [&](const std::vector<Interface>& list, Origin::Record record) -> std::optional<Clash> {
        const names::Param& last = record == Origin::findInterface ? names::kResultList : names::kCommitType;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Interface& iface = list[i];
            if (!iface.keys) continue;
            const Origin origin{record, i, Origin::name};
            if (auto same = sameParameterNames(*iface.keys, last.name)) {
                const Origin keys{record, i, Origin::paraSpec};
                return Clash{places.placeOf(keys), std::move(*same), keys};
            }
            std::string params;
            for (const KeyColumn& k : *iface.keys) params += static_cast<char>(names::keyParamType(k.type));
            params += static_cast<char>(last.type);
            if (auto clash = declare(K::method, Naming::asIs, iface.name, params, !last.defaultValue.empty(), origin))
                return Clash{places.placeOf(origin), std::move(*clash), origin};
        }
        return std::nullopt;
    };
    if (auto found = addInterfaces(table.finds, Origin::findInterface)) return found;
    return addInterfaces(table.dels, Origin::delInterface);
}

}  // namespace

std::optional<Clash> firstClash(const Table& table) {
    // The class's own members (its name, the DAO class's, the DAO pointer and the methods), a member
    // and a method for each column, a method for each interface.
    const std::size_t members =
        3 + std::size(names::own::methods) + 2 * table.columns.size() + table.finds.size() + table.dels.size();
    Catalogue catalogue(table, members);

    // Only members of one name can clash. Most tables have none, which their names alone show.
    std::string all;                                          // the names, one after the other
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // of each name in all
    spans.reserve(members);
    const auto noted = declareMembers(table, catalogue.wrapper(), catalogue,
                                      [&](Member::Kind, Naming naming, std::string_view name, std::string_view,
                                          bool, Origin) -> std::optional<std::string> {
                                          const std::size_t start = all.size();
                                          appendName(all, naming, name);
                                          spans.emplace_back(start, all.size() - start);
                                          return std::nullopt;
                                      });
    if (!noted) {
        // Sorted by their hashes; names are compared only where two hashes are equal.
        std::vector<std::pair<std::size_t, std::string_view>> hashed;
        hashed.reserve(spans.size());
        for (const auto& [start, size] : spans) {
            const std::string_view name(all.data() + start, size);
            hashed.emplace_back(std::hash<std::string_view>{}(name), name);
        }
        std::sort(hashed.begin(), hashed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        bool twice = false;
        for (std::size_t i = 0; i < hashed.size() && !twice; ++i)
            for (std::size_t j = i + 1; j < hashed.size() && hashed[j].first == hashed[i].first && !twice; ++j)
                twice = hashed[j].second == hashed[i].second;
        if (!twice) return std::nullopt;
    }

    return declareMembers(table, catalogue.wrapper(), catalogue,
                          [&](Member::Kind kind, Naming naming, std::string_view name, std::string_view params,
                              bool lastDefaulted, Origin origin) {
                              Member m;
                              m.kind = kind;
                              appendName(m.name, naming, name);
                              m.params = params;
                              m.lastDefaulted = lastDefaulted;
                              m.origin = origin;
                              return catalogue.add(std::move(m));
                          });
}

std::vector<std::string> declaredMembers(const Table& table) {
    const Catalogue places(table, 0);
    std::vector<std::string> members;
    declareMembers(table, places.wrapper(), places,
                   [&](Member::Kind kind, Naming naming, std::string_view name, std::string_view params,
                       bool lastDefaulted, Origin) -> std::optional<std::string> {
                       std::string member;
                       appendName(member, naming, name);
                       if (kind == Member::method) {
                           member = declaration(member, std::string(params), params.size(), lastDefaulted,
                                                places.wrapper());
                       }
                       if (kind == Member::method || kind == Member::dataMember) members.push_back(std::move(member));
                       return std::nullopt;
                   });
    return members;
}

}  // namespace VantrelSpace::wrapper_members
