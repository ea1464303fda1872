#include "ui/crafting/crafting.h"

#include "features/event_buffs/buff_system_manager.h"
#include "features/home_base/crafting.h"
#include "features/home_base/facility_manager.h"
#include "foundation/text.h"

#include "data/table_test.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "net/service_test.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/crafting/crafting_material.h"
#include "ui/crafting/crafting_option_popup.h"
#include "ui/crafting/crafting_result.h"
#include "ui/crafting/crafting_rules.h"
#include "ui/display/text_colors.h"
#include "ui/framework/top_menu.h"
#include "ui/lists/simple_lists.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace {

constexpr int Scrap = 7400202;
constexpr int RoughAbrasive = 8150401;

struct CraftingWindowTest : UITest {
    static void Hold(int itemID, int quantity, int64_t uid) {
        WSItemData item;
        item.ItemUID = uid;
        item.ItemID = itemID;
        item.Quantity = quantity;
        CPlayer::ItemInventory().CreateItems({item});
    }
    static Handle<CUICrafting> Crafting() { return Ui().GetUI<CUICrafting>(); }
};

TEST(CraftingRulesTest, AnAbrasiveRaisesItsOwnGradeAndLowersTheGradesBelow) {
    struct Case {
        int rate, slotGrade, abrasiveGrade, value, addition, shown;
    };
    for (const Case c : {Case{50, 2, 2, 12, 0, 62}, Case{50, 1, 2, 12, 0, 44}, Case{50, 3, 2, 12, 0, 50},
                         Case{50, 1, 2, 10, 20, 44}, Case{30, 1, 3, 10, 0, 26}})
        EXPECT_EQ(CraftingRules::AbrasiveRate(c.rate, c.slotGrade, c.abrasiveGrade, c.value, c.addition), c.shown)
            << c.rate << " " << c.slotGrade << " " << c.abrasiveGrade;
}

TEST(CraftingRulesTest, TheRecycleBarCountsReachedTiersWholeAndTheWayToTheNextInPart) {
    struct Case {
        std::vector<int> thresholds;
        int64_t points;
        float shown;
    };
    for (const Case& c : {Case{{100, 300, 600}, 450, (2 + 150.f / 300) / 3}, Case{{100, 300, 600}, 0, 0},
                          Case{{100, 300, 600}, 50, 0.5f / 3}, Case{{100, 300, 600}, 900, 1}, Case{{}, 40, 0}})
        EXPECT_NEAR(CraftingRules::RecycleProgress(c.thresholds, c.points), c.shown, 1e-5) << c.points;
}

TEST(CraftingRulesTest, TheLargestCountIsTheSmallestBoundBetweenOneAndTen) {
    using Need = CraftingRules::Need;
    EXPECT_EQ(CraftingRules::MostCrafts({Need{3, 25}, Need{10, 100}}), 8);
    EXPECT_EQ(CraftingRules::MostCrafts({Need{3, 500}, Need{10, 500}}), 10);
    EXPECT_EQ(CraftingRules::MostCrafts({Need{3, 0}, Need{10, 50}}), 5) << "a material not held is no bound";
    EXPECT_EQ(CraftingRules::MostCrafts({Need{3, 2}}), 1);
    // The consumables also count the gold, and never pass what the period has left.
    EXPECT_EQ(CraftingRules::MostConsumableCrafts(4, {Need{10, 40}}, 100, 300), 3);
    EXPECT_EQ(CraftingRules::MostConsumableCrafts(1, {Need{10, 0}}, 100, 0), 1);
    EXPECT_EQ(CraftingRules::MostConsumableCrafts(5, {Need{10, 25}}, 0, 0), 2);
}

// The workshop has its first recipe level: the first star shows its recipe, a higher one is locked and says why.
TEST_F(CraftingWindowTest, AStarAboveTheWorkshopsLevelIsLockedAndTheFirstShowsItsRecipe) {
    Hold(Scrap, 7, 900001);
    Crafting()->Open(CUICrafting::UI_CRAFTING_TYPE::WEAPON);
    // The second material is named with none needed at this star; it still shows, with what is held of it.
    Play({"wait CUICrafting/Material1", "wait CUICrafting/Material2", "wait CUICrafting/Result1",
          "expect CUICrafting/Rate1 90%", "expect CUICrafting/Rate2 10%", "wait CUICrafting/Lock4",
          "press CUICrafting/Star4", "expect CUIMessageBox \"Upgrade the workshop's recipes to craft this star.\""});
    EXPECT_EQ(Crafting()->CurrentRecipe()->ID, 8150101);
    Play({"tap CUICrafting/Max", "expect CUICrafting/Count 2"});  // seven held, three a craft
    EXPECT_EQ(Crafting()->CurrentCount(), 2);
}

// The weapon workshop offers the weapon and the charm, the armour workshop the four armour pieces, whichever was
// opened before.
TEST_F(CraftingWindowTest, EachKindShowsItsOwnPieces) {
    for (const auto kind : {CUICrafting::UI_CRAFTING_TYPE::WEAPON, CUICrafting::UI_CRAFTING_TYPE::ARMOR,
                            CUICrafting::UI_CRAFTING_TYPE::WEAPON}) {
        const bool armour = kind == CUICrafting::UI_CRAFTING_TYPE::ARMOR;
        SCOPED_TRACE(armour ? "armour" : "weapon");
        Crafting()->Open(kind);
        Play({"wait CUICrafting/Pieces", "seconds 0.5"});
        for (const std::string piece : {"Weapon", "Accessory", "Helmet", "Armor", "Gloves", "Shoes"}) {
            const bool weaponPiece = piece == "Weapon" || piece == "Accessory";
            EXPECT_EQ(bool(Node::FindAnywhere("CUICrafting/Pieces/" + piece)), weaponPiece != armour) << piece;
        }
        Crafting()->Close();
        Play({"gone CUICrafting"});
    }
}

constexpr int FineAbrasive = 8150402;
constexpr int OptionSelector = 8150403;
constexpr int ArmourSelector = 8150404;

