#include "Compare.h"

#include "Files.h"

#include <string_view>
#include <system_error>

// Compares by size first, then, only when the sizes match, byte by byte: one look at the target,
// and one open and read of it into `held`, a buffer that the worker keeps for the next file. A target
// that cannot be read cannot be compared, whatever its size: it is opened even when the size tells
// already that it differs, unless only its kind is wanted (bytesToo false). When the target cannot
// be looked at or read, reason says why.
Comparison compareWithTarget(const std::string& bytes, const std::string& targetPath, bool bytesToo,
                             std::string& held, std::string& reason) {
    const sys::PathLook look = sys::lookAt(targetPath);
    if (look.error) {
        reason = look.error.message();
        return Comparison::Differs;
    }
    if (look.kind == sys::PathLook::Kind::Missing) return Comparison::Missing;
    if (look.kind == sys::PathLook::Kind::Link) return Comparison::Link;
    if (look.kind != sys::PathLook::Kind::RegularFile) return Comparison::Blocked;
    if (!bytesToo) return Comparison::Differs;
    const std::size_t wanted = look.size == bytes.size() ? bytes.size() : 0;
    if (held.size() < wanted) held.resize(wanted);
    std::size_t got = 0;
    const std::error_code ec = sys::readFileStart(targetPath, held.data(), wanted, got);
    if (ec) {
        // On Windows: another program holds it without sharing reading, and has for about a second.
        reason = ec == std::errc::device_or_resource_busy ? "it is in use by another program" : ec.message();
        return Comparison::Differs;
    }
    return look.size == bytes.size() && got == bytes.size() && std::string_view(held.data(), got) == bytes
               ? Comparison::Same
               : Comparison::Differs;
}
