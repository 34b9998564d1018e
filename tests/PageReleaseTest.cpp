// Giving a model file's pages back while its texts are copied out of them: the system's page release,
// which must keep every byte it does not give back, and a load, which must have copied every text
// before the bytes it came from are given back. And growing the room of a file of unknown size,
// which must keep the bytes read so far.

#include "LargeBlock.h"
#include "ModelDescription.h"
#include "ModelFile.h"
#include "Rules.h"
#if WRAPGEN_FAST_MODEL_READER
#include "FastReader.h"
#endif
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#if !defined(NOMINMAX)
#define NOMINMAX
#endif
#if !defined(WIN32_LEAN_AND_MEAN)
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace VantrelSpace;
using testing_support::copiesOf;
using testing_support::ScratchDir;
using testing_support::TestModel;

namespace {

std::size_t systemPageSize() {
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

// Whether the page at p still has its memory: on Linux resident, on Windows committed. Elsewhere a
// large block comes from the heap and keeps all its pages.
bool pageKept(const char* p) {
#if defined(_WIN32)
    MEMORY_BASIC_INFORMATION info;
    return VirtualQuery(p, &info, sizeof info) == sizeof info && info.State == MEM_COMMIT;
#elif defined(__linux__)
    unsigned char resident = 0;
    const std::size_t page = systemPageSize();
    void* start = const_cast<char*>(p - reinterpret_cast<std::uintptr_t>(p) % page);
    return mincore(start, page, &resident) == 0 && (resident & 1);
#else
    (void)p;
    return true;
#endif
}

constexpr bool kPagesGoBack =
#if defined(_WIN32) || defined(__linux__)
    true;
#else
    false;
#endif

char patternAt(std::size_t i) { return static_cast<char>('A' + i * 7 % 53); }

TEST(PageRelease, GivesBackTheWholePagesOfARangeAndKeepsEveryOtherByte) {
    const std::size_t page = systemPageSize();
    struct Case {
        const char* what;
        std::size_t from, to;            // the bytes released
        std::size_t firstGone, endGone;  // the pages given back, [firstGone, endGone)
    };
    auto at = [page](std::size_t pages, std::ptrdiff_t bytes) { return pages * page + bytes; };
    const Case cases[] = {
        {"whole pages", at(2, 0), at(5, 0), 2, 5},
        {"a byte short of whole pages at both ends: their neighbours stay", at(2, 1), at(5, -1), 3, 4},
        {"within one page", at(3, 10), at(3, 20), 0, 0},
        {"straddling a page boundary by two bytes", at(4, -1), at(4, 1), 0, 0},
        {"from the block's start", 0, at(3, 100), 0, 3},
        {"past the block's end: its last, partial page stays", at(600, 0), at(100000, 0), 600, 700},
    };
    // A block of more than 2 MiB, mapped on its own, whose last page is partial.
    const std::size_t size = at(700, 123);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sys::LargeBlock block(size);
        for (std::size_t i = 0; i < size; ++i) block.data()[i] = patternAt(i);
        block.releasePages(c.from, c.to);
        const std::size_t pages = (size + page - 1) / page;
        for (std::size_t p = 0; p < pages; ++p) {
            const bool gone = p >= c.firstGone && p < c.endGone;
            const char* start = block.data() + p * page;
            if (gone) {
                if (kPagesGoBack) {
                    EXPECT_FALSE(pageKept(start)) << "page " << p;
                }
                continue;  // its bytes may not be read
            }
            EXPECT_TRUE(pageKept(start)) << "page " << p;
            const std::size_t end = std::min(size, (p + 1) * page);
            std::size_t wrong = 0;
            for (std::size_t i = p * page; i < end; ++i) wrong += block.data()[i] != patternAt(i);
            EXPECT_EQ(wrong, 0u) << "page " << p;
        }
    }
}

TEST(PageRelease, ABlockFromTheHeapKeepsAllItsBytes) {
    const std::size_t size = 64 * 1024;  // far below a block of its own
    sys::LargeBlock block(size);
    for (std::size_t i = 0; i < size; ++i) block.data()[i] = patternAt(i);
    block.releasePages(0, size);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < size; ++i) wrong += block.data()[i] != patternAt(i);
    EXPECT_EQ(wrong, 0u);
}

