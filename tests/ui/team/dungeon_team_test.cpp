/*
 * Drives the pre-battle team window and the panels around it with sample table rows and scripted
 * service replies, then checks what is drawn, which requests go out and what state the decks are
 * left in. The fixture's constructor puts the network, the player, the decks and the dungeon
 * records into a known state, and the tests add rows and replies before the action that reads
 * them. Play and StepUntil advance frames until a widget or a request appears. Most of the state
 * sits in process-wide singletons, so many tests put flags, counters and records back by hand at
 * their end. A few plain tests call static rules without opening the window.
 */
#include "ui/team/dungeon_team.h"
#include "base/format.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/game_config_enum.h"
#include "data/guild/guild_tables.h"
#include "data/items/reward_tables.h"
#include "data/missions/content_lock_records.h"
#include "data/modes/irregular_tables.h"
#include "data/modes/monad_gate_tables.h"
#include "data/shop/product_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/io/preferences.h"
#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "features/arena/pvp_manager.h"
#include "features/event_dungeons/event_boss.h"
#include "features/friends/friends.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_data.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_node_data.h"
#include "features/progression/decks/dungeon_team_ban_info.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/realtime/realtime_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/ruin_island/spot_data.h"
#include "features/shop/model/product_data.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/conversions.h"
#include "foundation/data_manager.h"
#include "foundation/dungeon_modes.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/contents/adventure_license.h"
#include "player/contents/singularity.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "scenes/scene_manager.h"
#include "ui/battle/hud_mission_info.h"
#include "ui/battle/repeat_auto_continue.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/battle/repeat_battle_settings.h"
#include "ui/character/character_info.h"
#include "ui/controls/button.h"
#include "ui/controls/character_pictures.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/dialogs/character_tooltip.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/display_item.h"
#include "ui/display/reward_slots.h"
#include "ui/display/text_colors.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_root.h"
#include "ui/guild/guild_raid_enter_confirm.h"
#include "ui/guild/guild_raid_history.h"
#include "ui/infiltrate/infiltrate_main.h"
#include "ui/lists/character_info_lists.h"
#include "ui/lists/character_list_scroll_view.h"
#include "ui/lists/reward_scroll_view.h"
#include "ui/pvp/pvp_main.h"
#include "ui/singularity/singularity_main.h"
#include "ui/team/arena_panels.h"
#include "ui/team/boss_strips.h"
#include "ui/team/chain_order.h"
#include "ui/team/character_change_item.h"
#include "ui/team/clear_deck_history.h"
#include "ui/team/skill_tooltip.h"
#include "ui/team/team_name_edit_popup.h"
#include "ui/team/team_panels.h"
#include "ui/team/team_setting.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace {

// These numbers join the tests to the rows that the constructor loads: 7101 is the stage with
// enemies, 7102 an event boss and 7103 a guild raid's lesser boss. SceneID is the scene that those
// rows name, and the start tests expect its text form, "5060100", as the name of the scene being
// loaded.
constexpr int StoryDungeon = 7101;
constexpr int EventBossDungeon = 7102;
constexpr int RaidDungeon = 7103;
constexpr int SceneID = 5060100;
// These are record IDs of heroes, not the UIDs by which a deck names its members. The constructor
// gives Kael the UID 1, Lunette 2 and Sorrel 3, so AddCharactrer(1, 3) puts Sorrel in the second
// slot. Mixing the two kinds of number up is the easiest mistake to make when a test is added
// here.
constexpr int Kael = 2000001;
constexpr int Lunette = 2000002;
constexpr int Sorrel = 2000003;

/// The pre-battle window over the sample content, with a scripted game service and a small roster.
class DungeonTeamTest : public UITest {
protected:
    // Runs before each test body, because the test framework builds a new fixture object for every
    // test. The two answers set here are standing ones: they serve as many requests as come. A
    // test that wants one refusal uses AnswerNext, which is spent on the next request to that
    // path, after which the standing answer applies again.
    DungeonTeamTest() {
        CNetwork::Instance()->Screen = Screen;
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        Service.Answer("user/deckUpdate", "{}");
        Service.Answer("dungeon/start", R"({"Seed":5})");

        // Of the four rows only 7101 has spawn groups, so the other three show no enemies. A start
        // on 7101 costs 5 of the 30 stamina held, which is where the "-5" of many checks comes
        // from. The last row, 7104, gets no dungeon data below; the tests that open it record that
        // data themselves.
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
            <Defaults SceneID="5060100" RequireTicket="TICKET_STAMINA" RequireValue="5" DungeonPlayMode="DPM_NORMAL"/>
            <Row ID="7101" DungeonMode="DM_NORMAL" FriendSupportUse="True" SpawnID_Pos0="1012" SpawnID_Pos1="1013"/>
            <Row ID="7102" DungeonMode="DM_EVENT_BOSS"/>
            <Row ID="7103" DungeonMode="DM_GUILD_RAID_SUB_BOSS" RequireTicket="TICKET_GUILD_RAID" RequireValue="1"/>
            <Row ID="7104" DungeonMode="DM_ADVENTURE_MISSION" RecommendBattlePower="500"/>)");
        // One recorded clear makes these stages count as already beaten. That matters to the tests
        // of repeating and sweeping, and a test that needs an uncleared stage has to record its
        // own data with no clear count.
        for (const int id : {StoryDungeon, EventBossDungeon, RaidDungeon})
            CDungeonDataManager::Instance().SetDungeonData({.DungeonID = id, .ClearCount = 1});
        // Thirty stamina pays for the ordinary starts at 5 each, yet falls short of the tower
        // series that needs 36. Tests about short tickets lower the quantity to 4, one less than a
        // start costs, so changing this amount or the cost in the rows moves both limits.
        CPlayer::SetTicket(
            {.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 30, .ResetTime = "2030-01-01 00:00:00"});

        // A stage that brings equipment will not start while the equipment inventory is full. A
        // hundred slots in each of the two inventories keep that check out of the way, and the
        // test about a full inventory sets one of the counts to 0 to bring it back.
        for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
            auto slots = MakeShared<CSlotData>(type);
            slots->CurrentSlotCount = 100;
            CPlayer::SlotCountDic.insert_or_assign(type, slots);
        }
        // The roster and the decks belong to the player singleton and outlive a test, so both are
        // emptied first. The deck list is made after that, because CurrentCharacterDeck is used a
        // few lines further down to place the first member.
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::Deck().RemoveAll();
        CPlayer::Deck().CreateDeckList();
        for (const auto [uid, id] : {std::pair{1, Kael}, {2, Lunette}, {3, Sorrel}})
            CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = uid, .ID = id, .Level = 10});
        // Kael alone stands in the first slot when a test begins, leaving three empty slots. The
        // modified flag is cleared straight after, so that the setup's own placement is not left
        // marked as an edit by the player.
        Deck()->AddCharactrer(0, 1);
        Deck()->IsModified = false;
        CPlayer::EventBoss().DailyPlayCount = 0;
        // Fetching the window does not show it; a test opens it in the mode that it needs. Tests
        // that close it and go on in another mode sometimes fetch the handle a second time before
        // they open it again.
        Window = Ui().GetUI<CUIDungeonTeam>();
    }

    // The current deck is looked up at every call instead of being kept. When a test picks another
    // team in the editor, the same expression names the newly chosen deck from then on, which the
    // test of the singularity buttons relies on.
    static Shared<CCharacterDeck> Deck() { return CPlayer::Deck().CurrentCharacterDeck(); }

    // The dungeon is found through the data manager, so its data has to be recorded before this is
    // called. Tests that want a stage in a state of its own build a CDungeonData and call the
    // window's Open directly. Waiting for the window lets its opening finish before the test
    // touches a control.
    void OpenDungeon(int id = StoryDungeon) {
        Window->Open(CDungeonDataManager::Instance().GetDungeonData(id));
        Play({"wait CUIDungeonTeam"});
    }

    /// An error that the service's refusal logs is kept in `Logged` rather than failing the test.
    bool StepUntil(const std::function<bool()>& done) { return UITest::StepUntil(done, &Logged); }

    // Errors logged while StepUntil runs are collected here. A test that provokes a refusal then
    // checks the list, for instance that it holds one line with "Code : 1234", which shows both
    // that the error was reported and that it was reported once.
    std::vector<std::string> Logged;

    // Used beside a request count when a test waits for an exchange to end. The request is on
    // record as soon as it is sent, whereas the lock goes only when the answer has been dealt
    // with, so waiting for both covers the whole exchange.
    bool Locked() const { return Window->IsLocked(); }

    /// The sweep's rewards are revealed, then confirmed; the window is free again only after that.
    void ConfirmSweepRewards() {
        // The four seconds let the reveal run its course before the confirm button is tapped. The
        // sweep tests call this before they wait for the window to be unlocked, because the
        // unlocking hangs on this popup being closed.
        Play({"wait CUISweepRewardPopup/Confirm", "seconds 4", "tap CUISweepRewardPopup/Confirm",
              "gone CUISweepRewardPopup"});
    }

    /// Has the general shop's list fetched afresh.
    bool RefreshShop() {
        // The list arrives through a callback in some later frame, so a flag set there is polled
        // and turned into a result that a test can assert. The shop's answer must be scripted
        // beforehand, and calling this again after changing that answer brings the new purchase
        // counts in.
        bool delivered = false;
        CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, true,
                                           [&delivered](const SchedulerList&) { delivered = true; });
        return StepUntil([&] { return delivered; });
    }

    // Members are constructed before the constructor's body runs, although they are written below
    // it, so Screen already exists when it is handed to the network. It is shared because the
    // network keeps a reference to it as well.
    Shared<RecordingScreen> Screen = MakeShared<RecordingScreen>();
    ScriptedService Service;
    Handle<CUIDungeonTeam> Window;
};

// A plain opening on the story stage is the baseline for the rest: the mode is set on the window
// and on the player's decks alike, the start button is shown, and the list of heroes stays hidden
// because no deck editor was asked for.
TEST_F(DungeonTeamTest, TheWindowShowsTheTeamTheCostAndTheRecommendedPower) {
    OpenDungeon();
    EXPECT_EQ(Window->m_eDungeonTeamType, DUNGEON_TEAM_TYPE::Dungeon);
    EXPECT_EQ(CPlayer::Deck().m_eDungeonTeamType, DUNGEON_TEAM_TYPE::Dungeon);
    // The cost is written with a minus sign and no colour while the 30 stamina held cover it. When
    // the tickets fall short and nothing can be bought, the same "-5" is wrapped in a colour tag,
    // as the test of the shop's restore shows.
    EXPECT_EQ(Window->m_RequireTicketText->GetText(), "-5");
    EXPECT_TRUE(Window->m_StartButton->GetNode()->IsActive());
    EXPECT_FALSE(Window->m_CharacterScrollRootObject->IsActive());
    // The window copies the decks when it opens, one entry for each deck. Later the live decks are
    // compared with these copies to decide what a save has to send, so a deck left out of the copy
    // could not be compared.
    EXPECT_EQ(Window->m_TempCharacterDeck.size(), CPlayer::Deck().CharacterDeckList.size());
    Play({"shot team-dungeon.png"});
}

// A window shrunk into the safe area keeps its pictures at their laid-out size; an axis shrunk to nothing leaves them
// as they were laid out rather than dividing by zero.
TEST_F(DungeonTeamTest, TheBackgroundsUndoTheSafeAreaShrinkAndAFlatScaleLeavesThemAsLaidOut) {
    OpenDungeon();
    const Handle<CUIRoot> root = CUIRoot::Instance();
    // The root and its safe area are shared by everything on the screen, so the old values are
    // kept while the test's own are put in. They have to go back at the end, or later tests would
    // lay their windows out inside a strange area.
    const bool wasSafe = std::exchange(root->m_bUseSafeArea, true);
    const Rect wasArea = root->m_ResolutionSafeArea;
    const bool wasRescale = std::exchange(Window->m_bSaftyAreaRescale, true);
    const Handle<RectTransform> rect = Window->GetRect();
    const Vec2 size = rect->SizeDelta(), position = rect->AnchoredPosition();
    const float height = CUIRoot::CanvasRect->Height();
    // Half the canvas height shrinks the window by one half, and the pictures are enlarged by 1 /
    // 0.5 = 2 on both axes to cancel that, while depth stays at 1. With a height of 0 the same sum
    // would divide by zero, and there the scale is expected to stay at 1.
    const struct {
        float areaHeight;
        Vec3 scale;
    } cases[] = {{height / 2, {2, 2, 1}}, {0, {1, 1, 1}}};
    for (const auto& c : cases) {
        root->m_ResolutionSafeArea = Rect{0, 0, 1280, c.areaHeight};
        Window->UpdateSafeArea(size, position);
        for (const Handle<Node>& picture : {Window->m_AdventureBg, Window->m_BGRawImage})
            EXPECT_EQ(picture->LocalScale(), c.scale) << picture->Name() << " " << c.areaHeight;
    }
    root->m_bUseSafeArea = wasSafe;
    root->m_ResolutionSafeArea = wasArea;
    Window->m_bSaftyAreaRescale = wasRescale;
    // The flags are back by now, but the window still carries the scale of the last case. It is
    // set to 1 and laid out once more from the size and position saved at the start, so that the
    // window is left as the test found it.
    Window->GetNode()->SetLocalScale({1, 1, 1});
    Window->UpdateSafeArea(size, position);
}

// The tab switches the window from its members' page to the chain page, which hides the battle
// power and the guide quests. The choice must not outlive the window: closing and opening it again
// has to bring back the members' page with everything that the tab had put away.
TEST_F(DungeonTeamTest, TheChainTabPutsTheMembersPowerAndQuestsAwayAndTheNextOpeningStartsOnTheMembers) {
    OpenDungeon();
    const Handle<Node> quests = Window->GetNode()->FindByName("GuideQuests");
    ASSERT_TRUE(quests);
    Play({"tap CUIDungeonTeam/ChainTab", "seconds 0.2"});
    EXPECT_FALSE(quests->IsActive());
    EXPECT_FALSE(Window->m_NormalBattlePointObject->IsActive());
    EXPECT_TRUE(Window->m_TeamSetting->m_TeamSettingChainItem->GetNode()->IsActive());
    Window->Close();
    Play({"gone CUIDungeonTeam"});
    OpenDungeon();
    EXPECT_TRUE(quests->IsActive());
    EXPECT_TRUE(Window->m_NormalBattlePointObject->IsActive());
    EXPECT_FALSE(Window->m_TeamSetting->m_TeamSettingChainItem->GetNode()->IsActive());
}

TEST_F(DungeonTeamTest, EditingAHeroFromAStoryStagesTeamLeavesThatStageForTheCampaignToComeBackTo) {
    // The viewed dungeon is kept in a static field, so it is cleared first to be sure that the
    // value found later was written by this edit, and cleared again at the end so that no other
    // test inherits it. The popup is opened on UID 1, which is Kael, the one member of the deck.
    CUICharacterInfo::m_nCurrentViewDungeonID = 0;
    OpenDungeon(StoryDungeon);
    const auto popup = Ui().GetUI<CUICharacterInfoPopup>();
    popup->OpenOwned(1);
    popup->SetActiveCharacterEditObject(true, {});
    Play({"wait CUICharacterInfoPopup/Card"});
    popup->Card()->OnClickEdit();
    EXPECT_EQ(CUICharacterInfo::m_nCurrentViewDungeonID, StoryDungeon);
    CUICharacterInfo::m_nCurrentViewDungeonID = 0;
}

// The stage's two spawn groups give one boss and two other kinds of enemy. The boss goes into its
// own slot data and cell and must not appear in the list, which is compared without regard to
// order because the order is not what is being checked.
TEST_F(DungeonTeamTest, TheEnemyPageStandsTheBossApartFromTheOtherEnemies) {
    OpenDungeon();
    ASSERT_TRUE(Window->m_BossMonsterSlotData);
    EXPECT_EQ(Window->m_BossMonsterSlotData->MonsterId, 4000001);
    EXPECT_TRUE(Window->m_BossScrollCell->GetNode()->IsActive());
    std::vector<int> enemies;
    for (const auto& slot : *Window->m_MonsterScrollView->CellData()) enemies.push_back(slot->MonsterId);
    EXPECT_THAT(enemies, ::testing::UnorderedElementsAre(3000003, 3000001));

    // The boss's immune tooltip opens with its arrow turned, and an opening of the window closes both.
    const Handle<Node> arrow = Window->m_BossMonsterImmuneInfoButtonArrowObject;
    // The arrow's horizontal scale tells the state of the tooltip: 1 while it is open and -1 while
    // it is closed. UpdateUI, which also runs for an opening of the window, has to close the
    // tooltip and turn the arrow back together, or the two would disagree.
    Window->OnClickBossImmune();
    ASSERT_TRUE(Window->m_BuffImmuneToolTip);
    EXPECT_TRUE(Window->m_BuffImmuneToolTip->GetNode()->IsActive());
    EXPECT_EQ(arrow->LocalScale().x, 1);
    Window->UpdateUI();
    EXPECT_FALSE(Window->m_BuffImmuneToolTip->GetNode()->IsActive());
    EXPECT_EQ(arrow->LocalScale().x, -1);

    // A dungeon without a boss leaves the boss cell as it stood.
    Window->SetMonster(StageTables::Instance().GetDungeonTemplet(EventBossDungeon));
    // After a stage without a boss the slot data is empty although the cell is still active. Code
    // that needs to know whether there is a boss must therefore ask the data and not whether the
    // cell is visible.
    EXPECT_FALSE(Window->m_BossMonsterSlotData);
    EXPECT_TRUE(Window->m_BossScrollCell->GetNode()->IsActive());
    EXPECT_TRUE(Window->m_MonsterScrollView->CellData()->empty());
}

// A monad gate battle hides the boss cell and leads its levelled list with the boss, lifted into the cell's place; an
// exploration battle after it puts the list back where it was laid out, beside its own levelled boss cell.
TEST_F(DungeonTeamTest, AMonadBattleLiftsItsBossLedListAndAnExplorationBattlePutsItBack) {
    // The rows differ only in mode and in whether they have enemies. 7111 is a gate battle with a
    // boss, 7113 a gate battle with nobody, and 7112 an exploration battle with the same enemies
    // as 7111, so a difference on the page comes from the mode.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Defaults SceneID="5060100" RequireTicket="TICKET_STAMINA" RequireValue="5" DungeonPlayMode="DPM_NORMAL"/>
        <Row ID="7101" DungeonMode="DM_NORMAL" SpawnID_Pos0="1012" SpawnID_Pos1="1013"/>
        <Row ID="7111" DungeonMode="DM_MONAD_BATTLE_1" SpawnID_Pos0="1012" SpawnID_Pos1="1013"/>
        <Row ID="7112" DungeonMode="DM_EXPLORATION_NORMAL" SpawnID_Pos0="1012" SpawnID_Pos1="1013"/>
        <Row ID="7113" DungeonMode="DM_MONAD_BATTLE_1"/>)");
    OpenDungeon();
    const auto list = Window->m_MonsterScrollViewV2;
    const Vec2 laidOut = list->GetNode()->GetRect()->AnchoredPosition();
    // The list's own place must not be the zero vector, because a zero is also what an unsaved
    // place would look like. With that ruled out, the later comparison with the restore position
    // really shows that the place was saved.
    ASSERT_NE(laidOut, Vec2{});
    const auto ids = [&] {
        std::vector<int> found;
        for (const auto& slot : *list->CellData()) found.push_back(slot->MonsterId);
        return found;
    };

    Window->SetMonster(StageTables::Instance().GetDungeonTemplet(7111));
    EXPECT_FALSE(Window->m_BossScrollCell->GetNode()->IsActive());
    EXPECT_FALSE(Window->m_MonsterScrollView->GetNode()->IsActive());
    EXPECT_TRUE(list->GetNode()->IsActive());
    ASSERT_FALSE(ids().empty());
    EXPECT_EQ(ids().front(), 4000001);
    // In a gate battle the boss is counted in the list: one boss and the two other kinds make 3.
    // In the exploration battle further down the same enemies give a list of 2, because there the
    // boss stands in its own cell.
    EXPECT_EQ(ids().size(), 3u);
    EXPECT_TRUE(Window->m_BossMonsterImmuneInfoButton->IsActive());
    // The list is moved to a fixed place, (0, 55), and the place it had is stored for the way
    // back. The store happens on the first lift only. Saving again during a second gate battle
    // would keep (0, 55) as the place to return to, and the exploration battle could no longer put
    // the list back.
    EXPECT_EQ(list->GetNode()->GetRect()->AnchoredPosition(), Vec2(0, 55));
    EXPECT_EQ(Window->m_MonsterScrollViewV2RestorePos, laidOut);

    // A second gate battle keeps the first saved place; one without a boss hides the immune button.
    Window->SetMonster(StageTables::Instance().GetDungeonTemplet(7113));
    EXPECT_FALSE(Window->m_BossMonsterImmuneInfoButton->IsActive());
    EXPECT_EQ(Window->m_MonsterScrollViewV2RestorePos, laidOut);

    Window->SetMonster(StageTables::Instance().GetDungeonTemplet(7112));
    EXPECT_EQ(list->GetNode()->GetRect()->AnchoredPosition(), laidOut);
    EXPECT_FALSE(Window->m_BossScrollCell->GetNode()->IsActive());
    ASSERT_TRUE(Window->m_BossScrollCellV2);
    EXPECT_TRUE(Window->m_BossScrollCellV2->GetNode()->IsActive());
    EXPECT_EQ(ids().size(), 2u) << "the boss stands in its own cell";
}

// The daily counter counts down the day's entries; a hard event stage without a daily limit counts the event's hard
// tries instead, and any other stage without one leaves the counter as it stood.
TEST_F(DungeonTeamTest, TheDailyCounterCountsTheDaysEntriesOrAHardEventsTries) {
    // Each row stands for one way of the counter: 7121 has a daily limit of 3, 7122 is an event
    // stage in an area, 7123 is a plain stage without a limit and 7124 an event stage without an
    // area. The last two have nothing to count.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Defaults SceneID="5060100" RequireTicket="TICKET_STAMINA" RequireValue="5" DungeonPlayMode="DPM_NORMAL"/>
        <Row ID="7101" DungeonMode="DM_NORMAL" SpawnID_Pos0="1012" SpawnID_Pos1="1013"/>
        <Row ID="7121" DungeonMode="DM_NORMAL" LimitType="1" LimitCount="3"/>
        <Row ID="7122" DungeonMode="DM_EVENT" AreaID="7850212"/>
        <Row ID="7123" DungeonMode="DM_NORMAL"/>
        <Row ID="7124" DungeonMode="DM_EVENT"/>)");
    OpenDungeon();
    const Handle<Node> counter = Window->m_LimitCountObject;
    const Handle<Text> text = Window->m_LimitCountText;
    // The clears of the day come from the window's current dungeon data and the limit from the
    // stage's record, so both have to name the same stage. The data is replaced first, since the
    // update reads it.
    const auto show = [&](int id, int clears) {
        Window->m_CurrentDungeonData =
            MakeShared<CDungeonData>(WSDungeonData{.DungeonID = id, .ClearCountDaily = clears});
        Window->UpdateLimitCountUI(StageTables::Instance().GetDungeonTemplet(id));
    };
    // The counter is hidden by hand before the stages without a limit are shown. If the update
    // touched the counter at all it would become visible, so its staying hidden shows that it was
    // left alone.
    counter->SetActive(false);
    for (const int unlimited : {7123, 7124}) {
        show(unlimited, 0);
        EXPECT_FALSE(counter->IsActive()) << unlimited;
    }
    show(7121, 1);
    EXPECT_TRUE(counter->IsActive());
    // The text gives what is left and not what was used: a limit of 3 less 1 clear today leaves 2,
    // written "2/3". Moving on to stage 7123 keeps that text, because a stage without a limit does
    // not write to the counter.
    EXPECT_EQ(text->GetText(), "2/3");
    show(7123, 0);
    EXPECT_EQ(text->GetText(), "2/3") << "a stage without a limit leaves the counter as it stood";

    counter->SetActive(false);
    show(7122, 0);
    EXPECT_TRUE(counter->IsActive());
    // The expected text is put together from the same event count and the same configured maximum
    // that the window reads, so the check holds whatever the sample configuration says. What it
    // fixes is which of the two counters is used and in which order the numbers appear.
    EXPECT_EQ(text->GetText(),
              Format(GetML("SYS_EVENT_HARD_TRY_COUNT"),
                     CDungeonDataManager::Instance().GetCurrentEventPlayCountByEventID(CPlayer::CurrentEventID),
                     GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_PLAY_COUNT_EVENT_DUNGEON_HARD)));
}

// An island battle lists the rewards of its spot: an ordinary spot those of its stage record, or of its event record
// when it has no stage record; a spot boss those of its boss record; the main boss those of the battle. Any other
// dungeon lists none.
TEST_F(DungeonTeamTest, AnIslandBattleListsTheRewardsOfItsSpot) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Defaults SceneID="5060100" RequireTicket="TICKET_STAMINA" RequireValue="5" DungeonPlayMode="DPM_NORMAL"/>
        <Row ID="7101" DungeonMode="DM_NORMAL" SpawnID_Pos0="1012" SpawnID_Pos1="1013" RewardID="8000201"/>
        <Row ID="7141" DungeonMode="DM_EXPLORATION_NORMAL"/>
        <Row ID="7142" DungeonMode="DM_EXPLORATION_SPOT_BOSS"/>
        <Row ID="7143" DungeonMode="DM_EXPLORATION_MAIN_BOSS"/>)");
    // The three tables each hold a reward under a key that the spot below refers to. The spot
    // carries an event record and a boss record every time, so it is the stage's mode, and then
    // whether there is a stage record, that decides which reward is listed.
    LoadRows(TEMPLET_TYPE::ExplorationStageTemplet, R"(<Row ID="41" SpotType="ST_BATTLE" SpotRewardID="8000201"/>)");
    LoadRows(TEMPLET_TYPE::ExplorationEventTemplet, R"(<Row ID="601" EventType="BATTLE" EventRewadID="8000202"/>)");
    LoadRows(TEMPLET_TYPE::ExplorationBossTemplet, R"(<Row ID="71" SpotRewardID="8000203"/>)");
    OpenDungeon();
    const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
    ASSERT_TRUE(island);
    const auto items = [](const std::vector<Shared<CUIRewardItemSlotData>>& slots) {
        std::vector<int> ids;
        for (const auto& slot : slots) ids.push_back(slot->ItemId);
        return ids;
    };
    // The cases run through the choice. An ordinary battle takes stage record 41 and its reward
    // 8000201; with stage 0 it falls back on event record 601 and 8000202. A spot boss takes boss
    // record 71 and 8000203, and the main boss takes 8000204 from the battle itself. The plain
    // stage has a reward in its own row, yet lists none here, which the 0 stands for.
    const struct {
        int dungeon, stage, rewardID;
    } cases[] = {{7141, 41, 8000201}, {7141, 0, 8000202}, {7142, 0, 8000203}, {7143, 0, 8000204}, {7101, 41, 0}};
    for (const auto& c : cases) {
        auto spot = MakeShared<CRuinIslandSpotData>();
        spot->m_ExlporationStageTempletID = c.stage;
        spot->m_ExlporationEventTempletID = 601;
        spot->m_ExlporationBossTempletID = 71;
        // The battle is registered under 90 and then selected, in that order, because the rewards
        // are looked up through the selected battle. Registering under the same number again in
        // the next round is how each case brings its own spot.
        island->SetRuinIslandBattleData({.ID = 90, .DungeonID = c.dungeon, .RewardID = 8000204, .SpotData = spot});
        island->CurrentSelectedBattleID = 90;
        Window->SetRuinIslandRewardItemSlots(StageTables::Instance().GetDungeonTemplet(c.dungeon));
        std::vector<Shared<CUIRewardItemSlotData>> expected;
        if (c.rewardID != 0)
            CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(c.rewardID), expected);
        EXPECT_EQ(items(Window->m_RewardSlotDatas), items(expected)) << c.dungeon << " stage " << c.stage;
        // Two empty lists would count as equal, so a reward record that gave nothing could pass
        // the comparison above. This second check demands that the list is empty exactly in the
        // case that expects no reward.
        EXPECT_EQ(c.rewardID == 0, Window->m_RewardSlotDatas.empty()) << c.dungeon;
    }
    island->CurrentSelectedBattleID = 0;
}

// An island battle starts one routine however often its button is pressed; a spot boss that has left or has no plays
// left says so and sends nothing.
TEST_F(DungeonTeamTest, AnIslandStartRunsOnceAndASpotBossWithoutPlaysSaysSo) {
    // The cost is 0 in these rows, so tickets cannot be what stops a start. What remains are the
    // checks of the spot boss itself: whether it is still there and whether it has plays left.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Defaults SceneID="5060100" RequireTicket="TICKET_STAMINA" RequireValue="0" DungeonPlayMode="DPM_NORMAL"/>
        <Row ID="7101" DungeonMode="DM_NORMAL" SpawnID_Pos0="1012"/>
        <Row ID="7141" DungeonMode="DM_EXPLORATION_NORMAL"/>
        <Row ID="7142" DungeonMode="DM_EXPLORATION_SPOT_BOSS"/>)");
    for (const int id : {7141, 7142})
        CDungeonDataManager::Instance().SetDungeonData({.DungeonID = id, .ClearCount = 1});
    const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
    ASSERT_TRUE(island);
    const auto loadingBattle = [] { return CSceneManager::Instance().LoadingTargetScene == SCENE_TYPE::DUNGEON; };

    const auto spot = MakeShared<CRuinIslandSpotData>();
    // First the boss is still there for an hour but has no plays left; further down it has one
    // play but left an hour ago. Changing one condition at a time shows that each has its own
    // message, and the pause after each toast keeps the next one from being mixed up with it.
    spot->m_EndTime = CPlayer::ServerTime_RealTime() + TimeSpan::FromHours(1);
    spot->m_RemainPlayCount = 0;
    island->SetRuinIslandBattleData({.ID = 91, .DungeonID = 7142, .SpotData = spot});
    island->CurrentSelectedBattleID = 91;
    Window->OpenRuinIslandBattle(CDungeonDataManager::Instance().GetDungeonData(7142));
    Play({"wait CUIDungeonTeam", "seconds 0.5"});
    Window->OnClickRuinIslandStartBattle();
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_EXPLORATION_TRY_COUNT_ERROR") + "\"", "seconds 2.5"});
    spot->m_EndTime = CPlayer::ServerTime_RealTime() - TimeSpan::FromHours(1);
    spot->m_RemainPlayCount = 1;
    Window->OnClickRuinIslandStartBattle();
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_EXPLORATION_SPOT_BOSS_ERROR") + "\"", "seconds 2.5"});
    // Ninety more frames give a request or a scene change that was started by mistake the time to
    // show itself. Checking at once would prove little, since the start runs as a routine over
    // several frames.
    Step(90);
    EXPECT_TRUE(Service.Requests("exploration/spot/boss/start").empty());
    EXPECT_FALSE(loadingBattle());
    Window->CloseUI();
    Step();

    island->SetRuinIslandBattleData({.ID = 90, .DungeonID = 7141, .SpotData = MakeShared<CRuinIslandSpotData>()});
    island->CurrentSelectedBattleID = 90;
    Window = Ui().GetUI<CUIDungeonTeam>();
    Window->OpenRuinIslandBattle(CDungeonDataManager::Instance().GetDungeonData(7141));
    Play({"wait CUIDungeonTeam", "seconds 0.5"});
    Window->OnClickRuinIslandStartBattle();
    Step(5);
    // A handle to a routine tests as false once the routine has ended or been stopped. Keeping the
    // first handle makes it possible to see that the second press stopped the first start, while
    // the window's own field already refers to a new one.
    const RoutineHandle first = Window->m_CoRuinIslandBattleStart;
    ASSERT_TRUE(first);
    Window->OnClickRuinIslandStartBattle();
    Step(5);
    EXPECT_FALSE(first) << "the second press stopped the first start";
    EXPECT_TRUE(Window->m_CoRuinIslandBattleStart);
    ASSERT_TRUE(StepUntil(loadingBattle));
    EXPECT_TRUE(Service.Requests("exploration/spot/boss/start").empty()) << "an island's plain battle has no start";
    island->CurrentSelectedBattleID = 0;
}

TEST_F(DungeonTeamTest, TheRepeatButtonsOpenTheRepeatSettingsOnTheirPage) {
    OpenDungeon();
    Window->OnBtnAutoBattleOption();
    Play({"wait CUIRepeatBattleSettingPopup"});
    EXPECT_FALSE(Ui().GetUI<CUIRepeatBattleSettingPopup>()->m_bIsBattle());  // it knows the dungeon
    Play({"seconds 0.5", "shot team-repeat-settings.png"});
}

// The deck editor's word on the repeat button counts only in a story stage that may be repeated: a deck that borrows
// takes the button away, and one without a supporter gives it back.
TEST_F(DungeonTeamTest, TheRepeatButtonFollowsTheDeckOnlyInARepeatableStoryStage) {
    OpenDungeon();
    // The button's rule is only reached for a stage that can be repeated, so this condition is
    // asserted first. Without it the button could be disabled for another reason and the checks
    // that follow would say nothing about the deck.
    ASSERT_TRUE(CExtension::GetIsEnableRepeatBattle(Window->m_CurrentDungeonData, false));
    const auto button = Window->m_RepeatBattleButton;
    Window->SetRepeatButton(false);
    EXPECT_FALSE(button->IsInteractable());
    Window->SetRepeatButton(true);
    EXPECT_TRUE(button->IsInteractable());

    // Another mode sets the button by its own rules, which the deck leaves alone.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="7150" DungeonMode="DM_GOLD" SceneID="5060100" RequireTicket="TICKET_STAMINA" RequireValue="5"
             DungeonPlayMode="DPM_NORMAL"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet,
             R"(<Row ID="71501" DungeonMode="DM_GOLD" Level="1" DungeonID="7150"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 7150, .ClearCount = 1});
    // The same window is now opened on a stage of another mode, which can be repeated as well. The
    // call passes the opposite of the button's present state, so if the deck editor's word counted
    // here the button would be seen to change.
    OpenDungeon(7150);
    ASSERT_TRUE(CExtension::GetIsEnableRepeatBattle(Window->m_CurrentDungeonData, false));
    const bool before = button->IsInteractable();
    Window->SetRepeatButton(!before);
    EXPECT_EQ(button->IsInteractable(), before);
}

