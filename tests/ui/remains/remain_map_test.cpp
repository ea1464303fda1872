/*
 * Drives the remains map window and its box reward popup, comparing the texts, slots and reward
 * flags they show with state written beforehand into the shared remains manager. One fixture fills
 * that manager by hand with two heroes, a run and some seen cells; the other loads an account from
 * a local server so that the floor also has a stored record. Tests open a window through Ui(), let
 * Play() scripts wait for it, then read its nodes. The manager is reached through a singleton, so
 * each fixture's destructor clears the run and the cell list.
 */
#include "ui/remains/remain_map.h"

#include "data/items/reward_tables.h"
#include "data/modes/remains_tables.h"
#include "engine/ui/text.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/player.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/display/reward_slots.h"
#include "ui/framework/top_menu.h"
#include "ui/lists/reward_scroll_view.h"
#include "ui/remains/remain_rewards.h"
#include "ui/ui_test.h"

namespace {

constexpr int RemainsFloor = 3701;
constexpr int64_t FirstUID = 41;
constexpr int64_t SecondUID = 42;

class RemainMapTest : public UITest {
protected:
    RemainMapTest() {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = FirstUID, .ID = 2000001, .Level = 10});
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = SecondUID, .ID = 2000004, .Level = 10});
        WSRemainsPlayData play{.FloorID = RemainsFloor, .NodeID = 1062, .Play = 1};
        // CharList and HPList are matched by position: the first hero has 100000, shown as 100.0%,
        // and the second 50, which is 0.05% and still alive.
        play.CharList = {FirstUID, SecondUID};
        play.HPList = {100000, 50};
        Remains().SetPlayInfo(play);
        // The key picked up, the first box opened, a cell seen and one not.
        Remains().NodeList = {{.FloorID = RemainsFloor, .NodeID = 1062, .ActionType = 1, .Visible = 1},
                              {.FloorID = RemainsFloor, .NodeID = 1020, .ActionType = 1, .Visible = 1},
                              {.FloorID = RemainsFloor, .NodeID = 1002, .Visible = 1},
                              {.FloorID = RemainsFloor, .NodeID = 1003, .Visible = 0}};
    }
    // The inventory and the remains manager are shared between tests, so the run, the cells and
    // the heroes set above would otherwise show up in the next one.
    ~RemainMapTest() override {
        Remains().PlayInfo = nullptr;
        Remains().NodeList.clear();
        CPlayer::CharacterInventory().RemoveAll();
    }

    static CPveRemainsDataManager& Remains() { return CPveRemainsDataManager::Instance(); }
    static std::string TextOf(const Handle<Node>& node) { return node->GetComponent<Text>()->GetText(); }

    // Returns once the script has seen the window, so callers can read its nodes straight away.
    // The run and cell list have to be set before this call, since the counts are checked against
    // them right after opening.
    Handle<CUIRemainMap> OpenMap() {
        const Handle<CUIRemainMap> map = Ui().GetUI<CUIRemainMap>();
        map->Open(RemainsFloor, false, 0);
        Play({"wait CUIRemainMap"});
        return map;
    }
};

TEST_F(RemainMapTest, AHeroesHealthReadsInTenthsOfAPercentAndNeverShowsZeroWhileAlive) {
    // Health is counted in thousandths of a percent, so 12345 is 12.345% and reads 12.3%. The
    // values 1 and 50 lie below a tenth and still read 0.1%; just an exact 0 reads 0%. 99949
    // checks that a hurt hero is not rounded up to 100.0%.
    const std::pair<int, const char*> cases[] = {{100000, "100.0%"}, {50, "0.1%"},     {0, "0%"},
                                                 {1, "0.1%"},        {99949, "99.9%"}, {12345, "12.3%"}};
    for (const auto& [hp, text] : cases) EXPECT_EQ(CUIRemainMap::HpText(hp), text) << hp;
}

