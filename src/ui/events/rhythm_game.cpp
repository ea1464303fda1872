/*
 * Runs the rhythm stage's screens on behalf of the scene, which passes in session, chart and
 * result data and gets the button presses back. Changing screen goes through SetStateRoot, which
 * shows one root, hides the others, and stops and undoes the animations of the screens being left.
 * The animations are coroutines kept in routine handles, so a newer one can replace one still
 * running. Resting positions are recorded before an element first moves, so that an animation cut
 * short can be put back. Much of the template is optional, so a missing node tends to skip its
 * effect, while a missing intro or fade still runs its callback.
 */
#include "ui/events/rhythm_game.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/missions/mission_records.h"
#include "engine/animation/animator.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "scenes/rhythm_game_scene.h"
#include "ui/controls/button.h"
#include "ui/controls/button_parts.h"
#include "ui/dialogs/help_popup.h"
#include "ui/events/event_anniversary.h"
#include "ui/events/rhythm_game_popups.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>
#include <cmath>

namespace {

// Many nodes are optional in the template, so an empty handle is passed over here instead of being
// tested by each caller.
void Show(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

void SetText(const Handle<Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

// The eases map 0..1 to 0..1 and expect a clamped input. This one is quick at first: halfway
// through the time it is at 0.75.
float EaseOut(float u) { return 1 - (1 - u) * (1 - u); }
// Steeper at the start than EaseOut: halfway through the time it is at 0.875.
float CubicOut(float u) { return 1 - (1 - u) * (1 - u) * (1 - u); }
// Runs past 1 before settling on it: at 0.5 it gives about 1.09, and at 1 exactly 1. Whatever it
// drives must bear a value above its target.
float BackOut(float u) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1;
    return 1 + c3 * std::pow(u - 1, 3.0f) + c1 * std::pow(u - 1, 2.0f);
}

/// Whole seconds as minutes and seconds; nothing below 0, and an endless time reads 0.
std::string Clock(double seconds) {
    // The finite test comes before the cast, since casting an infinite or NaN double to an integer
    // is undefined. Fractions are cut off: 95.7 becomes 95 and reads 01:35.
    const int64_t whole = std::isfinite(seconds) ? std::max<int64_t>(0, int64_t(seconds)) : 0;
    return Format("{0:00}:{1:00}", whole / 60, whole % 60);
}

// Looked up afresh on each use and tested by the callers, so the window works without a scene and
// its buttons then do nothing.
Handle<CRhythmGameScene> Scene() { return CRhythmGameScene::Instance(); }

/// A stage started without the game's start-up has no bundles, and so no sounds.
bool BundleResourcesReady() { return !CResourceManager::IsNull() && CResourceManager::Instance()->Resources; }

// Perfection is not stored as such: the best score is graded again by the scene. With no event
// data, no record or no scene the answer is false.
bool IsPerfect(RHYTHM_DIFFICULTY difficulty) {
    const auto rhythm = CEventGameData_Rhythm::Get();
    const CRhythmGameBestRecord* best = rhythm ? rhythm->GetBestRecord(difficulty) : nullptr;
    return best && Scene() && Scene()->GetResultGrade(best->BestScore) == RHYTHM_RESULT_GRADE::PERFECT;
}

}  // namespace

TextHash CUIRhythmGame::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_RHYTHEM_GAME_NAME"); }

// The top menu's back step takes the same path as the window's own back button, so the scene
// handles both.
bool CUIRhythmGame::OnTopMenuBackStep() {
    OnClickBack();
    return false;
}

void CUIRhythmGame::Open() {
    if (m_PauseDebugButtons) m_PauseDebugButtons->SetActive(false);
    OpenUI(false);
    // The flash is decoration over the play and must not catch touches meant for what lies beneath
    // it.
    if (m_JudgementAmbientImage) m_JudgementAmbientImage->SetRaycastTarget(false);
    // The overlay starts clear and lets touches through, the same pairing of alpha and raycasts
    // that CoFade keeps.
    if (m_FadeImage) {
        m_FadeImage->SetColor(Color(0, 0, 0, 0));
        m_FadeImage->SetRaycastTarget(false);
    }
    // This shows the ready root alone; the marks, the reward count and the sliding buttons wait
    // for ShowReady.
    SetStateRoot(m_ReadyRoot);
}

void CUIRhythmGame::ApplyLetterbox(Rect viewport) {
    if (const Handle<RectTransform> rect = RectTransform::Of(m_LetterboxRoot)) {
        rect->SetAnchors(Vec2(viewport.x, viewport.y), Vec2(viewport.x + viewport.width, viewport.y + viewport.height));
        rect->SetOffsets(Vec2(0), Vec2(0));
    }
    // The fills hang from the camera's band and cover the screen above and below it, so their anchors are in parts
    // of the band's height.
    const float top = viewport.y + viewport.height;
    // Keeps the divisions below finite when the band has no height.
    const float band = std::max(viewport.height, 0.0001f);
    if (const Handle<RectTransform> fill = RectTransform::Of(m_LetterboxTopFill)) {
        fill->SetAnchors(Vec2(0, 1), Vec2(1, 1 + (1 - top) / band));
        fill->SetOffsets(Vec2(0), Vec2(0));
    }
    if (const Handle<RectTransform> fill = RectTransform::Of(m_LetterboxBottomFill)) {
        fill->SetAnchors(Vec2(0, -viewport.y / band), Vec2(1, 0));
        fill->SetOffsets(Vec2(0), Vec2(0));
    }
    // A fill with no bar to cover is hidden: a viewport from 0 to 1 hides both.
    Show(m_LetterboxTopFill, 1 - top > 0);
    Show(m_LetterboxBottomFill, viewport.y > 0);
}

// A null root hides all four screens. Call this before starting a screen's routine, because it
// stops the routines of every screen but the one given.
void CUIRhythmGame::SetStateRoot(const Handle<Node>& root) {
    for (const Handle<Node>& each : {m_ReadyRoot, m_PlayRoot, m_ResultRoot, m_CutSceneRoot})
        Show(each, each && each == root);
    // The count-in plays over the play screen, so switching to that screen leaves it running;
    // ShowPlay stops it itself.
    if (root != m_PlayRoot) StopReadyIntro();
    // Stopping the slide midway would leave the buttons off their places, so they go back to rest.
    // Nothing is recorded until the first slide has run, hence the bound on both lists.
    if (root != m_ReadyRoot) {
        m_DifficultyButtonRoutine.Stop();
        for (size_t k = 0; k < m_DifficultyButtonRest.size() && k < m_DifficultyButtonRects.size(); ++k)
            if (const auto rect = RectTransform::Of(m_DifficultyButtonRects[k]))
                rect->SetAnchoredPosition(m_DifficultyButtonRest[k]);
    }
    // A reveal cut short leaves parts shifted or scaled, and its tweens run on their own, so
    // stopping the routine is not enough.
    if (root != m_ResultRoot) {
        m_ResultRoutine.Stop();
        RestoreResult();
    }
    // The speed controls and the top menu are hidden at every change of screen, whichever root is
    // given.
    Show(m_SpeedRoot, false);
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->GetNode()->SetActive(false);
}

// ---- The ready screen ----

void CUIRhythmGame::ShowReady() {
    // The switch comes first, since the slide started below belongs to the ready screen and would
    // be stopped by a switch to another one.
    SetStateRoot(m_ReadyRoot);
    HidePause();
    RefreshReady();
    m_DifficultyButtonRoutine.Stop();
    m_DifficultyButtonRoutine = Run(CoDifficultyButtons(this));
}

void CUIRhythmGame::RefreshReady() {
    // With onlyPlayed false each mark shows its own record and the difficulty passed here is not
    // read.
    RefreshPerfectMarks(m_DifficultyPerfectMarks, false, RHYTHM_DIFFICULTY::EASY);
    RefreshDailyReward();
}

// Works in two ways: for the ready screen it updates each mark and leaves its root alone; for the
// play it shows the root of the played difficulty, hides the rest and updates that one mark.
void CUIRhythmGame::RefreshPerfectMarks(const std::vector<DifficultyPerfectMark>& marks, bool onlyPlayed,
                                        RHYTHM_DIFFICULTY played) const {
    for (const DifficultyPerfectMark& mark : marks) {
        if (onlyPlayed) Show(mark.m_RootObject, mark.m_eDifficulty == played);
        // The play's marks may share their perfect objects: only the played one sets them.
        if (onlyPlayed && mark.m_eDifficulty != played) continue;
        const bool perfect = IsPerfect(mark.m_eDifficulty);
        Show(mark.m_PerfectOnObject, perfect);
        Show(mark.m_PerfectOffObject, !perfect);
    }
}

// Counts the daily tasks of the play-count kind and how many of them are collected: three tasks
// with one collected read 1/3 under the label. It also runs as the popups' callback, so the badges
// follow what was collected there.
void CUIRhythmGame::RefreshDailyReward() {
    const auto rhythm = CEventGameData_Rhythm::Get();
    int count = 0;
    int received = 0;
    // Without event data an empty list stands in, so the text still gets written, as 0/0, and both
    // badges hide.
    for (const auto& task : rhythm ? rhythm->GetDailyRewardMissionDatas() : MissionTasks{}) {
        if (!task->Templet || task->Templet->ContentTaskType() != CONTENT_TASK_TYPE::CTT_MINIGAME_PLAY_COUNT) continue;
        ++count;
        if (task->IsGetReward()) ++received;
    }
    SetText(m_DailyRewardCountText, Format("{0}\n{1}/{2}", GetML("SYS_RHYTHEM_DAILY_REWARD"), received, count));
    Show(m_DailyRewardNotiObject, rhythm && rhythm->IsDailyRewardNoti());
    Show(m_MissionNotiObject, rhythm && rhythm->IsMissionNoti());
}

// Slides the difficulty buttons in from one side, each a little after the one before, on unscaled
// time so that a changed time scale does not hold them up.
Routine CUIRhythmGame::CoDifficultyButtons(Handle<CUIRhythmGame> window) {
    std::vector<Handle<RectTransform>> rects;
    for (const Handle<Node>& node : window->m_DifficultyButtonRects) rects.push_back(RectTransform::Of(node));
    // Recorded on the first run, before anything has moved. Reading again on a later run could
    // take a shifted place for the resting one. A button without a rect gets a zero entry to keep
    // the indexes of both lists in step.
    if (window->m_DifficultyButtonRest.empty())
        for (const auto& rect : rects)
            window->m_DifficultyButtonRest.push_back(rect ? rect->AnchoredPosition() : Vec2(0));
    const std::vector<Vec2> rest = window->m_DifficultyButtonRest;
    const float offset = window->m_DifficultyButtonOffsetX;
    const float duration = std::max(0.01f, window->m_DifficultyButtonDuration);
    const float interval = window->m_DifficultyButtonInterval;
    for (size_t k = 0; k < rects.size(); ++k)
        if (rects[k]) rects[k]->SetAnchoredPosition(rest[k] + Vec2(offset, 0));
    // Leaves one interval to spare after the last button. With the default 0.35 and 0.07 and four
    // buttons, the last starts at 0.21 and lands at 0.56, and the routine ends at 0.63.
    const float total = duration + interval * float(rects.size());
    for (float elapsed = 0;; elapsed += Time::UnscaledDelta()) {
        for (size_t k = 0; k < rects.size(); ++k) {
            if (!rects[k]) continue;
            // Button k starts after k intervals. Until then the value is negative and clamps to 0,
            // which holds the button at its full offset.
            const float u = std::clamp((elapsed - interval * float(k)) / duration, 0.0f, 1.0f);
            rects[k]->SetAnchoredPosition(rest[k] + Vec2(offset * (1 - CubicOut(u)), 0));
        }
        // Tested after the buttons are placed, so the last pass has every button at exactly its
        // resting place.
        if (elapsed >= total) break;
        co_await NextFrame();
    }
}

// ---- The play ----

void CUIRhythmGame::ShowPlay(const CRhythmGameSession& session) {
    SetStateRoot(m_PlayRoot);
    HidePause();
    // SetStateRoot spares the count-in when the play root is given, so it has to be stopped here.
    StopReadyIntro();
    // A rise still running from an earlier play would go on moving the counter, so it stops before
    // the place and scale are put back. With no recorded place the counter has not risen yet and
    // already rests.
    m_ComboRoutine.Stop();
    if (m_ComboRoot) {
        if (m_ComboTextBasePosition)
            if (const auto rect = RectTransform::Of(m_ComboRoot)) rect->SetAnchoredPosition(*m_ComboTextBasePosition);
        m_ComboRoot->SetLocalScale(Vec3(1));
        m_ComboRoot->SetActive(false);
    }
    // Cleared before UpdatePlay, so a session that starts with a combo counts as a rise from 0.
    m_LastComboValue = 0;
    UpdatePlay(session);
    m_AmbientRoutine.Stop();
    if (m_JudgementAmbientImage) m_JudgementAmbientImage->SetAlpha(0);
    // The score text stays hidden during the play; the score is shown on the result screen.
    if (m_ScoreText) m_ScoreText->GetNode()->SetActive(false);
    SetText(m_JudgementText, "");
}

// Compares the session's combo with the one last seen. Going from 12 to 13 plays the burst and the
// rise; from 13 to 0 hides the counter. Two hits between calls, from 5 to 7, give one burst.
void CUIRhythmGame::UpdatePlay(const CRhythmGameSession& session) {
    const int combo = session.CurrentCombo();
    Show(m_ComboRoot, combo > 0);
    if (combo > 0 && m_ComboNumber) m_ComboNumber->SetNumber(combo);
    if (combo > m_LastComboValue) {
        if (const auto scene = Scene(); scene && m_ComboRoot && !m_ComboHitEffectName.empty())
            if (const auto rect = RectTransform::Of(m_ComboRoot))
                scene->PlayEffectAtScreenPoint(m_ComboHitEffectName, ComboRestScreenPoint(rect));
        PlayComboRise();
    }
    // Stored on a drop as well, so that the first hit after a broken combo counts as a rise again.
    m_LastComboValue = combo;
}

// Expects the caller to have checked the combo root and its rect. Before the first rise nothing is
// recorded and the counter is at rest, so its present centre is the answer.
Vec2 CUIRhythmGame::ComboRestScreenPoint(const Handle<RectTransform>& rect) const {
    const Vec2 centre = rect->ScreenRect().Center();
    const Handle<RectTransform> parent = RectTransform::Of(m_ComboRoot->Parent());
    if (!m_ComboTextBasePosition || !parent) return centre;
    // The counter may still be rising from the last hit: the burst goes where it comes to rest.
    const Vec2 at(m_ComboRoot->LocalPosition());
    // The way still to go is in the parent's units, so it is turned into screen distance as the
    // difference of two converted points. A counter 10 units below its rest moves the burst up by
    // 10 units' worth of screen.
    const Vec2 toRest = *m_ComboTextBasePosition - rect->AnchoredPosition();
    return centre + parent->LocalToScreen(at + toRest) - parent->LocalToScreen(at);
}

void CUIRhythmGame::PlayComboRise() {
    const auto rect = RectTransform::Of(m_ComboRoot);
    if (!rect) return;
    // Recorded once, before the first rise. Reading it on each hit could catch the counter midway,
    // and its rest would sink a little with every quick combo.
    if (!m_ComboTextBasePosition) m_ComboTextBasePosition = rect->AnchoredPosition();
    m_ComboRoutine.Stop();
    m_ComboRoutine = Run(CoComboRise(this));
}

// Start it through PlayComboRise, which makes sure that the rect exists and the resting place is
// recorded; both are used here without a test. It runs on scaled time, unlike the count-in and the
// fades.
Routine CUIRhythmGame::CoComboRise(Handle<CUIRhythmGame> window) {
    const auto rect = RectTransform::Of(window->m_ComboRoot);
    const Vec2 rest = *window->m_ComboTextBasePosition;
    const Vec2 start = rest - Vec2(0, window->m_ComboRiseDistance);
    const float punch = window->m_ComboPunchScale;
    const float duration = std::max(0.01f, window->m_ComboRiseDuration);
    for (float elapsed = 0; elapsed < duration; elapsed += Time::Delta()) {
        // Place and scale share one eased weight. With the defaults, halfway through the time it
        // is 0.75: the counter is 6 units below its rest and at scale 1.05.
        const float w = EaseOut(std::clamp(elapsed / duration, 0.0f, 1.0f));
        rect->SetAnchoredPosition(start + (rest - start) * w);
        window->m_ComboRoot->SetLocalScale(Vec3(punch + (1 - punch) * w));
        co_await NextFrame();
    }
    // The loop ends before the weight reaches 1, so the final place and scale are set outright.
    rect->SetAnchoredPosition(rest);
    window->m_ComboRoot->SetLocalScale(Vec3(1));
}

// A null chart is allowed and empties the title, the composer and the icon.
void CUIRhythmGame::SetMusicInfo(const CRhythmData* chart, RHYTHM_DIFFICULTY difficulty, double length) {
    if (m_MusicIconImage) {
        const auto resources = CResourceManager::Instance();
        const Shared<Sprite> icon =
            chart && resources && !chart->MusicIcon().empty()
                ? resources->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, chart->MusicIcon(), false)
                : nullptr;
        // With no icon found the image is switched off, so that the previous song's icon does not
        // stay on show.
        m_MusicIconImage->SetEnabled(bool(icon));
        if (icon) m_MusicIconImage->SetSprite(icon);
    }
    SetText(m_MusicTitleText, chart ? GetML(chart->MusicTitle()) : "");
    SetText(m_ComposerText, chart && !chart->Composer().empty() ? GetML(chart->Composer()) : "");
    RefreshPerfectMarks(m_PlayDifficultyMarks, true, difficulty);
    UpdateMusicTime(0, length);
}

