/*
 * Builds the infiltrate board from the floor's tables and the player's board data, then plays the
 * flows on top of it. CoStart leads through StartScene and InitMap to Run, which picks the boss's
 * entry, the return from a won battle or the plain focus on the next node. Later steps are chains
 * of routines, tweens and callbacks that hold a LockTouch while they play and hand over to the
 * next step at their end. They share the node and lock marker lists, the focused node and the
 * board's flags, of which m_bClearDungeon tells Run whether the clear flow is still going.
 */
#include "scenes/infiltrate/infiltrate_scene.h"

#include "assets/sound_manager.h"
#include "data/characters/character_tables.h"
#include "data/modes/irregular_tables.h"
#include "engine/io/preferences.h"
#include "engine/physics/collider.h"
#include "engine/template/clone.h"
#include "engine/tween/tweens.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_messages.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/record_search.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "presentation/character/character.h"
#include "scenes/infiltrate/infiltrate_camera.h"
#include "scenes/infiltrate/infiltrate_node_item.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "ui/framework/reward_text_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/infiltrate/infiltrate_main.h"
#include "ui/scenario/scenario_dialog.h"

namespace {

/// The keeper of the board's shop, who stands in for the map while it is open.
constexpr int ShopKeeperCharacterID = 2000118;
// Both tweens of a zoom use this length, so framing and distance arrive together.
constexpr float ZoomSeconds = 0.75f;
constexpr float CameraMoveSeconds = 0.5f;

// Null for a closed window as well, so callers need one test before they close or block it.
Handle<CUIInfiltrateMain> ShownBoardWindow() {
    const Handle<CUIInfiltrateMain> main = CUIManager::Instance().GetUI<CUIInfiltrateMain>();
    return main && main->IsOpen ? main : nullptr;
}

template <class T>
T Blend(T from, T to, float share) {
    return from + (to - from) * share;
}

void RestoreAntiBody() {
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) character->UsedAntiBody = 0;
}

// ID 0 stands for no tutorial; testing it here lets callers pass a table's field straight in.
void StartTutorial(int tutorialID) {
    if (tutorialID != 0) CTutorialManager::Instance().CheckCustomTutorialStart(tutorialID);
}

}  // namespace

void CInfiltrateScene::OnCreated() { s_Instance = this; }

void CInfiltrateScene::OnDestroy() {
    // The instance is cleared only if it is still this one, so a scene created before the old one
    // is destroyed stays registered.
    if (s_Instance == this) s_Instance = nullptr;
    // A flow cut off by the scene's end never reaches its own unlock, so its registrations are
    // given back here.
    if (m_nBlockCount > 0) {
        CUIManager::Instance().ReleaseBlockWindow(this);
        CUIManager::Instance().ReleaseBackBlockWindow(this);
    }
}

void CInfiltrateScene::Start() { Behaviour::Run(CoStart()); }

Routine CInfiltrateScene::CoStart() {
    // A player who comes straight to the board, not through the hub, has the board fetched first.
    if (!CPlayer::Infiltrate().m_SelectFloorTemplet) co_await CNetwork::Request(CWebREQ_IrregularInfo());
    // InitMap assigns m_RunRoutine inside this call, before m_bStarted turns true. IsEntryRunning
    // therefore passes from one condition to the other without a gap.
    StartScene();
    m_bStarted = true;
    if (const auto root = CUIRoot::Instance()) root->DirectBlackPanel(true);
    CUIManager::Instance().SetVisibleBlackPanel(false);
    CSceneManager::Instance().CheckLoadAfterAction(SCENE_TYPE::INFILTRATE);
    if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(false);
}

void CInfiltrateScene::StartScene() {
    const auto floor = CPlayer::Infiltrate().m_SelectFloorTemplet;
    if (floor && !floor->BgmSoundName.empty()) CSoundManager::Instance()->PlayBGM(floor->BgmSoundName);

    m_nBlockCount = 0;
    SetActivemEnvironmentEffectRootObject(true);
    // Shows the effects whose ID is the selected floor's and hides the others; without a floor all
    // are hidden.
    for (const CInfiltrateEnvironmentEffectFloorData& effects : m_EnvironmentEffectFloorObjectArray) {
        if (effects.m_EnvironmentEffectRootObject)
            effects.m_EnvironmentEffectRootObject->SetActive(floor && effects.m_nID == floor->ID);
    }

    // The children are held in a separate vector, because destroying them changes the root's own
    // list during the loop. They must be gone before InitMap clones the new nodes under the same
    // root.
    const std::vector<Handle<Node>> children = m_MapRootObject->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) (*child)->DestroyNow();

    m_bNowFocusingAnimation = false;
    m_Rotation = m_NormalRotation;
    // Must be settled before InitMap, which passes it to the camera and starts the Run that reads
    // it.
    m_bShowScenario = floor && floor->StartScenarioID != 0 && CPlayer::Infiltrate().GetInfiltrateStartScenarioID() == 0;
    InitMap();
}

