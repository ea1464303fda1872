/*
 * Turns currencies, tickets, character pieces and reward types into names, descriptions, icon
 * names and colors for the UI. Currencies and tickets are looked up by position in a table, reward
 * types by searching one for a matching type. The tables hold text keys, which become words in the
 * player's language only when a getter passes them to GetML, while icon names are returned as they
 * stand. A value outside a table gets a placeholder, so the getters have an answer for it. On
 * Japanese servers the six event coins bypass the tables for icons of their own.
 */
#include "ui/display/asset_names.h"

#include "base/format.h"
#include "base/reflect.h"
#include "data/characters/character_tables.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "player/player.h"
#include "ui/display/text_colors.h"

#include <array>
#include <string_view>

namespace CUtilUI {

namespace {

// What the tables call a currency that has no words of its own.
constexpr std::string_view NoAssetName = "재화이름없음";
// A sprite that the atlases lack, so that the slot shows its placeholder.
constexpr std::string_view NoAssetIcon = "Defalut";
// Returned for a reward type that has no row in RewardIcons.
constexpr std::string_view NoRewardIcon = "Default";

// The words and the icon of one currency. Name and Desc are text keys, not the texts themselves;
// Icon is a sprite name.
struct AssetWording {
    std::string_view Name;  ///< Empty where the currency has no name.
    // May be empty even where Name is not, as for SYS_ASSET_MILEAGE_DEMIURGE; the description then
    // falls back to the placeholder name.
    std::string_view Desc;
    std::string_view Icon;
};

// By UI_ASSET_TYPE, from NONE on.
constexpr std::array<AssetWording, 57> AssetWordings = {{
    {"", "", "Defalut"},
    {"SYS_ASSET_GOLD", "SYS_DISC_ASSET_GOLD", "TI_Item_Credit"},
    {"SYS_ASSET_CRISTAL", "SYS_DISC_ASSET_CRISTAL", "TI_Item_Cristal_Cash"},
    {"SYS_ASSET_CHAR_EXP", "SYS_DISC_ASSET_CHAR_EXP", "TI_Item_Character_EXP"},
    {"SYS_ASSET_ACC_EXP", "SYS_DISC_ASSET_ACC_EXP", "TI_Item_Account_EXP"},
    {"", "", "TI_Item_Stamina"},
    {"SYS_EARLY_CLAER_CREDIT", "SYS_DISC_EARLY_CLAER_CREDIT", "GD_Item_Turn"},
    {"SYS_KILL_GOLDMASK_CREDIT", "SYS_DISC_KILL_GOLDMASK_CREDIT", "GD_Item_GoldMask"},
    {"", "", "Defalut"},
    {"", "", "Defalut"},
    {"SYS_DIALY_BONUS_CREDIT", "SYS_DISC_DIALY_BONUS_CREDIT", "TI_Item_Credit"},
    {"SYS_ASSET_FRIENDSHIP", "SYS_DISC_ASSET_FRIENDSHIP", "TI_Item_FriendPoint"},
    {"SYS_ASSET_FACILITY", "SYS_DISC_ASSET_FACILITY", "TI_Item_Facility"},
    {"SYS_ASSET_GUILD_COIN", "SYS_DISC_GUILD_COIN", "TI_Item_Guild_Coin"},
    {"SYS_ASSET_GUILD_MEDAL", "SYS_DISC_GUILD_MEDAL", "TI_Item_Guild_Medal"},
    {"SYS_ASSET_EVENT_COIN_1", "SYS_DISC_EVENT_COIN_1", "TI_Item_Event_Coin_01"},
    {"SYS_ASSET_EVENT_COIN_2", "SYS_DISC_EVENT_COIN_2", "TI_Item_Event_Coin_02"},
    {"SYS_ASSET_EVENT_COIN_3", "SYS_DISC_EVENT_COIN_3", "TI_Item_Event_Coin_03"},
    {"SYS_ASSET_EVENT_COIN_4", "SYS_DISC_EVENT_COIN_4", "TI_Item_Event_Coin_04"},
    {"SYS_ASSET_EVENT_COIN_5", "SYS_DISC_EVENT_COIN_5", "TI_Item_Event_Coin_05"},
    {"SYS_ASSET_EVENT_COIN_6", "SYS_DISC_EVENT_COIN_6", "TI_Item_Event_Coin_06"},
    {"SYS_ASSET_PVP_POINT", "SYS_DISC_PVP_POINT", "TI_Item_PVP_Medal"},
    {"SYS_ASSET_MILEAGE", "SYS_DISC_ASSET_MILEAGE", "TI_Item_Mileage"},
    {"SYS_ASSET_MEMORY_STAR", "SYS_DISC_ASSET_MEMORY_STAR", "TI_Item_Memory_Of_Star"},
    {"SYS_ASSET_DEMIURGE", "SYS_DISC_ASSET_DEMIURGE", "TI_Item_Recruit_Special_001"},
    {"SYS_ASSET_MILEAGE_DEMIURGE", "", "Defalut"},
    {"SYS_ASSET_RESEARCH", "SYS_DISC_ASSET_RESEARCH", "TI_Item_Research_Point"},
    {"SYS_ASSET_PVP_LEAGUE_POINT", "SYS_DISC_ASSET_PVP_LEAGUE_POINT", "TI_League_Point"},
    {"SYS_ASSET_PVP_LEAGUE_MEDAL", "SYS_DISC_ASSET_PVP_LEAGUE_MEDAL", "TI_League_Medal"},
    {"SYS_ASSET_MILEAGE_ELEMENT", "", "TI_Item_Mileage_Element"},
    {"SYS_ASSET_ALWAYS_EVENT_COIN_1", "SYS_DISC_ALWAYS_EVENT_COIN_1", "TI_Item_AlwaysEvent_Coin_01"},
    {"SYS_ASSET_DEMIURGE_FREE", "SYS_DISC_ASSET_DEMIURGE_FREE", "TI_Item_Recruit_Special_001_NonMileage"},
    {"SYS_ASSET_REMAINS", "SYS_DISC_ASSET_REMAINS", "TI_Item_Remains"},
    {"SYS_ASSET_EVENT_COIN_NORMAL", "SYS_DISC_EVENT_COIN_NORMAL", "TI_Item_Event_Asset_01"},
    {"SYS_ASSET_EVENT_BOSS_COIN", "SYS_DISC_EVENT_BOSS_COIN", "TI_Item_BossEvent_Coin_01"},
    {"SYS_ASSET_EFFECTION", "SYS_DISC_ASSET_EFFECTION", "TI_Item_CustomCraft_Addition"},
    {"SYS_ASSET_MILEAGE_SEASONAL", "SYS_DISC_ASSET_SEASONAL_MILEAGE", "TI_Item_Mileage_Seasonal"},
    {"SYS_ASSET_WORLD_BOSS_COIN", "SYS_DISC_WORLD_BOSS_COIN", "TI_Item_World_Boss"},
    {"SYS_ASSET_TOWER_COIN", "SYS_DISC_TOWER_COIN", "TI_Item_Tower_Coin_01"},
    {"SYS_ASSET_EVENT_BINGO", "SYS_DISC_EVENT_BINGO", "TI_Item_Dice"},
    {"SYS_ASSET_MILEAGE_TELVA_FES", "SYS_DISC_ASSET_TELVA_FES_MILEAGE", "TI_Item_Mileage_Seasonal"},
    {"SYS_ASSET_ADVENTURE_LICENSE", "SYS_DISC_ADVENTURE_LICENSE", "TI_Licence"},
    {"SYS_ASSET_MILEAGE_CUSTOM_PICKUP", "SYS_DISC_ASSET_CUSTOM_MILEAGE", "TI_Item_Mileage_Element"},
    {"SYS_ASSET_IRREGULAR_CHASE_1", "SYS_DISC_IRREGULAR_CHASE_1", "TI_Item_Irregular_01"},
    {"SYS_ASSET_IRREGULAR_CHASE_2", "SYS_DISC_IRREGULAR_CHASE_2", "TI_Item_Irregular_02"},
    {"SYS_ASSET_IRREGULAR_CHASE_3", "SYS_DISC_IRREGULAR_CHASE_3", "TI_Item_Irregular_03"},
    {"SYS_ASSET_IRREGULAR_CHASE_4", "SYS_DISC_IRREGULAR_CHASE_4", "TI_Item_Irregular_04"},
    {"SYS_ASSET_IRREGULAR_INFILTRATE", "SYS_DISC_IRREGULAR_INFILTRATE", "TI_Item_Karen"},
    {"SYS_ASSET_MONAD_GATE_ARTIFACT_ASSET_1", "SYS_DISC_MONAD_GATE_ARTIFACT_ASSET_1", "TI_Item_Monad_Cube"},
    {"SYS_ASSET_MONAD_GATE_ENHANCE_ASSET_1", "SYS_DISC_MONAD_GATE_ENHANCE_ASSET_1", "TI_Item_Monad_Piece"},
    {"SYS_ARCADE_COIN_NAME", "SYS_ARCADE_COIN_DESC", "TI_Web_Event_Coin"},
    {"SYS_ASSET_FREE_CRYSTAL", "SYS_DISC_ASSET_CRISTAL", "TI_Item_Cristal"},
    {"SYS_ASSET_ALWAYS_EVENT_COIN_2", "SYS_DISC_ALWAYS_EVENT_COIN_2", "TI_Item_AlwaysEvent_Coin_02"},
    {"SYS_ASSET_ALWAYS_EVENT_COIN_3", "SYS_DISC_ALWAYS_EVENT_COIN_3", "TI_Item_AlwaysEvent_Coin_03"},
    {"SYS_ASSET_ALWAYS_EVENT_COIN_4", "SYS_DISC_ALWAYS_EVENT_COIN_4", "TI_Item_AlwaysEvent_Coin_04"},
    {"SYS_ASSET_REALTIME_PVP_MEDAL", "SYS_DISC_ASSET_REALTIME_PVP_MEDAL", "TI_LivePvp_Coin"},
    // The equipment recruit draws its own coin; none of the thumbnails has it.
    {"SYS_EQUIP_GACHA_MILEAGE_COST", "SYS_EQUIP_GACHA_MILEAGE_COST_DESC", "Defalut"},
}};

// The enum's value is the row number, so the rows must stay in the enum's order: value 1 gives the
// gold row and value 56 the last. A currency without words still needs its row, as rows 8 and 9
// show, or all later ones would move up by one. Values from 57 on give null, and so would a
// negative one, which turns into a very large number when made a size_t.
const AssetWording* FindWording(UI_ASSET_TYPE asset) {
    const auto index = size_t(asset);
    return index < AssetWordings.size() ? &AssetWordings[index] : nullptr;
}

// An empty key never reaches GetML; the placeholder name is returned as it is, without
// translation.
std::string TextOrNoName(std::string_view key) { return key.empty() ? std::string(NoAssetName) : GetML(key); }

// Event coins of the first six kinds have their own look in Japan.
constexpr std::string_view JapaneseEventCoinIcons[] = {
    "TI_Item_Event_Coin_01_JPN", "TI_Item_Event_Coin_02_JPN", "TI_Item_Event_Coin_03_JPN",
    "TI_Item_Event_Coin_04_JPN", "TI_Item_Event_Coin_05_JPN", "TI_Item_Event_Coin_06_JPN",
};

/// `index` counts from 0.
std::string RegionalEventCoinIcon(int index) { return std::string(JapaneseEventCoinIcons[size_t(index)]); }

// Decided by the server's region, not by the language the player has chosen.
bool IsJapan() { return CPlayer::ServerRegion == REGION_TYPE::JPN; }

// Ties one reward type to its sprite name.
struct RewardIcon {
    UI_REWARD_ITEM_TYPE Type;
    std::string_view Icon;
};

// Searched by type, so the order of the rows is free, unlike in AssetWordings. If a type were
// listed twice, the first row would win. Several types may share an icon: UIT_MILEAGE and
// UIT_DEMIURGE_MILEAGE both give TI_Item_Mileage.
constexpr RewardIcon RewardIcons[] = {
    {UI_REWARD_ITEM_TYPE::UIT_CREDIT, "TI_Item_Credit"},
    {UI_REWARD_ITEM_TYPE::UIT_CRISTAL, "TI_Item_Cristal_Cash"},
    {UI_REWARD_ITEM_TYPE::UIT_CHAR_EXP, "TI_Item_Character_EXP"},
    {UI_REWARD_ITEM_TYPE::UIT_ACC_EXP, "TI_Item_Account_EXP"},
    {UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, "GC_Item_Piece"},
    {UI_REWARD_ITEM_TYPE::UIT_PVP, "TI_Item_PVP_Medal"},
    {UI_REWARD_ITEM_TYPE::UIT_EARLY_CLAER_CREDIT, "GD_Item_Turn"},
    {UI_REWARD_ITEM_TYPE::UIT_KILL_GOLD_MASK, "GD_Item_GoldMask"},
    {UI_REWARD_ITEM_TYPE::UIT_KILL_EXP, "ED_Item_Potion"},
    {UI_REWARD_ITEM_TYPE::UIT_KILL_BOSSEXP, "ED_Item_Box"},
    {UI_REWARD_ITEM_TYPE::UIT_DIALY_BONUS, "TI_Item_Credit"},
    {UI_REWARD_ITEM_TYPE::UIT_TICKET_STAMINA, "TI_Item_Stamina"},
    {UI_REWARD_ITEM_TYPE::UIT_TICKET_GOLD, "TI_Item_Ticket_Gold"},
    {UI_REWARD_ITEM_TYPE::UIT_TICKET_EXP, "TI_Item_Ticket_Exp"},
    {UI_REWARD_ITEM_TYPE::UIT_TICKET_WEEK, "TI_Item_Ticket_Week"},
    {UI_REWARD_ITEM_TYPE::UIT_FRIENDSHIP, "TI_Item_FriendPoint"},
    {UI_REWARD_ITEM_TYPE::UIT_MISSION_POINT, "TI_Item_MissionPoint"},
    {UI_REWARD_ITEM_TYPE::UIT_MISSION_POINT2, "TI_Item_MissionPoint_2"},
    {UI_REWARD_ITEM_TYPE::UIT_FACILITY, "TI_Item_Facility"},
    {UI_REWARD_ITEM_TYPE::UIT_TICKET_PVP, "TI_Item_Ticket_PVP"},
    {UI_REWARD_ITEM_TYPE::UIT_PUBLIC_PIECE, "GC_Item_Piece"},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN1, "TI_Item_Event_Coin_01"},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN2, "TI_Item_Event_Coin_02"},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN3, "TI_Item_Event_Coin_03"},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN4, "TI_Item_Event_Coin_04"},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN5, "TI_Item_Event_Coin_05"},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN6, "TI_Item_Event_Coin_06"},
    {UI_REWARD_ITEM_TYPE::UIT_ALWAYSEVENT_COIN1, "TI_Item_AlwaysEvent_Coin_01"},
    {UI_REWARD_ITEM_TYPE::UIT_BATTLEPASS_COIN, "TI_Item_Battlepass_Coin"},
    {UI_REWARD_ITEM_TYPE::UIT_MILEAGE, "TI_Item_Mileage"},
    {UI_REWARD_ITEM_TYPE::UIT_MEMORY_STAR, "TI_Item_Memory_Of_Star"},
    {UI_REWARD_ITEM_TYPE::UIT_DEMIURGE, "TI_Item_Recruit_Special_001"},
    {UI_REWARD_ITEM_TYPE::UIT_DEMIURGE_MILEAGE, "TI_Item_Mileage"},
    {UI_REWARD_ITEM_TYPE::UIT_SEASONAL_MILEAGE, "TI_Item_Mileage_Seasonal"},
    {UI_REWARD_ITEM_TYPE::UIT_RESEARCH, "TI_Item_Research_Point"},
    {UI_REWARD_ITEM_TYPE::UIT_PVP_LEAGUE_POINT, "TI_League_Point"},
    {UI_REWARD_ITEM_TYPE::UIT_PVP_LEAGUE_MEDAL, "TI_League_Medal"},
    {UI_REWARD_ITEM_TYPE::UIT_EFFECTION, "TI_Item_CustomCraft_Addition"},
    {UI_REWARD_ITEM_TYPE::UIT_ELEMENTAL_MILEAGE, "TI_Item_Mileage_Element"},
    {UI_REWARD_ITEM_TYPE::UIT_DEMIURGE_FREE, "TI_Item_Recruit_Special_001_NonMileage"},
    {UI_REWARD_ITEM_TYPE::UIT_WORLD_BOSS_COIN, "TI_Item_World_Boss"},
    {UI_REWARD_ITEM_TYPE::UIT_TOWER_COIN, "TI_Item_Tower_Coin_01"},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_GAME1, "TI_Item_Dice"},
    {UI_REWARD_ITEM_TYPE::UIT_TELVA_FES_MILEAGE, "TI_Item_Mileage_Seasonal"},
    {UI_REWARD_ITEM_TYPE::UIT_ADVENTRUE_LICENSE, "TI_Licence"},
    {UI_REWARD_ITEM_TYPE::UIT_CUSTOM_MILEAGE, "TI_Item_Mileage_Element"},
    {UI_REWARD_ITEM_TYPE::UIT_CRISTAL_FREE, "TI_Item_Cristal"},
    {UI_REWARD_ITEM_TYPE::UIT_ALWAYSEVENT_COIN2, "TI_Item_AlwaysEvent_Coin_02"},
    {UI_REWARD_ITEM_TYPE::UIT_ALWAYSEVENT_COIN3, "TI_Item_AlwaysEvent_Coin_03"},
    {UI_REWARD_ITEM_TYPE::UIT_ALWAYSEVENT_COIN4, "TI_Item_AlwaysEvent_Coin_04"},
    {UI_REWARD_ITEM_TYPE::UIT_TICKET_FARMING, "TI_Item_Ticket_Week"},
    {UI_REWARD_ITEM_TYPE::UIT_EQUIP_MILEAGE, "TI_Item_Recruit_Equip_01"},
    {UI_REWARD_ITEM_TYPE::UIT_PVP_REAL, "TI_LivePvp_Coin"},
    {UI_REWARD_ITEM_TYPE::UIT_REMAINS, "TI_Item_Remains"},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN_NORMAL, "TI_Item_Event_Asset_01"},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_BOSS_COIN, "TI_Item_BossEvent_Coin_01"},
    {UI_REWARD_ITEM_TYPE::UIT_AT_IRREGULAR_CHASE_1, "TI_Item_Irregular_01"},
    {UI_REWARD_ITEM_TYPE::UIT_AT_IRREGULAR_CHASE_2, "TI_Item_Irregular_02"},
    {UI_REWARD_ITEM_TYPE::UIT_AT_IRREGULAR_CHASE_3, "TI_Item_Irregular_03"},
    {UI_REWARD_ITEM_TYPE::UIT_AT_IRREGULAR_CHASE_4, "TI_Item_Irregular_04"},
    {UI_REWARD_ITEM_TYPE::UIT_AT_IRREGULAR_INFILTRATE, "TI_Item_Karen"},
    {UI_REWARD_ITEM_TYPE::UIT_AT_MONAD_GATE_ARTIFACT_ASSET_1, "TI_Item_Monad_Cube"},
    {UI_REWARD_ITEM_TYPE::UIT_AT_MONAD_GATE_ENHANCE_ASSET_1, "TI_Item_Monad_Piece"},
    {UI_REWARD_ITEM_TYPE::UIT_ARCADE_ASSET, "TI_Web_Event_Coin"},
    {UI_REWARD_ITEM_TYPE::UIT_GUILD_COIN, "TI_Item_Guild_Coin"},
    {UI_REWARD_ITEM_TYPE::UIT_GUILD_MEDAL, "TI_Item_Guild_Medal"},
    {UI_REWARD_ITEM_TYPE::UIT_TICKET_GUILD_DUNGEON, "TI_Item_Ticket_Guild_Dungeon"},
    {UI_REWARD_ITEM_TYPE::UIT_TICKET_GUILD_RAID, "TI_Item_Ticket_Guild_Raid"},
    {UI_REWARD_ITEM_TYPE::UIT_TICKET_TOWER_VERY_HARD, "TI_Tower_Ticket_01"},
    {UI_REWARD_ITEM_TYPE::UIT_TICKET_IRREGULAR_CHASE, "TI_Item_Irregular_Stamina"},
};

