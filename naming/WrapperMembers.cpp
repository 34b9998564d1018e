// The walk of the members' check: the members and names of a table's wrapper class in the order of
// the model, each handed to the member index and the scope judge; firstClash and declaredMembers.
#include "WrapperMembers.h"

#include "MemberIndex.h"
#include "ScopeJudge.h"
#include "WrapperNames.h"
#include "WrapperScopes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace VantrelSpace::wrapper_members {

namespace names = VantrelSpace::wrapper_names;

namespace {

// A method's parameter types, one character per parameter: its ParamType.
std::string_view codesOf(const names::ParamList& list) {
    static_assert(sizeof(names::ParamType) == 1);
    return {reinterpret_cast<const char*>(list.types.data()), list.count};
}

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

// The room of a walk over a table's members, kept by a caller that walks one table after another:
// the scope judge's, the name of the member being judged, and the parameters, their types and the
// parameter types of the interface being judged.
struct WalkRoom {
    ScopeRoom scopes;
    std::string name;
    std::vector<std::string_view> params;
    std::vector<std::int32_t> types;
    std::string codes;
};

// Declares the members of a table's wrapper class, in the order of the model (the class's own, then
// each column's, then the find and del interfaces', a del interface's two overloads one after the
// other), each as declare(kind, name, parameters, origin), which gives the message of a clash if
// the member clashes.
// Ends at the first clash, or at an interface whose method would have two parameters of one name.
// `prefiltered` is the scope judge's.
template <typename Declare>
std::optional<Clash> declareMembers(const Table& table, const std::string& wrapper, WalkRoom& room, Declare&& declare,
                                    bool prefiltered = true) {
    using K = Member::Kind;
    ScopeJudge scopes(table, wrapper, room.scopes, prefiltered);
    auto fault = [&](const Origin& origin, std::string message) { return Clash{placeOf(table, origin), std::move(message), origin}; };

    // The class's own, which no model can leave out, clash with the DAO class only.
    if (auto named = scopes.classes()) return fault(Origin{}, std::move(*named));
    declare(K::className, wrapper, {}, Origin{});
    declare(K::daoClassName, table.dao, {}, Origin{});
    if (auto clash = declare(K::dataMember, names::own::daoPointer, {}, Origin{}))
        return fault(Origin{}, std::move(*clash));
    for (const names::own::Method& m : names::own::methods)
        if (auto clash = declare(K::method, m.name, codesOf(m.params), Origin{}))
            return fault(Origin{}, std::move(*clash));

    std::string& name = room.name;
    // The first clash of a column's members and of the bodies and the scaffold's call it makes.
    const auto columnClash = [&](const Column& c, const Origin& origin) -> std::optional<std::string> {
        // Names the column's method in `name`, and judges it.
        auto named = [&](names::ColumnMethod method) {
            name.clear();
            names::appendColumnMethodName(name, method, c.name);
            return scopes.member(K::method, name);
        };
        if (names::isBlobColumn(c.type)) {
            const names::ParamList save = names::paramsOf(names::ColumnMethod::save, c.type);
            const names::ParamList get = names::paramsOf(names::ColumnMethod::get, c.type);
            const std::string array = names::blobArrayName(c.name);
            const std::string_view params[] = {array};
            const std::int32_t types[] = {c.type};
            if (auto clash = named(names::ColumnMethod::save)) return clash;
            if (auto clash = declare(K::method, name, codesOf(save), origin)) return clash;
            if (auto clash = named(names::ColumnMethod::get)) return clash;
            if (auto clash = declare(K::method, name, codesOf(get), origin)) return clash;
            const auto accessor = [&](names::ColumnMethod method) {
                return [&c, method] { return names::columnMethodName(method, c.name); };
            };
            if (auto clash = scopes.body(names::kSaveAccessorBody, accessor(names::ColumnMethod::save), params, types))
                return clash;
            return scopes.body(names::kGetAccessorBody, accessor(names::ColumnMethod::get), params, types);
        }
        if (auto clash = scopes.member(K::dataMember, c.member)) return clash;
        if (auto clash = declare(K::dataMember, c.member, {}, origin)) return clash;
        if (!c.findable) return std::nullopt;
        const names::ParamList findBy = names::paramsOf(names::ColumnMethod::findBy, c.type);
        const auto method = [&c] { return names::columnMethodName(names::ColumnMethod::findBy, c.name); };
        const std::string key = names::capitalised(c.name);
        const std::string_view params[] = {key};
        const std::int32_t types[] = {c.type};
        if (auto clash = named(names::ColumnMethod::findBy)) return clash;
        if (auto clash = declare(K::method, name, codesOf(findBy), origin)) return clash;
        if (auto clash = scopes.body(names::kFindBody, method, params, types)) return clash;
        return scopes.scaffoldCall({c.name, true}, params);
    };
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const Origin origin{Origin::column, i, Origin::name};
        if (auto clash = columnClash(table.columns[i], origin)) return fault(origin, std::move(*clash));
    }

