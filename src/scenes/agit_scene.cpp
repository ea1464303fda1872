/*
 * Runs the home base scene: it sets up the residents, the hub window and the locks behind the
 * loading screen, then flies the camera between the overview and the facilities. OpenFacility
 * notes the target in m_eType and starts the flight; CamEnd reads it on arrival and opens the
 * matching window through OpenFacilityWindow; BackToAgit flies home and sets it back to FCT_NONE.
 * IsBackEnabled is false while a flight to a facility is under way. The rest shows locks and their
 * opening effects, turns the resident to suit the overview, and plays the custom craft's result.
 */
#include "scenes/agit_scene.h"

#include "assets/sound_manager.h"
#include "data/loader/table_loader.h"
#include "engine/animation/animator.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/scene/engine.h"
#include "engine/ui/pointer.h"
#include "features/home_base/aether_changer.h"
#include "features/home_base/crafting.h"
#include "features/home_base/detachment.h"
#include "features/home_base/facility_manager.h"
#include "features/home_base/personal_shops.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/option.h"
#include "foundation/shop_checks.h"
#include "foundation/waits.h"
#include "net/wire/item_records.h"
#include "presentation/character/character.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "scenes/stage_placement.h"
#include "ui/crafting/crafting_main.h"
#include "ui/crafting/custom_craft.h"
#include "ui/display/reward_info.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/growth/character_awakening.h"
#include "ui/growth/character_synchro.h"
#include "ui/home_base/aether_window.h"
#include "ui/home_base/agit.h"
#include "ui/home_base/facility_main.h"
#include "ui/home_base/limited_personal_shop.h"

namespace {

using enum FACILITY_CATEGORY_TYPE;
using Mode = CAgitScene::Mode;

constexpr float FacilityCharacterScale = 0.92f;
constexpr float TurnSeconds = 0.5f;
constexpr float UnlockSeconds = 1.5f;
// How long the machine's effect shows before the reward popup opens.
constexpr float CustomCraftSeconds = 2.3f;
constexpr std::string_view Whoosh = "UI_Button_Normal(Whoosh)";

CFacilityManager& Facilities() { return CFacilityManager::Instance(); }

void PlayUiSound(std::string_view name) {
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, std::string(name));
}

/// Whether a facility's own model lets the camera go there; the others need only the manager's word.
bool ModelOpen(FACILITY_CATEGORY_TYPE category) {
    // FCT_LIMITED_PERSONAL_SHOP falls to the default here; its own lock is tested in OpenFacility.
    switch (category) {
        case FCT_AETHER: return CFacilityManager::AetherChanger().IsOpen();
        case FCT_SHOP: return CFacilityManager::LimitedPersonalShop().IsOpen();
        case FCT_CRAFT: return CFacilityManager::CraftWorkshop().IsOpen();
        case FCT_CUSTOM_CRAFT: return CFacilityManager::CustomCraft().IsOpen();
        case FCT_GIFT:
        case FCT_SYNCHRO: return Facilities().IsOpenFacility(category);
        default: return true;
    }
}

// The callback runs later, when the fade is done, so one that uses the scene is wrapped in Guard
// by its caller.
void FadeIn(std::function<void()> then) { CUIManager::Instance().SetVisibleBlackPanel(true, 0.2f, std::move(then)); }

}  // namespace

void CAgitScene::OnCreated() { s_Instance = this; }

void CAgitScene::OnDestroy() {
    // Another scene may have taken the instance by now; only this one's own entry is cleared.
    if (s_Instance == this) s_Instance = nullptr;
}

void CAgitScene::Start() { Run(CoStart()); }

