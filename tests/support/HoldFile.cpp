// A program that holds a file open as another program (an editor, an indexer, a virus scanner) does,
// with the sharing it is told: hold_file PATH SHARING SIGNAL opens PATH, creates the file SIGNAL once
// it holds it, and lets go when SIGNAL is gone (or after a minute, should its test have died).
// SHARING is none, read, read-write or read-write-delete. Exit code 0, or 1 when PATH cannot be opened.

#include "WindowsApi.h"

#include <shellapi.h>

#include <cstdio>
#include <string>

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 4) {
        std::fputs("usage: hold_file PATH SHARING SIGNAL\n", stderr);
        return 2;
    }
    const std::wstring sharing = argv[2];
    const DWORD share = sharing == L"none"              ? 0
                        : sharing == L"read"            ? FILE_SHARE_READ
                        : sharing == L"read-write"      ? FILE_SHARE_READ | FILE_SHARE_WRITE
                                                        : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE held = CreateFileW(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) return 1;
    const HANDLE signal = CreateFileW(argv[3], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (signal != INVALID_HANDLE_VALUE) CloseHandle(signal);
    for (int waited = 0; waited < 60000 && GetFileAttributesW(argv[3]) != INVALID_FILE_ATTRIBUTES; waited += 10) Sleep(10);
    CloseHandle(held);
    return 0;
}
