/*
 * Runs cut scenes over the game: a story timeline, two recruit presentations, and small helpers
 * for a skip button and a video. Each of the three controllers registers itself when created; its
 * Start then adjusts the sound, raises a black cover and launches a routine that lifts the cover
 * at the end of the frame and plays the first timeline. Timeline signals and confirmed skips meet
 * in OnFinishTimeline, which leads to the IsFinished flag a loader waits on. The story controller
 * also changes touch blocking on the shared window canvas group and must give it back; the recruit
 * controllers restart the lobby music instead.
 */
#include "scenes/directed/cut_scene.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/units/character_battle.h"
#include "data/loader/table_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/timeline/timeline.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/video/video_player.h"
#include "engine/world/camera.h"
#include "engine/world/sprite_renderer.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/lobby_custom.h"
#include "player/lobby_custom_data.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/loading_scene.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

namespace {

// What every cut scene does when it starts: the loading cover goes, new objects join this scene, and its own music
// and voice follow the player's sound options.
void PrepareCutSceneStart(Node& node, AudioSource* bgm, AudioSource* voice) {
    if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(false);
    Node::SetSceneOfNewRoots(node.SceneId());
    // An option that is switched off gives volume 0, whatever its stored volume, so the timeline
    // can still play its sources silently.
    if (bgm) bgm->Volume = COption::SoundBgm() ? COption::SoundBgmVolume() : 0;
    if (voice) voice->Volume = COption::SoundVoice() ? COption::SoundVoiceVolume() : 0;
}

// The cover is black throughout and only its opacity changes: 1 hides the picture, 0 reveals it. A
// cut scene without a fader simply has no cover.
void SetFader(Image* fader, float alpha) {
    if (fader) fader->SetColor(Color(0, 0, 0, alpha));
}

void PlayFromStart(TimelinePlayer* director) {
    if (!director) return;
    // Rewinding comes before Play, so the sequence begins at its first frame even if the player
    // had already moved.
    director->SetPosition(0);
    director->Play();
}

void PauseDirector(TimelinePlayer* director, bool pause) {
    if (!director) return;
    if (pause)
        director->Pause();
    else
        director->Resume();
}

void LoadOptionsAndTables() {
    COption::Load();
    TableLoader::Instance().LoadAllData();
}

// The recruit presentations hand the lobby its music back when they end.
void RestoreLobbyMusic() {
    if (CSoundManager::IsNull()) return;
    // A pending custom lobby decides its own music; only without one does the selected lobby's
    // track play.
    if (const auto& custom = CPlayer::LobbyCustom().m_LobbyCustomDataTemp) {
        custom->PlayBGM();
        return;
    }
    CSoundManager::Instance()->PlayBGM("", CPlayer::GetSelectedLobbyMainBGMName(), 1);
}

void PlayMusicWithoutIntro(const std::string& name) {
    if (!CSoundManager::IsNull()) CSoundManager::Instance()->PlayBGM("", name, 1);
}

void SetActive(const Handle<Node>& node, bool on) {
    if (node) node->SetActive(on);
}

}  // namespace

// The story cut scene

void CCutScene::OnCreated() {
    s_Instance = this;
    if (!CUIRoot::IsNull() && CUIRoot::CanvasGroup) {
        // Windows below must not take touches while the cut scene plays.
        m_bPrevBlocksRaycasts = CUIRoot::CanvasGroup->BlocksRaycasts();
        CUIRoot::CanvasGroup->SetBlocksRaycasts(false);
        // Marks the saved value as valid. Without it the restore functions leave the canvas group
        // alone, so they never write a value that was not read first.
        m_bSavedBlocksRaycasts = true;
    }
    if (!m_PlayableDirector) return;
    // Holds the timeline back until CoPlay starts it behind the cover.
    m_PlayableDirector->Stop();
    LoadOptionsAndTables();
    IsFinished = false;
}

void CCutScene::Start() {
    PrepareCutSceneStart(*GetNode(), m_BgmSource.Get(), m_VoiceSource.Get());
    SetFader(m_FaderImage.Get(), 1);
    Run(CoPlay());
}

// The first frame is drawn under the black cover set in Start. Only at its end does the cover go
// and the timeline begin.
Routine CCutScene::CoPlay() {
    co_await EndOfFrame();
    SetFader(m_FaderImage.Get(), 0);
    PlayFromStart(m_PlayableDirector.Get());
}

void CCutScene::Pause(bool pause) { PauseDirector(m_PlayableDirector.Get(), pause); }

