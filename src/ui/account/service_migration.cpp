/*
 * Runs one window in two directions: giving an account's progress away by showing or mailing its
 * transfer code, and taking progress in by entering such a code. OpenAs stores the mode and OnOpen
 * picks the first screen from it. In request mode consent comes first, then the code popup, then
 * the mail popup. In execute mode OnClickInputOk looks the code up and keeps it in m_Code, which
 * OnClickConfirm sends, so the lookup has to come before the transfer. Two stored preferences
 * decide when the first-run popup appears, and a completed transfer ends in a logout.
 */
#include "ui/account/service_migration.h"

#include "account/platform/account_service_manager.h"
#include "account/platform/platform_manager.h"
#include "account/url_opener.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "engine/io/preferences.h"
#include "engine/render/display.h"
#include "engine/ui/control.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "foundation/conversions.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/account/transfer_messages.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/display/display_lists.h"
#include "ui/display/input_checks.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/user_frame.h"

namespace {

// Preference key: 1 once the first-run popup has had its turn; a missing value is read as 0, not
// yet seen.
constexpr const char* ShowPopupSendCodeFirst = "ShowPopupSendCodeFirst";
// Preference key: 1 once OnClickNoCode has brought the first-run popup back, which it does a
// single time.
constexpr const char* ServiceMigrationCodeNull = "ServiceMigrationCodeNull";

/// The help desk's article on lost transfer codes, by language.
std::string LostCodeArticle() {
    using enum COption::LANGUAGE_TYPE;
    // Every language other than Korean and Japanese gets the English article.
    switch (COption::LanguageType()) {
        case KOREAN: return "https://support.telvaran.example/hc/ko/faq/61-lost-transfer-code/";
        case JAPANESE: return "https://support.telvaran.example/hc/ja/faq/61-lost-transfer-code/";
        default: return "https://support.telvaran.example/hc/en/faq/61-lost-transfer-code/";
    }
}

// Shows the message for a text key without waiting for the player to dismiss it, so the caller
// runs straight on.
void Tell(std::string_view key) { CUIMessageBox::NotifyMessage(GetML(key)); }

}  // namespace

// All three must hold: the feature constant is on, no transfer has been completed yet, and the
// account is not a guest.
bool CUIServiceMigration::GetExecuteServiceMigration() {
    return m_ExecuteServiceMigration && CPlayer::TransferInfoData.TransferComplete == 0 &&
           !CAccountServiceManager::Instance().IsLoginTypeGuest();
}

// A missing preference counts as 0, so an eligible account on a fresh install is treated as a
// first run.
bool CUIServiceMigration::IsFirstExecuteServiceMigration() {
    return GetExecuteServiceMigration() && Preferences().GetInt(ShowPopupSendCodeFirst, 0) == 0;
}

std::string CUIServiceMigration::CleanCode(std::string_view text) {
    std::string code;
    // Plain ASCII ranges are compared, so the result does not depend on the locale, and the bytes
    // of a multi-byte character are all dropped. Case is kept: "ab-12 C" becomes "ab12C".
    for (const char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) code += c;
    return code;
}

Shared<WindowResult<>> CUIServiceMigration::OpenAs(OpenType type) {
    const auto window = CUIManager::Instance().GetUI<CUIServiceMigration>();
    // The mode must be set before OpenUI, because OnOpen chooses the screen by it.
    window->m_OpenType = type;
    window->OpenUI();
    return window->Result();
}

void CUIServiceMigration::FillRewardSlots(const std::vector<Handle<CUIItemThumbnailSlot>>& slots,
                                          const DisplayItemList& rewards) {
    // Walks the slots, not the rewards. With five slots and three rewards, slots 0 to 2 are filled
    // and 3 and 4 are hidden; rewards beyond the last slot are not displayed.
    for (size_t index = 0; index < slots.size(); ++index) {
        const bool shown = index < rewards.size();
        slots[index]->GetNode()->SetActive(shown);
        // Only a slot with a matching reward may index the list; the hidden ones keep their old
        // data.
        if (shown) slots[index]->SetData(rewards[index]);
    }
}

