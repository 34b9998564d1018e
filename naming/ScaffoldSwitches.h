#pragma once

// Which sections of a table's test scaffold its switch text (whiteBoxSet) turns on: for the emitter
// of the scaffold, and for the loader, which warns of a switch text that turns none on.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace scaffold_switches {

// The scaffold's sections; item n of the switch text switches section n, items after them nothing.
inline constexpr std::size_t kSections = 7;

// Whether an item turns its section on: its third character is "1". An item of fewer characters
// leaves it off.
inline bool turnsOn(std::string_view item) { return item.size() >= 3 && item[2] == '1'; }

// Whether a switch text turns any section on: its items are separated by "," (empty items skipped).
inline bool turnsAnySectionOn(std::string_view whiteBoxSet) {
    std::size_t items = 0;
    for (std::size_t start = 0; start < whiteBoxSet.size() && items < kSections;) {
        const std::size_t end = std::min(whiteBoxSet.find(',', start), whiteBoxSet.size());
        const std::string_view item = whiteBoxSet.substr(start, end - start);
        start = end + 1;
        if (item.empty()) continue;
        if (turnsOn(item)) return true;
        ++items;
    }
    return false;
}

}  // namespace scaffold_switches
