/*
 * Checks the ways in which TableLoader fills the tables. Take runs one road to its end over the
 * sample files in a memory store, which a test first changes with Put and Remove, and reports
 * success and any error text. The roads should leave the same data but differ in what they count,
 * how they name a faulty file and whether they end with false or an exception, so many
 * parameterized tests branch on the road. A finished load is kept: reading again takes Release,
 * ClearTables or a failure before it. The last tests cover the helpers that choose, name and group
 * the files.
 */
#include "base/numeric.h"
#include "base/strings.h"
#include "content/memory_table_store.h"
#include "data/battle/world_boss_tables.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/enums/game_config_enum.h"
#include "data/events/event_game_tables.h"
#include "data/loader/file_gathering.h"
#include "data/loader/table_loader.h"
#include "data/loader/table_registry.h"
#include "data/modes/monad_gate_tables.h"
#include "data/table_test.h"
#include "engine/io/preferences.h"
#include "engine/log.h"
#include "engine/services/reporting.h"
#include "net/project_setting.h"
#include "ui/patch/patch_window.h"

#include <gmock/gmock.h>

#include <thread>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Synchronous is LoadAllData, as a scene that loads on its own calls it. Stepped is the routine
// LoadAllAsync, which reports through a callback. Parallel is the awaited load whose groups run on
// worker threads.
enum class Road { Synchronous, Stepped, Parallel };

// Writes the calls it gets into one string, so a second start or a missing end shows up in a
// single comparison.
struct RecordingLoadScreen : ITableLoadScreen {
    void SetStartDataLoading() override { Calls += "start "; }
    void SetEndDataLoading() override { Calls += "end"; }
    void SetProgressDataLoading(float fraction) override {
        // The gauge may stand still but must not go back.
        EXPECT_GE(fraction, Progress);
        // The system texts have to be readable by the first progress report, so they must be
        // loaded ahead of the counted tables.
        EXPECT_EQ(GetML("SYS_OK"), "OK");
        Progress = fraction;
    }

    std::string Calls;
    float Progress = 0;
};

// Only the parallel road fills Error, since it can end with an exception; the other two report by
// a return value or a callback.
struct RoadOutcome {
    bool Succeeded = false;
    std::string Error;
};

// Awaits the parallel road and turns an exception into text. The routine keeps just the pointers,
// so the loader and the outcome must outlive it.
Routine CoParallelRoad(TableLoader* loader, RoadOutcome* outcome, Cancellation token = {}) {
    try {
        // When the load throws, this assignment does not happen and Succeeded stays false.
        outcome->Succeeded = co_await loader->LoadAsyncAllDataUniTask(token);
    } catch (const std::exception& error) {
        outcome->Error = error.what();
    }
}

/// Every reflected value of every record, by file.
std::map<std::string, std::string> PrintTables(TableLoader& loader) {
    std::map<std::string, std::string> printed;
    std::set<const TableBase*> seen;
    for (const auto& [type, file] : loader.Registry().Files()) {
        // Several files can fill one table, as heroes and monsters do. It is printed once, under
        // the first of its files in the registry, so the others get no entry.
        if (!seen.insert(file.Container).second) continue;
        std::string& text = printed[file.Name()];
        // Each value is followed by a bar, so a record with ID 1 and the word common prints as
        // "1|common|".
        for (const void* record : file.Container->Records()) {
            for (const Member& member : file.Records->Class.Members())
                member.Read(record, [&](const void* value) { text += PrintValue(*member.Type, value) + "|"; });
        }
    }
    return printed;
}

class LoadRoads : public TableTest {
protected:
    // The screen is a local variable of the test body and is gone by now. The loader must not go
    // on pointing to it.
    ~LoadRoads() override { Tables.LoadScreen = nullptr; }

    // Runs one road to its end. The callback and the routine write into the local outcome, which
    // is sound because RunToEnd comes back before it is returned. The checks are EXPECT because
    // ASSERT can't be used in a function that returns a value.
    RoadOutcome Take(Road road) {
        RoadOutcome outcome;
        if (road == Road::Synchronous)
            outcome.Succeeded = Tables.LoadAllData();
        else if (road == Road::Stepped)
            EXPECT_TRUE(RunToEnd(Tables.LoadAllAsync([&](bool succeeded) { outcome.Succeeded = succeeded; })));
        else
            EXPECT_TRUE(RunToEnd(CoParallelRoad(&Tables, &outcome)));
        return outcome;
    }

    // Replaces the emoticon file with one row of ID 1, which lets a test tell by the file name
    // which load the row came from.
    void PutEmoticon(std::string fileName) {
        Store.Put("EmoticonTemplet", {"CEmoticonTemplet", {{{"ID", "1"}, {"FileName", std::move(fileName)}}}});
    }

    MemoryTableStore& Store = UseSampleTables();
};

class EachLoadRoad : public LoadRoads, public testing::WithParamInterface<Road> {};

INSTANTIATE_TEST_SUITE_P(Roads, EachLoadRoad, testing::Values(Road::Synchronous, Road::Stepped, Road::Parallel));

}  // namespace

TEST_F(LoadRoads, AllThreeGiveTheSameSampleTables) {
    ASSERT_TRUE(Take(Road::Synchronous).Succeeded);
    const auto expected = PrintTables(Tables);
    EXPECT_GT(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_ACTION_POINT), 0);
    // Goes through the numbers and not the names: a config row must exist exactly where the enum
    // has a value, so both a missing row and a row for a gap fail.
    for (int id = 1; id < int(GAME_CONFIG::MAX_CONFIG_TYPE); ++id)
        EXPECT_EQ(bool(GameConfigTables::Instance().GetGameConfig(GAME_CONFIG(id))), IsDefined(GAME_CONFIG(id))) << id;

    // The tables that only the start-up's roads read are the only ones in which they differ.
    const auto shared = [this](std::map<std::string, std::string> printed) {
        for (const auto& [type, file] : Tables.Registry().Files())
            if (!file.IsSynchronous) printed.erase(file.Name());
        return printed;
    };
    for (const Road road : {Road::Stepped, Road::Parallel}) {
        // Without this the next road would find the tables loaded, do nothing and pass with the
        // rows of the road before it.
        ClearTables();
        ASSERT_TRUE(Take(road).Succeeded);
        EXPECT_EQ(shared(PrintTables(Tables)), shared(expected));
    }
}

TEST_P(EachLoadRoad, ShowsProgressAndLoadsOnlyOnce) {
    RecordingLoadScreen screen;
    Tables.LoadScreen = &screen;
    // One language's list is taken away, and the load must succeed on each road without it.
    Store.Remove("BadWordChatTemplet_4");

    // Set to false by hand, so that true afterwards can only come from the load.
    Tables.m_bLoadCharacter = false;
    EXPECT_TRUE(Take(GetParam()).Succeeded);
    EXPECT_GT(Tables.CurrLoadCount, 0);
    EXPECT_EQ(Tables.m_bLoadCharacter, GetParam() != Road::Synchronous) << "the heroes' group or the table steps ended";
    // A default time serves as a marker: if it has changed after the second call, that call noted
    // its start.
    CUIPatchDownload::dtStart = DateTime();
    // The tables are in already, so this call reads nothing and still reports success. The screen
    // sees one start and one end for both calls.
    EXPECT_TRUE(Take(GetParam()).Succeeded);
    EXPECT_EQ(CUIPatchDownload::dtStart != DateTime(), GetParam() != Road::Synchronous)
        << "a start-up road notes when it began also when it has nothing to do";
    EXPECT_EQ(Tables.CurrLoadCount == 0, GetParam() != Road::Synchronous) << "a start-up road counts from 0 again";
    EXPECT_EQ(screen.Calls, "start end");
    // The synchronous road never reports progress, so the recorded value stays at its initial 0;
    // the others must end at a full gauge.
    EXPECT_EQ(screen.Progress, GetParam() == Road::Synchronous ? 0 : 1) << "a scene that loads on its own has no gauge";
}

