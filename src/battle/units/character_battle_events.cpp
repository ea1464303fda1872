/*
 * Answers named events from a battle unit's animation clips: camera shots, the dark scene,
 * visibility, strikers, entry and result reports, moves, directed scenes and texts. Handlers that
 * can be postponed first ask CheckHold and return when it says true; the held events wait in three
 * queues, for texts, integers and floats, until they are flushed or reset. Text arguments are
 * split into fields, and a missing field falls back to a default. The handler then passes the
 * parsed values to a method that does the work, which code can also call directly without the hold
 * check. Managers, HUD and scenes are looked up at the moment of use, and nothing is done where
 * they are absent.
 */
#include "battle/units/character_battle.h"

#include "assets/resource_manager.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "battle/buffs/buff.h"
#include "battle/flow/states/state_entry.h"
#include "battle/flow/states/state_result.h"
#include "battle/flow/team.h"
#include "battle/rules/ai_manager.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/formula.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/rules/time_scale_manager.h"
#include "battle/units/unit_scene.h"
#include "engine/animation/clip.h"
#include "engine/animation/pose.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/character/summon_manager.h"
#include "presentation/effects/dark_scene_effect.h"
#include "scenes/affinity_scene.h"
#include "scenes/directed/directed_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/rhythm_game_scene.h"
#include "scenes/scene_manager.h"
#include "ui/battle/head_ui.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_cp.h"
#include "ui/battle/hud_messages.h"
#include "ui/battle/hud_option_panel.h"
#include "ui/battle/skill_skip_banner.h"
#include "ui/framework/ui_manager.h"
#include "ui/recruit/recruit_directing.h"

#include <algorithm>
#include <cmath>

namespace {

/// The comma-separated fields of a clip's text, spaces removed.
std::vector<std::string> Fields(std::string_view text) {
    // Clips may write "CENTER, 10, 0, 1.5" or "CENTER,10,0,1.5"; both give the same four fields.
    // Only the space character is dropped, not tabs.
    std::string compact(text);
    std::erase(compact, ' ');
    return Split(compact, ',');
}

// A field that is absent or is not a number reads as 0, so a clip may leave off its trailing
// values.
float FieldFloat(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? ParseFloat(fields[index]).value_or(0) : 0;
}

/// The seconds of a frame count written in a clip.
constexpr float SECONDS_PER_FRAME = 0.03334f;

}  // namespace

// Holding and replaying events while the unit waits for a skill chain

void CCharacterBattle::HoldMessage() {
    PostponedEvents.clear();
    PostponeEvent = true;
}

// Outside a dungeon scene no hold begins. Inside one it begins before the HUD is looked up, so it
// also holds when there is no setup panel to open, and it lasts until EventFlushPostponeEvent or
// EventResetPostponeEvent lowers the flag.
void CCharacterBattle::EventSkillChainReadyFinish() {
    if (!CDungeonScene::Instance()) return;
    HoldMessage();
    CDebug::LogFormat("CHAINREADY {0} HoldEvent = true", Time::FrameCount());
    if (const Handle<CUIHud> hud = HudAccess::Hud(); hud && hud->m_HudSkillChainSetup)
        hud->m_HudSkillChainSetup->Open();
}

// Replays the held events queue by queue: texts, then integers, then floats. Order is kept within
// a queue but not between them, so an integer event held before a text event is raised after it.
void CCharacterBattle::EventFlushPostponeEvent() {
    CDebug::LogFormat("CHAINREADY frame={0} EventFlushPostponeEvent", Time::FrameCount());
    CDebug::LogFormat("EventFlushPostponeEvent listed={0})", PostponedEvents.size());
    // The flag has to fall before the replay, because the raised events enter through the same
    // handlers and meet their hold check again.
    PostponeEvent = false;
    // Taken out first: a replayed handler may hold again.
    const auto texts = std::exchange(PostponedEvents, {});
    // The loops below walk these local lists, so a handler that adds to the member queues during
    // the replay cannot invalidate their iterators.
    const auto integers = std::exchange(PostponedEventsInt, {});
    const auto numbers = std::exchange(PostponedEventsfloat, {});
    int replayed = 0;
    // Integers and floats are turned into text for the replay as well, so the receiver has to read
    // the number back from the argument.
    const auto raise = [this, &replayed](std::string name, std::string argument) {
        detail::RaiseAnimationEvent(GetNode(), AnimationEvent{.Function = std::move(name), .Argument = argument});
        ++replayed;
    };
    for (const auto& [name, argument] : texts) {
        if (name.empty()) continue;
        if (argument.empty())
            CDebug::Log("EventFlushPostponeEvent " + name);
        else
            CDebug::Log("EventFlushPostponeEvent " + name + " (" + argument + ")");
        raise(name, argument);
    }
    for (const auto& [name, value] : integers) {
        CDebug::LogFormat("EventFlushPostponeEvent {0} ({1})", name, value);
        raise(name, std::to_string(value));
    }
    for (const auto& [name, value] : numbers) {
        CDebug::LogFormat("EventFlushPostponeEvent {0} ({1})", name, value);
        raise(name, Format("{0}", value));
    }
    CDebug::LogFormat("EventFlushPostponeEvent {0} of {1})", replayed, texts.size());
}

