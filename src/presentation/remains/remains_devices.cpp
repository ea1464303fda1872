/*
 * Plays out what the party sets off on the board: turns, cannon shots, beams, fires, blasts and
 * weights. A request goes out through the data manager or the network, its answer brings the node
 * states up to date, and coroutines and tweens then show the outcome over time. The shot, the
 * blast and the balance end in SetMoveEnd, directly or through a callback handed along the chain.
 * Beams are not stored but worked out again from the node states, and such a pass may itself ask
 * for a door to open. Cells and the current grid can go while a routine waits, which is why they
 * are tested again afterwards.
 */
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/numeric.h"
#include "data/modes/remains_tables.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "presentation/remains/hexagonal_cell.h"
#include "presentation/remains/remains_camera.h"
#include "presentation/remains/remains_character.h"
#include "presentation/remains/remains_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/remains/remain_map.h"

// The board's devices that act at a distance: cannons, lasers and mirrors that the party switches on by standing beside
// them and then turns or fires, the laser doors that their beams open, the braziers whose fire the party carries to
// the bombs, and the blasts. The server says what breaks or opens; the board asks it and shows the outcome.

using enum NODE_TYPE;

namespace {

CPveRemainsDataManager& Devices() { return CPveRemainsDataManager::Instance(); }

void PlayBoardSound(const char* name) { CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, name); }

bool IsRemoteType(NODE_TYPE type) { return IsAnyOf(type, NT_CANNON, NT_LASER, NT_MIRROR); }

// The distance between the centres of two neighbouring cells, by which SetLaserDirPos turns a
// length in the world into a count of cells.
constexpr float CellDistance = 1.732051f;

}  // namespace

// Switching on and using the remote objects

bool CPveRemainsManager::IsControllCell(const CHexagonalCell& cell) {
    return IsRemoteType(cell.NodeType) || cell.NodeType == NT_NOTICE;
}

// Switches on the remote devices beside the cell and returns true if at least one of them was not
// yet in m_ActionNodeList. With several new ones, type holds the last one found; when the result
// is false, type is left as the caller set it.
bool CPveRemainsManager::CheckCannonAndLaserUsed(const CHexagonalCell& cell, NODE_TYPE& type) {
    bool switched = false;
    for (const Cell& other : GetNeighbours(cell, false, false)) {
        if (!IsRemoteType(other->NodeType)) continue;
        // This comes before the test of the list, so that a device switched on earlier also gets
        // its switched-on look once its cell has come into sight. A cell with fewer than two
        // objects has no second look to show.
        if (other->State() != HEXACELL_STATE::HIDE && other->m_Objs.size() > 1) {
            other->m_Objs[1]->SetActive(true);
            other->m_Objs[0]->SetActive(false);
        }
        const int id = other->GetNodeID();
        if (std::ranges::count(m_ActionNodeList, id) != 0) continue;
        CDebug::LogFormat("[LocalAction] Remains Set ActionType = 1 , ID:[{0}]", id);
        CDebug::LogFormat("CheckCannonAndLaserUsed - ID : {0}, {1}", id, other->NodeType);
        // The state is changed here without a request. It is raised from 0 alone, so a further
        // state that the node already has is not overwritten.
        if (WSRemainsNodeData* state = Devices().GetNodeData(id); state && state->ActionType == 0)
            state->ActionType = NAST_ACTION_COMPLETE;
        m_ActionNodeList.push_back(id);
        type = other->NodeType;
        switched = true;
    }
    return switched;
}

void CPveRemainsManager::ShowMsgAcitveRemoteCell(NODE_TYPE type) {
    const char* key = type == NT_CANNON   ? "SYS_REMAINS_CANNON_MES"
                      : type == NT_LASER  ? "SYS_REMAINS_LASER_MES"
                      : type == NT_MIRROR ? "SYS_REMAINS_MIRROR_MES"
                                          : nullptr;
    if (key) CUIManager::Instance().SimplePositiveMessage(GetML(key), {}, 1);
}

bool CPveRemainsManager::IsEnableRemote(const CHexagonalCell& cell) const {
    for (const Cell& other : GetNeighbours(cell, false, false)) {
        // Boxes are passed over, so an opened box beside the party does not count as a device that
        // can be used.
        if (IsAnyOf(other->NodeType, NT_NORMAL_BOX, NT_RARE_BOX)) continue;
        if (IsActed(other->GetNodeID())) return true;
    }
    return false;
}

void CPveRemainsManager::OnUseRemoteObject(Cell cell) {
    // The queued path is dropped even if the cell turns out to be no remote device: the tap on it
    // ends the walk either way.
    m_PathQueue.clear();
    if (!cell || !IsRemoteType(cell->NodeType)) return;
    // The controls of the previous device go first, so that one cell at a time shows them and
    // CurrentRemoteCell names it.
    RemoteCellOff();
    cell->SetControllObj(true, true);
    CurrentRemoteCell = cell;
}

void CPveRemainsManager::RemoteCellOff() {
    if (!CurrentRemoteCell) return;
    CurrentRemoteCell->SetControllObj(false, true);
    CurrentRemoteCell = nullptr;
}