// Brings the window to a blank state, so that OnOpen need only switch on what its mode shows. A
// new popup node belongs in this list, or it could still be showing from the previous opening.
void CUIServiceMigration::HideAll() {
    for (const auto& node :
         {m_ServiceMigrationRequest, m_ServiceMigrationPopups, m_ServiceMigrationAgreePopup, m_ReceiveCodePopup,
          m_SendMailPopup, m_FirstInputCodePopup, m_InputCodePopup, m_UserMigrationPopup})
        node->SetActive(false);
}

void CUIServiceMigration::OnOpen() {
    HideAll();
    // The window may be opened again after an earlier transfer, so the flags of that run are
    // cleared before any screen appears.
    m_Agree = false;
    m_ShowFirst = false;
    const DisplayItemList rewards = CUtilUI::GetDisplayItemListFromRewardID(
        GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::SERVICE_TRNSFER_USER_REWARD));
    // The same reward is previewed on the request screen and on the code entry popup, whichever
    // mode is opened.
    FillRewardSlots(m_ServiceMigrationReawrdItems, rewards);
    FillRewardSlots(m_InputCodeReawrdItems, rewards);
    if (m_OpenType == OpenType::RequsetServiceMigration) {
        RefreshRequest();
        m_ServiceMigrationRequest->SetActive(true);
        return;
    }
    // Both modes below lead to code entry. The text is cleared without notifying, so OnCodeChanged
    // is not relied on here and the button is disabled by hand.
    m_InputCodeInputField->SetTextWithoutNotify("");
    m_InputCodeOkButton->SetInteractable(false);
    if (m_OpenType == OpenType::ExecuteServiceMigration) {
        m_InputCodePopup->SetActive(true);
        return;
    }
    // What remains is the first-check mode: a player who has seen the first-run popup goes
    // directly to code entry.
    if (Preferences().GetInt(ShowPopupSendCodeFirst, 0) == 1) {
        m_InputCodePopup->SetActive(true);
    } else {
        // Remembered for OnClickNoCode, which may bring the popup back only from a window that
        // showed it.
        m_ShowFirst = true;
        m_ServiceMigrationPopups->SetActive(true);
        m_FirstInputCodePopup->SetActive(true);
    }
    // Written after the test above and reached in first-check mode alone; the other two modes
    // leave the preference as it was.
    Preferences().SetInt(ShowPopupSendCodeFirst, 1);
}

// Request mode, on the account that gives its progress away

void CUIServiceMigration::RefreshRequest() {
    // Missing transfer data counts as no consent, so exactly one of the two buttons is active in
    // every case.
    const bool consented = CPlayer::AccountTransferData && CPlayer::AccountTransferData->TransferConsent == 1;
    m_ReceiveCodePopupCodeButtonObj->SetActive(consented);
    m_ServiceMigrationAgreeButtonObj->SetActive(!consented);
}

// Three outcomes: an account that has consented sees its code, a guest without consent is asked
// for it, and any other account gets a message. Consent is tested first, so an account that gave
// it is not held to the guest test.
void CUIServiceMigration::OnClickRequest() {
    if (CPlayer::AccountTransferData && CPlayer::AccountTransferData->TransferConsent == 1) {
        m_ServiceMigrationPopups->SetActive(true);
        m_ReceiveCodePopupCodeText->SetText(CPlayer::AccountTransferData->UUID);
        m_ReceiveCodePopup->SetActive(true);
    } else if (CAccountServiceManager::Instance().IsLoginTypeGuest()) {
        // Neither answer is marked at first. The first toggle then finds the agree mark off and
        // turns it on.
        m_ServiceMigrationAgreePopupAgree->SetActive(false);
        m_ServiceMigrationAgreePopupDisAgree->SetActive(false);
        m_ServiceMigrationPopups->SetActive(true);
        m_ServiceMigrationAgreePopup->SetActive(true);
    } else {
        Tell("SYS_TRANSFER_CHECK_GUEST_ACCOUNT");
    }
}

void CUIServiceMigration::OnClickAgreeToggle() {
    // The agree mark's own active state is the stored answer; OnClickAgree reads it from there.
    const bool agree = !m_ServiceMigrationAgreePopupAgree->IsActive();
    m_ServiceMigrationAgreePopupAgree->SetActive(agree);
    m_ServiceMigrationAgreePopupDisAgree->SetActive(!agree);
}

void CUIServiceMigration::OnClickPrivacyLink() { CUrlOpener::OpenURL(GetML("SYS_PRIVACY_POLICY_LINK")); }

