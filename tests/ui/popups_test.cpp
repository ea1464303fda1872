/*
 * Drives the game's popups through the running UI: a test opens one, lets Play run a script of
 * waits, taps and expectations, then checks what the popup left in its result, its callbacks and
 * the lines it was given. Reward lines are shared with the popup, so a test reads the progress of
 * the reveal from its own list. The inventory, tickets, server time and repeat battle flag are
 * reached through static state, which the fixture or the test sets up before opening. A few tests
 * call the layout and progress bar arithmetic directly, without a script.
 */
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/template/template.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "foundation/language.h"
#include "net/service_test.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/controls/button.h"
#include "ui/dialogs/check_box_popup.h"
#include "ui/dialogs/min_max_box.h"
#include "ui/dialogs/system_message.h"
#include "ui/display/display_item.h"
#include "ui/display/reward_info.h"
#include "ui/display/reward_lines.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/progress_bar_group.h"
#include "ui/framework/ranking_report.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/reward_text_popup.h"
#include "ui/framework/ui_root.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace popups {

using enum UI_REWARD_ITEM_TYPE;
using testing::ElementsAre;
using testing::FloatEq;
using testing::Pointwise;

// The sample rows behind the items matter: Blade counts as equipment, which automatic selling can
// turn into its price, and Notes does not. The delayed reward test rests on that difference.
constexpr int Blade = 10202, Notes = 21001, CompanyHero = 2000001;

