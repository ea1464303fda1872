/*
 * Plays a story as a list of actions with a cursor walking over it. Open and OpenCutScene set up
 * the caller's camera and stage and build the list through Initialize; OnOpen then starts the
 * walk. NextProcess moves the cursor and hands the action to Dispatch, which goes straight on
 * after instant kinds and leaves the rest standing until something, such as a touch, calls
 * NextProcess again. An empty m_EnumeratorAction means that no walk is running, so late calls do
 * nothing. EndProcess cleans up the stage and calls the end callback, whereas Close takes the
 * window down and drops that callback uncalled.
 */
#include "ui/scenario/scenario_dialog.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_position.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/story_records.h"
#include "data/dungeons/story_tables.h"
#include "engine/audio/audio_source.h"
#include "engine/io/preferences.h"
#include "engine/log.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/services/reporting.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/camera.h"
#include "engine/world/renderer.h"
#include "foundation/option.h"
#include "net/network.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/character/cel_light.h"
#include "presentation/character/character.h"
#include "presentation/effects/effect_manager.h"
#include "presentation/posteffect/depth_of_field.h"
#include "presentation/posteffect/post_effect.h"
#include "presentation/remains/remains_manager.h"
#include "scenes/dev_scenes.h"
#include "scenes/infiltrate/infiltrate_camera.h"
#include "scenes/lobby_scene.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/battle/repeat_battle_windows.h"
#include "ui/controls/button.h"
#include "ui/controls/text.h"
#include "ui/dialogs/check_box_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

// The story player's own loop: opening, the walk over the actions, touch, auto play, skip, the end and closing.

namespace {
bool IsShown(const Handle<CUIRepeatBattleInfo>& banner) { return banner && banner->IsOpen; }

/// Moves a box so that its lower left corner stands on that of another, whatever their pivots.
void PlaceOver(const Handle<Node>& moved, const Handle<Node>& target) {
    const Handle<RectTransform> from = RectTransform::Of(moved), to = RectTransform::Of(target);
    if (!from || !to) return;
    moved->SetPosition(moved->Position() + (to->WorldCorners()[0] - from->WorldCorners()[0]));
}
}  // namespace

CUIScenarioDialog::CUIScenarioDialog() { m_eType = WINDOW_TYPE::WT_NOTIFICATION; }

void CUIScenarioDialog::OnAwake() {
    const int delay = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::DIALOG_AUTO_PLAY_DELAY_MIL_SEC);
    // The value is cast before the division, so 1500 gives 1.5 seconds; dividing as integers would
    // give 1.
    m_AutoPlayDelayTime = static_cast<float>(delay) / 1000;
    // The overlay picture is part of the stage's view, not of the interface: it goes with the camera.
    if (const Handle<Camera> eye = Camera::Main(); eye && m_ImageEffect)
        m_ImageEffect->GetNode()->SetParent(eye->GetNode(), false);
}

void CUIScenarioDialog::OnDestroy() {
    InitImage();
    // It no longer hangs under the window, so it does not go with it by itself.
    if (m_ImageEffect) m_ImageEffect->GetNode()->Destroy();
    CUIWindow::OnDestroy();
}

// Opening

void CUIScenarioDialog::Open(CALLER_SCENE_TYPE caller, Handle<CBattlePosition> stage, int scenarioID,
                             std::function<void()> onEnd, bool bHideSkipButton) {
    // The result flags have to be cleared before OpenCommon, because Initialize, which it calls,
    // may already set m_bScenarioAutoSkip for this story.
    ResetScenarioResultLog();
    // Initialize prefers a stored cut scene to the scenario ID, so one left from an earlier
    // opening would play instead of this story.
    m_OnlyCutSceneTemplet.reset();
    m_bHideSkipButton = bHideSkipButton;
    SetSkipButtonActive(true);
    if (m_TrustItem) m_TrustItem->HideGauge();
    m_nQuestionIndex = -1;
    m_nScenarioID = scenarioID;
    OpenCommon(caller, std::move(stage), false);
    // The callback must be in place before OpenUI: with an empty action list the walk ends in its
    // very first step, and EndProcess calls the callback then.
    m_EndAction = std::move(onEnd);
    OpenUI();
}

// Plays a single action as if it were a whole story: Initialize builds a list of one from the
// stored copy and never looks at the scenario ID.
void CUIScenarioDialog::OpenCutScene(CALLER_SCENE_TYPE caller, Handle<CBattlePosition> stage,
                                     const CScenarioActionTemplet& action, std::function<void()> onEnd) {
    ResetScenarioResultLog();
    m_bHideSkipButton = false;
    SetSkipButtonActive(true);
    m_nScenarioID = 0;
    m_OnlyCutSceneTemplet = action;
    OpenCommon(caller, std::move(stage), true);
    m_EndAction = std::move(onEnd);
    OpenUI();
}

