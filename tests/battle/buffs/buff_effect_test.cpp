/*
 * Puts buffs on battle units and checks what they change: HP, shield, AP, cooldowns, the model,
 * damage rates, limits, gauge points, animation triggers and the other buffs a unit holds. Most
 * cases describe a record through Buff, whose lambda sets just the fields that matter, pass it to
 * Give, which puts it on Owner unless another unit is named, and then read the unit or the
 * returned handle. Where a formula is wanted alone, a bare CBuff gets its Templet by hand, with
 * Owner if the formula needs a unit, and is asked directly. Table rows are loaded before the units
 * or buffs that read them. The two BuffSources tests use no fixture and check which records
 * CSkillManager gathers from items and artifacts, and in what order.
 */
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_random.h"
#include "battle/rules/formula.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "buff_fixture.h"
#include "data/battle/level_indexes.h"
#include "data/dungeons/stage_tables.h"
#include "data/templet_type.h"
#include "features/realtime/model/match.h"
#include "player/items/item.h"
#include "player/items/item_option.h"
#include "presentation/character/character_render.h"
#include "presentation/effects/effect.h"

#include <map>
#include <string>

namespace {

using enum BUFF_TYPE;
using enum BUFF_DEBUFF_TYPE;

// Effects by type

TEST_F(BuffTest, AStackChangeMovesTheCounterWithinItsCap) {
    // StackCount means two things: on the record it is the cap, here 3, and on the live buff it is
    // the running count that the checks read.
    const auto counter = Give(Buff(BT_STACK, [](CBuffTemplet& r) {
        r.ToolTipID = 5;
        r.StackCount = 3;
        r.Value = 1;
    }));
    // A change carries the counter's ToolTipID, 5, and is removed at once, so it leaves nothing
    // behind that could blur the next step.
    const auto change = [&](int by) {
        return Buff(BT_STACK_CHANGE, [by](CBuffTemplet& r) {
            r.ToolTipID = 5;
            r.Value = by;
            r.BuffRemoveType = BUFF_REMOVE_TYPE::IMMEDIATELY;
        });
    };
    // The steps build on one another. Taking 2 stops at 0 and leaves no negative count; adding 5
    // to 0 is cut to 3; taking 1 then gives 2. The last step proves that the count itself was cut:
    // a hidden 5 would have become 4 and still read as 3.
    Give(change(-2));
    EXPECT_EQ(counter->StackCount, 0);
    Give(change(5));
    EXPECT_EQ(counter->StackCount, 3);
    Give(change(-1));
    EXPECT_EQ(counter->StackCount, 2);
}

// One HP level and the stat value expected from each of the two lost-HP kinds, all in whole
// numbers cut downwards.
struct LostHPCase {
    int HP;
    int Lost;  ///< For a value of 400 and a maximum of 1000.
    // Lost HP counts double here, so the full value is reached at half HP and holds below it. 750
    // HP counts as 500 of 1000, which gives 500 x 400 / 1000 = 200; at 333 the count has hit the
    // bottom and the value stays 400.
    int FromHalf;
};

class BuffLostHP : public BuffTest, public testing::WithParamInterface<LostHPCase> {};

TEST_P(BuffLostHP, TheLostHPStatsGrowAsHPFallsTheHalfKindFromHalfHPDown) {
    const LostHPCase c = GetParam();
    Owner->CharacterData->SetMaxHP(1000);
    Owner->AddHP(c.HP, true, false, true);
    // The buff is never given to the unit. LostHPStatValue needs the record for its type and value
    // and the owner for current and maximum HP, so these two links are enough, and no stat change
    // of a live buff can disturb the result.
    const auto value = [&](BUFF_TYPE type) {
        CBuff buff;
        buff.Templet = Buff(type, [](CBuffTemplet& r) { r.Value = 400; });
        buff.Owner = Owner;
        return buff.LostHPStatValue();
    };
    EXPECT_EQ(value(BT_STAT_OWNER_LOST_HP_RATE), c.Lost);
    EXPECT_EQ(value(BT_STAT_OWNER_LOST_HP_RATE_HALF), c.FromHalf);
}

// 333 HP: 667 x 400 / 1000 is 266.8, cut to 266; 999 HP counts 998 from half, 2 x 400 / 1000 cut to 0.
INSTANTIATE_TEST_SUITE_P(HP, BuffLostHP,
                         testing::Values(LostHPCase{1000, 0, 0}, LostHPCase{999, 0, 0}, LostHPCase{750, 100, 200},
                                         LostHPCase{500, 200, 400}, LostHPCase{333, 266, 400},
                                         LostHPCase{1, 399, 400}));

TEST_F(BuffTest, AShieldStandsWhileItsBuffDoesAndAPlainOneIsItsValue) {
    const auto shield = Give(Buff(BT_SHIELD_BASED_CASTER, [](CBuffTemplet& r) { r.Value = 350; }));
    EXPECT_EQ(Owner->ShieldHP(), 350);
    // The shield belongs to the buff: taking the buff off must take back its 350 points, or they
    // would outlast their source.
    Owner->RemoveBuff(shield, true);
    EXPECT_EQ(Owner->ShieldHP(), 0);
}

// Type and Amount are what goes in; HP and Shield are what must be left afterwards.
struct ReverseHealCase {
    BUFF_TYPE Type;
    int Amount;
    int HP;
    int Shield;
};

class BuffReverseHeal : public BuffTest, public testing::WithParamInterface<ReverseHealCase> {};

TEST_P(BuffReverseHeal, AReverseHealLeavesOneHPUnlessItMayKill) {
    const ReverseHealCase c = GetParam();
    Owner->CharacterData->SetMaxHP(1000);
    // With these arguments the call leaves the unit at 300 HP instead of adding 300 to what it
    // had. The last row relies on it: its 60 points stay within the shield and HP must read
    // exactly 300.
    Owner->AddHP(300, true, false, true);
    Owner->SetShieldHP(100);
    // The loss happens on creation, inside Give, so HP and shield have to be in place before this
    // line. With 250, the shield absorbs 100 and HP pays 150 of its 300; with 60, the shield keeps
    // 40 and HP is untouched.
    Give(Buff(c.Type, [&](CBuffTemplet& r) {
        r.Value = c.Amount;
        r.BuffDebuffType = DEBUFF_IGNORE_ALL;
    }));
    EXPECT_EQ(Owner->HP(), c.HP);
    EXPECT_EQ(Owner->ShieldHP(), c.Shield);
}

// 300 HP and a shield of 100: 500 would take 400, so the plain kinds stop at 1 HP; 250 takes the shield first.
INSTANTIATE_TEST_SUITE_P(Amounts, BuffReverseHeal,
                         testing::Values(ReverseHealCase{BT_REVERSE_HEAL_BASED_CASTER, 500, 1, 0},
                                         ReverseHealCase{BT_REVERSE_HEAL_BASED_TARGET, 500, 1, 0},
                                         ReverseHealCase{BT_REVERSE_HEAL_BASED_CASTER_ABLE_KILL, 500, 0, 0},
                                         ReverseHealCase{BT_REVERSE_HEAL_BASED_CASTER, 250, 150, 0},
                                         ReverseHealCase{BT_REVERSE_HEAL_BASED_TARGET, 60, 300, 40}));

TEST_F(BuffTest, AReverseHealCapHoldsTheAmountDownButNotForTheKillingKinds) {
    // The cap is a live buff on Owner, while the reverse heals below are bare ones that reach it
    // through their Owner link. Calling the check directly returns the amount without costing any
    // HP.
    Give(Buff(BT_REVERSE_HEAL_CAP, [](CBuffTemplet& r) { r.Value = 120; }));
    CBuff plain;
    plain.Templet = Buff(BT_REVERSE_HEAL_BASED_TARGET);
    plain.Owner = Owner;
    EXPECT_EQ(plain.CheckReverseHealCAP(500), 120);
    // The cap is an upper bound and not a fixed amount: 100 is under 120 and passes unchanged.
    EXPECT_EQ(plain.CheckReverseHealCAP(100), 100);
    CBuff killing;
    killing.Templet = Buff(BT_REVERSE_HEAL_BASED_TARGET_ABLE_KILL);
    killing.Owner = Owner;
    EXPECT_EQ(killing.CheckReverseHealCAP(500), 500);
}

// HP tells which path was taken: 0 means the lethal amount went through whole, 1 means it was held
// back to leave one point.
struct ScoreReverseHealCase {
    BUFF_TYPE Type;
    bool Boss;
    bool AtTurnStart;
    int HP;
};

class BuffScoreReverseHeal : public BuffTest, public testing::WithParamInterface<ScoreReverseHealCase> {};

// In a guild dungeon a boss takes a lethal reverse heal whole when it starts; at a turn start only the owner-based kind
// goes through whole, and for anyone.
TEST_P(BuffScoreReverseHeal, AGuildDungeonLetsALethalReverseHealThroughByKindAndMoment) {
    const ScoreReverseHealCase c = GetParam();
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="2000001" Class="CCT_ATTACKER" Element="CET_FIRE"/>
        <Row ID="204" Type="CT_BOSS_MONSTER" HP_Min="1000" HP_Max="1000"/>
        <Row ID="205" Type="CT_MONSTER" HP_Min="1000" HP_Max="1000"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="61" DungeonMode="DM_GUILD_DUNGEON"/>)");
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    // The dungeon row is attached by hand. The assertion after it ends the test early if the scene
    // does not count as a guild dungeon, because the expected values hold for that mode alone.
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(61);
    ASSERT_TRUE(scene->IsGuildDungeon());
    CCharacterBattle* owner = Unit(3, c.Boss ? 204 : 205, TEAM_TYPE::ENEMY);
    owner->AddHP(300, true, false, true);
    ASSERT_EQ(owner->IsBoss(), c.Boss);

