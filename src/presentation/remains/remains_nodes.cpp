#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/remains_tables.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "features/remains/remains_data_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "player/characters/deck.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "presentation/remains/hexagonal_cell.h"
#include "presentation/remains/hexagonal_grid.h"
#include "presentation/remains/remains_camera.h"
#include "presentation/remains/remains_character.h"
#include "presentation/remains/remains_manager.h"
#include "scenes/scene_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/remains/remain_map.h"
#include "ui/remains/remain_team.h"

// What the board does with the nodes that move the party on their own: a jump to another cell, a run of stones
// walked in their order, a story played over the board, and the battles started from it.

namespace {

CPveRemainsDataManager& RemainsPlay() { return CPveRemainsDataManager::Instance(); }

constexpr float JumpHeight = 2;
constexpr float JumpSeconds = 0.5f;

}  // namespace

// Moving the party

void CPveRemainsManager::MoveCoroutine(const CRemainsNodeTemplet& templet, int nNodeID,
                                       std::function<void()> callback) {
    if (m_CurrentGridMap && templet.RoomID != m_CurrentGridMap->m_nRoomID)
        Run(ChangeMap(templet.RoomID, templet.NodeID, std::move(callback)));
    else
        Run(JumpCell(nNodeID, std::move(callback)));
}

Handle<CHexagonalGrid> CPveRemainsManager::GetRoom(int nRoomID) const {
    for (const Handle<Node>& room : m_GridMaps)
        if (const Handle<CHexagonalGrid> grid = room ? room->GetComponent<CHexagonalGrid>() : nullptr;
            grid && grid->m_nRoomID == nRoomID)
            return grid;
    return nullptr;
}

Routine CPveRemainsManager::ChangeMap(int nRoomID, int nMoveNode, std::function<void()> callback) {
    const auto relayOut = [this, callback] {
        // Nothing to fly between: the board is laid out around the party's new cell, which the server already holds.
        ReloadFloor(m_CurrentFloorID);
        SetMoveEnd();
        if (callback) callback();
    };
    const Handle<CHexagonalGrid> next = GetRoom(nRoomID);
    const Handle<Node> walker = m_CurrentCharacter ? m_CurrentCharacter->GetNode() : nullptr;
    const Cell from = CurrentCell();
    if (!next || next == m_CurrentGridMap || !walker || !from) {
        relayOut();
        co_return;
    }
    // The party rises off the old room.
    const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance();
    if (camera) camera->SetCharacterFollow(false);
    Tweens::MoveLocalY(walker, walker->LocalPosition().y + JumpHeight, JumpSeconds)
        .SetEase(Ease::InQuint)
        .OnComplete([walker] {
            if (walker) walker->SetActive(false);
        });
    co_await WaitSeconds(1);
    if (!next || !from || !walker || !m_CurrentGridMap) co_return;

    // A room out of sight holds no cells: it is laid out afresh from the floor's records.
    const auto floor = RemainsTables::Instance().GetPveRemainsTemplet(m_CurrentFloorID);
    // A room that loading did not reach still lies with the pooled objects.
    next->GetNode()->SetParent(GetNode(), false);
    next->GetNode()->SetLocalPosition(Vec3(0));
    next->ShowMap();
    next->Initialize();
    next->InitializeDataAndHide(m_CurrentFloorID, floor && floor->StartVisible);
    const Cell target = next->GetCell(nMoveNode);
    if (!target) {
        walker->SetActive(true);
        relayOut();
        co_return;
    }

    // The new room takes the old one's place, its cell under the one the party left.
    m_StartCell = target;
    const Handle<CHexagonalGrid> previous = m_CurrentGridMap;
    m_CurrentGridMap = next;
    m_nCurrentNodeID = nMoveNode;
    AddActionNodeId(nMoveNode);
    if (target->NodeType == NODE_TYPE::NT_EMPTY) RemainsPlay().ChangeNodeActionData(nMoveNode, NAST_ACTION_COMPLETE);
    if (const Handle<CUIRemainMap> map = CUIManager::Instance().FindOpen<CUIRemainMap>())
        map->UpdateNodeCount(GetVisibleNodeCount());
    const Vec3 oldPosition = from->GetNode()->Position();
    const Vec3 newPosition = target->GetNode()->Position();
    // A room that loading did not reach takes its records as the first one did: its devices' facings and the nodes
    // the server keeps hidden.
    ApplyNodeStates(*next);
    InitializeMap(next, false);
    m_bEndActionPlaying = true;
    const float rise = next->m_nLocalFloor < previous->m_nLocalFloor ? -5.0f : 5.0f;
    next->GetNode()->SetLocalPosition(Vec3(oldPosition.x - newPosition.x, 0, oldPosition.z - newPosition.z));
    UpdateColliderSize();
    next->GetNode()->SetLocalPosition(next->GetNode()->LocalPosition() + Vec3(0, rise, 0));
    Tweens::MoveLocalY(previous->GetNode(), -rise, 1).SetEase(Ease::InQuint).OnComplete([previous] {
        if (previous) previous->HideMap();
    });
    Tweens::MoveLocalY(next->GetNode(), 0, 1).SetEase(Ease::InQuint).OnComplete(Guard([this] {
        UpdateColliderSize();
    }));
    co_await WaitSeconds(1.5f);
    if (!target || !walker) co_return;

    // The party comes down onto its cell.
    if (const Handle<CUIRemainMap> map = CUIManager::Instance().FindOpen<CUIRemainMap>())
        map->ChangeTitle(next->m_nLocalFloor);
    m_CurrentCharacter->PlaceOn(*target);
    const float landing = walker->LocalPosition().y;
    walker->SetLocalPosition(walker->LocalPosition() + Vec3(0, JumpHeight, 0));
    walker->SetActive(true);
    m_CurrentCharacter->StartMoveSound();
    Tweens::MoveLocalY(walker, landing, JumpSeconds).SetEase(Ease::InQuint).OnComplete(Guard([this] {
        m_CurrentCharacter->StopSound();
        SetCharacterFollow();
        SetActionEnd();
        const Shared<CRemainsPlayData> play = RemainsPlay().PlayInfo;
        m_CurrentCharacter->SetActionBrazier(play && play->BrazierTurn > 0);
    }));
    if (callback) callback();
}