// The text keys of one ticket's name and description. Tickets have no icon here; theirs are found
// by reward type in RewardIcons.
struct TicketWording {
    std::string_view Name;
    std::string_view Desc;
};

// By TICKET_TYPE.
constexpr TicketWording TicketWordings[] = {
    {"SYS_PGT_TICKET", "SYS_DISC_TICKET_STAMINA"},
    {"SYS_ASSET_TICKET_GOLD", "SYS_DISC_TICKET_GOLD"},
    {"SYS_ASSET_TICKET_EXP", "SYS_DISC_TICKET_EXP"},
    {"SYS_ASSET_TICKET_WEEK", "SYS_DISC_TICKET_WEEK"},
    {"SYS_ASSET_TICKET_PVP", "SYS_DISC_TICKET_PVP"},
    {"SYS_ASSET_TICKET_GUILD_DUNGEON", "SYS_DISC_TICKET_GUILD_DUNGEON"},
    {"SYS_ASSET_TICKET_GUILD_RAID", "SYS_DISC_TICKET_GUILD_RAID"},
    {"SYS_ASSET_TICKET_TOWER_VERY_HARD", "SYS_DISC_TICKET_TOWER_VERY_HARD"},
    {"SYS_ASSET_TICKET_IRREGULAR_CHASE", "SYS_DISC_TICKET_IRREGULAR_CHASE"},
    {"SYS_ASSET_TICKET_FARMING", "SYS_DISC_TICKET_FARMING"},
};

