/*
 * Covers what follows once an armour's singularity is open: raising its level, with the slider,
 * price and confirmation that go with it, and rerolling its option at the top level. Each test
 * adds an armour at a chosen level and option, opens the window on it and then reads the last
 * request sent to the server. Enchant and reroll requests are answered with an error code, since
 * these tests care about what is sent and not about the result. An undecided reroll waits in a
 * static of CPlayer that is cleared before and after each test.
 */
#include "ui/item_growth/item_singularity_enchant.h"

#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "drive/driver.h"
#include "engine/pending.h"
#include "engine/ui/slider.h"
#include "foundation/text_setters.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/item_growth/item_growth.h"
#include "ui/lobby/lobby_ui_test.h"

#include <gmock/gmock.h>

namespace {

constexpr int Armour = 7500004;
constexpr int Material = 7500131;

struct SingularityEnchantTest : LobbyUITest {
    SingularityEnchantTest() {
        CPlayer::ItemInventory().RemoveAll();
        CPlayer::SaveSingularityOptionChangeData.reset();
        // Forty of the material and 500,000 gold are meant to be ample, so no test here is stopped
        // by a shortage.
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 90, .ItemID = Material, .Quantity = 40}, false);
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 500000);
    }
    ~SingularityEnchantTest() override {
        CPlayer::SaveSingularityOptionChangeData.reset();
        CPlayer::ItemInventory().RemoveAll();
    }

    /// The armour at +10 with its singularity open, at that singularity level and option.
    static void AddArmour(int64_t uid, int level, int option = 0) {
        const auto templet = ItemTables::Instance().GetItemTemplet(Armour);
        // The last entry of the experience list puts the armour at its highest ordinary level, and
        // the singularity levels are shown on top of that: level 2 reads as +12.
        const int exp = ItemGrowthTables::Instance().GetEnchantExpList(templet, true).back();
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = uid,
                                                       .ItemID = Armour,
                                                       .Exp = exp,
                                                       .Quantity = 1,
                                                       .OptionList = {6},
                                                       .SingularityStep = 1,
                                                       .SingularityLevel = uint8_t(level),
                                                       .SingularityOptionID = option},
                                            false);
    }

    void OpenOn(int64_t uid) {
        Ui().GetUI<CUIItemGrowth>()->Open(uid, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT);
        Play({"wait SingularityPanel/SingularEnchant", "seconds 0.5"});
    }
};

TEST_F(SingularityEnchantTest, TheTargetRunsFromTheNextLevelToTheTopAndEveryLevelOnTheWayIsPaidFor) {
    // +10 and singularity level 2 of five: +12 of +15.
    AddArmour(31, 2);
    OpenOn(31);
    Play({"expect SingularityPanel/SingularBefore +12", "expect SingularityPanel/SingularAfter +13",
          "expect SingularityPanel/SingularEnchantLabel " + GetML("SYS_ITEMUPGRADE_UPGRADE")});
    const auto slider = Node::FindAnywhere("SingularityPanel/SingularSlider")->GetComponent<Slider>();
    // The slider counts the levels to add, not the target level. From level 2 of five it runs from
    // 1 to 5 - 2 = 3, and its starting value of 1 stands for +13.
    EXPECT_EQ(slider->MinValue(), 1);
    EXPECT_EQ(slider->MaxValue(), 3);
    EXPECT_EQ(slider->Value(), 1);

    // To the top: the levels 2, 3 and 4 are paid, under the label of a multi-level enhancement.
    Play({"tap SingularityPanel/SingularMaxButton", "expect SingularityPanel/SingularAfter +15",
          "expect SingularityPanel/SingularEnchantLabel " + GetML("SYS_WHOLE_SKILL_ENHANCE"),
          "expect SingularityPanel/SingularPrice " + CExtension::ToCurrency(60000 + 80000 + 100000)});
    // Three levels cost 60000 + 80000 + 100000 = 240000, which the 500,000 gold covers. At the top
    // a further plus has to change nothing, so the label stays at +15.
    EXPECT_EQ(slider->Value(), 3);
    Play({"tap SingularityPanel/SingularPlus", "expect SingularityPanel/SingularAfter +15",
          "tap SingularityPanel/SingularMinus", "expect SingularityPanel/SingularAfter +14",
          "tap SingularityPanel/SingularMin", "expect SingularityPanel/SingularAfter +13"});

    // Several levels are asked about, without a rate; the answer carries the target level.
    Play({"tap SingularityPanel/SingularMaxButton", "tap SingularityPanel/SingularEnchant", "wait CUIMessageBox/Yes"});
    Service.AnswerNext("item/singularity/enchant", ServiceReply::Code(1234));
    // The refusal may come back as a DriveFailure. It is swallowed because the test is about the
    // request, which is checked below.
    try {
        Play({"tap CUIMessageBox/Yes"});
    } catch (const DriveFailure&) {
    }
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("item/singularity/enchant").empty(); }));
    // The request carries the level to reach, 2 + 3 = 5, and not the slider's 3.
    EXPECT_EQ(Service.Last("item/singularity/enchant")["SingularityLevel"].AsInt64(), 5);
    EXPECT_EQ(Service.Last("item/singularity/enchant")["ItemUID"].AsString(), "31");
}

