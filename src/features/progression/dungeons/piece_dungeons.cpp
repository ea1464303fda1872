/*
 * Handles the choice of characters whose pieces a piece dungeon or its sweep should drop, and
 * turns that choice into reward slots. A choice is kept in the local preferences under keys
 * holding the user's UID; when nothing is stored, a default is worked out from the dungeon's bonus
 * rewards and saved at once. The reward functions read the choice, filter the reward groups by it,
 * apply the bonus rate and put the resulting slots at the front of the caller's list.
 */
#include "base/format.h"
#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/reward_tables.h"
#include "engine/io/preferences.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/id_lists.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/display/reward_slots.h"

namespace {

using PieceKeyFormats = CDungeonDataManager;

// Inclusive: a character with a base of 3 stars counts as rare, one with 2 as normal.
constexpr int RarePieceStar = 3;

/// Where one choice is kept.
struct ChoiceKeys {
    std::string Rare;
    std::string Normal;

    static ChoiceKeys OfDungeon(int dungeonID) {
        return {Format(PieceKeyFormats::DUNGEON_SELECT_RARE_CHARACTER_ID_LIST_FORMAT, CPlayer::UserUID(), dungeonID),
                Format(PieceKeyFormats::DUNGEON_SELECT_NORMAL_CHARACTER_ID_LIST_FORMAT, CPlayer::UserUID(), dungeonID)};
    }

    // The sweep has one choice for each user, so these keys take no dungeon ID.
    static ChoiceKeys OfSweep() {
        return {Format(PieceKeyFormats::DUNGEON_SWEEP_SELECT_RARE_CHARACTER_ID_LIST_FORMAT, CPlayer::UserUID()),
                Format(PieceKeyFormats::DUNGEON_SWEEP_SELECT_NORMAL_CHARACTER_ID_LIST_FORMAT, CPlayer::UserUID())};
    }

    std::optional<CPieceDungeonSelectData> Load() const {
        const std::string rare = Preferences().GetString(Rare);
        const int normal = Preferences().GetInt(Normal);
        // An empty rare list together with a normal ID of 0 counts as nothing stored, so a default
        // that found no character is worked out again on the next read.
        if (rare.empty() && normal == 0) return std::nullopt;
        return CPieceDungeonSelectData{ParseIdList(rare), normal};
    }

    // Hands the choice back unchanged so that callers can store and return it in one step.
    CPieceDungeonSelectData Save(CPieceDungeonSelectData choice) const {
        std::string rare;
        for (const int id : choice.m_RareSelectIDList) {
            // A zero writes no digits but can still leave its comma: {0, 5} becomes "5", while {5,
            // 0, 7} becomes "5,,7".
            if (!rare.empty()) rare += ',';
            if (id != 0) rare += std::to_string(id);
        }
        Preferences().SetString(Rare, rare);
        Preferences().SetInt(Normal, choice.m_NormalSelectID);
        return choice;
    }
};

/// The first rare and the first normal character of whom the player can still use pieces.
CPieceDungeonSelectData DefaultPieceChoice(Row<CDungeonTemplet> dungeon, bool skipIgnored) {
    // The rare list starts with one zero so that element 0 exists to be filled below; 0 means not
    // chosen.
    CPieceDungeonSelectData choice{{0}, 0};
    if (!dungeon || !dungeon->IsPieceReward()) return choice;

    for (const auto item : CRewardGroupData::Instance().GetAllRewardItems(dungeon->PieceBonusID)) {
        const int id = item->TypeID;
        if (id == 0 || (skipIgnored && CDungeonDataManager::CheckPieceDungeonIgnore(id))) continue;
        const auto character = CharacterTables::Instance().GetCharacterTemplet(id);
        if (!character || CPlayer::IsMaxPiece(id)) continue;

        const bool isRare = character->BasicStar >= RarePieceStar;
        // A rare character must already be owned to be a default, while a normal one need not be.
        if (isRare && !CPlayer::CharacterInventory().GetCharacterByID(id)) continue;
        int& slot = isRare ? choice.m_RareSelectIDList[0] : choice.m_NormalSelectID;
        // Only the first match sticks. With an unowned rare, a normal A, an owned rare B and a
        // normal C, in that order and none at its piece limit, the choice is B and A.
        if (slot == 0) slot = id;
    }
    return choice;
}

/// In percent.
int PieceBonusRate() { return CBuffSystemManager::Instance().GetEnablePieceDungeonBonusRate(); }

/// One piece slot a reward, in the rewards' order, ahead of what the list already holds.
int InsertPieceSlots(const std::vector<PieceReward>& rewards, int bonusRate,
                     std::vector<Shared<CUIRewardItemSlotData>>& slots) {
    // Collected apart and inserted in one go, since putting each at the front in turn would
    // reverse them. The rate only switches the buff icon here; the counts already include it.
    std::vector<Shared<CUIRewardItemSlotData>> pieces;
    for (const PieceReward& reward : rewards) {
        RewardSlotMarks marks;
        marks.MaxPiece = CPlayer::IsMaxPiece(reward.CharacterID);
        marks.BuffIcon = bonusRate > 0;
        pieces.push_back(CUIRewardItemSlotData::Of(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, reward.CharacterID, 0,
                                                   reward.Count, marks, false));
    }
    slots.insert(slots.begin(), pieces.begin(), pieces.end());
    return int(pieces.size());
}

}  // namespace