// A weapon's rows are the main options of its group with a choice; the current one stands chosen, a confirm answers
// it, and a piece without a record answers 0 at once.
TEST_F(CraftingWindowTest, TheOptionChoiceOffersTheWeaponsMainOptionsAndTheArmoursSetPieces) {
    Hold(OptionSelector, 1, 900010);
    Hold(ArmourSelector, 1, 900011);
    // A closed window goes back to the pool: each opening asks for it again, as the workshops do.
    const auto host = [] { return Ui().GetUI<CUICraftingOptionPopup>(); };
    const auto popup = host()->OptionSelect();
    const auto weapon = host()->OpenOptionSelectPopup(8100861, 7610102, OptionSelector, {8100861}, 0);
    Play({"wait CUICraftingOptionPopup/Option3", "gone CUICraftingOptionPopup/Option4",
          "expect CUICraftingOptionPopup/SelectorName \"Option Selector\""});
    EXPECT_EQ(popup->SelectedIndex(), 1);
    Play({"tap CUICraftingOptionPopup/OptionSelect/Confirm", "gone CUICraftingOptionPopup"});
    EXPECT_EQ(weapon->Value, 7610102);

    // Armour: only the pieces of a set are offered, by their item records.
    const auto armour = host()->OpenOptionSelectPopup(8100851, 0, ArmourSelector, {8100851, 7100233}, 0);
    Play({"wait CUICraftingOptionPopup/Option1", "gone CUICraftingOptionPopup/Option2"});
    EXPECT_EQ(popup->SelectedIndex(), -1);
    EXPECT_EQ(popup->Options()[0].OptionID, 7100233);
    Play({"tap CUICraftingOptionPopup/OptionSelect/Confirm", "gone CUICraftingOptionPopup"});
    EXPECT_EQ(armour->Value, 0) << "nothing chosen crafts at random";

    const auto cancelled = host()->OpenOptionSelectPopup(8100861, 0, OptionSelector, {8100861}, 0);
    Play({"tap CUICraftingOptionPopup/Option1", "tap CUICraftingOptionPopup/OptionSelect/Cancel",
          "gone CUICraftingOptionPopup"});
    EXPECT_EQ(cancelled->Value, -1);

    // Put away unanswered by its window, the choice answers as a cancel: nothing waits on it for ever.
    const auto dropped = host()->OpenOptionSelectPopup(8100861, 0, OptionSelector, {8100861}, 0);
    Play({"wait CUICraftingOptionPopup/Option1"});
    host()->Close();
    Play({"gone CUICraftingOptionPopup"});
    EXPECT_TRUE(dropped->IsDone);
    EXPECT_EQ(dropped->Value, -1);

    const auto unknown = host()->OpenOptionSelectPopup(0, 0, OptionSelector, {}, 0);
    EXPECT_TRUE(unknown->IsDone);
    EXPECT_EQ(unknown->Value, 0);
    Play({"gone CUICraftingOptionPopup"});
}

// Cells keep their places: the second abrasive, not held, leaves a gap; a second tap on the chosen one puts it back.
TEST_F(CraftingWindowTest, TheAbrasiveChoiceShowsWhatIsHeldAndASecondTapPutsItBack) {
    Hold(RoughAbrasive, 3, 900002);
    const auto host = [] { return Ui().GetUI<CUICraftingOptionPopup>(); };
    const auto cleared = host()->OpenAbrasiveSelectPopup(RoughAbrasive);
    Play({"wait CUICraftingOptionPopup/Abrasive1/Selected", "gone CUICraftingOptionPopup/Abrasive2",
          "tap CUICraftingOptionPopup/Abrasive1", "gone CUICraftingOptionPopup/Abrasive1/Selected",
          "tap CUICraftingOptionPopup/AbrasiveSelect/Confirm", "gone CUICraftingOptionPopup"});
    EXPECT_EQ(cleared->Value, 0);

    const auto chosen = host()->OpenAbrasiveSelectPopup(0);
    Play({"tap CUICraftingOptionPopup/Abrasive1", "tap CUICraftingOptionPopup/AbrasiveSelect/Confirm",
          "gone CUICraftingOptionPopup"});
    EXPECT_EQ(chosen->Value, RoughAbrasive);
    EXPECT_NE(FineAbrasive, RoughAbrasive);

    // A single one held is counted too.
    Hold(FineAbrasive, 1, 900003);
    const auto cancelled = host()->OpenAbrasiveSelectPopup(0);
    Play({"wait CUICraftingOptionPopup/Abrasive2", "expect CUICraftingOptionPopup/Abrasive2 1",
          "tap CUICraftingOptionPopup/AbrasiveSelect/Cancel", "gone CUICraftingOptionPopup"});
    EXPECT_EQ(cancelled->Value, -1);
}

// A list longer than the popup's rows shows as many as there are rows; closing the list closes the window holding it.
TEST_F(CraftingWindowTest, TheOptionListShowsAsManyOptionsAsItHasRows) {
    const auto host = Ui().GetUI<CUICraftingOptionPopup>();
    host->OpenOptionDetailPopup(std::vector<int>(9, 7100221));
    Play({"wait CUICraftingOptionPopup/Detail8",
          "expect CUICraftingOptionPopup/Name8 \"" + GetML("ITEM_SPECIAL_7100221") + "\"",
          "tap CUICraftingOptionPopup/OptionDetail/CloseButton", "gone CUICraftingOptionPopup"});
}

// At seven stars the workshop shows the unique result, the option icons of its pieces and their list.
TEST_F(CraftingWindowTest, TheUniqueGradeShowsItsResultAndTheOptionsOfItsPieces) {
    Crafting()->Open(CUICrafting::UI_CRAFTING_TYPE::WEAPON);
    Play({"wait CUICrafting/Star7"});
    Crafting()->OnClickStarTab(7);  // the star's lock is the workshop's level, tested above
    Play({"wait CUICrafting/UniqueResult", "gone CUICrafting/Result1", "wait CUICrafting/OptionIcon1",
          "tap CUICrafting/OptionDetail", "wait CUICrafting/OptionDetailPopup/Detail1",
          "gone CUICrafting/OptionDetailPopup/Detail2"});
    EXPECT_EQ(Crafting()->OptionIDList(), std::vector<int>{7100221});
    // The result's picture carries none of its option marks; the icons beside it tell of the options.
    Play({"gone CUICrafting/UniqueResult/m_SetOptionImage", "gone CUICrafting/UniqueResult/m_UniqueOptionImage"});
    Play({"back", "gone CUICrafting/OptionDetailPopup", "wait CUICrafting"});
}

