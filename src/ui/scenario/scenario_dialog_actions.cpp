/*
 * Carries out the steps of a story script on the scenario screen: placing and moving actors,
 * showing titles, pictures and choices, and running effects, sound, waits and cut scenes. The
 * DoAction overload for a step does its work at once or starts a tween, coroutine or effect. Work
 * that holds the scene raises IsWait, and its end callback lowers the flag, in most cases just
 * before calling NextProcess; several instant actions return without stepping on. Actors are
 * looked up by id in m_ActorDic, while m_ShowActors records who stands in which of three slots,
 * and the slot helpers keep the two in step. Pictures borrow textures from the resource manager
 * and give them back when replaced or removed.
 */
#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/numeric.h"
#include "battle/flow/dungeon_scene.h"
#include "data/text/text_tables.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/camera.h"
#include "engine/world/material.h"
#include "engine/world/renderer.h"
#include "foundation/option.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/character/cel_light.h"
#include "presentation/character/character.h"
#include "presentation/character/jiggle_bone.h"
#include "presentation/effects/effect_manager.h"
#include "presentation/posteffect/depth_of_field.h"
#include "presentation/posteffect/post_effect.h"
#include "scenes/dev_scenes.h"
#include "scenes/directed/cut_scene.h"
#include "scenes/event_log_manager.h"
#include "scenes/infiltrate/infiltrate_camera.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "ui/controls/button.h"
#include "ui/controls/text.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/scenario/scenario_dialog.h"

// What each kind of action does on the stage. Every action that waits has a way to end: a model, a picture, a sound
// or a scene that cannot be had is passed over, so that a faulty script never leaves the reader stuck.

namespace {

// The enum's value is used directly as an index into the slot arrays, so callers check its range
// before indexing.
constexpr int SlotOf(SCENARIO_CHARACTER_POS position) { return static_cast<int>(position); }

// Compares the squared length with 1e-10, which means a length below 0.00001. A vector of (0.001,
// 0, 0) squares to 1e-6 and so counts as a real value.
bool IsZero(Vec3 value) { return value.x * value.x + value.y * value.y + value.z * value.z < 1e-10f; }

}  // namespace

// Slots

void CUIScenarioDialog::SetShowActor(SCENARIO_CHARACTER_POS position, Shared<CScenarioActor> actor) {
    // Stores the actor in its slot, or empties the slot when given null. A position outside the
    // three slots, or beyond the size of m_ShowActors, is ignored.
    const int slot = SlotOf(position);
    if (slot < 0 || slot >= static_cast<int>(m_ShowActors.size()) || slot > 2) return;
    m_ShowActors[slot] = std::move(actor);
}

Shared<CScenarioActor> CUIScenarioDialog::GetShowActor(SCENARIO_CHARACTER_POS position) const {
    const int slot = SlotOf(position);
    if (slot < 0 || slot >= static_cast<int>(m_ShowActors.size()) || slot > 2) return nullptr;
    return m_ShowActors[slot];
}

// Finds the slot by comparing pointers, trying left, centre and right in turn, so an actor held in
// two slots would be reported at the first of them.
SCENARIO_CHARACTER_POS CUIScenarioDialog::GetPosition(const Shared<CScenarioActor>& actor) const {
    for (const SCENARIO_CHARACTER_POS position :
         {SCENARIO_CHARACTER_POS::LEFT, SCENARIO_CHARACTER_POS::CENTER, SCENARIO_CHARACTER_POS::RIGHT})
        if (actor && GetShowActor(position) == actor) return position;
    // CENTER is also the answer for null or for an actor that is not on stage, so the result alone
    // does not tell whether the actor stands there.
    return SCENARIO_CHARACTER_POS::CENTER;
}

// Searches only the actors now on stage and compares ActorID, not CharacterID. Null therefore
// means "not standing", even for an actor the scenario knows.
Shared<CScenarioActor> CUIScenarioDialog::FindShowActor(int actorID) const {
    for (const Shared<CScenarioActor>& actor : m_ShowActors)
        if (actor && actor->ActorID == actorID) return actor;
    return nullptr;
}

// Looks the actor up in the scenario's whole cast, on stage or not. EnableActor uses it when
// FindShowActor finds nobody.
Shared<CScenarioActor> CUIScenarioDialog::FindActor(int actorID) const {
    const auto found = m_ActorDic.find(actorID);
    return found == m_ActorDic.end() ? nullptr : found->second;
}

// Gives the node a model is hung under for this slot, or null when the position has none. Callers
// use it as parent, as a home position and as an anchor for effects.
Handle<Node> CUIScenarioDialog::StagePosition(SCENARIO_CHARACTER_POS position) const {
    const int slot = SlotOf(position);
    if (slot < 0 || slot >= static_cast<int>(m_CharacterPositions.size())) return nullptr;
    return m_CharacterPositions[slot];
}

// Actors

void CUIScenarioDialog::EnableActor(int actorID, SCENARIO_CHARACTER_POS position, EXPRESSION_TYPE eye,
                                    EXPRESSION_TYPE mouth) {
    // An actor already on stage gives up its slot first and is then placed like a newcomer. If
    // actor 7 stands left and is called to the right, where 9 stands, the left slot is emptied, 9
    // is sent off and 7 takes the right slot.
    Shared<CScenarioActor> actor = FindShowActor(actorID);
    if (actor) {
        SetShowActor(GetPosition(actor), nullptr);
    } else {
        actor = FindActor(actorID);
        if (!actor) return;
        // A model is fetched only when the actor holds none, so an actor that still has its
        // character goes straight to being placed.
        if (!actor->Character) {
            const Handle<Node> model = CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_CHARACTER,
                                                                                   std::to_string(actor->CharacterID));
            const Handle<CCharacter> character = model ? model->GetComponentInChildren<CCharacter>(true) : nullptr;
            if (!character) {
                Log::Error("Character not Found!![{0}]", actor->CharacterID);
                // The fetched model has no CCharacter and nothing keeps a reference to it, so it
                // goes back to the resource manager under the type it was taken with.
                if (model) CResourceManager::Instance()->ReturnObject(model, RESOURCE_TYPE::RT_CHARACTER);
                return;
            }
            if (character->m_JiggleBoneManager) character->m_JiggleBoneManager->SetEnabled(false);
            model->SetParent(nullptr, false);
            character->Initialize(MakeShared<CCharacterData>(actor->CharacterID), TEAM_TYPE::USER, actor->SpeechSize,
                                  false, 1, -1, -1, true, -1);
            // Stored only after Initialize, so an actor whose model could not be had still holds
            // no character, and a later call tries again.
            actor->Character = character;
        }
    }
    // A slot holds one actor, so whoever else stands there leaves before the new one is hung on
    // the same node.
    if (const Shared<CScenarioActor> standing = GetShowActor(position); standing && standing != actor)
        DisableActor(standing);

    const Handle<Node> node = actor->Character->GetNode();
    node->SetParent(StagePosition(position), false);
    // The model may come from another slot or from a move cut short, so its offset and rotation
    // are reset to match the stage node.
    node->SetLocalPosition(Vec3(0));
    node->SetLocalRotation(Quat(1, 0, 0, 0));
    actor->Character->PlayAnimation(ANIMATION_TYPE::DIALOG_STAND);
    actor->Character->SetExpression(eye, mouth, 0.1f);
    SetShowActor(position, actor);
}

