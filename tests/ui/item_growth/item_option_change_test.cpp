/*
 * Exercises the sub option reroll of the growth window, from the checks on gold and material to
 * the final decision. A roll goes out as item/subOptionChangeInfo and brings back a new list,
 * which stands beside the old one until the player picks a side and item/subOptionChange reports
 * the choice. In between, the roll is held in the static CPlayer::SaveOptionChangeData; several
 * tests fill it by hand to start at the comparison. Pieces, saved roll and gold have to be in
 * place before the window is opened by uid. One test skips the window and checks the pool of stats
 * against small tables of its own.
 */
#include "ui/item_growth/item_option_change.h"

#include "base/format.h"
#include "data/items/item_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "drive/driver.h"
#include "engine/pending.h"
#include "engine/ui/text.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/stat_texts.h"
#include "ui/item_growth/item_growth.h"
#include "ui/lobby/lobby_ui_test.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace {

struct OptionChangeTest : LobbyUITest {
    // Both the held roll and the inventory are static, so a roll left undecided by one test would
    // otherwise be waiting in the next.
    ~OptionChangeTest() override {
        CPlayer::SaveOptionChangeData.reset();
        CPlayer::ItemInventory().RemoveAll();
    }
};

TEST_F(OptionChangeTest, ADecisionTheServerRefusesLeavesTheComparisonUpToBeAnsweredAgain) {
    // A five-star helmet whose second substat was rerolled and paid for; the choice is still open.
    WSItemData helmet{.ItemUID = 21, .ItemID = 7500002, .Quantity = 1};
    helmet.SubOptionList = std::vector<WSSubOption>{{901, 1, 1}, {902, 2, 1}, {903, 1, 1}, {904, 1, 1}};
    // The number is an index from zero: 1 means the second place, here 902, which the window shows
    // as row 2.
    helmet.SelectSubOptionNum = 1;
    CPlayer::ItemInventory().CreateItems({helmet});
    // The held roll names the piece by uid, carries the complete new list and ends with the
    // rerolled index. Only entry 1 differs from the piece itself: 905 instead of 902.
    CPlayer::SaveOptionChangeData = WSSubOptionSaveData{21, {{901, 1, 1}, {905, 1, 1}, {903, 1, 1}, {904, 1, 1}}, 1};
    Ui().GetUI<CUIItemGrowth>()->Open(21, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::OPTION_CHANGE);
    Play({"wait CUIItemGrowth/OptionCompare", "tap OptionCompare/KeepOld"});

    Service.AnswerNext("item/subOptionChange", ServiceReply::Code(1234));
    // The refusal may surface as a DriveFailure out of the tap. Catching it lets the test go on to
    // the state afterwards, and the check on the text keeps a different failure from passing as
    // this one.
    try {
        Play({"tap OptionCompare/OptionDecide"});
    } catch (const DriveFailure& failure) {
        EXPECT_THAT(failure.what(), testing::HasSubstr("Code : 1234")) << "only the refusal is logged";
    }
    // The request must have gone out exactly once and the connection must be unlocked again,
    // otherwise the checks below could run before the refusal was handled.
    ASSERT_TRUE(StepUntil([&] {
        return Service.Requests("item/subOptionChange").size() == 1 && !CNetwork::Instance()->HttpGame().IsLock();
    }));
    Screen->PressAll(true);
    // The condition never holds, so this steps for as long as StepUntil allows and gives a late
    // closing of the comparison time to show itself.
    StepUntil([] { return false; });
    // Hiding it now would lose the paid roll until the next sign-in.
    EXPECT_TRUE(CanReach("CUIItemGrowth/OptionCompare/OptionDecide"));
    EXPECT_TRUE(CPlayer::SaveOptionChangeData);

    // From here on the server accepts. The choice is made again before deciding, and keeping the
    // old list must arrive as IsSelected 0, after which the held roll is dropped.
    Service.Answer("item/subOptionChange", "{}");
    Play({"tap OptionCompare/KeepOld", "tap OptionCompare/OptionDecide", "gone OptionCompare"});
    EXPECT_EQ(Service.Last("item/subOptionChange")["IsSelected"].AsInt64(), 0);
    EXPECT_FALSE(CPlayer::SaveOptionChangeData);
}

