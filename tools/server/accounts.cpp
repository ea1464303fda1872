/*
 * Keeps users, sign-ins, live sessions, game records and recent answers in an SQL database, and
 * lets callers work on them inside one transaction. Transact sets the clock, builds a fresh
 * Accounts, runs the work and then saves the accounts that it opened. Records are parsed from JSON
 * on first use and stay in memory, so changes to them reach the table when Save runs at the end.
 * References to accounts and records must not outlive the transaction.
 */
#include "server/accounts.h"

#include "base/json.h"
#include "engine/io/crypto.h"
#include "server/database.h"
#include "server/states.h"

#include <charconv>

namespace {

/// A request is sent again a few times at most, and only while the client waits for it; older answers go.
constexpr int KeptAnswers = 64;

/// The file holds no session id that could be used.
std::string SessionDigest(const std::string& sessionID) { return Crypto::ToHex(Crypto::Sha256(sessionID)); }

}  // namespace

// The whole text must be a number: "12x", an empty text and a value beyond 64 bits are refused,
// while "-5" passes.
int64_t ReadUID(std::string_view text) {
    int64_t uid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), uid);
    Require(error == std::errc() && end == text.data() + text.size(), "a UID is no number");
    return uid;
}

// The period's start is part of the lookup. A daily record saved yesterday does not match today's
// start, so the caller gets a fresh value, and Save then overwrites yesterday's row, because the
// table's key leaves out the period. Json keeps the text as stored, for Save to compare with.
void* Account::Load(const TypeInfo& type, Period lasts) {
    const std::string name(type.Name);
    if (const auto found = m_Records.find(name); found != m_Records.end()) {
        if (&found->second.Value->Type() != &type) throw std::logic_error("two records are called " + name);
        return found->second.Value->Get();
    }

    Loaded record{std::make_unique<AnyValue>(type), ServerClock::StartOf(lasts).Ticks(), {}};
    const auto rows = All.m_Database.Run("SELECT json FROM records WHERE user = ? AND name = ? AND period = ?",
                                         {UID, name, record.PeriodStart});
    if (!rows.empty()) ReadJson(type, record.Value->Get(), record.Json = rows[0][0]);
    return m_Records.emplace(name, std::move(record)).first->second.Value->Get();
}

void Account::Save() {
    for (const auto& [name, record] : m_Records) {
        const std::string json = WriteJson(record.Value->Type(), record.Value->Get());
        if (json != record.Json)
            All.m_Database.Run("REPLACE INTO records VALUES (?, ?, ?, ?)", {UID, name, record.PeriodStart, json});
    }
}

void Accounts::CreateTables(Database& database) {
    // AUTOINCREMENT never gives a removed user's uid to a new one, and it starts at 1, which
    // leaves 0 for the records that belong to no account. Many users can have a NULL session at
    // once, as UNIQUE does not treat NULLs as equal.
    database.Run(
        "CREATE TABLE IF NOT EXISTS users (uid INTEGER PRIMARY KEY AUTOINCREMENT, identity TEXT UNIQUE NOT NULL, "
        "password TEXT NOT NULL, session TEXT UNIQUE)");
    database.Run(
        "CREATE TABLE IF NOT EXISTS records (user INTEGER, name TEXT, period INTEGER, json TEXT, "
        "PRIMARY KEY (user, name))");
    database.Run(
        "CREATE TABLE IF NOT EXISTS answers (user INTEGER, nonce INTEGER, path TEXT, json TEXT, "
        "PRIMARY KEY (user, nonce, path))");
}

void Accounts::Transact(Database& database, const std::function<void(Accounts&)>& work) {
    ServerClock::Tick();
    database.Transaction([&] {
        Accounts accounts(database);
        work(accounts);
        // Saving inside the transaction means that a failed write also undoes the statements that
        // the work ran directly.
        for (auto& [uid, account] : accounts.m_Open) account.Save();
    });
}

// Does not check that the user exists. Map nodes stay in place, so earlier references survive the
// opening of further accounts.
Account& Accounts::Open(int64_t uid) { return m_Open.try_emplace(uid, *this, uid).first->second; }

Account& Accounts::Of(int64_t uid) {
    Require(!m_Database.Run("SELECT 1 FROM users WHERE uid = ?", {uid}).empty(), "there is no such user");
    return Open(uid);
}

std::vector<int64_t> Accounts::UIDs() {
    std::vector<int64_t> uids;
    for (const auto& row : m_Database.Run("SELECT uid FROM users ORDER BY uid")) uids.push_back(ReadUID(row[0]));
    return uids;
}

