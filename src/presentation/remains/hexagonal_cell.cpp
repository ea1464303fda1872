/*
 * Runs one hexagonal cell of a board: its table data, its look, its animations and the taps on it.
 * A cell goes from HIDE to VISIBLE to ACTION, and its tiles and node object are switched, moved
 * and turned to match. InitData must come before any look is set, because the looks read the kind,
 * repeat type and facing that it stores. Progress is read from the play data by node id, while the
 * board manager joins in for paths, beams and clicks. Long actions are tween sequences that end in
 * a callback, and small pointer handlers pass clicks up to the cell.
 */
#include "presentation/remains/hexagonal_cell.h"

#include "assets/sound_manager.h"
#include "data/modes/remains_tables.h"
#include "engine/particles/particle_system.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "engine/world/material.h"
#include "engine/world/renderer.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/posteffect/post_effect.h"
#include "presentation/remains/remains_camera.h"
#include "presentation/remains/remains_manager.h"
#include "ui/controls/tween.h"
#include "ui/controls/tween_group.h"
#include "ui/framework/ui_manager.h"
#include "ui/remains/remain_artifact.h"

using enum NODE_TYPE;

namespace {

// Takes an empty handle quietly, so callers can pass optional parts such as the effect or the
// weight text without a check of their own.
void SetShown(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

// Both press locks are cleared as well, so a cell set up again takes taps even if it was last left
// in the middle of a press.
void CHexagonalCell::Initialize(HexIndex index, Handle<CHexagonalGrid> grid) {
    m_ParentGrid = std::move(grid);
    m_GridIndex = index;
    m_bPush = m_bControllerPush = false;
}

// An empty row leaves the cell as it was. m_nNodeID must already be set, since the beam balance
// looks up its own record by it.
void CHexagonalCell::InitData(const Row<CRemainsNodeTemplet>& node) {
    if (!node) return;

    NodeType = node->NodeType;
    ActionType = node->ActionType;
    RepeatType = node->RepeatType;
    // Keeps the full weight wanted. UpdateBeamBalanceValue subtracts the total laid from this
    // figure, whereas RemainWeight holds just what is left.
    if (NodeType == NT_BEAM_BALANCE) BeamBalanceValue = node->GetIntValue_0();
    SetShown(WeightText(), false);
    // Cleared for every kind before the switch, or a cell that once was a block would go on rising
    // to the blocked height.
    IsBlockNode = false;

    auto& data = CPveRemainsDataManager::Instance();
    switch (NodeType) {
        case NT_MOVE: MoveNodeID = node->GetIntValue_0(); break;
        case NT_TRAP_TURN:
            StartTurn = node->GetIntValue_1();
            IntervalTurn = node->GetIntValue_2();
            break;
        case NT_CANNON:
        case NT_LASER:
        case NT_MIRROR:
            RotateIndex = node->StartRotation;
            CDebug::LogFormat("Start Rot , {0} , {1}", m_nNodeID, RotateIndex);
            break;
        case NT_LASER_DOOR: {
            // Both colours go dark first, because the lights may still show an earlier count. The
            // red ones at the wanted places are lit after that.
            for (const auto& lights : {m_DoorRedEffecs, m_DoorBlueEffecs})
                for (const Handle<Node>& light : lights)
                    if (light) light->SetActive(false);
            // The table value picks the places: a value of 3 lights red places 1, 2 and 4. A place
            // beyond the door's own list of lights is skipped.
            for (const int position : GetLaserDoorLightIndexer(node->GetIntValue_0()))
                if (size_t(position) < m_DoorRedEffecs.size() && m_DoorRedEffecs[size_t(position)])
                    m_DoorRedEffecs[size_t(position)]->SetActive(true);
            break;
        }
        case NT_BLOCK: {
            IsBlockNode = true;
            // A block's first value is the node id of the balance that holds it up, not a weight.
            TargetNodeID = node->GetIntValue_0();
            const auto target = RemainsTables::Instance().GetRemainsNodeTemplet(node->FloorID, TargetNodeID);
            int needed = target ? target->GetIntValue_0() : 0;
            // A balance that nobody has touched has no record yet: nothing lies on it.
            if (const WSRemainsNodeData* state = data.GetNodeData(TargetNodeID)) needed -= state->Value;
            // With 5 wanted and 3 laid, 2 are still needed and the block stays raised; with 5 laid
            // it drops to 0 and the cell counts as open. A target without a row also gives 0, so
            // it blocks nothing.
            if (needed < 1) IsBlockNode = false;
            break;
        }
        case NT_WEIGHT:
            SetShown(WeightText(), true);
            if (m_WeightTextMesh) m_WeightTextMesh->SetText(std::to_string(node->GetIntValue_0()));
            break;
        case NT_BEAM_BALANCE: {
            SetShown(WeightText(), true);
            SetShown(m_BeamBalanceWeightObject, false);
            const WSRemainsNodeData* state = data.GetNodeData(m_nNodeID);
            // The clamp keeps an overfull balance at zero: 5 wanted and 7 laid shows 0, not -2.
            RemainWeight = state ? std::max(0, node->GetIntValue_0() - state->Value) : node->GetIntValue_0();
            if (m_WeightTextMesh) m_WeightTextMesh->SetText(std::to_string(RemainWeight));
            // A balance that holds all it wants has nothing left to show.
            if (RemainWeight <= 0) {
                if (m_WeightTextMesh) m_WeightTextMesh->SetText({});
                SetShown(m_ActiveObj, false);
                if (!m_Objs.empty()) SetShown(m_Objs[0], true);
            }
            break;
        }
        default: break;
    }
    if (m_ControllObj) m_ControllObj->SetActive(false);
}

// The tween components are looked up on each call, but the rest poses are taken on the first call
// alone. That call has to come before any look moves the objects, since later poses are worked out
// from these.
void CHexagonalCell::InitMaterial() {
    m_MoveTileTween = !m_Objs.empty() && m_Objs[0] ? m_Objs[0]->GetComponent<CTweenPosition>() : nullptr;
    m_MoveActiveObjTween = m_ActiveObj ? m_ActiveObj->GetComponent<CTweenPosition>() : nullptr;
    // The template's own poses, taken once: later layouts find the objects where the last looks left them.
    if (m_bRestTaken) return;
    m_bRestTaken = true;
    if (!m_Objs.empty() && m_Objs[0]) m_TileRestY = m_Objs[0]->LocalPosition().y;
    if (!m_ActiveObj) return;
    m_ActiveObjRest = m_ActiveObj->LocalPosition();
    m_ActiveObjRestRotation = m_ActiveObj->LocalRotation();
    // The poses are stored in the order Renderers() gives, so entry i belongs to part i. Adding or
    // reordering mesh parts after this would pair them with the wrong pose.
    for (const Handle<Node>& part : Renderers()) m_RendererRest.push_back(part->LocalRotation());
}

// Gathers the nodes that carry a mesh under the node object. The looks address parts by their
// place in this list, so hidden parts are asked for too; otherwise the numbers would shift as
// parts are switched off.
std::vector<Handle<Node>> CHexagonalCell::Renderers() const {
    std::vector<Handle<Node>> parts;
    if (!m_ActiveObj) return parts;
    for (const Handle<MeshRenderer>& renderer : m_ActiveObj->GetComponentsInChildren<MeshRenderer>(true))
        parts.push_back(Handle<Node>(renderer->GetNode()));
    return parts;
}

// The angles describe a look in which (-90, 0, 0) means the template's own pose. The inverse takes
// that base out: for (-90, 0, 0) the first two factors cancel and the rest pose remains, while
// (-180, 0, 0) turns the part a further -90 degrees about x. A part number past the end does
// nothing.
void CHexagonalCell::SetRendererAngles(size_t renderer, Vec3 degrees) {
    const std::vector<Handle<Node>> parts = Renderers();
    if (renderer >= parts.size()) return;
    const Quat rest = renderer < m_RendererRest.size() ? m_RendererRest[renderer] : parts[renderer]->LocalRotation();
    parts[renderer]->SetLocalRotation(Euler(degrees) * glm::inverse(Euler(-90, 0, 0)) * rest);
}

// The height is in the units the looks use and goes through ObjY to become a local y. x and z
// return to the rest position, so any sideways drift is undone too.
void CHexagonalCell::SetObjY(float height) {
    if (m_ActiveObj) m_ActiveObj->SetLocalPosition(Vec3(m_ActiveObjRest.x, ObjY(height), m_ActiveObjRest.z));
}

Handle<Node> CHexagonalCell::WeightText() const {
    return m_WeightTextMesh ? Handle<Node>(m_WeightTextMesh->GetNode()) : nullptr;
}

// A record by itself is not enough: one may exist just to keep a value or a rotation, with an
// action type of 0, and such a node has not been acted on.
bool CHexagonalCell::IsActed() const {
    const WSRemainsNodeData* state = CPveRemainsDataManager::Instance().GetNodeData(m_nNodeID);
    return state && state->ActionType != 0;
}

// Needs the grid and the index from Initialize; without a grid the links stay as they were.
void CHexagonalCell::InitializeNeighboursCell() {
    if (m_ParentGrid) m_LinkedNodes = m_ParentGrid->GetNeighboursCell(m_GridIndex);
}

// The grid is looked up on the parent node the first time it is missing and then kept, so a cell
// placed without Initialize still finds it.
Handle<CHexagonalGrid> CHexagonalCell::GetGridParent() {
    if (!m_ParentGrid && GetNode()->Parent()) m_ParentGrid = GetNode()->Parent()->GetComponent<CHexagonalGrid>();
    return m_ParentGrid;
}

// Disabling the cell asks the grid to drop it. Hiding must therefore go through SetStateHide,
// which switches off the parts and leaves the cell itself enabled.
void CHexagonalCell::OnDisable() {
    if (const Handle<CHexagonalGrid> grid = GetGridParent()) grid->DeleteCell(*this);
}

// Mixes the three coordinates, with y turned left by 4 bits and z by 28. Index (1, 2, 3) gives 1 ^
// 32 ^ (3 << 28) = 805306401. The left shifts go through uint32_t so that negative or large
// coordinates cannot overflow a signed shift.
int CHexagonalCell::GetHashCode() const {
    const auto [x, y, z] = m_GridIndex;
    const auto left = [](int value, int bits) { return int(uint32_t(value) << bits); };
    return x ^ left(y, 4) ^ (y >> 28) ^ (z >> 4) ^ left(z, 28);
}

// Puts the node object back to its standing pose. Traps wait below the floor at -0.5, the others
// stand at 0.18.
void CHexagonalCell::DefaultObj() {
    if (!m_ActiveObj) return;
    SetObjY(IsAnyOf(NodeType, NT_TRAP, NT_TRAP_TURN) ? -0.5f : 0.18f);
    // These kinds keep the rotation they have, since for devices and the like it carries a facing
    // that must outlast hiding.
    if (IsAnyOf(NodeType, NT_MOVE, NT_RECOVERY, NT_ELEMENT, NT_CANNON, NT_LASER, NT_MIRROR, NT_LASER_DOOR, NT_WEIGHT,
                NT_BEAM_BALANCE))
        return;
    // These are the angles of the rest pose, so each part returns to the way the template has it.
    for (size_t i = 0; i < Renderers().size(); ++i) SetRendererAngles(i, Vec3(-90, 0, 0));
}

// The state becomes HIDE at once, even while the parts are still sinking, so SetStateVisible can
// be called again before the tween is done.
void CHexagonalCell::SetStateHide(bool bTween) {
    m_eState = HEXACELL_STATE::HIDE;
    if (!bTween) {
        for (const Handle<Node>& tile : m_Objs)
            if (tile) {
                Tweens::KillAll(tile);
                tile->SetActive(false);
            }
        if (m_ActiveObj) {
            Tweens::KillAll(m_ActiveObj);
            DefaultObj();
            m_ActiveObj->SetActive(false);
        }
        return;
    }
    // The tiles sink out of sight and wait at their place for the next reveal; the node object goes down with them.
    for (const Handle<Node>& tile : m_Objs) {
        // A tile that is already off has nothing to show sinking and is left where it is.
        if (!tile || !tile->IsActive()) continue;
        Tweens::KillAll(tile);
        const Vec3 at = tile->LocalPosition();
        // The tile starts from this height, sinks to TileY(-1) in 0.2 seconds and is put back here
        // once it is off. The callback tests the handle because the node may be gone by then.
        const float rest = TileY(-0.5f);
        tile->SetLocalPosition(Vec3(at.x, rest, at.z));
        Tweens::MoveLocalY(tile, TileY(-1), 0.2f).SetEase(Ease::Linear).OnComplete([tile, rest] {
            if (!tile) return;
            tile->SetActive(false);
            const Vec3 now = tile->LocalPosition();
            tile->SetLocalPosition(Vec3(now.x, rest, now.z));
        });
    }
    if (m_ActiveObj && m_ActiveObj->IsActive()) {
        const Handle<Node> object = m_ActiveObj;
        Tweens::KillAll(object);
        // Sets the height the sinking starts from, so an object caught in the middle of a jump
        // does not end at a random depth. For a standing object that is 0.18, and it goes half a
        // unit down from there.
        DefaultObj();
        Tweens::MoveLocalY(object, object->LocalPosition().y - 0.5f, 0.2f).SetEase(Ease::Linear).OnComplete([object] {
            if (object) object->SetActive(false);
        });
    }
}

// Shows exactly one of the first three tiles. (false, false) gives tile 0, (false, true) gives
// tile 1, and an enabled loop gives tile 2 whatever bVisible says. Disabling also puts out the
// effect, but enabling does not light it; that is left to the caller.
void CHexagonalCell::SetChangeLoopObj(bool bEnable, bool bVisible) {
    if (m_Objs.size() < 3) return;
    SetShown(m_Objs[0], !bEnable && !bVisible);
    SetShown(m_Objs[1], bVisible && !bEnable);
    SetShown(m_Objs[2], bEnable);
    if (!bEnable) SetShown(m_Effect, false);
}

// Uncovers curses and traps that have not reached ACTION by showing their loop tile and effect. A
// node already acted on is passed over unless it repeats without end.
void CHexagonalCell::SetMapVisibleTileAction() {
    if (m_eState == HEXACELL_STATE::ACTION || !IsAnyOf(NodeType, NT_ARTIFACT_CURSE, NT_TRAP)) return;
    SetShown(m_ActiveObj, false);
    const bool acted = IsActed();
    if (acted && RepeatType != NODE_REPEAT_TYPE::NRT_INFINITY) return;
    SetChangeLoopObj(true, acted);
    SetShown(m_Effect, true);
}

// Works from HIDE alone, so calling it again on a cell in sight changes nothing. It raises the
// tile, then the node object, and last applies what the kind and its record ask for.
void CHexagonalCell::SetStateVisible() {
    if (m_eState != HEXACELL_STATE::HIDE) return;
    // Set before the rest, because helpers called below read it: the turn trap stays down on a
    // hidden cell, and a brazier changes its tile just between VISIBLE and ACTION.
    m_eState = HEXACELL_STATE::VISIBLE;
    if (m_Objs.size() > 1) SetShown(m_Objs[1], false);
    // The tile rises into its place, by its own position tween where its template gives one.
    if (!m_Objs.empty() && m_Objs[0]) {
        const Handle<Node> tile = m_Objs[0];
        Tweens::KillAll(tile);
        tile->SetActive(true);
        if (!PlayRiseTween(m_MoveTileTween)) {
            const Vec3 at = tile->LocalPosition();
            tile->SetLocalPosition(Vec3(at.x, TileY(-1), at.z));
            // A block still waiting for weight comes to rest at the blocked height, so InitData
            // must have settled IsBlockNode by now.
            const float rest = IsBlockNode ? BLOCKED_TILE_LOCAL_POSITION_Y : NORMAL_TILE_LOCAL_POSITION_Y;
            Tweens::MoveLocalY(tile, TileY(rest), 0.2f).SetEase(Ease::InQuint);
        }
    }
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    CPveRemainsDataManager& play = CPveRemainsDataManager::Instance();
    const WSRemainsNodeData* state = play.GetNodeData(m_nNodeID);
    const bool acted = state && state->ActionType != 0;
    // A cell without a node object is finished once its tile has risen.
    if (!m_ActiveObj) return;
    if (IsAnyOf(NodeType, NT_CANNON, NT_LASER, NT_MIRROR)) {
        // The facing the server keeps, once the device has been turned.
        if (state && state->Rotation != 0) RotateIndex = state->Rotation;
        SetRotation(RotateIndex, 0, false);
        CDebug::LogFormat("SetStateVisible Rot , {0} , {1}", m_nNodeID, RotateIndex);
    }
    // The node object rises onto it.
    const Handle<Node> object = m_ActiveObj;
    Tweens::KillAll(object);
    object->SetActive(true);
    if (!PlayRiseTween(m_MoveActiveObjTween)) {
        // The object rises half a unit, from -0.32 to the 0.18 at which DefaultObj stands it.
        SetObjY(-0.32f);
        Tweens::MoveLocalY(object, ObjY(0.18f), 0.2f).SetEase(Ease::InQuint);
    }

    switch (NodeType) {
        case NT_NORMAL_BOX:
        // Part 0 is the lid: at -90 it keeps its rest pose, at -180 it stands open.
        case NT_RARE_BOX: SetRendererAngles(0, acted ? Vec3(-180, 0, 0) : Vec3(-90, 0, 0)); break;
        case NT_TRAP:
            // Undoes the switch-on above, since the trap's object must stay unseen until it
            // strikes. An unused trap shows the plain tile, and a used one that repeats without
            // end shows the loop tile.
            object->SetActive(false);
            if (!acted)
                SetChangeLoopObj(false, false);
            else if (RepeatType == NODE_REPEAT_TYPE::NRT_INFINITY)
                SetChangeLoopObj(true, true);
            break;
        case NT_ARTIFACT_CURSE: object->SetActive(false); break;
        case NT_LEVER: SetRendererAngles(1, Vec3(-145, 0, 0)); break;
        case NT_DOOR_LEVER:
            // The two parts swing 120 degrees in opposite directions once the lever has been used.
            SetRendererAngles(0, acted ? Vec3(-90, 120, 0) : Vec3(-90, 0, 0));
            SetRendererAngles(1, acted ? Vec3(-90, -120, 0) : Vec3(-90, 0, 0));
            break;
        // A turn trap comes into sight as the turn has it, up or down.
        case NT_TRAP_TURN: SetVisibleTurnTrap(board ? board->TurnCount : 0); break;
        case NT_BOMB:
            if (m_EtcPivotPos) m_EtcPivotPos->SetLocalPosition(Vec3(0, 0.26f, 0));
            SetShown(m_Effect, false);
            break;
        case NT_BRAZIER: {
            // The fire taken from it burns in the party's hands until its turns are up; the brazier is dark till then.
            const int endTurn = state ? state->Turn + [&] {
                const auto node = play.GetNodeTempletData(m_nNodeID);
                return node ? node->GetIntValue_0() : 0;
            }()
                                      : 0;
            // A record from turn 4 with a table value of 3 ends at turn 7: the brazier is dark
            // while the result turn is 6 or less and burns again from 7. Without a record, or once
            // the node has been acted on, it burns.
            if (state && play.PlayInfo && play.PlayInfo->BrazierTurn >= 1 && !acted && play.ResultTurnCount < endTurn) {
                CDebug::LogFormat("NT_BRAZIER Off Turn Count , {0} / {1}", endTurn, play.ResultTurnCount);
                // This also moves the cell from VISIBLE to ACTION and swaps its tile, so the state
                // set at the top does not hold for a dark brazier.
                BrazierOnOff(false);
            } else {
                if (state) CDebug::LogFormat("NT_BRAZIER On Turn Count , {0} / {1}", endTurn, play.ResultTurnCount);
                BrazierOnOff(true);
            }
            break;
        }
        case NT_CANNON:
        case NT_LASER:
            // Switched on already by a cell beside it that the party explored: the device shows its worked tile.
            if (IsCanUseCannonAndLaser()) {
                // The test just made has already swapped the tiles. What remains is to list the
                // device as active and, for a laser, to have its beam laid out.
                if (board) {
                    board->AddActionNodeId(m_nNodeID);
                    if (NodeType == NT_LASER) board->SetLaserDirPos(*this, false, 0.1f);
                }
            }
            break;
        case NT_MIRROR:
            if (board) board->CheckAllMirrorAndDoor(false);
            // The answer is dropped on purpose: the call is made because it shows the worked tile
            // when an explored neighbour has switched the mirror on.
            IsCanUseCannonAndLaser();
            break;
        case NT_LASER_DOOR:
            // A door already acted on needs no fresh look at the beams.
            if (!acted && board) board->CheckAllMirrorAndDoor(false);
            break;
        case NT_BLOCK: {
            // A block stands a little out of the floor while its balance still wants weight, and lies level with it
            // once the balance is made.
            const auto block = play.GetNodeTempletData(m_nNodeID);
            const int target = block ? block->GetIntValue_0() : 0;
            const auto balance = play.GetNodeTempletData(target);
            const WSRemainsNodeData* weight = play.GetNodeData(target);
            // The same comparison as in InitData, with a missing record or row counting as 0. With
            // 5 wanted, 3 laid keeps the block raised and 5 laid sets it level.
            const bool holds = (weight ? weight->Value : 0) < (balance ? balance->GetIntValue_0() : 0);
            for (const Handle<Node>& tile : m_Objs) {
                if (!tile) continue;
                const Vec3 at = tile->LocalPosition();
                tile->SetLocalPosition(Vec3(at.x, TileY(holds ? -0.3f : NORMAL_TILE_LOCAL_POSITION_Y), at.z));
            }
            SetShown(m_Effect, false);
            break;
        }
        case NT_BEAM_BALANCE:
            // A full balance shows no weight left over it.
            if (RemainWeight < 1 && m_WeightTextMesh) m_WeightTextMesh->SetText({});
            object->SetActive(true);
            // The figure comes from RemainWeight, which InitData worked out from the record, so a
            // full balance shows its tile and object without a number.
            SetShown(WeightText(), RemainWeight >= 1);
            if (!m_Objs.empty()) SetShown(m_Objs[0], true);
            SetShown(m_Effect, false);
            break;
        case NT_NOTICE:
            // The whole sign turns to face the other way; its template's pose stands for the looks' (-90, 0, 0).
            object->SetLocalRotation(Euler(-90, 0, -180) * glm::inverse(Euler(-90, 0, 0)) * m_ActiveObjRestRotation);
            break;
        default: break;
    }
}

// Returns false when the template has no tween of its own, which tells the caller to place the
// part and move it by the default rise.
bool CHexagonalCell::PlayRiseTween(const Handle<CTweenPosition>& rise) {
    if (!rise) return false;
    rise->Play(true);
    return true;
}

// Sets the spikes by the turn count and can be called on each turn. The lowering half also runs on
// a hidden cell, but the raising half does not.
void CHexagonalCell::SetVisibleTurnTrap(int nTurnCount) {
    if (!m_ActiveObj) return;
    const Handle<Node> spikes = m_ActiveObj;
    Tweens::KillAll(spikes);
    if (!IsEnableTurn(nTurnCount)) {
        spikes->SetActive(false);
        spikes->SetLocalPosition(Vec3(0, -0.5f, 0));
        for (const Handle<Node>& tile : m_Objs)
            if (tile)
                if (const Handle<ParticleSystem> flash = tile->GetComponentInChildren<ParticleSystem>())
                    flash->GetNode()->SetActive(false);
        return;
    }
    // A hidden trap must not come up through a floor that nobody can see yet.
    if (m_eState == HEXACELL_STATE::HIDE) return;
    spikes->SetActive(true);
    spikes->SetLocalPosition(Vec3(0, -0.5f, 0));
    Tweens::MoveLocalY(spikes, 0.18f, 0.1f).SetEase(Ease::InQuint);
    // The tile under the spikes flashes for two seconds.
    const size_t tile = m_eState == HEXACELL_STATE::ACTION ? 1 : 0;
    // Tile 1 is the one showing in ACTION and tile 0 before that. If the cell lacks that tile, the
    // spikes still rise, just without a flash.
    if (tile >= m_Objs.size() || !m_Objs[tile]) return;
    // Inactive effects are asked for as well, since the last flash left this one switched off.
    const Handle<ParticleSystem> flash = m_Objs[tile]->GetComponentInChildren<ParticleSystem>(true);
    if (!flash) return;
    const Handle<Node> effect(flash->GetNode());
    effect->SetActive(true);
    Tweens::DelayedCall(effect, 2, [effect] {
        if (effect) effect->SetActive(false);
    });
}

// Works from VISIBLE alone; a hidden cell has to be made visible first. With bInit false it swaps
// the tiles and leaves the rest to an animation that follows. With bInit true it goes straight to
// the look the node has after its action.
void CHexagonalCell::SetStateAction(bool bInit) {
    if (m_eState != HEXACELL_STATE::VISIBLE) return;
    m_eState = HEXACELL_STATE::ACTION;
    if (!m_Objs.empty()) SetShown(m_Objs[0], false);
    if (m_Objs.size() > 1) SetShown(m_Objs[1], true);
    const Handle<Node> object = m_ActiveObj;
    if (object) {
        // These objects stay out of sight until SetEndAction brings them up for the strike.
        if ((NodeType == NT_TRAP && RepeatType == NODE_REPEAT_TYPE::NRT_INFINITY) || NodeType == NT_ARTIFACT_CURSE) {
            object->SetActive(false);
        } else if (NodeType == NT_DOOR_LEVER) {
            object->SetActive(true);
            // The wings follow the record, not the state, so the record has to be written before
            // this call for the door to show open.
            const bool open = IsActed();
            SetRendererAngles(0, open ? Vec3(-90, 120, 0) : Vec3(-90, 0, 0));
            // A turn trap is left out because its spikes are up or down by the turn, which
            // SetVisibleTurnTrap decides.
            SetRendererAngles(1, open ? Vec3(-90, -120, 0) : Vec3(-90, 0, 0));
        } else if (NodeType != NT_TRAP_TURN) {
            object->SetActive(true);
        }
        // A used node is drawn in its own colours, whatever tint it wore before.
        for (const Handle<MeshRenderer>& renderer : object->GetComponentsInChildren<MeshRenderer>(true))
            if (const auto material = renderer->OwnMaterial(); material && material->Has("_Color"))
                material->SetMainColor(Color(1, 1, 1, 1));
    }
    if (!bInit) return;

    // The look that a node dealt with on an earlier walk keeps.
    if (m_Objs.size() > 1 && m_Objs[1] && m_Objs[1]->LocalPosition().y == TileY(-1)) {
        const Vec3 at = m_Objs[1]->LocalPosition();
        m_Objs[1]->SetLocalPosition(Vec3(at.x, TileY(-0.5f), at.z));
    }
    const bool acted = IsActed();
    using enum NODE_REPEAT_TYPE;
    switch (RepeatType) {
        case NRT_ONCE:
        case NRT_ONLY_ONCE:
            if (!object) break;
            // Boxes and balances stay on the board with part 0 turned open; other nodes that work
            // once disappear after use.
            if (IsAnyOf(NodeType, NT_NORMAL_BOX, NT_RARE_BOX, NT_BEAM_BALANCE)) {
                object->SetActive(true);
                SetRendererAngles(0, Vec3(-180, 0, 0));
            } else {
                object->SetActive(false);
            }
            break;
        case NRT_INFINITY:
            // These kinds remain usable, so their object stays standing on the explored tile.
            if (IsAnyOf(NodeType, NT_MOVE, NT_ELEMENT, NT_CANNON, NT_LASER, NT_MIRROR, NT_BLOCK, NT_BEAM_BALANCE)) {
                SetShown(object, true);
            } else if (NodeType == NT_LASER_DOOR) {
                SetShown(object, true);
                // A door the beams opened stands open.
                const WSRemainsNodeData* state = CPveRemainsDataManager::Instance().GetNodeData(m_nNodeID);
                // Needs a completed record. The tween group is looked for on the object's first
                // child, and a door without one simply stays as it is.
                if (object && state && state->ActionType == NAST_ACTION_COMPLETE && !object->Children().empty())
                    if (const auto tweens = object->Children()[0]->GetComponent<CTweenGroupPlayer>())
                        tweens->Play("Open");
            } else {
                SetShown(object, false);
                // Replaces the swap made at the top when the cell has three tiles: a used node
                // shows tile 2, an unused one goes back to tile 0.
                SetChangeLoopObj(acted, false);
            }
            break;
        default:
            if (acted && object) object->SetActive(IsAnyOf(NodeType, NT_CANNON, NT_LASER, NT_MIRROR));
            break;
    }
}

// Uncovers what can be seen from this cell. The same cell can be reached by more than one way, so
// the step has to bear being repeated, which the state checks in the reveal methods provide for.
void CHexagonalCell::SetNeighboursVisible(int) {
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    if (!board || !GetGridParent()) return;
    const auto step = [&board](CHexagonalCell& cell) {
        // The board answers whether the cell may be seen and fills in whether it was already
        // explored; the second answer picks the look.
        bool acted = false;
        if (board->IsCustomVisibleNode(cell.GetNodeID(), acted)) SetNeighboursVisible(cell, acted);
        // A cell in sight counts as seen until it is explored.
        if (cell.State() == HEXACELL_STATE::VISIBLE) board->AddVisibleNodeId(cell.GetNodeID());
    };
    // Two steps out: each neighbour, then the neighbours of each, this cell among them.
    for (const Handle<CHexagonalCell>& near : m_ParentGrid->GetNeighboursCell(m_GridIndex)) {
        if (!near) continue;
        step(*near);
        for (const Handle<CHexagonalCell>& far : m_ParentGrid->GetNeighboursCell(near->GetIndex()))
            if (far) step(*far);
    }
}

// An explored cell skips the rising animation, any other goes through SetStateVisible. Empty cells
// pass the check below even when in sight, so a plain floor cell can still change to its explored
// look.
void CHexagonalCell::SetNeighboursVisible(CHexagonalCell& cell, bool bAction) {
    if (!bAction) return cell.SetStateVisible();
    // An explored cell comes into sight in its explored look at once; a device or a node already in sight keeps its
    // own look.
    if (cell.NodeType != NT_EMPTY && cell.m_eState != HEXACELL_STATE::HIDE) return;
    // SetStateAction refuses any state but VISIBLE, so it is set by hand here, without the rise
    // that SetStateVisible would start.
    cell.m_eState = HEXACELL_STATE::VISIBLE;
    cell.SetStateAction(true);
}

// Tells whether a listed node lies within two steps. The cell itself is ruled out in the outer
// ring because it is a neighbour of its own neighbours and would otherwise vouch for itself.
bool CHexagonalCell::IsNeighboursVisible(int, const std::vector<int>& activeNodeList) {
    if (!GetGridParent()) return false;
    const auto listed = [&](const Handle<CHexagonalCell>& cell) {
        return cell && std::ranges::find(activeNodeList, cell->GetNodeID()) != activeNodeList.end();
    };
    for (const Handle<CHexagonalCell>& near : m_ParentGrid->GetNeighboursCell(m_GridIndex)) {
        if (!near) continue;
        if (listed(near)) return true;
        for (const Handle<CHexagonalCell>& far : m_ParentGrid->GetNeighboursCell(near->GetIndex()))
            if (far && !far->Equals(this) && listed(far)) return true;
    }
    return false;
}

// Follows the board's path from the start cell to this one. Each cell on the way, this one aside,
// must be in sight or listed, and the board must allow it to be seen. No board, no start or no
// path all mean false.
bool CHexagonalCell::IsVisiblePath(const std::vector<int>& activeNodeList, bool bPortalCheck) {
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    const Handle<CHexagonalCell> start = m_ParentGrid ? m_ParentGrid->GetStartCell() : nullptr;
    if (!board || !start) return false;
    const auto path = board->GetPath(start, Handle<CHexagonalCell>(this), false, bPortalCheck);
    if (path.empty()) return false;
    for (const Handle<CHexagonalCell>& cell : path) {
        if (!cell || cell->Equals(this)) continue;
        bool acted = false;
        // A listed cell passes even while it is still hidden, so the answer does not hang on the
        // order in which cells are uncovered.
        const bool listed = std::ranges::find(activeNodeList, cell->GetNodeID()) != activeNodeList.end();
        if (!listed && cell->State() == HEXACELL_STATE::HIDE) return false;
        if (!board->IsCustomVisibleNode(cell->GetNodeID(), acted)) return false;
    }
    return true;
}

// Gives a cell the look it keeps from earlier play, and returns true when the full explored look
// was applied. Just the nodes of type NAT_AFTER that work a single time or without end need a
// visible path; the others are shown straight away.
bool CHexagonalCell::SetStartAction(int, const std::vector<int>& activeNodeList) {
    using enum NODE_REPEAT_TYPE;
    if (ActionType != NODE_ACTION_TYPE::NAT_AFTER || !IsAnyOf(RepeatType, NRT_ONLY_ONCE, NRT_INFINITY) ||
        IsVisiblePath(activeNodeList, true)) {
        // Must come first, because SetStateAction takes a cell that is VISIBLE.
        SetStateVisible();
        // The lever keeps its object and the wings its record asks for. The full look would hide
        // that object if the lever works once.
        if (NodeType == NT_DOOR_LEVER) {
            SetStateAction(false);
            return false;
        }
        SetStateAction(true);
        return true;
    }
    if (NodeType != NT_BLOCK) return false;
    // A block out of the way's sight still shows once its balance holds the weight it wants.
    CPveRemainsDataManager& play = CPveRemainsDataManager::Instance();
    const RemainsTables& tables = RemainsTables::Instance();
    const auto block = tables.GetRemainsNodeTemplet(play.GetPlayingFloorID(), m_nNodeID);
    if (!block) return false;
    const int target = block->GetIntValue_0();
    const auto balance = tables.GetRemainsNodeTemplet(play.GetPlayingFloorID(), target);
    const WSRemainsNodeData* weight = play.GetNodeData(target);
    // A missing record means nothing has been laid, and the block stays hidden. With 5 wanted, the
    // block is shown from 5 laid on.
    if (target != 0 && balance && weight && weight->Value >= balance->GetIntValue_0()) SetStateVisible();
    return false;
}

bool CHexagonalCell::IsBattleNode() const { return IsAnyOf(NodeType, NT_BATTLE, NT_BATTLE_BOSS, NT_BATTLE_NAMED); }

// Makes the record before the animation starts, since SetStateAction reads it. An artifact node is
// entered as NAST_ACTION_2 and not as complete, because its choice is still to come.
void CHexagonalCell::SetAction(bool bUseStartActionCallback, std::function<void()> callback) {
    CPveRemainsDataManager& play = CPveRemainsDataManager::Instance();
    if (!play.GetNodeData(m_nNodeID))
        play.ChangeNodeActionData(m_nNodeID, IsArtifactSelectNode() ? NAST_ACTION_2 : NAST_ACTION_COMPLETE);
    StartObjectTween(bUseStartActionCallback, std::move(callback));
}

// Takes up a node whose action was left unfinished. Without a record the action is entered and
// played; with no artifacts to choose from, the board is released; otherwise the action plays
// first, and a second pass opens the choice.
void CHexagonalCell::SetContinueAction(bool bUseStartActionCallback, std::function<void()> callback) {
    CPveRemainsDataManager& play = CPveRemainsDataManager::Instance();
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    // The node's action plays as it would have on the walk, after which the board goes on.
    const auto actedLook = [this, bUseStartActionCallback, &callback] {
        // The callback is held by reference and moved out, so this may run once at most and just
        // while SetContinueAction is still on the stack. Each path that calls it ends there.
        StartObjectTween(bUseStartActionCallback, std::move(callback));
    };
    const WSRemainsNodeData* state = play.GetNodeData(m_nNodeID);
    if (!state) {
        play.ChangeNodeActionData(m_nNodeID, IsArtifactSelectNode() ? NAST_ACTION_2 : NAST_ACTION_COMPLETE);
        if (board) board->m_bCheckContinueAction = true;
        return actedLook();
    }
    // Nothing is left to pick, so the move and the action are both closed and the board can take
    // taps again.
    if (!play.IsSelectArtifactList()) {
        if (!board) return;
        board->SetMoveEnd();
        board->SetActionEnd();
        return;
    }
    if (state->ActionType != NAST_ACTION_2 &&
        !IsAnyOf(RepeatType, NODE_REPEAT_TYPE::NRT_ONCE, NODE_REPEAT_TYPE::NRT_ONLY_ONCE))
        return;
    if (board && board->m_bCheckContinueAction) {
        // The board holds its taps until the choice has opened.
        board->SetActionStart();
        Run(ContinueOpenArtifact(1));
        return;
    }
    // Marked before the action plays: an action that calls back at once takes the node up again within this call,
    // and that second pass must find it marked to offer the artifacts.
    if (board) board->m_bCheckContinueAction = true;
    actedLook();
}

// Opens the choice after the delay and frees the board 0.3 seconds later, so with a delay of 1 the
// taps are held for 1.3 seconds. The board is released even if the artifact window was not found.
Routine CHexagonalCell::ContinueOpenArtifact(float fDealyTime) {
    if (fDealyTime > 0) co_await WaitSeconds(fDealyTime);
    if (const auto artifacts = CUIManager::Instance().GetUI<CUIRemainArtifact>())
        artifacts->OpenSelectArtifact(CUIRemainArtifact::SELECT_ARTIFACT, m_nNodeID);
    co_await WaitSeconds(0.3f);
    if (const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance()) board->SetActionEnd();
}

// A battle counts just while there are artifacts to choose from, so the answer for the same cell
// can change during play.
bool CHexagonalCell::IsArtifactSelectNode() const {
    if (IsBattleNode()) return CPveRemainsDataManager::Instance().IsSelectArtifactList();
    return IsAnyOf(NodeType, NT_ARTIFACT, NT_ARTIFACT_SELECT, NT_ARTIFACT_CURSE);
}

// With a start of 3, an interval of 2 is on at turns 3, 5, 7 and so on; an interval of 0 is on at
// turn 3 alone, and -1 from turn 3 onwards. The test for 0 has to stand before the remainder,
// which would divide by it.
bool CHexagonalCell::IsEnableTurn(int currTurn) const {
    const int since = currTurn - StartTurn;
    if (since < 0) return false;
    if (IntervalTurn == 0) return since == 0;
    if (IntervalTurn == -1) return true;
    return since % IntervalTurn == 0;
}

// Gives the light places for a wanted count. For 1 to 6 the list is as long as the count; any
// other number falls back to place 0, so the list is never empty.
std::vector<int> CHexagonalCell::GetLaserDoorLightIndexer(int count) {
    switch (count) {
        case 1: return {2};
        case 2: return {2, 3};
        case 3: return {1, 2, 4};
        case 4: return {0, 1, 4, 5};
        case 5: return {0, 1, 2, 4, 5};
        case 6: return {0, 1, 2, 3, 4, 5};
        default: return {0};
    }
}

// Answers whether a completed neighbour switches this device on, and on a cell in sight also shows
// the worked tile. Callers may want just that side effect. Boxes do not count as switches, nor do
// nodes still at NAST_ACTION_2.
bool CHexagonalCell::IsCanUseCannonAndLaser() {
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    if (!board) return false;
    CPveRemainsDataManager& play = CPveRemainsDataManager::Instance();
    for (const Handle<CHexagonalCell>& other : board->GetNeighbours(*this, false, false)) {
        if (!other || IsAnyOf(other->NodeType, NT_NORMAL_BOX, NT_RARE_BOX)) continue;
        const WSRemainsNodeData* state = play.GetNodeData(other->GetNodeID());
        if (!state || state->ActionType != NAST_ACTION_COMPLETE) continue;
        // Just the tiles change here; m_eState stays, so the device can still go through
        // SetStateAction later.
        if (m_eState != HEXACELL_STATE::HIDE && m_Objs.size() > 1) {
            SetShown(m_Objs[1], true);
            SetShown(m_Objs[0], false);
        }
        return true;
    }
    return false;
}

// The looks of the board's devices

Vec3 CHexagonalCell::GetDirPos() const {
    // Works out the point the device aims at: from the cell's centre towards the pivot, as far as
    // the board's m_PotanDif, or 8 without a board. With no pivot it is the cell's own position.
    const Vec3 at = GetNode()->Position();
    if (!m_EtcPivotPos) return at;
    Vec3 towards = m_EtcPivotPos->Position() - at;
    towards.y = 0;
    // A pivot right above the centre has no direction once its height is dropped. Normalizing that
    // would give NaN, so the zero vector is used and the result is the centre.
    towards = glm::length(towards) > 0.00001f ? glm::normalize(towards) : Vec3(0);
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    return at + towards * (board ? board->m_PotanDif : 8.0f);
}

void CHexagonalCell::SetRotation(int nRotIndex, int nDiff, bool bTween) {
    // The turning part is the node object's first child; a device points along its back, so that facing 1 (the step
    // of +z on the grid, at 30 degrees) is a yaw of 210.
    if (!m_ActiveObj || m_ActiveObj->Children().empty()) return;
    const Handle<Node> turning = m_ActiveObj->Children()[0];
    // Facing 0 gives 150 degrees, 1 gives 210, and 4 gives 390, which the remainder brings back to
    // 30.
    const float yaw = float((nRotIndex * 60 + 150) % 360);
    // A cannon's wheel: the second child of the turning part's first child.
    Handle<Node> wheel;
    if (NodeType == NT_CANNON && !turning->Children().empty() && turning->Children()[0]->Children().size() > 1)
        wheel = turning->Children()[0]->Children()[1];
    Tweens::KillAll(turning);
    if (!bTween) {
        turning->SetLocalEulerAngles(Vec3(0, yaw, 0));
        if (wheel) wheel->SetLocalEulerAngles(Vec3(float((nRotIndex * 60) % 360), 0, 0));
        return;
    }
    Tweens::RotateLocal(turning, Vec3(0, yaw, 0), 0.5f);
    // Without a direction the cannon's wheel stays still; the device itself has already begun to
    // turn.
    if (!wheel || nDiff == 0) return;
    Tweens::KillAll(wheel);
    // The wheel starts from a fixed angle on each turn and rolls 60 degrees on, so it ends at 120
    // for a negative turn and at 180 for a positive one. Without the reset, quick turns would add
    // up.
    wheel->SetLocalEulerAngles(Vec3(nDiff < 0 ? 60 : 120, 0, 0));
    Tweens::RotateLocal(wheel, Vec3(60, 0, 0), 0.5f, RotateMode::AddAroundLocalAxes);
}

// The beam's length is the effect's z scale, so the distance goes straight into it.
void CHexagonalCell::SetLazerDirPos(float fDistance, bool bTween, float fDelayTime) {
    if (NodeType != NT_LASER && NodeType != NT_MIRROR) return;
    ShowEnabledEffect(true);
    ShowEnabledEffect2(true);
    if (!m_Effect) return;
    // A mirror that waits for the light to arrive starts with a beam of no length; otherwise its
    // old beam would show during the delay.
    if (NodeType == NT_MIRROR && bTween && fDelayTime > 0.1f) m_Effect->SetLocalScale(Vec3(1, 1, 0));
    SetScaleEffect(Vec3(1, 1, fDistance), bTween, fDelayTime);
}

void CHexagonalCell::SetScaleEffect(Vec3 scale, bool bTween, float fDelayTime) {
    const Handle<Node> effect = m_Effect;
    if (!effect) return;
    if (!bTween) return effect->SetLocalScale(scale);
    // The final scale is written once more at the end, and the lambda holds the effect's handle,
    // not the cell.
    Tweens::Scale(effect, scale, 0.2f).SetDelay(fDelayTime).OnComplete([effect, scale] {
        if (effect) effect->SetLocalScale(scale);
    });
}

void CHexagonalCell::ShowEnabledEffect2(bool enable) { SetShown(m_Effect2, enable); }

void CHexagonalCell::ShowEnabledEffect(bool enable) { SetShown(m_Effect, enable); }

// Keeps the effect and the state together: a lit brazier goes back to VISIBLE with tile 0, one put
// out goes to ACTION with tile 1. Repeating a call changes no state, and on a hidden cell just the
// effect is switched.
void CHexagonalCell::BrazierOnOff(bool bEnable) {
    SetShown(m_Effect, bEnable);
    const bool lit = bEnable && m_eState == HEXACELL_STATE::ACTION;
    const bool putOut = !bEnable && m_eState == HEXACELL_STATE::VISIBLE;
    if (!lit && !putOut) return;
    m_eState = lit ? HEXACELL_STATE::VISIBLE : HEXACELL_STATE::ACTION;
    if (!m_Objs.empty()) SetShown(m_Objs[0], lit);
    if (m_Objs.size() > 1) SetShown(m_Objs[1], !lit);
}

namespace {

/// The shake of an object that is used or caught in a blast.
Tween ScaleShake(const Handle<Node>& object) {
    return Tweens::ShakeScale(object, 0.3f, {.strength = Vec3(1), .vibrations = 10, .randomness = 90, .fadeOut = true});
}

void ShakeBoard() {
    if (const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance()) camera->Shake(0.1f, 0.5f);
}

}  // namespace

// Plays the node's use and calls back when it is over. Kinds without an animation here, and cells
// without an object, call back within this very call, so the caller must be ready for that.
// Otherwise it takes 0.7 seconds, or 1.2 with the opening pause.
void CHexagonalCell::StartObjectTween(bool bUseStartActionCallback, std::function<void()> callback) {
    SetStateAction(false);
    const Handle<Node> object = m_ActiveObj;
    if (!object) {
        if (callback) callback();
        return;
    }
    const auto sound = CSoundManager::Instance();
    // A sound named on the cell wins over the ones chosen by kind.
    if (!m_ActionScoundName.empty()) {
        sound->PlaySound(SOUND_TYPE::UI, m_ActionScoundName);
    } else if (NodeType == NT_RECOVERY) {
        sound->PlaySound(SOUND_TYPE::EFFECT, "SK_Common_Heal_01");
    } else if (NodeType == NT_REBIRTH) {
        sound->PlaySound(SOUND_TYPE::EFFECT, "SK_2000027_Skill_03_03");
    } else if (NodeType == NT_MOVE) {
        sound->PlaySound(SOUND_TYPE::EFFECT, "SK_2000001_Skill_05_02");
    }
    // These kinds have no jump. The traps and the curse strike in SetEndAction instead.
    if (IsAnyOf(NodeType, NT_MOVE, NT_TRAP, NT_ARTIFACT_CURSE, NT_TRAP_TURN)) {
        if (callback) callback();
        return;
    }

    Tweens::KillAll(object);
    // Comes after the kill, so that no earlier move goes on writing the height while the jump
    // starts from 0.18.
    SetObjY(0.18f);
    if (IsBattleNode()) object->SetActive(true);
    if (NodeType == NT_WEIGHT) SetShown(m_Effect, true);
    // It jumps, does what its kind does, and rises out of sight.
    Sequence sequence = Tweens::NewSequence(object);
    if (!bUseStartActionCallback) sequence.AppendInterval(0.5f);
    sequence.Append(Tweens::MoveLocalY(object, ObjY(1.18f), 0.1f).SetEase(Ease::InQuint));
    const std::vector<Handle<Node>> parts = Renderers();
    if (IsAnyOf(NodeType, NT_NORMAL_BOX, NT_RARE_BOX) && !parts.empty()) {
        const Quat rest = m_RendererRest.empty() ? parts[0]->LocalRotation() : m_RendererRest[0];
        // The same open pose that SetRendererAngles gives for -180, turned back into angles
        // because RotateLocal takes those.
        const Vec3 open = EulerAngles(Euler(-180, 0, 0) * glm::inverse(Euler(-90, 0, 0)) * rest);
        sequence.Append(Tweens::RotateLocal(parts[0], open, 0.3f));
    } else if (NodeType == NT_LEVER && parts.size() > 1) {
        sequence.Append(Tweens::Rotate(parts[1], Vec3(100, 0, 0), 0.3f, RotateMode::AddAroundWorldAxes));
    } else {
        sequence.Append(ScaleShake(object));
    }
    sequence.AppendInterval(0.1f);
    sequence.Append(Tweens::MoveLocalY(object, ObjY(2.18f), 0.2f).SetEase(Ease::InQuint));
    // Battles, boxes and levers leave their effect as it is when the object goes.
    const bool keepEffect = IsBattleNode() || IsAnyOf(NodeType, NT_NORMAL_BOX, NT_RARE_BOX, NT_LEVER);
    const Handle<CHexagonalCell> self(this);
    // Handles are captured and tested because the cell or its object may be gone by the end; the
    // callback runs regardless, so the board is not left waiting. The hidden object goes back to
    // 0.18.
    sequence.AppendCallback([self, object, keepEffect, callback] {
        if (self && !keepEffect) SetShown(self->m_Effect, false);
        if (object) object->SetActive(false);
        if (self) self->SetObjY(0.18f);
        if (callback) callback();
    });
}

// Goes through three calls in order: on, off with a fade time, and off with zero seconds. The last
// one restores the effect's former switch, so it has to follow before the next flash begins and
// stores that switch anew.
void CHexagonalCell::RedFlash(bool on, float seconds) {
    const Handle<CLobbyCameraController> camera = CUIManager::Instance().GetLobbyCamera();
    const Handle<CPostEffect> post = camera ? camera->PostEffect : nullptr;
    if (!post) return;
    if (on) {
        m_bPostEffectWasOn = post->IsEnabled();
        post->SetEnabled(true);
        post->SetColorFade(true, seconds, Color(1, 0, 0, 1), 0.1f);
    } else if (seconds > 0) {
        post->SetColorFade(false, seconds, std::nullopt, 0);
    } else {
        post->SetEnabled(m_bPostEffectWasOn);
    }
}

void CHexagonalCell::SetEndAction(std::function<void()> callback) {
    const Handle<CHexagonalCell> self(this);
    const Handle<Node> object = m_ActiveObj;
    // Builds a callback for the sequences below that does nothing once the cell is gone.
    const auto flash = [self](bool on, float seconds) {
        return [self, on, seconds] {
            if (self) self->RedFlash(on, seconds);
        };
    };
    switch (NodeType) {
        case NT_TRAP_TURN: {
            // The red flash and the shake strike together; the red fades again once it is in, since a fade back
            // begun with it would hold the screen clear. A 0.3 s pause after that ends the strike; the shake runs on
            // by itself.
            Sequence sequence = Tweens::NewSequence(GetNode());
            sequence.InsertCallback(0, flash(true, 0.3f));
            sequence.InsertCallback(0, ShakeBoard);
            sequence.InsertCallback(0.3f, flash(false, 0.3f));
            sequence.InsertCallback(0.6f, [flash, callback] {
                // Puts the post effect's switch back before the callback, which may start the next
                // action.
                flash(false, 0)();
                if (callback) callback();
            });
            return;
        }
        case NT_ARTIFACT_CURSE: {
            Sequence sequence = Tweens::NewSequence(GetNode());
            if (object) {
                object->SetActive(true);
                // The curse hangs at height 1 for half a second, drops to 0.18 with a bounce as
                // the board shakes, and rises again before it is hidden.
                SetObjY(1);
            }
            sequence.AppendInterval(0.5f);
            sequence.AppendCallback(ShakeBoard);
            if (object) {
                sequence.Append(Tweens::MoveLocalY(object, ObjY(0.18f), 0.3f).SetEase(Ease::OutBounce));
                sequence.AppendInterval(0.5f);
                sequence.Append(Tweens::MoveLocalY(object, ObjY(1), 0.3f).SetEase(Ease::OutQuad));
            } else {
                // Stands in for the fall, the pause and the rise, 0.3 + 0.5 + 0.3 seconds, so the
                // callback comes at the same time with or without an object.
                sequence.AppendInterval(1.1f);
            }
            sequence.AppendCallback([object, callback] {
                if (object) object->SetActive(false);
                if (callback) callback();
            });
            return;
        }
        case NT_TRAP: {
            Sequence sequence = Tweens::NewSequence(GetNode());
            if (object) {
                object->SetActive(true);
                // The spikes wait below the floor for half a second before they shoot up to 0.18
                // together with the red flash.
                SetObjY(-0.5f);
            }
            sequence.AppendInterval(0.5f);
            sequence.AppendCallback(flash(true, 0.3f));
            sequence.AppendCallback(ShakeBoard);
            if (object)
                sequence.Append(Tweens::MoveLocalY(object, ObjY(0.18f), 0.3f).SetEase(Ease::OutBounce));
            else
                sequence.AppendInterval(0.3f);
            sequence.AppendCallback(flash(false, 0.3f));
            sequence.AppendInterval(0.5f);
            // The fade takes 0.3 of the 0.5 seconds waited, so the red is gone before the switch
            // is put back.
            sequence.AppendCallback(flash(false, 0));
            if (object) sequence.Append(Tweens::MoveLocalY(object, ObjY(-0.5f), 0.3f).SetEase(Ease::OutQuad));
            sequence.AppendCallback([self, object, callback] {
                // From here on the cell shows its loop tile, the sign of a trap that has been
                // sprung.
                if (self) self->SetChangeLoopObj(true, false);
                if (object) object->SetActive(false);
                if (callback) callback();
            });
            return;
        }
        default:
            if (callback) callback();
            return;
    }
}

// Plays a cell caught in a blast. It is uncovered first, because a hidden cell would not accept
// the change to ACTION.
void CHexagonalCell::StartBoomTween(std::function<void()> callback) {
    SetStateVisible();
    const Handle<Node> object = m_ActiveObj;
    // Tested before SetStateAction, which itself switches the object on for many kinds and would
    // spoil the answer.
    if (!object || !object->IsActiveInTree()) {
        SetStateAction(false);
        if (callback) callback();
        return;
    }
    SetStateAction(false);
    Tweens::KillAll(object);
    object->SetActive(true);
    SetObjY(0.18f);
    Sequence sequence = Tweens::NewSequence(object);
    sequence.Append(ScaleShake(object));
    sequence.AppendInterval(0.1f);
    sequence.Append(Tweens::MoveLocalY(object, ObjY(1.18f), 0.2f).SetEase(Ease::InQuint));
    sequence.AppendCallback([object, callback] {
        if (object) object->SetActive(false);
        if (callback) callback();
    });
}

// nMoveWeight is what was laid just now and is shown on the falling weight; nValue is the total
// laid. With 5 wanted, 1 laid before and 2 added, nValue is 3 and the figure counts from 4 down to
// 2. onComplete runs just when nothing is wanted any more, onSettled after every laying.
void CHexagonalCell::UpdateBeamBalanceValue(int nMoveWeight, int nValue, std::function<void()> onComplete,
                                            std::function<void()> onSettled) {
    const int from = RemainWeight;
    // Stored before the animation runs, so other code sees the new figure at once and the closing
    // step can test it.
    RemainWeight = std::max(BeamBalanceValue - nValue, 0);
    CDebug::LogFormat("Beam balance {0}: {1} laid, {2} wanted still", GetNodeID(), nMoveWeight, RemainWeight);
    CUIManager::Instance().LockWindows(true);
    const Handle<CHexagonalCell> self(this);
    const auto finish = [self, onComplete, onSettled] {
        if (self && self->RemainWeight == 0) {
            if (self->m_WeightTextMesh) self->m_WeightTextMesh->SetText({});
            SetShown(self->WeightText(), false);
            CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_Remains_Beam_Balance_Finish");
            if (onComplete) onComplete();
        }
        if (self) SetShown(self->m_Effect, false);
        // Pairs with the lock taken above and does not depend on the cell still being there, or
        // the windows would stay locked.
        CUIManager::Instance().LockWindows(false);
        if (onSettled) onSettled();
    };
    const Handle<Node> weight = m_BeamBalanceWeightObject;
    if (weight) {
        Vec3 at = weight->LocalPosition();
        at.y = 2.18f;
        weight->SetLocalPosition(at);
        weight->SetActive(true);
    }
    if (m_BeamBalanceWeightTextMesh) m_BeamBalanceWeightTextMesh->SetText(std::to_string(nMoveWeight));
    // The weight drops onto the balance, which gives under it; then what the balance still wants counts down.
    Sequence sequence = Tweens::NewSequence(GetNode());
    if (weight) {
        sequence.Append(Tweens::MoveLocalY(weight, 0.55f, 0.25f));
        sequence.Append(ScaleShake(weight));
    }
    sequence.AppendCallback([self, weight] {
        if (self) SetShown(self->m_Effect, true);
        if (weight) weight->SetActive(false);
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_Remains_Beam_Balance_Run");
    });
    // Counts for one second. The cast cuts off the fraction, so on the way from 4 to 2 the text
    // shows 3 as soon as the value drops below 4.
    sequence.Append(Tweens::Value(GetNode(), float(from), float(RemainWeight), 1, [self](float shown) {
        if (self && self->m_WeightTextMesh) self->m_WeightTextMesh->SetText(std::to_string(int(shown)));
    }));
    sequence.AppendCallback(finish);
}

// Shows a block going down after its balance is made. The windows are locked and the camera leaves
// the character until the lowered step gives both back.
void CHexagonalCell::ShowDownBlockNode() {
    CUIManager::Instance().LockWindows(true);
    if (State() != HEXACELL_STATE::VISIBLE) SetStateVisible();
    // The block is the raised tile itself: it stands level with the floor's top and sinks to a plain tile's place.
    const Handle<Node> tile = m_Objs.empty() ? nullptr : m_Objs[0];
    if (tile) {
        // Stops the rise that SetStateVisible may have started a moment ago, so that the sinking
        // begins from the full raised height.
        Tweens::KillAll(tile);
        const Vec3 at = tile->LocalPosition();
        tile->SetLocalPosition(Vec3(at.x, TileY(BLOCKED_TILE_LOCAL_POSITION_Y), at.z));
    }
    if (const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance()) {
        camera->SetCharacterFollow(false);
        camera->SetMoveTargetCell(GetNode());
    }
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_Remains_Block");
    SetShown(m_Effect, true);
    const Handle<CHexagonalCell> self(this);
    const auto lowered = [self] {
        if (const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance()) camera->SetCharacterFollow(true);
        // The cell stops counting as a block when the tile is down, not when the weight was laid.
        if (self) self->IsBlockNode = false;
        CUIManager::Instance().SimplePositiveMessage(GetML("SYS_REMAINS_BLOCK_SUCCEED_MES"), {}, 2);
        if (self) SetShown(self->m_Effect, false);
        CUIManager::Instance().LockWindows(false);
    };
    // With no tile to move, the closing step runs at once; leaving here without it would keep the
    // windows locked and the camera away.
    if (!tile) return lowered();
    Tweens::MoveLocalY(tile, TileY(NORMAL_TILE_LOCAL_POSITION_Y), 1).SetEase(Ease::InQuint).OnComplete(lowered);
}

void CHexagonalCell::SetBoom(bool bWick) {
    if (!bWick || NodeType != NT_BOMB) return;
    // The wick burns down to the bomb.
    if (const Handle<Node> wick = m_EtcPivotPos) {
        Tweens::KillAll(wick);
        wick->SetLocalPosition(Vec3(0, 0.26f, 0));
        const Handle<CHexagonalCell> self(this);
        Tweens::MoveLocalY(wick, 0.18f, 0.3f).OnComplete([self] {
            if (self) SetShown(self->m_Effect, false);
        });
    }
    SetShown(m_Effect, true);
}

// Shows how many of the wanted beams have arrived. With 3 wanted the places are 1, 2 and 4; with a
// count of 2, places 1 and 2 turn blue and 4 stays red. A count above the number wanted just turns
// them all blue.
void CHexagonalCell::SetLaserDoorLightEffect(int count) {
    const int need = [&] {
        const auto node = CPveRemainsDataManager::Instance().GetNodeTempletData(m_nNodeID);
        return node ? node->GetIntValue_0() : 0;
    }();
    // A place of the door is red until a beam reaches it, and then blue.
    const std::vector<int> places = GetLaserDoorLightIndexer(need);
    for (size_t i = 0; i < places.size(); ++i)
        if (size_t(places[i]) < m_DoorRedEffecs.size()) SetShown(m_DoorRedEffecs[size_t(places[i])], int(i) >= count);
    // Cleared on each call, because the count can fall again and a blue light would otherwise stay
    // on.
    for (const Handle<Node>& light : m_DoorBlueEffecs) SetShown(light, false);
    for (size_t i = 0; i < places.size() && int(i) < count; ++i)
        if (size_t(places[i]) < m_DoorBlueEffecs.size()) SetShown(m_DoorBlueEffecs[size_t(places[i])], true);
}

// Opens or closes the device's buttons, with a tween or at once. Asking for an animated opening
// while they are already open falls through to the last part, which just puts them in order.
void CHexagonalCell::SetControllObj(bool enable, bool bUseTween) {
    if (!m_ControllObj) return;
    const Handle<Node> controls = m_ControllObj;
    const std::vector<Handle<Node>> buttons = controls->Children();
    if (!enable && bUseTween) {
        // The buttons shrink away.
        if (!controls->IsActive()) return;
        for (const Handle<Node>& button : buttons) {
            Tweens::KillAll(button);
            button->SetLocalScale(Vec3(1));
            Tweens::Scale(button, 0.5f, 0.3f).SetEase(Ease::InOutQuad);
        }
        // The parent is switched off when the shrinking ends, after the same 0.3 seconds. The
        // delay is tied to the controls node, so killing that node's tweens also calls it off.
        Tweens::DelayedCall(controls, 0.3f, [controls] {
            if (controls) controls->SetActive(false);
        });
        return;
    }
    if (enable && bUseTween && !controls->IsActive()) {
        // They grow out of the device.
        Tweens::KillAll(controls);
        controls->SetActive(true);
        for (const Handle<Node>& button : buttons) {
            Tweens::KillAll(button);
            button->SetLocalScale(Vec3(0.5f));
            Tweens::Scale(button, 1.0f, 0.3f).SetEase(Ease::InOutQuad);
        }
        return;
    }
    if (!enable) {
        Tweens::KillAll(controls);
        controls->SetActive(false);
        return;
    }
    // Reached when the buttons are opened again while they are still shrinking: the waiting
    // switch-off has to go, and the scales below return to full size.
    Tweens::KillAll(controls);
    controls->SetActive(true);
    for (const Handle<Node>& button : buttons) {
        Tweens::KillAll(button);
        button->SetLocalScale(Vec3(1));
    }
    if (buttons.size() > 2 && !buttons[2]->Children().empty())
        buttons[2]->Children()[0]->SetLocalPosition(Vec3(0, -0.07f, 0));
}

// Plays the press of one button: 0 right, 1 left, 2 fire. The press before it is stopped first,
// even if the number is out of range.
void CHexagonalCell::SetControllObjTween(int button) {
    if (!m_ControllObj) return;
    if (m_PushControllObjTween) m_PushControllObjTween.Kill();
    m_PushControllObjTween = {};
    const std::vector<Handle<Node>> buttons = m_ControllObj->Children();
    if (button < 0 || size_t(button) >= buttons.size()) return;
    const Handle<Node> pressed = buttons[size_t(button)];
    if (button == 2) {
        // The fire button's top goes down and comes up again.
        const Handle<Node> top = pressed->Children().empty() ? nullptr : pressed->Children()[0];
        if (!top || !top->IsActive()) return;
        // The killed press may have left the top halfway down, so it starts from its rest height
        // again. The same goes for the scale of the other buttons below.
        top->SetLocalPosition(Vec3(0, -0.07f, 0));
        m_PushControllObjTween = Tweens::MoveLocalY(top, -0.1f, 0.2f).SetLoops(2, LoopType::Yoyo).OnComplete([top] {
            if (top) top->SetLocalPosition(Vec3(0, -0.07f, 0));
        });
        return;
    }
    if (!pressed->IsActive()) return;
    pressed->SetLocalScale(Vec3(1));
    // Two loops of 0.2 seconds, in and out, make 0.4, which ends before CheckForDelay takes the
    // next press at 0.6.
    m_PushControllObjTween = Tweens::Scale(pressed, 0.9f, 0.2f).SetLoops(2, LoopType::Yoyo).OnComplete([pressed] {
        if (pressed) pressed->SetLocalScale(Vec3(1));
    });
}

void CHexagonalCell::Release() {
    if (m_PushControllObjTween) m_PushControllObjTween.Kill();
    m_PushControllObjTween = {};
}

bool CHexagonalCell::IsControllShown() const { return m_ControllObj && m_ControllObj->IsActive(); }

// Taps

void CHexagonalCell::OnPointerClick() {
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    // A tap is dropped while an earlier one is still playing, while the camera is being moved, or
    // on a hidden cell.
    if (!board || m_bPush || board->IsMoveCamMode || m_eState == HEXACELL_STATE::HIDE) return;
    OnPushAction();
}

void CHexagonalCell::OnPushAction() {
    // The cell gives way under the finger and comes back before the board takes the tap; it holds the windows
    // meanwhile.
    m_bPush = true;
    const Handle<Node> node(GetNode());
    // Its own height, which a cell of an upper layer has above the room's floor.
    const float rest = GetGridParent() ? m_ParentGrid->GetLocalPositionCell(m_GridIndex).y : node->LocalPosition().y;
    const Vec3 at = node->LocalPosition();
    // Put at its rest height first, so that a cell caught off its place does not return to a wrong
    // one.
    node->SetLocalPosition(Vec3(at.x, rest, at.z));
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_Node_Select");
    const Handle<CHexagonalCell> self(this);
    CUIManager::Instance().RegisterBlockWindow(self);
    Sequence press = Tweens::NewSequence(node);
    press.Append(Tweens::MoveLocalY(node, rest - 0.27f, 0.1f).SetEase(Ease::Linear));
    press.Append(Tweens::MoveLocalY(node, rest, 0.1f).SetEase(Ease::Linear));
    press.AppendCallback([self] {
        // Done before the cell is tested, because the windows must be given back even if the cell
        // has gone in the meantime.
        CUIManager::Instance().ReleaseBlockWindow(self);
        if (!self) return;
        // Freed before the board hears of the tap, so whatever the board does in answer finds the
        // cell ready for another.
        self->m_bPush = false;
        if (const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance())
            board->OnClickCellObject(self, false, false);
    });
}

// Changes the index and the name alone; the node moves to its new place when ResetTransform is
// called.
void CHexagonalCell::MoveIndex(HexIndex offset) {
    m_GridIndex = m_GridIndex + offset;
    SetObjName();
}

// Each positive component applies one reflection, in the order x, y, z, w, and each works on the
// result of the one before. Starting from (1, 0, 2), x alone gives (-3, 0, 2), y gives (2, 0, 1),
// z gives (1, 0, -3) and w gives (3, 0, -2). Any of them applied twice restores the index, and the
// middle coordinate is untouched. The names are references, so writing to them writes m_GridIndex.
void CHexagonalCell::MirrorCell(glm::ivec4 mirror) {
    auto& [x, y, z] = m_GridIndex;
    if (mirror.x > 0) {
        x = -x - z;
        SetObjName();
    }
    if (mirror.y > 0) {
        std::swap(x, z);
        SetObjName();
    }
    if (mirror.z > 0) {
        z = -x - z;
        SetObjName();
    }
    if (mirror.w > 0) {
        // x has to be worked out first, since it needs z before its sign is turned.
        x = x + z;
        z = -z;
        SetObjName();
    }
}

void CHexagonalCell::SetObjName() {
    GetNode()->SetName(Format("{0}_{1}_{2}_{3}", m_GridIndex.x, m_GridIndex.y, m_GridIndex.z, m_CellObjName));
}

// Fits the node to the grid by its index, size and default rotation. Without a grid the node is
// left alone.
void CHexagonalCell::ResetTransform() {
    if (!GetGridParent()) return;
    GetNode()->SetLocalPosition(m_ParentGrid->GetLocalPositionCell(m_GridIndex));
    GetNode()->SetLocalScale(Vec3(m_ParentGrid->m_fCellSize));
    GetNode()->SetRotation(m_ParentGrid->GetDefaultRotation());
}

void CHexagonalCell::OnClickRotateLeft() {
    if (!m_bControllerPush) CheckForDelay(1);
}
void CHexagonalCell::OnClickRotateRight() {
    if (!m_bControllerPush) CheckForDelay(0);
}
void CHexagonalCell::OnClickFire() {
    if (!m_bControllerPush) CheckForDelay(2);
}

// The button numbers are those of the controls' children, so the same number picks the animation
// and the order given to the board. Without a board the press is dropped and no lock is taken.
void CHexagonalCell::CheckForDelay(int button) {
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    if (!board) return;
    // Presses are ignored until the last one has had its time.
    m_bControllerPush = true;
    RunAfter(0.6f, Guard([this] { m_bControllerPush = false; }));
    SetControllObjTween(button);
    const Handle<CHexagonalCell> self(this);
    if (button == 2) return board->ActionControllObject(false, 0, self);
    // Right turns the facing down by one and left turns it up by one.
    board->ActionControllObject(true, button == 0 ? -1 : 1, self);
}

// Wires the subclass's OnClick into the event, so a click reaches it just after the checks in
// OnPointerClick.
void CHexaCellPointer::OnCreated() {
    m_OnClickEvent.Add(Guard([this](const PointerEvent&) { OnClick(); }));
}

// Scales pointer distances to a screen 720 high. At a height of 1440 the factor is 0.5, so a
// finger that moved 8 pixels counts as 4 and still taps. A height of zero falls back to 1 and
// avoids the division.
void CHexaCellPointer::OnEnable() {
    const glm::ivec2 screen = Display::Size();
    m_fScale = screen.y > 0 ? 720.0f / float(screen.y) : 1.0f;
}

void CHexaCellPointer::OnPointerEnter(const PointerEvent&) { m_bPointerEnter = true; }
void CHexaCellPointer::OnPointerExit(const PointerEvent&) { m_bPointerEnter = false; }

// A click is armed when the press begins over the object; the release may then take it back.
void CHexaCellPointer::OnPointerDown(const PointerEvent& event) {
    m_DownPos = event.Position;
    if (m_bPointerEnter) m_EnableClick = true;
}

void CHexaCellPointer::OnPointerUp(const PointerEvent& event) {
    if (!m_bPointerEnter) m_EnableClick = false;
    // A finger that moved on before it let go was dragging the board, not tapping.
    if (glm::distance(m_DownPos, event.Position) * m_fScale > 5) m_EnableClick = false;
}

// Relies on the release being handled before the click, because OnPointerUp is where a drag or a
// slip off the object disarms it.
void CHexaCellPointer::OnPointerClick(const PointerEvent& event) {
    if (m_EnableClick) m_OnClickEvent.Invoke(event);
}

// The handler may sit on any node below the cell, so the cell is looked for up the tree.
void CHexaCellClickHandler::OnClick() {
    if (const Handle<CHexagonalCell> cell = GetNode()->GetComponentInParent<CHexagonalCell>()) cell->OnPointerClick();
}

// The flag stays set from the first drag event until OnEndDrag clears it, which tells the camera
// that the field is being dragged.
void CHexaCellPointer::OnDrag(const PointerEvent&) {
    if (const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance()) camera->IsFieldDrag = true;
}

void CHexaCellPointer::OnEndDrag(const PointerEvent&) {
    if (const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance()) camera->IsFieldDrag = false;
}

// The numbers match those CheckForDelay takes: 0 turns right, 1 turns left, 2 fires. Any other
// number does nothing.
void CHexaCellControllHandler::OnClick() {
    const Handle<CHexagonalCell> cell = GetNode()->GetComponentInParent<CHexagonalCell>();
    if (!cell) return;
    if (m_nButton == 0) cell->OnClickRotateRight();
    if (m_nButton == 1) cell->OnClickRotateLeft();
    if (m_nButton == 2) cell->OnClickFire();
}