int CDungeonDataManager::GetPieceDungeonMaxQuantity() {
    return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_PLAY_COUNT_PEICE_DUNGEON) +
           CBuffSystemManager::Instance().GetEnableHotTimePieceDungeonCount();
}

// Reading can write: the first call for a dungeon stores the default it returns, leaving out
// characters on the ignore list.
CPieceDungeonSelectData CDungeonDataManager::GetPieceDungeonSelectData(int dungeonID) {
    const ChoiceKeys keys = ChoiceKeys::OfDungeon(dungeonID);
    if (const auto stored = keys.Load()) return *stored;
    return keys.Save(DefaultPieceChoice(StageTables::Instance().GetDungeonTemplet(dungeonID), true));
}

CPieceDungeonSelectData CDungeonDataManager::GetPieceDungeonSweepSelectData() {
    const ChoiceKeys keys = ChoiceKeys::OfSweep();
    if (const auto stored = keys.Load()) return *stored;

    Row<CDungeonTemplet> source;
    // There is no early exit, so the last line whose first dungeon is cleared supplies the
    // default: with the first and third lines cleared, the third is used. With none cleared,
    // source stays null and the choice is empty.
    for (int line = int(DUNGEON_SUB_MODE::DSM_EARTH); line <= int(DUNGEON_SUB_MODE::DSM_DARK); ++line) {
        const auto groups = DungeonGroupTables::Instance().GetDungeonPVETemplets(DUNGEON_MODE::DM_CHAR_PIECE, line);
        if (!groups.empty() && IsDungeonClear(groups[0]->DungeonID))
            source = StageTables::Instance().GetDungeonTemplet(groups[0]->DungeonID);
    }
    return keys.Save(DefaultPieceChoice(source, false));
}

void CDungeonDataManager::SavePieceDungeonSelectData(int dungeonID, const std::vector<int>& rareIDs, int normalID) {
    ChoiceKeys::OfDungeon(dungeonID).Save({rareIDs, normalID});
}

void CDungeonDataManager::SavePieceDungeonSweepSelectData(const std::vector<int>& rareIDs, int normalID) {
    ChoiceKeys::OfSweep().Save({rareIDs, normalID});
}

