#include "data/dungeons/stage_tables.h"
#include "engine/ui/rect_transform.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/display/dungeon_texts.h"
#include "ui/framework/top_menu.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/remains/remain.h"
#include "ui/remains/remain_artifact.h"
#include "ui/remains/remain_team.h"
#include "ui/team/dungeon_team.h"
#include "ui/ui_test.h"

namespace {

// Artifacts of the sample tables: a field curse, two curses (rare, unique), normal artifacts of each grade.
constexpr int FieldCurse = 3701021, RareCurse = 3701011, UniqueCurse = 3701012;
constexpr int NormalArtifact = 3701001, MagicArtifact = 3701002, RareArtifact = 3701003, OtherNormal = 3701005;
constexpr int SampleHero = 2000004;

WSArtifactData Held(int64_t uid, int id) { return {.ArtifactUID = uid, .ArtifactID = id, .State = ARST_INVEN}; }

struct RemainWindowsTest : UITest {
    ~RemainWindowsTest() override {
        auto& remains = CPveRemainsDataManager::Instance();
        remains.ArtifactList.clear();
        remains.SetBattleClear({});
        remains.PlayInfo = nullptr;
        CPlayer::CharacterInventory().RemoveAll();
    }
};

TEST_F(RemainWindowsTest, TheBagPutsFieldCursesThenCursesThenArtifactsHigherGradesFirst) {
    CPveRemainsDataManager::Instance().ArtifactList = {
        Held(1, NormalArtifact),
        Held(2, RareCurse),
        Held(3, RareArtifact),
        Held(4, OtherNormal),
        Held(5, UniqueCurse),
        Held(6, MagicArtifact),
        Held(7, FieldCurse),
        Held(3, RareArtifact),
        Held(8, 999),
        {.ArtifactUID = 9, .ArtifactID = RareArtifact, .State = ARST_WAIT},
    };
    std::vector<int64_t> order;
    for (const WSArtifactData& artifact : CUIRemainArtifact::GetSortArtifactData())
        order.push_back(artifact.ArtifactUID);
    // Repeats, unknown artifacts and those not held are dropped; equal grades keep the order held.
    EXPECT_EQ(order, (std::vector<int64_t>{7, 5, 2, 3, 6, 1, 4}));
}

// The bag opened after a floor skip tells where its artifacts came from in place of the limit.
TEST_F(RemainWindowsTest, TheBagAfterASkipSaysSoInPlaceOfTheLimit) {
    CPveRemainsDataManager::Instance().ArtifactList = {Held(1, NormalArtifact)};
    const auto window = Ui().GetUI<CUIRemainArtifact>();
    window->OpenSkipArtifact(CUIRemainArtifact::INVEN_ARTIFACT);
    Step(2);
    Play({"expect CUIRemainArtifact/CountDescription \"" + GetML("SYS_REMAINS_LOOP_SKIP_GET_ARTIFACT") + "\""});
    window->Close();
    Step(30);
    window->OpenCurrentArtifact(CUIRemainArtifact::INVEN_ARTIFACT);
    Step(2);
    Play({"expect CUIRemainArtifact/CountDescription \"" +
          GetML("SYS_REMAIN_ARTIFACT_MAX_TOOLTIP", CPveRemainsDataManager::Instance().GetMaxMaxArtifactCount()) +
          "\""});
}

TEST_F(RemainWindowsTest, AnOfferIsTakenBelowTheLimitAndTradedAtIt) {
    auto& remains = CPveRemainsDataManager::Instance();
    remains.SetBattleClear({{.ArtifactID = MagicArtifact}});
    const auto window = Ui().GetUI<CUIRemainArtifact>();
    window->OpenSelectArtifact(CUIRemainArtifact::SELECT_ARTIFACT, 1020);
    Step(2);
    Play({"expect CUIRemainArtifact/SelectView/Title \"Artifact found\"", "gone CUIRemainArtifact/ListDescription",
          "gone CUIRemainArtifact/DiscardButton"});
    // The offer has to be answered: the back key leaves it open.
    EXPECT_TRUE(window->OnTopSubMenuBackStep());
    EXPECT_TRUE(Ui().IsOpen("CUIRemainArtifact"));
    window->Close();
    Step(30);

    // With the bag full the offer may be left, and taking it asks which one to give up.
    for (int64_t uid = 1; uid <= remains.GetMaxMaxArtifactCount(); ++uid)
        remains.ArtifactList.push_back(Held(uid, NormalArtifact));
    Ui().GetUI<CUIRemainArtifact>()->OpenSelectArtifact(CUIRemainArtifact::SELECT_ARTIFACT, 1020);
    Step(2);
    Play({"wait CUIRemainArtifact/DiscardButton"});
    window->SelectView()->Confirm({});
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "gone CUIMessageBox"});
    EXPECT_EQ(window->CurrentType(), CUIRemainArtifact::CHANGE_ARTIFACT);
    EXPECT_FALSE(window->SelectView()->m_bSelectComplete);
    Play({"wait CUIRemainArtifact/ChangeButton", "gone CUIRemainArtifact/LeaveButton",
          "tap CUIRemainArtifact/NewCard/Press", "wait CUIRemainArtifact/LeaveButton",
          "gone CUIRemainArtifact/ChangeButton"});
}

