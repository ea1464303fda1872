/*
 * Fills the windows for past league matches, first tier rewards and the best of past seasons from
 * data handed to their Open methods. HistorySides::Of splits a match record into the player's side
 * and the opponent's, and a CUIHistoryInfoCtr draws each one together with the other side's last
 * ban. Each side notes the thumbnails it shows, so that Clear can release them before a refill or
 * on closing. A click in the list passes the cell's own copy of the record through the view's
 * callback to the popup's. The popup hands its callback to the view while opening, so it has to be
 * set before Open.
 */
#include "ui/pvp/pvp_realtime_record.h"

#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "ui/display/icons.h"
#include "ui/display/server_name.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/user_frame.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A name that is not Base64 reads as empty, as every name of the battle server does.
std::string DecodedName(const std::string& name) { return CExtension::DecodeBase64(name); }

bool IsMasterLeague() {
    return CPVPRealTimeManager::PRMInstance().LeagueType() == PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE;
}

// For parts that a layout may lack: a null handle is skipped, so one fill routine serves layouts
// with and without them.
void ShowRecordPart(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

// The sides of a record

std::optional<HistorySides> HistorySides::Of(WSMatchHistoryData& record, int64_t myMatchUserUID) {
    // SetInfo compares the winner with the side's own MatchUserUID, so the ids have to be copied
    // in before a side is drawn. This is why the record is taken by non-const reference.
    if (record.Info_A) record.Info_A->MatchUserUID = record.MatchUserUID_A;
    if (record.Info_B) record.Info_B->MatchUserUID = record.MatchUserUID_B;
    if (!record.Info_A || !record.Info_B) return std::nullopt;
    // Side A counts as the player's unless B's id matches, so an id found on neither side still
    // gives a result. The pointers lead into `record`, which must outlive the returned sides and
    // must not be reassigned meanwhile.
    const bool mineIsB = record.MatchUserUID_B == myMatchUserUID;
    HistorySides sides;
    sides.Mine = mineIsB ? &*record.Info_B : &*record.Info_A;
    sides.Theirs = mineIsB ? &*record.Info_A : &*record.Info_B;
    // A winner that is neither side means that nobody won. With A = 11 and B = 22, a winner of 0
    // or 33 is a cancelled match, while 22 is a win for B.
    sides.Cancelled = record.WinnerUID == 0 ||
                      (record.WinnerUID != record.MatchUserUID_A && record.WinnerUID != record.MatchUserUID_B);
    return sides;
}

const WSPvpChar* HistorySides::LastBan(const WSPvpHistoryInfo& side) {
    return side.BanCharList.size() > 1 ? &side.BanCharList[1] : nullptr;
}

// A side

std::string CUIHistoryInfoCtr::PointText(const WSPvpHistoryInfo& side, bool won) {
    // The sign is chosen here and the number printed without its own. A change of -15 that leaves
    // 1200 points reads "-15 (1200)"; a change of 0 reads "+0" after a win and "-0" after a loss.
    const bool plus = side.VarPoint > 0 || (won && side.VarPoint == 0);
    return Format("{0} ({1})", std::string(plus ? "+" : "-") + std::to_string(std::abs(side.VarPoint)), side.TierPoint);
}

// A null character and one with an id of 0 or less both hide the slot and leave its old data
// alone. Callers can therefore test whether the node is active to learn if something was shown.
void CUIHistoryInfoCtr::ShowCharacter(const Handle<CUICharacterThumbnail>& thumbnail, const WSPvpChar* character) {
    const bool shown = character && character->CharID > 0;
    thumbnail->GetNode()->SetActive(shown);
    if (!shown) return;
    thumbnail->SetData(CharacterTables::Instance().GetCharacterTemplet(character->CharID), character->CostumeID,
                       character->FusionCharID, 1, 0, 0);
    // Slots are filled again and again, so marks from an earlier record are wiped here. Callers
    // must set ace, dim or unusable after this call, not before it.
    thumbnail->SetUnusable(false);
    thumbnail->SetDim(false);
    thumbnail->SetAce(false);
    // Noted once however often the slot is filled, so that Clear releases it a single time.
    if (std::ranges::find(m_Thumbnails, thumbnail) == m_Thumbnails.end()) m_Thumbnails.push_back(thumbnail);
}

// May be called repeatedly: the second time the list is empty and the slots are already hidden.
void CUIHistoryInfoCtr::Clear() {
    for (const auto& thumbnail : m_Thumbnails)
        if (thumbnail) thumbnail->Release();
    m_Thumbnails.clear();
    m_PrebanSlot->GetNode()->SetActive(false);
    for (const auto& slot : m_PickCharSlot) slot->GetNode()->SetActive(false);
}

void CUIHistoryInfoCtr::SetInfo(const WSPvpHistoryInfo& side, const WSPvpChar* lastBanned, int64_t winnerUID,
                                bool cancelled) {
    const auto tier = PvpTables::Instance().GetPvpRealtimeRankTemplet(side.Tier);
    if (m_TierIconImage)
        CUtilUI::SetPvpTierIcon(m_TierIconImage, tier ? CUtilUI::PvpRealtimeRankIcon(side.Rank, tier->RankingIcon)
                                                      : std::string(CUtilUI::UnrankedIconName));
    if (m_UserFrameItem) m_UserFrameItem->SetData(side.FavoriteCharID, side.CostumeID, side.FusionCharID, side.FrameID);
    // A cancelled match is neither won nor lost, so both result parts stay hidden for it.
    const bool won = !cancelled && winnerUID == side.MatchUserUID;
    ShowRecordPart(m_WinObject, won);
    ShowRecordPart(m_LoseObject, !won && !cancelled);
    m_ServerNameText->SetText(CUtilUI::GetServerName(int(side.ServerGroupUID)));
    m_HeroNameText->SetText(DecodedName(side.HeroName));
    const bool tactics = CPVPRealTimeManager::PRMInstance().LeagueType() == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE;
    ShowRecordPart(m_BattlePowerRoot, !tactics);
    m_BattlePowerText->GetNode()->SetActive(!tactics);
    m_BattlePowerText->SetText(Format("{0:N0}", side.BattlePower));
    m_TierPointText->SetText(PointText(side, won));
    ShowRecordPart(m_CancelMatchObj, cancelled);
    ShowRecordPart(m_BattleStopObject, cancelled);
    // Bans and picks are not shown for a cancelled match; clearing also removes those that an
    // earlier record left in the slots.
    if (cancelled) return Clear();

    ShowCharacter(m_PrebanSlot, side.BanCharList.empty() ? nullptr : &side.BanCharList[0]);
    // The last slot is kept for the pick that the opponent banned. With five slots, picks 0 to 3
    // fill the first four, and further picks are not shown. The empty case is tested first because
    // size() - 1 would wrap round to a huge count.
    const size_t picks = m_PickCharSlot.empty() ? 0 : m_PickCharSlot.size() - 1;
    for (size_t i = 0; i < picks; ++i) {
        const WSPvpChar* pick = i < side.PickCharList.size() ? &side.PickCharList[i] : nullptr;
        ShowCharacter(m_PickCharSlot[i], pick);
        // Set after ShowCharacter, which clears the ace mark.
        if (pick && pick->CharID > 0) m_PickCharSlot[i]->SetAce(pick->CharID == side.AceCharID);
    }
    if (m_PickCharSlot.empty()) return;
    const auto& last = m_PickCharSlot.back();
    ShowCharacter(last, lastBanned);
    // The slot is inactive when there was no last ban, and then there is nothing to dim.
    if (last->GetNode()->IsActive()) {
        last->SetDim(true);
        last->SetUnusable(true);
    }
}

// No slot is reserved here, unlike in SetInfo: picks may fill them all, and the banned character
// appears only in slots left over. With five slots and four picks it takes the fifth.
void CUIHistoryInfoCtr::SetDetail(const WSPvpHistoryInfo& side, const WSPvpChar* lastBanned) {
    ShowCharacter(m_PrebanSlot, side.BanCharList.empty() ? nullptr : &side.BanCharList[0]);
    m_ServerNameText->SetText(CUtilUI::GetServerName(int(side.ServerGroupUID)));
    m_HeroNameText->SetText(DecodedName(side.HeroName));
    m_BattlePowerText->SetText(std::to_string(side.BattlePower));
    m_TierPointText->SetText(std::to_string(side.TierPoint));
    for (size_t i = 0; i < m_PickCharSlot.size(); ++i) {
        if (i < side.PickCharList.size()) {
            ShowCharacter(m_PickCharSlot[i], &side.PickCharList[i]);
            continue;
        }
        ShowCharacter(m_PickCharSlot[i], lastBanned);
        if (m_PickCharSlot[i]->GetNode()->IsActive()) {
            m_PickCharSlot[i]->SetDim(true);
            m_PickCharSlot[i]->SetUnusable(true);
        }
    }
}

// A record

void CUIPvpRealtimeHistoryScrollCell::UpdateContent(const WSMatchHistoryData& record) {
    // Cells are reused for other rows, so the thumbnails of the previous record are released
    // first.
    Release();
    m_CurrentData = record;
    // Works on the stored copy, because Of writes the ids into the record and the sides point into
    // it. OnClickDetail later sends the same copy.
    const auto sides = HistorySides::Of(m_CurrentData, CPVPRealTimeManager::PRMInstance().MyMatchUserUID);
    if (!sides || m_HistoryInfoCtrs.size() < 2) return;
    // The bans are crossed: each side receives the last ban made by the other, since that is the
    // one that removed its pick.
    m_HistoryInfoCtrs[0]->SetInfo(*sides->Mine, HistorySides::LastBan(*sides->Theirs), m_CurrentData.WinnerUID,
                                  sides->Cancelled);
    m_HistoryInfoCtrs[1]->SetInfo(*sides->Theirs, HistorySides::LastBan(*sides->Mine), m_CurrentData.WinnerUID,
                                  sides->Cancelled);
    ShowRecordPart(m_BanObject, IsMasterLeague());
}

void CUIPvpRealtimeHistoryScrollCell::Release() {
    for (const auto& side : m_HistoryInfoCtrs)
        if (side) side->Clear();
}

void CUIPvpRealtimeHistoryScrollCell::OnClickDetail() {
    // Calling a local copy keeps the function alive even if the handler replaces the member while
    // it runs.
    if (const auto action = OnHistoryDetailAction) action(m_CurrentData);
}

void CUIPvpRealtimeHistoryScrollView::InitializeCell(Handle<CUIReuseCell<WSMatchHistoryData>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const Handle<CUIPvpRealtimeHistoryScrollCell> record = cell.As<CUIPvpRealtimeHistoryScrollCell>())
        record->OnHistoryDetailAction = Guard([this](const WSMatchHistoryData& data) {
            // The view's callback is read at the click, not when the cell is set up, so one
            // assigned later still reaches existing cells.
            if (const auto action = OnHistoryDetailAction) action(data);
        });
}

