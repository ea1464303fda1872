/*
 * Plays a spot's story one step at a time, both for the island and for the infiltrate board, whose
 * steps share a record type but come from different tables. Open picks the source and the first
 * step, and Refresh draws it either as a question with answers or as plain text. A click leads
 * through ClickSelect to the next step until the chain ends in a battle or in a completion request
 * to the server. OnClose returns the sprites, restores the camera or board and clears the state,
 * so flags it reads must be set before Close is called.
 */
#include "ui/ruin_island/ruin_island_event_story_popup.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/modes/exploration_tables.h"
#include "data/modes/irregular_tables.h"
#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/irregular/irregular_messages.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/infiltrate/infiltrate_node_item.h"
#include "scenes/infiltrate/infiltrate_scene.h"
#include "scenes/ruin_island/ruin_island_scene.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/toggle_state.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/infiltrate/infiltrate_main.h"
#include "ui/infiltrate/infiltrate_panels.h"
#include "ui/ruin_island/ruin_island_battle_popups.h"

#include <set>

namespace {

Row<CExplorationEventTemplet> EventOf(int id) {
    return ExplorationTables::Instance().m_dicExplorationEventTemplet.Find(id);
}

// Board steps have the same record type as island steps but live in another table, so an id means
// something only together with its source; NextOf makes that choice.
Row<CExplorationEventTemplet> TalkOf(int id) {
    return IrregularTables::Instance().m_dicInfiltrateEventTemplet.Find(id);
}

Handle<CUIInfiltrateMain> BoardWindow() { return CUIManager::Instance().FindOpen<CUIInfiltrateMain>(); }

// A step without a price is always payable, whatever its asset type says.
bool CanPay(ASSET_TYPE type, int price) {
    if (price <= 0) return true;
    if (type == ASSET_TYPE::AT_CRYSTAL || type == ASSET_TYPE::AT_CRYSTAL_FREE) return CPlayer::IsEnoughCrystal(price);
    return CPlayer::IsEnoughAsset(type, price);
}

}  // namespace

// Follows the first move of each step to the end of the chain, whose price is the one checked. If
// 10 leads to 11 and 11 to 12, which has no moves, the result is 12. An id of zero or below, or
// one without a record, also ends the walk at the last step found; a null start gives null.
Row<CExplorationEventTemplet> CUIRuinIslandEventStoryPopup::PricedStep(Row<CExplorationEventTemplet> next) {
    Row<CExplorationEventTemplet> step = next;
    // A chain that comes back on itself ends where it would repeat, rather than never.
    std::set<int> seen;
    // The insert fails for a step already visited: with 10 to 11 and back to 10, the walk stops on
    // its second arrival at 10.
    while (step && seen.insert(step->ID).second && !step->MoveEventIDList.empty()) {
        const int next = step->MoveEventIDList.front();
        const auto record = next > 0 ? EventOf(next) : nullptr;
        if (!record) break;
        step = record;
    }
    return step;
}

void CUIRuinIslandEventStoryPopup::OnAwake() {
    m_HashSelectEntry = AnimatorHash("RuinIsland_Event_SelectEntry");
    m_HashNormalEntry = AnimatorHash("RuinIsland_Event_NormalEntry");
    // Remembered before anything changes it, because Refresh sets the alpha to zero on the board
    // and must be able to restore it.
    if (m_NormalBGImage) m_fAwakeNormalBGAlpha = m_NormalBGImage->GetColor().a;
    for (size_t index = 0; index < m_SelectToggleList.size(); ++index)
        if (m_SelectToggleList[index])
            m_SelectToggleList[index]->OnValueChanged.Add(Guard([this, index](bool on) { ShowAnswer(index, on); }));
}

// Toggle, text state and button of an answer share one index across three lists, which may differ
// in length or hold nulls, hence the separate checks.
void CUIRuinIslandEventStoryPopup::ShowAnswer(size_t index, bool on) {
    if (index < m_TextToggleStateList.size() && m_TextToggleStateList[index])
        m_TextToggleStateList[index]->OnToggle(on);
    if (index < m_SelectBtnList.size() && m_SelectBtnList[index]) m_SelectBtnList[index]->GetNode()->SetActive(on);
}

// Dropping the board's data first is what makes this an island story, as the two sources must not
// be set together.
void CUIRuinIslandEventStoryPopup::Open(Shared<CRuinIslandSpotData> spot) {
    m_InfiltrateSpotData.reset();
    m_RuinIslandSpotData = std::move(spot);
    m_ExplorationEventTemplet =
        m_RuinIslandSpotData ? EventOf(m_RuinIslandSpotData->m_ExlporationEventTempletID) : nullptr;
    OpenUI();
    Refresh();
}