struct RemainArtifactTradeTest : LobbyUITest {
    RemainArtifactTradeTest() { Service.Answer("remains/selectArtifact", "{}"); }
    ~RemainArtifactTradeTest() override {
        CPveRemainsDataManager::Instance().ArtifactList.clear();
        CPveRemainsDataManager::Instance().SetBattleClear({});
    }

    /// The bag full of normal artifacts, the offer open in the trade view.
    Handle<CUIRemainArtifact> OpenTrade() {
        auto& remains = CPveRemainsDataManager::Instance();
        for (int64_t uid = 1; uid <= remains.GetMaxMaxArtifactCount(); ++uid)
            remains.ArtifactList.push_back(Held(uid, NormalArtifact));
        const auto window = Ui().GetUI<CUIRemainArtifact>();
        window->OpenSelectArtifact(CUIRemainArtifact::SELECT_ARTIFACT, 1020);
        Step(2);
        window->OpenChangeArtifact(CUIRemainArtifact::CHANGE_ARTIFACT, 1020, {.ArtifactID = MagicArtifact});
        Step(2);
        return window;
    }
};

TEST_F(RemainArtifactTradeTest, ATradeGivesUpTheChosenArtifactAndRefusingTheNewOneGivesUpNothing) {
    const auto window = OpenTrade();
    window->InvenView()->OnClickChange({});
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "gone CUIMessageBox"});
    ASSERT_TRUE(StepUntil([&] { return !Service.Last("remains/selectArtifact").IsNull(); }));
    // The bag lists equal artifacts in the order held, so the first one is chosen.
    EXPECT_EQ(Service.Last("remains/selectArtifact")["PickArtifactID"].AsInt64(), MagicArtifact);
    EXPECT_EQ(Service.Last("remains/selectArtifact")["DiscardUID"].AsString(), "1");

    window->InvenView()->OnNewSelect(0);
    window->InvenView()->OnClickCancleChange({});
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "gone CUIMessageBox"});
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("remains/selectArtifact").size() == 2; }));
    EXPECT_EQ(Service.Last("remains/selectArtifact")["PickArtifactID"].AsInt64(), 0);
    EXPECT_EQ(Service.Last("remains/selectArtifact")["DiscardUID"].AsString(), "0");
}

// Without a floor on the board the window's buttons only close it, and an action waiting for its close keeps waiting.
TEST_F(RemainArtifactTradeTest, WithNoFloorOnTheBoardTheButtonsCloseTheWindowAndTheFieldCursesShowAsTheFloorHasThem) {
    const auto window = Ui().GetUI<CUIRemainArtifact>();
    bool closed = false;
    window->OpenFieldArtifact(CUIRemainArtifact::FIELD_ARTIFACT, 3701, [&closed] { closed = true; });
    Step(2);
    Play({"wait CUIRemainArtifact/FieldView/Cards/Curse0", "wait CUIRemainArtifact/FieldView/Cards/Curse1"});
    window->OnClickSelectConfirm();
    Play({"gone CUIRemainArtifact"});
    EXPECT_FALSE(closed);
    EXPECT_TRUE(Service.Requests("remains/selectArtifact").empty());
    // A floor without field curses hides both cards.
    window->OpenFieldArtifact(CUIRemainArtifact::FIELD_ARTIFACT, 987654, {});
    Step(2);
    Play({"gone CUIRemainArtifact/FieldView/Cards/Curse0", "gone CUIRemainArtifact/FieldView/Cards/Curse1"});
}

