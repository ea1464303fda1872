/*
 * Runs the festival window and its dungeon tab. Opening stores the requested page number, waits
 * for the attendance record when there is none yet, and then OnOpen picks a page, draws the red
 * dots and starts a once-a-second watch on the end time. Choosing a tab hides the pages made so
 * far, swaps the backdrop, opens the chosen page and adjusts the top menu. Bingo, dungeon and
 * heritage are built on first use, so their fields may be null and are tested before being
 * touched. When the end time passes, the watch runs OnOpen again, and a festival that is no longer
 * enabled then leads to a notice and the lobby.
 */
#include "ui/events/zivodo.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "battle/rules/time_scale_manager.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/items/item_tables.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/support_events/support_event.h"
#include "foundation/debug.h"
#include "foundation/graphic_helpers.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "player/attendance.h"
#include "player/player.h"
#include "player/user/attendance_messages.h"
#include "ui/controls/toggle.h"
#include "ui/events/event_festival.h"
#include "ui/events/zivodo_pages.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/window_part.h"
#include "ui/raids/raid_reward_list.h"
#include "ui/team/dungeon_team.h"

#include <algorithm>

namespace {

CZivodo& ZivodoFestival() { return CPlayer::Zivodo(); }

Row<CDungeonPVEGroupTemplet> FestivalGroup() {
    return DungeonGroupTables::Instance().GetPVEGroupTemplet(DUNGEON_MODE::DM_ZIVODO_DUNGEON,
                                                             DUNGEON_SUB_MODE::DSM_NONE, 1);
}

/// Weapon, accessory or armour (every armour part counts as armour); anything else shows no icons.
ITEM_SUB_TYPE IconGroupOf(ITEM_SUB_TYPE type) {
    // Without this folding, the separate armour parts would reach the default case of the switch
    // in Open and be dropped.
    return CExtension::IsArmor(type) ? ITEM_SUB_TYPE::ITS_EQUIP_ARMOR : type;
}

}  // namespace

// ---- The dungeon page ----

std::vector<std::string> CUIZivodoDungeon::OptionIconNames(const RowList<CRewardViewTemplet>& rows) {
    // Ids are gathered row by row, the unique option ahead of the set options, and this order
    // decides the order of the icons.
    std::vector<int> options;
    for (const auto& row : rows) {
        options.push_back(row->UniqueOptionID);
        options.insert(options.end(), row->SetOptionList.begin(), row->SetOptionList.end());
    }
    std::vector<std::string> names;
    for (const int id : options) {
        const auto option = ItemTables::Instance().GetItemSpecialOptionTemplet(id);
        // An id with no row in the option table, or a row with no icon, takes up no slot.
        if (!option || option->IconName.empty()) continue;
        // Duplicates are judged by icon name, not by id. If ids 5, 6 and 7 have icons A, B and A,
        // the result is A, B.
        if (std::ranges::find(names, option->IconName) == names.end()) names.push_back(option->IconName);
    }
    return names;
}

// Every slot is set on each call, so icons of an earlier opening do not linger. With five slots
// and three names, slots 0 to 2 are shown and 3 and 4 hidden; with six names the sixth is left
// out.
void CUIZivodoDungeon::SetOptionIcons(const RowList<CRewardViewTemplet>& rows,
                                      const std::vector<Handle<Image>>& images) {
    const std::vector<std::string> names = OptionIconNames(rows);
    for (size_t i = 0; i < images.size(); ++i) {
        images[i]->GetNode()->SetActive(i < names.size());
        if (i < names.size())
            images[i]->SetSprite(
                CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, names[i], false));
    }
}

