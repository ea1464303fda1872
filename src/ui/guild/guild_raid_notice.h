#pragma once

#include "base/reflect.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"

#include <string>

class CTweenGroupPlayer;
class CUIButton;
class InputField;
class Text;

/// The guild's raid notice: the master writes it, the members read it.
class CUIGuildRaidNoticePopup : public PopupWindow, public IWindowResult<bool> {
public:
    /// Done when the popup closes.
    Shared<WindowResult<bool>> Open();
    void OnValueChanged(std::string text);
    Routine OnClickSave();

    /// Whether a notice as typed may be sent: it changed, and it holds no forbidden word or character.
    static bool IsSendable(const std::string& typed, const std::string& saved);

protected:
    void OnOpen() override;
    void OnClose() override { m_Result->Done(); }

private:
    Handle<InputField> m_InputField;
    Handle<Text> m_EmptyText;
    Handle<Node> m_ConfirmButton;
    Handle<Node> m_CancelButton;
    Handle<CUIButton> m_SaveButton;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    std::string m_RaidNoticeMsg;  ///< As last loaded or saved.

    REFLECT(CUIGuildRaidNoticePopup, m_InputField, m_EmptyText, m_ConfirmButton, m_CancelButton, m_SaveButton,
            m_TweenGroupPlayer, OnValueChanged, OnClickSave)
};
