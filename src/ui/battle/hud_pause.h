#pragma once

#include "base/reflect.h"
#include "ui/framework/window.h"

#include <vector>

class CUIText;
class LayoutElement;

REFLECT_ENUM(PauseButtonType, int, None = 0, Continue = 1, Help = 2, Option = 3, GiveUp = 4, Retry = 5, DungeonInfo = 6,
             Mission = 7)

/// One button of the pause window, which the window can take out of its row to stand alone.
class CUIPauseButton : public CanvasBehaviour {
public:
    PauseButtonType GetButtonType() const { return m_ButtonType; }
    /// Out of the row (true), it stands at `_PosX`.
    void OnLayout(bool _On, float _PosX);

private:
    PauseButtonType m_ButtonType = PauseButtonType::None;
    Handle<LayoutElement> m_Layout;
    Handle<RectTransform> m_RectTransform;

    REFLECT(CUIPauseButton, m_ButtonType, m_Layout, Optional(m_RectTransform))
};

/// Over a paused battle: continue, help, options, retry where the mode allows it, and giving up in the way that the
/// mode requires.
class CUIPause : public PopupWindow {
public:
    bool IsActiveRetryButton() const;

    void OnBtnContinue() { Close(); }
    void OnBtnGiveUp();
    /// Ends the battle as a give-up.
    void SetGiveUp();
    void SetRepeatBattleEnd();
    void OnClickRetry();
    void OnClickGameOption();
    void OnClickBattleGuide();
    void OnClickBtnMission() {}
    void OnClickBtnDungeonInfo() {}

    /// The confirmation for giving up in this battle; empty when it needs none.
    static std::string GiveUpMessage();

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Handle<CUIPauseButton> FindButton(PauseButtonType type) const;
    void LayOutButtons();

    Handle<CUIText> m_DungeonNameText;
    Handle<CUIText> m_PauseText;
    Handle<CUIText> m_TitleText;
    Handle<RectTransform> m_ButtonParent;
    std::vector<Handle<CUIPauseButton>> m_PauseButtonList;

    REFLECT(CUIPause, m_DungeonNameText, m_PauseText, m_TitleText, m_ButtonParent, m_PauseButtonList, OnBtnContinue,
            OnBtnGiveUp, OnClickRetry, OnClickGameOption, OnClickBattleGuide, OnClickBtnMission, OnClickBtnDungeonInfo)
};
