#include "ui/guild/guild_raid_enter_confirm.h"

#include "engine/ui/text.h"
#include "foundation/text_setters.h"

void CUIGuildRaidEnterConfirmPopup::Open(std::string content, std::function<void()> onGeis,
                                         std::function<void()> onEnter) {
    CExtension::SetText(m_ContentText, content);
    m_OnClickGiesButton = std::move(onGeis);
    m_OnClickEnterButton = std::move(onEnter);
    OpenUI();
}

void CUIGuildRaidEnterConfirmPopup::OnClickGiesButton() {
    // The action is taken first: it may open the geis over this popup, which then goes.
    if (const auto action = m_OnClickGiesButton) action();
    Close();
}

void CUIGuildRaidEnterConfirmPopup::OnClickEnterButton() {
    if (const auto action = m_OnClickEnterButton) action();
    Close();
}
