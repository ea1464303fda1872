/*
 * Exercises the table reader from raw bytes to filed records, in both the XML and the binary form.
 * WriteTable turns rows of named cells into a file's bytes, ReadTable parses them, binds the cells
 * to a record's columns and files the records by key in a Table; handlers given straight to
 * CXmlParser show the layer below. The tests run mostly on CEveryColumn. They separate faults that
 * are logged and spare the row from faults that end the file but keep the rows read so far. The
 * last tests cover CSplitter, which cuts and joins list cells.
 */
#include "data/loader/table_reader.h"

#include "base/numeric.h"
#include "content/table_writer.h"
#include "data/every_column_record.h"
#include "data/loader/record_type.h"
#include "data/loader/xml_parser.h"
#include "data/text/text_records.h"
#include "engine/log.h"

#include <gmock/gmock.h>

#include <bit>
#include <climits>
#include <set>

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;

// Runs its tests once for each table form, so any difference between the XML and the binary reader
// fails under the same expectations. Rows and Logged are made anew for each test.
class TableReader : public testing::TestWithParam<TableForm> {
protected:
    // Writes the rows in the form under test and reads them back into Rows. Rows is not cleared
    // first, so a test that reads several times clears it itself.
    TableReadResult Read(std::vector<TableSource::Cells> rows, RowFiling filing = RowFiling::ByKey) {
        const std::string file = WriteTable({"CEveryColumn", std::move(rows)}, GetParam());
        return ReadTable(file, GetParam(), RecordTypeOf<CEveryColumn>(), Rows, filing);
    }

    Table<CEveryColumn> Rows;
    LogCapture Logged;
};

INSTANTIATE_TEST_SUITE_P(BothForms, TableReader, testing::Values(TableForm::Xml, TableForm::Binary));

TEST_P(TableReader, BindsEveryKindOfColumnAndLeavesAbsentOnes) {
    // Holds quotes, an ampersand, angle brackets, a line feed and letters beyond ASCII, which XML
    // has to escape or carry as they are, and is long enough that its length does not fit in seven
    // bits.
    const std::string longText = "<\"é\" & 한>\n" + std::string(300, 'x');
    const TableReadResult result = Read({
        {{"ID", " +9 "},           {"Long", "-5000000000"}, {"Float", "1.5e2"},   {"UShort", "65535"},
         {"Short", "-3"},          {"Byte", "255"},         {"Flag", " tRUE"},    {"Text", longText},
         {"Stat", "ST_ATK"},       {"NameID", "Name_1"},    {"ShortName", " S "}, {"EndDate", "2026-01-02 03:04:05"},
         {"Offset", "1.5, 2"},     {"Spot", "4, 5"},        {"BuffID", "1, 2"},   {"Immune", "ST_HP,3"},
         {"DescID", "A, B"},       {"Level", "1,2.0"},      {"Skill_1", "4"},     {"Skill_3", "8"},
         {"Voice", "MUTE,30,a,b"}, {"Unknown", "1"}},
        {{"Stat", "77"}, {"ID", "1"}, {"ID", "2"}, {"id", "3"}, {"EndDate", "0"}, {"BuffID", ""}},
    });
    ASSERT_FALSE(result.Error) << *result.Error;
    // The second row writes ID twice and then "id". The last ID wins, and column names are matched
    // by case, so the row is filed under 2 and not 3. "Unknown" matches no column and is passed
    // over without an error.
    EXPECT_EQ(result.RowCount, 2);
    EXPECT_THAT(Logged.Errors(), ElementsAre());
    // Records are kept in file order, not sorted by key.
    ASSERT_THAT(Rows.All(), ElementsAre(Rows.Find(9), Rows.Find(2)));

    const CEveryColumn& full = *Rows.Find(9);
    EXPECT_EQ(std::tie(full.Long, full.Float, full.UShort, full.Short, full.Byte, full.Flag, full.Text, full.Stat),
              std::tuple(-5000000000, 150.0f, 65535, -3, 255, true, longText, STAT_TYPE::ST_ATK));
    EXPECT_EQ(full.NameIDSymbol.Str(), "Name_1");
    EXPECT_EQ(full.ShortNameIDSymbol.Str(), " S ") << "a text key keeps its blanks";
    EXPECT_EQ(full.EndDateTime, DateTime(2026, 1, 2, 3, 4, 5));
    // The cell has two parts, so z becomes 0.
    EXPECT_EQ(full.Offset, Vec3(1.5f, 2, 0));
    EXPECT_EQ(full.SpotVector, Vec2(4, 5));
    EXPECT_THAT(full.BuffIDList, ElementsAre(1, 2));
    // An enum list takes names and numbers side by side; 3 is ST_SPEED.
    EXPECT_THAT(full.ImmuneList, ElementsAre(STAT_TYPE::ST_HP, STAT_TYPE::ST_SPEED));
    // Text keys are cut at the comma and not trimmed, so the second one begins with a blank.
    EXPECT_THAT(full.DescIDSymbolList, ElementsAre(Symbol("A"), Symbol(" B")));
    // A part such as "2.0" is accepted for a whole number here, while CSplitter::SplitVoice
    // refuses "3.0" for the same kind of element.
    EXPECT_THAT(full.LevelList.value(), ElementsAre(1, 2));
    // The numbered columns fill one array from index 0. Skill_2 is not written and stays 0, and
    // Skill_3 keeps its own place.
    EXPECT_THAT(full.SkillIDs, ElementsAre(4, 0, 8));
    EXPECT_THAT(full.Voices, ElementsAre("a", "b"));
    EXPECT_EQ(full.Mute, 30);

    const CEveryColumn& sparse = *Rows.Find(2);
    // A number that no enumerator has is kept without complaint; just unknown names are refused.
    EXPECT_EQ(int(sparse.Stat), 77);
    EXPECT_EQ(sparse.Text, "unset");
    EXPECT_EQ(sparse.NameIDSymbol.Str(), "undefined");
    // The date "0" stands for no end.
    EXPECT_EQ(sparse.EndDateTime, DateTime::Max());
    EXPECT_TRUE(sparse.BuffIDList.empty());
    // A list column that is not written stays unset, while BuffID, written as empty text, became
    // an empty list.
    EXPECT_FALSE(sparse.LevelList);
}