// Takes an actor off the stage: the slot is emptied first, then Return is called on the actor.
// Null is accepted, which lets callers pass the result of FindShowActor unchecked.
void CUIScenarioDialog::DisableActor(const Shared<CScenarioActor>& actor) {
    if (!actor) return;
    SetShowActor(GetPosition(actor), nullptr);
    actor->Return();
}

// Plays the death effect and takes the actor off the stage when it ends. False means nothing was
// started and onDone will not be called; true means onDone follows the effect.
bool CUIScenarioDialog::DissolveActor(const Shared<CScenarioActor>& actor, std::function<void()> onDone) {
    if (!actor || !actor->Character) return false;
    // The lambda holds the shared actor, which keeps it alive until the effect ends. The actor
    // leaves before onDone runs, so a scene stepped on by onDone finds the slot already empty.
    actor->Character->PlayDeathEffect(Guard([this, actor, onDone = std::move(onDone)] {
        DisableActor(actor);
        onDone();
    }));
    return true;
}

void CUIScenarioDialog::SetActorAllOut() {
    for (size_t slot = 0; slot < m_ShowActors.size(); ++slot) {
        // The slot is emptied in the same step that reads it, so m_ShowActors no longer names the
        // actor when Return runs.
        const Shared<CScenarioActor> actor = std::exchange(m_ShowActors[slot], nullptr);
        if (actor) actor->Return();
    }
}

void CUIScenarioDialog::DoAction(const CScenarioActionCharacter& action) {
    switch (action.ShowType) {
        case SCENARIO_SHOW_TYPE::IN:
            // The ids share one position, so a later id takes the place of an earlier one.
            for (const int id : action.ActorIdList)
                EnableActor(id, action.PosType, action.ExpressionTypeEye, action.ExpressionTypeMouth);
            break;
        case SCENARIO_SHOW_TYPE::OUT:
            // An id outside the cast is skipped, and one that is in the cast but not on stage
            // gives null, which DisableActor ignores.
            for (const int id : action.ActorIdList)
                if (m_ActorDic.contains(id)) DisableActor(FindShowActor(id));
            break;
        case SCENARIO_SHOW_TYPE::DISSOLVE: {
            // Only the dissolves that really start are waited for: an actor that is not on stage has nothing to
            // dissolve, and waiting on it would hold the scene for ever.
            auto pending = MakeShared<int>(0);
            // Each finished dissolve counts down the shared number, and the last one steps the
            // scene on. With two running, pending goes 2, 1, 0, and only the 0 calls NextProcess.
            // The counter is shared because the callbacks run after this method has returned.
            const auto done = Guard([this, pending] {
                if (--*pending == 0) {
                    IsWait = false;
                    NextProcess();
                }
            });
            IsWait = true;
            for (const int id : action.ActorIdList)
                if (m_ActorDic.contains(id) && DissolveActor(FindShowActor(id), done)) ++*pending;
            // With at least one dissolve running, the callback does the stepping, so the
            // NextProcess at the end of the method must not be reached as well. With none, the
            // wait is lifted and the scene goes on at once.
            if (*pending > 0) return;
            IsWait = false;
            break;
        }
    }
    NextProcess();
}

// Changes the face of a standing actor without touching IsWait or stepping the scene. An actor who
// is not on stage is passed over.
void CUIScenarioDialog::DoAction(const CScenarioActionCharacterFace& action) {
    if (const auto actor = FindShowActor(action.ActorID); actor && actor->Character)
        actor->Character->SetExpression(action.ExpressionTypeEye, action.ExpressionTypeMouth, 0.1f);
}

// Reassigns the slot at once and lets the model slide after it. Lookups by slot therefore see the
// actor at the new position while the model is still on its way.
void CUIScenarioDialog::DoAction(const CScenarioActionCharacterMove& action) {
    const Shared<CScenarioActor> actor = FindShowActor(action.ActorID);
    // There is nothing to move, so no tween will end and call NextProcess. In auto mode the scene
    // is stepped on here; otherwise the method returns without raising IsWait.
    if (!actor || !actor->Character) {
        if (m_bAuto) NextProcess();
        return;
    }
    // Whoever stands where it goes leaves, or the model would stay there with nobody to send it off.
    if (const Shared<CScenarioActor> standing = GetShowActor(action.PosType); standing && standing != actor)
        DisableActor(standing);
    // The old slot must be emptied before the new one is filled. On a move from right to left in
    // the other order, GetPosition would find the actor at the left first and clear the slot just
    // given to it.
    SetShowActor(GetPosition(actor), nullptr);
    SetShowActor(action.PosType, actor);
    IsWait = true;
    const Handle<Node> node = actor->Character->GetNode();
    node->SetParent(StagePosition(action.PosType), true);
    node->SetLocalRotation(Quat(1, 0, 0, 0));
    // Local zero is the place of the new stage node itself, the same spot where EnableActor puts a
    // model without a slide.
    Tweens::MoveLocal(node, Vec3(0), SPEED_MOVING).SetEase(Ease::OutQuad).OnComplete(Guard([this] {
        IsWait = false;
        NextProcess();
    }));
}

void CUIScenarioDialog::DoAction(const CScenarioActionCharacterShake& action) {
    const Shared<CScenarioActor> actor = FindShowActor(action.ActorID);
    if (!actor || !actor->Character) return;
    IsWait = true;
    // The two yoyo loops are the way out and the way back, each taking half the time. With
    // Distance 30 and Duration 0.4, the model travels to x = -30 in 0.2 seconds and returns in
    // another 0.2, so the whole shake lasts Duration.
    Tweens::MoveLocal(actor->Character->GetNode(), Vec3(-action.Distance, 0, 0), action.Duration / 2)
        .SetEase(Ease::InOutSine)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(Guard([this] {
            IsWait = false;
            NextProcess();
        }));
}

// The action's CharacterID is handed to FindShowActor, which matches it against ActorID. The
// animation is started and not waited for.
void CUIScenarioDialog::DoAction(const CScenarioActionCharacterAni& action) {
    if (const auto actor = FindShowActor(action.CharacterID); actor && actor->Character)
        actor->Character->PlayAnimation(action.AnimationType);
}

