/*
 * Drives the sound and voice managers over scratch content and a stepped clock, then reads the
 * audio sources they play on. A typical test loads the table rows it needs, asks a manager to
 * play, steps time past or into a fade, and checks the clip, volume and position of a named
 * channel. The managers, the options, the player data and the clock are reached through static
 * access, so several tests save a value first and put it back at the end. The step lengths are
 * chosen against clip lengths of 5 and 0.5 seconds.
 */
#include "assets/audio_listener.h"
#include "assets/content_test.h"
#include "assets/sound_manager.h"
#include "assets/sound_type.h"
#include "assets/voice_manager.h"
#include "data/templet_type.h"
#include "engine/animation/animation_xml.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/lobby_custom.h"
#include "player/lobby_custom_data.h"
#include "player/player.h"
#include "presentation/character/character.h"
#include "scenes/scene_manager.h"

namespace {

class Sounds : public TableTest {
protected:
    // The 5-second clips outlast the fades, while the half-second Opening lets a test run past a
    // whole intro in one short step. The voice files lie in the Japanese folder, so that language
    // has to be chosen for the voice tests to find them.
    Sounds() {
        for (const char* path : {"sound/bgm/A", "sound/bgm/B", "sound/bgm/C", "sound/bgm/D", "sound/effect/Hit",
                                 "voice/7.jp/Hi", "voice/7.jp/Cast_02", "voice/7.jp/End_02"})
            Content.PutSound(std::string(path) + ".wav", 5);
        Content.PutSound("sound/bgm/Opening.wav", 0.5);
        Content.Install();
        COption::m_OptionData.m_eVoiceLanguageType = COption::VOICE_LANGUAGE_TYPE::JAPANESE;
    }

    // Finds a source by the name of its node below the manager's node. The tests use it to reach
    // the channels where an outgoing track or voice fades, besides the main ones.
    Handle<AudioSource> Channel(std::string_view name) {
        return Sound->GetNode()->FindByName(name)->GetComponent<AudioSource>();
    }

    // Both members are initialised before the constructor's body, so the manager's handle is taken
    // before the content is installed. Content is declared first and therefore destroyed last.
    ScratchContent Content;
    Handle<CSoundManager> Sound = CSoundManager::Instance();
};

}  // namespace

TEST_F(Sounds, MusicCrossFadesResumesAndFollowsItsIntro) {
    const Handle<AudioSource> music = Sound->GetCurrentBGMSource();
    const float full = COption::SoundBgmVolume();
    Sound->PlayBGM("A");
    StepSeconds(2);
    Sound->PlayBGM("B");
    StepSeconds(0.5);
    // Half a second into a linear fade of one second, the rising B and the falling A meet at half
    // volume. The tolerance leaves room for the length of a frame.
    EXPECT_NEAR(music->Volume, full / 2, 0.03);
    EXPECT_NEAR(Channel("MainPrevBGM")->Volume, full / 2, 0.03);

    // A pause in the middle of that silences both, and a resume in the middle of the pause wins.
    Sound->PauseBGM(true);
    EXPECT_FALSE(Channel("MainPrevBGM")->IsPlaying());
    StepSeconds(0.5);
    // The pause is still fading here. If it ran on to its end after the resume, the source would
    // have stopped by the time the next checks are made.
    Sound->PauseBGM(false);
    StepSeconds(1.2);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume, full);

    Sound->PlayBGM("A");
    // A had played for 2 seconds when B took over, and it goes on from there. The time it spent
    // fading out is not counted.
    EXPECT_NEAR(music->Position(), 2, 0.05);

    // The text names an intro and then the main track. Opening ends after 0.5 seconds, so at 0.6 B
    // is about 0.1 seconds in. B had played longer than that before, so a position below 0.2 also
    // shows that it starts anew after an intro instead of resuming.
    Sound->PlayBGM("Opening,B");
    StepSeconds(0.6);
    EXPECT_EQ(music->Clip().Name(), "B");
    EXPECT_TRUE(music->Loop());
    EXPECT_LT(music->Position(), 0.2);
}

