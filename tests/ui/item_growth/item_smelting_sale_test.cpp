/*
 * Drives the smelting tab of the item growth window from a lobby scene, with pieces put straight
 * into the player's inventory and server answers queued in Service. A case fills the inventory
 * first, opens the window on one piece, then either calls the panel's methods or taps its nodes by
 * path through Play. Results are read from the node tree, the recorded requests and the player's
 * assets. Gold, items, presets and the time scale are reached through static accessors rather than
 * the fixture, so several cases put them back at their end.
 */
#include "ui/item_growth/item_smelting.h"

#include "battle/rules/time_scale_manager.h"
#include "data/config/game_config_tables.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/framework/ui_manager.h"
#include "ui/item_growth/item_growth.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

constexpr int Helmet = 7500002;       // five stars, rare: a piece the reforge panel takes
constexpr int SupplyCrate = 7400309;  // a choice of the reforge material among others
constexpr int PlainGloves = 7300102;  // two stars, magic: no reforge row prices them

struct SmeltingSaleTest : LobbyUITest {
    // Builds the plainest record of a piece. A case that needs a worn, locked, enhanced or
    // reforged piece sets those fields on the result before handing it to CreateItems.
    static WSItemData Piece(int64_t uid, int id = Helmet) {
        WSItemData item;
        item.ItemUID = uid;
        item.ItemID = id;
        item.Quantity = 1;
        return item;
    }

    // The piece must already be in the inventory, since the window is opened by its uid. The half
    // second after the panel appears lets its fade-in end, which ThePanelFadesInAsItOpens finds
    // complete after the same time.
    Handle<CUIItemSmelting> OpenOn(int64_t uid) {
        Ui().GetUI<CUIItemGrowth>()->Open(uid, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::SMELTING);
        Play({"wait CUIItemGrowth/SmeltingPanel", "seconds 0.5"});
        return Node::FindAnywhere("CUIItemGrowth/SmeltingPanel")->GetComponent<CUIItemSmelting>();
    }
};

TEST_F(SmeltingSaleTest, APieceThatMayNotGoIsKeptAndAnEnhancedOneIsDismantledForItsEnhancementFirst) {
    WSItemData wornAndLocked = Piece(11);
    wornAndLocked.CharUID = 5;
    wornAndLocked.IsLock = true;
    WSItemData locked = Piece(12);
    locked.IsLock = true;
    // Experience is all that sets this piece apart from piece 14, so the different answers for the
    // two come from the enhancement alone: 13 may be dismantled but not sold, 14 may be either.
    WSItemData enhanced = Piece(13);
    enhanced.Exp = 200;
    CPlayer::ItemInventory().CreateItems({wornAndLocked, locked, enhanced, Piece(14)});
    const auto panel = OpenOn(14);

    const struct {
        int64_t Uid;
        bool Sell, Dissolve;
    } cases[] = {{11, false, false}, {12, false, false}, {13, false, true}, {14, true, true}};
    // One panel serves all four pieces, so this also shows that SetItem replaces the former
    // piece's answers. The uid is printed on failure to tell which row broke.
    for (const auto& c : cases) {
        panel->SetItem(c.Uid);
        EXPECT_EQ(panel->CheckSellItem(), c.Sell) << c.Uid;
        EXPECT_EQ(panel->CheckDissolveItem(), c.Dissolve) << c.Uid;
    }

    panel->SetItem(14);
    ASSERT_TRUE(panel->CheckSellItem());
    // The expected price is read from the piece's own template, so a change to the price table
    // does not break the case.
    EXPECT_EQ(panel->Price(), CPlayer::ItemInventory().GetItem(14)->Templet->SellPrice);
    EXPECT_TRUE(panel->ExistHigh()) << "five stars ask with the warning";

    // The enhancement's materials come first, before what the dismantling itself gives.
    panel->SetItem(13);
    ASSERT_TRUE(panel->CheckDissolveItem());
    const DisplayItemList& yield = panel->DissolveYield();
    ASSERT_FALSE(yield.empty());
    // A refund entry may carry no template id, so the search takes the first that has one. The
    // front of the yield must be that same item, which pins the order and not just the presence of
    // the refund.
    const auto refunds = CPlayer::ItemInventory().GetItem(13)->GetMaterialReduction();
    const auto material = std::ranges::find_if(refunds, [](const auto& refund) { return refund->m_nTempletID > 0; });
    ASSERT_NE(material, refunds.end());
    EXPECT_EQ(yield.front()->m_nTempletID, (*material)->m_nTempletID);
    EXPECT_EQ(yield.front()->m_eRewardItemType, UI_REWARD_ITEM_TYPE::UIT_ITEM);
    // Asking what may be done and what it would give only reads the inventory; no sale or
    // dismantling may reach the server from it.
    EXPECT_TRUE(Service.Requests("item/sell").empty() && Service.Requests("item/dissolve").empty());
}

