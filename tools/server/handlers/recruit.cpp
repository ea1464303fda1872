// The recruit: banners, their draws, pity and marks. Every draw is made here, from the banner's own tables.

#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_tables.h"
#include "data/shop/product_tables.h"
#include "data/shop/recruit_tables.h"
#include "features/recruit/equipment_pickup.h"
#include "features/recruit/recruit_messages.h"
#include "features/recruit/recruit_payment.h"
#include "features/shop/messages/shop_messages.h"
#include "server/handler.h"
#include "server/handlers/recruit_missions.h"
#include "server/items.h"
#include "server/records.h"
#include "server/recruit_goods.h"
#include "server/states.h"

#include <algorithm>

namespace {

using enum RECRUIT_TYPE;
using enum RECRUIT_BUY_TYPE;

/// The draws of each banner since the account began.
struct RecruitRecord {
    OrderedMap<int, WSRecruitData> Banners;
    OrderedMap<int, WSRecruitPityData> Pity;
    std::vector<int> CustomPickups;  ///< The custom banner's three-star characters; 0 is an empty slot.
    REFLECT(RecruitRecord, Banners, Pity, CustomPickups)
};

/// The roll that a selection banner holds for the account until it is taken, and how often it was rolled again.
struct RecruitSelectionRecord {
    OrderedMap<int, std::vector<int>> Held;
    OrderedMap<int, int> Retries;
    REFLECT(RecruitSelectionRecord, Held, Retries)
};

/// The three pieces, with their options, chosen for the equipment recruit, and which of them have come. A choice holds
/// for the month in which it was saved.
struct EquipPickupRecord {
    std::vector<WSRecruitEquipmentPickupData> Choices;
    REFLECT(EquipPickupRecord, Choices)
};

/// How often a selection may be rolled again before it must be taken.
constexpr int MaxSelectionRetries = 100;

/// The free draws and the draws for paid crystals of each banner, which begin again each day.
struct RecruitDayRecord {
    static constexpr Period Lasts = Period::Day;
    OrderedMap<int, int> FreeDraws;
    OrderedMap<int, int> CrystalDraws;
    REFLECT(RecruitDayRecord, FreeDraws, CrystalDraws)
};

/// The banners that the account has chosen: the featured demiurge, and the element of the running elemental period.
/// An elemental period begins when it is first offered and lasts the configured days; a choice holds to its end.
/// The featured demiurge holds for a period of the configured days too; once it has ended the player may feature
/// another, which begins a new period.
struct RecruitChoiceRecord {
    int DemiurgeGroupID = 0;
    DateTime DemiurgeStarts;
    DateTime DemiurgeEnds;
    int ElementalGroupID = 0;
    DateTime ElementalEnds;
    int SeasonalGroupID = 0;
    DateTime SeasonalChosen;
    int FestivalGroupID = 0;
    DateTime FestivalChosen;
    REFLECT(RecruitChoiceRecord, DemiurgeGroupID, DemiurgeStarts, DemiurgeEnds, ElementalGroupID, ElementalEnds,
            SeasonalGroupID, SeasonalChosen, FestivalGroupID, FestivalChosen)
};

/// What the ends of periods exchanged the left-over mileage for, until the recruit's information has told the player.
struct MileageExchangeRecord {
    std::vector<WSAssetConvertData> Untold;
    REFLECT(MileageExchangeRecord, Untold)
};

bool Holds(const std::vector<int>& ids, int id) { return std::ranges::find(ids, id) != ids.end(); }

constexpr int CustomPickupSlots = CRecruitCustomPickup::MAX_SLOT_COUNT;

WSRecruitData Counters(Account& account, int groupID) {
    WSRecruitData data = account.Get<RecruitRecord>().Banners.ValueOr(groupID);
    data.GroupID = groupID;
    const RecruitDayRecord& today = account.Get<RecruitDayRecord>();
    data.FreeCount = uint8_t(std::clamp(today.FreeDraws.ValueOr(groupID), 0, 255));
    data.CrystalCount = today.CrystalDraws.ValueOr(groupID);
    return data;
}

/// The kinds of banner share their draws for paid crystals, as they do on the client.
int CrystalDrawsOfKind(Account& account, RECRUIT_TYPE type) {
    int sum = 0;
    for (const auto& [groupID, count] : account.Get<RecruitDayRecord>().CrystalDraws) {
        const auto group = RecruitTables::Instance().GetRecruitGroupTemplet(groupID);
        if (group && group->RecruitType == type) sum += count;
    }
    return sum;
}

/// The demiurge banners share their free draws of the day, as they do on the client: the featured one may change.
int FreeDrawsOf(Account& account, const CRecruitGroupTemplet& group) {
    const auto& draws = account.Get<RecruitDayRecord>().FreeDraws;
    if (group.RecruitType != DEMIURGE) return draws.ValueOr(group.ID);
    int sum = 0;
    for (const auto& [groupID, count] : draws) {
        const auto other = RecruitTables::Instance().GetRecruitGroupTemplet(groupID);
        if (other && other->RecruitType == DEMIURGE) sum += count;
    }
    return sum;
}

ASSET_TYPE MileageOf(RECRUIT_TYPE type) {
    switch (type) {
        case DEMIURGE: return ASSET_TYPE::AT_DEMIURGE_MILEAGE;
        case ELEMENTAL: return ASSET_TYPE::AT_ELEMENTAL_MILEAGE;
        case SEASONAL:
        case TELVA_FES:
        case TELVA_FES_SELECTION:
        case SEASONAL_SELECTION: return ASSET_TYPE::AT_TELVA_FES_MILEAGE;
        case CUSTOM: return ASSET_TYPE::AT_CUSTOM_PICKUP_MILEAGE;
        case EQUIPMENT_SELECTION: return ASSET_TYPE::AT_EQUIP_MILEAGE;
        default: return ASSET_TYPE::AT_MILEAGE;
    }
}

int64_t TicketsHeld(Account& account, const CRecruitGroupTemplet& group, int ticketID) {
    if (ticketID <= 0) return 0;
    if (group.RecruitTicketType == RTT_ASSET::RTT_ASSET) return account.Asset(ASSET_TYPE(ticketID)).Quantity;
    return account.ItemCount(ticketID);
}

/// Spends the tickets and the currency of a plan, and lists the tickets that changed.
template <class Answer>
void PayFor(Account& account, const CRecruitGroupTemplet& group, const RecruitPayment& plan, Answer& answer) {
    const auto spend = [&](int ticketID, int64_t amount) {
        if (amount <= 0) return;
        if (group.RecruitTicketType == RTT_ASSET::RTT_ASSET) {
            std::ranges::copy(account.Pay(ASSET_TYPE(ticketID), amount), std::back_inserter(answer.AssetList));
            return;
        }
        const WSItemData left = account.PayItemByID(ticketID, int(amount));
        if constexpr (std::is_same_v<Answer, CWebRES_Recruit>) {
            answer.UseItemList.emplace_back(left.ItemUID, left.Quantity);
        } else {
            answer.UseItemList.push_back(left);
        }
    };
    spend(group.RecruitTicketID_FREE, plan.FreeTickets);
    spend(group.RecruitTicketID, plan.PaidTickets);
    if (plan.Price > 0) std::ranges::copy(account.Pay(plan.Currency, plan.Price), std::back_inserter(answer.AssetList));
}

bool IsUnlocked(Account& account, const CRecruitRecipeTemplet& recipe) {
    if (recipe.ConditionLevel == 0) return true;
    const int dungeonID = RecruitTables::Instance().GetRecruitConditionDungeonID(recipe.ConditionLevel);
    if (dungeonID == 0) return true;
    const auto& clears = account.Get<DungeonRunRecord>().Clears;
    const WSDungeonData* clear = FindEntry(clears, &WSDungeonData::DungeonID, dungeonID);
    return clear && clear->ClearCount > 0;
}

/// The index of one row, each as likely as its weight; -1 when nothing weighs anything.
template <class List, class Weight>
int PickByWeight(const List& rows, Weight weight) {
    int64_t total = 0;
    for (const auto& row : rows) total += std::max(0, weight(row));
    if (total <= 0) return -1;
    int64_t roll = Random::Rules().Range(0, int(total));
    for (size_t i = 0; i < rows.size(); ++i) {
        roll -= std::max(0, weight(rows[i]));
        if (roll < 0) return int(i);
    }
    return -1;
}

/// The characters that a grade may give this account. On a custom banner the chosen ones are its only three stars.
RowList<CRecruitRecipeTemplet> Candidates(Account& account, const CRecruitGroupTemplet& group,
                                          const CRecruitGradeRecipeTemplet& grade) {
    auto recipes =
        RecruitTables::Instance().m_dicRecruitRecipeTemplet.Where(&CRecruitRecipeTemplet::GradeGroupID, grade.ID);
    std::erase_if(recipes, [&](const auto& recipe) { return !IsUnlocked(account, *recipe); });
    if (group.RecruitType == CUSTOM && grade.Grade >= 3) {
        const auto& chosen = account.Get<RecruitRecord>().CustomPickups;
        std::erase_if(recipes, [&](const auto& recipe) { return !Holds(chosen, recipe->CharacterID); });
    }
    return recipes;
}

std::vector<int> PickupsOf(Account& account, const CRecruitGroupTemplet& group) {
    if (group.RecruitType == CUSTOM) return account.Get<RecruitRecord>().CustomPickups;
    return group.PickupIDsList;
}

int DrawCharacter(Account& account, const CRecruitGroupTemplet& group) {
    const auto grades =
        RecruitTables::Instance().m_dicRecruitGradeRecipeTemplet.Where(&CRecruitGradeRecipeTemplet::GroupID, group.ID);
    // A grade whose characters are all locked gives way to the others.
    std::vector<std::pair<Row<CRecruitGradeRecipeTemplet>, RowList<CRecruitRecipeTemplet>>> open;
    for (const auto& grade : grades) {
        auto candidates = Candidates(account, group, *grade);
        if (!candidates.empty()) open.emplace_back(grade, std::move(candidates));
    }
    const int grade = PickByWeight(open, [](const auto& entry) { return entry.first->NormalRate; });
    Require(grade >= 0, "the banner has nothing to draw");
    const auto& candidates = open[size_t(grade)].second;
    const int recipe = PickByWeight(candidates, [](const auto& row) { return row->Rate; });
    Require(recipe >= 0, "the banner has nothing to draw");
    return candidates[size_t(recipe)]->CharacterID;
}

/// Counts a draw towards pity, and turns the last draw of a cycle into the first pick-up. A cycle ends early when a
/// pick-up comes by itself. Once `MaxPityCount` cycles are done, pity is spent.
int ApplyPity(Account& account, const CRecruitGroupTemplet& group, int drawn) {
    const std::vector<int> pickups = PickupsOf(account, group);
    if (!group.UsePity || group.MaxPityRecruitCount <= 0 || pickups.empty() || pickups.front() <= 0) return drawn;
    WSRecruitPityData& pity = account.Get<RecruitRecord>().Pity[group.ID];
    pity.RecruitGroupID = group.ID;
    if (group.MaxPityCount > 0 && pity.PityCount >= group.MaxPityCount) return drawn;

    ++pity.RecruitCount;
    if (Holds(pickups, drawn) || pity.RecruitCount >= group.MaxPityRecruitCount) {
        if (!Holds(pickups, drawn)) drawn = pickups.front();
        ++pity.PityCount;
        pity.RecruitCount = 0;
    }
    return drawn;
}

/// The pieces that a character owned already comes as, the count that its result slot shows: a pick-up, or any
/// three-star of a festival banner, gives the pick-up count, any other the count of its stars.
int PiecesOfADuplicate(Account& account, const CRecruitGroupTemplet& group, int characterID) {
    const auto config = [](GAME_CONFIG id) { return GameConfigTables::Instance().GetGameConfigValue(id); };
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    const int star = character ? int(character->BasicStar) : 1;
    const bool festival = group.RecruitType == TELVA_FES || group.RecruitType == TELVA_FES_SELECTION;
    if ((festival && star == 3) || Holds(PickupsOf(account, group), characterID))
        return config(GAME_CONFIG::CHARACTER_PIECE_PICKUP);
    return config(star == 2   ? GAME_CONFIG::CHARACTER_PIECE_2
                  : star == 3 ? GAME_CONFIG::CHARACTER_PIECE_3
                              : GAME_CONFIG::CHARACTER_PIECE_1);
}

/// The common pieces that a duplicate of so many stars brings besides its own, as its result card shows them.
int CommonPiecesOfADuplicate(int characterID) {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    const int star = character ? int(character->BasicStar) : 1;
    return GameConfigTables::Instance().GetGameConfigValue(star == 2   ? GAME_CONFIG::CHARACTER_PUBLIC_PIECE_2
                                                           : star == 3 ? GAME_CONFIG::CHARACTER_PUBLIC_PIECE_3
                                                                       : GAME_CONFIG::CHARACTER_PUBLIC_PIECE_1);
}

/// Grants the drawn characters; one that is owned already comes as pieces, its own and common ones. One line for each
/// draw, in draw order; the common pieces of all the duplicates close it as one entry.
WSRewardData GrantDrawn(Account& account, const CRecruitGroupTemplet& group, const std::vector<int>& drawn) {
    WSRewardData line;
    line.RewardType = REWARD_TYPE::RT_RECRUIT;
    int common = 0;
    for (const int characterID : drawn) {
        const int pieces = PiecesOfADuplicate(account, group, characterID);
        if (account.GrantCharacter(characterID, pieces)) {
            line.CharList.push_back(*account.FindCharacterByID(characterID));
        } else {
            line.PieceList.push_back({.CharID = characterID, .Quantity = pieces});
            common += std::max(0, CommonPiecesOfADuplicate(characterID));
        }
    }
    if (common > 0) {
        account.Grant(REWARD_ITEM_TYPE::RIT_PIECE, 0, common);
        line.PieceList.push_back({.CharID = 0, .Quantity = common});
    }
    return line;
}

/// The running elemental period, begun anew once the last one has ended.
RecruitChoiceRecord& ElementalPeriod(Account& account) {
    RecruitChoiceRecord& choice = account.Get<RecruitChoiceRecord>();
    const DateTime now = ServerClock::Now();
    if (choice.ElementalEnds <= now) {
        // The elemental mileage of a period that has ended becomes recruit mileage, one for one.
        const int64_t left = account.Asset(ASSET_TYPE::AT_ELEMENTAL_MILEAGE).Quantity;
        if (choice.ElementalEnds != DateTime() && left > 0) {
            account.Pay(ASSET_TYPE::AT_ELEMENTAL_MILEAGE, left);
            account.Grant(ASSET_TYPE::AT_MILEAGE, left);
            account.Get<MileageExchangeRecord>().Untold.push_back({.ResetType = RESET_TYPE::RET_RECRUIT_ELEMENTAL,
                                                                   .AssetType = ASSET_TYPE::AT_ELEMENTAL_MILEAGE,
                                                                   .GroupID = choice.ElementalGroupID,
                                                                   .Quantity = left});
        }
        const int days = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::RECRUIT_ELEMENTAL_PERIOD);
        choice.ElementalGroupID = 0;
        choice.ElementalEnds = now.AddDays(std::max(1, days));
    }
    return choice;
}

