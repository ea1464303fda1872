#pragma once

#include "base/pointers.h"
#include "data/characters/character_records.h"
#include "data/characters/trust_records.h"
#include "data/characters/voice_enums.h"
#include "engine/audio/audio_source.h"
#include "foundation/option.h"
#include "foundation/singleton.h"

#include <map>

class CCharacterData;
struct CCharacterTemplet;
struct CVoiceTemplet;

/// Decides what a character says in a situation and in which language, and runs the lobby's idle lines. A line's file
/// name is "Language/voice id/clip"; an empty one is silence.
class CVoiceManager : public CSingletonBehaviour<CVoiceManager> {
public:
    using Lines = std::vector<std::string>;
    using Characters = std::vector<Shared<CCharacterData>>;

    static constexpr float RANDOM_IDLE_VOICE_TERM_MIN = 40;
    static constexpr float RANDOM_IDLE_VOICE_TERM_MAX = 60;
    static constexpr int LOBBY_VIEW_MAX_COUNT = 3;

    /// The voice languages that the options offer.
    bool IsVoiceKorean = true;
    bool IsVoiceEnglish = true;
    bool IsVoiceJapanese = true;

    /// The start-up calls it; there is nothing to prepare.
    void Initialize() {}

    // Names and paths

    static COption::VOICE_LANGUAGE_TYPE VoiceLanguageType();
    /// "kr", "en" or "jp".
    static std::string GetCountryPath(COption::VOICE_LANGUAGE_TYPE language);
    /// The current language's folder, such as "English/".
    static std::string GetCountryEditorPath();
    static std::string GetFilePath(int characterId);
    static std::string GetFilePath(Row<CVoiceTemplet> voice);
    static std::string GetBundlePath(std::string_view bundleName, std::string_view fileName);

    /// The text key of the voice actor's name in the current voice language.
    static std::string GetCVID(Row<CCharacterTemplet> character);
    static std::string GetVoiceTypeName(VOICE_TYPE type);

    /// Null without a record, or for a type that has no list.
    static const Lines* GetVoiceTypeList(int characterId, VOICE_TYPE type);

    /// A random line, or silence as often as the record says.
    static std::string GetVoiceName(int characterId, VOICE_TYPE type);
    static std::string GetVoiceNameIndex(int characterId, VOICE_TYPE type, int index);

    /// A record that keeps the index follows the character's last skill line: "_03" after "_03".
    std::string GetVoiceEtcName(int characterId, int etcId) const;
    static std::string GetVoiceEtcNameIndex(int characterId, int etcId, int index);

    static std::string GetRandomVoiceNameByList(const Lines* lines, int mutePercent, bool isTrust = false);
    static std::string GetVoiceNameBySuffix(const Lines* lines, std::string_view suffix, int mutePercent,
                                            bool isTrust = false);

    /// A random index into the type's list; -1 if it has no lines.
    static int GetRamdomVoiceTypeCount(int characterId, VOICE_TYPE type);

    // Playing. Each gives the channel, or null for silence. `etcId` counts only with `VT_ETC`.

    Handle<AudioSource> PlaySoundVoicePrevStop(int characterId, VOICE_TYPE type, Handle<Node> target = nullptr,
                                               int etcId = 0);
    Handle<AudioSource> PlaySoundVoice(int characterId, VOICE_TYPE type, Handle<Node> target = nullptr, int etcId = 0);
    Handle<AudioSource> PlaySoundVoiceTrust(int characterId, VOICE_TYPE type, Handle<Node> target = nullptr,
                                            int etcId = 0);
    Handle<AudioSource> PlaySoundVoiceWhenNotPlay(int characterId, VOICE_TYPE type, Handle<Node> target = nullptr,
                                                  int etcId = 0);
    Handle<AudioSource> PlaySoundVoiceIndex(int characterId, VOICE_TYPE type, int index, Handle<Node> target = nullptr,
                                            int etcId = 0);
    Handle<AudioSource> PlaySoundVoiceName(int characterId, std::string_view name, bool onlyWhenSilent = false);
    Handle<AudioSource> PlaySoundCutSceneVoiceName(std::string_view name);
    Handle<AudioSource> PlaySoundVoiceBattle(int characterId, VOICE_TYPE type, Handle<Node> target = nullptr,
                                             int etcId = 0);

    /// False while the same character is still saying it.
    bool PlayLobbyBirthDay(int characterId, Handle<Node> target = nullptr);

    // The lobby. Random picks avoid the previous speaker where they can.

    void PlayLobbyGreet();
    void PlayLobbyGreet(int characterId);
    void PlayLobbyVoice(VOICE_TYPE type);
    void PlayLobbyIdleVoice();
    void StopLobbyPrevSoundVoice(int characterId);

    /// 0 if there is nobody.
    int GetLobbyCharID() const;
    Shared<CCharacterData> GetLobbyRandomIndex() const;
    Shared<CCharacterData> GetDeckRandomIndex() const;
    /// -1 if there is nobody.
    int GetDeckRandomIndex(const std::vector<int>& characterIds) const;
    Shared<CCharacterData> GetRandomCharacterDataWithoutPrev(Characters characters) const;
    int GetRandomVoiceCharacterIDWithoutPrev(std::vector<int> characterIds) const;

    // Idle lines: one every 40 to 60 seconds without a touch.

    /// From random characters of the lobby.
    void SetLobbyIdle();
    /// From that character.
    void SetCharacterInfo(int characterId);
    void EndIdleVoice();
    void EndTouchCheck();
    void PauseLobbyIdleVoice() { EndTouchCheck(); }
    void ResumeLobbyIdleVoice();
    void ResetDelayTime();

    // After a change of the voice language

    static void SetVariant();
    static void MoveToIntro();

private:
    void Update() override;

    std::string ChooseLine(int characterId, VOICE_TYPE type, int etcId) const;
    void SetRandomVoice();
    Routine CoIdleVoice();

    int m_nPrevSoundCharID = 0;
    VOICE_TYPE m_ePrevVoiceType = VOICE_TYPE::VT_ETC;
    Handle<AudioSource> m_PrevVoiceSource;
    int m_nCurrentIdleCharID = 0;
    RoutineHandle m_IdleRoutine;
    bool m_bCheckTouch = false;
    bool m_bIsDeckRandom = false;
    bool m_bIsRandomTime = false;
    std::map<int, std::string> m_latestVoiceNameInBattle;
};
