// What a cheating player's own client could send past the game's checks: each is refused, and the server's accounts
// and what it keeps in memory stay exactly as they were.

#include "engine/io/crypto.h"
#include "features/guild/guild.h"
#include "features/guild/guild_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/messages/craft_messages.h"
#include "player/messages/exploration_messages.h"
#include "player/messages/item_messages.h"
#include "player/user/user_info_messages.h"
#include "player/user/user_messages.h"
#include "server/server_test.h"
#include "ui/crafting/crafting_rules.h"

#include <functional>

namespace {

using Forgeries = std::vector<std::pair<const char*, std::function<void()>>>;

// Shared frame for the tests below. A test puts the account in a named state, sends its forgeries
// through Run and ExpectNothingFor, and in most cases ends with an honest request of the same
// kind. That last request matters: without it a server that refused everything would pass as well.
class ForgedRequestTest : public ServerTest {
protected:
    // PutInState alters the account at the server, and LoadAccount then reads it into CPlayer.
    // Without the second step a test would build its requests from the heroes and balances of the
    // earlier state. A test may call this again to change states midway.
    void Begin(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    // A refusal alone is not enough, since a handler could alter something before it says no, so
    // the server is compared before and after. The check is an EXPECT, so one failure doesn't keep
    // the remaining forgeries from being sent.
    template <class R>
    void ExpectNothingFor(R request) {
        // Taken anew for each request, so a change is laid to the request that made it and not to
        // those that follow.
        const std::string before = Local.Snapshot();
        ExpectRefused(std::move(request));
        EXPECT_EQ(Local.Snapshot(), before) << R::Path << " changed the server";
    }

    // The forgeries run in order against one account without a reset between them. This works
    // because each must leave the server unchanged. The trace lasts for one turn of the loop, so a
    // failure inside send() is reported with its own label.
    static void Run(const Forgeries& forgeries) {
        for (const auto& [what, send] : forgeries) {
            SCOPED_TRACE(what);
            send();
        }
    }

    static std::string Typed(const std::string& text) { return Crypto::ToBase64(text); }
};

// user.cpp: the names, greetings and team names that other players read.

CWebREQ_UserHeroName Rename(const std::string& name) {
    CWebREQ_UserHeroName request;
    // Base64 carries any bytes, so even "Owl\xff" arrives as well-formed Base64 and has to be
    // refused for what it decodes to.
    request.HeroName = Crypto::ToBase64(name);
    return request;
}

CWebREQ_UserDeckUpdate NamedTeam(const std::string& name) {
    CWebREQ_UserDeckUpdate request;
    request.DeckList.push_back({.Num = 0, .DeckName = Crypto::ToBase64(name)});
    return request;
}

// Each text is meant to break one rule. "TheAdmin" is only eight characters, so its length is not
// at issue, and it shows that a listed word counts inside a longer name. The lone Korean letter is
// followed by a whole syllable, which makes two characters and keeps it apart from the case of
// one.
TEST_F(ForgedRequestTest, ThePlayersOwnTextsPassTheGamesChecks) {
    Begin("road");
    const auto introduce = [](const std::string& text) {
        CWebREQ_UserIntroduce request;
        request.Introduce = Crypto::ToBase64(text);
        return request;
    };
    // Set by hand, because Rename would encode "%%%" into valid Base64 and the case would test
    // something else.
    CWebREQ_UserHeroName notBase64;
    notBase64.HeroName = "%%%";
    Run({
        {"a listed word", [&] { ExpectNothingFor(Rename("TheAdmin")); }},
        {"a million characters", [&] { ExpectNothingFor(Rename(std::string(1'000'000, 'a'))); }},
        {"thirteen characters", [&] { ExpectNothingFor(Rename("Thirteenchars")); }},
        {"one character", [&] { ExpectNothingFor(Rename("A")); }},
        {"a blank", [&] { ExpectNothingFor(Rename("Night Owl")); }},
        {"a hyphen", [&] { ExpectNothingFor(Rename("Night-Owl")); }},
        {"an emoji", [&] { ExpectNothingFor(Rename("Owl\U0001F989")); }},
        {"a lone Korean letter", [&] { ExpectNothingFor(Rename("\u3131\uAC00")); }},
        {"bytes that are not UTF-8", [&] { ExpectNothingFor(Rename("Owl\xff")); }},
        {"no Base64", [&] { ExpectNothingFor(notBase64); }},
        {"the game's own name, which renames for free", [&] { ExpectNothingFor(Rename("TelvaranKing")); }},
        {"a greeting too long", [&] { ExpectNothingFor(introduce(std::string(41, 'a'))); }},
        {"a greeting with a listed word", [&] { ExpectNothingFor(introduce("ask a moderator")); }},
        {"a team name too long", [&] { ExpectNothingFor(NamedTeam("Thirteenchars")); }},
        {"a team name with a listed word", [&] { ExpectNothingFor(NamedTeam("Admins")); }},
    });

    // Within the rules the same texts are kept: a team's name may have blanks.
    ASSERT_TRUE(Send(introduce("Raids at nine, friends welcome")));
    ASSERT_TRUE(Send(NamedTeam("Night Watch")));
}

TEST_F(ForgedRequestTest, OnlyTheNameThatTheGameGaveIsRenamedForFree) {
    Begin("road");
    // A precondition: had the state already given the hero a chosen name, the first renaming would
    // cost crystals and the test would fail for the wrong reason.
    ASSERT_TRUE(CPlayer::IsDefaultHeroName());
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    ASSERT_TRUE(Send(Rename("Wayfarer")));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);

