#pragma once

#include "base/event.h"
#include "base/pointers.h"
#include "data/modes/remains_records.h"
#include "engine/ui/pointer.h"
#include "presentation/remains/hexagonal_grid.h"

#include <string>
#include <vector>

class CTweenPosition;
class Node;
class Text;

REFLECT_ENUM(HEXACELL_STATE, uint8_t, HIDE, VISIBLE, ACTION)

/// One hexagon of a room: the node that stands on it, its place and its neighbours, and the looks of its states. Its
/// tiles are `m_Objs`: 0 the plain tile, 1 the tile of a node that has been dealt with, 2 the loop tile of traps.
class CHexagonalCell : public Behaviour {
public:
    static constexpr float NORMAL_TILE_LOCAL_POSITION_Y = -0.5f;
    static constexpr float BLOCKED_TILE_LOCAL_POSITION_Y = 0;

    void Initialize(HexIndex index, Handle<CHexagonalGrid> grid);
    /// Takes the kind and values of the node; a cell without a record keeps what it had.
    void InitData(const Row<CRemainsNodeTemplet>& node);
    /// Takes the resting poses of the tiles, the node object and its parts, which the looks below move from and back
    /// to: a shown tile and a standing node object rest where the room's template puts them.
    void InitMaterial();
    void InitializeNeighboursCell();

    int GetNodeID() const { return m_nNodeID; }
    void SetNodeID(int nodeID) { m_nNodeID = nodeID; }
    HexIndex GetIndex() const { return m_GridIndex; }
    /// The index with the implied third planar coordinate in the middle.
    HexIndex GetMapGird() const { return {m_GridIndex.x, m_GridIndex.x + m_GridIndex.z, m_GridIndex.z}; }
    Handle<CHexagonalGrid> GetGridParent();
    HEXACELL_STATE State() const { return m_eState; }
    const std::vector<Handle<CHexagonalCell>>& LinkedNodes() const { return m_LinkedNodes; }
    void SetLinkedNodes(std::vector<Handle<CHexagonalCell>> cells) { m_LinkedNodes = std::move(cells); }

    /// Two cells are the same when they stand on the same index.
    bool Equals(const CHexagonalCell* other) const { return other && other->m_GridIndex == m_GridIndex; }
    int GetHashCode() const;

    // The three states. A cell is shown only from hidden, and dealt with only once shown.

    /// Hidden: with `bTween` the tiles and the node object sink out of sight first.
    void SetStateHide(bool bTween);
    /// Shown: the tile rises into its place with the node object on it, in the look of the node's kind.
    void SetStateVisible();
    /// Dealt with: the tile of a node dealt with. `bInit` gives the look that a node dealt with on an earlier walk
    /// keeps when the board is laid out: an opened box, a spent node gone, a device that stays.
    void SetStateAction(bool bInit);
    /// The node object's resting pose.
    void DefaultObj();
    /// The tiles of a trap or a curse: the plain one, the spent one (`bVisible`) or the loop one (`bEnable`).
    void SetChangeLoopObj(bool bEnable, bool bVisible);
    /// A trap or a curse brought into sight by a map reveal shows where it lies, as a loop tile.
    void SetMapVisibleTileAction();
    /// The look of a node dealt with on an earlier walk as the board is laid out again. A node that waits to be dealt
    /// with after the walk and may come again shows so only when a way in sight leads to it from the start. True
    /// when it put the cell in its dealt-with look.
    bool SetStartAction(int nVisibleLength, const std::vector<int>& activeNodeList);
    /// Brings the cells within two steps into sight, those that the board lets be seen: an explored one in its
    /// explored look. The cells that come into sight count as seen. The length is not used.
    void SetNeighboursVisible(int nVisibleLength);
    /// One cell coming into sight; `bAction` when it was explored on an earlier walk, which only a plain cell or one
    /// still hidden shows at once.
    static void SetNeighboursVisible(CHexagonalCell& cell, bool bAction);
    /// Whether a cell within two steps, other than this one, is among the nodes listed. The length is not used.
    bool IsNeighboursVisible(int nVisibleLength, const std::vector<int>& activeNodeList);
    /// Whether a way from the room's start to this cell runs over cells explored or in sight.
    bool IsVisiblePath(const std::vector<int>& activeNodeList, bool bPortalCheck);
    /// A node dealt with: its object jumps, does what its kind does (a lid opens, a lever turns) and rises out of
    /// sight; then `callback`. Without `bUseStartActionCallback` it waits half a second first.
    void StartObjectTween(bool bUseStartActionCallback, std::function<void()> callback);
    /// The end of a trap, a turn trap or a curse: the screen flashes red and shakes as it strikes; then `callback`.
    /// Other kinds call back at once.
    void SetEndAction(std::function<void()> callback);

    // The looks of the board's devices

