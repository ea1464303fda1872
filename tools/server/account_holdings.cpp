// What an account holds, and paying with it.

#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "foundation/common_define.h"
#include "server/handler.h"
#include "server/handlers/battle_pass_tasks.h"

namespace {

// Looks up what the account holds and takes payments from it. A payment is tested by
// `RequireAmount` before anything is subtracted, and what is left is then copied into `m_Paid`; a
// negative amount is refused because subtracting it would add. Tickets are paid and granted
// through `Ticket`, which first adds the refills due, so the balance tested is current. `Change`
// serves paying and granting alike, with the log as its argument, and `Totals` brings either log
// up to date when it is asked for.
void RequireAmount(int64_t held, int64_t amount) {
    Require(amount >= 0, "an amount is negative");
    Require(held >= amount, "the account has too little", LocalCode::NotEnough);
}

// The stamina limit follows the account's level; other tickets have a fixed one in their rule.
int MostTickets(Account& account, const CTicketRestoreTemplet& rule) {
    if (rule.TicketType != TICKET_TYPE::TICKET_STAMINA) return rule.MaxQuantity;
    return GrowthTables::Instance().GetExpAccountTemplet(account.Level())->MaxStamina;
}

// Needs a `ResetTime` that can be parsed, which `Ticket` makes sure of for a new entry.
void RefillTicket(WSTicketData& ticket, const CTicketRestoreTemplet& rule, int most) {
    const DateTime now = ServerClock::Now();
    DateTime last = DateTime::Parse(ticket.ResetTime).value();
    int64_t refills = 0;
    if (rule.RestoreType == TICKET_RESTORE_TYPE::TRT_INTERVAL && rule.RestoreTypeValue > 0) {
        // Only whole intervals count, and the clock moves on by just those, so the remainder is
        // kept. With an interval of 6 minutes and 20 gone by, there are 3 refills, `last` moves 18
        // minutes, and 2 count towards the next. A clock that has gone backwards gives 0.
        refills = std::max<int64_t>(0, int64_t((now - last).TotalMinutes()) / rule.RestoreTypeValue);
        last = last.AddMinutes(double(refills * rule.RestoreTypeValue));
    } else if (rule.RestoreType == TICKET_RESTORE_TYPE::TRT_DAYTIME) {
        refills = std::max(0, (now.AddHours(-rule.RestoreTypeValue).Date() - last.Date()).Days());
        if (refills > 0) last = last.Date().AddDays(double(refills)).AddHours(rule.RestoreTypeValue);
    }

    // A stock above the limit, as after a grant, is left alone. Otherwise 95 of 100 with 3 refills
    // of 5 stops at 100 rather than 110. The sum is made in 64 bits, so a long absence cannot
    // overflow it.
    if (ticket.Quantity < most)
        ticket.Quantity = int(std::min<int64_t>(most, ticket.Quantity + refills * rule.RestoreQuantity));
    // A full stock saves up no time.
    ticket.ResetTime = (ticket.Quantity >= most ? now : last).ToString();
}

WSCharacterPieceData TakePieces(std::vector<WSCharacterPieceData>& held, std::vector<WSCharacterPieceData>& log,
                                int characterID, int amount) {
    // Pieces never held get an entry of 0, so paying 0 succeeds and any more is refused.
    WSCharacterPieceData& pieces = EnsureEntry(held, &WSCharacterPieceData::CharID, characterID);
    RequireAmount(pieces.Quantity, amount);
    pieces.Quantity -= amount;
    return EnsureEntry(log, &WSCharacterPieceData::CharID, characterID) = pieces;
}

/// Brings each entry of `touched` up to date. One that is no longer held stays as it was last seen.
template <class T, class K>
void TakeTotals(std::vector<T>& touched, const std::vector<T>& held, K T::* key) {
    // An item used up in this request is no longer in the inventory, so its entry in `m_Paid`
    // keeps the quantity of 0 that `PayItem` wrote.
    for (T& entry : touched) {
        if (const T* now = FindEntry(held, key, entry.*key)) entry = *now;
    }
}

}  // namespace

// Each account has its own block of a billion numbers, and the counter is kept in the profile.
// Account 7 with `LastUID` at 41 gets 7,000,000,042. UIDs stay unique across accounts as long as
// no counter outgrows its block.
int64_t Account::NewUID() {
    constexpr int64_t UIDsOfOneAccount = 1'000'000'000;
    return UID * UIDsOfOneAccount + ++Get<ProfileRecord>().LastUID;
}

// The level is worked out from the experience each time and not stored, so `GrantUserExp` has no
// level to update.
int Account::Level() { return GrowthTables::Instance().GetAccountLevel(Info().Exp, 1); }

