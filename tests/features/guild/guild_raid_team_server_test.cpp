/*
 * Sends guild raid requests to the tests' server and checks which teams a member may look at,
 * copy, save and load. The fixture prepares an account that has already attacked, then fetches the
 * raid and its history, so a test can pick an attack by the player or by another member. Wrong
 * requests go through one helper, which waits for the failure and clears what it leaves on the
 * screen. The last test goes through the popup instead and makes the deck update fail, to see that
 * the player's decks come back unchanged.
 */
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "server/server_test.h"
#include "ui/framework/ui_manager.h"
#include "ui/guild/guild_raid_history.h"

namespace {

/// A member who attacked a sub boss once today, beside the guild's simulated members: the teams of the guild's
/// attacks, and the member's own saved raid teams.
class GuildRaidTeamServerTest : public ServerTest {
protected:
    // The state has to be in place before the account is loaded. The raid information comes before
    // the history because its answer starts the raid afresh, with an empty history.
    void SetUp() override {
        ServerTest::SetUp();
        Local.PutInState(CPlayer::UserUID(), "guild-raid-attacked");
        LoadAccount();
        ASSERT_TRUE(Send(CWebREQ_GuildRaidInfo()).IsSucceeded());
        ASSERT_TRUE(Send(CWebREQ_GuildRaidHistory()).IsSucceeded());
    }

    static Shared<CGuildRaidInfo> Raid() { return CPlayer::Guild().m_RaidInfo; }

    /// The latest attack in the history by the player (mine) or by someone else.
    static Shared<CGuildRaidHistoryData> AttackBy(bool mine) {
        // Stops at the first matching row in the dictionary's order. Null means that nobody on
        // that side has attacked, so callers assert the result before using it.
        for (const auto& [uid, row] : Raid()->BattleHistoryDic)
            if ((row->UserUID == CPlayer::UserUID()) == mine) return row;
        return nullptr;
    }

    template <class R>
    void ExpectRefused(R request, const std::string& what) {
        // Sent through CNetwork directly, because the request is meant to fail and only its end is
        // waited for.
        const auto sent = CNetwork::Request(std::move(request));
        ASSERT_TRUE(RunUntil([&] { return sent.IsDone(); })) << what;
        EXPECT_FALSE(sent.IsSucceeded()) << what;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); }, 0.5);
        // The half-second wait above drops its result, so a refusal that raises no prompt passes
        // too. Prompts and the error are cleared here so that they do not reach the next step.
        Screen->PressAll(true);
        TakeError("");
    }

    // A team has four places, sent as text; an empty string leaves a place free.
    static std::vector<std::string> TeamOf(int64_t uid) { return {std::to_string(uid), "", "", ""}; }
};

TEST_F(GuildRaidTeamServerTest, AnotherMembersAttackShowsItsTeamWhichCopiesOnlyOwnedHeroes) {
    const auto theirs = AttackBy(false);
    ASSERT_TRUE(theirs) << "no simulated member has attacked";
    // The history answer brings no teams. The list being empty here proves that the deck request
    // below is what fills it, in the same shared row.
    ASSERT_TRUE(theirs->CharacterDataList.empty());
    CWebREQ_GuildRaidHistoryDeckInfo ask;
    ask.HistoryUID = theirs->GuildRaidHistoryUID;
    ASSERT_TRUE(Send(ask).IsSucceeded());
    ASSERT_FALSE(theirs->CharacterDataList.empty());
    std::vector<int> ids;
    // A null character becomes 0 rather than being skipped, so each id keeps its place in the
    // team.
    for (const auto& character : theirs->CharacterDataList) ids.push_back(character ? character->ID() : 0);
    EXPECT_NE(ids.front(), 0);

    // Only the heroes the player has take their places; the rest stay empty.
    const int owned = ids.front();
    // The lookup turns a hero's id into the player's own copy, or 0 if there is none. With only
    // the first id owned, as 77, the result is 77, 0, 0, 0.
    const auto copied = GuildRaidDeckRules::CopiedMembers(ids, [&](int id) { return id == owned ? int64_t(77) : 0; });
    ASSERT_EQ(copied.size(), 4u);
    EXPECT_EQ(copied[0], 77);
    for (size_t i = 1; i < copied.size(); ++i) EXPECT_EQ(copied[i], 0) << i;

    CWebREQ_GuildRaidHistoryDeckInfo forged;
    forged.HistoryUID = 987654321;
    ExpectRefused(forged, "an attack the guild never made");
}

