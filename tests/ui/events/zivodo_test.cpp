#include "ui/events/zivodo.h"
#include "ui/events/zivodo_pages.h"

#include "data/config/game_config_tables.h"
#include "data/events/event_records.h"
#include "data/items/item_tables.h"
#include "data/loader/table_loader.h"
#include "data/table_test.h"
#include "engine/io/preferences.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "features/events/total_event_manager.h"
#include "features/support_events/support_event.h"
#include "foundation/text.h"
#include "net/wire/mail_records.h"
#include "player/attendance.h"
#include "player/player.h"
#include "ui/controls/toggle.h"
#include "ui/events/settlement.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

namespace {

using Page = CUIZivodoMain::MAIN_MENU;

using DemiurgePortraits = UITest;

/// The festival's and the settlement's demiurge pages stand the chosen demiurge's own figure, one picture for each
/// entry of the configured list, in its order; a figure is read when it is first shown, not when its window is made.
template <class Page>
void ExpectEachDemiurgeStandsItsOwnFigure(Handle<Node> window, GAME_CONFIG config, int& chosen) {
    const Handle<Node> pageNode = window->FindByName("DemiurgePage");
    ASSERT_TRUE(pageNode);
    const Handle<Page> page = pageNode->GetComponent<Page>();
    ASSERT_TRUE(page);
    const std::vector<int>& demiurges = GameConfigTables::Instance().GetGameConfigList(config);
    ASSERT_FALSE(demiurges.empty());
    const auto portrait = [&](size_t i) {
        const Handle<Node> node = window->FindByName("Portrait" + std::to_string(i + 1));
        return node ? node->GetComponent<Image>() : Handle<Image>();
    };
    for (size_t i = 0; i < demiurges.size(); ++i) {
        ASSERT_TRUE(portrait(i));
        EXPECT_FALSE(portrait(i)->GetSprite()) << "figure " << i + 1 << " read before it was shown";
    }
    for (size_t i = 0; i < demiurges.size(); ++i) {
        SCOPED_TRACE(window->Name() + " " + std::to_string(demiurges[i]));
        chosen = demiurges[i];
        page->Open();
        for (size_t j = 0; j < demiurges.size(); ++j) EXPECT_EQ(portrait(j)->GetNode()->IsActive(), i == j) << j;
        const Handle<Image> image = portrait(i);
        ASSERT_TRUE(image->GetSprite());
        EXPECT_EQ(image->GetSprite()->Name(), "Figure_" + std::to_string(demiurges[i]));
        EXPECT_FALSE(image->GetSprite()->IsPlaceholder());
    }
    chosen = 0;
}

using DemiurgePortraits = UITest;

TEST_F(DemiurgePortraits, EachDemiurgeOfTheListStandsItsOwnFigureOnceShown) {
    ExpectEachDemiurgeStandsItsOwnFigure<CUIZivodoDemiMission>(Ui().GetUI<CUIZivodoMain>()->GetNode(),
                                                               GAME_CONFIG::ZIVODO_DEMI_CHARACTER_ID_LIST,
                                                               CPlayer::Zivodo().m_nSelectDemiCharacterID);
    ExpectEachDemiurgeStandsItsOwnFigure<CUIRureziSettlementDemiurge>(
        Ui().GetUI<CUIRureziSettlementMain>()->GetNode(), GAME_CONFIG::RUREZI_SETTLEMENT_DEMI_CHARACTER_ID_LIST,
        CPlayer::RureziSettlement().m_nSelectDemiCharacterID);
}

TEST(ZivodoFestival, TheOpeningValueChoosesThePageUnlessTodaysDemiurgeAttendanceIsTaken) {
    EXPECT_EQ(CUIZivodoMain::PageOf(0, false), Page::DEMI_MISSION);  // 0 never means the bingo
    EXPECT_EQ(CUIZivodoMain::PageOf(2, false), Page::DUNGEON);
    EXPECT_EQ(CUIZivodoMain::PageOf(3, false), Page::STMINA_MISSION);
    EXPECT_EQ(CUIZivodoMain::PageOf(2, true), Page::DEMI_MISSION);
}

TEST(ZivodoFestival, TheAttendanceStripShowsTheWeekBeingPlayedAndTheLastOnceComplete) {
    struct Case {
        int day, firstDay, taken, week;
        bool complete;
    };
    for (const Case& c : {Case{0, 1, 0, 0, false}, Case{7, 8, 0, 1, false}, Case{8, 8, 1, 2, false},
                          Case{12, 8, 5, 2, false}, Case{28, 22, 7, 4, true}}) {
        const DemiAttendanceWeek week = DemiAttendanceWeek::Of(c.day, 28, c.complete);
        EXPECT_EQ(week.FirstDay, c.firstDay) << c.day;
        EXPECT_EQ(std::count(std::begin(week.Taken), std::end(week.Taken), true), c.taken) << c.day;
        EXPECT_EQ(CUIZivodoDemiMission::AttendWeek(c.day), c.week) << c.day;
    }
}

TEST(ZivodoFestival, HeritageSlotsShowThePicksHeldThenThoseSpent) {
    using enum HeritageSlotState;
    EXPECT_EQ(CUIZivodoHeritage::SlotStates(2, 1, 4), (std::vector{Have, Have, Used, Empty}));
    EXPECT_EQ(CUIZivodoHeritage::SlotStates(3, 4, 5), (std::vector{Have, Have, Have, Used, Used}));
    EXPECT_TRUE(CUIZivodoHeritage::SlotStates(1, 0, 0).empty());
}

}  // namespace

