/*
 * Turns a character, a situation and the current voice language into the file name of one line and
 * hands it to CSoundManager. Names are drawn from lists in the trust tables, and the language and
 * character folders are put in front; an empty name stands for silence and never gets a folder.
 * The play functions here differ mainly in whether they cut off a running voice, and only
 * PlaySoundVoicePrevStop and PlayLobbyBirthDay note who spoke last. PlaySoundVoiceBattle keeps the
 * latest skill line of each character, which GetVoiceEtcName reads later to pick an extra line
 * with the same ending.
 */
#include "assets/voice_manager.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/characters/character_records.h"
#include "data/characters/trust_tables.h"
#include "engine/scene/random.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/player.h"
#include "scenes/scene_manager.h"

namespace {

constexpr size_t VoiceSuffixLength = 3;

// A null or empty list gives -1, which LineAt turns into silence, so callers can pass the result
// on unchecked.
int RandomLineIndex(const CVoiceManager::Lines* lines) {
    return lines && !lines->empty() ? Random::Presentation().Range(0, int(lines->size())) : -1;
}

// Accepts any index. The bounds are compared as signed numbers, so -1 is not mistaken for a huge
// position.
std::string LineAt(const CVoiceManager::Lines* lines, int index) {
    return lines && index >= 0 && index < std::ssize(*lines) ? (*lines)[size_t(index)] : std::string();
}

// A mute value of 0 and trust lines return before the draw, so they use up no random number.
bool DrawsSilence(int mutePercent, bool isTrust) {
    return mutePercent != 0 && !isTrust && Random::Presentation().Range(0, 100) < mutePercent;
}

// Keeps silence empty: with the folder in front, an empty line would become a path such as
// "English/12/" and no longer pass for silence.
std::string InVoiceFolder(int characterId, std::string_view line) {
    return line.empty() ? std::string() : CVoiceManager::GetFilePath(characterId).append(line);
}

// The last three characters, so "attack_03" gives "_03". A line of three characters or fewer has
// no suffix, which also means that a suffix is either empty or exactly three long.
std::string_view VoiceSuffixOf(std::string_view line) {
    return line.size() > VoiceSuffixLength ? line.substr(line.size() - VoiceSuffixLength) : std::string_view();
}

/// These two cut in on whoever is speaking.
bool IsInterruptingSkill(VOICE_TYPE type) { return type == VOICE_TYPE::VT_SKILL05 || type == VOICE_TYPE::VT_SKILL06; }

// The skill lines whose ending a later extra line may follow. VT_SKILL05 and VT_SKILL06 are not
// among them and leave the remembered line as it was.
bool IsRememberedInBattle(VOICE_TYPE type) {
    using enum VOICE_TYPE;
    return type == VT_SKILL01 || type == VT_SKILL02 || type == VT_SKILL03 || type == VT_SKILL_BURST_USE ||
           type == VT_SKILL07;
}

}  // namespace

// Names and paths

COption::VOICE_LANGUAGE_TYPE CVoiceManager::VoiceLanguageType() { return COption::VoiceLanguageType(); }

std::string CVoiceManager::GetCountryPath(COption::VOICE_LANGUAGE_TYPE language) {
    using enum COption::VOICE_LANGUAGE_TYPE;
    return language == KOREAN ? "kr" : language == ENGLISH ? "en" : "jp";
}

std::string CVoiceManager::GetCountryEditorPath() {
    using enum COption::VOICE_LANGUAGE_TYPE;
    const COption::VOICE_LANGUAGE_TYPE language = VoiceLanguageType();
    return language == KOREAN ? "Korean/" : language == JAPANESE ? "Japanese/" : "English/";
}

std::string CVoiceManager::GetFilePath(int characterId) {
    return Format("{0}{1}/", GetCountryEditorPath(), characterId);
}

std::string CVoiceManager::GetFilePath(Row<CVoiceTemplet> voice) { return GetFilePath(voice->ID); }

// Takes the speaker from between the first and the last slash: bundle "voice" and file
// "English/12/hello_01" give "voice/12.en" when the voice language is English. The ending comes
// from the current option, not from the folder in the file name. With fewer than two slashes the
// speaker is empty.
std::string CVoiceManager::GetBundlePath(std::string_view bundleName, std::string_view fileName) {
    const size_t first = fileName.find('/');
    const size_t last = fileName.rfind('/');
    const std::string_view speaker = first < last ? fileName.substr(first + 1, last - first - 1) : std::string_view();
    return Format("{0}/{1}.{2}", bundleName, speaker, GetCountryPath(VoiceLanguageType()));
}

std::string CVoiceManager::GetCVID(Row<CCharacterTemplet> character) {
    return Format("{0}_{1}", character->CVNameIDSymbol, GetCountryPath(VoiceLanguageType()));
}

// The number is padded to two digits, so type 5 asks for "SYS_VOICE_TYPE_05".
std::string CVoiceManager::GetVoiceTypeName(VOICE_TYPE type) {
    return GetML(Format("SYS_VOICE_TYPE_{0:D2}", int(type)));
}

