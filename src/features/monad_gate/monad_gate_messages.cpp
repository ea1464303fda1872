/*
 * Brings the server's answers into the state the client holds. Gate data goes to
 * CDataManager::MonadGateData(), while assets, tickets and inventory go to CPlayer, and progress
 * is passed on to the tasks through AnswerSteps. Where an answer does not say which theme or route
 * it is about, the handler reads that from the request. Handlers that show a gain must copy the
 * route's reward before the new data goes in and compare afterwards.
 */
#include "features/monad_gate/monad_gate_messages.h"

#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/tasks/task_contents.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/messages/answer_steps.h"

namespace {

// Wraps a single custom counter, so that a gate event reaches the tasks the same way as other
// progress.
void FeedGateTask(CONTENT_TASK_TYPE type, int value) {
    CTaskContents tasks;
    tasks.CustomTask[type] = value;
    AnswerSteps::FeedTasks(tasks);
}

}  // namespace

void CWebRES_MonadGateInfo::OnApply(const CWebRequestBase&) { CDataManager::MonadGateData()->SetMonadGateInfo(*this); }

// The answer names no theme, so the one that was asked for is taken from the request.
void CWebRES_MonadGateThemeStart::OnApply(const CWebRequestBase& request) {
    CDataManager::MonadGateData()->SetMonadGateTmemeStartData(*this);
    CDataManager::MonadGateData()->SetTheme(request.As<CWebREQ_MonadGateThemeStart>().ThemeID);
}

void CWebRES_MonadGateGradeChange::OnApply(const CWebRequestBase&) {
    CDataManager::MonadGateData()->SetMonadGateGradeChange(*this);
}

// The random stage of an earlier route is cleared before the new route's data goes in. The route
// id comes from the request, as the answer has none.
void CWebRES_MonadGateRouteStart::OnApply(const CWebRequestBase& request) {
    const auto gate = CDataManager::MonadGateData();
    gate->ClearRandomStage();
    gate->SetMonadGateRouteStartData(*this, request.As<CWebREQ_MonadGateRouteStart>().RouteID);
    CPlayer::SetAssetList(AssetList);

    CTaskContents tasks;
    // The tasks get what SetTicketList returns, so the tickets have to be set first.
    tasks.SetTicket(CPlayer::SetTicketList(TicketList));
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_MonadGateGetNode::OnApply(const CWebRequestBase&) {
    const auto gate = CDataManager::MonadGateData();
    // Copies the route's reward as it stands before the answer. After SetMonadGateInfo the old
    // amounts could be gone, and CalculateRewardChange would have nothing to compare with. With
    // 100 before and 130 after, the change is 30.
    gate->SettingRewardData(StoredRewardData);
    gate->SetMonadGateInfo(*this);
    gate->CalculateRewardChange(StoredRewardData);
    FeedGateTask(CONTENT_TASK_TYPE::CTT_MONAD_GATE_NODE_CLEAR, 1);
}

void CWebRES_MonadGateGetArtifact::OnApply(const CWebRequestBase&) {
    CDataManager::MonadGateData()->SetMonadGateInfo(*this);
}

// Uses the same order as the node answer: copy the old reward, apply the answer, then work out the
// gain.
void CWebRES_MonadGateCubeSelect::OnApply(const CWebRequestBase&) {
    const auto gate = CDataManager::MonadGateData();
    gate->SettingRewardData(StoredRewardData);
    gate->SetMonadGateCubeSelect(*this);
    gate->CalculateRewardChange(StoredRewardData);
}

// Only the character list goes to the gate. The assets are settled for the player, and the result
// of that feeds the tasks.
void CWebRES_MonadGateCharacterJoin::OnApply(const CWebRequestBase&) {
    CDataManager::MonadGateData()->SetCharacterList(MonadGateCharacterList);
    AnswerSteps::FeedTasks(AnswerSteps::SettleAssets(AssetList));
}

void CWebRES_MonadGateDeckUpdate::OnApply(const CWebRequestBase&) { CDataManager::MonadGateData()->SetDeck(*this); }

void CWebRES_MonadGateEnchant::OnApply(const CWebRequestBase&) {
    CDataManager::MonadGateData()->SetMonadGateEnchant(*this);
    CPlayer::SetAssetList(AssetList);
}

void CWebRES_MonadGateRouteRewardPreview::OnApply(const CWebRequestBase&) {
    const auto gate = CDataManager::MonadGateData();
    // Read from the gate before this answer is handed to it in the last step.
    ResultReportExp = gate->ActiveRouteReportExp();
    // The preview tells what the account would hold, so each line is what that adds to what is held now.
    for (const WSRewardData& reward : RewardList) AnswerSteps::AddRewardLines(ResultInfoList, reward);
    m_DepthTemplet = gate->GetCurrentGradeTemplet();
    // Filtered as a copy, so that SetMonadGateRewardPreview still receives the full archive list.
    // If the answer has no list, SavedArtifact stays as it was.
    if (MonadGateArtifactArchiveList) SavedArtifact = *MonadGateArtifactArchiveList;
    std::erase_if(SavedArtifact, [](const auto& artifact) { return artifact.IsSave == 0; });
    gate->SetMonadGateRewardPreview(*this);
}

// Here the rewards really enter the account, whereas the preview only lists them. Each entry of
// RewardList is applied in turn, and the gate data follows after the last.
void CWebRES_MonadGateRouteComplete::OnApply(const CWebRequestBase&) {
    for (const WSRewardData& reward : RewardList) {
        CPlayer::SetAssetList(reward.AssetList);
        CPlayer::ItemInventory().CreateItems(reward.ItemList);
        CPlayer::CharacterInventory().CreateCharacterPiece(reward.PieceList);
        CPlayer::AddUserFrame(reward.FrameList, false);
        CPlayer::CharacterCostume().AddCostume(reward.CostumeList);
        CPlayer::SetTicketList(reward.TicketList);
    }
    CDataManager::MonadGateData()->SetMonadGateRouteCompleteData(*this);
    // The counter is fed the report experience of this route as its value, where a cleared node
    // counts as 1.
    FeedGateTask(CONTENT_TASK_TYPE::CTT_MONAD_GATE_REPORT, MonadGateReportExp);
}

void CWebRES_MonadGateRouteResetAll::OnApply(const CWebRequestBase&) {
    CDataManager::MonadGateData()->SetMonadGateRouteResetAll(*this);
}
