/*
 * Plays world-boss requests against the test server and compares its answers with the state the
 * client then holds. The fixture prepares an account and asks for the boss information once; a
 * test that needs another account state puts it in, loads the account and asks again. Runs go
 * through a start and a completion, while recordings, line-ups, rewards and reports have requests
 * of their own. After a refusal or a recording the tests usually ask for the boss information
 * again before they read Boss(), so that the comparison is with what the server kept.
 */
#include "base/numeric.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/contents/world_boss.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/messages/world_boss_messages.h"
#include "player/user/report_messages.h"
#include "server/server_test.h"

#include <algorithm>

namespace {

class WorldBossServerTest : public ServerTest {
protected:
    // The request is checked with EXPECT because GoogleTest's ASSERT macros return from the
    // function, which a constructor does not allow. A failure here is reported, but the test body
    // still runs.
    WorldBossServerTest() {
        Local.PutInState(CPlayer::UserUID(), "raids-worldboss-played");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_WorldBossInfo()));
    }

    CWorldBoss& Boss() { return CPlayer::WorldBoss(); }

    // Builds a line-up of twelve places: up to four owned characters in the order of the
    // inventory's map, then "0" for each empty place. With four or more characters owned, places 0
    // to 3 are filled and 4 to 11 are empty, so the first team is the one that fights.
    WSDeckData TeamOfFour() {
        WSDeckData deck;
        for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
            if (deck.CharList.size() < 4) deck.CharList.push_back(std::to_string(uid));
        // Only the missing places are appended, so the characters already listed keep theirs.
        deck.CharList.resize(12, "0");
        deck.BattlePower = 999999999;  // the client's figure, which the server does not take
        return deck;
    }

    // Plays one whole run, a start and then a completion with the same deck, and answers false as
    // soon as either is refused. An accepted start uses one of the day's three entries, so a test
    // can call this three times before the clock must move on.
    bool Fight(int damage) {
        CWebREQ_WorldBossStart start;
        start.Deck = TeamOfFour();
        if (!Send(start)) return false;
        CWebREQ_WorldBossComplete complete;
        complete.Deck = start.Deck;
        complete.TotalDamage = damage;
        return bool(Send(complete));
    }

    // Checks the exact refusal text, so a request turned down for some other reason fails the
    // test. The prompt that follows is pressed away and the error taken, which lets one test
    // expect several refusals in a row. The wait for the prompt has its result dropped: a prompt
    // that never comes is not itself a failure here.
    template <class R>
    void ExpectRefused(R request, std::string_view why) {
        const auto answer = Send(std::move(request));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        EXPECT_EQ(answer.resData().ErrMessage, why) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }
};

TEST_F(WorldBossServerTest, ARecordingTakesTheDamageOfTheServersOwnLastRun) {
    ASSERT_TRUE(Fight(70000));
    // Read after the run and before the forged request, so the later comparison shows the effect
    // of the refused recording alone.
    const int recorded = Boss().GetSaveDeckData()->Damage;

    CWebREQ_WorldBossSaveDeck forged;
    forged.LeagueID = Boss().m_CurrentLeagueTemplet->ID;
    // The last run dealt 70000, so a claim of 1900000 is refused, while the same request with
    // 70000 goes through further down.
    forged.Damage = 1900000;
    ExpectRefused(forged, "the damage is not that of the last run");
    ASSERT_TRUE(Send(CWebREQ_WorldBossInfo()));
    EXPECT_EQ(Boss().GetSaveDeckData()->Damage, recorded);

    forged.Damage = 70000;
    ASSERT_TRUE(Send(forged));
    ASSERT_TRUE(Send(CWebREQ_WorldBossInfo()));
    EXPECT_EQ(Boss().GetSaveDeckData()->Damage, 70000);
    EXPECT_EQ(Boss().ChallengeMaxDamage, 70000);

    // A run that deals more than the boss has is no run at all.
    CWebREQ_WorldBossStart start;
    start.Deck = TeamOfFour();
    ASSERT_TRUE(Send(start));
    CWebREQ_WorldBossComplete complete;
    // The start was accepted, so it is the completion that is refused, and for its damage.
    complete.TotalDamage = 50000000;
    ExpectRefused(complete, "no run deals that much damage to this boss");
    ExpectAgreement();
}

