// The distance of two words, and the words a slip was likely meant as.

#include "Spelling.h"

#include <algorithm>

namespace VantrelSpace::spelling {

namespace {

char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::size_t editDistance(std::string_view a, std::string_view b) {
    // Three rows of the table: the one before the last, the last and the one being filled.
    std::vector<std::size_t> twoBack(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = folded(a[i - 1]) == folded(b[j - 1]);
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) && folded(a[i - 2]) == folded(b[j - 1]))
                row[j] = std::min(row[j], twoBack[j - 2] + 1);
        }
        std::swap(twoBack, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

std::size_t mostSlips(std::string_view typed) { return typed.size() >= 4 ? 2 : 1; }

std::vector<std::string_view> likelyMeant(std::string_view typed, std::span<const std::string_view> candidates) {
    std::vector<std::string_view> meant;
    std::size_t best = mostSlips(typed);
    for (const std::string_view candidate : candidates) {
        // Words whose lengths differ by more than that are further apart, however they are spelt.
        const std::size_t apart = typed.size() > candidate.size() ? typed.size() - candidate.size() : candidate.size() - typed.size();
        if (apart > best) continue;
        const std::size_t distance = editDistance(typed, candidate);
        if (distance < best) {
            meant.clear();
            best = distance;
        }
        if (distance == best && std::find(meant.begin(), meant.end(), candidate) == meant.end()) meant.push_back(candidate);
    }
    // A slip that may be one of many words is no clue to which.
    constexpr std::size_t kMostMeant = 3;
    if (meant.size() > kMostMeant) meant.clear();
    return meant;
}

std::string didYouMean(const std::vector<std::string>& shownWords) {
    std::string text = "did you mean ";
    for (std::size_t i = 0; i < shownWords.size(); ++i)
        text += (i == 0 ? "" : i + 1 == shownWords.size() ? " or " : ", ") + shownWords[i];
    return text + "?";
}

}  // namespace VantrelSpace::spelling
