/*
 * Runs the nodes of an infiltrate board on its map, and the lock markers of the board's areas.
 * SetData places a node from its record and InitLockIcon then settles whether it shows as open,
 * which drives its tile, icon, height, sanctum effect and erosion marker. A tap passes from the
 * pointer handlers through m_OnClickEvent to OnClickNode, which checks area, marker and node
 * before it zooms the camera and starts the action of the node's kind. Nodes and markers share the
 * board state of the player and the scene singleton, and both block touches through the scene
 * while an opening plays.
 */
#include "scenes/infiltrate/infiltrate_node_item.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/modes/irregular_tables.h"
#include "engine/scene/clock.h"
#include "engine/template/clone.h"
#include "engine/tween/tweens.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_messages.h"
#include "foundation/common_define.h"
#include "foundation/record_search.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "presentation/character/character_render.h"
#include "scenes/infiltrate/infiltrate_camera.h"
#include "scenes/infiltrate/infiltrate_scene.h"
#include "ui/display/display_item.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/infiltrate/infiltrate_main.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/ruin_island/ruin_island_event_story_popup.h"

namespace {

using enum INFILTRATE_NODE_TYPE;

/// The pixels that a finger may move between press and release for a tap.
constexpr float TapTolerance = 5;

// Gives null for a window that exists but is closed, so callers need a single test. The zoom
// callbacks ask again when they run, because the window may have closed in the meantime.
Handle<CUIInfiltrateMain> BoardWindow() {
    const Handle<CUIInfiltrateMain> main = CUIManager::Instance().GetUI<CUIInfiltrateMain>();
    return main && main->IsOpen ? main : nullptr;
}

// A null effect or parent is accepted and does nothing, so the result of an effect lookup can be
// passed on unchecked. Position and scale are reset because a pooled effect may still carry the
// values of its last use; rotation is left as it is.
void AttachUnder(Handle<Node> effect, Handle<Node> parent) {
    if (!effect || !parent) return;
    effect->SetParent(parent, false);
    effect->SetLocalPosition(Vec3(0));
    effect->SetLocalScale(Vec3(1));
    effect->SetActive(true);
}

/// The openings of an area run on the clock of the screen, whatever the board's pace.
Routine AfterRealSeconds(float seconds, std::function<void()> action) {
    co_await WaitRealSeconds(seconds);
    if (action) action();
}

// This is a range test on the enum's order: a look added between INT_BATTLE_3 and INT_BATTLE_6
// would count as a boss too.
bool IsBossLook(INFILTRATE_NODE_PREFAB_TYPE look) {
    return look >= INFILTRATE_NODE_PREFAB_TYPE::INT_BATTLE_3 && look <= INFILTRATE_NODE_PREFAB_TYPE::INT_BATTLE_6;
}

}  // namespace

// Placing and locks

void CInfiltrateNodeItem::SetData(Handle<Node> mapRoot, Shared<CInfiltrateNodeData> state,
                                  Row<CIrregularInfiltrateNodeTemplet> node, float erosionSpeed) {
    GetNode()->SetParent(mapRoot, false);
    GetNode()->SetLocalPosition(node->PositionVector3);
    GetNode()->SetLocalScale(node->ScaleVector3);
    GetNode()->SetLocalRotation(node->RotationQuaternion);
    // The full height comes from the record and not from the node, which may stand lowered at
    // times. InitLockIcon raises the node to this height and measures the drop from it.
    m_fOriginalLocalPositionY = node->PositionVector3.y;
    m_NodeData = std::move(state);
    m_NodeTemplet = node;
    m_fErosionEffectSpeed = erosionSpeed;
    // An item can be set up again with its old marker still there. The marker is hidden and kept
    // for reuse, and the flag is cleared so that SetFocusIcon(0) does not bring it back.
    if (m_ErosionEffectMove) m_ErosionEffectMove->SetActive(false);
    m_bActiveErosionEffectMove = false;
    ReturnSanctumEffects();
    // This comes last because it reads the record, the state and the full height stored above.
    InitLockIcon(false);
}

