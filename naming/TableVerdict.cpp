/*
 * Judges the records of one table before code is generated from them, and words the first fault
 * with the place of the value it concerns. Each text goes through judgeText, which returns a small
 * verdict; textFault turns a verdict into a message only when one is needed, from the same text
 * that was judged. firstFault runs the values in record order, then builds a member table from
 * them and asks firstClash about names that collide. One vector of IDs is shared as scratch room
 * throughout, and each paraSpec that is read overwrites it.
 */
#include "TableVerdict.h"

#include "WrapperNames.h"
#include "WrapperTexts.h"

#include <algorithm>
#include <cstdio>

namespace VantrelSpace::wrapper_names {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Takes an optional minus and at least one digit, with no plus sign or blanks; leading zeros pass,
// so "007" is 7. On failure id keeps its old value.
bool decimalInt32(std::string_view text, std::int32_t& id) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) return false;
    std::int64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        // Checked after each digit, so value cannot overflow 64 bits however long the text is. The
        // extra 1 lets 2147483648 through for INT32_MIN; without a minus, the range check after
        // the loop refuses it.
        if (value > std::int64_t{INT32_MAX} + 1) return false;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return false;
    id = static_cast<std::int32_t>(value);
    return true;
}

// The lowest ID that ids holds twice, if any. A method has a few key columns: those are compared
// in place, more are sorted.
std::optional<std::int32_t> idTwice(const std::vector<std::int32_t>& ids) {
    constexpr std::size_t kComparedInPlace = 16;
    std::optional<std::int32_t> twice;
    if (ids.size() <= kComparedInPlace) {
        // Keeps the lowest repeated ID, not the first one met: {7, 3, 7, 3} finds 7, then replaces
        // it with 3. Both branches thus give the same answer.
        for (std::size_t i = 0; i < ids.size(); ++i)
            for (std::size_t j = i + 1; j < ids.size(); ++j)
                if (ids[i] == ids[j] && (!twice || ids[i] < *twice)) twice = ids[i];
        return twice;
    }
    // Sorts a copy, since the caller's IDs are in parameter order and must stay so. In ascending
    // order the first equal neighbours are the lowest repeated ID.
    std::vector<std::int32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    if (const auto at = std::adjacent_find(sorted.begin(), sorted.end()); at != sorted.end()) twice = *at;
    return twice;
}

}  // namespace

// After a bad item, ids holds only the IDs before it; after a repeated column it holds them all.
// The verdict's item is a view into paraSpec, so it must not outlive that text.
TextVerdict readParaSpec(std::string_view paraSpec, std::vector<std::int32_t>& ids) {
    ids.clear();
    for (std::size_t start = 0; start <= paraSpec.size();) {
        // Without a further "#", find gives npos, and min turns that into the text's end.
        // Otherwise end + 1 would wrap to 0 and the loop would start over. For "1#2" start goes 0,
        // 2, 4 and the loop ends; an empty text makes one pass and yields no IDs.
        const std::size_t end = std::min(paraSpec.find('#', start), paraSpec.size());
        const std::string_view item = paraSpec.substr(start, end - start);
        start = end + 1;
        if (item.empty()) continue;
        std::int32_t id = 0;
        // Only the part before the first comma must be a number: "12,note" gives 12, while ",note"
        // is refused because nothing precedes the comma.
        if (!decimalInt32(item.substr(0, item.find(',')), id)) return {.what = TextVerdict::itemIsNoID, .item = item};
        ids.push_back(id);
    }
    if (const std::optional<std::int32_t> twice = idTwice(ids)) return {.what = TextVerdict::columnTwice, .id = *twice};
    return {};
}

