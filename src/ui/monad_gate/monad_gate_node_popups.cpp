/*
 * Runs two popups that open from a map node: a preview of a battle stage and a walk through a
 * chain of event rows. The preview fills its rewards and monsters from the node's stage row, then
 * hands over to the team window. The event popup keeps one current row, turns it into a page with
 * a list of targets, and lets a tap pick the target that becomes the next row. Both lean on the
 * shared gate data to remember the battle node or the drawn event after the popup closes. Flags
 * set just before closing tell the close handlers whether the player went ahead or backed out.
 */
#include "ui/monad_gate/monad_gate_node_popups.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/reward_tables.h"
#include "data/modes/monad_gate_tables.h"
#include "data/text/text_tables.h"
#include "engine/animation/animator.h"
#include "engine/scene/random.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "ui/adventure/dungeon_info.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/dialogs/character_info_popup_data.h"
#include "ui/display/reward_slots.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/character_info_lists.h"
#include "ui/monad_gate/monad_gate_node_map.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

Handle<CMonadGateData> PopupGate() { return CDataManager::MonadGateData(); }

void PlayUISound(const std::string& name) {
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, name);
}

void SetShown(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

// The battle node

Row<CMonadGateNodeStageTemplet> CUIMonadGateBattleNodePopup::Stage() const {
    // Covers the whole chain of node, node data and stage, so a caller that gets a row back may
    // use m_Node->m_data without checking it again.
    return m_Node && m_Node->m_data ? m_Node->m_data->m_stageTemplet : nullptr;
}

void CUIMonadGateBattleNodePopup::Open(Handle<CUIMonadGateNode> node, std::function<void()> onClose) {
    // A reward list left open from an earlier node is closed before the new node takes its place.
    if (m_RewardInfoPopup) m_RewardInfoPopup->OnClickClose();
    m_OnClickEnter = Guard([this] { OnClickTeam(); });
    m_OnClose = std::move(onClose);
    m_Node = node;
    // Has to be reset on every opening, since OnClose reads it to tell a backing out from a move
    // on to the team window.
    m_Confirm = false;
    OpenUI();
}

void CUIMonadGateBattleNodePopup::OnOpen() {
    PopupWindow::OnOpen();
    const auto stage = Stage();
    if (!stage) return;
    const auto nodeRow = m_Node->m_data->m_Templet;
    m_textNodeName->SetText(GetML(stage->NodeName));

    RewardSlotList rewards;
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(stage->RewardID), rewards);
    // Walks the widgets, not the rewards: with five slots and three rewards, slots 0 to 2 are
    // filled and 3 and 4 hidden, while rewards beyond the last slot are not shown.
    for (size_t i = 0; i < m_RewardItemSlots.size(); ++i) {
        SetShown(m_RewardItemSlots[i]->GetNode(), i < rewards.size());
        if (i < rewards.size()) m_RewardItemSlots[i]->SetData(rewards[i]);
    }

    // Without a node row the monsters are shown at level 1 and with advantage rates of 0.
    const int level = nodeRow ? nodeRow->MonadGateStageLevel : 1;
    std::vector<Shared<CUIMonsterSlotData>> monsters;
    for (const auto& enemy : CDungeonDataManager::Instance().GetDungeonMonsters(
             StageTables::Instance().GetDungeonTemplet(stage->DungeonID), true)) {
        if (!enemy) continue;
        const int id = enemy->MonsterId;
        // The level is clamped before the cast because uint8_t would wrap: 300 becomes 255 here,
        // where a bare cast would give 44. The slot built below takes the level unclamped.
        const auto info = CUICHaracterInfoPopupDataBuilder()
                              .SetCharacterID(id)
                              .SetLevel(uint8_t(std::clamp(level, 0, 255)))
                              .SetSpawnAdvantageRate_Atk(nodeRow ? nodeRow->SpawnAdvantageRate_Atk : 0)
                              .SetSpawnAdvantageRate_Def(nodeRow ? nodeRow->SpawnAdvantageRate_Def : 0)
                              .SetSpawnAdvantageRate_Spd(nodeRow ? nodeRow->SpawnAdvantageRate_Spd : 0)
                              .SetSpawnAdvantageRate_HP(nodeRow ? nodeRow->SpawnAdvantageRate_HP : 0)
                              .SetMonadGateMonster(true)
                              .Build();
        // The click callback runs long after this loop, so it captures its own copy of info, and
        // each slot opens the details of its own monster.
        monsters.push_back(
            CUIMonsterSlotDataBuilder()
                .Copy(*enemy)
                .SetMonsterLevel(level)
                .SetClickCallback([info] { CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(info); })
                .Build());
    }
    SetMonsters(&monsters);
}

