/*
 * Turns a dungeon's answer into the list of reward lines a result window shows, then plays the
 * counters and panels that go with it. SetRewardData copies the answer into m_ResDungeonComplete,
 * empties the old lists and appends lines bundle by bundle, so the order of its steps is the order
 * of the lines. Gold and experience dungeons turn their spawn and boss bundles into kill lines,
 * while other modes use the ordinary reward path. The Show routines read the counts and lines left
 * in the window, so SetRewardData has to run before them.
 */
#include "battle/flow/dungeon_scene.h"
#include "data/characters/growth_records.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/log.h"
#include "engine/scene/clock.h"
#include "engine/ui/text.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "ui/battle/result_mode_panels.h"
#include "ui/battle/result_window.h"
#include "ui/display/reward_info.h"
#include "ui/display/reward_lines.h"

#include <algorithm>
#include <cmath>

// The reward lines of a result, built once from the dungeon-complete answer, and the counters that the gold and
// experience dungeons and the guild panels animate with them.

namespace {

using enum UI_REWARD_ITEM_TYPE;
using enum REWARD_TYPE;

/// Of each kind of bundle only the first counts.
const WSRewardData* FirstOf(const std::vector<WSRewardData>& rewards, REWARD_TYPE type) {
    // The result points into the vector itself, so it holds only while that vector is neither
    // changed nor destroyed.
    const auto found = std::ranges::find(rewards, type, &WSRewardData::RewardType);
    return found == rewards.end() ? nullptr : &*found;
}

// The line is tagged RT_TOTAL even though its item comes from a spawn or boss bundle; SumOfKills
// counts only lines with that tag.
Shared<CUIRewardInfo> KillLine(UI_REWARD_ITEM_TYPE type, const WSItemData& item) {
    const auto line = CUIRewardInfo::OfType(type, item.ItemID, item.Quantity, true);
    line->m_eRewardType = RT_TOTAL;
    return line;
}

/// Splits gold among the hidden kills; the last kill carries what the division leaves.
void AppendMaskedGold(RewardInfoList& lines, const WSRewardData& reward, int kills) {
    // The caller must pass a kill count other than zero, as it is the divisor below.
    for (const WSAssetData& asset : reward.AssetList) {
        if (asset.Quantity == 0 || asset.AssetType != ASSET_TYPE::AT_GOLD) continue;
        const int64_t share = asset.Quantity / kills;
        for (int i = 0; i < kills; ++i) {
            // 100 gold over 3 kills gives 33, 33 and 34, so the lines always add up to the full
            // amount. With less gold than kills, such as 2 over 3, the lines are 0, 0 and 2.
            const int64_t value = i < kills - 1 ? share : asset.Quantity - int64_t(kills - 1) * share;
            const auto line = CUIRewardInfo::OfAmount(UIT_KILL_GOLD_MASK, value, true);
            line->m_eRewardType = reward.RewardType;
            lines.push_back(line);
        }
    }
}

void AppendHiddenKills(RewardInfoList& lines, const WSRewardData& reward, int kills, UI_REWARD_ITEM_TYPE type) {
    // Leaving here keeps the division by kills from running on zero, and also means that the
    // bundle's items get no lines.
    if (kills == 0) return;
    AppendMaskedGold(lines, reward, kills);
    for (const WSItemData& item : reward.ItemList) lines.push_back(KillLine(type, item));
}

/// The UID of the item of `total` that is this very piece of equipment: same template, options and sub-options.
int64_t FindUID(const WSItemData& item, const WSRewardData* total) {
    // Only a missing list stops the search: an item may have no sub options and still be told apart.
    if (item.OptionList.empty() || !item.SubOptionList || !total) return 0;
    for (const WSItemData& candidate : total->ItemList) {
        // The test for a missing sub-option list comes last in this condition but before the
        // comparison below, which dereferences it.
        if (candidate.ItemID != item.ItemID || candidate.OptionList != item.OptionList || !candidate.SubOptionList)
            continue;
        // Lengths and order both count: the same sub-options in another order do not match, while
        // two empty lists do.
        const bool sameSubOptions = std::ranges::equal(
            *candidate.SubOptionList, *item.SubOptionList, [](const WSSubOption& a, const WSSubOption& b) {
                return a.BaseLevel == b.BaseLevel && a.Level == b.Level && a.OptionID == b.OptionID;
            });
        // The first match wins, so two pieces alike in template, options and sub-options both
        // resolve to the UID of the earlier one.
        if (sameSubOptions) return candidate.ItemUID;
    }
    // Zero stands for "no such piece found", the same value the early exit gives.
    return 0;
}

// Logs every bundle of the answer with its item count, whatever its type.
void LogSpawnBonuses(const std::vector<WSRewardData>& rewards) {
    for (const WSRewardData& reward : rewards) {
        CDebug::Log(std::string(26, '='));
        CDebug::Log(Format("{0} : items {1}", EnumName(reward.RewardType), reward.ItemList.size()));
    }
}

}  // namespace