TEST_F(SmeltingSaleTest, TheNextPieceIsTheOtherOneOfTheListAndNoneWhenAlone) {
    EnterLobby();
    // Two pieces and one material: 21 and 22 are each other's only possible successor, while 23 is
    // there to show later that it is passed over.
    CPlayer::ItemInventory().CreateItems({Piece(21), Piece(22), Piece(23, 21101)});
    const auto panel = OpenOn(21);
    panel->SetItem(21);
    panel->SettingNextItemUID();
    EXPECT_EQ(panel->NextItemUID(), 22);
    panel->SetItem(22);
    panel->SettingNextItemUID();
    EXPECT_EQ(panel->NextItemUID(), 21) << "the last of the list moves back to the one before it";

    // Sold, the piece goes, and the panel moves on to the one left, which then stands alone.
    Service.AnswerNext("item/sell", R"({"Asset_0":2000000})");
    // The answer has to be queued before this click, because the request goes out once the message
    // box is confirmed. The panel still stands on 22, so that is the piece sold, and 21 is the
    // successor worked out just before.
    panel->OnClickSell();
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "wait CUIRewardPopup/Title", "seconds 3",
          "tap CUIRewardPopup/Dim", "seconds 1"});
    ASSERT_EQ(Service.Requests("item/sell").size(), 1u);
    EXPECT_FALSE(CPlayer::ItemInventory().GetItem(22));
    // The answer's Asset_0 is what the gold is expected to stand at after the sale.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 2000000);
    const auto growth = Ui().GetUI<CUIItemGrowth>();
    EXPECT_EQ(growth->ItemUID(), 21) << "the window goes on with the next piece";
    EXPECT_EQ(growth->GetItemGrowthTabtype(), CUIItemGrowth::ITEM_GROWTH_TABTYPE::SMELTING);
    // The successor is worked out again because 21 is now the selected piece. With 22 gone and 23
    // a material, the result is 0, the value for no successor.
    panel->SettingNextItemUID();
    EXPECT_EQ(panel->NextItemUID(), 0) << "a material is no candidate";

    // The last piece sold leaves nothing to go on with: the window steps back.
    Service.AnswerNext("item/sell", R"({"Asset_0":2100000})");
    // This sale starts with a successor of 0, so once the reward popup is tapped away the window
    // is expected to close instead of moving to another piece.
    panel->OnClickSell();
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "wait CUIRewardPopup/Title", "seconds 3",
          "tap CUIRewardPopup/Dim", "gone CUIItemGrowth"});
    EXPECT_FALSE(CPlayer::ItemInventory().GetItem(21));
}

