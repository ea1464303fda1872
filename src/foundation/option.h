#pragma once

#include "base/geometry.h"
#include "base/reflect.h"
#include "foundation/language.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CCharacterOption;
struct WSTicketData;

/// The device's options, kept in an encrypted settings file. Main thread only.
namespace COption {

inline constexpr const char* OPTION_FILENAME = "option.dat";
inline constexpr const char* SECTION_NAME_OPTION = "option";
inline constexpr const char* SECTION_NAME_AUTO = "option_character";
inline constexpr const char* SECTION_CHAIN_SEQUENCE = "option_chain_sequence";
inline constexpr uint32_t OPTION_VERSION = 20230329;
inline constexpr int DEFAULT_SHADOW_DISTANCE = 35;

REFLECT_ENUM(VOICE_LANGUAGE_TYPE, int, KOREAN, ENGLISH, JAPANESE)
REFLECT_ENUM(ANTI_ALIASING, int, AA_OFF, AA_2X, AA_8X)
REFLECT_ENUM(TARGET_FRAME_RATE, int, LOW, HIGH)
REFLECT_ENUM(RESOLUTION_TYPE, int, LOW, HIGH)
REFLECT_ENUM(GAME_SPEED_TYPE, int, GST_BASIC, GST_2X, GST_4X, GST_MAX)
REFLECT_ENUM(HIDE_LOBBY_UI_TYPE, int, OFF, M2, M5)
REFLECT_ENUM(SKILL_SKIP_TYPE, int, ON, DAILY_ONE, OFF)
REFLECT_ENUM(STORY_SKIP_TYPE, int, ON, DAILY_ONE, OFF)

/// Every option, with its default.
struct SOptionData {
    /// Read through `LanguageType` (foundation/language.h). English until the options are loaded.
    LANGUAGE_TYPE m_eLanguageType = LANGUAGE_TYPE::ENGLISH;
    bool m_bNeverSleepTimeout = true;
    ANTI_ALIASING m_eAntiAliasing = ANTI_ALIASING::AA_OFF;
    TARGET_FRAME_RATE m_eTargetFrameRate = TARGET_FRAME_RATE::HIGH;
    RESOLUTION_TYPE m_eResolutionType = RESOLUTION_TYPE::LOW;
    bool m_ePostEffect = true;
    bool m_eMotionBlur = true;
    bool m_eShadow = true;
    bool m_eAfterImage = true;
    bool m_bSoundBackground = false;
    bool m_bSoundBgm = true;
    float m_fSoundBgmVolume = 0.7f;
    bool m_bSoundEffect = true;
    float m_fSoundEffectVolume = 1.0f;
    bool m_bSoundVoice = true;
    float m_fSoundVoiceVolume = 1.0f;
    VOICE_LANGUAGE_TYPE m_eVoiceLanguageType = VOICE_LANGUAGE_TYPE::JAPANESE;
    bool m_bPushAll = true;
    bool m_bPushStamina = true;
    bool m_bPushPVP = true;
    bool m_bPushAether = true;
    bool m_bPushDetachment = true;
    bool m_bPushSystem = false;
    bool m_bPushEvent = false;
    bool m_bPushNight = false;
    bool m_bPushLimitedShop = true;
    bool m_bAutoMode = false;
    GAME_SPEED_TYPE m_eGameSpeedType = GAME_SPEED_TYPE::GST_BASIC;
    HIDE_LOBBY_UI_TYPE m_eHideLobbyUIType = HIDE_LOBBY_UI_TYPE::M5;
    bool m_bTouchEffect = true;
    SKILL_SKIP_TYPE m_eSkipSkillType = SKILL_SKIP_TYPE::ON;
    STORY_SKIP_TYPE m_eSkipStoryType = STORY_SKIP_TYPE::ON;
    int m_nDayOfYearStorySkip = 0;
    std::string m_strID;
    std::string m_strPW;
    int m_nDungeonID = 0;
    bool m_bTutorial = false;
    bool m_FirstInstalled = false;
    bool m_bBattleWinResultCharacter = true;
    bool m_bBattleOptionShow = true;
    bool m_bLobbyPresetRandom = false;