void CUIScenarioDialog::OpenCommon(CALLER_SCENE_TYPE caller, Handle<CBattlePosition> stage, bool cutScene) {
    if (CRepeatBattleManager::IsRepeatBattle) {
        // The story plays by itself, and the run's banner gives way to it until the story closes.
        if (const CDungeonScene* scene = CDungeonScene::Instance(); scene && IsShown(scene->RepeatBattleInfo))
            scene->RepeatBattleInfo->Close();
        // Only the member changes here. The stored preference stays as the player left it until
        // SaveAutoFlag runs.
        m_bAuto = true;
    } else {
        m_bAuto = Preferences().GetInt(SCENARIO_SKIP_FLAG_STR) == 1;
    }
    m_AutoActiveObject->SetActive(m_bAuto);
    m_eCallerSceneType = caller;

    // At most one of these controllers is set per opening. The others and both screen effects must
    // be null, because the rest of the class tests these pointers and would otherwise act on the
    // camera of an earlier caller.
    m_CameraController = nullptr;
    m_LobbyCameraController = nullptr;
    m_InfiltrateCameraController = nullptr;
    PostEffect = nullptr;
    DepthOfField = nullptr;
    const Handle<Node> lookAt = stage ? stage->m_CameraLookAt : nullptr;
    // A lone cut scene from INFILTRATE does not take this branch; it falls through to the last one
    // and uses the ordinary camera controller.
    if (caller == CALLER_SCENE_TYPE::INFILTRATE && !cutScene) {
        // The board's camera plays the story from the stage's look-at point, with its own screen effects.
        m_InfiltrateCameraController = CInfiltrateCamera::Instance();
        if (m_InfiltrateCameraController) {
            m_InfiltrateCameraController->SetScenario(lookAt);
            PostEffect = m_InfiltrateCameraController->m_PostEffect;
            DepthOfField = m_InfiltrateCameraController->m_DepthOfField;
        }
    } else if (caller == CALLER_SCENE_TYPE::LOBBY) {
        m_LobbyCameraController = CUIManager::Instance().GetLobbyCamera();
        if (m_LobbyCameraController) {
            // A story on the remains board is framed by the board's own story view, on the stage that keeps to the
            // walker.
            using enum CLobbyCameraController::CAMERA_MODE;
            const auto mode =
                CPveRemainsManager::IsBoardInScenarioMode() ? PVE_REMAINS_SCENARIO_DIALOG : SCENARIO_DIALOG;
            m_LobbyCameraController->SetCameraMode(mode, lookAt, true);
            PostEffect = m_LobbyCameraController->PostEffect;
            DepthOfField = m_LobbyCameraController->DepthOfField;
        }
    } else {
        m_CameraController = CCameraController::Instance();
        if (m_CameraController) {
            m_CameraController->SetCameraMode(CAMERA_MODE::SCENARIO, lookAt, TEAM_TYPE::USER);
            PostEffect = m_CameraController->PostEffect;
            DepthOfField = m_CameraController->DepthOfField;
        }
    }

    m_CharacterPositions.clear();
    if (stage)
        for (const Handle<Node>& position : stage->m_LeftTransform) m_CharacterPositions.push_back(position);
    // The local transforms are kept so that RestoreStagePositions can put the stage back. A null
    // position still gets a default entry, which keeps the indices of the two lists in step.
    m_CharacterOriginalPositions.clear();
    for (const Handle<Node>& position : m_CharacterPositions)
        m_CharacterOriginalPositions.push_back(
            position ? CTransform{position->LocalPosition(), position->LocalRotation()} : CTransform{});
    // There are at least three slots, even when the stage offers fewer positions or there is no
    // stage. A null entry is an empty slot.
    m_ShowActors.assign(std::max<size_t>(m_CharacterPositions.size(), 3), nullptr);
    m_ImageBGRender = stage ? stage->m_ImageBGRender : nullptr;
    m_ViewTarget = lookAt;
    m_AmbientAudioSource = stage ? stage->GetComponent<AudioSource>() : nullptr;
    m_ActorDic.clear();
    Initialize();
}

// Lets the cel light move again. It runs both when a story is set up and when the window closes,
// so a hold set during one story does not outlive it.
void CUIScenarioDialog::ReleaseCelLightHold() {
    if (const Handle<CCelLightController> light = CCelLightController::Instance()) light->m_bDontMove = false;
}