// Each call makes new lines, because a popup marks the ones it is given as opened and a reused
// list would start already revealed. The order counts too: tests mark lines[2], the notes, as the
// duplicate.
RewardInfoList SampleRewards() {
    RewardInfoList lines = {CUIRewardInfo::OfAmount(UIT_CREDIT, 12'500), CUIRewardInfo::OfType(UIT_ITEM, Blade, 1),
                            CUIRewardInfo::OfType(UIT_ITEM, Notes, 3)};
    // A unique ID of 0 is how the delayed reward test also describes equipment that was never
    // stored.
    lines[1]->m_nItemUId = 0;
    return lines;
}

// The popup sets the flag on the same line objects the caller holds, so this count shows how far
// the reveal has come.
size_t Opened(const RewardInfoList& lines) {
    return std::ranges::count_if(lines, [](const auto& line) { return line->m_IsRewardOpen; });
}

class Popups : public UITest {
protected:
    // The inventory is static and would carry items over from an earlier test. The message box
    // test needs it empty to show 0 held of the price.
    Popups() { CPlayer::ItemInventory().RemoveAll(); }
};

TEST_F(Popups, TheRewardPopupRevealsItsLinesAndTakesATouchToSkipAndOneToClose) {
    const RewardInfoList lines = SampleRewards();
    bool completed = false;
    // The result is taken while the popup is open and kept, since it is read only after the popup
    // has gone.
    const auto result = Ui().OpenReward(lines)
                            ->SetMessage("From the <b>sample</b> shop")
                            ->OnComplete([&] { completed = true; })
                            ->RewardResult();
    // 0.2 seconds falls in the middle of the reveal: the popup is still playing and at least one
    // line is unopened.
    Play({"seconds 0.2"});
    EXPECT_LT(Opened(lines), lines.size());
    EXPECT_TRUE(Ui().FindOpen<CUIRewardPopup>()->IsPlaying());

    // The background's first touch shows everything, the second closes.
    const Handle<CUIRewardPopup> popup = Ui().FindOpen<CUIRewardPopup>();
    // Called during the reveal, Close finishes it instead of closing. The popup therefore stays
    // up, completed stays false and the Touch hint can appear.
    popup->Close();
    EXPECT_EQ(Opened(lines), lines.size());
    EXPECT_FALSE(Ui().IsBlocked());
    Play({"wait Touch", "expect Title \"Rewards Received\"", "shot reward_popup.png"});
    EXPECT_FALSE(completed);
    Play({"tap Touch", "gone CUIRewardPopup"});
    EXPECT_TRUE(completed);
    EXPECT_TRUE(result->IsDone);
    // The result is true only when the parties were sent out again, so a plain close gives false.
    EXPECT_FALSE(result->Value);
}

// An empty list is revealed like any other: the reveal ends by itself and the first touch closes.
TEST_F(Popups, AnEmptyRewardListEndsItsRevealByItself) {
    const Handle<CUIRewardPopup> popup = Ui().OpenReward(RewardInfoList{});
    // No touch is sent before this wait, so Touch can only appear if the reveal of no lines ends
    // on its own.
    Play({"wait CUIRewardPopup/Touch"});
    EXPECT_FALSE(popup->IsPlaying());
    EXPECT_FALSE(Ui().IsBlocked());
    Play({"tap Dim", "gone CUIRewardPopup"});
}

TEST_F(Popups, ARewardPopupBlocksWhatIsBehindItUntilItIsDone) {
    // This window stands for whatever lies behind the popup. It must be reachable first, or the
    // later check that it is covered would prove nothing.
    Ui().GetUI<CUIWindow>(false, "TrialMap")->OpenUI();
    Play({"wait TrialMap/Backdrop", "seconds 0.5"});
    ASSERT_TRUE(CanReach("TrialMap/Backdrop"));

    const RewardInfoList lines = SampleRewards();
    lines[2]->IsDuplicateReward = true;
    // The second argument turns off closing by touch, which leaves Close from code as the way out.
    Ui().OpenReward(lines, false)->SetMessage("Well done");
    // Two seconds without a touch let all three lines open by themselves. The duplicate's notice
    // follows the caller's message on a new line.
    Play({"seconds 2",
          "expect Reward/Message \"Well done\\nSome of these rewards were already yours and have been "
          "turned into others.\""});
    // The lock held during the reveal is already released here, so it is the open popup itself
    // that keeps the backdrop out of reach.
    EXPECT_FALSE(Ui().IsBlocked());
    EXPECT_EQ(Opened(lines), lines.size());
    EXPECT_FALSE(CanReach("TrialMap/Backdrop"));

    // Without touch closing, the background leaves it open and the hint stays hidden.
    Play({"seconds 0.3", "gone Touch", "shot reward_duplicate.png"});
    EXPECT_FALSE(CanReach("Touch"));
    EXPECT_FALSE(
        Ui().FindOpen<CUIRewardPopup>()->GetNode()->FindByName("Dim")->GetComponent<CUIButton>()->Interactable());
    // One call is enough, since the reveal has ended and there is nothing left to skip.
    Ui().FindOpen<CUIRewardPopup>()->Close();
    Play({"gone CUIRewardPopup"});
    EXPECT_TRUE(CanReach("TrialMap/Backdrop"));
}

TEST_F(Popups, AHeroThatOnlyGrewIsShownWithTheGrowthMessageAndNotPresentedAsANewcomer) {
    const std::vector<WSRewardCharacterGrowthData> grown = {
        {.CharID = CompanyHero, .RewardType = CHARACTER_EXPANSION_REWARD_TYPE::CRE_GROWTH}};
    const Handle<CUIWindow> host = Ui().GetUI<CUIWindow>(false, "TrialMap");
    host->OpenUI();
    // The list of new heroes is empty and the hero is named only in the growth list, so the reward
    // popup has to come up without a newcomer's presentation before it. The window runs the
    // sequence while Play taps through it.
    host->Run(CUtilUI::GetReward({}, "Daily rewards", {CUIRewardInfo::OfType(UIT_CHARACTER, CompanyHero, 1)}, grown));
    // Whatever its caller calls it, the popup is headed as received rewards.
    Play({"expect Reward/Message \"Your heroes have grown stronger.\"",
          "expect CUIRewardPopup/Title \"" + GetML("SYS_RECEIVED_REWARD") + "\"", "wait Touch", "tap Touch",
          "gone CUIRewardPopup"});
}

// Sending the parties out again costs the stamina tickets of every dispatch shown: exactly enough sends them, one
// short offers the tickets for sale and keeps the rewards up.
struct RewardDispatch : WithService<Popups> {
    // An empty answer is enough for tests that only need the ticket popup to open. A test that
    // needs products answers the same request again before opening it.
    RewardDispatch() { Service.Answer("shop/info", "{}"); }
};

// Under the buff that skips adverts, the advert stays on offer with no wait, and the rewards of as many adverts as the
// player picks are taken at once.
TEST_F(RewardDispatch, TheAdvertSkipBuffKeepsTheAdvertOnOfferAndTakesThePickedCountAtOnce) {
    LoadRows(TEMPLET_TYPE::BuffSystemTemplet, R"(<Defaults Title="SYS_OK" Desc="SYS_OK"/>
        <Row ID="1" GroupID="1" BuffType="EBT_ADVERTISEMENT_DELETE" DungeonModeList="DM_ALL"/>)");
    // The server time is static, so it is kept here and put back at the end for the tests that
    // follow.
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    // The time given with buff 1 is one hour past the clock set above, so the buff is running
    // while the popup is open.
    CBuffSystemManager::Instance().SetEventBuff({{1, "2030-05-03T13:00:00Z"}});
    Service.Answer("user/adMobReward", R"({"AdData": {"AdID": 1, "Count": 4}})");
    for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
        const auto bag = MakeShared<CSlotData>(type);
        bag->CurrentSlotCount = 100;
        // Assigning instead of inserting replaces a bag that an earlier test may have left under
        // the same type.
        CPlayer::SlotCountDic.insert_or_assign(type, bag);
    }

    Ui().GetUI<CUIBuyTicketPopup>()->Open(TICKET_TYPE::TICKET_STAMINA);
    // Minus is tapped once before confirming, so the request has to carry the count that was
    // picked and not the one the picker opened with.
    Play({"wait CUIBuyTicketPopup/Offer3", "wait AdvertSkip", "gone AdvertVideo",
          "expect AdvertWait \"" + GetML("SYS_ADVERTISEMENT_DELETE_NOTICE_2") + "\"", "tap CUIBuyTicketPopup/Buy",
          "wait UseConfirm", "tap MinusCount", "tap UseConfirm", "gone CUIBuyTicketPopup", "wait Touch",
          "expect CUIRewardPopup/Title \"" + GetML("SYS_RECEIVED_REWARD") + "\"",
          "expect Reward/Message \"" + GetML("SYS_ADVERTISEMENT_DELETE_NOTICE_1") + "\"", "tap Touch",
          "gone CUIRewardPopup"});
    const std::vector<Json> claims = Service.Requests("user/adMobReward");
    // Taking several adverts at once means one request with a Count of 4, not four requests.
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0]["Count"].AsInt64(), 4);
    CPlayer::SetServerTime(before);
}