WSUserProfileData Account::Profile() {
    const WSUserInfo& info = Info();
    // A favourite that is not owned is no error: its costume and fusion are reported as 0.
    const WSCharacterData* favourite = FindCharacterByID(info.FavoriteCharID);
    return {.UserUID = std::to_string(UID),
            .HeroName = info.HeroName,
            .FavoriteCharID = info.FavoriteCharID,
            .CostumeID = favourite ? favourite->CostumeID : 0,
            .FusionCharID = favourite ? favourite->FusionCharID : 0,
            .FrameID = info.FrameID,
            .TitleID = info.TitleID};
}

// Reads without creating an entry. `AT_CRYSTAL` here means the paid purse alone; free crystals
// must be asked for as `AT_CRYSTAL_FREE`.
WSAssetData Account::Asset(ASSET_TYPE type) {
    const WSAssetData* held = FindEntry(Get<WalletRecord>().Assets, &WSAssetData::AssetType, type);
    return {type, held ? held->Quantity : 0};
}

WSTicketData& Account::Ticket(TICKET_TYPE type) {
    const auto rule = Require(DungeonGroupTables::Instance().GetTicketRestoreTemplet(type), "there is no such ticket");
    const int most = MostTickets(*this, *rule);
    WSTicketData& ticket = EnsureEntry(Get<WalletRecord>().Tickets, &WSTicketData::TicketType, int(type));
    // An entry just made has no time yet and starts full. The time has to be set before
    // `RefillTicket`, which parses it.
    if (ticket.ResetTime.empty()) ticket = {int(type), most, ServerClock::NowText()};
    RefillTicket(ticket, *rule, most);
    return ticket;
}

void Account::FillTicket(TICKET_TYPE type) {
    const auto rule = Require(DungeonGroupTables::Instance().GetTicketRestoreTemplet(type), "there is no such ticket");
    const int most = MostTickets(*this, *rule);
    // `Ticket` applies the refills first, so only what is still missing is granted. With a limit
    // of 100, a stock of 30 gets 70, and one of 120 gets nothing.
    const int held = Ticket(type).Quantity;
    if (held < most) Grant(type, most - held);
}

WSCharacterData& Account::Character(int64_t uid) {
    return *Require(FindEntry(Get<RosterRecord>().Characters, &WSCharacterData::CharUID, uid),
                    "the character is not owned");
}

// Gives null for a character that is not owned, where `Character` refuses the request.
WSCharacterData* Account::FindCharacter(int64_t charUID) {
    return FindEntry(Get<RosterRecord>().Characters, &WSCharacterData::CharUID, charUID);
}

// The first match is enough, since `GrantCharacter` turns a second copy into pieces and so keeps
// one entry for each ID.
WSCharacterData* Account::FindCharacterByID(int characterID) {
    return FindEntry(Get<RosterRecord>().Characters, &WSCharacterData::CharID, characterID);
}

// A character at the star limit needs no more pieces, however few are held. Otherwise the held
// pieces are compared with the most that are of use from its present star, or from star 0 when it
// is not owned.
bool Account::HoldsMostPieces(int characterID) {
    const WSCharacterData* owned = FindCharacterByID(characterID);
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    const int star = owned ? std::max<int>(owned->TransStar, character ? character->BasicStar : 0) : 0;
    if (owned && star >= CCommonDefine::MAX_CHARACTER_STAR) return true;
    const WSCharacterPieceData* held =
        FindEntry(Get<RosterRecord>().Pieces, &WSCharacterPieceData::CharID, characterID);
    return (held ? held->Quantity : 0) >=
           GrowthTables::Instance().GetCharacterPieceMaxCountWithCharacterID(characterID, owned ? star : 0, 0);
}

WSItemData& Account::Item(int64_t uid) {
    return *Require(FindEntry(Get<InventoryRecord>().Items, &WSItemData::ItemUID, uid), "the item is not owned");
}

// Adds up stacks and single pieces alike: three copies of one piece of equipment are three entries
// of 1 and count as 3.
int Account::ItemCount(int itemID) {
    int count = 0;
    for (const WSItemData& item : Get<InventoryRecord>().Items) {
        if (item.ItemID == itemID) count += item.Quantity;
    }
    return count;
}

// `amount` is signed and the balance is not tested here, so a caller that takes away must call
// `RequireAmount` first.
WSAssetData Account::Change(ASSET_TYPE type, int64_t amount, WSRewardData& log) {
    Require(type >= ASSET_TYPE::AT_GOLD && type < ASSET_TYPE::AT_MAX, "there is no such currency");
    WSAssetData& held = EnsureEntry(Get<WalletRecord>().Assets, &WSAssetData::AssetType, type);
    held.Quantity += amount;
    // The log takes the new balance, not the change, so several changes to one currency leave a
    // single entry with the latest balance.
    return EnsureEntry(log.AssetList, &WSAssetData::AssetType, type) = held;
}

