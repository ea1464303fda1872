/*
 * Follows the references in the sample game's tables from end to end: dungeon to waves, spawn
 * groups, monsters, skills, levels, buffs and damage records. One fixture loads the tables alone;
 * the other also opens the built models, animator controllers and sprites that the rows name. Both
 * read through the shared Instance() tables, so a fixture has to load them before a test's body
 * runs. The dungeon test and the hero test send their characters through the same skill check.
 * Lower bounds on the counts keep a loop over an empty or shrunken table from passing unnoticed.
 */
#include "assets/bundle_names.h"
#include "assets/content_test.h"
#include "data/archive/archive_tables.h"
#include "data/battle/level_indexes.h"
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "foundation/common_define.h"
#include "foundation/dungeon_modes.h"

#include "data/battle/battle_records.h"
#include "data/battle/battle_tables.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/story_tables.h"
#include "data/items/item_tables.h"
#include "data/items/reward_tables.h"
#include "engine/animation/animator_controller.h"
#include "engine/template/template.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace {

/// The sample game's tables, loaded through the game's own loaders.
class SampleBattleTablesTest : public TableTest {
protected:
    // GoogleTest builds a new fixture for each test, so the tables are loaded here before each
    // body starts.
    SampleBattleTablesTest() { LoadSampleTables(); }

    // Relies on GetText handing back the key itself when there is no text for it; a text spelt
    // exactly like its key therefore counts as missing. The local string keeps the characters
    // alive for the view passed in.
    bool HasText(const Symbol& key) const {
        const std::string name = key.ToString();
        return Tables.GetText(std::string_view(name)) != name;
    }

    /// Every skill of the character, its levels, and the buffs that those give; failures name the character.
    void ExpectSkillsResolve(const CCharacterTemplet& character) {
        SCOPED_TRACE(character.ID);
        EXPECT_TRUE(HasText(character.NameIDSymbol));
        for (const int id : character.SkillIDs) {
            // Zero and negative ids are taken as unused places in the list, not as broken
            // references.
            if (id <= 0) continue;
            const Row<CSkillTemplet> skill = BattleTables::Instance().GetSkillTemplet(id);
            // An ASSERT here leaves only this helper: the character's remaining skills go
            // unchecked, while the calling test carries on with its next monster or hero.
            ASSERT_TRUE(skill) << "skill " << id;
            EXPECT_TRUE(HasText(skill->NameIDSymbol)) << "skill " << id;
            // A skill without level rows has to fail explicitly, because the loop below would run
            // zero times and pass.
            const RowList<CSkillLevelTemplet>& levels =
                BattleTables::Instance().SkillLevelIndex().GetAllSkillLevelData(id);
            ASSERT_FALSE(levels.empty()) << "skill " << id;
            for (const Row<CSkillLevelTemplet> level : levels) {
                // This id is the buff's string and hides the skill's number inside the loop, so
                // the messages here name the buff. The damage check further down sees the skill's
                // number again.
                for (const std::string& id : level->BuffIDList) {
                    // The buff is asked for at the level of the row that names it: a row with
                    // SkillLevel 3 looks up (id, 3), so the buff has to resolve at each level that
                    // lists it.
                    const Row<CBuffTemplet> buff =
                        BattleTables::Instance().BuffIndex().GetBuffTemplet(id, level->SkillLevel);
                    ASSERT_TRUE(buff) << id;
                    // It must be gathered at a moment of its own skill, or it never comes.
                    using enum BUFF_CREATE_TYPE;
                    // Passive skills have no start or finish to gather buffs at, so they are held
                    // to their own two creation types and are spared the caller check below. A
                    // buff of any other skill must pass both tests.
                    const bool passive = skill->SkillSubType == SKILL_SUB_TYPE::PASSIVE;
                    const std::set<BUFF_CREATE_TYPE> moments =
                        passive ? std::set{PASSIVE, PASSIVE2}
                                : std::set{SKILL_START, SKILL_FINISH, SKILL_FINISH_IMMEDIATELY};
                    EXPECT_TRUE(moments.contains(buff->BuffCreateType)) << id;
                    EXPECT_TRUE(passive || buff->IsCallerSkillType(skill->SkillType)) << id;
                }
            }
            // A skill that strikes has a damage record for its blows.
            const bool strikes =
                skill->SkillSubType == SKILL_SUB_TYPE::ACTIVE && skill->TargetTeamType == SKILL_TARGET_TEAM_TYPE::ENEMY;
            // Only an active skill aimed at the enemy team needs a damage record; one aimed at
            // another team, or of another subtype, may have none.
            if (strikes) EXPECT_FALSE(BattleTables::Instance().GetDamageTempletBySkillID(id).empty()) << "skill " << id;
        }
    }
};