// Works out m_dOpen and applies it to the tile, the icon and the height. Without animation the
// height is set at once. With it, an open node glides up from where it stands, while a shut one
// keeps its height. The result is false as well for a node that is held back for the clear
// presentation.
bool CInfiltrateNodeItem::InitLockIcon(bool animate) {
    m_dSetLockState = false;
    const CInfiltrate& board = CPlayer::Infiltrate();
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    // Holds back a node that the dungeon just cleared has unlocked. If node 12 was selected and
    // cleared, and node 15 lists 12 among its prior nodes, InitLockIcon(false) on 15 leaves it
    // lowered and shut; a later InitLockIcon(true) skips this branch and can raise it.
    if (!animate && board.m_bClearDungeon && board.m_SelectNodeTemplet &&
        ListHas(m_NodeTemplet->PriorClearNodeList, board.m_SelectNodeTemplet->ID)) {
        // It rises once the clear presentation is over.
        m_dSetLockState = true;
        InitSetLockState();
        return false;
    }

    // An area that the board counts as open is still treated as shut here while its marker is in
    // the ready state, so its nodes stay down until the player has opened it.
    bool areaOpen = board.IsOpenArea(m_NodeTemplet->AreaID);
    if (areaOpen && scene) {
        const Handle<CInfilreateAreaLockItem> lock = scene->AreaLockItem(m_NodeTemplet->AreaID);
        areaOpen = !lock || lock->LockType() != INFILTRATE_AREA_LOCK_TYPE::UN_LOCK_READY;
    }
    // A record with IgnoreShowIconLock at 1 shows as open whatever the area and the prior nodes
    // say. Otherwise both the area and the node must be open.
    m_dOpen = m_NodeTemplet->IgnoreShowIconLock == 1 || (areaOpen && board.IsOpenNode(*m_NodeTemplet));
    ShowTile(m_dOpen);

    // The drop is 1 when there is no scene: a full height of 2.5 then gives a lowered height of
    // 1.5.
    const float lowered = m_fOriginalLocalPositionY - (scene ? scene->m_fUnlockNodeDeltaY : 1);
    if (animate) {
        if (!m_dOpen) {
            ApplyIconRules();
        } else {
            // The icon rules wait for the end of the rise, so the icon and the erosion marker
            // appear on a node that has reached its place. The marker's path is measured from
            // world positions, which would be off during the move.
            Tweens::MoveLocalY(GetNode(), m_fOriginalLocalPositionY, scene ? scene->m_fNodeUpAnimationTime : 0.3f)
                .OnComplete(Guard([this] { ApplyIconRules(); }));
        }
    } else {
        ApplyIconRules();
        Vec3 position = GetNode()->LocalPosition();
        position.y = m_dOpen ? m_fOriginalLocalPositionY : lowered;
        GetNode()->SetLocalPosition(position);
    }
    return m_dOpen;
}

// Tile 0 is the open look and tile 1 the shut one. Tiles from index 2 on are switched off in both
// cases, and empty slots are skipped.
void CInfiltrateNodeItem::ShowTile(bool open) {
    for (size_t i = 0; i < m_TileObjects.size(); ++i) {
        if (m_TileObjects[i]) m_TileObjects[i]->SetActive(i == (open ? 0u : 1u));
    }
}

// An open node shows its icon until it is cleared; a sanctum keeps showing after that. The icon is
// set before InitSanctumData, which hides it again when a chosen sanctum's loop effect takes its
// place.
void CInfiltrateNodeItem::ApplyIconRules() {
    const bool show = m_dOpen && (!GetIsClear() || m_NodeTemplet->NodeType == INT_SANCTUM);
    ShowIcon(show);
    InitSanctumData(m_NodeData, !show, false);
    if (m_dOpen) InitErosionEffect();
}

