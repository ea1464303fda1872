/*
 * Runs the phase in which each side strikes one of the other's picks. Init fills both rows and
 * starts the countdown; a tap on the opponent's row goes through SelectSlot, and the confirm
 * button hands the stored ID to the owner's callback. ActionEnd locks and marks the player's
 * choice, and PhaseEnd shows the opponent's, read from the match. A spectator chooses nothing, and
 * ShowDeckPositionPhase keeps the same view up for them in the next phase. Character ID 0 stands
 * for no choice throughout.
 */
#include "ui/pvp/pvp_draft_add_ban.h"

#include "data/config/game_config_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "player/characters/character_data.h"
#include "ui/controls/button.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_loading.h"

namespace {

/// The side that is not this one.
Shared<CPvpUserMatchInfo> OtherSide(const Shared<CPvpUserMatchInfo>& side) {
    // Sides are told apart by pointer, so the argument has to be the object that the match itself
    // hands out; a copy of the user's info would count as the enemy's.
    const CPvpRealtimeMatch& match = PvpDraft::Match();
    const auto user = match.GetMatchInfo(TEAM_TYPE::USER);
    return match.GetMatchInfo(side == user ? TEAM_TYPE::ENEMY : TEAM_TYPE::USER);
}

// The lists are bound separately from the icons and some are optional, so an index past the end of
// one is passed over.
void ShowIf(const std::vector<Handle<Node>>& nodes, size_t index, bool on) {
    if (index < nodes.size()) nodes[index]->SetActive(on);
}

}  // namespace

// A side's row

int CUIPVPDraftAddBanItem::PickAt(size_t index) const {
    // Gives 0 for a place without a pick, so callers have to rule out 0 before they compare IDs.
    if (!m_MatchInfo || index >= m_MatchInfo->m_PickCharacterIDList.size()) return 0;
    return m_MatchInfo->m_PickCharacterIDList[index];
}

void CUIPVPDraftAddBanItem::MarkSlot(size_t index, bool ban, bool selecting, bool select) {
    if (index < m_PvpRealtimeCharacterIcons.size()) m_PvpRealtimeCharacterIcons[index]->SetBan(ban);
    ShowIf(m_SelectingEffects, index, selecting);
    ShowIf(m_SelectEffects, index, select);
}

// Binding a side also reopens the row, which SelectBanEffect leaves locked.
void CUIPVPDraftAddBanItem::SetData(const Shared<CPvpUserMatchInfo>& side, bool observer,
                                    std::function<void(int)> result, PvpDraft::BuffAction buffInfo) {
    m_MatchInfo = side;
    m_IsObserver = observer;
    m_Result = std::move(result);
    m_BuffInfo = std::move(buffInfo);
    m_ActionFinish = false;
    const CharacterList picks = side ? side->GetPickCharacterList() : CharacterList();
    for (size_t i = 0; i < m_PvpRealtimeCharacterIcons.size(); ++i) {
        m_PvpRealtimeCharacterIcons[i]->SetInfo(i < picks.size() ? picks[i] : nullptr);
        ShowIf(m_BanGuardObjs, i, int(i) == PvpDraft::BanGuardIndex());
        MarkSlot(i, false, false, false);
    }
    const auto schedule = PvpDraft::Manager().PVPRealTimeScheduleTemplet();
    // All of the side's picks count here, while the deck position leaves out the one that was
    // taken.
    const int level = side ? PvpDraft::DissonanceLevel(PvpDraft::LimitedCount(*side)) : 0;
    PvpDraft::ShowBuffIcon(m_DissonaceBuff, level > 0 && schedule
                                                ? schedule->GetDissonanceBuffInfo(PvpDraft::LimitedCount(*side)).Icon
                                                : std::string());
    PvpDraft::ShowBuffIcon(m_LeagueBuff, schedule ? schedule->BuffIcon : std::string());
}

void CUIPVPDraftAddBanItem::OnClickSlot(int index) {
    if (m_IsObserver || m_ActionFinish || !m_MatchInfo) return;
    // Both rows get the same callback, so this test is what keeps a player from banning one of
    // their own picks.
    if (m_MatchInfo != PvpDraft::Match().GetMatchInfo(TEAM_TYPE::ENEMY)) return;
    if (index < 0 || index >= int(m_PvpRealtimeCharacterIcons.size())) return;
    if (index == PvpDraft::BanGuardIndex()) {
        CUIManager::Instance().SimpleMessage(Wording(GetML("SYS_REALTIME_ARENA_ML_LAST_BAN_BANGUARD")));
        return;
    }
    // Every slot is repainted, so another tap moves the marks: after slot 1 and then slot 3, only
    // 3 carries them. The flash waits for SelectBanEffect.
    for (size_t i = 0; i < m_PvpRealtimeCharacterIcons.size(); ++i) {
        const bool chosen = int(i) == index;
        MarkSlot(i, chosen, chosen, false);
    }
    if (const int id = PickAt(size_t(index)); id != 0 && m_Result) PvpDraft::Call(m_Result, id);
}

// ID 0 clears the marks. It is tested apart because PickAt also gives 0 for an empty place: with
// four picks and five icons, the fifth would otherwise match a missing ban.
void CUIPVPDraftAddBanItem::SelectBanEffect(int characterID) {
    for (size_t i = 0; i < m_PvpRealtimeCharacterIcons.size(); ++i) {
        const bool chosen = characterID != 0 && PickAt(i) == characterID;
        MarkSlot(i, chosen, chosen, chosen);
    }
    m_ActionFinish = true;
}

