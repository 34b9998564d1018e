#include "OutputFile.h"

#include "PortableFile.h"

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
        if (std::FILE* file = createNewFile(tempPath)) return file;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

}  // namespace

void ensureOutputDirectory(const std::string& outDir) {
    if (outDir.empty()) return;
    std::error_code ec;
    if (!fs::exists(nativePath(outDir), ec) && !ec) fs::create_directory(nativePath(outDir), ec);
}

std::string storedText(const std::string& content, LineEnd lineEnd) {
    if (lineEnd == LineEnd::Lf) return content;
    std::string stored;
    stored.reserve(content.size() + content.size() / 16);
    std::size_t start = 0;
    for (std::size_t at = content.find('\n'); at != std::string::npos; at = content.find('\n', start)) {
        stored.append(content, start, at - start);
        stored += "\r\n";
        start = at + 1;
    }
    stored.append(content, start, std::string::npos);
    return stored;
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

    const std::string notReplaced = replaceFile(tempPath, path);
    if (!notReplaced.empty()) {
        std::remove(tempPath.c_str());
        return cannotWrite(path, notReplaced);
    }
    return {};
}
