/*
 * Checks the gem workshop on two levels: its rules as plain functions over stacks, and its window
 * driven by scripted taps against a service with queued answers. The rule tests load small tables
 * of their own, while the window tests start from a shared inventory and 50,000 gold. Tests that
 * send work queue the answer first, then tap, and afterwards compare the request, the inventory
 * and the window's lock. The inventory is global, so the window fixture clears it on both sides of
 * a test.
 */
#include "ui/equipment/gem_main.h"

#include "base/json.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/ui/graphic.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/craft_messages.h"
#include "player/player.h"
#include "ui/display/text_colors.h"
#include "ui/framework/reward_popup.h"
#include "ui/lobby/lobby_ui_test.h"

#include <gmock/gmock.h>

namespace {

// Builds a stack without entering it in the player's inventory, so the rules can be fed quantities
// and mixes that the player does not hold.
Shared<CItem> Gem(int64_t uid, int itemID, int quantity) {
    return MakeShared<CItem>(WSItemData{.ItemUID = uid, .ItemID = itemID, .Quantity = quantity});
}

struct GemMergeRulesTest : TableTest {
    GemMergeRulesTest() {
        LoadRows(TEMPLET_TYPE::ItemTemplet, R"(
            <Defaults ItemType="IT_GEM" ItemSubType="ITS_GEM" CanStack="True"/>
            <Row ID="7300001" BasicStar="1"/> <Row ID="7300002" BasicStar="1"/>
            <Row ID="7300003" BasicStar="2"/> <Row ID="7300011" BasicStar="6"/>)");
        // Only grades 1 and 6 get a price row. The merge price of grade 6 is therefore a zero read
        // from a row, while grade 9 further down gives zero because its row is missing.
        LoadRows(TEMPLET_TYPE::ItemGemMergeTemplet, R"(
            <Row ID="1" Star="1" MergePrice="1000" ChangePrice="500"/>
            <Row ID="6" Star="6" MergePrice="0" ChangePrice="16000"/>)");
    }
};

TEST_F(GemMergeRulesTest, AGemIsChosenOnlyWhereATwoGemMergeCanUseIt) {
    const auto five = Gem(1, 7300001, 5);    // grade 1
    const auto single = Gem(2, 7300002, 1);  // grade 1
    const auto pair = Gem(3, 7300003, 2);    // grade 2
    const auto top = Gem(4, 7300011, 1);     // grade 6
    struct Case {
        // One entry per gem, not per stack: the same stack stands here once for each gem already
        // taken from it. With the pair chosen once, 1 of 2 gems is used and a second tap passes;
        // with the single chosen once, 1 of 1 is used and the tap is refused.
        std::vector<Shared<CItem>> chosen;
        Shared<CItem> tapped;
        // The highest grade there is. A gem of that grade has nothing to merge into, so grade 6 is
        // refused against 6, and with -1 even a grade 1 gem is refused.
        int maxGrade;
        bool expected;
        const char* what;
    };
    // The rows cover the limits of a choice: none, one or two gems chosen, a stack running out,
    // the top grade and a null tap. Each starts from its own chosen list, so their order does not
    // matter.
    const Case cases[] = {
        {{}, five, 6, true, "a first gem"},
        {{five}, five, 6, true, "a second gem of a stack of five"},
        {{pair}, pair, 6, true, "both gems of a stack of two"},
        {{single}, single, 6, false, "the one gem of a stack twice"},
        {{five}, single, 6, true, "another stack of the same grade"},
        {{five}, pair, 6, true, "another grade, which the narrowed list no longer offers"},
        {{five, single}, five, 6, false, "a third gem"},
        {{}, top, 6, false, "the top grade"},
        {{}, five, -1, false, "no top grade known"},
        {{}, nullptr, 6, false, "nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GemMergeRules::CanChooseForMerge(c.chosen, c.tapped, c.maxGrade), c.expected) << c.what;

    EXPECT_EQ(GemMergeRules::TotalMergeCost(1000, {Gem(5, 7300001, 3), Gem(6, 7300002, 2)}), 2000)
        << "five gems are two merges and one left over";
    // One gem makes no pair, 1 / 2 = 0 merges, so nothing is charged even though the grade has a
    // price.
    EXPECT_EQ(GemMergeRules::TotalMergeCost(1000, {Gem(5, 7300001, 1)}), 0);
    EXPECT_EQ(GemMergeRules::MergePrice(1), 1000);
    EXPECT_EQ(GemMergeRules::MergePrice(6), 0) << "the top grade is not merged";
    EXPECT_EQ(GemMergeRules::ChangePrice(9), 0) << "a grade without a row is free and offers nothing";
}

// Holds one stack of two equal gems, which can be merged with itself, and one top-grade gem, which
// can still have its option changed. Tests that need more stacks or less gold set them before they
// open the window.
struct GemWorkshopTest : LobbyUITest {
    GemWorkshopTest() {
        CPlayer::ItemInventory().RemoveAll();
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 701, .ItemID = 7300003, .Quantity = 2}, false);
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 702, .ItemID = 7300011, .Quantity = 1}, false);
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 50000);
    }
    ~GemWorkshopTest() override { CPlayer::ItemInventory().RemoveAll(); }

    // Tab 0 merges two gems picked by hand, tab 1 merges whole stacks of a grade, and tab 2
    // changes a gem's option. The half second after the tabs appear gives the window time to
    // settle before a script taps its lists.
    Handle<CUIGemMain> OpenOn(int tab) {
        EnterLobby();
        const auto window = Ui().GetUI<CUIGemMain>();
        window->Open();
        window->OnChangeToggle(tab);
        Play({"wait CUIGemMain/GemTabs", "seconds 0.5"});
        return window;
    }

    // Reads the price in FilterBar, the bar that the scripts use on tabs 0 and 2. The price on tab
    // 1 stands in PlainBar and is not seen here.
    static Color CostColor() {
        return Node::FindAnywhere("CUIGemMain/FilterBar/Cost")->GetComponent<Graphic>()->GetColor();
    }

    /// Steps until the request has gone and its answer has let the windows go, keeping what was logged.
    std::vector<std::string> SettleRequest(const Handle<CUIGemMain>& window, const std::string& path) {
        std::vector<std::string> logged;
        // Both conditions are needed: before the request goes out the window may not be locked
        // yet, and once it has gone the lock still waits for the answer. The limit of 600 frames
        // turns a hang into failed checks in the caller instead of an endless loop.
        for (int frame = 0; frame < 600 && (Service.Requests(path).empty() || window->IsLocked()); ++frame) {
            // A logged error comes out of a step as an exception. Catching it inside the loop lets
            // the later frames run, so the window can still be released.
            try {
                Step();
            } catch (const DriveFailure& failure) {
                logged.emplace_back(failure.what());
            }
        }
        return logged;
    }
};

