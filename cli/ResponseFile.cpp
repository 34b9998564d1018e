/*
 * Expands the words in one pass: each file named by an "@" word is read whole, then cut into lines
 * that join a new list at that word's place. The new list replaces the caller's only once every
 * word has succeeded, so an early return changes nothing.
 */
#include "ResponseFile.h"

#include "Files.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>
#include <system_error>

namespace {

// Far more than any command line; a device that never ends is refused once this much has come.
constexpr std::size_t kLargest = std::size_t{1} << 20;

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The bytes of the file at path; what went wrong, else.
std::optional<std::string> readAll(const std::string& path, std::string& bytes) {
    const std::unique_ptr<std::FILE, CloseFile> file(sys::openStream(path));
    if (!file) return std::error_code(errno, std::generic_category()).message();
    char buffer[8192];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get())) {
        bytes.append(buffer, got);
        // Tested after the append, so exactly 1048576 bytes still pass and at most 8192 more are
        // ever held.
        if (bytes.size() > kLargest) return "larger than 1 MiB, the limit of a response file";
    }
    // fread gives 0 at the end of the file and on an error alike; without this test a half-read
    // file would pass as whole.
    if (std::ferror(file.get())) return std::error_code(errno, std::generic_category()).message();
    return std::nullopt;
}

}  // namespace

std::optional<std::string> expandResponseFiles(std::vector<std::string>& words) {
    std::vector<std::string> expanded;
    for (const std::string& word : words) {
        // A lone "@" names no file and stays a word, as does an empty argument.
        if (word.size() < 2 || word[0] != '@') {
            expanded.push_back(word);
            continue;
        }
        const std::string path = word.substr(1);
        std::string bytes;
        if (const std::optional<std::string> why = readAll(path, bytes))
            return "cannot read the response file " + path + ": " + *why;
        std::string_view rest = bytes;
        if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
        for (std::size_t number = 1; !rest.empty(); ++number) {
            const std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            // For a last line without LF, end + 1 would wrap to 0 and the loop would never finish.
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            if (line.ends_with('\r')) line.remove_suffix(1);
            if (line.find('\0') != std::string_view::npos)
                return "the response file " + path + ": line " + std::to_string(number) +
                       " holds a NUL character, which no argument can";
            if (!line.empty()) expanded.emplace_back(line);
        }
    }
    words = std::move(expanded);
    return std::nullopt;
}
