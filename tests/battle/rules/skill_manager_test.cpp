#include "battle/rules/skill_manager.h"

#include "base/format.h"
#include "battle/flow/dungeon_scene.h"
#include "data/battle/buff_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"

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

// A burst is built after the entry skill that it follows and takes that skill's level, then and at every raise; a
// unique passive of a hero whose transcendence gives it no level is kept unbuilt, ready and without a level.
TEST_F(SkillManagerTest, ABurstFollowsItsEntrySkillAndAUniquePassiveWithoutALevelStaysUnbuilt) {
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(
        <Row ID="1001" SkillType="SKT_FIRST" RequireAPList="10,20,30"/> <Row ID="1002" SkillType="SKT_SECOND"/>
        <Row ID="1008" SkillType="SKT_BURST_1"/> <Row ID="1009" SkillType="SKT_UNIQUE_PASSIVE"/>)");
    std::string levels;
    for (const int skill : {1001, 1002, 1008, 1009})
        for (int level = 1; level <= 4; ++level)
            levels += Format(R"(<Row ID="{0}" SkillID="{1}" SkillLevel="{2}"/>)", skill * 10 + level, skill, level);
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet, levels);
    skills.Create(std::array{1001, 1002, 1008, 1009}, {3, 2, 1}, *owner);

    const Shared<CSkill> burst = skills.GetSkill(SKILL_TYPE::SKT_BURST_1);
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->Level(), 3);  // the entry skill's, not the list's
    ASSERT_EQ(skills.FindBurstEntrySkill(), skills.GetSkill(SKILL_TYPE::SKT_FIRST));
    EXPECT_EQ(skills.GetSkill(SKILL_TYPE::SKT_FIRST)->m_BurstSkillList, (std::vector{burst}));
    skills.UpdateSkill(SKILL_TYPE::SKT_FIRST, 4);
    EXPECT_EQ(burst->Level(), 4);
    skills.UpdateSkill(SKILL_TYPE::SKT_SECOND, 2);
    EXPECT_EQ(burst->Level(), 4);  // a skill without bursts raises none

    const Shared<CSkill> unique = skills.GetSkill(SKILL_TYPE::SKT_UNIQUE_PASSIVE);
    ASSERT_EQ(skills.GetSkillList().size(), 4u);
    ASSERT_TRUE(unique);
    EXPECT_FALSE(unique->SkillLevelTemplet);
    EXPECT_EQ(unique->Cool(), 0);
    EXPECT_TRUE(unique->CanUse());
}

// The hero of the day's gift carries the buffs of its first emotion link, at level 1 and as far as the tables know
// them, into battles against the game; in the arena, or for any other hero, the list stays empty.
TEST_F(SkillManagerTest, TheDailyGiftHeroCarriesItsLinksBuffsOutsideTheArena) {
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(<Row ID="1" BuffID="gift" Level="1"/> <Row ID="2" BuffID="gift" Level="2"/>
        <Row ID="3" BuffID="kind" Level="1"/> <Row ID="4" BuffID="later" Level="1"/>)");
    LoadRows(TEMPLET_TYPE::EmotionConnectTemplet, R"(<Row ID="1" CharacterID="101" BuffID="gift,unknown,kind"/>
        <Row ID="2" CharacterID="101" BuffID="later"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_NORMAL"/>
        <Row ID="2" DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_PVP"/>)");
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    const auto ids = [&] {
        std::vector<std::string> found;
        for (const auto buff : skills.m_DailyGiftBuffTempletList)
            found.push_back(buff->BuffID + std::to_string(buff->Level));
        return found;
    };

    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    skills.SetDailyGiftBuffTempletList(*owner, 0);
    EXPECT_TRUE(ids().empty()) << "not the hero of the day";

    CPlayer::CharacterInventory().AddDailyGiftCharacterUID(owner->SourceUID);
    skills.SetDailyGiftBuffTempletList(*owner, 0);
    EXPECT_EQ(ids(), (std::vector<std::string>{"gift1", "kind1"}));
    EXPECT_EQ(TakeError("Buff Templet not Found!! ID[unknown] Level[1]"), 1);
    skills.SetDailyGiftBuffTempletList(*owner, 102);  // a stand-in reads the links of the hero it stands for
    EXPECT_TRUE(ids().empty());

    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(2);
    skills.SetDailyGiftBuffTempletList(*owner, 0);
    EXPECT_TRUE(ids().empty()) << "the arena";
    std::erase(CPlayer::CharacterInventory().DailyGiftCharacterUIDList, owner->SourceUID);
}
