#pragma once

#include "base/ordered_map.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "engine/world/sprite_renderer.h"
#include "foundation/observer.h"
#include "presentation/camera/lobby_camera_controller.h"

#include <set>

class CRuinIslandBaseSpot;
class CRuinIslandBossSpot;
class CRuinIslandSpot;
class CRuinIslandSpotDataBuilder;
class CUIRuinIslandSlider;
struct CRuinIslandBattleData;

/// The ruin island's map over the lobby: the grade's island, a scene object for each spot and each sub-boss, and a
/// line from a spot to the boss that came out there. Its own event queue carries what the model, the windows and the
/// spots tell each other while it is loaded.
class CRuinIslandScene : public Behaviour, public IEventHandler {
public:
    static Handle<CRuinIslandScene> Instance() { return s_Instance; }

    void AttachEvent(IEventHandler* handler) { m_Opserver.AttachEvent(handler); }
    void DetachEvent(IEventHandler* handler) { m_Opserver.DetachEvent(handler); }
    void Notify(IEventType type, EventArgs args = {}) { m_Opserver.NotifyByQueue(type, std::move(args)); }
    void HandleEvent(IEventType type, const EventArgs& args) override;

    Handle<CLobbyCameraController> CameraController();
    /// Back to the whole island, when the main window is open.
    void BackMainCamera();
    bool IsCameraRuinSpot();
    void InitActiveMainBossData();
    /// Some explorer's spot is not free.
    bool IsActiveSpot() const;
    /// Stores what has been presented, and lets the spots go.
    void Release();

    Handle<Node> m_SceneCamera;
    Handle<Node> m_RootTrans;
    Handle<Node> m_WorldUICanvas;
    Handle<Node> m_WorldLineCanvas;
    Handle<Node> m_LookAtRuinIslandMain;
    Handle<SpriteRenderer> m_MapSpriteRenderer;
    float m_SliderDuration = 1;

    OrderedMap<int, Handle<CRuinIslandSpot>> m_ActiveSpotByIDDic;
    OrderedMap<int, Handle<CRuinIslandBossSpot>> m_ActiveBossSpotByIDDic;
    OrderedMap<int, Handle<CUIRuinIslandSlider>> m_ActiveSlidersBySpotIDDic;
    std::set<int> m_SpawnedBossSpotIDs;
    std::set<int> m_ActiveMainBossSet;
    float m_WarningEffectWaitForSecond = 1;

    REFLECT(CRuinIslandScene, Optional(m_SceneCamera), m_RootTrans, m_WorldUICanvas, m_WorldLineCanvas,
            m_LookAtRuinIslandMain, m_MapSpriteRenderer, m_SliderDuration)

protected:
    void OnCreated() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine CoStart();
    void Load();
    Handle<CRuinIslandBaseSpot> SetSpot(const CRuinIslandSpotDataBuilder& builder);
    Routine SetSpots();
    Routine SetLineV2(Handle<CRuinIslandSpot> spot, Handle<CRuinIslandBossSpot> boss, float duration);
    void ClearSpots();
    void ClearBossSpots();
    Routine CoForcusBattle();
    Routine CoForcusBattleSpot(Shared<CRuinIslandBattleData> battle);
    Routine CoForcusMainBossBattle(Shared<CRuinIslandBattleData> battle);
    Routine CoCheckExplorationComplete();

    static inline Handle<CRuinIslandScene> s_Instance;

    Handle<CLobbyCameraController> m_CameraController;
    CBaseOpserver m_Opserver;
    RoutineHandle m_CoSpotRefresh;
    RoutineHandle m_CoSpotForcus;
    RoutineHandle m_CoCheckExplorationComplete;
};
