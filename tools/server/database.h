#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

/// An SQLite file. Every failure is a `std::runtime_error`.
class Database {
public:
    using Value = std::variant<int64_t, std::string>;
    /// Each column as text; empty for NULL.
    using Record = std::vector<std::string>;

    explicit Database(const std::filesystem::path& file);

    /// Runs one statement, with `values` for its "?" marks. The statement is a literal: outside text is always a value.
    std::vector<Record> Run(const char* statement, std::initializer_list<Value> values = {});

    int64_t LastInsertedId() const;

    /// Keeps all that `work` wrote, or none of it if it throws.
    void Transaction(const std::function<void()>& work);

private:
    [[noreturn]] void Fail(const std::string& what) const;

    std::shared_ptr<sqlite3> m_Connection;
};