TEST_F(OptionChangeTest, TheComparisonShowsThePlacesLeftLocksAllButTheRerolledOneAndWaitsForAChoice) {
    // Five stars with four reforges done leave one place that reforging may still fill: five rows of six.
    WSItemData helmet{.ItemUID = 22, .ItemID = 7500002, .Quantity = 1, .SmeltingCount = 4};
    helmet.SubOptionList = std::vector<WSSubOption>{{901, 1, 1}, {902, 2, 1}, {903, 1, 1}, {904, 1, 1}};
    helmet.SelectSubOptionNum = 1;
    CPlayer::ItemInventory().CreateItems({helmet});
    CPlayer::SaveOptionChangeData = WSSubOptionSaveData{22, {{901, 1, 1}, {905, 1, 1}, {903, 1, 1}, {904, 1, 1}}, 1};
    Ui().GetUI<CUIItemGrowth>()->Open(22, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::OPTION_CHANGE);
    Play({"wait CUIItemGrowth/OptionCompare/OptionDecide", "wait OptionCompare/OldRow5/m_LockObecjt",
          "gone OptionCompare/OldRow6", "gone OptionCompare/NewRow6"});
    // The node is looked up first and its visibility asked separately, so a mark that exists but
    // is hidden counts as not marked. The row itself has to exist.
    const auto marked = [](const std::string& row) {
        return Node::FindAnywhere("CUIItemGrowth/OptionCompare/" + row + "/m_SelectLockObject", true)->IsActiveInTree();
    };
    // Only the rerolled place is open on both sides; the empty one cannot change either.
    for (const std::string side : {"OldRow", "NewRow"}) {
        // Rows count from 1 and the saved index from 0, so index 1 is row 2, the only one expected
        // without a mark. Row 5, the empty place, is expected to be marked like the other three.
        for (int row = 1; row <= 5; ++row) EXPECT_EQ(marked(side + std::to_string(row)), row != 2) << side << row;
    }

    // Without a choice the popup says so and stays: the paid roll must not slip away.
    Play({"tap OptionCompare/OptionDecide", "expect CUIMessageBox/Toast " + GetML("SYS_OPTION_REPLACE_TOOLTIP_02"),
          "seconds 0.5"});
    EXPECT_TRUE(Node::FindAnywhere("CUIItemGrowth/OptionCompare", true)->IsActiveInTree());
    EXPECT_TRUE(Service.Requests("item/subOptionChange").empty()) << "nothing is sent without a choice";
}

TEST_F(OptionChangeTest, AHeldRerollOfEverySubstatLeavesThePlaceFixedBeforeItWhereItIs) {
    // The second place was fixed by an earlier single reroll; this roll of all four came back and waits.
    WSItemData helmet{.ItemUID = 24, .ItemID = 7500002, .Quantity = 1};
    helmet.SubOptionList = std::vector<WSSubOption>{{901, 1, 1}, {902, 2, 1}, {903, 1, 1}, {904, 1, 1}};
    helmet.SelectSubOptionNum = 1;
    CPlayer::ItemInventory().CreateItems({helmet});
    // CHANGE_ALL_ID takes the place of the index when the whole list was rolled. The piece keeps
    // its own SelectSubOptionNum of 1, and opening the comparison must not overwrite it with the
    // roll's number.
    CPlayer::SaveOptionChangeData = WSSubOptionSaveData{
        24, {{905, 1, 1}, {901, 2, 1}, {903, 2, 1}, {902, 1, 1}}, CUIItemOptionChange::CHANGE_ALL_ID};
    Ui().GetUI<CUIItemGrowth>()->Open(24, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::OPTION_CHANGE);
    Play({"wait CUIItemGrowth/OptionCompare/OptionDecide"});
    EXPECT_EQ(CPlayer::ItemInventory().GetItem(24)->SelectSubOptionNum, 1) << "the server still holds the place";
    const auto marked = [](const std::string& row) {
        return Node::FindAnywhere("CUIItemGrowth/OptionCompare/" + row + "/m_SelectLockObject", true)->IsActiveInTree();
    };
    // The new column is an all change; the old one still shows which place a single reroll would take.
    for (int row = 1; row <= 4; ++row) {
        EXPECT_FALSE(marked("NewRow" + std::to_string(row))) << row;
        EXPECT_EQ(marked("OldRow" + std::to_string(row)), row != 2) << row;
    }
}

