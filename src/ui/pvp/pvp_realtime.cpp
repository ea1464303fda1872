/*
 * Runs the main window of real-time arena play for both leagues, and settles what a season owes
 * the player when it opens. OnOpen takes the current schedule row, which decides the league,
 * closes leftover popups, draws the three parts of the window and then starts CoSeasonSettlement,
 * which shows tier changes, rewards and the week's notice one after another. Rankings and battle
 * records are fetched on demand and kept for a while. OnClose stops the routines, drops those
 * lists and lets the schedule go, so the next opening, perhaps for the other league, starts
 * afresh.
 */
#include "ui/pvp/pvp_realtime.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/arena/arena_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/display_lists.h"
#include "ui/display/icons.h"
#include "ui/display/reward_info.h"
#include "ui/display/reward_lines.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/growth/costume_preview.h"
#include "ui/pvp/pvp_matching.h"
#include "ui/pvp/pvp_realtime_ban.h"
#include "ui/pvp/pvp_realtime_favorite.h"
#include "ui/pvp/pvp_realtime_ranking.h"
#include "ui/pvp/pvp_realtime_record.h"
#include "ui/pvp/pvp_realtime_reward.h"
#include "ui/pvp/pvp_season_reward.h"
#include "ui/pvp/pvp_tactics.h"
#include "ui/team/skill_tooltip.h"

#include <algorithm>

namespace {

CPVPRealTimeManager& Realtime() { return CPVPRealTimeManager::PRMInstance(); }

float SecondsSinceStart() { return float(Time::RealNow()); }

void ShowIf(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Any league other than the tactics league uses the master league's tutorial.
MENU_STATE TutorialMenu(PVP_REALTIME_LEAGUE_TYPE league) {
    return league == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE ? MENU_STATE::PVP_REALTIME_TACTICS
                                                              : MENU_STATE::PVP_REALTIME_MASTER;
}

void SetSkillSprite(const Handle<Image>& image, const std::string& name) {
    if (image) image->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_SKILL, name));
}

Row<CPVPRealTimeLeaderBuffTemplet> CommonLeaderBuff() {
    return PvpTables::Instance().GetPVPRealTimeLeaderBuffTemplet(CHARACTER_CLASS_TYPE::CCT_NONE);
}

}  // namespace

// Rules

bool CUIPvpRealtime::IsMaster(const CPVPRealTimeScheduleTemplet* season) {
    // No season counts as not being the master league.
    return season && season->LeagueType == PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE;
}

int CUIPvpRealtime::PlacementCount(PVP_REALTIME_LEAGUE_TYPE league) {
    // The constants are named the other way round from the leagues' numbers.
    switch (league) {
        case PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE:
            return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_REALTIME_PLACEMENT_COUNT_2);
        case PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE:
            return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_REALTIME_PLACEMENT_COUNT_1);
        // With 0 placement matches nobody is ever placing, since the number played cannot be below
        // 0.
        default: return 0;
    }
}

// Gives the gauge's filling from 0 to 1 and its text. For a tier from 1000 to 1500 points, 1200
// points fill (1200 - 1000) / (1500 - 1000) = 0.4, and the text sets 1200 against 1500. A tier
// ruled by rank, one without an upper limit, or no tier at all gives a full gauge with the points
// alone.
std::pair<float, std::string> CUIPvpRealtime::PointGauge(const CPVPRealTimeRankTemplet* tier, int points) {
    if (tier && tier->RankMethodType == RANK_METHOD_TYPE::RMT_POINT &&
        tier->Max < CPVPRealTimeManager::MAX_RANKING_POINT) {
        const int span = tier->Max - tier->Min;
        // A tier whose limits are equal counts as full, which avoids a division by zero; points
        // outside the tier are held to 0 or 1.
        const float share = span > 0 ? std::clamp(float(points - tier->Min) / float(span), 0.f, 1.f) : 1.f;
        return {share, Format("{0:N0}", points) + "/" + Format("{0:N0}", tier->Max)};
    }
    return {1.f, Format("{0:N0}", points)};
}