std::vector<WSAssetData> Account::Pay(ASSET_TYPE type, int64_t amount) {
    using enum ASSET_TYPE;
    const ASSET_TYPE purse = type == AT_CRYSTAL_PAID ? AT_CRYSTAL : type;
    // Free crystals cover as much of the price as they can. With 30 free and 100 paid, a price of
    // 50 takes all 30 and then 20 paid ones, leaving 80 and 0. A negative amount passes through
    // here but is refused on the next line, before anything changes.
    const int64_t free = type == AT_CRYSTAL ? std::min(amount, Asset(AT_CRYSTAL_FREE).Quantity) : 0;
    RequireAmount(Asset(purse).Quantity + free, amount);

    std::vector<WSAssetData> left{Change(purse, free - amount, m_Paid)};
    if (type == AT_CRYSTAL) left.push_back(Change(AT_CRYSTAL_FREE, -free, m_Paid));
    return left;
}

WSTicketData Account::Pay(TICKET_TYPE type, int amount) {
    WSTicketData& ticket = Ticket(type);
    RequireAmount(ticket.Quantity, amount);
    ticket.Quantity -= amount;
    // Spent stamina also counts towards the lucky box and the battle pass. This comes after the
    // check, so a refused payment counts for nothing.
    if (type == TICKET_TYPE::TICKET_STAMINA) {
        Get<LuckyBoxStaminaRecord>().Spent += amount;
        BattlePassTasks::Count(*this, CONTENT_TASK_TYPE::CTT_STAMINA_USE, amount);
    }
    return EnsureEntry(m_Paid.TicketList, &WSTicketData::TicketType, int(type)) = ticket;
}

WSItemData Account::PayItem(int64_t uid, int amount) {
    WSItemData& item = Item(uid);
    RequireAmount(item.Quantity, amount);
    item.Quantity -= amount;

    // `left` must be a copy, because erasing the item below ends the life of what `item` refers
    // to.
    const WSItemData left = EnsureEntry(m_Paid.ItemList, &WSItemData::ItemUID, uid) = item;
    if (left.Quantity == 0) {
        const auto isThisItem = [uid](const WSItemData& other) { return other.ItemUID == uid; };
        std::erase_if(Get<InventoryRecord>().Items, isThisItem);
        // Without this, an item both granted and used up in the same request would still be
        // reported as granted, as `TakeTotals` keeps entries that are no longer held.
        std::erase_if(m_Granted.ItemList, isThisItem);
    }
    return left;
}

WSItemData Account::PayItemByID(int itemID, int amount) {
    // Looks at the first entry with this ID only; for an item that stacks, that is the one stack
    // `GrantItem` keeps.
    const WSItemData* stack = FindEntry(Get<InventoryRecord>().Items, &WSItemData::ItemID, itemID);
    if (stack) return PayItem(stack->ItemUID, amount);
    // With none held, only an amount of 0 gets past this, and the result is an entry with no UID
    // and no quantity.
    RequireAmount(0, amount);
    return {.ItemID = itemID};
}

WSCharacterPieceData Account::PayPieces(int characterID, int amount) {
    return TakePieces(Get<RosterRecord>().Pieces, m_Paid.PieceList, characterID, amount);
}

WSCharacterPieceData Account::PayBreakPieces(int characterID, int amount) {
    return TakePieces(Get<RosterRecord>().BreakPieces, m_Paid.CharBreakPieceList, characterID, amount);
}

// Works on a copy, so the log itself is unchanged and can be asked for again after further grants
// or payments. Lists not looked up here, such as costumes and titles, pass through as they were
// logged.
WSRewardData Account::Totals(WSRewardData touched) {
    const WalletRecord& wallet = Get<WalletRecord>();
    const RosterRecord& roster = Get<RosterRecord>();
    TakeTotals(touched.AssetList, wallet.Assets, &WSAssetData::AssetType);
    TakeTotals(touched.TicketList, wallet.Tickets, &WSTicketData::TicketType);
    TakeTotals(touched.ItemList, Get<InventoryRecord>().Items, &WSItemData::ItemUID);
    TakeTotals(touched.CharList, roster.Characters, &WSCharacterData::CharUID);
    TakeTotals(touched.PieceList, roster.Pieces, &WSCharacterPieceData::CharID);
    TakeTotals(touched.CharBreakPieceList, roster.BreakPieces, &WSCharacterPieceData::CharID);
    // The client takes the account's experience as its new total.
    if (touched.UserExp > 0) touched.UserExp = Info().Exp;
    return touched;
}