void CPveRemainsManager::ActionControllObject(bool bRotation, int nDir, Cell target) {
    // While the walker moves or an outcome is being shown, the call is dropped and not kept for
    // later.
    if (!target || m_bCharacterMoving || m_bEndActionPlaying) return;
    if (!bRotation) return FireCannon(target);
    // A refused turn leaves the board as it was, with the controls still shown.
    Devices().RequestRotationCell(m_CurrentFloorID, nDir, target->GetNodeID(), target->RotateIndex,
                                  Guard([this, target, nDir](Shared<CWebRES_RemainsActionRotation> answer) {
                                      if (!answer) return;
                                      // The new direction is read from the node's stored state and
                                      // not worked out from nDir, so the board shows what the data
                                      // says. nDir is passed on to SetRotation with it.
                                      const WSRemainsNodeData* state =
                                          target ? Devices().GetNodeData(target->GetNodeID()) : nullptr;
                                      if (state) {
                                          target->RotateIndex = state->Rotation;
                                          target->SetRotation(state->Rotation, nDir, true);
                                          if (target->NodeType == NT_CANNON) PlayBoardSound("Ui_Remains_Cannon_Rotate");
                                          if (target->NodeType == NT_MIRROR) {
                                              PlayBoardSound("Ui_Remains_Mirror_Rotate");
                                              // The turned mirror is redrawn first and without a
                                              // tween. The whole board follows, because other
                                              // mirrors and doors may have gained or lost a beam
                                              // through this turn.
                                              CheckMirrorOn(*target, false);
                                              CheckAllMirrorAndDoor(true);
                                          }
                                          if (target->NodeType == NT_LASER) {
                                              PlayBoardSound("Ui_Remains_Laser_Rotate");
                                              // The laser's own beam is drawn to its new end with
                                              // a tween, then the mirrors and doors are checked
                                              // for what it now reaches or has left.
                                              SetLaserDirPos(*target, true, 0.1f);
                                              CheckAllMirrorAndDoor(true);
                                          }
                                      }
                                      SetMoveEnd();
                                  }));
}

// The cannon

bool CPveRemainsManager::IsStopCannonBall(NODE_TYPE type) {
    // The list names what a ball flies over. A type that is not in it stops the ball, so a new
    // kind of walkable cell has to be added here.
    return !IsAnyOf(type, NT_EMPTY, NT_START, NT_MOVE, NT_TRAP, NT_ELEMENT, NT_SCENARIO, NT_MAP_VISIBLE, NT_TRAP_TURN);
}

// Decides on the client whether the shot can change anything. A shot that meets a hidden cell, an
// obstacle that is neither bomb nor rock, or nothing is settled by CheckLocalCannonShot without a
// request; an untouched bomb or rock in sight goes to the server.
void CPveRemainsManager::FireCannon(Cell cannon) {
    if (!m_CurrentGridMap || cannon->NodeType != NT_CANNON) return;
    const auto record = Devices().GetNodeTempletData(cannon->GetNodeID());
    const std::vector<int> line = record ? record->GetValueList(cannon->RotateIndex) : std::vector<int>();
    // Without a line of cells in the table for this direction, the shot is shown against the first
    // obstacle that the grid finds there, and the server is not asked.
    if (line.empty()) {
        Cell hit;
        for (const Cell& cell : m_CurrentGridMap->GetCellsFromRotate(*cannon, cannon->RotateIndex))
            if (cell && IsStopCannonBall(cell->NodeType)) {
                hit = cell;
                break;
            }
        return CheckLocalCannonShot(cannon, hit);
    }
    // The line is followed from the cannon outwards. For example, with an opened door, a destroyed
    // rock and an untouched bomb in it, the door and the rock are passed and the bomb breaks the
    // loop, which leads to the request. Were the door still closed, the shot would end there
    // locally.
    for (size_t i = 0; i < line.size(); ++i) {
        const Cell cell = m_CurrentGridMap->GetCell(line[i]);
        const WSRemainsNodeData* state = Devices().GetNodeData(line[i]);
        const int acted = state ? state->ActionType : 0;
        if (!cell) continue;
        if (!IsAnyOf(cell->NodeType, NT_BOMB, NT_ROCK)) {
            if (acted == 0) return CheckLocalCannonShot(cannon, cell);
            continue;
        }
        // Being hidden is tested before the action state, so that a bomb or rock out of sight
        // brings the message and no request.
        if (cell->State() == HEXACELL_STATE::HIDE) return CheckLocalCannonShot(cannon, cell);
        if (acted == 0) break;
        // A destroyed bomb or rock lets the ball through. If it is also the last cell of the line,
        // nothing is left to hit and the ball flies out.
        if (acted == NAST_ACTION_DESTORY && i + 1 == line.size()) return CheckLocalCannonShot(cannon, nullptr);
    }

    Devices().ReqestActionCell(
        m_CurrentFloorID, {cannon->GetNodeID()}, Guard([this, cannon](Shared<CWebRES_RemainsAction> answer) {
            if (!answer) return;
            // The ball meets the first node the server names.
            const WSRemainsNodeData* first =
                answer->NodeList.empty() ? nullptr : Devices().GetNodeData(answer->NodeList.front().NodeID);
            const Cell hit = first && m_CurrentGridMap ? m_CurrentGridMap->GetCell(first->NodeID) : nullptr;
            // If the answer names no node, or one that the current grid does not have, the ball
            // still flies, and CannonShot ends the move itself because it gets no callback.
            if (!hit) {
                Run(CannonShot(cannon, nullptr, false, {}));
                return;
            }
            if (first->ActionType == NAST_ACTION_DESTORY) AddActionNodeId(first->NodeID);
            // All the named IDs go along, not just the first: StartBoom breaks or uncovers the
            // cells in this list and lets the others merely flash.
            std::vector<int> named;
            for (const WSRemainsNodeData& node : answer->NodeList) named.push_back(node.NodeID);
            Run(CannonShot(cannon, hit, true, Guard([this, hit, named] {
                               if (!hit) return SetMoveEnd();
                               // A bomb leaves the end of the move to StartBoom, which reaches it
                               // after the last wave. Ending it here would free the board in the
                               // middle of the blast. A rock has no waves, so its move ends at
                               // once.
                               if (hit->NodeType == NT_BOMB) {
                                   Run(StartBoom({hit}, named, false));
                                   return;
                               }
                               hit->StartBoomTween({});
                               SetMoveEnd();
                           })));
        }));
}

