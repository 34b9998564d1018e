#pragma once

// The file operations whose Windows form differs from the POSIX one. Paths are narrow strings: on
// Windows in the process's ANSI code page, as the C runtime's file functions take them (UTF-8 in
// wrapgen.exe, whose manifest asks for it).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace sys {

// A narrow path as a filesystem path, and back. (On Windows the C++ library would read a narrow
// string byte by byte, not in the code page that fopen() uses.)
std::filesystem::path nativePath(const std::string& narrow);
std::string narrowPath(const std::filesystem::path& path);

// The path as the system's calls take it, whatever its length: on Windows absolute and prefixed with
// \\?\ (\\?\UNC\ for a share), as it would be made absolute (a drive's current directory for
// "C:name"); elsewhere as it is.
std::filesystem::path systemPath(const std::filesystem::path& path);

// A folder as a user gave it, made the prefix of the paths of the files in it: as given when it ends
// with a separator, else followed by the last separator written in it ("/" or, on Windows, "\\"),
// or by the system's own when none is. On Windows a bare drive ("C:") is that drive's current
// directory, as every program reads it, and is written out in full ("C:\\work\\").
std::string folderPrefix(const std::string& folder);

// On Windows, a name of the path that is a device's (NUL, CON, COM1, LPT1 and the rest, also with an
// extension: "nul.txt"), which no folder or file can have; or "\\\\.\\" for a path in the device
// namespace. Empty when there is none, and always elsewhere.
std::string deviceNameIn(const std::string& path);

// Writes bytes into a new file at path, which must not exist yet (else std::errc::file_exists): one
// exclusive create, the whole buffer in one write (more only when the system takes less), one close.
// The file gets the permissions a new file usually gets: 0644 less the umask on POSIX, writable on
// Windows. A file that could not be written whole is removed again.
std::error_code writeNewFile(const std::string& path, std::string_view bytes);

// What is at path, as one look at it finds it: the symbolic links on the way to it are followed, a
// symbolic link at path itself is not.
struct PathLook {
    enum class Kind { Missing, RegularFile, Directory, Link, Other } kind = Kind::Missing;  // Missing also for a file in the way of a directory
    std::uint64_t size = 0;                                                       // of a regular file
    std::error_code error;  // why path could not be looked at; kind is then Other
};
PathLook lookAt(const std::string& path);
// What is at path and, for a regular file of exactly `size` bytes, those bytes, through one handle
// opened without following a symbolic link at path itself (the links on the way are followed): the
// look is what lookAt() would say, and got says how many bytes came into buffer (none unless the
// file has that size). A regular file that cannot be opened or read, whatever its size, has its
// reason in readError. Only what cannot be opened is looked at by its path again, to tell what it is.
PathLook readIfOfSize(const std::string& path, std::size_t size, char* buffer, std::size_t& got, std::error_code& readError);
// The same, with a symbolic link at path followed too (on Windows: a directory's link or junction is
// a directory).
PathLook lookThrough(const std::string& path);

// Makes the directory path, whose parent is there; std::errc::file_exists when something is there.
std::error_code makeDirectory(const std::filesystem::path& path);
// Removes the directory path if it is empty.
void removeEmptyDirectory(const std::filesystem::path& path);
// Renames the directory from to `to`, which must not be a non-empty directory; empty, or the reason.
std::error_code renameDirectory(const std::filesystem::path& from, const std::filesystem::path& to);

// Why a file could not be made at path, where nothing is: a name longer than its file system takes,
// or a file in the way of one of its directories; empty when nothing that can be seen without
// making anything stands in the way.
std::error_code whyCannotBeMade(const std::string& path);

// The size of an open file when it is a regular file; none for a pipe, a terminal or a device, or
// when the system cannot tell. It is asked of the open file, not of a path, so it is the size of
// exactly what was opened (and on Windows no path is read in another code page than fopen()'s).
std::optional<std::uint64_t> regularFileSize(std::FILE* file);

// std::fopen(path, "rb"), for a path of any length.
std::FILE* openStream(const std::string& path);

// Standard input as a stream of bytes: on Windows switched to binary mode, so that CR LF and Ctrl+Z
// come through as they are. It stays open.
std::FILE* standardInputStream();