void CUIResultWindow::SetRewardData(const CWebRES_DungeonComplete& answer) {
    // The window keeps its own copy, so the pointers taken from its reward list below do not
    // depend on the caller's answer staying alive.
    m_ResDungeonComplete = MakeShared<CWebRES_DungeonComplete>(answer);
    CWebRES_DungeonComplete& kept = *m_ResDungeonComplete;
    if (!kept.CUIDungenResultData) return;
    const CUIDungenResultData& result = *kept.CUIDungenResultData;

    const Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(kept.DungeonID);
    // A dungeon without a table row counts as normal mode; gold and exp are then both false and
    // spawn bonuses take the ordinary path.
    const DUNGEON_MODE mode = dungeon ? dungeon->DungeonMode : DUNGEON_MODE::DM_NORMAL;
    const bool gold = dungeon && mode == DUNGEON_MODE::DM_GOLD;
    const bool exp = dungeon && mode == DUNGEON_MODE::DM_EXP;
    m_MissionClears = result.m_MissionClears;
    m_NewMissionClears = result.m_ChangeMissionClears;
    m_PrevCharacterPieces = result.m_PrevCharacterPieces;
    m_CUIRewardInfoList.clear();
    m_DailyRewardInfoList.clear();
    m_SideStoryRewardInfoList.clear();
    RewardInfoList& lines = m_CUIRewardInfoList;
    const std::vector<WSRewardData>& rewards = kept.RewardList;

    const WSRewardData* total = FirstOf(rewards, RT_TOTAL);
    // A named local rather than a temporary, because totalOrEmpty may refer to it until the end of
    // the function. It lets CreateRewardInfo take a reference even when the answer has no total,
    // while `total` itself stays null for the helpers that test it.
    const WSRewardData empty;
    const WSRewardData& totalOrEmpty = total ? *total : empty;
    if (total) {
        for (const auto& [uid, value] : total->CharExpList) {
            char* end = nullptr;
            // The experience list is keyed by the character's UID written as text, so the key is
            // parsed back to a number in base 10.
            const int64_t characterUID = std::strtoll(uid.c_str(), &end, 10);
            const auto line = CUIRewardInfo::OfCharacterExp(characterUID, value);
            line->m_eRewardType = RT_TOTAL;
            lines.push_back(line);
        }
    }

    const WSRewardData* first = FirstOf(rewards, RT_FIRST);
    if (first) CUtilUI::CreateRewardInfo(*first, totalOrEmpty, true, lines, m_PrevCharacterPieces);
    if (const WSRewardData* normal = FirstOf(rewards, RT_NORMAL)) {
        CUtilUI::CreateRewardInfo(*normal, totalOrEmpty, false, lines, m_PrevCharacterPieces);
    } else if (const CDungeonScene* scene = CDungeonScene::Instance(); scene && scene->IsIrregularChase()) {
        // The chase prepares its lines itself.
        const RewardInfoList prepared = answer.RewardInfos;
        lines.insert(lines.end(), prepared.begin(), prepared.end());
    }
    if (const WSRewardData* guild = FirstOf(rewards, RT_GUILD))
        CUtilUI::CreateRewardInfo(*guild, totalOrEmpty, false, lines, m_PrevCharacterPieces);

    // Reset before the bundle is looked for, so an answer without one does not keep the count of
    // an earlier result. The boss count below is treated the same way.
    m_nHiddenKillCount = 0;
    if (const WSRewardData* spawn = FirstOf(rewards, RT_SPAWN_BONUS)) {
        if (gold) {
            for (const WSRewardData& reward : rewards) {
                if (reward.RewardType != RT_SPAWN_BONUS && reward.RewardType != RT_SPAWN_BOSS_BONUS) continue;
                const auto type = reward.RewardType == RT_SPAWN_BONUS ? UIT_KILL_EXP : UIT_KILL_BOSSEXP;
                for (const WSItemData& item : reward.ItemList) {
                    const auto line = KillLine(type, item);
                    const Shared<CItem> owned = CPlayer::ItemInventory().FindItemByTempletID(item.ItemID);
                    // The kill's item carries no UID to the line by itself; it is looked up in the
                    // inventory by template, and stays 0 if the player holds none.
                    line->m_nItemUId = owned ? owned->UID : 0;
                    lines.push_back(line);
                }
            }
        } else if (exp) {
            // The count must be set before the lines are made: it decides how many masked gold
            // lines there are, and ShowExpItem later counts up to it.
            m_nHiddenKillCount =
                GetHiddenMonsterKillCount(result.m_KillMonsters, GAME_CONFIG::EXP_DUNGEON_HIDDEN_MONSTER);
            CreateHiddenSpawnRewardInfo(*spawn, m_nHiddenKillCount);
        } else {
            CUtilUI::CreateRewardInfo(*spawn, totalOrEmpty, false, lines, m_PrevCharacterPieces);
        }
        LogSpawnBonuses(rewards);
    }

    m_nHiddenBossKillCount = 0;
    if (const WSRewardData* boss = FirstOf(rewards, RT_SPAWN_BOSS_BONUS)) {
        if (gold || exp) {
            m_nHiddenBossKillCount = GetHiddenBossKillCount(boss);
            CreateHiddenBossSpawnRewardInfo(*boss, m_nHiddenBossKillCount);
        } else {
            CUtilUI::CreateRewardInfo(*boss, totalOrEmpty, false, lines, m_PrevCharacterPieces);
        }
    }

    if (const WSRewardData* daily = FirstOf(rewards, RT_DAILY_BONUS)) {
        CreateBonusRewardInfo(m_DailyRewardInfoList, *daily, total);
        for (const auto& line : m_DailyRewardInfoList) {
            // These are the same line objects in both lists, so the bonus flag also shows on the
            // copies in the main list.
            line->m_bBonus = true;
            lines.push_back(line);
        }
    }
    if (const WSRewardData* pieces = FirstOf(rewards, RT_CHAR_PIECE_BONUS)) {
        CreateBonusRewardInfo(m_SideStoryRewardInfoList, *pieces, total);
        lines.insert(lines.end(), m_SideStoryRewardInfoList.begin(), m_SideStoryRewardInfoList.end());
    }
    // Runs last among the line builders and relies on m_ResDungeonComplete already being set,
    // since it reads the growth results from there.
    AddCharacterGrowthAssetRewardInfo(kept, first, total);
    // The answer and the window share the very lines, so a flag set on one is seen by every reader.
    kept.RewardInfos = m_CUIRewardInfoList;
}