TEST_P(TableReader, ABadNumberOrDateIsLoggedAndSparesTheRow) {
    const TableReadResult result = Read({{{"ID", "5"},
                                          {"Long", "12a"},
                                          {"Float", "1,5"},
                                          {"UShort", "65536"},
                                          {"Skill_2", "2147483648"},
                                          {"EndDate", "2026-13-01"},
                                          {"Ratio", "1.5"},
                                          {"Text", "kept"}}});
    // Each of these cells is logged, takes an empty value and lets reading go on, so Text after
    // them is still bound. The limits are missed by one: 65536 for a UShort and 2147483648 for an
    // int.
    EXPECT_FALSE(result.Error);
    EXPECT_EQ(Rows.Find(5)->UShort, 0);
    EXPECT_EQ(Rows.Find(5)->Ratio, 0) << "the empty value of its type";
    // An unreadable date ends up like no end date at all, so the row does not expire.
    EXPECT_EQ(Rows.Find(5)->EndDateTime, DateTime::Max());
    EXPECT_EQ(Rows.Find(5)->Text, "kept");
    // The messages come in cell order and name record, key, column and text. The ID is the first
    // cell, so the key 5 is known by the time they are written.
    EXPECT_THAT(Logged.Errors(), ElementsAre("Error int.TryParse [CEveryColumn , 5 , Long : 12a]",
                                             "Error float.TryParse [CEveryColumn , 5 , Float : 1,5]",
                                             "Error ushort.TryParse [CEveryColumn , 5 , UShort : 65536]",
                                             "Error int.TryParse [CEveryColumn , 5 , Skill_2 : 2147483648]",
                                             "Error ParseDateTime Value : 2026-13-01",
                                             "Error parse.TryParse [CEveryColumn , 5 , Ratio : 1.5]"));
}

TEST_P(TableReader, AVectorReadsItsFirstThreePartsAndZeroForAnyOtherOrUnreadablePart) {
    Read({{{"ID", "1"}, {"Offset", "1.5, 2,,9"}}, {{"ID", "2"}, {"Offset", "x,-2"}}, {{"ID", "3"}, {"Offset", ""}}});
    // The empty third part reads as 0 and the 9 after it is dropped. None of these cells is
    // logged, unlike a bad cell in a plain float column.
    EXPECT_EQ(Rows.Find(1)->Offset, Vec3(1.5f, 2, 0));
    EXPECT_EQ(Rows.Find(2)->Offset, Vec3(0, -2, 0));
    EXPECT_EQ(Rows.Find(3)->Offset, Vec3(0));
    EXPECT_THAT(Logged.Errors(), ElementsAre());
}

