/*
 * Shows the report's progress as mission tasks with rising thresholds, lets the player take the
 * rewards, and holds a second window with the artifacts by region. Opening the report loads the
 * tasks, then either plays a cached gain as an animation or draws the present state at once. Both
 * ways use the same rules for the current task, its level and the filled share, so they settle on
 * the same picture. Taking rewards sends the completed tasks in one request and redraws from the
 * task list. The artifact window groups its rows once per opening, and each tab choice rebuilds
 * the list, the description and the count from those groups.
 */
#include "ui/monad_gate/monad_gate_report.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/items/reward_tables.h"
#include "data/missions/mission_tables.h"
#include "data/modes/monad_gate_tables.h"
#include "engine/scene/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/toggle.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/monad_gate/monad_gate_artifact_nodes.h"
#include "ui/monad_gate/monad_gate_artifact_setting.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>
#include <cmath>

using enum MISSION_TASK_STATUS;

namespace {

Handle<CMonadGateData> ReportGate() { return CDataManager::MonadGateData(); }

void PlayReportSound(const std::string& name) {
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, name);
}

// Searches from the end and gives -1 when no task has the status, which the callers use as "none".
int LastIndexOf(const MissionTasks& tasks, MISSION_TASK_STATUS status) {
    for (int index = int(tasks.size()) - 1; index >= 0; --index)
        if (tasks[size_t(index)]->TaskStatus == status) return index;
    return -1;
}

int IndexOfTask(const MissionTasks& tasks, int taskID) {
    for (size_t index = 0; index < tasks.size(); ++index)
        if (tasks[index]->MissionTaskID() == taskID) return int(index);
    return -1;
}

// An index out of range gives 0. The first step therefore starts from zero, as its callers ask for
// index - 1.
int64_t Threshold(const MissionTasks& tasks, int index) {
    return index >= 0 && size_t(index) < tasks.size() ? tasks[size_t(index)]->Templet->Value : 0;
}

/// The report's level reads the same in every language.
std::string LevelText(int level) { return Format("Lv.{0}", level); }

/// The last reached, or else the last taken.
int ReachedIndex(const MissionTasks& tasks) {
    // Done, done, completed, in progress gives 2, and still 2 once that reward is taken. With
    // nothing reached the result is -1.
    const int reached = LastIndexOf(tasks, MST_COMPLETED);
    return reached != -1 ? reached : LastIndexOf(tasks, MST_DONE);
}

}  // namespace

// Picks the task whose step the report shows: the later of the first one in progress and the last
// one completed. Done, completed, in progress, in progress gives 2; done, completed, completed
// also gives 2. When all are done the result is -1, or the last index if orDone is set.
int MonadGateReportRules::CurrentIndex(const MissionTasks& tasks, bool orDone) {
    int progress = -1;
    for (size_t index = 0; index < tasks.size() && progress == -1; ++index)
        if (tasks[index]->TaskStatus == MST_PROGRESS) progress = int(index);
    const int current = std::max(progress, LastIndexOf(tasks, MST_COMPLETED));
    return current != -1 || !orDone ? current : LastIndexOf(tasks, MST_DONE);
}

// Levels start at 1 and each task leads to the next one. With five tasks, the last one in progress
// means level 5, and completed means level 6. An index of -1 gives 0.
int MonadGateReportRules::LevelOf(const MissionTasks& tasks, int index) {
    const int count = int(tasks.size());
    // The test for index >= 0 matters for an empty list, where count - 1 is -1 as well and would
    // match an index of -1.
    if (index == count - 1 && index >= 0 && tasks[size_t(index)]->TaskStatus == MST_COMPLETED) return count + 1;
    return index + 1;
}

// With the thresholds 100 and 250, a value of 175 in the second step gives 75 / 150, or 0.5. A
// step without length, such as one from an index out of range, counts as full and avoids a
// division by zero.
float MonadGateReportRules::StepFraction(const MissionTasks& tasks, int index, int64_t value) {
    const int64_t from = Threshold(tasks, index - 1);
    const int64_t step = Threshold(tasks, index) - from;
    return step > 0 ? std::clamp(float(value - from) / float(step), 0.0f, 1.0f) : 1.0f;
}

