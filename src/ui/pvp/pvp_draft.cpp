/*
 * Runs the draft window of a realtime arena match through free ban, picks, last ban and team
 * placement up to the start of battle, and supplies its list cells, countdown and player panel. A
 * change of draft state reaches HandleEvent, and StartPhase then runs a coroutine that sets up the
 * panel for that state. Panels hand back a chosen hero or a timeout, and both lead to a request to
 * the server. m_IsActionEnd records that this side has acted, so later choices in the phase are
 * dropped. Replies are checked against the current state, because the phase can change while a
 * request is under way.
 */
#include "ui/pvp/pvp_draft.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/scene/clock.h"
#include "engine/scene/random.h"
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
#include "player/player.h"
#include "ui/controls/tween.h"
#include "ui/controls/tween_group.h"
#include "ui/display/icons.h"
#include "ui/display/server_name.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_draft_add_ban.h"
#include "ui/pvp/pvp_draft_deck.h"
#include "ui/pvp/pvp_draft_free_ban.h"
#include "ui/pvp/pvp_draft_select.h"
#include "ui/pvp/pvp_notice.h"
#include "ui/pvp/pvp_realtime_ban.h"
#include "ui/pvp/pvp_realtime_result.h"
#include "ui/team/skill_tooltip.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/user_frame.h"

#include <algorithm>
#include <cmath>

// What the phases share

namespace PvpDraft {

CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }
CPvpRealtimeMatch& Match() { return Manager().PvpRealtimeMatch(); }
int Config(GAME_CONFIG key) { return GameConfigTables::Instance().GetGameConfigValue(key); }
// The config counts places from 1 and the lists count from 0: a value of 3 gives index 2, while 0
// gives -1, which AutomaticChoice reads as no guarded place.
int BanGuardIndex() { return Config(GAME_CONFIG::PVP_REALTIME_BAN_GUARD_SLOT) - 1; }

// Null entries and the hero given as except are left out: with limited picks 11 and 12 and an
// ordinary pick 13, except 12 gives 1.
int LimitedCount(const CPvpUserMatchInfo& side, int except) {
    int count = 0;
    for (const auto& character : side.GetPickCharacterList())
        if (character && character->ID() != except && character->IsLimitCharacter()) ++count;
    return count;
}

// Without a schedule the level is 0, the same as having no dissonance.
int DissonanceLevel(int limitedCount) {
    const auto schedule = Manager().PVPRealTimeScheduleTemplet();
    return schedule ? schedule->GetDissonanceBuffLevel(limitedCount) : 0;
}

// An empty sprite name hides the icon and skips the lookup, so callers can pass the name of a
// missing buff as it is.
void ShowBuffIcon(const Handle<Image>& image, const std::string& sprite) {
    if (!image) return;
    image->GetNode()->SetActive(!sprite.empty());
    if (!sprite.empty())
        image->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_SKILL, sprite));
}

void PlayUISound(const char* name) { CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, name); }

/// What the ace's class brings the squad, told when the order is accepted.
std::string LeaderKey(int aceID) {
    const auto hero = CharacterTables::Instance().GetCharacterTemplet(aceID);
    // A hero the table does not know is treated as CCT_NONE and ends in the default case. The
    // empty key tells CoDeckPosition not to look up a text.
    switch (hero ? hero->Class : CHARACTER_CLASS_TYPE::CCT_NONE) {
        case CHARACTER_CLASS_TYPE::CCT_DEFENDER: return "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_04";
        case CHARACTER_CLASS_TYPE::CCT_ATTACKER: return "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_01";
        case CHARACTER_CLASS_TYPE::CCT_RANGER: return "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_03";
        case CHARACTER_CLASS_TYPE::CCT_MAGE: return "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_02";
        case CHARACTER_CLASS_TYPE::CCT_PRIEST: return "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_05";
        default: return {};
    }
}

}  // namespace PvpDraft

namespace {

using namespace PvpDraft;

int DrawOne(const std::vector<int>& candidates) {
    // 0 means that nothing could be drawn; CountdownFinish tests for it before sending a choice.
    if (candidates.empty()) return 0;
    return candidates.at(size_t(Random::Rules().Range(0, int(candidates.size()))));
}

}  // namespace

// A cell of the lists

void CUIPvpDraftScrollCell::Release() {
    // The pooled thumbnail goes back, so that the next binding takes a fresh one.
    if (m_CharacterThumbnail) CExtension::ReturnObject(m_CharacterThumbnail);
    m_CharacterThumbnail = nullptr;
}

