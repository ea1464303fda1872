// Giving things to an account.

#include "data/archive/archive_tables.h"
#include "data/characters/character_tables.h"
#include "data/items/item_tables.h"
#include "server/handler.h"

namespace {

// Adds currencies, tickets, items, characters, pieces and unlocks to the account's records, and
// logs each grant for the reply. `m_Granted` often gets no more than the key of what was touched,
// because `Totals` later fills in the current state, while `m_Gained` collects plain amounts until
// `TakeGains` empties it. A reward row runs from `GrantReward` through `GrantGroup` to the `Grant`
// that takes a reward kind, which sends each line to a registered granter or to the matching
// built-in grant. That path can loop back, since a line may itself be a reward row or a character
// that turns into pieces.
constexpr int PiecesForADuplicate = 30;

// The map lives inside the function so that it exists by the first call: `RewardKind` objects at
// namespace scope in different source files register during static initialisation, whose order
// across files is not fixed.
std::map<REWARD_ITEM_TYPE, RewardKind::Granter>& RewardKinds() {
    static std::map<REWARD_ITEM_TYPE, RewardKind::Granter> kinds;
    return kinds;
}

// Both ends can come up, as `Range` stops short of its upper bound: (0, 2) asks for `Range(0, 3)`.
// A `most` below `least` counts as `least`, so (5, 0) gives 5.
int RollBetween(int least, int most) { return Random::Rules().Range(least, std::max(least, most) + 1); }

// Gives null for an empty list, without a roll; callers must test for it or rule out an empty list
// first.
template <class T>
Row<T> RollOne(const RowList<T>& rows) {
    return rows.empty() ? nullptr : rows[RollBetween(0, int(rows.size()) - 1)];
}

/// One option from each of the item's groups, the given main option in place of a roll of its own group, and no sub
/// option twice.
void RollOptions(WSItemData& item, const CItemTemplet& templet, int mainOption) {
    // A `mainOption` from a group that the item does not have matches nothing in the loop below,
    // so every group is then rolled as usual.
    const auto fixed = mainOption != 0 ? ItemTables::Instance().GetItemOptionTemplet(mainOption) : nullptr;
    for (const int group : templet.MainOptionGroupIDList) {
        if (fixed && fixed->GroupID == group) {
            item.OptionList.push_back(fixed->ID);
            continue;
        }
        if (const auto option = RollOne(ItemTables::Instance().GetItemOptionTempletFromGroup(group)))
            item.OptionList.push_back(option->ID);
    }
    // The list is set even when the item has no sub option groups; it is then present but empty.
    std::vector<WSSubOption>& subOptions = item.SubOptionList.emplace();
    for (const int group : templet.SubOptionGroupIDList) {
        // `auto` makes a copy, so striking out the options already taken leaves the table's own
        // list whole.
        auto choices = ItemTables::Instance().GetItemOptionTempletFromGroup(group);
        std::erase_if(choices, [&](auto row) { return FindEntry(subOptions, &WSSubOption::OptionID, row->ID); });
        // A group whose options have all been taken by earlier groups has no choices left and adds
        // nothing.
        if (const auto option = RollOne(choices)) subOptions.push_back({option->ID, 1, 1});
    }
}

// The log entry gets only the character's ID here. Its quantity is filled in by `Totals`, so
// several grants in one request still report one final total.
void AddPieces(std::vector<WSCharacterPieceData>& held, std::vector<WSCharacterPieceData>& log, int characterID,
               int amount) {
    EnsureEntry(held, &WSCharacterPieceData::CharID, characterID).Quantity += amount;
    EnsureEntry(log, &WSCharacterPieceData::CharID, characterID);
}

// Something already unlocked is not logged, so the client hears only of new unlocks.
void AddUnlock(std::vector<int>& held, std::vector<int>& log, int id) {
    if (AddOnce(held, id)) log.push_back(id);
}

/// A frame or a title; a title with a period expires that many days after it is granted.
template <class T>
void AddBadge(std::vector<T>& held, std::vector<T>& log, int T::* key, int id, int days = 0) {
    // A badge already in the list is left as it is: granting a title again neither moves its
    // expiry nor reports it.
    if (FindEntry(held, key, id)) return;
    const std::string expiry = days > 0 ? (ServerClock::Now() + TimeSpan::FromDays(days)).ToString() : std::string();
    held.push_back({id, ServerClock::NowText(), expiry});
    log.push_back(held.back());
}

// A title without a row counts as having no period.
int TitlePeriod(int titleID) {
    const auto title = ArchiveTables::Instance().GetUserNickNameTemplet(titleID);
    return title ? title->Period : 0;
}

}  // namespace