namespace {

struct ZivodoOptionIcons : TableTest {};

// The set-option icons of a group of rewards: each row's unique option then its set options, each icon once in the
// order first seen, and nothing for an option without a record or an icon.
TEST_F(ZivodoOptionIcons, EachIconShowsOnceInTheOrderFirstSeen) {
    LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet, R"(
        <Row ID="1" IconName="Icon_Fire"/> <Row ID="2" IconName="Icon_Guard"/> <Row ID="3" IconName=""/>
        <Row ID="4" IconName="Icon_Fire"/> <Row ID="5" IconName="Icon_Swift"/>)");
    LoadRows(TEMPLET_TYPE::RewardViewTemplet, R"(
        <Row ID="10" GroupID="7" UniqueOptionID="2" SetOptionID="1,3"/>
        <Row ID="11" GroupID="7" UniqueOptionID="9" SetOptionID="4,5,2"/>)");
    const auto rows = ItemTables::Instance().GetRewardViewGroupTemplets(7);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(CUIZivodoDungeon::OptionIconNames(rows),
              (std::vector<std::string>{"Icon_Guard", "Icon_Fire", "Icon_Swift"}));
    EXPECT_TRUE(CUIZivodoDungeon::OptionIconNames({}).empty());
}

}  // namespace

namespace {

struct ZivodoDungeonPage : UITest {};

// The dungeon's rewards are sorted by the kind of their item: every armour part counts as armour, and a kind the page
// has no row for, such as exclusive equipment, shows nothing.
TEST_F(ZivodoDungeonPage, EachRewardsIconsGoToTheRowOfItsItemsKindAndArmourPartsCountAsArmour) {
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemType="IT_EQUIP"/>
        <Row ID="1" ItemSubType="ITS_EQUIP_WEAPON"/> <Row ID="2" ItemSubType="ITS_EQUIP_SHOES"/>
        <Row ID="3" ItemSubType="ITS_EQUIP_EXCLUSIVE"/>)");
    LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet,
             R"(<Row ID="1" IconName="TI_Item_Abrasive"/> <Row ID="2" IconName="TI_Item_Armor"/>
                <Row ID="3" IconName="TI_Item_Accessory"/>)");
    LoadRows(TEMPLET_TYPE::RewardViewTemplet, R"(
        <Row ID="10" GroupID="8191201" MinItemID="1" UniqueOptionID="1"/>
        <Row ID="11" GroupID="8191201" MinItemID="2" UniqueOptionID="2"/>
        <Row ID="12" GroupID="8191201" MinItemID="3" UniqueOptionID="3"/>
        <Row ID="13" GroupID="8191201" MinItemID="99" UniqueOptionID="3"/>)");
    const Handle<Node> node = Instantiate("CUIZivodoDungeon", CUIRoot::Instance()->RootRectTransform->GetNode());
    const Handle<CUIZivodoDungeon> page = node->GetComponent<CUIZivodoDungeon>();
    ASSERT_TRUE(page);
    page->Open();
    const auto shown = [&](std::string_view name) { return node->FindByName(name)->IsActive(); };
    EXPECT_TRUE(shown("WeaponOption1") && !shown("WeaponOption2"));
    EXPECT_TRUE(shown("ArmorOption1") && !shown("ArmorOption2"));
    EXPECT_FALSE(shown("AccessoryOption1"));
    EXPECT_EQ(node->FindByName("ArmorOption1")->GetComponent<Image>()->GetSprite()->Name(), "TI_Item_Armor");
}

}  // namespace

