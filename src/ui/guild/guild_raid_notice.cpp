/*
 * Shows the guild's raid notice, which the guild master can edit and others can only read. OnOpen
 * copies the notice into m_RaidNoticeMsg, and that copy is what both typing and saving compare
 * against. OnClickSave checks the text, sends it with the guild's other settings and, once the
 * request succeeds, makes it the new copy.
 */
#include "ui/guild/guild_raid_notice.h"

#include "assets/sound_manager.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_messages.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/display/input_checks.h"
#include "ui/framework/ui_manager.h"

Shared<WindowResult<bool>> CUIGuildRaidNoticePopup::Open() {
    const auto result = NewResult();
    OpenUI();
    return result;
}

void CUIGuildRaidNoticePopup::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_TweenGroupPlayer->Play("Open");
    const Shared<CGuildInfo> guild = CPlayer::Guild().m_MyGuildInfo;
    const bool master = guild && guild->m_MyGuildPosition == GUILD_MEMBER_POSITION::MASTER;
    m_RaidNoticeMsg = guild ? guild->m_GuildRaidNoticeStr : std::string();
    m_InputField->SetInteractable(master);
    if (m_InputField->Placeholder) m_InputField->Placeholder->GetNode()->SetActive(master);
    // Filled without notifying, so that setting the saved text does not count as typing and run
    // OnValueChanged.
    m_InputField->SetTextWithoutNotify(m_RaidNoticeMsg);
    m_EmptyText->GetNode()->SetActive(!master && m_RaidNoticeMsg.empty());
    m_ConfirmButton->SetActive(!master);
    m_CancelButton->SetActive(master);
    m_SaveButton->GetNode()->SetActive(master);
}

void CUIGuildRaidNoticePopup::OnValueChanged(std::string text) {
    // A guild without a notice yet may save anything typed; once there is one, only a change.
    if (m_RaidNoticeMsg.empty()) return;
    m_SaveButton->SetInteractable(text != m_RaidNoticeMsg);
}

bool CUIGuildRaidNoticePopup::IsSendable(const std::string& typed, const std::string& saved) {
    return typed != saved && !CUtilUI::CheckBadWordName(typed, false) && !CUtilUI::CheckBadUnicode(typed, true);
}

Routine CUIGuildRaidNoticePopup::OnClickSave() {
    const std::string typed = m_InputField->Text();
    if (typed == m_RaidNoticeMsg) co_return;
    // Unchanged text has already returned silently, so a refusal here comes from one of the two
    // text checks and the message fits.
    if (!IsSendable(typed, m_RaidNoticeMsg)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_GUILD_NOTICE_FORBIDDEN_ERROR"));
        co_return;
    }
    const Shared<CGuildInfo> guild = CPlayer::Guild().m_MyGuildInfo;
    if (!guild) co_return;
    CWebREQ_GuildInfoChange request;
    // The request carries the guild's whole set of settings, so the mark, join type and both other
    // texts go along with their present values; only RaidNotice is new.
    request.MarkUID = guild->m_nMarkUID;
    request.JoinType = guild->m_Condition;
    request.Desc = CExtension::EncodeBase64(guild->m_GuildDescStr);
    request.Notice = CExtension::EncodeBase64(guild->m_GuildNoticeStr);
    request.RaidNotice = CExtension::EncodeBase64(typed);
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    // Reached only after success: a failed request keeps the old copy, so the same text can be
    // sent again.
    m_RaidNoticeMsg = typed;
    CUIManager::Instance().SimplePositiveMessage(GetML("SYS_GUILD_CHAT_NOTICE"));
}