// Reads the first size bytes of the file at path into buffer, with one open and, for a file of at
// least that size, usually one read; got says how many came (fewer when the file is shorter).
std::error_code readFileStart(const std::string& path, char* buffer, std::size_t size, std::size_t& got);

// Renames the file from over the file to (or to a new name) in one step: to is always either the
// old or the new file. The new file keeps the replaced one's permissions: a file that the user made
// read-only (0444, or the read-only attribute on Windows) stays read-only; whatever is at `to` is
// replaced, a symbolic link by the regular file. A caller that found nothing at `to` a moment ago
// says so with toWasMissing: there are no permissions to keep, so they are not looked up (a file
// that came meanwhile is replaced all the same, and the new file keeps its own). Empty on success, else the reason. On Windows another program that holds to
// open (an editor, an indexer, a virus scanner) blocks the rename; it is retried for about a second
// before the reason says that the file is in use by another program.
std::string replaceFile(const std::string& from, const std::string& to, bool toWasMissing = false);

// What tells a file from every other file of its volume while it exists: its device and inode
// number on POSIX, its file ID on Windows, of 128 bits in the two numbers (there the volume is not
// compared: Wine gives some handles a volume serial number of 0, and the files compared are in one
// directory anyway).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the entry at path itself (a symbolic link's own, not what it leads to); none when
// nothing is there or the system cannot tell.
std::optional<FileIdentity> identityAt(const std::string& path);

// How a move that checks the entry it moved ended.
struct CheckedMove {
    enum class Result {
        Moved,       // the entry expected is at its new name
        Gone,        // nothing was at the name: nothing moved
        NotTheFile,  // another entry was at the name: it was moved back, and nothing moved
        Stranded,    // another entry was at the name, and its name was taken again before it could go
                     // back: it is now the entry at the new name, for the caller to keep
        Failed,      // the system's reason: nothing moved
    } result = Result::Moved;
    std::string reason;  // of NotTheFile, Stranded and Failed
};

class Directory;

// A regular file of the running user's, held open for reading: what is read of it and what is then
// moved is the file that was checked, whatever is renamed or swapped meanwhile.
class HeldFile {
public:
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Reads the file from its start: its bytes, or an error; std::errc::file_too_large when it holds
    // more than `largest` bytes.
    std::error_code readAll(std::string& bytes, std::size_t largest) const;
    // The identity of the file held; none when the system cannot tell.
    std::optional<FileIdentity> identity() const;

private:
    friend class Directory;
    explicit HeldFile(std::intptr_t handle) : _handle(handle) {}
    std::intptr_t _handle;  // a file descriptor, or a Windows HANDLE
};

// A directory held open, so that what is done in it is done in exactly the directory that was opened
// and checked, whatever other users rename or replace meanwhile in the directory around it. Its
// subdirectories are opened without following a symbolic link (or, on Windows, any reparse point),
// and on Windows held without delete sharing, so that nobody can rename or remove them while they
// are open.
class Directory {
public:
    // The directory at path, whose symbolic links mean what the file system says: it is the user's.
    static std::unique_ptr<Directory> open(const std::filesystem::path& path, std::error_code& ec);
    ~Directory();
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    // Makes the new subdirectory name and opens it; std::errc::file_exists when something of that
    // name is there. Fails too when what is then opened under that name is not an empty directory of
    // the running user's (another user swapped it meanwhile: std::errc::operation_not_permitted), or
    // cannot be opened (the system's reason: too many open files, say), and then removes the
    // directory it made again, while it is still empty.
    std::unique_ptr<Directory> makeSubdirectory(const std::string& name, std::error_code& ec) const;
    // The subdirectory name, when it is a directory, not a symbolic link to one, and the running user
    // owns it; else null.
    std::unique_ptr<Directory> openOwnSubdirectory(const std::string& name) const;
    // The names of its entries, "." and ".." left out.
    std::vector<std::string> names() const;
    // The same, or none when they cannot all be listed.
    std::optional<std::vector<std::string>> listing() const;
    // Removes every entry but the one named kept: files and symbolic links themselves, directories
    // after their own entries, each through a handle of its own. No link is followed.
    void removeEntriesExcept(const std::string& kept) const;
    // Removes the subdirectory name, which sub holds open and which must be empty, while the name still
    // leads to sub; sub is closed.
    void removeSubdirectory(const std::string& name, std::unique_ptr<Directory> sub) const;

