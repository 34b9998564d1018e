#pragma once

// What a model file describes, as the readers read it and before any of it enters a work database:
// the model description, and the store of its texts. Each value that the checks across records may refuse
// keeps the byte of the file it starts at, so that a refusal can say where it is.

#include "LargeBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace VantrelSpace::model_file {

// The bytes after a text that the fast reader may read (its parser's padding, at least), in a
// build that has it; a build without reads every file with the checking reader.
#if WRAPGEN_FAST_MODEL_READER
inline constexpr std::size_t kReadPadding = 64;
#else
inline constexpr std::size_t kReadPadding = 0;
#endif

// A text of a model that was read: where it sits in the model's Texts.
struct Text {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// The texts of a model that was read: each as written in the model text, which most are (those
// without escapes), or decoded into a store of its own. Offsets into that store have their top bit
// set, so neither may reach 2 GiB. A model's records hold no strings of their own: a model is
// mostly its columns, each of three texts.
class Texts {
public:
    static constexpr std::size_t kMostBytes = (std::size_t{1} << 31) - 1;

    // The model text that written texts are views of; it must outlive them.
    void setSource(std::string_view source) { _source = source; }

    // A copy of text, with kReadPadding zero bytes after it, as the source; the copy's address stays
    // when the texts are moved (it is on the heap, being larger than any string kept in place).
    std::string_view ownSource(std::string_view text) {
        _ownSource.reserve(text.size() + std::max<std::size_t>(kReadPadding, 32));
        _ownSource.assign(text);
        _ownSource.append(kReadPadding, '\0');
        _source = std::string_view(_ownSource).substr(0, text.size());
        return _source;
    }

    Text written(std::string_view s) const {
        return {static_cast<std::uint32_t>(s.data() - _source.data()), static_cast<std::uint32_t>(s.size())};
    }

    // False when the store is full.
    bool add(std::string_view s, Text& t) {
        if (s.size() > kMostBytes - _decoded.size()) return false;
        t = {kDecoded | static_cast<std::uint32_t>(_decoded.size()), static_cast<std::uint32_t>(s.size())};
        _decoded.append(s);
        return true;
    }

    // Whether t is a view of the source, not yet in the store.
    static bool isWritten(Text t) { return !(t.offset & kDecoded); }

    // Appends the store of other, whose source is this one's, to this store: false when it is full,
    // else `by` is what other's stored texts must move by (moveBy) to be this one's.
    bool appendStore(const Texts& other, std::uint32_t& by) {
        if (other._decoded.size() > kMostBytes - _decoded.size()) return false;
        by = static_cast<std::uint32_t>(_decoded.size());
        _decoded.append(other._decoded);
        return true;
    }
    static void moveBy(Text& t, std::uint32_t by) {
        if (t.offset & kDecoded) t.offset += by;
    }

    // Room in the store for that many bytes more.
    void reserveMore(std::size_t bytes) { _decoded.reserve(_decoded.size() + bytes); }

    // Copies a written text into the store, so that the source is not needed for it; false when the
    // store is full.
    bool own(Text& t) {
        if (t.offset & kDecoded) return true;
        const std::string_view written = _source.substr(t.offset, t.size);
        return add(written, t);
    }

    std::string_view operator()(Text t) const {
        if (t.offset & kDecoded) return std::string_view(_decoded).substr(t.offset & ~kDecoded, t.size);
        return _source.substr(t.offset, t.size);
    }

private:
    static constexpr std::uint32_t kDecoded = std::uint32_t{1} << 31;
    std::string_view _source;
    // Large, and filled once: in huge pages where the system has them.
    std::pmr::string _ownSource{sys::largeStoreResource()};
    std::pmr::string _decoded{sys::largeStoreResource()};
};

// The byte of the file that a value starts at. Files of more than Texts::kMostBytes are not read.
using FileOffset = std::uint32_t;

struct InterfaceDescription {
    Text name, paraSpec;
    FileOffset nameAt = 0, paraSpecAt = 0;
};

struct ColumnDescription {
    std::int32_t id = 0;
    std::int32_t dataType = 0;
    std::int32_t findable = 0;
    Text name, defaultValue, remark;
    FileOffset idAt = 0, nameAt = 0;
};

struct TableDescription {
    Text name, whiteBoxSet;
    FileOffset nameAt = 0, whiteBoxSetAt = 0;
    std::vector<ColumnDescription> columns;
    std::vector<InterfaceDescription> findInterfaces;
    std::vector<InterfaceDescription> delInterfaces;
};

struct ModelDescription {
    Texts texts;
    Text name;
    std::vector<TableDescription> tables;
};

// Copies the texts of a model that are views of its model text into its own store, so that the model
// text can go before the model is stored; false if the store is full. The texts are copied table by
// table, and doneWith(count) is told as it goes that the first count bytes of the model text hold
// no text still to be copied (a count may be past the text's end), so that they can go at once.
bool ownTexts(ModelDescription& model, const std::function<void(std::size_t)>& doneWith = {});

// The bytes of all the texts of a model.
std::size_t textBytes(const ModelDescription& model);

// Moves the tables of part, read from the same text as into, after those of into, with the texts
// that part stored; false if into's store is full.
bool appendTables(ModelDescription& into, ModelDescription& part);

}  // namespace VantrelSpace::model_file
