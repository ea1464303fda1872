/*
 * Shows the missions of an event dungeon or event boss and claims their rewards, and shows the
 * rank challenge of an event dungeon. The mission popup gathers its group's tasks once on opening;
 * the page methods filter them and hand them to `ShowPage`, which sorts them and notes what can be
 * claimed. An empty `m_edTemplet` means boss mode, and both the first draw and the redraw after a
 * claim branch on it. Claims run through `CoReward`, with `m_bRequesting` letting one request out
 * at a time. The rules at the top work on plain arguments and hold no state.
 */
#include "ui/event_dungeons/event_mission_popup.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/events/event_tables.h"
#include "data/missions/mission_records.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "net/wire/dungeon_records.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_lists.h"
#include "ui/display/period.h"
#include "ui/event_dungeons/event_dungeon.h"
#include "ui/events/event_pages.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/missions/mission_main.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

// ---- Rules ----

float EventChallengeRules::DamageGauge(const std::vector<RankBand>& ranks, int64_t damage) {
    const size_t n = ranks.size();
    if (n == 0) return 0;
    // The last band is the default, so damage above all the bands counts as the last rank.
    size_t j = n - 1;
    for (size_t i = 0; i < n; ++i) {
        if (ranks[i].MaxDamage >= damage) {
            j = i;
            break;
        }
    }
    // Reaching the last rank fills the gauge at once. A single band also ends here, so the
    // division by `n - 1` below never meets zero.
    if (j == n - 1) return 1;
    const int64_t low = j == 0 ? 0 : ranks[j - 1].MinDamage;
    const int64_t span = ranks[j].MaxDamage - low;
    // A band without width counts as full, which avoids dividing by zero.
    const float f = span <= 0 ? 1.0f : std::clamp(float(damage - low) / float(span), 0.0f, 1.0f);
    if (j == 0) return f * 0.059f;
    // The first later rank (j = 1) starts where the 0.059 of the first rank ends. With four bands,
    // j = 2 and f = 0.5, the gauge is 0.941 / 3 * 1.5 + 0.059 = 0.5295.
    return 0.941f / float(n - 1) * (f + float(j) - 1) + 0.059f;
}

std::vector<bool> EventMissionRules::EnabledTabs(const std::vector<MISSION_CATEGORY_SUB_TYPE>& chapters, size_t tabs) {
    std::vector<bool> enabled(tabs, false);
    // Chapters holding WEEK1 and WEEK3 with three tabs give true, false, false: the second is not
    // WEEK2, and there is no third chapter.
    for (size_t t = 0; t < tabs && t < chapters.size(); ++t)
        enabled[t] = int(chapters[t]) == int(MISSION_CATEGORY_SUB_TYPE::WEEK1) + int(t);
    return enabled;
}

MissionTasks EventMissionRules::OrderForPage(MissionTasks tasks) {
    using enum MISSION_TASK_STATUS;
    // COMPLETED means finished but not yet claimed, and DONE means claimed, so COMPLETED comes
    // first. Any other status goes to the end.
    const auto rank = [](const Shared<CMissionTaskData>& task) {
        switch (task->TaskStatus) {
            case MST_COMPLETED: return 0;
            case MST_PROGRESS: return 1;
            case MST_DONE: return 2;
            default: return 3;
        }
    };
    // The sort must be stable to keep the list's order within a status: done A, completed B,
    // progress C, completed D becomes B, D, C, A.
    std::ranges::stable_sort(tasks, {}, rank);
    return tasks;
}

// ---- The popup ----

namespace {

MissionTasks MissionsOfGroup(MISSION_CATEGORY_TYPE category, int groupID) {
    MissionTasks tasks;
    // Empty tasks and tasks without a template are dropped here, which is why the page code reads
    // `task->Templet` without testing it.
    for (const auto& task : CMissionManager::Instance().TasksOf(category))
        if (task && task->Templet && task->Templet->GroupID == groupID) tasks.push_back(task);
    return tasks;
}

bool RewardsEquipment(const CMissionTaskData& task) {
    return CUtilUI::IsExistItemTypeFromReward(task.Templet->RewardID, ITEM_TYPE::IT_EQUIP);
}

}  // namespace

