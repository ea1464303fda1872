/*
 * Builds the ruin island's map from the island model and rebuilds it when the model changes.
 * CoStart prepares the camera and the window, then Load starts SetSpots, which creates or reuses
 * one scene object for each spot ID and has SetLineV2 draw the line to a boss that still has time
 * left. Refresh and focus requests arrive as queued events, delivered by Update, and restart the
 * matching routine under its own handle. The active dictionaries hold objects borrowed from the
 * resource manager, so an object is released and returned before its entry goes. Preferences
 * remember what has been presented: SetSpots writes the first-appearance keys, Release the two ID
 * sets.
 */
#include "scenes/ruin_island/ruin_island_scene.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/strings.h"
#include "data/modes/exploration_tables.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/world/camera.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/ruin_island/scene_spots.h"
#include "foundation/option.h"
#include "foundation/time_helpers.h"
#include "foundation/waits.h"
#include "ui/display/icons.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/ruin_island/ruin_island_battle_popups.h"
#include "ui/ruin_island/ruin_island_main.h"
#include "ui/ruin_island/ruin_island_spot_labels.h"

#include <cmath>
#include <numbers>

namespace {

CRuinIslandData& Island() { return *CDataManager::m_RuinIsland(); }

// Reads a comma-separated list as WriteIDs stores it. Empty parts are skipped and duplicates fall
// together, so "3,7,,7" gives 3 and 7.
std::set<int> ReadIDs(std::string_view key) {
    std::set<int> ids;
    for (const std::string& part : Split(Preferences().GetString(key), ',', EmptyParts::Skip)) {
        try {
            ids.insert(std::stoi(part));
        } catch (const std::exception&) {
            // A damaged entry is forgotten; the presentation plays again.
        }
    }
    return ids;
}

// Stores the IDs in ascending order, as "3,7,12". This only sets the value; the caller saves the
// preferences when it has written everything.
void WriteIDs(std::string_view key, const std::set<int>& ids) {
    std::vector<std::string> parts;
    for (const int id : ids) parts.push_back(std::to_string(id));
    Preferences().SetString(key, Join(parts, ","));
}

// Accepts an unset part, so callers can pass optional effects and objects without checking them.
void ShowPart(Handle<Node> part, bool shown) {
    if (part) part->SetActive(shown);
}

// Switches a spot and its separate label object together, so that no label stays over a hidden
// spot. It serves plain spots and bosses alike, and a spot may have no label.
template <class Spot>
void ShowWithLabel(const Handle<Spot>& spot, bool shown) {
    if (!spot) return;
    ShowPart(spot->m_MainObj, shown);
    if (const Handle<CUIRuinIslandBaseSpot> label = spot->m_CUIRuinIslandSpot) ShowPart(label->m_MainObj, shown);
}

}  // namespace

void CRuinIslandScene::OnCreated() {
    s_Instance = this;
    // The scene listens to its own queue, so a Notify from its own code also comes back to
    // HandleEvent.
    AttachEvent(this);
}

void CRuinIslandScene::OnDestroy() {
    // Only the registered scene clears the pointer; if another one has registered since, its
    // registration stays.
    if (s_Instance == this) s_Instance = nullptr;
}

// Events queued through Notify are handed out here, once a frame, not inside the call that raised
// them.
void CRuinIslandScene::Update() { m_Opserver.FlushEvents(); }

// Looks the lobby camera up until one is found and then keeps it. Each call also switches the
// scene's own camera off when it is not the controller's node, so that the two do not both stay
// active.
Handle<CLobbyCameraController> CRuinIslandScene::CameraController() {
    if (!m_CameraController) m_CameraController = CUIManager::Instance().GetLobbyCamera();
    if (m_SceneCamera && m_CameraController && m_SceneCamera != m_CameraController->GetNode())
        m_SceneCamera->SetActive(false);
    return m_CameraController;
}