void CUIRuinIslandEventStoryPopup::Open(CInfiltrateSpotData spot) {
    m_RuinIslandSpotData = nullptr;
    // Cleared on the popup's own copy; StartBattle sets it again, and OnClose reads it to tell a
    // battle from a plain exit.
    spot.m_bShowBattle = false;
    // The event id has to be read before the spot is moved away on the next line.
    m_ExplorationEventTemplet = TalkOf(spot.m_InfiltrateEventTempletID);
    m_InfiltrateSpotData = std::move(spot);
    OpenUI();
    Refresh();
}

Row<CExplorationEventTemplet> CUIRuinIslandEventStoryPopup::NextOf(int eventID) const {
    return OnBoard() ? TalkOf(eventID) : EventOf(eventID);
}

// Needs a current step. An empty icon name hides its image instead of leaving the previous face
// visible.
void CUIRuinIslandEventStoryPopup::SetFaces(Handle<Image> question, Handle<Image> answer) {
    const auto& step = *m_ExplorationEventTemplet;
    const auto face = [](Handle<Image> image, const std::string& name) {
        if (!image) return;
        image->GetNode()->SetActive(!name.empty());
        if (!name.empty())
            image->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_DUNGEON, name));
    };
    face(question, step.EventFaceIcon1);
    face(answer, step.EventFaceIcon2);
}

// Redraws everything from the current step, so it can run after each change. Without a step both
// layouts are hidden and only the backgrounds are set.
void CUIRuinIslandEventStoryPopup::Refresh() {
    if (m_SelectAnimMainObj) m_SelectAnimMainObj->SetActive(false);
    const bool asks =
        m_ExplorationEventTemplet && m_ExplorationEventTemplet->EventType == CEnums::EXPLORATION_EVENT_TYPE::START;
    m_SelectObj->SetActive(m_ExplorationEventTemplet && asks);
    m_NormalObj->SetActive(m_ExplorationEventTemplet && !asks);
    // The board shows through the story: the normal background goes clear and the board's own stands in.
    if (m_NormalBGImage) {
        // Covers a refresh that comes before the alpha was remembered; it must stay ahead of
        // SetAlpha, or the board's zero would be kept as the normal value.
        if (!m_fAwakeNormalBGAlpha) m_fAwakeNormalBGAlpha = m_NormalBGImage->GetColor().a;
        m_NormalBGImage->SetAlpha(OnBoard() ? 0.0f : *m_fAwakeNormalBGAlpha);
    }
    if (m_InfiltrateBGImage) m_InfiltrateBGImage->SetActive(OnBoard());
    if (OnBoard())
        if (const auto main = BoardWindow()) main->HideNormalRoot();
    if (!m_ExplorationEventTemplet) return;
    const auto& step = *m_ExplorationEventTemplet;

    if (asks) {
        if (m_Animator) m_Animator->SetTrigger(m_HashSelectEntry);
        SetFaces(m_SelectQuestionImg, m_SelectAnswerImg);
        m_SelectTitleText->SetText(GetML(step.NameIDSymbol));
        m_SelectTitleDescText->SetText(GetML(step.EventDescID1Symbol));
        // Answers the template has room for but this step lacks stand aside, so that none can be picked.
        for (size_t index = 0; index < m_SelectToggleList.size(); ++index)
            if (m_SelectToggleList[index])
                m_SelectToggleList[index]->GetNode()->SetActive(index < step.EventDescID2List.size());
        // Bounded by both lists, as a step can have more answers than there are texts, or fewer.
        for (size_t index = 0; index < step.EventDescID2List.size() && index < m_SelectBtnTextList.size(); ++index)
            if (m_SelectBtnTextList[index]) m_SelectBtnTextList[index]->SetText(GetML(step.EventDescID2List[index]));
        // The first answer is picked without raising the change events, so the loop below brings
        // each answer's text and button into line by hand. Hidden toggles are treated as off even
        // if they still hold an on state.
        m_SelectToggleGroup->SetIsOnWithoutNotify(0);
        for (size_t index = 0; index < m_SelectToggleList.size(); ++index)
            ShowAnswer(index, m_SelectToggleList[index] && m_SelectToggleList[index]->GetNode()->IsActive() &&
                                  m_SelectToggleList[index]->IsOn());
        return;
    }
    SetFaces(m_NormalQuestionImg, m_NormalAnswerImg);
    m_NormalTitleText->SetText(GetML(step.NameIDSymbol));
    m_NormalTitleDescText->SetText(GetML(step.EventDescID1Symbol));
    m_NormalText->SetText(step.EventDescID2List.empty() ? std::string() : GetML(step.EventDescID2List.front()));
    if (m_Animator) m_Animator->SetTrigger(m_HashNormalEntry);
}