// The reward board, the awakening board, the level caps and each language's own bad words are not on a scene's list.
TEST_P(EachLoadRoad, OnlyTheStartUpRoadsReadTheTablesThatASceneDoesNotList) {
    Store.Put("EventGlobalTemplet", {"CEventGlobalTemplet", {{{"ID", "1"}, {"GroupID", "5"}, {"Row1", "7"}}}});
    Store.Put("EventGlobalNodeTemplet", {"CEventGlobalNodeTemplet", {{{"ID", "7"}, {"GroupID", "5"}}}});
    // The control among these files: each road reads this one, so its row shows that the load as a
    // whole took place.
    Store.Put("EventRouletteTemplet", {"CEventRouletteTemplet", {{{"ID", "3"}, {"RouletteGroupID", "5"}}}});
    Store.Put("CharacterAwakeningTemplet", {"CCharacterAwakeningTemplet", {{{"ID", "11"}}}});
    Store.Put("CharacterMaxLevelTemplet", {"CCharacterMaxLevelTemplet", {{{"ID", "12"}}}});
    Store.Put("BadWordChatTemplet_1", {"CBadWordChatTemplet", {{{"ID", "13"}, {"Word", "grr"}}}});
    ClearTables();
    ASSERT_TRUE(Take(GetParam()).Succeeded);
    const auto read = [this] {
        // An empty text means that the table has no rows. An unknown name would throw in at, so a
        // wrong name can't pass as a table that was not read.
        const auto printed = PrintTables(Tables);
        std::vector<std::string> tables;
        for (const char* name : {"EventGlobalTemplet", "EventGlobalNodeTemplet", "CharacterAwakeningTemplet",
                                 "CharacterMaxLevelTemplet", "BadWordChatTemplet_1"})
            if (!printed.at(name).empty()) tables.emplace_back(name);
        return tables;
    };
    EXPECT_EQ(read().size(), GetParam() == Road::Synchronous ? 0 : 5) << Join(read(), ", ");
    // The row gives no number and so answers 0. A row that was never read would answer -1.
    EXPECT_EQ(EventGameTables::Instance().GetRouletteNumber(3), 0) << "the other tables are read on every road";

    // The tools, which have no start-up, ask the synchronous road for them too.
    if (GetParam() != Road::Synchronous) return;
    // Dropped first, because a finished load would let the next call return without reading.
    ClearTables();
    ASSERT_TRUE(Tables.LoadAllData(true));
    EXPECT_EQ(read().size(), 5);
}

TEST_P(EachLoadRoad, AFaultyTableFailsTheLoadAndAMendedOnePassesTheNext) {
    // This key occurs in no other file of the test, so its text at the end proves that the skill
    // texts came in with the mended load.
    const TableSource skillTexts{"CTextSkill", {{{"ID", "ONLY_HERE"}, {"English", "Here"}}}};
    Store.Put("TextSkill", skillTexts);
    // Two rows with one key: the first is kept, and the file ends at the second.
    Store.Put("EmoticonTemplet", {"CEmoticonTemplet", {{{"ID", "1"}}, {{"ID", "1"}}}});

    const RoadOutcome outcome = Take(GetParam());
    EXPECT_FALSE(outcome.Succeeded);
    EXPECT_FALSE(Tables.IsLoaded());
    // Read from the bundle's asset, a file is listed by its fault; handed over as bytes, by its record class.
    if (GetParam() == Road::Synchronous)
        EXPECT_THAT(Tables.FailLoadXmlNames(), ElementsAre(HasSubstr("same key")));
    else
        EXPECT_THAT(Tables.FailLoadXmlNames(), ElementsAre("CEmoticonTemplet"));
    // With a table on the failure list this road throws, and its message names the list. The other
    // roads end with false.
    if (GetParam() == Road::Parallel)
        EXPECT_THAT(outcome.Error, HasSubstr("\nFailed to load List - CEmoticonTemplet,"));
    // The file ended at its second row. That shows in its count, by its name or its record class, except on the
    // parallel road, which counts nothing.
    EXPECT_EQ(TakeError("[DataLog] EmoticonTemplet Load Count 1/2"), GetParam() == Road::Synchronous);
    EXPECT_EQ(TakeError("[DataLog] CEmoticonTemplet Load Count 1/2"), GetParam() == Road::Stepped);
    // The crash report names the asset and its fault; for bytes, the record class, the fault and where it was read.
    // Either is followed by a line feed and the stack trace.
    const bool isAsset = GetParam() == Road::Synchronous;
    const std::string report =
        isAsset ? "ReportNonFatal [DataLog] EmoticonTemplet A row with the same key has already been added. ID: 1"
                : "ReportNonFatal [DataLog] CEmoticonTemplet - A row with the same key has already been added. ID: 1, ";
    // Exactly one report is expected: none would hide the fault, and two would mean it was
    // reported at two levels.
    EXPECT_EQ(std::ranges::count_if(GetSystem<LocalCrashReports>().Calls(),
                                    [&](const std::string& call) {
                                        return isAsset ? call.starts_with(report + "\n")
                                                       : call.starts_with(report) && call.size() > report.size();
                                    }),
              1);

    // The failed load did not mark the tables as loaded, so the next call reads everything again
    // without a Release.
    PutEmoticon("wave");
    EXPECT_TRUE(Take(GetParam()).Succeeded);
    EXPECT_EQ(GetML("ONLY_HERE"), "Here");
}

TEST_F(LoadRoads, TheSteppedRoadReadsItsListFirstInItsOwnOrderAndTheNewerTablesLast) {
    // The order here is not the one expected below. The failure list therefore shows the order of
    // reading and not that of the files in the store.
    const std::pair<const char*, const char*> files[] = {{"ItemOptionTemplet", "CItemOptionTemplet"},
                                                         {"EmoticonTemplet", "CEmoticonTemplet"},
                                                         {"AdventureTemplet", "CAdventureTemplet"},
                                                         {"FrameTemplet", "CFrameTemplet"}};
    // Each of these ends at its second row, and so is listed when it is read.
    for (const auto& [file, records] : files) Store.Put(file, {records, {{{"ID", "1"}}, {{"ID", "1"}}}});

    EXPECT_FALSE(Take(Road::Stepped).Succeeded);
    EXPECT_THAT(Tables.FailLoadXmlNames(),
                ElementsAre("CEmoticonTemplet", "CItemOptionTemplet", "CFrameTemplet", "CAdventureTemplet"));
    for (const auto& [file, records] : files) EXPECT_EQ(TakeError(Format("[DataLog] {0} Load Count 1/2", records)), 1);

    // One row for each file, so no key repeats and the same road passes.
    for (const auto& [file, records] : files) Store.Put(file, {records, {{{"ID", "1"}}}});
    EXPECT_TRUE(Take(Road::Stepped).Succeeded);
}

