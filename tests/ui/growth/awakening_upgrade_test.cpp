/*
 * Opens the awakening board, its node card and its reset popup in a running lobby and checks what
 * they show. A board's connections are images named "from->to", so the tests read its layout from
 * the names and visibility of those nodes. Held levels are set straight into the awakening data,
 * and tests that need exact costs or positions load their own rows after entering the lobby.
 * Windows open and redraw over several frames, so each check of a window follows a wait for one of
 * its nodes or for some seconds.
 */
#include "ui/growth/awakening_upgrade.h"

#include "data/templet_type.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/data_manager.h"
#include "player/characters/awakening.h"
#include "tests/data/table_test.h"
#include "ui/controls/toggle.h"
#include "ui/lists/simple_lists.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

// Dungeon 100101 counts as cleared from the constructor on, before any test enters the lobby.
struct AwakeningUpgradeTest : LobbyUITest {
    AwakeningUpgradeTest() { CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 100101, .ClearCount = 1}); }

    // A line that does not exist and one that is hidden, itself or through a parent, both count as
    // not shown. The name must match in full, as in "7200301->7200302".
    static bool ShownLine(const Handle<Node>& board, const std::string& name) {
        const Handle<Node> line = board->FindByName(name);
        return line && line->IsActiveInTree();
    }
};

// The earth board: the main node leads to two nodes, the first of which leads on to a third. The walk goes down each
// path before the next, and the lines come in that order.
TEST_F(AwakeningUpgradeTest, TheLinesFollowEachPathToItsEndBeforeTheNext) {
    EnterLobby();
    Ui().GetUI<CUICharacterAwakeningUpgrade>()->Open(AWAKENING_TYPE::ELEMENTAL);
    Play({"wait CUICharacterAwakeningUpgrade/MainNode/Root", "seconds 1"});
    std::vector<std::string> lines;
    for (const auto& image : Ui().GetUI<CUICharacterAwakeningUpgrade>()->GetNode()->GetComponentsInChildren<Image>()) {
        const auto name = image->GetNode()->Name();
        // Only the images that draw connections have an arrow in their name, which keeps icons and
        // frames out of the list.
        if (image->GetNode()->IsActive() && name.find("->") != std::string::npos) lines.push_back(name);
    }
    // The line from 7200302 to 7200314 stands before the main node's second line. A walk by
    // distance from the main node would put it last.
    EXPECT_EQ(lines, (std::vector<std::string>{"7200301->7200302", "7200302->7200314", "7200301->7200303"}));
}

// Every level up to the one held is given back: levels 1 and 2 of one node and 1 to 3 of another, 100 gold each.
TEST_F(AwakeningUpgradeTest, TheResetGivesBackEveryLevelHeldWithTheGoldFirst) {
    EnterLobby();
    LoadRows(TEMPLET_TYPE::CharacterAwakeningLevelTemplet, R"(
        <Defaults AwakeningType="ELEMENTAL" RequireGold="100" OptionType="IOT_STAT" StatType="ST_ATK"
                  ApplyingType="OAT_RATE" OptionValue="10"/>
        <Row ID="1" AwakeningLevelGroupID="7200501" AwakeningLevel="1" RequireItemID="7200004" RequireItemValue="5"/>
        <Row ID="2" AwakeningLevelGroupID="7200501" AwakeningLevel="2" RequireItemID="7200004" RequireItemValue="5"/>
        <Row ID="3" AwakeningLevelGroupID="7200501" AwakeningLevel="3" RequireItemID="7200004" RequireItemValue="5"/>
        <Row ID="4" AwakeningLevelGroupID="7200502" AwakeningLevel="1"/>
        <Row ID="5" AwakeningLevelGroupID="7200502" AwakeningLevel="2"/>
        <Row ID="6" AwakeningLevelGroupID="7200502" AwakeningLevel="3"/>)");
    // Five levels are held, 2 + 3, at 100 gold each: 500. The first node also gives back 5 of item
    // 7200004 for each of its two levels, 10 in all; its third level has a row but is not held, so
    // it adds nothing.
    CDataManager::AwakeningData()->SetUserNodeDatas({{7200301, 2}, {7200302, 3}});
    const std::vector<AwakeningReturn> returns = CUICharacterAwakeningRestorePopup::ReturnsOfHeldNodes();
    ASSERT_EQ(returns.size(), 2u);
    EXPECT_TRUE(returns[0].Asset) << "the gold comes first, though the dust was met first";
    EXPECT_EQ(returns[0].Count, 500);
    EXPECT_EQ(returns[1].ID, 7200004);
    EXPECT_EQ(returns[1].Count, 10);
}

