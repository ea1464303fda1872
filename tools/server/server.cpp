/*
 * Turns HTTP requests into replies: the server list, a patch file, a test control or a command
 * under the API path. A command's body is unwrapped, read into the request type of its route,
 * carried out step by step in one transaction and wrapped again if it came wrapped. Routes, socket
 * acceptors and describers of in-memory state add themselves to function-local tables, which the
 * server reads later. With test controls on, requests are also counted, and queued faults can
 * replace, spoil or delay what a request gets.
 */
#include "server/server.h"

#include "base/json.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/log.h"
#include "net/game_error_code.h"
#include "net/project_setting.h"
#include "net/scrambling.h"
#include "server/account.h"
#include "server/accounts.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/kept_in_memory.h"
#include "server/records.h"
#include "server/states.h"

namespace {

// The closing slash is part of each prefix, so "/apiary" is no command. `ServerList` hands out the
// API and patch paths and has to agree with these.
constexpr std::string_view CommandPrefix = "/api/";
constexpr std::string_view PatchPrefix = "/patch/";
constexpr std::string_view ControlPrefix = "/test/";

/// The scrambling would turn anything beyond ASCII into "?".
constexpr JsonOptions WireJson{.escapeNonAscii = true};

// A function-local table is built on its first use, so a `SocketRoute` constructed during static
// initialisation in another source file finds it ready.
std::map<std::string, SocketRoute::Acceptor>& SocketRoutes() {
    static std::map<std::string, SocketRoute::Acceptor> routes;
    return routes;
}

// "/api/Shop/Buy" below "/api/" gives "Shop/Buy". A path equal to the prefix gives an empty text,
// which still counts as found.
std::optional<std::string> PathBelow(std::string_view prefix, const std::string& path) {
    return path.starts_with(prefix) ? std::optional(path.substr(prefix.size())) : std::nullopt;
}

bool IsFault(const Fault* fault, FaultKind kind) { return fault && fault->Kind == kind; }

/// With `TELVARAN_REQUEST_SEEDS` naming a folder, the first request of each command that the server carries out is
/// written there, as "0 PATH", a line break and its body without the session: the seeds of the handlers' fuzzing.
void KeepAsSeed(const std::string& path, const std::string& json) {
    // Reached once a handler was found and the body was read, so an unknown command writes no
    // file.
    const char* folder = std::getenv("TELVARAN_REQUEST_SEEDS");
    if (!folder || !*folder) return;
    // Slashes become underscores so that the seed is one file directly in the folder: "Shop/Buy"
    // is kept as "Shop_Buy".
    const std::filesystem::path file = std::filesystem::path(folder) / Replace(path, "/", "_");
    if (std::filesystem::exists(file)) return;
    Json body = Json::Parse(json);
    if (!body.IsObject()) return;
    Json::Object kept;
    for (const auto& [key, value] : body.AsObject())
        if (key != "SessionID" && key != "Nonce") kept.emplace_back(key, value);
    Files::Write(file, "0 " + path + "\n" + Json(kept).ToString());
}

std::string ErrorJson(int status, int code, const std::string& why) {
    return ToJson(CWebResponseError{status, code, why}, WireJson);
}

}  // namespace

// Reads "PATH=KIND[:VALUE[:TIMES]]", split at the first equals sign. "Shop/Buy=Delay:200:3" gives
// the value 200 and three uses, "Shop/Buy=Drop" the value 0 and one use.
std::optional<Fault> ParseFault(std::string_view text) {
    const size_t equals = text.find('=');
    if (equals == 0 || equals == text.npos) return std::nullopt;
    const std::vector<std::string> parts = Split(text.substr(equals + 1), ':');
    if (parts.size() > 3) return std::nullopt;

    Fault fault{.Path = std::string(text.substr(0, equals))};
    const std::optional<FaultKind> kind = ParseEnum<FaultKind>(parts[0], true);
    // A part left out takes its default, while one that is there but is no number leaves the
    // optional empty, which refuses the whole text below.
    const std::optional<int> value = parts.size() > 1 ? ParseInt(parts[1]) : std::optional(0);
    const std::optional<int> times = parts.size() > 2 ? ParseInt(parts[2]) : std::optional(1);
    // A fault with fewer than one use would be passed over by `TakeFault`, so it is refused here.
    if (!kind || !value || !times || *times < 1) return std::nullopt;
    fault.Kind = *kind;
    fault.Value = *value;
    fault.Times = *times;
    return fault;
}