// One granter stands for each kind; registering a kind again replaces the earlier one.
RewardKind::RewardKind(REWARD_ITEM_TYPE type, Granter grant) { RewardKinds()[type] = grant; }

// The paid purse is stored under `AT_CRYSTAL` itself, and the free one under `AT_CRYSTAL_FREE`.
// Granting `AT_CRYSTAL` therefore lands in the free purse, and `AT_CRYSTAL_PAID` in the one named
// `AT_CRYSTAL`.
void Account::Grant(ASSET_TYPE type, int64_t amount) {
    using enum ASSET_TYPE;
    // Reward rows pass their empty columns straight in, so an amount of 0 must leave no entry in
    // the logs.
    if (amount <= 0) return;
    const ASSET_TYPE purse = type == AT_CRYSTAL ? AT_CRYSTAL_FREE : type == AT_CRYSTAL_PAID ? AT_CRYSTAL : type;
    Change(purse, amount, m_Granted);
    EnsureEntry(m_Gained.AssetList, &WSAssetData::AssetType, purse).Quantity += amount;
}

void Account::Grant(TICKET_TYPE type, int amount) {
    if (amount <= 0) return;
    // `Ticket` adds the refills due before the grant goes on top. The sum may pass the refill
    // limit, and `RefillTicket` does not cut it back.
    Ticket(type).Quantity += amount;
    EnsureEntry(m_Granted.TicketList, &WSTicketData::TicketType, int(type));
    EnsureEntry(m_Gained.TicketList, &WSTicketData::TicketType, int(type)).Quantity += amount;
}

void Account::GrantUserExp(int exp) {
    Info().Exp += exp;
    // Only the gain is summed here; `Totals` swaps it for the account's whole experience.
    m_Granted.UserExp += exp;
    m_Gained.UserExp += exp;
}

WSItemData& Account::GrantItem(int itemID, int amount, int mainOption) {
    const auto templet = Require(ItemTables::Instance().GetItemTemplet(itemID), "there is no such item");
    // At least one piece must be made, because the last line returns a reference to the item just
    // added.
    Require(amount > 0, "nothing is granted");

    std::vector<WSItemData>& items = Get<InventoryRecord>().Items;
    if (templet->CanStack) {
        WSItemData& stack = EnsureEntry(items, &WSItemData::ItemID, itemID);
        // A UID of 0 marks a stack that `EnsureEntry` has just made. `NewUID` changes the profile
        // record and not the inventory, so `stack` stays valid.
        if (stack.ItemUID == 0) stack.ItemUID = NewUID();
        stack.Quantity += amount;
        // The UID alone is enough, as `Totals` looks the stack up by it.
        EnsureEntry(m_Granted.ItemList, &WSItemData::ItemUID, stack.ItemUID);
        WSItemData& gained = EnsureEntry(m_Gained.ItemList, &WSItemData::ItemUID, stack.ItemUID);
        // `TakeGains` hands these entries out without a lookup, so the item's ID must be written
        // here.
        gained.ItemID = itemID;
        gained.Quantity += amount;
        return stack;
    }
    // Equipment never stacks: an amount of 3 makes three entries, each with its own UID, a
    // quantity of 1 and its own options.
    for (int i = 0; i < amount; ++i) {
        // 99: no substat is fixed for rerolling alone yet.
        items.push_back({.ItemUID = NewUID(), .ItemID = itemID, .Quantity = 1, .SelectSubOptionNum = 99});
        // The options must be rolled before the item is copied into the two logs, or the copies
        // would lack them.
        RollOptions(items.back(), *templet, mainOption);
        m_Granted.ItemList.push_back(items.back());
        m_Gained.ItemList.push_back(items.back());
    }
    return items.back();
}