void CUIPvpDraftScrollCell::UpdateContent(const SDraftCharacter& data) {
    m_Data = data;
    const CPvpRealtimeMatch& match = Match();
    // Recycled cells stand in any order; their names tell what can still be chosen.
    const bool picked = match.IsExistPick(data.CharID);
    const bool banned = match.IsExistBan(data.CharID);
    GetNode()->SetName(picked || banned ? "Taken" : "Hero");
    // A cell keeps its thumbnail from one binding to the next and takes one when it has none. In
    // states other than pick and ban none is taken, which is why the lines below test the handle
    // before dimming.
    if (!m_CharacterThumbnail &&
        (data.DraftState == DRAFT_STATE::PICKPHASE || data.DraftState == DRAFT_STATE::BANPHASE))
        m_CharacterThumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent->GetNode());
    // The pick list binds the player's own copy of the hero, while the ban list binds the bare id
    // and needs no entry in the inventory.
    if (data.DraftState == DRAFT_STATE::PICKPHASE) {
        m_CharacterThumbnail->SetData(CPlayer::CharacterInventory().GetCharacterByID(data.CharID));
        m_CharacterThumbnail->SetDim(false);
    } else if (data.DraftState == DRAFT_STATE::BANPHASE) {
        m_CharacterThumbnail->SetData(data.CharID, 0, 0, 0);
        m_CharacterThumbnail->SetDim(false);
    }
    m_PickObj->SetActive(picked);
    // Each binding clears the dim first and sets it here for a picked hero, so a recycled cell
    // does not carry over the look of its previous hero.
    if (picked && m_CharacterThumbnail) m_CharacterThumbnail->SetDim(true);
    m_BanObj->SetActive(banned);
    UpdateSelection();
}

void CUIPvpDraftScrollCell::UpdateSelection() {
    // The cell does not store whether it is chosen; it asks the view by its data index, through
    // the function set in InitializeCell. Without a thumbnail or that function the mark stays as
    // it was.
    if (m_CharacterThumbnail && IsSelectFunc) m_SelectImage->SetActive(IsSelectFunc(DataIndex));
}

void CUIPvpDraftScrollCell::SelectBan(bool on) { m_SelectImage->SetActive(on); }

// Matches by hero id rather than by index, so it holds whichever row the recycled cell stands for
// at the moment.
void CUIPvpDraftScrollCell::UpdateBanList(int characterID) { m_SelectImage->SetActive(characterID == m_Data.CharID); }

void CUIPvpDraftScrollCell::OnPointerDown(const PointerEvent&) { LongPressStart(m_LongPressDelay); }

void CUIPvpDraftScrollCell::OnPointerUp(const PointerEvent&) { LongPressEnd(); }

void CUIPvpDraftScrollView::InitializeCell(Handle<CUIReuseCell<SDraftCharacter>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // The selection lives in the view and the cells ask for it, so changing one index and
    // refreshing is enough to move the mark. A cell that lacks one of the two interfaces goes
    // without that feature.
    if (auto* select = dynamic_cast<IReuseCellSelect*>(cell.Get()))
        select->IsSelectFunc = [this](int index) { return index == m_CurrentSelectIndex; };
    if (auto* press = dynamic_cast<IReuseCellPress*>(cell.Get()))
        press->OnLongPressAction = Guard([this](int index) {
            // The press reports an index, which is turned into its entry here. An index outside
            // the present data, or a view without an action, does nothing.
            if (const auto action = OnLongPressAction; action && index >= 0 && index < int(CellData()->size()))
                action(CellData()->at(size_t(index)));
        });
}

void CUIPvpDraftScrollView::SelectCharacter(int characterID) {
    // Clearing first means that an id of 0, or one that is not in the list, ends with no
    // selection. With heroes {5, 8, 9}, id 8 selects index 1 and id 6 leaves -1.
    m_CurrentSelectIndex = -1;
    if (characterID != 0) {
        const auto& entries = *CellData();
        const auto found = std::ranges::find(entries, characterID, &SDraftCharacter::CharID);
        if (found != entries.end()) m_CurrentSelectIndex = int(found - entries.begin());
    }
    UpdateCells();
}

void CUIPvpDraftScrollView::AddSelectedCharacter(const std::vector<int>* ids) {
    // Null leaves the marked heroes as they are, whereas an empty list clears them.
    if (!ids) return;
    m_SelectedItems = {ids->begin(), ids->end()};
    UpdateCells();
}

void CUIPvpDraftScrollView::ClearSelectItems() {
    m_SelectedItems.clear();
    UpdateCellsSelection();
}

void CUIPvpDraftScrollView::Release() {
    CUIReuseScrollView::Release();
    // Reset before ClearSelectItems, because that call refreshes the selection of the cells and
    // should find no index chosen.
    m_CurrentSelectIndex = -1;
    ClearSelectItems();
}