// The transparent `std::less<>` lets `TakeFault` look up a `string_view` without building a
// string.
std::map<std::string, Route, std::less<>>& Route::All() {
    static std::map<std::string, Route, std::less<>> routes;
    return routes;
}

// A second acceptor for the same path replaces the first, whereas doubled command handlers stop
// the server's constructor.
SocketRoute::SocketRoute(const char* path, Acceptor accept) { SocketRoutes()[path] = accept; }

namespace {

std::vector<std::string (*)()>& MemoryDescribers() {
    static std::vector<std::string (*)()> describers;
    return describers;
}

}  // namespace

KeptInMemory::KeptInMemory(std::string (*describe)()) { MemoryDescribers().push_back(describe); }

std::string KeptInMemory::DescribeAll() {
    std::string text;
    for (const auto describe : MemoryDescribers()) text += describe() + "\n";
    return text;
}

// Members are initialised in the order of their declaration, so `m_Options` has to be declared
// before the members that are built from it.
Server::Server(ServerOptions options)
    : m_Options(std::move(options)),
      m_Database(m_Options.DatabaseFile),
      m_Host(m_Options.Port),
      m_Faults(m_Options.Faults) {
    // A route without answerers passes here and is refused by `CarryOut` when it is asked for.
    for (const auto& [path, route] : Route::All()) {
        if (route.Answerers > 1) throw std::logic_error(path + " has more than one handler");
    }
    Accounts::CreateTables(m_Database);

    // Both callbacks capture `this`, so the server must stay at its address for as long as the
    // host may call them.
    m_Host.OnRequest = [this](const HostRequest& request) { return Receive(request); };
    m_Host.OnSocket = [this](const std::string& path, const std::shared_ptr<HostSocket>& socket) {
        const auto route = SocketRoutes().find(path);
        if (route != SocketRoutes().end()) route->second(*this, socket);
        return route != SocketRoutes().end();
    };
}

void Server::Transact(const std::function<void(Accounts&)>& work) { Accounts::Transact(m_Database, work); }

// The format supplies the slash before the path, so callers pass "Chat" and not "/Chat".
std::string Server::Address(std::string_view scheme, std::string_view path) const {
    return fmt::format("{}://127.0.0.1:{}/{}", scheme, m_Host.Port(), path);
}

std::string Server::ServerList() const {
    const ServerDataV2 server{.Key = "global",
                              .NameKey = "SYS_SERVER_LOCAL",
                              .ServerGroupUID = LocalServerGroup,
                              .GameServer = Address("http", "api"),
                              .AuthServer = Address("http", "api"),
                              .ChatServer = Address("ws", "Chat"),
                              .CDNUrl = Address("http", "patch/"),
                              .PvpServer = Address("ws", "Pvp"),
                              .NationList = {"G1", "G2", "JP"}};
    return ToJson(std::map<std::string, ServerDataV2>{{server.Key, server}});
}

// Both queries are ordered, so equal data gives equal text and two snapshots can be compared. A
// changed password or session still shows, as a different digest.
std::string Server::Snapshot() {
    std::string text;
    // The sign-ins as digests: even a test's snapshot shows no password's hash or session.
    for (const auto& row : m_Database.Run("SELECT uid, identity, password, session FROM users ORDER BY uid"))
        text += fmt::format("{} {} {}\n", row[0], row[1], Crypto::ToHex(Crypto::Sha256(row[2] + "|" + row[3])));
    for (const auto& row : m_Database.Run("SELECT user, name, period, json FROM records ORDER BY user, name"))
        text += Join(row, " ") + "\n";
    return text + KeptInMemory::DescribeAll();
}

// Without test controls a control path goes on to `Serve`, which answers 404. With them, controls
// are handled first, so they are neither counted nor hit by faults.
HostReply Server::Receive(const HostRequest& request) {
    if (!m_Options.TestControls) return Serve(request, nullptr);
    if (const auto control = PathBelow(ControlPrefix, request.Path)) return Control(*control, request.Body);

    // "/api/Shop/Buy" is counted as "Shop/Buy" and "/ServerList.json" as "ServerList.json"; faults
    // are matched against the same names.
    const std::string name = PathBelow(CommandPrefix, request.Path).value_or(std::string(TrimStart(request.Path, "/")));
    ++m_RequestCounts[name];
    const std::optional<Fault> fault = TakeFault(name);
    if (!fault) return Serve(request, nullptr);
    // These two kinds answer before `Serve`, so the request is not carried out at all.
    if (fault->Kind == FaultKind::HangUp) return {.HangUp = true};
    if (fault->Kind == FaultKind::Status)
        return {.Status = fault->Value, .Body = Scrambling::Wrap(ErrorJson(fault->Value, 0, "a fault was asked for"))};

    // From here the work is done and its changes stay; the remaining kinds spoil or delay the
    // reply, except `Code` and `ExpireSession`, which `CarryOut` acts on.
    HostReply reply = Serve(request, &*fault);
    reply.HangUp = fault->Kind == FaultKind::Drop;
    reply.Cut = fault->Kind == FaultKind::Cut;
    if (fault->Kind == FaultKind::Delay) reply.Delay = fault->Value;
    // Replaces the whole reply, with its status and headers, and not just the body.
    if (fault->Kind == FaultKind::Garbage) reply = {.Body = "<html>\xff\xfe not what was asked for"};
    return reply;
}