TEST_F(OptionChangeTest, APaidRollPlaysItsEffectOverTheItemBeforeTheComparison) {
    WSItemData helmet{.ItemUID = 21, .ItemID = 7500002, .Quantity = 1};
    helmet.SubOptionList = std::vector<WSSubOption>{{901, 1, 1}, {902, 2, 1}, {903, 1, 1}, {904, 1, 1}};
    // The second item is the material that a reroll uses up. Without it the tap on the change
    // button would end in a shortage message and no effect would play.
    CPlayer::ItemInventory().CreateItems({helmet, {.ItemUID = 22, .ItemID = 7500102, .Quantity = 5}});
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000);
    Ui().GetUI<CUIItemGrowth>()->Open(21, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::OPTION_CHANGE);
    // The price stands as a plain number, without grouping.
    Play({"wait CUIItemGrowth/OptionChange", "tap CUIItemGrowth/AllChangeTab", "expect CUIItemGrowth/OptionCost 5000"});
    // The effect has to be absent before the tap, or waiting for it afterwards would prove
    // nothing.
    EXPECT_FALSE(CanReach("CUIItemGrowth/OptionChangeEffect"));

    // The reply is registered before the tap that sends the request. It replaces 901 with 905 and
    // leaves the other three entries as they were.
    Service.Answer(
        "item/subOptionChangeInfo",
        R"({"SubOptionList":[{"OptionID":905,"Level":1,"BaseLevel":1},{"OptionID":902,"Level":2,"BaseLevel":1},)"
        R"({"OptionID":903,"Level":1,"BaseLevel":1},{"OptionID":904,"Level":1,"BaseLevel":1}]})");
    Play(
        {"tap CUIItemGrowth/OptionChange", "wait CUIItemGrowth/OptionChangeEffect", "wait OptionCompare/OptionDecide"});
    // The request names the stack to spend by its uid, not by its item ID, and an all change sends
    // 99 where a single reroll sends the index of its place.
    EXPECT_EQ(Service.Last("item/subOptionChangeInfo")["UseItemUID"].AsInt64(), 22);
    EXPECT_EQ(Service.Last("item/subOptionChangeInfo")["SelectSubOptionNum"].AsInt64(), 99);
}

// The pool lists what a reroll may give, each with its range; the stats the piece has already say so and stand out.
TEST_F(OptionChangeTest, ThePoolOfStatsMarksThoseThePieceHasAlready) {
    WSItemData helmet{.ItemUID = 23, .ItemID = 7500002, .Quantity = 1};
    helmet.SubOptionList = std::vector<WSSubOption>{{901, 1, 1}, {903, 1, 1}, {904, 1, 1}, {905, 1, 1}};
    CPlayer::ItemInventory().CreateItems({helmet});
    Ui().GetUI<CUIItemGrowth>()->Open(23, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::OPTION_CHANGE);
    Play({"wait CUIItemGrowth/OptionRates", "tap CUIItemGrowth/OptionRates", "wait OptionPool/PoolList"});
    // The cells are collected once, after the wait for the list, so the pool must already be
    // filled at this point.
    const auto cells =
        Node::FindAnywhere("OptionPool/PoolList")->GetComponentsInChildren<CUIItemSubOptionChangeStatPoolScrollCell>();
    const auto& tables = ItemTables::Instance();
    const std::string held = GetML("SYS_OPTIONCHANGE_APPLYINFO_01");
    std::map<std::string, Color> shown;  // title to colour
    std::set<std::string> values;
    for (const auto& cell : cells) {
        const auto texts = cell->GetNode()->GetComponentsInChildren<Text>();
        // The order of the two texts matters: the first is read as the title and the second as the
        // range, and the maps below rest on that.
        ASSERT_EQ(texts.size(), 2u);
        shown[texts[0]->GetText()] = texts[0]->GetColor();
        values.insert(texts[1]->GetText());
    }
    const struct {
        int option;
        bool held;
    } cases[] = {{901, true}, {902, false}, {904, true}};
    // Each pass overwrites the colour of its group, so the cases need at least one held and one
    // plain stat; otherwise one of these would still be empty when the two are compared at the
    // end.
    std::optional<Color> heldColour, plainColour;
    for (const auto& c : cases) {
        const auto record = tables.GetItemOptionTemplet(c.option);
        ASSERT_TRUE(record);
        // A held stat has the notice appended to its title. Looking up the exact string therefore
        // checks the mark as well: 901 must carry it, and 902 must appear without it.
        const std::string title = CUtilUI::GetStatTypeText(record->StatType) + (c.held ? held : "");
        ASSERT_TRUE(shown.contains(title)) << title;
        (c.held ? heldColour : plainColour) = shown[title];
        // The range runs from OptionValue to OptionMaxValue, each formatted as a stat value. It is
        // looked up among all the ranges shown, not in the cell with the matching title.
        EXPECT_TRUE(values.contains(
            Format("{0} ~ {1}", CUtilUI::GetStatValue(record->StatType, record->ApplyingType, record->OptionValue),
                   CUtilUI::GetStatValue(record->StatType, record->ApplyingType, record->OptionMaxValue))))
            << c.option;
    }
    EXPECT_NE(*heldColour, *plainColour);
    Play({"tap OptionPool/CloseButton", "gone OptionPool"});
}

