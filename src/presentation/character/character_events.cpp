#include "data/battle/skill_records.h"
#include "engine/pending.h"
#include "presentation/character/character.h"
#include "presentation/character/character_render.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "engine/log.h"
#include "engine/tween/tweens.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <string>
#include <vector>

namespace {

/// Six or eight hex digits, with or without "#"; alpha is opaque when left out.
std::optional<Color> ParseHexColor(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    if (text.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) return std::nullopt;
    return Color::Parse("#" + std::string(text));
}

/// The comma-separated parts of an event's text, without spaces.
std::vector<std::string> EventParts(std::string argument) {
    std::erase(argument, ' ');
    return Split(argument, ',');
}

float LenientFloat(const std::vector<std::string>& parts, size_t index) {
    return index < parts.size() ? ParseFloat(parts[index]).value_or(0.0f) : 0.0f;
}

}  // namespace

void CCharacter::EventAttackEnd() { Pending("CCharacter::EventAttackEnd"); }

void CCharacter::EventShaderEffectEnd() {
    if (CheckHold("EventShaderEffectEnd") || !m_Render) return;
    m_Render->ResetColorEffect();
}

void CCharacter::EventCelLightEnd() { Pending("CCharacter::EventCelLightEnd"); }

void CCharacter::EventSpeakingStart() { Pending("CCharacter::EventSpeakingStart"); }

void CCharacter::EventSpeakingEnd() { Pending("CCharacter::EventSpeakingEnd"); }

void CCharacter::EventCameraFOVReset() { Pending("CCharacter::EventCameraFOVReset"); }

void CCharacter::EventScreenRadialBlurStart() { Pending("CCharacter::EventScreenRadialBlurStart"); }

void CCharacter::EventScreenRadialBlurEnd() { Pending("CCharacter::EventScreenRadialBlurEnd"); }

void CCharacter::EventScreenMotionBlurStart() { Pending("CCharacter::EventScreenMotionBlurStart"); }

void CCharacter::EventScreenMotionBlurEnd() { Pending("CCharacter::EventScreenMotionBlurEnd"); }

void CCharacter::EventScreenBlackNWhiteStart() { Pending("CCharacter::EventScreenBlackNWhiteStart"); }

void CCharacter::EventScreenBlackNWhiteEnd() { Pending("CCharacter::EventScreenBlackNWhiteEnd"); }

void CCharacter::EventLetterboxStart() { Pending("CCharacter::EventLetterboxStart"); }

void CCharacter::EventLetterboxEnd() { Pending("CCharacter::EventLetterboxEnd"); }

void CCharacter::EventDepthOfFieldStart() { Pending("CCharacter::EventDepthOfFieldStart"); }

void CCharacter::EventDepthOfFieldEnd() { Pending("CCharacter::EventDepthOfFieldEnd"); }

void CCharacter::EventLobbyEntryFinish() { Pending("CCharacter::EventLobbyEntryFinish"); }

void CCharacter::EventLobbyTouchFinish() { Pending("CCharacter::EventLobbyTouchFinish"); }

void CCharacter::EventLobbyLVUPFinish() { Pending("CCharacter::EventLobbyLVUPFinish"); }

void CCharacter::EventStateStart(std::string) { Pending("CCharacter::EventStateStart"); }

void CCharacter::EventStateEnd(std::string id) {
    if (CheckHold("EventStateEnd", id)) return;
    if (m_StateData && m_StateData->ID == id) m_StateData = {};
}

void CCharacter::EventAttackStart(std::string) { Pending("CCharacter::EventAttackStart"); }

void CCharacter::EventEffect(std::string) { Pending("CCharacter::EventEffect"); }

void CCharacter::EventEffectRemove(std::string) { Pending("CCharacter::EventEffectRemove"); }

void CCharacter::EventEffectGroundDust(std::string) { Pending("CCharacter::EventEffectGroundDust"); }

void CCharacter::EventSound(std::string) { Pending("CCharacter::EventSound"); }

void CCharacter::EventVoice(std::string) { Pending("CCharacter::EventVoice"); }

void CCharacter::EventTimeScale(std::string) { Pending("CCharacter::EventTimeScale"); }

void CCharacter::EventTimeScale2(std::string) { Pending("CCharacter::EventTimeScale2"); }

void CCharacter::EventAfterImage(std::string) { Pending("CCharacter::EventAfterImage"); }

void CCharacter::EventDissolve(std::string argument) {
    if (CheckHold("EventDissolve", argument)) return;
    std::erase(argument, ' ');
    const std::vector<std::string> parts = Split(argument, ',');
    const std::optional<float> duration = !parts.empty() ? ParseFloat(parts[0]) : std::nullopt;
    std::optional<bool> inverse;
    if (parts.size() >= 2 && (parts[1] == "true" || parts[1] == "True" || parts[1] == "1")) inverse = true;
    if (parts.size() >= 2 && (parts[1] == "false" || parts[1] == "False" || parts[1] == "0")) inverse = false;
    if (!duration || !inverse) {
        Log::Error("EventDissolve cannot read \"{}\"", argument);
        return;
    }
    DISSOLVE_TYPE type = DISSOLVE_TYPE::SPAWN;
    if (parts.size() >= 3 && parts[2] == "DEATH") type = DISSOLVE_TYPE::DEATH;
    if (parts.size() >= 3 && parts[2] == "WEAPON") type = DISSOLVE_TYPE::WEAPON;
    PlaySpawnEffect(*duration, *inverse, type);
}

void CCharacter::EventWeaponDissolve(std::string) { Pending("CCharacter::EventWeaponDissolve"); }

