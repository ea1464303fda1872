/*
 * Wraps one SQLite connection, opened and configured by the constructor. Each statement is
 * prepared, bound, stepped to its end and finalized within a single call, and its rows are copied
 * out as text.
 */
#include "server/database.h"

#include <sqlite3.h>

#include <stdexcept>

Database::Database(const std::filesystem::path& file) {
    sqlite3* connection = nullptr;
    const int result = sqlite3_open(file.c_str(), &connection);
    // Owned before the result is checked, since a failed open usually still yields a handle: Fail
    // reads the message from it, and unwinding closes it.
    m_Connection.reset(connection, sqlite3_close);
    if (result != SQLITE_OK) Fail(file);
    sqlite3_busy_timeout(connection, 5000);
    // With a write-ahead log a commit outlives a killed process without waiting for the disk.
    Run("PRAGMA journal_mode = WAL");
    Run("PRAGMA synchronous = NORMAL");
}

std::vector<Database::Record> Database::Run(const char* statement, std::initializer_list<Value> values) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(m_Connection.get(), statement, -1, &prepared, nullptr) != SQLITE_OK) Fail(statement);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owner(prepared, sqlite3_finalize);

    for (int mark = 1; const Value& value : values) {
        const auto* text = std::get_if<std::string>(&value);
        // SQLITE_STATIC makes SQLite read the caller's text in place, which works because `values`
        // outlives the stepping below.
        const int result = text ? sqlite3_bind_text(prepared, mark, text->data(), text->size(), SQLITE_STATIC)
                                : sqlite3_bind_int64(prepared, mark, std::get<int64_t>(value));
        if (result != SQLITE_OK) Fail(statement);
        ++mark;
    }

    std::vector<Record> records;
    for (int result; (result = sqlite3_step(prepared)) != SQLITE_DONE;) {
        if (result != SQLITE_ROW) Fail(statement);
        Record& record = records.emplace_back(sqlite3_column_count(prepared));
        for (size_t column = 0; column < record.size(); ++column)
            if (const auto* text = sqlite3_column_text(prepared, column))
                record[column].assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(prepared, column));
    }
    return records;
}

int64_t Database::LastInsertedId() const { return sqlite3_last_insert_rowid(m_Connection.get()); }

void Database::Transaction(const std::function<void()>& work) {
    // Takes the write lock up front, so waiting for another writer happens before `work` starts.
    // SQLite does not nest BEGIN, so `work` must not call Transaction on this connection.
    Run("BEGIN IMMEDIATE");
    try {
        work();
        Run("COMMIT");
    } catch (...) {
        // Bypasses Run, so a failed rollback cannot throw and replace the exception being passed
        // on.
        sqlite3_exec(m_Connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Database::Fail(const std::string& what) const {
    throw std::runtime_error(what + ": " + sqlite3_errmsg(m_Connection.get()));
}
