#pragma once

#include "LineEnd.h"

#include <array>
#include <cstddef>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// Text rules shared by every emitter. Pieces are always written whole: there is no line length
// limit.
//
// Generated text is written through templates that are checked and split when the program is
// compiled: literal text, which is appended in whole runs, and named slots. A slot $name$ takes the
// argument slot<"name">(text), a text being anything that converts to std::string_view (a number
// as NumberText) or a callable that writes into the OutputText itself, or textSlot<"name">(text);
// one argument fills every slot of its name; "$$" gives one "$". A named slot without its argument,
// a named argument without its slot or an argument that is no slot does not compile.
namespace text_template {

// A slot: its name, at this place of the template's source.
struct Slot {
    std::size_t nameBegin = 0;
    std::size_t nameLength = 0;
};

struct Run {
    std::size_t begin = 0;
    std::size_t length = 0;
};

// The "\n" of the template becomes this, as the file stores it.
constexpr std::string_view storedLineEnd(LineEnd lineEnd) { return lineEnd == LineEnd::CrLf ? "\r\n" : "\n"; }

// A template as written in the source, a string literal of N - 1 characters; also the name of a
// slot's argument.
template <std::size_t N>
struct Source {
    char text[N]{};
    consteval Source(const char (&literal)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
    }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

// The literal runs around the slots (one more run than slots, some empty), stored once with each
// line end.
template <std::size_t N>
struct Parsed {
    Source<N> source;
    char lf[N]{};
    char crlf[2 * N]{};
    std::array<Run, N> lfRuns{};
    std::array<Run, N> crlfRuns{};
    std::array<Slot, N> slots{};
    std::size_t slotCount = 0;
    bool nonAscii = false;  // a byte of the literal text is outside ASCII