int CUIResultWindow::GetHiddenMonsterKillCount(const std::vector<int>& killed, GAME_CONFIG gameConfigID) {
    if (killed.empty()) return 0;
    const Row<CGameConfigTemplet> config = GameConfigTables::Instance().GetGameConfig(gameConfigID);
    if (!config || config->ValueList.empty()) return 0;
    // Counts kills, not kinds: with 7 configured, the killed list 7, 7, 9 gives 2.
    return int(std::ranges::count_if(
        killed, [&](int id) { return std::ranges::find(config->ValueList, id) != config->ValueList.end(); }));
}

void CUIResultWindow::CreateHiddenSpawnRewardInfo(const WSRewardData& reward, int killCount) {
    AppendHiddenKills(m_CUIRewardInfoList, reward, killCount, UIT_KILL_EXP);
}

void CUIResultWindow::CreateHiddenBossSpawnRewardInfo(const WSRewardData& reward, int killCount) {
    AppendHiddenKills(m_CUIRewardInfoList, reward, killCount, UIT_KILL_BOSSEXP);
}

// Yields only 1 or 0: a boss bundle holding any asset, item, character, piece or ticket counts as
// one kill. The boss's gold is therefore never split and lands in a single masked line.
int CUIResultWindow::GetHiddenBossKillCount(const WSRewardData* reward) {
    if (!reward) return 0;
    const bool asset = std::ranges::any_of(reward->AssetList, [](const WSAssetData& a) { return a.Quantity > 0; });
    return asset || !reward->ItemList.empty() || !reward->CharList.empty() || !reward->PieceList.empty() ||
                   !reward->TicketList.empty()
               ? 1
               : 0;
}

