#include "ui/pvp/pvp_draft.h"

#include "assets/sound_manager.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/scene/clock.h"
#include "engine/scene/random.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "ui/controls/button.h"
#include "ui/display/icons.h"
#include "ui/display/server_name.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_realtime_result.h"
#include "ui/team/skill_tooltip.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/user_frame.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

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
        case DRAFT_STATE::BANPHASE:
        case DRAFT_STATE::LASTBANPHASE: return "SYS_REALTIME_ARENA_CHARACTER_BAN_ALERT_MES";
        case DRAFT_STATE::PICKPHASE: return "SYS_REALTIME_ARENA_CHARACTER_SELECT_START_ALERT_MES";
        case DRAFT_STATE::DECKPOSITION: return "SYS_REALTIME_ARENA_TEAM_POSITION_ALERT_MES";
        default: return {};
    }
}

void PlayUISound(const char* name) { CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, name); }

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

// The countdown

void CUIPVPDraftCountdown::StartCountdown(float seconds, std::function<void()> action) {
    StopCountdown();
    m_CoStartCountdown = Run(CoStartCountdown(seconds - m_OffsetTime, std::move(action)));
}

void CUIPVPDraftCountdown::StopCountdown() { m_CoStartCountdown.Stop(); }

void CUIPVPDraftCountdown::CountdownImageColorChange(bool red) {
    m_CountdownRedImage->GetNode()->SetActive(red);
    m_CountdownBlueImage->GetNode()->SetActive(!red);
}

Routine CUIPVPDraftCountdown::CoStartCountdown(float seconds, std::function<void()> action) {
    m_CountdownTime = Time::RealNow();
    m_CountdownText->GetNode()->SetActive(true);
    CountdownImageColorChange(false);
    m_CountdownText->SetText(Format("{0}", std::max(0, int(seconds))));
    for (double elapsed = 0; elapsed < seconds; elapsed = Time::RealNow() - m_CountdownTime) {
        const Handle<Image>& image =
            m_CountdownRedImage->GetNode()->IsActive() ? m_CountdownRedImage : m_CountdownBlueImage;
        image->SetFillAmount(seconds > 0 ? 1 - std::clamp(float(elapsed / seconds), 0.0f, 1.0f) : 0);
        m_CountdownText->SetText(Format("{0}", std::max(0, int(seconds - elapsed))));
        co_await NextFrame();
    }
    m_CountdownRedImage->SetFillAmount(0);
    m_CountdownBlueImage->SetFillAmount(0);
    m_CountdownText->SetText("0");
    co_await WaitSeconds(1);
    m_CoStartCountdown = nullptr;
    if (action) action();
}

// A player

void CUIPVPDraftUserInfo::SetData(const CPvpRealtimeUserData& user) {
    const bool placement = user.IsPlacement();
    if (m_UserRankImage) {
        const auto tier = PvpTables::Instance().GetPvpRealtimeRankTemplet(user.TierPoint(), user.Rank());
        if (placement || !tier)
            CUtilUI::SetPvpTierIcon(m_UserRankImage);
        else
            CUtilUI::SetPvpTierIcon(m_UserRankImage, user.Rank() == 0 ? CUtilUI::UnrankedIconName : tier->RankingIcon);
    }
    m_UserFrame->SetData(user.FavoriteCharID, user.CostumeID, user.FusionCharID, user.FrameID);
    m_ServerNameText->SetText(CUtilUI::GetServerName(int(user.ServerGroupUID)));
    m_NameText->SetText(user.GetHeroName());
    m_RankPointText->SetText(placement ? std::string("-") : Format("{0:N0}", user.TierPoint()));
}

void CUIPVPDraftUserInfo::Release() { m_UserFrame->Release(); }

// A side

void CUIPvpDraftInfo::Release() { m_UserInfo->Release(); }

void CUIPvpDraftInfo::SetData(const CPvpUserMatchInfo* user, bool isTurn) {
    m_TurnObj->SetActive(isTurn);
    if (user) m_UserInfo->SetData(user->UserData());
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
    m_IsObserver = !DraftMatch().IsMyMatch();
    m_IsActionEnd = false;
    m_IsRoomExit = false;
    m_CurrentSelectCharID = 0;
    m_SelectAceCharacterID = 0;
    m_CoCharacterSelect = nullptr;
    m_ScrollView->OnClickAction = Guard([this](const SDraftCharacter& character) { OnClickCell(character); });
    m_SkillToolTipRoot->SetActive(false);
    m_RootNotice->SetActive(false);
    m_RootPhase->SetActive(false);
    m_Countdown->StopCountdown();
    m_Countdown->GetNode()->SetActive(false);
    Refresh();
    DraftMatch().ChangeDraftState(DRAFT_STATE::READY);
}

void CUIPvpDraft::OnClose() {
    DraftManager().DetachEvent(this);
    m_CoPhase.Stop();
    m_CoCharacterSelect.Stop();
    m_Countdown->StopCountdown();
    m_LeftInfo->Release();
    m_RightInfo->Release();
    CUIWindow::OnClose();
}

