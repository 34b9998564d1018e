// The checks of a model's texts, which both readers apply, and the comparison of two models read.

#include "Rules.h"

#include "Refusal.h"

#include <algorithm>
#include <optional>

namespace VantrelSpace::model_file {

// Turns type names into codes, hands each text to the naming rule of its kind, and compares two
// models by value. The comparison walks the member tables of Rules.h, so a text or number member
// added there is compared without a change here. A new list of records is not: sameModel() names
// each list itself.
std::int32_t typeNamed(std::string_view name) {
    constexpr std::string_view names[] = {"int", "text", "double", "bytes", "doubles"};  // codes 1..5
    // The place in names gives the code, so the order must follow the codes: "double" at index 2
    // gives 1 + 2 = 3.
    for (std::size_t i = 0; i < std::size(names); ++i)
        if (names[i] == name) return TYPE_INT + static_cast<std::int32_t>(i);
    // 0 lies below TYPE_INT, so isTypeCode() is false for it.
    return 0;
}

TextVerdict judgeText(Kind kind, std::string_view s, std::vector<std::int32_t>& ids) {
    using wrapper_names::TextRule;
    switch (kind) {
        case Kind::anyString: return {};
        case Kind::identifier: return wrapper_names::judgeText(TextRule::identifier, s, ids);
        case Kind::columnName: return wrapper_names::judgeText(TextRule::columnName, s, ids);
        case Kind::paraSpec: return wrapper_names::judgeText(TextRule::paraSpec, s, ids);
        case Kind::initializer: return wrapper_names::judgeText(TextRule::initializer, s, ids);
        case Kind::remark: return wrapper_names::judgeText(TextRule::remark, s, ids);
        // Every kind without a case of its own ends here, so a new text kind with its own rule
        // needs a case above.
        default: return wrapper_names::judgeText(TextRule::text, s, ids);
    }
}

namespace {

// Whether two records of two models hold the same values, member by member.
template <typename Record, std::size_t N>
bool sameRecord(const Texts& aTexts, const Record& a, const Texts& bTexts, const Record& b,
                std::span<const MemberRule<Record>, N> members) {
    for (const MemberRule<Record>& m : members) {
        // Each Text is looked up in its own model's store, so the words are compared and not the
        // Text values. Members with neither a text nor a number, such as lists and $schema, are
        // passed over.
        if (m.text && aTexts(a.*m.text) != bTexts(b.*m.text)) return false;
        if (m.number && a.*m.number != b.*m.number) return false;
    }
    return true;
}

template <typename Record, std::size_t N>
bool sameRecords(const Texts& aTexts, const std::vector<Record>& a, const Texts& bTexts, const std::vector<Record>& b,
                 std::span<const MemberRule<Record>, N> members) {
    // With both ends given, lists of different lengths are unequal and neither is read past its
    // end. Order counts too.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const Record& x, const Record& y) {
        return sameRecord(aTexts, x, bTexts, y, members);
    });
}

}  // namespace

bool sameModel(const ModelDescription& a, const ModelDescription& b) {
    auto sameTable = [&](const TableDescription& x, const TableDescription& y) {
        return sameRecord(a.texts, x, b.texts, y, std::span(kTableMembers)) &&
               sameRecords(a.texts, x.columns, b.texts, y.columns, std::span(kColumnMembers)) &&
               sameRecords(a.texts, x.findInterfaces, b.texts, y.findInterfaces, std::span(kInterfaceMembers)) &&
               sameRecords(a.texts, x.delInterfaces, b.texts, y.delInterfaces, std::span(kInterfaceMembers));
    };
    return sameRecord(a.texts, a, b.texts, b, std::span(kModelMembers)) &&
           std::equal(a.tables.begin(), a.tables.end(), b.tables.begin(), b.tables.end(), sameTable);
}

}  // namespace VantrelSpace::model_file