// The result screen may ask to record the run before it sends it: the run is recorded with the damage it completes
// with, whatever the recording said, and only when it completes.
TEST_F(WorldBossServerTest, ARecordingAskedForDuringTheRunTakesTheDamageTheRunCompletesWith) {
    // The damage recorded before the run; it has to survive both the refused and the accepted
    // recording until the run completes.
    const int before = Boss().GetSaveDeckData()->Damage;
    CWebREQ_WorldBossStart start;
    start.Deck = TeamOfFour();
    ASSERT_TRUE(Send(start));
    CWebREQ_WorldBossSaveDeck record;
    record.LeagueID = Boss().m_CurrentLeagueTemplet->ID;
    // The limit on a completion's damage holds for a recording asked for in mid-run too: 50000000
    // is refused at once, while 80000 is accepted although the run has not yet reported any
    // damage.
    record.Damage = 50000000;
    ExpectRefused(record, "no run deals that much damage to this boss");
    record.Damage = 80000;
    ASSERT_TRUE(Send(record));
    ASSERT_TRUE(Send(CWebREQ_WorldBossInfo()));
    EXPECT_EQ(Boss().GetSaveDeckData()->Damage, before);  // nothing is kept before the run completes

    CWebREQ_WorldBossComplete complete;
    complete.Deck = start.Deck;
    // Differs from the 80000 asked for, so the check below can tell which figure was kept: it must
    // be 45000.
    complete.TotalDamage = 45000;
    ASSERT_TRUE(Send(complete));
    ASSERT_TRUE(Send(CWebREQ_WorldBossInfo()));
    EXPECT_EQ(Boss().GetSaveDeckData()->Damage, 45000);

    // A run left without a recording changes the recorded team no more.
    ASSERT_TRUE(Fight(90000));
    ASSERT_TRUE(Send(CWebREQ_WorldBossInfo()));
    // The run of 90000 dealt more, yet 45000 stays: a higher damage does not replace the recorded
    // team by itself.
    EXPECT_EQ(Boss().GetSaveDeckData()->Damage, 45000);
    ExpectAgreement();
}

TEST_F(WorldBossServerTest, TheFourthEntryOfTheDayIsRefusedAndCountsNothing) {
    // Three runs of 1000, 2000 and 3000 damage use up the day's entries. The fourth is refused at
    // its start, so the play count must still read 3.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Fight(1000 * (i + 1)));
    CWebREQ_WorldBossStart fourth;
    fourth.Deck = TeamOfFour();
    ExpectRefused(fourth, "today's entries are used up");
    ASSERT_TRUE(Send(CWebREQ_WorldBossInfo()));
    EXPECT_EQ(Boss().m_nDailyPlayCount, 3);
    ExpectAgreement();
}

TEST_F(WorldBossServerTest, TheDailyRewardIsPaidOnceADay) {
    ASSERT_TRUE(Boss().IsEnableGetDailyReward());
    ASSERT_TRUE(Send(CWebREQ_WorldBossDailyReward()));
    // Counted after the first payment, so a second payment would show as a difference once the
    // repeated request has been refused.
    const int64_t coins = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_WORLD_BOSS_COIN);
    EXPECT_GT(coins, 0);
    ExpectRefused(CWebREQ_WorldBossDailyReward(), "today's reward has been taken");
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_WORLD_BOSS_COIN), coins);
    ExpectAgreement();
}