// Comparator result of -1, 0 or 1 that puts characters still needing pieces ahead of those at the
// limit.
int CDungeonDataManager::SortPieceDungeonPieceList(int firstID, int secondID) {
    return int(CPlayer::IsMaxPiece(firstID)) - int(CPlayer::IsMaxPiece(secondID));
}

bool CDungeonDataManager::CheckPieceDungeonIgnore(int characterID) {
    std::optional<std::vector<int>>& ignored = Instance().m_PieceDungeonIgnoreList;
    if (!ignored) {
        const auto config = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::PIECE_DUNGEON_IGNORE_CHAR_PIECE_ID);
        // Filled before the config is checked, so a missing entry is remembered as an empty list
        // and not looked up on every call. An entry without a value list supplies its single value
        // instead.
        ignored.emplace();
        if (config) *ignored = config->ValueList.empty() ? std::vector<int>{config->Value} : config->ValueList;
    }
    return HasId(*ignored, characterID);
}

std::vector<PieceReward> CDungeonDataManager::ChosenPieceRewards(const std::vector<int>& rewardGroupIDs,
                                                                 const CPieceDungeonSelectData& choice, int bonusRate) {
    std::vector<PieceReward> rewards;
    for (const int groupID : rewardGroupIDs) {
        for (const auto item : CRewardGroupData::Instance().GetAllRewardItems(groupID)) {
            const int id = item->TypeID;
            // Zero must be skipped, because an unset choice is also 0 and would match it.
            if (id == 0 || CheckPieceDungeonIgnore(id)) continue;

            // The fraction is dropped: a rate of 50 on 3 pieces gives 4.5, so 4.
            const int count = TruncateToInt((float(bonusRate) / 100 + 1) * float(item->MaxCount));
            if (HasId(choice.m_RareSelectIDList, id)) {
                // Rare pieces go to the front, ahead of the normal ones, so two rares found as A,
                // B come out as B, A.
                rewards.insert(rewards.begin(), {id, count});
            } else if (id == choice.m_NormalSelectID) {
                // Doubling follows the rounding, so the 4 above becomes 8 and not 9.
                rewards.push_back({id, choice.DungeonPlayCount() == 2 ? count * 2 : count});
            }
        }
    }
    return rewards;
}

// The dungeon must not be null. Outside the piece mode the rate is 0, which leaves counts unraised
// and the buff icon off.
int CDungeonDataManager::InsertPieceRewardSlotData(Row<CDungeonTemplet> dungeon,
                                                   std::vector<Shared<CUIRewardItemSlotData>>& slots) {
    const int rate = dungeon->DungeonMode == DUNGEON_MODE::DM_CHAR_PIECE ? PieceBonusRate() : 0;
    const CPieceDungeonSelectData choice = GetPieceDungeonSelectData(dungeon->ID);
    return InsertPieceSlots(ChosenPieceRewards({dungeon->PieceBonusID}, choice, rate), rate, slots);
}

int CDungeonDataManager::InsertPieceSweepRewardSlotData(const std::vector<int>& rewardGroupIDs,
                                                        std::vector<Shared<CUIRewardItemSlotData>>& slots) {
    const int rate = PieceBonusRate();
    return InsertPieceSlots(ChosenPieceRewards(rewardGroupIDs, GetPieceDungeonSweepSelectData(), rate), rate, slots);
}

// True while the stored value is 0; saving another value through SavePieceDungeonNoti silences the
// notice for this user and dungeon.
bool CDungeonDataManager::CheckPieceDungeonNotiMax(int dungeonID) {
    return Preferences().GetInt(Format(SIDE_STORY_MAX_PIECE_NOTICE_POPUP_FORMAT, CPlayer::UserUID(), dungeonID)) == 0;
}

void CDungeonDataManager::SavePieceDungeonNoti(int dungeonID, int value) {
    Preferences().SetInt(Format(SIDE_STORY_MAX_PIECE_NOTICE_POPUP_FORMAT, CPlayer::UserUID(), dungeonID), value);
}