// The first offer shows its product's second goods beside its goods; the second offer has no such place.
TEST_F(RewardDispatch, TheFirstOfferShowsItsSecondGoodsBesideItsGoods) {
    // The defaults fill in what a row leaves out: 81001 is priced in crystal through them, while
    // 81002 names gold itself. ChargePopupShop decides the place, 1 for the first offer and 2 for
    // the second.
    LoadRows(TEMPLET_TYPE::ProductTemplet, R"(<Defaults ProductCategory="PC_TICKET" ProductGoodsType="PGT_TICKET"
        ProductBuyType="PBT_CRYSTAL" ProductResetType="PRT_DAILY" ProductNameID="SYS_OK" ProductGoodsID="0"/>
        <Row ID="81001" ProductGoodsValue="60" PriceValue="30" MaxBuyCount="5" ChargePopupShop="1"
             ProductGoodsType2="PGT_ITEM" ProductGoodsID2="21101" ProductGoodsValue2="2"/>
        <Row ID="81002" ProductGoodsValue="20" PriceValue="1000" MaxBuyCount="1" ProductBuyType="PBT_GOLD"
             ChargePopupShop="2"/>)");
    // Loading the rows is not enough for this test: the service also has to list both products,
    // replacing the fixture's empty answer.
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":81001},{"ProductID":81002}]})");
    Ui().GetUI<CUIBuyTicketPopup>()->Open(TICKET_TYPE::TICKET_STAMINA);
    Play({"wait CUIBuyTicketPopup/Offer1/GoodsExtra", "wait CUIBuyTicketPopup/Offer2/Goods2", "seconds 1",
          "shot ticket_extra.png"});
    const auto extra = Node::FindAnywhere("CUIBuyTicketPopup/Offer1/GoodsExtra")->GetComponent<CUIItemThumbnailSlot>();
    EXPECT_EQ(extra->ItemTempleteID, 21101);
    EXPECT_EQ(extra->ItemCount, 2);
    EXPECT_FALSE(Node::FindAnywhere("CUIBuyTicketPopup/Offer2/GoodsExtra"));
}

TEST_F(RewardDispatch, DispatchingAgainFromTheRewardsNeedsTheTicketsOfEveryDispatch) {
    // Opens the rewards with their dispatches and closes once during the reveal. That first Close
    // only shows everything, so the popup comes back still open with its dispatch button ready to
    // be tapped.
    const auto open = [this](const std::vector<int>& dispatches) {
        const Handle<CUIRewardPopup> popup = Ui().OpenReward(SampleRewards());
        popup->SetDetachment(dispatches);
        Play({"seconds 0.1"});
        popup->Close();
        return popup;
    };
    // With no dispatches the cost is zero and the whole Detachment part is hidden, leaving an
    // ordinary popup that a touch closes.
    Handle<CUIRewardPopup> popup = open({});
    EXPECT_EQ(popup->GetNode()->FindByName("m_TicketText")->GetComponent<Text>()->GetText(), "-0");
    Play({"gone CUIRewardPopup/Detachment", "tap Touch", "gone CUIRewardPopup"});

    struct Case {
        int tickets;
        bool sent;
    };
    // The dispatches below cost 8 together, so 7 is one short and 8 is exactly enough. The short
    // case also shows that nothing is sent on part of the price.
    for (const Case c : {Case{7, false}, Case{8, true}}) {
        CPlayer::SetTicket({.TicketType = int(TICKET_TYPE::TICKET_STAMINA),
                            .Quantity = c.tickets,
                            .ResetTime = "2099-01-01 00:00:00"});
        // Stops here if the stored quantity is not the one set, because the checks below would
        // then be judging another case.
        ASSERT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), c.tickets);
        // The third entry is 0 beside two dispatch IDs, and the total is still expected to be 8.
        popup = open({8210001, 8210101, 0});
        const auto result = popup->RewardResult();
        Play({"expect m_TicketText -8", "tap CUIRewardPopup/Detachment/Redetachment"});
        EXPECT_EQ(popup->IsOpen, !c.sent) << c.tickets;
        // The value is read only once the result is done. In the short case the popup is still
        // open and the result has not been answered.
        EXPECT_EQ(result->IsDone && result->Value, c.sent) << c.tickets;
        EXPECT_EQ(Ui().IsOpen("CUIBuyTicketPopup"), !c.sent) << c.tickets;
        // The short case leaves both the rewards and the ticket offer open. They have to go before
        // the next round opens its own popup.
        if (!c.sent) Ui().CloseAllNotification();
    }
}