TEST_P(TableReader, AFloatCellReadsAsAFullParseOfItWould) {
    // Covers signs, blanks, a missing digit on either side of the point, exponents and refused
    // texts. 16777216 is 2 to the 24th, and 16777217 is the first whole number a float cannot
    // hold, so a shortcut through whole numbers would show up there.
    const char* texts[] = {"0.1",       "12.5",     "-3",       "-0",        "16777216",  "16777217",
                           "1677721.7", "0.000001", "9.999999", "3.4028235", ".5",        "5.",
                           "1e3",       " 2.5",     "1.2.3",    "-",         "123456789", "1.0f"};
    std::vector<TableSource::Cells> rows;
    for (int id = 0; id < int(std::size(texts)); ++id)
        rows.push_back({{"ID", std::to_string(id)}, {"Float", texts[id]}});
    Read(rows);
    for (int id = 0; id < int(std::size(texts)); ++id) {
        // Where the full parse refuses the text, the column has to be 0.
        const float wanted = ParseFloat(texts[id]).value_or(0);
        ASSERT_TRUE(Rows.Find(id)) << texts[id];
        // Comparing bits instead of values tells -0 from 0, which == would treat as equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(Rows.Find(id)->Float), std::bit_cast<uint32_t>(wanted)) << texts[id];
    }
}

TEST_P(TableReader, AnyOtherBadCellEndsTheFileAndKeepsEarlierRows) {
    // One cell per cause: an enum name in the wrong case, a short and a byte out of range, a flag
    // that is not a word, an empty or too large list part, a mute prefix without its number, a
    // point with one coordinate. The last cell overwrites the row's ID with 1, a key already
    // taken.
    const TableSource::Cells bad = {{"Stat", "st_atk"}, {"Short", "32768"}, {"Byte", "-1"},
                                    {"Flag", "1"},      {"BuffID", "1,,2"}, {"Level", "256"},
                                    {"Voice", "MUTE"},  {"Spot", "1"},      {"ID", "1"}};
    for (const auto& cell : bad) {
        // Drops the row kept from the previous case; otherwise key 1 would already be taken.
        Rows.Clear();
        const TableReadResult result = Read({{{"ID", "1"}}, {{"ID", "2"}, cell}, {{"ID", "3"}}});
        EXPECT_TRUE(result.Error) << cell.first;
        EXPECT_THAT(result.RowError, HasSubstr("CEveryColumn xml error line:4, msg:")) << cell.first;
        // Row 1 stays, the faulty row 2 is not filed, and row 3 is not reached.
        EXPECT_THAT(Rows.All(), ElementsAre(Rows.Find(1))) << cell.first;
    }
}

TEST_P(TableReader, TolerantFilingKeepsTheFirstRowOfAKey) {
    const auto result = Read({{{"ID", "1"}, {"Text", "first"}}, {{"ID", "1"}}, {{"ID", "2"}}}, RowFiling::FirstKeyWins);
    EXPECT_FALSE(result.Error);
    // The dropped row is not counted: three rows are written and two are reported.
    EXPECT_EQ(result.RowCount, 2);
    EXPECT_EQ(Rows.Find(1)->Text, "first");
    EXPECT_FALSE(Logged.Contains("Duplicate Key")) << "only text rows are logged";

    Table<CTextNetwork> texts;
    const std::string file =
        WriteTable({"CTextNetwork", {{{"ID", "E1"}, {"English", "Lost"}}, {{"ID", "E1"}}}}, GetParam());
    EXPECT_EQ(ReadTable(file, GetParam(), RecordTypeOf<CTextNetwork>(), texts, RowFiling::FirstKeyWins).RowCount, 1);
    EXPECT_TRUE(Logged.Contains("CTextNetwork xml error , Duplicate Key : E1"));
}

TEST_P(TableReader, AListKeepsEveryRowInOrderUnderATakenKeyAndLetsGoOfItOnceRead) {
    const std::string file =
        WriteTable({"CEveryColumn", {{{"ID", "2"}}, {{"ID", "1"}}, {{"ID", "2"}, {"Text", "again"}}}}, GetParam());
    // Unlike ReadTable's filing by key, this handler adds each record to the list even when its
    // key is taken, so both rows with ID 2 survive.
    CXmlDataListHandler handler(RecordTypeOf<CEveryColumn>(), Rows);
    const TableReadResult result = CXmlDataHandlerBase::ReadData(file, GetParam(), handler);
    EXPECT_FALSE(result.Error);
    EXPECT_EQ(result.RowCount, 3);
    EXPECT_EQ(handler.DataCnt(), 3);
    std::vector<std::pair<int, std::string>> rows;
    // Records hands out untyped pointers. The cast is valid because the table was filled through
    // the record type of CEveryColumn.
    for (const void* record : Rows.Records())
        rows.emplace_back(static_cast<const CEveryColumn*>(record)->ID, static_cast<const CEveryColumn*>(record)->Text);
    EXPECT_THAT(rows, ElementsAre(std::pair(2, "unset"s), std::pair(1, "unset"s), std::pair(2, "again"s)));

    // After the release the handler has no list, and its count is back to 0.
    handler.Release();
    EXPECT_FALSE(handler.DataList());
    EXPECT_EQ(handler.DataCnt(), 0);
}

