#include "features/trust/trust.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_records.h"
#include "data/characters/trust_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "features/trust/trust_presents.h"
#include "player/messages/character_messages.h"
#include "server/handler.h"
#include "server/states.h"

#include <map>
#include <set>

// Trust: presents given to a hero. What a present is worth, how far it may carry the hero and how many evolution
// materials a hero takes a day are worked out here from the tables; the client's preview is only a wish.

namespace {

/// The evolution materials each hero has taken today.
struct TrustDayRecord {
    static constexpr Period Lasts = Period::Day;
    std::map<int64_t, int> EvoMaterials;
    REFLECT(TrustDayRecord, EvoMaterials)
};

/// Grants the trust rewards of the levels after `from` up to `to`.
void GrantTrustRewards(Account& account, int characterID, int from, int to) {
    for (const auto reward : TrustTables::Instance().GetTrustRewardsTempletList(characterID))
        if (reward->TrustLevel > from && reward->TrustLevel <= to && reward->RewardID > 0)
            account.GrantReward(reward->RewardID);
}

void SetTrust(WSCharacterData& character, int level, const RowList<CExpCharacterTemplet>& rows) {
    character.TrustExp = TrustPresents::ThresholdOf(rows, level);
}

/// Five presents of every kind, and heroes at trust 1, 9, 10, 99 and 100: far below the special-equipment level,
/// just under it, at it, one short of the top and at the top.
const AccountState s_TrustPresents("trust", "road", [](Account& account) {
    const auto rows = TrustPresents::LevelRows();
    account.GrantCharacter(2000003);
    const std::pair<int, int> heroes[] = {{2000001, 1}, {2000009, 9}, {2000005, 10}, {2000002, 99}, {2000003, 100}};
    for (const auto& [id, level] : heroes)
        if (WSCharacterData* hero = account.FindCharacterByID(id)) SetTrust(*hero, level, rows);
    for (const auto item : ItemTables::Instance().GetItemTempletEditor())
        if (item->ItemType == ITEM_TYPE::IT_PRESENT) account.GrantItem(item->ID, 5);
});

}  // namespace

HANDLE(CWebREQ_CharacterTrustEnchant) {
    WSCharacterData& character = account.Character(request.CharUID);
    const auto rows = TrustPresents::LevelRows();
    const int before = TrustPresents::LevelOf(rows, character.TrustExp).Level;
    Require(before < CTrustData::MaxLevel, "the hero's trust is at its highest");
    Require(!request.ItemList.empty(), "no present was given");

    const int characterID = character.CharID;
    const auto taste = TrustTables::Instance().GetTrustTemplet(characterID);
    const int target = TrustPresents::TargetLevel(before);
    TrustDayRecord& today = account.Get<TrustDayRecord>();
    int evoToday = today.EvoMaterials[character.CharUID];

    int total = character.TrustExp;
    std::set<int64_t> seen;
    for (const WSItemSimpleData& line : request.ItemList) {
        const int64_t uid = ReadUID(line.ItemUID);
        Require(seen.insert(uid).second, "a present is listed twice");
        Require(line.Quantity >= 1, "a present is given at least once");
        const WSItemData& held = account.Item(uid);
        Require(held.Quantity >= line.Quantity, "fewer presents are held");
        const auto record = Require(ItemTables::Instance().GetItemTemplet(held.ItemID), "the item has no record");
        Require(record->ItemType == ITEM_TYPE::IT_PRESENT, "the item is no present");
        Require(record->CharacterLimit == 0 || record->CharacterLimit == characterID,
                "the present is for another hero");

        const bool liked = taste && taste->PresentTypeLike == record->ItemSubType;
        const int worth = TrustPresents::ExpOf(record, liked);
        const int stop = TrustPresents::IsMaxPresent(record->ItemSubType) ? CTrustData::MaxLevel : target;
        for (int i = 0; i < line.Quantity; ++i) {
            Require(TrustPresents::CanAdd(rows, total, worth, stop), "the present would carry the hero too far");
            total += worth;
        }
        if (TrustPresents::IsEvoMaterial(record->ItemSubType)) evoToday += line.Quantity;
    }
    Require(evoToday <= TrustPresents::DailyEvoAllowance(), "the hero has taken enough evolution materials today");

    for (const WSItemSimpleData& line : request.ItemList)
        answer.ItemList.push_back(account.PayItem(ReadUID(line.ItemUID), line.Quantity));
    today.EvoMaterials[character.CharUID] = evoToday;
    character.LimitDailyTrustCount = evoToday;
    character.TrustExp = std::min(total, TrustPresents::ThresholdOf(rows, CTrustData::MaxLevel));
    GrantTrustRewards(account, characterID, before, TrustPresents::LevelOf(rows, character.TrustExp).Level);
    answer.Character = character;
    answer.RewardList = account.RewardList();
}
