/*
 * Works out how far explorers, drop orders and timed events raise a ruin island reward, and words
 * those gains for the player. Explorer option values are summed in tenths of a percent and turned
 * into whole percent before the order or event percentage is added, so a base amount is scaled
 * once by the total. The reward methods take the team from m_ExplorationCharUIDList; the
 * description method takes the characters it is given and also looks at the current weather.
 */
#include "data/battle/level_indexes.h"
#include "data/items/item_tables.h"
#include "data/modes/exploration_tables.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/shop_checks.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"

namespace {

using ExplorerRecords = RowList<CExplorationTeamTemplet>;

// Characters missing from the inventory, or with no record for their element and stars, are left
// out, so the result can be shorter than the list or empty.
ExplorerRecords FindExplorers(const std::vector<int64_t>& uids) {
    ExplorerRecords records;
    for (const int64_t uid : uids) {
        const auto explorer = CPlayer::CharacterInventory().GetCharacter(uid);
        if (!explorer) continue;

        const auto record =
            CRuinIslandData::GetExplorationTeamTemplet(explorer->Element(), explorer->BasicStar(), explorer->Star());
        if (record) records.push_back(record);
    }
    return records;
}

std::pair<int64_t, int64_t> SumExplorerOptions(const ExplorerRecords& records) {
    std::pair<int64_t, int64_t> sums;
    for (const auto record : records) {
        sums.first += record->OptionID2Value;
        sums.second += record->OptionID3Value;
    }
    return sums;
}

/// In percent. A buff's level is the number of explorers who bring it.
float CounterBuffTotal(const ExplorerRecords& counters) {
    // Counting comes first because buffs are looked up by level: two explorers with the same buff
    // give one lookup at level 2, not two at level 1.
    OrderedMap<std::string, int> levels;
    for (const auto record : counters) {
        for (const std::string& buffID : record->OptionID1List) ++levels[buffID];
    }

    float total = 0;
    for (const auto& [buffID, level] : levels) {
        if (const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(buffID, level))
            total += float(buff->Value) / 10;
    }
    return total;
}

/// In percent. Nothing if the tables have no buff order at all.
std::optional<int64_t> OrderDropBonus() {
    // Stays empty until a buff order is met. An order whose group is not found adds 0 but still
    // fills it, and GetAddGiftRewardCount treats 0 and empty differently.
    std::optional<int64_t> bonus;
    for (const auto order : ExplorationTables::Instance().m_dicExplorationOrderTemplet) {
        if (order->ExplorationOrderType != EXPLORATION_ORDER_TYPE::EOT_BUFF_SYSTEM) continue;

        const auto group = CBuffSystemManager::Instance().GetEventBuffGroup(order->ExplorationOrderValue);
        bonus = bonus.value_or(0) + (group ? group->GetBuffValue(EVENT_BUFF_TYPE::EBT_DROP) : 0);
    }
    return bonus;
}

int64_t ExplorerPercent(int64_t optionSum) {
    // Integer division cuts off the fraction: a sum of 125 gives 1250 / 100 = 12.
    return CRuinIslandData::m_TeamRewardBuffRatio * optionSum / CBuffSystemManager::m_PercentageLong;
}

int64_t WithIslandBonus(int64_t base, int64_t percent) {
    // The gain is cut to whole items: 50 at 12 percent gives 56, while 7 at 10 percent stays 7.
    return base + base * percent / CBuffSystemManager::m_PercentageLong;
}

}  // namespace

bool CRuinIslandData::IsGiftItem(int itemID) {
    const auto item = ItemTables::Instance().GetItemTemplet(itemID);
    return item && item->ItemSubType == ITEM_SUB_TYPE::ITS_MATERIAL_CRAFT_GIFT;
}

std::pair<int64_t, int64_t> CRuinIslandData::GetRuinIslandTeamRewardBuffValue() const {
    return SumExplorerOptions(FindExplorers(m_ExplorationCharUIDList));
}

int64_t CRuinIslandData::GetAddGiftRewardCount(int itemID, int64_t base, bool teamBuffIgnore) const {
    const auto orders = OrderDropBonus();
    // With no buff order in the tables the base comes back as it is, without the team's share
    // either.
    if (!IsGiftItem(itemID) || !orders) return base;

    const int64_t team = teamBuffIgnore ? 0 : ExplorerPercent(GetRuinIslandTeamRewardBuffValue().first);
    return WithIslandBonus(base, team + *orders);
}

int64_t CRuinIslandData::GetAddCraftRewardCount(UI_REWARD_ITEM_TYPE type, int64_t base, bool teamBuffIgnore) const {
    if (!IsEffection(type)) return base;

    const int64_t team = teamBuffIgnore ? 0 : ExplorerPercent(GetRuinIslandTeamRewardBuffValue().second);
    const auto event =
        CBuffSystemManager::Instance().GetIsEnableEventBuffDataByType(EVENT_BUFF_TYPE::EBT_CUSTOM_CRAFT_BONUS);
    return WithIslandBonus(base, team + (event ? event->m_nBuffValue : 0));
}

int64_t CRuinIslandData::GetAddRuinIslandTeamRewardBuffCount(int64_t base) {
    return WithIslandBonus(base, OrderDropBonus().value_or(0));
}

std::vector<std::string> CRuinIslandData::GetExplorationCharEfcDescs(const std::vector<int64_t>& characterUIDs) const {
    const ExplorerRecords explorers = FindExplorers(characterUIDs);
    if (explorers.empty()) return {};

    const auto counterElement = CUtils::ExplorationWeatherTypeToCounterElement(m_CurWeatherType);
    // A copy, since the gift and craft sums further down still need the explorers that do not
    // counter the weather.
    ExplorerRecords counters = explorers;
    std::erase_if(counters, [&](auto record) { return record->ExplorationTeamElement != counterElement; });

    const std::vector<std::string>& keys = (counters.empty() ? explorers : counters).front()->OptionIconDescList;
    // The first three keys are the counter, gift and craft lines; a list with no key beyond them
    // yields no lines.
    if (keys.size() <= 3) return {};

    const auto percent = [](int64_t sum) {
        // Divides as float, so a sum of 125 shows as 12.50 where ExplorerPercent gives 12.
        return FormatValue(float(sum * m_TeamRewardBuffRatio) / CBuffSystemManager::m_PercentageLong, "F2");
    };
    const auto [gifts, crafts] = SumExplorerOptions(explorers);
    std::vector<std::string> lines;
    if (!counters.empty())
        lines.push_back(GetML(keys[0], counters.size(), FormatValue(CounterBuffTotal(counters), "F1")));
    lines.push_back(GetML(keys[1], percent(gifts)));
    lines.push_back(GetML(keys[2], percent(crafts)));
    for (size_t i = 3; i < keys.size(); ++i) lines.push_back(GetML(keys[i]));
    return lines;
}