TEST_P(TableReader, MalformedUtf8BecomesTheReplacementCharacter) {
    // The byte FF cannot occur in UTF-8. It is replaced by one U+FFFD, the letters around it stay,
    // and the row is still read.
    Read({{{"ID", "1"}, {"Text", "a\xFFz"}}});
    EXPECT_EQ(Rows.Find(1)->Text, "a\uFFFDz");
}

TEST(TableKeys, EveryKeyIsFoundAmongManyWhateverTheirSpacing) {
    // The key patterns strain a hash table in different ways: the ends of the int range, a dense
    // run, multiples of 65536 that share their low 16 bits, and negative steps of 7. No key occurs
    // twice, so the count below must equal the list's length.
    std::vector<int> keys{0, INT_MAX, INT_MIN};
    for (int i = 1; i <= 3000; ++i) keys.push_back(i);
    for (int i = 1; i <= 1000; ++i) keys.push_back(i << 16);
    for (int i = 1; i <= 500; ++i) keys.push_back(-7 * i);
    TableSource source{"CEveryColumn"};
    for (const int key : keys) source.Rows.push_back({{"ID", std::to_string(key)}, {"Text", std::to_string(key)}});

    Table<CEveryColumn> rows;
    ASSERT_FALSE(
        ReadTable(WriteTable(source, TableForm::Binary), TableForm::Binary, RecordTypeOf<CEveryColumn>(), rows).Error);
    ASSERT_EQ(rows.Count(), int(keys.size()));
    for (const int key : keys) {
        ASSERT_TRUE(rows.Find(key)) << key;
        EXPECT_EQ(rows.Find(key)->Text, std::to_string(key));
    }
    // Each missing key lies next to a stored one or continues a pattern: 3001 follows the dense
    // run, and 1001 << 16 is the next multiple. A lookup must end without a match instead of
    // stopping at a neighbour.
    for (const int missing : {3001, 65537, -1, 1001 << 16, INT_MAX - 1}) EXPECT_FALSE(rows.Find(missing)) << missing;

    // A taken key keeps its first row; after a clear the table is empty until it is read again.
    const std::string again = WriteTable({"CEveryColumn", {{{"ID", "5"}, {"Text", "again"}}}}, TableForm::Xml);
    // ReadTable adds to what the table already holds, so key 5 collides with the row from the
    // first read.
    ReadTable(again, TableForm::Xml, RecordTypeOf<CEveryColumn>(), rows, RowFiling::FirstKeyWins);
    EXPECT_EQ(rows.Find(5)->Text, "5");
    rows.Clear();
    EXPECT_FALSE(rows.Find(5));
    ReadTable(again, TableForm::Xml, RecordTypeOf<CEveryColumn>(), rows);
    EXPECT_EQ(rows.Find(5)->Text, "again");
    EXPECT_FALSE(rows.Find(1));
}

TEST(TableXml, ReadsReferencesAndPassesOverAllButRows) {
    Table<CEveryColumn> rows;
    // Packs the odd parts into one text: a byte order mark, an encoding name that is not followed,
    // a root name outside ASCII, a comment, and a row inside CDATA that must stay text.
    const auto result = ReadTable(
        "\xEF\xBB\xBF<?xml encoding='latin1'?><표><!-- - --><![CDATA[<CEveryColumn/>]]>&lt;"
        "<CEveryColumn ID = '1' Text='&#66;&#x42;&amp;\"<\t&#0;' ></CEveryColumn ><Other/></표>",
        TableForm::Xml, RecordTypeOf<CEveryColumn>(), rows);
    ASSERT_FALSE(result.Error) << *result.Error;
    // Decimal and hexadecimal references both give B, a bare < and a tab are allowed inside a
    // value, and a reference to character 0 becomes U+FFFD.
    EXPECT_EQ(rows.Find(1)->Text, "BB&\"<\t\uFFFD");
    EXPECT_EQ(result.RecordsAdded, 1);
    // RowCount takes in every element under the root, Other included, while RecordsAdded counts
    // the one that became a record.
    EXPECT_EQ(result.RowCount, 2);
}