// The list of records

void CUIPvpRealtimeBattleRecordPopup::Open(std::vector<WSMatchHistoryData> records) {
    m_RecordList = std::move(records);
    GetNode()->SetActive(true);
    SetBattleRecordInfo();
}

void CUIPvpRealtimeBattleRecordPopup::SetBattleRecordInfo() {
    // Copied on each fill; a callback changed afterwards takes effect with the next one.
    m_ScrollView->OnHistoryDetailAction = OnHistoryDetailAction;
    m_NoRecordText->SetActive(m_RecordList.empty());
    m_ScrollView->SetData(m_RecordList);
}

void CUIPvpRealtimeBattleRecordPopup::TweenClose() {
    GetNode()->SetActive(false);
    m_ScrollView->Release();
}

// One match in full

void CUIPvpRealtimeHistoryDetailPopup::Open(WSMatchHistoryData record) {
    // Stored before OpenUI, because OnOpen reads it.
    m_CurrentHistoryData = std::move(record);
    OpenUI();
}

void CUIPvpRealtimeHistoryDetailPopup::OnOpen() {
    PopupWindow::OnOpen();
    if (!m_CurrentHistoryData || m_HistoryInfoCtrs.size() < 2) return;
    const auto sides = HistorySides::Of(*m_CurrentHistoryData, CPVPRealTimeManager::PRMInstance().MyMatchUserUID);
    if (!sides) return;
    m_HistoryInfoCtrs[0]->SetDetail(*sides->Mine, HistorySides::LastBan(*sides->Theirs));
    m_HistoryInfoCtrs[1]->SetDetail(*sides->Theirs, HistorySides::LastBan(*sides->Mine));
}