// The control character check comes first and applies under each rule. ids is touched only for a
// paraSpec.
TextVerdict judgeText(TextRule rule, std::string_view s, std::vector<std::int32_t>& ids) {
    if (const std::size_t i = controlCharacterIn(s); i != std::string_view::npos) return {.what = TextVerdict::controlCharacter, .at = i};
    switch (rule) {
        case TextRule::identifier: return isIdentifier(s) ? TextVerdict{} : TextVerdict{.what = TextVerdict::notIdentifier};
        case TextRule::columnName: return isColumnName(s) ? TextVerdict{} : TextVerdict{.what = TextVerdict::notColumnName};
        case TextRule::paraSpec: return readParaSpec(s, ids);
        // A fine default still carries its value's kind, which the caller passes to
        // judgeDefaultKind once the column's type is known.
        case TextRule::initializer: {
            const wrapper_texts::DefaultForm form = wrapper_texts::judgeDefault(s);
            return form.fault ? TextVerdict{.what = TextVerdict::badDefault} : TextVerdict{.valueKind = form.kind};
        }
        case TextRule::remark: return wrapper_texts::remarkFault(s) ? TextVerdict{.what = TextVerdict::badRemark} : TextVerdict{};
        // TextRule::text ends here, as the control character check was its whole rule.
        default: return {};
    }
}

TextVerdict judgeDefaultKind(wrapper_texts::ValueKind kind, std::int32_t type) {
    if (!wrapper_texts::kindFault(kind, type)) return {};
    // The type code travels in id so that textFault can repeat the kindFault call with the same
    // arguments.
    return {.what = TextVerdict::defaultOfOtherKind, .id = type, .valueKind = kind};
}

// s must be the very text that was judged: at is an index into it, and the default and remark
// cases judge it again and dereference the fault they expect to find.
std::string textFault(const TextVerdict& verdict, std::string_view s) {
    switch (verdict.what) {
        case TextVerdict::controlCharacter: {
            char code[8];
            // The inner cast keeps a signed char from being widened to a negative number. The code
            // is below 0x20, so "U+000A" and its terminator fit the buffer.
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(static_cast<unsigned char>(s[verdict.at])));
            return std::string("contains the control character ") + code +
                   "; line breaks and control characters other than tab are not allowed";
        }
        case TextVerdict::notIdentifier: return "must be a C++ identifier ([A-Za-z_][A-Za-z0-9_]*)";
        case TextVerdict::notColumnName: return "must be non-empty, of letters, digits and _ only";
        case TextVerdict::itemIsNoID:
            return "item \"" + shown(verdict.item) +
                   "\" is no column ID; each item is a decimal 32-bit column ID, optionally followed by \",\" and a note";
        case TextVerdict::columnTwice:
            return "names the column " + std::to_string(verdict.id) + " twice; a method takes each key column once";
        case TextVerdict::badDefault: return *wrapper_texts::judgeDefault(s).fault;
        case TextVerdict::defaultOfOtherKind: return *wrapper_texts::kindFault(verdict.valueKind, verdict.id);
        case TextVerdict::badRemark: return *wrapper_texts::remarkFault(s);
        default: return {};
    }
}

std::string shown(std::string_view s) {
    constexpr std::size_t kEnds = 60;
    // Texts up to 140 bytes stay whole, so a cut always shortens: 141 bytes become at most 123.
    if (s.size() <= 2 * kEnds + 20) return std::string(s);
    // UTF-8 continuation bytes have the top bits 10. If byte 60 is one, head moves back to its
    // character's first byte, and tail moves forward likewise, so a split character is dropped
    // whole.
    auto isContinuation = [&](std::size_t i) { return (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; };
    std::size_t head = kEnds, tail = s.size() - kEnds;
    while (head > 0 && isContinuation(head)) --head;
    while (tail < s.size() && isContinuation(tail)) ++tail;
    return std::string(s.substr(0, head)) + "..." + std::string(s.substr(tail));
}

}  // namespace VantrelSpace::wrapper_names