Routine CPveRemainsManager::JumpCell(int nMoveNode, std::function<void()> callback) {
    const Cell cell = m_CurrentGridMap ? m_CurrentGridMap->GetCell(nMoveNode) : nullptr;
    const Handle<Node> walker = m_CurrentCharacter ? m_CurrentCharacter->GetNode() : nullptr;
    if (!cell || !walker) {
        SetActionEnd();
        SetMoveEnd();
        if (callback) callback();
        co_return;
    }
    const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance();
    if (camera) camera->SetCharacterFollow(false);
    Tweens::MoveLocalY(walker, walker->LocalPosition().y + JumpHeight, JumpSeconds)
        .SetEase(Ease::InQuint)
        .OnComplete([walker] {
            if (walker) walker->SetActive(false);
        });
    co_await WaitSeconds(0.6f);
    if (!cell || !walker) co_return;

    m_StartCell = cell;
    m_nCurrentNodeID = nMoveNode;
    cell->SetStateVisible();
    AddActionCell(cell);
    if (cell->NodeType == NODE_TYPE::NT_EMPTY) RemainsPlay().ChangeNodeActionData(nMoveNode, NAST_ACTION_COMPLETE);
    UpdateColliderSize();
    m_CurrentCharacter->PlaceOn(*cell);
    if (camera) camera->SetCharacterFollow(true);
    co_await WaitSeconds(0.5f);
    if (!walker) co_return;

    const float landing = walker->LocalPosition().y;
    walker->SetLocalPosition(walker->LocalPosition() + Vec3(0, JumpHeight, 0));
    walker->SetActive(true);
    m_CurrentCharacter->StartMoveSound();
    Tweens::MoveLocalY(walker, landing, JumpSeconds).SetEase(Ease::InQuint).OnComplete(Guard([this] {
        m_CurrentCharacter->StopSound();
        SetCharacterFollow();
        m_bEndActionPlaying = false;
        SetMoveEnd();
        const Shared<CRemainsPlayData> play = RemainsPlay().PlayInfo;
        m_CurrentCharacter->SetActionBrazier(play && play->BrazierTurn > 0);
    }));
    co_await WaitSeconds(1);
    if (callback) callback();
}

void CPveRemainsManager::AddActionCell(Cell cell) {
    if (!cell) return;
    cell->SetStateAction(false);
    RevealAround(*cell);
    const int nodeID = cell->GetNodeID();
    AddActionNodeId(nodeID);
    SetChangeCustomVisibleNode(nodeID, true);
    UpdateColliderSize();
    if (const Handle<CUIRemainMap> map = CUIManager::Instance().FindOpen<CUIRemainMap>(); map && m_CurrentGridMap)
        map->UpdateNodeCount(GetVisibleNodeCount());
}

