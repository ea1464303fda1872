/*
 * Three kinds of line share one current text box and one typing flag, m_bTyping. Narration runs on
 * tweens and moves the script on by itself through NextProcess once it has faded out. Speech and
 * monologue run the DoText coroutine, whose completion callback is held in a member so that
 * stopping the routine early can still run it. A voiced speech line ends when both its text and
 * its voice are over: OnSpeechTextComplete and WaitVoiceComplete settle between them which one
 * starts the auto-play delay. While fast-forwarding, the coroutine is bypassed and the line is
 * shown whole.
 */
#include "assets/voice_manager.h"
#include "base/format.h"
#include "base/strings.h"
#include "base/unicode.h"
#include "data/text/text_tables.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/conversions.h"
#include "presentation/character/character.h"
#include "ui/controls/text.h"
#include "ui/scenario/scenario_dialog.h"
#include "ui/scenario/scenario_typing.h"

// Narration, speech and monologue lines: how they appear, are typed and are voiced.

namespace {

/// The label's colour as the typing wants it: six digits of colour and two of alpha, so a faded label types faded.
std::string TypingColour(const Handle<CUIText>& label) { return label->GetColor().ToHexRgba(); }

}  // namespace

// Narration

void CUIScenarioDialog::CancelNarration(bool hide) {
    // Killed by its handle because this delayed call is bound to the dialog, so the KillAll on the
    // label below does not cover it.
    if (m_NarrationFinishTween) m_NarrationFinishTween.Kill();
    m_NarrationFinishTween = nullptr;
    if (m_NarrationTypingTweener) m_NarrationTypingTweener.Kill();
    m_NarrationTypingTweener = nullptr;
    Tweens::KillAll(m_NarrationText);
    // The typing flag is shared with speech and monologue, so it is cleared only while narration
    // is the current box.
    if (m_CurrentTextBox && m_CurrentTextBox == m_NarrationText->GetNode()) m_bTyping = false;
    if (hide) m_NarrationText->GetNode()->SetActive(false);
}

// Shows a narration line either typed or faded in over AppealTime, then holds it for Duration
// before OnFinishNarration. A narration still in progress is cancelled first, without hiding its
// label, because the same label is used again at once.
void CUIScenarioDialog::DoAction(const CScenarioActionNarration& action) {
    CancelNarration(false);
    const Handle<CUIText> text = m_NarrationText;
    text->GetNode()->SetActive(true);
    m_CurrentTextBox = text->GetNode();
    const std::string line = action.NarrationID.GetText();
    const float duration = action.Duration;
    if (action.TextType == TEXT_TYPE::TYPING) {
        text->SetAlignment(Alignment::MiddleLeft);
        text->SetText("");
        text->SetColor(Color::White);
        m_bTyping = true;
        const std::vector<std::string> steps = ScenarioTyping::Steps(line, "ffffff");
        m_NarrationTypingTweener =
            Tweens::Value(text, 0, 1, action.AppealTime,
                          [text, steps](float t) {
                              // With no steps, size() - 1 would wrap round to a huge index.
                              if (steps.empty()) return;
                              // Progress picks the step: with 10 steps, t = 0.35 gives index 3. At
                              // t = 1 the product is 10, one past the end, so it is held at 9.
                              const size_t shown = std::min(steps.size() - 1, static_cast<size_t>(t * steps.size()));
                              text->SetText(steps[shown]);
                          })
                .SetEase(Ease::Linear)
                .OnComplete([this, text, line, duration] {
                    // The last typing step is replaced by the plain line, and only now does the
                    // hold time start.
                    text->SetText(line);
                    m_NarrationTypingTweener = nullptr;
                    m_bTyping = false;
                    m_NextIcon->SetActive(true);
                    m_NarrationFinishTween = Tweens::DelayedCall(this, duration, [this] { OnFinishNarration(); });
                });
        return;
    }
    text->SetAlignment(Alignment::MiddleCenter);
    text->SetText(line);
    // Starts fully transparent; the tween below raises only the alpha.
    text->SetColor(Color(1, 1, 1, 0));
    Tweens::Value(text, 0, 1, action.AppealTime, [text](float a) { text->SetAlpha(a); })
        .SetEase(Ease::InQuad)
        .OnComplete([this, duration] {
            m_NarrationFinishTween = Tweens::DelayedCall(this, duration, [this] { OnFinishNarration(); });
        });
}

// Jumps to the end of the typing. The handle is moved out of the member first, since the tween's
// own completion callback clears that member and then sets up the hold.
void CUIScenarioDialog::CompleteNarrationTyping() {
    const Tween typing = std::exchange(m_NarrationTypingTweener, nullptr);
    if (typing) typing.Complete();
}