// The countdown

void CUIPVPDraftCountdown::StartCountdown(float seconds, std::function<void()> action) {
    StopCountdown();
    // The offset shortens the count: 30 seconds with an offset of 2 run for 28, and the action
    // follows one second after the zero is shown. Stopping the old routine first keeps its action
    // from firing alongside the new one.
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
    // Elapsed time is measured from the start and not added up per frame, so a slow frame makes
    // the display jump ahead instead of lengthening the count. A duration of zero or less skips
    // the loop.
    for (double elapsed = 0; elapsed < seconds; elapsed = Time::RealNow() - m_CountdownTime) {
        // The image is looked up each frame, so a colour change during the count carries on with
        // the right fill.
        const Handle<Image>& image =
            m_CountdownRedImage->GetNode()->IsActive() ? m_CountdownRedImage : m_CountdownBlueImage;
        // The fill runs from full to empty: 2.5 seconds into a count of 10 it is 0.75, and the
        // text below shows 7, since the fraction is cut off.
        image->SetFillAmount(seconds > 0 ? 1 - std::clamp(float(elapsed / seconds), 0.0f, 1.0f) : 0);
        m_CountdownText->SetText(Format("{0}", std::max(0, int(seconds - elapsed))));
        co_await NextFrame();
    }
    m_CountdownText->SetText("0");
    co_await WaitSeconds(1);
    // The handle is cleared before the action runs, so an action that starts the next countdown
    // does not stop the routine it is called from.
    m_CoStartCountdown = nullptr;
    if (action) action();
}

// A player

void CUIPVPDraftUserInfo::SetData(const CPvpRealtimeUserData& user) {
    const bool placement = user.IsPlacement();
    if (m_UserRankImage) {
        const auto tier = PvpTables::Instance().GetPvpRealtimeRankTemplet(user.Tier());
        // A player in placement, or a tier the table lacks, gets the default icon. Outside
        // placement a rank of 0 takes the unranked icon even though the tier has one of its own.
        if (placement || !tier)
            CUtilUI::SetPvpTierIcon(m_UserRankImage);
        else
            CUtilUI::SetPvpTierIcon(m_UserRankImage, user.Rank() == 0 ? CUtilUI::UnrankedIconName : tier->RankingIcon);
    }
    m_UserFrame->SetData(user.FavoriteCharID, user.CostumeID, user.FusionCharID, user.FrameID);
    m_ServerNameText->SetText(CUtilUI::GetServerName(int(user.ServerGroupUID)));
    m_NameText->SetText(user.GetHeroName());
    m_RankPointText->SetText(placement ? std::string("-") : std::to_string(user.TierPoint()));
}

void CUIPVPDraftUserInfo::Release() { m_UserFrame->Release(); }

// The window

TextHash CUIPvpDraft::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_REALTIME_ARENA"); }

void CUIPvpDraft::MakeTopMenuMask() { m_maskTopMenuHashSet = {TOPMENU_MASKTYPE::TT_NONE}; }

void CUIPvpDraft::Open(bool alwaysBlack) {
    IsAlwaysUseBlack = alwaysBlack;
    OpenUI();
}

void CUIPvpDraft::OnOpen() {
    CUIWindow::OnOpen();
    Manager().AttachEvent(this);
    InitData();
    InitUI();
    CSoundManager::Instance()->PlayBGM("RTPVP_BanPick_Intro", "RTPVP_BanPick");
    // Comes last, so that a phase event raised by this change finds the window attached and its
    // panels reset.
    Match().ChangeDraftState(DRAFT_STATE::READY);
}

void CUIPvpDraft::InitData() {
    // A match that is not the player's own is watched. The flag keeps timeouts from choosing,
    // keeps a placement from being sent, and turns giving up into leaving the room.
    m_IsObserver = !Match().IsMyMatch();
    m_IsRoomExit = false;
    m_IsActionEnd = false;
    m_CoCharacterSelect = nullptr;
}

void CUIPvpDraft::InitUI() {
    // Runs on opening and again as a state begins, COMPLETE excepted, so a phase starts with
    // everything hidden and shows what it needs.
    m_FreeBan->GetNode()->SetActive(false);
    m_CharacterSelect->GetNode()->SetActive(false);
    m_AddBan->GetNode()->SetActive(false);
    m_DeckPosition->GetNode()->SetActive(false);
    m_SkillToolTipRoot->SetActive(false);
    m_RootNotice->SetActive(false);
    m_RootPhase->SetActive(false);
}

void CUIPvpDraft::ReleaseUI() {
    m_FreeBan->Release();
    m_CharacterSelect->Release();
    m_AddBan->Release();
    m_DeckPosition->Release();
    if (m_NoticePopup) m_NoticePopup->Close();
    m_NoticePopup = nullptr;
}