namespace VantrelSpace::wrapper_members {

namespace names = VantrelSpace::wrapper_names;

namespace {

std::string listPlace(const char* list, std::size_t index, const char* value) {
    return std::string("/") + list + "/" + std::to_string(index) + "/" + value;
}

}  // namespace

std::optional<Fault> firstFault(const TableRecords& table) {
    std::vector<std::int32_t> ids;
    std::optional<Fault> fault;
    // place is a callable, so the pointer text is built only for a fault. When this returns false,
    // fault is already set and the caller returns it.
    auto judged = [&](names::TextRule rule, std::string_view value, auto place) {
        const names::TextVerdict verdict = names::judgeText(rule, value, ids);
        if (!verdict.isFine()) fault = Fault{place(), names::textFault(verdict, value)};
        return verdict.isFine();
    };
    using R = names::TextRule;
    if (!judged(R::identifier, table.dao, [] { return std::string("/name"); })) return fault;
    if (!judged(R::text, table.whiteBoxSet, [] { return std::string("/whiteBoxSet"); })) return fault;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const TableRecords::Column& column = table.columns[c];
        if (!judged(R::columnName, column.name, [c] { return listPlace("columns", c, "name"); })) return fault;
        // A model file's type is a name or 1..5, which its readers judge; a host may store any number.
        if (column.type < TYPE_INT || column.type > TYPE_DOUBLES)
            return Fault{listPlace("columns", c, "type"), "is " + std::to_string(column.type) +
                                                              ", which is no type code: the column's member would have "
                                                              "no type; a type code is 1..5 (int, text, double, bytes, doubles)"};
        // The type code has passed its range check by now. A fault of form is reported as it is,
        // because the value's kind means something only when the form is fine.
        const names::TextVerdict form = names::judgeText(R::initializer, column.defaultValue, ids);
        const names::TextVerdict verdict = form.isFine() ? names::judgeDefaultKind(form.valueKind, column.type) : form;
        if (!verdict.isFine()) return Fault{listPlace("columns", c, "default"), names::textFault(verdict, column.defaultValue)};
        if (!judged(R::remark, column.remark, [c] { return listPlace("columns", c, "remark"); })) return fault;
    }
    for (const auto& lists : {std::pair{"findInterfaces", &table.finds}, std::pair{"delInterfaces", &table.dels}}) {
        const char* list = lists.first;
        for (std::size_t i = 0; i < lists.second->size(); ++i) {
            const TableRecords::Interface& iface = (*lists.second)[i];
            if (!judged(R::identifier, iface.name, [&] { return listPlace(list, i, "name"); }) ||
                !judged(R::paraSpec, iface.paraSpec, [&] { return listPlace(list, i, "paraSpec"); }))
                return fault;
        }
    }

    // The members, of the names judged fine. An interface whose key columns the generator would
    // refuse to declare is refused there, not here.
    Table members{"", table.dao, {}, {}, {}};
    members.columns.reserve(table.columns.size());
    for (const TableRecords::Column& c : table.columns) members.columns.push_back({c.name, c.type, c.findable, c.member});
    // Without a value here, the walk behind firstClash skips the interface. An empty paraSpec
    // gives an empty list instead, so that interface is still checked.
    auto keysOf = [&](const TableRecords::Interface& iface) -> std::optional<std::vector<KeyColumn>> {
        // The verdict can be dropped because each paraSpec was judged fine above; the call is
        // repeated to refill ids, which by now holds another interface's IDs.
        names::readParaSpec(iface.paraSpec, ids);
        std::vector<KeyColumn> keys;
        for (const std::int32_t id : ids) {
            std::int32_t type = 0;
            std::string_view name;
            // An empty std::function would throw if called, so it is tested first. The range is
            // narrower than the one for columns: it stops at TYPE_DOUBLE, so a bytes or doubles
            // column cannot be a key.
            if (!table.column || !table.column(id, type, name) || type < TYPE_INT || type > TYPE_DOUBLE) return std::nullopt;
            keys.push_back({type, name});
        }
        return keys;
    };
    for (const TableRecords::Interface& i : table.finds) members.finds.push_back({i.name, keysOf(i)});
    for (const TableRecords::Interface& i : table.dels) members.dels.push_back({i.name, keysOf(i)});
    // Reached only when the values have all passed, so a bad value is reported ahead of a clash.
    if (std::optional<Clash> clash = firstClash(members)) return Fault{std::move(clash->place), std::move(clash->message)};
    return std::nullopt;
}

}  // namespace VantrelSpace::wrapper_members
