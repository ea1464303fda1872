/*
 * Drives one lobby menu button: its lock, marks, click target and unlock effects, keyed by
 * `m_eState`. OnEnableButton refreshes the dot and marks, while the lock is refreshed separately
 * through UpdateContentLock, which may start the unlock effect. A press reads what these leave
 * behind: it is dropped during that effect, explains a visible lock, opens the shop popup, or runs
 * the callback given to InitMenuButton. The effects run as routines that borrow the shake of the
 * enclosing window. The derived buttons add the aether changer shortcut and the rules for offering
 * a slide menu entry.
 */
#include "ui/lobby/lobby_button.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/shop_select_popup.h"

#include "assets/sound_manager.h"
#include "data/missions/mission_records.h"
#include "engine/ui/rect_transform.h"
#include "features/home_base/aether_changer.h"
#include "features/home_base/facility_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/support_events/anniversary.h"
#include "features/support_events/rurezi_supporters.h"
#include "features/support_events/support_event.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/framework/window.h"
#include "ui/home_base/aether_window.h"
#include "ui/shop/first_buy_popup.h"

namespace {

constexpr float ShakeMagnitude = 10;

/// The routines of the effects shake through the window that holds the button.
Handle<CUIWindow> WindowOf(Handle<Node> node) {
    for (Handle<Node> at = node; at; at = at->Parent()) {
        if (const auto window = at->GetComponent<CUIWindow>()) return window;
    }
    return nullptr;
}

// Starts the shake and finishes without waiting for it, since nothing here is awaited; callers
// must add their own delay for the shake's length.
Routine CoShakeAndWait(Handle<Node> target, float seconds, std::function<void(Handle<Node>)> onEnd) {
    const Handle<CUIWindow> window = WindowOf(target);
    if (window) {
        window->StartShake(target, ShakeMagnitude, seconds, std::move(onEnd));
    } else if (onEnd) {
        // With no window to shake through, the end step runs at once, so the lock effect still
        // appears.
        onEnd(target);
    }
    co_return;
}

}  // namespace

// Locks

std::optional<CONTENT_LOCK_TYPE> CUILobbyButton::LockTypeOf(MENU_STATE state) {
    using enum MENU_STATE;
    using L = CONTENT_LOCK_TYPE;
    // States can share a lock: PVP and PVP_LOBBY both give MAIN_MENU_PVP. A state missing here has
    // no lock, so UpdateContentLock leaves its images alone and OnClickLockButton stays silent.
    switch (state) {
        case PVP:
        case PVP_LOBBY: return L::MAIN_MENU_PVP;
        case PVE: return L::MAIN_MENU_PVE;
        case SIDESTORY: return L::MAIN_MENU_SIDESTORY;
        case INVENTORY: return L::MAIN_MENU_INVENTORY;
        case RECRUIT: return L::MAIN_MENU_RECRUIT;
        case FRIENDS: return L::MAIN_MENU_FRIEND;
        case GUILD: return L::GUILD;
        case AGIT: return L::AGIT_MAIN;
        case ORIGIN_STORY: return L::ORIGIN_STORY;
        case WORLD_BOSS: return L::WORLD_BOSS;
        case EVENT_BOSS_DUNGEON: return L::EVENT_DUNGEON;
        case ADVENTURE_LICENSE: return L::ADVENTURE_LICENSE;
        case IRREGULAR: return L::IRREGULAR_INFILTRATE;
        case MONADGATE_MAINLOBBY:
        case MONADGATE_NODE:
        case MONADGATE_ROUTESELELCT: return L::MONADGATE;
        case MONADGATE_SINGULARITY_LOBBY: return L::SINGULARITY;
        default: return std::nullopt;
    }
}

void CUILobbyButton::InitMenuButton(MenuCallback callback) {
    if (m_bUnUse) {
        GetNode()->SetActive(false);
        m_OnClickMenuCallBack = nullptr;
        return;
    }
    m_OnClickMenuCallBack = std::move(callback);
}

void CUILobbyButton::UpdateContentLock() {
    if (const auto type = LockTypeOf(m_eState)) UpdateImage(*type);
}

void CUILobbyButton::UpdateImage(CONTENT_LOCK_TYPE type) {
    bool justOpened = false;
    const bool unlocked = CUIContentManager::IsUnLock(type, justOpened);
    // A button without a lock image can only show the state through its background, and it gets no
    // unlock effect.
    if (!m_LockImage) {
        if (m_BgImage) m_BgImage->SetActive(unlocked);
        return;
    }
    m_LockImage->SetActive(!unlocked);
    // A menu that has just opened is first drawn as still locked, lock on and background off, so
    // that the effect has a lock to break. CoStartEffect sets the final look.
    if (unlocked && justOpened) {
        if (m_BgImage) m_BgImage->SetActive(false);
        m_LockImage->SetActive(true);
        StartEffect(m_LockImage);
        return;
    }
    if (m_BgImage) m_BgImage->SetActive(unlocked);
    SetBlickEffect(unlocked);
}

