// Where the tutorial's focus box goes, and how it follows what it frames.

#include "base/format.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/world/camera.h"
#include "features/tutorial/tutorial_action.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "scenes/infiltrate/infiltrate_camera.h"
#include "scenes/infiltrate/infiltrate_node_item.h"
#include "scenes/infiltrate/infiltrate_scene.h"
#include "ui/controls/pointer_down_up_handler.h"
#include "ui/controls/toggle.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/framework/ui_sound.h"
#include "ui/lists/cell_control.h"
#include "ui/tutorial/tutorial_action_popup.h"
#include "ui/tutorial/tutorial_panel.h"

namespace {
// Not a node name: as the last entry of a target path it stands for the character with the highest
// battle points, and CheckFocusBoxUI puts that character's ID in its place.
constexpr std::string_view StrongestCharacterMarker = "HIGHT_CHARACTER_BATTLE_POINT";
// The frames CheckFocusBoxUI gives a list to learn the target's index, 0.2 seconds at 60 frames a
// second.
constexpr int CellAskFrames = 12;
constexpr float CellScrollSeconds = 1.5f;

// Both an empty name and "0" mean that no target is given.
bool IsUnset(std::string_view name) { return name.empty() || name == "0"; }

/// The first rectangle of that name at or below `root`, hidden ones too unless `shownOnly`.
Handle<RectTransform> FindRect(const Handle<Node>& root, std::string_view name, bool shownOnly = false) {
    if (!root) return nullptr;
    const Handle<Node> found = root->FindByName(name, !shownOnly);
    return found ? RectTransform::Of(found) : nullptr;
}

/// Moves the box from the rectangle's pivot to its middle.
Vec2 PivotToCentre(const RectTransform& rect) {
    // A 200 by 80 rectangle with its pivot at the top left, {0, 1}, gives {100, -40}: half the
    // width to the right and half the height down.
    return {(0.5f - rect.Pivot().x) * rect.Width(), (0.5f - rect.Pivot().y) * rect.Height()};
}

/// The list that a target lies in, or the list to scroll when the target is not made yet.
ICellControl* FindCellList(const Handle<Node>& current, const Handle<RectTransform>& target) {
    if (!target) {
        // Without a target, its cell may simply not exist yet, so the first list below the node is
        // taken, hidden ones included.
        const Handle<ICellControl> list = current ? current->GetComponentInChildren<ICellControl>(true) : nullptr;
        return list.Get();
    }
    // A control outside a reusable cell is a fixed part of its window. Null tells the caller that
    // there is nothing to scroll.
    if (!target->GetNode()->GetComponentInParent<IReuseCellBase>(true)) return nullptr;
    return target->GetNode()->GetComponentInParent<ICellControl>(true).Get();
}
}  // namespace

Vec2 CUITutorialActionPopup::GetUIScreenPosition(Vec3 worldPoint) const {
    const Handle<Camera> camera = Camera::Main();
    const Handle<RectTransform> rect = GetRect();
    if (!camera || !rect) return {0, 0};
    Vec3 screen = camera->WorldToScreenPoint(worldPoint);
    // A point behind the camera projects mirrored, so both coordinates are negated: {300, 200, -5}
    // becomes {-300, -200}.
    if (screen.z < 0) screen = {-screen.x, -screen.y, screen.z};
    return rect->ScreenToLocal({screen.x, screen.y}).value_or(Vec2{0, 0});
}

// The box's first child is the frame for style 0 and its second the one for style 1. Any other
// style hides both, but the box itself stays active and still sets the hole.
void CUITutorialActionPopup::ShowFocusBox(int style) {
    m_FocusBoxObj->GetNode()->SetActive(true);
    const Handle<Node> box = m_FocusBoxObj->GetNode();
    if (box->ChildCount() > 0) box->Child(0)->SetActive(style == 0);
    if (box->ChildCount() > 1) box->Child(1)->SetActive(style == 1);
}