void CUIScenarioDialog::DoAction(const CScenarioActionCharacterSpotlight& action) {
    const Shared<CScenarioActor> actor = FindShowActor(action.CharacterID);
    if (!actor) return;
    // Stored before the model is checked, so the actor keeps its spotlight state even while it has
    // no model to light.
    actor->SpotlightType = action.SpotlightType;
    if (!actor->Character) return;
    if (action.SpotlightType == DIALOG_SPOTLIGHT_TYPE::ON) {
        // EventBrightness takes one string with two values parted by a comma, here the brightness
        // followed by 0.1. The lit actor is also scaled to SpeechSize, and an unlit one to
        // NormalSize.
        actor->Character->EventBrightness(Format("{0},0.1", BRIGHTNESS_SPEAKER));
        actor->TweenSacle(actor->SpeechSize);
    } else if (action.SpotlightType == DIALOG_SPOTLIGHT_TYPE::OFF) {
        actor->Character->EventBrightness(Format("{0},0.1", BRIGHTNESS_OTHERS));
        actor->TweenSacle(actor->NormalSize);
    }
}

// Matches CharacterID here, not ActorID, so if two standing actors share a character, both have
// the object toggled.
void CUIScenarioDialog::DoAction(const CScenarioActionCharacterToggleObject& action) {
    for (const Shared<CScenarioActor>& actor : m_ShowActors)
        if (actor && actor->CharacterID == action.CharacterID && actor->Character)
            actor->Character->EventToggleObject(action.ToggleIndex);
}

// Title and black panel

void CUIScenarioDialog::DoAction(const CScenarioActionTitle& action) {
    m_TitleBG->SetActive(true);
    m_TitleText->SetText(action.TitleID.GetText());
    // An earlier title's fade left this text at alpha 0, so its colour has to be set again before
    // it can be seen.
    m_TitleText->SetColor(Color::White);
    // The title's backing is its own picture, or the first one inside it; it shows in its own colour, fully opaque.
    Handle<Image> background = m_TitleBG->GetComponent<Image>();
    if (!background) background = m_TitleBG->GetComponentInChildren<Image>();
    if (background) background->SetAlpha(1);
    const Handle<CUIText> title = m_TitleText;
    m_Sequence = Tweens::NewSequence(this);
    // The parts of the sequence run one after the other: first the text fades out, then its
    // backing. Without a backing, an interval of the same length keeps the title's total time
    // unchanged.
    m_Sequence.Append(
        Tweens::Value(title, 1, 0, TIME_FADE_TITLE, [title](float a) { title->SetAlpha(a); }).SetEase(Ease::InQuad));
    if (background)
        m_Sequence.Append(Tweens::Value(background, 1, 0, TIME_FADE_TITLE_BG, [background](float a) {
                              background->SetAlpha(a);
                          }).SetEase(Ease::InQuad));
    else
        m_Sequence.AppendInterval(TIME_FADE_TITLE_BG);
    // A touch must not step past the title while it fades: its end steps the scene on.
    IsWait = true;
    m_Sequence.OnComplete([this] {
        m_TitleBG->SetActive(false);
        // The reference and the wait are cleared before NextProcess. If the next action starts a
        // sequence of its own, clearing them afterwards would wipe out what it had just set.
        m_Sequence = nullptr;
        IsWait = false;
        NextProcess();
    });
}

void CUIScenarioDialog::DoAction(const CScenarioActionPanel& action) {
    // While a fast forward is under way its id is not 0, and the panel then switches at once
    // instead of fading.
    const float duration = m_nFastForwardID != 0 ? 0 : action.Duration;
    const Handle<Image> panel = m_BlackPanel;
    // Shared by both directions. The start alpha is set before the tween begins, so the panel does
    // not show a leftover colour first, and the scene steps on only when the tween ends.
    const auto fade = [this, panel, duration](float from, float to, bool hideAtEnd) {
        panel->SetColor(Color(0, 0, 0, from));
        IsWait = true;
        m_Tweener = Tweens::Value(panel, from, to, duration, [panel](float a) { panel->SetAlpha(a); })
                        .SetEase(Ease::InSine)
                        .OnComplete([this, panel, hideAtEnd] {
                            m_Tweener = nullptr;
                            IsWait = false;
                            if (hideAtEnd) panel->GetNode()->SetActive(false);
                            NextProcess();
                        });
    };
    switch (action.ShowType) {
        // OUT means the black leaves: the panel starts opaque, fades to clear and is then switched
        // off.
        case SCENARIO_SHOW_TYPE::OUT:
            if (duration == 0) {
                panel->GetNode()->SetActive(false);
                NextProcess();
                return;
            }
            panel->GetNode()->SetActive(true);
            fade(1, 0, true);
            return;
        // IN means the black arrives. The panel stays active and opaque afterwards, covering the
        // stage until a later action removes it.
        case SCENARIO_SHOW_TYPE::IN:
            panel->GetNode()->SetActive(true);
            if (duration == 0) {
                panel->SetColor(Color::Black);
                NextProcess();
                return;
            }
            fade(0, 1, false);
            return;
        case SCENARIO_SHOW_TYPE::DISSOLVE: return;  // the reader's touch goes on
    }
}

// Choices

void CUIScenarioDialog::DoAction(const CScenarioActionQuestionStart& action) {
    // The value -1 means no answer yet. OnClickQuestionButton refuses clicks while the index is
    // anything else, so this reset is what makes the buttons usable again.
    m_nQuestionIndex = -1;
    m_TitleBG->SetActive(false);
    m_BlackPanel->GetNode()->SetActive(false);
    m_Speech->SetActive(false);
    m_Monolog->SetActive(false);
    SetQuestionObjectActive(true);
    // Kept because the click comes long after this action has returned, and OnClickQuestionButton
    // reads the jump target from this list.
    m_QuestionJumpIdList = action.ResultList;
    for (size_t k = 0; k < m_QuestionButtons.size(); ++k) {
        // A button appears only if it has both a text and a jump id of at least 1. With results
        // 120, 0 and 130 and three texts, the first and third buttons show and the second stays
        // hidden.
        const bool shown = k < action.ResultList.size() && action.ResultList[k] >= 1 && k < action.TextList.size();
        if (!m_QuestionButtons[k]) continue;
        m_QuestionButtons[k]->GetNode()->SetActive(shown);
        if (shown && k < m_QuestionTexts.size() && m_QuestionTexts[k])
            m_QuestionTexts[k]->SetText(TextTables::Instance().GetText(
                action.TextList[k], k < action.IsPlayerNameList.size() && action.IsPlayerNameList[k]));
    }
}