// Only the modes that carry on into the next stage pass the gate of automatic continuation; the options of an event
// challenge open on no dungeon.
TEST_F(DungeonTeamTest, OnlyTheContinuingModesPassTheGateAndAChallengesOptionsNameNoDungeon) {
    OpenDungeon();
    // The gate is asked three times: the story stage passes, while the event boss and the tower
    // floor are turned away. Both of those were cleared once, just like the story stage, so it is
    // the mode and not the record that decides.
    EXPECT_TRUE(Window->CheckAutoContinueDungeonEnter());
    OpenDungeon(EventBossDungeon);
    EXPECT_FALSE(Window->CheckAutoContinueDungeonEnter());

    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Defaults SceneID="5060100" RequireTicket="TICKET_STAMINA" RequireValue="5" DungeonPlayMode="DPM_NORMAL"/>
        <Row ID="7130" DungeonMode="DM_TOWER"/> <Row ID="7131" DungeonMode="DM_EVENT_CHALLENGE"/>)");
    for (const int id : {7130, 7131})
        CDungeonDataManager::Instance().SetDungeonData({.DungeonID = id, .ClearCount = 1});
    OpenDungeon(7130);
    EXPECT_FALSE(Window->CheckAutoContinueDungeonEnter());

    OpenDungeon(7131);
    Window->OnBtnAutoBattleOption();
    Play({"wait CUIRepeatBattleSettingPopup"});
    // The settings popup takes its battle form when it was given no dungeon. For an event
    // challenge the window therefore opens it without one, in contrast to the story stage, whose
    // popup reports that it is not in a battle.
    EXPECT_TRUE(Ui().GetUI<CUIRepeatBattleSettingPopup>()->m_bIsBattle());
}

// In an event dungeon the heroes that its chapter favours carry their bonus on the list, unless the story team plays.
TEST_F(DungeonTeamTest, TheListMarksTheEventChaptersBonusHeroesUnlessTheStoryTeamPlays) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="8141" DungeonMode="DM_EVENT" AreaID="61" SceneID="5060100" RequireTicket="TICKET_STAMINA"
             RequireValue="5" DungeonPlayMode="DPM_NORMAL"/>)");
    // The chapter is found through the area: stage 8141 lies in area 61, and the chapter of that
    // area favours Kael with a bonus of 20. Lunette is not on the chapter's list and serves as the
    // counter-check with 0.
    LoadRows(TEMPLET_TYPE::EventDungeonChapterTemplet,
             R"(<Row ID="1" AreaID="61" EndDate="2031-01-01" BonusCharIDsList="2000001" BonusValues="20"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 8141, .ClearCount = 1});
    OpenDungeon(8141);
    const auto kael = CPlayer::CharacterInventory().GetCharacter(1);
    const auto lunette = CPlayer::CharacterInventory().GetCharacter(2);
    // EventBonusOf is given nothing but the hero, so the answer depends on the window that is open
    // at the moment. That is why turning the window's story-team flag on changes Kael's bonus from
    // 20 to 0 without any other call in between.
    EXPECT_EQ(CUICharacterListScrollCell::EventBonusOf(*kael), 20);
    EXPECT_EQ(CUICharacterListScrollCell::EventBonusOf(*lunette), 0);
    Window->m_bUseStoryTeam = true;
    EXPECT_EQ(CUICharacterListScrollCell::EventBonusOf(*kael), 0) << "the story team takes no event bonus";
    Window->m_bUseStoryTeam = false;
}

TEST_F(DungeonTeamTest, TheAutoBattlePageShowsTheTeamBeingEditedInItsSlots) {
    OpenDungeon();
    // Not saved yet: the page shows the deck as the window holds it.
    Window->m_TeamSetting->CurrentCharacterDeck->AddCharactrer(2, 3);
    Window->OnBtnAutoBattleOption();
    Play({"wait CUIRepeatBattleSettingPopup"});
    const auto popup = Ui().GetUI<CUIRepeatBattleSettingPopup>();
    popup->OnClickBattleSettingTab(int(REPEATBATTLE_TAB_TYPE::AUTO_BATTLE));
    // The slots come back in the order of the deck's places, hidden ones included. Kael is in the
    // first place and Sorrel was just put in the third, so the slot between them must be marked
    // empty instead of Sorrel moving up.
    const auto slots = popup->GetNode()->GetComponentsInChildren<CUIAutoBattleSlot>(true);
    ASSERT_GE(slots.size(), 3u);
    ASSERT_TRUE(slots[0]->CharacterData);
    EXPECT_EQ(slots[0]->CharacterData->UID, 1);
    EXPECT_TRUE(slots[1]->m_bIsEmpty);
    ASSERT_TRUE(slots[2]->CharacterData);
    EXPECT_EQ(slots[2]->CharacterData->UID, 3);
}

// A hero's burst depends on the normal skill of the same slot. The test walks through turning that
// skill off and on, then raises the burst level past what the hero can use, checking the slot's
// fields, the hero's stored option and the pictures, since all three have to agree.
TEST_F(DungeonTeamTest, ASlotWithoutItsSkillLocksItsBurstAndKeepsALevelTheHeroCannotUseYet) {
    using enum AUTO_PLAY_TYPE;
    OpenDungeon();
    Window->OnBtnAutoBattleOption();
    Play({"wait CUIRepeatBattleSettingPopup"});
    const auto popup = Ui().GetUI<CUIRepeatBattleSettingPopup>();
    popup->OnClickBattleSettingTab(int(REPEATBATTLE_TAB_TYPE::AUTO_BATTLE));
    const Handle<CUIAutoBattleSlot> slot = popup->GetNode()->GetComponentsInChildren<CUIAutoBattleSlot>(true).at(0);
    ASSERT_TRUE(slot->CharacterData);
    const auto button = [&](std::string_view name) {
        return slot->GetNode()->FindByName(name)->GetComponent<CUIButton>();
    };
    const auto shown = [&](std::string_view name) { return slot->GetNode()->FindByName(name)->IsActive(); };

    while (slot->m_eCurrentNormalSkill != OFF) slot->OnClickNormalSkillNext();
    // Turning the normal skill off puts the burst on IMPOSSIBLE, a state apart from OFF, and
    // stores it in the hero's options as well. Both burst buttons are locked with it. Storing OFF
    // instead would lose the difference between a burst the player declined and one that cannot be
    // used.
    EXPECT_EQ(slot->m_eCurrentBurstSkill, IMPOSSIBLE);
    EXPECT_EQ(slot->CharacterData->GetCharacterOption().m_eUseBurstSkill, IMPOSSIBLE);
    EXPECT_TRUE(shown("BurstSkillSpriteObjects4"));
    EXPECT_FALSE(button("Burst")->Interactable());
    EXPECT_FALSE(button("BurstLevel")->Interactable());
    EXPECT_TRUE(shown("LevelLook3"));

    slot->OnClickNormalSkillNext();  // on again
    // Once the normal skill is back the burst returns as OFF, not as whatever it was before. The
    // player has to turn it on again, which the next click does.
    EXPECT_EQ(slot->m_eCurrentBurstSkill, OFF);
    EXPECT_TRUE(button("Burst")->Interactable());

    slot->OnClickBurstSkillNext();  // off -> on
    // This hero cannot use the third burst level yet, which the test asserts so that the following
    // steps mean something. The level can be chosen all the same: 3 is stored and its button stays
    // usable, while the picture shows the look for a level that is out of reach.
    ASSERT_FALSE(slot->CharacterData->IsEnableUseBust3());
    while (slot->m_nCurrentBurstSkillLevel != 3) slot->OnClickBurstSkillLimitNext();
    EXPECT_EQ(slot->CharacterData->GetCharacterOption().m_nUseBurstSkillLevel, 3);
    EXPECT_TRUE(shown("LevelLook2"));
    EXPECT_EQ(slot->GetNode()->FindByName("LevelText2")->GetComponent<Text>()->GetText(), "3");
    EXPECT_TRUE(button("BurstLevel")->Interactable());
    slot->OnClickBurstSkillLimitNext();
    // The level goes round: a further click after 3 leads back to 1, not to 0 or 4. The loop above
    // that waits for 3 ends for the same reason.
    EXPECT_EQ(slot->m_nCurrentBurstSkillLevel, 1);
}

// The argument decides whether the team's rules count. The same team, refused with true because
// its member was used already, passes with false. An empty team is refused before any rules are in
// place, and none of these checks sends a request.
TEST_F(DungeonTeamTest, AnEmptyTeamOrOneThatBreaksTheRulesDoesNotStart) {
    OpenDungeon();
    Deck()->RemoveAll();
    EXPECT_FALSE(Window->CheckTeamEnable(true));

    Deck()->AddCharactrer(0, 2);  // Lunette, a priest
    auto rules = MakeShared<CDungeonTeamBanInfo>();
    // A count of -1 bans the class outright. Lunette, a priest and the only member, therefore
    // breaks the rule. The class ban is taken away again before the last two calls, so that only
    // the list of heroes already used is left to refuse her.
    rules->m_ClassBanDic = {{CHARACTER_CLASS_TYPE::CCT_PRIEST, -1}};
    Window->m_TeamSetting->m_BanInfo = rules;
    EXPECT_FALSE(Window->CheckTeamEnable(true));
    rules->m_AlreadyUseCharacter = std::vector<int64_t>{2};
    rules->m_ClassBanDic.clear();
    EXPECT_FALSE(Window->CheckTeamEnable(true));
    EXPECT_TRUE(Window->CheckTeamEnable(false));
    EXPECT_TRUE(Service.Requests("dungeon/start").empty());
}

TEST_F(DungeonTeamTest, TheRulesStripShowsEachRuleMetOrNotAndATapWritesThemOutWithTheFailingOnesMarked) {
    LoadRows(TEMPLET_TYPE::DungeonTeamConditionTemplet, R"(
        <Row ID="1" ConditionType="CLASS" ConditionSubType="CCT_MAGE" Count="-1" ConditionDesc="DUNGEON_RULE_NO_MAGE"/>
        <Row ID="2" ConditionType="ELEMENT" ConditionSubType="CET_FIRE" Count="4" ConditionDesc="SYS_ALL"/>)");
    OpenDungeon();
    // The rules hold one entry of each kind: four fire heroes wanted, no mages, and a rule about
    // heroes of three stars. The strip shows them in the order element, class, star, which is the
    // order that the rows below rely on.
    auto rules = MakeShared<CDungeonTeamBanInfo>();
    rules->m_ElemetBanDic = {{CHARACTER_ELEMENT_TYPE::CET_FIRE, 4}};  // only Kael is fire
    rules->m_ClassBanDic = {{CHARACTER_CLASS_TYPE::CCT_MAGE, -1}};
    rules->m_BasicStarBanDic = {{3, 0}};
    const Handle<CUITeamSetting> setting = Window->m_TeamSetting;
    setting->m_BanInfo = rules;
    setting->RefreshTeam();

    const Handle<CUIDungeonTeamBanInfoItem> strip = setting->m_BanInfoItem;
    ASSERT_TRUE(strip->GetNode()->IsActive());
    struct Row {
        std::string text;
        bool blue, red, met;
    };
    // The first rule asks for four fire heroes while Kael is the only one, so it is blue and
    // unmet. The ban on mages is red and met. The star rule has neither mark and shows its count,
    // "0". Met and unmet rules differ in the colour of the text, both at an opacity of 0.8.
    const Row rows[] = {
        {GetML("SYS_ALL"), true, false, false}, {GetML("SYS_ALL"), false, true, true}, {"0", false, false, true}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& item = strip->BanInfoTypeItems.at(i);
        EXPECT_TRUE(item->GetNode()->IsActive()) << i;
        EXPECT_EQ(item->m_ConditionText->GetText(), rows[i].text) << i;
        EXPECT_EQ(item->m_BlueObjct->IsActive(), rows[i].blue) << i;
        EXPECT_EQ(item->m_RedObjct->IsActive(), rows[i].red) << i;
        const Color colour = rows[i].met ? CUtilUI::DECK_ENABLE_COLOR : CUtilUI::DECK_DISABLE_COLOR;
        EXPECT_EQ(item->m_ConditionText->GetColor(), colour.WithAlpha(0.8f)) << i;
    }
    EXPECT_FALSE(strip->BanInfoTypeItems.at(3)->GetNode()->IsActive());
    // The star rule shows the star that it names.
    const Handle<Image> starIcon = strip->BanInfoTypeItems.at(2)->m_IconImage;
    ASSERT_TRUE(starIcon->GetNode()->IsActive() && starIcon->GetSprite());
    EXPECT_EQ(starIcon->GetSprite()->Name(), "Team_BasicStar_3");

    // The star rule has no row of its own to write out; the failing fire rule is marked.
    Play({"tap CUIDungeonTeam/RulesStrip"});
    ASSERT_TRUE(strip->m_DetailItem->GetNode()->IsActive());
    // Tapping the strip writes out the rules that have a condition row, one to a line and each
    // ended by a line break. The fire rule comes first in the warning colour because it fails, and
    // the ban on mages follows without colour because it is kept. A second tap closes the text
    // again.
    EXPECT_EQ(strip->m_DetailItem->m_BanInfoText->GetText(),
              Format("<color=#e8a50e>{0}</color>\n{1}\n", GetML("SYS_ALL"), GetML("DUNGEON_RULE_NO_MAGE")));
    Play({"tap CUIDungeonTeam/RulesStrip"});
    EXPECT_FALSE(strip->m_DetailItem->GetNode()->IsActive());

    // A team without a rule set hides the strip altogether. The strip is drawn as part of
    // RefreshTeam, so replacing the rules alone changes nothing on the screen until that call is
    // made.
    setting->m_BanInfo = nullptr;
    setting->RefreshTeam();
    EXPECT_FALSE(strip->GetNode()->IsActive());
}

TEST_F(DungeonTeamTest, TheAutomaticTeamPrefersFreshHeroesForTheLicenceAndDropsThoseWithoutAntibodyToInfiltrate) {
    const auto ids = [](const CDungeonTeamBanInfo::Characters& team) {
        std::vector<int64_t> uids;
        for (const auto& member : team) uids.push_back(member->UID);
        return uids;
    };
    // The rule set is empty, so nobody is barred and the order of the automatic team is all that
    // changes. That order depends on the window's mode, which is why the window is opened twice
    // below while the same rules object goes on being used.
    CDungeonTeamBanInfo rules;
    CCharacterInventory& inventory = CPlayer::CharacterInventory();
    // Strongest first anywhere else; the strongest has already been on the licence.
    const auto strongest = ids(rules.MakeTeam(false));
    ASSERT_EQ(strongest.size(), 3u);
    // One play on the licence is recorded for the strongest hero before the licence is open. The
    // order does not change yet, which shows that the play count is ignored in other modes. In the
    // licence's own window the same hero falls to the end.
    inventory.GetCharacter(strongest[0])->AdventurePlayCount = 1;
    EXPECT_EQ(ids(rules.MakeTeam(false)), strongest);

    Window->OpenAdventureLicense(CDungeonDataManager::Instance().GetDungeonData(StoryDungeon));
    Play({"wait CUIDungeonTeam"});
    EXPECT_THAT(ids(rules.MakeTeam(false)), testing::ElementsAre(strongest[1], strongest[2], strongest[0]));

    CPlayer::Infiltrate().m_SelectNodeTemplet = IrregularTables::Instance().GetInfiltrateNodeTemplet(1002);
    ASSERT_TRUE(CPlayer::Infiltrate().m_SelectNodeTemplet);
    const int need = CPlayer::Infiltrate().m_SelectNodeTemplet->NodeAntiBody;
    // What a hero has left is the daily maximum less what was used. The second strongest is left
    // with exactly the node's need and is dropped, and the third is left with one more than the
    // need and stays. The strongest has used none, so the team becomes the first and the third.
    inventory.GetCharacter(strongest[1])->UsedAntiBody = CInfiltrate::m_nDailyMaxAntiBody() - need;  // just enough
    inventory.GetCharacter(strongest[2])->UsedAntiBody = CInfiltrate::m_nDailyMaxAntiBody() - need - 1;
    Window->OpenInfiltrate(CDungeonDataManager::Instance().GetDungeonData(StoryDungeon));
    Play({"wait CUIDungeonTeam"});
    EXPECT_THAT(ids(rules.MakeTeam(false)), testing::ElementsAre(strongest[0], strongest[2]));
    CPlayer::Infiltrate().m_SelectNodeTemplet = nullptr;
}

// Nothing was edited since the window opened, so the decks equal their copies and no deck save
// goes out; the start is the only request. The service's acceptance then leads to the loading of
// the scene that the stage's row names.
TEST_F(DungeonTeamTest, AStartSavesOnlyChangedDecksThenSendsTheStartAndLoadsTheBattle) {
    OpenDungeon();
    Window->OnClickButtonStartBattle();
    ASSERT_TRUE(StepUntil([] { return CSceneManager::Instance().LoadingTargetScene == SCENE_TYPE::DUNGEON; }));
    EXPECT_TRUE(Service.Requests("user/deckUpdate").empty());
    ASSERT_EQ(Service.Requests("dungeon/start").size(), 1u);
    EXPECT_EQ(Service.Last("dungeon/start")["DungeonID"].AsInt64(), StoryDungeon);
    EXPECT_EQ(CSceneManager::Instance().LoadingTargetSceneName, std::to_string(SceneID));
    EXPECT_EQ(CPlayer::CurrentDungeonID, StoryDungeon);
}

// A full equipment inventory holds back the start of a stage that brings equipment, with the inventory's message; a
// side story's stage, which brings none, starts all the same.
TEST_F(DungeonTeamTest, AFullInventoryHoldsBackOnlyTheStagesThatBringEquipment) {
    constexpr int SideStage = 7162;
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Defaults SceneID="5060100" RequireTicket="TICKET_STAMINA" RequireValue="5" DungeonPlayMode="DPM_NORMAL"/>
        <Row ID="7101" DungeonMode="DM_NORMAL" SpawnID_Pos0="1012" SpawnID_Pos1="1013"/>
        <Row ID="7162" DungeonMode="DM_SIDESTORY" SpawnID_Pos0="1012" SpawnID_Pos1="1013"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = SideStage, .ClearCount = 1});
    // No slots at all makes the inventory count as full without creating a single item. Only this
    // one inventory is changed; the one for special equipment keeps its hundred slots.
    CPlayer::SlotCountDic.at(SLOT_TYPE::ST_INVENTORY_EQUIP)->CurrentSlotCount = 0;
    OpenDungeon();
    Window->OnClickButtonStartBattle();
    // The message is declined here, and the entering flag has to fall with it. If the flag stayed
    // up, the start button would take no further presses, although nothing was sent.
    Play({"wait CUIMessageBox/No", "tap CUIMessageBox/No", "gone CUIMessageBox", "seconds 1.5"});
    EXPECT_TRUE(Service.Requests("dungeon/start").empty());
    EXPECT_FALSE(Window->m_bEnteringDungeon) << "the button can be pressed again";

    Window->CloseUI();
    Step();
    OpenDungeon(SideStage);
    Window->OnClickButtonStartBattle();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("dungeon/start").empty(); }));
    EXPECT_EQ(Service.Last("dungeon/start")["DungeonID"].AsInt64(), SideStage);
}

TEST_F(DungeonTeamTest, ABattleTutorialSimulationFightsWithBoostedCopiesOfTheSquadAsAnExercise) {
    constexpr int Simulation = 7105;
    // It is the area's group type that makes the stage a simulation; its own mode is the ordinary
    // one. The area and the stage share the number 7105 here, but they are records in two
    // different tables.
    LoadRows(TEMPLET_TYPE::AreaTemplet, R"(<Row ID="7105" AreaGroupType="AGT_BATTLE_TUTORIAL"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="7105" AreaID="7105" DungeonMode="DM_NORMAL" SceneID="5060100" DungeonPlayMode="DPM_NORMAL"
             SpawnID_Pos0="1012"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = Simulation});
    Deck()->AddCharactrer(2, 3);
    // Kael's level steps, numbered with a gap: the raised level takes the step whose range holds it.
    const Shared<CCharacterData> kael = CPlayer::CharacterInventory().GetCharacter(1);
    // The steps are numbered 1 and 4 to tell two ways of finding the step apart. Level 110 lies in
    // the range from 105 to 110, which belongs to step 4; counting the rows would give 2. The rows
    // take Kael's own star and element so that they apply to him.
    LoadRows(TEMPLET_TYPE::CharacterMaxLevelTemplet, Format(R"(
        <Defaults BasicStar="{0}" Element="{1}"/>
        <Row ID="1" Step="1" RequireLevel="100" MaxLevel="105"/>
        <Row ID="2" Step="4" RequireLevel="105" MaxLevel="110"/>)",
                                                            int(kael->BasicStar()), EnumName(kael->Element())));
    OpenDungeon(Simulation);

    // The practice panel's toggles: the level and the transcendence raised, the skills as they are.
    const Handle<Node> boosts = Window->m_MissionObjs.at(2);
    // The toggles are created here and read by their order under the panel. The middle one is off,
    // and the checks below find the level and the star raised but the skill levels equal to those
    // of the source, so the middle toggle is the one for the skills.
    for (const bool on : {true, false, true}) Node::Create("Boost", boosts)->AddComponent<Toggle>()->SetIsOn(on);
    Window->OnClickButtonStartBattle();
    ASSERT_TRUE(StepUntil([] { return CSceneManager::Instance().LoadingTargetScene == SCENE_TYPE::DUNGEON; }));
    // An exercise is decided on the player's side: the battle loads with the exercise flag set and
    // no start request is sent, so the service never learns of it.
    EXPECT_TRUE(CPlayer::IsExerciseDungeon);
    EXPECT_TRUE(Service.Requests("dungeon/start").empty());

    // Each copy keeps its slot's index; the empty middle slot has none.
    CCharacterInventory& inventory = CPlayer::CharacterInventory();
    EXPECT_FALSE(inventory.GetTempCharacters(1));
    // Each copy's UID is a fixed base plus its slot, so the copy in the third slot has the base
    // plus 2, even though it is only the second copy made. SourceUID leads back to the real hero,
    // whose skill levels the copy must still share.
    for (const auto [slot, source] : {std::pair{0, 1}, {2, 3}}) {
        const Shared<CCharacterData> copy = inventory.GetTempCharacters(slot);
        ASSERT_TRUE(copy) << slot;
        EXPECT_EQ(copy->UID, CUIDungeonTeam::CHARACTER_TEMP_UID + slot);
        EXPECT_EQ(copy->SourceUID, source);
        EXPECT_EQ(copy->Level(), 110);  // the sample game's cap
        EXPECT_EQ(copy->Star(),
                  GrowthTables::Instance().GetCharacterMaxTranscendentByBasicStar(copy->Templet->BasicStar));
        EXPECT_EQ(copy->SkillManager().GetSkillLevelList(),
                  inventory.GetCharacter(source)->SkillManager().GetSkillLevelList());
    }
    // This is the check that the gap in the step numbers was made for: the copy at level 110 has
    // step 4 as its highest, not 2.
    EXPECT_EQ(inventory.GetTempCharacters(0)->LevelMaxStep(), 4);
}

// A stage of five entries a day takes a start or a series only while the entries it needs are left; an event boss
// stops at its own entrance limit whatever tickets are held; a supporter never fights alone.
TEST_F(DungeonTeamTest, TheEntryCheckCountsTheDaysEntriesAndRefusesASupporterAlone) {
    OpenDungeon(EventBossDungeon);
    // The first two arguments are the tickets needed and the length of a series, with 0 for a
    // single start. At first the event boss has no plays used and 5 of the 30 stamina are enough.
    // After that the day's plays are put at their limit, and the same call is refused although the
    // tickets are still there.
    EXPECT_TRUE(Window->CheckEnterDungeonTicketChar(5, 0, false));
    CPlayer::EventBoss().DailyPlayCount =
        GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EVENT_BOSS_ENTRANCE_LIMIT);
    EXPECT_FALSE(Window->CheckEnterDungeonTicketChar(5, 0, false)) << "30 tickets are held";
    Play({"expect Toast \"No entries are left today.\"", "seconds 2.5", "gone Toast"});

    // The deck has one member and now also a supporter's UID, which leaves no hero of the player's
    // own. The boss's plays are still used up at this point, so the message about the hero also
    // shows that this check comes before the one for entries.
    Deck()->SupporterCharUID = 99;
    EXPECT_FALSE(Window->CheckEnterDungeonTicketChar(5, 0, false));
    Play({"expect Toast \"Bring at least one hero of your own.\"", "seconds 2.5", "gone Toast"});
    Deck()->SupporterCharUID = 0;

    constexpr int LimitedDungeon = 7107;
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="7107" DungeonMode="DM_NORMAL" SceneID="5060100" RequireTicket="TICKET_STAMINA" RequireValue="1"
             DungeonPlayMode="DPM_NORMAL" LimitType="1" LimitCount="5"/>)");
    // The stage allows 5 entries a day and 3 are used. A single start makes 4 and a series of two
    // makes exactly 5, both allowed; a series of three would make 6 and is refused. The tickets
    // needed are far below the 30 held in all three calls.
    CDungeonDataManager::Instance().SetDungeonData(
        {.DungeonID = LimitedDungeon, .ClearCount = 3, .ClearCountDaily = 3});
    OpenDungeon(LimitedDungeon);
    EXPECT_TRUE(Window->CheckEnterDungeonTicketChar(1, 0, false));
    EXPECT_TRUE(Window->CheckEnterDungeonTicketChar(2, 2, false));
    EXPECT_FALSE(Window->CheckEnterDungeonTicketChar(3, 3, false)) << "3 + 3 passes the limit of 5";
    Play({"expect Toast \"No entries are left today.\""});
}

// While the tower resets nobody enters; outside a battle the window closes once the notice has gone.
TEST_F(DungeonTeamTest, ATowerBeingResetRefusesTheStartAndTheWindowStepsBack) {
    constexpr int TowerFloor = 7108;
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="7108" DungeonMode="DM_TOWER" SceneID="5060100" RequireTicket="TICKET_STAMINA" RequireValue="1"
             DungeonPlayMode="DPM_NORMAL"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet,
             R"(<Row ID="71081" DungeonMode="DM_TOWER" Level="1" DungeonID="7108"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = TowerFloor});
    // The floor's data is asserted before the window opens, because the stage was added by this
    // test. A floor that could not be found would otherwise show up only as a window that never
    // appears.
    ASSERT_TRUE(CDungeonDataManager::Instance().GetDungeonData(TowerFloor));
    OpenDungeon(TowerFloor);
    CDungeonDataManager::Instance().IsTowerResetLock = true;
    EXPECT_FALSE(Window->CheckEnterDungeonTicketChar(1, 0, false));
    // The lock is lifted right after the refusal, yet the window still closes when the notice has
    // gone. The closing was settled at the moment of the refusal and does not look at the lock
    // again.
    CDungeonDataManager::Instance().IsTowerResetLock = false;
    Play({"expect Toast \"Time to wait\"", "wait CUIDungeonTeam", "seconds 3", "gone CUIDungeonTeam"});
}

TEST_F(DungeonTeamTest, ThePieceWarningsShowTheNormalPickOrTheCappedHeroesAndTheCapWarningIsAskedOnce) {
    constexpr int PieceDungeon = 7106;
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="7106" DungeonMode="DM_CHAR_PIECE" SceneID="5060100" DungeonPlayMode="DPM_NORMAL" LimitCount="5"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet,
             R"(<Row ID="71061" DungeonMode="DM_CHAR_PIECE" Level="1" DungeonID="7106"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = PieceDungeon, .ClearCount = 1});
    ASSERT_TRUE(CDungeonDataManager::Instance().GetDungeonData(PieceDungeon));
    Service.Answer("shop/info", R"({"ProductList":[]})");
    // The counter stands in for the start that the warning guards. A refusal must leave it alone
    // and a yes must raise it by one, so after each step its value tells how often the callback
    // has run.
    int started = 0;
    const auto start = [&] { ++started; };

    // No rare pick: the box shows the normal pick's piece alone.
    CDungeonDataManager::SavePieceDungeonSelectData(PieceDungeon, {}, Lunette);
    OpenDungeon(PieceDungeon);
    Window->CheckPieceState(start);
    // The saved choice has an empty list of rare picks and Lunette as the normal one. The box
    // therefore shows her piece in the first slot and no second slot, and answering no leaves the
    // start uncalled.
    Play({"wait CUIMessageBox/Items/Slot1/FI_2000002", "gone CUIMessageBox/Items/Slot2", "tap No",
          "gone CUIMessageBox"});
    EXPECT_EQ(started, 0);

    // A rare pick with two heroes at their cap: one slot each; a yes starts and is not asked again.
    CDungeonDataManager::SavePieceDungeonSelectData(PieceDungeon, {Kael}, Lunette);
    // The list of heroes at their cap is written by hand after the opening, and the record of
    // having asked is put back to 0. With both in place the box has one slot for Kael and one for
    // Sorrel, numbered from 1, and no third.
    Window->m_LimitPieceCharacterIDList = {Kael, Sorrel};
    CDungeonDataManager::SavePieceDungeonNoti(PieceDungeon, 0);
    Window->CheckPieceState(start);
    Play({"wait CUIMessageBox/Items/Slot1/FI_2000001", "wait CUIMessageBox/Items/Slot2/FI_2000003",
          "gone CUIMessageBox/Items/Slot3", "tap Yes", "gone CUIMessageBox"});
    EXPECT_EQ(started, 1);
    Window->CheckPieceState(start);
    // The second call starts at once and the count goes from 1 to 2 without a box. The yes from
    // before is remembered for this dungeon, which is why the record had to be reset before the
    // first question.
    EXPECT_EQ(started, 2);
}

TEST_F(DungeonTeamTest, ARefusedStartLeavesTheWindowUsableAndTheButtonPressable) {
    OpenDungeon();
    // The edit makes sure that a deck save precedes the start, so the test can see that the save
    // is not repeated or undone when the start that follows it is refused.
    Deck()->AddCharactrer(1, 3);
    Service.AnswerNext("dungeon/start", ServiceReply::Code(1234));
    Window->OnClickButtonStartBattle();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("dungeon/start").empty() && !Locked(); }));
    // The condition can never hold, so this runs for the whole time that StepUntil allows. It lets
    // late errors arrive before the log is compared, where one line and no more is expected.
    StepUntil([] { return false; });
    EXPECT_THAT(Logged, testing::ElementsAre(testing::HasSubstr("Code : 1234")));
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(Window->m_bEnteringDungeon);
    EXPECT_NE(CSceneManager::Instance().LoadingTargetScene, SCENE_TYPE::DUNGEON);
    // The deck went out once, with Sorrel, and is the new baseline.
    ASSERT_EQ(Service.Requests("user/deckUpdate").size(), 1u);
    // Slot 1 of the first deck was sent with Sorrel's UID, written as text like all UIDs in a deck
    // record. The save was accepted before the start was refused, so it counts as done and there
    // is one request for it.
    EXPECT_EQ(Service.Last("user/deckUpdate")["DeckList"].AsArray().at(0)["CharList"].AsArray().at(1).AsString(), "3");
}

TEST_F(DungeonTeamTest, AStartRefusedForAChangedSupporterAsksForNewSupportersAndSaysSo) {
    OpenDungeon();
    Service.Answer("friend/supporterRecommendList", R"({"List":[]})");
    // Code 2021 is the refusal for a supporter that no longer matches. The deck names no friend as
    // the lender, so the window asks for new recommendations and not for one friend's supporters,
    // which the empty list of supporterInfo requests confirms.
    Service.AnswerNext("dungeon/start", ServiceReply::Code(2021));
    Window->OnClickButtonStartBattle();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("friend/supporterRecommendList").empty(); }))
        << "the supporter belongs to no friend: new recommendations are asked for";
    Play({"expect Toast \"That supporter has changed. Please choose again.\""});
    EXPECT_TRUE(Service.Requests("friend/supporterInfo").empty());
    EXPECT_FALSE(Locked());
    EXPECT_NE(CSceneManager::Instance().LoadingTargetScene, SCENE_TYPE::DUNGEON);
}

TEST_F(DungeonTeamTest, TheLicenceShowsItsChosenDungeonsBossRewardsAndEnemiesAtThatDungeonsLevel) {
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet,
             R"(<Row ID="1" DungeonID="7101" DungeonLevel="33" BossHP="9000" SpawnAdvantageRate_Atk="150"
                     SpawnAdvantageRate_Spd="20" BossRewardID="100002"/>)");
    // The chosen record is set before the window opens, since the rewards and the enemies' levels
    // are worked out during the opening. It is taken away at the end because the licence belongs
    // to the player and not to the window.
    CPlayer::AdventureLicense().m_SelectDungeonTemplet = ChallengeTables::Instance().GetAdventureDungeonTemplet(1);
    Window->OpenAdventureLicense(CDungeonDataManager::Instance().GetDungeonData(StoryDungeon));
    Play({"wait CUIDungeonTeam"});
    EXPECT_FALSE(Window->m_RewardSlotDatas.empty()) << "the chosen dungeon's boss reward";

    // The enemies' cards, until the boss's.
    Shared<CCharacterData> shown;
    // The loop opens the card of one enemy after another and checks that each stands at level 33,
    // the level of the chosen record. It closes every card except the boss's, where it stops, so
    // that the card is still open for the checks that follow.
    for (const auto& cell : Window->GetNode()->GetComponentsInChildren<CUIMonsterScrollViewCell>(false)) {
        cell->OnClickInfo();
        Play({"wait CUICharacterInfoPopup/Card"});
        const auto popup = Ui().FindOpen<CUICharacterInfoPopup>();
        ASSERT_TRUE(popup);
        shown = popup->Card()->Character();
        EXPECT_EQ(int(shown->Level()), 33);
        if (shown->ID() == 4000001) break;
        Play({"back", "gone CUICharacterInfoPopup"});
    }
    ASSERT_TRUE(shown && shown->ID() == 4000001);
    // The record raises attack by 150 and speed by 20 and says nothing of hit points, so that rate
    // stays 0. The boss's 9,000 hit points come from the record as a fixed amount and not through
    // a rate.
    EXPECT_EQ(std::tuple(shown->SpawnAdvantageRateAtk, shown->SpawnAdvantageRateSpd, shown->SpawnAdvantageRateHP),
              std::tuple(150, 20, 0));
    EXPECT_EQ(shown->MaxHP(), 9000) << "a boss takes the chosen dungeon's hit points";
    const auto texts = Ui().FindOpen<CUICharacterInfoPopup>()->GetComponentsInChildren<Text>(true);
    EXPECT_TRUE(std::ranges::any_of(texts, [](const Handle<Text>& text) { return text->GetText() == "9,000"; }))
        << "and the card shows them";
    CPlayer::AdventureLicense().m_SelectDungeonTemplet = nullptr;
}

