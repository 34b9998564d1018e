// The model file loader's entry points, loadModelFile and loadModelText, and the order of a load:
// the file's bytes (FileBytes.h), a reader (FastReader.h where the build has it, CheckingReader.h),
// the checks across records (AcrossRecords.h), the store (Store.h). Nothing enters the database
// before the whole file is checked.

#include "ModelFile.h"

#include "AcrossRecords.h"
#include "CheckingReader.h"
#include "FileBytes.h"
#include "Loading.h"
#if WRAPGEN_FAST_MODEL_READER
#include "FastReader.h"
#endif

#include <cstring>
#include <functional>

namespace VantrelSpace {

namespace model_file {

namespace {

// The checks across records of a model that was read, with the model stored alongside meanwhile
// where a thread is to be had.
std::optional<Refusal> checkRead(const ModelSpec& described, const WorkDatabase& db, unsigned threads,
                                 StoredAlongside* alongside) {
    const bool storing = alongside && threads != 1 && alongside->start(const_cast<ModelSpec&>(described));
    std::optional<Refusal> refusal = checkAcrossRecords(described, db, storing && threads > 1 ? threads - 1 : threads);
    if (storing) {
        const ResultMsg stored = alongside->finish();
        if (!refusal && stored.rCode != 0) refusal = Refusal{stored.rCode, 0, {}, stored.rMsg};
    }
    return refusal;
}

}  // namespace

std::optional<Refusal> readModel(std::string_view text, bool padded, const WorkDatabase& db, ModelSpec& described,
                                 unsigned threads, StoredAlongside* alongside) {
#if WRAPGEN_FAST_MODEL_READER
    // The checking reader words a NUL byte where it is; the fast one never sees one.
    if (!std::memchr(text.data(), '\0', text.size()) &&
        readFast(padded ? text : described.texts.ownSource(text), described))
        return checkRead(described, db, threads, alongside);
    described = ModelSpec();
#else
    (void)padded;
#endif
    if (std::optional<Refusal> refusal = readChecking(text, described)) return refusal;
    return checkRead(described, db, threads, alongside);
}

namespace {

// Reads a model text, checks it and stores it in db; releaseText is called once the model's texts
// are copied out of the text. An empty database takes over the model that was stored while it was
// checked, if a thread could be had for that; else the model is stored after its checks.
ResultMsg loadText(std::string_view text, bool padded, const std::string& fileName, WorkDatabase& db,
                   LoadedModel& loaded, unsigned threads, const std::function<void()>& releaseText) {
    if (text.size() > Texts::kMostBytes) return {MODEL_FILE_UNREADABLE, fileName + ": cannot read: larger than 2 GiB, the most a model file may be"};
    ModelSpec described;
    StoredAlongside alongside;
    if (const std::optional<Refusal> refusal =
            readModel(text, padded, db, described, threads, db.empty() ? &alongside : nullptr))
        return refusalMessage(*refusal, text, fileName);
    if (alongside.started()) {
        releaseText();
        alongside.handOver(db, loaded);
        return {};
    }
    // The model's texts are about a fifth of a file: the file's text goes before the model is stored.
    if (ownTexts(described)) releaseText();
    return storeModel(described, true, db, loaded);
}

}  // namespace

}  // namespace model_file

ResultMsg loadModelText(const std::string& text, const std::string& fileName, WorkDatabase& db,
                        LoadedModel& loaded) {
    return model_file::loadText(text, text.capacity() - text.size() >= model_file::kReadPadding, fileName, db, loaded,
                                0, [] {});
}

ResultMsg loadModelFile(const std::string& path, WorkDatabase& db, LoadedModel& loaded,
                        const ModelFileReading& reading) {
    model_file::FileBytes bytes;
    const std::string unreadable = model_file::readModelBytes(path, reading, bytes);
    if (!unreadable.empty()) return {MODEL_FILE_UNREADABLE, path + ": cannot read: " + unreadable};
    return model_file::loadText(bytes.view(), true, path, db, loaded, reading.threads,
                                [&bytes] { bytes = model_file::FileBytes(); });
}

}  // namespace VantrelSpace
