/*
 * Shows guide quests, grouped by category and chapter, in a popup window with category headers and
 * in a panel opened for one category. Both keep a current chapter, and the tabs, quest rows and
 * chapter reward are drawn from it, so a redraw picks the chapter first and fills the lists after.
 * Rows and tabs are reused cells that look their data up in the mission manager by ID and pass
 * clicks up through callbacks. A claim runs as a coroutine: it sends the request, awaits the
 * answer, waits for the reward popup if there is one, then redraws. Once a chapter has paid, a
 * short sequence with input held brings in the next one.
 */
#include "ui/missions/guide_quest.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/items/item_records.h"
#include "data/missions/mission_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/debug.h"
#include "foundation/event_type.h"
#include "foundation/graphic_helpers.h"
#include "net/network.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "scenes/event_log_manager.h"
#include "ui/battle/result_window.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/toggle_state.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_lists.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>
#include <functional>

namespace {

using Category = MISSION_CATEGORY_SUB_TYPE;

// An empty handle is skipped, so callers can pass optional parts without checking them first.
void ShowGuidePart(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Switches the node that carries the component, so its children are shown or hidden with it.
template <class T>
void ShowGuidePart(const Handle<T>& component, bool shown) {
    if (component) component->GetNode()->SetActive(shown);
}

CMissionManager& Missions() { return CMissionManager::Instance(); }

/// Every quest of the chapter has paid; a chapter without quests counts as finished.
bool AreQuestsPaid(Category category, int chapter) {
    return std::ranges::all_of(Missions().GetGuideQuestDatas(category, chapter), &CMissionTaskData::IsGetReward);
}

/// The sprite of the common atlas of that name, or null for an empty name or a missing sprite.
Shared<Sprite> CommonGuideSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, name);
}

/// Draws the reward's items into the slots, each ticked and dimmed once received.
void FillGuideSlots(const std::vector<Handle<CUIItemThumbnailSlot>>& slots, int rewardID, bool received) {
    CExtension::SetSlots(slots, rewardID);
    for (const auto& slot : slots) {
        // The slots are set before this loop, because it goes by which of them are active
        // afterwards.
        if (!slot || !slot->GetNode()->IsActive()) continue;
        // The tick and the dimming are written for both outcomes, so a slot that showed a received
        // reward earlier loses them when it is used for an open one.
        slot->SetCheck(received);
        slot->SetDim(received);
    }
}

Handle<CUIGuideQuestPopup> OpenGuidePopup() { return CUIManager::Instance().FindOpen<CUIGuideQuestPopup>(); }

/// The step to a next chapter, the popup's and the missions panel's alike: input held while the new tab lights up and
/// is selected and its quests come in; `showQuests` draws the quest list, `settle` what stands after it.
Routine PlayNextChapter(int chapter, Handle<CUITabScrollView> tabs, Handle<CUIGuideQuestScrollView> quests,
                        std::function<void()> showQuests, std::function<void()> settle) {
    // Input comes back only on the last line of this routine. If the routine is stopped halfway
    // that line is not reached, which is why the popup's OnClose also switches input on.
    CUIManager::Instance().Interactable(false);
    co_await NextFrame();
    tabs->ShowEffect(chapter, true);
    co_await WaitSeconds(0.4f);
    tabs->SelectTab(chapter);
    showQuests();
    // The rows are hidden in the same frame in which they were filled, so the list does not flash
    // up whole. TweenItem then reveals them one at a time, as each cell's Play makes its node
    // active again.
    quests->SetActiveCells(false);
    co_await NextFrame();
    co_await quests->TweenItem();
    co_await WaitSeconds(0.1f);
    // Runs after the last row has been revealed, so the reward or gauge of the new chapter does
    // not change while its quests are still coming in.
    settle();
    CUIManager::Instance().Interactable(true);
}

}  // namespace

// The rules of the chapters and the gauges

int GuideQuestRules::CurrentChapter(Category category) {
    // Looks for the first chapter with something left to do. With chapters 1, 2 and 3, where 1 has
    // paid its completion and 2 has one unpaid quest, the loop passes 1 and returns 2.
    const std::vector<int> chapters = Missions().GetGuideQuestStages(category);
    for (const int chapter : chapters) {
        const auto completion = Missions().GetGuideQuestCompleteData(category, chapter);
        if (completion && completion->IsGetReward()) continue;
        const MissionTasks quests = Missions().GetGuideQuestDatas(category, chapter);
        const bool questLeft = std::ranges::any_of(quests, [](const auto& quest) { return !quest->IsGetReward(); });
        // A chapter also stops the search when it has no quests or no completion data. One is
        // passed over without a paid completion only if all its quests have paid and the
        // completion cannot be claimed.
        if (quests.empty() || !completion || questLeft || completion->CanGetReward()) return chapter;
    }
    // With nothing left to do the last chapter stays current. 0 stands for a category without
    // chapters, and the popup's SetGuidIDs relies on that.
    return chapters.empty() ? 0 : chapters.back();
}

MissionTasks GuideQuestRules::SortQuests(MissionTasks quests) {
    const auto rank = [](const Shared<CMissionTaskData>& quest) {
        // Claimable is tested first because a quest can be completed while it still counts as
        // playing, as the quest cell's branches show. Tested the other way round, such a quest
        // would not rise to the top.
        if (quest->CanGetReward()) return 0;
        if (quest->IsPlaying()) return 1;
        if (!quest->IsGetReward()) return 2;
        return 3;
    };
    // The sort is stable, so quests of equal rank keep the manager's order. A list of paid,
    // playing A, claimable, playing B becomes claimable, playing A, playing B, paid.
    std::ranges::stable_sort(quests, {}, rank);
    return quests;
}

bool CUIGuideQuestScrollCell::IsChapterOpen(Category category, int chapter) {
    const std::vector<int> chapters = Missions().GetGuideQuestStages(category);
    const auto found = std::ranges::find(chapters, chapter);
    // The first chapter is open from the start, and a chapter that is not in the list counts as
    // open too. This test also keeps std::prev below from stepping before the beginning.
    if (found == chapters.end() || found == chapters.begin()) return true;
    // The previous chapter is the one before it in the list, not the number minus one: with
    // chapters 1 and 3, chapter 3 waits for 1. If that chapter has no completion data, this one
    // stays closed.
    const auto previous = Missions().GetGuideQuestCompleteData(category, *std::prev(found));
    return previous && previous->IsGetReward();
}