// A null pointer leaves the list as it stands, whereas an empty vector is passed on to the view.
void CUIMonadGateBattleNodePopup::SetMonsters(const std::vector<Shared<CUIMonsterSlotData>>* monsters) {
    if (monsters) m_MonsterScrollView->SetData(*monsters);
}

// The confirm flag and the last battle node are both set before CloseUI, because OnClose forgets
// the last battle whenever the flag is still false.
void CUIMonadGateBattleNodePopup::OnClickTeam() {
    m_Confirm = true;
    const auto stage = Stage();
    if (!stage) return;
    const auto dungeon = CDungeonDataManager::Instance().GetDungeonData(stage->DungeonID);
    if (!dungeon) return;
    PopupGate()->SetLastBattleNode(m_Node->m_data);
    CUIManager::Instance().GetUI<CUIDungeonTeam>()->OpenMonadGateNode(dungeon, false);
    CloseUI();
}

// The rewards gathered here only decide whether there is anything to show; the popup itself is
// given the stage row. Its enter button hides it first and then takes the same path as the enter
// action set in Open.
void CUIMonadGateBattleNodePopup::OnClickShowReward() {
    const auto stage = Stage();
    if (!stage || !m_RewardInfoPopup) return;
    RewardSlotList rewards;
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(stage->RewardID), rewards, true);
    if (rewards.empty()) return;
    m_RewardInfoPopup->Open(stage, Guard([this] {
                                m_RewardInfoPopup->GetNode()->SetActive(false);
                                if (const auto enter = m_OnClickEnter) enter();
                            }));
}

void CUIMonadGateBattleNodePopup::OnClose() {
    // The callback is copied before the call, so it stays alive even if it opens this popup again
    // and replaces m_OnClose.
    if (const auto action = m_OnClose) action();
    m_MonsterScrollView->Release();
    if (!m_Confirm) PopupGate()->ClearLastBattle(false);
}

// The choice node

void CUIMonadGateChoiceNodePopup::Open(Handle<CUIMonadGateNode> node, std::function<void(int, int)> onEnd,
                                       std::function<void()> onCancel, Row<CMonadGateEventTemplet> jump) {
    m_actionOnEnd = std::move(onEnd);
    m_actionOnCancel = std::move(onCancel);
    m_Node = node;
    m_Ended = false;
    const auto gate = PopupGate();
    const auto stage = node && node->m_data ? node->m_data->m_stageTemplet : nullptr;
    const int group = stage ? stage->EventGroupID : 0;
    const auto saved = gate->m_savedEventNodeTemplet;
    // An event already drawn for this group is taken up again instead of drawing anew, so closing
    // and reopening the popup does not change the scene. The gauge rows collected so far are kept
    // in that case as well.
    if (saved && saved->EventGroupID == group) {
        m_currentTemplet = saved;
    } else {
        // A saved event of another group belongs to a different scene; it is dropped together with
        // the gauge rows collected for it.
        if (saved) gate->SaveRandomEvent(nullptr);
        m_SelectedGuageChangeEvents.clear();
        const auto starts =
            MonadGateTables::Instance().m_dicMonadGateEventTemplet.Where([&](const CMonadGateEventTemplet& row) {
                return row.EventGroupID == group && row.EventType == MONAD_GATE_EVENT_TYPE::MGET_START;
            });
        // With no start row in the group the current row becomes null, and FillCurrentEventData
        // then leaves the page untouched.
        m_currentTemplet = starts.empty() ? nullptr : starts[size_t(Random::Rules().Range(0, int(starts.size())))];
        gate->SaveRandomEvent(m_currentTemplet);
        if (node && node->m_data) gate->m_savedEventColRow = {node->m_data->m_Column, node->m_data->m_Row};
    }
    // A jump replaces only the row being shown. The saved event stays the start row, and this must
    // come after the draw above or it would be overwritten.
    if (jump) m_currentTemplet = jump;
    OpenUI();
}