// Needs only the tables, which the test loads itself, so the result does not depend on the sample
// data that the window tests use.
struct StatPoolTest : TableTest {};

TEST_F(StatPoolTest, ARecordThatCannotBeRolledStaysOutOfThePool) {
    // The rates cover the edge: 902 has 0 and can never come up, while 903 has 1, the smallest
    // whole rate above it, and must still be listed.
    LoadRows(TEMPLET_TYPE::ItemOptionTemplet, R"(
        <Defaults GroupID="900" OptionType="IOT_STAT" ApplyingType="OAT_ADD" OptionValue="1" OptionMaxValue="9"/>
        <Row ID="901" StatType="ST_ATK" Rate="2000"/> <Row ID="902" StatType="ST_DEF" Rate="0"/>
        <Row ID="903" StatType="ST_HP" Rate="1"/>)");
    // SubOptionGroupID 900 matches the GroupID in the defaults above, which is how the helmet is
    // tied to these three options.
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="7500002" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_HELMET"
        ItemGrade="IG_RARE" BasicStar="5" SubOptionGroupID="900"/>)");
    WSItemData helmet{.ItemUID = 1, .ItemID = 7500002, .Quantity = 1};
    helmet.SubOptionList = std::vector<WSSubOption>{{903, 1, 1}};
    const auto pool = CUIItemSubOptionChangeStatPoolPopup::PoolOf(CItem(helmet));
    std::vector<std::pair<int, bool>> listed;
    for (const auto& entry : pool) listed.emplace_back(entry.m_nStatID, entry.m_bIsHaveStat);
    // 901 can be rolled and is not on the piece, 902 is left out, and 903 can be rolled and is
    // already there. The comparison also fixes the order of the list.
    EXPECT_EQ(listed, (std::vector<std::pair<int, bool>>{{901, false}, {903, true}}));
}

TEST_F(OptionChangeTest, AShortRerollSendsNothingAndTheHelpSaysWhenTheDeskIsOutOfReach) {
    WSItemData helmet{.ItemUID = 21, .ItemID = 7500002, .Quantity = 1};
    helmet.SubOptionList = std::vector<WSSubOption>{{901, 1, 1}, {902, 2, 1}, {903, 1, 1}, {904, 1, 1}};
    CPlayer::ItemInventory().CreateItems({helmet});
    // Gold is plentiful and no material is held, so the first refusal can only be about the
    // material. Further down it is the other way round: five of the material and 10 gold.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000);
    Ui().GetUI<CUIItemGrowth>()->Open(21, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::OPTION_CHANGE);
    const auto material = ItemTables::Instance().GetItemTemplet(7500102);
    ASSERT_TRUE(material);
    Play({"wait CUIItemGrowth/OptionChange", "tap CUIItemGrowth/AllChangeTab", "tap CUIItemGrowth/OptionChange",
          "expect CUIMessageBox/Toast \"" + Format(GetML("SYS_NOT_ENOUGH"), GetML(material->NameIDSymbol)) + "\"",
          "seconds 2.5"});

    CPlayer::ItemInventory().CreateItems({{.ItemUID = 22, .ItemID = 7500102, .Quantity = 5}});
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 10);
    // The material is counted when the tab is drawn.
    Play({"tap CUIItemGrowth/SelectChangeTab", "tap CUIItemGrowth/AllChangeTab", "tap CUIItemGrowth/OptionChange",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\"", "seconds 2.5"});
    // Both shortages have to be caught before anything is sent, so not one roll request may be on
    // record after the two attempts.
    EXPECT_TRUE(Service.Requests("item/subOptionChangeInfo").empty());

    std::string notices;
    // The subscription is kept in a named variable so that it is still listening when the tap on
    // the help button raises its notice.
    const Subscription listening = PendingNotice().Subscribe([&](std::string_view what) { notices += what; });
    Play({"tap CUIItemGrowth/OptionHelp", "seconds 0.2"});
    EXPECT_THAT(notices, testing::HasSubstr("help desk"));
}