void CPveRemainsManager::CheckLocalCannonShot(Cell cannon, Cell hit) {
    // For a hidden cell no ball is fired: the player gets a message, and the move ends at once.
    if (hit && hit->State() == HEXACELL_STATE::HIDE) {
        CUIManager::Instance().SimplePositiveMessage(GetML("SYS_REMAINS_CANNON_JUNK_MES"), {}, 2);
        return SetMoveEnd();
    }
    Run(CannonShot(cannon, hit, false, {}));
}

void CPveRemainsManager::StartMoveCamCannon(Cell cell, float moveTime, float waitTime, float comeBackTime) {
    const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance();
    if (!cell || !camera) return;
    IsMoveCamMode = true;
    camera->StartMoveCamMode(cell->GetNode(), moveTime, waitTime, comeBackTime, {},
                             [board = Handle<CPveRemainsManager>(this)] {
                                 // The camera may finish after the board has gone, so the callback
                                 // holds a handle and tests it.
                                 if (board) board->IsMoveCamMode = false;
                             });
}

// Flies the ball from the cannon's pivot to the hit cell, or out along the cannon's direction if
// there is none. When it lands, either then takes over, and with it the duty to end the move, or
// SetMoveEnd is called here. The cells are taken by value because the routine outlives the call
// that started it.
Routine CPveRemainsManager::CannonShot(Cell start, Cell hit, bool bCamMove, std::function<void()> then) {
    if (!start || !start->m_EtcPivotPos) co_return;
    const Handle<Node> pivot = start->m_EtcPivotPos;
    // Taken once before the flight, so that the camera at the start and the flash at the landing
    // go by the same answer.
    const bool liveBomb = hit && hit->NodeType == NT_BOMB && hit->m_ActiveObj && hit->m_ActiveObj->IsActive();
    Vec3 aim = hit ? hit->GetNode()->Position() : start->GetDirPos();
    aim.y += 0.5f;
    const Vec3 from = pivot->Position();
    PlayBoardSound("Ui_Remains_Cannon");
    CUIManager::Instance().RegisterBlockWindow(GetNode());
    start->ShowEnabledEffect(true);
    // m_PotanSpeed is seconds a unit, so a larger value makes a slower ball: at 0.1, a target 5
    // units away is reached after half a second.
    const float flight = glm::length(aim - from) * m_PotanSpeed;
    if (CannonShotTweener) CannonShotTweener.Kill();
    CannonShotTweener = nullptr;
    if (m_CannonBallObj) {
        m_CannonBallObj->SetPosition(from);
        m_CannonBallObj->SetActive(true);
        CannonShotTweener = Tweens::Move(m_CannonBallObj, aim, flight).SetEase(m_PotanEase);
    }
    // The camera goes along with the ball; over a live bomb it stays for the blast to take it on.
    if (hit && bCamMove) StartMoveCamCannon(hit, flight, liveBomb ? 0.0f : 0.8f, liveBomb ? -1.0f : 0.4f);
    co_await WaitSeconds(flight);
    CannonShotTweener = nullptr;
    if (m_CannonBallObj) m_CannonBallObj->SetActive(false);
    if (start) start->ShowEnabledEffect(false);
    if (!m_CurrentGridMap) {
        // The board was released while the ball flew: nothing lands.
        CUIManager::Instance().ReleaseBlockWindow(GetNode());
        co_return;
    }
    if (!liveBomb) {
        // The ball is hidden by now but still stands where it landed, so it marks the place of the
        // flash even if nothing was hit. A live bomb is left out, because StartBoom flashes every
        // cell of its waves, the bomb included.
        if (m_CannonBallObj)
            ShowExplosionEffect(*m_CannonBallObj, hit ? hit->NodeType : NT_EMPTY, Vec3(0));
        else if (hit)
            ShowExplosionEffect(*hit->GetNode(), hit->NodeType, Vec3(0));
    }
    // The board holds the windows until what the ball set off is over, which ends the move.
    if (then)
        then();
    else
        SetMoveEnd();
}

// Beams

bool CPveRemainsManager::IsLaserBlocked(NODE_TYPE type, int nodeID) const {
    // The type alone does not settle it: the node's state counts too, so the same cell can stop a
    // beam at one time and let it pass at another.
    return RemainsStopsBeam(type, Devices().GetNodeData(nodeID));
}

