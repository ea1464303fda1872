#pragma once

#include "base/geometry.h"
#include "base/ordered_map.h"
#include "base/reflect.h"
#include "data/enums/irregular_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"

#include <functional>
#include <optional>
#include <vector>

class BoxCollider;
class CBattlePosition;
class CInfilreateAreaLockItem;
class CInfiltrateCamera;
class CInfiltrateNodeItem;
class CLobbyCharacterController;

/// How the camera frames a node of one look while it is zoomed onto it.
struct CInfiltrateCameraData {
    INFILTRATE_NODE_PREFAB_TYPE m_Type{};
    Vec3 m_FocusLookAtOffsetPos{0};
    Vec2 m_FocusRotation{0};
    Vec2 m_BattleNodeLeftInfoLocalPostion{-384, 82};  ///< Where the battle information stands for such a node.
    float m_fZoomInValue = 12;
    REFLECT(CInfiltrateCameraData, m_Type, m_FocusLookAtOffsetPos, m_FocusRotation, m_BattleNodeLeftInfoLocalPostion,
            m_fZoomInValue)
};

/// The effects that one floor shows around the board.
struct CInfiltrateEnvironmentEffectFloorData {
    int m_nID = 0;
    Handle<Node> m_EnvironmentEffectRootObject;
    REFLECT(CInfiltrateEnvironmentEffectFloorData, m_nID, Optional(m_EnvironmentEffectRootObject))
};

/// The infiltrate board in 3D: one node object for each node of the floor, a lock marker on each area still to be
/// shown open, and the flows that run the board (the boss's entry, the return from a won battle, the area unlocks,
/// the zoom onto a node). Its touch lock keeps the player's input out while they play.
class CInfiltrateScene : public Behaviour {
public:
    static Handle<CInfiltrateScene> Instance() { return s_Instance; }

    void InitMap();
    Handle<CInfiltrateNodeItem> GetNodeItem(int nodeID) const;
    const CInfiltrateCameraData* GetInfilrateCameraData(INFILTRATE_NODE_PREFAB_TYPE type) const;
    void ZoomInNode(Handle<CInfiltrateNodeItem> item, std::function<void()> onEnd);
    void ZoomOut(std::function<void()> onEnd);
    void FocusActiveNode();
    void SetNodesActiveIcon(int nodeID);
    void OnCheckClearNode();
    void CheckOpenNodeLockIcon(int clearedNodeID, bool animate);
    void CheckOpenAreaNodeLockIcon(int areaID);
    void OnClickUnLockArea(Handle<CInfilreateAreaLockItem> lockItem);
    void ShowDialog(int dialogID, std::function<void()> onEnd);
    /// Nests: input comes back once every lock is released.
    void LockTouch(bool lock);
    bool IsTouchLocked() const { return m_nBlockCount > 0; }
    /// The entry opens the main window when it is over.
    bool IsEntryRunning() const { return bool(m_RunRoutine) || !m_bStarted; }
    void SetMoveTargetCell(Handle<CInfiltrateNodeItem> item);
    void SetShopCharacter(bool show);
    void ResetStageData();
    void SetActivemEnvironmentEffectRootObject(bool active);
    void RemoveAreaLockItem(Handle<CInfilreateAreaLockItem> lockItem);
    void CheckClearFloor();

    Handle<CInfiltrateNodeItem> FocusTargetNodeItem() const { return m_FocusTargetNodeItem; }
    const std::vector<Handle<CInfiltrateNodeItem>>& NodeItems() const { return m_NodeItemList; }
    const std::vector<Handle<CInfilreateAreaLockItem>>& AreaLockItems() const { return m_AreaLockItemList; }
    /// The lock item of an area, if it still has one.
    Handle<CInfilreateAreaLockItem> AreaLockItem(int areaID) const;