// The time is held within the song: 100 seconds of a 95-second song read 01:35 / 01:35. A length
// of 0 or less gives 00:00 on both sides.
std::string CUIRhythmGame::TimeText(double time, double length) {
    const double shown = length > 0 ? std::clamp(time, 0.0, length) : 0;
    return Clock(shown) + " / " + Clock(length);
}

void CUIRhythmGame::UpdateMusicTime(double time, double length) {
    const double shown = length > 0 ? std::clamp(time, 0.0, length) : 0;
    if (m_MusicProgressSlider) {
        // The slider only displays progress, so it takes no input. Its range is 0 to 1, and whole
        // numbers are off because they would round the bar to its ends.
        m_MusicProgressSlider->SetInteractable(false);
        m_MusicProgressSlider->SetMinValue(0);
        m_MusicProgressSlider->SetMaxValue(1);
        m_MusicProgressSlider->SetWholeNumbers(false);
        // Set without notifying, so listeners do not take the song's progress for a change made by
        // the player. A song without length stays at 0 and avoids the division.
        m_MusicProgressSlider->SetValueWithoutNotify(length > 0 ? float(shown / length) : 0);
    }
    SetText(m_MusicTimeText, TimeText(time, length));
}

// The callback is the caller's way to go on, so it runs at once when the template has no count-in.
// A count-in that is stopped early does not run it.
void CUIRhythmGame::PlayReadyIntro(std::function<void()> onDone) {
    StopReadyIntro();
    if (!m_ReadyIntroRoot) {
        if (onDone) onDone();
        return;
    }
    // The play root is shown directly and not through SetStateRoot, so the other roots stay as
    // they are.
    Show(m_PlayRoot, true);
    m_ReadyIntroRoot->SetLocalScale(Vec3(1));
    if (m_ReadyIntroCanvasGroup) m_ReadyIntroCanvasGroup->SetAlpha(1);
    m_ReadyIntroRoot->SetActive(true);
    PlaySound(SOUND_TYPE::EFFECT, m_ReadyIntroSoundName);
    m_ReadyIntroRoutine = Run(CoReadyIntro(this, std::move(onDone)));
}