// Finds the last cell in sight that the beam reaches in the cell's direction and sets the beam's
// length to it. Hidden cells are skipped without ending the search. If no cell in sight lies that
// way, the beam is left as it was.
void CPveRemainsManager::SetLaserDirPos(CHexagonalCell& cell, bool bTween, float fDelayTime) {
    if (!m_CurrentGridMap) return;
    Cell end;
    for (const Cell& next : m_CurrentGridMap->GetCellsFromRotate(cell, cell.RotateIndex)) {
        if (!next || next->State() == HEXACELL_STATE::HIDE) continue;
        end = next;
        if (IsLaserBlocked(next->NodeType, next->GetNodeID())) break;
    }
    if (!end) return;
    const float distance = glm::length(end->GetNode()->Position() - cell.GetNode()->Position());
    // The distance is rounded to whole cells, so small differences in position do not show in the
    // beam. An end three cells away, at about 5.196 units, gives 3 - 1 + 0.72 = 2.72; a direct
    // neighbour gives 0.72.
    const float length = float(RoundHalfEven(double(distance / CellDistance), 0)) - 1 + 0.72f;
    cell.SetLazerDirPos(length, bTween, fDelayTime);
}

std::function<void(int)> CPveRemainsManager::SenderBeamDrawer() {
    // The beam that reaches a mirror or a door is drawn from its sender's cell, at once.
    return [this](int senderNodeID) {
        // The lambda holds the bare board pointer, so it must not be kept beyond the board's life.
        // The grid is looked up when a beam is drawn, not when the lambda is made.
        if (const Cell sender = m_CurrentGridMap ? m_CurrentGridMap->GetCell(senderNodeID) : nullptr)
            SetLaserDirPos(*sender, false, 0.1f);
    };
}

bool CPveRemainsManager::CheckMirrorOn(CHexagonalCell& cell, bool bAfterAction) {
    const bool mirror = cell.NodeType == NT_MIRROR;
    // Read before the query and before the effects are switched, since afterwards the earlier look
    // could no longer be told. It decides whether the mirror has just lit up or gone dark, which
    // are the two cases with a sound.
    const bool wasLit = mirror && cell.m_Effect && cell.m_Effect->IsActive();
    const bool lit = Devices().GetMirrorOnOff(cell.GetNodeID(), SenderBeamDrawer());
    // For a cell that is no mirror the change is treated as silent, whatever the caller asked for.
    bAfterAction = bAfterAction && mirror;
    if (!lit) {
        if (bAfterAction && wasLit) PlayBoardSound("Ui_Remains_Mirror_Disppear");
        cell.ShowEnabledEffect(false);
        cell.ShowEnabledEffect2(false);
        return false;
    }
    // A mirror that has just caught a beam sends its own out with a sound and a tween. One that
    // was lit before is redrawn at once, so that repeated passes over the board do not replay the
    // effect.
    if (bAfterAction && !wasLit) {
        PlayBoardSound("Ui_Remains_Mirror");
        SetLaserDirPos(cell, true, 0.3f);
    } else {
        SetLaserDirPos(cell, false, 0.1f);
    }
    return true;
}

// Goes over the cells in sight and brings each mirror's beam and each door's lights up to date. If
// several doors have become ready in the same pass, the request goes out for the last one met.
void CPveRemainsManager::CheckAllMirrorAndDoor(bool bAfterAction) {
    if (!m_CurrentGridMap) return;
    Cell open;
    for (auto& [index, cell] : m_CurrentGridMap->GetEnumerator()) {
        if (!cell || cell->State() == HEXACELL_STATE::HIDE) continue;
        if (cell->NodeType == NT_MIRROR) CheckMirrorOn(*cell, bAfterAction);
        if (cell->NodeType == NT_LASER_DOOR && CheckLaserDoor(*cell) >= 1) open = cell;
    }
    if (open) OpenLaserDoorWhenFree(open);
}

// Returns the door's node ID if it has enough beams and is not yet open, and otherwise 0. A door
// that needs three beams and gets two shows two lights and returns 0; with the third it returns
// its ID. A door without a table row has a need of 0 and does not open.
int CPveRemainsManager::CheckLaserDoor(CHexagonalCell& cell) {
    const auto node = Devices().GetNodeTempletData(cell.GetNodeID());
    const int need = node ? node->GetIntValue_0() : 0;
    const WSRemainsNodeData* state = Devices().GetNodeData(cell.GetNodeID());
    // An opened door keeps all its lights, even if the beams that opened it have since been turned
    // away.
    if (state && state->ActionType == NAST_ACTION_COMPLETE) {
        cell.SetLaserDoorLightEffect(need);
        return 0;
    }
    const int got = Devices().GetLaserDoor(cell.GetNodeID(), SenderBeamDrawer());
    cell.SetLaserDoorLightEffect(got);
    if (need >= 1 && got >= need) {
        CDebug::LogFormat("============== Remains Laser Door Opend [{0}] {1}/{2}", cell.GetNodeID(), got, need);
        // The lights are full, but a door that has been acted on already is not reported again, so
        // it is not asked for twice.
        return IsActed(cell.GetNodeID()) ? 0 : cell.GetNodeID();
    }
    CDebug::LogFormat("============== Remains Laser Door Update [{0}] {1}/{2}", cell.GetNodeID(), got, need);
    return 0;
}

