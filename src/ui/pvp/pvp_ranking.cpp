/*
 * Draws the arena's ranking panel, with a season and a league tab, and a second panel listing the
 * tiers with their rewards. Opening the ranking or changing its tab ends in UpdateRankList, which
 * drops the running request and starts another; the answer is sorted and handed to the list's
 * cells, then the player's own row is built locally by MyRow. For that row UpdateContent must run
 * before SetMyInfo, which fills in the team from the player's own data. A break between leagues
 * locks the league tab and hides the league's share of the rewards.
 */
#include "ui/pvp/pvp_ranking.h"

#include "assets/sound_manager.h"
#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/display_lists.h"
#include "ui/display/icons.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/user_frame.h"

#include <algorithm>

namespace {

// Takes the place of a favourite character ID of 0, both for ranked players and for the player's
// own row.
constexpr int RankingDefaultPortrait = 2000009;

Row<CPVPRankTemplet> RankingTierRow(int tier) { return PvpTables::Instance().GetPvpTemplet(tier); }

// May be null, so callers test it before they read the members.
Shared<CCharacterDeck> DefenceTeam() { return CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::PVPDefence); }

}  // namespace

// A row

bool CUIPvpRankingInfoScrollCell::IsBlindSlot(const CPVPRankingListData& row, int index) {
    // The row's own tier is asked first. If it hides teams, the row's BlindDeck alone decides and
    // the viewer's tier is not consulted: with BlindDeck {0, 1, 0}, slot 1 is hidden, while slots
    // 0 and 2, and a slot 3 past the end, are not.
    const auto own = RankingTierRow(row.Tier);
    if (own && own->DeckBlind == 1)
        return index >= 0 && size_t(index) < row.BlindDeck.size() && row.BlindDeck[size_t(index)] == 1;
    // Otherwise a viewer whose own tier hides teams gets slots picked by GetRandomBlind from the
    // row's user and the slot's index. Drawing and touching both come through here, so they must
    // get the same answer for the same slot.
    const auto viewer = RankingTierRow(CPVPManager::Instance().Tier());
    return viewer && viewer->DeckBlind == 1 && CPVPManager::GetRandomBlind(row.UserUID, index);
}

void CUIPvpRankingInfoScrollCell::UpdateContent(const Shared<CPVPRankingListData>& data) {
    if (!data) return;
    m_CurrentData = data;
    // Cells are reused, so the mark of the player's own row is cleared here; SetMyInfo sets it
    // again afterwards.
    m_IsMyInfo = false;
    // eType carries the tab's number, put there by Ordered and MyRow: 0 is the season, 1 the
    // league.
    const bool season = data->eType == 0;

    // This icon stays for a season row whose tier has no table row, and for a league row without a
    // rank.
    std::string icon = CUtilUI::UnrankedIconName;
    if (season) {
        m_RankNumberText->SetText(std::to_string(data->Rank));
        if (const auto tier = RankingTierRow(data->Tier)) icon = tier->RankingIcon;
    } else if (data->Rank > 0) {
        m_RankNumberText->SetText(std::to_string(data->Rank));
        // A league row takes its tier from the rank, not from its Tier field, which MyRow leaves
        // at 0 for the league. A rank that matches no tier gives an empty name, and the icon is
        // then released at the end.
        const auto tier = CPVPManager::GetLeagueTierFromRank(CPVPManager::Instance().LeagueID, data->Rank);
        icon = tier ? tier->RankingIcon : std::string();
    } else {
        m_RankNumberText->SetText("-");
    }

    m_UserNameText->SetText(data->HeroName.empty() ? data->UserUID : data->HeroName);
    m_BattlePowerText->SetText(std::to_string(data->BattlePower));
    // Written into the shared row itself, so the replacement remains when the row is drawn again.
    if (data->FavoriteCharID == 0) data->FavoriteCharID = RankingDefaultPortrait;
    m_UserFrameItem->SetData(data->FavoriteCharID, data->CostumeID, data->FusionCharID, data->FrameID);

    m_TierPointText->GetNode()->SetActive(season);
    m_LeaguePointText->GetNode()->SetActive(!season);
    (season ? m_TierPointText : m_LeaguePointText)->SetText(std::to_string(data->TierPoint));

    for (size_t i = 0; i < m_ThumbnailList.size(); ++i) {
        // A place past the end of CharList, or a text that is no number, counts as 0 and empties
        // the slot. The loop runs over the cell's slots, not the row's heroes, so that slots left
        // from an earlier row are cleared too.
        const int64_t uid = i < data->CharList.size() ? ParseInt64(data->CharList[i]).value_or(0) : 0;
        if (uid == 0) {
            SetSlot(i, nullptr, false);
            continue;
        }
        // CharList gives the order of the team and ExCharInfo the details; they are matched by
        // UID, so the two lists need not be in the same order.
        const auto hero = std::ranges::find_if(data->ExCharInfo, [&](const WSMatchCharacterSimpleData& entry) {
            return ParseInt64(entry.CharUID).value_or(0) == uid;
        });
        if (hero == data->ExCharInfo.end()) {
            // Without its details the slot is emptied, so that touching it does nothing.
            data->CharList[i] = "0";
            SetSlot(i, nullptr, false);
            continue;
        }
        SetSlot(i, &*hero, IsBlindSlot(*data, int(i)));
    }
    if (icon.empty()) {
        CUtilUI::ReleasePvpIcon(m_TierImage);
    } else {
        CUtilUI::SetPvpTierIcon(m_TierImage, icon);
    }
}

