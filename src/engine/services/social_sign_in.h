#pragma once

#include "engine/services/service.h"

/// Shows a social network's account picker. It answers once, in one text: "OK:" and the identity token for the account
/// service, "CANCELED", or "ERROR:" and a message.
class SocialSignIn {
public:
    using PayloadCallback = std::function<void(const std::string& payload)>;

    static SocialSignIn& Get();
    virtual ~SocialSignIn() = default;

    virtual void Start(const std::string& clientId, PayloadCallback done) = 0;
    virtual void SignOut() = 0;
};

/// Has no picker to show, so it fails unless an answer is scripted; a scripted result is told as the picker tells it.
class LocalSocialSignIn : public SocialSignIn, public LocalService {
public:
    void Start(const std::string& clientId, PayloadCallback done) override {
        Answer(
            "Start", clientId, [done = std::move(done)](const ServiceResult& result) { done(Payload(result)); },
            [] {
                return ServiceResult::Failure(ServiceResult::NoCode, "Social sign-in is not available on this device.");
            });
    }

    void SignOut() override { Record("SignOut"); }

    static std::string Payload(const ServiceResult& result) {
        switch (result.status) {
            case ServiceStatus::Completed: return "OK:" + result.value;
            case ServiceStatus::Canceled: return "CANCELED";
            default: return "ERROR:" + result.message;
        }
    }
};

inline SocialSignIn& SocialSignIn::Get() { return GetSystem<LocalSocialSignIn>(); }
