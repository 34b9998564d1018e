// Owning and measuring the texts of a model description.

#include "ModelDescription.h"

#include "Rules.h"

namespace VantrelSpace::model_file {

bool ownTexts(ModelDescription& model) {
    Texts& texts = model.texts;
    std::size_t written = 0;
    forEachText(model, [&](Text t) { written += Texts::isWritten(t) ? t.size : 0; });
    // Room for all of them at once, so the appends below don't regrow the store.
    texts.reserveMore(written);
    bool owned = true;
    // After one failure the rest stay views, so the source must outlive them.
    forEachText(model, [&](Text& t) { owned = owned && texts.own(t); });
    return owned;
}

std::size_t textBytes(const ModelDescription& model) {
    std::size_t bytes = 0;
    // The same before and after ownTexts, which keeps each size.
    forEachText(model, [&](Text t) { bytes += t.size; });
    return bytes;
}

}  // namespace VantrelSpace::model_file