WSRecruitGroupSelectData ElementalChoice(Account& account) {
    const RecruitChoiceRecord& choice = ElementalPeriod(account);
    const int days = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::RECRUIT_ELEMENTAL_PERIOD);
    return {.RecruitType = ELEMENTAL,
            .GroupID = choice.ElementalGroupID,
            .StartTime = choice.ElementalEnds.AddDays(-std::max(1, days)),
            .ExpiryTime = choice.ElementalEnds};
}

bool IsOpenGroup(const CRecruitGroupTemplet& group) {
    const DateTime now = ServerClock::Now();
    return group.StartDateTime <= now && now <= group.EndDateTime;
}

void BeginDemiurgePeriod(RecruitChoiceRecord& choice, int groupID) {
    const int days = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::RECRUIT_DEMIURGE_SELECT_PERIODE);
    choice.DemiurgeGroupID = groupID;
    choice.DemiurgeStarts = ServerClock::Now();
    choice.DemiurgeEnds = choice.DemiurgeStarts.AddDays(std::max(1, days));
}

/// The featured demiurge: until the player chooses one, or once the chosen banner has closed, the latest open demiurge
/// banner, featured from now, as the client picks it when it finds none.
RecruitChoiceRecord& DemiurgePeriod(Account& account) {
    RecruitChoiceRecord& choice = account.Get<RecruitChoiceRecord>();
    const auto featured = RecruitTables::Instance().GetRecruitGroupTemplet(choice.DemiurgeGroupID);
    if (featured && featured->RecruitType == DEMIURGE && IsOpenGroup(*featured)) return choice;
    choice.DemiurgeGroupID = 0;
    int latest = 0;
    for (const auto& group : RecruitTables::Instance().GetRecruitGroupList(DEMIURGE))
        if (IsOpenGroup(*group)) latest = std::max(latest, group->ID);
    if (latest > 0) BeginDemiurgePeriod(choice, latest);
    return choice;
}