Routine CUIRhythmGame::CoReadyIntro(Handle<CUIRhythmGame> window, std::function<void()> onDone) {
    const Handle<Node> text = window->m_ReadyIntroTextRect;
    const float from = window->m_ReadyIntroStartScale;
    const float scaleTime = std::max(0.01f, window->m_ReadyIntroScaleDuration);
    // The end is fixed on the real clock while the text grows by frame time, so a slow frame does
    // not lengthen the count-in.
    const double end = Time::RealNow() + window->m_ReadyImageDuration;
    for (float elapsed = 0; Time::RealNow() < end; elapsed += Time::UnscaledDelta()) {
        const float u = std::clamp(elapsed / scaleTime, 0.0f, 1.0f);
        // The text swells a little past full size before it settles. With the defaults it grows
        // from 0, reaches full size at 0.35 seconds and stays there for the rest of the second.
        if (text) text->SetLocalScale(Vec3(from + (1 - from) * BackOut(u)));
        co_await NextFrame();
    }
    if (text) text->SetLocalScale(Vec3(1));
    window->m_ReadyIntroRoot->SetActive(false);
    // The callback comes last, after the count-in is hidden, so it is free to change the screen:
    // nothing here touches the window afterwards.
    if (onDone) onDone();
}

// Also fine to call with nothing running. It undoes whatever scale an interrupted count-in left
// behind, so the next one starts from known values.
void CUIRhythmGame::StopReadyIntro() {
    m_ReadyIntroRoutine.Stop();
    if (m_ReadyIntroTextRect) m_ReadyIntroTextRect->SetLocalScale(Vec3(1));
    if (m_ReadyIntroRoot) m_ReadyIntroRoot->SetLocalScale(Vec3(1));
    if (m_ReadyIntroCanvasGroup) m_ReadyIntroCanvasGroup->SetAlpha(1);
    Show(m_ReadyIntroRoot, false);
}

