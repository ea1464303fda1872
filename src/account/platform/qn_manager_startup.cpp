/*
 * Prepares the client before the player signs in: it picks the sign-in client of the build,
 * downloads the list of servers, and asks the identity service whether this version may go on and
 * which deployment it belongs to. `StartInitialize` fills the shared list in `CProjectSetting`,
 * and `CoVersionCheck` narrows it through `ApplyServerType`, so the download must be finished
 * before the check's answer is applied. The deployment stays in `m_ReviewLogin`, which later picks
 * the coupon page. The remaining methods restart the game, reset the account and choose which
 * platform buttons the options show.
 */
#include "account/platform/qn_manager.h"
#include "account/url_opener.h"
#include "base/json.h"
#include "base/strings.h"
#include "engine/net/http.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/account/login_messages.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "player/user/user_messages.h"
#include "scenes/scene_manager.h"
#include "ui/framework/message_box.h"

#include <charconv>

namespace {

/// The sign-in client of each build of the game; any other build keeps the development one.
struct SignInClient {
    // Compared as a whole, so "com.telvaran.live.ios" needs a row of its own beside
    // "com.telvaran.live".
    std::string_view packageName;
    std::string_view clientId;
};

constexpr SignInClient SignInClients[] = {
    {"com.telvaran.game.test", "telvaran-studio.signin.client"},
    {"com.telvaran.game", "telvaran-studio.signin.client"},
    {"com.telvaran.live", "telvaran-live.signin.client"},
    {"com.telvaran.live.ios", "telvaran-live.signin.client"},
    {"com.telvaran.dev", CQNManager::DevelopmentClientId},
};

/// The coupon pages of the review, live and development deployments.
constexpr std::string_view CouponPages[] = {
    "https://review.telvaran.example/coupon",
    "https://www.telvaran.example/coupon",
    "https://dev.telvaran.example/coupon",
};

// The key of the review deployment's server in the downloaded list. `ApplyServerType` either keeps
// that entry alone or removes it.
constexpr std::string_view ReviewServerKey = "REVIEW";

// Falls back to `missing` when the part is absent, does not start with a number or does not fit an
// int. Text after the digits is ignored, so "3b" counts as 3.
int VersionNumber(const std::vector<std::string_view>& parts, size_t index, int missing) {
    if (index >= parts.size()) return missing;
    int value = 0;
    const auto [end, error] = std::from_chars(parts[index].data(), parts[index].data() + parts[index].size(), value);
    return error == std::errc() ? value : missing;
}

// Takes the address by value because the button's callback needs it long after this call has
// returned.
void ShowUpdateBox(std::string storePage) {
    CUIMessageBox::OpenMessage(GetNetML("SYS_NET_DEFAULT_NOTIFY"), GetNetML("SYS_NET_MARKET_UPDATE_DESC"))
        ->SetYes(GetNetML("SYS_NET_OK"))
        ->DimBlock()
        ->SetButton([storePage](bool confirmed) {
            // Either answer ends in a new box, so the player cannot get past the notice;
            // confirming opens the store page first.
            if (confirmed) CUrlOpener::OpenURL(storePage);
            ShowUpdateBox(storePage);
        });
}

}  // namespace

void CQNManager::Initialize() {
    const std::string_view package = CProjectSetting::PackageName();
    const auto* client = std::ranges::find(SignInClients, package, &SignInClient::packageName);
    if (client == std::end(SignInClients)) {
        CDebug::LogWarning("invalid identifier.");
    } else {
        // An unknown package skips this and leaves `m_WebClientID` at the value it already had.
        m_WebClientID = client->clientId;
    }
    CDebug::Log("identifier : " + std::string(package));
    CDebug::Log("WebClientID : " + m_WebClientID);
    Run(Waiter());
}

Routine CQNManager::StartInitialize() {
    // Cleared before the download, so a restart does not mix old entries with new ones, and a
    // failed download leaves the list empty.
    CProjectSetting::ServerDataList().clear();
    const std::string address = CProjectSetting::ServerListUrl();
    CDebug::Log("Download ServerList URL : " + address);

    HttpTransfer transfer({.Url = address});
    // The transfer lives in this routine's frame, which is what lets the condition and `response`
    // refer to it across the wait.
    co_await Until([&] { return transfer.IsDone(); });
    const HttpResponse& response = transfer.Response();
    if (response.Succeeded()) {
        LoadServerList(response.Body);
    } else {
        // The title then says that there is no server, and its restart fetches the list again.
        CDebug::LogError("not found game_config");
        CDebug::LogError("Error downloading JSON: " +
                         (response.Error.empty() ? std::to_string(response.Status) : response.Error));
    }
    // Reached after a failed download too, so the language is set either way.
    SetLanguage(COption::LanguageType());
}