TEST_F(SmeltingSaleTest, APieceOfAPresetIsAskedAboutTwiceAndAWornOneIsRefusedForBeingWornFirst) {
    WSItemData wornAndLocked = Piece(31);
    wornAndLocked.CharUID = 5;
    wornAndLocked.IsLock = true;
    CPlayer::ItemInventory().CreateItems({wornAndLocked, Piece(32), Piece(33)});
    // The preset's item list holds 32 and nothing else, so only that piece draws the second
    // question; 33 stays outside it.
    CPlayer::ItemInventory().InitPresetList({{PRESET_TYPE::PT_NONE, 1, "UmFpZCBLaXQ=", {32}, 0}}, {});
    const auto panel = OpenOn(32);

    // Piece 31 is both worn and locked, so two refusals could apply, and the text expected is the
    // one for a worn piece. The wait after it lets the toast go, because the next steps look for
    // nodes under the same CUIMessageBox.
    panel->SetItem(31);
    panel->OnClickDissolve();
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_SMELTING_ITME_SELL_03") + "\"", "seconds 2.5"});

    panel->SetItem(32);
    panel->OnClickSell();
    // The first yes answers the ordinary sale question. The second box joins the preset text and
    // the confirming text with a line break, and both must match. Answering no there has to stop
    // the sale before any request is made.
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes",
          "expect CUIMessageBox/Message \"" + GetML("SYS_PRESET_TOOLTIP_005") + "\n" + GetML("SYS_ITEMFIX_TOOLTIP02") +
              "\"",
          "tap CUIMessageBox/No", "gone CUIMessageBox"});
    EXPECT_TRUE(Service.Requests("item/sell").empty()) << "the second no keeps the piece";
    EXPECT_TRUE(CPlayer::ItemInventory().GetItem(32));
    // The presets are emptied so that piece 32 is no longer named by one when later cases use the
    // inventory.
    CPlayer::ItemInventory().InitPresetList({}, {});
}

TEST_F(SmeltingSaleTest, ShortOfTheMaterialTheReforgeOffersAHeldBoxThatGivesIt) {
    // Gold for many reforges at 2,500 each, so that the material is the only thing the piece is
    // short of.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000);
    WSItemData crate = Piece(32, SupplyCrate);
    // No stack of the reforge material is created, only the crate that can give it, which is what
    // makes the offer appear.
    CPlayer::ItemInventory().CreateItems({Piece(31), crate});
    OpenOn(31);
    Play({"tap SmeltingPanel/Smelt", "wait CUIMessageBox/Yes",
          "expect CUIMessageBox \"" + GetML("SYS_MATERIAL_NOTICE_POPUP_DESC") + "\"", "tap CUIMessageBox/No",
          "gone CUIMessageBox"});

    // Without the box, the notice says the material is short, and nothing is sent either way.
    CPlayer::ItemInventory().RemoveItem(32);
    Play({"tap SmeltingPanel/Smelt", "seconds 0.2"});
    // With the crate gone there is nothing to offer, so the tap must not bring up the question box
    // again.
    EXPECT_FALSE(CUIManager::Instance().IsOpen("CUIMessageBox"));
    EXPECT_TRUE(Service.Requests("item/smelting").empty());
}

TEST_F(SmeltingSaleTest, AGaugeRaisedByAReplayDropsToItsLevelGrowsOneStepAndFlashesItsNameTwiceThereAndBack) {
    WSItemData helmet = Piece(1);
    // The values are option id, level and base level. A bar shows one step more than its level, so
    // level 3 gives 4 and base level 1 gives 2.
    helmet.SubOptionList = std::vector<WSSubOption>{{901, 3, 1}};
    CPlayer::ItemInventory().CreateItems({helmet});
    const auto panel = OpenOn(1);
    ASSERT_TRUE(panel);
    const auto gauge = panel->GetComponentInChildren<CUISmeltingGauge>();
    ASSERT_TRUE(gauge);
    // The level bar lies under the base-level bar; the name is the first text.
    const auto bars = gauge->GetComponentsInChildren<Slider>();
    ASSERT_EQ(bars.size(), 2u);
    const Handle<Slider> level = bars[0], base = bars[1];
    const Handle<Text> name = gauge->GetComponentInChildren<Text>();
    ASSERT_TRUE(name);
    // The colour is taken before the replay starts, since it is the reference for telling a flash
    // from the resting state.
    const Color plain = name->GetColor();
    // Base level 1 and level 3: two and four of the six steps.
    EXPECT_EQ(base->Value(), 2);
    EXPECT_EQ(level->Value(), 4);

    // The bar is read straight after Run with no time played, so the drop from 4 to 3 has to
    // happen inside the call and not on a later frame.
    gauge->Run(gauge->TextResult());
    EXPECT_EQ(level->Value(), 3) << "the bar drops to the level first";
    // At 0.7 seconds the bar has finished growing while the name is still off its plain colour.
    // After 0.8 more, 1.5 in all, the flashes must have ended on the plain colour again.
    Play({"seconds 0.7"});
    EXPECT_EQ(level->Value(), 4) << "and grows by the step gained";
    EXPECT_NE(name->GetColor(), plain) << "the flashes go on after the bar";
    Play({"seconds 0.8"});
    EXPECT_EQ(name->GetColor(), plain);
}