void CCutScene::OnFinishTimeline() {
    // The end signal and a confirmed skip can both arrive; the second one changes nothing.
    if (IsFinished) return;
    RestoreBlocksRaycasts();
    IsFinished = true;
}

void CCutScene::OnClickSkip() {
    // The timeline stands still while the question is open, so it cannot reach its end signal
    // before the player answers.
    Pause(true);
    // The question opens among the windows, so they take touches again while it is up.
    SetWindowsBlockRaycasts(true);
    CUIManager::Instance().MessageBoxQuestion("", GetML("SYS_SKIP_QUESTION"), Guard([this](bool yes) {
                                                  if (yes) {
                                                      // The timeline stays paused on this path; finishing
                                                      // gives the windows their original touch setting.
                                                      OnFinishTimeline();
                                                      return;
                                                  }
                                                  // After a refusal the windows are shut off from
                                                  // touches again before the timeline resumes.
                                                  SetWindowsBlockRaycasts(false);
                                                  Pause(false);
                                              }));
}

void CCutScene::SetWindowsBlockRaycasts(bool asking) {
    if (!m_bSavedBlocksRaycasts || CUIRoot::IsNull() || !CUIRoot::CanvasGroup) return;
    // While asking, the saved value is used rather than a plain true: if the group did not block
    // raycasts before the cut scene, it does not during the question either.
    CUIRoot::CanvasGroup->SetBlocksRaycasts(asking ? m_bPrevBlocksRaycasts : false);
}

void CCutScene::RestoreBlocksRaycasts() {
    if (!m_bSavedBlocksRaycasts || CUIRoot::IsNull() || !CUIRoot::CanvasGroup) return;
    CUIRoot::CanvasGroup->SetBlocksRaycasts(m_bPrevBlocksRaycasts);
    // Clearing the flag makes the restore happen once. OnFinishTimeline usually does it, and the
    // call from OnDestroy then finds nothing left to undo.
    m_bSavedBlocksRaycasts = false;
}

void CCutScene::OnDestroy() {
    // Covers a cut scene that is unloaded before it finished, which would otherwise leave the
    // windows deaf to touches.
    RestoreBlocksRaycasts();
    // Cleared only while it still points here, so a newer controller that has already registered
    // keeps its place.
    if (s_Instance == this) s_Instance = nullptr;
}

// The character recruit presentation

void CCutSceneGacha::OnCreated() {
    s_Instance = this;
    // None of the three timelines may start on its own: the intro waits for CoPlay and a main
    // sequence for StartCutScene.
    for (const Handle<TimelinePlayer>& director : {m_IntroDirector, m_MainDirector_2Star, m_MainDirector_3Star})
        if (director) director->PlayOnEnable = false;
    LoadOptionsAndTables();
    IsFinishedIntro = false;
    IsFinished = false;
    IsInputTrigger = false;
}

void CCutSceneGacha::Start() {
    PrepareCutSceneStart(*GetNode(), m_BgmSource.Get(), m_VoiceSource.Get());
    // A highest grade of 0 means no result to show, and the grade set in the scene stays in use.
    if (CPlayer::GachaHighestStar != 0) m_nStar = CPlayer::GachaHighestStar;
    PlayMusicWithoutIntro("Gacha_BGM");
    SetFader(m_FaderImage.Get(), 1);
    Run(CoPlay());
}

Routine CCutSceneGacha::CoPlay() {
    co_await EndOfFrame();
    SetFader(m_FaderImage.Get(), 0);
    PlayFromStart(m_IntroDirector.Get());
    SetActive(m_StartBGEffect, true);
}

// Serves two phases. The first call ends the intro and opens the press-and-hold; a call after that
// ends the presentation and returns the lobby music.
void CCutSceneGacha::OnFinishTimeline() {
    if (!IsFinishedIntro) {
        if (m_IntroDirector) m_IntroDirector->Stop();
        IsFinishedIntro = true;
        IsInputTrigger = true;
        ShowTriggerGuide(true);
        return;
    }
    IsFinished = true;
    RestoreLobbyMusic();
}

void CCutSceneGacha::OnClickSkip() {
    // Counting the intro as done first sends OnFinishTimeline straight to its final phase, even
    // when the skip comes during the intro.
    IsFinishedIntro = true;
    OnFinishTimeline();
}

// Guide and charge effect are opposites: touching hides the guide and lights the effect, letting
// go reverses both.
void CCutSceneGacha::TouchTrigger(bool touching) {
    ShowTriggerGuide(!touching);
    ShowTriggerRatingEffect(touching);
}

