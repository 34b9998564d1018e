#include "TextFormat.h"

#include <cstdio>

void appendFormattedV(std::string& out, const char* fmt, std::va_list args) {
    // Most pieces are short lines: format them on the stack, and only a longer one a second time,
    // straight into the tail of out with exactly the room it needs.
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