void CRuinIslandScene::Start() { Run(CoStart()); }

Routine CRuinIslandScene::CoStart() {
    // Must be read before Load, because SetSpots uses these IDs to tell which bosses have already
    // made their entrance.
    m_SpawnedBossSpotIDs = ReadIDs(CRuinIslandData::m_SpawnedBossSpotKey);
    COption::Load();
    // Comes before Camera::Main() is asked below, so the scene's own camera has already been
    // switched off if the lobby's is in use.
    const auto camera = CameraController();
    if (const Handle<Canvas> labels = m_WorldUICanvas ? m_WorldUICanvas->GetComponent<Canvas>() : nullptr)
        labels->SetWorldCamera(Camera::Main());
    if (camera) camera->SetUseAcc(true);
    if (const Handle<CUIRoot> root = CUIRoot::Instance()) {
        root->DirectBlackPanel(true);
        root->LockBackground(false);
    }

    const Handle<CUIRuinIsland> window = CUIManager::Instance().GetUI<CUIRuinIsland>();
    if (window) window->Open();
    if (camera) camera->SetCameraMode(CLobbyCameraController::CAMERA_MODE::RUIN_ISLAND, m_LookAtRuinIslandMain, true);
    // Measured before Load, as SetLineV2 waits this long for the warning before a new boss's line
    // grows. Without a window the field's default of one second stays.
    if (window) m_WarningEffectWaitForSecond = CUtilUI::GetTotalParticlesDuration(window->m_WarningEffectObj);

    Load();
    // The island is built, and presented the first time, before it is read again; a refresh meanwhile builds it anew.
    while (m_CoSpotRefresh) co_await NextFrame();
    co_await Island().CoWeeklyCheckRequestInfo();
    co_await Island().CoDailyCheckRequestInfo();
    // Both run under their own handles, so that a focus asked for meanwhile starts the focus over.
    CExtension::StopAndStartCoroutine(this, m_CoSpotForcus, CoForcusBattle());
    while (m_CoSpotForcus) co_await NextFrame();
    CExtension::StopAndStartCoroutine(this, m_CoCheckExplorationComplete, CoCheckExplorationComplete());
    while (m_CoCheckExplorationComplete) co_await NextFrame();
}

// Shows the current grade's map and starts the spots over. An unknown grade, an empty map name or
// a sprite that is not found leaves the present picture, and the spots are still refreshed.
void CRuinIslandScene::Load() {
    const auto grade = ExplorationTables::Instance().m_dicExplorationTemplet.Find(Island().m_CurGrade);
    if (grade && !grade->ExplorationMap.empty() && m_MapSpriteRenderer) {
        if (const auto map = CResourceManager::Instance()->GetSpriteByBundleName(
                RESOURCE_TYPE::RT_RUIN_ISLAND_SPRITE, BundleNames::Tex_RuinIsland, grade->ExplorationMap))
            m_MapSpriteRenderer->SetSprite(map);
    }
    CExtension::StopAndStartCoroutine(this, m_CoSpotRefresh, SetSpots());
}

// Finds or creates the scene object for the builder's spot and gives it the new data. Bosses and
// plain spots have separate dictionaries because a boss shares the ID of the spot it came out of.
// The slot is a reference into the dictionary, so filling it also registers the object, and a slot
// that is still empty is tried again on the next refresh.
Handle<CRuinIslandBaseSpot> CRuinIslandScene::SetSpot(const CRuinIslandSpotDataBuilder& builder) {
    const Shared<CRuinIslandSpotData> data = builder.Build();
    Handle<CRuinIslandBaseSpot> spot;
    if (data->m_SpotType == EXPLORATION_SPOT_TYPE::BOSS) {
        Handle<CRuinIslandBossSpot>& slot = m_ActiveBossSpotByIDDic[data->m_SpotID];
        if (!slot)
            slot = CResourceManager::Instance()->GetPrefabObject<CRuinIslandBossSpot>(
                RESOURCE_TYPE::RT_RUIN_ISLAND_PREFAB, "CRuinIslandBossSpot");
        spot = slot;
    } else {
        Handle<CRuinIslandSpot>& slot = m_ActiveSpotByIDDic[data->m_SpotID];
        if (!slot)
            slot = CResourceManager::Instance()->GetPrefabObject<CRuinIslandSpot>(RESOURCE_TYPE::RT_RUIN_ISLAND_PREFAB,
                                                                                  "CRuinIslandSpot");
        spot = slot;
    }
    if (spot) spot->SetData(builder);
    return spot;
}

