#pragma once

// The members that the generated wrapper class of one table declares, named by the generator's
// naming rules (WrapperNames.h), and C++'s rule of which of them clash: the model file loader
// refuses a model whose wrapper class could not be compiled.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VantrelSpace::wrapper_members {

// A key parameter of an interface: the type code of its column (1, 2 or 3) and the column's name.
struct KeyColumn {
    std::int32_t type;
    std::string_view name;
};

struct Column {
    std::string_view name;
    std::int32_t type;
    bool findable;
    // Its data member's name: the DAO attribute's, as the platform's NameToDAOAttriName gives it.
    std::string_view member;
};

struct Interface {
    std::string_view name;
    // Null when the generator refuses to declare the method (an ID that names no column, or a
    // column of a blob type): that table fails to generate, so its members are not judged here.
    std::optional<std::vector<KeyColumn>> keys;
};

// What of a table makes its wrapper's members. `place` is the table's JSON pointer ("/tables/3").
struct Table {
    std::string place;
    std::string_view dao;
    std::vector<Column> columns;
    std::vector<Interface> finds;
    std::vector<Interface> dels;
};

// A value of a table's record in the model: of the table itself (after whose name the class, the
// DAO class and the class's own members go), or of its column, find interface or del interface
// number `index`; the record's name, or an interface's paraSpec, which names its key parameters.
struct Origin {
    enum Record { table, column, findInterface, delInterface } record = table;
    std::size_t index = 0;  // in the table's list of such records; 0 for the table
    enum Value { name, paraSpec } value = name;
};

// The first clash, in the order of the model (the table's name and the class's own members, then
// each column, then the find and del interfaces): two members that C++ cannot tell apart, or a name
// that would not compile where the generated code puts it (the scopes of WrapperScopes.h: a
// keyword, a name the code uses, a parameter named like a local of its body, an argument variable
// of the test scaffold declared twice). It gives the JSON pointer of the value at fault, what is
// wrong there, naming the place of the first member of a pair, and that value as the record it
// belongs to.
struct Clash {
    std::string place;
    std::string message;
    Origin origin;
};

std::optional<Clash> firstClash(const Table& table);
// firstClash for a caller that judges one table after another: its room is kept from one table to
// the next. One finder serves one thread.
class ClashFinder {
public:
    struct Room;  // what it keeps from one table to the next

    ClashFinder();
    ~ClashFinder();
    ClashFinder(const ClashFinder&) = delete;
    ClashFinder& operator=(const ClashFinder&) = delete;
    std::optional<Clash> firstClash(const Table& table);

private:
    std::unique_ptr<Room> _room;
};
// The same verdict, each body's names read in full, without the pre-filter that passes most bodies
// unread: what the tests compare firstClash with.
std::optional<Clash> firstClashInFull(const Table& table);

// The members that firstClash judges, in its order: each method as its name and parameter types
// ("FindByCode(int, List<ItemWrapper^>^%)", "D(int, int)" and "D(int)" of a del interface), each data
// member as its name. They end before the first record with a name that would not compile, or an interface whose
// method would have two parameters of one name.
std::vector<std::string> declaredMembers(const Table& table);

}  // namespace VantrelSpace::wrapper_members
