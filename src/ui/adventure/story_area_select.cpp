/*
 * Turns the areas of one season into a list of entries, draws them as cells and passes the picked
 * one to the caller's callback. The popup first stores its story, difficulty, season and area,
 * then opens; opening builds the list and starts the fade-in. Clicking an open area or closing the
 * popup both run through the same closing fade, which calls the caller back before the window
 * closes. The tweening flag drops area clicks during a fade, and a second flag pairs each window
 * lock with one unlock. The cell, the season tab and the selected-area button share the small
 * helpers at the top.
 */
#include "ui/adventure/story_area_select.h"

#include "base/format.h"
#include "data/dungeons/stage_tables.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/text.h"
#include "ui/controls/toggle.h"
#include "ui/display/number_texts.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

// The hundred comes off just once, so 100 becomes 0 and 201 becomes 101, while 99 and below stay
// as they are.
int StoryDisplaySeason(int seasonID) { return seasonID > 99 ? seasonID - 100 : seasonID; }

namespace {

// At most one background stays on. An index outside the list, such as -1, switches them all off,
// and empty handles are skipped.
void ShowAreaBackgrounds(const std::vector<Handle<Node>>& backgrounds, int shown) {
    for (int i = 0; i < int(backgrounds.size()); ++i)
        if (backgrounds[i]) backgrounds[i]->SetActive(i == shown);
}

void ShowAreaObject(const Handle<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

void SetAreaTexts(const CAreaTemplet& area, std::span<const Handle<Text>> seasons,
                  std::span<const Handle<Text>> episodes, std::span<const Handle<Text>> names) {
    CUtilUI::SetTexts(seasons, GetML("SYS_SEASON_NAME_{0}", StoryDisplaySeason(area.SeasonID)));
    CUtilUI::SetTexts(episodes, Format("EP{0}", area.EpisodeNum));
    CUtilUI::SetTexts(names, GetML(area.NameIDSymbol));
}

}  // namespace

// ---- the area cell ----

void CUIStoryAreaScrollCell::UpdateContent(const CUIStoryAreaData& entry) {
    m_Entry = entry;
    if (!entry.AreaTemplet) {
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    GetNode()->SetName("CUIStoryAreaScrollCell_" + std::to_string(entry.AreaID));
    const auto& area = *entry.AreaTemplet;
    SetAreaTexts(area, m_SeasonTexts, m_EpisodeTexts, m_NameTexts);

    auto& dungeons = CDungeonDataManager::Instance();
    // A stage without player data still counts towards the total but not as cleared, so three
    // extra stages with one cleared give "EX : 1/3".
    int exTotal = 0;
    int exCleared = 0;
    for (const auto& dungeon : StageTables::Instance().GetDungeonTemplets(area.ID)) {
        if (!dungeon->IsExDungeon) continue;
        ++exTotal;
        if (const auto data = dungeons.GetDungeonData(dungeon->ID); data && data->IsClear()) ++exCleared;
    }
    // Cells are reused, so an area without extra stages must write an empty string, or the count
    // of the area drawn before would remain.
    CUtilUI::SetTexts(m_ExStageTexts, exTotal >= 1 ? Format("EX : {0}/{1}", exCleared, exTotal) : std::string());
    CUtilUI::SetTexts(m_StarTexts, Format("{0}/{1}", dungeons.GetCurrentStarCount(area.ID),
                                          StageTables::Instance().GetDungeonTotalMissionCountFromArea(area.ID)));

    // A locked area shows neither difficulty mark, just the lock set below.
    ShowAreaObject(m_NormalObject, entry.IsOpen && entry.Difficulty == STORY_DIFFICULTY::NORMAL);
    ShowAreaObject(m_HardObject, entry.IsOpen && entry.Difficulty == STORY_DIFFICULTY::HARD);
    ShowAreaBackgrounds(m_BGObjects, entry.IsSelected ? int(entry.Difficulty) : -1);
    ShowAreaObject(m_LockObject, !entry.IsOpen);
    ShowAreaObject(m_RedDotObject, entry.IsRedDot);
}

void CUIStoryAreaScrollCell::OnCellClick() {
    // The callback is copied before the call, so it stays alive even if the handler replaces or
    // clears the member.
    if (const auto action = OnClickStoryAreaAction) {
        action(m_Entry);
        return;
    }
    ReuseCell::OnCellClick();
}

// ---- the popup ----

void CUIStoryAreaSelectPopup::Open(STORY_TYPE storyType, STORY_DIFFICULTY difficulty, int seasonID, int areaID,
                                   SelectAction onSelect, CloseAction onClose) {
    using enum AREA_GROUP_TYPE;
    // These fields must be filled before OpenUI, because OnOpen builds the list from them and
    // takes no arguments of its own.
    m_StoryType = storyType;
    m_CurrentDifficulty = difficulty;
    m_CurrentSeasonID = seasonID;
    m_CurrentAreaID = areaID;
    m_OnSelect = std::move(onSelect);
    m_OnClose = std::move(onClose);
    const bool hard = difficulty == STORY_DIFFICULTY::HARD;
    if (storyType == STORY_TYPE::ORIGIN)
        m_CurrentAreaGroupType = hard ? AGT_HARD : AGT_NORMAL;
    else
        m_CurrentAreaGroupType = hard ? AGT_NEW_HARD : AGT_NEW_NORMAL;
    OpenUI();
}

void CUIStoryAreaSelectPopup::OnAwake() {
    if (m_AreaScrollView)
        m_AreaScrollView->OnClickAction = Guard([this](const CUIStoryAreaData& entry) { OnClickArea(entry); });
}

void CUIStoryAreaSelectPopup::OnOpen() {
    RefreshAreaList(true);
    PlayOpenTween();
}

// Undoes whatever a fade left behind, even when the window goes away halfway through it. The lock
// is given back only if this popup still holds it, and the closing flag is cleared so that the
// next opening can be closed again.
void CUIStoryAreaSelectPopup::OnClose() {
    KillTween();
    if (m_IsWindowLockedByTween) SetTweenWindowLock(false);
    if (m_AreaScrollView) m_AreaScrollView->Release();
    m_OnSelect = {};
    m_OnClose = {};
    m_IsClosing = false;
}

void CUIStoryAreaSelectPopup::Close() {
    PlayCloseTween([this] {
        if (const auto onClose = m_OnClose) onClose();
    });
}

void CUIStoryAreaSelectPopup::RefreshAreaList(bool reset) {
    m_AreaDataList.clear();
    auto areas = StageTables::Instance().GetAllAreaTempletFromGroup(m_CurrentAreaGroupType, m_CurrentSeasonID);
    std::vector<Row<CAreaTemplet>> sorted(areas.begin(), areas.end());
    std::ranges::stable_sort(sorted, {}, [](const Row<CAreaTemplet>& area) { return area->ID; });
    const auto& dungeons = CDungeonDataManager::Instance();
    int selected = -1;
    for (const auto& area : sorted) {
        // The list size before the push is the index this entry is about to get: with areas 11, 12
        // and 13 and area 12 current, it is 1. Without a match it stays -1 and the view is not
        // scrolled.
        if (area->ID == m_CurrentAreaID) selected = int(m_AreaDataList.size());
        m_AreaDataList.push_back({.AreaID = area->ID,
                                  .AreaTemplet = area,
                                  .Difficulty = m_CurrentDifficulty,
                                  .IsOpen = dungeons.IsOpenArea(area->ID),
                                  .IsSelected = area->ID == m_CurrentAreaID,
                                  .IsRedDot = dungeons.IsAreaRedDot(area->ID)});
    }
    if (!m_AreaScrollView) return;
    m_AreaScrollView->SetData(m_AreaDataList, false, reset);
    if (selected >= 0) m_AreaScrollView->GotoCell(selected, JumpOffset::Center, false, 0.05f);
}

// Calls that repeat the present state do nothing, so one fade that interrupts another does not
// lock the windows twice, and the unlock is sent once.
void CUIStoryAreaSelectPopup::SetTweenWindowLock(bool lock) {
    if (lock == m_IsWindowLockedByTween) return;
    m_IsWindowLockedByTween = lock;
    CUIManager::Instance().LockWindows(lock);
}

void CUIStoryAreaSelectPopup::KillTween() {
    if (m_Tweener) m_Tweener.Kill();
    m_Tweener = {};
    m_IsTweening = false;
}

void CUIStoryAreaSelectPopup::PlayOpenTween() {
    // Without a fade group the popup appears at once and takes no lock.
    if (!m_FadeGroup) return;
    KillTween();
    m_IsTweening = true;
    // The alpha is set before the tween starts, so the popup is not drawn at full strength before
    // the first step.
    m_FadeGroup->SetAlpha(0);
    SetTweenWindowLock(true);
    const Handle<CanvasGroup> group = m_FadeGroup;
    m_Tweener = Tweens::Value(group, 0, 1, TWEEN_DURATION, [group](float alpha) { group->SetAlpha(alpha); })
                    .SetUnscaled()
                    .OnComplete(Guard([this] {
                        m_Tweener = {};
                        m_IsTweening = false;
                        SetTweenWindowLock(false);
                    }));
}

// Closes the popup once per opening; later calls return at once until OnClose resets the flag. In
// spite of its name, onComplete runs before the fade-out, so the caller can change what lies
// behind the popup while it fades. It must also come before CloseUI, since OnClose empties the
// stored callbacks.
void CUIStoryAreaSelectPopup::PlayCloseTween(std::function<void()> onComplete) {
    if (m_IsClosing) return;
    m_IsClosing = true;
    if (!m_FadeGroup) {
        if (onComplete) onComplete();
        CloseUI();
        return;
    }
    // A close may arrive during the fade-in, whose tween would otherwise go on raising the same
    // alpha that this one lowers.
    KillTween();
    m_IsTweening = true;
    m_FadeGroup->SetAlpha(1);
    SetTweenWindowLock(true);
    if (onComplete) onComplete();
    const Handle<CanvasGroup> group = m_FadeGroup;
    m_Tweener = Tweens::Value(group, 1, 0, TWEEN_DURATION, [group](float alpha) { group->SetAlpha(alpha); })
                    .SetUnscaled()
                    .OnComplete(Guard([this] {
                        m_Tweener = {};
                        m_IsTweening = false;
                        SetTweenWindowLock(false);
                        CloseUI();
                    }));
}

void CUIStoryAreaSelectPopup::OnClickArea(const CUIStoryAreaData& entry) {
    if (m_IsTweening || !entry.AreaTemplet) return;
    if (!entry.IsOpen) {
        // The message names the stage that comes before the locked area. If there is none, the
        // click has no visible effect.
        const auto before = StageTables::Instance().GetBeforeDungeonTempletFromArea(entry.AreaID);
        if (before)
            CUIManager::Instance().SimpleMessage(
                GetML("SYS_AREA_LOCK_MES", "<color=#f7ce54>" + before->SeasonFullName() + "</color>"), 2);
        return;
    }
    PlayCloseTween([this, entry] {
        // Both callbacks are copied before either runs, so whatever onClose does to the popup
        // cannot take onSelect away. The entry is captured by value for the same reason: it
        // outlives a rebuilt list.
        const auto onClose = m_OnClose;
        const auto onSelect = m_OnSelect;
        if (onClose) onClose();
        if (onSelect) onSelect(entry);
    });
}

// ---- the season tab ----

Handle<CUIToggle> CUIStorySeasonTabItem::Toggle() {
    // Looked up on first use and then kept, so the tab can be filled without any earlier setup
    // call.
    if (!m_Toggle) m_Toggle = GetComponent<CUIToggle>();
    return m_Toggle;
}

void CUIStorySeasonTabItem::SetData(int seasonID, STORY_DIFFICULTY difficulty, bool locked, bool redDot) {
    if (const auto toggle = Toggle()) toggle->m_nIndex = seasonID;
    SetDifficulty(difficulty);
    SetLock(locked);
    SetRedDot(redDot);
}

void CUIStorySeasonTabItem::SetDifficulty(STORY_DIFFICULTY difficulty) {
    // The difficulty's numeric value is the index, so the backgrounds must be listed in the order
    // of the enum.
    ShowAreaBackgrounds(m_BGObjects, int(difficulty));
}

void CUIStorySeasonTabItem::SetLock(bool locked) { ShowAreaObject(m_LockObject, locked); }

void CUIStorySeasonTabItem::SetRedDot(bool redDot) { ShowAreaObject(m_RedDotObject, redDot); }

// ---- the selected-area button ----

void CUIStorySelectedAreaButton::SetData(Row<CAreaTemplet> area, STORY_DIFFICULTY difficulty, bool redDot) {
    // A hidden button keeps its old texts; the next call with an area shows it again and rewrites
    // them.
    if (!area) {
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    SetAreaTexts(*area, m_SeasonTexts, m_EpisodeTexts, m_NameTexts);
    ShowAreaObject(m_RedDotObject, redDot);
    ShowAreaBackgrounds(m_BGObjects, int(difficulty));
}
