/*
 * Derives display names and entry costs from rows of the area and dungeon tables, and converts
 * their packed cells. A stage's full name comes from its own texts, with the season name of its
 * area, found through StageTables, put in front when there is one. The entry cost branches on the
 * dungeon's mode: two modes depend on the player's play counts, the others take the current
 * stamina discount. Names and costs are worked out at each call and not kept in the row.
 */
#include "data/dungeons/dungeon_records.h"

#include "base/strings.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/irregular_tables.h"
#include "data/splitter.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/irregular/irregular_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/text.h"
#include "player/player.h"

namespace {

/// Empty for the kinds of area that have no seasons.
std::string_view SeasonKeyPart(AREA_GROUP_TYPE type) {
    switch (type) {
        case AREA_GROUP_TYPE::AGT_NORMAL: return "NORMAL";
        case AREA_GROUP_TYPE::AGT_HARD: return "HARD";
        case AREA_GROUP_TYPE::AGT_NEW_NORMAL: return "NEW_NORMAL";
        case AREA_GROUP_TYPE::AGT_NEW_HARD: return "NEW_HARD";
        default: return {};
    }
}

// An absent short name can appear as an empty symbol, "0" or the undefined marker. Without this
// test FullName would print one of them before the dot.
bool HasShortName(const CDungeonTemplet& dungeon) {
    const std::string_view key = dungeon.ShortNameIDSymbol.Str();
    return !key.empty() && key != "0" && key != Symbol::UNDEFINED_STR;
}

int PieceDungeonCost(const CDungeonTemplet& dungeon) {
    const int playCount = CDungeonDataManager::Instance().GetPieceDungeonSelectData(dungeon.ID).DungeonPlayCount();
    // The count is raised to at least 1, so the price never drops to 0 because of it: with
    // RequireValue 10, counts 0 and 1 both cost 10 and count 3 costs 30.
    return dungeon.RequireValue * std::max(playCount, 1);
}

int ChaseCost(const CDungeonTemplet& dungeon) {
    const auto chase = CDataManager::IrregularData();
    const auto boss = chase->GetChaseBossData(chase->m_CurrentBossUID);
    // With no current boss the left side is false, so the pointer is not followed and the player
    // does not count as the owner.
    const bool isOwner = boss && CUIChaseBoardData(*boss).IsMine();
    const int playCount = chase->GetPlayCount(chase->m_CurrentBossUID);
    return IrregularTables::Instance()
        .GetIrregularChaseTempletByDungeonID(dungeon.ID)
        ->GetStaminaCost(isOwner, playCount);
}

int DiscountedCost(const CDungeonTemplet& dungeon) {
    const int discount = CBuffSystemManager::Instance().GetContentStaminaDiscountValue(dungeon.DungeonMode);
    // The discount is an amount, not a percentage, and the result stops at 0: 10 less 3 is 7, 10
    // less 15 is 0.
    return discount == 0 ? dungeon.RequireValue : std::max(dungeon.RequireValue - discount, 0);
}

}  // namespace

std::string CAreaTemplet::SeasonName() const {
    const std::string_view kind = SeasonKeyPart(AreaGroupType);
    if (kind.empty()) return {};

    // AGT_HARD in season 3 reads the text SYS_SEASON_NAME_HARD_3, so the words from SeasonKeyPart
    // must match the text keys exactly.
    const std::string name = GetML(Format("SYS_SEASON_NAME_{0}_{1}", kind, SeasonID));
    return name == "0" ? "" : name;
}

std::string CDungeonTemplet::FullName() const {
    if (!HasShortName(*this)) return NameIDSymbol.GetText();
    return Format("{0}. {1}", ShortNameIDSymbol.GetText(), NameIDSymbol.GetText());
}

std::string CDungeonTemplet::SeasonFullName() const {
    const Row<CAreaTemplet> area = AreaID != 0 ? StageTables::Instance().GetAreaTemplet(AreaID) : nullptr;
    // A stage without a short name gets no season either, even when its area has one.
    const std::string season = area && HasShortName(*this) ? area->SeasonName() : "";
    return season.empty() ? FullName() : Format("{0} {1}", season, FullName());
}

bool CDungeonTemplet::IsPVE() const {
    return DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_NORMAL && IsPveMode(DungeonMode);
}

int CDungeonTemplet::GetRequireValue() const {
    if (DungeonMode == DUNGEON_MODE::DM_CHAR_PIECE) return PieceDungeonCost(*this);
    if (DungeonMode == DUNGEON_MODE::DM_IRREGULAR_CHASE) return ChaseCost(*this);
    return DiscountedCost(*this);
}

// Each call appends one wave, so the order of the calls decides the index that WaveText reads.
// Calling it again on a filled row adds waves instead of replacing them.
void CDungeonTemplet::AddWave(std::string_view groups) { SpawnIDList.push_back(CSplitter::Split<int>(groups)); }

std::string CDungeonTemplet::WaveText(size_t wave) const {
    if (wave >= SpawnIDList.size()) return {};
    std::vector<std::string> ids;
    for (const int id : SpawnIDList[wave]) ids.push_back(std::to_string(id));
    return Join(ids, ",");
}

Vec2 CDungeonSpawnTemplet::ParseSpawnOffset(std::string_view text) { return CSplitter::StringToVector2(text); }
