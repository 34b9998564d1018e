#include "OutputFile.h"

#include "Files.h"
#include "TextFormat.h"

#include <cstdio>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;
using VantrelSpace::ResultMsg;

namespace {

ResultMsg cannotWrite(const std::string& path, const std::string& reason) {
    return {4, "cannot write " + path + ": " + reason};
}

// Writes bytes into a new, uniquely named file beside path; never into an existing one.
std::error_code writeTemporaryBeside(const std::string& path, const std::string& bytes, std::string& tempPath) {
    std::random_device entropy;
    std::error_code ec;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(entropy()));
        tempPath = path + suffix;
        ec = sys::writeNewFile(tempPath, bytes);
        if (ec != std::errc::file_exists) return ec;
    }
    return ec;
}

}  // namespace

void ensureOutputDirectory(const std::string& outDir) {
    if (outDir.empty()) return;
    std::error_code ec;
    // As the system's calls take it, whatever its length.
    const fs::path dir = sys::systemPath(sys::nativePath(outDir));
    if (!fs::exists(dir, ec) && !ec) fs::create_directory(dir, ec);
}

std::string storedText(const std::string& content, LineEnd lineEnd) {
    OutputText stored(lineEnd, content.size() + content.size() / 16);
    stored.putText(content);
    return stored.take();
}

ResultMsg writeOutputFile(const std::string& path, const std::string& content, LineEnd lineEnd) {
    std::string tempPath;
    // Text already in its stored form (as the generator hands it over) is written as it is, uncopied.
    const std::error_code ec = lineEnd == LineEnd::Lf ? writeTemporaryBeside(path, content, tempPath)
                                                      : writeTemporaryBeside(path, storedText(content, lineEnd), tempPath);
    if (ec) return cannotWrite(path, ec.message());
    const std::string reason = sys::replaceFile(tempPath, path);
    if (!reason.empty()) {
        std::error_code ignored;
        fs::remove(sys::systemPath(sys::nativePath(tempPath)), ignored);
        return cannotWrite(path, reason);
    }
    return {};
}
