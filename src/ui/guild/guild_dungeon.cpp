/*
 * Runs the guild expeditions: works out when each is open, draws their entries with a live
 * countdown, lists their reward bands and leads into team selection. The opening rules are plain
 * functions of a day list and a moment, and the entry turns their result into a lock, a text and
 * at most one running countdown. When a countdown ends, the entry calls SetData on itself with its
 * stored arguments and so starts over. A click on an open entry goes back through a callback to
 * the window, which prepares the dungeon's data before it opens the team window. The reward popup
 * caches its sorted bands by level group.
 */
#include "ui/guild/guild_dungeon.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/guild/guild_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "scenes/guild_agit_scene.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

using DOW = GUILD_DUNGEON_OPEN_DAY_OF_WEEK;

/// Beyond this many open days in a row the whole week is open.
constexpr int MostDaysInARow = 5;

// Without a sound manager the popup works silently.
void PlayPopupSound(UI_SOUND_TYPE type) {
    if (const auto sounds = CSoundManager::Instance()) sounds->PlayUISound(type);
}

// A plain search, so it may be used before the list has been sorted.
bool Lists(const std::vector<DOW>& days, int day) { return std::ranges::find(days, DOW(day)) != days.end(); }

}  // namespace

// Rules

GuildDungeonOpening GuildDungeonOpeningAt(std::vector<DOW>& days, DateTime now, bool forceOpen) {
    // The flags are settled first; after that either the span of an open day or the next opening
    // of a closed one is filled in, and the other fields keep their defaults.
    GuildDungeonOpening opening;
    const int today = int(now.DayOfWeek()) + 1;  // Sunday 1 to Saturday 7
    // Forcing it open and listing DOW_ALL have the same effect, and both also make today an open
    // day.
    opening.AlwaysOpen = forceOpen || Lists(days, int(DOW::DOW_ALL));
    opening.OpenToday = opening.AlwaysOpen || Lists(days, today);
    // The search for a later day below takes the first match, which is the nearest only in a
    // sorted list. The caller's own vector is reordered by this.
    std::ranges::sort(days);
    // Something open at all times has no closing or opening moment, so the dates stay unset.
    if (opening.AlwaysOpen) return opening;

    const DateTime midnight = now.Date();
    if (opening.OpenToday) {
        // The open days that follow today without a gap; the span ends at the close of the last of them.
        int count = 0;
        // The modulo leads from Saturday, 7, back to Sunday, 1. Open on 6, 7 and 1 with today 6,
        // the loop counts 7 and 1 and stops at 2, so count is 2. The bound on count ends the walk
        // when the whole week is listed.
        for (int day = today % 7 + 1; Lists(days, day) && count <= MostDaysInARow; day = day % 7 + 1) ++count;
        // A count of six, together with today, covers all seven days, so there is no closing to
        // count down to.
        if (count > MostDaysInARow) {
            opening.AlwaysOpen = true;
            return opening;
        }
        opening.DaysInARow = count;
        // One day is added for today itself: on Friday with a count of 2 the end is midnight three
        // days on, as Monday begins.
        opening.ActiveEnd = midnight.AddDays(count + 1);
        return opening;
    }
    // The next opening is the nearest day later this week, otherwise the first one of next week.
    // On Wednesday, 4, with days 2 and 6, it is 6 - 4 = 2 days away. On Saturday, 7, with only day
    // 2, it is 2 - 7 + 7 = 2 days away, on Monday.
    const auto later = std::ranges::find_if(days, [today](DOW day) { return int(day) > today; });
    const auto first = std::ranges::find_if(days, [](DOW day) { return day != DOW::DOW_ALL; });
    if (later != days.end())
        opening.NextOpen = midnight.AddDays(int(*later) - today);
    else if (first != days.end())
        opening.NextOpen = midnight.AddDays(int(*first) - today + 7);
    // For an empty list neither search finds a day, and NextOpen is returned at its default.
    return opening;
}

std::string GuildDungeonDamageBandText(const CCustomBossLevelTemplet& band) {
    // A MaxDamage of 0 stands for no upper end and is written as nothing after the tilde.
    return Format("{0}~{1}", band.MinDamage, band.MaxDamage == 0 ? std::string() : std::to_string(band.MaxDamage));
}

// An expedition's entry

DateTime CUIGuildDungeonEnterItem::GetSeverTime() { return CPlayer::ServerTime_RealTime(); }

// Gives the midnight that closes the last open day: with 0 further days that is the coming
// midnight, with 2 the one two days after it.
DateTime CUIGuildDungeonEnterItem::GetRemainDateTime(int days) const { return GetSeverTime().Date().AddDays(days + 1); }

