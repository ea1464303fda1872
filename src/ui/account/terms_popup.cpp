/*
 * Runs the consent popup of a login: the player marks the terms one by one, or agrees to
 * everything at once, and the outcome goes to the platform as a NotiSetting action. The active
 * state of the mark nodes is the only record of the answers, indexed by TermsConsentType. Reset
 * prepares the popup and Show displays it. Each toggle keeps the two notification consents
 * consistent and decides whether the agree button can be pressed, and Answer sends the result and
 * hides the popup.
 */
#include "ui/account/terms_popup.h"

#include "account/help_desk_manager.h"
#include "account/platform/platform_manager.h"
#include "account/url_opener.h"
#include "engine/scene/clock.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/framework/ui_manager.h"

namespace {

using Consent = CUITermsPopup::TermsConsentType;

// The marks that must be on before the agree button works. The two notification consents are left
// out, as they are optional.
constexpr int Required[] = {int(Consent::AgeOver15), int(Consent::TermsOfService), int(Consent::PrivacyPolicy)};

/// The pages behind the three details of the terms.
constexpr std::string_view DetailPages[] = {
    "https://www.telvaran.example/terms",
    "https://www.telvaran.example/privacy",
    "https://www.telvaran.example/marketing",
};

// Month and day are not padded, so March is written 3 rather than 03.
std::string DateText(DateTime time) { return Format("{0}.{1}.{2}", time.Year(), time.Month(), time.Day()); }

DateTime DeviceDate() { return Time::UtcNow().ToLocalTime(); }

// Falls back to the device's clock while the server time is not valid, so a message still carries
// a usable date.
DateTime ServerDate() {
    const DateTime server = CPlayer::ServerTime_RealTime();
    return CExtension::IsValidDateTime(server) ? server : DeviceDate();
}

void Tell(const std::string& message) { CUIManager::Instance().SimpleMessage(message); }

}  // namespace

// Both notification rows are switched on here; Show then decides about the night row. With all
// marks off the required ones are missing too, hence the disabled button.
void CUITermsPopup::Reset() {
    GetNode()->SetActive(false);
    for (size_t index = 0; index < m_TermsAgreeObjs.size(); ++index) SetMark(int(index), false);
    m_NotiAgreeRoot->SetActive(true);
    m_NotiNightAgreeRoot->SetActive(true);
    m_AgreeNextButtonText->SetKey("SYS_JOIN_ALLAGREE");
    m_TermsAgreeButton->SetInteractable(false);
}

void CUITermsPopup::Show(bool withNight) {
    m_NotiNightAgreeRoot->SetActive(withNight);
    GetNode()->SetActive(true);
}

void CUITermsPopup::Hide() { GetNode()->SetActive(false); }

bool CUITermsPopup::IsShown() const { return GetNode()->IsActive(); }

bool CUITermsPopup::IsMarked(TermsConsentType type) const {
    const size_t index = size_t(type);
    // An index past the list reads as not marked. A negative value becomes a huge size_t and fails
    // the same test.
    return index < m_TermsAgreeObjs.size() && m_TermsAgreeObjs[index]->IsActive();
}

void CUITermsPopup::SetMark(int index, bool on) {
    // An index outside the list is ignored.
    if (index >= 0 && size_t(index) < m_TermsAgreeObjs.size()) m_TermsAgreeObjs[size_t(index)]->SetActive(on);
}

void CUITermsPopup::OnClickTermsPopupToggle(int index) {
    SetMark(index, !IsMarked(TermsConsentType(index)));
    // Read after the flip, so both values describe the new state, including the mark just clicked.
    const bool advert = IsMarked(Consent::AdReceiveConsent);
    const bool night = IsMarked(Consent::NightAdReceiveConsent);
    if (index == int(Consent::NightAdReceiveConsent)) {
        const std::string date = DateText(ServerDate());
        // With both marks off, a click on the night mark gives night true and advert false: the
        // advert mark is turned on as well and one message reports both.
        if (night && !advert) {
            // Night notices are a kind of notice, so agreeing to them agrees to both.
            SetMark(int(Consent::AdReceiveConsent), true);
            Tell(GetML("SYS_SYSTEM_ALARM_AGREE_MES", date) + "\n" + GetML("SYS_NIGHT_ALARM_AGREE_MES", date));
        } else {
            Tell(GetML(night ? "SYS_NIGHT_ALARM_AGREE_MES" : "SYS_NIGHT_ALARM_DISAGREE_MES", date));
        }
    } else if (index == int(Consent::AdReceiveConsent)) {
        const std::string date = DateText(DeviceDate());
        if (advert) {
            Tell(GetML("SYS_SYSTEM_ALARM_AGREE_MES", date));
        } else if (night) {
            // Withdrawing the general consent takes the night consent along, the reverse of the
            // case above, so this method does not leave night on with advert off.
            SetMark(int(Consent::NightAdReceiveConsent), false);
            Tell(GetML("SYS_SYSTEM_ALARM_DISAGREE_MES", date) + "\n" + GetML("SYS_NIGHT_ALARM_DISAGREE_MES", date));
        } else {
            Tell(GetML("SYS_SYSTEM_ALARM_DISAGREE_MES", date));
        }
    }
    // Checked after every toggle, so taking back a required mark disables the button again.
    m_TermsAgreeButton->SetInteractable(
        std::ranges::all_of(Required, [this](int required) { return IsMarked(TermsConsentType(required)); }));
}

void CUITermsPopup::OnClickTermsDesc(int index) { SetMark(index, !IsMarked(TermsConsentType(index))); }

// The action is four strings in a fixed order: the name, then cancel, notices and night notices.
// The receiver sees the spelling exactly as written here.
void CUITermsPopup::Answer(bool cancel, bool noti, bool night) {
    CPlatformManager::Platform()->ReciveAction({"NotiSetting", cancel ? "Cancle True" : "Cancle False",
                                                noti ? "Noti True" : "Noti False",
                                                night ? "NightNoti True" : "NightNoti False"});
    Hide();
}

void CUITermsPopup::OnClickTermsAgree() {
    Answer(false, IsMarked(Consent::AdReceiveConsent), IsMarked(Consent::NightAdReceiveConsent));
}

// Sends both consents as given without reading or changing the marks.
void CUITermsPopup::OnClickTermsAllAgree() { Answer(false, true, true); }

// Closing still sends an answer, flagged as canceled and with both consents refused, whatever was
// marked.
void CUITermsPopup::OnClickTermsPopupClose() { Answer(true, false, false); }

void CUITermsPopup::OnClickTermsOfService() {
    CHelpDeskManager::Instance()->OpenSingleFaq(CHelpDeskManager::PUBLISH_ID_TERM);
}

void CUITermsPopup::OnClickPrivacyPolicy() {
    CHelpDeskManager::Instance()->OpenSingleFaq(CHelpDeskManager::PUBLISH_ID_POLICY);
}

void CUITermsPopup::OnClickAdConsent() {
    CHelpDeskManager::Instance()->OpenSingleFaq(CHelpDeskManager::PUBLISH_ID_AD_CONSENT);
}

void CUITermsPopup::OnClickNightAdPushConsent() {
    CHelpDeskManager::Instance()->OpenSingleFaq(CHelpDeskManager::PUBLISH_ID_NIGHT_AD_CONSENT);
}

void CUITermsPopup::OnClickDetailDesc(int index) {
    // Valid indexes are 0 to 2 in the order of DetailPages; any other opens nothing.
    if (index >= 0 && index < int(std::size(DetailPages))) CUrlOpener::OpenURL(std::string(DetailPages[index]));
}