WSRecruitGroupSelectData DemiurgeChoice(Account& account) {
    const RecruitChoiceRecord& choice = DemiurgePeriod(account);
    return {.RecruitType = DEMIURGE,
            .GroupID = choice.DemiurgeGroupID,
            .StartTime = choice.DemiurgeStarts,
            .ExpiryTime = choice.DemiurgeEnds};
}

/// The seasonal selection opens once a selection banner is used up, as the client reads it; one without a ten-draw
/// limit never is.
bool IsSeasonalSelectionOpen(Account& account) {
    return std::ranges::any_of(RecruitTables::Instance().GetRecruitGroupList(SELECTION), [&](const auto& group) {
        return group->MaxBuyCount_10 > 0 && Counters(account, group->ID).BuyCount_10 >= group->MaxBuyCount_10;
    });
}

/// The hero of the season the player chose, to its banner's end; before the choice, none, over the period of the first
/// candidate.
WSRecruitGroupSelectData HeroChoice(RECRUIT_TYPE type, int groupID, DateTime chosenAt) {
    const auto chosen = RecruitTables::Instance().GetRecruitGroupTemplet(groupID);
    if (chosen && chosen->RecruitType == type && IsOpenGroup(*chosen))
        return {.RecruitType = type, .GroupID = chosen->ID, .StartTime = chosenAt, .ExpiryTime = chosen->EndDateTime};
    WSRecruitGroupSelectData none{.RecruitType = type};
    const auto candidates = RecruitTables::Instance().GetRecruitGroupList(type);
    if (!candidates.empty()) {
        none.StartTime = candidates.front()->StartDateTime;
        none.ExpiryTime = candidates.front()->EndDateTime;
    }
    return none;
}

WSRecruitGroupSelectData SeasonalChoice(Account& account) {
    const RecruitChoiceRecord& choice = account.Get<RecruitChoiceRecord>();
    return HeroChoice(SEASONAL_SELECTION, choice.SeasonalGroupID, choice.SeasonalChosen);
}

/// The festival's hero, chosen for good: to its banner's end.
WSRecruitGroupSelectData FestivalChoice(Account& account) {
    const RecruitChoiceRecord& choice = account.Get<RecruitChoiceRecord>();
    return HeroChoice(TELVA_FES_SELECTION, choice.FestivalGroupID, choice.FestivalChosen);
}