    // A bare buff lets the case choose the moment itself, by calling OnTurnStart or OnCreate. With
    // 300 HP against a value of 500 and no shield set, the amount is lethal in all five rows.
    CBuff buff;
    buff.Templet = Buff(c.Type, [](CBuffTemplet& r) { r.Value = 500; });
    buff.Owner = owner;
    if (c.AtTurnStart)
        buff.OnTurnStart();
    else
        buff.OnCreate();
    EXPECT_EQ(owner->HP(), c.HP);
}

// BASED_TARGET is the owner-based kind. At creation the boss decides: the same kind leaves 0 on a
// boss and 1 on a plain monster. At a turn start the kind decides: the caster-based one spares
// even the boss at 1, the owner-based one kills even the plain monster.
INSTANTIATE_TEST_SUITE_P(Kinds, BuffScoreReverseHeal,
                         testing::Values(ScoreReverseHealCase{BT_REVERSE_HEAL_BASED_CASTER, true, false, 0},
                                         ScoreReverseHealCase{BT_REVERSE_HEAL_BASED_TARGET, true, false, 0},
                                         ScoreReverseHealCase{BT_REVERSE_HEAL_BASED_TARGET, false, false, 1},
                                         ScoreReverseHealCase{BT_REVERSE_HEAL_BASED_CASTER, true, true, 1},
                                         ScoreReverseHealCase{BT_REVERSE_HEAL_BASED_TARGET, false, true, 0}));

TEST_F(BuffTest, AnAPChargeAddsItsValue) {
    // The maximum of 1000 leaves room above the expected 350, so the sum is not touched by a
    // limit.
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_AP" ValueString="1000"/>)");
    Owner->SetAP(100);
    Give(Buff(BT_AP_CHARGE, [](CBuffTemplet& r) { r.Value = 250; }));
    EXPECT_EQ(Owner->AP(), 350);
}

TEST_F(BuffTest, ACooldownChargeMovesOnlyTheSkillsWhoseChargeTheOwnerIsNotImmuneTo) {
    // Both characters have the same two skills; they differ only in the second one's immunity to
    // BT_COOL2_CHARGE. The buff given below is BT_COOL_CHARGE, so the immunity has to be matched
    // skill by skill: it shields the second skill and leaves the ultimate open.
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="2000003" Skill_2="22" Skill_3="23"/>
                    <Row ID="2000004" Skill_2="22" Skill_3="23" BuffImmune="BT_COOL2_CHARGE"/>)");
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="22" SkillType="SKT_SECOND"/>
                                                    <Row ID="23" SkillType="SKT_ULTIMATE"/>)");
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet, R"(<Row ID="1" SkillID="22" SkillLevel="1" Cool="9"/>
                                                         <Row ID="2" SkillID="23" SkillLevel="1" Cool="9"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
                                                 <Row ID="MAX_AP" ValueString="100"/>)");
    // Each entry is a character ID with the cooldown expected on its second skill and on its
    // ultimate.
    for (const auto& [id, second, ultimate] : {std::tuple{2000003, 3, 3}, {2000004, 0, 3}}) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        // The character, skill and level rows must be loaded by now, since skills 22 and 23 come
        // to the unit through them.
        unit->Initialize(MakeShared<CCharacterData>(CharacterSetup{.UID = id, .ID = id}), TEAM_TYPE::ENEMY, 1, true);
        unit->LiveType = CHARACTER_LIVE_TYPE::ALIVE;
        CSkillManager& skills = *unit->SkillManager();
        // Starting both skills at 0 makes the number read later the change itself. It is 3, well
        // under the full cooldown of 9, so no upper limit plays a part.
        for (const SKILL_TYPE type : {SKILL_TYPE::SKT_SECOND, SKILL_TYPE::SKT_ULTIMATE})
            skills.GetSkill(type)->SetCurrentCool(0);
        Give(Buff(BT_COOL_CHARGE, [](CBuffTemplet& r) { r.Value = 3; }), unit.Get());
        EXPECT_EQ(skills.GetSkill(SKILL_TYPE::SKT_SECOND)->CurrentCool(), second) << id;
        EXPECT_EQ(skills.GetSkill(SKILL_TYPE::SKT_ULTIMATE)->CurrentCool(), ultimate) << id;
    }
}

TEST_F(BuffTest, RemovingDeathTakesTheDoomAway) {
    const auto doom = Give(Buff(BT_DEATH, [](CBuffTemplet& r) { r.BuffDebuffType = DEBUFF_IGNORE_ALL; }));
    Give(Buff(BT_REMOVE_DEATH));
    // The handle stays usable after the buff has left the unit, which is why its released flag can
    // still be read here.
    EXPECT_TRUE(doom->IsReleased);
    EXPECT_FALSE(Owner->FindBuffByType(BT_DEATH));
    EXPECT_TRUE(Owner->IsAlive());  // taken away before its time: no death
}