// A loaded team puts on again what it wore when it was recorded: an item since moved to another hero comes back, one
// sold since is skipped, and a league with no team recorded changes nothing.
TEST_F(WorldBossServerTest, ALoadedTeamWearsAgainTheItemsItStillOwns) {
    // Replaces the account state the constructor put in, so the account is loaded and the boss
    // information asked for once more.
    Local.PutInState(CPlayer::UserUID(), "equipment");
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_WorldBossInfo()));
    const WSDeckData team = TeamOfFour();
    // The line-up holds UIDs as text. A text that does not parse becomes 0, and the ASSERT below
    // stops the test if a hero or an item was not found.
    auto hero = CPlayer::CharacterInventory().GetCharacter(ParseInt64(team.CharList[0]).value_or(0));
    auto other = CPlayer::CharacterInventory().GetCharacter(ParseInt64(team.CharList[1]).value_or(0));
    auto weapon = CPlayer::ItemInventory().FindItemByTempletID(10202);
    const auto helmet = CPlayer::ItemInventory().FindItemByTempletID(10401);
    ASSERT_TRUE(hero && other && weapon && helmet);
    const auto wear = [](const Shared<CCharacterData>& who, const Shared<CItem>& item, int64_t off = 0) {
        CWebREQ_ItemEquip request;
        request.CharUID = std::to_string(who->UID);
        request.ToEquipUID = std::to_string(item->UID);
        request.ToInvenUID = off ? std::to_string(off) : std::string();
        return request;
    };
    // The hero wears both items before the run and the recording, so both belong to what the
    // recorded team wore.
    ASSERT_TRUE(Send(wear(hero, weapon)));
    ASSERT_TRUE(Send(wear(hero, helmet)));
    ASSERT_TRUE(Fight(70000));
    CWebREQ_WorldBossSaveDeck save;
    save.LeagueID = Boss().m_CurrentLeagueTemplet->ID;
    save.Damage = 70000;
    ASSERT_TRUE(Send(save));

    // From here the items part from the recording: the weapon goes to the other hero, and the
    // helmet is taken off and then sold. Loading the team can therefore bring back the weapon
    // only.
    ASSERT_TRUE(Send(wear(other, weapon)));
    CWebREQ_ItemEquip off;
    off.CharUID = std::to_string(hero->UID);
    off.ToEquipUID = "0";
    off.ToInvenUID = std::to_string(helmet->UID);
    ASSERT_TRUE(Send(off));
    CWebREQ_ItemSell sell;
    sell.ItemList = {std::to_string(helmet->UID)};
    ASSERT_TRUE(Send(sell));
    // The client learns of the sale from its own list of items again.
    const int64_t heroUID = hero->UID, otherUID = other->UID, weaponUID = weapon->UID;
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_WorldBossInfo()));
    // Looked up again by UID after the load, because the checks below compare the worn item with
    // the weapon handle itself, and a handle from before the load need not be the one the
    // inventory now holds.
    hero = CPlayer::CharacterInventory().GetCharacter(heroUID);
    other = CPlayer::CharacterInventory().GetCharacter(otherUID);
    weapon = CPlayer::ItemInventory().GetItem(weaponUID);
    ASSERT_TRUE(hero && other && weapon);

    // Sent while the weapon is still on the other hero, so a refused load that moved items all the
    // same would show in the next check.
    CWebREQ_WorldBossLoadDeck nowhere;
    nowhere.LeagueID = 987654;
    ExpectRefused(nowhere, "there is no such league");
    EXPECT_EQ(other->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON), weapon);

    CWebREQ_WorldBossLoadDeck load;
    load.LeagueID = save.LeagueID;
    const auto loaded = Send(load);
    ASSERT_TRUE(loaded.IsSucceeded());
    ASSERT_FALSE(loaded->ItemEquipAllList.empty());
    // The first entry is the hero's: it puts on the weapon alone, as the sold helmet is left out,
    // and its one take-off names the other hero as the present wearer.
    const WSItemEquipAllData& first = loaded->ItemEquipAllList.front();
    EXPECT_EQ(first.CharUID, hero->UID);
    EXPECT_EQ(first.ToEquipList, std::vector<int64_t>{weapon->UID});
    ASSERT_EQ(first.UnEquipList.size(), 1u);
    EXPECT_EQ(first.UnEquipList[0].CharUID, other->UID);
    // The test applies the answered moves to the client's inventory itself, and only then looks at
    // what each hero wears. Entries whose CharUID is 0 are passed over.
    for (const WSItemEquipAllData& moves : loaded->ItemEquipAllList)
        if (moves.CharUID != 0)
            CPlayer::ItemInventory().UpdateEquipItems(moves.CharUID, moves.ToEquipList, moves.ToInvenList,
                                                      moves.UnEquipList);
    EXPECT_EQ(hero->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON), weapon);
    EXPECT_FALSE(other->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON));
    EXPECT_FALSE(hero->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_HELMET));
    ExpectAgreement();
}

TEST_F(WorldBossServerTest, ALineUpOfAnotherPlayersOrTwiceTheSameCharacterIsRefused) {
    WSDeckData deck = TeamOfFour();
    const std::vector<std::string> kept = deck.CharList;
    deck.CharList[1] = deck.CharList[0];
    CWebREQ_WorldBossDeckUpdate twice;
    twice.Deck = deck;
    ExpectRefused(twice, "a character stands twice in the line-up");
    // Overwrites the place that held the duplicate, so the second refusal can come only from the
    // UID that is not the player's.
    deck.CharList[1] = "987654321";
    CWebREQ_WorldBossDeckUpdate foreign;
    foreign.Deck = deck;
    ExpectRefused(foreign, "the line-up holds a character of another player");
    ASSERT_TRUE(Send(CWebREQ_WorldBossInfo()));
    EXPECT_EQ(Boss().m_CharacterUIDList.size(), 12u);
}