// Callers place and size the focus box before this, because the panel is handed that rectangle for
// its hole.
void CUITutorialActionPopup::OpenHole(int style) {
    m_BlockPanel->m_Center->GetNode()->SetActive(true);
    m_BlockPanel->SetFocusBox(m_FocusBoxObj, style, true);
}

void CUITutorialActionPopup::PlaceOnInfiltrateNode(const CTutorialActionDialog& dialog) {
    const Handle<CInfiltrateScene> board = CInfiltrateScene::Instance();
    const std::vector<std::string>& path = dialog.FocusTargetListUI;
    if (!board || path.empty() || path.front() == "0") {
        CDebug::LogWarning("invaild state infiltrate node");
        return;
    }
    const int nodeID = ParseInt(path.front()).value_or(0);
    const Handle<CInfiltrateNodeItem> node = board->GetNodeItem(nodeID);
    if (!node) {
        CDebug::LogWarning(Format("node item is null : {0}", nodeID));
        return;
    }
    // The camera has to jump before the node is projected below. With a gradual move the frame
    // would stay where the node was at the start, as nothing follows it here.
    if (board->m_Camera) board->m_Camera->SetPositionImmediately(node->GetNode());
    SetReady(false);
    const Vec2 p = GetUIScreenPosition(node->GetNode()->Position());
    ShowFocusBox(dialog.FocusBoxType);
    m_FocusBoxObj->GetNode()->SetLocalPosition({p.x, p.y, 0});
    m_FocusBoxObj->SetSizeDelta(dialog.FocusSize);
    // SetLocalPosition has put the pivot on the node; adding to the anchored position that results
    // shifts the frame without working out its anchors.
    m_FocusBoxObj->SetAnchoredPosition(m_FocusBoxObj->AnchoredPosition() + dialog.FocusPos);
    OpenHole(dialog.FocusBoxType);
    m_BackUpSize = {0, 0};
    m_FocusOffSetSize = dialog.FocusSize;
    m_BackUpPos = {0, 0, 0};
}