TEST_F(BuffTest, ModelBuffsShowTheExtraObjectAndHideItOnRemoval) {
    // A model with three alternative objects and one event effect.
    const Handle<CCharacterRender> render = Owner->GetNode()->AddComponent<CCharacterRender>();
    // The position in the list is the model state: 0 is the plain look, 1 and 2 are the
    // alternatives that the buffs switch to.
    for (int i = 0; i < 3; ++i) {
        const Handle<Node> object = Node::Create("Object");
        object->SetParent(Owner->GetNode());
        render->m_ToggleObjectList.push_back(object);
    }
    const Handle<CEffect> effect = Spawn<CEffect>();
    render->m_BuffEffectList.push_back(effect);
    // The buffs reach the model through this member, so it has to be set before the first one is
    // given.
    Owner->m_Render = render;
    // Returns the position of the active object, or -1 if none is. Should several be active, the
    // last one wins.
    const auto shown = [&] {
        int index = -1;
        for (int i = 0; i < 3; ++i)
            if (render->m_ToggleObjectList[i]->IsActive()) index = i;
        return index;
    };

    // BT_2000065_A must show object 1 and BT_2000065_B object 2, and removal must bring back
    // object 0 both times, so the second round starts from the plain look again.
    for (const auto& [type, state] : {std::pair{BT_2000065_A, 1}, std::pair{BT_2000065_B, 2}}) {
        const auto buff = Give(Buff(type));
        ASSERT_TRUE(buff);
        EXPECT_EQ(shown(), state) << int(type);
        Owner->RemoveBuff(buff, true);
        EXPECT_EQ(shown(), 0) << int(type);
    }

    // The marker is laid over a form that is already shown: object 2 stays and the event effect
    // lights up. Removing the marker puts out the effect and also returns the model to object 0,
    // although the test has not removed the form buff itself.
    Give(Buff(BT_2000065_B));
    const auto marker = Give(Buff(BT_2000094));
    ASSERT_TRUE(marker);
    EXPECT_EQ(shown(), 2);
    EXPECT_TRUE(effect->GetNode()->IsActive());
    Owner->RemoveBuff(marker, true);
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(effect->GetNode()->IsActive());
}

// The counterpart to the removal above: there the doom is taken away early and the unit lives,
// here it reaches its natural end and kills.
TEST_F(BuffTest, ADoomThatRunsOutKillsItsOwner) {
    const auto doom = Give(Buff(BT_DEATH, [](CBuffTemplet& r) {
        r.BuffDebuffType = DEBUFF_IGNORE_ALL;
        r.TurnDuration = 1;
    }));
    ASSERT_TRUE(doom);
    // Ending the owner's turn uses up the single turn of the doom. The death follows from that
    // count and needs no damage: HP drops to 0 and the unit is reported as dying.
    Owner->OnReturnFinishTurnOwner();
    EXPECT_TRUE(doom->IsReleased);
    EXPECT_EQ(Owner->HP(), 0);
    EXPECT_TRUE(Owner->IsDying());
}

TEST_F(BuffTest, AShorteningDebuffEndsTheDebuffsItBringsToNothing) {
    // No duration is set, so the fixture's own applies. It can be at most 2 turns, since the
    // shortening by 2 has to end this buff.
    const auto shortLived = Give(Buff(BT_NONE, [](CBuffTemplet& r) {
        r.BuffDebuffType = DEBUFF_IGNORE_ALL;
        r.ToolTipID = 7;
    }));
    const auto longLived = Give(Buff(BT_NONE, [](CBuffTemplet& r) {
        r.BuffDebuffType = DEBUFF_IGNORE_ALL;
        r.ToolTipID = 8;
        r.TurnDuration = 5;
    }));
    // A negative value turns the extension into a shortening: 5 turns become 3, while a count that
    // reaches zero or less releases the buff.
    Give(Buff(BT_EXTEND_DEBUFF, [](CBuffTemplet& r) { r.Value = -2; }));
    EXPECT_TRUE(shortLived->IsReleased);
    EXPECT_EQ(longLived->RemainTurnCont, 3);
}

TEST_F(BuffTest, ARemovalTakesAsManyOfTheSideAsItsValue) {
    // The ToolTipIDs 20, 21 and 22 record the order of arrival, so the survivor shows which end of
    // the list the removal starts from.
    for (int i = 0; i < 3; ++i) Give(Buff(BT_NONE, [i](CBuffTemplet& r) { r.ToolTipID = 20 + i; }));
    // The remover is marked as a debuff, so it is not one of the buffs it strips and cannot upset
    // the count.
    Give(Buff(BT_REMOVE_BUFF, [](CBuffTemplet& r) {
        r.Value = 2;
        r.BuffDebuffType = DEBUFF_IGNORE_ALL;
    }));
    ASSERT_EQ(Owner->GetBuffList(false).size(), 1u);
    // Two of three are taken from the front, 20 and 21, and the newest stays.
    EXPECT_EQ(Owner->GetBuffList(false)[0]->Templet->ToolTipID, 22);
}

TEST_F(BuffTest, AThiefTakesOnlyWhatItsValueAllows) {
    const auto first = Give(Buff(BT_NONE, [](CBuffTemplet& r) {
        r.ToolTipID = 30;
        r.TurnDuration = 3;
    }));
    const auto second = Give(Buff(BT_NONE, [](CBuffTemplet& r) { r.ToolTipID = 31; }));
    // The buff lies on Owner, but its caster is the thief: what it takes from Owner turns up on
    // Caster. A value of 1 allows one buff, and the first in the list is chosen.
    Give(Buff(BT_STEAL_BUFF, [](CBuffTemplet& r) {
        r.Value = 1;
        r.BuffDebuffType = DEBUFF_IGNORE_ALL;
    }));

    EXPECT_TRUE(first->IsReleased);
    EXPECT_FALSE(second->IsReleased);
    // The stolen buff is a new one under the same ID, since the original is released. It keeps its
    // 3 turns, and its caster is now the thief, not whoever had cast the original.
    const auto stolen = Caster->FindBuff(first->ID());
    ASSERT_TRUE(stolen);
    EXPECT_EQ(stolen->RemainTurnCont, 3);
    EXPECT_EQ(stolen->Caster.Get(), Caster);
}

// A copy the thief cannot hold counts for nothing, yet the buff it tried is gone from the owner all the same.
TEST_F(BuffTest, AThiefThatIsRefusedStillTakesWhatItTriedAndGoesOn) {
    // This row makes character 2000001, the thief, refuse BT_AGGRO, so both attempts to copy must
    // fail.
    LoadRows(TEMPLET_TYPE::CharacterIgnoreBuffTypeTemplet, R"(<Row CharacterID="2000001" IgnoreBuffType="BT_AGGRO"/>)");
    const auto first = Give(Buff(BT_AGGRO, [](CBuffTemplet& r) { r.ToolTipID = 30; }));
    const auto second = Give(Buff(BT_AGGRO, [](CBuffTemplet& r) { r.ToolTipID = 31; }));
    // The allowance is 1, as in the test before, yet both buffs go. The first is taken and its
    // copy refused, which uses up none of the allowance; the second is then tried with the same
    // result, and the list is at its end.
    Give(Buff(BT_STEAL_BUFF, [](CBuffTemplet& r) {
        r.Value = 1;
        r.BuffDebuffType = DEBUFF_IGNORE_ALL;
    }));

    EXPECT_TRUE(first->IsReleased);
    EXPECT_TRUE(second->IsReleased);
    EXPECT_FALSE(Caster->FindBuff(first->ID()));
    EXPECT_FALSE(Caster->FindBuff(second->ID()));
}