// The ticket's value is the row number: 4 gives the PVP keys. The bound follows the table's own
// length, so a ticket added at the end of the enum needs only a new last row. A value past the ten
// rows gives null, which the callers replace with a fixed key.
const TicketWording* FindTicket(TICKET_TYPE ticket) {
    const auto index = size_t(ticket);
    return index < std::size(TicketWordings) ? &TicketWordings[index] : nullptr;
}

// Builds a piece's name by putting the character's name into the text behind `formatKey`. Both
// kinds of piece come through here and differ only in that key.
std::string PieceNameWith(std::string_view formatKey, int characterID) {
    const Row<CCharacterTemplet> character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    // An unknown character gives an empty string, not a placeholder name.
    if (!character) return {};
    // Where the tables say that the nickname is visible, its key is made from the id: character 12
    // uses "12_SubNickName". Otherwise the character's ordinary name key is used.
    const std::string name = CharacterTables::Instance().GetCharacterVisibleNickNameByID(characterID)
                                 ? GetML(Format("{0}_SubNickName", characterID))
                                 : GetML(character->NameIDSymbol);
    return GetML(formatKey, name);
}

}  // namespace

// Both a currency outside the table and one with an empty name key end at the same placeholder, so
// a caller cannot tell the two apart.
std::string GetAssetName(UI_ASSET_TYPE asset) {
    const AssetWording* wording = FindWording(asset);
    return wording ? TextOrNoName(wording->Name) : std::string(NoAssetName);
}

