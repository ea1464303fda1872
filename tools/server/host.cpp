// unity: off
#include "server/host.h"

#include <sys/resource.h>
#include <boost/asio/signal_set.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <charconv>
#include <deque>
#include <fstream>

#include "engine/log.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace fs = std::filesystem;

namespace {

using Tcp = asio::ip::tcp;
using Message = http::request<http::string_body>;
using Seconds = std::chrono::duration<double>;
/// Held by every connection; the host counts them by it.
using Ticket = std::shared_ptr<void>;

constexpr size_t LargestRequest = 8 << 20;
constexpr size_t LongestHeader = 16 << 10;
constexpr size_t FileBlock = 256 << 10;
/// Descriptors that the connections leave for the accounts' database and the log.
constexpr int SpareDescriptors = 32;
/// How long to wait for descriptors when accepting a connection failed.
constexpr auto AcceptPause = std::chrono::milliseconds(100);
/// How long the rest of a refused request is read and thrown away, so that the client is not reset before it has read
/// the answer.
constexpr auto DrainTime = std::chrono::seconds(1);

int MostConnections(const HostLimits& limits) {
    rlimit descriptors{};
    if (getrlimit(RLIMIT_NOFILE, &descriptors) != 0 || descriptors.rlim_cur == RLIM_INFINITY)
        return limits.MostConnections;
    // A connection that sends a patch file holds that file open too.
    const auto room = (static_cast<int64_t>(descriptors.rlim_cur) - SpareDescriptors) / 2;
    return int(std::clamp<int64_t>(room, 1, limits.MostConnections));
}

/// The status for a request that cannot be read, or 0 when the client has gone or fell silent.
int StatusOfUnreadable(beast::error_code error) {
    if (error == http::error::body_limit) return 413;
    if (error == http::error::header_limit) return 431;
    const bool isHttp = error.category() == http::make_error_code(http::error::bad_target).category();
    const bool hasGone = error == http::error::end_of_stream || error == http::error::partial_message ||
                         error == http::error::short_read;
    return isHttp && !hasGone ? 400 : 0;
}

std::string PathOf(const Message& message) {
    std::string_view target(message.target().data(), message.target().size());
    target = target.substr(0, target.find('?'));
    std::string path;
    for (size_t i = 0; i < target.size(); ++i) {
        unsigned char byte = 0;
        const char* digits = target.data() + i + 1;
        const bool escaped = target[i] == '%' && i + 2 < target.size() &&
                             std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2;
        path += escaped ? static_cast<char>(byte) : target[i];
        if (escaped) i += 2;
    }
    return path;
}

bool Attempt(const std::string& path, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        Log::Error("{}: {}", Printable(path), error.what());
        return false;
    }
}

class SocketSession final : public HostSocket, public std::enable_shared_from_this<SocketSession> {
public:
    SocketSession(Tcp::socket socket, std::string path, Ticket ticket)
        : m_Stream(std::move(socket)), m_Path(std::move(path)), m_Ticket(std::move(ticket)) {}

    void Accept(Host& host, const Message& upgrade) {
        m_Stream.async_accept(upgrade, [this, self = shared_from_this(), &host](beast::error_code error) {
            if (!error && host.OnSocket && host.OnSocket(m_Path, self)) Read();
        });
    }

    void Send(std::string text) override {
        m_Outbox.push_back(std::move(text));
        Flush();
    }

    void Close() override {
        m_WantsClose = true;
        Flush();
    }

private:
    void Read() {
        m_Stream.async_read(m_Inbox, [this, self = shared_from_this()](beast::error_code error, size_t) {
            if (error) return End();
            if (const auto onMessage = OnMessage)
                Attempt(m_Path, [&] { onMessage(beast::buffers_to_string(m_Inbox.data())); });
            m_Inbox.clear();
            Read();
        });
    }

    void Flush() {
        if (m_IsWriting || !m_Stream.is_open() || (m_Outbox.empty() && !m_WantsClose)) return;
        m_IsWriting = true;
        if (m_Outbox.empty())
            return m_Stream.async_close(beast::websocket::close_code::normal,
                                        [self = shared_from_this()](beast::error_code) {});

        m_Stream.async_write(asio::buffer(m_Outbox.front()),
                             [this, self = shared_from_this()](beast::error_code, size_t) {
                                 m_IsWriting = false;
                                 m_Outbox.pop_front();
                                 Flush();
                             });
    }

    void End() {
        OnMessage = {};
        if (const auto onClosed = std::exchange(OnClosed, {})) Attempt(m_Path, onClosed);
    }

    beast::websocket::stream<Tcp::socket, false> m_Stream;
    std::string m_Path;
    Ticket m_Ticket;
    beast::flat_buffer m_Inbox;
    std::deque<std::string> m_Outbox;
    bool m_IsWriting = false, m_WantsClose = false;
};

class HttpSession;

/// The connections that wait for a request, longest waiting first. Some have gone or are busy by now.
using Waiting = std::deque<std::weak_ptr<HttpSession>>;