void CUIServiceMigration::OnClickDisagree() {
    m_ServiceMigrationAgreePopup->SetActive(false);
    m_ServiceMigrationPopups->SetActive(false);
}

Routine CUIServiceMigration::OnClickAgree() {
    if (!m_ServiceMigrationAgreePopupAgree->IsActive()) {
        Tell("SYS_POPUP_TRANSFER_CODE_PRIVACY_DISAGREE_DESC_1");
        co_return;
    }
    // On failure the popup and the mark stay as they are, so the player can press again.
    if (!co_await CNetwork::Request(CWebREQ_TransferConsent())) co_return;
    // Reads the consent from CPlayer::AccountTransferData again, which is why it waits until the
    // request has returned.
    RefreshRequest();
    // Used here just to close the consent popup; it records no refusal.
    OnClickDisagree();
    Tell("SYS_POPUP_TRANSFER_CODE_PRIVACY_AGREE_DESC_1");
}

// Copies the text on display, which OnClickRequest filled in before showing the popup.
void CUIServiceMigration::OnClickCopyCode() { Display::SetClipboard(m_ReceiveCodePopupCodeText->GetText()); }

void CUIServiceMigration::OnClickCodePopupClose() {
    m_ReceiveCodePopup->SetActive(false);
    m_ServiceMigrationPopups->SetActive(false);
    m_ServiceMigrationRequest->SetActive(true);
}

void CUIServiceMigration::OnClickOpenMail() {
    m_ReceiveCodePopup->SetActive(false);
    m_SendMailPopupEmailInputField->SetTextWithoutNotify("");
    const int limit = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::SERVICE_TRNSFER_MAIL_SEND_COUNT);
    const int sent = CPlayer::AccountTransferData ? CPlayer::AccountTransferData->SendMailCount : 0;
    // Clamped at zero: a limit of 5 with 3 sent shows 2, and a limit of 5 with 7 sent shows 0
    // rather than -2.
    m_SendMailPopupRemainText->SetText(GetML("SYS_POPUP_TRANSFER_CODE_MAIL_4", std::max(limit - sent, 0)));
    m_SendMailPopupRemainButton->SetInteractable(sent < limit);
    m_SendMailPopup->SetActive(true);
}

Routine CUIServiceMigration::OnClickSendMail() {
    // Read once, so the address that passes the check is the one that is sent, even if the field
    // changes meanwhile.
    const std::string address = m_SendMailPopupEmailInputField->Text();
    if (!CUtilUI::IsValidEmail(address)) {
        Tell("SYS_POPUP_TRANSFER_CODE_MAIL_ERROR");
        co_return;
    }
    CWebREQ_UserSendAccountTransfer request;
    request.Email = address;
    request.Language = int(COption::LanguageType());
    request.UUID = CPlayer::AccountTransferData ? CPlayer::AccountTransferData->UUID : std::string();
    // A failed request leaves the mail popup open with the address still in it.
    if (!co_await CNetwork::Request(request)) co_return;
    Tell("SYS_POPUP_TRANSFER_CODE_MAIL_COMPLETE");
    OnClickMailClose();
}

void CUIServiceMigration::OnClickMailClose() {
    m_SendMailPopup->SetActive(false);
    m_ServiceMigrationPopups->SetActive(false);
}

// Execute mode, on the account that receives

void CUIServiceMigration::OnClickFirstContinue() {
    // Code entry is shown without m_ServiceMigrationPopups, here as in OnOpen, so that node is
    // switched off first.
    m_ServiceMigrationPopups->SetActive(false);
    m_FirstInputCodePopup->SetActive(false);
    m_InputCodePopup->SetActive(true);
}

void CUIServiceMigration::OnClickNoCode() {
    CUrlOpener::OpenURL(LostCodeArticle());
    // Someone without a code sees the first-run popup once more on the next start.
    if (m_ShowFirst && Preferences().GetInt(ServiceMigrationCodeNull, 0) == 0) {
        Preferences().SetInt(ServiceMigrationCodeNull, 1);
        Preferences().SetInt(ShowPopupSendCodeFirst, 0);
    }
}

void CUIServiceMigration::OnCodeChanged(std::string text) {
    const std::string code = CleanCode(text);
    // Written back only when something was removed, and without notifying, so the handler does not
    // trigger itself.
    if (code != text) m_InputCodeInputField->SetTextWithoutNotify(code);
    // The length is measured after cleaning: "AB12-CD34-EF56-GH78" has 19 characters but counts as
    // 16, which is just enough.
    m_InputCodeOkButton->SetInteractable(code.size() >= MinimumCodeLength);
}