TEST(TableXml, RowsNamedAfterADerivedClassAreReadAsTheTablesOwnRecords) {
    Table<CTextBase> rows;
    const auto result = ReadTable(R"(<Texts><CTextCharacter ID="HERO_1" English="Ashe"/>
        <CTextSkill ID="SKILL_1" English="Cleave"/><CEveryColumn ID="STRAY"/></Texts>)",
                                  TableForm::Xml, RecordTypeOf<CTextBase>(), rows);
    ASSERT_FALSE(result.Error) << *result.Error;
    // CEveryColumn is no text class, so the row named after it is passed over without an error.
    EXPECT_EQ(rows.Count(), 2);
    // Text rows are filed under the hash of their ID, so a lookup goes through Symbol.
    EXPECT_EQ(rows.Find(Symbol("HERO_1").HashCode().Value)->English, "Ashe");
    EXPECT_EQ(rows.Find(Symbol("SKILL_1").HashCode().Value)->English, "Cleave");
    EXPECT_FALSE(rows.Find(Symbol("STRAY").HashCode().Value));
}

TEST(TableXml, SaysWhatIsWrongAndWhere) {
    // Each pair is a faulty text and a part of its message. The positions are line and column of
    // the last character read: in the first case that is the quote that closes b's value, the
    // eighth character. The open elements are listed from the innermost outwards, so b comes
    // before a.
    const std::pair<const char*, const char*> cases[] = {
        {"<a b='1'c='2'/>", "Whitespace is expected.. At (1,8)"},
        {"<a\n b;", "Expected '=' but got ;. At (2,4)"},
        {"<a><b><!-- x", "Unexpected end of stream. Element stack content is b,a. At (1,12)"},
        {"<a b='1", "Unexpected end of stream."},
        {"</a>", "Unexpected end of stream."},
        {"<a>&nbsp;</a>", "General non-predefined entity"},
        {"<1/>", "XML name start character is expected."},
        {"<a><b>", "Insufficient close tag: b"},
        {"<a></b>", "End tag mismatch: expected a but found b"},
        {"<!DOCTYPE a>", "This parser does not support document type."},
        {"<![IF[", "Invalid declaration markup. At"},
        {"<!-- a -- b -->", "'--' is not allowed inside comment markup."},
        {"<a b=1/>", "Invalid attribute value markup."},
    };
    for (const auto& [xml, message] : cases) {
        Table<CEveryColumn> rows;
        // If no error comes back, the empty text holds no message and the case fails.
        EXPECT_THAT(ReadTable(xml, TableForm::Xml, RecordTypeOf<CEveryColumn>(), rows).Error.value_or(""),
                    HasSubstr(message));
    }
}

TEST(TableBinary, SkipsStrayIndicesAndEndsWhereTheBytesRunOut) {
    // The literal is split after its length byte, 12, because the C that follows would otherwise
    // be read as part of the hex escape.
    const std::string name =
        "\x0c"
        "CEveryColumn";
    // The s suffix makes a std::string that keeps its zero bytes; a plain literal would end at the
    // first one.
    const std::string one = "\x01\0\0\0"s, huge = "\xff\xff\xff\x7f", negative = "\xff\xff\xff\xff";
    const std::string names = one + "\x02ID";
    // A row is its cell count and then, for each cell, the index of a column name, a length byte
    // and the text. The three cells point to index 0, which is ID, to 1, which is past the single
    // name, and to a negative index.
    const std::string row = "\x03\0\0\0"s + "\0\0\0\0\x01"s + "7" + one + "\x01x" + negative + "\x01y";

    Table<CEveryColumn> rows;
    const auto read = [&](const std::string& bytes) {
        rows.Clear();
        return ReadTable(bytes, TableForm::Binary, RecordTypeOf<CEveryColumn>(), rows);
    };

    const LogCapture logged;
    // Bytes after the announced rows are ignored.
    EXPECT_FALSE(read(name + one + names + row + "trailing").Error);
    EXPECT_TRUE(rows.Find(7));
    // The index past the names is logged with row 0 and cell 1; the negative one is skipped in
    // silence. The row itself is still filed under 7.
    EXPECT_THAT(logged.Errors(), ElementsAre("Parsing Error 0, 1, indx : 1 , value x"));

    // The header promises far more rows than follow. Reading ends in an error, but the row that
    // was there is kept.
    EXPECT_TRUE(read(name + huge + names + row).Error);
    EXPECT_TRUE(rows.Find(7));
    // These texts announce more names, cells or characters than they hold, so reading has to stop
    // at the last byte with an error.
    for (const std::string& forged :
         {name + one + huge, name + one + names + huge, negative + "\x07", negative + negative})
        EXPECT_TRUE(read(forged).Error);
    EXPECT_FALSE(read("").Error);

    // A count below zero only drives no loop: no rows, or a row without cells.
    const auto noRows = read(name + negative + names);
    EXPECT_FALSE(noRows.Error);
    // The count is handed back as the file gives it, so a caller can see a value below zero.
    EXPECT_EQ(noRows.RowCount, -1);
    EXPECT_EQ(rows.Count(), 0);
    const auto bareRow = read(name + one + names + negative);
    EXPECT_FALSE(bareRow.Error);
    EXPECT_EQ(bareRow.RowCount, 1);
    // Without any cell the record keeps its default ID and is filed under 0.
    EXPECT_TRUE(rows.Find(0));
}