// Accepts one answer per question, plays the button's animation and only then jumps. The index is
// set at once, so a second click during the animation is refused.
void CUIScenarioDialog::OnClickQuestionButton(int index) {
    if (m_nQuestionIndex != -1 || index < 0 || index >= static_cast<int>(m_QuestionButtons.size())) return;
    m_nQuestionIndex = index;
    const Handle<CUIButton> button = m_QuestionButtons[index];
    const Handle<Node> node = button->GetNode();
    const Handle<CanvasGroup> group = node->GetComponent<CanvasGroup>();
    // A button without a CanvasGroup still swells and still answers; it just does not blink.
    const auto setAlpha = [group](float a) {
        if (group) group->SetAlpha(a);
    };
    // The button swells, then blinks out, in, out again during the pause that follows.
    constexpr float Swell = 0.2f;
    constexpr float Pause = 0.2f;
    constexpr float Blink = 1.0f / 15;
    Sequence blink = Tweens::NewSequence(this);
    blink.Append(Tweens::Scale(node, 1.1f, Swell));
    blink.AppendInterval(Pause);
    // The inserts use absolute times and run alongside the pause. The three blinks start at 0.2,
    // 0.267 and 0.333 seconds and end at 0.4, exactly when the pause does. Changing Blink or Pause
    // alone would break that fit.
    blink.Insert(Swell, Tweens::Value(this, 1, 0, Blink, setAlpha));
    blink.Insert(Swell + Blink, Tweens::Value(this, 0, 1, Blink, setAlpha));
    blink.Insert(Swell + 2 * Blink, Tweens::Value(this, 1, 0, Blink, setAlpha));
    blink.OnComplete(Guard([this, node, setAlpha, index] {
        // The animation leaves the button at scale 1.1 and alpha 0. The same button serves the
        // next question, so both are restored here.
        node->SetLocalScale(Vec3(1));
        setAlpha(1);
        SetQuestionObjectActive(false);
        // The jump has to be set before NextProcess, which moves the scene on.
        if (index < static_cast<int>(m_QuestionJumpIdList.size())) SetJump(m_QuestionJumpIdList[index]);
        NextProcess();
    }));
}

// Pictures

void CUIScenarioDialog::RemoveBackground() {
    if (!m_ImageBGRender) return;
    m_ImageBGRender->GetNode()->SetActive(false);
    if (m_BGTexture) CResourceManager::Instance()->ReturnTexture(m_BGTexture);
    m_BGTexture = nullptr;
    m_BGTextureName.clear();
}

void CUIScenarioDialog::DoAction(const CScenarioActionChangeBG& action) {
    // Outside the lobby the world and the backdrop take turns: OUT shows the world again, and the
    // other types hide it. This happens even when there is no renderer for the picture.
    if (!CLobbyScene::Instance()) SetVisibleWorld(action.ShowType == SCENARIO_SHOW_TYPE::OUT);
    if (!m_ImageBGRender) return;
    if (action.ShowType != SCENARIO_SHOW_TYPE::IN) {
        RemoveBackground();
        return;
    }
    m_ImageBGRender->GetNode()->SetActive(true);
    // The same picture is already loaded, so switching the node on was enough.
    if (m_BGTexture && m_BGTextureName == action.ImageName) return;
    if (m_BGTexture) CResourceManager::Instance()->ReturnTexture(m_BGTexture);
    // The bundle path uses the picture's name in lower case, while the texture inside it is asked
    // for by the name as written.
    m_BGTexture = CResourceManager::Instance()->GetTexture(
        Format("{0}/{1}", BundleNames::Tex_ScenarioBG, ToLowerAscii(action.ImageName)), action.ImageName);
    // A failed load leaves the name empty, so name and texture agree about whether a picture is
    // held.
    m_BGTextureName = m_BGTexture ? action.ImageName : std::string();
    if (m_BGTexture) m_ImageBGRender->OwnMaterial()->SetTexture("_MainTex", m_BGTexture);
}

void CUIScenarioDialog::RemoveCG() {
    m_CGImage->GetNode()->SetActive(false);
    if (m_CGEffect) m_CGEffect->SetActive(false);
    // The image lets go of the texture before it is returned, so the interface does not go on
    // drawing one that has been given back.
    m_CGImage->SetTexture(nullptr);
    if (m_CGTexture) CResourceManager::Instance()->ReturnTexture(m_CGTexture);
    m_CGTexture = nullptr;
    m_CGTextureName.clear();
}

void CUIScenarioDialog::DoAction(const CScenarioActionCG& action) {
    if (action.ImageName.empty()) {
        // An empty name only hides the picture. The texture and its name stay, so asking for the
        // same picture later needs no load.
        m_CGImage->GetNode()->SetActive(false);
        return;
    }
    if (action.ShowType == SCENARIO_SHOW_TYPE::IN) {
        m_CGImage->GetNode()->SetActive(true);
        // Only a different picture is loaded, sized and faded in. Showing the current one again
        // just switches the node on and sets its effect.
        if (!m_CGTexture || m_CGTextureName != action.ImageName) {
            if (m_CGTexture) CResourceManager::Instance()->ReturnTexture(m_CGTexture);
            m_CGTexture = CResourceManager::Instance()->GetTexture(BundleNames::Tex_ScenarioCG, action.ImageName);
            m_CGTextureName = m_CGTexture ? action.ImageName : std::string();
            if (m_CGTexture) {
                m_CGImage->SetTexture(m_CGTexture);
                // A 2:1 picture that covers the screen.
                const Handle<CUIRoot> root = CUIManager::UIRoot();
                const Handle<RectTransform> canvas = root ? RectTransform::Of(root->GetNode()) : nullptr;
                // If the canvas cannot be found, a size of 1280 by 720 is assumed.
                const Vec2 size = canvas ? canvas->Size() : Vec2(1280, 720);
                // The longer fit is chosen so that no edge stays bare. A 1280 by 720 canvas has a
                // ratio of 1.78, so the picture becomes 1440 by 720; a 1600 by 720 canvas has
                // 2.22, so it becomes 1600 by 800.
                const Vec2 cover = size.x / size.y >= 2 ? Vec2(size.x, size.x * 0.5f) : Vec2(size.y * 2, size.y);
                RectTransform::Of(m_CGImage->GetNode())->SetSizeDelta(cover);
                const Handle<RawImage> image = m_CGImage;
                if (action.Duration != 0) {
                    IsWait = true;
                    // Made transparent before the tween starts, so the new picture does not flash
                    // up at full strength.
                    image->SetColor(Color(1, 1, 1, 0));
                    m_Tweener = Tweens::Value(image, 0, 1, action.Duration, [image](float a) { image->SetAlpha(a); })
                                    .SetEase(Ease::InSine)
                                    .OnComplete([this] {
                                        m_Tweener = nullptr;
                                        IsWait = false;
                                        // The end of a fade-in calls AutoPlayDelay, not
                                        // NextProcess as the fade-out does, so the picture is not
                                        // stepped past directly.
                                        AutoPlayDelay();
                                    });
                } else {
                    image->SetColor(Color::White);
                }
            }
        }
        if (m_CGEffect) m_CGEffect->SetActive(action.IsPlayEffect);
        return;  // the reader's touch goes on
    }
    if (action.Duration == 0) {
        RemoveCG();
        NextProcess();
        return;
    }
    IsWait = true;
    const Handle<RawImage> image = m_CGImage;
    // The fade starts from the alpha the picture has now. One that was only at 0.6 goes from 0.6
    // to 0 without first jumping to full strength.
    m_Tweener = Tweens::Value(image, image->GetColor().a, 0, action.Duration, [image](float a) { image->SetAlpha(a); })
                    .SetEase(Ease::InSine)
                    .OnComplete([this] {
                        IsWait = false;
                        m_Tweener = nullptr;
                        // The texture is returned only now, since the picture needed it until the
                        // fade was over.
                        RemoveCG();
                        NextProcess();
                    });
}

