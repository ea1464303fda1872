/*
 * Carries out the events that animations send to a character. Each handler first offers its call
 * to CheckHold, which queues it while PostponeEvent is set; otherwise the text argument is split
 * at commas, read, and passed to the battle, effect, sound, render, face, summon or camera object
 * concerned. Lenient readers turn a bad number into 0, while strict ones end the handler with a
 * logged error. Start and end events come in pairs that share state such as m_StateData or the
 * light's m_bDontMove, so an end must follow its start. Camera and screen events find their target
 * by the running scene and mostly do nothing when it is absent.
 */
#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/time_scale_manager.h"
#include "data/battle/skill_records.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "engine/world/skinned_mesh_renderer.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/debug.h"
#include "foundation/event_type.h"
#include "foundation/option.h"
#include "player/characters/character_data.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/character/cel_light.h"
#include "presentation/character/character.h"
#include "presentation/character/character_render.h"
#include "presentation/character/face_controller.h"
#include "presentation/character/summon_manager.h"
#include "presentation/effects/after_image.h"
#include "presentation/effects/effect_manager.h"
#include "presentation/posteffect/depth_of_field.h"
#include "presentation/posteffect/post_effect.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_messages.h"
#include "ui/framework/ui_manager.h"
#include "ui/trust/trust_main.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "data/battle/battle_tables.h"
#include "engine/log.h"
#include "engine/tween/tweens.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <string>
#include <vector>

namespace {

// Length of one frame at roughly 30 frames per second: 30 frames come to 1.0002 seconds. Event
// arguments that count frames are multiplied by this.
constexpr float SECONDS_PER_FRAME = 0.03334f;

/// Six or eight hex digits, with or without "#"; alpha is opaque when left out.
std::optional<Color> ParseHexColor(std::string_view text) {
    // The sign is removed so that both spellings pass the same length and digit tests, and is put
    // back for Color::Parse. "FF8000" and "#FF8000" give the same colour, while "#FFF" is refused
    // because three digits remain.
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    if (text.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) return std::nullopt;
    return Color::Parse("#" + std::string(text));
}

/// Four numbers in brackets, from the first "(" of the text as it came; a number that does not read is 0.
Color ParseBracketColor(std::string_view text) {
    const size_t open = text.find('(');
    if (open == std::string_view::npos) return Color(0, 0, 0, 0);
    text.remove_prefix(open + 1);
    // A missing closing bracket is tolerated: the rest of the text is then read as numbers.
    if (const size_t close = text.find(')'); close != std::string_view::npos) text = text.substr(0, close);
    std::string inner(text);
    std::erase(inner, ' ');
    const std::vector<std::string> parts = Split(inner, ',');
    // Missing entries become 0 just as unreadable ones do, so "(1, 0.5)" gives (1, 0.5, 0, 0), a
    // colour with zero alpha.
    const auto part = [&](size_t i) { return i < parts.size() ? ParseFloat(parts[i]).value_or(0.0f) : 0.0f; };
    return Color(part(0), part(1), part(2), part(3));
}

/// The comma-separated parts of an event's text, without spaces.
std::vector<std::string> EventParts(std::string argument) {
    // Spaces are removed everywhere, not just around the commas, so a name that contains a space
    // cannot be passed through an event.
    std::erase(argument, ' ');
    return Split(argument, ',');
}

// For values where a missing or unreadable part may count as 0 and the event should still run. Use
// the strict readers where 0 would be a wrong order instead of a harmless default.
float LenientFloat(const std::vector<std::string>& parts, size_t index) {
    return index < parts.size() ? ParseFloat(parts[index]).value_or(0.0f) : 0.0f;
}

/// A whole number of frames, in seconds; one that does not read is none.
float LenientFrames(const std::vector<std::string>& parts, size_t index) {
    const int frames = index < parts.size() ? ParseInt(parts[index]).value_or(0) : 0;
    // For example, "15" becomes 15 * 0.03334 = 0.5001 seconds.
    return float(frames) * SECONDS_PER_FRAME;
}

// An empty result covers both a missing and an unreadable part; the handlers that require the
// value report it and stop before changing anything.
std::optional<float> StrictFloat(const std::vector<std::string>& parts, size_t index) {
    return index < parts.size() ? ParseFloat(parts[index]) : std::nullopt;
}

std::optional<int> StrictInt(const std::vector<std::string>& parts, size_t index) {
    return index < parts.size() ? ParseInt(parts[index]) : std::nullopt;
}

std::optional<bool> StrictBool(const std::vector<std::string>& parts, size_t index) {
    if (index >= parts.size()) return std::nullopt;
    const std::string& text = parts[index];
    // Three spellings of each word are accepted. Others, such as "1" or "tRUE", give no value
    // instead of false, so that a handler can tell a bad argument from a real false.
    if (text == "true" || text == "True" || text == "TRUE") return true;
    if (text == "false" || text == "False" || text == "FALSE") return false;
    return std::nullopt;
}

/// A strict token that does not read ends the handler, as the engine's parse error would.
void ReportUnreadable(std::string_view handler, std::string_view argument) {
    Log::Error("{} cannot read \"{}\"", handler, argument);
}

bool InBattle() { return CDungeonScene::Instance() != nullptr; }

// Null outside a battle, even if a camera controller exists, which is what turns the battle camera
// events into no-ops elsewhere.
Handle<CCameraController> BattleCamera() { return InBattle() ? CCameraController::Instance() : nullptr; }

Handle<CPostEffect> BattlePostEffect() {
    const Handle<CCameraController> camera = BattleCamera();
    return camera ? camera->PostEffect : nullptr;
}

// An unknown name is not an error here; it silently becomes the caller's fallback.
DISSOLVE_TYPE DissolveTypeOr(std::string_view name, DISSOLVE_TYPE fallback) {
    return ParseEnum<DISSOLVE_TYPE>(name).value_or(fallback);
}

/// Depth first in child order: the first child of that name at a level gets the scale and ends that level; the
/// children before it are searched through on the way.
void ScaleFirstNamed(Node& node, std::string_view name, Vec3 scale) {
    for (const Handle<Node>& child : node.Children()) {
        if (child->Name() == name) {
            child->SetLocalScale(scale);
            // This ends the search at this level, but the callers further up go on with their next
            // child. If child A holds an "X" and its later sibling is also named "X", both are
            // scaled.
            return;
        }
        ScaleFirstNamed(*child, name, scale);
    }
}

}  // namespace