// Dropping the record means that an opening without a new one fills nothing. Clearing the sides
// releases the thumbnails that SetDetail noted.
void CUIPvpRealtimeHistoryDetailPopup::OnClose() {
    m_CurrentHistoryData.reset();
    for (const auto& side : m_HistoryInfoCtrs) side->Clear();
    PopupWindow::OnClose();
}

// First rewards

void CUIPvpRealtimeFirstRewardScrollCell::UpdateContent(const CUIPvpRealtimeFirstRewardData& row) {
    m_Data = row;
    if (m_TierNameText) m_TierNameText->SetText(row.TierName.empty() ? std::string() : GetML(row.TierName));
    m_ItemThumbnailSlot->SetData(row.RewardInfo.m_eType, row.RewardInfo.m_nItemID, row.RewardInfo.m_nValue);
    m_ItemThumbnailSlot->SetRewardCount(row.RewardInfo.m_eType, row.RewardInfo.m_nItemID, row.RewardInfo.m_nValue);
}

void CUIPvpRealtimeFirstRewardPopup::Open(std::vector<CUIPvpRealtimeFirstRewardData> rows) {
    // IsDone reports false only between Open and Close, so a caller can poll it to wait for the
    // player; a popup never opened counts as done.
    m_IsDone = false;
    GetNode()->SetActive(true);
    m_ScrollView->SetData(std::move(rows));
}

