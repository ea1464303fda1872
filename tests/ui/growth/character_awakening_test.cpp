/*
 * Checks the awakening hall at two levels. The summary tests load small tables, set the held
 * levels and compare the text that SummaryOf builds from a group, with no window open. The hall
 * test enters the lobby, opens the window and follows its reset button, its counter and the sound
 * it plays on the way back from a board. Both set levels through the shared awakening data and
 * then ask it for the group of one type.
 */
#include "ui/growth/character_awakening.h"

#include "base/format.h"
#include "data/battle/level_indexes.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/data_manager.h"
#include "foundation/text.h"
#include "player/characters/awakening.h"
#include "ui/controls/button.h"
#include "ui/display/stat_texts.h"
#include "ui/growth/awakening_upgrade.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

// The sample tables come first, and each test then loads rows of its own for the boards it sums
// up.
struct AwakeningSummaryTest : TableTest {
    AwakeningSummaryTest() { LoadSampleTables(); }
};

// A class board whose nodes name neither a class nor a sub-class: the lines still come, with an empty name in them.
TEST_F(AwakeningSummaryTest, NormalBuffNodesOfOneFamilyMakeOneLineAndOthersALineEach) {
    // Node 1 gives no node type and still comes out as the main node in the expected text. The
    // description of each node is a text that takes one value, so every line of the summary
    // carries the number worked out for it.
    LoadRows(TEMPLET_TYPE::CharacterAwakeningNodeTemplet, R"(
        <Defaults AwakeningType="JOB" AwakeningGroupID="7200202" NodeDescID="SYS_MINUTE_AFTER"/>
        <Row ID="1" AwakeningLevelGroupID="1" ConnectionNodeIDList="2,3,4"/>
        <Row ID="2" AwakeningLevelGroupID="2" AwakeningNodeType="ANT_NORMAL"/>
        <Row ID="3" AwakeningLevelGroupID="3" AwakeningNodeType="ANT_NORMAL"/>
        <Row ID="4" AwakeningLevelGroupID="4" AwakeningNodeType="ANT_NORMAL"/>)");
    LoadRows(TEMPLET_TYPE::CharacterAwakeningLevelTemplet, R"(
        <Defaults AwakeningType="JOB" AwakeningLevel="1" OptionType="IOT_BUFF"/>
        <Row ID="1" AwakeningLevelGroupID="1" BuffIDList="AWK_ATK_01"/>
        <Row ID="2" AwakeningLevelGroupID="2" BuffIDList="AWK_ATK_01"/>
        <Row ID="3" AwakeningLevelGroupID="3" BuffIDList="AWK_ATK_02"/>
        <Row ID="4" AwakeningLevelGroupID="4" BuffIDList="AWK_DEF_01"/>)");
    // The two AWK_ATK buffs on normal nodes add up to 10 + 20 = 30, and AWK_DEF_01 keeps its 5 on
    // a line of its own. The main node has AWK_ATK_01 too but stays out of the sum, which would
    // otherwise be 40.
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(
        <Defaults Level="1" ApplyingType="OAT_ADD"/>
        <Row ID="1" BuffID="AWK_ATK_01" StatType="ST_ATK" Value="10"/>
        <Row ID="2" BuffID="AWK_ATK_02" StatType="ST_ATK" Value="20"/>
        <Row ID="3" BuffID="AWK_DEF_01" StatType="ST_DEF" Value="5"/>)");
    const auto board = CDataManager::AwakeningData();
    // Each pair is a node and the level held, so all four nodes stand at level 1.
    board->SetUserNodeDatas({{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    const auto group = board->GetGroupData(AWAKENING_TYPE::JOB);
    ASSERT_TRUE(group);

    const auto desc = [](std::string value) { return GetML("SYS_MINUTE_AFTER", value); };
    // The main node's value is written by the same helper that formats buff values elsewhere, so
    // the test does not fix that format itself.
    const std::string main =
        CUtilUI::GetStatBuffValue(CBuffTempletContainer::Instance().GetBuffTemplet("AWK_ATK_01", 1), true);
    // The main node's heading takes the board's name and the level held, here an empty name and 1.
    // A blank line parts it from the normal nodes, whose lines follow in the order of their first
    // nodes.
    const std::string expected = GetML("SYS_GIFT_ENCHANT_INFO_MAIN_NODE_01", "", 1) + "\n" + desc(main) + "\n\n" +
                                 GetML("SYS_GIFT_ENCHANT_INFO_SUB_NODE_01", "") + "\n" + desc("30") + "\n" + desc("5");
    EXPECT_EQ(CUICharacterAwakeningStatusInfoCtr::SummaryOf(*group), expected);
}

// A utility board: the main node tells its event bonus, the normal stat nodes of one stat add up on one line joined
// by " / ", their buff nodes of one bonus kind add up, and a node of another kind of option shows nothing.
TEST_F(AwakeningSummaryTest, UtilityNodesAddUpTheirStatsAndTheirBonusesByKind) {
    LoadRows(TEMPLET_TYPE::CharacterAwakeningNodeTemplet, R"(
        <Defaults AwakeningType="UTILITY" AwakeningGroupID="7200203" NodeDescID="SYS_MINUTE_AFTER"
                  AwakeningNodeType="ANT_NORMAL"/>
        <Row ID="1" AwakeningLevelGroupID="1" AwakeningNodeType="ANT_MAIN" ConnectionNodeIDList="2,3,4,5,6,7"/>
        <Row ID="2" AwakeningLevelGroupID="2"/>
        <Row ID="3" AwakeningLevelGroupID="3"/>
        <Row ID="4" AwakeningLevelGroupID="4"/>
        <Row ID="5" AwakeningLevelGroupID="5"/>
        <Row ID="6" AwakeningLevelGroupID="6"/>
        <Row ID="7" AwakeningLevelGroupID="7"/>)");
    // The normal nodes give ST_ATK 10 + 15 = 25, ST_DEF 4 and EBT_GOLD 3 + 2 = 5. The main node's
    // 7 of EBT_GOLD is told apart from them, or the sum would be 12. Node 7 has a bonus kind and a
    // value, yet its option is neither a stat nor a buff, so the 9 appears nowhere.
    LoadRows(TEMPLET_TYPE::CharacterAwakeningLevelTemplet, R"(
        <Defaults AwakeningType="UTILITY" AwakeningLevel="1" OptionType="IOT_BUFF"/>
        <Row ID="1" AwakeningLevelGroupID="1" BuffType="EBT_GOLD" BuffValue="7"/>
        <Row ID="2" AwakeningLevelGroupID="2" OptionType="IOT_STAT" StatType="ST_ATK" ApplyingType="OAT_ADD" OptionValue="10"/>
        <Row ID="3" AwakeningLevelGroupID="3" OptionType="IOT_STAT" StatType="ST_ATK" ApplyingType="OAT_ADD" OptionValue="15"/>
        <Row ID="4" AwakeningLevelGroupID="4" OptionType="IOT_STAT" StatType="ST_DEF" ApplyingType="OAT_ADD" OptionValue="4"/>
        <Row ID="5" AwakeningLevelGroupID="5" BuffType="EBT_GOLD" BuffValue="3"/>
        <Row ID="6" AwakeningLevelGroupID="6" BuffType="EBT_GOLD" BuffValue="2"/>
        <Row ID="7" AwakeningLevelGroupID="7" OptionType="IOT_CHAIN_DAMAGE" BuffType="EBT_DROP" BuffValue="9"/>)");
    const auto board = CDataManager::AwakeningData();
    board->SetUserNodeDatas({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}});
    const auto group = board->GetGroupData(AWAKENING_TYPE::UTILITY);
    // The group is dereferenced below, so the test has to end here if the type has none.
    ASSERT_TRUE(group);

    const std::string utility = GetML("SYS_GIFT_CATEGORY_UTILITY");
    // The stats share one line and the bonuses come on the next, whatever the nodes' order in the
    // table. The utility name fills both headings, where the class board above left it empty.
    const std::string expected = GetML("SYS_GIFT_ENCHANT_INFO_MAIN_NODE_01", utility, 1) + "\n" +
                                 GetML("SYS_MINUTE_AFTER", 7) + "\n\n" +
                                 GetML("SYS_GIFT_ENCHANT_INFO_SUB_NODE_01", utility) + "\n" +
                                 CUtilUI::GetOptionText(STAT_TYPE::ST_ATK, OPTION_APPLYING_TYPE::OAT_ADD, 25) + " / " +
                                 CUtilUI::GetOptionText(STAT_TYPE::ST_DEF, OPTION_APPLYING_TYPE::OAT_ADD, 4) + "\n" +
                                 GetML("SYS_MINUTE_AFTER", 5);
    EXPECT_EQ(CUICharacterAwakeningStatusInfoCtr::SummaryOf(*group), expected);
}

}  // namespace

namespace {

// Enters the lobby with dungeon 100101 cleared and with empty answers standing ready for three
// requests, all set in the constructor so that they are in place before the test's first step.
struct AwakeningHallTest : LobbyUITest {
    AwakeningHallTest() {
        CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 100101, .ClearCount = 1});
        for (const char* path : {"gift/info", "synchro/info", "facility/info"}) Service.Answer(path, "{}");
    }

    // Reads the last one-shot from the audio source on the main camera's node. With no main
    // camera, no source or nothing played yet it gives an empty string, so a sound that never came
    // shows up as a failed comparison and not as a crash.
    static std::string LastInterfaceSound() {
        const Handle<Camera> camera = Camera::Main();
        const Handle<AudioSource> source = camera ? camera->GetNode()->GetComponent<AudioSource>() : nullptr;
        const auto shot = source ? source->LastOneShot() : std::nullopt;
        return shot ? std::string(shot->Clip.Name()) : std::string();
    }
};

