/*
 * Plays a draw-lots event as one scripted scene over the lobby stage. Open stores the game and
 * hands back a result, OnOpen starts CoScenario, and that coroutine runs the opening speech, the
 * draw box, a reveal for each card, the reward popup and the closing speech before it closes the
 * window. The tap handlers just hide a node, and the coroutines poll whether that node is still
 * active, so m_TouchUI and m_DescUI carry the player's input as well as being shown. OnClose
 * completes the result that Open returned, whether or not the scene got to its end.
 */
#include "ui/events/event_omikuji.h"

#include "assets/sound_manager.h"
#include "data/characters/character_records.h"
#include "data/loader/table_loader.h"
#include "engine/animation/animator.h"
#include "engine/scene/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "features/events/draw_lots.h"
#include "foundation/text.h"
#include "player/player.h"
#include "scenes/lobby_scene.h"
#include "ui/display/time_texts.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/scenario/scenario_typing.h"
#include "ui/thumbnails/item_slot.h"

// The game must be stored before OpenUI, because OnOpen starts no scene without it. The caller
// waits on the returned result, which OnClose completes.
Shared<WindowResult<>> CUIEventOmikuji::Open(Shared<CEventGameData_DrawLot> game) {
    const auto result = NewResult();
    m_GameData = std::move(game);
    OpenUI();
    return result;
}

void CUIEventOmikuji::OnAwake() {
    // Read before the animator has ever moved the bar.
    m_BarStartPosX = m_AnimBar->AnchoredPosition().x;
}

void CUIEventOmikuji::OnOpen() {
    CUIWindow::OnOpen();
    // Without a lobby scene or a game nothing is started and no window below is hidden; m_End is
    // set at once, so the scene counts as over.
    if (!CLobbyScene::Instance() || !m_GameData) {
        m_End = true;
        return;
    }
    // The stage behind shows through; the window below steps aside until the scene ends.
    m_HiddenWindow = m_ParentWindow;
    if (m_HiddenWindow) m_HiddenWindow->SetHideUI(true);
    Run(CoScenario());
}

void CUIEventOmikuji::OnClose() {
    // Passing false drops the pending completion, so closing in the middle of a line doesn't write
    // the full text into the dialog.
    StopCoroutineDoText(false);
    m_ImageFadeInOut.Stop();
    m_ImageFadeInOut = nullptr;
    if (const Handle<CLobbyScene> scene = CLobbyScene::Instance()) {
        scene->ReleseDrawLotBG();
        scene->HideDrawLotCharacter();
    }
    // The window below comes back, framed as it was.
    if (const Handle<CUIWindow> below = std::exchange(m_HiddenWindow, nullptr); below && below->IsOpen) {
        // The window below may itself have closed during the scene, hence the IsOpen check above.
        // It is shown again after the draw's background and character are gone, and the lobby is
        // then set up for it.
        below->SetHideUI(false);
        CUIManager::Instance().CheckLobbyBgAndCharacter(below);
    }
    m_GameData = nullptr;
    // m_GameData is already cleared here, so code woken by the result can't read the game through
    // this window.
    m_End = true;
    m_Result->Done();
}

void CUIEventOmikuji::MakeTopMenuMask() { m_maskTopMenuHashSet = {TOPMENU_MASKTYPE::TT_NONE}; }

std::string CUIEventOmikuji::GetBgmGroupSound() { return m_GameData ? m_GameData->BgmSoundName() : ""; }

// Hiding the catcher is the whole signal: CoRevealCard, CoWaitTouch and CoSpeech watch for it to
// go inactive, and each shows it again when it needs another tap.
void CUIEventOmikuji::OnClickTouch() { m_TouchUI->SetActive(false); }

// CoScenario waits for m_DescUI to go inactive before it reveals the first card. A tap made before
// that wait begins still counts, since the node simply stays hidden.
void CUIEventOmikuji::OnClickOmikuji() { m_DescUI->SetActive(false); }

void CUIEventOmikuji::AllEffectUISetActive(bool active) {
    for (const auto& effect :
         {m_NoticeEffect, m_VeryGoodEffectObj, m_GoodEffectObj, m_BadEffectObj, m_ShackEffect, m_StarEffect})
        effect->SetActive(active);
}