// InitImage comes first because it stops the fade and hides the overlay. The material then drops
// the texture before it is returned.
void CUIScenarioDialog::RemoveImage() {
    InitImage();
    if (m_ImageEffect) m_ImageEffect->OwnMaterial()->SetTexture("_MainTex", nullptr);
    if (m_ImageTexture) CResourceManager::Instance()->ReturnTexture(m_ImageTexture);
    m_ImageTexture = nullptr;
    m_ImageTextureName.clear();
}

// Reads the material's colour back and replaces only its alpha, so any tint survives a fade.
void CUIScenarioDialog::SetImageAlpha(float alpha) {
    if (!m_ImageEffect) return;
    const Shared<Material> material = m_ImageEffect->OwnMaterial();
    Color color = material->MainColor();
    color.a = alpha;
    material->SetMainColor(color);
}

// Puts the overlay back to its resting state: no fade running, white, hidden. The texture stays
// loaded; releasing it is left to RemoveImage.
void CUIScenarioDialog::InitImage() {
    if (m_ImageFadeInOut) m_ImageFadeInOut.Kill();
    m_ImageFadeInOut = nullptr;
    if (!m_ImageEffect) return;
    m_ImageEffect->OwnMaterial()->SetMainColor(Color::White);
    m_ImageEffect->GetNode()->SetActive(false);
}

void CUIScenarioDialog::DoAction(const CScenarioActionImage& action) {
    // A fade from an earlier image action would go on writing the alpha, and could hide the
    // overlay at its end, so it is stopped before anything else changes.
    if (m_ImageFadeInOut) m_ImageFadeInOut.Kill();
    m_ImageFadeInOut = nullptr;
    const Handle<MeshRenderer> overlay = m_ImageEffect;
    if (!overlay) return;
    const Shared<Material> material = overlay->OwnMaterial();
    material->SetMainColor(Color::White);
    // An empty name keeps the current picture, so a script can move, resize, show or hide it
    // without naming it again.
    if (!action.ImageName.empty() && (!m_ImageTexture || m_ImageTextureName != action.ImageName)) {
        Shared<Texture> texture =
            CResourceManager::Instance()->GetTexture(BundleNames::Tex_Scenarioattachment, action.ImageName);
        // The old texture is returned only after the new one has been asked for. If that request
        // fails, the overlay is left with no texture and no name.
        if (m_ImageTexture) CResourceManager::Instance()->ReturnTexture(m_ImageTexture);
        m_ImageTexture = std::move(texture);
        m_ImageTextureName = m_ImageTexture ? action.ImageName : std::string();
        material->SetTexture("_MainTex", m_ImageTexture);
    }

    // The picture hangs in front of the main camera: its size and place follow from the camera's view and from how
    // large the interface's canvas stands at its own distance, so that the script can give them in canvas terms.
    const Handle<CUIRoot> root = CUIManager::UIRoot();
    const Handle<RectTransform> rootRect = root ? RectTransform::Of(root->GetNode()) : nullptr;
    const Handle<Camera> eye = Camera::Main();
    const Handle<Node> node = overlay->GetNode();
    const float distance = CUIRoot::Canvas ? CUIRoot::Canvas->PlaneDistance() : 0;
    // Scale and Position are optional and applied independently; a missing one leaves the
    // overlay's earlier size or place as it was.
    if (action.Scale && rootRect && eye) {
        const Vec3 rootScale = rootRect->GetNode()->LocalScale();
        // Twice the distance times the tangent of half the view angle is the height the camera
        // sees at that distance. With a view of 60 degrees and a distance of 1, this part gives
        // about 1.155. The angle is turned into radians first.
        const float height = 2 * distance * rootScale.x * std::tan(eye->FieldOfView * Pi / 180 / 2) * 10;
        node->SetLocalScale(Vec3(height * action.Scale->x * rootScale.x * m_fImageDistance,
                                 height * action.Scale->y * rootScale.y * m_fImageDistance, 1));
    }
    if (action.Position && rootRect && eye) {
        // Putting the node on the camera and reading back its local position expresses the
        // camera's place in the space of the node's parent.
        node->SetPosition(eye->GetNode()->Position());
        const Vec3 start = node->LocalPosition();
        const Vec3 offset(action.Position->x * 0.0001f, action.Position->y * 0.0001f,
                          distance * rootRect->GetNode()->WorldScale().x);
        node->SetLocalPosition((start + offset + start) * m_fImageDistance);
    }

    if (action.Time > 0) {
        node->SetActive(true);
        const bool enable = action.Enable;
        // The starting alpha is applied before the tween begins. For a picture being shown, this
        // keeps it from appearing opaque for a moment after the node is switched on.
        SetImageAlpha(enable ? 0 : 1);
        // The fade runs on its own: IsWait is not raised, and its end does not step the scene. The
        // enable flag is copied because the callback runs after this call has returned.
        m_ImageFadeInOut = Tweens::Value(this, enable ? 0 : 1, enable ? 1 : 0, action.Time, [this](float a) {
                               SetImageAlpha(a);
                           }).OnComplete([this, node, enable] {
            m_ImageFadeInOut = nullptr;
            if (!enable && node) node->SetActive(false);
        });
    } else {
        node->SetActive(action.Enable);
    }
}

// Effects and camera

