// The checks of a model's texts, which both readers apply, and the comparison of two models read.

#include "Rules.h"

#include "Refusal.h"
#include "WrapperTexts.h"

#include <algorithm>
#include <optional>

namespace VantrelSpace::model_file {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool decimalInt32(std::string_view text, std::int32_t& id) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) return false;
    std::int64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > std::int64_t{INT32_MAX} + 1) return false;
    }
    if (negative) value = -value;
    if (!fitsInt32(value)) return false;
    id = static_cast<std::int32_t>(value);
    return true;
}

// The lowest ID that ids holds twice, if any. A method has a few key columns: those are compared
// in place, more are sorted.
std::optional<std::int32_t> idTwice(const std::vector<std::int32_t>& ids) {
    constexpr std::size_t kComparedInPlace = 16;
    std::optional<std::int32_t> twice;
    if (ids.size() <= kComparedInPlace) {
        for (std::size_t i = 0; i < ids.size(); ++i)
            for (std::size_t j = i + 1; j < ids.size(); ++j)
                if (ids[i] == ids[j] && (!twice || ids[i] < *twice)) twice = ids[i];
        return twice;
    }
    std::vector<std::int32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    if (const auto at = std::adjacent_find(sorted.begin(), sorted.end()); at != sorted.end()) twice = *at;
    return twice;
}

}  // namespace

std::int32_t typeNamed(std::string_view name) {
    constexpr std::string_view names[] = {"int", "text", "double", "bytes", "doubles"};  // codes 1..5
    for (std::size_t i = 0; i < std::size(names); ++i)
        if (names[i] == name) return TYPE_INT + static_cast<std::int32_t>(i);
    return 0;
}

TextVerdict readParaSpec(std::string_view paraSpec, std::vector<std::int32_t>& ids) {
    ids.clear();
    for (std::size_t start = 0; start <= paraSpec.size();) {
        const std::size_t end = std::min(paraSpec.find('#', start), paraSpec.size());
        const std::string_view item = paraSpec.substr(start, end - start);
        start = end + 1;
        if (item.empty()) continue;
        std::int32_t id = 0;
        if (!decimalInt32(item.substr(0, item.find(',')), id)) return {.what = TextVerdict::itemIsNoID, .item = item};
        ids.push_back(id);
    }
    if (const std::optional<std::int32_t> twice = idTwice(ids)) return {.what = TextVerdict::columnTwice, .id = *twice};
    return {};
}

TextVerdict judgeText(Kind kind, std::string_view s, std::vector<std::int32_t>& ids) {
    if (kind == Kind::anyString) return {};
    if (const std::size_t i = controlCharacterIn(s); i != std::string_view::npos) return {.what = TextVerdict::controlCharacter, .at = i};
    switch (kind) {
        case Kind::identifier: return wrapper_names::isIdentifier(s) ? TextVerdict{} : TextVerdict{.what = TextVerdict::notIdentifier};
        case Kind::columnName: return wrapper_names::isColumnName(s) ? TextVerdict{} : TextVerdict{.what = TextVerdict::notColumnName};
        case Kind::paraSpec: return readParaSpec(s, ids);
        case Kind::initializer:
            return wrapper_texts::defaultFault(s) ? TextVerdict{.what = TextVerdict::badDefault} : TextVerdict{};
        case Kind::remark:
            return wrapper_texts::remarkFault(s) ? TextVerdict{.what = TextVerdict::badRemark} : TextVerdict{};
        default: return {};
    }
}

std::string textFault(const TextVerdict& verdict, std::string_view s) {
    switch (verdict.what) {
        case TextVerdict::controlCharacter: return says::controlCharacter(static_cast<unsigned char>(s[verdict.at]));
        case TextVerdict::notIdentifier: return says::mustBeAnIdentifier();
        case TextVerdict::notColumnName: return says::mustBeAColumnName();
        case TextVerdict::itemIsNoID: return says::paraSpecItemIsNoID(verdict.item);
        case TextVerdict::columnTwice: return says::paraSpecNamesAColumnTwice(verdict.id);
        case TextVerdict::badDefault: return *wrapper_texts::defaultFault(s);
        case TextVerdict::badRemark: return *wrapper_texts::remarkFault(s);
        default: return {};
    }
}

namespace {

// Whether two records of two models hold the same values, member by member.
template <typename Record, std::size_t N>
bool sameRecord(const Texts& aTexts, const Record& a, const Texts& bTexts, const Record& b,
                std::span<const MemberRule<Record>, N> members) {
    for (const MemberRule<Record>& m : members) {
        if (m.text && aTexts(a.*m.text) != bTexts(b.*m.text)) return false;
        if (m.number && a.*m.number != b.*m.number) return false;
    }
    return true;
}

template <typename Record, std::size_t N>
bool sameRecords(const Texts& aTexts, const std::vector<Record>& a, const Texts& bTexts, const std::vector<Record>& b,
                 std::span<const MemberRule<Record>, N> members) {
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