std::string CUIPvpRealtime::SeasonDateText(const CPVPRealTimeScheduleTemplet& season) {
    if (!PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(season.LeagueType, true))
        return GetML("SYS_PVP_REALTIME_SEASON_OFF");
    // A season has a schedule row per week. The start comes from its row of week 1, the end from
    // the row passed in; if week 1 is not in the table, the given row's own start is used.
    const auto first = PvpTables::Instance().GetPvpRealtimeScheduleTemplets().First([&](const auto& row) {
        return row.LeagueType == season.LeagueType && row.SeasonID == season.SeasonID && row.SeasonWeekNum == 1;
    });
    const DateTime start = first ? first->StartDateTime : season.StartDateTime;
    // An invalid date gives an empty text rather than a meaningless range.
    if (!CExtension::IsValidDateTime(start) || !CExtension::IsValidDateTime(season.EndDateTime)) return {};
    return Format("{0:d}~{1:d}", start, season.EndDateTime);
}

bool CUIPvpRealtime::IsPlayableNow(const CPVPRealTimeScheduleTemplet& season) { return season.IsCurrentSchedule(); }

// The icon for four is used when the list for three is empty and either the list for four has
// entries or there is no icon for three. With both lists empty the icon for three wins if it
// exists. The result refers into the season row, so it must not outlive it.
const std::string& CUIPvpRealtime::DissonanceIcon(const CPVPRealTimeScheduleTemplet& season) {
    const bool four = season.Dissonance3BuffIDList.empty() &&
                      (!season.Dissonance4BuffIDList.empty() || season.Dissonance3BuffIcon.empty());
    return four ? season.Dissonance4BuffIcon : season.Dissonance3BuffIcon;
}

std::vector<int> CUIPvpRealtime::BannedCharacters() {
    std::vector<int> ids;
    // The manager's list may hold entries of 0 or below, which stand for no character and are left
    // out.
    for (const int id : Realtime().GetTotalBan())
        if (id > 0) ids.push_back(id);
    return ids;
}

// Keeps the records that have both sides, each with a list of banned characters, and puts the
// newest first. Records of the same time keep the order of the answer.
std::vector<WSMatchHistoryData> CUIPvpRealtime::ShownRecords(const std::vector<WSMatchHistoryData>& answer) {
    std::vector<WSMatchHistoryData> records;
    for (const WSMatchHistoryData& record : answer) {
        if (record.Info_A && record.Info_B && !record.Info_A->BanCharList.empty() &&
            !record.Info_B->BanCharList.empty())
            records.push_back(record);
    }
    std::ranges::stable_sort(records, [](const auto& a, const auto& b) { return a.CreateTime > b.CreateTime; });
    return records;
}

// One key per league; its value is the ID of the schedule row last announced to the player by
// CoSeasonSettlement.
std::string CUIPvpRealtime::WeekPreferenceKey(PVP_REALTIME_LEAGUE_TYPE league) {
    return Format("PVP_REALTIME_SCHEDULE_{0}", EnumName(league));
}

// The window

TextHash CUIPvpRealtime::GetWindowNameID() {
    // Reads the manager rather than the window's own schedule, which OnOpen sets only after it has
    // asked for the title.
    const auto season = Realtime().PVPRealTimeScheduleTemplet();
    return Symbol::GetCustomHashCode(IsMaster(season.Get()) ? "SYS_MENU_MATER_PVP" : "SYS_MENU_TACTICS_PVP");
}

void CUIPvpRealtime::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_MENU, TT_TITLE};
}

// Leaving for most menus ends the real-time session. Settings, the friendly arena and this window
// itself keep it, as does the costume preview, which also notes that it must return here. The move
// itself is never refused.
bool CUIPvpRealtime::OnBeforeMove(MENU_STATE menu) {
    switch (menu) {
        case MENU_STATE::COSTUME_PREVIEW: CUICostumePreviewMain::SetPvpRealtimeReturnReservation(true); break;
        case MENU_STATE::SETTINGS:
        case MENU_STATE::PVP_REALTIME:
        case MENU_STATE::PVP_FRIENDLY: break;
        default: Realtime().PvpLogout(); break;
    }
    return true;
}

// Each step back closes one thing, the first one shown in this order, and the window is left only
// when nothing is open over it. A popup added to the window needs a branch here, or a step back
// would log the player out while it is showing.
bool CUIPvpRealtime::OnTopMenuBackStep() {
    if (m_WeekChangePopup->IsShown()) {
        m_WeekChangePopup->OnClickConfirm();
    } else if (m_SettlementPopup->GetNode()->IsActive()) {
        m_SettlementPopup->OnClickButton();
    } else if (m_FirstRewardPopup->GetNode()->IsActive()) {
        m_FirstRewardPopup->Close();
    } else if (m_RewardPopup->IsShown()) {
        m_RewardPopup->OnTopSubMenuBackStep();
    } else if (m_RankingPopup->GetNode()->IsActive()) {
        m_RankingPopup->TweenClose();
    } else if (m_BattleRecordPopup->GetNode()->IsActive()) {
        m_BattleRecordPopup->TweenClose();
    } else if (m_FavoritePopup->GetNode()->IsActive()) {
        m_FavoritePopup->OnClickClose();
    } else if (m_PresetStatusPopup->GetNode()->IsActive()) {
        m_PresetStatusPopup->OnClickClose();
    } else if (m_BuffTooltip->IsActive()) {
        OnClickBuffInfoClose();
    } else {
        Exit();
    }
    return false;
}

