/*
 * Answers where the game's servers are and which one is in use, and gives out build settings such
 * as the version and the message key. Loading a settings asset also adds a server made from it to
 * the list; SetServerData then picks the current one by key. The address functions read the
 * current server first and the loaded settings second. List, current server and settings live in
 * one shared state object, so a change made through one function is seen by the others.
 */
#include "net/project_setting.h"

#include "base/json.h"
#include "base/strings.h"
#include "engine/application.h"
#include "engine/assets/assets.h"
#include "engine/io/preferences.h"
#include "engine/services/device.h"
#include "foundation/build_settings.h"
#include "foundation/debug.h"
#include "ui/patch/patch_window.h"

#include <algorithm>

namespace {

// A current server picked by key is the same object as its list entry, so a flag changed through
// the list shows in both.
struct ProjectState : System {
    Shared<CProjectSettingData> s_SettingData;
    OrderedMap<std::string, Shared<ServerDataV2>> ServerDataList;
    Shared<ServerDataV2> CurrentServerData;
};

ProjectState& Project() { return GetSystem<ProjectState>(); }

template <class T>
Shared<T> LoadSettingsAsset(const std::string& name) {
    const auto asset = Assets::Find<TextAsset>(name + ".json");
    // A missing asset gives null without a log line here, while one that can't be parsed is logged
    // with the reason; callers see null either way.
    if (!asset) return nullptr;

    std::string error;
    if (auto settings = TryFromJson<T>(asset->Bytes, &error)) return MakeShared<T>(std::move(*settings));
    CDebug::LogErrorFormat("{0} cannot be read: {1}", name, error);
    return nullptr;
}

// Walks the list in its own order, so the earliest match wins when several servers fit; null if
// none does.
template <class Predicate>
Shared<ServerDataV2> FirstServer(Predicate matches) {
    for (const auto& [key, server] : Project().ServerDataList) {
        if (matches(*server)) return server;
    }
    return nullptr;
}

// The member pointers name one address field in each type, so a single function serves every
// service. A current server settles the matter even if its field is empty: the settings are
// consulted only when no server is set. With neither, the result is empty.
std::string ServiceAddress(std::string ServerDataV2::* ofServer, std::string CProjectSettingData::* ofSettings) {
    if (const auto& server = Project().CurrentServerData) return (*server).*ofServer;
    if (const auto& settings = Project().s_SettingData) return (*settings).*ofSettings;
    return {};
}

}  // namespace

std::string ServerData::ToString() const {
    std::string nations;
    // A comma follows each nation, the last too: JP and G1 give "JP,G1,".
    for (const std::string& nation : NationList) nations += nation + ",";
    return Format(
        "ServerData(Key={0},Name={1},NationList={2},world_id={3},GameServer={4},AuthServer={5},ChatServer={6},"
        "CDNUrl={7}),",
        Key, NameKey, nations, world_id, GameServer, AuthServer, ChatServer, CDNUrl);
}

std::string CProjectSettingData::DevelopmentUrl(std::string_view scheme, std::string_view path) {
    return Format("{0}://{1}{2}", scheme, BuildSetting("DEVELOPMENT_HOST"), path);
}

Shared<CProjectSettingData> CProjectSettingData::LoadData(std::string_view name) {
    return LoadSettingsAsset<CProjectSettingData>("SettingData/" + std::string(name));
}

Shared<CProjectBuildSettings> CProjectBuildSettings::LoadData() {
    return LoadSettingsAsset<CProjectBuildSettings>("BuildSettings");
}

std::string CProjectBuildSettings::Zone() {
    if (const auto settings = LoadData()) return settings->TempZone;
    CDebug::LogError("CProjectBuildSettings load error!");
    return {};
}