// Converts to the UI's own currency type first, because the table's rows follow that enum and not
// this one.
std::string GetAssetName(ASSET_TYPE asset) { return GetAssetName(CExtension::ConvertToUIAssetType(asset)); }

// Without a description the placeholder for a missing name is returned, even when the currency
// itself has a name.
std::string GetAssetDescription(UI_ASSET_TYPE asset) {
    const AssetWording* wording = FindWording(asset);
    return wording ? TextOrNoName(wording->Desc) : std::string(NoAssetName);
}

std::string GetTicketName(TICKET_TYPE ticket) {
    const TicketWording* wording = FindTicket(ticket);
    // The fallback goes through GetML like any other key.
    return GetML(wording ? wording->Name : "ID Empty");
}

std::string GetTicketDescription(TICKET_TYPE ticket) {
    const TicketWording* wording = FindTicket(ticket);
    return GetML(wording ? wording->Desc : "ID Empty");
}

// The name of an ordinary piece; GetBreakPieceName does the same with the break piece's key.
std::string GetPieceName(int characterID) { return PieceNameWith("SYS_CHARACTER_PIECE_NAME", characterID); }

std::string GetBreakPieceName(int characterID) {
    return PieceNameWith("SYS_ASSET_CHARACTER_BREAK_PIECE_NAME", characterID);
}