TEST_F(WorldBossServerTest, AReportNeedsAnotherPlayersRecordAndAnHourBetween) {
    CWebREQ_WorldBossRankingList list;
    list.LeagueID = Boss().m_CurrentLeagueTemplet->ID;
    ASSERT_TRUE(Send(list));
    const auto& global = Boss().m_GlobalRankingDic.ValueOr(Boss().m_CurrentLeagueTemplet->ID);
    ASSERT_GT(global.size(), 100u);
    // The ranking may hold the player's own row, and a report of oneself is refused, so the first
    // row of somebody else is taken.
    const auto other =
        std::ranges::find_if(global, [](const auto& row) { return row->m_UserUID != CPlayer::UserUID(); });
    ASSERT_NE(other, global.end());

    CWebREQ_ReportRankingUser self;
    self.ReportedUserUID = CPlayer::UserUID();
    self.TargetServerGroupUID = CPlayer::ServerGroupUID;
    self.DungeonMode = int(DUNGEON_MODE::DM_WORLD_BOSS);
    self.GroupID = Boss().m_CurrentWorldBossTemplet->ID;
    ExpectRefused(self, "a player does not report themselves");

    // Copied from the refused report, so the mode and the group stay the same and only the
    // reported player and their server group change.
    CWebREQ_ReportRankingUser report = self;
    report.ReportedUserUID = (*other)->m_UserUID;
    report.TargetServerGroupUID = (*other)->m_ServerGroupUID;
    ASSERT_TRUE(Send(report));
    ExpectRefused(report, "one report an hour");
    // Exactly 3600 seconds are enough: the hour's limit no longer holds once the full hour has
    // passed.
    Local.SetTime(Local.Now().AddSeconds(3600));
    ASSERT_TRUE(Send(report));
}

}  // namespace

// The twelve places fall into a first team (0 to 3), a second team (4 to 7) and the support (8 to
// 11). Places 0 and 1, or 4 and 7, put the pair in one team and are refused; 0 and 4 split it over
// two teams, and 8 and 9 are both support, so these are accepted.
TEST_F(WorldBossServerTest, TheGuestPairMayNotShareATeamButMayStandInTwoTeamsOrTheSupport) {
    Local.PutInState(CPlayer::UserUID(), "raids-worldboss-rivals");
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_WorldBossInfo()));
    std::vector<std::string> pair;
    // Gathers the UIDs of those incompatible characters the account owns; the line-ups below need
    // exactly two.
    for (const int id : CCharacterInventory::IncompatibleCharacters)
        if (const auto character = CPlayer::CharacterInventory().GetCharacterByID(id))
            pair.push_back(std::to_string(character->UID));
    ASSERT_EQ(pair.size(), 2u);
    const std::vector<int64_t> kept = Boss().m_CharacterUIDList;
    const auto lineUp = [&](size_t first, size_t second) {
        WSDeckData deck;
        deck.CharList.assign(12, "0");
        deck.CharList[first] = pair[0];
        deck.CharList[second] = pair[1];
        return deck;
    };
    for (const auto [first, second] : {std::pair{0u, 1u}, std::pair{4u, 7u}}) {
        CWebREQ_WorldBossDeckUpdate update;
        update.Deck = lineUp(first, second);
        ExpectRefused(update, "a team holds two characters that may not fight together");
        if (first != 0) continue;  // a fight needs team 1
        CWebREQ_WorldBossStart start;
        start.Deck = lineUp(first, second);
        ExpectRefused(start, "a team holds two characters that may not fight together");
    }
    ASSERT_TRUE(Send(CWebREQ_WorldBossInfo()));
    // Compared with the list taken before the refused line-ups, so a refusal that stored any of
    // them would show.
    EXPECT_EQ(Boss().m_CharacterUIDList, kept);
    for (const auto [first, second] : {std::pair{0u, 4u}, std::pair{8u, 9u}}) {
        CWebREQ_WorldBossDeckUpdate update;
        update.Deck = lineUp(first, second);
        EXPECT_TRUE(Send(update)) << first << " " << second;
    }
}