// A level of the report

void CUIMonadGateReportScrollCell::UpdateContent(const MonadGateReporData& data) {
    // Looked up once and kept while the cell is reused. The cell needs a child of this name, since
    // the button is used below without a check.
    if (!m_Button) m_Button = GetNode()->FindByName("Take");
    m_Data = data;
    // A reused cell may still show the effect of the level it held before.
    m_Effect->SetActive(false);
    m_Level->SetText(std::to_string(data.m_Level));
    if (data.m_Data) m_Reward->SetData(data.m_Data);
    m_Light->SetActive(false);
    m_Button->SetActive(false);
    // The status alone decides the look: in progress is dimmed, completed gets the red dot and the
    // button, done gets the check and the light.
    m_Reward->SetDim(data.m_TaskStatus == MST_PROGRESS);
    m_Reward->SetCheck(data.m_TaskStatus == MST_DONE);
    m_RedDot->SetActive(data.m_TaskStatus == MST_COMPLETED);
    m_Button->SetActive(data.m_TaskStatus == MST_COMPLETED);
    m_Light->SetActive(data.m_TaskStatus == MST_DONE);
}

void CUIMonadGateReportScrollView::SetScrollonValueChanged(std::function<void(Vec2)> listener) {
    // Each call adds one more listener, and without a scroll view the listener is dropped. The
    // caller has to wait for the list to be shown and call once.
    if (m_ScrollRect) m_ScrollRect->OnValueChanged.Add(std::move(listener));
}

Handle<RectTransform> CUIMonadGateReportScrollView::ContentRect() const {
    return m_ScrollRect ? m_ScrollRect->Content : nullptr;
}

// Reaches only the cells active at the moment; a level scrolled out of view gets no effect.
void CUIMonadGateReportScrollView::ShowEffect(int level) {
    for (const auto& cell : GetComponentsInChildren<CUIMonadGateReportScrollCell>())
        if (cell->GetNode()->IsActiveInTree() && cell->GetData().m_Level == level) cell->ShowEffect();
}

// The report

TextHash CUIMonadGateReportPopup::GetWindowNameID() {
    return Symbol::GetCustomHashCode("SYS_MONAD_GATE_LOBBY_OBJECT_NAME_04");
}

void CUIMonadGateReportPopup::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_STAMINA, TT_CREDIT, TT_ALL_CRISTAL};
}

void CUIMonadGateReportPopup::OnAwake() {
    m_ScrollView->OnClickAction = Guard([this](const MonadGateReporData& data) { OnClickScrollCell(data); });
}

void CUIMonadGateReportPopup::Init() {
    m_CurrentExpEffect->SetActive(false);
    // Lets the next UpdateScroll jump to the right cell once; later refreshes do not jump.
    m_IsResetScrollView = true;
    m_MissionData = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_REPORT);
    // Without mission data the task list is empty, which also keeps OnOpen from starting the
    // animation.
    m_MissionTask = m_MissionData ? ReportGate()->GetReportTasks() : MissionTasks();
}

void CUIMonadGateReportPopup::OnOpen() {
    CUIWindow::OnOpen();
    if (!m_ListensToScroll) {
        // The list makes its scroll view when it is first shown.
        m_ListensToScroll = true;
        // Puts the total bar back to the first place among its siblings at every scroll.
        m_ScrollView->SetScrollonValueChanged(Guard([this](Vec2) { m_TotalExpBar->GetNode()->SetSiblingIndex(0); }));
    }
    Init();
    // The animation reads a task without checking for an empty list, so it may start only when
    // there is one.
    if (ReportGate()->IsRefreshCacheReportExp() && !m_MissionTask.empty())
        Run(CoLevelUpAnim());
    else
        UpdateUI();
}