void CUIPvpRealtimeFirstRewardPopup::Close() {
    m_IsDone = true;
    GetNode()->SetActive(false);
}

// Honours

void CUIPvpRealtimeHonorPopup::Open(std::vector<WSHonorInfo> honours) {
    m_HonorInfoList = std::move(honours);
    OpenUI();
}

void CUIPvpRealtimeHonorPopup::OnOpen() {
    PopupWindow::OnOpen();
    m_NoInfoText->GetNode()->SetActive(m_HonorInfoList.empty());
    m_ScrollView->GetNode()->SetActive(!m_HonorInfoList.empty());
    m_ScrollView->SetData(m_HonorInfoList);
}

void CUIPvpHonorScrollCell::UpdateContent(const WSHonorInfo& info) {
    const auto season = PvpTables::Instance().GetPvpRealtimeScheduleTempletBySeasonID(info.SeasonID);
    // Set both ways, since a reused cell may have been hidden by an earlier row whose season had
    // no schedule.
    GetNode()->SetActive(bool(season));
    if (!season) return CDebug::Log(Format("Not found templet. SeasonID : {0}", info.SeasonID));
    m_SeasonNumberText->SetText(GetML(season->Name));
    m_SeasonPeriodText->SetText(Format("{0:d}~{1:d}", season->StartDateTime, season->EndDateTime));
    // Pointers to the optionals avoid copying the user data, hence the double dereference below.
    // Places beyond the third are hidden as well.
    const std::array<const std::optional<WSPvpRealtimeUserData>*, 3> rankers = {&info.Rank1, &info.Rank2, &info.Rank3};
    for (size_t i = 0; i < m_HonorRankerList.size(); ++i) {
        // A season with fewer than three ranked players leaves the places it has nobody for empty.
        const bool shown = i < rankers.size() && *rankers[i];
        m_HonorRankerList[i]->GetNode()->SetActive(shown);
        if (shown) m_HonorRankerList[i]->SetUser(**rankers[i]);
    }
}

void CUIPvpHonorScrollCell::Release() {
    for (const auto& ranker : m_HonorRankerList) ranker->Release();
}

void CUIHonorRankerCtr::SetUser(const WSPvpRealtimeUserData& user) {
    m_UserFrameItem->SetData(user.FavoriteCharID, user.CostumeID, user.FusionCharID, user.FrameID);
    m_UserServerText->SetText(CUtilUI::GetServerName(int(user.ServerGroupUID)));
    m_UserNameText->SetText(DecodedName(user.HeroName));
    // The rank of the league entered; without one, none.
    m_UserRankText->SetText(std::to_string(user.Rank()));
}

void CUIHonorRankerCtr::Release() { m_UserFrameItem->Release(); }
