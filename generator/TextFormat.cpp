#include "TextFormat.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

// Appends through vsnprintf: on the stack when the piece is short, else straight into the tail of
// out with exactly the room it needs.
void appendThroughVsnprintf(std::string& out, const char* fmt, std::va_list args) {
    std::va_list retry;
    va_copy(retry, args);
    char line[512];
    const int needed = std::vsnprintf(line, sizeof line, fmt, args);
    if (needed > 0 && static_cast<std::size_t>(needed) < sizeof line) {
        out.append(line, static_cast<std::size_t>(needed));
    } else if (needed > 0) {
        const std::size_t oldSize = out.size();
        out.resize(oldSize + static_cast<std::size_t>(needed));
        std::vsnprintf(out.data() + oldSize, static_cast<std::size_t>(needed) + 1, fmt, retry);
    }
    va_end(retry);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True when fmt holds no conversions but %s, %d with an optional 0 flag and width, and %%.
bool onlyPlainConversions(const char* fmt) {
    for (const char* p = std::strchr(fmt, '%'); p; p = std::strchr(p, '%')) {
        ++p;
        if (*p == '%' || *p == 's') {
            ++p;
            continue;
        }
        while (isDigit(*p)) ++p;
        if (*p != 'd') return false;
        ++p;
    }
    return true;
}

void appendInteger(std::string& out, int value, bool zeroPad, std::size_t width) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    const char* first = digits;
    std::size_t length = static_cast<std::size_t>(end - digits);
    if (length < width && zeroPad && value < 0) {  // the sign goes before the zeros
        out += '-';
        ++first;
        --length;
        --width;
    }
    if (length < width) out.append(width - length, zeroPad ? '0' : ' ');
    out.append(first, length);
}

}  // namespace

void appendFormattedV(std::string& out, const char* fmt, std::va_list args) {
    // Every template of the generator uses only %s, %d, %0Nd and %%, on every line of every file:
    // those are expanded here, several times faster than vsnprintf. Anything else goes through it.
    if (!onlyPlainConversions(fmt)) {
        appendThroughVsnprintf(out, fmt, args);
        return;
    }
    const char* literal = fmt;
    for (const char* p = std::strchr(fmt, '%'); p; p = std::strchr(literal, '%')) {
        out.append(literal, static_cast<std::size_t>(p - literal));
        ++p;
        if (*p == '%') {
            out += '%';
            ++p;
        } else if (*p == 's') {
            out += va_arg(args, const char*);
            ++p;
        } else {
            const bool zeroPad = *p == '0';
            std::size_t width = 0;
            for (; isDigit(*p); ++p) width = width * 10 + static_cast<std::size_t>(*p - '0');
            appendInteger(out, va_arg(args, int), zeroPad, width);
            ++p;  // the d
        }
        literal = p;
    }
    out += literal;
}

void appendFormatted(std::string& out, const char* fmt, ...) {
    std::va_list args;
    va_start(args, fmt);
    appendFormattedV(out, fmt, args);
    va_end(args);
}

std::string formatted(const char* fmt, ...) {
    std::string out;
    std::va_list args;
    va_start(args, fmt);
    appendFormattedV(out, fmt, args);
    va_end(args);
    return out;
}

void splitString(const std::string& text, char delimiter, std::vector<std::string>& pieces) {
    std::size_t start = 0;
    for (std::size_t at = text.find(delimiter); at != std::string::npos;
         at = text.find(delimiter, start)) {
        if (at > start) pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
}

std::string joinStrings(const std::vector<std::string>& pieces) {
    std::string joined;
    for (const std::string& piece : pieces) {
        joined += piece;
        joined += ',';
    }
    if (!joined.empty()) joined.pop_back();
    return joined;
}

std::int64_t leadingInteger(const std::string& text) {
    constexpr std::int64_t ceiling = std::int64_t{1} << 40;  // far outside the 32-bit range
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < ceiling) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

std::string byAttrName(const std::string& attName) {
    if (attName.empty()) return {};
    std::string name = attName.substr(1);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

std::string blobArrayName(const std::string& attName) {
    std::string name = "p";
    if (!attName.empty()) name.append(attName, 1, std::string::npos);
    return name;
}

bool isCppIdentifier(const std::string& name) {
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (name.empty() || !isLetter(name[0])) return false;
    for (char c : name) {
        if (!isLetter(c) && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}