// Also serves as the page's redraw: NotiUpdate calls it again while the page is active. The group
// is looked up afresh each time; if it is null the three lists stay empty, all icons are hidden,
// and the enter and reward buttons do nothing.
void CUIZivodoDungeon::Open() {
    GetNode()->SetActive(true);
    m_PVEGroupTemplet = FestivalGroup();
    RowList<CRewardViewTemplet> weapons, accessories, armours;
    if (m_PVEGroupTemplet) {
        for (const auto& row : ItemTables::Instance().GetRewardViewGroupTemplets(m_PVEGroupTemplet->ExpectRewardView)) {
            // A reward row is sorted by the item at the lower end of its range; a row whose item
            // is unknown is skipped.
            const auto item = ItemTables::Instance().GetItemTemplet(row->MinItemID);
            if (!item) continue;
            switch (IconGroupOf(item->ItemSubType)) {
                case ITEM_SUB_TYPE::ITS_EQUIP_WEAPON: weapons.push_back(row); break;
                case ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY: accessories.push_back(row); break;
                case ITEM_SUB_TYPE::ITS_EQUIP_ARMOR: armours.push_back(row); break;
                default: break;
            }
        }
    }
    SetOptionIcons(weapons, m_WeaponOptionIconImages);
    SetOptionIcons(accessories, m_AccessaryOptionIconImages);
    SetOptionIcons(armours, m_ArmorOptionIconImages);
    const int left = CDungeonDataManager::Instance().GetPveDailyBonusRemainCount(DUNGEON_MODE::DM_ZIVODO_DUNGEON,
                                                                                 int(DUNGEON_SUB_MODE::DSM_NONE));
    const int most =
        GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_DAILY_BONUS_COUNT_DM_ZIVODO_DUNGEON);
    m_RemainRewardCount->SetText(GetML("SYS_DEMIURGE_DAILY_REWARD", left, most));
}

void CUIZivodoDungeon::OnClickEnterDungeon() {
    if (!m_PVEGroupTemplet) return;
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    auto data = dungeons.GetDungeonData(m_PVEGroupTemplet->DungeonID);
    // The team window is opened with a dungeon record. If the manager has none, one holding just
    // the id is stored and read back, so the window gets the manager's own entry.
    if (!data) {
        dungeons.SetDungeonData(WSDungeonData{.DungeonID = m_PVEGroupTemplet->DungeonID});
        data = dungeons.GetDungeonData(m_PVEGroupTemplet->DungeonID);
    }
    if (data) CUIManager::Instance().GetUI<CUIDungeonTeam>()->Open(data);
}

void CUIZivodoDungeon::OpenRewardInfo(int itemSubType) {
    if (m_PVEGroupTemplet)
        CUIManager::Instance().GetUI<CUIRaidCommonRewardList>()->Open(m_PVEGroupTemplet, ITEM_SUB_TYPE(itemSubType));
}

void CUIZivodoDungeon::OnClickRewardInfoWeapon() { OpenRewardInfo(int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON)); }
void CUIZivodoDungeon::OnClickRewardInfoAccessory() { OpenRewardInfo(int(ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY)); }
void CUIZivodoDungeon::OnClickRewardInfoArmor() { OpenRewardInfo(int(ITEM_SUB_TYPE::ITS_EQUIP_ARMOR)); }

// ---- The window ----

TextHash CUIZivodoMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_EVENT_FESTIVAL_TITLE_01"); }

void CUIZivodoMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    // This is the set common to all tabs; UpdateTopMenu adds and removes the bingo and daily bonus
    // entries on top of it.
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE};
}

// A true second argument overrides the requested page. Value 0 also gives the contract although it
// is the number of BINGO, so an opening never starts on bingo. With false, 2 gives DUNGEON, while
// 0, -1 and 7 give DEMI_MISSION.
CUIZivodoMain::MAIN_MENU CUIZivodoMain::PageOf(int value, bool attendedToday) {
    if (attendedToday || value <= 0 || value > 3) return MAIN_MENU::DEMI_MISSION;
    return MAIN_MENU(value);
}

void CUIZivodoMain::Open(int value) {
    // Stored before any OpenUI, because OnOpen reads it, possibly much later when the attendance
    // answer arrives.
    m_nValue = value;
    // The window opens even when the festival is not enabled, since OnOpen is what shows the
    // notice and leaves for the lobby. The tabs are not wired in that case.
    if (!ZivodoFestival().IsEnableZivodo()) return OpenUI(false);
    // Each opening wires the tabs afresh; the handler of the last opening must not stay beside the new one.
    m_MainToggleGroup->OnTabClick.Clear();
    m_MainToggleGroup->InitToggleGroup(Guard([this](int index) { OnToggle(index); }));
    // The demiurge's attendance decides the first page, so the window waits for its record when it has none.
    if (CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_ZIVODO_DEMIURGE)) return OpenUI(false);
    // A null answer leaves the window unopened.
    CNetwork::Request(CWebREQ_AttendanceInfo{}, Guard([this](Shared<CWebRES_AttendanceInfo> info) {
                          if (info) OpenUI(false);
                      }));
}

