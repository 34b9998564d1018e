// Windows path syntax by its rules alone, on every system: the current directories that only
// Windows can tell are given by a stand-in of GetFullPathNameW.

#include "WindowsPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace sys::windows_path;

namespace {

// GetFullPathNameW on a machine whose current directory is C:\work, whose drive D: has D:\d as its
// own, and whose drive E: is not there. Other short paths are made full by the same rules as long
// ones, as Windows makes them.
std::wstring fakeFullPathOf(const std::wstring& path) {
    if (path == L"." || path == L"C:" || path == L"c:") return L"C:\\work";
    if (path == L"D:") return L"D:\\d";
    if (path == L"\\") return L"C:\\";
    if (path == L"E:") return {};
    if (path == L"nul") return L"\\\\.\\nul";
    return longFullPathOf(path, fakeFullPathOf);
}

std::wstring repeated(const std::wstring& name, int times) {
    std::wstring path = name;
    for (int i = 1; i < times; ++i) path += L"\\" + name;
    return path;
}

TEST(WindowsPaths, LongFormIsAbsoluteAndPrefixedAtAnyLength) {
    const std::wstring name(120, L'n');
    const std::wstring longName = repeated(name, 3);  // 362 characters: past MAX_PATH
    const struct {
        std::wstring given;
        std::wstring expected;
    } cases[] = {
        {L"C:\\a\\b", L"\\\\?\\C:\\a\\b"},
        {L"C:/a/./b/../c/", L"\\\\?\\C:\\a\\c\\"},
        {L"C:\\..\\..\\a", L"\\\\?\\C:\\a"},
        {L"C:\\", L"\\\\?\\C:\\"},
        {L"rel\\x", L"\\\\?\\C:\\work\\rel\\x"},
        {L"..\\up", L"\\\\?\\C:\\up"},
        {L"C:", L"\\\\?\\C:\\work"},
        {L"D:rel", L"\\\\?\\D:\\d\\rel"},
        {L"\\top", L"\\\\?\\C:\\top"},
        {L"/top/", L"\\\\?\\C:\\top\\"},
        {L"\\\\srv\\share\\x", L"\\\\?\\UNC\\srv\\share\\x"},
        {L"//srv/share/a/../x", L"\\\\?\\UNC\\srv\\share\\x"},
        {L"\\\\srv\\share", L"\\\\?\\UNC\\srv\\share\\"},
        // Too long for GetFullPathNameW: made full here, the same way.
        {L"C:\\" + longName + L"\\..\\y", L"\\\\?\\C:\\" + repeated(name, 2) + L"\\y"},
        {L"C:/" + longName + L"/./z/", L"\\\\?\\C:\\" + longName + L"\\z\\"},
        {longName + L"\\..\\..\\w", L"\\\\?\\C:\\work\\" + name + L"\\w"},
        {L"D:" + longName, L"\\\\?\\D:\\d\\" + longName},
        {L"\\" + longName, L"\\\\?\\C:\\" + longName},
        {L"//srv/share/" + longName + L"/../x", L"\\\\?\\UNC\\srv\\share\\" + repeated(name, 2) + L"\\x"},
        // A device's path as the system gives it; prefixed paths and device paths as they are.
        {L"nul", L"\\\\.\\nul"},
        {L"\\\\?\\C:\\a\\..\\b", L"\\\\?\\C:\\a\\..\\b"},
        {L"\\\\.\\pipe\\p", L"\\\\.\\pipe\\p"},
        {L"", L""},
        // What cannot be made absolute stays as it is, short or long.
        {L"E:x", L"E:x"},
        {L"E:" + longName, L"E:" + longName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.given.begin(), c.given.begin() + std::min<std::size_t>(c.given.size(), 40)));
        EXPECT_EQ(longForm(c.given, fakeFullPathOf), c.expected);
    }
}

TEST(WindowsPaths, DeviceNamesAreFoundInAnyFolderWithAnyExtension) {
    const struct {
        std::wstring path;
        std::wstring device;
    } cases[] = {
        {L"nul", L"nul"},
        {L"out\\NUL.txt", L"NUL.txt"},
        {L"out/Con .h", L"Con .h"},
        {L"a\\aux.tar.gz\\b", L"aux.tar.gz"},
        {L"C:NUL", L"C:NUL"},
        {L"prn", L"prn"},
        {L"conin$", L"conin$"},
        {L"CONOUT$.x", L"CONOUT$.x"},
        {L"com1", L"com1"},
        {L"LPT9.log", L"LPT9.log"},
        {L"com\u00b9", L"com\u00b9"},
        {L"lpt\u00b3", L"lpt\u00b3"},
        {L"\\\\.\\pipe\\x", L"\\\\.\\"},
        {L"//./COM1", L"\\\\.\\"},
        // Taken literally.
        {L"\\\\?\\C:\\out\\nul", L""},
        // Names that only look like devices.
        {L"com0", L""},
        {L"com10", L""},
        {L"lpt", L""},
        {L"console", L""},
        {L"nulx.h", L""},
        {L"x.nul", L""},
        {L"out\\", L""},
        {L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_EQ(deviceNameIn(c.path), c.device);
    }
}

// The separator that a folder's files are written after: the user's own, the last one written.
TEST(WindowsPaths, AFolderEndsInTheSeparatorTheUserWrote) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"out", "out\\"},
        {"out\\", "out\\"},
        {"out/", "out/"},
        {"a/b", "a/b/"},
        {"a/b\\c", "a/b\\c\\"},
        {"a\\b/c", "a\\b/c/"},
        {"C:sub", "C:sub\\"},
        {"C:\\", "C:\\"},
    };
    for (const auto& [folder, prefix] : cases) EXPECT_EQ(withSeparator(folder), prefix) << folder;

    for (const char* drive : {"C:", "z:"}) EXPECT_TRUE(isBareDrive(drive)) << drive;
    for (const char* notDrive : {"", "C", "1:", "::", "C:\\", "C:x", "CC"}) EXPECT_FALSE(isBareDrive(notDrive)) << notDrive;
}

}  // namespace