TEST_F(BuffTest, AConversionTurnsEachConvertibleBuffIntoItsDebuffWithTheTurnsItHadLeft) {
    // Tooltip 40 names 41 as its counterpart, while 42 names none. That link alone separates the
    // two stat buffs below.
    LoadRows(TEMPLET_TYPE::BuffToolTipTemplet, R"(<Row ID="40" ConvertToID="41"/> <Row ID="42"/>)");
    const auto stat = [this](int toolTip) {
        return Buff(BT_STAT, [toolTip](CBuffTemplet& r) {
            r.ToolTipID = toolTip;
            r.StatType = STAT_TYPE::ST_ATK;
            r.TurnDuration = 3;
        });
    };
    const auto convertible = Give(stat(40));
    const auto kept = Give(stat(42));
    // The record says 3 turns, so setting the live count to 1 tells the two apart: a debuff that
    // started from its record would show 3 in the last checks.
    convertible->RemainTurnCont = 1;
    Give(Buff(BT_STATBUFF_CONVERT_TO_STATDEBUFF, [](CBuffTemplet& r) { r.BuffDebuffType = DEBUFF_IGNORE_ALL; }));

    EXPECT_TRUE(convertible->IsReleased);
    EXPECT_FALSE(kept->IsReleased);
    // The new debuff is found under the counterpart's ToolTipID. It keeps the type BT_STAT and
    // turns the fixture's value of 100 into -100.
    const auto debuff = Owner->GetBuffByToolTipID(41, BT_STAT);
    ASSERT_TRUE(debuff);
    EXPECT_TRUE(debuff->IsDebuff());
    EXPECT_EQ(debuff->Value(), -100);
    EXPECT_EQ(debuff->RemainTurnCont, 1);
    EXPECT_EQ(debuff->Caster.Get(), Caster);
}

TEST_F(BuffTest, ABuffDressedAsADebuffShowsAsOneWithoutItsMarker) {
    // All three records are on the buff side by default. The marker in the text is what makes the
    // display treat a buff as a debuff, and it is cut off before the text is shown.
    Give(Buff(BT_NONE, [](CBuffTemplet& r) { r.CreateTextSymbol = Symbol("[DEBUFF]Slowed"); }));
    Give(Buff(BT_NONE, [](CBuffTemplet& r) { r.CreateTextSymbol = Symbol("Hastened"); }));
    // This record has a text for activation but none for creation, so giving it queues nothing.
    // Its single entry comes from PlayActivateEffect, which makes the total three and not four.
    const auto notice = Give(Buff(BT_NONE, [](CBuffTemplet& r) { r.ActivateTextSymbol = Symbol("[DEBUFF]Sealed"); }));
    notice->PlayActivateEffect();

    const auto& queue = Owner->m_BuffEffectDataQueue;
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0].BuffText, "Slowed");
    EXPECT_TRUE(queue[0].IsDebuff);
    EXPECT_EQ(queue[1].BuffText, "Hastened");
    EXPECT_FALSE(queue[1].IsDebuff);
    EXPECT_EQ(queue[2].BuffText, "Sealed");
    EXPECT_TRUE(queue[2].IsDebuff);
}

TEST_F(BuffTest, ABuffWithoutATextShowsNotEvenItsEffect) {
    // Creation and activation get the same effect and the same text, so one key tests both
    // moments: Give plays the first and PlayActivateEffect the second.
    const auto effect = [this](Symbol text) {
        return Give(Buff(BT_NONE, [text](CBuffTemplet& r) {
            r.CreateEffect = r.ActivateEffect = "FX_Common_Heal";
            r.CreateTextSymbol = r.ActivateTextSymbol = text;
        }));
    };
    const auto& queue = Owner->m_BuffEffectDataQueue;
    // A symbol without a key and the key "undefined" both count as no text. The queue must stay
    // empty after both moments, even though an effect name is set.
    for (const Symbol& unseen : {Symbol(), Symbol("undefined")}) {
        effect(unseen)->PlayActivateEffect();
        EXPECT_TRUE(queue.empty()) << unseen.Str();
    }

    // An empty key is a text all the same, shown as the effect alone.
    effect(Symbol(""))->PlayActivateEffect();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].BuffEffect, "FX_Common_Heal");
    EXPECT_EQ(queue[0].BuffText, "");
}

TEST_F(BuffTest, ARandomGroupGivesTheChildWhoseRunningWeightFirstPassesTheDraw) {
    // The children must exist in the buff table under the names that the group row uses. A
    // creation rate of 1000 keeps their own chance from spoiling the outcome that the group drew.
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(
        <Defaults Type="BT_NONE" TargetType="MY_TEAM_ONE" CreateRate="1000" BuffDebuffType="BUFF" Level="1"
                  CallerSkillType="SKT_ALL" TurnDuration="2" BuffRemoveType="ON_TURN_END" IsTypeOverlap="true"/>
        <Row ID="901" BuffID="first"/> <Row ID="902" BuffID="second"/>)");
    LoadRows(TEMPLET_TYPE::BuffGroupTemplet,
             R"(<Row ID="7" Child1_BID="first" Child1_Rate="300" Child2_BID="second" Child2_Rate="200"/>)");
    const auto group = Buff(BT_GROUP, [](CBuffTemplet& r) {
        r.Value = 7;
        r.BuffRemoveType = BUFF_REMOVE_TYPE::IMMEDIATELY;
    });

    // Weights of 300 and 200: draws 0 to 299 give the first, 300 to 499 the second, the rest nothing.
    std::map<std::string, int> outcomes;
    // Each seed is played twice, first on a private generator that predicts the draw and then on
    // the shared one that the battle code uses. The two agree only while the code draws in this
    // order: the group's chance, then the weight. One more draw or a changed range would put the
    // prediction out of step.
    for (int seed = 0; seed < 40; ++seed) {
        BattleRandom replay(seed);
        replay.Range(0, 1000);  // the group buff's own chance
        const int draw = replay.Range(0, 999);
        // The weights are added up until the sum exceeds the draw. A draw of 299 is under 300 and
        // gives the first; 300 is not, but is under 500 and gives the second; 500 passes both and
        // gives nothing.
        const std::string expected = draw < 300 ? "first" : draw < 500 ? "second" : "";

        // The generator is filled just before the buff is given and emptied right after, so the
        // sequence starts fresh for each seed and no other step uses up a number.
        CPvpRealtimeMatch::m_BattleRandom.emplace(seed);
        Give(group);
        CPvpRealtimeMatch::m_BattleRandom.reset();
        // The group buff removes itself at once, so anything left on the unit is the child it
        // gave. Clearing the unit at the end of the round keeps this true for the next seed.
        const std::string given = Owner->BuffList().empty() ? "" : Owner->BuffList()[0]->ID();
        EXPECT_EQ(given, expected) << "draw " << draw;
        ++outcomes[given];
        Owner->ClearBuff();
    }
    // The loop would pass even if all seeds led to the same branch. Three different keys, the
    // empty one among them, show that both children and the miss were reached.
    EXPECT_EQ(outcomes.size(), 3u);  // every outcome came up
}

TEST_F(BuffTest, ACasterCheckedGroupDrawsOnlyAmongTheChildrenWhoseFamilyTheCasterLacks) {
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(
        <Defaults Type="BT_NONE" TargetType="MY_TEAM_ONE" CreateRate="1000" BuffDebuffType="BUFF" Level="1"
                  CallerSkillType="SKT_ALL" TurnDuration="2" BuffRemoveType="ON_TURN_END" IsTypeOverlap="true"/>
        <Row ID="901" BuffID="first" ToolTipID="5"/> <Row ID="902" BuffID="second" ToolTipID="6"/>)");
    LoadRows(TEMPLET_TYPE::BuffGroupTemplet,
             R"(<Row ID="8" Child1_BID="first" Child1_Rate="500" Child2_BID="second" Child2_Rate="500"/>)");
    const auto group = Buff(BT_GROUP_CASTER_TOOLTIP_CHECK, [](CBuffTemplet& r) {
        // Value is the ID of the group row, not a strength; it points to row 8 above.
        r.Value = 8;
        r.BuffRemoveType = BUFF_REMOVE_TYPE::IMMEDIATELY;
    });
    // Caster holds "first" and with it ToolTipID 5, which rules that child out of the draw. The
    // buff goes on Caster and not on Owner, because the check looks at the one who casts.
    ASSERT_TRUE(Give(CBuffTempletContainer::Instance().GetBuffTemplet("first", 1), Caster, Caster));

    for (int seed = 0; seed < 20; ++seed) {
        CPvpRealtimeMatch::m_BattleRandom.emplace(seed);
        Give(group);
        CPvpRealtimeMatch::m_BattleRandom.reset();
        // All 20 seeds must give exactly one buff, although "second" has a weight of just 500. A
        // draw that could still land on the excluded child, or on nothing as in the plain group,
        // would be very likely to show up in some seed.
        ASSERT_EQ(Owner->BuffList().size(), 1u) << "seed " << seed;
        EXPECT_EQ(Owner->BuffList()[0]->ID(), "second") << "seed " << seed;
        Owner->ClearBuff();
    }
}