void CUIEventMissionPopup::OnAwake() {
    PopupWindow::OnAwake();
    // The list's cells and the separate completion cell all lead to the same two handlers, so the
    // checks before a claim stand in one place.
    m_MissionScrollView->OnClickMove = Guard([this](Shared<CMissionTaskData> task) { OnClickMove(task); });
    m_MissionScrollView->OnClickReward = Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
    // The number passed in is ignored; the cell is asked for its task at the click, as `ShowPage`
    // may have given it another since.
    m_AllRewardMission->OnClickRewardAction =
        Guard([this](int) { OnClickReward(m_AllRewardMission->GetMissionTaskData()); });
    m_AllRewardMission->OnClickAllRewardAction = Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
    m_AllRewardMission->OnClickMoveAction =
        Guard([this](int) { OnClickMove(m_AllRewardMission->GetMissionTaskData()); });
    m_ToggleGroup->InitToggleGroup(Guard([this](int tab) { OnClickMainTab(tab); }));
}

void CUIEventMissionPopup::Open(int eventDungeonID, std::function<void()> onRefresh) {
    m_eCateType = MISSION_CATEGORY_TYPE::MCT_EVENT_DUNGEON;
    m_edTemplet = EventDungeonTables::Instance().GetEventDungeonTemplet(eventDungeonID);
    // On failure the popup is not opened, and the refresh callback of the last opener stays as it
    // was.
    if (!m_edTemplet) {
        CDebug::LogWarning(Format("eventDungeonTemplet is null : {0}", eventDungeonID));
        return;
    }
    OnRefreshMainPage = std::move(onRefresh);
    m_objBanner->SetActive(true);
    // The same popup may have been narrowed by `OpenEventBoss`, so the banner layout is set again
    // on each opening.
    SetLayout(m_vecRootOrigin, m_vecListOrigin);
    m_EventDungeonChapterTemplets.clear();
    // Position in this list is also the tab number: tab 0 reads entry 0, and so on.
    for (const auto chapter :
         EventDungeonTables::Instance().GetOpenedEventDungeonChapterTempletsNotCheckTime(m_edTemplet->GroupID))
        m_EventDungeonChapterTemplets.push_back(chapter);
    m_MissionTaskDataList = MissionsOfGroup(m_eCateType, m_edTemplet->GroupID);
    // Opening comes last because `OnOpen` draws from the template, chapters and tasks set above.
    OpenUI();
}

void CUIEventMissionPopup::OpenEventBoss(int eventBossID, std::function<void()> onRefresh) {
    m_eCateType = MISSION_CATEGORY_TYPE::MCT_EVENT_BOSS;
    // This is what switches the popup to boss mode; a template left from a dungeon opening would
    // bring back the tabs and the weekly filter.
    m_edTemplet = nullptr;
    OnRefreshMainPage = std::move(onRefresh);
    m_objBanner->SetActive(false);
    // With the default values the width right of the list's left edge stays the same: 870 - 20 =
    // 850 without the banner, 1140 - 290 = 850 with it.
    SetLayout({m_noBannerRootWidth, m_vecRootOrigin.y}, {m_noBannerListLeftMargin, m_vecListOrigin.y});
    m_EventDungeonChapterTemplets.clear();
    m_MissionTaskDataList = MissionsOfGroup(m_eCateType, eventBossID);
    OpenUI();
}

void CUIEventMissionPopup::SetLayout(Vec2 rootSize, Vec2 listOrigin) {
    if (m_rectTransformRoot) m_rectTransformRoot->SetSize(rootSize);
    if (m_rectTransformList) m_rectTransformList->SetOffsetMin(listOrigin);
}

void CUIEventMissionPopup::OnOpen() {
    PlayOpenTween(UI_SOUND_TYPE::NONE);
    SetMissionPage();
}

