#pragma once

// Whether a generated header or source that holds a byte outside ASCII (a remark or a default in
// another script) starts with the UTF-8 byte order mark EF BB BF. A C++ compiler that is told no
// encoding takes such a mark for UTF-8, and reads a file without one in the system's code page:
// Microsoft's does, and then misreads the text or warns. GCC and Clang read UTF-8 either way.
//   WhenNotAscii: a file with a byte outside ASCII starts with the mark; one of ASCII bytes has none.
//   Never: no file starts with one.
// The C# test scaffold never has one: C# compilers read UTF-8 without it.
enum class ByteOrderMark { WhenNotAscii, Never };