/// One HTTP connection. It closes when no step holds it any more.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(Host& host, Tcp::socket socket, Ticket ticket, Seconds readTime, Waiting& waiting)
        : m_Host(host),
          m_Stream(std::move(socket)),
          m_Ticket(std::move(ticket)),
          m_ReadTime(std::chrono::duration_cast<std::chrono::steady_clock::duration>(readTime)),
          m_Timer(m_Stream.get_executor()),
          m_Waiting(waiting) {}

    bool IsWaiting() const { return m_IsWaiting; }

    /// Makes room for a new connection.
    void HangUp() {
        beast::error_code ignored;
        m_Stream.socket().close(ignored);
    }

    void Read() {
        m_IsWaiting = true;
        m_Waiting.push_back(weak_from_this());
        // Kept connections wait again and again; what is left of the ones that have gone is cleared now and then.
        if (m_Waiting.size() > 4096) {
            std::erase_if(m_Waiting, [](const std::weak_ptr<HttpSession>& entry) {
                const auto session = entry.lock();
                return !session || !session->IsWaiting();
            });
        }
        m_Parser.emplace();
        m_Parser->body_limit(LargestRequest);
        m_Parser->header_limit(LongestHeader);
        m_Stream.expires_after(m_ReadTime);
        http::async_read(m_Stream, m_Inbox, *m_Parser, [self = shared_from_this()](beast::error_code error, size_t) {
            self->m_IsWaiting = false;
            if (error) return self->RefuseUnreadable(error);
            self->Answer();
        });
    }

private:
    std::function<void(beast::error_code, size_t)> Then(void (HttpSession::*next)()) {
        return [self = shared_from_this(), next](beast::error_code error, size_t) {
            if (!error) std::invoke(next, self);
        };
    }

    void RefuseUnreadable(beast::error_code error) {
        const int status = StatusOfUnreadable(error);
        if (status == 0) return;
        m_IsLast = true;
        m_Method = HttpMethod::Get;
        m_Reply = {.Status = status, .Headers = {{"Connection", "close"}}};
        WriteHead();
    }

    void Answer() {
        Message& message = m_Parser->get();
        const std::string path = PathOf(message);
        if (beast::websocket::is_upgrade(message)) {
            m_Stream.expires_never();
            auto socket = std::make_shared<SocketSession>(m_Stream.release_socket(), path, std::move(m_Ticket));
            return socket->Accept(m_Host, message);
        }

        m_Method = message.method() == http::verb::post   ? HttpMethod::Post
                   : message.method() == http::verb::head ? HttpMethod::Head
                                                          : HttpMethod::Get;
        m_IsLast = !m_Parser->keep_alive();
        m_Reply = {.Status = 500};
        Attempt(path, [&] { m_Reply = m_Host.OnRequest({m_Method, path, std::move(message.body())}); });
        if (m_Reply.Delay <= 0) return WriteHead();

        m_Timer.expires_after(std::chrono::milliseconds(std::lround(m_Reply.Delay * 1000)));
        m_Timer.async_wait([self = shared_from_this()](beast::error_code) { self->WriteHead(); });
    }

    void WriteHead() {
        // A client sends again by itself when a connection that it reused is silent, so hang up in mid-line.
        if (m_Reply.HangUp) return Write("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n", &HttpSession::End);

        size_t size = m_Reply.Body.size();
        m_File = std::ifstream(m_Reply.File, std::ios::binary | std::ios::ate);
        if (m_File)
            size = m_File.tellg(), m_File.seekg(0);
        else if (!m_Reply.File.empty())
            m_Reply = {.Status = 404};

        const auto reason = http::obsolete_reason(http::int_to_status(m_Reply.Status));
        std::string head =
            fmt::format("HTTP/1.1 {} {}\r\nContent-Length: {}\r\n", m_Reply.Status, std::string(reason), size);
        for (const auto& [name, value] : m_Reply.Headers) head += name + ": " + value + "\r\n";

        const size_t sent = m_Method == HttpMethod::Head ? 0 : m_Reply.Cut ? size / 2 : size;
        m_FileLeft = m_File ? sent : 0;
        Write(head + "\r\n" + m_Reply.Body.substr(0, sent - m_FileLeft), &HttpSession::WriteFile);
    }

    void WriteFile() {
        if (m_FileLeft == 0) {
            m_File.close();
            return m_Reply.Cut || m_IsLast ? End() : Read();
        }
        m_Outbox.resize(std::min(m_FileLeft, FileBlock));
        if (!m_File.read(m_Outbox.data(), m_Outbox.size())) return End();
        m_FileLeft -= m_Outbox.size();
        Write(std::move(m_Outbox), &HttpSession::WriteFile);
    }

    /// A client that reads nothing for as long as a request may take is gone.
    void Write(std::string bytes, void (HttpSession::*next)()) {
        m_Outbox = std::move(bytes);
        m_Stream.expires_after(m_ReadTime);
        asio::async_write(m_Stream, asio::buffer(m_Outbox), Then(next));
    }

    void End() {
        beast::error_code ignored;
        m_Stream.socket().shutdown(Tcp::socket::shutdown_send, ignored);
        if (!m_IsLast) return;
        m_Stream.expires_after(DrainTime);
        Drain();
    }

    void Drain() {
        m_Inbox.clear();
        m_Stream.async_read_some(m_Inbox.prepare(FileBlock),
                                 [self = shared_from_this()](beast::error_code error, size_t) {
                                     if (!error) self->Drain();
                                 });
    }

    Host& m_Host;
    beast::tcp_stream m_Stream;
    Ticket m_Ticket;
    std::chrono::steady_clock::duration m_ReadTime;
    asio::steady_timer m_Timer;
    Waiting& m_Waiting;
    bool m_IsWaiting = false;
    beast::flat_buffer m_Inbox;
    std::optional<http::request_parser<http::string_body>> m_Parser;
    HttpMethod m_Method = HttpMethod::Get;
    /// The connection ends with this answer.
    bool m_IsLast = false;
    HostReply m_Reply;
    std::ifstream m_File;
    size_t m_FileLeft = 0;
    std::string m_Outbox;
};

}  // namespace