// The licence refuses a dungeon without entries, a member without entries and an empty team, in that order, and
// otherwise starts its chosen dungeon.
TEST_F(DungeonTeamTest, TheLicenceStartChecksTheDungeonsEntriesThenEachMembersThenThatThereIsAMember) {
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, R"(<Row ID="3" DungeonID="7104" BossLimitCount="2"/>
                                                      <Row ID="4" DungeonID="7104" BossLimitCount="0"/>)");
    // The licence keeps its limits apart from the stage: both records lead to the same dungeon,
    // 7104, but one allows two fights with its boss and the other none. Choosing between the two
    // is how the first case runs out of entries.
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 7104, .ClearCount = 1});
    CAdventureLicense& license = CPlayer::AdventureLicense();
    Window->OpenAdventureLicense(CDungeonDataManager::Instance().GetDungeonData(7104));
    Play({"wait CUIDungeonTeam"});
    // Putting 0 into a slot empties it, so the team is Kael alone. The member list is then copied,
    // because the third case wipes it and the loop has to put it back before anything else is
    // tried.
    Deck()->AddCharactrer(1, 0);
    const std::vector<int64_t> members = Deck()->MemberList;
    const struct {
        int selected, characterLimit;
        bool empty;
        std::string told;
    } cases[] = {
        {4, 5, false, "No entries are left today."},
        {3, 0, false, "A member has no entries left today."},
        {3, 5, true, "Put at least one hero in the team."},
    };
    // Each case spoils one condition and leaves the others in order: record 4 has no entries, then
    // the limit for each hero is 0 while record 3 has entries, and last the team is empty while
    // both limits are fine. The message that appears therefore names the one thing that is wrong.
    for (const auto& [selected, characterLimit, empty, told] : cases) {
        license.m_SelectDungeonTemplet = ChallengeTables::Instance().GetAdventureDungeonTemplet(selected);
        license.m_nCharacterEnterDungeonLimitCount = characterLimit;
        if (empty) std::ranges::fill(Deck()->MemberList, 0);
        Window->OnClickStartAdventureLicense();
        Play({"expect Toast \"" + told + "\"", "seconds 2.5", "gone Toast"});
        Deck()->MemberList = members;
    }
    EXPECT_TRUE(Service.Requests("dungeon/start").empty());
    license.m_SelectDungeonTemplet = nullptr;
    license.m_nCharacterEnterDungeonLimitCount = 0;
}

TEST_F(DungeonTeamTest, AGuildRaidEnemysCardShowsNoBattlePower) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="7103" SceneID="5060100" DungeonMode="DM_GUILD_RAID_SUB_BOSS" DungeonPlayMode="DPM_NORMAL"
                     RequireTicket="TICKET_GUILD_RAID" RequireValue="1" SpawnID_Pos0="1012"/>
                <Row ID="7101" SceneID="5060100" DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_NORMAL"
                     RequireTicket="TICKET_STAMINA" RequireValue="5" SpawnID_Pos0="1012"/>)");
    // The raid's ticket counter asks the shop what it sells.
    Service.Answer("shop/info", "{}");
    // The story stage comes first as the counter-check: its enemy's card does show the battle
    // power. The raid's stage has the same spawn group, so the two cards describe the same enemy
    // and differ only through the mode they were opened in.
    for (const int dungeon : {StoryDungeon, RaidDungeon}) {
        OpenDungeon(dungeon);
        const auto cells = Window->GetNode()->GetComponentsInChildren<CUIMonsterScrollViewCell>(false);
        ASSERT_FALSE(cells.empty());
        cells.front()->OnClickInfo();
        Play({"wait CUICharacterInfoPopup/Card"});
        const auto popup = Ui().FindOpen<CUICharacterInfoPopup>();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->GetNode()->FindByName("BattlePower")->IsActive(), dungeon == StoryDungeon) << dungeon;
        Play({"back", "gone CUICharacterInfoPopup"});
        // The window is closed and one frame is stepped before the next stage opens, so that the
        // cells found in the second round belong to the raid and are not left over from the story
        // stage.
        Window->CloseUI();
        Step();
    }
}

// An area boss of an event's challenge stands with the event's own health, unless the event gives none.
TEST_F(DungeonTeamTest, AnEventChallengesAreaBossShowsTheEventsHealthWhenItGivesOne) {
    LoadRows(TEMPLET_TYPE::MonsterTemplet,
             R"(<Row ID="4000009" ModelID="4000001" FaceIconID="4000001" NameID="MON_4000001_NAME"
                     Type="CT_AREA_BOSS_MONSTER" Race="CRT_DEMIURGE" Class="CCT_MAGE" Element="CET_DARK"
                     HP_Min="5200" HP_Max="48000" Atk_Min="110" Atk_Max="1050" Def_Min="70" Def_Max="680"
                     Speed_Min="100" Speed_Max="100" WG_Min="8" WG_Max="8" Skill_1="40011"/>)");
    LoadRows(TEMPLET_TYPE::DungeonSpawnTemplet,
             R"(<Row ID="1099" GroupID="1099" ID0="4000009" Level0="7" BattleFormationType="BFT_BACK"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="7105" SceneID="5060100" DungeonMode="DM_EVENT_CHALLENGE" DungeonPlayMode="DPM_NORMAL"
                     RequireTicket="TICKET_STAMINA" RequireValue="5" SpawnID_Pos0="1099"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 7105, .ClearCount = 1});
    // The current event is the link to the row with the boss's health: both carry the number 51.
    // Without it the window would have no event record to look in, whatever health that record
    // gives.
    CPlayer::CurrentEventID = 51;
    // The row of the event is loaded anew with the given health and the window is opened again,
    // since the enemies are built at the opening. A lambda that returns a value cannot use ASSERT,
    // so an empty list is reported by EXPECT and answered with -1.
    const auto bossHP = [&](int eventHP) {
        LoadRows(TEMPLET_TYPE::EventDungeonTemplet, Format(R"(<Row ID="51" BossHP="{0}"/>)", eventHP));
        OpenDungeon(7105);
        const auto cells = Window->GetNode()->GetComponentsInChildren<CUIMonsterScrollViewCell>(false);
        EXPECT_FALSE(cells.empty());
        if (cells.empty()) return int64_t(-1);
        cells.front()->OnClickInfo();
        Play({"wait CUICharacterInfoPopup/Card"});
        const int64_t shown = Ui().FindOpen<CUICharacterInfoPopup>()->Card()->Character()->MaxHP();
        Play({"back", "gone CUICharacterInfoPopup"});
        Window->CloseUI();
        Step();
        return shown;
    };
    const int64_t ownHP = bossHP(0);
    // With an event health of 0 the boss keeps the health of its own record. That value must not
    // happen to be 7777, or the next line could pass without the event's health being used at all.
    EXPECT_NE(ownHP, 7777);
    EXPECT_EQ(bossHP(7777), 7777);
    CPlayer::CurrentEventID = 0;
}

// Before the raid's main boss its escorts stand in the escort cells, as many as there are cells; before a lesser boss
// every escort cell is hidden.
TEST_F(DungeonTeamTest, ARaidsMainBossShowsItsEscortsInTheirCells) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Defaults SceneID="5060100" RequireTicket="TICKET_GUILD_RAID" RequireValue="1" DungeonPlayMode="DPM_NORMAL"/>
        <Row ID="7101" DungeonMode="DM_NORMAL" RequireTicket="TICKET_STAMINA" SpawnID_Pos0="1012" SpawnID_Pos1="1013"/>
        <Row ID="7131" DungeonMode="DM_GUILD_RAID_MAIN_BOSS" SpawnID_Pos0="1013"/>
        <Row ID="7132" DungeonMode="DM_GUILD_RAID_MAIN_BOSS" SpawnID_Pos0="1013" SpawnID_Pos1="1012"/>
        <Row ID="7133" DungeonMode="DM_GUILD_RAID_SUB_BOSS" SpawnID_Pos0="1013" SpawnID_Pos1="1012"/>
        <Row ID="7134" DungeonMode="DM_GUILD_RAID_MAIN_BOSS" SpawnID_Pos0="1013" SpawnID_Pos1="1014"/>
        <Row ID="7135" DungeonMode="DM_GUILD_RAID_MAIN_BOSS" SpawnID_Pos0="1013" SpawnID_Pos1="1015"/>)");
    LoadRows(TEMPLET_TYPE::DungeonSpawnTemplet, R"(
        <Row ID="1012" GroupID="1012" ID0="3000003" Level0="4" ID1="3000001" Level1="4" ID2="3000001" Level2="4"/>
        <Row ID="1013" GroupID="1013" ID0="4000001" Level0="7"/>
        <Row ID="1014" GroupID="1014" ID0="3000000" Level0="4" ID1="3000002" Level1="4" ID2="3000004" Level2="4"/>
        <Row ID="1015" GroupID="1015" ID0="3000002" Level0="4"/>)");
    OpenDungeon();
    const auto& cells = Window->m_GuildRaidSubMonsterCells;
    // The layout has two escort cells, and the cases below are chosen around that number: three
    // kinds of escort fill both cells and no more, one kind fills one.
    ASSERT_EQ(cells.size(), 2u);
    const auto shown = [&] {
        return std::ranges::count_if(cells, [](const auto& cell) { return cell->GetNode()->IsActive(); });
    };
    // SetMonster is called directly here instead of through the raid's own opening, so the mode
    // that the opening would set is put in by hand. The escort cells depend on it.
    Window->m_eDungeonTeamType = DUNGEON_TEAM_TYPE::GuildRaid;
    struct Case {
        int dungeon;
        long escorts;
    };
    // Beside the boss of 1013, 1012 brings two kinds of enemy, 1014 three and 1015 one.
    for (const Case c : {Case{7132, 2}, {7131, 0}, {7134, 2}, {7135, 1}, {7133, 0}}) {
        // The order matters as much as the cases. Going from 2 escorts to 0, back to 2, down to 1
        // and then to 0 shows that cells left over from the stage before are hidden again. In the
        // last case the lesser boss has company in its row, and its escort cells stay empty all
        // the same.
        Window->SetMonster(StageTables::Instance().GetDungeonTemplet(c.dungeon));
        EXPECT_EQ(shown(), c.escorts) << c.dungeon;
        ASSERT_TRUE(Window->m_BossMonsterSlotData) << c.dungeon;
        EXPECT_EQ(Window->m_BossMonsterSlotData->MonsterId, 4000001);
    }
}

// The guild's starts need their tickets: without one they say so and send nothing; with its ticket the guild dungeon
// goes on to the common start.
TEST_F(DungeonTeamTest, TheGuildStartsWithoutTheirTicketsSaySoAndSendNothing) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Defaults SceneID="5060100" RequireValue="1" DungeonPlayMode="DPM_NORMAL"/>
        <Row ID="7101" DungeonMode="DM_NORMAL" RequireTicket="TICKET_STAMINA" SpawnID_Pos0="1012" SpawnID_Pos1="1013"/>
        <Row ID="7103" DungeonMode="DM_GUILD_RAID_SUB_BOSS" RequireTicket="TICKET_GUILD_RAID"/>
        <Row ID="7151" DungeonMode="DM_GUILD_DUNGEON" RequireTicket="TICKET_GUILD_DUNGEON"/>)");
    constexpr int GuildDungeon = 7151;
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = GuildDungeon, .ClearCount = 1});
    const auto tickets = [](TICKET_TYPE type, int quantity) {
        CPlayer::SetTicket({.TicketType = int(type), .Quantity = quantity, .ResetTime = "2030-01-01 00:00:00"});
    };
    // Both guild tickets start at none, and the raid's record is taken away for the time of the
    // test so that a free play cannot stand in for a ticket. The record is put back in the last
    // line.
    tickets(TICKET_TYPE::TICKET_GUILD_DUNGEON, 0);
    tickets(TICKET_TYPE::TICKET_GUILD_RAID, 0);
    const auto before = std::exchange(CPlayer::Guild().m_RaidInfo, nullptr);
    OpenDungeon();

    // The current stage is replaced by hand, since the two handlers read the stage from the
    // window. In this way one open window can serve for the guild dungeon and for the raid in
    // turn.
    Window->m_CurrentDungeonData = CDungeonDataManager::Instance().GetDungeonData(GuildDungeon);
    Window->OnClickGuildDungeon();
    const std::string dungeonToast = Format("expect Toast \"{0}\"", GetML("SYS_NOT_ENOUGH_GUILD_DUNGEON_TICKET"));
    Play({dungeonToast, "seconds 2.5", "gone Toast"});
    Window->m_CurrentDungeonData = CDungeonDataManager::Instance().GetDungeonData(RaidDungeon);
    Window->OnClickGuildRaid();
    const std::string raidToast = Format("expect Toast \"{0}\"", GetML("SYS_NOT_ENOUGH_GUILD_RAID_TICKET"));
    Play({raidToast, "seconds 2.5", "gone Toast"});
    EXPECT_TRUE(Service.Requests("dungeon/start").empty());
    EXPECT_TRUE(Service.Requests("guild/raid/sub/start").empty());

    tickets(TICKET_TYPE::TICKET_GUILD_DUNGEON, 1);
    Window->m_CurrentDungeonData = CDungeonDataManager::Instance().GetDungeonData(GuildDungeon);
    // One ticket is exactly what the row asks for. The same handler that only showed a message
    // before now goes on to the common start, with the guild dungeon's number in the request and
    // in the player's current dungeon.
    Window->OnClickGuildDungeon();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("dungeon/start").empty(); }));
    EXPECT_EQ(Service.Requests("dungeon/start").front()["DungeonID"].AsInt64(), GuildDungeon);
    EXPECT_EQ(CPlayer::CurrentDungeonID, GuildDungeon);
    CPlayer::Guild().m_RaidInfo = before;
}

TEST_F(DungeonTeamTest, ALicenceFightRecommendsThePowerOfItsChosenAdventureDungeon) {
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, R"(<Row ID="2" DungeonID="7104" RecommendBattlePower="4321"/>
                                                                <Row ID="3" DungeonID="7104" RecommendBattlePower="0"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 7104, .ClearCount = 1});
    CAdventureLicense& license = CPlayer::AdventureLicense();
    Window->OpenAdventureLicense(CDungeonDataManager::Instance().GetDungeonData(7104));
    Play({"wait CUIDungeonTeam"});
    // A record that recommends no power still shows its 0 beside the team's power.
    const std::pair<int, std::string> cases[] = {{2, "4,321"}, {3, "0"}, {99, "500"}};
    for (const auto& [selected, shown] : cases) {
        license.m_nSelectedAdventureDungeonID = selected;
        Window->SetBattlePower(100);
        EXPECT_EQ(Window->m_NormalEnemyBattlePointText->GetText(), shown) << selected;
        EXPECT_TRUE(Window->m_NormalEnemyBattlePointText->GetNode()->Parent()->IsActive()) << selected;
    }
    license.m_nSelectedAdventureDungeonID = 0;
}

TEST_F(DungeonTeamTest, AFailedDeckSaveSendsNoStartAndKeepsTheEditsForTheNextSave) {
    OpenDungeon();
    Deck()->AddCharactrer(1, 3);
    Service.AnswerNext("user/deckUpdate", ServiceReply::Code(8151));
    Window->OnClickButtonStartBattle();
    // The request is on record before its refusal is handled, so the wait also covers the entering
    // flag. Only when that has fallen may the button be pressed a second time.
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("user/deckUpdate").empty() && !Window->m_bEnteringDungeon; }));
    Play({"seconds 1"});
    EXPECT_TRUE(Service.Requests("dungeon/start").empty());
    EXPECT_FALSE(Locked());

    Window->OnClickButtonStartBattle();
    ASSERT_TRUE(StepUntil([] { return CSceneManager::Instance().LoadingTargetScene == SCENE_TYPE::DUNGEON; }));
    // Two saves went out, the refused one and the one of the second press, and the second again
    // carries Sorrel in slot 1. Had the refused save moved the baseline forward, the second start
    // would have found nothing to send and the edit would have been lost.
    ASSERT_EQ(Service.Requests("user/deckUpdate").size(), 2u);
    EXPECT_EQ(Service.Last("user/deckUpdate")["DeckList"].AsArray().at(0)["CharList"].AsArray().at(1).AsString(), "3");
}

// Edits undone after a refused save leave nothing owed: the next save has nothing to send, and the baseline follows
// the decks again from then on.
TEST_F(DungeonTeamTest, AFailedSaveUndoneByThePlayerLetsTheBaselineFollowTheDecksAgain) {
    OpenDungeon();
    // The slot's earlier content is kept so that the edit can be undone exactly. An empty slot
    // reads as 0, and that case is undone by removing the member.
    const int64_t before = Deck()->GetCharacter(1);
    Deck()->AddCharactrer(1, 3);
    Service.AnswerNext("user/deckUpdate", ServiceReply::Code(8151));
    Window->OnClickButtonStartBattle();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("user/deckUpdate").empty() && !Window->m_bEnteringDungeon; }));
    Play({"seconds 1"});
    // InitTempDeck normally takes the decks as they are for the new baseline. After a refused save
    // it must not do so, because the comparison would then find no difference and the edit would
    // never reach the service.
    Window->InitTempDeck();
    EXPECT_FALSE(CPlayer::Deck().GetModifiedDeckData(Window->m_TempCharacterDeck).empty()) << "the edit is still owed";

    if (before != 0)
        Deck()->AddCharactrer(1, before);
    else
        Deck()->RemoveCharacter(1);
    // The start is refused on purpose, so that the window stays open for the last part. The deck
    // save before it does not happen: with the edit undone the decks equal the baseline, and the
    // number of saves stays at 1.
    Service.AnswerNext("dungeon/start", ServiceReply::Code(1234));
    Window->OnClickButtonStartBattle();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("dungeon/start").empty() && !Locked(); }));
    EXPECT_EQ(Service.Requests("user/deckUpdate").size(), 1u);

    Deck()->AddCharactrer(1, 3);
    Window->InitTempDeck();
    // Now nothing is owed, so InitTempDeck takes the fresh edit into the baseline and the
    // comparison comes out empty. This is the same call that kept the edit apart further up; what
    // has changed is that the refused save has been settled.
    EXPECT_TRUE(CPlayer::Deck().GetModifiedDeckData(Window->m_TempCharacterDeck).empty());
}

TEST_F(DungeonTeamTest, ASweepSpendsEventBossPlaysOnlyForAnEventBoss) {
    Service.Answer("dungeon/useSweepTicket", R"({"RewardList":[]})");
    // A sweep takes its number of runs from this static field. With 3 runs and 1 play already
    // used, the story stage must leave the boss's count at 1, and the event boss must raise it to
    // 1 + 3 = 4.
    CRepeatBattleManager::RepeatMaxCount = 3;
    CPlayer::EventBoss().DailyPlayCount = 1;

    OpenDungeon(StoryDungeon);
    Window->OnClickButtonSweep();
    ConfirmSweepRewards();
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("dungeon/useSweepTicket").size() == 1 && !Locked(); }));
    EXPECT_EQ(CPlayer::EventBoss().DailyPlayCount, 1);
    const auto sent = Service.Last("dungeon/useSweepTicket");
    EXPECT_EQ(sent["Count"].AsInt64(), 3);
    // The sweep sends its team along as a record under the number for an unsaved deck, so it does
    // not refer to one of the player's stored decks. That is also why a refused deck save does not
    // have to hold a sweep back.
    EXPECT_EQ(sent["Deck"]["Num"].AsInt64(), CCharacterDeck::UnsavedDeckNum);

    OpenDungeon(EventBossDungeon);
    Window->OnClickButtonSweep();
    ConfirmSweepRewards();
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("dungeon/useSweepTicket").size() == 2 && !Locked(); }));
    EXPECT_EQ(CPlayer::EventBoss().DailyPlayCount, 4);
}

TEST_F(DungeonTeamTest, ASweepRedrawsTheTopBarAsAtAnOpeningOnlyWhenTheBarIsNotShowing) {
    Service.Answer("dungeon/useSweepTicket", R"({"RewardList":[]})");
    CRepeatBattleManager::RepeatMaxCount = 2;
    OpenDungeon(StoryDungeon);
    const auto top = Ui().m_UITopMenu;
    ASSERT_TRUE(top);
    // With the bar showing, the sweep leaves its all-menu button in place. With the bar hidden,
    // the window draws it afresh as at an opening, and a bar that a stage's window opens itself
    // has no such button. The expected flag is therefore the same as the state that was set before
    // the sweep.
    for (const bool showing : {true, false}) {
        top->GetNode()->SetActive(showing);
        // The count is taken inside the loop because both rounds send to the same path. Waiting
        // for it to grow finds this round's request and not the one before.
        const size_t sweeps = Service.Requests("dungeon/useSweepTicket").size();
        Window->OnClickButtonSweep();
        ConfirmSweepRewards();
        ASSERT_TRUE(StepUntil([&] { return Service.Requests("dungeon/useSweepTicket").size() > sweeps && !Locked(); }));
        EXPECT_EQ(top->IsEnableFlag(TOPMENU_MASKTYPE::TT_ALL_MENU), showing) << showing;
    }
}

TEST_F(DungeonTeamTest, EachModePutsItsOwnItemsInTheTopBar) {
    OpenDungeon(StoryDungeon);
    const auto top = Ui().m_UITopMenu;
    ASSERT_TRUE(top);
    // The raid's record has to be there and on free play for the first case, which expects the
    // special ticket beside the ordinary one. It is removed at the end, since the guild belongs to
    // the player singleton.
    CPlayer::Guild().m_RaidInfo = MakeShared<CGuildRaidInfo>(CWebRES_GuildRaidInfo());
    CPlayer::Guild().m_RaidInfo->IsFreePlay = true;
    using enum TOPMENU_MASKTYPE;
    using enum DUNGEON_MODE;
    using Items = std::vector<TOPMENU_MASKTYPE>;
    const struct {
        DUNGEON_PLAY_MODE play;
        DUNGEON_MODE mode;
        bool justOpened;
        Items shown, hidden;
    } cases[] = {
        {DUNGEON_PLAY_MODE::DPM_NORMAL, DM_GUILD_RAID_SUB_BOSS, false,
         Items{TT_BACK, TT_TITLE, TT_ALL_MENU, TT_TICKET_GUILD_RAID, TT_SPECIAL_TICKET_GUILD_RAID}, Items{TT_STAMINA}},
        // A bar that the window has just opened has no all-menu button.
        {DUNGEON_PLAY_MODE::DPM_PVP, DM_NORMAL, true, Items{TT_CREDIT, TT_TICKET_PVP, TT_PVP, TT_PVP_LEGUE},
         Items{TT_ALL_MENU, TT_STAMINA}},
        {DUNGEON_PLAY_MODE::DPM_NORMAL, DM_TOWER_ELEMENT, false, Items{TT_LIMIT_ENTER, TT_STAMINA}, Items{}},
        // A mode without a ticket of its own shows the arena's items when played as an arena match.
        {DUNGEON_PLAY_MODE::DPM_PVP, DM_EVENT, false, Items{TT_TICKET_PVP, TT_PVP_LEGUE}, Items{TT_STAMINA}},
        {DUNGEON_PLAY_MODE::DPM_PVP, DM_GOLD, false, Items{TT_TICKET_GOLD}, Items{TT_TICKET_PVP}},
        {DUNGEON_PLAY_MODE::DPM_NORMAL, DM_GOLD, false, Items{TT_PVE_DAILY_BONUS, TT_TICKET_GOLD}, Items{TT_STAMINA}},
    };
    // The update is called with a mode that need not match the open stage, so the bar can be tried
    // for many modes in one window. The items that must be absent are listed as well, because an
    // item left over from the case before would otherwise go unnoticed.
    for (const auto& [play, mode, justOpened, shown, hidden] : cases) {
        Window->UpdateTopMenu(play, mode, justOpened);
        for (const auto item : shown) EXPECT_TRUE(top->IsEnableFlag(item)) << int(mode) << " " << int(item);
        for (const auto item : hidden) EXPECT_FALSE(top->IsEnableFlag(item)) << int(mode) << " " << int(item);
    }
    CPlayer::Guild().m_RaidInfo = nullptr;
}

// The entry counters never go below 0, a loop floor of the remains counts its loop limit and a once-only floor does
// not, and the arena's attack hides the charge panel of the deck editor.
// A bar that a stage's window has to open itself has no all-menu button; the deck settings and the arena's defence
// keep theirs however the bar came.
TEST_F(DungeonTeamTest, OnlyAStagesWindowLeavesTheAllMenuOffABarItOpenedItself) {
    OpenDungeon();
    const auto top = Ui().m_UITopMenu;
    ASSERT_TRUE(top);
    const struct {
        const char* mode;
        std::function<void()> open;
        bool allMenu;
    } cases[] = {
        {"stage", [&] { Window->Open(CDungeonDataManager::Instance().GetDungeonData(StoryDungeon)); }, false},
        {"deck settings", [&] { Window->OpenDeckSetting(false); }, true},
        {"arena defence", [&] { Window->OpenPvpDefence(); }, true},
    };
    for (const auto& c : cases) {
        // The bar is hidden before each opening so that the window has to bring it up itself. A
        // bar that was already showing would keep its buttons and the cases could not be told
        // apart.
        top->GetNode()->SetActive(false);
        c.open();
        Play({"wait CUIDungeonTeam"});
        ASSERT_TRUE(Ui().m_UITopMenu) << c.mode;
        EXPECT_EQ(Ui().m_UITopMenu->IsEnableFlag(TOPMENU_MASKTYPE::TT_ALL_MENU), c.allMenu) << c.mode;
    }
}

TEST_F(DungeonTeamTest, TheTopBarsCountersStopAtZeroAndTheRemainsLoopFloorShowsItsLimit) {
    OpenDungeon(StoryDungeon);
    const auto top = Ui().m_UITopMenu;
    ASSERT_TRUE(top);
    // The counter is looked for by its property among the bar's entries, some of which may be
    // empty. If there is none the result is -1, a value the clamped counter cannot have, so an
    // absent counter cannot pass for one that has reached 0.
    const auto entries = [&top] {
        for (const auto& counter : top->m_TopProperty2s)
            if (counter && counter->m_PropertyType == CUITopProperty::PLAYER_PROPERTY_UI::PPU_LIMIT_ENTER)
                return counter->m_nCurrentValue;
        return int64_t(-1);
    };
    const int limit = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EVENT_BOSS_ENTRANCE_LIMIT);
    // One play used leaves the limit less 1. Three plays beyond the limit would come to -3, and
    // the counter must show 0 instead.
    for (const auto [played, left] : {std::pair{1, limit - 1}, {limit + 3, 0}}) {
        CPlayer::EventBoss().DailyPlayCount = played;
        Window->UpdateTopMenu(DUNGEON_PLAY_MODE::DPM_NORMAL, DUNGEON_MODE::DM_EVENT_BOSS, false);
        EXPECT_EQ(entries(), left) << played;
        EXPECT_TRUE(top->IsEnableFlag(TOPMENU_MASKTYPE::TT_LIMIT_ENTER));
    }
    CPlayer::EventBoss().DailyPlayCount = 0;

    // Floor 3711 can be played in a loop and shows the loop's counter, while 3702 is cleared once
    // and does not. The floor is written into the window directly, since the bar reads it from
    // there.
    for (const auto [floor, loop] : {std::pair{3711, true}, {3702, false}}) {
        Window->m_nRemainsFloorID = floor;
        Window->UpdatePveRemainsTop(false);
        EXPECT_EQ(top->IsEnableFlag(TOPMENU_MASKTYPE::TT_LIMIT_REMAINS_LOOP), loop) << floor;
        EXPECT_TRUE(top->IsEnableFlag(TOPMENU_MASKTYPE::TT_ALL_MENU));
        EXPECT_FALSE(top->IsEnableFlag(TOPMENU_MASKTYPE::TT_STAMINA));
    }

    ASSERT_TRUE(Window->m_TeamSettingChargeCPText);
    // The charge panel is found as the parent of its text and switched on first. Only then does
    // its being hidden after the arena's power is set show that the call put it away.
    const Handle<Node> chargePanel = Window->m_TeamSettingChargeCPText->GetNode()->Parent();
    chargePanel->SetActive(true);
    Window->SetPvpBattlePower(1234);
    EXPECT_FALSE(chargePanel->IsActive());
    EXPECT_EQ(Window->m_NormalMyBattlePointText->GetText(), "1,234");
}

TEST_F(DungeonTeamTest, ASweepWhosePiecesWouldOverflowShowsThemInItsQuestion) {
    // A piece dungeon that the player has cleared, with plays left today; Kael can take ten more pieces, and each
    // run gives him fifty.
    constexpr int PieceDungeon = 7106;
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="7106" DungeonMode="DM_CHAR_PIECE" SceneID="5060100" RequireTicket="TICKET_STAMINA" RequireValue="1"
             DungeonPlayMode="DPM_NORMAL" PieceBonusID="88" LimitCount="5"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet,
             R"(<Row ID="71061" DungeonMode="DM_CHAR_PIECE" Level="1" DungeonID="7106"/>)");
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="88" StaticGroupID="88"/>)");
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet,
             R"(<Row ID="1" GroupID="88" Type="RIT_PIECE" TypeID="2000001" MinCount="50" MaxCount="50"/>)");
    // The hero's star is read from the character table and written into the new row, so that the
    // row is the one that applies to Kael whatever his record says. Its ten pieces are his whole
    // remaining need, and a run brings fifty.
    const int basicStar = CharacterTables::Instance().GetCharacterTemplet(Kael)->BasicStar;
    LoadRows(TEMPLET_TYPE::CharacterTranscendentTemplet,
             Format(R"(<Row ID="1" BasicStar="{0}" UseTransStar="true" TransStar="{1}" MaterialCount="10"/>)",
                    basicStar, basicStar + 1));
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = PieceDungeon, .ClearCount = 1});
    ASSERT_TRUE(CDungeonDataManager::Instance().GetDungeonData(PieceDungeon));
    // No rare pick and Kael as the normal one: this choice decides which pieces a run gives, and
    // it is also the number that the sweep sends at the end.
    CDungeonDataManager::SavePieceDungeonSelectData(PieceDungeon, {}, Kael);
    Service.Answer("shop/info", R"({"ProductList":[]})");
    Service.Answer("dungeon/useSweepTicket", R"({"RewardList":[]})");
    CRepeatBattleManager::RepeatMaxCount = 1;
    OpenDungeon(PieceDungeon);

    // The refusal comes first, so that any request seen later must stem from the second round.
    // Thirty frames pass after the question and again after the no, because a request sent too
    // early would not necessarily show in the same frame.
    for (const bool yes : {false, true}) {
        Window->OnClickButtonSweep();
        // One slot, numbered from one: Kael's face and the fifty pieces of a run.
        Play({"wait CUIMessageBox/Items/Slot1/FI_2000001", "expect CUIMessageBox/Items/Slot1/m_PieceCountText 50",
              "gone CUIMessageBox/Items/Slot2"});
        Step(30);
        EXPECT_TRUE(Service.Requests("dungeon/useSweepTicket").empty()) << "it waits for the answer";

        if (!yes) {
            Play({"tap No", "gone CUIMessageBox"});
            Step(30);
            EXPECT_TRUE(Service.Requests("dungeon/useSweepTicket").empty()) << "a refused sweep is not sent";
            continue;
        }
        Play({"tap Yes"});
        // Without a rare pick, the piece-reward warning still asks before the sweep goes.
        Play({"wait CUIMessageBox", "tap Yes"});
        ASSERT_TRUE(StepUntil([&] { return !Service.Requests("dungeon/useSweepTicket").empty(); }));
        EXPECT_EQ(Service.Last("dungeon/useSweepTicket")["SubPieceRewardSelectID"].AsInt64(), Kael);
    }
}

// A series climbs the tower: its runs need the tickets of the floors they climb in the same tower and element, not
// as many times the first floor's, and it starts with its count and the power-saving display at nought.
TEST_F(DungeonTeamTest, ARepeatSeriesOnATowerNeedsTheTicketsOfTheFloorsItClimbs) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Defaults DungeonMode="DM_TOWER" SceneID="5060100" RequireTicket="TICKET_STAMINA" DungeonPlayMode="DPM_NORMAL"/>
        <Row ID="7120" RequireValue="4"/><Row ID="7121" RequireValue="12"/><Row ID="7122" RequireValue="20"/>
        <Row ID="7123" RequireValue="100"/>)");
    // The group rows are what turns single stages into a tower: 7120, 7121 and 7122 are its floors
    // 10, 11 and 12. Stage 7123 is a floor 11 too, but in the fire tower, and its price of 100
    // would give itself away if it were counted.
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(
        <Row ID="71200" DungeonMode="DM_TOWER" Level="10" DungeonID="7120"/>
        <Row ID="71210" DungeonMode="DM_TOWER" Level="11" DungeonID="7121"/>
        <Row ID="71220" DungeonMode="DM_TOWER" Level="12" DungeonID="7122"/>
        <Row ID="71230" DungeonMode="DM_TOWER" DungeonSubMode="DSM_FIRE" Level="11" DungeonID="7123"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 7120, .ClearCount = 1});
    Service.Answer("shop/info", R"({"ProductList":[]})");
    OpenDungeon(7120);

    // Three runs need 4 + 12 + 20 of the 30 stamina held: refused, though three times floor 10 would do.
    CRepeatBattleManager::RepeatMaxCount = 3;
    Window->OnClickButtonRepectStartBattle();
    Step(30);
    // Three runs climb the floors 10, 11 and 12 and need 4 + 12 + 20 = 36 stamina, more than the
    // 30 held. Three times the first floor would be 12 and would have passed. The refusal also has
    // to leave the repeat flag unset.
    EXPECT_TRUE(Service.Requests("dungeon/start").empty());
    EXPECT_FALSE(CRepeatBattleManager::IsRepeatBattle);

    // Two runs need 4 + 12; the fire tower's floor 11 is not on the way.
    CRepeatBattleManager::RepeatMaxCount = 2;
    // The count and the setting for the power-saving display are given leftover values, 5 and 1,
    // before the start. Two runs cost 4 + 12 = 16 and go through, and both values must then be 0,
    // as a new series may not go on from an old one.
    CRepeatBattleManager::CurrentRepeatCount = 5;
    Preferences().SetInt("BR_ShowSleepMode", 1);
    Window->OnClickButtonRepectStartBattle();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("dungeon/start").empty(); }));
    EXPECT_TRUE(CRepeatBattleManager::IsRepeatBattle);
    EXPECT_EQ(CRepeatBattleManager::CurrentRepeatCount, 0);
    EXPECT_EQ(Preferences().GetInt("BR_ShowSleepMode"), 0);
    EXPECT_EQ(CPlayer::CurrentDungeonID, 7120);
    // The flag is static and would make later tests believe that a series is running.
    CRepeatBattleManager::IsRepeatBattle = false;
}

TEST_F(DungeonTeamTest, AFailedSweepUnlocksTheWindowsAndARefusedDeckSaveDoesNotHoldTheSweepBack) {
    CRepeatBattleManager::RepeatMaxCount = 2;
    Service.AnswerNext("dungeon/useSweepTicket", ServiceReply::Code(1234));
    OpenDungeon(EventBossDungeon);
    Window->OnClickButtonSweep();
    StepUntil([] { return false; });
    EXPECT_THAT(Logged, testing::ElementsAre(testing::HasSubstr("Code : 1234")));
    EXPECT_FALSE(Locked());
    // The refused sweep took no plays: two runs were asked for, and the count is still 0. Plays
    // are booked when the service has accepted the sweep, not when it is sent.
    EXPECT_EQ(CPlayer::EventBoss().DailyPlayCount, 0);

    Deck()->AddCharactrer(1, 3);
    Service.AnswerNext("user/deckUpdate", ServiceReply::Code(8151));
    // The sweep refused above is already on record, so the number is kept and the next sweep is
    // recognised as one more. The deck save is refused this time, and the sweep has to go out
    // nevertheless.
    const size_t sweeps = Service.Requests("dungeon/useSweepTicket").size();
    Service.Answer("dungeon/useSweepTicket", R"({"RewardList":[]})");
    Window->OnClickButtonSweep();
    // The sweep carries its own team; the edits that were refused go out with the next save.
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("dungeon/useSweepTicket").size() == sweeps + 1; }));
    ConfirmSweepRewards();
    ASSERT_TRUE(StepUntil([&] { return !Locked(); }));
    // The comparison still finds a difference, so the edit whose save was refused has not been
    // taken for saved. The next save will carry it.
    EXPECT_FALSE(CPlayer::Deck().GetModifiedDeckData(Window->m_TempCharacterDeck).empty());
}

