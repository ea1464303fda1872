#pragma once

#include "base/ordered_map.h"
#include "base/pointers.h"
#include "net/wire/wire.h"
#include "net/wire/wire_enums.h"

/// One record of the downloaded server list.
struct ServerData {
    std::string Key;
    std::string NameKey;
    std::string Order;
    std::vector<std::string> NationList;
    std::string world_id;
    std::string GameServer;
    std::string AuthServer;
    std::string ChatServer;
    std::string CDNUrl;
    std::string PvpServer;
    std::string Version;
    MARKET_TYPE MarketType = MARKET_TYPE::GOOGLE;
    std::string CharacterNickName;
    REFLECT(ServerData, Key, As("name", NameKey), As("order", Order), As("nations", NationList), world_id, GameServer,
            AuthServer, ChatServer, CDNUrl, PvpServer, Version, MarketType, CharacterNickName)

    std::string ToString() const;
};

/// A server that the player can choose.
struct ServerDataV2 {
    std::string Key;
    std::string NameKey;  ///< The text key of its name.
    SERVER_GROUP_UID ServerGroupUID{};
    std::string GameServer;
    std::string AuthServer;
    std::string ChatServer;
    std::string CDNUrl;
    std::string PvpServer;
    std::vector<std::string> NationList;  ///< The nation codes that it is recommended for.
    bool IsUserExists = false;            ///< The account has a character there.
    REFLECT(ServerDataV2, Key, NameKey, ServerGroupUID, GameServer, AuthServer, ChatServer, CDNUrl, PvpServer,
            NationList, IsUserExists)
};

/// The addresses and switches of one development environment.
struct CProjectSettingData {
    REFLECT_NESTED_ENUM(RESOURCE_TYPE, int, RESOURCES, BUNDLE_PACKAGE)

    RESOURCE_TYPE m_ResourceType = RESOURCE_TYPE::RESOURCES;
    std::string m_AuthServerWebUrl = DevelopmentUrl("http", "");
    std::string m_GameServerWebUrl = DevelopmentUrl("http", "");
    std::string m_ChatServerWebUrl = DevelopmentUrl("ws", "/Chat");
    std::string m_PvpServerWebUrl = DevelopmentUrl("ws", "/Pvp");
    std::string m_PatchServerUrl = DevelopmentUrl("http", "/patch/");
    bool m_IsRequestTimeOut = true;
    bool m_DebugBuild = false;
    bool m_BinaryTemplet = false;
    bool m_UseLumora = false;
    bool m_UseFtpUpload = false;
    bool m_EnableTest0 = false;
    bool m_EnableTest1 = false;
    bool m_EnableTest2 = false;
    REFLECT(CProjectSettingData, m_ResourceType, m_AuthServerWebUrl, m_GameServerWebUrl, m_ChatServerWebUrl,
            m_PvpServerWebUrl, m_PatchServerUrl, m_IsRequestTimeOut, m_DebugBuild, m_BinaryTemplet, m_UseLumora,
            m_UseFtpUpload, m_EnableTest0, m_EnableTest1, m_EnableTest2)

    /// The built-in resource "SettingData/<name>.json"; null if there is none.
    static Shared<CProjectSettingData> LoadData(std::string_view name);

private:
    static std::string DevelopmentUrl(std::string_view scheme, std::string_view path);
};

/// The version numbers of the build.
struct CProjectBuildSettings {
    std::string BuildVersion = "1.1.28";
    int BundleVersionCode_Android = 103;
    std::string BuildNumber_iOS = "103";
    std::string PatchVersion = "1.2.301";
    std::string CDNPath = "patch";
    bool ClearPreviousPatchManifest = false;
    bool DownloadRemoteManifest = false;
    std::string RemoteManifestBaseUrl;
    std::string RemoteManifestVersion;
    std::string DownloadedManifestVersion;
    std::vector<std::string> PreDownload;
    int BuildType = 0;
    std::string TempZone;
    /// The bundle cipher's initialisation vector and key.
    std::string BundleIv;
    std::string BundleKey;
    REFLECT(CProjectBuildSettings, BuildVersion, BundleVersionCode_Android, BuildNumber_iOS, PatchVersion, CDNPath,
            ClearPreviousPatchManifest, DownloadRemoteManifest, RemoteManifestBaseUrl, RemoteManifestVersion,
            DownloadedManifestVersion, PreDownload, BuildType, TempZone, BundleIv, BundleKey)

    /// The built-in resource "BuildSettings.json"; null if there is none.
    static Shared<CProjectBuildSettings> LoadData();
    static std::string Zone();
};

/// Where the client's services are. The state lives as long as the engine.
namespace CProjectSetting {

inline constexpr std::string_view REVISION = "263897";
inline constexpr MARKET_TYPE MARKET = MARKET_TYPE::GOOGLE;

inline constexpr std::string_view FILE_NAME_EDITOR = "SettingData_Editor";
inline constexpr std::string_view FILE_NAME_EDITOR_9 = "SettingData_Editor_9";
inline constexpr std::string_view FILE_NAME_EDITOR_49 = "SettingData_Editor_49";
inline constexpr std::string_view FILE_NAME_EDITOR_212 = "SettingData_Editor_212";
inline constexpr std::string_view FILE_NAME_EDITOR_103 = "SettingData_Editor_103";
inline constexpr std::string_view FILE_NAME_JAPAN = "SettingData_Japan";
inline constexpr std::string_view FILE_NAME_FREEZE = "SettingData_FREEZE";
inline constexpr std::string_view FILE_NAME_DEV = "SettingData_Dev";
inline constexpr std::string_view FILE_NAME_DEVDEBUG = "SettingData_DevDebug";
inline constexpr std::string_view FILE_NAME_RELEASE = "SettingData_Release";
inline constexpr std::string_view FILE_NAME_RELEASE_FREEZING = "SettingData_Release_Freezing";
inline constexpr std::string_view FILE_NAME_TEST = "SettingData_Test";

// Build settings: see cmake/build_settings.cmake.
std::string VERSION();
std::string_view MessageKey();
std::string_view ProductName();
std::string_view PackageName();

/// `--server` if it was given, or else the build's.
std::string ServerListUrl();

std::string GetFormattedRevision();

/// The nation code of the device's language.
std::string NATION();

OrderedMap<std::string, Shared<ServerDataV2>>& ServerDataList();
Shared<ServerDataV2> CurrentServerData();
void SetCurrentServerData(Shared<ServerDataV2> server);

/// A key that is already there keeps its first entry.
void AddServerData(const std::string& key, ServerDataV2 server);

/// Makes that entry the current server. An unknown key is logged and changes nothing.
void SetServerData(const std::string& key);

Shared<ServerDataV2> GetServerData(const std::string& key);
Shared<ServerDataV2> GetServerDataFromServerGroupUID(SERVER_GROUP_UID group);
void AllInitUserExists();

/// The last server played on if the account is there, or else the nation's, or else "global".
Shared<ServerDataV2> GetRecommendServerData(std::string_view nation);

/// The development settings, once `LoadData` has read some. Loading also lists their addresses as a server.
Shared<CProjectSettingData> SettingData();
void LoadData(const std::string& name);

// The current server's addresses, or else those of the development settings, or else empty.
std::string AUTH_SERVER_URL();
std::string GAME_SERVER_URL();
std::string CHAT_SERVER_URL();
std::string PVP_SERVER_URL();
std::string PATCH_SERVER_URL();

bool GAME_REQUEST_TIME_OUT();

}  // namespace CProjectSetting