// The element tabs are the kind's own list, named in words, with the current element chosen; a tap on another
// chooses its element and keeps the piece, and a tap on the current one changes nothing.
TEST_F(CraftingWindowTest, TheElementTabsListTheKindsElementsAndATapChoosesAnother) {
    LoadRows(TEMPLET_TYPE::ItemCraftTemplet, R"(
        <Defaults ItemSubType="ITS_EQUIP_HELMET" BasicStar="1" MaterialID_0="8100811" MaterialCount_0="10" Price="5000"/>
        <Row ID="1" CraftType="ICT_ARMOR_EARTH" RewardGroupID_0="8170861"/>
        <Row ID="2" CraftType="ICT_ARMOR_WATER" RewardGroupID_0="8170861"/>)");
    Crafting()->Open(CUICrafting::UI_CRAFTING_TYPE::ARMOR);
    Play({"wait CUICrafting/Elements"});
    const auto tabs = Node::FindAnywhere("CUICrafting/Elements")->GetComponent<CUICommonTabScrollView>();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->CellData()->size(), 5u);
    EXPECT_EQ(tabs->CurrentSelectedIndex(), 0);
    std::vector<std::string> names;
    for (const auto& text : tabs->GetNode()->GetComponentsInChildren<Text>()) names.push_back(text->GetText());
    EXPECT_THAT(names, testing::Contains(GetML("SYS_ELEMENT_WATER")));
    EXPECT_THAT(names, testing::Not(testing::Contains(std::string("SYS_ELEMENT_WATER"))));
    ASSERT_TRUE(Crafting()->CurrentRecipe());
    EXPECT_EQ(Crafting()->CurrentRecipe()->ID, 1);

    Crafting()->OnClickMainTab({ITEM_CRAFT_TYPE::ICT_ARMOR_WATER, "SYS_ELEMENT_WATER"});
    EXPECT_EQ(tabs->CurrentSelectedIndex(), 1);
    ASSERT_TRUE(Crafting()->CurrentRecipe());
    EXPECT_EQ(Crafting()->CurrentRecipe()->ID, 2) << "the helmet of water";
    Crafting()->OnClickPlusButton();
    Crafting()->OnClickMainTab({ITEM_CRAFT_TYPE::ICT_ARMOR_WATER, "SYS_ELEMENT_WATER"});
    EXPECT_EQ(Crafting()->CurrentCount(), 2) << "the current tab again rebuilds nothing";
}

// The option icons are those of the last result slot: a group in an earlier slot shows its piece but no options.
TEST_F(CraftingWindowTest, TheOptionIconsFollowTheLastResultSlotOnly) {
    LoadRows(TEMPLET_TYPE::ItemCraftTemplet, R"(
        <Defaults CraftType="ICT_WEAPON_EARTH" BasicStar="7" MaterialID_0="8100811" MaterialCount_0="10" Price="5000"/>
        <Row ID="1" ItemSubType="ITS_EQUIP_WEAPON" RewardGroupID_0="8170861"/>
        <Row ID="2" ItemSubType="ITS_EQUIP_ACCESSORY" RewardGroupID_0="8170861" RewardGroupID_3="8170861"/>)");
    Crafting()->Open(CUICrafting::UI_CRAFTING_TYPE::WEAPON);
    Play({"wait CUICrafting/Star7"});
    Crafting()->OnClickStarTab(7);
    Play({"wait CUICrafting/UniqueResult", "gone CUICrafting/OptionIcon1"});
    EXPECT_TRUE(Crafting()->OptionIDList().empty());
    Crafting()->OnClickSubTab(int(ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY));
    Play({"wait CUICrafting/UniqueResult", "wait CUICrafting/OptionIcon1"});
    EXPECT_EQ(Crafting()->OptionIDList(), std::vector<int>{7100221});
}

// The cells of the result that the list shows, the hidden ones too, apart from the list's own pattern.
std::vector<Handle<CUICraftResultScrollCell>> ResultCells(const Handle<CUICraftingResult>& result) {
    std::vector<Handle<CUICraftResultScrollCell>> cells;
    for (const auto& cell : result->GetNode()->GetComponentsInChildren<CUICraftResultScrollCell>(true))
        if (cell->DataIndex >= 0) cells.push_back(cell);
    std::ranges::sort(cells, {}, [](const auto& cell) { return cell->DataIndex; });
    return cells;
}

std::vector<WSItemData> HeldPieces(int count) {
    std::vector<WSItemData> pieces;
    for (int i = 0; i < count; ++i) {
        WSItemData piece;
        piece.ItemUID = 900010 + i;
        piece.ItemID = 10201;
        piece.Quantity = 1;
        pieces.push_back(piece);
    }
    CPlayer::ItemInventory().CreateItems(pieces);
    return pieces;
}

// With no crafting character to perform, the pieces show at once and the window does not stay hidden.
TEST_F(CraftingWindowTest, TheResultShowsItsPiecesWithoutACharacterAndIsDoneWhenClosed) {
    const auto result = Ui().GetUI<CUICraftingResult>();
    // The top bar of the screen below, which the result hides while it stands.
    Ui().OpenTopMenu({TOPMENU_MASKTYPE::TT_ALL_MENU}, TOP_COLOR_TYPE::DARKNESS, "");
    const auto done = result->Open(HeldPieces(1), true);
    Step(1);
    // The piece comes in with its entrance, growing to its size.
    const auto cells = ResultCells(result);
    ASSERT_EQ(cells.size(), 1u);
    const Handle<Node> content = cells[0]->GetNode()->FindByName("Content");
    ASSERT_TRUE(content);
    float smallest = 1;
    for (int frame = 0; frame < 600 && result->GetNode()->FindByName("TouchCatcher")->IsActive(); ++frame) {
        Step(1);
        if (content->IsActiveInTree()) smallest = std::min(smallest, content->LocalScale().x);
    }
    EXPECT_LT(smallest, 0.95f);
    Play({"seconds 0.5"});
    EXPECT_FLOAT_EQ(content->LocalScale().x, 1);
    // The top bar stays hidden once the windows that stepped aside for the performance are back.
    ASSERT_TRUE(Ui().m_UITopMenu);
    EXPECT_TRUE(Ui().m_UITopMenu->IsHideUI);
    Play({"wait CUICraftingResult/Item[0]", "gone CUICraftingResult/TouchCatcher", "gone CUICraftingResult/Item[1]",
          "tap CUICraftingResult/Item[0]", "wait CUICraftingResult/Item[0]/Selected",
          "wait CUICraftingResult/SelectCancel", "tap CUICraftingResult/Done", "gone CUICraftingResult"});
    EXPECT_TRUE(done->IsDone);
    EXPECT_FALSE(Ui().IsBlocked());
}

// The pieces come in one after another, each hidden until its turn; the back key shows the rest at once, and the
// next one closes the result.
TEST_F(CraftingWindowTest, TheBackKeyShowsEveryPieceAtOnceDuringTheEntrance) {
    const auto result = Ui().GetUI<CUICraftingResult>();
    const auto done = result->Open(HeldPieces(4), true);
    Step(1);
    const auto cells = ResultCells(result);
    ASSERT_EQ(cells.size(), 4u);
    ASSERT_TRUE(StepUntil([&] { return cells[0]->Active(); }));
    EXPECT_FALSE(cells[3]->Active()) << "a later piece waits for its turn";
    EXPECT_TRUE(result->IsPresenting());

    Play({"back"});
    EXPECT_FALSE(result->IsPresenting());
    for (const auto& cell : cells) EXPECT_TRUE(cell->Active()) << cell->DataIndex;
    // The reveal stops at its next step: the last piece never makes its entrance, and the buttons come in.
    const Handle<Node> last = cells[3]->GetNode()->FindByName("Content");
    float smallest = 1;
    for (int frame = 0; frame < 60; ++frame) {
        Step(1);
        smallest = std::min(smallest, last->LocalScale().x);
    }
    EXPECT_GT(smallest, 0.95f) << "the reveal went on after the skip";
    Play({"wait CUICraftingResult/Item[3]", "wait CUICraftingResult/Sell"});
    for (const auto& cell : cells) EXPECT_TRUE(cell->Active()) << cell->DataIndex;
    Play({"back", "gone CUICraftingResult"});
    EXPECT_TRUE(done->IsDone);
}