void CUIScenarioDialog::DoAction(const CScenarioActionShake& action) {
    switch (action.ShakeType) {
        case SCENARIO_SHAKE::SCREEN:
            // Just one camera shakes. A scene called from an infiltration uses only its own camera
            // and shakes nothing if that is absent; elsewhere the lobby camera is preferred to the
            // general one.
            if (m_eCallerSceneType == CALLER_SCENE_TYPE::INFILTRATE) {
                if (m_InfiltrateCameraController) m_InfiltrateCameraController->Shake(SHAKE_POWER, SHAKE_TIME);
            } else if (m_LobbyCameraController)
                m_LobbyCameraController->Shake(SHAKE_POWER, SHAKE_TIME);
            else if (m_CameraController)
                m_CameraController->Shake(SHAKE_POWER, 0, SHAKE_TIME, CAMERA_SHAKE_TYPE::RANDOM);
            break;
        case SCENARIO_SHAKE::CHARACTER: {
            const Shared<CScenarioActor> actor = FindShowActor(action.CharacterID);
            if (!actor || !actor->Character) break;
            IsWait = true;
            // The home node is looked up before the shake starts, while the actor is known to be
            // in its slot.
            const Handle<Node> position = StagePosition(GetPosition(actor));
            StartShake(actor->Character->GetNode(), SHAKE_POWER, SHAKE_TIME,
                       Guard([this, position](Handle<Node> model) {
                           // The end lowers the wait and sets the model back on its stage node,
                           // since a shake may leave it off centre. It does not call NextProcess.
                           IsWait = false;
                           if (model && position) model->SetPosition(position->Position());
                       }));
            break;
        }
        case SCENARIO_SHAKE::TEXT_BOX: {
            const Handle<Node> box = m_CurrentTextBox;
            if (!box) break;
            // The box's own place is remembered and restored, because unlike an actor it has no
            // stage node to return to. This shake does not hold the scene.
            const Vec3 home = box->LocalPosition();
            StartShake(box, 20, SHAKE_TIME, [home](Handle<Node> shaken) {
                if (shaken) shaken->SetLocalPosition(home);
            });
            break;
        }
    }
}

void CUIScenarioDialog::DoAction(const CScenarioActionEffect& action) {
    if (const auto actor = FindShowActor(action.CharacterID); actor && actor->Character)
        CEffectManager::Instance()->Play(action.EffectName, actor->Character.Get());
}

// The type decides what the effect is tied to: an actor on stage, a stage position with an offset,
// nothing but its name, or the picture overlay. If the needed anchor is missing, no effect is
// played.
void CUIScenarioDialog::DoAction(const CScenarioActionEffect2& action) {
    const Handle<CEffectManager> effects = CEffectManager::Instance();
    switch (action.type) {
        case SCENARIO_EFFECT2_TYPE::NORMAL_EEFFECT:
            if (const auto actor = FindShowActor(action.CharacterID); actor && actor->Character)
                effects->Play(action.EffectName, actor->Character.Get());
            break;
        case SCENARIO_EFFECT2_TYPE::POSITION_EFFECT:
            if (const Handle<Node> position = StagePosition(action.Position))
                effects->Play(action.EffectName, position->Position() + action.vPosition, action.Scale);
            break;
        case SCENARIO_EFFECT2_TYPE::CAMERA_EFFECT: effects->Play(action.EffectName); break;
        case SCENARIO_EFFECT2_TYPE::IMAGE_EFFECT:
            if (m_ImageEffect)
                effects->Play(action.EffectName, m_ImageEffect->GetNode()->Position() + action.vPosition, action.Scale);
            break;
    }
}

void CUIScenarioDialog::DoAction(const CScenarioActionOffsetCharacter& action) {
    const Handle<Node> position = StagePosition(action.PosType);
    const size_t slot = static_cast<size_t>(SlotOf(action.PosType));
    if (!position || slot >= m_CharacterOriginalPositions.size()) return;
    const CTransform& saved = m_CharacterOriginalPositions[slot];
    // A zero vector in the script means "back to the saved original", and position and rotation
    // are judged separately. With position (0, 0, 0) and rotation (0, 30, 0), the node returns to
    // its saved place but is turned by 30 degrees.
    position->SetLocalPosition(IsZero(action.Position) ? saved.Position : action.Position);
    if (IsZero(action.Rotation))
        position->SetLocalRotation(saved.Rotation);
    else
        position->SetLocalEulerAngles(action.Rotation);
}

void CUIScenarioDialog::DoAction(const CScenarioActionOffsetCamera& action) {
    if (m_CameraController) m_CameraController->ChangeOffset(action.Rotation, action.Distance, action.LookAt);
}

void CUIScenarioDialog::DoAction(const CScenarioActionCellLightRoation& action) {
    const Handle<CCelLightController> light = CCelLightController::Instance();
    if (!light) return;
    // The flag follows the action both ways, so an action without In clears it again. A rotation
    // is applied only together with In, and only if the script gives one.
    light->m_bDontMove = action.In;
    if (action.In && action.Roation) light->SetRotation(nullptr, *action.Roation, 0, false);
}

// Screen effects

void CUIScenarioDialog::ScreenEffectNextCheck(const CScenarioAction* action) {
    // A transition may end after the scene has already moved on. Its callback then finds a
    // different current action and does nothing, so the newer action is not stepped past.
    if (CurrentAction().Get() != action) return;
    IsWait = false;
    NextProcess();
}

void CUIScenarioDialog::DoAction(const CScenarioActionScreenEffect& action) {
    IsWait = true;
    const bool on = action.ShowType == SCENARIO_SHOW_TYPE::IN;
    // This address serves only as a mark of which action started the effect. It is compared later
    // and never read through, so it does not matter if the action is gone by then.
    const CScenarioAction* self = CurrentAction().Get();
    const auto next = Guard([this, self] { ScreenEffectNextCheck(self); });
    const float duration = action.Duration;
    const Handle<CPostEffect> post = PostEffect;
    using E = SCENARIO_SCREEN_EFFECT;
    // Without the caller's post effect, or for a kind that has no transition, the scene goes straight on.
    if (!post && action.EffectType != E::DOF) {
        // Depth of field is exempt from this exit because it works through its own DepthOfField
        // object and does not need the post effect.
        next();
        return;
    }
    switch (action.EffectType) {
        case E::CHROMATIC_ABERRATION:
            if (on)
                post->SetChromaticAberration(true, duration, action.Intensity, next);
            else
                post->SetChromaticAberration(false, duration, {}, next);
            return;
        case E::MONOCHROME: post->SetMonochrome(on, duration, {}, next); return;
        case E::SEPIA: post->SetSepia(on, duration, {}, next); return;
        // Cases that hand next to the post effect return, and those that cannot, like this one,
        // break out to the call at the end. Mixing the two would step the scene twice or not at
        // all.
        case E::NEGATIVE: post->SetNegative(on); break;
        case E::VIGNETTE:
            if (on)
                post->SetVignette(true, duration, action.Intensity, next);
            else
                post->SetVignette(false, duration, {}, next);
            return;
        case E::VIGNETTE_COLOR:
            if (on)
                post->SetColorVignette(true, duration, action.Intensity, action.Color, next);
            else
                post->SetColorVignette(false, duration, {}, {}, next);
            return;
        case E::COLORFADE: post->SetColorFade(on, duration, action.Color, 1, next); return;
        case E::RADIALBLUR: post->SetRadialBlur(on, duration, next); return;
        case E::MOSSAIC:
            if (on)
                post->SetMossaic(true, duration, 100.0f, next);
            else
                post->SetMossaic(false, duration, {}, next);
            return;
        case E::NOISE: post->SetNoise(on); break;
        case E::DOF:
            if (DepthOfField) {
                // The intensity is cut to a whole number here, so 2.9 becomes 2.
                if (on)
                    DepthOfField->SetDOF(true, m_ViewTarget, static_cast<int>(action.Intensity));
                else
                    DepthOfField->SetDOF(false, nullptr, 0);
            }
            break;
        case E::FLASH_BACK:
            if (on) {
                // A flashback is four effects together. Only the vignette gets next, so the scene
                // waits for one callback; the tints run for the same duration, and the noise
                // simply switches.
                post->SetMonochrome(true, duration, 1.0f);
                post->SetSepia(true, duration, 0.15f);
                post->SetVignette(true, duration, 0.32f, next);
                post->SetNoise(true);
            } else {
                post->SetMonochrome(false, duration);
                post->SetSepia(false, duration);
                post->SetVignette(false, duration, {}, next);
                post->SetNoise(false);
            }
            return;
        case E::NONE: Log::Warning("Scenario {0}: the screen effect {1} has no kind", m_nScenarioID, action.ID); break;
    }
    next();
}