void CUIEventOmikuji::FX_UI_Omikuji_Result() {
    // The last reward wins over a reroll, and a card that is neither gets the good effect.
    // ResultSound tests the flags in the same order, so sound and effect agree.
    const Handle<Node> effect = m_VeryGoodEffect ? m_VeryGoodEffectObj
                                : m_RerollEffect ? m_BadEffectObj
                                                 : m_GoodEffectObj;
    effect->SetActive(true);
}

void CUIEventOmikuji::FX_UI_Omikuji_Notice() { m_NoticeEffect->SetActive(true); }

void CUIEventOmikuji::FX_Omikuji_Shack() { m_ShackEffect->SetActive(true); }

void CUIEventOmikuji::FX_UI_Omikuji_Star() { m_StarEffect->SetActive(true); }

void CUIEventOmikuji::Sound(const std::string& name) { CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, name); }

void CUIEventOmikuji::ResultSound() {
    if (m_VeryGoodEffect)
        Sound("UI_Gacha_Item_Create_Unique");
    else if (m_RerollEffect)
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, "SK_Common_Cartoon_01");
    else
        Sound("Ui_Package_PopUp");
}

RoutineHandle CUIEventOmikuji::FadeImage(float from, float to) {
    // One fade runs at a time: a new one stops the old, or both would write the alpha of the same
    // image.
    m_ImageFadeInOut.Stop();
    m_ImageFadeInOut = Run(CoFade(from, to));
    return m_ImageFadeInOut;
}

Routine CUIEventOmikuji::CoFade(float from, float to) {
    m_FadeImage->GetNode()->SetActive(true);
    const double start = Time::UnscaledNow();
    for (;;) {
        const float t = std::min(1.0f, float(Time::UnscaledNow() - start) / m_FadeInOutTime);
        m_FadeImage->SetAlpha(from + (to - from) * t);
        if (t >= 1) break;
        co_await NextFrame();
    }
}

float CUIEventOmikuji::RevealTime() const { return m_Animator->CurrentState().NormalizedTime; }

// Plays the reveal from the given normalised time and widens the mask as the bar moves left. It
// returns at the end of the animation if nobody tapped, and otherwise after the part from the skip
// time has played.
Routine CUIEventOmikuji::CoRevealCard(float start) {
    m_Animator->Play(RevealState, start);
    m_Mask->SetEnabled(true);
    co_await NextFrame();
    m_TouchUI->SetActive(true);

    // The card shows as far as the bar has swept; once the bar stands still, it shows whole.
    std::optional<float> previous;
    // A tap ends the loop early only up to the skip time. With a skip time of 0.8, a tap at 0.3
    // leaves at once, while a tap at 0.9 lets the loop run until the animation reaches 1.
    while (RevealTime() < 1 && (m_TouchUI->IsActive() || RevealTime() > m_AnimSkipTime)) {
        const float distance = m_BarStartPosX - m_AnimBar->AnchoredPosition().x;
        // There is no previous distance on the first pass, so the window is shown and the mask
        // sized at least once. From a start of 300, a bar at 120 gives a width of 180; if it is at
        // 119.95 a frame later, the change of 0.05 is under 0.1 and the mask is switched off.
        if (previous && std::abs(distance - *previous) < 0.1f) {
            m_Mask->SetEnabled(false);
        } else {
            m_ResultWindow->SetActive(true);
            m_MaskRect->SetSizeDelta({distance, m_MaskRect->SizeDelta().y});
        }
        previous = distance;
        co_await NextFrame();
    }
    if (m_TouchUI->IsActive()) co_return;

    // Tapped: before the skip time the reveal jumps there; after it, it has ended and plays once more from there.
    AllEffectUISetActive(false);
    m_Mask->SetEnabled(false);
    m_Animator->Play(RevealState, m_AnimSkipTime);
    co_await NextFrame();
    co_await Until([this] { return RevealTime() >= 1; });
}

Routine CUIEventOmikuji::CoWaitTouch() {
    m_TouchUI->SetActive(true);
    co_await Until([this] { return !m_TouchUI->IsActive(); });
}

