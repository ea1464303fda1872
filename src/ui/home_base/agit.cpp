/*
 * Runs the hub window over the home base scene. Taps on the scene's colliders and presses on the
 * hub buttons both end in OpenFacility, which checks the content lock, then either hides the
 * buttons and hands a built facility to the scene or offers to build it. A build passes from the
 * question box through a server request to the opening presentation, which blocks input until it
 * is done. While the window is open, LateUpdate keeps the labels over their facilities, and the
 * rotation buttons take their state from the camera's mode. Leaving fades to black before the move
 * home.
 */
#include "ui/home_base/agit.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/strings.h"
#include "data/modes/home_base_tables.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/home_base/aether_changer.h"
#include "features/home_base/detachment.h"
#include "features/home_base/facility_manager.h"
#include "features/home_base/personal_shops.h"
#include "features/progression/unlock/content_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/debug.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/messages/facility_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/agit_scene.h"
#include "scenes/loading_scene.h"
#include "ui/battle/hud.h"
#include "ui/crafting/custom_craft.h"
#include "ui/display/display_item.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/limited_personal_shop.h"
#include "ui/lobby/lobby_button.h"

namespace {

using enum FACILITY_CATEGORY_TYPE;
using Mode = CAgitScene::Mode;

/// How far above its facility a label floats, in canvas units.
constexpr float LabelLift = 50;

std::string CategoryName(FACILITY_CATEGORY_TYPE category) {
    return GetML(CSystemString::FACILITY_CATEGORY_NAMES[category]);
}

// The row supplies the ID, price and enchant points of a build offer. It is null when the table
// has no such row for the category, and AskToBuild then logs an error and opens no box.
Row<CFacilityTemplet> OpeningRow(FACILITY_CATEGORY_TYPE category) {
    const auto rows = HomeBaseTables::Instance().GetFacilityTemplets(category, 0);
    return rows.empty() ? nullptr : rows.front();
}

}  // namespace

// Taps on the base

std::optional<FACILITY_CATEGORY_TYPE> CUIAgitTouch::FacilityOfName(std::string_view colliderName) {
    // The parts are lower case because the collider's name is lowered before the search, and the
    // first part found wins. A name such as "Gift_Facility" therefore gives FCT_GIFT, since
    // "facility" stands last. A name with "facility" alone gives FCT_NONE, which is still a
    // category and reaches OnFacility, unlike the nullopt of a name that matches nothing.
    static constexpr std::pair<std::string_view, FACILITY_CATEGORY_TYPE> Names[] = {
        {"customcraft", FCT_CUSTOM_CRAFT}, {"synchro", FCT_SYNCHRO},   {"gift", FCT_GIFT}, {"craft", FCT_CRAFT},
        {"dispatch", FCT_DETACH},          {"antimatter", FCT_AETHER}, {"shop", FCT_SHOP}, {"facility", FCT_NONE},
    };
    const std::string name = ToLowerAscii(colliderName);
    for (const auto& [part, category] : Names)
        if (name.find(part) != std::string::npos) return category;
    return std::nullopt;
}

void CUIAgitTouch::OnPointerClick(const PointerEvent& event) {
    if (event.Dragging || !OnFacility) return;
    const Handle<Camera> camera = Camera::Main();
    // A negative layer has no bit to put in a mask, so the tap is dropped before the ray is built.
    const int layer = Layers::Find("UI");
    if (!camera || layer < 0) return;
    // The mask limits the ray to this one layer, so scenery on other layers cannot stop it on its
    // way to a facility's collider.
    const auto hit = Physics::Raycast(camera->ScreenPointToRay(event.Position), Infinity, Layers::Mask(layer));
    if (!hit || !hit->Collider) return;
    const auto category = FacilityOfName(hit->Collider->GetNode()->Name());
    if (!category) return;
    // The handler is copied before the call, so it stays alive even if the call replaces or clears
    // OnFacility.
    const auto onFacility = OnFacility;
    onFacility(*category);
}