namespace CProjectSetting {

std::string VERSION() { return BuildSetting("VERSION"); }
std::string_view ProductName() { return BuildSetting("PRODUCT_NAME"); }
std::string_view PackageName() { return BuildSetting("PACKAGE_NAME"); }

std::string_view MessageKey() {
    const std::string& key = BuildSetting("MESSAGE_KEY");
    // Throws rather than hand the caller an empty key.
    if (key.empty()) throw std::logic_error("the build setting MESSAGE_KEY is empty");
    return key;
}

std::string ServerListUrl() {
    const std::string& given = Application::Options().server;
    // An address given in the start-up options beats the one in the build settings.
    return given.empty() ? BuildSetting("SERVER_LIST_URL") : given;
}

std::string GetFormattedRevision() { return Format("({0})", REVISION); }

std::string NATION() {
    // Japanese stands alone and the other listed languages share G2; the rest, English for
    // instance, fall to G1.
    switch (Device::Get().Language()) {
        case SystemLanguage::Japanese: return "JP";
        case SystemLanguage::Afrikaans:
        case SystemLanguage::Arabic:
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
        case SystemLanguage::Indonesian:
        case SystemLanguage::Korean:
        case SystemLanguage::Thai:
        case SystemLanguage::Vietnamese: return "G2";
        default: return "G1";
    }
}

OrderedMap<std::string, Shared<ServerDataV2>>& ServerDataList() { return Project().ServerDataList; }
Shared<ServerDataV2> CurrentServerData() { return Project().CurrentServerData; }
void SetCurrentServerData(Shared<ServerDataV2> server) { Project().CurrentServerData = std::move(server); }
Shared<ServerDataV2> GetServerData(const std::string& key) { return ServerDataList().ValueOr(key); }

void AddServerData(const std::string& key, ServerDataV2 server) {
    ServerDataList().emplace(key, MakeShared<ServerDataV2>(std::move(server)));
}

void SetServerData(const std::string& key) {
    const auto server = GetServerData(key);
    // An unknown key is logged and leaves the current server as it was.
    if (!server) return CDebug::LogError("Not Found ServerData !! : " + key);

    SetCurrentServerData(server);
    CDebug::Log("CurrentServerData : " + key);
    if (const auto window = CUIPatchDownload::Instance()) window->SetVersionText();
}

Shared<ServerDataV2> GetServerDataFromServerGroupUID(SERVER_GROUP_UID group) {
    return FirstServer([&](const ServerDataV2& server) { return server.ServerGroupUID == group; });
}

void AllInitUserExists() {
    // Clears the flag in place and keeps the servers listed. Until it is set again,
    // GetRecommendServerData can't choose by the last group.
    for (const auto& [key, server] : ServerDataList()) server->IsUserExists = false;
}

Shared<ServerDataV2> GetRecommendServerData(std::string_view nation) {
    // Reads -1 when no group has been saved.
    const auto lastGroup = SERVER_GROUP_UID(Preferences().GetInt("LastServerGroupUID", -1));
    const auto wasLast = [&](const ServerDataV2& server) {
        return server.IsUserExists && server.ServerGroupUID == lastGroup;
    };
    const auto servesNation = [&](const ServerDataV2& server) { return std::ranges::count(server.NationList, nation); };

    // Tried in order: the last group, the nation, then the entry "global", which may be null. If
    // the last group was 3 but no user exists there, a server that lists the nation is taken
    // instead.
    if (auto server = FirstServer(wasLast)) return server;
    if (auto server = FirstServer(servesNation)) return server;
    return GetServerData("global");
}

Shared<CProjectSettingData> SettingData() { return Project().s_SettingData; }

void LoadData(const std::string& name) {
    CDebug::Log(name);
    CDebug::LogFormat("LoadData({0})", name);
    // Assigned before the check, so a failed load also drops the settings loaded earlier.
    const auto settings = Project().s_SettingData = CProjectSettingData::LoadData(name);
    CDebug::SetHasDevelopmentSettings(bool(settings));
    if (!settings) return CDebug::LogWarning("[CProjectSetting] SettingData not found: " + name);

    ServerDataV2 server;
    // For the name "SettingData_Dev" the asset is SettingData/SettingData_Dev.json and the key is
    // "Dev". The server joins the list but isn't made current.
    server.Key = Replace(name, "SettingData_", "");
    server.AuthServer = settings->m_AuthServerWebUrl;
    server.GameServer = settings->m_GameServerWebUrl;
    server.ChatServer = settings->m_ChatServerWebUrl;
    server.PvpServer = settings->m_PvpServerWebUrl;
    server.CDNUrl = settings->m_PatchServerUrl;
    AddServerData(server.Key, server);
}

std::string AUTH_SERVER_URL() {
    return ServiceAddress(&ServerDataV2::AuthServer, &CProjectSettingData::m_AuthServerWebUrl);
}

std::string GAME_SERVER_URL() {
    return ServiceAddress(&ServerDataV2::GameServer, &CProjectSettingData::m_GameServerWebUrl);
}

std::string CHAT_SERVER_URL() {
    return ServiceAddress(&ServerDataV2::ChatServer, &CProjectSettingData::m_ChatServerWebUrl);
}

std::string PVP_SERVER_URL() {
    return ServiceAddress(&ServerDataV2::PvpServer, &CProjectSettingData::m_PvpServerWebUrl);
}

std::string PATCH_SERVER_URL() { return ServiceAddress(&ServerDataV2::CDNUrl, &CProjectSettingData::m_PatchServerUrl); }

// Without loaded settings the time-out counts as on.
bool GAME_REQUEST_TIME_OUT() { return !SettingData() || SettingData()->m_IsRequestTimeOut; }

}  // namespace CProjectSetting
