#pragma once

#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

struct ssl_st;
struct ssl_ctx_st;

/// The far end of one connection, for a script that blocks. After the client has gone, reads give nothing.
class PeerConnection {
public:
    explicit PeerConnection(int socket, ssl_ctx_st* tls = nullptr);
    PeerConnection(const PeerConnection&) = delete;
    ~PeerConnection();

    /// Connects to a port of this machine.
    static PeerConnection To(int port);

    /// Up to and including `end`.
    std::optional<std::string> ReadUntil(std::string_view end);
    std::optional<std::string> Read(size_t count);
    std::string ReadToEnd();
    void Write(std::string_view bytes);

    /// One whole HTTP request, head and body.
    std::optional<std::string> ReadHttpRequest();
    /// `headers` are whole lines.
    void WriteHttpResponse(std::string_view status, std::string_view body, std::string_view headers = "");

    bool AcceptWebSocket();
    /// The next text frame, answering pings meanwhile; none once the client has closed.
    std::optional<std::string> ReadFrame();
    void WriteFrame(std::string_view payload, int opcode = 1);
    void CloseWebSocket(int code, std::string_view reason);

private:
    bool Fill();
    std::string Take(size_t count);

    int m_Socket;
    ssl_st* m_Tls = nullptr;
    std::string m_Buffer;
};

/// A server on a loopback port that runs a script for each connection, on a thread of its own, and hangs up after it.
class LoopbackPeer {
public:
    using Script = std::function<void(PeerConnection&)>;

    /// With `certificate` it speaks TLS, and writes its self-signed certificate for 127.0.0.1 to that file.
    explicit LoopbackPeer(Script script, const std::filesystem::path& certificate = {});
    ~LoopbackPeer();

    int Port() const { return m_Port; }
    std::string Url(std::string_view scheme = "http") const;

private:
    void Accept();

    Script m_Script;
    std::shared_ptr<ssl_ctx_st> m_Tls;
    int m_Listener;
    int m_Port;
    std::list<std::pair<int, std::jthread>> m_Connections;
    std::jthread m_Acceptor;
};

/// A loopback port that refuses every connection for as long as this lives.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();

    std::string Url(std::string_view scheme = "http") const;

private:
    int m_Socket;
};