// A duplicate among the lines adds its notice below the message, or stands alone.
TEST_F(Popups, ADuplicateLineAddsItsNoticeToTheRewardMessage) {
    RewardInfoList lines = SampleRewards();
    lines[2]->IsDuplicateReward = true;
    for (const char* message : {"", "From the shop"}) {
        const Handle<CUIRewardPopup> popup = Ui().OpenReward(lines)->SetMessage(message);
        const std::string notice = GetML("SYS_DUPLICATE_REAWRD_NOTI");
        // Without this guard a missing text would pass unnoticed: for the empty message, an empty
        // notice would equal an empty label.
        ASSERT_FALSE(notice.empty());
        const std::string shown = popup->GetNode()->FindByName("Message")->GetComponent<Text>()->GetText();
        EXPECT_EQ(shown, std::string(message).empty() ? notice : std::string(message) + "\n" + notice) << message;
        // The first call ends the reveal and the second closes, so the next message starts with a
        // newly opened popup.
        popup->Close();
        popup->Close();
    }
}

// With automatic selling on, only the delayed form turns equipment that was never stored into its price; in a running
// repeat battle the popup goes by itself once it has shown everything.
TEST_F(Popups, TheDelayedRewardSellsOnlyUnstoredEquipmentAndARepeatBattleClosesIt) {
    CPlayer::ItemInventory().SetItemConvertOption(WSItemConvertOptionData{.ConvertType = 2});
    // The three lines differ from each other by one fact at a time: a blade with unique ID 0, a
    // blade stored as 5, and notes with unique ID 0. Only the first is both equipment and
    // unstored.
    const auto itemLines = [] {
        WSItemData stored;
        stored.ItemID = Blade;
        stored.ItemUID = 5;
        stored.Quantity = 1;
        WSItemData loose = stored;
        loose.ItemUID = 0;
        WSItemData notes = loose;
        notes.ItemID = Notes;
        return RewardInfoList{CUIRewardInfo::OfItem(loose), CUIRewardInfo::OfItem(stored),
                              CUIRewardInfo::OfItem(notes)};
    };
    const auto marks = [](const RewardInfoList& lines) {
        std::vector<bool> marked;
        for (const auto& line : lines) marked.push_back(line->m_bChangeReward);
        return marked;
    };

    // The plain form is shown first with the same option set, to prove that the option alone does
    // not sell anything.
    const RewardInfoList plain = itemLines();
    Ui().OpenReward(plain);
    Play({"wait Touch", "tap Touch", "gone CUIRewardPopup"});
    EXPECT_EQ(marks(plain), (std::vector<bool>{false, false, false}));

    // The flag is static and makes the popup close without a tap. It is cleared as soon as the
    // popup has gone, before the checks, so that a failed check cannot leave it on.
    CRepeatBattleManager::IsRepeatBattle = true;
    const RewardInfoList delayed = itemLines();
    Ui().OpenRewardDelayedChangeReward(delayed);
    Play({"gone CUIRewardPopup"});
    CRepeatBattleManager::IsRepeatBattle = false;
    // The first line is sold. The second is spared by its unique ID of 5, and the third because it
    // is not equipment.
    EXPECT_EQ(marks(delayed), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(Ui().IsBlocked());
    CPlayer::ItemInventory().SetItemConvertOption(std::nullopt);
}

// Without a list the popup only plays its opening; the first touch ends that, the second closes.
TEST_F(Popups, ARewardPopupWithoutAListNeedsTwoTouchesAndKeepsNoLock) {
    // No list differs from an empty one, whose reveal ends by itself. Here the opening lasts until
    // a touch ends it.
    Ui().GetUI<CUIRewardPopup>()->Open(std::nullopt);
    Play({"seconds 0.1", "tap Dim", "wait Touch", "tap Dim", "gone CUIRewardPopup"});
    EXPECT_FALSE(Ui().IsBlocked());
}

TEST_F(Popups, AMessageBoxShowsAsManyItemsAsItHasSlotsAndWhatIsHeld) {
    std::vector<Shared<CUIDisplayItem>> items;
    // Even places get a blade and odd ones notes, with counts from 1 to 7, so neighbouring slots
    // can be told apart in the picture.
    for (int i = 0; i < 7; ++i) items.push_back(CUIDisplayItem::OfType(UIT_ITEM, i % 2 ? Notes : Blade, i + 1));
    const Handle<CUIMessageBox> two =
        CUIMessageBox::QuestionMessage("Use these?")->SetItem({items[0], items[1]})->SetConsumptionPrice(Notes, 5);
    // The price reads as held over needed: 0 because the fixture emptied the inventory, and 5 as
    // asked. Two items leave the third slot hidden.
    Play({"wait Slot2", "gone Slot3", "expect m_PriceText 0/5"});
    two->Close();
    // No price is set this time, so the price part has to be hidden even though the box before it
    // showed one.
    CUIMessageBox::QuestionMessage("Use these?")->SetItem(items);
    Play({"gone Box/Price", "wait Slot5", "seconds 0.3", "shot message_box_items.png"});
}

TEST_F(Popups, AMessageBoxKeepsItsLastAnswerAndItsConfirmButtonsOwnLook) {
    const auto labelColor = [](const Handle<CUIMessageBox>& box) {
        return box->GetNode()->FindByName("Yes")->GetComponentInChildren<Text>()->GetColor();
    };
    const auto plate = [](const Handle<CUIMessageBox>& box) {
        return box->GetNode()->FindByName("Yes")->GetComponent<Image>()->GetSprite();
    };
    Handle<CUIMessageBox> box = CUIMessageBox::QuestionMessage("Sell it?");
    // The look is read from the box before it is changed, so the test follows the button's own
    // style instead of fixed colours.
    const Color own = labelColor(box);
    const Shared<Sprite> ownPlate = plate(box);
    box->SetYesButtonRed(true);
    EXPECT_NE(labelColor(box), own);
    EXPECT_NE(plate(box), ownPlate);
    box->SetYesButtonRed(false);
    EXPECT_EQ(labelColor(box), own);
    EXPECT_EQ(plate(box), ownPlate);
    // The answer is there for whoever hears it.
    std::vector<bool> heard;
    // The answer is read inside the callback, so it has to be stored before the callback is
    // called.
    box->SetButton([&heard, box](bool) { heard.push_back(box->IsOK()); });
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "gone CUIMessageBox"});

    box = CUIMessageBox::QuestionMessage("Sell it?");
    // Read before any button is tapped: the yes given to the previous box must not remain in a
    // newly opened one. This is the first false in the list below.
    heard.push_back(box->IsOK());
    box->SetButton([&heard, box](bool) { heard.push_back(box->IsOK()); });
    Play({"wait CUIMessageBox/No", "tap CUIMessageBox/No", "gone CUIMessageBox"});
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false}));
}