float GuideQuestRules::GetSliderPosition(Category category, bool front) {
    const std::vector<int> chapters = Missions().GetGuideQuestStages(category);
    // Without chapters the length below would be -0.5, so the gauge is given as empty here.
    if (chapters.empty()) return 0;
    float sum = 0;
    for (size_t i = 0; i < chapters.size(); ++i) {
        const MissionTasks quests = Missions().GetGuideQuestDatas(category, chapters[i]);
        // A quest counts as reached once its reward can be claimed, so the gauge moves on before
        // the player collects anything.
        const auto reached = std::ranges::count_if(
            quests, [](const auto& quest) { return quest->CanGetReward() || quest->IsGetReward(); });
        // The sum is measured in tab widths and a full chapter carries it to the middle of its
        // tab: half a width for the first, a whole one for each later tab. A chapter without
        // quests has 0 of 0 reached and counts as full.
        if (reached == std::ssize(quests)) {
            sum += i == 0 ? 0.5f : 1.0f;
            continue;
        }
        // A chapter partly done adds half of its step, however many quests are reached, and the
        // search ends there. Progress in later chapters does not count until this one is full.
        if (reached > 0) sum += i == 0 ? 0.25f : 0.5f;
        break;
    }
    // The front gauge shows a quarter of a tab even when nothing is reached yet; the back gauge
    // stays at 0.
    const float value = front && sum == 0 ? 0.25f : sum;
    // The last tab counts only up to its middle. With four chapters, two full and the third begun,
    // the value is 0.5 + 1 + 0.5 = 2, the length 3.5 and the fill about 0.57. With all four full
    // it is 3.5 / 3.5 = 1.
    const float length = float(chapters.size()) - 0.5f;
    CDebug::LogFormat("fill {0} {1} /{2} stage={3} , {4} / {5}", value / length, value, length, chapters.size(),
                      Missions().GetGuideQuestDoneCount(category), Missions().GetGuideQuestTotalCount(category));
    return std::clamp(value / length, 0.0f, 1.0f);
}

// The category header

void CUIGuideQuestHeader::UpdateContent(const int& groupID) {
    m_UITemplet = MissionTables::Instance().GetGuideQuestUITemplet(groupID);
    // Without a templet the cell keeps what it last drew. The selection and click methods make the
    // same check, since m_UITemplet is then empty.
    if (!m_UITemplet) return;
    m_IsUnLock = CUIContentManager::IsUnLock(m_UITemplet->ContentLockType);
    ShowGuidePart(m_NormalObject, m_IsUnLock);
    ShowGuidePart(m_LockObject, !m_IsUnLock);
    // A locked category shows no red dot, even if the manager reports a reward waiting in it.
    ShowGuidePart(m_ReddotObject,
                  m_IsUnLock && Missions().IsGuideQuestRewardAvailable(m_UITemplet->MissionCategorySubType));
    if (m_IsUnLock) {
        SetNameAndIcon(m_TabName, m_TabIcon);
    } else {
        SetNameAndIcon(m_LockTabName, m_LockTabIcon);
    }
    UpdateSelection();
}

void CUIGuideQuestHeader::SetNameAndIcon(const Handle<Text>& name, const Handle<Image>& icon) {
    if (name) name->SetText(m_UITemplet->TitleName());
    // The icon changes only when a sprite is found; with an empty or unknown name the picture
    // already there stays. m_UITemplet is read unchecked, so the caller must have checked it.
    if (const auto sprite = CommonGuideSprite(m_UITemplet->CharimageIcon); sprite && icon) icon->SetSprite(sprite);
}

void CUIGuideQuestHeader::UpdateSelection() {
    if (!m_UITemplet) return;
    const bool selected = IsSelected();
    for (const auto& on : m_OnObjects) ShowGuidePart(on, selected);
    for (const auto& off : m_OffObjects) ShowGuidePart(off, !selected);
}

void CUIGuideQuestHeader::OnCellClick() {
    if (!m_UITemplet) return;
    if (!m_IsUnLock) {
        // A locked category answers with the reason for its lock and the click goes no further, so
        // the popup never switches to it.
        CUIContentManager::LockInfoMessage(m_UITemplet->ContentLockType);
        return;
    }
    ReuseCell::OnCellClick();
}

void CUIGuideQuestHeaderScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView<int>::InitializeCell(cell);
    // The cell asks the list for the selected index each time instead of keeping a copy, so a cell
    // reused for another entry still answers correctly.
    if (const Handle<CUIGuideQuestHeader> header = cell.As<CUIGuideQuestHeader>())
        header->IsSelectFunc = Guard([this](int dataIndex) { return dataIndex == m_CurrentSelectedIndex; });
}

void CUIGuideQuestHeaderScrollView::SetData(Entries entries, bool fillEmpty, bool reset) {
    // The selection is an index into the data, and an old index could point at a different group
    // in the new entries. Callers therefore have to select again after SetData, as RefreshUI does.
    m_CurrentSelectedIndex = -1;
    CUIReuseScrollView<int>::SetData(std::move(entries), fillEmpty, reset);
}

void CUIGuideQuestHeaderScrollView::SelectTab(int groupID) {
    const auto found = std::ranges::find(*m_CellData, groupID);
    // Turns the group ID into its place in the list: with groups 5, 9, 7 the ID 9 gives index 1.
    // An ID that is not there gives -1, which leaves no tab selected.
    m_CurrentSelectedIndex = found == m_CellData->end() ? -1 : int(found - m_CellData->begin());
    UpdateCellsSelection();
}

void CUIGuideQuestHeaderScrollView::MoveAndSelectTab(int groupID) {
    SelectTab(groupID);
    // There is nothing to scroll to when the group was not found.
    if (m_CurrentSelectedIndex >= 0) GotoCell(m_CurrentSelectedIndex, JumpOffset::Center, false);
}

// The chapter tabs

void CUIChapterTabScrollCell::Initialize() { ShowGuidePart(m_ChapterClearEffectObject, false); }

