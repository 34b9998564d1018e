#include "OutputFile.h"

#include "Files.h"
#include "LeftFolders.h"
#include "LockedFile.h"
#include "TextFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string_view>

namespace fs = std::filesystem;
using VantrelSpace::ResultMsg;

namespace {

ResultMsg cannotWrite(const std::string& path, const std::string& reason) {
    return {4, "cannot write " + path + ": " + reason};
}

// A name no generated file can have: theirs start with a letter or "_", the first of a C++ name.
const std::string kStagingPrefix = ".wrapgen-writing-";
// Nor this: in the staging directory, the marker that is locked while its run lives.
const std::string kMarkerName = ".wrapgen-lock";
// In the staging directory, the file that a new one replaced, until every file is in place.
const std::string kOldPrefix = "old-";

// ".wrapgen-writing-" and eight hexadecimal digits, as Staging names its directories.
bool isStagingName(const std::string& name) {
    if (name.size() != kStagingPrefix.size() + 8 || name.rfind(kStagingPrefix, 0) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kStagingPrefix.size()), name.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// The directory outDir, when no entry of that name is there: made, one level, and removed again
// (when still empty) unless the files were written.
class OutputDirectory {
public:
    ResultMsg make(const std::string& outDir) {
        if (outDir.empty()) return {};
        const fs::path dir = sys::nativePath(outDir);
        std::error_code ec;
        // As the C++ library takes it, whatever its length (the system's seam does that itself).
        if (fs::exists(sys::systemPath(dir), ec) || ec) return {};
        ec = sys::makeDirectory(dir);
        if (ec && ec != std::errc::file_exists) return {4, "cannot create the output directory " + outDir + ": " + ec.message()};
        if (!ec) _made = dir;
        return {};
    }
    void keep() { _made.clear(); }
    ~OutputDirectory() {
        if (!_made.empty()) sys::removeEmptyDirectory(_made);
    }

private:
    fs::path _made;
};

// The folder of a file's path: "." for a bare name.
fs::path folderOf(const std::string& path) {
    const fs::path folder = sys::nativePath(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

std::string nameOf(const std::string& path) { return sys::narrowPath(sys::nativePath(path).filename()); }

// A private directory in the folder of the files, which holds the new files until they are renamed
// into place, and the replaced ones until every file is; it goes with everything in it. It holds a
// marker, locked while the run lives, so that what a killed run leaves is known for a leftover and
// removed by a later run (with removeLeftovers, before this one's is made). Everything in it is done
// through its handle.
class Staging {
public:
    ResultMsg open(const fs::path& folder, const std::string& firstPath, bool removeLeftovers) {
        std::error_code ec;
        _folder = sys::Directory::open(folder, ec);
        if (!_folder) return cannotWrite(firstPath, ec.message());
        if (removeLeftovers) sys::removeLeftRunFolders(*_folder, isStagingName, kMarkerName);
        std::random_device entropy;
        sys::RunFolder made = sys::makeRunFolder(
            *_folder,
            [&] {
                char suffix[32];
                std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(entropy()));
                return kStagingPrefix + suffix;
            },
            kMarkerName);
        if (!made.dir) return cannotWrite(firstPath, made.reason);
        _name = std::move(made.name);
        _dir = std::move(made.dir);
        _marker = std::move(made.marker);
        return {};
    }
    ~Staging() {
        if (_dir) sys::removeRunFolder(*_folder, _name, std::move(_dir), std::move(_marker), kMarkerName);
    }
    const sys::Directory& dir() const { return *_dir; }

private:
    std::unique_ptr<sys::Directory> _folder;
    std::unique_ptr<sys::Directory> _dir;
    std::unique_ptr<sys::LockedFile> _marker;
    std::string _name;
};

// A file renamed into place: whether the file it replaced waits in the staging directory.
struct Placed {
    std::string path;
    std::string name;
    bool oldKept;
};

// Puts back what the files placed so far replaced, the last first: an old file over its new one, a
// new file where there was none back into the staging directory. The old file comes back as it is, a
// symbolic link too, with nothing copied onto it. Empty, or what could not be put back.
std::string putBack(const sys::Directory& staging, const std::vector<Placed>& placed) {
    std::string failed;
    for (auto file = placed.rbegin(); file != placed.rend(); ++file) {
        const std::string reason = file->oldKept ? staging.moveFileOut(kOldPrefix + file->name, file->path)
                                                 : staging.moveFileIn(file->path, file->name);
        if (!reason.empty()) failed += "; " + file->path + " could not be put back: " + reason;
    }
    return failed;
}

// Why a target cannot be replaced by a file, if it cannot.
std::string whyNotReplaceable(const sys::PathLook& look) {
    if (look.error) return look.error.message();
    if (look.kind == sys::PathLook::Kind::Directory) return "a directory is in the way";
    if (look.kind == sys::PathLook::Kind::Other) return "not a regular file";
    return {};
}

}  // namespace

std::string storedText(const std::string& content, LineEnd lineEnd) {
    OutputText stored(lineEnd, content.size() + content.size() / 16);
    stored.putText(content);
    return stored.take();
}

namespace {

// Whether every byte is below 0x80: the top bits of eight bytes at a time, gathered.
bool isAscii(std::string_view bytes) {
    constexpr std::uint64_t topBits = 0x8080808080808080u;
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        seen |= word;
    }
    for (; i < bytes.size(); ++i) seen |= static_cast<unsigned char>(bytes[i]);
    return (seen & topBits) == 0;
}

}  // namespace

std::string withByteOrderMark(std::string bytes, ByteOrderMark mark) {
    if (mark == ByteOrderMark::Never || isAscii(bytes)) return bytes;
    bytes.insert(0, "\xEF\xBB\xBF");
    return bytes;
}

ResultMsg writeOutputFiles(const std::string& outDir, const OutputFiles& files, bool removeLeftovers) {
    OutputDirectory made;
    if (ResultMsg rm = made.make(outDir); rm.rCode != 0) return rm;
    if (files.empty()) return {};

    Staging staging;
    if (ResultMsg rm = staging.open(folderOf(files.front().first), files.front().first, removeLeftovers); rm.rCode != 0)
        return rm;
    for (const auto& [path, bytes] : files) {
        if (const std::error_code ec = staging.dir().writeNewFile(nameOf(path), bytes)) return cannotWrite(path, ec.message());
    }
    // All that can be found wrong before a file is replaced.
    std::vector<bool> missing;
    for (const auto& [path, bytes] : files) {
        const sys::PathLook look = sys::lookAt(path);
        if (const std::string reason = whyNotReplaceable(look); !reason.empty()) return cannotWrite(path, reason);
        missing.push_back(look.kind == sys::PathLook::Kind::Missing);
    }

    std::vector<Placed> placed;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& path = files[i].first;
        const std::string name = nameOf(path);
        const sys::Directory::Replacement done = staging.dir().replaceKeepingOld(name, path, kOldPrefix + name, missing[i]);
        if (!done.reason.empty()) {
            // Renamed aside and not back: the old file is put back with the others.
            if (done.oldKept) placed.push_back({path, name, true});
            std::string failed = putBack(staging.dir(), placed);
            return cannotWrite(path, done.reason + (failed.empty() ? "" : failed));
        }
        placed.push_back({path, name, done.oldKept});
    }
    made.keep();
    return {};
}

ResultMsg writeOutputFile(const std::string& path, const std::string& content, LineEnd lineEnd) {
    return writeOutputFiles({}, {{path, storedText(content, lineEnd)}});
}
