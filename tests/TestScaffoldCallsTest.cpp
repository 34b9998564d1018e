// The lines of the test scaffold's sections: the attribute values by type code, the blob
// accessors' calls, and the find and del calls with their argument variables.

#include "TestScaffoldTest.h"

using namespace VantrelSpace;
using namespace testing_support::scaffold;
using testing_support::visible;

namespace {

// The switch text "001,001" turns on the first two sections: the first creates p1 and p2, assigns
// their attributes and saves them, the second assigns and saves again. Each column has a different
// type code, so one scaffold shows the value written for every code in both sections.
TEST_F(Scaffold, AttributeValuesByTypeCode) {
    M_EntityTableDAO* table = addTable("T", "001,001");
    model.addColumn(table, 1, "i", TYPE_INT);
    model.addColumn(table, 2, "s", TYPE_TEXT);
    model.addColumn(table, 3, "d", TYPE_DOUBLE);
    model.addColumn(table, 4, "b", TYPE_BYTES);
    model.addColumn(table, 5, "v", TYPE_DOUBLES);
    // 9 stands for a type code the generator has no value for: the attribute line is still
    // written, with nothing between the equals sign and the semicolon.
    model.addColumn(table, 6, "u", 9);
    const std::string text = scaffoldOf(table);

    // Blob columns get no attribute line; the text attribute is left empty the second time.
    const std::string first = "\t\tTWrapper p2 = new TWrapper();\n"
                              "\t\tp2._i = 1; \n"
                              "\t\tp2._s = \"\"; \n"
                              "\t\tp2._d = 0.0; \n"
                              "\t\tp2._u = ; \n"
                              "\t\trm = p2.save(); \n";
    const std::string second = "\n"
                               "\t\tp2._i = 1; \n"
                               "\t\tp2._s = ; \n"
                               "\t\tp2._d = 0.0; \n"
                               "\t\tp2._u = ; \n"
                               "\t\trm = p2.save(); \n"
                               "}\n";
    // Searched for anywhere in the text, since the blob blocks of the first section and the whole
    // second section come after p2's first save.
    EXPECT_NE(text.find(first), std::string::npos) << visible(text);
    // With only two items in the switch text the later sections are off, so p2's second assignment
    // must run right up to the closing brace. The leading line break in the expected text is the
    // blank line after p1's save.
    EXPECT_TRUE(text.ends_with(second)) << visible(text);
    // The dot and underscore matter: they mark an attribute assignment, whereas the blob columns
    // do appear in the text through their save and get accessors.
    EXPECT_EQ(text.find("._b"), std::string::npos);
    EXPECT_EQ(text.find("._v"), std::string::npos);
}

// Compares the whole file, so the blank lines count too. With no blob columns p2's first save is
// followed by one blank line, and the second section opens with another, which makes the two blank
// lines in the middle.
TEST_F(Scaffold, TableWithoutColumnsCreatesAndSavesOnly) {
    const std::string text = scaffoldOf(addTable("T", "001,001"));
    EXPECT_EQ(visible(text), visible(kHead +
                                     "\n"
                                     "\t\tTWrapper p1 = new TWrapper();\n"
                                     "\t\trm = p1.save(); \n"
                                     "\n"
                                     "\t\tTWrapper p2 = new TWrapper();\n"
                                     "\t\trm = p2.save(); \n"
                                     "\n"
                                     "\n"
                                     "\t\trm = p1.save(); \n"
                                     "\n"
                                     "\t\trm = p2.save(); \n"
                                     "}\n"));
}

// Every blob column takes two numbers, one for its save block and one for its get block: a has 1
// and 2, b has 3 and 4. The number is part of each local's name (filePath3, content3), which keeps
// the blocks of one instance apart.
TEST_F(Scaffold, BlobBlocksAreNumberedAfreshForEachInstance) {
    M_EntityTableDAO* table = addTable("T", "001");
    model.addColumn(table, 1, "a", TYPE_BYTES);
    model.addColumn(table, 2, "b", TYPE_DOUBLES);
    buildCatalogue(table);

    std::string content;
    // The 2 selects the instance the calls are made on, p2; it does not shift the block numbers,
    // which still start at 1.
    inspect.genBlobTestLines(content, 2);
    EXPECT_EQ(visible(content), visible("\n"
                                        "\t\tstring filePath1 = \"D:/1.bmp\";\n"
                                        "\t\tbyte[] content1 = File.ReadAllBytes(filePath1);\n"
                                        "\t\tp2.saveA(content1, content1.Length);\n"
                                        "\n"
                                        "\t\tstring filePath2 = \"D:/1.bmp\";\n"
                                        "\t\tbyte[] content2 = File.ReadAllBytes(filePath2);\n"
                                        "\t\tbyte[] outData2 = null;\n"
                                        "\t\tint count2 = 0;\n"
                                        "\t\tp2.getA(ref outData2, ref count2);\n"
                                        "\n"
                                        "\t\tstring filePath3 = \"D:/1.bmp\";\n"
                                        "\t\tbyte[] content3 = File.ReadAllBytes(filePath3);\n"
                                        "\t\tp2.saveB(content3, content3.Length);\n"
                                        "\n"
                                        "\t\tstring filePath4 = \"D:/1.bmp\";\n"
                                        "\t\tbyte[] content4 = File.ReadAllBytes(filePath4);\n"
                                        "\t\tbyte[] outData4 = null;\n"
                                        "\t\tint count4 = 0;\n"
                                        "\t\tp2.getB(ref outData4, ref count4);\n"
                                        "\n"));

    // In the file both instances use the numbers 1 to 4.
    const std::string text = scaffoldOf(table);
    // Column b's save block is the third for p1 and for p2 alike. If the count ran on from p1 to
    // p2, p2 would start at content5 and save b with content7, so the absence of content5 shows
    // the restart.
    EXPECT_NE(text.find("\t\tp1.saveB(content3, content3.Length);\n"), std::string::npos);
    EXPECT_NE(text.find("\t\tp2.saveB(content3, content3.Length);\n"), std::string::npos);
    EXPECT_EQ(text.find("content5"), std::string::npos);
}

// Table T with the columns a (int, findable), s (text) and u (unknown type code 9, findable).
class ScaffoldCalls : public Scaffold {
protected:
    // The base class is constructed first, so its model is ready when the table is added here. The
    // table starts without columns because some tests need a different set.
    ScaffoldCalls() { table = addTable("T", ""); }