TEST_F(GemWorkshopTest, ARefusedMergeOfAStackWithItselfNamesItTwiceAndLeavesTheChoiceAndTheWindowsFree) {
    const auto window = OpenOn(0);
    // The top grade is not offered; the pair is chosen twice and the cost is its grade's.
    Play({"gone CUIGemMain/NormalGemList/m_CellObject[1]", "tap CUIGemMain/NormalGemList/m_CellObject[0]",
          "tap CUIGemMain/NormalGemList/m_CellObject[0]", "wait CUIGemMain/ChosenGem2",
          "expect CUIGemMain/FilterBar/Cost 2,000", "wait CUIGemMain/FilterBar/Action"});
    EXPECT_EQ(CostColor(), Color::White) << "the gold is there";

    Service.AnswerNext("item/gemMerge", ServiceReply::Code(1234));
    std::vector<std::string> logged;
    // The refusal may come up while this script runs or only in a later step. Both places add to
    // the same list, so the check for exactly one logged error holds either way.
    try {
        Play({"tap CUIGemMain/FilterBar/Action"});
    } catch (const DriveFailure& failure) {
        logged.emplace_back(failure.what());
    }
    for (auto& line : SettleRequest(window, "item/gemMerge")) logged.push_back(std::move(line));
    // Stops here if no request went out, since the checks of its body below would then have
    // nothing to read.
    ASSERT_EQ(Service.Requests("item/gemMerge").size(), 1u);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged.front(), testing::HasSubstr("Code : 1234"));
    EXPECT_FALSE(window->IsLocked()) << "a refused merge lets the windows go";

    const Json sent = Service.Last("item/gemMerge");
    ASSERT_EQ(sent["ItemUIDList"].AsArray().size(), 2u);
    EXPECT_EQ(sent["ItemUIDList"].AsArray().at(0).AsString(), "701");
    EXPECT_EQ(sent["ItemUIDList"].AsArray().at(1).AsString(), "701");
    // Merging two chosen gems and merging all share one request path; this flag tells them apart
    // and is false for the latter.
    EXPECT_TRUE(sent["IsSingle"].AsBool());
    EXPECT_EQ(CPlayer::ItemInventory().GetItem(701)->Quantity, 2);
    // Taking out the first gem while two are chosen leaves one, and that one is shown in the first
    // place, so the second place empties rather than the first.
    Play({"wait CUIGemMain/ChosenGem2", "wait CUIGemMain/FilterBar/Action", "tap CUIGemMain/RemoveGem1",
          "gone CUIGemMain/ChosenGem2", "wait CUIGemMain/ChosenGem1"});
}