TEST_F(RemainWindowsTest, TheRevivalChoosesTheFirstFallenUpToTheLimitAndNeverTheLiving) {
    auto& inventory = CPlayer::CharacterInventory();
    for (int64_t uid = 1; uid <= 4; ++uid) inventory.CreateCharacter(CharacterSetup{.UID = uid, .ID = SampleHero});
    CPveRemainsDataManager::Instance().SetPlayInfo(
        {.FloorID = 3701, .CharList = {1, 2, 3, 4}, .HPList = {0, 50000, 0, 0}, .NodeID = 1001, .Play = 1});
    std::vector<std::string> revived;
    const auto window = Ui().GetUI<CUIRemainTeamInfo>();
    window->OpenRebirth(2, [&](std::vector<std::string> uids) { revived = std::move(uids); });
    Step(2);
    const auto& members = window->Members();
    EXPECT_TRUE(members[0]->IsSelect());
    EXPECT_FALSE(members[1]->IsSelect());
    EXPECT_TRUE(members[2]->IsSelect());
    EXPECT_FALSE(members[3]->IsSelect());
    EXPECT_FALSE(members[4]->GetNode()->IsActive()) << "a slot without a hero is empty";
    Play({"expect CUIRemainTeamInfo/Slot2/Member/HpPercent \"50.0%\"",
          "expect CUIRemainTeamInfo/Slot1/Member/HpPercent \"0.0%\""});

    members[3]->OnClickButton();  // over the limit
    members[1]->OnClickButton();  // alive
    EXPECT_FALSE(members[3]->IsSelect());
    EXPECT_FALSE(members[1]->IsSelect());
    members[0]->OnClickButton();
    members[3]->OnClickButton();
    EXPECT_FALSE(members[0]->IsSelect());
    EXPECT_TRUE(members[3]->IsSelect());

    Play({"tap CUIRemainTeamInfo/ReviveButton", "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes",
          "gone CUIRemainTeamInfo"});
    EXPECT_EQ(revived, (std::vector<std::string>{"3", "4"}));
}

TEST_F(RemainWindowsTest, TheWeeklyRewardAreaIsAsTallAsItsFullLinesOfRewardsAndShowsEveryLine) {
    auto& remains = CPveRemainsDataManager::Instance();
    remains.WeekRemainsList = {{.FloorID = 3711}, {.FloorID = 3712}};
    // The grid's cells are 96 high, 16 apart: four rewards fill no line, nine fill one and start a second.
    constexpr float Cell = 96, Gap = 16;
    struct Case {
        int floorID;
        int fullLines;
    };
    for (const Case c : {Case{3711, 0}, Case{3712, 1}}) {
        const auto popup = Ui().GetUI<CUIRemainInfoPopUp>();
        popup->Open(c.floorID, true, false);
        Play({"wait CUIRemainInfoPopUp/WeeklyReward/WeeklyItems"});
        Step(2);
        const auto area = RectTransform::Of(Node::FindAnywhere("CUIRemainInfoPopUp/WeeklyReward"));
        const auto list = RectTransform::Of(Node::FindAnywhere("CUIRemainInfoPopUp/WeeklyReward/WeeklyItems"));
        ASSERT_TRUE(area && list);
        EXPECT_FLOAT_EQ(area->Height(), CUIRemainInfoPopUp::RewardAreaBaseHeight + float(c.fullLines) * (Cell + Gap))
            << c.floorID;
        // Every line, the last one filled out with empty cells, is in view without scrolling.
        const int lines = c.fullLines + 1;
        EXPECT_GE(list->Height(), float(lines) * Cell + float(lines - 1) * Gap) << c.floorID;
        popup->Close();
        Play({"gone CUIRemainInfoPopUp"});
    }
    remains.WeekRemainsList.clear();
}

