/*
 * Switches the lobby's shortcut strip between a closed tab and an open row, either at once or by
 * an animation. UpdateSlideButtonUI picks the form from the red dots and the tutorial step, while
 * a press goes through OnClickSlideButton to CoSliderAnimation, which flips the form on show. To
 * open, both paths hide the shortcuts first and leave it to UpdateSlideButtonPos to show and place
 * the active ones. No flag keeps the form: it is read from whether m_SlideOnObj is active.
 */
#include "ui/lobby/lobby_slide.h"

#include "base/format.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "engine/ui/rect_transform.h"
#include "features/progression/missions/mission_manager.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby_button.h"

#include <algorithm>
#include "features/tutorial/tutorial_manager.h"

namespace {

/// The tutorial step during which the strip stays shut.
constexpr int SlideTutorialStep = 42;

int CurrentTutorialStep() { return CTutorialManager::Instance().CurrentTutorialStep; }

}  // namespace

bool IsTutorialRunning() { return CTutorialManager::Instance().IsTutorial; }

void MoveToMenu(MENU_STATE state) {
    if (state == MENU_STATE::GUIDE_QUEST) {
        const auto season = CMissionManager::Instance().GetCurrentGuideQuestSeason();
        return CUIManager::MoveWindow(state, int(season), false);
    }
    CUIManager::MoveWindow(state);
}

void CUILobbySlide::Init() {
    const auto callback = Guard([this](MENU_STATE state) { MenuButton(state); });
    for (const auto& button : m_SlideOnButtonList) {
        if (button) button->InitMenuButton(callback);
    }
    if (m_SlideOffGuideButton) m_SlideOffGuideButton->InitMenuButton(callback);
}

void CUILobbySlide::MenuButton(MENU_STATE state) { MoveToMenu(state); }

bool CUILobbySlide::IsOpenForm() const { return m_SlideOnObj->IsActive(); }

bool CUILobbySlide::AnyEventHasRedDot() const {
    // The guide quest is left out, so its red dot alone neither opens the strip nor lights the
    // tab.
    return std::ranges::any_of(m_SlideOnButtonList, [](const Handle<CUILobbySlideButton>& button) {
        return button && button->m_eState != MENU_STATE::GUIDE_QUEST && button->IsActive() && button->ShowRedDot();
    });
}

bool CUILobbySlide::IsGuideOffered() const { return m_SlideOffGuideButton && m_SlideOffGuideButton->IsActive(); }

void CUILobbySlide::HideAllShortcuts() {
    for (const auto& button : m_SlideOnButtonList) {
        if (button) button->GetNode()->SetActive(false);
    }
}

void CUILobbySlide::SetWidth(Handle<RectTransform> rect, float width) {
    // The height comes from m_SlideOnRect whichever rect is being sized, so both forms stay
    // equally high.
    rect->SetSizeDelta({width, m_SlideOnRect->SizeDelta().y});
}

void CUILobbySlide::UpdateSlideButtonUI() {
    const bool open = AnyEventHasRedDot() && CurrentTutorialStep() != SlideTutorialStep;
    m_SlideOnObj->SetActive(open);
    m_SlideOffObj->SetActive(!open);
    if (m_SlideOffGuideButton) m_SlideOffGuideButton->GetNode()->SetActive(IsGuideOffered());
    if (open) {
        HideAllShortcuts();
        SetWidth(m_SlideOnRect, OpenWidth(UpdateSlideButtonPos()));
    } else {
        SetWidth(m_SlideOffRect, IsGuideOffered() ? ClosedGuideWidth : ClosedWidth);
    }
    UpdateSlideReddot();
}

int CUILobbySlide::UpdateSlideButtonPos() {
    int placed = 0;
    // Relies on IsActive answering for the shortcut and not for its node, as HideAllShortcuts has
    // switched the nodes off before. Counting only the shown ones leaves no gaps: three of them
    // stand at x = -60, -160 and -260.
    for (const auto& button : m_SlideOnButtonList) {
        if (!button || !button->IsActive()) continue;
        button->GetNode()->SetActive(true);
        const Handle<RectTransform> rect = button->Rect();
        rect->SetAnchoredPosition({-(m_SlideStartPosX + float(placed) * m_SlideSpacing), rect->AnchoredPosition().y});
        ++placed;
    }
    if (m_SlideObj) m_SlideObj->SetActive(placed > 0);
    return placed;
}

void CUILobbySlide::UpdateSlideReddot() {
    if (m_SlideOffGuideButton) m_SlideOffGuideButton->UpdateReddotUI();
    if (m_SlideOffReddot) m_SlideOffReddot->SetActive(AnyEventHasRedDot());
    for (const auto& button : m_SlideOnButtonList) {
        if (button) button->UpdateReddotUI();
    }
}

void CUILobbySlide::OnClickSlideButton() {
    m_SlideAnim.Stop();
    m_SlideAnim = Run(CoSliderAnimation());
}

// Besides giving the width, this shows or hides the guide button of the closed form.
float CUILobbySlide::GuideClosedWidth() const {
    // The guide quest of the open list decides whether the closed form keeps room for it.
    const auto guide = std::ranges::find_if(m_SlideOnButtonList, [](const Handle<CUILobbySlideButton>& button) {
        return button && button->m_eState == MENU_STATE::GUIDE_QUEST;
    });
    const bool offered = guide != m_SlideOnButtonList.end() && (*guide)->IsActive();
    if (m_SlideOffGuideButton) m_SlideOffGuideButton->GetNode()->SetActive(offered);
    return offered ? ClosedGuideWidth : ClosedWidth;
}

Routine CUILobbySlide::CoSliderAnimation() {
    // The open form is switched on when opening starts and off when closing ends, so a press in
    // the middle of opening closes the strip again.
    const bool closing = IsOpenForm();
    Preferences().SetInt(Format("SlideState_{0}", CPlayer::UserUID()), closing ? 0 : 1);
    const float closedWidth = GuideClosedWidth();

    float from = closedWidth;
    float to = closedWidth;
    if (closing) {
        HideAllShortcuts();
        // Taken from the present width, so that a strip caught halfway shrinks from where it
        // stands.
        from = m_SlideOnRect->SizeDelta().x;
    } else {
        m_SlideOnObj->SetActive(true);
        m_SlideOffObj->SetActive(false);
        HideAllShortcuts();
        int active = 0;
        // Counted by the same test as in UpdateSlideButtonPos, so the final width fits the row
        // placed afterwards: three shortcuts give 60 + 2 * 100 + 100 = 360.
        for (const auto& button : m_SlideOnButtonList) active += button && button->IsActive() ? 1 : 0;
        to = OpenWidth(active);
    }

    // The first pass has elapsed at 0 and draws the starting width; at half the time, a strip
    // growing from 160 to 360 is 260 wide. An animation time of 0 or less gives t = 1 at once and
    // ends without waiting for a frame.
    for (float elapsed = 0;; elapsed += Time::Delta()) {
        const float t = std::clamp(m_SlideAnimTime > 0 ? elapsed / m_SlideAnimTime : 1.0f, 0.0f, 1.0f);
        SetWidth(m_SlideOnRect, from + (to - from) * t);
        if (t >= 1) break;
        co_await NextFrame();
    }

    // The forms are swapped after the shrinking, because the open one is what is seen getting
    // smaller.
    if (closing) {
        SetWidth(m_SlideOffRect, closedWidth);
        m_SlideOnObj->SetActive(false);
        m_SlideOffObj->SetActive(true);
    } else {
        UpdateSlideButtonPos();
    }
    m_SlideAnim = {};
}