// A result longer than the view moves on with the reveal, each line at the view's end as its pieces come in, and a
// skip rests the list at the last piece.
TEST_F(CraftingWindowTest, TheResultListFollowsTheRevealAndASkipRestsAtTheLastPiece) {
    const auto result = Ui().GetUI<CUICraftingResult>();
    result->Open(HeldPieces(20), true);
    const auto cellOf = [&](int index) {
        const auto cells = ResultCells(result);
        const auto found = std::ranges::find(cells, index, [](const auto& cell) { return cell->DataIndex; });
        return found == cells.end() ? Handle<CUICraftResultScrollCell>() : *found;
    };
    const auto shown = [&](int index) {
        const auto cell = cellOf(index);
        return cell && cell->Active();
    };
    ASSERT_TRUE(StepUntil([&] { return shown(7); }));
    EXPECT_FALSE(cellOf(19)) << "the last line is out of view this early";
    ASSERT_TRUE(StepUntil([&] { return shown(12); }));
    EXPECT_TRUE(result->IsPresenting());

    Play({"back"});
    Step(2);
    for (const int index : {15, 19}) EXPECT_TRUE(shown(index)) << index;
    EXPECT_FALSE(result->IsPresenting());
    Play({"wait CUICraftingResult/Sell", "seconds 0.5", "shot crafting_result_many.png", "tap CUICraftingResult/Done",
          "gone CUICraftingResult"});
}

// Several pieces may be selected at once and a locked one never is; a second tap lets a piece go,
// and the cancel clears all.
TEST_F(CraftingWindowTest, TheResultSelectsSeveralPiecesButNoLockedOne) {
    auto pieces = HeldPieces(3);
    pieces[2].IsLock = true;
    const auto result = Ui().GetUI<CUICraftingResult>();
    result->Open(pieces, true);
    Play({"wait CUICraftingResult/Item[2]", "gone CUICraftingResult/TouchCatcher", "tap CUICraftingResult/Item[0]",
          "tap CUICraftingResult/Item[1]", "wait CUICraftingResult/Item[1]/Selected",
          "wait CUICraftingResult/Item[0]/Selected", "tap CUICraftingResult/Item[2]",
          "gone CUICraftingResult/Item[2]/Selected", "seconds 0.5", "shot crafting_result_chosen.png"});
    EXPECT_EQ(result->Selected(), (std::set<int64_t>{900010, 900011}));
    // A tap on a piece's picture counts as one on its cell.
    Play({"tap CUICraftingResult/Item[0]/Slot", "gone CUICraftingResult/Item[0]/Selected"});
    EXPECT_EQ(result->Selected(), (std::set<int64_t>{900011}));
    Play({"tap CUICraftingResult/SelectCancel", "gone CUICraftingResult/Item[1]/Selected",
          "gone CUICraftingResult/SelectCancel", "tap CUICraftingResult/Done", "gone CUICraftingResult"});
    EXPECT_TRUE(result->Selected().empty());
}

// A category whose crafts are used up offers a count of 0, which the craft check refuses.
TEST_F(CraftingWindowTest, AUsedUpCategoryOffersNoCraft) {
    Hold(Scrap, 50, 900004);
    CFacilityManager::CraftWorkshop().AddCategoryCraftCount(8150301, 5);
    const auto material = Ui().GetUI<CUICraftingMaterial>();
    material->Open(8150301);
    Play({"wait CUICraftingMaterial/Consumable", "expect CUICraftingMaterial/Count 0",
          "expect CUICraftingMaterial/Limit \"Today 0/5\""});
    EXPECT_EQ(Node::FindAnywhere("CUICraftingMaterial/Limit")->GetComponent<Text>()->GetColor(),
              CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);
    const auto panel = Node::FindAnywhere("CUICraftingMaterial/Consumable")->GetComponent<CUICraftConsumablePanel>();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->IsCraftable(true));
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_CRAFTING_LIMITCOUNT_MSG") + "\""});
    CFacilityManager::CraftWorkshop().Release();
}

// Each material glows while it covers the count; the result glows when the panel is drawn with all of them covered,
// and the craft button sparkles while the craft would go through.
TEST_F(CraftingWindowTest, TheMaterialsAndTheResultGlowWhileTheMaterialsCoverTheCount) {
    Hold(Scrap, 3, 900009);
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000);
    const auto material = Ui().GetUI<CUICraftingMaterial>();
    material->Open(8150301);
    Play({"wait CUICraftingMaterial/Consumable", "expect CUICraftingMaterial/Count 1",
          "wait CUICraftingMaterial/Consumable/MaterialGlow1", "wait CUICraftingMaterial/Consumable/ResultGlow",
          "wait CUICraftingMaterial/Consumable/CraftGlow", "gone CUICraftingMaterial/Consumable/MaterialCell2",
          "tap CUICraftingMaterial/Consumable/Plus", "expect CUICraftingMaterial/Count 2",
          "wait CUICraftingMaterial/Consumable/MaterialCell1", "gone CUICraftingMaterial/Consumable/MaterialGlow1",
          "gone CUICraftingMaterial/Consumable/CraftGlow"});
    // Without the gold the button has nothing to promise either.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);
    Play({"tap CUICraftingMaterial/Consumable/Minus", "expect CUICraftingMaterial/Count 1",
          "wait CUICraftingMaterial/Consumable/MaterialGlow1", "gone CUICraftingMaterial/Consumable/CraftGlow"});
}