void CUIMonadGateChoiceNodePopup::OnOpen() {
    PopupWindow::OnOpen();
    FillCurrentEventData();
}

std::string CUIMonadGateChoiceNodePopup::GetStringWithNickName(const std::string& key) {
    return TextTables::Instance().GetText(Symbol(key), true);
}

// Turns the current row into a page. The targets and descriptions are built side by side and must
// stay parallel, since the tap handlers use an option's index to look up its target. A target is
// an event ID, -1 for a locked choice, or 0 for the end of the chain.
void CUIMonadGateChoiceNodePopup::FillCurrentEventData() {
    const auto& events = MonadGateTables::Instance().m_dicMonadGateEventTemplet;
    const auto gate = PopupGate();
    const auto row = m_currentTemplet;
    if (!row) return;
    std::vector<int> targets;
    std::vector<std::string> descs;
    std::vector<bool> locked;
    if (!row->EventDescID2List.empty() && row->EventDescID2List.size() == row->MoveEventIDList.size()) {
        for (size_t i = 0; i < row->MoveEventIDList.size(); ++i) {
            const int targetID = row->MoveEventIDList[i];
            const auto target = events.Find(targetID);
            // An unknown ID is left out of both lists, so an option's index can be lower than its
            // place in the row.
            if (!target) continue;
            int item = target->RequireItemID, gauge = target->RequireThemeRuleGauge;
            // A choice also waits for what the scene after it asks.
            if (!target->MoveEventIDList.empty() && target->MoveEventIDList.front() != 0)
                if (const auto ahead = events.Find(target->MoveEventIDList.front())) {
                    // The later scene's demand replaces the choice's own and is not added to it:
                    // with 20 on the choice and 50 ahead, 50 is checked; with 0 ahead, 20 stays.
                    if (ahead->RequireItemID != 0) item = ahead->RequireItemID;
                    if (ahead->RequireThemeRuleGauge != 0) gauge = ahead->RequireThemeRuleGauge;
                }
            // Zero means no demand. The gauge must reach the value but need not pass it: for a
            // demand of 50, 49 locks the choice and 50 opens it.
            const bool lock =
                (item != 0 && !gate->HasItemInInventory(item)) || (gauge != 0 && gate->ActiveRouteGuage() < gauge);
            // A locked choice keeps its place and its text, so the player sees it greyed instead
            // of missing.
            targets.push_back(lock ? -1 : targetID);
            descs.push_back(row->EventDescID2List[i]);
        }
    } else if (row->EventType == MONAD_GATE_EVENT_TYPE::MGET_END) {
        targets.push_back(0);
        descs.push_back(row->EventDescID2List.empty() ? std::string() : row->EventDescID2List.front());
    }
    m_nextMoveIDsInActiveOptions = targets;

    // Counts the targets that were found, locked ones included. A row listing two IDs of which one
    // is unknown is therefore shown as a plain page with a next button.
    const bool question = targets.size() >= 2;
    m_objQuestion->SetActive(question);
    m_objResult->SetActive(!question);
    // The previous page's entry must be stopped before a new one starts below, as m_Anim holds
    // only one routine.
    CloseAnim();
    const auto text = [](const std::string& key) { return key.empty() ? std::string() : GetStringWithNickName(key); };
    Handle<Image> face1 = m_face1, face2 = m_face2;
    if (!question) {
        m_Anim = Run(CoAnim(m_HashNormalEntry));
        m_textTitle->SetText(GetML(row->NameID));
        m_textDesc1->SetText(text(row->EventDescID1));
        m_textDesc2->SetText(descs.empty() ? std::string() : text(descs.front()));
    } else {
        m_Anim = Run(CoAnim(m_HashSelectEntry));
        m_textTitleQuestion->SetText(GetML(row->NameID));
        m_textDescQuestion->SetText(text(row->EventDescID1));
        // Options left from the previous page are hidden first, since this one may have fewer.
        for (const auto& option : m_objOptions) option->SetActive(false);
        for (size_t i = 0; i < targets.size() && i < m_objOptions.size(); ++i) {
            m_objOptions[i]->SetActive(true);
            m_textOptionsNormal[i]->SetText(text(descs[i]));
            m_textOptionsSelected[i]->SetText(text(descs[i]));
            m_textOptionsNormal[i]->SetColor(targets[i] == -1 ? Color{0.5f, 0.5f, 0.5f, 1} : Color{1, 1, 1, 1});
            // Brings back the unselected look, which a tap on the previous page may have swapped.
            m_textOptionsNormal[i]->GetNode()->Parent()->SetActive(true);
            m_textOptionsSelected[i]->GetNode()->Parent()->SetActive(false);
        }
        face1 = m_facePick1;
        face2 = m_facePick2;
    }
    const auto faceSprite = [](const std::string& name) {
        return name.empty() ? nullptr : CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_DUNGEON, name);
    };
    face1->SetSprite(faceSprite(row->EventFaceIcon1));
    face1->GetNode()->SetActive(!row->EventFaceIcon1.empty());
    face2->SetSprite(faceSprite(row->EventFaceIcon2));
    face2->GetNode()->SetActive(!row->EventFaceIcon2.empty());
}