void CUIChapterTabScrollCell::UpdateContent(const int& chapter) {
    // The tab's toggle hands its turning on to the list, which selects the chapter; the current tab stays on.
    m_TabToggle->OnValueChanged.Clear();
    // UpdateContent runs each time the cell is filled again, so the handlers are cleared before
    // this one is added. Otherwise they would pile up and one touch would select the chapter
    // several times.
    m_TabToggle->OnValueChanged.Add(Guard([this](bool on) {
        if (on) {
            OnCellClick();
        } else if (IsSelected()) {
            // A touch on the current tab would turn its toggle off. It is put back without
            // notifying, since a notification would enter this handler again as a new click.
            m_TabToggle->SetIsOnWithoutNotify(true);
        }
    }));
    ShowGuidePart(m_ChapterClearEffectObject, false);
    // The chapter number alone does not identify a chapter, so the category is asked for each time
    // the tab is filled.
    const Category category = GetCategoryType ? GetCategoryType() : Category::NONE;
    m_CurrentData = Missions().GetGuideQuestCompleteData(category, chapter);
    // With no completion data the label and marks stay as they were, and UpdateSelection returns
    // early as well.
    if (!m_CurrentData) return;
    const std::string label = GetML("SYS_GUIDE_QUEST_CHAPTER", m_CurrentData->Templet->GroupID);
    if (m_TabToggleText) m_TabToggleText->SetText(label);
    if (m_TabToggleTextON) m_TabToggleTextON->SetText(label);
    ShowGuidePart(m_RedDotImage, Missions().IsGuideQuestRewardAvailable(category, chapter));
    if (m_ProgressDefault && m_ProgressComplete) {
        // Only the quests decide this mark, not the chapter's own completion reward, so a tab can
        // look finished while that reward is still to be claimed.
        const bool finished = AreQuestsPaid(category, chapter);
        m_ProgressComplete->SetActive(finished);
        m_ProgressDefault->SetActive(!finished);
    }
    UpdateSelection();
}

void CUIChapterTabScrollCell::UpdateSelection() {
    if (!m_CurrentData) return;
    // A claim can change the red dots of the category headers as well, so each tab that refreshes
    // has the popup redraw them. The panel's tabs pass through here too, and then there may be no
    // popup.
    if (const auto popup = CUIManager::Instance().GetUI<CUIGuideQuestPopup>()) popup->UpdateRedDot();
    const bool selected = IsSelected();
    // Set without notifying, because the toggle's handler would take the change for a click and
    // select the chapter again.
    m_TabToggle->SetIsOnWithoutNotify(selected);
    // A tab that has state objects leaves its look to them; without any, the toggle's own on and
    // off objects are switched instead.
    if (!m_TabStates.empty()) {
        for (const auto& state : m_TabStates)
            if (state) state->OnToggle(selected, m_TabToggle->IsInteractable());
    } else {
        ShowGuidePart(m_TabToggle->m_OffObject, !selected);
        ShowGuidePart(m_TabToggle->m_OnObject, selected);
    }
    ShowGuidePart(m_TabToggleTextON, selected);
    ShowGuidePart(m_TabToggleText, !selected);
}

void CUIChapterTabScrollCell::ShowClearEffect(bool show) { ShowGuidePart(m_ChapterClearEffectObject, show); }

// The quests

void CUIGuideQuestScrollCell::UpdateContent(const int& questID) {
    GetNode()->SetName(std::to_string(questID));
    ShowGuidePart(m_Effect, false);
    m_CurrentData = Missions().GetMissionTaskData(MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST, questID);
    // A quest that cannot be found leaves the row's remaining parts untouched. The click handlers
    // check m_CurrentData themselves for that reason.
    if (!m_CurrentData || !m_CurrentData->Templet) return;
    const CMissionTaskTemplet& templet = *m_CurrentData->Templet;
    ShowGuidePart(m_Now, false);
    ShowGuidePart(m_LockedObj, false);

    const bool received = m_CurrentData->IsGetReward();
    ShowGuidePart(m_CompleteObj, received);
    // A row is in one of four states: paid, locked, claimable or under way. Each branch sets both
    // buttons, because a reused cell still carries those of the quest it showed before. Paid is
    // tested first, so a paid quest never appears as locked.
    if (received) {
        ShowGuidePart(m_RewardButton, false);
        ShowGuidePart(m_ShortcutButton, false);
    } else if (!IsChapterOpen(templet.MissionCategorySubType, templet.GroupID) || !m_CurrentData->IsPlaying()) {
        ShowGuidePart(m_RewardButton, false);
        ShowGuidePart(m_ShortcutButton, false);
        // Locked covers two cases: the chapter before has not paid its completion yet, or the
        // chapter is open but this quest is not playing.
        ShowGuidePart(m_LockedObj, true);
    } else if (m_CurrentData->IsCompleted()) {
        ShowGuidePart(m_RewardButton, true);
        ShowGuidePart(m_Now, true);
        ShowGuidePart(m_ShortcutButton, false);
    } else {
        ShowGuidePart(m_ShortcutButton, true);
        // A quest with no menu to go to keeps its shortcut button visible, but the button cannot
        // be pressed.
        if (m_ShortcutButton) m_ShortcutButton->SetInteractable(templet.ShortcutMenu != MENU_STATE::NONE);
        ShowGuidePart(m_Now, true);
        ShowGuidePart(m_RewardButton, false);
    }
    ShowGuidePart(m_RedDotImage, !received && m_CurrentData->CanGetReward());

    FillGuideSlots(m_ItemSlots, templet.RewardID, received);

    m_nConditionValue = templet.Value;
    // Progress is capped at the target, so a counter of 12 for a target of 10 reads 10/10.
    m_nCurrentValue = std::min<int64_t>(m_CurrentData->CurrentValue, templet.Value);
    if (m_InfoText) m_InfoText->SetText(m_CurrentData->MissionName());
    if (m_RewardButton) m_RewardButton->SetInteractable(!received);
    // A paid quest is drawn full whatever its counter says.
    const int64_t shown = received ? m_nConditionValue : m_nCurrentValue;
    // A target of 0 or less gives a full gauge, which also avoids dividing by zero.
    if (m_CountGauge) m_CountGauge->SetValue(m_nConditionValue > 0 ? float(shown) / float(m_nConditionValue) : 1.0f);
    if (m_CountText) m_CountText->SetText(Format("{0}/{1}", shown, m_nConditionValue));
}

void CUIGuideQuestScrollCell::Release() {
    CExtension::Release(m_ItemSlots);
    m_CurrentData = nullptr;
}

Routine CUIGuideQuestScrollCell::Play() {
    // PlayNextChapter has hidden the rows by now, so the node has to be active before its tween
    // and effect start.
    GetNode()->SetActive(true);
    if (!m_Tween) m_Tween = GetComponent<CTweenGroupPlayer>();
    if (m_Tween) m_Tween->Play("Reveal");
    ShowGuidePart(m_Effect, true);
    // This wait is the gap between two rows, since TweenItem awaits each Play before it looks for
    // the next.
    co_await WaitSeconds(m_fNextOpenDelay);
}

void CUIGuideQuestScrollCell::OnClickReward() {
    if (m_CurrentData && m_OnClickReward) m_OnClickReward(m_CurrentData->MissionTaskID());
}

void CUIGuideQuestScrollCell::CloseGuideQuestWindows() {
    CPlayer::CurrentViewDungeonID = 0;
    CPlayer::UseViewDungeonID = false;
    CUIManager& ui = CUIManager::Instance();
    // The popup is looked up before anything closes, as its window type decides whether the
    // notifications have to be closed as well as the sub windows.
    const auto popup = OpenGuidePopup();
    if (popup && popup->m_eType == WINDOW_TYPE::WT_NOTIFICATION) ui.CloseAllNotification();
    ui.CloseAllSubWindow();
}

