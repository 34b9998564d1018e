// The tool's --diff: the unified diff text itself, and the option end to end with the real binary.

#include "CpuTime.h"
#include "Diff.h"
#include "RunProgram.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::runProgram;
using testing_support::ScratchDir;
using testing_support::writeFile;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// Applies the hunks of a one-file unified diff to `before`, strictly: each hunk's header must give
// the place and the lengths of its lines, its context and removed lines must be those of `before`,
// it must carry 3 lines of context on each side (fewer only at an end of the file), and hunks must
// not touch each other (changes up to 6 unchanged lines apart share a hunk). The new text, or none after a failure of the test.
std::optional<std::string> applyDiff(const std::string& before, const std::string& diff) {
    const std::vector<std::string> old = linesOf(before);
    std::vector<std::string> lines = linesOf(diff);
    std::string after;
    std::size_t used = 0;         // lines of `old` consumed
    std::size_t written = 0;      // lines of `after`
    std::size_t lastEnd = 0;      // of the previous hunk in `old`
    bool first = true;
    for (std::size_t i = 0; i < lines.size();) {
        if (lines[i].rfind("@@ ", 0) != 0) {
            EXPECT_TRUE(lines[i].rfind("--- ", 0) == 0 || lines[i].rfind("+++ ", 0) == 0) << lines[i];
            ++i;
            continue;
        }
        std::size_t a = 0, b = 0, c = 0, d = 0;
        if (std::sscanf(lines[i].c_str(), "@@ -%zu,%zu +%zu,%zu @@", &a, &b, &c, &d) != 4) {
            ADD_FAILURE() << "bad hunk header " << lines[i];
            return std::nullopt;
        }
        // The hunk's lines; a "\ No newline at end of file" takes the line end off the one before it.
        std::vector<std::pair<char, std::string>> body;
        for (++i; i < lines.size() && lines[i].rfind("@@ ", 0) != 0; ++i) {
            if (lines[i] == "\\ No newline at end of file\n" && !body.empty()) body.back().second.pop_back();
            else body.emplace_back(lines[i][0], lines[i].substr(1));
        }
        const std::size_t start = b == 0 ? a : a - 1;
        if (start < used || start > old.size() || (c == 0 ? c : c - 1) != written + (start - used)) {
            ADD_FAILURE() << "hunk " << a << "," << b << " +" << c << "," << d << " is out of place";
            return std::nullopt;
        }
        if (!first && start == lastEnd) ADD_FAILURE() << "hunks that touch at line " << start << " are not one";
        for (; used < start; ++used, ++written) after += old[used];
        std::size_t removed = 0, added = 0, lead = 0, trail = 0;
        while (lead < body.size() && body[lead].first == ' ') ++lead;
        for (const auto& [mark, text] : body) {
            if (mark == ' ' || mark == '-') {
                if (used >= old.size() || old[used] != text) {
                    ADD_FAILURE() << "line " << used + 1 << " is not " << testing_support::visible(text);
                    return std::nullopt;
                }
                ++used;
                ++removed;
            }
            if (mark == ' ' || mark == '+') {
                after += text;
                ++written;
                ++added;
            }
            trail = mark == ' ' ? trail + 1 : 0;
        }
        EXPECT_EQ(removed, b) << "old length of hunk at " << a;
        EXPECT_EQ(added, d) << "new length of hunk at " << c;
        EXPECT_TRUE(lead == 3 || (lead < 3 && start == 0)) << lead << " lines of context before line " << a;
        EXPECT_TRUE(trail == 3 || (trail < 3 && used == old.size())) << trail << " lines of context after line " << used;
        lastEnd = used;
        first = false;
    }
    for (; used < old.size(); ++used) after += old[used];
    return after;
}

std::string numbered(int count, int from = 1) {
    std::string text;
    for (int i = from; i < from + count; ++i) text += "l" + std::to_string(i) + "\n";
    return text;
}