// Collects the state of each button in the order of the slots, so that a test can compare the
// whole row with one expression, for instance Remove, Change, Change, Change.
std::vector<TeamSettingButtonState> ChangeStates(const CUITeamSettingCharacterChangeItem& panel) {
    std::vector<TeamSettingButtonState> states;
    for (const auto& slot : panel.m_SlotItems) states.push_back(slot->ButtonState);
    return states;
}

// Members that share an element light that element's power-up mark on their slots; a member alone in its element
// lights none.
TEST_F(DungeonTeamTest, MembersSharingAnElementLightItsMarkOnTheirSlots) {
    // The heroes are sorted by element so that the test does not have to know who has which.
    // Numbers without a record are skipped. UIDs begin at 101 for 2000001, clear of the UIDs 1 to
    // 3 that the fixture has given out.
    std::map<CHARACTER_ELEMENT_TYPE, std::vector<int64_t>> byElement;
    for (int id = 2000001; id <= 2000012; ++id) {
        if (!CharacterTables::Instance().GetCharacterTemplet(id)) continue;
        const int64_t uid = 100 + id % 100;
        const auto character = CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = uid, .ID = id});
        byElement[character->Element()].push_back(uid);
    }
    const auto pair = std::ranges::find_if(byElement, [](const auto& entry) { return entry.second.size() >= 2; });
    ASSERT_NE(pair, byElement.end()) << "the sample roster has two heroes of one element";
    std::vector<int64_t> loners;
    // One hero is taken from each other element, so the loners share an element neither with the
    // pair nor with each other. Two of them are needed to fill a team of four.
    for (const auto& [element, uids] : byElement)
        if (element != pair->first) loners.push_back(uids.front());
    ASSERT_GE(loners.size(), 2u);

    OpenDungeon();
    const auto deck = Window->m_TeamSetting->CurrentCharacterDeck;
    const auto row = Window->m_TeamSetting->m_TeamSettingCharacterItem;
    // A slot has one mark for each element, and the mark's place in the list is the element's
    // number. The lambda returns the numbers that are lit, so the checks show which mark is on as
    // well as how many.
    const auto lit = [&row](int slot) {
        std::vector<int> shown;
        const auto& effects = row->m_SlotItems.at(slot)->m_CpUpEffects;
        for (int i = 0; i < std::ssize(effects); ++i)
            if (effects[i] && effects[i]->IsActive()) shown.push_back(i);
        return shown;
    };
    const int shared = int(pair->first);
    const std::vector<int64_t> members{pair->second[0], pair->second[1], loners[0], loners[1]};
    for (int slot = 0; slot < 4; ++slot) deck->AddCharactrer(slot, members[slot]);
    Window->m_TeamSetting->RefreshTeam(deck, true, false);
    EXPECT_THAT(lit(0), testing::ElementsAre(shared));
    EXPECT_THAT(lit(1), testing::ElementsAre(shared));
    EXPECT_THAT(lit(2), testing::IsEmpty());
    EXPECT_THAT(lit(3), testing::IsEmpty());

    // Emptying the second slot leaves the first member alone in its element. The refresh must then
    // put out its mark too, although nothing changed in its own slot.
    deck->AddCharactrer(1, 0);
    Window->m_TeamSetting->RefreshTeam(deck, true, false);
    for (int slot = 0; slot < 4; ++slot) EXPECT_THAT(lit(slot), testing::IsEmpty()) << slot;
}

TEST_F(DungeonTeamTest, TheMemberChangePanelAddsRemovesAndSwapsMembers) {
    using enum TeamSettingButtonState;
    Window->OpenDeckSetting(true);
    Play({"wait CUIDungeonTeam"});
    EXPECT_TRUE(Window->m_CharacterScrollRootObject->IsActive());
    const auto editor = Window->m_TeamSetting;
    const auto panel = editor->m_TeamSettingCharacterChangeItem;
    // Kael is a member and leads the list. The order of the two others is left open, because it
    // does not matter to what follows.
    EXPECT_THAT(editor->CandidateOrder(Deck()), testing::ElementsAre(1, testing::_, testing::_));

    // An outsider picked from the list: filled slots swap, empty ones take it.
    editor->OnSelectCharacter(3);
    ASSERT_TRUE(panel->GetNode()->IsActive());
    EXPECT_EQ(CPlayer::Deck().CurrentSelectCharUID, 3);
    // The hero picked is not in the team. The first slot is taken and offers a change, and the
    // three empty ones offer to add. Tapping the third then places Sorrel there, closes the panel
    // and clears the pick.
    EXPECT_THAT(ChangeStates(*panel), testing::ElementsAre(Change, Add, Add, Add));
    Play({"shot team-member-change.png", "tap CUIDungeonTeam/Change2"});
    EXPECT_EQ(Deck()->GetCharacter(2), 3);
    EXPECT_FALSE(panel->GetNode()->IsActive());
    EXPECT_EQ(CPlayer::Deck().CurrentSelectCharUID, 0);

    // A member picked on the row: its own slot takes it out, any other swaps, empty ones included.
    Play({"tap CUIDungeonTeam/Slot0"});
    ASSERT_TRUE(panel->GetNode()->IsActive());
    EXPECT_THAT(ChangeStates(*panel), testing::ElementsAre(Remove, Change, Change, Change));
    Play({"tap CUIDungeonTeam/Change2"});
    // The team was Kael, nobody, Sorrel, nobody. Kael was picked on the row and moved to the third
    // slot, so he and Sorrel change places: 3, 0, 1, 0. The next step moves him from the third
    // slot to the empty fourth, which gives 3, 0, 0, 1.
    EXPECT_THAT(Deck()->MemberList, testing::ElementsAre(3, 0, 1, 0));
    Play({"tap CUIDungeonTeam/Slot2", "tap CUIDungeonTeam/Change3"});
    EXPECT_THAT(Deck()->MemberList, testing::ElementsAre(3, 0, 0, 1)) << "a move to an empty slot leaves the old empty";

    // A member picked on the row, then a list character: it takes the member's place.
    Play({"tap CUIDungeonTeam/Slot0"});
    editor->OnSelectCharacter(2);
    // With Sorrel picked on the row, choosing Lunette from the list needs no tap on the panel. She
    // takes the picked place directly and Sorrel leaves the team: 2, 0, 0, 1.
    EXPECT_THAT(Deck()->MemberList, testing::ElementsAre(2, 0, 0, 1));
    EXPECT_FALSE(panel->GetNode()->IsActive());

    // A second character of a kind already in the team is refused, and the team stays as it was.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 4, .ID = Kael, .Level = 10});
    editor->OnSelectCharacter(4);
    Play({"tap CUIDungeonTeam/Change1"});
    // UID 4 is a second Kael, and UID 1 still stands in the fourth slot. Adding the copy would put
    // two of a kind in the team, so the change is turned down and a message has to be answered
    // before the test goes on.
    EXPECT_THAT(Deck()->MemberList, testing::ElementsAre(2, 0, 0, 1));
    EXPECT_FALSE(panel->GetNode()->IsActive());
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "gone CUIMessageBox"});

    // The panel's own slot takes a member out; a tap beside the slots closes it unchanged.
    Play({"tap CUIDungeonTeam/Slot3", "tap CUIDungeonTeam/Change3"});
    // Tapping the picked member's own slot a second time takes it out. After that Sorrel is picked
    // and the empty area is tapped, which closes the panel and drops the pick without touching the
    // team.
    EXPECT_THAT(Deck()->MemberList, testing::ElementsAre(2, 0, 0, 0));
    editor->OnSelectCharacter(3);
    Play({"tap CUIDungeonTeam/CloseMemberChange"});
    EXPECT_FALSE(panel->GetNode()->IsActive());
    EXPECT_EQ(CPlayer::Deck().CurrentSelectCharUID, 0);
    EXPECT_THAT(Deck()->MemberList, testing::ElementsAre(2, 0, 0, 0));

    // Closing the deck editor saves the deck.
    Window->Close();
    // The editor has no start button, so closing it is what sends the changed deck. The record
    // that arrives has Lunette, UID 2, in the first slot, where the steps above left her.
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("user/deckUpdate").empty(); }));
    EXPECT_EQ(Service.Last("user/deckUpdate")["DeckList"].AsArray().at(0)["CharList"].AsArray().at(0).AsString(), "2");
}

// A member picked on the row and then a list character of a kind that stands in the team: the copy may take the place
// of its own kind only; over any other member it is refused and the team stays as it was.
TEST_F(DungeonTeamTest, AListCopyOfAMemberTakesOnlyThatMembersPlace) {
    Deck()->AddCharactrer(1, 2);
    // UID 4 is another Kael, at a higher level than the first. The two differ in UID but are of
    // one kind, and it is the kind that decides where the copy may stand.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 4, .ID = Kael, .Level = 12});
    Window->OpenDeckSetting(true);
    Play({"wait CUIDungeonTeam"});
    const auto editor = Window->m_TeamSetting;
    const auto panel = editor->m_TeamSettingCharacterChangeItem;

    Play({"tap CUIDungeonTeam/Slot1"});
    ASSERT_TRUE(panel->GetNode()->IsActive());
    editor->OnSelectCharacter(4);
    // Lunette's slot was picked. Putting the copy there would leave Kael and his copy side by
    // side, so the team stays 1, 2 and a message appears. Picking Kael's own slot instead replaces
    // him by the copy and gives 4, 2.
    EXPECT_THAT(Deck()->MemberList, testing::ElementsAre(1, 2, 0, 0));
    EXPECT_FALSE(panel->GetNode()->IsActive());
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "gone CUIMessageBox"});

    Play({"tap CUIDungeonTeam/Slot0"});
    ASSERT_TRUE(panel->GetNode()->IsActive());
    editor->OnSelectCharacter(4);
    EXPECT_THAT(Deck()->MemberList, testing::ElementsAre(4, 2, 0, 0));
    EXPECT_FALSE(panel->GetNode()->IsActive());

    // Another member taken from the list for the picked one's place: the two change places.
    Play({"tap CUIDungeonTeam/Slot0"});
    ASSERT_TRUE(panel->GetNode()->IsActive());
    editor->OnSelectCharacter(2);
    // The hero taken from the list is a member already, so the two trade places and nobody leaves
    // the team: 4, 2 becomes 2, 4.
    EXPECT_THAT(Deck()->MemberList, testing::ElementsAre(2, 4, 0, 0));
}

// The menu's deck editor starts from the player's own team, without a friend's hero; switched to from a battle mode it
// keeps the team as that mode left it.
TEST_F(DungeonTeamTest, OnlyTheMenusDeckEditorTakesTheSupporterOut) {
    // The loan is written straight into the deck's fields, with no supporter data behind it. The
    // hero's UID stands in the member list and again as the supporter, and the lender's UID is
    // kept beside them; taking the supporter out has to clear the member's slot as well as the
    // lender.
    const auto lend = [] {
        Deck()->MemberList[1] = 999;
        Deck()->SupporterUserUID = 77;
        Deck()->SupporterCharUID = 999;
    };
    lend();
    Window->OpenDeckSetting(true);
    Play({"wait CUIDungeonTeam"});
    EXPECT_EQ(Deck()->SupporterUserUID, 0);
    EXPECT_EQ(Deck()->MemberList[1], 0);
    Window->Close();
    Play({"gone CUIDungeonTeam"});

    OpenDungeon();
    lend();
    // The editor is now reached from a stage's window instead of from the menu. The team belongs
    // to that stage, so the borrowed hero has to be there still when the player goes back to it.
    Window->OnClickDeckSetting();
    Play({"seconds 0.5"});
    EXPECT_EQ(Window->m_eDungeonTeamType, DUNGEON_TEAM_TYPE::DeckSetting);
    EXPECT_EQ(Deck()->SupporterUserUID, 77);
    EXPECT_EQ(Deck()->MemberList[1], 999);
}

TEST_F(DungeonTeamTest, TheCandidateListPutsMembersFirstThenBonusHeroesAndBannedHeroesLast) {
    Window->OpenDeckSetting(true);
    Play({"wait CUIDungeonTeam"});
    const auto editor = Window->m_TeamSetting;
    editor->CurrentDungeonTemplet = StageTables::Instance().GetDungeonTemplet(EventBossDungeon);
    // The event boss pays a bonus for a hero of three stars or more.
    CPlayer::CharacterInventory().GetCharacter(2)->Initialize(
        CharacterSetup{.UID = 2, .ID = Lunette, .Level = 10, .Star = 5});
    auto rules = MakeShared<CDungeonTeamBanInfo>();
    editor->m_BanInfo = rules;
    const struct {
        int64_t banned;
        std::vector<int> bonus;
        std::vector<int64_t> order;
    } cases[] = {
        {3, {}, {1, 2, 3}},
        {2, {}, {1, 3, 2}},
        {2, {Lunette}, {1, 2, 3}},  // a bonus hero leads even when it may not fight
    };
    for (const auto& c : cases) {
        // Kael is a member and leads in all three cases. Barring Sorrel leaves the order 1, 2, 3,
        // and barring Lunette moves her behind Sorrel: 1, 3, 2. Giving her the bonus while she is
        // barred brings her forward again, so the bonus outweighs the bar.
        rules->m_AlreadyUseCharacter = std::vector<int64_t>{c.banned};
        CPlayer::EventBoss().m_listBonusChar = c.bonus;
        EXPECT_EQ(editor->CandidateOrder(Deck()), c.order) << "banned " << c.banned;
    }
    CPlayer::EventBoss().m_listBonusChar.clear();
}

TEST_F(DungeonTeamTest, TheDefenceBlindMarksAtMostTheLimit) {
    // The sample arena hides one member at most.
    for (const int slot : {1, 2}) Deck()->AddCharactrer(slot, slot + 1);
    Window->OpenDeckSetting(true);
    Play({"wait CUIDungeonTeam"});
    const auto panel = Window->m_TeamSetting->m_TeamSettingCharacterChangeItem;
    Deck()->BlindDeck = {0, 0, 1, 0};
    int labels = 0;
    // The callback redraws the label with the number of hidden members. It runs once while the
    // panel is being filled and then after each change that was accepted, so its count tells
    // whether a tap had an effect.
    panel->SetPVPBlindData(Window->m_TeamSetting->m_TeamSettingCharacterItem->GetNode(), Deck(), [&] { ++labels; });
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(panel->BlindCount(), 1);
    panel->m_SlotItems[0]->OnClickThisItem();
    // The third slot is hidden already and the limit is one, so a tap on the first slot does
    // nothing. Tapping the third slot frees the place and the first can then be marked; those two
    // changes bring the count from 1 to 3.
    EXPECT_EQ(labels, 1) << "over the limit";
    panel->m_SlotItems[2]->OnClickThisItem();
    panel->m_SlotItems[0]->OnClickThisItem();
    EXPECT_EQ(labels, 3);
    EXPECT_THAT(panel->OnClickPVPBlindSet(), testing::ElementsAre(1, 0, 0, 0));
    EXPECT_FALSE(panel->GetNode()->IsActive());
}

TEST_F(DungeonTeamTest, TheTacticsChangeComparesKindsAndRefusesBannedCharacters) {
    using enum TeamSettingButtonState;
    Window->OpenDeckSetting(true);
    Play({"wait CUIDungeonTeam"});
    const auto panel = Window->m_TeamSetting->m_TeamSettingCharacterChangeItem;
    const auto row = Window->m_TeamSetting->m_TeamSettingCharacterItem->GetNode();
    int changed = -1;
    // The callback stores the slot that was changed, and -1 means that none has been. The value is
    // not reset between the calls, so the refusal has to be tested before the change that
    // succeeds.
    const auto open = [&](int64_t uid) {
        panel->SetPVPRealTimeData(row, Deck(), CPlayer::CharacterInventory().GetCharacter(uid),
                                  [&](int slot) { changed = slot; }, {});
    };
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 4, .ID = Kael, .Level = 10});
    open(4);
    EXPECT_THAT(ChangeStates(*panel), testing::ElementsAre(Remove, Change, Change, Change))
        << "a copy stands for the member of its kind";

    CPVPRealTimeManager& realtime = CPVPRealTimeManager::PRMInstance();
    // The ban names Lunette by her record ID, not by her UID. Her tap must leave the slot empty
    // and must not reach the callback, although the panel still closes. The list is emptied
    // afterwards because the manager is a singleton.
    realtime.SetGlobalBanInfo({{Lunette, 1}});
    open(2);
    panel->m_SlotItems[1]->OnClickThisItem();
    EXPECT_EQ(changed, -1);
    EXPECT_FALSE(Deck()->GetCharacterDataByIndex(1));
    EXPECT_FALSE(panel->GetNode()->IsActive());
    Play({"expect CUIMessageBox (임시)밴캐릭터 입니다.", "tap CUIMessageBox/Yes", "gone CUIMessageBox"});

    realtime.SetGlobalBanInfo({});
    open(2);
    panel->m_SlotItems[1]->OnClickThisItem();
    EXPECT_EQ(changed, 1);
    ASSERT_TRUE(Deck()->GetCharacterDataByIndex(1));
    EXPECT_EQ(Deck()->GetCharacterDataByIndex(1)->ID(), Lunette);
}

TEST_F(DungeonTeamTest, ShortTicketsOfferTheShopsRestoreUntilItIsBoughtOut) {
    constexpr auto Unbought = R"({"ProductList":[{"ProductID":81001,"BuyCount":0},{"ProductID":81002,"BuyCount":0}]})";
    constexpr auto BoughtOut = R"({"ProductList":[{"ProductID":81001,"BuyCount":5},{"ProductID":81002,"BuyCount":1}]})";
    // The shop knows two restores and neither has been bought. Four stamina are one short of the
    // start's 5, and the shop's list is fetched before the window opens, so the restore can be
    // offered from a list that is already there.
    Service.Answer("shop/info", Unbought);
    CPlayer::SetTicket({.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 4, .ResetTime = "2030-01-01"});
    ASSERT_TRUE(RefreshShop());
    OpenDungeon();
    ASSERT_TRUE(StepUntil([&] { return Window->m_RestoreTextObject->IsActive(); }));
    ASSERT_EQ(Window->m_TicketProductList.size(), 2u);
    EXPECT_EQ(Window->m_TicketProductList[0]->Templet->ID, 81001);
    EXPECT_FALSE(Window->m_StartButtonText->GetNode()->IsActive());
    EXPECT_EQ(Window->m_nRequireValue, 5);

    Service.Answer("shop/info", BoughtOut);
    // The list has to be fetched again for the new counts to arrive; changing the scripted answer
    // alone does nothing. With both products bought out the restore goes, the cost turns to the
    // warning colour and the button says that the stage is closed.
    ASSERT_TRUE(RefreshShop());
    Window->UpdateUI();
    ASSERT_TRUE(StepUntil([&] { return !Window->m_RestoreTextObject->IsActive(); }));
    EXPECT_TRUE(Window->m_TicketProductList.empty());
    EXPECT_EQ(Window->m_RequireTicketText->GetText(), "<color=#94414A>-5</color>");
    EXPECT_EQ(Window->m_StartButtonText->GetText(), GetML("SYS_NOT_OPEN_DUNGEON"));
    Play({"shot team-no-tickets.png"});
}

TEST_F(DungeonTeamTest, APieceDungeonWithoutPlaysOffersAnEntryOnlyFromACurrentShopList) {
    constexpr int PieceDungeon = 7104;
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="7104" DungeonMode="DM_CHAR_PIECE" SceneID="5060100" RequireTicket="TICKET_STAMINA" RequireValue="5"
             DungeonPlayMode="DPM_NORMAL" LimitCount="3"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet,
             R"(<Row ID="71041" DungeonMode="DM_CHAR_PIECE" Level="1" DungeonID="7104"/>)");
    LoadRows(TEMPLET_TYPE::ProductTemplet, R"(
        <Row ID="81900" ProductCategory="PC_ADD_ENTRY_COUNT" ProductGoodsType="PGT_TICKET" ProductBuyType="PBT_CRYSTAL"
             ProductGoodsID="1" PriceValue="30" MaxBuyCount="5"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = PieceDungeon});
    ASSERT_TRUE(CDungeonDataManager::Instance().GetDungeonData(PieceDungeon));
    // The day's plays are set far above the limit of 3, so the stage has none left and only an
    // added entry from the shop could open it.
    CPlayer::PieceDungeonPlayCount = 99;
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":81900,"BuyCount":0}]})");

    // The shop's list has not come yet: it is asked for, and its later answer changes nothing here.
    OpenDungeon(PieceDungeon);
    EXPECT_FALSE(Window->m_RestoreTextObject->IsActive());
    EXPECT_TRUE(Window->m_NoEntryObj->IsActive());
    ASSERT_TRUE(StepUntil([] { return CPlayer::UIDataScheduler().HasData(UI_DATA_SCHEDULE::GENERAL_SHOP); }));

    // Drawing the window again is what makes the offer appear, now that the shop's list is held.
    // The note that no entry is left and the restore exclude each other, so both are checked in
    // each state.
    Window->UpdateUI();
    ASSERT_TRUE(StepUntil([&] { return Window->m_RestoreTextObject->IsActive(); }));
    EXPECT_FALSE(Window->m_NoEntryObj->IsActive());
    CPlayer::PieceDungeonPlayCount = 0;
}

TEST_F(DungeonTeamTest, ATicketIsBoughtOnlyWithCrystalsEnoughAndRedrawsTheCost) {
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":81001,"BuyCount":0}]})");
    Service.Answer("shop/buy",
                   R"({"ProductID":81001,"GetTicket":{"TicketType":0,"Quantity":34,"ResetTime":"2030-01-01"}})");
    CPlayer::SetTicket({.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 4, .ResetTime = "2030-01-01"});
    ASSERT_TRUE(RefreshShop());
    OpenDungeon();
    ASSERT_TRUE(StepUntil([&] { return !Window->m_TicketProductList.empty(); }));
    const auto product = Window->m_TicketProductList[0];

    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 0);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 0);
    Window->ReqBuyTicket(product, true);
    Step(10);
    // Without crystals of either kind the purchase stops before it is sent. Below, a hundred free
    // ones cover the price, which shows that the free kind counts towards it.
    EXPECT_TRUE(Service.Requests("shop/buy").empty());

    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 100);
    Window->ReqBuyTicket(product, false);
    Window->ReqBuyTicket(product, true);
    ASSERT_TRUE(StepUntil([&] { return !Window->m_RestoreTextObject->IsActive(); }));
    // The two calls together lead to a single purchase. Its answer brings the stamina to 34,
    // enough for the cost of 5, so the restore disappears and the cost is drawn again without the
    // warning colour.
    EXPECT_EQ(Service.Requests("shop/buy").size(), 1u);
    EXPECT_EQ(Window->m_RequireTicketText->GetText(), "-5");
}

// A repeat or a sweep offers the ticket's products lowest group level first, whatever the shop's order, without those
// bought out; with none left the restore button says so. A purchase that brings no ticket tells nothing but still
// redraws the cost and asks the shop again.
TEST_F(DungeonTeamTest, ARepeatOffersTheTicketsProductsInGroupOrderAndAPurchaseWithoutATicketStillRefreshes) {
    LoadRows(TEMPLET_TYPE::ProductTemplet, R"(
        <Defaults ProductCategory="PC_TICKET" ProductGoodsType="PGT_TICKET" ProductBuyType="PBT_CRYSTAL"
                  ProductResetType="PRT_DAILY" ProductGoodsValue="10" PriceValue="30" MaxBuyCount="2"/>
        <Row ID="81010" ProductGoodsID="0" ProductGroupLevel="3"/>
        <Row ID="81011" ProductGoodsID="0" ProductGroupLevel="1"/>
        <Row ID="81012" ProductGoodsID="0" ProductGroupLevel="2"/>
        <Row ID="81013" ProductGoodsID="4" ProductGroupLevel="0"/>)");
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":81010,"BuyCount":0},{"ProductID":81011,"BuyCount":2},
        {"ProductID":81012,"BuyCount":0},{"ProductID":81013,"BuyCount":0}]})");
    ASSERT_TRUE(RefreshShop());
    OpenDungeon();
    Window->IsRepeatBattleRestoreFromShop(TICKET_TYPE::TICKET_STAMINA, 0);
    ASSERT_TRUE(StepUntil([&] { return !Window->m_TicketProductList.empty(); }));
    std::vector<int> offered;
    for (const auto& product : Window->m_TicketProductList) offered.push_back(product->Templet->ID);
    // 81011 has the lowest level but was bought twice, its maximum. 81013 is for another ticket,
    // although its level 0 would put it in front. Of the two left, level 2 comes before level 3,
    // so 81012 leads 81010, the reverse of the shop's order.
    EXPECT_EQ(offered, (std::vector<int>{81012, 81010}));

    // The number of requests is taken before the purchase, because the list was asked for more
    // than once already. Growth after it shows that a purchase brings a fresh list even when its
    // answer contained no ticket.
    const size_t asked = Service.Requests("shop/info").size();
    Service.Answer("shop/buy", R"({"ProductID":81012})");
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 100);
    Window->ReqBuyTicket(Window->m_TicketProductList.front(), true);
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("shop/info").size() > asked; }));
    EXPECT_FALSE(Ui().IsOpen<CUIMessageBox>());
    EXPECT_EQ(Window->m_RequireTicketText->GetText(), "-5");

    Window->m_TicketProductList.clear();
    Window->OnClickRestoreTicket();
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_DUNGEON_ENTER_FAIL") + "\""});
    EXPECT_FALSE(Ui().IsOpen("CUIBuyTicketPopup"));
}

// The list ends with the add cell while deck slots remain to be bought; the add cell offers the cheapest deck slot
// still on sale, in gold, and a purchase draws the list again.
TEST_F(DungeonTeamTest, TheAddCellOffersTheCheapestDeckSlotOnSaleAndShowsOnlyWhileSlotsRemain) {
    LoadRows(TEMPLET_TYPE::ProductTemplet, R"(
        <Defaults ProductCategory="PC_DECK" ProductGoodsType="PGT_SLOT" ProductBuyType="PBT_GOLD"
                  ProductResetType="PRT_NONE" ProductGoodsValue="1" MaxBuyCount="1"/>
        <Row ID="81020" PriceValue="300"/> <Row ID="81021" PriceValue="100"/> <Row ID="81022" PriceValue="200"/>)");
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":81020,"BuyCount":0},{"ProductID":81021,"BuyCount":1},
        {"ProductID":81022,"BuyCount":0}]})");
    ASSERT_TRUE(RefreshShop());
    auto slots = MakeShared<CSlotData>(SLOT_TYPE::ST_DECK);
    // With five slots of five there is nothing left to buy. The entries are optional values: one
    // that holds a deck is an ordinary row, and an empty one is the add cell, which may stand only
    // at the end.
    slots->CurrentSlotCount = 5;
    slots->MaxSlotCount = 5;
    CPlayer::SlotCountDic.insert_or_assign(SLOT_TYPE::ST_DECK, slots);
    Window->OpenDeckSetting(true);
    Play({"wait CUIDungeonTeam"});
    const auto list = Window->m_TeamSetting->m_TeamScrollView;
    ASSERT_TRUE(list);
    const auto entries = [&] { return *list->CellData(); };
    ASSERT_FALSE(entries().empty());
    EXPECT_TRUE(entries().back().has_value()) << "every slot bought: no add cell";

    slots->CurrentSlotCount = 4;
    // One slot is taken away by hand and the list is drawn again, which adds the empty entry. The
    // number of decks without that entry is kept for the comparison after the purchase.
    Window->m_TeamSetting->InitDeckScrollView(true);
    ASSERT_FALSE(entries().back().has_value()) << "a slot to buy: the add cell ends the list";
    const size_t decks = entries().size() - 1;

    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1000);
    Service.Answer("shop/buy", R"({"ProductID":81022})");
    // The slot that the purchase brings is the last one: the list drawn again has no add cell.
    slots->CurrentSlotCount = 5;
    list->m_OnClickAddTeamButton();
    Play({"wait CUIMessageBox/Yes", "expect m_PriceText 200", "tap Yes", "gone CUIMessageBox"});
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("shop/buy").empty(); }));
    // The cheapest product, at 100, has been bought already, and of the remaining prices 300 and
    // 200 the lower one wins. It is asked for once, with a count of 1, and the price stood in the
    // question before the yes.
    EXPECT_EQ(Service.Last("shop/buy")["ProductID"].AsInt64(), 81022);
    EXPECT_EQ(Service.Last("shop/buy")["BuyCount"].AsInt64(), 1);
    ASSERT_TRUE(StepUntil([&] { return entries().back().has_value(); })) << "the list is drawn again";
    EXPECT_EQ(entries().size(), decks);
}

TEST_F(DungeonTeamTest, ARenameIsSentAsBase64AndKeptOnlyOnceTheServiceTakesIt) {
    Window->OpenDeckSetting(true);
    Play({"wait CUIDungeonTeam"});
    Service.AnswerNext("user/deckUpdate", ServiceReply::Code(8151));
    Window->m_TeamSetting->OnClickEditDeckNameButton();
    // The first confirm is tapped before a name has been typed and sends nothing, since exactly
    // one request is on record after the second. That second one is refused, so the deck must
    // still be without a name.
    Play({"wait CUITeamNameEditPopup", "tap Confirm", "seconds 3", "type NameInput Wölfe", "tap Confirm"});
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("user/deckUpdate").size() == 1; }));
    Step(10);
    EXPECT_EQ(Deck()->DeckName, "");
    const auto sent = Service.Last("user/deckUpdate")["DeckList"].AsArray().at(0);
    // The text is encoded as UTF-8 before it becomes base64. The ö takes two bytes, so the five
    // letters make six bytes, and those make eight characters without padding. Encoding them byte
    // for letter would give another result.
    EXPECT_EQ(sent["DeckName"].AsString(), "V8O2bGZl");
    EXPECT_EQ(sent["CharList"].AsArray().at(1).AsString(), "");
    Play({"shot team-rename.png"});
    Ui().CloseAllNotification();
    // The popup is still open with the name in it, so confirming again is enough. The refusal was
    // used up by the first request, the standing answer takes this one, and only now do the deck
    // and the label carry the name.
    Ui().GetUI<CUITeamNameEditPopup>()->OnClickConfirm();
    ASSERT_TRUE(StepUntil([&] { return Deck()->DeckName == "Wölfe"; }));
    Play({"gone CUITeamNameEditPopup"});
    EXPECT_EQ(Window->m_TeamSetting->m_TeamNameText->GetText(), "Wölfe");
}

// A rename takes the borrowed supporter out of the deck before it is sent, and a name of blanks is a name; a tactics
// deck's new name goes back to its screen and nothing is sent.
TEST_F(DungeonTeamTest, ARenameDropsTheSupporterFirstAndATacticsDecksNameIsOnlyHandedBack) {
    Window->OpenDeckSetting(true);
    Play({"wait CUIDungeonTeam"});
    // The supporter is written into the deck directly: its UID stands in the third slot and again
    // as the borrowed hero, next to its lender. The rename must clear all of that before it builds
    // the record to be sent.
    Deck()->MemberList.at(2) = 900;
    Deck()->SupporterCharUID = 900;
    Deck()->SupporterUserUID = 55;
    Window->m_TeamSetting->OnClickEditDeckNameButton();
    Play({"wait CUITeamNameEditPopup", "type NameInput \"   \"", "tap Confirm"});
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("user/deckUpdate").size() == 1; }));
    const auto sent = Service.Last("user/deckUpdate")["DeckList"].AsArray().at(0);
    // Three blanks are the bytes 20 20 20, which give "ICAg" in base64. The name is thus neither
    // trimmed nor taken for empty.
    EXPECT_EQ(sent["DeckName"].AsString(), "ICAg");
    EXPECT_EQ(sent["CharList"].AsArray().at(0).AsString(), "1");
    EXPECT_EQ(sent["CharList"].AsArray().at(2).AsString(), "") << "the supporter's place is empty";
    EXPECT_EQ(Deck()->MemberList.at(2), 0);
    EXPECT_EQ(Deck()->SupporterUserUID, 0);
    Play({"gone CUITeamNameEditPopup"});
    EXPECT_EQ(Deck()->DeckName, "   ");

    std::string handedBack;
    const auto tactics = MakeShared<CCharacterDeck>();
    // A tactics deck is named through a callback. The popup returns the text to whoever opened it,
    // makes no request and does not write into the deck, so the count of deck saves stays at the
    // one from the rename above.
    Ui().GetUI<CUITeamNameEditPopup>()->OepnTacticsDeck(tactics, [&](const std::string& name) { handedBack = name; });
    Play({"wait CUITeamNameEditPopup", "type NameInput Vanguard", "tap Confirm", "gone CUITeamNameEditPopup"});
    EXPECT_EQ(handedBack, "Vanguard");
    EXPECT_EQ(Service.Requests("user/deckUpdate").size(), 1u);
    EXPECT_EQ(tactics->DeckName, "") << "the tactics screen keeps the name itself";
}

TEST_F(DungeonTeamTest, TheChainOrderOfAFullTeamIsShownAndTwoPlacesSwap) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 4, .ID = 2000004, .Level = 10});
    Window->OpenDeckSetting(true);
    Play({"wait CUIDungeonTeam"});
    const auto chain = Window->m_TeamSetting->m_TeamSettingChainItem;
    // The deck holds Kael alone. A chain order is made for four, so the page shows its note about
    // too few members until the loop below has filled the team.
    EXPECT_TRUE(chain->m_NotEnoughtMemberObject->IsActive());

    const auto panel = Window->m_TeamSetting->m_TeamSettingCharacterChangeItem;
    for (const int64_t uid : {2, 3, 4}) {
        Window->m_TeamSetting->OnSelectCharacter(uid);
        // Each hero is picked from the list and then placed through the change panel in the first
        // empty slot. Going through the panel matters, because it is the change there that makes
        // the chain page draw itself again.
        panel->m_SlotItems.at(Deck()->GetEmptyCharacterSlot())->OnClickThisItem();
    }
    ASSERT_EQ(Deck()->MemberCount(), 4);
    EXPECT_FALSE(chain->m_NotEnoughtMemberObject->IsActive());
    const std::vector<int> before = Deck()->GetChainSequenceList();
    ASSERT_EQ(chain->m_CharacterList.size(), 4u);
    // The sequence holds slot numbers and not UIDs. The first place of the chain therefore shows
    // the hero found in the slot that the sequence names first, which need not be the first slot.
    EXPECT_EQ(chain->m_CharacterList[0]->UID, Deck()->GetCharacter(before[0]));
    Play({"shot team-chain.png"});

    // The swap panel is the deck editor's own.
    const auto swap = Window->m_TeamSetting->m_TeamSettingChainChangeItem;
    ASSERT_TRUE(swap);
    chain->m_SlotItems[0]->OnClickSelectButton();
    EXPECT_TRUE(swap->GetNode()->IsActive());
    EXPECT_TRUE(chain->m_SlotItems[0]->m_SelectObject->IsActive());
    Play({"shot team-chain-swap.png"});
    swap->OnClickSlotItem(3);
    EXPECT_FALSE(swap->GetNode()->IsActive());
    EXPECT_FALSE(chain->m_SlotItems[0]->m_SelectObject->IsActive()) << "the refilled places drop their marks";
    // Places 0 and 3 trade their entries and the two in the middle stay. Only the sequence
    // changes; the heroes keep their slots in the deck, which is why the expected hero is again
    // looked up through the old sequence.
    const std::vector<int> after = {before[3], before[1], before[2], before[0]};
    EXPECT_EQ(Deck()->GetChainSequenceList(), after);
    EXPECT_EQ(chain->m_CharacterList[0]->UID, Deck()->GetCharacter(before[3]));
}

