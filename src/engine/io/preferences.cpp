/*
 * Holds typed values in a sorted map and mirrors them in a text file. The constructor parses the
 * file line by line into the map; getters and setters then work on memory alone, and `m_Changed`
 * records that the map may differ from the file. Save() rewrites the whole file from the map when
 * that flag is set. The shared instance lives in an engine system, which calls Save() from a frame
 * hook and once more when it is destroyed.
 */
#include "engine/io/preferences.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/log.h"
#include "engine/scene/engine.h"

#include <cmath>

// Each line is a type, a key and a value, separated by tabs. Control characters and "%" are written as %XX.

namespace {

std::string EscapePreference(std::string_view text) {
    std::string escaped;
    for (const char& c : text) {
        // Where `char` is signed, the bytes of non-ASCII UTF-8 letters are negative; `c >= 0`
        // keeps them from counting as control characters. A tab becomes "%09" and "50%" becomes
        // "50%25".
        if (c == '%' || (c >= 0 && c < ' ')) {
            escaped += "%" + Crypto::ToHex({&c, 1});
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// After the split each part but the first starts with the two digits of an escape: "50%25 off"
// gives "50" and "25 off", which join to "50% off". Digits that do not decode make the whole text
// fail.
std::optional<std::string> UnescapePreference(std::string_view escaped) {
    const auto parts = Split(escaped, '%');
    std::string text = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) {
        const auto byte = Crypto::FromHex(parts[i].substr(0, 2));
        if (!byte || byte->empty()) return std::nullopt;
        text += *byte + parts[i].substr(2);
    }
    return text;
}

class PreferenceSystem : public System {
public:
    PreferenceSystem() {
        Hook(Phase::FrameEnd, [this] {
            // At 60 frames a second this is a try every two seconds. Save() gives true when
            // nothing changed, so idle stretches cost no write and do not clear `m_Writable`.
            if (m_Writable && ++m_Frames % FramesBetweenSaves == 0) m_Writable = file.Save();
        });
    }

    // Tries even after `m_Writable` went false, so changes held back by a failure get one last
    // chance.
    ~PreferenceSystem() override { file.Save(); }

    PreferenceFile file{Folders::Config() / "preferences.txt"};

private:
    static constexpr unsigned FramesBetweenSaves = 120;

    unsigned m_Frames = 0;
    /// After a failure the next try waits for the end, so that a full disk does not flood the log.
    bool m_Writable = true;
};

}  // namespace

PreferenceFile::PreferenceFile(std::filesystem::path path) : m_Path(std::move(path)) {
    try {
        int number = 0;
        // A file that does not exist reads as no lines. Empty lines are skipped but counted, so
        // the logged number fits the file. A rejected line is not in the map, and the next write
        // leaves it out.
        for (const auto& line : SplitLines(Files::ReadIfExists(m_Path).value_or(""))) {
            ++number;
            if (!line.empty() && !ReadLine(line)) Log::Error("{}:{}: not a preference", m_Path.string(), number);
        }
    } catch (const std::filesystem::filesystem_error& error) {
        Log::Error("Cannot load the preferences: {}", error.what());
    }
}

// Counting fields works because tabs inside keys and texts are escaped. An unknown type leaves
// `value` empty and fails; of two lines with one key, the later wins.
bool PreferenceFile::ReadLine(std::string_view line) {
    const auto parts = Split(line, '\t');
    if (parts.size() != 3) return false;

    std::optional<Value> value;
    if (parts[0] == "int") value = ParseInt(parts[2]);
    if (parts[0] == "float") value = ParseFloat(parts[2]);
    if (parts[0] == "text") value = UnescapePreference(parts[2]);
    const auto key = UnescapePreference(parts[1]);
    if (!key || !value) return false;
    m_Values[*key] = *value;
    return true;
}

template <class T>
T PreferenceFile::Get(std::string_view key, T fallback) const {
    const auto found = m_Values.find(key);
    // There is no conversion between types: a key set as the int 3 gives GetFloat() its fallback,
    // not 3.0.
    const T* value = found == m_Values.end() ? nullptr : std::get_if<T>(&found->second);
    return value ? *value : fallback;
}

int PreferenceFile::GetInt(std::string_view key, int fallback) const { return Get(key, fallback); }

float PreferenceFile::GetFloat(std::string_view key, float fallback) const { return Get(key, fallback); }

std::string PreferenceFile::GetString(std::string_view key, std::string_view fallback) const {
    return Get(key, std::string(fallback));
}

void PreferenceFile::SetFloat(std::string_view key, float value) { Set(key, std::isfinite(value) ? value : 0.0f); }

void PreferenceFile::Set(std::string_view key, Value value) {
    // A new key starts as the int 0, so `added` is needed to notice that setting a new key to 0 is
    // a change.
    const auto [entry, added] = m_Values.try_emplace(std::string(key));
    m_Changed |= added || entry->second != value;
    entry->second = std::move(value);
}

void PreferenceFile::DeleteKey(std::string_view key) { m_Changed |= m_Values.erase(std::string(key)) > 0; }

void PreferenceFile::DeleteAll() {
    m_Values.clear();
    m_Changed = true;
}

bool PreferenceFile::Save() {
    if (!m_Changed) return true;
    std::string text;
    for (const auto& [key, value] : m_Values) {
        const std::string name = EscapePreference(key);
        if (const auto* number = std::get_if<int>(&value)) text += fmt::format("int\t{}\t{}\n", name, *number);
        // fmt writes the shortest digits that read back as the same float, so 0.1f is stored as
        // "0.1" and loses nothing.
        if (const auto* number = std::get_if<float>(&value)) text += fmt::format("float\t{}\t{}\n", name, *number);
        if (const auto* string = std::get_if<std::string>(&value)) {
            text += fmt::format("text\t{}\t{}\n", name, EscapePreference(*string));
        }
    }

    try {
        Files::Write(m_Path, text);
        // Reached only if the write did not throw. After a failure the flag stays set, which gives
        // the false result and lets a later call try again.
        m_Changed = false;
    } catch (const std::filesystem::filesystem_error& error) {
        Log::Error("Cannot save the preferences: {}", error.what());
    }
    return !m_Changed;
}

PreferenceFile& Preferences() { return GetSystem<PreferenceSystem>().file; }
