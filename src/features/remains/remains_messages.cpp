/*
 * Applies the server's remains answers to the stored player state and works out what a move
 * changed. For a move, OnApply compares the incoming artifacts and health with what
 * CPveRemainsDataManager still holds, keeps the differences in the answer's own Result fields, and
 * then books the rewards. The comparisons leave the manager's artifacts and health alone. TakeMove
 * replaces those, so it has to come after OnApply: with the lists already swapped, old and new
 * would be equal and no difference would be found.
 */
#include "features/remains/remains_messages.h"

#include "data/modes/remains_tables.h"
#include "features/progression/tasks/task_contents.h"
#include "features/remains/remains_data_manager.h"
#include "features/shop/model/condition_package_checker.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "foundation/record_search.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/messages/answer_steps.h"
#include "presentation/remains/remains_manager.h"
#include "ui/display/reward_lines.h"

namespace {

// Matches by ArtifactUID, not by ArtifactID. Held uids {1, 2} against an answer of {2, 3} give 1
// as removed and 3 as gained, though 3 is listed only if its record has the type ART_CURSE.
// ArtifactList must hold a value.
void CompareArtifacts(CWebRES_RemainsMove& move, const CPveRemainsDataManager& remains) {
    for (const WSArtifactData& artifact : *move.ArtifactList) {
        const auto record = RemainsTables::Instance().GetArtifactTemplet(artifact.ArtifactID);
        if (record && record->ArtifactType == ARTIFACT_TYPE::ART_CURSE && !remains.GetArtifact(artifact.ArtifactUID))
            move.ResultCurseArtifactList.push_back(artifact);
    }
    for (const WSArtifactData& held : remains.ArtifactList) {
        if (!FirstWith(*move.ArtifactList, &WSArtifactData::ArtifactUID, held.ArtifactUID))
            move.ResultRemoveArtifactList.push_back(held);
    }
}

// Health of 0 before and 40000 now is a revival, 40000 before and 0 now a death. A rise from 40000
// to 60000 sets nothing, as IsChangedHp covers only losses and revivals. HPList must hold a value.
void CompareHealth(CWebRES_RemainsMove& move, const CRemainsPlayData& play) {
    for (int slot = 0; slot < std::ssize(*move.HPList); ++slot) {
        const int now = (*move.HPList)[slot];
        const int before = play.GetHp(slot);
        // If CharList is shorter than HPList, the uid comes from the play's own party.
        const int64_t uid = CExtension::GetValueOrDefault(move.CharList, slot, play.GetChar(slot));
        const bool revived = now > 0 && before == 0;
        if (revived) move.ResultRebirthCharList.push_back(uid);
        if (now == 0 && before > 0) move.ResultDeathCharList.push_back(uid);
        move.IsChangedHp |= revived || now < before;
    }
}

std::vector<WSArtifactData> OfferedArtifacts(const std::vector<int>& ids) {
    std::vector<WSArtifactData> offered;
    for (const int id : ids) offered.push_back({.ArtifactID = id});
    return offered;
}

}  // namespace

void CWebRES_RemainsInfo::OnApply(const CWebRequestBase&) {
    CPveRemainsDataManager::Instance().SetRemainsInfo(PlayInfo, WeekRemainsList, RemainsLoopList);
}

void CWebRES_RemainsMove::OnApply(const CWebRequestBase&) {
    auto& remains = CPveRemainsDataManager::Instance();
    CDebug::LogFormat("############# CWebRES_RemainsMove End Turn Setting {0}", Turn);
    remains.SetMoveEndTurn(Turn);
    if (!CExtension::IsNullOrEmpty(ArtifactList)) CompareArtifacts(*this, remains);
    if (remains.PlayInfo && HPList) CompareHealth(*this, *remains.PlayInfo);
    // The sent weight replaces the old one and is not added to it; 0 leaves the old one in place.
    if (remains.PlayInfo && Weight > 0) {
        remains.PlayInfo->Weight = Weight;
        if (const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance()) board->ShowGetWeight({});
    }

    const WSRewardData* total = FindReward(RewardList);
    if (!total) return;

    // What a walk finds comes in these kinds only: assets, heroes, items, hero pieces and tickets.
    ResultInfoList.clear();
    CUtilUI::GetRewardInfoList(*total, ResultInfoList, true);
    // What the player's stores return here feeds both the package check and the tasks, so those
    // two must come last.
    RewardChanges changes;
    changes.Assets = CPlayer::SetAssetList(total->AssetList);
    changes.NewCharacters = CPlayer::CharacterInventory().CreateCharacters(total->CharList, true);
    CPlayer::ItemInventory().CreateItems(total->ItemList);
    CPlayer::CharacterInventory().CreateCharacterPiece(total->PieceList);
    changes.Tickets = CPlayer::SetTicketList(total->TicketList);
    CConditionPackageChecker::Instance().CheckPackageShowLobbyCharactersGet(changes.NewCharacters);
    CTaskContents tasks;
    tasks.GetCharacterList = changes.NewCharacters;
    tasks.SetAsset(changes.Assets);
    tasks.SetTicket(changes.Tickets);
    AnswerSteps::FeedTasks(tasks);
}

std::vector<WSArtifactData> CWebRES_RemainsMove::GetSelectArtifactList() const {
    std::vector<int> ids = SelectArtifactList.value_or(std::vector<int>());
    // An id of 0 is no artifact: {0, 12} gives one entry, and an absent list gives none.
    std::erase(ids, 0);
    return OfferedArtifacts(ids);
}

std::vector<WSArtifactData> CWebRES_RemainsSkipDungeon::GetSelectArtifactList() const {
    return OfferedArtifacts(SelectArtifactList);
}

void CWebRES_RemainsReset::OnApply(const CWebRequestBase&) { CPveRemainsDataManager::Instance().RemainsReset(); }

void CWebRES_RemainsSelectReward::OnApply(const CWebRequestBase& request) {
    // The answer names no floor, so it is read from the request.
    const int floorID = request.As<CWebREQ_RemainsSelectReward>().FloorID;
    if (const auto floor = CPveRemainsDataManager::Instance().GetRemainsData(floorID)) floor->IsAdditionReward = 1;
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_RemainsSkipNode::OnApply(const CWebRequestBase&) {
    const auto play = CPveRemainsDataManager::Instance().PlayInfo;
    // Only the position is taken over; the running play keeps its health, turn and weight.
    if (play && PlayInfo) play->NodeID = PlayInfo->NodeID;
    if (AnswerSteps::OwnedItem(ItemData)) CPlayer::ItemInventory().UpdateItem(*ItemData);
}