    // "Wayfarer" was the player's own choice, so this renaming is charged. Only a drop is asked
    // for, not an amount, so the test holds at any price. The refusal of "TelvaranKing" in the
    // test above belongs to the same rule: taking the game's name back would make the next
    // renaming free again.
    ASSERT_TRUE(Send(Rename("Pathfinder")));
    EXPECT_LT(CPlayer::GetCrystalAssetQuantity(), crystals);
    ExpectAgreement();
}

// user.cpp: the numbers of a player's options, teams and lobby, within what the game's windows can send.

TEST_F(ForgedRequestTest, TeamsOptionsAndTheLobbyHoldOnlyWhatTheGameCanSend) {
    Begin("road");
    const WSDeckData team = Team();
    // Team numbers count from 0: here 3 is refused while 2 is accepted further down. A "0" among
    // the members is an empty place, so the case of a fifth place names one hero and is refused
    // for its five entries.
    const auto teamOf = [&](uint8_t num, std::vector<std::string> members) {
        CWebREQ_UserDeckUpdate request;
        request.DeckList.push_back({.Num = num, .CharList = std::move(members)});
        return request;
    };
    const auto option = [](int type, int value) {
        CWebREQ_OptionUpdate request;
        request.UserOptionTypeList = {{type, value}};
        return request;
    };
    // Builds a preset that the server accepts, then lets the caller spoil one field. The untouched
    // preset is sent as well, further down, which shows that each refusal comes from the changed
    // field. The callback must take its argument by reference, or its change would be lost on a
    // copy.
    const auto lobby = [](auto change) {
        CWebREQ_LobbySave request;
        request.SaveLobbyData = {.Num = 1,
                                 .SelectBGID = 1,
                                 .SelectBGMID = 101,
                                 .CharIDs = {0, 0, 0},
                                 .CharacterMovePositions = std::vector<std::string>(9, "0.5"),
                                 .CharacterRotations = {0, 90, 359}};
        change(request.SaveLobbyData);
        return request;
    };
    const std::string first = team.CharList[0];
    // Several values lie just outside the accepted preset: 101 is valid there as the music but not
    // as the background, and a fourth character is refused even when its entry is 0. The angle of
    // 3600 is ten times 360, against the accepted 359.
    Run({
        {"a team number past the player's teams", [&] { ExpectNothingFor(teamOf(3, team.CharList)); }},
        {"a fifth place", [&] { ExpectNothingFor(teamOf(0, {first, "0", "0", "0", "0"})); }},
        {"one hero in two places", [&] { ExpectNothingFor(teamOf(0, {first, first, "0", "0"})); }},
        {"an option set to 7", [&] { ExpectNothingFor(option(0, 7)); }},
        {"an option that does not exist", [&] { ExpectNothingFor(option(9, 1)); }},
        {"a lobby preset 6", [&] { ExpectNothingFor(lobby([](auto& l) { l.Num = 6; })); }},
        {"a fourth lobby character", [&] { ExpectNothingFor(lobby([](auto& l) { l.CharIDs.push_back(0); })); }},
        {"a lobby character that does not exist", [&] { ExpectNothingFor(lobby([](auto& l) { l.CharIDs[0] = 5; })); }},
        {"a coordinate of a thousand digits",
         [&] { ExpectNothingFor(lobby([](auto& l) { l.CharacterMovePositions[0] = std::string(1000, '9'); })); }},
        {"an angle of ten turns", [&] { ExpectNothingFor(lobby([](auto& l) { l.CharacterRotations[1] = 3600; })); }},
        {"a music as the background", [&] { ExpectNothingFor(lobby([](auto& l) { l.SelectBGID = 101; })); }},
        {"a background that is only sold", [&] { ExpectNothingFor(lobby([](auto& l) { l.SelectBGID = 2; })); }},
        {"a tale's picture before the tale is played out",
         [&] { ExpectNothingFor(lobby([](auto& l) { l.SelectBGID = 201; })); }},
    });

    // What the game sends is kept, and a team's power and the player's are the server's own sums.
    ASSERT_TRUE(Send(option(0, 0)));
    // Only the server's side changes here, as no LoadAccount follows. The uid in first was read
    // under "road", so that hero must exist in this state too for the team below to be accepted.
    Local.PutInState(CPlayer::UserUID(), "adventure-side-story-cleared");
    // Background 201 was refused above in an otherwise equal preset, so the account's state alone
    // makes the difference.
    ASSERT_TRUE(Send(lobby([](auto& l) { l.SelectBGID = 201; }))) << "the tale has been played out";
    ASSERT_TRUE(Send(lobby([](auto&) {})));
    CWebREQ_UserDeckUpdate honest = teamOf(2, {first, "0", "0", "0"});
    // Two billion still fits in a 32-bit int, so the claim arrives as written. The request is
    // accepted all the same, and the checks below show that the number was not kept.
    honest.DeckList[0].BattlePower = 2'000'000'000;
    ASSERT_TRUE(Send(honest));
    CWebREQ_UserBattlePower power;
    power.BattlePower = 2'000'000'000;
    ASSERT_TRUE(Send(power));
    // The expected power is worked out from the hero in the player's inventory, not taken from an
    // answer, so the comparison below sets two separate sources against each other.
    const int heroPower = CPlayer::CharacterInventory().GetCharacter(ReadUID(first))->BattlePower();
    const auto characters = Send(CWebREQ_UserCharacter());
    ASSERT_TRUE(characters);
    // Found by its number, so the order of the answer's list doesn't matter. The ASSERT after it
    // guards the dereference.
    const auto kept = std::ranges::find(characters->DeckList, 2, &WSDeckData::Num);
    ASSERT_NE(kept, characters->DeckList.end());
    EXPECT_EQ(kept->BattlePower, heroPower);
    const auto info = Send(CWebREQ_UserInfo());
    ASSERT_TRUE(info && info->UserInfo);
    // The player's power is the sum over all owned heroes, not that of the one-hero team just
    // saved.
    EXPECT_EQ(info->UserInfo->BattlePower, CPlayer::CharacterInventory().GetBattlePowerAllCharacter());
}

// guild.cpp: a guild's name, description and notices, held to the rules of the guild's windows.

CWebREQ_GuildCreate Founding(const std::string& name, const std::string& desc = "", const std::string& notice = "") {
    CWebREQ_GuildCreate request;
    request.GuildName = Crypto::ToBase64(name);
    request.Desc = Crypto::ToBase64(desc);
    request.Notice = Crypto::ToBase64(notice);
    return request;
}

// "Ash fall" and "Ash+fall" have eight characters, one fewer than the refused "NineChars", so the
// blank and the symbol are what count. The cases about descriptions and notices use the name
// "Hearth", which the honest founding proves acceptable.
TEST_F(ForgedRequestTest, AGuildIsFoundedOnlyWithTextsThatTheGuildsWindowsTake) {
    Begin("guild-none");
    Run({
        {"a listed word in the name", [&] { ExpectNothingFor(Founding("Admins")); }},
        {"a blank in the name", [&] { ExpectNothingFor(Founding("Ash fall")); }},
        {"a symbol in the name", [&] { ExpectNothingFor(Founding("Ash+fall")); }},
        {"a name of nine", [&] { ExpectNothingFor(Founding("NineChars")); }},
        {"a description of 41", [&] { ExpectNothingFor(Founding("Hearth", std::string(41, 'a'))); }},
        {"a listed word in the description", [&] { ExpectNothingFor(Founding("Hearth", "ask an Admin")); }},
        {"an emoji in the notice", [&] { ExpectNothingFor(Founding("Hearth", "", "Raid \U0001F525")); }},
        {"a tag in the notice", [&] { ExpectNothingFor(Founding("Hearth", "", "<b>Raid</b>")); }},
    });
    // Sent last, because the account then has a guild and any later founding could be refused for
    // that instead of its texts. The brackets and the exclamation mark show that a notice may hold
    // ordinary punctuation.
    ASSERT_TRUE(Send(Founding("Hearth", "Friends of the hearth, all welcome.", "Raid (Sunday)!")));
}

TEST_F(ForgedRequestTest, AGuildsMasterChangesItsTextsOnlyWithinTheSameRules) {
    Begin("guild-master");
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()));
    // Only the description and the raid notice vary. The join type and the notice stay at values
    // that the last request of this test proves acceptable.
    const auto settings = [](const std::string& desc, const std::string& raidNotice) {
        CWebREQ_GuildInfoChange request;
        request.JoinType = GUILD_JOIN_TYPE::ACCEPT;
        request.Desc = Crypto::ToBase64(desc);
        request.Notice = Crypto::ToBase64("Raid on Sunday!");
        request.RaidNotice = Crypto::ToBase64(raidNotice);
        return request;
    };
    const auto rename = [](const std::string& name) {
        CWebREQ_GuildNameChange request;
        request.GuildName = Crypto::ToBase64(name);
        return request;
    };
    Run({
        {"a renaming with a symbol", [&] { ExpectNothingFor(rename("Ash_fall")); }},
        {"a renaming with a listed word", [&] { ExpectNothingFor(rename("Moderator")); }},
        {"a description of 41", [&] { ExpectNothingFor(settings(std::string(41, 'a'), "")); }},
        {"a raid notice of 81", [&] { ExpectNothingFor(settings("", std::string(81, 'a'))); }},
    });
    // Exactly at both limits: 40 and 80 characters are taken where 41 and 81 were refused, so a
    // limit that moved by one either way would fail here.
    ASSERT_TRUE(Send(settings(std::string(40, 'a'), std::string(80, 'a'))));
}