// Growing a block keeps the bytes asked for, whether it moves from the heap to a mapping of its own,
// or a mapping grows (moved by the system where it can, else copied).
TEST(PageRelease, AGrownBlockKeepsItsBytes) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    struct Case {
        std::size_t size, kept, grown;
    };
    const Case cases[] = {{64 * 1024, 1000, kMiB},           {kMiB, kMiB - 7, 2 * kMiB + 64},
                          {2 * kMiB + 64, 2 * kMiB, 4 * kMiB + 64}, {4 * kMiB + 64, 4 * kMiB + 64, 16 * kMiB + 5},
                          {3 * kMiB, 0, 5 * kMiB}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " to " + std::to_string(c.grown));
        sys::LargeBlock block(c.size);
        for (std::size_t i = 0; i < c.size; ++i) block.data()[i] = patternAt(i);
        block.grow(c.grown, c.kept);
        ASSERT_EQ(block.size(), c.grown);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < c.kept; ++i) wrong += block.data()[i] != patternAt(i);
        EXPECT_EQ(wrong, 0u);
        // All of the grown block may be written.
        for (std::size_t i = 0; i < c.grown; i += 4096) block.data()[i] = 'x';
        block.data()[c.grown - 1] = 'x';
    }
}

// A model whose name comes after its tables, whose tables and columns have texts before their names,
// and whose remarks are escaped (decoded into the model's store, not views of the file).
std::string unusualModel(int tables) {
    std::string text = "{\"tables\": [\n";
    int id = 1;
    for (int t = 0; t < tables; ++t) {
        if (t > 0) text += ",\n";
        text += "{\"whiteBoxSet\": \"1,0," + std::to_string(t) + "\", \"columns\": [";
        for (int c = 0; c < 40; ++c) {
            if (c > 0) text += ", ";
            text += "{\"remark\": \"" + std::string(c % 3 == 0 ? "said \\\"so\\\" " : "plain ") + std::to_string(t) +
                    "\", \"default\": \"kDefault" + std::to_string(c) + "\", \"id\": " + std::to_string(id++) +
                    ", \"type\": " + std::to_string(c % 5 + 1) + ", \"name\": \"col" + std::to_string(c) + "\"}";
        }
        text += "], \"findInterfaces\": [{\"paraSpec\": \"" + std::to_string(id - 40) + "#\", \"name\": \"ByFirst\"}]";
        text += ", \"name\": \"Table" + std::to_string(t) + "\"}";
    }
    return text + "\n], \"name\": \"LateName\"}\n";
}

#if WRAPGEN_FAST_MODEL_READER
TEST(PageRelease, EveryTextIsCopiedBeforeItsBytesAreDoneWith) {
    const std::string text = unusualModel(50);
    // The model text, which each report of bytes done with spoils as far as it reaches, as if they
    // were given back.
    std::string source = text + std::string(model_file::kReadPadding, '\0');
    model_file::ModelDescription described;
    ASSERT_TRUE(model_file::readFast(std::string_view(source).substr(0, text.size()), described));
    std::size_t spoiled = 0, reports = 0;
    ASSERT_TRUE(model_file::ownTexts(described, [&](std::size_t count) {
        EXPECT_GE(count, spoiled);
        const std::size_t upTo = std::min(count, text.size());
        std::fill(source.begin() + static_cast<std::ptrdiff_t>(std::min(spoiled, upTo)),
                  source.begin() + static_cast<std::ptrdiff_t>(upTo), '#');
        spoiled = std::max(spoiled, upTo);
        ++reports;
    }));
    EXPECT_EQ(reports, 50u);
    EXPECT_EQ(spoiled, text.size());  // after the last table, all of it

    const std::string unspoiled = text + std::string(model_file::kReadPadding, '\0');
    model_file::ModelDescription fresh;
    ASSERT_TRUE(model_file::readFast(std::string_view(unspoiled).substr(0, text.size()), fresh));
    EXPECT_TRUE(model_file::sameModel(described, fresh));
    EXPECT_EQ(described.texts(described.name), "LateName");
}
#endif