TEST_F(LoadRoads, ASceneReadsItsListInItsOwnOrderAndTheTextsLast) {
    // Each ends at a repeated key of its own, so that each is listed, by its fault, when it is read.
    const std::pair<const char*, const char*> files[] = {{"ExpressionTemplet", "CExpressionTemplet"},
                                                         {"EmoticonTemplet", "CEmoticonTemplet"},
                                                         {"ItemOptionTemplet", "CItemOptionTemplet"},
                                                         {"TextSkill", "CTextSkill"}};
    int id = 1;
    for (const auto& [file, records] : files) {
        // A scene lists a fault by its message, which carries the key. With one key for all four
        // files the entries could not be told apart.
        const std::string key = std::to_string(id++);
        Store.Put(file, {records, {{{"ID", key}}, {{"ID", key}}}});
    }

    EXPECT_FALSE(Take(Road::Synchronous).Succeeded);
    // Item options, emoticons and expressions come in the reverse of the order above, and the
    // skill texts, which have key 4, come last.
    EXPECT_THAT(Tables.FailLoadXmlNames(),
                ElementsAre(HasSubstr("ID: 3"), HasSubstr("ID: 2"), HasSubstr("ID: 1"), HasSubstr("ID: 4")));
    for (const auto& [file, records] : files) EXPECT_EQ(TakeError(Format("[DataLog] {0} Load Count 1/2", file)), 1);
}

TEST_F(LoadRoads, ASceneReadsTheWorldBossLeaguesAndTheMonadGateRoutesUnderTheirOwnFileNamesFirst) {
    const auto& leagues = WorldBossTables::Instance();
    const auto& routes = MonadGateTables::Instance();
    // The sample set already has files named after the two tables, with rows 8100011 and 936101.
    // These two carry other IDs, so the ID that is found tells which file was read.
    Store.Put("WorldBossLeageTemplet", {"CWorldBossLeagueTemplet", {{{"ID", "7"}}}});
    Store.Put("CMonadGateRouteTemplet", {"CMonadGateRouteTemplet", {{{"ID", "8"}}}});
    ASSERT_TRUE(Take(Road::Synchronous).Succeeded);
    EXPECT_TRUE(leagues.GetWorldBossLeagueTemplet(7));
    EXPECT_TRUE(routes.GetMonadGateRouteTemplet(8));
    EXPECT_FALSE(leagues.GetWorldBossLeagueTemplet(8100011)) << "the file named after the table is passed over";
    EXPECT_FALSE(routes.GetMonadGateRouteTemplet(936101));

    // A set that names them after their tables is read too.
    for (const char* name : {"WorldBossLeageTemplet", "CMonadGateRouteTemplet"}) Store.Remove(name);
    // Without this the rows 7 and 8 and the finished load would remain, and the fallback would not
    // be tried. The references above stay usable because they name the singletons, not the rows.
    ClearTables();
    ASSERT_TRUE(Take(Road::Synchronous).Succeeded);
    EXPECT_TRUE(leagues.GetWorldBossLeagueTemplet(8100011));
    EXPECT_TRUE(routes.GetMonadGateRouteTemplet(936101));
}

TEST_P(EachLoadRoad, AMonsterWithAHerosIdEndsItsFileAndLeavesTheHero) {
    Store.Put("CharacterTemplet", {"CCharacterTemplet", {{{"ID", "2000001"}, {"ModelID", "7"}}}});
    // The monsters are added to the heroes' table, so a key of either file must be new to both.
    // The second row repeats the hero's and ends the file between two good rows.
    Store.Put("MonsterTemplet",
              {"CCharacterTemplet", {{{"ID", "3000001"}}, {{"ID", "2000001"}, {"ModelID", "8"}}, {{"ID", "3000002"}}}});
    EXPECT_FALSE(Take(GetParam()).Succeeded);
    // The short file's count is checked by its name, or by its record class, which the heroes' file shares.
    if (GetParam() == Road::Synchronous)
        EXPECT_EQ(TakeError("[DataLog] MonsterTemplet Load Count 1/2"), 1);
    else
        EXPECT_EQ(TakeError("[DataLog] CCharacterTemplet Load Count 1/3"), GetParam() == Road::Stepped ? 1 : 0);
    const CharacterTables& characters = CharacterTables::Instance();
    // A value of 8 would mean that the monster had overwritten the hero.
    EXPECT_EQ(characters.GetCharacterTemplet(2000001)->ModelID, 7);
    EXPECT_TRUE(characters.GetCharacterTemplet(3000001)) << "the rows before the repeated key stay";
    EXPECT_FALSE(characters.GetCharacterTemplet(3000002)) << "the rest of the file is not read";
}

TEST_P(EachLoadRoad, FaultyTextFilesAreListedOnceUnderTheirSharedRecordClass) {
    Store.Put("TextSkill", {"CTextSkill", {{{"ID", "TWICE"}}, {{"ID", "TWICE"}}}});
    // Another key than in the first file, so the two messages differ. A failure is listed once,
    // and equal messages would become one entry.
    Store.Put("TextItem", {"CTextItem", {{{"ID", "AGAIN"}}, {{"ID", "AGAIN"}}}});
    EXPECT_FALSE(Take(GetParam()).Succeeded);
    if (GetParam() == Road::Synchronous) {
        // Assets read from the bundle are listed by their faults, one a file.
        EXPECT_EQ(Tables.FailLoadXmlNames().size(), 2u);
    } else {
        // As bytes both files go by the one record class, and the second failure adds no entry.
        EXPECT_THAT(Tables.FailLoadXmlNames(), ElementsAre("CTextBase"));
    }
    // Each file ended at its second row, which its count shows, by the file's name or by its record class.
    if (GetParam() == Road::Synchronous)
        EXPECT_EQ(TakeError("[DataLog] TextSkill Load Count 1/2") + TakeError("[DataLog] TextItem Load Count 1/2"), 2);
    else
        EXPECT_EQ(TakeError("[DataLog] CTextBase Load Count 1/2"), GetParam() == Road::Stepped ? 2 : 0);
}

