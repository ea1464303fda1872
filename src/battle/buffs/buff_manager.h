#pragma once

#include "base/pointers.h"
#include "data/battle/buff_records.h"
#include "data/modes/remains_records.h"
#include "data/table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CBuff;
class CCharacterBattle;
class CTeam;

/// Makes every buff of a battle: picks the units that a buff row reaches, rolls its chance for each of them, and
/// admits, starts and hands the new buff to its owner's list. The owner holds it from then on until it is released.
class CBuffManager {
public:
    static CBuffManager& Instance();

    Shared<CBuff> CreateBuffInstance() const;
    void ReleaseBuff(const Shared<CBuff>& buff) const;

    void CreateBuff(Row<CBuffTemplet> buff, CCharacterBattle* caster, CCharacterBattle* target, bool enemyOnly);
    void CreateBuffToTarget(Row<CBuffTemplet> buff, CCharacterBattle* caster, CCharacterBattle* unit);
    /// `debuffOnly` true takes only debuffs, false everything else, and no value all.
    void CreateBuffList(const RowList<CBuffTemplet>& buffs, CCharacterBattle* caster, CCharacterBattle* target,
                        bool enemyOnly, std::optional<bool> debuffOnly = {});
    /// For a unit that arrives after the passives were spread: the rows whose target type reaches it.
    void CreateBuffListToTarget(const RowList<CBuffTemplet>& buffs, CCharacterBattle* caster, CCharacterBattle* unit);
    void CrateBuffTeamElement(Row<CBuffTemplet> buff, CCharacterBattle* caster, CHARACTER_ELEMENT_TYPE element,
                              bool ownTeam);
    void CreatePassiveBuff(const CTeam& team, bool enemyOnly, std::optional<bool> debuffOnly);
    void CreateOnSpawnBuff(const CTeam& team, bool enemyOnly, std::optional<bool> debuffOnly);
    /// All the buffs of all the summoned units land before any of their debuffs.
    void CreatePassiveBuffSummoned(const std::vector<CCharacterBattle*>& units);

    /// The buffs named by the options of the run's artifacts; no list leaves the artifact buffs empty.
    void InitializeArtifactBuff(const RowList<CArtifactTemplet>* artifacts);
    void InitializePvpLeagueBuff();
    void InitializePVPRealtimeLeaderBuff(const CTeam& team, int64_t userUID);
    void CheckPVPRealtimeDissonanceDebuff(const CTeam& team);

    /// Every unit of the battle drops what this caster left on it.
    void ClearBuffByCaster(int64_t casterUID);

    RowList<CBuffTemplet> ArtifactBuffTempletList;
    RowList<CBuffTemplet> GuildRaidBuffTempletList;
    RowList<CBuffTemplet> PvpLeagueBuffTempletList;

private:
    std::vector<CCharacterBattle*> SelectTargets(const CBuffTemplet& buff, CCharacterBattle* caster,
                                                 CCharacterBattle* target);
};