/// The banners that must be chosen before they are drawn: an elemental banner only in its own period, and only the
/// featured one of the demiurges.
void CheckChosen(Account& account, const CRecruitGroupTemplet& group) {
    if (group.RecruitType == ELEMENTAL)
        Require(ElementalPeriod(account).ElementalGroupID == group.ID, "that element is not the chosen one");
    if (group.RecruitType == DEMIURGE)
        Require(DemiurgePeriod(account).DemiurgeGroupID == group.ID, "that demiurge is not the featured one");
    if (group.RecruitType == SEASONAL_SELECTION)
        Require(SeasonalChoice(account).GroupID == group.ID, "that hero of the season is not the chosen one");
    if (group.RecruitType == TELVA_FES_SELECTION)
        Require(FestivalChoice(account).GroupID == group.ID, "that festival hero is not the chosen one");
}

void CheckTypeGates(Account& account, const CRecruitGroupTemplet& group) {
    switch (group.RecruitType) {
        case SELECTION: Refuse("a selection is drawn through its roll");
        case EQUIPMENT_SELECTION: Refuse("equipment is drawn through the equipment recruit");
        case ELEMENTAL:
        case DEMIURGE:
        case SEASONAL_SELECTION:
        case TELVA_FES_SELECTION: CheckChosen(account, group); return;
        case CUSTOM: {
            const auto& chosen = account.Get<RecruitRecord>().CustomPickups;
            Require(
                int(chosen.size()) == CustomPickupSlots && std::ranges::all_of(chosen, [](int id) { return id > 0; }),
                "the custom banner's pick-ups are not all chosen");
            return;
        }
        default: return;
    }
}

void CheckBuyType(Account& account, const CRecruitGroupTemplet& group, RECRUIT_BUY_TYPE type) {
    const WSRecruitData counters = Counters(account, group.ID);
    switch (type) {
        case RBT_FREE_PER_DAY:
            Require(FreeDrawsOf(account, group) < group.FreeCount, "today's free draws are spent",
                    LocalCode::NotEnough);
            return;
        case RBT_CRYSTAL:
            Require(group.PricePayCount > 0 && CrystalDrawsOfKind(account, group.RecruitType) < group.PricePayCount,
                    "today's draws for paid crystals are spent", LocalCode::NotEnough);
            return;
        case RBT_RECRUIT_10:
            Require(group.MaxBuyCount_10 <= 0 || counters.BuyCount_10 < group.MaxBuyCount_10,
                    "the banner's ten-draws are spent", LocalCode::NotEnough);
            return;
        case RBT_RECRUIT_1: return;
        default: Refuse("there is no such way to pay");
    }
}

void CountDraw(Account& account, int groupID, RECRUIT_BUY_TYPE type) {
    switch (type) {
        case RBT_FREE_PER_DAY: ++account.Get<RecruitDayRecord>().FreeDraws[groupID]; break;
        case RBT_CRYSTAL: ++account.Get<RecruitDayRecord>().CrystalDraws[groupID]; break;
        case RBT_RECRUIT_1: ++account.Get<RecruitRecord>().Banners[groupID].BuyCount; break;
        case RBT_RECRUIT_10: ++account.Get<RecruitRecord>().Banners[groupID].BuyCount_10; break;
        default: break;
    }
    account.Get<RecruitRecord>().Banners[groupID].GroupID = groupID;
}

/// The highest grade that the banner's table gives.
int TopEquipGrade(const CRecruitGroupTemplet& group) {
    int top = 0;
    for (const auto& grade :
         RecruitTables::Instance().m_dicRecruitGradeRecipeTemplet.Where(&CRecruitGradeRecipeTemplet::GroupID, group.ID))
        top = std::max(top, int(grade->Grade));
    return top;
}

/// One piece of equipment of a grade, each as likely as its weight. Until pick-ups are chosen the recipes open to all
/// take part.
std::pair<int, int> DrawEquipment(const CRecruitGroupTemplet& group) {
    const auto grades =
        RecruitTables::Instance().m_dicRecruitGradeRecipeTemplet.Where(&CRecruitGradeRecipeTemplet::GroupID, group.ID);
    std::vector<std::pair<Row<CRecruitGradeRecipeTemplet>, RowList<CRecruitItemRecipeTemplet>>> open;
    for (const auto& grade : grades) {
        auto recipes = RecruitTables::Instance().m_dicRecruitItemRecipeTemplet.Where(
            [&](const CRecruitItemRecipeTemplet& row) { return row.GradeGroupID == grade->ID && row.RecipeOpen; });
        if (!recipes.empty()) open.emplace_back(grade, std::move(recipes));
    }
    const int grade = PickByWeight(open, [](const auto& entry) { return entry.first->NormalRate; });
    Require(grade >= 0, "the banner has nothing to draw");
    const auto& recipes = open[size_t(grade)].second;
    const int recipe = PickByWeight(recipes, [](const auto& row) { return row->Rate; });
    Require(recipe >= 0, "the banner has nothing to draw");
    return {recipes[size_t(recipe)]->ItemID, open[size_t(grade)].first->Grade};
}

constexpr int EquipPickupSlots = CRecruitEquipmentPickup::MAX_SLOT_COUNT;

/// The choice of this month, or nothing: one of an earlier month is gone.
std::vector<WSRecruitEquipmentPickupData>* EquipPickupOfThisMonth(Account& account) {
    auto& choices = account.Get<EquipPickupRecord>().Choices;
    if (choices.empty()) return nullptr;
    const auto saved = DateTime::Parse(choices.front().UpdateTime);
    const DateTime now = ServerClock::Now();
    if (!saved || saved->Year() != now.Year() || saved->Month() != now.Month()) return nullptr;
    return &choices;
}

/// A main option group of one is fixed; one of more is a choice.
RowList<CItemOptionTemplet> EquipOptionGroup(int groupID) {
    return ItemTables::Instance().GetItemOptionTempletFromGroup(groupID);
}

bool EquipSameKind(const CItemOptionTemplet& first, const CItemOptionTemplet& second) {
    return first.StatType == second.StatType && first.ApplyingType == second.ApplyingType;
}