void CUIPvpRankingInfoScrollCell::SetSlot(size_t index, const WSMatchCharacterSimpleData* hero, bool blind) {
    const auto& slot = m_ThumbnailList.at(index);
    slot->GetNode()->SetActive(hero != nullptr);
    if (!hero) return slot->Release();
    slot->SetBlind(blind);
    // A hidden hero keeps its place in the row, but none of its data is handed to the thumbnail.
    if (blind) return;
    const auto& tables = CharacterTables::Instance();
    // The row carries experience rather than a level, so the level is looked up from it.
    slot->SetData(tables.GetCharacterTemplet(hero->CharID), hero->CostumeID, hero->FusionCharID,
                  tables.GetCharacterLevel(hero->Exp), hero->TransStar, 0);
}

// Fills the slots from the player's defence team, since MyRow puts no heroes in the row and
// UpdateContent has therefore just emptied them. Without a current row just the mark is set.
void CUIPvpRankingInfoScrollCell::SetMyInfo() {
    m_IsMyInfo = true;
    if (!m_CurrentData) return;
    m_UserNameText->SetText(m_CurrentData->HeroName.empty() ? m_CurrentData->UserUID : m_CurrentData->HeroName);
    m_TierPointText->SetText(std::to_string(m_CurrentData->TierPoint));
    const auto team = DefenceTeam();
    for (size_t i = 0; i < m_ThumbnailList.size(); ++i) {
        const auto& slot = m_ThumbnailList[i];
        // A missing team, a short member list and a member UID of 0 all end as 0; together with a
        // UID the inventory no longer holds, they hide the slot.
        const int64_t uid = team && i < team->MemberList.size() ? team->MemberList[i] : 0;
        const auto character = uid != 0 ? CPlayer::CharacterInventory().GetCharacter(uid) : nullptr;
        slot->GetNode()->SetActive(bool(character));
        if (!character) {
            slot->Release();
            continue;
        }
        // The player's own heroes are shown without asking IsBlindSlot, whatever the tier's rule.
        slot->SetBlind(false);
        slot->SetData(character);
    }
}

// Opens the details of the hero in a slot. The player's own hero is opened by UID from the
// inventory; another player's is first requested from the server.
void CUIPvpRankingInfoScrollCell::OnClickCharInfo(int slot) {
    if (slot < 0) return;
    // The popup is fetched when it is needed, which for another player's hero is not until the
    // answer has come.
    const auto popup = [] { return CUIManager::Instance().GetUI<CUICharacterInfoPopup>(); };
    if (m_IsMyInfo) {
        const auto team = DefenceTeam();
        const int64_t uid = team && size_t(slot) < team->MemberList.size() ? team->MemberList[size_t(slot)] : 0;
        if (uid != 0) popup()->OpenOwned(uid);
        return;
    }
    if (!m_CurrentData || size_t(slot) >= m_CurrentData->CharList.size()) return;
    const int64_t uid = ParseInt64(m_CurrentData->CharList[size_t(slot)]).value_or(0);
    // The same test as in drawing, so that touching a hidden slot neither opens the hero nor asks
    // the server for it.
    if (uid == 0 || IsBlindSlot(*m_CurrentData, slot)) return;
    // Another player's hero is shown as their server keeps it, with what it wears.
    CWebREQ_CharacterInfo request;
    request.UserUID = m_CurrentData->UserUID;
    request.CharUID = std::to_string(uid);
    // The callback captures nothing of the cell, which may have been given another row, or
    // released, by the time the answer arrives. An answer without a character opens nothing.
    CNetwork::Request(request, [popup](Shared<CWebRES_CharacterInfo> answer) {
        if (answer && answer->Character) popup()->Open(*answer);
    });
}