// Rebuilds the lists, markers, guide path and drag bounds, then starts Run. It drops the old
// handles but does not destroy their objects; StartScene empties the map root beforehand.
void CInfiltrateScene::InitMap() {
    m_NodeItemList.clear();
    m_AreaLockItemList.clear();
    CInfiltrate& board = CPlayer::Infiltrate();
    const int floorID = board.m_SelectFloorTemplet ? board.m_SelectFloorTemplet->ID : 1;
    const IrregularTables& tables = IrregularTables::Instance();

    // The extents start at 0, so the origin is always inside them: nodes from x 4 to x 10 give
    // minX 0 and maxX 10.
    float maxX = 0, minX = 0, maxZ = 0, minZ = 0;
    for (const auto& node : tables.GetInfiltrateNodeTempletList(floorID)) {
        // The look is an index into m_NodePrefabs, so that array must follow the order of the
        // enum's values. A value past the end, or an empty slot, skips the node with a warning.
        const size_t look = size_t(node->NodePrefabType);
        const Handle<Node> prefab = look < m_NodePrefabs.size() ? m_NodePrefabs[look] : nullptr;
        if (!prefab) {
            CDebug::LogWarningFormat("The board has no look {0} for node {1}", look, node->ID);
            continue;
        }
        const Handle<Node> object = Clone(prefab, m_MapRootObject);
        object->SetName(Format("Node{0}", node->ID));
        object->SetActive(true);
        const Handle<CInfiltrateNodeItem> item = object->GetComponent<CInfiltrateNodeItem>();
        if (!item) continue;
        item->SetData(m_MapRootObject, board.GetNodeData(node->ID), node, m_fErosionEffectMoveSpeed);
        m_NodeItemList.push_back(item);
        // The last node built is the fallback focus; the first playable node and the node just
        // fought may replace it below.
        m_FocusTargetNodeItem = item;
        maxX = std::max(maxX, node->PositionVector3.x);
        minX = std::min(minX, node->PositionVector3.x);
        maxZ = std::max(maxZ, node->PositionVector3.z);
        minZ = std::min(minZ, node->PositionVector3.z);
    }

    // No value means a fresh board, an existing list one that was built before. The first build
    // records the areas still locked. If area 3 is recorded and a later build finds it open, its
    // opening has yet to be shown, so it gets a marker that is ready to unlock. An area already
    // open at the first build is not recorded and gets none.
    const bool newLockList = !board.m_LockAreaList;
    if (newLockList) board.m_LockAreaList.emplace();
    for (const auto& area : tables.GetInfiltrateAreaTempletList(floorID)) {
        // An area that requires no cleared node never gets a marker.
        if (area->RequireClearNodeList.empty()) continue;
        INFILTRATE_AREA_LOCK_TYPE type = INFILTRATE_AREA_LOCK_TYPE::LOCK;
        if (board.IsOpenArea(area->ID)) {
            // Open, but its opening has not been shown yet.
            if (!ListHas(*board.m_LockAreaList, area->ID)) continue;
            // Nodes of such an area take their locked state again until OnClickUnLockArea calls
            // InitLockIcon on them.
            for (const auto& item : m_NodeItemList) {
                if (item && item->Templet()->AreaID == area->ID) item->InitSetLockState();
            }
            type = INFILTRATE_AREA_LOCK_TYPE::UN_LOCK_READY;
        } else if (newLockList) {
            board.m_LockAreaList->push_back(area->ID);
        }
        // The marker is a component on the centre node's own object, so an area whose centre node
        // was not built has none, though its ID may be in m_LockAreaList.
        const Handle<CInfiltrateNodeItem> centre = GetNodeItem(area->CenterNode);
        if (!centre) continue;
        const Handle<CInfilreateAreaLockItem> lock = centre->GetNode()->AddComponent<CInfilreateAreaLockItem>();
        lock->SetData(area, type, Guard([this](Handle<CInfilreateAreaLockItem> opened) { OnClickUnLockArea(opened); }));
        m_AreaLockItemList.push_back(lock);
    }

    m_GuideEffectPositionDic.clear();
    for (const auto& item : m_NodeItemList) {
        // Number 0 keeps a node off the guide path. If two nodes share a number, the later one in
        // the list takes the point.
        if (item->Templet()->GuideEffectNumber != 0)
            m_GuideEffectPositionDic[item->Templet()->GuideEffectNumber] = item->PointObject();
        item->InitErosionEffect();
    }
    // Empty nodes count here, unlike in FocusActiveNode. With nothing playable the fallback from
    // the loop stays.
    if (const Handle<CInfiltrateNodeItem> first = FirstPlayableNode(false)) m_FocusTargetNodeItem = first;

    m_GuideEffectKeyList = m_GuideEffectPositionDic.Keys();
    // The path follows the guide numbers, not the order of the nodes: 3, 1, 2 is walked as 1, 2,
    // 3.
    std::ranges::sort(m_GuideEffectKeyList);
    if (m_GuideEffectObject) m_GuideEffectObject->SetActive(false);
    // A path needs two points; with fewer the marker stays hidden.
    if (m_GuideEffectKeyList.size() > 1 && m_GuideEffectObject) {
        m_GuideEffectObject->SetActive(true);
        StartGuidePath(0);
    }

    // After a won battle the fought node takes the focus, since ShowClearDungeonResult plays on
    // whatever node is focused.
    if (board.m_bClearDungeon && board.m_SelectNodeTemplet) {
        if (const auto fought = GetNodeItem(board.m_SelectNodeTemplet->ID)) m_FocusTargetNodeItem = fought;
    }
    // The bounds are placed before the camera is given their collider.
    PlaceDragBounds(maxX, minX, maxZ, minZ);
    if (m_Camera) m_Camera->Initialize(m_DragLimitCollider, 6, !m_bShowScenario);

    // A rebuild can come while an earlier Run is waiting; stopping it keeps two entries from
    // driving the same board.
    m_RunRoutine.Stop();
    m_RunRoutine = Behaviour::Run(Run());
}