// A node never raised tells nothing of its effect yet and shows what its first level takes; a node at its top shows
// its effect alone.
TEST_F(AwakeningUpgradeTest, TheCardOfANodeShowsWhatItsNextLevelTakesUntilItsTop) {
    EnterLobby();
    const auto card = [this](int nodeID) {
        const auto popup = Ui().GetUI<CUICharacterAwakeningUpgradePopup>();
        popup->Open(nodeID);
        Play({"wait CUICharacterAwakeningUpgradePopup/Level"});
        return popup->GetNode();
    };
    // The named node must exist and carry a Text, while the next helper takes an absent node as
    // hidden.
    const auto text = [](const Handle<Node>& root, std::string_view name) {
        return root->FindByName(name)->GetComponent<Text>()->GetText();
    };
    const auto shown = [](const Handle<Node>& root, std::string_view name) {
        const Handle<Node> node = root->FindByName(name);
        return node && node->IsActiveInTree();
    };
    Handle<Node> root = card(7200301);
    EXPECT_EQ(text(root, "Level"), "0/5");
    EXPECT_EQ(text(root, "Current"), GetML("SYS_NONE"));
    EXPECT_TRUE(shown(root, "Upgrade"));
    EXPECT_TRUE(shown(root, "NextDesc"));
    // The first card has to be gone before the second opens, or the wait for its level text could
    // be met by the old one.
    Ui().GetUI<CUICharacterAwakeningUpgradePopup>()->Close();
    Play({"gone CUICharacterAwakeningUpgradePopup"});

    // Five is the top level of this node, as the "0/5" above shows. The card is opened again
    // afterwards to read the new level.
    CDataManager::AwakeningData()->SetUserNodeDatas({{7200301, 5}});
    root = card(7200301);
    EXPECT_EQ(text(root, "Level"), "5/5");
    EXPECT_NE(text(root, "Current"), GetML("SYS_NONE"));
    for (const char* part : {"NextDesc", "Condition", "Upgrade"}) EXPECT_FALSE(shown(root, part)) << part;
}

// Each type opens on its first sub-tab with its main node: the classes start at the defender, 1, the others at 0.
TEST_F(AwakeningUpgradeTest, EachTypeOpensOnItsFirstSubTab) {
    EnterLobby();
    struct Case {
        AWAKENING_TYPE type;
        int firstTab;
        const char* name;
        int mainNode;
    };
    // The ID checked is the tab's own and not its place in the list: the classes have their first
    // tab at ID 1.
    for (const Case& c : {Case{AWAKENING_TYPE::ELEMENTAL, 0, "SYS_ELEMENT_EARTH", 7200301},
                          Case{AWAKENING_TYPE::JOB, 1, "SYS_CLASS_DEFENDER", 7200306},
                          Case{AWAKENING_TYPE::UTILITY, 0, "SYS_GIFT_CATEGORY_UTILITY", 7200308}}) {
        const auto board = Ui().GetUI<CUICharacterAwakeningUpgrade>();
        board->Open(c.type);
        Play({"wait CUICharacterAwakeningUpgrade/MainNode/Root", "seconds 1"});
        const auto tabs = board->GetNode()->FindByName("SubTabs")->GetComponent<CUISimpleScrollView>();
        // Ends the test when no tab is selected, since a negative index turned into size_t would
        // be far out of range in the next line.
        ASSERT_GE(tabs->CurrentSelectedIndex(), 0) << EnumName(c.type);
        const SSimpleTabData& tab = tabs->CellData()->at(size_t(tabs->CurrentSelectedIndex()));
        EXPECT_EQ(tab.ID, c.firstTab) << EnumName(c.type);
        EXPECT_EQ(tab.Name, GetML(c.name)) << EnumName(c.type);
        // In all three boards the main node connects to the node numbered one higher, such as
        // 7200306->7200307 for the classes.
        EXPECT_TRUE(ShownLine(board->GetNode(), std::to_string(c.mainNode) + "->" + std::to_string(c.mainNode + 1)))
            << EnumName(c.type) << " draws its main node's line";
        // The next type waits for the same node path, so the board must be gone first or that wait
        // would be met by the old one.
        board->Close();
        Play({"gone CUICharacterAwakeningUpgrade"});
    }
}

// A sub-tab answers with its own ID: the water tab of the elements shows the water board.
TEST_F(AwakeningUpgradeTest, ASubTabShowsTheBoardOfItsID) {
    EnterLobby();
    const auto board = Ui().GetUI<CUICharacterAwakeningUpgrade>();
    board->Open(AWAKENING_TYPE::ELEMENTAL);
    Play({"wait CUICharacterAwakeningUpgrade/MainNode/Root", "seconds 1"});
    const auto tabs = board->GetNode()->FindByName("SubTabs");
    Handle<CUIToggle> water;
    // The toggles are found by m_nIndex, which holds the tab's ID, so the test does not depend on
    // the order of the tabs.
    for (const auto& toggle : tabs->GetComponentsInChildren<CUIToggle>())
        if (toggle->m_nIndex == int(CHARACTER_ELEMENT_TYPE::CET_WATER)) water = toggle;
    ASSERT_TRUE(water);
    water->SetIsOn(true);
    Play({"seconds 1"});
    EXPECT_TRUE(ShownLine(board->GetNode(), "7200304->7200305"));
    EXPECT_FALSE(ShownLine(board->GetNode(), "7200301->7200302"));
}

