#include "battle/flow/states/state_result.h"

#include "assets/sound_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/time_scale_manager.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/animation/animator.h"
#include "engine/io/preferences.h"
#include "engine/log.h"
#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/character/character_render.h"
#include "presentation/posteffect/depth_of_field.h"
#include "presentation/posteffect/post_effect.h"
#include "ui/battle/hud.h"
#include "ui/battle/result_window.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_realtime_result.h"
#include "ui/pvp/pvp_result.h"

// The end of a battle: whether it was won, the winner shown, then the result window.

namespace {

CDungeonScene& ResultScene() { return *CDungeonScene::Instance(); }

/// Longer than any win pose takes to reach the event that opens the result window.
constexpr float WinPoseSeconds = 4;

/// The one winner whose pose is shot without depth of field.
constexpr int NO_DEPTH_OF_FIELD_WINNER = 2000095;

void ResetResultTimeScale() {
    if (const Handle<CTimeScaleManager> timeScale = CTimeScaleManager::Instance()) timeScale->ResetTimeScale(false);
}

DUNGEON_MODE ResultMode() {
    return ResultScene().DungeonTemplet ? ResultScene().DungeonTemplet->DungeonMode : DUNGEON_MODE::DM_NORMAL;
}

bool IsResultModeOf(DUNGEON_MODE mode, std::initializer_list<DUNGEON_MODE> modes) {
    return std::ranges::find(modes, mode) != modes.end();
}

void ClearResultUserMembers() {
    for (const Handle<CCharacterBattle>& unit : ResultScene().m_UserTeam.MemberList()) {
        if (!unit) continue;
        unit->ClearBuff();
        unit->RemoveHeadUI();
        unit->ResetMaxHPRate();
    }
}

void ClearResultTeams() {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    for (CTeam* team : {&ResultScene().m_UserTeam, &ResultScene().m_EnemyTeam}) {
        for (const Handle<CCharacterBattle>& unit : team->MemberList()) {
            if (!unit) continue;
            unit->ClearBuff();
            unit->RemoveHeadUI();
            if (manager) manager->RemoveTurnQueue(unit.Get());
        }
    }
}

constexpr const char* ResultMusicIntro = "Result_01_intro";
constexpr const char* ResultMusic = "Result_01";

void PlayResultMusic() {
    if (const Handle<CSoundManager> sound = CSoundManager::Instance()) sound->PlayBGM(ResultMusicIntro, ResultMusic, 1);
}

Handle<CPostEffect> ResultPostEffect() {
    const Handle<CCameraController> camera = CCameraController::Instance();
    return camera ? camera->PostEffect : Handle<CPostEffect>();
}

/// A lost battle greys out over a second; leaving the result takes the grey away at once.
void ResultMonochrome(bool on) {
    if (const Handle<CPostEffect> post = ResultPostEffect()) post->SetMonochrome(on, on ? 1.0f : 0.0f);
}

/// A full-screen colour fade; without the screen effects the step after it comes at once.
void ResultColorFade(bool on, float duration, std::optional<Color> color, std::function<void()> onEnd = {}) {
    if (const Handle<CPostEffect> post = ResultPostEffect()) {
        post->SetColorFade(on, duration, color, 1, std::move(onEnd));
        return;
    }
    if (onEnd) onEnd();
}

}  // namespace

bool CStateResult::CheckDungeonClear() {
    // These battles count as cleared however the enemies stand.
    using enum DUNGEON_MODE;
    if (IsResultModeOf(ResultMode(),
                       {DM_GUILD_DUNGEON, DM_EVENT_CHALLENGE, DM_EVENT_BOSS, DM_WORLD_BOSS, DM_EXPLORATION_SPOT_BOSS,
                        DM_ADVENTURE_MISSION, DM_ADVENTURE_CHALLENGE, DM_IRREGULAR_CHASE, DM_MONAD_BATTLE_2}))
        return true;
    return ResultScene().m_EnemyTeam.IsAnnihilation();
}

