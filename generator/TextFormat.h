#pragma once

#include "LineEnd.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Text rules shared by every emitter. Pieces are always written whole: there is no line length
// limit.
//
// Generated text is written through templates that are checked and split when the program is
// compiled: literal text, which is appended in whole runs, and the slots %s (a text: anything that
// converts to std::string_view, or a callable that writes into the OutputText itself), %d (an int),
// %0Nd (an int of at least N digits, zeros before) and %% (one "%"). A slot of the wrong kind, an
// unknown conversion or a wrong number of arguments does not compile.
namespace text_template {

enum class SlotKind { Text, Integer };

struct Slot {
    SlotKind kind = SlotKind::Text;
    int width = 0;  // %0Nd
};

struct Run {
    std::size_t begin = 0;
    std::size_t length = 0;
};

// The "\n" of the template becomes this, as the file stores it.
constexpr std::string_view storedLineEnd(LineEnd lineEnd) { return lineEnd == LineEnd::CrLf ? "\r\n" : "\n"; }

// A template as written in the source, a string literal of N - 1 characters.
template <std::size_t N>
struct Source {
    char text[N]{};
    consteval Source(const char (&literal)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
    }
};

// The literal runs around the slots (one more run than slots, some empty), stored once with each
// line end.
template <std::size_t N>
struct Parsed {
    char lf[N]{};
    char crlf[2 * N]{};
    std::array<Run, N> lfRuns{};
    std::array<Run, N> crlfRuns{};
    std::array<Slot, N> slots{};
    std::size_t slotCount = 0;
};

// Not constexpr: reaching it while a template is parsed stops the compilation there.
void unknownConversion();

template <std::size_t N>
consteval Parsed<N> parse(const Source<N>& source) {
    Parsed<N> parsed;
    std::size_t lf = 0;
    std::size_t crlf = 0;
    auto literal = [&](char c) {
        parsed.lf[lf++] = c;
        if (c != '\n') {
            parsed.crlf[crlf++] = c;
            return;
        }
        for (char stored : storedLineEnd(LineEnd::CrLf)) parsed.crlf[crlf++] = stored;
    };
    auto closeRun = [&] {
        Run& lfRun = parsed.lfRuns[parsed.slotCount];
        lfRun.length = lf - lfRun.begin;
        Run& crlfRun = parsed.crlfRuns[parsed.slotCount];
        crlfRun.length = crlf - crlfRun.begin;
    };
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if (source.text[i] != '%') {
            literal(source.text[i]);
            continue;
        }
        ++i;
        if (source.text[i] == '%') {
            literal('%');
            continue;
        }
        Slot slot;
        if (source.text[i] == 's') {
            slot.kind = SlotKind::Text;
        } else {
            slot.kind = SlotKind::Integer;
            if (source.text[i] == '0') {
                for (++i; source.text[i] >= '0' && source.text[i] <= '9'; ++i) {
                    slot.width = slot.width * 10 + (source.text[i] - '0');
                }
            }
            if (source.text[i] != 'd') unknownConversion();
        }
        closeRun();
        parsed.slots[parsed.slotCount++] = slot;
        parsed.lfRuns[parsed.slotCount].begin = lf;
        parsed.crlfRuns[parsed.slotCount].begin = crlf;
    }
    closeRun();
    return parsed;
}

template <Source T>
inline constexpr Parsed<sizeof T.text> parsedTemplate = parse(T);

}  // namespace text_template

// The text of one generated file, its line ends stored as they are appended. Reserve what the file
// is expected to take: the text then grows without moving.
class OutputText {
public:
    explicit OutputText(LineEnd lineEnd, std::size_t expectedSize = 0);

    // Appends the template with its slots filled from args, in order.
    template <text_template::Source T, typename... Args>
    void put(const Args&... args) {
        static_assert(text_template::parsedTemplate<T>.slotCount == sizeof...(Args),
                      "the template takes one argument per slot");
        putRuns<T>(std::index_sequence_for<Args...>{}, args...);
    }

    // Appends text as it is, but for its "\n", which become the stored line end.
    void putText(std::string_view text) {
        if (_lineEnd == LineEnd::CrLf && text.find('\n') != std::string_view::npos) {
            putLines(text);
        } else {
            _text.append(text);
        }
    }

    const std::string& text() const { return _text; }
    // Hands the text over; the object is empty afterwards.
    std::string take() {
        std::string taken = std::move(_text);
        _text.clear();
        return taken;
    }

private:
    void putLines(std::string_view text);
    void putInteger(int value, int width);

    template <text_template::Source T, std::size_t... K, typename... Args>
    void putRuns(std::index_sequence<K...>, const Args&... args) {
        ((putRun<T, K>(), putSlot<text_template::parsedTemplate<T>.slots[K]>(args)), ...);
        putRun<T, sizeof...(K)>();
    }

    template <text_template::Source T, std::size_t K>
    void putRun() {
        constexpr const auto& parsed = text_template::parsedTemplate<T>;
        if constexpr (parsed.lfRuns[K].length != 0) {
            if (_lineEnd == LineEnd::Lf) {
                _text.append(parsed.lf + parsed.lfRuns[K].begin, parsed.lfRuns[K].length);
            } else {
                _text.append(parsed.crlf + parsed.crlfRuns[K].begin, parsed.crlfRuns[K].length);
            }
        }
    }

    template <text_template::Slot S, typename Arg>
    void putSlot(const Arg& value) {
        if constexpr (S.kind == text_template::SlotKind::Integer) {
            static_assert(std::is_same_v<Arg, int>, "%d takes an int");
            putInteger(value, S.width);
        } else if constexpr (std::is_invocable_v<const Arg&, OutputText&>) {
            value(*this);
        } else {
            static_assert(std::is_convertible_v<const Arg&, std::string_view>, "%s takes a text");
            putText(std::string_view(value));
        }
    }

    LineEnd _lineEnd;
    std::string _text;
};

// The template with its slots filled, as a fresh text with "\n" line ends.
template <text_template::Source T, typename... Args>
std::string formatted(const Args&... args) {
    OutputText out(LineEnd::Lf);
    out.put<T>(args...);
    return out.take();
}

// Appends to pieces every non-empty run of characters between delimiters, in order.
void splitString(const std::string& text, char delimiter, std::vector<std::string>& pieces);
// A text slot that writes the pieces writePiece(text, i) for i from 0 to count - 1, with one ","
// between neighbours; nothing for no pieces.
template <typename WritePiece>
auto commaSeparated(int count, WritePiece writePiece) {
    return [count, writePiece](OutputText& text) {
        for (int i = 0; i < count; ++i) {
            if (i > 0) text.put<",">();
            writePiece(text, i);
        }
    };
}

// The integer at the start of text, read as atoi reads it (leading white space, an optional sign,
// then digits; no digits give 0), saturated far outside the 32-bit range instead of overflowing.
std::int64_t leadingInteger(const std::string& text);