void CPveRemainsManager::OpenLaserDoorWhenFree(Cell door) { Run(OpenLaserDoor(std::move(door))); }

Routine CPveRemainsManager::OpenLaserDoor(Cell door) {
    while (!CNetwork::IsNull() && CNetwork::Instance()->HttpGame().IsLock()) co_await NextFrame();
    if (!door) co_return;
    Devices().ReqestOpenLaserDoor(
        m_CurrentFloorID, door->GetNodeID(), Guard([this, door](Shared<CWebRES_RemainsActionLaserDoor> answer) {
            if (!answer || !door) return;
            const auto node = Devices().GetNodeTempletData(door->GetNodeID());
            const int need = node ? node->GetIntValue_0() : 0;
            if (const Handle<CUIRemainMap> map = CUIManager::Instance().FindOpen<CUIRemainMap>())
                map->ShowOpenedLaserDoor(CHexagonalCell::GetLaserDoorLightIndexer(need));
            AddActionNodeId(door->GetNodeID());
            // It opens before the player's eyes.
            door->SetStateVisible();
            door->SetStateAction(true);
            door->SetLaserDoorLightEffect(need);
            PlayBoardSound("Ui_Remains_Laser_Door");
            // The cells that the opened door names come into sight or go, and a door that points at a cell shows it.
            SetChangeCustomVisibleNode(node.Get(), true);
            const std::string message = GetML("SYS_REMAINS_LASER_DOOR_SUCCEED_MES");
            // With a camera target the message goes along with the flight; without one it is shown
            // at once.
            if (node && node->MoveCamNode >= 1)
                StartMoveCamNode(*node, message);
            else
                CUIManager::Instance().SimplePositiveMessage(message, {}, 1);
        }));
}

// Collects the nodes that stand in the lines of the doors still closed, so that
// RemoveBlockLaserDoor knows which cells matter to a beam. The first entry of each line is left
// out, as are nodes already acted on, and an ID that occurs in several lines is kept once. For a
// line of 12, 15 and 18 with 15 acted on, 18 is added.
void CPveRemainsManager::InitLaserDoorBlockObj() {
    m_LaserDoorBlockingList.clear();
    if (!m_CurrentGridMap) return;
    for (auto& [index, cell] : m_CurrentGridMap->GetEnumerator()) {
        if (!cell || cell->NodeType != NT_LASER_DOOR || IsActed(cell->GetNodeID())) continue;
        const auto node = Devices().GetNodeTempletData(cell->GetNodeID());
        if (!node) continue;
        for (int direction = 1; direction <= 6; ++direction) {
            const std::vector<int> line = node->GetValueList(direction);
            for (size_t i = 1; i < line.size(); ++i)
                if (!IsActed(line[i]) && std::ranges::count(m_LaserDoorBlockingList, line[i]) == 0)
                    m_LaserDoorBlockingList.push_back(line[i]);
        }
    }
}

void CPveRemainsManager::RemoveBlockLaserDoor(const CHexagonalCell& cell) {
    // Clearing a cell that stood in no door's line cannot open one, so the pass over the board is
    // spared. The list itself is not shortened here.
    if (std::ranges::count(m_LaserDoorBlockingList, cell.GetNodeID()) != 0) CheckAllMirrorAndDoor(false);
}

// Braziers

void CPveRemainsManager::SetBrazierTurn(int brazierTurn) {
    // The end is kept as a turn number and not as a countdown: five turns of fire taken at turn 12
    // last until turn 17.
    BrazierEndTurn = Devices().ResultTurnCount + brazierTurn;
    if (m_CurrentCharacter) m_CurrentCharacter->SetActionBrazier(brazierTurn > 0);
}

// Called on arrival at a cell: counts down the carried fire and sends it to the bombs beside the
// cell. True means that the fire is on its way to bombs and the outcome is still to come; false
// lets the arrival go on as usual.
bool CPveRemainsManager::CheckBrazierTurnAndUsed(const CHexagonalCell& cell) {
    if (BrazierEndTurn <= 0) return false;
    // The step onto the cell already sent the fire to its bombs: the arrival there waits for the same answer.
    if (m_bFireToBombs) {
        m_bEndActionPlaying = true;
        return true;
    }
    const Shared<CRemainsPlayData> play = Devices().PlayInfo;
    // A fire whose last turn went by while the party was elsewhere is out as well.
    if (BrazierEndTurn <= TurnCount) {
        BrazierOff(false);
        return false;
    }
    // With the end at turn 17, turn 14 leaves three turns. At turn 17 the test above has already
    // put the fire out, so the value stored here is at least 1.
    if (play) play->BrazierTurn = BrazierEndTurn - TurnCount;
    Path bombs;
    for (const Cell& other : GetNeighbours(cell, false, false))
        if (other->NodeType == NT_BOMB && other->State() == HEXACELL_STATE::VISIBLE) bombs.push_back(other);
    CDebug::LogFormat("====== BrazierTurn : {0}", play ? play->BrazierTurn : 0);
    if (bombs.empty()) return false;

    // The fire is spent once the server has set the bombs off; until it answers the board takes no tap, so that the
    // party neither walks on with the fire nor sends it to the bombs twice. Refused, the fire is still carried.
    std::vector<int> ids;
    for (const Cell& bomb : bombs) ids.push_back(bomb->GetNodeID());
    m_bEndActionPlaying = m_bFireToBombs = true;
    Devices().ReqestActionCell(m_CurrentFloorID, ids, Guard([this, bombs](Shared<CWebRES_RemainsAction> answer) {
                                   m_bFireToBombs = false;
                                   if (!answer) {
                                       m_bEndActionPlaying = false;
                                       return;
                                   }
                                   // The fire is taken from the party before the blast starts, so
                                   // BrazierEndTurn is 0 and the next arrival cannot send it
                                   // again.
                                   BrazierOff(true);
                                   std::vector<int> named;
                                   for (const WSRemainsNodeData& node : answer->NodeList) {
                                       named.push_back(node.NodeID);
                                       if (node.ActionType == NAST_ACTION_DESTORY) AddActionNodeId(node.NodeID);
                                   }
                                   CUIManager::Instance().RegisterBlockWindow(GetNode());
                                   Run(StartBoom(bombs, named, true));
                               }));
    return true;
}