// Gives the icon of a reward whose type alone decides it. The regional coins come first, then the
// table, and a type found in neither is logged and gets the default icon.
std::string GetFixedRewardIconName(UI_REWARD_ITEM_TYPE type) {
    using enum UI_REWARD_ITEM_TYPE;
    // Must come before the search, since RewardIcons also lists the six event coins and would
    // return their common icons. The range test and the subtraction rely on the six values being
    // consecutive: UIT_EVENT_COIN3 less UIT_EVENT_COIN1 is 2, which picks the icon ending in
    // 03_JPN.
    if (IsJapan() && type >= UIT_EVENT_COIN1 && type <= UIT_EVENT_COIN6)
        return RegionalEventCoinIcon(int(type) - int(UIT_EVENT_COIN1));
    for (const RewardIcon& entry : RewardIcons)
        if (entry.Type == type) return std::string(entry.Icon);
    CDebug::LogError("Not Found Type : " + EnumName(type));
    return std::string(NoRewardIcon);
}

// The same choice for a currency, but read by position from AssetWordings. Here an unknown value
// gets the placeholder icon without a log entry.
std::string GetFixedRewardIconName(UI_ASSET_TYPE asset) {
    using enum UI_ASSET_TYPE;
    // These six values must be consecutive as well: EVENT_COIN4 gives index 3 and so the icon
    // ending in 04_JPN. Other event coins, such as the always-event ones, keep their table icon in
    // every region.
    if (IsJapan() && asset >= EVENT_COIN1 && asset <= EVENT_COIN6)
        return RegionalEventCoinIcon(int(asset) - int(EVENT_COIN1));
    const AssetWording* wording = FindWording(asset);
    return std::string(wording ? wording->Icon : NoAssetIcon);
}

