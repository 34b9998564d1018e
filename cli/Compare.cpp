#include "Compare.h"

#include "Files.h"

#include <string_view>
#include <system_error>

// Compares by size first, then, only when the sizes match, byte by byte: the target is opened once,
// without following a symbolic link, its size asked of that handle and its bytes read through it into
// `held`, a buffer that the worker keeps for the next file. A target that cannot be read cannot be
// compared, whatever its size: it is opened even when its size tells already that it differs, unless
// only its kind is wanted (bytesToo false), which one look tells. When the target cannot be looked
// at or read, reason says why.
Comparison compareWithTarget(const std::string& bytes, const std::string& targetPath, bool bytesToo,
                             std::string& held, std::string& reason) {
    if (held.size() < bytes.size() && bytesToo) held.resize(bytes.size());
    std::size_t got = 0;
    std::error_code readError;
    const sys::PathLook look = bytesToo ? sys::readIfOfSize(targetPath, bytes.size(), held.data(), got, readError)
                                        : sys::lookAt(targetPath);
    if (look.error) {
        reason = look.error.message();
        return Comparison::Differs;
    }
    if (look.kind == sys::PathLook::Kind::Missing) return Comparison::Missing;
    if (look.kind == sys::PathLook::Kind::Link) return Comparison::Link;
    if (look.kind != sys::PathLook::Kind::RegularFile) return Comparison::Blocked;
    if (readError) {
        // On Windows: another program holds it without sharing reading, and has for about a second.
        reason = readError == std::errc::device_or_resource_busy ? "it is in use by another program" : readError.message();
        return Comparison::Differs;
    }
    return bytesToo && look.size == bytes.size() && got == bytes.size() && std::string_view(held.data(), got) == bytes
               ? Comparison::Same
               : Comparison::Differs;
}
