/*
 * Builds the chase's display texts from table rows and stored boss records. The difficulty texts
 * all end in `GetDifficultyString`, while the sharing texts depend on the boss's `Visible` value.
 * Unknown input gives a fixed fallback text or an empty name.
 */
#include "data/dungeons/stage_tables.h"
#include "data/modes/irregular_tables.h"
#include "features/irregular/irregular_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"

std::string CIrregularData::GetBossName(const CUIChaseBoardData& boss) {
    if (!boss.m_Templet) return {};
    return CDungeonDataManager::GetDungeonBossName(
        StageTables::Instance().GetDungeonTemplet(boss.m_Templet->DungeonID));
}

std::string CIrregularData::GetDifficultyString(Row<CIrregularChaseTemplet> chase, DifficultyColors colors) {
    static constexpr const char* Keys[] = {"SYS_DIFFICULTY_NORMAL", "SYS_DIFFICULTY_HARD",
                                           "SYS_TOWER_VERY_HARD_DIFFICULTY"};
    // Difficulties count from 1, so 1 gives index 0. A difficulty of 0 wraps to a huge index and a
    // missing row gives 3; both end as "NONE".
    const size_t index = chase ? size_t(chase->DungeonDifficult) - 1 : std::size(Keys);
    if (index >= std::size(Keys)) return "NONE";

    const std::string text = GetML(Keys[index]);
    // A difficulty without a colour of its own stays plain text.
    return index < colors.size() ? Format("<color=#{0}>{1}</color>", colors[index].ToHexRgba(), text) : text;
}

std::string CIrregularData::GetDifficultyStringByChaseID(int chaseID, DifficultyColors colors) {
    return GetDifficultyString(IrregularTables::Instance().GetIrregularChaseTemplet(chaseID), colors);
}

std::string CIrregularData::GetDifficultyStringByBossUID(int64_t uid, DifficultyColors colors) const {
    return GetDifficultyString(ChaseOf(uid), colors);
}

std::string CIrregularData::GetOpenLevelString(int64_t uid) const {
    static constexpr const char* Keys[] = {"SYS_IRR_CHASE_16", "SYS_IRR_CHASE_17", "SYS_IRR_CHASE_18"};
    const auto boss = GetChaseBossData(uid);
    return boss && boss->Visible < std::size(Keys) ? GetML(Keys[boss->Visible]) : "#공개 범위";
}

std::string CIrregularData::GetOpenConditionString(int64_t uid) const {
    const auto boss = GetChaseBossData(uid);
    const auto chase = ChaseOf(uid);
    if (!chase || boss->Visible > 1) return "#오픈조건";

    const bool isPrivate = boss->Visible == 0;
    // The share is in thousandths of the boss's hit points: 2,000,000 with a value of 50 gives
    // 100,000. The 64-bit product keeps large bosses from overflowing.
    const int64_t damage = int64_t(chase->BossHP) * (isPrivate ? chase->OpenDamage_1 : chase->OpenDamage_2) / 1000;
    return GetML(isPrivate ? "SYS_IRR_CHASE_23" : "SYS_IRR_CHASE_24", CExtension::ToCurrency(damage));
}
