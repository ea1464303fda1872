#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

enum class WebSocketState { Connecting, Open, Closing, Closed };

struct WebSocketOptions {
    std::string Url;             ///< ws or wss
    double ConnectTimeout = 20;  ///< real seconds until the handshake is through
    /// Real seconds between the pings that measure the latency. A peer that is silent for three of them is lost.
    double PingInterval = 10;
    /// A PEM file of authorities to trust in place of the system's.
    std::filesystem::path TrustedCertificates;

    // All are called on the main thread, at the start of a frame.
    std::function<void()> OnOpen;
    std::function<void(const std::string& text)> OnMessage;
    /// The connection could not be made or was lost. `OnClosed` follows, with `WebSocket::AbnormalClosure`.
    std::function<void(const std::string& error)> OnError;
    /// The last call, made exactly once however the connection ends.
    std::function<void(int code, const std::string& reason)> OnClosed;
};

namespace detail {
struct WebSocketLink;
}

/// One connection, which starts to open when this is made. Letting go of it closes it with no further calls.
class WebSocket {
public:
    static constexpr int NormalClosure = 1000;
    static constexpr int AbnormalClosure = 1006;

    explicit WebSocket(WebSocketOptions options);
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;
    ~WebSocket();

    WebSocketState State() const;

    /// The round trip of the last ping, in milliseconds; none before the first has come back.
    std::optional<int> Latency() const;

    /// Sends one text frame. It is held back while connecting, and dropped once closing.
    void Send(std::string text);

    /// Closes after what is waiting has been sent.
    void Close();

private:
    std::shared_ptr<detail::WebSocketLink> m_Link;
};
