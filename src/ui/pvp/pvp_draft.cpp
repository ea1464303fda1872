#include "ui/pvp/pvp_draft.h"

#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "engine/scene/clock.h"
#include "engine/scene/random.h"
#include "engine/ui/text.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "ui/controls/button.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_realtime_result.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>

namespace {

CPVPRealTimeManager& DraftManager() { return CPVPRealTimeManager::PRMInstance(); }
CPvpRealtimeMatch& DraftMatch() { return DraftManager().PvpRealtimeMatch(); }

int DraftConfig(GAME_CONFIG key) { return GameConfigTables::Instance().GetGameConfigValue(key); }

std::vector<int> IdsOf(const CharacterList& characters) {
    std::vector<int> ids;
    for (const auto& character : characters)
        if (character && character->Templet) ids.push_back(character->ID());
    return ids;
}

/// The user's own characters that may be drafted: none of one star.
std::vector<int> DraftableOf(const CPvpUserMatchInfo& user) {
    std::vector<int> ids;
    for (const auto& character : user.m_CharacterList)
        if (character && character->Templet && character->Star() >= 2) ids.push_back(character->ID());
    return ids;
}

/// The other side's picks that a last ban may take: all but the one in the guarded slot.
std::vector<int> LastBanTargets(const CPvpUserMatchInfo& enemy) {
    std::vector<int> ids = enemy.m_PickCharacterIDList;
    const size_t guard = size_t(std::max(0, DraftConfig(GAME_CONFIG::PVP_REALTIME_BAN_GUARD_SLOT) - 1));
    if (guard < ids.size()) ids.erase(ids.begin() + std::ptrdiff_t(guard));
    return ids;
}

/// What the ace's class brings the squad, told when the order is accepted.
std::string LeaderKey(int aceID) {
    const auto hero = CharacterTables::Instance().GetCharacterTemplet(aceID);
    switch (hero ? hero->Class : CHARACTER_CLASS_TYPE::CCT_NONE) {
        case CHARACTER_CLASS_TYPE::CCT_DEFENDER: return "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_04";
        case CHARACTER_CLASS_TYPE::CCT_ATTACKER: return "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_01";
        case CHARACTER_CLASS_TYPE::CCT_RANGER: return "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_03";
        case CHARACTER_CLASS_TYPE::CCT_MAGE: return "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_02";
        case CHARACTER_CLASS_TYPE::CCT_PRIEST: return "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_05";
        default: return {};
    }
}

std::string PhaseKey(DRAFT_STATE state) {
    switch (state) {
        case DRAFT_STATE::BANPHASE: return "SYS_REALTIME_ARENA_CHARACTER_BAN_ALERT_MES";
        case DRAFT_STATE::PICKPHASE: return "SYS_REALTIME_ARENA_CHARACTER_SELECT_START_ALERT_MES";
        case DRAFT_STATE::LASTBANPHASE: return "SYS_REALTIME_ARENA_LAST_BAN_ALERT_MES";
        case DRAFT_STATE::DECKPOSITION: return "SYS_REALTIME_ARENA_TEAM_POSITION_ALERT_MES";
        case DRAFT_STATE::COMPLETE: return "SYS_REALTIME_ARENA_BATTLE_START_MES";
        default: return "SYS_REALTIME_ARENA_DRAFT_READY_MES";
    }
}

}  // namespace

// A cell

void CUIPvpDraftScrollCell::UpdateContent(const SDraftCharacter& character) {
    // Recycled cells stand in any order; their names tell what can still be chosen.
    GetNode()->SetName(character.Banned || character.Picked ? "Taken" : "Hero");
    m_Thumbnail->SetData(character.ID, 1, 0, 0);
    const auto templet = CharacterTables::Instance().GetCharacterTemplet(character.ID);
    m_NameText->SetText(templet ? templet->NameIDSymbol.GetText() : std::string());
    m_BanObj->SetActive(character.Banned);
    m_PickObj->SetActive(character.Picked);
    m_AceObj->SetActive(character.Ace);
    m_SelectObj->SetActive(character.Selected);
}

// A side