// Ends the carried fire in one of two ways. Spent on bombs, it goes without a word, and the
// braziers with a state and a table row burn again at once. Run out, it goes with a sound and a
// message, and a brazier is relit if its own time has come.
void CPveRemainsManager::BrazierOff(bool bBomb) {
    if (const Shared<CRemainsPlayData> play = Devices().PlayInfo) play->BrazierTurn = 0;
    BrazierEndTurn = 0;
    if (m_CurrentGridMap) {
        for (auto& [index, cell] : m_CurrentGridMap->GetEnumerator()) {
            if (!cell || cell->NodeType != NT_BRAZIER) continue;
            const WSRemainsNodeData* state = Devices().GetNodeData(cell->GetNodeID());
            const auto node = Devices().GetNodeTempletData(cell->GetNodeID());
            if (!state || !node) continue;
            // A brazier used at turn 8 with a table value of 5 burns again from turn 13 on.
            const int relit = state->Turn + node->GetIntValue_0();
            if (bBomb || (relit >= 1 && Devices().ResultTurnCount >= relit)) cell->BrazierOnOff(true);
        }
    }
    if (m_CurrentCharacter) m_CurrentCharacter->SetActionBrazier(false);
    if (bBomb) return;
    PlayBoardSound("Ui_Remains_Brazier_Disppear");
    CUIManager::Instance().SimplePositiveMessage(GetML("SYS_REMAINS_BRAZIER_MES"), {}, 1);
}

// Cuts a planned path short at the first cell beside a bomb that the carried fire can still reach,
// and returns true if it did. The cells of the path must not be null.
bool CPveRemainsManager::IsBrazierStop(Path& path) const {
    if (BrazierEndTurn < 1) return false;
    int turn = Devices().ResultTurnCount;
    for (size_t i = 0; i < path.size(); ++i) {
        // Each cell of the path costs a turn. At turn 10 with the end at 12, the first two cells
        // are looked at; the third would be entered at turn 13, when the fire is out.
        ++turn;
        if (turn > BrazierEndTurn) break;
        for (const Cell& other : GetNeighbours(*path[i], false, false)) {
            if (other->NodeType != NT_BOMB || other->State() == HEXACELL_STATE::ACTION) continue;
            path.resize(i + 1);
            return true;
        }
    }
    return false;
}

bool CPveRemainsManager::IsCannonAndLaserStop(Path& path) const {
    // The same cut for remote devices: the walk ends beside the first one that is not yet switched
    // on, so that the arrival there can switch it on. Devices already in m_ActionNodeList do not
    // hold the party up.
    for (size_t i = 0; i < path.size(); ++i) {
        for (const Cell& other : GetNeighbours(*path[i], false, false)) {
            if (!IsRemoteType(other->NodeType) || std::ranges::count(m_ActionNodeList, other->GetNodeID()) != 0)
                continue;
            path.resize(i + 1);
            return true;
        }
    }
    return false;
}

// Blasts

bool CPveRemainsManager::IsBoomList(int wave, const Cell& cell, BoomSchedule& schedule) {
    // Asks whether the cell is due in this wave or an earlier one, but also changes the schedule:
    // a cell found in a later wave is taken out, and the caller has to enter it anew. A cell in
    // wave 3 gives true for wave 4; for wave 1 it is removed and the answer is false.
    for (auto& [k, cells] : schedule) {
        const auto found = std::ranges::find(cells, cell);
        if (found == cells.end()) continue;
        if (wave >= k) return true;
        // It moves to the earlier wave.
        cells.erase(found);
        return false;
    }
    return false;
}

void CPveRemainsManager::AddBoomList(int wave, Cell cell, BoomSchedule& schedule) {
    if (IsBoomList(wave, cell, schedule)) return;
    Path& cells = schedule[wave];
    if (std::ranges::count(cells, cell) == 0) cells.push_back(cell);
}

