/*
 * Checks the special enchant window and the gem window for the same kind of relic, from the rules
 * behind them to the requests they send. The fixture puts four known stacks into the shared
 * inventory, and tests add relics at other levels, materials or gold before they open a window. An
 * enchant level is set through experience worked out from the growth tables, so the items behave
 * as earned ones would. Scripts then drive the windows while the service answers with prepared
 * replies, and the checks compare what was sent, what is shown and whether the window is locked.
 */
#include "ui/equipment/special_enchant.h"
#include "ui/equipment/gem_equip_manage.h"

#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "foundation/text.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/tween.h"
#include "ui/display/description_texts.h"
#include "ui/display/number_texts.h"
#include "ui/lobby/lobby_ui_test.h"

#include <gmock/gmock.h>

namespace {

using Tab = CUISpecialEnchant::SPECIAL_EQUIP_TABTYPE;

// In 7, 8, 9 a step forward from 9 wraps to 7 and a step back from 7 wraps to 9. From 5, which is
// not in the list, forward leads to the first entry and back to the last. A single entry leads to
// itself, and an empty list gives 0.
TEST(SpecialEnchantRules, ArrowsWrapAtBothEndsAndLeadSomewhereFromAnItemNotInTheList) {
    const std::vector<int64_t> three{7, 8, 9};
    struct Case {
        std::vector<int64_t> list;
        int64_t current;
        int step;
        int64_t expected;
    };
    const Case cases[] = {
        {three, 8, 1, 9},  {three, 9, 1, 7}, {three, 7, -1, 9}, {three, 8, -1, 7}, {three, 5, 1, 7},
        {three, 5, -1, 9}, {{7}, 7, 1, 7},   {{7}, 7, -1, 7},   {{}, 7, 1, 0},     {{}, 7, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpecialEnchantRules::MoveTarget(c.list, c.current, c.step), c.expected)
            << "from " << c.current << " by " << c.step << " in a list of " << c.list.size();
}

// The inventory is global, so it is emptied before the stacks are made and again afterwards;
// otherwise a stack from one test could show up in the lists of the next.
struct SpecialEnchantTest : LobbyUITest {
    SpecialEnchantTest() {
        CPlayer::ItemInventory().RemoveAll();
        // The relic at +4, the one without a +10 option, a gem, and a relic below six stars.
        CPlayer::ItemInventory().CreateItem(
            WSItemData{
                .ItemUID = 501, .ItemID = 7300121, .Exp = ExpOfLevel(7300121, 4), .Quantity = 1, .OptionList = {5}},
            false);
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 502, .ItemID = 7300122, .Quantity = 1}, false);
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 503, .ItemID = 7300001, .Quantity = 2}, false);
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 504, .ItemID = 7300111, .Quantity = 1}, false);
    }
    ~SpecialEnchantTest() override { CPlayer::ItemInventory().RemoveAll(); }

    // Gives the experience at which an item stands at a level, from the enchant row of its subtype
    // together with its grade, stars and cost rate. An item's EnchantLevel follows from its Exp,
    // so passing this value as Exp makes an item of that level. The item ID and the level must
    // both have table rows.
    static int ExpOfLevel(int itemID, int level) {
        const auto templet = ItemTables::Instance().GetItemTemplet(itemID);
        return ItemGrowthTables::Instance()
            .GetEnchantTemplet(templet->ItemSubType, level)
            ->RequireExp(templet->ItemGrade, templet->BasicStar, templet->ItemEnchantCostRate);
    }

    // Enters the lobby, opens the window on the given item and waits until its tabs are up and a
    // further second has passed, so that checks do not run while it is still building up.
    Handle<CUISpecialEnchant> OpenOn(int64_t uid) {
        EnterLobby();
        const auto window = Ui().GetUI<CUISpecialEnchant>();
        window->Open(uid);
        Play({"wait CUISpecialEnchant/SpecialTabs", "seconds 1"});
        return window;
    }
};

