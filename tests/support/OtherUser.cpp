#include "OtherUser.h"

#include "RunProgram.h"

#include <sstream>

namespace fs = std::filesystem;

namespace testing_support {

namespace {

constexpr fs::perms kOpen = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec;

// Each library that ldd resolves for program to a path below `under`.
std::vector<fs::path> librariesBelow(const fs::path& program, const std::string& under) {
    const ProgramOutcome ldd = runProgram("ldd", {program.string()});
    std::vector<fs::path> found;
    std::istringstream lines(ldd.out);
    for (std::string line; std::getline(lines, line);) {
        // "\tlibwrapgen_codegen.so.1 => /work/build/libwrapgen_codegen.so.1 (0x00007f...)"
        const std::size_t arrow = line.find(" => ");
        if (arrow == std::string::npos) continue;
        const std::size_t from = arrow + 4;
        const std::string path = line.substr(from, line.find(" (", from) - from);
        if (path.rfind(under, 0) == 0) found.push_back(path);
    }
    return found;
}

}  // namespace

std::vector<std::string> copyForEveryUser(const fs::path& program, const fs::path& dir) {
    const fs::path bin = dir / "bin";
    const fs::path lib = dir / "lib";
    fs::create_directories(bin);
    fs::create_directories(lib);
    for (const fs::path& folder : {dir, bin, lib}) fs::permissions(folder, kOpen);
    const fs::path copy = bin / program.filename();
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, kOpen);
    // A library is named by the name that the program asks for (its soname), which ldd shows as
    // the path's file name; copy_file copies what a symbolic link points to.
    for (const fs::path& library : librariesBelow(program, program.parent_path().string() + "/")) {
        fs::copy_file(library, lib / library.filename(), fs::copy_options::overwrite_existing);
        fs::permissions(lib / library.filename(), kOpen);
    }
    // The copy's search path still names the build's folders, which LD_LIBRARY_PATH goes before.
    return {"env", "LD_LIBRARY_PATH=" + lib.string(), copy.string()};
}

std::string whyUserCannotRun(unsigned id, const std::vector<std::string>& command) {
    std::vector<std::string> args = {"--reuid=" + std::to_string(id), "--regid=" + std::to_string(id),
                                     "--clear-groups"};
    args.insert(args.end(), command.begin(), command.end());
    args.push_back("--version");
    const ProgramOutcome run = runProgram("setpriv", args);
    if (run.exitCode == 0) return "";
    return run.err.empty() ? "exit code " + std::to_string(run.exitCode) : run.err;
}

}  // namespace testing_support
