// The model file loader's entry points, loadModelFile and loadModelText, and the order of a load:
// the file's bytes (FileBytes.h), a reader (FastReader.h where the build has it, CheckingReader.h),
// the checks across records (AcrossRecords.h), the store (Store.h). Nothing enters the database
// before the whole file is checked.

#include "ModelFile.h"

#include "AcrossRecords.h"
#include "CheckingReader.h"
#include "FileBytes.h"
#include "Loading.h"
#include "Store.h"
#if WRAPGEN_FAST_MODEL_READER
#include "FastReader.h"
#endif

#include <cstring>
#include <functional>

namespace VantrelSpace {

namespace model_file {

std::optional<Refusal> readModel(std::string_view text, bool padded, const WorkDatabase& db, ModelDescription& described,
                                 unsigned threads) {
#if WRAPGEN_FAST_MODEL_READER
    // The checking reader words a NUL byte where it is; the fast one never sees one.
    if (!std::memchr(text.data(), '\0', text.size()) &&
        readFast(padded ? text : described.texts.ownSource(text), described))
        return checkAcrossRecords(described, db, threads);
    described = ModelDescription();
#else
    (void)padded;
#endif
    if (std::optional<Refusal> refusal = readChecking(text, described)) return refusal;
    return checkAcrossRecords(described, db, threads);
}

namespace {

// Reads a model text, checks it and stores it in db; releaseText is called once the model's texts
// are copied out of the text.
ResultMsg loadText(std::string_view text, bool padded, const std::string& fileName, WorkDatabase& db,
                   LoadedModel& loaded, unsigned threads, const std::function<void()>& releaseText) {
    // The places of values in the file are kept in 32 bits.
    if (text.size() > Texts::kMostBytes)
        return {MODEL_FILE_UNREADABLE, fileName + ": cannot read: larger than 2 GiB, the most a model file may be"};
    ModelDescription described;
    if (const std::optional<Refusal> refusal = readModel(text, padded, db, described, threads))
        return refusalMessage(*refusal, text, fileName);
    // The model's texts are about a fifth of a file: the file's text goes before the model is stored.
    if (ownTexts(described)) releaseText();
    return storeModel(described, db, loaded);
}

}  // namespace

}  // namespace model_file

ResultMsg loadModelText(const std::string& text, const std::string& fileName, WorkDatabase& db,
                        LoadedModel& loaded) {
    // The bytes past the end of the caller's string are not its own to read: the fast reader reads
    // a padded copy.
    return model_file::loadText(text, false, fileName, db, loaded, 0, [] {});
}

ResultMsg loadModelFile(const std::string& path, WorkDatabase& db, LoadedModel& loaded,
                        const ModelFileReading& reading) {
    model_file::FileBytes bytes;
    const std::string unreadable = model_file::readModelBytes(path, reading, bytes);
    if (!unreadable.empty()) return {MODEL_FILE_UNREADABLE, path + ": cannot read: " + unreadable};
    return model_file::loadText(bytes.view(), true, path, db, loaded, reading.threads,
                                [&bytes] { bytes = model_file::FileBytes(); });
}

std::optional<ModelFilePlace> placeInModelFile(const std::string& path, const std::string& tableName,
                                              const std::string& interfaceName) {
    model_file::FileBytes bytes;
    if (!model_file::readModelBytes(path, {}, bytes).empty()) return std::nullopt;
    const std::string_view text = bytes.view();
    // The checking reader keeps the byte each value starts at; the checks across records are not
    // needed for that.
    model_file::ModelDescription described;
    if (text.size() > model_file::Texts::kMostBytes || model_file::readChecking(text, described)) return std::nullopt;
    const model_file::Texts& texts = described.texts;
    for (const model_file::TableDescription& table : described.tables) {
        if (texts(table.name) != tableName) continue;
        for (const auto* interfaces : {&table.findInterfaces, &table.delInterfaces})
            for (const model_file::InterfaceDescription& iface : *interfaces)
                if (!interfaceName.empty() && texts(iface.name) == interfaceName)  // no paraSpec: its name
                    return model_file::positionOf(text, std::size_t{iface.paraSpecAt ? iface.paraSpecAt : iface.nameAt} + 1);
        return model_file::positionOf(text, std::size_t{table.nameAt} + 1);
    }
    return std::nullopt;
}

}  // namespace VantrelSpace