// Sound

void CUIScenarioDialog::DoAction(const CScenarioActionSoundBG& action) {
    const Handle<CSoundManager> sound = CSoundManager::Instance();
    switch (action.ControllType) {
        case SCENARIO_SOUND_CONTROLL::PLAY:
            if (!action.SoundNameMain.empty())
                sound->PlayBGM(action.SoundNameIntro, action.SoundNameMain, action.Volum);
            else
                sound->SetVolume(COption::SoundBgm() ? COption::SoundBgmVolume() * action.Volum : 0);
            break;
        case SCENARIO_SOUND_CONTROLL::PAUSE: sound->PauseBGM(action.Pause, false, action.Volum); break;
        case SCENARIO_SOUND_CONTROLL::NONE: break;
    }
}

void CUIScenarioDialog::DoAction(const CScenarioActionSoundAmbient& action) {
    switch (action.ControllType) {
        case SCENARIO_SOUND_CONTROLL::PLAY:
            // PLAY with a name starts that sound; without one it resumes the ambient sound that
            // was paused.
            if (action.SoundName)
                PlayAmbientSound(*action.SoundName, action.Volum, 1);
            else
                PauseAmbientSound(false, action.Volum, 1);
            break;
        case SCENARIO_SOUND_CONTROLL::PAUSE: PauseAmbientSound(true, action.Volum, 1); break;
        case SCENARIO_SOUND_CONTROLL::NONE: break;
    }
}

void CUIScenarioDialog::PlayAmbientSound(const std::string& name, float volume, float fadeSpeed) {
    const Handle<AudioSource> source = m_AmbientAudioSource;
    if (!source) return;
    // The sound is already running, so it is left alone rather than restarted; the volume asked
    // for is not applied in that case.
    if (source->IsPlaying() && source->Clip() && source->Clip().Name() == name) return;
    Asset<AudioClip> clip = CSoundManager::GetAudioClip(SOUND_TYPE::AMBIENT, name);
    // The name is tried as an ambient sound first and as an effect second. If neither exists,
    // whatever is playing now goes on.
    if (!clip) clip = CSoundManager::GetAudioClip(SOUND_TYPE::EFFECT, name);
    if (!clip) {
        Log::Warning("Sound File NotFound : [{0}]", name);
        return;
    }
    if (source->IsPlaying()) CSoundManager::Unload(source->Clip());
    source->SetClip(clip);
    source->Play();
    // Two fades at once would both write the source's volume each frame, so the old one is stopped
    // first.
    if (m_CoroutineAmbientFade) m_CoroutineAmbientFade.Stop();
    m_CoroutineAmbientFade = Run(SetFade(source, true, volume, fadeSpeed, {}));
}

// Fades only when the state really changes: a playing source is faded out and then paused, and a
// silent one is started and faded in. If the source is already in the state asked for, only its
// volume is set, at once.
void CUIScenarioDialog::PauseAmbientSound(bool pause, float volume, float fadeSpeed) {
    const Handle<AudioSource> source = m_AmbientAudioSource;
    if (!source) return;
    const bool playing = source->IsPlaying();
    if (playing && pause) {
        if (m_CoroutineAmbientFade) m_CoroutineAmbientFade.Stop();
        // The source is paused in the callback, after the fade has reached zero, so the sound does
        // not break off. The 1 passed as target only sets how fast the level falls.
        m_CoroutineAmbientFade = Run(SetFade(source, false, 1, fadeSpeed, [source] {
            if (source) source->Pause();
        }));
    } else if (!playing && !pause) {
        source->UnPause();
        // Resuming has no effect on a source that was not paused, so one that is still silent is
        // started from the beginning.
        if (!source->IsPlaying()) source->Play();
        if (m_CoroutineAmbientFade) m_CoroutineAmbientFade.Stop();
        m_CoroutineAmbientFade = Run(SetFade(source, true, volume, 1, {}));
    } else {
        source->Volume = CSoundManager::GetVolume(SOUND_TYPE::AMBIENT) * volume;
    }
}

// Ends the ambient sound for good. The fade goes first, as it would keep writing to the source,
// and the source is stopped before its clip is unloaded and cleared.
void CUIScenarioDialog::StopScenarioAmbient() {
    if (m_CoroutineAmbientFade) m_CoroutineAmbientFade.Stop();
    m_CoroutineAmbientFade = nullptr;
    if (const Handle<AudioSource> source = m_AmbientAudioSource) {
        if (source->IsPlaying()) source->Pause();
        if (source->Clip()) CSoundManager::Unload(source->Clip());
        source->SetClip({});
    }
    // While this is null, PlayAmbientSound and PauseAmbientSound return without doing anything.
    m_AmbientAudioSource = nullptr;
}

Routine CUIScenarioDialog::SetFade(Handle<AudioSource> source, bool in, float target, float speed,
                                   std::function<void()> onEnd) {
    // Despite its name, speed is the time in seconds a fade-in takes. A target of 0.8 with speed 2
    // rises by 0.4 a second and arrives after 2 seconds. With 0 or less, the target itself is the
    // rise per second.
    const float rate = speed > 0 ? target / speed : target;
    float level = in ? 0 : (source ? source->Volume : 0);
    while (source) {
        co_await EndOfFrame();
        // The source can be destroyed while the routine waits for the frame to end, so it is
        // checked again before its volume is written.
        if (!source) break;
        // The level is clamped to its goal, so a long frame cannot overshoot it and the end test
        // below is sure to be met.
        level = in ? std::min(target, level + rate * Time::Delta()) : std::max(0.f, level - rate * Time::Delta());
        source->Volume = level * CSoundManager::GetVolume(SOUND_TYPE::EFFECT);
        if (in ? level >= target : level <= 0) break;
    }
    // Reached also when the source has vanished, so onEnd has to check the source itself, as the
    // pause callback does.
    m_CoroutineAmbientFade = nullptr;
    if (onEnd) onEnd();
}

