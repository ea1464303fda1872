/*
 * Runs a Google sign-in as a coroutine that waits, frame by frame, for a callback from the device.
 * The waiting coroutine owns a shared GoogleAnswer and _tcsIdToken merely observes it, so a
 * request vanishes when its owner lets go. Both sign-in routines claim the slot, start the bridge,
 * wait until OnGoogleIdToken writes a result or the time runs out, and then clear the slot. One
 * reports failure in the returned Credential, the other throws.
 */
#include "account/platform/account_service_manager.h"
#include "account/platform/qn_manager.h"
#include "engine/scene/clock.h"
#include "engine/services/device.h"
#include "engine/services/social_sign_in.h"
#include "foundation/debug.h"

// Google's account picker belongs to the device. It answers once with a token, a cancel or an error; an answer that
// comes after the time limit finds nobody waiting for it.

bool CQNManager::IsGoogleSignInPending() const {
    // The slot counts as free in three cases: there is no request, its owner has gone, or its
    // answer is written but not yet collected.
    const auto pending = _tcsIdToken.lock();
    return pending && !pending->result;
}

bool CQNManager::BeginGoogleSignIn(const std::shared_ptr<GoogleAnswer>& answer) {
    if (IsGoogleSignInPending()) return false;
    _tcsIdToken = answer;
    return true;
}

void CQNManager::ClearGoogleSignInRequest(const std::shared_ptr<GoogleAnswer>& answer) {
    // Once an answer is written, a new request may take the slot before the old coroutine wakes in
    // a later frame. The comparison keeps the old one from clearing its successor.
    if (_tcsIdToken.lock() == answer) _tcsIdToken.reset();
}

std::optional<SystemActivity> CQNManager::GetCurrentActivity() { return Device::Get().CurrentActivity(); }