TEST_F(RemainWindowsTest, ALoopFloorClearedThisPeriodKeepsEveryLoopFloorsMainButtonToItsMessage) {
    auto& remains = CPveRemainsDataManager::Instance();
    remains.RemainsLoopList = {{.GroupID = 1, .GroupLevel = 2, .FloorID = 3712, .Clear = 1}};
    Ui().GetUI<CUIRemainInfoPopUp>()->Open(3711, true, false);
    Play({"wait CUIRemainInfoPopUp/MainButton",
          "expect CUIRemainInfoPopUp/MainButton \"" + GetML("SYS_SELECT_DECKINFO") + "\"",
          "tap CUIRemainInfoPopUp/MainButton",
          "expect CUIMessageBox/m_SimpleText \"" + GetML("SYS_REMAINS_LOOP_PLAY_MAX_MES") + "\""});
    EXPECT_TRUE(Ui().FindOpen<CUIRemainInfoPopUp>());
    remains.RemainsLoopList.clear();
}

TEST_F(RemainWindowsTest, ALockedLoopFloorAsksForTheFloorOneLevelBelowAndTheLowestForNothing) {
    auto& remains = CPveRemainsDataManager::Instance();
    struct Case {
        int floor;
        uint8_t groupLevel;
        std::string condition;
    };
    for (const Case& c :
         {Case{3712, 1, GetML("SYS_SIDE_STORY_OPEN_DUNGEON_CLEAR", GetML("REMAINS_3711_NAME"))}, Case{3711, 0, ""}}) {
        remains.RemainsLoopList = {{.GroupID = 3711, .GroupLevel = c.groupLevel, .ResetTime = ""}};
        Ui().GetUI<CUIRemainInfoPopUp>()->Open(c.floor, true, false);
        Play({"wait CUIRemainInfoPopUp/MainButton", "expect CUIRemainInfoPopUp/Conditions \"" + c.condition + "\""});
        Ui().GetUI<CUIRemainInfoPopUp>()->Close();
        Play({"gone CUIRemainInfoPopUp"});
    }
    remains.RemainsLoopList.clear();
}

}  // namespace

namespace {

TEST_F(RemainWindowsTest, ANewFloorsLockOpensWithTheWindowsHeldAndLetsThemGoEvenWhenCutShort) {
    auto& remains = CPveRemainsDataManager::Instance();
    for (const bool cutShort : {true, false}) {
        SCOPED_TRACE(cutShort ? "closed half way" : "played out");
        const Handle<CUIRemain> list = Ui().GetUI<CUIRemain>();
        remains.NewOpenList = {3701};
        list->Open(0, 0);
        Play({"seconds 0.5"});
        ASSERT_TRUE(list->IsOpen);
        EXPECT_TRUE(list->IsLocked());
        if (!cutShort) {
            Play({"seconds 2.5"});
            EXPECT_FALSE(list->IsLocked());
        }
        list->Close();
        Play({"seconds 1"});
        ASSERT_FALSE(list->IsOpen);
        EXPECT_FALSE(list->IsLocked());
        EXPECT_FALSE(Ui().IsBackBlocked());
        EXPECT_TRUE(remains.NewOpenList.empty());
    }
}

}  // namespace

namespace {

TEST_F(RemainWindowsTest, TheLoopLimitIsOnTheTopBarExactlyWhileTheLoopListIsShown) {
    const Handle<CUIRemain> list = Ui().GetUI<CUIRemain>();
    list->Open(0, 0);
    Play({"seconds 0.5"});
    const auto top = Ui().m_UITopMenu;
    ASSERT_TRUE(top);
    const auto limit = [&] { return top->IsEnableFlag(TOPMENU_MASKTYPE::TT_LIMIT_REMAINS_LOOP); };
    EXPECT_FALSE(limit());
    list->OnClickTab(FLOOR_TYPE::FT_LOOP);
    EXPECT_TRUE(limit());
    Play({"wait CUITopMenu/LoopRuns", "wait CUITopMenu/Research"});
    EXPECT_EQ(list->ShownFloors(), CPveRemainsDataManager::Instance().GetLoopModeFloor());
    list->OnClickTab(FLOOR_TYPE::FT_ONCE);
    EXPECT_FALSE(limit());
    list->OnClickTab(FLOOR_TYPE::FT_LOOP);
    list->Close();
    Play({"seconds 1"});
    EXPECT_FALSE(limit());

    // Closed over a team chosen for a loop floor, the list takes the team window with it, and the team window's
    // redrawing of the list as it goes leaves no limit behind.
    list->Open(0, 0);
    Play({"seconds 0.5"});
    list->OnClickTab(FLOOR_TYPE::FT_LOOP);
    Ui().GetUI<CUIDungeonTeam>()->OpenPveRemains(3711);
    Play({"wait CUIDungeonTeam"});
    list->Close();
    Play({"gone CUIDungeonTeam", "gone CUIRemain", "seconds 1"});
    EXPECT_FALSE(limit());
}

}  // namespace