TEST_F(Popups, ARewardTextClosesByATouchUntilItHasButtons) {
    int closed = 0, left = 0;
    Ui().GetUI<CUIRewardTextPopup>()->Open("Bonus", "A gift for you", [&] { ++closed; });
    Play({"expect Content \"A gift for you\"", "tap Background", "gone CUIRewardTextPopup"});
    EXPECT_EQ(closed, 1);

    const Handle<CUIRewardTextPopup> popup = Ui().GetUI<CUIRewardTextPopup>();
    popup->Open("Bonus", "Take it?", [&] { ++closed; });
    // Having a button removes the background as a way to close. The right one is switched off, so
    // its empty label and null callback are not used.
    popup->SetButtons(true, "Later", [&] { ++left; }, false, "", nullptr);
    Play({"gone Background", "gone Right", "seconds 0.2", "shot reward_text.png", "tap Left",
          "gone CUIRewardTextPopup"});
    EXPECT_EQ(left, 1);
    // The closing callback runs after a button as well, in addition to the button's own: once for
    // the touch and once for Later.
    EXPECT_EQ(closed, 2);
}

TEST_F(Popups, ProgressBarsFillBandByBand) {
    // Each pair is a threshold and the one before it, so a bar fills by (value - start) /
    // (threshold - start). For 20 the second bar gets (20 - 10) / 20 = 0.5.
    const std::vector<std::pair<int, int>> bands = {{10, 0}, {30, 10}, {60, 30}};
    struct Case {
        int value;
        std::vector<float> fill;
    };
    // The last bar is not capped by Fill: 75 gives (75 - 30) / 30 = 1.5. The earlier bars stop at
    // 1, and a bar whose start is not reached stays at 0.
    for (const auto& [value, fill] :
         std::vector<Case>{{20, {1, 0.5f, 0}}, {0, {0, 0, 0}}, {75, {1, 1, 1.5f}}, {10, {1, 0, 0}}, {60, {1, 1, 1}}})
        EXPECT_THAT(CUIProgressBarGroup::Fill(bands, value), Pointwise(FloatEq(), fill)) << value;

    // The band is the lowest threshold not passed; past them all, the last bar's, whatever its threshold.
    EXPECT_EQ(CUIProgressBarGroup::FindClosestKey(bands, 30), 30);
    EXPECT_EQ(CUIProgressBarGroup::FindClosestKey(bands, 31), 60);
    // 90 is past both thresholds, so the last entry's 20 is returned although 50 is the higher
    // one.
    EXPECT_EQ(CUIProgressBarGroup::FindClosestKey({{50, 0}, {20, 50}}, 90), 20);
    // With no bands there is no key to return, and the answer is 0.
    EXPECT_EQ(CUIProgressBarGroup::FindClosestKey({}, 5), 0);

    // A first threshold of 0 makes a band of no width, which is full once reached rather than a division by zero.
    EXPECT_THAT(CUIProgressBarGroup::Fill({{0, 0}, {10, 0}}, 0), Pointwise(FloatEq(), std::vector<float>{1, 0}));
    // The first band is passed and full, and 5 lies halfway through the band from 0 to 10.
    EXPECT_THAT(CUIProgressBarGroup::Fill({{0, 0}, {10, 0}}, 5), Pointwise(FloatEq(), std::vector<float>{1, 0.5f}));
}