// The tabs stand in the pages' box as the window's template placed them: the bingo before the demiurge's contract, the
// dungeon and the heritage after it.
Handle<CUIAnniversaryFestivalBingo> CUIZivodoMain::Bingo() {
    // The early return keeps the change handler from being set again on each visit; it is attached
    // once, when the page is made.
    if (m_Bingo) return m_Bingo;
    const Handle<Node> contract = m_DemiMission->GetNode();
    if (MakePart(m_Bingo, "CUIZivodoBingoPage", contract->Parent(), contract->SiblingIndex()))
        m_Bingo->SetOnChangeData(Guard([this] { NotiUpdateBingo(); }));
    return m_Bingo;
}

Handle<CUIZivodoDungeon> CUIZivodoMain::Dungeon() {
    // The contract's index is read at the time of the call, because making the bingo page in front
    // of it shifts it. If the contract has moved from 0 to 1, the dungeon goes to 2.
    const Handle<Node> contract = m_DemiMission->GetNode();
    return MakePart(m_Dungeon, "CUIZivodoDungeon", contract->Parent(), contract->SiblingIndex() + 1);
}

Handle<CUIZivodoHeritage> CUIZivodoMain::Heritage() {
    const Handle<Node> pages = m_DemiMission->GetNode()->Parent();
    return MakePart(m_Heritage, "CUIZivodoHeritage", pages);
}

// Runs on opening and again from TimmeChecker at the end of the festival, so it must be
// repeatable: it stops the old watch before starting a new one.
void CUIZivodoMain::OnOpen() {
    // A provisional page for the top menu, which stands if the festival is not enabled. Here 7 is
    // clamped to 3, whereas PageOf below turns it into the contract.
    m_eMainMenu = m_nValue == 0 ? MAIN_MENU::DEMI_MISSION : MAIN_MENU(std::clamp(m_nValue, 0, 3));
    UpdateTopMenu(m_eMainMenu);
    if (ZivodoFestival().IsEnableZivodo()) {
        m_eMainMenu = PageOf(m_nValue, ZivodoFestival().IsEnableAttend());
        OnToggle(int(m_eMainMenu));
        // The page has just been opened by OnToggle, so the tab is marked without raising its
        // event, which would open the page twice.
        m_MainToggleGroup->SetIsOnWithoutNotify(int(m_eMainMenu));
    } else {
        Run(CoFestivalOver());
    }
    NotiUpdate();
    m_CoTimmeChecker.Stop();
    m_CoTimmeChecker = Run(TimmeChecker());
}

Routine CUIZivodoMain::TimmeChecker() {
    const DateTime end = ZivodoFestival().GetEndDateTime();
    // An end already past finishes the routine at once. This also stops a loop, as the OnOpen
    // called below starts this routine again.
    if (end <= CPlayer::ServerTime_RealTime()) co_return;
    while (end > CPlayer::ServerTime_RealTime()) co_await WaitSeconds(1);
    // The handle is cleared first because OnOpen stops whatever it holds, which would be this very
    // routine while it is still running.
    m_CoTimmeChecker = {};
    if (IsOpen) OnOpen();
}

Routine CUIZivodoMain::CoFestivalOver() {
    // The move to the lobby waits until the player has answered the message.
    co_await CUIMessageBox::NotifyMessage(GetML("SYS_RAZURU_FES_END"))->ResultButton();
    CUIManager::MoveWindow(MENU_STATE::LOBBY, true);
}

