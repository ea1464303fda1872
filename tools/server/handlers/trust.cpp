#include "features/trust/trust.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_records.h"
#include "data/characters/trust_tables.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "features/trust/trust_presents.h"
#include "player/messages/character_messages.h"
#include "player/user/user_info_messages.h"
#include "server/handler.h"
#include "server/states.h"

#include <algorithm>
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

/// Today's talks, one entry a talk, and the hero who took today's gift: the account has one gift a day.
struct TrustTalkDayRecord {
    static constexpr Period Lasts = Period::Day;
    std::vector<int64_t> Talks;
    std::vector<int64_t> Gifts;
    REFLECT(TrustTalkDayRecord, Talks, Gifts)
};

int TrustConfig(GAME_CONFIG key) { return GameConfigTables::Instance().GetGameConfigValue(key); }

void SetTrust(WSCharacterData& character, int level, const RowList<CExpCharacterTemplet>& rows) {
    character.TrustExp = TrustPresents::ThresholdOf(rows, level);
}

/// Five presents of every kind, and heroes at trust 1, 9, 10, 99 and 100: far below the special-equipment level,
/// just under it, at it, one short of the top and at the top. A sixth hero, at trust 1, makes one talk too many a day.
const AccountState s_TrustPresents("trust", "road", [](Account& account) {
    const auto rows = TrustPresents::LevelRows();
    account.GrantCharacter(2000003);
    account.GrantCharacter(2000004);
    const std::pair<int, int> heroes[] = {{2000001, 1},  {2000009, 9},   {2000005, 10},
                                          {2000002, 99}, {2000003, 100}, {2000004, 1}};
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
    TrustDayRecord& today = account.Get<TrustDayRecord>();
    int evoToday = today.EvoMaterials[character.CharUID];

    // The present popup holds ordinary presents back at the special-equipment level, but the trust window's own
    // present panel lets them run on to the top, and both send the same request. So the server holds a gift only to
    // the top level: given in the best order, every present but the last must still find the hero below its
    // threshold, so the largest present is the one that may carry the hero past it.
    int total = character.TrustExp;
    int largest = 0;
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
        Require(worth > 0, "the present is worth nothing");
        Require(int64_t(total) + int64_t(worth) * line.Quantity < int64_t(1) << 30, "too many presents");
        total += worth * line.Quantity;
        largest = std::max(largest, worth);
        if (TrustPresents::IsEvoMaterial(record->ItemSubType)) evoToday += line.Quantity;
    }
    Require(total - largest < TrustPresents::ThresholdOf(rows, CTrustData::MaxLevel),
            "the presents would carry the hero too far");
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

// A daily talk: the client says which answer the player chose, and the question's row says what that answer is
// worth. A hero talks once a day, the account a few times.
HANDLE(CWebREQ_CharacterInteractionTalk) {
    WSCharacterData& character = account.Character(request.CharUID);
    const auto rows = TrustPresents::LevelRows();
    const int before = TrustPresents::LevelOf(rows, character.TrustExp).Level;
    TrustTalkDayRecord& today = account.Get<TrustTalkDayRecord>();
    Require(int(today.Talks.size()) < TrustConfig(GAME_CONFIG::DAILY_DIALOGUE_COUNT_ALL), "today's talks are used up",
            LocalCode::NotEnough);
    Require(int(std::ranges::count(today.Talks, character.CharUID)) < TrustConfig(GAME_CONFIG::DAILY_DIALOGUE_COUNT),
            "the hero has talked enough today", LocalCode::NotEnough);
    const auto dialogue =
        Require(TrustTables::Instance().GetTrustDialoguesTemplet(character.CharID, request.QuestionID),
                "the hero asks no such question");
    Require(dialogue->NeedTrust_Min <= before && before <= dialogue->NeedTrust_Max,
            "the question is not asked at this trust level");

    const int worth = std::max(request.IsGoodAnswer ? dialogue->GoodChoiceReward : dialogue->BadChoiceReward, 0);
    const int top = TrustPresents::ThresholdOf(rows, CTrustData::MaxLevel);
    character.TrustExp = std::max(character.TrustExp, std::min(character.TrustExp + worth, top));
    today.Talks.push_back(character.CharUID);
    GrantTrustRewards(account, character.CharID, before, TrustPresents::LevelOf(rows, character.TrustExp).Level);
    answer.CharData = character;
    answer.DailyTalkCharUIDList = today.Talks;
    answer.RewardList = account.RewardList();
}

// The affinity scene's gift: one a day for the whole account, to a hero with an interaction open. The hero in the
// answer's list is the one whose interaction buffs join today's battles.
HANDLE(CWebREQ_CharacterInteractionGift) {
    WSCharacterData& character = account.Character(request.CharUID);
    TrustTalkDayRecord& today = account.Get<TrustTalkDayRecord>();
    Require(today.Gifts.empty(), "today's gift is taken", LocalCode::NotEnough);
    const int level = TrustPresents::LevelOf(TrustPresents::LevelRows(), character.TrustExp).Level;
    const auto interactions = TrustTables::Instance().GetEmotionConnectTempletListByCharacterID(character.CharID);
    Require(std::ranges::any_of(interactions, [&](const auto& row) { return row->NeedTrustLevel <= level; }),
            "the hero has no interaction open");
    today.Gifts.push_back(character.CharUID);
    answer.Character = character;
    answer.DailyGiftCharUIDList = today.Gifts;
}

AFTER(CWebREQ_UserCharacter) {
    const TrustTalkDayRecord& today = account.Get<TrustTalkDayRecord>();
    answer.DailyTalkCharUIDList = today.Talks;
    answer.DailyGiftCharUIDList = today.Gifts;
}