// Logs out before closing; the back step uses it once nothing else is left to close.
void CUIPvpRealtime::Exit() {
    Realtime().PvpLogout();
    BackClose();
}

void CUIPvpRealtime::HandleEvent(IEventType type, const EventArgs&) {
    // Of the manager's events only a failed login matters here: without a session the window is of
    // no use, so the player is sent home.
    if (type != IEventType::PVP_REAL_TIME_LOGIN_FAIL) return;
    CUIManager::Instance().CloseAllNotification();
    CUIManager::MoveToHome();
}

void CUIPvpRealtime::OnAwake() {
    // A time far in the past makes both lists count as out of date from the start.
    m_RankingRefreshTime = -2147483648.0f;
    m_HistoryRefreshTime = -2147483648.0f;
    m_BanScrollView->OnClickAction =
        Guard([](const int& id) { CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(id); });
}

void CUIPvpRealtime::OnOpen() {
    CUIWindow::OnOpen();
    // The window serves both leagues: the title is the league's of this entry, not of the first one.
    WindowNameID = GetWindowNameID();
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->SetTitle(m_eColorTopMenu, GetML(WindowNameID));
    m_TutorialBlock->SetActive(false);
    // Must be set before League, SetInfo and the settlement are used, as they all read it.
    m_PVPRealTimeScheduleTemplet = Realtime().PVPRealTimeScheduleTemplet();
    if (CTutorialManager::Instance().CheckStartIndependentMenu(TutorialMenu(League()))) Run(CoShowTutorialCover());

    // Paired with DetachEvent in OnClose, so that the window hears the manager's events only while
    // it is open.
    Realtime().AttachEvent(this);
    if (m_PlayAnimation) {
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_PVP_Main_Enter");
        m_PlayAnimation = false;
    }
    // Comes before the settlement is started, because that routine opens some of these very popups
    // and waits for them.
    CloseAllPopups();
    SetInfo();
    // An earlier settlement is stopped first, so that two can't claim the same rewards side by
    // side.
    m_SeasonSettlementCoroutine.Stop();
    m_SeasonSettlementCoroutine = Run(CoSeasonSettlement());
}

void CUIPvpRealtime::OnClose() {
    Realtime().DetachEvent(this);
    CloseAllPopups();
    m_RankingRefreshTime = 0;
    m_HistoryRefreshTime = 0;
    // Without a list the next request is sent whatever the refresh time says, so one league's
    // ranking is not shown for the other.
    m_RankingList.reset();
    m_BattleRecordList.reset();
    m_SeasonSettlementCoroutine.Stop();
    m_SeasonRemaining.Stop();
    m_Loading.Stop();
    // Let go after the routines that read it have been stopped.
    m_PVPRealTimeScheduleTemplet = nullptr;
    CUIWindow::OnClose();
}

PVP_REALTIME_LEAGUE_TYPE CUIPvpRealtime::League() const {
    // Without a schedule row the manager's league still tells which one is being played.
    return m_PVPRealTimeScheduleTemplet ? m_PVPRealTimeScheduleTemplet->LeagueType : Realtime().LeagueType();
}

void CUIPvpRealtime::CloseAllPopups() {
    m_RewardPopup->TweenClose();
    m_RankingPopup->Hide();
    m_BattleRecordPopup->TweenClose();
    m_FirstRewardPopup->Close();
    m_FavoritePopup->GetNode()->SetActive(false);
    m_PresetStatusPopup->GetNode()->SetActive(false);
    m_WeekChangePopup->Close();
    m_SettlementPopup->GetNode()->SetActive(false);
    m_BuffTooltip->SetActive(false);
}

Routine CUIPvpRealtime::CoShowTutorialCover() {
    m_TutorialBlock->SetActive(true);
    // The cover holds the window for one real second at the start of the tutorial.
    co_await WaitRealSeconds(1);
    m_TutorialBlock->SetActive(false);
}

