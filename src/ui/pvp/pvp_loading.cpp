/*
 * Runs the screen shown while a real-time match loads. `Open` stores the match, then `OnOpen`
 * fills both sides' cards and starts a timed entry, at whose end `DirectingEnd` turns true. Until
 * it closes, the window listens to two event sources: loading progress moves the slider, a waiting
 * opponent raises a notice, and a lost room or failed login leads home. What opening attaches or
 * starts, `OnClose` has to detach, stop or release.
 */
#include "ui/pvp/pvp_loading.h"

#include "data/pvp/pvp_tables.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "scenes/loading_scene.h"
#include "ui/controls/character_pictures.h"
#include "ui/display/icons.h"
#include "ui/display/server_name.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_notice.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/user_frame.h"

#include <cmath>

namespace {

CPVPRealTimeManager& LoadingManager() { return CPVPRealTimeManager::PRMInstance(); }

constexpr float LoadingSliderSeconds = 0.3f;

void ShowAll(const std::vector<Handle<Node>>& nodes, bool on) {
    for (const Handle<Node>& node : nodes)
        if (node) node->SetActive(on);
}

}  // namespace

// A character's icon

void CUIPvpRealtimeCharacterIcon::InitUI() {
    // Icons are filled more than once, so all marks go back to their neutral state and the old
    // face is given back before a new character is shown.
    SetBanGuard(false);
    SetAce(false);
    SetSelectingEffect(false);
    SetSelectEffect(false);
    ShowAll(m_BanOffObjects, true);
    ShowAll(m_BanOnObjects, false);
    ReleaseFaceIcon();
}

// Resets the icon first, so `SetAce` and `SetBan` have to be called after this; called earlier,
// their marks would be wiped.
void CUIPvpRealtimeCharacterIcon::SetInfo(const Shared<CCharacterData>& character) {
    InitUI();
    // A place that no character fills stays empty.
    GetNode()->SetActive(character != nullptr);
    if (!character) return;
    SetFaceIcon(*character);
    if (m_ClassType) m_ClassType->SetSprite(CUICommonSprites::GetIcon(character->Class()));
    for (const Handle<Text>& level : m_LevelTexts)
        if (level) level->SetText(Format("Lv.{0}", int(character->Level())));
    CUtilUI::SetStarImage(m_Stars, character->BasicStar(), character->Star(), character->Type());
}

void CUIPvpRealtimeCharacterIcon::SetFaceIcon(const CCharacterData& character) {
    // The returned face is kept, so that `ReleaseFaceIcon` can give it back later.
    m_FaceIcon =
        CUIFaceIcon::GetFaceIconModelCheck(m_FaceIcon, character, FACE_TYPE::PVP_REALTIME_LARGE, m_CharacterParent);
}

void CUIPvpRealtimeCharacterIcon::ReleaseFaceIcon() { CUIFaceIcon::Return(m_FaceIcon); }

void CUIPvpRealtimeCharacterIcon::SetBan(bool on) {
    // The two groups are opposites, so exactly one of them is meant to show at a time.
    ShowAll(m_BanOffObjects, !on);
    ShowAll(m_BanOnObjects, on);
}

// A side's card

void CUIPvpLoadingItem::SetData(const CPvpRealtimeUserData& user) {
    // A player still in placement has no tier to show: the icon is set without one and the points
    // read "-".
    const bool placement = user.IsPlacement();
    if (placement) {
        CUtilUI::SetPvpTierIcon(m_UserRankImage);
    } else if (const auto tier = PvpTables::Instance().GetPvpRealtimeRankTemplet(user.Tier())) {
        CUtilUI::SetPvpTierIcon(m_UserRankImage, CUtilUI::PvpRealtimeRankIcon(user.Rank(), tier->RankingIcon));
    }
    m_UserFrame->SetData(user.FavoriteCharID, user.CostumeID, user.FusionCharID, user.FrameID);
    m_ServerNameText->SetText(CUtilUI::GetServerName(int(user.ServerGroupUID)));
    m_NameText->SetText(user.GetHeroName());
    m_RankPointText->SetText(placement ? std::string("-") : std::to_string(user.TierPoint()));
}