TEST_F(LoadRoads, ATextFileAddedFromItsBundleOrAsBytesJoinsTheTextsAndOnlyTheBytesAreCounted) {
    const TableFile& file = *Tables.Registry().Find(TEMPLET_TYPE::TextSkill);
    // The count of the shared table, in which other text files may have rows as well.
    const int before = file.Container->Count();
    Store.Remove("TextSkill");
    Tables.AttachLoadTextData(file, TableForm::Xml);
    EXPECT_EQ(file.Container->Count(), before) << "a bundle without the file changes nothing";
    EXPECT_TRUE(Tables.FailLoadXmlNames().empty());

    Store.Put("TextSkill", {"CTextSkill", {{{"ID", "ONLY_HERE"}, {"English", "Here"}}}});
    // The same call with the file in place adds its row but leaves the load counter alone.
    Tables.AttachLoadTextData(file, TableForm::Xml);
    EXPECT_EQ(GetML("ONLY_HERE"), "Here");

    LogCapture log;
    // Set by hand to follow the counter: the message shows 7, the count before this file is added,
    // and afterwards it stands at 8.
    Tables.CurrLoadCount = 7;
    Tables.LoadAddTextUniTask(file, R"(<Table><CTextSkill ID="AS_BYTES" English="Bytes"/></Table>)", TableForm::Xml);
    EXPECT_EQ(GetML("AS_BYTES"), "Bytes");
    EXPECT_THAT(log.Lines(LogLevel::Info), testing::Contains("[DataLog] GetData CTextBase Load Count 7"));
    EXPECT_EQ(Tables.CurrLoadCount, 8);
}

TEST_F(LoadRoads, AFileReadIntoATableOfItsOwnComesBackWithItsRowsOrItsShortCount) {
    const auto read = [&](std::string content) {
        // The file goes into a new table that the job hands over, so the registered emoticon table
        // is not involved. RunUntil has to turn the engine until the job is done, and only then is
        // there a result to take.
        Job<std::shared_ptr<Table<CEmoticonTemplet>>> job =
            Tables.LoadUniTaskTest<CEmoticonTemplet>(std::move(content), TableForm::Xml);
        EXPECT_TRUE(RunUntil([&] { return job.IsDone(); }));
        return job.Result();
    };
    EXPECT_EQ(read(R"(<Table><CEmoticonTemplet ID="1"/><CEmoticonTemplet ID="2"/></Table>)")->Count(), 2);
    // Empty content is no fault: it gives a table without rows and logs no count.
    EXPECT_EQ(read("")->Count(), 0);
    // The element Other is not a row of this class. It is skipped but counted, so one row of two
    // is reported as short.
    EXPECT_EQ(read(R"(<Table><CEmoticonTemplet ID="1"/><Other ID="2"/></Table>)")->Count(), 1);
    EXPECT_EQ(TakeError("[DataLog] GetData CEmoticonTemplet Load Count 1/2"), 1);
}

// What a developer's CI run collects: faulty rows, and the short counts of files added to a table.
TEST_F(LoadRoads, TheCILogOutlivesAFailedLoadOfAScene) {
    // Three faults in one load: a foreign element in a table that one file fills, a foreign
    // element in an added text file, and a repeated key in another added text file.
    Store.Put("EmoticonTemplet", TableForm::Xml, R"(<Table><CEmoticonTemplet ID="1"/><Other ID="2"/></Table>)");
    Store.Put("TextSkill", TableForm::Xml, R"(<Table><CTextSkill ID="ONE"/><Other/></Table>)");
    Store.Put("TextItem", {"CTextItem", {{{"ID", "AGAIN"}}, {{"ID", "AGAIN"}}}});
    Tables.CIMode = true;

    EXPECT_FALSE(Take(Road::Synchronous).Succeeded);
    for (const char* file : {"EmoticonTemplet", "TextSkill", "TextItem"})
        EXPECT_EQ(TakeError(Format("[DataLog] {0} Load Count 1/2", file)), 1) << file;
    // The emoticon count is logged as an error but is absent here, since that file is not added to
    // another's table. A faulty row writes its line before the short count of its file, and the
    // last, empty part comes from the line feed at the end.
    EXPECT_THAT(Split(Tables.CILog(), '\n'),
                ElementsAre("[DataLog] TextSkill Load Count 1/2", HasSubstr("CTextBase xml error line:"),
                            "[DataLog] TextItem Load Count 1/2", ""));
}

TEST_F(LoadRoads, TheNetworkTextsAreCheckedWhenTheirRowsGaveNoText) {
    // The row has a key but no text in a language. It adds nothing, which the count of 0 out of 1
    // shows.
    Store.Put("TextNetwork", {"CTextSkill", {{{"ID", "E1"}}}});
    Tables.Initialize();
    EXPECT_EQ(TakeError("[DataLog] TextNetwork Load Count 0/1"), 1);
}

TEST_F(LoadRoads, TheParallelRoadEndsAtAGroupOfWhichNoFileWasFound) {
    // Starts after the begin marker and stops before the end marker, as neither names a file.
    for (int text = int(TEMPLET_TYPE::TEXT_BEGIN) + 1; text < int(TEMPLET_TYPE::TEXT_END); ++text)
        Store.Remove(EnumName(TEMPLET_TYPE(text)));

    const RoadOutcome outcome = Take(Road::Parallel);
    EXPECT_FALSE(outcome.Succeeded);
    // A group without a single file throws, and the message adds the group's name to the count. A
    // group that lacks just one file ends quietly and leaves the count short.
    EXPECT_THAT(outcome.Error, testing::StartsWith("[DataLog] Exception - LoadCount :"));
    EXPECT_THAT(outcome.Error, HasSubstr("\nNo file of the table group TEXT_BEGIN was found"));
    EXPECT_FALSE(Tables.IsLoaded());
}

TEST_P(EachLoadRoad, MissingFilesFailTheLoadByName) {
    Store.Remove("TextSystem");
    Store.Remove("GameConfigTemplet");
    // Reads the system texts ahead of the road, so their failure stands first in the list on each
    // road.
    Tables.FirstLoadData();

    const RoadOutcome outcome = Take(GetParam());
    EXPECT_FALSE(outcome.Succeeded);
    // A file that its bundle lacks is listed by a message, and goes to no crash report; a gathered file that is
    // missing is listed by its name, but a load group ends at it and lists nothing.
    const std::string textSystem = "There is no table file TextSystem in its bundle";
    if (GetParam() == Road::Parallel) {
        // The config's group falls short of the count, and with a table listed as failed the road names the list.
        EXPECT_EQ(TakeError("The table file GameConfigTemplet was not found"), 1);
        EXPECT_THAT(outcome.Error, HasSubstr("\nFailed to load List - " + textSystem + ","));
        EXPECT_THAT(Tables.FailLoadXmlNames(), ElementsAre(textSystem));
    } else {
        EXPECT_EQ(outcome.Error, "");
        const std::string missingConfig = GetParam() == Road::Synchronous
                                              ? "There is no table file GameConfigTemplet in its bundle"
                                              : "GameConfigTemplet";
        EXPECT_THAT(Tables.FailLoadXmlNames(), ElementsAre(textSystem, missingConfig));
    }
    EXPECT_EQ(
        std::ranges::count_if(GetSystem<LocalCrashReports>().Calls(),
                              [](const std::string& call) {
                                  return call.starts_with("ReportNonFatal [DataLog] File Key Check : TextSystem\n");
                              }),
        0);
}

