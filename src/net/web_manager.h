#pragma once

#include "engine/net/http.h"
#include "foundation/singleton.h"
#include "net/network_request.h"
#include "net/scrambling.h"

class IHttpLogger;

#include <map>
#include <span>
#include <string_view>
#include <vector>

/// Carries one request to its service and back, retrying while no answer comes, or none that can be read. Applying the
/// answer is the gate's work.
class CWebManager : public CSingletonBehaviour<CWebManager> {
public:
    static constexpr float ERROR_RESPONSE_INTERVAL = 3;
    static constexpr double CONNECT_TIMEOUT = 20;
    static constexpr double REQUEST_TIMEOUT = 60;

    // A request is sent again until its count of that kind of failure is over the limit. Then the player is asked.
    static constexpr int ERROR_RETRY_MAX_COUNT = 3;
    static constexpr int CONNECTION_TIME_OUT_RETRY_MAX_COUNT = 3;
    static constexpr int TIME_OUT_RETRY_MAX_COUNT = 5;

    enum class RequestForm { Callback, Awaitable };

    /// A game-service request in flight, under its full address.
    struct WebRequestCheck {
        std::string cmd;
        Shared<CWebRequestBase> request;
        std::function<void(const CWebResponseData&)> resAction;
    };

    /// `logger` hears of the failures that the automatic retries did not get past, and gives the player's choice.
    void Initialize(IHttpLogger& logger);

    /// Sends in the callback form, as a routine of this object. `callback` hears the record of the answer, also of one
    /// not sent for want of an address, and never runs if the player gave up or the connection was cut meanwhile.
    void Request(NetworkServiceType service, Shared<CWebRequestBase> request,
                 std::function<void(const CWebResponseData&)> callback);

    /// How a request ended: with an answer, or with the record of the last failure once the player gave up (a blank
    /// one if the connection was cut meanwhile).
    struct Ending {
        CWebResponseData Record;
        bool Answered = false;
    };

    /// A retry sends the very same message, so that the server can tell it by its nonce.
    RoutineOf<Ending> CRequestCommand(NetworkServiceType service, Shared<CWebRequestBase> request, RequestForm form);

    static std::string GetServiceUri(NetworkServiceType service);

    /// The command path. Throws `std::invalid_argument` for a class without one.
    static std::string_view GenerateResource(const CWebRequestBase& request);

    /// The record of a finished attempt. Given the class of the answer, the answer is read along with the verdict, in
    /// one pass over the content, and `GetData` hands it over. `readable` learns whether the body gave the verdict in
    /// the form that its status calls for.
    static CWebResponseData CheckResponse(const HttpResponse& response, const std::type_info* answerClass = nullptr,
                                          bool* readable = nullptr);

    /// `Scrambling`, unless the developers' login is on.
    static std::string EncryptMsg(std::string_view json);
    static std::optional<std::string> DecryptMsg(std::string_view body);
    using EncryptMsgData = Scrambling::EncryptMsgData;
    static std::string XORencrypt(std::string_view text, std::string_view key) {
        return Scrambling::XORencrypt(text, key);
    }
    static std::optional<std::string> XORdecrypt(std::string_view hex, std::string_view key) {
        return Scrambling::XORdecrypt(hex, key);
    }
    static std::string ToHexString(std::span<const uint8_t> bytes) { return Scrambling::ToHexString(bytes); }
    static std::optional<std::string> FromHexString(std::string_view hex) { return Scrambling::FromHexString(hex); }
    /// Base64 to bytes, read as UTF-8; nothing for text that is not Base64.
    static std::optional<std::string> Base64Decode(std::string_view text);

    /// The text forms of the object's properties in the order of their declaration, without those that a `HashMarks` of
    /// its class names and those that hold lists, maps or possibly empty values; logged as well. Nothing sends it.
    template <class T>
    static std::string GenerateHashData(const T& object) {
        std::vector<std::string_view> marked;
        // A request's lock flag is a plain field of the base, not one of its properties.
        if constexpr (std::is_base_of_v<CWebRequestBase, T>) marked.push_back("UseRequestLock");
        if constexpr (requires { T::HashMarks; })
            for (const HashMark mark : T::HashMarks) marked.push_back(mark.Property);
        return GenerateHashData(TypeOf<T>(), &object, marked);
    }
    static std::string GenerateHashData(const TypeInfo& type, const void* object,
                                        std::span<const std::string_view> marked);

    /// Registers a game-service request under its address unless one is there already; true when it did.
    bool RequestCheck(const std::string& address, Shared<CWebRequestBase> request,
                      std::function<void(const CWebResponseData&)> callback = {});
    void RemoveResponse(const std::string& address);

    /// Where a developer's build would copy each request and answer; the game keeps nothing.
    static void Log2InternalWeb(std::string_view text, std::string_view cmd, bool isRequest) {
        (void)text, (void)cmd, (void)isRequest;
    }

    /// Remembers whether the busy indicator was already up for a locked request, so that only one that this put up
    /// is taken down.
    void ShowIndicate();
    void HideIndicate();
    /// Whether a locked request falls under the time-outs: every one does, as none is exempt.
    static bool IsCheckTimeOutCommon(std::string_view address) { return (void)address, true; }

    /// Whether the time-outs apply; without them an attempt may take five hours.
    bool m_bUseTimeOut = true;
    /// Real seconds for one attempt.
    double ConnectTimeout = CONNECT_TIMEOUT;
    double RequestTimeout = REQUEST_TIMEOUT;

    IHttpLogger* HttpLogger = nullptr;

private:
    Routine CoRequest(NetworkServiceType service, Shared<CWebRequestBase> request,
                      std::function<void(const CWebResponseData&)> callback);
    RoutineOf<HttpResponse> Attempt(std::string address, Shared<CWebRequestBase> request, RequestForm form);

    /// The game-service requests in flight, by address.
    std::map<std::string, WebRequestCheck> _WebCheckList;
    bool m_bIndicatorWasOpen = false;
};