void CUIScenarioDialog::Initialize() {
    ReleaseCelLightHold();
    // A scene that cannot be had plays nothing, rather than what an earlier opening left in the list: the end
    // callback then runs as soon as the window opens, and the caller goes on.
    m_ActionProcessList.clear();
    m_ActionProcessListForLog.clear();
    if (m_OnlyCutSceneTemplet) {
        BuildActions({*m_OnlyCutSceneTemplet});
    } else if (const Row<CScenarioTemplet> scenario = StoryTables::Instance().GetScenarioTemplet(m_nScenarioID)) {
        std::vector<CScenarioActionTemplet> rows = StoryTables::Instance().LoadScenarioActionList(scenario->FileName);
        if (rows.empty()) {
            Log::Warning("ScenarioActionList Count Zero : {0}", scenario->FileName);
        } else {
            const COption::STORY_SKIP_TYPE skip = COption::SkipStoryType();
            // Outside the lobby, either of these two settings reduces the story to its cut scenes:
            // 40 rows with 2 cut scenes leave 2 actions. If there are none, the list stays empty
            // and the story ends on its first step. The flag makes the result event report an
            // automatic skip.
            if (m_eCallerSceneType != CALLER_SCENE_TYPE::LOBBY &&
                (skip == COption::STORY_SKIP_TYPE::DAILY_ONE || skip == COption::STORY_SKIP_TYPE::OFF)) {
                std::erase_if(rows, [](const CScenarioActionTemplet& row) {
                    return row.ActionType != SCENARIO_ACTION_TYPE::CUT_SCENE;
                });
                m_bScenarioAutoSkip = true;
            }
            BuildActions(rows);
        }
    } else {
        Log::Warning("Scenario not found : {0}", m_nScenarioID);
    }
    ResetInterface();
}

// Works all or nothing. The actions are gathered in a local list that replaces the member only
// when every row could be read; after a data error the member stays empty, as Initialize left it,
// and the story ends at once. A row that yields no action is left out without an error.
bool CUIScenarioDialog::BuildActions(const std::vector<CScenarioActionTemplet>& rows) {
    Actions actions;
    try {
        for (const CScenarioActionTemplet& row : rows)
            if (Shared<CScenarioAction> action = GetDataActionProcess(row, m_nScenarioID))
                actions.push_back(std::move(action));
    } catch (const ScenarioDataError& error) {
        Log::Error("Scenario {0} cannot be read: {1}", m_nScenarioID, error.what());
        return false;
    }
    m_ActionProcessList = std::move(actions);
    return true;
}

void CUIScenarioDialog::ResetInterface() {
    InitImage();
    m_BGImage->GetNode()->SetActive(false);
    m_TitleBG->SetActive(false);
    m_TitleText->SetText("");
    m_BlackPanel->GetNode()->SetActive(false);
    m_NarrationText->SetText("");
    m_Speech->SetActive(false);
    m_NameText->SetText("");
    m_DialogText->SetText("");
    m_Monolog->SetActive(false);
    m_MonologText->SetText("");
    m_MonologNameText->SetText("");
    m_CurrentTextBox = nullptr;
    SetQuestionObjectActive(false);
    m_CGImage->GetNode()->SetActive(false);
    if (m_CGEffect) m_CGEffect->SetActive(false);
    if (m_TrustItem) m_TrustItem->HideGauge();
    // A jump still pending from an earlier story would send the first step to an action ID that
    // belongs to that story.
    m_bJumpState = false;
    m_nJumpID = 0;
    IsWait = false;
    m_bTyping = false;
    CancelNarration(true);
    m_Sequence = nullptr;
    m_Tweener = nullptr;
    if (m_ClickNextEffect) m_ClickNextEffect->SetActive(false);
    m_CorClickNextEffect = nullptr;
    m_LogObject->SetActive(false);
    m_OnLogSelect->SetActive(false);
    m_NextIcon->SetActive(false);
    m_NoNameLine->SetActive(false);
}

void CUIScenarioDialog::OnOpen() {
    InitImage();
    m_BGImage->GetNode()->SetActive(false);
    StartProcess();
}

// Actors are collected before the walk begins, so an action can find its actor by ID wherever the
// creating row stood. If two rows create the same ID, the first one counts. The creating actions
// are then removed, which is why Dispatch has nothing to do for that kind.
void CUIScenarioDialog::StartProcess() {
    for (const Shared<CScenarioAction>& action : m_ActionProcessList)
        if (const auto create = action.As<CScenarioActionCreateActor>())
            if (!m_ActorDic.contains(create->Actor->ActorID)) m_ActorDic[create->Actor->ActorID] = create->Actor;
    std::erase_if(m_ActionProcessList, [](const Shared<CScenarioAction>& action) {
        return action->Type == SCENARIO_ACTION_TYPE::CHARACTER_CREATE;
    });
    // The cursor starts before the first action, because NextProcess steps first and looks
    // afterwards: its first call lands on index 0.
    m_EnumeratorAction = -1;
    NextProcess();
}

// The walk

const Shared<CScenarioAction>& CUIScenarioDialog::CurrentAction() const {
    // Gives callers a reference to an empty pointer when there is no walk or the cursor is out of
    // range, so the result can be tested directly. Otherwise the reference points into the action
    // list, so take a copy before doing anything that may rebuild that list.
    static const Shared<CScenarioAction> none;
    if (!m_EnumeratorAction || *m_EnumeratorAction < 0 ||
        *m_EnumeratorAction >= static_cast<int>(m_ActionProcessList.size()))
        return none;
    return m_ActionProcessList[*m_EnumeratorAction];
}