TEST_F(SpecialEnchantTest, StepsSkipRowsThatNeitherOpenSocketsNorWakeAnOption) {
    const auto relic = CPlayer::ItemInventory().GetItem(501);
    // The expected lines below rest on the fixture's experience really giving +4.
    ASSERT_EQ(relic->EnchantLevel, 4);
    std::vector<int> levels;
    std::vector<bool> active;
    for (const auto& line : SpecialEnchantRules::StepLines(*relic)) {
        levels.push_back(line.Row->EnchantLevel);
        active.push_back(line.Active);
    }
    // Levels 2, 4, 6, 8 and 9 have no line, yet they are still steps to be enchanted: from +5 the
    // window offers +6. At +4 the lines for 1 and 3 are behind the relic and those for 5, 7 and 10
    // ahead of it.
    EXPECT_EQ(levels, (std::vector<int>{1, 3, 5, 7, 10}));
    EXPECT_EQ(active, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(SpecialEnchantRules::NextRow(*relic)->EnchantLevel, 5);
    EXPECT_EQ(SpecialEnchantRules::MaxLevel(*relic), 10);
}

TEST_F(SpecialEnchantTest, ARelicWithoutATopOptionOpensOnItsGemsWithTheEnchantTabLocked) {
    const auto window = OpenOn(502);
    EXPECT_EQ(window->TabType(), Tab::SPECIAL_EQUIP_GEM);
    // The locked tab can still be pressed, but it answers with a message that gives the reason,
    // and the gem tab stays the current one.
    Play({"wait CUISpecialEnchant/SpecialGemPanel", "gone CUISpecialEnchant/SpecialEnchantPanel",
          "wait CUISpecialEnchant/SpecialEnchantTab/m_TabToggleLockImageList",
          // It still shows the socket that the fifth step would open, with the text that says so; an open
          // socket without a gem shows no text.
          "wait CUISpecialEnchant/SpecialSocket5/m_Text", "gone CUISpecialEnchant/SpecialSocket6",
          "wait CUISpecialEnchant/SpecialSocket1/m_EmptyObject", "gone CUISpecialEnchant/SpecialSocket1/m_Text",
          "press CUISpecialEnchant/SpecialEnchantTab 0.1",
          Format("expect CUIMessageBox \"{0}\"", GetML("SYS_SPECIAL_EQUIP_ENCHANT_FAIL"))});
    EXPECT_EQ(window->TabType(), Tab::SPECIAL_EQUIP_GEM);

    // A relic below six stars has only the sockets of its grade, all open.
    const auto small = CPlayer::ItemInventory().GetItem(504);
    window->Close();
    // Waits for the old tabs to go. Otherwise the wait in OpenOn could be met by the tabs of the
    // closing window, and the checks would read the previous relic.
    Play({"gone CUISpecialEnchant/SpecialTabs"});
    OpenOn(504);
    EXPECT_EQ(window->TabType(), Tab::SPECIAL_EQUIP_GEM);
    // Grades count from zero, so grade 2, for example, would mean three sockets. Sockets are
    // numbered from 1 in this window, which makes the socket of that number the last one and the
    // next number absent.
    const int sockets = int(small->ItemGrade()) + 1;
    Play({Format("wait CUISpecialEnchant/SpecialSocket{0}/m_EmptyObject", sockets),
          Format("gone CUISpecialEnchant/SpecialSocket{0}", sockets + 1)});
}

TEST_F(SpecialEnchantTest, TheEnchantTabShowsTheNextStepAndWaitsForMaterials) {
    const auto window = OpenOn(501);
    EXPECT_EQ(window->TabType(), Tab::SPECIAL_EQUIP_ENCHANT);
    // The fifth step opens a socket; without the materials the button stays locked whatever the gold.
    Play({"expect CUISpecialEnchant/SpecialLevelBefore +4", "expect CUISpecialEnchant/SpecialLevelAfter +5",
          "expect CUISpecialEnchant/SpecialSocketBefore 4", "expect CUISpecialEnchant/SpecialSocketAfter 5",
          "expect CUISpecialEnchant/SpecialPrice 10,000", "wait CUISpecialEnchant/SpecialStep5",
          "gone CUISpecialEnchant/SpecialStep6", "shot special_enchant_no_materials.png"});
    EXPECT_FALSE(Node::FindAnywhere("CUISpecialEnchant/SpecialEnchant")->GetComponent<CUIButton>()->Interactable());
    // Tells whether the tween of a value is running. A value pulses when the next step raises it:
    // at +4 both the level and the socket count do, while at +5 the count stays at 5 and only the
    // level moves.
    const auto pulsing = [](const char* name) {
        return Node::FindAnywhere(Format("CUISpecialEnchant/{0}", name))->GetComponent<CTween>()->IsPlaying();
    };
    EXPECT_TRUE(pulsing("SpecialLevelAfter"));
    EXPECT_TRUE(pulsing("SpecialSocketAfter")) << "the next step opens a socket";
    // The stat line wears its stat's picture and the option line the option's own.
    for (const char* icon : {"SpecialStatIcon", "SpecialOptionIcon"}) {
        const auto image = Node::FindAnywhere(Format("CUISpecialEnchant/{0}", icon))->GetComponent<Image>();
        EXPECT_TRUE(image->GetNode()->IsActiveInTree()) << icon;
        // An image can be active and still have no picture, so the sprite is checked besides the
        // node.
        EXPECT_TRUE(image->GetSprite()) << icon;
    }
    // Gems are set on the other tab, whose sockets include the one still to open.
    Play({"tap CUISpecialEnchant/SpecialGemTab", "wait CUISpecialEnchant/SpecialSocket5",
          "gone CUISpecialEnchant/SpecialSocket6"});
    EXPECT_EQ(window->TabType(), Tab::SPECIAL_EQUIP_GEM);

    // From +5 the next step opens none: its arrow is grey and the socket count stands still.
    CPlayer::ItemInventory().CreateItem(
        WSItemData{.ItemUID = 505, .ItemID = 7300121, .Exp = ExpOfLevel(7300121, 5), .Quantity = 1, .OptionList = {5}},
        false);
    window->Close();
    Play({"gone CUISpecialEnchant/SpecialTabs"});
    OpenOn(505);
    Play({"expect CUISpecialEnchant/SpecialSocketBefore 5", "expect CUISpecialEnchant/SpecialSocketAfter 5"});
    EXPECT_FALSE(pulsing("SpecialSocketAfter"));
    EXPECT_TRUE(pulsing("SpecialLevelAfter"));
    EXPECT_EQ(Node::FindAnywhere("CUISpecialEnchant/SpecialSocketArrow")->GetComponent<Graphic>()->GetColor(),
              Color::FromRgb(0xBFBFBF));
}

// At the top level there is no next step. The pairs of before and after values give way to single
// Max texts, the price falls to 0, the materials go and the button is locked.
TEST_F(SpecialEnchantTest, AtTheTopTheMaxTextsStandAloneAndNothingIsOffered) {
    CPlayer::ItemInventory().CreateItem(
        WSItemData{.ItemUID = 505, .ItemID = 7300121, .Exp = ExpOfLevel(7300121, 10), .Quantity = 1, .OptionList = {5}},
        false);
    OpenOn(505);
    // The +10 option replaces the first one, so its name stands alone and the first one's description goes.
    Play({"expect CUISpecialEnchant/SpecialLevelMax +10", "expect CUISpecialEnchant/SpecialSocketMax 5",
          "expect CUISpecialEnchant/SpecialPrice 0", "gone CUISpecialEnchant/SpecialLevelBefore",
          "gone CUISpecialEnchant/SpecialMaterials", "gone CUISpecialEnchant/SpecialOptionDesc",
          "wait CUISpecialEnchant/SpecialStatMax", "wait CUISpecialEnchant/SpecialTopOption",
          "shot special_enchant_top.png"});
    EXPECT_FALSE(Node::FindAnywhere("CUISpecialEnchant/SpecialEnchant")->GetComponent<CUIButton>()->Interactable());
    // The level of the +10 option runs straight into its name.
    const auto relic = CPlayer::ItemInventory().GetItem(505);
    const auto options = relic->GetTotalSpecialOption();
    // The option is found by its level rather than by its place, so the order of the list does not
    // matter.
    const auto top = std::ranges::find_if(
        options, [](const auto& option) { return option->Templet->Level == CItem::MAX_ITEM_ENCHANT_LEVEL; });
    // A failed search gives end(), which must not be dereferenced, so the test stops before the
    // name is read.
    ASSERT_NE(top, options.end());
    const std::string name = CUtilUI::GetUniqueNameOptionDescReplaceText(**top, {}, relic).Name;
    Play({Format("expect CUISpecialEnchant/SpecialOptionName \"{0}\"",
                 GetML("SYS_COMMON_LEVELTXT", (*top)->BuffLevel) + name)});
}

TEST_F(SpecialEnchantTest, ARefusedEnchantSendsTheStepsStacksAndLeavesTheWindowAsItWas) {
    // The stacks are larger than the step needs, 30 and 10 against 2 and 1. A request that sent
    // whole stacks instead of the needed counts would therefore be noticed.
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 601, .ItemID = 7300301, .Quantity = 30}, false);
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 602, .ItemID = 7300302, .Quantity = 10}, false);
    // More than the 10,000 that the step costs, so with the materials above nothing keeps the
    // button locked.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 50000);
    const auto window = OpenOn(501);
    const auto button = Node::FindAnywhere("CUISpecialEnchant/SpecialEnchant")->GetComponent<CUIButton>();
    // A tap on a locked button would send nothing, and the loop below would then run through all
    // its frames before failing.
    ASSERT_TRUE(button->Interactable());

    Service.AnswerNext("item/enchantSpecial", ServiceReply::Code(1234));
    // The refusal is logged as an error, which ends a line of a script; keep it to look at.
    std::vector<std::string> logged;
    try {
        Play({"tap CUISpecialEnchant/SpecialEnchant"});
    } catch (const DriveFailure& failure) {
        logged.emplace_back(failure.what());
    }
    // Runs until the request has been recorded and the window is free again. The recorded request
    // alone would end the loop too early, since the answer that releases the lock comes after it;
    // the frame limit ends a wait that never comes true.
    for (int frame = 0; frame < 600 && (Service.Requests("item/enchantSpecial").empty() || window->IsLocked());
         ++frame) {
        // Each step has its own catch, so an error logged in one frame does not keep later frames
        // from handling the answer.
        try {
            Step();
        } catch (const DriveFailure& failure) {
            logged.emplace_back(failure.what());
        }
    }
    ASSERT_EQ(Service.Requests("item/enchantSpecial").size(), 1u);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged.front(), testing::HasSubstr("Code : 1234"));
    EXPECT_FALSE(window->IsLocked()) << "a refused enchant unlocks the windows";

    // The step's own counts go out, each from the stack held.
    const Json sent = Service.Last("item/enchantSpecial");
    EXPECT_EQ(sent["ItemUID"].AsString(), "501");
    const auto& materials = sent["ItemList"].AsArray();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials.at(0)["ItemUID"].AsString(), "601");
    EXPECT_EQ(materials.at(0)["Quantity"].AsInt64(), 2);
    EXPECT_EQ(materials.at(1)["ItemUID"].AsString(), "602");
    EXPECT_EQ(materials.at(1)["Quantity"].AsInt64(), 1);

    // Nothing changed: the same step is offered again, and the tab still answers.
    EXPECT_EQ(CPlayer::ItemInventory().GetItem(501)->EnchantLevel, 4);
    // The quantity text reads held / needed, so 30/2 shows that the refusal took nothing from the
    // stack.
    Play({"expect CUISpecialEnchant/SpecialLevelBefore +4",
          "expect CUISpecialEnchant/SpecialMaterial1/m_QuantityText 30/2", "tap CUISpecialEnchant/SpecialGemTab",
          "wait CUISpecialEnchant/SpecialGemPanel"});
    // The gem tab is in front now. The button belongs to the enchant tab and is read through the
    // handle taken earlier, without switching back.
    EXPECT_TRUE(button->Interactable());
}