void CUIPvpRankingInfoScrollCell::Release() {
    for (const auto& slot : m_ThumbnailList)
        if (slot) slot->Release();
    CUtilUI::ReleasePvpIcon(m_TierImage);
    // With no row left, SetMyInfo draws nothing and a touch on another player's slot does nothing.
    m_CurrentData = nullptr;
}

// The popup

void CUIPvpRankingInfoPopup::OnCreated() {
    m_ToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickTab(index); }));
    // Kept so that OnLeagueOpenTimeCheck can lock and unlock the league's tab at each opening.
    m_Toggles = m_ToggleGroup->Toggles();
    // The league tab, locked during the break between leagues, still says why when touched.
    for (const auto& toggle : m_Toggles)
        if (toggle && toggle->m_nIndex == int(RANK_TAB_TYPE::LEAGUE))
            toggle->m_OnClick.Add(Guard([this](int) { OnLockLeagueRanking(); }));
    m_bAwake = true;
}

bool CUIPvpRankingInfoPopup::IsLeagueBreak() {
    return CPVPManager::Instance().CurrentLeagueState == PVP_LEAGUE_STATE::PLS_BREAK_TIME;
}

void CUIPvpRankingInfoPopup::Open() {
    GetNode()->SetActive(true);
    // The list and the player's row stay hidden until CoUpdateRankList has an answer, so rows of
    // an earlier opening are not seen in the meantime.
    m_ScrollView->GetNode()->SetActive(false);
    m_MyRankingInfo->GetNode()->SetActive(false);
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    OnOpen();
}

void CUIPvpRankingInfoPopup::OnOpen() {
    OnLeagueOpenTimeCheck();
    m_eRankTabType = RANK_TAB_TYPE::SEASON;
    // Moves the toggle without calling OnClickTab; the list is requested explicitly on the next
    // line, once.
    m_ToggleGroup->SetIsOnWithoutNotify(int(m_eRankTabType));
    UpdateRankList();
}

void CUIPvpRankingInfoPopup::OnLeagueOpenTimeCheck() {
    const bool locked = IsLeagueBreak();
    for (const auto& toggle : m_Toggles) {
        if (!toggle || toggle->m_nIndex != int(RANK_TAB_TYPE::LEAGUE)) continue;
        toggle->SetInteractable(!locked);
        toggle->m_UseDisableClick = locked;
    }
    m_LeagueRankLockObj->SetActive(locked);
}

void CUIPvpRankingInfoPopup::OnLockLeagueRanking() {
    if (IsLeagueBreak()) CUIManager::Instance().SimpleMessage(GetML("SYS_PVP_LEAGUE_RANKING_NO_DATE_MES"));
}

// Index 0 is the season and any other index the league. A refused change puts the toggle back on
// the tab whose list is shown, because the toggle has already moved by itself.
void CUIPvpRankingInfoPopup::OnClickTab(int index) {
    RANK_TAB_TYPE tab = RANK_TAB_TYPE::SEASON;
    if (index != 0) {
        if (IsLeagueBreak()) {
            OnLockLeagueRanking();
            m_ToggleGroup->SetIsOnWithoutNotify(int(m_eRankTabType));
            return;
        }
        tab = RANK_TAB_TYPE::LEAGUE;
    }
    // Touching the tab that is already shown sends no new request.
    if (tab == m_eRankTabType) return;
    m_eRankTabType = tab;
    UpdateRankList();
}

