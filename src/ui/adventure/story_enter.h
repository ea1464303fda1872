#pragma once

#include "base/reflect.h"
#include "player/player_enums.h"
#include "ui/framework/window.h"

#include <string>
#include <string_view>

class Image;
class Text;

/// The two story lines side by side: where the player stands in each, with their quest, hot-time and reward marks.
/// The origin side stays under a lock until its story opens, and the first visit after that dissolves the lock.
class CUIStoryEnter : public CUIWindow {
public:
    static constexpr std::string_view MAIN_STORY_OPEN_PREF_KEY = "MAIN_STORY_ENTER_OPEN";

    void Open() { OpenUI(); }

    void OnClickMainStory();
    void OnClickOriginStory();

    static bool IsOpenOriginStory();
    static bool IsFirstMainStoryEnter();
    static void SetMainStoryEnterChecked();
    /// The full name of the line's remembered stage, else of its last playable one; empty without either.
    static std::string GetCurrentStoryStageText(STORY_TYPE story);

    bool IsOriginStoryOpenAnimating() const { return m_IsOriginStoryOpenAnimating; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoOriginStoryOpen();
    void OpenStory(STORY_TYPE story);

    float m_ProgressTime = 2.5f;
    bool m_IsOriginStoryOpenAnimating = false;

    Handle<Text> m_MainStoryText;
    Handle<Text> m_OriginStoryText;
    Handle<Node> m_OriginLockObject;
    Handle<Image> m_OriginStoryImage;
    Handle<Node> m_OriginUnlockEffect;
    Handle<Node> m_OriginOpenEffect;
    Handle<Node> m_MainGuideQuestObject;
    Handle<Node> m_OriginGuideQuestObject;
    Handle<Node> m_MainHotTimeObject;
    Handle<Node> m_OriginHotTimeObject;
    Handle<Node> m_MainRedDot;
    Handle<Node> m_OriginRedDot;

    REFLECT(CUIStoryEnter, m_ProgressTime, m_MainStoryText, m_OriginStoryText, m_OriginLockObject,
            Optional(m_OriginStoryImage), Optional(m_OriginUnlockEffect), Optional(m_OriginOpenEffect),
            Optional(m_MainGuideQuestObject), Optional(m_OriginGuideQuestObject), Optional(m_MainHotTimeObject),
            Optional(m_OriginHotTimeObject), Optional(m_MainRedDot), Optional(m_OriginRedDot), OnClickMainStory,
            OnClickOriginStory)
};
