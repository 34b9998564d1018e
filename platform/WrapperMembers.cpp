#include "WrapperMembers.h"

#include "EntityDAO.h"

#include <unordered_map>

namespace VantrelSpace::wrapper_members {

namespace {

// Parameter types as the header declares them. Key parameters have their column's type code; the
// others are numbered above every type code.
enum Param : std::int32_t {
    kInt = TYPE_INT,        // int: key columns of type 1, the commit type, FindByID's id, a blob's size
    kString = TYPE_TEXT,    // String^
    kDouble = TYPE_DOUBLE,  // double
    kResultList = 100,      // List<<Dao>Wrapper^>^%: a find method's results
    kWrapperRef,            // <Dao>Wrapper^%: FindByID's result
    kBytes,                 // cli::array<Byte>^: a blob save accessor's data
    kBytesRef,              // cli::array<Byte>^%: a blob get accessor's data
    kIntRef,                // int%: a blob get accessor's size
};

std::string typeText(std::int32_t param, const std::string& wrapper) {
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

struct Member {
    enum Kind { method, dataMember, className } kind = method;
    std::string name;
    std::vector<std::int32_t> params;
    bool lastDefaulted = false;  // a del method's commit type: a call may leave it out
    std::string place;           // the name in the model that makes it; empty for the class's own

    // The parameter lists that a call can match: every parameter, and without a defaulted one.
    std::vector<std::vector<std::int32_t>> callForms() const {
        std::vector<std::vector<std::int32_t>> forms{params};
        if (lastDefaulted) forms.emplace_back(params.begin(), params.end() - 1);
        return forms;
    }
};

std::string declaration(const std::string& name, const std::vector<std::int32_t>& params, bool lastDefaulted,
                        const std::string& wrapper) {
    std::string text = name + "(";
    for (std::size_t i = 0; i < params.size(); ++i) text += (i ? ", " : "") + typeText(params[i], wrapper);
    return text + (lastDefaulted ? " = COMMIT_T_IMMEDIATELY)" : ")");
}

// "Photo" of a column "photo": what the generator appends to FindBy, save and get.
std::string byName(std::string_view column) {
    std::string name(column);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

class Catalogue {
public:
    explicit Catalogue(const Table& table) : _wrapper(std::string(table.dao) + "Wrapper") {}

    const std::string& wrapper() const { return _wrapper; }

    // Adds a member unless it clashes with one added before; returns the clash's message if it does.
    std::optional<std::string> add(Member m) {
        std::optional<std::string> clash = clashOf(m);
        if (clash) return clash;
        const std::size_t at = _members.size();
        _byName.try_emplace(m.name, at);
        for (const auto& form : m.callForms()) _byCall.try_emplace(callKey(m.name, form), at);
        _members.push_back(std::move(m));
        return std::nullopt;
    }

private:
    static std::string callKey(const std::string& name, const std::vector<std::int32_t>& params) {
        std::string key = name;
        for (const std::int32_t p : params) key += "," + std::to_string(p);
        return key;
    }

    std::string render(const Member& m) const {
        return declaration(m.name, m.params, m.lastDefaulted, _wrapper);
    }

    static std::string origin(const Member& m) {
        return m.place.empty() ? ", one of the class's own" : ", from " + m.place;
    }

    std::optional<std::string> clashOf(const Member& m) const {
        const auto sameName = _byName.find(m.name);
        if (sameName == _byName.end()) return std::nullopt;
        const Member& first = _members[sameName->second];
        if (first.kind == Member::className)
            return m.name + " is the name of the class (" + first.place + "); no member may have it";
        if (first.kind == Member::dataMember || m.kind != Member::method)
            return _wrapper + " would have two members named " + m.name + "; the first is " +
                   (first.kind == Member::dataMember ? "a data member" : render(first)) + origin(first);
        // Methods of one name are overloads, unless a call could mean either.
        for (const auto& form : m.callForms()) {
            const auto other = _byCall.find(callKey(m.name, form));
            if (other == _byCall.end()) continue;
            const Member& clash = _members[other->second];
            if (clash.params == m.params)
                return _wrapper + " would declare " + render(m) + " twice; the first is" + origin(clash).substr(1);
            return "a call " + declaration(m.name, form, false, _wrapper) + " would be ambiguous between " +
                   render(m) + " and " + render(clash) + origin(clash);
        }
        return std::nullopt;
    }

    std::string _wrapper;
    std::vector<Member> _members;
    std::unordered_map<std::string, std::size_t> _byName;  // the first member of each name
    std::unordered_map<std::string, std::size_t> _byCall;  // the first member of each call form
};

Member method(std::string name, std::vector<std::int32_t> params, std::string place = {}) {
    Member m;
    m.name = std::move(name);
    m.params = std::move(params);
    m.place = std::move(place);
    return m;
}

// The interface's parameters, or the message of two of one name: the key columns' names, then the
// result list of a find method or the commit type of a del method.
std::optional<std::string> sameParameterNames(const std::vector<KeyColumn>& keys, std::string_view last) {
    std::unordered_map<std::string_view, std::size_t> names;
    for (std::size_t i = 0; i <= keys.size(); ++i) {
        const std::string_view name = i < keys.size() ? keys[i].name : last;
        const auto [it, inserted] = names.try_emplace(name, i);
        if (!inserted)
            return "parameters " + std::to_string(it->second + 1) + " and " + std::to_string(i + 1) +
                   " of the method would both be named " + std::string(name);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Clash> firstClash(const Table& table) {
    Catalogue catalogue(table);
    auto clash = [](std::string place, std::optional<std::string> message) -> std::optional<Clash> {
        if (!message) return std::nullopt;
        return Clash{std::move(place), std::move(*message)};
    };

    // The class's own members, which no model can leave out.
    Member ctor;
    ctor.kind = Member::className;
    ctor.name = catalogue.wrapper();
    ctor.place = table.place + "/name";
    catalogue.add(ctor);
    for (const char* name : {"save", "delself", "delAll", "load", "savetoDao"}) catalogue.add(method(name, {}));
    Member pdao;
    pdao.kind = Member::dataMember;
    pdao.name = "_pdao";
    catalogue.add(pdao);
    catalogue.add(method("FindAll", {kResultList}));
    catalogue.add(method("FindByID", {kInt, kWrapperRef}));

    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const Column& c = table.columns[i];
        const std::string place = table.place + "/columns/" + std::to_string(i) + "/name";
        std::vector<Member> made;
        if (c.type == TYPE_BYTES || c.type == TYPE_DOUBLES) {
            made.push_back(method("save" + byName(c.name), {kBytes, kInt}, place));
            made.push_back(method("get" + byName(c.name), {kBytesRef, kIntRef}, place));
        } else {
            Member data;
            data.kind = Member::dataMember;
            data.name = "_" + std::string(c.name);
            data.place = place;
            made.push_back(data);
            if (c.findable) made.push_back(method("FindBy" + byName(c.name), {c.type, kResultList}, place));
        }
        for (Member& m : made)
            if (auto found = clash(place, catalogue.add(std::move(m)))) return found;
    }

    auto addInterfaces = [&](const std::vector<Interface>& list, const char* key, bool isFind) -> std::optional<Clash> {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Interface& iface = list[i];
            if (!iface.keys) continue;
            const std::string place = table.place + "/" + key + "/" + std::to_string(i);
            if (auto found = clash(place + "/paraSpec", sameParameterNames(*iface.keys, isFind ? "pnewlist" : "commitType")))
                return found;
            Member m = method(std::string(iface.name), {}, place + "/name");
            for (const KeyColumn& k : *iface.keys) m.params.push_back(k.type);
            m.params.push_back(isFind ? kResultList : kInt);
            m.lastDefaulted = !isFind;
            if (auto found = clash(m.place, catalogue.add(m))) return found;
        }
        return std::nullopt;
    };
    if (auto found = addInterfaces(table.finds, "findInterfaces", true)) return found;
    return addInterfaces(table.dels, "delInterfaces", false);
}

}  // namespace VantrelSpace::wrapper_members
