// unity: off
#include "server/host.h"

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

constexpr size_t LargestRequest = 8 << 20;
constexpr size_t FileBlock = 256 << 10;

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
        Log::Error("{}: {}", path, error.what());
        return false;
    }
}

class SocketSession final : public HostSocket, public std::enable_shared_from_this<SocketSession> {
public:
    SocketSession(Tcp::socket socket, std::string path) : m_Stream(std::move(socket)), m_Path(std::move(path)) {}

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
    beast::flat_buffer m_Inbox;
    std::deque<std::string> m_Outbox;
    bool m_IsWriting = false, m_WantsClose = false;
};

/// One HTTP connection. It closes when no step holds it any more.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(Host& host, Tcp::socket socket)
        : m_Host(host), m_Socket(std::move(socket)), m_Timer(m_Socket.get_executor()) {}

    void Read() {
        m_Parser.emplace().body_limit(LargestRequest);
        http::async_read(m_Socket, m_Inbox, *m_Parser, Then(&HttpSession::Answer));
    }

private:
    std::function<void(beast::error_code, size_t)> Then(void (HttpSession::*next)()) {
        return [self = shared_from_this(), next](beast::error_code error, size_t) {
            if (!error) std::invoke(next, self);
        };
    }

    void Answer() {
        Message& message = m_Parser->get();
        const std::string path = PathOf(message);
        if (beast::websocket::is_upgrade(message))
            return std::make_shared<SocketSession>(std::move(m_Socket), path)->Accept(m_Host, message);

        m_Method = message.method() == http::verb::post   ? HttpMethod::Post
                   : message.method() == http::verb::head ? HttpMethod::Head
                                                          : HttpMethod::Get;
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
            return m_Reply.Cut || !m_Parser->keep_alive() ? End() : Read();
        }
        m_Outbox.resize(std::min(m_FileLeft, FileBlock));
        if (!m_File.read(m_Outbox.data(), m_Outbox.size())) return End();
        m_FileLeft -= m_Outbox.size();
        Write(std::move(m_Outbox), &HttpSession::WriteFile);
    }

    void Write(std::string bytes, void (HttpSession::*next)()) {
        m_Outbox = std::move(bytes);
        asio::async_write(m_Socket, asio::buffer(m_Outbox), Then(next));
    }

    void End() {
        beast::error_code ignored;
        m_Socket.shutdown(Tcp::socket::shutdown_send, ignored);
    }

    Host& m_Host;
    Tcp::socket m_Socket;
    asio::steady_timer m_Timer;
    beast::flat_buffer m_Inbox;
    std::optional<http::request_parser<http::string_body>> m_Parser;
    HttpMethod m_Method = HttpMethod::Get;
    HostReply m_Reply;
    std::ifstream m_File;
    size_t m_FileLeft = 0;
    std::string m_Outbox;
};

}  // namespace

struct Host::State {
    explicit State(int port) : Acceptor(Context, Tcp::endpoint(asio::ip::address_v4::loopback(), port)) {}

    void Accept(Host& host) {
        Acceptor.async_accept([this, &host](beast::error_code error, Tcp::socket socket) {
            if (!error) {
                socket.set_option(Tcp::no_delay(true), error);
                std::make_shared<HttpSession>(host, std::move(socket))->Read();
            }
            Accept(host);
        });
    }

    asio::io_context Context{1};
    Tcp::acceptor Acceptor;
};

Host::Host(int port) : m_State(std::make_unique<State>(port)) { m_State->Accept(*this); }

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

HostReply ServeFile(const fs::path& folder, std::string_view relative) {
    std::error_code error;
    const fs::path root = fs::canonical(folder, error);
    const fs::path file = error || relative.find('\0') != relative.npos ? "" : fs::canonical(root / relative, error);
    const bool inside = !file.empty() && std::ranges::mismatch(root, file).in1 == root.end();
    if (!inside || !fs::is_regular_file(file, error)) return {.Status = 404};

    const auto written = static_cast<uint64_t>(fs::last_write_time(file).time_since_epoch().count());
    return {.Headers = {{"ETag", fmt::format("\"{:x}-{:x}\"", fs::file_size(file), written)}}, .File = file};
}