// Stone runs

void CPveRemainsManager::AddElementNode(const CHexagonalCell& cell) {
    if (std::ranges::count(m_ElementCheckNodeList, cell.GetNodeID()) == 0)
        m_ElementCheckNodeList.push_back(cell.GetNodeID());
}

void CPveRemainsManager::InitElementRun() {
    const Cell here = CurrentCell();
    if (here && here->NodeType == NODE_TYPE::NT_ELEMENT) {
        AddElementNode(*here);
        if (here->m_ActiveObj) here->m_ActiveObj->SetActive(false);
        // The stones that follow the party's one in its run, each naming the one before it.
        const auto rows = RemainsTables::Instance().GetRemainsNodeList(m_CurrentFloorID);
        for (int current = here->GetNodeID();;) {
            const auto next = std::ranges::find_if(rows, [current](const auto& row) {
                return row->GetIntValue_0() != 0 && row->GetIntValue_0() == current;
            });
            if (next == rows.end() || !RemainsPlay().GetNodeTempletData(current)) break;
            const Cell cell = m_CurrentGridMap->GetCell(current);
            if (!cell || cell->NodeType != NODE_TYPE::NT_ELEMENT) break;
            current = (*next)->NodeID;
            // A run that comes back on itself is whole once it reaches a stone it already holds.
            if (std::ranges::count(m_ElementCheckNodeList, current) > 0) break;
            if (current < 1) continue;
            const Cell following = m_CurrentGridMap->GetCell(current);
            if (!following) break;
            AddElementNode(*following);
            if (following->m_ActiveObj) following->m_ActiveObj->SetActive(false);
        }
    }
    m_bMovedElement = !m_ElementCheckNodeList.empty();
}

void CPveRemainsManager::UseElementMove(Cell cell, int nResultID) {
    if (!cell) return;
    if (nResultID != cell->GetNodeID()) {
        // The run broke: the party is sent back to the server's cell and the run's stones are done with.
        CUIManager::Instance().SimpleMessage(GetML("SYS_REMAINS_NTELEMENT_MES"), Guard([this, cell, nResultID] {
                                                 m_bMovedElement = false;
                                                 const auto node = RemainsPlay().GetNodeTempletData(nResultID);
                                                 if (!node) return SetMoveEnd();
                                                 m_bEndActionPlaying = true;
                                                 MoveCoroutine(*node, nResultID, Guard([this, cell] {
                                                     ResetElementNode(cell);
                                                     m_bMovedElement = false;
                                                 }));
                                             }),
                                             SIMPLE_POPUP_TIME);
        return;
    }
    if (cell->NodeType == NODE_TYPE::NT_ELEMENT) {
        m_bMovedElement = true;
        AddElementNode(*cell);
    } else {
        m_bMovedElement = false;
    }
}

void CPveRemainsManager::ResetElementNode(Cell cell) {
    const auto settle = [](CHexagonalCell& stone) {
        stone.SetStateHide(false);
        stone.SetStateVisible();
        stone.SetStateAction(false);
        RemainsPlay().ChangeNodeActionData(stone.GetNodeID(), NAST_ACTION_COMPLETE);
    };
    if (cell && cell->NodeType == NODE_TYPE::NT_ELEMENT) settle(*cell);
    if (m_CurrentGridMap)
        for (const int nodeID : m_ElementCheckNodeList)
            if (const Cell stone = m_CurrentGridMap->GetCell(nodeID)) settle(*stone);
    m_ElementCheckNodeList.clear();
}

// Story nodes

void CPveRemainsManager::UseScenario(const CRemainsNodeTemplet& node) {
    const int dungeonID = node.GetIntValue_0();
    CPlayer::CurrentDungeonID = dungeonID;
    CTutorialManager& tutorial = CTutorialManager::Instance();
    if (!tutorial.IsTutorial) return DungeonStart(dungeonID, node.NodeID);
    // During a tutorial the story waits for the tutorial's popup to close.
    tutorial.AddCloseAction(Guard([this, dungeonID, nodeID = node.NodeID] {
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
        DungeonStart(dungeon ? dungeon->SceneID : dungeonID, nodeID);
        CTutorialManager::ClosePopup();
        CTutorialManager::Instance().RemoveCloseAction();
    }));
}

void CPveRemainsManager::DungeonStart(int nSceneID, int nNodeID) {
    // It runs on the connection, so that it outlives the board when the map closes meanwhile.
    CNetwork::Instance()->Run(CoroutineDungeonStart(nSceneID, nNodeID));
}

