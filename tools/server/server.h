#pragma once

#include "server/database.h"
#include "server/faults.h"
#include "server/host.h"

#include <map>

class Accounts;

struct ServerOptions {
    int Port = 0;
    std::filesystem::path DatabaseFile;
    std::filesystem::path Packed;  ///< What `telvaran-content` wrote.
    std::filesystem::path Patch;   ///< Served below /patch/: the packed patch folder, or one of a test's.
    bool TestControls = false;
    /// Armed from the start, as a test would arm them.
    std::vector<Fault> Faults;
};

/// Every service that the client knows, on one loopback port. The tables must be loaded.
///
///     /ServerList.json    /patch/<file>    /api/<command path>    web sockets    /test/<control>
class Server {
public:
    explicit Server(ServerOptions options);

    std::string ServerListUrl() const { return Address("http", "ServerList.json"); }
    void Run() { m_Host.Run(); }

    /// Answers a command as a request over the network would be answered; for a caller in the same process.
    HostReply Command(const std::string& path, const std::string& body) { return Command(path, body, nullptr); }
    /// Every account's sign-in and records, and what the handlers keep in memory, as text: a refused request leaves
    /// it as it was.
    std::string Snapshot();

    /// For a socket that reads or changes accounts. A `Refusal` passes through.
    void Transact(const std::function<void(Accounts&)>& work);
    /// The fault that a test has asked for on a frame of a socket, named as "Pvp/156" (the socket's path and the
    /// frame's command), as a failing network or server would meet it; the frame is counted as a request is.
    std::optional<Fault> TakeFrameFault(std::string_view frame);
    /// Counts something that a socket did, as a request is counted, under a name such as "Pvp/closed", for a test
    /// that must know that the server has seen it before it goes on.
    void CountEvent(std::string_view name);

private:
    std::string Address(std::string_view scheme, std::string_view path) const;
    std::string ServerList() const;
    HostReply Receive(const HostRequest& request);
    HostReply Serve(const HostRequest& request, const Fault* fault);
    HostReply Command(const std::string& path, const std::string& body, const Fault* fault);
    std::string CarryOut(const std::string& path, const std::string& json, const Fault* fault);
    HostReply Control(std::string_view name, const std::string& body);
    std::optional<Fault> TakeFault(std::string_view path);

    ServerOptions m_Options;
    Database m_Database;
    Host m_Host;
    std::vector<Fault> m_Faults;
    std::map<std::string, int, std::less<>> m_RequestCounts;
};

/// Takes the web sockets that are opened on a path. The server list names "/Chat" and "/Pvp".
struct SocketRoute {
    using Acceptor = void (*)(Server& server, const std::shared_ptr<HostSocket>& socket);

    SocketRoute(const char* path, Acceptor accept);
};