void CUIRhythmGame::ShowPause() { Show(m_PausePopupRoot, true); }
void CUIRhythmGame::HidePause() { Show(m_PausePopupRoot, false); }

// Plays just the animator's cue; the coloured flash at the edge is a separate call,
// PlayJudgementAmbient.
void CUIRhythmGame::ShowJudgement(RHYTHM_JUDGEMENT judgement) {
    // The hit cue plays for every judgement but a miss, and only where the animator knows it.
    constexpr int hit = AnimatorHash("Hit");
    if (judgement != RHYTHM_JUDGEMENT::BAD && m_HitEffectAnimator && m_HitEffectAnimator->Controller()) {
        const auto& controller = *m_HitEffectAnimator->Controller();
        const int index = controller.FindParameter(hit);
        if (index >= 0 && controller.Parameters[size_t(index)].Type == AnimatorParameterType::Trigger)
            m_HitEffectAnimator->SetTrigger(hit);
    }
}

Color CUIRhythmGame::AmbientColorOf(RHYTHM_JUDGEMENT judgement) const {
    switch (judgement) {
        case RHYTHM_JUDGEMENT::PERFECT: return m_PerfectAmbientColor;
        case RHYTHM_JUDGEMENT::GOOD: return m_GoodAmbientColor;
        case RHYTHM_JUDGEMENT::NORMAL: return m_NormalAmbientColor;
        // BAD ends up here, as would any value not listed above.
        default: return m_BadAmbientColor;
    }
}