void CUIPvpDraft::OnClose() {
    // Detached first, so that no match event can begin a new phase while the routines are stopped
    // and the panels released.
    Manager().DetachEvent(this);
    m_CoPhase.Stop();
    m_CoPhaseText.Stop();
    m_CoCharacterSelect.Stop();
    ReleaseUI();
    // The global ban window is opened on its own from OnClickGlobalBanInfo and is not among the
    // panels ReleaseUI handles, so it is closed separately.
    if (const auto bans = CUIManager::Instance().FindOpen<CUIPVPRealtimeGlobalBan>()) bans->Close();
    CUIWindow::OnClose();
}

bool CUIPvpDraft::WaitsOnOpponent() const {
    const CPvpRealtimeMatch& match = Match();
    // Picks go by turns, so there the turn decides. In the other phases both sides act at the same
    // time, and this side waits once its own action has gone through.
    return match.CurrentDraftState == DRAFT_STATE::PICKPHASE ? !match.IsMyTurn() : m_IsActionEnd;
}

void CUIPvpDraft::HandleEvent(IEventType type, const EventArgs& args) {
    switch (type) {
        case IEventType::PVP_REAL_TIME_PICK_CHARACTER:
            // A pick moves the draft on, so the flag set by this side's last pick is cleared;
            // otherwise CharacterSelect would drop its next one.
            m_IsActionEnd = false;
            return m_CharacterSelect->UpdateCharacterSelectItem(EventArg<int>(args, 0));
        case IEventType::PVP_REAL_TIME_NOTI_BAN_CHARACTER:
            // Both bans are revealed together.
            if (m_FreeBan->GetNode()->IsActive()) return m_FreeBan->PhaseEnd();
            if (m_AddBan->GetNode()->IsActive()) m_AddBan->PhaseEnd();
            return;
        case IEventType::PVP_REAL_TIME_CHANGE_DRAFT: return StartPhase(EventArg<DRAFT_STATE>(args, 0));
        case IEventType::PVP_REAL_TIME_WAIT_OPPONENT:
            if (EventArg<bool>(args, 0)) {
                // A repeated event does not open a second notice, and a player who still has to
                // act is not told to wait.
                if ((m_NoticePopup && m_NoticePopup->IsOpen) || !WaitsOnOpponent()) return;
                m_NoticePopup = CUIManager::Instance().GetUI<CUIPvpRealtimeNoticePopup>();
                if (m_NoticePopup) m_NoticePopup->Open();
                return;
            }
            if (m_NoticePopup) m_NoticePopup->Close();
            m_NoticePopup = nullptr;
            return;
        case IEventType::PVP_REAL_TIME_LOGIN_FAIL:
            CUIManager::Instance().CloseAllNotification();
            return CUIManager::MoveToHome();
        case IEventType::PVP_REAL_TIME_PICK_CHARACTER_READ:
            if (Match().IsPickable()) m_CharacterSelect->UpdateCharacterSelectionReadyUI(true);
            return;
        case IEventType::PVP_REAL_TIME_NOTI_RESULT: return NotiResult(EventArg<int64_t>(args, 0));
        default: return;
    }
}

void CUIPvpDraft::StartPhase(DRAFT_STATE state) {
    // A phase's routine still waiting must not act on the next one.
    m_CoPhase.Stop();
    // The ready state begins the free ban as it starts: the handle kept is the one of the phase begun last.
    const int started = ++m_PhasesStarted;
    const RoutineHandle phase = Run(ChangeDraftState(state));
    // READY counts as 1 and, while Run is still starting it, moves the match to BANPHASE. That
    // nested call counts 2 and stores its own handle. Back here 1 no longer equals 2, so the
    // finished READY routine does not replace the live one.
    if (started == m_PhasesStarted) m_CoPhase = phase;
}

Routine CUIPvpDraft::SetPhaseText(std::string text) {
    PlayUISound(Match().CurrentDraftState == DRAFT_STATE::BANPHASE ? "UI_PopUp_Open_01" : "Ui_PVP_Text_Phase");
    m_RootNotice->SetActive(true);
    m_RootPhase->SetActive(true);
    // The phase text and the battle countdown share the notice root, so one is hidden when the
    // other is shown.
    m_RootBattleCountdown->SetActive(false);
    m_PhaseText->SetText(text);
    // With no tween group to play the routine ends at once, so the free ban that waits for it is
    // not held up.
    if (const auto group = m_TweenGroupPlayer->Play("PhaseText")) co_await group->WaitForCompletion();
}