TEST_F(OptionChangeTest, TheFirstSingleRerollAsksThenLocksTheOtherPlacesAndALaterOneRollsAtOnce) {
    // With 99 instead of an index from 0 to 3 no place is fixed yet, which is what makes the first
    // single reroll ask for confirmation.
    WSItemData helmet{.ItemUID = 21, .ItemID = 7500002, .Quantity = 1, .SelectSubOptionNum = 99};
    helmet.SubOptionList = std::vector<WSSubOption>{{901, 1, 1}, {902, 2, 1}, {903, 1, 1}, {904, 1, 1}};
    CPlayer::ItemInventory().CreateItems({helmet, {.ItemUID = 22, .ItemID = 7500102, .Quantity = 5}});
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000);
    // Unlike a plain lookup, this also answers false when the node does not exist, so it can be
    // asked about marks that may not be there.
    const auto shown = [](const std::string& path) {
        const Handle<Node> node = Node::FindAnywhere("CUIItemGrowth/" + path, true);
        return node && node->IsActiveInTree();
    };
    Ui().GetUI<CUIItemGrowth>()->Open(21, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::OPTION_CHANGE);
    // With no place fixed yet the choice moves freely.
    Play({"wait CUIItemGrowth/OptionChange", "tap CUIItemGrowth/SelectChangeTab", "tap CUIItemGrowth/SelectRow2",
          "tap CUIItemGrowth/SelectRow3"});
    EXPECT_TRUE(shown("SelectRow3/m_SelectObject"));
    EXPECT_FALSE(shown("SelectRow2/m_SelectObject"));

    // Besides the new list the reply carries the balances after payment: 95000 is the 100000 gold
    // less 5000, and the material stack goes from 5 to 4, which leaves enough for the second
    // reroll.
    Service.Answer(
        "item/subOptionChangeInfo",
        R"({"SubOptionList":[{"OptionID":901,"Level":1,"BaseLevel":1},{"OptionID":902,"Level":2,"BaseLevel":1},)"
        R"({"OptionID":905,"Level":1,"BaseLevel":1},{"OptionID":904,"Level":1,"BaseLevel":1}],"Asset_0":95000,)"
        R"("UseItemData":{"ItemUID":22,"ItemID":7500102,"Quantity":4}})");
    Service.Answer("item/subOptionChange", "{}");
    Play({"tap CUIItemGrowth/OptionChange",
          "expect CUIMessageBox/Message \"" + GetML("SYS_OPTION_REPLACE_SELECT_TOOLTIP_01") + "\"",
          "tap CUIMessageBox/Yes", "wait OptionCompare/OptionDecide"});
    // Row 3 was chosen last, and it travels as index 2.
    EXPECT_EQ(Service.Last("item/subOptionChangeInfo")["SelectSubOptionNum"].AsInt64(), 2);

    // The place is fixed by this reroll: the padlocks close on the three others, then stay on them.
    Play({"tap OptionCompare/KeepOld", "tap OptionCompare/OptionDecide",
          "wait CUIItemGrowth/SelectRow1/m_LockEffectObject"});
    EXPECT_FALSE(shown("SelectRow3/m_LockEffectObject"));
    EXPECT_FALSE(shown("SelectRow3/m_SelectLockObject"));
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_OPTION_CHANGE_COMPLETE") + "\""});
    // The closing effect has to be gone by now and the standing lock has to have taken its place
    // on rows 1, 2 and 4.
    for (const int row : {1, 2, 4}) {
        EXPECT_FALSE(shown(Format("SelectRow{0}/m_LockEffectObject", row))) << row;
        EXPECT_TRUE(shown(Format("SelectRow{0}/m_SelectLockObject", row))) << row;
    }
    EXPECT_FALSE(shown("SelectRow3/m_SelectLockObject"));

    // Now the reroll of that place goes at once, and the choice stays on it.
    Play({"seconds 2.5", "tap CUIItemGrowth/SelectRow1", "tap CUIItemGrowth/OptionChange",
          "wait OptionCompare/OptionDecide"});
    // Two requests in all, one for each reroll. The tap on row 1 just before must not have moved
    // the choice, so the second request still carries index 2.
    EXPECT_EQ(Service.Requests("item/subOptionChangeInfo").size(), 2u);
    EXPECT_EQ(Service.Last("item/subOptionChangeInfo")["SelectSubOptionNum"].AsInt64(), 2);
    EXPECT_FALSE(Node::FindAnywhere("CUIMessageBox/Yes")) << "no question the second time";
}

}  // namespace
