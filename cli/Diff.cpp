#include "Diff.h"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

using Lines = std::vector<std::string_view>;

std::string lfNormalised(std::string_view text) {
    std::string normalised;
    normalised.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') normalised += text[i];
    return normalised;
}

// The lines of text, each with its "\n"; the last one lacks it when the text does not end in one.
Lines linesOf(std::string_view text) {
    Lines lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// "CR LF", "LF", "CR LF and LF", or "" for a text without a line break.
std::string lineEndsOf(std::string_view text) {
    bool crLf = false;
    bool lf = false;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
        if (at > 0 && text[at - 1] == '\r') crLf = true;
        else lf = true;
    }
    return crLf && lf ? "CR LF and LF" : crLf ? "CR LF" : lf ? "LF" : "";
}

constexpr std::size_t kContext = 3;

// "-a,b" or "+c,d": the first line of the range and its length; an empty range names the line
// before it, as diff and patch expect.
void appendRange(std::string& out, char sign, std::size_t linesBefore, std::size_t count) {
    out += sign;
    out += std::to_string(count == 0 ? linesBefore : linesBefore + 1) + "," + std::to_string(count);
}

void appendLine(std::string& out, char mark, std::string_view line) {
    out += mark;
    out += line;
    if (line.back() != '\n') out += "\n\\ No newline at end of file\n";
}

// The hunks of an edit script: each run of changes with up to kContext unchanged lines on either
// side; runs fewer than 2 * kContext + 1 unchanged lines apart share a hunk. (dtl's own hunks at
// times carry 2 or 4 lines of context and leave touching hunks apart, so only its edit script is used.)
template <typename Script>
void appendHunks(std::string& out, const Script& script) {
    const std::size_t n = script.size();
    std::size_t oldLines = 0;  // of each side, before `at`
    std::size_t newLines = 0;
    std::size_t at = 0;
    auto advanceTo = [&](std::size_t to) {
        for (; at < to; ++at) {
            if (script[at].second.type != dtl::SES_ADD) ++oldLines;
            if (script[at].second.type != dtl::SES_DELETE) ++newLines;
        }
    };
    for (std::size_t next = 0;;) {
        std::size_t first = next;
        while (first < n && script[first].second.type == dtl::SES_COMMON) ++first;
        if (first == n) return;
        std::size_t changesEnd = first;
        for (std::size_t i = first; i < n; ++i) {
            if (script[i].second.type == dtl::SES_COMMON) continue;
            if (i - changesEnd > 2 * kContext) break;
            changesEnd = i + 1;
        }
        const std::size_t begin = first - std::min(first, kContext);
        const std::size_t end = std::min(n, changesEnd + kContext);

        advanceTo(begin);
        const std::size_t oldBefore = oldLines;
        const std::size_t newBefore = newLines;
        advanceTo(end);
        out += "@@ ";
        appendRange(out, '-', oldBefore, oldLines - oldBefore);
        out += ' ';
        appendRange(out, '+', newBefore, newLines - newBefore);
        out += " @@\n";
        // Within a run of changes the removed lines come first, as readers of diffs expect.
        for (std::size_t i = begin; i < end;) {
            if (script[i].second.type == dtl::SES_COMMON) {
                appendLine(out, ' ', script[i++].first);
                continue;
            }
            std::size_t runEnd = i;
            while (runEnd < end && script[runEnd].second.type != dtl::SES_COMMON) ++runEnd;
            for (const dtl::edit_t type : {dtl::SES_DELETE, dtl::SES_ADD})
                for (std::size_t j = i; j < runEnd; ++j)
                    if (script[j].second.type == type) appendLine(out, type == dtl::SES_ADD ? '+' : '-', script[j].first);
            i = runEnd;
        }
        next = end;
    }
}

}  // namespace

std::string unifiedDiff(const std::string& path, const std::optional<std::string>& present,
                        const std::string& generated) {
    if (present == generated) return {};
    const std::string before = present ? lfNormalised(*present) : std::string();
    const std::string after = lfNormalised(generated);

    const std::string presentEnds = present ? lineEndsOf(*present) : std::string();
    const std::string generatedEnds = lineEndsOf(generated);
    const std::string endsNote = !presentEnds.empty() && !generatedEnds.empty() && presentEnds != generatedEnds
                                     ? ": " + presentEnds + " in the file, " + generatedEnds + " in the generated text"
                                     : std::string();
    if (before == after) return "Only the line ends differ in " + path + endsNote + "\n";

    std::string out;
    if (!endsNote.empty()) out += "Line ends differ in " + path + endsNote + "\n";
    // "a/" and "b/" stand for the two versions, as in a diff of two trees: "a/out/X.h", "a/tmp/out/X.h".
    const std::string relative = path.substr(std::min(path.find_first_not_of('/'), path.size()));
    out += present ? "--- a/" + relative + "\n" : std::string("--- /dev/null\n");
    out += "+++ b/" + relative + "\n";
    // The lines are views into before and after, so that the edit script copies no text.
    dtl::Diff<std::string_view, Lines> diff(linesOf(before), linesOf(after));
    diff.compose();
    appendHunks(out, diff.getSes().getSequence());
    return out;
}