bool Account::GrantCharacter(int characterID, std::optional<int> piecesIfOwned) {
    const auto templet =
        Require(CharacterTables::Instance().GetCharacterTemplet(characterID), "there is no such character");
    if (FindCharacterByID(characterID)) {
        // An explicit 0 gives no pieces at all, since `Grant` ignores it; leaving the argument out
        // gives 30.
        Grant(REWARD_ITEM_TYPE::RIT_PIECE, characterID, piecesIfOwned.value_or(PiecesForADuplicate));
        return false;
    }

    m_Granted.CharList.push_back({.CharUID = NewUID(),
                                  .CharID = characterID,
                                  .TransStar = templet->BasicStar,
                                  .Quantity = 1,
                                  .First = 1,
                                  .Second = 1,
                                  .Ultimate = 1,
                                  .ChainPassive = 1,
                                  .CreateTime = ServerClock::NowText(),
                                  .UserUID = UID});
    Get<RosterRecord>().Characters.push_back(m_Granted.CharList.back());
    m_Gained.CharList.push_back(m_Granted.CharList.back());
    return true;
}

// Experience is set outright, while stars, evolution and skills are only ever raised: a character
// that starts at 3 stars stays at 3 when 1 is asked for.
bool Account::GrantGrownCharacter(int characterID, int exp, int transStar, const std::vector<int>& skillLevels,
                                  int evolution) {
    if (!GrantCharacter(characterID)) return false;
    const auto grow = [&](WSCharacterData& hero) {
        hero.Exp = exp;
        hero.TransStar = uint8_t(std::max<int>(hero.TransStar, transStar));
        hero.Evolution = uint8_t(std::max<int>(hero.Evolution, evolution));
        int* const skills[] = {&hero.First, &hero.Second, &hero.Ultimate, &hero.ChainPassive};
        // Skill levels go by position: first, second, ultimate, chain passive. A shorter list
        // leaves the rest at 1, and extra entries are ignored.
        for (size_t i = 0; i < std::size(skills) && i < skillLevels.size(); ++i)
            *skills[i] = std::max(*skills[i], skillLevels[i]);
    };
    // `GrantCharacter` has just appended a copy to each of these three lists, so the last entry of
    // each is this character, and all three have to grow.
    grow(m_Granted.CharList.back());
    grow(m_Gained.CharList.back());
    grow(Get<RosterRecord>().Characters.back());
    return true;
}

void Account::Grant(REWARD_ITEM_TYPE type, int id, int amount) {
    using enum REWARD_ITEM_TYPE;
    if (type == RIT_NONE || amount <= 0) return;
    // Registered granters come first, so a feature can also take over a kind that the switch
    // handles. They receive `m_Granted` as their log.
    if (const auto kind = RewardKinds().find(type); kind != RewardKinds().end())
        return kind->second(*this, id, amount, m_Granted);

    switch (type) {
        case RIT_ASSET: return Grant(ASSET_TYPE(id), amount);
        case RIT_TICKET: return Grant(TICKET_TYPE(id), amount);
        case RIT_ITEM: return void(GrantItem(id, amount));
        case RIT_CHARACTER:
            // Only the first copy can be new. An amount of 3 for a character not yet owned gives
            // the character and 2 × 30 = 60 pieces.
            for (int i = 0; i < amount; ++i) GrantCharacter(id);
            return;
        case RIT_PIECE:
            EnsureEntry(m_Gained.PieceList, &WSCharacterPieceData::CharID, id).Quantity += amount;
            return AddPieces(Get<RosterRecord>().Pieces, m_Granted.PieceList, id, amount);
        case RIT_CHARACTER_BREAK_PIECE:
            return AddPieces(Get<RosterRecord>().BreakPieces, m_Granted.CharBreakPieceList, id, amount);
        case RIT_BACKGROUND:
        case RIT_BGM: return AddUnlock(Get<WardrobeRecord>().LobbyResources, m_Granted.LobbyResourceList, id);
        case RIT_FIGURE: return AddUnlock(Get<WardrobeRecord>().LobbyFigures, m_Granted.LobbyFigureList, id);
        case RIT_COSTUME: return AddUnlock(Get<WardrobeRecord>().Costumes, m_Granted.CostumeList, id);
        case RIT_FRAME:
            return AddBadge(Get<WardrobeRecord>().Frames, m_Granted.FrameList, &WSUserFrameData::FrameID, id);
        case RIT_USER_TITLE:
            return AddBadge(Get<WardrobeRecord>().Titles, m_Granted.UserTitleList, &WSUserTitleData::TitleID, id,
                            TitlePeriod(id));
        // Here `id` is a row of RewardTemplet, and `amount` is how many times it is granted.
        case RIT_GET_REWARD: return GrantReward(id, amount);
        default: Refuse("no feature keeps rewards of the kind " + EnumName(type), LocalCode::NoHandler);
    }
}

