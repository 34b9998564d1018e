#include "WrapperMembers.h"

#include "EntityDAO.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>
#include <unordered_map>

namespace VantrelSpace::wrapper_members {

namespace {

// Parameter types as the header declares them. Key parameters have their column's type code; the
// others are numbered above every type code.
enum Param : char {
    kInt = TYPE_INT,        // int: key columns of type 1, the commit type, FindByID's id, a blob's size
    kString = TYPE_TEXT,    // String^
    kDouble = TYPE_DOUBLE,  // double
    kResultList = 100,      // List<<Dao>Wrapper^>^%: a find method's results
    kWrapperRef,            // <Dao>Wrapper^%: FindByID's result
    kBytes,                 // cli::array<Byte>^: a blob save accessor's data
    kBytesRef,              // cli::array<Byte>^%: a blob get accessor's data
    kIntRef,                // int%: a blob get accessor's size
};

std::string typeText(char param, const std::string& wrapper) {
    switch (param) {
        case kInt: return "int";
        case kString: return "String^";
        case kDouble: return "double";
        case kResultList: return "List<" + wrapper + "^>^%";
        case kWrapperRef: return wrapper + "^%";
        case kBytes: return "cli::array<Byte>^";
        case kBytesRef: return "cli::array<Byte>^%";
        default: return "int%";
    }
}

// What in the model makes a member: the class itself, or a column or interface of the table.
struct Origin {
    enum Source { own, column, find, del } source = own;
    std::size_t index = 0;
};

struct Member {
    // The names of the class and of the DAO class it wraps are no members, but a member of either
    // name would hide the class from the code that names it.
    enum Kind { method, dataMember, className, daoClassName } kind = method;
    std::string name;
    std::string params;          // one character per parameter: its Param, in order
    bool lastDefaulted = false;  // a del method's commit type: a call may leave it out
    Origin origin;
};

std::string declaration(const std::string& name, const std::string& params, std::size_t count,
                        bool lastDefaulted, const std::string& wrapper) {
    std::string text = name + "(";
    for (std::size_t i = 0; i < count; ++i) text += (i ? ", " : "") + typeText(params[i], wrapper);
    return text + (lastDefaulted ? " = COMMIT_T_IMMEDIATELY)" : ")");
}

// The name of a column's member, prefix "_", or of its methods: prefix "FindBy", "save" or "get",
// then the column's name with its first letter upper-cased ("savePhoto" of a column "photo").
void appendMemberName(std::string& to, const char* prefix, std::string_view column) {
    to += prefix;
    const std::size_t first = to.size();
    to += column;
    if (*prefix && *prefix != '_' && to.size() > first && to[first] >= 'a' && to[first] <= 'z')
        to[first] = static_cast<char>(to[first] - 'a' + 'A');
}

std::string columnMember(const char* prefix, std::string_view column) {
    std::string name;
    appendMemberName(name, prefix, column);
    return name;
}

// The members added so far, found by name and by the parameter types that a call can give.
class Catalogue {
public:
    Catalogue(const Table& table, std::size_t members) : _table(table), _wrapper(std::string(table.dao) + "Wrapper") {
        _byName.reserve(members);
        _byCall.reserve(members);
    }

    const std::string& wrapper() const { return _wrapper; }