TEST_F(SpecialEnchantTest, AGrantedStepOpensTheLocksItCrossesAndThenShowsTheNextOne) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 601, .ItemID = 7300301, .Quantity = 30}, false);
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 602, .ItemID = 7300302, .Quantity = 10}, false);
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 50000);
    const auto window = OpenOn(501);
    // Finds a step line by its enchant level, because a line's number is not its level: five lines
    // stand for levels 1, 3, 5, 7 and 10. Numbers without a node are passed over, and an empty
    // handle comes back when no line has the level.
    const auto stepOf = [](int level) -> Handle<CUISpecialEnchantStep> {
        for (int n = 1; n <= 6; ++n) {
            const auto node = Node::FindAnywhere(Format("CUISpecialEnchant/SpecialStep{0}", n));
            if (!node) continue;
            const auto step = node->GetComponent<CUISpecialEnchantStep>();
            if (step && step->GetEnchantLevel() == level) return step;
        }
        return {};
    };
    // Taken before the enchant, so the checks below follow this same line from locked to open.
    const auto crossed = stepOf(5);
    ASSERT_TRUE(crossed) << "the fifth level has a line of its own";
    const auto lockOf = [](const Handle<CUISpecialEnchantStep>& step, const char* part) {
        return step->GetNode()->FindByName(part);
    };

    // The reply carries the state after the step: 50,000 - 10,000 = 40,000 gold, the relic with
    // the experience of +5, and the stacks at 30 - 2 = 28 and 10 - 1 = 9. The doubled braces are
    // literal braces to Format; only {0} is filled in, with the experience.
    Service.AnswerNext("item/enchantSpecial",
                       Format(R"({{"Asset_0":40000,"Item":{{"ItemUID":501,"ItemID":7300121,"Exp":{0},"Quantity":1,)"
                              R"("OptionList":[5]}},"ItemList":[{{"ItemUID":601,"ItemID":7300301,"Quantity":28}},)"
                              R"({{"ItemUID":602,"ItemID":7300302,"Quantity":9}}]}})",
                              ExpOfLevel(7300121, 5)));
    // Waits only for the effect to appear, not for its end, because the checks that follow must
    // run while the step is still playing.
    Play({"tap CUISpecialEnchant/SpecialEnchant", "wait CUISpecialEnchant/m_EffectObject"});
    // While the step plays out nothing can be pressed, and the lock that it crosses opens with its burst.
    EXPECT_TRUE(window->IsLocked());
    const auto effect = lockOf(crossed, "m_UnlockEffect");
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->IsActiveInTree());
    EXPECT_FALSE(lockOf(crossed, "m_LockObject")->IsActive());
    // An active node alone would not show that the burst plays, so the particle system itself is
    // asked.
    EXPECT_TRUE(effect->GetComponentInChildren<ParticleSystem>()->IsAlive());

    // The disappearing effect marks the end of the sequence. The lock and the final look of the
    // crossed line are checked only after it, since the same checks would fail while the effect
    // plays.
    Play({"expect CUIMessageBox/Toast " + GetML("SYS_ENCHANT_TOOLTIP_01"),
          "expect CUISpecialEnchant/SpecialLevelBefore +5", "expect CUISpecialEnchant/SpecialLevelAfter +6",
          "gone CUISpecialEnchant/m_EffectObject"});
    EXPECT_FALSE(window->IsLocked());
    EXPECT_FALSE(effect->IsActive());
    EXPECT_TRUE(lockOf(crossed, "m_IconObject")->IsActive()) << "a crossed step shows itself open";
    // The reply names the same UID, so the window stays on this relic and goes on to its next
    // step.
    EXPECT_EQ(window->ItemUID(), 501);
}

}  // namespace