// item_equip.cpp: presets of the kinds that the game has, with names within the preset window's rules.

TEST_F(ForgedRequestTest, PresetsAreOfTheKindsThatTheGameHas) {
    Begin("road");
    constexpr int NoSuchType = 7;
    // An empty name is sent as it is, so the case of an unknown kind has no name to be refused
    // for. Number 1 and the eight zeros are accepted at the end with kind 0, which leaves the kind
    // or the name as the cause of each refusal.
    const auto preset = [](int type, const std::string& name) {
        CWebREQ_ItemPresetUpdate request;
        request.PresetType = type;
        request.Num = 1;
        request.Name = name.empty() ? std::string() : Crypto::ToBase64(name);
        request.ItemList.assign(8, 0);
        return request;
    };
    CWebREQ_ItemPresetOrderUpdate order;
    // The kind stands both on the request and on its entry. Both say 7, so the order cannot be
    // refused merely because the two disagree.
    order.PresetType = NoSuchType;
    order.PresetOrderList.push_back({.PresetType = PRESET_TYPE(NoSuchType)});
    CWebREQ_ItemPresetDelete erase;
    erase.PresetType = NoSuchType;
    erase.Num = 1;
    Run({
        {"an order of no such kind", [&] { ExpectNothingFor(order); }},
        {"a preset of no such kind", [&] { ExpectNothingFor(preset(NoSuchType, "")); }},
        {"a removal of no such kind", [&] { ExpectNothingFor(erase); }},
        {"a name of 13", [&] { ExpectNothingFor(preset(0, "Thirteenchars")); }},
        {"a listed word in the name", [&] { ExpectNothingFor(preset(0, "Admin set")); }},
    });
    ASSERT_TRUE(Send(preset(0, "Raid set")));
}

