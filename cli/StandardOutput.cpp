/*
 * Gathers what std::cout prints in memory and passes it on at a flush, at destruction, or when a
 * block write brings it to 65536 bytes.
 */
#include "StandardOutput.h"

#include "Process.h"

#include <iostream>

StandardOutput::StandardOutput() : _previous(std::cout.rdbuf(this)) {}

StandardOutput::~StandardOutput() {
    sync();
    std::cout.rdbuf(_previous);
}

std::string StandardOutput::error() {
    std::cout.flush();
    return _error;
}

StandardOutput::int_type StandardOutput::overflow(int_type c) {
    // An eof carries no character, so nothing is added and success is returned.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    _pending += traits_type::to_char_type(c);
    return c;
}

std::streamsize StandardOutput::xsputn(const char* text, std::streamsize count) {
    _pending.append(text, static_cast<std::size_t>(count));
    // A long list goes out in pieces rather than all at the end.
    constexpr std::size_t kPiece = 1 << 16;
    if (_pending.size() >= kPiece && sync() != 0) return 0;
    return count;
}

int StandardOutput::sync() {
    if (_error.empty() && !_pending.empty()) _error = sys::writeStandardOutput(_pending);
    // Cleared after a failure too, so that lost text neither piles up nor is sent twice.
    _pending.clear();
    return _error.empty() ? 0 : -1;
}