/// Writes down what a parse tells its handler, and refuses a row whose ID came before.
struct RecordingHandler : CXmlParser::IContentHandler {
    void OnStartParsing(CXmlParser&) override { Events.push_back("start"); }
    void OnEndParsing(CXmlParser&) override { Events.push_back("end"); }
    // Called for the root of an XML text as well, so its name is among the events; the binary form
    // has no root and starts with the first row.
    void OnStartElement(std::string_view name, const CXmlParser::IAttrList& attributes) override {
        std::string event(name);
        for (int i = 0; i < attributes.Length(); ++i)
            event += " " + std::string(attributes.GetName(i)) + "=" + std::string(attributes.GetValue(i));
        const auto id = attributes.GetValue("ID");
        // insert reports whether the ID was new. The parser takes KeyErrorCount off the number of
        // rows it gives back, which is how a refused row goes uncounted. An element without an ID
        // is not checked.
        if (id && !Ids.insert(std::string(*id)).second) ++KeyErrorCount;
        Events.push_back(event);
    }

    std::set<std::string> Ids;
    std::vector<std::string> Events;
};

TEST(TableParser, CountsTheRowsThatShouldHaveArrivedInEitherForm) {
    const std::pair<const char*, int> cases[] = {
        {"<Rows/>", 0},
        {"<Rows>\n<R ID='1'/><R ID='2'></R><!-- --><R ID='1'/></Rows>", 2},
    };
    for (const auto& [xml, count] : cases) {
        RecordingHandler handler;
        CXmlParser parser;
        // Starts at a value no case expects, so a parser that leaves it unset for a text without
        // rows is noticed.
        int parsed = 99;
        parser.Parse(xml, handler, parsed);
        // The second text has three rows and repeats one ID, so 3 - 1 = 2. Neither the root nor
        // the comment counts.
        EXPECT_EQ(parsed, count) << xml;
        EXPECT_EQ(handler.Events.front(), "start");
        EXPECT_EQ(handler.Events.back(), "end");
    }

    RecordingHandler repeated;
    int parsed = 0;
    CXmlParser().Parse("<Rows><R ID='1' ID='3'/></Rows>", repeated, parsed);
    // Both ID attributes reach the handler; a repeated name within one element is not a fault.
    EXPECT_THAT(repeated.Events, ElementsAre("start", "Rows", "R ID=1 ID=3", "end"));

    const std::string one = "\x01\0\0\0"s, two = "\x02\0\0\0"s, negative = "\xff\xff\xff\xff";
    const std::string id = "\0\0\0\0\x01"s + "1";
    // Rows: an ID with a text; a cell of an unknown name and one of a negative index; the same ID again; no cells.
    const std::string bytes = "\x01R"s + "\x04\0\0\0"s + two + "\x02ID" + "\x04Text" + two + id + one + "\x01t" + two +
                              "\x05\0\0\0\x01z"s + negative + "\x01y" + one + id + "\0\0\0\0"s;
    RecordingHandler handler;
    const LogCapture logged;
    CXmlParser().ParseBinary(bytes, handler, parsed);
    // Four rows are announced and the third repeats ID 1, so 4 - 1 = 3. Rows left without a usable
    // cell still count.
    EXPECT_EQ(parsed, 3);
    EXPECT_THAT(handler.Events, ElementsAre("start", "R ID=1 Text=t", "R", "R ID=1", "R", "end"));
    // Row 1, cell 0 points past the two names and is logged. The negative index beside it leaves
    // no trace.
    EXPECT_THAT(logged.Errors(), ElementsAre("Parsing Error 1, 0, indx : 5 , value z"));
}

/// Keeps what the attribute list of each row told about itself.
struct ViewingHandler : CXmlParser::IContentHandler {
    void OnStartElement(std::string_view, const CXmlParser::IAttrList& attributes) override {
        // Names and values are kept as views and do not own their characters; just the ID is
        // copied into a string.
        Seen.push_back({attributes.IsEmpty(), attributes.Names(), attributes.Values(),
                        std::string(attributes.GetValue("ID").value_or("none"))});
    }

    struct Row {
        bool IsEmpty;
        std::vector<std::string_view> Names, Values;
        std::string Id;
    };
    std::vector<Row> Seen;
};

