// unity: off
#include "engine/net/web_socket.h"

#include <fmt/format.h>

#include <atomic>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <thread>

#include "engine/net/curl_handle.h"
#include "engine/net/http.h"
#include "engine/net/net_faults.h"
#include "engine/scene/main_thread.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

using Clock = std::chrono::steady_clock;
using Tcp = asio::ip::tcp;

// Rounds toward zero to whole clock ticks.
Clock::duration RealSeconds(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

struct SocketAddress {
    bool Secure = false;
    std::string Host, Port, Target;

    /// The host as a resolver or a certificate has it: an IPv6 address without its brackets.
    std::string BareHost() const { return Host.starts_with('[') ? Host.substr(1, Host.size() - 2) : Host; }
};

std::optional<SocketAddress> ParseAddress(const std::string& url) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    // The flag lets the parser take schemes that the library itself may not support; the check for
    // ws and wss comes further down.
    if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return {};
    const auto get = [&](CURLUPart which) {
        char* text = nullptr;
        curl_url_get(parsed.get(), which, &text, 0);
        // The library allocates the text, so it has to be given back with curl_free. A part that
        // is absent leaves the pointer null and becomes an empty string.
        const std::unique_ptr<char, decltype(&curl_free)> owner(text, curl_free);
        return std::string(text ? text : "");
    };

    const std::string scheme = get(CURLUPART_SCHEME), query = get(CURLUPART_QUERY);
    if (scheme != "ws" && scheme != "wss") return {};
    SocketAddress address{scheme == "wss", get(CURLUPART_HOST), get(CURLUPART_PORT), get(CURLUPART_PATH)};
    if (address.Port.empty()) address.Port = address.Secure ? "443" : "80";
    if (!query.empty()) address.Target += "?" + query;
    return address;
}

/// The one thread that carries every web socket.
class SocketThread {
public:
    /// Null once the process is ending.
    static asio::io_context* Context() {
        // The library's own clean-up at exit has to come after this thread's, which frees the connections that are
        // still open, and what is cleaned up last is what was set up first.
        static const bool tlsReady = OPENSSL_init_ssl(0, nullptr) == 1;
        static SocketThread instance;
        (void)tlsReady;
        // The flag is a plain static that needs no destruction, so it can still be read after the
        // instance is gone.
        return s_Ended ? nullptr : &instance.m_Context;
    }

private:
    // The flag goes up first, so that later calls to Context get null. Stopping makes run()
    // return, which the thread's destructor waits for. The context goes last, and with it the
    // handlers still queued and the connections they hold.
    ~SocketThread() {
        s_Ended = true;
        m_Context.stop();
    }

    static inline bool s_Ended = false;
    asio::io_context m_Context{1};
    // Keeps run() from returning while there is no socket to serve.
    asio::executor_work_guard<asio::io_context::executor_type> m_Work{m_Context.get_executor()};
    // Has to stay the last member: the thread uses the context as soon as it starts, and is joined
    // before the members above are destroyed.
    std::jthread m_Thread{[this] { m_Context.run(); }};
};

/// A connection as the socket thread sees it.
class Connection {
public:
    virtual ~Connection() = default;
    virtual void Open() = 0;
    virtual void Send(std::string text) = 0;
    virtual void Close() = 0;
};

}  // namespace

// Joins a WebSocket to its connection and may outlive both, since each post to the main thread
// holds a share of it. Results travel to the main thread as posts that act on this link, and
// commands travel the other way through OnSocketThread.
struct detail::WebSocketLink {
    // The main thread's.
    WebSocketOptions Options;
    WebSocketState State = WebSocketState::Connecting;
    // Weak, so that the connection lives only as long as its own pending handlers. It stays empty
    // when the address was refused.
    std::weak_ptr<Connection> Peer;

    // Milliseconds, or -1 until a pong has come. Atomic because the socket thread writes it and
    // the main thread reads it.
    std::atomic<int> Latency = -1;

    // Takes the callback by value: one that destroys its WebSocket empties Options, which would
    // otherwise destroy the function while it runs.
    template <class... Arguments>
    void Call(std::function<void(const Arguments&...)> callback, const Arguments&... arguments) {
        if (callback) callback(arguments...);
    }

    // The state changes first, so the callbacks already see Closed. Options are emptied before
    // OnClosed runs, so nothing is called after it; if OnError let go of the WebSocket, OnClosed
    // is already empty and is skipped.
    void Ended(int code, const std::string& reason) {
        State = WebSocketState::Closed;
        if (code == WebSocket::AbnormalClosure) Call(Options.OnError, reason);
        if (const auto onClosed = std::exchange(Options, {}).OnClosed) onClosed(code, reason);
    }

