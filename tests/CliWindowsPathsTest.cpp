// End-to-end tests of paths as Windows users write them: non-ASCII names, backslashes and drive
// letters, device names and long paths.

#include "CliTests.h"

namespace {

// A UTF-8 string as a path, whatever the code page of the test program's narrow strings.
fs::path utf8Path(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

// Names outside any ANSI code page, in --model and --out.
TEST_F(Cli, NonAsciiPaths) {
    const std::string reference = path("reference") + "/";
    ASSERT_EQ(wrapgen({"--model", kShop, "--out", reference, "--date", "2024-03-05"}).exitCode, 0);
    const std::string file = path("模型 ä.json");
    writeFile(utf8Path(file), readFile(kShop));
    const std::string out = path("出力/ä") + "/";
    const std::vector<std::string> args = {"--model", file, "--out", out, "--date", "2024-03-05"};

    const Outcome run = wrapgen(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, pathsOf(out, kShopTables, "20240305"));
    for (const auto& entry : fs::directory_iterator(reference)) {
        if (entry.path().filename() != testing_support::kManifest) {
            EXPECT_EQ(readFile(utf8Path(out) / entry.path().filename()), readFile(entry.path())) << entry.path();
        }
    }
    // The manifest names the model by its path from the folder (in the bytes that the tool was
    // given it in, which the test program's own code page may have changed on Windows).
    const std::string manifest = readFile(utf8Path(out) / testing_support::kManifest);
    const std::size_t model = manifest.find("\nmodel ../../");
    EXPECT_NE(model, std::string::npos) << manifest;
    EXPECT_EQ(manifest.find('/', model + 13), std::string::npos) << manifest;
    std::vector<std::string> check = args;
    check.push_back("--check");
    EXPECT_EQ(wrapgen(check).exitCode, 0);
}

// Backslashes, a drive letter, and relative paths as Windows writes them.
TEST_F(Cli, WindowsPathForms) {
#if !defined(_WIN32)
    GTEST_SKIP() << "backslashes and drive letters are Windows path syntax";
#else
    const std::string file = path("shop.json");
    writeFile(file, readFile(kShop));
    const std::string backslashed = fs::path(file).make_preferred().string();
    ASSERT_EQ(backslashed.substr(1, 2), ":\\");
    const std::string absolute = fs::path(path("abs/gen")).make_preferred().string() + "\\";
    const std::string drive = backslashed.substr(0, 2);
    const std::string here = fs::path(_scratch.path()).make_preferred().string();
    const struct {
        const char* what;
        std::string model;
        std::string out;
        std::string prefix;  // of the printed paths
    } cases[] = {
        {"absolute, with a drive letter", backslashed, absolute, absolute},
        {"relative", "shop.json", "rel\\gen\\", "rel\\gen\\"},
        // Without a trailing separator, the last one the user wrote; a backslash when there is none.
        {"relative, no trailing separator", ".\\shop.json", "rel\\other", "rel\\other\\"},
        {"relative, slashes", "shop.json", "rel/fwd", "rel/fwd/"},
        {"mixed, the last one counts", "shop.json", "rel/mixed\\last", "rel/mixed\\last\\"},
        {"one name", "shop.json", "plain", "plain\\"},
        // The drive's current directory, this one, as every Windows program reads it.
        {"a bare drive", "shop.json", drive, here + "\\"},
        {"a drive and a relative path", "shop.json", drive + "sub", drive + "sub\\"},
    };
    const fs::path before = fs::current_path();
    fs::current_path(_scratch.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome run = wrapgen({"--model", c.model, "--out", c.out, "--date", "2024-03-05", "--table", "Item"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::string& prefix = c.prefix;
        EXPECT_EQ(run.out, pathsOf(prefix, {"Item"}, "20240305"));
        for (const char* name : {"ItemWrapper.h", "ItemWrapper.cpp", "Test_ItemWrapper_20240305.cs"})
            EXPECT_TRUE(fs::is_regular_file(fs::path(prefix + name))) << name;
        EXPECT_EQ(wrapgen({"--model", c.model, "--out", c.out, "--date", "2024-03-05", "--table", "Item", "--check"}).exitCode, 0);
    }
    EXPECT_TRUE(fs::is_regular_file(_scratch.path() / "ItemWrapper.h"));
    EXPECT_TRUE(fs::is_regular_file(_scratch.path() / "sub" / "ItemWrapper.h"));
    fs::current_path(before);
#endif
}

// A device's name as a folder of the output path is refused before anything is read or made: on
// Windows no folder can have it. Elsewhere it is a name like any other.
TEST_F(Cli, DeviceNamesInTheOutputPath) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"NUL\\", "NUL"}, {"CON", "CON"}, {"gen\\com1\\", "com1"}, {"gen/LPT9.txt/", "LPT9.txt"}, {"aux /x", "aux "},
        {"C:nul", "C:nul"}, {"\\\\.\\C:\\gen", "\\\\.\\"}};
    const fs::path before = fs::current_path();
    fs::current_path(_scratch.path());
    for (const auto& [out, device] : cases) {
        SCOPED_TRACE(out);
        const Outcome run = wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-05", "--table", "Item"});
#if defined(_WIN32)
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "wrapgen: error: --out " + out + ": " + device + " is a device name on Windows, not a folder\n");
#else
        EXPECT_EQ(run.exitCode, 0) << run.err;
#endif
    }
    // Names that only begin like a device's are names.
    for (const std::string out : {"console", "COM10", "nullable", "LPT"}) {
        const Outcome run = wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-05", "--table", "Item"});
        EXPECT_EQ(run.exitCode, 0) << out << ": " << run.err;
    }
    fs::current_path(before);
#if defined(_WIN32)
    std::set<std::string> made;
    for (const auto& entry : fs::directory_iterator(_scratch.path())) made.insert(entry.path().filename().string());
    EXPECT_EQ(made, std::set<std::string>({"COM10", "LPT", "console", "nullable"}));
#endif
}

