/*
 * Exercises a battle team through small scenes built from table rows written in the tests
 * themselves, so each expected unit or number can be worked out by hand. Units are spawned with
 * chosen stats, put into a team's slots, and then the team is asked for targets, totals or picks.
 * Slot position matters throughout: it keys the ghost records and per-slot lists, and it settles
 * ties. Some tests also need state outside the team, namely a live dungeon scene, the battle
 * manager or the voice manager, and set that up before the calls that depend on it.
 */
#include "battle/flow/team.h"

#include "assets/content_test.h"
#include "assets/voice_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/formula.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/characters/character_data.h"

namespace {

// Holds one user-side team and the rows its units are built from. Tests that need health,
// elements, classes or voices load further rows of their own.
class TeamTest : public TableTest {
protected:
    TeamTest() {
        // Min and max are equal in every row, so each stat has one possible value. Rows 102 and
        // 103 tie on speed, while 101 and 102 tie on attack; the ordering test relies on both
        // ties.
        LoadRows(TEMPLET_TYPE::CharacterTemplet,
                 R"(<Row ID="101" Speed_Min="100" Speed_Max="100" Atk_Min="50" Atk_Max="50"/>
            <Row ID="102" Speed_Min="300" Speed_Max="300" Atk_Min="50" Atk_Max="50"/>
            <Row ID="103" Speed_Min="300" Speed_Max="300" Atk_Min="90" Atk_Max="90"/>)");
    }

    // Builds a unit on the team's side but does not add it, so a test decides the slot order, or
    // leaves the unit out as a stranger. The result is a raw pointer used long after the local
    // handle is gone, so the unit's life must not hang on that handle.
    CCharacterBattle* Unit(int64_t uid, int id = 101) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = id});
        unit->TeamType = team.TeamType;
        return unit.Get();
    }

    CTeam team{TEAM_TYPE::USER};
};

}  // namespace

TEST_F(TeamTest, ARemovedMemberLeavesItsSlotEmptyUntilItIsRevivedIntoIt) {
    CCharacterBattle* first = Unit(1);
    CCharacterBattle* second = Unit(2);
    CCharacterBattle* third = Unit(3);
    for (CCharacterBattle* unit : {first, second, third}) team.Add(unit);

    // Removal empties slot 1 without closing the gap: two members remain over three slots, and the
    // third unit keeps index 2. The removed unit moves to the ghost records, which are looked up
    // by UID or by its old slot.
    team.Remove(second);
    EXPECT_EQ(team.MemberCount(), 2);
    EXPECT_EQ(team.MemberList().size(), 3u);
    EXPECT_EQ(team.GetCharacter(1), nullptr);
    EXPECT_FALSE(team.IsExist(1));
    EXPECT_EQ(team.GetIndex(third), 2);
    // Zero is also the index of a real slot, so this result alone does not tell a stranger from
    // the unit in slot 0. The ghost lookup below answers -1 instead.
    EXPECT_EQ(team.GetIndex(second), 0);  // not a member any more
    EXPECT_EQ(team.GetGhostMemberIndex(2), 1);
    EXPECT_EQ(team.GetGhostMemberIndex(9), -1);
    EXPECT_EQ(team.GetGhostCharacterBattle(2), second);
    EXPECT_EQ(team.GetGhostCharacterDataByIndex(1), second->CharacterData);
    EXPECT_TRUE(team.GhostMemberHp.contains(2));

    team.SetRevivedMember(7, second);  // outside the slots
    EXPECT_EQ(team.MemberCount(), 2);
    // The rejected call above left the ghost records alone, so the unit can still return here. A
    // successful revival fills the slot and drops the index, character data and health records
    // together.
    team.SetRevivedMember(1, second);
    EXPECT_EQ(team.GetCharacter(1), second);
    EXPECT_EQ(team.GetGhostMemberIndex(2), -1);
    EXPECT_EQ(team.GetGhostCharacterData(2), nullptr);
    EXPECT_FALSE(team.GhostMemberHp.contains(2));
}

