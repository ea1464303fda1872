#include "battle/rules/ai_manager.h"

#include "battle/units/character_battle.h"
#include "data/table_test.h"

using AIManagerTest = TableTest;

TEST_F(AIManagerTest, TheDamageOverTimeAndControlTypesLookForTheirBuff) {
    for (const auto& [ai, buff] : {std::pair{AI_TYPE::BURN, BUFF_TYPE::BT_DOT_BURN},
                                   {AI_TYPE::CURSE, BUFF_TYPE::BT_DOT_CURSE},
                                   {AI_TYPE::STUN, BUFF_TYPE::BT_STUN},
                                   {AI_TYPE::DOT_2000092, BUFF_TYPE::BT_DOT_2000092},
                                   {AI_TYPE::DEBUFF, BUFF_TYPE::BT_NONE},
                                   {AI_TYPE::ATTACK, BUFF_TYPE::BT_NONE}}) {
        EXPECT_EQ(CAIManager::AITypeToBuffType(ai), buff);
    }
}

TEST_F(AIManagerTest, OnlyTheMarkedEnemyClearsTheAutomaticTarget) {
    CAIManager& ai = *CAIManager::Instance();
    const Handle<CCharacterBattle> first = Spawn<CCharacterBattle>(), second = Spawn<CCharacterBattle>();
    ai.SetAutoTarget(first.Get());
    EXPECT_EQ(ai.AutoTarget, first);
    ai.RemoveAutoTarget(second.Get());
    EXPECT_EQ(ai.AutoTarget, first);
    ai.SetAutoTarget(second.Get());
    EXPECT_EQ(ai.AutoTarget, second);
    ai.RemoveAutoTarget(second.Get());
    EXPECT_FALSE(ai.AutoTarget);

    second->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    ai.SetAutoTarget(second.Get());
    EXPECT_FALSE(ai.AutoTarget);
}

TEST_F(AIManagerTest, AScriptedRuleOfAnEnemyIsReplacedAndRunsOutAfterItsTurns) {
    CAIManager& ai = *CAIManager::Instance();
    ai.AddEnemyCustomTargetPlay(7, 100, 1);
    ai.AddEnemyCustomTargetPlay(7, 200, 2);
    ai.AddEnemyCustomTargetPlay(8, 300, 1);
    ASSERT_EQ(ai.CustomTargetDataList->size(), 2u);
    CAIManager::CEnemyCustomTargetPlay& rule = *ai.CustomTargetDataList->front();
    EXPECT_EQ(rule.Target, 200);
    rule.CheckTarget();
    EXPECT_FALSE(rule.IsEnd());
    rule.CheckTarget();
    EXPECT_TRUE(rule.IsEnd());
    rule.CheckTarget();
    EXPECT_EQ(rule.UseTurnCount, 0);

    ai.Release();
    EXPECT_FALSE(ai.CustomTargetDataList);
}