void CUIMonadGateReportPopup::OnClose() {
    // A gain cut short by a change of scene leaves no block behind.
    CUIManager::Instance().ReleaseBlockWindow(Handle<Object>(this));
}

void CUIMonadGateReportPopup::UpdateScroll(bool animating) {
    std::vector<MonadGateReporData> levels;
    // A new report is at level 1, so the first threshold leads to level 2.
    int level = 2;
    const int theme = ReportGate()->GetThemeID();
    // The levels go up with the thresholds, whatever the table's order.
    auto rows = MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_REPORT, theme);
    std::ranges::stable_sort(rows, {}, [](const auto& row) { return row->Value; });
    for (const auto& row : rows) {
        const auto reward = RewardTables::Instance().GetRewardTemplet(row->RewardID);
        if (!reward) {
            CDebug::Log(Format("RewardTemplet ID : {0} = null", row->RewardID));
            continue;
        }
        const auto items = CUtilUI::GetDisplayItemListFromRewardID(row->RewardID);
        if (items.empty()) {
            // Serves the log line only; an empty group list is written as 0.
            const int group = reward->StaticGroupIDList.empty() ? 0 : reward->StaticGroupIDList.front();
            CDebug::Log(Format("groupItemTemplet[0].GroupID : {0} = null", group));
            continue;
        }
        const int index = IndexOfTask(m_MissionTask, row->ID);
        if (index == -1) {
            CDebug::Log(Format("MissionTask ID : {0} = null", row->ID));
            continue;
        }
        // The number moves on only with a row that is added, so the shown levels have no gaps. Of
        // several reward items, the first stands for the level.
        levels.push_back({level++, items.front(), m_MissionTask[size_t(index)]->TaskStatus});
    }
    std::ranges::stable_sort(levels, {}, &MonadGateReporData::m_Level);
    m_ScrollView->SetData(levels, false, m_IsResetScrollView);
    // TotalPosition divides by the content's width, so the layout has to be up to date before the
    // bars are set.
    if (const Handle<RectTransform> content = Content()) RebuildLayoutNow(content);
    if (!m_IsResetScrollView) return;
    m_IsResetScrollView = false;
    // Before an animation the list stands one cell ahead of the task where the gain began: task 3
    // gives cell 2. A result of -1 becomes cell 0.
    const int first = animating ? IndexOfTask(m_MissionTask, ReportGate()->GetCacheReportMissionTaskID()) - 1
                                : ReachedIndex(m_MissionTask);
    m_ScrollView->GotoCell(std::max(first, 0), JumpOffset::First);
}

Handle<RectTransform> CUIMonadGateReportPopup::Content() {
    // The list makes its content when it is first shown.
    if (!m_Content) m_Content = m_ScrollView->ContentRect();
    return m_Content;
}

// Gives the share of the total bar up to a task's mark. With ten tasks, a width of 1000 and a
// start at 50, index 3 gives 0.05 + 0.3 = 0.35. Nothing reached gives 0, and an empty list returns
// before the division.
float CUIMonadGateReportPopup::TotalPosition(int index) {
    if (index < 0 || m_MissionTask.empty()) return 0;
    const auto content = Content();
    const float width = content ? content->Size().x : 0;
    const float start = width > 0 ? m_StartPos->AnchoredPosition().x / width : 0;
    return start + float(index) / float(m_MissionTask.size());
}

// Bar and text count inside the step and not from zero. With the thresholds 100 and 250, a value
// of 175.6 reads "75 / 150" and fills half the bar; the fraction is cut off, so the animation
// shows whole points.
void CUIMonadGateReportPopup::ShowStep(int index, double value) {
    const int64_t from = Threshold(m_MissionTask, index - 1);
    m_CurrentExpBar->SetValue(MonadGateReportRules::StepFraction(m_MissionTask, index, int64_t(value)));
    m_CurrentExpGauge->SetText(
        Format("{0} / {1}", int64_t(std::floor(value)) - from, Threshold(m_MissionTask, index) - from));
}

