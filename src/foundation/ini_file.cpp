/*
 * Reads, edits and writes INI documents, encrypted or plain. Each loader obtains the whole text,
 * decrypts it where that applies, and hands it to one parser that merges it into the sections in
 * memory. Typed reads all go through the stored string and convert it on each call, and saving
 * renders the sections back to text. Nothing reaches the disk until the document is saved.
 */
#include "foundation/ini_file.h"

#include "assets/built_in.h"
#include "base/format.h"
#include "base/strings.h"
#include "base/unicode.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/log.h"
#include "foundation/build_settings.h"
#include "foundation/conversions.h"

#include <iterator>
#include <utility>

namespace CEncryptDecrypt {

using std::filesystem::path;

// Encrypts first and encodes second; `Decrypt` undoes the steps in the opposite order with the
// same build setting, so text written under another key cannot be read back.
std::string Encrypt(std::string_view text) {
    return Crypto::ToBase64(Crypto::AesEncrypt(Crypto::AesMode::Ecb, BuildSetting("SETTINGS_FILE_KEY"), text));
}

std::string Decrypt(std::string_view base64) {
    // A byte order mark in front is not part of the Base64 and is taken off before decoding.
    const std::optional<std::string> bytes = Crypto::FromBase64(WithoutByteOrderMark(base64));
    if (!bytes) throw Crypto::Error("The text is not Base64");
    return Crypto::AesDecrypt(Crypto::AesMode::Ecb, BuildSetting("SETTINGS_FILE_KEY"), *bytes);
}

void EncryptStringToFile(std::string_view text, const path& output) { Files::Write(output, Encrypt(text)); }

// Decryption finishes before the write begins, so text that cannot be decrypted throws and leaves
// the output file as it was.
void DecryptStringToFile(std::string_view base64, const path& output) { Files::Write(output, Decrypt(base64)); }

std::string EncryptFileToString(const path& source) { return Encrypt(Files::Read(source)); }

std::string DecryptFileToString(const path& source) { return Decrypt(Files::Read(source)); }

void EncryptFile(const path& source, const path& output) { EncryptStringToFile(Files::Read(source), output); }

// The source is read whole before anything is written, so both paths may name the same file.
void DecryptFile(const path& source, const path& output) { DecryptStringToFile(Files::Read(source), output); }

}  // namespace CEncryptDecrypt

namespace {

// Shared by the boolean and integer reads; `operation` only names the caller in the log.
template <class T>
T ConvertIniValue(std::string_view text, T fallback, std::string_view operation) {
    // A missing or empty value is normal and is not logged.
    if (text.empty()) return fallback;

    if constexpr (std::same_as<T, bool>) {
        if (const auto flag = ParseBool(text)) return *flag;
    } else {
        // Parses as 64 bits and then checks the range of T, so nothing wraps: "-1" read as
        // uint32_t is logged and gives the fallback, and so does "3000000000" read as int.
        if (const auto number = ParseInt64(text); number && std::in_range<T>(*number)) return T(*number);
    }
    Log::Error("ConfigFile.{} Error : \"{}\" is not such a value", operation, text);
    return fallback;
}

}  // namespace

// On a missing file the document and its current section stay unchanged.
bool CIniFile::LoadFile(const std::filesystem::path& path, Name onlySection) {
    if (!std::filesystem::exists(path)) {
        Log::Error("ConfigFile not find {}", path.string());
        return false;
    }
    LoadText(m_blEncrypt ? CEncryptDecrypt::DecryptFileToString(path) : Files::Read(path), onlySection);
    return true;
}

bool CIniFile::LoadResources(Name resourceName, Name onlySection) {
    const std::optional<std::string> text = BuiltIn::ReadText(resourceName);
    if (!text) {
        Log::Error("INI File not find :{}", resourceName);
        return false;
    }
    LoadText(m_blEncrypt ? CEncryptDecrypt::Decrypt(*text) : *text, onlySection);
    return true;
}

bool CIniFile::LoadTextReader(std::istream* reader, Name onlySection) {
    if (!reader) return false;
    // The reader's text is taken as plain even when this document is encrypted.
    LoadText(std::string(std::istreambuf_iterator<char>(*reader), {}), onlySection);
    return true;
}

