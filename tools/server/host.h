#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/http.h"

struct HostRequest {
    HttpMethod Method = HttpMethod::Get;
    std::string Path;  ///< unescaped, with its leading "/" and without the query
    std::string Body;
};

struct HostReply {
    int Status = 200;
    HttpHeaders Headers;
    std::string Body;
    /// Sent in place of `Body`.
    std::filesystem::path File;

    // Ways to go wrong, for tests.
    double Delay = 0;     ///< real seconds before anything is sent
    bool HangUp = false;  ///< close the connection with no reply
    bool Cut = false;     ///< announce the whole body, send half and close
};

/// A client's web socket. It stays valid after the client has gone, and then does nothing.
class HostSocket {
public:
    virtual ~HostSocket() = default;
    virtual void Send(std::string text) = 0;
    virtual void Close() = 0;

    std::function<void(const std::string& text)> OnMessage;
    std::function<void()> OnClosed;
};

/// What one client may hold of the host.
struct HostLimits {
    /// A request, or the next one on a kept connection, must come in whole within this. A connection that is silent
    /// for longer is closed.
    double ReadSeconds = 30;
    /// Connections, web sockets among them, at one time. Past it a new connection takes the place of the one that has
    /// waited longest for a request, and is closed at once if every one is busy. The descriptor limit lowers it.
    int MostConnections = 256;
};

/// Serves HTTP and web sockets on one loopback port. All callbacks run on the thread that calls `Run`, one at a time.
/// A request that is not HTTP, too big or whose header is too long is answered with 400, 413 or 431 and the connection
/// is closed.
class Host {
public:
    /// Port 0 lets the system pick one. Throws when the port is taken.
    explicit Host(int port, HostLimits limits = {});
    ~Host();

    int Port() const;

    /// An exception in here is logged and answered with status 500.
    std::function<HostReply(const HostRequest&)> OnRequest;

    /// Sets a new socket's callbacks; false hangs up on it.
    std::function<bool(const std::string& path, const std::shared_ptr<HostSocket>&)> OnSocket;

    /// Returns after `Stop`, SIGINT or SIGTERM.
    void Run();

    /// From any thread.
    void Stop();

private:
    struct State;

    std::unique_ptr<State> m_State;
};

/// The text with its control characters written as "\n", "\x7f" and the like, so that what a client sends cannot
/// make a line of the log that the host did not write.
std::string Printable(std::string_view text);

/// The reply that sends `relative` below `folder`, with its ETag; 404 for a path that is missing or leads outside.
HostReply ServeFile(const std::filesystem::path& folder, std::string_view relative);