void CUIPvpDraft::HandleEvent(IEventType type, const EventArgs& args) {
    switch (type) {
        case IEventType::PVP_REAL_TIME_CHANGE_DRAFT: return StartPhase(EventArg<DRAFT_STATE>(args, 0));
        case IEventType::PVP_REAL_TIME_PICK_CHARACTER:
            // Either side's pick lands in its panel with a sound.
            PlayUISound("Ui_PVP_Character_Select");
            m_IsActionEnd = false;
            m_CurrentSelectCharID = 0;
            return Refresh();
        case IEventType::PVP_REAL_TIME_PICK_CHARACTER_READ:
            if (DraftMatch().IsPickable()) StartCountdown(float(DraftConfig(GAME_CONFIG::REALTIME_ARENA_SELECT_COOL)));
            return Refresh();
        case IEventType::PVP_REAL_TIME_NOTI_BAN_CHARACTER:
            // The bans are revealed together.
            PlayUISound("Ui_PVP_Character_Ban");
            return Refresh();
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
    m_Countdown->StopCountdown();
    // Nothing is chosen until the phase has been shown.
    m_IsActionEnd = true;
    Refresh();
    m_CoPhase = Run(CoChangeDraftState(state));
}

Routine CUIPvpDraft::SetPhaseText(const std::string& text) {
    PlayUISound(DraftMatch().CurrentDraftState == DRAFT_STATE::BANPHASE ? "UI_PopUp_Open_01" : "Ui_PVP_Text_Phase");
    m_RootNotice->SetActive(true);
    m_RootPhase->SetActive(true);
    m_RootBattleCountdown->SetActive(false);
    m_PhaseText->SetText(text);
    m_RootPhase->SetLocalScale(Vec3(1, 0, 1));
    co_await Tweens::Scale(m_RootPhase, Vec3(1, 1, 1), 0.25f);
    co_await WaitSeconds(0.9f);
    co_await Tweens::Scale(m_RootPhase, Vec3(1, 0, 1), 0.2f);
    m_RootPhase->SetActive(false);
    m_RootNotice->SetActive(false);
}

Routine CUIPvpDraft::CoChangeDraftState(DRAFT_STATE state) {
    if (state != DRAFT_STATE::READY && state != DRAFT_STATE::BANPHASE) co_await WaitSeconds(2);
    m_CurrentSelectCharID = 0;
    if (state == DRAFT_STATE::COMPLETE) {
        m_IsActionEnd = false;
        m_Countdown->StopCountdown();
        m_Countdown->GetNode()->SetActive(false);
        Refresh();
        co_await CoBattleStartCountdown();
        DraftManager().StartBattlePvpRealTime();
        co_return;
    }
    const std::string banner = PhaseKey(state);
    m_CoPhaseText.Stop();
    if (!banner.empty()) m_CoPhaseText = Run(SetPhaseText(GetML(banner)));
    m_IsActionEnd = false;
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
        default: co_return;
    }
}

Routine CUIPvpDraft::CoBattleStartCountdown() {
    // A phase's banner still on its way out must not take the count down with it.
    m_CoPhaseText.Stop();
    m_RootNotice->SetActive(true);
    m_RootPhase->SetActive(false);
    m_RootBattleCountdown->SetActive(true);
    const int count = DraftConfig(GAME_CONFIG::REALTIME_ARENA_BATTLE_START_DELAY_SEC);
    const double start = Time::RealNow();
    int shown = count;
    const auto pulse = [this] {
        m_BattleCountdown->GetNode()->SetLocalScale(Vec3(1, 1, 1));
        Tweens::PunchScale(m_BattleCountdown->GetNode(), Vec3(0.4f, 0.4f, 0), 0.4f);
    };
    m_BattleCountdown->SetText(Format("{0}", shown));
    pulse();
    for (double remaining = count; remaining > 0; remaining = start + count - Time::RealNow()) {
        if (const int whole = int(std::ceil(remaining)); whole != shown) {
            shown = whole;
            m_BattleCountdown->SetText(Format("{0}", shown));
            pulse();
        }
        co_await NextFrame();
    }
    // The count ends on one: the battle begins as it would reach nought.
    m_BattleCountdown->SetText("1");
    PlayUISound("Ui_PVP_Ready_Fin");
    co_await WaitRealSeconds(2);
}

