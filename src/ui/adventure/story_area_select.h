#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/dungeon_enums.h"
#include "engine/tween/tween.h"
#include "player/player_enums.h"
#include "ui/adventure/story_stage_grid.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <string>
#include <vector>

class CanvasGroup;
class Text;
class CUIToggle;

/// One area of a season as the area list and the selected-area button draw it.
struct CUIStoryAreaData {
    int AreaID = 0;
    Row<CAreaTemplet> AreaTemplet;
    STORY_DIFFICULTY Difficulty = STORY_DIFFICULTY::NORMAL;
    bool IsOpen = false;
    bool IsSelected = false;
    bool IsRedDot = false;
};

/// The season number that players see: seasons above 99 count again from 1 (season 101 is season 1).
int StoryDisplaySeason(int seasonID);

/// One area: its season, episode and name, its extra stages and stars, and whether it is open, chosen or has a reward.
class CUIStoryAreaScrollCell : public CUIReuseCell<CUIStoryAreaData> {
public:
    void UpdateContent(const CUIStoryAreaData& entry) override;
    void OnCellClick() override;
    void OnClickButton() { OnCellClick(); }
    const CUIStoryAreaData& Entry() const { return m_Entry; }

    /// When set, a click goes here instead of to the list.
    std::function<void(const CUIStoryAreaData&)> OnClickStoryAreaAction;

private:
    CUIStoryAreaData m_Entry;

    std::vector<Handle<Text>> m_SeasonTexts;
    std::vector<Handle<Text>> m_EpisodeTexts;
    std::vector<Handle<Text>> m_NameTexts;
    std::vector<Handle<Text>> m_ExStageTexts;
    std::vector<Handle<Text>> m_StarTexts;
    Handle<Node> m_NormalObject;
    Handle<Node> m_HardObject;
    Handle<Node> m_LockObject;
    Handle<Node> m_RedDotObject;
    std::vector<Handle<Node>> m_BGObjects;

    REFLECT(CUIStoryAreaScrollCell, m_SeasonTexts, m_EpisodeTexts, m_NameTexts, m_ExStageTexts, m_StarTexts,
            Optional(m_NormalObject), Optional(m_HardObject), Optional(m_LockObject), Optional(m_RedDotObject),
            m_BGObjects, OnClickButton)
};

/// The areas of one season, in id order.
class CUIStoryAreaScrollView : public CUIReuseScrollView<CUIStoryAreaData> {
    REFLECT(CUIStoryAreaScrollView)
};

/// Lists the areas of one season and difficulty of a story, and hands the chosen open area back. It fades in and out,
/// and holds every window still while it fades.
class CUIStoryAreaSelectPopup : public PopupWindow {
public:
    static constexpr float TWEEN_DURATION = 0.3f;

    using SelectAction = std::function<void(const CUIStoryAreaData&)>;
    using CloseAction = std::function<void()>;

    void Open(STORY_TYPE storyType, STORY_DIFFICULTY difficulty, int seasonID, int areaID, SelectAction onSelect,
              CloseAction onClose);
    void Close() override;
    void OnClickClose() { Close(); }
    void OnClickArea(const CUIStoryAreaData& entry);

    const std::vector<CUIStoryAreaData>& AreaDataList() const { return m_AreaDataList; }
    AREA_GROUP_TYPE CurrentAreaGroupType() const { return m_CurrentAreaGroupType; }
    bool IsTweening() const { return m_IsTweening; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void RefreshAreaList(bool reset);
    void PlayOpenTween();
    void PlayCloseTween(std::function<void()> onComplete);
    void SetTweenWindowLock(bool lock);
    void KillTween();

    std::vector<CUIStoryAreaData> m_AreaDataList;
    STORY_TYPE m_StoryType = STORY_TYPE::MAIN;
    STORY_DIFFICULTY m_CurrentDifficulty = STORY_DIFFICULTY::NORMAL;
    AREA_GROUP_TYPE m_CurrentAreaGroupType = AREA_GROUP_TYPE::AGT_NORMAL;
    int m_CurrentSeasonID = 0;
    int m_CurrentAreaID = 0;
    SelectAction m_OnSelect;
    CloseAction m_OnClose;
    Tween m_Tweener;
    bool m_IsTweening = false;
    bool m_IsClosing = false;
    bool m_IsWindowLockedByTween = false;

    Handle<CUIStoryAreaScrollView> m_AreaScrollView;
    Handle<CanvasGroup> m_FadeGroup;

    REFLECT(CUIStoryAreaSelectPopup, m_AreaScrollView, Optional(m_FadeGroup), OnClickClose)
};

/// A season tab of the story window: its index is the season id, with a look for each difficulty, a lock and a dot.
class CUIStorySeasonTabItem : public Behaviour {
public:
    Handle<CUIToggle> Toggle();
    void SetData(int seasonID, STORY_DIFFICULTY difficulty, bool locked, bool redDot);
    void SetDifficulty(STORY_DIFFICULTY difficulty);
    void SetLock(bool locked);
    void SetRedDot(bool redDot);

private:
    Handle<CUIToggle> m_Toggle;

    Handle<Node> m_LockObject;
    Handle<Node> m_RedDotObject;
    std::vector<Handle<Node>> m_BGObjects;

    REFLECT(CUIStorySeasonTabItem, Optional(m_LockObject), Optional(m_RedDotObject), m_BGObjects)
};

/// A button that shows the chosen area the way the area list does, and hides itself when there is none.
class CUIStorySelectedAreaButton : public Behaviour {
public:
    void SetData(Row<CAreaTemplet> area, STORY_DIFFICULTY difficulty, bool redDot);
    void OnClickButton() {
        if (OnClickAction) OnClickAction();
    }

    std::function<void()> OnClickAction;

private:
    std::vector<Handle<Text>> m_SeasonTexts;
    std::vector<Handle<Text>> m_EpisodeTexts;
    std::vector<Handle<Text>> m_NameTexts;
    Handle<Node> m_RedDotObject;
    std::vector<Handle<Node>> m_BGObjects;

    REFLECT(CUIStorySelectedAreaButton, m_SeasonTexts, m_EpisodeTexts, m_NameTexts, Optional(m_RedDotObject),
            m_BGObjects, OnClickButton)
};