TEST_F(Sounds, TheLastThreeTracksStayLoadedAndAnOlderOneLeavesMemory) {
    const Handle<AudioSource> music = Sound->GetCurrentBGMSource();
    // Each plays on past the cross-fade, when the track before is given back.
    const auto play = [&](const char* name) {
        Sound->PlayBGM(name);
        StepSeconds(1.5);
        // A weak pointer watches the clip without holding it. A shared one would itself keep the
        // clip in memory, and the last check could not succeed.
        return std::weak_ptr<AudioClip>(music->Clip().Share());
    };
    const std::weak_ptr<AudioClip> first = play("A");
    play("B");
    play("C");
    // With A, B and C as the last three tracks, A is still held, so playing it again must give the
    // very same clip object.
    EXPECT_EQ(play("A").lock(), first.lock()) << "read again while it was among the last three";

    // A was the latest track before this line. B and C follow it, and D makes the last three B, C
    // and D, which leaves A out.
    play("B");
    play("C");
    play("D");
    EXPECT_TRUE(first.expired());
}

TEST_F(Sounds, VoicesAreChosenAndHandedOver) {
    LoadRows(TEMPLET_TYPE::VoiceTemplet, R"(<Row ID="7" LobbyIdle="Hi" Skill01="Cast_02" Death="MUTE,100,Hi"/>)");
    LoadRows(TEMPLET_TYPE::VoiceEtcTemplet, R"(<Row ID="1" KeepIndex="True" VoiceFile="End_01,End_02,End_03"/>)");
    const Handle<CVoiceManager> voice = CVoiceManager::Instance();
    // The MUTE cell yields an empty name, although it goes on to list a file that exists.
    EXPECT_EQ(voice->GetVoiceName(7, VOICE_TYPE::VT_DEATH), "");

    ASSERT_TRUE(voice->PlaySoundVoiceBattle(7, VOICE_TYPE::VT_SKILL01));
    // The line just played is Cast_02, and with KeepIndex the reply is the file with the same
    // number, End_02. A random pick among three files would pass one check in three by luck, but
    // all eight only once in 6561.
    for (int draw = 0; draw < 8; ++draw) EXPECT_EQ(voice->GetVoiceEtcName(7, 1), "Japanese/7/End_02");
    // Cast_02 lasts 5 seconds and no time has passed, so this call has to refuse.
    EXPECT_FALSE(voice->PlaySoundVoiceWhenNotPlay(7, VOICE_TYPE::VT_LOBBY_IDLE));

    StepSeconds(1);
    const Handle<Node> speaker = Node::Create("Speaker");
    voice->PlaySoundVoicePrevStop(7, VOICE_TYPE::VT_LOBBY_IDLE, speaker);
    // The interrupted line moves to the other channel at the position it had reached, 1 second, so
    // it fades out from there and does not begin again.
    EXPECT_NEAR(Channel("MainPrevVoice")->Position(), 1, 0.05);

    // The fade of a character's last line must not take its next one along.
    const Handle<AudioSource> own = voice->PlaySoundVoicePrevStop(7, VOICE_TYPE::VT_LOBBY_IDLE, speaker);
    StepSeconds(1.5);
    EXPECT_EQ(own->Volume, 1);
}

// One greeting a quarter of the day by the device's clock; a returning player is welcomed back even on a birthday.
TEST_F(Sounds, TheGreetingFollowsTheHourUnlessThePlayerIsBackOrHasABirthday) {
    LoadRows(TEMPLET_TYPE::VoiceTemplet,
             R"(<Row ID="7" LobbyGreet01="Hi" LobbyGreet02="Cast_02" LobbyComeBack="End_02" BirthdayMessage="Hi"/>)");
    const Handle<CVoiceManager> voice = CVoiceManager::Instance();
    const DateTime before = Time::UtcNow();
    const auto greetingAt = [&](int hour, int minute) {
        const DateTime local(2030, 5, 1, hour, minute, 0);
        // ToLocalTime reads its value as UTC, so the difference is the zone's offset, and taking
        // it away gives the UTC moment at which the device shows the wanted hour. In a zone nine
        // hours ahead, 06:00 becomes 21:00 of the day before.
        Time::SetUtcNow(local - (local.ToLocalTime() - local));
        voice->PlayLobbyGreet(7);
        const std::optional<AudioSource::OneShot> line = Channel("MainVoice")->LastOneShot();
        return line ? std::string(line->Clip.Name()) : std::string();
    };
    // One minute apart, these two calls pin the boundary: 05:59 still belongs to the first quarter
    // of the day and 06:00 opens the second.
    EXPECT_EQ(greetingAt(5, 59), "Hi");
    EXPECT_EQ(greetingAt(6, 0), "Cast_02");

    const DateTime serverBefore = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2030, 5, 1, 12, 0, 0));
    // Only month and day agree with the server's date, since the year of birth differs. From here
    // the birthday and the return both apply, and the first check shows which one wins.
    CPlayer::Birthday = DateTime(2001, 5, 1, 0, 0, 0);
    CPlayer::ActivityState = ACTIVITY_STATE_TYPE::AST_RETURN;
    EXPECT_EQ(greetingAt(6, 0), "End_02");
    CPlayer::ActivityState = ACTIVITY_STATE_TYPE::AST_NORMAL;
    EXPECT_EQ(greetingAt(6, 0), "Hi") << "the birthday line";
    // These values are static and would reach into later tests if they were left changed.
    CPlayer::Birthday = DateTime::Min();
    CPlayer::SetServerTime(serverBefore);
    Time::SetUtcNow(before);
}