TEST(ChainSlotRules, PicturesFollowTheElementTheBuffKindAndThePlace) {
    using E = CHARACTER_ELEMENT_TYPE;
    const std::vector<std::pair<E, std::string>> icons = {{E::CET_EARTH, "Skill_ChainPassive_Earth"},
                                                          {E::CET_WATER, "Skill_ChainPassive_Water"},
                                                          {E::CET_FIRE, "Skill_ChainPassive_Fire"},
                                                          {E::CET_LIGHT, "Skill_ChainPassive_Light"},
                                                          {E::CET_DARK, "Skill_ChainPassive_Dark"},
                                                          {E::CET_NONE, ""},
                                                          {E::CET_MAX, ""},
                                                          {E(9), ""}};
    // The list runs past the real elements on purpose: none, the end marker and a value outside
    // the enumeration all give an empty name. A caller can thus ask for any member without
    // checking first.
    for (const auto& [element, name] : icons)
        EXPECT_EQ(CUITeamSettingChainSlotItem::GetChainSkillIconName(element), name) << int(element);

    using B = Buff_Icon_Type;
    struct Frame {
        B type;
        std::string enabled, disabled;
    };
    // Colour and shape are separate. Buffs are blue and weakenings red while they work, and those
    // for one differ from those for all in their shape. Out of work the colour is dropped, so a
    // buff and a weakening of the same reach share one picture. An unknown kind gives no name.
    for (const Frame& frame : std::vector<Frame>{{B::SINGLE_BUFF, "SC_Own_Blue_Bg", "SC_Own_Disable"},
                                                 {B::ALL_BUFF, "SC_Whole_Blue_Bg", "SC_Whole_Disable"},
                                                 {B::SINGLE_DUBUFF, "SC_Own_Red_Bg", "SC_Own_Disable"},
                                                 {B::ALL_DUBUFF, "SC_Whole_Red_Bg", "SC_Whole_Disable"},
                                                 {B(4), "", ""}}) {
        EXPECT_EQ(CUITeamSettingChainSlotItem::GetBuffFrameName(frame.type, true), frame.enabled) << int(frame.type);
        EXPECT_EQ(CUITeamSettingChainSlotItem::GetBuffFrameName(frame.type, false), frame.disabled) << int(frame.type);
    }

    using C = BUFF_CREATE_TYPE;
    struct Place {
        C type;
        std::vector<bool> works;  // at places 0 to 3
    };
    // A starter's effect works at place 0 only and a finisher's at place 3 only, counted from 0,
    // while a striker's works anywhere. An effect that is not tied to the chain at all, such as
    // one at the start of a skill, works at no place.
    for (const Place& place : std::vector<Place>{{C::CHAIN_STARTER_START, {true, false, false, false}},
                                                 {C::CHAIN_STARTER_FINISH, {true, false, false, false}},
                                                 {C::CHAIN_STRIKER_START, {true, true, true, true}},
                                                 {C::CHAIN_STRIKER_FINISH, {true, true, true, true}},
                                                 {C::CHAIN_FINISHER_START, {false, false, false, true}},
                                                 {C::CHAIN_FINISHER_FINISH, {false, false, false, true}},
                                                 {C::SKILL_START, {false, false, false, false}}}) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(CUITeamSettingChainSlotItem::CheckBuffAndChainPosition(place.type, i), place.works[i])
                << int(place.type) << " at " << i;
    }
}

TEST_F(DungeonTeamTest, EachChainPlaceFramesItsMembersBuffByWhetherItWorksThere) {
    // In the sample game Kael opens (first place only, on himself), Lunette rallies everyone and Sorrel marks a target
    // from any place, and the fourth sunders all enemies from the last place only.
    constexpr int Fourth = 2000004;
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 4, .ID = Fourth, .Level = 10});
    // The other three heroes fill the slots after Kael, so the team is complete before the editor
    // opens and the chain page has all its places to draw.
    for (const auto& [slot, uid] : {std::pair{1, 2}, {2, 3}, {3, 4}}) Deck()->AddCharactrer(slot, uid);
    Window->OpenDeckSetting(true);
    Play({"wait CUIDungeonTeam"});
    const auto chain = Window->m_TeamSetting->m_TeamSettingChainItem;
    ASSERT_EQ(chain->m_CharacterList.size(), 4u);

    // A hidden frame is returned as an empty text and a visible frame without a picture as "?".
    // The two faults would otherwise look the same in a failed comparison.
    const auto frameAt = [&](int place) -> std::string {
        const auto& frame = chain->m_SlotItems[place]->m_BuffFrameImage;
        if (!frame->GetNode()->IsActive()) return "";
        return frame->GetSprite() ? frame->GetSprite()->Name() : "?";
    };
    // This states for each hero where the chain effect counts, written out by hand so that it does
    // not borrow the rule under test. The frame, the enabled flag, the target mark, the effect and
    // the greyed picture are all measured against it below.
    const auto works = [](int id, int place) {
        return id == Lunette || id == Sorrel || (id == Kael && place == 0) || (id == Fourth && place == 3);
    };
    const auto expected = [&](int id, int place) -> std::string {
        switch (id) {
            case Kael: return works(id, place) ? "SC_Own_Blue_Bg" : "SC_Own_Disable";
            case Lunette: return "SC_Whole_Blue_Bg";
            case Sorrel: return "SC_Own_Red_Bg";
            case Fourth: return works(id, place) ? "SC_Whole_Red_Bg" : "SC_Whole_Disable";
            default: return "";
        }
    };
    const auto checkAll = [&] {
        for (int place = 0; place < 4; ++place) {
            const auto& slot = chain->m_SlotItems[place];
            const int id = chain->m_CharacterList[place]->ID();
            EXPECT_EQ(frameAt(place), expected(id, place)) << id << " at " << place;
            EXPECT_EQ(slot->m_bEnable, works(id, place)) << id << " at " << place;
            EXPECT_EQ(slot->m_TargetObject->IsActive(), works(id, place));
            EXPECT_EQ(slot->m_SkillChainSlotOnEffect->IsActive(), works(id, place));
            EXPECT_TRUE(slot->m_ChangeElemetNormalImage->GetNode()->IsActive());
            EXPECT_EQ(slot->m_ChangeElemetDisableImage->GetNode()->IsActive(), !works(id, place))
                << "the chain skill is greyed where its buff does not work";
            ASSERT_TRUE(slot->m_FaceIcon);
            EXPECT_EQ(slot->m_FaceIcon->m_strLoadedIcon, Format("FI_{0}", id));
        }
    };
    checkAll();
    Play({"shot team-chain-frames.png"});

    // Bring the opener to the front and the sunderer to the back: both frames light up.
    const auto placeOf = [&](int id) {
        for (int place = 0; place < 4; ++place)
            if (chain->m_CharacterList[place]->ID() == id) return place;
        return -1;
    };
    // Kael goes to the front first and the fourth hero to the back second. The order is harmless:
    // by the time of the second swap Kael stands at place 0, and that swap moves only the fourth
    // hero's place and place 3.
    for (const auto& [id, place] : {std::pair{Kael, 0}, {Fourth, 3}}) {
        if (placeOf(id) == place) continue;
        chain->m_SlotItems[placeOf(id)]->OnClickSelectButton();
        Window->m_TeamSetting->m_TeamSettingChainChangeItem->OnClickSlotItem(place);
    }
    ASSERT_EQ(placeOf(Kael), 0);
    ASSERT_EQ(placeOf(Fourth), 3);
    checkAll();
    EXPECT_EQ(frameAt(0), "SC_Own_Blue_Bg");
    EXPECT_EQ(frameAt(3), "SC_Whole_Red_Bg");
}

TEST_F(DungeonTeamTest, AStageWithoutStarMissionsShowsItsNoteAndNoEmptyStarRows) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Defaults SceneID="5060100" RequireTicket="TICKET_STAMINA" RequireValue="5" DungeonPlayMode="DPM_NORMAL"/>
        <Row ID="7102" DungeonMode="DM_NORMAL" SpawnID_Pos0="1012"/>)");
    // Stage 7102 is loaded again as an ordinary stage, without a list of star missions. Of the
    // four objects on the mission page only the second, the note for such stages, may then be
    // active.
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 7102, .ClearCount = 1});
    OpenDungeon(7102);
    const auto& missions = Window->m_MissionObjs;
    ASSERT_EQ(missions.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(missions[i]->IsActive(), i == 1) << i;
    // The mission list is filled all the same, but inside its hidden object.
    EXPECT_FALSE(Window->m_DungeonMissionInfo->GetNode()->IsActiveInTree());
}

TEST_F(DungeonTeamTest, AStageWithStarMissionsListsThemWithTheirStars) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Defaults SceneID="5060100" RequireTicket="TICKET_STAMINA" RequireValue="5" DungeonPlayMode="DPM_NORMAL"/>
        <Row ID="7101" DungeonMode="DM_NORMAL" ClearMissionID="1,2,3" SpawnID_Pos0="1012"/>)");
    // The three flags belong to the stage's three missions in order. The first was fulfilled and
    // the others were not, so the first row shows a lit star and the second an unlit one. The list
    // itself is the first of the four mission objects.
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 7101, .MissionClear = {1, 0, 0}, .ClearCount = 1});
    OpenDungeon(7101);
    const auto& missions = Window->m_MissionObjs;
    ASSERT_EQ(missions.size(), 4u);
    EXPECT_TRUE(missions[0]->IsActive());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(missions[i]->IsActive()) << i;
    Play({"wait ClearMissions/Mission1/StarOn", "wait ClearMissions/Mission2/StarOff", "shot team-missions.png"});
    // Each row's crystals are told once, in its pill.
    const Handle<Node> list = missions[0];
    for (const char* row : {"Mission1", "Mission2", "Mission3"}) {
        const Handle<Node> mission = list->FindByName(row);
        EXPECT_FALSE(mission->FindByName("Count")->IsActive()) << row;
        EXPECT_THAT(mission->FindByName("RewardText")->GetComponent<Text>()->GetText(), testing::StartsWith(" x "))
            << row;
    }
}

TEST_F(DungeonTeamTest, ARaidRefusesCharactersThatFoughtTodayButItsPracticeTakesThem) {
    CPlayer::SetTicket({.TicketType = int(TICKET_TYPE::TICKET_GUILD_RAID), .Quantity = 3, .ResetTime = "2030-01-01"});
    // The second argument lists the heroes who have fought today, here Kael, who is also the whole
    // team. The editor must mark him as barred, and the raid's start must go no further than that,
    // though three tickets are held.
    Window->OnGuildRiad(CDungeonDataManager::Instance().GetDungeonData(RaidDungeon), {1});
    Play({"wait CUIDungeonTeam"});
    EXPECT_TRUE(Window->m_TeamSetting->IsDisableSelectChacracterFunc(1));
    const auto& missions = Window->m_MissionObjs;
    ASSERT_EQ(missions.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(missions[i]->IsActive(), i == 3) << "a sub-boss shows its own mission " << i;

    Window->OnClickGuildRaid();
    EXPECT_FALSE(Window->m_bEnteringDungeon);
    // The exercise button ignores the bar and loads the battle with the same team. It sets the
    // exercise flag on the player and on the guild, and neither the common start nor the raid's
    // own start is sent.
    Play({"shot team-raid-practice.png", "tap CUIDungeonTeam/GuildRaidExercise"});
    ASSERT_TRUE(StepUntil([] { return CSceneManager::Instance().LoadingTargetScene == SCENE_TYPE::DUNGEON; }));
    EXPECT_TRUE(CPlayer::IsExerciseDungeon);
    EXPECT_TRUE(CPlayer::Guild().m_bExerciseDungeon);
    EXPECT_TRUE(Service.Requests("dungeon/start").empty());
    EXPECT_TRUE(Service.Requests("guild/raid/sub/start").empty());
}

TEST_F(DungeonTeamTest, TheRaidButtonShowsTheTicketItCostsOrTheMarkOfAFreePlay) {
    LoadRows(TEMPLET_TYPE::GuildRaidGradeTemplet, R"(<Row ID="71" GuildRaidID="1" Grade="1" BossTurnLimit="12"/>)");
    CPlayer::SetTicket({.TicketType = int(TICKET_TYPE::TICKET_GUILD_RAID), .Quantity = 3, .ResetTime = "2030-01-01"});
    const auto raid = MakeShared<CGuildRaidInfo>(CWebRES_GuildRaidInfo());
    raid->m_SelectBoss = MakeShared<CGuildRaidBossInfo>();
    raid->m_SelectBoss->m_GradeTemplet = GuildTables::Instance().GetGuildRaidGradeTemplet(71);
    struct Case {
        bool holder;
        bool free;
        size_t shown;
    };
    // The cases give the index of the one picture that shows: 0 for the ticket and 1 for the free
    // play's mark. A raid that is not on free play shows the ticket, and a free one shows the
    // mark, as does a window with no raid record to ask.
    for (const Case c : {Case{false, false, 1}, {true, false, 0}, {true, true, 1}}) {
        raid->IsFreePlay = c.free;
        CPlayer::Guild().m_RaidInfo = c.holder ? raid : nullptr;
        Window->OnGuildRiad(CDungeonDataManager::Instance().GetDungeonData(RaidDungeon), {});
        Play({"wait CUIDungeonTeam/GuildRaidStart"});
        ASSERT_EQ(Window->m_GuildRaidTicketImage.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(Window->m_GuildRaidTicketImage[i]->GetNode()->IsActive(), i == c.shown)
                << c.holder << c.free << " image " << i;
    }
    Play({"shot team-raid-free.png"});
    CPlayer::Guild().m_RaidInfo = nullptr;
}

// On free play a sub boss asks before it spends the turns left, with tickets or without; a main boss tells its geis
// rate with a plus sign from zero up and only its own minus sign below, and the turns left on the next line.
TEST_F(DungeonTeamTest, AFreeRaidAsksFirstAndAMainBossTellsItsGeisRateWithItsSign) {
    LoadRows(TEMPLET_TYPE::GuildRaidGradeTemplet, R"(<Row ID="71" GuildRaidID="1" Grade="1" BossTurnLimit="12"/>
        <Row ID="72" GuildRaidID="1" Grade="2" BossTurnLimit="20"/>)");
    LoadRows(
        TEMPLET_TYPE::DungeonTemplet,
        R"(<Row ID="7105" DungeonMode="DM_GUILD_RAID_MAIN_BOSS" RequireTicket="TICKET_GUILD_RAID" RequireValue="1"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 7105, .ClearCount = 1});
    CPlayer::SetTicket({.TicketType = int(TICKET_TYPE::TICKET_GUILD_RAID), .Quantity = 3, .ResetTime = "2030-01-01"});
    const auto raid = MakeShared<CGuildRaidInfo>(CWebRES_GuildRaidInfo());
    raid->IsFreePlay = true;
    // Five turns of the free play have been used. The lesser boss allows 12 and the main boss 20,
    // so the questions must name 12 - 5 = 7 and 20 - 5 = 15 turns as the ones to be spent.
    raid->FreePlayTurnCount = 5;
    raid->m_SelectBoss = MakeShared<CGuildRaidBossInfo>();
    raid->m_SelectBoss->m_GradeTemplet = GuildTables::Instance().GetGuildRaidGradeTemplet(71);
    raid->m_SelectMainBossGradeTemplet = GuildTables::Instance().GetGuildRaidGradeTemplet(72);
    CPlayer::Guild().m_RaidInfo = raid;
    Window->OnGuildRiad(CDungeonDataManager::Instance().GetDungeonData(RaidDungeon), {});
    Play({"wait CUIDungeonTeam"});

    Window->OnClickGuildRaid();
    Play({"expect CUIMessageBox \"" + GetML("SYS_SPECIAL_TICKET_CONSUME", 7) + "\"", "tap CUIMessageBox/No",
          "gone CUIMessageBox"});
    // A question that was declined must leave the entering flag down, so that the raid can be
    // started again. No start is expected in this test at all, since every question in it is
    // closed unanswered or refused.
    EXPECT_FALSE(Window->m_bEnteringDungeon);

    // The open window is turned to the main boss by replacing its stage. The main boss takes its
    // turn limit from the grade record set for it above, not from that of the lesser boss.
    Window->m_CurrentDungeonData = CDungeonDataManager::Instance().GetDungeonData(7105);
    // Zero counts as not negative and gets the plus sign, "+0%". For -2.5 the number brings its
    // own sign, and writing one in front as well would give two.
    for (const auto& [rate, shown] : {std::pair{0.f, "+0%"}, std::pair{-2.5f, "-2.5%"}}) {
        raid->m_TotalGeisPointRate = rate;
        Window->OnClickGuildRaid();
        const Handle<CUIGuildRaidEnterConfirmPopup> popup = Ui().FindOpen<CUIGuildRaidEnterConfirmPopup>();
        ASSERT_TRUE(popup);
        Play({"wait CUIGuildRaidEnterConfirmPopup/Content"});
        EXPECT_EQ(
            popup->GetNode()->FindByName("Content")->GetComponent<Text>()->GetText(),
            Format("{0}\n{1}", GetML("SYS_GUILD_RAID_GEIS_RATE_MSG", shown), GetML("SYS_SPECIAL_TICKET_CONSUME", 15)));
        popup->Close();
        Play({"gone CUIGuildRaidEnterConfirmPopup"});
    }
    EXPECT_FALSE(Window->m_bEnteringDungeon);
    CPlayer::Guild().m_RaidInfo = nullptr;
}

TEST_F(DungeonTeamTest, TheRemainsStartOnlyOnceTheClosingSaveIsTaken) {
    Service.Answer("remains/start", "{}");
    Window->OpenPveRemains(3);
    Play({"wait CUIDungeonTeam"});
    Deck()->AddCharactrer(1, 3);
    // Starting the remains closes the window, and the closing sends the edited deck. The save is
    // refused here, and the thirty frames that follow show that the start was waiting for its
    // result and is given up.
    Service.AnswerNext("user/deckUpdate", ServiceReply::Code(8151));
    Window->OnRemainsStart();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("user/deckUpdate").empty(); }));
    Step(30);
    EXPECT_TRUE(Service.Requests("remains/start").empty());
    Ui().CloseAllNotification();

    // The first attempt has closed the window, so it is fetched and opened again. The deck still
    // differs from what the service has, and the second closing sends it a second time.
    Window = Ui().GetUI<CUIDungeonTeam>();
    Window->OpenPveRemains(3);
    Play({"wait CUIDungeonTeam"});
    Window->OnRemainsStart();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("remains/start").empty(); }));
    const auto paths = Service.Paths();
    // Two saves and then the start: the paths are compared as a list because the order is the
    // point. The start has to be the last request, after the save that was accepted.
    EXPECT_THAT(paths, testing::Contains("user/deckUpdate").Times(2));
    EXPECT_EQ(paths.back(), "remains/start");
}

TEST_F(DungeonTeamTest, TheRemainsStartWaitsForAShowingTutorialStepToClose) {
    Service.Answer("remains/start", "{}");
    Window->OpenPveRemains(3);
    Play({"wait CUIDungeonTeam"});
    CTutorialManager& tutorial = CTutorialManager::Instance();
    // While a tutorial is running the start is not carried out but left as a callback for the
    // moment when the step's popup closes. The test checks that it was stored and that nothing has
    // been sent by then.
    tutorial.IsTutorial = true;
    Window->DoOnClickPveRemainsStart();
    Step(30);
    EXPECT_TRUE(Service.Requests("remains/start").empty());
    ASSERT_TRUE(tutorial.OnActionPopupEndCallback);

    tutorial.IsTutorial = false;
    // The callback is copied before it is called, because running it clears the manager's field.
    // Called through the field it would destroy the function object that is being executed.
    std::function<void()> closed = tutorial.OnActionPopupEndCallback;
    closed();
    EXPECT_FALSE(tutorial.OnActionPopupEndCallback) << "it runs once";
    EXPECT_TRUE(StepUntil([&] { return !Service.Requests("remains/start").empty(); }));
}

TEST_F(DungeonTeamTest, TheInfiltrateStartSavesTheDecksWithoutTheRequestLock) {
    Window->OpenInfiltrate(CDungeonDataManager::Instance().GetDungeonData(StoryDungeon));
    Play({"wait CUIDungeonTeam"});
    Deck()->AddCharactrer(1, 2);
    Window->OnClickStartInfiltrate();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("dungeon/start").empty(); }));
    // Both requests must carry the flag as false. The edit before the start is needed, since
    // without a changed deck there would be no save whose flag could be read.
    EXPECT_FALSE(Service.Last("user/deckUpdate")["UseRequestLock"].AsBool());
    EXPECT_FALSE(Service.Last("dungeon/start")["UseRequestLock"].AsBool());
}

// The chase's counter reads the joins left of the boss's limit, and a boss without any left shows no cost at all.
TEST_F(DungeonTeamTest, TheChaseTeamCountsTheJoinsLeftAndShowsNoCostWithoutAny) {
    const Handle<CIrregularData> irregular = CDataManager::IrregularData();
    WSChaseBossData boss{.BossUID = "7100010000", .ChaseID = 1, .UserUID = "8100000001", .BossHP = 60'000};
    // The boss's UID is text in the service's record and a number in the window's data, and both
    // have to stand for the same boss. The expiry lies an hour ahead, so the chase counts as still
    // open.
    boss.ExpiryDate = CPlayer::ServerTime_RealTime().AddMinutes(60);
    irregular->SetChaseBossData(boss);
    irregular->m_CurrentBossUID = 7100010000;
    const int limit = IrregularTables::Instance().GetIrregularChaseTemplet(1)->MaxJoinCnt;
    ASSERT_GT(limit, 2);
    // Two joins leave the limit less 2 and the usual cost of 5. At the limit the counter reads 0
    // and the cost shrinks to a bare "-", because there is nothing left to pay for. No restore is
    // offered in either case.
    for (const auto& [played, cost] : {std::pair{2, "-5"}, std::pair{limit, "-"}}) {
        irregular->SetChaseData({.BossUID = boss.BossUID, .PlayCount = played});
        Window->OpenChase(CDungeonDataManager::Instance().GetDungeonData(StoryDungeon));
        Play({"wait CUIDungeonTeam"});
        EXPECT_TRUE(Window->m_LimitCountObject->IsActive()) << played;
        EXPECT_EQ(Window->m_LimitCountText->GetText(), Format("{0}/{1}", limit - played, limit)) << played;
        EXPECT_EQ(Window->m_RequireTicketText->GetText(), cost) << played;
        EXPECT_FALSE(Window->m_RestoreTextObject->IsActive()) << played;
    }
    irregular->Release();
}

// A boss joined as often as the chase allows takes no more; otherwise the team is saved under the request lock and
// the boss is started with the team's record.
TEST_F(DungeonTeamTest, TheChaseStartStopsAtABossJoinedTheMostTimesAndElseStartsItWithTheTeam) {
    Service.Answer("irregular/chase/start", "{}");
    const Handle<CIrregularData> irregular = CDataManager::IrregularData();
    WSChaseBossData boss{.BossUID = "7100010000", .ChaseID = 1, .UserUID = "8100000001", .BossHP = 60'000};
    boss.ExpiryDate = CPlayer::ServerTime_RealTime().AddMinutes(60);
    irregular->SetChaseBossData(boss);
    irregular->m_CurrentBossUID = 7100010000;
    Window->OpenChase(CDungeonDataManager::Instance().GetDungeonData(StoryDungeon));
    Play({"wait CUIDungeonTeam"});
    Deck()->AddCharactrer(0, 1);
    Deck()->AddCharactrer(1, 2);

    // With 5 joins the boss is refused and with 4 it is accepted, so the sample's limit lies at 5.
    // The refusal comes before the team is saved, which is why no deck save may be on record
    // either.
    irregular->SetChaseData({.BossUID = boss.BossUID, .PlayCount = 5});
    Window->OnClickStartChase();
    Play({"expect Toast \"" + GetML("SYS_IRR_CHASE_51") + "\"", "seconds 3"});
    EXPECT_TRUE(Service.Requests("user/deckUpdate").empty());
    EXPECT_TRUE(Service.Requests("irregular/chase/start").empty());

    irregular->SetChaseData({.BossUID = boss.BossUID, .PlayCount = 4});
    Window->OnClickStartChase();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("irregular/chase/start").empty(); }));
    // This mode saves its decks under the request lock, unlike the infiltration and the
    // singularity, whose saves carry the flag as false. The team is also sent with the start
    // itself, as text UIDs in the order of the slots.
    EXPECT_TRUE(Service.Last("user/deckUpdate")["UseRequestLock"].AsBool());
    const Json sent = Service.Last("irregular/chase/start");
    EXPECT_EQ(sent["BossUID"].AsInt64(), 7100010000);
    const auto& members = sent["Deck"]["CharList"].AsArray();
    ASSERT_GE(members.size(), 2u);
    EXPECT_EQ(members[0].AsString(), "1");
    EXPECT_EQ(members[1].AsString(), "2");
    irregular->Release();
}

TEST_F(DungeonTeamTest, TheSingularityStartSavesTheDecksWithoutTheRequestLock) {
    Service.Answer("singularity/start", "{}");
    OpenDungeon();
    Deck()->AddCharactrer(1, 2);
    Window->OnClickStartSingularity();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("singularity/start").empty(); }));
    EXPECT_FALSE(Service.Last("user/deckUpdate")["UseRequestLock"].AsBool());
    // Every slot goes out as text, an empty one as "0", and the record names no deck.
    const Json sent = Service.Last("singularity/start")["Deck"];
    std::vector<std::string> members;
    for (const Json& uid : sent["CharList"].AsArray()) members.push_back(uid.AsString());
    // The record's empty slots are written as "0" here, whereas a deck save writes them as empty
    // text. The expected list is as long as the deck and has Kael and Lunette in the first two
    // places.
    std::vector<std::string> expected(Deck()->MemberList.size(), "0");
    expected.at(0) = "1";
    expected.at(1) = "2";
    EXPECT_EQ(members, expected);
    EXPECT_EQ(sent["Num"].AsInt64(), 0);
    EXPECT_EQ(sent["DeckName"].AsString(), "");
}

TEST_F(DungeonTeamTest, BothSingularityButtonsStopAtAnEmptyTeamOnShow) {
    // The first team is filled and changed, then an empty one is chosen: the start goes no further than the notice,
    // and neither a save nor a start with no member goes out.
    Service.Answer("singularity/start", "{}");
    OpenDungeon();
    Deck()->AddCharactrer(1, 2);
    ASSERT_GE(CPlayer::Deck().CharacterDeckList.size(), 2u);
    // Choosing the second team makes it the current deck, so Deck() now names an empty one while
    // the edited team is no longer on show. The start must look at the team on show and not at the
    // one that was changed.
    Window->m_TeamSetting->OnClickTeamScrollCell({.Index = 1});
    ASSERT_EQ(Deck()->MemberCount(), 0);
    EXPECT_EQ(Window->m_TeamSetting->m_TeamScrollView->m_SelectedItems, (std::set<int>{1}));
    // The real start and the exercise are tried in turn and must stop at the same notice. The
    // changed first team is still unsaved, so a save sent before the check for members would be
    // noticed here.
    for (const bool exercise : {false, true}) {
        if (exercise) {
            Window->OnClickSingularityExerciseButton();
        } else {
            Window->OnClickStartSingularity();
        }
        Play({"expect Toast \"Put at least one hero in the team.\"", "seconds 3"});
        Step(30);
        EXPECT_TRUE(Service.Requests("user/deckUpdate").empty()) << exercise;
        EXPECT_TRUE(Service.Requests("singularity/start").empty()) << exercise;
        EXPECT_TRUE(Service.Requests("dungeon/start").empty()) << exercise;
    }
}

TEST(DungeonTeamSweep, APieceBonusRaisesEachRunsPiecesRoundedDown) {
    std::vector<Shared<CUIDisplayItem>> items;
    for (const auto [id, count] : {std::pair{2000001, 3}, {2000002, 7}}) {
        auto item = MakeShared<CUIDisplayItem>();
        item->m_nTempletID = id;
        item->m_nCount = count;
        items.push_back(item);
    }
    const struct {
        // The bonus is a percentage on top and the result is cut to whole pieces: 3 with 50
        // percent is 4.5 and gives 4, and 7 with 30 percent is 9.1 and gives 9. A full hundred
        // doubles 7 to 14. A hero who is not among the rewards gets 0 whatever the bonus.
        int rate, id, pieces;
    } cases[] = {{50, 2000001, 4}, {0, 2000001, 3}, {30, 2000002, 9}, {50, 2000003, 0}, {100, 2000002, 14}};
    for (const auto& c : cases) EXPECT_EQ(CUIDungeonTeam::GetAddCount(items, c.rate, c.id), c.pieces) << c.rate;
    EXPECT_FALSE(CUIDungeonTeam::GetDisplayItem(items, 2000003));
}

TEST_F(DungeonTeamTest, SupportersAreListedAndAFailedListEndsTheWaitWithAnEmptyPanel) {
    Service.Answer("friend/supporterRecommendList",
                   R"({"List":[{"UserUID":77,"CharUID":900,"CharID":2000005,"Exp":100,"TransStar":3}]})");
    OpenDungeon();
    const auto editor = Window->m_TeamSetting;
    // This flag makes the panel ask the service for recommendations. It is set by hand here and
    // again before the failing request below, where it has to survive the failure so that the next
    // opening asks again.
    CPlayer::Friends().RefreshRecommendSupporter = true;
    editor->OnClickSupporterButton();
    ASSERT_TRUE(StepUntil([&] { return editor->m_SupporterListScrollView->CellData()->size() == 1; }));
    const auto row = editor->m_SupporterListScrollView->CellData()->at(0);
    ASSERT_EQ(row->m_SupporterDatas.size(), 1u);
    EXPECT_EQ(row->m_SupporterDatas[0]->CharUID, 900);
    Play({"shot team-supporters.png"});
    const auto cells = editor->GetNode()->GetComponentsInChildren<CUIDungeonTeamSupporterScrollCell>();
    ASSERT_FALSE(cells.empty());
    const auto& thumbnails = cells.front()->m_Thumbnails;
    ASSERT_TRUE(!thumbnails.empty() && thumbnails[0] && thumbnails[0]->GetNode()->IsActive());
    for (size_t i = 1; i < thumbnails.size(); ++i)
        EXPECT_FALSE(thumbnails[i] && thumbnails[i]->GetNode()->IsActive()) << "slot " << i << " has nobody";
    // The dimming is read anew at each call. It marks a supporter whom the deck has already
    // borrowed, so it is off now and has to come on once the hero has been placed and the list has
    // been updated.
    const auto dimmed = [&] { return thumbnails[0]->GetNode()->FindByName("m_DimImage")->IsActive(); };
    EXPECT_FALSE(dimmed());

    // The recommended supporter joins the deck as its one supporter.
    Service.Answer("character/info", R"({"ItemList":[]})");
    editor->OnSelectSupporter(row->m_SupporterDatas[0]);
    const auto panel = editor->m_TeamSettingCharacterChangeItem;
    // Stepping also ends when an error is logged, so a failed look-up shows up at once in the
    // checks that follow instead of after the whole waiting time.
    ASSERT_TRUE(StepUntil([&] { return panel->GetNode()->IsActive() || !Logged.empty(); }));
    EXPECT_EQ(panel->m_SlotItems[1]->ButtonState, TeamSettingButtonState::Add);
    panel->m_SlotItems[1]->OnClickThisItem();
    EXPECT_EQ(Deck()->GetPosition(900), 1);
    editor->m_SupporterListScrollView->UpdateSelectCharacter();
    EXPECT_TRUE(dimmed()) << "the supporter the deck has borrowed";

    // The mark follows the hero picked in the editor; a slot with nobody in it stays empty and is never marked.
    const auto cell = cells.front();
    auto marked = MakeShared<CDungeonTeamSupporterData>();
    // Three slots are filled in three ways: with a real supporter, with none, and with a supporter
    // record that names nobody. The second and third must look the same, without a thumbnail and
    // without a mark, even when the picked UID is 0 like the blank record's own.
    marked->m_SupporterDatas = {row->m_SupporterDatas[0], nullptr, MakeShared<CSupporterData>()};
    cell->UpdateContent(marked);
    const int64_t pickedBefore = CPlayer::Deck().CurrentSelectCharUID;
    for (const int64_t picked : {int64_t(900), int64_t(0)}) {
        CPlayer::Deck().CurrentSelectCharUID = picked;
        cell->UpdateSelect();
        EXPECT_EQ(cell->m_SelectObjects[0]->IsActive(), picked == 900) << picked;
        for (size_t i = 1; i < 3; ++i) {
            EXPECT_FALSE(cell->m_SelectObjects[i]->IsActive()) << picked << " slot " << i;
            EXPECT_FALSE(cell->m_Thumbnails[i] && cell->m_Thumbnails[i]->GetNode()->IsActive()) << "slot " << i;
        }
    }
    CPlayer::Deck().CurrentSelectCharUID = pickedBefore;
    cell->UpdateContent(row);

    // A member swapped onto the supporter's slot trades places with it, and the team keeps its supporter.
    const int64_t member = Deck()->GetCharacter(0);
    ASSERT_NE(member, 0);
    panel->SetData(editor->m_TeamSettingCharacterItem->GetNode(), Deck(),
                   CPlayer::CharacterInventory().GetCharacter(member), [] {}, {});
    // The panel is opened for Kael, and the supporter's slot offers a change. The two trade
    // places, the supporter moving from 1 to 0. As it stays in the team, its lender and its UID
    // must stay on the deck too; clearing them would leave a member whom nobody lent.
    ASSERT_EQ(panel->m_SlotItems[1]->ButtonState, TeamSettingButtonState::Change);
    panel->m_SlotItems[1]->OnClickThisItem();
    EXPECT_EQ(Deck()->GetPosition(member), 1);
    EXPECT_EQ(Deck()->GetPosition(900), 0);
    EXPECT_EQ(Deck()->SupporterUserUID, 77);
    EXPECT_EQ(Deck()->SupporterCharUID, 900);

    editor->OnClickCloseButton();
    Service.AnswerNext("friend/supporterRecommendList", ServiceReply::Code(1234));
    CPlayer::Friends().RefreshRecommendSupporter = true;
    editor->OnClickSupporterButton();
    StepUntil([] { return false; });
    // After the failure the panel stays open with an empty list instead of waiting for an answer.
    // The refresh flag is still set, because no list has arrived that could replace the request.
    EXPECT_TRUE(editor->IsSupporterPanelOpen());
    EXPECT_TRUE(editor->m_SupporterListScrollView->CellData()->empty());
    EXPECT_TRUE(CPlayer::Friends().RefreshRecommendSupporter);
}