void CUIEventMissionPopup::SetMissionPage() {
    // Cleared before either branch, so that claim-all cannot send tasks left from an earlier
    // opening.
    m_CompleteMissionTaskDataList.clear();
    if (!m_edTemplet) {
        m_ToggleGroup->GetNode()->SetActive(false);
        SetMissionMainPageEventBoss();
        return;
    }
    // The date shown is the latest end among the chapters returned here, whatever their order.
    DateTime last;
    for (const auto& chapter :
         EventDungeonTables::Instance().GetOpenedEventDungeonChapterTemplets(m_edTemplet->GroupID))
        last = std::max(last, chapter->EndDateTime);
    // The text writes the date in the game's one form, as the other event end dates are.
    m_EventEndTimeText->SetText(GetML("SYS_EVENT_01_START", last.ToLocalTime()));
    m_objDate->SetActive(!m_edTemplet->AlwaysOpen());

    // -1 stands for no tab chosen yet; the loop below takes the first shown tab that has a mission
    // being played.
    m_eCurrentTabType = -1;
    // A boss opening or a single-tab layout may have hidden the group.
    m_ToggleGroup->GetNode()->SetActive(true);
    std::vector<MISSION_CATEGORY_SUB_TYPE> weeks;
    for (const auto& chapter : m_EventDungeonChapterTemplets) weeks.push_back(chapter->MissionCategorySubType);
    const auto enabled = EventMissionRules::EnabledTabs(weeks, m_Tabs.size());
    for (size_t t = 0; t < m_Tabs.size(); ++t) {
        m_Tabs[t]->SetActive(enabled[t]);
        if (!enabled[t]) continue;
        // An enabled tab has a chapter at its index, since `EnabledTabs` stops at the shorter of
        // the two lists.
        const auto& chapter = m_EventDungeonChapterTemplets[t];
        // A week outside its period keeps its tab in view, but the tab cannot be pressed.
        m_ToggleGroup->SetInteractable(int(t), CUtilUI::IsValidPeriod(chapter->StartDateTime, chapter->EndDateTime));
        if (t < m_TabNameTexts.size()) m_TabNameTexts[t]->SetText(GetML("SYS_EVENT_MISSION_CATEGORY_NAME_01"));
        const bool playing = std::ranges::any_of(m_MissionTaskDataList, [&](const auto& task) {
            return task->Templet->MissionCategorySubType == chapter->MissionCategorySubType && task->IsPlaying();
        });
        if (m_eCurrentTabType < 0 && playing) m_eCurrentTabType = int(t);
    }
    if (m_Tabs.size() == 1) m_ToggleGroup->GetNode()->SetActive(false);
    // With nothing being played the last chapter is taken: three chapters give tab 2. No chapters
    // give 0, which `SetMissionMainPage` turns away by its range check.
    if (m_eCurrentTabType < 0) m_eCurrentTabType = std::max(0, int(m_EventDungeonChapterTemplets.size()) - 1);
    // The toggle is set without its callback, so the page has to be drawn by the call that
    // follows.
    m_ToggleGroup->SetIsOnWithoutNotify(m_eCurrentTabType);
    SetMissionMainPage(m_eCurrentTabType);
}

void CUIEventMissionPopup::ShowPage(MissionTasks listed, CONTENT_TASK_TYPE completion) {
    listed = EventMissionRules::OrderForPage(std::move(listed));
    m_MissionScrollView->SetData(listed, false, true);
    // The completion mission is looked up among all the group's tasks, because both callers leave
    // it out of `listed`. It appears in its own cell, which is hidden if the group has none.
    const auto complete = std::ranges::find_if(m_MissionTaskDataList,
                                               [&](const auto& task) { return task->MissionTaskType() == completion; });
    m_AllRewardMission->GetNode()->SetActive(complete != m_MissionTaskDataList.end());
    if (complete != m_MissionTaskDataList.end()) m_AllRewardMission->UpdateContent(*complete);
    m_CompleteMissionTaskDataList.clear();
    // Built from `listed`, so claim-all covers the page in view and leaves out the completion
    // mission, which is claimed from its own cell.
    for (const auto& task : listed)
        if (task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED) m_CompleteMissionTaskDataList.push_back(task);
    m_GetAllRewardButton->SetInteractable(!m_CompleteMissionTaskDataList.empty());
}

