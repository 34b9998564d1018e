#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// Text rules shared by every emitter. Formatted pieces are always written whole: there is no line
// length limit.

#if defined(__GNUC__) || defined(__clang__)
#  define WRAPGEN_PRINTF(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#else
#  define WRAPGEN_PRINTF(fmtIndex, firstArg)
#endif

// Appends the printf-style formatting of fmt to out ("%%" gives one "%").
void appendFormatted(std::string& out, const char* fmt, ...) WRAPGEN_PRINTF(2, 3);
void appendFormattedV(std::string& out, const char* fmt, std::va_list args);
// The printf-style formatting of fmt as a fresh text.
std::string formatted(const char* fmt, ...) WRAPGEN_PRINTF(1, 2);

// Appends to pieces every non-empty run of characters between delimiters, in order.
void splitString(const std::string& text, char delimiter, std::vector<std::string>& pieces);
// The pieces with one "," between neighbours; empty for no pieces.
std::string joinStrings(const std::vector<std::string>& pieces);

// The integer at the start of text, read as atoi reads it (leading white space, an optional sign,
// then digits; no digits give 0), saturated far outside the 32-bit range instead of overflowing.
std::int64_t leadingInteger(const std::string& text);

// A column's attribute name without its first character, the new first letter upper-cased:
// "_photo" gives "Photo".
std::string byAttrName(const std::string& attName);
// The managed byte-array parameter of a blob accessor: "p" and the attribute name without its first
// character, case unchanged: "_photo" gives "pphoto".
std::string blobArrayName(const std::string& attName);

// [A-Za-z_][A-Za-z0-9_]*
bool isCppIdentifier(const std::string& name);