// The text is parsed even where development settings then discard the result, so a damaged list is
// logged there as well.
void CQNManager::LoadServerList(const std::string& json) {
    CDebug::Log("Downloaded ServerList.JSON:\n" + json);
    try {
        // The whole list is read before any of it is added, so that a damaged entry adds nothing.
        const Json list = Json::Parse(json);
        std::vector<std::pair<std::string, ServerDataV2>> servers;
        for (const auto& [key, entry] : list.AsObject())
            servers.emplace_back(key, FromJson<ServerDataV2>(entry.ToString()));
        // Development settings bring their own server, and the list would only add confusion.
        if (CProjectSetting::SettingData()) return;
        CDebug::Log("ADD ServerData");
        for (auto& [key, server] : servers) {
            CDebug::Log("AddServerData : " + key);
            CProjectSetting::AddServerData(key, std::move(server));
        }
    } catch (const std::exception&) {
        // The entries added before the error stay.
        CDebug::LogError("ServerList deserialize error. ServerList : " + json);
    }
}

WSVersionData CQNManager::VersionData() {
    const std::string version = CProjectSetting::VERSION();
    // These are views into `version`, which therefore has to outlive them.
    std::vector<std::string_view> parts;
    for (const auto part : std::views::split(std::string_view(version), '.'))
        parts.emplace_back(part.begin(), part.end());
    // "2.10.3" gives 2, 10 and 3, while "1.4" gives 1, 4 and -1, which keeps a version without a
    // build number apart from build 0.
    return {.MarketType = CProjectSetting::MARKET,
            .MajorVersion = VersionNumber(parts, 0, 0),
            .MinorVersion = VersionNumber(parts, 1, 0),
            .BuildVersion = VersionNumber(parts, 2, -1)};
}

Routine CQNManager::CoVersionCheck() {
    // Holds until the answer arrives, and stays if an update is demanded.
    m_ReviewLogin = DevelopmentServer;
    CWebREQ_VersionCheck request;
    request.Version = VersionData();
    // A failed check is retried by the connection's own handling, so this waits for an answer.
    Awaited<Shared<CWebRES_VersionCheck>> answer;
    CNetwork::Request(NetworkServiceType::IdentityService, request,
                      [answer](Shared<CWebRES_VersionCheck> result) { answer.Set(std::move(result)); });
    const Shared<CWebRES_VersionCheck> result = co_await answer;
    if (result->IsNewVersion) {
        ShowUpdateBox(result->URL);
        // Never true, so a routine that awaits this check goes no further and the outdated client
        // stays at the update box.
        co_await Until([] { return false; });
    }
    m_ReviewLogin = result->ServerType;
    ApplyServerType();
}

// With the servers REVIEW, A and B listed, the review deployment keeps REVIEW alone and any other
// deployment keeps A and B.
void CQNManager::ApplyServerType() {
    auto& list = CProjectSetting::ServerDataList();
    const std::string review(ReviewServerKey);
    if (m_ReviewLogin == ReviewServer) {
        if (!list.contains(review)) {
            // The review deployment has no other server to offer, so the list is left as it is.
            CDebug::LogError("The review deployment needs the server REVIEW, which is not listed.");
            return;
        }
        // The keys are copied first because erasing an entry inside the loop over the list would
        // invalidate the loop's iterator.
        std::vector<std::string> others;
        for (const auto& [key, server] : list)
            if (key != review) others.push_back(key);
        for (const auto& key : others) list.erase(key);
        // With one server left there is nothing to choose, so it becomes the current one here.
        SetCurrentServer(list.at(review));
        CProjectSetting::SetServerData(review);
    } else if (list.contains(review)) {
        CDebug::Log("ReviewServer Remove");
        list.erase(review);
    }
}

Routine CQNManager::RestartWithDelay() {
    // Yielding first means that the restart does not happen inside the call that started this
    // routine.
    co_await NextFrame();
    co_await WaitRealSeconds(0.1f);
    CSceneManager::Instance().Restart();
}

void CQNManager::ServerReset() {
    // Closing the notice in any way logs out, which restarts the game on the fresh account.
    CNetwork::Request(
        CWebREQ_ResetMarathon(), Guard([this](Shared<CWebRES_ResetMarathon>) {
            CUIMessageBox::NotifyMessage(GetML("SYS_LUMORA_SERVERRESET_SUCCESS"))->SetCloseAction(Guard([this] {
                Logout(true);
            }));
        }));
}

void CQNManager::Coupon() {
    // The server type is the index into `CouponPages`, so the order of the pages must match the
    // numbers of the types. A type outside 0 to 2 opens nothing.
    if (m_ReviewLogin < 0 || m_ReviewLogin >= int(std::size(CouponPages))) return;
    CUrlOpener::OpenURL(std::string(CouponPages[m_ReviewLogin]));
}

// A button that is not named here stays hidden, so a new one has to be added to the switch to
// appear.
bool CQNManager::IsButtonVisible(PLATFORM_OPTION_BUTTON button) const {
    switch (button) {
        case PLATFORM_OPTION_BUTTON::LOGOUT: return !IsGuest();
        case PLATFORM_OPTION_BUTTON::PUSH_NIGHT: return CProjectSetting::NATION() == "G2";
        case PLATFORM_OPTION_BUTTON::MANAGE_ACCOUNT:
        case PLATFORM_OPTION_BUTTON::COUPON:
        case PLATFORM_OPTION_BUTTON::PUSH_SYSTEM: return true;
        default: return false;
    }
}