// Ends the hold without raising anything: what was queued is lost. Use the flush instead when the
// held events still have to take effect.
void CCharacterBattle::EventResetPostponeEvent() {
    CDebug::LogFormat("CHAINREADY frame={0} EventResetPostponeEvent", Time::FrameCount());
    PostponeEvent = false;
    PostponedEvents.clear();
    PostponedEventsInt.clear();
    PostponedEventsfloat.clear();
}

// Camera

void CCharacterBattle::EventCamera(std::string argument) {
    // The argument goes along with the name so that the same text can be handed back when the
    // event is replayed.
    if (CheckHold("EventCamera", argument)) return;
    const std::vector<std::string> fields = Fields(argument);
    // The field order is focus, frames, then the offset's x, y and z. A missing or unknown focus
    // becomes NONE, which moves no camera.
    const SKILL_FOCUS_TYPE focus = fields.empty()
                                       ? SKILL_FOCUS_TYPE::NONE
                                       : ParseEnum<SKILL_FOCUS_TYPE>(fields[0]).value_or(SKILL_FOCUS_TYPE::NONE);
    const int frames = fields.size() > 1 ? ParseInt(fields[1]).value_or(0) : 0;
    const Vec3 offset(FieldFloat(fields, 2), FieldFloat(fields, 3), FieldFloat(fields, 4));
    // With "TARGET,15,0,1" the follow time is 15 * 0.03334 = 0.5001 seconds and the offset is (0,
    // 1, 0), its z being left out.
    EventCameraByType(focus, float(frames) * SECONDS_PER_FRAME, offset);
}

// True means the request is settled here, even if no camera moved. False is returned for scenes
// that have no handling of their own; the caller then stops at its own check for a dungeon scene.
bool CCharacterBattle::EventCameraOutsideBattle(SKILL_FOCUS_TYPE focus, float followDuration, Vec3 offset) {
    using enum SKILL_FOCUS_TYPE;
    const SCENE_TYPE scene = CSceneManager::Instance().CurrentScene;
    if (scene == SCENE_TYPE::LOBBY) {
        const Handle<CLobbyCameraController> camera = CUIManager::Instance().GetLobbyCamera();
        if (!camera || !CanUseLobbyAnimationCameraEffect()) return true;
        using LobbyMode = CLobbyCameraController::CAMERA_MODE;
        if (focus == CENTER) {
            if (const Handle<CLobbyScene> lobby = CLobbyScene::Instance())
                camera->SetCameraMode(LobbyMode::GACHA_SHOW, lobby->LookAtDetailView(), true, offset);
        } else if (focus == ANIMATION) {
            // The lobby camera follows the unit's camera bone from here on. A later LOBBY focus
            // ends that, and does so only while this mode is still active; a mode set by something
            // else in the meantime is left alone.
            camera->SetCameraMode(LobbyMode::CHARACTER_ANIMATION, m_CameraBone);
        } else if (focus == LOBBY && camera->CameraMode() == LobbyMode::CHARACTER_ANIMATION) {
            camera->SetCameraMode(LobbyMode::MAIN_LOBBY, nullptr);
        }
        return true;
    }
    if (scene != SCENE_TYPE::AFFINITY && scene != SCENE_TYPE::RHYTHM_GAME) return false;

    const Handle<CCameraController> camera = CCameraController::Instance();
    if (!camera) {
        // The dance stage's camera follows nobody: the stage itself puts it back on its mount.
        if (focus == LOBBY && scene == SCENE_TYPE::RHYTHM_GAME)
            if (const Handle<CRhythmGameScene> stage = CRhythmGameScene::Instance()) stage->PutCameraOnMount();
        return true;
    }
    if (focus == LOBBY) {
        // The stage's own mount and field of view take over from the camera's following.
        const bool affinity = scene == SCENE_TYPE::AFFINITY;
        const Handle<Node> mount =
            affinity ? (CAffinityScene::Instance() ? CAffinityScene::Instance()->CameraDummy() : Handle<Node>{})
                     : (CRhythmGameScene::Instance() ? CRhythmGameScene::Instance()->CameraDummy() : Handle<Node>{});
        // The controller stays disabled after this, until an ANIMATION focus enables it again.
        // With no mount to be found the camera keeps its parent and place, but the field of view
        // is still set.
        camera->SetEnabled(false);
        if (mount) {
            camera->GetNode()->SetParent(mount, false);
            camera->GetNode()->SetLocalPosition(Vec3(0));
            camera->GetNode()->SetLocalRotation(Quat(1, 0, 0, 0));
        }
        camera->SetFOV(affinity ? 40.0f : 20.0f, 0);
    } else if (focus == ANIMATION) {
        camera->SetEnabled(true);
        camera->SetCameraMode(CAMERA_MODE::CHARACTER_ANIMATION, m_CameraBone, TeamType, followDuration, false, offset);
    }
    return true;
}