void CUIRuinIslandEventStoryPopup::EventAction(CEnums::EXPLORATION_EVENT_TYPE type) {
    using enum CEnums::EXPLORATION_EVENT_TYPE;
    // The current step has already been replaced when this is called, so Refresh draws the new
    // one.
    if (type == NONE || type == START || type == BATTLE) Refresh();
}

// Skips the entry animation: the current state is replayed from its end, and advancing by zero
// applies that pose at once without letting time pass.
void CUIRuinIslandEventStoryPopup::OnClickAniEnd() {
    if (!m_Animator || !m_Animator->IsEnabled()) return;
    const AnimatorStateInfo state = m_Animator->CurrentState();
    if (!state.FullPathHash) return;
    m_Animator->Play(state.FullPathHash, 1.0f);
    m_Animator->Advance(0);
}

// A second click stops the pending one and starts afresh, so two quick clicks do not move the
// story two steps.
void CUIRuinIslandEventStoryPopup::ContinueWith(int nextID) {
    CExtension::StopAndStartCoroutine(this, m_CoSelectClick, ClickSelect(nextID));
}

// Indexes the moves of the step, so answer 1 continues with the second entry of MoveEventIDList;
// an index outside that list is ignored.
void CUIRuinIslandEventStoryPopup::OnClickAnswer(int index) {
    if (!m_ExplorationEventTemplet || index < 0 || index >= int(m_ExplorationEventTemplet->MoveEventIDList.size()))
        return;
    // An answer counts only while it is the one picked.
    if (size_t(index) < m_SelectToggleList.size() && m_SelectToggleList[size_t(index)] &&
        !m_SelectToggleList[size_t(index)]->IsOn())
        return;
    ContinueWith(m_ExplorationEventTemplet->MoveEventIDList[size_t(index)]);
}

void CUIRuinIslandEventStoryPopup::OnClickQuestionNext() {
    if (!m_ExplorationEventTemplet) return;
    // Takes the first visible toggle that is on and stops there, even when the step has no move
    // for it.
    for (size_t index = 0; index < m_SelectToggleList.size(); ++index) {
        const auto& toggle = m_SelectToggleList[index];
        if (!toggle || !toggle->GetNode()->IsActive() || !toggle->IsOn()) continue;
        if (index < m_ExplorationEventTemplet->MoveEventIDList.size())
            ContinueWith(m_ExplorationEventTemplet->MoveEventIDList[index]);
        return;
    }
}

void CUIRuinIslandEventStoryPopup::OnClickNormal() {
    if (!m_ExplorationEventTemplet) return;
    if (m_ExplorationEventTemplet->EventType == CEnums::EXPLORATION_EVENT_TYPE::BATTLE) return StartBattle();
    CExtension::StopAndStartCoroutine(this, m_CoNextClick, ClickNext());
}

// Checks the price ahead of time, at the end of the chain. If the chosen step is free but leads to
// one costing 100, a player with 50 is refused here and the story stays on the present step.
Routine CUIRuinIslandEventStoryPopup::ClickSelect(int nextID) {
    const auto next = NextOf(nextID);
    if (!next) co_return;
    const auto priced = PricedStep(next);
    if (priced && !CanPay(priced->AssetType, priced->EventPriceValue)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_EXPLORATION_EVENT_ASSET_ERROR"));
        co_return;
    }
    co_await NextFrame();
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_RUINISLAND_SELECT_TEXT");
    // Changed only after the lookup, the price check and the frame's wait, so a refused or stopped
    // click leaves the old step in place.
    m_ExplorationEventTemplet = next;
    EventAction(next->EventType);
}

Routine CUIRuinIslandEventStoryPopup::ClickNext() {
    // An empty list or a first move of zero marks the end of the story, and its result is
    // requested instead of another step.
    const auto& moves = m_ExplorationEventTemplet->MoveEventIDList;
    if (!moves.empty() && moves.front() != 0) {
        co_await ClickSelect(moves.front());
        co_return;
    }
    co_await CoStoryResult();
}

Routine CUIRuinIslandEventStoryPopup::CoStoryResult() {
    // On the board the coroutine ends once the request is sent, and CompleteNode closes the popup
    // later. On the island the request is awaited and the popup closes right after it.
    if (OnBoard()) {
        if (!m_ExplorationEventTemplet) co_return;
        CWebREQ_IrregularInfiltrateGetNode request;
        request.NodeID = m_InfiltrateSpotData->m_NodeID;
        request.EventID = m_ExplorationEventTemplet->ID;
        request.UseRequestLock = false;
        // A refused completion leaves the story open on its last step.
        CNetwork::Request(request, Guard([this](Shared<CWebRES_IrregularInfiltrateGetNode> answer) {
                              if (answer) CompleteNode(*answer);
                          }));
        co_return;
    }
    if (m_RuinIslandSpotData && m_ExplorationEventTemplet)
        co_await CDataManager::m_RuinIsland()->CoRequestCompleteSpot(m_RuinIslandSpotData->m_SpotID,
                                                                     m_ExplorationEventTemplet->ID, {}, false, 1, 0);
    Close();
}