Routine CUIServiceMigration::OnClickInputOk() {
    // Kept in the member so that OnClickConfirm transfers the very account whose details are shown
    // next.
    m_Code = CleanCode(m_InputCodeInputField->Text());
    CWebREQ_AccountTransferInfo request;
    request.TransferUUID = m_Code;
    const auto info = co_await CNetwork::Request(request);
    // A failed lookup leaves code entry open with the text in place.
    if (!info) co_return;
    const int level = GrowthTables::Instance().GetAccountLevel(info->UserInfo.Exp, 1);
    m_Level->SetText(Format("LV.{0}", level));
    m_UserName->SetText(CExtension::DecodeBase64(info->UserInfo.HeroName));
    m_UID->SetText(Format("UID : {0}", info->UserProfile.UserUID));
    m_BattlePower->SetText(CExtension::ToCurrency(info->UserInfo.BattlePower));
    int64_t gold = 0, gems = 0;
    bool goldFound = false;
    for (const WSAssetData& asset : info->AssetList) {
        // Gold is taken from the first gold entry, while the two crystal types are added up.
        // Entries of gold 500, gold 200, crystal 30 and free crystal 70 show as gold 500 and gems
        // 100.
        if (asset.AssetType == ASSET_TYPE::AT_GOLD && !goldFound) {
            gold = asset.Quantity;
            goldFound = true;
        }
        if (asset.AssetType == ASSET_TYPE::AT_CRYSTAL || asset.AssetType == ASSET_TYPE::AT_CRYSTAL_FREE)
            gems += asset.Quantity;
    }
    m_Gold->SetText(CExtension::ToCurrency(gold));
    m_Gem->SetText(CExtension::ToCurrency(gems));
    if (m_UserFrame) m_UserFrame->SetData(info->UserProfile);
    m_InputCodePopup->SetActive(false);
    m_ServiceMigrationPopups->SetActive(true);
    m_UserMigrationPopup->SetActive(true);
}

Routine CUIServiceMigration::OnClickConfirm() {
    // The flag is tested and set with no co_await in between, so a second press while the request
    // is pending ends here.
    if (m_Agree) co_return;
    m_Agree = true;
    CWebREQ_AccountTransfer request;
    request.TransferUUID = m_Code;
    for (const USER_OPTION_TYPE type : {USER_OPTION_TYPE::NOTI_AGREE, USER_OPTION_TYPE::NOTI_NIGHT_AGREE}) {
        // An option the player has no entry for is sent as 0. With NOTI_AGREE stored as 1 and no
        // night entry, the list carries 1 and 0.
        const auto found = CPlayer::UserOptionDic.find(type);
        request.UserOptionTypeList.push_back(
            {int(type), found != CPlayer::UserOptionDic.end() && found->second == 1 ? 1 : 0});
    }
    // Only a transfer under way holds the button; a refused one may be confirmed again.
    if (!co_await CNetwork::Request(request)) {
        m_Agree = false;
        co_return;
    }
    const int reward = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::SERVICE_TRNSFER_USER_REWARD);
    const RewardInfoList lines =
        CUtilUI::GetRewardInfosFromDisplayItems(CUtilUI::GetDisplayItemListFromRewardID(reward));
    // Without a popup the reward display is skipped and the rest goes on.
    if (const auto popup = CUIManager::Instance().OpenReward(lines))
        co_await popup->SetTitleMessage(GetML("SYS_TRANSFER_COMPLETE"), GetML("SYS_TRANSFER_COMPLETE_REWARD"))
            ->RewardResult();
    // Awaited, so the player has dismissed the notice before the window closes and the logout
    // begins.
    co_await CUIMessageBox::NotifyMessage(GetML("SYS_TRANSFER_COMPLETE_RESET"))->DimBlock()->ResultButton();
    CloseUI();
    CPlatformManager::Logout(true);
}

Routine CUIServiceMigration::OnClickCancel() {
    const auto box = CUIMessageBox::QuestionMessage(GetML("SYS_TRANSFER_UNCOMPLETE_CONFIRM"))->DimBlock();
    // Any answer but yes leaves the window as it was.
    if (co_await box->ResultButton()) Close();
}