Routine CAgitScene::CoStart() {
    COption::Load();
    TableLoader::Instance().LoadAllData();
    co_await NextFrame();

    if (m_CameraController) {
        m_CameraController->SetUseAcc(true);
        m_CameraController->SetCameraMode(Mode::AGIT, m_LookAtAgit, true);
    }
    // The overview that BackToAgit returns to, until SetAgitCameraMode names another.
    m_LastCameraMode = Mode::AGIT;
    // The residents are set where they stand, and the base has no floor to catch a body that falls: theirs take no
    // part in the physics, or they sink out of sight through the yard.
    if (m_FacilityCharacter && StagePlacement::CanShow(FacilityCharacterID)) {
        m_FacilityCharacter->LoadCharacterByID(FacilityCharacterID, ANIMATION_TYPE::LOBBY_STAND);
        m_FacilityCharacter->CharacterColliderEnable(false);
        const Handle<Node> node = m_FacilityCharacter->GetNode();
        // Multiplies the scale that the node has in the scene, so 1 becomes 0.92 and a node
        // already scaled keeps its proportions.
        node->SetLocalScale(node->LocalScale() * FacilityCharacterScale);
    }
    // Each resident and the hub's window are made in a frame of their own, behind the loading screen, so that no
    // frame of the way in takes them all.
    co_await NextFrame();
    if (m_CraftingCharacter && StagePlacement::CanShow(CraftingCharacterID)) {
        m_CraftingCharacter->LoadCharacterByID(CraftingCharacterID, ANIMATION_TYPE::LOBBY_STAND);
        m_CraftingCharacter->CharacterColliderEnable(false);
        m_CraftingCharacter->PlayAnimation(std::string_view("LobbyCraftStand"));
        // Hidden until OpenFacility flies to the workshop or SetCraftingNPC shows it beside a
        // window.
        m_CraftingCharacter->GetNode()->SetActive(false);
    }
    co_await NextFrame();
    IsBackEnabled = true;
    // Half a centimetre of the player's own screen before a press drags the camera; a screen that tells no size
    // keeps the threshold that it has.
    if (const std::optional<float> dpi = Display::Dpi())
        GetSystem<PointerSystem>().DragThreshold = float(int(*dpi * 0.5f / 2.54f));

    CUIManager& ui = CUIManager::Instance();
    if (const Handle<CUIAgit> hub = ui.GetUI<CUIAgit>()) hub->OpenUI();
    if (const auto root = CUIRoot::Instance()) root->DirectBlackPanel(true);
    ui.SetVisibleBlackPanel(false);
    co_await NextFrame();

    CSceneManager::Instance().CheckLoadAfterAction(SCENE_TYPE::AGIT);
    PlayUiSound("UI_Enter_Agitpunkt");
    // The loading screen goes last, once the hub window has been opened and has had a frame, so
    // the player does not see the scene being put together.
    if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(false);

    // SetLock also shows the opening effects of the shop, the gift and the synchro. Those of the
    // detachment and the workshop do not hang on a lock there and are set separately below.
    SetLock(FCT_AETHER, !CFacilityManager::AetherChanger().IsOpen());
    SetLock(FCT_SHOP, !CFacilityManager::LimitedPersonalShop().IsOpen());
    SetLock(FCT_CRAFT, !CFacilityManager::CraftWorkshop().IsOpen());
    SetLock(FCT_CUSTOM_CRAFT, !CFacilityManager::CustomCraft().IsOpen());
    SetLock(FCT_GIFT, !Facilities().IsOpenFacility(FCT_GIFT));
    SetLock(FCT_SYNCHRO, !Facilities().IsOpenFacility(FCT_SYNCHRO));

    ShowIf(m_CustomCraftEffectObject, false);
    ShowIf(m_DetachmentOpenEffect, CFacilityManager::Detachment().IsOpen());
    ShowIf(m_CraftOpenEffect, CFacilityManager::CraftWorkshop().IsOpen());

    co_await WaitSeconds(0.1f);
    if (const auto sounds = CSoundManager::Instance()) sounds->PlayBGM("Agitpunkt_Intro", "Agitpunkt");
}

void CAgitScene::Release() {
    if (m_FacilityCharacter) m_FacilityCharacter->RemoveCharacter();
    if (m_CraftingCharacter) m_CraftingCharacter->RemoveCharacter();
}

// A null node is skipped, so callers can pass scene parts that are not set.
void CAgitScene::ShowIf(const Handle<Node>& node, bool show) {
    if (node) node->SetActive(show);
}

// The camera

void CAgitScene::MoveCamera(Mode mode, Handle<Node> target, bool immediately, bool arrive) {
    if (!m_CameraController) {
        // Without a controller the arrival is reported at once; otherwise IsBackEnabled would stay
        // false after OpenFacility and the window would not open.
        if (arrive) CamEnd();
        return;
    }
    // Replaces the callback of an earlier move, with nothing when no arrival is wanted, so that a
    // jump cannot end in CamEnd and open a window.
    m_CameraController->m_EndCallback = arrive ? std::function<void()>(Guard([this] { CamEnd(); })) : nullptr;
    m_CameraController->SetCameraMode(mode, std::move(target), immediately);
}