    // writeNewFile, into the entry name of this directory.
    std::error_code writeNewFile(const std::string& name, std::string_view bytes) const;
    // Removes the file name of this directory that writeNewFile wrote; nothing when it is not there.
    void removeNewFile(const std::string& name) const;
    // Renames the entry name of this directory over `to`, as it is: whatever it is (a symbolic link
    // itself, also one that leads nowhere) it keeps its own permissions, and no link is followed. Puts
    // back a file that replaceKeepingOld kept. Empty, or the reason.
    std::string moveFileOut(const std::string& name, const std::string& to) const;
    // The same, but only to a `to` where nothing is: never replaces what came there meanwhile;
    // std::errc::file_exists when something is there, else the system's reason.
    std::error_code moveFileOutToNothing(const std::string& name, const std::string& to) const;
    // What replaceKeepingOld did: reason is empty when the new file is at `to`; oldKept says whether
    // the file that was there is now the entry oldName of this directory, to be put back from there.
    struct Replacement {
        std::string reason;
        bool oldKept = false;
    };
    // replaceFile of the entry name of this directory over `to` (the replaced file's permissions go
    // onto the new one), keeping the file that the new one replaces as the new entry oldName of this
    // directory: a second link to it is made first (a symbolic link itself is kept, not what it leads
    // to), so that `to` is always either the old or the new file. Where the file system has no such
    // links, the old file is renamed to oldName first, and back when the new one cannot follow it.
    // When the reason is not empty `to` is as it was, unless oldKept says that the old file, renamed
    // aside, could not be renamed back either: it is then the entry oldName, and nothing is at `to`.
    // With toWasMissing the new file goes only where nothing is; should a file have come to `to`
    // meanwhile (another run's), it is replaced and kept as oldName all the same, to be put back.
    Replacement replaceKeepingOld(const std::string& name, const std::string& to, const std::string& oldName,
                                  bool toWasMissing) const;
    // Renames the file at path to the new entry name of this directory; empty, or the reason. On
    // Windows it is retried for about a second while another program holds the file.
    std::string moveFileIn(const std::string& path, const std::string& name) const;
    // The same for the entry at path that has the identity `expected` only: one that is another
    // (put there meanwhile) goes back at once, as moveHeldFile's does.
    CheckedMove moveFileInIf(const std::string& path, const std::string& name, const FileIdentity& expected) const;
    // The identity of the entry name itself; none when nothing is there or the system cannot tell.
    std::optional<FileIdentity> identityOf(const std::string& name) const;

    // The entry name, opened for reading when it is a regular file of the running user's: not a
    // symbolic link (on Windows no reparse point at all), which is not followed. Null, with the reason
    // in ec, otherwise: std::errc::no_such_file_or_directory when nothing is there,
    // std::errc::operation_not_permitted for anything else that is there, or the system's error.
    std::unique_ptr<HeldFile> openOwnFile(const std::string& name, std::error_code& ec) const;
    // Renames the entry name, which `file` holds, to the new entry toName of the directory `to`, on the
    // same volume: a rename through the two directories' handles (on Windows: their paths, which their
    // handles hold in place), after which the entry that arrived is checked to be the held file. One
    // that is not (swapped in meanwhile) goes back at once, only to where nothing is, so that what
    // came to its name since is not replaced.
    CheckedMove moveHeldFile(const std::string& name, const HeldFile& file, const Directory& to, const std::string& toName) const;

    const std::filesystem::path& path() const { return _path; }
    // A file descriptor, or a Windows HANDLE.
    std::intptr_t handle() const { return _handle; }

private:
    Directory(std::filesystem::path path, std::intptr_t handle) : _path(std::move(path)), _handle(handle) {}

    std::filesystem::path _path;  // as it was opened, for messages (and for Windows' calls by path)
    std::intptr_t _handle;
};

}  // namespace sys