// A window opened for a category shows that category's tab from its first category; the strip lists the tab's
// categories in table order, and a tap on another shows its panel and marks it alone.
TEST_F(CraftingWindowTest, TheStripListsTheTabsCategoriesAndATapChoosesOne) {
    Hold(Scrap, 50, 900008);
    const auto material = Ui().GetUI<CUICraftingMaterial>();
    material->Open(8150303);
    Play({"wait CUICraftingMaterial/Categories/Category[2]", "gone CUICraftingMaterial/Categories/Category[3]",
          "expect CUICraftingMaterial/Categories/Category[1]/CategoryName \"Weekly supplies\"",
          "wait CUICraftingMaterial/Category[0]/Selected", "gone CUICraftingMaterial/Category[1]/Selected"});
    EXPECT_EQ(material->CurrentMainTab(), 1);
    EXPECT_EQ(material->CurrentCategory(), 8150301) << "the page starts at the tab's first category";
    Play({"tap CUICraftingMaterial/Categories/Category[1]", "wait CUICraftingMaterial/Category[1]/Selected",
          "gone CUICraftingMaterial/Category[0]/Selected", "expect CUICraftingMaterial/Limit \"This week 10/10\""});
    EXPECT_EQ(material->CurrentCategory(), 8150302);
    Play({"tap CUICraftingMaterial/TabRecycle", "wait CUICraftingMaterial/Recycle",
          "gone CUICraftingMaterial/Consumable", "gone CUICraftingMaterial/Categories/Category[1]"});
    EXPECT_EQ(material->CurrentMainTab(), 3);
    EXPECT_EQ(material->CurrentCategory(), 8150305);
}

// While a hot time cuts the craft's price, the mark and the price before the cut stand beside the craft button.
TEST_F(CraftingWindowTest, AHotTimeShowsThePriceBeforeItsCutBesideTheCraft) {
    Hold(Scrap, 50, 900008);
    const auto material = Ui().GetUI<CUICraftingMaterial>();
    material->Open(8150301);
    Play({"wait CUICraftingMaterial/Consumable", "expect CUICraftingMaterial/Consumable/CraftButton/Price 100",
          "gone CUICraftingMaterial/Consumable/HotTime", "gone CUICraftingMaterial/Consumable/Discount"});

    CFacilityManager::Instance().SetFacilityData({400});  // the workshop is built: its hot times are told
    CBuffSystemManager::Instance().AddCustomEventBuff(EVENT_BUFF_TYPE::EBT_CRAFT_COST_DOWN, 10);
    material->Open(8150301);
    Play({"expect CUICraftingMaterial/Consumable/CraftButton/Price 90", "wait CUICraftingMaterial/Consumable/HotTime",
          "expect CUICraftingMaterial/Consumable/Discount/DiscountPrice 100",
          "gone CUICraftingMaterial/Consumable/CraftButton/ListPrice", "tap CUICraftingMaterial/Consumable/Plus",
          "expect CUICraftingMaterial/Consumable/Discount/DiscountPrice 200",
          "expect CUICraftingMaterial/Consumable/CraftButton/Price 180", "seconds 0.5", "shot hot-craft.png"});
    // The recycle tells its price before the cut beside its button in the same way.
    material->Open(8150305);
    Play({"wait CUICraftingMaterial/Recycle", "wait CUICraftingMaterial/RecycleHotTime",
          "expect CUICraftingMaterial/RecycleDiscountPrice 200", "expect CUICraftingMaterial/RecycleButton/Price 180",
          "gone CUICraftingMaterial/RecycleButton/ListPrice"});
    CBuffSystemManager::Instance().SetCustomEventBuff();
    CFacilityManager::Instance().Release();
}

// A tab without categories is hidden; a recycle category without its recipe shows no panel and leaves the strip
// and the current category where they were; a tap on the current tab or category again changes nothing.
TEST_F(CraftingWindowTest, ACategoryWithoutItsRecipeShowsNoPanelAndKeepsThePreviousChoice) {
    LoadRows(TEMPLET_TYPE::ItemCraftCategoryTemplet, R"(
        <Row ID="8150301" CraftType="ICT_CRAFT_CONSUME" SubType="1" CategoryNameID="CRAFT_CATEGORY_DAILY"
             LimitCount="5" ResetType="RET_DAILY"/>
        <Row ID="8150309" CraftType="ICT_RECYCLE" SubType="1" CategoryNameID="CRAFT_CATEGORY_RECYCLE" LimitCount="3"
             ResetType="RET_DAILY"/>
        <Row ID="8150305" CraftType="ICT_RECYCLE" SubType="3" CategoryNameID="CRAFT_CATEGORY_RECYCLE" LimitCount="3"
             ResetType="RET_DAILY"/>)");
    const auto material = Ui().GetUI<CUICraftingMaterial>();
    material->Open(0);
    Play({"wait CUICraftingMaterial/Consumable", "gone CUICraftingMaterial/TabSpecials",
          "wait CUICraftingMaterial/TabRecycle", "wait CUICraftingMaterial/Category[0]/Selected"});

    Play({"tap CUICraftingMaterial/Categories/Category[1]", "gone CUICraftingMaterial/Consumable",
          "gone CUICraftingMaterial/Recycle", "wait CUICraftingMaterial/Category[0]/Selected",
          "gone CUICraftingMaterial/Category[1]/Selected"});
    EXPECT_EQ(material->CurrentCategory(), 8150301);

    // The current category again: no page is drawn, so its panel stays hidden.
    Play({"tap CUICraftingMaterial/Categories/Category[0]", "seconds 0.2", "gone CUICraftingMaterial/Consumable"});
    Play({"tap CUICraftingMaterial/TabSupplies", "seconds 0.2", "gone CUICraftingMaterial/Consumable"});
    EXPECT_EQ(material->CurrentMainTab(), 1);
}

// The star tabs tint their star and number: gold for the chosen one, grey for a star above the workshop's level.
TEST_F(CraftingWindowTest, TheStarTabsTintTheChosenAndTheLockedStars) {
    Crafting()->Open(CUICrafting::UI_CRAFTING_TYPE::WEAPON);
    Play({"wait CUICrafting/Lock4"});
    const auto star = [](int n) {
        return Node::FindAnywhere("CUICrafting/Star" + std::to_string(n))->GetComponent<CUICraftingTabButton>();
    };
    ASSERT_TRUE(star(1) && star(4));
    const auto tint = [&](int n) {
        return Node::FindAnywhere("CUICrafting/Star" + std::to_string(n))->GetComponentInChildren<Text>()->GetColor();
    };
    EXPECT_EQ(tint(1), CUICraftingTabButton::SelectedColor);
    EXPECT_EQ(tint(4), CUICraftingTabButton::DisableColor);
    EXPECT_FALSE(star(4)->IsEnabled());
    star(4)->SetSelect(true);
    EXPECT_EQ(tint(4), CUICraftingTabButton::DisableColor) << "a locked star is never drawn chosen";
}

