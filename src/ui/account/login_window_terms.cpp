// CUILoginWindow: the terms and the notification consent of a first login.

#include "ui/account/login_window.h"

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

using Consent = CUILoginWindow::TermsConsentType;

// Only these three gate the agree button; the two advert consents stay optional.
constexpr int RequiredTerms[] = {int(Consent::AgeOver15), int(Consent::TermsOfService), int(Consent::PrivacyPolicy)};

/// The pages behind the three details of the terms.
constexpr std::string_view TermsDetailPages[] = {
    "https://www.telvaran.example/terms",
    "https://www.telvaran.example/privacy",
    "https://www.telvaran.example/marketing",
};

std::string ConsentDateText(DateTime time) { return Format("{0}.{1}.{2}", time.Year(), time.Month(), time.Day()); }

DateTime ConsentDeviceDate() { return Time::UtcNow().ToLocalTime(); }

// Before the server's time is known it isn't a valid date, and the device's local date stands in
// for it, so the message always has a date to show.
DateTime ConsentServerDate() {
    const DateTime server = CPlayer::ServerTime_RealTime();
    return CExtension::IsValidDateTime(server) ? server : ConsentDeviceDate();
}

void TellOfConsent(const std::string& message) { CUIManager::Instance().SimpleMessage(message); }

}  // namespace

// Clears the marks as well as hiding the popup. The agree button is disabled with them, since it
// is worked out again only when a mark is toggled.
void CUILoginWindow::ResetTermsPopup() {
    m_TermsPopup->SetActive(false);
    for (size_t index = 0; index < m_TermsAgreeObjs.size(); ++index) SetTermsMark(int(index), false);
    m_NotiAgreeRoot->SetActive(true);
    m_NotiNightAgreeRoot->SetActive(true);
    m_AgreeNextButtonText->SetKey("SYS_JOIN_ALLAGREE");
    m_TermsAgreeButton->SetInteractable(false);
}

void CUILoginWindow::ShowTermsPopup(bool withNight) {
    m_NotiNightAgreeRoot->SetActive(withNight);
    m_TermsPopup->SetActive(true);
}

void CUILoginWindow::HideTermsPopup() { m_TermsPopup->SetActive(false); }

// The mark's node is itself the record of the consent: active means agreed, and no separate flag
// exists. The enum value is the index into `m_TermsAgreeObjs`, so the list must keep the enum's
// order. A negative value turns into a huge `size_t` and fails the range test, giving false.
bool CUILoginWindow::IsTermsMarked(TermsConsentType type) const {
    const size_t index = size_t(type);
    return index < m_TermsAgreeObjs.size() && m_TermsAgreeObjs[index]->IsActive();
}

void CUILoginWindow::SetTermsMark(int index, bool on) {
    if (index >= 0 && size_t(index) < m_TermsAgreeObjs.size()) m_TermsAgreeObjs[size_t(index)]->SetActive(on);
}

