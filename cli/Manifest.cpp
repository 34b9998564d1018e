/*
 * Turns manifest entries into text and reads that text back, and computes the hash and the model
 * key that entries hold. The writer sorts the entries so that each model's files stand in one
 * block under its model line, and the reader gives the key of the last model line to the entries
 * after it. One line out of form refuses the whole text, with a reason and no entries.
 */
#include "Manifest.h"

#include "Files.h"
#include "WrapperNames.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>
#include <tuple>

namespace {

const std::string kHeader =
    "# wrapgen manifest 2: for each model file, its path from this folder, then its files: XXH3-64 of the bytes written, table, file name";
// The first form, whose lines name no model; still read, and replaced by the next run that writes.
const std::string kFirstHeader = "# wrapgen manifest 1: XXH3-64 of the bytes written, table, file name";
const std::string kModelLine = "model ";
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

// A model's path as a line holds it: a control character and "%" as "%XX", so that no path breaks
// the line or starts another.
std::string escapedKey(const std::string& key) {
    static const char digits[] = "0123456789ABCDEF";
    std::string line;
    for (const char c : key) {
        // Unsigned, as a plain char may be signed: a UTF-8 byte such as 0xC3 would then be
        // negative, pass as below 0x20 and index digits out of range.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '%') line += {'%', digits[byte >> 4], digits[byte & 15]};
        else line += c;
    }
    return line;
}

// Undoes escapedKey. None for a raw control character, a broken escape or an empty key, since an
// empty model means not known.
std::optional<std::string> unescapedKey(std::string_view line) {
    std::string key;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const auto byte = static_cast<unsigned char>(line[at]);
        if (byte < 0x20 || byte == 0x7f) return std::nullopt;
        if (line[at] != '%') {
            key += line[at];
            continue;
        }
        unsigned value = 0;
        // Both digits must be there and be read: "%4" at the end is too short, and "%4G" stops
        // from_chars after one digit.
        if (at + 2 >= line.size() || std::from_chars(line.data() + at + 1, line.data() + at + 3, value, 16).ptr != line.data() + at + 3)
            return std::nullopt;
        key += static_cast<char>(value);
        at += 2;
    }
    if (key.empty()) return std::nullopt;
    return key;
}

// One line without its line end: "HASH TABLE NAME".
std::optional<ManifestEntry> parseLine(std::string_view line) {
    if (line.size() < kHashDigits + 4 || line[kHashDigits] != ' ') return std::nullopt;
    ManifestEntry entry;
    const std::string_view digits = line.substr(0, kHashDigits);
    // Lower case, as manifestText writes it. With 16 such digits the conversion below can neither
    // stop early nor overflow 64 bits, so its result is not tested.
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

std::string lineReason(std::size_t lineNumber, const std::string& what) { return "line " + std::to_string(lineNumber) + ": " + what; }

}  // namespace

std::uint64_t contentHash(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

std::string foldedFileName(std::string_view name) {
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), lowerAscii);
    return folded;
}

std::string modelKey(const std::string& modelPath, bool fromStandardInput, const std::string& outDir) {
    namespace fs = std::filesystem;
    if (fromStandardInput) return "-";
    std::error_code ec;
    const fs::path model = fs::absolute(sys::nativePath(modelPath), ec).lexically_normal();
    fs::path dir = fs::absolute(sys::nativePath(outDir), ec).lexically_normal();
    // "out/" and "." end in an empty name once normalized; dropping it gives the same directory
    // path as without the slash. A root has no relative part and stays.
    if (!dir.has_filename() && dir.has_relative_path()) dir = dir.parent_path();
    // From /w/out, the model /w/models/shop.json becomes "../models/shop.json". The result is
    // empty when the roots differ, and the absolute path is then taken.
    const fs::path relative = model.lexically_relative(dir);
    const fs::path& chosen = relative.empty() ? model : relative;
    const std::string key = sys::narrowPath(fs::path(chosen.generic_string<fs::path::value_type>()));
    // Not the name of standard input's model.
    return key == "-" ? "./-" : key;
}

std::string manifestText(std::vector<ManifestEntry> entries) {
    // An empty model sorts first, so entries of no model known come before the first model line,
    // where parseManifest reads them as such; further down they would pass to another model.
    // Sorting also gives each model a single line, as the reader requires.
    std::sort(entries.begin(), entries.end(), [](const ManifestEntry& a, const ManifestEntry& b) {
        return std::tie(a.model, a.name) < std::tie(b.model, b.name);
    });
    std::string text = kHeader + "\n";
    const std::string* model = nullptr;
    for (const ManifestEntry& entry : entries) {
        if (!entry.model.empty() && (!model || *model != entry.model)) text += kModelLine + escapedKey(entry.model) + "\n";
        model = &entry.model;
        char digits[kHashDigits + 1] = {};
        const auto end = std::to_chars(digits, digits + kHashDigits, entry.hash, 16).ptr;
        const std::string hex(digits, end);
        // to_chars writes no leading zeros: a hash of 0x1f gives "1f", padded here with 14 zeros
        // to the 16 digits that parseLine demands.
        text += std::string(kHashDigits - hex.size(), '0') + hex + " " + entry.table + " " + entry.name + "\n";
    }
    return text;
}

std::optional<std::vector<ManifestEntry>> parseManifest(std::string_view text, std::string& reason) {
    std::vector<ManifestEntry> entries;
    // A name twice is no run's. Names that differ in case only are two files on a file system that
    // tells them apart, and the run that reads them asks the file system which they are.
    std::set<std::string> names;
    std::set<std::string> models;
    std::string model;
    bool firstForm = false;
    std::size_t lineNumber = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        ++lineNumber;
        // manifestText ends each line with a line feed, so a text cut off within a line is
        // refused, not read in part.
        if (end == std::string_view::npos) {
            reason = lineReason(lineNumber, "no line end");
            return std::nullopt;
        }
        std::string_view line = text.substr(at, end - at);
        if (line.ends_with('\r')) line.remove_suffix(1);
        at = end + 1;
        if (lineNumber == 1) {
            firstForm = line == kFirstHeader;
            if (line != kHeader && !firstForm) {
                reason = "line 1: not the header of a manifest";
                return std::nullopt;
            }
            continue;
        }
        // Under the first header a model line has no meaning and fails as an entry. No valid entry
        // looks like a model line, since it starts with a hexadecimal digit.
        if (!firstForm && line.starts_with(kModelLine)) {
            const std::optional<std::string> key = unescapedKey(line.substr(kModelLine.size()));
            if (!key) {
                reason = lineReason(lineNumber, "not a model's path");
                return std::nullopt;
            }
            if (!models.insert(*key).second) {
                reason = lineReason(lineNumber, "the model " + *key + " is listed twice");
                return std::nullopt;
            }
            model = *key;
            continue;
        }
        std::optional<ManifestEntry> entry = parseLine(line);
        if (!entry) {
            reason = lineReason(lineNumber, "not a hash, a table and a generated file's name");
            return std::nullopt;
        }
        entry->model = model;
        entries.push_back(std::move(*entry));
        // The set spans all models, so a file belongs to one model at most. The name is read from
        // the vector because entry was moved from.
        if (!names.insert(entries.back().name).second) {
            reason = lineReason(lineNumber, entries.back().name + " is listed twice");
            return std::nullopt;
        }
    }
    // A text of no bytes leaves the count at zero; a header alone is a valid manifest without
    // entries.
    if (lineNumber == 0) {
        reason = "it is empty";
        return std::nullopt;
    }
    return entries;
}
