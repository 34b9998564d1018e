#include "Manifest.h"

#include "WrapperNames.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <charconv>
#include <set>

namespace {

const std::string kHeader = "# wrapgen manifest 1: XXH3-64 of the bytes written, table, file name";
constexpr std::size_t kHashDigits = 16;

// A name that a run can give a file: an identifier ("ItemWrapper", "Test_ItemWrapper_20240305") and
// one of the generated extensions. So no separator, no "..", no drive, no stream name, no dot first.
bool isGeneratedFileName(std::string_view name) {
    for (const std::string_view extension : {".h", ".cpp", ".cs"}) {
        if (name.size() > extension.size() && name.ends_with(extension) &&
            VantrelSpace::wrapper_names::isIdentifier(name.substr(0, name.size() - extension.size())))
            return true;
    }
    return false;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// One line without its LF: "HASH TABLE NAME".
std::optional<ManifestEntry> parseLine(std::string_view line) {
    if (line.size() < kHashDigits + 4 || line[kHashDigits] != ' ') return std::nullopt;
    ManifestEntry entry;
    const std::string_view digits = line.substr(0, kHashDigits);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return std::nullopt;
    std::from_chars(digits.data(), digits.data() + digits.size(), entry.hash, 16);
    const std::string_view rest = line.substr(kHashDigits + 1);
    const std::size_t space = rest.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    entry.table = rest.substr(0, space);
    entry.name = rest.substr(space + 1);
    if (!VantrelSpace::wrapper_names::isIdentifier(entry.table) || !isGeneratedFileName(entry.name)) return std::nullopt;
    return entry;
}

}  // namespace

std::uint64_t contentHash(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

std::string foldedFileName(std::string_view name) {
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), lowerAscii);
    return folded;
}

std::string manifestText(std::vector<ManifestEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const ManifestEntry& a, const ManifestEntry& b) { return a.name < b.name; });
    std::string text = kHeader + "\n";
    for (const ManifestEntry& entry : entries) {
        char digits[kHashDigits + 1] = {};
        const auto end = std::to_chars(digits, digits + kHashDigits, entry.hash, 16).ptr;
        const std::string hex(digits, end);
        text += std::string(kHashDigits - hex.size(), '0') + hex + " " + entry.table + " " + entry.name + "\n";
    }
    return text;
}

std::optional<std::vector<ManifestEntry>> parseManifest(std::string_view text, std::string& reason) {
    std::vector<ManifestEntry> entries;
    std::set<std::string> names;  // folded: a name twice, whatever its case, is no run's
    std::size_t lineNumber = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        ++lineNumber;
        if (end == std::string_view::npos) {
            reason = "line " + std::to_string(lineNumber) + ": no line end";
            return std::nullopt;
        }
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (lineNumber == 1) {
            if (line != kHeader) {
                reason = "line 1: not the header of a manifest";
                return std::nullopt;
            }
            continue;
        }
        std::optional<ManifestEntry> entry = parseLine(line);
        if (!entry) {
            reason = "line " + std::to_string(lineNumber) + ": not a hash, a table and a generated file's name";
            return std::nullopt;
        }
        if (!names.insert(foldedFileName(entry->name)).second) {
            reason = "line " + std::to_string(lineNumber) + ": " + entry->name + " is listed twice";
            return std::nullopt;
        }
        entries.push_back(std::move(*entry));
    }
    if (lineNumber == 0) {
        reason = "it is empty";
        return std::nullopt;
    }
    return entries;
}