void Account::GrantGroup(int groupID, bool all) {
    RowList<CRewardGroupTemplet> entries = RewardTables::Instance().RewardGroupData().GetAllRewardItems(groupID);
    // An empty group is refused here, so the roll below cannot give null.
    Require(!entries.empty(), "there is no such reward group");
    if (!all) entries = {RollOne(entries)};
    for (const auto entry : entries) Grant(entry->Type, entry->TypeID, RollBetween(entry->MinCount, entry->MaxCount));
}

void Account::GrantReward(int rewardID, int times) {
    if (rewardID == 0) return;
    GrantReward(*Require(RewardTables::Instance().GetRewardTemplet(rewardID), "there is no such reward"), times);
}

// Each round rolls afresh: with `times` at 3, gold and every random group are rolled three times
// rather than once and multiplied.
void Account::GrantReward(const CRewardTemplet& row, int times) {
    using enum ASSET_TYPE;
    using R = CRewardTemplet;
    static constexpr std::pair<ASSET_TYPE, int R::*> Currencies[] = {
        {AT_CRYSTAL, &R::Crystal},
        {AT_FRIENDSHIP, &R::FriendPoint},
        {AT_FACILITY, &R::FacilityPoint},
        {AT_GUILD_COIN, &R::GuildCoin},
        {AT_PVP, &R::PvPPoint},
        {AT_EVENT_COIN_1, &R::EventCoin_1},
        {AT_EVENT_COIN_2, &R::EventCoin_2},
        {AT_EVENT_COIN_3, &R::EventCoin_3},
        {AT_EVENT_COIN_4, &R::EventCoin_4},
        {AT_EVENT_COIN_5, &R::EventCoin_5},
        {AT_EVENT_COIN_6, &R::EventCoin_6},
        {AT_RESEARCH, &R::ResearchCoin},
        {AT_WORLD_BOSS_COIN, &R::WorldBossCoin},
    };
    const CRewardTemplet* const reward = &row;
    for (int i = 0; i < times; ++i) {
        if (reward->CreditMin > 0) Grant(AT_GOLD, RollBetween(reward->CreditMin, reward->CreditMax));
        for (const auto& [type, column] : Currencies) Grant(type, (*reward).*column);
        Grant(TICKET_TYPE::TICKET_STAMINA, reward->Stamina);
        // Without medals in the row this returns at once, before looking for a granter, so such a
        // row needs none registered.
        Grant(REWARD_ITEM_TYPE::RIT_GUILD_MEDAL, 0, reward->GuildMedal);
        GrantUserExp(reward->AccountEXP);
        m_Granted.CharExp += reward->CharacterEXP;
        m_Gained.CharExp += reward->CharacterEXP;
        m_Granted.PVPLeaguePoint += reward->PVPLeaguePoint;
        for (const int group : reward->StaticGroupIDList) GrantGroup(group, true);
        for (const int group : reward->RandomGroupIDList) GrantGroup(group, false);
    }
}

// Taking the gains also clears them, so each call covers only what was granted since the one
// before. `m_Granted` is left alone.
WSRewardData Account::TakeGains(REWARD_TYPE type) {
    WSRewardData gains = std::exchange(m_Gained, {});
    gains.RewardType = type;
    return gains;
}
