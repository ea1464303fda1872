#include "battle/rules/battle_manager.h"

#include "battle/buffs/buff.h"
#include "battle/units/character_battle.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/characters/character_data.h"

namespace {

class BattleManagerTest : public TableTest {
protected:
    BattleManagerTest() { LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="2000001"/><Row ID="2000002"/>)"); }

    CCharacterBattle* Unit(int64_t uid, TEAM_TYPE team = TEAM_TYPE::USER) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = 2000001});
        unit->TeamType = team;
        return unit.Get();
    }

    CBattleManager& Manager() { return *CBattleManager::Instance(); }
};

}  // namespace

TEST_F(BattleManagerTest, TheRegistryKeepsOneCharacterForEachUID) {
    CCharacterBattle* first = Unit(1);
    EXPECT_TRUE(Manager().AddCharacter(first));
    ExpectError("Duplicate UID [1]");
    EXPECT_FALSE(Manager().AddCharacter(Unit(1)));
    EXPECT_EQ(Manager().GetCharacter(1), first);
    EXPECT_EQ(Manager().GetCharacter(2), nullptr);

    EXPECT_FALSE(Manager().RemoveCharacterByUID(0));
    EXPECT_FALSE(Manager().RemoveCharacterByUID(2));
    EXPECT_TRUE(Manager().RemoveCharacterByUID(1));
    EXPECT_EQ(Manager().GetCharacter(1), nullptr);
}

TEST_F(BattleManagerTest, AUnitThatDiedWhileQueuedIsDroppedWhenItComesUp) {
    CCharacterBattle* dead = Unit(1);
    CCharacterBattle* alive = Unit(2);
    Manager().InsertTurnQueue(dead, false);
    Manager().InsertTurnQueue(alive, false);
    dead->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    EXPECT_TRUE(Manager().IsTurnReady());
    EXPECT_EQ(Manager().GetCharacterTurnQueue(), nullptr);
    EXPECT_EQ(Manager().GetCharacterTurnQueue(), alive);
    EXPECT_EQ(Manager().GetCharacterTurnQueue(), nullptr);
    EXPECT_FALSE(Manager().IsTurnReady());
}

TEST_F(BattleManagerTest, AUnitHasOnePendingCounterAndADeadCounterIsDropped) {
    CCharacterBattle* counter = Unit(1);
    CCharacterBattle* target = Unit(2, TEAM_TYPE::ENEMY);
    CCharacterBattle* other = Unit(3);

    CCharacterBattle* outCounter = counter;
    CCharacterBattle* outTarget = target;
    SKILL_TYPE outType = SKILL_TYPE::SKT_FIRST;
    Shared<CBuff> outBuff;
    Manager().GetCharacterCounterTurnQueue(outCounter, outType, outTarget, outBuff);
    EXPECT_EQ(outCounter, nullptr);
    EXPECT_EQ(outType, SKILL_TYPE::SKT_NONE);
    EXPECT_EQ(outTarget, nullptr);

    Manager().InsertCounterTurnQueue(counter, SKILL_TYPE::SKT_FIRST, target, nullptr);
    Manager().InsertCounterTurnQueue(counter, SKILL_TYPE::SKT_SECOND, other, nullptr);
    Manager().InsertCounterTurnQueue(other, SKILL_TYPE::SKT_SECOND, target, nullptr);
    EXPECT_TRUE(Manager().GetIsEnableTurnQueue(target));
    EXPECT_FALSE(Manager().GetIsEnableTurnQueue(other));

    Manager().GetCharacterCounterTurnQueue(outCounter, outType, outTarget, outBuff);
    EXPECT_EQ(outCounter, counter);
    EXPECT_EQ(outType, SKILL_TYPE::SKT_FIRST);
    EXPECT_EQ(outTarget, target);

    other->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    Manager().GetCharacterCounterTurnQueue(outCounter, outType, outTarget, outBuff);
    EXPECT_EQ(outCounter, nullptr);
    EXPECT_EQ(outType, SKILL_TYPE::SKT_NONE);
    EXPECT_FALSE(Manager().IsCounterReady());
}

TEST_F(BattleManagerTest, AUnitsSequenceIsItsRankAmongItsOwnSide) {
    CCharacterBattle* user1 = Unit(1);
    CCharacterBattle* enemy = Unit(2, TEAM_TYPE::ENEMY);
    CCharacterBattle* user2 = Unit(3);
    for (CCharacterBattle* unit : {user1, enemy, user2}) Manager().AddCharacter(unit);
    Manager().UpdateTurnSequence();
    EXPECT_EQ(Manager().GetMySequence(user1), 1);
    EXPECT_EQ(Manager().GetMySequence(enemy), 1);
    EXPECT_EQ(Manager().GetMySequence(user2), 2);
    EXPECT_EQ(Manager().GetMySequence(Unit(4)), 0);
}

TEST_F(BattleManagerTest, AChangedCharacterTakesTheOldEntryAndActsFirst) {
    CCharacterBattle* old = Unit(1);
    CCharacterBattle* waiting = Unit(2);
    CCharacterBattle* replacement = Unit(5);
    Manager().AddCharacter(old);
    Manager().InsertTurnQueue(old, false);
    Manager().InsertTurnQueue(waiting, false);
    Manager().ChangeCharacter(old, replacement);
    EXPECT_EQ(Manager().GetCharacter(1), replacement);
    EXPECT_EQ(Manager().GetCharacterTurnQueue(), replacement);
    EXPECT_EQ(Manager().GetCharacterTurnQueue(), waiting);
    EXPECT_FALSE(Manager().IsTurnReady());

    Manager().ChangeCharacter(nullptr, replacement);
    EXPECT_EQ(CountWarnings("_OldCharacter is null"), 1);
}
