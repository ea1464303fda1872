// The profile, the teams, the options and the tickets.

#include "base/strings.h"
#include "base/unicode.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "foundation/conversions.h"
#include "player/user/user_messages.h"
#include "server/battle_bounds.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/items.h"
#include "server/published_text.h"

#include <algorithm>

namespace {

constexpr uint8_t UnsavedDeckNumber = 255;

/// A team's places, as the team window lists them.
constexpr size_t TeamPlaces = 4;

/// The lobby shows three characters, each placed by three coordinates and turned by one angle in whole degrees; the
/// game writes each coordinate in at most six characters.
constexpr size_t LobbyPlaces = 3;
constexpr size_t LobbyCoordinateLength = 6;
constexpr int LobbyLargestAngle = 360;
constexpr int LobbyPresets = 5;

/// The game names a new player after itself, and a player who still holds such a name renames for free: so no name
/// that a player chooses may hold it.
bool HoldsTheGamesName(std::string_view name) { return Contains(ToLowerAscii(name), "telvaran"); }

/// The client refuses a lone Korean consonant or vowel, which counts as a letter.
bool HoldsIncompleteHangul(std::string_view name) {
    return std::ranges::any_of(ToUtf32(name), [](char32_t c) { return c >= 0x3130 && c <= 0x318F; });
}

/// The product that a new name is, as the client shows its price; the game's setting when there is none.
int RenamePrice() {
    const auto product =
        ProductTables::Instance().GetProductTempletTypeFirst(PRODUCT_GOODS_TYPE::PGT_ACCOUNT_CHANGE_NAME);
    return product ? product->PriceValue
                   : GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::NICKNAME_CHANGE_CRYSTAL_COST);
}

/// A lobby's background or music: none, or a resource of that kind that the player may use. Every player has the
/// basic ones; one that is sold or that a mission's reward brings must be in the account; a tale's picture is the
/// player's once the tale has been played to its end, and a story's once its dungeon has been won.
void RequireLobbyResource(Account& account, int id, bool music) {
    if (id == 0) return;
    const auto resource =
        Require(ItemTables::Instance().GetLobbyCustomResourceTemplet(id), "there is no such resource");
    Require((resource->Type == LobbyCustomResourceType::LRT_BGM) == music, "the resource is of another kind");
    if (resource->Type == LobbyCustomResourceType::LRT_SIDESTORY) {
        Require(IsSideStoryWon(account.Get<DungeonRunRecord>(), resource->SideStoryID), "the tale is not played out");
        return;
    }
    if (resource->Type == LobbyCustomResourceType::LRT_STORY) {
        const auto& clears = account.Get<DungeonRunRecord>().Clears;
        Require(resource->DungeonID == 0 || std::ranges::any_of(clears,
                                                                [&](const WSDungeonData& clear) {
                                                                    return clear.DungeonID == resource->DungeonID &&
                                                                           clear.ClearCount > 0;
                                                                }),
                "the story has not come that far");
        return;
    }
    if (resource->Type == LobbyCustomResourceType::LRT_EVENT) return;
    // A mission's background is the player's once its reward has brought it, like a bought one.
    const bool owned = std::ranges::count(account.Get<WardrobeRecord>().LobbyResources, id) > 0;
    Require(resource->BasicPlacement || owned, "the resource is not owned");
}

}  // namespace

HANDLE(CWebREQ_UserTicketRestore) { answer.TicketData = account.Ticket(TICKET_TYPE(request.TicketType)); }

HANDLE(CWebREQ_UserLevelUp) {
    Require(request.Level <= account.Level(), "the level has not been reached", SYSTEM_LOG::SL_USER_LEVELUP_1);
    for (int& level = account.Get<ProfileRecord>().RewardedLevel; level < request.Level;)
        account.Grant(TICKET_TYPE::TICKET_STAMINA, GrowthTables::Instance().GetExpAccountTemplet(++level)->AddStamina);
    answer.TicketData = account.Ticket(TICKET_TYPE::TICKET_STAMINA);
}

HANDLE(CWebREQ_UserHeroName) {
    const std::string name = PublishedBase64(request.HeroName, TextRules::HeroName);
    Require(!HoldsIncompleteHangul(name), "the name holds an incomplete letter");
    Require(!HoldsTheGamesName(name), "the game's own name is kept for the names that it gives");
    for (const int64_t uid : account.All.UIDs()) {
        Require(account.All.Of(uid).Info().HeroName != request.HeroName, "the name is taken",
                SYSTEM_LOG::SL_USER_DUPLICATE_HERO_NAME);
    }

    // The name that the game gave is free to change, once.
    if (!HoldsTheGamesName(CExtension::DecodeBase64(account.Info().HeroName))) answer.useAsset = RenamePrice();
    account.Pay(ASSET_TYPE::AT_CRYSTAL, answer.useAsset);
    account.Info().HeroName = request.HeroName;
    answer.Asset_1 = account.Asset(ASSET_TYPE::AT_CRYSTAL).Quantity;
    answer.Asset_2 = account.Asset(ASSET_TYPE::AT_CRYSTAL_FREE).Quantity;
}

HANDLE(CWebREQ_UserIntroduce) {
    PublishedBase64(request.Introduce, TextRules::Greeting);
    answer.Introduce = account.Info().Introduce = request.Introduce;
}

HANDLE(CWebREQ_UserBirthday) {
    Require(DateTime::Parse(request.Birthday), "the birthday is no date", SYSTEM_LOG::SL_USER_BIRTHDAY_1);
    const auto kept = DateTime::Parse(account.Info().Birthday);
    Require(!kept || kept->Year() < 2000, "the birthday is set once", SYSTEM_LOG::SL_USER_BIRTHDAY_2);
    account.Info().Birthday = request.Birthday;
}