void CCharacter::EventMaterialDissolve(std::string) { Pending("CCharacter::EventMaterialDissolve"); }

void CCharacter::EventWeaponRendererEnable(std::string) { Pending("CCharacter::EventWeaponRendererEnable"); }

void CCharacter::EventBrightness(std::string argument) {
    std::erase(argument, ' ');
    const std::vector<std::string> parts = Split(argument, ',');
    const float value = parts.empty() ? 0.0f : ParseFloat(parts[0]).value_or(0.0f);
    if (parts.size() < 2) {
        if (CheckHold("EventBrightness", value) || !m_Render) return;
        Run(m_Render->SetBrightnessEffect(value, 0.5f));
        return;
    }
    const float duration = ParseFloat(parts[1]).value_or(0.0f);
    if (CheckHold("EventBrightness", value, duration) || !m_Render) return;
    Run(m_Render->SetBrightnessEffect(value, duration));
}

void CCharacter::EventShaderEffectStart(std::string argument) {
    if (CheckHold("EventShaderEffectStart", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    const std::optional<Color> main = !parts.empty() ? ParseHexColor(parts[0]) : std::nullopt;
    const std::optional<Color> rim = parts.size() >= 4 ? ParseHexColor(parts[3]) : std::nullopt;
    if (!main || !rim) {
        Log::Error("EventShaderEffectStart cannot read \"{}\"", argument);
        return;
    }
    if (m_Render) m_Render->SetColorEffect(*main, LenientFloat(parts, 1), LenientFloat(parts, 2), *rim);
}

void CCharacter::EventSolidColor(std::string) { Pending("CCharacter::EventSolidColor"); }

void CCharacter::EventOutlineExtraPower(std::string argument) {
    if (CheckHold("EventOutlineExtraPower", argument) || !m_Render) return;
    const std::vector<std::string> parts = EventParts(argument);
    OUTLINE_EXTRA_POWER_TYPE type = OUTLINE_EXTRA_POWER_TYPE::ALL;
    if (!parts.empty() && (parts[0] == "HAIR" || parts[0] == "1")) type = OUTLINE_EXTRA_POWER_TYPE::HAIR;
    if (!parts.empty() && (parts[0] == "WEAPON" || parts[0] == "2")) type = OUTLINE_EXTRA_POWER_TYPE::WEAPON;
    Run(m_Render->SetOutlineExtraPower(type, LenientFloat(parts, 1), LenientFloat(parts, 2), LenientFloat(parts, 3)));
}

void CCharacter::EventCelLightStart(std::string) { Pending("CCharacter::EventCelLightStart"); }

void CCharacter::EventBoneObjectScale(std::string) { Pending("CCharacter::EventBoneObjectScale"); }

void CCharacter::EventExpression(std::string) { Pending("CCharacter::EventExpression"); }

void CCharacter::EventExpressionLast(std::string) { Pending("CCharacter::EventExpressionLast"); }

void CCharacter::EventAnimatorSpeed(std::string argument) {
    if (CheckHold("EventAnimatorSpeed", argument)) return;
    const std::vector<std::string> parts = EventParts(argument);
    const float speed = LenientFloat(parts, 0);
    const float frames = LenientFloat(parts, 1);
    m_AnimatorSpeedTweener.Kill();
    m_AnimatorSpeedTweener = {};
    const auto apply = [self = Handle<CCharacter>(this)](float value) {
        if (!self) return;
        self->AnimatorSpeed = value;
        if (self->m_Animator) self->m_Animator->Speed = std::max(value, 0.0f);
    };
    if (frames < 1) {
        apply(speed);
        return;
    }
    m_AnimatorSpeedTweener =
        Tweens::To(
            Handle<Object>(this), [this] { return AnimatorSpeed; }, apply, speed, frames * 0.03334f)
            .SetEase(Ease::Linear);
}

void CCharacter::EventSummonObject(std::string) { Pending("CCharacter::EventSummonObject"); }

void CCharacter::EventUnSummonObject(std::string) { Pending("CCharacter::EventUnSummonObject"); }

void CCharacter::EventCameraFOV(std::string) { Pending("CCharacter::EventCameraFOV"); }

void CCharacter::EventCameraFOVAdd(std::string) { Pending("CCharacter::EventCameraFOVAdd"); }

void CCharacter::EventCameraShake(std::string) { Pending("CCharacter::EventCameraShake"); }

void CCharacter::EventScreenColorFade(std::string) { Pending("CCharacter::EventScreenColorFade"); }

void CCharacter::EventToggleObject(int index) {
    if (CheckHold("EventToggleObject", index) || !m_Render) return;
    m_Render->ToggleObject(index);
}

void CCharacter::EventBuffEffectActive(int) { Pending("CCharacter::EventBuffEffectActive"); }

void CCharacter::EventVisibleUI(int) { Pending("CCharacter::EventVisibleUI"); }

bool CCharacter::CheckHold(std::string_view handler, std::string_view argument) {
    if (!PostponeEvent) return false;
    PostponedEvents.push_back({std::string(handler), std::string(argument)});
    return true;
}

bool CCharacter::CheckHold(std::string_view handler, int argument) {
    if (!PostponeEvent) return false;
    PostponedEventsInt.emplace_back(std::string(handler), argument);
    return true;
}

bool CCharacter::CheckHold(std::string_view handler, float argument) {
    if (!PostponeEvent) return false;
    PostponedEventsfloat.emplace_back(std::string(handler), argument);
    return true;
}

bool CCharacter::CheckHold(std::string_view handler, float argument, float argument2) {
    if (!PostponeEvent) return false;
    PostponedEventsfloat2.emplace_back(std::string(handler), argument, argument2);
    return true;
}
