// Comparing, owning and measuring the texts of a model spec.

#include "ModelSpec.h"

#include <algorithm>

namespace VantrelSpace::model_file {

bool sameModel(const ModelSpec& a, const ModelSpec& b) {
    // x must be a text of a and y one of b, since each is looked up in its own model's store.
    // Contents are compared, so models whose stores are laid out differently can still be the
    // same.
    auto same = [&](Text x, Text y) { return a.texts(x) == b.texts(y); };
    auto sameColumn = [&](const ColumnSpec& x, const ColumnSpec& y) {
        return x.id == y.id && same(x.name, y.name) && x.dataType == y.dataType &&
               same(x.defaultValue, y.defaultValue) && same(x.remark, y.remark) && x.findable == y.findable;
    };
    auto sameInterface = [&](const InterfaceSpec& x, const InterfaceSpec& y) {
        return same(x.name, y.name) && same(x.paraSpec, y.paraSpec);
    };
    auto sameTable = [&](const TableSpec& x, const TableSpec& y) {
        // The four-iterator std::equal finds lists of different length unequal instead of reading
        // past the shorter one. Order counts too.
        return same(x.name, y.name) && same(x.whiteBoxSet, y.whiteBoxSet) &&
               std::equal(x.columns.begin(), x.columns.end(), y.columns.begin(), y.columns.end(), sameColumn) &&
               std::equal(x.findInterfaces.begin(), x.findInterfaces.end(), y.findInterfaces.begin(),
                          y.findInterfaces.end(), sameInterface) &&
               std::equal(x.delInterfaces.begin(), x.delInterfaces.end(), y.delInterfaces.begin(),
                          y.delInterfaces.end(), sameInterface);
    };
    return same(a.name, b.name) &&
           std::equal(a.tables.begin(), a.tables.end(), b.tables.begin(), b.tables.end(), sameTable);
}

bool ownTexts(ModelSpec& model) {
    Texts& texts = model.texts;
    std::size_t written = 0;
    // A first pass adds up the sizes, so that room is asked for once, before own() is called on
    // any text.
    forEachText(model, [&](Text t) { written += Texts::isWritten(t) ? t.size : 0; });
    texts.reserveMore(written);
    bool owned = true;
    // After the first failure && no longer calls own(), so the later texts stay as they were when
    // false is returned.
    forEachText(model, [&](Text& t) { owned = owned && texts.own(t); });
    return owned;
}

std::size_t textBytes(const ModelSpec& model) {
    std::size_t bytes = 0;
    forEachText(model, [&](Text t) { bytes += t.size; });
    return bytes;
}

}  // namespace VantrelSpace::model_file