void CUIPvpDraft::StartCountdown(float seconds) {
    m_Countdown->GetNode()->SetActive(true);
    m_Countdown->StartCountdown(seconds, [this] { CountdownFinish(); });
    m_Countdown->CountdownImageColorChange(!CanAct());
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
            if (const auto user = match.GetMatchInfo(TEAM_TYPE::USER)) {
                const CharacterList picks = user->GetPickCharacterList();
                for (const int id : match.ExceptCharacter(DraftableOf(*user)))
                    if (!CCharacterInventory::IsIncompatibleCharacterCombination(picks, user->GetCharacterData(id)))
                        candidates.push_back(id);
            }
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
            std::vector<Row<CCharacterTemplet>> heroes;
            for (const auto hero : CharacterTables::Instance().GetAllPlayerableCharacters())
                if (hero->BasicStar != 1 && !banned.contains(hero->ID) && !manager.IsElementOrClassBanned(hero->ID))
                    heroes.push_back(hero);
            // Those the match bans already first, then the heroes known by a nickname, then by their stars.
            const CharacterTables& tables = CharacterTables::Instance();
            std::ranges::stable_sort(heroes, std::greater<>(), [&](const Row<CCharacterTemplet>& hero) {
                return std::tuple(match.IsExistBan(hero->ID), tables.GetCharacterVisibleNickNameByID(hero->ID),
                                  hero->BasicStar == 3, hero->BasicStar == 2);
            });
            std::vector<int> ids;
            for (const auto& hero : heroes) ids.push_back(hero->ID);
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
    if (id == 0 || m_IsRoomExit || !CanAct() || m_CoCharacterSelect) return;
    const CPvpRealtimeMatch& match = DraftMatch();
    if (match.CurrentDraftState == DRAFT_STATE::PICKPHASE) {
        const auto user = match.GetMatchInfo(TEAM_TYPE::USER);
        if (user && CCharacterInventory::IsIncompatibleCharacterCombination(user->GetPickCharacterList(),
                                                                            user->GetCharacterData(id))) {
            CCharacterInventory::NotifyIncompatibleCharacters();
            return;
        }
    }
    // Until the answer comes nothing else is sent; the countdown runs on in case the choice is refused.
    m_IsActionEnd = true;
    Refresh();
    m_CoCharacterSelect = Run(CoCharacterSelect(match.CurrentDraftState, id));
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
    // Accepted, and no later turn has begun meanwhile: the countdown runs on for the other side, in red.
    if (sent && m_IsActionEnd && DraftMatch().CurrentDraftState == state) m_Countdown->CountdownImageColorChange(true);
    m_CoCharacterSelect = nullptr;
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
    PlayUISound("UI_Enter_Lobby");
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
    if (DraftMatch().CurrentDraftState == DRAFT_STATE::DECKPOSITION) m_Countdown->CountdownImageColorChange(true);
    Refresh();
    if (const std::string key = LeaderKey(ace); !key.empty()) CUIManager::Instance().SimpleMessage(GetML(key));
}

bool CUIPvpDraft::OnTopSubMenuBackStep() {
    // The back key only closes the tooltip or asks to give up: the window never steps back to the matching by
    // itself.
    if (m_SkillToolTipRoot->IsActive()) {
        OnClickBuffInfoClose();
        return true;
    }
    GiveUpMatch(true);
    return true;
}

void CUIPvpDraft::GiveUpMatch(bool showPopup) { Run(CoGiveUp(showPopup)); }

void CUIPvpDraft::OnClickBuffInfo(const std::string& icon, const std::string& name, const std::string& description) {
    m_SkillToolTipRoot->SetActive(true);
    m_SkillToolTipPopup->SetDataCustomBuff(icon, name, description, 0, 0, false);
}

void CUIPvpDraft::OnClickBuffInfoClose() { m_SkillToolTipRoot->SetActive(false); }

void CUIPvpDraft::OnClickGlobalBanInfo() {
    // The heroes that the league bans this week, by name; none may be banned or picked in the draft.
    std::string names;
    for (const int id : DraftManager().GetTotalBan())
        if (const auto hero = CharacterTables::Instance().GetCharacterTemplet(id))
            names += (names.empty() ? "" : ", ") + hero->NameIDSymbol.GetText();
    CUIManager::Instance().SimpleMessage(Wording(names.empty() ? GetML("SYS_PVP_REALTIME_BAN_DESC_01") : names));
}

void CUIPvpDraft::RoomExit() {
    if (m_IsRoomExit) return;
    m_IsRoomExit = true;
    CloseUI();
}

Routine CUIPvpDraft::CoGiveUp(bool ask) {
    if (ask && !co_await CUIMessageBox::QuestionMessage(
                    GetML(m_IsObserver ? "SYS_FRIENDSHIP_ARENA_WATCH_END_MES" : "SYS_REALTIME_ARENA_GIVEUP_MES"))
                    ->ResultButton())
        co_return;
    if (!DraftManager().IsConnected()) co_return RoomExit();
    if (m_IsObserver) {
        // A spectator only leaves the room; the match goes on without them.
        if (co_await DraftManager().Request(CPvpWebRequest_RoomExit())) {
            CUIManager::Instance().RemoveOpenedWindowStep("CUIPvpFriendly");
            RoomExit();
        }
        co_return;
    }
    const bool sent = co_await DraftManager().Request(CPvpWebRequest_GiveUp());
    // Given up, the window waits for the result; a match that was never made has none to wait for.
    if (!sent && !DraftMatch().IsMatched()) RoomExit();
}

void CUIPvpDraft::NotiResult(int64_t winnerUID) {
    CUIMessageBox::CloseMessages();
    m_CoPhase.Stop();
    m_Countdown->StopCountdown();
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