// Centres the collider between the extremes and adds 5 to each size, 2.5 a side. With minX 0 and
// maxX 10 the centre is at 5 and the width is 15, which reaches from -2.5 to 12.5.
void CInfiltrateScene::PlaceDragBounds(float maxX, float minX, float maxZ, float minZ) {
    if (!m_DragLimitCollider) return;
    const float width = std::abs(minX - maxX);
    const float depth = std::abs(maxZ - minZ);
    m_DragLimitCollider->GetNode()->SetLocalPosition(Vec3(maxX - width / 2, 0, maxZ - depth / 2));
    m_DragLimitCollider->Size = Vec3(width + 5, 0, depth + 5);
}

// Picks the lowest ID among the nodes that are not cleared and whose area and own conditions are
// open, whatever the list's order. With 12, 7 and 9 open and 7 cleared the answer is 9. Null when
// nothing qualifies, so callers keep their previous focus.
Handle<CInfiltrateNodeItem> CInfiltrateScene::FirstPlayableNode(bool skipEmpty) const {
    const CInfiltrate& board = CPlayer::Infiltrate();
    Handle<CInfiltrateNodeItem> first;
    for (const auto& item : m_NodeItemList) {
        const auto& node = *item->Templet();
        if (skipEmpty && node.NodeType == INFILTRATE_NODE_TYPE::INT_EMPTY) continue;
        if (item->GetIsClear() || !board.IsOpenArea(node.AreaID) || !board.IsOpenNode(node)) continue;
        if (!first || node.ID < first->Templet()->ID) first = item;
    }
    return first;
}

Handle<CInfiltrateNodeItem> CInfiltrateScene::GetNodeItem(int nodeID) const {
    for (const auto& item : m_NodeItemList) {
        if (item && item->Templet()->ID == nodeID) return item;
    }
    return nullptr;
}

// Null once the area's opening was clicked away, and also for an area that never got a marker.
Handle<CInfilreateAreaLockItem> CInfiltrateScene::AreaLockItem(int areaID) const {
    for (const auto& lock : m_AreaLockItemList) {
        if (lock && lock->Templet()->ID == areaID) return lock;
    }
    return nullptr;
}

// Takes the marker out of the list only; the component itself is not destroyed here.
void CInfiltrateScene::RemoveAreaLockItem(Handle<CInfilreateAreaLockItem> lockItem) {
    std::erase(m_AreaLockItemList, lockItem);
}

// The pointer leads into m_CameraDatas and holds only until that vector changes. Null means the
// look has no framing of its own, and ZoomInNode then uses the normal values.
const CInfiltrateCameraData* CInfiltrateScene::GetInfilrateCameraData(INFILTRATE_NODE_PREFAB_TYPE type) const {
    const auto found = std::ranges::find(m_CameraDatas, type, &CInfiltrateCameraData::m_Type);
    return found == m_CameraDatas.end() ? nullptr : &*found;
}