// Returns true when a flight has begun. The manager's word comes first; most categories then need
// their own model to be open as well.
bool CAgitScene::OpenFacility(FACILITY_CATEGORY_TYPE category) {
    if (!Facilities().IsOpenFacility(category)) return false;
    const auto fly = [this, category](Mode mode, const Handle<Node>& target, std::string_view sound = {}) {
        PlayUiSound(Whoosh);
        if (!sound.empty()) PlayUiSound(sound);
        IsBackEnabled = false;
        // Set before the camera moves: with no controller, CamEnd runs inside MoveCamera and reads
        // it there.
        m_eType = category;
        MoveCamera(mode, target, false, true);
    };
    switch (category) {
        case FCT_NONE: fly(Mode::AGIT_FACILITY, m_LookAtFacility); break;
        case FCT_AETHER:
            if (ModelOpen(category)) fly(Mode::AGIT_ANTIMATTER, m_LookAtAntiMatter);
            break;
        case FCT_SHOP:
            if (ModelOpen(category)) fly(Mode::AGIT_SHOP, m_LookAtShop);
            break;
        case FCT_CRAFT:
            if (!ModelOpen(category)) break;
            // Woken before the flight, so the resident is standing there when the camera reaches
            // the door.
            if (m_CraftingCharacter) m_CraftingCharacter->GetNode()->SetActive(true);
            fly(Mode::AGIT_CRAFT_DOOR, m_LookAtCraftDoor);
            break;
        case FCT_CUSTOM_CRAFT:
            if (!ModelOpen(category)) break;
            fly(Mode::AGIT_CUSTOM_CRAFT, m_LookAtCustomCraft, "UI_Enter_Custom_Crafting");
            break;
        case FCT_GIFT: fly(Mode::AGIT_GIFT, m_LookAtGift); break;
        case FCT_SYNCHRO: fly(Mode::AGIT_SYNCRO, m_LookAtSynchro); break;
        case FCT_LIMITED_PERSONAL_SHOP:
            // This lock takes the place of the ModelOpen test used for the other facilities.
            if (CFacilityManager::LimitedPersonalShop().IsLimitedPersonalShopLock()) break;
            PlayUiSound(Whoosh);
            IsBackEnabled = false;
            // Noted before the fade starts, since CamEnd reads it after the jump home to tell that
            // the popup is due.
            m_eType = category;
            // The shop's popup lies over the overview: the camera jumps home under the black panel, and the panel
            // lifts again with the popup.
            FadeIn(Guard([this] { MoveCamera(Mode::AGIT, m_LookAtAgit, true, true); }));
            break;
        // FCT_DETACH ends here: it is noted as the visited place, but no flight starts and
        // IsBackEnabled is left alone.
        default: m_eType = category; return false;
    }
    // The branches that start a flight clear the flag, so a facility whose model is closed gives
    // false when nothing else is in flight. Without a controller CamEnd has already set it again,
    // which gives false too.
    return !IsBackEnabled;
}

// What arrival does depends on the facility: the aether changer and the shop open straight over
// the view, the limited shop lifts the panel that OpenFacility put down, and the others fade to
// black first.
void CAgitScene::CamEnd() {
    IsBackEnabled = true;
    const FACILITY_CATEGORY_TYPE category = m_eType;
    switch (category) {
        case FCT_AETHER:
        case FCT_SHOP:
            if (ModelOpen(category)) OpenFacilityWindow(category);
            return;
        case FCT_LIMITED_PERSONAL_SHOP:
            CUIManager::Instance().SetVisibleBlackPanel(false);
            OpenFacilityWindow(category);
            return;
        case FCT_DETACH: return;
        default:
            // Asked again on arrival, because the facility's state may have changed during the
            // flight.
            if (!ModelOpen(category)) return;
            // Captures only the category and calls a static method, so the callback does not
            // depend on this scene object.
            return FadeIn([category] {
                // The window comes up through the black panel, which the window change lifts again even when the
                // window has the hub's backdrop; one that cannot open yet must not leave the screen dark.
                const auto root = CUIRoot::Instance();
                if (root) root->IsDirectBlack = true;
                if (OpenFacilityWindow(category)) return;
                if (root) root->IsDirectBlack = false;
                CUIManager::Instance().SetVisibleBlackPanel(false);
            });
    }
}