// Moves one step on and plays the action found there. Instant actions call this again from inside
// Dispatch, so a run of them nests instead of looping; anything added after the Dispatch call
// would run only once the whole run had been played.
void CUIScenarioDialog::NextProcess() {
    if (!m_EnumeratorAction) return;
    // Catches a fast-forward target that was reached by a jump. The test after the step runs
    // before the jump moves the cursor and so misses it; the next call then ends the fast forward
    // here and leaves the cursor where it is.
    if (m_nFastForwardID != 0 && CurrentAction() && CurrentAction()->ID == m_nFastForwardID) {
        m_nFastForwardID = 0;
        return;
    }
    ++*m_EnumeratorAction;
    if (!CurrentAction()) {
        EndProcess(false);
        return;
    }
    if (m_nFastForwardID != 0 && CurrentAction()->ID == m_nFastForwardID) m_nFastForwardID = 0;
    // A pending jump replaces the ordinary step. The cursor has already moved on by one, so a jump
    // is taken only if an action follows the one that asked for it. Both fields are cleared before
    // the search, so a jump is used once, and an ID that is not in the list ends the story.
    if (m_bJumpState) {
        m_bJumpState = false;
        const int jumpID = std::exchange(m_nJumpID, 0);
        const auto target = std::ranges::find_if(
            m_ActionProcessList, [jumpID](const Shared<CScenarioAction>& action) { return action->ID == jumpID; });
        if (target == m_ActionProcessList.end()) {
            EndProcess(false);
            return;
        }
        m_EnumeratorAction = static_cast<int>(target - m_ActionProcessList.begin());
    }
    // This is a copy and not the reference: the end callback, reached through Dispatch, may open
    // another story, which clears the list while this action is still in use.
    const Shared<CScenarioAction> action = CurrentAction();
    m_ActionProcessListForLog.push_back(action);
    m_NextIcon->SetActive(false);
    m_NoNameLine->SetActive(false);
    if (m_nFastForwardID != 0)
        Log::Info("m_EnumeratorAction.Current.ID {0} Type = {1} m_nFastForwardID {2}  fr = {3}", action->ID,
                  static_cast<int>(action->Type), m_nFastForwardID, Time::FrameCount());
    Dispatch(action);
}

// Kinds followed by andOn are finished as soon as their call returns. For the others the cursor
// stays on the action, and their own code or a touch has to call NextProcess. A new kind must do
// one or the other, or the story stands still on it.
void CUIScenarioDialog::Dispatch(const Shared<CScenarioAction>& action) {
    using T = SCENARIO_ACTION_TYPE;
    // The kinds that take no time; the next action follows in the same frame.
    const auto andOn = [this] { NextProcess(); };
    switch (action->Type) {
        case T::TITLE: DoAction(*action.As<CScenarioActionTitle>()); break;
        case T::BLACK_PANEL: DoAction(*action.As<CScenarioActionPanel>()); break;
        case T::NARRATION: DoAction(*action.As<CScenarioActionNarration>()); break;
        case T::CHARACTER: DoAction(*action.As<CScenarioActionCharacter>()); break;
        case T::CHARACTER_FACE: DoAction(*action.As<CScenarioActionCharacterFace>()), andOn(); break;
        case T::CHARACTER_MOVE: DoAction(*action.As<CScenarioActionCharacterMove>()); break;
        case T::CHARACTER_SHAKE: DoAction(*action.As<CScenarioActionCharacterShake>()); break;
        case T::CHARACTER_ANI: DoAction(*action.As<CScenarioActionCharacterAni>()), andOn(); break;
        case T::CHARACTER_ALLOUT:
            SetActorAllOut();
            m_Speech->SetActive(false);
            andOn();
            break;
        case T::CHARACTER_SPOTLIGHT: DoAction(*action.As<CScenarioActionCharacterSpotlight>()), andOn(); break;
        case T::CHARACTER_TOGGLE_OBJECT: DoAction(*action.As<CScenarioActionCharacterToggleObject>()), andOn(); break;
        case T::SPEECH: DoAction(*action.As<CScenarioActionSpeech>()); break;
        case T::MONOLOG: DoAction(*action.As<CScenarioActionMonolog>()); break;
        case T::TEXT_OFF: TextOff(), andOn(); break;
        case T::CAMERA_SHAKE: DoAction(*action.As<CScenarioActionShake>()), andOn(); break;
        case T::EFFECT: DoAction(*action.As<CScenarioActionEffect>()), andOn(); break;
        case T::EFFECT2: DoAction(*action.As<CScenarioActionEffect2>()), andOn(); break;
        case T::EFFECT_DELETE:
            CEffectManager::Instance()->ReturnAll(action.As<CScenarioActionEffectDelete>()->EffectName);
            andOn();
            break;
        case T::SOUND_BG: DoAction(*action.As<CScenarioActionSoundBG>()), andOn(); break;
        case T::SOUND_AMBIENT: DoAction(*action.As<CScenarioActionSoundAmbient>()), andOn(); break;
        case T::SOUND_EFFECT: {
            const std::string& name = action.As<CScenarioActionSoundEffect>()->SoundName;
            if (!name.empty()) CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, name);
            andOn();
            break;
        }
        case T::QUESTION_START: DoAction(*action.As<CScenarioActionQuestionStart>()); break;
        // SetJump only records the ID; the NextProcess that follows carries the jump out, so the
        // order of the two calls matters.
        case T::QUESTION_END:
            SetJump(action.As<CScenarioActionQuestionEnd>()->JumpID);
            andOn();
            break;
        case T::CHANGE_BG: DoAction(*action.As<CScenarioActionChangeBG>()), andOn(); break;
        case T::SCREEN_EFFECT: DoAction(*action.As<CScenarioActionScreenEffect>()); break;
        case T::WAIT: DoAction(*action.As<CScenarioActionWait>()); break;
        case T::CG: DoAction(*action.As<CScenarioActionCG>()); break;
        case T::OFFSET_CHARACTER: DoAction(*action.As<CScenarioActionOffsetCharacter>()), andOn(); break;
        case T::OFFSET_CAMERA: DoAction(*action.As<CScenarioActionOffsetCamera>()), andOn(); break;
        case T::CUT_SCENE: DoAction(*action.As<CScenarioActionCutScene>()); break;
        case T::IMAGE: DoAction(*action.As<CScenarioActionImage>()), andOn(); break;
        case T::CELL_LIGHT_ROTATION: DoAction(*action.As<CScenarioActionCellLightRoation>()), andOn(); break;
        case T::AFFINITY_RESULT: DoAction(*action.As<CScenarioActionAffinityResult>()); break;
        case T::CHARACTER_CREATE: break;
    }
}

