#pragma once

#include "base/date_time.h"
#include "data/enums/mission_enums.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"

#include <vector>

class RectTransform;
class Slider;
class Text;

namespace MonadGateRules {
/// The weekly summary: tasks whose reward is taken, the completion task counting as one more.
struct WeeklySummary {
    int Done = 0;
    int Total = 1;
    bool Claimable = false;
};
WeeklySummary SummariseWeekly(MISSION_CATEGORY_TYPE weekly, MISSION_CATEGORY_TYPE complete);
/// Whether the singularity's gate effect plays again: a new season row, or more days gone than a season lasts.
bool IsGateEffectDue(DateTime lastShown, int storedSeasonID, DateTime now, int seasonID, int seasonDays);
}  // namespace MonadGateRules

/// The hall before the gate, for the monad gate and for the singularity: its buttons float over the scene's objects,
/// most of them send the camera to an object, and the scene opens the popup of that object when the camera arrives.
/// While a route is being played the player never sees it: the node map opens in its place.
class CUIMonadGate : public CUIWindow {
public:
    /// The music of a face of the hall; the singularity's hub plays the singularity's.
    static std::string MusicOf(bool singularity) { return singularity ? "Remains_03" : "Monadgate"; }

    void Open();
    /// The route has started for the first time today: the gate opens before the node map.
    void OpenLobbyToNodeShowEffect();
    void UpdateUI();
    void UpdateMode();
    void UpdateTopMenu();
    void UpdateSingularityNoti();
    void MoveMonadGateLobby();

    void OnClicRouteSelectPopup();
    void OnClickGradePopup();
    void OnClickEnchantPopup();
    void OnClickReportPopup();
    void OnClickWeeklyMissionPopup();
    void OnClickWeeklyMissionDesc();
    void OnClickSingularityMain();
    void OnClickGrowthEnhance();
    void OnClickLeaderSkill() {}
    void OnClickRankingReport();
    void OnClickChangeMode();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override;
    bool OnTopMenuBackStep() override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void LateUpdate() override;
    bool IsSingularity() const;
    void UpdateMonadGate();
    void UpdateSingularity();
    void UpdateWeeklyMission(MISSION_CATEGORY_TYPE weekly, MISSION_CATEGORY_TYPE complete);
    /// Hides the lobby's widgets and sends the camera to an object.
    void MoveCamera(int mode, std::function<void()> arrived = {});
    void ShowLobby();
    void EnterRouteSelect();
    bool CheckSingularityEffect();
    void EnterSingularity();
    Routine CoThemeStart();
    Routine Co_UpdateRemainTime();
    Routine CheckRankAndReward();
    Routine ShowLobbyTonodeEffect();
    /// The gate's opening is over, played out or cut short: the back step and the music are the player's again.
    void EndLobbyToNodeEffect();
    Routine ShowSingularityGateEffect();

    Handle<Node> m_ParentObj;
    Handle<Text> m_GradeLevel;
    Handle<Slider> m_MissionSlider;
    Handle<Text> m_MissionCount;
    Handle<Node> m_MissionRedDotObj;
    Handle<Node> m_ReportRedDotObj;
    Handle<Node> m_EnchantRedDotObj;
    Handle<Node> m_SingularityGateRedDotObj;
    Handle<Node> m_SingularityEquipRedDotObj;
    std::vector<Handle<Node>> m_ModeBases;
    std::vector<Handle<Node>> m_ModeTitles;
    Handle<Node> m_SingularityGateLock;
    std::vector<Handle<RectTransform>> m_HudTexts;
    std::vector<Handle<RectTransform>> m_BossHudTexts;
    Handle<Node> m_SingularityRemainTime;
    Handle<Text> m_SingularityRemainTimeText;
    bool m_MonadGateLobbyEffect = false;
    RoutineHandle m_CoLobbyToNode;
    bool m_bGateMusicPaused = false;
    TopMenuMask m_MondaNormalTopMenu;
    TopMenuMask m_MondaSingularityTopMenu;
    DateTime m_NextSingularityStartTime;
    RoutineHandle m_CoNextSingularity;
    bool m_bLeaving = false;

    REFLECT(CUIMonadGate, m_ParentObj, m_GradeLevel, m_MissionSlider, m_MissionCount, m_MissionRedDotObj,
            m_ReportRedDotObj, m_EnchantRedDotObj, Optional(m_SingularityGateRedDotObj),
            Optional(m_SingularityEquipRedDotObj), m_ModeBases, m_ModeTitles, Optional(m_SingularityGateLock),
            m_HudTexts, Optional(m_BossHudTexts), Optional(m_SingularityRemainTime),
            Optional(m_SingularityRemainTimeText), OnClicRouteSelectPopup, OnClickGradePopup, OnClickEnchantPopup,
            OnClickReportPopup, OnClickWeeklyMissionPopup, OnClickWeeklyMissionDesc, OnClickSingularityMain,
            OnClickGrowthEnhance, OnClickLeaderSkill, OnClickRankingReport, OnClickChangeMode, UpdateSingularityNoti)
};
