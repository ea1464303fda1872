/*
 * Puts the room's skill level on its guests and takes it off again. The list of slots is stored
 * here, but the changes are made on the characters in the player's inventory. The room's own
 * levels are read from the facility's upgrade at each call, so no copy can go stale.
 */
#include "player/characters/synchro.h"

#include "battle/rules/skill_manager.h"
#include "features/home_base/facility_manager.h"
#include "foundation/debug.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/messages/synchro_messages.h"
#include "player/player.h"

namespace {

/// A skill's level decides which premium buffs it gives.
void RefreshSkillStats(CCharacterData& character) {
    // Overriding and restoring both end here, once all skill levels are set.
    character.InitStatPremiumBuff();
    character.SetStatDirty();
}

}  // namespace

Routine CSynchroData::RequestSynchroInfo() { co_await CNetwork::Request(CWebREQ_SynchroInfo()); }

int CSynchroData::SynchroLevel() { return CFacilityManager::SynchroUpgrade().Level(); }

uint8_t CSynchroData::SynchroSkillLevel() { return uint8_t(CFacilityManager::SynchroUpgrade().SkillLevel()); }

bool CSynchroData::SetSynchroDatas(std::vector<WSSynchroData> slots, bool saveOwnLevels) {
    m_SynchroList = std::move(slots);
    // The argument has been moved from, so the member is what gets passed on.
    CPlayer::CharacterInventory().SetSynchroCharacter(m_SynchroList, saveOwnLevels);
    return true;
}

// Passing true here would note the room's levels as the guests' own.
void CSynchroData::RefreshSynchroDatas() { CPlayer::CharacterInventory().SetSynchroCharacter(m_SynchroList, false); }

void CSynchroData::SetSkillLevelOverride(int64_t uid) {
    const auto character = CPlayer::CharacterInventory().GetCharacter(uid);
    if (!character) return;

    const int level = SynchroSkillLevel();
    CDebug::LogFormat("SetSkillLevelOverride uid {0} lv {1}", uid, level);
    for (const SKILL_TYPE type : CSkillManager::LevelledSkillTypes) {
        character->SkillManager().UpdateSkillBySynchro(type, level);
    }
    RefreshSkillStats(*character);
}

void CSynchroData::SetSkillLevelOverrideAll() const {
    for (const WSSynchroData& slot : m_SynchroList) SetSkillLevelOverride(slot.CharUID);
}

// Walks the same skill types as the override, so each one raised there is put back.
void CSynchroData::Restore(int64_t uid) {
    const auto character = CPlayer::CharacterInventory().GetCharacter(uid);
    if (!character) return;

    character->RestoreOriginLevel();
    for (const SKILL_TYPE type : CSkillManager::LevelledSkillTypes) character->SkillManager().RestoreSkillLevel(type);
    RefreshSkillStats(*character);
}

// Leaves the list as it is. The guest is found through it, so call this while the slot still names
// that guest.
void CSynchroData::RemoveSlotSkill(int slotID) const {
    for (const WSSynchroData& slot : m_SynchroList) {
        if (slot.ID == slotID) Restore(slot.CharUID);
    }
}
