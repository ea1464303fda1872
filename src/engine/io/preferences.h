#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

/// Small named values in one file. A value read as another type than it was set gives the fallback.
class PreferenceFile {
public:
    /// A damaged line is logged with its number and skipped; the others are kept.
    explicit PreferenceFile(std::filesystem::path path);

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const { return m_Values.contains(key); }

    void SetInt(std::string_view key, int value) { Set(key, value); }
    /// What is not finite is stored as 0.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the file if anything changed. Logs an error and gives false when it cannot.
    bool Save();

private:
    using Value = std::variant<int, float, std::string>;

    template <class T>
    T Get(std::string_view key, T fallback) const;
    void Set(std::string_view key, Value value);
    bool ReadLine(std::string_view line);

    std::filesystem::path m_Path;
    std::map<std::string, Value, std::less<>> m_Values;
    bool m_Changed = false;
};

/// The device's preferences, for the main thread. Changes are saved every few seconds and when the engine ends.
PreferenceFile& Preferences();