// Draws the entry from scratch and may be called again at any time; the countdowns do so when
// their moment comes. The arguments arrive by value, so a countdown can pass the entry's own
// members back in.
void CUIGuildDungeonEnterItem::SetData(Row<CGuildDungeonTemplet> dungeon, EnterCallback onClickEnter, bool forceOpen) {
    m_OnClickEnter = std::move(onClickEnter);
    m_bForceOpen = forceOpen;
    // An entry without an expedition, or with one that lists no days, is hidden instead of being
    // shown as closed.
    if (!dungeon || dungeon->DayOfWeekList.empty()) {
        GetNode()->SetActive(false);
        return;
    }
    m_GuildDungeonTemplet = dungeon;
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    m_bEnableSweep = guild && guild->GetIsEnableGuildDungeonSweep(dungeon->DungeonID, false);
    // The backdrops are a palette: the expedition's own is copied onto the card.
    const size_t backdrop = size_t(dungeon->ID - 1);
    // Backdrops are picked by ID, counted from 1. An ID of 0 turns into a huge unsigned index,
    // which the bound rejects, and the card keeps the look it had.
    if (m_BGImage && backdrop < m_BGSprites.size() && m_BGSprites[backdrop]) {
        m_BGImage->SetSprite(m_BGSprites[backdrop]->GetSprite());
        m_BGImage->SetColor(m_BGSprites[backdrop]->GetColor());
    }
    if (m_ElementIconImage) m_ElementIconImage->SetSprite(CUICommonSprites::GetIcon(dungeon->DungeonElemetType));
    if (m_NameText) m_NameText->SetText(GetML(dungeon->NameID));

    // A copy, because working out the opening sorts the list and the table's record must keep its
    // order.
    std::vector<GUILD_DUNGEON_OPEN_DAY_OF_WEEK> days = dungeon->DayOfWeekList;
    const GuildDungeonOpening opening = GuildDungeonOpeningAt(days, GetSeverTime(), forceOpen);
    m_IsOpneDay = opening.OpenToday;
    // The closing moment matters only for an entry open today but not always; otherwise the field
    // takes the unset default.
    m_RemainActiveDateTime =
        opening.OpenToday && !opening.AlwaysOpen ? GetRemainDateTime(opening.DaysInARow) : opening.ActiveEnd;
    m_RemainOpenDateTime = opening.NextOpen;

    // Both countdowns write the same text, so any earlier one has to stop before the new state
    // starts its own.
    StopSetters();
    if (m_LockObject) m_LockObject->SetActive(!m_IsOpneDay);
    if (opening.AlwaysOpen) {
        m_TimeText->SetText(GetML("SYS_ALL_TIME_OPEN"));
    } else if (m_IsOpneDay) {
        // The text is written here at once because the routine skips the writing on its first
        // pass.
        UpdateActiveRemainTimeText();
        m_ActiveRemainTimeSetter = Run(ActiveRemainTimeSetter());
    } else {
        UpdateOpenRemainTimeText();
        m_OpenRemainTimeSetter = Run(OpenRemainTimeSetter());
    }
    UpdateSweepObject();
}

void CUIGuildDungeonEnterItem::StopSetters() {
    m_ActiveRemainTimeSetter.Stop();
    m_OpenRemainTimeSetter.Stop();
}

void CUIGuildDungeonEnterItem::UpdateActiveRemainTimeText() {
    m_TimeText->SetText(Format("{0} {1}", GetML("SYS_GUILD_DUNGEON_ENDTIME"),
                               CUtilUI::GetRemainTimeText(m_RemainActiveDateTime - GetSeverTime())));
}

void CUIGuildDungeonEnterItem::UpdateOpenRemainTimeText() {
    m_TimeText->SetText(Format("{0} {1}", GetML("SYS_GUILD_DUNGEON_STARTTIME"),
                               CUtilUI::GetRemainTimeText(m_RemainOpenDateTime - GetSeverTime())));
}

// The two objects are alternatives: one marks an expedition that can be swept, the other one that
// cannot. Either may be absent from the layout.
void CUIGuildDungeonEnterItem::UpdateSweepObject() {
    if (m_SweepObject) m_SweepObject->SetActive(m_bEnableSweep);
    if (m_NoneSweepObject) m_NoneSweepObject->SetActive(!m_bEnableSweep);
}

// Ticks once a second while the entry is open, reading the server clock each time instead of
// counting down a number.
Routine CUIGuildDungeonEnterItem::ActiveRemainTimeSetter() {
    for (bool first = true;; first = false) {
        if (!first) UpdateActiveRemainTimeText();
        // The open span is over: the entry is drawn again, locked or open for the next span.
        if (m_RemainActiveDateTime <= GetSeverTime()) {
            // SetData judges the day afresh and starts whichever countdown is due, so this routine
            // ends right after it.
            SetData(m_GuildDungeonTemplet, m_OnClickEnter, m_bForceOpen);
            co_return;
        }
        co_await WaitRealSeconds(1);
    }
}