// A granted merge of a stack with itself takes two from it, and its result popup takes the tap that closes it as soon
// as its title is up; so does the popup of a rerolled option.
TEST_F(GemWorkshopTest, AGrantedMergeOrRerollEndsOnAResultPopupThatATapCloses) {
    const auto window = OpenOn(0);
    CWebRES_ItemGemMerge merged;
    // The gold left after the merge: 50,000 less the price of 2,000.
    merged.Asset_0 = 48000;
    merged.RewardList.push_back(
        WSRewardData{.RewardType = REWARD_TYPE::RT_NORMAL,
                     .ItemList = {WSItemData{.ItemUID = 703, .ItemID = 7300005, .Quantity = 1}}});
    Service.AnswerNext("item/gemMerge", ToJson(merged));
    Play({"tap CUIGemMain/NormalGemList/m_CellObject[0]", "tap CUIGemMain/NormalGemList/m_CellObject[0]",
          "tap CUIGemMain/FilterBar/Action", "wait CUIRewardPopup/Title"});
    // The answer names only the reward 703 and no used-up stack. The window has to take the gems
    // it sent off the held quantity itself, 2 - 2 = 0, and a stack at zero leaves the inventory.
    EXPECT_FALSE(CPlayer::ItemInventory().GetItem(701)) << "both gems of the stack went";
    EXPECT_TRUE(CPlayer::ItemInventory().GetItem(703));
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    EXPECT_FALSE(window->IsLocked());

    window->OnChangeToggle(2);
    CWebRES_ItemGemChangeOption rerolled;
    rerolled.Asset_0 = 47000;
    // The old stack comes back with a quantity of 0, which removes it, while ItemGem brings the
    // changed gem under a new UID. Both halves are needed for the two inventory checks below.
    rerolled.Item = WSItemData{.ItemUID = 702, .ItemID = 7300011, .Quantity = 0};
    rerolled.ItemGem = WSItemData{.ItemUID = 704, .ItemID = 7300011, .Quantity = 1};
    Service.AnswerNext("item/gemChangeOption", ToJson(rerolled));
    Play({"seconds 0.5", "tap CUIGemMain/OptionGemList/m_CellObject[0]", "wait CUIGemMain/GemChosen",
          "tap CUIGemMain/FilterBar/Action", "wait CUIRewardPopup/Title"});
    EXPECT_EQ(Service.Last("item/gemChangeOption")["ItemUID"].AsString(), "702");
    EXPECT_FALSE(CPlayer::ItemInventory().GetItem(702)) << "the rerolled stack is replaced";
    EXPECT_TRUE(CPlayer::ItemInventory().GetItem(704));
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    EXPECT_FALSE(window->IsLocked());
}

