/*
 * Turns the list columns of skills and damage types into single values: one trigger's skip name,
 * one hit sound drawn at random, or all particle names as one text.
 */
#include "data/battle/skill_records.h"

#include "data/splitter.h"
#include "engine/scene/random.h"

namespace {

std::string DrawHitSound(const std::vector<std::string>& names) {
    return names.empty() ? "" : names[Random::Presentation().Range(0, int(names.size()))];
}

}  // namespace

std::string CSkillTemplet::GetTriggerNameSkip(int index) const {
    // The cast makes a negative index huge, so this one comparison rejects both ends.
    return size_t(index) < TriggerNameSkipList.size() ? TriggerNameSkipList[index] : "";
}

void CSkillTemplet::SetUseJiggleBone(std::string_view text) { UseJiggleBoneList = CSplitter::Split<bool>(text); }

std::string CDamageTypeTemplet::SoundName() const { return DrawHitSound(SoundNameList); }

std::string CDamageTypeTemplet::SoundNameCritical() const { return DrawHitSound(SoundNameCriticalList); }

std::string CDamageTypeTemplet::ParticleName() const { return CSplitter::Concat(ParticleNameList); }
