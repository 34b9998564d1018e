// Lines and columns of a model text counted in one pass, against a count of one character at a time:
// across the blocks that the line breaks are counted in, backwards too, with characters of several
// bytes, tabs and a byte order mark.

#include "Places.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace VantrelSpace;
using model_file::PlaceCounter;

namespace {

// The place of the character that byte `last` belongs to, counted from the start each time.
ModelFilePlace countedFromTheStart(const std::string& text, std::size_t last) {
    const std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    ModelFilePlace place{1, 0};
    for (std::size_t i = start; i <= last; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++place.column;  // a character starts
        if (i < last && text[i] == '\n') place = {place.line + 1, 0};
    }
    return place;
}

// Lines of every length around the block size, of ASCII, tabs and two- to four-byte characters.
std::string mixedText(unsigned seed, bool byteOrderMark) {
    const char* const pieces[] = {"a", "\t", "{", "\"", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\n", "\n"};
    std::mt19937 random(seed);
    std::string text = byteOrderMark ? "\xEF\xBB\xBF" : "";
    while (text.size() < 5000) {
        const std::size_t runLength = random() % 150;
        for (std::size_t i = 0; i < runLength; ++i) text += pieces[random() % 9];
        text += random() % 3 == 0 ? "\n\n" : "\n";
    }
    return text;
}

}  // namespace

TEST(ModelFile, CountsPlacesAsACharacterAtATimeWouldInAnyOrder) {
    for (const bool byteOrderMark : {false, true}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            const std::string text = mixedText(seed, byteOrderMark);
            const std::size_t start = byteOrderMark ? 3 : 0;
            PlaceCounter counter(text);
            std::mt19937 random(seed);
            std::vector<std::size_t> asked;
            // Forwards by steps shorter and longer than a block, then now and again backwards.
            for (std::size_t last = start; last < text.size(); last += 1 + random() % 200) asked.push_back(last);
            for (std::size_t i = 0; i < 20; ++i) asked.push_back(start + random() % (text.size() - start));
            for (const std::size_t last : asked) {
                const ModelFilePlace expected = countedFromTheStart(text, last);
                const ModelFilePlace got = counter.placeOf(last + 1);
                ASSERT_EQ(got.line, expected.line) << "seed " << seed << ", byte " << last;
                ASSERT_EQ(got.column, expected.column) << "seed " << seed << ", byte " << last;
            }
        }
    }
}