TEST_F(GemWorkshopTest, AllGemsOfAGradeAreChosenAtOnceAndMergeInPairsForTheirPairsPrice) {
    // Together the stacks hold 3 + 2 = 5 gems, 5 / 2 = 2 merges for 2,000. Alone, 3 / 2 and 2 / 2
    // both come to one merge for 1,000, so the prices in the script hold whichever stack stands in
    // the first cell.
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 711, .ItemID = 7300001, .Quantity = 3}, false);
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 712, .ItemID = 7300002, .Quantity = 2}, false);
    // Aiming at the second grade takes every first-grade stack: five gems are two merges, one gem stays over.
    OpenOn(1);
    Play({"wait CUIGemMain/TotalGemList/m_CellObject[1]", "expect CUIGemMain/PlainBar/Cost 2,000",
          "wait CUIGemMain/PlainBar/Action"});
    // Either stack alone still makes one pair; none makes nothing to send.
    Play({"tap CUIGemMain/TotalGemList/m_CellObject[0]", "expect CUIGemMain/PlainBar/Cost 1,000",
          "wait CUIGemMain/PlainBar/Action", "tap CUIGemMain/TotalGemList/m_CellObject[1]",
          "expect CUIGemMain/PlainBar/Cost 0", "wait CUIGemMain/PlainBar/ActionOff",
          "gone CUIGemMain/PlainBar/Action"});

    CWebRES_ItemGemMerge merged;
    merged.Asset_0 = 48000;
    merged.RewardList.push_back(
        WSRewardData{.RewardType = REWARD_TYPE::RT_NORMAL,
                     .ItemList = {WSItemData{.ItemUID = 713, .ItemID = 7300003, .Quantity = 2}}});
    Service.AnswerNext("item/gemMerge", ToJson(merged));
    // The script before left nothing chosen, so both cells are tapped again. Unlike the merge of
    // two gems, this one asks for a confirmation, and the request waits for the Yes.
    Play({"tap CUIGemMain/TotalGemList/m_CellObject[0]", "tap CUIGemMain/TotalGemList/m_CellObject[1]",
          "expect CUIGemMain/PlainBar/Cost 2,000", "tap CUIGemMain/PlainBar/Action",
          "expect CUIMessageBox/Title \"" + GetML("SYS_ITEM_MERGE_ALL") + "\"", "tap CUIMessageBox/Yes",
          "wait CUIRewardPopup", "expect CUIRewardPopup/Title \"" + GetML("SYS_ITEM_MERGE_RESULT") + "\""});
    const Json sent = Service.Last("item/gemMerge");
    EXPECT_FALSE(sent["IsSingle"].AsBool());
    // Gathered into a set because the order in which the stacks are sent does not matter.
    std::set<std::string> uids;
    for (const Json& uid : sent["ItemUIDList"].AsArray()) uids.insert(uid.AsString());
    EXPECT_EQ(uids, (std::set<std::string>{"711", "712"}));
    EXPECT_FALSE(CPlayer::ItemInventory().GetItem(711)) << "a merge of all takes whole stacks";
    EXPECT_FALSE(CPlayer::ItemInventory().GetItem(712));
    EXPECT_TRUE(CPlayer::ItemInventory().GetItem(713));
}

TEST_F(GemWorkshopTest, WorkThatCannotBePaidForSaysSoAndSendsNothing) {
    // Set before the window opens, so its price is judged against 100 gold from the start.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100);
    OpenOn(2);
    Play({"tap CUIGemMain/OptionGemList/m_CellObject[0]", "wait CUIGemMain/GemChosen",
          "tap CUIGemMain/FilterBar/Action", "expect m_SimpleText You can't afford that."});
    EXPECT_EQ(CostColor(), CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR) << "the gold is short";
    // The list of requests shows that the refusal happens in the window itself, before the service
    // is asked.
    EXPECT_TRUE(Service.Requests("item/gemChangeOption").empty());
}

TEST_F(GemWorkshopTest, BackWithTheOptionListOpenClosesOnlyTheList) {
    const auto window = OpenOn(2);
    Play({"wait CUIGemMain/NoGemChosen", "tap CUIGemMain/OptionGemList/m_CellObject[0]", "tap CUIGemMain/OptionList",
          "wait CUIGemMain/OptionListPopup/OptionLines", "back", "gone CUIGemMain/OptionListPopup"});
    // The first back was used up by the popup; the window needs a second one of its own.
    EXPECT_TRUE(window->IsOpen);
    Play({"back", "gone CUIGemMain"});
}

}  // namespace
