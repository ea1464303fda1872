#pragma once

#include "base/event.h"
#include "data/enums/menu_enums.h"
#include "engine/scene/behaviour.h"

#include <functional>
#include <optional>

class CUIButton;
class RectTransform;

/// A menu button of the lobby and of the screens that borrow its look: one `MENU_STATE`, with its lock, red dot, guide
/// quest mark, hot-time icon and highlight. A press explains the lock or goes where the button leads.
class CUILobbyButton : public Behaviour {
public:
    using MenuCallback = std::function<void(MENU_STATE)>;

    /// An unused button hides itself and keeps no callback.
    void InitMenuButton(MenuCallback callback);
    void UpdateContentLock();
    /// Only the button of that state takes the dot, so that a caller can offer one state's dot to a whole group.
    void UpdateRedDotImage(MENU_STATE state, bool show);
    void UpdateRedDotImage();
    void UpdateReddotUI();
    void UpdateGuideQuestImage();
    void UpdateHotTimeIconActive();
    void SetBlickEffect(bool on);
    void UpdateRedDotShop(bool alarm);
    void UpdateRedDotRecruit(bool alarm);
    void OnClickLockButton(MENU_STATE state);
    /// Breaks the lock on the given object; presses wait until it has broken.
    void StartEffect(Handle<Node> lockObject);
    void StartAgitEffect();

    static bool IsGuideRedDot();
    /// The lock that guards a menu, if any.
    static std::optional<CONTENT_LOCK_TYPE> LockTypeOf(MENU_STATE state);

    MENU_STATE State() const { return m_eState; }
    bool IsShowingOpenEffect() const { return m_bShowOpenEffect; }

    bool m_bUnUse = false;
    MENU_STATE m_eState = MENU_STATE::NONE;

protected:
    void OnCreated() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Runs whenever the button is shown; the home base button adds its shortcut.
    virtual void OnEnableButton();

    void SetRedDot(bool show);

    Handle<CUIButton> m_Button;
    Handle<Node> m_BgImage;
    Handle<Node> m_RedDotImage;
    Handle<Node> m_GuideQuestImage;
    Handle<Node> m_LockImage;
    Handle<Node> m_LockEffect;
    Handle<Node> m_BlickEffect;
    Handle<Node> m_HotTimeIcon;
    bool m_bShowOpenEffect = false;
    MenuCallback m_OnClickMenuCallBack;

private:
    void OnClick();
    void UpdateImage(CONTENT_LOCK_TYPE type);
    Routine CoStartEffect(Handle<Node> lockObject);
    Routine CoAgitEffect();

    Subscription m_ScheduleWatch;

    REFLECT(CUILobbyButton, m_bUnUse, m_eState, m_Button, Optional(m_BgImage), Optional(m_RedDotImage),
            Optional(m_GuideQuestImage), Optional(m_LockImage), Optional(m_LockEffect), Optional(m_BlickEffect),
            Optional(m_HotTimeIcon))
};

/// The home base button, with a shortcut to the aether changer when it has something to collect.
class CUILobbyAgitButton : public CUILobbyButton {
public:
    void UpdaeteUI();
    void OnClickOpenAetherChanger();

protected:
    void OnEnableButton() override;

private:
    Handle<Node> m_AetherChangerButton;

    REFLECT(CUILobbyAgitButton, Optional(m_AetherChangerButton), OnClickOpenAetherChanger)
};

/// A shortcut of the slide menu, offered only while its event runs.
class CUILobbySlideButton : public CUILobbyButton {
public:
    bool IsActive() const;
    bool ShowRedDot() const;
    Handle<RectTransform> Rect() const;

private:
    Handle<RectTransform> m_Rect;

    REFLECT(CUILobbySlideButton, Optional(m_Rect))
};
