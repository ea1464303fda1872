#pragma once

#include "foundation/data_manager.h"
#include "net/wire/character_records.h"

/// The synchro room, whose guests fight at its level and skill level instead of their own.
class CSynchroData : public CBaseData {
public:
    REFLECT(CSynchroData)

    void Initialize() override {}
    void Release() override { m_SynchroList.clear(); }
    Routine RequestSynchroInfo();

    // What the room's upgrades have reached.
    static int SynchroLevel();
    static uint8_t SynchroSkillLevel();

    /// With `saveOwnLevels`, as at sign-in, the guests' present levels are noted as their own first.
    bool SetSynchroDatas(std::vector<WSSynchroData> slots, bool saveOwnLevels);

    void RefreshSynchroDatas();
    static void SetSkillLevelOverride(int64_t uid);
    void SetSkillLevelOverrideAll() const;

    /// Gives a character its own levels back.
    static void Restore(int64_t uid);

    /// The same for whoever sits in that slot.
    void RemoveSlotSkill(int slotID) const;

    std::vector<WSSynchroData> m_SynchroList;
};