// Tries three kinds of target in turn: a board node, a part below a character in the scene, and a
// control in a window. It may wait many frames for the last kind, and it may also end without a
// frame, so callers cannot take one for granted.
Routine CUITutorialActionPopup::CheckFocusBoxUI(Shared<CTutorialActionDialog> dialog) {
    CTutorialManager::CloseRepeatBattleRewardPopup();

    if (dialog->FocusRootUI == InfiltrateNodeRoot) {
        PlaceOnInfiltrateNode(*dialog);
        co_return;
    }
    if (IsUnset(dialog->FocusRootObj) && IsUnset(dialog->FocusRootUI)) co_return;

    if (!IsUnset(dialog->FocusRootObj)) {
        Handle<Node> owner;
        // The first character controller whose node has the wanted name wins. If none has it,
        // FindRect gets a null root and the routine ends without a frame.
        for (const Handle<CharacterController>& capsule : Node::FindComponentsAnywhere<CharacterController>(false)) {
            if (capsule->GetNode()->Name() == dialog->FocusRootObj) {
                owner = capsule->GetNode();
                break;
            }
        }
        const Handle<RectTransform> part = FindRect(owner, dialog->FocusTargetObj);
        if (!part) co_return;
        SetReady(false);
        const Vec2 p = GetUIScreenPosition(part->GetNode()->Position());
        ShowFocusBox(dialog->FocusBoxType);
        m_FocusOffSetPos = PivotToCentre(*part) + dialog->FocusPos;
        m_FocusBoxObj->GetNode()->SetLocalPosition({p.x, p.y, 0});
        m_FocusBoxObj->SetSizeDelta(dialog->FocusSize);
        m_FocusBoxObj->SetAnchoredPosition(m_FocusBoxObj->AnchoredPosition() + m_FocusOffSetPos);
        OpenHole(dialog->FocusBoxType);
        // With m_TargetRectTm left null, FollowTarget projects this node's world position instead.
        // The zero size below makes FocusSize the whole size of the frame, not an addition to the
        // target's.
        m_TargetObj = part->GetNode();
        m_BackUpSize = {0, 0};
        m_FocusOffSetSize = dialog->FocusSize;
        m_BackUpPos = {0, 0, 0};
        co_return;
    }

    // A control inside a window.
    Handle<CUIWindow> window;
    while (!(window = CUIManager::Instance().FindLoaded(dialog->FocusRootUI))) co_await EndOfFrame();
    while (window && !window->IsOpen) co_await EndOfFrame();
    // The window can go away during the wait for it to open.
    if (!window) co_return;

    // A notification window above the overlay would cover the frame, so the two swap places: with
    // the overlay at 100 and the window at 200, the overlay goes to 200 and the window to 100.
    if (window->m_eType == WINDOW_TYPE::WT_NOTIFICATION && GetCanvas() && window->GetCanvas() &&
        GetCanvas()->SortingOrder() < window->GetCanvas()->SortingOrder()) {
        const int mine = GetCanvas()->SortingOrder();
        GetCanvas()->SetSortingOrder(window->GetCanvas()->SortingOrder());
        window->GetCanvas()->SetSortingOrder(mine);
    }

    Handle<Node> current = window->GetNode();
    std::vector<std::string>& path = dialog->FocusTargetListUI;
    std::string targetName = path.empty() ? std::string() : path.back();
    if (targetName == StrongestCharacterMarker) {
        // Later runs of this action frame the character chosen the first time, even once another has grown stronger.
        auto& chosen = CTutorialManager::Instance().StrongestCharacterTargets;
        if (const std::string* before = chosen.Find(dialog->ID)) {
            targetName = *before;
        } else {
            const Shared<CCharacterData> strongest = CPlayer::CharacterInventory().GetHighestBattlePointCharacter();
            // With no character to choose, the name becomes "0".
            targetName = Format("{0}", strongest ? strongest->ID() : 0);
            chosen[dialog->ID] = targetName;
        }
        // The path is a reference into the dialog, so the ID replaces the marker there too. The
        // walk and the list lookup below need the real name.
        path.back() = targetName;
    }
    // A longer path narrows the search: each entry is looked for below the one before, so equal
    // names elsewhere in the window do not match. The last entry is walked too, so `current` may
    // end on the target itself, which FindRect also accepts. A single name is searched from the
    // window's root.
    if (path.size() > 1) {
        for (const std::string& entry : path) {
            if (const Handle<Node> found = current->FindByName(entry, true)) {
                current = found;
                continue;
            }
            // An entry missing below a list is expected, since its cell may not be made yet; only
            // without a list is it an error. In both cases the walk stops at the deepest node
            // found.
            if (!current->GetComponentInChildren<ICellControl>(true))
                CDebug::LogError(Format("타겟 경로상에 문제가 있음. Tutorial target has problem. ID : {0}, Name : {1}",
                                        dialog->ID, entry));
            break;
        }
    }
    if (!current) {
        CDebug::LogError(Format("Not Found FocusTargetUI , {0}", Join(path, ",")));
        co_return;
    }

    Handle<RectTransform> target = FindRect(current, targetName);
    if (ICellControl* list = FindCellList(current, target)) {
        int index = list->GetIndexByName(targetName);
        // A list that is still being filled may not know the name yet, so it is asked again for a
        // few frames.
        for (int ask = 0; index < 0 && ask < CellAskFrames; ++ask) {
            co_await EndOfFrame();
            index = list->GetIndexByName(targetName);
        }
        if (index >= 0) {
            co_await list->GotoCell(index, JumpOffset::Center, true, CellScrollSeconds);
        } else if (!target) {
            CDebug::LogWarning("Not found TargetName , " + targetName);
        }
        // Scrolling may have made new cells or given old ones other contents, so the target found
        // earlier is not trusted. The path is walked again from the scroll view, skipping entries
        // that are missing, and only shown nodes count now.
        current = list->ScrollViewObject();
        if (path.size() > 1) {
            for (const std::string& entry : path) {
                if (const Handle<Node> found = current ? current->FindByName(entry, false) : nullptr) current = found;
            }
        }
        target = FindRect(current, targetName, true);
    }

    // In this window a target can exist while still hidden. The ready image lets touches through
    // until it appears, then catches them again until the frame is up.
    if (target && dialog->FocusRootUI == "CUIRecruit") {
        SetReady(false);
        while (target && !target->GetNode()->IsActiveInTree()) co_await EndOfFrame();
        SetReady(true);
    }
    if (!target) {
        // Without a frame, the ready image must not go on catching every touch.
        SetReady(false);
        CDebug::LogError(
            Format("Not Found TargetName , {0} : {1}", current ? current->Name() : std::string(), targetName));
        co_return;
    }

    // FollowTarget reads the target, size and offsets, so all of them are set before it runs, and
    // the hole opens last, over the placed frame. A 200 by 80 target with a FocusSize of {20, 10}
    // gets a 220 by 90 frame.
    m_TargetRectTm = target;
    m_BackUpSize = target->Size();
    m_FocusOffSetSize = dialog->FocusSize;
    ShowFocusBox(dialog->FocusBoxType);
    m_FocusOffSetPos = PivotToCentre(*target) + dialog->FocusPos;
    FollowTarget();
    OpenHole(dialog->FocusBoxType);

    if (dialog->IsButton) {
        m_TargetButton = target->GetNode()->GetComponent<Button>();
        m_TargetToggle = target->GetNode()->GetComponent<CUIToggle>();
        // The button and toggle must sit on the target itself, while the pointer handler may sit
        // on a parent.
        m_PointerHandler = target->GetNode()->GetComponentInParent<CPointerDownUpHandler>(true);
    } else {
        m_TargetButton = nullptr;
        m_TargetToggle = nullptr;
        m_PointerHandler = nullptr;
    }
    if (m_ButtonSound) {
        // The overlay takes over the framed control's click sound; SetDefault clears it again.
        if (const Handle<CUISound> sound = target->GetNode()->GetComponent<CUISound>())
            m_ButtonSound->SetSoundName(sound->SoundName());
    }
    // Comes last, so that touches stay caught until the frame and its hole are in place.
    SetReady(false);
}