void CUIPvpRankingInfoPopup::ShowSeasonRank() {
    if (m_eRankTabType == RANK_TAB_TYPE::SEASON) return;
    m_eRankTabType = RANK_TAB_TYPE::SEASON;
    m_ToggleGroup->SetIsOnWithoutNotify(0);
    UpdateRankList();
}

void CUIPvpRankingInfoPopup::ShowLeagueRank() {
    // During a break this returns silently, whereas a touch on the tab explains itself with a
    // message.
    if (m_eRankTabType == RANK_TAB_TYPE::LEAGUE || IsLeagueBreak()) return;
    m_eRankTabType = RANK_TAB_TYPE::LEAGUE;
    m_ToggleGroup->SetIsOnWithoutNotify(1);
    UpdateRankList();
}

void CUIPvpRankingInfoPopup::Close() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    // An answer still on its way must not fill the panel after it has closed.
    m_Loading.Stop();
    GetNode()->SetActive(false);
}

void CUIPvpRankingInfoPopup::Release() {
    m_ScrollView->Release();
    m_MyRankingInfo->Release();
}

std::vector<Shared<CPVPRankingListData>> CUIPvpRankingInfoPopup::Ordered(const std::vector<WSPVPRankingListData>& rows,
                                                                         RANK_TAB_TYPE tab) {
    std::vector<Shared<CPVPRankingListData>> list;
    for (const WSPVPRankingListData& row : rows) list.push_back(MakeShared<CPVPRankingListData>(row, int(tab)));
    // The sort must be stable to keep the server's order within a rank: rows A, B, C with ranks 2,
    // 1, 2 become B, A, C.
    std::ranges::stable_sort(list, {}, [](const auto& row) { return row->Rank; });
    return list;
}

Shared<CPVPRankingListData> CUIPvpRankingInfoPopup::MyRow(RANK_TAB_TYPE tab) {
    const CPVPManager& arena = CPVPManager::Instance();
    // Before the server has sent a ranking, a default one stands in, so the row can still be
    // built.
    const WSPVPRankingData ranking = arena.RankingData.value_or(WSPVPRankingData());
    const bool season = tab == RANK_TAB_TYPE::SEASON;
    auto row = MakeShared<CPVPRankingListData>();
    row->eType = int(tab);
    row->UserUID = std::to_string(CPlayer::UserUID());
    row->Tier = season ? ranking.Tier : 0;
    row->TierPoint = season ? ranking.TierPoint : arena.LeaguePoint;
    row->HeroName = CPlayer::HeroName();
    const auto team = DefenceTeam();
    row->BattlePower = team ? team->GetAvgLevelAndBattlePower().second : 0;
    row->Rank = season ? ranking.Rank : arena.LeagueRank;
    row->FrameID = CPlayer::SelectedFrameID;
    const auto favourite =
        CPlayer::CharacterInventory().GetCharacter(CPlayer::CharacterInventory().FavoriteCharacterUID());
    // 0 when no favourite is found; UpdateContent then puts the default portrait in.
    row->FavoriteCharID = favourite ? favourite->ID() : 0;
    row->CostumeID = CPlayer::CharacterInventory().GetFavoriteCharacterCostumeID();
    return row;
}

void CUIPvpRankingInfoPopup::UpdateRankList() {
    // Stopping the earlier request first keeps a slow answer for one tab from being drawn over the
    // other after a quick change.
    m_Loading.Stop();
    m_Loading = Run(CoUpdateRankList(m_eRankTabType));
}

Routine CUIPvpRankingInfoPopup::CoUpdateRankList(RANK_TAB_TYPE tab) {
    // Notice 0 belongs to the season and notice 1 to the league; it changes at once, before the
    // answer.
    for (size_t i = 0; i < m_LeagueRankNoti.size(); ++i)
        m_LeagueRankNoti[i]->SetActive(i == (tab == RANK_TAB_TYPE::SEASON ? 0u : 1u));
    CWebREQ_PVPRankingList request;
    request.RankingType = int(tab);
    const auto answer = co_await CNetwork::Request(request);
    // On failure the list and the player's row stay as they were, which right after Open means
    // hidden.
    if (!answer) co_return;
    auto rows = Ordered(answer->RankingList, tab);
    m_RankEmptyObj->SetActive(rows.empty());
    m_ScrollView->GetNode()->SetActive(!rows.empty());
    // The rows are moved away here, so both uses of their emptiness come before.
    if (!rows.empty()) m_ScrollView->SetData(std::move(rows), false, true);
    m_MyRankingInfo->GetNode()->SetActive(true);
    m_MyRankingInfo->UpdateContent(MyRow(tab));
    // Has to follow UpdateContent, which clears the mark of the player's own row and empties the
    // team.
    m_MyRankingInfo->SetMyInfo();
}