    /// Goes back to the defaults, of which the language and the anti-aliasing depend on the device.
    void Initialize();
};

/// For the functions below; other code goes through them.
extern SOptionData m_OptionData;

// The settings file

/// Reads or creates the file and applies the options. Later calls do nothing. A file that cannot be read gives the
/// defaults.
void Load();
bool IsLoaded();

/// Forgets the options without saving them, so that the next `Load` reads the file again.
void Unload();

/// Does nothing before `Load`. The password goes to the secret store, never into the file.
void SaveAll();
void SaveFile();
bool LoadFile();
void InitIniFile();
bool CheckExistFile();

inline bool IsFirstInstalled() { return m_OptionData.m_FirstInstalled; }
void SetFirstInstall(bool isFirst);

// Options. A setter that is not defined here also applies the change.

inline bool NeverSleepTimeout() { return m_OptionData.m_bNeverSleepTimeout; }
void SetNeverSleepTimeout(bool value);

inline ANTI_ALIASING AntiAliasing() { return m_OptionData.m_eAntiAliasing; }
void SetAntiAliasing(ANTI_ALIASING value);

inline TARGET_FRAME_RATE TargetFrameRate() { return m_OptionData.m_eTargetFrameRate; }
void SetTargetFrameRate(TARGET_FRAME_RATE value);

inline RESOLUTION_TYPE ResolutionType() { return m_OptionData.m_eResolutionType; }
void SetResolutionType(RESOLUTION_TYPE value);

inline bool PostEffect() { return m_OptionData.m_ePostEffect; }
void SetPostEffect(bool value);

inline bool MotionBlur() { return m_OptionData.m_eMotionBlur; }
void SetMotionBlur(bool value);

inline bool Shadow() { return m_OptionData.m_eShadow; }
void SetShadow(bool value);

inline bool AfterImage() { return m_OptionData.m_eAfterImage; }
inline void SetAfterImage(bool value) { m_OptionData.m_eAfterImage = value; }

inline bool SoundBackground() { return m_OptionData.m_bSoundBackground; }
void SetSoundBackground(bool value);

inline bool SoundBgm() { return m_OptionData.m_bSoundBgm; }
void SetSoundBgm(bool value);

inline float SoundBgmVolume() { return m_OptionData.m_fSoundBgmVolume; }
void SetSoundBgmVolume(float value);

inline bool SoundEffect() { return m_OptionData.m_bSoundEffect; }
inline void SetSoundEffect(bool value) { m_OptionData.m_bSoundEffect = value; }

inline float SoundEffectVolume() { return m_OptionData.m_fSoundEffectVolume; }
inline void SetSoundEffectVolume(float value) { m_OptionData.m_fSoundEffectVolume = value; }

inline bool SoundVoice() { return m_OptionData.m_bSoundVoice; }
inline void SetSoundVoice(bool value) { m_OptionData.m_bSoundVoice = value; }

inline float SoundVoiceVolume() { return m_OptionData.m_fSoundVoiceVolume; }
inline void SetSoundVoiceVolume(float value) { m_OptionData.m_fSoundVoiceVolume = value; }

inline VOICE_LANGUAGE_TYPE VoiceLanguageType() { return m_OptionData.m_eVoiceLanguageType; }
void SetVoiceLanguageType(VOICE_LANGUAGE_TYPE value);

inline bool AutoMode() { return m_OptionData.m_bAutoMode; }
inline void SetAutoMode(bool value) { m_OptionData.m_bAutoMode = value; }

inline GAME_SPEED_TYPE GameSpeedType() { return m_OptionData.m_eGameSpeedType; }
inline void SetGameSpeedType(GAME_SPEED_TYPE value) { m_OptionData.m_eGameSpeedType = value; }

inline HIDE_LOBBY_UI_TYPE HideLobbyUIType() { return m_OptionData.m_eHideLobbyUIType; }
void SetHideLobbyUIType(HIDE_LOBBY_UI_TYPE value);

inline bool TouchEffect() { return m_OptionData.m_bTouchEffect; }
void SetTouchEffect(bool value);

inline SKILL_SKIP_TYPE SkipSkillType() { return m_OptionData.m_eSkipSkillType; }
inline void SetSkipSkillType(SKILL_SKIP_TYPE value) { m_OptionData.m_eSkipSkillType = value; }

inline STORY_SKIP_TYPE SkipStoryType() { return m_OptionData.m_eSkipStoryType; }
void SetSkipStoryType(STORY_SKIP_TYPE value);

inline int DayOfYearStorySkipDay() { return m_OptionData.m_nDayOfYearStorySkip; }
inline void SetDayOfYearStorySkipDay(int value) { m_OptionData.m_nDayOfYearStorySkip = value; }

inline const std::string& ID() { return m_OptionData.m_strID; }
inline void SetID(std::string value) { m_OptionData.m_strID = std::move(value); }

inline const std::string& PW() { return m_OptionData.m_strPW; }
inline void SetPW(std::string value) { m_OptionData.m_strPW = std::move(value); }

inline int DungeonID() { return m_OptionData.m_nDungeonID; }
inline void SetDungeonID(int value) { m_OptionData.m_nDungeonID = value; }

inline bool Tutorial() { return m_OptionData.m_bTutorial; }
inline void SetTutorial(bool value) { m_OptionData.m_bTutorial = value; }

inline bool BattleWinResultCharacter() { return m_OptionData.m_bBattleWinResultCharacter; }
inline void SetBattleWinResultCharacter(bool value) { m_OptionData.m_bBattleWinResultCharacter = value; }

inline bool BattleOptionShow() { return m_OptionData.m_bBattleOptionShow; }
inline void SetBattleOptionShow(bool value) { m_OptionData.m_bBattleOptionShow = value; }

inline bool LobbyPresetRandom() { return m_OptionData.m_bLobbyPresetRandom; }
inline void SetLobbyPresetRandom(bool value) { m_OptionData.m_bLobbyPresetRandom = value; }

// Reminders. Each is on only while the switches above it are; the `Real` ones give the switch alone.

inline bool PushAll() { return m_OptionData.m_bPushAll; }
inline void SetPushAll(bool value) { m_OptionData.m_bPushAll = value; }

inline bool PushStamina() { return PushAll() && m_OptionData.m_bPushStamina; }
void SetPushStamina(bool value);

inline bool PushPVP() { return PushAll() && m_OptionData.m_bPushPVP; }
void SetPushPVP(bool value);

inline bool PushAether() { return PushAll() && m_OptionData.m_bPushAether; }
void SetPushAether(bool value);

inline bool PushDetachment() { return PushAll() && m_OptionData.m_bPushDetachment; }
inline void SetPushDetachment(bool value) { m_OptionData.m_bPushDetachment = value; }

inline bool PushDay() { return PushAll() && m_OptionData.m_bPushSystem; }
inline bool RealPushDay() { return m_OptionData.m_bPushSystem; }
inline void SetPushDay(bool value) { m_OptionData.m_bPushSystem = value; }

inline bool PushEvent() { return PushDay() && m_OptionData.m_bPushEvent; }
inline void SetPushEvent(bool value) { m_OptionData.m_bPushEvent = value; }

inline bool PushNight() { return PushDay() && m_OptionData.m_bPushNight; }
inline bool RealPushNight() { return m_OptionData.m_bPushNight; }
inline void SetPushNight(bool value) { m_OptionData.m_bPushNight = value; }

inline bool PushLimitedPersonalShop() { return PushAll() && m_OptionData.m_bPushLimitedShop; }
void SetPushLimitedPersonalShop(bool value);

/// Whether the screen is narrower than 16:9.
bool IsTablet();

/// While the developers' login is shown, messages are not scrambled. Not stored.
bool DevLogin();
void SetDevLogin(bool on);

/// Whether the story has not been skipped yet today.
bool DayFirstSkipStoryCheck();

// Applying the options to the engine and the managers

void OnLoad();
/// The quality preset that the game runs at.
void DefaultBasicSettings();
void SetNeverSleepTimeout();
void SetTargetFrameRate();
void SetAntiAliasing();
void SetPostEffect();
void SetMotionBlur();
void SetShadow();
void SetShadowDistance(int distance);
inline void RestoreShadowDistance() { SetShadowDistance(DEFAULT_SHADOW_DISTANCE); }
void SetSoundBgm();
void SetVoiceLanguageType();
void SetHideLobbyUIType();
void SetTouchEffect();

/// Gives the screen the size that the option asks for, at its present shape.
void SetScreenResolution();

/// After the screen has changed its size. A window keeps the size that the player gave it.
void ResetScreenResolution();

// Each of these cancels its reminders, and schedules them anew if they are on and still due.

void SetPushStamina();
void SetPushPVP();
void SetPushAether();
void SetPushDetachment();
void SetPushLimitedPersonalShop();
void SetPushDormancyUser();
void CheckUseTicket(const WSTicketData& ticket);

// Choices for one character or team. A change is saved at once.

CCharacterOption GetCharacterOption(int64_t characterUid);
void SetCharacterOption(const CCharacterOption& option);

/// Nothing unless four different slots are stored.
std::optional<std::vector<int>> GetChainSequence(int teamIndex);
void SetChainSequence(int teamIndex, const std::vector<int>& sequence);
void RemoveChainSequence(int teamIndex);

// This build is for the Linux desktop.

constexpr const char* Platform() { return "Linux"; }
constexpr bool IsAndroid() { return false; }
constexpr bool IsiOS() { return false; }
constexpr bool IsWindows() { return false; }

/// Only phones are graded, from 0 to 2.
constexpr int CheckDevicePerfomanceLevel() { return 0; }

}  // namespace COption