TEST_F(DungeonTeamTest, ALongPressOnASupporterNamesItsOwnerAndAFailedLookUpShowsNoCard) {
    OpenDungeon();
    const auto editor = Window->m_TeamSetting;
    auto lender = MakeShared<CFriendData>();
    lender->FriendUID = 77;
    lender->FriendName = "Lender";
    // The friend list is emptied first because it belongs to the player, and then holds the one
    // lender. UID 77 is thus a friend and UID 88 a stranger, which decides whether a name has to
    // be looked up.
    CPlayer::Friends().Init();
    CPlayer::Friends().AddFriend(lender, FRIEND_TYPE::FRIEND);
    const auto supporterOf = [](int64_t user) {
        auto supporter = MakeShared<CSupporterData>();
        supporter->UserUID = user;
        supporter->CharUID = 900;
        return supporter;
    };

    // A friend's supporter is named from the friend list, with no look-up.
    const auto friendly = supporterOf(77);
    editor->OnPressSupporter(friendly);
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("character/info").empty(); }));
    EXPECT_TRUE(Service.Requests("friend/recommendList").empty());
    EXPECT_EQ(friendly->FriendName, "Lender");

    // A stranger's look-up that fails ends the routine before the character is asked for.
    Service.AnswerNext("friend/recommendList", ServiceReply::Code(1234));
    const auto stranger = supporterOf(88);
    editor->OnPressSupporter(stranger);
    // The wait needs both the request and a logged error. The request alone would not show that
    // the refusal had been worked through, and the character might still be asked for after the
    // check.
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("friend/recommendList").empty() && !Logged.empty(); }));
    Step(10);
    // The one request is the friend's from the first half. A stranger whose name could not be
    // found leads to no request for the hero, and so to no card.
    EXPECT_EQ(Service.Requests("character/info").size(), 1u);
}

// A friend lends every supporter on a row of its own unless still resting; a stranger lends one, on the recommended
// row at the top. A deck takes one supporter: another is refused unless it replaces that one, and a supporter whose
// equipment is loaded is placed with no look-up.
TEST_F(DungeonTeamTest, SupporterRowsGroupFriendsApartFromStrangersAndADeckTakesOneSupporter) {
    CPlayer::Friends().Init();
    // The hours shift the time from which a friend lends again. An hour ago means that the friend
    // is ready, and an hour ahead means that the friend still rests, so only the first may appear
    // in the list.
    for (const auto& [uid, name, hours] : {std::tuple{77, "Lender", -1}, {78, "Resting", 1}}) {
        auto lender = MakeShared<CFriendData>();
        lender->FriendUID = uid;
        lender->FriendName = name;
        lender->SupporterUseEnableTime = CPlayer::ServerTime_RealTime().AddHours(hours);
        CPlayer::Friends().AddFriend(lender, FRIEND_TYPE::FRIEND);
    }
    Service.Answer("friend/supporterRecommendList", R"({"List":[
        {"UserUID":88,"CharUID":901,"CharID":2000005,"Exp":100,"TransStar":3},
        {"UserUID":77,"CharUID":903,"CharID":2000005,"Exp":100,"TransStar":3},
        {"UserUID":77,"CharUID":904,"CharID":2000003,"Exp":100,"TransStar":3},
        {"UserUID":78,"CharUID":905,"CharID":2000002,"Exp":100,"TransStar":3},
        {"UserUID":89,"CharUID":906,"CharID":2000003,"Exp":100,"TransStar":3}]})");
    OpenDungeon();
    const auto editor = Window->m_TeamSetting;
    CPlayer::Friends().RefreshRecommendSupporter = true;
    editor->OnClickSupporterButton();
    ASSERT_TRUE(StepUntil([&] { return !editor->m_SupporterListScrollView->CellData()->empty(); }));
    // The two answers are used in the order in which they are queued, the first for 901 and the
    // second for 903. The test has to look the two up in that order, and a further look-up would
    // find no answer meant for it.
    for (const int uid : {901, 903})
        Service.AnswerNext(
            "character/info",
            Format(R"({{"Character":{{"CharUID":{0},"CharID":2000005,"Exp":100,"First":1,"Second":1,"Ultimate":1,)"
                   R"("ChainPassive":1}},"ItemList":[]}})",
                   uid));
    std::vector<std::pair<std::string, std::vector<int64_t>>> rows;
    for (const auto& row : *editor->m_SupporterListScrollView->CellData()) {
        std::vector<int64_t> lent;
        for (const auto& supporter : row->m_SupporterDatas) lent.push_back(supporter->CharUID);
        rows.emplace_back(row->m_strFrienName, lent);
    }
    // Five supporters come in. 901 and 906 belong to strangers and share the recommended row. 903
    // and 904 belong to the same friend and stand together under that friend's name. 905 belongs
    // to the friend who still rests and is left out.
    const decltype(rows) expected{{GetML("SYS_RECOMMENDED"), {901, 906}}, {"Lender", {903, 904}}};
    EXPECT_EQ(rows, expected);
    const auto supporter = [](int64_t uid) { return CPlayer::Friends().GetSupporterData(uid); };

    // Nobody picked: the supporter is looked up once, then placed through the change panel.
    const auto panel = editor->m_TeamSettingCharacterChangeItem;
    editor->OnSelectSupporter(supporter(901));
    ASSERT_TRUE(StepUntil([&] { return panel->GetNode()->IsActive(); }));
    panel->m_SlotItems[1]->OnClickThisItem();
    ASSERT_EQ(Deck()->SupporterCharUID, 901);
    EXPECT_EQ(Service.Requests("character/info").size(), 1u);

    // A member picked first, and another supporter: refused, and the pick is cleared.
    editor->OnSelectCharacter(1);
    ASSERT_TRUE(panel->GetNode()->IsActive());
    editor->OnSelectSupporter(supporter(903));
    Play({"wait CUIMessageBox", "expect CUIMessageBox/Message " + GetML("SYS_DECK_EXIST_SUPPORTER")});
    // A member was picked first, so the supporter was meant for that member's place. The deck
    // already has 901 elsewhere, and the change is refused: 903 is nowhere in the deck, Kael keeps
    // his slot, and both the panel and the pick are cleared.
    EXPECT_EQ(Deck()->GetPosition(903), -1);
    EXPECT_EQ(Deck()->GetPosition(1), 0);
    EXPECT_EQ(Deck()->SupporterCharUID, 901);
    EXPECT_FALSE(panel->GetNode()->IsActive());
    EXPECT_EQ(CPlayer::Deck().CurrentSelectCharUID, 0);
    // The refused supporter has been looked up all the same, and its equipment is now loaded. The
    // number of look-ups is kept here, since the next placement of 903 must not add to it.
    ASSERT_TRUE(supporter(903)->IsInitItem);
    const size_t lookUps = Service.Requests("character/info").size();

    // The deck's own supporter picked first: the loaded supporter takes its place at once.
    panel->SetData(editor->m_TeamSettingCharacterItem->GetNode(), Deck(),
                   CPlayer::CharacterInventory().GetCharacter(901, true), [] {}, {});
    editor->OnSelectSupporter(supporter(903));
    // The supporter being replaced is the deck's own, so the number of supporters stays at one and
    // the change is allowed. It takes effect at once, without a tap on the panel, because 903
    // needs no further look-up.
    EXPECT_EQ(Deck()->GetPosition(903), 1);
    EXPECT_EQ(Deck()->SupporterCharUID, 903);
    EXPECT_EQ(Service.Requests("character/info").size(), lookUps);

    // A hero of the player's own taking the supporter's place sends the supporter away: the deck names none.
    editor->OnSelectCharacter(3);
    ASSERT_EQ(panel->m_SlotItems[1]->ButtonState, TeamSettingButtonState::Change);
    panel->m_SlotItems[1]->OnClickThisItem();
    // Sorrel takes the supporter's slot, and with that the supporter is gone from the team. The
    // fields for the borrowed hero and for the lender have to go back to 0, or the deck would
    // still count as holding a supporter and refuse another.
    EXPECT_EQ(Deck()->GetCharacter(1), 3);
    EXPECT_EQ(Deck()->SupporterCharUID, 0);
    EXPECT_EQ(Deck()->SupporterUserUID, 0);

    // Another supporter picked while the deck holds one goes onto that one's place only, not beside it.
    Play({"tap CUIMessageBox/Yes", "gone CUIMessageBox"});
    Deck()->AddCharactrer(2, 901);
    // Placing 901 in the third slot sets the supporter fields as well, which is asserted because
    // the rest of the test rests on it. The member list is then kept as the state that every
    // refused placement must leave behind.
    ASSERT_EQ(Deck()->SupporterCharUID, 901);
    const auto members = Deck()->MemberList;
    const auto offer = [&] {
        panel->SetData(editor->m_TeamSettingCharacterItem->GetNode(), Deck(),
                       CPlayer::CharacterInventory().GetCharacter(903, true), [] {}, {});
        ASSERT_TRUE(panel->GetNode()->IsActive());
    };
    // The slots to be refused are the second, where a hero of the player's own stands, and each
    // empty one. They are collected from the deck as it is, so the loop covers replacing a member
    // as well as adding beside one.
    std::vector<int> beside{1};
    for (int slot = 0; slot < 4; ++slot)
        if (Deck()->GetCharacter(slot) == 0) beside.push_back(slot);
    for (const int slot : beside) {
        offer();
        panel->m_SlotItems[slot]->OnClickThisItem();
        Play({"wait CUIMessageBox", "expect CUIMessageBox/Message " + GetML("SYS_DECK_EXIST_SUPPORTER"),
              "tap CUIMessageBox/Yes", "gone CUIMessageBox"});
        EXPECT_EQ(Deck()->MemberList, members) << "slot " << slot;
        EXPECT_FALSE(panel->GetNode()->IsActive());
    }
    offer();
    ASSERT_EQ(panel->m_SlotItems[2]->ButtonState, TeamSettingButtonState::Change);
    panel->m_SlotItems[2]->OnClickThisItem();
    // On the third slot the new supporter meets the old one, and there the change is allowed. The
    // deck goes from 901 to 903 and still has one supporter.
    EXPECT_EQ(Deck()->GetCharacter(2), 903);
    EXPECT_EQ(Deck()->SupporterCharUID, 903);
}

}  // namespace

TEST(ClearDeckHistory, TheClearTimeShowsMinutesAndHoursOnlyWhenReached) {
    // Parts of a second are dropped, so 59,999 ms reads as 59 seconds and not as a minute. Hours
    // appear from 3,600,000 ms on, with minutes and seconds still in two places: 3,725,000 ms are
    // 3,725 seconds, which is one hour, two minutes and five seconds.
    const struct {
        int64_t ms;
        const char* text;
    } cases[] = {{0, "00 : 00"},         {59'999, "00 : 59"},         {61'000, "01 : 01"},
                 {3'599'999, "59 : 59"}, {3'600'000, "01 : 00 : 00"}, {3'725'000, "01 : 02 : 05"}};
    for (const auto& c : cases) EXPECT_EQ(ClearDeckHistory::ClearTimeText(c.ms), c.text) << c.ms;
}

/// A clearing team of record IDs, slot by slot; 0 leaves a slot empty.
std::string ClearEntry(const std::string& name, int ms, std::vector<int> ids) {
    // Builds the slots as one text with commas between them. An ID of 0 becomes a slot with null
    // in place of the hero, and the UID of each hero is the same number as its record ID. Each
    // hero also carries an item with the UID 55, so that the test can see what becomes of foreign
    // item UIDs.
    std::string slots;
    for (const int id : ids)
        slots +=
            (slots.empty() ? "" : ",") +
            (id == 0
                 ? std::string(R"({"CharData":null,"ItemList":[]})")
                 : Format(
                       R"({{"CharData":{{"CharUID":{0},"CharID":{0},"Exp":100,"First":1,"Second":1,"Ultimate":1,"ChainPassive":1}},)"
                       R"("ItemList":[{{"ItemUID":55,"ItemID":10201,"CharUID":{0}}}]}})",
                       id));
    return Format(R"({{"DungeonID":7101,"HeroName":"{0}","ClearTime":{1},"CharAndItemList":[{2}]}})",
                  CExtension::EncodeBase64(name), ms, slots);
}

TEST_F(DungeonTeamTest, AClearingTeamIsCopiedIntoTheDeckAndSavedOnLeaving) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="7101" DungeonMode="DM_NORMAL" SceneID="5060100" RequireTicket="TICKET_STAMINA" RequireValue="5"
             DungeonPlayMode="DPM_NORMAL" FriendSupportUse="True" SpawnID_Pos0="1012" ClearHistory="True"/>)");
    // The first tap finds no clears yet; a second one at once is refused without a request.
    Service.AnswerNext("dungeon/clearDeckInfo", R"({"DungeonClearDeckList":[]})");
    Deck()->AddCharactrer(2, 2);
    Deck()->IsModified = false;
    OpenDungeon();
    EXPECT_TRUE(Window->m_BtnDungeonClearInfo->IsActive());
    Window->OnClickDungeonClearHistory();
    // An answer without clears shows the empty page and stores nothing, so the next tap has no
    // history to open. Because it comes so soon, that tap is turned away with a message, and the
    // number of requests stays at one.
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("dungeon/clearDeckInfo").size() == 1 && !Locked(); }));
    Play({"wait CUIDungeonClearDeckHistoryPopup/HistoryEmpty"});
    EXPECT_FALSE(CDungeonDataManager::Instance().GetDungeonClearDeckHistory(StoryDungeon)) << "nothing was stored";
    Ui().GetUI<CUIDungeonClearDeckHistoryPopup>()->Close();
    Play({"gone CUIDungeonClearDeckHistoryPopup"});
    Window->OnClickDungeonClearHistory();
    Play({"wait CUIMessageBox/Toast", "seconds 3"});
    EXPECT_EQ(Service.Requests("dungeon/clearDeckInfo").size(), 1u);

    // Lunette first, an empty slot, then Sorrel and a hero the player lacks; the faster team comes first.
    Service.Answer("dungeon/clearDeckInfo", "{\"DungeonClearDeckList\":[" + ClearEntry("Slow", 200'000, {Kael}) + "," +
                                                ClearEntry("Wren", 95'000, {Lunette, 0, Sorrel, 2000004}) + "]}");
    Window->OnClickDungeonClearHistory();
    Play({"wait CUIDungeonClearDeckHistoryPopup/HistoryList"});
    const auto popup = Ui().GetUI<CUIDungeonClearDeckHistoryPopup>();
    const auto& shown = *popup->m_ScrollViewNormal->CellData();
    // The slower team came first in the answer, and the list has to begin with the one that took
    // 95 seconds. The item's UID of 55 must have become 0, since a UID is only unique among one
    // player's items and could otherwise point to one of the player's own.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].ClearTime, 95'000);
    EXPECT_EQ(shown[0].CharAndItemList.at(0).ItemList.at(0).ItemUID, 0)
        << "other players' items are never the player's";
    // The cell is found by the hero name shown in it and not by its place, because the order of
    // the cells in the tree need not be that of the list.
    Handle<CUIDungeonClearDeckHistoryNonCharCell> first;
    for (const auto& cell : popup->GetNode()->GetComponentsInChildren<CUIDungeonClearDeckHistoryNonCharCell>())
        if (cell->m_CharacterName->GetText() == "Wren") first = cell;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->m_CharacterName->GetText(), "Wren");
    EXPECT_EQ(first->m_ClearTime->GetText(), "01 : 35");
    // The IDs follow the slots, with the empty second one as 0. The mark for a hero the player
    // lacks is off for Lunette and on for the fourth hero. The shown time is 95 seconds, written
    // as one minute and 35.
    EXPECT_THAT(first->m_CharacterID, testing::ElementsAre(Lunette, 0, Sorrel, 2000004));
    EXPECT_FALSE(first->m_NotExistTag[0]->IsActive());
    EXPECT_TRUE(first->m_NotExistTag[3]->IsActive());
    // A clear of fewer heroes than slots leaves the rest empty, and copies only the one it has.
    Handle<CUIDungeonClearDeckHistoryNonCharCell> slow;
    for (const auto& cell : popup->GetNode()->GetComponentsInChildren<CUIDungeonClearDeckHistoryNonCharCell>())
        if (cell->m_CharacterName->GetText() == "Slow") slow = cell;
    ASSERT_TRUE(slow);
    EXPECT_THAT(slow->m_CharacterID, testing::ElementsAre(Kael));
    for (size_t i = 1; i < slow->m_CharacterThumbnails.size(); ++i)
        EXPECT_FALSE(slow->m_CharacterThumbnails[i] && slow->m_CharacterThumbnails[i]->GetNode()->IsActive()) << i;
    EXPECT_TRUE(slow->m_DeckCopyButton->Interactable());
    Play({"seconds 1", "shot team-clear-history.png"});
    // A touch on a hero opens the clearing team's card at full power.
    Play({"tap CUIDungeonClearDeckHistoryPopup/HistoryList/Member0", "wait CUICharacterInfoPopup/FullPower"});
    Ui().GetUI<CUICharacterInfoPopup>()->CloseUI();
    Play({"gone CUICharacterInfoPopup"});

    // The copy lists what the player lacks, then fills the slots of the heroes the player has.
    first->OnClickSetCharacter();
    Play({"wait CUIHistoryCharacterSetting/Confirm"});
    const auto copy = Ui().GetUI<CUIHistoryCharacterSetting>();
    // The popup marks only the heroes who cannot be copied, so Lunette's entry is hidden and the
    // fourth one's is shown. Confirming closes this popup and the history behind it.
    EXPECT_FALSE(copy->m_Characters[0]->IsActive());
    EXPECT_TRUE(copy->m_Characters[3]->IsActive());
    EXPECT_FALSE(copy->m_Desc1->IsActive());
    Play({"seconds 1", "shot team-clear-copy.png", "tap CUIHistoryCharacterSetting/Confirm",
          "gone CUIHistoryCharacterSetting", "gone CUIDungeonClearDeckHistoryPopup"});
    // Before the copy the deck had Kael first and Lunette third. The copy puts Lunette, UID 2,
    // first and Sorrel, UID 3, third, each found by kind among the player's own heroes. The second
    // slot was empty in the model, the fourth hero is not owned, and Kael is gone.
    EXPECT_THAT(Deck()->MemberList, testing::ElementsAre(2, 0, 3, 0)) << "Lunette moved up from the third slot";

    // A stored history opens at once, without a request.
    Window->OnClickDungeonClearHistory();
    Play({"wait CUIDungeonClearDeckHistoryPopup/HistoryList"});
    // The number of requests is still 2, the empty answer and the full one. From now on the stored
    // history serves, and the waiting time between two requests does not apply to it.
    EXPECT_EQ(Service.Requests("dungeon/clearDeckInfo").size(), 2u);
    popup->Close();
    Play({"gone CUIDungeonClearDeckHistoryPopup"});

    // Leaving the window saves the copied team.
    Window->Close();
    // The copy changed the deck in the window only, and nothing was sent then. Leaving the window
    // compares the decks with their baseline and sends the result like an edit made by hand.
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("user/deckUpdate").empty(); }));
    const auto sent = Service.Last("user/deckUpdate")["DeckList"].AsArray().at(0)["CharList"].AsArray();
    EXPECT_EQ(sent.at(0).AsString(), "2");
    EXPECT_EQ(sent.at(2).AsString(), "3");
}

TEST_F(DungeonTeamTest, ASkillHeaderJoinsThePiecesThatApplyAndAChainPassiveShowsItsStrikeBreaks) {
    const Shared<CCharacterData> hero = CCharacterInventory::CreateTempCharacterData(Kael);
    // The skills are made from their record IDs at level 1 for a hero that is not in the roster.
    // The texts can then be compared word for word, since they depend on the records alone.
    const auto skill = [&](int id) {
        const auto made = MakeShared<CSkill>();
        made->SetID(id);
        made->Initialize(hero.Get(), 1);
        return made;
    };
    const auto striking = CUISkillInfoGroup::LinesOf(*skill(1102));
    // The header joins action points, cooldown and break with a double gap and leaves out a part
    // that does not apply. The second skill has no cooldown, so its header must not keep the gap
    // around it. SpWp is the same line without the cooldown, which has a text of its own.
    EXPECT_EQ(striking.Info, "AP +25  Cooldown 3 turns  Break 2");
    EXPECT_EQ(striking.SpWp, "AP +25  Break 2");
    EXPECT_TRUE(striking.ShowTurn);
    EXPECT_EQ(striking.Turn, "Cooldown 3 turns");
    const auto plain = CUISkillInfoGroup::LinesOf(*skill(1101));
    EXPECT_EQ(plain.Info, "AP +20  Break 1") << "no cooldown, no double gap";
    EXPECT_FALSE(plain.ShowTurn);

    const auto chain = hero->SkillManager().GetSkill(SKILL_TYPE::SKT_CHAIN_PASSIVE);
    ASSERT_TRUE(chain);
    // The chain skill's two breaks are set by hand to reach both forms of the text. With the
    // second at 0 only the first is told, and whether the turn line shows depends on the cooldown
    // alone.
    chain->ChainWGReduce = 3;
    chain->BackupWGReduce = 0;
    auto lines = CUISkillInfoGroup::LinesOf(*chain);
    EXPECT_EQ(lines.Info, "Aerial strike break 3");
    EXPECT_EQ(lines.SpWp, "Aerial strike break 3");
    EXPECT_TRUE(lines.ShowSpWp);
    EXPECT_EQ(lines.ShowTurn, chain->Cool() >= 1);
    chain->BackupWGReduce = 2;
    lines = CUISkillInfoGroup::LinesOf(*chain);
    EXPECT_EQ(lines.Info, "Aerial strike break 3\nAerial backup break 2");
    // With a second break the joined text gets a second line, and the turn line is used for that
    // break. It therefore shows even for a skill without a cooldown, which the case before would
    // have hidden.
    EXPECT_TRUE(lines.ShowTurn);
    EXPECT_EQ(lines.Turn, "Aerial backup break 2");
}

TEST_F(DungeonTeamTest, ALongPressOnAChainPlaceExplainsItsChainSkill) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 4, .ID = 2000004, .Level = 10});
    // Slots 1 to 3 take the UIDs 2 to 4, so the team is full. Only then does the chain page have a
    // hero in its first place whose skill can be explained.
    for (const int slot : {1, 2, 3}) Deck()->AddCharactrer(slot, slot + 1);
    Window->OpenDeckSetting(true);
    Play({"wait CUIDungeonTeam/Chain0"});
    const auto root = Window->m_SkillToolTipRoot;
    EXPECT_FALSE(root->IsActive());

    Play({"press CUIDungeonTeam/Chain0 1", "wait CUIDungeonTeam/SkillToolTip"});
    // The press lasts one second, long enough to count as a long one. The tooltip must then hold a
    // skill of the chain kind, not one of the member's other skills, and it must have a name and a
    // description to show.
    const auto tooltip = Window->m_TeamSetting->m_TeamSettingChainItem->m_SlotItems[0]->m_SkillToolTip;
    ASSERT_TRUE(tooltip->m_SkillInfoGroup->Skill);
    EXPECT_EQ(tooltip->m_SkillInfoGroup->Skill->Type(), SKILL_TYPE::SKT_CHAIN_PASSIVE);
    EXPECT_TRUE(tooltip->UseControlSize);
    EXPECT_FALSE(tooltip->m_SkillInfoGroup->m_NameText->GetText().empty());
    EXPECT_FALSE(tooltip->m_SkillDescription->GetText().empty());
    Play({"shot team-skill-tooltip.png", "tap CUIDungeonTeam/CloseSkillToolTip", "gone CUIDungeonTeam/SkillToolTip"});
    EXPECT_FALSE(root->IsActive());
}

// The buff list opens towards the middle of the screen, and a size report that leaves no room for the levels gives
// them their full height below the description.
TEST_F(DungeonTeamTest, ASkillTooltipOpensItsBuffsTowardsTheMiddleAndGivesTheLevelsTheirHeight) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 4, .ID = 2000004, .Level = 10});
    for (const int slot : {1, 2, 3}) Deck()->AddCharactrer(slot, slot + 1);
    Window->OpenDeckSetting(true);
    Play({"wait CUIDungeonTeam/Chain0", "press CUIDungeonTeam/Chain0 1", "wait CUIDungeonTeam/SkillToolTip"});
    const auto tooltip = Window->m_TeamSetting->m_TeamSettingChainItem->m_SlotItems[0]->m_SkillToolTip;
    const auto skill = tooltip->m_SkillInfoGroup->Skill;
    ASSERT_TRUE(skill);
    const auto canvas = tooltip->GetComponentInParent<Canvas>();
    ASSERT_TRUE(canvas);
    const auto buffs = tooltip->m_BuffToolTipTransform;
    for (const float side : {-200.f, 200.f}) {
        // The side is given in the canvas's own coordinates, 200 to the left or right of its
        // centre, and converted to a world position for the tooltip. The tooltip then works out
        // from its place on which side the buffs have room.
        tooltip->GetNode()->SetPosition(canvas->GetNode()->TransformPoint({side, 0, 0}));
        tooltip->SetData(skill, true);
        const bool right = side > 0;
        // Right of the centre the buff list is anchored to the tooltip's left edge and shifted by
        // -155; left of the centre it hangs on the right edge and is shifted by 155. Either way it
        // grows towards the middle and stays on the screen.
        EXPECT_EQ(buffs->AnchorMin(), right ? Vec2(0, 0) : Vec2(1, 0)) << side;
        EXPECT_EQ(buffs->AnchoredPosition(), right ? Vec2(-155, 0) : Vec2(155, 0)) << side;
    }

    tooltip->UseControlSize = false;
    // The reported height is 40 more than the tooltip has, so no room is left over for the levels.
    // They get their full height instead, the enchantments start at the top of that area, and the
    // burst follows exactly one full height below.
    tooltip->OnSizeChanged(tooltip->m_RectTransform->Height() + 40);
    EXPECT_EQ(tooltip->m_AdditionalInfoRect->Height(), CUISkillToolTip::MAX_HEIGHT_ADDITIONAL_INFO);
    EXPECT_EQ(tooltip->m_EnchantTransform->AnchoredPosition(), Vec2(0, 0));
    EXPECT_EQ(tooltip->m_BurstTransform->AnchoredPosition(), Vec2(0, -CUISkillToolTip::MAX_HEIGHT_ADDITIONAL_INFO));
}

// A buff's tip is coloured by its kind, and one that nothing stops is black with a white icon; a boss's immune list
// stops at the first row it lacks and leaves the lines after it as they were.
TEST_F(DungeonTeamTest, BuffTipsTakeTheColoursOfTheirKindAndTheImmuneListStopsAtAMissingRow) {
    const auto tip = Instantiate("CUIBuffToolTip", CUIRoot::Instance()->RootRectTransform->GetNode())
                         ->GetComponent<CUIBuffToolTip>();
    ASSERT_TRUE(tip);
    const Color white{1, 1, 1, 1};
    // The first two IDs are a strengthening in blue and a weakening in red, each with an icon of
    // its own colour. The other two cannot be stopped, and for them the kind no longer matters:
    // the ground is black and the icon white.
    const struct {
        int id;
        const char* ground;
        Color icon;
    } cases[] = {{1, "#2878BDF7", CExtension::HexToColor("#5ADEFF")},
                 {3, "#B73A3AF7", CExtension::HexToColor("#FD3875")},
                 {9, "#000000F7", white},
                 {12, "#000000F7", white}};
    for (const auto& c : cases) {
        tip->SetData(c.id);
        ASSERT_TRUE(tip->GetNode()->IsActive()) << c.id;
        EXPECT_EQ(tip->m_BgImage->GetColor(), CExtension::HexToColor(c.ground)) << c.id;
        EXPECT_EQ(tip->m_IconImage->GetColor(), c.icon) << c.id;
        EXPECT_TRUE(tip->m_IconImage->GetNode()->IsActive()) << c.id;
    }
    tip->SetData(999);
    // An ID without a record hides the tip. If it stayed visible it would go on showing the name
    // and colours of the buff before it.
    EXPECT_FALSE(tip->GetNode()->IsActive());

    OpenDungeon();
    const auto immune = Window->m_BuffImmuneToolTip;
    ASSERT_TRUE(immune && immune->m_LineObjects.size() >= 5);
    // The first filling gives every line a known content. The second has an unknown ID in its
    // third place, so only its first two lines are written; the third and fourth still show what
    // the first filling left there.
    immune->SetData({2, 2, 2, 2});
    immune->SetData({1, 3, 999, 2});
    const auto& lines = immune->m_LineObjects;
    EXPECT_TRUE(lines[0]->IsActive() && lines[1]->IsActive());
    EXPECT_EQ(immune->m_NameTexts[1]->GetText(), GetML("BUFF_TIP_BURN_NAME"));
    EXPECT_EQ(immune->m_IconImages[1]->GetColor(), CExtension::HexToColor("#FD3875"));
    EXPECT_TRUE(lines[2]->IsActive()) << "the missing row ends the filling";
    EXPECT_EQ(immune->m_NameTexts[3]->GetText(), GetML("BUFF_TIP_SHIELD_NAME")) << "kept from before";
    immune->SetData({1});
    EXPECT_TRUE(lines[0]->IsActive());
    // A shorter list does hide the lines past its end. The lines kept in the case before were kept
    // because the filling broke off at the unknown ID, not because old lines are left standing in
    // general.
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_FALSE(lines[i]->IsActive()) << "past the list " << i;
}

// A chain detail row tells whether the member's chain works from its place: a starter's only from the first, a
// striker's from any; where it does not, the row says so instead of describing the chain.
TEST_F(DungeonTeamTest, AChainDetailRowTellsWhetherTheChainWorksFromItsPlace) {
    const auto setup = Instantiate("CHudSkillChainSetup", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto rows = setup->GetComponentsInChildren<CUIChainDetailInfoListItem>(true);
    ASSERT_FALSE(rows.empty());
    const auto row = rows.front();
    const Shared<CCharacterData> kael = CCharacterInventory::CreateTempCharacterData(Kael);
    const Shared<CCharacterData> lunette = CCharacterInventory::CreateTempCharacterData(Lunette);
    // Kael opens the chain, so he works from place 0 and from neither 2 nor 3, while Lunette works
    // from place 2 as well. The place is passed in with the hero, and no deck is needed for this
    // row.
    const struct {
        Shared<CCharacterData> member;
        int place;
        bool works;
    } cases[] = {{kael, 0, true}, {kael, 2, false}, {kael, 3, false}, {lunette, 2, true}};
    for (const auto& c : cases) {
        row->SetData(c.member, c.place);
        const std::string what = Format("{0} at {1}", c.member->ID(), c.place);
        EXPECT_EQ(row->m_EnableTypeText->GetNode()->IsActive(), c.works) << what;
        // Exactly one of the two type texts is shown. The enabled one is filled in either case, so
        // the row can be switched over without its text being empty.
        EXPECT_EQ(row->m_DisableTypeText->GetNode()->IsActive(), !c.works) << what;
        EXPECT_FALSE(row->m_EnableTypeText->GetText().empty()) << what;
        const std::string words = row->m_DescText->GetText();
        if (!c.works) {
            EXPECT_EQ(words, GetML("SYS_CAHIN_NOT_ACTIVED")) << what;
            continue;
        }
        EXPECT_NE(words, GetML("SYS_CAHIN_NOT_ACTIVED")) << what;
        EXPECT_FALSE(words.empty()) << what;
        // The skill's description has several paragraphs and only the first fits the row. A blank
        // line left in the text would mean that it had not been cut.
        EXPECT_EQ(words.find("\n\n"), std::string::npos) << "only the first paragraph, " << what;
    }
    const auto strike = kael->SkillManager().GetSkill(SKILL_TYPE::SKT_STRIKE_GROUND);
    row->SetData(kael, 0);
    // The break is taken from the hero's ground strike. A hero without such a skill counts as 0,
    // and the expected text makes the same allowance.
    EXPECT_EQ(row->m_WGText->GetText(), GetML("SYS_SKILL_WG", strike ? int(strike->WGReduce()) : 0));
}

TEST_F(DungeonTeamTest, ADungeonWithAClearingTipShowsItsBossAndTipBesideTheHistory) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="7101" DungeonMode="DM_NORMAL" SceneID="5060100" SpawnID_Pos0="1012" SpawnID_Pos1="1013"
             ClearHistory="True" DungeonClearTip="DUNGEON_TIP_BREAK" DungeonClearTip_02="DUNGEON_TIP_ELEMENT"/>)");
    constexpr int BossStage = StoryDungeon;
    WSDungeonClearDeckData clear{
        .DungeonID = BossStage, .HeroName = CExtension::EncodeBase64("Wren"), .ClearTime = 61'000};
    clear.CharAndItemList.push_back(
        {.CharData = WSCharacterData{
             .CharUID = 9, .CharID = Kael, .Exp = 100, .First = 1, .Second = 1, .Ultimate = 1, .ChainPassive = 1}});
    // The clear is put into the store beforehand, so the popup can open on it without a request.
    // Its hero's name is encoded first, as the service would send it.
    CDungeonDataManager::Instance().AddClearDeckData(BossStage, {clear});

    const auto popup = Ui().GetUI<CUIDungeonClearDeckHistoryPopup>();
    popup->Open(BossStage);
    Play({"wait CUIDungeonClearDeckHistoryPopup/Tip", "seconds 1"});
    const auto tip = popup->m_ClearDeckHistoryTipPopup;
    // A stage with a tip uses the popup's second layout, and the plain history is hidden. The
    // boss's name and the tip are on the first tab, and the same stored clear appears on the
    // second.
    EXPECT_FALSE(popup->m_NormalObj->IsActive());
    EXPECT_FALSE(tip->m_BossNameText->GetText().empty());
    EXPECT_THAT(tip->m_BossDescText->GetText(), testing::HasSubstr(GetML("DUNGEON_TIP_BREAK")));
    EXPECT_TRUE(tip->m_Recommand->IsActive());
    EXPECT_FALSE(tip->m_DungeonRecommandDeckScrollView->GetNode()->IsActive()) << "the sample has no recommended teams";

    Play({"tap CUIDungeonClearDeckHistoryPopup/ClearedTab", "wait CUIDungeonClearDeckHistoryPopup/TipHistory",
          "shot team-clear-tip.png"});
    EXPECT_EQ(tip->m_ClearHistoryScrollView->CellData()->size(), 1u);
    EXPECT_FALSE(tip->m_ClearHistoryEmptyText->IsActive());
}