void CUIGuideQuestScrollCell::OnClickMove() {
    if (!m_CurrentData || !m_CurrentData->Templet) return;
    const CMissionTaskTemplet& templet = *m_CurrentData->Templet;
    const MENU_STATE menu = templet.ShortcutMenu;
    // The lock is checked while the windows are still open, so a locked target only shows its
    // message and the player stays where they were.
    if (!CUIContentManager::IsUnLock(menu)) {
        CUIContentManager::LockInfoMessage(menu);
        return;
    }
    // The ID and the value are copied before the windows close. After that this cell may have been
    // released, and Release drops m_CurrentData, through which templet is reached.
    const int questID = m_CurrentData->MissionTaskID();
    const int value = templet.ConditionValue();
    CloseGuideQuestWindows();

    using enum MENU_STATE;
    switch (menu) {
        case PVP:
        case DMGOLD:
        case DMRAID1:
        case DMRAID2:
        case DMTOWER:
        case IRREGULAR:
        case DM_FARMING:
        case MONADGATE_MAINLOBBY: CUIManager::MoveWindow(menu, value, false); break;
        case ADVENTURE:
        case MAIN_STORY:
        case ORIGIN_STORY: {
            // A value below 1 names no dungeon, so only the menu is opened.
            if (value < 1) {
                CUIManager::MoveWindow(menu);
                break;
            }
            const int nearest = CDungeonDataManager::Instance().GetNearestDungeonID(value);
            // The nearest dungeon is preferred to the one the quest names. With a value of 1203, a
            // nearest ID of 1105 opens 1105, while a result of 0 falls back to 1203.
            CUIManager::MoveWindow(menu, nearest >= 1 ? nearest : value, false);
            break;
        }
        // Menus not listed above are left to the task manager, which gets the quest's ID instead
        // of a menu and value.
        default: CContentTaskManager::Instance().GoToShortcut(&Missions(), questID); break;
    }
}

void CUIGuideQuestScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView<int>::InitializeCell(cell);
    if (const Handle<CUIGuideQuestScrollCell> quest = cell.As<CUIGuideQuestScrollCell>())
        quest->m_OnClickReward = Guard([this](int questID) {
            // OnClickReward is read at the moment of the click, so the owner may set it after the
            // cells have been made.
            if (OnClickReward) OnClickReward(questID);
        });
}

Routine CUIGuideQuestScrollView::TweenItem() {
    m_nCurrentIndex = 0;
    for (int i = 0; i < int(m_CellData->size()); ++i) {
        m_nCurrentIndex = i;
        // Every index costs one physics step, even if no cell shows it. With eight quests and five
        // active cells, five rows play in turn and the other three pass after a step each.
        co_await NextPhysicsStep();
        Handle<CUIGuideQuestScrollCell> shown;
        for (const auto& cell : m_ActiveCellList) {
            // Cells are matched by the index they show, as their order in the active list need not
            // be that of the data.
            if (cell && cell->DataIndex == i) shown = cell.As<CUIGuideQuestScrollCell>();
        }
        if (shown) co_await shown->Play();
    }
}

// The window

void CUIGuideQuestPopup::Open(Category category, WINDOW_TYPE type) {
    ShowGuidePart(m_CloseButtonOnNotificationPopup, type == WINDOW_TYPE::WT_NOTIFICATION);
    // The type and category are stored before OpenUI, because OnOpen draws the window from them.
    m_eType = type;
    m_SelectedCategoryType = category;
    OpenUI(false);
}

TextHash CUIGuideQuestPopup::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_GUIDE_QUEST"); }

void CUIGuideQuestPopup::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE};
}

void CUIGuideQuestPopup::OnOpen() {
    Initialize();
    RefreshUI();
    CSoundManager::Instance()->StopPrevSoundVoice();
}

void CUIGuideQuestPopup::Initialize() {
    // OnOpen runs at every opening, but the list callbacks need to be connected only once.
    if (m_isInit) return;
    m_isInit = true;
    m_HeaderScrollView->OnClickAction = Guard([this](const int& groupID) { OnClickCategoryTab(groupID); });
    m_GuideTabScrollView->OnClickAction = Guard([this](const int& chapter) { OnClickChapterTab(chapter); });
    m_QuestScrollView->OnClickAction = Guard([this](const int& questID) { OnClickGuideQuest(questID); });
    m_QuestScrollView->OnClickReward = Guard([this](int questID) { OnClickTaskReward(questID); });
}

void CUIGuideQuestPopup::RefreshUI() {
    std::vector<int> groups;
    for (const auto group : Missions().GetSortedGuideQuestUITemplets()) groups.push_back(group->ID);
    m_HeaderScrollView->SetData(groups, false, true);
    // SetData has just cleared the header's selection, so the current category is selected again
    // here. One without a templet leaves no header selected.
    if (const auto group = MissionTables::Instance().GetGuideQuestUITempletByCategory(m_SelectedCategoryType))
        m_HeaderScrollView->SelectTab(group->ID);
    RefreshCategory();
}

void CUIGuideQuestPopup::RefreshCategory() {
    if (const auto group = MissionTables::Instance().GetGuideQuestUITempletByCategory(m_SelectedCategoryType)) {
        SetBackgroundImage(group->BGName);
        for (const auto& activator : m_CategoryActivators)
            ShowGuidePart(activator, activator && activator->m_eCategoryType == m_SelectedCategoryType);
    }
    ShowGuidePart(m_GuideTabScrollView, true);
    // The chapter must be settled before the lines below, since the tab to select, the quests and
    // the chapter reward are all read from m_nCurrentGuideChapterID.
    SetGuidIDs();
    // Set before SetData, because the tabs need the category while they are being filled.
    m_GuideTabScrollView->CategoryType = m_SelectedCategoryType;
    m_GuideTabScrollView->SetData(Missions().GetGuideQuestStages(m_SelectedCategoryType), false, true);
    m_GuideTabScrollView->MoveAndSelectTab(m_nCurrentGuideChapterID);
    SetQuestTask(true);
    SetChapterReward();
    UpdateQuestTypeTab();
}

void CUIGuideQuestPopup::SetGuidIDs() {
    // A result of 0 means there are no chapters, and the number left from the category shown
    // before is then cleared instead of being kept.
    if (const int chapter = GuideQuestRules::CurrentChapter(m_SelectedCategoryType); chapter != 0)
        m_nCurrentGuideChapterID = chapter;
    else if (Missions().GetGuideQuestStages(m_SelectedCategoryType).empty())
        m_nCurrentGuideChapterID = 0;
}