void CUILobbyButton::OnClickLockButton(MENU_STATE state) {
    using enum MENU_STATE;
    // These states have a lock in LockTypeOf, but a press on them shows no message.
    if (state == EVENT_BOSS_DUNGEON || state == MONADGATE_NODE || state == MONADGATE_ROUTESELELCT) return;
    if (const auto type = LockTypeOf(state)) CUIContentManager::LockInfoMessage(*type);
}

// Marks

void CUILobbyButton::SetRedDot(bool show) {
    if (m_RedDotImage) m_RedDotImage->SetActive(show);
}

void CUILobbyButton::UpdateRedDotImage(MENU_STATE state, bool show) {
    if (state == m_eState) SetRedDot(show);
}

void CUILobbyButton::UpdateRedDotImage() { SetRedDot(CPlayer::IsNotice(m_eState)); }

void CUILobbyButton::UpdateReddotUI() {
    SetRedDot(m_eState == MENU_STATE::GUIDE_QUEST ? IsGuideRedDot() : CPlayer::IsNotice(m_eState));
}

bool CUILobbyButton::IsGuideRedDot() {
    const CMissionManager& missions = CMissionManager::Instance();
    for (const auto& group : missions.GetSortedGuideQuestUITemplets()) {
        if (group && missions.IsGuideQuestRewardAvailable(group->MissionCategorySubType)) return true;
    }
    return false;
}

void CUILobbyButton::UpdateGuideQuestImage() {
    if (!m_GuideQuestImage) return;
    const bool marked = CMissionManager::Instance().IsGuideQuestMenuState(m_eState);
    m_GuideQuestImage->SetActive(marked);
    // The first child of the highlight gives way to the guide quest mark, so the two are not shown
    // together; the rest of the highlight is untouched.
    if (m_BlickEffect && m_BlickEffect->ChildCount() > 0) m_BlickEffect->Child(0)->SetActive(!marked);
}

void CUILobbyButton::UpdateHotTimeIconActive() {
    if (m_HotTimeIcon) m_HotTimeIcon->SetActive(CPlayer::IsHotTime(m_eState));
}

void CUILobbyButton::SetBlickEffect(bool on) {
    if (m_BlickEffect) m_BlickEffect->SetActive(on);
}

void CUILobbyButton::UpdateRedDotShop(bool alarm) { SetRedDot(alarm || CUIFirstBuyPopup::CanFristBuyReward()); }

void CUILobbyButton::UpdateRedDotRecruit(bool alarm) {
    SetRedDot(alarm && CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::MAIN_MENU_RECRUIT));
}

// Life

void CUILobbyButton::OnCreated() {
    if (m_Button) m_Button->OnClick.Add(Guard([this] { OnClick(); }));
}

void CUILobbyButton::OnEnable() { OnEnableButton(); }

void CUILobbyButton::OnEnableButton() {
    // Presses are ignored while this flag is set, so a newly shown button must not start with one
    // left from an earlier effect.
    m_bShowOpenEffect = false;
    switch (m_eState) {
        case MENU_STATE::GUIDE_QUEST: SetRedDot(IsGuideRedDot()); break;
        case MENU_STATE::SHOP:
            // The dot of SHOP and RECRUIT is set from the schedule's alarm. The subscription is
            // held in `m_ScheduleWatch` until OnDisable replaces it with an empty one.
            m_ScheduleWatch = CPlayer::UIDataScheduler().AddAlramCheck(
                UI_DATA_SCHEDULE::GENERAL_SHOP, Guard([this](bool alarm) { UpdateRedDotShop(alarm); }));
            break;
        case MENU_STATE::RECRUIT:
            m_ScheduleWatch = CPlayer::UIDataScheduler().AddAlramCheck(
                UI_DATA_SCHEDULE::RECRUIT, Guard([this](bool alarm) { UpdateRedDotRecruit(alarm); }));
            break;
        default: SetRedDot(CPlayer::IsNotice(m_eState)); break;
    }
    UpdateGuideQuestImage();
    UpdateHotTimeIconActive();
}

void CUILobbyButton::OnDisable() { m_ScheduleWatch = {}; }