// Appends to the target without clearing it, in the order assets, items, characters, pieces. Each
// line takes the bundle's own reward type, and assets with a zero quantity are left out.
void CUIResultWindow::CreateBonusRewardInfo(RewardInfoList& target, const WSRewardData& bonus,
                                            const WSRewardData* total) {
    const auto append = [&](Shared<CUIRewardInfo> line) {
        line->m_eRewardType = bonus.RewardType;
        target.push_back(std::move(line));
    };
    for (const WSAssetData& asset : bonus.AssetList)
        if (asset.Quantity != 0) append(CUIRewardInfo::OfAsset(asset.AssetType, asset.Quantity));
    for (const WSItemData& item : bonus.ItemList) {
        const auto line = CUIRewardInfo::OfItem(item);
        line->m_nItemUId = FindUID(item, total);
        append(line);
    }
    for (const WSCharacterData& character : bonus.CharList) {
        // The total tells whether the character was really granted: if it lists the same CharID,
        // the line uses the UID found there. Without a total, every character falls through to the
        // piece line below.
        const WSCharacterData* granted = total ? [&]() -> const WSCharacterData* {
            const auto found = std::ranges::find(total->CharList, character.CharID, &WSCharacterData::CharID);
            return found == total->CharList.end() ? nullptr : &*found;
        }()
            : nullptr;
        if (granted) {
            append(CUIRewardInfo::OfCharacter(granted->CharUID));
            continue;
        }
        // A character already owned arrives as pieces.
        const int now = CPlayer::CharacterInventory().GetPieceCount(character.CharID);
        // The amount is the growth since the counts taken before the battle: 30 pieces then and 50
        // now make a line of 20.
        append(CUIRewardInfo::OfPiece(character.CharID, now - m_PrevCharacterPieces.ValueOr(character.CharID)));
    }
    for (const WSCharacterPieceData& piece : bonus.PieceList)
        append(CUIRewardInfo::OfPiece(piece.CharID, piece.Quantity));
}

const std::vector<WSRewardCharacterGrowthData>* CUIResultWindow::GetCharacterGrowthRewardResultList() const {
    if (!m_ResDungeonComplete) return nullptr;
    const std::vector<WSRewardData>& rewards = m_ResDungeonComplete->RewardList;
    const WSRewardData* first = FirstOf(rewards, RT_FIRST);
    // The first-clear bundle is preferred, and the total is used when that bundle is absent or its
    // list is empty. The pointer leads into the kept answer and must not outlive it. The list may
    // be empty as well as null, so callers have to check both.
    if (first && !first->CharGrowthResultList.empty()) return &first->CharGrowthResultList;
    const WSRewardData* total = FirstOf(rewards, RT_TOTAL);
    return total ? &total->CharGrowthResultList : nullptr;
}

void CUIResultWindow::AddCharacterGrowthAssetRewardInfo(const CWebRES_DungeonComplete& answer,
                                                        const WSRewardData* first, const WSRewardData* total) {
    // Growth assets have no bundle line of their own; their amounts are worked out from the total,
    // so both the first-clear bundle and the total are needed.
    if (!first || !total || first->CharGrowthList.empty() || total->AssetList.empty()) return;
    const std::vector<WSRewardCharacterGrowthData>* growth = GetCharacterGrowthRewardResultList();
    if (!growth || growth->empty()) return;

    // What the total holds that no other bundle accounts for.
    OrderedMap<ASSET_TYPE, int64_t> remaining;
    for (const WSAssetData& asset : total->AssetList)
        if (asset.Quantity > 0) remaining[asset.AssetType] += asset.Quantity;
    // With 500 of an asset in the total and 300 in the other bundles, 200 remain for the growth
    // steps. Types missing from the total are not entered, and a type may drop below zero, which
    // the loop below treats as nothing left.
    for (const WSRewardData& reward : answer.RewardList) {
        if (reward.RewardType == RT_TOTAL) continue;
        for (const WSAssetData& asset : reward.AssetList)
            if (asset.Quantity > 0 && remaining.contains(asset.AssetType)) remaining[asset.AssetType] -= asset.Quantity;
    }

    for (const WSRewardCharacterExpansionData& step : first->CharGrowthList) {
        const Row<CCharacterExpansionTemplet> expansion =
            GrowthTables::Instance().GetCharacterExpansionTemplet(step.ExpansionID);
        if (!expansion || expansion->GrowthCharacterRewardAssetQuantity <= 0) continue;
        // A step gets a line only if the growth results say that this character was rewarded in
        // assets.
        const bool paidInAssets = std::ranges::any_of(*growth, [&](const WSRewardCharacterGrowthData& entry) {
            return entry.CharID == expansion->CharID && entry.RewardType == CHARACTER_EXPANSION_REWARD_TYPE::CRE_ASSET;
        });
        if (!paidInAssets) continue;
        const ASSET_TYPE type = expansion->GrowthCharacterRewardAssetType;
        const int64_t left = remaining.ValueOr(type);
        if (left <= 0) continue;
        // Steps draw on the remainder in list order. With 200 left and steps worth 150 and 100,
        // the lines are 150 and 50, and a further step of that type gets none.
        const int64_t amount = std::min<int64_t>(left, expansion->GrowthCharacterRewardAssetQuantity);
        const auto line = CUIRewardInfo::OfAsset(type, amount, true);
        line->m_eRewardType = RT_FIRST;
        m_CUIRewardInfoList.push_back(line);
        remaining[type] -= amount;
    }
}