void CUIGuideQuestPopup::SetQuestTask(bool reset) {
    std::vector<int> ids;
    // The list receives only IDs and each row looks up its own quest. UpdateCells can therefore
    // redraw a row in place, but it takes a new call of this method to move a paid quest to the
    // end.
    for (const auto& quest :
         GuideQuestRules::SortQuests(Missions().GetGuideQuestDatas(m_SelectedCategoryType, m_nCurrentGuideChapterID)))
        ids.push_back(quest->MissionTaskID());
    m_QuestScrollView->SetData(ids, false, reset);
}

void CUIGuideQuestPopup::SetChapterReward() {
    const auto completion = Missions().GetGuideQuestCompleteData(m_SelectedCategoryType, m_nCurrentGuideChapterID);
    // Without completion data both texts are emptied and all the buttons and the red dot are
    // hidden, so nothing stays from the chapter shown before.
    const bool shown = completion && completion->Templet;
    const bool claimable = shown && completion->CanGetReward();
    const bool received = shown && completion->IsGetReward();
    if (m_TextStageName)
        m_TextStageName->SetText(shown ? GetML("SYS_GUIDEQUEST_COMPLETE_REWARD", completion->MissionName()) : "");
    if (m_TextProgress)
        m_TextProgress->SetText(
            shown ? GetML("SYS_GUIDEQUEST_PROGRESS", completion->CurrentValue, completion->Templet->Value) : "");
    ShowGuidePart(m_StageRewardButton, claimable);
    if (m_StageRewardButton) m_StageRewardButton->SetInteractable(claimable);
    // The claim button, the lock button and the completed mark exclude each other: the lock
    // appears only while the reward is neither claimable nor received.
    ShowGuidePart(m_StageRewardLockButton, shown && !claimable && !received);
    ShowGuidePart(m_RedDotStageReward, claimable);
    ShowGuidePart(m_CompletedButton, received);
    if (shown) {
        FillGuideSlots(m_RewardItems, completion->Templet->RewardID, received);
    } else {
        CExtension::SetSlots(m_RewardItems, 0);
    }

    // Both gauges run from the first tab's start to the middle of the last tab.
    const int chapters = int(Missions().GetGuideQuestStages(m_SelectedCategoryType).size());
    const float cell = m_GuideTabScrollView->defaultCellSize().x;
    // The half tab taken off here has to match the length in GetSliderPosition, or the fill would
    // no longer end at the middle of a tab. Four tabs 200 wide give a gauge of 700, and a fill of
    // 0.5 / 3.5 ends at 100, the middle of the first.
    const float width = chapters > 0 ? cell * (float(chapters) - 0.5f) : 0.0f;
    const float height = m_RewardGauge ? RectTransform::Of(m_RewardGauge->GetNode())->SizeDelta().y : 0.0f;
    if (m_RewardGauge) m_RewardGauge->GetNode()->SetAsFirstSibling();
    if (m_RewardGaugeFace) m_RewardGaugeFace->GetNode()->SetAsLastSibling();
    for (const auto& [gauge, front] : {std::pair{m_RewardGauge, false}, std::pair{m_RewardGaugeFace, true}}) {
        if (!gauge) continue;
        RectTransform::Of(gauge->GetNode())->SetSizeDelta({width, height});
        gauge->SetValue(GuideQuestRules::GetSliderPosition(m_SelectedCategoryType, front));
    }
}

// SetChapterReward sets this order once. It is restored every frame because a tab added or moved
// among the siblings in between would change it.
void CUIGuideQuestPopup::LateUpdate() {
    // The back gauge stays behind the tabs and the front one above them.
    if (m_RewardGauge) m_RewardGauge->GetNode()->SetAsFirstSibling();
    if (m_RewardGaugeFace) m_RewardGaugeFace->GetNode()->SetAsLastSibling();
}

void CUIGuideQuestPopup::UpdateQuestTypeTab() {
    const auto group = MissionTables::Instance().GetGuideQuestUITempletByCategory(m_SelectedCategoryType);
    if (m_TextQuestTitle) m_TextQuestTitle->SetText(group ? group->TitleName() : "");
    if (!group) return;
    if (const auto sprite = CommonGuideSprite(group->ProgressIcon); sprite && m_ProgressIconImage)
        m_ProgressIconImage->SetSprite(sprite);
}

void CUIGuideQuestPopup::SetBackgroundImage(const std::string& name) {
    // The same picture is not loaded again, so redrawing the category after a lost claim leaves
    // the background alone.
    if (!m_BackgroundImage || name.empty() || name == m_BackgroundName) return;
    // The old picture is released before the new name is stored, since ReleaseBackground clears
    // m_BackgroundName.
    ReleaseBackground();
    m_BackgroundName = name;
    // A large picture: it is decoded off the frame, and shown when it comes.
    m_CoBackground = CExtension::SetTextureOffFrame(*this, m_BackgroundImage,
                                                    Format("{0}/{1}", BundleNames::Tex_ScenarioBG, ToLowerAscii(name)),
                                                    name, Guard([this](const Shared<Texture>& texture) {
                                                        m_BackgroundTexture = texture;
                                                        // The image stays hidden if no texture came, instead
                                                        // of showing an empty rectangle.
                                                        ShowGuidePart(m_BackgroundImage, bool(texture));
                                                    }));
}

void CUIGuideQuestPopup::ReleaseBackground() {
    // The load is stopped first, so a picture still on its way cannot arrive after the release and
    // be left without anyone to return it.
    m_CoBackground.Stop();
    if (m_BackgroundTexture) {
        // The image lets go of the texture before it is returned, but only if it still shows this
        // one.
        if (m_BackgroundImage && m_BackgroundImage->GetTexture() == m_BackgroundTexture)
            m_BackgroundImage->SetTexture(nullptr);
        CResourceManager::Instance()->ReturnTexture(m_BackgroundTexture);
    }
    m_BackgroundTexture = nullptr;
    // With the name cleared, SetBackgroundImage loads the picture again at the next opening
    // instead of taking it for already shown.
    m_BackgroundName.clear();
}

void CUIGuideQuestPopup::UpdateRedDot() {
    if (m_HeaderScrollView) m_HeaderScrollView->UpdateCells();
}

void CUIGuideQuestPopup::SetNextChapterEffect() { Run(ShowNextEffect()); }

