// Counting the lines and columns of a model file.

#include "Places.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace VantrelSpace::model_file {

namespace {

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The line breaks in [begin, end): counted 64 bytes at a time into a byte-wide sum, a loop of fixed
// length that compilers make vector code of at their usual optimisation (a plain count is not).
std::size_t countLineBreaks(const char* begin, const char* end) {
    constexpr std::size_t kBlock = 64;
    std::size_t count = 0;
    for (; static_cast<std::size_t>(end - begin) >= kBlock; begin += kBlock) {
        unsigned char inBlock = 0;
        for (std::size_t i = 0; i < kBlock; ++i) inBlock = static_cast<unsigned char>(inBlock + (begin[i] == '\n'));
        count += inBlock;
    }
    return count + static_cast<std::size_t>(std::count(begin, end, '\n'));
}

}  // namespace

PlaceCounter::PlaceCounter(std::string_view text) : _text(text) {
    if (text.starts_with("\xEF\xBB\xBF")) _start = 3;
    restart();
}

void PlaceCounter::restart() {
    _at = _start;
    _line = 1;
    _column = 0;
}

void PlaceCounter::advance(std::size_t to) {
    if (to <= _at) return;
    // Whole runs of bytes at a time: the line breaks of the run, then the characters after the last
    // of them.
    const char* const begin = _text.data() + _at;
    const char* const end = _text.data() + to;
    const std::size_t lineBreaks = countLineBreaks(begin, end);
    const char* lineStart = begin;
    if (lineBreaks > 0) {
        _line += lineBreaks;
        _column = 0;
        lineStart = end;
        while (lineStart[-1] != '\n') --lineStart;
    }
    _column += static_cast<std::size_t>(std::count_if(lineStart, end, [](char c) { return !isContinuation(c); }));
    _at = to;
}

ModelFilePlace PlaceCounter::placeOf(std::size_t count) {
    // The character at fault is the one the byte count - 1 belongs to; in a byte order mark, the first.
    const std::size_t last = std::max(count, _start + 1) - 1;
    if (last < _at) restart();
    const std::size_t counted = std::min(last, _text.size());
    advance(counted);
    if (last > _text.size()) return {_line, _column + 1 + (last - _text.size())};
    const bool startsACharacter = last == _text.size() || !isContinuation(_text[last]);
    return {_line, std::max<std::size_t>(_column + (startsACharacter ? 1 : 0), 1)};
}

ModelFilePlace positionOf(std::string_view text, std::size_t count) { return PlaceCounter(text).placeOf(count); }

std::string positionText(std::string_view text, std::size_t count) { return lineAndColumn(positionOf(text, count)); }

std::string lineAndColumn(const ModelFilePlace& place) {
    return "line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
}

std::vector<TablePlaces> tablePlaces(const ModelDescription& model, std::string_view text) {
    std::vector<TablePlaces> places(model.tables.size());
    // Each place to count, with the byte its value starts at: in file order, unless a table has its
    // del interfaces before its find interfaces.
    std::vector<std::pair<FileOffset, ModelFilePlace*>> wanted;
    for (std::size_t t = 0; t < model.tables.size(); ++t) {
        const TableDescription& table = model.tables[t];
        TablePlaces& at = places[t];
        wanted.emplace_back(table.nameAt, &at.name);
        const std::pair<const std::vector<InterfaceDescription>*, std::vector<ModelFilePlace>*> lists[] = {
            {&table.findInterfaces, &at.findInterfaces}, {&table.delInterfaces, &at.delInterfaces}};
        for (const auto& [interfaces, placesOfThem] : lists) {
            placesOfThem->resize(interfaces->size());
            for (std::size_t i = 0; i < interfaces->size(); ++i) {
                const InterfaceDescription& iface = (*interfaces)[i];
                wanted.emplace_back(iface.paraSpecAt ? iface.paraSpecAt : iface.nameAt, &(*placesOfThem)[i]);
            }
        }
    }
    const auto byOffset = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(wanted.begin(), wanted.end(), byOffset)) std::sort(wanted.begin(), wanted.end(), byOffset);
    PlaceCounter counter(text);
    for (const auto& [offset, place] : wanted) *place = counter.placeOf(std::size_t{offset} + 1);
    return places;
}

}  // namespace VantrelSpace::model_file
