/*
 * Sends the remains requests and folds their answers into CPveRemainsDataManager, which holds the
 * play, its nodes, the artifacts and the pending offer. Moves, skips and node actions run as
 * coroutines and call back with null when the request fails; start, reset, artifact choice and
 * weekly reward hand a handler to CNetwork::Request instead. Node actions share one path,
 * SendNodeAction and CoNodeAction, which refreshes the nodes before the caller is told. Handlers
 * and coroutines that write to the manager hold a shared pointer to it, so it stays alive until
 * the answer comes.
 */
#include "data/modes/remains_tables.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/deck.h"
#include "presentation/remains/remains_manager.h"
#include "ui/framework/ui_manager.h"

namespace {

using ChosenArtifact = std::optional<WSArtifactData>;

// Gives an empty name when there is no artifact or its id has no record.
std::string RemainsArtifactName(const ChosenArtifact& artifact) {
    const auto record = artifact ? RemainsTables::Instance().GetArtifactTemplet(artifact->ArtifactID) : nullptr;
    return record ? record->NameID() : "";
}

// Picking none is tested first, whatever the change flag says, because there is then no picked
// artifact to name and the text speaks of the found one. A plain gain names the picked artifact;
// an exchange names the discarded one and then the picked one.
std::string ArtifactChoiceMessage(bool change, const ChosenArtifact& found, const ChosenArtifact& picked,
                                  const ChosenArtifact& discarded) {
    if (!picked) return GetML("SYS_REMAINS_ARTIFACT_CHANGE_JUNK_MES", RemainsArtifactName(found));
    if (!change) return GetML("SYS_REMAINS_ARTIFACT_GET_MES", RemainsArtifactName(picked));
    return GetML("SYS_REMAINS_ARTIFACT_CHANGE_MES", RemainsArtifactName(discarded), RemainsArtifactName(picked));
}

// Fills all the deck's slots even from a shorter party, as GetChar gives 0 past its end.
void RestoreRemainsDeck(const CRemainsPlayData& play) {
    const auto deck = MakeShared<CCharacterDeck>();
    for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot) deck->AddCharactrer(slot, play.GetChar(slot));
    CPlayer::Deck().SetRemainDeck(deck);
}

}  // namespace

void CPveRemainsDataManager::RequestRemainsStart(int floorID, bool resume, Callback onDone) {
    // The request below takes its party from the remains deck, so an empty deck has to be refilled
    // from the held play first, or the resumed play would be sent without its heroes.
    if (resume && PlayInfo && CPlayer::Deck().IsEmptyRemainsDeck()) RestoreRemainsDeck(*PlayInfo);
    if (!resume) m_LocalActionNodeList.clear();

    CWebREQ_RemainsStart request;
    request.FloorID = floorID;
    request.New = !resume;
    if (const auto deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Remains)) {
        for (const int64_t uid : deck->MemberList) request.CharList.push_back(std::to_string(uid));
    }
    CNetwork::Request(request, [=, self = SharedFromThis()](Shared<CWebRES_RemainsStart> answer) {
        self->TakeStart(floorID, resume, *answer);
        if (onDone) onDone();
    });
}

void CPveRemainsDataManager::TakeStart(int floorID, bool resume, const CWebRES_RemainsStart& answer) {
    // A new play must not inherit the place and the wounds of an old one.
    if (!resume || !PlayInfo || PlayInfo->FloorID == 0) {
        PlayInfo = MakeShared<CRemainsPlayData>(floorID);
        // The party begins on the floor's start cell, as the server puts it there.
        const auto starts = RemainsTables::Instance().GetRemainsNodeList(floorID, NODE_TYPE::NT_START);
        if (!starts.empty()) PlayInfo->NodeID = starts.front()->NodeID;
    }
    // From here on new and resumed plays are treated alike.
    PlayInfo->FloorID = floorID;
    PlayInfo->Turn = answer.Turn;
    // Has an effect only on a play without known health, so a resumed one keeps its wounds.
    PlayInfo->InitHp();
    NodeList = answer.NodeList;

    ArtifactList = answer.ArtifactList.value_or(Artifacts());
    m_SelectArtifactList.clear();
    // Offers count only when the answer also brings an artifact list, and 0 is passed over: {0,
    // 12} leaves an offer of 12 alone.
    for (const int id : answer.SelectArtifactList) {
        if (answer.ArtifactList && id != 0) m_SelectArtifactList.push_back({.ArtifactID = id});
    }

    CDebug::LogFormat("############# CWebRES_RemainsStart Turn Setting {0}", answer.Turn);
    ResultTurnCount = answer.Turn;
}

void CPveRemainsDataManager::RequestRemainsReset(int floorID, Callback onDone) {
    CWebREQ_RemainsReset request;
    request.FloorID = floorID;
    CNetwork::Request(request, [self = SharedFromThis(), onDone](Shared<CWebRES_RemainsReset>) {
        // With no play held, the next TakeStart builds a new one even if it is asked to resume.
        self->PlayInfo = nullptr;
        if (onDone) onDone();
    });
}

