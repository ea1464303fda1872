// The profile, the teams, the options and the tickets.

#include "base/strings.h"
#include "base/unicode.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_tables.h"
#include "data/text/text_tables.h"
#include "engine/io/crypto.h"
#include "player/user/user_messages.h"
#include "server/clock.h"
#include "server/handler.h"

namespace {

constexpr uint8_t UnsavedDeckNumber = 255;
constexpr size_t LongestIntroduce = 40;

bool HoldsBadName(const std::string& text) {
    const std::string lowered = ToLowerAscii(text);
    for (const auto& row : TextTables::Instance().GetBadWordNameTemplets()) {
        if (!row->Word.empty() && Contains(lowered, ToLowerAscii(row->Word))) return true;
    }
    return false;
}

std::string TypedText(const std::string& base64) {
    return *Require(Crypto::FromBase64(base64), "a text is not Base64");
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
    Require(!TypedText(request.HeroName).empty(), "the name is empty");
    for (const int64_t uid : account.All.UIDs()) {
        Require(account.All.Of(uid).Info().HeroName != request.HeroName, "the name is taken",
                SYSTEM_LOG::SL_USER_DUPLICATE_HERO_NAME);
    }

    // A name that the game gave is free to change.
    if (!Contains(ToLowerAscii(TypedText(account.Info().HeroName)), "telvaran"))
        answer.useAsset = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::NICKNAME_CHANGE_CRYSTAL_COST);
    account.Pay(ASSET_TYPE::AT_CRYSTAL, answer.useAsset);
    account.Info().HeroName = request.HeroName;
    answer.Asset_1 = account.Asset(ASSET_TYPE::AT_CRYSTAL).Quantity;
    answer.Asset_2 = account.Asset(ASSET_TYPE::AT_CRYSTAL_FREE).Quantity;
}

// A greeting is short and holds no listed word; the server checks both whatever the client did.
HANDLE(CWebREQ_UserIntroduce) {
    const auto text =
        Require(Crypto::FromBase64(request.Introduce), "a text is not Base64", SYSTEM_LOG::SL_USER_INTRODUCE_1);
    Require(Utf16Length(*text) <= LongestIntroduce, "the greeting is too long", SYSTEM_LOG::SL_USER_INTRODUCE_1);
    Require(!HoldsBadName(*text), "the greeting holds a listed word", SYSTEM_LOG::SL_USER_INTRODUCE_1);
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