// The sprite name for a character class; a class not listed gets "Default".
std::string GetFixedClassIconName(CHARACTER_CLASS_TYPE type) {
    using enum CHARACTER_CLASS_TYPE;
    switch (type) {
        case CCT_DEFENDER: return "TI_Class_Defender";
        case CCT_ATTACKER: return "TI_Class_Attacker";
        case CCT_RANGER: return "TI_Class_Ranger";
        case CCT_MAGE: return "TI_Class_Mage";
        case CCT_PRIEST: return "TI_Class_Priest";
        default: return "Default";
    }
}

// Only the core fusion material has a top menu icon. For other sub-types the name is empty, so
// callers have to expect that.
std::string GetItemTopMenuIconName(ITEM_SUB_TYPE subType) {
    return subType == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_CORE_FUSION ? "CM_TopMenu_CoreMerged" : "";
}

// The sprite name of a character's piece, not its displayed name, which GetPieceName gives. It is
// formed without looking the character up, so 12 gives "HI_Piece_12" whether or not such a
// character exists.
std::string GetCharacterPieceName(int characterID) { return Format("HI_Piece_{0}", characterID); }

// White when the player holds enough, and the shared warning color for amounts that fall short.
Color GetAssetValueColor(bool isEnough) { return isEnough ? Color::White : TEXT_ITEM_NOTENOUGH_COLOR; }