// Brings the scene in line with the model in a fixed order: stale spots go, plain spots are set
// and hidden, their first appearance plays if it has not yet, they are shown, and then the bosses
// follow one at a time. It can be stopped at any wait and started anew, since objects are found
// again by ID.
Routine CRuinIslandScene::SetSpots() {
    CRuinIslandData& island = Island();
    const std::vector<CRuinIslandSpotDataBuilder> plains = island.m_SpotDataDic.Values();
    // The first spot decides for the whole island. The empty island and the one with explorers
    // have separate keys, so each gets its own first presentation.
    const bool empty = !plains.empty() && plains.front().Build()->m_SpotState == EXPLORATION_SPOT_STATE::EMPTY;
    const std::string_view key =
        empty ? CRuinIslandData::m_FirstSpawnProductionEmptySpotKey : CRuinIslandData::m_FirstSpawnProductionSpotKey;
    const bool present = !Preferences().HasKey(key);

    // The places of an empty island go once explorers take their own.
    for (const int id : m_ActiveSpotByIDDic.Keys()) {
        // Spots still in the model keep their object; SetSpot below only gives them new data.
        if (island.m_SpotDataDic.contains(id)) continue;
        if (const Handle<CRuinIslandSpot> stale = m_ActiveSpotByIDDic.ValueOr(id)) {
            stale->Release();
            CResourceManager::Instance()->ReturnObject(stale->GetNode(), RESOURCE_TYPE::RT_RUIN_ISLAND_PREFAB);
        }
        m_ActiveSpotByIDDic.erase(id);
    }

    float wait = 1;
    for (const CRuinIslandSpotDataBuilder& builder : plains) {
        const auto spot = SetSpot(builder).As<CRuinIslandSpot>();
        if (!spot) continue;
        // Hidden even when nothing is presented; the loop after the wait shows them again.
        ShowWithLabel(spot, false);
        if (!present) continue;
        const Handle<Node> effect = empty ? spot->m_SpotEmptyStartEffectObj : spot->m_SpotStartEffectObj;
        ShowPart(effect, true);
        // The last spot's effect sets the wait for all of them, as they start together and are of
        // the same kind. The wait stays at one second if no spot was set.
        wait = CUtilUI::GetTotalParticlesDuration(effect);
    }

    const std::vector<CRuinIslandSpotDataBuilder> bosses = island.m_SpotBossDatatDic.Values();
    // With no boss left, the boss objects and their lines go at once. Otherwise they stay and are
    // reused by ID.
    if (bosses.empty()) ClearBossSpots();

    if (present) {
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_RUINISLAND_ADV_SPOT");
        co_await WaitSeconds(wait);
        // Written only after the wait, so a refresh that restarts the routine during the
        // presentation plays it again from the beginning.
        Preferences().SetString(key, "true");
    }

    for (const auto& spot : m_ActiveSpotByIDDic.Values()) {
        if (!spot) continue;
        ShowWithLabel(spot, true);
        ShowPart(empty ? spot->m_SpotEmptyStartEffectObj : spot->m_SpotStartEffectObj, false);
    }

    for (CRuinIslandSpotDataBuilder builder : bosses) {
        const Shared<CRuinIslandSpotData> boss = builder.Build();
        const Handle<CRuinIslandSpot> plain = m_ActiveSpotByIDDic.ValueOr(boss->m_SpotID);
        // A boss whose time has run out gets no object or line in this pass. Its plain spot is
        // marked finished instead, which the completion check at the end of this routine reads.
        if (!CExtension::IsRemainTime(boss->m_EndTime)) {
            if (plain && plain->Data()) plain->Data()->m_SpotState = EXPLORATION_SPOT_STATE::FINISH;
            continue;
        }
        const auto bossSpot = SetSpot(builder).As<CRuinIslandBossSpot>();
        if (!bossSpot || !plain) continue;
        builder.SetTargetTransform(bossSpot->GetNode());
        // A boss already seen, or already finished, gets a duration of 0: its line is full at
        // once, with no warning. A new one takes m_SliderDuration. Awaiting each call makes new
        // bosses come out one after another.
        const bool presented =
            m_SpawnedBossSpotIDs.contains(boss->m_SpotID) || boss->m_SpotState == EXPLORATION_SPOT_STATE::FINISH;
        co_await SetLineV2(plain, bossSpot, presented ? 0 : m_SliderDuration);
    }
    // Runs last, because the loop above may just have marked the final open spot as finished.
    co_await CoCheckExplorationComplete();
}