// Flips the tapped mark and then reads both advert marks, so `advert` and `night` hold the state
// after the tap. The rule kept here is that night consent never stands without advert consent.
// Tapping night with both off gives night on and advert off, so advert is marked too and both
// messages show. Tapping advert off while night is on clears night as well. Taking night back
// leaves advert as it was.
void CUILoginWindow::OnClickTermsPopupToggle(int index) {
    SetTermsMark(index, !IsTermsMarked(TermsConsentType(index)));
    const bool advert = IsTermsMarked(Consent::AdReceiveConsent);
    const bool night = IsTermsMarked(Consent::NightAdReceiveConsent);
    if (index == int(Consent::NightAdReceiveConsent)) {
        const std::string date = ConsentDateText(ConsentServerDate());
        if (night && !advert) {
            // Night notices are a kind of notice, so agreeing to them agrees to both.
            SetTermsMark(int(Consent::AdReceiveConsent), true);
            TellOfConsent(GetML("SYS_SYSTEM_ALARM_AGREE_MES", date) + "\n" + GetML("SYS_NIGHT_ALARM_AGREE_MES", date));
        } else {
            TellOfConsent(GetML(night ? "SYS_NIGHT_ALARM_AGREE_MES" : "SYS_NIGHT_ALARM_DISAGREE_MES", date));
        }
    } else if (index == int(Consent::AdReceiveConsent)) {
        const std::string date = ConsentDateText(ConsentDeviceDate());
        if (advert) {
            TellOfConsent(GetML("SYS_SYSTEM_ALARM_AGREE_MES", date));
        } else if (night) {
            SetTermsMark(int(Consent::NightAdReceiveConsent), false);
            TellOfConsent(GetML("SYS_SYSTEM_ALARM_DISAGREE_MES", date) + "\n" +
                          GetML("SYS_NIGHT_ALARM_DISAGREE_MES", date));
        } else {
            TellOfConsent(GetML("SYS_SYSTEM_ALARM_DISAGREE_MES", date));
        }
    }
    // Worked out again after each tap, whichever mark it was. A mark missing from the list counts
    // as not agreed, so a list that is too short keeps the button disabled.
    m_TermsAgreeButton->SetInteractable(
        std::ranges::all_of(RequiredTerms, [this](int required) { return IsTermsMarked(TermsConsentType(required)); }));
}

void CUILoginWindow::OnClickTermsDesc(int index) { SetTermsMark(index, !IsTermsMarked(TermsConsentType(index))); }

// The one way out of the popup with an answer; the three buttons differ only in the flags they
// pass. The platform gets the flags as text, so the words, "Cancle" included, must match what it
// reads. Agreeing with only the advert mark set sends "Cancle False", "Noti True", "NightNoti
// False".
void CUILoginWindow::AnswerTerms(bool cancel, bool noti, bool night) {
    CPlatformManager::Platform()->ReciveAction({"NotiSetting", cancel ? "Cancle True" : "Cancle False",
                                                noti ? "Noti True" : "Noti False",
                                                night ? "NightNoti True" : "NightNoti False"});
    HideTermsPopup();
}

void CUILoginWindow::OnClickTermsAgree() {
    AnswerTerms(false, IsTermsMarked(Consent::AdReceiveConsent), IsTermsMarked(Consent::NightAdReceiveConsent));
}

// Agrees to everything without looking at the marks, so it works even while the agree button is
// disabled.
void CUILoginWindow::OnClickTermsAllAgree() { AnswerTerms(false, true, true); }

// Closing counts as an answer too: a cancel with both consents refused, whatever was marked.
void CUILoginWindow::OnClickTermsPopupClose() { AnswerTerms(true, false, false); }

void CUILoginWindow::OnClickTermsOfService() {
    CHelpDeskManager::Instance()->OpenSingleFaq(CHelpDeskManager::PUBLISH_ID_TERM);
}

void CUILoginWindow::OnClickPrivacyPolicy() {
    CHelpDeskManager::Instance()->OpenSingleFaq(CHelpDeskManager::PUBLISH_ID_POLICY);
}

void CUILoginWindow::OnClickAdConsent() {
    CHelpDeskManager::Instance()->OpenSingleFaq(CHelpDeskManager::PUBLISH_ID_AD_CONSENT);
}

void CUILoginWindow::OnClickNightAdPushConsent() {
    CHelpDeskManager::Instance()->OpenSingleFaq(CHelpDeskManager::PUBLISH_ID_NIGHT_AD_CONSENT);
}

// Indexes 0 to 2 open the terms, privacy and marketing pages; others are ignored. The size is cast
// to int so that a negative index is compared as a signed number.
void CUILoginWindow::OnClickDetailDesc(int index) {
    if (index >= 0 && index < int(std::size(TermsDetailPages)))
        CUrlOpener::OpenURL(std::string(TermsDetailPages[index]));
}