Routine CUIPvpDraft::CoTimerSound() {
    co_await WaitRealSeconds(0.55f);
    PlayUISound("UI_Effect_Fusion_Enhance");
}

Routine CUIPvpDraft::ChangeDraftState(DRAFT_STATE state) {
    // The panels of the phase before stay up for these two seconds, as InitUI hides them further
    // down. READY and the free ban have nothing to leave standing and start directly.
    if (state != DRAFT_STATE::READY && state != DRAFT_STATE::BANPHASE) co_await WaitSeconds(2);
    if (state == DRAFT_STATE::COMPLETE) {
        m_IsActionEnd = false;
        // This path returns before InitUI, so what the placement phase showed stays up during the
        // battle countdown.
        m_DeckPosition->PhaseComplete();
        co_await CoBattleStartCountdown();
        Manager().StartBattlePvpRealTime();
        co_return;
    }
    InitUI();
    // Replaces a banner that is still running and returns the new handle, so that a phase can
    // either wait for the banner or build its panel beneath it.
    const auto banner = [this](const char* key) {
        m_CoPhaseText.Stop();
        m_CoPhaseText = Run(SetPhaseText(GetML(key)));
        return m_CoPhaseText;
    };
    const auto timeOut = Guard([this] { CountdownFinish(); });
    const auto choose = Guard([this](int id) { CharacterSelect(id); });
    const BuffAction buff = Guard([this](const std::string& icon, const std::string& name, const std::string& desc) {
        OnClickBuffInfo(icon, name, desc);
    });
    switch (state) {
        case DRAFT_STATE::READY: Match().ChangeDraftState(DRAFT_STATE::BANPHASE); co_return;
        case DRAFT_STATE::BANPHASE: {
            const RoutineHandle shown = banner("SYS_REALTIME_ARENA_CHARACTER_BAN_ALERT_MES");
            // The free ban waits until the banner is done before its panel is set up; the later
            // phases do not wait.
            co_await Until([shown] { return !shown; });
            m_IsActionEnd = false;
            m_FreeBan->Init(Match().GetMatchInfo(TEAM_TYPE::USER), Match().GetMatchInfo(TEAM_TYPE::ENEMY), timeOut,
                            choose, m_IsObserver);
            m_TweenGroupPlayer->Play("FreeBanEnter");
            co_return;
        }
        case DRAFT_STATE::PICKPHASE: {
            // Cleared before Init hands out the callbacks, so that the first choice or timeout of
            // this phase is not dropped as already done.
            m_IsActionEnd = false;
            banner("SYS_REALTIME_ARENA_CHARACTER_SELECT_START_ALERT_MES");
            m_CharacterSelect->Init(timeOut, choose, m_IsObserver, buff);
            co_await WaitSeconds(0.3f);
            m_CharacterSelect->ShowBottomInfoUI();
            m_TweenGroupPlayer->Play("CharacterSelectSlot");
            co_await WaitSeconds(0.5f);
            m_CharacterSelect->ShowTopInfoUI();
            // Started without waiting, so the sound falls 0.55 seconds into the entrance instead
            // of delaying it.
            Run(CoTimerSound());
            if (const auto group = m_TweenGroupPlayer->Play("CharacterSelectEnter"))
                co_await group->WaitForCompletion();
            // Reached when the entrance tween has finished, at least 0.8 seconds after Init
            // because of the two waits above.
            m_CharacterSelect->UpdateSelectTime();
            co_return;
        }
        case DRAFT_STATE::LASTBANPHASE:
            m_IsActionEnd = false;
            banner("SYS_REALTIME_ARENA_CHARACTER_BAN_ALERT_MES");
            m_AddBan->Init(timeOut, choose, m_IsObserver, buff);
            co_return;
        case DRAFT_STATE::DECKPOSITION:
            banner("SYS_REALTIME_ARENA_TEAM_POSITION_ALERT_MES");
            // A spectator has no team to arrange: the last ban panel shows this phase for them,
            // and the placement panel is not set up.
            if (m_IsObserver) {
                m_AddBan->ShowDeckPositionPhase();
                co_return;
            }
            m_IsActionEnd = false;
            m_DeckPosition->Init(timeOut, Guard([this](int step) { OnDeckPositionStep(step); }), m_IsObserver, buff);
            co_return;
        default: co_return;
    }
}

void CUIPvpDraft::OnDeckPositionStep(int step) {
    if (step == 0) {
        m_CoPhaseText.Stop();
        m_CoPhaseText = Run(SetPhaseText(GetML("SYS_REALTIME_ARENA_TL_BUTTON_02")));
        return;
    }
    // Step 1 sends the placement by the same way as a timeout; steps other than 0 and 1 are
    // ignored.
    if (step == 1) SetDeckFinish();
}