void CUIRuinIslandEventStoryPopup::CompleteNode(const CWebRES_IrregularInfiltrateGetNode& answer) {
    // The popup may have been closed while the request was under way; OnClose then cleared the
    // node this answer belongs to.
    if (!m_InfiltrateSpotData) return;
    const auto state = CPlayer::Infiltrate().GetNodeData(m_InfiltrateSpotData->m_NodeID, true);
    // Must be set before Close, because the zoom-out callback in OnClose looks at this flag to
    // decide whether to run the scene's clear check.
    state->m_bClear = true;
    if (const auto scene = CInfiltrateScene::Instance())
        if (const auto item = scene->GetNodeItem(m_InfiltrateSpotData->m_NodeID)) {
            item->ShowIcon(false);
            item->SetNodeData(state);
        }
    if (const auto main = BoardWindow()) main->CheckExchangeNoti();
    // Without rewards to show the story closes at once; otherwise it stays until the reward popup
    // reports that it is done.
    if (!answer.RewardList || answer.ResultInfoList.empty()) return Close();
    CUIManager::Instance().OpenReward(answer.ResultInfoList, true)->OnComplete(Guard([this] { Close(); }));
}

void CUIRuinIslandEventStoryPopup::StartBattle() {
    if (OnBoard()) {
        // Set ahead of Close so that OnClose leaves the scene zoomed in for the battle.
        m_InfiltrateSpotData->m_bShowBattle = true;
        if (const auto main = BoardWindow(); main && m_InfiltrateSpotData->m_NodeItem)
            main->OnClickBattleNode(m_InfiltrateSpotData->m_NodeItem->Templet(), m_ExplorationEventTemplet->DungeonID);
        Close();
        return;
    }
    if (!m_RuinIslandSpotData) return;
    // Kept on the spot, so opening the story for it again starts from this battle step, not from
    // the beginning.
    m_RuinIslandSpotData->m_ExlporationEventTempletID = m_ExplorationEventTemplet->ID;
    const auto battle = CDataManager::m_RuinIsland()->GetRuinIslandBattleData(m_RuinIslandSpotData->m_SpotID);
    // The step decides which dungeon is fought, so it is written into the battle data before the
    // popup reads it.
    if (battle) battle->DungeonID = m_ExplorationEventTemplet->DungeonID;
    if (const auto popup = CUIManager::Instance().GetUI<CUIRuinIslandBattlePopup>()) popup->Open(battle);
    Close();
}

void CUIRuinIslandEventStoryPopup::OnClose() {
    for (const Handle<Image> face : {m_SelectQuestionImg, m_SelectAnswerImg, m_NormalQuestionImg, m_NormalAnswerImg}) {
        if (!face || !face->GetSprite()) continue;
        // Each face goes back to the resource manager and is then cleared, so a second close finds
        // no sprite and does not return it twice.
        CResourceManager::Instance()->ReturnSprite(face->GetSprite());
        face->SetSprite(nullptr);
    }
    // Stops steps still waiting, which would otherwise change the story after it has closed.
    m_CoSelectClick.Stop();
    m_CoNextClick.Stop();
    // Worked out now because the step is cleared further down. On the island the camera goes back
    // only when no battle follows.
    const bool battle =
        m_ExplorationEventTemplet && m_ExplorationEventTemplet->EventType == CEnums::EXPLORATION_EVENT_TYPE::BATTLE;
    if (OnBoard()) {
        // A copy for this block; the callback captures the node id by value, since the spot data
        // is reset below and the zoom may finish later.
        const CInfiltrateSpotData spot = *m_InfiltrateSpotData;
        if (!spot.m_bShowBattle)
            if (const auto scene = CInfiltrateScene::Instance())
                scene->ZoomOut([scene, nodeID = spot.m_NodeID] {
                    const auto state = CPlayer::Infiltrate().GetNodeData(nodeID);
                    if (scene && state && state->m_bClear) scene->OnCheckClearNode();
                });
    } else if (!battle) {
        if (const auto scene = CRuinIslandScene::Instance()) scene->BackMainCamera();
    }
    if (m_SelectAnimMainObj) m_SelectAnimMainObj->SetActive(false);
    m_ExplorationEventTemplet = nullptr;
    // Undoes the hiding done by Refresh, unless the battle window is up and still needs the
    // board's normal content out of the way.
    if (const auto main = BoardWindow()) {
        const auto info = main->BattleInfoPopup();
        if (!info || !info->IsShown()) main->ShowNormalContent();
    }
    // Comes last, since the board branch above still reads it; from here on a late CompleteNode
    // does nothing.
    m_InfiltrateSpotData.reset();
}