TEST_F(TeamTest, PerSlotRecordsGrowAtTheEndEvenForAnInsertedMember) {
    CCharacterBattle* first = Unit(1);
    CCharacterBattle* inserted = Unit(2);
    team.Add(first);
    // Inserting at 0 pushes the first unit to slot 1. The records below are written after that
    // shift, so they land under its new index.
    team.Add(inserted, 0);
    EXPECT_EQ(team.GetIndex(inserted), 0);
    EXPECT_EQ(team.GetIndex(first), 1);

    team.SetDeathActionPoint(first, 450);
    team.SetSealedResurrection(first);
    EXPECT_EQ(team.GetDeathActionPoint(first), 450);
    EXPECT_TRUE(team.IsSealedResurrection(1));
    EXPECT_FALSE(team.IsSealedResurrection(0));
    // An index past the last slot answers false rather than reading out of range.
    EXPECT_FALSE(team.IsSealedResurrection(5));

    // The call switches rather than clears: the seal on slot 1 disappears after one call and is
    // back after the second.
    team.DeckChangeSealedResurrectionList();
    EXPECT_FALSE(team.IsSealedResurrection(1));
    team.DeckChangeSealedResurrectionList();
    EXPECT_TRUE(team.IsSealedResurrection(1));

    // Clearing removes the entries, not just their values. The unit still holds slot 1, but a
    // write no longer has an entry and is dropped, and the read falls back to 0.
    team.ClearDeathActionPointList();
    team.SetDeathActionPoint(first, 10);  // nowhere to write it
    EXPECT_EQ(team.GetDeathActionPoint(first), 0);
}

TEST_F(TeamTest, StatisticsCountOnlyMembersAndOutliveTheirSlot) {
    CCharacterBattle* first = Unit(1);
    CCharacterBattle* second = Unit(2);
    team.Add(first);
    team.Add(second);

    team.AddTotalHit(1, 300);
    team.AddTotalHit(1, 200);
    team.AddTotalHeal(2, 70);
    team.AddTotalDamage(2, 40);
    // A UID that never joined gets no record, so these 1000 points must show up neither in a
    // lookup nor in the total.
    team.AddTotalHit(99, 1000);  // never a member
    team.Remove(first);
    team.Clear();

    // An assertion, because the next line dereferences the record.
    ASSERT_NE(team.GetContributionByUID(1), nullptr);
    EXPECT_EQ(team.GetContributionByUID(1)->TotalHit, 500);
    EXPECT_EQ(team.GetContributionByUID(99), nullptr);
    // The order is hit, damage, heal. The sums still cover both units although the team is now
    // empty: 300 + 200 hits from the first, 40 and 70 from the second.
    EXPECT_EQ(team.GetTotalContribution(), std::make_tuple(int64_t(500), int64_t(40), int64_t(70)));

    team.Add(first);  // back again: the record carries on
    team.AddTotalHit(1, 1);
    EXPECT_EQ(team.GetContributionByUID(1)->TotalHit, 501);
}

TEST_F(TeamTest, ChangingACharacterTakesOverTheSlotAndRefusesMissingUnits) {
    CCharacterBattle* old = Unit(1);
    // Shares its UID with the old unit but has another character ID, so the final lookup by ID 102
    // can only find the replacement.
    CCharacterBattle* changed = Unit(1, 102);
    CCharacterBattle* stranger = Unit(5);
    // Another unit takes slot 0 first, so the replacement has to find slot 1 and cannot pass by
    // landing in the first slot.
    team.Add(Unit(2));
    team.Add(old);

    team.ChangeCharacter(nullptr, changed);
    team.ChangeCharacter(old, nullptr);
    // Both pointers are valid here, but the old unit is not a member. The call changes nothing in
    // slot 1 and adds to neither of the warnings counted below.
    team.ChangeCharacter(stranger, changed);
    EXPECT_EQ(CountWarnings("_OldCharacter is null"), 1);
    EXPECT_EQ(CountWarnings("_NewCharacter is null"), 1);
    EXPECT_EQ(team.GetCharacter(1), old);

    team.ChangeCharacter(old, changed);
    EXPECT_EQ(team.GetCharacter(1), changed);
    EXPECT_EQ(team.GetCharacterByID(102), changed);
}