void CUIRhythmGame::PlayJudgementAmbient(RHYTHM_JUDGEMENT judgement) {
    if (!m_JudgementAmbientImage) return;
    // A new judgement replaces a flash still fading, so quick hits do not run two routines on one
    // image.
    m_AmbientRoutine.Stop();
    m_AmbientRoutine = Run(CoJudgementAmbient(this, AmbientColorOf(judgement)));
}

Routine CUIRhythmGame::CoJudgementAmbient(Handle<CUIRhythmGame> window, Color color) {
    const Handle<Image> image = window->m_JudgementAmbientImage;
    const float from = window->m_AmbientStartAlpha;
    const float duration = window->m_AmbientFadeDuration;
    for (float elapsed = 0; elapsed < duration && image; elapsed += Time::Delta()) {
        // Fades in a straight line and ignores the colour's own alpha. With the defaults it starts
        // at 0.3 and is at 0.15 after 0.175 seconds. A duration of 0 skips the loop, and so the
        // division.
        image->SetColor(Color(color.r, color.g, color.b, from * (1 - elapsed / duration)));
        co_await NextFrame();
    }
    if (image) image->SetColor(Color(color.r, color.g, color.b, 0));
}

void CUIRhythmGame::OnClickMenu() {
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->OpenMenuGroup();
}

// ---- The result ----

