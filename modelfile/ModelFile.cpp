// The model file loader's entry points, loadModelFile and loadModelText, and the order of a load:
// the file's bytes (FileBytes.h), a reader (where the build has it the fast reader, the records of
// the tables in slices on several threads, SlicedReading.h, else whole, FastReader.h; CheckingReader.h),
// the checks across records (AcrossRecords.h), the store (Store.h). Nothing enters the database
// before the whole file is checked.

#include "ModelFile.h"

#include "AcrossRecords.h"
#include "CheckingReader.h"
#include "FileBytes.h"
#include "Loading.h"
#include "Places.h"
#include "Store.h"
#include "Warnings.h"
#if WRAPGEN_FAST_MODEL_READER
#include "FastReader.h"
#include "SlicedReading.h"
#endif

#include <algorithm>
#include <cstring>
#include <functional>

namespace VantrelSpace {

namespace model_file {

std::optional<Refusal> readModel(std::string_view text, bool padded, const WorkDatabase& db, ModelDescription& described,
                                 unsigned threads, std::size_t tablesAPiece) {
#if WRAPGEN_FAST_MODEL_READER
    // The checking reader words a NUL byte where it is; the fast one never sees one.
    if (!std::memchr(text.data(), '\0', text.size())) {
        const std::string_view source = padded ? text : described.texts.ownSource(text);
        const SlicedVerdict sliced = readFastInSlices(source, {.threads = threads, .tablesAPiece = tablesAPiece}, described);
        if (sliced == SlicedVerdict::valid || (sliced == SlicedVerdict::notSliced && readFast(source, described)))
            return checkAcrossRecords(described, db, threads);
        described = ModelDescription();
    }
#else
    (void)padded;
    (void)tablesAPiece;
#endif
    if (std::optional<Refusal> refusal = readChecking(text, described)) return refusal;
    return checkAcrossRecords(described, db, threads);
}

namespace {

// Reads a model text, checks it and stores it in db. The bytes of a file, if the text is one's, are
// given back as the model's texts are copied out of them, once the model is known to be valid (a
// model refused is read again whole), and are gone before the model is stored.
ResultMsg loadText(std::string_view text, bool padded, const std::string& fileName, WorkDatabase& db,
                   LoadedModel& loaded, unsigned threads, FileBytes* file) {
    // The places of values in the file are kept in 32 bits.
    if (text.size() > Texts::kMostBytes)
        return {MODEL_FILE_UNREADABLE, fileName + ": cannot read: larger than 2 GiB, the most a model file may be"};
    ModelDescription described;
    if (const std::optional<Refusal> refusal = readModel(text, padded, db, described, threads))
        return refusalMessage(*refusal, text, fileName);
    std::vector<TablePlaces> places = tablePlaces(described, text);
    std::vector<std::string> warnings = warningsOf(described, text, fileName);
    // The model's texts are about a fifth of a file: the file's text goes before the model is stored.
    std::function<void(std::size_t)> doneWith;
    if (file) doneWith = [file](std::size_t count) { file->releaseBefore(count); };
    if (ownTexts(described, doneWith) && file) *file = FileBytes();
    const ResultMsg stored = storeModel(described, db, loaded);
    if (stored.rCode != 0) return stored;
    for (std::size_t t = 0; t < places.size(); ++t) places[t].table = loaded.tables[t];
    loaded.places = std::move(places);
    loaded.warnings = std::move(warnings);
    return stored;
}

}  // namespace

}  // namespace model_file

ResultMsg loadModelText(const std::string& text, const std::string& fileName, WorkDatabase& db,
                        LoadedModel& loaded) {
    // The bytes past the end of the caller's string are not its own to read: the fast reader reads
    // a padded copy.
    return model_file::loadText(text, false, fileName, db, loaded, 0, nullptr);
}

ResultMsg loadModelFile(const std::string& path, WorkDatabase& db, LoadedModel& loaded,
                        const ModelFileReading& reading) {
    model_file::FileBytes bytes;
    const std::string unreadable = model_file::readModelBytes(path, reading, bytes);
    if (!unreadable.empty()) return {MODEL_FILE_UNREADABLE, path + ": cannot read: " + unreadable};
    return model_file::loadText(bytes.view(), true, path, db, loaded, reading.threads, &bytes);
}

std::optional<ModelFilePlace> placeInModel(const LoadedModel& loaded, const M_EntityTableDAO* table,
                                          const std::string& interfaceName) {
    const auto of = std::find_if(loaded.places.begin(), loaded.places.end(),
                                 [table](const TablePlaces& p) { return p.table == table; });
    if (of == loaded.places.end()) return std::nullopt;
    if (!interfaceName.empty()) {
        // The interfaces' records, in file order as the places are; the copies are this function's.
        std::vector<M_FindByInterfaceDAO*> finds;
        std::vector<M_DelByInterfaceDAO*> dels;
        table->getFindByInterfaceDAOList(loaded.model, finds);
        table->getDelByInterfaceDAOList(loaded.model, dels);
        std::optional<ModelFilePlace> found;
        auto look = [&](const auto& records, const std::vector<ModelFilePlace>& places) {
            for (std::size_t i = 0; i < records.size() && i < places.size() && !found; ++i)
                if (records[i]->_name == interfaceName) found = places[i];
        };
        look(finds, of->findInterfaces);
        look(dels, of->delInterfaces);
        for (const auto* f : finds) delete f;
        for (const auto* d : dels) delete d;
        if (found) return found;
    }
    return of->name;
}

}  // namespace VantrelSpace