void CPveRemainsDataManager::ReqestMoveCell(int floorID, std::vector<int> path, int actionNodeID,
                                            OnAnswer<CWebRES_RemainsMove> callback) {
    CWebREQ_RemainsMove request;
    request.FloorID = floorID;
    request.MoveList = std::move(path);
    // The node is remembered before the request goes out, so it is set even if the move then
    // fails.
    request.ActionNodeID = m_nBattleActionNode = actionNodeID;
    // The field stays absent when nobody is to be revived.
    if (!m_RebirthCharList.empty()) request.CharList = m_RebirthCharList;
    CNetwork::Instance()->Run(CoMoveCell(SharedFromThis(), std::move(request), std::move(callback)));
}

// The manager, the request and the callback are taken by value because the coroutine's frame must
// own them while it waits, after the caller has returned. TakeMove runs before the callback, so
// the callback sees the new state; on failure nothing is stored and it gets null.
Routine CPveRemainsDataManager::CoMoveCell(Shared<CPveRemainsDataManager> self, CWebREQ_RemainsMove request,
                                           OnAnswer<CWebRES_RemainsMove> callback) {
    const auto answer = co_await CNetwork::Request(request);
    if (answer) self->TakeMove(request, *answer.Result());
    if (callback) callback(answer ? answer.Result() : nullptr);
}

void CPveRemainsDataManager::TakeMove(const CWebREQ_RemainsMove& request, const CWebRES_RemainsMove& answer) {
    if (PlayInfo) {
        // Later lines win. A path of {4, 5} with ActionNodeID 9 puts the party on 9, and an answer
        // with MoveNode 2 puts it on 2 instead. With ActionNodeID and MoveNode both 0 it stands on
        // 5.
        if (!request.MoveList.empty()) PlayInfo->NodeID = request.MoveList.back();
        if (request.ActionNodeID > 0) PlayInfo->NodeID = request.ActionNodeID;
        if (answer.MoveNode != 0) PlayInfo->NodeID = answer.MoveNode;
    }
    if (answer.ArtifactList) {
        ArtifactList = *answer.ArtifactList;
        OnRemainMapUIAtifactUpdate();
    }
    if (answer.SelectArtifactList) m_SelectArtifactList = answer.GetSelectArtifactList();
    if (answer.HPList) SetUpdateHp(*answer.HPList);

    // Walking over a cell completes it only if its RepeatType is NRT_NONE. Cells of other types
    // keep their state, and ids without a template are passed over.
    for (const int nodeID : request.MoveList) {
        const auto node = GetNodeTempletData(nodeID);
        if (node && node->RepeatType == NODE_REPEAT_TYPE::NRT_NONE) ChangeNodeActionData(nodeID, NAST_ACTION_COMPLETE);
    }
    // Reached only when an answer came, so after a failed move the heroes chosen for revival are
    // still there for the next try.
    m_RebirthCharList.clear();
}

// Stores nothing itself: the answer's OnApply moves the play and updates the item. The callback
// also runs on failure, with null.
Routine CPveRemainsDataManager::CoReqestSkipNode(int floorID, int battlePower,
                                                 OnAnswer<CWebRES_RemainsSkipNode> callback) {
    CWebREQ_RemainsSkipNode request;
    request.FloorID = floorID;
    request.BattlePower = battlePower;
    const auto answer = co_await CNetwork::Request(request);
    if (callback) callback(answer ? answer.Result() : nullptr);
}

void CPveRemainsDataManager::RequsetSelectArtifact(bool change, ChosenArtifact found, ChosenArtifact picked,
                                                   ChosenArtifact discarded, int nodeID,
                                                   std::function<void(const std::string&)> onMessage) {
    CWebREQ_RemainsSelectArtifact request;
    request.FloorID = GetPlayingFloorID();
    request.PickArtifactID = picked ? picked->ArtifactID : 0;
    request.DiscardUID = std::to_string(discarded ? discarded->ArtifactUID : 0);

    CNetwork::Request(request, [=, self = SharedFromThis()](Shared<CWebRES_RemainsSelectArtifact> answer) {
        const std::string message = ArtifactChoiceMessage(change, found, picked, discarded);
        // A caller that passes onMessage shows the text itself and also takes over what follows
        // it, since the device check for this node is attached only to the message shown here.
        if (onMessage) {
            onMessage(message);
        } else {
            CUIManager::Instance().SimplePositiveMessage(
                message, [nodeID] { CPveRemainsManager::CheckDevicesAfterChoice(nodeID); }, 1);
        }

        self->ChangeNodeActionData(nodeID, NAST_ACTION_COMPLETE);
        // The offer is spent by any choice, even of none: left standing, it would make the next battle won count as
        // waiting for a choice that the server never offered.
        self->m_SelectArtifactList.clear();
        // An answer without a list leaves the held artifacts unchanged.
        if (answer->ArtifactList) self->ArtifactList = *answer->ArtifactList;
        if (const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance())
            CDebug::LogFormat("########## End TurnCount : {0}/{1}", board->TurnCount, self->ResultTurnCount);
        OnRemainMapUIAtifactUpdate();
    });
}