TEST_F(BuffTest, ConvertImmediatelyToDotNamesTheMatchingDamageOverTime) {
    // No owner is set, because the answer depends on the type in the record alone. A type that is
    // already a damage over time has no counterpart and gives BT_NONE, which is also the value
    // passed in.
    const auto immediately = [&](BUFF_TYPE type) {
        CBuff buff;
        buff.Templet = Buff(type);
        return buff.ConvertImmediatelyToDot(BT_NONE);
    };
    EXPECT_EQ(immediately(BT_IMMEDIATELY_BURN), BT_DOT_BURN);
    EXPECT_EQ(immediately(BT_IMMEDIATELY_PUNISH), BT_DOT_PUNISH);
    EXPECT_EQ(immediately(BT_DOT_BURN), BT_NONE);
}

TEST_F(BuffTest, ASetOffPoisonEndsEveryPoison) {
    const auto poison = [&] {
        return Give(Buff(BT_DOT_POISON, [](CBuffTemplet& r) {
            r.BuffDebuffType = DEBUFF_IGNORE_ALL;
            r.StatType = STAT_TYPE::ST_ATK;  // a poison strikes by a stat of its caster
        }));
    };
    // Two poisons show that setting one off ends them all, not just the first found; the burn
    // shows that other kinds of damage over time are left alone.
    const auto first = poison();
    const auto second = poison();
    const auto burn = Give(Buff(BT_DOT_BURN, [](CBuffTemplet& r) { r.BuffDebuffType = DEBUFF_IGNORE_ALL; }));
    Give(Buff(BT_IMMEDIATELY_POISON, [](CBuffTemplet& r) { r.BuffDebuffType = DEBUFF_IGNORE_ALL; }));
    EXPECT_TRUE(first->IsReleased && second->IsReleased);
    EXPECT_FALSE(burn->IsReleased);
}

// Damage modifiers

TEST_F(BuffTest, BuffsOfOneIdShareTheirCapWithinOneQuery) {
    // Two debuffs with ToolTipIDs of their own are what the limited buffs count: at the fixture's
    // value of 100 for each, one such buff is worth 200.
    for (int i = 0; i < 2; ++i) {
        Give(Buff(BT_NONE, [i](CBuffTemplet& r) {
            r.BuffDebuffType = DEBUFF_IGNORE_ALL;
            r.ToolTipID = 50 + i;
        }));
    }
    // Three buffs of 200 come to 600. A cap applied to each alone would change nothing, as 200 is
    // below 250; only a cap shared under the common BuffID cuts the total to 250.
    for (int i = 0; i < 3; ++i) {
        Give(Buff(BT_DMG_TARGET_DEBUFF_LIMIT,
                  [](CBuffTemplet& r) {
                      r.BuffID = "limited";
                      r.IsIDOverlap = true;
                      r.LimitValue = 250;
                  }),
             Caster);
    }
    // The start value of -1 shows that the query sets the rate and does not add to it.
    int rate = -1;
    Caster->FindBuffAdditionalDamage(rate, Owner);
    EXPECT_EQ(rate, 250);
    // Asking again must give 250 once more. If the amount used under the cap were carried from one
    // query to the next, nothing would be left for the second.
    Caster->FindBuffAdditionalDamage(rate, Owner);
    EXPECT_EQ(rate, 250);
}

TEST_F(BuffTest, PlainDamageBuffsAddTheirValues) {
    Give(Buff(BT_DMG), Caster);
    Give(Buff(BT_DMG_OWNER_BUFF), Caster);  // 100 for each shown buff of the attacker: none
    // The ToolTipID is what makes this buff count as shown. The damage buffs on the attacker have
    // none, so they do not count themselves: 100 + 0 + 1 x 30 = 130.
    Give(Buff(BT_NONE, [](CBuffTemplet& r) { r.ToolTipID = 60; }), Owner);
    Give(Buff(BT_DMG_TARGET_BUFF, [](CBuffTemplet& r) { r.Value = 30; }), Caster);
    int rate = 0;
    Caster->FindBuffAdditionalDamage(rate, Owner);
    EXPECT_EQ(rate, 130);
}

TEST_F(BuffTest, TheBossBonusNeedsMoreThanANamedMonster) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="2000001" Class="CCT_ATTACKER" Element="CET_FIRE"/>
        <Row ID="2000002" Class="CCT_MAGE" Element="CET_WATER"/>
        <Row ID="203" Type="CT_NAMED_MONSTER"/> <Row ID="204" Type="CT_BOSS_MONSTER"/>)");
    Give(Buff(BT_DMG_TO_BOSS), Caster);
    for (const auto& [id, added] : {std::pair(203, 0), std::pair(204, 100)}) {
        // The bonus goes by the attacker's current target. Owner is passed as the defender in both
        // rounds, so the change from 0 to 100 can come only from this line.
        Caster->TargetCharacter = Unit(id, id, TEAM_TYPE::ENEMY);
        int rate = -1;
        Caster->FindBuffAdditionalDamage(rate, Owner);
        EXPECT_EQ(rate, added) << id;
    }
}

// A stat swap makes another stat the attack, as a share or with an addend; a stat bonus to damage stops at its whole.
TEST_F(BuffTest, AnAttackSwapTakesAnotherStatAndAStatBonusStopsAtTheWhole) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="2000003" Atk_Min="3000" Atk_Max="3000" Def_Min="800"
        Def_Max="800"/> <Row ID="2000002" Class="CCT_MAGE" Element="CET_WATER"/>)");
    int64_t uid = 10;
    // Attack is 3000 and defence 800. Without a swap attack stays 3000; as a rate the result is
    // 800 x 500 / 1000 = 400; as an addend it is 800 + 500 = 1300. In both swaps the unit's own
    // attack drops out altogether.
    for (const auto& [applying, attack] :
         {std::pair{OPTION_APPLYING_TYPE::OAT_NONE, 3000}, std::pair{OPTION_APPLYING_TYPE::OAT_RATE, 400},
          std::pair{OPTION_APPLYING_TYPE::OAT_ADD, 1300}}) {
        // A fresh unit for each kind, so that a swap from an earlier round does not remain in
        // force.
        CCharacterBattle* unit = Unit(++uid, 2000003, TEAM_TYPE::USER);
        if (applying != OPTION_APPLYING_TYPE::OAT_NONE)
            Give(Buff(BT_SWAP_STAT_ATTACK,
                      [applying](CBuffTemplet& r) {
                          r.StatType = STAT_TYPE::ST_DEF;
                          r.ApplyingType = applying;
                          r.Value = 500;
                      }),
                 unit, unit);
        EXPECT_EQ(unit->GetAttackStat(), attack) << int(applying);
    }

    // Another fresh unit, because a swap would change the attack of 3000 from which the bonus is
    // worked out.
    CCharacterBattle* attacker = Unit(++uid, 2000003, TEAM_TYPE::USER);
    Give(Buff(BT_DMG_OWNER_STAT,
              [](CBuffTemplet& r) {
                  r.StatType = STAT_TYPE::ST_ATK;
                  r.Value = 500;  // half of 3,000 is 1,500, beyond the whole
              }),
         attacker, attacker);
    int rate = 0;
    attacker->FindBuffAdditionalDamage(rate, Owner);
    // 3000 x 500 / 1000 gives 1500, which is cut to 1000.
    EXPECT_EQ(rate, 1000);
}