Routine CPveRemainsManager::CoroutineDungeonStart(int nSceneID, int nNodeID) {
    RemainsPlay().SetBattleActionNode(nNodeID);
    SetActionStart();
    const int floorID = m_CurrentFloorID;
    const Handle<CPveRemainsManager> board(this);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Button_DungeonEnter");
    co_await WaitSeconds(1.f);
    co_await While([] { return CNetwork::Instance()->HttpGame().IsLock(); });
    const auto answer = co_await RequestBuilders::ReqRemainsDungeonStart(CPlayer::CurrentDungeonID, floorID, nNodeID);
    if (!board) co_return;
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(nSceneID);
    if (!answer || !dungeon) {
        // Refused, or a story that is not there: the board takes taps again.
        board->SetActionEnd();
        co_return;
    }
    if (dungeon->ScenarioIDList.empty()) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NO_CUT_SCENE"), 2);
        board->SetActionEnd();
        co_return;
    }
    CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Remains);
    board->PlayScenarioNode(dungeon->ScenarioIDList, [floorID] { return CloseScenarioNode(floorID); });
}

Routine CPveRemainsManager::CloseScenarioNode(int floorID) {
    CWebREQ_DungeonComplete request;
    request.IsClear = 1;
    request.FinishType = 1;
    request.DungeonID = CPlayer::CurrentDungeonID;
    request.CompleteMissionList = {0, 0, 0};
    request.ClearTurn = 1;
    request.PlayTime = 10;
    request.BattlePower = CPlayer::Deck().DungeonStartBattlePower;
    if (const Shared<CRemainsPlayData> play = RemainsPlay().PlayInfo) request.HPList = play->HPList();
    request.AutoClear = 0;
    co_await CNetwork::Request(request);
    // Whatever the server said, the board is handed back: a refusal would otherwise leave it in story mode under
    // hidden windows, with no way out.
    const auto handBack = [floorID] {
        if (const Handle<CPveRemainsManager> board = Instance()) {
            board->SetScenarioMode(false);
            board->m_bEndActionPlaying = false;
        }
        CUIManager& ui = CUIManager::Instance();
        ui.ChangeCamera(BG_TYPE::BT_PVE_REMAINS_MAP);
        ui.HideAllOpenedUI(false);
        if (const Handle<CUIRemainMap> map = ui.GetUI<CUIRemainMap>()) map->Open(floorID, false, 0);
        ui.SetVisibleBlackPanel(false);
    };
    handBack();
}

// Battles

Routine CPveRemainsManager::RequestDungeonStart(int nDungeonID, int nSceneID, int nFloorId, int nNodeId, bool bSkip) {
    const auto handBack = [] {
        if (const Handle<CPveRemainsManager> board = Instance()) board->SetMoveEnd();
    };
    if (bSkip) {
        co_await RequestBuilders::CoReqRemainsSkipDungeon(
            nFloorId, nNodeId, nDungeonID, [nDungeonID, handBack](Shared<CWebRES_RemainsSkipDungeon> answer) {
                if (const auto popup = CUIManager::Instance().FindOpen<CUIRemainMonsterPopUp>()) popup->Close();
                handBack();
                if (!answer) return;
                const auto dungeon = StageTables::Instance().GetDungeonTemplet(nDungeonID);
                if (!dungeon || dungeon->DungeonMode != DUNGEON_MODE::DM_REMAINS ||
                    dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO)
                    return;
                auto& play = RemainsPlay();
                play.SetBattleClear(answer->GetSelectArtifactList());
                // The board takes the passed battle's node up again where the party stands.
                if (const auto board = Instance()) board->SetContinueNode(play.GetContinueNodeIdInfo(), true);
                play.ResetContinueNodeIdInfo();
                // The floor records are fetched afresh: the passed battle changed them on the server.
                play.Initialize(true);
            });
        co_return;
    }
    const auto answer = co_await RequestBuilders::ReqRemainsDungeonStart(nDungeonID, nFloorId, nNodeId);
    if (!answer) {
        // Refused: the popup and the board take taps again.
        if (const auto popup = CUIManager::Instance().FindOpen<CUIRemainMonsterPopUp>()) popup->LockWindow(false);
        handBack();
        co_return;
    }
    if (const Handle<CPveRemainsManager> board = Instance()) board->Release();
    CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Remains);
    CSceneManager::Instance().LoadScene(SCENE_TYPE::DUNGEON, Format("{0}", nSceneID));
}