// Plays one leg of the marker's round. The leg's tween calls this again with the next index, and
// an index past the last key starts the pause between rounds.
void CInfiltrateScene::StartGuidePath(size_t index) {
    if (!m_GuideEffectObject || m_GuideEffectKeyList.empty()) return;
    if (index >= m_GuideEffectKeyList.size()) {
        // A round is over: the marker rests a second out of sight, then starts again from the first point.
        m_GuideEffectObject->SetActive(false);
        // The path may have been cleared or rebuilt during the pause, so the first point is looked
        // up again afterwards; without one the round ends for good.
        Later(1, [this] {
            const Handle<Node> first =
                m_GuideEffectKeyList.empty() ? nullptr : m_GuideEffectPositionDic.ValueOr(m_GuideEffectKeyList.front());
            if (!first) return;
            m_GuideEffectObject->SetPosition(first->Position());
            m_GuideEffectObject->SetActive(true);
            // The marker already stands on the first point, so this leg takes the minimum time and
            // moves on to the second.
            StartGuidePath(0);
        });
        return;
    }
    // A map built again has its own path, which this leg no longer belongs to.
    const Handle<Node> point = m_GuideEffectPositionDic.ValueOr(m_GuideEffectKeyList[index]);
    if (!point) return;
    const Vec3 from = m_GuideEffectObject->Position();
    const Vec3 to = point->Position();
    const float flat = glm::length(Vec2(to.x - from.x, to.y - from.y));
    // A length of 6 at speed 2 takes 3 seconds. A speed of 0 or less avoids the division and gives
    // 0, which the tween below raises to 0.01.
    const float seconds = m_fGuideEffectMoveSpeed > 0 ? flat / m_fGuideEffectMoveSpeed : 0;
    Tweens::Move(m_GuideEffectObject, to, std::max(seconds, 0.01f)).OnComplete(Guard([this, index] {
        StartGuidePath(index + 1);
    }));
}

// The entry

Routine CInfiltrateScene::Run() {
    CInfiltrate& board = CPlayer::Infiltrate();
    if (board.m_bFirstEnter) {
        co_await RunFirstEnter();
    } else if (m_EntryBoss) {
        m_EntryBoss->SetActive(false);
    }
    // Cleared once the entry has played, so a later Run goes straight to the map unless the flag
    // is set again.
    board.m_bFirstEnter = false;
    // RunFirstEnter leaves the map hidden, so it must be shown before any focus or clear effect.
    m_MapRootObject->SetActive(true);

    if (m_FocusTargetNodeItem && board.m_bClearDungeon) {
        co_await ShowClearDungeonResult();
    } else {
        // The flag can still be set here when there is no node to focus. Left set, it would make
        // the test further down return without opening the main window.
        board.m_bClearDungeon = false;
        FocusActiveNode();
        co_await WaitRealSeconds(m_fNodeUpAnimationWaitTime);
    }

    const auto floor = board.m_SelectFloorTemplet;
    if (m_bShowScenario && floor) {
        LockTouch(true);
        co_await WaitRealSeconds(0.1f);
        LockTouch(false);
        // The ID is copied because the dialog ends much later, when another floor may be selected.
        // ShowDialog opens the main window itself, so the routine ends after it.
        const int tutorial = floor->TutorialID;
        ShowDialog(floor->StartScenarioID, [tutorial] { StartTutorial(tutorial); });
        co_return;
    }
    // Still set when a clear story or an area's unlock is waiting on its callbacks. Without
    // either, RunOpenCheck has already run through inside ShowClearDungeonResult and reset the
    // flag, and the window opens below.
    if (board.m_bClearDungeon) co_return;  // the clear flow opens the window itself
    OpenMainWindow();
    if (floor) StartTutorial(floor->TutorialID);
}

Routine CInfiltrateScene::RunFirstEnter() {
    LockTouch(true);
    const Handle<Node> camera = m_Camera ? m_Camera->GetNode() : nullptr;
    // The camera's own behaviour is off while its node hangs on the boss's bone and is carried by
    // it.
    if (m_Camera) m_Camera->SetEnabled(false);
    if (camera && m_EntryBossCameraBone) {
        camera->SetParent(m_EntryBossCameraBone, false);
        camera->SetLocalPosition(Vec3(0));
        camera->SetLocalRotation(Euler(0, 180, 0));
    }
    if (m_EntryBoss) {
        if (const Handle<CCharacter> boss = m_EntryBoss->GetComponent<CCharacter>()) boss->m_bIsEnable = true;
        m_EntryBoss->SetActive(true);
    }
    m_MapRootObject->SetActive(false);

    // The wait is a tuned field, not read from the animation, so the two have to be kept in step.
    co_await WaitSeconds(m_fEnterBossAnimationTime);
    // The boss lingers a moment on the board while the camera already comes back to the map.
    Later(m_fEnterBossAnimationDelayTime, [this] {
        if (m_EntryBoss) m_EntryBoss->SetActive(false);
    });
    // The camera leaves the bone before the delayed step above hides the boss; otherwise it would
    // still hang under a node that is switched off.
    if (camera) camera->SetParent(nullptr, true);
    if (m_Camera) {
        m_Camera->SetEnabled(true);
        if (m_FocusTargetNodeItem) m_Camera->SetPositionImmediately(m_FocusTargetNodeItem->GetNode());
    }
    LockTouch(false);
}