void CUILobbyButton::OnClick() {
    if (m_bShowOpenEffect) return;
    // The lock is judged by what is visible, not by asking the content manager again. A visible
    // lock comes before the shop branch, and SHOP comes before the callback, which it therefore
    // never reaches.
    if (m_LockImage && m_LockImage->IsActiveInTree()) {
        OnClickLockButton(m_eState);
    } else if (m_eState == MENU_STATE::SHOP) {
        if (const auto popup = CUIManager::Instance().GetUI<CUIShopSelectPopup>()) popup->Open();
    } else if (m_OnClickMenuCallBack) {
        // The call goes through a copy, because the callback may lead to InitMenuButton, which
        // would replace the function while it is running.
        const MenuCallback callback = m_OnClickMenuCallBack;
        callback(m_eState);
    }
}

// Unlock effects

void CUILobbyButton::StartEffect(Handle<Node> lockObject) {
    if (lockObject) Run(CoStartEffect(lockObject));
}

// Timeline in seconds: at 1 the sound and a one-second shake start, at about 2 the shake's end
// swaps the lock for `m_LockEffect`, and at 3 the button takes its unlocked look. CoShakeAndWait
// returns at once, so the two-second wait covers both the shake and the effect after it.
Routine CUILobbyButton::CoStartEffect(Handle<Node> lockObject) {
    m_bShowOpenEffect = true;
    co_await WaitSeconds(1);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Lobby_Button_Unlock");
    const Handle<Node> shaken = lockObject->Parent() ? lockObject->Parent() : lockObject;
    co_await CoShakeAndWait(shaken, 1, Guard([this, lockObject](Handle<Node>) {
                                if (lockObject) lockObject->SetActive(false);
                                if (m_LockEffect) m_LockEffect->SetActive(true);
                            }));
    co_await WaitSeconds(2);
    // Hidden a second time in case the shake's end step has not run by now.
    if (lockObject) lockObject->SetActive(false);
    if (m_LockEffect) m_LockEffect->SetActive(false);
    SetBlickEffect(true);
    if (m_BgImage) m_BgImage->SetActive(true);
    m_bShowOpenEffect = false;
}

void CUILobbyButton::StartAgitEffect() { Run(CoAgitEffect()); }

// Unlike in CoStartEffect, the lock stays visible until after the last wait, and
// `m_bShowOpenEffect` is not touched, so this effect does not hold back presses through that flag.
Routine CUILobbyButton::CoAgitEffect() {
    co_await WaitSeconds(1);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Facility_UnLock");
    if (m_LockImage) {
        const Handle<Node> shaken = m_LockImage->Parent() ? m_LockImage->Parent() : m_LockImage;
        co_await CoShakeAndWait(shaken, 1, Guard([this](Handle<Node>) {
                                    if (m_LockEffect) m_LockEffect->SetActive(true);
                                }));
    }
    co_await WaitSeconds(1.5f);
    if (m_LockImage) m_LockImage->SetActive(false);
    if (m_LockEffect) m_LockEffect->SetActive(false);
}

// The home base button

void CUILobbyAgitButton::OnEnableButton() {
    CUILobbyButton::OnEnableButton();
    UpdaeteUI();
}

void CUILobbyAgitButton::UpdaeteUI() {
    if (!m_AetherChangerButton) return;
    const auto& aether = CFacilityManager::AetherChanger();
    m_AetherChangerButton->SetActive(aether.IsAllMaxAetherReward() || aether.IsFreeSpecialReward());
}

void CUILobbyAgitButton::OnClickOpenAetherChanger() {
    if (const auto window = CUIManager::Instance().GetUI<CUIAetherChanger>())
        window->Open(Guard([this] { UpdaeteUI(); }));
}

// Slide buttons

bool CUILobbySlideButton::IsActive() const {
    using enum MENU_STATE;
    // A state missing here is never offered. MISSION_RAID does not depend on any event, and
    // NEW_USER_MISSION follows the same switch as RUREZI_SETTLEMENT.
    switch (m_eState) {
        case NEW_USER_MISSION:
        case RUREZI_SETTLEMENT: return CPlayer::RureziSettlement().IsEnable();
        case MISSION_RAID: return true;
        case RUREZI_SUPPORTERS: return CPlayer::RureziSupportors().IsShowLobbyIcon();
        case GUIDE_QUEST: return CMissionManager::Instance().IsVisibleGuideQuestButton();
        case ZIVODO: return CPlayer::Zivodo().IsEnableZivodo();
        case ANNIVERSARY_FESTIVAL: return CPlayer::AnniversaryFestival().IsEnable();
        case ANNIVERSARY_EVENT: return CPlayer::AnniversaryEvent().IsEnable();
        default: return false;
    }
}

bool CUILobbySlideButton::ShowRedDot() const {
    return m_eState == MENU_STATE::GUIDE_QUEST ? IsGuideRedDot() : CPlayer::IsNotice(m_eState);
}

Handle<RectTransform> CUILobbySlideButton::Rect() const { return m_Rect ? m_Rect : RectTransform::Of(GetNode()); }