std::vector<std::shared_ptr<AudioClip>> CStateResult::LoadResultMusic() {
    std::vector<std::shared_ptr<AudioClip>> clips;
    if (CSoundManager::IsNull()) return clips;
    for (const std::string name : {ResultMusicIntro, ResultMusic}) {
        const Asset<AudioClip> clip = CSoundManager::GetAudioClip(SOUND_TYPE::BGM, name);
        if (!clip) continue;
        clip->Load();
        clips.push_back(clip.Share());
    }
    return clips;
}

void CStateResult::OnStart() {
    m_bResultAsked = false;
    ResetResultTimeScale();
    CDungeonScene& scene = ResultScene();
    if (CPlayer::CurrentDungeonID == 1) {
        Preferences().SetInt("NewOpenedDungeonID", 100101);
        scene.Run(CTutorialManager::Instance().SaveInFirstTutorialDungeon());
        return;
    }
    // A battle given up has reported its end. A wave that ends before the battle is left, its last foe felled as the
    // player confirmed, reports nothing more: the server has closed the run, and the give-up stands. A score mode's
    // give-up outside the battle state reports nothing and stops nothing, so its battle's own end is reported as any.
    if (scene.FinishType == FINISH_TYPE::GIVE_UP && scene.RequestFinishType == FINISH_TYPE::GIVE_UP) return;
    if (scene.IsScenarioMode()) {
        scene.FinishType = FINISH_TYPE::CLEAR;
        ClearResultUserMembers();
        scene.RequestDungeonComplete(FINISH_TYPE::CLEAR);
        return;
    }
    const bool cleared = CheckDungeonClear();
    scene.FinishType = cleared ? FINISH_TYPE::CLEAR : FINISH_TYPE::FAIL;
    if (cleared && !scene.IsRetry) PlayResultMusic();
    if (scene.Hud) scene.Hud->Close();
    ClearResultUserMembers();
    scene.RequestDungeonComplete(scene.FinishType);
}

void CStateResult::OnResultDataReady() {
    CDungeonScene& scene = ResultScene();
    if (scene.IsWorldBoss()) {
        if (CCharacterBattle* boss = scene.m_EnemyTeam.GetBoss()) boss->SetVisible(false);
    }
    if (scene.FinishType != FINISH_TYPE::CLEAR) {
        ResultMonochrome(true);
        // A vault's run that has used up its turns keeps the gold won so far, and is told so.
        if (scene.DungeonTemplet && ResultMode() == DUNGEON_MODE::DM_GOLD &&
            scene.UserTurnCount() >= CDungeonDataManager::GetPveTurnLimit(scene.DungeonTemplet->ID)) {
            CUIManager::Instance().SimpleMessage(
                GetML("SYS_DUNGEON_MODE_GOLD_FAIL_POPUP"), [this] { ShowResultUI(); }, 2);
        } else {
            ShowResultUI();
        }
        return;
    }
    using enum DUNGEON_MODE;
    const bool fallenCount =
        IsResultModeOf(ResultMode(), {DM_GUILD_DUNGEON, DM_GUILD_RAID_SUB_BOSS, DM_GUILD_RAID_MAIN_BOSS,
                                      DM_EVENT_CHALLENGE, DM_EVENT_BOSS, DM_WORLD_BOSS, DM_EXPLORATION_NORMAL,
                                      DM_EXPLORATION_SPOT_BOSS, DM_EXPLORATION_MAIN_BOSS, DM_ADVENTURE_MISSION,
                                      DM_ADVENTURE_CHALLENGE, DM_IRREGULAR_CHASE, DM_MONAD_BATTLE_2});
    CCharacterBattle* mvp = scene.m_UserTeam.GetMVP(!fallenCount);
    // The last hero may fall in the action that wins the battle: the MVP then comes from the whole team.
    if (!mvp) mvp = scene.m_UserTeam.GetMVP(false);
    m_MVP = Handle<CCharacterBattle>(mvp);
    if (!m_MVP) {
        Log::Error("MVP not found!!");
        // Without a winner to show the result window still opens, so the player always has a way on.
        ShowResultUI();
        return;
    }
    Handle<CDungeonScene> self(&scene);
    ResultColorFade(true, 0.5f, Color(1, 1, 1, 1), [self, this] {
        if (self && self->GetCurrentState<CStateResult>() == this) OnColorFadeOutComplete();
    });
}