// Lays a line from the spot to its boss and shows the boss once the line is full. A duration above
// 0 adds the warning, the growing line and the boss's entrance effect; 0 goes straight to the end
// state.
Routine CRuinIslandScene::SetLineV2(Handle<CRuinIslandSpot> spot, Handle<CRuinIslandBossSpot> boss, float duration) {
    if (!spot || !boss || !boss->Data()) co_return;
    const Vec3 start = spot->GetNode()->Position();
    const Vec3 end = boss->m_MonsterSliderPos ? boss->m_MonsterSliderPos->Position() : boss->GetNode()->Position();
    ShowWithLabel(boss, false);

    const int id = spot->Data() ? spot->Data()->m_SpotID : boss->Data()->m_SpotID;
    // One line for each spot ID, kept across refreshes; only a new one is taken from the resource
    // manager and bound to the boss.
    Handle<CUIRuinIslandSlider>& line = m_ActiveSlidersBySpotIDDic[id];
    if (!line) {
        line = CResourceManager::Instance()->GetPrefabObject<CUIRuinIslandSlider>(RESOURCE_TYPE::RT_RUIN_ISLAND_PREFAB,
                                                                                  "CUIRuinIslandSlider");
        if (!line) co_return;
        line->SetData(boss);
    }
    line->GetNode()->SetParent(m_WorldLineCanvas, false);
    line->GetNode()->SetPosition(start);
    // The line is turned about its start to point at the boss: an end 3 to the right and 3 up
    // gives atan2(3, 3), which is 45 degrees.
    const float degrees = std::atan2(end.y - start.y, end.x - start.x) * 180 / std::numbers::pi_v<float>;
    line->GetNode()->SetLocalEulerAngles({0, 0, degrees});
    // The distance is in world units and the width in canvas units, so it is divided by the canvas
    // scale: 5 units at a scale of 0.01 make a width of 500. A missing canvas or a scale of 0 or
    // less counts as 1, which avoids dividing by zero. The height is kept.
    const float scale = m_WorldUICanvas ? m_WorldUICanvas->LocalScale().x : 1;
    if (const auto rect = RectTransform::Of(line->GetNode()))
        rect->SetSizeDelta({glm::length(end - start) / (scale > 0 ? scale : 1), rect->SizeDelta().y});
    if (line->m_Slider) line->m_Slider->SetValueWithoutNotify(0);

    if (duration > 0) {
        ShowPart(boss->m_SpotActiveEffectObj, false);
        CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_WEANING_PRODUCTION);
        co_await WaitSeconds(m_WarningEffectWaitForSecond);
    }
    line->RefreshLineSprite(boss->Data()->m_SpotState);
    for (float elapsed = 0; elapsed < duration && line; elapsed += Time::Delta()) {
        if (line->m_Slider) line->m_Slider->SetValueWithoutNotify(elapsed / duration);
        co_await NextFrame();
    }
    // The loop ends before it ever sets a full line, since elapsed stays below duration inside it,
    // and with a duration of 0 it does not run at all. This sets the end value in both cases.
    if (line && line->m_Slider) line->m_Slider->SetValueWithoutNotify(1);

    ShowWithLabel(boss, true);
    if (duration > 0) {
        boss->SpawnEffectStart();
        // Noted only after the entrance has played, so one that was cut short is presented again
        // on the next refresh.
        m_SpawnedBossSpotIDs.insert(boss->Data()->m_SpotID);
    }
}

