#include "base/json.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "content/packed_content.h"
#include "data/loader/table_loader.h"
#include "data/loader/table_store.h"
#include "engine/io/folders.h"
#include "engine/log.h"
#include "engine/scene/engine.h"
#include "fuzz/fuzz_target.h"
#include "net/account/login_messages.h"
#include "server/accounts.h"
#include "server/handler.h"
#include "server/server.h"
#include "server/states.h"
#include "support/paths.h"

#include <cstdio>
#include <cstring>
#include <random>

namespace {

/// The accounts that the requests come from, one signed in for each: a new player, and players further on in the
/// game's parts whose handlers take the most from the client.
constexpr const char* AccountStates[] = {
    "",
    "road",
    "shop-contents",
    "guild-none",
    "guild-member",
    "guild-master",
    "crafting-ready",
    "crafting-master",
    "island-tries-spent",
    "social-friends",
    "home-base",
    "dungeons-sweep",
};

/// The server in this process, on accounts of its own, with the sample game's tables.
struct FuzzedServer {
    FuzzedServer() {
        Log::SetConsoleLevel(LogLevel::Error);
        Folders::SetRoot(Folder.Path());
        InstallPackedContent();
        TableLoader::Instance().SetStore(MakeBundleTableStore());
        TableLoader::Instance().Initialize();
        if (!TableLoader::Instance().LoadAllData(true)) std::abort();
        TableLoader::Instance().SetTempletDic();
        Folders::SetRoot(kept);
        for (const char* state : AccountStates) SignIn(state);
    }

    ~FuzzedServer() { Log::SetConsoleLevel(LogLevel::Info); }

    void SignIn(const char* state) {
        CWebREQ_LoginTemp login;
        login.AccessToken = fmt::format("fuzzed {}", state);
        const auto signedIn = FromJson<CWebRES_LoginTemp>(Local.Command(std::string(login.Path), ToJson(login)).Body);
        const int64_t uid = ReadUID(signedIn.UserUID);
        if (*state) Local.Transact([&](Accounts& accounts) { AccountState::Apply(accounts.Of(uid), state); });
        Sessions.push_back(signedIn.SessionID);
    }