TEST(TableXml, TheAttributeListKeepsRepeatedNamesInOrderAndFindsTheFirst) {
    // Held in a variable because the handler's views are read after Parse has returned.
    const std::string xml = "<Rows><R ID='4' Text='a' ID='5'/><R/></Rows>";
    ViewingHandler handler;
    int parsed = 0;
    CXmlParser().Parse(xml, handler, parsed);
    // The root is the first of the three, so the rows are at 1 and 2.
    ASSERT_EQ(handler.Seen.size(), 3u);
    const auto& row = handler.Seen[1];
    EXPECT_FALSE(row.IsEmpty);
    EXPECT_THAT(row.Names, ElementsAre("ID", "Text", "ID"));
    EXPECT_THAT(row.Values, ElementsAre("4", "a", "5"));
    EXPECT_EQ(row.Id, "4");
    EXPECT_TRUE(handler.Seen[2].IsEmpty);
    EXPECT_EQ(handler.Seen[2].Id, "none");
}

TEST(TableXml, AFaultCarriesThePositionOfTheLastCharacterRead) {
    // The line feed is column 1 of its line, so the c after it is column 2.
    RecordingHandler handler;
    int parsed = 0;
    try {
        CXmlParser().Parse("<a\nc", handler, parsed);
        FAIL() << "no fault";
    } catch (const CXmlParserException& fault) {
        // Reading stops after the c, the last character there is, and the position stays on it.
        // The element was not fully opened, so the stack in the message is empty.
        EXPECT_EQ(std::pair(fault.Line, fault.Column), std::pair(2, 2));
        EXPECT_STREQ(fault.what(), "Unexpected end of stream. Element stack content is . At (2,2)");
    }
}

TEST(TableBinary, FindsABadByteAnywhereInAShortTextAndOnlyInIt) {
    // Lengths from 1 to 9 go from less than an eight-byte word to one byte more, with the bad byte
    // at each place in turn.
    for (size_t length = 1; length <= 9; ++length) {
        for (size_t bad = 0; bad < length; ++bad) {
            std::string text(length, 'a');
            text[bad] = '\xFF';
            std::string repaired = text;
            repaired.replace(bad, 1, "\uFFFD");

            // Last in the file, then followed by a long text whose length has its high bit set.
            for (const bool isLast : {true, false}) {
                TableSource::Cells cells = {{"ID", "1"}, {"Text", text}};
                if (!isLast) cells.emplace_back("Voice", std::string(200, 'v'));
                Table<CEveryColumn> rows;
                const std::string file = WriteTable({"CEveryColumn", {cells}}, TableForm::Binary);
                ASSERT_FALSE(ReadTable(file, TableForm::Binary, RecordTypeOf<CEveryColumn>(), rows).Error);
                // The replacement character takes three bytes in UTF-8, so the text grows by two
                // while the letters around it stay put.
                EXPECT_EQ(rows.Find(1)->Text, repaired) << length << " " << bad << " " << isLast;
            }
        }
    }

    // The opposite case: a valid text must not be altered because the length of the next one has a
    // high bit set.
    Table<CEveryColumn> rows;
    const std::string plain = WriteTable(
        {"CEveryColumn", {{{"ID", "1"}, {"Text", "abc"}, {"Voice", std::string(200, 'v')}}}}, TableForm::Binary);
    ASSERT_FALSE(ReadTable(plain, TableForm::Binary, RecordTypeOf<CEveryColumn>(), rows).Error);
    EXPECT_EQ(rows.Find(1)->Text, "abc");
}

// Bare digits take a shorter way into an int than other text; both forms must read every cell alike.
TEST(TableBinary, ReadsAnIntOfBareDigitsAsTheXmlFormDoes) {
    // ':' and '/' are the characters right after '9' and right before '0' in ASCII, so a loose
    // digit test would let them through. The last two are the largest int and the number after it.
    std::vector<std::string> texts = {"1:", "/9", "12a", "-5", "+5", " 5", "5 ", "", "2147483647", "2147483648"};
    // For each length adds ascending digits, a run of nines, which no longer fits an int at ten
    // digits, and a 7 behind leading zeros.
    for (size_t length = 1; length <= 10; ++length) {
        texts.push_back(std::string("1234567890").substr(0, length));
        texts.push_back(std::string(length, '9'));
        texts.push_back(std::string(length - 1, '0') + "7");
    }
    const LogCapture logged;
    for (const std::string& text : texts) {
        // Last in the file, and followed by more bytes than a word.
        for (const bool isLast : {true, false}) {
            TableSource::Cells cells = {{"ID", "3"}, {"Skill_1", text}};
            if (!isLast) cells.emplace_back("Text", "more than a word");
            Table<CEveryColumn> fromBinary, fromXml;
            const TableSource table{"CEveryColumn", {cells}};
            ReadTable(WriteTable(table, TableForm::Binary), TableForm::Binary, RecordTypeOf<CEveryColumn>(),
                      fromBinary);
            ReadTable(WriteTable(table, TableForm::Xml), TableForm::Xml, RecordTypeOf<CEveryColumn>(), fromXml);
            ASSERT_TRUE(fromBinary.Find(3) && fromXml.Find(3)) << text;
            // Compares the two forms with each other instead of with fixed numbers, so refused
            // texts must end in the same value too.
            EXPECT_EQ(fromBinary.Find(3)->SkillIDs[0], fromXml.Find(3)->SkillIDs[0]) << text << " " << isLast;
        }
    }
    Table<CEveryColumn> rows;
    ReadTable(WriteTable({"CEveryColumn", {{{"ID", "12345678"}, {"Skill_1", "00000042"}}}}, TableForm::Binary),
              TableForm::Binary, RecordTypeOf<CEveryColumn>(), rows);
    ASSERT_TRUE(rows.Find(12345678));
    // Eight digits with leading zeros are read in decimal, both as a key and as a value; read as
    // octal, 42 would be 34.
    EXPECT_EQ(rows.Find(12345678)->SkillIDs[0], 42);
}