    /// Shows or hides the three controls of a remote object: 0 turn right, 1 turn left, 2 fire.
    void SetControllObj(bool enable, bool bUseTween);
    /// A control pressed gives way under the finger and comes back: the fire button's top goes down, the others
    /// shrink a little.
    void SetControllObjTween(int button);
    /// Stops the press of a control that is still playing.
    void Release();
    bool IsControllShown() const;
    /// Turns the node object's turning part to the direction (1 to 6), over half a second with `bTween`; a cannon's
    /// wheel rolls the way of `nDiff`. The caller keeps `RotateIndex`.
    void SetRotation(int nRotIndex, int nDiff, bool bTween);
    /// Where a shot leaves the cell: the board's muzzle distance out from it towards its marker, in the plane; the
    /// cell itself without a marker.
    Vec3 GetDirPos() const;
    /// A cannon or laser stands switched on when a cell beside it, other than a box, has been explored: it shows its
    /// worked tile (unless hidden). True then.
    bool IsCanUseCannonAndLaser();
    /// A laser's or a lit mirror's beam, that many cell lengths long.
    void SetLazerDirPos(float fDistance, bool bTween, float fDelayTime);
    void ShowEnabledEffect(bool enable);
    void ShowEnabledEffect2(bool enable);
    /// The beam's length: at once, or over 0.2 s after that delay.
    void SetScaleEffect(Vec3 scale, bool bTween, float fDelayTime);
    /// A brazier lit again, or put out.
    void BrazierOnOff(bool bEnable);
    /// The cell caught in a blast or hit by a ball: it is shown and dealt with, and its object breaks.
    void StartBoomTween(std::function<void()> callback);
    void SetBoom(bool bWick);
    /// A weight laid on a beam balance drops onto it, and the weight the balance still wants counts down; `onComplete`
    /// runs once the balance is made, and `onSettled` in every case at the end. The windows are held meanwhile.
    void UpdateBeamBalanceValue(int nMoveWeight, int nValue, std::function<void()> onComplete,
                                std::function<void()> onSettled = {});
    /// A block lowered by its balance: the camera goes to it, its raised tile sinks into the floor and the way over it
    /// is open.
    void ShowDownBlockNode();
    /// Lights that many of a laser door's lights.
    void SetLaserDoorLightEffect(int count);

    // Tools of the room templates

    /// Moves the cell by that many steps of the grid and names it after its new index.
    void MoveIndex(HexIndex offset);
    /// Mirrors the index: each component above 0 takes its step in turn (x to -x-z; x and z swapped; z to -x-z;
    /// x to x+z with z to -z), the layer staying.
    void MirrorCell(glm::ivec4 mirror);
    /// Names the object "x_y_z_" and its name suffix.
    void SetObjName();
    /// Puts the cell where its index lies on its grid, at the grid's cell size and default rotation.
    void ResetTransform();

    // Taps

    /// A tap: the cell gives way under the finger, and then the board takes it. Ignored while the cell is hidden,
    /// while the last tap still plays and while the board shows a camera flight.
    void OnPointerClick();
    void OnClickRotateLeft();
    void OnClickRotateRight();
    void OnClickFire();

    bool IsBattleNode() const;
    bool IsArtifactSelectNode() const;
    /// The node dealt with on the walk: the data counts it dealt with (an artifact choice pending where it offers
    /// one) unless the server already keeps it, and its object plays its action.
    void SetAction(bool bUseStartActionCallback, std::function<void()> callback);
    /// Takes up the node's action again when the board comes back to it, after a battle or a reload: a node the data
    /// does not know yet is dealt with now, and the artifact choice that a won battle left open is offered again.
    void SetContinueAction(bool bUseStartActionCallback, std::function<void()> callback);
    /// Whether a turn trap is up at that turn.
    bool IsEnableTurn(int currTurn) const;
    /// A turn trap's spikes at that turn: up with a flash when it fires, else down and still.
    void SetVisibleTurnTrap(int nTurnCount);
    /// The lights that a laser door of that many beams uses.
    static std::vector<int> GetLaserDoorLightIndexer(int count);

    NODE_TYPE NodeType{};
    NODE_ACTION_TYPE ActionType{};
    NODE_REPEAT_TYPE RepeatType{};
    int StartTurn = 0;
    int IntervalTurn = 0;
    int MoveNodeID = 0;
    int RotateIndex = 0;
    int RemainWeight = 0;
    bool IsBlockNode = false;
    int TargetNodeID = 0;
    int BeamBalanceValue = 0;
    bool m_bPush = false;
    bool m_bControllerPush = false;
    Handle<CHexagonalCell> m_Parent;  ///< The cell before this one on the path being searched.