// The window

CONTENT_LOCK_TYPE CUIAgit::ConvertConetsType(FACILITY_CATEGORY_TYPE category) {
    // NONE makes OpenFacility skip the lock check. Craft, dispatch, aether and shop take that path
    // and depend solely on whether they are built.
    switch (category) {
        case FCT_CUSTOM_CRAFT: return CONTENT_LOCK_TYPE::AGIT_CUSTOM_CRAFT;
        case FCT_GIFT: return CONTENT_LOCK_TYPE::AGIT_GIFT;
        case FCT_SYNCHRO: return CONTENT_LOCK_TYPE::AGIT_SYNCHRO_ROOM;
        default: return CONTENT_LOCK_TYPE::NONE;
    }
}

TextHash CUIAgit::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_AGIT"); }

void CUIAgit::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE,
                            TT_BG,   TT_MAIL,   TT_CHAT,        TT_FACILITY};
}

void CUIAgit::OnAwake() {
    // A scene tap asks here whether the window takes input, so a tap made during
    // CoOpeningPresentation, which turns interaction off, opens nothing.
    m_Touch->OnFacility = Guard([this](FACILITY_CATEGORY_TYPE category) {
        if (IsInteractable()) OpenFacility(category);
    });
    for (const Handle<CUILobbyButton>& button : m_BtnGroups) {
        if (!button) continue;
        // CategoryOfMenu subtracts MENU_STATE::FACILITY from the button's state, so a state three
        // above it becomes category value 3. The menu states of the facilities must keep the same
        // order and spacing as the categories, or a button enters the wrong facility.
        button->InitMenuButton(Guard([this](MENU_STATE state) { OpenFacility(CategoryOfMenu(state)); }));
    }
}

void CUIAgit::OnOpen() {
    CUIManager::Instance().AttachEvent(this);
    for (const Handle<CUILobbyButton>& button : m_BtnGroups)
        if (button) button->UpdateContentLock();
    // Hiding comes before BackToAgit, so a SetMenuVisible(true) made by the scene on the way back
    // is not undone here.
    SetMenuVisible(false);
    if (m_CraftHotTimeObject) m_CraftHotTimeObject->SetActive(CBuffSystemManager::Instance().GetIsNotiCraftCostDown());
    const Handle<CAgitScene> scene = CAgitScene::Instance();
    if (scene) scene->BackToAgit();
    CTutorialManager::Instance().CheckStartIndependentMenu(MENU_STATE::AGIT);
    // A built aether changer needs the server's answer before its effect can be right. One that is
    // not built gets its state at once: the first argument says "not built", as CoCheckAether
    // passes !IsOpen() there.
    if (CFacilityManager::AetherChanger().IsOpen())
        Run(CoCheckAether());
    else if (scene)
        scene->SetAetherEffectState(true, false);
    UpdateRotationButtonActive();
    UpdateDetachmentNotice();
    if (m_CustomCraftButtonItem) m_CustomCraftButtonItem->Init();
}

void CUIAgit::OnClose() { CUIManager::Instance().DetachEvent(this); }

void CUIAgit::SetMenuVisible(bool visible) {
    m_MenuButtonRoot->SetActive(visible);
    // The stall's corner goes with the buttons: away while the camera is at a facility.
    if (!m_AgitLimitedPersonalShop) return;
    if (visible)
        m_AgitLimitedPersonalShop->Open();
    else
        m_AgitLimitedPersonalShop->Close();
}

// The limited stall's corner

void CUIAgitLimitedPersonalShop::Open() { OnOpen(); }

// The node is switched on before Refresh because Refresh does not do so itself: it either hides
// the corner again or opens the inner panel.
void CUIAgitLimitedPersonalShop::OnOpen() {
    GetNode()->SetActive(true);
    Refresh();
}

