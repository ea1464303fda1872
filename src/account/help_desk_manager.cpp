#include "account/help_desk_manager.h"

#include "engine/io/crypto.h"
#include "engine/pending.h"
#include "foundation/debug.h"
#include "net/project_setting.h"
#include "player/player.h"

namespace {

// Must stay above s_SingleFaqUrlMap: globals in one source file are initialised in the order they
// are defined, and the map builds its addresses from this string.
const std::string SiteAddress = std::string("https://") + CHelpDeskManager::DOMAIN + "/";

/// The help desk on this desktop is the stand-in that only notes what it is asked for: the player would see nothing
/// open, so they hear that it is not there, as for any other missing screen.
void TellIfUnreachable() {
    // The pointer form of dynamic_cast gives null for any other kind of service, so a real help
    // desk passes without a notice.
    if (dynamic_cast<const LocalService*>(&HelpDesk::Get())) PendingNotice().Invoke("the help desk");
}

}  // namespace

// The keys are the PUBLISH_ID values of the header. Article 36 answers for both the secret shop
// and the equipment upgrade, so one entry serves two constants.
const std::map<std::string, std::string> CHelpDeskManager::s_SingleFaqUrlMap = {
    {"59", SiteAddress + "hc/faq/59-terms-of-service/"},
    {"20", SiteAddress + "hc/faq/20-privacy-policy/"},
    {"56", SiteAddress + "hc/faq/56-consent-to-marketing-information/"},
    {"57", SiteAddress + "hc/faq/57-consent-to-night-time-notifications/"},
    {"35", SiteAddress + "hc/faq/35-random-chest-probabilities/"},
    {"34", SiteAddress + "hc/faq/34-supply-module-probabilities/"},
    {"36", SiteAddress + "hc/faq/36-reforge-and-enhancement-probabilities/"},
    {"33", SiteAddress + "hc/faq/33-recruit-probabilities/"},
    {"58", SiteAddress + "hc/faq/58-forgotten-password/"},
};

void CHelpDeskManager::OnCreated() {
    CSingletonBehaviour::OnCreated();
    Install();
    SetSDKLanguage();
}

void CHelpDeskManager::Install() {
    // A question asked before signing in stays with the player who asked it.
    _helpdesk = &HelpDesk::Get();
    _helpdesk->SetClearAnonymousUserOnLogin(false);
    // Settings hold text, so the orientation 0 is passed as "0".
    _helpdesk->Install(APP_ID_AOS, DOMAIN, {{"screenOrientation", std::to_string(SCREEN_ORIENTATION_LANDSCAPE)}});
}

bool CHelpDeskManager::IsInit() {
    if (_helpdesk) return true;
    CDebug::LogError("The help desk is not installed: check that Install runs first.");
    CDebug::Log("The help desk is installed again; the player may try once more.");
    Install();
    // Says no although Install has just stored the pointer; the next call finds it and returns
    // true.
    return false;
}

// A language without a case of its own falls back to "en", so adding one to the game means adding
// a case here.
std::string CHelpDeskManager::LanguageCode(COption::LANGUAGE_TYPE language) {
    switch (language) {
        case COption::LANGUAGE_TYPE::KOREAN: return "ko";
        case COption::LANGUAGE_TYPE::JAPANESE: return "ja";
        default: return "en";
    }
}

// Passes on the language chosen at the moment of the call; a later change of the option needs
// another call.
void CHelpDeskManager::SetSDKLanguage() { HelpDesk::Get().SetLanguage(LanguageCode(COption::LanguageType())); }

const HelpDesk::Settings& CHelpDeskManager::GetBaseConfig() {
    if (!m_configMap.empty()) return m_configMap;
    // Always adds an entry, so the empty test above recognises the settings as made even when
    // there is no current server and server_id is left out.
    m_configMap["app_version"] = CProjectSetting::VERSION();
    if (const auto server = CProjectSetting::CurrentServerData())
        m_configMap["server_id"] = std::to_string(int(server->ServerGroupUID));
    return m_configMap;
}

void CHelpDeskManager::OpenFAQ() {
    if (IsInit()) _helpdesk->ShowFaqs(GetBaseConfig());
    TellIfUnreachable();
}

void CHelpDeskManager::OpenConversation() {
    if (IsInit()) _helpdesk->ShowConversation(GetBaseConfig());
    TellIfUnreachable();
}

// The id goes to the service as given; s_SingleFaqUrlMap is consulted only by GetSingleFaqUrl.
void CHelpDeskManager::OpenSingleFaq(const std::string& publishId) {
    if (IsInit()) _helpdesk->ShowArticle(publishId, GetBaseConfig());
    TellIfUnreachable();
}

void CHelpDeskManager::OpenFaqSection(const std::string& sectionPublishId) {
    if (IsInit()) _helpdesk->ShowSection(sectionPublishId, GetBaseConfig());
    TellIfUnreachable();
}

void CHelpDeskManager::Login() {
    const std::string userId = std::to_string(CPlayer::UserUID());
    // The game knows no address of the player's, so the id alone names them to the help desk.
    const std::string userEmail;
    if (userId.empty() && userEmail.empty()) {
        CDebug::LogError("userId and userEmail both are empty. Invalid login! ");
        return;
    }
    HelpDesk::Settings user{{"userId", userId}};
    // The name is optional: without a hero name the userName entry is left out rather than sent
    // empty.
    if (!CPlayer::HeroName().empty()) user["userName"] = CPlayer::HeroName();
    const bool signedIn = HelpDesk::Get().Login(user);
    CDebug::Log(std::string("Help desk login : ") + (signedIn ? "true" : "false"));
}

void CHelpDeskManager::Logout() { HelpDesk::Get().Logout(); }

// Publish id "59" gives the site address followed by hc/faq/59-terms-of-service/, while an
// unlisted "12" logs a warning and gives the plain hc/faq/ page.
std::string CHelpDeskManager::GetSingleFaqUrl(const std::string& publishId) {
    const auto found = s_SingleFaqUrlMap.find(publishId);
    if (found != s_SingleFaqUrlMap.end()) return found->second;
    CDebug::LogWarning("No help desk article " + publishId + "; its home is shown.");
    return SiteAddress + "hc/faq/";
}

std::string CHelpDeskManager::GenerateAuthToken(const std::string& message, const std::string& secretKey) {
    // HmacSha256 takes the key first and the message second, the reverse of this method's own
    // parameters. Base64 turns the digest into plain text.
    return Crypto::ToBase64(Crypto::HmacSha256(secretKey, message));
}
