#pragma once

#include "net/wire/account_records.h"
#include "server/clock.h"
#include "server/faults.h"

#include <filesystem>
#include <memory>
#include <string_view>

/// A `telvaran-server` of one's own, on a free port, with its test controls on and its clock held. It ends with this
/// object, or with the thread that made it. Every call blocks, needs no engine, and throws when it fails.
class LocalServer {
public:
    /// Where the clock is held at first: a Wednesday noon, which is where the virtual clock starts.
    static DateTime StartTime() { return ServerClock::SampleStart(); }

    /// The accounts are kept below `dataDir`. The patch files come from `patchDir` when one is given, which may change
    /// while the server runs.
    explicit LocalServer(std::filesystem::path dataDir, bool testControls = true, std::filesystem::path patchDir = {});
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;
    ~LocalServer() { Kill(); }

    /// One that runs already at `url`, started elsewhere with its test controls on; it lives on after this object.
    /// Throws `std::invalid_argument` for an address without a port, and `std::runtime_error` for a server that does
    /// not answer its test controls.
    static std::unique_ptr<LocalServer> Join(std::string_view url);

    std::string Url(std::string_view path) const;
    std::string ServerListUrl() const { return Url("ServerList.json"); }

    /// As a power cut would. Any thread may call it.
    void Kill();

    /// Kills it if it runs, and starts it on the same port, at the same time, with the same accounts.
    void Restart();

    DateTime Now() const { return m_Time; }
    void SetTime(DateTime time);
    void Inject(const Fault& fault);
    /// Announces that window to whoever asks for the account list; none ends the announcement.
    void AnnounceMaintenance(const std::optional<WSMaintenanceData>& window);
    void ClearFaults() { Control("mend", ""); }

    /// How often a path, named as in a `Fault`, has been asked for; "Pvp/closed" counts the battle sockets that the
    /// server has seen close.
    int Count(const std::string& path) { return std::stoi(Control("count", path)); }

    /// What the account holds now.
    TestHoldings Holdings(int64_t userUID);
    /// Every account and what the server keeps in memory, as text, to be compared before and after a request.
    std::string Snapshot() { return Control("snapshot", ""); }

    /// The client hears of these when it next loads the account.
    void Grant(int64_t userUID, REWARD_ITEM_TYPE type, int id, int amount);
    void GrantUserExp(int64_t userUID, int exp);

    /// Accounts made from now on begin in that state of `server/states.h`; empty for the starter account. It lasts
    /// through a restart.
    void StartAs(const std::string& state);
    /// Puts an account that exists in that state. The client hears of it when it next loads the account.
    void PutInState(int64_t userUID, const std::string& state);

    struct Reply {
        int Status = 0;  ///< 0 when none came.
        std::string Body;
    };

    /// A GET, or with a body a POST, of the path exactly as it is written. This one does not throw.
    Reply Fetch(std::string_view path, const std::optional<std::string>& body = {}) const;

private:
    LocalServer() = default;
    std::string Control(const std::string& name, const std::string& body);

    std::filesystem::path m_DataDir;
    bool m_TestControls = true;
    std::filesystem::path m_PatchDir;
    DateTime m_Time = StartTime();
    std::string m_StartAs;
    int m_Port = 0;
    int m_Process = 0;
};