// Translates a focus into a camera mode and a node to look at, then makes one SetCameraMode call
// at the end. LOBBY has a meaning only outside battle, so it is dropped here together with NONE.
void CCharacterBattle::EventCameraByType(SKILL_FOCUS_TYPE focus, float followDuration, Vec3 offset) {
    using enum SKILL_FOCUS_TYPE;
    if (!CDungeonScene::Instance() && EventCameraOutsideBattle(focus, followDuration, offset)) return;
    if (focus == NONE || focus == LOBBY) return;
    // May be null. The range check below relies on the enumerators from TARGET to TARGET_FAR_FRONT
    // being contiguous and covering the four cases that dereference this pointer without a check
    // of their own; a new focus that reads the target belongs inside that range.
    const CCharacterBattle* target = TargetCharacter.Get();
    // The target's own four focuses need a target; the team focuses frame a side of the battle position.
    if (focus >= TARGET && focus <= TARGET_FAR_FRONT && !target) return;
    if (!CDungeonScene::Instance()) return;
    const Handle<CCameraController> camera = CCameraController::Instance();
    if (!camera) return;
    const CBattlePosition* position = UnitScene::CurrentBattlePosition();
    const bool user = TeamType == TEAM_TYPE::USER;
    // The user team's side is the left and the other team's the right: side(user) is the unit's
    // own side and side(!user) the opposite one. Without a battle position the handle is empty and
    // is passed on as it is.
    const auto side = [position](bool left) {
        return position ? (left ? position->m_CameraLookAtLeft : position->m_CameraLookAtRight) : Handle<Node>{};
    };
    CAMERA_MODE mode = CAMERA_MODE::FOCUS;
    Handle<Node> transform;
    switch (focus) {
        case CENTER:
            mode = CAMERA_MODE::CENTER;
            if (position) transform = position->m_CameraLookAt;
            break;
        case CHARACTER: transform = m_CameraTarget; break;
        case CHARACTER_FRONT: transform = m_CameraTargetFront; break;
        case CHARACTER_FAR:
            mode = CAMERA_MODE::MID_FOCUS;
            transform = m_CameraTarget;
            break;
        case CHARACTER_FAR_FRONT:
            mode = CAMERA_MODE::MID_FOCUS;
            transform = m_CameraTargetFront;
            break;
        case CHARACTER_TEAM: transform = side(user); break;
        case CHARACTER_TEAM_FAR:
            mode = CAMERA_MODE::MID_FOCUS;
            transform = side(user);
            // For a unit that is not on the user team the clip's offset is dropped in this shot;
            // TARGET_TEAM_FAR keeps it for both sides.
            if (!user) offset = Vec3(0);
            break;
        case CHARACTER_BACK:
            mode = CAMERA_MODE::MID_FOCUS;
            // The skip notice of a back-row formation would cover the unit: the camera then stands further back.
            if (m_CameraBack) {
                const Handle<CUIHud> hud = HudAccess::Hud();
                const bool notice = hud && hud->m_SkillSkipPopup && hud->m_SkillSkipPopup->GetNode()->IsActive();
                // The node's position is written on each of these shots, so one taken without the
                // notice puts back the original place after an earlier shot moved it.
                if (position && position->FormationType == BATTLE_FORMATION_TYPE::BFT_BACK_3 && notice)
                    m_CameraBack->SetLocalPosition({m_CameraBack->LocalPosition().x, 0, -6});
                else
                    m_CameraBack->SetLocalPosition(OriginalBackCameraLocalPosition);
            }
            transform = m_CameraBack;
            break;
        case TARGET: transform = target->m_CameraTarget; break;
        case TARGET_FRONT: transform = target->m_CameraTargetFront; break;
        case TARGET_FAR:
            mode = CAMERA_MODE::MID_FOCUS;
            transform = target->m_CameraTarget;
            break;
        case TARGET_FAR_FRONT:
            mode = CAMERA_MODE::MID_FOCUS;
            transform = target->m_CameraTargetFront;
            break;
        case TARGET_TEAM: transform = side(!user); break;
        case TARGET_TEAM_FAR:
            mode = CAMERA_MODE::MID_FOCUS;
            transform = side(!user);
            break;
        case ANIMATION:
            mode = CAMERA_MODE::CHARACTER_ANIMATION;
            transform = m_CameraBone;
            break;
        // A focus without a case of its own leaves the camera as it is.
        default: return;
    }
    camera->SetCameraMode(mode, transform, TeamType, followDuration, false, offset);
}

