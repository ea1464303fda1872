/*
 * Runs the labels that float over the island's spots and the lines that lead to sub-bosses.
 * SetData ties a label to a shared spot record and its scene object, draws it and starts a timer,
 * which moves the record to its next state when the time is up. A click is answered at once with a
 * message or the explorer popup, or it zooms the camera in, and the derived label's SpotAction
 * follows when the camera has arrived. The zoom is also announced to the scene, where the lines of
 * other spots hide until the player goes back.
 */
#include "ui/ruin_island/ruin_island_spot_labels.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/modes/exploration_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/ruin_island/scene_spots.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "foundation/waits.h"
#include "player/player.h"
#include "scenes/ruin_island/ruin_island_scene.h"
#include "ui/framework/ui_manager.h"
#include "ui/ruin_island/ruin_island_battle_popups.h"
#include "ui/ruin_island/ruin_island_common.h"
#include "ui/ruin_island/ruin_island_event_story_popup.h"
#include "ui/ruin_island/ruin_island_explorer_popup.h"
#include "ui/ruin_island/ruin_island_spot_popups.h"

namespace {

// Accepts null, since a label may lack a part and a state may have none of its own.
void ShowLabelPart(Handle<Node> part, bool shown) {
    if (part) part->SetActive(shown);
}

}  // namespace

// The base label

void CUIRuinIslandBaseSpot::SetData(Shared<CRuinIslandSpotData> data, Handle<CRuinIslandBaseSpot> spot) {
    m_Data = std::move(data);
    m_CSpot = spot;
    // An invalid record ends the set-up here, before the label is shown, drawn or given a timer.
    if (!IsValidData()) return;

    if (const auto scene = CRuinIslandScene::Instance()) GetNode()->SetParent(scene->m_WorldUICanvas, false);
    GetNode()->SetActive(true);
    // A countdown of the record that this label showed before is no longer this one's.
    if (m_InfoText) m_InfoText->SetText({});
    Refresh();
    // The former countdown is stopped first; two at once would write to the same text and could
    // both change the state.
    CExtension::StopAndStartCoroutine(this, m_CoTime, CoSetTimeText());
}

// Draws nothing itself; the derived labels call RefreshTexts with their own rule for the warning.
void CUIRuinIslandBaseSpot::Refresh() {}

// Needs m_Data to be set, which both callers test beforehand.
void CUIRuinIslandBaseSpot::RefreshTexts(bool warning) {
    const EXPLORATION_SPOT_STATE state = m_Data->m_SpotState;
    // All parts are hidden before the one for the current state is shown; the other way round,
    // that part would be hidden again.
    for (const auto& part : m_TextObjList) ShowLabelPart(part, false);
    ShowLabelPart(m_InfoTextObj, state != EXPLORATION_SPOT_STATE::EMPTY);
    ShowLabelPart(m_TextObjs.GetValue(state), true);
    if (m_LevelText) m_LevelText->SetText(GetML("SYS_COMMON_LEVELTXT", m_Data->m_Level));
    ShowLabelPart(m_WarningObj, warning);
}

void CUIRuinIslandBaseSpot::Release() {
    // Stopped before the record is dropped, so that an old countdown can't run out later and
    // change the state of the label's next record.
    m_CoTime.Stop();
    m_Data = nullptr;
    m_CSpot = nullptr;
}

void CUIRuinIslandBaseSpot::SetState(EXPLORATION_SPOT_STATE state) {
    if (!m_Data) return;
    // The record is shared, so its other holders see the new state too. It's written before both
    // redraws, which read it.
    m_Data->m_SpotState = state;
    Refresh();
    if (m_CSpot) m_CSpot->Refresh();
}

// By default there is no countdown: the routine waits one frame and ends.
Routine CUIRuinIslandBaseSpot::CoSetTimeText() { co_await NextFrame(); }

Routine CUIRuinIslandBaseSpot::CountDown(EXPLORATION_SPOT_STATE whenOver) {
    // Copied once, so a later change of the record's end time doesn't affect a countdown already
    // running.
    const DateTime end = m_Data->m_EndTime;
    // The text is drawn once a second: with 2.5 seconds left it shows 2.5, 1.5 and 0.5, and the
    // state changes after about 3 seconds. An end already past skips the loop and changes the
    // state directly.
    while (end > CPlayer::ServerTime_RealTime()) {
        if (m_InfoText) m_InfoText->SetText(RuinIslandCountdown(end - CPlayer::ServerTime_RealTime()));
        co_await WaitSeconds(1);
    }
    if (m_InfoText) m_InfoText->SetText(GetML("SYS_EXPLORATION_COMPLETE"));
    // A virtual call, so a sub-boss's label also passes the state on to the explorer's spot.
    SetState(whenOver);
}