TEST_F(DungeonTeamTest, ARecommendedTeamShowsItsBuffItsHeroesAtFullGrowthAndWhichOnesThePlayerLacks) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="7101" DungeonMode="DM_NORMAL" SceneID="5060100" SpawnID_Pos0="1012" SpawnID_Pos1="1013"
             ClearHistory="True" DungeonClearTip="DUNGEON_TIP_BREAK" DungeonClearTip_02="DUNGEON_TIP_ELEMENT"
             DungeonClearInfoGroupID="5"/>)");
    LoadRows(TEMPLET_TYPE::DungeonClearInfoTemplet, R"(
        <Row ID="1" RecoGroupID="5" RecoBuffTitle="DUNGEON_TIP_ELEMENT" RecoBuffIcon="" RecoCharList="2000001,2000004"
             IsBuff="True"/>
        <Row ID="2" RecoGroupID="6" RecoBuffTitle="DUNGEON_TIP_BREAK" RecoCharList="2000002"/>)");
    const auto popup = Ui().GetUI<CUIDungeonClearDeckHistoryPopup>();
    popup->Open(StoryDungeon);
    Play({"wait CUIDungeonClearDeckHistoryPopup/Recommended0"});
    const auto tip = popup->m_ClearDeckHistoryTipPopup;
    // There are two recommended teams in the table, for the groups 5 and 6. The stage names group
    // 5, so one remains. It has a title and no icon, and the icon's picture has to be hidden
    // rather than shown empty.
    ASSERT_EQ(tip->m_DungeonRecommandDeckScrollView->CellData()->size(), 1u) << "only the dungeon's own group";

    const auto cells = popup->GetNode()->GetComponentsInChildren<CUIDungeonRecommandDeckCell>();
    ASSERT_FALSE(cells.empty());
    const auto cell = cells.front();
    EXPECT_FALSE(cell->m_BuffIcon->GetNode()->IsActive()) << "no icon named";
    EXPECT_EQ(cell->m_BuffText->GetText(), GetML("DUNGEON_TIP_ELEMENT"));
    // The recommended team has two heroes for four places. Kael is owned and the second hero is
    // not, so the mark stands at the second place only. The last two places show neither a picture
    // nor a mark.
    const bool shown[] = {true, true, false, false}, lacking[] = {false, true, false, false};  // Brand is not owned
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cell->m_RecommandCharThumbnailList.at(i)->IsActive(), shown[i]) << i;
        EXPECT_EQ(cell->m_NotExistTag.at(i)->IsActive(), lacking[i]) << i;
    }

    Play({"tap CUIDungeonClearDeckHistoryPopup/Recommended0", "wait CUICharacterInfoPopup/Card"});
    const auto hero = Ui().GetUI<CUICharacterInfoPopup>()->Card()->Character();
    ASSERT_TRUE(hero);
    // The card shows the hero at the limits of the growth tables: the highest configured level and
    // the highest skill levels for the hero's star. The limits are read from the tables here, so a
    // change in the sample data does not break the check.
    const GrowthTables& growth = GrowthTables::Instance();
    const int basicStar = hero->Templet->BasicStar;
    EXPECT_EQ(hero->ID(), Kael);
    EXPECT_EQ(int(hero->Level()), GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL));
    for (const int level : hero->SkillManager().GetSkillLevelList())
        EXPECT_EQ(level, growth.GetSkillMaxLevelByBasicStar(basicStar));
}

TEST(BossStrips, HealthIsWrittenWithThousandsSeparatorsBesideItsShare) {
    // Both numbers get thousands separators and the share is a fraction of one: 1,234,567 of
    // 2,000,000 is about 0.617. A maximum of 0 is answered with a share of 0, so the bar is never
    // given the result of a division by zero.
    const auto [text, share] = BossStrips::HealthOf(1'234'567, 2'000'000);
    EXPECT_EQ(text, "1,234,567/2,000,000");
    EXPECT_NEAR(share, 0.617, 0.001);
    EXPECT_EQ(BossStrips::HealthOf(5, 0).second, 0) << "a boss without a maximum shows an empty bar";
}

TEST_F(DungeonTeamTest, TheTicketLackPopupSendsNobodyToAClosedHomeBase) {
    // The server's clock is put inside the period of the lock, which makes the home base closed at
    // that moment. The move button must then say so and leave the popup open, since there is
    // nowhere to go.
    CPlayer::SetServerTime(DateTime(2030, 1, 10));
    CNoticeManager::Instance()->SetContentLockDatas(std::vector<WSContentLockData>{
        {int(CONTENT_LOCK_TYPE::AGIT_MAIN), 0, "2030-01-09 00:00:00", "2030-01-11 00:00:00", 0}});
    const auto popup = Ui().GetUI<CUITicketLackAction>();
    popup->OpenUI();
    Play({"wait CUITicketLackAction", "seconds 0.5", "shot team-ticket-lack.png"});
    popup->OnClickMoveBtn();
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_CONTENTS_CLOSE_BY_TOOL") + "\""});
    EXPECT_TRUE(Ui().IsOpen<CUITicketLackAction>());
    CNoticeManager::Instance()->SetContentLockDatas(std::vector<WSContentLockData>{});
}

TEST_F(DungeonTeamTest, AnOpponentsSlotsFindTheirHeroesByUIDWhateverOrderTheDetailsComeIn) {
    Service.Answer("character/info", R"({"Character":{"CharUID":13,"CharID":2000003,"Exp":100},"ItemList":[]})");
    CPVPManager& arena = CPVPManager::Instance();
    const int tab = CPVPManager::SelectMatchTab;
    CPVPManager::SelectMatchTab = CPVPManager::PlayerTab;
    // The details list only the heroes there are, so they do not follow the slots.
    arena.AddMatchData({.UserUID = "123",
                        .DefenderBattlePower = 4321,
                        .CharList = {"11", "0", "13"},
                        .ExCharInfo = {{.CharUID = "13", .CharID = Sorrel, .Exp = 100},
                                       {.CharUID = "11", .CharID = Kael, .Exp = 100}}});
    // The slots list UID 11, nobody and UID 13, while the details name 13 first and 11 second and
    // skip the empty slot. Pairing the two by position would swap the heroes and leave the third
    // slot empty; they have to be matched by UID.
    const Handle<CUIPvpEnumyTeam> team = Window->m_PvpEnumyTeam;
    team->SetTeamInfo("123", false);
    EXPECT_EQ(team->m_TitleText->GetText(), "SS_123") << "a nameless opponent";
    EXPECT_EQ(team->m_BattlePowerText->GetText(), "4,321");
    ASSERT_GE(team->m_ThumbnailList.size(), 3u);
    EXPECT_TRUE(team->m_ThumbnailList[0] && team->m_ThumbnailList[0]->GetNode()->IsActive());
    EXPECT_FALSE(team->m_ThumbnailList[1] && team->m_ThumbnailList[1]->GetNode()->IsActive());
    ASSERT_TRUE(team->m_ThumbnailList[2] && team->m_ThumbnailList[2]->GetNode()->IsActive());

    team->OnClickCharacterSlot(2);
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("character/info").empty(); }));
    // The third slot was tapped, and the request has to name UID 13 together with its owner. The
    // first entry of the details is 13 too, but reaching it by counting the slots would have
    // looked past the end of the list.
    EXPECT_EQ(Service.Last("character/info")["CharUID"].AsString(), "13");
    EXPECT_EQ(Service.Last("character/info")["UserUID"].AsString(), "123");
    team->Release();
    // The match and the chosen tab belong to the arena's singleton, so both are put back. The team
    // view lets go of its contents before the match is removed.
    std::erase_if(arena.MatchList, [](const auto& match) { return match->UserUID == "123"; });
    CPVPManager::SelectMatchTab = tab;
}

TEST_F(DungeonTeamTest, AComputerOpponentsUnknownMemberLeavesItsSlotEmpty) {
    CPVPManager& arena = CPVPManager::Instance();
    // The second member has no record in the character tables. Its slot must stay empty, and the
    // heroes after it must keep their own places instead of moving up.
    CPlayer::Deck().AddPVPNPCEnemyDeck("npc-7", {8200301, 9999999, 8200303, 8200304});
    arena.AddMatchData(
        {.UserUID = "npc-7", .DefenderBattlePower = 1200, .MatchType = uint8_t(PVP_MATCH_TYPE::PMT_NPC)});
    const Handle<CUIPvpEnumyTeam> team = Window->m_PvpEnumyTeam;
    team->SetTeamInfo("npc-7", false);
    const auto shown = [&](int slot) {
        return slot < std::ssize(team->m_ThumbnailList) && team->m_ThumbnailList[slot] &&
               team->m_ThumbnailList[slot]->GetNode()->IsActive();
    };
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    EXPECT_TRUE(shown(2));
    EXPECT_TRUE(shown(3));

    // The members of a computer opponent are known from the tables, so the card can open from the
    // local deck that was added for this opponent.
    team->OnClickCharacterSlot(0);
    Play({"wait CUICharacterInfoPopup"});
    team->Release();
    std::erase_if(arena.MatchList, [](const auto& match) { return match->UserUID == "npc-7"; });
}

TEST_F(DungeonTeamTest, ARevengeTargetsHiddenSlotStaysHiddenAndKeepsTheBattlePower) {
    Service.Answer("character/info", R"({"Character":{"CharUID":21,"CharID":2000001,"Exp":100},"ItemList":[]})");
    CPVPManager& arena = CPVPManager::Instance();
    WSMatchData target{.UserUID = "77", .Tier = 1, .DefenderBattlePower = 5000};
    target.HeroName = CExtension::EncodeBase64("Rival");
    target.DefenderCharList = {"21", "22", "0", "24"};
    target.ExDefenderCharInfo = {{.CharUID = "21", .CharID = Kael, .Exp = 100},
                                 {.CharUID = "22", .CharID = Lunette, .Exp = 100},
                                 {.CharUID = "24", .CharID = Sorrel, .Exp = 100}};
    // First seen open, so that the hidden slot's thumbnail once wore a face.
    arena.SetPvpLogData({WSPVPLogData{.MatchUID = "900", .MatchTarget = target}});
    const Handle<CUIPvpEnumyTeam> team = Window->m_PvpEnumyTeam;
    team->SetTeamInfo("900", true);
    // The same match is set a second time, now with the second member hidden. The thumbnail there
    // already shows a face from the first time, so the test can see whether the face is really
    // covered and not just left out on a fresh picture.
    target.BlindDeck = {0, 1, 0, 0};
    arena.SetPvpLogData({WSPVPLogData{.MatchUID = "900", .MatchTarget = target}});
    team->SetTeamInfo("900", true);
    EXPECT_TRUE(team->m_BattlePowerText->GetNode()->IsActive());
    EXPECT_EQ(team->m_BattlePowerText->GetText(), "5,000");
    const auto shown = [&](int slot) {
        return slot < std::ssize(team->m_ThumbnailList) && team->m_ThumbnailList[slot] &&
               team->m_ThumbnailList[slot]->GetNode()->IsActive();
    };
    EXPECT_TRUE(shown(0));
    // The hidden member and the empty slot must look different: the second slot stays visible with
    // the hidden picture, and the third, where nobody stands, has no thumbnail. The battle power
    // is still told, 5,000, for the team as a whole.
    EXPECT_TRUE(shown(1)) << "a hidden member keeps a hidden thumbnail";
    EXPECT_TRUE(team->m_ThumbnailList[1]->IsHiddenImageShown());
    EXPECT_FALSE(team->m_ThumbnailList[1]->GetNode()->FindByName("m_FaceIconRect")->IsActive())
        << "the hidden member's face does not show through";
    EXPECT_FALSE(shown(2));
    EXPECT_TRUE(shown(3));

    // A tap asks only about a member that the slot shows.
    team->OnClickCharacterSlot(1);
    team->OnClickCharacterSlot(2);
    // A few frames pass so that a request made by either of the two taps would be on record. The
    // hidden member and the empty slot must both stay silent, or the request would give away who
    // is hidden.
    Step(5);
    EXPECT_TRUE(Service.Requests("character/info").empty());
    team->OnClickCharacterSlot(0);
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("character/info").empty(); }));
    EXPECT_EQ(Service.Last("character/info")["CharUID"].AsString(), "21");
    team->Release();
    arena.SetPvpLogData({});
}

TEST_F(DungeonTeamTest, TheArenaStartButtonShowsItsCostOrTheLackOfTickets) {
    Service.Answer("shop/info", R"({"ProductList":[]})");
    ASSERT_TRUE(RefreshShop());
    OpenDungeon();
    const auto button = Window->m_PvpButton->GetComponent<CUIDungeonTeamPVPStartButton>();
    ASSERT_TRUE(button);
    int starts = 0;
    CPlayer::SetTicket({.TicketType = int(TICKET_TYPE::TICKET_PVP), .Quantity = 3, .ResetTime = "2030-01-01"});
    // The callback adds 10 for an automatic start and 1 for one by hand. The total of 1 after the
    // click shows in one number that the start came once and was not automatic.
    button->SetData(1, [&](bool automatic) { starts += automatic ? 10 : 1; }, [] {});
    EXPECT_EQ(button->m_PvpTicketText->GetText(), "-1");
    EXPECT_FALSE(button->m_PvpRestoreText->IsActive());
    button->OnClickStart();
    EXPECT_EQ(starts, 1);

    // No tickets and no arena ticket in the shop: the cost in red, and the entry is closed.
    CPlayer::SetTicket({.TicketType = int(TICKET_TYPE::TICKET_PVP), .Quantity = 0, .ResetTime = "2030-01-01"});
    button->SetData(1, [&](bool) { ++starts; }, [] {});
    // Without tickets the button has to look in the shop before it can decide, so the text is
    // waited for. The shop sells nothing here, so the entry is closed and the cost of 1 turns to
    // the warning colour.
    ASSERT_TRUE(StepUntil([&] { return button->m_PvpStartText->GetText() == GetML("SYS_NOT_OPEN_DUNGEON"); }));
    EXPECT_EQ(button->m_PvpTicketText->GetText(), "<color=#94414A>-1</color>");
    EXPECT_FALSE(button->m_PvpRestoreText->IsActive());

    // Tickets bought or restored: the button reads as a start again.
    CPlayer::SetTicket({.TicketType = int(TICKET_TYPE::TICKET_PVP), .Quantity = 2, .ResetTime = "2030-01-01"});
    button->SetData(1, [&](bool) { ++starts; }, [] {});
    // The same button is filled a third time, with two tickets. The text that said the entry was
    // closed and the coloured cost must both be replaced, as nothing else resets them between two
    // fillings.
    EXPECT_EQ(button->m_PvpStartText->GetText(), GetML("SYS_DUNGEON_ENTER"));
    EXPECT_EQ(button->m_PvpTicketText->GetText(), "-1");
}

TEST_F(DungeonTeamTest, TheArenaPenaltyTellsItsRatesInTenthsOfTheConstants) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(
        <Row ID="PVP_ATK_PENALTY_DMG_RATE" ValueString="300"/><Row ID="PVP_HEAL_PENALTY_REDUCE_RATE" ValueString="500"/>
        <Row ID="FRIEND_POINT_MAX_LIMIT" ValueString="9999"/>)");
    // The constants count in thousandths and the window shows percent, so 300 becomes "30" and 500
    // becomes "50". The attack's rate comes first in the pair.
    const auto [attack, heal] = CUIDungeonTeamPVPSkillItem::PenaltyRates();
    EXPECT_EQ(attack, "30");
    EXPECT_EQ(heal, "50");
}

TEST_F(DungeonTeamTest, TheDefenceTeamHidesTheMembersMarkedOnTheChangePanel) {
    Window->OpenPvpDefence();
    Play({"wait CUIDungeonTeam"});
    const auto deck = Window->m_TeamSetting->CurrentCharacterDeck;
    ASSERT_TRUE(deck);
    deck->AddCharactrer(0, 1);
    // Marking is a state of its own: the change panel opens over the row, and the ordinary defence
    // button gives way to the one that confirms the marks. Both have to change back once the marks
    // are set.
    Window->OnClickDefenceBlind();
    const auto panel = Window->m_TeamSetting->m_TeamSettingCharacterChangeItem;
    ASSERT_TRUE(panel->GetNode()->IsActive());
    EXPECT_TRUE(Window->m_PvpDefenceBlindSetButton->IsActive());
    EXPECT_FALSE(Window->m_PvpDefenceButton->IsActive());
    Play({"tap CUIDungeonTeam/Change0"});
    // The label counts the marks against the sample's limit of one. Confirming writes them into
    // the deck as one flag for each slot, so the first slot becomes 1.
    EXPECT_THAT(Window->m_PvpDefenceBlindSetButton->GetComponentInChildren<Text>()->GetText(),
                testing::EndsWith("(1/1)"));
    Play({"tap CUIDungeonTeam/DefenceBlindSet"});
    EXPECT_THAT(deck->BlindDeck, testing::ElementsAre(1, 0, 0, 0));
    EXPECT_FALSE(panel->GetNode()->IsActive());
    EXPECT_TRUE(Window->m_PvpDefenceButton->IsActive());

    // The member row marks the hidden member only while the player's own tier hides teams.
    CPVPManager& arena = CPVPManager::Instance();
    const auto marked = [&] {
        Window->m_TeamSetting->SetPvpDefence({});
        const auto slot = Window->m_TeamSetting->m_TeamSettingCharacterItem->m_SlotItems.at(0);
        return slot->m_Thumbnail && slot->m_Thumbnail->IsHiddenImageShown();
    };
    const struct {
        std::optional<int> tier;
        bool marked;
    } cases[] = {{std::nullopt, false}, {1, true}, {2, false}};
    // The deck's mark does not change during these cases, only the player's tier does. Tier 1
    // hides teams and shows the mark, tier 2 does not, and a player without a ranking has no tier
    // to go by and shows none. The ranking is cleared each time so that the case before cannot
    // answer.
    for (const auto& c : cases) {
        arena.RankingData.reset();
        if (c.tier) arena.SetRankingData({.Tier = *c.tier});
        EXPECT_EQ(marked(), c.marked) << c.tier.value_or(0);
    }
    arena.RankingData.reset();
    arena.PrevRankingData.reset();
}

// A defence team with a member is saved and said so; the arena attack hands the opponent's UID over as text and as
// the arena id.
TEST_F(DungeonTeamTest, TheDefenceSaveSendsAValidTeamAndTheAttackPassesTheMatchUIDTwice) {
    Service.Answer("pvp/deckUpdate", "{}");
    Window->OpenPvpDefence();
    Play({"wait CUIDungeonTeam"});
    const auto deck = Window->m_TeamSetting->CurrentCharacterDeck;
    ASSERT_TRUE(deck);
    // The defence has a deck of its own, held by the window, and it needs a member before it
    // counts as valid. Deck() would name the player's ordinary team here.
    deck->AddCharactrer(0, 1);
    Window->OnClickPvPDefenceDeck();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("pvp/deckUpdate").empty(); }));
    Play({"expect Toast \"Your defence team has been saved.\""});
    Window->CloseUI();
    Step();

    CPVPManager& arena = CPVPManager::Instance();
    Window = Ui().GetUI<CUIDungeonTeam>();
    Window->m_PvpMatchUID = "7000000123";
    Window->m_nPvpMatchNum = 4;
    CPVPManager::SelectMatchTab = CPVPManager::NpcTab;
    Window->OnClickPvPStart(false);
    EXPECT_EQ(arena.CurrentMatchUID, "7000000123");
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("pvp/startArena").empty(); }));
    // The match is known by its UID, kept as text for the arena and turned into a number for the
    // request. 7000000123 is larger than a 32-bit number can hold, so the check would also catch a
    // conversion that is too narrow.
    EXPECT_EQ(Service.Last("pvp/startArena")["ArenaID"].AsInt64(), 7000000123);
    CPVPManager::SelectMatchTab = CPVPManager::PlayerTab;
}

// The raid's saved teams are asked for only when they were never listed; the singularity's record and the monad gate's
// enchantments say so when there are none.
TEST_F(DungeonTeamTest, TheRecordButtonsAskOnlyForWhatIsNotHeldAndSayWhenThereIsNothing) {
    Service.Answer("guild/raid/saveDeckInfo", R"({"GuildRaidSaveDeck":[]})");
    LoadRows(TEMPLET_TYPE::GuildRaidGradeTemplet, R"(<Row ID="71" GuildRaidID="1" Grade="3" GroupID="SubBoss1"/>)");
    auto raid = MakeShared<CGuildRaidInfo>(CWebRES_GuildRaidInfo());
    raid->m_SelectGradeTemplet = GuildTables::Instance().GetGuildRaidGradeTemplet(71);
    // The saved teams are an optional list. A list that is there but empty means that the service
    // was asked and had none, so opening the record sends nothing. Resetting it means that nobody
    // has asked yet, and then one request goes out.
    raid->m_RaidSaveDeckDataList = std::vector<WSGuildRaidSaveDeckData>{};
    CPlayer::Guild().m_RaidInfo = raid;
    OpenDungeon();

    Window->OnClickGuildRaidDeckRecord();
    Play({"wait CUIGuildRaidDeckRecordPopup"});
    EXPECT_TRUE(Service.Requests("guild/raid/saveDeckInfo").empty()) << "the held list, though empty, is a list";
    Ui().GetUI<CUIGuildRaidDeckRecordPopup>()->Close();
    Play({"gone CUIGuildRaidDeckRecordPopup"});
    raid->m_RaidSaveDeckDataList.reset();
    Window->OnClickGuildRaidDeckRecord();
    Play({"wait CUIGuildRaidDeckRecordPopup"});
    EXPECT_EQ(Service.Requests("guild/raid/saveDeckInfo").size(), 1u);
    Ui().GetUI<CUIGuildRaidDeckRecordPopup>()->Close();
    Play({"gone CUIGuildRaidDeckRecordPopup"});
    CPlayer::Guild().m_RaidInfo = nullptr;

    // Without a chosen group of singularity dungeons there is no record to show. The button
    // answers with a message, and the popup must not open.
    CPlayer::Singularity().m_CurrentSingularityDungeonGroupTemplet = nullptr;
    Window->OnClickSingularityDeckRecord();
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_SINGULAR_RECORD_EMPTY") + "\"", "seconds 2.5"});
    EXPECT_FALSE(Ui().IsOpen("CUISingularityDeckRecordPopup"));

    // The sum of enchantments is asserted to be 0, since the message is only right in that case.
    // The tooltip may not exist at all yet, so the last check allows for that as well as for a
    // hidden one.
    ASSERT_EQ(CDataManager::MonadGateData()->GetTotalEnchantCount(), 0);
    Window->OnClickMonadGateEnchantInfoButton();
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_MONADGATE_ENCHANT_EMPTY") + "\""});
    EXPECT_FALSE(Window->m_MonadEnchantToolTip && Window->m_MonadEnchantToolTip->IsActive());
}

TEST_F(DungeonTeamTest, ASupporterRerollWaitsFiveSecondsBeforeTheNext) {
    Service.Answer("friend/supporterRecommendList", R"({"List":[]})");
    OpenDungeon();
    Window->OnClickSupportReset();
    // The wait is set to 5 at the tap itself, before any answer has come. After 2.1 seconds two
    // whole seconds have been taken off and 3 are left, and 3.1 seconds later the count has come
    // to rest at 0.
    EXPECT_EQ(Window->m_nSupportResetDelay, 5);
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("friend/supporterRecommendList").size() == 1u; }));
    Play({"seconds 2.1"});
    EXPECT_EQ(Window->m_nSupportResetDelay, 3);
    Window->OnClickSupportReset();
    Play({"wait CUIMessageBox/Toast", "seconds 3.1"});
    EXPECT_EQ(Window->m_nSupportResetDelay, 0);
    // The reroll tried with 3 seconds left brought a message, did not add a request and did not
    // start the wait over, as the count still reached 0 in the time expected of the first tap.
    EXPECT_EQ(Service.Requests("friend/supporterRecommendList").size(), 1u) << "the refused reroll asked for nothing";

    // The supporter list's own button rerolls once the wait is over.
    Play({"tap SupporterPanel/RerollSupporters", "seconds 0.5", "shot team-supporter-reroll.png"});
    EXPECT_EQ(Service.Requests("friend/supporterRecommendList").size(), 2u);
    EXPECT_EQ(Window->m_nSupportResetDelay, 5);
}

TEST_F(DungeonTeamTest, LeavingAMonadGateNodesTeamLeavesTheNodeUnfought) {
    const Handle<CMonadGateData> monad = CDataManager::MonadGateData();
    // The node is built from two sample records, the node itself and its stage, and set as the one
    // last fought. The assertion before the window opens makes sure that there is something for
    // the closing to clear.
    const auto node = MakeShared<CMonadGateNodeData>(2, 1);
    node->m_Templet = MonadGateTables::Instance().m_dicMonadGateNodeTemplet.Find(936302);
    node->m_stageTemplet = MonadGateTables::Instance().m_dicMonadGateNodeStageTemplet.Find(936402);
    monad->SetLastBattleNode(node);
    ASSERT_TRUE(monad->GetLastBattleNodeTemplet());
    Window->OpenMonadGateNode(CDungeonDataManager::Instance().GetDungeonData(StoryDungeon), false);
    Play({"wait CUIDungeonTeam", "seconds 0.5", "back", "gone CUIDungeonTeam"});
    // The next battle elsewhere would otherwise take the node's buffs until it found them out of place.
    EXPECT_FALSE(monad->GetLastBattleNodeTemplet());
}

// The start button of a gate node only saves the gate's team; its battle button saves the same team and fights,
// with no start request of its own.
TEST_F(DungeonTeamTest, AGateNodesStartButtonSavesItsTeamAndItsBattleButtonThenFights) {
    Service.Answer("monadGate/deckUpdate", "{}");
    const Handle<CMonadGateData> monad = CDataManager::MonadGateData();
    // The gate has characters of its own, named by record ID, and a deck of its own made from
    // those IDs. That is why Kael appears here under 2000001 and not under the UID 1 of the
    // player's roster.
    monad->SetCharacterList(std::vector<WSMonadGateCharacterData>{{.CharID = Kael}});
    WSMonadGateDeckData gateTeam;
    gateTeam.CharList = {Kael, 0, 0, 0};
    CPlayer::Deck().MakeMonadGateDeck(gateTeam);
    Window->OpenMonadGateNode(CDungeonDataManager::Instance().GetDungeonData(StoryDungeon), false);
    Play({"wait CUIDungeonTeam", "seconds 0.5"});
    const auto loadingBattle = [] { return CSceneManager::Instance().LoadingTargetScene == SCENE_TYPE::DUNGEON; };
    ASSERT_FALSE(loadingBattle());

    Window->OnClickStartMonadGateNode();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("monadGate/deckUpdate").empty(); }));
    // Ninety frames after the save the scene must still be the same. The start button of a node
    // only keeps the team, and the battle belongs to the second button.
    Step(90);
    EXPECT_FALSE(loadingBattle());

    Window->OnClickMonadGateStartBattle();
    ASSERT_TRUE(StepUntil(loadingBattle));
    // The battle button saves again although the team has not changed, so there are two saves with
    // the same first member. The battle then loads without the common start request.
    ASSERT_EQ(Service.Requests("monadGate/deckUpdate").size(), 2u);
    for (const Json& saved : Service.Requests("monadGate/deckUpdate"))
        EXPECT_EQ(saved["CharIDList"].AsArray().at(0).AsInt64(), Kael);
    EXPECT_TRUE(Service.Requests("dungeon/start").empty());
    EXPECT_EQ(CSceneManager::Instance().LoadingTargetSceneName, std::to_string(SceneID));
    monad->SetCharacterList(std::vector<WSMonadGateCharacterData>{});
}

// The gate's team is made of the run's characters: the automatic team picks from them on the node's own window as in
// the gate's deck settings, never from the player's own characters.
TEST_F(DungeonTeamTest, AGateNodesAutomaticTeamTakesTheRunsCharactersOnTheNodeAndInItsDeckSettings) {
    const Handle<CMonadGateData> monad = CDataManager::MonadGateData();
    monad->SetCharacterList(std::vector<WSMonadGateCharacterData>{{.CharID = Lunette}, {.CharID = Sorrel}});
    CPlayer::Deck().MakeMonadGateDeck(WSMonadGateDeckData{.CharList = {0, 0, 0, 0}});
    Window->OpenMonadGateNode(CDungeonDataManager::Instance().GetDungeonData(StoryDungeon), false);
    Play({"wait CUIDungeonTeam", "seconds 0.5"});
    const auto gateTeam = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::MonadGateNode);
    ASSERT_TRUE(gateTeam);
    // The members are gathered without the empty slots and sorted, because the automatic team's
    // order is not the question here. In the gate's deck a member is named by the record ID, so
    // the expected values are those of Lunette and Sorrel.
    const auto members = [&] {
        std::vector<int64_t> uids;
        std::ranges::copy_if(gateTeam->MemberList, std::back_inserter(uids), [](int64_t uid) { return uid != 0; });
        std::ranges::sort(uids);
        return uids;
    };

    Play({"tap CUIDungeonTeam/AutoTeam", "seconds 0.5"});
    EXPECT_EQ(members(), (std::vector<int64_t>{Lunette, Sorrel}));

    // The team is emptied before the switch to the deck settings, so that the second automatic
    // team has to be made anew. The window is then in the mode of the deck settings, and it must
    // still know that the team belongs to the gate: Kael, whom the player owns but the run does
    // not have, may not appear.
    gateTeam->RemoveAll();
    Play({"tap CUIDungeonTeam/TeamSetting/TeamButtons/DeckSetting", "seconds 0.5"});
    ASSERT_EQ(Window->m_eDungeonTeamType, DUNGEON_TEAM_TYPE::DeckSetting);
    Play({"tap CUIDungeonTeam/AutoTeam", "seconds 0.5"});
    EXPECT_EQ(members(), (std::vector<int64_t>{Lunette, Sorrel}));
    monad->SetCharacterList(std::vector<WSMonadGateCharacterData>{});
}

// A gate node's team is measured against its last battle node, with the artifacts' power added to the team's; the
// gate's deck settings have no battle and recommend nothing.
TEST_F(DungeonTeamTest, AGateNodeRecommendsItsBattleNodesPowerAndTheGatesDeckSettingsNone) {
    const Handle<CMonadGateData> monad = CDataManager::MonadGateData();
    const auto node = MakeShared<CMonadGateNodeData>(2, 1);
    node->m_Templet = MonadGateTables::Instance().m_dicMonadGateNodeTemplet.Find(936302);
    monad->SetLastBattleNode(node);
    Window->OpenMonadGateNode(CDungeonDataManager::Instance().GetDungeonData(StoryDungeon), false);
    Play({"wait CUIDungeonTeam", "seconds 0.5"});
    const Handle<Node> recommended = Window->m_NormalEnemyBattlePointText->GetNode()->Parent();

    Window->SetMonadBattlePower(1234);
    EXPECT_TRUE(recommended->IsActive());
    // The recommended power comes from the node's record in the sample tables, not from the story
    // stage with which the window was opened. The team's side is its own 1,234 plus whatever the
    // run's artifacts add.
    EXPECT_EQ(Window->m_NormalEnemyBattlePointText->GetText(), "3,000");
    EXPECT_EQ(Window->m_NormalMyBattlePointText->GetText(), Format("{0:N0}", 1234 + monad->GetArtifactPower()));

    // Taking the current stage away is the state of the gate's deck settings. The recommendation
    // is hidden together with its frame, so no number of the node before is left beside the team's
    // power.
    Window->m_CurrentDungeonData = nullptr;
    Window->SetMonadBattlePower(1234);
    EXPECT_FALSE(recommended->IsActive());
    Play({"back", "gone CUIDungeonTeam"});
}

TEST_F(DungeonTeamTest, AMonadGateNodeListsTheRewardsOfItsLastBattleNode) {
    // The stage's record is loaded with a reward before the node is built from it. The rewards
    // must come from this record, since the window itself is opened on the story stage.
    LoadRows(TEMPLET_TYPE::MonadGateNodeStageTemplet,
             R"(<Row ID="936402" GroupID="93642" NodeType="MGNT_BATTLE" DungeonID="936701" RewardID="100002"/>)");
    const Handle<CMonadGateData> monad = CDataManager::MonadGateData();
    const auto node = MakeShared<CMonadGateNodeData>(2, 1);
    node->m_Templet = MonadGateTables::Instance().m_dicMonadGateNodeTemplet.Find(936302);
    node->m_stageTemplet = MonadGateTables::Instance().m_dicMonadGateNodeStageTemplet.Find(936402);
    monad->SetLastBattleNode(node);
    Window->OpenMonadGateNode(CDungeonDataManager::Instance().GetDungeonData(StoryDungeon), false);
    Play({"wait CUIDungeonTeam", "seconds 0.5"});
    ASSERT_FALSE(Window->m_RewardSlotDatas.empty());
    // The rewards are gathered in one list and shown by another. Comparing the two sizes shows
    // that the page was filled during the opening and does not wait for a tap on its tab.
    EXPECT_EQ(Window->m_RewardScrollView->CellData()->size(), Window->m_RewardSlotDatas.size())
        << "the rewards page is filled while it is shown";
    Play({"back", "gone CUIDungeonTeam"});
}

// A cube's node tells of its cube in place of its enemies and rewards; a mock singularity battle has no season standing
// and costs nothing to restore.
TEST_F(DungeonTeamTest, ACubeNodeShowsItsCubeInPlaceOfThePagesAndAMockSingularityShowsNoStanding) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="7107" DungeonMode="DM_MONAD_BATTLE_2" SceneID="5060100"/>
        <Row ID="7109" DungeonMode="DM_MONAD_BATTLE_1" SceneID="5060100"/>)");
    // Some of the objects asked about may not exist in the layout, so an absent one counts as not
    // shown. The count of pages uses the same rule.
    const auto shown = [](const Handle<Node>& node) { return node && node->IsActive(); };
    const auto pagesShown = [&] { return std::ranges::count_if(Window->m_MonsterRewardObj, shown); };
    // The same stage is opened as a cube and then as an ordinary node. A cube hides both the
    // enemies' and the rewards' page and shows its own description; an ordinary node shows exactly
    // one of the pages. The cube comes first, so the second round also shows that its description
    // goes away again.
    for (const bool cube : {true, false}) {
        Window->OpenMonadGateNode(MakeShared<CDungeonData>(WSDungeonData{.DungeonID = 7109}), cube);
        Play({"wait CUIDungeonTeam", "seconds 0.5"});
        EXPECT_EQ(shown(Window->m_MonadGateCubeDungeonInfo), cube);
        EXPECT_EQ(pagesShown(), cube ? 0 : 1) << cube;
        if (cube) EXPECT_FALSE(shown(Window->m_MonadGateCubeTap));
        Window->CloseUI();
    }
    // The mock battle hides the season's standing and the restore of tickets, and the real one
    // shows the standing. Neither has a daily counter, and both keep the clear information. The
    // mock round runs first, so that what it hides must be brought back by the real one.
    for (const bool mock : {true, false}) {
        Window->OpenSingularity(MakeShared<CDungeonData>(WSDungeonData{.DungeonID = 7107}), mock);
        Play({"wait CUIDungeonTeam", "seconds 0.5"});
        EXPECT_EQ(shown(Window->m_CUISingularityInfo->GetNode()), !mock) << mock;
        if (mock) EXPECT_FALSE(shown(Window->m_RestoreTicketObject));
        EXPECT_TRUE(shown(Window->m_SingularityClearInfo)) << mock;
        EXPECT_FALSE(shown(Window->m_LimitCountObject)) << mock;
        Window->CloseUI();
    }
}