/// Checks one slot of a choice against the banner's pieces and the piece's options.
void CheckEquipPickup(const CRecruitGroupTemplet& group, const WSRecruitEquipmentPickupData& choice) {
    const auto recipes = RecruitTables::Instance().GetRecruitItemRecipeTempletsByGroup(group.ID);
    Require(std::ranges::any_of(recipes, [&](const auto& recipe) { return recipe->ItemID == choice.ItemID; }),
            "the banner does not give that piece");
    const auto item = Require(ItemTables::Instance().GetItemTemplet(choice.ItemID), "there is no such piece");
    Require(item->ItemType == ITEM_TYPE::IT_EQUIP, "that is no equipment");

    std::vector<Row<CItemOptionTemplet>> mains;  // The fixed ones and the one chosen.
    for (const int groupID : item->MainOptionGroupIDList) {
        const auto options = EquipOptionGroup(groupID);
        if (options.size() == 1) {
            mains.push_back(options.front());
            continue;
        }
        if (options.size() < 2) continue;
        const auto chosen = std::ranges::find(options, choice.OptionID, [](const auto& row) { return row->ID; });
        Require(chosen != options.end(), "the main option is not one that the piece offers");
        mains.push_back(*chosen);
    }

    std::vector<int> pool;
    for (const int groupID : item->SubOptionGroupIDList)
        for (const auto& option : EquipOptionGroup(groupID)) pool.push_back(option->ID);
    Require(int(choice.SubOptionIDList.size()) == CRecruitEquipmentPickup::SUB_OPTION_COUNT,
            "a piece takes four sub options");
    std::vector<int> seen;
    for (const int id : choice.SubOptionIDList) {
        Require(Holds(pool, id) && !Holds(seen, id), "a sub option is not the piece's, or is chosen twice");
        seen.push_back(id);
        const auto option = Require(ItemTables::Instance().GetItemOptionTemplet(id), "there is no such option");
        Require(std::ranges::none_of(mains, [&](const auto& main) { return EquipSameKind(*main, *option); }),
                "a sub option is of a main option's kind");
    }
}

/// Refuses more pieces once the equipment inventory has no free place, as the client does before it asks; a draw that
/// starts with a free place may fill it past its slots.
void RequireRoomForPieces(Account& account) {
    int64_t held = 0;
    for (const WSItemData& item : account.Get<InventoryRecord>().Items) {
        const auto record = ItemTables::Instance().GetItemTemplet(item.ItemID);
        if (record && IsOrdinaryEquipment(record->ItemSubType)) ++held;
    }
    Require(held < ServerSlots::Count(account, SLOT_TYPE::ST_INVENTORY_EQUIP), "the inventory is full");
}

/// The drawn piece made as the player chose it, with the sub option levels of its recipe.
void MakeAsChosen(WSItemData& item, const WSRecruitEquipmentPickupData& choice, const CRecruitGroupTemplet& group) {
    item.OptionList = CRecruitEquipmentPickup::CreateMainOptionList(choice.ItemID, choice.OptionID);
    std::vector<WSSubOption> subOptions = CRecruitEquipmentPickup::CreateSubOptionList(choice.SubOptionIDList);
    auto recipe = CRecruitEquipmentPickup::GetRecruitItemRecipeTemplet(group.ID, choice.ItemID);
    // Where this banner lacks the piece, its recipe in another open equipment banner.
    for (const auto& other : RecruitTables::Instance().GetRecruitGroupList(EQUIPMENT_SELECTION)) {
        if (recipe) break;
        recipe = CRecruitEquipmentPickup::GetRecruitItemRecipeTemplet(other->ID, choice.ItemID);
    }
    CRecruitEquipmentPickup::ApplyMileageSubOptionLevels(recipe, subOptions);
    item.SubOptionList = std::move(subOptions);
}

ASSET_TYPE MileageOfProduct(PRODUCT_BUY_TYPE type) {
    switch (type) {
        case PRODUCT_BUY_TYPE::PBT_MILEAGE: return ASSET_TYPE::AT_MILEAGE;
        case PRODUCT_BUY_TYPE::PBT_DEMIURGE_MILEAGE: return ASSET_TYPE::AT_DEMIURGE_MILEAGE;
        case PRODUCT_BUY_TYPE::PBT_ELEMENTAL_MILEAGE: return ASSET_TYPE::AT_ELEMENTAL_MILEAGE;
        case PRODUCT_BUY_TYPE::PBT_TELVA_FES_MILEAGE: return ASSET_TYPE::AT_TELVA_FES_MILEAGE;
        case PRODUCT_BUY_TYPE::PBT_CUSTOM_PICKUP_MILEAGE: return ASSET_TYPE::AT_CUSTOM_PICKUP_MILEAGE;
        default: return ASSET_TYPE::AT_MAX;
    }
}

/// The heroes that a kind of mileage can buy now: the pick-ups of the running banners that earn it, the demiurges
/// whether running or not, the chosen element's five, and the custom banner's chosen three.
std::vector<int> MileageHeroes(Account& account, PRODUCT_BUY_TYPE type) {
    std::vector<int> heroes;
    const auto add = [&](const std::vector<int>& ids) {
        for (const int id : ids)
            if (id > 0 && !Holds(heroes, id)) heroes.push_back(id);
    };
    const auto banners = [&](std::initializer_list<RECRUIT_TYPE> kinds, bool openOnly) {
        for (const auto& group : RecruitTables::Instance().m_dicRecruitGroupTemplet.All())
            if (std::ranges::find(kinds, group->RecruitType) != kinds.end() && (!openOnly || IsOpenGroup(*group)))
                add(group->PickupIDsList);
    };
    switch (type) {
        case PRODUCT_BUY_TYPE::PBT_MILEAGE: banners({PICKUP, SELECTION}, true); break;
        case PRODUCT_BUY_TYPE::PBT_DEMIURGE_MILEAGE: banners({DEMIURGE}, false); break;
        case PRODUCT_BUY_TYPE::PBT_TELVA_FES_MILEAGE:
            banners({TELVA_FES, SEASONAL, TELVA_FES_SELECTION, SEASONAL_SELECTION}, true);
            break;
        case PRODUCT_BUY_TYPE::PBT_ELEMENTAL_MILEAGE:
            if (const auto chosen =
                    RecruitTables::Instance().GetRecruitGroupTemplet(ElementalPeriod(account).ElementalGroupID))
                add(chosen->PickupIDsList);
            break;
        case PRODUCT_BUY_TYPE::PBT_CUSTOM_PICKUP_MILEAGE: add(account.Get<RecruitRecord>().CustomPickups); break;
        default: break;
    }
    return heroes;
}

/// The road behind, every three-star hero owned, and tickets of every kind of banner: a few free ones, more paid ones.
/// No draw can bring a new three-star hero, whose show holds the player, so a journey knows what each tap does.
const AccountState s_Tickets("recruit-tickets", "road", [](Account& account) {
    for (const auto& recipe : RecruitTables::Instance().m_dicRecruitRecipeTemplet.All())
        if (recipe->BasicStar >= 3 && !account.FindCharacterByID(recipe->CharacterID))
            account.GrantCharacter(recipe->CharacterID);
    account.GrantItem(1000001, 12);
    account.GrantItem(1000002, 10);
    account.GrantItem(1000003, 2);
    account.GrantItem(1000004, 3);
    account.GrantItem(1000005, 5);
    account.GrantItem(1000006, 1);
    account.GrantItem(1000007, 10);
    account.GrantItem(1000008, 2);
    account.Grant(ASSET_TYPE::AT_CRYSTAL_PAID, 500);
});