// Gives the node its shut look without touching m_dOpen. The drop is taken from the node's current
// height, whereas InitLockIcon sets the height outright.
void CInfiltrateNodeItem::InitSetLockState() {
    ShowIcon(false);
    InitSanctumData(m_NodeData, true, false);
    ShowTile(false);
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    Vec3 position = GetNode()->LocalPosition();
    position.y -= scene ? scene->m_fUnlockNodeDeltaY : 1;
    GetNode()->SetLocalPosition(position);
}

bool CInfiltrateNodeItem::GetIsClear() const { return m_NodeData && m_NodeData->m_bClear; }

// The area is read through the node's state, so a node without a state or without a record in it
// ignores the call.
void CInfiltrateNodeItem::SetLock(int areaID) {
    if (m_NodeData && m_NodeData->m_Templet && m_NodeData->m_Templet->AreaID == areaID) ShowIcon(false);
}

void CInfiltrateNodeItem::ShowIcon(bool show) {
    if (m_IconObject) m_IconObject->SetActive(show);
}

void CInfiltrateNodeItem::ShowEffect(bool show) {
    if (m_EffectObject) m_EffectObject->SetActive(show);
}

// Sanctums

Handle<Node> CInfiltrateNodeItem::TakeEffect(const std::string& name) {
    // The effect is attached at the node's point if the node has an icon object. The caller must
    // store the handle in one of the two effect fields, since ReturnSanctumEffects gives back what
    // it finds there.
    const Handle<Node> effect = CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_EFFECT, name);
    if (m_IconObject) AttachUnder(effect, PointObject());
    return effect;
}

void CInfiltrateNodeItem::ReturnSanctumEffects() {
    if (m_CreateEffectObject)
        CResourceManager::Instance()->ReturnObject(m_CreateEffectObject, RESOURCE_TYPE::RT_EFFECT);
    if (m_LoopEffectObject) CResourceManager::Instance()->ReturnObject(m_LoopEffectObject, RESOURCE_TYPE::RT_EFFECT);
    // Clearing the handles makes a repeated call harmless; otherwise the same object would be
    // returned to the pool twice.
    m_CreateEffectObject = nullptr;
    m_LoopEffectObject = nullptr;
}

// Old effects go back and the state is stored even when the node is locked. After that, a node
// without a state shows its icon, and one with sanctum 0, an unknown sanctum or no effect name
// keeps the icon as the caller left it.
void CInfiltrateNodeItem::InitSanctumData(Shared<CInfiltrateNodeData> state, bool locked, bool showCreation) {
    ReturnSanctumEffects();
    m_NodeData = std::move(state);
    if (locked) return;
    if (!m_NodeData) return ShowIcon(true);
    if (m_NodeData->m_nSelectSanctumID == 0) return;

    const auto sanctum = IrregularTables::Instance().GetInfiltrateItemTemplet(m_NodeData->m_nSelectSanctumID);
    if (!sanctum || sanctum->SantumEffectName.empty()) return;
    if (showCreation) {
        Run(ShowSanctumCreation(sanctum->SantumEffectName));
        return;
    }
    if (m_CreateEffectObject) m_CreateEffectObject->SetActive(false);
    m_LoopEffectObject = TakeEffect(sanctum->SantumEffectName + "_Loop");
    ShowIcon(false);
}

// The creation effect starts at 0 s, the loop joins at 0.2 s and the creation effect is hidden at
// 0.7 s, so the two overlap for half a second. The hidden effect stays in its field until
// ReturnSanctumEffects gives it back. The name is taken by value because the routine outlives its
// caller's string.
Routine CInfiltrateNodeItem::ShowSanctumCreation(std::string effectName) {
    m_CreateEffectObject = TakeEffect(effectName + "_Create");
    co_await WaitRealSeconds(0.2f);
    m_LoopEffectObject = TakeEffect(effectName + "_Loop");
    co_await WaitRealSeconds(0.5f);
    if (m_CreateEffectObject) m_CreateEffectObject->SetActive(false);
}