TEST_F(GuildRaidTeamServerTest, OnlyOnesOwnAttackIsSavedAndOnlyOnesOwnTeamIsLoaded) {
    const auto mine = AttackBy(true);
    const auto theirs = AttackBy(false);
    ASSERT_TRUE(mine && theirs);
    const int64_t hero = CPlayer::CharacterInventory().Datas.begin()->first;

    // Each refusal below spoils one field and puts the previous one right again, so only one thing
    // is wrong with the request at a time.
    CWebREQ_GuildRaidSaveDeck save;
    save.DeckCharList = TeamOf(hero);
    save.RaidHistoryUID = theirs->GuildRaidHistoryUID;
    ExpectRefused(save, "another member's attack saved as one's own");
    save.RaidHistoryUID = mine->GuildRaidHistoryUID;
    save.DeckCharList = TeamOf(8400000123);
    ExpectRefused(save, "a team of someone else's hero");
    save.DeckCharList = TeamOf(hero);
    save.ChangeRaidSaveDeckUID = 55;
    ExpectRefused(save, "a saved team that does not exist replaced");
    // Fetched after the three refusals: the list must be there and empty, so none of them stored
    // anything.
    ASSERT_TRUE(Send(CWebREQ_GuildRaidSaveDeckInfo()).IsSucceeded());
    ASSERT_TRUE(Raid()->m_RaidSaveDeckDataList);
    EXPECT_TRUE(Raid()->m_RaidSaveDeckDataList->empty());

    // With 0 here the team is saved as a new one instead of replacing another.
    save.ChangeRaidSaveDeckUID = 0;
    ASSERT_TRUE(Send(save).IsSucceeded());
    ASSERT_TRUE(Send(CWebREQ_GuildRaidSaveDeckInfo()).IsSucceeded());
    ASSERT_EQ(Raid()->m_RaidSaveDeckDataList.value_or(std::vector<WSGuildRaidSaveDeckData>{}).size(), 1u);
    // Taken by value, so later requests cannot change it under the checks.
    const WSGuildRaidSaveDeckData saved = Raid()->m_RaidSaveDeckDataList->front();
    // The request set no damage; the saved team has it from the attack named by RaidHistoryUID.
    EXPECT_EQ(saved.Damage, mine->Damage);
    EXPECT_EQ(saved.GuildRaidHistoryUID, mine->GuildRaidHistoryUID);
    ASSERT_FALSE(saved.CharAndItemList.empty());
    ASSERT_TRUE(saved.CharAndItemList.front().CharData);
    EXPECT_EQ(saved.CharAndItemList.front().CharData->CharUID, hero);

    CWebREQ_GuildRaidLoadDeck load;
    load.GuildRaidSaveDeckUID = "424242";
    ExpectRefused(load, "a saved team that is not the player's");
    // The load request takes the id as text, while the saved team holds it as a number.
    load.GuildRaidSaveDeckUID = std::to_string(saved.GuildRaidSaveDeckUID);
    const auto loaded = Send(load);
    ASSERT_TRUE(loaded.IsSucceeded());
    ASSERT_FALSE(loaded->ItemEquipAllList.empty());
    EXPECT_EQ(loaded->ItemEquipAllList.front().CharUID, hero);
    ExpectAgreement();
}

TEST_F(GuildRaidTeamServerTest, ACopiedTeamThatTheServerRefusesLeavesTheDecksAsTheyWere) {
    const auto theirs = AttackBy(false);
    ASSERT_TRUE(theirs);
    CWebREQ_GuildRaidHistoryDeckInfo ask;
    ask.HistoryUID = theirs->GuildRaidHistoryUID;
    ASSERT_TRUE(Send(ask).IsSucceeded());

    // The player stands on their second team; the copy writes the first and makes it current, but only for good.
    CDeck& decks = CPlayer::Deck();
    decks.CreateDeckList();
    ASSERT_GE(decks.CharacterDeckList.size(), 2u);
    // Standing on index 1 makes a switch to the first team visible if it were not undone.
    decks.CurrentCharacterDeckIndex = 1;
    // A copy of the members, not a reference, since the deck itself is what the failed save might
    // change.
    const std::vector<int64_t> first = decks.CharacterDeckList.front()->MemberList;
    ASSERT_NE(first, std::vector<int64_t>(first.size(), 0)) << "the first team should hold someone to lose";

    const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidHistoryDeckPopup>();
    ASSERT_TRUE(popup);
    const auto copied = popup->Open(theirs);
    // The fault has to be set before the click that leads to the deck update.
    Local.Inject({"user/deckUpdate", FaultKind::Code, 900002, 1});
    popup->OnClickSaveDeck();
    // Prompts are confirmed on every pass, so that one raised on the way cannot hold up the save.
    // The wait ends once the update has been sent and the screen is no longer blocked.
    ASSERT_TRUE(RunUntil([&] {
        Screen->PressAll(true);
        return Local.Count("user/deckUpdate") > 0 && !CUIManager::Instance().IsBlocked();
    }));
    // Gives any follow-up request time to go out, so that the zero count for the geis below means
    // something.
    Step(5);
    Local.ClearFaults();
    TakeError("");
    EXPECT_EQ(decks.CurrentCharacterDeckIndex, 1);
    EXPECT_EQ(decks.CharacterDeckList.front()->MemberList, first);
    EXPECT_FALSE(copied->Value);
    EXPECT_EQ(Local.Count("guild/raid/geis/update"), 0) << "the geis follow only a saved team";
    popup->Close();
    ExpectAgreement();
}

}  // namespace