void CUIMonadGateReportPopup::UpdateUI() {
    UpdateScroll(false);
    UpdateThemeInfo();
    const int count = int(m_MissionTask.size());
    // Also true for an empty list, which then shows full bars and level 1. With five tasks done
    // the level is 6.
    if (std::ranges::all_of(m_MissionTask, [](const auto& task) { return task->TaskStatus == MST_DONE; })) {
        m_CurrentExpBar->SetValue(1);
        m_TotalExpBar->SetValue(1);
        m_Level->SetText(LevelText(count + 1));
        return;
    }
    // The total bar stops at the mark of the last reached task; progress inside a step appears in
    // the other bar.
    m_TotalExpBar->SetValue(TotalPosition(ReachedIndex(m_MissionTask)));
    const int current = MonadGateReportRules::CurrentIndex(m_MissionTask, false);
    // The step bar and the level keep what they showed when no task is in progress or completed.
    if (current == -1) return;
    ShowStep(current, double(m_MissionTask[size_t(current)]->CurrentValue));
    m_Level->SetText(LevelText(MonadGateReportRules::LevelOf(m_MissionTask, current)));
}

void CUIMonadGateReportPopup::UpdateThemeInfo() {
    const auto theme = ReportGate()->GetCurrentThemeTemplet();
    if (!theme) return;
    m_ThemaName->SetText(GetML("SYS_MONAD_GATE_THEME", GetML(theme->MonadGateThemeName)));
    m_Desc->SetText(GetML(theme->MonadReportDesc));
}

// Plays the gain in two parts. First the step bar runs from the cached value to the present one,
// raising the level at each threshold. Then, if a level was gained, the total bar moves to its new
// mark and lights up the cells it passes. The task list must not be empty.
Routine CUIMonadGateReportPopup::CoLevelUpAnim() {
    CUIManager& ui = CUIManager::Instance();
    // Released at the end of this routine, or by OnClose if the routine does not get that far.
    ui.RegisterBlockWindow(Handle<Object>(this));
    // Comes before the bars are set, since their positions depend on the content that this lays
    // out.
    UpdateScroll(true);
    UpdateThemeInfo();
    const auto gate = ReportGate();
    // A reference to the window's own list, read again after each wait, and not a copy.
    const MissionTasks& tasks = m_MissionTask;
    const int count = int(tasks.size());
    // An unknown id falls back to the first task. The index below may stay -1, which starts the
    // total bar at 0.
    const int start = std::max(IndexOfTask(tasks, gate->GetCacheReportMissionTaskID()), 0);
    const int reachedBefore = IndexOfTask(tasks, gate->GetCacheTotalReportMissionTaskID());
    double value = double(gate->GetCacheReportValue());
    int filling = start;
    int level = start + 2 == count && tasks[size_t(start)]->TaskStatus == MST_COMPLETED ? count : start + 1;
    m_TotalExpBar->SetValue(TotalPosition(reachedBefore));
    ShowStep(filling, value);
    m_Level->SetText(LevelText(level));

    const int target = std::max(MonadGateReportRules::CurrentIndex(tasks, false), 0);
    const double targetValue = double(tasks[size_t(target)]->CurrentValue);
    // The count stops at the target's own threshold even if the value lies beyond it. From 100 to
    // a value of 500 with the threshold 400, it runs at 400 a second and ends after 0.75 seconds.
    const double end = std::min(targetValue, double(tasks[size_t(target)]->Templet->Value));
    const double rate = targetValue - value;  // the whole gain takes a second
    PlayReportSound("UI_Infiltrate_BossThumbnail");
    bool gained = false;
    while (value < end && rate > 0) {
        co_await EndOfFrame();
        value = std::min(value + rate * Time::Delta(), end);
        // One threshold a frame; the settling below puts the level right if the last frame passed two.
        if (value >= double(Threshold(tasks, filling))) {
            // The last task has no step after it, so the index stays where it is and in range.
            if (filling + 1 < count) ++filling;
            m_Level->SetText(LevelText(++level));
            gained = true;
            PlayReportSound("UI_Effect_Char_Transcendent");
        }
        ShowStep(filling, value);
    }
    // Settles on the real value and level by the rules UpdateUI uses, whatever the frames above
    // showed.
    ShowStep(target, targetValue);
    m_Level->SetText(LevelText(MonadGateReportRules::LevelOf(tasks, target)));
    // A gain inside one step leaves the total bar alone, since that bar moves from mark to mark.
    if (gained) {
        m_CurrentExpEffect->SetActive(true);
        const float goal = TotalPosition(ReachedIndex(tasks));
        float total = m_TotalExpBar->Value();
        // One and a half times the distance per second, so the move takes about 0.67 seconds
        // whatever its length: from 0.2 to 0.5 it runs at 0.45.
        const float speed = 1.5f * (goal - total);
        int effect = start;
        // Starts with the task that was being filled, the first one the gain can have completed.
        float mark = TotalPosition(effect);
        PlayReportSound("UI_Infiltrate_BossThumbnail");
        while (total < goal && speed > 0) {
            co_await EndOfFrame();
            total = std::min(total + speed * Time::Delta(), goal);
            m_TotalExpBar->SetValue(total);
            if (total < mark) continue;
            // Task 0 belongs to the cell of level 2, hence the offset of two.
            m_ScrollView->ShowEffect(effect + 2);
            mark = TotalPosition(++effect);
            PlayReportSound("UI_Effect_Char_Transcendent");
        }
        m_TotalExpBar->SetValue(goal);
    }
    // Has to come last: the start of the animation is read from these cached values.
    gate->InitCacheReportExp();
    CUIManager::Instance().ReleaseBlockWindow(Handle<Object>(this));
}