void CUIRhythmGame::ShowResult(const CRhythmGameResult* result, RHYTHM_DIFFICULTY difficulty) {
    SetStateRoot(m_ResultRoot);
    // Without a result the screen is switched, but its texts stay as they were and no reveal runs.
    if (!result) return;
    // A difficulty not listed gives an empty key, which clears the label without looking up a
    // text.
    const char* key = difficulty == RHYTHM_DIFFICULTY::EASY      ? "SYS_RHYTHEM_DIFF_EASY"
                      : difficulty == RHYTHM_DIFFICULTY::NORMAL  ? "SYS_RHYTHEM_DIFF_NORMAL"
                      : difficulty == RHYTHM_DIFFICULTY::HARD    ? "SYS_RHYTHEM_DIFF_HARD"
                      : difficulty == RHYTHM_DIFFICULTY::EXTREME ? "SYS_RHYTHEM_DIFF_EXTREME"
                                                                 : "";
    SetText(m_ResultDifficultyText, *key ? GetML(key) : "");
    Show(m_ResultFailObject, result->Grade == RHYTHM_RESULT_GRADE::FAIL);
    Show(m_ResultSuccessObject, result->Grade == RHYTHM_RESULT_GRADE::SUCCESS);
    Show(m_ResultPerfectObject, result->Grade == RHYTHM_RESULT_GRADE::PERFECT);
    SetText(m_ResultPerfectCountText, Format("{0}", result->PerfectCount));
    SetText(m_ResultGoodCountText, Format("{0}", result->GoodCount));
    SetText(m_ResultNormalCountText, Format("{0}", result->NormalCount));
    SetText(m_ResultBadCountText, Format("{0}", result->BadCount));
    SetText(m_ResultMaxComboText, Format("{0}", result->MaxCombo));
    // Starts at 0 because the reveal counts the score up.
    SetText(m_ResultScoreText, "0");
    // SetStateRoot leaves a running reveal alone when the result root is given, so a second result
    // has to stop and undo the first here.
    m_ResultRoutine.Stop();
    RestoreResult();
    m_ResultRoutine = Run(CoRevealResult(this, result->Score, result->Grade));
}

Vec2 CUIRhythmGame::RestOf(const Handle<Node>& node) {
    const auto rect = RectTransform::Of(node);
    if (!rect) return Vec2(0);
    // Emplacing keeps the first entry: later calls return the recorded place even while the
    // element is moving. The first call for a node must therefore come while it rests.
    return m_TweenBasePositions.try_emplace(node.Get(), rect->AnchoredPosition()).first->second;
}

// Puts the result screen back to its resting look. On its first run it also records the resting
// places, since RestOf then returns where each element already is; this happens before any reveal
// has moved them.
void CUIRhythmGame::RestoreResult() {
    // The tweens go first, as a shake or punch still running would overwrite the values set below.
    for (const Handle<Node>& node :
         {m_ResultPanelRect, m_ResultFailObject, m_ResultSuccessObject, m_ResultPerfectObject})
        if (node) Tweens::KillAll(node);
    std::vector<Handle<Node>> moved{m_ResultPanelRect, m_ResultFinalScoreRect, m_ResultButtonsRect};
    moved.insert(moved.end(), m_ResultScoreRowRects.begin(), m_ResultScoreRowRects.end());
    for (const Handle<Node>& node : moved)
        if (const auto rect = RectTransform::Of(node)) rect->SetAnchoredPosition(RestOf(node));
    // The panel and the grades are the parts the reveal scales; the rows, the final score and the
    // buttons are only moved.
    for (const Handle<Node>& node :
         {m_ResultPanelRect, m_ResultFailObject, m_ResultSuccessObject, m_ResultPerfectObject})
        if (node) node->SetLocalScale(Vec3(1));
}