// An idle line comes 40 to 60 seconds after the last touch of the screen.
TEST_F(Sounds, ATouchPutsTheNextIdleLineOff) {
    LoadRows(TEMPLET_TYPE::VoiceTemplet, R"(<Row ID="7" LobbyIdle="Hi"/>)");
    const Handle<CVoiceManager> voice = CVoiceManager::Instance();
    // Steps one second at a time and stops at the first line heard, so less time than asked may
    // pass. It counts a line still sounding as well, so an earlier one has to be over before a
    // check for silence.
    const auto speaksWithin = [&](int seconds) {
        for (int second = 0; second < seconds; ++second) {
            StepSeconds(1);
            if (Channel("MainVoice")->LastOneShot()) return true;
        }
        return false;
    };
    voice->SetCharacterInfo(7);
    StepSeconds(30);
    InputFeed::TouchDown(0, {10, 10});
    // One frame has to see the finger down before it is lifted.
    Step();
    InputFeed::TouchUp(0, {10, 10});
    // Without the touch, 30 seconds of the wait would be gone and the line due 10 to 30 seconds
    // from now. Restarted, it cannot come within 39 seconds, and 22 more reach 61, past the
    // longest wait of 60.
    EXPECT_FALSE(speaksWithin(39));
    EXPECT_TRUE(speaksWithin(22));

    // On a desktop the mouse's left button is the finger.
    StepSeconds(30);
    InputFeed::MouseMove({10, 10});
    InputFeed::MouseButtonChange(MouseButton::Left, true);
    Step();
    InputFeed::MouseButtonChange(MouseButton::Left, false);
    EXPECT_FALSE(speaksWithin(39));
    EXPECT_TRUE(speaksWithin(22));

    voice->EndIdleVoice();
    // Lets the 5-second line that was just heard run out, or it would be taken for a new one.
    StepSeconds(6);
    EXPECT_FALSE(speaksWithin(61));
}

// In the lobby a touch motion that ends in the idle lets the idle lines come again; one that goes on into another
// touch keeps them held.
TEST_F(Sounds, ALobbyTouchEndingInTheIdleBringsTheIdleLinesBack) {
    LoadRows(TEMPLET_TYPE::VoiceTemplet, R"(<Row ID="7" LobbyIdle="Hi"/>)");
    const Handle<CVoiceManager> voice = CVoiceManager::Instance();
    const auto speaksWithin = [&](int seconds) {
        for (int second = 0; second < seconds; ++second) {
            StepSeconds(1);
            if (Channel("MainVoice")->LastOneShot()) return true;
        }
        return false;
    };
    const SCENE_TYPE scene = std::exchange(CSceneManager::Instance().CurrentScene, SCENE_TYPE::LOBBY);
    // The first value becomes the state that follows the touch motion, and the second says whether
    // idle lines are expected afterwards.
    for (const auto& [after, resumes] : {std::pair("Idle", true), std::pair("Lobby_Touch_02", false)}) {
        // The node starts inactive so that the controller and the character are both in place
        // before it is switched on.
        const Handle<Node> model = Node::Create("Model", nullptr, false);
        model->AddComponent<Animator>()->SetController(
            ReadAnimatorController(ParseXml(std::string(R"(<Controller><Parameters triggers="LobbyTouch01"/>
                <State name="Idle" tag="ST_STAND" loop="true"/>
                <State name="Lobby_Touch_01" tag="ST_STAND" length="1" trigger="LobbyTouch01" next=")") +
                                            after + R"("/>
                <State name="Lobby_Touch_02" tag="ST_STAND" loop="true"/></Controller>)"),
                                   "touch"));
        const Handle<CCharacter> character = model->AddComponent<CCharacter>();
        model->SetActive(true);
        voice->SetCharacterInfo(7);
        // Idle lines are held from here, so a line heard later shows that the end of the touch
        // motion released them.
        voice->PauseLobbyIdleVoice();
        character->PlayAnimation(ANIMATION_TYPE::LOBBY_TOUCH_01);
        StepSeconds(0.5);
        ASSERT_TRUE(character->IsPlayingLobbyTouch()) << after;
        // The motion lasts 1 second and is half over. Ninety seconds cover the rest of it and the
        // longest idle wait of 60, so silence means the lines are still held.
        EXPECT_EQ(speaksWithin(90), resumes) << after;
        voice->EndIdleVoice();
        model->Destroy();
        StepSeconds(6);
    }
    CSceneManager::Instance().CurrentScene = scene;
}