Routine CUITutorialActionPopup::SetManualFocusBoxUI(float delay, Handle<RectTransform> rect, Vec2 focusPos,
                                                    Vec2 focusSize, std::function<void()> callback) {
    SetDefault(true);
    if (delay > 0) co_await WaitSeconds(delay);
    m_TargetRectTm = rect;
    m_BackUpSize = rect ? rect->Size() : Vec2{0, 0};
    // Used as given, from the rectangle's pivot; CheckFocusBoxUI adds the way from pivot to centre
    // first.
    m_FocusOffSetPos = focusPos;
    m_FocusOffSetSize = focusSize;
    if (rect) {
        ShowFocusBox(0);
        FollowTarget();
        OpenHole(0);
        // The rectangle may be just a part of a control, so the parents are searched as well.
        m_TargetButton = rect->GetNode()->GetComponentInParent<Button>(true);
        m_TargetToggle = rect->GetNode()->GetComponentInParent<CUIToggle>(true);
        m_PointerHandler = rect->GetNode()->GetComponentInParent<CPointerDownUpHandler>(true);
    }
    m_BlockPanel->SetClickCallBack(false, std::move(callback), m_TargetButton, m_TargetToggle, m_PointerHandler);
}

void CUITutorialActionPopup::SetFocusBoxCharacterTarget(Handle<Node> object, int frameStyle, Vec2 offsetPos,
                                                        Vec2 offsetSize, std::function<void()> callback) {
    SetReady(false);
    m_BlockPanel->m_Center->GetNode()->SetActive(false);
    m_FocusBoxObj->GetNode()->SetActive(false);
    m_TalkBoxObj->SetActive(false);
    m_ImageBoxObj->SetActive(false);
    m_TargetButton = nullptr;
    m_TargetToggle = nullptr;
    m_PointerHandler = nullptr;

    const Handle<CharacterController> capsule = object ? object->GetComponent<CharacterController>() : nullptr;
    const Handle<Camera> camera = Camera::Main();
    // Without a capsule or a main camera, all boxes stay hidden and the callback is not handed on.
    if (!capsule || !camera) return;
    ShowFocusBox(frameStyle);

    const Vec3 c = object->Position() + capsule->Center;
    const Vec3 up{0, 1, 0};
    const Vec3 right{1, 0, 0};
    // The capsule is measured on screen: half its height up and down, and its radius to each side
    // along the world's x axis.
    const float top = camera->WorldToScreenPoint(c + up * (capsule->Height / 2)).y;
    const float bottom = camera->WorldToScreenPoint(c - up * (capsule->Height / 2)).y;
    const float left = camera->WorldToScreenPoint(c - right * capsule->Radius).x;
    const float rightEdge = camera->WorldToScreenPoint(c + right * capsule->Radius).x;
    // Screen pixels into canvas units.
    const Handle<RectTransform> canvas = GetRect();
    // A canvas 1280 units wide over 2560 pixels gives 0.5, so a capsule 300 pixels wide gets a 150
    // unit frame. The test for a positive width prevents a division by zero.
    const float scale = canvas && canvas->ScreenRect().width > 0 ? canvas->Width() / canvas->ScreenRect().width : 1;
    const Vec2 size{std::abs(left - rightEdge) * scale, std::abs(top - bottom) * scale};

    const Vec2 p = GetUIScreenPosition(c);
    m_FocusBoxObj->GetNode()->SetLocalPosition({p.x, p.y, 0});
    m_FocusBoxObj->SetSizeDelta(offsetSize + size);
    m_FocusBoxObj->SetAnchoredPosition(m_FocusBoxObj->AnchoredPosition() + offsetPos);
    OpenHole(frameStyle);
    m_BlockPanel->SetClickCallBack(false, std::move(callback), nullptr, nullptr, nullptr);

    m_TargetObj = capsule->GetNode();
    m_FocusOffSetPos = offsetPos;
    m_FocusOffSetSize = offsetSize;
    // Lets FollowTarget find the capsule's centre again as the character moves. The projected size
    // is kept as measured now, so the frame does not grow when the character comes nearer.
    m_BackUpPos = capsule->Center;
    m_BackUpSize = size;
}