void CUIPvpDraftInfo::SetData(const CPvpUserMatchInfo* user, bool isTurn) {
    m_TurnObj->SetActive(isTurn);
    m_NameText->SetText(user ? user->UserData().GetHeroName() : std::string());
    m_PointText->SetText(user ? Format("{0:N0}", user->TierPoint()) : std::string());
    const std::vector<int> picks = user ? user->m_PickCharacterIDList : std::vector<int>();
    const int lastBanned = [&] {
        // The pick that the other side took away is shown struck out.
        const auto& match = DraftMatch();
        if (!user) return 0;
        const auto other = match.GetMatchInfoByUID(
            match.GetMatchUserUID(0) == user->MatchUserUID() ? match.GetMatchUserUID(1) : match.GetMatchUserUID(0));
        return other ? other->GetLastbanCharacterID() : 0;
    }();
    for (size_t slot = 0; slot < m_PickSlots.size(); ++slot) {
        const auto& thumbnail = m_PickSlots[slot];
        const bool shown = slot < picks.size();
        thumbnail->GetNode()->SetActive(shown);
        if (!shown) continue;
        thumbnail->SetData(picks[slot], 1, 0, 0);
        thumbnail->SetDim(picks[slot] == lastBanned);
    }
    const int ban = user ? user->GetPrebanCharacterID() : 0;
    m_BanSlot->GetNode()->SetActive(ban != 0);
    if (ban != 0) m_BanSlot->SetData(ban, 1, 0, 0);
}

// The window

TextHash CUIPvpDraft::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_REALTIME_ARENA"); }

void CUIPvpDraft::MakeTopMenuMask() { m_maskTopMenuHashSet = {TOPMENU_MASKTYPE::TT_NONE}; }

void CUIPvpDraft::OnOpen() {
    CUIWindow::OnOpen();
    DraftManager().AttachEvent(this);
    m_IsActionEnd = false;
    m_IsRoomExit = false;
    m_CurrentSelectCharID = 0;
    m_SelectAceCharacterID = 0;
    m_ScrollView->OnClickAction = Guard([this](const SDraftCharacter& character) { OnClickCell(character); });
    m_CountdownText->SetText("");
    Refresh();
    DraftMatch().ChangeDraftState(DRAFT_STATE::READY);
}

void CUIPvpDraft::OnClose() {
    DraftManager().DetachEvent(this);
    m_CoPhase.Stop();
    m_CoCountdown.Stop();
    CUIWindow::OnClose();
}

void CUIPvpDraft::HandleEvent(IEventType type, const EventArgs& args) {
    switch (type) {
        case IEventType::PVP_REAL_TIME_CHANGE_DRAFT: return StartPhase(EventArg<DRAFT_STATE>(args, 0));
        case IEventType::PVP_REAL_TIME_PICK_CHARACTER:
            m_IsActionEnd = false;
            m_CurrentSelectCharID = 0;
            return Refresh();
        case IEventType::PVP_REAL_TIME_PICK_CHARACTER_READ:
            if (DraftMatch().IsPickable()) StartCountdown(float(DraftConfig(GAME_CONFIG::REALTIME_ARENA_SELECT_COOL)));
            return Refresh();
        case IEventType::PVP_REAL_TIME_NOTI_BAN_CHARACTER: return Refresh();
        case IEventType::PVP_REAL_TIME_LOGIN_FAIL:
            CUIManager::Instance().CloseAllNotification();
            return CUIManager::MoveToHome();
        case IEventType::PVP_REAL_TIME_NOTI_RESULT: return NotiResult(EventArg<int64_t>(args, 0));
        default: return;
    }
}

void CUIPvpDraft::StartPhase(DRAFT_STATE state) {
    // A phase's routine must not act on the next one.
    m_CoPhase.Stop();
    m_CoCountdown.Stop();
    // Nothing is chosen until the phase has been shown.
    m_IsActionEnd = true;
    Refresh();
    m_CoPhase = Run(CoChangeDraftState(state));
}

Routine CUIPvpDraft::CoChangeDraftState(DRAFT_STATE state) {
    if (state != DRAFT_STATE::READY && state != DRAFT_STATE::BANPHASE) co_await WaitSeconds(2);
    m_IsActionEnd = false;
    m_CurrentSelectCharID = 0;
    m_PhaseText->SetText(GetML(PhaseKey(state)));
    Refresh();
    switch (state) {
        case DRAFT_STATE::READY: DraftMatch().ChangeDraftState(DRAFT_STATE::BANPHASE); co_return;
        case DRAFT_STATE::BANPHASE:
            StartCountdown(float(DraftConfig(GAME_CONFIG::REALTIME_ARENA_FREE_BAN_COOL)));
            co_return;
        case DRAFT_STATE::PICKPHASE:
            StartCountdown(float(DraftConfig(GAME_CONFIG::REALTIME_ARENA_SELECT_COOL)));
            co_return;
        case DRAFT_STATE::LASTBANPHASE:
            StartCountdown(float(DraftConfig(GAME_CONFIG::REALTIME_ARENA_CHARACTER_BAN_COOL)));
            co_return;
        case DRAFT_STATE::DECKPOSITION: {
            const auto user = DraftMatch().GetMatchInfo(TEAM_TYPE::USER);
            const std::vector<int> team = user ? IdsOf(user->GetBattleCharacters()) : std::vector<int>();
            m_SelectAceCharacterID = team.empty() ? 0 : team.front();
            Refresh();
            StartCountdown(float(DraftConfig(GAME_CONFIG::REALTIME_ARENA_TEAM_SET_COOL)));
            co_return;
        }
        case DRAFT_STATE::COMPLETE: {
            for (int left = DraftConfig(GAME_CONFIG::REALTIME_ARENA_BATTLE_START_DELAY_SEC); left > 0; --left) {
                m_CountdownText->SetText(Format("{0}", left));
                co_await WaitSeconds(1);
            }
            DraftManager().StartBattlePvpRealTime();
            co_return;
        }
        default: co_return;
    }
}

