/*
 * Plays the server's side of the connection: `Serve` takes one HTTP request apart, `Receive`
 * records it and picks a reply, and `Serve` then sends that reply or breaks off in the way it asks
 * for. The answers and the recorded requests are shared between the test and the peer's callback,
 * so they are touched only under `m_Mutex`.
 */
#include "net/scripted_service.h"

#include "net/network.h"
#include "net/project_setting.h"
#include "net/scrambling.h"

void ScriptedService::Connect() {
    const auto server = MakeShared<ServerDataV2>();
    server->GameServer = server->AuthServer = m_Peer.Url();
    CProjectSetting::SetCurrentServerData(server);
    CNetwork::Initialize();
}

void ScriptedService::Answer(const std::string& path, ServiceReply reply) {
    const std::lock_guard lock(m_Mutex);
    m_Standing.insert_or_assign(path, std::move(reply));
}

void ScriptedService::AnswerNext(const std::string& path, const ServiceReply& reply, int times) {
    const std::lock_guard lock(m_Mutex);
    // Appended to what is already queued: two of A and then one of B go out as A, A, B before the
    // standing answer has its turn.
    m_Next[path].insert(m_Next[path].end(), times, reply);
}

std::vector<std::string> ScriptedService::Paths() const {
    const std::lock_guard lock(m_Mutex);
    std::vector<std::string> paths;
    for (const auto& [path, request] : m_Received) paths.push_back(path);
    return paths;
}

std::vector<Json> ScriptedService::Requests(const std::string& path) const {
    const std::lock_guard lock(m_Mutex);
    std::vector<Json> requests;
    for (const auto& [itsPath, request] : m_Received) {
        if (itsPath == path) requests.push_back(request);
    }
    return requests;
}

Json ScriptedService::Last(const std::string& path) const {
    // Takes no lock here, as `Requests` does so itself and one thread must not lock a `std::mutex`
    // twice.
    const std::vector<Json> requests = Requests(path);
    return requests.empty() ? Json() : requests.back();
}

ServiceReply ScriptedService::Receive(const std::string& path, Json request) {
    const std::lock_guard lock(m_Mutex);
    // Recorded before the reply goes out, so a test that has its answer also finds the request.
    m_Received.emplace_back(path, std::move(request));

    if (auto& next = m_Next[path]; !next.empty()) {
        const ServiceReply reply = next.front();
        next.pop_front();
        return reply;
    }
    const auto standing = m_Standing.find(path);
    return standing == m_Standing.end() ? ServiceReply::Code(UnknownPath) : standing->second;
}

void ScriptedService::Serve(PeerConnection& client) {
    const auto http = client.ReadHttpRequest();
    if (!http) return;

    // In `POST /dungeon/start HTTP/1.1` the path starts at 6, past the slash, and ends before the
    // space at 19.
    const size_t pathStart = http->find('/') + 1;
    const std::string path = http->substr(pathStart, http->find(' ', pathStart) - pathStart);
    // A body that cannot be unwrapped or parsed is still recorded, as null, and gets its reply
    // like the others.
    const std::string json = Scrambling::Unwrap(http->substr(http->find("\r\n\r\n") + 4)).value_or("");
    const ServiceReply reply = Receive(path, TryFromJson<Json>(json).value_or(Json()));

    switch (reply.How) {
        case ServiceReply::Kind::Wrapped: return client.WriteHttpResponse(reply.Status, Scrambling::Wrap(reply.Body));
        case ServiceReply::Kind::Raw: return client.WriteHttpResponse(reply.Status, reply.Body);
        // Promises 100 bytes but sends 8, so the client sees the body break off.
        case ServiceReply::Kind::Cut: return client.Write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"msg\":\"");
        case ServiceReply::Kind::Stall: client.ReadToEnd(); return;
        case ServiceReply::Kind::Drop: return;
    }
}
