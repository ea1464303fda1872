/*
 * Writes small XML sources into a temporary folder, reads them with ReadTableSources and compares
 * the gathered rows and the reported errors. A test calls Write for its files first and Read
 * afterwards, since Read takes the folder as it stands at that moment. The tables and columns are
 * checked against the game's own registry, so the names used here must be registered there.
 */
#include "content/table_source.h"

#include "data/loader/table_loader.h"
#include "support/paths.h"

#include <gmock/gmock.h>

#include <fstream>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

class TableSourceFolder : public testing::Test {
protected:
    // The parent folders come first, because ofstream does not create them. The stream is a
    // temporary, so it is flushed and closed before Write returns.
    void Write(const std::string& name, std::string_view text) {
        std::filesystem::create_directories((Content / name).parent_path());
        std::ofstream(Content / name) << text;
    }

    TableSources Read() { return ReadTableSources(Content.Path(), TableLoader::Instance().Registry()); }

    TemporaryFolder Content;
};

TEST_F(TableSourceFolder, GathersFilesAppliesDefaultsAndFillsLanguages) {
    Write("tables/a/EmoticonTemplet.xml",
          R"(<Table><Defaults FileName="x"/><Row ID="1"/><Row ID="2" FileName="y"/></Table>)");
    // Adds to the same table from another folder. Its row has no FileName in the result, as
    // Defaults reach only the rows of their own file.
    Write("tables/b/EmoticonTemplet.event.xml", R"(<Table><Row ID="3"/></Table>)");
    Write("text/items.xml", R"(<Texts table="TextItem"><Text ID="K" English="en" French="fr"/></Texts>)");

    TableSources sources = Read();
    EXPECT_THAT(sources.Errors, ElementsAre());
    EXPECT_EQ(sources.Tables["EmoticonTemplet"].Rows,
              (std::vector<TableSource::Cells>{
                  {{"FileName", "x"}, {"ID", "1"}}, {{"FileName", "y"}, {"ID", "2"}}, {{"ID", "3"}}}));
    EXPECT_THAT(sources.Tables["TextItem"].Rows.at(0), Contains(Pair("Korean", "en")));
    EXPECT_THAT(sources.Tables["TextItem"].Rows.at(0), Contains(Pair("French", "fr")));
    // No file here mentions TextVoice. Were it absent from the result, operator[] would add an
    // entry with an empty RowName and this would fail.
    EXPECT_EQ(sources.Tables["TextVoice"].RowName, "CTextBase");
}

TEST_F(TableSourceFolder, RefusesWithFileAndLine) {
    Write("tables/EmoticonTemplet.xml", "<Table>\n<Row ID='1' Colour='red'/>\n<Row ID='1'/>\n<Row ID='x'/></Table>");
    Write("tables/GameConfigTemplet.xml", "<Table>\n<Row ID='NO_SUCH'/></Table>");
    Write("tables/Nonsense.xml", "<Table/>");
    Write("text/a.xml", "<Texts><Text ID='B0' English='a'/>\n<Text ID='C'/></Texts>");
    Write("text/b.xml", "<Texts table='TextItem'><Text ID='AO' English='b'/></Texts>");

    // ElementsAre fixes both the number and the order of the errors, and shows that reading goes
    // on after a bad row or file.
    EXPECT_THAT(Read().Errors, ElementsAre(HasSubstr("EmoticonTemplet.xml:2: CEmoticonTemplet has no column Colour"),
                                           HasSubstr("EmoticonTemplet.xml:3: 1 has the same key as 1 at"),
                                           HasSubstr("EmoticonTemplet.xml:4: ID: \"x\""),
                                           HasSubstr("GameConfigTemplet.xml:2: ID: \"NO_SUCH\" is no GAME_CONFIG"),
                                           HasSubstr("Nonsense.xml:1: there is no table Nonsense"),
                                           HasSubstr("a.xml:2: a text needs its English"),
                                           HasSubstr("b.xml:1: AO has the same key as B0 at")));
}