void CUIPvpLoadingItem::SetBattleCharacters(const std::vector<Shared<CCharacterData>>& characters, int leaderID) {
    // The last icon is the ban slot; the ones that no character fills stay hidden.
    const size_t slots = m_PvpRealtimeCharacterIcons.empty() ? 0 : m_PvpRealtimeCharacterIcons.size() - 1;
    for (size_t i = 0; i < slots; ++i) {
        const auto& icon = m_PvpRealtimeCharacterIcons[i];
        // Slots beyond the end of the list get null, which hides them. With five icons and three
        // characters, the first three are filled, the fourth is hidden and the fifth is left to
        // `SetBanSetting`.
        const Shared<CCharacterData> character = i < characters.size() ? characters[i] : nullptr;
        icon->SetInfo(character);
        if (character) icon->SetAce(character->ID() == leaderID);
    }
}

void CUIPvpLoadingItem::SetBanSetting(const Shared<CCharacterData>& character) {
    if (m_PvpRealtimeCharacterIcons.empty()) return;
    const auto& icon = m_PvpRealtimeCharacterIcons.back();
    // The icon is filled before the ban mark is set, because `SetInfo` clears that mark. A null
    // character hides the slot.
    icon->SetInfo(character);
    if (character) icon->SetBan(true);
}

void CUIPvpLoadingItem::SetActive(bool on) { m_Root->SetActive(on); }

void CUIPvpLoadingItem::Release() {
    m_UserFrame->Release();
    for (const auto& icon : m_PvpRealtimeCharacterIcons) icon->Release();
}

// The screen

void CUIPvpLoading::MakeTopMenuMask() { m_maskTopMenuHashSet = {TOPMENU_MASKTYPE::TT_NONE}; }

void CUIPvpLoading::Open(CPvpRealtimeMatch& match) {
    // Both flags are cleared for each opening. An old `m_IsDirectingEnd` would report the entry as
    // finished too early, and an old `m_IsExitReserved` would make a disconnect go unnoticed.
    m_IsDirectingEnd = false;
    m_IsExitReserved = false;
    // The match and the sorting order are set before `OpenUI`, since `OnOpen` reads the match
    // without a null check.
    m_CurrentMatchInfo = Handle<CPvpRealtimeMatch>(&match);
    LeastSortingOrder = OverLoadingOrder;
    OpenUI();
}

void CUIPvpLoading::OnOpen() {
    CUIWindow::OnOpen();
    CUIManager::Instance().AttachEvent(this);
    LoadingManager().AttachEvent(this);

    m_LoadingSlider->SetMinValue(0);
    m_LoadingSlider->SetMaxValue(100);
    m_LoadingSlider->SetValueWithoutNotify(0);
    // The slider was set without notifying, so the text has to be brought to 0% by hand.
    OnProgressValueChange(0);
    m_LoadingSlider->GetNode()->SetActive(false);
    m_StartEffect->SetActive(false);
    m_LoopEffect->SetActive(false);

    const CPvpRealtimeMatch& match = *m_CurrentMatchInfo;
    const bool tactics = LoadingManager().LeagueType() == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE;
    const std::array<TEAM_TYPE, 2> sides = {TEAM_TYPE::USER, TEAM_TYPE::ENEMY};
    for (size_t i = 0; i < m_LoadingMatchInfos.size() && i < sides.size(); ++i) {
        const auto& card = m_LoadingMatchInfos[i];
        // Cards stay hidden while they are filled; `CoEntry` shows them later.
        card->SetActive(false);
        const auto side = match.GetMatchInfo(sides[i]);
        // With two sides, `1 - i` is the opposite one: 0 gives 1 and 1 gives 0.
        const auto other = match.GetMatchInfo(sides[1 - i]);
        if (!side) continue;
        card->SetData(side->UserData());
        card->SetBattleCharacters(side->GetBattleCharacters(), side->m_nLeaderCharacterID);
        // The pick of this side that the other side's last ban took away.
        const int lastBan = other && !tactics ? other->GetLastbanCharacterID() : 0;
        // The banned character belongs to this side, though the other side chose it, so it is
        // looked up here. In the tactics league, or without a ban, the id is 0 and the slot is
        // hidden.
        card->SetBanSetting(lastBan > 0 ? side->GetCharacterData(lastBan) : nullptr);
    }
    ShowTitles();
    // An entry still running from before is stopped, so that two of them never drive the same
    // effects.
    m_CoEntry.Stop();
    m_CoEntry = Run(CoEntry());
}

