#include "WindowsPaths.h"

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <iterator>
#include <vector>

namespace sys::windows_path {

namespace {

// MAX_PATH: GetFullPathNameW takes paths shorter than this unless both the program and the system
// have opted into long paths.
constexpr std::size_t kMaxPath = 260;

}  // namespace

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// What GetFullPathNameW makes of a path, done here for one too long for it (it takes MAX_PATH
// characters at most unless both the program and the system have opted into long paths): the path
// joined to the current directory (to the drive's own for "C:name", to the current drive's root
// for "\\name"), every separator a backslash, "." left out and ".." taking out the name before it,
// by the names alone, as Windows does.
std::wstring longFullPathOf(const std::wstring& path, FullPathOf fullPathOf) {
    std::wstring root;  // "C:" or "\\\\server\\share"
    std::wstring rest;  // from the root, separators and all
    const bool drive = path.size() >= 2 && path[1] == L':';
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        std::size_t end = 2;
        for (int part = 0; part < 2 && end < path.size(); ++part) {
            end = std::min(path.find_first_of(L"\\/", end + (part ? 1 : 0)), path.size());
        }
        root = path.substr(0, end);
        rest = path.substr(end);
    } else if (drive && path.size() > 2 && isSeparator(path[2])) {
        root = path.substr(0, 2);
        rest = path.substr(2);
    } else {
        // Relative: to the current directory, to the drive's own ("C:name"), or to the current
        // drive's root ("\\name"), each short (a current directory takes MAX_PATH at most); the
        // result is absolute, and made full as such.
        const bool fromRoot = !drive && !path.empty() && isSeparator(path[0]);
        const std::wstring base = fullPathOf(drive ? path.substr(0, 2) : fromRoot ? L"\\" : L".");
        if (base.size() < 3) return {};
        const std::wstring relative = drive ? path.substr(2) : fromRoot ? path.substr(1) : path;
        return longFullPathOf(base + (isSeparator(base.back()) ? L"" : L"\\") + relative, fullPathOf);
    }
    std::vector<std::wstring> names;
    for (std::size_t at = 0; at <= rest.size();) {
        const std::size_t end = std::min(rest.find_first_of(L"\\/", at), rest.size());
        const std::wstring name = rest.substr(at, end - at);
        at = end + 1;
        if (name.empty() || name == L".") continue;
        if (name == L"..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        names.push_back(name);
    }
    std::wstring full = root;
    std::replace(full.begin(), full.end(), L'/', L'\\');
    for (const std::wstring& name : names) full += L"\\" + name;
    // A trailing separator stays, as GetFullPathNameW keeps it.
    if (names.empty() || isSeparator(rest.back())) full += L"\\";
    return full;
}

// \\?\ turns off both the length limit and every rewriting of the path, so the path is made
// absolute first as the system would make it (the current directory, or a drive's own current one
// for "C:name"; "." and ".." taken out; "/" made "\\"). A path in the device namespace (\\.\) or
// prefixed already is left as it is.
std::wstring longForm(const std::wstring& given, FullPathOf fullPathOf) {
    if (given.empty() || given.rfind(L"\\\\?\\", 0) == 0 || given.rfind(L"\\\\.\\", 0) == 0) return given;
    const std::wstring full = given.size() < kMaxPath ? fullPathOf(given) : longFullPathOf(given, fullPathOf);
    if (full.empty()) return given;
    if (full.rfind(L"\\\\.\\", 0) == 0) return full;  // a device, such as NUL
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

bool isBareDrive(const std::string& folder) {
    return folder.size() == 2 && folder[1] == ':' && std::isalpha(static_cast<unsigned char>(folder[0]));
}

std::string withSeparator(const std::string& folder) {
    if (folder.empty()) return folder;
    const char last = folder.back();
    if (last == '/' || last == '\\') return folder;
    const std::size_t separator = folder.find_last_of("/\\");
    return folder + (separator == std::string::npos ? '\\' : folder[separator]);
}

// The names that Windows takes for devices in any folder, whatever follows a dot; superscript digits
// count as digits. Trailing spaces are dropped before the name is compared, as Windows drops them.
std::wstring deviceNameIn(const std::wstring& wide) {
    if (wide.rfind(L"\\\\.\\", 0) == 0 || wide.rfind(L"//./", 0) == 0) return L"\\\\.\\";
    // A \\?\ path is taken literally: a name such as NUL is then a name like any other.
    if (wide.rfind(L"\\\\?\\", 0) == 0) return {};
    static const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (std::size_t at = 0; at <= wide.size();) {
        const std::size_t end = std::min(wide.find_first_of(L"/\\", at), wide.size());
        const std::wstring name = wide.substr(at, end - at);
        at = end + 1;
        std::wstring base = name.substr(0, name.find(L'.'));
        while (!base.empty() && base.back() == L' ') base.pop_back();
        // "C:NUL": the name after a drive.
        if (base.size() > 2 && base[1] == L':') base = base.substr(2);
        for (wchar_t& c : base) c = static_cast<wchar_t>(std::towupper(c));
        bool device = std::any_of(std::begin(kDevices), std::end(kDevices), [&](const wchar_t* d) { return base == d; });
        if (base.size() == 4 && (base.rfind(L"COM", 0) == 0 || base.rfind(L"LPT", 0) == 0)) {
            const wchar_t digit = base[3];
            device = (digit >= L'1' && digit <= L'9') || digit == L'\u00b9' || digit == L'\u00b2' || digit == L'\u00b3';
        }
        if (device) return name;
    }
    return {};
}

}  // namespace sys::windows_path