TEST_F(TeamTest, SpeedQueriesKeepSlotOrderOnTiesAndOnePassPicksNeedAStrictlyBetterUnit) {
    CCharacterBattle* slow = Unit(1, 101);
    CCharacterBattle* fast = Unit(2, 102);
    CCharacterBattle* alsoFast = Unit(3, 103);
    for (CCharacterBattle* unit : {slow, fast, alsoFast}) team.Add(unit);

    EXPECT_EQ(team.GetCharacterListInSpeedOrder(), (std::vector<CCharacterBattle*>{fast, alsoFast, slow}));
    EXPECT_EQ(team.GetHighestSPDCharacter(), fast);
    // The unit passed in is left out of the search, so the other one with speed 300 wins over the
    // one with 100.
    EXPECT_EQ(team.GetCharacterHightSpeed(fast), alsoFast);
    EXPECT_EQ(team.GetHighestATKCharacter(), alsoFast);

    // With the 90-attack unit dead, the living ones tie at 50. The attack pick skips the dead,
    // unlike the last-character query below.
    alsoFast->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    EXPECT_EQ(team.GetHighestATKCharacter(), slow);  // equal attacks: the first in slot order stays
    EXPECT_EQ(team.GetLastCharacter(), alsoFast);    // any existing unit, dead or not
    EXPECT_FALSE(team.IsAnnihilation());
    slow->LiveType = fast->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    EXPECT_TRUE(team.IsAnnihilation());
}

TEST_F(TeamTest, ARandomPickOtherThanOneSkipsThatUnitAndNeedsTwoMembers) {
    CCharacterBattle* first = Unit(1);
    team.Add(first);
    EXPECT_EQ(team.GetCharacterRandomExceptOne(first), nullptr);

    CCharacterBattle* second = Unit(2);
    team.Add(second);
    // With two members and one excluded only one answer is possible, so the random pick can be
    // checked exactly. Repeating it makes a lucky hit unlikely to hide a mistake.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(team.GetCharacterRandomExceptOne(first), second);
        EXPECT_EQ(team.GetCharacterRandomExceptOne(second), first);
    }
    EXPECT_EQ(CTeam{TEAM_TYPE::ENEMY}.GetCharacterRandom(), nullptr);
}

TEST_F(TeamTest, AHealTargetIsAtOrBelowTheThresholdAndTheLowestRateComesFirst) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="104" HP_Min="1000" HP_Max="1000"/>)");
    CCharacterBattle* above = Unit(1, 104);
    CCharacterBattle* atHalf = Unit(2, 104);
    CCharacterBattle* low = Unit(3, 104);
    for (CCharacterBattle* unit : {above, atHalf, low}) team.Add(unit);
    // Health starts at zero, so the amount added is the health itself; the assertion below checks
    // this. With a maximum of 1000, the rates in thousandths equal the same numbers: 510, 500 and
    // 900.
    above->AddHP(510);
    atHalf->AddHP(500);
    low->AddHP(900);
    ASSERT_EQ(above->HP(), 510);

    EXPECT_EQ(team.GetCharacterNeedHeal(nullptr, 500), atHalf);
    // The lowest rate is 500, above a threshold of 400, so nobody qualifies.
    EXPECT_EQ(team.GetCharacterNeedHeal(nullptr, 400), nullptr);
    EXPECT_EQ(team.GetCharacterNeedHeal(nullptr, 0), atHalf);  // no threshold: simply the lowest rate
    EXPECT_EQ(team.GetCharacterNeedHeal(nullptr, 1000), atHalf);
}