const CVoiceManager::Lines* CVoiceManager::GetVoiceTypeList(int characterId, VOICE_TYPE type) {
    const Row<CVoiceTemplet> voice = TrustTables::Instance().GetVoiceTemplet(characterId);
    return voice ? voice->VoiceList(type) : nullptr;
}

// The list may be null for this type; GetRandomVoiceNameByList treats that as silence, like a
// missing record.
std::string CVoiceManager::GetVoiceName(int characterId, VOICE_TYPE type) {
    const Row<CVoiceTemplet> voice = TrustTables::Instance().GetVoiceTemplet(characterId);
    if (!voice) return {};
    return InVoiceFolder(characterId, GetRandomVoiceNameByList(voice->VoiceList(type), voice->MuteValue(type)));
}

// Neither the mute value nor chance plays a part here: the same index gives the same line, and one
// outside the list gives silence.
std::string CVoiceManager::GetVoiceNameIndex(int characterId, VOICE_TYPE type, int index) {
    return InVoiceFolder(characterId, LineAt(GetVoiceTypeList(characterId, type), index));
}

std::string CVoiceManager::GetVoiceEtcName(int characterId, int etcId) const {
    const Row<CVoiceEtcTemplet> extra = TrustTables::Instance().GetVoiceEtcTemplet(etcId);
    if (!extra) return {};

    // The remembered name includes its folders, but the suffix is read from the end, so they do
    // not matter. A character who has no entry yet, or whose last skill line was silent, has no
    // suffix and gets a random line.
    const auto latest = m_latestVoiceNameInBattle.find(characterId);
    const std::string_view suffix = latest == m_latestVoiceNameInBattle.end() ? "" : VoiceSuffixOf(latest->second);
    if (!extra->KeepIndex || suffix.empty())
        return InVoiceFolder(characterId, GetRandomVoiceNameByList(&extra->VoiceFileList, 0));
    // The first character of the suffix is replaced by an underscore: "_03" stays "_03", while
    // "a03" is looked up as "_03". The mute value of 0 means that extra lines are not silenced by
    // chance.
    return InVoiceFolder(characterId, GetVoiceNameBySuffix(&extra->VoiceFileList, Format("_{0}", suffix.substr(1)), 0));
}

std::string CVoiceManager::GetVoiceEtcNameIndex(int characterId, int etcId, int index) {
    const Row<CVoiceEtcTemplet> extra = TrustTables::Instance().GetVoiceEtcTemplet(etcId);
    return extra ? InVoiceFolder(characterId, LineAt(&extra->VoiceFileList, index)) : std::string();
}

std::string CVoiceManager::GetRandomVoiceNameByList(const Lines* lines, int mutePercent, bool isTrust) {
    if (!lines || lines->empty() || DrawsSilence(mutePercent, isTrust)) return {};
    return LineAt(lines, RandomLineIndex(lines));
}

std::string CVoiceManager::GetVoiceNameBySuffix(const Lines* lines, std::string_view suffix, int mutePercent,
                                                bool isTrust) {
    if (!lines || lines->empty()) return {};

    // Drawn even when a match is found, so the number of random draws does not depend on the
    // match.
    const int fallback = RandomLineIndex(lines);
    // Compares the suffix of each line and takes the first that fits. An empty suffix is kept out
    // of the search because it would match any line too short to have one.
    const auto match = suffix.empty() ? lines->end() : std::ranges::find(*lines, suffix, VoiceSuffixOf);
    if (DrawsSilence(mutePercent, isTrust)) return {};
    return match != lines->end() ? *match : LineAt(lines, fallback);
}

int CVoiceManager::GetRamdomVoiceTypeCount(int characterId, VOICE_TYPE type) {
    return RandomLineIndex(GetVoiceTypeList(characterId, type));
}

std::string CVoiceManager::ChooseLine(int characterId, VOICE_TYPE type, int etcId) const {
    return type == VOICE_TYPE::VT_ETC ? GetVoiceEtcName(characterId, etcId) : GetVoiceName(characterId, type);
}

// Playing

Handle<AudioSource> CVoiceManager::PlaySoundVoicePrevStop(int characterId, VOICE_TYPE type, Handle<Node> target,
                                                          int etcId) {
    // A silent draw returns before anything changes: the running voice goes on, and the record of
    // the previous speaker still describes it.
    const std::string line = ChooseLine(characterId, type, etcId);
    if (line.empty()) return nullptr;

    m_nPrevSoundCharID = characterId;
    m_ePrevVoiceType = type;
    return m_PrevVoiceSource = CSoundManager::Instance()->PlaySoundVoicePrevStop(line, target);
}

// Leaves the record of the previous speaker alone, so PlayLobbyBirthDay does not recognise lines
// started here.
Handle<AudioSource> CVoiceManager::PlaySoundVoice(int characterId, VOICE_TYPE type, Handle<Node> target, int etcId) {
    const std::string line = ChooseLine(characterId, type, etcId);
    const Handle<CSoundManager> sound = CSoundManager::Instance();
    return IsInterruptingSkill(type) ? sound->PlaySoundVoicePrevStop(line, target)
                                     : sound->PlaySoundVoice(line, target);
}