// The counterpart for a closed entry: it waits for NextOpen and then has the entry drawn again.
Routine CUIGuildDungeonEnterItem::OpenRemainTimeSetter() {
    for (bool first = true;; first = false) {
        if (!first) UpdateOpenRemainTimeText();
        if (m_RemainOpenDateTime <= GetSeverTime()) {
            SetData(m_GuildDungeonTemplet, m_OnClickEnter, m_bForceOpen);
            co_return;
        }
        co_await WaitRealSeconds(1);
    }
}

void CUIGuildDungeonEnterItem::OnClickEnterButton() {
    // A closed entry answers with the time left until it opens and does not call back.
    if (!m_IsOpneDay) {
        CUIManager::Instance().SimplePositiveMessage(
            GetML("SYS_GUILD_RAID_OPENTIME_INFO", CUtilUI::GetRemainTimeText(m_RemainOpenDateTime - GetSeverTime())),
            {}, 2, SIMPLE_MESSAGE_POS::CENTER);
        return;
    }
    if (m_OnClickEnter) m_OnClickEnter(m_GuildDungeonTemplet);
}

// The reward bands

void CUIGuildDungeonRewardScrollCell::UpdateContent(const Row<CGuildDungeonLevelTemplet>& band) {
    // A null band leaves the cell as it was.
    if (!band) return;
    m_DamageText->SetText(GuildDungeonDamageBandText(*band));
    m_RankImage->SetSprite(CUICommonSprites::GetIcon(band->RankGrade()));
    CExtension::SetSlots(m_RewardItemThumbnailSlots, band->RewardID);
}

void CUIGuildDungeonRewardScrollCell::Release() { CExtension::Release(m_RewardItemThumbnailSlots); }

void CUIGuildDungeonRewardPopup::Open(int tab) {
    // The tab has to be known before the loop below, where ShowSelectedLook compares each tab with
    // it.
    m_CurrentTabButtonIndex = tab;
    PlayPopupSound(UI_SOUND_TYPE::POPUP_OPEN);
    // Only ids not yet listed are appended, so reopening the popup neither doubles the tabs nor
    // changes their order.
    for (const auto& dungeon : GuildTables::Instance().GetGuildDungeonTemplets())
        if (std::ranges::find(m_DungeonIdList, dungeon->ID) == m_DungeonIdList.end())
            m_DungeonIdList.push_back(dungeon->ID);
    // Each tab has a plain and a selected text; the shorter list sets how many tabs can be named.
    const size_t tabs = std::min(m_TabButtonNameTexts.size(), m_SelectTabButtonNameTexts.size());
    for (size_t k = 0; k < tabs; ++k) {
        const auto dungeon = k < m_DungeonIdList.size()
                                 ? GuildTables::Instance().GetGuildDungeonTemplet(m_DungeonIdList[k])
                                 : Row<CGuildDungeonTemplet>();
        if (!dungeon) continue;
        m_TabButtonNameTexts[k]->SetText(GetML(dungeon->NameID));
        m_SelectTabButtonNameTexts[k]->SetText(GetML(dungeon->NameID));
        ShowSelectedLook(k);
    }
    Init();
}

// The selected look is the parent node of its text, so the parent is switched rather than the text
// alone.
void CUIGuildDungeonRewardPopup::ShowSelectedLook(size_t tab) {
    m_SelectTabButtonNameTexts[tab]->GetNode()->Parent()->SetActive(int(tab) == m_CurrentTabButtonIndex);
}

void CUIGuildDungeonRewardPopup::Init() {
    // A negative tab is treated as the first; one beyond the known expeditions empties the list.
    const size_t tab = size_t(std::max(m_CurrentTabButtonIndex, 0));
    if (tab >= m_DungeonIdList.size())
        return m_RewardScrollView->SetData(std::vector<Row<CGuildDungeonLevelTemplet>>(), false, true);
    // The bands are those of the expedition's level group, which its battle also reads.
    const auto dungeon = GuildTables::Instance().GetGuildDungeonTemplet(m_DungeonIdList[tab]);
    // Without a record the expedition's own id serves as the key.
    const int key = dungeon ? dungeon->GuilDungeonLevelGorupID : m_DungeonIdList[tab];
    // Bands are collected and sorted by BaseLevel on the first visit to a level group and then
    // reused, so expeditions that share a group also share one list.
    auto cached = m_GroupLevelTempletDic.find(key);
    if (cached == m_GroupLevelTempletDic.end()) {
        const auto rows = GuildTables::Instance().GetGuildDungeonLevelTempletByGroupID(key);
        std::vector<Row<CGuildDungeonLevelTemplet>> bands(rows.begin(), rows.end());
        std::ranges::stable_sort(bands, {}, [](const auto& band) { return band->BaseLevel; });
        cached = m_GroupLevelTempletDic.emplace(key, std::move(bands)).first;
    }
    m_RewardScrollView->SetData(cached->second, false, true);
}