/// The panel swells in, the grade slams down, the final score flies in and counts up, the rows follow one by one and
/// the buttons rise last; all on unscaled time.
Routine CUIRhythmGame::CoRevealResult(Handle<CUIRhythmGame> window, int score, RHYTHM_RESULT_GRADE grade) {
    const Handle<Node> gradeObject = grade == RHYTHM_RESULT_GRADE::PERFECT   ? window->m_ResultPerfectObject
                                     : grade == RHYTHM_RESULT_GRADE::SUCCESS ? window->m_ResultSuccessObject
                                                                             : window->m_ResultFailObject;
    // When the score sound is available its length sets the counting time, so that number and
    // sound end together. Otherwise the default duration is used.
    const Asset<AudioClip> scoreClip =
        window->m_ResultScoreSoundName.empty() || !BundleResourcesReady()
            ? nullptr
            : CSoundManager::GetAudioClip(SOUND_TYPE::UI, window->m_ResultScoreSoundName);
    const float count = scoreClip ? float(scoreClip->Length()) : window->m_ResultScoreCountDuration;
    // A missing part takes no time. With every part there, a one-second count and five rows, the
    // slam starts at 0.2, the score flies in at 0.68, counting starts at 0.88, the buttons come at
    // 1.88 and all ends at 2.18.
    const float slamAt = window->m_ResultPanelRect ? 0.2f : 0;
    const float scoreAt = slamAt + (gradeObject ? 0.48f : 0);
    const float countAt = scoreAt + (window->m_ResultFinalScoreRect ? 0.2f : 0);
    const size_t rows = window->m_ResultScoreRowRects.size();
    // The buttons wait for the slower of the count and the last row. With a short sound and many
    // rows, the rows decide.
    const float buttonsAt = std::max(countAt + count, countAt + 0.08f * float(rows) + 0.25f);
    const float end = buttonsAt + 0.3f;
    // Brings an element from its rest plus an offset back to its rest, starting at a given time.
    // Before that time the clamp holds it at the full offset.
    const auto fly = [&](const Handle<Node>& node, float at, float length, Vec2 from, float (*ease)(float), float now) {
        const auto rect = RectTransform::Of(node);
        if (!rect) return;
        const Vec2 rest = window->RestOf(node);
        const float u = std::clamp((now - at) / length, 0.0f, 1.0f);
        rect->SetAnchoredPosition(rest + from * (1 - ease(u)));
    };
    // These flags make the landing and the score sound happen once, though the loop passes their
    // times on many frames.
    bool gradeSounded = false;
    bool scoreSounded = false;
    for (float now = 0;; now += Time::UnscaledDelta()) {
        if (window->m_ResultPanelRect)
            window->m_ResultPanelRect->SetLocalScale(
                Vec3(0.85f + 0.15f * BackOut(std::clamp(now / 0.25f, 0.0f, 1.0f))));
        // The slam is played here; once it lands, the punch's tween has the grade's scale.
        if (gradeObject && !gradeSounded) {
            const float u = std::clamp((now - slamAt) / 0.18f, 0.0f, 1.0f);
            // The square makes the slam gather speed. From the default scale 3 it is still at 2.5
            // halfway through and reaches 1 on landing.
            const float slam =
                now < slamAt ? 1 : window->m_ResultGradeSlamScale + (1 - window->m_ResultGradeSlamScale) * u * u;
            gradeObject->SetLocalScale(Vec3(slam));
            if (now >= slamAt + 0.18f) {
                gradeSounded = true;
                window->PlaySound(SOUND_TYPE::EFFECT, window->m_ResultGradeSoundName);
                // Unscaled like the loop around it, so the punch and the shake keep step with the
                // rest when the time scale changes.
                Tweens::PunchScale(gradeObject, gradeObject->LocalScale() * 0.15f, 0.25f, 8, 0.5f).SetUnscaled();
                if (const auto panel = RectTransform::Of(window->m_ResultPanelRect))
                    Tweens::Shake(
                        window->m_ResultPanelRect, [panel] { return Vec3(panel->AnchoredPosition(), 0); },
                        [panel](Vec3 at) { panel->SetAnchoredPosition(Vec2(at)); }, 0.25f,
                        ShakeOptions{.strength = Vec3(15, 15, 0), .vibrations = 20, .randomness = 90, .fadeOut = true})
                        .SetUnscaled();
            }
        }
        fly(window->m_ResultFinalScoreRect, scoreAt, 0.25f, Vec2(window->m_ResultFlyOffsetX, 0), CubicOut, now);
        // A score of 0 has nothing to count, so it stays silent.
        if (score > 0 && !scoreSounded && now >= countAt) {
            scoreSounded = true;
            window->PlaySound(SOUND_TYPE::UI, window->m_ResultScoreSoundName);
        }
        // The floor of 0.01 avoids dividing by zero when the counting time is 0.
        const float counted = std::clamp((now - countAt) / std::max(0.01f, count), 0.0f, 1.0f);
        SetText(window->m_ResultScoreText, Format("{0}", int(float(score) * counted)));
        for (size_t k = 0; k < rows; ++k)
            fly(window->m_ResultScoreRowRects[k], countAt + 0.08f * float(k), 0.25f,
                Vec2(window->m_ResultFlyOffsetX, 0), CubicOut, now);
        // The back ease carries the buttons slightly beyond their rest before they settle.
        fly(window->m_ResultButtonsRect, buttonsAt, 0.3f, Vec2(0, window->m_ResultButtonsOffsetY), BackOut, now);
        if (now >= end) break;
        co_await NextFrame();
    }
    // The count goes through float, which cannot hold every large integer, so the exact score is
    // written at the end.
    SetText(window->m_ResultScoreText, Format("{0}", score));
    window->m_ResultRoutine = {};
}

void CUIRhythmGame::ShowCutScene(RHYTHM_RESULT_GRADE grade) {
    SetStateRoot(m_CutSceneRoot);
    // Shows the grade's name in the enum, not a localised text.
    SetText(m_CutSceneGradeText, EnumName(grade));
}

// The limits are worked out by the caller; this only shows them. A speed of 1.5 reads 1.5x.
void CUIRhythmGame::RefreshNoteSpeedUI(float speed, bool canDecrease, bool canIncrease) {
    SetText(m_NoteSpeedText, Format("{0:F1}x", speed));
    if (m_NoteSpeedDownButton) m_NoteSpeedDownButton->SetInteractable(canDecrease);
    if (m_NoteSpeedUpButton) m_NoteSpeedUpButton->SetInteractable(canIncrease);
}

// ---- Fades ----

void CUIRhythmGame::FadeToBlack(float duration, std::function<void()> onDone) {
    // Without an overlay there is nothing to wait for, so the callback runs at once and the
    // caller's flow goes on.
    if (!m_FadeImage) {
        if (onDone) onDone();
        return;
    }
    // Stopping an earlier fade also drops its callback, so whatever waited on it must be carried
    // by the new one.
    m_FadeRoutine.Stop();
    m_FadeRoutine = Run(CoFade(this, 0, 1, duration, 0, std::move(onDone)));
}