HostReply Server::Serve(const HostRequest& request, const Fault* fault) {
    if (request.Path == "/ServerList.json") return {.Body = ServerList()};
    if (const auto file = PathBelow(PatchPrefix, request.Path)) return ServeFile(m_Options.Patch, *file);

    const auto command = PathBelow(CommandPrefix, request.Path);
    // A command asked for with another method than POST falls through to the 404.
    if (command && request.Method == HttpMethod::Post) return Command(*command, request.Body, fault);
    return {.Status = 404};
}

HostReply Server::Command(const std::string& path, const std::string& body, const Fault* fault) {
    // A developer's client may speak plain JSON, and is answered in kind.
    const std::optional<std::string> unwrapped = Scrambling::Unwrap(body);

    HostReply reply{.Headers = {{"Content-Type", "application/json"}}};
    // `Refusal` is itself a `std::exception`, so its handler has to come first, or each refusal
    // would be answered as an internal error. A refusal leaves the HTTP status at its default and
    // tells its code in the body.
    try {
        reply.Body = CarryOut(path, unwrapped.value_or(body), fault);
    } catch (const Refusal& refusal) {
        Log::Warning("{} was refused with {}: {}", Printable(path), int(refusal.Code), refusal.what());
        reply.Body = ErrorJson(reply.Status, int(refusal.Code), refusal.what());
    } catch (const std::exception& error) {
        Log::Error("{} failed: {}", Printable(path), error.what());
        reply.Status = CHttpStatusCodeWrap::InternalServerError;
        reply.Body = ErrorJson(reply.Status, CGameErrorCode::Unknown, error.what());
    }
    // Done after the handlers, so that errors are wrapped like answers.
    if (unwrapped) reply.Body = Scrambling::Wrap(reply.Body);
    return reply;
}

std::string Server::CarryOut(const std::string& path, const std::string& json, const Fault* fault) {
    if (IsFault(fault, FaultKind::Code)) Refuse("a fault was asked for", SYSTEM_LOG(fault->Value));

    const auto found = Route::All().find(path);
    Require(found != Route::All().end() && found->second.Answerers > 0, "there is no handler", LocalCode::NoHandler);
    const Route& route = found->second;

    const std::unique_ptr<CWebRequestBase> request = route.MakeRequest();
    try {
        // The cast to `void*` gives the address of the complete object, which is what the route's
        // type information describes; the base pointer need not be the same address.
        ReadJson(route.Request(), dynamic_cast<void*>(request.get()), json);
    } catch (const JsonError&) {
        Refuse("the request cannot be read");
    }
    // Ended in a transaction of its own: within the one below, a refusal would undo the ending
    // along with everything else.
    if (IsFault(fault, FaultKind::ExpireSession))
        Transact([&](Accounts& accounts) { accounts.EndSession(accounts.OfSession(request->SessionID).UID); });

    KeepAsSeed(path, json);
    std::string result;
    // The steps and the keeping of their answer share one transaction, so a step that throws
    // leaves neither changes nor a kept answer.
    Transact([&](Accounts& accounts) {
        // Null for a route that needs no session; its steps must expect that, and its answers are
        // not kept for repeats.
        Account* account = route.NeedsSession ? &accounts.OfSession(request->SessionID) : nullptr;
        // A client that lost the reply, as after a `Drop` fault, can repeat the request with its
        // nonce and gets the first answer, without the steps running twice.
        if (auto kept = account ? accounts.KeptAnswer(*account, request->Nonce, path) : std::nullopt) {
            result = std::move(*kept);
            return;
        }

        const std::unique_ptr<CWebResponseBase> answer = route.MakeAnswer();
        answer->status = CHttpStatusCodeWrap::OK;
        // The steps run in the route's order on one shared answer, so a later step sees what
        // earlier ones wrote. The status is set before them and may be changed by them.
        for (const Route::Step step : route.Steps) step(accounts, account, *request, *answer);
        result = WriteJson(route.Answer(), dynamic_cast<void*>(answer.get()), WireJson);
        if (account) accounts.KeepAnswer(*account, request->Nonce, path, result);
    });
    return result;
}