// A framed rectangle takes precedence over a world node, and with neither the box stays put. The
// local position is set anew on each call, so the offset added after it does not pile up from
// frame to frame.
void CUITutorialActionPopup::FollowTarget() {
    if (m_TargetRectTm) {
        // Through the screen: the target may lie on a canvas of its own, whose world space is not the overlay's.
        const Vec2 pivot = GetRect()->ScreenToLocal(m_TargetRectTm->LocalToScreen({0, 0})).value_or(Vec2{0, 0});
        m_FocusBoxObj->GetNode()->SetLocalPosition({pivot.x, pivot.y, 0});
        m_FocusBoxObj->SetSizeDelta(m_BackUpSize + m_FocusOffSetSize);
        m_FocusBoxObj->SetAnchoredPosition(m_FocusBoxObj->AnchoredPosition() + m_FocusOffSetPos);
    } else if (m_TargetObj) {
        const Vec2 p = GetUIScreenPosition(m_TargetObj->Position() + m_BackUpPos);
        m_FocusBoxObj->GetNode()->SetLocalPosition({p.x, p.y, 0});
        m_FocusBoxObj->SetSizeDelta(m_BackUpSize + m_FocusOffSetSize);
        m_FocusBoxObj->SetAnchoredPosition(m_FocusBoxObj->AnchoredPosition() + m_FocusOffSetPos);
    }
}

// Runs after the frame's Update calls, so the box lands where they moved the target, not one frame
// behind.
void CUITutorialActionPopup::LateUpdate() { FollowTarget(); }