// A special category offers its recipes on toggles, and each uses its first material only.
TEST_F(CraftingWindowTest, TheSpecialCategoryChoosesARecipeByItsToggles) {
    Hold(Scrap, 50, 900007);
    const auto material = Ui().GetUI<CUICraftingMaterial>();
    material->Open(8150304);
    Play({"wait CUICraftingMaterial/Special/Recipe2", "gone CUICraftingMaterial/Special/Recipe3",
          "wait CUICraftingMaterial/Special/Material1", "gone CUICraftingMaterial/Consumable"});
    const auto panel = Node::FindAnywhere("CUICraftingMaterial/Special")->GetComponent<CUICraftSpecialPanel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->ChosenRecipeID(), 8150314);
    Play({"tap CUICraftingMaterial/Special/Recipe2"});
    EXPECT_EQ(panel->ChosenRecipeID(), 8150315);
    EXPECT_EQ(panel->Recipe()->ID, 8150315);
}

}  // namespace

namespace {

// The recycle offers only loose materials; each click registers a unit and the points pick the tier.
TEST_F(CraftingWindowTest, ARecycleRegistersLooseMaterialsAndItsPointsPickTheTier) {
    Hold(Scrap, 20, 900005);
    WSItemData locked;
    locked.ItemUID = 900006;
    locked.ItemID = 8100811;
    locked.Quantity = 4;
    locked.IsLock = true;
    CPlayer::ItemInventory().CreateItems({locked});
    const auto material = Ui().GetUI<CUICraftingMaterial>();
    material->Open(8150305);
    Play({"wait CUICraftingMaterial/Recycle", "wait CUICraftingMaterial/Offer[0]/m_ItemThumbnailSlot"});
    const auto panel = Node::FindAnywhere("CUICraftingMaterial/Recycle")->GetComponent<CUICraftRecyclePanel>();
    ASSERT_TRUE(panel);
    // The locked cores are not offered; the scrap and the facility points are.
    ASSERT_EQ(panel->OfferedEntries().size(), 2u);
    EXPECT_EQ(panel->OfferedEntries()[0].ItemUID, 900005);
    EXPECT_TRUE(panel->OfferedEntries()[1].Facility);
    for (int i = 0; i < 6; ++i) Play({"tap CUICraftingMaterial/Offer[0]"});
    Play({"expect CUICraftingMaterial/Points 12/60", "expect CUICraftingMaterial/RegisterCount 1/8",
          "wait CUICraftingMaterial/Tier1", "gone CUICraftingMaterial/Tier2", "wait CUICraftingMaterial/RewardGlow1",
          "gone CUICraftingMaterial/RewardGlow2"});
    EXPECT_EQ(panel->TargetTier(), 0);
    EXPECT_NEAR(panel->PointSlider()->Value(), (1 + 2.f / 20) / 3, 1e-5);
    // The scrap goes first, all of it, then the facility points up to the highest tier, and no further.
    Play({"tap CUICraftingMaterial/AutoRegister", "expect CUICraftingMaterial/Points 60/60",
          "expect CUICraftingMaterial/RegisterCount 2/8", "wait CUICraftingMaterial/Tier1",
          "wait CUICraftingMaterial/Tier2", "wait CUICraftingMaterial/Tier3", "wait CUICraftingMaterial/RewardGlow3",
          "gone CUICraftingMaterial/RewardGlow1"});
    EXPECT_EQ(panel->TargetTier(), 2);
    EXPECT_FLOAT_EQ(panel->PointSlider()->Value(), 1);
    EXPECT_FALSE(panel->IsEnableAddMaterial(panel->OfferedEntries()[1], false));
    // A long press on a material that is not equipment counts as a tap: the registered scrap loses one unit.
    Play({"press CUICraftingMaterial/Registered1 1", "expect CUICraftingMaterial/Points 58/60"});
    EXPECT_EQ(panel->GetCurrentPoint(), 58);
}

// Holding an offered material goes on registering units, faster and faster, until the highest tier is reached; then
// the hold ends with the reason, told once: the finger still down does not tell it again.
TEST_F(CraftingWindowTest, HoldingAnOfferedMaterialRegistersUntilTheHighestTier) {
    Hold(Scrap, 40, 900012);
    Ui().GetUI<CUICraftingMaterial>()->Open(8150305);
    Play({"wait CUICraftingMaterial/Offer[0]/m_ItemThumbnailSlot", "press CUICraftingMaterial/Offer[0] 2",
          "expect CUICraftingMaterial/Points 60/60", "expect CUICraftingMaterial/RegisterCount 1/8",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_REGISTERITEM_TOOLTIP03") + "\"", "gone CUIMessageBox/Toast",
          "press CUICraftingMaterial/Offer[0] 3"});
    const Handle<Node> toast = Node::FindAnywhere("CUIMessageBox/Toast");
    EXPECT_TRUE(!toast || !toast->IsActiveInTree()) << "the hold went on telling why it stopped";
    EXPECT_EQ(
        Node::FindAnywhere("CUICraftingMaterial/Recycle")->GetComponent<CUICraftRecyclePanel>()->GetCurrentPoint(), 60);
}

// Gold in the group is offered with what is held, but a recycle is paid in items and facility points only: a tap on
// it registers nothing.
TEST_F(CraftingWindowTest, AnAssetOtherThanFacilityPointsIsOfferedButTakesNoRegistration) {
    LoadRows(TEMPLET_TYPE::ItemRecycleMaterialGroupTemplet,
             R"(<Defaults GroupID="8150321"/>
        <Row ID="8150321" RewardItemType="RIT_ITEM" ItemID="7400202" Point="2"/>
        <Row ID="8150324" RewardItemType="RIT_ASSET" ItemID="0" Point="1"/>)");
    Hold(Scrap, 5, 900013);
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 5000);
    Ui().GetUI<CUICraftingMaterial>()->Open(8150305);
    Play({"wait CUICraftingMaterial/Offer[1]/m_ItemThumbnailSlot"});
    const auto panel = Node::FindAnywhere("CUICraftingMaterial/Recycle")->GetComponent<CUICraftRecyclePanel>();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->OfferedEntries().size(), 2u);
    EXPECT_TRUE(panel->OfferedEntries()[1].Asset);
    EXPECT_EQ(panel->OfferedEntries()[1].Held, 5000);
    Play({"tap CUICraftingMaterial/Offer[1]", "seconds 0.2", "expect CUICraftingMaterial/Points 0/60",
          "expect CUICraftingMaterial/RegisterCount 0/8", "tap CUICraftingMaterial/Offer[0]",
          "expect CUICraftingMaterial/Points 2/60"});
}