TEST_F(ForgedRequestTest, PresetsAreOrderedOnlyByPlacesThatTheGameGives) {
    Begin("equipment-presets");
    // Each pair is a preset's number and its place: {1, 2}, {2, 1} makes presets 1 and 2 change
    // places. The kind is left at its default in both the request and the entry.
    const auto order = [](std::vector<WSItemPresetSortData> places) {
        CWebREQ_ItemPresetOrderUpdate request;
        request.PresetOrderList.push_back({.SortOrder = std::move(places)});
        return request;
    };
    Run({
        {"a place of 255", [&] { ExpectNothingFor(order({{1, 255}, {2, 1}})); }},
        {"two presets in one place", [&] { ExpectNothingFor(order({{1, 2}, {2, 2}})); }},
    });
    ASSERT_TRUE(Send(order({{1, 2}, {2, 1}})));
}

// shop.cpp and store.cpp: offers that their conditions open, and receipts that only the server's store signs.

TEST_F(ForgedRequestTest, AnOfferOpensOnlyOnceItsConditionHolds) {
    // There is no Begin in this test: the account is used as ServerTest sets it up, and the
    // refusals rely on it having neither the twenty wins nor the starter pack.
    CWebREQ_ShopPopupRegister hunter;
    hunter.ProductID = 360001;  // twenty battles won
    CWebREQ_ShopPopupRegister rising;
    rising.ProductID = 350002;  // after the starter pack
    Run({
        {"twenty battles won on an account with none", [&] { ExpectNothingFor(hunter); }},
        {"a pack's sequel before the pack", [&] { ExpectNothingFor(rising); }},
    });
    // Registered after the refusals, since an earlier registration would change the account that
    // they are checked against.
    CWebREQ_ShopPopupRegister starter;
    starter.ProductID = 350001;  // from the first level
    ASSERT_TRUE(Send(starter));
}