/// The same, with mileage of the standard and elemental kinds to spend in their shops.
const AccountState s_Mileage("recruit-mileage", "recruit-tickets", [](Account& account) {
    account.Grant(ASSET_TYPE::AT_MILEAGE, 450);
    account.Grant(ASSET_TYPE::AT_ELEMENTAL_MILEAGE, 160);
});

/// The recruit tickets and mileage to spend, then the missions and the pass as far along as `missions-ready` and
/// `pass-ready` have them, so that one player can walk the whole road.
const AccountState s_WholeRoadRecruit("whole-road", "recruit-tickets",
                                      [](Account& account) { account.Grant(ASSET_TYPE::AT_MILEAGE, 450); });

/// The mileage of the elemental banners, left at the end of an elemental period that has just ended, exchanged for
/// recruit mileage; the lobby tells of it.
const AccountState s_MileageExchange("recruit-mileage-exchange", "recruit-tickets", [](Account& account) {
    account.Grant(ASSET_TYPE::AT_ELEMENTAL_MILEAGE, 160);
    ElementalPeriod(account).ElementalEnds = ServerClock::Now().AddSeconds(-1);
    // Exchanged before the player signs in, so that the account's first reading already holds the recruit mileage.
    ElementalPeriod(account);
});

/// The tickets, with equipment mileage to spend on the month's pick-up once it is chosen.
const AccountState s_Equipment("recruit-equipment", "recruit-tickets",
                               [](Account& account) { account.Grant(ASSET_TYPE::AT_EQUIP_MILEAGE, 300); });

/// The tickets, with ten of the seasonal banner's own, which fill its first task in one ten-draw.
const AccountState s_Seasonal("recruit-seasonal", "recruit-tickets",
                              [](Account& account) { account.Grant(ASSET_TYPE(26), 10); });

/// The tickets, with the one-time selection taken, which opens the seasonal selection, and ten free tickets of the
/// season's for a ten-draw on the hero of the season once chosen.
const AccountState s_SeasonalSelection("recruit-seasonal-selection", "recruit-tickets", [](Account& account) {
    account.Get<RecruitRecord>().Banners[7600005].BuyCount_10 = 1;
    account.GrantItem(1000006, 10);
});

/// The tickets, with the latest demiurge featured for a period that has just ended, so that another may be chosen.
const AccountState s_DemiurgeEnded("recruit-demiurge", "recruit-tickets", [](Account& account) {
    RecruitChoiceRecord& choice = DemiurgePeriod(account);
    choice.DemiurgeEnds = ServerClock::Now().AddDays(-1);
    choice.DemiurgeStarts = choice.DemiurgeEnds.AddDays(-30);
});

}  // namespace

HANDLE(CWebREQ_RecruitInfo) {
    const RecruitRecord& record = account.Get<RecruitRecord>();
    for (const auto& group : RecruitTables::Instance().m_dicRecruitGroupTemplet.All())
        answer.RecruitList.push_back(Counters(account, group->ID));
    for (const auto& [groupID, pity] : record.Pity) answer.PityDataList.push_back(pity);
    answer.CustomPickUpData.emplace().CharIDList = record.CustomPickups;
    answer.CustomPickUpData->CharIDList.resize(CustomPickupSlots);
    if (!RecruitTables::Instance().GetRecruitGroupList(ELEMENTAL).empty())
        answer.RecruitGroupSelectList.push_back(ElementalChoice(account));
    if (const WSRecruitGroupSelectData demiurge = DemiurgeChoice(account); demiurge.GroupID > 0)
        answer.RecruitGroupSelectList.push_back(demiurge);
    if (!RecruitTables::Instance().GetRecruitGroupList(SEASONAL_SELECTION).empty())
        answer.RecruitGroupSelectList.push_back(SeasonalChoice(account));
    if (!RecruitTables::Instance().GetRecruitGroupList(TELVA_FES_SELECTION).empty())
        answer.RecruitGroupSelectList.push_back(FestivalChoice(account));
    if (const auto* pickup = EquipPickupOfThisMonth(account)) answer.EquipRecruitSelectList = *pickup;
    answer.AssetConvertLogList = std::exchange(account.Get<MileageExchangeRecord>().Untold, {});
}

// Three distinct pieces of the banner, each with a main option that it offers and four distinct sub options of its
// own of no main option's kind. A choice is saved once a month and then holds.
HANDLE(CWebREQ_RecruitEquipmentPickupUpdate) {
    const auto group =
        Require(RecruitTables::Instance().GetRecruitGroupTemplet(request.GroupID), "there is no such banner");
    Require(group->RecruitType == EQUIPMENT_SELECTION, "that banner gives no equipment");
    Require(IsOpenGroup(*group), "the banner is not open", SYSTEM_LOG::SL_RECRUIT_INVALID_DATE);
    Require(!EquipPickupOfThisMonth(account), "the pick-up of this month is saved already");
    Require(int(request.EquipRecruitSelectList.size()) == EquipPickupSlots, "the pick-up has three slots");

    std::vector<WSRecruitEquipmentPickupData> choices(EquipPickupSlots);
    std::vector<int> pieces;
    for (const auto& choice : request.EquipRecruitSelectList) {
        Require(choice.Num >= 0 && choice.Num < EquipPickupSlots && choices[size_t(choice.Num)].ItemID == 0,
                "a slot is given twice or is no slot");
        Require(!Holds(pieces, choice.ItemID), "a piece is chosen twice");
        CheckEquipPickup(*group, choice);
        pieces.push_back(choice.ItemID);
        WSRecruitEquipmentPickupData& kept = choices[size_t(choice.Num)];
        kept = choice;
        kept.IsObtained = 0;
        kept.UpdateTime = ServerClock::NowText();
    }
    account.Get<EquipPickupRecord>().Choices = std::move(choices);
}