TEST_F(BuffTest, StealthHidesAUnitOnlyWhileAnAliveTeamMateIsInSight) {
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    CCharacterBattle* mate = Unit(3, 2000002, TEAM_TYPE::USER);
    CCharacterBattle* fallen = Unit(4, 2000002, TEAM_TYPE::USER);
    // Stealth depends on the rest of the team, so the units must be listed in the scene's team
    // before it is asked for.
    for (CCharacterBattle* unit : {Caster, mate, fallen}) scene->m_UserTeam.Add(unit);
    // The fallen mate never gets a stealth buff. If the dead counted, it would remain a visible
    // team mate and the later check on Caster would wrongly stay true.
    fallen->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    Give(Buff(BT_STEALTHED), Caster);
    EXPECT_TRUE(Caster->CheckStealth());

    Give(Buff(BT_STEALTHED), mate);
    EXPECT_FALSE(Caster->CheckStealth()) << "every living one is hidden, so none is; the fallen one counts for nothing";
    EXPECT_FALSE(fallen->CheckStealth());
}

// The values of two reductions in the order they are given, the reduction that must result, and
// which of the two must be marked as used.
struct FinalCase {
    int First;
    int Second;
    int Result;
    bool FirstMarked;
    bool SecondMarked;
};

class BuffFinalReduce : public BuffTest, public testing::WithParamInterface<FinalCase> {};

TEST_P(BuffFinalReduce, TheLargestReductionWinsAndMarksWhatGaveIt) {
    const FinalCase c = GetParam();
    const auto reduce = [&](int value) {
        // The mark matters for buffs that end after a number of hits: it notes that the buff took
        // part in this skill. Both are therefore given the ON_HIT_OVER removal with a count of 1.
        return Give(Buff(BT_DMG_REDUCE_FINAL, [value](CBuffTemplet& r) {
            r.Value = value;
            r.BuffRemoveType = BUFF_REMOVE_TYPE::ON_HIT_OVER;
            r.HitOverCount = 1;
        }));
    };
    const auto first = reduce(c.First);
    const auto second = reduce(c.Second);
    int rate = 0;
    Owner->GetBuffDamgeFinalReduce(rate, Caster);
    EXPECT_EQ(rate, c.Result);
    EXPECT_EQ(first->IsUsedHitOverThisSkill, c.FirstMarked);
    EXPECT_EQ(second->IsUsedHitOverThisSkill, c.SecondMarked);
}

// The buffs are read in order, and one is marked when it raises the best value so far. With 300
// and 300 the second raises nothing and stays unmarked; with 300 and 400 both do, so the first
// keeps its mark although it is beaten; with 400 and 300 only the first counts.
INSTANTIATE_TEST_SUITE_P(Pairs, BuffFinalReduce,
                         testing::Values(FinalCase{300, 300, 300, true, false}, FinalCase{300, 400, 400, true, true},
                                         FinalCase{400, 300, 400, true, false}));

TEST_F(BuffTest, OnlyRateReductionsCountAndTheyMarkTheirUse) {
    const auto rate = Give(Buff(BT_DMG_REDUCE, [](CBuffTemplet& r) {
        r.ApplyingType = OPTION_APPLYING_TYPE::OAT_RATE;
        r.BuffRemoveType = BUFF_REMOVE_TYPE::ON_HIT_OVER;
    }));
    // This reduction has the same value but is an addend. The total must stay 100, not 200, so it
    // is left out of the sum.
    Give(Buff(BT_DMG_REDUCE, [](CBuffTemplet& r) { r.ApplyingType = OPTION_APPLYING_TYPE::OAT_ADD; }));
    int reduce = 0;
    Owner->FindBuffDamageReduce(reduce, Caster);
    EXPECT_EQ(reduce, 100);
    EXPECT_TRUE(rate->IsUsedHitOverThisSkill);
}

TEST_F(BuffTest, PunishmentTakesItsReductionForEachOfTheDefendersAndOnceForTheAttackers) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="PUNISH_DMG_REDUCE_VALUE" ValueString="70"/>)");
    // Two separate buffs on the defender, each worth the configured 70, make 140.
    Give(Buff(BT_DOT_PUNISH));
    Give(Buff(BT_DOT_PUNISH));
    int reduce = 0;
    Owner->FindBuffDamageReduce(reduce, Caster);
    EXPECT_EQ(reduce, 140);
    Give(Buff(BT_DOT_PUNISH), Caster);
    // The buff on the attacker adds another 70, which gives 210. The variable still holds 140 on
    // the way in, so the query must start over: adding to it would give 350.
    Owner->FindBuffDamageReduce(reduce, Caster);
    EXPECT_EQ(reduce, 210);
}

TEST_F(BuffTest, WeakGaugeChangesAddAttackerBuffsAndTakeDefenderOnes) {
    // Addends and rates are kept in separate sums. The addend is 100; the rate is 100 from the
    // attacker less 250 from the defender, -150, and it is not stopped at zero.
    Give(Buff(BT_WG_DMG, [](CBuffTemplet& r) { r.ApplyingType = OPTION_APPLYING_TYPE::OAT_ADD; }), Caster);
    Give(Buff(BT_WG_DMG, [](CBuffTemplet& r) { r.ApplyingType = OPTION_APPLYING_TYPE::OAT_RATE; }), Caster);
    Give(Buff(BT_WG_DMG_REDUCE, [](CBuffTemplet& r) {
        r.ApplyingType = OPTION_APPLYING_TYPE::OAT_RATE;
        r.Value = 250;
    }));
    int add = -1;
    int rate = -1;
    Owner->FindBuffWGDamageReduce(add, rate, Caster);
    EXPECT_EQ(add, 100);
    EXPECT_EQ(rate, -150);
    EXPECT_FALSE(Owner->FindBuffWGInvincible(Caster));
    Give(Buff(BT_WG_INVINCIBLE));
    EXPECT_TRUE(Owner->FindBuffWGInvincible(Caster));
}

// Applying, Value and MaxHP describe the varying buff; Limit is what must come out beside a second
// buff with a flat limit of 500.
struct LimitCase {
    OPTION_APPLYING_TYPE Applying;
    int Value;
    int MaxHP;
    int Limit;
};

class BuffTurnLimit : public BuffTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(BuffTurnLimit, TheTurnDamageLimitIsTheSmallestOfItsBuffs) {
    const LimitCase c = GetParam();
    Owner->CharacterData->SetMaxHP(c.MaxHP);
    Give(Buff(BT_LIMIT_DMG_TURN, [&](CBuffTemplet& r) {
        r.ApplyingType = c.Applying;
        r.Value = c.Value;
    }));
    Give(Buff(BT_LIMIT_DMG_TURN, [](CBuffTemplet& r) {
        r.ApplyingType = OPTION_APPLYING_TYPE::OAT_ADD;
        r.Value = 500;
    }));
    // Leftover damage from an earlier turn. Passing true must clear it along with setting the new
    // limit.
    Owner->TurnLimitCurrentDamage = 70;
    Owner->InitTurnLimitDamage(true);
    EXPECT_EQ(Owner->TurnLimitMaxDamage, c.Limit);
    EXPECT_EQ(Owner->TurnLimitCurrentDamage, 0);
}