TEST_F(ForgedRequestTest, TheEvolutionOfferOpensOnlyAfterAnEvolutionThatTheServerMade) {
    constexpr int Ember = 2000001;  // past the level of her next evolution in this state
    Begin("growth-evolution");
    // The same request goes out twice, refused and then accepted, with the gold and the evolution
    // as the only steps between. The gold alone is there to pay for the evolution.
    CWebREQ_ShopPopupRegister offer;
    offer.ProductID = 7860041;
    Run({{"the offer on an account whose heroes never evolved", [&] { ExpectNothingFor(offer); }}});

    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_GOLD), 1'000'000);
    CWebREQ_CharacterEvolution evolve;
    // The uid is looked up after Begin because it belongs to the loaded account. The result is
    // dereferenced unchecked, so the state must include this hero.
    evolve.CharUID = std::to_string(CPlayer::CharacterInventory().GetCharacterByID(Ember)->UID);
    evolve.Evolution = 2;
    ASSERT_TRUE(Send(evolve));
    ASSERT_TRUE(Send(offer));
}

TEST_F(ForgedRequestTest, OnlyTheServersStoreVouchesForAPayment) {
    Begin("road");
    // The key that the game once held, and a receipt of the right form made with it.
    const std::string transaction = "forged-payment";
    // The signed text is the product and the transaction, "7800001|forged-payment", and the
    // receipt adds the signature as a third field after another bar. The form is therefore right,
    // and only the key can make the server refuse it.
    const std::string signature =
        Crypto::ToBase64(Crypto::HmacSha256("telvaran-local-store", "7800001|" + transaction));
    CWebREQ_StorePay notForMoney;
    notForMoney.ProductID = 7800021;
    Run({
        {"a receipt signed with a guessed key",
         [&] { ExpectNothingFor(CWebREQ_ShopPackageBuy(7800001, 1, "7800001|" + transaction + "|" + signature)); }},
        {"a receipt with no signature",
         [&] { ExpectNothingFor(CWebREQ_ShopPackageBuy(7800001, 1, "7800001|" + transaction + "|")); }},
        {"a payment for what is sold for crystals", [&] { ExpectNothingFor(notForMoney); }},
    });
    // The same product and count as in the forged purchases, so the receipt is the only
    // difference.
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7800001, 1, StoreReceipt(7800001))));
}