void CRuinIslandScene::ClearSpots() {
    for (const auto& spot : m_ActiveSpotByIDDic.Values()) {
        if (!spot) continue;
        spot->Release();
        CResourceManager::Instance()->ReturnObject(spot->GetNode(), RESOURCE_TYPE::RT_RUIN_ISLAND_PREFAB);
    }
    m_ActiveSpotByIDDic.clear();
    ClearBossSpots();
}

// Takes the lines along with the bosses, since each line is bound to a boss object that is being
// returned. Emptying the dictionaries makes the next SetSpots fetch new objects.
void CRuinIslandScene::ClearBossSpots() {
    for (const auto& spot : m_ActiveBossSpotByIDDic.Values()) {
        if (!spot) continue;
        spot->Release();
        CResourceManager::Instance()->ReturnObject(spot->GetNode(), RESOURCE_TYPE::RT_RUIN_ISLAND_PREFAB);
    }
    m_ActiveBossSpotByIDDic.clear();
    for (const auto& line : m_ActiveSlidersBySpotIDDic.Values()) {
        if (!line) continue;
        line->Release();
        CResourceManager::Instance()->ReturnObject(line->GetNode(), RESOURCE_TYPE::RT_RUIN_ISLAND_PREFAB);
    }
    m_ActiveSlidersBySpotIDDic.clear();
}

// Focuses one battle: the first in the model's order that is either selected by ID or flagged.
// With several flagged, the others keep their flag for a later focus.
Routine CRuinIslandScene::CoForcusBattle() {
    CRuinIslandData& island = Island();
    Shared<CRuinIslandBattleData> chosen;
    for (const auto& battle : island.RuinIslandBattleDatas()) {
        if (battle && (battle->ID == island.CurrentSelectedBattleID || battle->IsForcus)) {
            chosen = battle;
            break;
        }
    }
    if (chosen) {
        // Of these two calls one does nothing: a battle with spot data belongs to a spot on the
        // map, one without it is a main boss and opens the popup.
        co_await CoForcusBattleSpot(chosen);
        co_await CoForcusMainBossBattle(chosen);
        chosen->IsForcus = false;
    }
    // Both requests are used up here, the flag above and the selection, so that the next focus
    // does not return to the same battle.
    island.CurrentSelectedBattleID = -1;
    co_await NextFrame();
}

Routine CRuinIslandScene::CoForcusBattleSpot(Shared<CRuinIslandBattleData> battle) {
    if (!battle || !battle->SpotData) co_return;
    const auto& data = *battle->SpotData;
    Handle<CUIRuinIslandBaseSpot> label;
    if (data.m_SpotType == EXPLORATION_SPOT_TYPE::BOSS) {
        if (const auto spot = m_ActiveBossSpotByIDDic.ValueOr(data.m_SpotID)) label = spot->m_CUIRuinIslandSpot;
    } else if (const auto spot = m_ActiveSpotByIDDic.ValueOr(data.m_SpotID)) {
        label = spot->m_CUIRuinIslandSpot;
    }
    // Goes through the label's own click handler, so a focus from code takes the same path as a
    // tap on the spot. If the spot is not on the map, nothing happens.
    if (label) label->OnClickSpot();
}