// A rate is a share of maximum HP in thousandths, rounded up: 100 of 1001 is 100.1 and becomes
// 101, while 100 of 1000 stays 100. A flat 300 is taken as it is. In the last row 900 is more than
// the other buff's 500, so the 500 holds.
INSTANTIATE_TEST_SUITE_P(Limits, BuffTurnLimit,
                         testing::Values(LimitCase{OPTION_APPLYING_TYPE::OAT_RATE, 100, 1001, 101},
                                         LimitCase{OPTION_APPLYING_TYPE::OAT_RATE, 100, 1000, 100},
                                         LimitCase{OPTION_APPLYING_TYPE::OAT_ADD, 300, 1000, 300},
                                         LimitCase{OPTION_APPLYING_TYPE::OAT_RATE, 900, 1000, 500}));

TEST_F(BuffTest, ATurnLimitOfNoKnownKindIsSkipped) {
    // Without an ApplyingType the value can be read neither as a share nor as a flat amount. The
    // buff is passed over with one warning, and the limit becomes -1, the value for no limit at
    // all.
    Give(Buff(BT_LIMIT_DMG_TURN));
    Owner->TurnLimitCurrentDamage = 70;
    // Passing false keeps the damage counted so far, so the 70 survives; the test above shows the
    // other setting.
    Owner->InitTurnLimitDamage(false);
    EXPECT_EQ(Owner->TurnLimitMaxDamage, -1);
    EXPECT_EQ(Owner->TurnLimitCurrentDamage, 70);
    EXPECT_EQ(CountWarnings("ApplyingType invalid."), 1);
}

TEST_F(BuffTest, EachDotIsEnhancedByItsOwnKindTheCommonKindAndTheAllKind) {
    // These two helpers are static and need no unit: one names the enhancer for a single kind, the
    // other tells whether the common enhancer applies.
    EXPECT_EQ(CCharacterBattle::GetSpecificDotEnhanceBuffType(BT_DOT_BURN), BT_BURN_ENHANCE);
    EXPECT_EQ(CCharacterBattle::GetSpecificDotEnhanceBuffType(BT_DOT_PUNISH), BT_PUNISH_ENHANCE);
    EXPECT_EQ(CCharacterBattle::GetSpecificDotEnhanceBuffType(BT_DMG), BT_NONE);
    EXPECT_TRUE(CCharacterBattle::IsCommonDotEnhanceTarget(BT_DOT_CURSE));
    EXPECT_FALSE(CCharacterBattle::IsCommonDotEnhanceTarget(BT_DOT_2000092));

    // The values 10, 20 and 40 give a different sum for each combination, so a result tells
    // exactly which enhancers took part.
    Give(Buff(BT_BURN_ENHANCE, [](CBuffTemplet& r) { r.Value = 10; }));
    Give(Buff(BT_ENHANCE_COMMON, [](CBuffTemplet& r) { r.Value = 20; }));
    Give(Buff(BT_ENHANCE_ALL, [](CBuffTemplet& r) { r.Value = 40; }));
    EXPECT_EQ(Owner->GetDotDamageIncreaseBuffValue(BT_DOT_BURN), 70);
    // Only the 40 of the all-kind enhancer applies: the 10 is for burns, and the common 20 does
    // not reach punishment. The next check shows that a type which is no damage over time gets
    // nothing, not even from the all-kind enhancer.
    EXPECT_EQ(Owner->GetDotDamageIncreaseBuffValue(BT_DOT_PUNISH), 40);
    EXPECT_EQ(Owner->GetDotDamageIncreaseBuffValue(BT_DMG), 0);
}

// The buff lists that the skill set gathers

TEST(BuffSources, PassiveRecordsComeBySourceThenTheSecondPassiveKind) {
    // The records must outlive the manager, whose lists hold pointers to them; being declared
    // first, they are destroyed last. The comparisons below are by address, so two records with
    // equal fields still count as different.
    const auto row = [](BUFF_CREATE_TYPE create, BUFF_TYPE type = BT_NONE,
                        BUFF_TARGET_TYPE target = BUFF_TARGET_TYPE::MY_TEAM) {
        CBuffTemplet r;
        r.BuffCreateType = create;
        r.Type = type;
        r.TargetType = target;
        r.CallerSkillTypeList = {SKILL_TYPE::SKT_ALL};
        return r;
    };
    const CBuffTemplet second = row(BUFF_CREATE_TYPE::PASSIVE2);
    const CBuffTemplet equip = row(BUFF_CREATE_TYPE::PASSIVE);
    const CBuffTemplet premium = row(BUFF_CREATE_TYPE::PASSIVE, BT_STAT_PREMIUM, BUFF_TARGET_TYPE::ME);
    const CBuffTemplet artifact = row(BUFF_CREATE_TYPE::PASSIVE);
    const CBuffTemplet spawn = row(BUFF_CREATE_TYPE::ON_SPAWN);

    CSkillManager skills;
    // The second passive kind comes first in the item list on purpose, so that its place at the
    // end of the result must come from the sorting. The premium record stands in both lists, and
    // one artifact appears twice.
    skills.m_ItemBuffTempletList = {&second, &equip, &premium, &spawn};
    skills.SetArtifactBuffTempletList({&artifact, &premium, &artifact});

    // Items come before artifacts. The premium record from the items is missing here, while the
    // one among the artifacts stays in its place, and the repeated artifact is kept twice.
    // PASSIVE2 closes the list.
    EXPECT_EQ(skills.GetPassiveBuffList(), (CSkillManager::Buffs{&equip, &artifact, &premium, &artifact, &second}));
    EXPECT_EQ(skills.GetBuffListOnSpawn(), (CSkillManager::Buffs{&spawn}));
    EXPECT_TRUE(skills.GetBuffListOnTurn().empty());
    // Although the premium record is in both sources, it is returned once.
    EXPECT_EQ(skills.GetStatPremiumBuffList(), (CSkillManager::Buffs{&premium}));
}

TEST(BuffSources, EquipmentGivesUniqueOptionsWithCooldownsAndAnExclusiveOnlyUpToItsEnchantLevel) {
    const auto buff = [](const char* id) {
        CBuffTemplet r;
        r.BuffID = id;
        return r;
    };
    const CBuffTemplet weaponBuff = buff("W"), lowBuff = buff("X1"), highBuff = buff("X2"), helmetBuff = buff("H");
    const CItemSpecialOptionTemplet level1{.ID = 1, .Level = 1}, level2{.ID = 2, .Level = 2};
    // An option keeps the addresses of its arguments, so both have to be named objects that live
    // as long as the option; a temporary would leave a dangling pointer.
    const auto option = [](const CItemSpecialOptionTemplet& templet, const CBuffTemplet& granted) {
        auto made = MakeShared<CItemSpecialOption>();
        made->Templet = &templet;
        made->BuffTempletList = {&granted};
        return made;
    };
    CItem weapon, helmet, exclusive;
    // A weapon's options count whatever their level; a helmet gives only its singularity.
    weapon.m_UniqueOptionList = {option(level2, weaponBuff)};
    helmet.m_UniqueOptionList = {option(level1, lowBuff)};
    helmet.m_SingularityOption = option(level1, helmetBuff);
    exclusive.m_UniqueOptionList = {option(level1, lowBuff), option(level2, highBuff)};

    CSkillManager skills;
    // Copies just the IDs from the cooldown list, so that the checks do not depend on the cooldown
    // values.
    const auto keys = [&] {
        std::vector<std::string> ids;
        for (const auto& [id, cool] : skills.m_EquipItemBuffCoolList) ids.push_back(id);
        return ids;
    };
    // The same manager is set up twice and must end with the same lists, so each call starts from
    // empty lists instead of adding to them.
    for (const uint8_t enchant : {0, 1}) {
        exclusive.EnchantLevel = enchant;
        skills.InitializeItemUniqueBuff(&weapon, nullptr, &helmet, nullptr, nullptr, nullptr, &exclusive, nullptr);
        // The low buff is on both the helmet and the exclusive item but appears once and comes
        // last, so it is the exclusive's. That item gives its level 1 option even at enchant level
        // 0, and holds back the level 2 option at 0 and at 1.
        EXPECT_EQ(skills.m_ItemBuffTempletList, (CSkillManager::Buffs{&weaponBuff, &helmetBuff, &lowBuff})) << enchant;
        // The helmet's singularity gives a buff but no cooldown entry, so "H" is missing here.
        EXPECT_EQ(keys(), (std::vector<std::string>{"W", "X1"})) << enchant;
    }
    // At enchant level 2 both options of the exclusive item count. The weapon and helmet slots are
    // now empty, and their buffs and cooldowns from the earlier calls must be gone.
    exclusive.EnchantLevel = 2;
    skills.InitializeItemUniqueBuff(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &exclusive, nullptr);
    EXPECT_EQ(skills.m_ItemBuffTempletList, (CSkillManager::Buffs{&lowBuff, &highBuff}));
    EXPECT_EQ(keys(), (std::vector<std::string>{"X1", "X2"}));
}

}  // namespace