// The tapped cell does not matter: one tap takes the rewards of all completed tasks. The statuses
// come from the mission manager at that moment and not from the window's list.
void CUIMonadGateReportPopup::OnClickScrollCell(const MonadGateReporData&) {
    const auto missions = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_REPORT);
    if (!missions) return;
    std::vector<int> ids;
    bool equipment = false;
    for (const auto& task : missions->MissionTaskList) {
        if (task->TaskStatus != MST_COMPLETED) continue;
        ids.push_back(task->MissionTaskID());
        equipment |= CUtilUI::IsExistItemTypeFromReward(task->Templet->RewardID, ITEM_TYPE::IT_EQUIP);
    }
    if (ids.empty()) return;
    // A full inventory matters only if some reward holds equipment, but then nothing at all is
    // requested, not even the other rewards.
    if (equipment && CPlayer::ItemInventory().IsInventoryFull(true)) return;
    Run(CoReceive(std::move(ids), MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_REPORT));
}

// The ids are taken by value because the routine outlives the call that started it.
Routine CUIMonadGateReportPopup::CoReceive(std::vector<int> ids, MISSION_CATEGORY_TYPE category) {
    CWebREQ_MissionTaskReward request;
    request.Type = category;
    request.TaskIDList = std::move(ids);
    const auto answer = co_await CNetwork::Request(request);
    // Without an answer or without results the window stays as it is.
    if (!answer || answer->ResultInfoList.empty()) co_return;
    const auto rewards = CUIManager::Instance()
                             .OpenReward(answer->ResultInfoList, true)
                             ->SetTitle(GetML("SYS_MISSION_MONAD_GATE_REPORT_REWARD_NOTICE"));
    // Redraws behind the reward window without a jump in the list. The top menu follows once the
    // reward window has given its result.
    UpdateUI();
    co_await rewards->RewardResult();
    CUIManager::Instance().UpdateTopMenuProperty();
}

void CUIMonadGateReportPopup::OnClickArtifactReport() {
    CUIManager::Instance().GetUI<CUIMonadGateArtifactListPopup>()->Open();
}

// The artifact collection