void CUIScenarioDialog::SetJump(int actionID) {
    m_bJumpState = true;
    m_nJumpID = actionID;
}

// Touch

void CUIScenarioDialog::OnClickBG() {
    // Swallows exactly one call and then resets itself. Auto play comes through this method as
    // well, so its delayed call can be the one that is used up.
    if (m_bIgnoreBGTouchOnce) {
        m_bIgnoreBGTouchOnce = false;
        return;
    }
    // An open question or a running wait cannot be passed by touch. Auto play is held up by the
    // same test.
    if (m_QuestionObject->IsActive() || IsWait) return;
    CancelAutoPlayDelay();
    VoiceSoundStop();
    // While text is still being written, a touch only completes it, and the next touch moves the
    // story on. Narration is written by its own tween and is completed separately from the speech
    // and monolog text.
    if (m_bTyping) {
        if (m_NarrationTypingTweener) {
            CompleteNarrationTyping();
            return;
        }
        StopCoroutineDoText(true);
        return;
    }
    // The text coroutine can still be running when nothing is being typed any more. The touch then
    // ends the coroutine and does not yet advance the story.
    if (m_CorScenarioText) {
        StopCoroutineDoText(true);
        return;
    }
    if (m_NarrationText->GetNode()->IsActive()) {
        CancelNarration(true);
    } else if (m_NarrationFinishTween) {
        m_NarrationFinishTween.Kill();
        m_NarrationFinishTween = nullptr;
    }
    ClickNextEffect();
    NextProcess();
}

void CUIScenarioDialog::ClickNextEffect() {
    // The handle stays set until CoClickNextEffect clears it, so quick touches do not start a
    // second burst over the first.
    if (!m_ClickNextEffect || m_CorClickNextEffect || !GetNode()->IsActiveInTree()) return;
    m_CorClickNextEffect = Run(CoClickNextEffect());
}

Routine CUIScenarioDialog::CoClickNextEffect() {
    m_ClickNextEffect->SetActive(true);
    // Shown, its burst plays; it goes again once the last spark has faded.
    const Handle<ParticleSystem> burst = m_ClickNextEffect->GetComponentInChildren<ParticleSystem>();
    // One frame passes before the first check, since a burst that has only just been activated
    // might not count as alive yet and would be hidden at once.
    co_await NextFrame();
    while (burst && burst->IsAlive()) co_await NextFrame();
    m_ClickNextEffect->SetActive(false);
    m_CorClickNextEffect = nullptr;
}

// Auto play