void CStateResult::OnColorFadeOutComplete() {
    CDungeonScene& scene = ResultScene();
    CCharacterBattle* unit = m_MVP.Get();
    if (!COption::BattleWinResultCharacter()) {
        std::vector<CCharacterBattle*> present;
        for (const Handle<CCharacterBattle>& member : scene.m_UserTeam.MemberList())
            if (member) present.push_back(member.Get());
        if (!present.empty()) unit = present[Random::Presentation().Range(0, static_cast<int>(present.size()))];
    }
    // Any member may pose for the win; the MVP stays the one the team names. Only an MVP that has gone back to its
    // pool for its own form hands the title to that form, so that it is not returned twice.
    CCharacterBattle* const posing = unit;
    scene.CheckChangeCharacter(unit);
    if (unit != posing && posing == m_MVP.Get()) m_MVP = Handle<CCharacterBattle>(unit);
    if (!unit) {
        ShowResultUI();
        return;
    }
    for (const Handle<CCharacterBattle>& member : scene.m_UserTeam.MemberList())
        if (member && member.Get() != unit) member->SetVisible(false);
    if (const Handle<Animator> animator = unit->Animator()) animator->SetEnabled(true);
    if (scene.m_ResultPosition) {
        if (const Handle<Node> slot = scene.m_ResultPosition->UserTransform()[0]) {
            unit->GetNode()->SetPosition(slot->Position());
            unit->GetNode()->SetRotation(slot->Rotation());
        }
    }
    unit->PlayAnimation(ANIMATION_TYPE::BATTLE_RESULT_WIN, true);
    unit->SetVisible(true);
    unit->EventCameraByType(SKILL_FOCUS_TYPE::ANIMATION, 0, Vec3(0));
    if (const Handle<CCharacterRender> render = unit->Render()) render->Initialize();
    ResultColorFade(false, 0.5f, std::nullopt);
    const Handle<CCameraController> camera = CCameraController::Instance();
    if (unit->ID() != NO_DEPTH_OF_FIELD_WINNER && camera && camera->DepthOfField)
        camera->DepthOfField->SetDOF(true, unit->m_CameraFaceTarget, 0);
    // The win animation's result-finish event opens the result window. A winner whose pose never reaches it, as after
    // a world boss run given up in the middle of a turn, would leave the player before an empty battle: the window
    // opens all the same once the pose has had its time.
    scene.RunAfter(WinPoseSeconds, [self = Handle<CDungeonScene>(&scene), this] {
        if (self && self->GetCurrentState<CStateResult>() == this && !ResultWindow) ShowResultUI();
    });
}

namespace {

void CloseResultHud() {
    if (CDungeonScene* scene = CDungeonScene::Instance(); scene && scene->Hud) scene->Hud->Close();
}

/// The tutorial first saves the steps that the battle finished, and may start its next one; the window then opens.
RoutineHandle AfterTutorialSave(CState& state, std::function<void()> openWindow) {
    return state.StartCoroutine(
        CTutorialManager::Instance().CheckDungeonSave([openWindow = std::move(openWindow)](bool checkNext) {
            if (checkNext) CTutorialManager::Instance().CheckStart();
            openWindow();
        }));
}

}  // namespace

void CStateResult::ShowResultUI() {
    // The win pose and its fallback may both ask, the one while the tutorial's save is on its way or after the window
    // opened: the save is sent, and the window opened, once.
    if (m_bResultAsked) return;
    m_bResultAsked = true;
    AfterTutorialSave(*this, [this] {
        ResultWindow = CUIManager::Instance().GetUI<CUIResultWindow>();
        if (ResultWindow) ResultWindow->Open(ResultScene().FinishType == FINISH_TYPE::CLEAR);
    });
}