// A node ID other than 0 focuses the board on that node, and the others hide their icons. An ID of
// 0 ends the focus and restores what the open and clear states call for. A node without an icon
// object is left untouched.
void CInfiltrateNodeItem::SetFocusIcon(int nodeID) {
    if (!m_IconObject) return;
    const bool sanctum = m_NodeTemplet->NodeType == INT_SANCTUM;
    if (nodeID != 0) {
        const bool focused = m_NodeTemplet->ID == nodeID;
        ShowIcon(focused);
        if (m_LoopEffectObject) m_LoopEffectObject->SetActive(focused && sanctum);
    } else {
        ShowIcon(m_dOpen && !GetIsClear());
        if (m_LoopEffectObject) m_LoopEffectObject->SetActive(m_dOpen);
    }
    // The marker is hidden during a focus, and m_bActiveErosionEffectMove remembers whether it was
    // running, so that just the running ones come back.
    if (m_ErosionEffectMove) m_ErosionEffectMove->SetActive(nodeID == 0 && m_bActiveErosionEffectMove);
}

// Erosion

void CInfiltrateNodeItem::InitErosionEffect() {
    // The old tween must stop first: its completion starts the next leg, so it would go on moving
    // the marker alongside the new run.
    m_ErosionTween.Kill();
    if (m_ErosionEffectMove) m_ErosionEffectMove->SetActive(false);
    m_bActiveErosionEffectMove = false;
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    if (!scene || !CPlayer::Infiltrate().IsOpenNode(*m_NodeTemplet) || m_NodeTemplet->LinkNodeList.empty() ||
        GetIsClear())
        return;

    // The erosion runs up to the first linked node of a higher level.
    Handle<CInfiltrateNodeItem> linked;
    // Links to the same or a lower level are skipped, so two nodes linked to each other get a
    // marker from the lower one alone. A node at level 3 with links to levels 2, 3 and 4 takes the
    // one at level 4.
    for (const int id : m_NodeTemplet->LinkNodeList) {
        const auto node = IrregularTables::Instance().GetInfiltrateNodeTemplet(id);
        if (!node || node->NodeLinkedLevel <= m_NodeTemplet->NodeLinkedLevel) continue;
        linked = scene->GetNodeItem(id);
        break;
    }
    m_ErosionBuffLinkNodeItem = linked;
    // Erosion runs between two uncleared nodes; once the far one is cleared the marker stays
    // hidden.
    if (!linked || linked->GetIsClear()) return;

    // The marker is cloned on first need and reused by later calls.
    if (!m_ErosionEffectMove && scene->m_ErosionEffectPrefab) {
        m_ErosionEffectMove = Clone(scene->m_ErosionEffectPrefab, m_IconObject ? m_IconObject : GetNode());
        m_ErosionEffectMove->SetLocalScale(Vec3(1));
    }
    if (!m_ErosionEffectMove) return;
    // The marker starts on this node and the first leg leads away from it, so the direction flag
    // starts at false.
    m_ErosionEffectMove->SetPosition(PointObject()->Position());
    m_ErosionEffectMove->SetActive(true);
    m_bActiveErosionEffectMove = true;
    m_ErosionEffectMoveToMe = false;
    StartErosionLeg();
}