void CUIRhythmGame::FadeFromBlack(float duration, std::function<void()> onDone, float hold) {
    if (!m_FadeImage) {
        if (onDone) onDone();
        return;
    }
    m_FadeRoutine.Stop();
    // Starts fully black and stays so for the hold, which gives the screen beneath time to change
    // unseen.
    m_FadeRoutine = Run(CoFade(this, 1, 0, duration, hold, std::move(onDone)));
}

Routine CUIRhythmGame::CoFade(Handle<CUIRhythmGame> window, float from, float to, float duration, float hold,
                              std::function<void()> onDone) {
    const Handle<Image> image = window->m_FadeImage;
    // The image is not tested here, because both fade methods check it before starting the
    // routine.
    const auto set = [&](float alpha) {
        image->SetColor(Color(0, 0, 0, alpha));
        // Only a showing overlay keeps fingers off.
        image->SetRaycastTarget(alpha > 0);
    };
    set(from);
    // The hold runs on real time and the fade on unscaled time, so neither depends on the time
    // scale.
    if (hold > 0) co_await WaitRealSeconds(hold);
    // A duration of 0 skips the loop and goes straight to the final alpha.
    for (float elapsed = 0; elapsed < duration; elapsed += Time::UnscaledDelta()) {
        set(from + (to - from) * std::clamp(elapsed / duration, 0.0f, 1.0f));
        co_await NextFrame();
    }
    set(to);
    // Cleared before the callback: a callback that starts the next fade stores its own handle
    // here, and clearing afterwards would lose it.
    window->m_FadeRoutine = {};
    if (onDone) onDone();
}

// ---- Sounds and rewards ----

void CUIRhythmGame::PlaySound(SOUND_TYPE type, const std::string& name) {
    // Sound is a extra: an empty name, absent bundles or an unknown clip all end in silence,
    // without an error.
    if (name.empty() || !BundleResourcesReady()) return;
    if (const Handle<CSoundManager> sound = CSoundManager::Instance())
        if (CSoundManager::GetAudioClip(type, name)) sound->PlaySound(type, name, GetNode());
}

void CUIRhythmGame::ReceiveDailyRewardIfReceivable() {
    // The refresh is handed over as the callback, so the count and badges can be redrawn once a
    // reward has been received.
    CUIRhythmGameDailyRewardPopup::ReceiveIfReceivable(Guard([this] { RefreshDailyReward(); }));
}

// ---- Buttons ----

void CUIRhythmGame::Play(RHYTHM_DIFFICULTY difficulty) {
    // The four difficulty buttons meet here; the scene starts the play.
    if (const auto scene = Scene()) scene->OnClickPlay(difficulty);
}

void CUIRhythmGame::OnClickPause() {
    if (const auto scene = Scene()) scene->OnClickPause();
}
void CUIRhythmGame::OnClickResume() {
    if (const auto scene = Scene()) scene->OnClickResume();
}
void CUIRhythmGame::OnClickRestart() {
    if (const auto scene = Scene()) scene->OnClickRestart();
}
void CUIRhythmGame::OnClickGiveUp() {
    if (const auto scene = Scene()) scene->OnClickGiveUp();
}
void CUIRhythmGame::OnClickResult() {
    if (const auto scene = Scene()) scene->OnClickResult();
}
void CUIRhythmGame::OnClickLobby() {
    if (const auto scene = Scene()) scene->OnClickLobby();
}
// Reached from the back button and from the top menu's back step.
void CUIRhythmGame::OnClickBack() {
    if (const auto scene = Scene()) scene->OnClickBack();
}
void CUIRhythmGame::OnClickNoteSpeedDown() {
    if (const auto scene = Scene()) scene->OnClickNoteSpeedDown();
}
void CUIRhythmGame::OnClickNoteSpeedUp() {
    if (const auto scene = Scene()) scene->OnClickNoteSpeedUp();
}

void CUIRhythmGame::OnClickSkipCutScene() {
    if (const auto scene = Scene()) scene->OnClickSkipCutScene();
}

void CUIRhythmGame::OnClickHelp() { CUIManager::Instance().GetUI<CUIHelpPopup>()->Open(GetWindowGuideID()); }

void CUIRhythmGame::OnClickBestRecord() { CUIManager::Instance().GetUI<CUIRhythmGameBestRecordPopup>()->Open(); }

void CUIRhythmGame::OnClickDailyReward() {
    CUIManager::Instance().GetUI<CUIRhythmGameDailyRewardPopup>()->Open(Guard([this] { RefreshDailyReward(); }));
}

// Passes the same refresh as the daily reward popup, since RefreshDailyReward also sets the
// mission badge.
void CUIRhythmGame::OnClickMission() {
    CUIManager::Instance().GetUI<CUIAnniversaryMiniGameMissionPopup>()->Open(Guard([this] { RefreshDailyReward(); }));
}