void CUIPvpDraft::StartCountdown(float seconds) {
    m_CoCountdown.Stop();
    m_CoCountdown = Run(CoStartCountdown(seconds - CountdownLead));
}

Routine CUIPvpDraft::CoStartCountdown(float seconds) {
    const double start = Time::RealNow();
    for (double elapsed = 0; elapsed < seconds; elapsed = Time::RealNow() - start) {
        m_CountdownText->SetText(Format("{0}", std::max(0, int(seconds - elapsed))));
        co_await NextFrame();
    }
    m_CountdownText->SetText("0");
    co_await WaitSeconds(1);
    CountdownFinish();
}

bool CUIPvpDraft::CanAct() const {
    const CPvpRealtimeMatch& match = DraftMatch();
    if (m_IsActionEnd || !match.IsMyMatch()) return false;
    switch (match.CurrentDraftState) {
        case DRAFT_STATE::BANPHASE:
        case DRAFT_STATE::LASTBANPHASE:
        case DRAFT_STATE::DECKPOSITION: return true;
        case DRAFT_STATE::PICKPHASE: return match.IsMyTurn() && match.IsPickable();
        default: return false;
    }
}

void CUIPvpDraft::CountdownFinish() {
    if (!CanAct()) return;
    CPvpRealtimeMatch& match = DraftMatch();
    if (DraftManager().MatchType() != MATCH_TYPE::FRIENDLY && match.AddPenaltyCount()) return;
    if (match.CurrentDraftState == DRAFT_STATE::DECKPOSITION) return SetDeckFinish();
    const int choice = AutomaticChoice(match.CurrentDraftState, m_CurrentSelectCharID);
    if (choice == 0) {
        // With nothing legal left the match cannot go on: it is given up without asking.
        CDebug::LogError("The draft has nothing left to choose.");
        if (match.CurrentDraftState != DRAFT_STATE::LASTBANPHASE) Run(CoGiveUp(false));
        return;
    }
    CharacterSelect(choice);
}

int CUIPvpDraft::AutomaticChoice(DRAFT_STATE state, int selected) {
    if (selected != 0) return selected;
    const CPvpRealtimeMatch& match = DraftMatch();
    std::vector<int> candidates;
    switch (state) {
        case DRAFT_STATE::BANPHASE:
            for (const auto hero : CharacterTables::Instance().GetAllPlayerableCharacters())
                candidates.push_back(hero->ID);
            candidates = match.ExceptCharacter(candidates);
            break;
        case DRAFT_STATE::PICKPHASE:
            if (const auto user = match.GetMatchInfo(TEAM_TYPE::USER))
                candidates = match.ExceptCharacter(DraftableOf(*user));
            break;
        case DRAFT_STATE::LASTBANPHASE:
            if (const auto enemy = match.GetMatchInfo(TEAM_TYPE::ENEMY)) candidates = LastBanTargets(*enemy);
            break;
        default: break;
    }
    if (candidates.empty()) return 0;
    return candidates.at(size_t(Random::Rules().Range(0, int(candidates.size()))));
}

