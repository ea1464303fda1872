#pragma once

#include "base/ordered_map.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>

/// The cipher of the settings file: AES-256 in ECB mode under a build setting, with Base64 outside.
/// What cannot be decrypted throws `Crypto::Error`.
namespace CEncryptDecrypt {

std::string Encrypt(std::string_view text);
std::string Decrypt(std::string_view base64);

void EncryptStringToFile(std::string_view text, const std::filesystem::path& output);
void DecryptStringToFile(std::string_view base64, const std::filesystem::path& output);
std::string EncryptFileToString(const std::filesystem::path& source);
std::string DecryptFileToString(const std::filesystem::path& source);
void EncryptFile(const std::filesystem::path& source, const std::filesystem::path& output);
void DecryptFile(const std::filesystem::path& source, const std::filesystem::path& output);

}  // namespace CEncryptDecrypt

/// Sections of keys and values, in the order in which they came. An empty section name means the current section.
/// Errors of the file system and of the cipher are thrown.
class CIniFile {
public:
    using Name = const std::string&;

    static constexpr const char* DEF_SECTION = "config";

    explicit CIniFile(bool encrypt = false) : m_blEncrypt(encrypt) {}

    /// Loading adds to the document. With `onlySection` it keeps that section alone and makes it current.
    /// A missing file is logged and gives false.
    bool LoadFile(const std::filesystem::path& path, Name onlySection = {});
    void LoadText(std::string_view plainText, Name onlySection = {});
    /// From a text built into the program, decrypted first when this document is encrypted.
    bool LoadResources(Name resourceName, Name onlySection = {});
    /// Every line that the reader has left; false without a reader.
    bool LoadTextReader(std::istream* reader, Name onlySection = {});

    /// Replaces the file atomically.
    void SaveFile(const std::filesystem::path& path) const;
    std::string PlainText() const;

    void SetSection(Name section) { m_curSection = section.empty() ? DEF_SECTION : section; }
    Name GetSection() const { return m_curSection; }

    /// These two take the section name as it is.
    void Set(Name key, std::string value, Name section) { m_dicSection[section][key] = std::move(value); }
    int GetSectionCount(Name section) const;

    /// Empty when there is none.
    std::string GetValue(Name key, Name section = {}) const;
    bool IsValue(Name key, Name section = {}) const { return !GetValue(key, section).empty(); }
    void SetValue(Name key, std::string value, Name section = {}) { Set(key, std::move(value), OrCurrent(section)); }

    void Remove(Name key, Name section = {});
    void RemoveSection(Name section);
    void RemoveSectionWithStartString(std::string_view prefix);

    void SetBoolean(Name key, bool value, Name section = {}) { SetValue(key, value ? "True" : "False", section); }
    void SetInt(Name key, int value, Name section = {}) { SetValue(key, std::to_string(value), section); }
    void SetUInt(Name key, uint32_t value, Name section = {}) { SetValue(key, std::to_string(value), section); }
    void SetString(Name key, std::string value, Name section = {}) { SetValue(key, std::move(value), section); }
    /// With two decimals.
    void SetSingle(Name key, float value, Name section = {});

    /// A missing value gives the fallback. So does a malformed one, which is logged; but a malformed float is 0.
    bool ToBoolean(Name key, bool fallback = false, Name section = {}) const;
    int ToInt(Name key, int fallback = 0, Name section = {}) const;
    uint32_t ToUInt(Name key, uint32_t fallback = 0, Name section = {}) const;
    int64_t ToLong(Name key, int64_t fallback = 0, Name section = {}) const;
    float ToSingle(Name key, float fallback = 0, Name section = {}) const;
    std::string ToString(Name key, Name fallback = {}, Name section = {}) const;

    /// One value of a plain file.
    static void WritePrivateProfileString(Name section, Name key, Name value, const std::filesystem::path& path);
    static std::string GetPrivateProfileString(Name section, Name key, Name fallback,
                                               const std::filesystem::path& path);

private:
    Name OrCurrent(Name section) const { return section.empty() ? m_curSection : section; }

    OrderedMap<std::string, OrderedMap<std::string, std::string>> m_dicSection;
    std::string m_curSection = DEF_SECTION;
    bool m_blEncrypt;
};