// Enters a bomb in its wave, the cells around it one wave later and the cells around those two
// waves later, then does the same for each bomb met on the way. A bomb two cells from the first
// goes off in wave 2, and its own neighbours follow in wave 3 unless an earlier wave has them.
void CPveRemainsManager::GetBoomList(int wave, bool bWick, Cell cell, BoomSchedule& schedule) {
    if (!cell) return;
    cell->SetBoom(bWick);
    AddBoomList(wave, cell, schedule);
    const Handle<CHexagonalGrid> grid = cell->GetGridParent();
    if (!grid) return;
    Path first, second;
    const auto visit = [&](const Cell& next, int at, Path& chained) {
        if (!next) return;
        // A bomb already due by then is not followed again, which ends the recursion where bombs
        // stand within each other's reach. One that is new, or was due later, is collected and
        // spreads its own blast.
        if (next->NodeType != NT_BOMB || IsBoomList(at, next, schedule))
            AddBoomList(at, next, schedule);
        else if (std::ranges::count(chained, next) == 0)
            chained.push_back(next);
    };
    for (const Cell& near : grid->GetNeighboursCell(*cell)) {
        visit(near, wave + 1, first);
        if (near)
            for (const Cell& far : grid->GetNeighboursCell(*near)) visit(far, wave + 2, second);
    }
    // The nearer bombs are followed first, so that cells get their early waves before the later
    // ones are tried. The wick flag is false, because these are set off by the blast and not by
    // the party's fire.
    for (const Cell& bomb : first) GetBoomList(wave + 1, false, bomb, schedule);
    for (const Cell& bomb : second) GetBoomList(wave + 2, false, bomb, schedule);
}

namespace {
/// A blast's flash stands half a unit above its cell.
constexpr Vec3 BlastOffset{0, 0.5f, 0};
}  // namespace

// Shows the blast wave by wave and ends the move. The schedule says which cells flash and when;
// the list of named nodes and their states say what becomes of them. The schedule is worked out
// before the first wait, so cells that change during the blast do not alter it.
Routine CPveRemainsManager::StartBoom(Path bombs, std::vector<int> named, bool bUseBrazier) {
    BoomSchedule schedule;
    for (const Cell& bomb : bombs) GetBoomList(0, bUseBrazier, bomb, schedule);
    if (bUseBrazier) co_await WaitSeconds(m_WichBoomDelayTime);
    IsMoveCamMode = true;
    for (const auto& [wave, cells] : schedule) {
        Cell firstBomb;
        for (const Cell& cell : cells) {
            if (!cell) continue;
            CDebug::LogFormat(" Wave : {0}, ID : {1} , Type : {2}", wave, cell->GetNodeID(), cell->NodeType);
            // Every cell of the blast flashes, but only what the server destroyed breaks; what it only brought to
            // light rises into sight, and the rest stands as it was.
            ShowExplosionEffect(*cell->GetNode(), cell->NodeType, BlastOffset);
            if (std::ranges::count(named, cell->GetNodeID()) != 0) {
                const WSRemainsNodeData* state = Devices().GetNodeData(cell->GetNodeID());
                if (state && state->ActionType == NAST_ACTION_DESTORY)
                    cell->StartBoomTween({});
                else
                    cell->SetStateVisible();
            }
            // The bomb with the lowest node ID is taken, so the camera's target does not depend on
            // the order in which the wave was filled.
            if (cell->NodeType == NT_BOMB && (!firstBomb || cell->GetNodeID() < firstBomb->GetNodeID()))
                firstBomb = cell;
        }
        // The camera flies to the wave's first bomb and stays there until the blast is over.
        if (const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance(); camera && firstBomb)
            camera->StartMoveCamMode(firstBomb->GetNode(), m_ChinBoomDelayTime, 0, -1, {}, {});
        co_await WaitSeconds(m_ChinBoomDelayTime);
    }
    // Lets the last wave fade. With three waves of 0.5 seconds, the move ends 2.1 seconds after
    // the first flash.
    co_await WaitSeconds(0.6f);
    IsMoveCamMode = false;
    // The flights above were started to stay at their bomb and without callbacks, so the camera's
    // flag is cleared here by hand, together with the board's own.
    if (const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance()) camera->IsMoveCamMode = false;
    SetMoveEnd();
}

// Takes a flash from the resource manager's effects, shows it at the node and leaves it to
// HideExplosionEffect to give it back. If no effect can be had, the sound is left out as well.
void CPveRemainsManager::ShowExplosionEffect(const Node& at, NODE_TYPE type, Vec3 offset) {
    const Handle<Node> effect =
        CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_EFFECT, "FX_Tilemap_Explosion_Variant");
    if (!effect) return;
    PlayBoardSound(type == NT_ROCK ? "Ui_Remains_Rock" : "Ui_Remains_Bomb");
    effect->SetParent(GetNode(), false);
    effect->SetLocalScale(Vec3(1));
    effect->SetPosition(at.Position() - GetNode()->Forward() * 0.2f + offset);
    effect->SetActive(true);
    // The list holds the effects that are still out. HideExplosionEffect gives back just what it
    // finds there, so an effect is not returned twice.
    ExplosionEffectList.push_back(effect);
    Run(HideExplosionEffect(effect));
}

Routine CPveRemainsManager::HideExplosionEffect(Handle<Node> effect) {
    co_await WaitSeconds(1);
    if (effect) effect->SetActive(false);
    // A board released meanwhile has taken its effects back already.
    if (std::ranges::find(ExplosionEffectList, effect) == ExplosionEffectList.end()) co_return;
    std::erase(ExplosionEffectList, effect);
    CResourceManager::Instance()->ReturnObject(effect, RESOURCE_TYPE::RT_EFFECT);
}