// The helmet reforges for 2,500 gold and one, one, then two units of material.
TEST_F(SmeltingSaleTest, TheCountStopsAtWhatCanBePaidInFullAndAPlusBeyondItFallsBackToThat) {
    // Gold is the limit here: 5,000 pays for two reforges at 2,500, while the four units of
    // material would cover all three, 1 + 1 + 2. The maximum therefore stops at 2 and not at 3.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 5000);
    CPlayer::ItemInventory().CreateItems({Piece(61), {.ItemUID = 62, .ItemID = 7500101, .Quantity = 4}});
    OpenOn(61);
    // The node is looked up afresh on each call, so the answer is the button's state after the
    // latest taps.
    const auto enabled = [](const char* name) {
        return Node::FindAnywhere("CUIItemGrowth/SmeltingPanel")
            ->FindByName(name)
            ->GetComponent<Control>()
            ->Interactable();
    };
    Play({"tap CUIItemGrowth/SmeltingPanel/SmeltingMax", "expect CUIItemGrowth/SmeltingPanel/SmeltingCount 2",
          "expect CUIItemGrowth/SmeltingPanel/SmeltingPrice 5,000"});
    EXPECT_TRUE(enabled("SmeltingPlus")) << "a third reforge is left, though not paid for";
    // The plus at 2 would ask for 7,500 gold, so the count stays at 2. One minus then brings it to
    // 1, the lowest count, where the minus button goes dead.
    Play({"tap CUIItemGrowth/SmeltingPanel/SmeltingPlus", "expect CUIItemGrowth/SmeltingPanel/SmeltingCount 2",
          "tap CUIItemGrowth/SmeltingPanel/SmeltingMinus", "expect CUIItemGrowth/SmeltingPanel/SmeltingCount 1"});
    EXPECT_FALSE(enabled("SmeltingMinus"));
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);
    CPlayer::ItemInventory().RemoveAll();
}

// The material is bright while enough is held for the chosen reforges and dimmed while the player is short of it.
TEST_F(SmeltingSaleTest, TheMaterialIsDimmedOnlyWhileTooLittleIsHeld) {
    // Gold is kept plentiful so that the dimming can depend on the material alone.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000);
    const auto dimmed = [] {
        return Node::FindAnywhere("CUIItemGrowth/SmeltingPanel/SmeltingMaterial")
            ->FindByName("m_DimObject")
            ->IsActive();
    };
    const struct {
        int held;  // 0: no stack at all
        bool dimmed;
    } cases[] = {{0, true}, {1, false}, {4, false}};
    // The window opens with one reforge chosen, and the first reforge takes one unit. Holding 1 is
    // thus the exact boundary: 0 dims the material, 1 and 4 leave it bright.
    for (const auto& c : cases) {
        CPlayer::ItemInventory().RemoveAll();
        CPlayer::ItemInventory().CreateItems({Piece(91)});
        // Holding none is tested as a missing stack, not as a stack with quantity 0.
        if (c.held > 0) CPlayer::ItemInventory().CreateItems({{.ItemUID = 92, .ItemID = 7500101, .Quantity = c.held}});
        OpenOn(91);
        EXPECT_EQ(dimmed(), c.dimmed) << c.held << " held";
        // The window is closed and seen to be gone before the next round, otherwise the next wait
        // for the panel could be met by the one still standing from this round.
        Ui().GetUI<CUIItemGrowth>()->CloseUI();
        Play({"gone CUIItemGrowth"});
    }
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);
    CPlayer::ItemInventory().RemoveAll();
}

TEST_F(SmeltingSaleTest, ClosingThePanelGivesTheGameItsOwnSpeedBack) {
    CPlayer::ItemInventory().CreateItems({Piece(41)});
    OpenOn(41);
    // As while a result is replayed.
    CTimeScaleManager::Instance()->SetCustomBasicTimeScale(2);
    Ui().GetUI<CUIItemGrowth>()->CloseUI();
    Play({"gone CUIItemGrowth"});
    // A custom scale below zero means that none is set, and the game then runs at its ordinary
    // speed of 1.
    EXPECT_LT(CTimeScaleManager::Instance()->m_fCustomBasicTimeScale, 0);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
}