// Fades the line out in 0.2 seconds from whatever alpha it has now, then hides it and goes on to
// the next action. The pending hold is dropped first so that it cannot finish the same line a
// second time.
void CUIScenarioDialog::OnFinishNarration() {
    if (m_NarrationFinishTween) m_NarrationFinishTween.Kill();
    m_NarrationFinishTween = nullptr;
    m_NarrationTypingTweener = nullptr;
    m_bTyping = false;
    const Handle<CUIText> text = m_NarrationText;
    Tweens::Value(text, text->GetColor().a, 0, 0.2f, [text](float a) { text->SetAlpha(a); }).OnComplete([this, text] {
        text->GetNode()->SetActive(false);
        NextProcess();
    });
}

// Speech and monologue

void CUIScenarioDialog::SetNoNameLine(bool show) {
    if (m_CurrentTextBox && m_NoNameLine->Parent() != m_CurrentTextBox)
        m_NoNameLine->SetParent(m_CurrentTextBox, false);
    m_NoNameLine->SetActive(show);
}

// Lights and animates the actors, sets the name, then starts the voice and the text. An actor
// whose SpotlightType is not DEFAULT keeps its brightness and size, though it can still speak and
// change expression.
void CUIScenarioDialog::DoAction(const CScenarioActionSpeech& action) {
    m_Speech->SetActive(true);
    m_Monolog->SetActive(false);
    m_CurrentTextBox = m_Speech;

    for (const Shared<CScenarioActor>& actor : m_ShowActors) {
        if (!actor || !actor->Character) continue;
        const bool spotlightFree = actor->SpotlightType == DIALOG_SPOTLIGHT_TYPE::DEFAULT;
        // An empty list means that everyone on show speaks: they all get the speaking animation,
        // but sizes and expressions stay as they are.
        if (action.ActorIdList.empty()) {
            if (spotlightFree) actor->Character->EventBrightness(Format("{0},0.1", BRIGHTNESS_SPEAKER));
            actor->Character->EventSpeakingStart();
            continue;
        }
        if (std::ranges::find(action.ActorIdList, actor->ActorID) != action.ActorIdList.end()) {
            if (spotlightFree) actor->Character->EventBrightness(Format("{0},0.1", BRIGHTNESS_SPEAKER));
            if (!action.IsNoSpeakMouse) actor->Character->EventSpeakingStart();
            if (spotlightFree) actor->TweenSacle(actor->SpeechSize);
            if (action.ExpressionTypeEye != EXPRESSION_TYPE::NONE)
                actor->Character->SetExpression(action.ExpressionTypeEye, action.ExpressionTypeMouth, 0.1f);
        } else if (spotlightFree) {
            // An actor who is not in the list is dimmed and returned to normal size, which undoes
            // the enlargement from a line of their own.
            actor->Character->EventBrightness(Format("{0},0.1", BRIGHTNESS_OTHERS));
            actor->TweenSacle(actor->NormalSize);
        }
    }

    const std::string name = action.NameID.GetText();
    m_NameText->SetText(name);
    m_NameText->GetNode()->SetActive(!name.empty());
    SetNoNameLine(name.empty());

    m_bTyping = true;
    m_DialogText->SetText("");
    const std::string line =
        action.TextID ? TextTables::Instance().GetText(action.TextID, action.IsPlayerName) : std::string();
    // Started before the typing so that the voice source is already set when OnSpeechTextComplete
    // asks whether it is still playing.
    PlaySpeechVoice(action);
    if (m_nFastForwardID != 0) return FastForwardLine(m_DialogText, line);
    StartCorotineDoText(m_DialogText, line, ScenarioTyping::TypingDuration(line, SPEED_TYPING), m_SpeechTextScroll,
                        [this] { OnSpeechTextComplete(); });
}

// Shows a monologue line with every DEFAULT spotlight actor dimmed. Listed actors move their
// mouths only if IsSpeakMouse is set. When typing ends the mouths stop straight away, with no wait
// for a voice as in speech.
void CUIScenarioDialog::DoAction(const CScenarioActionMonolog& action) {
    m_Speech->SetActive(false);
    m_Monolog->SetActive(true);
    m_CurrentTextBox = m_Monolog;

    for (const Shared<CScenarioActor>& actor : m_ShowActors) {
        if (!actor || !actor->Character) continue;
        if (action.IsSpeakMouse &&
            std::ranges::find(action.ActorIdList, actor->CharacterID) != action.ActorIdList.end())
            actor->Character->EventSpeakingStart();
        if (actor->SpotlightType == DIALOG_SPOTLIGHT_TYPE::DEFAULT)
            actor->Character->EventBrightness(Format("{0},0.1", BRIGHTNESS_OTHERS));
    }

    m_bTyping = true;
    m_MonologText->SetText("");
    const std::string line = action.TextID.GetText();
    // The test is on the name's key, not on its translated text, so an undefined key hides the
    // name plate and brings up the no-name line.
    const bool named = !action.NameID.Str().empty() && action.NameID.Str() != Symbol::UNDEFINED_STR;
    m_MonologNameText->GetNode()->Parent()->SetActive(named);
    m_MonologNameText->GetNode()->SetActive(named);
    if (named) m_MonologNameText->SetText(action.NameID.GetText());
    SetNoNameLine(!named);
    if (m_nFastForwardID != 0) return FastForwardLine(m_MonologText, line);
    StartCorotineDoText(m_MonologText, line, ScenarioTyping::TypingDuration(line, SPEED_TYPING), m_MonologTextScroll,
                        [this] { StopAllActorSpeaking(); });
}