// Wait

void CUIScenarioDialog::DoAction(const CScenarioActionWait& action) {
    // A fast forward does not sit through pauses, so the scene goes on at once and no routine is
    // started.
    if (m_nFastForwardID != 0) {
        NextProcess();
        return;
    }
    m_DelayCoroutine = Run(ActionDelay(action.m_fTime));
}

Routine CUIScenarioDialog::ActionDelay(float seconds) {
    IsWait = true;
    // A time of 0 or less skips the waiting, and the scene steps on at once.
    if (seconds > 0) co_await WaitSeconds(seconds);
    IsWait = false;
    // Cleared before NextProcess, because a wait that follows directly stores its own routine in
    // the same field.
    m_DelayCoroutine = nullptr;
    NextProcess();
}

// Cut scenes

void CUIScenarioDialog::SetCutSceneControls(bool show) {
    if (show)
        SetSkipButtonActive(true);
    else
        m_SkipButtonObject->SetActive(false);
    m_BGButtonObject->SetActive(show);
    m_AutoButtonObject->SetActive(show);
    m_LogButtonObject->SetActive(show);
}

void CUIScenarioDialog::DoAction(const CScenarioActionCutScene& action) {
    Run(PlayCutSceneCoroutine("CutScene/" + action.SceneName));
}

// Clears the stage, loads the cut scene beside the current one, waits for it to finish, unloads it
// and puts everything back before stepping on. The name is taken by value because the routine
// outlives the string built by its caller.
Routine CUIScenarioDialog::PlayCutSceneCoroutine(std::string sceneName) {
    // How long a cut scene may take to appear before the story goes on without it.
    constexpr float AppearLimit = 10;
    // Drops the folder: "CutScene/CutScene_S01A00_01" becomes "CutScene_S01A00_01". With no slash,
    // find gives npos, adding 1 wraps it to 0, and the whole name is kept.
    const std::string shortName = sceneName.substr(sceneName.find('/') + 1);
    // Switches the caller's own scene off for the cut scene and on again afterwards. In a dungeon
    // or the dev scene the camera's whole node is switched, in the lobby only its controller is
    // disabled, and an infiltration is left as it is.
    const auto setCutSceneWorld = [this](bool cutScene) {
        switch (m_eCallerSceneType) {
            case CALLER_SCENE_TYPE::DUNGEON:
                if (const auto scene = CDungeonScene::Instance()) scene->SetActiveForCutScene(!cutScene);
                if (m_CameraController) m_CameraController->GetNode()->SetActive(!cutScene);
                break;
            case CALLER_SCENE_TYPE::DEV_SCENE:
                if (const auto scene = CDevScenarioScene::Instance()) scene->SetActiveForCutScene(!cutScene);
                if (m_CameraController) m_CameraController->GetNode()->SetActive(!cutScene);
                break;
            case CALLER_SCENE_TYPE::LOBBY:
                if (const auto scene = CLobbyScene::Instance()) scene->SetActiveForCutScene(!cutScene);
                if (m_LobbyCameraController) m_LobbyCameraController->SetEnabled(!cutScene);
                break;
            case CALLER_SCENE_TYPE::INFILTRATE: break;
        }
    };

    SetActorAllOut();
    StopScenarioAmbient();
    CloseSkipPopups();
    SetCutSceneControls(false);
    SetVisibleWorld(false);
    setCutSceneWorld(true);
    // This image is up while the scene loads and is taken down once the cut scene appears or the
    // time limit runs out.
    m_BGImage->GetNode()->SetActive(true);
    CSoundManager::Instance()->PauseBGM(true, true, 1);
    // Remembered so that only a backdrop that was there before is switched on again afterwards.
    const bool hadBackground = m_ImageBGRender && m_BGTexture;
    if (hadBackground) m_ImageBGRender->GetNode()->SetActive(false);

    Log::Info("PlayCutScene Load {0}", sceneName);
    CSceneManager::Instance().LoadAdditiveScene(sceneName);
    if (shortName == "CutScene_S01A00_01") CEventLogManager::Event("Start_cinematic");
    const double began = Time::Now();
    while (!CCutScene::Instance() && Time::Now() - began < AppearLimit) co_await EndOfFrame();
    m_BGImage->GetNode()->SetActive(false);
    if (const Handle<CCutScene> cutScene = CCutScene::Instance()) {
        Log::Info("PlayCutScene Instance loaded {0}", sceneName);
        // A cut scene ends either by saying so or by disappearing, and both must end the wait.
        co_await Until([] { return !CCutScene::Instance() || CCutScene::Instance()->IsFinished; });
        Log::Info("PlayCutScene IsFinished {0}", sceneName);
        if (shortName == "CutScene_S01A00_01") CEventLogManager::Event("Finish_cinematic");
    } else {
        Log::Warning("PlayCutScene {0} did not appear", sceneName);
    }
    // The black panel goes up before the unload and comes down only after the world and the
    // buttons are back, so the change between them is not seen.
    CUIManager::Instance().SetVisibleBlackPanel(true, 0);
    Log::Info("PlayCutScene Unload {0}", sceneName);
    // The unload runs whether or not the cut scene appeared. The loop after it waits until the
    // instance is really gone, since a leftover one would be taken for the next cut scene by the
    // appearance check above.
    co_await CSceneManager::Instance().UnloadAdditiveScene(sceneName);
    while (CCutScene::Instance()) co_await EndOfFrame();
    Log::Info("PlayCutScene Unloaded {0}", sceneName);

    // The renderer is tested again because many frames may have passed since it was last seen.
    if (hadBackground && m_ImageBGRender) m_ImageBGRender->GetNode()->SetActive(true);
    CSoundManager::Instance()->PauseBGM(false, true, 1);
    setCutSceneWorld(false);
    SetVisibleWorld(true);
    SetCutSceneControls(true);
    CUIManager::Instance().SetVisibleBlackPanel(false, 0);
    NextProcess();
}

// Affinity

void CUIScenarioDialog::DoAction(const CScenarioActionAffinityResult& action) {
    // Recorded before the check for the gauge, so the result is kept even when there is nothing to
    // show it.
    CPlayer::IsGoodResultAffinity = action.IsAffinityGood;
    if (!m_TrustItem) {
        Log::Warning("CUIScenarioTrustItem is null.");
        NextProcess();
        return;
    }
    // The scene holds while the gauge is shown, and the callback passed to ShowGauge lifts the
    // wait and steps on.
    IsWait = true;
    m_TrustItem->ShowGauge(action.ScenarioID, action.IsAffinityGood, Guard([this] {
                               IsWait = false;
                               NextProcess();
                           }));
}