// The lobby speaks through one of its owned characters, never the last speaker while another is there; a special
// background speaks through its own character, owned or not.
TEST_F(Sounds, TheLobbySpeakerAvoidsTheLastOneAndASpecialBackgroundHasItsOwn) {
    LoadRows(TEMPLET_TYPE::LobbyCustomResourceTemplet,
             R"(<Row ID="3" Type="LRT_SPECIAL" SpecialCharacterID="2000777"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(
        <Row ID="2000001" ModelID="7001"/><Row ID="2000002" ModelID="7002"/><Row ID="2000003" ModelID="7003"/>)");
    CCharacterInventory& inventory = CPlayer::CharacterInventory();
    const int first = inventory.CreateCharacter(CharacterSetup{.UID = 1, .ID = 2000001})->VoiceCharacterID();
    const int second = inventory.CreateCharacter(CharacterSetup{.UID = 2, .ID = 2000002})->VoiceCharacterID();
    ASSERT_NE(first, second);
    const auto lobby = MakeShared<CLobbyCustomData>();
    lobby->m_SelectCharIDs = {2000001, 2000002, 2000003};
    CPlayer::LobbyCustom().m_LobbyCustomDataTemp = lobby;
    const Handle<CVoiceManager> voice = CVoiceManager::Instance();

    // This makes the first character the last speaker. The third has a table row but was never
    // created in the inventory, so only the second remains to be drawn.
    voice->StopLobbyPrevSoundVoice(first);
    for (int draw = 0; draw < 8; ++draw) EXPECT_EQ(voice->GetLobbyCharID(), second) << "the third is not owned";
    // Zeros are empty slots. The manager shares this object, so the change takes effect without
    // setting it again.
    lobby->m_SelectCharIDs = {2000001, 0, 0};
    EXPECT_EQ(voice->GetLobbyCharID(), first) << "a lobby of one always uses it";
    // The number picks the special background's row. Its character is neither selected for the
    // lobby nor owned, and has no character row here, yet it is the one returned.
    lobby->m_SelectBGOID = 3;
    EXPECT_EQ(voice->GetLobbyCharID(), 2000777);

    CPlayer::LobbyCustom().m_LobbyCustomDataTemp = nullptr;
    inventory.RemoveAll();
}

TEST_F(Sounds, TheOneTextFormNeedsAMainTrackAndTheSameTrackAgainChangesNothing) {
    const Handle<AudioSource> music = Sound->GetCurrentBGMSource();
    // None of these texts names a main track, so neither a clip nor the intro flag may be left
    // behind, even where an intro is given.
    for (const char* nothing : {"Opening,", "null", "Opening,null"}) Sound->PlayBGM(std::string_view(nothing));
    EXPECT_FALSE(music->Clip());
    EXPECT_FALSE(Sound->IsPlayingIntro);

    Sound->PlayBGM(std::string_view(",A"));
    EXPECT_EQ(music->Clip().Name(), "A");
    EXPECT_FALSE(Sound->IsPlayingIntro);
    StepSeconds(1.5);
    const float volume = music->Volume;
    const double position = music->Position();
    // A is already on, so the differing arguments, the 0.3 among them, must not touch its volume
    // or restart it.
    Sound->PlayBGM("A", true, false, true, 0.3f);
    EXPECT_EQ(music->Volume, volume);
    EXPECT_NEAR(music->Position(), position, 0.001);
}

// Of the ears in the scene only the earliest still there hears.
TEST_F(Sounds, OnlyTheEarliestListenerHearsAndTheNextTakesOverWhenItGoes) {
    const Handle<Node> first = Node::Create("FirstEars");
    const Handle<CAudioListener> earliest = first->AddComponent<CAudioListener>();
    const Handle<Node> second = Node::Create("SecondEars");
    second->AddComponent<CAudioListener>();
    // The test never adds an AudioListener itself; adding a CAudioListener brings one to the same
    // node.
    const Handle<AudioListener> firstEars = first->GetComponent<AudioListener>();
    const Handle<AudioListener> secondEars = second->GetComponent<AudioListener>();
    ASSERT_TRUE(earliest && firstEars && secondEars);
    EXPECT_TRUE(firstEars->IsEnabled());
    EXPECT_FALSE(secondEars->IsEnabled());

    first->Destroy();
    // The second listener takes over as the scene steps on after the first node is destroyed.
    Step();
    EXPECT_TRUE(secondEars->IsEnabled());
    second->Destroy();
}

