#include "battle/rules/battle_position.h"
#include "data/modes/remains_tables.h"
#include "engine/scene/node.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "presentation/remains/remains_character.h"
#include "presentation/remains/remains_manager.h"
#include "ui/display/display_item.h"
#include "ui/framework/ui_manager.h"
#include "ui/remains/remain_artifact.h"
#include "ui/remains/remain_map.h"
#include "ui/remains/remain_rewards.h"
#include "ui/scenario/scenario_playback.h"

// How a floor ends or is passed over: its clear counted for the missions, a loop floor's weekly reward, the skip of a
// loop floor that the team has outgrown, and the story that opens a floor.

namespace {

CPveRemainsDataManager& Floors() { return CPveRemainsDataManager::Instance(); }

}  // namespace

void CPveRemainsManager::ClearMissionCheck(int floorID) {
    const auto floor = RemainsTables::Instance().GetPveRemainsTemplet(floorID);
    CTaskContents contents;
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_DMREMAINS_CLEAR] = floorID;
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_DMREMAINS_GROUP_CLEAR] = floor ? floor->GroupLevel : 0;
    CContentTaskManager::Instance().ProcessMission(std::move(contents));
}

bool CPveRemainsManager::LoopRemainsClearCheck(int floorID) {
    auto& floors = Floors();
    const Shared<WSRemainsData> record = floors.GetRemainsData(floorID);
    if (record && record->IsAdditionReward != 0) return false;
    std::vector<Shared<CUIDisplayItem>> rewards = floors.GetRemainsWeekReward(floorID);
    if (rewards.empty()) {
        floors.RequestRemainsReset(floorID, {});
        return false;
    }
    const auto popup = CUIManager::Instance().GetUI<CUIRemainClearRewardPopup>();
    if (!popup) return false;
    popup->Open(std::move(rewards), floorID);
    return true;
}

void CPveRemainsManager::SkipMove(int nFloorID, int nBattlePower) {
    if (m_bCharacterMoving || m_bEndActionPlaying) return;
    m_bEndActionPlaying = true;
    CUIManager::Instance().LockWindows(true);
    // The skip's answer, or its failure, always comes back here: the board and the windows are never left waiting.
    Run(CPveRemainsDataManager::CoReqestSkipNode(
        nFloorID, nBattlePower, Guard([this, nFloorID](Shared<CWebRES_RemainsSkipNode> answer) {
            m_bEndActionPlaying = false;
            if (!answer) return CUIManager::Instance().LockWindows(false);
            CDebug::LogFormat("SkipMove {0} -> {1}", nFloorID, answer->PlayInfo ? answer->PlayInfo->NodeID : 0);
            const int playFloor = answer->PlayInfo ? answer->PlayInfo->FloorID : nFloorID;
            Floors().Initialize(
                true, Guard([this, nFloorID, playFloor] {
                    // The skip hands the party the floor's skip artifacts, as the server granted them.
                    const RemainsTables& tables = RemainsTables::Instance();
                    if (const auto floor = tables.GetPveRemainsTemplet(playFloor))
                        Floors().SetSkipArtifacts(
                            tables.GetPveRemainsSkipArtifactRewards(floor->SkipArtifactRewardGroupID));
                    const auto arrived = [] {
                        CUIManager& ui = CUIManager::Instance();
                        ui.LockWindows(false);
                        if (const Handle<CUIRemainMap> map = ui.FindOpen<CUIRemainMap>()) map->RefashUI();
                        // What the skip handed the party is shown in the bag.
                        if (const auto artifacts = ui.GetUI<CUIRemainArtifact>())
                            artifacts->OpenSkipArtifact(CUIRemainArtifact::ARTIFACT_VIEW_TYPE::INVEN_ARTIFACT);
                    };
                    // The party is taken to the node the server set it on, down a storey or with a leap.
                    const int nodeID = Floors().PlayInfo ? Floors().PlayInfo->NodeID : 0;
                    const auto node = Floors().GetNodeTempletData(nodeID);
                    if (!node || !m_CurrentGridMap || m_CurrentFloorID != nFloorID) {
                        ReloadFloor(nFloorID);
                        return arrived();
                    }
                    m_bEndActionPlaying = true;
                    MoveCoroutine(*node, nodeID, arrived);
                }));
        })));
}

void CPveRemainsManager::SetScenarioMode(bool bEnable) {
    IsScenarioMode = bEnable;
    if (m_CurrentCharacter) m_CurrentCharacter->GetNode()->SetActive(!bEnable);
    if (m_ScenarioPosition)
        if (const Handle<Node> stage = m_ScenarioPosition->GetNode()->Parent()) stage->SetActive(bEnable);
}

Routine CPveRemainsManager::ScenarioUpdate() {
    while (IsScenarioMode) {
        co_await EndOfFrame();
        if (!IsScenarioMode || !m_ScenarioPosition || !m_CurrentCharacter) continue;
        const Handle<Node> stage = m_ScenarioPosition->GetNode()->Parent();
        if (!stage) continue;
        stage->SetPosition(m_CurrentCharacter->GetNode()->Position() + m_OffSetScenarioPos);
        stage->SetEulerAngles(m_OffSetScenarioRot);
    }
}

void CPveRemainsManager::PlayScenarioNode(std::vector<int> ids, std::function<Routine()> onClose) {
    SetScenarioMode(true);
    Run(ScenarioUpdate());
    Run(CUtilUI::PlayScenario(std::move(ids), m_ScenarioPosition, "Remains_01", std::move(onClose), false));
}

void CPveRemainsManager::PlayStartScenario(std::vector<int> ids) {
    PlayScenarioNode(std::move(ids), [floorID = m_CurrentFloorID] { return CloseStartScenario(floorID); });
}

Routine CPveRemainsManager::CloseStartScenario(int floorID) {
    if (const Handle<CPveRemainsManager> board = Instance()) {
        board->SetScenarioMode(false);
        board->m_bEndActionPlaying = false;
    }
    CUIManager& ui = CUIManager::Instance();
    ui.ChangeCamera(BG_TYPE::BT_PVE_REMAINS_MAP);
    ui.HideAllOpenedUI(false);
    // The map opens again, not new, so that the board and its camera come back and the floor's offer follows.
    if (const Handle<CUIRemainMap> map = ui.GetUI<CUIRemainMap>()) map->Open(floorID, false, 0);
    ui.SetVisibleBlackPanel(false);
    co_return;
}