TEST_F(Popups, ProgressBarsDrawTheirOwnBandWhateverTheOrderOfTheKeys) {
    const Handle<Node> root = Node::Create("Bars");
    CUIProgressBarGroup& group = *root->AddComponent<CUIProgressBarGroup>();
    // Sliders and keys are matched by position, so three bars are made for the three keys set
    // below.
    for (int bar = 0; bar < 3; ++bar)
        group.m_Sliders.push_back(Node::Create("Bar" + std::to_string(bar), root)->AddComponent<Slider>());
    const auto shown = [&] {
        std::vector<float> values;
        for (const Handle<Slider>& slider : group.m_Sliders) values.push_back(slider->Value());
        return values;
    };

    group.m_Keys = {10, 30, 60};
    group.SetValue(20);
    EXPECT_THAT(shown(), Pointwise(FloatEq(), std::vector<float>{1, 0.5f, 0}));

    // Bars 0 to 40, 40 to 20 and 20 to 60: 30 lies in the second-lowest threshold's band, the bar of 40.
    group.ClearData();
    group.m_Keys = {40, 20, 60};
    group.SetValue(30);
    // Only the bar of the value's band is drawn in part: 30 / 40 = 0.75. The bar of 20 is passed
    // and full, and the bar of 60 stays empty although 30 lies between its own ends.
    EXPECT_THAT(shown(), Pointwise(FloatEq(), std::vector<float>{0.75f, 1, 0}));
    EXPECT_EQ(group.Value(), 30);
}

