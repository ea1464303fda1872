#pragma once

#include "data/enums/menu_enums.h"
#include "engine/scene/behaviour.h"

#include <vector>

class CUILobbySlideButton;
class RectTransform;

/// The lobby's strip of event shortcuts. Closed it shows its tab (and the guide quest when that is offered); open it
/// lays the running events' shortcuts out in a row, leftwards from its right edge.
class CUILobbySlide : public Behaviour {
public:
    static constexpr float m_SlideStartPosX = 60;
    static constexpr float m_SlideSpacing = 100;
    static constexpr float m_SlideEnd = 100;
    static constexpr float ClosedWidth = 60;
    static constexpr float ClosedGuideWidth = 160;

    static float OpenWidth(int shortcuts) {
        return m_SlideStartPosX + float(shortcuts - 1) * m_SlideSpacing + m_SlideEnd;
    }

    void Init();
    void MenuButton(MENU_STATE state);
    void UpdateSlideButtonUI();
    /// Shows and places the active shortcuts, and gives their number.
    int UpdateSlideButtonPos();
    void UpdateSlideReddot();
    void OnClickSlideButton();

    bool IsOpenForm() const;

private:
    bool AnyEventHasRedDot() const;
    bool IsGuideOffered() const;
    void HideAllShortcuts();
    void SetWidth(Handle<RectTransform> rect, float width);
    float GuideClosedWidth() const;
    Routine CoSliderAnimation();

    std::vector<Handle<CUILobbySlideButton>> m_SlideOnButtonList;
    Handle<CUILobbySlideButton> m_SlideOffGuideButton;
    Handle<Node> m_SlideOnObj;
    Handle<Node> m_SlideOffObj;
    Handle<RectTransform> m_SlideOnRect;
    Handle<RectTransform> m_SlideOffRect;
    Handle<Node> m_SlideObj;
    Handle<Node> m_SlideOffReddot;
    float m_SlideAnimTime = 0.5f;
    RoutineHandle m_SlideAnim;

    REFLECT(CUILobbySlide, m_SlideOnButtonList, Optional(m_SlideOffGuideButton), m_SlideOnObj, m_SlideOffObj,
            m_SlideOnRect, m_SlideOffRect, Optional(m_SlideObj), Optional(m_SlideOffReddot), m_SlideAnimTime,
            OnClickSlideButton)
};

/// Where the lobby's shortcuts lead: the guide quest opens on its current season.
void MoveToMenu(MENU_STATE state);

/// Whether a tutorial leads the player now; the lobby holds back its popups and offers meanwhile.
bool IsTutorialRunning();