// Needs a focused node, which Run checks before it calls this.
Routine CInfiltrateScene::ShowClearDungeonResult() {
    CInfiltrate& board = CPlayer::Infiltrate();
    // Held locally, so the effects stay on the fought node even if the focus changes during the
    // waits.
    const Handle<CInfiltrateNodeItem> fought = m_FocusTargetNodeItem;
    LockTouch(true);
    fought->ShowIcon(true);
    if (m_Camera) m_Camera->SetMoveTargetCell(fought->GetNode());
    co_await WaitRealSeconds(1);

    if (m_Camera) m_Camera->SetMoveTargetCell(fought->GetNode());
    fought->ShowIcon(false);
    fought->ShowEffect(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, "SK_Common_Whoosh_19");
    fought->DissoveCharacter();
    co_await WaitRealSeconds(1.5f);

    // Released before the next step, because the open check and its camera move take locks of
    // their own.
    LockTouch(false);
    const int scenario = board.m_SelectNodeTemplet ? board.m_SelectNodeTemplet->ClearScenarioID : 0;
    if (scenario == 0) {
        RunOpenCheck(0, false);
        co_return;
    }
    CUIManager::HideTopMenu(true);
    if (const auto main = ShownBoardWindow()) main->Close();
    // The unlocks wait for the story's end, as the dialog hides the map they are shown on.
    ShowDialog(scenario, Guard([this] { RunOpenCheck(0, false); }));
}

// Areas and nodes opening

void CInfiltrateScene::OnCheckClearNode() {
    // RunOpenCheck shows only markers that are ready, so those whose area has just opened must be
    // marked first.
    for (const auto& lock : m_AreaLockItemList) {
        if (lock && CPlayer::Infiltrate().IsOpenArea(lock->Templet()->ID)) lock->SetUnLockReady();
    }
    RunOpenCheck(0, false);
}

// Shows the ready unlocks one after another, each message calling this again with the next index;
// opened remembers that at least one was found. With the markers locked, ready, ready, a call at 0
// skips to 1, then continues at 2 and finishes at 3 with opened true.
void CInfiltrateScene::RunOpenCheck(size_t index, bool opened) {
    CInfiltrate& board = CPlayer::Infiltrate();
    while (index < m_AreaLockItemList.size() &&
           (!m_AreaLockItemList[index] ||
            m_AreaLockItemList[index]->LockType() != INFILTRATE_AREA_LOCK_TYPE::UN_LOCK_READY))
        ++index;

    if (index < m_AreaLockItemList.size()) {
        const Handle<CInfilreateAreaLockItem> lock = m_AreaLockItemList[index];
        // Without a camera there is no move and no message, yet the unlock counts as shown.
        if (!m_Camera) return RunOpenCheck(index + 1, true);
        LockTouch(true);
        // The lock covers the camera's move and is released before the message, which the player
        // has to be able to dismiss. Dismissing it ends the camera mode and goes on to the next
        // marker.
        m_Camera->StartMoveCamMode(lock->GetNode(), CameraMoveSeconds, 0, -1, Guard([this, index] {
                                       LockTouch(false);
                                       CUIManager::Instance().SimpleMessage(GetML("SYS_IRR_INFILTREATE_27"),
                                                                            Guard([this, index] {
                                                                                if (m_Camera)
                                                                                    m_Camera->EndMoveCamMode();
                                                                                RunOpenCheck(index + 1, true);
                                                                            }));
                                   }),
                                   {});
        return;
    }

    // 0 when no node was selected.
    const int selected = board.m_SelectNodeTemplet ? board.m_SelectNodeTemplet->ID : 0;
    if (opened) {
        // The nodes that waited for the one just cleared rise now, not only when their own area is opened.
        for (const auto& item : m_NodeItemList) {
            if (item && ListHas(item->Templet()->PriorClearNodeList, selected)) item->InitLockIcon(true);
        }
        OpenMainWindow();
        StartNodeTutorial();
    } else {
        CheckClearFloor();
        // Also after a box, a spring or a sanctum: the nodes that waited for it rise.
        CheckOpenNodeLockIcon(selected, true);
    }
    // Reset only when the chain is through, since Run reads the flag to learn whether the clear
    // flow still has steps to come.
    board.m_bClearDungeon = false;
}

void CInfiltrateScene::StartNodeTutorial() const {
    if (const auto node = CPlayer::Infiltrate().m_SelectNodeTemplet) StartTutorial(node->TutorialID);
}