Routine CUIEventOmikuji::CoScenario() {
    m_End = false;
    m_ResultUI->SetActive(false);
    m_TouchUI->SetActive(false);
    m_FadeImage->GetNode()->SetActive(false);
    m_MaskRect->GetNode()->SetActive(false);
    AllEffectUISetActive(false);
    m_Mask->SetEnabled(true);
    // The reset above comes before the background is set and the start delay begins, so nothing
    // left active from an earlier run shows during the wait.
    if (const Handle<CLobbyScene> scene = CLobbyScene::Instance()) scene->SetDrawLotBG(m_GameData->BGImgStr());
    m_DescUI->SetActive(true);
    m_OmikujiUI->SetActive(false);
    m_SpeechUI->SetActive(false);
    // The animator stays off until the first card, so the reveal can't move the bar or the card
    // during the speech and the draw box.
    m_Animator->SetEnabled(false);
    co_await WaitSeconds(m_StartDelay);

    co_await CoSpeech(m_GameData->GetOpenDesc());

    // The draw box comes up behind a fade to black, with the day and the event's period.
    co_await FadeImage(0, 1);
    m_OmikujiUI->SetActive(true);
    m_SpeechUI->SetActive(false);
    m_DayText->SetText(GetML("SYS_ATTEND_DAY_FORMAT", m_GameData->m_DrawCount));
    // The day count is shown in any case, but the period and the time left need the event's
    // template.
    if (m_GameData->EventGameTemplet()) {
        const auto [start, end] = m_GameData->Period();
        m_EventTimeText->SetText(
            GetML("SYS_PVP_LEAGUE_PROCEED_DATE_DISPLAY", Format("{0:MM.dd} ~ {1:MM.dd}", start, end)));
        m_RemainTimeText->SetText(CUtilUI::GetRemainTimeText2(end - CPlayer::ServerTime_RealTime()));
    }
    PlaceCharacter(m_CharacterPos2);
    co_await FadeImage(1, 0);
    m_FadeImage->GetNode()->SetActive(false);
    co_await Until([this] { return !m_DescUI->IsActive(); });

    m_ResultUI->SetActive(true);
    m_MaskRect->GetNode()->SetActive(true);
    // The window stays hidden until CoRevealCard sizes the mask, or the card could appear before
    // the bar has swept over it.
    m_ResultWindow->SetActive(false);
    if (const Handle<CLobbyScene> scene = CLobbyScene::Instance()) scene->HideDrawLotCharacter();
    const auto cards = m_GameData->GetRewardTempleteList();
    for (size_t i = 0; i < cards.size(); ++i) {
        const CDrawLotsRewardTemplet& card = *cards[i];
        m_Animator->SetEnabled(true);
        FillCard(i, card);
        // Both flags must be set before the reveal starts, as FX_UI_Omikuji_Result and ResultSound
        // choose by them while it plays.
        m_RerollEffect = card.Reroll;
        m_VeryGoodEffect = card.LastReward;
        // The first card plays the whole reveal and later ones start at the retry time. With a
        // reroll card followed by a plain one, the first starts at 0 and leads straight on, and
        // the second starts at m_AnimRetryTime and then waits for a tap.
        co_await CoRevealCard(i == 0 ? 0 : m_AnimRetryTime);
        // A reroll card gives way to the next one at once; any other waits for a tap.
        if (!card.Reroll) co_await CoWaitTouch();
    }

    // The closing speech waits until the reward popup is dismissed; if no popup opens, the scene
    // goes straight on.
    if (const auto popup = CUIManager::Instance().OpenReward(m_GameData->m_ResultInfoList))
        co_await popup->RewardResult();

    m_DescUI->SetActive(true);
    m_ResultUI->SetActive(false);
    m_OmikujiUI->SetActive(false);
    co_await CoSpeech(m_GameData->GetCloseDesc());

    m_End = true;
    Close();
}

void CUIEventOmikuji::PlaceCharacter(Vec3 position) {
    if (const Handle<CLobbyScene> scene = CLobbyScene::Instance(); scene && m_GameData)
        scene->ShowDrawLotCharacter(m_GameData->GetCharacterID(), position);
}

void CUIEventOmikuji::FillCard(size_t index, const CDrawLotsRewardTemplet& card) {
    // The card that matches the game's drawn reward ID shows the game's own reward list; other
    // cards, such as a reroll on the way there, are filled from their reward ID.
    const DisplayItemList items = card.ID == m_GameData->m_EventDrawLotsRewardDataID
                                      ? m_GameData->GetRewardList()
                                      : CUtilUI::GetDisplayItemListFromRewardID(card.RewardID);
    // Slots without an item are hidden, so none left over from the previous card stays visible.
    // Two items in three slots leave the third one off.
    for (size_t k = 0; k < m_RewardSlots.size(); ++k) {
        const bool shown = k < items.size();
        m_RewardSlots[k]->GetNode()->SetActive(shown);
        if (shown) m_RewardSlots[k]->SetDataV2(items[k]);
    }
    m_RewardName->SetText(GetML(card.Reward_Title));
    if (index == 0) {
        m_RewardDesc->SetText(GetML(card.Reward_Desc));
    } else {
        m_RewardDesc->SetText(Format("{0}\n{1}", GetML("SYS_OMIKUJI_REWARD_ADD_DESC"), GetML(card.Reward_Desc)));
        FX_UI_Omikuji_Notice();
    }
}