void CUIEventMissionPopup::SetMissionMainPage(int tab) {
    if (tab < 0 || size_t(tab) >= m_EventDungeonChapterTemplets.size()) return;
    const auto& chapter = m_EventDungeonChapterTemplets[size_t(tab)];
    MissionTasks listed;
    for (const auto& task : m_MissionTaskDataList) {
        // A mission stays hidden until its group has reached its rank: with a `TaskGroupRank` of 3
        // it is skipped while `CurrentRank` is 2.
        if (task->CurrentRank < task->Templet->TaskGroupRank) continue;
        if (task->Templet->MissionCategorySubType != chapter->MissionCategorySubType) continue;
        if (task->MissionTaskType() == CONTENT_TASK_TYPE::CTT_EVENT_DUNGEON_COMPLETE) continue;
        listed.push_back(task);
    }
    ShowPage(std::move(listed), CONTENT_TASK_TYPE::CTT_EVENT_DUNGEON_COMPLETE);
    // The old banner goes back before the member is overwritten, otherwise its handle would be
    // lost. A chapter without a banner name then leaves the member empty, and the image is
    // cleared.
    ReturnBanner();
    if (!chapter->MissionBannerImage.empty())
        m_BannerTexture =
            CResourceManager::Instance()->GetTexture("texture/event_dungeon", chapter->MissionBannerImage);
    m_RawImage_Banner->SetTexture(m_BannerTexture);
}

void CUIEventMissionPopup::SetMissionMainPageEventBoss() {
    MissionTasks listed;
    for (const auto& task : m_MissionTaskDataList) {
        // Same rank rule as on the weekly pages, but a boss has no weeks to filter by.
        if (task->CurrentRank < task->Templet->TaskGroupRank) continue;
        if (task->MissionTaskType() == CONTENT_TASK_TYPE::CTT_EVENT_BOSS_COMPLETE) continue;
        listed.push_back(task);
    }
    ShowPage(std::move(listed), CONTENT_TASK_TYPE::CTT_EVENT_BOSS_COMPLETE);
}

void CUIEventMissionPopup::ReturnBanner() {
    if (!m_BannerTexture) return;
    // The image must let go first, or it would go on showing a texture that has been handed back.
    m_RawImage_Banner->SetTexture(nullptr);
    CResourceManager::Instance()->ReturnTexture(m_BannerTexture);
    // Tab changes and closing both come through here; the empty handle makes a repeated call do
    // nothing.
    m_BannerTexture = nullptr;
}

void CUIEventMissionPopup::OnClose() {
    PopupWindow::OnClose();
    ReturnBanner();
}

void CUIEventMissionPopup::OnClickMainTab(int tab) {
    // The page that a claim redraws is the one the player looks at.
    m_eCurrentTabType = tab;
    SetMissionMainPage(tab);
}

void CUIEventMissionPopup::OnClickMove(Shared<CMissionTaskData> task) {
    if (task) CUIManager::MoveWindow(task->Templet->ShortcutMenu);
}

void CUIEventMissionPopup::OnClickReward(Shared<CMissionTaskData> task) {
    // Presses during a request are dropped, not queued.
    if (!task || m_bRequesting) return;
    if (RewardsEquipment(*task) && CPlayer::ItemInventory().IsInventoryFull()) return;
    Run(CoReward({task->MissionTaskID()}));
}

void CUIEventMissionPopup::OnClickAllReward() {
    if (m_CompleteMissionTaskDataList.empty() || m_bRequesting) return;
    // One equipment reward holds back the whole batch: with five missions completed and one of
    // them paying equipment, a full inventory means that none is claimed.
    const bool equipment =
        std::ranges::any_of(m_CompleteMissionTaskDataList, [](const auto& task) { return RewardsEquipment(*task); });
    if (equipment && CPlayer::ItemInventory().IsInventoryFull()) return;
    // The ids are copied out because a redraw rebuilds `m_CompleteMissionTaskDataList`, while the
    // request needs a fixed set.
    std::vector<int> ids;
    for (const auto& task : m_CompleteMissionTaskDataList) ids.push_back(task->MissionTaskID());
    Run(CoReward(std::move(ids)));
}

Routine CUIEventMissionPopup::CoReward(std::vector<int> taskIDs) {
    // Set before the first suspension, so a second press cannot start another claim while this one
    // waits.
    m_bRequesting = true;
    CWebREQ_MissionTaskReward request;
    request.Type = m_eCateType;
    request.TaskIDList = std::move(taskIDs);
    const auto answer = co_await CNetwork::Request(request);
    // Cleared before the answer is checked; otherwise a failed request would block further claims.
    // On failure the page is left as it is, and the player can press again.
    m_bRequesting = false;
    if (!answer || answer->ResultInfoList.empty()) co_return;
    CUIManager::Instance()
        .OpenReward(answer->ResultInfoList)
        ->SetTitle(GetML("SYS_MISSION_ACHIEVE_REWARD"))
        ->OnComplete([] { EventPageDraw::RefreshTopBar(); });
    if (const auto window = CUIManager::Instance().FindOpen<CUIEventDungeon>()) window->UpdateEventCoin();
    // The task list is not gathered again: the redraw reads the current status from the same
    // shared tasks and sorts them anew.
    if (m_edTemplet)
        SetMissionMainPage(m_eCurrentTabType);
    else
        SetMissionMainPageEventBoss();
    // A copy is called, so the function stays alive while it runs even if it opens this popup
    // again and replaces the member.
    if (const auto refresh = OnRefreshMainPage) refresh();
}

