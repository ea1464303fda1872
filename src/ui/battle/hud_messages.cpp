/*
 * Drives the short displays laid over a battle: message lines, cinematic bars, wave marks and
 * banners. The classes share no state with each other; the letterbox alone reaches out to the
 * scene's Hud, which it hides while its bars show. The information line and the banners switch
 * themselves off at the end of a tween or a delay, while the warning and the gold dungeon line
 * stay until CloseMessage.
 */
#include "ui/battle/hud_messages.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/rules/time_scale_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/controls/text.h"
#include "ui/framework/ui_root.h"

#include <algorithm>

using HudAccess::SlideTo;

namespace {

// Only the alpha changes, and it starts from whatever the graphic has at that time, so the colour
// set elsewhere is kept.
Tween FadeGraphic(const Handle<Graphic>& graphic, float alpha, float duration) {
    return Tweens::To(
        graphic, [graphic] { return graphic->GetColor().a; }, [graphic](float a) { graphic->SetAlpha(a); }, alpha,
        duration);
}

}  // namespace

// Messages

void CHudMessage::Initialize() {
    // The node itself stays on from here; only the three lines below it are switched on and off.
    GetNode()->SetActive(true);
    CloseMessage();
}

void CHudMessage::CloseMessage() {
    m_WarningObject->SetActive(false);
    m_InfoObject->SetActive(false);
    m_InfoGoldDungeonObject->SetActive(false);
}

void CHudMessage::SetMessageWarning(const std::string& _strMessage) {
    m_WarningText->SetText(_strMessage);
    m_WarningObject->SetActive(true);
}

void CHudMessage::SetMessageInfo(const std::string& _strMessage) {
    m_InfoObject->SetActive(true);
    m_InfoText->SetText(_strMessage);
    m_InfoBackground->SetColor(Color::Clear);
    // The old sequence goes without its ending: its hide would cut the new message short.
    if (m_TweenSequence && m_TweenSequence.IsPlaying()) m_TweenSequence.Kill();

    const Handle<Graphic> background = m_InfoBackground, text = m_InfoText;
    // Fade in, stay and fade out take 0.5 + 3 + 0.5 = 4 seconds in all; the line is switched off
    // only after the last fade.
    m_TweenSequence = Tweens::NewSequence(GetNode())
                          .Append(FadeGraphic(background, 1, DURATION_FADE))
                          .Join(FadeGraphic(text, 1, DURATION_FADE))
                          .AppendInterval(DURATION_STAY)
                          .Append(FadeGraphic(background, 0, DURATION_FADE))
                          .Join(FadeGraphic(text, 0, DURATION_FADE));
    m_TweenSequence.OnComplete([info = m_InfoObject] { info->SetActive(false); });
}

void CHudMessage::SetMessageInfoGoldDungeon(const std::string& _strMessage) {
    m_InfoGoldDungeonText->SetText(_strMessage);
    m_InfoGoldDungeonObject->SetActive(true);
}

// Letterbox

float CHudLetterbox::BottomInset() { return CUIRoot::SafeAreaRect.y; }

void CHudLetterbox::OnCreated() {
    CanvasBehaviour::OnCreated();
    // The bar begins low, so that the first showing has a distance to slide: with an inset of 30
    // it starts at y = -50.
    BottomBoxTransform->SetAnchoredPosition({0, -(80 - BottomInset())});
}

void CHudLetterbox::SetVisible(bool _OnOff) {
    // The inset is read on each call, so a changed safe area counts from the next move. With an
    // inset of 30 the bottom bar goes to 40 when shown and to -40 when hidden.
    const float inset = BottomInset();
    SlideTo(TopBoxTransform, {0, _OnOff ? 0.f : 80.f}, DURATION_MOVE);
    SlideTo(BottomBoxTransform, {0, _OnOff ? 70 - inset : -(70 - inset)}, DURATION_MOVE);
    if (const auto* scene = CDungeonScene::Instance(); scene && scene->Hud) scene->Hud->SetVisible(!_OnOff);
}

// Stage marks

void CHudStage::SetVisible(bool _bOnOff) { GetNode()->SetActive(_bOnOff); }

void CHudStage::SetPositionInfo(int _nTotalPositionCount, int _nCurrentPosition) {
    for (size_t i = 0; i < m_LineList.size(); ++i)
        m_LineList[i]->GetNode()->SetActive(int(i) < _nTotalPositionCount - 1);
    for (size_t i = 0; i < m_StageList.size(); ++i) m_StageList[i]->GetNode()->SetActive(int(i) < _nTotalPositionCount);
    for (size_t i = 0; i < m_CurrentStageList.size(); ++i)
        m_CurrentStageList[i]->GetNode()->SetActive(int(i) == _nCurrentPosition);
}

// Chain finish

Sequence CHudChainFinish::Sweep(const Handle<RectTransform>& half, Vec2 from, Vec2 to, float hold) {
    // The banner keeps the battle's own pace, whatever slow motion the finish sets off.
    const float pace = std::max(CTimeScaleManager::Instance()->BasicTimeScale(), 0.01f);
    // Each duration below is divided by the pace: at a basic time scale of 2, the slide of 0.1
    // lasts 0.05. The floor of 0.01 keeps a scale of zero from dividing by zero.
    const auto node = half->GetNode();
    half->SetAnchoredPosition(from);
    return Tweens::NewSequence(node)
        .Append(SlideTo(half, to, 0.1f / pace).SetEase(Ease::Linear))
        .Append(Tweens::Scale(node, Vec3{1.2f, 1.3f, 1}, 0.04f / pace))
        .Append(Tweens::Scale(node, Vec3{1, 1.8f, 1}, 0.04f / pace))
        .Append(Tweens::Scale(node, Vec3{1.2f, 0.7f, 1}, 0.04f / pace))
        .Append(Tweens::Scale(node, Vec3{1, 1, 1}, 0.04f / pace))
        .AppendInterval(hold / pace)
        .AppendCallback([banner = GetNode()] { banner->SetActive(false); });
}

void CHudChainFinish::Do() {
    GetNode()->SetActive(true);
    // Each half hides the whole banner when it ends, so the shorter hold decides: at a pace of 1
    // that is 0.1 + 4 x 0.04 + 0.8 = 1.06 seconds.
    Sweep(m_TransformChain, {-200, -100}, {200, -100}, 1.0f);
    Sweep(m_TransformFinish, {200, 100}, {-200, 100}, 0.8f);
}

// Entry banners

void CHudBossEntry::OnEnable() {
    // Switching the node on is all a caller has to do, as that starts the countdown. The handle is
    // tested when the time is up because the node may be gone by then.
    RunAfter(DURATION_SHOW, [node = GetNode()] {
        if (node) node->SetActive(false);
    });
}

void CHudPvpEntry::OnEnable() {
    // If the display has already hidden the banner, switching it off once more changes nothing.
    RunAfter(DURATION_SHOW, [node = GetNode()] {
        if (node) node->SetActive(false);
    });
}
