// CVoiceManager: who speaks in the lobby, and the idle lines.

#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/items/item_tables.h"
#include "engine/input/input.h"
#include "engine/scene/random.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/lobby_custom.h"
#include "player/player.h"
#include "player/player_queries.h"

namespace {

/// A touch that has restarted the idle timer does not count again for this long.
constexpr float TouchRestSeconds = 0.2f;

Shared<CLobbyCustomData> LobbyInUse() { return CPlayer::LobbyCustom().m_LobbyCustomDataTemp; }

/// Some backgrounds come with a speaker of their own; 0 for the others.
int SpeakerOfBackground(int backgroundId) {
    const Row<CLobbyCustomResourceTemplet> background =
        ItemTables::Instance().GetLobbyCustomResourceTemplet(backgroundId);
    if (!background) return 0;

    // The speaker of a side story is not in the background's row but in the story's, found through
    // SideStoryID; a missing story gives 0 as well.
    if (background->Type == LobbyCustomResourceType::LRT_SIDESTORY) {
        const Row<CSideStoryTemplet> story =
            DungeonGroupTables::Instance().GetSideStoryTemplet(background->SideStoryID);
        return story ? story->CharacterID : 0;
    }
    const std::vector<int>& special = background->SpecialCharacterIDsList;
    return background->Type == LobbyCustomResourceType::LRT_SPECIAL && !special.empty() ? special.front() : 0;
}

// Picks at random among those who did not speak last. With 7 as the last speaker, {7, 9} always
// gives 9, while {7} still gives 7. An id listed twice has twice the chance.
template <class T, class IsPrevious>
T PickSpeaker(std::vector<T> speakers, T nobody, IsPrevious isPrevious) {
    if (speakers.empty()) return nobody;
    // Erasing only when somebody else is left keeps the list from becoming empty, which the random
    // index below relies on.
    if (!std::ranges::all_of(speakers, isPrevious)) std::erase_if(speakers, isPrevious);
    return speakers[size_t(Random::Presentation().Range(0, int(speakers.size())))];
}

// A returning player is greeted as such even on a birthday. Otherwise the local hour picks the
// line: 13 / 6 is 2, so the value two after VT_LOBBY_GREET01. The four greetings must therefore
// stay consecutive in the enum.
VOICE_TYPE GreetingOfTheMoment() {
    if (CPlayer::ActivityState == ACTIVITY_STATE_TYPE::AST_RETURN) return VOICE_TYPE::VT_LOBBY_COME_BACK;
    if (CPlayer::IsBirthDay()) return VOICE_TYPE::VT_BIRTHDAY_MESSAGE;

    // One for each quarter of the day.
    return VOICE_TYPE(int(VOICE_TYPE::VT_LOBBY_GREET01) + Time::UtcNow().ToLocalTime().Hour() / 6);
}

}  // namespace

Shared<CCharacterData> CVoiceManager::GetRandomCharacterDataWithoutPrev(Characters characters) const {
    // Empty entries have to go first, since the comparison below dereferences each one.
    std::erase_if(characters, [](const Shared<CCharacterData>& character) { return !character; });
    return PickSpeaker(std::move(characters), {},
                       [&](const auto& one) { return one->VoiceCharacterID() == m_nPrevSoundCharID; });
}

// An id of 0 stands for nobody and is dropped. If no id is left the answer is -1, not the 0 that
// GetLobbyCharID gives.
int CVoiceManager::GetRandomVoiceCharacterIDWithoutPrev(std::vector<int> characterIds) const {
    std::erase(characterIds, 0);
    return PickSpeaker(std::move(characterIds), -1, [&](int id) { return id == m_nPrevSoundCharID; });
}

Shared<CCharacterData> CVoiceManager::GetLobbyRandomIndex() const {
    const Shared<CLobbyCustomData> lobby = LobbyInUse();
    if (!lobby) return nullptr;

    Characters characters;
    for (const int id : lobby->m_SelectCharIDs) {
        const Row<CCharacterTemplet> record = CharacterTables::Instance().GetCharacterTemplet(id);
        // Ids without a record and figures never become speakers.
        if (record && record->Type != CHARACTER_TYPE::CT_FIGURE)
            characters.push_back(CPlayer::CharacterInventory().GetCharacterByID(id));
    }
    return GetRandomCharacterDataWithoutPrev(std::move(characters));
}

// A background's own speaker comes before the selected characters, and is returned even if it also
// spoke last; only the random choice avoids repeats. 0 means that nobody can speak.
int CVoiceManager::GetLobbyCharID() const {
    const Shared<CLobbyCustomData> lobby = LobbyInUse();
    if (const int speaker = lobby ? SpeakerOfBackground(lobby->m_SelectBGOID) : 0) return speaker;

    const Shared<CCharacterData> character = GetLobbyRandomIndex();
    return character ? character->VoiceCharacterID() : 0;
}