// ---- The rank challenge ----

void CUIEventChallengeRankPopup::Open(int eventDungeonID) {
    m_CurrentEventDungeonTemplet = EventDungeonTables::Instance().GetEventDungeonTemplet(eventDungeonID);
    // `OnOpen` dereferences the template without a test, so the popup must not open without one.
    if (!m_CurrentEventDungeonTemplet) {
        CDebug::LogError(Format("Not found eventDungeonTemplet. id : {0}", eventDungeonID));
        return;
    }
    OpenUI();
}

void CUIEventChallengeRankPopup::OnOpen() {
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
    const auto& event = *m_CurrentEventDungeonTemplet;
    const WSDungeonEventData* progress = CDungeonDataManager::Instance().GetEventDungeonData(event.GroupID);
    // No record for this event counts as a best damage of 0.
    const int64_t damage = progress ? progress->ChallengeMaxDamage : 0;
    const auto reached = EventTables::Instance().GetEventRankChallengeTempletByDamage(event.GroupID, damage);
    const int rank = reached ? reached->EventDungeonRank : 0;
    // Ranks count from 1 and images from 0: rank 3 lights image 2. Rank 0, for no rank found,
    // lights image 0 just as rank 1 does.
    const size_t best = size_t(std::max(rank - 1, 0));
    for (size_t i = 0; i < m_BestRankImages.size(); ++i) m_BestRankImages[i]->SetActive(i == best);
    m_MaxDamageText->SetText(CExtension::ToCurrency(damage));

    const auto ranks = EventTables::Instance().GetEventRankChallengeTempletByGroupID(event.GroupID);
    std::vector<EventChallengeRules::RankBand> bands;
    for (const auto& row : ranks) bands.push_back({row->MinDamage, row->MaxDamage});
    for (size_t i = 0; i < ItemThumbnailSlots.size(); ++i) {
        const auto& slot = ItemThumbnailSlots[i];
        // The lowest rank rewards nothing and has no slot.
        const bool shown = i + 1 < ranks.size();
        slot->GetNode()->SetActive(shown);
        // The mark is cleared first, so a slot that is hidden or has no reward does not keep one
        // from an earlier opening.
        if (i < m_CompletedObj.size()) m_CompletedObj[i]->SetActive(false);
        if (!shown) continue;
        const auto& row = ranks[i + 1];
        const auto items = CUtilUI::GetDisplayItemListFromRewardID(row->RewardID);
        // A reward without items is logged and its slot hidden, and the remaining slots are still
        // filled.
        if (items.empty()) {
            CDebug::LogError(Format("{0}", row->RewardID));
            slot->GetNode()->SetActive(false);
            continue;
        }
        // A slot shows one item, the first of the reward, and leaves out its count.
        slot->SetData(items.front());
        slot->SetShowCount(false);
        // Reaching a rank also marks those below it: at rank 3 the slots of ranks 2 and 3 are
        // complete, and that of rank 4 is not.
        const bool done = row->EventDungeonRank <= rank;
        slot->SetRewardComplete(done);
        if (i < m_CompletedObj.size()) m_CompletedObj[i]->SetActive(done);
    }
    m_MaxDamageSlider->SetValue(EventChallengeRules::DamageGauge(bands, damage));
}

void CUIEventChallengeRankPopup::OnClickDungeonStart() {
    if (!m_CurrentEventDungeonTemplet) return;
    const auto dungeon =
        CDungeonDataManager::Instance().GetDungeonData(m_CurrentEventDungeonTemplet->ChallengeDungeonID);
    // If the challenge dungeon is not found, the press does nothing and the team window is not
    // opened.
    if (!dungeon) return;
    CUIManager::Instance().GetUI<CUIDungeonTeam>()->OpenEvent(dungeon);
}