void CPveRemainsDataManager::RequestWeekRemainReward(int selectID,
                                                     std::function<void(const RewardInfoList&)> onReward) const {
    CWebREQ_RemainsSelectReward request;
    request.FloorID = GetPlayingFloorID();
    request.SelectID = std::to_string(selectID);
    // The manager is not captured because nothing is written to it here; marking the floor and
    // collecting the rewards are the work of the answer's OnApply.
    CNetwork::Request(request, [onReward](Shared<CWebRES_RemainsSelectReward> answer) {
        if (onReward) onReward(answer->ResultInfoList);
    });
}

// The order matters: settle first stores what the answer holds besides nodes, then the node list
// is refreshed, and only then is the caller told, so the callback finds both up to date. A failed
// request skips the first two steps and calls back with null.
template <class R>
Routine CPveRemainsDataManager::CoNodeAction(Shared<CPveRemainsDataManager> self, R request,
                                             OnAnswer<typename R::Answer> callback,
                                             OnAnswer<typename R::Answer> settle) {
    const auto answer = co_await CNetwork::Request(request);
    if (answer && settle) settle(answer.Result());
    if (answer) self->UpdateNodeList(answer.Result()->NodeList);
    if (callback) callback(answer ? answer.Result() : nullptr);
}

// The settle step may be left out when an answer has nothing to store but its nodes. The
// template's body is visible only in this source, so new node actions that use it belong here too.
template <class R>
void CPveRemainsDataManager::SendNodeAction(R request, OnAnswer<typename R::Answer> callback,
                                            OnAnswer<typename R::Answer> settle) {
    CNetwork::Instance()->Run(
        CoNodeAction(SharedFromThis(), std::move(request), std::move(callback), std::move(settle)));
}

void CPveRemainsDataManager::RequestRotationCell(int floorID, int step, int nodeID, int rotateIndex,
                                                 OnAnswer<CWebRES_RemainsActionRotation> callback) {
    // Facings run from 1 to 6 in a ring: 6 with a step of 1 gives 7, which becomes 1, and 1 with a
    // step of -1 gives 0, which becomes 6. The wrap goes to the end of the range and does not
    // carry a remainder, so it fits steps of one.
    const int facing = rotateIndex + step;
    CWebREQ_RemainsActionRotation request;
    request.FloorID = floorID;
    request.NodeID = nodeID;
    request.Rotation = uint8_t(facing > 6 ? 1 : facing < 1 ? 6 : facing);
    SendNodeAction(request, std::move(callback));
}

void CPveRemainsDataManager::ReqestActionCell(int floorID, std::vector<int> nodeIDs,
                                              OnAnswer<CWebRES_RemainsAction> callback) {
    CWebREQ_RemainsAction request;
    request.FloorID = floorID;
    request.NodeID = std::move(nodeIDs);
    SendNodeAction(request, std::move(callback));
}

void CPveRemainsDataManager::ReqestOpenLaserDoor(int floorID, int nodeID,
                                                 OnAnswer<CWebRES_RemainsActionLaserDoor> callback) {
    CWebREQ_RemainsActionLaserDoor request;
    request.FloorID = floorID;
    request.NodeID = nodeID;
    SendNodeAction(request, std::move(callback));
}

void CPveRemainsDataManager::ReqestActionBrazier(int floorID, int nodeID,
                                                 OnAnswer<CWebRES_RemainsActionBrazier> callback) {
    CWebREQ_RemainsActionBrazier request;
    request.FloorID = floorID;
    request.NodeID = nodeID;
    // Passed as the settle step, so the play and the board have the new turn count before the
    // nodes are refreshed and the caller is told.
    SendNodeAction(request, std::move(callback),
                   [self = SharedFromThis()](Shared<CWebRES_RemainsActionBrazier> answer) {
                       // Either side can be absent; the old count then stays and the nodes are
                       // still refreshed.
                       if (!answer->PlayInfo || !self->PlayInfo) return;
                       self->PlayInfo->BrazierTurn = answer->PlayInfo->BrazierTurn;
                       CDebug::LogFormat("====== BrazierTurn : {0}", self->PlayInfo->BrazierTurn);
                       // The board is told only if there is one; the count in PlayInfo is kept
                       // either way.
                       if (const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance())
                           board->SetBrazierTurn(self->PlayInfo->BrazierTurn);
                   });
}
