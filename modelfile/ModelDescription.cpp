// Owning and measuring the texts of a model description.

#include "ModelDescription.h"

#include "Rules.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

namespace VantrelSpace::model_file {

bool ownTexts(ModelDescription& model, const std::function<void(std::size_t)>& doneWith) {
    Texts& texts = model.texts;
    const std::vector<TableDescription>& tables = model.tables;
    // The bytes of the texts to copy, and of each table the first byte of the model text that it or
    // a table after it still needs: the texts of a table are within its record, but the frame's
    // may be anywhere.
    std::size_t written = 0;
    std::vector<std::uint32_t> neededFrom(tables.size() + 1, UINT32_MAX);
    for (std::size_t t = tables.size(); t-- > 0;) {
        std::uint32_t first = neededFrom[t + 1];
        forEachTextOfTable(tables[t], [&](Text x) {
            if (!Texts::isWritten(x) || x.size == 0) return;
            written += x.size;
            first = std::min(first, x.offset);
        });
        neededFrom[t] = first;
    }
    auto count = [&](Text x) { written += Texts::isWritten(x) ? x.size : 0; };
    forEachTextOf(model, std::span(kModelMembers), count);
    texts.reserveMore(written);
    bool owned = true;
    auto own = [&](Text& x) { owned = owned && texts.own(x); };
    forEachTextOf(model, std::span(kModelMembers), own);
    for (std::size_t t = 0; t < model.tables.size() && owned; ++t) {
        forEachTextOfTable(model.tables[t], own);
        if (owned && doneWith) doneWith(neededFrom[t + 1]);
    }
    return owned;
}

std::size_t textBytes(const ModelDescription& model) {
    std::size_t bytes = 0;
    // The same before and after ownTexts, which keeps each size.
    forEachText(model, [&](Text t) { bytes += t.size; });
    return bytes;
}

bool appendTables(ModelDescription& into, ModelDescription& part) {
    std::uint32_t by = 0;
    if (!into.texts.appendStore(part.texts, by)) return false;
    if (by > 0) forEachText(part, [by](Text& t) { Texts::moveBy(t, by); });
    into.tables.insert(into.tables.end(), std::make_move_iterator(part.tables.begin()),
                       std::make_move_iterator(part.tables.end()));
    part.tables.clear();
    return true;
}

}  // namespace VantrelSpace::model_file