// Merges into what is there: a key that already exists in its section gets the new value. Headers
// steer only the local `section`; the current section changes only through `onlySection`.
void CIniFile::LoadText(std::string_view plainText, Name onlySection) {
    if (!onlySection.empty()) SetSection(onlySection);

    // Entries above the first header belong to the default section.
    std::string section = DEF_SECTION;
    for (const std::string& rawLine : SplitLines(WithoutByteOrderMark(plainText))) {
        const std::string_view line = Trim(rawLine);
        // Skips blank lines and comments, which start with #, @ or ;. They are not stored, so
        // loading and then saving drops them.
        if (line.empty() || Contains("#@;", line.substr(0, 1))) continue;

        const size_t equals = line.find('=');
        // Headers are tested before entries, so "[a=b]" opens a section named "a=b". They are
        // followed even when `onlySection` filters, or the entries after them would be matched
        // against the wrong section.
        if (line.starts_with('[') && line.ends_with(']')) {
            section = line.substr(1, line.size() - 2);
        } else if (equals != line.npos && (onlySection.empty() || onlySection == section)) {
            // Splits at the first equals sign only: "a = b=c" stores "b=c" under "a". A line with
            // neither header nor equals sign is ignored.
            Set(std::string(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1))), section);
        }
    }
}

void CIniFile::SaveFile(const std::filesystem::path& path) const {
    Files::Write(path, m_blEncrypt ? CEncryptDecrypt::Encrypt(PlainText()) : PlainText());
}

std::string CIniFile::PlainText() const {
    std::string text;
    for (const auto& [section, entries] : m_dicSection) {
        text += "[" + section + "]\n";
        for (const auto& [key, value] : entries) text += key + "=" + value + "\n";
    }
    return text;
}

// Counts the entries within one section, not the sections.
int CIniFile::GetSectionCount(Name section) const {
    const auto entries = m_dicSection.find(section);
    return entries == m_dicSection.end() ? 0 : int(entries->second.size());
}

// Looks up without creating anything. A missing section, a missing key and an empty value all give
// the same empty string, so `IsValue` cannot tell them apart.
std::string CIniFile::GetValue(Name key, Name section) const {
    const auto entries = m_dicSection.find(OrCurrent(section));
    if (entries == m_dicSection.end()) return {};
    const auto entry = entries->second.find(key);
    return entry == entries->second.end() ? "" : entry->second;
}

void CIniFile::Remove(Name key, Name section) {
    const auto entries = m_dicSection.find(OrCurrent(section));
    if (entries != m_dicSection.end()) entries->second.erase(key);
}

void CIniFile::RemoveSection(Name section) {
    // The current section goes back to the default only if something was removed.
    if (m_dicSection.erase(OrCurrent(section))) SetSection(DEF_SECTION);
}

void CIniFile::RemoveSectionWithStartString(std::string_view prefix) {
    for (auto entry = m_dicSection.begin(); entry != m_dicSection.end();) {
        // An empty prefix matches every section that has a name; a section with an empty name
        // always stays.
        const bool matches = !entry->first.empty() && entry->first.starts_with(prefix);
        // `erase` returns the following entry, which keeps the iterator valid during the walk.
        entry = matches ? m_dicSection.erase(entry) : std::next(entry);
    }
}

// Rounding happens on storing, so 1.234 reads back as 1.23.
void CIniFile::SetSingle(Name key, float value, Name section) { SetValue(key, FormatValue(value, "F2"), section); }

bool CIniFile::ToBoolean(Name key, bool fallback, Name section) const {
    return ConvertIniValue(GetValue(key, section), fallback, "ToBoolean");
}

int CIniFile::ToInt(Name key, int fallback, Name section) const {
    return ConvertIniValue(GetValue(key, section), fallback, "ToInt");
}

uint32_t CIniFile::ToUInt(Name key, uint32_t fallback, Name section) const {
    return ConvertIniValue(GetValue(key, section), fallback, "ToUInt");
}

int64_t CIniFile::ToLong(Name key, int64_t fallback, Name section) const {
    return ConvertIniValue(GetValue(key, section), fallback, "ToLong");
}

float CIniFile::ToSingle(Name key, float fallback, Name section) const {
    // Checks for a value first, because the parser knows nothing of the fallback.
    return IsValue(key, section) ? CExtension::ParseFloat(GetValue(key, section)) : fallback;
}

std::string CIniFile::ToString(Name key, Name fallback, Name section) const {
    // A key stored with an empty value gives the fallback too.
    return IsValue(key, section) ? GetValue(key, section) : fallback;
}

void CIniFile::WritePrivateProfileString(Name section, Name key, Name value, const std::filesystem::path& path) {
    CIniFile file;
    // The result is ignored: a missing file is logged and then created below with this one entry.
    // An existing one is loaded in full so that its other entries survive the rewrite.
    file.LoadFile(path);
    file.SetValue(key, value, section);
    file.SaveFile(path);
}

std::string CIniFile::GetPrivateProfileString(Name section, Name key, Name fallback,
                                              const std::filesystem::path& path) {
    CIniFile file;
    // Loads the file anew on every call; if it is missing, the fallback comes back.
    file.LoadFile(path);
    return file.ToString(key, fallback, section);
}