void CUIGuideQuestPopup::OnClickCategoryTab(int groupID) {
    const auto group = MissionTables::Instance().GetGuideQuestUITemplet(groupID);
    // A touch on the current category does nothing, so the chapter the player has picked there is
    // kept.
    if (!group || group->MissionCategorySubType == m_SelectedCategoryType) return;
    m_SelectedCategoryType = group->MissionCategorySubType;
    // RefreshCategory does not touch the header, so the new tab is marked here.
    m_HeaderScrollView->SelectTab(groupID);
    RefreshCategory();
}

void CUIGuideQuestPopup::OnClickChapterTab(int chapter) {
    CDebug::LogFormat("OnClickChapterTab {0}", chapter);
    // Only completion data is required, not an open chapter. The player can look ahead into a
    // closed chapter, whose unpaid quests then show as locked.
    if (!Missions().GetGuideQuestCompleteData(m_SelectedCategoryType, chapter)) return;
    if (chapter == m_nCurrentGuideChapterID) return;
    m_nCurrentGuideChapterID = chapter;
    m_GuideTabScrollView->SelectTab(chapter);
    SetQuestTask(true);
    SetChapterReward();
}

void CUIGuideQuestPopup::OnClickGuideQuest(int questID) {
    // A touch on the row itself does nothing; its buttons act.
    (void)Missions().GetMissionTaskData(MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST, questID);
}

void CUIGuideQuestPopup::OnClickTaskReward(int questID) {
    const auto quest = Missions().GetMissionTaskData(MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST, questID);
    if (!quest || !quest->Templet || quest->IsGetReward()) return;
    // A full inventory holds back only rewards that contain equipment; other rewards are requested
    // regardless.
    if (CUtilUI::IsExistItemTypeFromReward(quest->Templet->RewardID, ITEM_TYPE::IT_EQUIP) &&
        CPlayer::ItemInventory().IsInventoryFull(true))
        return;
    Run(CoClaimQuest(questID));
}

Routine CUIGuideQuestPopup::CoClaimQuest(int questID) {
    CWebREQ_MissionTaskReward request;
    request.Type = MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST;
    request.TaskIDList = {questID};
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) {
        Run(CoReread());
        co_return;
    }
    CEventLogManager::Event("Guide_quest");
    m_GuideTabScrollView->UpdateCells();
    m_GuideTabScrollView->MoveAndSelectTab(m_nCurrentGuideChapterID);
    // The rows are redrawn in place now, so the claimed quest loses its button while the reward
    // popup is up. The new order follows only after the popup has closed.
    m_QuestScrollView->UpdateCells();
    if (answer->ResultInfoList.empty()) {
        // No popup to wait for: the list and the chapter's reward take the claim at once.
        SetQuestTask(false);
        SetChapterReward();
        co_return;
    }
    co_await CUIManager::Instance()
        .OpenReward(answer->ResultInfoList)
        ->SetMessage(GetML("SYS_GUIDEQUEST_GETREWARD"))
        ->RewardResult();
    CUITopMenu::UpdateProperties();
    // The window may have been closed during the wait. The top menu is brought up to date either
    // way, but the lists are left alone.
    if (!IsOpen) co_return;
    SetQuestTask(false);
    SetChapterReward();
}

void CUIGuideQuestPopup::OnClickStageReward() {
    if (!Missions().GetGuideQuestCompleteData(m_SelectedCategoryType, m_nCurrentGuideChapterID)) return;
    Run(CoClaimChapter());
}

Routine CUIGuideQuestPopup::CoClaimChapter() {
    const auto completion = Missions().GetGuideQuestCompleteData(m_SelectedCategoryType, m_nCurrentGuideChapterID);
    if (!completion) co_return;
    // The name is taken before the request, because the current chapter moves on below and the
    // message still has to name the one just cleared.
    const std::string clearedName = completion->MissionName();
    CWebREQ_MissionTaskReward request;
    request.Type = MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST_COMPLETE;
    request.TaskIDList = {completion->MissionTaskID()};
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) {
        Run(CoReread());
        co_return;
    }
    m_GuideTabScrollView->UpdateCells();
    // From here m_nCurrentGuideChapterID names the next chapter while the window still draws the
    // claimed one. After chapter 2 is claimed it may already be 3, and the clear message takes the
    // next chapter's name from it.
    SetGuidIDs();
    ShowChapterClaimed();
    if (answer->ResultInfoList.empty()) {
        // Nothing to show, but the chapter has been claimed: its button must not stay.
        m_GuideTabScrollView->MoveAndSelectTab(m_nCurrentGuideChapterID);
        SetQuestTask(true);
        SetChapterReward();
        co_return;
    }
    co_await ShowRewardPopup(answer->ResultInfoList, clearedName);
}

// The panel keeps the claimed chapter until the next one has been revealed; meanwhile it shows that chapter as paid,
// so that its button cannot be touched again.
void CUIGuideQuestPopup::ShowChapterClaimed() {
    ShowGuidePart(m_StageRewardButton, false);
    ShowGuidePart(m_RedDotStageReward, false);
    ShowGuidePart(m_StageRewardLockButton, false);
    ShowGuidePart(m_CompletedButton, true);
    // The slots are marked by hand because SetChapterReward would already read the next chapter
    // and draw that one's reward.
    for (const auto& slot : m_RewardItems) {
        if (!slot || !slot->GetNode()->IsActive()) continue;
        slot->SetCheck(true);
        slot->SetDim(true);
    }
}

Routine CUIGuideQuestPopup::ShowRewardPopup(RewardInfoList lines, std::string clearedName) {
    co_await CUIManager::Instance().OpenReward(lines)->SetMessage(GetML("SYS_GUIDEQUEST_GETREWARD"))->RewardResult();
    CUITopMenu::UpdateProperties();
    if (!IsOpen) co_return;
    std::string message;
    if (Missions().IsAllGuideQuestClear(m_SelectedCategoryType)) {
        message = GetML("SYS_GUIDE_QUEST_CLEAR", clearedName);
    } else {
        // The next chapter may have no completion data, and the message then gets an empty name
        // for it.
        const auto next = Missions().GetGuideQuestCompleteData(m_SelectedCategoryType, m_nCurrentGuideChapterID);
        message = GetML("SYS_GUIDE_QUEST_CHAPTER_CLEAR", clearedName, next ? next->MissionName() : "");
    }
    // The next chapter is brought in by the message's closing, not straight away, so the two do
    // not overlap.
    CUIManager::Instance().SimpleMessage(message, Guard([this] { SetNextChapterEffect(); }), 2);
}