// Moves the marker one way between the two nodes. On arrival it flips the direction and calls
// itself, so the marker shuttles until the tween is killed or one of the handles has gone.
void CInfiltrateNodeItem::StartErosionLeg() {
    if (!m_ErosionEffectMove || !m_ErosionBuffLinkNodeItem) return;
    const Vec3 goal = (m_ErosionEffectMoveToMe ? PointObject() : m_ErosionBuffLinkNodeItem->PointObject())->Position();
    const float speed = m_fErosionEffectSpeed > 0 ? m_fErosionEffectSpeed : 1;
    // Time is distance over speed: 6 units at speed 2 take 3 seconds. The floor of 0.05 seconds
    // keeps nodes at the same spot from chaining legs of no length, and a speed of 0 or less was
    // replaced by 1 to keep the division valid.
    const float seconds = std::max(0.05f, glm::length(goal - m_ErosionEffectMove->Position()) / speed);
    m_ErosionTween = Tweens::Move(m_ErosionEffectMove, goal, seconds).OnComplete(Guard([this] {
        m_ErosionEffectMoveToMe = !m_ErosionEffectMoveToMe;
        StartErosionLeg();
    }));
}

// Applies to boss looks that have a character under their icon. The icon is switched on first
// because a hidden character could not be seen dissolving, and it is hidden when the amount
// reaches 1. The renderer is tested at each step, as it may be destroyed while the tween runs.
void CInfiltrateNodeItem::DissoveCharacter() {
    if (!IsBossLook(m_NodeTemplet->NodePrefabType) || !m_IconObject) return;
    const Handle<CCharacterRender> render = m_IconObject->GetComponentInChildren<CCharacterRender>(true);
    if (!render) return;
    ShowIcon(true);
    const Color color = CCommonDefine::GetDissolveHDRColor(DISSOLVE_TYPE::DEATH);
    Tweens::Value(render, 0, 1, 1, [render, color](float amount) {
        if (render) render->Dissolve(amount, color, DISSOLVE_TYPE::DEATH);
    }).OnComplete(Guard([this] { ShowIcon(false); }));
}

// Taps

void CInfiltrateNodeItem::OnPointerEnter(const PointerEvent&) { m_bPointerEnter = true; }
void CInfiltrateNodeItem::OnPointerExit(const PointerEvent&) { m_bPointerEnter = false; }

// A press arms the click, the release may disarm it, and OnPointerClick reads the result, so the
// handlers depend on the order down, up, click.
void CInfiltrateNodeItem::OnPointerDown(const PointerEvent& event) {
    m_DownPos = event.Position;
    if (m_bPointerEnter) m_EnableClick = true;
}

// The distance is scaled before it is compared, and a value equal to the tolerance still passes.
// At scale 1 a move of 3 by 4 pixels gives 5 and is a tap; at scale 0.5 a move of 8 pixels gives 4
// and is one too.
void CInfiltrateNodeItem::OnPointerUp(const PointerEvent& event) {
    // A finger that slid off the node, or moved on the map, did not tap it.
    if (!m_bPointerEnter || glm::length(event.Position - m_DownPos) * m_fScale > TapTolerance) m_EnableClick = false;
}

void CInfiltrateNodeItem::OnCreated() {
    m_OnClickEvent.Add(Guard([this](const PointerEvent&) { OnClickNode(); }));
}

void CInfiltrateNodeItem::OnPointerClick(const PointerEvent& event) {
    if (m_EnableClick) m_OnClickEvent.Invoke(event);
}

// A drag that begins on a node reaches the node and not the ground behind it, so the node raises
// the camera's drag flag itself. OnEndDrag must lower it again.
void CInfiltrateNodeItem::OnDrag(const PointerEvent&) {
    if (const Handle<CInfiltrateCamera> camera = CInfiltrateCamera::Instance()) camera->IsFieldDrag = true;
}

void CInfiltrateNodeItem::OnEndDrag(const PointerEvent&) {
    if (const Handle<CInfiltrateCamera> camera = CInfiltrateCamera::Instance()) camera->IsFieldDrag = false;
}