// Every text of a loaded model, in file order.
std::string textsOf(const LoadedModel& loaded) {
    std::string all = loaded.model->_name + "\n";
    for (const M_EntityTableDAO* table : loaded.tables) {
        all += table->_name + "|" + table->_whiteBoxSet + "\n";
        for (const M_NormalColumnDAO& c : copiesOf<M_NormalColumnDAO>(
                 [&](auto& list) { table->getNormalColumnDAOList(loaded.model, list); }))
            all += std::to_string(c._ID) + "|" + c._name + "|" + c._defaultValue + "|" + c._remark + "\n";
        for (const M_FindByInterfaceDAO& f : copiesOf<M_FindByInterfaceDAO>(
                 [&](auto& list) { table->getFindByInterfaceDAOList(loaded.model, list); }))
            all += f._name + "|" + f._paraSpec + "\n";
    }
    return all;
}

// A file of several MiB, whose pages go back in steps as its texts are copied, loads as its text
// does, from a regular file and from a FIFO, which is read a piece at a time into growing room.
TEST(PageRelease, AModelFileLoadsAsItsTextDoesWhileItsPagesGoBack) {
    const std::string text = unusualModel(2400);
    ASSERT_GT(text.size(), std::size_t{8} << 20);  // four steps of 2 MiB
    std::string expected;
    {
        TestModel work;
        LoadedModel loaded;
        const ResultMsg rm = loadModelText(text, "m.json", work.db, loaded);
        ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
        expected = textsOf(loaded);
    }
    ASSERT_NE(expected.find("said \"so\" 2399"), std::string::npos);
    ScratchDir dir;
    const std::string file = dir.prefix() + "m.json";
    testing_support::writeFile(file, text);
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        TestModel work;
        LoadedModel loaded;
        ModelFileReading reading;
        reading.threads = threads;
        const ResultMsg rm = loadModelFile(file, work.db, loaded, reading);
        ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
        EXPECT_TRUE(textsOf(loaded) == expected);
    }
#if !defined(_WIN32)
    const std::string fifo = dir.prefix() + "m.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::jthread writer([&] { testing_support::writeFile(fifo, text); });
    TestModel work;
    LoadedModel loaded;
    const ResultMsg rm = loadModelFile(fifo, work.db, loaded);
    ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
    EXPECT_TRUE(textsOf(loaded) == expected);
#endif
}

// The checks across records find a column of another table by its ID past tables without columns,
// and of two columns of one ID name the first in the file, wherever the IDs are sorted.
TEST(PageRelease, ColumnsAreFoundByIDPastTablesWithoutColumns) {
    const std::string tables =
        R"({"name": "E0", "columns": []},)"
        R"({"name": "A", "columns": [{"id": 30, "name": "a", "type": 1}, {"id": 10, "name": "b", "type": 2}]},)"
        R"({"name": "E1"}, {"name": "E2", "columns": []},)"
        R"({"name": "B", "columns": [{"id": 20, "name": "c", "type": 3}],)"
        R"( "findInterfaces": [{"name": "ByAll", "paraSpec": "10#20#30#"}]})";
    {
        TestModel work;
        LoadedModel loaded;
        const ResultMsg rm = loadModelText("{\"tables\": [" + tables + "]}", "m.json", work.db, loaded);
        ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
    }
    {
        TestModel work;
        LoadedModel loaded;
        const std::string twice = tables + R"(, {"name": "C", "columns": [{"id": 10, "name": "d", "type": 1}]})";
        const ResultMsg rm = loadModelText("{\"tables\": [" + twice + "]}", "m.json", work.db, loaded);
        ASSERT_NE(rm.rCode, 0);
        EXPECT_NE(rm.rMsg.find("/tables/5/columns/0/id"), std::string::npos) << rm.rMsg;
        EXPECT_NE(rm.rMsg.find("/tables/1/columns/1/id"), std::string::npos) << rm.rMsg;
    }
    {
        // An interface naming an ID no column has: the lookup past the last table finds none.
        TestModel work;
        LoadedModel loaded;
        const std::string unknown =
            tables + R"(, {"name": "D", "findInterfaces": [{"name": "ByNone", "paraSpec": "31#"}]})";
        const ResultMsg rm = loadModelText("{\"tables\": [" + unknown + "]}", "m.json", work.db, loaded);
        ASSERT_NE(rm.rCode, 0);
        EXPECT_NE(rm.rMsg.find("/tables/5/findInterfaces/0/paraSpec"), std::string::npos) << rm.rMsg;
    }
}

}  // namespace