Routine CUIGuideQuestPopup::ShowNextEffect() {
    // The chapter is worked out again, since the player may have picked another tab while the
    // message was up.
    SetGuidIDs();
    const int chapter = m_nCurrentGuideChapterID;
    // With the whole category cleared there is no chapter to reveal, so the reward and the list
    // are redrawn without the sequence.
    if (Missions().IsAllGuideQuestClear(m_SelectedCategoryType)) {
        SetChapterReward();
        SetQuestTask(false);
        co_return;
    }
    co_await PlayNextChapter(
        chapter, m_GuideTabScrollView, m_QuestScrollView, [this] { SetQuestTask(false); },
        [this] { SetChapterReward(); });
}

void CUIGuideQuestPopup::OnClickStageRewardLock() {
    CUIManager::Instance().SimpleMessage(GetML("SYS_GUIDE_QUEST_COMPLETE_DESC"), {}, 2, SIMPLE_MESSAGE_POS::CENTER);
}

void CUIGuideQuestPopup::OnClickClose() {
    CDebug::Log("OnClickClose");
    Close();
}

// A claim whose answer was lost may have been kept by the server all the same: the window is drawn again from what the
// server holds.
Routine CUIGuideQuestPopup::CoReread() {
    // If this request fails too, the routine ends and the window stays as it was drawn.
    if (!co_await CNetwork::Request(CWebREQ_MissionInfo{})) co_return;
    if (IsOpen) RefreshCategory();
}

void CUIGuideQuestPopup::OnClose() {
    ReleaseBackground();
    // Closing can cut PlayNextChapter short while input is held, and without this line the game
    // would stay unresponsive to touch.
    CUIManager::Instance().Interactable(true);
    CUIManager& ui = CUIManager::Instance();
    // The windows that may lie underneath show guide quest state of their own, so each one that is
    // open is refreshed after the claims made here.
    if (ui.IsOpen<CUILobby>()) {
        if (const auto lobby = ui.GetUI<CUILobby>()) lobby->RecoverTopMenu();
        ui.Notify(IEventType::UI_LOBBYSLIDE_REDDOT);
    }
    if (ui.IsOpen<CUIDungeonTeam>()) {
        if (const auto team = ui.GetUI<CUIDungeonTeam>()) team->RefreshGuideQuestGroup();
    }
    if (ui.IsOpen<CUIResultWindow>()) {
        CPlayer::CurrentViewDungeonID = 0;
        CPlayer::UseViewDungeonID = false;
        if (const auto result = ui.GetUI<CUIResultWindow>()) result->RefreshGuideQuestGroup();
    }
}

// The panel

void CUIMissionGuideQuest::OnCreated() {
    m_GuideTabScrollView->OnClickAction = Guard([this](const int& chapter) { OnClickChapterTab(chapter); });
    m_QuestScrollView->OnClickAction = Guard([this](const int& questID) { OnClickGuideQuest(questID); });
    m_QuestScrollView->OnClickReward = Guard([this](int questID) { OnClickTaskReward(questID); });
}

void CUIMissionGuideQuest::OnEnable() {
    // m_bOpened is set by Open, so enabling the panel before it has been given a category draws
    // nothing.
    if (m_bOpened) OnOpen();
}

void CUIMissionGuideQuest::Open(Category category) {
    m_bOpened = true;
    // The category is kept twice: the chapter list and the gauge read m_nSeasonID, while the
    // quests and completions read m_SelectedCategoryType. The two must change together.
    m_nSeasonID = int(category);
    m_SelectedCategoryType = category;
    RefreshUI();
}

void CUIMissionGuideQuest::RefreshUI() {
    ShowGuidePart(m_GuideTabScrollView, true);
    SetGuidIDs();
    m_GuideTabScrollView->CategoryType = m_SelectedCategoryType;
    m_GuideTabScrollView->SetData(Missions().GetGuideQuestStages(Category(m_nSeasonID)), false, true);
    m_GuideTabScrollView->MoveAndSelectTab(m_nCurrentGuideChapterID);
    SetQuestTask(true);
    SetGauge();
}

// The panel works on the first chapter whose completion has not paid, whatever its quests.
void CUIMissionGuideQuest::SetGuidIDs() {
    const std::vector<int> chapters = Missions().GetGuideQuestStages(Category(m_nSeasonID));
    int current = chapters.empty() ? 0 : chapters.back();
    for (const int chapter : chapters) {
        const auto completion = Missions().GetGuideQuestCompleteData(m_SelectedCategoryType, chapter);
        // Unlike CurrentChapter, this passes over a chapter without completion data and does not
        // look at the quests. With chapter 1 paid and 2 unpaid it gives 2; with all paid, the last
        // one; with no chapters, 0.
        if (completion && !completion->IsGetReward()) {
            current = chapter;
            break;
        }
    }
    m_nCurrentGuideChapterID = current;
}

void CUIMissionGuideQuest::SetQuestTask(bool reset) {
    std::vector<int> ids;
    for (const auto& quest :
         GuideQuestRules::SortQuests(Missions().GetGuideQuestDatas(m_SelectedCategoryType, m_nCurrentGuideChapterID)))
        ids.push_back(quest->MissionTaskID());
    m_QuestScrollView->SetData(ids, false, reset);
    // The callback is copied before it is called, so it may replace or clear OnQuestsChanged while
    // it runs.
    if (const auto changed = OnQuestsChanged) changed();
}

void CUIMissionGuideQuest::SetData() { m_QuestScrollView->UpdateCells(); }

void CUIMissionGuideQuest::SetGauge() {
    if (!m_RewardGauge) return;
    const Category season = Category(m_nSeasonID);
    const int total = Missions().GetGuideQuestTotalCount(season);
    // This gauge measures quests over the whole category and not tabs as the popup's do: 6 of 24
    // done gives 0.25. A category without quests gives 0 and avoids the division.
    m_RewardGauge->SetValue(total < 1 ? 0.0f : float(Missions().GetGuideQuestDoneCount(season)) / float(total));
    m_RewardGauge->GetNode()->SetAsFirstSibling();
}

void CUIMissionGuideQuest::SetNextChapterEffect() { Run(ShowNextEffect()); }

void CUIMissionGuideQuest::OnClickChapterTab(int chapter) {
    CDebug::LogFormat("OnClickChapterTab {0}", chapter);
    const auto completion = Missions().GetGuideQuestCompleteData(m_SelectedCategoryType, chapter);
    // In the panel a touch on a claimable tab claims that chapter instead of selecting it, whether
    // or not it is the current one.
    if (completion && completion->CanGetReward()) {
        Run(ReceiveChapterReward(chapter));
        return;
    }
    if (!completion || chapter == m_nCurrentGuideChapterID) return;
    m_nCurrentGuideChapterID = chapter;
    m_GuideTabScrollView->SelectTab(chapter);
    SetQuestTask(true);
}

