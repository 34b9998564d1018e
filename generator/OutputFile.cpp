#include "OutputFile.h"

#include "TextFormat.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;
using VantrelSpace::ResultMsg;

namespace {

ResultMsg cannotWrite(const std::string& path, const std::string& reason) {
    return {4, "cannot write " + path + ": " + reason};
}

std::string lastSystemError() { return std::generic_category().message(errno); }

// Opens a new, uniquely named file beside path for writing; fails rather than reuse an existing one.
std::FILE* openTemporaryBeside(const std::string& path, std::string& tempPath) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(entropy()));
        tempPath = path + suffix;
        if (std::FILE* file = std::fopen(tempPath.c_str(), "wbx")) return file;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

}  // namespace

void ensureOutputDirectory(const std::string& outDir) {
    if (outDir.empty()) return;
    std::error_code ec;
    if (!fs::exists(fs::path(outDir), ec) && !ec) fs::create_directory(fs::path(outDir), ec);
}

std::string storedText(const std::string& content, LineEnd lineEnd) {
    OutputText stored(lineEnd, content.size() + content.size() / 16);
    stored.putText(content);
    return stored.take();
}

ResultMsg writeOutputFile(const std::string& path, const std::string& content, LineEnd lineEnd) {
    const std::string bytes = storedText(content, lineEnd);
    std::string tempPath;
    std::FILE* file = openTemporaryBeside(path, tempPath);
    if (!file) return cannotWrite(path, lastSystemError());

    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                         std::fflush(file) == 0;
    std::string reason = written ? std::string() : lastSystemError();
    if (std::fclose(file) != 0 && written) reason = lastSystemError();
    if (!reason.empty()) {
        std::remove(tempPath.c_str());
        return cannotWrite(path, reason);
    }

    std::error_code ec;
    fs::rename(fs::path(tempPath), fs::path(path), ec);
    if (ec) {
        std::remove(tempPath.c_str());
        return cannotWrite(path, ec.message());
    }
    return {};
}