Routine CUIPvpDraft::CoBattleStartCountdown() {
    m_CoPhaseText.Stop();
    m_RootNotice->SetActive(true);
    m_RootPhase->SetActive(false);
    m_RootBattleCountdown->SetActive(true);
    const int count = Config(GAME_CONFIG::REALTIME_ARENA_BATTLE_START_DELAY_SEC);
    const double start = Time::RealNow();
    int shown = count;
    m_BattleCountdown->SetText(Format("{0}", shown));
    m_CountTween->Play();
    // Rounding up keeps each number for a full second: with a count of 5, 4.6 seconds remaining
    // still shows 5, and 3.8 changes it to 4 and plays the tween once.
    for (double remaining = count; remaining > 0; remaining = start + count - Time::RealNow()) {
        if (const int whole = int(std::ceil(remaining)); whole != shown) {
            shown = whole;
            m_BattleCountdown->SetText(Format("{0}", shown));
            m_CountTween->Play();
        }
        co_await NextFrame();
    }
    // The count ends on one: the battle begins as it would reach nought.
    m_BattleCountdown->SetText("1");
    PlayUISound("Ui_PVP_Ready_Fin");
    co_await WaitRealSeconds(2);
}

void CUIPvpDraft::CountdownFinish() {
    // A timeout after this side has acted changes nothing.
    if (m_IsActionEnd) return;
    CPvpRealtimeMatch& match = Match();
    const DRAFT_STATE state = match.CurrentDraftState;
    // AddPenaltyCount stands last because it is meant to run once the other tests have passed:
    // spectators, friendly matches and the opponent's turn add no penalty. When it returns true,
    // no automatic choice follows.
    if (!m_IsObserver && Manager().MatchType() != MATCH_TYPE::FRIENDLY && state != DRAFT_STATE::NONE &&
        (state != DRAFT_STATE::PICKPHASE || match.IsMyTurn()) && match.AddPenaltyCount())
        return;
    if (m_IsObserver) return;
    int selected = 0;
    switch (state) {
        case DRAFT_STATE::BANPHASE: selected = m_FreeBan->CurrentSelectCharID(); break;
        case DRAFT_STATE::PICKPHASE:
            if (!match.IsMyTurn()) return;
            selected = m_CharacterSelect->CurrentSelectCharID();
            break;
        case DRAFT_STATE::LASTBANPHASE: selected = m_AddBan->CurrentSelectCharID(); break;
        // Placement has no single hero to choose, so the arrangement is sent as it stands in the
        // panel.
        case DRAFT_STATE::DECKPOSITION: return SetDeckFinish();
        default: return;
    }
    const int choice = AutomaticChoice(state, selected);
    // With no hero left to ban or to pick the match cannot go on: it is given up without asking. A last ban with
    // nothing to take takes nothing.
    if (choice == 0 && state != DRAFT_STATE::LASTBANPHASE) {
        CDebug::LogError("The draft has nothing left to choose.");
        return GiveUpMatch(false);
    }
    CharacterSelect(choice);
}

int CUIPvpDraft::AutomaticChoice(DRAFT_STATE state, int selected) {
    // A hero already highlighted in the panel is taken as the choice; the draw is for a player who
    // has marked none.
    if (selected != 0) return selected;
    const CPvpRealtimeMatch& match = Match();
    std::vector<int> candidates;
    switch (state) {
        case DRAFT_STATE::BANPHASE:
            for (const auto hero : CharacterTables::Instance().GetAllPlayerableCharacters())
                candidates.push_back(hero->ID);
            return DrawOne(match.ExceptCharacter(candidates));
        case DRAFT_STATE::PICKPHASE:
            if (const auto user = match.GetMatchInfo(TEAM_TYPE::USER)) {
                const CharacterList picks = user->GetPickCharacterList();
                std::vector<int> owned;
                // Heroes whose BasicStar is 1 are left out of the draw.
                for (const auto& character : user->m_CharacterList)
                    if (character && character->Templet && character->BasicStar() != 1)
                        owned.push_back(character->ID());
                // The draw follows the same rule about incompatible heroes as CharacterSelect. A
                // hero that broke it would be refused there, and the timeout would end without a
                // pick.
                for (const int id : match.ExceptCharacter(owned))
                    if (!CCharacterInventory::IsIncompatibleCharacterCombination(picks, user->GetCharacterData(id)))
                        candidates.push_back(id);
            }
            return DrawOne(candidates);
        case DRAFT_STATE::LASTBANPHASE:
            if (const auto enemy = match.GetMatchInfo(TEAM_TYPE::ENEMY)) {
                candidates = enemy->m_PickCharacterIDList;
                // Without a guarded place every pick of the opponent can be drawn.
                const int guard = BanGuardIndex();
                // The guard is a position, not an id: picks {4, 7, 9} with index 1 leave {4, 9}.
                // The erase works on a copy, so the opponent's own list is untouched.
                if (guard >= 0 && size_t(guard) < candidates.size())
                    candidates.erase(candidates.begin() + std::ptrdiff_t(guard));
            }
            return DrawOne(candidates);
        default: return 0;
    }
}