    // Posts run in the order they were made. An action whose connection has gone by then does
    // nothing, and once the process is ending it is dropped.
    void OnSocketThread(std::function<void(Connection&)> action) {
        if (asio::io_context* context = SocketThread::Context())
            asio::post(*context, [peer = Peer, action = std::move(action)] {
                if (const auto connection = peer.lock()) action(*connection);
            });
    }
};

namespace {

using detail::WebSocketLink;

// Carries one connection through resolving, connecting, an optional TLS handshake and the web
// socket handshake, then reads, pings and writes until End. After construction its methods run on
// the socket thread alone, so its own members need no lock. Each pending operation holds a shared
// pointer to it, and it is freed when the last one finishes.
template <bool Secure>
class BasicConnection final : public Connection, public std::enable_shared_from_this<BasicConnection<Secure>> {
public:
    BasicConnection(asio::io_context& context, std::shared_ptr<WebSocketLink> link, SocketAddress address)
        : m_Link(std::move(link)),
          m_Address(std::move(address)),
          m_ConnectTimeout(RealSeconds(m_Link->Options.ConnectTimeout)),
          m_PingInterval(RealSeconds(m_Link->Options.PingInterval)),
          m_TrustedCertificates(m_Link->Options.TrustedCertificates),
          m_Resolver(context),
          m_Timer(context),
          m_Delay(context) {}

    void Open() override {
        if (const auto error = MakeStream()) return Fail(error.message());
        if (const NetFault fault = NetFaults::Next(true, false, m_Link->Options.Url);
            fault == NetFault::Drop || fault == NetFault::Cut)
            return Fail("the connection dropped (a fault put on it)");
        // One deadline covers everything up to OnOpen, because the timer is not set again before
        // the first Ping. Setting it there cancels this wait, and the check of m_IsOpen covers a
        // handler that was already queued.
        m_Timer.expires_after(m_ConnectTimeout);
        m_Timer.async_wait(Timer([this] {
            if (!m_IsOpen) Fail("connection timed out");
        }));
        m_Resolver.async_resolve(
            m_Address.BareHost(), m_Address.Port, Step([this](const Tcp::resolver::results_type& found) {
                // Tries the resolved addresses in turn until one accepts.
                asio::async_connect(
                    Socket(), found, Step([this](const Tcp::endpoint& peer) {
                        // A name may lead anywhere: plain ws goes to this machine only, as the address was checked for.
                        if (!Secure && !IsLoopbackAddress(peer.address().to_string()))
                            return Fail(fmt::format("plain ws goes only to this machine, and {} is another: use wss",
                                                    peer.address().to_string()));
                        OnConnected();
                    }));
            }));
    }

    void Send(std::string text) override {
        // Texts sent before the handshake is through wait here, and OnOpen flushes them in order.
        m_Outbox.push_back(std::move(text));
        Flush();
    }

    void Close() override {
        // Does not wait for a handshake in progress: the connection ends at once as a normal
        // closure.
        if (!m_IsOpen) return End(WebSocket::NormalClosure, "");
        m_WantsClose = true;
        Flush();
    }

private:
    using Stream = websocket::stream<std::conditional_t<Secure, beast::ssl_stream<Tcp::socket>, Tcp::socket>, false>;

    Tcp::socket& Socket() { return beast::get_lowest_layer(*m_Stream); }

    /// A completion handler that keeps the connection alive, and goes on only while all is well.
    auto Step(auto next) {
        return [self = this->shared_from_this(), next](beast::error_code error, const auto&... results) {
            // Comes first because End closes the socket, which makes pending operations finish
            // with errors that must not be reported as a second ending.
            if (self->m_HasEnded) return;
            if (error == websocket::error::closed) return self->EndAsAgreed();
            if (!error) return next(results...);
            if (error != asio::error::operation_aborted) self->Fail(error.message());
        };
    }

    auto Timer(auto next) {
        return [self = this->shared_from_this(), next](beast::error_code error) {
            // A cancelled wait arrives with an error and is dropped. One that had already expired
            // arrives without, hence the second check.
            if (!error && !self->m_HasEnded) next();
        };
    }

    beast::error_code MakeStream() {
        beast::error_code error;
        if constexpr (Secure) {
            m_Tls.emplace(asio::ssl::context::tls_client);
            if (m_TrustedCertificates.empty())
                m_Tls->set_default_verify_paths(error);
            else
                m_Tls->load_verify_file(m_TrustedCertificates, error);
            auto& tls = m_Stream.emplace(m_Timer.get_executor(), *m_Tls).next_layer();
            // The certificate chain has to verify and the certificate has to name this host. The
            // name is also sent in the TLS greeting, so that a server with several certificates
            // can choose the right one.
            tls.set_verify_mode(asio::ssl::verify_peer);
            tls.set_verify_callback(asio::ssl::host_name_verification(m_Address.BareHost()));
            SSL_set_tlsext_host_name(tls.native_handle(), m_Address.BareHost().c_str());
        } else {
            m_Stream.emplace(m_Timer.get_executor());
        }
        return error;
    }