void CUIGuildDungeonRewardPopup::OnClickTabButton(int tab) {
    // A tap on the current tab changes nothing and does not reload the list.
    if (tab == m_CurrentTabButtonIndex) return;
    m_CurrentTabButtonIndex = tab;
    for (size_t k = 0; k < m_SelectTabButtonNameTexts.size(); ++k) ShowSelectedLook(k);
    Init();
}

void CUIGuildDungeonRewardPopup::OnClickConfirm() {
    PlayPopupSound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
}

void CUIGuildDungeonRewardPopup::Release() {
    m_RewardScrollView->Release();
    GetNode()->SetActive(false);
}

// The window

TextHash CUIGuildDungeon::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_GUILD_DUNGEON"); }

void CUIGuildDungeon::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_MENU,   TT_TITLE,       TT_MAIL,
                            TT_CHAT, TT_GUILD_COIN, TT_GUILD_MEDAL, TT_TICKET_GUILD_DUNGEON};
}

void CUIGuildDungeon::Open() {
    // The camera is sent to the building before the window opens; without a hall scene or its
    // camera the window simply opens.
    if (const auto scene = CGuildAgitScene::Instance(); scene && scene->CameraController())
        scene->CameraController()->SetCameraMode(CLobbyCameraController::CAMERA_MODE::GUILD_AGIT_DUNGEON,
                                                 scene->LookAtDungeon(), true);
    OpenUI();
}

void CUIGuildDungeon::OnOpen() {
    const auto dungeons = GuildTables::Instance().GetGuildDungeonTemplets();
    // Entries and expeditions are matched by position, and the surplus entries are hidden.
    for (size_t i = 0; i < m_GuildDungeonEnterItems.size(); ++i) {
        const Handle<CUIGuildDungeonEnterItem>& item = m_GuildDungeonEnterItems[i];
        item->GetNode()->SetActive(i < dungeons.size());
        if (i < dungeons.size())
            item->SetData(dungeons[i], Guard([this](const Row<CGuildDungeonTemplet>& d) { OnClickEnterItem(d); }),
                          false);
    }
}

void CUIGuildDungeon::OnClickEnterItem(const Row<CGuildDungeonTemplet>& dungeon) {
    if (!dungeon) return;
    CDungeonDataManager& progress = CDungeonDataManager::Instance();
    Shared<CDungeonData> data = progress.GetDungeonData(dungeon->DungeonID);
    if (!data) {
        // An expedition not played yet has no progress entry, so a blank one with three uncleared
        // missions is stored and fetched back. If there is still none, the click ends here.
        progress.SetDungeonData(WSDungeonData{.DungeonID = dungeon->DungeonID, .MissionClear = {0, 0, 0}});
        data = progress.GetDungeonData(dungeon->DungeonID);
    }
    if (!data) return;
    // Element and level group are written to the data, and the group also to the player's static
    // field, before the team window receives them.
    data->SetSubMode(dungeon->DungeonElemetType);
    data->SetGuildDungeonLevelGroup(dungeon->GuilDungeonLevelGorupID);
    CPlayer::GuilDungeonLevelGorupID = dungeon->GuilDungeonLevelGorupID;
    CUIManager::Instance().GetUI<CUIDungeonTeam>()->OpenGuildDungeon(data);
}

void CUIGuildDungeon::OnClickRewardInfoButton(int tab) {
    // The popup's node is activated first and only then filled.
    m_RewardPopup->GetNode()->SetActive(true);
    m_RewardPopup->Open(tab);
}

// The raid window draws only from the raid information, its saved decks and the guild's geis, which nothing before
// it asks for: opened bare it would show an empty or stale season. The guild's raid opening asks for them (and says
// so when no season runs) before it opens the window.
void CUIGuildDungeon::OnClickGuildRaidButton() { CPlayer::Guild().OpenGuildRaid(); }

void CUIGuildDungeon::Release() {
    CUIWindow::Release();
    m_RewardPopup->Release();
}

// The first step back merely closes the reward popup and returns false; with the popup closed, the
// base window decides.
bool CUIGuildDungeon::OnTopMenuBackStep() {
    if (m_RewardPopup->GetNode()->IsActive()) {
        m_RewardPopup->GetNode()->SetActive(false);
        return false;
    }
    return CUIWindow::OnTopMenuBackStep();
}