// Without a node held the reset cannot be asked for and each type counts from nothing; coming back from a board the
// hall greets the player with the return sound instead of its own.
TEST_F(AwakeningHallTest, TheResetWaitsForANodeAndTheReturnFromABoardHasItsOwnSound) {
    EnterLobby();
    const auto board = CDataManager::AwakeningData();
    // Held nodes are cleared by hand, so the test does not depend on what entering the lobby put
    // there.
    board->SetUserNodeDatas(std::vector<WSGiftData>{});
    const auto hall = Ui().GetUI<CUICharacterAwakening>();
    hall->Open();
    Play({"wait CUICharacterAwakening/Types", "seconds 1"});
    const auto restore = hall->GetNode()->FindByName("Restore")->GetComponent<CUIButton>();
    EXPECT_FALSE(restore->Interactable());
    const auto elemental = board->GetGroupData(AWAKENING_TYPE::ELEMENTAL);
    ASSERT_TRUE(elemental);
    const auto count = hall->GetNode()->FindByName("Type1")->FindByName("Count")->GetComponent<Text>();
    // The total is taken from the group and not written as a number, so the check holds when the
    // board's table grows.
    EXPECT_EQ(count->GetText(), Format("0/{0}", elemental->TotalNodeCount));

    board->SetUserNodeDatas({{7200301, 2}});
    // The data alone does not redraw the window; SetPage does, and it keeps the same button and
    // text, so the handles found above stay good.
    hall->SetPage();
    EXPECT_TRUE(restore->Interactable());
    // The first number counts levels and not nodes: one node held at level 2 shows 2.
    EXPECT_EQ(count->GetText(), Format("2/{0}", elemental->TotalNodeCount));

    hall->OnClickAwakening(AWAKENING_TYPE::ELEMENTAL);
    Play({"wait CUICharacterAwakeningUpgrade/MainNode/Root", "seconds 1"});
    // The interface sounds play at the main camera.
    const Handle<Node> listener = Node::Create("Listener");
    // The camera is made only once the board is open, so the sounds of opening the hall and the
    // board cannot be mistaken for that of the return.
    listener->AddComponent<Camera>()->IsMain = true;
    Play({"back", "wait CUICharacterAwakening/Types"});
    EXPECT_EQ(LastInterfaceSound(), "Ui_PVP_Matching_Enter");
    // The camera must not outlive the test, since LastInterfaceSound reads whichever camera is the
    // main one.
    listener->DestroyNow();
}

}  // namespace