void CUIPvpRealtime::SetInfo() {
    // The three parts read the schedule without testing it again, so they are drawn only when
    // there is one.
    if (!m_PVPRealTimeScheduleTemplet) {
        CDebug::LogError(Format("no real-time schedule for season {0}", Realtime().SeasonID()));
    } else {
        SetUserInfo();
        SetRightInfo();
        SetCenterInfo();
    }
    Run(CoUserInfoEntry());
}

Routine CUIPvpRealtime::CoUserInfoEntry() {
    // Showing the panel again plays its entry.
    m_UserInfoRoot->SetActive(false);
    co_await NextFrame();
    m_UserInfoRoot->SetActive(true);
}

void CUIPvpRealtime::SetUserName() { m_NameText->SetText(CPlayer::HeroName()); }

void CUIPvpRealtime::SetUserInfo() {
    const auto me = Realtime().GetMyUserData();
    // Without the player's data, or below without a row for the tier, the rest of the panel is
    // left as it stands.
    if (!me) return CDebug::Log("no real-time user data of the player");
    SetUserName();
    const auto tier = PvpTables::Instance().GetPvpRealtimeRankTemplet(me->Tier());
    if (!tier) return CDebug::LogError(Format("not found rankTemplet. tier : {0}", me->Tier()));

    const int placement = PlacementCount(League());
    const int played = me->Win() + me->Lose();
    // The player is placing until wins and losses together reach the league's number. With 10
    // required, 3 wins and 4 losses give 7, so the text reads 7/10, the icon is the unranked one,
    // and tier name and points are hidden.
    const bool placing = played < placement;
    ShowIf(m_TierNameText->GetNode(), !placing);
    m_TierNameText->SetText(tier->NameIDSymbol.GetText());
    CUtilUI::SetPvpTierIcon(m_TierIconImage, placing ? CUtilUI::UnrankedIconName
                                                     : CUtilUI::PvpRealtimeRankIcon(me->Rank(), tier->RankingIcon));

    // SetUserInfo may run again while a countdown is going; the old one is stopped so that just
    // one writes the text.
    m_SeasonRemaining.Stop();
    // The countdown needs a valid end that still lies ahead by the server's clock, not the
    // device's.
    const bool remaining = CExtension::IsValidDateTime(m_PVPRealTimeScheduleTemplet->EndDateTime) &&
                           m_PVPRealTimeScheduleTemplet->EndDateTime > CPlayer::ServerTime_RealTime();
    m_SeasonRemainRoot->SetActive(remaining);
    if (remaining) m_SeasonRemaining = Run(CoSeasonRemaining());

    ShowIf(m_PointRoot, !placing);
    ShowIf(m_PlacementText->GetNode(), placing);
    if (placing) {
        m_PlacementText->SetText(Format("{0}/{1}", played, placement));
    } else {
        const auto [share, text] = PointGauge(tier.Get(), me->TierPoint());
        m_PointSlider->SetValue(share);
        m_PointText->SetText(text);
    }
    m_WinText->SetText(GetML("SYS_PVP_WIN_COUNT", me->Win()));
    m_LoseText->SetText(GetML("SYS_PVP_LOSE_COUNT", me->Lose()));
    SetWeekReward(*tier, placing);
}

Routine CUIPvpRealtime::CoSeasonRemaining() {
    // The end is read anew at each pass, and the loop finishes when the schedule is gone. Once the
    // end is reached the whole countdown is hidden.
    while (m_PVPRealTimeScheduleTemplet) {
        const DateTime end = m_PVPRealTimeScheduleTemplet->EndDateTime;
        if (end <= CPlayer::ServerTime_RealTime()) {
            m_SeasonRemainRoot->SetActive(false);
            co_return;
        }
        m_SeasonRemainText->SetText(GetML("SYS_PVP_DATE") + " " + CUtilUI::GetRemainTimeText(end));
        co_await WaitRealSeconds(0.1f);
    }
}

