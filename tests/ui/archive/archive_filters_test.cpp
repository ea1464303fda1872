/*
 * Loads a handful of hero and item rows, fetches the archive window and checks the counts its
 * filter popups show and the pieces its equipment list holds. The tables, and in the hero test the
 * inventory too, are filled before the window is fetched, so what it reads is already in place.
 * The counts are then looked up by node name and compared as whole texts, owned and total
 * together.
 */
#include "data/table_test.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/archive/archive_character.h"
#include "ui/archive/archive_item.h"
#include "ui/archive/archive_main.h"
#include "ui/display/display_item.h"
#include "ui/ui_test.h"

namespace {

struct ArchiveHeroFilterTest : UITest {};
struct ArchiveExclusiveListTest : UITest {};

// Each count reads the owned heroes over the playable ones of its grade, element or class; a hero the collection
// does not list counts on neither side.
TEST_F(ArchiveHeroFilterTest, TheCountsShowOwnedOverPlayableHeroesOfEachGradeElementAndClass) {
    // Defaults supplies what a row leaves out, so 2900004 is the one hero hidden from the
    // collection. It is also owned below, so it would show up in the counts if hidden heroes were
    // let in.
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(
        <Defaults Type="CT_PC" ShowMainPage="True"/>
        <Row ID="2900001" BasicStar="1" Element="CET_EARTH" Class="CCT_DEFENDER"/>
        <Row ID="2900002" BasicStar="1" Element="CET_FIRE" Class="CCT_MAGE"/>
        <Row ID="2900003" BasicStar="3" Element="CET_DARK" Class="CCT_PRIEST"/>
        <Row ID="2900004" BasicStar="2" Element="CET_FIRE" Class="CCT_MAGE" ShowMainPage="False"/>)");
    // The inventory is reached through CPlayer and not held by the test, so it is emptied here and
    // again at the end.
    CPlayer::CharacterInventory().RemoveAll();
    CPlayer::CharacterInventory().CreateCharacters(
        {{.CharUID = 1, .CharID = 2900001}, {.CharUID = 2, .CharID = 2900004}}, false);

    const auto archive = Ui().GetUI<CUIArchiveMain>();
    ASSERT_TRUE(archive);
    const auto popup = archive->CharacterTab()->FilterPopup();
    ASSERT_TRUE(popup);
    popup->Open(0, 0, 0, {});
    const auto count = [&](const std::string& name) {
        return popup->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    };
    struct Case {
        const char* name;
        const char* shown;
    };
    // One-star heroes are 2900001, owned, and 2900002, not owned: "(1/2)". The only two-star hero
    // is the hidden one, hence "(0/0)" although it is owned. If it counted, fire and mage would
    // read "(1/2)" and not "(0/1)".
    for (const Case& c : {Case{"GradeCount0", "(1/2)"}, Case{"GradeCount1", "(0/0)"}, Case{"GradeCount2", "(0/1)"},
                          Case{"ElementCount0", "(1/1)"}, Case{"ElementCount1", "(0/0)"},
                          Case{"ElementCount2", "(0/1)"}, Case{"ElementCount4", "(0/1)"}, Case{"ClassCount0", "(1/1)"},
                          Case{"ClassCount3", "(0/1)"}, Case{"ClassCount4", "(0/1)"}})
        EXPECT_EQ(count(c.name), c.shown) << c.name;
    CPlayer::CharacterInventory().RemoveAll();
}

// A hero's own piece is listed only for a hero the collection shows and who can be recruited, strongest first; the
// kind filter still counts every piece of the kind.
TEST_F(ArchiveExclusiveListTest, OnlyTheShownHeroesPiecesAreListedInTheirOrderAndTheFilterCountsThemAll) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(
        <Defaults Type="CT_PC" ShowMainPage="True"/>
        <Row ID="2900001"/><Row ID="2900002"/><Row ID="2900003"/><Row ID="2900004" ShowMainPage="False"/>
        <Row ID="2900005"/>)");
    // Each piece carries the ID of its hero. 2900004 belongs to the hidden hero and 2900009 has no
    // hero row, so both stay out of the list, yet both are part of the filter's total of six.
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(
        <Defaults ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_EXCLUSIVE" BasicStar="6" ItemGrade="IG_UNIQUE"
                  IconName="TI_Item_Exclusive"/>
        <Row ID="2900001" BasicStar="5"/>
        <Row ID="2900002" SetOptionID="2"/>
        <Row ID="2900003" SetOptionID="1" ItemGrade="IG_RARE"/>
        <Row ID="2900004"/>
        <Row ID="2900005" SetOptionID="1"/>
        <Row ID="2900009"/>)");
    const auto archive = Ui().GetUI<CUIArchiveMain>();
    ASSERT_TRUE(archive);
    archive->Open(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::EQUIPMENT);
    const auto tab = archive->ItemTab();
    ASSERT_TRUE(tab->GetNode()->IsActiveInTree());
    tab->OnClickSubTab(int(ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE));
    std::vector<int> listed;
    for (const auto& item : *tab->ItemList()->CellData()) listed.push_back(item->m_nTempletID);
    // The five-star piece comes last, behind the six-star ones. The rare 2900003 stands before the
    // unique 2900002, so grade alone does not decide the order.
    EXPECT_EQ(listed, (std::vector<int>{2900005, 2900003, 2900002, 2900001}));

    tab->OnClickFilter();
    const Handle<Node> exclusive = tab->EquipFilterPopup()->GetNode()->FindByName("FilterCount8");
    ASSERT_TRUE(exclusive);
    EXPECT_EQ(exclusive->GetComponent<Text>()->GetText(), "(0/6)");
}

}  // namespace