HANDLE(CWebREQ_UserChangeTitle) {
    if (request.TitleID != 0) {
        const WSUserTitleData* owned =
            FindEntry(account.Get<WardrobeRecord>().Titles, &WSUserTitleData::TitleID, request.TitleID);
        Require(owned, "the title is not owned");
        const auto expiry = DateTime::Parse(owned->ExpiryTime);
        Require(!expiry || *expiry > ServerClock::Now(), "the title has expired");
    }
    account.Info().TitleID = request.TitleID;
}

HANDLE(CWebREQ_FrameUpdate) {
    const auto frame = Require(ItemTables::Instance().GetFrameTemplet(request.FrameID), "there is no such frame");
    const WSUserFrameData* owned =
        FindEntry(account.Get<WardrobeRecord>().Frames, &WSUserFrameData::FrameID, frame->ID);
    Require(frame->BasicFrame || owned, "the frame is not owned");
    if (!frame->BasicFrame && frame->Period != 0) {
        const auto until = DateTime::Parse(owned->ExpiryTime);
        Require(until && *until > ServerClock::Now(), "the frame has expired");
    }
    account.Info().FrameID = frame->ID;
}

HANDLE(CWebREQ_FavoriteCharacterUpdate) {
    const int id = ParseInt(request.CharID).value_or(0);
    const auto& owned = account.Get<RosterRecord>().Characters;
    Require(id != 0 && (account.FindCharacterByID(id) || FindEntry(owned, &WSCharacterData::FusionCharID, id)),
            "the character is not owned", SYSTEM_LOG::SL_USER_FAVORITE_CHARACTER_1);
    account.Info().FavoriteCharID = id;
}

HANDLE(CWebREQ_UserDeckUpdate) {
    const int teams = ServerSlots::Count(account, SLOT_TYPE::ST_DECK);
    for (const WSDeckData& deck : request.DeckList) {
        Require(deck.Num < teams || deck.Num == UnsavedDeckNumber, "the player has no team of that number",
                SYSTEM_LOG::SL_USER_DECK_UPDATE_1);
        // Empty places are "0", or "" where a supporter stood.
        const BattleBounds::Team members =
            BattleBounds::FixTeam(account, deck.CharList, TeamPlaces, SYSTEM_LOG::SL_USER_DECK_UPDATE_1, true);
        Require(deck.CharList.size() <= TeamPlaces, "a team has four places", SYSTEM_LOG::SL_USER_DECK_UPDATE_1);
        if (!deck.DeckName.empty()) PublishedBase64(deck.DeckName, TextRules::DeckName);
        if (deck.Num == UnsavedDeckNumber) continue;
        WSDeckData& kept = EnsureEntry(account.Get<RosterRecord>().Decks, &WSDeckData::Num, deck.Num) = deck;
        // A supporter's place is kept empty as the game reads an empty place back.
        std::ranges::replace(kept.CharList, std::string(), std::string("0"));
        kept.BattlePower = BattleBounds::TeamPower(account, members);
    }
}

HANDLE(CWebREQ_OptionUpdate) {
    std::vector<uint8_t>& options = account.Get<ProfileRecord>().Options;
    // An account that has changed none holds the defaults that the game shows: new equipment locked, nothing pushed.
    if (options.empty()) options = {1, 0, 0};
    options.resize(EnumValues<USER_OPTION_TYPE>().size());
    for (const WSOptionUpdate& update : request.UserOptionTypeList) {
        Require(IsDefined(USER_OPTION_TYPE(update.OptionType)), "there is no such option");
        Require(update.Value == 0 || update.Value == 1, "an option is on or off");
        options.at(update.OptionType) = uint8_t(update.Value);
    }
}

// The sum that other players see is the server's own, of the heroes that the player holds: the report only says when
// to figure it again.
HANDLE(CWebREQ_UserBattlePower) {
    BattleBounds::Team heroes;
    for (const WSCharacterData& hero : account.Get<RosterRecord>().Characters) heroes.push_back(hero.CharUID);
    account.Info().BattlePower = BattleBounds::TeamPower(account, heroes);
}

HANDLE(CWebREQ_LobbySave) {
    const WSLobbyCustomData& lobby = request.SaveLobbyData;
    Require(lobby.Num >= 1 && lobby.Num <= LobbyPresets, "there is no such lobby preset");
    Require(lobby.IsUse == 0 || lobby.IsUse == 1, "a preset is in use or not");
    Require(lobby.CharIDs.size() <= LobbyPlaces && lobby.CharacterRotations.size() <= LobbyPlaces &&
                lobby.CharacterMovePositions.size() <= LobbyPlaces * 3,
            "the lobby has three places");
    for (const int id : lobby.CharIDs)
        Require(id == 0 || CharacterTables::Instance().GetCharacterTemplet(id), "there is no such character");
    for (const std::string& coordinate : lobby.CharacterMovePositions)
        Require(coordinate.size() <= LobbyCoordinateLength, "the game writes a coordinate in six characters");
    for (const int angle : lobby.CharacterRotations)
        Require(std::abs(angle) <= LobbyLargestAngle, "an angle is within a turn");
    RequireLobbyResource(account, lobby.SelectBGID, false);
    RequireLobbyResource(account, lobby.SelectBGMID, true);

    auto& lobbies = account.Get<WardrobeRecord>().Lobbies;
    if (lobby.IsUse) {
        for (WSLobbyCustomData& kept : lobbies) kept.IsUse = 0;
    }
    EnsureEntry(lobbies, &WSLobbyCustomData::Num, lobby.Num) = lobby;
}

HANDLE(CWebREQ_ResetMarathon) { account.All.Restart(account); }