void CUIPvpRealtime::SetWeekReward(const CPVPRealTimeRankTemplet& tier, bool placing) {
    DisplayItemList items;
    // A player still placing has no tier to be paid for, so the list stays empty and the text for
    // no reward is shown.
    if (!placing) {
        const auto reward = PvpTables::Instance().GetPvpRealtimeRewardTemplet(League(), tier.ID,
                                                                              m_PVPRealTimeScheduleTemplet->SeasonID);
        if (reward) items = CUtilUI::GetDisplayItemListFromRewardID(reward->WeekRewardID);
    }
    ShowIf(m_NoRewardText, items.empty());
    // Runs over the slots, not the items: slots without an item are hidden, and items beyond the
    // last slot are not shown.
    for (size_t i = 0; i < m_RewardSlots.size(); ++i) {
        const bool shown = i < items.size() && items[i];
        if (shown) {
            m_RewardSlots[i]->SetData(items[i], CUIPvpRealtimeRewardSlot::WEEK_REWARD);
        } else {
            m_RewardSlots[i]->Hide();
        }
    }
}

void CUIPvpRealtime::SetRightInfo() {
    const CPVPRealTimeScheduleTemplet& season = *m_PVPRealTimeScheduleTemplet;
    const bool master = IsMaster(&season);
    // Favourites and preset status are offered in the master league only.
    ShowIf(m_FavoriteButton, master);
    ShowIf(m_PresetStatusButton, master);
    m_LeagueNameText->SetText(
        Format("<color=#{0}>{1}</color>", master ? "FF56F7" : "26D7EB", season.GetLeagueTypeText()));
    m_SeasonNameText->SetText(GetML(season.Name));
    m_SeasonDateText->SetText(SeasonDateText(season));
    const bool tactics = season.LeagueType == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE;
    m_StartButtonText->SetText(
        GetML(tactics ? "SYS_REALTIME_ARENA_TL_BUTTON_01" : "SYS_FRIENDSHIP_ARENA_ROOM_BATTLE_ENTER"));
    ShowIf(m_MasterEffect, master);
    ShowIf(m_TacticsEffect, tactics);
}

void CUIPvpRealtime::SetCenterInfo() {
    const CPVPRealTimeScheduleTemplet& season = *m_PVPRealTimeScheduleTemplet;
    // The three icons are dissonance, league and leader, in that order; with fewer icons bound,
    // none is set.
    if (m_BuffIcons.size() >= 3) {
        SetSkillSprite(m_BuffIcons[0], DissonanceIcon(season));
        SetSkillSprite(m_BuffIcons[1], season.BuffIcon);
        // The leader's buff for a side of no class is the one that every league plays with; without it, no button.
        const auto leader = CommonLeaderBuff();
        ShowIf(m_BuffIcons[2]->GetNode()->Parent(), bool(leader));
        if (leader) SetSkillSprite(m_BuffIcons[2], leader->Icon);
    }

    // Kept in the window because OnClickBanCharacterInfo picks from it by index; the strip is
    // filled from the same list, so the positions agree.
    m_BannedCharacters = BannedCharacters();
    const bool banned = !m_BannedCharacters.empty();
    m_BanScrollView->GetNode()->SetActive(banned);
    // The title stays over the empty strip, which says that nobody is banned rather than stand blank.
    ShowIf(m_NoBanText, !banned);
    if (banned) m_BanScrollView->SetData(m_BannedCharacters);

    using enum CHARACTER_ELEMENT_TYPE;
    // The order has to match the markers bound in m_ElementBanMarkers: marker 0 is earth, marker 4
    // is dark. Reordering one without the other would mark the wrong element.
    static constexpr std::array elements = {CET_EARTH, CET_WATER, CET_FIRE, CET_LIGHT, CET_DARK};
    m_ElementBanRoot->SetActive(!season.GlobalBanElementList.empty());
    // Markers are switched both on and off, so those of a season shown earlier do not remain.
    for (size_t i = 0; i < elements.size() && i < m_ElementBanMarkers.size(); ++i)
        m_ElementBanMarkers[i]->SetActive(std::ranges::count(season.GlobalBanElementList, elements[i]) > 0);

    using enum CHARACTER_CLASS_TYPE;
    // Tied to the order of m_ClassBanMarkers in the same way, from attacker at 0 to priest at 4.
    static constexpr std::array classes = {CCT_ATTACKER, CCT_MAGE, CCT_RANGER, CCT_DEFENDER, CCT_PRIEST};
    m_ClassBanRoot->SetActive(!season.GlobalBanClassList.empty());
    for (size_t i = 0; i < classes.size() && i < m_ClassBanMarkers.size(); ++i)
        m_ClassBanMarkers[i]->SetActive(std::ranges::count(season.GlobalBanClassList, classes[i]) > 0);
}

// Buttons

void CUIPvpRealtime::OnClickReward() { m_RewardPopup->Open(); }

void CUIPvpRealtime::OnClickRanking() { Run(CoRanking()); }