namespace {

TEST_F(SpecialEnchantTest, TheGemWindowShowsThePiecesCardAndSetsATappedGemIntoTheFirstEmptySocket) {
    EnterLobby();
    const auto window = Ui().GetUI<CUIGemEquipManage>();
    // Opened directly, since the fixture's OpenOn is for the enchant window. The relic is at +4
    // and has no gem set, so its open sockets are all empty.
    window->Open(501);
    Play({"wait CUIGemEquipManage/GemList", "seconds 1", "shot gem_equip_manage.png"});
    // Sockets are numbered from 0 in this window, so the slot count is also the number of the
    // first closed one: with four open, Socket0 to Socket3 are open and Socket4 tells the level
    // that opens it.
    const auto relic = CPlayer::ItemInventory().GetItem(501);
    Play({"expect CUIGemEquipManage/GemItemCard/ItemName \"" + relic->Name() + "\""});
    // Of the four stacks held only 503 is a gem, so it must be row 0. The selection checks and the
    // tap on the first cell rely on that.
    ASSERT_EQ(window->GetList().size(), 1u) << "the one gem stack, with no filter set";
    // The sockets past those the relic has opened say when they open.
    Play({"expect CUIGemEquipManage/Socket" + std::to_string(relic->GetGemSlotCount()) + " \"" +
          GetML("SYS_SPECIAL_EQUIP_AFTER_ENCHANT_ACTIVATE", 5) + "\""});
    // The list marks only stacks it holds, and a missing list of stacks changes nothing.
    const auto list = window->GetNode()->GetComponentInChildren<CUIGemInfoScrollView>();
    ASSERT_TRUE(list);
    list->SelectItem(CPlayer::ItemInventory().GetItem(503));
    // The selection holds row numbers, not UIDs, so the gem with UID 503 appears as 0.
    EXPECT_EQ(list->m_SelectedItems, (std::set<int>{0}));
    list->SelectItem(nullptr);
    EXPECT_EQ(list->m_SelectedItems, (std::set<int>{0}));
    // Passing a relic, which is not in the list, clears the mark, whereas the null before it left
    // the mark alone.
    list->SelectItem(CPlayer::ItemInventory().GetItem(502));
    EXPECT_TRUE(list->m_SelectedItems.empty());
    // A copy of the listed stack is not the stack.
    list->SelectItem(MakeShared<CItem>(*CPlayer::ItemInventory().GetItem(503)));
    // The copy has the same UID and contents but is another object, so rows are matched by the
    // object and not by UID.
    EXPECT_TRUE(list->m_SelectedItems.empty());
    // A tap on the gem's picture picks the gem, as a tap beside it does.
    Service.Answer("item/gemInsert", "{}");
    Play({"tap CUIGemEquipManage/GemList/m_CellObject[0]/m_Thumbnail", "tap CUIMessageBox/Yes", "seconds 1"});
    const auto sent = Service.Last("item/gemInsert");
    // The request names two items: the piece that takes the gem and the stack the gem comes from.
    EXPECT_EQ(sent["ItemUID"].AsString(), "501");
    EXPECT_EQ(sent["ItemUIDGem"].AsString(), "503");
}

TEST_F(SpecialEnchantTest, TheGemWindowTakesAGemOutForItsGradesGoldAndRefusesAGemWhenEverySocketIsSet) {
    // The relic with the first grade's gem in every socket it has opened.
    const int sockets = CPlayer::ItemInventory().GetItem(501)->GetGemSlotCount();
    // With no open socket the list of gems would be empty, and the refusal below would not show
    // that full sockets cause it.
    ASSERT_GE(sockets, 1);
    std::vector<WSSubOption> gems;
    // A set gem is stored as a sub option whose OptionID is the item ID of the gem, one entry for
    // each socket.
    for (int i = 0; i < sockets; ++i) gems.push_back({.OptionID = 7300001});
    // Made with the same ID and experience as relic 501, so it has as many open sockets as were
    // counted there and the gems fill them exactly.
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 505,
                                                   .ItemID = 7300121,
                                                   .Exp = ExpOfLevel(7300121, 4),
                                                   .Quantity = 1,
                                                   .OptionList = {5},
                                                   .SubOptionList = gems},
                                        false);
    EnterLobby();
    const auto window = Ui().GetUI<CUIGemEquipManage>();
    window->Open(505);
    Play({"wait CUIGemEquipManage/GemList", "seconds 1"});

    // The three seconds at the end give a request sent by mistake time to arrive before the check
    // that there is none.
    Play({"tap CUIGemEquipManage/GemList/m_CellObject[0]",
          "expect CUIMessageBox \"" + GetML("SYS_ITEM_GEM_EQUIP_TOOLTIP_01") + "\"", "seconds 3"});
    EXPECT_TRUE(Service.Last("item/gemInsert").IsNull()) << "no socket is free";

    // The gems set above are of grade 1, so that grade's price is the one the message box must
    // show.
    const int64_t cost = GemRules::RemoveCost(1);
    // One gold below the price tests the limit from beneath. The box still opens and shows the
    // price; the refusal comes only after the Yes.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, cost - 1);
    Play({"tap CUIGemEquipManage/Socket0", "expect CUIMessageBox \"" + GetML("SYS_ITEM_GEM_EQUIP_TOOLTIP_02") + "\"",
          "expect CUIMessageBox/Price/m_PriceText " + CUtilUI::GetNumberText(cost), "tap CUIMessageBox/Yes",
          "expect CUIMessageBox \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\"", "seconds 3"});
    EXPECT_TRUE(Service.Last("item/gemRemove").IsNull()) << "a gold short of the price sends nothing";

    // Exactly the price is enough, which together with the refusal above fixes the limit at the
    // cost itself.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, cost);
    // A tap on the set gem's picture asks to take it out, as a tap beside it does.
    Service.Answer("item/gemRemove", "{}");
    Play({"tap CUIGemEquipManage/Socket0/m_Thumbnail", "tap CUIMessageBox/Yes", "seconds 1"});
    const auto sent = Service.Last("item/gemRemove");
    EXPECT_EQ(sent["ItemUID"].AsString(), "505");
    // The socket goes out with the window's own numbering from 0, so the first socket is sent as
    // 0.
    EXPECT_EQ(sent["SocketNum"].AsString(), "0");
}

}  // namespace