void CUIScenarioDialog::TextOff() {
    if (m_CurrentTextBox) m_CurrentTextBox->SetActive(false);
}

// Typing

void CUIScenarioDialog::StartCorotineDoText(Handle<CUIText> label, std::string line, float duration,
                                            Handle<ScrollRect> scroll, std::function<void()> onComplete) {
    StopCoroutineDoText(true);
    m_CorScenarioText =
        Run(DoText(std::move(label), std::move(line), duration, std::move(scroll), std::move(onComplete)));
}

// Stops the typing, and runs its completion callback only if complete is true. The callback is
// emptied out of the member before the call, so it runs once at most even if it comes back here.
void CUIScenarioDialog::StopCoroutineDoText(bool complete) {
    if (!m_CorScenarioText) return;
    m_CorScenarioText.Stop();
    m_CorScenarioText = nullptr;
    std::function<void()> completion = std::exchange(m_ScenarioTextCompletAction, {});
    if (complete && completion) completion();
}

// Types a line step by step. The parameters are taken by value because the coroutine outlives the
// call that started it, and references could be left dangling between frames.
Routine CUIScenarioDialog::DoText(Handle<CUIText> label, std::string line, float duration, Handle<ScrollRect> scroll,
                                  std::function<void()> onComplete) {
    m_OriginScenarioText = line;
    m_ScenarioTextCompletAction = std::move(onComplete);
    std::vector<size_t> cursors;
    const std::vector<std::string> steps = ScenarioTyping::Steps(line, TypingColour(label), &cursors);
    label->SetText(ScenarioTyping::Hidden(line));
    const float perCharacter = ScenarioTyping::SecondsPerStep(line, duration);
    // Each step costs its wait plus a frame, so even a zero duration types one step per frame and
    // the whole takes somewhat longer than duration. cursors is read with the index of steps, so
    // the two must stay the same length.
    for (size_t i = 0; i < steps.size(); ++i) {
        label->SetText(steps[i]);
        if (perCharacter > 0) co_await WaitSeconds(perCharacter);
        co_await NextFrame();
        if (label && scroll) ScenarioTyping::AutoScrollText(*label, *scroll, cursors[i]);
    }
    co_await NextFrame();
    std::function<void()> completion = std::exchange(m_ScenarioTextCompletAction, {});
    if (completion) completion();
    // The handle is cleared a frame after the callback has run. A stop in that frame finds the
    // callback already empty and does not run it again.
    co_await NextFrame();
    m_CorScenarioText = nullptr;
}

// Shows the line whole and passes straight on through OnClickBG. DoTextFast has to come first, as
// it stores the text that TextComplete writes back, and auto-play is held off because the click
// does the advancing.
void CUIScenarioDialog::FastForwardLine(Handle<CUIText> label, const std::string& line) {
    DoTextFast(std::move(label), line);
    m_bTyping = false;
    StopAllActorSpeakingOnly();
    TextComplete(true);
    OnClickBG();
}

void CUIScenarioDialog::DoTextFast(Handle<CUIText> label, const std::string& line) {
    m_OriginScenarioText = line;
    const std::vector<std::string> steps = ScenarioTyping::Steps(line, TypingColour(label));
    label->SetText(steps.empty() ? line : steps.back());
}

// Puts the unprocessed line into both text boxes, whichever is showing, and brings up the next
// icon. Passing true leaves out only the auto-play delay.
void CUIScenarioDialog::TextComplete(bool noAutoAdvance) {
    if (!noAutoAdvance) AutoPlayDelay();
    m_NextIcon->SetActive(true);
    m_DialogText->SetText(m_OriginScenarioText);
    m_MonologText->SetText(m_OriginScenarioText);
}

