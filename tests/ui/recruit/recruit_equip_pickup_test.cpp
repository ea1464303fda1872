// The equipment pick-up: the rules of a complete choice and its defaults, the option rules of a slot of the choice
// popup, and the piece picker's list.

#include "data/shop/recruit_tables.h"
#include "features/recruit/equipment_pickup.h"
#include "features/recruit/recruit_manager.h"
#include "net/service_test.h"
#include "player/items/item.h"
#include "ui/controls/button.h"
#include "ui/framework/message_box.h"
#include "ui/recruit/recruit_equip_custom.h"
#include "ui/recruit/recruit_rate_popup.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace {

constexpr int EquipmentBanner = 7600010;
constexpr int Saber = 7602001;  // a main option of three to choose
constexpr int Plate = 7602002;  // a main option to choose and a fixed health one
constexpr int Charm = 7602003;  // a fixed speed main option only
constexpr int Gauntlets = 7602005;
constexpr int AttackAdd = 7602101, AttackRate = 7602102;
// The sub option pool, in table order.
constexpr int SubAttackRate = 7602111, SubDefenceRate = 7602112, SubHealthRate = 7602113, SubSpeed = 7602114,
              SubCritical = 7602115, SubAttackAdd = 7602116;

class EquipPickupTest : public WithService<UITest> {
protected:
    EquipPickupTest() { CRecruitManager::Instance()->RecruitEquipmentPickup.Release(); }
    ~EquipPickupTest() override { CRecruitManager::Instance()->RecruitEquipmentPickup.Release(); }

    Handle<CUIRecruitEquipCustomPopup> OpenChoice() {
        const auto popup = Ui().GetUI<CUIRecruitEquipCustomPopup>();
        popup->Open(RecruitTables::Instance().GetRecruitGroupTemplet(EquipmentBanner), {});
        Step();
        return popup;
    }

    static Handle<CUIRecruitEquipCustomSlot> Slot(int n) {
        return Node::FindAnywhere("CUIRecruitEquipCustomPopup/CustomSlot" + std::to_string(n))
            ->GetComponent<CUIRecruitEquipCustomSlot>();
    }

    static std::vector<int> SubOptions(const CUIRecruitEquipCustomSlot& slot) {
        std::vector<int> ids;
        for (int k = 0; k < slot.GetSubOptionCount(); ++k) ids.push_back(slot.GetSubOptionID(k));
        return ids;
    }
};

TEST_F(EquipPickupTest, AChoiceIsCompleteOnlyWithThreeValidSlotsAndAnOldOneIsDropped) {
    CRecruitEquipmentPickup pickup;
    pickup.EnsureDefaultData();
    ASSERT_EQ(pickup.EquipmentPickupList.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pickup.EquipmentPickupList[size_t(i)]->Num, i);
    EXPECT_EQ(pickup.EquipmentPickupList[0]->ItemID, Saber);
    EXPECT_EQ(pickup.EquipmentPickupList[0]->OptionID, AttackAdd);
    EXPECT_EQ(pickup.EquipmentPickupList[0]->SubOptionIDList,
              (std::vector<int>{SubAttackRate, SubDefenceRate, SubHealthRate, SubSpeed}));
    // The charm's only main option is fixed speed: no speed sub option, and no main option to choose.
    EXPECT_EQ(pickup.EquipmentPickupList[2]->OptionID, 0);
    EXPECT_EQ(pickup.EquipmentPickupList[2]->SubOptionIDList,
              (std::vector<int>{SubAttackRate, SubDefenceRate, SubHealthRate, SubCritical}));
    EXPECT_TRUE(pickup.IsAllSelected());

    const std::vector<WSRecruitEquipmentPickupData> whole = pickup.GetUpdateData();
    using Spoil = void (*)(std::vector<WSRecruitEquipmentPickupData>&);
    const std::pair<const char*, Spoil> incomplete[] = {
        {"two slots", [](auto& list) { list.pop_back(); }},
        {"three sub options", [](auto& list) { list[1].SubOptionIDList.pop_back(); }},
        {"a sub option twice", [](auto& list) { list[1].SubOptionIDList[1] = list[1].SubOptionIDList[0]; }},
        {"a sub option of the main's kind", [](auto& list) { list[0].SubOptionIDList[3] = SubAttackAdd; }},
        {"no main option where one is chosen", [](auto& list) { list[0].OptionID = 0; }},
    };
    for (const auto& [name, spoil] : incomplete) {
        std::vector<WSRecruitEquipmentPickupData> list = whole;
        spoil(list);
        CRecruitEquipmentPickup model;
        model.SetData(list, true);
        EXPECT_FALSE(model.IsSelected) << name;
        EXPECT_TRUE(model.EquipmentPickupList.empty()) << name;
    }

    // A choice saved in an earlier month is dropped by a refresh, but kept as the answer to the player's own save.
    std::vector<WSRecruitEquipmentPickupData> old = whole;
    for (auto& slot : old) slot.UpdateTime = "2020-01-15 12:00:00";
    CRecruitEquipmentPickup refreshed;
    refreshed.SetData(old, false);
    EXPECT_FALSE(refreshed.IsSelected);
    EXPECT_TRUE(refreshed.EquipmentPickupList.empty());
    refreshed.SetData(old, true);
    EXPECT_TRUE(refreshed.IsSelected);

    // The preview lists the fixed main options in group order beside the chosen one.
    EXPECT_EQ(CRecruitEquipmentPickup::CreateMainOptionList(Plate, 7602105), (std::vector<int>{7602105, 7602107}));
    EXPECT_EQ(CRecruitEquipmentPickup::CreateMainOptionList(Charm, 0), std::vector<int>{7602108});

    // The preview carries the mileage levels of the banner's recipe; a piece that no banner gives keeps level 0.
    const std::pair<int, int> levels[] = {{Saber, 1}, {10204, 0}};
    for (const auto& [itemID, level] : levels) {
        std::vector<WSSubOption> subOptions = CRecruitEquipmentPickup::CreateSubOptionList({SubAttackRate, SubSpeed});
        CRecruitEquipmentPickup::SetMileageSubOptionLevel(EquipmentBanner, itemID, subOptions);
        for (const auto& option : subOptions) {
            EXPECT_EQ(option.Level, level) << itemID;
            EXPECT_EQ(option.BaseLevel, level) << itemID;
        }
    }
}