// Returns true when the window was there to open; CamEnd uses false to lift the black panel again.
// It is static, so the facility main window is reached through Instance, which may be null.
bool CAgitScene::OpenFacilityWindow(FACILITY_CATEGORY_TYPE category) {
    CUIManager& ui = CUIManager::Instance();
    switch (category) {
        case FCT_NONE: {
            const auto scene = Instance();
            return scene && scene->OpenFacilityMain(FCT_NONE);
        }
        case FCT_AETHER: {
            const auto window = ui.GetUI<CUIAetherChanger>();
            if (window) window->Open();
            return bool(window);
        }
        case FCT_SHOP:
        // Both shop categories share one popup; they differ only in how the camera gets there.
        case FCT_LIMITED_PERSONAL_SHOP: {
            const auto window = ui.GetUI<CUILimitedPersonalShopPopup>();
            if (window) window->Open();
            return bool(window);
        }
        case FCT_CRAFT: {
            const auto window = ui.GetUI<CUICraftingMain>();
            if (window) window->Open();
            return bool(window);
        }
        case FCT_CUSTOM_CRAFT: {
            const auto window = ui.GetUI<CUICustomCraft>();
            if (window) window->Open();
            return bool(window);
        }
        case FCT_GIFT: {
            const auto window = ui.GetUI<CUICharacterAwakening>();
            if (window) window->Open();
            return bool(window);
        }
        case FCT_SYNCHRO: {
            const auto window = ui.GetUI<CUICharacterSynchro>();
            if (window) window->Open();
            return bool(window);
        }
        default: return false;
    }
}

// Goes home in a fixed order: hide the hub's menu, jump to the visited facility's view, fly to the
// overview, and show the menu again on arrival.
void CAgitScene::BackToAgit() {
    IsBackEnabled = true;
    CUIManager& ui = CUIManager::Instance();
    if (const auto hub = ui.GetUI<CUIAgit>()) hub->SetMenuVisible(false);
    // Has to come before m_eType is cleared, since it picks the starting view from it. After a
    // visit to the workshop, for example, the flight home starts at the door.
    SnapToVisitedView();
    // Copied, so the callback judges the overview that this flight was sent to, even if
    // SetAgitCameraMode changes the field on the way.
    const Mode overview = m_LastCameraMode;
    const auto arrived = Guard([overview] {
        CUIManager& manager = CUIManager::Instance();
        if (const auto hub = manager.GetUI<CUIAgit>()) hub->SetMenuVisible(true);
        if (overview == Mode::AGIT) manager.Notify(IEventType::CAMERA_MOVE_AGIT_END);
    });
    if (m_CameraController) {
        m_CameraController->SetCameraMode(overview, overview == Mode::AGIT ? m_LookAtAgit : m_LookAtAgit2);
        // Overwrites whatever callback an earlier flight left, so coming home does not run CamEnd.
        m_CameraController->m_EndCallback = arrived;
    } else {
        // With no camera to wait for, the menu has to come back at once, or it would stay hidden.
        arrived();
    }
    // FCT_NONE is both the resting value and the category of the facility main view, so
    // SnapToVisitedView treats a visit there and no visit alike.
    m_eType = FCT_NONE;
}

// These moves are immediate and ask for no arrival, so the window just left is not opened again.
// For a category not listed, the camera flies home from where it stands.
void CAgitScene::SnapToVisitedView() {
    switch (m_eType) {
        case FCT_NONE: return MoveCamera(Mode::AGIT_FACILITY, m_LookAtFacility, true, false);
        case FCT_CRAFT: return MoveCamera(Mode::AGIT_CRAFT_DOOR, m_LookAtCraftDoor, true, false);
        case FCT_LIMITED_PERSONAL_SHOP: return MoveCamera(Mode::AGIT, m_LookAtAgit, true, false);
        case FCT_CUSTOM_CRAFT: return MoveCamera(Mode::AGIT_CUSTOM_CRAFT, m_LookAtCustomCraft, true, false);
        default: return;
    }
}

bool CAgitScene::OpenFacilityMain(FACILITY_CATEGORY_TYPE category) {
    const auto window = CUIManager::Instance().GetUI<CUIFacilityMain>();
    if (window) window->Open(category);
    return bool(window);
}