TEST_F(LoadRoads, ALoadGroupEndsAtAFileThatWasNotFoundAndLeavesTheTablesAfterIt) {
    ASSERT_TRUE(Take(Road::Parallel).Succeeded);
    const std::map<std::string, std::string> before = PrintTables(Tables);
    // Makes sure that there is something to keep: if the table were empty before, finding it
    // unchanged would prove nothing.
    ASSERT_NE(before.at("CharacterMaxLevelTemplet"), "");

    Store.Put("CharacterTemplet", {"CCharacterTemplet", {{{"ID", "2000001"}, {"ModelID", "7"}}}});
    Store.Remove("MonsterTemplet");
    // Missing as well, but its turn comes after the monsters. The group has ended by then, so no
    // message names this file and its old table stays.
    Store.Remove("CharacterMaxLevelTemplet");
    // Without the common name list the lists of each language are not read either.
    Store.Remove("BadWordNameTemplet");
    Store.Put("BadWordChatTemplet", {"CBadWordChatTemplet", {{{"ID", "1"}, {"Word", "common"}}}});
    // This file is present, yet its row must not show up: the group ends at the common name list
    // before it comes to the languages.
    Store.Put("BadWordChatTemplet_1", {"CBadWordChatTemplet", {{{"ID", "1"}, {"Word", "english"}}}});

    // Allows another load but leaves the rows where they are. ClearTables would empty the tables,
    // and the ones that were skipped could not be compared.
    Tables.Release();
    const RoadOutcome outcome = Take(Road::Parallel);
    EXPECT_FALSE(outcome.Succeeded);
    EXPECT_EQ(TakeError("The table file MonsterTemplet was not found"), 1);
    EXPECT_EQ(TakeError("The table file BadWordNameTemplet was not found"), 1);
    // Only the count falls short: the road ends with false, not an error, and warns with both counts.
    EXPECT_EQ(outcome.Error, "");
    EXPECT_EQ(CountWarnings(Format("[DataLog] LoadCount :{0} / {1}", Tables.CurrLoadCount.load(), Tables.MaxLoadCount)),
              1);
    EXPECT_THAT(Tables.FailLoadXmlNames(), testing::IsEmpty());

    const std::map<std::string, std::string> after = PrintTables(Tables);
    // The heroes' file was read and replaced the shared table, so the earlier monsters are gone
    // too. The missing file adds none.
    EXPECT_EQ(RowIDs(CharacterTables::Instance().GetCharacterTempletEditor().All()), std::vector{2000001});
    for (const char* kept : {"CharacterAwakeningTemplet", "CharacterMaxLevelTemplet", "BadWordNameTemplet",
                             "BadWordChatTemplet_0", "BadWordChatTemplet_1", "BadWordNameTemplet_1"})
        EXPECT_EQ(after.at(kept), before.at(kept)) << kept;
    // The common chat list comes before the missing name list and is therefore the new one.
    EXPECT_EQ(after.at("BadWordChatTemplet"), "1|common|");
}

/// The sample files, one of them under a folder of regional tables, as a data set without the default one would be.
struct RegionalTableStore : ITableStore {
    explicit RegionalTableStore(MemoryTableStore& files) : Files(files) {}

    // Moves the emoticon file to the regional folder in the listing only. The bundle then has no
    // file in the default folder, so the gathering has to take the regional one.
    std::vector<Bundle> Bundles() override {
        std::vector<Bundle> bundles = Files.Bundles();
        for (Bundle& bundle : bundles) {
            if (bundle.name == "templetbinary/emoticontemplet")
                bundle.assets = {Replace(bundle.assets.at(0), "/TempletBinary/", "/TempletBinary_JPN/")};
        }
        return bundles;
    }
    // The store below knows no regional folder, so the paths are turned back before it is asked.
    Request RequestFiles(const std::vector<std::string>& paths) override {
        std::vector<std::string> asked;
        for (const std::string& path : paths) asked.push_back(Replace(path, "_JPN/", "/"));
        return Files.RequestFiles(asked);
    }
    std::optional<std::string> ReadFile(std::string_view bundleName, std::string_view assetName) override {
        return Files.ReadFile(bundleName, assetName);
    }
    std::optional<std::string> ReadBuiltIn(std::string_view name) override { return Files.ReadBuiltIn(name); }

    // Held by reference, so the files must outlive this store. In the test they belong to the
    // fixture, which outlives the local loader.
    MemoryTableStore& Files;
};

TEST_F(LoadRoads, OnlyTheSteppedRoadSaysWhenATableCameFromTheRegionalFolder) {
    // A loader of the texts alone, whose files include the regional one.
    TableLoader loader;
    loader.SetStore(std::make_shared<RegionalTableStore>(Store));
    for (const Road road : {Road::Stepped, Road::Parallel}) {
        const LogCapture logged;
        // Without this the second road would find the loader filled by the first and read nothing.
        loader.Release();
        RoadOutcome outcome;
        if (road == Road::Stepped)
            ASSERT_TRUE(RunToEnd(loader.LoadAllAsync([&](bool succeeded) { outcome.Succeeded = succeeded; })));
        else
            ASSERT_TRUE(RunToEnd(CoParallelRoad(&loader, &outcome)));
        ASSERT_TRUE(outcome.Succeeded) << outcome.Error;
        EXPECT_GT(loader.GetEmoticonTemplets().Count(), 0) << "the regional file is read all the same";
        // Compares a count with a bool: the message must appear once on the stepped road and not
        // at all on the parallel one.
        EXPECT_EQ(std::ranges::count(logged.Lines(LogLevel::Info), "Default Table not found!!"), road == Road::Stepped);
    }
}

TEST_F(LoadRoads, ALanguagesBadWordListIsReadAndCountedOnlyWhenItIsThere) {
    Store.Remove("BadWordChatTemplet_4");
    ASSERT_TRUE(Take(Road::Parallel).Succeeded) << "a language without its list is no failure";
    // Kept to compare with the next load, so the check depends on the one added file and not on
    // the size of the sample set.
    const int without = Tables.CurrLoadCount;
    EXPECT_EQ(PrintTables(Tables).at("BadWordChatTemplet_4"), "");

    Store.Put("BadWordChatTemplet_4", {"CBadWordChatTemplet", {{{"ID", "1"}, {"Word", "ja"}}}});
    Tables.Release();
    ASSERT_TRUE(Take(Road::Parallel).Succeeded);
    EXPECT_EQ(Tables.CurrLoadCount, without + 1);
    EXPECT_EQ(PrintTables(Tables).at("BadWordChatTemplet_4"), "1|ja|");
}