void CUIZivodoMain::OnToggle(int index) {
    // Tab numbers are the values of MAIN_MENU, so this check also guards the casts below.
    if (index < 0 || index > 3) return;
    // Tests the fields rather than calling Bingo, Dungeon or Heritage, which would build pages
    // merely to hide them.
    if (m_Bingo) m_Bingo->Close();
    m_DemiMission->GetNode()->SetActive(false);
    if (m_Dungeon) m_Dungeon->GetNode()->SetActive(false);
    if (m_Heritage) m_Heritage->GetNode()->SetActive(false);
    // Each page's backdrop is a large picture: it is decoded off the frame and shown when it comes.
    m_CoBackground.Stop();
    if (size_t(index) < m_BGTextures.size())
        m_CoBackground = CExtension::SetTextureOffFrame(*this, m_BGImage, std::string(BundleNames::Tex_EventDungeon),
                                                        m_BGTextures[size_t(index)]);
    switch (MAIN_MENU(index)) {
        case MAIN_MENU::BINGO:
            if (const auto bingo = Bingo()) bingo->OpenFromOtherWindow();
            break;
        case MAIN_MENU::DEMI_MISSION: m_DemiMission->Open(); break;
        case MAIN_MENU::DUNGEON:
            if (const auto dungeon = Dungeon()) dungeon->Open();
            // The visit is recorded before the dot is refreshed, so that the refresh can take it
            // into account.
            Preferences().SetInt(CZivodo::DungeonViewKey(), 1);
            NotiUpdateDungeon();
            break;
        case MAIN_MENU::STMINA_MISSION:
            if (const auto heritage = Heritage()) heritage->Open();
            break;
    }
    UpdateTopMenu(MAIN_MENU(index));
}

// The bingo and daily bonus entries exclude each other: each page removes what the others may have
// added, so any order of tabs ends with the right set. UpdateProperty comes after all mask
// changes.
void CUIZivodoMain::UpdateTopMenu(MAIN_MENU page) {
    const auto top = CUIManager::Instance().m_UITopMenu;
    if (!top) return;
    using enum TOPMENU_MASKTYPE;
    switch (page) {
        case MAIN_MENU::BINGO:
            top->RemoveMaskTopMenu(TT_PVE_DAILY_BONUS);
            top->AddMaskTopMenu(TT_EVENT_GAME_01);
            break;
        case MAIN_MENU::DUNGEON:
            top->RemoveMaskTopMenu(TT_EVENT_GAME_01);
            top->AddMaskTopMenu(TT_PVE_DAILY_BONUS);
            CDungeonDataManager::Instance().UpdateTopMenuDailyBonusCount(DUNGEON_MODE::DM_ZIVODO_DUNGEON,
                                                                         int(DUNGEON_SUB_MODE::DSM_NONE));
            break;
        case MAIN_MENU::DEMI_MISSION:
        case MAIN_MENU::STMINA_MISSION:
            top->RemoveMaskTopMenu(TT_EVENT_GAME_01);
            top->RemoveMaskTopMenu(TT_PVE_DAILY_BONUS);
            break;
    }
    top->UpdateProperty();
}

void CUIZivodoMain::SetNoti(MAIN_MENU page, bool on) {
    // The dots must be listed in the order of MAIN_MENU; a page without a dot of its own is
    // ignored.
    if (size_t(page) < m_NotiObjects.size()) m_NotiObjects[size_t(page)]->SetActive(on);
}

void CUIZivodoMain::NotiUpdate() {
    NotiUpdateBingo();
    NotiUpdateDemiMission();
    NotiUpdateDungeon();
    NotiUpdateHeritageMission();
    // The page shown may be another than the one the window opened on: the tabs do not change `m_eMainMenu`.
    if (m_Dungeon && m_Dungeon->GetNode()->IsActive()) m_Dungeon->Open();
}

void CUIZivodoMain::NotiUpdateBingo() { SetNoti(MAIN_MENU::BINGO, ZivodoFestival().IsNotiBingo()); }
void CUIZivodoMain::NotiUpdateDemiMission() { SetNoti(MAIN_MENU::DEMI_MISSION, ZivodoFestival().IsNotiDemiMission()); }
void CUIZivodoMain::NotiUpdateDungeon() { SetNoti(MAIN_MENU::DUNGEON, ZivodoFestival().IsNotiDungeon()); }
void CUIZivodoMain::NotiUpdateHeritageMission() {
    SetNoti(MAIN_MENU::STMINA_MISSION, ZivodoFestival().IsNotiHeritageMission());
}

void CUIZivodoMain::OnClose() {
    CUIWindow::OnClose();
    CTimeScaleManager::Instance()->SetCustomBasicTimeScale(-1);
    // A watch left running could call OnOpen for a later opening, beside the watch which that
    // opening starts itself.
    m_CoTimmeChecker.Stop();
    m_CoTimmeChecker = {};
    if (m_Bingo) m_Bingo->Close();
}
