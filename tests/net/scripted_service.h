#pragma once

#include "base/json.h"
#include "support/loopback_peer.h"

#include <deque>
#include <map>

/// What the service does with one request.
struct ServiceReply {
    enum class Kind {
        Wrapped,  ///< `Body` is JSON, scrambled as usual.
        Raw,      ///< `Body` goes out as it is.
        Cut,      ///< Hangs up in the middle of the body.
        Drop,     ///< Hangs up without a word.
        Stall,    ///< Says nothing until the client gives up.
    };

    ServiceReply(const char* json) : Body(json) {}
    ServiceReply(std::string json) : Body(std::move(json)) {}
    ServiceReply(Kind kind, std::string body = "{}", std::string status = "200 OK")
        : How(kind), Body(std::move(body)), Status(std::move(status)) {}

    /// A refusal with that result code.
    static ServiceReply Code(int code) { return R"({"code":)" + std::to_string(code) + "}"; }

    Kind How = Kind::Wrapped;
    std::string Body;
    std::string Status = "200 OK";
};

/// The game and identity services on a loopback port. A path that has no answer is refused with `UnknownPath`.
class ScriptedService {
public:
    static constexpr int UnknownPath = 404;

    /// Makes this the current server and sets the connection up.
    void Connect();

    /// The standing answer for a path.
    void Answer(const std::string& path, ServiceReply reply);

    /// Goes before the standing answer, for that many requests.
    void AnswerNext(const std::string& path, const ServiceReply& reply, int times = 1);

    /// The paths asked for, in order.
    std::vector<std::string> Paths() const;

    /// The unscrambled requests to a path.
    std::vector<Json> Requests(const std::string& path) const;

    /// Null if there was none.
    Json Last(const std::string& path) const;

private:
    void Serve(PeerConnection& client);
    ServiceReply Receive(const std::string& path, Json request);

    mutable std::mutex m_Mutex;
    std::map<std::string, ServiceReply> m_Standing;
    std::map<std::string, std::deque<ServiceReply>> m_Next;
    std::vector<std::pair<std::string, Json>> m_Received;
    LoopbackPeer m_Peer{[this](PeerConnection& client) { Serve(client); }};
};