void CUIAgitLimitedPersonalShop::Refresh() {
    const auto& shop = CFacilityManager::LimitedPersonalShop();
    // Without a product to show, or with the stall locked, opening turns into closing, so
    // SetMenuVisible can call Open without checking either condition.
    if (!shop.GetShowLimitedProductTemplet() || shop.IsLimitedPersonalShopLock()) return OnClose();
    if (m_CUILobbyLimitedPersonalShop) m_CUILobbyLimitedPersonalShop->Open();
}

void CUIAgitLimitedPersonalShop::Close() { OnClose(); }

void CUIAgitLimitedPersonalShop::OnClose() {
    GetNode()->SetActive(false);
    if (m_CUILobbyLimitedPersonalShop) m_CUILobbyLimitedPersonalShop->Close();
}

// The label shows free workers over all workers: with 5 workers and 2 dispatches under way it
// reads "(3/5)". A facility that is not open gets an empty text as well as a hidden node.
void CUIAgit::UpdateDetachmentNotice() {
    const CFacilityManager::CDetachment& detachment = CFacilityManager::Detachment();
    const bool open = detachment.IsOpen();
    m_DetachmentNotiObject->SetActive(open);
    if (!open) return m_DeatchmentNotiText->SetText({});
    const int workers = detachment.MaxDetachmentCount();
    m_DeatchmentNotiText->SetText(Format("({0}/{1})", workers - detachment.CurrentProgressCount(), workers));
}

Routine CUIAgit::CoCheckAether() {
    // Without an answer the effect keeps what it showed, and the check waits on until the hub closes.
    const auto answered = MakeShared<bool>(false);
    // The answer may arrive after the hub has closed and this routine has ended. The flag is
    // shared, so the callback then writes to memory it still holds and not to a lost local.
    CNetwork::Request(CWebREQ_AetherInfo(), [answered](const Shared<CWebRES_AetherInfo>&) { *answered = true; });
    while (!*answered) co_await EndOfFrame();
    const auto& aether = CFacilityManager::AetherChanger();
    // The scene is looked up after the wait, since it may have gone while the request was under
    // way.
    if (const Handle<CAgitScene> scene = CAgitScene::Instance())
        scene->SetAetherEffectState(!aether.IsOpen(), aether.IsEnableGetAetherReward());
}

void CUIAgit::LateUpdate() {
    const Handle<CAgitScene> scene = CAgitScene::Instance();
    if (!scene || !IsOpen) return;
    const Handle<Camera> camera = Camera::Main();
    for (size_t index = 0; index < m_HudTexts.size(); ++index) {
        const Handle<Node> anchor = scene->GetAgitTransform(int(index));
        // Label and anchor are paired by index, so the order of m_HudTexts must match the scene's
        // numbering. A missing anchor leaves its label as it was.
        if (!anchor || !m_HudTexts[index]) continue;
        // A facility behind the camera keeps its label out of sight.
        const bool inView = camera && camera->WorldToViewportPoint(anchor->Position()).z > 0;
        m_HudTexts[index]->GetNode()->SetActive(inView);
        if (!inView) continue;
        // The lift is added after the projection, so the gap stays the same at any camera
        // distance: a point at (200, 300) puts the label at (200, 350).
        const Vec2 point = CUIHud::ConvertWorldToScreenPosition(anchor->Position());
        m_HudTexts[index]->SetAnchoredPosition(point + Vec2(0, LabelLift));
    }
}

// The two halves of the base

void CUIAgit::OnClickRotationLeft() {
    const Handle<CAgitScene> scene = CAgitScene::Instance();
    // The mode is set before the update below, which reads it back from the camera to choose the
    // button and its red dot.
    if (scene && scene->CameraController()) scene->CameraController()->SetCameraMode(Mode::AGIT, scene->LookAtAgit());
    UpdateRotationButtonActive();
}