void CCutSceneGacha::StartCutScene() {
    // Touch reading ends before the main sequence begins, so a further press cannot disturb it.
    IsInputTrigger = false;
    SetActive(m_StartBGEffect, false);
    // Only grade 3 has its own sequence; any other value, such as 1, plays the 2-star one.
    PlayFromStart(m_nStar == 3 ? m_MainDirector_3Star.Get() : m_MainDirector_2Star.Get());
}

void CCutSceneGacha::ShowTriggerGuide(bool on) {
    SetActive(m_TriggerGuide, on);
    SetActive(m_TriggerGuide2, on);
}

void CCutSceneGacha::ShowTriggerRatingEffect(bool on) {
    if (!on) {
        // Both effects are cleared without looking at the grade, so none is left burning.
        SetActive(m_ChargeEffect_2Star, false);
        SetActive(m_ChargeEffect_3Star, false);
        return;
    }
    SetActive(m_nStar == 3 ? m_ChargeEffect_3Star : m_ChargeEffect_2Star, true);
}

void CCutSceneGacha::OnDestroy() {
    if (s_Instance == this) s_Instance = nullptr;
}

// The equipment recruit presentation

void CCutSceneGachaEquip::OnCreated() {
    s_Instance = this;
    if (!m_PlayableDirector) return;
    m_PlayableDirector->Stop();
    LoadOptionsAndTables();
    IsFinished = false;
}

void CCutSceneGachaEquip::Start() {
    PrepareCutSceneStart(*GetNode(), m_BgmSource.Get(), m_VoiceSource.Get());
    PlayMusicWithoutIntro("Gacha_BGM_02");
    if (!CSoundManager::IsNull()) {
        const Handle<Camera> camera = Camera::Main();
        // The sound is tied to the main camera's node, or to an empty handle when there is no main
        // camera.
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::BGM, "CutScene_Gacha_Equip",
                                             camera ? camera->GetNode() : Handle<Node>());
    }
    SetFader(m_FaderImage.Get(), 1);
    Run(CoPlay());
}

Routine CCutSceneGachaEquip::CoPlay() {
    co_await EndOfFrame();
    SetFader(m_FaderImage.Get(), 0);
    PlayFromStart(m_PlayableDirector.Get());
}

void CCutSceneGachaEquip::Pause(bool pause) { PauseDirector(m_PlayableDirector.Get(), pause); }

void CCutSceneGachaEquip::OnFinishTimeline() {
    IsFinished = true;
    RestoreLobbyMusic();
}

void CCutSceneGachaEquip::OnDestroy() {
    if (s_Instance == this) s_Instance = nullptr;
}

// Small pieces of cut scenes

void CCutSceneUI::OnEnable() {
    if (CUIRoot::IsNull() || !m_SkipButtonRectTransform) return;
    const float width = CUIRoot::Instance()->LetterBoxWidth;
    // Without a letter box the button stays where the layout put it. Otherwise it moves left by
    // the width: x of -20 with a width of 50 becomes -70.
    if (width <= 0) return;
    const Vec2 at = m_SkipButtonRectTransform->AnchoredPosition();
    m_SkipButtonRectTransform->SetAnchoredPosition(Vec2(at.x - width, at.y));
}

void CCutSceneVideoItem::OnCreated() {
    if (const CDungeonScene* scene = CDungeonScene::Instance()) {
        const CCharacterBattle* actor = scene->GetActiveCharacter();
        // Only when the acting character is the target do its model's names replace those set in
        // the scene: model 1001 gives bundle "video/1001" and file "1001".
        if (actor && actor->CharacterData && actor->CharacterData->ID() == m_nTargetCharacter) {
            const std::string model = std::to_string(actor->CharacterData->GetChracterModelID());
            m_strVideoBundleName = "video/" + model;
            m_strVideoFileName = model;
        }
    }
    if (m_strVideoBundleName.empty() || m_strVideoFileName.empty()) return;
    const Asset<VideoClip> clip =
        CResourceManager::Instance()->LoadAsset<VideoClip>(m_strVideoBundleName, m_strVideoFileName);
    if (!clip) return;
    if (m_VideoPlayer) m_VideoPlayer->SetClip(clip);
    // The sprite turns opaque white only once a clip has loaded; on the earlier exits its tint
    // stays as the scene set it.
    if (m_SpriteRenderer) m_SpriteRenderer->Tint = Color(1, 1, 1, 1);
    if (m_VideoPlayer) m_VideoPlayer->Play();
}