Routine CUIMonadGateChoiceNodePopup::CoAnim(int stateHash) {
    // Without an animator of its own the scene stands at once.
    if (!m_Animator || !m_Animator->HasState(stateHash)) co_return;
    m_Animator->SetEnabled(true);
    m_Animator->Play(stateHash, 0);
    m_Animator->Advance(0);
    // The animator may not report the new state at once, so the routine first waits for it to
    // become current, then for it to finish or be left.
    co_await NextFrame();
    while (!m_Animator->CurrentState().IsName(stateHash)) co_await NextFrame();
    while (m_Animator->CurrentState().IsName(stateHash) && m_Animator->CurrentState().NormalizedTime < 1)
        co_await NextFrame();
    CloseAnim();
}

// Also restores full alpha, so an entry cut short cannot leave the text or image half faded.
void CUIMonadGateChoiceNodePopup::CloseAnim() {
    m_Anim.Stop();
    if (m_Animator) m_Animator->SetEnabled(false);
    if (m_Text1) m_Text1->SetAlpha(1);
    if (m_Image) m_Image->SetAlpha(1);
}

// True means the tap was spent on ending the entry animation, and the caller must do nothing more
// with it. The animator is disabled afterwards, so the next tap gets false and acts as usual.
bool CUIMonadGateChoiceNodePopup::SkipEntry() {
    if (!m_Animator || !m_Animator->IsEnabled()) return false;
    const AnimatorStateInfo state = m_Animator->CurrentState();
    if (state.NormalizedTime >= state.Length) return false;
    m_Animator->Advance(state.Length);
    CloseAnim();
    return true;
}

// Only marks a choice by swapping its normal and selected looks; the scene does not move until
// OnClickOption. Locked choices cannot be marked.
void CUIMonadGateChoiceNodePopup::OnClickOptionNormal(int index) {
    if (SkipEntry()) return;
    PlayUISound("UI_RUINISLAND_SELECT_TEXT");
    if (index < 0 || size_t(index) >= m_nextMoveIDsInActiveOptions.size()) return;
    if (m_nextMoveIDsInActiveOptions[size_t(index)] == -1) return;
    CloseAnim();
    for (size_t i = 0; i < m_objOptions.size(); ++i) {
        if (!m_objOptions[i]->IsActive()) continue;
        m_textOptionsSelected[i]->GetNode()->Parent()->SetActive(int(i) == index);
        m_textOptionsNormal[i]->GetNode()->Parent()->SetActive(int(i) != index);
    }
}