// Failures come back as false with a text in error, exceptions from the bridge included, so both
// callers get the chance to release their claim.
bool CQNManager::TryStartGoogleSignInBridge(std::string& error) {
    error.clear();
    try {
        if (!GetCurrentActivity()) {
            error = "There is no current activity to show the account picker.";
            return false;
        }
        SocialSignIn::Get().Start(m_WebClientID,
                                  Guard([this](const std::string& payload) { OnGoogleIdToken(payload); }));
        return true;
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

// Sorts the payload by its prefix: "OK:abc" succeeds with "abc", "ERROR:12" fails with the message
// "12", and "CANCELED" must match in full. The first answer wins; a second finds the result set
// and is dropped. A bare "OK:" succeeds with an empty value, which both waiting routines treat as
// a cancel.
void CQNManager::OnGoogleIdToken(const std::string& payload) {
    const auto pending = _tcsIdToken.lock();
    if (!pending || pending->result) return;

    constexpr std::string_view token = "OK:";
    constexpr std::string_view error = "ERROR:";
    if (payload.empty()) {
        pending->result = ServiceResult::Failure(ServiceResult::NoCode, "Empty payload");
    } else if (payload.starts_with(token)) {
        pending->result = ServiceResult::Success(payload.substr(token.size()));
    } else if (payload == "CANCELED") {
        pending->result = ServiceResult::Canceled();
    } else if (payload.starts_with(error)) {
        pending->result = ServiceResult::Failure(ServiceResult::NoCode, payload.substr(error.size()));
    } else {
        pending->result = ServiceResult::Failure(ServiceResult::NoCode, "Unknown payload: " + payload);
    }
}

RoutineOf<CQNManager::Credential> CQNManager::CoGoogleLoginAndRegisterProcess() {
    Credential credential;
    // Used by the early exits. They set m_IsFinished just as the normal end does, which fulfils
    // the condition of m_WaitUntil.
    const auto fail = [this, &credential] {
        credential.result.m_ThirdPartyAuthResultType = ThirdPartyAuthResultType::Failed;
        m_IsFinished = true;
    };
    m_IsFinished = false;
    m_WaitUntil.emplace([this] { return m_IsFinished; });
    if (IsGoogleSignInPending()) {
        CDebug::LogWarning("[GS] Google Sign-In is already in progress.");
        fail();
        co_return credential;
    }
    SocialSignIn::Get().SignOut();
    co_await WaitRealSeconds(0.2f);

    const auto answer = std::make_shared<GoogleAnswer>();
    // The slot was free before the pause, but another request may have claimed it during those 0.2
    // seconds, so the claim itself checks again.
    if (!BeginGoogleSignIn(answer)) {
        CDebug::LogWarning("[GS] Google Sign-In is already in progress.");
        fail();
        co_return credential;
    }
    std::string error;
    if (!TryStartGoogleSignInBridge(error)) {
        CDebug::LogError("[GS] Failed to start bridge: " + error);
        fail();
        ClearGoogleSignInRequest(answer);
        co_return credential;
    }

    const double started = Time::RealNow();
    while (!answer->result && Time::RealNow() - started < timeoutSeconds) co_await NextFrame();
    ClearGoogleSignInRequest(answer);
    if (!answer->result) {
        CDebug::LogError("[GS] Google Sign-In timed out.");
        fail();
        co_return credential;
    }

    const ServiceResult& result = *answer->result;
    if (result.status == ServiceStatus::Failed) {
        CDebug::LogError("[GS] Exception: " + result.message);
        fail();
    } else if (result.status == ServiceStatus::Canceled || result.value.empty()) {
        CDebug::LogWarning("[GS] User canceled or token empty.");
        credential.result.m_ThirdPartyAuthResultType = ThirdPartyAuthResultType::Canceled;
    } else {
        CDebug::Log("[GS] Google Sign-In succeeded.");
        credential.value = AccountCredential{AccountProvider::Google, result.value};
    }
    m_IsFinished = true;
    co_await m_WaitUntil;
    co_return credential;
}

RoutineOf<AccountUser> CQNManager::SignInAsync() {
    if (IsGoogleSignInPending()) throw std::logic_error("Google Sign-In is already in progress.");
    const auto answer = std::make_shared<GoogleAnswer>();
    // The return value can be ignored: nothing suspends between the check above and this claim.
    BeginGoogleSignIn(answer);
    std::string error;
    if (!TryStartGoogleSignInBridge(error)) {
        ClearGoogleSignInRequest(answer);
        throw std::logic_error(error);
    }
    const double started = Time::RealNow();
    while (!answer->result && Time::RealNow() - started < timeoutSeconds) co_await NextFrame();
    ClearGoogleSignInRequest(answer);
    if (!answer->result) throw std::runtime_error("Google Sign-In timed out.");
    if (answer->result->status == ServiceStatus::Failed) throw std::runtime_error(answer->result->message);
    if (answer->result->value.empty()) throw std::runtime_error("User canceled Google Sign-In.");

    const auto signedIn = co_await CAccountServiceManager::Instance().CoSignInAndRetrieveDataWithCredential(
        {AccountProvider::Google, answer->result->value});
    if (!signedIn.Succeeded()) throw std::runtime_error("The account service refused the Google account.");
    co_return AccountService::Get().CurrentUser().value();
}

std::string CQNManager::GenerateRandomNonce(int length) {
    // A negative length is raised to 0 first, since -1 cast to size_t would become a huge number.
    return CAccountServiceManager::GenerateRandomNonce(size_t(std::max(length, 0)));
}

// The failure is written into the object that the waiting coroutine shares, so its loop ends at
// the next check; resetting the slot alone would leave it waiting for the time limit.
void CQNManager::OnDestroy() {
    // Whoever still waits gives up at once.
    if (const auto pending = _tcsIdToken.lock(); pending && !pending->result)
        pending->result = ServiceResult::Failure(ServiceResult::NoCode, "The sign-in was abandoned.");
    _tcsIdToken.reset();
}