void CUIAgit::OnClickRotationRight() {
    const Handle<CAgitScene> scene = CAgitScene::Instance();
    if (scene && scene->CameraController())
        scene->CameraController()->SetCameraMode(Mode::AGIT_2, scene->LookAtAgit2());
    UpdateRotationButtonActive();
}

void CUIAgit::UpdateRotationButtonActive() {
    // Without a scene or a camera controller the first half is assumed, which shows the right
    // button. In a mode that is neither AGIT nor AGIT_2 both buttons are hidden.
    const Handle<CAgitScene> scene = CAgitScene::Instance();
    const Handle<CLobbyCameraController> camera = scene ? scene->CameraController() : nullptr;
    const Mode mode = camera ? camera->CameraMode() : Mode::AGIT;
    const bool left = mode == Mode::AGIT_2;
    m_LeftRotationButton->SetActive(left);
    m_RightRotationButton->SetActive(mode == Mode::AGIT);
    // Both dots are cleared first, then at most one is lit, for the half that is out of view. In
    // AGIT_2 that is the left dot, since the left button leads back to the first half.
    m_LeftRotationRedDot->SetActive(false);
    m_RightRotationRedDot->SetActive(false);
    // The first half holds the stall, the aether changer and the synchro room; the second the gift room and the
    // custom craft.
    using enum MENU_STATE;
    if (left)
        m_LeftRotationRedDot->SetActive(CPlayer::IsNotice(PERSONALSHOP) || CPlayer::IsNotice(AETHER) ||
                                        CPlayer::IsNotice(SYNCHRO));
    else
        m_RightRotationRedDot->SetActive(CPlayer::IsNotice(GIFT) || CPlayer::IsNotice(CUSTOM_CRAFT));
}

// Entering a facility

void CUIAgit::OpenFacility(FACILITY_CATEGORY_TYPE category) {
    // The content lock is tested before the building state, so a locked facility shows its lock
    // message and not an offer to build it.
    if (const CONTENT_LOCK_TYPE lock = ConvertConetsType(category); lock != CONTENT_LOCK_TYPE::NONE) {
        const bool unlocked = CUIContentManager::IsUnLock(lock);
        CDebug::Log(EnumName(lock) + " " + (unlocked ? "unlocked" : "locked"));
        if (!unlocked) return CUIContentManager::LockInfoMessage(lock);
    }
    if (CFacilityManager::Instance().IsOpenFacility(category)) {
        SetMenuVisible(false);
        if (const Handle<CAgitScene> scene = CAgitScene::Instance()) scene->OpenFacility(category);
        // Dispatch has no view of its own in the base: the scene only notes the visit, and its window takes the
        // screen; the hub brings its buttons back when it opens again.
        if (category == FCT_DETACH) CUIManager::Instance().MoveWindow(MENU_STATE::DETACH);
        return;
    }
    AskToBuild(category);
}

void CUIAgit::AskToBuild(FACILITY_CATEGORY_TYPE category) {
    // The first row of the category sets both the shown costs and the amounts checked later, so
    // the box and the check agree.
    const Row<CFacilityTemplet> opening = OpeningRow(category);
    if (!opening) return CDebug::LogErrorFormat("{0} data is required in FacilityTemplet", category);
    const std::vector<Shared<CUIDisplayItem>> costs{
        CUIDisplayItem::OfAsset(UI_ASSET_TYPE::CREDIT, opening->Price),
        CUIDisplayItem::OfAsset(UI_ASSET_TYPE::FACILITY, opening->EnchantPoint),
    };
    // These values are copied out of the row for the answer handler, which runs long after this
    // method has returned.
    const int id = opening->ID;
    const int64_t price = opening->Price;
    const int64_t points = opening->EnchantPoint;
    const auto box = CUIMessageBox::QuestionMessage(GetML("SYS_DEFAULT_NOTIFY"),
                                                    GetML("SYS_FACILITY_OPEN_TOOLTIP", CategoryName(category)));
    if (!box) return;
    box->SetItem(costs);
    // The balances are read when the player answers, not when the box opens, so anything gained or
    // spent meanwhile counts. Gold is checked first, and a player short of both hears about gold
    // alone. An amount equal to the price is enough.
    box->SetButton(Guard([this, id, price, points, category](bool yes) {
        if (!yes) return;
        CUIManager& ui = CUIManager::Instance();
        if (CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) < price)
            return void(ui.SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET")));
        if (CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FACILITY) < points)
            return void(ui.SimpleMessage(GetML("SYS_NOT_ENOUGH", GetML("SYS_ASSET_FACILITY"))));
        Run(CoBuild(id, category));
    }));
}