Handle<AudioSource> CVoiceManager::PlaySoundVoiceTrust(int characterId, VOICE_TYPE type, Handle<Node> target,
                                                       int etcId) {
    return CSoundManager::Instance()->PlaySoundVoicePrevStop(ChooseLine(characterId, type, etcId), target);
}

Handle<AudioSource> CVoiceManager::PlaySoundVoiceWhenNotPlay(int characterId, VOICE_TYPE type, Handle<Node> target,
                                                             int etcId) {
    return CSoundManager::Instance()->PlaySoundVoiceWhenNotPlay(ChooseLine(characterId, type, etcId), target);
}

// The index counts from 0 in the type's own list, or in the list of the extra record when the type
// is VT_ETC.
Handle<AudioSource> CVoiceManager::PlaySoundVoiceIndex(int characterId, VOICE_TYPE type, int index, Handle<Node> target,
                                                       int etcId) {
    const std::string line = type == VOICE_TYPE::VT_ETC ? GetVoiceEtcNameIndex(characterId, etcId, index)
                                                        : GetVoiceNameIndex(characterId, type, index);
    return CSoundManager::Instance()->PlaySoundVoicePrevStop(line, target);
}

// The name is a clip within the character's folder, without language or id; an empty one stays
// silent.
Handle<AudioSource> CVoiceManager::PlaySoundVoiceName(int characterId, std::string_view name, bool onlyWhenSilent) {
    const std::string line = InVoiceFolder(characterId, name);
    const Handle<CSoundManager> sound = CSoundManager::Instance();
    return onlyWhenSilent ? sound->PlaySoundVoiceWhenNotPlay(line) : sound->PlaySoundVoicePrevStop(line);
}

// Cutscene clips share one folder per language instead of one per character: "intro_01" becomes
// "English/CutScene/intro_01".
Handle<AudioSource> CVoiceManager::PlaySoundCutSceneVoiceName(std::string_view name) {
    if (name.empty()) return nullptr;
    return CSoundManager::Instance()->PlaySoundVoicePrevStop(Format("{0}CutScene/{1}", GetCountryEditorPath(), name));
}

Handle<AudioSource> CVoiceManager::PlaySoundVoiceBattle(int characterId, VOICE_TYPE type, Handle<Node> target,
                                                        int etcId) {
    // The line must be chosen before the entry below is touched, since GetVoiceEtcName reads the
    // same map to find the suffix.
    const std::string line = ChooseLine(characterId, type, etcId);
    // Creates an empty entry for a character who has not spoken yet, which GetVoiceEtcName treats
    // like no entry at all.
    std::string& latest = m_latestVoiceNameInBattle[characterId];
    if (IsRememberedInBattle(type)) {
        // A silent draw is stored too. It clears the old suffix, so the next extra line is random
        // rather than matched to a skill line from earlier.
        latest = line;
        CDebug::Log("PlaySoundVoiceBattle CHANGE " + line);
    }
    CDebug::LogFormat("PlaySoundVoiceBattle vt:{0} ch:{1} etcid:{2} => {3} [suffix:{4}]", type, characterId, etcId,
                      line, VoiceSuffixOf(latest));

    const Handle<CSoundManager> sound = CSoundManager::Instance();
    // Outside QTM these two skills take the ordinary path below, unlike in PlaySoundVoice, where
    // they always cut in.
    if (IsInterruptingSkill(type) && CPlayer::IsQTM()) return sound->PlaySoundVoicePrevStop(line, target);
    // A last word has to outlast the character's own node.
    if (type == VOICE_TYPE::VT_DEATH) return sound->PlaySoundVoicePrevStop(line);
    return sound->PlaySoundVoice(line, target);
}

bool CVoiceManager::PlayLobbyBirthDay(int characterId, Handle<Node> target) {
    constexpr VOICE_TYPE Birthday = VOICE_TYPE::VT_BIRTHDAY_MESSAGE;
    // The source is tested first because it is null until a line has been played through this
    // record.
    const bool isSpeaking = m_PrevVoiceSource && m_PrevVoiceSource->IsPlaying();
    // All three must hold for a refusal: another character, another kind of line or a finished one
    // lets the greeting start.
    if (isSpeaking && m_ePrevVoiceType == Birthday && m_nPrevSoundCharID == characterId) return false;

    m_nPrevSoundCharID = characterId;
    m_ePrevVoiceType = Birthday;
    m_PrevVoiceSource = CSoundManager::Instance()->PlaySoundVoicePrevStop(GetVoiceName(characterId, Birthday), target);
    return true;
}

// The voice language

void CVoiceManager::SetVariant() {
    // Does nothing while there is no resource manager or it has no resources yet.
    const Handle<CResourceManager> resources = CResourceManager::Instance();
    if (resources && resources->Resources) resources->InitActiveVariants();
}

// The variants are set before the restart, so that what the restart brings up finds those of the
// new language.
void CVoiceManager::MoveToIntro() {
    SetVariant();
    CSceneManager::Instance().Restart();
}