// The tiers and their rewards

namespace {

// Hides the slot when the reward is not allowed now, when the list is too short, or when its entry
// is null; otherwise fills it.
void ShowRewardSlot(const Handle<CUIItemThumbnailSlot>& slot, const DisplayItemList& items, size_t index,
                    bool allowed) {
    const bool shown = allowed && index < items.size() && items[index];
    slot->GetNode()->SetActive(shown);
    if (shown) slot->SetData(items[index]);
}

}  // namespace

void CUIPvpRewardInfoScrollCell::UpdateContent(const int& tier) {
    const auto row = RankingTierRow(tier);
    if (!row) return;
    CUtilUI::SetPvpTierIcon(m_RankIconImage, row->RankingIcon);
    m_RankNameText->SetText(row->Name());
    // Both texts are filled from the same Min, but only the one that fits the tier's method is
    // visible: a Min of 100 reads as a rank in a tier ruled by rank and as points in one ruled by
    // points.
    m_RankObject->SetActive(row->RankMethodType == RANK_METHOD_TYPE::RMT_RNAK);
    m_PointObject->SetActive(row->RankMethodType == RANK_METHOD_TYPE::RMT_POINT);
    m_NeedPointText->SetText(GetML("SYS_PVP_POINT", row->Min));
    m_NeedRankText->SetText(GetML("SYS_PVP_RANK", row->Min));

    // The reward of a tier's first reach is marked as such.
    const DisplayItemList first = CUtilUI::GetDisplayItemListFromRewardID(row->FirstRewardID);
    // Just the first item of the first reward is shown; an empty list or a null first entry hides
    // the slot.
    const bool firstShown = !first.empty() && first.front();
    m_FirstRewardItemThumbnail->GetNode()->SetActive(firstShown);
    if (firstShown) {
        const CUIDisplayItem& item = *first.front();
        m_FirstRewardItemThumbnail->SetData({.Type = item.m_eRewardItemType,
                                             .TempletID = item.m_nTempletID,
                                             .UID = item.m_nItemUID,
                                             .Count = item.m_nCount,
                                             .FirstReward = true});
    }
    const DisplayItemList season = CUtilUI::GetDisplayItemListFromRewardID(row->SeasonRewardID);
    // The league's points and medals come with the season's reward only while a league is on.
    const bool league = CPVPManager::Instance().CurrentLeagueState != PVP_LEAGUE_STATE::PLS_BREAK_TIME;
    // The position in the season's reward decides the slot: 0 is the season's reward, 1 the league
    // points, 2 the league medal. A reward row in another order would fill the wrong slots.
    ShowRewardSlot(m_SeasonRewardItemThumbnail, season, 0, true);
    ShowRewardSlot(m_LeaguePointItemThumbnail, season, 1, league);
    ShowRewardSlot(m_LeagueMedalItemThumbnail, season, 2, league);
}

// Call it after UpdateContent, which can show the first reward again.
void CUIPvpRewardInfoScrollCell::SetMyInfo() { m_FirstRewardItemThumbnail->GetNode()->SetActive(false); }

void CUIPvpRewardInfoScrollCell::Release() { CUtilUI::ReleasePvpIcon(m_RankIconImage); }

void CUIPvpRewardInfoPopup::Open() {
    GetNode()->SetActive(true);
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    std::vector<int> tiers;
    // The list follows the order of the tier table; the cells look the rest up by ID.
    for (const auto& row : PvpTables::Instance().GetPvpTemplets()) tiers.push_back(row->ID);
    m_ScrollView->SetData(std::move(tiers), false, true);
    const WSPVPRankingData ranking = CPVPManager::Instance().RankingData.value_or(WSPVPRankingData());
    m_MyRewardInfo->UpdateContent(ranking.Tier);
    m_MyRewardInfo->SetMyInfo();
}

void CUIPvpRewardInfoPopup::Close() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
}