TEST_F(SingularityEnchantTest, TheRatesHelpAsksForItsArticleAndTellsThePlayerWhenTheDeskIsOutOfReach) {
    std::string notices;
    // Listening has to begin before the tap, since a notice raised earlier would not be collected.
    const Subscription listening = PendingNotice().Subscribe([&](std::string_view what) { notices += what; });
    AddArmour(33, 0);
    OpenOn(33);
    Play({"tap SingularityPanel/SingularRateHelp", "seconds 0.2"});
    EXPECT_THAT(notices, testing::HasSubstr("help desk"));
}

TEST_F(SingularityEnchantTest, ACertainLevelGoesWithoutAQuestion) {
    // The first level cannot fail.
    AddArmour(32, 0);
    OpenOn(32);
    // A rate of 100% is the condition for skipping the question, so it is confirmed before the
    // button is tapped.
    Play({"expect SingularityPanel/SingularRate 100%"});
    Service.AnswerNext("item/singularity/enchant", ServiceReply::Code(1234));
    try {
        Play({"tap SingularityPanel/SingularEnchant"});
    } catch (const DriveFailure&) {
    }
    // Waiting for the request first gives the check after it its meaning: the enchant has gone
    // out, and no question may be on the screen.
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("item/singularity/enchant").empty(); }));
    EXPECT_FALSE(CanReach("CUIMessageBox/Yes")) << "nothing to ask about";
    EXPECT_EQ(Service.Last("item/singularity/enchant")["SingularityLevel"].AsInt64(), 1);
}

TEST_F(SingularityEnchantTest, AnUndecidedRerollComesBackOnItsItemOnlyAndKeepingTheOldOneStillTellsTheServer) {
    AddArmour(33, 5, 7500201);
    AddArmour(34, 5, 7500202);
    // The held reroll consists of the uid it belongs to and the option rolled, here 7500203
    // against the 7500201 that item 33 has now. Item 34 is there to show that the uid is compared.
    CPlayer::SaveSingularityOptionChangeData = WSSingularityOptionSaveData{33, 7500203};
    OpenOn(34);
    EXPECT_FALSE(CanReach("SingularityPanel/SingularCompare/SingularKeep")) << "the roll is another item's";
    // The window is closed and seen to be gone before the next opening, so the comparison found
    // afterwards belongs to item 33.
    Ui().GetUI<CUIItemGrowth>()->Close();
    Play({"gone SingularityPanel"});

    OpenOn(33);
    Play({"wait SingularCompare/SingularKeep", "expect SingularityPanel/SingularMax +15"});
    Service.Answer("item/singularity/optionConfirm", "{}");
    Play({"tap SingularCompare/SingularKeep", "gone SingularCompare"});
    // Keeping the old option is still an answer the server has to receive: IsSelected 0 for item
    // 33. Only then is the held reroll dropped.
    EXPECT_EQ(Service.Last("item/singularity/optionConfirm")["IsSelected"].AsInt64(), 0);
    EXPECT_EQ(Service.Last("item/singularity/optionConfirm")["ItemUID"].AsString(), "33");
    EXPECT_FALSE(CPlayer::SaveSingularityOptionChangeData);
}

// Both armours are at level 5, the top, where the same button sends a reroll instead of an
// enchant.
TEST_F(SingularityEnchantTest, ARerollAsksFirstOnlyWhenItWouldThrowARareOptionAway) {
    // Every sample option is rarer than the armour's warning rate; an item without one has nothing to lose.
    const struct {
        int64_t uid;
        int option;
        bool asked;
    } cases[] = {{35, 7500201, true}, {36, 0, false}};
    for (const auto& c : cases) {
        AddArmour(c.uid, 5, c.option);
        OpenOn(c.uid);
        // Requests pile up over the cases, so each one notes the number so far and compares
        // against that instead of against zero.
        const size_t sent = Service.Requests("item/singularity/optionChange").size();
        Service.AnswerNext("item/singularity/optionChange", ServiceReply::Code(1234));
        try {
            Play({"tap SingularityPanel/SingularEnchant", "seconds 0.5"});
        } catch (const DriveFailure&) {
        }
        EXPECT_EQ(CanReach("CUIMessageBox/Yes"), c.asked) << c.option;
        // The case without a question is done once its request is out. It skips the closing steps
        // below and is the last in the table; a case placed after it would start with this window
        // still open.
        if (!c.asked) {
            ASSERT_TRUE(StepUntil([&] { return Service.Requests("item/singularity/optionChange").size() > sent; }));
            continue;
        }
        // Declining must close the question and leave the count of requests where it was.
        Play({"tap CUIMessageBox/No", "gone CUIMessageBox", "seconds 0.5"});
        EXPECT_EQ(Service.Requests("item/singularity/optionChange").size(), sent) << "a refused warning sends nothing";
        Ui().GetUI<CUIItemGrowth>()->Close();
        Play({"gone SingularityPanel"});
    }
}

}  // namespace