// Dark scene and visibility

void CCharacterBattle::EventDarkSceneStart(std::string argument) {
    if (CheckHold("EventDarkSceneStart", argument)) return;
    const std::vector<std::string> fields = Fields(argument);
    const VISIBILITY_TYPE visibility = fields.empty()
                                           ? VISIBILITY_TYPE::ENEMY
                                           : ParseEnum<VISIBILITY_TYPE>(fields[0]).value_or(VISIBILITY_TYPE::ENEMY);
    // The field order is visibility, darkness, duration, transparency. "ME,0.7,0.5" gives darkness
    // 0.7 over a duration of 0.5 and, having no fourth field, no transparency.
    const bool transparent = fields.size() > 3 && ParseBool(fields[3]).value_or(false);
    DarkSceneStart(visibility, FieldFloat(fields, 1), FieldFloat(fields, 2), transparent);
}

namespace {

// A vector of derived pointers does not convert to a vector of base pointers, so a new one is
// built and the pointers are converted one by one.
std::vector<CCharacter*> AsCharacters(const std::vector<CCharacterBattle*>& units) {
    return {units.begin(), units.end()};
}

}  // namespace

void CCharacterBattle::DarkSceneStart(VISIBILITY_TYPE visibility, float darkness, float duration, bool transparent) {
    std::vector<CCharacterBattle*> show;
    std::vector<CCharacterBattle*> hide;
    MakeVisiblityList(visibility, show, hide);
    const Handle<CDarkSceneEffect> dark = CDarkSceneEffect::Instance();
    if (!dark) return;
    // Set before FadeOut, so that the fade already finds the right kind of dark scene when it
    // starts.
    dark->m_bTransparentDarkScene = transparent;
    dark->FadeOut(darkness, AsCharacters(show), AsCharacters(hide), duration);
}

// Changes who is seen while the scene is dark; the darkness and the duration given at the start
// are not touched.
void CCharacterBattle::EventDarkSceneChange(std::string visibility) {
    if (CheckHold("EventDarkSceneChange", visibility)) return;
    std::vector<CCharacterBattle*> show;
    std::vector<CCharacterBattle*> hide;
    MakeVisiblityList(ParseEnum<VISIBILITY_TYPE>(visibility).value_or(VISIBILITY_TYPE::ENEMY), show, hide);
    if (const Handle<CDarkSceneEffect> dark = CDarkSceneEffect::Instance())
        dark->ChangeVisibleObject(AsCharacters(show), AsCharacters(hide));
}

void CCharacterBattle::EventDarkSceneEnd() {
    if (CheckHold("EventDarkSceneEnd")) return;
    DarkSceneEnd(false);
}

// Has no hold check, so a direct call takes effect during a hold too. The clip's own event passes
// false for the immediate end.
void CCharacterBattle::DarkSceneEnd(bool bImmediately) {
    if (const Handle<CDarkSceneEffect> dark = CDarkSceneEffect::Instance()) dark->FadeIn(bImmediately);
}