// A fire attacker beats earth and loses to water. Targets go by type, then by what the attacker beats, then by the
// lowest share of health; a class pick gives way to the boss while the attacker aims at the boss first.
TEST_F(TeamTest, AnAttackTargetIsTheBossFirstThenOneTheAttackerBeatsThenTheWeakestAndAClassPickAimsAtTheBoss) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="100" Element="CET_FIRE"/>
        <Row ID="201" Type="CT_MONSTER" Element="CET_WATER" Class="CCT_RANGER" HP_Min="1000" HP_Max="1000"/>
        <Row ID="202" Type="CT_MONSTER" Element="CET_EARTH" Class="CCT_MAGE" HP_Min="1000" HP_Max="1000"/>
        <Row ID="203" Type="CT_BOSS_MONSTER" Element="CET_WATER" Class="CCT_DEFENDER" HP_Min="1000" HP_Max="1000"/>)");
    CTeam enemies{TEAM_TYPE::ENEMY};
    const auto enemy = [&](int64_t uid, int id, int hp) {
        CCharacterBattle* unit = Unit(uid, id);
        // The helper gives units the side of the fixture's team, so it has to be overridden for
        // this second team.
        unit->TeamType = TEAM_TYPE::ENEMY;
        unit->AddHP(hp);
        enemies.Add(unit);
        return unit;
    };
    CCharacterBattle* attacker = Unit(1, 100);
    CCharacterBattle* weakWater = enemy(11, 201, 100);
    CCharacterBattle* earth = enemy(12, 202, 900);
    CCharacterBattle* weakerEarth = enemy(13, 202, 500);
    // The water unit has the least health, 100 of 1000, but fire does not beat water. That leaves
    // the two earth units, and 500 is below 900.
    EXPECT_EQ(enemies.GetCharacterAttackTarget(attacker), weakerEarth);  // beaten by fire, and the weaker of two
    EXPECT_EQ(enemies.GetCharacterElement(attacker), weakerEarth);
    EXPECT_EQ(enemies.GetCharacterAttackTarget(nullptr), weakWater);  // no attacker: the lowest share of health
    // The boss joins only now, because its type would outrank the element and health rules checked
    // above.
    CCharacterBattle* boss = enemy(14, 203, 1000);
    EXPECT_EQ(enemies.GetCharacterAttackTarget(attacker), boss);    // whole and of the stronger element, yet first
    EXPECT_EQ(enemies.GetCharacterElement(attacker), weakerEarth);  // that one asks no type

    attacker->CharacterData->SetAutoPlayOptionBossFirst(AUTO_PLAY_TYPE::ON);
    EXPECT_EQ(enemies.GetCharacterByClass(attacker, CHARACTER_CLASS_TYPE::CCT_MAGE), boss);
    attacker->CharacterData->SetAutoPlayOptionBossFirst(AUTO_PLAY_TYPE::OFF);
    // The other mage has less health, 500 against 900, yet is not chosen: a class pick does not go
    // by the weakest.
    EXPECT_EQ(enemies.GetCharacterByClass(attacker, CHARACTER_CLASS_TYPE::CCT_MAGE), earth);
    // When no unit has the class, the pick falls back to the boss even with the option off. Asking
    // for no class at all, below, gives null instead.
    EXPECT_EQ(enemies.GetCharacterByClass(attacker, CHARACTER_CLASS_TYPE::CCT_PRIEST), boss);  // no such class
    EXPECT_EQ(enemies.GetCharacterByClass(attacker, CHARACTER_CLASS_TYPE::CCT_NONE), nullptr);
}

