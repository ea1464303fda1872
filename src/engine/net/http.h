#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class HttpMethod { Get, Head, Post };

/// How a transfer ended. `Finished` means that a whole response arrived, whatever its status.
enum class HttpOutcome { Finished, Error, Aborted, ConnectionTimedOut, TimedOut };

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string Url;  ///< http or https; anything else ends in `Error`
    HttpMethod Method = HttpMethod::Get;
    HttpHeaders Headers;
    std::string Body;
    /// Streams the body of a 2xx response into this file. After any other ending no file is left there.
    std::filesystem::path SaveTo;
    double ConnectTimeout = 20;  ///< real seconds until the connection is open
    double Timeout = 60;         ///< real seconds for the whole transfer; 0 is no limit
    double StallTimeout = 0;     ///< real seconds without a byte, for downloads of any length; 0 is no limit
    /// A PEM file of authorities to trust in place of the system's.
    std::filesystem::path TrustedCertificates;
};

struct HttpResponse {
    HttpOutcome Outcome = HttpOutcome::Error;
    int Status = 0;  ///< 0 unless finished
    std::string Reason;
    HttpHeaders Headers;
    std::string Body;
    std::string Error;  ///< why it did not succeed, for the log

    bool Succeeded() const { return Outcome == HttpOutcome::Finished && Status >= 200 && Status < 300; }

    /// The value of a header, whose name is matched in any case.
    std::optional<std::string> Header(std::string_view name) const;
};

namespace detail {
struct HttpJob;
}

/// One request on its way. It runs off the main thread and is seen to end only at the start of a frame.
/// Letting go of it cancels the request, so one that is local to a routine stops with the routine.
///
///     HttpTransfer transfer({.Url = address});
///     co_await Until([&] { return transfer.IsDone(); });
class HttpTransfer {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    explicit HttpTransfer(HttpRequest request, Callback onDone = {});
    HttpTransfer(HttpTransfer&&) noexcept = default;
    HttpTransfer& operator=(HttpTransfer other) noexcept;
    ~HttpTransfer();

    bool IsDone() const;

    /// Valid once done.
    const HttpResponse& Response() const;

    int64_t BytesReceived() const;

    /// The announced length of the body; 0 while it is not known.
    int64_t BytesExpected() const;

    /// Ends the transfer as `Aborted`, in a later frame. Does nothing once done.
    void Abort();

private:
    std::shared_ptr<detail::HttpJob> m_Job;
};

/// True for 127.0.0.0/8 and ::1, also written as an IPv4 address in IPv6.
bool IsLoopbackAddress(std::string_view ip);

/// Plain http and ws can be read and changed by anyone on the way, and the client sends passwords and sessions, so
/// they go only to this machine: to a loopback address or "localhost". Says why `url` may not be used, or nothing.
std::optional<std::string> RefusePlainAddress(std::string_view url);

/// Escapes all but the characters that are safe anywhere in an address.
std::string EscapeUrl(std::string_view text);