// Sorts the units into those to show and those to hide. It appends without clearing, so callers
// pass empty lists. A unit that ends up in neither list is not touched by the callers, and without
// a battle manager both lists stay empty.
void CCharacterBattle::MakeVisiblityList(VISIBILITY_TYPE visibility, std::vector<CCharacterBattle*>& show,
                                         std::vector<CCharacterBattle*>& hide) {
    using enum VISIBILITY_TYPE;
    // In the lobby only the unit itself is placed.
    if (CSceneManager::Instance().CurrentScene == SCENE_TYPE::LOBBY) {
        if (visibility == ALL || visibility == ME) show.push_back(this);
        if (visibility == NONE) hide.push_back(this);
        return;
    }
    // Over the presentation of a new hero the battle's other units stay as they are.
    if (CUIManager::Instance().IsOpen<CUIRecruitDirecting>()) {
        if (visibility == ALL || visibility == ME) show.push_back(this);
        return;
    }
    const CBattleManager* manager = CBattleManager::Instance().Get();
    if (!manager) return;
    // The skill's range decides whom ENEMY and ENEMY_ONLY mean: all enemies for an ALL skill,
    // otherwise just the target and the sub target.
    const bool allRange = SkillRecord().SkillRangeType == SKILL_RANGE_TYPE::ALL;
    for (const auto& entry : manager->m_dicCharacterList) {
        auto* unit = dynamic_cast<CCharacterBattle*>(entry.second.Get());
        if (!unit) continue;
        const bool self = unit == this;
        const bool enemy = IsEnemy(*unit);
        // The unit is not null at this point, so a missing target or sub target matches nobody.
        const bool targeted = unit == TargetCharacter.Get() || unit == SubTargetCharacter.Get();
        bool shown = false;
        switch (visibility) {
            // If A strikes B with C as sub target and the range is not ALL, ENEMY shows A, B and
            // C, while ENEMY_ONLY shows B and C and hides A.
            case ENEMY: shown = self || (allRange ? enemy : targeted); break;
            case ENEMY_ONLY: shown = allRange ? enemy : targeted; break;
            case TEAM: shown = self || !enemy; break;
            case ALL: shown = true; break;
            case ME: shown = self; break;
            case OTHERS: shown = !self; break;
            case NONE: shown = false; break;
        }
        (shown ? show : hide).push_back(unit);
    }
}

// With no battle state or no active unit the event is accepted from whichever unit raises it.
void CCharacterBattle::EventCharacterVisibility(std::string visibility) {
    if (CheckHold("EventCharacterVisibility", visibility)) return;
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return;
    // While another unit acts, only it decides who is seen.
    if (const CCharacterBattle* active = scene->GetActiveCharacter();
        UnitScene::BattleState() && active && active != this)
        return;
    EventCharacterVisibilityByType(ParseEnum<VISIBILITY_TYPE>(visibility).value_or(VISIBILITY_TYPE::ENEMY));
}

// Applies the lists at once, without the hold check and the active-unit check of the clip event; a
// direct caller has to decide for itself whether the unit may do this.
void CCharacterBattle::EventCharacterVisibilityByType(VISIBILITY_TYPE visibility) {
    std::vector<CCharacterBattle*> show;
    std::vector<CCharacterBattle*> hide;
    MakeVisiblityList(visibility, show, hide);
    for (CCharacterBattle* unit : show) unit->SetVisible(true);
    for (CCharacterBattle* unit : hide) unit->SetVisible(false);
}

// The main target comes first. DOUBLE ranges add the sub target if there is one, and ALL adds the
// rest of the team that the skill is aimed at.
std::vector<CCharacterBattle*> CCharacterBattle::GetEffectTarget() {
    std::vector<CCharacterBattle*> targets{TargetCharacter.Get()};
    const SKILL_RANGE_TYPE range = SkillRecord().SkillRangeType;
    if (range == SKILL_RANGE_TYPE::DOUBLE || range == SKILL_RANGE_TYPE::DOUBLE_SPEED) {
        if (SubTargetCharacter) targets.push_back(SubTargetCharacter.Get());
    } else if (range == SKILL_RANGE_TYPE::ALL) {
        // Without a skill in use this is false, and the unit's own team is taken. The main target
        // is left out of the loop below because it is already in the list.
        const bool enemies = UsingSkill && UsingSkill->TargetTeamType() == SKILL_TARGET_TEAM_TYPE::ENEMY;
        if (const CTeam* team = enemies ? GetEnemyTeam() : GetTeam())
            for (const Handle<CCharacterBattle>& member : team->MemberList())
                if (member && member != TargetCharacter) targets.push_back(member.Get());
    }
    return targets;
}

// Strikers and extra attacks