TEST_F(RemainMapTest, TheMapCountsTheFloorAndShowsTheTeamWithItsHealth) {
    const Handle<CUIRemainMap> map = OpenMap();
    const Handle<Node> root = map->GetNode();
    // The floor's three boxes, none of them open on the floor's record yet.
    EXPECT_EQ(TextOf(root->FindByName("NormalBoxCount")), "0/4");
    EXPECT_EQ(TextOf(root->FindByName("KeyCount")), "1");
    // The total is taken from the floor's table, so the expected text follows the table when cells
    // are added to it.
    const int cells = int(RemainsTables::Instance().GetRemainsNodeList(RemainsFloor).size());
    // Of the four entries in NodeList, 1062, 1020 and 1002 are visible and 1003 is not; those
    // three and the start make 4.
    EXPECT_EQ(TextOf(root->FindByName("NodeCount")), Format("4/{0}", cells));  // and the start, seen from the first

    EXPECT_EQ(TextOf(root->FindByName("Hp1")), "100.0%");
    EXPECT_EQ(TextOf(root->FindByName("Hp2")), "0.1%");
    EXPECT_TRUE(root->FindByName("Slot2")->IsActive());
    EXPECT_FALSE(root->FindByName("Slot3")->IsActive());  // a slot without a hero
    EXPECT_FALSE(root->FindByName("Slot1")->FindByName("Fallen")->IsActive());

    // A change of artifacts or cells redraws the open map.
    Remains().NodeList.push_back({.FloorID = RemainsFloor, .NodeID = 1004, .Visible = 1});
    // Adding to NodeList changes data only; this call makes the open map count again, and cell
    // 1004 takes it from 4 to 5.
    CPveRemainsDataManager::OnRemainMapUIAtifactUpdate();
    EXPECT_EQ(TextOf(root->FindByName("NodeCount")), Format("5/{0}", cells));

    // The index counts from 0 while the slot names count from 1, so hero 1 is Slot2. A health of 0
    // also turns on the fallen mark, which 0.05% must not do.
    map->SetCharacterHp(1, 0);
    EXPECT_TRUE(root->FindByName("Slot2")->FindByName("Fallen")->IsActive());
    EXPECT_EQ(TextOf(root->FindByName("Hp2")), "0%");
}

TEST_F(RemainMapTest, TheTitleNamesTheStoreyOrTheBasementOfTheRoom) {
    const Handle<CUIRemainMap> map = OpenMap();
    const std::string name = GetML("REMAINS_3701_NAME");
    // Reads the top menu afresh on each call, because the title belongs to that shared bar and not
    // to the map window.
    const auto title = [&] { return Ui().m_UITopMenu->m_TitleNameText->GetText(); };
    map->ChangeTitle(2);
    EXPECT_EQ(title(), name + " " + GetML("SYS_FLOOR_VARIABLE", 2));
    // The sign picks the wording and is then dropped: -1 reads as basement 1, and 2 as storey 2.
    // With 0 there is no number, but the space after the name stays.
    map->ChangeTitle(-1);
    EXPECT_EQ(title(), name + " " + GetML("SYS_REMAINS_DNDERGROUND_ROOM", 1));
    map->ChangeTitle(0);
    EXPECT_EQ(title(), name + " ");
}

}  // namespace

namespace {

TEST_F(RemainMapTest, TheMapsButtonsOpenTheTeamTheFloorTheBagAndTheBoxesRewards) {
    OpenMap();
    // Each window is closed with the back key and waited out before the next tap, so that it
    // cannot cover the map's buttons. The last one stays open, which lets the check below show
    // that the map remains open beneath it.
    Play({"tap CUIRemainMap/TeamInfoButton", "wait CUIRemainTeamInfo", "back", "gone CUIRemainTeamInfo",
          "tap CUIRemainMap/FloorInfoButton", "wait CUIRemainInfoPopUp", "back", "gone CUIRemainInfoPopUp",
          "tap CUIRemainMap/ArtifactButton", "wait CUIRemainArtifact", "back", "gone CUIRemainArtifact",
          "tap CUIRemainMap/NormalBoxes", "wait CUIRemainBoxRewardInfo", "back", "gone CUIRemainBoxRewardInfo",
          "tap CUIRemainMap/RareBoxes", "wait CUIRemainBoxRewardInfo"});
    EXPECT_TRUE(Ui().FindOpen<CUIRemainMap>());
}

}  // namespace

namespace {

/// The sample floor in play on a local server, whose record holds a box of each kind opened.
class RemainMapRecordTest : public OnlineUITest {
protected:
    RemainMapRecordTest() {
        // The prepared state has to be on the server before the account is loaded, or the load
        // would not bring the floor's record.
        Server.PutInState(CPlayer::UserUID(), "remains-floors");
        LoadAccount();
        // The cleared dungeons that open the floor come first, as in the lobby.
        Send(CWebREQ_DungeonInfo{});
        // The flag is shared with the callback, so an answer arriving after the wait has given up
        // still writes to a living object.
        const auto loaded = std::make_shared<bool>();
        Remains().Initialize(true, [loaded] { *loaded = true; });
        EXPECT_TRUE(StepUntilReally([&] { return *loaded; }));
    }
    ~RemainMapRecordTest() override {
        Remains().PlayInfo = nullptr;
        Remains().NodeList.clear();
    }