void CUIScenarioDialog::AutoPlayDelay() {
    if (!m_bAuto) return;
    // A delay that is still pending is replaced, because two of them would touch the story twice
    // and pass over a line.
    CancelAutoPlayDelay();
    m_AutoPlayDelayTween = Tweens::DelayedCall(this, m_AutoPlayDelayTime, [this] {
        // The handle is cleared before OnClickBG, which cancels any pending delay and would
        // otherwise kill the tween whose callback is running right now.
        m_AutoPlayDelayTween = nullptr;
        OnClickBG();
    });
}

void CUIScenarioDialog::CancelAutoPlayDelay() {
    if (m_AutoPlayDelayTween) m_AutoPlayDelayTween.Kill();
    m_AutoPlayDelayTween = nullptr;
}

void CUIScenarioDialog::OnClickAuto() {
    m_bAuto = !m_bAuto;
    m_AutoActiveObject->SetActive(m_bAuto);
    // If auto play is switched on while a finished text is already standing, a delay has to be
    // started here. Speech that still has a voice source gets none at this point, while a monolog
    // does not look at the voice.
    if (!m_bAuto) {
        CancelAutoPlayDelay();
    } else if ((m_CurrentTextBox == m_Speech || m_CurrentTextBox == m_Monolog) && !m_CorScenarioText && !m_bTyping &&
               (m_CurrentTextBox == m_Monolog || !m_CurrentVoiceAudioSource)) {
        AutoPlayDelay();
    }
    SaveAutoFlag();
}

void CUIScenarioDialog::SetOffAutoPlay() {
    m_bAuto = false;
    CancelAutoPlayDelay();
    SaveAutoFlag();
    m_AutoActiveObject->SetActive(false);
}

void CUIScenarioDialog::SaveAutoFlag() const { Preferences().SetInt(SCENARIO_SKIP_FLAG_STR, m_bAuto ? 1 : 0); }

// Notes whether auto play was on, so that ReturnAutoOn can bring it back after an interruption.
// Only the on state is restored, and only once; if auto play is already running by then, it is
// left alone, because OnClickAuto would switch it off.
void CUIScenarioDialog::AutoOnFlag() { m_bAutoOnFlag = m_bAuto; }

void CUIScenarioDialog::ReturnAutoOn() {
    if (!m_bAutoOnFlag) return;
    m_bAutoOnFlag = false;
    if (!m_bAuto) OnClickAuto();
}

// Skip

bool CUIScenarioDialog::CanSkip() const {
    // Neither a cut scene nor a walk that has ended can be skipped.
    const Shared<CScenarioAction>& action = CurrentAction();
    return action && action->Type != SCENARIO_ACTION_TYPE::CUT_SCENE;
}

void CUIScenarioDialog::OnClickSkip() {
    if (!CanSkip()) return;
    // Auto play stops before the question appears, so that no delayed touch moves the story on
    // behind the popup. The off state is also saved as the preference.
    SetOffAutoPlay();
    const Row<CScenarioTemplet> scenario =
        m_OnlyCutSceneTemplet ? nullptr : StoryTables::Instance().GetScenarioTemplet(m_nScenarioID);
    // The popup with the check box is used outside the lobby, when there is no scenario row or the
    // row asks for it. The other cases get the plain yes or no question further down.
    if (!CLobbyScene::Instance() && (!scenario || scenario->ShowDailyPopup)) {
        const auto popup = CUIManager::Instance().GetUI<CUIMessageCheckBoxPopup>();
        if (!popup) return;
        popup->Open(GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_STORY_SKIP_CONFIRM_MSG_01"),
                    GetML("SYS_STORY_SKIP_CONFIRM_MSG_02"), Guard([this](bool confirmed, bool checked) {
                        // This is tested again because the story may have ended or reached a cut
                        // scene while the popup was open.
                        if (!confirmed || !CanSkip()) return;
                        if (checked) {
                            if (COption::DayOfYearStorySkipDay() < CPlayer::ServerTime_RealTime().DayOfYear())
                                CNetwork::Request(CWebREQ_StorySkipDayCheck{}, [](auto&&...) {});
                            COption::SetSkipStoryType(COption::STORY_SKIP_TYPE::DAILY_ONE);
                        }
                        Skip();
                    }));
        return;
    }
    m_SkipPopup = CUIManager::Instance().MessageBoxQuestion("", GetML("SYS_SKIP_QUESTION"), Guard([this](bool yes) {
                                                                m_SkipPopup = nullptr;
                                                                if (yes) Skip();
                                                            }));
}