Shared<CCharacterData> CVoiceManager::GetDeckRandomIndex() const {
    const Shared<CCharacterDeck> team = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon);
    Characters members;
    // Without a team the loop does not run, and the empty list gives a null character.
    for (int slot = 0; team && slot < LOBBY_VIEW_MAX_COUNT; ++slot)
        members.push_back(team->GetCharacterDataByIndex(slot, false));
    return GetRandomCharacterDataWithoutPrev(std::move(members));
}

int CVoiceManager::GetDeckRandomIndex(const std::vector<int>& characterIds) const {
    return GetRandomVoiceCharacterIDWithoutPrev(characterIds);
}

void CVoiceManager::PlayLobbyGreet() {
    if (const int characterId = GetLobbyCharID()) PlayLobbyGreet(characterId);
}

void CVoiceManager::PlayLobbyGreet(int characterId) { PlaySoundVoicePrevStop(characterId, GreetingOfTheMoment()); }

void CVoiceManager::PlayLobbyVoice(VOICE_TYPE type) {
    if (const Shared<CCharacterData> character = GetLobbyRandomIndex())
        PlaySoundVoicePrevStop(character->VoiceCharacterID(), type);
}

void CVoiceManager::PlayLobbyIdleVoice() {
    // In lobby mode the speaker is chosen anew for each line; after SetCharacterInfo it stays the
    // one character given there.
    const int characterId = m_bIsDeckRandom ? GetLobbyCharID() : m_nCurrentIdleCharID;
    if (characterId == 0) return;

    PlaySoundVoiceWhenNotPlay(characterId,
                              CPlayer::IsBirthDay() ? VOICE_TYPE::VT_BIRTHDAY_MESSAGE : VOICE_TYPE::VT_LOBBY_IDLE);
}

void CVoiceManager::StopLobbyPrevSoundVoice(int characterId) {
    // Remembering the character here makes the next random choice pass over it when there is
    // another.
    m_nPrevSoundCharID = characterId;
    CSoundManager::Instance()->StopPrevSoundVoice();
    m_PrevVoiceSource = nullptr;
    m_ePrevVoiceType = VOICE_TYPE::VT_ETC;
}

void CVoiceManager::SetLobbyIdle() {
    m_bIsDeckRandom = m_bIsRandomTime = true;
    ResetDelayTime();
}

void CVoiceManager::SetCharacterInfo(int characterId) {
    m_bIsDeckRandom = false;
    m_bIsRandomTime = true;
    m_nCurrentIdleCharID = characterId;
    ResetDelayTime();
}

// Ends idle lines until SetLobbyIdle or SetCharacterInfo is called: with m_bIsRandomTime off,
// ResumeLobbyIdleVoice does nothing. The sound manager may already be gone, hence the check.
void CVoiceManager::EndIdleVoice() {
    EndTouchCheck();
    m_nCurrentIdleCharID = 0;
    m_bIsRandomTime = false;
    if (!CSoundManager::IsNull()) CSoundManager::Instance()->StopPrevSoundVoice();
}

// Only a pause: m_bIsRandomTime is left alone, so ResumeLobbyIdleVoice can start the timer again.
// Clearing the touch flag keeps Update from restarting it before that.
void CVoiceManager::EndTouchCheck() {
    m_bCheckTouch = false;
    m_IdleRoutine.Stop();
}

void CVoiceManager::ResumeLobbyIdleVoice() {
    if (m_bIsRandomTime) ResetDelayTime();
}

void CVoiceManager::ResetDelayTime() {
    m_IdleRoutine.Stop();
    SetRandomVoice();
}

void CVoiceManager::SetRandomVoice() { m_IdleRoutine = Run(CoIdleVoice()); }

// Touches are ignored during the first rest, then each line waits for a newly drawn interval. The
// first line thus comes after the rest plus one interval, not at once.
Routine CVoiceManager::CoIdleVoice() {
    co_await WaitSeconds(TouchRestSeconds);
    m_bCheckTouch = true;
    while (m_bIsRandomTime) {
        co_await WaitSeconds(Random::Presentation().Range(RANDOM_IDLE_VOICE_TERM_MIN, RANDOM_IDLE_VOICE_TERM_MAX));
        PlayLobbyIdleVoice();
    }
}

// A touch starts the idle wait over. While a finger stays down, the flag comes back after each
// rest of 0.2 seconds and the routine is restarted again, so the wait for a line begins anew until
// the finger lifts.
void CVoiceManager::Update() {
    if (!m_bCheckTouch || Input::TouchCount() == 0) return;

    m_bCheckTouch = false;
    ResetDelayTime();
}