void Server::CountEvent(std::string_view name) {
    if (m_Options.TestControls) ++m_RequestCounts[std::string(name)];
}

// Takes the first matching fault that has uses left and returns a copy, already counted down.
// Spent faults stay in the list until "mend" clears it.
std::optional<Fault> Server::TakeFrameFault(std::string_view frame) {
    if (!m_Options.TestControls) return std::nullopt;
    ++m_RequestCounts[std::string(frame)];
    // Named in full, so that no fault meant for a request is taken here.
    for (Fault& fault : m_Faults) {
        if (fault.Times <= 0 || fault.Path != frame) continue;
        --fault.Times;
        return fault;
    }
    return std::nullopt;
}

std::optional<Fault> Server::TakeFault(std::string_view path) {
    // A command needs the exact path, so a fault for "Shop" leaves "Shop/Buy" alone. Other paths
    // match by their beginning, so "patch/" covers every patch file.
    const bool isCommand = Route::All().contains(path);
    for (Fault& fault : m_Faults) {
        if (fault.Times <= 0 || !(isCommand ? path == fault.Path : path.starts_with(fault.Path))) continue;
        --fault.Times;
        return fault;
    }
    return std::nullopt;
}

HostReply Server::Control(std::string_view name, const std::string& body) {
    // A name that was never counted answers 0.
    if (name == "count") return {.Body = std::to_string(m_RequestCounts[body])};
    if (name == "snapshot") return {.Body = Snapshot()};
    if (name == "holdings") {
        const std::optional<int64_t> uid = ParseInt64(body);
        if (!uid) return {.Status = 400};
        TestHoldings holdings;
        Transact([&](Accounts& accounts) {
            Account& account = accounts.Of(*uid);
            holdings.Assets = account.Get<WalletRecord>().Assets;
            holdings.Items = account.Get<InventoryRecord>().Items;
            holdings.Slots = account.Get<RosterRecord>().Slots;
            holdings.Presets = account.Get<EquipPresetRecord>().Presets;
            holdings.PresetOrders = account.Get<EquipPresetRecord>().Orders;
            for (const WSCharacterData& character : account.Get<RosterRecord>().Characters)
                holdings.Characters.push_back(character.CharUID);
            holdings.Pieces = account.Get<RosterRecord>().Pieces;
        });
        return {.Body = ToJson(holdings)};
    }

    // Asked with nothing, the clock tells its time.
    if (name == "clock" && body.empty()) return {.Body = ServerClock::Now().ToString()};
    if (name == "clock") {
        ServerClock::Hold(DateTime::Parse(body).value());
    } else if (name == "fault") {
        // Goes to the end of the list, so an earlier fault for the same path is used up first.
        m_Faults.push_back(FromJson<Fault>(body));
    } else if (name == "maintenance") {
        // An empty body ends the maintenance.
        ServerClock::Maintenance() = body.empty() ? std::nullopt : std::optional(FromJson<WSMaintenanceData>(body));
    } else if (name == "mend") {
        // Drops the faults but keeps the request counts.
        m_Faults.clear();
    } else if (name == "grant") {
        const auto grant = FromJson<TestGrant>(body);
        Transact([&](Accounts& accounts) { accounts.Of(grant.UserUID).Grant(grant.Type, grant.ID, grant.Amount); });
    } else if (name == "start-as") {
        if (!body.empty() && !AccountState::Exists(body)) return {.Status = 404};
        AccountState::ForNewAccounts() = body;
    } else if (name == "state") {
        const auto state = FromJson<TestState>(body);
        // Checked before the transaction, so an unknown name touches no account.
        if (!AccountState::Exists(state.Name)) return {.Status = 404};
        Transact([&](Accounts& accounts) { AccountState::Apply(accounts.Of(state.UserUID), state.Name); });
    } else if (name == "exp") {
        // Shares the form of "grant", but only the user and the amount are used.
        const auto grant = FromJson<TestGrant>(body);
        Transact([&](Accounts& accounts) { accounts.Of(grant.UserUID).GrantUserExp(grant.Amount); });
    } else {
        return {.Status = 404};
    }
    return {};
}