// Action states and attacks

void CCharacter::EventStateStart(std::string id) {
    // CheckHold comes first, so a postponed event is queued even when no battle is running at that
    // moment. The same order holds in the handlers below that test further conditions.
    if (CheckHold("EventStateStart", id) || !InBattle()) return;
    const Row<CStateTemplet> state = BattleTables::Instance().GetStateTemplet(id);
    if (!state) {
        CDebug::LogErrorFormat("StateTemplet not Found!! [{0}][{1}]", ID(), id);
        return;
    }
    // Replaces any state still open without ending it first. An unknown id returns earlier and
    // leaves the old state in place.
    m_StateData = state;
    if (state->FreezeTime > 0)
        CBattleManager::Instance()->SetGlobalFreeze(this, state->FreezeTime, state->FreezeEnemyOnly,
                                                    state->FreezeWithMe);
}

void CCharacter::EventStateEnd(std::string id) {
    if (CheckHold("EventStateEnd", id)) return;
    // Only the state that is open now can be ended. If "A" starts, then "B", a late end for "A"
    // changes nothing and "B" stays open.
    if (m_StateData && m_StateData->ID == id) m_StateData = {};
}

void CCharacter::EventAttackStart(std::string argument) {
    if (CheckHold("EventAttackStart", argument) || !InBattle()) return;
    const std::vector<std::string> parts = EventParts(argument);
    const std::string id = parts.empty() ? std::string() : parts[0];
    const Row<CDamageTemplet> damage = BattleTables::Instance().GetDamageTemplet(id);
    if (!damage) {
        CDebug::LogErrorFormat("DamageTemplet not Found!! [{0}]", id);
        return;
    }
    // Left without a value when the character has no skill manager, which keeps that case distinct
    // from a manager that returns a list with no buffs.
    std::optional<RowList<CBuffTemplet>> buffs;
    if (CSkillManager* skills = SkillManager()) buffs = skills->GetBuffListOnDamage(id);
    // The optional second part of the argument goes along as a number and is 0 when left out.
    CBattleManager::Instance()->BeginAllRangeAttack(damage, std::move(buffs), this, LenientFloat(parts, 1));
}

void CCharacter::EventAttackEnd() {
    // The manager's existence is tested before Instance is used, so an end event that arrives
    // without a battle manager is dropped.
    if (CheckHold("EventAttackEnd") || CBattleManager::IsNull()) return;
    CBattleManager::Instance()->EndAllRangeAttack();
}

// Effects and sounds