    // The numbers 1 to 3 are what the key texts of the interfaces refer to: "1#2" means a and s.
    // The trailing 1 makes a column findable, which alone yields a FindByA and a FindByU call
    // without any interface being added.
    void addColumns() {
        model.addColumn(table, 1, "a", TYPE_INT, "", "", 1);
        model.addColumn(table, 2, "s", TYPE_TEXT);
        model.addColumn(table, 3, "u", 9, "", "", 1);
    }
    // Sets the switch text and generates anew, so one test can compare several switch texts on the
    // same table. The fifth item governs the find calls and the sixth the del calls.
    std::string callsWith(const std::string& whiteBoxSet) {
        table->_whiteBoxSet = whiteBoxSet;
        return scaffoldOf(table);
    }

    M_EntityTableDAO* table;
};

// One number is taken per call, not per variable, and the count starts at 4. The calls for
// findable columns come first, then the added interfaces: FindByA has 4, FindByU 5, QueryByAS 6
// for both a6 and s6, then DelByA 7 and DelByAS 8.
TEST_F(ScaffoldCalls, VariablesAreNumberedAcrossFindAndDelCalls) {
    addColumns();
    model.addFindInterface(table, "QueryByAS", "1#2");
    model.addDelInterface(table, "DelByA", "1");
    // The key entry "1,x" selects column 1 just as "1" does; the expected call passes a8 and s8
    // only.
    model.addDelInterface(table, "DelByAS", "1,x#2");

    // The list keeps the name pFindList2 in every find call; only the key variables carry the
    // running number.
    const std::string list2 = "\t\tList<TWrapper>\t   pFindList2 = new List<Twrapper>();\n";
    // The column of unknown type gets no declaration, but its variable still goes into the call.
    const std::string findCalls = "\n"
                                  "\t\tint A4 = 0;\n" + list2 +
                                  "\t\trm = TWrapper.FindByA(A4, pFindList2);\n"
                                  "\n" + list2 +
                                  "\t\trm = TWrapper.FindByU(U5, pFindList2);\n"
                                  "\n"
                                  "\t\tint a6 = 0;\n"
                                  "\t\tString^ s6 = ;\n" + list2 +
                                  "\t\trm = TWrapper.QueryByAS(a6,s6, pFindList2);\n";
    EXPECT_EQ(visible(callsWith("000,000,000,000,001")), visible(kHead + findCalls + "}\n"));

    const std::string delCalls = "\n"
                                 "\t\tint a7 = 0;\n"
                                 "\t\trm = TWrapper.DelByA(a7);\n"
                                 "\n"
                                 "\t\tint a8 = 0;\n"
                                 "\t\tString^ s8 = ;\n"
                                 "\t\trm = TWrapper.DelByAS(a8,s8);\n";
    // The find calls have used 4, 5 and 6, so the first del call continues at 7.
    EXPECT_EQ(visible(callsWith("000,000,000,000,001,001")), visible(kHead + findCalls + delCalls + "}\n"));

    // With the find calls off the del calls start at 4.
    EXPECT_EQ(visible(callsWith("000,000,000,000,000,001")),
              visible(kHead +
                      "\n"
                      "\t\tint a4 = 0;\n"
                      "\t\trm = TWrapper.DelByA(a4);\n"
                      "\n"
                      "\t\tint a5 = 0;\n"
                      "\t\tString^ s5 = ;\n"
                      "\t\trm = TWrapper.DelByAS(a5,s5);\n"
                      "}\n"));
}

// The compilable form: the text attribute gets its two quotation marks in both assignments, an
// unknown type the default value, and every call's locals a block of their own.
TEST_F(ScaffoldCalls, CompilableFormFillsTheValuesAndPassesTheListByReference) {
    addColumns();
    model.addFindInterface(table, "QueryByAS", "1#2");
    // An interface without keys declares no variable but still uses up a number: QueryAll takes 7,
    // so the del call below has a8 and s8.
    model.addFindInterface(table, "QueryAll", "");
    model.addDelInterface(table, "DelByAS", "1,x#2");
    generator.setScaffoldForm(ScaffoldForm::Compilable);
    const std::string list2 = "\t\t\tList<TWrapper>\t   pFindList2 = new List<TWrapper>();\n";
    // The first section is off and the second on, so p1 and p2 are created without being saved
    // before the second section assigns to them. The braces around each call let pFindList2 be
    // declared again every time.
    EXPECT_EQ(visible(callsWith("000,001,000,000,001,001")),
              visible(kCompilableHead +
                      "\n"
                      "\t\tTWrapper p1 = new TWrapper();\n"
                      "\t\tTWrapper p2 = new TWrapper();\n"
                      "\n"
                      "\t\tp1._a = 1; \n"
                      "\t\tp1._s = \"\"; \n"
                      "\t\tp1._u = default; \n"
                      "\t\trm = p1.save(); \n"
                      "\n"
                      "\t\tp2._a = 1; \n"
                      "\t\tp2._s = \"\"; \n"
                      "\t\tp2._u = default; \n"
                      "\t\trm = p2.save(); \n"
                      "\n"
                      "\t\t{\n"
                      "\t\t\tint A4 = 0;\n" + list2 +
                      "\t\t\trm = TWrapper.FindByA(A4, ref pFindList2);\n"
                      "\t\t}\n"
                      "\n"
                      "\t\t{\n"
                      "\t\t\tobject U5 = null;\n" + list2 +
                      "\t\t\trm = TWrapper.FindByU(U5, ref pFindList2);\n"
                      "\t\t}\n"
                      "\n"
                      "\t\t{\n"
                      "\t\t\tint a6 = 0;\n"
                      "\t\t\tstring s6 = \"\";\n" + list2 +
                      "\t\t\trm = TWrapper.QueryByAS(a6,s6, ref pFindList2);\n"
                      "\t\t}\n"
                      "\n"
                      "\t\t{\n" + list2 +
                      "\t\t\trm = TWrapper.QueryAll(ref pFindList2);\n"
                      "\t\t}\n"
                      "\n"
                      "\t\t{\n"
                      "\t\t\tint a8 = 0;\n"
                      "\t\t\tstring s8 = \"\";\n"
                      "\t\t\trm = TWrapper.DelByAS(a8,s8);\n"
                      "\t\t}\n" + kCompilableTail));
}

// An empty key text and a lone "#" both give no key parameters: the find call passes just the
// list, the del call nothing. The table has no columns here, so no call for a findable column gets
// in between.
TEST_F(ScaffoldCalls, EntriesWithoutKeyParameters) {
    model.addFindInterface(table, "QueryAll", "");
    model.addDelInterface(table, "DelAllRows", "#");
    EXPECT_EQ(visible(callsWith("000,000,000,000,001,001")),
              visible(kHead +
                      "\n"
                      "\t\tList<TWrapper>\t   pFindList2 = new List<Twrapper>();\n"
                      "\t\trm = TWrapper.QueryAll(pFindList2);\n"
                      "\n"
                      "\t\trm = TWrapper.DelAllRows();\n"
                      "}\n"));
}

// Column k is not findable, which leaves Q as the one find entry, and its variable is k4
// throughout.
TEST_F(ScaffoldCalls, ArgumentDeclarationByTypeCode) {
    model.addColumn(table, 1, "k", TYPE_INT);
    model.addFindInterface(table, "Q", "1");
    buildCatalogue(table);
    // Key parameters of blob types cannot come from an interface; the record is altered to reach
    // every declaration form.
    FuncInfo& query = *inspect.findFuncs().at(0);
    // Each declaration holds its own tabs and line end, so that an empty text can stand for no
    // line at all. Codes 0 and 6 declare nothing, yet k4 is still passed in the call.
    const std::pair<std::int32_t, std::string> cases[] = {
        {TYPE_INT, "\t\tint k4 = 0;\n"},       {TYPE_TEXT, "\t\tString^ k4 = ;\n"},
        {TYPE_DOUBLE, "\t\tdouble k4 = 0;\n"}, {TYPE_BYTES, "\t\tchar* k4 = 0;\n"},
        {TYPE_DOUBLES, "\t\tdouble* k4 = 0;\n"}, {0, ""},
        {6, ""},
    };
    // Set after the catalogue was built and still expected to take effect, so the switches are
    // read when the scaffold is generated.
    table->_whiteBoxSet = "000,000,000,000,001";
    // Generates straight from the catalogue already built, because the altered type code lives in
    // that record and a rebuild would take the code from column k again. Clearing files first
    // ensures that the text returned comes from this call.
    const auto scaffoldWith = [&](std::int32_t code) {
        query.paraTypes[0] = code;
        std::string fileName;
        files.clear();
        inspect.genTestScaffold(fileName, "");
        return files[fileName];
    };
    for (const auto& [code, declaration] : cases) {
        SCOPED_TRACE("type code " + std::to_string(code));
        EXPECT_EQ(visible(scaffoldWith(code)),
                  visible(kHead + "\n" + declaration +
                          "\t\tList<TWrapper>\t   pFindList2 = new List<Twrapper>();\n"
                          "\t\trm = TWrapper.Q(k4, pFindList2);\n"
                          "}\n"));
    }

    // Compiled, each code has a C# type and a value, and a code without a type an object.
    generator.setScaffoldForm(ScaffoldForm::Compilable);
    // Only the bare declaration is listed; the comparison adds the tabs and the line end, as here
    // every code, even 0, has a declaration.
    const std::pair<std::int32_t, std::string> compilable[] = {
        {TYPE_INT, "int k4 = 0;"},           {TYPE_TEXT, "string k4 = \"\";"}, {TYPE_DOUBLE, "double k4 = 0;"},
        {TYPE_BYTES, "byte[] k4 = null;"},   {TYPE_DOUBLES, "double[] k4 = null;"}, {0, "object k4 = null;"},
    };
    for (const auto& [code, declaration] : compilable) {
        SCOPED_TRACE("compilable, type code " + std::to_string(code));
        EXPECT_EQ(visible(scaffoldWith(code)),
                  visible(kCompilableHead + "\n\t\t{\n\t\t\t" + declaration + "\n" +
                          "\t\t\tList<TWrapper>\t   pFindList2 = new List<TWrapper>();\n"
                          "\t\t\trm = TWrapper.Q(k4, ref pFindList2);\n"
                          "\t\t}\n" + kCompilableTail));
    }
}

}  // namespace
