/*
 * Declares the total menu as a window type, a component per entry and a group that holds the
 * entries. An entry carries a MENU_STATE and takes a callback with that type, which is how a press
 * is passed on as a destination instead of as a button. The group takes such a state in
 * OnClickMenuState and MenuButton, and keeps the player panel, slide buttons and banners beside
 * the entries.
 */
#pragma once

#include "data/enums/menu_enums.h"
#include "engine/scene/behaviour.h"
#include "ui/framework/window.h"

#include <functional>
#include <vector>

class CTweenGroupPlayer;
class CUIButton;
class CUIEventRollingBanner;
class CUILobbySlideButton;
class CUIMenuGuideRollingBanner;
class CUITopPlayer;
class Image;
class Text;

/// The window that holds the total menu.
class CUIMenu : public CUIWindow {
    REFLECT(CUIMenu)
};

/// One entry of the total menu.
class CUIMenuButton : public Behaviour {
public:
    void Initialize();
    /// Adds one press listener; the group calls it once.
    void SetClickMenu(std::function<void(MENU_STATE)> callback);
    void RefreshNotice();

    MENU_STATE State() const { return m_MenuState; }

    // Starts at NONE and is listed in REFLECT. State() returns it as it stands, so a reader has to
    // expect NONE from an entry that was given no destination.
    MENU_STATE m_MenuState = MENU_STATE::NONE;

protected:
    void OnCreated() override;

private:
    Handle<CUIButton> m_MenuButton;
    Handle<Image> m_MenuIconImage;
    Handle<Node> m_MenuLockImage;
    Handle<Text> m_MenuNameText;
    Handle<Node> m_RedDotImage;
    bool m_isInit = false;

    REFLECT(CUIMenuButton, m_MenuState, m_MenuButton, Optional(m_MenuIconImage), Optional(m_MenuLockImage),
            Optional(m_MenuNameText), Optional(m_RedDotImage))
};

/// The full menu that slides over any screen from the top bar: every destination, the player, the event shortcuts and
/// the rolling banners.
class CUIMenuGroup : public Behaviour {
public:
    // Read from the node itself, not from a flag, so it follows whatever switches the node or one
    // of its parents on or off.
    bool IsOpen() const { return GetNode()->IsActiveInTree(); }
    void Initialize();
    void Open();
    void Close();
    void RefreshNoticeAll();
    void SetGuideBanner();
    void SetEventBanner();
    void SetAlwaysEventBanner();

    void OnClickMenuState(MENU_STATE state);
    void MenuButton(MENU_STATE state);
    void OnClickClose();
    void OnClickChat();
    void OnClickMail();

private:
    // Routines can wait across frames, so the menu may change between their steps.
    Routine OpenAttendance();
    Routine CoClose();
    void CloseOnTopBar();

    Handle<Node> m_Root;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<CUITopPlayer> m_TopPlayer;
    bool m_isInit = false;
    std::vector<Handle<CUIMenuButton>> m_MenuButtons;
    Handle<CUIMenuGuideRollingBanner> m_GuideRollingBanner;
    Handle<CUIEventRollingBanner> m_EventRollingBanner;
    Handle<CUIEventRollingBanner> m_AlwaysEventRollingBanner;
    std::vector<Handle<CUILobbySlideButton>> m_LobbySlideButtons;

    REFLECT(CUIMenuGroup, Optional(m_Root), Optional(m_TweenGroupPlayer), Optional(m_TopPlayer), m_MenuButtons,
            Optional(m_GuideRollingBanner), Optional(m_EventRollingBanner), Optional(m_AlwaysEventRollingBanner),
            Optional(m_LobbySlideButtons), OnClickClose, OnClickChat, OnClickMail)
};