void CUIPvpRealtime::OnClickBattleRecord() { Run(CoBattleRecord()); }

// Opens the ranking from the list in hand, asking the server first if there is none or it is older
// than RefreshSeconds.
Routine CUIPvpRealtime::CoRanking() {
    if (!m_RankingList || SecondsSinceStart() - m_RankingRefreshTime > RefreshSeconds) {
        // Set before the request, so a failed refresh of a list in hand is not repeated until the
        // time has passed again. While there is no list, each touch asks anew.
        m_RankingRefreshTime = SecondsSinceStart();
        const auto sent = Realtime().Request(CPvpWebRequest_RankingList(int(League())));
        // An answer without a list leaves the ranking that was shown.
        if (co_await sent && sent->Answer->RankingInfo) {
            std::vector<WSPVPRealtimeRankingData> rows;
            for (WSPVPRealtimeRankingData row : *sent->Answer->RankingInfo) {
                // Rank 0 means no place in the ranking, so the row is left out.
                if (row.Rank == 0) continue;
                // Names arrive in Base64 and are decoded once here, not each time a row is drawn.
                row.HeroNameDecoded = CExtension::DecodeBase64(row.HeroName);
                rows.push_back(std::move(row));
            }
            m_RankingList = std::move(rows);
        }
    }
    // Opened even when no list could be had; the popup then receives an empty optional.
    m_RankingPopup->Open(m_RankingList);
}

// Kept and refreshed like the ranking, but the popup opens only once there has been an answer.
Routine CUIPvpRealtime::CoBattleRecord() {
    if (!m_BattleRecordList || SecondsSinceStart() - m_HistoryRefreshTime > RefreshSeconds) {
        m_HistoryRefreshTime = SecondsSinceStart();
        bool done = false;
        std::vector<WSMatchHistoryData> answer;
        // Each league has its own request type, so the answer is copied into a common list before
        // it is filtered.
        if (League() == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE) {
            const auto sent = Realtime().Request(CPvpWebRequest_MatchHistoryTactics());
            if ((done = co_await sent)) answer = sent->Answer->MatchHistoryInfo;
        } else {
            const auto sent = Realtime().Request(CPvpWebRequest_MatchHistoryMaster());
            if ((done = co_await sent)) answer = sent->Answer->MatchHistoryInfo;
        }
        if (done) {
            // A first answer without records leaves an empty list, so the popup can open with
            // nothing in it. A later empty answer does not replace the records already in hand.
            if (!m_BattleRecordList) m_BattleRecordList.emplace();
            if (!answer.empty()) m_BattleRecordList = ShownRecords(answer);
        }
    }
    if (m_BattleRecordList) {
        m_BattleRecordPopup->OnHistoryDetailAction =
            Guard([this](const WSMatchHistoryData& record) { OnClickHistoryDetail(record); });
        m_BattleRecordPopup->Open(*m_BattleRecordList);
    }
}

void CUIPvpRealtime::OnClickHistoryDetail(const WSMatchHistoryData& record) {
    if (const Handle<CUIPvpRealtimeHistoryDetailPopup> detail =
            CUIManager::Instance().GetUI<CUIPvpRealtimeHistoryDetailPopup>())
        detail->Open(record);
}

void CUIPvpRealtime::OnClickHonor() {
    // A touch while the request is still running is ignored, so that one popup is opened, not
    // several.
    if (!m_Loading) m_Loading = Run(CoHonor());
}

Routine CUIPvpRealtime::CoHonor() {
    const auto sent = Realtime().Request(CPvpWebRequest_HonorList());
    const bool answered = co_await sent;
    // Cleared before the result is looked at, so the button works again after a failure too.
    m_Loading = {};
    if (!answered) co_return;
    // The popup keeps its own copy; this window's list stays as the season left it.
    CUIManager::Instance().GetUI<CUIPvpRealtimeHonorPopup>()->Open(sent->Answer->HonorInfo);
}