void CCharacterBattle::EventCallStriker() {
    if (CheckHold("EventCallStriker")) return;
    CStateBattle* battle = UnitScene::BattleState();
    if (!battle || !UsingSkill) return;
    // A chain that is already running takes the call for itself; the buff and its chance matter
    // only when neither kind of chain is in progress.
    if (battle->ChainType == CHAIN_TYPE::BACKUP_CHAIN) return battle->CallBackupStriker(TargetCharacter.Get());
    if (battle->ChainType == CHAIN_TYPE::SKILL_CHAIN) return battle->CallChainStriker(TargetCharacter.Get());
    if (const CTeam* enemies = GetEnemyTeam(); !enemies || enemies->IsAnnihilation()) return;
    const Shared<CBuff> call = FindBuffCallBackup();
    // The buff's value is a chance in thousandths: 250 succeeds in about one of four calls. The
    // roll comes last, so it is made only when a usable buff was found.
    if (!call || !CFormula::CheckProbabilityPermille(call->Value())) return;
    battle->StartBackupChain(this, call->Type() == BUFF_TYPE::BT_CALL_BACKUP_2 ? 2 : 1, TargetCharacter.Get());
}

Shared<CBuff> CCharacterBattle::FindBuffCallBackup() {
    // The seal blocks both kinds of backup call, whatever buffs the unit carries.
    if (FindBuffByType(BUFF_TYPE::BT_SEAL_BT_CALL_BACKUP)) return nullptr;
    // Walks a copy of the list, so that buffs added or removed during CheckAvailable do not break
    // the loop. The first usable buff in list order wins.
    for (const Shared<CBuff>& buff : std::vector(m_BuffList))
        if (buff && (buff->Type() == BUFF_TYPE::BT_CALL_BACKUP || buff->Type() == BUFF_TYPE::BT_CALL_BACKUP_2) &&
            buff->CheckAvailable(nullptr, SKILL_TYPE::SKT_NONE))
            return buff;
    return nullptr;
}

Shared<CBuff> CCharacterBattle::FindBuffAdditiveAttackOnEvent(CCharacterBattle* target) {
    if (CheckSealAdditiveAttack()) return nullptr;
    for (const Shared<CBuff>& buff : std::vector(m_BuffList))
        if (buff && buff->Type() == BUFF_TYPE::BT_ADDITIVE_ATTACK_ON_EVENT &&
            buff->CheckAvailable(target, SKILL_TYPE::SKT_NONE))
            return buff;
    return nullptr;
}

void CCharacterBattle::EventAdditiveAttack() {
    if (CheckHold("EventAdditiveAttack")) return;
    if (!UsingSkill) return;
    // Only a beaten enemy team stops the attack here; a missing team does not, unlike in
    // EventCallStriker.
    if (const CTeam* enemies = GetEnemyTeam(); enemies && enemies->IsAnnihilation()) return;
    const Shared<CBuff> buff = FindBuffAdditiveAttackOnEvent(TargetCharacter.Get());
    if (!buff) return;
    buff->PlayActivateEffect();
    if (m_Animator) m_Animator->SetTrigger(UsingSkill->TriggerNameSecond());
}

// Adds up simulated damage hit by hit. Rows for the additive attack count only while the buff that
// would trigger it is usable.
int CCharacterBattle::DamageSimulation(CCharacterBattle* defender, const RowList<CDamageTemplet>& damages) {
    if (!defender) return 0;
    int total = 0;
    const CSkillManager* skills = SkillManager();
    for (const Row<CDamageTemplet>& damage : damages) {
        if (!damage) continue;
        if (damage->IsAdditiveAttack && !FindBuffAdditiveAttackOnEvent(TargetCharacter.Get())) continue;
        const RowList<CBuffTemplet> buffs = skills ? skills->GetBuffListOnDamage(damage->ID) : RowList<CBuffTemplet>{};
        // A multi-hit row counts with its highest number of hits. One such row with a maximum of 3
        // and one ordinary row make 3 + 1 = 4 simulator calls.
        const int hits = damage->MultiHit ? damage->MaxHitCount : 1;
        for (int i = 0; i < hits; ++i) total += CBattleManager::ProcessDamageSimulator(damage, &buffs, this, defender);
    }
    return total;
}

void CCharacterBattle::EventSkillChainFinish() {
    if (CheckHold("EventSkillChainFinish")) return;
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return;
    const Handle<CUIHud> hud = HudAccess::Hud();
    // ShowChainFinish turns the effect on again. During the world boss special attack that routine
    // is not run, so the effect stays off.
    if (hud && hud->m_ChainEffectObject) hud->m_ChainEffectObject->SetActive(false);
    if (scene->IsWorldBoss() && scene->IsUseWorldBossSpecialAttack) return;
    Run(ShowChainFinish());
}

