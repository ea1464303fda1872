#include "battle/rules/skill_manager.h"

#include "data/battle/buff_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/characters/character_data.h"

#include <array>

namespace {

// A first, second and ultimate skill, a chain passive with its aerial strike and aerial backup, and a fusion passive.
// Each has levels 1 to 4; the second skill takes three turns to charge, the strikes take off as much of the weak
// gauge as their level.
class SkillManagerTest : public TableTest {
protected:
    SkillManagerTest() {
        LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101" HP_Min="1000" HP_Max="1000"/>)");
        LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(
            <Row ID="1001" SkillType="SKT_FIRST"/> <Row ID="1002" SkillType="SKT_SECOND"/>
            <Row ID="1003" SkillType="SKT_ULTIMATE"/> <Row ID="1004" SkillType="SKT_CHAIN_PASSIVE"/>
            <Row ID="1005" SkillType="SKT_STRIKE_AERIAL"/> <Row ID="1006" SkillType="SKT_BACKUP_AERIAL"/>
            <Row ID="1007" SkillType="SKT_FUSION_PASSIVE"/>)");
        std::string levels;
        int row = 0;
        for (int skill = 1001; skill <= 1007; ++skill) {
            for (int level = 1; level <= 4; ++level) {
                const int cool = skill == 1002 ? 3 : 0;
                const int wg = skill == 1005 || skill == 1006 ? level : 0;
                levels += "<Row ID=\"" + std::to_string(++row) + "\" SkillID=\"" + std::to_string(skill) +
                          "\" SkillLevel=\"" + std::to_string(level) + "\" Cool=\"" + std::to_string(cool) +
                          "\" WGReduce=\"" + std::to_string(wg) + "\"/>";
            }
        }
        LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet, levels);
        owner = MakeShared<CCharacterData>(CharacterSetup{.UID = 1, .ID = 101});
    }

    int LevelOf(SKILL_TYPE type) const {
        const Shared<CSkill> skill = skills.GetSkill(type);
        return skill ? skill->Level() : -1;
    }

    static constexpr std::array<int, 9> Ids = {0, 1001, 1002, 1003, 1004, 1005, 1006, 1007, -5};
    Shared<CCharacterData> owner;
    CSkillManager skills;
};

}  // namespace

TEST_F(SkillManagerTest, ThreeLevelsLeaveTheChainAndFusionSkillsAtOneAndTheChainReadsItsStrikesGauges) {
    skills.Create(Ids, {3, 2, 4}, *owner);
    EXPECT_EQ(skills.GetSkillList().size(), 7u);  // the ids 0 and -5 make no skill
    EXPECT_EQ(LevelOf(SKILL_TYPE::SKT_FIRST), 3);
    EXPECT_EQ(LevelOf(SKILL_TYPE::SKT_SECOND), 2);
    EXPECT_EQ(LevelOf(SKILL_TYPE::SKT_ULTIMATE), 4);
    EXPECT_EQ(LevelOf(SKILL_TYPE::SKT_STRIKE_AERIAL), 1);
    EXPECT_EQ(LevelOf(SKILL_TYPE::SKT_FUSION_PASSIVE), 1);
    EXPECT_EQ(skills.GetSkill(SKILL_TYPE::SKT_CHAIN_PASSIVE)->ChainWGReduce, 1);

    // A fifth level is the fusion passive's.
    skills.Create(Ids, {1, 1, 1, 2, 4}, *owner);
    EXPECT_EQ(LevelOf(SKILL_TYPE::SKT_BACKUP_AERIAL), 2);
    EXPECT_EQ(LevelOf(SKILL_TYPE::SKT_FUSION_PASSIVE), 4);
}

TEST_F(SkillManagerTest, RaisingTheChainPassiveRaisesEveryStrikeAndBackupAndTheirGaugeValues) {
    skills.Create(Ids, {}, *owner);
    skills.UpdateSkill(SKILL_TYPE::SKT_CHAIN_PASSIVE, 4);
    for (const SKILL_TYPE type :
         {SKILL_TYPE::SKT_CHAIN_PASSIVE, SKILL_TYPE::SKT_STRIKE_AERIAL, SKILL_TYPE::SKT_BACKUP_AERIAL})
        EXPECT_EQ(LevelOf(type), 4) << int(type);
    EXPECT_EQ(LevelOf(SKILL_TYPE::SKT_FIRST), 1);
    const Shared<CSkill> chain = skills.GetSkill(SKILL_TYPE::SKT_CHAIN_PASSIVE);
    EXPECT_EQ(chain->ChainWGReduce, 4);
    EXPECT_EQ(chain->BackupWGReduce, 4);
}

TEST_F(SkillManagerTest, ChargesAndTheUniqueResourceStayWithinTheirBounds) {
    skills.Create(Ids, {}, *owner);
    const Shared<CSkill> second = skills.GetSkill(SKILL_TYPE::SKT_SECOND);
    second->SetCurrentCool(1);
    skills.AddCoolSecond(5);
    EXPECT_EQ(second->CurrentCool(), 3);
    skills.AddCoolSecond(-9);
    EXPECT_EQ(second->CurrentCool(), 0);

    EXPECT_FALSE(skills.AddUniqueResource(3));  // no skill gathers one yet
    skills.SetMaxUniqueResource(SKILL_TYPE::SKT_ULTIMATE, 5);
    const Shared<CSkill> gatherer = skills.AddUniqueResource(4);
    ASSERT_EQ(gatherer, skills.GetSkill(SKILL_TYPE::SKT_ULTIMATE));
    EXPECT_FALSE(skills.CanUseUniqueResource());
    skills.AddUniqueResource(-10);
    EXPECT_EQ(gatherer->UniqueResource(), 0);
    skills.AddUniqueResource(8);
    EXPECT_EQ(gatherer->UniqueResource(), 5);
    EXPECT_TRUE(skills.CanUseUniqueResource());
}

TEST_F(SkillManagerTest, AnEquipmentBuffWithACooldownFiresOnceAChargeAndAReplacementTakesOnlyTheChargesItShares) {
    CBuffTemplet guarded;
    guarded.BuffID = "guard";
    guarded.BuffCool = 2;
    guarded.BuffStartCool = 2;
    CBuffTemplet free;
    free.BuffID = "free";
    skills.m_EquipItemBuffCoolList.try_emplace(guarded.BuffID, guarded);

    EXPECT_TRUE(skills.CheckItemBuffCool(&free));  // no cooldown kept for it
    EXPECT_TRUE(skills.CheckItemBuffCool(&guarded));
    EXPECT_FALSE(skills.CanUseItemBuffCool(&guarded));
    EXPECT_FALSE(skills.CheckItemBuffCool(&guarded));
    skills.AddItemBuffCool();
    EXPECT_FALSE(skills.CheckItemBuffCool(&guarded));
    skills.AddItemBuffCool();
    skills.AddItemBuffCool();  // held at its cooldown
    EXPECT_EQ(skills.m_EquipItemBuffCoolList.Find("guard")->CurrentCool, 2);

    CSkillManager previous;
    previous.m_EquipItemBuffCoolList.try_emplace(guarded.BuffID, guarded).first->second.CurrentCool = 1;
    CBuffTemplet other;
    other.BuffID = "other";
    previous.m_EquipItemBuffCoolList.try_emplace(other.BuffID, other);
    skills.InitItemBuffCool(&previous);
    EXPECT_EQ(skills.m_EquipItemBuffCoolList.Find("guard")->CurrentCool, 1);
    EXPECT_FALSE(skills.m_EquipItemBuffCoolList.Find("other"));
}