    std::vector<Handle<Node>> m_NodePrefabs;
    Handle<CInfiltrateCamera> m_Camera;
    Handle<BoxCollider> m_DragLimitCollider;
    Handle<CBattlePosition> m_ScenarioPosition;
    Handle<Node> m_MapRootObject;
    Handle<Node> m_GuideEffectObject;
    Handle<Node> m_ErosionEffectPrefab;
    Handle<Node> m_EnvironmentEffectRootObject;
    std::vector<CInfiltrateEnvironmentEffectFloorData> m_EnvironmentEffectFloorObjectArray;
    Handle<Node> m_EntryBoss;  ///< The boss of the first entry, with its camera bone.
    Handle<Node> m_EntryBossCameraBone;
    Handle<CLobbyCharacterController> m_CharacterController;

    float m_fZoomIn = 8;
    float m_fZoomOut = 30;
    float m_fNodeZoomNormalValue = 19;
    float m_fTargetDistance = 19;
    Vec2 m_NormalRotation{30, 0};
    Vec3 m_NormalLookAtOffsetPos{0};
    float m_fDragBoundLimitX = 3;
    float m_fDragBoundLimitZ = 3;
    float m_fGuideEffectMoveSpeed = 1;
    float m_fErosionEffectMoveSpeed = 1;
    float m_fUnlockNodeDeltaY = 1;
    float m_fNodeUpAnimationTime = 0.3f;
    float m_fNodeUpAnimationWaitTime = 0.4f;
    float m_fEnterBossAnimationTime = 6;
    float m_fEnterBossAnimationDelayTime = 0.3f;
    std::vector<CInfiltrateCameraData> m_CameraDatas;

    Vec3 m_LookAtOffsetPos{0};
    Vec2 m_Rotation{0};
    bool m_bNowFocusingAnimation = false;
    bool m_bShowScenario = false;

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroy() override;

    /// Also after a reset of the board, which rebuilds the map.
    void StartScene();
    void PlaceDragBounds(float maxX, float minX, float maxZ, float minZ);
    Handle<CInfiltrateNodeItem> FirstPlayableNode(bool skipEmpty) const;
    void StartGuidePath(size_t index);
    void RunOpenCheck(size_t index, bool opened);
    void OpenMainWindow();
    void StartNodeTutorial() const;
    void OnFloorClearLeave();
    Routine OnFloorClearReset();
    Routine Run();
    Routine CoStart();
    Routine RunFirstEnter();
    Routine ShowClearDungeonResult();
    Routine AfterDelay(float realSeconds, std::function<void()> action);
    void Later(float realSeconds, std::function<void()> action);

    static inline Handle<CInfiltrateScene> s_Instance;

    std::vector<Handle<CInfiltrateNodeItem>> m_NodeItemList;
    std::vector<Handle<CInfilreateAreaLockItem>> m_AreaLockItemList;
    Handle<CInfiltrateNodeItem> m_FocusTargetNodeItem;
    OrderedMap<int, Handle<Node>> m_GuideEffectPositionDic;
    std::vector<int> m_GuideEffectKeyList;
    int m_nBlockCount = 0;
    bool m_bStarted = false;
    RoutineHandle m_RunRoutine;

    REFLECT(CInfiltrateScene, m_NodePrefabs, Optional(m_Camera), Optional(m_DragLimitCollider),
            Optional(m_ScenarioPosition), m_MapRootObject, Optional(m_GuideEffectObject),
            Optional(m_ErosionEffectPrefab), Optional(m_EnvironmentEffectRootObject),
            m_EnvironmentEffectFloorObjectArray, Optional(m_EntryBoss), Optional(m_EntryBossCameraBone),
            Optional(m_CharacterController), m_fZoomIn, m_fZoomOut, m_fNodeZoomNormalValue, m_fTargetDistance,
            m_NormalRotation, m_NormalLookAtOffsetPos, m_fDragBoundLimitX, m_fDragBoundLimitZ, m_fGuideEffectMoveSpeed,
            m_fErosionEffectMoveSpeed, m_fUnlockNodeDeltaY, m_fNodeUpAnimationTime, m_fNodeUpAnimationWaitTime,
            m_fEnterBossAnimationTime, m_fEnterBossAnimationDelayTime, m_CameraDatas, m_LookAtOffsetPos)
};