std::vector<int> CUIPvpDraft::Candidates() const {
    const CPvpRealtimeMatch& match = DraftMatch();
    const auto user = match.GetMatchInfo(TEAM_TYPE::USER);
    const auto enemy = match.GetMatchInfo(TEAM_TYPE::ENEMY);
    switch (match.CurrentDraftState) {
        // A free ban may name any hero that a draft can bring, whatever the other side owns; what the league bans
        // already is left out.
        case DRAFT_STATE::BANPHASE: {
            const CPVPRealTimeManager& manager = DraftManager();
            const auto banned = manager.GetTotalBan();
            std::vector<int> ids;
            for (const auto hero : CharacterTables::Instance().GetAllPlayerableCharacters())
                if (hero->BasicStar != 1 && !banned.contains(hero->ID) && !manager.IsElementOrClassBanned(hero->ID))
                    ids.push_back(hero->ID);
            return ids;
        }
        case DRAFT_STATE::PICKPHASE: return user ? DraftableOf(*user) : std::vector<int>();
        case DRAFT_STATE::LASTBANPHASE: return enemy ? LastBanTargets(*enemy) : std::vector<int>();
        case DRAFT_STATE::DECKPOSITION:
        case DRAFT_STATE::COMPLETE: return user ? IdsOf(user->GetBattleCharacters()) : std::vector<int>();
        default: return {};
    }
}

void CUIPvpDraft::Refresh() {
    const CPvpRealtimeMatch& match = DraftMatch();
    const bool picking = match.CurrentDraftState == DRAFT_STATE::PICKPHASE && match.IsPickable();
    const auto user = match.GetMatchInfo(TEAM_TYPE::USER);
    const auto enemy = match.GetMatchInfo(TEAM_TYPE::ENEMY);
    m_LeftInfo->SetData(user.Get(), picking && match.IsMyTurn());
    m_RightInfo->SetData(enemy.Get(), picking && !match.IsMyTurn());

    const bool positioning = match.CurrentDraftState == DRAFT_STATE::DECKPOSITION;
    std::vector<SDraftCharacter> entries;
    for (const int id : Candidates()) {
        const bool usable =
            positioning || match.CurrentDraftState == DRAFT_STATE::LASTBANPHASE || match.CanSelectCharacter(id);
        entries.push_back({.ID = id,
                           .Selected = id == m_CurrentSelectCharID,
                           .Banned = !usable && match.IsExistBan(id),
                           .Picked = !usable && match.IsExistPick(id),
                           .Ace = positioning && id == m_SelectAceCharacterID});
    }
    // What can still be chosen comes first.
    std::ranges::stable_partition(entries, [](const SDraftCharacter& entry) { return !entry.Banned && !entry.Picked; });
    m_ScrollView->SetData(std::move(entries), false, false);

    const bool canAct = CanAct();
    m_SelectButton->GetNode()->SetActive(canAct);
    m_SelectText->SetText(GetML(positioning ? "SYS_REALTIME_ARENA_ML_BUTTON_05" : "SYS_REALTIME_ARENA_ML_BUTTON_03"));
    const std::string guide =
        canAct ? (positioning ? "SYS_REALTIME_ARENA_BATTLE_POSITION_MES" : "SYS_REALTIME_ARENA_CHARACTER_SELECT_MES")
        : m_IsActionEnd || match.CurrentDraftState != DRAFT_STATE::PICKPHASE
            ? "SYS_REALTIME_ARENA_OPPONENT_WAIT_MES"
            : "SYS_REALTIME_ARENA_CHARACTER_SELECT_WAIT_MES";
    m_GuideText->SetText(GetML(guide));
}

void CUIPvpDraft::OnClickCell(const SDraftCharacter& character) {
    if (!CanAct()) return;
    const CPvpRealtimeMatch& match = DraftMatch();
    if (match.CurrentDraftState == DRAFT_STATE::DECKPOSITION) {
        m_SelectAceCharacterID = character.ID;
        return Refresh();
    }
    if (character.Banned || character.Picked) return;
    m_CurrentSelectCharID = character.ID;
    Refresh();
}

void CUIPvpDraft::OnClickSelect() {
    if (!CanAct()) return;
    if (DraftMatch().CurrentDraftState == DRAFT_STATE::DECKPOSITION) return SetDeckFinish();
    if (m_CurrentSelectCharID == 0) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_REALTIME_ARENA_CHARACTER_SELECT_MES"));
        return;
    }
    CharacterSelect(m_CurrentSelectCharID);
}

void CUIPvpDraft::CharacterSelect(int id) {
    if (id == 0 || !CanAct()) return;
    // Until the answer comes nothing else is sent; the countdown runs on in case the choice is refused.
    m_IsActionEnd = true;
    Refresh();
    Run(CoCharacterSelect(DraftMatch().CurrentDraftState, id));
}