// Refreshes the nodes that list the cleared one among their prior nodes, then waits for them to
// rise before the camera moves on.
void CInfiltrateScene::CheckOpenNodeLockIcon(int clearedNodeID, bool animate) {
    for (const auto& item : m_NodeItemList) {
        if (item && ListHas(item->Templet()->PriorClearNodeList, clearedNodeID)) item->InitLockIcon(animate);
    }
    LockTouch(true);
    Later(m_fNodeUpAnimationWaitTime, [this] {
        // FocusActiveNode takes its lock before this one is released, so the count goes 1, 2, 1
        // and the main window's touch block does not flicker.
        FocusActiveNode();
        LockTouch(false);
        StartNodeTutorial();
    });
}

void CInfiltrateScene::CheckOpenAreaNodeLockIcon(int areaID) {
    for (const auto& item : m_NodeItemList) {
        if (item && item->Templet()->AreaID == areaID) item->InitLockIcon(true);
    }
    LockTouch(true);
    Later(m_fNodeUpAnimationWaitTime, [this] {
        // Here the release comes first, so the camera move registers anew with the framework and
        // holds that until it ends.
        LockTouch(false);
        FocusActiveNode();
    });
}

void CInfiltrateScene::OnClickUnLockArea(Handle<CInfilreateAreaLockItem> lockItem) {
    CUIManager::Instance().SimpleMessage(GetML("SYS_IRR_INFILTREATE_28"));
    if (!lockItem) return;
    // The ID is read before the marker leaves the list. Removing it from m_LockAreaList too makes
    // the next InitMap treat the area as open and already shown.
    const int areaID = lockItem->Templet()->ID;
    RemoveAreaLockItem(lockItem);
    if (auto& locked = CPlayer::Infiltrate().m_LockAreaList) std::erase(*locked, areaID);
    for (const auto& item : m_NodeItemList) {
        if (item && item->Templet()->AreaID == areaID) item->InitLockIcon(true);
    }
}

// The floor's clear

void CInfiltrateScene::CheckClearFloor() {
    CInfiltrate& board = CPlayer::Infiltrate();
    const auto floor = board.m_SelectFloorTemplet;
    // Called after any clear, so an unfinished floor simply returns.
    if (!floor || !board.IsClearFloor()) return;

    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_ScenarioClear");
    const bool top = floor->IsMaxLevel();
    // The first level is tested before the top one, so a floor that is both gets the first level's
    // text.
    const char* content = floor->GroupLevel == 1 ? "SYS_IRR_INFILTREATE_22_2"
                          : top                  ? "SYS_IRR_INFILTREATE_23"
                                                 : "SYS_IRR_INFILTREATE_22";
    const Handle<CUIRewardTextPopup> popup = CUIManager::Instance().GetUI<CUIRewardTextPopup>();
    popup->Open(GetML(floor->NameID), GetML(content));
    // The reset button is offered only between the first and the top level: with 5 levels, on 2 to
    // 4, while 1 and 5 have just the OK button.
    popup->SetButtons(true, GetML("SYS_OK"), Guard([this] { OnFloorClearLeave(); }), !top && floor->GroupLevel != 1,
                      GetML("SYS_IRR_INFILTREATE_36"), Guard([this] { Behaviour::Run(OnFloorClearReset()); }));
}

void CInfiltrateScene::OnFloorClearLeave() {
    CInfiltrate& board = CPlayer::Infiltrate();
    // Capped at the highest level: of 5 levels, 4 becomes 5 and 5 stays.
    if (board.m_nCurrentGroupLevel < IrregularTables::Instance().GetInfiltrateFloorMaxLevel())
        ++board.m_nCurrentGroupLevel;
    ResetStageData();
    CUIManager::MoveWindow(MENU_STATE::IRREGULAR);
}

Routine CInfiltrateScene::OnFloorClearReset() {
    CWebREQ_IrregularInfiltrateReset request;
    request.UseRequestLock = false;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;  // the board stays as it was

    CInfiltrate& board = CPlayer::Infiltrate();
    board.m_bShowComplete = false;
    // The order matters: the new board data goes in first, then ResetStageData drops the old lock
    // list and guide path, and only then does StartScene build from both.
    board.Init(*answer.operator->());
    ResetStageData();
    LockTouch(true);
    // The rebuild runs from the panel's callback, so the old map is torn down behind black; a
    // second later the panel lifts and input returns.
    CUIManager::Instance().SetVisibleBlackPanel(true, 0.2f, Guard([this] {
                                                    StartScene();
                                                    Later(1, [this] {
                                                        LockTouch(false);
                                                        CUIManager::Instance().SetVisibleBlackPanel(false, 0.2f);
                                                    });
                                                }));
}

// The camera's flows

void CInfiltrateScene::FocusActiveNode() {
    // Keeps the previous focus when no playable node is left.
    if (const Handle<CInfiltrateNodeItem> next = FirstPlayableNode(true)) m_FocusTargetNodeItem = next;
    // Returns before the lock is taken, since without a camera move no callback would release it.
    if (!m_Camera || !m_FocusTargetNodeItem) return;
    LockTouch(true);
    m_Camera->StartMoveCamMode(m_FocusTargetNodeItem->GetNode(), CameraMoveSeconds, 0, -1, {}, Guard([this] {
                                   if (m_Camera) m_Camera->EndMoveCamMode();
                                   LockTouch(false);
                               }));
}