void CUIScenarioDialog::Skip() {
    if (!CanSkip()) return;
    // The flag and the action ID stay set for the rest of this opening. A story skipped to a cut
    // scene that then plays to its end is therefore still reported as a manual skip.
    m_bScenarioManualSkip = true;
    const Shared<CScenarioAction> current = CurrentAction();
    m_nScenarioSkipActionID = current->ID;

    SetQuestionObjectActive(false);
    VoiceSoundStop();
    CancelNarration(true);
    if (m_bTyping) StopCoroutineDoText(true);
    // Whatever the interrupted action started is stopped before the jump. A tween or delay left
    // running could move the walk on a second time, from the new position.
    if (m_Sequence) m_Sequence.Kill();
    m_Sequence = nullptr;
    if (m_Tweener) m_Tweener.Kill();
    m_Tweener = nullptr;
    if (m_DelayCoroutine) m_DelayCoroutine.Stop();
    m_DelayCoroutine = nullptr;

    IsWait = false;
    if (PostEffect) PostEffect->ResetEffect();
    m_BlackPanel->GetNode()->SetActive(false);
    if (current->Type == SCENARIO_ACTION_TYPE::TITLE) {
        m_TitleBG->SetActive(false);
        m_TitleText->SetText("");
    }

    // Cut scenes and pictures are the story's own moments: a skip stops at the next one.
    const CScenarioAction* target = nullptr;
    // The search goes by ID and not by place in the list, and takes the smallest ID above the
    // current one. From action 30, with stops at 20, 50 and 40, the target is 40.
    for (const Shared<CScenarioAction>& action : m_ActionProcessList) {
        const bool stops = action->Type == SCENARIO_ACTION_TYPE::CUT_SCENE || action->Type == SCENARIO_ACTION_TYPE::CG;
        if (stops && action->ID > current->ID && (!target || action->ID < target->ID)) target = action.Get();
    }
    if (!target) {
        EndProcess(true);
        return;
    }
    SetActorAllOut();
    if (m_CurrentTextBox) m_CurrentTextBox->SetActive(false);
    SetJump(target->ID);
    NextProcess();
}

void CUIScenarioDialog::ResetScenarioResultLog() {
    m_nScenarioSkipActionID = 0;
    m_bScenarioResultSent = false;
    m_bScenarioManualSkip = false;
    m_bScenarioAutoSkip = false;
}

// The end

void CUIScenarioDialog::EndProcess(bool skip) {
    // An earlier skip is kept, so a story that was skipped to a cut scene and then ends with false
    // still counts as skipped.
    m_bScenarioManualSkip = m_bScenarioManualSkip || skip;
    SendScenarioResultEvent();
    m_BGImage->GetNode()->SetActive(true);
    InitImage();
    if (m_TrustItem) m_TrustItem->HideGauge();

    StopScenarioAmbient();
    VoiceSoundStop();
    CEffectManager::Instance()->Release();
    CancelNarration(true);
    if (m_bTyping) StopCoroutineDoText(true);

    if (DepthOfField) DepthOfField->SetDOF(false, nullptr, 0);
    if (PostEffect) PostEffect->ResetEffect();
    RestoreStagePositions();
    SetActorAllOut();
    // The walk is over: a late tween or touch finds no cursor and does nothing.
    m_EnumeratorAction.reset();
    // The callback is moved out before it is called. It therefore runs once, and it may open
    // another story whose own callback is not lost. It stays the last step, because the state of
    // this object may belong to that new story afterwards. Closing the window is not done here.
    if (m_EndAction) std::exchange(m_EndAction, {})();
}

// Puts the stage's position nodes back to the transforms saved in OpenCommon, since they belong to
// the caller's stage and not to this window. After Close has emptied the list of positions, this
// does nothing.
void CUIScenarioDialog::RestoreStagePositions() {
    for (size_t i = 0; i < m_CharacterPositions.size() && i < m_CharacterOriginalPositions.size(); ++i) {
        if (!m_CharacterPositions[i]) continue;
        m_CharacterPositions[i]->SetLocalPosition(m_CharacterOriginalPositions[i].Position);
        m_CharacterPositions[i]->SetLocalRotation(m_CharacterOriginalPositions[i].Rotation);
    }
}

void CUIScenarioDialog::SendScenarioResultEvent() {
    // One event goes out per opening, however often the end is reached, and a story played from
    // the developer scene sends none.
    if (m_bScenarioResultSent || m_eCallerSceneType == CALLER_SCENE_TYPE::DEV_SCENE) return;
    m_bScenarioResultSent = true;
    const bool cutScene = m_OnlyCutSceneTemplet.has_value();
    // A manual skip outranks an automatic one: if the player skips a story already reduced to its
    // cut scenes, the result is manual_skip.
    const std::string result = m_bScenarioManualSkip ? "manual_skip" : m_bScenarioAutoSkip ? "auto_skip" : "complete";
    const std::map<std::string, std::string> values = {
        {"user_uid", std::to_string(CPlayer::UserUID())},
        {"server_uid", std::to_string(static_cast<int>(CPlayer::ServerGroupUID))},
        {"scenario_id", std::to_string(cutScene ? m_OnlyCutSceneTemplet->ID : m_nScenarioID)},
        {"scenario_type", cutScene ? "cutscene" : "scenario"},
        {"result", result},
        {"last_action_id", std::to_string(m_bScenarioManualSkip ? m_nScenarioSkipActionID : 0)},
    };
    AttributionValues texts;
    for (const auto& [name, value] : values) texts.emplace(name, value);
    Analytics::Get().LogAttribution("scenario_result", texts);
    for (const auto& [name, value] : values) Log::Info("scenario_result {0} : {1}", name, value);
}