void CUIMonadGateChoiceNodePopup::OnClickOption(int index) {
    if (SkipEntry()) return;
    PlayUISound("UI_RUINISLAND_SELECT_TEXT");
    if (index < 0 || size_t(index) >= m_nextMoveIDsInActiveOptions.size()) return;
    const int target = m_nextMoveIDsInActiveOptions[size_t(index)];
    if (target == -1) return;
    Follow(target);
}

// The current row is replaced before the page is filled, because the fill reads it. An unknown ID
// leaves both the row and the page as they were.
void CUIMonadGateChoiceNodePopup::Follow(int target) {
    const auto next = MonadGateTables::Instance().m_dicMonadGateEventTemplet.Find(target);
    if (!next) return;
    CDebug::Log(Format("Jump nextID {0}", target));
    m_currentTemplet = next;
    ApplyRow(next);
    FillCurrentEventData();
}

void CUIMonadGateChoiceNodePopup::ApplyRow(Row<CMonadGateEventTemplet> row) {
    if (row->EventType == MONAD_GATE_EVENT_TYPE::MGET_THEMERULE_GAUGE) m_SelectedGuageChangeEvents.insert(row->ID);
    if (row->EventType == MONAD_GATE_EVENT_TYPE::MGET_END) m_nextRow = row->NextNodeRow;
}

void CUIMonadGateChoiceNodePopup::OnClickNext() {
    if (SkipEntry()) return;
    // The next button works only on a plain page; a question has to be answered through its
    // options.
    if (!m_objResult->IsActive() || m_nextMoveIDsInActiveOptions.empty() || !m_currentTemplet) return;
    const int target = m_nextMoveIDsInActiveOptions.front();
    if (target == -1) return;
    const auto row = m_currentTemplet;
    if (target != 0 && row->EventType == MONAD_GATE_EVENT_TYPE::MGET_BATTLE) {
        CloseAnim();
        const auto gate = PopupGate();
        // The row to go on with after a victory is kept in the gate data because this popup closes
        // before the fight, and the win flag starts out false.
        gate->m_savedBattleWinEventID = target;
        gate->m_IsEventBattleWin = false;
        gate->StorePrevCharacterDatas();
        gate->SetLastSelectNodeRequest(nullptr);
        CDebug::Log(Format("OpenMonadEventBattle DungeonID {0}", row->DungeonID));
        const auto dungeon = CDungeonDataManager::Instance().GetDungeonData(row->DungeonID);
        if (!dungeon) return;
        if (m_Node) gate->SetLastBattleNode(m_Node->m_data);
        CUIManager::Instance().GetUI<CUIDungeonTeam>()->OpenMonadGateNode(dungeon, false);
        CloseUI();
        return;
    }
    if (target != 0) {
        CloseAnim();
        Follow(target);
        return;
    }
    if (row->EventType != MONAD_GATE_EVENT_TYPE::MGET_END) return;
    // Set before Close, so that OnClose does not run the cancel action for a scene that was played
    // to its end.
    m_Ended = true;
    Close();
    m_nextRow = row->NextNodeRow;
    if (const auto end = m_actionOnEnd) end(m_nextRow, row->ID);
}

void CUIMonadGateChoiceNodePopup::OnOpenCancel() {
    if (const auto cancel = m_actionOnCancel) cancel();
}

void CUIMonadGateChoiceNodePopup::OnClose() {
    CloseAnim();
    if (!m_Ended)
        if (const auto cancel = m_actionOnCancel) cancel();
}

// Adds up the gauge changes met on the way, but only those sharing both groups with the current
// row: +10 and -5 in its act group and +20 in another give 5. Without a current row the sum is 0.
int CUIMonadGateChoiceNodePopup::CalcGuageChangeList() const {
    int sum = 0;
    const auto& events = MonadGateTables::Instance().m_dicMonadGateEventTemplet;
    for (const int id : m_SelectedGuageChangeEvents) {
        const auto row = events.Find(id);
        if (row && m_currentTemplet && row->EventGroupID == m_currentTemplet->EventGroupID &&
            row->EventActGroupID == m_currentTemplet->EventActGroupID)
            sum += row->ThemeRuleGaugeValue;
    }
    return sum;
}