TEST_F(SmeltingSaleTest, ThePanelFadesInAsItOpens) {
    CPlayer::ItemInventory().CreateItems({Piece(45)});
    // The window is opened by hand here, because OpenOn's extra half second would let the fade
    // finish before its start could be seen.
    Ui().GetUI<CUIItemGrowth>()->Open(45, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::SMELTING);
    Play({"wait CUIItemGrowth/SmeltingPanel"});
    const auto fade = Node::FindAnywhere("CUIItemGrowth/SmeltingPanel")->GetComponent<CanvasGroup>();
    ASSERT_TRUE(fade);
    EXPECT_LT(fade->Alpha(), 1.0f);
    Play({"seconds 0.5"});
    EXPECT_FLOAT_EQ(fade->Alpha(), 1.0f);
}

// The reforge tab of a piece that cannot be reforged wears its padlock and says why, where it opened an empty page.
TEST_F(SmeltingSaleTest, AnUnreforgeablePiecesTabSaysWhyAndOpensNoPage) {
    CPlayer::ItemInventory().CreateItems({Piece(51, PlainGloves)});
    // The window starts on the enchant tab, so that the press on the smelting tab is what brings
    // up the notice and the smelting panel's absence can be checked afterwards.
    Ui().GetUI<CUIItemGrowth>()->Open(51, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT);
    Play({"wait CUIItemGrowth/EnchantTab", "seconds 0.5", "press CUIItemGrowth/SmeltingTab 0.1",
          "expect CUIMessageBox/m_SimpleText \"" + GetML("SYS_SMELTING_NOT_FOR_ITEM") + "\"", "gone SmeltingPanel"});
}

// Two reforges bought at once come back as one answer: the new substat fills its place, the raised one climbs a step,
// and the two stars light, all under a lock and at double speed; then the piece shows as the answer left it.
TEST_F(SmeltingSaleTest, ABoughtPairOfReforgesReplaysTheNewAndTheRaisedSubstatThenLightsTheirStars) {
    // Exactly the price of two reforges, 2 x 2,500, which is why the answer below leaves the gold
    // at 0. The material goes the same way: 4 units less 1 + 1 leaves 2.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 5000);
    WSItemData helmet = Piece(71);
    // The piece starts with one substat at level 0. Against it the answer holds both outcomes: 901
    // is now at level 1, so it was raised, and 902 was not there before, so it is new.
    helmet.SubOptionList = std::vector<WSSubOption>{{901, 0, 0}};
    CPlayer::ItemInventory().CreateItems({helmet, {.ItemUID = 72, .ItemID = 7500101, .Quantity = 4}});
    Service.Answer("item/smelting", R"({"Item":{"ItemUID":71,"ItemID":7500002,"Quantity":1,"SmeltingCount":2,
        "SubOptionList":[{"OptionID":901,"Level":1,"BaseLevel":0},{"OptionID":902,"Level":0,"BaseLevel":0}]},
        "srcItem":{"ItemUID":"72","Quantity":2},"Asset_0":0})");
    OpenOn(71);
    // Walks the whole panel and counts the lit star nodes. Activity in the tree is what counts, so
    // a star that is on under a hidden parent is not counted. The walk calls itself, hence the
    // std::function.
    const auto litStars = [] {
        int lit = 0;
        const std::function<void(const Handle<Node>&)> walk = [&](const Handle<Node>& node) {
            if (node->Name() == "m_Star2" && node->IsActiveInTree()) ++lit;
            for (const auto& child : node->Children()) walk(child);
        };
        walk(Node::FindAnywhere("CUIItemGrowth/SmeltingPanel"));
        return lit;
    };
    EXPECT_EQ(litStars(), 0);
    // The short wait after the tap is long enough for the request to be sent and the replay to
    // begin, yet leaves the replay running, so that the lock and the doubled speed can be seen.
    Play({"tap CUIItemGrowth/SmeltingPanel/SmeltingPlus", "expect CUIItemGrowth/SmeltingPanel/SmeltingCount 2",
          "tap SmeltingPanel/Smelt", "seconds 0.3"});
    // Both reforges travel in a single request that carries their count.
    EXPECT_EQ(Service.Last("item/smelting")["Count"].AsInt64(), 2);
    EXPECT_TRUE(Ui().GetUI<CUIItemGrowth>()->IsLocked()) << "nothing is touched while the result replays";
    EXPECT_FLOAT_EQ(CTimeScaleManager::Instance()->m_fCustomBasicTimeScale, 2);
    // The toast marks the end of the replay. By the time it shows, the lock must be lifted, the
    // custom speed dropped and the stars lit.
    Play({"wait CUIMessageBox/Toast", "expect CUIMessageBox/Toast \"" + GetML("SYS_SMELTING_TOOLTIP_02") + "\""});
    EXPECT_FALSE(Ui().GetUI<CUIItemGrowth>()->IsLocked());
    EXPECT_LT(CTimeScaleManager::Instance()->m_fCustomBasicTimeScale, 0);
    EXPECT_EQ(litStars(), 2);
    const auto gauges = Node::FindAnywhere("CUIItemGrowth/SmeltingPanel")->GetComponentsInChildren<CUISmeltingGauge>();
    ASSERT_GE(gauges.size(), 2u);
    EXPECT_EQ(gauges[0]->GetLevel(), 1) << "the raised substat";
    // The panel may hold gauges that are hidden, so only those active in the tree are counted.
    const auto shown =
        std::ranges::count_if(gauges, [](const auto& gauge) { return gauge->GetNode()->IsActiveInTree(); });
    EXPECT_EQ(shown, 5) << "two substats and a place for each of the three reforges left";
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);
    CPlayer::ItemInventory().RemoveAll();
}