// ruin_island.cpp: one extra try a day, once the day's tries are spent.

TEST_F(ForgedRequestTest, AnExtraTryIsSoldOnceADayWhenTheTriesAreSpent) {
    // Holds nothing but the order's number, so one request serves both accounts below.
    CWebREQ_ExplorationOrderBuy extraTry;
    extraTry.OrderIDList = {3810408};
    Begin("road");
    Run({{"while tries remain", [&] { ExpectNothingFor(extraTry); }}});

    Begin("island-tries-spent");
    ASSERT_TRUE(Send(extraTry));
    Run({{"a second one today", [&] { ExpectNothingFor(extraTry); }}});
}

// crafting.cpp: the abrasive is paid for, so its odds are those that the workshop shows.

TEST_F(ForgedRequestTest, ACraftWithAnAbrasiveDrawsAtTheRatesThatTheWorkshopShows) {
    constexpr int Recipe = 8150101;  // 90% a common sword, 10% a rare one
    constexpr int FineAbrasive = 8150402;
    constexpr int RareSword = 10202;
    // Ten swords a craft make 250 draws. One deviation of a 27% share is then about 0.028, which
    // is where the tolerance of 0.08 comes from. Fewer crafts would widen the spread and make the
    // test fail by chance.
    constexpr int Crafts = 25;
    Begin("crafting-ready");
    // Enough for every craft, so none fails for want of supplies: 250 abrasives, 750 of the
    // material and 125,000 gold.
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, FineAbrasive, 10 * Crafts);
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 7400202, 3 * 10 * Crafts);
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_GOLD), 500 * 10 * Crafts);

    // A rare abrasive (20) raises the rare slot by its value and lowers the common one by half of it.
    const int rare = CraftingRules::AbrasiveRate(10, 2, 2, 20, 0);
    // Worked through, the rare slot goes from 10 to 30 and the common one from 90 to 80. They no
    // longer add up to 100, so the share is taken of their sum: 30 / 110, about 0.273.
    const int common = CraftingRules::AbrasiveRate(90, 0, 2, 20, 0);
    const double shown = double(rare) / double(rare + common);
    int rares = 0;
    for (int i = 0; i < Crafts; ++i) {
        CWebREQ_ItemCraft craft;
        craft.CraftID = Recipe;
        craft.Count = 10;
        // Looked up on each pass, so the uid comes from the inventory as the previous craft left
        // it.
        craft.AdditionItemUID = std::to_string(CPlayer::ItemInventory().GetItemFromTempleteID(FineAbrasive)->UID);
        const auto crafted = Send(craft);
        ASSERT_TRUE(crafted);
        // Counts entries, not quantities, so the share is right only while the answer lists each
        // sword on its own. At the shown odds about 68 of the 250 are rare, at the plain ones
        // about 25.
        for (const WSItemData& item : crafted->CraftItemList) rares += item.ItemID == RareSword ? 1 : 0;
    }
    // At the plain 10% the share would stay far below; at the shown 27% it lies within three deviations.
    EXPECT_NEAR(double(rares) / (10 * Crafts), shown, 0.08);
}

}  // namespace