/// The foes of each hero's skill practice, one wave each, as the archive profiles name them.
std::vector<std::vector<int>> PracticeWaves() {
    // Each entry is a wave holding a single spawn group, the same shape as a dungeon's
    // SpawnIDList, so the dungeon test can walk either. Two heroes with groups 11 and 12 give
    // {{11}, {12}}.
    std::vector<std::vector<int>> waves;
    for (const Row<CCharacterTemplet> character : CharacterTables::Instance().GetCharacterTempletEditor()) {
        // A character without a profile, or whose SkillSceneID is 0, adds no wave. If none adds
        // one, the result is empty and the dungeon test fails on it.
        const auto profile = ArchiveTables::Instance().GetArchiveCharacterProfileTemplet(character->ID);
        if (profile && profile->SkillSceneID != 0) waves.push_back({profile->SkillSpawnID});
    }
    return waves;
}

// An ASSERT written directly in this body ends the walk over all dungeons, whereas an EXPECT
// records the failure and goes on. ASSERT is kept for values that the following lines dereference
// or loop over.
TEST_F(SampleBattleTablesTest, EveryDungeonSpawnsMonstersWhoseSkillsBuffsAndDamageExist) {
    int dungeons = 0;
    for (const Row<CDungeonTemplet> dungeon : StageTables::Instance().GetDungeonTemplets()) {
        SCOPED_TRACE(dungeon->ID);
        // Counted before the battles between players are skipped, so those add to the minimum at
        // the end too.
        ++dungeons;
        EXPECT_TRUE(HasText(dungeon->NameIDSymbol));
        // A battle between players takes its other side from the server: no area, no spawns.
        if (dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_PVP ||
            dungeon->DungeonMode == DUNGEON_MODE::DM_PVP_REALTIME)
            continue;
        // A challenge's levels, the towers' story floors among them, and the bosses of the world boss, the licence,
        // the guild's expeditions and raid, the singularity and the monad gate's nodes, an event's rank challenge, the
        // event boss, the infiltrate board's battles, the chase and the ruin island's fights stand in no area.
        using enum DUNGEON_MODE;
        // A mode listed here spares its dungeon the area lookup only; rewards, links, waves and
        // monsters are still checked below.
        constexpr std::array ArealessModes{DM_WORLD_BOSS,         DM_ADVENTURE_MISSION,     DM_ADVENTURE_CHALLENGE,
                                           DM_GUILD_DUNGEON,      DM_GUILD_RAID_MAIN_BOSS,  DM_GUILD_RAID_SUB_BOSS,
                                           DM_MONAD_BATTLE_1,     DM_MONAD_BATTLE_2,        DM_EVENT_CHALLENGE,
                                           DM_EVENT_BOSS,         DM_IRREGULAR_INFILTRATE,  DM_IRREGULAR_CHASE,
                                           DM_EXPLORATION_NORMAL, DM_EXPLORATION_SPOT_BOSS, DM_EXPLORATION_MAIN_BOSS};
        const bool isArealess = std::ranges::find(ArealessModes, dungeon->DungeonMode) != ArealessModes.end();
        // The skill practice stands in no area and has no waves of its own: each hero's profile names its foes.
        const bool isPractice = dungeon->ID == CCommonDefine::TEMP_DUNGEON_ID;
        // A side story's dungeons are listed by their story.
        EXPECT_TRUE(dungeon->ID == 1 || isPractice || IsPveMode(dungeon->DungeonMode) || isArealess ||
                    dungeon->SideStoryID != 0 || StageTables::Instance().GetAreaTemplet(dungeon->AreaID));
        // 0 stands for no link. Any other value, here and in ClearDungeonID, must be the id of an
        // existing dungeon.
        if (dungeon->NextOpenDungeonID != 0)
            EXPECT_TRUE(StageTables::Instance().GetDungeonTemplet(dungeon->NextOpenDungeonID));
        if (dungeon->ClearDungeonID != 0)
            EXPECT_TRUE(StageTables::Instance().GetDungeonTemplet(dungeon->ClearDungeonID));
        for (const int reward : {dungeon->RewardID, dungeon->FirstRewardID})
            if (reward != 0) EXPECT_TRUE(RewardTables::Instance().GetRewardTemplet(reward)) << reward;
        for (const int mission : dungeon->ClearMissionIDList)
            EXPECT_TRUE(StageTables::Instance().GetDungeonMissionTemplet(mission));
        // A story team is resolved in two steps: the listed id finds an NPC row, and that row's
        // CharacterID finds the character.
        for (const int npc : dungeon->StoryTeamSpawnList) {
            const Row<CNPCCharacterTemplet> member = CharacterTables::Instance().GetNPCharacterCTemplet(npc);
            ASSERT_TRUE(member) << npc;
            EXPECT_TRUE(CharacterTables::Instance().GetCharacterTemplet(member->CharacterID));
        }

        // Held by value, since PracticeWaves returns a temporary. For the practice dungeon its own
        // SpawnIDList is not looked at.
        const std::vector<std::vector<int>> waves = isPractice ? PracticeWaves() : dungeon->SpawnIDList;
        ASSERT_FALSE(waves.empty());
        for (const std::vector<int>& wave : waves) {
            ASSERT_FALSE(wave.empty());
            // A wave is a list of spawn group ids: {{21, 22}, {23}} means two waves, the first
            // with two groups.
            for (const int group : wave) {
                // A group may hold several packs, and each one is checked, not just the one that a
                // battle would pick.
                const RowList<CDungeonSpawnTemplet>& packs =
                    CDungeonSpawnTempletContainer::Instance().GetSpawnTempletGroupList(group);
                ASSERT_FALSE(packs.empty()) << "spawn group " << group;
                for (const Row<CDungeonSpawnTemplet> pack : packs) {
                    ASSERT_TRUE(BattleTables::Instance().GetFormationTemplet(pack->BattleFormationType));
                    // IDs, Levels and Scales run in parallel by slot, so the last two must reach
                    // as far as the last filled slot. With IDs {0, 7}, slot 0 is passed over and
                    // only Levels[1] and Scales[1] are read.
                    for (size_t slot = 0; slot < pack->IDs.size(); ++slot) {
                        if (pack->IDs[slot] == 0) continue;
                        const Row<CCharacterTemplet> monster =
                            CharacterTables::Instance().GetCharacterTemplet(pack->IDs[slot]);
                        ASSERT_TRUE(monster) << "monster " << pack->IDs[slot];
                        EXPECT_GT(pack->Levels[slot], 0);
                        EXPECT_GT(pack->Scales[slot], 0);
                        ExpectSkillsResolve(*monster);
                        // Rage is optional for a monster. Its break buffs have no skill level to
                        // follow, so they are looked up at level 1.
                        if (const auto rage = BattleTables::Instance().GetRageTemplet(monster->ID)) {
                            for (const std::string& buff : rage->BreakBuffIDList)
                                EXPECT_TRUE(BattleTables::Instance().BuffIndex().GetBuffTemplet(buff, 1)) << buff;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GE(dungeons, 10);
}

TEST_F(SampleBattleTablesTest, TheHeroesCoverEveryElementAndClassWithSkillsBurstsAndChains) {
    std::set<CHARACTER_ELEMENT_TYPE> elements;
    std::set<CHARACTER_CLASS_TYPE> classes;
    int heroes = 0;
    for (const Row<CCharacterTemplet> character : CharacterTables::Instance().GetCharacterTempletEditor()) {
        // A figure that only stands in a scene (it never joins a team) is no hero to fight with.
        if (character->Type != CHARACTER_TYPE::CT_PC || !character->ShowMainPage) continue;
        // Only characters that pass the filter above count towards the totals and the element and
        // class sets.
        ++heroes;
        elements.insert(character->Element);
        classes.insert(character->Class);
        ExpectSkillsResolve(*character);

        std::set<SKILL_TYPE> kinds;
        for (const int id : character->SkillIDs) {
            // A missing skill is passed over quietly, because ExpectSkillsResolve has already
            // failed for it.
            if (const Row<CSkillTemplet> skill = BattleTables::Instance().GetSkillTemplet(id)) {
                kinds.insert(skill->SkillType);
                // An ultimate must list exactly three AP costs; two or four fail alike.
                if (skill->SkillType == SKILL_TYPE::SKT_ULTIMATE) EXPECT_EQ(skill->RequireAPList.size(), 3u);
            }
        }
        using enum SKILL_TYPE;
        for (const SKILL_TYPE kind : {SKT_FIRST, SKT_SECOND, SKT_ULTIMATE, SKT_CHAIN_PASSIVE, SKT_BURST_1, SKT_BURST_2,
                                      SKT_BURST_3, SKT_STRIKE_GROUND, SKT_STRIKE_FINISH, SKT_BACKUP_GROUND})
            EXPECT_TRUE(kinds.contains(kind)) << character->ID << " lacks " << EnumName(kind);
    }
    // The sets hold distinct values, so the sizes below are exact: a missing element or class
    // fails, and so does a sixth one.
    EXPECT_GE(heroes, 8);
    EXPECT_EQ(elements.size(), 5u);
    EXPECT_EQ(classes.size(), 5u);
}

TEST_F(SampleBattleTablesTest, TheBattlesShowHealingShieldsDamageOverTimeCountersRevivalRageAndBreak) {
    std::set<BUFF_TYPE> types;
    // Collects the types from the whole buff table, whether or not a skill gives the buff.
    for (const Row<CBuffTemplet> buff : BattleTables::Instance().GetBuffTempletDic()) types.insert(buff->Type);
    using enum BUFF_TYPE;
    for (const BUFF_TYPE type : {BT_HEAL_BASED_CASTER, BT_SHIELD_BASED_CASTER, BT_DOT_BURN, BT_DOT_BLEED, BT_DOT_CURSE,
                                 BT_RESURRECTION, BT_REVIVAL, BT_CALL_BACKUP, BT_STUN, BT_STAT})
        EXPECT_TRUE(types.contains(type)) << EnumName(type);

    // This boss is also the one that the stage search below looks for in the last waves.
    const Row<CCharacterTemplet> boss = CharacterTables::Instance().GetCharacterTemplet(4000001);
    ASSERT_TRUE(boss);
    EXPECT_TRUE(boss->IsBoss());
    EXPECT_GT(boss->WG_Min, 0);
    const Row<CRageTemplet> rage = BattleTables::Instance().GetRageTemplet(boss->ID);
    ASSERT_TRUE(rage);
    EXPECT_EQ(rage->TriggerType, RAGE_TRIGGER_TYPE::HP_RATE);
    EXPECT_FALSE(rage->BreakBuffIDList.empty());

    // Counters come from the defenders' own rate.
    EXPECT_GT(CharacterTables::Instance().GetCharacterTemplet(2000004)->CounterRate_Min, 0);

    // One matching dungeon is enough to set a flag, and a flag once set stays set.
    bool threeWaves = false, bossStage = false, fixedTeam = false, freeTeam = false;
    for (const Row<CDungeonTemplet> dungeon : StageTables::Instance().GetDungeonTemplets()) {
        // The skill practice has no waves of its own either: its foes are the practised hero's.
        if (dungeon->ID == 1 || dungeon->ID == CCommonDefine::TEMP_DUNGEON_ID ||
            dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_PVP ||
            dungeon->DungeonMode == DUNGEON_MODE::DM_PVP_REALTIME)
            continue;
        // Exactly three waves count, not three or more. On the next line the conditional yields
        // one of the two flags itself, so an empty StoryTeamSpawnList sets freeTeam and a filled
        // one sets fixedTeam.
        threeWaves |= dungeon->SpawnIDList.size() == 3;
        (dungeon->StoryTeamSpawnList.empty() ? freeTeam : fixedTeam) = true;
        // Only the last wave is searched for the boss. back() needs at least one wave, which is
        // why dungeons without waves must be skipped above.
        for (const int group : dungeon->SpawnIDList.back()) {
            const auto pack = CDungeonSpawnTempletContainer::Instance().GetSpawnTempletGroup(group);
            // The null check comes first, so a group without a pack simply counts as having no
            // boss.
            bossStage |= pack && std::ranges::count(pack->IDs, boss->ID) > 0;
        }
    }
    EXPECT_TRUE(threeWaves && bossStage && fixedTeam && freeTeam);
}

TEST_F(SampleBattleTablesTest, TheTutorialAndTheFirstAreasHaveTheIdsThatTheGameNames) {
    EXPECT_TRUE(StoryTables::Instance().GetTutorialTemplet(1));
    const Row<CDungeonTemplet> tutorial = StageTables::Instance().GetDungeonTemplet(1);
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->DungeonPlayMode, DUNGEON_PLAY_MODE::DPM_NORMAL);  // so that the battle starts step 1
    // The same id must head area 1001 below, so the tutorial leads straight into the first area.
    EXPECT_EQ(tutorial->NextOpenDungeonID, 100101);
    for (const int id : {2400001, 2400015, 2400016, 2400039, 2000009, 2000005}) {
        const Row<CCharacterTemplet> hero = CharacterTables::Instance().GetCharacterTemplet(id);
        ASSERT_TRUE(hero) << id;
        EXPECT_EQ(hero->Type, CHARACTER_TYPE::CT_PC) << id;
    }
    for (const int id : {1, 101}) EXPECT_TRUE(ItemTables::Instance().GetLobbyCustomResourceTemplet(id)) << id;

    // The first area has six stages and ends in the boss; clearing it opens the second.
    const RowList<CDungeonTemplet> first = StageTables::Instance().GetDungeonTemplets(1001);
    // Guards the front() and back() calls that follow, which need a list that is not empty.
    ASSERT_GE(first.size(), 6u);
    EXPECT_EQ(first.front()->ID, 100101);
    // The link is tested both ways: the last stage's NextOpenDungeonID leads to a stage of another
    // area, and that area must name the same last stage as the one before it.
    const Row<CDungeonTemplet> second = StageTables::Instance().GetDungeonTemplet(first.back()->NextOpenDungeonID);
    ASSERT_TRUE(second);
    EXPECT_EQ(StageTables::Instance().GetBeforeDungeonTempletFromArea(second->AreaID)->ID, first.back()->ID);
    // SpotPositionStr parts its spots with '/', so the count below is the slashes plus one: five
    // slashes make six spots, which must equal the area's number of stages.
    for (const int area : {1001, 1002}) {
        const Row<CAreaTemplet> row = StageTables::Instance().GetAreaTemplet(area);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->AreaGroupType, AREA_GROUP_TYPE::AGT_NEW_NORMAL);
        EXPECT_TRUE(HasText(row->NameIDSymbol));
        EXPECT_FALSE(row->SeasonName().empty());
        // One grid spot for each stage.
        EXPECT_EQ(std::ranges::count(row->SpotPositionStr, '/') + 1,
                  std::ssize(StageTables::Instance().GetDungeonTemplets(area)));
    }
}

}  // namespace

namespace {

/// The tables with the models and controllers that the build generated, as a battle finds them.
class SampleBattleModelsTest : public ContentTest {};

// A hero's skill is told from another's by its picture: two skills of different names never share one, and a
// skill's picture is one that the content has. The bursts, which every hero has under the same names, share theirs.
TEST_F(SampleBattleModelsTest, EveryHeroSkillHasAPictureOfItsOwn) {
    // Maps each picture to the name key of the first skill seen with it.
    std::map<std::string, std::string> skillOfPicture;
    for (const Row<CCharacterTemplet> hero : CharacterTables::Instance().GetCharacterTempletEditor()) {
        // Takes every row of the player type, including figures with ShowMainPage off, which the
        // hero test above leaves out.
        if (hero->Type != CHARACTER_TYPE::CT_PC) continue;
        for (const int id : hero->SkillIDs) {
            const Row<CSkillTemplet> skill = BattleTables::Instance().GetSkillTemplet(id);
            if (!skill) continue;
            SCOPED_TRACE(id);
            EXPECT_TRUE(Resources->GetSprite(RESOURCE_TYPE::RT_SPRITE_SKILL, skill->IconName)) << skill->IconName;
            // emplace leaves an existing entry alone and returns it with first false. A second
            // skill with the same picture then passes only if its name key equals the stored one;
            // the skill ids may differ.
            const auto [shared, first] = skillOfPicture.emplace(skill->IconName, skill->NameIDSymbol.ToString());
            EXPECT_TRUE(first || shared->second == skill->NameIDSymbol.Str())
                << skill->IconName << " stands for " << shared->second << " and " << skill->NameIDSymbol.Str();
        }
    }
    EXPECT_GT(skillOfPicture.size(), 40u);
}

TEST_F(SampleBattleModelsTest, EveryCharacterHasAModelWhoseClipsPlayItsSkillsAndNameRealDamage) {
    int checked = 0, blows = 0;
    for (const Row<CCharacterTemplet> character : CharacterTables::Instance().GetCharacterTempletEditor()) {
        SCOPED_TRACE(character->ID);
        ++checked;
        const std::string model = std::to_string(character->ModelID);
        // Both asset names come from ModelID: model 2000004 would be looked for as AC_2000004 in
        // the folder 2000004 under Character_PC.
        const auto controller = Resources->LoadAsset<AnimatorController>(
            std::string(BundleNames::Character_PC) + "/" + model, "AC_" + model);
        ASSERT_TRUE(controller);
        EXPECT_TRUE(Resources->LoadAsset<Template>(std::string(BundleNames::Prefab_Character) + "/" + model, model));

        for (const int id : character->SkillIDs) {
            const Row<CSkillTemplet> skill = BattleTables::Instance().GetSkillTemplet(id);
            if (!skill) continue;
            // The skill deck shows no button for a skill without its picture.
            EXPECT_TRUE(Resources->GetSprite(RESOURCE_TYPE::RT_SPRITE_SKILL, skill->IconName)) << "skill " << id;
            // A negative index means that the controller has no such parameter, so the skill's
            // trigger could not start its clip.
            for (const std::string& trigger : skill->TriggerNameList)
                EXPECT_GE(controller->FindParameter(trigger), 0) << "skill " << id << " plays " << trigger;
        }
        for (const AnimatorState& state : controller->States) {
            for (const AnimationEvent& event : state.Events) {
                if (event.Function != "EventAttackStart") continue;
                // The damage id is the argument up to its first comma: "hit_1,0.5" gives "hit_1".
                // Without a comma, find returns npos and substr keeps the whole argument.
                const std::string damage = event.Argument.substr(0, event.Argument.find(','));
                ++blows;
                EXPECT_TRUE(BattleTables::Instance().GetDamageTemplet(damage)) << state.Name << " names " << damage;
            }
        }
    }
    EXPECT_GE(checked, 18);
    // An average over all characters, not a minimum for each: 18 characters need 108 attack events
    // in total, and one with many can make up for one with few.
    EXPECT_GE(blows, checked * 6);
}

}  // namespace

namespace {

// The fixture comes from the earlier unnamed namespace; within one source file these blocks are
// the same namespace, so its name is visible here.
TEST_F(SampleBattleModelsTest, EveryBuffAndItsTooltipHaveAnIconAndWords) {
    for (const Row<CBuffTemplet> buff : BattleTables::Instance().GetBuffTempletDic()) {
        SCOPED_TRACE(buff->BuffID);
        // A buff may go without an icon, but an icon that is named must exist.
        if (!buff->IconName.empty())
            EXPECT_TRUE(Resources->GetSprite(RESOURCE_TYPE::RT_SPRITE_DUNGEON, buff->IconName)) << buff->IconName;
        // 0 stands for no tooltip. Any other id must have a row, with an icon and both texts.
        if (buff->ToolTipID == 0) continue;
        const Row<CBuffToolTipTemplet> tip = BattleTables::Instance().GetBuffToolTipTemplet(buff->ToolTipID);
        ASSERT_TRUE(tip);
        EXPECT_TRUE(Resources->GetSprite(RESOURCE_TYPE::RT_SPRITE_DUNGEON, tip->IconName)) << tip->IconName;
        // The same comparison as HasText, which belongs to the other fixture: getting the key back
        // means that there is no text.
        for (const Symbol& key : {tip->NameIDSymbol, tip->DescIDSymbol})
            EXPECT_NE(Tables.GetText(std::string_view(key.ToString())), key.ToString());
    }
}

}  // namespace