void CUIMonadGateArtifactListTap::SetData(int regionID, Row<CMonadGateArtifactTemplet> first) {
    // The region is kept even when there is no icon to set, as the tab's choice depends on it.
    m_ArtifactRegionID = regionID;
    if (m_Icon && first)
        m_Icon->SetSprite(
            CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, first->ArtifactImage));
}

TextHash CUIMonadGateArtifactListPopup::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MONAD_GATE_REPORT"); }

void CUIMonadGateArtifactListPopup::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE};
}

void CUIMonadGateArtifactListPopup::OnAwake() {
    m_ScrollView->OnClickAction =
        Guard([this](const Shared<CUIMonadGateArtifactListScrollCellData>& data) { OnClickCellItem(data); });
}

void CUIMonadGateArtifactListPopup::OnOpen() {
    CUIWindow::OnOpen();
    InitData();
    UpdateUI();
}

void CUIMonadGateArtifactListPopup::Release() {
    m_ScrollView->Release();
    CUIWindow::Release();
}

// Groups the artifacts by region in the order the regions first appear: rows of the regions 2, 1,
// 2 give region 2 with two rows, then region 1 with one. The tabs follow this order.
void CUIMonadGateArtifactListPopup::InitData() {
    m_Data.clear();
    for (const auto& artifact : ReportGate()->GetArtifactList()) {
        auto region = std::ranges::find(m_Data, artifact->ArtifactRegionID, &decltype(m_Data)::value_type::first);
        // The iterator is taken from the insertion, since growing the list makes older ones
        // invalid.
        if (region == m_Data.end()) region = m_Data.insert(m_Data.end(), {artifact->ArtifactRegionID, {}});
        region->second.push_back(artifact);
    }
    m_ScrollView->m_SelectGradeID = 0;
    // -1 stands for all regions, here and in the count.
    m_ActiveArifactRegion = -1;
}

void CUIMonadGateArtifactListPopup::UpdateUI() {
    m_None->SetActive(false);
    for (const auto& tab : m_Tabs) tab->GetNode()->SetActive(false);
    size_t place = 0;
    for (const auto& [region, artifacts] : m_Data) {
        // The tab for all regions is switched on and passed over before a region takes the next
        // one. With the tabs all, a, b and the regions 10 and 20, a gets 10 and b gets 20. With no
        // regions, no tab is shown.
        if (place < m_Tabs.size() && m_Tabs[place]->m_All) m_Tabs[place++]->GetNode()->SetActive(true);
        // Regions beyond the last tab get none of their own; their artifacts are still in the
        // joined list.
        if (place >= m_Tabs.size()) break;
        m_Tabs[place]->GetNode()->SetActive(true);
        m_Tabs[place++]->SetData(region, artifacts.empty() ? nullptr : artifacts.front());
    }
    // Set without a notice because the next line makes the choice itself; otherwise the list could
    // be built twice.
    m_ToggleGroup->SetIsOnWithoutNotify(0);
    OnClickToggleSelelct(0);
}

void CUIMonadGateArtifactListPopup::OnClickToggleSelelct(int index) {
    if (index < 0 || size_t(index) >= m_Tabs.size()) return;
    RowList<CMonadGateArtifactTemplet> artifacts;
    if (m_Tabs[size_t(index)]->m_All) {
        m_ActiveArifactRegion = -1;
        // Joined group by group, so the artifacts of one region stand together.
        for (const auto& [region, list] : m_Data) artifacts.insert(artifacts.end(), list.begin(), list.end());
    } else {
        m_ActiveArifactRegion = m_Tabs[size_t(index)]->GetArtifactRegionID();
        const auto found = std::ranges::find(m_Data, m_ActiveArifactRegion, &decltype(m_Data)::value_type::first);
        if (found != m_Data.end()) artifacts = found->second;
    }
    const auto gate = ReportGate();
    std::vector<Shared<CUIMonadGateArtifactListScrollCellData>> records;
    for (const auto& artifact : artifacts)
        records.push_back(MakeShared<CUIMonadGateArtifactListScrollCellData>(CUIMonadGateArtifactListScrollCellData{
            .m_Templete = artifact, .m_Dim = !gate->IsOwendArtifact(artifact->ID)}));
    // Owned artifacts come first, and both halves keep their order.
    std::ranges::stable_partition(records, [](const auto& record) { return !record->m_Dim; });
    m_ScrollView->SetData(records, false, true);
    // The first record is chosen at once, so the description fits the new tab. An empty list hides
    // the name and the lines instead, and the count is still refreshed.
    if (!records.empty())
        OnClickCellItem(records.front());
    else {
        m_SelectArtifactName->GetNode()->SetActive(false);
        for (const auto& line : m_SelectArtifactDescList) line->GetNode()->SetActive(false);
    }
    UpdateArtifactCountUI();
}

