#pragma once

#include "engine/services/service.h"

/// Customer support: articles, and a conversation with the support team.
class HelpDesk {
public:
    using Settings = std::map<std::string, std::string>;

    static HelpDesk& Get();
    virtual ~HelpDesk() = default;

    /// Whether signing a player in first forgets the anonymous user that the help desk made before.
    virtual void SetClearAnonymousUserOnLogin(bool clear) = 0;
    virtual void Install(const std::string& appId, const std::string& domain, const Settings& settings) = 0;
    virtual void SetLanguage(const std::string& code) = 0;
    virtual bool Login(const Settings& user) = 0;
    virtual void Logout() = 0;
    virtual void ShowFaqs(const Settings& settings) = 0;
    virtual void ShowSection(const std::string& id, const Settings& settings) = 0;
    virtual void ShowArticle(const std::string& id, const Settings& settings) = 0;
    virtual void ShowConversation(const Settings& settings) = 0;
};

class LocalHelpDesk : public HelpDesk, public LocalService {
public:
    void SetClearAnonymousUserOnLogin(bool clear) override {
        Record("SetClearAnonymousUserOnLogin", clear ? "true" : "false");
    }
    void Install(const std::string& appId, const std::string& domain, const Settings& settings) override {
        RecordWith("Install " + appId + " " + domain, settings);
    }

    bool Login(const Settings& user) override {
        RecordWith("Login", user);
        return user.contains("userId") || user.contains("userEmail");
    }

    void SetLanguage(const std::string& code) override { Record("SetLanguage", code); }
    void Logout() override { Record("Logout"); }
    void ShowFaqs(const Settings& settings) override { RecordWith("ShowFaqs", settings); }
    void ShowSection(const std::string& id, const Settings& settings) override {
        RecordWith("ShowSection " + id, settings);
    }
    void ShowArticle(const std::string& id, const Settings& settings) override {
        RecordWith("ShowArticle " + id, settings);
    }
    void ShowConversation(const Settings& settings) override { RecordWith("ShowConversation", settings); }

private:
    void RecordWith(std::string call, const Settings& settings) {
        for (const auto& [name, value] : settings) call += " " + name + "=" + value;
        Record(call);
    }
};

inline HelpDesk& HelpDesk::Get() { return GetSystem<LocalHelpDesk>(); }
