// Reading a model's tables in pieces on several threads, and merging the pieces in file order.

#include "SlicedReading.h"

#include "FastReader.h"
#include "Slices.h"
#include "ThreadPlacement.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace VantrelSpace::model_file {

// Slices the text, reads the frame on the calling thread, then lets threads take pieces of the
// table records until none is left or one is refused. Each piece fills its own entry of parts, so
// only the counter, the flag and the kept exception are shared. The merge runs after the threads
// are done and follows piece order, whatever order they finished in.
SlicedVerdict readFastInSlices(std::string_view text, const SliceReading& reading, ModelDescription& described) {
    std::optional<ModelSlices> slices = sliceModel(text);
    if (!slices) return SlicedVerdict::notSliced;
    if (!readFastFrame(text, slices->frame, described)) return SlicedVerdict::invalid;
    const std::span<const Span> records(slices->tables);
    const std::size_t perPiece = std::max<std::size_t>(reading.tablesAPiece, 1);
    // Rounds up: 130 records at 64 a piece make 193 / 64 = 3 pieces, the last of 2 records.
    const std::size_t pieces = (records.size() + perPiece - 1) / perPiece;
    // Each piece read into a description of its own, which the merge appends in file order.
    std::vector<ModelDescription> parts(pieces);
    std::atomic<std::size_t> nextPiece{0};
    std::atomic<bool> refused{false};
    std::mutex failing;
    std::exception_ptr failure;
    auto readPieces = [&] {
        try {
            // The atomic increment gives each piece to one thread, so parts[p] needs no lock.
            for (std::size_t p = nextPiece++; p < pieces && !refused; p = nextPiece++) {
                const std::size_t from = p * perPiece;
                if (!readFastTables(text, records.subspan(from, std::min(perPiece, records.size() - from)), parts[p]))
                    refused = true;
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failing);
            if (!failure) failure = std::current_exception();
            refused = true;
        }
    };
    // hardware_concurrency() may return 0 when the number is not known, hence the floor of 1.
    const unsigned threads = reading.threads ? reading.threads : std::max(1u, std::thread::hardware_concurrency());
    sys::workOnThreads(std::min<std::size_t>(threads, pieces), readPieces);
    // Tested before refused, which the catch sets as well; the other way round an exception would
    // be reported as an invalid model.
    if (failure) std::rethrow_exception(failure);
    if (refused) return SlicedVerdict::invalid;
    described.tables.reserve(records.size());
    for (ModelDescription& part : parts) {
        if (!appendTables(described, part)) return SlicedVerdict::invalid;
        part = ModelDescription();
    }
    return SlicedVerdict::valid;
}

}  // namespace VantrelSpace::model_file