// Rows of four and three alternate, so (3, 1) and (0, 2) are one slot: the later node of the table is left off.
TEST_F(AwakeningUpgradeTest, TheLaterOfTwoNodesOnOneSlotIsLeftOff) {
    EnterLobby();
    // Slots count along the rows: row 0 has 0 to 3, row 1 has 4 to 6 and row 2 starts at 7. So (3,
    // 1) is 4 + 3 = 7 and (0, 2) is 7 + 0 = 7, while the main node at (2, 2) has slot 9 to itself.
    // The last row gives one coordinate only.
    LoadRows(TEMPLET_TYPE::CharacterAwakeningNodeTemplet, R"(
        <Defaults AwakeningType="ELEMENTAL" AwakeningSubTypeValue="0" AwakeningGroupID="7200201"
                  AwakeningLevelGroupID="7200502" PageNum="0" AwakeningNodeType="ANT_NORMAL" NodeIconName="TI_Awaken_Node"
                  NodeNameID="AWAKEN_NODE_7200302_NAME" NodeDescID="AWAKEN_NODE_7200302_DESC"/>
        <Row ID="7200301" AwakeningNodeType="ANT_MAIN" AwakeningLevelGroupID="7200501" NodePosition="2,2"
             ConnectionNodeID="7200302,7200303,7200304"/>
        <Row ID="7200302" NodePosition="3,1"/>
        <Row ID="7200303" NodePosition="0,2"/>
        <Row ID="7200304" NodePosition="1"/>)");
    Ui().GetUI<CUICharacterAwakeningUpgrade>()->Open(AWAKENING_TYPE::ELEMENTAL);
    std::vector<std::string> logged;
    int frames = 0;
    // Runs 61 frames whatever happens and gathers the errors logged on the way.
    StepUntil([&frames] { return ++frames > 60; }, &logged);
    // The whole list is compared, so the node with a single coordinate must be left off without an
    // error of its own. The message gives the position as the later node writes it.
    EXPECT_EQ(logged, std::vector<std::string>{
                          "an error was logged: Awakening nodes 7200302 and 7200303 share the position (0, 2)"});
    const auto board = Ui().GetUI<CUICharacterAwakeningUpgrade>()->GetNode();
    EXPECT_TRUE(ShownLine(board, "7200301->7200302"));
    EXPECT_FALSE(ShownLine(board, "7200301->7200303")) << "the second node on slot 7";
    EXPECT_FALSE(ShownLine(board, "7200301->7200304")) << "a node without both coordinates";
}

// A paid level closes the card as the board redraws; the node's glow plays its second before the word of it.
TEST_F(AwakeningUpgradeTest, AnUpgradeRedrawsTheBoardAndTellsOfItOnlyAfterTheGlow) {
    EnterLobby();
    // The levels cost no gold and name no item, so the upgrade needs nothing in the player's bag.
    LoadRows(TEMPLET_TYPE::CharacterAwakeningLevelTemplet, R"(
        <Defaults AwakeningType="ELEMENTAL" AwakeningLevelGroupID="7200501" RequireGold="0" OptionType="IOT_STAT"
                  StatType="ST_ATK" ApplyingType="OAT_RATE" OptionValue="10"/>
        <Row ID="1" AwakeningLevel="1"/>
        <Row ID="2" AwakeningLevel="2"/>)");
    const auto board = Ui().GetUI<CUICharacterAwakeningUpgrade>();
    board->Open(AWAKENING_TYPE::ELEMENTAL);
    Play({"wait CUICharacterAwakeningUpgrade/MainNode/Root", "seconds 1"});
    board->OnClickNode(7200301);
    Play({"wait CUICharacterAwakeningUpgradePopup/Upgrade", "seconds 1"});
    // The answer has to be ready before the tap that asks for it. It is empty, so the level 1
    // checked at the end does not come from the reply.
    Service.Answer("gift/enchant", "{}");
    Play({"tap CUICharacterAwakeningUpgradePopup/Upgrade", "seconds 0.5"});
    const std::string told = GetML("SYS_GIFT_ENCHANT_COMPLETE", GetML("AWAKEN_NODE_7200301_NAME"));
    // Gives an empty string while no message box is open, so the same helper can check for silence
    // and for the text.
    const auto message = [] {
        const auto box = Node::FindAnywhere("CUIMessageBox");
        return box ? box->GetComponentInChildren<Text>()->GetText() : std::string();
    };
    EXPECT_FALSE(Node::FindAnywhere("CUICharacterAwakeningUpgradePopup")) << "the board closes the card at once";
    EXPECT_EQ(message(), "") << "no word before the glow has played";
    // Together with the half second after the tap this makes 1.3 seconds, past the glow's one
    // second; the check before it fell inside the glow.
    Play({"seconds 0.8"});
    EXPECT_EQ(message(), told);
    EXPECT_EQ(CDataManager::AwakeningData()->GetNodeData(7200301)->UpgradeLevel, 1);
}

}  // namespace