// Opened as a panel over a screen and turned into the deck settings in place, the window is a screen of its own when it
// closes; it leaves the panels all the same. Left among them, back went on asking the closed window and never reached
// the screens under it.
TEST_F(DungeonTeamTest, TheTeamClosedFromItsDeckSettingsIsNoLongerThePanelThatBackAsks) {
    OpenDungeon();
    EXPECT_EQ(Ui().GetCurrentUsedSubWindow(), Window);
    Window->OnClickDeckSetting();
    Play({"seconds 0.5"});
    // The window was registered as a panel and has changed its type since. At the closing it has
    // to be taken off the list of panels in spite of that type, which the empty result at the end
    // confirms.
    EXPECT_EQ(Window->m_eType, WINDOW_TYPE::WT_WINDOW);
    Window->Close();
    Play({"gone CUIDungeonTeam"});
    EXPECT_EQ(Ui().GetCurrentUsedSubWindow(), nullptr);
}

TEST_F(DungeonTeamTest, LeavingTheDefenceTeamRedrawsTheArenaUnderIt) {
    for (const char* path : {"pvp/achieve", "pvp/logInfo"}) Service.Answer(path, "{}");
    // The arena is opened first and the team over it, so that there is something underneath to
    // come back to. The number of wins is changed while the arena is covered, and it may still
    // show the old 0 until the team is left.
    const Handle<CUIPvpMain> arena = Ui().GetUI<CUIPvpMain>();
    arena->OpenUI();
    Play({"wait CUIPvpMain"});
    const Handle<Text> wins = arena->GetNode()->FindByName("AttackWin")->GetComponent<Text>();
    EXPECT_EQ(wins->GetText(), "0");
    Window->OpenPvpDefence();
    Play({"wait CUIDungeonTeam"});
    // The record changed while the team was open.
    CPVPManager::Instance().SetRankingData({.Win = 7});
    Play({"back", "gone CUIDungeonTeam"});
    EXPECT_EQ(wins->GetText(), "7");
}

TEST_F(DungeonTeamTest, TheTowersContinuousButtonStaysUsableOnlyInTheLessonThatTeachesIt) {
    // Continuous battles open with a lesson the player has not taken; its step 3 presses the button.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="7105" DungeonMode="DM_TOWER" SceneID="5060100"/>)");
    LoadRows(TEMPLET_TYPE::ContentLockTemplet,
             R"(<Row ID="1" ContentType="BATTLE_CONTINUOUS" UnLockConditionType="TUTORIAL_CLEAR"
                 UnLockConditionValue="900" OpenConditionType="TUTORIAL_CLEAR" OpenConditionValue="3,4"/>)");
    // The content manager keeps what it has read of the locks, so it is released after the new row
    // is loaded and once more at the end. Without the first release the lock of this test would
    // not be seen, and without the second it would stay for later tests.
    CUIContentManager::Instance().Release();
    Window->Open(MakeShared<CDungeonData>(WSDungeonData{.DungeonID = 7105}));
    Play({"wait CUIDungeonTeam"});
    CTutorialManager& tutorial = CTutorialManager::Instance();
    struct Case {
        bool tutorial;
        int step;
        bool usable;
    };
    // The row opens the button during the steps 3 and 4. It has to be usable at both, locked again
    // at step 5, and locked at step 3 when no tutorial is running, since the number of the step
    // means nothing by itself. The button's text is the one for continuous battles in all four
    // cases.
    for (const Case c : {Case{true, 3, true}, {true, 4, true}, {true, 5, false}, {false, 3, false}}) {
        tutorial.IsTutorial = c.tutorial;
        tutorial.CurrentTutorialStep = c.step;
        Window->SetRepeatBattleButton(7105);
        EXPECT_EQ(Window->m_RepeatBattleButton->Interactable(), c.usable) << c.tutorial << " step " << c.step;
        EXPECT_EQ(Window->m_RepeatBattleText->GetText(), GetML("SYS_CONTINUOUS_COMBAT"));
    }
    tutorial.IsTutorial = false;
    tutorial.CurrentTutorialStep = 0;
    CUIContentManager::Instance().Release();
}

TEST_F(DungeonTeamTest, AStoryTeamPlaysAStageOnlyUntilItIsClearedOrWhileItIsATutorial) {
    struct Case {
        bool cleared;
        const char* playMode;
        bool storyTeam;
    };
    // The stage has a fixed team in every case. It is used while the stage has not been cleared,
    // given up once it has, and used again after the clear when the stage is a tutorial. The row
    // is loaded anew each time because the play mode is part of it.
    for (const Case c : {Case{false, "DPM_NORMAL", true}, {true, "DPM_NORMAL", false}, {true, "DPM_TUTORIAL", true}}) {
        LoadRows(TEMPLET_TYPE::DungeonTemplet,
                 Format(R"(<Row ID="7106" DungeonMode="DM_NORMAL" SceneID="5060100" DungeonPlayMode="{0}"
                               StoryTeamSpawn="0,0,0,0"/>)",
                        c.playMode));
        CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 7106, .ClearCount = int(c.cleared)});
        Window->Open(CDungeonDataManager::Instance().GetDungeonData(7106));
        Play({"wait CUIDungeonTeam"});
        // The fixed team puts the window in another mode, the one for side stories, even though
        // the stage is an ordinary one. The editor follows it: no editing, no list of decks, and a
        // deck that is not the player's current one.
        EXPECT_EQ(Window->m_eDungeonTeamType, c.storyTeam ? DUNGEON_TEAM_TYPE::SideStory : DUNGEON_TEAM_TYPE::Dungeon)
            << c.cleared << " " << c.playMode;
        EXPECT_EQ(Window->m_StoryTeamObj->IsActive(), c.storyTeam);
        // The editor shows the fixed team, with no deck list and no editing, or the player's own decks.
        const Handle<CUITeamSetting> editor = Window->m_TeamSetting;
        EXPECT_EQ(editor->m_bEnableEdit, !c.storyTeam);
        EXPECT_EQ(editor->m_TeamScrollView->GetNode()->IsActive(), !c.storyTeam);
        EXPECT_EQ(editor->CurrentCharacterDeck == Deck(), !c.storyTeam);
    }
}

TEST_F(DungeonTeamTest, TheDeckEditorSwitchedToFromAnEventStageGoesBackToItAsAnEventOnceItsDecksAreSaved) {
    Window->OpenEvent(CDungeonDataManager::Instance().GetDungeonData(StoryDungeon));
    Play({"wait CUIDungeonTeam"});
    Window->OnClickDeckSetting();
    Play({"seconds 0.5"});
    EXPECT_EQ(Window->m_eDungeonTeamType, DUNGEON_TEAM_TYPE::DeckSetting);
    // While the deck editor is on show the window has no stage, and the number reads as 0. The
    // stage it came from is remembered apart, together with its mode, and both come back with the
    // step back.
    EXPECT_EQ(Window->SelectDungeonID(), 0);
    Deck()->AddCharactrer(1, 2);
    Play({"back", "seconds 0.5"});
    // Stepping back saves the edited deck once and leaves the window open. The mode is that of an
    // event again and not that of a plain stage, and the remembered mode is cleared so that the
    // next step back closes the window instead of switching again.
    EXPECT_EQ(Service.Requests("user/deckUpdate").size(), 1u);
    EXPECT_EQ(Window->m_eDungeonTeamType, DUNGEON_TEAM_TYPE::Event);
    EXPECT_EQ(Window->SelectDungeonID(), StoryDungeon);
    EXPECT_EQ(Window->m_eOldDungeonTeamType, DUNGEON_TEAM_TYPE::None);
    EXPECT_TRUE(Window->IsOpen);
}

TEST_F(DungeonTeamTest, TheStartButtonsFollowTheModeAndWhetherTheBattleIsAnExercise) {
    OpenDungeon();
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="7106" DungeonMode="DM_TOWER" SceneID="5060100"/>
        <Row ID="7107" DungeonMode="DM_MONAD_BATTLE_2" SceneID="5060100"/>
        <Row ID="7108" DungeonMode="DM_EVENT_CHALLENGE" SceneID="5060100"/>)");
    struct Case {
        DUNGEON_TEAM_TYPE type;
        int dungeon;
        bool exercise;
        bool mock;
        bool start, repeat, practice, singularityPractice, singularity, challenge;
    };
    using enum DUNGEON_TEAM_TYPE;
    // The last six values of a case are the buttons expected: start, repeat, practice, the
    // singularity's practice, the singularity's battle and the challenge. On a tower floor fought
    // as an exercise both practice buttons are shown. The rank challenge keeps the repeat button
    // beside its own, and a singularity shows one button in either form.
    for (const Case c : {
             // A tower floor below the best record is fought as an exercise.
             Case{Dungeon, 7106, true, false, false, false, true, true, false, false},
             Case{Dungeon, 7106, false, false, true, true, false, false, false, false},
             Case{Singularity, 7107, false, true, false, false, false, true, false, false},
             Case{Singularity, 7107, false, false, false, false, false, false, true, false},
             // The rank challenge has a button of its own in place of the start.
             Case{Event, 7108, false, false, false, true, false, false, false, true},
         }) {
        Window->m_eDungeonTeamType = c.type;
        Window->m_CurrentDungeonData = MakeShared<CDungeonData>(WSDungeonData{.DungeonID = c.dungeon});
        Window->m_bSingularityMockBattle = c.mock;
        // The mode, the stage and the mock flag are set by hand and the buttons are worked out
        // from them by this one call. The flag for an exercise is passed in, so the tower's best
        // record does not have to be set up.
        Window->SetStartButtonActive(c.exercise);
        const auto shown = [](const auto& control) { return control->GetNode()->IsActive(); };
        const auto trace = ::testing::Message() << c.dungeon << " exercise " << c.exercise << " mock " << c.mock;
        EXPECT_EQ(shown(Window->m_StartButton), c.start) << trace;
        EXPECT_EQ(shown(Window->m_RepeatBattleButton), c.repeat) << trace;
        EXPECT_EQ(Window->m_ExerciseButton->IsActive(), c.practice) << trace;
        EXPECT_EQ(Window->m_SingularityExerciseButton->IsActive(), c.singularityPractice) << trace;
        EXPECT_EQ(Window->m_BtnSingularityBattle->IsActive(), c.singularity) << trace;
        EXPECT_EQ(Window->m_EventChallengeButton->IsActive(), c.challenge) << trace;
    }
}

TEST_F(DungeonTeamTest, AMonadBattlesTopBarCountsTheGatesCurrenciesAndHasNoWayBackDuringACube) {
    OpenDungeon();
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="7109" DungeonMode="DM_MONAD_BATTLE_1" SceneID="5060100"/>)");
    const Handle<CMonadGateData> monad = CDataManager::MonadGateData();
    const Handle<CUITopMenu> top = Ui().m_UITopMenu;
    for (const bool cube : {false, true}) {
        // A list with one cube makes the gate count as being inside a cube, and an empty one ends
        // that. The assertion below checks this reading before the window is opened, as the way
        // back depends on it.
        monad->SetCubeList(cube ? std::vector<WSMonadGateCubeData>{{.PositionGroupID = 1, .CubeID = 1}}
                                : std::vector<WSMonadGateCubeData>{});
        ASSERT_EQ(monad->IsPlayCube(), cube);
        Window->OpenMonadGateNode(MakeShared<CDungeonData>(WSDungeonData{.DungeonID = 7109}), false);
        Play({"wait CUIDungeonTeam", "seconds 0.5"});
        // The button for going back is missing only during a cube. The title stays in both cases,
        // and neither the all-menu button nor the stamina counter belongs to a gate battle's bar.
        EXPECT_EQ(top->IsEnableFlag(TOPMENU_MASKTYPE::TT_BACK), !cube) << cube;
        EXPECT_TRUE(top->IsEnableFlag(TOPMENU_MASKTYPE::TT_TITLE));
        EXPECT_FALSE(top->IsEnableFlag(TOPMENU_MASKTYPE::TT_ALL_MENU));
        EXPECT_FALSE(top->IsEnableFlag(TOPMENU_MASKTYPE::TT_STAMINA)) << cube;
    }
    monad->SetCubeList(std::vector<WSMonadGateCubeData>{});
}

TEST_F(DungeonTeamTest, AnIslandBattlesTeamRulesComeFromItsGroupRecord) {
    OpenDungeon();
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="7110" DungeonMode="DM_EXPLORATION_NORMAL" SceneID="5060100"/>
                <Row ID="7111" DungeonMode="DM_EXPLORATION_SPOT_BOSS" SceneID="5060100"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet,
             R"(<Row ID="71101" DungeonMode="DM_EXPLORATION_NORMAL" Level="1" DungeonID="7110"
                     TeamConditionGroupIDList="1"/>)");
    Window->OpenRuinIslandBattle(MakeShared<CDungeonData>(WSDungeonData{.DungeonID = 7110}));
    Play({"wait CUIDungeonTeam"});
    ASSERT_TRUE(Window->BanInfo());
    // The group record names condition list 1, which in the sample data bans mages, written as -1.
    // The rules are found through the stage's number in the group table, since the battle's own
    // row has none.
    EXPECT_EQ(Window->BanInfo()->m_ClassBanDic.at(CHARACTER_CLASS_TYPE::CCT_MAGE), -1);
    // Without a group record the battle has no rules at all.
    Window->OpenRuinIslandBattle(MakeShared<CDungeonData>(WSDungeonData{.DungeonID = 7111}));
    Play({"seconds 0.5"});
    // Stage 7111 has no group record, and the result is no rule set at all rather than an empty
    // one. It is opened over the stage with rules, so the test also shows that the old rules do
    // not remain.
    EXPECT_FALSE(Window->BanInfo());
}

// A group that sets team conditions whose list the server did not send leaves an empty rule set and says so.
TEST_F(DungeonTeamTest, AStageWhoseConditionsTheServerDidNotSendHasEmptyRules) {
    OpenDungeon();
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="7112" DungeonMode="DM_GOLD" SceneID="5060100"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet,
             R"(<Row ID="71121" DungeonMode="DM_GOLD" Level="1" DungeonID="7112" TeamConditionGroupIDList="1"/>)");
    // The dungeon data is built with a number and nothing else, so the list of conditions that the
    // service would send is not there, although the group record says that the stage has
    // conditions. That contradiction is what gets logged.
    Window->Open(MakeShared<CDungeonData>(WSDungeonData{.DungeonID = 7112}));
    StepUntil([&] { return !Logged.empty(); });
    ASSERT_FALSE(Logged.empty());
    EXPECT_THAT(Logged.front(), testing::HasSubstr("Not found ConditionIDList. id : 7112"));
    // The rule set exists but bans nothing, so the team is not refused on account of it. This
    // differs from a stage without conditions, which has no rule set.
    ASSERT_TRUE(Window->BanInfo());
    EXPECT_TRUE(Window->BanInfo()->m_ClassBanDic.empty());
    EXPECT_TRUE(Window->BanInfo()->m_ElemetBanDic.empty());
}

TEST_F(DungeonTeamTest, StartingWithTooFewTicketsOffersTheRestoreAndSendsNoStart) {
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":81001,"BuyCount":0}]})");
    CPlayer::SetTicket({.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 4, .ResetTime = "2030-01-01"});
    ASSERT_TRUE(RefreshShop());
    OpenDungeon();
    ASSERT_TRUE(StepUntil([&] { return !Window->m_TicketProductList.empty(); }));
    // Four stamina do not pay for 5, so the press leads to the shop's offer and not to a start. It
    // takes the same way as the restore button, which is why the list of products has to have
    // arrived before.
    Window->OnClickButtonStartBattle();
    Play({"wait CUIBuyTicketPopup"});
    Ui().GetUI<CUIBuyTicketPopup>()->Close();
    Play({"gone CUIBuyTicketPopup"});

    // With nothing left to buy the button says so and opens nothing.
    Window->m_TicketProductList.clear();
    Window->OnClickButtonStartBattle();
    Step(30);
    EXPECT_FALSE(Ui().IsOpen("CUIBuyTicketPopup"));
    EXPECT_TRUE(Service.Requests("dungeon/start").empty());
    // After the list has been emptied the press opens nothing and sends nothing, and the entering
    // flag is down again. Were it left up, the button would stay dead even after tickets had been
    // found.
    EXPECT_FALSE(Window->m_bEnteringDungeon);
}

TEST_F(DungeonTeamTest, AContinuingRunFromTheTeamWindowPlaysThisStageAndEveryOneAfterItInTheArea) {
    OpenDungeon(StoryDungeon);
    // The lock on continuing runs is taken off by hand, because the sample player need not have
    // opened that feature. What matters here is the number of stages that the run will cover.
    Window->m_bAutoContinueContentLock = false;
    Window->OnClickAutoContinueBattle();
    Play({"wait CUIAutoContinueBattleSettingPopup"});
    Ui().GetUI<CUIAutoContinueBattleSettingPopup>()->OnClickStartBattle();
    const auto stages = StageTables::Instance().GetDungeonTemplets(Window->CurrentDungeonTemplet()->AreaID);
    const auto self = std::ranges::find(stages, StoryDungeon, &CDungeonTemplet::ID);
    ASSERT_NE(self, stages.end());
    // The stage was cleared before, and is played again all the same.
    EXPECT_EQ(CRepeatBattleManager::RepeatMaxCount, int(stages.end() - self));
    ASSERT_TRUE(StepUntil([] { return CSceneManager::Instance().LoadingTargetScene == SCENE_TYPE::DUNGEON; }));
    CRepeatBattleManager::IsRepeatBattle = false;
}

TEST_F(DungeonTeamTest, AStagesFirstClearRewardsAreMarkedFirstUntilClearedAndReceivedAfter) {
    OpenDungeon();
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="7112" DungeonMode="DM_SIDESTORY" SceneID="5060100" FirstRewardID="91" RewardID="92"/>
                <Row ID="7950101" DungeonMode="DM_TOWER" SceneID="5060100" FirstRewardID="91" RewardID="92"/>)");
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="91" StaticGroupID="91"/><Row ID="92" StaticGroupID="92"/>)");
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet,
             R"(<Row ID="1" GroupID="91" Type="RIT_PIECE" TypeID="2000001" MinCount="5" MaxCount="5"/>
                <Row ID="2" GroupID="92" Type="RIT_PIECE" TypeID="2000002" MinCount="1" MaxCount="1"/>)");
    const auto stage = StageTables::Instance().GetDungeonTemplet(7112);
    for (const bool cleared : {false, true}) {
        // The same stage is drawn twice with the flag for a clear passed in. Two kinds of reward
        // are expected each time, and only the first-clear one is marked: as a first reward before
        // the clear, and as received after it.
        Window->SetRewardItemSlots(stage, cleared);
        const auto& slots = Window->m_RewardSlotDatas;
        ASSERT_EQ(slots.size(), 2u) << cleared;
        // The rewards of every clear carry no mark.
        const auto marked = [](const auto& slot) { return slot->IsFirst || slot->IsRewarded; };
        ASSERT_EQ(std::ranges::count_if(slots, marked), 1) << cleared;
        const auto first = *std::ranges::find_if(slots, marked);
        EXPECT_EQ(first->IsFirst, !cleared);
        EXPECT_EQ(first->IsRewarded, cleared);
        EXPECT_EQ(first->Count, 5);
    }

    // A tower floor marks its first-clear rewards by the player's own record of the floor, whatever the window was
    // told.
    constexpr int TowerFloor = 7950101;
    const auto floor = StageTables::Instance().GetDungeonTemplet(TowerFloor);
    for (const bool cleared : {false, true}) {
        if (cleared) CDungeonDataManager::Instance().SetDungeonData({.DungeonID = TowerFloor, .ClearCount = 1});
        // The flag passed in is the opposite of the player's record on purpose. The marks have to
        // follow the record, so a floor without a clear shows the first reward even though the
        // call says that it was cleared.
        Window->SetRewardItemSlots(floor, !cleared);
        const auto& slots = Window->m_RewardSlotDatas;
        ASSERT_EQ(slots.size(), 2u) << cleared;
        // The two rewards are told apart by their amounts, 5 for the first clear and 1 for every
        // clear. The marks cannot serve for that here, as they are what is being checked.
        const auto first = std::ranges::find(slots, 5, [](const auto& slot) { return slot->Count; });
        ASSERT_NE(first, slots.end());
        EXPECT_EQ((*first)->IsFirst, !cleared);
        EXPECT_EQ((*first)->IsRewarded, cleared);
        const auto every = std::ranges::find(slots, 1, [](const auto& slot) { return slot->Count; });
        ASSERT_NE(every, slots.end());
        EXPECT_FALSE((*every)->IsFirst || (*every)->IsRewarded);
    }
}

// The continuous-battle lock names the stage that starts the tutorial which lifts it; a lock lifted by anything
// else has no tutorial to name, and the refusal says nothing.
TEST_F(DungeonTeamTest, TheLockedContinuousButtonNamesTheStageOfItsTutorial) {
    OpenDungeon();
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="7113" DungeonMode="DM_TOWER" SceneID="5060100"/>)");
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Row ID="40" TriggerValue="7113"/>)");
    // Loads the lock with the given condition, lets the content manager forget what it had read,
    // and opens the window again, since the button is set at the opening. The press is then made
    // through the handler, because a locked button would not take a tap.
    const auto refuse = [this](std::string_view condition) {
        LoadRows(TEMPLET_TYPE::ContentLockTemplet,
                 Format(R"(<Row ID="1" ContentType="BATTLE_CONTINUOUS" UnLockConditionType="{0}"
                     UnLockConditionValue="40" LockTextID="LOCK_BATTLE_CONTINUOUS"/>)",
                        condition));
        CUIContentManager::Instance().Release();
        Window->Open(MakeShared<CDungeonData>(WSDungeonData{.DungeonID = 7113}));
        Play({"wait CUIDungeonTeam"});
        EXPECT_FALSE(Window->m_RepeatBattleButton->Interactable());
        Window->OnClickRepectBattleBtn();
        Step();
        EXPECT_FALSE(Ui().IsOpen("CUIRepeatBattleSettingPopup"));
    };

    // The lock waits for tutorial 40, and the tutorial table says that 40 is started by stage
    // 7113. The message names that stage, so the player knows where to go. In the second case the
    // condition is of another kind, and the number 40 must not be looked up among the tutorials.
    refuse("TUTORIAL_CLEAR");
    const std::string name = StageTables::Instance().GetDungeonTemplet(7113)->SeasonFullName();
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_CONTENT_LOCK_MSG", name) + "\"", "seconds 3"});

    refuse("DUNGEON_CLAER");
    EXPECT_FALSE(Ui().IsOpen("CUIMessageBox"));
    CUIContentManager::Instance().Release();
}

// Members that share an element light its mark; the sweep views' row lights none and ignores taps, and a slot filled
// outside the editor, as the world boss windows fill theirs, still offers the edit control.
TEST_F(DungeonTeamTest, TheMemberRowMarksSharedElementsOnlyInTheEditor) {
    constexpr size_t Fire = size_t(CHARACTER_ELEMENT_TYPE::CET_FIRE), Water = size_t(CHARACTER_ELEMENT_TYPE::CET_WATER);
    for (const auto [uid, id] : {std::pair{4, 2000004}, {6, 2000006}})
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = uid, .ID = id, .Level = 10});
    // Kael and UID 4 are both of fire and stand in the first two slots. The third and fourth slots
    // hold heroes who share no element with another member, so their marks have to stay out.
    for (const auto [slot, uid] : {std::pair{1, 4}, {2, 6}, {3, 2}}) Deck()->AddCharactrer(slot, uid);
    OpenDungeon();
    const Handle<CUITeamSettingCharacterItem> row = Window->m_TeamSetting->m_TeamSettingCharacterItem;
    const auto lit = [&](size_t slot, size_t element) {
        return row->m_SlotItems.at(slot)->m_CpUpEffects.at(element)->IsActive();
    };
    EXPECT_TRUE(lit(0, Fire) && lit(1, Fire));
    EXPECT_FALSE(lit(2, Water) || lit(2, Fire) || lit(3, Fire));

    int tapped = 0;
    row->m_OnClickSlot = [&tapped](const Shared<CCharacterData>&) { ++tapped; };
    // The sweep's view fills the same row with the same team. The marks must go out although the
    // elements still match, and a tap on a slot must not reach the callback that was set just
    // before.
    row->SetDeckRaidSweep(Deck());
    EXPECT_FALSE(lit(0, Fire) || lit(1, Fire));
    row->m_SlotItems[0]->OnClickThisItem();
    EXPECT_EQ(tapped, 0);

    const Handle<CUITeamSettingCharacterSlotItem> slot = row->m_SlotItems[0];
    // The sweep's view has left the slot without its edit control. Filling it through the short
    // form of SetData brings the control back, so a slot that was used for a sweep can serve
    // elsewhere afterwards.
    EXPECT_FALSE(slot->m_bShowEditCharacter);
    slot->SetData(0, Deck()->GetCharacterDataByIndex(0), {}, -1);
    EXPECT_TRUE(slot->m_bShowEditCharacter);

    // A borrowed member is always described by the server, as its lender equips it.
    const Shared<CCharacterDeck> current = CPlayer::Deck().CurrentCharacterDeck();
    ASSERT_TRUE(current);
    // The current deck is told that a hero with the UID 9902 was lent by 4401. The long press has
    // to ask the service for exactly that pair, even though the slot was filled with one of the
    // player's own heroes. Both fields go back to 0 at the end.
    current->SupporterUserUID = 4401;
    current->SupporterCharUID = 9902;
    slot->SetData(0, nullptr, Deck()->GetCharacterDataByIndex(0), true, false, false, {}, -1, -1, -1);
    slot->OnLongClickThisItem();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("character/info").empty(); }));
    const auto sent = Service.Requests("character/info").back();
    EXPECT_EQ(sent["UserUID"].AsString(), "4401");
    EXPECT_EQ(sent["CharUID"].AsString(), "9902");
    current->SupporterUserUID = current->SupporterCharUID = 0;
}

TEST_F(DungeonTeamTest, TheChargeLabelTheInfiltrateHelpAndTheGuildGradeEachOpenWhatTheyExplain) {
    OpenDungeon();
    // Each of the three explanations is opened from the control that it belongs to. The charge tip
    // has an area of its own for closing, the infiltration's help is a popup, and the guild
    // grade's tip opens and closes with taps on the same label.
    Play({"tap BattlePower/Charge", "wait CPChargeTip/CPChargeTipPanel", "shot team-cp-charge.png",
          "tap CPChargeTip/CloseCPChargeTip", "gone CPChargeTip/CPChargeTipPanel"});

    Window->OpenInfiltrate(CDungeonDataManager::Instance().GetDungeonData(StoryDungeon));
    Play({"wait InfiltrateBuffs/InfiltrateHelp", "tap InfiltrateBuffs/InfiltrateHelp", "wait CUIInfiltrateHelpPopup",
          "seconds 0.6", "shot team-infiltrate-help.png"});
    Ui().GetUI<CUIInfiltrateHelpPopup>()->OnClickClose();
    Play({"gone CUIInfiltrateHelpPopup"});

    Window->OpenGuildDungeon(CDungeonDataManager::Instance().GetDungeonData(StoryDungeon));
    Play({"wait Limits/GuildDungeonRank", "tap Limits/GuildDungeonRank", "wait GuildDungeonRankTip",
          "shot team-guild-grade.png", "tap Limits/GuildDungeonRank", "gone GuildDungeonRankTip"});
}

TEST_F(DungeonTeamTest, ClosingSavesTheChangedDecksOnlyForTheModesThatGoBackToTheirOpener) {
    struct Case {
        const char* name;
        std::function<void(CUIDungeonTeam&)> open;
        SCENE_TYPE scene;
        bool saved;
    };
    const auto stage = [] { return CDungeonDataManager::Instance().GetDungeonData(StoryDungeon); };
    // The first two cases leave towards the lobby and save. Over a battle, for a guild dungeon and
    // for remains that were not started, closing must not send the decks, although each case makes
    // an edit beforehand.
    const Case cases[] = {
        {"stage", [&](CUIDungeonTeam& w) { w.Open(stage()); }, SCENE_TYPE::LOBBY, true},
        // Closed while it shows the deck editor, a stage's window still owes the server the edits made there.
        {"deck editor over a stage",
         [&](CUIDungeonTeam& w) {
             w.Open(stage());
             w.OnClickDeckSetting();
         },
         SCENE_TYPE::LOBBY, true},
        {"stage over a battle", [&](CUIDungeonTeam& w) { w.Open(stage()); }, SCENE_TYPE::DUNGEON, false},
        {"guild dungeon", [&](CUIDungeonTeam& w) { w.OpenGuildDungeon(stage()); }, SCENE_TYPE::LOBBY, false},
        {"remains without a start", [](CUIDungeonTeam& w) { w.OpenPveRemains(3); }, SCENE_TYPE::LOBBY, false},
    };
    const Handle<CUIWindow> bar = Ui().m_UITopMenu.As<CUIWindow>();
    const SCENE_TYPE scene = CSceneManager::Instance().CurrentScene;
    for (const Case& c : cases) {
        CSceneManager::Instance().CurrentScene = c.scene;
        // The bar is shown before each case, so that its being hidden at the end can only come
        // from closing the window over a battle. The scene is set by hand, as the window reads it
        // to learn where it was opened.
        if (bar) bar->SetHideUI(false);
        const size_t before = Service.Requests("user/deckUpdate").size();
        c.open(*Window);
        Play({"wait CUIDungeonTeam"});
        // The second slot goes to Sorrel when Lunette stands there and to Lunette otherwise. The
        // deck therefore really changes in every round, whatever the round before left behind, and
        // a save that does not come cannot be put down to an unchanged team.
        Deck()->AddCharactrer(1, Deck()->GetCharacter(1) == 2 ? 3 : 2);
        Window->Close();
        Play({"gone CUIDungeonTeam", "seconds 0.5"});
        // The count from before the opening is subtracted, because earlier cases have left
        // requests on record. The result has to be one save or none, so a deck that is sent twice
        // is noticed as well.
        EXPECT_EQ(Service.Requests("user/deckUpdate").size() - before, c.saved ? 1u : 0u) << c.name;
        if (bar && c.scene == SCENE_TYPE::DUNGEON) EXPECT_TRUE(bar->IsHideUI) << c.name;
    }
    CSceneManager::Instance().CurrentScene = scene;

    // A side story's stage leaves the way back to the side story's own back step: with none open, none opens.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="7112" DungeonMode="DM_SIDESTORY" SceneID="5060100"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 7112, .ClearCount = 1});
    // This stage is opened and closed without an edit. What is checked is that the closing does
    // not bring up the side story's screen by itself when that screen was not open before.
    Window->Open(CDungeonDataManager::Instance().GetDungeonData(7112));
    Play({"wait CUIDungeonTeam"});
    Window->Close();
    Play({"gone CUIDungeonTeam", "seconds 0.5"});
    EXPECT_FALSE(Ui().IsOpen("CUISideStory"));
}

TEST_F(DungeonTeamTest, ATacticsDecksNewNameGoesBackToItsScreenWithoutARequest) {
    const auto popup = Ui().GetUI<CUITeamNameEditPopup>();
    std::string given;
    // The current deck is used as the tactics deck, which makes a wrong turn visible: a rename of
    // the ordinary kind would send a deck save and write the name into this very deck. The name is
    // expected in the callback and nowhere else.
    popup->OepnTacticsDeck(Deck(), [&given](const std::string& name) { given = name; });
    Play({"wait CUITeamNameEditPopup", "type NameInput Vanguard", "tap Confirm", "gone CUITeamNameEditPopup"});
    EXPECT_EQ(given, "Vanguard");
    EXPECT_TRUE(Service.Requests("user/deckUpdate").empty());
    EXPECT_EQ(Deck()->DeckName, "");
}

TEST_F(DungeonTeamTest, AChainPlaceFlaresUpOnlyWhereItsBuffWorksAfterTheLongPauseOnOpeningOrTheShortOneAfterASwap) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 4, .ID = 2000004, .Level = 10});
    for (const auto& [slot, uid] : {std::pair{1, 2}, {2, 3}, {3, 4}}) Deck()->AddCharactrer(slot, uid);
    Window->OpenDeckSetting(true);
    Play({"wait CUIDungeonTeam"});
    // One place of the chain, the second, is watched and filled directly with different heroes.
    // The flare at this place should depend on the hero and on the length of the pause, not on
    // what the rest of the team does.
    const auto slot = Window->m_TeamSetting->m_TeamSettingChainItem->m_SlotItems.at(1);
    const auto burst = [&] { return slot->m_SkillChainSlotBurstEffect->IsActive(); };
    const auto kael = CPlayer::CharacterInventory().GetCharacter(1);
    const auto lunette = CPlayer::CharacterInventory().GetCharacter(2);
    struct Case {
        Shared<CCharacterData> member;  // Lunette's rally works from any place, Kael's opening from the first only
        bool delay;
        float dark, lit;  // seconds after which the flare is still out, and after which it shows
    };
    // Each case gives a moment at which the flare must still be out and a later one at which it is
    // judged. The long pause ends between 0.4 and 0.6 seconds and the short one between 0.05 and
    // 0.15. Kael is watched for a whole second, as his effect does not work from the second place
    // and must never flare there.
    for (const Case& c : {Case{lunette, true, 0.4f, 0.6f}, {lunette, false, 0.05f, 0.15f}, {kael, false, 0.6f, 1}}) {
        slot->SetData(c.member, 1, {}, true, c.delay);
        // Filling the slot puts out a flare that is still burning from the case before. Without
        // that the second case would start with the first one's flare and could not show its own
        // pause.
        EXPECT_FALSE(burst());
        Play({Format("seconds {0}", c.dark)});
        EXPECT_FALSE(burst()) << c.member->ID() << " " << c.delay;
        Play({Format("seconds {0}", c.lit - c.dark)});
        EXPECT_EQ(burst(), c.member == lunette) << c.member->ID() << " " << c.delay;
    }
    // With the flag for the flare off the place is filled quietly. The wait of 0.6 seconds is as
    // long as the one that was enough for the long pause, so a flare that was merely delayed would
    // be visible by then.
    slot->SetData(lunette, 1, {}, false);
    Play({"seconds 0.6"});
    EXPECT_FALSE(burst()) << "a filling without the flare leaves it out";
}
