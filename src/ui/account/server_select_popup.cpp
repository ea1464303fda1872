/*
 * Lets the player pick a server and hands the key back through a shared result. Open() resets that
 * result and returns it at once; OnOpen() fills the list, the confirm handler stores a changed
 * key, and OnClose() completes the result. While the platform has no current server, closing is
 * refused until a choice is confirmed.
 */
#include "ui/account/server_select_popup.h"

#include "account/platform/platform_manager.h"
#include "engine/io/files.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "net/project_setting.h"
#include "scenes/intro_scene.h"
#include "ui/framework/message_box.h"
#include "ui/lists/simple_lists.h"

namespace {

// Groups without an earlier name give an empty view, which makes the cell hide its notice line.
std::string_view PreviousNameKey(SERVER_GROUP_UID group) {
    switch (group) {
        case SERVER_GROUP_UID::REGION_GLB: return "SYS_SERVERNAME_PREVIOUS_1";
        case SERVER_GROUP_UID::REGION_JAPAN: return "SYS_SERVERNAME_PREVIOUS_3";
        case SERVER_GROUP_UID::REGION_GLB2: return "SYS_SERVERNAME_PREVIOUS_2";
        default: return {};
    }
}

std::string RecommendedKey() {
    const auto server = CProjectSetting::GetRecommendServerData(CProjectSetting::NATION());
    return server ? server->Key : std::string();
}

}  // namespace

// Cells are reused for other servers, so each mark is set both on and off. An unknown key leaves
// the cell as it was.
void CUIServerScrollCell::UpdateContent(const std::string& serverKey) {
    const auto server = CProjectSetting::GetServerData(serverKey);
    if (!server) return;
    m_ServerNameText->SetText(GetML(server->NameKey));
    const std::string_view notice = PreviousNameKey(server->ServerGroupUID);
    m_ServerNoticeNameText->SetText(notice.empty() ? std::string() : GetML(notice));
    m_ServerNoticeNameText->GetNode()->SetActive(!notice.empty());
    m_RecommendServer->SetActive(serverKey == RecommendedKey());
    m_HaveAccountObj->SetActive(server->IsUserExists);
    UpdateSelection();
}

void CUIServerScrollCell::UpdateSelection() { m_SelectedObject->SetActive(IsSelected()); }

std::string CUIServerSelectPopup::CurrentKey() {
    const auto& current = CPlatformManager::Platform()->CurrentServer();
    return current ? current->Key : std::string();
}

Shared<WindowResult<std::string>> CUIServerSelectPopup::Open() {
    m_ResultKey->Clear();
    m_SelectedServer.clear();
    m_Confirmed = false;

    OpenUI();
    return m_ResultKey;
}

void CUIServerSelectPopup::OnOpen() {
    PopupWindow::OnOpen();
    const std::string recommended = RecommendedKey();
    std::vector<std::string> keys;
    for (const auto& [key, server] : CProjectSetting::ServerDataList()) keys.push_back(key);
    // Moves the recommended server to the front and keeps the order of the rest: A, B, C with C
    // recommended becomes C, A, B. If it is not in the list, nothing moves.
    if (const auto found = std::ranges::find(keys, recommended); found != keys.end())
        std::rotate(keys.begin(), found, found + 1);
    m_ScrollView->OnClickAction = Guard([this](const std::string& clicked) { OnClickServer(clicked); });
    m_ScrollView->SetData(std::move(keys));
    m_ScrollView->CancelDragIfFits();

    const std::string current = CurrentKey();
    m_CancelButton->SetActive(!current.empty());
    // Preselects in the list only; m_SelectedServer stays empty until a click or a confirmation.
    m_ScrollView->SelectCell(current.empty() ? recommended : current);
}

void CUIServerSelectPopup::OnClickServer(const std::string& key) {
    m_ScrollView->SelectCell(key);
    m_SelectedServer = key;
}

/// With development settings the last confirmed key lives in a file instead of the platform: the new one replaces it
/// at once, and the old one is what the choice is compared with.
std::string CUIServerSelectPopup::ConfirmedKey(const std::string& chosen) {
    if (!CProjectSetting::SettingData()) return CurrentKey();
    const std::filesystem::path file = CIntroScene::SelectedServerFile();
    const std::string previous = Files::ReadIfExists(file).value_or("");
    Files::Write(file, chosen);
    return previous;
}

Routine CUIServerSelectPopup::OnClickConfirm() {
    // Asks the list and not m_SelectedServer, so the preselected server can be confirmed without a
    // click.
    const std::optional<std::string> selected = m_ScrollView->CurrentSelected();
    if (!selected) co_return;
    m_SelectedServer = *selected;
    const std::string current = ConfirmedKey(*selected);
    // With no earlier key there is nothing to change from, so no question is asked. Choosing the
    // same key again leaves the result empty, meaning no change.
    if (current.empty()) {
        m_ResultKey->Value = *selected;
    } else if (*selected != current) {
        // A refusal returns before m_Confirmed is set, so the popup stays open.
        if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_SERVER_CHANGE_MSG"))->ResultButton()) co_return;
        m_ResultKey->Value = *selected;
    }
    // Must precede Close(), which otherwise wipes the result or refuses to close.
    m_Confirmed = true;
    Close();
}

void CUIServerSelectPopup::OnClickCancel() {
    if (!CurrentKey().empty()) Close();
}

void CUIServerSelectPopup::Close() {
    // The first choice cannot be skipped.
    if (!m_Confirmed && CurrentKey().empty()) return;
    // Drops any answer when the popup closes without confirmation, so the caller reads "no
    // change".
    if (!m_Confirmed) m_ResultKey->Value.clear();
    PopupWindow::Close();
}

// Returns true even when Close() has refused.
bool CUIServerSelectPopup::OnTopSubMenuBackStep() {
    Close();
    return true;
}

void CUIServerSelectPopup::OnClose() {
    PopupWindow::OnClose();
    // Whoever waits on the result resumes after a confirmation and a cancel alike.
    m_ResultKey->Done();
}