// A second tap on a single item that is already registered takes it out instead of failing. A tap on a material's
// picture, offered or registered, counts as one on its slot.
TEST_F(CraftingWindowTest, ASecondTapOnASingleRegisteredItemTakesItOut) {
    Hold(Scrap, 1, 900008);
    Ui().GetUI<CUICraftingMaterial>()->Open(8150305);
    Play({"wait CUICraftingMaterial/Offer[0]/m_ItemThumbnailSlot", "tap CUICraftingMaterial/Offer[0]",
          "expect CUICraftingMaterial/Points 2/60", "expect CUICraftingMaterial/RegisterCount 1/8",
          "tap CUICraftingMaterial/Offer[0]", "expect CUICraftingMaterial/Points 0/60",
          "expect CUICraftingMaterial/RegisterCount 0/8", "tap CUICraftingMaterial/Offer[0]/m_ItemThumbnailSlot",
          "expect CUICraftingMaterial/Points 2/60", "tap CUICraftingMaterial/RegisteredSlot1",
          "expect CUICraftingMaterial/Points 0/60", "expect CUICraftingMaterial/RegisterCount 0/8"});
}

// After a craft only the craft state is drawn again: the count and the chosen abrasive stand. The next page rebuild
// keeps the abrasive while some of it is left, and clears it once the craft used the last one.
struct CraftingKeepTest : WithService<CraftingWindowTest> {
    CraftingKeepTest() {
        for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
            auto slots = MakeShared<CSlotData>(type);
            slots->CurrentSlotCount = 100;
            CPlayer::SlotCountDic.insert_or_assign(type, slots);
        }
    }
    ~CraftingKeepTest() override { CPlayer::SlotCountDic.clear(); }
};

TEST_F(CraftingKeepTest, TheAbrasiveOutlivesTheNextRebuildOnlyWhileSomeIsLeft) {
    for (const int left : {1, 0}) {
        SCOPED_TRACE(left);
        Hold(Scrap, 7, 900001);
        Hold(RoughAbrasive, left + 1, 900002);
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000);
        Crafting()->Open(CUICrafting::UI_CRAFTING_TYPE::WEAPON);
        Play({"wait CUICrafting/Result1", "tap CUICrafting/AbrasiveButton",
              "tap CUICrafting/AbrasiveSelectPopup/Abrasive1", "tap CUICrafting/AbrasiveSelectPopup/Confirm",
              "gone CUICrafting/AbrasiveSelectPopup"});
        // Two crafts where two abrasives are held.
        const int count = left > 0 ? 2 : 1;
        if (count == 2) Play({"tap CUICrafting/Plus", "expect CUICrafting/Count 2"});
        Play({"tap CUICrafting/CraftButton", "wait CUIMessageBox/Yes"});
        ASSERT_EQ(Crafting()->CurrentAbrasive(), RoughAbrasive);
        Service.Answer("item/craft", Format(R"({{"Asset_0":99500,
            "AdditionItem":{{"ItemUID":900002,"ItemID":{0},"Quantity":{1}}},
            "MaterialItemList":[{{"ItemUID":900001,"ItemID":{2},"Quantity":4}}],
            "CraftItemList":[{{"ItemUID":900100,"ItemID":10201,"Quantity":1}}]}})",
                                            RoughAbrasive, left, Scrap));
        Play({"tap CUIMessageBox/Yes", "wait CUICraftingResult/Item[0]", "gone CUICraftingResult/TouchCatcher",
              "tap CUICraftingResult/Done", "gone CUICraftingResult"});
        // The abrasive goes by the uid of the stack held; a weapon's option is asked for by its own field.
        const Json asked = Service.Last("item/craft");
        EXPECT_EQ(asked["CraftID"].AsInt64(), 8150101);
        EXPECT_EQ(asked["Count"].AsInt64(), count);
        EXPECT_EQ(asked["AdditionItemUID"].AsString(), "900002");
        EXPECT_EQ(asked["SelOptionID"].AsInt64(), 0);
        EXPECT_EQ(Crafting()->CurrentAbrasive(), RoughAbrasive) << "the state is drawn again, not the page";
        EXPECT_EQ(Crafting()->CurrentCount(), count);

        Crafting()->OnClickSubTab(int(ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY));
        EXPECT_EQ(Crafting()->CurrentAbrasive(), left > 0 ? RoughAbrasive : 0);
        Crafting()->OnClickSubTab(int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON));
        EXPECT_EQ(Crafting()->CurrentAbrasive(), 0) << "a second rebuild clears it";
        Crafting()->Close();
        Play({"gone CUICrafting"});
        CPlayer::ItemInventory().RemoveAll();
    }
}

// The recycle's button sparkles once a tier is reached and gold covers it; the registered materials sink into the
// recycle before its reward shows.
struct CraftingRecycleTest : WithService<CraftingWindowTest> {
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int frame = 0; frame < frames && !done(); ++frame) Step();
        return done();
    }
};

TEST_F(CraftingRecycleTest, TheRecycleSparklesWhenItWouldGoThroughAndItsMaterialsSinkIntoIt) {
    Hold(Scrap, 20, 900007);
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000);
    const auto material = Ui().GetUI<CUICraftingMaterial>();
    material->Open(8150305);
    Play({"wait CUICraftingMaterial/Recycle", "wait CUICraftingMaterial/Offer[0]/m_ItemThumbnailSlot",
          "gone CUICraftingMaterial/RecycleGlow", "tap CUICraftingMaterial/AutoRegister",
          "wait CUICraftingMaterial/Tier1", "wait CUICraftingMaterial/RecycleGlow"});
    const auto registered = Node::FindAnywhere("CUICraftingMaterial/Recycle/Registered");
    ASSERT_TRUE(registered);
    const auto sink = registered->GetComponent<CTweenGroupPlayer>();
    ASSERT_TRUE(sink && sink->GetTweenGroup("Show"));
    Service.Answer("item/craftRecycle", R"({"ResultInfoList":[]})");
    Play({"tap CUICraftingMaterial/RecycleButton"});
    EXPECT_TRUE(StepUntil([&] { return registered->LocalScale().x < 0.95f; }, 120))
        << "the registered row did not sink";
    EXPECT_TRUE(StepUntil([&] { return registered->LocalScale().x > 0.99f; }, 300)) << "it stayed sunk";
}

// A consumable craft asks for the count chosen, and the panel drawn after the reward counts it against the limit.
TEST_F(CraftingRecycleTest, AConsumableCraftSendsItsCountAndTheLimitDropsByIt) {
    Hold(Scrap, 50, 900010);
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000);
    Ui().GetUI<CUICraftingMaterial>()->Open(8150301);
    Play({"wait CUICraftingMaterial/Consumable", "expect CUICraftingMaterial/Limit \"Today 5/5\"",
          "tap CUICraftingMaterial/Consumable/Plus", "tap CUICraftingMaterial/Consumable/Plus",
          "expect CUICraftingMaterial/Count 3"});
    EXPECT_EQ(Node::FindAnywhere("CUICraftingMaterial/Limit")->GetComponent<Text>()->GetColor(),
              CUtilUI::UNIQUE_OPTION_CHANGE_COLOR_DARK);
    Service.Answer("item/craftConsume",
                   R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":1,"Quantity":3000}]}]})");
    Play({"tap CUICraftingMaterial/Consumable/CraftButton", "wait CUIRewardPopup/Title"});
    const Json sent = Service.Last("item/craftConsume");
    EXPECT_EQ(sent["CraftConsumeID"].AsInt64(), 8150311);
    EXPECT_EQ(sent["Count"].AsInt64(), 3);
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "expect CUICraftingMaterial/Limit \"Today 2/5\"",
          "expect CUICraftingMaterial/Count 1"});
    CFacilityManager::CraftWorkshop().Release();
}