Account* Accounts::Find(const std::string& identity) {
    const auto rows = m_Database.Run("SELECT uid FROM users WHERE identity = ?", {identity});
    return rows.empty() ? nullptr : &Open(ReadUID(rows[0][0]));
}

Account& Accounts::Create(const std::string& identity, const std::optional<std::string>& password) {
    m_Database.Run("INSERT INTO users (identity, password) VALUES (?, ?)",
                   {identity, password ? Crypto::HashPassword(*password) : ""});
    Account& account = Open(m_Database.LastInsertedId());
    SetUpStarter(account);
    if (!AccountState::ForNewAccounts().empty()) AccountState::Apply(account, AccountState::ForNewAccounts());
    return account;
}

// An account created without a password, or handed over, stores an empty text, which matches no
// password, not even an empty one.
bool Accounts::HasPassword(const Account& account, const std::string& password) {
    const std::string stored = m_Database.Run("SELECT password FROM users WHERE uid = ?", {account.UID}).at(0)[0];
    return !stored.empty() && Crypto::VerifyPassword(password, stored);
}

void Accounts::Wipe(Account& account) {
    EndSession(account.UID);
    m_Database.Run("DELETE FROM records WHERE user = ?", {account.UID});
    // Without this, Save would write the loaded records back at the end of the transaction.
    // Pointers that Load gave out earlier are dead from here on.
    account.m_Records.clear();
}

void Accounts::Restart(Account& account) {
    Wipe(account);
    SetUpStarter(account);
}

void Accounts::Remove(Account& account) {
    Wipe(account);
    m_Database.Run("DELETE FROM users WHERE uid = ?", {account.UID});
}

void Accounts::HandOver(Account& from, Account& to) {
    const auto signIn = m_Database.Run("SELECT identity, password FROM users WHERE uid = ?", {from.UID}).at(0);
    // The identity is unique, so it is set aside first, under one that no sign-in can name.
    m_Database.Run("UPDATE users SET identity = ?, password = '' WHERE uid = ?",
                   {"handed-over:" + std::to_string(from.UID), from.UID});
    m_Database.Run("UPDATE users SET identity = ?, password = ? WHERE uid = ?", {signIn[0], signIn[1], to.UID});
    EndSession(from.UID);
    EndSession(to.UID);
}

std::string Accounts::BeginSession(const Account& account) {
    EndSession(account.UID);
    const std::string sessionID = Crypto::ToHex(Crypto::RandomBytes(24));
    m_Database.Run("UPDATE users SET session = ? WHERE uid = ?", {SessionDigest(sessionID), account.UID});
    return sessionID;
}

void Accounts::EndSession(int64_t uid) {
    m_Database.Run("UPDATE users SET session = NULL WHERE uid = ?", {uid});
    // The answers go with their session, so a nonce that the next session uses again cannot bring
    // back an old answer.
    m_Database.Run("DELETE FROM answers WHERE user = ?", {uid});
}

Account& Accounts::OfSession(const std::string& sessionID) {
    const auto rows = m_Database.Run("SELECT uid FROM users WHERE session = ?", {SessionDigest(sessionID)});
    Require(!rows.empty(), "the session is not live", SYSTEM_LOG::SL_LOGIN_INVALID_SESSION);
    return Open(ReadUID(rows[0][0]));
}

std::optional<std::string> Accounts::KeptAnswer(const Account& account, int nonce, const std::string& path) {
    const auto rows = m_Database.Run("SELECT json FROM answers WHERE user = ? AND nonce = ? AND path = ?",
                                     {account.UID, nonce, path});
    return rows.empty() ? std::nullopt : std::optional(rows[0][0]);
}

// With 64 answers to keep, the inner query skips the user's 64 newest rows and yields the 65th,
// which is deleted with those older than it. With 64 or fewer it yields NULL, the comparison is
// not true, and nothing is deleted.
void Accounts::KeepAnswer(const Account& account, int nonce, const std::string& path, const std::string& answer) {
    m_Database.Run("REPLACE INTO answers VALUES (?, ?, ?, ?)", {account.UID, nonce, path, answer});
    // A replaced row gets a new rowid, so the rowids put the answers in the order they were kept.
    m_Database.Run(
        "DELETE FROM answers WHERE user = ? AND rowid <= "
        "(SELECT rowid FROM answers WHERE user = ? ORDER BY rowid DESC LIMIT 1 OFFSET ?)",
        {account.UID, account.UID, int64_t(KeptAnswers)});
}