// Translates the currency of a price into the reward type that stands for it, which
// GetFixedRewardIconName can then turn into an icon. A currency not listed gives UIT_NONE; that
// type has no row in RewardIcons, so asking for its icon logs an error and returns the default.
UI_REWARD_ITEM_TYPE ToUIRewardType(PRODUCT_BUY_TYPE currency) {
    using enum UI_REWARD_ITEM_TYPE;
    switch (currency) {
        case PRODUCT_BUY_TYPE::PBT_GOLD: return UIT_CREDIT;
        // Crystals split in two here: the plain price maps to the free kind with the icon
        // TI_Item_Cristal, while PBT_CRYSTAL_PAID maps to UIT_CRISTAL with TI_Item_Cristal_Cash.
        // Swapping them would show the wrong crystal beside a price.
        case PRODUCT_BUY_TYPE::PBT_CRYSTAL: return UIT_CRISTAL_FREE;
        case PRODUCT_BUY_TYPE::PBT_FRIENDSHIP: return UIT_FRIENDSHIP;
        case PRODUCT_BUY_TYPE::PBT_PVP: return UIT_PVP;
        case PRODUCT_BUY_TYPE::PBT_CRYSTAL_PAID: return UIT_CRISTAL;
        case PRODUCT_BUY_TYPE::PBT_PVP_REAL: return UIT_PVP_REAL;
        case PRODUCT_BUY_TYPE::PBT_CHARACTER_PIECE: return UIT_CHARACTER_PIECE;
        default: return UIT_NONE;
    }
}

}  // namespace CUtilUI