    std::vector<std::string_view>& params = room.params;
    std::vector<std::int32_t>& types = room.types;
    std::string& codes = room.codes;
    auto addInterfaces = [&](const std::vector<Interface>& list, Origin::Record record) -> std::optional<Clash> {
        const bool isFind = record == Origin::findInterface;
        const names::Param& last = isFind ? names::kResultList : names::kCommitType;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Interface& iface = list[i];
            if (!iface.keys) continue;
            const Origin origin{record, i, Origin::name};
            const Origin keys{record, i, Origin::paraSpec};
            if (auto named = scopes.member(K::method, iface.name)) return fault(origin, std::move(*named));
            if (auto named = scopes.interfaceMethod(iface.name)) return fault(origin, std::move(*named));
            if (auto same = sameParameterNames(*iface.keys, last.name)) return fault(keys, std::move(*same));
            params.clear();
            types.clear();
            for (const KeyColumn& k : *iface.keys) {
                params.push_back(names::keyParamName(k.name));
                types.push_back(k.type);
            }
            if (auto inBody = scopes.body(isFind ? names::kFindBody : names::kDelBody, [&] { return iface.name; }, params, types))
                return fault(keys, std::move(*inBody));
            if (!isFind)
                if (auto hidden = scopes.delOverload(iface.name, params)) return fault(keys, std::move(*hidden));
            codes.clear();
            for (const KeyColumn& k : *iface.keys) codes += static_cast<char>(names::keyParamType(k.type));
            codes += static_cast<char>(last.type);
            if (auto clash = declare(K::method, iface.name, codes, origin)) return fault(origin, std::move(*clash));
            // A del method's overload without the commit type.
            if (!isFind) {
                codes.pop_back();
                if (auto clash = declare(K::method, iface.name, codes, origin)) return fault(origin, std::move(*clash));
            }
            if (auto call = scopes.scaffoldCall({iface.name, false}, params)) return fault(keys, std::move(*call));
        }
        return std::nullopt;
    };
    if (auto found = addInterfaces(table.finds, Origin::findInterface)) return found;
    return addInterfaces(table.dels, Origin::delInterface);
}

// A hash of a member's name or parameter types, eight bytes at a time: they are short.
std::uint64_t hashOf(std::string_view name) {
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15u;
    std::uint64_t h = name.size() * k;
    std::size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, name.data() + at, 8);
        h = (h ^ word) * k;
        h ^= h >> 29;
    }
    std::uint64_t rest = 0;
    for (std::size_t i = at; i < name.size(); ++i) rest = rest << 8 | static_cast<unsigned char>(name[i]);
    h = (h ^ rest) * k;
    return h ^ h >> 32;
}

// A member noted by the pre-filter: the hashes of its name and of its parameter types.
struct Noted {
    std::uint64_t name;
    std::uint64_t params;
    bool method;
};

}  // namespace

struct ClashFinder::Room {
    std::string wrapper;
    WalkRoom walk;
    // The members noted so far, and a table of them by the hashes of their names (open addressing: 1
    // and the note's index, 0 for none).
    std::vector<Noted> notes;
    std::vector<std::uint32_t> byName;
};

namespace {

std::optional<Clash> firstClashJudged(const Table& table, bool prefiltered, ClashFinder::Room& room) {
    room.wrapper.clear();
    names::appendWrapperClassName(room.wrapper, table.dao);
    // The class's own members (its name, the DAO class's, the DAO pointer and the methods), a member
    // and a method for each column, a method for each find interface and two for each del interface.
    const std::size_t members =
        3 + std::size(names::own::methods) + 2 * table.columns.size() + table.finds.size() + 2 * table.dels.size();

    // Only members of one name can clash: a member that is no method with any other, two methods
    // only if their parameter types are the same too. Most tables have no such pair, which the
    // hashes of the members' names and parameter types alone show; the first pair whose hashes are
    // the same ends the walk, and the table is judged in full.
    std::size_t slots = 64;
    while (slots <= 2 * members) slots *= 2;
    room.byName.assign(slots, 0);
    room.notes.clear();
    const auto noted = declareMembers(
        table, room.wrapper, room.walk,
        [&](Member::Kind kind, std::string_view name, std::string_view types, Origin) -> std::optional<std::string> {
            const Noted note{hashOf(name), hashOf(types), kind == Member::method};
            for (std::size_t at = note.name & (slots - 1);; at = (at + 1) & (slots - 1)) {
                const std::uint32_t slot = room.byName[at];
                if (!slot) {
                    room.byName[at] = static_cast<std::uint32_t>(room.notes.size() + 1);
                    break;
                }
                const Noted& other = room.notes[slot - 1];
                if (other.name == note.name && (!other.method || !note.method || other.params == note.params))
                    return std::string();  // two that may clash
            }
            room.notes.push_back(note);
            return std::nullopt;
        },
        prefiltered);
    if (!noted) return std::nullopt;

    MemberIndex index(table, members);
    return declareMembers(table, index.wrapper(), room.walk,
                          [&](Member::Kind kind, std::string_view name, std::string_view params, Origin origin) {
                              Member m;
                              m.kind = kind;
                              m.name = name;
                              m.params = params;
                              m.origin = origin;
                              return index.add(std::move(m));
                          },
                          prefiltered);
}

}  // namespace

ClashFinder::ClashFinder() : _room(std::make_unique<Room>()) {}
ClashFinder::~ClashFinder() = default;

std::optional<Clash> ClashFinder::firstClash(const Table& table) { return firstClashJudged(table, true, *_room); }

std::optional<Clash> firstClash(const Table& table) { return ClashFinder().firstClash(table); }

std::optional<Clash> firstClashInFull(const Table& table) {
    ClashFinder::Room room;
    return firstClashJudged(table, false, room);
}

std::vector<std::string> declaredMembers(const Table& table) {
    const std::string wrapper = names::wrapperClassName(table.dao);
    WalkRoom room;
    std::vector<std::string> members;
    declareMembers(table, wrapper, room,
                   [&](Member::Kind kind, std::string_view name, std::string_view params,
                       Origin) -> std::optional<std::string> {
                       std::string member(name);
                       if (kind == Member::method) member = declaration(member, std::string(params), wrapper);
                       if (kind == Member::method || kind == Member::dataMember) members.push_back(std::move(member));
                       return std::nullopt;
                   });
    return members;
}

}  // namespace VantrelSpace::wrapper_members
