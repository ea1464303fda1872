#pragma once

#include "base/geometry.h"
#include "base/reflect.h"
#include "data/modes/irregular_records.h"
#include "data/table.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/control_event.h"
#include "engine/ui/pointer.h"

#include <functional>
#include <vector>

struct CInfiltrateNodeData;

REFLECT_ENUM(INFILTRATE_AREA_LOCK_TYPE, int, LOCK = 0, UN_LOCK_READY = 1, OPEN = 2)

/// One node of the board on the map: its tile shows whether it is open, its icon whether it waits to be played, and
/// a tap on it does what its kind does (a battle, a box, a talk, a sanctum or a spring).
class CInfiltrateNodeItem : public Behaviour,
                            public PressHandler,
                            public HoverHandler,
                            public ClickHandler,
                            public DragHandler {
public:
    void SetData(Handle<Node> mapRoot, Shared<CInfiltrateNodeData> state, Row<CIrregularInfiltrateNodeTemplet> node,
                 float erosionSpeed);
    /// Whether the node shows as open.
    bool InitLockIcon(bool animate);
    void InitSetLockState();
    void InitSanctumData(Shared<CInfiltrateNodeData> state, bool locked, bool showCreation);
    void SetFocusIcon(int nodeID);
    void InitErosionEffect();
    void DissoveCharacter();
    bool GetIsClear() const;
    void SetLock(int areaID);
    void OnClickNode();
    /// The node's state changes when it is resolved.
    void SetNodeData(Shared<CInfiltrateNodeData> state) { m_NodeData = std::move(state); }
    void ShowIcon(bool show);
    void ShowEffect(bool show);

    Row<CIrregularInfiltrateNodeTemplet> Templet() const { return m_NodeTemplet; }
    Shared<CInfiltrateNodeData> NodeData() const { return m_NodeData; }
    Handle<Node> PointObject() const { return m_PointObject ? m_PointObject : GetNode(); }
    bool IsShownOpen() const { return m_dOpen; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    Handle<Node> m_IconObject;
    Handle<Node> m_EffectObject;
    Handle<Node> m_PointObject;
    std::vector<Handle<Node>> m_TileObjects;
    /// Raised by a tap; a node answers it with `OnClickNode`.
    Event<const PointerEvent&> m_OnClickEvent;
    float m_fScale = 1;

private:
    void OnCreated() override;
    void ApplyIconRules();
    void ShowTile(bool open);
    void StartErosionLeg();
    void ReturnSanctumEffects();
    Handle<Node> TakeEffect(const std::string& name);
    Routine ShowSanctumCreation(std::string effectName);
    Routine OpenBox();
    void OpenTalk();
    void ZoomThenTalk();
    void OpenSanctumInfo(int sanctumID) const;

    Handle<Node> m_ErosionEffectMove;
    bool m_bActiveErosionEffectMove = false;
    Shared<CInfiltrateNodeData> m_NodeData;
    Row<CIrregularInfiltrateNodeTemplet> m_NodeTemplet;
    float m_fErosionEffectSpeed = 1;
    bool m_dSetLockState = false;
    bool m_dOpen = false;
    Vec2 m_DownPos{0};
    bool m_bPointerEnter = false;
    bool m_EnableClick = false;
    Handle<class CInfiltrateNodeItem> m_ErosionBuffLinkNodeItem;
    bool m_ErosionEffectMoveToMe = false;
    float m_fOriginalLocalPositionY = 0;
    Handle<Node> m_CreateEffectObject;
    Handle<Node> m_LoopEffectObject;
    Tween m_ErosionTween;

    REFLECT(CInfiltrateNodeItem, Optional(m_IconObject), Optional(m_EffectObject), Optional(m_PointObject),
            m_TileObjects, m_fScale, OnClickNode)
};

/// The lock marker on the centre node of an area that is shut, or whose opening the player has not seen yet.
class CInfilreateAreaLockItem : public Behaviour, public ClickHandler {
public:
    void SetData(Row<CIrregularInfiltrateAreaTemplet> area, INFILTRATE_AREA_LOCK_TYPE type,
                 std::function<void(Handle<CInfilreateAreaLockItem>)> onOpen);
    void ReleaseCurrentEffect();
    void SetUnLockReady();
    /// Opens the area: the camera goes to it, its nodes rise and the player is told.
    void ShowOpen();
    void OnClickItem();
    void OnPointerClick(const PointerEvent& event) override;
    void SetShown(bool shown);

    Row<CIrregularInfiltrateAreaTemplet> Templet() const { return m_AreaTemplet; }
    INFILTRATE_AREA_LOCK_TYPE LockType() const { return m_eAreaLockType; }

private:
    void Attach(const std::string& effectName);

    Row<CIrregularInfiltrateAreaTemplet> m_AreaTemplet;
    INFILTRATE_AREA_LOCK_TYPE m_eAreaLockType = INFILTRATE_AREA_LOCK_TYPE::LOCK;
    std::function<void(Handle<CInfilreateAreaLockItem>)> m_OnClickOpenArea;
    Handle<Node> m_LockEffect;

    REFLECT(CInfilreateAreaLockItem)
};
