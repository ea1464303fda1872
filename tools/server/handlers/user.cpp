// The profile, the teams, the options and the tickets.

#include "base/strings.h"
#include "base/unicode.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "foundation/conversions.h"
#include "player/user/user_messages.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/published_text.h"

#include <algorithm>

namespace {

constexpr uint8_t UnsavedDeckNumber = 255;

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
    RosterRecord& roster = account.Get<RosterRecord>();
    for (const WSDeckData& deck : request.DeckList) {
        for (const std::string& member : deck.CharList) {
            Require(member == "0" || FindEntry(roster.Characters, &WSCharacterData::CharUID, ReadUID(member)),
                    "a member is not owned", SYSTEM_LOG::SL_USER_DECK_UPDATE_1);
        }
        if (!deck.DeckName.empty()) PublishedBase64(deck.DeckName, TextRules::DeckName);
        if (deck.Num != UnsavedDeckNumber) EnsureEntry(roster.Decks, &WSDeckData::Num, deck.Num) = deck;
    }
}

HANDLE(CWebREQ_OptionUpdate) {
    std::vector<uint8_t>& options = account.Get<ProfileRecord>().Options;
    // An account that has changed none holds the defaults that the game shows: new equipment locked, nothing pushed.
    if (options.empty()) options = {1, 0, 0};
    options.resize(EnumValues<USER_OPTION_TYPE>().size());
    for (const WSOptionUpdate& update : request.UserOptionTypeList) {
        Require(IsDefined(USER_OPTION_TYPE(update.OptionType)), "there is no such option");
        options.at(update.OptionType) = uint8_t(update.Value);
    }
}

HANDLE(CWebREQ_UserBattlePower) { account.Info().BattlePower = request.BattlePower; }

HANDLE(CWebREQ_LobbySave) {
    auto& lobbies = account.Get<WardrobeRecord>().Lobbies;
    if (request.SaveLobbyData.IsUse) {
        for (WSLobbyCustomData& lobby : lobbies) lobby.IsUse = 0;
    }
    EnsureEntry(lobbies, &WSLobbyCustomData::Num, request.SaveLobbyData.Num) = request.SaveLobbyData;
}

HANDLE(CWebREQ_ResetMarathon) { account.All.Restart(account); }
