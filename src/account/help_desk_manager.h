#pragma once

#include "engine/services/help_desk.h"
#include "foundation/singleton.h"

#include <map>
#include <string>

/// The customer-support help desk: its articles, sections and conversation, in the game's language and for the
/// signed-in player.
class CHelpDeskManager : public CSingletonBehaviour<CHelpDeskManager> {
public:
    static constexpr const char* APP_ID_AOS = "telvaran_platform_20240611093015427-3fa2c19b8d04e71";
    static constexpr const char* APP_ID_IOS = "telvaran_platform_20240611093015428-9c41e0b7a25f36d";
    static constexpr const char* DOMAIN = "support.telvaran.example";
    static constexpr int SCREEN_ORIENTATION_LANDSCAPE = 0;

    static constexpr const char* PUBLISH_ID_TERM = "59";
    static constexpr const char* PUBLISH_ID_POLICY = "20";
    static constexpr const char* PUBLISH_ID_AD_CONSENT = "56";
    static constexpr const char* PUBLISH_ID_NIGHT_AD_CONSENT = "57";
    static constexpr const char* PUBLISH_ID_SHOP_PROB = "35";
    static constexpr const char* PUBLISH_ID_SUPPLY_PROB = "34";
    static constexpr const char* PUBLISH_ID_SECRET_SHOP_PROB = "36";
    static constexpr const char* PUBLISH_ID_EQP_UPGRADE_PROB = "36";
    static constexpr const char* PUBLISH_ID_GACHA_PROB = "33";
    static constexpr const char* PUBLISH_ID_FORGOT_PASSWORD = "58";

    void Install();
    /// Installs again when it has to, and then says no: the player tries once more.
    bool IsInit();
    void SetSDKLanguage();

    void OpenFAQ();
    void OpenConversation();
    void OpenSingleFaq(const std::string& publishId);
    void OpenFaqSection(const std::string& sectionPublishId);

    void Login();
    void Logout();

    /// Made on the first screen that opens, and kept for the rest of the run.
    const HelpDesk::Settings& GetBaseConfig();
    /// The help desk's home for an article that is not listed.
    static std::string GetSingleFaqUrl(const std::string& publishId);
    static std::string GenerateAuthToken(const std::string& message, const std::string& secretKey);
    static bool IsEnablePlatform() { return true; }
    static std::string LanguageCode(COption::LANGUAGE_TYPE language);

protected:
    void OnCreated() override;

    /// The web address of each article that the game links to.
    static const std::map<std::string, std::string> s_SingleFaqUrlMap;

private:
    HelpDesk* _helpdesk = nullptr;  ///< Null until installed.
    HelpDesk::Settings m_configMap;
};