TEST_F(Sounds, APauseWithoutFadeIsAtOnceAndANewTrackEndsAPendingPause) {
    const Handle<AudioSource> music = Sound->GetCurrentBGMSource();
    const float full = COption::SoundBgmVolume();
    Sound->PlayBGM("A");
    StepSeconds(1.5);
    Sound->PauseBGM(true, false);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(Sound->IsBgmPaused);

    // The factor is held to 1 without a fade.
    Sound->PauseBGM(false, false, 1.5f);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume, full);
    EXPECT_FALSE(Sound->IsBgmPaused);

    Sound->PauseBGM(true);
    StepSeconds(0.3);
    // The pause is 0.3 seconds into its fade. B plays on the same source, so a pause left pending
    // would silence the new track as well.
    Sound->PlayBGM("B", false, false, true);
    StepSeconds(1.2);
    EXPECT_EQ(music->Clip().Name(), "B");
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume, full);
    EXPECT_FALSE(Channel("MainPrevBGM")->IsPlaying());
}

// A short sound is a one-shot on its object at the volume that the options give its kind as it starts; without an
// object it plays on the main camera, and without a camera not at all.
TEST_F(Sounds, AShortSoundIsAOneShotAtTheVolumeOfItsKind) {
    const COption::SOptionData options = COption::m_OptionData;
    COption::SetSoundEffectVolume(0.4f);
    const Handle<Node> target = Node::Create("Hitter");
    const Handle<AudioSource> source = Sound->PlaySound(SOUND_TYPE::EFFECT, "Hit", target);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetNode(), target);
    EXPECT_FLOAT_EQ(source->LastOneShot()->VolumeScale, 0.4f);
    EXPECT_FALSE(Sound->PlaySound(SOUND_TYPE::EFFECT, "", target));

    COption::SetSoundEffect(false);
    // Switching effects off still returns a source, with its one-shot at volume 0, unlike the
    // empty name above, which returns none.
    EXPECT_FLOAT_EQ(Sound->PlaySound(SOUND_TYPE::EFFECT, "Hit", target)->LastOneShot()->VolumeScale, 0);
    for (const SOUND_TYPE type : {SOUND_TYPE::EFFECT, SOUND_TYPE::UI, SOUND_TYPE::AMBIENT})
        EXPECT_EQ(CSoundManager::GetVolume(type), 0) << EnumName(type);
    // Music has its own switch and volume, so turning the effects off leaves it alone.
    EXPECT_EQ(CSoundManager::GetVolume(SOUND_TYPE::BGM), COption::SoundBgm() ? COption::SoundBgmVolume() : 0);
    COption::m_OptionData = options;

    // A main camera left in the scene would make the next check meaningless, so the test stops
    // here if there is one.
    ASSERT_FALSE(Camera::Main());
    EXPECT_FALSE(Sound->PlaySound(SOUND_TYPE::EFFECT, "Hit"));
    const Handle<Node> eye = Node::Create("Eye");
    eye->AddComponent<Camera>()->IsMain = true;
    const Handle<AudioSource> heard = Sound->PlaySound(SOUND_TYPE::EFFECT, "Hit");
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->GetNode(), eye);
}

TEST_F(Sounds, InterfaceSoundsAreNamedByTheirKindAndAnUnknownKindByNothing) {
    using enum UI_SOUND_TYPE;
    const std::pair<UI_SOUND_TYPE, std::string> names[] = {
        {NONE, ""}, {BACK, "UI_Button_Back"}, {BTN_SUCCESS, "UI_Button_Success"}, {POPUP_CLOSE_2, "UI_PopUp_Close_02"}};
    for (const auto& [type, name] : names) EXPECT_EQ(CUtilUI::GetUISoundFileName(type), name);
    // NONE also gives an empty name, but it is a known kind and must not be reported. The value 50
    // gives the same empty name together with a warning that carries the number.
    EXPECT_EQ(CountWarnings("Not Found UI Sound Type"), 0);
    EXPECT_EQ(CUtilUI::GetUISoundFileName(UI_SOUND_TYPE(50)), "");
    EXPECT_EQ(CountWarnings("Not Found UI Sound Type : 50"), 1);
}