    void OnConnected() {
        beast::error_code ignored;
        // Sends small frames at once instead of gathering them. A failure costs only speed, so it
        // is ignored.
        Socket().set_option(Tcp::no_delay(true), ignored);
        if constexpr (Secure)
            m_Stream->next_layer().async_handshake(asio::ssl::stream_base::client, Step([this] { Handshake(); }));
        else
            Handshake();
    }

    void Handshake() {
        // The Host header keeps the brackets of an IPv6 address, as in "[::1]:8080".
        m_Stream->async_handshake(m_Address.Host + ":" + m_Address.Port, m_Address.Target, Step([this] { OnOpen(); }));
    }

    void OnOpen() {
        m_IsOpen = true;
        // Has to be set before Ping, which would otherwise measure the silence from the clock's
        // epoch.
        m_LastHeard = Clock::now();
        // Holds a bare `this`, as a shared pointer kept inside its own stream would never let the
        // connection go.
        m_Stream->control_callback([this](websocket::frame_type frame, beast::string_view) { OnControl(frame); });
        PostToMainThread([link = m_Link] {
            // The main thread may have called Close in the meantime; then OnOpen is not called.
            if (link->State != WebSocketState::Connecting) return;
            link->State = WebSocketState::Open;
            link->Call(link->Options.OnOpen);
        });
        // End releases it too, for a connection that never opens.
        m_Opening.Release();
        Read();
        Ping();
        Flush();
    }

    void OnControl(websocket::frame_type frame) {
        m_LastHeard = Clock::now();
        if (frame != websocket::frame_type::pong) return;
        m_Link->Latency = std::chrono::duration_cast<std::chrono::milliseconds>(m_LastHeard - m_LastPing).count();
    }

    // Keeps one read pending, each handler starting the next. Control frames are also handled
    // during reads, so pongs are noticed only while one is running.
    void Read() {
        m_Stream->async_read(m_Inbox, Step([this](size_t) {
                                 m_LastHeard = Clock::now();
                                 std::string text = beast::buffers_to_string(m_Inbox.data());
                                 // A read appends to the buffer, so without this the next message
                                 // would begin with the last one.
                                 m_Inbox.clear();
                                 switch (NetFaults::Next(false, true, m_Link->Options.Url)) {
                                     case NetFault::Cut: return Fail("the connection was cut (a fault put on it)");
                                     case NetFault::Garble: NetFaults::Garble(text); break;
                                     case NetFault::Delay:
                                         // Later frames wait behind this one, as they would on a slow network.
                                         m_Delay.expires_after(RealSeconds(NetFaults::DelaySeconds()));
                                         return m_Delay.async_wait(Timer([this, text = std::move(text)] {
                                             Receive(text);
                                             Read();
                                         }));
                                     default: break;
                                 }
                                 Receive(std::move(text));
                                 Read();
                             }));
    }

    void Receive(std::string text) {
        PostToMainThread([link = m_Link, text = std::move(text)] { link->Call(link->Options.OnMessage, text); });
    }

    void Ping() {
        // With an interval of 10 seconds, the first tick after more than 30 seconds of silence
        // ends the connection. This goes on while closing, so a peer that never answers the close
        // is given up as well.
        if (Clock::now() - m_LastHeard > 3 * m_PingInterval) return Fail("the peer stopped answering");
        // The stream allows one ping in progress at a time. The flag falls when the ping has been
        // written, not when its pong arrives.
        if (!m_IsPinging && !m_WantsClose) {
            m_IsPinging = true;
            m_LastPing = Clock::now();
            m_Stream->async_ping({}, Step([this] { m_IsPinging = false; }));
        }
        m_Timer.expires_after(m_PingInterval);
        m_Timer.async_wait(Timer([this] { Ping(); }));
    }