// The featured demiurge, the element of this elemental period, or the hero of the season or of the festival: an
// element, once chosen, holds to the period's end, and a hero to its banner's.
HANDLE(CWebREQ_RecruitSelectGroup) {
    const auto group =
        Require(RecruitTables::Instance().GetRecruitGroupTemplet(request.GroupID), "there is no such banner");
    Require(IsOpenGroup(*group), "the banner is not open", SYSTEM_LOG::SL_RECRUIT_INVALID_DATE);
    if (group->RecruitType == SEASONAL_SELECTION) {
        Require(IsSeasonalSelectionOpen(account), "the seasonal selection has not opened");
        Require(SeasonalChoice(account).GroupID == 0, "a hero of the season is chosen already");
        RecruitChoiceRecord& choice = account.Get<RecruitChoiceRecord>();
        choice.SeasonalGroupID = group->ID;
        choice.SeasonalChosen = ServerClock::Now();
        answer.RecruitGroupSelectData = SeasonalChoice(account);
        return;
    }
    if (group->RecruitType == TELVA_FES_SELECTION) {
        Require(FestivalChoice(account).GroupID == 0, "a festival hero is chosen already");
        RecruitChoiceRecord& choice = account.Get<RecruitChoiceRecord>();
        choice.FestivalGroupID = group->ID;
        choice.FestivalChosen = ServerClock::Now();
        answer.RecruitGroupSelectData = FestivalChoice(account);
        return;
    }
    if (group->RecruitType == DEMIURGE) {
        // Asking for the featured one, as the lobby does when it has not heard of it, changes nothing.
        RecruitChoiceRecord& choice = DemiurgePeriod(account);
        if (choice.DemiurgeGroupID != group->ID) {
            Require(choice.DemiurgeEnds <= ServerClock::Now(), "the featured demiurge's period has not ended");
            BeginDemiurgePeriod(choice, group->ID);
        }
        answer.RecruitGroupSelectData = DemiurgeChoice(account);
        return;
    }
    Require(group->RecruitType == ELEMENTAL,
            "only a demiurge, an element or a hero of the season or festival is chosen");
    RecruitChoiceRecord& choice = ElementalPeriod(account);
    Require(choice.ElementalGroupID == 0 || choice.ElementalGroupID == group->ID,
            "an element is chosen for this period already");
    choice.ElementalGroupID = group->ID;
    answer.RecruitGroupSelectData = ElementalChoice(account);
}

HANDLE(CWebREQ_CustomPickUpInfo) {
    answer.CustomPickUpData.emplace().CharIDList = account.Get<RecruitRecord>().CustomPickups;
    answer.CustomPickUpData->CharIDList.resize(CustomPickupSlots);
}

// Three distinct three-star characters that the custom banner can give; a slot may stay empty.
HANDLE(CWebREQ_CustomPickUpUpdate) {
    const auto group = Require(RecruitTables::Instance().OpenRecruitData(CUSTOM), "no custom banner is open",
                               SYSTEM_LOG::SL_RECRUIT_INVALID_DATE);
    Require(int(request.CharIDList.size()) <= CustomPickupSlots, "there are only three slots");
    std::vector<int> allowed;
    for (const auto& recipe : RecruitTables::Instance().GetRecruitRecipeTempletsByGrade(group->ID, 3))
        allowed.push_back(recipe->CharacterID);
    std::vector<int> chosen;
    for (const int id : request.CharIDList) {
        if (id == 0) continue;
        Require(Holds(allowed, id), "the custom banner does not give that character");
        Require(!Holds(chosen, id), "a character is chosen twice");
        chosen.push_back(id);
    }
    std::vector<int> slots = request.CharIDList;
    slots.resize(CustomPickupSlots);
    account.Get<RecruitRecord>().CustomPickups = slots;
    answer.CustomPickUpData.emplace().CharIDList = slots;
}

Row<CRecruitGroupTemplet> OpenSelection(Account& account, int groupID) {
    const auto group = Require(RecruitTables::Instance().GetRecruitGroupTemplet(groupID), "there is no such banner");
    Require(group->RecruitType == SELECTION, "that banner is no selection");
    const DateTime now = ServerClock::Now();
    Require(group->StartDateTime <= now && now <= group->EndDateTime, "the banner is not open",
            SYSTEM_LOG::SL_RECRUIT_INVALID_DATE);
    Require(group->MaxBuyCount_10 <= 0 || Counters(account, group->ID).BuyCount_10 < group->MaxBuyCount_10,
            "the selection has been taken", LocalCode::NotEnough);
    return group;
}

// The roll on offer, or a new one. The roll stays on the server, so only what was offered can be taken. Taking it is
// free: its answer carries no currencies to pay with.
HANDLE(CWebREQ_RecruitSelectionInfo) {
    const auto group = OpenSelection(account, request.GroupID);
    RecruitSelectionRecord& record = account.Get<RecruitSelectionRecord>();
    std::vector<int>& held = record.Held[group->ID];
    if (request.IsNewRecruit != 0 && !held.empty()) {
        Require(++record.Retries[group->ID] <= MaxSelectionRetries, "no more rolls are left", LocalCode::NotEnough);
        held.clear();
    }
    if (held.empty())
        for (int i = 0; i < 10; ++i) held.push_back(DrawCharacter(account, *group));
    answer.CharList = held;
}

HANDLE(CWebREQ_RecruitSelectionConfirm) {
    const auto group = OpenSelection(account, request.GroupID);
    RecruitSelectionRecord& record = account.Get<RecruitSelectionRecord>();
    const std::vector<int> held = record.Held.ValueOr(group->ID);
    Require(!held.empty(), "there is no roll to take");
    record.Held.erase(group->ID);
    record.Retries.erase(group->ID);
    CountDraw(account, group->ID, RBT_RECRUIT_10);

    const WSRewardData line = GrantDrawn(account, *group, held);
    // The roll taken is ten recruits.
    RecruitMissions::CountHeroDraws(account, std::nullopt, 10);
    answer.GroupID = group->ID;
    answer.RecruitData = Counters(account, group->ID);
    answer.RewardList = {account.Granted(), line};
}

HANDLE(CWebREQ_Recruit) {
    const auto group =
        Require(RecruitTables::Instance().GetRecruitGroupTemplet(request.GroupID), "there is no such banner");
    const DateTime now = ServerClock::Now();
    Require(group->StartDateTime <= now && now <= group->EndDateTime, "the banner is not open",
            SYSTEM_LOG::SL_RECRUIT_INVALID_DATE);
    const auto type = RECRUIT_BUY_TYPE(request.RecruitBuyType);
    CheckTypeGates(account, *group);
    CheckBuyType(account, *group, type);

    const RecruitPayment plan =
        RecruitPayments::Plan(*group, type, TicketsHeld(account, *group, group->RecruitTicketID_FREE),
                              TicketsHeld(account, *group, group->RecruitTicketID));
    PayFor(account, *group, plan, answer);
    CountDraw(account, group->ID, type);

    std::vector<int> drawn;
    for (int i = 0; i < plan.Draws; ++i) drawn.push_back(ApplyPity(account, *group, DrawCharacter(account, *group)));
    const WSRewardData line = GrantDrawn(account, *group, drawn);
    if (const int marks = plan.DrawsWithMileage(type); marks > 0) account.Grant(MileageOf(group->RecruitType), marks);
    RecruitMissions::CountHeroDraws(account, group->ID, plan.Draws);

    answer.GroupID = group->ID;
    answer.RecruitBuyType = request.RecruitBuyType;
    answer.RecruitData = Counters(account, group->ID);
    if (const auto* pity = account.Get<RecruitRecord>().Pity.Find(group->ID)) answer.RecruitPityData = *pity;
    answer.ResultList = drawn;
    answer.AssetList.push_back(account.Asset(MileageOf(group->RecruitType)));
    answer.RewardList = {account.Granted(), line};
}