Routine CCharacterBattle::ShowChainFinish() {
    if (const Handle<CUIHud> hud = HudAccess::Hud(); hud && hud->m_ChainEffectObject)
        hud->m_ChainEffectObject->SetActive(true);
    co_await WaitSeconds(0.1f);
    // The HUD is looked up anew because it may have gone away during the wait.
    if (const Handle<CUIHud> hud = HudAccess::Hud(); hud && hud->m_HudChainFinish) hud->m_HudChainFinish->Do();
    // The world stands still for a moment on the finish.
    if (CTimeScaleManager* timeScale = CTimeScaleManager::Instance().Get())
        timeScale->SetTimeScaleEffect(0, 1, 0, true);
}

// Entry and result

void CCharacterBattle::EventEntryFinish() {
    if (CheckHold("EventEntryFinish")) return;
    // Comes before the scenes are told, so the effects are restored even when no entry state is
    // there to receive the report.
    RestoreEntryEffects();
    if (const Handle<CRhythmGameScene> rhythm = CRhythmGameScene::Instance()) return rhythm->OnEntryAnimationFinished();
    if (const CDungeonScene* scene = CDungeonScene::Instance()) {
        // A strong enemy reports only an entry animation of its own to the boss entry.
        const bool boss = TeamType == TEAM_TYPE::ENEMY && CharacterData && int(CharacterData->Type()) > 3;
        // The two reports exclude each other: a strong enemy without an entry animation tells
        // nobody, and does not fall through to the ordinary entry state.
        if (boss) {
            if (auto* bossEntry = scene->GetCurrentState<CStateEntryBoss>();
                bossEntry && CharacterData->EntryAnimation())
                bossEntry->EntryFinish();
        } else if (auto* entry = scene->GetCurrentState<CStateEntry>()) {
            entry->EntryFinish(this);
        }
    }
}

void CCharacterBattle::EventResultFinish() {
    if (CheckHold("EventResultFinish")) return;
    if (const Handle<CRhythmGameScene> rhythm = CRhythmGameScene::Instance())
        return rhythm->OnResultAnimationFinished();
    // Takes effect only while the result state is current; if the event arrives in another state,
    // nothing is shown.
    if (const CDungeonScene* scene = CDungeonScene::Instance())
        if (auto* result = scene->GetCurrentState<CStateResult>()) result->ShowResultUI();
}

// Moves

void CCharacterBattle::EventApproach(std::string argument) {
    if (CheckHold("EventApproach", argument)) return;
    const std::vector<std::string> fields = Fields(argument);
    ChangeMovingState(MOVING_STATE::APPROACH, FieldFloat(fields, 0), FieldFloat(fields, 1));
}

void CCharacterBattle::EventReturn() {
    if (CheckHold("EventReturn")) return;
    PlaceOnBattleTransform();
}

// These three moves have no hold check, so they change the moving state at once even while clip
// events are held.
void CCharacterBattle::Escape() { ChangeMovingState(MOVING_STATE::RETURN_ESCAPE); }
void CCharacterBattle::DeckChangeShow() { ChangeMovingState(MOVING_STATE::DECK_CHANGE_SHOW); }
void CCharacterBattle::DeckChangeHide() { ChangeMovingState(MOVING_STATE::DECK_CHANGE_HIDE); }

void CCharacterBattle::EventTargetCloseTogether(float duration) {
    if (CheckHold("EventTargetCloseTogether", duration)) return;
    CCharacterBattle* target = TargetCharacter.Get();
    const CTeam* enemies = GetEnemyTeam();
    if (!target || !enemies) return;
    // The enemies gather at the middle of the target's side of the battle position.
    const CBattlePosition* position = UnitScene::CurrentBattlePosition();
    const Handle<Node> side = !position                              ? Handle<Node>{}
                              : target->TeamType == TEAM_TYPE::ENEMY ? position->m_CenterTransformRight
                              : target->TeamType == TEAM_TYPE::USER  ? position->m_CenterTransformLeft
                                                                     : Handle<Node>{};
    // Falls back step by step: the centre of the side, then the target's battle transform, then
    // the place where the target stands now.
    const Vec3 point = side                      ? side->Position()
                       : target->BattleTransform ? target->BattleTransform->Position()
                                                 : target->GetNode()->Position();
    RandomStream& random = Random::Presentation();
    for (const Handle<CCharacterBattle>& member : enemies->MemberList()) {
        if (!member || !member->IsAlive()) continue;
        // A point inside the unit circle on the ground.
        const float angle = random.Range(0.0f, 6.2831853f);
        // The square root spreads the points evenly over the area; without it they would crowd at
        // the middle. A value of 0.25 gives radius 0.5, and the circle of that radius holds just a
        // quarter of the area. With angle 0 the unit goes to point + (0.5, 0, 0).
        const float radius = std::sqrt(random.Value());
        const Vec3 destination = point + Vec3(std::cos(angle) * radius, 0, std::sin(angle) * radius);
        // MoveStraight takes no step when the duration is 0 or less and would leave the member
        // where it was, so the position is set directly.
        if (duration <= 0)
            member->GetNode()->SetPosition(destination);
        else
            member->Run(member->MoveStraight(destination, duration));
    }
}