struct Host::State {
    State(int port, HostLimits limits)
        : Limits(limits),
          MostConnections(::MostConnections(limits)),
          Acceptor(Context, Tcp::endpoint(asio::ip::address_v4::loopback(), port)) {}

    /// Past the most connections a new one takes the place of the one that has waited longest for a request, and is
    /// turned away when all are busy. Out of descriptors it waits a little: accepting again at once would fail again
    /// at once, for as long as the connections stay.
    void Accept(Host& host) {
        if (IsAccepting) return;
        IsAccepting = true;
        Acceptor.async_accept([this, &host](beast::error_code error, Tcp::socket socket) {
            IsAccepting = false;
            if (error == asio::error::operation_aborted) return;
            if (error) {
                Log::Warning("A connection could not be accepted: {}", error.message());
                AcceptPauseTimer.expires_after(AcceptPause);
                return AcceptPauseTimer.async_wait([this, &host](beast::error_code waited) {
                    if (!waited) Accept(host);
                });
            }
            socket.set_option(Tcp::no_delay(true), error);
            const bool isFull = Open->Connections >= MostConnections;
            if (isFull && !HangUpOnTheLongestWaiting()) {
                socket.close(error);
            } else {
                const Seconds readTime(Limits.ReadSeconds);
                std::make_shared<HttpSession>(host, std::move(socket), TakeTicket(host), readTime, IdleSessions)
                    ->Read();
            }
            Accept(host);
        });
    }

    bool HangUpOnTheLongestWaiting() {
        while (!IdleSessions.empty()) {
            const std::shared_ptr<HttpSession> session = IdleSessions.front().lock();
            IdleSessions.pop_front();
            if (session && session->IsWaiting()) {
                session->HangUp();
                return true;
            }
        }
        return false;
    }

    Ticket TakeTicket(Host& host) {
        ++Open->Connections;
        return {nullptr, [this, &host, open = std::weak_ptr(Open)](void*) {
                    // The host is gone when the context drops its last handlers.
                    if (const auto counted = open.lock()) {
                        --counted->Connections;
                        Accept(host);
                    }
                }};
    }

    struct Count {
        int Connections = 0;
    };

    HostLimits Limits;
    int MostConnections;
    asio::io_context Context{1};
    Tcp::acceptor Acceptor;
    asio::steady_timer AcceptPauseTimer{Context};
    bool IsAccepting = false;
    Waiting IdleSessions;
    std::shared_ptr<Count> Open = std::make_shared<Count>();
};

Host::Host(int port, HostLimits limits) : m_State(std::make_unique<State>(port, limits)) { m_State->Accept(*this); }

Host::~Host() = default;

int Host::Port() const { return m_State->Acceptor.local_endpoint().port(); }

void Host::Run() {
    asio::signal_set signals(m_State->Context, SIGINT, SIGTERM);
    signals.async_wait([this](beast::error_code error, int) {
        if (!error) Stop();
    });
    m_State->Context.run();
}

void Host::Stop() { m_State->Context.stop(); }

std::string Printable(std::string_view text) {
    std::string printable;
    printable.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f)
            printable += c;
        else if (c == '\n')
            printable += "\\n";
        else if (c == '\r')
            printable += "\\r";
        else if (c == '\t')
            printable += "\\t";
        else
            printable += fmt::format("\\x{:02x}", byte);
    }
    return printable;
}

HostReply ServeFile(const fs::path& folder, std::string_view relative) {
    std::error_code error;
    const fs::path root = fs::canonical(folder, error);
    const fs::path file = error || relative.find('\0') != relative.npos ? "" : fs::canonical(root / relative, error);
    const bool inside = !file.empty() && std::ranges::mismatch(root, file).in1 == root.end();
    if (!inside || !fs::is_regular_file(file, error)) return {.Status = 404};

    const auto written = static_cast<uint64_t>(fs::last_write_time(file).time_since_epoch().count());
    return {.Headers = {{"ETag", fmt::format("\"{:x}-{:x}\"", fs::file_size(file), written)}}, .File = file};
}