Routine CUIPvpDraft::CoCharacterSelect(DRAFT_STATE state, int id) {
    bool sent = false;
    switch (state) {
        case DRAFT_STATE::BANPHASE: sent = co_await DraftManager().Request(CPvpWebRequest_BanCharacter(id)); break;
        case DRAFT_STATE::PICKPHASE: sent = co_await DraftManager().Request(CPvpWebRequest_PickCharacter(id)); break;
        case DRAFT_STATE::LASTBANPHASE:
            sent = co_await DraftManager().Request(CPvpWebRequest_LastBanCharacter(id));
            break;
        default: break;
    }
    // A refused choice may be made again while the phase lasts.
    if (!sent && DraftMatch().CurrentDraftState == state) m_IsActionEnd = false;
    // Accepted, and no later turn has begun meanwhile: this turn's countdown has nothing left to do.
    if (sent && m_IsActionEnd && DraftMatch().CurrentDraftState == state) m_CoCountdown.Stop();
    Refresh();
}

void CUIPvpDraft::SetDeckFinish() {
    if (!CanAct()) return;
    const auto user = DraftMatch().GetMatchInfo(TEAM_TYPE::USER);
    if (!user) return;
    CPvpWebRequest_DeckPosition position;
    position.CharList = IdsOf(user->GetBattleCharacters());
    position.AceCharID = std::ranges::count(position.CharList, m_SelectAceCharacterID) > 0 ? m_SelectAceCharacterID
                         : position.CharList.empty()                                       ? 0
                                                                                           : position.CharList.front();
    m_IsActionEnd = true;
    Refresh();
    Run(CoDeckPosition(std::move(position)));
}

Routine CUIPvpDraft::CoDeckPosition(CPvpWebRequest_DeckPosition position) {
    const int ace = position.AceCharID;
    const bool sent = co_await DraftManager().Request(std::move(position));
    if (!sent) {
        // A refused order may be confirmed again, or is sent by the countdown, while the phase lasts.
        if (DraftMatch().CurrentDraftState == DRAFT_STATE::DECKPOSITION) m_IsActionEnd = false;
        co_return Refresh();
    }
    if (DraftMatch().CurrentDraftState == DRAFT_STATE::DECKPOSITION) m_CoCountdown.Stop();
    Refresh();
    if (const std::string key = LeaderKey(ace); !key.empty()) CUIManager::Instance().SimpleMessage(GetML(key));
}

bool CUIPvpDraft::OnTopSubMenuBackStep() {
    // The back key only asks to give up: the window never steps back to the matching by itself.
    Run(CoGiveUp(true));
    return true;
}

void CUIPvpDraft::RoomExit() {
    if (m_IsRoomExit) return;
    m_IsRoomExit = true;
    CloseUI();
}

Routine CUIPvpDraft::CoGiveUp(bool ask) {
    if (ask && !co_await CUIMessageBox::QuestionMessage(GetML("SYS_REALTIME_ARENA_GIVEUP_MES"))->ResultButton())
        co_return;
    if (!DraftManager().IsConnected()) co_return RoomExit();
    const bool sent = co_await DraftManager().Request(CPvpWebRequest_GiveUp());
    // Given up, the window waits for the result; a match that was never made has none to wait for.
    if (!sent && !DraftMatch().IsMatched()) RoomExit();
}

void CUIPvpDraft::NotiResult(int64_t winnerUID) {
    CUIMessageBox::CloseMessages();
    m_CoPhase.Stop();
    m_CoCountdown.Stop();
    CPVPRealTimeManager& manager = DraftManager();
    const CPvpRealtimeMatch& match = DraftMatch();
    if (match.IsPenaltyGiveUp && match.GiveupUID == manager.MyMatchUserUID && !match.IsGameReady()) {
        Run(CoPenaltyClose());
        return;
    }
    if (winnerUID > 0) {
        const bool win = winnerUID == manager.MyMatchUserUID;
        const bool giveUp = match.GiveupUID > 0;
        RoomExit();
        if (const auto result = CUIManager::Instance().GetUI<CUIPvpRealtimeResultWindow>()) result->Open(win, giveUp);
        return;
    }
    Run(CoErrorClose());
}

Routine CUIPvpDraft::CoPenaltyClose() {
    co_await CUIMessageBox::OpenMessage(GetML("SYS_PVP_REALTIME_PENALTY_DEFEAT_TITLE"),
                                        GetML("SYS_PVP_REALTIME_PENALTY_DEFEAT_MSG"))
        ->SetYes(GetML("SYS_OK"))
        ->ResultButton();
    DraftManager().PvpLogout();
    CUIManager::MoveToHome();
}

Routine CUIPvpDraft::CoErrorClose() {
    co_await CUIMessageBox::NotifyMessage(GetML("SYS_REALTIME_ARENA_BATTLE_ERROR_01"))->ResultButton();
    DraftManager().ReEnterPvpRealtime(false);
}