void CUIScenarioDialog::OnSpeechTextComplete() {
    m_bTyping = false;
    // The text finished before the voice: the player may go on, but the mouths keep moving and the
    // auto-play delay is left to WaitVoiceComplete.
    if (m_CurrentVoiceAudioSource && m_CurrentVoiceAudioSource->IsPlaying()) {
        m_bSpeechTextCompleteWaitVoice = true;
        TextComplete(true);
        return;
    }
    m_bSpeechTextCompleteWaitVoice = false;
    StopAllActorSpeakingOnly();
    TextComplete(false);
}

void CUIScenarioDialog::StopAllActorSpeaking(bool noAutoAdvance) {
    m_bTyping = false;
    StopAllActorSpeakingOnly();
    TextComplete(noAutoAdvance);
}

void CUIScenarioDialog::StopAllActorSpeakingOnly() {
    for (const Shared<CScenarioActor>& actor : m_ShowActors)
        if (actor && actor->Character) actor->Character->EventSpeakingEnd();
}

// Voice

void CUIScenarioDialog::PlaySpeechVoice(const CScenarioActionSpeech& action) {
    // Runs before the name is checked, so an unvoiced line also silences the voice of the line
    // before it.
    VoiceSoundStop();
    if (action.VoiceName.empty()) return;
    m_CurrentVoiceAudioSource = CVoiceManager::Instance()->PlaySoundCutSceneVoiceName(action.VoiceName);
    if (m_CurrentVoiceAudioSource && m_CurrentVoiceAudioSource->IsPlaying())
        m_CorWaitVoiceComplete = Run(WaitVoiceComplete());
    else
        m_CurrentVoiceAudioSource = nullptr;
}

// Waits for the voice to end, then stops the mouths. If the text finished earlier, the delay it
// put off starts here; if the text is still typing, the flag is unset and OnSpeechTextComplete
// starts the delay later, finding no voice source.
Routine CUIScenarioDialog::WaitVoiceComplete() {
    while (m_CurrentVoiceAudioSource && m_CurrentVoiceAudioSource->IsPlaying()) co_await NextFrame();
    m_CorWaitVoiceComplete = nullptr;
    m_CurrentVoiceAudioSource = nullptr;
    StopAllActorSpeakingOnly();
    if (m_bSpeechTextCompleteWaitVoice) {
        m_bSpeechTextCompleteWaitVoice = false;
        if (!m_bTyping) AutoPlayDelay();
    }
}

// Cuts the voice off without starting auto-play: the flag is cleared and the waiting routine
// stopped before the source is touched. Mouths are stopped only if there was a source.
void CUIScenarioDialog::VoiceSoundStop() {
    m_bSpeechTextCompleteWaitVoice = false;
    if (m_CorWaitVoiceComplete) m_CorWaitVoiceComplete.Stop();
    m_CorWaitVoiceComplete = nullptr;
    if (!m_CurrentVoiceAudioSource) return;
    if (m_CurrentVoiceAudioSource->IsPlaying()) m_CurrentVoiceAudioSource->Stop();
    m_CurrentVoiceAudioSource = nullptr;
    StopAllActorSpeakingOnly();
}

namespace {
/// A character's width in the label's font, scaled from its own size.
ScenarioTyping::Advance LabelAdvance(const Text& label) {
    // At least 1, so the division below is never by zero. A character 10 wide at an own size of 20
    // counts as 15 at size 30. The returned function holds a reference to the label and must not
    // outlive it.
    const int own = std::max(1, label.FontSize());
    return [&label, own](char32_t c, int size) {
        std::string character;
        AppendUtf8(character, c);
        return label.Measure(character).x * float(size) / float(own);
    };
}
}  // namespace

// Empty text, or a label that is not a CUIText, leaves the stored shifts as they were.
void CUIScenarioDialog::SetCenterText(Handle<Text> text, const std::string& newText) {
    if (newText.empty()) return;
    if (const Handle<CUIText> label = text.As<CUIText>()) SetCUITextVertIndexSize(label, newText);
}

// Stores the centring shifts on the label for this text at the label's present width and font
// size, so a change to any of these calls for computing them again.
void CUIScenarioDialog::SetCUITextVertIndexSize(Handle<CUIText> label, const std::string& text) {
    if (!label) return;
    const float width = RectTransform::Of(label->GetNode())->LocalRect().width;
    label->textCenterWidths = ScenarioTyping::CenterLineShifts(text, width, label->FontSize(), LabelAdvance(*label));
}

// Breaks the text to fit the label's width at the given size, which may differ from the label's
// own. Without a label there is no width to measure against, and the text comes back unchanged.
std::string CUIScenarioDialog::InsertEnterOnTextBoxExceed(Handle<Text> label, const std::string& text, int size) {
    if (!label) return text;
    const float width = RectTransform::Of(label->GetNode())->LocalRect().width;
    return ScenarioTyping::InsertLineBreaks(text, width, size, LabelAdvance(*label));
}