TEST_F(EquipPickupTest, ASlotKeepsItsSubOptionsApartFromTheMainOptionsAndFromEachOther) {
    OpenChoice();
    const auto saber = Slot(1);
    EXPECT_EQ(saber->GetSelectedMainOptionID(), AttackAdd);
    EXPECT_EQ(SubOptions(*saber), (std::vector<int>{SubAttackRate, SubDefenceRate, SubHealthRate, SubSpeed}));

    // Choosing attack (%) moves the sub option of that kind on to the next free one; the others stay.
    saber->OnClickMainOption(1);
    EXPECT_EQ(saber->GetSelectedMainOptionID(), AttackRate);
    EXPECT_EQ(SubOptions(*saber), (std::vector<int>{SubCritical, SubDefenceRate, SubHealthRate, SubSpeed}));
    const auto popup = Ui().FindOpen<CUIRecruitEquipCustomPopup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->PickupList()[0]->OptionID, AttackRate);
    EXPECT_EQ(popup->PickupList()[0]->SubOptionIDList, SubOptions(*saber));

    // Stepping left from the first of the pool wraps to the last that may stand there: the plate's defence (main) and
    // health (fixed) kinds are skipped.
    const auto plate = Slot(2);
    EXPECT_EQ(plate->GetSubOptionID(0), SubAttackRate);
    plate->OnClickSubOptionLeft(0);
    EXPECT_EQ(plate->GetSubOptionID(0), SubAttackAdd);
    EXPECT_EQ(popup->PickupList()[1]->SubOptionIDList[0], SubAttackAdd);
    // Stepping right never lands on one chosen at another place.
    plate->OnClickSubOptionRight(1);
    EXPECT_EQ(plate->GetSubOptionID(1), SubCritical);

    // A new piece starts again from its defaults.
    popup->ChangeEquipmentItem(0, Gauntlets);
    EXPECT_EQ(Slot(1)->ItemID(), Gauntlets);
    EXPECT_EQ(Slot(1)->GetSelectedMainOptionID(), AttackAdd);
    EXPECT_EQ(popup->GetExcludePickupItemIDList(0), (std::vector<int>{Plate, Charm}));
    popup->Close();
}