// Equipment: the same gates and payment as heroes, each draw a grade and then a piece of that grade.
HANDLE(CWebREQ_RecruitEquipmentRecruit) {
    const auto group =
        Require(RecruitTables::Instance().GetRecruitGroupTemplet(request.GroupID), "there is no such banner");
    Require(group->RecruitType == EQUIPMENT_SELECTION, "that banner gives no equipment");
    Require(IsOpenGroup(*group), "the banner is not open", SYSTEM_LOG::SL_RECRUIT_INVALID_DATE);
    auto* pickup = Require(EquipPickupOfThisMonth(account), "the pick-up of this month is not chosen");
    Require(std::ranges::any_of(*pickup, [](const auto& choice) { return choice.IsObtained == 0; }),
            "every piece of the pick-up has come");
    const auto type = RECRUIT_BUY_TYPE(request.RecruitBuyType);
    CheckBuyType(account, *group, type);

    const RecruitPayment plan =
        RecruitPayments::Plan(*group, type, TicketsHeld(account, *group, group->RecruitTicketID_FREE),
                              TicketsHeld(account, *group, group->RecruitTicketID));
    RequireRoomForPieces(account);
    PayFor(account, *group, plan, answer);
    CountDraw(account, group->ID, type);

    WSRewardData line;
    line.RewardType = REWARD_TYPE::RT_RECRUIT_EQUIP;
    const int topGrade = TopEquipGrade(*group);
    for (int i = 0; i < plan.Draws; ++i) {
        auto [itemID, grade] = DrawEquipment(*group);
        // The top grade brings one of the chosen pieces that has not come yet, made as it was chosen.
        std::vector<WSRecruitEquipmentPickupData*> waiting;
        for (auto& choice : *pickup)
            if (choice.IsObtained == 0) waiting.push_back(&choice);
        if (grade == topGrade && !waiting.empty()) {
            WSRecruitEquipmentPickupData& chosen = *waiting[size_t(Random::Rules().Range(0, int(waiting.size())))];
            WSItemData& item = account.GrantItem(chosen.ItemID);
            MakeAsChosen(item, chosen, *group);
            chosen.IsObtained = CRecruitEquipmentPickup::OBTAINED_STATE;
            line.ItemList.push_back(item);
        } else {
            line.ItemList.push_back(account.GrantItem(itemID));
        }
        answer.RecruitGradeList.push_back(grade);
    }
    answer.EquipRecruitSelectList = *pickup;
    RecruitMissions::CountEquipDraws(account, group->ID, plan.Draws);
    if (const int marks = plan.DrawsWithMileage(type); marks > 0) account.Grant(ASSET_TYPE::AT_EQUIP_MILEAGE, marks);

    answer.GroupID = group->ID;
    answer.RecruitBuyType = request.RecruitBuyType;
    answer.RecruitData = Counters(account, group->ID);
    answer.AssetList.push_back(account.Asset(ASSET_TYPE::AT_EQUIP_MILEAGE));
    answer.RewardList = {account.Granted(), line};
}

void RecruitMissions::RequireRoomForEquipment(Account& account) { RequireRoomForPieces(account); }

bool RecruitGoods::IsMileageProduct(const CProductTemplet& product) {
    return (product.ProductCategory == PRODUCT_CATEGORY::PC_MILEAGE &&
            product.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_CHARACTER) ||
           product.ProductCategory == PRODUCT_CATEGORY::PC_MILEAGE_EQUIP;
}

namespace {

/// A piece of this month's pick-up, made as it was chosen, for equipment mileage.
void BuyChosenPiece(Account& account, const CProductTemplet& product, CWebRES_ShopBuy& answer) {
    Require(product.ProductBuyType == PRODUCT_BUY_TYPE::PBT_EQUIP_MILEAGE, "that is no equipment mileage good");
    const auto recipe = Require(RecruitTables::Instance().GetRecruitItemRecipeTemplet(product.ProductGoodsID),
                                "the good names no piece");
    const auto* pickup = Require(EquipPickupOfThisMonth(account), "the pick-up of this month is not chosen");
    const auto chosen = std::ranges::find(*pickup, recipe->ItemID, &WSRecruitEquipmentPickupData::ItemID);
    Require(chosen != pickup->end(), "that piece is not of the pick-up");
    const auto group = Require(RecruitTables::Instance().OpenRecruitData(EQUIPMENT_SELECTION),
                               "no equipment banner is open", SYSTEM_LOG::SL_RECRUIT_INVALID_DATE);
    Require(account.Asset(ASSET_TYPE::AT_EQUIP_MILEAGE).Quantity >= product.PriceValue, "too little mileage is held",
            LocalCode::NotEnough);
    RequireRoomForPieces(account);

    answer.ProductID = product.ID;
    answer.AssetList = account.Pay(ASSET_TYPE::AT_EQUIP_MILEAGE, product.PriceValue);
    WSItemData& item = account.GrantItem(chosen->ItemID);
    MakeAsChosen(item, *chosen, *group);
    answer.GetItem = item;
}

}  // namespace

void RecruitGoods::Buy(Account& account, const CProductTemplet& product, int buyCount, CWebRES_ShopBuy& answer) {
    if (product.ProductCategory == PRODUCT_CATEGORY::PC_MILEAGE_EQUIP) {
        Require(buyCount == 1, "that is no mileage good");
        return BuyChosenPiece(account, product, answer);
    }
    const ASSET_TYPE mileage = MileageOfProduct(product.ProductBuyType);
    Require(mileage != ASSET_TYPE::AT_MAX && buyCount == 1, "that is no mileage good");
    const int hero = product.ProductGoodsID;
    Require(CharacterTables::Instance().GetCharacterTemplet(hero), "there is no such hero");
    Require(Holds(MileageHeroes(account, product.ProductBuyType), hero), "that mileage does not buy that hero now");
    Require(account.Asset(mileage).Quantity >= product.PriceValue, "too little mileage is held", LocalCode::NotEnough);

    answer.ProductID = product.ID;
    answer.AssetList = account.Pay(mileage, product.PriceValue);
    if (account.GrantCharacter(hero, std::max(1, product.ProductGoodsValue))) {
        answer.GetCharacter = *account.FindCharacterByID(hero);
        return;
    }
    const WSRewardData granted = account.Granted();
    const auto found = std::ranges::find(granted.PieceList, hero, &WSCharacterPieceData::CharID);
    answer.GetPiece = found != granted.PieceList.end() ? *found : WSCharacterPieceData{hero, product.ProductGoodsValue};
}
