#pragma once

// What a misspelt word was likely meant as: a key of a model file, an option or a table name of the
// command line.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VantrelSpace::spelling {

// The optimal string alignment distance of two words, letters compared regardless of case: each
// insertion, deletion, substitution and swap of two neighbouring characters one step.
std::size_t editDistance(std::string_view a, std::string_view b);

// The most steps a typing slip takes: one in a word of up to three characters, two in a longer one.
std::size_t mostSlips(std::string_view typed);

// Those of candidates that typed is nearest to, in their order, if they are within mostSlips(typed)
// of it; none when no candidate is that near, or more than three are.
std::vector<std::string_view> likelyMeant(std::string_view typed, std::span<const std::string_view> candidates);

// "did you mean --model?", "did you mean \"name\" or \"tables\"?": the words as a message shows them.
std::string didYouMean(const std::vector<std::string>& shownWords);

}  // namespace VantrelSpace::spelling