// The checks run from the outside in: area, area marker, node, then a running focus animation. A
// tap stopped by one of them leaves the board's selected node as it was.
void CInfiltrateNodeItem::OnClickNode() {
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    CInfiltrate& board = CPlayer::Infiltrate();
    if (!scene || !board.IsOpenArea(m_NodeTemplet->AreaID, true)) return;
    // While the scene still holds a marker for this open area, a tap on one of its nodes plays the
    // area's opening instead of the node's own action.
    if (const Handle<CInfilreateAreaLockItem> lock = scene->AreaLockItem(m_NodeTemplet->AreaID))
        return lock->ShowOpen();
    if (!board.IsOpenNode(*m_NodeTemplet, true) || scene->m_bNowFocusingAnimation) return;

    const bool cleared = GetIsClear();
    // The selection is stored before the cleared checks below, so tapping a cleared node selects
    // it too. InitLockIcon later reads it to find the nodes to hold back.
    board.m_SelectNodeTemplet = m_NodeTemplet;
    // The zoom callbacks keep this handle and test it, because the node may be gone by the time
    // the zoom ends.
    const Handle<CInfiltrateNodeItem> self = this;
    switch (m_NodeTemplet->NodeType) {
        case INT_BATTLE:
            if (cleared) return;
            return scene->ZoomInNode(self, [self] {
                if (const auto main = BoardWindow(); main && self) main->OnClickBattleNode(self);
            });
        case INT_BOX:
            if (cleared) return;
            // Registered before the zoom so that the back action is blocked from the start;
            // OpenBox releases it both after a failed request and after the box has opened.
            CUIManager::Instance().RegisterBackBlockWindow(self);
            if (const auto main = BoardWindow()) main->HideNormalRoot();
            return scene->ZoomInNode(self, Guard([this] { Run(OpenBox()); }));
        case INT_TALK:
            if (cleared) return;
            // A talk event that is already known needs no request. Otherwise the zoom waits for
            // the answer, since OpenTalk looks the event up in the same dictionary.
            if (board.m_TalkEventDic.contains(m_NodeTemplet->ID)) return ZoomThenTalk();
            CNetwork::Request(CWebREQ_IrregularInfiltrateSetNodeEvent(),
                              Guard([this](Shared<CWebRES_IrregularInfiltrateSetNodeEvent>) { ZoomThenTalk(); }));
            return;
        case INT_SANCTUM:
            // A sanctum is not tested for being cleared: once one has been chosen, a tap shows its
            // information without moving the camera.
            if (const auto state = board.GetNodeData(m_NodeTemplet->ID); state && state->m_nSelectSanctumID != 0)
                return OpenSanctumInfo(state->m_nSelectSanctumID);
            return scene->ZoomInNode(self, [self] {
                if (const auto main = BoardWindow(); main && self) main->OnClickSanctumNode(self);
            });
        case INT_RECOVERY:
            if (cleared || !CPlayer::CharacterInventory().IsAnyCharacterUseAntiBody(true)) return;
            return scene->ZoomInNode(self, [self] {
                if (const auto main = BoardWindow(); main && self) main->OnClickRecoveryAntiBody(self);
            });
        default: return;
    }
}

void CInfiltrateNodeItem::OpenSanctumInfo(int sanctumID) const {
    CUIManager::Instance().GetUI<CUIItemInfoPopup>()->OpenInfiltrateItem(
        CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_AT_IRREGULAR_ITEM, sanctumID, 0), 0, true);
}