TEST(Splitter, JoinsWhatItCuts) {
    // Text parts keep their blanks, and an empty part stays in the list. The bool parts below are
    // trimmed and read in any case.
    EXPECT_THAT(CSplitter::Split<std::string>("a,, b"), ElementsAre("a", "", " b"));
    EXPECT_THAT(CSplitter::Split<bool>("true, FALSE"), ElementsAre(true, false));
    // Enums are joined as numbers, so names do not survive the round trip. The second argument
    // puts a blank after each comma.
    EXPECT_EQ(CSplitter::Concat(CSplitter::Split<STAT_TYPE>("ST_HP,ST_ATK"), true), "1, 4");
    // An empty list joins to "0", and so does a list holding one empty text, so the two cannot be
    // told apart afterwards.
    EXPECT_EQ(CSplitter::Concat(CSplitter::Split<int>("")), "0");
    EXPECT_EQ(CSplitter::Concat(std::vector<std::string>{""}), "0");
    EXPECT_EQ(CSplitter::Concat(std::vector<bool>{true, false}), "True,False");
    EXPECT_EQ(CSplitter::Concat(std::vector<float>{1.5f, -2, 0.1f}, true), "1.5, -2, 0.1");
    EXPECT_THROW(CSplitter::Split<int>("1,,2"), std::invalid_argument);
    // Takes the first three parts and ignores the ninth digit's part at the end. With two parts it
    // throws, whereas a vector column fills in 0.
    EXPECT_EQ(CSplitter::StringToVector3(" 1 , -2.5,3 ,9"), Vec3(1, -2.5f, 3));
    EXPECT_THROW(CSplitter::StringToVector3("1, 2"), std::invalid_argument);

    // This overload strings pieces together without commas, and for no pieces gives empty text
    // instead of "0".
    EXPECT_EQ(CSplitter::Concat({"a", "bc", "d"}), "abcd");
    EXPECT_EQ(CSplitter::Concat({"one"}), "one");
    EXPECT_EQ(CSplitter::Concat(std::initializer_list<std::string_view>{}), "");
}

TEST(Splitter, AVoiceListTakesItsMutePrefixInDecimalAndReadsItsOwnElementType) {
    // Starts at a value that is neither 0 nor the 30 in the text, so both the set and the reset
    // below are visible.
    uint8_t mute = 9;
    EXPECT_THAT(CSplitter::SplitVoice<int>("MUTE,30,1, 2", mute), ElementsAre(1, 2));
    EXPECT_EQ(mute, 30);
    EXPECT_THAT(CSplitter::SplitVoice<STAT_TYPE>("ST_HP,4", mute), ElementsAre(STAT_TYPE::ST_HP, STAT_TYPE::ST_ATK));
    // A list without the prefix sets mute back to 0, so a value from an earlier call does not
    // linger.
    EXPECT_EQ(mute, 0) << "no prefix";
    mute = 7;
    EXPECT_TRUE(CSplitter::SplitVoice<int>("", mute).empty());
    EXPECT_EQ(mute, 7) << "the empty text leaves it";
    // The prefix needs a plain decimal number that fits a byte: none at all, 3.0, 256 and x are
    // all refused by throwing.
    for (const char* refused : {"MUTE", "MUTE,3.0,a", "MUTE,256,a", "MUTE,x"})
        EXPECT_THROW(CSplitter::SplitVoice(refused, mute), std::invalid_argument) << refused;
    EXPECT_THROW(CSplitter::SplitVoice<uint8_t>("3.0", mute), std::invalid_argument) << "no number style";
}
