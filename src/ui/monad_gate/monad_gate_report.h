#pragma once

#include "data/modes/monad_gate_records.h"
#include "data/table.h"
#include "engine/scene/routine.h"
#include "features/progression/missions/mission_data.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <map>
#include <vector>

class CUIDisplayItem;
class CUIItemThumbnailSlot;
class CUIMonadGateArtifactListScrollView;
class CUIToggleGroup;
class Image;
class RectTransform;
class Slider;
class Text;
struct CUIMonadGateArtifactListScrollCellData;

/// One level of the report: the reward it pays and whether it is reached or taken.
struct MonadGateReporData {
    int m_Level = 0;
    Shared<CUIDisplayItem> m_Data;
    MISSION_TASK_STATUS m_TaskStatus{};
};

namespace MonadGateReportRules {
/// The index of the task the report stands at: the later of the first in progress and the last reached; with
/// `orDone`, the last taken when there is neither. -1 for none.
int CurrentIndex(const MissionTasks& tasks, bool orDone);
/// The level the report shows for that task: one past the last when the last is reached.
int LevelOf(const MissionTasks& tasks, int index);
/// The progress inside a task's step, from the threshold before it.
float StepFraction(const MissionTasks& tasks, int index, int64_t value);
}  // namespace MonadGateReportRules

class CUIMonadGateReportScrollCell : public CUIReuseCell<MonadGateReporData> {
public:
    void UpdateContent(const MonadGateReporData& data) override;
    void ShowEffect() { m_Effect->SetActive(true); }
    const MonadGateReporData& GetData() const { return m_Data; }

private:
    Handle<Node> m_Light;
    Handle<Text> m_Level;
    Handle<CUIItemThumbnailSlot> m_Reward;
    Handle<Node> m_RedDot;
    /// Marks a reward to take; the whole cell takes the tap. Found by its name rather than bound: the reward slot's
    /// own root binds the first m_Button above it, and that would be this one.
    Handle<Node> m_Button;
    Handle<Node> m_Effect;
    MonadGateReporData m_Data;

    REFLECT(CUIMonadGateReportScrollCell, m_Light, m_Level, m_Reward, m_RedDot, m_Effect)
};

class CUIMonadGateReportScrollView : public CUIReuseScrollView<MonadGateReporData> {
public:
    void SetScrollonValueChanged(std::function<void(Vec2)> listener);
    void ShowEffect(int level);
    Handle<RectTransform> ContentRect() const;

    REFLECT(CUIMonadGateReportScrollView)
};

/// The theme's report: its level, the progress inside it, the reward of every level over a gauge of all of them,
/// and what the theme is. A gain since the player last looked fills the gauges first. Any reached reward is taken
/// with all the others.
class CUIMonadGateReportPopup : public CUIWindow {
public:
    void Open() { OpenUI(); }
    void OnClickScrollCell(const MonadGateReporData& data);
    void OnClickArtifactReport();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void Init();
    void UpdateScroll(bool animating);
    void UpdateUI();
    void UpdateThemeInfo();
    Handle<RectTransform> Content();
    float TotalPosition(int index);
    void ShowStep(int index, double value);
    Routine CoLevelUpAnim();
    Routine CoReceive(std::vector<int> ids, MISSION_CATEGORY_TYPE category);

    Handle<Text> m_Level;
    Handle<Text> m_ThemaName;
    Handle<Text> m_Desc;
    Handle<Text> m_CurrentExpGauge;
    Handle<Slider> m_CurrentExpBar;
    Handle<Slider> m_TotalExpBar;
    Handle<RectTransform> m_StartPos;
    Handle<RectTransform> m_Content;
    Handle<Node> m_CurrentExpEffect;
    Handle<CUIMonadGateReportScrollView> m_ScrollView;
    bool m_IsResetScrollView = false;
    bool m_ListensToScroll = false;
    Shared<CMissionData> m_MissionData;
    MissionTasks m_MissionTask;

    REFLECT(CUIMonadGateReportPopup, m_Level, m_ThemaName, m_Desc, m_CurrentExpGauge, m_CurrentExpBar, m_TotalExpBar,
            m_StartPos, Optional(m_Content), m_CurrentExpEffect, m_ScrollView, OnClickArtifactReport)
};

/// One tab of the artifact collection: a region of the theme, or all of them.
class CUIMonadGateArtifactListTap : public Behaviour {
public:
    void SetData(int regionID, Row<CMonadGateArtifactTemplet> first);
    int GetArtifactRegionID() const { return m_ArtifactRegionID; }

    bool m_All = false;

private:
    Handle<Image> m_Icon;
    int m_ArtifactRegionID = 0;

    REFLECT(CUIMonadGateArtifactListTap, m_All, Optional(m_Icon))
};

/// The theme's artifacts by region, the collected ones first; the one tapped shows what each of its levels does.
class CUIMonadGateArtifactListPopup : public CUIWindow {
public:
    void Open() { OpenUI(); }
    void OnClickToggleSelelct(int index);
    void OnClickCellItem(const Shared<CUIMonadGateArtifactListScrollCellData>& data);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    int ActiveRegion() const { return m_ActiveArifactRegion; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void Release() override;

private:
    void InitData();
    void UpdateUI();
    void UpdateArtifactDesc(Row<CMonadGateArtifactTemplet> artifact);
    void UpdateArtifactCountUI();

    Handle<CUIToggleGroup> m_ToggleGroup;
    std::vector<Handle<CUIMonadGateArtifactListTap>> m_Tabs;
    Handle<Text> m_ArifactTotalCount;
    Handle<CUIMonadGateArtifactListScrollView> m_ScrollView;
    Handle<Text> m_SelectArtifactName;
    std::vector<Handle<Text>> m_SelectArtifactDescList;
    Handle<Node> m_None;
    int m_ActiveArifactRegion = -1;
    std::vector<std::pair<int, RowList<CMonadGateArtifactTemplet>>> m_Data;

    REFLECT(CUIMonadGateArtifactListPopup, m_ToggleGroup, m_Tabs, m_ArifactTotalCount, m_ScrollView,
            m_SelectArtifactName, m_SelectArtifactDescList, m_None, OnClickToggleSelelct)
};