// Asks the server first and plays the opening after a good answer. The node is marked cleared
// after the effect has run for a second, then the rewards are shown, and the camera zooms out
// last.
Routine CInfiltrateNodeItem::OpenBox() {
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    if (!scene) co_return;
    scene->LockTouch(true);
    CWebREQ_IrregularInfiltrateGetNode request;
    request.NodeID = m_NodeTemplet->ID;
    // The scene's touch lock set above already covers the wait for the answer.
    request.UseRequestLock = false;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) {
        // The box stays shut, and the board gives the player's input back.
        scene->LockTouch(false);
        CUIManager::Instance().ReleaseBackBlockWindow(this);
        scene->ZoomOut([] {
            if (const auto main = BoardWindow()) main->ShowNormalContent();
        });
        co_return;
    }

    ShowEffect(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, "SK_Common_Whoosh_19");
    co_await WaitRealSeconds(1);
    CUIManager::Instance().UpdateTopMenuProperty();
    CUIManager::Instance().ReleaseBackBlockWindow(this);
    // The state is updated and handed to the node before touches are unlocked. With the unlock
    // first, a quick second tap could pass the cleared check and request the same box again.
    const auto state = CPlayer::Infiltrate().GetNodeData(m_NodeTemplet->ID, true);
    state->m_bClear = true;
    if (const auto item = scene->GetNodeItem(m_NodeTemplet->ID)) {
        item->SetNodeData(state);
        item->ShowIcon(false);
    }
    scene->LockTouch(false);

    const Handle<CInfiltrateNodeItem> self = this;
    // The lambda holds its handles by value because it may run from the reward popup, after this
    // routine has ended. The check for cleared nodes comes last, when the camera is back and the
    // window has been told to show its content.
    const auto zoomOut = [self, scene] {
        if (!scene) return;
        scene->ZoomOut([self, scene] {
            if (self) self->ShowEffect(false);
            if (const auto main = BoardWindow()) {
                main->CheckExchangeNoti();
                main->ShowNormalContent();
            }
            if (scene) scene->OnCheckClearNode();
        });
    };
    // Without rewards there is no popup whose closing could trigger the zoom, so it starts here.
    if (answer->ResultInfoList.empty()) {
        zoomOut();
        co_return;
    }
    CUIManager::Instance().OpenReward(answer->ResultInfoList, true)->OnComplete(zoomOut);
}

void CInfiltrateNodeItem::ZoomThenTalk() {
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    if (scene) scene->ZoomInNode(this, Guard([this] { OpenTalk(); }));
}

void CInfiltrateNodeItem::OpenTalk() {
    // A node without its event, or whose event has no record, opens nothing and leaves the camera on it.
    const CInfiltrate& board = CPlayer::Infiltrate();
    const int* event = board.m_TalkEventDic.Find(m_NodeTemplet->ID);
    if (!event) return;
    // The record is found by event and floor together, so one event can have a different record on
    // another floor.
    const auto record = IrregularTables::Instance().GetInfiltRateEventTemplet(*event, m_NodeTemplet->FloorID);
    const auto popup = CUIManager::Instance().GetUI<CUIRuinIslandEventStoryPopup>();
    if (!record || !popup) return;
    CInfiltrateSpotData spot;
    spot.m_InfiltrateEventTempletID = record->ID;
    spot.m_NodeID = m_NodeTemplet->ID;
    spot.m_NodeItem = this;
    popup->Open(spot);
}

// Area lock markers

void CInfilreateAreaLockItem::SetData(Row<CIrregularInfiltrateAreaTemplet> area, INFILTRATE_AREA_LOCK_TYPE type,
                                      std::function<void(Handle<CInfilreateAreaLockItem>)> onOpen) {
    // The old effect must go back before a new one is attached, because Attach overwrites
    // m_LockEffect without returning what it held.
    ReleaseCurrentEffect();
    m_AreaTemplet = area;
    m_eAreaLockType = type;
    m_OnClickOpenArea = std::move(onOpen);
    // An open area needs no marker: the item is disabled and gets no effect. The other two types
    // choose between the lock effect and the ready effect of the area's record.
    SetEnabled(type != INFILTRATE_AREA_LOCK_TYPE::OPEN);
    if (type == INFILTRATE_AREA_LOCK_TYPE::OPEN) return;
    Attach(type == INFILTRATE_AREA_LOCK_TYPE::LOCK ? area->LockEffect : area->UnLockReadyEffect);
}

