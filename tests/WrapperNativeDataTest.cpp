// What the generated wrapper does with native data, read from the generated text: text conversions
// that free what they take and give a null handle an empty text, blob accessors that are safe on
// empty data and refuse a size the array does not have, and the UTF-8 byte order mark of a header
// or source whose bytes are not all ASCII.

#include "CodeGenerator.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace VantrelSpace;
using testing_support::TestModel;
using testing_support::visible;

namespace {

using Lines = std::vector<std::string>;

Lines linesOf(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The stored bytes of each file of a run, by the end of its name: "Wrapper.h", "Wrapper.cpp", ".cs".
std::map<std::string, std::string> generated(TestModel& model, M_EntityTableDAO* table,
                                             ByteOrderMark mark = ByteOrderMark::WhenNotAscii) {
    std::map<std::string, std::string> files;
    CodeGenerator generator;
    generator.setLineEnd(LineEnd::Lf);
    generator.setByteOrderMark(mark);
    generator.setFileSink([&](const std::string& path, const std::string& bytes) {
        for (const char* end : {"Wrapper.h", "Wrapper.cpp", ".cs"})
            if (path.ends_with(end)) files[end] = bytes;
        return ResultMsg{};
    });
    std::vector<std::string> written;
    EXPECT_EQ(generator.generateCSharpCode(table, model.model, "out/", written).rCode, 0);
    return files;
}

// The body of the function or method whose head is `head`: its lines from "{" to the "}" that
// closes it, both excluded.
Lines bodyOf(const Lines& lines, const std::string& head) {
    const auto at = std::find(lines.begin(), lines.end(), head);
    if (at == lines.end() || at + 1 == lines.end() || at[1] != "{") return {};
    return Lines(at + 2, std::find(at + 2, lines.end(), "}"));
}

std::size_t indexOf(const Lines& lines, const std::string& line) {
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

std::size_t countOf(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

// A text member, a find and a del method with a text key among others.
M_EntityTableDAO* addCustomerTable(TestModel& model) {
    M_EntityTableDAO* table = model.addTable("Customer");
    model.addColumn(table, 1, "name", TYPE_TEXT);
    model.addColumn(table, 2, "city", TYPE_TEXT, "\"Bern\"");
    model.addColumn(table, 3, "age", TYPE_INT);
    model.addFindInterface(table, "QueryByNameAndAge", "1#3");
    model.addDelInterface(table, "DelByCity", "2");
    return table;
}

const std::string kConversionHead = "static string toNativeText(String^ text)";

// Every text goes through the one conversion function, and only it asks Marshal for native memory:
// it frees that memory in a finally block, whatever the copy does, and answers a null handle with an
// empty text before it asks.
TEST(WrapperNativeData, TextsAreConvertedByOneFunctionThatFreesWhatItTakes) {
    TestModel model;
    const std::string source = generated(model, addCustomerTable(model))["Wrapper.cpp"];
    const Lines lines = linesOf(source);

    EXPECT_EQ(countOf(source, "StringToHGlobalAnsi"), 1u);
    EXPECT_EQ(countOf(source, kConversionHead), 1u);
    const Lines body = bodyOf(lines, kConversionHead);
    const std::size_t taken = indexOf(body, "\tIntPtr ansi = Marshal::StringToHGlobalAnsi(text);");
    const std::size_t nullChecked = indexOf(body, "\tif (text == nullptr)");
    const std::size_t tried = indexOf(body, "\ttry");
    const std::size_t finallyAt = indexOf(body, "\tfinally");
    const std::size_t freed = indexOf(body, "\t\tMarshal::FreeHGlobal(ansi);");
    ASSERT_LT(freed, body.size()) << "the conversion frees nothing";
    ASSERT_LT(nullChecked, taken) << "a null handle is converted";
    EXPECT_EQ(body[nullChecked + 2], "\t\treturn native;");
    EXPECT_EQ(body.front(), "\tstring native;");
    EXPECT_EQ(tried, taken + 1);
    EXPECT_LT(tried, finallyAt);
    EXPECT_EQ(freed, finallyAt + 2);
    EXPECT_EQ(body.back(), "\treturn native;");

    // Each text key parameter and each text member, called qualified, after the function's
    // definition.
    const std::size_t defined = indexOf(lines, kConversionHead);
    for (const std::string line : {"\tstring strname = ::toNativeText(name);", "\tstring strcity = ::toNativeText(city);",
                                   "\t_pdao->_name = ::toNativeText(_name);", "\t_pdao->_city = ::toNativeText(_city);"}) {
        const std::size_t at = indexOf(lines, line);
        EXPECT_LT(at, lines.size()) << "the source lacks " << visible(line);
        EXPECT_LT(defined, at) << visible(line);
    }
    EXPECT_EQ(countOf(source, "toNativeText("), 5u);
}

// A source that converts no text defines no conversion, which would be warned of as unused.
TEST(WrapperNativeData, SourceWithoutTextsHasNoConversion) {
    {
        TestModel model;
        M_EntityTableDAO* table = model.addTable("Counter");
        model.addColumn(table, 1, "count", TYPE_INT, "", "", 1);
        model.addColumn(table, 2, "blob", TYPE_BYTES);
        model.addFindInterface(table, "QueryByCount", "1");
        EXPECT_EQ(countOf(generated(model, table)["Wrapper.cpp"], "toNativeText"), 0u);
    }
    // A text key parameter alone is enough: a column of another table.
    TestModel model;
    M_EntityTableDAO* table = model.addTable("Tagged");
    M_EntityTableDAO* tags = model.addTable("Tags");
    model.addColumn(tags, 5, "tag", TYPE_TEXT);
    model.addColumn(table, 6, "count", TYPE_INT);
    model.addDelInterface(table, "DelByTag", "5");
    EXPECT_EQ(countOf(generated(model, table)["Wrapper.cpp"], "toNativeText("), 2u);
}

// The save accessor refuses a size outside 0 to the array's length before it reaches the DAO or the
// array, saves an empty blob for the size 0 without touching the array, which may be empty or null,
// and pins the first element only when there is one. The get accessor gives an empty array for a
// missing blob and copies only when there is something to copy.
TEST(WrapperNativeData, BlobAccessorsAreSafeOnEmptyData) {
    struct Case {
        std::int32_t type;
        const char* call;
    };
    for (const Case c : {Case{TYPE_BYTES, "\tResultMsg rm = _pdao->savePhoto(pch, dataSize);"},
                         Case{TYPE_DOUBLES, "\tResultMsg rm = _pdao->savePhoto((double*)pch, dataSize);"}}) {
        SCOPED_TRACE(c.type);
        TestModel model;
        M_EntityTableDAO* table = model.addTable("Album");
        model.addColumn(table, 1, "photo", c.type);
        const Lines lines = linesOf(generated(model, table)["Wrapper.cpp"]);

        const Lines save = bodyOf(lines, "RMWrapper^ AlbumWrapper::savePhoto(cli::array<Byte>^ pphoto, int dataSize)");
        ASSERT_GT(save.size(), 3u);
        EXPECT_EQ(save[0], "\tif (dataSize < 0 || dataSize > (pphoto == nullptr ? 0 : pphoto->Length))");
        EXPECT_EQ(save[2], "\t\treturn gcnew RMWrapper(-1, \"savePhoto: dataSize must be from 0 to the length of pphoto\");");
        const std::size_t empty = indexOf(save, "\tif (dataSize == 0)");
        const std::size_t emptySaved = indexOf(save, "\t\tResultMsg rm = _pdao->savePhoto(NULL, 0);");
        const std::size_t pinned = indexOf(save, "\tpin_ptr<Byte> pp = &pphoto[0];");
        const std::size_t saved = indexOf(save, c.call);
        ASSERT_LT(saved, save.size());
        ASSERT_LT(empty, pinned) << "the empty array is pinned";
        EXPECT_LT(3u, empty);
        EXPECT_EQ(emptySaved, empty + 2);
        EXPECT_EQ(save[empty + 3], "\t\treturn gcnew RMWrapper(rm.rCode, rm.rMsg);");
        EXPECT_LT(empty + 3, pinned);
        EXPECT_LT(pinned, saved);
        // Nothing before the refusal reads the array or calls the DAO.
        for (std::size_t i = 0; i < empty; ++i) EXPECT_EQ(save[i].find("_pdao"), std::string::npos) << save[i];

        const Lines get = bodyOf(lines, "RMWrapper^ AlbumWrapper::getPhoto(cli::array<Byte>^% pphoto, int% dataSize)");
        const std::size_t fetched = indexOf(get, "\tResultMsg rm = _pdao->getPhoto(pdata, size);");
        const std::size_t missing = indexOf(get, "\tif (pdata == NULL || size < 0)");
        const std::size_t made = indexOf(get, "\tpphoto = gcnew cli::array<Byte>(size);");
        const std::size_t guarded = indexOf(get, "\tif (size > 0)");
        const std::size_t copied = indexOf(get, "\t\tMarshal::Copy((IntPtr)pdata, pphoto, 0, size);");
        ASSERT_LT(copied, get.size()) << "the get accessor copies without a guard";
        ASSERT_LT(missing, made) << "a missing blob is copied";
        EXPECT_EQ(missing, fetched + 1);
        EXPECT_EQ(get[missing + 2], "\t\tsize = 0;");
        EXPECT_LT(missing + 3, made);
        EXPECT_LT(made, guarded);
        EXPECT_EQ(copied, guarded + 2);
        EXPECT_EQ(indexOf(get, "\tdataSize = size;"), copied + 2);
    }
}

// A header or source that holds a byte outside ASCII starts with EF BB BF, whichever text brings
// it in; a file of ASCII bytes keeps its bytes; the scaffold never starts with one; Never writes
// none.
TEST(WrapperNativeData, FilesThatAreNotAsciiStartWithTheUtf8ByteOrderMark) {
    const std::string mark = "\xEF\xBB\xBF";
    struct Case {
        const char* what;
        const char* defaultValue;
        const char* remark;
        bool headerMarked;
        bool sourceMarked;
    };
    for (const Case c : {Case{"ASCII", "\"Bern\"", "city", false, false},
                         Case{"a remark", "\"Bern\"", "Z\xC3\xBCrich", true, false},
                         Case{"a default", "\"Z\xC3\xBCrich\"", "city", false, true},
                         Case{"both", "\"\xE6\x9D\xB1\xE4\xBA\xAC\"", "\xE2\x89\x88 km\xC2\xB2", true, true}}) {
        SCOPED_TRACE(c.what);
        TestModel model;
        M_EntityTableDAO* table = model.addTable("Place", "..1,..1,..1,..1,..1,..1,..1");
        model.addColumn(table, 1, "city", TYPE_TEXT, c.defaultValue, c.remark);
        std::map<std::string, std::string> files = generated(model, table);
        std::map<std::string, std::string> unmarked = generated(model, table, ByteOrderMark::Never);

        EXPECT_EQ(files["Wrapper.h"].starts_with(mark), c.headerMarked);
        EXPECT_EQ(files["Wrapper.cpp"].starts_with(mark), c.sourceMarked);
        for (const char* file : {"Wrapper.h", "Wrapper.cpp"}) {
            const bool marked = files[file].starts_with(mark);
            EXPECT_EQ(files[file].substr(marked ? mark.size() : 0), unmarked[file]) << file;
            EXPECT_FALSE(unmarked[file].starts_with(mark)) << file;
        }
        EXPECT_EQ(files[".cs"], unmarked[".cs"]);
        EXPECT_FALSE(files[".cs"].starts_with(mark));
    }
}

}  // namespace
