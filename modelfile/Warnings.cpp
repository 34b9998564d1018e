// The loader's warnings.

#include "Warnings.h"

#include "Refusal.h"
#include "ScaffoldSwitches.h"

namespace VantrelSpace::model_file {

// Doubted tables are first gathered by index and counted, then worded in a second pass, because
// the last message depends on the final count. A table with an empty switch text is not doubted.
std::vector<std::string> warningsOf(const ModelDescription& model, std::string_view text, const std::string& fileName) {
    constexpr std::size_t kMostWarnings = 10;  // a screenful; the last of them counts the rest
    std::vector<std::size_t> doubted;          // the tables
    std::size_t count = 0;
    for (std::size_t t = 0; t < model.tables.size(); ++t) {
        const std::string_view switches = model.texts(model.tables[t].whiteBoxSet);
        if (switches.empty() || scaffold_switches::turnsAnySectionOn(switches)) continue;
        // The count runs on past the cap while the list stops at ten entries.
        if (++count <= kMostWarnings) doubted.push_back(t);
    }
    std::vector<std::string> warnings;
    PlaceCounter counter(text);
    for (std::size_t i = 0; i < doubted.size(); ++i) {
        const TableDescription& table = model.tables[doubted[i]];
        // With 12 doubted tables the entry at i = 9 is given 12 - 9 = 3, itself and the two left
        // out; with exactly ten it keeps its ordinary message.
        const bool countsTheRest = i + 1 == kMostWarnings && count > kMostWarnings;
        warnings.push_back(placedMessage(fileName, counter, table.whiteBoxSetAt,
                                         "/tables/" + std::to_string(doubted[i]) + "/whiteBoxSet",
                                         countsTheRest ? says::moreTurnNoSectionOn(count - i)
                                                       : says::turnsNoSectionOn(model.texts(table.whiteBoxSet))));
    }
    return warnings;
}

}  // namespace VantrelSpace::model_file