void CInfilreateAreaLockItem::Attach(const std::string& effectName) {
    if (effectName.empty()) return;
    m_LockEffect = CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_EFFECT, effectName);
    AttachUnder(m_LockEffect, GetNode());
}

void CInfilreateAreaLockItem::ReleaseCurrentEffect() {
    if (m_LockEffect) CResourceManager::Instance()->ReturnObject(m_LockEffect, RESOURCE_TYPE::RT_EFFECT);
    m_LockEffect = nullptr;
}

// Turns the marker into a ready one in place and keeps the callback from SetData. InitLockIcon
// reads the new type and holds the area's nodes down because of it.
void CInfilreateAreaLockItem::SetUnLockReady() {
    ReleaseCurrentEffect();
    m_eAreaLockType = INFILTRATE_AREA_LOCK_TYPE::UN_LOCK_READY;
    Attach(m_AreaTemplet->UnLockReadyEffect);
}

// Hides or shows the effect without giving it back, so the marker's type and effect survive.
void CInfilreateAreaLockItem::SetShown(bool shown) {
    if (m_LockEffect) m_LockEffect->SetActive(shown);
}

void CInfilreateAreaLockItem::ShowOpen() {
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    if (const Handle<CInfiltrateCamera> camera = CInfiltrateCamera::Instance()) camera->SetMoveTargetCell(GetNode());
    ReleaseCurrentEffect();
    Attach(m_AreaTemplet->UnLockEffect);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Facility_UnLock");

    const int areaID = m_AreaTemplet->ID;
    if (auto& locked = CPlayer::Infiltrate().m_LockAreaList) std::erase(*locked, areaID);
    if (!scene) return;
    // The marker leaves the scene before the area's nodes are refreshed, since a ready marker
    // found by InitLockIcon would make them show as shut.
    scene->RemoveAreaLockItem(this);
    scene->CheckOpenAreaNodeLockIcon(areaID);
    scene->LockTouch(true);
    // Touches stay locked for the second in which the opening effect plays; after it the effect
    // goes back and the player gets the message.
    Run(AfterRealSeconds(1, [this, scene] {
        if (scene) scene->LockTouch(false);
        ReleaseCurrentEffect();
        CUIManager::Instance().SimpleMessage(GetML("SYS_IRR_INFILTREATE_28"));
    }));
}

void CInfilreateAreaLockItem::OnPointerClick(const PointerEvent&) { OnClickItem(); }

// A locked marker answers with a message. A ready one plays the opening for a second and then
// calls the callback from SetData. An open one does nothing.
void CInfilreateAreaLockItem::OnClickItem() {
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    switch (m_eAreaLockType) {
        case INFILTRATE_AREA_LOCK_TYPE::LOCK:
            CUIManager::Instance().SimpleMessage(GetML("SYS_IRR_INFILTREATE_26"));
            return;
        case INFILTRATE_AREA_LOCK_TYPE::UN_LOCK_READY: {
            // The opening plays over the ready marker, which goes once the area is open.
            const Handle<Node> opening = m_AreaTemplet->UnLockEffect.empty()
                                             ? Handle<Node>()
                                             : CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_EFFECT,
                                                                                           m_AreaTemplet->UnLockEffect);
            // The opening is kept out of m_LockEffect so that it can play together with the ready
            // marker. An area without an opening effect passes null here, and the wait and the
            // callback still follow.
            AttachUnder(opening, GetNode());
            CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Facility_UnLock");
            if (scene) scene->LockTouch(true);
            Run(AfterRealSeconds(1, [this, scene, opening] {
                if (scene) scene->LockTouch(false);
                if (opening) opening->SetActive(false);
                // An opened area keeps no ready marker.
                ReleaseCurrentEffect();
                // The callback is copied before the call, so the running function stays alive even
                // if it sets this marker up again and replaces the member.
                if (const auto open = m_OnClickOpenArea) open(this);
            }));
            return;
        }
        default: return;
    }
}