namespace {

struct ZivodoWindow : UITest {
    ZivodoWindow() { CPlayer::SetServerTime(Noon); }
    ~ZivodoWindow() override {
        CTotalEventManager::Instance().m_Datas.clear();
        CPlayer::Zivodo().Release();
    }

    static Shared<CTotalEventData> Entry(EVENT_TYPE type, DateTime start, DateTime end, bool ignoreTimes = false) {
        const auto entry = MakeShared<CTotalEventData>();
        entry->m_nEventType = type;
        entry->m_StartDateTime = start;
        entry->m_EndDateTime = end;
        entry->m_bIgnoreTimeCheck = ignoreTimes;
        return entry;
    }

    const DateTime Noon{2030, 5, 3, 12};
};

// The festival stays open while it runs, even when the hub lists first an entry that runs whatever its hours; the
// window's watch then has no end to wait for, and the page asked for shows.
TEST_F(ZivodoWindow, AnEntryWithoutHoursAheadOfTheFestivalLeavesItsPageShown) {
    CTotalEventManager::Instance().m_Datas = {Entry(EVENT_TYPE::ET_ARCADE_SHOP, DateTime::Min(), DateTime::Min(), true),
                                              Entry(EVENT_TYPE::ET_ZIVODO, Noon.AddDays(-1), Noon.AddDays(3))};
    CPlayer::Zivodo().m_DemiurgeTemplet = TableLoader::GetTemplet<CEventRecruitTemplet>(9600011);
    CPlayer::Attendance().SetAttendanceData({{ATTENDANCE_TYPE::ATT_ZIVODO_DEMIURGE, 3, "", "2030-05-10T00:00:00Z"}});
    ASSERT_TRUE(CPlayer::Zivodo().IsEnableZivodo());
    ASSERT_EQ(CPlayer::Zivodo().GetEndDateTime(), DateTime::Min());

    const auto window = Ui().GetUI<CUIZivodoMain>();
    window->Open(2);
    Play({"wait CUIZivodoMain/DungeonPage", "seconds 2"});
    EXPECT_FALSE(Ui().IsOpen("CUIMessageBox")) << "no end message while the festival runs";
    EXPECT_TRUE(window->IsOpen);

    // Opened again from the menu, a tab still shows its page once.
    window->Open(3);
    Play({"seconds 1"});
    const auto tabs = window->GetNode()->FindByName("FestivalTabs")->GetComponent<CUIToggleGroup>();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->OnTabClick.Count(), 1u);
}

// Showing the dungeon page marks it seen for this user and day, so its red dot stays off until tomorrow; and once the
// festival ends while the window is open, the window says so.
TEST_F(ZivodoWindow, TheDungeonPageIsMarkedSeenAndTheFestivalsEndIsAnnounced) {
    CTotalEventManager::Instance().m_Datas = {Entry(EVENT_TYPE::ET_ZIVODO, Noon.AddDays(-1), Noon.AddHours(1))};
    CPlayer::Zivodo().m_DemiurgeTemplet = TableLoader::GetTemplet<CEventRecruitTemplet>(9600011);
    CPlayer::Attendance().SetAttendanceData({{ATTENDANCE_TYPE::ATT_ZIVODO_DEMIURGE, 3, "", "2030-05-10T00:00:00Z"}});
    Preferences().SetInt(CZivodo::DungeonViewKey(), 0);

    const auto window = Ui().GetUI<CUIZivodoMain>();
    window->Open(2);
    Play({"wait CUIZivodoMain/DungeonPage", "seconds 2"});
    EXPECT_EQ(Preferences().GetInt(CZivodo::DungeonViewKey()), 1);
    EXPECT_FALSE(Ui().IsOpen("CUIMessageBox"));

    CPlayer::SetServerTime(Noon.AddHours(1).AddSeconds(1));
    Play({"wait CUIMessageBox/Message", "expect CUIMessageBox/Message \"" + GetML("SYS_RAZURU_FES_END") + "\""});
    Preferences().SetInt(CZivodo::DungeonViewKey(), 0);
}

}  // namespace