// Output folders, model files and file names longer than Windows' old limit of 260 characters, and
// \\?\ folders that are not there yet: written, replaced and checked like any other. A file name
// longer than the volume takes fails the run before anything in the output folder changes.
TEST_F(Cli, LongPaths) {
    const std::string level(60, 'l');
    const std::string deep = path(level + "/" + level + "/" + level + "/" + level);
    const std::string longTable(200, 'T');
    const std::string model = deep + "/" + std::string(40, 'm') + ".json";
    fs::create_directories(fs::path(deep));
    writeFile(model, R"({"tables": [{"name": "Item", "columns": [{"id": 1, "name": "code", "type": 1}]},
                                    {"name": ")" + longTable + R"(", "columns": [{"id": 2, "name": "code", "type": 1}]}]})");
    struct Case {
        const char* what;
        std::string out;
    };
    // Relative too, with a ".." on the way: the tool makes it absolute itself where the system's call
    // takes 260 characters at most.
    const std::string relative = level + "/" + level + "/" + level + "/" + level + "/x/../rel/";
    std::vector<Case> cases = {{"a deep folder", deep + "/gen/"}, {"a short folder", path("short") + "/"},
                               {"a deep folder, relative", relative}};
#if defined(_WIN32)
    const std::string absolute = fs::path(path("q")).make_preferred().string();
    cases.push_back({"a new \\\\?\\ folder", "\\\\?\\" + absolute + "\\new\\deeper\\"});
    cases.push_back({"a new \\\\?\\ folder deep down", "\\\\?\\" + fs::path(deep).make_preferred().string() + "\\q\\new\\"});
#endif
    const fs::path home = fs::current_path();
    fs::current_path(_scratch.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> args = {"--model", model, "--out", c.out, "--date", "2024-03-05"};
        for (const char* newline : {"lf", "crlf"}) {
            std::vector<std::string> run = args;
            run.insert(run.end(), {"--newline", newline});
            const Outcome written = wrapgen(run);
            ASSERT_EQ(written.exitCode, 0) << written.err;
            EXPECT_EQ(written.out, pathsOf(c.out, {"Item", longTable}, "20240305"));
            EXPECT_EQ(written.err, "wrapgen: 6 files: 6 written, 0 up to date\n");
            run.push_back("--check");
            const Outcome checked = wrapgen(run);
            EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
        }
        // Listed through a handle: Wine lists the current directory for a folder of 260 characters
        // or more that is searched by its path.
        std::error_code ec;
        const std::unique_ptr<sys::Directory> dir = sys::Directory::open(sys::systemPath(sys::nativePath(c.out)), ec);
        ASSERT_TRUE(dir) << ec.message();
        const std::optional<std::vector<std::string>> names = dir->listing();
        ASSERT_TRUE(names);
        EXPECT_EQ(std::set<std::string>(names->begin(), names->end()),
                  std::set<std::string>({"ItemWrapper.h", "ItemWrapper.cpp", "Test_ItemWrapper_20240305.cs", longTable + "Wrapper.h",
                                         longTable + "Wrapper.cpp", "Test_" + longTable + "Wrapper_20240305.cs",
                                         testing_support::kManifest}));
    }
    EXPECT_TRUE(fs::is_regular_file(fs::path(sys::systemPath(sys::nativePath(deep + "/rel/ItemWrapper.h")))));
    fs::current_path(home);

    // A name longer than any file system takes: refused before anything in the folder changes.
    const std::string out = path("short") + "/";
    const auto before = listing(out);
    const std::string tooLong(300, 'N');
    writeFile(path("too-long.json"), R"({"tables": [{"name": "Item", "columns": [{"id": 1, "name": "c", "type": 1}]},
                                                     {"name": ")" + tooLong + R"("}]})");
    const Outcome refused = wrapgen({"--model", path("too-long.json"), "--out", out, "--date", "2024-03-06"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err.rfind("wrapgen: error: cannot write " + out + tooLong + "Wrapper.h", 0), 0u) << refused.err;
    EXPECT_EQ(listing(out), before);
}

}  // namespace