// The system texts, the 250 readings of the eleven groups (the monad gate routes are read twice), one reading for each
// language's list that is there, and the game's own tables numbered after the fixed ones. The two files that no group
// knows are passed over.
TEST_F(LoadRoads, TheParallelGroupsCountEveryReadingAndPassOverTheFilesNoGroupKnows) {
    // The numbers after the end of the last group belong to the game's own tables. They are
    // counted in the registry, so adding one does not break the sums below.
    const int ownTables = int(std::ranges::count_if(
        Tables.Registry().Files(), [](const auto& file) { return file.first > TEMPLET_TYPE::ETC4_END; }));
    const auto languageList = [](const char* list, int language) { return Format("{0}_{1}", list, language); };
    // Seven languages with two lists each are the 14 readings that the second load counts on top
    // of the first.
    for (int language = 0; language < 7; ++language) {
        for (const char* list : {"BadWordChatTemplet", "BadWordNameTemplet"})
            Store.Remove(languageList(list, language));
    }
    ASSERT_TRUE(Take(Road::Parallel).Succeeded);
    EXPECT_EQ(Tables.CurrLoadCount, 1 + 250 + ownTables);

    for (int language = 0; language < 7; ++language) {
        for (const char* list : {"BadWordChatTemplet", "BadWordNameTemplet"})
            Store.Put(languageList(list, language), {Format("C{0}", list), {{{"ID", "1"}, {"Word", "x"}}}});
    }
    // Were they read, their rows would fail: two with one key.
    for (const char* unknown : {"EventZivodoDemiurgeTemplet", "ToolTipGroupTemplet2"})
        Store.Put(unknown, {"CToolTipGroupTemplet", {{{"ID", "1"}}, {{"ID", "1"}}}});

    const LogCapture logged;
    Tables.Release();
    ASSERT_TRUE(Take(Road::Parallel).Succeeded);
    EXPECT_EQ(Tables.CurrLoadCount, 1 + 250 + 14 + ownTables);
    EXPECT_THAT(Tables.FailLoadXmlNames(), testing::IsEmpty());

    // Each group says once how many bytes its files hold.
    for (const char* group : {"CHARACTER_BEGIN", "ETC1_BEGIN", "ETC2_BEGIN", "REWARD_BEGIN", "ITEM_BEGIN", "TEXT_BEGIN",
                              "SKILL_BEGIN", "BUFF_BEGIN", "ETC3_BEGIN", "ETC4_BEGIN", "BADWORD_BEGIN"}) {
        const std::string prefix = std::string(group) + ", ";
        // The number after the group's name must be above 0. A group that logs twice, or logs an
        // empty total, fails the check.
        EXPECT_EQ(std::ranges::count_if(logged.Lines(LogLevel::Info),
                                        [&](const std::string& line) {
                                            return line.starts_with(prefix) && ParseInt(line.substr(prefix.size())) > 0;
                                        }),
                  1)
            << group;
    }
}

TEST_P(EachLoadRoad, NoBundlesAtAllIsAFailure) {
    // A store without a single file: the load has to report that it found nothing instead of
    // passing as a load of empty tables.
    Tables.SetStore(std::make_shared<MemoryTableStore>(TableSources()));
    EXPECT_FALSE(Take(GetParam()).Succeeded);
}

TEST_P(EachLoadRoad, AReloadReplacesTheTablesAndOldRowsStayReadable) {
    // The characters of a long string lie in memory of their own, not inside the string object. If
    // the old row were freed by the reload, reading its name would go to freed memory.
    PutEmoticon("a name too long to lie inside its string");
    ASSERT_TRUE(Take(GetParam()).Succeeded);
    // Taken before the reload and held over it. The handle has to keep the old record alive when
    // the table gets new rows.
    const Row<CEmoticonTemplet> old = TableLoader::GetTemplet<CEmoticonTemplet>(1);

    PutEmoticon("new");
    Tables.Release();
    ASSERT_TRUE(Take(GetParam()).Succeeded);
    EXPECT_EQ(TableLoader::GetTemplet<CEmoticonTemplet>(1)->FileName, "new");
    // Both ways to reach the whole table must show the new rows, so neither may hold on to the old
    // set.
    EXPECT_EQ(TableLoader::GetTempletDic<CEmoticonTemplet>()->All(), TableLoader::GetTemplets<CEmoticonTemplet>());
    EXPECT_EQ(old->FileName, "a name too long to lie inside its string");
}

TEST_P(EachLoadRoad, LookupsByRecordClassAskTheTableOfTheirKeyTypeAndOnlyRegisteredOnes) {
    ASSERT_TRUE(Take(GetParam()).Succeeded);
    EXPECT_TRUE(TableLoader::GetTemplet<CGameConfigTemplet>(GAME_CONFIG::MAX_ACTION_POINT));
    // The same number as an int finds nothing, since this table's key is the enum and not an
    // integer.
    EXPECT_FALSE(TableLoader::GetTemplet<CGameConfigTemplet>(int(GAME_CONFIG::MAX_ACTION_POINT)));
    // Asking for the table itself without a key type looks for an int key and gives null, while
    // the plain list of rows works for either key.
    EXPECT_FALSE(TableLoader::GetTempletDic<CGameConfigTemplet>());
    EXPECT_FALSE(TableLoader::GetTemplets<CGameConfigTemplet>().empty());

    // Monsters share the heroes' table.
    EXPECT_TRUE(TableLoader::GetTemplet<CCharacterTemplet>(3000001));
    EXPECT_TRUE(TableLoader::GetTemplets<CCharacterFusionTemplet>().empty());
    EXPECT_FALSE(TableLoader::GetTemplet<CCharacterFusionTemplet>(7100011));
    EXPECT_FALSE(TableLoader::GetTempletDic<CDungeonClearInfoTemplet>());
    // The table passed here is null, and the lookup answers with nothing instead of reading
    // through it.
    EXPECT_FALSE(Tables.GetDataClass(1, TableLoader::GetTempletDic<CDungeonClearInfoTemplet>()));
}

TEST_F(LoadRoads, TheSystemTextsAreReadOnceALoadAndEveryFailureIsListedOnce) {
    Tables.CurrLoadCount = 0;
    Tables.FirstLoadData();
    Tables.FirstLoadData();
    // The second call changes nothing, so the count is 1 and not 2. Release below is what allows
    // another reading.
    EXPECT_EQ(Tables.CurrLoadCount, 1);

    Store.Put("TextSystem", {"CTextSystem", {{{"ID", "SYS_OK"}, {"English", "Fine"}}}});
    Tables.Release();
    Tables.FirstLoadData();
    EXPECT_EQ(GetML("SYS_OK"), "Fine");
    // A text that is not found reads as its own key. The new file has no SYS_CANCEL, so the old
    // table was replaced and not added to.
    EXPECT_EQ(GetML("SYS_CANCEL"), "SYS_CANCEL") << "the texts of the first reading are gone";

    // As the eleven groups of the parallel road report them.
    std::vector<std::jthread> groups;
    // Eleven threads report 50 names each, 550 calls in all, but the remainder by 20 leaves 20
    // different names. The list has to drop repeats and stand up to calls made at the same time.
    for (int group = 0; group < 11; ++group)
        groups.emplace_back([this, group] {
            for (int file = 0; file < 50; ++file) Tables.ActionFailLoadData(Format("Table{0}", (group + file) % 20));
        });
    // Destroying the threads joins them, so the list is read after the last report.
    groups.clear();
    EXPECT_EQ(std::ranges::count_if(Tables.FailLoadXmlNames(),
                                    [](const std::string& name) { return name.starts_with("Table"); }),
              20);
}