void CStateResult::OnEnd() {
    if (ResultWindow && ResultWindow->IsOpen) ResultWindow->Close();
    if (CDungeonScene::Instance() && ResultScene().FinishType == FINISH_TYPE::FAIL) ResultMonochrome(false);
    if (m_MVP) m_MVP->Remove();
}

void CStateResultPvp::OnStart() {
    ResetResultTimeScale();
    CDungeonScene& scene = ResultScene();
    if (scene.FinishType != FINISH_TYPE::GIVE_UP) {
        const float user = scene.GetTeamHpRate(TEAM_TYPE::USER);
        const float enemy = scene.GetTeamHpRate(TEAM_TYPE::ENEMY);
        const bool won = user > enemy || (scene.m_EnemyTeam.IsAnnihilation() && !scene.m_UserTeam.IsAnnihilation());
        if (won) {
            scene.FinishType = FINISH_TYPE::CLEAR;
            PlayResultMusic();
        } else {
            scene.FinishType = user == enemy ? FINISH_TYPE::DRAW : FINISH_TYPE::FAIL;
        }
    }
    ClearResultTeams();
    scene.RequestDungeonComplete();
}

void CStateResultPvp::OnResultDataReady() {
    if (ResultScene().FinishType != FINISH_TYPE::CLEAR) ResultMonochrome(true);
    ShowResultUI();
}

void CStateResultPvp::ShowResultUI() {
    AfterTutorialSave(*this, [this] {
        ResultWindow = CUIManager::Instance().GetUI<CUIPvpResultWindow>();
        if (ResultWindow) ResultWindow->Open(ResultScene().FinishType, false);
    });
}

void CStateResultPvp::OnEnd() {
    m_MVP = {};
    if (ResultWindow && ResultWindow->IsOpen) ResultWindow->Close();
    ResultWindow = {};
    CloseResultHud();
    if (CDungeonScene::Instance() && ResultScene().FinishType == FINISH_TYPE::FAIL) ResultMonochrome(false);
}

void CStateResultPvpRealtime::OnStart() {
    ResetResultTimeScale();
    ClearResultTeams();
    OnResultDataReady();
}

void CStateResultPvpRealtime::OnResultDataReady() {
    const FINISH_TYPE finish = ResultScene().FinishType;
    if (finish == FINISH_TYPE::FAIL || finish == FINISH_TYPE::GIVE_UP) ResultMonochrome(true);
    ShowResultUI();
}

namespace {

/// A match that ended without a winner has no result to show: the player is told so, and goes back to the real-time
/// mode's entry without matching at once.
Routine CoClose() {
    co_await CUIMessageBox::NotifyMessage(GetML("SYS_REALTIME_ARENA_BATTLE_ERROR_01"))->ResultButton();
    CPVPRealTimeManager::PRMInstance().ReEnterPvpRealtime(false);
}

}  // namespace

void CStateResultPvpRealtime::ShowResultUI() {
    if (CPVPRealTimeManager::PRMInstance().CurrentMatchInfo().WinnerUID < 1) {
        StartCoroutine(CoClose());
        return;
    }
    // The battle's end was taken from the winner that the server named, before this state came.
    const CPvpRealtimeMatch& match = CPVPRealTimeManager::PRMInstance().CurrentMatchInfo();
    m_ResultWindow = CUIManager::Instance().GetUI<CUIPvpRealtimeResultWindow>();
    const CDungeonScene* scene = CDungeonScene::Instance();
    const bool won = scene && scene->FinishType == FINISH_TYPE::CLEAR;
    if (m_ResultWindow) m_ResultWindow->Open(won, match.GiveupUID > 0);
}

void CStateResultPvpRealtime::OnEnd() {
    Log::Info("The real-time result ends");
    if (m_ResultWindow && m_ResultWindow->IsOpen) m_ResultWindow->Close();
    m_ResultWindow = {};
    CloseResultHud();
    if (CDungeonScene::Instance() && ResultScene().FinishType == FINISH_TYPE::FAIL) ResultMonochrome(false);
}