Routine CRuinIslandScene::CoForcusMainBossBattle(Shared<CRuinIslandBattleData> battle) {
    if (!battle || battle->SpotData) co_return;
    if (const auto popup = CUIManager::Instance().GetUI<CUIRuinIslandMainBossBattlePopup>()) popup->Open(battle);
}

// Asks the server to complete the exploration once every plain spot is finished; a single spot in
// another state, or without an object or data, ends the check. An island without spots does not
// count as complete, although no spot there is unfinished. Bosses count only through the state of
// their plain spot.
Routine CRuinIslandScene::CoCheckExplorationComplete() {
    if (m_ActiveSpotByIDDic.empty()) co_return;
    for (const auto& spot : m_ActiveSpotByIDDic.Values()) {
        if (!spot || !spot->Data() || spot->Data()->m_SpotState != EXPLORATION_SPOT_STATE::FINISH) co_return;
    }
    co_await Island().CoRequestCompleteExploration();
}

void CRuinIslandScene::HandleEvent(IEventType type, const EventArgs&) {
    switch (type) {
        // A new exploration may use the same spot IDs again, so the old ones are forgotten and its
        // bosses get their entrance.
        case IEventType::RUIN_ISLAND_EXPLORATION_START: m_SpawnedBossSpotIDs.clear(); break;
        case IEventType::RUIN_ISLAND_SPOT_REFRESH:
            // Stops a refresh still under way, so two of them never work on the same spots.
            CExtension::StopAndStartCoroutine(this, m_CoSpotRefresh, SetSpots());
            break;
        case IEventType::RUIN_ISLAND_SPOT_FOCUS:
            CExtension::StopAndStartCoroutine(this, m_CoSpotForcus, CoForcusBattle());
            break;
        case IEventType::RUIN_ISLAND_WEEKLY_CHECK_OK:
        case IEventType::RUIN_ISLAND_CHANGE_GRADE_OK: m_ActiveMainBossSet.clear(); break;
        default: break;
    }
}

// Does nothing unless the main window is open. The event is raised even if no camera was found, so
// that listeners can still leave the spot view.
void CRuinIslandScene::BackMainCamera() {
    if (!CUIManager::Instance().IsOpen<CUIRuinIsland>()) return;
    if (const auto camera = CameraController())
        camera->SetCameraMode(CLobbyCameraController::CAMERA_MODE::RUIN_ISLAND, m_LookAtRuinIslandMain, false);
    Notify(IEventType::RUIN_ISLAND_SPOT_BACK);
}

bool CRuinIslandScene::IsCameraRuinSpot() {
    const auto camera = CameraController();
    return camera && camera->CameraMode() == CLobbyCameraController::CAMERA_MODE::RUIN_ISLAND_SPOT;
}

// Replaces the set in memory with the stored one, so it belongs before new IDs are added.
void CRuinIslandScene::InitActiveMainBossData() { m_ActiveMainBossSet = ReadIDs(CRuinIslandData::m_ActiveMainBossKey); }

// A spot without an object or data counts as free, and so does an island without spots.
bool CRuinIslandScene::IsActiveSpot() const {
    for (const auto& spot : m_ActiveSpotByIDDic.Values())
        if (spot && spot->Data() && spot->Data()->m_SpotState != EXPLORATION_SPOT_STATE::EMPTY) return true;
    return false;
}

void CRuinIslandScene::Release() {
    ClearSpots();
    m_Opserver.Release();
    // The scene stores both sets only here, so IDs gathered since loading last beyond the scene
    // only if Release runs. Save comes after both writes and covers them together.
    WriteIDs(CRuinIslandData::m_SpawnedBossSpotKey, m_SpawnedBossSpotIDs);
    WriteIDs(CRuinIslandData::m_ActiveMainBossKey, m_ActiveMainBossSet);
    Preferences().Save();
}