TEST_F(TeamTest, ChainPointsStayWithinTheGaugeAndDoNotMoveInAnArenaBattle) {
    // Whether points may change depends on the current scene's dungeon and unlock flag, so a scene
    // must exist before the first change.
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_NORMAL"/>
        <Row ID="2" DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_PVP"/>)");
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    // The gauge runs from 0 to 1000, and values outside are clamped rather than refused: 1500
    // becomes 1000 and -5 becomes 0.
    team.SetCP(1500);
    EXPECT_EQ(team.CP(), 1000);
    team.SetCP(-5);
    EXPECT_EQ(team.CP(), 0);
    // One below and exactly at the limit: 100 points are enough, 99 are not.
    team.SetCP(99);
    EXPECT_FALSE(team.IsEnoughCP());
    team.SetCP(100);
    EXPECT_TRUE(team.IsEnoughCP());

    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(2);
    team.SetCP(700);
    EXPECT_EQ(team.CP(), 100);
    // The normal dungeon is restored first, so only the locked chain can hold the points at 100
    // this time.
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    scene->IsBattleChainUnLock = false;
    team.SetCP(700);
    EXPECT_EQ(team.CP(), 100);
}

TEST_F(TeamTest, TheMvpIsTheGreatestContributorTheLowerSlotOnATieAndAnEmptyTeamHasNoneAmongTheLiving) {
    ASSERT_TRUE(Spawn<CDungeonScene>());  // the MVP is asked of the battle scene
    CCharacterBattle* first = Unit(1);
    CCharacterBattle* second = Unit(2);
    CCharacterBattle* third = Unit(3);
    for (CCharacterBattle* unit : {first, second, third}) team.Add(unit);
    team.AddTotalHit(2, 300);
    // Healing and damage count the same as hits, so 200 + 100 draws level with the second unit's
    // 300.
    team.AddTotalHeal(3, 200);
    team.AddTotalDamage(3, 100);
    EXPECT_EQ(team.GetMVP(true), second);  // 300 against 300: the lower slot
    EXPECT_EQ(team.GetContributionByUID(3)->Total, 300);

    for (CCharacterBattle* unit : {first, second, third}) team.Remove(unit);
    // The contribution records outlive removal, but this form considers current members only.
    EXPECT_EQ(team.GetMVP(true), nullptr);
    // Among all who ever stood in the team the records still decide, the first added on a tie, and the unit is the
    // one the battle still knows by that UID.
    CBattleManager::Instance()->AddCharacter(second);
    EXPECT_EQ(team.GetMVP(false), second);
}

TEST_F(TeamTest, TheResultLineGoesToAMemberOtherThanTheOneWhoSpokeLast) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="201" ModelID="7001"/><Row ID="202" ModelID="7002"/>)");
    LoadRows(TEMPLET_TYPE::VoiceTemplet, R"(<Row ID="7001" BattleResultList="Win" DefeatList="Lose"/>
        <Row ID="7002" BattleResultList="Win" DefeatList="Lose"/>)");
    const ScratchContent content;
    // A winning and a losing line exist for both models, so either unit can speak in any round.
    for (const char* line : {"voice/7001.jp/Win", "voice/7001.jp/Lose", "voice/7002.jp/Win", "voice/7002.jp/Lose"})
        content.PutSound(std::string(line) + ".wav", 1);
    content.Install();
    team.Add(Unit(1, 201));
    team.Add(Unit(2, 202));
    const Handle<CVoiceManager> voices = CVoiceManager::Instance();
    voices->StopLobbyPrevSoundVoice(7001);
    for (int round = 0; round < 8; ++round) {
        // Excluding the last speaker leaves one of the two models, which foretells who speaks
        // next. Asking must not itself count as speaking, or the check after the voice plays would
        // come out reversed.
        const int next = voices->GetDeckRandomIndex({7001, 7002});  // whoever did not speak last
        // Even rounds play a victory and odd ones a defeat, so the turn has to pass between the
        // units across both kinds of line.
        team.PlayVictoryDefeatVoice(round % 2 == 0);
        EXPECT_EQ(voices->GetDeckRandomIndex({7001, 7002}), next == 7001 ? 7002 : 7001) << round;
    }
}