namespace {

// The normal floors: the sample floor, open once its dungeon is cleared, and the floor after it, which waits for a
// later dungeon and for the sample floor's rare boxes. A card shows the floor in play, its clear once its rare boxes
// are all open, and what opens a locked floor; a tap opens the floor's information only for an open floor.
/// The floor cards over a scripted service, which sends the floor list with its records.
struct RemainFloorCardTest : LobbyUITest {
    ~RemainFloorCardTest() override {
        CPveRemainsDataManager::Instance().PlayInfo = nullptr;
        CPlayer::CharacterInventory().RemoveAll();
    }
};

TEST_F(RemainFloorCardTest, ACardShowsTheFloorInPlayItsClearAndWhatOpensALockedFloor) {
    auto& remains = CPveRemainsDataManager::Instance();
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 100106, .ClearCount = 1});
    int opened = 0, rare = 0;
    remains.GetRareBoxInfo(3701, opened, rare);
    ASSERT_GT(rare, 0);
    const std::string afterHall = GetML("SYS_SIDE_STORY_OPEN_DUNGEON_CLEAR", GetML("REMAINS_3701_NAME"));
    const std::string afterDungeon =
        CUtilUI::GetOpenClearDungeonText(StageTables::Instance().GetDungeonTemplet(100202));
    ASSERT_FALSE(afterDungeon.empty());
    struct Case {
        bool playing;
        std::string condition;  ///< What the floor after the hall waits for.
        const char* button;     ///< The main button of the hall's information.
    };
    for (const Case& c :
         {Case{false, afterHall, "SYS_SELECT_DECKINFO"}, Case{true, afterDungeon, "SYS_DUNGEON_ENTER"}}) {
        SCOPED_TRACE(c.playing ? "the hall in play, its rare boxes open" : "nothing in play");
        if (c.playing) {
            // The hall's record comes with the floor list, as the server sends it.
            Service.Answer("remains/info", R"({"RemainsList":[{"FloorID":3701}]})");
            bool listed = false;
            remains.Initialize(true, [&listed] { listed = true; });
            ASSERT_TRUE(StepUntil([&] { return listed; }));
            remains.SetPlayInfo({.FloorID = 3701, .Play = 1});
            remains.SetOpenBoxCount(1060, 3701, rare);
            ASSERT_TRUE(remains.GetRemainsData(3701));
            remains.GetRemainsData(3701)->OpenBoxRare = uint8_t(rare);
        }
        const Handle<CUIRemain> list = Ui().GetUI<CUIRemain>();
        list->Open(0, 0);
        Play({"wait CUIRemain/RemainSlot_3701/Normal", "gone CUIRemain/RemainSlot_3701/Lock",
              "wait CUIRemain/RemainSlot_3702/Lock", "gone CUIRemain/RemainSlot_3702/Normal",
              "expect CUIRemain/RemainSlot_3702/Conditions \"" + c.condition + "\""});
        if (c.playing)
            Play({"wait CUIRemain/RemainSlot_3701/Selected/Glow", "wait CUIRemain/RemainSlot_3701/Clear"});
        else
            Play({"gone CUIRemain/RemainSlot_3701/Selected", "gone CUIRemain/RemainSlot_3701/Clear"});
        // A locked floor's card does nothing; the hall's opens its information, to go on with the run in play.
        list->OpenAreaInfoPopup(3702);
        Play({"seconds 0.5", "gone CUIRemainInfoPopUp", "tap CUIRemain/RemainSlot_3701/Press",
              "wait CUIRemainInfoPopUp/MainButton",
              "expect CUIRemainInfoPopUp/MainButton \"" + GetML(c.button) + "\""});
        Ui().GetUI<CUIRemainInfoPopUp>()->Close();
        list->Close();
        Play({"gone CUIRemainInfoPopUp", "gone CUIRemain"});
    }
    if (const auto hall = remains.GetRemainsData(3701)) *hall = WSRemainsData{.FloorID = 3701};
}

}  // namespace