void CUIMissionGuideQuest::OnClickGuideQuest(int questID) {
    // A touch on the row itself does nothing; its buttons act.
    (void)Missions().GetMissionTaskData(MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST, questID);
}

void CUIMissionGuideQuest::OnClickTaskReward(int questID) {
    const auto quest = Missions().GetMissionTaskData(MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST, questID);
    if (!quest || !quest->Templet || quest->IsGetReward()) return;
    if (CUtilUI::IsExistItemTypeFromReward(quest->Templet->RewardID, ITEM_TYPE::IT_EQUIP) &&
        CPlayer::ItemInventory().IsInventoryFull(true))
        return;
    Run(CoClaimQuest(questID));
}

Routine CUIMissionGuideQuest::CoClaimQuest(int questID) {
    CWebREQ_MissionTaskReward request;
    request.Type = MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST;
    request.TaskIDList = {questID};
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) {
        Run(CoReread());
        co_return;
    }
    CEventLogManager::Event("Guide_quest");
    m_GuideTabScrollView->UpdateCells();
    m_GuideTabScrollView->MoveAndSelectTab(m_nCurrentGuideChapterID);
    // Without reward lines there is no popup to wait for; the claimed quest must still lose its button.
    if (!answer->ResultInfoList.empty()) {
        co_await CUIManager::Instance()
            .OpenReward(answer->ResultInfoList)
            ->SetMessage(GetML("SYS_GUIDEQUEST_GETREWARD"))
            ->RewardResult();
        CUITopMenu::UpdateProperties();
    }
    // Runs with or without a popup; when there was one, the paid quest moves to the end of the
    // list only after it has closed.
    SetQuestTask(false);
}

void CUIMissionGuideQuest::OnClickChapterReward() {
    if (!Missions().GetGuideQuestCompleteData(m_SelectedCategoryType, m_nCurrentGuideChapterID)) return;
    Run(CoClaimChapter());
}

// The chapter's own button claims as the guide window does: it names the chapter cleared and the one that opens next,
// and that message's closing brings the next chapter in.
Routine CUIMissionGuideQuest::CoClaimChapter() {
    const auto completion = Missions().GetGuideQuestCompleteData(m_SelectedCategoryType, m_nCurrentGuideChapterID);
    if (!completion) co_return;
    const std::string clearedName = completion->MissionName();
    CWebREQ_MissionTaskReward request;
    request.Type = MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST_COMPLETE;
    request.TaskIDList = {completion->MissionTaskID()};
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) {
        Run(CoReread());
        co_return;
    }
    m_GuideTabScrollView->UpdateCells();
    // The next chapter is chosen before the message is put together, since its name is looked up
    // through m_nCurrentGuideChapterID.
    SetGuidIDs();
    if (answer->ResultInfoList.empty()) {
        // Nothing to show, but the chapter has paid: the panel moves on to the next one.
        RefreshUI();
        co_return;
    }
    co_await CUIManager::Instance()
        .OpenReward(answer->ResultInfoList)
        ->SetMessage(GetML("SYS_GUIDEQUEST_GETREWARD"))
        ->RewardResult();
    CUITopMenu::UpdateProperties();
    std::string message;
    if (Missions().IsAllGuideQuestClear(m_SelectedCategoryType)) {
        message = GetML("SYS_GUIDE_QUEST_CLEAR", clearedName);
    } else {
        const auto next = Missions().GetGuideQuestCompleteData(m_SelectedCategoryType, m_nCurrentGuideChapterID);
        message = GetML("SYS_GUIDE_QUEST_CHAPTER_CLEAR", clearedName, next ? next->MissionName() : "");
    }
    CUIManager::Instance().SimpleMessage(message, Guard([this] { SetNextChapterEffect(); }), 2);
}

// A chapter tab whose completion can be claimed claims it; the message says only when the whole guide is done.
Routine CUIMissionGuideQuest::ReceiveChapterReward(int chapter) {
    const auto completion = Missions().GetGuideQuestCompleteData(m_SelectedCategoryType, chapter);
    if (!completion) co_return;
    const std::string clearedName = completion->MissionName();
    CWebREQ_MissionTaskReward request;
    request.Type = MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST_COMPLETE;
    request.TaskIDList = {completion->MissionTaskID()};
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) {
        Run(CoReread());
        co_return;
    }
    m_GuideTabScrollView->UpdateCells();
    SetGauge();
    if (answer->ResultInfoList.empty()) {
        // Nothing to show, but the chapter has paid: the panel moves on to the next one.
        RefreshUI();
        co_return;
    }
    co_await CUIManager::Instance()
        .OpenReward(answer->ResultInfoList)
        ->SetMessage(GetML("SYS_GUIDEQUEST_GETREWARD"))
        ->RewardResult();
    CUITopMenu::UpdateProperties();
    // Short of the guide's end there is nothing to say: the next chapter still waits the message's two seconds, but no
    // empty toast stands for them.
    if (Missions().IsAllGuideQuestClear(m_SelectedCategoryType)) {
        // The flag is shared between this routine and the message's callback, so it stays valid
        // for the callback even if the routine is gone by then. The loop below checks it once a
        // frame.
        auto closed = std::make_shared<bool>(false);
        CUIManager::Instance().SimpleMessage(
            GetML("SYS_GUIDE_QUEST_CLEAR", clearedName), [closed] { *closed = true; }, 2, SIMPLE_MESSAGE_POS::CENTER);
        while (!*closed) co_await NextFrame();
    } else {
        co_await WaitSeconds(2);
    }
    // The sequence is awaited, so listeners are notified only when the next chapter stands
    // complete.
    co_await ShowNextEffect();
    CUIManager::Instance().Notify(IEventType::UI_GUIDEQUEST_CHAPTER_REWARD_RECIVED);
}

Routine CUIMissionGuideQuest::ShowNextEffect() {
    SetGuidIDs();
    const int chapter = m_nCurrentGuideChapterID;
    // When everything is cleared only the order of the quests can still change, so the list is
    // redrawn and no tab is animated.
    if (Missions().IsAllGuideQuestClear(m_SelectedCategoryType)) {
        SetQuestTask(false);
        co_return;
    }
    co_await PlayNextChapter(
        chapter, m_GuideTabScrollView, m_QuestScrollView, [this] { SetQuestTask(false); }, [this] { SetGauge(); });
}

// A claim whose answer was lost may have been kept by the server all the same.
Routine CUIMissionGuideQuest::CoReread() {
    if (!co_await CNetwork::Request(CWebREQ_MissionInfo{})) co_return;
    // A panel hidden in the meantime is not redrawn here; OnEnable calls OnOpen when it is shown
    // again.
    if (GetNode()->IsActiveInTree()) RefreshUI();
}