TEST_F(LoadRoads, SystemTextsThatFailedAreReadAgainByTheNextLoad) {
    // Drops any earlier reading of the system texts, as the call below would otherwise skip them.
    Tables.Release();
    Store.Put("TextSystem", {"CTextSystem", {{{"ID", "SYS_OK"}, {"English", "Fine"}}, {{"ID", "SYS_OK"}}}});
    Tables.FirstLoadData();
    EXPECT_FALSE(Tables.IsFirstLoaded());
    EXPECT_EQ(TakeError("[DataLog] TextSystem Load Count 1/2"), 1);

    Store.Put("TextSystem", {"CTextSystem", {{{"ID", "SYS_OK"}, {"English", "Mended"}}}});
    // No Release is needed here: the failed reading did not set the mark that would make this call
    // return early.
    Tables.FirstLoadData();
    EXPECT_TRUE(Tables.IsFirstLoaded());
    EXPECT_EQ(GetML("SYS_OK"), "Mended");
}

TEST_F(LoadRoads, StoppingTheParallelRoadJoinsItsWorkers) {
    GetEngine().SetWaitsForIo(false);

    // Stops the road once through its token and once through its handle. Both must wait for the
    // worker that is still busy.
    for (const bool byToken : {true, false}) {
        TableLoader loader;
        Table<CEmoticonTemplet> table;
        // These are declared after the loader and die before it. A worker still running at the end
        // of this round would write to a variable that is gone, so stopping has to join it.
        std::atomic<bool> isInside = false, mayLeave = false, hasLeft = false;
        // Puts a callback into the reading of one file that holds its worker until the test lets
        // it go. The road is thus stopped at a moment when a worker is certainly inside.
        loader.Registry().Fresh(TEMPLET_TYPE::GameConfigTemplet, table).Then([&] {
            isInside = true;
            // Blocks while the value is false and returns at once if it is true already, so a
            // release that comes early is not missed.
            mayLeave.wait(false);
            // Leaves time between the release and the last write. A road that did not wait would
            // come back first, and the check on hasLeft would fail.
            for (int i = 0; i < 100; ++i) std::this_thread::yield();
            hasLeft = true;
        });
        // The fixture owns the store, so the pointer gets a deleter that does nothing; the usual
        // one would delete an object that is not its own.
        loader.SetStore(std::shared_ptr<ITableStore>(&Store, [](ITableStore*) {}));
        // The file has the config's name but emoticon records, to fit the table registered for it
        // above. It has no rows, because only the callback matters.
        Store.Put("GameConfigTemplet", TableSource{"CEmoticonTemplet"});

        RoadOutcome outcome;
        const Cancellation token;
        const RoutineHandle road = RunDetached(CoParallelRoad(&loader, &outcome, token));
        while (!isInside) Step();

        mayLeave = true;
        mayLeave.notify_all();
        if (byToken) {
            // Cancelling alone does not end the routine; it takes a step to notice the token and
            // throw.
            token.Cancel();
            Step();
            EXPECT_EQ(outcome.Error, JobCancelled().what());
        } else {
            road.Stop();
        }
        // Checked straight after the stop without any waiting, so it holds only if the worker was
        // joined.
        EXPECT_TRUE(hasLeft);
        EXPECT_FALSE(loader.IsLoaded());
        EXPECT_FALSE(loader.IsFirstLoaded());
    }
}

TEST(TableGathering, PicksOneFilePerTableBundle) {
    // Bundle a has both folders and gives its default file; b has just the regional one and gives
    // that. The system texts, the deeper scenario folder, the empty bundle and the bundle of the
    // other form are passed over. The chosen paths lose their leading Assets folder.
    const std::vector<ITableStore::Bundle> bundles = {
        {"templetbinary/a", {"Assets/D/TempletBinary_JPN/A.bytes", "Assets/D/TempletBinary/A.bytes"}},
        {"templetbinary/b", {"Assets/D/TempletBinary_JPN/B.bytes"}},
        {"templetbinary/textsystem", {"Assets/D/TempletBinary/TextSystem.bytes"}},
        {"templetbinary/scenario/c", {"Assets/D/TempletBinary/C.bytes"}},
        {"templetbinary/empty", {}},
        {"templet/a", {"Assets/D/Templet/A.xml"}},
    };
    EXPECT_THAT(GetTempletAssetPaths(bundles, TableForm::Binary),
                ElementsAre("D/TempletBinary/A.bytes", "D/TempletBinary_JPN/B.bytes"));
    EXPECT_THAT(GetTempletAssetPaths(bundles, TableForm::Xml), ElementsAre("D/Templet/A.xml"));

    const LogCapture logged;
    // Two files are named ItemTemplet: the first is kept and the second reported. A number is not
    // taken for a type, even if it would be the value of one.
    EXPECT_EQ(FillTempletNewDic({{"A/ItemTemplet.bytes", "1"}, {"B/ItemTemplet.bytes", "2"}, {"C/2001.bytes", "3"}}),
              (TableFileBytes{{TEMPLET_TYPE::ItemTemplet, "1"}}));
    EXPECT_THAT(logged.Errors(), ElementsAre("duplicate key : ItemTemplet", "Not found templet type. filename : 2001"));
}

TEST(TableGathering, FindsAFileByItsWholeNameInItsForm) {
    const ITableStore::Files files = {{"D/TempletBinary/MyTextSystem.bytes", "mine"},
                                      {"D/TempletBinary/TextSystem.bytes", "system"},
                                      {"D/Templet/ItemTemplet.xml", "items"}};
    const LogCapture logged;
    ASSERT_TRUE(GetFileAsset(files, "TextSystem", TableForm::Binary));
    // The first file also ends in TextSystem, so a comparison of endings would give "mine". The
    // name has to fill the whole part between the folder and the extension.
    EXPECT_EQ(*GetFileAsset(files, "TextSystem", TableForm::Binary), "system");
    EXPECT_FALSE(GetFileAsset(files, "ItemTemplet", TableForm::Binary));
    // Names are compared with regard to case.
    EXPECT_FALSE(GetFileAsset(files, "textsystem", TableForm::Binary));
    EXPECT_THAT(logged.Errors(),
                ElementsAre("Failed Load xmlAsset : ItemTemplet", "Failed Load xmlAsset : textsystem"));

    // A name without a file is left out, and the rest keep their order.
    EXPECT_THAT(GetFileDataList(files, {"ItemTemplet", "Missing", "MyTextSystem"}, TableForm::Xml),
                ElementsAre("items"));
    EXPECT_THAT(GetFileDataList(files, {"TextSystem", "Missing", "MyTextSystem"}, TableForm::Binary),
                ElementsAre("system", "mine"));
}

TEST(TableGathering, GroupsFilesByTheLoadGroupTheirNumberFallsIn) {
    using enum TEMPLET_TYPE;
    const LogCapture logged;
    // The files end up under the begin marker of the range that holds their number, and the second
    // ItemTemplet is dropped with a message. None and ETC1_BEGIN are names of the enum too, but no
    // tables: they are left out without a message.
    const GroupedTableFileBytes groups = FillTempletDic({{"A/CharacterTemplet.bytes", "c"},
                                                         {"A/ItemTemplet.bytes", "i"},
                                                         {"B/ItemTemplet.bytes", "j"},
                                                         {"A/MonsterTemplet.bytes", "m"},
                                                         {"A/None.bytes", "n"},
                                                         {"A/ETC1_BEGIN.bytes", "e"}});
    EXPECT_EQ(groups, (GroupedTableFileBytes{{CHARACTER_BEGIN, {{CharacterTemplet, "c"}, {MonsterTemplet, "m"}}},
                                             {ITEM_BEGIN, {{ItemTemplet, "i"}}}}));
    EXPECT_THAT(logged.Errors(), ElementsAre("duplicate key : ItemTemplet"));
}