void CUIRuinIslandBaseSpot::LateUpdate() {
    if (m_Data && m_Data->m_TargetTransfrom) GetNode()->SetPosition(m_Data->m_TargetTransfrom->Position());
}

void CUIRuinIslandBaseSpot::OnClickSpot() {
    if (!m_Data) return;
    switch (m_Data->m_SpotState) {
        case EXPLORATION_SPOT_STATE::NONE:
        case EXPLORATION_SPOT_STATE::EMPTY:
            if (const auto popup = CUIManager::Instance().GetUI<CUIRuinIslandExplorerPopup>()) popup->Open();
            return;
        case EXPLORATION_SPOT_STATE::EXPLORING:
            CUIManager::Instance().SimpleMessage(GetML("SYS_EXPLORING_SPOT"));
            return;
        case EXPLORATION_SPOT_STATE::FINISH:
        case EXPLORATION_SPOT_STATE::BOSS_APPEARED:
            CUIManager::Instance().SimpleMessage(GetML("SYS_FINISH_SPOT"));
            return;
        // The remaining states, such as CONFIRM_EXPLORATION, go on to the zoom below.
        default: break;
    }
    const auto scene = CRuinIslandScene::Instance();
    // While the camera is already at a spot, the click is ignored.
    if (!scene || scene->IsCameraRuinSpot()) return;
    ZoomThenAct();
}

void CUIRuinIslandBaseSpot::ZoomThenAct() {
    const auto scene = CRuinIslandScene::Instance();
    const auto camera = scene ? scene->CameraController() : nullptr;
    if (!camera) return;

    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_RUINISLAND_SELECT_SPOTZOOM");
    camera->SetCameraMode(CLobbyCameraController::CAMERA_MODE::RUIN_ISLAND_SPOT, GetNode());
    // The spot's popup opens once the camera is there, and not if the player went back to the whole map meanwhile.
    camera->m_EndCallback = Guard([this] {
        if (const auto island = CRuinIslandScene::Instance(); island && island->IsCameraRuinSpot()) SpotAction();
    });
    // Sent twice because windows and scene listeners are told separately. The record must stay the
    // first argument, with this exact type, for the lines' HandleEvent to recognise it.
    CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_SPOT_SELECTED, {m_Data});
    scene->Notify(IEventType::RUIN_ISLAND_SPOT_SELECTED, {m_Data});
}

// An explorer's label

void CUIRuinIslandSpot::Refresh() {
    if (m_Data) RefreshTexts(false);
}

Routine CUIRuinIslandSpot::CoSetTimeText() {
    // Only a running exploration is timed. Its end leads to CONFIRM_EXPLORATION, the one state in
    // which SpotAction opens a popup.
    if (m_Data->m_SpotState != EXPLORATION_SPOT_STATE::EXPLORING) co_return;
    co_await CountDown(EXPLORATION_SPOT_STATE::CONFIRM_EXPLORATION);
}

void CUIRuinIslandSpot::SpotAction() {
    // Tested again here because the state may have changed during the camera's move.
    if (!m_Data || m_Data->m_SpotState != EXPLORATION_SPOT_STATE::CONFIRM_EXPLORATION) return;
    const auto stage =
        ExplorationTables::Instance().m_dicExplorationStageTemplet.Find(m_Data->m_ExlporationStageTempletID);
    if (!stage) return;

    CUIManager& ui = CUIManager::Instance();
    using enum CEnums::EXPLORATION_SPOT_STAGE_TYPE;
    // The stage's type picks the popup. A battle gets its battle data, found by spot ID; the
    // others get the record itself.
    switch (stage->SpotType) {
        case ST_BATTLE:
            if (const auto popup = ui.GetUI<CUIRuinIslandBattlePopup>())
                popup->Open(CDataManager::m_RuinIsland()->GetRuinIslandBattleData(m_Data->m_SpotID));
            break;
        case ST_EVENT:
            if (const auto popup = ui.GetUI<CUIRuinIslandEventStoryPopup>()) popup->Open(m_Data);
            break;
        case ST_REWARD:
            if (const auto popup = ui.GetUI<CUIRuinIslandRewardBoxPopup>()) popup->Open(m_Data);
            break;
        case ST_FAIL:
            if (const auto popup = ui.GetUI<CUIRuinIslandExplorationFailPopup>()) popup->Open(m_Data);
            break;
        default: break;
    }
}