Routine CCharacterBattle::MoveStraight(Vec3 destination, float duration) {
    const Vec3 start = GetNode()->Position();
    for (float elapsed = 0; elapsed < duration;) {
        co_await NextFrame();
        elapsed += Time::Delta();
        // Always measured from the fixed start, so uneven frames add up no error. With a duration
        // of 0.5 and frames of 0.2 the shares are 0.4, 0.8 and then 1.0, cut down from 1.2.
        GetNode()->SetPosition(start + (destination - start) * std::min(1.0f, elapsed / duration));
    }
}

// Fallen members are scaled too; there is no check for being alive, unlike in
// EventTargetCloseTogether.
void CCharacterBattle::EventEnemyScale(float scale) {
    if (CheckHold("EventEnemyScale", scale)) return;
    if (const CTeam* enemies = GetEnemyTeam())
        for (const Handle<CCharacterBattle>& member : enemies->MemberList())
            if (member) member->SetScale(scale);
}

// Scenes, texts and summons

void CCharacterBattle::EventAdditiveSceneLoad(std::string sceneName) {
    if (CheckHold("EventAdditiveSceneLoad", sceneName)) return;
    // A mirrored unit takes part in the directed scene at plain scale. EventAdditiveSceneUnload
    // gives it BasicScale back, so the two events belong together in a clip.
    if (IsMirrored() && GetNode()) GetNode()->SetLocalScale(Vec3(1));
    // "Intro" becomes "DirectedScene/Intro". The unload event builds its path from its own
    // argument and not from this member, so both events have to name the same scene.
    AdditiveSceneName = "DirectedScene/" + sceneName;
    CSceneManager::Instance().LoadAdditiveScene(AdditiveSceneName);
}

void CCharacterBattle::EventAdditiveSceneUnload(std::string sceneName) {
    if (CheckHold("EventAdditiveSceneUnload", sceneName)) return;
    if (IsMirrored() && GetNode()) GetNode()->SetLocalScale(BasicScale);
    // Has to come before the unload starts, while the directed scene is still loaded.
    CDirectedScene::ReturnFromScene(*this);
    // Run on the resource manager, which outlives the unit and the directed scene alike.
    CResourceManager::Instance()->Run(CSceneManager::Instance().UnloadAdditiveScene("DirectedScene/" + sceneName));
}

// The clip carries a text key, not the text itself; GetML turns it into what is displayed.
void CCharacterBattle::EventScreenText(std::string key) {
    if (CheckHold("EventScreenText", key)) return;
    if (const Handle<CUIHud> hud = HudAccess::Hud(); hud && hud->m_HudMessage)
        hud->m_HudMessage->SetMessageInfo(GetML(key));
}

void CCharacterBattle::EventSummonCharacter(int spawnID) {
    if (CheckHold("EventSummonCharacter", spawnID)) return;
    CSummonManager::Instance()->SummonCharacter(this, spawnID);
}

void CCharacterBattle::OnPointerClick(const PointerEvent&) {
    if (!CharacterData || !CDungeonScene::Instance()) return;
    // In this mode a click can only steer the AI's choice of target. It ends here in any case, so
    // a click on a unit of another team than the enemy's does nothing.
    if (CPlayer::IsQTM() && COption::AutoMode()) {
        if (TeamType == TEAM_TYPE::ENEMY && !CAIManager::IsNull()) CAIManager::Instance()->SetAutoTarget(this);
        return;
    }
    // The battle chooses it when the player may touch and the unit shows that it can be chosen.
    const CHudOptionPanel* option = CHudOptionPanel::Instance();
    // There is no team check on this path: whether the unit may be chosen rests on the target mark
    // of its head display.
    if (CStateBattle* battle = UnitScene::BattleState();
        battle && option && option->IsTouchAble() && HeadUI && HeadUI->IsTurnTargetShown())
        battle->SelectTarget(this);
}