Routine CUIAgit::CoBuild(int facilityID, FACILITY_CATEGORY_TYPE category) {
    CWebREQ_FacilityEnchant request;
    request.FacilityID = facilityID;
    // A failed request ends the routine here, before the top menu is redrawn or the opening is
    // shown.
    if (!co_await CNetwork::Request(request)) co_return;
    CUIManager::Instance().UpdateTopMenuProperty();
    co_await CoOpeningPresentation(category);
}

Routine CUIAgit::CoOpeningPresentation(FACILITY_CATEGORY_TYPE category) {
    // Input stays off across the waits below and comes back near the end. An early exit added in
    // between must turn it on again, or the hub stays dead to taps.
    Interactable(false);
    // The aether changer's own data is fetched before the red dots and the scene's effect are
    // updated, so both can draw on it.
    if (category == FCT_AETHER) co_await CFacilityManager::AetherChanger().CoCheckInfo();
    if (category == FCT_SHOP) {
        // A stall just built has something to show today.
        CFacilityManager::LimitedPersonalShop().SetShowShopDatemTime(DateTime(1900, 1, 1));
        const auto stall = std::ranges::find_if(m_BtnGroups, [](const Handle<CUILobbyButton>& button) {
            return button && button->State() == MENU_STATE::PERSONALSHOP;
        });
        if (stall != m_BtnGroups.end()) (*stall)->UpdateRedDotImage(MENU_STATE::PERSONALSHOP, true);
    }
    for (const Handle<CUILobbyButton>& button : m_BtnGroups)
        if (button) button->UpdateRedDotImage();
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, "UI_Effect_Facility_UnLock");
    // The notice waits for the unlock effect to finish, so the box does not cover it.
    if (const Handle<CAgitScene> scene = CAgitScene::Instance()) co_await scene->SetUnLockEffect(category);
    CUIMessageBox::NotifyMessage(GetML("SYS_AGIT_OPEN_MES", CategoryName(category)));
    Interactable(true);
    // A new facility can change the notices behind the red dots, and a new dispatch facility
    // brings its worker count, so both displays are worked out again.
    UpdateRotationButtonActive();
    UpdateDetachmentNotice();
}

// Leaving

bool CUIAgit::OnTopMenuBackStep() {
    // True lets the step back go ahead, and false swallows it. A loading screen already up takes
    // the first path without a second fade, while a scene that has switched going back off takes
    // the other.
    if (CLoadingScene::Instance()) return true;
    const Handle<CAgitScene> scene = CAgitScene::Instance();
    if (scene && !scene->IsBackEnabled) return false;
    CUIManager& ui = CUIManager::Instance();
    // The window itself serves as the blocker and is registered before the fade starts, so input
    // is held from the first frame. The fade's callback carries a copy of the handle to register
    // it again.
    const Handle<Object> blocker(this);
    ui.RegisterBlockWindow(blocker);
    ui.SetVisibleBlackPanel(true, 0.2f, Guard([blocker] {
                                CUIManager& manager = CUIManager::Instance();
                                // Nothing is touched on the way out; the change of scene lets the blocker go.
                                manager.RegisterBlockWindow(blocker);
                                CUIManager::MoveToHome();
                            }));
    // The move home after the fade is the way back: a step back in the history now would leave twice.
    return false;
}