void CUIPvpLoading::ShowTitles() {
    m_MasterLeagueName->SetActive(false);
    m_TacticsLeagueName->SetActive(false);
    m_FriendName->SetActive(false);
    const PVP_REALTIME_LEAGUE_TYPE league = LoadingManager().LeagueType();
    // A friendly match shows its own title instead of the league's, but the description below
    // still follows the league.
    if (LoadingManager().MatchType() == MATCH_TYPE::FRIENDLY)
        m_FriendName->SetActive(true);
    else if (league == PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE)
        m_MasterLeagueName->SetActive(true);
    else if (league == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE)
        m_TacticsLeagueName->SetActive(true);
    if (league == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE)
        m_Desc->SetText(GetML("SYS_LOADING_REALTIME_ARENA_02"));
    else if (league == PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE)
        m_Desc->SetText(GetML("SYS_LOADING_REALTIME_ARENA_01"));
}

// The waits add up: the loop effect starts after 0.2 seconds, cards and slider appear at 1.0, and
// the end is flagged at 2.2. They count real time, so the entry does not depend on the game's time
// scale.
Routine CUIPvpLoading::CoEntry() {
    m_StartEffect->SetActive(true);
    co_await WaitRealSeconds(LoopDelay);
    m_LoopEffect->SetActive(true);
    co_await WaitRealSeconds(CardsDelay);
    for (const auto& card : m_LoadingMatchInfos) card->SetActive(true);
    m_LoadingSlider->GetNode()->SetActive(true);
    co_await WaitRealSeconds(EndDelay);
    m_IsDirectingEnd = true;
}

void CUIPvpLoading::OnProgressValueChange(float value) {
    // Rounded down, so 99.9 still reads 99% and 100% appears only once the slider is full.
    m_ProgressText->SetText(Format("{0}%", int(std::floor(value))));
}

void CUIPvpLoading::HandleEvent(IEventType type, const EventArgs& args) {
    switch (type) {
        case IEventType::SCENE_LOADING_PROGRESS: {
            if (args.empty()) return;
            // The previous tween is ended first, as two of them would pull the slider in different
            // directions. The new one starts from the value on display, so the bar does not jump.
            if (m_SliderTween) m_SliderTween.Kill();
            const Handle<Slider> slider = m_LoadingSlider;
            const Handle<CUIPvpLoading> self(this);
            // The event carries a fraction and the slider runs to 100, so 0.5 becomes a target of
            // 50.
            m_SliderTween = Tweens::Value(slider, slider->Value(), EventArg<float>(args, 0) * 100, LoadingSliderSeconds,
                                          [slider, self](float value) {
                                              // Set without notifying; the text is updated by the
                                              // call that follows.
                                              slider->SetValueWithoutNotify(value);
                                              if (self) self->OnProgressValueChange(value);
                                          })
                                .SetUnscaled();
            return;
        }
        case IEventType::PVP_REAL_TIME_ROOM_EXIT: return MoveToHomeByDisconnect();
        case IEventType::PVP_REAL_TIME_NOTI_ROOM_EXIT:
            // An onlooker leaving a friendly room ends nobody's match.
            if (IsOnlookerLeaving(args)) return;
            return MoveToHomeByDisconnect();
        // An event without arguments counts as the wait being over and closes the notice.
        case IEventType::PVP_REAL_TIME_WAIT_OPPONENT: return SetOpponentWait(!args.empty() && EventArg<bool>(args, 0));
        // A failed login goes straight home, without the message box that a disconnect shows.
        case IEventType::PVP_REAL_TIME_LOGIN_FAIL:
            CloseNoticePopup();
            CUIManager::Instance().CloseAllNotification();
            return LeaveToHome();
        case IEventType::PVP_REAL_TIME_NOTI_RESULT: return CloseNoticePopup();
        default: return;
    }
}