// --- The counters of the presentation

namespace {

std::string TimesText(int64_t value) { return "x " + std::to_string(value); }

// Adds up line values, not the number of lines. Masked gold is left out by its type, and null
// lines are skipped.
int64_t SumOfKills(const RewardInfoList& lines, UI_REWARD_ITEM_TYPE type) {
    int64_t sum = 0;
    for (const auto& line : lines)
        if (line && line->m_eType == type && line->m_eRewardType == RT_TOTAL) sum += line->m_nValue;
    return sum;
}

/// Counts up at 20 a second, a step each frame.
Routine CountUp(Handle<Text> text, int target) {
    float value = 0;
    // A target of 50 takes about two and a half seconds, and a target of zero ends at once without
    // touching the text. The last step can pass the target: from 49, a frame of 0.1 seconds shows
    // 51. Callers therefore write the final text themselves.
    while (value < target) {
        co_await EndOfFrame();
        value += Time::Delta() * 20;
        text->SetText(TimesText(int64_t(value)));
    }
}

}  // namespace

Routine CUIResultWindow::ShowGlodMonster() {
    co_await WaitSeconds(0.2f);
    // Set to zero while the panel is still to be switched on, so it does not open with an old
    // number.
    m_PveGoldMonsterCount->SetText(TimesText(0));
    CExtension::SetActive(m_PveGoldItem, true);
    CExtension::SetActive(m_PveExpItem, false);
    co_await WaitSeconds(0.4f);
    co_await CountUp(m_PveGoldMonsterCount, m_nHiddenKillCount);
    // The closing figures are summed from the kill lines, not taken from the value the counter ran
    // to.
    m_PveGoldMonsterCount->SetText(TimesText(SumOfKills(m_CUIRewardInfoList, UIT_KILL_EXP)));
    m_PveBossMonsterCount->SetText(TimesText(SumOfKills(m_CUIRewardInfoList, UIT_KILL_BOSSEXP)));
}

Routine CUIResultWindow::ShowExpCounter(int child, float delay, int target) {
    // `child` picks both the text to count in and the row of the panel to animate: 0 for ordinary
    // kills, anything else for the boss.
    const Handle<Text> text = child == 0 ? m_PveExpItemCount : m_PveExpBossItemCount;
    co_await WaitSeconds(0.2f);
    text->SetText(TimesText(0));
    CExtension::SetActive(m_PveGoldItem, false);
    CExtension::SetActive(m_PveExpItem, true);
    // A panel with too few rows loses only the opening tween; the counter still runs.
    if (child < m_PveExpItem->ChildCount()) SetTweenOpenList(m_PveExpItem->Child(child), delay);
    co_await WaitSeconds(0.4f);
    co_await CountUp(text, target);
    text->SetText(TimesText(target));
}

// The count is passed by value when this is called, so a later change to the member does not reach
// a routine already created.
Routine CUIResultWindow::ShowExpItem() { return ShowExpCounter(0, 0.25f, m_nHiddenKillCount); }

Routine CUIResultWindow::ShowExpBossItem() { return ShowExpCounter(1, 0.5f, m_nHiddenBossKillCount); }

Routine CUIResultWindow::ShowGuildDungeonItem() {
    const Handle<Node> panel = m_ResultGuildDungeon->GetNode();
    // An empty panel gives a null handle, and each tween step below is then skipped while the
    // panel is still shown after the same waits.
    const Handle<Node> child = panel->ChildCount() > 0 ? panel->Child(0) : Handle<Node>();
    if (child) SetTweenSetEnable(child, true);
    co_await WaitSeconds(0.3f);
    panel->SetActive(true);
    if (child) SetTweenOpenList(child, 0.25f);
    co_await WaitSeconds(0.7f);
    // The tweens are switched off again only after the 0.7 seconds given to the opening that
    // starts above.
    if (child) SetTweenSetEnable(child, false);
}

Routine CUIResultWindow::ShowGuildRaidItem() {
    co_await WaitSeconds(0.3f);
    // The node is switched on without any tween, and the extra second holds back whatever awaits
    // this routine.
    m_ResultGuildRaid->GetNode()->SetActive(true);
    co_await WaitSeconds(1);
}