    static CPveRemainsDataManager& Remains() { return CPveRemainsDataManager::Instance(); }
};

// Which boxes the reward popup marks taken: the run's own opened boxes on the floor in play, the floor's record
// elsewhere.
TEST_F(RemainMapRecordTest, TheBoxRewardsMarkTheRunsOpenedBoxesInPlayAndTheRecordsOtherwise) {
    constexpr int OpenedThisRun = 1064;
    constexpr int OnTheRecord = 1020;
    const auto record = Remains().GetRemainsData(RemainsFloor);
    ASSERT_TRUE(record && Remains().IsRemainsPlaying());
    // These two checks keep the sources apart: box 1020 is not among the run's own actions, and
    // box 1064 is not in the record. A box marked taken can then have come from one source alone.
    ASSERT_FALSE(Remains().IsLocalActionNode(OnTheRecord));
    ASSERT_EQ(std::ranges::count(record->NodeList, OpenedThisRun, &WSRemainsNodeData::NodeID), 0);
    Remains().SaveActionNodeList(OpenedThisRun);

    // Each normal box's slots, in table order, so that the list's flags can be read back box by box.
    std::vector<std::pair<int, size_t>> boxes;
    for (const auto& node : RemainsTables::Instance().GetRemainsNodeList(RemainsFloor)) {
        if (node->NodeType != NODE_TYPE::NT_NORMAL_BOX) continue;
        RewardSlotList slots;
        // Builds the slots from the box's reward template just to count them; the count tells how
        // many cells of the popup's flat list belong to this box.
        CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(node->GetIntValue_0(0)), slots);
        boxes.emplace_back(node->NodeID, slots.size());
    }
    const auto takenBoxes = [&] {
        const auto popup = Ui().GetUI<CUIRemainBoxRewardInfo>();
        popup->Open(RemainsFloor, NODE_TYPE::NT_NORMAL_BOX);
        Play({"wait CUIRemainBoxRewardInfo"});
        const auto& cells = *Node::FindAnywhere("CUIRemainBoxRewardInfo")
                                 ->GetComponentInChildren<CUIRewardScrollView>(true)
                                 ->CellData();
        std::vector<int> taken;
        size_t at = 0;
        for (const auto& [nodeID, count] : boxes) {
            // Looks at a box's first cell, at the sum of the counts before it: boxes of 3 and 2
            // slots would start at 0 and 3. A box without slots is passed over, since that
            // position belongs to the next box or lies past the end.
            if (count > 0 && cells.at(at)->IsRewarded) taken.push_back(nodeID);
            at += count;
        }
        // If the counts do not add up to the whole list, the flags were read against the wrong
        // boxes.
        EXPECT_EQ(at, cells.size());
        popup->Close();
        Play({"gone CUIRemainBoxRewardInfo"});
        return taken;
    };

    EXPECT_EQ(takenBoxes(), std::vector<int>{OpenedThisRun});
    // Without a run the floor is no longer in play, so the same popup now takes its marks from the
    // record: 1020 in place of 1064.
    Remains().PlayInfo = nullptr;
    EXPECT_EQ(takenBoxes(), std::vector<int>{OnTheRecord});
}

}  // namespace

namespace {

// A loop floor below its group's level offers a team stronger than its skip power to skip it, with the sweep ticket.
TEST_F(RemainMapTest, ALoopFloorOffersItsSkipOnlyOnceTheGroupHasGoneAboveIt) {
    constexpr int LoopFloor = 3711;  // level 1 of its group, skipped above 2,000 power for one sweep ticket
    struct Case {
        const char* name;
        uint8_t groupLevel;
        bool offered;
    };
    // The floor is level 1, so a group at level 2 has passed it and one at level 1 has not.
    for (const Case& c : {Case{"outgrown", 2, true}, Case{"at the group's level", 1, false}}) {
        SCOPED_TRACE(c.name);
        WSRemainsPlayData play{.FloorID = LoopFloor, .NodeID = 1001, .Play = 1};
        play.CharList = {FirstUID, SecondUID};
        play.HPList = {100000, 100000};
        Remains().SetPlayInfo(play);
        Remains().RemainsLoopList = {{.GroupID = LoopFloor, .GroupLevel = c.groupLevel, .ResetTime = ""}};
        // The team must exceed the skip power in both cases, so that the group's level alone
        // decides the outcome.
        ASSERT_GT(Remains().GetTeamBattlePower(), 2000);
        const Handle<CUIRemainMap> map = Ui().GetUI<CUIRemainMap>();
        map->Open(LoopFloor, false, 0);
        Play({"wait CUIRemainMap"});
        // The steps give an unwanted message box time to appear before its absence is checked.
        Step(10);
        Play({"gone CUIMessageBox"});  // a floor already started offers nothing by itself
        map->CheckSkipLoopFloor();
        if (c.offered) {
            Play({"wait CUIMessageBox/Yes", "expect CUIMessageBox/Yes \"" + GetML("SYS_REMAINS_LOOP_SKIP_BTN") + "\"",
                  "expect CUIMessageBox \"" + GetML("SYS_REMAINS_LOOP_SKIP") + "\"", "tap CUIMessageBox/No",
                  "gone CUIMessageBox"});
        } else {
            Step(10);
            Play({"gone CUIMessageBox"});
        }
        // Closing the map and waiting for it to go makes the next case open it anew with its own
        // group level.
        map->Close();
        Play({"gone CUIRemainMap"});
    }
    // The fixture's destructor does not empty this list, so the test does it.
    Remains().RemainsLoopList.clear();
}

}  // namespace