    std::filesystem::path kept = Folders::Root();
    TemporaryFolder Folder;
    Engine Frames{{.virtualClock = true, .seed = 1}};
    Server Local{{.DatabaseFile = Folder / "accounts.sqlite"}};
    std::vector<std::string> Sessions;
    int Nonce = 1;
};

FuzzedServer& Fuzzed() {
    static std::unique_ptr<FuzzedServer> kept;
    if (!kept) {
        kept = std::make_unique<FuzzedServer>();
        FuzzKeepsakes().push_back([] { kept.reset(); });
    }
    return *kept;
}

/// An input is "ACCOUNT PATH", a line break and the body: the account counted from 0 among those signed in.
struct FuzzedRequest {
    size_t Account = 0;
    std::string Path;
    std::string Body;
};

std::optional<FuzzedRequest> ReadRequest(std::string_view input) {
    const size_t space = input.find(' ');
    const size_t line = input.find('\n');
    if (space == input.npos || line == input.npos || space > line) return std::nullopt;
    const std::optional<int> account = ParseInt(input.substr(0, space));
    if (!account || *account < 0) return std::nullopt;
    return FuzzedRequest{size_t(*account), std::string(input.substr(space + 1, line - space - 1)),
                         std::string(input.substr(line + 1))};
}

/// The body with the account's session and a nonce not used before, so that no kept answer stands in for a run.
std::string Signed(FuzzedServer& fuzzed, const FuzzedRequest& request) {
    Json body;
    try {
        body = Json::Parse(request.Body);
    } catch (const JsonError&) {
        return request.Body;
    }
    if (!body.IsObject()) return request.Body;
    body.Set("SessionID", fuzzed.Sessions[request.Account % fuzzed.Sessions.size()]);
    body.Set("Nonce", fuzzed.Nonce++);
    return body.ToString();
}

bool IsRefusal(const HostReply& reply) {
    try {
        const Json answer = Json::Parse(reply.Body);
        return answer["code"].IsInteger() && answer["code"].AsInt64() != 0;
    } catch (const JsonError&) {
        return false;
    }
}

// The mutator: it changes one value inside the body, which stays JSON, or the account, or the command.

/// Values that handlers should meet at their edges.
Json EdgeValue(std::mt19937& random, const Json& was) {
    static const int64_t Numbers[] = {0,
                                      -1,
                                      1,
                                      2,
                                      255,
                                      256,
                                      32767,
                                      -32768,
                                      2147483647,
                                      -2147483648LL,
                                      int64_t(9007199254740993LL),
                                      std::numeric_limits<int64_t>::min()};
    static const char* const Texts[] = {
        "",         "0",    "-1", "99999999999999999999", "YWRtaW4=", "8J+Ygg==", "%%%", "1|2|3", "TelvaranKing",
        "\xff\xfe", "admin"};
    switch (random() % 6) {
        case 0: return Numbers[random() % std::size(Numbers)];
        case 1:
            // A step to a neighbour, wrapping at the ends.
            return was.IsNumber() ? Json(int64_t(uint64_t(TruncateToInt64(was.AsDouble())) + random() % 5 - 2))
                                  : Json(int64_t(random() % 100));
        case 2: return Texts[random() % std::size(Texts)];
        case 3: return std::string(size_t(1) << (random() % 12), 'a');
        case 4: return Json(random() % 2 == 0);
        default: return was.IsArray() ? Json(Json::Array{}) : Json(Json::Array{was, was});
    }
}

/// A copy of the value with its `target`th part, counted in order from the value itself, changed; `seen` counts parts.
Json WithOneChanged(const Json& value, size_t target, size_t& seen, std::mt19937& random) {
    if (seen++ == target) return EdgeValue(random, value);
    if (value.IsArray()) {
        Json::Array items;
        for (const Json& item : value.AsArray()) items.push_back(WithOneChanged(item, target, seen, random));
        if (seen == target + 1 && !items.empty() && random() % 4 == 0) items.push_back(items.front());
        return items;
    }
    if (value.IsObject()) {
        Json::Object members;
        for (const auto& [key, member] : value.AsObject())
            members.emplace_back(key, WithOneChanged(member, target, seen, random));
        return members;
    }
    return value;
}

size_t PartsOf(const Json& value) {
    size_t parts = 1;
    if (value.IsArray())
        for (const Json& item : value.AsArray()) parts += PartsOf(item);
    if (value.IsObject())
        for (const auto& [key, member] : value.AsObject()) parts += PartsOf(member);
    return parts;
}

std::string Mutated(FuzzedRequest request, std::mt19937& random) {
    const unsigned choice = random() % 16;
    if (choice == 0) request.Account = random() % std::size(AccountStates);
    if (choice == 1) {
        const auto& routes = Route::All();
        request.Path = std::next(routes.begin(), std::ptrdiff_t(random() % routes.size()))->first;
    }
    if (choice > 1) {
        try {
            const Json body = Json::Parse(request.Body);
            size_t seen = 0;
            request.Body = WithOneChanged(body, random() % PartsOf(body), seen, random).ToString();
        } catch (const JsonError&) {
            request.Body = "{}";
        }
    }
    return fmt::format("{} {}\n{}", request.Account, request.Path, request.Body);
}

}  // namespace

/// A request of any command from one of the accounts, answered by the server in this process. The server may refuse
/// it, but a refusal changes nothing, in the accounts or in what the server keeps in memory; and no request fails
/// with the server's own error.
FUZZ_TARGET(server) {
    const std::optional<FuzzedRequest> request = ReadRequest(input);
    if (!request) return;
    FuzzedServer& fuzzed = Fuzzed();
    const std::string before = fuzzed.Local.Snapshot();
    const HostReply reply = fuzzed.Local.Command(request->Path, Signed(fuzzed, *request));
    if (reply.Status == 500) {
        std::fprintf(stderr, "500 from %s: %s\n", request->Path.c_str(), reply.Body.c_str());
        std::abort();
    }
    if (IsRefusal(reply) && fuzzed.Local.Snapshot() != before) {
        std::fprintf(stderr, "%s was refused and changed the server: %s\n", request->Path.c_str(), reply.Body.c_str());
        std::abort();
    }
}

FUZZ_MUTATOR(server) {
    std::mt19937 random(seed);
    // Bytes that are no request start again from the plainest one.
    const auto request = ReadRequest({reinterpret_cast<const char*>(data), size});
    const std::string mutated = Mutated(request.value_or(FuzzedRequest{0, "user/info", "{}"}), random);
    if (mutated.size() > maxSize) return size;
    std::memcpy(data, mutated.data(), mutated.size());
    return mutated.size();
}