void CUIPVPDraftAddBanItem::BanSetting() {
    // A side's info holds the ban it made, not the one it suffered, so this row's lost pick is
    // read from the other side.
    const auto other = OtherSide(m_MatchInfo);
    const int ban = other ? other->GetLastbanCharacterID() : 0;
    for (size_t i = 0; i < m_PvpRealtimeCharacterIcons.size(); ++i)
        m_PvpRealtimeCharacterIcons[i]->SetBan(ban != 0 && PickAt(i) == ban);
    if (ban != 0 && m_Result) PvpDraft::Call(m_Result, ban);
}

void CUIPVPDraftAddBanItem::OnClickUserBuffInfo(bool league) {
    const auto schedule = PvpDraft::Manager().PVPRealTimeScheduleTemplet();
    if (!schedule || !m_BuffInfo) return;
    if (league) return m_BuffInfo(schedule->BuffIcon, GetML(schedule->BuffName), GetML(schedule->BuffDesc));
    const int count = m_MatchInfo ? PvpDraft::LimitedCount(*m_MatchInfo) : 0;
    if (schedule->GetDissonanceBuffLevel(count) == 0) return;
    const PvpBuffInfo info = schedule->GetDissonanceBuffInfo(count);
    m_BuffInfo(info.Icon, GetML(info.Name), GetML(info.Desc));
}

void CUIPVPDraftAddBanItem::Release() {
    for (const auto& icon : m_PvpRealtimeCharacterIcons) icon->Release();
}

// The phase

void CUIPVPDraftAddBan::InitUI() {
    for (const auto& node : {m_DescSelect, m_DescReady, m_DescObserver1, m_DescObserver2, m_ObserverDesc})
        node->SetActive(false);
    m_SelectBtn->GetNode()->SetActive(false);
}

void CUIPVPDraftAddBan::Init(std::function<void()> timeOut, std::function<void(int)> select, bool observer,
                             PvpDraft::BuffAction buffInfo) {
    GetNode()->SetActive(true);
    m_IsObserver = observer;
    m_SelectCharacter = std::move(select);
    // Forgets the choice of an earlier use, which OnClickSelect could otherwise send again.
    m_SelectCharacterID = 0;
    InitUI();
    UpdateSelectTime(std::move(timeOut), PvpDraft::Config(GAME_CONFIG::REALTIME_ARENA_CHARACTER_BAN_COOL));
    const CPvpRealtimeMatch& match = PvpDraft::Match();
    const auto left = match.GetMatchInfo(TEAM_TYPE::USER);
    const auto right = match.GetMatchInfo(TEAM_TYPE::ENEMY);
    if (left) m_UserInfoLeft->SetData(left->UserData());
    if (right) m_UserInfoRight->SetData(right->UserData());
    const auto result = Guard([this](int id) { SelectSlot(id); });
    m_itemLeft->SetData(left, observer, result, buffInfo);
    m_itemRight->SetData(right, observer, result, buffInfo);
    if (observer) {
        m_DescObserver1->SetActive(true);
        m_ObserverDesc->SetActive(true);
        return;
    }
    m_DescSelect->SetActive(true);
    m_DescReady->SetActive(false);
    m_SelectBtn->GetNode()->SetActive(true);
    // Stays off until SelectSlot has an ID to confirm.
    m_SelectBtn->SetInteractable(false);
}

void CUIPVPDraftAddBan::UpdateSelectTime(std::function<void()> action, int seconds) {
    m_Countdown->StartCountdown(float(seconds), std::move(action));
}

void CUIPVPDraftAddBan::SelectSlot(int characterID) {
    m_SelectCharacterID = characterID;
    m_SelectBtn->SetInteractable(true);
}

void CUIPVPDraftAddBan::OnClickSelect() {
    if (m_SelectCharacterID == 0 || m_IsObserver || !m_SelectCharacter) return;
    PvpDraft::Call(m_SelectCharacter, m_SelectCharacterID);
}

void CUIPVPDraftAddBan::ActionEnd() {
    m_DescSelect->SetActive(false);
    m_DescReady->SetActive(true);
    m_Countdown->CountdownImageColorChange(true);
    // Also locks the row, so later taps can't change the marks or the stored ID.
    m_itemRight->SelectBanEffect(m_SelectCharacterID);
    m_SelectBtn->SetInteractable(false);
    PvpDraft::PlayUISound("Ui_PVP_Character_Select_02");
}

void CUIPVPDraftAddBan::PhaseEnd() {
    const CPvpRealtimeMatch& match = PvpDraft::Match();
    const auto left = match.GetMatchInfo(TEAM_TYPE::USER);
    const auto right = match.GetMatchInfo(TEAM_TYPE::ENEMY);
    // The left row shows what the opponent took from the player's picks.
    m_itemLeft->SelectBanEffect(right ? right->GetLastbanCharacterID() : 0);
    // A player's right row gets its marks in ActionEnd; a spectator makes no choice, so theirs is
    // filled here.
    if (m_IsObserver) m_itemRight->SelectBanEffect(left ? left->GetLastbanCharacterID() : 0);
    PvpDraft::PlayUISound("Ui_PVP_Character_Select");
}

void CUIPVPDraftAddBan::ShowDeckPositionPhase() {
    GetNode()->SetActive(true);
    // Each row reports its ban through SelectSlot, the right one last, so with both bans made the
    // stored ID ends as the left side's ban.
    m_itemLeft->BanSetting();
    m_itemRight->BanSetting();
    m_DescObserver1->SetActive(false);
    m_DescObserver2->SetActive(true);
    // No action is passed, as a spectator has nothing to choose when the time runs out.
    UpdateSelectTime(nullptr, PvpDraft::Config(GAME_CONFIG::REALTIME_ARENA_TEAM_SET_COOL));
}

void CUIPVPDraftAddBan::Release() {
    m_UserInfoLeft->Release();
    m_UserInfoRight->Release();
    m_itemLeft->Release();
    m_itemRight->Release();
}
