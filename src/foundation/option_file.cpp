/*
 * Moves the options between `m_OptionData` and the ini document in `m_IniFile`, and that document
 * to and from disk. `Load` sets the defaults, reads the file over them, applies the result through
 * `OnLoad`, and saves afresh if nothing usable was read. `SaveAll` goes the other way, with the
 * password kept apart in the secret store. Character and chain choices live in their own sections
 * of the same document and bypass `m_OptionData`. Key access depends on the section selected last,
 * so select one before reading or writing.
 */
#include "base/strings.h"
#include "engine/io/secret_store.h"
#include "engine/log.h"
#include "engine/services/device.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/ini_file.h"
#include "foundation/option.h"
#include "foundation/path_helper.h"
#include "player/characters/character_option.h"

#include <set>

namespace COption {

SOptionData m_OptionData;

namespace {

constexpr const char* PasswordSecret = "login-password";
constexpr size_t ChainSlots = 4;

CIniFile m_IniFile(true);
// While this is false, `SaveAll` and `SaveFile` do nothing.
bool m_bLoaded = false;

/// What the secret store holds, so that a save does not wake the keyring for nothing.
std::string s_StoredPassword;

// A device language without a case here becomes English.
LANGUAGE_TYPE DeviceLanguage() {
    switch (Device::Get().Language()) {
        case SystemLanguage::Japanese: return LANGUAGE_TYPE::JAPANESE;
        case SystemLanguage::French: return LANGUAGE_TYPE::FRENCH;
        case SystemLanguage::Korean: return LANGUAGE_TYPE::KOREAN;
        case SystemLanguage::Spanish: return LANGUAGE_TYPE::SPANISH;
        case SystemLanguage::ChineseSimplified: return LANGUAGE_TYPE::CHINESE_S;
        case SystemLanguage::ChineseTraditional: return LANGUAGE_TYPE::CHINESE_T;
        default: return LANGUAGE_TYPE::ENGLISH;
    }
}

/// Every stored option with its key, in the file's order. The misspelt keys are in players' files.
template <class Visit>
void ForEachStoredOption(Visit visit) {
    // Reading and saving both walk this one list, so a key cannot differ between them. The fields
    // are passed by reference for the reader to fill. The password is left out, since it must not
    // reach the file.
    SOptionData& data = m_OptionData;
    visit("LanguageType", data.m_eLanguageType);
    visit("NeverSleepTimeout", data.m_bNeverSleepTimeout);
    visit("TargetFrameRate", data.m_eTargetFrameRate);
    visit("ResolutionType", data.m_eResolutionType);
    visit("AntiAliasing", data.m_eAntiAliasing);
    visit("PostEffect", data.m_ePostEffect);
    visit("MotionBlur", data.m_eMotionBlur);
    visit("Shaow", data.m_eShadow);
    visit("AfterImage", data.m_eAfterImage);
    visit("SoundBackground", data.m_bSoundBackground);
    visit("SoundBgm", data.m_bSoundBgm);
    visit("SoundBgmVolume", data.m_fSoundBgmVolume);
    visit("SoundEffect", data.m_bSoundEffect);
    visit("SoundEffectVolume", data.m_fSoundEffectVolume);
    visit("SoundVoice", data.m_bSoundVoice);
    visit("SoundVoiceVolume", data.m_fSoundVoiceVolume);
    visit("VoiceLanguageType", data.m_eVoiceLanguageType);
    visit("AutoMode", data.m_bAutoMode);
    visit("GameSpeedType", data.m_eGameSpeedType);
    visit("HideLobbyUIType", data.m_eHideLobbyUIType);
    visit("TouchEffect", data.m_bTouchEffect);
    visit("SkillSkipType", data.m_eSkipSkillType);
    visit("StorySkipType", data.m_eSkipStoryType);
    visit("DayOfYearStorySkip", data.m_nDayOfYearStorySkip);
    visit("ID", data.m_strID);
    visit("Tutorial", data.m_bTutorial);
    visit("PushAll", data.m_bPushAll);
    visit("PushStamina", data.m_bPushStamina);
    visit("PushPVP", data.m_bPushPVP);
    visit("PushAether", data.m_bPushAether);
    visit("PushDetachment", data.m_bPushDetachment);
    visit("bPushSystem", data.m_bPushSystem);
    visit("PushEvent", data.m_bPushEvent);
    visit("DungeonID", data.m_nDungeonID);
    visit("PushLimitedPersonalShop", data.m_bPushLimitedShop);
    visit("BattleWinResultCharacter", data.m_bBattleWinResultCharacter);
    visit("BattleOptionShow", data.m_bBattleOptionShow);
    visit("LobbyPresetRandom", data.m_bLobbyPresetRandom);
}

// The value passed in is also the fallback, so a missing key keeps the default that `Initialize`
// set.
template <class T>
void ReadOption(const char* key, T& value) {
    if constexpr (std::is_enum_v<T>) {
        const std::optional<T> stored = ParseEnum<T>(m_IniFile.GetValue(key));
        // Text that parses to a number outside the enum is refused too, and the default stays.
        if (stored && IsDefined(*stored)) value = *stored;
    } else if constexpr (std::same_as<T, bool>) {
        value = m_IniFile.ToBoolean(key, value);
    } else if constexpr (std::same_as<T, int>) {
        value = m_IniFile.ToInt(key, value);
    } else if constexpr (std::same_as<T, float>) {
        value = m_IniFile.ToSingle(key, value);
    } else {
        value = m_IniFile.ToString(key, value);
    }
}

void StorePassword() {
    // An unchanged password ends here without touching the secret store. Clearing it deletes the
    // stored entry instead of saving an empty one.
    if (PW() == s_StoredPassword) return;
    s_StoredPassword = PW();
    if (PW().empty())
        SecretStore::Delete(PasswordSecret);
    else
        SecretStore::Save(PasswordSecret, PW());
}

void ReadPassword() {
    s_StoredPassword = SecretStore::Load(PasswordSecret).value_or("");
    // A password still in the file wins over the one in the secret store.
    SetPW(m_IniFile.ToString("PW", s_StoredPassword));
    if (!m_IniFile.IsValue("PW")) return;

    // Older versions kept it in the file.
    StorePassword();
    // Removed only after `StorePassword` has run, and saved at once so that the file on disk loses
    // it too.
    m_IniFile.Remove("PW");
    SaveFile();
}

/// False when the file has no options that this version can use.
bool ReadStoredOptions() {
    if (!CheckExistFile()) {
        InitIniFile();
        SetFirstInstall(true);
        return false;
    }
    if (!LoadFile()) return false;

    m_IniFile.SetSection(SECTION_NAME_OPTION);
    // Another version's options and character choices are dropped. The chain sequences stay,
    // because "option_chain_sequence" does not start with "option_character". Returning false
    // makes `Load` save the defaults under the current version.
    if (m_IniFile.ToUInt("Version") != OPTION_VERSION) {
        m_IniFile.RemoveSection(SECTION_NAME_OPTION);
        m_IniFile.RemoveSectionWithStartString(SECTION_NAME_AUTO);
        return false;
    }

    ForEachStoredOption([](const char* key, auto& value) { ReadOption(key, value); });
    ReadOption("FirstInstall", m_OptionData.m_FirstInstalled);
    ReadPassword();
    return true;
}

}  // namespace

// Fields not named here return to their member defaults. The tutorial and first-install flags are
// carried over, so a reset does not lose them.
void SOptionData::Initialize() {
    *this = {.m_eLanguageType = DeviceLanguage(), .m_bTutorial = m_bTutorial, .m_FirstInstalled = m_FirstInstalled};
    m_eAntiAliasing = ANTI_ALIASING(CheckDevicePerfomanceLevel());
    CDebug::LogFormat("devicePerformanceLevel = {0}", CheckDevicePerfomanceLevel());
}

void Load() {
    if (m_bLoaded) return;
    m_OptionData.Initialize();
    // Set before reading, because `ReadPassword` may call `SaveFile`, which refuses to write until
    // the options count as loaded.
    m_bLoaded = true;

    const bool wasRead = ReadStoredOptions();
    OnLoad();
    if (!wasRead) SaveAll();
}

bool IsLoaded() { return m_bLoaded; }

// Clears memory only: the file and the secret store keep their contents. The language is English
// until the next `Load`, not the device's.
void Unload() {
    m_bLoaded = false;
    m_OptionData = {};
    s_StoredPassword.clear();
    InitIniFile();
}

void SaveAll() {
    if (!m_bLoaded) return;

    m_IniFile.SetSection(SECTION_NAME_OPTION);
    // Without a matching version the next `Load` would discard what is saved here.
    m_IniFile.SetUInt("Version", OPTION_VERSION);
    ForEachStoredOption([](const char* key, const auto& value) { m_IniFile.SetValue(key, FormatValue(value)); });
    StorePassword();
    SaveFile();
}

void SaveFile() {
    // Before `Load` the document is empty, and would wipe out the player's file.
    if (!m_bLoaded) return;
    try {
        m_IniFile.SaveFile(CPathHelper::CachePath(OPTION_FILENAME));
    } catch (const std::exception& error) {
        Log::Error("The options could not be saved: {}", error.what());
    }
}

bool LoadFile() {
    // Starts from an empty document, so that nothing from an earlier one mixes with the file's
    // contents.
    InitIniFile();
    try {
        return m_IniFile.LoadFile(CPathHelper::CachePath(OPTION_FILENAME));
    } catch (const std::exception& error) {
        Log::Warning("The settings file could not be read, so the defaults are used: {}", error.what());
        return false;
    }
}

void InitIniFile() { m_IniFile = CIniFile(true); }

bool CheckExistFile() { return CPathHelper::IsExist(CPathHelper::CachePath(OPTION_FILENAME)); }

void SetFirstInstall(bool isFirst) {
    m_OptionData.m_FirstInstalled = isFirst;
    m_IniFile.SetBoolean("FirstInstall", isFirst);
}

CCharacterOption GetCharacterOption(int64_t characterUid) {
    CCharacterOption option(characterUid);
    m_IniFile.SetSection(SECTION_NAME_AUTO);
    const std::string entry = m_IniFile.GetValue(std::to_string(characterUid));
    if (entry.empty()) {
        // A character without an entry gets the default one written to the file, so this read can
        // also save.
        SetCharacterOption(option);
        return option;
    }

    std::vector<std::string> parts = Split(entry, '/');
    // A short entry is filled up with empty parts, so the indexes below stay in range. A setting
    // that does not parse becomes ON, and an expression NORMAL.
    parts.resize(5);
    const auto setting = [&](int index) {
        return ParseEnum<AUTO_PLAY_TYPE>(parts[index]).value_or(AUTO_PLAY_TYPE::ON);
    };
    option.SetData(characterUid, setting(0), setting(1), CExtension::ParseInt(parts[2]), setting(3),
                   ParseEnum<EXPRESSION_TYPE>(parts[4]).value_or(EXPRESSION_TYPE::NORMAL));
    return option;
}

void SetCharacterOption(const CCharacterOption& option) {
    // `GetCharacterOption` reads these parts by position, so their order must match there. The
    // third is a number, the others are enum values.
    const std::string entry =
        Format("{0}/{1}/{2}/{3}/{4}", option.m_eUseSkill, option.m_eUseBurstSkill, option.m_nUseBurstSkillLevel,
               option.m_eAimTheBossFirst, option.m_eRepresentativeExpressionType);
    m_IniFile.SetSection(SECTION_NAME_AUTO);
    m_IniFile.SetValue(std::to_string(option.m_UID), entry);
    SaveFile();
}

std::optional<std::vector<int>> GetChainSequence(int teamIndex) {
    m_IniFile.SetSection(SECTION_CHAIN_SEQUENCE);
    const auto parts = Split(m_IniFile.GetValue(std::to_string(teamIndex)), '/');
    // A team with no entry ends here as well. Parts beyond the fourth are ignored.
    if (parts.size() < ChainSlots) return std::nullopt;

    std::vector<int> sequence;
    for (size_t slot = 0; slot < ChainSlots; ++slot) sequence.push_back(CExtension::ParseInt(parts[slot]));
    // The set drops repeats: 0/1/1/3 leaves three different slots and gives nothing, while 2/0/3/1
    // is returned in that order.
    if (std::set(sequence.begin(), sequence.end()).size() < ChainSlots) return std::nullopt;
    return sequence;
}

void SetChainSequence(int teamIndex, const std::vector<int>& sequence) {
    m_IniFile.SetSection(SECTION_CHAIN_SEQUENCE);
    // A sequence of another length is ignored and the stored one stays. Repeated slots are not
    // refused here but when `GetChainSequence` reads them.
    if (sequence.size() != ChainSlots) return;
    const std::string entry = Format("{0}/{1}/{2}/{3}", sequence[0], sequence[1], sequence[2], sequence[3]);
    m_IniFile.SetValue(std::to_string(teamIndex), entry);
    SaveFile();
}

void RemoveChainSequence(int teamIndex) {
    m_IniFile.SetSection(SECTION_CHAIN_SEQUENCE);
    // With the key gone, `GetChainSequence` gives nothing for this team.
    m_IniFile.Remove(std::to_string(teamIndex));
    SaveFile();
}

}  // namespace COption