    int m_nNodeID = 0;
    HexIndex m_GridIndex;
    std::string m_CellObjName;
    std::string m_ActionScoundName;  ///< Played as the node's action starts; empty for its kind's own.
    std::vector<Handle<Node>> m_Objs;
    Handle<Node> m_ActiveObj;
    Handle<Node> m_ControllObj;
    std::vector<Handle<Node>> m_DoorRedEffecs;
    std::vector<Handle<Node>> m_DoorBlueEffecs;
    Handle<Node> m_Effect;                        ///< A laser's or mirror's beam; a bomb's fuse.
    Handle<Node> m_Effect2;                       ///< The glow of a device at work.
    Handle<Node> m_EtcPivotPos;                   ///< Where a cannon's ball leaves.
    Handle<Node> m_BeamBalanceWeightObject;       ///< The weight that drops onto a beam balance.
    Handle<Text> m_WeightTextMesh;                ///< A weight's amount, or the weight a beam balance still wants.
    Handle<Text> m_BeamBalanceWeightTextMesh;     ///< The amount of the weight dropping onto a beam balance.
    Handle<CTweenPosition> m_MoveTileTween;       ///< The plain tile's own rise, where its template gives one.
    Handle<CTweenPosition> m_MoveActiveObjTween;  ///< The node object's own rise, likewise.

protected:
    void OnDisable() override;

private:
    /// Plays a tile's or the node object's own rise when its template gives it a position tween; false without one.
    static bool PlayRiseTween(const Handle<CTweenPosition>& rise);
    void OnPushAction();
    /// A tile's or the node object's height in the terms of the looks: a shown tile rests at -0.5, a standing node
    /// object at 0.18; the template's own resting height stands for those.
    float TileY(float height) const { return m_TileRestY + height + 0.5f; }
    float ObjY(float height) const { return m_ActiveObjRest.y + height - 0.18f; }
    void SetObjY(float height);
    /// The parts of the node object in their order: a box's lid, a lever's arm (the second), a door's two leaves.
    std::vector<Handle<Node>> Renderers() const;
    /// Turns a part to a pose given as the look's angles, whose resting pose is (-90, 0, 0).
    void SetRendererAngles(size_t renderer, Vec3 degrees);
    bool IsActed() const;
    /// The object of the weight text, shown or hidden with it.
    Handle<Node> WeightText() const;
    void RedFlash(bool on, float seconds);
    void CheckForDelay(int button);
    /// The artifact choice of the node taken up again, after a pause; the board then takes taps again.
    Routine ContinueOpenArtifact(float fDealyTime);

    Handle<CHexagonalGrid> m_ParentGrid;
    std::vector<Handle<CHexagonalCell>> m_LinkedNodes;
    HEXACELL_STATE m_eState = HEXACELL_STATE::HIDE;

    bool m_bRestTaken = false;
    bool m_bPostEffectWasOn = false;
    float m_TileRestY = 0;
    Vec3 m_ActiveObjRest{0};
    Quat m_ActiveObjRestRotation{1, 0, 0, 0};
    std::vector<Quat> m_RendererRest;
    Tween m_PushControllObjTween;

    REFLECT(CHexagonalCell, m_nNodeID, m_GridIndex, Optional(m_CellObjName), Optional(m_ActionScoundName),
            Optional(m_Objs), Optional(m_ActiveObj), Optional(m_ControllObj), Optional(m_DoorRedEffecs),
            Optional(m_DoorBlueEffecs), Optional(m_Effect), Optional(m_Effect2), Optional(m_EtcPivotPos),
            Optional(m_BeamBalanceWeightObject), Optional(m_WeightTextMesh), Optional(m_BeamBalanceWeightTextMesh))
};

/// What the two handlers of a cell share: a press counts as a tap only when it is let go over the object it started
/// on, no further than five units of a 720-pixel-high screen from where it went down.
class CHexaCellPointer : public Behaviour,
                         public ClickHandler,
                         public PressHandler,
                         public HoverHandler,
                         public DragHandler {
public:
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    /// A drag from the cell or a control pans the board's camera.
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    /// Whether the press just let go was a tap.
    bool IsClickEnabled() const { return m_EnableClick; }

    Vec2 m_DownPos{0};
    bool m_bPointerEnter = false;
    bool m_EnableClick = false;
    /// Raised by a tap; the handler's own listener passes it on to its cell.
    Event<const PointerEvent&> m_OnClickEvent;
    float m_fScale = 1;

protected:
    void OnCreated() override;
    void OnEnable() override;
    virtual void OnClick() = 0;
};

/// On a cell's collider: a tap on the cell.
class CHexaCellClickHandler : public CHexaCellPointer {
public:
    REFLECT(CHexaCellClickHandler)

protected:
    void OnClick() override;
};

/// On each control of a remote object: 0 turns it right, 1 left, 2 fires.
class CHexaCellControllHandler : public CHexaCellPointer {
public:
    int m_nButton = 0;

    REFLECT(CHexaCellControllHandler, m_nButton)

protected:
    void OnClick() override;
};