// `count` lines of which line n (from 1) of each pair in `changed` reads "X".
std::string withChanges(int count, const std::vector<int>& changed) {
    std::vector<std::string> lines = linesOf(numbered(count));
    for (const int n : changed) lines[n - 1] = "X\n";
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

TEST(UnifiedDiff, HunksHeadersAndNotes) {
    struct Case {
        const char* what;
        std::optional<std::string> present;
        std::string generated;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"the same bytes", "a\r\nb\r\n", "a\r\nb\r\n", ""},
        {"a missing file", std::nullopt, "a\r\nb\r\n", "--- /dev/null\n+++ b/f\n@@ -0,0 +1,2 @@\n+a\n+b\n"},
        {"a change in the first line: no context before it", numbered(8), withChanges(8, {1}),
         "--- a/f\n+++ b/f\n@@ -1,4 +1,4 @@\n-l1\n+X\n l2\n l3\n l4\n"},
        {"a change in the last line: no context after it", numbered(8), withChanges(8, {8}),
         "--- a/f\n+++ b/f\n@@ -5,4 +5,4 @@\n l5\n l6\n l7\n-l8\n+X\n"},
        {"changes 6 lines apart share a hunk", numbered(20), withChanges(20, {5, 12}),
         "--- a/f\n+++ b/f\n@@ -2,14 +2,14 @@\n l2\n l3\n l4\n-l5\n+X\n l6\n l7\n l8\n l9\n l10\n l11\n-l12\n+X\n"
         " l13\n l14\n l15\n"},
        {"changes 7 lines apart do not", numbered(20), withChanges(20, {5, 13}),
         "--- a/f\n+++ b/f\n@@ -2,7 +2,7 @@\n l2\n l3\n l4\n-l5\n+X\n l6\n l7\n l8\n"
         "@@ -10,7 +10,7 @@\n l10\n l11\n l12\n-l13\n+X\n l14\n l15\n l16\n"},
        {"removed lines come before added ones", "a\nb\nc\nd\n", "a\nB\nC\nd\n",
         "--- a/f\n+++ b/f\n@@ -1,4 +1,4 @@\n a\n-b\n-c\n+B\n+C\n d\n"},
        {"a last line without a line end", "a\nb", "a\nb\n",
         "--- a/f\n+++ b/f\n@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
        {"only the line ends differ", "a\nb\n", "a\r\nb\r\n",
         "Only the line ends differ in f: LF in the file, CR LF in the generated text\n"},
        {"only the line ends differ, mixed in the file", "a\r\nb\n", "a\nb\n",
         "Only the line ends differ in f: CR LF and LF in the file, LF in the generated text\n"},
        {"the line ends and a line differ: the lines are read without CR", "a\r\nb\r\n", "a\nc\n",
         "Line ends differ in f: CR LF in the file, LF in the generated text\n"
         "--- a/f\n+++ b/f\n@@ -1,2 +1,2 @@\n a\n-b\n+c\n"},
        {"a CR that ends no line is text", "a\rb\n", "a\r\nb\r\n",
         "Line ends differ in f: LF in the file, CR LF in the generated text\n"
         "--- a/f\n+++ b/f\n@@ -1,1 +1,2 @@\n-a\rb\n+a\n+b\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string diff = unifiedDiff("f", c.present, c.generated);
        EXPECT_EQ(testing_support::visible(diff), testing_support::visible(c.expected));
    }
}

// Hunks put together from many edit scripts all lead from the old text to the new.
TEST(UnifiedDiff, EveryDiffLeadsFromTheFileToTheGeneratedText) {
    unsigned seed = 12345;
    auto random = [&seed](unsigned below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    for (int round = 0; round < 300; ++round) {
        // Few distinct lines, so that the edit scripts have choices to make.
        std::vector<std::string> lines;
        const unsigned length = random(40);
        for (unsigned i = 0; i < length; ++i) lines.push_back("line " + std::to_string(random(6)) + "\n");
        std::string before;
        for (const std::string& line : lines) before += line;
        for (unsigned edits = random(8); edits > 0; --edits) {
            const std::size_t at = random(static_cast<unsigned>(lines.size()) + 1);
            const unsigned op = random(3);
            if (op == 0 || at == lines.size()) lines.insert(lines.begin() + at, "new " + std::to_string(random(9)) + "\n");
            else if (op == 1) lines.erase(lines.begin() + at);
            else lines[at] = "changed\n";
        }
        std::string after;
        for (const std::string& line : lines) after += line;
        SCOPED_TRACE("before:\n" + before + "after:\n" + after);
        const std::string diff = unifiedDiff("f", before, after);
        EXPECT_EQ(diff.empty(), before == after);
        EXPECT_EQ(applyDiff(before, diff), after) << diff;
    }
}

// The diff of a file grows with its length, not with its square: 10 times the lines with the same
// changes take nowhere near 100 times the processor time (which, unlike the wall clock, does not
// grow while other programs have the processors).
TEST(UnifiedDiff, LongFileWithFewChanges) {
    auto timed = [](int count, std::string& diff) {
        const std::string before = numbered(count);
        const std::string after = withChanges(count, {1, count / 3, count / 2, count - 1});
        const double start = testing_support::processCpuSeconds();
        diff = unifiedDiff("f", before, after);
        const double took = testing_support::processCpuSeconds() - start;
        EXPECT_EQ(applyDiff(before, diff), after);
        return took;
    };
    std::string smallDiff, largeDiff;
    const double small = timed(5000, smallDiff);
    const double large = timed(50000, largeDiff);
    EXPECT_EQ(std::count(largeDiff.begin(), largeDiff.end(), '@'), 4 * 4);  // four hunks
    EXPECT_LT(large, 30 * small + 0.5) << "5,000 lines: " << small << " s, 50,000 lines: " << large << " s";
}

// The real tool: a model, its files generated into out/, then the model edited and --diff run.
class CliDiff : public ::testing::Test {
protected:
    ScratchDir _scratch;
    const std::string _out = (_scratch.path() / "out").string() + "/";
    // A path as the diff headers name it: without a leading "/" ("tmp/x/out/"), a Windows path as it
    // is ("C:\Temp\x\out/").
    static std::string shown(const std::string& path) { return path.substr(path.find_first_not_of('/')); }
    const std::string _shown = shown(_out);

    std::string model(const std::string& text) const {
        const std::string path = (_scratch.path() / "model.json").string();
        writeFile(path, text);
        return path;
    }
    testing_support::ProgramOutcome wrapgen(const std::string& modelText, std::vector<std::string> args,
                                            const std::string& out = "") const {
        const std::vector<std::string> common = {"--model", model(modelText), "--out", out.empty() ? _out : out,
                                                 "--date", "2024-03-05"};
        args.insert(args.begin(), common.begin(), common.end());
        return runProgram(WRAPGEN_EXE, args);
    }
    // Every file in out/ with its bytes and modification time.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::directory_iterator(_out))
            found[entry.path().filename().string()] =
                entry.is_regular_file()
                    ? readFile(entry.path()) + std::to_string(entry.last_write_time().time_since_epoch().count())
                    : "<not a file>";
        return found;
    }
};

std::string itemModel(const std::string& stockDefault, const std::string& extraColumn = "",
                      bool withBin = true) {
    return R"({"name": "M", "tables": [
        {"name": "Item", "columns": [
            {"id": 1, "name": "code", "type": "text", "default": "\"A\"", "remark": "item code"},
            {"id": 2, "name": "stock", "type": "int", "default": ")" + stockDefault + R"(", "remark": "units"})" +
           extraColumn + "]}" + (withBin ? R"(, {"name": "Bin", "columns": [{"id": 3, "name": "place", "type": "text"}]})" : "") +
           "]}";
}

TEST_F(CliDiff, ChangedDefaultShowsTheOneLineAndWritesNothing) {
    ASSERT_EQ(wrapgen(itemModel("0"), {"--quiet"}).exitCode, 0);
    const auto before = files();

    const auto run = wrapgen(itemModel("5"), {"--diff"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "--- a/" + _shown + "ItemWrapper.cpp\n" + "+++ b/" + _shown + "ItemWrapper.cpp\n" +
                           "@@ -6,7 +6,7 @@\n"
                           " ItemWrapper::ItemWrapper()\n"
                           " {\n"
                           " \t\t_code = \"A\"; \n"
                           "-\t\t_stock = 0; \n"
                           "+\t\t_stock = 5; \n"
                           " }\n"
                           " \n"
                           " \n");
    EXPECT_EQ(files(), before);
}

TEST_F(CliDiff, NewColumnIsAddedLinesInEachFileThatChanges) {
    ASSERT_EQ(wrapgen(itemModel("0"), {"--quiet"}).exitCode, 0);
    const auto before = files();
    const std::string newModel = itemModel("0", R"(, {"id": 4, "name": "price", "type": "double", "remark": "in EUR"})");

    const auto run = wrapgen(newModel, {"--diff"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(files(), before);
    // The diffs, cut at each header, lead from each old file to the new one; the test scaffold (all
    // its sections off) and Bin's files did not change.
    ASSERT_EQ(wrapgen(newModel, {"--quiet"}, (_scratch.path() / "new").string()).exitCode, 0);
    std::vector<std::string> shown;
    for (std::size_t at = run.out.find("--- a/"); at != std::string::npos;) {
        const std::size_t next = run.out.find("--- a/", at + 1);
        const std::string diff = run.out.substr(at, next == std::string::npos ? std::string::npos : next - at);
        const std::string name = diff.substr(6 + _shown.size(), diff.find('\n') - 6 - _shown.size());
        shown.push_back(name);
        std::string old = readFile(_out + name), generated = readFile(_scratch.path() / "new" / name);
        std::erase(old, '\r');
        std::erase(generated, '\r');
        EXPECT_EQ(applyDiff(old, diff), generated) << diff;
        at = next;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"ItemWrapper.h", "ItemWrapper.cpp"}))
        << run.out;
    EXPECT_NE(run.out.find("\n+\t\tdouble\t\t_price;\t//in EUR\n"), std::string::npos) << run.out;
}

// The files of a table that is gone from the model are extra: --check and --diff name them (a diff
// has nothing to show of them), and a run without --prune leaves them as they are.
TEST_F(CliDiff, RemovedTablesFilesAreExtraAndStayWithoutPrune) {
    ASSERT_EQ(wrapgen(itemModel("0"), {"--quiet"}).exitCode, 0);
    const auto before = files();
    const struct {
        const char* mode;
        std::string line;  // before each path
        std::string after;  // after it
    } cases[] = {
        {"--check", "extra: ", "\n"},
        {"--diff", "Extra file ", ": an earlier run wrote it, the model no longer makes it; --prune removes it\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto run = wrapgen(itemModel("0", "", false), {c.mode});
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        std::string expected;
        for (const char* name : {"BinWrapper.cpp", "BinWrapper.h", "Test_BinWrapper_20240305.cs"}) expected += c.line + _out + name + c.after;
        EXPECT_EQ(run.out, expected);
    }
    EXPECT_EQ(wrapgen(itemModel("0", "", false), {"--quiet"}).exitCode, 0);
    EXPECT_EQ(files(), before);
}

TEST_F(CliDiff, CrLfAgainstLfIsANoteAndLinesAreComparedWithoutCr) {
    ASSERT_EQ(wrapgen(itemModel("0"), {"--quiet"}).exitCode, 0);
    const auto run = wrapgen(itemModel("5"), {"--diff", "--newline", "lf", "--table", "Item"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::string note = " in the file, LF in the generated text\n";
    EXPECT_EQ(run.out.find("Only the line ends differ in " + _out + "ItemWrapper.h: CR LF" + note), 0u) << run.out;
    EXPECT_NE(run.out.find("Line ends differ in " + _out + "ItemWrapper.cpp: CR LF" + note + "--- a/" + _shown +
                           "ItemWrapper.cpp\n+++ b/" + _shown + "ItemWrapper.cpp\n@@ -6,7 +6,7 @@\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\n-\t\t_stock = 0; \n+\t\t_stock = 5; \n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Only the line ends differ in " + _out + "Test_ItemWrapper_20240305.cs: CR LF" + note),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
}

TEST_F(CliDiff, ExitCodes) {
    ASSERT_EQ(wrapgen(itemModel("0"), {"--quiet"}).exitCode, 0);
    fs::remove(_out + "BinWrapper.h");
    fs::remove(_out + "BinWrapper.cpp");
    fs::create_directory(_out + "BinWrapper.cpp");  // a directory in the way
    const std::string gone = (_scratch.path() / "gone").string();
    struct Case {
        const char* what;
        std::string model;
        std::vector<std::string> args;
        std::string out;  // default: out/
        int exitCode;
        std::string outStart;  // the start of standard output
        std::string errStart;  // of standard error
    };
    const std::vector<Case> cases = {
        {"up to date", itemModel("0"), {"--table", "Item"}, "", 0, "", ""},
        {"a file missing", itemModel("0"), {"--table", "Bin"}, "", 1,
         "--- /dev/null\n+++ b/" + _shown + "BinWrapper.h\n@@ -0,0 +1,", ""},
        {"no output directory: it is not made", itemModel("0"), {"--table", "Bin"}, gone, 1,
         "--- /dev/null\n+++ b/" + shown(gone) + testing_support::kFolderSeparator + "BinWrapper.h\n", ""},
        {"with --check", itemModel("0"), {"--check"}, "", 2, "", "wrapgen: error: "},
        {"with --dry-run", itemModel("0"), {"--dry-run"}, "", 2, "", "wrapgen: error: "},
        {"a refused model", "{", {}, "", 2, "", ":1:2: error: parse error: "},
        {"a failing table",
         R"({"tables": [{"name": "T", "columns": [{"id": 1, "name": "b", "type": 4}], "findInterfaces": [{"name": "Q", "paraSpec": "1"}]}]})",
         {}, "", 2, "", ":1:120: error: table T: interface Q: column 1 (b) has type code 4"},
    };
    const auto before = files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--diff");
        const auto run = wrapgen(c.model, args, c.out);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart) << run.out;
        // An error in the model file comes after its path.
        const std::size_t errAt = c.errStart.starts_with(":") ? run.err.find(c.errStart) : 0;
        EXPECT_EQ(run.err.substr(errAt == std::string::npos ? 0 : errAt, c.errStart.size()), c.errStart) << run.err;
        if (c.errStart.empty()) {
            EXPECT_EQ(run.err, "");
        }
    }
    // A directory in the way cannot be compared, and counts as stale.
    const auto blocked = wrapgen(itemModel("0"), {"--diff", "--table", "Bin"});
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_NE(blocked.out.find("Cannot compare " + _out + "BinWrapper.cpp: not a regular file\n"), std::string::npos)
        << blocked.out;
    EXPECT_EQ(files(), before);
    EXPECT_FALSE(fs::exists(gone));
}

}  // namespace