void CUIPvpDraft::CharacterSelect(int id) {
    // Taps and timeouts both come through here. An id of 0, a phase already acted in or a room
    // already left drops the choice without a message.
    if (id == 0 || m_IsActionEnd || m_IsRoomExit) return;
    const CPvpRealtimeMatch& match = Match();
    if (match.CurrentDraftState == DRAFT_STATE::PICKPHASE) {
        const auto side = match.GetMatchInfoByUID(match.CurrentOrderUserUID);
        const auto user = match.GetMatchInfo(TEAM_TYPE::USER);
        // Checked before anything is sent, so an incompatible hero costs no request and the player
        // can choose another in the same turn.
        if (side && user &&
            CCharacterInventory::IsIncompatibleCharacterCombination(side->GetPickCharacterList(),
                                                                    user->GetCharacterData(id))) {
            CCharacterInventory::NotifyIncompatibleCharacters();
            return;
        }
    }
    // One choice at a time; a second tap while it is on its way is dropped.
    if (m_CoCharacterSelect) return;
    m_CoCharacterSelect = Run(CoCharacterSelect(id));
}

Routine CUIPvpDraft::CoCharacterSelect(int id) {
    // This frame lets CharacterSelect store the handle first, so that clearing it at the end comes
    // after the storing, even in a branch that sends nothing.
    co_await NextFrame();
    // Remembered across the request: a reply that arrives after the phase has changed must not
    // mark the new phase as done or end a panel that is no longer current.
    const DRAFT_STATE state = Match().CurrentDraftState;
    switch (state) {
        case DRAFT_STATE::LASTBANPHASE:
            if (co_await Manager().Request(CPvpWebRequest_LastBanCharacter(id)) && Match().CurrentDraftState == state) {
                m_IsActionEnd = true;
                m_AddBan->ActionEnd();
            }
            break;
        case DRAFT_STATE::PICKPHASE:
            // CharacterSelect does not look at the turn, so it is tested here, just before
            // sending.
            if (!Match().IsMyTurn()) {
                CDebug::LogWarning("A pick out of turn is not sent.");
                break;
            }
            if (co_await Manager().Request(CPvpWebRequest_PickCharacter(id)) && Match().CurrentDraftState == state) {
                m_IsActionEnd = true;
                m_CharacterSelect->ActionEnd();
            }
            break;
        case DRAFT_STATE::BANPHASE:
            if (co_await Manager().Request(CPvpWebRequest_BanCharacter(id)) && Match().CurrentDraftState == state) {
                m_IsActionEnd = true;
                m_FreeBan->ActionEnd(id);
            }
            break;
        default: break;
    }
    // A refused choice may be made again while the phase lasts.
    m_CoCharacterSelect = nullptr;
}

void CUIPvpDraft::SetDeckFinish() {
    // The finish step and the timeout can both lead here; once the placement has been accepted,
    // the later one does nothing.
    if (m_IsActionEnd || m_IsObserver) return;
    PlayUISound("UI_Enter_Lobby");
    CPvpWebRequest_DeckPosition position(m_DeckPosition->SelectDeckCharList());
    position.AceCharID = m_DeckPosition->SelectAceCharID();
    Run(CoDeckPosition(std::move(position)));
}

Routine CUIPvpDraft::CoDeckPosition(CPvpWebRequest_DeckPosition position) {
    // Read before the request is moved away below, since position can no longer be relied on after
    // that.
    const int ace = position.AceCharID;
    if (!co_await Manager().Request(std::move(position))) co_return;
    // If the phase has moved on by the time the reply comes, the panel and the message about the
    // ace are left out.
    if (Match().CurrentDraftState != DRAFT_STATE::DECKPOSITION) co_return;
    m_IsActionEnd = true;
    m_DeckPosition->ActionEnd();
    const std::string key = LeaderKey(ace);
    CUIManager::Instance().SimpleMessage(Wording(key.empty() ? std::string() : GetML(key)));
}

bool CUIPvpDraft::OnTopMenuBackStep() {
    // The back step first closes an open buff tooltip; the question about giving up comes when
    // none is open.
    if (m_SkillToolTipRoot->IsActive())
        OnClickBuffInfoClose();
    else
        GiveUpMatch(true);
    return false;
}