void CCharacter::EventEffect(std::string argument) {
    // The first part names the effect and any others are ignored. An empty name ends the handler
    // without an error.
    if (CheckHold("EventEffect", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    if (parts.empty() || parts[0].empty()) return;
    if (!m_bIsEnable) {
        // A model that is not in use shows its effects only as the lobby's detail view.
        const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
        if (!lobby || !lobby->DetailViewCharacter() || GetLobbyCharacterController() != lobby->DetailViewCharacter())
            return;
    }
    CEffectManager::Instance()->Play(parts[0], this);
}

void CCharacter::EventEffectRemove(std::string name) {
    if (CheckHold("EventEffectRemove", name)) return;
    CEffectManager::Instance()->ReturnAll(name, this);
}

void CCharacter::EventEffectGroundDust(std::string type) {
    if (CheckHold("EventEffectGroundDust", type)) return;
    // An unknown dust type is ignored without a report, and so is a type for which
    // GetGroundDustName gives an empty name.
    const std::optional<GROUND_DUST_TYPE> dust = ParseEnum<GROUND_DUST_TYPE>(type);
    if (!dust) return;
    const std::string_view name = CEffectManager::GetGroundDustName(*dust);
    if (!name.empty()) CEffectManager::Instance()->Play(name, this);
}

void CCharacter::EventSound(std::string name) {
    if (CheckHold("EventSound", name)) return;
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, name, GetNode());
}

void CCharacter::EventVoice(std::string argument) {
    // The mute flag is tested after CheckHold, so voices of a muted character are still queued
    // while events are postponed. EventLobbyLVUPFinish lifts the mute.
    if (CheckHold("EventVoice", argument) || m_bIsNoVoice) return;
    const std::vector<std::string> parts = EventParts(argument);
    const std::optional<int> character = StrictInt(parts, 0);
    const std::optional<VOICE_TYPE> type =
        parts.size() > 1 ? ParseEnum<VOICE_TYPE>(parts[1]) : std::optional<VOICE_TYPE>();
    if (!character || !type) return ReportUnreadable("EventVoice", argument);
    int etc = 0;
    // The third part is required for VT_ETC alone: "101,VT_ETC,3" passes 3 on, and without the 3
    // it is reported and nothing plays. For the other types the part is not read and etc stays 0.
    if (*type == VOICE_TYPE::VT_ETC) {
        const std::optional<int> read = StrictInt(parts, 2);
        if (!read) return ReportUnreadable("EventVoice", argument);
        etc = *read;
    }
    // The battle and the rest of the game use different calls of the voice manager with the same
    // arguments.
    if (InBattle()) {
        CVoiceManager::Instance()->PlaySoundVoiceBattle(*character, *type, GetNode(), etc);
    } else {
        CVoiceManager::Instance()->PlaySoundVoice(*character, *type, GetNode(), etc);
    }
}

void CCharacter::EventTimeScale(std::string argument) {
    if (CheckHold("EventTimeScale", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    // All three numbers are read leniently and passed on as written; none of them is converted
    // from frames.
    CTimeScaleManager::Instance()->SetTimeScaleEffect(LenientFloat(parts, 0), LenientFloat(parts, 1),
                                                      LenientFloat(parts, 2), false);
}

// Unlike EventTimeScale, the second part counts frames: "0.2,15" passes 0.2 and 0.5001 seconds.
void CCharacter::EventTimeScale2(std::string argument) {
    if (CheckHold("EventTimeScale2", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    CTimeScaleManager::Instance()->SetTimeScaleEffect2(LenientFloat(parts, 0), LenientFrames(parts, 1), false);
}

void CCharacter::EventAfterImage(std::string argument) {
    // With the after-image option off the event has no effect, but it is still queued if events
    // are being postponed.
    if (CheckHold("EventAfterImage", argument) || !COption::AfterImage()) return;
    const std::vector<std::string> parts = EventParts(argument);
    const Handle<CAfterImageController> trail = GetComponent<CAfterImageController>();
    if (trail && trail->IsEnabled()) trail->Play(LenientFloat(parts, 0), LenientFloat(parts, 1));
}

// Materials

void CCharacter::EventDissolve(std::string argument) {
    if (CheckHold("EventDissolve", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    const std::optional<float> duration = StrictFloat(parts, 0);
    const std::optional<bool> inverse = StrictBool(parts, 1);
    if (!duration || !inverse) return ReportUnreadable("EventDissolve", argument);
    // The type is optional, and both a missing and an unknown name mean SPAWN. The duration and
    // direction before it must be readable.
    const DISSOLVE_TYPE type = parts.size() > 2 ? DissolveTypeOr(parts[2], DISSOLVE_TYPE::SPAWN) : DISSOLVE_TYPE::SPAWN;
    PlaySpawnEffect(*duration, *inverse, type);
}

void CCharacter::EventWeaponDissolve(std::string argument) {
    if (CheckHold("EventWeaponDissolve", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    const std::optional<int> index = StrictInt(parts, 0);
    const std::optional<float> time = StrictFloat(parts, 1);
    const std::optional<bool> inverse = StrictBool(parts, 2);
    // Four parts must be present, but the fourth may hold an unknown type, which then becomes
    // DEATH.
    if (!index || !time || !inverse || parts.size() < 4) return ReportUnreadable("EventWeaponDissolve", argument);
    if (!m_Render) return;
    // The colour is read from the original text because EventParts also splits at the commas
    // inside the brackets. "0,0.5,true,DEATH,(1,0,0,1)" yields eight parts, of which the first
    // four are used here, while ParseBracketColor finds (1, 0, 0, 1).
    m_Render->DissolveWeapon(*index, *time, *inverse, DissolveTypeOr(parts[3], DISSOLVE_TYPE::DEATH),
                             ParseBracketColor(argument));
}

void CCharacter::EventMaterialDissolve(std::string argument) {
    if (CheckHold("EventMaterialDissolve", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    const std::optional<float> time = StrictFloat(parts, 1);
    const std::optional<bool> inverse = StrictBool(parts, 2);
    if (parts.empty() || !time || !inverse || parts.size() < 4)
        return ReportUnreadable("EventMaterialDissolve", argument);
    if (!m_Render) return;
    // Works like EventWeaponDissolve, except that the first part is passed on as text instead of
    // being read as an index. Without brackets in the argument the colour is (0, 0, 0, 0).
    m_Render->DissolveMaterial(parts[0], *time, *inverse, DissolveTypeOr(parts[3], DISSOLVE_TYPE::DEATH),
                               ParseBracketColor(argument));
}

void CCharacter::EventWeaponRendererEnable(std::string argument) {
    if (CheckHold("EventWeaponRendererEnable", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    const std::optional<int> index = StrictInt(parts, 0);
    const std::optional<bool> enable = StrictBool(parts, 1);
    if (!index || !enable) return ReportUnreadable("EventWeaponRendererEnable", argument);
    // The index comes from event text, so it is checked against the weapon list before use; one
    // outside the list is ignored without a report.
    if (!m_Render || *index < 0 || *index >= int(m_Render->m_WeaponObjectList.size())) return;
    const Handle<Node> weapon = m_Render->m_WeaponObjectList[size_t(*index)];
    if (!weapon) return;
    // Looks for the renderer on the weapon node itself. The node stays active, and just its
    // drawing is switched.
    if (const Handle<SkinnedMeshRenderer> renderer = weapon->GetComponent<SkinnedMeshRenderer>())
        renderer->SetEnabled(*enable);
}

void CCharacter::EventBrightness(std::string argument) {
    // Parsing comes before CheckHold here, unlike in the other handlers, because the number of
    // parts decides whether one or two floats are queued.
    std::erase(argument, ' ');
    const std::vector<std::string> parts = Split(argument, ',');
    const float value = parts.empty() ? 0.0f : ParseFloat(parts[0]).value_or(0.0f);
    if (parts.size() < 2) {
        // With a single value the queue holds that value alone. The duration of 0.5 is added when
        // the effect runs, so "2" is held as 2 and shown with 2 and 0.5.
        if (CheckHold("EventBrightness", value) || !m_Render) return;
        Run(m_Render->SetBrightnessEffect(value, 0.5f));
        return;
    }
    const float duration = ParseFloat(parts[1]).value_or(0.0f);
    // Uses the overload with two floats, so a duration given in the text is kept through a
    // postponement.
    if (CheckHold("EventBrightness", value, duration) || !m_Render) return;
    Run(m_Render->SetBrightnessEffect(value, duration));
}

void CCharacter::EventShaderEffectStart(std::string argument) {
    if (CheckHold("EventShaderEffectStart", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    // The order of the parts is main colour, two numbers, rim colour. Both colours must be
    // readable, since there is no default for them, while the numbers between them fall back to 0.
    const std::optional<Color> main = !parts.empty() ? ParseHexColor(parts[0]) : std::nullopt;
    const std::optional<Color> rim = parts.size() >= 4 ? ParseHexColor(parts[3]) : std::nullopt;
    if (!main || !rim) return ReportUnreadable("EventShaderEffectStart", argument);
    if (m_Render) m_Render->SetColorEffect(*main, LenientFloat(parts, 1), LenientFloat(parts, 2), *rim);
}

void CCharacter::EventShaderEffectEnd() {
    if (CheckHold("EventShaderEffectEnd") || !m_Render) return;
    m_Render->ResetColorEffect();
}

void CCharacter::EventSolidColor(std::string argument) {
    if (CheckHold("EventSolidColor", argument) || !m_Render) return;
    const std::vector<std::string> parts = EventParts(argument);
    const std::optional<Color> color = !parts.empty() ? ParseHexColor(parts[0]) : std::nullopt;
    if (!color) return ReportUnreadable("EventSolidColor", argument);
    const float duration = LenientFloat(parts, 1);
    // A duration of 0, which is also what a missing or unreadable one gives, starts nothing.
    if (duration > 0) Run(m_Render->ChangeSolidColorMaterialCoroutine(*color, duration));
}

void CCharacter::EventOutlineExtraPower(std::string argument) {
    if (CheckHold("EventOutlineExtraPower", argument) || !m_Render) return;
    const std::vector<std::string> parts = EventParts(argument);
    // With no parts the type is ALL. Otherwise the first part is tried as a name, then as a
    // number, and text that is neither counts as 0.
    OUTLINE_EXTRA_POWER_TYPE type = OUTLINE_EXTRA_POWER_TYPE::ALL;
    if (!parts.empty())
        type = ParseEnum<OUTLINE_EXTRA_POWER_TYPE>(parts[0]).value_or(
            OUTLINE_EXTRA_POWER_TYPE(ParseInt(parts[0]).value_or(0)));
    Run(m_Render->SetOutlineExtraPower(type, LenientFloat(parts, 1), LenientFloat(parts, 2), LenientFloat(parts, 3)));
}

void CCharacter::EventToggleObject(int index) {
    if (CheckHold("EventToggleObject", index) || !m_Render) return;
    m_Render->ToggleObject(index);
}

void CCharacter::EventBuffEffectActive(int value) {
    if (CheckHold("EventBuffEffectActive", value) || !m_Render) return;
    // Exactly 1 switches the effect on; any other value, 2 included, switches it off.
    m_Render->SetEventBuffEffectActive(value == 1);
}

void CCharacter::EventBoneObjectScale(std::string argument) {
    if (CheckHold("EventBoneObjectScale", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    const std::optional<float> x = StrictFloat(parts, 1);
    const std::optional<float> y = StrictFloat(parts, 2);
    const std::optional<float> z = StrictFloat(parts, 3);
    if (parts.empty() || !x || !y || !z) return ReportUnreadable("EventBoneObjectScale", argument);
    // The search starts with the children, so the character's own node is not scaled even if it
    // bears the name. A name that is not found changes nothing.
    ScaleFirstNamed(*GetNode(), parts[0], Vec3(*x, *y, *z));
}

// Light and face

void CCharacter::EventCelLightStart(std::string argument) {
    if (CheckHold("EventCelLightStart", argument)) return;
    // In a lobby slot the holder decides whether this character may turn the light.
    if (const auto holder = GetLobbyCharacterController(); holder && !holder->TryBeginAnimationCelLightControl())
        return;
    const Handle<CCelLightController> light = CCelLightController::Instance();
    if (!light) return;
    const std::vector<std::string> parts = EventParts(argument);
    // The flip needs a fifth part that reads as true. In battle it applies to enemies alone, so
    // one animation can serve both teams; outside battle it applies to every character.
    const bool flip =
        parts.size() > 4 && StrictBool(parts, 4).value_or(false) && (!InBattle() || TeamType == TEAM_TYPE::ENEMY);
    // Locks the light until EventCelLightEnd clears the flag.
    light->m_bDontMove = true;
    // The first part of the text is passed after the rotation: "0.5,10,20,30" gives the rotation
    // (10, 20, 30) and then 0.5.
    light->SetRotation(this, Vec3(LenientFloat(parts, 1), LenientFloat(parts, 2), LenientFloat(parts, 3)),
                       LenientFloat(parts, 0), flip);
}

void CCharacter::EventCelLightEnd() {
    if (CheckHold("EventCelLightEnd")) return;
    if (const auto holder = GetLobbyCharacterController()) {
        // Asked before the control is ended, so that the answer describes the situation this event
        // found.
        const bool held = holder->CanEndAnimationCelLightControl();
        holder->EndAnimationCelLightControl();
        // If the holder says that this character could not end the control, the light stays locked
        // for whoever is using it. The holder has been told of the end in either case.
        if (!held) return;
    }
    if (const Handle<CCelLightController> light = CCelLightController::Instance()) light->m_bDontMove = false;
}

void CCharacter::EventExpression(std::string argument) {
    if (CheckHold("EventExpression", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    // Reading the third part also proves that the first two exist, which is why parts[0] and
    // parts[1] are used below without a size test.
    const std::optional<int> frames = StrictInt(parts, 2);
    if (!frames) return ReportUnreadable("EventExpression", argument);
    // Unknown expression names become NORMAL for the eye and the mouth separately, so one bad name
    // does not spoil the other.
    const EXPRESSION_TYPE eye = ParseEnum<EXPRESSION_TYPE>(parts[0]).value_or(EXPRESSION_TYPE::NORMAL);
    const EXPRESSION_TYPE mouth = ParseEnum<EXPRESSION_TYPE>(parts[1]).value_or(EXPRESSION_TYPE::NORMAL);
    SetExpression(eye, mouth, float(*frames) * SECONDS_PER_FRAME);
}

void CCharacter::EventExpressionLast(std::string argument) {
    if (CheckHold("EventExpressionLast", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    if (parts.size() < 2) return ReportUnreadable("EventExpressionLast", argument);
    // The length of three frames, 3 * 0.03334, used when the third part is left out. A third part
    // that is present but unreadable is an error instead.
    float duration = 0.10002f;
    if (parts.size() > 2) {
        const std::optional<int> frames = StrictInt(parts, 2);
        if (!frames) return ReportUnreadable("EventExpressionLast", argument);
        duration = float(*frames) * SECONDS_PER_FRAME;
    }
    // The leader's chosen expression replaces the one in the event once: the flag is cleared on
    // use, and the next event shows its own expression again. An event refused above as unreadable
    // does not use it up.
    if (IsLeaderExpression) {
        IsLeaderExpression = false;
        const EXPRESSION_TYPE leader = CharacterData
                                           ? CharacterData->GetCharacterOption().m_eRepresentativeExpressionType
                                           : EXPRESSION_TYPE::NORMAL;
        SetExpression(leader, leader, duration);
        return;
    }
    SetExpression(ParseEnum<EXPRESSION_TYPE>(parts[0]).value_or(EXPRESSION_TYPE::NORMAL),
                  ParseEnum<EXPRESSION_TYPE>(parts[1]).value_or(EXPRESSION_TYPE::NORMAL), duration);
}

void CCharacter::EventSpeakingStart() {
    if (CheckHold("EventSpeakingStart") || !m_FaceController) return;
    m_FaceController->SpeakingStart();
}

void CCharacter::EventSpeakingEnd() {
    if (CheckHold("EventSpeakingEnd") || !m_FaceController) return;
    m_FaceController->SpeakingEnd();
}

void CCharacter::EventAnimatorSpeed(std::string argument) {
    if (CheckHold("EventAnimatorSpeed", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    const float speed = LenientFloat(parts, 0);
    const float duration = LenientFrames(parts, 1);
    // A running speed change is stopped first; otherwise two tweens would write AnimatorSpeed in
    // turn.
    m_AnimatorSpeedTweener.Kill();
    m_AnimatorSpeedTweener = {};
    // Stores the value as given but never hands the animator a negative speed: -0.5 leaves
    // AnimatorSpeed at -0.5 and plays at 0. The handle is tested because the tween calls this over
    // later frames.
    const auto apply = [self = Handle<CCharacter>(this)](float value) {
        if (!self) return;
        self->AnimatorSpeed = value;
        if (self->m_Animator) self->m_Animator->Speed = std::max(value, 0.0f);
    };
    // No duration means that the speed changes at once, with no tween left running.
    if (duration <= 0) {
        apply(speed);
        return;
    }
    // The change starts from the present AnimatorSpeed and runs evenly. From 1, "0.5,15" reaches
    // 0.5 after 0.5001 seconds.
    m_AnimatorSpeedTweener = Tweens::To(
                                 Handle<Object>(this), [this] { return AnimatorSpeed; }, apply, speed, duration)
                                 .SetEase(Ease::Linear);
}

// Summons

void CCharacter::EventSummonObject(std::string argument) {
    if (CheckHold("EventSummonObject", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    // The prefab name and the second text are required. Everything after them is optional, with no
    // dissolve, a zero offset and no centring as defaults.
    if (parts.size() < 2) return ReportUnreadable("EventSummonObject", argument);
    bool dissolve = false;
    Vec3 offset(0);
    bool center = false;
    if (parts.size() > 2) {
        const std::optional<bool> read = StrictBool(parts, 2);
        if (!read) return ReportUnreadable("EventSummonObject", argument);
        dissolve = *read;
    }
    // The offset and the centre flag count only as a full group of four. With four to six parts
    // the extra ones are ignored; with seven or more, one unreadable value stops the event.
    if (parts.size() > 6) {
        const std::optional<float> x = StrictFloat(parts, 3);
        const std::optional<float> y = StrictFloat(parts, 4);
        const std::optional<float> z = StrictFloat(parts, 5);
        const std::optional<bool> move = StrictBool(parts, 6);
        if (!x || !y || !z || !move) return ReportUnreadable("EventSummonObject", argument);
        offset = Vec3(*x, *y, *z);
        center = *move;
    }
    // The character's state is changed after all parts have been read, so a refused argument
    // leaves the earlier summon untouched.
    m_bIsSummon = true;
    m_SummonObjectPrefabName = parts[0];
    // A remembered object of the same name is set up again instead of being summoned a second
    // time.
    if (m_SummonedObject && m_SummonedObject->Name() == parts[0]) {
        CSummonManager::SummonObjectInit(m_SummonedObject, this, parts[1], dissolve, offset, center);
        return;
    }
    const Handle<Node> object =
        CSummonManager::Instance()->SummonObject(this, parts[0], parts[1], dissolve, offset, center);
    // Just the summons that IsIsolateSummon accepts are remembered for reuse. For the others
    // m_SummonedObject keeps whatever it held before.
    if (object && CSummonManager::IsIsolateSummon(parts[0])) m_SummonedObject = object;
}

void CCharacter::EventUnSummonObject(std::string name) {
    if (CheckHold("EventUnSummonObject", name)) return;
    // m_SummonedObject is not cleared here, so if the object still exists, a later summon of the
    // same name takes the reuse path in EventSummonObject.
    m_bIsSummon = false;
    CSummonManager::Instance()->UnSummonObject(this, name);
}

// The camera and the screen

void CCharacter::EventCameraFOV(std::string argument) {
    // In a lobby slot the holder can forbid camera effects, so that a character's animation does
    // not move a view it has no claim to.
    if (CheckHold("EventCameraFOV", argument) || !CanUseLobbyAnimationCameraEffect()) return;
    const std::vector<std::string> parts = EventParts(argument);
    const float fov = LenientFloat(parts, 0);
    const float duration = LenientFrames(parts, 1);
    const Ease ease = parts.size() > 2 ? ParseEnum<Ease>(parts[2]).value_or(Ease::Linear) : Ease::Linear;
    // The scene picks the camera: battle first, then the lobby, then the main camera. If the
    // chosen scene has no camera, the event ends there and does not fall through to the next one.
    if (InBattle()) {
        if (const Handle<CCameraController> camera = BattleCamera()) camera->SetFOV(fov, duration, ease);
    } else if (CLobbyScene::Instance()) {
        if (const Handle<CLobbyCameraController> lobby = CUIManager::Instance().GetLobbyCamera())
            lobby->SetFOV(fov, duration, ease);
    } else if (const Handle<Camera> main = Camera::Main()) {
        // Without a camera controller the value is set at once, and the duration and ease are not
        // used.
        main->FieldOfView = fov;
    }
}

void CCharacter::EventCameraFOVAdd(std::string argument) {
    if (CheckHold("EventCameraFOVAdd", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    // Adds to the battle camera's field of view over a time counted in frames, so "-5,15" passes
    // -5 and 0.5001 seconds. Outside a battle nothing happens.
    if (const Handle<CCameraController> camera = BattleCamera())
        camera->AddFOV(LenientFloat(parts, 0), LenientFrames(parts, 1));
}

void CCharacter::EventCameraFOVReset() {
    if (CheckHold("EventCameraFOVReset")) return;
    if (const Handle<CCameraController> camera = BattleCamera()) camera->ResetFOV();
}

void CCharacter::EventCameraShake(std::string argument) {
    if (CheckHold("EventCameraShake", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    // The shake type is a number that is read as a float and cut to a whole one, so "2" selects
    // the type with value 2 and a missing part the type with value 0.
    if (const Handle<CCameraController> camera = BattleCamera())
        camera->Shake(LenientFloat(parts, 0), LenientFloat(parts, 1), LenientFloat(parts, 2),
                      CAMERA_SHAKE_TYPE(int(LenientFloat(parts, 3))));
}

namespace {

Routine CoScreenColorFadeOut(Handle<CPostEffect> effect, float wait, float fadeOut) {
    co_await WaitSeconds(wait);
    // Time has passed since the fade-in, so the effect may be gone and its handle is tested again.
    if (effect) effect->SetColorFade(false, fadeOut, std::nullopt, 0);
}

}  // namespace

void CCharacter::EventScreenColorFade(std::string argument) {
    if (CheckHold("EventScreenColorFade", argument)) return;
    const Handle<CPostEffect> effect = BattlePostEffect();
    if (!effect) return;
    const std::vector<std::string> parts = EventParts(argument);
    const std::optional<Color> color = !parts.empty() ? ParseHexColor(parts[0]) : std::nullopt;
    if (!color) return ReportUnreadable("EventScreenColorFade", argument);
    // The parts are colour, total time, fade-in and fade-out, with the total covering all phases.
    // "000000,2,0.5,0.5" fades in for 0.5, starts the fade-out after 2 - 0.5 = 1.5 and is done at
    // 2 seconds.
    const float total = LenientFloat(parts, 1);
    const float fadeOut = LenientFloat(parts, 3);
    effect->SetColorFade(true, LenientFloat(parts, 2), *color, 1);
    Run(CoScreenColorFadeOut(effect, total - fadeOut, fadeOut));
}

void CCharacter::EventScreenRadialBlurStart() {
    if (CheckHold("EventScreenRadialBlurStart")) return;
    // Reaches the battle camera's post effect alone; in the lobby both radial blur events have no
    // effect.
    if (const Handle<CPostEffect> effect = BattlePostEffect()) effect->SetRadialBlur(true, 0.1f);
}

void CCharacter::EventScreenRadialBlurEnd() {
    if (CheckHold("EventScreenRadialBlurEnd")) return;
    if (const Handle<CPostEffect> effect = BattlePostEffect()) effect->SetRadialBlur(false, 0.1f);
}

namespace {

void SetScreenMotionBlur(bool on) {
    // The lobby is tested first and ends the function even when its camera has no post effect.
    // Otherwise any existing camera controller is used, without the battle test that
    // BattlePostEffect makes.
    if (CLobbyScene::Instance()) {
        const Handle<CLobbyCameraController> lobby = CUIManager::Instance().GetLobbyCamera();
        if (lobby && lobby->PostEffect) lobby->PostEffect->SetMotionBlur(on);
        return;
    }
    if (const Handle<CCameraController> camera = CCameraController::Instance(); camera && camera->PostEffect)
        camera->PostEffect->SetMotionBlur(on);
}

}  // namespace

void CCharacter::EventScreenMotionBlurStart() {
    if (CheckHold("EventScreenMotionBlurStart")) return;
    SetScreenMotionBlur(true);
}

void CCharacter::EventScreenMotionBlurEnd() {
    if (CheckHold("EventScreenMotionBlurEnd")) return;
    SetScreenMotionBlur(false);
}

void CCharacter::EventScreenBlackNWhiteStart() {
    if (CheckHold("EventScreenBlackNWhiteStart")) return;
    // Sets a flag that stays until EventScreenBlackNWhiteEnd clears it; there is no duration.
    if (const Handle<CPostEffect> effect = BattlePostEffect()) effect->m_bBlackNWhite = true;
}

void CCharacter::EventScreenBlackNWhiteEnd() {
    if (CheckHold("EventScreenBlackNWhiteEnd")) return;
    if (const Handle<CPostEffect> effect = BattlePostEffect()) effect->m_bBlackNWhite = false;
}

namespace {

void SetBattleLetterbox(bool visible) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    // Each link is tested because the scene can exist while its HUD or letterbox does not; the
    // event is then ignored.
    if (scene && scene->Hud && scene->Hud->m_HudLetterbox) scene->Hud->m_HudLetterbox->SetVisible(visible);
}

}  // namespace

void CCharacter::EventLetterboxStart() {
    if (CheckHold("EventLetterboxStart")) return;
    SetBattleLetterbox(true);
}

void CCharacter::EventLetterboxEnd() {
    if (CheckHold("EventLetterboxEnd")) return;
    SetBattleLetterbox(false);
}

void CCharacter::EventDepthOfFieldStart() {
    if (CheckHold("EventDepthOfFieldStart")) return;
    const Handle<CCameraController> camera = CCameraController::Instance();
    if (!camera) return CDebug::LogWarning("CCameraController.Instance is null");
    if (!camera->DepthOfField) return CDebug::LogWarning("CCameraController.Instance.DepthOfField is null");
    // Focuses on this character's m_CameraFaceTarget. Unlike most screen events, the depth of
    // field pair logs a warning when its camera or component is absent.
    camera->DepthOfField->SetDOF(true, m_CameraFaceTarget, 0);
}

void CCharacter::EventDepthOfFieldEnd() {
    if (CheckHold("EventDepthOfFieldEnd")) return;
    const Handle<CCameraController> camera = CCameraController::Instance();
    if (!camera) return CDebug::LogWarning("CCameraController.Instance is null");
    if (!camera->DepthOfField) return CDebug::LogWarning("CCameraController.Instance.DepthOfField is null");
    // The target is dropped together with the effect, so the camera does not keep a character's
    // face as its focus.
    camera->DepthOfField->SetDOF(false, nullptr, 0);
}

void CCharacter::EventVisibleUI(int value) {
    if (CheckHold("EventVisibleUI", value)) return;
    // Exactly 1 shows the battle HUD and any other value hides it, so an animation that hides it
    // has to send 1 later.
    if (InBattle() && CDungeonScene::Instance()->Hud) CDungeonScene::Instance()->Hud->SetVisible(value == 1);
}

// The lobby

void CCharacter::EventLobbyEntryFinish() {
    if (CheckHold("EventLobbyEntryFinish")) return;
    // Tells the user interface that the entry is over; the character's own state is not changed
    // here.
    CUIManager::Instance().Notify(IEventType::CHARACTER_LOBBY_ENTRY_FINISH);
}

void CCharacter::EventLobbyTouchFinish() {
    if (CheckHold("EventLobbyTouchFinish")) return;
    if (CLobbyScene::Instance()) CDebug::Log("EventLobbyTouchFinish");
    // Runs in any scene; the lobby test above affects just the log line.
    OnLobbyMotionFinish();
}

void CCharacter::EventLobbyLVUPFinish() {
    if (CheckHold("EventLobbyLVUPFinish")) return;
    // Level-up ends the mute that EventVoice respects, before the motion is finished, so voices of
    // what follows can play again.
    m_bIsNoVoice = false;
    // The trust window is told when it is the top menu window. Whether or not it is, the motion is
    // finished below.
    if (CLobbyScene::Instance() && CUIManager::Instance().IsSameCurrentTopMenuWindow("CUITrustMain"))
        if (const auto trust = CUIManager::Instance().GetUI<CUITrustMain>()) trust->PresentEndAni();
    OnLobbyMotionFinish();
}

// Postponing

bool CCharacter::CheckHold(std::string_view handler, std::string_view argument) {
    // Returning false means that the caller should carry on; true means that the call has been
    // queued and the caller must return without acting.
    if (!PostponeEvent) return false;
    CDebug::LogFormat("CHAINREADY frame={0} nam={1} args={2}", Time::FrameCount(), handler, argument);
    // Name and argument are copied into strings, because the views passed in may not outlive the
    // handler's call. The name is what identifies the handler in the queue, so it has to match the
    // method it stands for.
    PostponedEvents.push_back({std::string(handler), std::string(argument)});
    return true;
}

bool CCharacter::CheckHold(std::string_view handler, int argument) {
    if (!PostponeEvent) return false;
    CDebug::LogFormat("CHAINREADY frame={0} nam={1} arg0={2}", Time::FrameCount(), handler, argument);
    // Each argument shape has its own queue. Order is kept within one queue, but nothing records
    // how an entry here lies in time against one in another queue.
    PostponedEventsInt.emplace_back(std::string(handler), argument);
    return true;
}

bool CCharacter::CheckHold(std::string_view handler, float argument) {
    if (!PostponeEvent) return false;
    CDebug::LogFormat("CHAINREADY frame={0} nam={1} arg0={2}", Time::FrameCount(), handler, argument);
    // Serves the form of EventBrightness with one value. The argument must already be a float,
    // since an int would choose the overload above and land in its queue.
    PostponedEventsfloat.emplace_back(std::string(handler), argument);
    return true;
}

bool CCharacter::CheckHold(std::string_view handler, float argument, float argument2) {
    if (!PostponeEvent) return false;
    CDebug::LogFormat("CHAINREADY frame={0} nam={1} arg0={2} arg1={3}", Time::FrameCount(), handler, argument,
                      argument2);
    // Both numbers are kept in the order in which they were passed, for EventBrightness the value
    // and then the duration.
    PostponedEventsfloat2.emplace_back(std::string(handler), argument, argument2);
    return true;
}