// The choice goes to the server as it stands. A refusal leaves the popup as it was; an incomplete choice that the
// server takes is dropped by the pick-up, and no slot goes to the page.
TEST_F(EquipPickupTest, ASaveSendsTheChoiceAsItStandsAndOnlyACompleteOneReachesThePage) {
    const std::string path = "recruit/equip/selectUpdate";
    int handedOver = 0;
    const auto popup = Ui().GetUI<CUIRecruitEquipCustomPopup>();
    popup->Open(RecruitTables::Instance().GetRecruitGroupTemplet(EquipmentBanner), [&](int, auto) { ++handedOver; });
    Step();
    popup->PickupList()[2]->ItemID = 0;

    Service.AnswerNext(path, ServiceReply::Code(1));
    Play({"tap CUIRecruitEquipCustomPopup/CustomSave", "wait CUIMessageBox"});
    std::vector<std::string> logged;
    Node::FindAnywhere("CUIMessageBox")->GetComponent<CUIMessageBox>()->OnClickConfirm();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests(path).empty() && !popup->IsRequesting(); }, &logged));
    EXPECT_THAT(logged, testing::ElementsAre(testing::HasSubstr("Code : 1")));
    ASSERT_EQ(Service.Requests(path).size(), 1u);
    EXPECT_EQ(Service.Last(path)["EquipRecruitSelectList"].AsArray().size(), 3u);
    EXPECT_TRUE(Ui().FindOpen<CUIRecruitEquipCustomPopup>());
    EXPECT_EQ(popup->PickupList()[0]->ItemID, Saber);
    EXPECT_EQ(popup->PickupList()[2]->ItemID, 0);
    EXPECT_FALSE(CRecruitManager::Instance()->RecruitEquipmentPickup.IsSelected);
    if (const Handle<Node> told = Node::FindAnywhere("CUIMessageBox"))
        told->GetComponent<CUIMessageBox>()->OnClickConfirm();
    Step(30);

    Service.AnswerNext(path, "{}");
    Play({"tap CUIRecruitEquipCustomPopup/CustomSave", "wait CUIMessageBox", "tap CUIMessageBox/Yes", "seconds 1"});
    EXPECT_EQ(Service.Requests(path).size(), 2u);
    EXPECT_FALSE(Ui().FindOpen<CUIRecruitEquipCustomPopup>());
    EXPECT_FALSE(CRecruitManager::Instance()->RecruitEquipmentPickup.IsSelected);
    EXPECT_TRUE(CRecruitManager::Instance()->RecruitEquipmentPickup.EquipmentPickupList.empty());
    EXPECT_EQ(handedOver, 0);
}

TEST_F(EquipPickupTest, ASavedChoiceOpensReadOnlyAndThePickerOffersNoPieceOfAnotherSlot) {
    CRecruitEquipmentPickup& model = CRecruitManager::Instance()->RecruitEquipmentPickup;
    model.EnsureDefaultData();
    model.SetData(model.GetUpdateData(), true);
    ASSERT_TRUE(model.IsSelected);
    const auto popup = OpenChoice();
    EXPECT_TRUE(popup->IsReadOnly());
    EXPECT_FALSE(Node::FindAnywhere("CUIRecruitEquipCustomPopup/CustomSave"));
    Slot(1)->OnClickMainOption(2);
    Slot(1)->OnClickSubOptionRight(0);
    EXPECT_EQ(Slot(1)->GetSelectedMainOptionID(), AttackAdd);
    EXPECT_EQ(Slot(1)->GetSubOptionID(0), SubAttackRate);
    popup->Close();

    const auto picker = Ui().GetUI<CUIRecruitEquipSelectItemPopup>();
    picker->Open(RecruitTables::Instance().GetRecruitGroupTemplet(EquipmentBanner), Saber, {Saber, Plate, Charm}, {});
    Step();
    std::vector<int> listed;
    for (const auto& item : picker->FilteredItems()) listed.push_back(item->ID());
    // The slot's own piece stays though it is excluded; the others' pieces and the tickets never show; each once.
    EXPECT_NE(std::ranges::find(listed, Saber), listed.end());
    EXPECT_EQ(std::ranges::find(listed, Plate), listed.end());
    EXPECT_EQ(std::ranges::find(listed, Charm), listed.end());
    EXPECT_EQ(std::ranges::count(listed, Gauntlets), 1);
    EXPECT_EQ(picker->SelectedItemID(), Saber);
    // The highlighted cell is framed and stays undimmed.
    const Handle<Node> cell = picker->GetNode()->FindByName(std::to_string(Saber));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->FindByName("m_SelectObject")->IsActive());
    EXPECT_FALSE(cell->FindByName("m_DimObject")->IsActive());
    // The card shows what could be done to a piece, none of it to be pressed here.
    for (const char* button : {"ChangeButton", "ReleaseButton", "EnchantButton"}) {
        const Handle<Node> node = picker->GetNode()->FindByName(button);
        ASSERT_TRUE(node && node->IsActiveInTree()) << button;
        EXPECT_FALSE(node->GetComponent<CUIButton>()->Interactable()) << button;
    }
    // A kind without the highlighted piece highlights its first.
    picker->OnClickFilterToggle(2);
    ASSERT_FALSE(picker->FilteredItems().empty());
    for (const auto& item : picker->FilteredItems()) EXPECT_EQ(item->ItemSubType(), ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY);
    EXPECT_EQ(picker->SelectedItemID(), picker->FilteredItems().front()->ID());
    picker->Close();
}

