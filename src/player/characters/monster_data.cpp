/*
 * Moves a boss through its levels by the damage dealt to it. SetDamage adds to a running total and
 * marks a level change as due; CheckLevelUp carries it out later, at a moment the caller picks.
 * The change looks up the record for the total in the table of the battle's content, takes its
 * level, damage band and stats, and then gives its buffs. The practice target differs from an
 * ordinary character only in its speed stat.
 */
#include "player/characters/monster_data.h"

#include "base/numeric.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "data/battle/custom_boss_records.h"
#include "data/battle/level_indexes.h"
#include "data/battle/world_boss_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/events/event_tables.h"
#include "data/guild/guild_tables.h"
#include "player/contents/singularity.h"
#include "player/contents/world_boss.h"
#include "player/player.h"

namespace {

// The constructor gives exactly these stats a CCustomBossStatValue, and ApplyLevel casts them back
// to it unchecked. Both must go by this one list.
constexpr std::array BossLevelStats = {STAT_TYPE::ST_HP, STAT_TYPE::ST_SPEED, STAT_TYPE::ST_ATK, STAT_TYPE::ST_DEF};

}  // namespace

// The record must not be null, since the initialisers already read from it.
CCustomBossData::CCustomBossData(int id, Row<CCustomBossLevelTemplet> level)
    : CCharacterData(id),
      m_nGroupID(level->GroupID),
      m_MaxDamage(level->MaxDamage),
      m_nNextLevel(level->TransLevel),
      m_StartDamage(level->MinDamage) {
    for (const STAT_TYPE stat : BossLevelStats) {
        m_StatDic[size_t(stat)] = MakeShared<CCustomBossStatValue>(stat, this, *level);
    }
}

int CCustomBossData::SetDamage(int damage) {
    // The sum is formed in 64 bits and held at the largest int, so a long battle cannot turn the
    // total negative.
    m_TotalDamage = int(std::min<int64_t>(int64_t(m_TotalDamage) + damage, std::numeric_limits<int>::max()));
    // The top of the band still belongs to the level: with a top of 1000, a total of 1000 changes
    // nothing and 1001 makes the change due. A top of 0 or less never ends.
    if (m_MaxDamage > 0 && m_TotalDamage > m_MaxDamage) m_bUseLevelUp = true;
    return m_TotalDamage;
}

// True means that a change was due, not that a new level was found. The mark is cleared in either
// case.
bool CCustomBossData::CheckLevelUp(CCharacterBattle* boss) {
    if (!m_bUseLevelUp) return false;
    ChangeNextLevelData(boss);
    m_bUseLevelUp = false;
    return true;
}

namespace {

void GiveBuff(std::string_view buffID, CCharacterBattle* boss) {
    // Without a boss object the level change still takes place, only without buffs.
    if (buffID.empty() || !boss) return;
    if (const Row<CBuffTemplet> buff = CBuffTempletContainer::Instance().GetBuffTemplet(buffID, 1))
        CBuffManager::Instance().CreateBuff(buff, boss, boss, false);
}

/// From the grade EX on, a singularity boss also takes the rank buffs that its grade has reached.
void GiveSingularityRankBuffs(const CSingularityGradeTemplet& grade, const CDungeonScene& scene,
                              CCharacterBattle* boss) {
    if (grade.RankGrade() < RANK_GRADE::EX) return;
    const auto dungeonGroup =
        scene.DungeonTemplet
            ? ChallengeTables::Instance().GetSingularityDungeonGroupTempletByDungeonID(scene.DungeonTemplet->ID)
            : nullptr;
    int group = dungeonGroup ? dungeonGroup->BossRankBuffGroupID : 0;
    const CSingularity& singularity = CPlayer::Singularity();
    // In a mock battle of the exercise dungeon, a chosen group replaces the one that belongs to
    // the dungeon.
    if (singularity.m_bExerciseDungeon && singularity.m_bMockBattle && singularity.m_nMockBattleEXBuffGroupID > 0)
        group = singularity.m_nMockBattleEXBuffGroupID;
    if (group < 1) return;
    // The buffs add up: a grade of rank 3 gives those with an active rank of 1, 2 and 3.
    for (const auto& rankBuff : ChallengeTables::Instance().GetSingularityBossRankBuffTemplets(group))
        if (rankBuff && rankBuff->BuffActiveRank <= grade.Rank) GiveBuff(rankBuff->OptionID, boss);
}

}  // namespace