// Weights

void CPveRemainsManager::SetWeightValue(int n) {
    if (!m_WeightObj) return;
    // At 0 the weight vanishes from the walker, and its text is still set so that no old number
    // remains.
    m_WeightObj->SetActive(n > 0);
    if (m_WeightTextMesh) m_WeightTextMesh->SetText(std::to_string(n));
}

// After a second, puts the new weight into the walker's hand. The windows are locked at the start
// and freed in finish, which runs whether or not there is a weight to show.
void CPveRemainsManager::ShowGetWeight(std::function<void()> onEnd) {
    CUIManager::Instance().LockWindows(true);
    PlayBoardSound("Ui_Remains_Weight");
    Tweens::DelayedCall(GetNode(), 1, Guard([this, onEnd] {
                            const auto finish = [onEnd] {
                                // onEnd runs while the windows are still locked, so what it starts
                                // is under way before the player can tap again.
                                if (onEnd) onEnd();
                                CUIManager::Instance().LockWindows(false);
                            };
                            const Shared<CRemainsPlayData> play = Devices().PlayInfo;
                            SetWeightValue(play ? play->Weight : 0);
                            if (!m_WeightObj) return finish();
                            // It drops from above into the walker's hand, where the scene holds it.
                            const Vec3 held = m_WeightObj->LocalPosition();
                            // The height alone is changed: the weight starts at 2.18 and falls to
                            // 1, while x and z stay as they were.
                            m_WeightObj->SetLocalPosition(Vec3(held.x, 2.18f, held.z));
                            Tweens::MoveLocalY(m_WeightObj, 1, 0.15f).SetEase(Ease::InQuint).OnComplete(finish);
                        }))
        .SetUnscaled();
}

void CPveRemainsManager::BeamBalance(Cell cell) {
    const Shared<CRemainsPlayData> play = Devices().PlayInfo;
    if (!cell || !play) return;
    // Read before the request, because the play info in the answer replaces the stored one, and
    // the balance still has to be told how much was put on it.
    const int carried = play->Weight;
    CWebREQ_RemainsActionBeamBalance request;
    request.FloorID = play->FloorID;
    request.NodeID = cell->GetNodeID();
    CNetwork::Request(request, Guard([this, cell, carried](Shared<CWebRES_RemainsActionBeamBalance> answer) {
                          if (answer->PlayInfo) Devices().SetPlayInfo(*answer->PlayInfo);
                          // The node list is stored before the state is read, so the value below
                          // is the one after the weighing.
                          Devices().UpdateNodeList(answer->NodeList);
                          const WSRemainsNodeData* state = cell ? Devices().GetNodeData(cell->GetNodeID()) : nullptr;
                          if (!cell || !state) return SetMoveEnd();
                          // Copied out of the state, because the callbacks below run after the
                          // animation, when a pointer into the node data may no longer hold.
                          const int value = state->Value;
                          m_bEndActionPlaying = true;
                          ShowBeamBalanceWeightMove(Guard([this, cell, carried, value] {
                              if (!cell) return SetMoveEnd();
                              cell->UpdateBeamBalanceValue(carried, value, Guard([this, nodeID = cell->GetNodeID()] {
                                                               // The ID is captured in place of the cell, so the
                                                               // block can be looked up when the balance calls for
                                                               // it.
                                                               if (const Cell block = BlockHeldBy(nodeID))
                                                                   block->ShowDownBlockNode();
                                                           }),
                                                           Guard([this] { SetMoveEnd(); }));
                          }));
                      }));
}

Handle<CHexagonalCell> CPveRemainsManager::BlockHeldBy(int nNodeID) const {
    // The block may stand in another room than the balance that holds it up.
    for (const Handle<Node>& room : m_GridMaps)
        if (const Handle<CHexagonalGrid> grid = room ? room->GetComponent<CHexagonalGrid>() : nullptr)
            if (const Cell block = grid->GetHaveTargetHexagonalCell(nNodeID)) return block;
    return nullptr;
}

// Lifts the carried weight off the walker, then runs onEnd, hides the weight and frees the
// windows. The weight is left at height 2.18; ShowGetWeight sets the height itself when the next
// one is picked up.
void CPveRemainsManager::ShowBeamBalanceWeightMove(std::function<void()> onEnd) {
    CUIManager::Instance().LockWindows(true);
    PlayBoardSound("Ui_Remains_Beam_Balance");
    // Holds the weight and not the board, so it needs nothing of this object when the tween ends.
    const auto done = [weight = m_WeightObj, onEnd] {
        if (onEnd) onEnd();
        if (weight) weight->SetActive(false);
        CUIManager::Instance().LockWindows(false);
    };
    // With no weight in sight there is nothing to lift, but onEnd and the unlocking must still
    // come, or the balance would not go on and the windows would stay locked.
    if (!m_WeightObj || !m_WeightObj->IsActive()) return done();
    // The carried weight rises off the walker, to drop onto the balance.
    Tweens::MoveLocalY(m_WeightObj, 2.18f, 0.5f).SetEase(Ease::InQuint).OnComplete(done);
}