void CUIPvpRealtime::OnClickMatchStart() {
    // Two cases are told apart: no week of this league is running at all, which the message says,
    // or one is running but the window still holds another week's row, which ends below with a
    // return to the lobby.
    if (!PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(League(), true))
        return void(CUIMessageBox::NotifyMessage(GetML("SYS_PVP_REALTIME_SEASON_OFF")));
    if (m_PVPRealTimeScheduleTemplet && IsPlayableNow(*m_PVPRealTimeScheduleTemplet)) {
        if (IsMaster(m_PVPRealTimeScheduleTemplet.Get())) {
            if (const Handle<CUIPvpMatching> matching = CUIManager::Instance().GetUI<CUIPvpMatching>())
                matching->Open();
            return;
        }
        // Opened over this window rather than moved to, so that the player stays in real-time play.
        if (const Handle<CUIPvpRealtimeTactics> tactics = CUIManager::Instance().GetUI<CUIPvpRealtimeTactics>();
            tactics && !tactics->IsOpen)
            tactics->Open();
        return;
    }
    // The window's schedule is out of date; the message's button leads to the lobby, from which
    // the window can be opened anew.
    CUIMessageBox::NotifyMessage(GetML("SYS_REALTIME_ARENA_REFRESH_MSG_02"))->SetButton([](bool) {
        CUIManager::MoveWindow(MENU_STATE::LOBBY);
    });
}

// Fills the tooltip for one of the three buffs. The texts of the leader's buff and of the
// dissonance rule are keys to be looked up here, while the league's buff is passed on as it comes.
// An unknown kind, or no schedule, leaves the information empty.
void CUIPvpRealtime::OnClickPVPBuff(int kind) {
    PvpBuffInfo info;
    if (m_PVPRealTimeScheduleTemplet) {
        const CPVPRealTimeScheduleTemplet& season = *m_PVPRealTimeScheduleTemplet;
        switch (kind) {
            case LEADUR_BUFF:
                if (const auto leader = CommonLeaderBuff())
                    info = {leader->Icon, GetML(leader->Name), GetML(leader->Desc)};
                break;
            case PVP_BUFF: info = season.GetPvpRealTimeLeagueBuffInfo(); break;
            case DISSONANCE_BUFF: {
                const PvpBuffInfo rule = season.GetDissonanceRuleInfo();
                info = {rule.Icon, GetML(rule.Name), GetML(rule.Desc)};
                break;
            }
            default: break;
        }
    }
    m_BuffTooltip->SetActive(true);
    m_SkillToolTip->SetDataCustomBuff(info.Icon, info.Name, info.Desc, 0, 0, false);
}

void CUIPvpRealtime::OnClickBuffInfoClose() { m_BuffTooltip->SetActive(false); }

void CUIPvpRealtime::OnClickFavoriteCharacter() { m_FavoritePopup->Open(); }

void CUIPvpRealtime::OnClickPresetStatus() {
    if (m_PresetStatusPopup) m_PresetStatusPopup->Open();
}

void CUIPvpRealtime::OnClickBanCharacterInfo(int index) {
    // The index comes from the strip's buttons and may lie past the current list.
    if (index < 0 || size_t(index) >= m_BannedCharacters.size()) return;
    CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(m_BannedCharacters[size_t(index)]);
}

void CUIPvpRealtime::OnClickGlobalBanInfo() {
    // Without a ban on an element or class a short message replaces the popup.
    if (!CUIPVPRealtimeGlobalBan::HasGlobalBan(m_PVPRealTimeScheduleTemplet.Get()))
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_PVP_REALTIME_BAN_DESC_01")));
    CUIManager::Instance().GetUI<CUIPVPRealtimeGlobalBan>()->Open(m_PVPRealTimeScheduleTemplet);
}

// What the season owes