void CUIPvpDraft::GiveUpMatch(bool showPopup) { Run(CoGiveUp(showPopup)); }

void CUIPvpDraft::OnClickBuffInfo(const std::string& icon, const std::string& name, const std::string& description) {
    m_SkillToolTipRoot->SetActive(true);
    m_SkillToolTipPopup->SetDataCustomBuff(icon, name, description, 0, 0, false);
}

void CUIPvpDraft::OnClickBuffInfoClose() { m_SkillToolTipRoot->SetActive(false); }

void CUIPvpDraft::OnClickGlobalBanInfo() {
    // What the week's league bans for everyone, with the reasons; none may be banned or picked in the draft.
    const auto schedule = Manager().PVPRealTimeScheduleTemplet();
    if (!CUIPVPRealtimeGlobalBan::HasGlobalBan(schedule.Get()))
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_PVP_REALTIME_BAN_DESC_01"), 2));
    if (const auto window = CUIManager::Instance().GetUI<CUIPVPRealtimeGlobalBan>()) window->Open(schedule);
}

void CUIPvpDraft::RoomExit() {
    // CoGiveUp can call this twice, once without a connection and again after its request, and the
    // window must close a single time. The flag also makes CharacterSelect drop further choices.
    if (m_IsRoomExit) return;
    m_IsRoomExit = true;
    BackClose();
}

Routine CUIPvpDraft::CoGiveUp(bool ask) {
    // A timeout with nothing left to choose passes false and skips the question. When asked, a
    // spectator is asked about leaving and a player about giving up, and a refusal ends the
    // routine here.
    if (ask && !co_await CUIMessageBox::QuestionMessage(
                    GetML(m_IsObserver ? "SYS_FRIENDSHIP_ARENA_WATCH_END_MES" : "SYS_REALTIME_ARENA_GIVEUP_MES"))
                    ->ResultButton())
        co_return;
    // Without a connection the window goes at once; what the player asked for still goes out once it is back.
    if (!Manager().IsConnected()) RoomExit();
    if (m_IsObserver) {
        // A spectator only leaves the room; the match goes on without them.
        if (co_await Manager().Request(CPvpWebRequest_RoomExit())) {
            CUIManager::Instance().RemoveOpenedWindowStep("CUIPvpFriendly");
            RoomExit();
        }
        co_return;
    }
    const bool sent = co_await Manager().Request(CPvpWebRequest_GiveUp());
    // Given up, the window waits for the result; a match that was never made has none to wait for.
    if (!sent && !Match().IsMatched()) RoomExit();
}

void CUIPvpDraft::NotiResult(int64_t winnerUID) {
    // The result can arrive while a question such as the one about giving up is open, so messages
    // are closed before anything else is shown.
    CUIMessageBox::CloseMessages();
    // Without this, a phase still waiting could set up its panel or start the battle after the
    // result.
    m_CoPhase.Stop();
    CPVPRealTimeManager& manager = Manager();
    const CPvpRealtimeMatch& match = Match();
    // A match this player lost through penalties before the game was ready gets a message and a
    // logout in place of the result window.
    if (match.IsPenaltyGiveUp && match.GiveupUID == manager.MyMatchUserUID && !match.IsGameReady()) {
        Run(CoPenaltyClose());
        return;
    }
    if (winnerUID > 0) {
        const bool win = winnerUID == manager.MyMatchUserUID;
        // Set whichever side gave up: with own uid 12, winner 12 and GiveupUID 30, both win and
        // giveUp are true.
        const bool giveUp = match.GiveupUID > 0;
        if (const auto result = CUIManager::Instance().GetUI<CUIPvpRealtimeResultWindow>()) result->Open(win, giveUp);
        return;
    }
    // A winner uid of 0 or less means the match ended without a winner, which is told as an error.
    Run(CoClose());
}

Routine CUIPvpDraft::CoPenaltyClose() {
    co_await CUIMessageBox::OpenMessage(GetML("SYS_PVP_REALTIME_PENALTY_DEFEAT_TITLE"),
                                        GetML("SYS_PVP_REALTIME_PENALTY_DEFEAT_MSG"))
        ->SetYes(GetML("SYS_OK"))
        ->ResultButton();
    Manager().PvpLogout();
    CUIManager::MoveToHome();
}

Routine CUIPvpDraft::CoClose() {
    // The manager is called once the player has answered the notice; this routine does not close
    // the window itself.
    co_await CUIMessageBox::NotifyMessage(GetML("SYS_REALTIME_ARENA_BATTLE_ERROR_01"))->ResultButton();
    Manager().ReEnterPvpRealtime(false);
}