    constexpr std::string_view nameOf(const Slot& slot) const {
        return source.view().substr(slot.nameBegin, slot.nameLength);
    }
};

// Not constexpr: reaching one while a template is parsed stops the compilation there.
void badSlotName();

constexpr bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

template <std::size_t N>
consteval Parsed<N> parse(const Source<N>& source) {
    Parsed<N> parsed{source};
    std::size_t lf = 0;
    std::size_t crlf = 0;
    auto literal = [&](char c) {
        parsed.nonAscii |= static_cast<unsigned char>(c) >= 0x80;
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
        const char c = source.text[i];
        if (c != '$' || source.text[i + 1] == '$') {
            literal(c);
            if (c == '$') ++i;
            continue;
        }
        Slot slot;
        slot.nameBegin = ++i;
        while (i + 1 < N && isNameCharacter(source.text[i])) ++i;
        slot.nameLength = i - slot.nameBegin;
        if (slot.nameLength == 0 || source.text[i] != '$' || source.text[slot.nameBegin] <= '9') badSlotName();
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

// The argument of the slots $Name$: a text, or a callable that writes one.
template <Source Name, typename Value>
struct Named {
    Value value;
};

// The text of a textSlot: its line ends are stored and its bytes looked at.
struct AnyText {
    std::string_view text;
};

template <typename Arg>
struct NameOf {
    static constexpr bool named = false;
    static constexpr std::string_view name{};
};
template <Source Name, typename Value>
struct NameOf<Named<Name, Value>> {
    static constexpr bool named = true;
    static constexpr std::string_view name = Name.view();
};

// The argument of the name of slot K of template T; sizeof...(Args) for none.
template <Source T, std::size_t K, typename... Args>
consteval std::size_t argumentOf() {
    constexpr const auto& parsed = parsedTemplate<T>;
    constexpr std::string_view argNames[] = {NameOf<Args>::name..., {}};
    for (std::size_t a = 0; a < sizeof...(Args); ++a) {
        if (argNames[a] == parsed.nameOf(parsed.slots[K])) return a;
    }
    return sizeof...(Args);
}

// Whether every slot of T has its argument.
template <Source T, typename... Args, std::size_t... K>
consteval bool everySlotFilled(std::index_sequence<K...>) {
    return ((argumentOf<T, K, Args...>() < sizeof...(Args)) && ...);
}

// Whether every argument names a slot of T.
template <Source T, typename... Args>
consteval bool everyNameUsed() {
    constexpr const auto& parsed = parsedTemplate<T>;
    constexpr std::string_view argNames[] = {NameOf<Args>::name..., {}};
    for (std::size_t a = 0; a < sizeof...(Args); ++a) {
        bool used = false;
        for (std::size_t k = 0; k < parsed.slotCount; ++k) used |= parsed.nameOf(parsed.slots[k]) == argNames[a];
        if (!used) return false;
    }
    return true;
}

// Whether no two arguments have the same name.
template <typename... Args>
consteval bool namesDistinct() {
    constexpr std::string_view argNames[] = {NameOf<Args>::name..., {}};
    for (std::size_t a = 0; a < sizeof...(Args); ++a) {
        for (std::size_t b = 0; b < a; ++b) {
            if (argNames[b] == argNames[a]) return false;
        }
    }
    return true;
}

}  // namespace text_template

// The text of one generated file, its line ends stored as they are appended. Reserve what the file
// is expected to take: the text then grows without moving.
class OutputText {
public:
    explicit OutputText(LineEnd lineEnd, std::size_t expectedSize = 0);

    // Appends the template with each slot filled from the argument of its name.
    template <text_template::Source T, typename... Args>
    void put(const Args&... args) {
        constexpr const auto& parsed = text_template::parsedTemplate<T>;
        static_assert((text_template::NameOf<Args>::named && ...), "every argument is a slot<\"name\">(text)");
        static_assert(text_template::everySlotFilled<T, Args...>(std::make_index_sequence<parsed.slotCount>{}),
                      "a named slot of the template has no argument of its name");
        static_assert(text_template::everyNameUsed<T, Args...>(),
                      "a named argument has no slot of its name in the template");
        static_assert(text_template::namesDistinct<Args...>(), "two arguments have the same name");
        if constexpr (parsed.nonAscii) _nonAscii = true;
        putRuns<T>(std::make_index_sequence<parsed.slotCount>{}, args...);
    }

    // Appends text as it is, but for its "\n", which become the stored line end.
    void putText(std::string_view text);

    // Whether a byte outside ASCII has been put since the object was made or last taken.
    bool holdsNonAscii() const { return _nonAscii; }

    const std::string& text() {
        flush();
        return _text;
    }
    // Hands the text over; the object is empty afterwards.
    std::string take() {
        flush();
        std::string taken = std::move(_text);
        _text.clear();
        _nonAscii = false;
        return taken;
    }

private:
    void putLines(std::string_view text);

    // Pieces are gathered in a small buffer of the object's own and go to the text a buffer at a
    // time: an append is then a copy with one check, and a literal run's copy, of a length known
    // when wrapgen is compiled, a few moves rather than a call. The buffer stays under the size
    // from which the C library copies by string instructions.
    void append(const char* bytes, std::size_t n) {
        if (sizeof _pending - _pendingSize < n) {
            appendPast(bytes, n);
            return;
        }
        std::memcpy(_pending + _pendingSize, bytes, n);
        _pendingSize += n;
    }
    void appendPast(const char* bytes, std::size_t n);
    void flush() {
        _text.append(_pending, _pendingSize);
        _pendingSize = 0;
    }

    template <text_template::Source T, std::size_t... K, typename... Args>
    void putRuns(std::index_sequence<K...>, const Args&... args) {
        [[maybe_unused]] const std::tuple<const Args&...> arguments(args...);
        ((putRun<T, K>(), putSlot(std::get<text_template::argumentOf<T, K, Args...>()>(arguments).value)), ...);
        putRun<T, sizeof...(K)>();
    }

    template <text_template::Source T, std::size_t K>
    void putRun() {
        constexpr const auto& parsed = text_template::parsedTemplate<T>;
        if constexpr (parsed.lfRuns[K].length != 0) {
            if (_lineEnd == LineEnd::Lf) {
                append(parsed.lf + parsed.lfRuns[K].begin, parsed.lfRuns[K].length);
            } else {
                append(parsed.crlf + parsed.crlfRuns[K].begin, parsed.crlfRuns[K].length);
            }
        }
    }

    template <typename Value>
    void putSlot(const Value& value) {
        if constexpr (std::is_invocable_v<const Value&, OutputText&>) {
            value(*this);
        } else if constexpr (std::is_same_v<Value, text_template::AnyText>) {
            putText(value.text);
        } else {
            append(value.data(), value.size());
        }
    }

    LineEnd _lineEnd;
    bool _nonAscii = false;
    std::string _text;
    std::size_t _pendingSize = 0;
    char _pending[1024];
};

// Whether a text is ASCII without a line break, as every name of the generated code is.
constexpr bool isPlainText(std::string_view text) {
    for (const char c : text) {
        if (c == '\n' || static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// The argument of the slots $Name$ of a template: slot<"dao">(daoName). Its text is a name that the
// naming rules derived or judged, a number, a type or a declaration of them: ASCII without a line
// break, appended as it is, with no search for what would need care. A text is held as a view, a
// callable as a copy; like any argument, it lives until the end of the statement.
template <text_template::Source Name, typename Arg>
auto slot(const Arg& value) {
    static_assert(!text_template::NameOf<Arg>::named, "a slot's argument is a text, not another slot");
    if constexpr (std::is_invocable_v<const Arg&, OutputText&>) {
        return text_template::Named<Name, Arg>{value};
    } else {
        static_assert(std::is_convertible_v<const Arg&, std::string_view>, "a named slot takes a text");
        const std::string_view text(value);
        assert(isPlainText(text) && "a text of the model or of a setting goes into a textSlot");
        return text_template::Named<Name, std::string_view>{text};
    }
}

// The argument of the slots $Name$ for a text of the model or of the caller's settings (a remark,
// a default, a namespace), which may hold line breaks and bytes outside ASCII: textSlot<"remark">(r).
template <text_template::Source Name>
auto textSlot(std::string_view text) {
    return text_template::Named<Name, text_template::AnyText>{{text}};
}

// The decimal digits of a number, as a slot's text: slot<"call">(NumberText(callNo)). At least
// minDigits digits (20 at most), zeros before, after the sign of a negative number. The slot views
// the digits held here, so the NumberText must outlive its use.
class NumberText {
public:
    explicit NumberText(int value, int minDigits = 1);
    operator std::string_view() const { return {_digits, _length}; }

private:
    char _digits[24];
    std::size_t _length = 0;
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