// Closing

void CUIScenarioDialog::Close() {
    ReleaseCelLightHold();
    CancelNarration(true);
    InitImage();
    m_BGImage->GetNode()->SetActive(false);
    if (m_TrustItem) m_TrustItem->HideGauge();
    CancelAutoPlayDelay();
    VoiceSoundStop();
    StopCoroutineDoText(false);
    if (m_DelayCoroutine) m_DelayCoroutine.Stop();
    m_DelayCoroutine = nullptr;

    // Closing can happen in the middle of an action. With the cursor and the callback gone, a late
    // tween can neither advance the story nor tell the caller that it has ended.
    m_EnumeratorAction.reset();
    m_EndAction = {};
    // A skip question left on screen would still offer an answer about a story that is no longer
    // there.
    CloseSkipPopups();
    StopScenarioAmbient();
    SetActorAllOut();
    m_CharacterPositions.clear();

    // A story cut short may have left the caller's world hidden, so it is shown again whatever was
    // playing.
    SetVisibleWorld(true);
    RemoveBackground();
    RemoveCG();
    RemoveImage();
    CloseUI();
    // The counterpart of OpenCommon, which closed the repeat battle banner: the dungeon checks the
    // run again, unless its banner is already open.
    if (CDungeonScene* scene = CDungeonScene::Instance(); scene && !IsShown(scene->RepeatBattleInfo))
        scene->CheckRepeatBattle();
}

void CUIScenarioDialog::CloseSkipPopups() {
    if (m_SkipPopup && m_SkipPopup->IsOpen) m_SkipPopup->Close();
    m_SkipPopup = nullptr;
    if (const auto popup = CUIManager::Instance().FindOpen<CUIMessageCheckBoxPopup>()) popup->Close();
}

void CUIScenarioDialog::OnClose() {
    CUIWindow::OnClose();
    m_OnlyCutSceneTemplet.reset();
    m_nScenarioID = 0;
}

// The caller's world

void CUIScenarioDialog::SetVisibleWorld(bool show) {
    switch (m_eCallerSceneType) {
        case CALLER_SCENE_TYPE::DUNGEON:
            if (const auto scene = CDungeonScene::Instance()) scene->SetVisibleWorldRender(show);
            break;
        case CALLER_SCENE_TYPE::LOBBY:
            if (const auto scene = CLobbyScene::Instance()) scene->SetVisibleWorldRender(show);
            break;
        case CALLER_SCENE_TYPE::DEV_SCENE:
            if (const auto scene = CDevScenarioScene::Instance()) scene->SetVisibleWorldRender(show);
            break;
        // This caller has no world to switch off or on from here.
        case CALLER_SCENE_TYPE::INFILTRATE: break;
    }
}

// Hiding the button for the whole story wins over a request to show it, so m_bHideSkipButton has
// to be set before this is called, as both opening methods do.
void CUIScenarioDialog::SetSkipButtonActive(bool show) { m_SkipButtonObject->SetActive(show && !m_bHideSkipButton); }

void CUIScenarioDialog::SetQuestionObjectActive(bool show) {
    m_QuestionObject->SetActive(show);
    // The question covers the row of buttons: its own skip button stands where the row's one is.
    if (show) PlaceOver(m_QuestionSkipButtonObject, m_SkipButtonObject);
    m_QuestionSkipButtonObject->SetActive(show && !m_bHideSkipButton);
}

// Developer aids

void CUIScenarioDialog::DoFastForward(int actionID) {
    // The target is stored first, because NextProcess compares against it during the step taken
    // below. At a question no step is forced, so the player still has to answer, and an action at
    // or beyond the target is not stepped on from.
    m_nFastForwardID = actionID;
    const Shared<CScenarioAction>& current = CurrentAction();
    if (!m_EnumeratorAction) return;
    if (current && (current->Type == SCENARIO_ACTION_TYPE::QUESTION_START || current->ID >= actionID)) return;
    Log::Info("DoFastForward id = {0} fr = {1}", current ? current->ID : 0, Time::FrameCount());
    NextProcess();
}

// The index n counts only the occupied slots: with an empty first slot followed by actors A and B,
// n = 1 means B. If fewer actors are on stage, nothing changes.
void CUIScenarioDialog::SetExpression(EXPRESSION_TYPE eye, EXPRESSION_TYPE mouth, int n) {
    int count = 0;
    for (const Shared<CScenarioActor>& actor : m_ShowActors) {
        if (!actor) continue;
        if (count++ != n) continue;
        if (actor->Character) actor->Character->SetExpression(eye, mouth, 0.1f);
        return;
    }
}
