#pragma once

#include "engine/services/service.h"

/// Shows a social network's account picker and answers with an identity token for the account service.
class SocialSignIn {
public:
    static SocialSignIn& Get();
    virtual ~SocialSignIn() = default;

    virtual void Start(const std::string& clientId, ServiceCallback done) = 0;
    virtual void SignOut() = 0;
};

/// Has no picker to show, so it fails unless a token is scripted.
class LocalSocialSignIn : public SocialSignIn, public LocalService {
public:
    void Start(const std::string& clientId, ServiceCallback done) override {
        Answer("Start", clientId, std::move(done), [] {
            return ServiceResult::Failure(ServiceResult::NoCode, "Social sign-in is not available on this device.");
        });
    }

    void SignOut() override { Record("SignOut"); }
};

inline SocialSignIn& SocialSignIn::Get() { return GetSystem<LocalSocialSignIn>(); }
