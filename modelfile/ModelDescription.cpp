// Owning and measuring the texts of a model description.

#include "ModelDescription.h"

#include "Rules.h"

#include <iterator>

namespace VantrelSpace::model_file {

bool ownTexts(ModelDescription& model) {
    Texts& texts = model.texts;
    std::size_t written = 0;
    forEachText(model, [&](Text t) { written += Texts::isWritten(t) ? t.size : 0; });
    texts.reserveMore(written);
    bool owned = true;
    forEachText(model, [&](Text& t) { owned = owned && texts.own(t); });
    return owned;
}

std::size_t textBytes(const ModelDescription& model) {
    std::size_t bytes = 0;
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