// Moves the view alone: no lock is tested, m_eType stays as it is and no window opens on arrival.
// The workshop has its own view here, AGIT_CRAFT, whereas OpenFacility goes to its door.
void CAgitScene::SetFacilityCam(FACILITY_CATEGORY_TYPE category, bool immediately) {
    switch (category) {
        case FCT_NONE: return MoveCamera(Mode::AGIT_FACILITY, m_LookAtFacility, immediately, false);
        case FCT_AETHER: return MoveCamera(Mode::AGIT_ANTIMATTER, m_LookAtAntiMatter, immediately, false);
        case FCT_DETACH: return MoveCamera(Mode::AGIT_DISPATCH, m_LookAtDispatch, immediately, false);
        case FCT_SHOP: return MoveCamera(Mode::AGIT_SHOP, m_LookAtShop, immediately, false);
        case FCT_CRAFT: return MoveCamera(Mode::AGIT_CRAFT, m_LookAtCraft, immediately, false);
        default: return;
    }
}

// Records the overview and turns the resident to face it; the camera itself is not moved here.
void CAgitScene::SetAgitCameraMode(Mode mode) {
    m_LastCameraMode = mode;
    if (!m_FacilityCharacter) return;
    const Vec3 facing = mode == Mode::AGIT ? m_FacilityCharacterAgit1Rotation : m_FacilityCharacterAgit2Rotation;
    // A turn still running is stopped first, or two routines would set the same rotation in each
    // frame.
    CExtension::StopAndStartCoroutine(this, m_TurnRoutine, CoTurnFacilityCharacter(facing));
}

Routine CAgitScene::CoTurnFacilityCharacter(Vec3 euler) {
    const Handle<Node> node = m_FacilityCharacter ? m_FacilityCharacter->GetNode() : Handle<Node>();
    if (!node) co_return;
    // Starts from the rotation of the moment, so a turn that cuts another short goes on from there
    // without a jump. After 0.25 of the 0.5 seconds it is halfway.
    const Quat from = node->LocalRotation();
    const Quat to = Euler(euler);
    for (float elapsed = 0; elapsed < TurnSeconds; elapsed += Time::Delta()) {
        // Tested again after each wait, because the node may have gone in the meantime.
        if (!node) co_return;
        node->SetLocalRotation(Slerp(from, to, elapsed / TurnSeconds));
        co_await NextFrame();
    }
    // The loop ends before it draws the full turn, so the exact target is set here.
    if (node) node->SetLocalRotation(to);
}

// Locks and effects

void CAgitScene::SetLock(FACILITY_CATEGORY_TYPE category, bool locked) {
    // The category's number is the index, so m_LockObjects must keep the order of the enum; a
    // category past its end simply has no lock to show.
    const auto index = size_t(category);
    if (index < m_LockObjects.size()) ShowIf(m_LockObjects[index], locked);
    // For these three the opening effect is the opposite of the lock. The other categories get
    // theirs from CoStart or ShowOpenEffect.
    switch (category) {
        case FCT_SYNCHRO: return ShowIf(m_SynchroOpenEffect, !locked);
        case FCT_GIFT: return ShowIf(m_GiftOpenEffect, !locked);
        case FCT_SHOP: return ShowIf(m_OpenedShopEffect, !locked);
        default: return;
    }
}

Routine CAgitScene::SetUnLockEffect(FACILITY_CATEGORY_TYPE category) { co_await CoUnlock(category); }

// The lock goes at once, the unlock effect plays for 1.5 seconds, and then the lasting effect of
// an open facility takes its place. A category without an unlock effect still waits out the time.
Routine CAgitScene::CoUnlock(FACILITY_CATEGORY_TYPE category) {
    const auto index = size_t(category);
    if (index < m_LockObjects.size()) ShowIf(m_LockObjects[index], false);
    const Handle<Node> effect = index < m_LockEffectObjects.size() ? m_LockEffectObjects[index] : Handle<Node>();
    ShowIf(effect, true);
    co_await WaitSeconds(UnlockSeconds);
    ShowIf(effect, false);
    ShowOpenEffect(category);
}