    // The JSON pointer of the name that makes a member; empty for the class's own members.
    std::string placeOf(const Origin& o) const {
        switch (o.source) {
            case Origin::column: return _table.place + "/columns/" + std::to_string(o.index) + "/name";
            case Origin::find: return _table.place + "/findInterfaces/" + std::to_string(o.index) + "/name";
            case Origin::del: return _table.place + "/delInterfaces/" + std::to_string(o.index) + "/name";
            default: return {};
        }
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
        return m.origin.source == Origin::own ? "one of the class's own" : "from " + placeOf(m.origin);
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
        const std::string_view name = i < keys.size() ? keys[i].name : last;
        for (std::size_t j = 0; j < i; ++j)
            if (keys[j].name == name)
                return "parameters " + std::to_string(j + 1) + " and " + std::to_string(i + 1) +
                       " of the method would both be named " + std::string(name);
    }
    return std::nullopt;
}

// Declares the members of a table's wrapper class, in the order of the model (the class's own, then
// each column's, then the find and del interfaces'), each as declare(kind, name prefix, name,
// parameters, whether the last is defaulted, origin), which gives the message of a clash if the
// member clashes. Ends at the first clash, or at an interface whose method would have two
// parameters of one name.
template <typename Declare>
std::optional<Clash> declareMembers(const Table& table, const std::string& wrapper, const Catalogue& places, Declare&& declare) {
    using K = Member::Kind;
    // The class's own, which no model can leave out.
    declare(K::className, "", wrapper, {}, false, Origin{});
    declare(K::daoClassName, "", table.dao, {}, false, Origin{});
    for (const char* name : {"save", "delself", "delAll", "load", "savetoDao"}) declare(K::method, "", name, {}, false, Origin{});
    declare(K::dataMember, "", "_pdao", {}, false, Origin{});
    constexpr char findAll[] = {kResultList}, findByID[] = {kInt, kWrapperRef};
    declare(K::method, "", "FindAll", {findAll, 1}, false, Origin{});
    declare(K::method, "", "FindByID", {findByID, 2}, false, Origin{});

    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const Column& c = table.columns[i];
        const Origin origin{Origin::column, i};
        std::optional<std::string> clash;
        if (c.type == TYPE_BYTES || c.type == TYPE_DOUBLES) {
            constexpr char save[] = {kBytes, kInt}, get[] = {kBytesRef, kIntRef};
            clash = declare(K::method, "save", c.name, {save, 2}, false, origin);
            if (!clash) clash = declare(K::method, "get", c.name, {get, 2}, false, origin);
        } else {
            clash = declare(K::dataMember, "_", c.name, {}, false, origin);
            const char findBy[] = {static_cast<char>(c.type), kResultList};
            if (!clash && c.findable) clash = declare(K::method, "FindBy", c.name, {findBy, 2}, false, origin);
        }
        if (clash) return Clash{places.placeOf(origin), std::move(*clash)};
    }

    auto addInterfaces = [&](const std::vector<Interface>& list, Origin::Source source) -> std::optional<Clash> {
        const bool isFind = source == Origin::find;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Interface& iface = list[i];
            if (!iface.keys) continue;
            const Origin origin{source, i};
            if (auto same = sameParameterNames(*iface.keys, isFind ? "pnewlist" : "commitType")) {
                std::string place = places.placeOf(origin);
                place.replace(place.size() - std::string_view("name").size(), std::string::npos, "paraSpec");
                return Clash{std::move(place), std::move(*same)};
            }
            std::string params;
            for (const KeyColumn& k : *iface.keys) params += static_cast<char>(k.type);
            params += static_cast<char>(isFind ? kResultList : kInt);
            if (auto clash = declare(K::method, "", iface.name, params, !isFind, origin))
                return Clash{places.placeOf(origin), std::move(*clash)};
        }
        return std::nullopt;
    };
    if (auto found = addInterfaces(table.finds, Origin::find)) return found;
    return addInterfaces(table.dels, Origin::del);
}

}  // namespace

std::optional<Clash> firstClash(const Table& table) {
    // The class's own members, a member and a method for each column, a method for each interface.
    const std::size_t members = 10 + 2 * table.columns.size() + table.finds.size() + table.dels.size();
    Catalogue catalogue(table, members);

    // Only members of one name can clash. Most tables have none, which their names alone show.
    std::string names;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // of each name in names
    spans.reserve(members);
    const auto noted = declareMembers(table, catalogue.wrapper(), catalogue,
                                      [&](Member::Kind, const char* prefix, std::string_view name, std::string_view,
                                          bool, Origin) -> std::optional<std::string> {
                                          const std::size_t start = names.size();
                                          appendMemberName(names, prefix, name);
                                          spans.emplace_back(start, names.size() - start);
                                          return std::nullopt;
                                      });
    if (!noted) {
        // Sorted by their hashes; names are compared only where two hashes are equal.
        std::vector<std::pair<std::size_t, std::string_view>> hashed;
        hashed.reserve(spans.size());
        for (const auto& [start, size] : spans) {
            const std::string_view name(names.data() + start, size);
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
                          [&](Member::Kind kind, const char* prefix, std::string_view name, std::string_view params,
                              bool lastDefaulted, Origin origin) {
                              Member m;
                              m.kind = kind;
                              m.name = columnMember(prefix, name);
                              m.params = params;
                              m.lastDefaulted = lastDefaulted;
                              m.origin = origin;
                              return catalogue.add(std::move(m));
                          });
}

}  // namespace VantrelSpace::wrapper_members