void CUIMonadGateArtifactListPopup::OnClickCellItem(const Shared<CUIMonadGateArtifactListScrollCellData>& data) {
    if (!data || !data->m_Templete) return;
    // Holds the artifact's ID. It is set before the cells are refreshed so that they can draw the
    // new choice.
    m_ScrollView->m_SelectGradeID = data->m_Templete->ID;
    m_ScrollView->UpdateCellsSelection();
    UpdateArtifactDesc(data->m_Templete);
}

void CUIMonadGateArtifactListPopup::UpdateArtifactDesc(Row<CMonadGateArtifactTemplet> artifact) {
    m_None->SetActive(false);
    // For an artifact the player lacks, the notice takes the place of the name and all the lines.
    if (!ReportGate()->IsOwendArtifact(artifact->ID)) {
        m_None->SetActive(true);
        for (const auto& line : m_SelectArtifactDescList) line->GetNode()->SetActive(false);
        m_SelectArtifactName->GetNode()->SetActive(false);
        return;
    }
    // All lines go off first, since this group may have fewer members than the one shown before.
    for (const auto& line : m_SelectArtifactDescList) line->GetNode()->SetActive(false);
    m_SelectArtifactName->GetNode()->SetActive(true);
    m_SelectArtifactName->SetText(GetML(artifact->NameID));
    // Without a group the list is empty, and the name stands alone.
    const auto group = MonadGateTables::Instance()
                           .GetMonadGateArtifactsByGroupIDList(artifact->ID)
                           .value_or(RowList<CMonadGateArtifactTemplet>());
    // Ends at the shorter of the two, so members beyond the last line are not shown.
    for (size_t index = 0; index < m_SelectArtifactDescList.size() && index < group.size(); ++index) {
        const auto& member = group[index];
        const auto& line = m_SelectArtifactDescList[index];
        line->GetNode()->SetActive(true);
        // The line of the artifact's own level is brighter than the rest: for level 2 in a group
        // of three levels, the second stands out if the group is in level order.
        const char* format = member->ArtifactLevel == artifact->ArtifactLevel ? "<color=#F0F0F0>Lv.{0} : {1}</color>"
                                                                              : "<color=#a0a0a0>Lv.{0} : {1}</color>";
        line->SetText(Format(format, member->ArtifactLevel, GetML(member->DescID)));
    }
}

// Counts over the region that OnClickToggleSelelct has just set, so it must run after that. Three
// owned out of twelve passes "3" and "12" to the text.
void CUIMonadGateArtifactListPopup::UpdateArtifactCountUI() {
    RowList<CMonadGateArtifactTemplet> set;
    if (m_ActiveArifactRegion == -1) {
        set = ReportGate()->GetArtifactList();
    } else {
        const auto found = std::ranges::find(m_Data, m_ActiveArifactRegion, &decltype(m_Data)::value_type::first);
        if (found != m_Data.end()) set = found->second;
    }
    const auto gate = ReportGate();
    const auto collected =
        std::ranges::count_if(set, [&](const auto& artifact) { return gate->IsOwendArtifact(artifact->ID); });
    m_ArifactTotalCount->SetText(
        GetML("SYS_MONAD_GATE_REPORT_ACHIVEMENT", std::to_string(collected), std::to_string(set.size())));
}
