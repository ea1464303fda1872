#pragma once

#include "engine/net/http_log.h"
#include "net/network_request.h"

#include <ostream>
#include <string>

class ISendErrorMessage;

/// What the request gate and the transport hand the failures that no answer class has handled.
class IHttpLogger {
public:
    /// Gives the player's answer: for a record with `sendInfo`, whether to send the request again.
    virtual Awaited<bool> OnError(CWebResponseData record) = 0;

protected:
    ~IHttpLogger() = default;
};

/// Words the failures that no answer class has handled, and hears the HTTP client's log.
class CNetworkErrorManager final : public IHttpLogger, public HttpLogger {
public:
    static CNetworkErrorManager& Instance();

    /// Sets the formats and the level, becomes the HTTP client's logger and keeps the sink, which it initialises.
    void Initialize(ISendErrorMessage& sink);
    bool IsInitialize() const { return isInitialize; }
    /// Lets go of the sink, as it goes away.
    void Forget(const ISendErrorMessage& sink);

    /// Releases the request lock and the windows, and tells the player unless the code is 0.
    Awaited<bool> OnError(CWebResponseData record) override;

    /// Whether the status is a transport failure, 400 or 500. A connection time-out gets its text here.
    static bool ErrorCodeCheck(CWebResponseData& record);

    // The HTTP client's log: each passes its message on only at `Level` or above.
    void Verbose(std::string_view division, std::string_view message) override;
    void Information(std::string_view division, std::string_view message) override;
    void Warning(std::string_view division, std::string_view message) override;
    void Error(std::string_view division, std::string_view message) override;
    void Exception(std::string_view division, std::string_view message, const std::exception* error) override;

    // Nothing calls these two.
    void SendErrorMsg(int status, int code, const std::string& message);
    void SendSimpleMsg(int code);

    bool isInitialize = false;
    /// The lowest level passed on: warnings in development builds, errors otherwise.
    HttpLogLevel Level = HttpLogLevel::Error;
    std::string FormatVerbose;
    std::string FormatInfo;
    std::string FormatWarn;
    std::string FormatErr;
    std::string FormatEx;
    ISendErrorMessage* ClientErrorMgs = nullptr;
    std::ostream* Output = nullptr;  ///< The HTTP client's log output; kept, not used.

private:
    bool Passes(HttpLogLevel level) const { return level >= Level; }
};