// A sub-boss's label

void CUIRuinIslandBossSpot::SetData(Shared<CRuinIslandSpotData> data, Handle<CRuinIslandBaseSpot> spot) {
    // Cleared first, so that the previous explorer's spot doesn't linger when there is no scene or
    // record.
    m_CharCSpot = nullptr;
    // Has to come before the base call, which moves the record away and starts the countdown whose
    // end needs m_CharCSpot.
    if (const auto scene = CRuinIslandScene::Instance(); scene && data)
        m_CharCSpot = scene->m_ActiveSpotByIDDic.ValueOr(data->m_SpotID);
    CUIRuinIslandBaseSpot::SetData(std::move(data), spot);
}

void CUIRuinIslandBossSpot::Refresh() {
    // The warning stays on until the sub-boss is finished.
    if (m_Data) RefreshTexts(m_Data->m_SpotState != EXPLORATION_SPOT_STATE::FINISH);
}

void CUIRuinIslandBossSpot::Release() {
    CUIRuinIslandBaseSpot::Release();
    m_CharCSpot = nullptr;
}

void CUIRuinIslandBossSpot::SetState(EXPLORATION_SPOT_STATE state) {
    CUIRuinIslandBaseSpot::SetState(state);
    // The explorer's spot with the same ID follows the sub-boss, so both change state together.
    if (m_CharCSpot) m_CharCSpot->SetState(state);
}

Routine CUIRuinIslandBossSpot::CoSetTimeText() {
    // A sub-boss is timed in the state where an explorer's own countdown has ended, and running
    // out of time finishes it.
    if (m_Data->m_SpotState != EXPLORATION_SPOT_STATE::CONFIRM_EXPLORATION) co_return;
    co_await CountDown(EXPLORATION_SPOT_STATE::FINISH);
}

void CUIRuinIslandBossSpot::SpotAction() {
    if (!m_Data) return;
    CRuinIslandData& island = *CDataManager::m_RuinIsland();
    // A sub-boss's battle is stored under an ID made from boss and spot, not under the spot ID
    // that an ordinary battle uses.
    const int id = CRuinIslandData::GetSpotBossBattleID(m_Data->m_ExlporationBossTempletID, m_Data->m_SpotID);
    if (const auto popup = CUIManager::Instance().GetUI<CUIRuinIslandSubBossBattlePopup>())
        popup->Open(island.GetRuinIslandBattleData(id));
}

// The line to a sub-boss

void CUIRuinIslandSlider::SetData(Handle<CRuinIslandBaseSpot> spot) {
    m_Spot = spot;
    if (spot && spot->Data()) RefreshLineSprite(spot->Data()->m_SpotState);
    // From here until Release the line receives the scene's events.
    if (const auto scene = CRuinIslandScene::Instance()) scene->AttachEvent(this);
}

void CUIRuinIslandSlider::RefreshLineSprite(EXPLORATION_SPOT_STATE state) {
    const std::string& name = m_SpotTypeBySprite.GetValue(state);
    // A state without a sprite name leaves the line's picture as it is.
    if (name.empty() || !m_LineImg) return;
    m_LineImg->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_DUNGEON, name));
}

void CUIRuinIslandSlider::Release() {
    m_Spot = nullptr;
    if (const auto scene = CRuinIslandScene::Instance()) scene->DetachEvent(this);
}

void CUIRuinIslandSlider::HandleEvent(IEventType type, const EventArgs& args) {
    // Shows every line again, whichever spot had been selected.
    if (type == IEventType::RUIN_ISLAND_SPOT_BACK) return GetNode()->SetActive(true);
    if (type != IEventType::RUIN_ISLAND_SPOT_SELECTED || args.empty()) return;
    // The pointer form of any_cast gives null for an argument of another type instead of throwing.
    const auto* selected = std::any_cast<Shared<CRuinIslandSpotData>>(&args.front());
    // If spot 3 is selected, the line of spot 5 hides and the line of spot 3 stays as it is.
    if (selected && *selected && m_Spot && m_Spot->Data() && (*selected)->m_SpotID != m_Spot->Data()->m_SpotID)
        GetNode()->SetActive(false);
}