void CAgitScene::ShowOpenEffect(FACILITY_CATEGORY_TYPE category) {
    switch (category) {
        // Just opened means neither locked nor ready to collect, which shows the progress object.
        case FCT_AETHER: return SetAetherEffectState(false, false);
        case FCT_DETACH: return ShowIf(m_DetachmentOpenEffect, true);
        case FCT_SHOP: return ShowIf(m_OpenedShopEffect, true);
        case FCT_CRAFT: return ShowIf(m_CraftOpenEffect, true);
        case FCT_CUSTOM_CRAFT: return ShowIf(m_CustomCraftOpenEffect, true);
        case FCT_GIFT: return ShowIf(m_GiftOpenEffect, true);
        case FCT_SYNCHRO: return ShowIf(m_SynchroOpenEffect, true);
        default: return;
    }
}

// At most one of the two objects shows: none when locked, progress when open, and the other when a
// reward is ready. Without the progress object neither is touched.
void CAgitScene::SetAetherEffectState(bool locked, bool rewardReady) {
    if (!m_AetherProgressObject) return;
    m_AetherProgressObject->SetActive(!locked && !rewardReady);
    ShowIf(m_AetherGetObject, !locked && rewardReady);
}

// An index out of range gives an empty handle, which callers must test.
Handle<Node> CAgitScene::GetAgitTransform(int index) const {
    if (index < 0 || size_t(index) >= m_ButtonObjects.size()) return {};
    return m_ButtonObjects[size_t(index)];
}

void CAgitScene::SetCraftingNPC(bool show, Handle<RectTransform> rect) {
    if (!m_CraftingCharacter) return;
    // The character waits hidden as a whole, so showing it beside a window wakes the whole of it too.
    m_CraftingCharacter->GetNode()->SetActive(show);
    CUtils::SetCraftingNPC(show, m_CraftingCharacter, std::move(rect));
}

// The custom craft's machine

void CAgitScene::ShowCustomCraftResultAnimation(const WSItemData& item) {
    // The item is copied into shared storage because the routine goes on for seconds after the
    // caller's reference may have ended.
    Run(CoCustomCraftResult(MakeShared<WSItemData>(item)));
}

Routine CAgitScene::CoCustomCraftResult(Shared<WSItemData> item) {
    CUIManager& ui = CUIManager::Instance();
    // The panel may finish its fade after the scene and this routine are gone: the flag is shared, not ours.
    const auto dark = MakeShared<bool>(false);
    ui.SetVisibleBlackPanel(true, 0.1f, [dark] { *dark = true; });
    // The window is closed and the camera moved only once the screen is dark, so the player sees
    // neither happen.
    co_await Until([dark] { return *dark; });
    PlayUiSound("UI_Add_Custom_Crafting_Complete");
    // Looks only among the windows already loaded, so nothing is created just to be closed.
    if (const Handle<CUIWindow> custom = ui.FindLoaded("CUICustomCraft"); custom && custom->IsOpen) {
        custom->Close();
        ui.RemoveOpenedWindowStep(std::string("CUICustomCraft"));
    }
    // A jump without arrival; with one, CamEnd would run and could open a facility window over the
    // machine.
    MoveCamera(Mode::AGIT_CUSTOM_CRAFT, m_LookAtCustomCraft, true, false);
    ui.SetVisibleBlackPanel(false, 0.1f);
    CUIManager::HideTopMenu(true);
    if (m_CustomCraftAnimator) m_CustomCraftAnimator->Play(AnimatorId("Agit_CustomCraft_Craft"));
    ShowIf(m_CustomCraftEffectObject, true);
    co_await WaitSeconds(CustomCraftSeconds);
    ShowIf(m_CustomCraftEffectObject, false);
    const Handle<CUIRewardPopup> popup = ui.OpenReward(RewardInfoList{CUIRewardInfo::OfItem(*item)});
    // Waits here until the popup gives its result, so the hub does not open beneath it. With no
    // popup the routine goes straight on.
    if (popup) co_await popup->RewardResult();
    // Pairs with the call that hid the top menu before the animation; each path that gets this far
    // has to bring it back.
    CUIManager::HideTopMenu(false);
    if (const auto hub = ui.GetUI<CUIAgit>()) hub->OpenUI();
    // Ends at the second overview, again by a jump with no arrival, so no facility window follows.
    MoveCamera(Mode::AGIT_2, m_LookAtAgit2, true, false);
}