TEST_F(EquipPickupTest, AnEmptySlotHighlightsTheFirstPieceAndAnEmptyKindHighlightsNoneSoConfirmingOnlyCloses) {
    const auto banner = RecruitTables::Instance().GetRecruitGroupTemplet(EquipmentBanner);
    const auto picker = Ui().GetUI<CUIRecruitEquipSelectItemPopup>();
    int confirmed = -1;
    const auto open = [&](const std::vector<int>& excluded) {
        picker->Open(banner, 0, excluded, [&](int itemID) { confirmed = itemID; });
        Step();
    };
    open({});
    picker->OnClickFilterToggle(1);
    std::vector<int> weapons;
    for (const auto& item : picker->FilteredItems()) weapons.push_back(item->ID());
    ASSERT_FALSE(weapons.empty());
    picker->Close();

    // With every weapon taken by the other slots, the weapon kind is empty.
    open(weapons);
    ASSERT_FALSE(picker->FilteredItems().empty());
    EXPECT_EQ(picker->SelectedItemID(), picker->FilteredItems().front()->ID());
    const auto shown = [&](const char* name) { return picker->GetNode()->FindByName(name)->IsActiveInTree(); };
    EXPECT_TRUE(shown("PieceCard"));
    EXPECT_FALSE(shown("FilterButton")) << "all the kinds together take no filter";
    picker->OnClickFilterToggle(1);
    EXPECT_TRUE(picker->FilteredItems().empty());
    EXPECT_EQ(picker->SelectedItemID(), 0);
    EXPECT_FALSE(shown("PieceCard")) << "no piece, no card";
    EXPECT_TRUE(shown("FilterButton"));
    picker->OnClickConfirm();
    EXPECT_EQ(confirmed, -1) << "nothing highlighted, nothing handed back";
    Play({"gone CUIRecruitEquipSelectItemPopup"});
}

// Each grade of the equipment banner in turn, as (item, rate) pairs under its header.
std::vector<std::vector<std::pair<int, std::string>>> EquipmentRates() {
    std::vector<std::vector<std::pair<int, std::string>>> grades;
    for (const auto& row : CUIRecruitRateInfoPopup::CreateEquipmentRateDataList(
             *RecruitTables::Instance().GetRecruitGroupTemplet(EquipmentBanner))) {
        if (row.m_eRowType == RATE_ROW_TYPE::GRADE) grades.emplace_back();
        if (row.m_eRowType == RATE_ROW_TYPE::ITEM) grades.back().emplace_back(row.m_ItemID, row.m_Value);
    }
    return grades;
}

TEST_F(EquipPickupTest, TheTopGradeSharesItsRateAmongTheChosenPiecesOrTheDefaultOnes) {
    // By grade recipe, so the lowest grade first. Without a choice the configured pieces are the pick-up; the lower
    // grades list their open pieces.
    auto grades = EquipmentRates();
    ASSERT_EQ(grades.size(), 4u);
    EXPECT_EQ(grades[3],
              (std::vector<std::pair<int, std::string>>{{Saber, "0.6667%"}, {Plate, "0.6667%"}, {Charm, "0.6667%"}}));
    EXPECT_EQ(grades[0], (std::vector<std::pair<int, std::string>>{{10201, "60%"}}));

    auto& pickup = CRecruitManager::Instance()->RecruitEquipmentPickup;
    pickup.EquipmentPickupList.resize(3);
    pickup.SetPickupData(0, MakeShared<WSRecruitEquipmentPickupData>(WSRecruitEquipmentPickupData{.ItemID = Saber}));
    pickup.SetPickupData(1,
                         MakeShared<WSRecruitEquipmentPickupData>(WSRecruitEquipmentPickupData{.ItemID = Gauntlets}));
    grades = EquipmentRates();
    EXPECT_EQ(grades[3], (std::vector<std::pair<int, std::string>>{{Saber, "1%"}, {Gauntlets, "1%"}}));
    EXPECT_EQ(grades[2].size(), 4u);

    // The popup shows a header over each grade's pieces and offers the article on how rates are weighed.
    Ui().GetUI<CUIRecruitRateInfoPopup>()->Open(RecruitTables::Instance().GetRecruitGroupTemplet(EquipmentBanner), {});
    Play({"wait CUIRecruitRateInfoPopup/RateDetail", "expect CUIRecruitRateInfoPopup/ItemHeaderName Equipment"});
}

}  // namespace