void CInfiltrateScene::SetMoveTargetCell(Handle<CInfiltrateNodeItem> item) {
    if (!item) return;
    m_FocusTargetNodeItem = item;
    if (m_Camera) m_Camera->SetMoveTargetCell(item->GetNode());
}

// Puts the camera on the node, then blends to the framing of its look. A null item returns at once
// and onEnd is not called.
void CInfiltrateScene::ZoomInNode(Handle<CInfiltrateNodeItem> item, std::function<void()> onEnd) {
    if (!item) return;
    LockTouch(true);
    if (m_Camera) m_Camera->SetPositionImmediately(item->GetNode());
    m_bNowFocusingAnimation = true;
    SetNodesActiveIcon(item->Templet()->ID);

    const CInfiltrateCameraData* framing = GetInfilrateCameraData(item->Templet()->NodePrefabType);
    const Vec3 offset = framing ? framing->m_FocusLookAtOffsetPos : m_NormalLookAtOffsetPos;
    const Vec2 rotation = framing ? framing->m_FocusRotation : m_NormalRotation;
    const float distance = framing ? framing->m_fZoomInValue : m_fTargetDistance;
    // Starts from the normal framing and not from the current one, so it expects a view that is
    // zoomed out; ZoomOut starts from the current values instead.
    const Vec3 fromOffset = m_NormalLookAtOffsetPos;
    const Vec2 fromRotation = m_NormalRotation;
    Tweens::Value(this, 0, 1, ZoomSeconds, Guard([this, fromOffset, offset, fromRotation, rotation](float share) {
                      m_LookAtOffsetPos = Blend(fromOffset, offset, share);
                      m_Rotation = Blend(fromRotation, rotation, share);
                  }))
        .OnComplete(Guard([this, offset, rotation] {
            // Sets the exact targets, so no rounding from the last step remains.
            m_LookAtOffsetPos = offset;
            m_Rotation = rotation;
        }));
    // This tween closes the zoom. onEnd runs before the release, so whatever it opens appears
    // while input is still blocked.
    Tweens::To(this, Guard([this] { return m_fTargetDistance; }),
               Guard([this](float value) { m_fTargetDistance = value; }), distance, ZoomSeconds)
        .OnComplete(Guard([this, onEnd] {
            m_bNowFocusingAnimation = false;
            if (onEnd) onEnd();
            LockTouch(false);
        }));
}

// Blends from wherever the view stands back to the normal framing, in two tweens of equal length
// like ZoomInNode.
void CInfiltrateScene::ZoomOut(std::function<void()> onEnd) {
    LockTouch(true);
    m_bNowFocusingAnimation = true;
    const Vec3 fromOffset = m_LookAtOffsetPos;
    const Vec2 fromRotation = m_Rotation;
    Tweens::Value(this, 0, 1, ZoomSeconds, Guard([this, fromOffset, fromRotation](float share) {
                      m_LookAtOffsetPos = Blend(fromOffset, m_NormalLookAtOffsetPos, share);
                      m_Rotation = Blend(fromRotation, m_NormalRotation, share);
                  }))
        .OnComplete(Guard([this] {
            m_LookAtOffsetPos = m_NormalLookAtOffsetPos;
            m_Rotation = m_NormalRotation;
            // Only the back key is given back here; the input stays blocked until the zoom's last pause is over.
            CUIManager::Instance().ReleaseBackBlockWindow(this);
        }));
    // Goes back to m_fNodeZoomNormalValue, because m_fTargetDistance itself was overwritten by the
    // zoom in.
    Tweens::To(this, Guard([this] { return m_fTargetDistance; }),
               Guard([this](float value) { m_fTargetDistance = value; }), m_fNodeZoomNormalValue, ZoomSeconds)
        .OnComplete(Guard([this, onEnd] {
            SetNodesActiveIcon(0);
            if (onEnd) onEnd();
            m_bNowFocusingAnimation = false;
            RunAfter(0.3f, [this] { LockTouch(false); });
        }));
}

// ID 0 means no node is focused; only then are the area markers shown.
void CInfiltrateScene::SetNodesActiveIcon(int nodeID) {
    for (const auto& item : m_NodeItemList) {
        if (item) item->SetFocusIcon(nodeID);
    }
    for (const auto& lock : m_AreaLockItemList) {
        if (lock) lock->SetShown(nodeID == 0);
    }
}

// Input, stories and the shop keeper