void CCustomBossData::ChangeNextLevelData(CCharacterBattle* boss) {
    if (IsLastLevel()) return;
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return;

    // The content of the battle says which table holds the level for the damage dealt so far.
    Row<CCustomBossLevelTemplet> level;
    // Kept beside `level` because the rank buffs need the grade's own fields, which the common
    // level record does not offer.
    Row<CSingularityGradeTemplet> grade;
    if (scene->IsGuildDungeon()) {
        // The total picks the record, not m_nNextLevel, so one heavy hit can pass over several
        // levels.
        level = Row<CCustomBossLevelTemplet>(
            GuildTables::Instance().GetGuildDungeonLevelTempletByDamage(m_nGroupID, m_TotalDamage).Get());
    } else if (scene->IsEventChallenge()) {
        level = Row<CCustomBossLevelTemplet>(
            EventTables::Instance().GetEventRankChallengeTempletByDamage(m_nGroupID, m_TotalDamage).Get());
    } else if (scene->IsWorldBoss()) {
        if (const auto& league = CPlayer::WorldBoss().m_CurrentLeagueTemplet)
            level = Row<CCustomBossLevelTemplet>(
                WorldBossTables::Instance().GetWorldBossGradeTemplet(league->ID, m_TotalDamage).Get());
    } else if (scene->IsMonadGateSingularity()) {
        grade = ChallengeTables::Instance().GetSingularityGradeTempletByDamage(CPlayer::Singularity().m_nSingularityID,
                                                                               m_TotalDamage);
        level = Row<CCustomBossLevelTemplet>(grade.Get());
    }
    // If no record is found, the boss keeps its level, band and buffs.
    if (!level) return;

    ApplyLevel(*level);
    for (const std::string& buffID : level->BuffList) GiveBuff(buffID, boss);
    if (grade) GiveSingularityRankBuffs(*grade, *scene, boss);
}

void CCustomBossData::ApplyLevel(const CCustomBossLevelTemplet& level) {
    SetLevel(level.BaseLevel);
    DeriveEvolutionLevel();
    // The start lies one below the first point of the band, so that the width counts both ends: a
    // band from 1001 to 3000 starts at 1000 and is 2000 wide.
    m_StartDamage = level.MinDamage - 1;
    m_MaxDamage = level.MaxDamage;
    m_nNextLevel = level.TransLevel;

    for (const STAT_TYPE stat : BossLevelStats) static_cast<CCustomBossStatValue&>(Stat(stat)).SetLevelTemplet(level);
    // Has to come last: the hit points are worked out from the band set above, and new spawn rates
    // alone do not make a stat form its final value again.
    CalcStat();
}

void CCustomBossData::CalcBasicStatHp() const {
    // Hands over the damage band in place of minimum and maximum hit points; CCustomBossStatValue
    // turns it into a width. The null owner leaves the stat's present owner in place.
    Stat(STAT_TYPE::ST_HP).SetBaseValue(m_StartDamage, m_MaxDamage, Level(), 0, 0, nullptr);
}

CSkillDungeonMonsterData::CSkillDungeonMonsterData(int id) : CCharacterData(id) {
    // This stat type reads as 0 for speed whatever its parts hold.
    m_StatDic[size_t(STAT_TYPE::ST_SPEED)] = MakeShared<CSkillDungeonStatValue>(STAT_TYPE::ST_SPEED, this);
}