TEST_F(Popups, TheReportButtonCountsDownItsHour) {
    const DateTime now = DateTime::UnixEpoch().AddDays(20'000);
    // The last report was 59 minutes and 30 seconds ago, which leaves 30 seconds of the hour.
    CPlayer::LastRankingReportTime = now.AddSeconds(-(59 * 60 + 30));
    const int remaining = CPlayer::GetRankingReportRemainingSeconds(now);
    EXPECT_EQ(CUIRankingReportCooldown::RemainingText(remaining), "00:00:30");
    EXPECT_EQ(CUIRankingReportCooldown::RemainingText(3600), "01:00:00");
    // Nothing left to wait for gives an empty text, not a row of zeros.
    EXPECT_EQ(CUIRankingReportCooldown::RemainingText(0), "");
    // The time is static, so it goes back to its lowest value and later tests find no wait
    // running.
    CPlayer::LastRankingReportTime = DateTime::Min();
}

TEST_F(Popups, TheRankerPanelFitsItsViewportAndGivesUpTheRoomOfAHiddenFooter) {
    const auto rect = [](std::string name, Handle<Node> parent, Vec2 size) {
        const Handle<Node> node = Node::Create(std::move(name), parent);
        const Handle<RectTransform> r = node->AddComponent<RectTransform>();
        r->SetSize(size);
        return r;
    };
    const Handle<RectTransform> viewport = rect("Viewport", nullptr, {532, 932});
    const Handle<RectTransform> panel = rect("Panel", viewport->GetNode(), {1000, 600});
    panel->SetAnchoredPosition({40, 40});
    const Handle<RectTransform> footer = rect("Footer", panel->GetNode(), {1000, 100});
    const Handle<RectTransform> bottom = rect("Bottom", panel->GetNode(), {200, 50});
    // Anchored to the panel's lower edge, this node has to move along with the room that the
    // footer gives up.
    bottom->SetAnchors({0.5f, 0}, {0.5f, 0});
    bottom->SetAnchoredPosition({0, 30});
    // The footer is hidden before the first fit, so that fit is the one that has to take its room
    // away.
    footer->GetNode()->SetActive(false);

    const Handle<CUIRankingReportLayout> layout = viewport->GetNode()->AddComponent<CUIRankingReportLayout>();
    layout->m_Panel = panel;
    layout->m_Viewport = viewport;
    layout->m_CollapsibleFooter = footer;
    layout->Fit();
    // The panel loses 118, which is 18 more than the footer's own height of 100. The bottom node
    // moves down by the same amount, from 30 to -88.
    EXPECT_FLOAT_EQ(panel->Height(), 600 - 118);
    EXPECT_FLOAT_EQ(bottom->AnchoredPosition().y, 30 - 118);
    // The width decides the scale. 532 over 1000 would be 0.532, and the expected 0.5 agrees with
    // 32 units of the viewport being kept free.
    EXPECT_FLOAT_EQ(panel->GetNode()->LocalScale().x, 0.5f);
    EXPECT_EQ(panel->AnchoredPosition(), Vec2(0, 0));

    // Shown again, the footer gets its room back, and a second fit changes nothing.
    footer->GetNode()->SetActive(true);
    layout->Fit();
    // A second fit must start from the original sizes. Adding the 118 back again would make the
    // panel 718 high.
    layout->Fit();
    EXPECT_FLOAT_EQ(panel->Height(), 600);
    EXPECT_FLOAT_EQ(bottom->AnchoredPosition().y, 30);
    EXPECT_FLOAT_EQ(CUIRankingReportLayout::FitScale({1000, 600}, {532, 932}), 0.5f);
    // A panel smaller than its viewport keeps its size, as the scale does not go above 1.
    EXPECT_FLOAT_EQ(CUIRankingReportLayout::FitScale({100, 100}, {2000, 2000}), 1);
    // The viewport was made without a parent, so the test removes it itself.
    viewport->GetNode()->Destroy();
}

TEST_F(Popups, TheBroadcastShowsItsQueueInOrderAndThenGoes) {
    // The same bar is used for every opening below, so this handle can still be asked about its
    // state after the bar has closed.
    const Handle<CUISystemMessage> bar = Ui().GetUI<CUISystemMessage>();
    bar->Open("Maintenance at <b>noon</b>", 1);
    bar->AddText("Second");
    Play({"expect Notice \"Maintenance at <b>noon</b>\"", "shot broadcast.png", "seconds 0.7"});
    // Added while the second text is up, the third has to wait for its turn and must not replace
    // what is being shown.
    bar->AddText("Third");
    Play({"expect Notice Second", "seconds 1", "expect Notice Third", "back", "seconds 0.5", "gone CUISystemMessage"});
    // The bar went away after its last text, and the back press during it does not count as a
    // skip.
    EXPECT_FALSE(bar->IsSkip());

    // Window locks pass it by, and a confirmed skip closes both.
    Ui().LockWindows(true);
    // Ten seconds keep the text up long enough for the skip to be tapped and confirmed.
    Ui().GetUI<CUISystemMessage>()->Open("Again", 10);
    Play({"tap Skip", "wait CUIMessageBox", "tap Yes", "gone CUISystemMessage", "gone CUIMessageBox"});
    Ui().LockWindows(false);
    EXPECT_TRUE(bar->IsSkip());
    // The skip holds only for the opening in which it was asked.
    bar->Open("Later", 0.5f);
    Play({"expect Notice Later"});
    EXPECT_FALSE(bar->IsSkip());
    Play({"seconds 1", "gone CUISystemMessage"});

    // A null list leaves nothing to show, so the bar closes instead of staying up empty.
    Ui().GetUI<CUISystemMessage>()->Open(Shared<std::vector<std::string>>());
    Step();
    EXPECT_FALSE(bar->IsOpen);
}

// A list given to an open bar takes the place of the queue, which is emptied, and is shown from its first text.
TEST_F(Popups, ABroadcastGivenAListStartsItAndEmptiesTheOldQueue) {
    const Handle<CUISystemMessage> bar = Ui().GetUI<CUISystemMessage>();
    const auto first = MakeShared<std::vector<std::string>>(std::vector<std::string>{"First one", "First two"});
    bar->Open(first);
    Play({"expect Notice \"First one\"", "seconds 1"});
    const auto second = MakeShared<std::vector<std::string>>(std::vector<std::string>{"Second one"});
    bar->Open(second);
    // The bar works on the caller's own list and does not copy it, so the emptied queue can be
    // seen through this pointer.
    EXPECT_TRUE(first->empty());
    Play({"expect Notice \"Second one\"", "seconds 3.5", "gone CUISystemMessage"});
    EXPECT_TRUE(second->empty()) << "every close empties the queue";
}

// The count never goes below 1, and the maximum only stops the plus button: a count set past it stays.
TEST_F(Popups, TheCountPickerStopsItsButtonsAtOneAndAtTheMaximum) {
    // The field and click attributes tie the nodes to the picker's members by name, so these names
    // have to match those of CUIMinMaxBox.
    const Template picker("CountPicker.xml", R"(<Row class="CUIMinMaxBox" name="Count">
        <IconButton field="m_MinusBtn" name="Minus" glyph="remove" click="OnClickMinus"/>
        <Text field="m_ValueText" name="Value" style="number"/>
        <IconButton field="m_PlusBtn" name="Plus" glyph="add" click="OnClickPlus"/>
        <IconButton field="m_MaxBtn" name="Max" glyph="keyboard_double_arrow_right" click="OnClickMax"/>
      </Row>)");
    const Handle<Node> node = picker.Instantiate(CUIRoot::Instance()->RootRectTransform->GetNode());
    const Handle<CUIMinMaxBox> box = node->GetComponent<CUIMinMaxBox>();
    const auto usable = [&](std::string_view name) {
        return node->FindByName(name)->GetComponent<CUIButton>()->Interactable();
    };
    int changes = 0;
    box->m_OnChangeValue.Add([&] { ++changes; });
    // A minimum of 0 is asked for on purpose; the box raises it to 1, as checked below.
    box->SetMinValue(0);
    box->SetMaxValue(10);
    // Set without notice, so the count of changes still stands at 0 when the buttons are tried.
    box->SetValueWithoutNotify(1);
    EXPECT_EQ(box->MinValue(), 1);
    EXPECT_FALSE(usable("Minus"));
    EXPECT_TRUE(usable("Plus"));

    // Called directly, since the button itself is disabled at 1. The value stays, yet listeners
    // are still told, which makes the first change.
    box->OnClickMinus();
    EXPECT_EQ(box->Value(), 1);
    EXPECT_EQ(changes, 1);

    box->OnClickMax();
    EXPECT_EQ(box->Value(), 10);
    EXPECT_EQ(node->FindByName("Value")->GetComponent<Text>()->GetText(), "10");
    EXPECT_TRUE(usable("Minus"));
    EXPECT_FALSE(usable("Plus"));

    box->SetValue(12);
    EXPECT_EQ(box->Value(), 12);
    // Three notices in all: the minus that changed nothing, the jump to the maximum and the value
    // set past it.
    EXPECT_EQ(changes, 3);
    node->Destroy();
}

TEST_F(Popups, TheCheckBoxPopupAnswersWithItsCheck) {
    const auto popup = [] { return CUIManager::Instance().GetUI<CUIMessageCheckBoxPopup>(); };
    std::vector<std::pair<bool, bool>> heard;
    // The answer comes twice, through the callback and through the returned result, both as the
    // choice followed by the state of the check.
    const auto plain = popup()->Open("Sell", "Sell everything?", "Don't ask again",
                                     [&](bool yes, bool checked) { heard.emplace_back(yes, checked); });
    Play({"seconds 0.3", "shot check_box_popup.png", "tap Confirm", "gone CUIMessageCheckBoxPopup"});
    const auto checked = popup()->Open("Sell", "Sell everything?", "Don't ask again");
    // The check is reported even when the question is refused, so a caller has to look at both
    // halves of the pair.
    Play({"seconds 0.3", "tap Check", "tap Cancel", "gone CUIMessageCheckBoxPopup"});
    // Going back answers like Cancel, so a waiting caller is not left hanging. The check set in
    // the previous opening is not carried over.
    const auto backed = popup()->Open("Sell", "?", "!");
    Play({"seconds 0.3", "back", "gone CUIMessageCheckBoxPopup"});

    // The later openings gave no callback, and the first one's must not be called for them.
    EXPECT_THAT(heard, ElementsAre(std::pair(true, false)));
    EXPECT_EQ(plain->Value, std::pair(true, false));
    EXPECT_EQ(checked->Value, std::pair(false, true));
    EXPECT_TRUE(backed->IsDone);
    EXPECT_EQ(backed->Value, std::pair(false, false));
}

TEST_F(Popups, PopupsFitTheirWordsInKorean) {
    COption::SetLanguageType(COption::LANGUAGE_TYPE::KOREAN);
    // The language is changed and the UI told of it before anything opens, so that the popups
    // below are built with Korean texts.
    Ui().ChangeLanguageText();
    Ui().OpenReward(SampleRewards());
    Play({"seconds 2", "wait Touch", "shot reward_popup_ko.png", "tap Touch", "gone CUIRewardPopup"});
    Ui().GetUI<CUIMessageCheckBoxPopup>()->Open("판매", "모두 판매하시겠습니까?", "다시 묻지 않기");
    Play({"seconds 0.3", "shot check_box_popup_ko.png"});
}

}  // namespace popups