    // Starts the next write if none is running. Send, Close, OnOpen and each finished write come
    // through here, so texts leave one at a time and in order.
    void Flush() {
        if (!m_IsOpen || m_HasEnded || m_IsWriting || (m_Outbox.empty() && !m_WantsClose)) return;
        m_IsWriting = true;
        // The close frame goes out only once the queue is empty. m_IsWriting then stays set, so
        // nothing is written after it.
        if (m_Outbox.empty())
            return m_Stream->async_close(websocket::close_code::normal, Step([this] { EndAsAgreed(); }));

        if (NetFaults::Next(false, false, m_Link->Options.Url) == NetFault::Cut)
            return Fail("the connection was cut (a fault put on it)");
        // The write uses the queued string in place. Adding to the end of a deque does not move
        // it, and it is removed only once the write is done.
        m_Stream->async_write(asio::buffer(m_Outbox.front()), Step([this](size_t) {
                                  m_IsWriting = false;
                                  m_Outbox.pop_front();
                                  Flush();
                              }));
    }

    void Fail(std::string error) { End(WebSocket::AbnormalClosure, std::move(error)); }

    void EndAsAgreed() {
        const websocket::close_reason& reason = m_Stream->reason();
        // A peer may close without giving a code, which reads as 0 and is reported as 1000.
        End(reason.code ? reason.code : WebSocket::NormalClosure, {reason.reason.data(), reason.reason.size()});
    }

    void End(int code, std::string reason) {
        // The first ending wins, so the main thread hears of one code and reason even if a failure
        // and a close meet.
        if (std::exchange(m_HasEnded, true)) return;
        beast::error_code ignored;
        // Closing the socket and cancelling the timers makes the pending handlers finish, which
        // lets go of their shares in this connection.
        if (m_Stream) Socket().close(ignored);
        m_Resolver.cancel();
        m_Timer.cancel();
        m_Delay.cancel();
        PostToMainThread([link = m_Link, code, reason = std::move(reason)] { link->Ended(code, reason); });
        m_Opening.Release();
    }

    OutstandingIo m_Opening = OutstandingIo::Begin();
    const std::shared_ptr<WebSocketLink> m_Link;
    const SocketAddress m_Address;
    const Clock::duration m_ConnectTimeout, m_PingInterval;
    const std::string m_TrustedCertificates;
    Tcp::resolver m_Resolver;
    asio::steady_timer m_Timer;
    asio::steady_timer m_Delay;  ///< holds back a received frame that a fault delays
    // Empty for plain ws. Declared before the stream that is made from it, so it is destroyed
    // after it.
    std::optional<asio::ssl::context> m_Tls;
    std::optional<Stream> m_Stream;
    beast::flat_buffer m_Inbox;
    std::deque<std::string> m_Outbox;
    Clock::time_point m_LastHeard, m_LastPing;
    bool m_IsOpen = false, m_IsWriting = false, m_IsPinging = false, m_WantsClose = false, m_HasEnded = false;
};

}  // namespace

WebSocket::WebSocket(WebSocketOptions options) : m_Link(std::make_shared<WebSocketLink>()) {
    m_Link->Options = std::move(options);
    const auto address = ParseAddress(m_Link->Options.Url);
    asio::io_context* context = SocketThread::Context();
    const std::optional<std::string> refusal = RefusePlainAddress(m_Link->Options.Url);
    if (!address || !context || refusal) {
        // Posted, not called, so that the callbacks come after the constructor has returned.
        PostToMainThread(
            [link = m_Link, why = refusal.value_or("not a ws or wss address")] { link->Ended(AbnormalClosure, why); });
        return;
    }

    std::shared_ptr<Connection> connection;
    if (address->Secure)
        connection = std::make_shared<BasicConnection<true>>(*context, m_Link, *address);
    else
        connection = std::make_shared<BasicConnection<false>>(*context, m_Link, *address);
    m_Link->Peer = connection;
    // The post takes over the only strong reference, which passes to the handlers that Open
    // starts. It is queued before a Send or Close can be, so Open runs first.
    asio::post(*context, [connection = std::move(connection)] { connection->Open(); });
}

WebSocket::~WebSocket() {
    // Posts still on their way to the main thread then find no callbacks to call.
    m_Link->Options = {};
    Close();
}

WebSocketState WebSocket::State() const { return m_Link->State; }

std::optional<int> WebSocket::Latency() const {
    const int latency = m_Link->Latency;
    return latency < 0 ? std::nullopt : std::optional(latency);
}

void WebSocket::Send(std::string text) {
    // Relies on the order of WebSocketState, in which Closing and Closed come last.
    if (State() >= WebSocketState::Closing) return;
    m_Link->OnSocketThread([text = std::move(text)](Connection& connection) { connection.Send(text); });
}

void WebSocket::Close() {
    if (State() >= WebSocketState::Closing) return;
    // Set at once, so later calls to Send and Close do nothing. Closed follows when the
    // connection's ending reaches the main thread.
    m_Link->State = WebSocketState::Closing;
    m_Link->OnSocketThread([](Connection& connection) { connection.Close(); });
}