Routine CUIPvpRealtime::CoSeasonSettlement() {
    // Taken at the start; the routine then waits until no tutorial is running and this league's
    // own is done, so that rewards don't cover it.
    const MENU_STATE tutorial = TutorialMenu(League());
    while (CTutorialManager::Instance().IsTutorial) co_await NextFrame();
    while (!CTutorialManager::Instance().IsClearIndependentMenu(tutorial)) co_await NextFrame();

    const int league = int(League());
    const auto& rewards = Realtime().MatchRewardDataList;
    // Looks for this league's entry whose week reward can still be claimed; its WeekTier is the
    // tier that week ended in.
    const auto entry = std::ranges::find_if(rewards, [&](const WSMatchRewardData& reward) {
        return reward.LeagueType == league && CPVPRealTimeManager::CanGetReward(reward, true);
    });
    const auto& ranking = Realtime().MatchRankingInfo;
    const auto& standing = !ranking                                               ? std::nullopt
                           : League() == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE ? ranking->Tactics
                                                                                  : ranking->Master;
    // The popup appears only for a real change: a week ended in tier 5 with tier 4 now opens it,
    // while 5 and 5, or a WeekTier of 0, do not. The entry points into the manager's list, so it
    // is not used after the wait below.
    if (entry != rewards.end() && standing && entry->WeekTier > 0 && entry->WeekTier != standing->Tier) {
        m_SettlementPopup->OpenRewardRealtime(entry->WeekTier, standing->Tier, {});
        while (m_SettlementPopup->GetNode()->IsActive()) co_await NextFrame();
    }

    // Searches the manager's list anew on each call, as it may have changed while the popup was
    // open.
    const auto owed = [&](bool week) {
        return std::ranges::any_of(Realtime().MatchRewardDataList, [&](const WSMatchRewardData& reward) {
            return reward.LeagueType == league && CPVPRealTimeManager::CanGetReward(reward, week);
        });
    };
    // Decided before the week's reward is claimed, so that changes to the list during that request
    // don't affect the season's claim.
    const bool season = owed(false);
    if (owed(true)) co_await CoMatchReward(true);
    if (season) co_await CoMatchReward(false);

    if (m_PVPRealTimeScheduleTemplet) {
        const std::string key = WeekPreferenceKey(League());
        // The notice of a new week appears once per schedule row and league. The ID is saved
        // before the popup opens, so leaving while it is showing does not bring it back.
        if (Preferences().GetInt(key, 0) != m_PVPRealTimeScheduleTemplet->ID) {
            Preferences().SetInt(key, m_PVPRealTimeScheduleTemplet->ID);
            Preferences().Save();
            m_WeekChangePopup->Open();
            while (m_WeekChangePopup->IsShown()) co_await NextFrame();
        }
    }

    const auto me = Realtime().GetMyUserData();
    // First rewards are looked at only after the placement matches are complete.
    if (!me || me->Win() + me->Lose() < PlacementCount(League())) co_return;
    // The lists of first rewards are read after this answer has come; if it fails, nothing is
    // claimed in this opening.
    if (!co_await CNetwork::Request(CWebREQ_PVPInfo())) co_return;
    co_await CoFirstReward(Realtime().MatchFirstRewardInfoList, false);
    co_await CoFirstReward(Realtime().MatchSeasonFirstRewardInfoList, true);
}

Routine CUIPvpRealtime::CoMatchReward(bool week) {
    CWebREQ_PVPMatchReward request;
    request.WeekReward = week ? 1 : 0;
    request.LeagueType = int(League());
    const auto answer = co_await CNetwork::Request(request);
    // A failed claim shows nothing, and the settlement goes on with its next step.
    if (!answer) co_return;
    // The amounts in the top menu are brought up to date before the reward is shown.
    CUITopMenu::UpdateProperties();
    co_await CUtilUI::GetReward(Handle<CUIWindow>(this), GetML(week ? "SYS_PVP_WEEK_REWARD" : "SYS_PVP_REWARD_SEASON"),
                                answer->ResultInfoList);
}

// Takes the list by value: it waits for the server inside the loop, and the manager's own list may
// change meanwhile.
Routine CUIPvpRealtime::CoFirstReward(std::vector<WSMatchFirstRewardData> rewards, bool season) {
    std::vector<CUIPvpRealtimeFirstRewardData> rows;
    for (const WSMatchFirstRewardData& reward : rewards) {
        // Rewards of the other league and those that can't be claimed now are passed over without
        // a request.
        if (reward.LeagueType != int(League()) || !reward.CanGetReward()) continue;
        CWebREQ_PVPMatchFirstReward request;
        request.LeagueType = reward.LeagueType;
        request.Tier = reward.FirstRewardTier;
        request.Season = season ? 1 : 0;
        const auto answer = co_await CNetwork::Request(request);
        // One failed claim doesn't hold up the remaining tiers.
        if (!answer) continue;
        const auto tier = PvpTables::Instance().GetPvpRealtimeRankTemplet(reward.FirstRewardTier);
        const std::string name = tier ? tier->NameIDSymbol.ToString() : std::string();
        for (const auto& line : answer->ResultInfoList)
            if (line) rows.emplace_back(reward.FirstRewardTier, name, *line);
    }
    // With nothing received there is no popup, and so nothing to wait for.
    if (rows.empty()) co_return;
    CUITopMenu::UpdateProperties();
    // The claims are sent one by one, but their results appear together. Waiting for the popup to
    // be done keeps the season's first rewards from opening over those of the call before.
    m_FirstRewardPopup->Open(std::move(rows));
    while (!m_FirstRewardPopup->IsDone()) co_await NextFrame();
}