// Only six-star gear above the magic grade has the reset tab. A piece with no reforge left shows only its substats, a
// red count and a smelt button that does nothing; a reset before the last reforge is refused for that first, even
// without the reset material.
TEST_F(SmeltingSaleTest, TheResetTabIsForSixStarGearAndARefusedResetNamesTheMissingReforgeFirst) {
    constexpr int SixStarWeapon = 7500001;  // six stars, unique
    // A node that cannot be found counts as not shown, so the check holds whether the tab is
    // hidden or absent.
    const auto shown = [](const char* name) {
        const Handle<Node> node = Node::FindAnywhere(std::string("CUIItemGrowth/SmeltingPanel/") + name, true);
        return node && node->IsActiveInTree();
    };
    // All six reforges are used up on this piece, while the next one has used five, one short of
    // what a reset asks for. The two are otherwise alike apart from their uids.
    WSItemData maxed = Piece(81, SixStarWeapon);
    maxed.SmeltingCount = 6;
    maxed.SubOptionList = std::vector<WSSubOption>{{901, 0, 0}, {902, 0, 0}, {903, 0, 0}};
    WSItemData short1 = Piece(82, SixStarWeapon);
    short1.SmeltingCount = 5;
    short1.SubOptionList = std::vector<WSSubOption>{{901, 0, 0}, {902, 0, 0}, {903, 0, 0}};
    CPlayer::ItemInventory().CreateItems({Piece(80), maxed, short1});

    OpenOn(80);
    EXPECT_FALSE(shown("ResetTab")) << "a five-star piece";

    OpenOn(81);
    EXPECT_TRUE(shown("ResetTab"));
    // The first number is the reforges already made and the second the most the piece can take, so
    // 6/6 means none is left.
    EXPECT_EQ(Node::FindAnywhere("CUIItemGrowth/SmeltingPanel/SmeltingRemain")->GetComponent<Text>()->GetText(),
              "<color=#FF3C28FF>6</color>/6");
    EXPECT_FALSE(Node::FindAnywhere("CUIItemGrowth/SmeltingPanel/Smelt")->GetComponent<CUIButton>()->IsInteractable());
    const auto gauges = Node::FindAnywhere("CUIItemGrowth/SmeltingPanel")->GetComponentsInChildren<CUISmeltingGauge>();
    EXPECT_EQ(std::ranges::count_if(gauges, [](const auto& gauge) { return gauge->GetNode()->IsActiveInTree(); }), 3)
        << "the three substats and no empty place";

    // Neither gold nor the reset material is given in this case, so the message about the missing
    // reforge shows that it is tested ahead of the material.
    OpenOn(82);
    Play({"tap SmeltingTabs/ResetTab", "tap SmeltingPanel/SmeltingReset",
          "expect CUIMessageBox/m_SimpleText \"" + GetML("SYS_RESET_SMELTING_ERROR_02") + "\""});
    CPlayer::ItemInventory().RemoveAll();
}