namespace {

// A missing skill is tolerated: the caller gets an empty trigger name and one warning is logged.
TEST_F(BuffTest, WithoutASkillInUseThereIsNoTrigger) {
    EXPECT_EQ(Caster->GetUseTriggerName(), "");
    EXPECT_EQ(CountWarnings("UsingSkill is null"), 1);
}

// A second-trigger buff plays the skill's second animation when its draw succeeds (a chance below 1 never does); the
// character of the three forms plays its second or third by its form buff, and its ultimate has no plain form.
TEST_F(BuffTest, TheTriggerOfASkillFollowsTheSecondTriggerOrTheFormBuff) {
    // The skill keeps a pointer to this local record, and the position in its list is the choice
    // to be made: plain, second or third.
    CSkillTemplet row;
    row.TriggerNameList = {"Skill", "SkillSecond", "SkillThird"};
    const auto skill = MakeShared<CSkill>();
    skill->SkillTemplet = &row;
    struct Case {
        const char* name;
        // Whether the unit counts as the character with three forms.
        bool forms;
        SKILL_TYPE reserved;
        BUFF_TYPE buff;
        // For the second trigger this is its chance, where 0 fails and 1000 succeeds for certain.
        int value;
        const char* trigger;
    };
    int64_t uid = 10;
    for (const Case c :
         {Case{"no buff", false, SKILL_TYPE::SKT_FIRST, BT_NONE, 0, "Skill"},
          Case{"second trigger", false, SKILL_TYPE::SKT_FIRST, BT_SECOND_TRIGGER, 1000, "SkillSecond"},
          Case{"no chance", false, SKILL_TYPE::SKT_FIRST, BT_SECOND_TRIGGER, 0, "Skill"},
          Case{"second form", true, SKILL_TYPE::SKT_FIRST, BT_2000065_A, 100, "SkillSecond"},
          Case{"third form", true, SKILL_TYPE::SKT_ULTIMATE, BT_2000065_B, 100, "SkillThird"},
          Case{"plain ultimate", true, SKILL_TYPE::SKT_ULTIMATE, BT_NONE, 0, ""},
          Case{"forms ignore the second trigger", true, SKILL_TYPE::SKT_SECOND, BT_SECOND_TRIGGER, 1000, "Skill"}}) {
        SCOPED_TRACE(c.name);
        // A new unit for each case, so that buffs from the previous one cannot affect the choice.
        CCharacterBattle* unit = Unit(++uid, 2000001, TEAM_TYPE::USER);
        // The three-form rule goes by OriginalCharacterID. The unit itself is built from the
        // ordinary row 2000001 in all cases.
        if (c.forms) unit->CharacterData->OriginalCharacterID = 2000065;
        unit->SkillManager()->CurrentSkillType = c.reserved;
        if (c.buff != BT_NONE) Give(Buff(c.buff, [&](CBuffTemplet& r) { r.Value = c.value; }), unit, unit);
        // All cases share one skill, which supplies the three names. Whether it counts as an
        // ultimate comes from CurrentSkillType instead, and this is why the plain ultimate yields
        // an empty name while the same record gives "Skill" elsewhere.
        unit->UsingSkill = skill;
        EXPECT_EQ(unit->GetUseTriggerName(), c.trigger);
    }
}

}  // namespace

namespace {

using enum BUFF_TYPE;

// Values of the two enhancers, where 0 means that none is given, and the gauge points expected
// from a full gauge of 1000.
struct GaugeCase {
    int Enhance;  ///< On the gauge buff's side.
    int Reverse;  ///< On the other side.
    int Points;
};

class BuffActionGauge : public BuffTest, public testing::WithParamInterface<GaugeCase> {};

TEST_P(BuffActionGauge, AGaugeBuffGivesItsShareOfTheFullGaugeChangedByTheEnhancers) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>)");
    const GaugeCase c = GetParam();
    if (c.Enhance != 0) Give(Buff(BT_ACTION_GAUGE_ENHANCE, [&](CBuffTemplet& r) { r.Value = c.Enhance; }));
    if (c.Reverse != 0) {
        // The same owner also holds this enhancer, but as a debuff, on the side opposite to the
        // gauge buff. From there its value is subtracted.
        Give(Buff(BT_ACTION_GAUGE_ENHANCE_REVERSE, [&](CBuffTemplet& r) {
            r.Value = c.Reverse;
            r.BuffDebuffType = BUFF_DEBUFF_TYPE::DEBUFF_IGNORE_ALL;
        }));
    }
    // The gauge buff stays bare, so the points can be read without moving the owner's gauge; the
    // enhancers are found through its Owner link.
    CBuff gauge;
    gauge.Templet = Buff(BT_ACTION_GAUGE, [](CBuffTemplet& r) {
        r.Value = 200;
        r.ApplyingType = OPTION_APPLYING_TYPE::OAT_RATE;
    });
    gauge.Owner = Owner;
    // With 500 against 250 the change is 250, so (250 + 1000) x 200 / 1000 = 250 points. With 2000
    // on the reverse side the change stops at -1000 and leaves 0 points instead of a negative
    // amount; with 500 there, 500 x 200 / 1000 = 100.
    EXPECT_EQ(gauge.GetActionGaugeEnhanceValue(), c.Points);
}

// 200 of 1000 is 200 points; an enhancement of 500 makes (500 + 1000) x 200 / 1000 = 300; the reverse side takes away,
// and the change never goes below -1000.
INSTANTIATE_TEST_SUITE_P(Enhancers, BuffActionGauge,
                         testing::Values(GaugeCase{0, 0, 200}, GaugeCase{500, 0, 300}, GaugeCase{500, 250, 250},
                                         GaugeCase{0, 2000, 0}, GaugeCase{0, 500, 100}));

TEST_F(BuffTest, TheGaugeDamageOverTimeTakesFivePercentRaisedByEnhancers) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>)");
    // Five percent of the full 1000 is 50. An enhancer of 200 raises it by a fifth: (200 + 1000) x
    // 50 / 1000 = 60.
    EXPECT_EQ(Owner->GetDot2000092ActionGaugeEnhanceValue(), 50);
    Give(Buff(BT_ACTION_GAUGE_ENHANCE, [](CBuffTemplet& r) { r.Value = 200; }));
    EXPECT_EQ(Owner->GetDot2000092ActionGaugeEnhanceValue(), 60);
}

}  // namespace