// The result sells or dissolves the chosen pieces: a rare piece adds the warning line, a piece that a preset uses
// asks a second time, the pieces go from the bag, and the result keeps the rest or closes when none is left.
TEST_F(CraftingRecycleTest, TheResultGivesUpTheChosenPiecesAndClosesWhenNoneIsLeft) {
    LoadRows(TEMPLET_TYPE::ItemTemplet,
             R"(<Defaults ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON" IconName="TI_Item_Weapon" CanSell="true"
        CanDissolve="true" BasicStar="3" SellPrice="150" MainOptionGroupID="1"/>
        <Row ID="7400391" ItemGrade="IG_RARE"/> <Row ID="7400392" ItemGrade="IG_MAGIC"/>)");
    const std::string sellEnd = GetML("SYS_ITEMFIX_TOOLTIP02");
    const std::string dissolveEnd = GetML("SYS_ITEMFIX_TOOLTIP03");
    struct Case {
        bool dissolve;
        std::vector<int> chosen;  // cells tapped
        std::string question;
        size_t left;
    };
    const Case cases[] = {
        {false, {0, 1}, GetML("SYS_ITEMFIX_TOOLTIP04") + "\n" + sellEnd, 0},
        {true, {1}, dissolveEnd, 1},
    };
    Service.Answer("item/sell", R"({"Asset_0":1000})");
    Service.Answer("item/dissolve",
                   R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":1,"Quantity":3000}]}]})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dissolve);
        CPlayer::ItemInventory().RemoveAll();
        CPlayer::ItemInventory().m_PresetList.clear();
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);
        std::vector<WSItemData> pieces(2);
        pieces[0].ItemUID = 900031, pieces[0].ItemID = 7400391, pieces[0].Quantity = 1;
        pieces[1].ItemUID = 900032, pieces[1].ItemID = 7400392, pieces[1].Quantity = 1;
        CPlayer::ItemInventory().CreateItems(pieces);
        CPlayer::ItemInventory().InitPresetList(
            {{PRESET_TYPE::PT_NONE, 1, "1", std::vector<int64_t>{900032, 0, 0, 0, 0, 0, 0, 0}, 0}}, {});
        const auto result = Ui().GetUI<CUICraftingResult>();
        const auto done = result->Open(pieces, true);
        Play({"wait CUICraftingResult/Item[1]", "gone CUICraftingResult/TouchCatcher"});
        for (const int cell : c.chosen) Play({"tap CUICraftingResult/Item[" + std::to_string(cell) + "]"});
        const std::string button = c.dissolve ? "Dissolve" : "Sell";
        const std::string end = c.dissolve ? dissolveEnd : sellEnd;
        Play({"tap CUICraftingResult/" + button, "wait CUIMessageBox/Yes",
              "expect CUIMessageBox/Message \"" + c.question + "\""});
        if (!c.dissolve) Play({"expect CUIMessageBox/Price/m_PriceText 300"});
        Play({"tap CUIMessageBox/Yes", "seconds 0.5", "wait CUIMessageBox/Yes",
              "expect CUIMessageBox/Message \"" + GetML("SYS_PRESET_TOOLTIP_005") + "\n" + end + "\"",
              "tap CUIMessageBox/Yes", "wait CUIRewardPopup/Title",
              "expect CUIRewardPopup/Title \"" + GetML(c.dissolve ? "SYS_ITEMFIX_TOOLTIP06" : "SYS_ITEMFIX_TOOLTIP05") +
                  "\""});
        const Json sent = Service.Last(c.dissolve ? "item/dissolve" : "item/sell");
        ASSERT_EQ(sent["ItemList"].AsArray().size(), c.chosen.size());
        EXPECT_EQ(sent["ItemList"].AsArray().back().AsString(), "900032");
        EXPECT_FALSE(CPlayer::ItemInventory().GetItem(900032)) << "the piece given up is still in the bag";
        EXPECT_EQ(result->Items().size(), c.left);
        EXPECT_EQ(done->IsDone, c.left == 0);
        EXPECT_TRUE(result->Selected().empty());
        Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
        if (c.left > 0) {
            EXPECT_TRUE(CPlayer::ItemInventory().GetItem(900031)) << "an unchosen piece went too";
            Play({"gone CUICraftingResult/Item[1]", "tap CUICraftingResult/Done", "gone CUICraftingResult"});
        }
    }
    CPlayer::ItemInventory().m_PresetList.clear();
}

// Points beyond the target tier are warned of with the tier's reward; a no sends nothing, a yes sends every unit.
TEST_F(CraftingRecycleTest, PointsBeyondTheTargetTierAreWarnedOfBeforeTheRecycle) {
    Hold(Scrap, 20, 900011);
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000);
    Ui().GetUI<CUICraftingMaterial>()->Open(8150305);
    Play({"wait CUICraftingMaterial/Offer[0]/m_ItemThumbnailSlot"});
    for (int i = 0; i < 8; ++i) Play({"tap CUICraftingMaterial/Offer[0]"});
    Play({"expect CUICraftingMaterial/Points 16/60", "tap CUICraftingMaterial/RecycleButton", "wait CUIMessageBox/No",
          "expect CUIMessageBox/Title \"" + GetML("SYS_CRAFT_POINT_WARNING_TITLE") + "\"",
          "expect CUIMessageBox/Message \"" + GetML("SYS_CRAFT_POINT_WARNING_MSG", 6) + "\"",
          "wait CUIMessageBox/Items", "tap CUIMessageBox/No", "gone CUIMessageBox"});
    EXPECT_TRUE(Service.Requests("item/craftRecycle").empty());
    Service.Answer("item/craftRecycle", R"({"ResultInfoList":[]})");
    Play({"tap CUICraftingMaterial/RecycleButton", "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "seconds 0.2"});
    const Json sent = Service.Last("item/craftRecycle");
    EXPECT_EQ(sent["CraftRecycleID"].AsInt64(), 8150321);
    ASSERT_EQ(sent["UseItemList"].AsArray().size(), 1u);
    EXPECT_EQ(sent["UseItemList"].AsArray()[0]["Quantity"].AsInt64(), 8);
    EXPECT_TRUE(sent["UseAssetList"].AsArray().empty());
}

}  // namespace