// Before a reset the preview sets the substats now beside what the reset leaves: all of them at their base level
// when every reforge raised one, otherwise all but the last. The places beyond the substats are locked on both sides.
TEST_F(SmeltingSaleTest, TheResetPreviewKeepsEverySubstatAtItsBaseOnlyWhenEveryReforgeRaisedOne) {
    constexpr int SixStarWeapon = 7500001;  // six stars, unique
    struct Case {
        std::vector<WSSubOption> options;
        std::string kept;  // per place of the reset's column: '1' a substat with its one base step, '-' locked
    };
    // The levels gained are compared with the six reforges made. In the first row they add up to 1
    // + 2 + 1 + 2 = 6, so every reforge raised a substat and all four stay. In the second they add
    // up to 5, so one reforge did not raise anything, and 904, the last, is dropped.
    const Case cases[] = {
        {{{901, 1, 0}, {902, 2, 0}, {903, 1, 0}, {904, 2, 0}}, "1111--"},
        {{{901, 1, 0}, {902, 2, 0}, {903, 1, 0}, {904, 1, 0}}, "111---"},
    };
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000000);
    const int material =
        GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::SMELTING_RESET_MATERIAL_ITEM_UNIQUE_ID);
    // The material's id comes from the game config, not from a constant. One stack serves both
    // rounds, since the preview is closed without confirming and nothing is spent.
    CPlayer::ItemInventory().CreateItems({{.ItemUID = 90, .ItemID = material, .Quantity = 5}});
    int64_t uid = 91;
    for (const Case& c : cases) {
        // Each round adds a piece under a new uid, because the inventory is emptied only after the
        // last round.
        WSItemData piece = Piece(uid, SixStarWeapon);
        piece.SmeltingCount = 6;
        piece.SubOptionList = c.options;
        CPlayer::ItemInventory().CreateItems({piece});
        OpenOn(uid);
        Play({"tap SmeltingTabs/ResetTab", "tap SmeltingPanel/SmeltingReset", "wait ResetPreview/ResetConfirm",
              "expect ResetPreview \"" + GetML("SYS_RESET_SMELTING_DESC_02") + "\""});
        const auto row = [](const std::string& name) { return Node::FindAnywhere("ResetPreview/" + name); };
        // Counts the lit steps of one row. The gauge is taken by position, as the third child of
        // the open part, so the row's child order matters here.
        const auto steps = [&](const std::string& name) {
            const auto gauges = row(name)->FindByName("m_OpenObecjt")->Child(2)->Children();
            return std::ranges::count_if(gauges, [](const Handle<Node>& step) { return step->IsActive(); });
        };
        std::string kept, old;
        // Places are numbered from 1 to 6 in the node names. On the new side an open place adds
        // its step count as a digit, so a substat at base level 0 adds '1'; on the old side it
        // adds only a star.
        for (int n = 1; n <= 6; ++n) {
            const std::string place = std::to_string(n);
            const bool open = row("ResetNew" + place)->FindByName("m_OpenObecjt")->IsActive();
            kept += open ? char('0' + steps("ResetNew" + place)) : '-';
            old += row("ResetOld" + place)->FindByName("m_OpenObecjt")->IsActive() ? '*' : '-';
        }
        EXPECT_EQ(kept, c.kept) << uid;
        EXPECT_EQ(old, "****--") << uid;
        // The second substat is at level 2 in both rounds, which shows as three steps.
        EXPECT_EQ(steps("ResetOld2"), 3) << "the old side shows the reforged steps too";
        Play({"tap ResetPreview/CloseButton", "gone ResetPreview"});
        EXPECT_TRUE(Service.Requests("item/smeltingReset").empty()) << "closing the preview sends nothing";
        Ui().GetUI<CUIItemGrowth>()->CloseUI();
        Play({"gone CUIItemGrowth"});
        ++uid;
    }
    CPlayer::ItemInventory().RemoveAll();
}

}  // namespace
