#pragma once

#include "server/account.h"

class Database;

inline constexpr SERVER_GROUP_UID LocalServerGroup = SERVER_GROUP_UID::REGION_GLB;

/// Every account, with its sign-in and its session, for the length of one transaction.
class Accounts {
public:
    static void CreateTables(Database& database);

    /// Runs `work` and keeps what it changed, or nothing if it throws.
    static void Transact(Database& database, const std::function<void(Accounts&)>& work);

    /// Refuses a UID that no account has.
    Account& Of(int64_t uid);
    std::vector<int64_t> UIDs();

    /// A record that belongs to no account, such as the list of guilds. See `Account::Get`.
    template <class T>
    T& Common() {
        return Open(0).Get<T>();
    }

    // Signing in. An identity names a platform user or a local id.

    Account* Find(const std::string& identity);

    /// A starter account. Only the password's hash is kept.
    Account& Create(const std::string& identity, const std::optional<std::string>& password = {});
    bool HasPassword(const Account& account, const std::string& password);

    /// Makes it a starter account again, or removes it. Either ends its session.
    void Restart(Account& account);
    void Remove(Account& account);

    /// From now on the sign-in of `from` opens `to`, whose own sign-in is given up. `from` keeps its records, which
    /// no sign-in reaches any more. Both sessions end.
    void HandOver(Account& from, Account& to);

    /// Ends the account's earlier session, and gives the id of the new one.
    std::string BeginSession(const Account& account);
    void EndSession(int64_t uid);

    /// Refuses a session that is not live.
    Account& OfSession(const std::string& sessionID);

    // The answers of the live session, so that a request that is sent again is not carried out again. Only the latest
    // few are kept.

    std::optional<std::string> KeptAnswer(const Account& account, int nonce, const std::string& path);
    void KeepAnswer(const Account& account, int nonce, const std::string& path, const std::string& answer);

private:
    friend class Account;

    explicit Accounts(Database& database) : m_Database(database) {}

    Account& Open(int64_t uid);
    void Wipe(Account& account);

    Database& m_Database;
    std::map<int64_t, Account> m_Open;
};

/// Gives a new account its name and its first possessions.
void SetUpStarter(Account& account);