void CInfiltrateScene::LockTouch(bool lock) {
    // The framework's registrations are a set, given back by the first unlock; the count nests only the main
    // window's touch block panel.
    if (lock) {
        CUIManager::Instance().RegisterBackBlockWindow(this);
        CUIManager::Instance().RegisterBlockWindow(this);
        ++m_nBlockCount;
    } else {
        CUIManager::Instance().ReleaseBackBlockWindow(this);
        CUIManager::Instance().ReleaseBlockWindow(this);
        // A board built again starts its count at 0 under a lock taken before; that lock's release stops there.
        m_nBlockCount = std::max(m_nBlockCount - 1, 0);
    }
    // Set from the count on each call: after two locks and one release the window is still
    // blocked.
    if (const auto main = ShownBoardWindow()) main->SetTouchBlock(m_nBlockCount > 0);
}

// Clears the stage for a story: map, effects and the camera's behaviour go off, and the dialog's
// end restores them. onEnd comes last, so a tutorial or an unlock check finds the board and the
// main window back in place.
void CInfiltrateScene::ShowDialog(int dialogID, std::function<void()> onEnd) {
    m_MapRootObject->SetActive(false);
    const Handle<CUIScenarioDialog> dialog = CUIManager::Instance().GetUI<CUIScenarioDialog>();
    SetActivemEnvironmentEffectRootObject(false);
    if (m_Camera) m_Camera->SetEnabled(false);
    dialog->Open(CALLER_SCENE_TYPE::INFILTRATE, m_ScenarioPosition, dialogID, Guard([this, dialogID, onEnd, dialog] {
                     // Recorded at the dialog's end, so a story that was broken off is not marked
                     // as played.
                     Preferences().SetInt(CInfiltrate::StartScenarioKey(dialogID), 1);
                     m_MapRootObject->SetActive(true);
                     if (dialog) dialog->Close();
                     OpenMainWindow();
                     CUIManager::HideTopMenu(false);
                     if (m_Camera) {
                         m_Camera->SetEnabled(true);
                         m_Camera->ReleaseScenario();
                         if (m_FocusTargetNodeItem) m_Camera->SetPositionImmediately(m_FocusTargetNodeItem->GetNode());
                     }
                     SetActivemEnvironmentEffectRootObject(true);
                     if (const auto floor = CPlayer::Infiltrate().m_SelectFloorTemplet)
                         CSoundManager::Instance()->PlayBGM(floor->BgmSoundName);
                     if (onEnd) onEnd();
                 }),
                 false);
}

// Swaps the keeper with the map and its effects. Without a controller nothing changes and the map
// stays in view.
void CInfiltrateScene::SetShopCharacter(bool show) {
    if (!m_CharacterController) return;
    m_CharacterController->GetNode()->SetActive(show);
    // A sample game without the keeper's hero shows the shop without him.
    if (show && CharacterTables::Instance().GetCharacterTemplet(ShopKeeperCharacterID)) {
        m_CharacterController->LoadCharacterByID(ShopKeeperCharacterID, ANIMATION_TYPE::LOBBY_STAND, false);
        if (const Handle<CCharacter> keeper = m_CharacterController->Character()) keeper->SetNoGravity(true);
    }
    m_MapRootObject->SetActive(!show);
    SetActivemEnvironmentEffectRootObject(!show);
}

// Drops what belongs to the current run of the floor, before the player leaves or the board is
// rebuilt.
void CInfiltrateScene::ResetStageData() {
    if (const auto main = ShownBoardWindow()) main->Close();
    CUIManager::HideTopMenu(true);
    m_GuideEffectPositionDic.clear();
    m_GuideEffectKeyList.clear();
    // The running leg would otherwise complete and start the next one on a path that no longer
    // exists.
    if (m_GuideEffectObject) Tweens::KillAll(m_GuideEffectObject);
    // Reset to no value, not to an empty list: InitMap would take an empty list for a board built
    // before, record no locked areas, and so never show their openings.
    CPlayer::Infiltrate().m_LockAreaList.reset();
    RestoreAntiBody();
}

void CInfiltrateScene::SetActivemEnvironmentEffectRootObject(bool active) {
    if (m_EnvironmentEffectRootObject) m_EnvironmentEffectRootObject->SetActive(active);
}

void CInfiltrateScene::OpenMainWindow() {
    // Does nothing for a window already open, so flows that overlap may each call it.
    if (const Handle<CUIInfiltrateMain> main = CUIManager::Instance().GetUI<CUIInfiltrateMain>(); main && !main->IsOpen)
        main->Open();
}

void CInfiltrateScene::Later(float realSeconds, std::function<void()> action) {
    Behaviour::Run(AfterDelay(realSeconds, std::move(action)));
}

// The action is taken by value, so the routine keeps its own copy; the caller's function object is
// gone by the time the wait ends.
Routine CInfiltrateScene::AfterDelay(float realSeconds, std::function<void()> action) {
    co_await WaitRealSeconds(realSeconds);
    if (action) action();
}