// The file numbers are what the gathering and the groups go by.
TEST(TableRegistry, FilesAreNumberedWithinTheirGroupsAndFoundOnlyByTheirExactNames) {
    using enum TEMPLET_TYPE;
    // Pins the end of each of the eleven groups and some types inside them. A type put in the
    // wrong place moves the numbers after it, which shows here.
    const std::pair<TEMPLET_TYPE, int> values[] = {
        {CHARACTER_END, 1007},
        {ITEM_END, 2005},
        {REWARD_END, 3004},
        {SKILL_END, 4005},
        {BUFF_END, 5005},
        {TEXT_END, 6015},
        {BADWORD_END, 7017},
        {ETC1_END, 10012},
        {ETC2_END, 11049},
        {ETC3_END, 12061},
        {ETC4_END, 13096},
        {RecruitItemRecipeTemplet, 11048},
        {EventRecruitTemplet, 12060},
        {WorldBossLeagueTemplet, 13043},
        {MonadGateRouteTemplet, 13074},
        {SingularityBossRankBuffTemplet, 13095},
        {BadWordChatTemplet_4, 7006},
        {BadWordNameTemplet_6, 7016},
    };
    for (const auto& [type, value] : values) EXPECT_EQ(int(type), value) << EnumName(type);

    EXPECT_EQ(FindTempletType("WorldBossLeagueTemplet"), WorldBossLeagueTemplet);
    // A misspelled name, a wrong first letter, the number as text and the empty name must all find
    // nothing.
    for (const char* name : {"WorldBossLeageTemplet", "worldBossLeagueTemplet", "13043", ""})
        EXPECT_EQ(FindTempletType(name), std::nullopt) << name;
}

// Two workers would write one table otherwise.
TEST(TableRegistry, FilesThatShareATableAreInOneGroupWithTheFreshOneFirst) {
    // Starts with the text table already taken, because the system texts go into it before any
    // file of the registry. Each text file must therefore be an added one, or it would wipe them.
    std::map<const TableBase*, TEMPLET_TYPE> groups{{&TextTables::Instance().m_dicText, TEMPLET_TYPE::TEXT_BEGIN}};
    for (const auto& [type, file] : TableLoader::Instance().Registry().Files()) {
        // emplace keeps an entry that is there already, so isFirst is true for the first file of a
        // table alone. That file may start the table afresh; later ones must add to it and be in
        // the same group.
        const auto [entry, isFirst] = groups.emplace(file.Container, LoadGroupOf(type));
        EXPECT_EQ(file.IsAdded, !isFirst) << file.Name();
        EXPECT_EQ(entry->second, LoadGroupOf(type)) << file.Name();
    }
}

TEST_P(EachLoadRoad, AnEmptyFileLoadsNoRowsAndOnlyTheStartUpRoadsCountFiles) {
    // Both forms are emptied, so it does not matter which of them a road reads.
    Store.Put("EmoticonTemplet", TableForm::Xml, "");
    Store.Put("EmoticonTemplet", TableForm::Binary, "");
    // Odd starting values show what a road does with the counters: the synchronous one goes on
    // from 5 to 6 and leaves the 9 alone, while the others start again.
    Tables.CurrLoadCount = 5;
    Tables.MaxLoadCount = 9;

    ASSERT_TRUE(Take(GetParam()).Succeeded);
    EXPECT_TRUE(TableLoader::GetTemplets<CEmoticonTemplet>().empty());
    EXPECT_EQ(TakeError("EmoticonTemplet Load Count"), 0);
    // The system texts count on every road; a scene that loads on its own counts nothing else, and on from where the
    // start-up's counts were. The parallel road reads the monad gate's routes twice.
    if (GetParam() == Road::Synchronous)
        EXPECT_EQ(std::pair(Tables.CurrLoadCount.load(), Tables.MaxLoadCount), std::pair(6, 9));
    else
        EXPECT_EQ(Tables.CurrLoadCount, Tables.MaxLoadCount + (GetParam() == Road::Parallel ? 2 : 1));
}

TEST_F(LoadRoads, AChosenLoadReadsOnlyTheCharacterSkillAndBuffTablesItMayChoose) {
    Store.Put("CharacterTemplet", {"CCharacterTemplet", {{{"ID", "2000001"}}}});
    Store.Put("MonsterTemplet", {"CCharacterTemplet", {{{"ID", "3000001"}}}});
    // The last two choices are not open to this call. They are passed over without failing it, and
    // their tables stay empty.
    const TEMPLET_TYPE chosen[] = {TEMPLET_TYPE::CharacterTemplet, TEMPLET_TYPE::MonsterTemplet,
                                   TEMPLET_TYPE::BuffToolTipTemplet, TEMPLET_TYPE::EmoticonTemplet};

    EXPECT_TRUE(Tables.LoadSelectableData(chosen));
    EXPECT_TRUE(CharacterTables::Instance().GetCharacterTemplet(2000001));
    EXPECT_TRUE(CharacterTables::Instance().GetCharacterTemplet(3000001)) << "the monsters join the heroes";
    for (const TEMPLET_TYPE skipped : {TEMPLET_TYPE::BuffToolTipTemplet, TEMPLET_TYPE::EmoticonTemplet})
        EXPECT_TRUE(Tables.Registry().Find(skipped)->Container->Records().empty()) << EnumName(skipped);
    // A partial load must not count as the full one, or a later full load would return without
    // reading the rest.
    EXPECT_FALSE(Tables.IsLoaded());
}

TEST_F(LoadRoads, AServerOfTheOtherDataTypeAsksForAllTablesAgainOnce) {
    constexpr std::string_view key = "USE_JAPAN_TABLE";
    Preferences().DeleteKey(key);
    Tables.LoadDataGlobalization();
    // The fallback of -1 tells a stored 0 from a key that was not written at all.
    EXPECT_EQ(Preferences().GetInt(key, -1), 0) << "a first start stores the default type";

    CProjectSetting::AddServerData("japan", {.Key = "japan", .ServerGroupUID = SERVER_GROUP_UID::REGION_JAPAN});
    ASSERT_TRUE(Take(Road::Synchronous).Succeeded);
    Tables.SaveDataGlobalization("japan");
    // The server's region asks for the other data type, so both marks are taken back and the next
    // load reads the system texts and all tables again.
    EXPECT_FALSE(Tables.IsLoaded());
    EXPECT_FALSE(Tables.IsFirstLoaded());
    EXPECT_EQ(Preferences().GetInt(key), 1);

    // The load after the change sets the marks again, so the second save can show that an
    // unchanged type leaves them.
    ASSERT_TRUE(Take(Road::Synchronous).Succeeded);
    Tables.SaveDataGlobalization("japan");
    EXPECT_TRUE(Tables.IsLoaded()) << "the same type keeps the tables";

    // Preferences and loader outlive this test. Deleting the key and reading the setting again
    // puts the default type back for the tests that follow.
    Preferences().DeleteKey(key);
    Tables.LoadDataGlobalization();
}
