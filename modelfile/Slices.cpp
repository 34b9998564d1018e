// Finding the records of a model's tables: the frame of the model object, then each record's
// brackets counted past its strings.

#include "Slices.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace VantrelSpace::model_file {

namespace {

class Slicer {
public:
    explicit Slicer(std::string_view text) : _text(text) {
        if (text.starts_with("\xEF\xBB\xBF")) _at = 3;
    }

    std::optional<ModelSlices> slices() {
        if (!skipSpaceTo('{')) return std::nullopt;
        bool tables = false;
        do {
            std::string_view key;
            if (!skipSpaceTo('"') || !plainKey(key) || !skipSpaceTo(':')) return std::nullopt;
            if (key == "tables") {
                if (tables || !tableRecords()) return std::nullopt;
                tables = true;
            } else {
                Span value;
                if (!skipSpaceTo('"') || !string(value)) return std::nullopt;
                _slices.frame.push_back({key, value});
            }
        } while (skipSpaceTo(','));
        if (!tables || !skipSpaceTo('}')) return std::nullopt;
        skipSpace();
        if (_at != _text.size()) return std::nullopt;
        return std::move(_slices);
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

    void skipSpace() {
        while (_at < _text.size() && isSpace(_text[_at])) ++_at;
    }

    // Past white space and the character c, if c comes next.
    bool skipSpaceTo(char c) {
        skipSpace();
        if (_at == _text.size() || _text[_at] != c) return false;
        ++_at;
        return true;
    }

    // Past the rest of a string whose opening quote was the last character; its span, quotes included.
    bool string(Span& span) {
        span.begin = _at - 1;
        if (!pastString()) return false;
        span.end = _at;
        return true;
    }

    bool pastString() {
        for (const std::size_t size = _text.size(); _at < size; ++_at) {
            const char c = _text[_at];
            if (c == '"') {
                ++_at;
                return true;
            }
            if (c == '\\') ++_at;
        }
        return false;
    }

    // A key without escapes, whose opening quote was the last character.
    bool plainKey(std::string_view& key) {
        const std::size_t begin = _at;
        const std::size_t close = _text.find('"', begin);
        if (close == std::string_view::npos) return false;
        key = _text.substr(begin, close - begin);
        if (key.find('\\') != std::string_view::npos) return false;
        _at = close + 1;
        return true;
    }

    // The list of tables, each an object.
    bool tableRecords() {
        if (!skipSpaceTo('[')) return false;
        if (skipSpaceTo(']')) return true;
        do {
            if (!skipSpaceTo('{')) return false;
            const std::size_t begin = _at - 1;
            if (!pastRecord()) return false;
            _slices.tables.push_back({begin, _at});
        } while (skipSpaceTo(','));
        return skipSpaceTo(']');
    }

    // Past the rest of an object whose "{" was the last character: up to the bracket that brings the
    // depth back to none, strings passed over. The text is looked at 64 bytes at a time: in a block
    // without a backslash, which most are, the bytes in strings are told at once from the quotes,
    // and only the brackets outside them are looked at one by one.
    bool pastRecord() {
        std::size_t depth = 1;
        bool inString = false;
        std::size_t resume = 0;  // after a backslash in a string, the byte after the one it escapes
        auto bracket = [&](std::size_t at) {
            if (_text[at] == '{' || _text[at] == '[') ++depth;
            else if (--depth == 0) _at = at + 1;
            return depth == 0;
        };
        for (const std::size_t size = _text.size(); _at < size;) {
            const std::size_t block = _at;
            const Marks marks = marksIn(block);
            _at = std::min(block + 64, size);
            if (marks.backslashes == 0 && resume <= block) {
                const std::uint64_t inStrings = prefixXor(marks.quotes) ^ (inString ? ~std::uint64_t{0} : 0);
                inString = (inStrings >> 63) != 0;
                for (std::uint64_t b = marks.brackets & ~inStrings; b != 0; b &= b - 1)
                    if (bracket(block + static_cast<std::size_t>(std::countr_zero(b)))) return true;
                continue;
            }
            for (std::uint64_t m = marks.quotes | marks.backslashes | marks.brackets; m != 0; m &= m - 1) {
                const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(m));
                if (at < resume) continue;
                const char c = _text[at];
                if (inString) {
                    if (c == '\\') resume = at + 2;
                    else if (c == '"') inString = false;
                } else if (c == '"') {
                    inString = true;
                } else if (c != '\\' && bracket(at)) {  // a backslash outside a string: the record's reader refuses it
                    return true;
                }
            }
        }
        return false;
    }

    // Of 64 bytes, bit i standing for the byte i.
    struct Marks {
        std::uint64_t quotes = 0, backslashes = 0, brackets = 0;
    };

    // Bit i set where an odd number of the bits up to i are: with quotes, the bytes in strings (an
    // opening quote with them, a closing one not).
    static std::uint64_t prefixXor(std::uint64_t bits) {
        for (unsigned shift = 1; shift < 64; shift *= 2) bits ^= bits << shift;
        return bits;
    }

    // The marks of the 64 bytes from `from` on; bytes past the end of the text are none.
    Marks marksIn(std::size_t from) const {
        const char* bytes = _text.data() + from;
        char last[64];
        if (_text.size() - from < 64) {
            std::memset(last, ' ', sizeof last);
            std::memcpy(last, bytes, _text.size() - from);
            bytes = last;
        }
        Marks marks;
#if defined(__SSE2__) || defined(_M_X64)
        // Sixteen bytes at a time, where the processor has SSE2 (every x86-64 one).
        for (unsigned i = 0; i < 64; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            // "[" and "]" differ from "{" and "}" by that bit only.
            const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
            auto mask = [i](__m128i equal) {
                return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(equal))) << i;
            };
            marks.quotes |= mask(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')));
            marks.backslashes |= mask(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
            marks.brackets |= mask(_mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{')), _mm_cmpeq_epi8(folded, _mm_set1_epi8('}'))));
        }
#else
        for (unsigned i = 0; i < 64; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            const char c = bytes[i];
            if (c == '"') marks.quotes |= bit;
            else if (c == '\\') marks.backslashes |= bit;
            else if (c == '{' || c == '}' || c == '[' || c == ']') marks.brackets |= bit;
        }
#endif
        return marks;
    }

    std::string_view _text;
    std::size_t _at = 0;
    ModelSlices _slices;
};

}  // namespace

std::optional<ModelSlices> sliceModel(std::string_view text) { return Slicer(text).slices(); }

}  // namespace VantrelSpace::model_file
