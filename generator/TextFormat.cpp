/*
 * Gathers generated text in a fixed buffer that spills into one growing string, and holds helpers
 * for numbers and for splitting strings. Free text is scanned for bytes outside ASCII, has its
 * line feeds converted if CR LF is stored, and then joins the buffer. Bytes reach the string in
 * order because the buffer is emptied before anything bypasses it.
 */
#include "TextFormat.h"

#include <algorithm>
#include <charconv>

OutputText::OutputText(LineEnd lineEnd, std::size_t expectedSize) : _lineEnd(lineEnd) {
    _text.reserve(expectedSize);
}

void OutputText::appendPast(const char* bytes, std::size_t n) {
    flush();
    // A piece of exactly the buffer's size still fits, since the flush has just emptied it.
    if (n > sizeof _pending) {
        _text.append(bytes, n);
        return;
    }
    std::memcpy(_pending, bytes, n);
    _pendingSize = n;
}

void OutputText::putText(std::string_view text) {
    // The flag is only ever raised here, so later ASCII text does not clear it; take() does.
    _nonAscii |= std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (_lineEnd == LineEnd::CrLf && text.find('\n') != std::string_view::npos) {
        putLines(text);
    } else {
        append(text.data(), text.size());
    }
}

void OutputText::putLines(std::string_view text) {
    const std::string_view lineEnd = text_template::storedLineEnd(_lineEnd);
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n')) {
        append(text.data(), at);
        append(lineEnd.data(), lineEnd.size());
        text.remove_prefix(at + 1);
    }
    append(text.data(), text.size());
}

NumberText::NumberText(int value, int minDigits) {
    if (value >= 0 && value <= 9 && minDigits <= 1) {  // most numbers of the generated files
        _digits[_length++] = static_cast<char>('0' + value);
        return;
    }
    // Room for a 32-bit int's longest form, "-2147483648" (11 characters), so the conversion's
    // error code needs no check.
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    std::string_view number(digits, static_cast<std::size_t>(end - digits));
    if (value < 0) {  // the sign goes before the zeros
        _digits[_length++] = '-';
        number.remove_prefix(1);
        --minDigits;
    }
    // The cap keeps the padding within _digits. For 7 with minDigits 3 the width is 3, and two
    // zeros give "007".
    const std::size_t width = static_cast<std::size_t>(std::clamp(minDigits, 0, 20));
    for (std::size_t zeros = number.size(); zeros < width; ++zeros) _digits[_length++] = '0';
    for (const char digit : number) _digits[_length++] = digit;
}

void splitString(const std::string& text, char delimiter, std::vector<std::string>& pieces) {
    std::size_t start = 0;
    for (std::size_t at = text.find(delimiter); at != std::string::npos;
         at = text.find(delimiter, start)) {
        // Empty pieces are skipped: "a,,b," split at ',' adds "a" and "b". What pieces already
        // held stays.
        if (at > start) pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
}

std::int64_t leadingInteger(const std::string& text) {
    constexpr std::int64_t ceiling = std::int64_t{1} << 40;  // far outside the 32-bit range
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Tested before multiplying, so value stays below about 1.1e13 and cannot overflow;
        // further digits are read but ignored.
        if (value < ceiling) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}