// Types one line and returns once the player has dismissed it. A tap during typing completes the
// line and a second tap moves on; if the line finishes by itself, one tap is enough.
Routine CUIEventOmikuji::CoSpeech(const std::string& key) {
    const std::string line = GetML(key);
    m_SpeechUI->SetActive(true);
    if (m_SpeechTextScroll) m_SpeechTextScroll->SetVerticalNormalizedPosition(1);
    StartCorotineDoText(m_DialogText, line, ScenarioTyping::TypingDuration(line, m_SpeedTyping),
                        Guard([this, line] { m_DialogText->SetText(line); }));
    PlaceCharacter(m_CharacterPos1);
    if (const auto character = TableLoader::GetTemplet<CCharacterTemplet>(m_GameData->GetCharacterID()))
        m_ChacracterName->SetText(GetML(character->NameIDSymbol));
    else
        m_ChacracterName->SetText("");
    m_TouchUI->SetActive(true);

    // A tap while the line types shows the whole of it at once.
    while (m_ScenarioTextCompletAction) {
        // A pending completion means the line is still typing. DoText clears it when it finishes,
        // which ends this loop without a tap.
        if (!m_TouchUI->IsActive()) {
            StopCoroutineDoText(true);
            m_TouchUI->SetActive(true);
            if (m_SpeechTextScroll) {
                co_await NextFrame();
                ScenarioTyping::AutoScrollText(*m_DialogText, *m_SpeechTextScroll, line.size());
            }
            break;
        }
        co_await NextFrame();
    }
    // The whole line waits for a tap; the tap catcher is up either way.
    co_await Until([this] { return !m_TouchUI->IsActive(); });
    StopCoroutineDoText(true);
}

void CUIEventOmikuji::StartCorotineDoText(Handle<Text> label, std::string line, float duration,
                                          std::function<void()> onComplete) {
    // The earlier line is stopped and completed before the new completion is stored; the other way
    // round, the stop would run and discard the new one.
    StopCoroutineDoText(true);
    m_ScenarioTextCompletAction = std::move(onComplete);
    m_CorScenarioText = Run(DoText(std::move(label), std::move(line), duration));
}

void CUIEventOmikuji::StopCoroutineDoText(bool complete) {
    if (m_CorScenarioText) m_CorScenarioText.Stop();
    m_CorScenarioText = nullptr;
    // The completion is taken out of the member before it is called, so it runs at most once, even
    // if it starts or stops another line itself.
    const std::function<void()> completion = std::exchange(m_ScenarioTextCompletAction, {});
    if (complete && completion) completion();
}

// The label and the line are taken by value because the coroutine goes on after its caller's
// arguments are gone. Each step waits the interval plus a frame, so typing takes somewhat longer
// than the duration: 20 steps of 0.05 s at 60 frames a second need about 1.33 s, not 1 s.
Routine CUIEventOmikuji::DoText(Handle<Text> label, std::string line, float duration) {
    // The whole line is laid out invisible first, so that it never reflows while it types; characters outside a
    // colour tag type in the label's own colour and alpha.
    std::vector<size_t> cursors;
    const std::vector<std::string> steps = ScenarioTyping::Steps(line, label->GetColor().ToHexRgba(), &cursors);
    const float interval = ScenarioTyping::SecondsPerStep(line, duration);
    label->SetText(ScenarioTyping::Hidden(line));
    for (size_t i = 0; i < steps.size(); ++i) {
        label->SetText(steps[i]);
        co_await WaitSeconds(interval);
        co_await NextFrame();
        if (m_SpeechTextScroll) ScenarioTyping::AutoScrollText(*label, *m_SpeechTextScroll, cursors[i]);
    }
    // The completion is run directly here, as StopCoroutineDoText would stop the very coroutine
    // that is calling it.
    const std::function<void()> completion = std::exchange(m_ScenarioTextCompletAction, {});
    if (completion) completion();
    co_await NextFrame();
    m_CorScenarioText = nullptr;
}