bool CUIPvpLoading::IsOnlookerLeaving(const EventArgs& args) const {
    if (args.empty() || !m_CurrentMatchInfo) return false;
    // Only a positive uid that belongs to neither side counts as an onlooker. With -1, or with no
    // arguments, the answer is false and the caller treats the event as a disconnect.
    const int64_t leaver = EventArg<int64_t>(args, 0);
    return leaver > 0 && !m_CurrentMatchInfo->GetMatchInfoByUID(leaver);
}

void CUIPvpLoading::SetOpponentWait(bool wait) {
    if (!wait) return CloseNoticePopup();
    // Repeated wait events keep the notice that is already open.
    if (m_NoticePopup && m_NoticePopup->IsOpen) return;
    m_NoticePopup = CUIManager::Instance().GetUI<CUIPvpRealtimeNoticePopup>();
    // One above this window, 9101 over 9100, so the notice is not covered by it.
    if (m_NoticePopup) m_NoticePopup->Open(OverLoadingOrder + 1);
}

void CUIPvpLoading::CloseNoticePopup() {
    if (m_NoticePopup && m_NoticePopup->IsOpen) m_NoticePopup->Close();
    m_NoticePopup = nullptr;
}

void CUIPvpLoading::MoveToHomeByDisconnect() {
    // Several events can report the same loss. The first one handles it and the rest are ignored,
    // so the match is finished and the logout sent once per opening.
    if (m_IsExitReserved) return;
    m_IsExitReserved = true;
    CloseNoticePopup();
    if (m_CurrentMatchInfo) m_CurrentMatchInfo->MatchFinished();
    LoadingManager().PvpLogout();
    CUIManager::Instance().CloseAllNotification();
    // Going home waits for the player to answer the box; the callback uses only static calls and
    // captures nothing from this window.
    const Handle<CUIMessageBox> box = CUIManager::Instance().SimpleMessage(GetML("SYS_DISCONNECTED_SERVER"), [] {
        CUIManager::Instance().CloseAllNotification();
        LeaveToHome();
    });
    if (!box) return;
    // At 9102 the box ranks above both this window and the opponent notice. The order is set once
    // the box exists, and the layers are then updated.
    box->LeastSortingOrder = OverLoadingOrder + 2;
    CUIManager::UpdateLayer();
}

void CUIPvpLoading::LeaveToHome() {
    // The loading scene is taken down first, if there is one, before the move home begins.
    if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(true);
    CUIManager::MoveToHome();
}

void CUIPvpLoading::OnClose() {
    // The entry and the tween act on this window's cards and slider, so both are stopped before
    // the cards give their parts back.
    m_CoEntry.Stop();
    if (m_SliderTween) m_SliderTween.Kill();
    CloseNoticePopup();
    for (const auto& card : m_LoadingMatchInfos) card->Release();
    // Undoes both attachments made in `OnOpen`, so the closed window no longer receives events.
    CUIManager::Instance().DetachEvent(this);
    LoadingManager().DetachEvent(this);
    CUIWindow::OnClose();
}
