/*
 * Tests which buffs a unit accepts and what an accepted one does to those already held. Rows are
 * built in place, changing just the fields a rule looks at. Give then offers a row to a unit and
 * returns the buff that stands afterwards, or null if nothing was given. Later tests call
 * CBuffManager directly, where the row's target type, the caster's skill record and the scene's
 * teams choose the receivers. Tests with random rolls seed the stream first, because the number of
 * draws is itself a rule.
 */
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/formula.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "buff_fixture.h"
#include "engine/scene/random.h"
#include "features/realtime/model/match.h"

namespace {

using enum BUFF_TYPE;

struct ReplaceCase {
    // A duration of -1 is not compared as a number. Two such buffs replace each other, but when
    // only one side has -1 the held buff stays, whichever side that is.
    int HeldTurns;
    int NewTurns;
    bool Replaced;
};

class BuffReplacement : public BuffTest, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(BuffReplacement, ANewBuffOfTheSameIdTakesThePlaceOfOneThatDoesNotOutlastIt) {
    const ReplaceCase c = GetParam();
    const auto held = Give(Buff(BT_NONE, [&](CBuffTemplet& row) {
        row.BuffID = "same";
        row.TurnDuration = c.HeldTurns;
    }));
    ASSERT_TRUE(held);
    const auto arriving = Buff(BT_NONE, [&](CBuffTemplet& row) {
        row.BuffID = "same";
        row.TurnDuration = c.NewTurns;
    });
    const auto standing = Give(arriving);

    // Either way one buff is left, because the shared BuffID does not allow two side by side.
    EXPECT_EQ(Owner->BuffList().size(), 1u);
    // Give returns the held buff when the new one is turned away, so standing is set in both
    // outcomes and its row tells which of them won.
    EXPECT_EQ(standing->Templet == arriving, c.Replaced);
    EXPECT_EQ(held->IsReleased, c.Replaced);
}

INSTANTIATE_TEST_SUITE_P(Durations, BuffReplacement,
                         testing::Values(ReplaceCase{2, 2, true}, ReplaceCase{2, 3, true}, ReplaceCase{3, 2, false},
                                         ReplaceCase{-1, 2, false}, ReplaceCase{-1, -1, true},
                                         ReplaceCase{2, -1, false}));

TEST_F(BuffTest, AStackingBuffGrowsToItsCapAndTheRepeatsAreRefused) {
    // StackCount in the row is the cap; StackCount on the buff is the current height.
    const auto row = Buff(BT_NONE, [](CBuffTemplet& r) {
        r.StackCount = 3;
        r.Value = 40;
    });
    const auto first = Give(row);
    // The first two repeats raise the stack from 1 to 3, and the third changes nothing. Each
    // returns the buff already held instead of a new one.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Give(row), first);

    EXPECT_EQ(Owner->BuffList().size(), 1u);
    EXPECT_EQ(first->StackCount, 3);
    // The value grows with the stack: 40 * 3 = 120.
    EXPECT_EQ(first->Value(), 120);
    EXPECT_FALSE(first->SetStack());
}

TEST_F(BuffTest, ACounterStartsAtItsRowValueWithinItsCapAndAKillCounterAtNothing) {
    // Here the row's Value is the starting count. A cap of 3 cuts 5 down to 3, while a cap of 0 in
    // the next case means no cap and leaves 5.
    EXPECT_EQ(Give(Buff(BT_STACK,
                        [](CBuffTemplet& r) {
                            r.StackCount = 3;
                            r.Value = 5;
                        }))
                  ->StackCount,
              3);
    EXPECT_EQ(Give(Buff(BT_STACK,
                        [](CBuffTemplet& r) {
                            r.StackCount = 0;
                            r.Value = 5;
                        }))
                  ->StackCount,
              5);
    EXPECT_EQ(Give(Buff(BT_DMG_KILL_COUNT_STACK))->StackCount, 0);
}

struct TurnCase {
    bool MadeInOwnTurn;
    int OwnerTurnsToEnd;
};

class BuffTurns : public BuffTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(BuffTurns, TheOwnersOwnTurnOfCreationDoesNotCount) {
    // Must be set before Give, since whether it was the owner's turn is noted when the buff is
    // made.
    Owner->IsTurnOwner = GetParam().MadeInOwnTurn;
    const auto buff = Give(Buff(BT_NONE, [](CBuffTemplet& r) { r.TurnDuration = 3; }));
    Owner->IsTurnOwner = false;

    int turns = 0;
    // The limit of 10 ends the loop if the buff is never removed, so a failure shows as a wrong
    // count instead of a hang.
    while (Owner->FindBuff(buff->ID()) && turns < 10) {
        ++turns;
        // Counting down and removing are separate steps. The expired buff leaves the list in
        // ClearBuffFinishDuration, after the loop over that list is done.
        for (const auto& held : Owner->BuffList()) held->OnReturnFinishTurnOwner();
        Owner->ClearBuffFinishDuration();
    }
    // With a duration of 3, a buff made in the owner's own turn survives the end of that turn
    // uncounted and goes at the fourth end. One made at another time goes at the third.
    EXPECT_EQ(turns, GetParam().OwnerTurnsToEnd);
    EXPECT_TRUE(buff->IsReleased);
}

INSTANTIATE_TEST_SUITE_P(Creation, BuffTurns, testing::Values(TurnCase{true, 4}, TurnCase{false, 3}));

TEST_F(BuffTest, BuffsThatEndOnSkillOrHitsAreNotCountedByTurns) {
    const auto skill =
        Give(Buff(BT_NONE, [](CBuffTemplet& r) { r.BuffRemoveType = BUFF_REMOVE_TYPE::ON_SKILL_FINISH; }));
    const auto hits = Give(Buff(BT_NONE, [](CBuffTemplet& r) {
        r.BuffRemoveType = BUFF_REMOVE_TYPE::ON_HIT_OVER;
        r.HitOverCount = 2;
    }));
    skill->OnReturnFinishTurnOwner();
    hits->OnReturnFinishTurnOwner();

    // Turn ends leave these numbers alone. A buff that ends by hits has -1 turns and keeps its own
    // count, which a turn end must not lower either.
    EXPECT_EQ(skill->RemainTurnCont, 2);
    EXPECT_EQ(hits->RemainTurnCont, -1);
    EXPECT_EQ(hits->RemainHitOverCount, 2);
}

struct GuardCase {
    BUFF_TYPE Guard;
    BUFF_DEBUFF_TYPE Side;
    std::string Icon;
    // Set on the arriving buff, this lets it past a seal that would otherwise refuse it.
    bool IgnoreInterruption;
    bool Admitted;
};

class BuffGuards : public BuffTest, public testing::WithParamInterface<GuardCase> {};

TEST_P(BuffGuards, ImmunityRefusesDebuffsAndASealRefusesVisibleBuffs) {
    const GuardCase c = GetParam();
    // The guard is itself given as a buff and must be in place before the other arrives.
    ASSERT_TRUE(Give(Buff(c.Guard)));
    const auto arriving = Give(Buff(BT_NONE, [&](CBuffTemplet& r) {
        r.BuffDebuffType = c.Side;
        r.IconName = c.Icon;
        r.IsIgnoreInterruption = c.IgnoreInterruption;
    }));
    EXPECT_EQ(bool(arriving), c.Admitted);
}

using enum BUFF_DEBUFF_TYPE;
// Immunity stops a debuff that ignores resistance, but not one that ignores everything, and it
// lets buffs through. A seal works on the other side: it can stop a buff but lets a debuff pass.
INSTANTIATE_TEST_SUITE_P(Guards, BuffGuards,
                         testing::Values(GuardCase{BT_IMMUNE, DEBUFF_IGNORE_RESIST, "", false, false},
                                         GuardCase{BT_IMMUNE, DEBUFF_IGNORE_ALL, "", false, true},
                                         GuardCase{BT_IMMUNE, BUFF, "icon", false, true},
                                         GuardCase{BT_SEALED, BUFF, "icon", false, false},
                                         GuardCase{BT_SEALED, BUFF, "", false, true},
                                         GuardCase{BT_SEALED, BUFF, "icon", true, true},
                                         GuardCase{BT_SEALED, DEBUFF_IGNORE_RESIST, "icon", false, true}));

TEST_F(BuffTest, ADebuffDoesNotStickAfterItsCastersLatestHitMissedUnlessItComesWithABreak) {
    // Adds a record to the end of the owner's list, as if the caster had just struck it with this
    // result.
    const auto hit = [&](DAMAGE_RATE_TYPE rate) {
        const auto record = MakeShared<CSkillRecord>();
        record->HitAttacker = Caster;
        record->DamageRateType = rate;
        Owner->SkillRecordList.push_back(record);
    };
    const auto debuff = [&](BUFF_CREATE_TYPE create) {
        return Buff(BT_NONE, [create](CBuffTemplet& r) {
            // This kind skips the resistance roll, so the recorded hit alone decides.
            r.BuffDebuffType = DEBUFF_IGNORE_RESIST;
            r.BuffCreateType = create;
        });
    };
    hit(DAMAGE_RATE_TYPE::MISSED);
    EXPECT_FALSE(Give(debuff(BUFF_CREATE_TYPE::NONE)));
    EXPECT_TRUE(Give(debuff(BUFF_CREATE_TYPE::ON_BREAK)));

    hit(DAMAGE_RATE_TYPE::NORMAL);  // the caster's latest hit decides
    EXPECT_TRUE(Give(debuff(BUFF_CREATE_TYPE::NONE)));
}

TEST_F(BuffTest, APriorityGroupKeepsOnlyItsHighestLevel) {
    const auto level = [&](int value) {
        return Buff(BT_NONE, [value](CBuffTemplet& r) {
            r.PriorityGroup = 5;
            r.PriorityLevel = value;
        });
    };
    // An equal level is refused as well, so the first of two equals stays. Level 3 is admitted and
    // pushes out level 2.
    const auto held = Give(level(2));
    EXPECT_FALSE(Give(level(2)));
    EXPECT_FALSE(Give(level(1)));
    EXPECT_TRUE(Give(level(3)));
    EXPECT_TRUE(held->IsReleased);
    EXPECT_EQ(Owner->BuffList().size(), 1u);
}

TEST_F(BuffTest, ATypeThatDoesNotOverlapIsReplacedOnlyByOneOfItsStatAndSide) {
    const auto stat = [&](STAT_TYPE type, BUFF_DEBUFF_TYPE side) {
        return Buff(BT_NONE, [=](CBuffTemplet& r) {
            // With overlap off, a held buff is in the way only if type, stat and side all match.
            r.IsTypeOverlap = false;
            r.StatType = type;
            r.BuffDebuffType = side;
        });
    };
    const auto held = Give(stat(STAT_TYPE::ST_ATK, BUFF));
    EXPECT_TRUE(Give(stat(STAT_TYPE::ST_DEF, BUFF)));
    EXPECT_TRUE(Give(stat(STAT_TYPE::ST_ATK, DEBUFF_IGNORE_ALL)));
    EXPECT_FALSE(held->IsReleased);
    EXPECT_TRUE(Give(stat(STAT_TYPE::ST_ATK, BUFF)));
    EXPECT_TRUE(held->IsReleased);
    // The defence buff and the attack debuff joined the first buff, and the last one took that
    // buff's place, which makes three.
    EXPECT_EQ(Owner->BuffList().size(), 3u);
}

TEST_F(BuffTest, ANewCrowdControlMustLastAsLongAsTheOneItReplaces) {
    const auto freeze = [&](int turns) {
        return Buff(BT_FREEZE, [turns](CBuffTemplet& r) {
            r.BuffCCType = BUFF_CC_TYPE::BLOCK_TURN_ANI;
            r.TurnDuration = turns;
            r.BuffDebuffType = DEBUFF_IGNORE_ALL;
        });
    };
    const auto held = Give(freeze(2));
    EXPECT_EQ(Owner->BuffCCType, BUFF_CC_TYPE::BLOCK_TURN_ANI);
    // One turn is less than the two of the held freeze and is refused; an equal duration is enough
    // to replace it.
    EXPECT_FALSE(Give(freeze(1)));
    EXPECT_TRUE(Give(freeze(2)));
    EXPECT_TRUE(held->IsReleased);

    // Removing the buff must also clear the control state on its owner, or the unit would stay
    // blocked with nothing holding it.
    Owner->RemoveBuff(BT_FREEZE);
    EXPECT_EQ(Owner->BuffCCType, BUFF_CC_TYPE::NONE);
}

TEST_F(BuffTest, ABuffThatActsAtOnceIsNeverHeld) {
    // Give returns null here although the buff was not refused, because nothing remains to be
    // held.
    EXPECT_FALSE(Give(Buff(BT_NONE, [](CBuffTemplet& r) { r.BuffRemoveType = BUFF_REMOVE_TYPE::IMMEDIATELY; })));
    EXPECT_TRUE(Owner->BuffList().empty());
}

TEST_F(BuffTest, ResurrectionReachesOnlyGhostsAndOtherBuffsOnlyTheLiving) {
    // The owner is alive at this point, so resurrection has nobody to raise. Once it is dead, an
    // ordinary buff is refused instead.
    EXPECT_FALSE(Give(Buff(BT_RESURRECTION)));
    Owner->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    EXPECT_FALSE(Give(Buff(BT_NONE)));
}

TEST_F(BuffTest, AnOwnerThatBarsDamageOverTimeRefusesIt) {
    // A limit of 0 bars damage over time altogether. The plain BT_DMG buff is not of that kind and
    // is still accepted.
    Give(Buff(BT_DOT_LIMIT, [](CBuffTemplet& r) { r.Value = 0; }));
    EXPECT_FALSE(Give(Buff(BT_DOT_BURN)));
    EXPECT_TRUE(Give(Buff(BT_DMG)));
}

TEST_F(BuffTest, TheTargetTypeChoosesWhoReceivesTheBuff) {
    const auto meAndOne = Buff(BT_NONE, [](CBuffTemplet& r) { r.TargetType = BUFF_TARGET_TYPE::ME_N_ONE; });
    // The arguments are the row, the caster, the chosen target, and whether only receivers on the
    // enemy side are wanted.
    CBuffManager::Instance().CreateBuff(meAndOne, Caster, Caster, false);
    EXPECT_EQ(Caster->BuffList().size(), 1u);
    CBuffManager::Instance().CreateBuff(meAndOne, Caster, Owner, false);
    EXPECT_EQ(Owner->BuffList().size(), 1u);

    const auto enemy = Buff(BT_NONE, [](CBuffTemplet& r) { r.TargetType = BUFF_TARGET_TYPE::ENEMY; });
    CBuffManager::Instance().CreateBuff(enemy, Caster, Caster, false);
    EXPECT_EQ(Caster->BuffList().size(), 1u);  // the caster is no enemy of itself
    // Buffs for the caster's side are left out when only enemies are asked for.
    CBuffManager::Instance().CreateBuff(meAndOne, Caster, Owner, true);
    EXPECT_EQ(Owner->BuffList().size(), 1u);
}

TEST_F(BuffTest, ABuffOnTheSkillsTargetsFollowsTheCastersSkillRecord) {
    const auto onTargets = Buff(BT_NONE, [](CBuffTemplet& r) {
        r.TargetType = BUFF_TARGET_TYPE::ENEMY_SKILL_TARGET;
        // Both overlaps are allowed so that casting the same row again adds a second buff. The
        // list sizes below can then be used to count how often a unit was reached.
        r.IsTypeOverlap = true;
        r.IsIDOverlap = true;
    });
    CCharacterBattle* second = Unit(3, 2000002, TEAM_TYPE::ENEMY);
    Caster->TargetCharacter = Owner;
    Caster->SubTargetCharacter = second;
    // A reference to the caster's current record, so the changes below are seen by the calls that
    // follow.
    CSkillRecord& record = Caster->SkillRecord();

    // A skill on its own side reaches no enemy.
    record.SkillTargetTeamType = SKILL_TARGET_TEAM_TYPE::TEAM;
    record.SkillRangeType = SKILL_RANGE_TYPE::SINGLE;
    // No target is passed. The receivers come from the caster's own target fields, as far as the
    // skill record allows.
    CBuffManager::Instance().CreateBuff(onTargets, Caster, nullptr, false);
    EXPECT_TRUE(Owner->BuffList().empty());

    record.SkillTargetTeamType = SKILL_TARGET_TEAM_TYPE::ENEMY;
    CBuffManager::Instance().CreateBuff(onTargets, Caster, nullptr, false);
    EXPECT_EQ(Owner->BuffList().size(), 1u);
    EXPECT_TRUE(second->BuffList().empty());

    // This range also includes the sub-target, so the owner receives its second buff and the other
    // unit its first.
    record.SkillRangeType = SKILL_RANGE_TYPE::DOUBLE_SPEED;
    CBuffManager::Instance().CreateBuff(onTargets, Caster, nullptr, false);
    EXPECT_EQ(Owner->BuffList().size(), 2u);
    EXPECT_EQ(second->BuffList().size(), 1u);
}

TEST_F(BuffTest, AListKeepsOrDropsDebuffsByItsFilter) {
    const auto buff = Buff(BT_NONE);
    const auto debuff = Buff(BT_NONE, [](CBuffTemplet& r) { r.BuffDebuffType = DEBUFF_IGNORE_ALL; });
    // The last argument picks the half of the list that is used: false gives the buffs, true the
    // debuffs.
    CBuffManager::Instance().CreateBuffList({buff, debuff}, Caster, nullptr, false, false);
    // Stops the test here if the list is empty, since the next line reads its first element.
    ASSERT_EQ(Caster->BuffList().size(), 1u);
    EXPECT_FALSE(Caster->BuffList()[0]->IsDebuff());
    CBuffManager::Instance().CreateBuffList({buff, debuff}, Owner, nullptr, false, true);
    ASSERT_EQ(Owner->BuffList().size(), 1u);
    EXPECT_TRUE(Owner->BuffList()[0]->IsDebuff());
}

TEST_F(BuffTest, AnArrivingUnitTakesOnlyTheRowsThatReachIt) {
    using enum BUFF_TARGET_TYPE;
    const auto aimed = [&](BUFF_TARGET_TYPE target) {
        return Buff(BT_NONE, [target](CBuffTemplet& r) { r.TargetType = target; });
    };
    const RowList<CBuffTemplet> rows = {aimed(ME), aimed(MY_TEAM), aimed(ENEMY_TEAM), aimed(ALL), aimed(MY_TEAM_0)};

    CBuffManager::Instance().CreateBuffListToTarget(rows, Caster, Caster);
    // As its own target, the caster takes the rows for itself, its team and everyone. MY_TEAM_0 is
    // passed over even though it names the same side.
    EXPECT_EQ(Caster->GetBuffLog(), (std::vector{rows[0]->ID, rows[1]->ID, rows[3]->ID}));
    CBuffManager::Instance().CreateBuffListToTarget(rows, Caster, Owner);
    // Seen from the caster, the owner is an enemy, so the rows for the enemy team and for everyone
    // remain.
    EXPECT_EQ(Owner->GetBuffLog(), (std::vector{rows[2]->ID, rows[3]->ID}));
}

TEST_F(BuffTest, TheTurnCapBuffSetsTheCapAgainEvenWhenItIsRefused) {
    Give(Buff(BT_LIMIT_DMG_TURN, [](CBuffTemplet& r) {
        r.ApplyingType = OPTION_APPLYING_TYPE::OAT_ADD;
        r.Value = 800;
    }));
    // Damage already counted this turn. Setting the cap must not put it back to 0.
    Owner->TurnLimitCurrentDamage = 300;
    Give(Buff(BT_NONE, [](CBuffTemplet& r) {
        // The rule hangs on this exact BuffID: its arrival copies the 800 of the held
        // BT_LIMIT_DMG_TURN buff into TurnLimitMaxDamage.
        r.BuffID = "2000090_3_1";
        r.BuffDebuffType = DEBUFF_IGNORE_RESIST;
    }));
    EXPECT_EQ(Owner->TurnLimitMaxDamage, 800);
    EXPECT_EQ(Owner->TurnLimitCurrentDamage, 300);

    // Refused by an immunity, it still sets the cap up again.
    Give(Buff(BT_IMMUNE));
    // Wiped by hand, so that the 800 expected below can only come from the second arrival.
    Owner->TurnLimitMaxDamage = -1;
    Give(Buff(BT_NONE, [](CBuffTemplet& r) {
        r.BuffID = "2000090_3_1";
        r.BuffDebuffType = DEBUFF_IGNORE_RESIST;
    }));
    // The cap buff, the first arrival and the immunity. The refused second arrival adds nothing.
    EXPECT_EQ(Owner->BuffList().size(), 3u);
    EXPECT_EQ(Owner->TurnLimitMaxDamage, 800);
}

TEST_F(BuffTest, ASideCarriesOneMarkAndOneUniqueBuffOfEachTooltip) {
    // The rule covers a whole side, so the units have to be in the scene's teams for their mates
    // to be found.
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    CCharacterBattle* mate = Unit(3, 2000001, TEAM_TYPE::ENEMY);
    CCharacterBattle* rival = Unit(4, 2000001, TEAM_TYPE::USER);
    scene->m_EnemyTeam.Add(Owner);
    scene->m_EnemyTeam.Add(mate);
    scene->m_UserTeam.Add(rival);
    const auto unique = [&](int toolTip) {
        return Buff(BT_UNIQUE_BUFF, [toolTip](CBuffTemplet& r) { r.ToolTipID = toolTip; });
    };

    ASSERT_TRUE(Give(Buff(BT_MARKING), rival));
    ASSERT_TRUE(Give(Buff(BT_MARKING), Owner));
    ASSERT_TRUE(Give(Buff(BT_MARKING), mate));
    // The mark on the mate took away the one on the owner, while the rival's mark, on the other
    // side, stays.
    EXPECT_FALSE(Owner->FindBuffByType(BT_MARKING));
    EXPECT_TRUE(rival->FindBuffByType(BT_MARKING));

    ASSERT_TRUE(Give(unique(5), Owner));
    // A different tooltip does not compete, so the owner keeps its unique buff until number 5 is
    // given to the mate.
    ASSERT_TRUE(Give(unique(6), mate));
    EXPECT_TRUE(Owner->FindBuffByType(BT_UNIQUE_BUFF));
    ASSERT_TRUE(Give(unique(5), mate));
    EXPECT_FALSE(Owner->FindBuffByType(BT_UNIQUE_BUFF));
    // The mark and the unique buffs 6 and 5: a unit may carry several unique buffs if their
    // tooltips differ.
    EXPECT_EQ(mate->BuffList().size(), 3u);
}

TEST_F(BuffTest, ReleasingTwiceIsRefused) {
    const auto buff = CBuffManager::Instance().CreateBuffInstance();
    // The first release succeeds and the second reports false, so a caller can tell that the buff
    // was already gone.
    EXPECT_TRUE(buff->TryRelease());
    EXPECT_FALSE(buff->TryRelease());
}

}  // namespace

// A resisted debuff leaves a mark on the owner's turn, unless it is one that stands from the battle's start.
TEST_F(BuffTest, AResistedDebuffIsRefusedAndMarksTheOwnersRecordUnlessItIsPassive) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="2000003" BuffResist_Min="60000" BuffResist_Max="60000"/>)");
    CCharacterBattle* stubborn = Unit(3, 2000003, TEAM_TYPE::ENEMY);
    // The roll depends on this high resistance, so the test stops if the row did not take effect.
    ASSERT_GT(stubborn->CharacterData->BuffResist(), 50000);
    const struct {
        BUFF_DEBUFF_TYPE side;
        BUFF_CREATE_TYPE create;
        // Kept apart because a debuff can be refused without a mark: the passive one is resisted
        // too but leaves the record clean.
        bool admitted, marked;
    } cases[] = {{BUFF_DEBUFF_TYPE::DEBUFF, BUFF_CREATE_TYPE::NONE, false, true},
                 {BUFF_DEBUFF_TYPE::DEBUFF, BUFF_CREATE_TYPE::PASSIVE, false, false},
                 {BUFF_DEBUFF_TYPE::DEBUFF_IGNORE_RESIST, BUFF_CREATE_TYPE::NONE, true, false},
                 {BUFF_DEBUFF_TYPE::BUFF, BUFF_CREATE_TYPE::NONE, true, false}};
    for (const auto& c : cases) {
        // Clears the mark of the case before, which would otherwise be read as this one's.
        stubborn->ResetSkillRecordList();
        // Seeded afresh for each case, so that all of them meet the same first draw.
        CPvpRealtimeMatch::m_BattleRandom.emplace(0);  // its first draw, 726, lies under the owner's 998 in 1000
        const auto given = Give(Buff(BUFF_TYPE::BT_NONE,
                                     [&](CBuffTemplet& r) {
                                         r.BuffDebuffType = c.side;
                                         r.BuffCreateType = c.create;
                                     }),
                                stubborn);
        // The stream is static and would outlive this test, so it is taken away again before
        // anything else can draw from it.
        CPvpRealtimeMatch::m_BattleRandom.reset();
        EXPECT_EQ(bool(given), c.admitted) << int(c.side) << " " << int(c.create);
        EXPECT_EQ(stubborn->SkillRecord().IsResist, c.marked) << int(c.side) << " " << int(c.create);
    }
}

TEST_F(BuffTest, TeamWideTargetsReachEveryMemberAndAPickTakesTheFirstOfATie) {
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    CCharacterBattle* first = Unit(3, 2000002, TEAM_TYPE::USER);
    CCharacterBattle* second = Unit(4, 2000002, TEAM_TYPE::USER);
    for (CCharacterBattle* unit : {Caster, first, second}) scene->m_UserTeam.Add(unit);
    scene->m_EnemyTeam.Add(Owner);
    // Equal maximum health makes the tie. The unit added to the team first is expected to win it.
    first->CharacterData->SetMaxHP(500);
    second->CharacterData->SetMaxHP(500);
    // Rates are out of 1000: the default is certain to land and 0 cannot.
    const auto aimed = [&](BUFF_TARGET_TYPE target, int rate = 1000) {
        return Buff(BT_NONE, [=](CBuffTemplet& r) {
            r.TargetType = target;
            r.CreateRate = rate;
        });
    };
    // The log lists the IDs of the buffs a unit received, in order, so it shows which row arrived
    // and not merely how many.
    const auto ids = [](CCharacterBattle* unit) { return unit->GetBuffLog(); };

    const auto never = aimed(BUFF_TARGET_TYPE::MY_TEAM, 0);
    CBuffManager::Instance().CreateBuff(never, Caster, nullptr, false);
    EXPECT_TRUE(ids(first).empty());
    const auto team = aimed(BUFF_TARGET_TYPE::MY_TEAM);
    CBuffManager::Instance().CreateBuff(team, Caster, nullptr, false);
    for (CCharacterBattle* unit : {Caster, first, second}) EXPECT_EQ(ids(unit), std::vector{team->ID});
    EXPECT_TRUE(ids(Owner).empty());

    // Asked for enemies only, a team buff stays home but one for the caster's element does not.
    const auto fire = aimed(BUFF_TARGET_TYPE::MY_TEAM_ELEMENT_FIRE_ALL);
    CBuffManager::Instance().CreateBuff(aimed(BUFF_TARGET_TYPE::MY_TEAM), Caster, nullptr, true);
    CBuffManager::Instance().CreateBuff(fire, Caster, nullptr, true);
    // The caster gains the fire buff but no second team buff. The other members get neither, as
    // the fire row reaches only units of that element.
    EXPECT_EQ(ids(Caster), (std::vector{team->ID, fire->ID}));
    EXPECT_EQ(ids(first), std::vector{team->ID});

    const auto sturdiest = aimed(BUFF_TARGET_TYPE::MY_TEAM_HIGHEST_MAXHP);
    CBuffManager::Instance().CreateBuff(sturdiest, Caster, nullptr, false);
    EXPECT_EQ(ids(first), (std::vector{team->ID, sturdiest->ID}));
    EXPECT_EQ(ids(second), std::vector{team->ID});
}

// Summoned units take every buff of theirs before any of their debuffs, whichever of them casts it.
TEST_F(BuffTest, SummonedUnitsTakeAllTheirBuffsBeforeAnyOfTheirDebuffs) {
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    CCharacterBattle* first = Unit(3, 2000002, TEAM_TYPE::USER);
    CCharacterBattle* second = Unit(4, 2000002, TEAM_TYPE::USER);
    for (CCharacterBattle* unit : {first, second}) scene->m_UserTeam.Add(unit);
    const auto passive = [&](bool debuff) {
        return Buff(BT_NONE, [=](CBuffTemplet& r) {
            // Aimed at the team, so each unit receives the other's rows too and both logs must
            // agree.
            r.TargetType = BUFF_TARGET_TYPE::MY_TEAM;
            r.BuffCreateType = BUFF_CREATE_TYPE::PASSIVE;
            if (debuff) r.BuffDebuffType = BUFF_DEBUFF_TYPE::DEBUFF;
        });
    };
    const auto firstBuff = passive(false), firstDebuff = passive(true);
    const auto secondBuff = passive(false), secondDebuff = passive(true);
    // Guards the calls below, which use both managers without a further check.
    ASSERT_TRUE(first->SkillManager() && second->SkillManager());
    // Each list has its debuff first, so the expected order cannot come from simply walking
    // through the lists.
    first->SkillManager()->SetArtifactBuffTempletList({firstDebuff, firstBuff});
    second->SkillManager()->SetArtifactBuffTempletList({secondDebuff, secondBuff});

    CBuffManager::Instance().CreatePassiveBuffSummoned({first, second});
    // Both buffs come first, in the order of the summoned units, and then both debuffs in the same
    // order.
    const std::vector order{firstBuff->ID, secondBuff->ID, firstDebuff->ID, secondDebuff->ID};
    EXPECT_EQ(first->GetBuffLog(), order);
    EXPECT_EQ(second->GetBuffLog(), order);
}

// A real-time battle stays in step only if each side takes the same draws: one for each member that may receive a
// team buff, none for one that may not, and none at all for a buff that can never land.
TEST_F(BuffTest, ATeamBuffDrawsOnceForEachMemberThatMayReceiveIt) {
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    CCharacterBattle* first = Unit(3, 2000002, TEAM_TYPE::USER);
    CCharacterBattle* fallen = Unit(4, 2000002, TEAM_TYPE::USER);
    for (CCharacterBattle* unit : {Caster, first, fallen}) scene->m_UserTeam.Add(unit);
    // Still a member of the team, but dead and so unable to receive the buff. It must not cost a
    // draw.
    fallen->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    const auto team = [&](int rate) {
        return Buff(BT_NONE, [rate](CBuffTemplet& r) {
            r.TargetType = BUFF_TARGET_TYPE::MY_TEAM;
            r.CreateRate = rate;
        });
    };

    Random::Rules().Seed(5);
    CBuffManager::Instance().CreateBuff(team(0), Caster, nullptr, false);
    // After a cast with rate 0 the shared stream gives the same number as a fresh one with that
    // seed, so nothing was drawn.
    EXPECT_EQ(Random::Rules().NextBits(), RandomStream(5).NextBits());

    Random::Rules().Seed(5);
    CBuffManager::Instance().CreateBuff(team(1000), Caster, nullptr, false);
    RandomStream expected(5);
    // Two draws are skipped, for the caster and the first unit. The buff is certain at a rate of
    // 1000, yet it must still draw: saving the roll for a sure buff would shift the numbers that
    // follow.
    expected.NextBits();
    expected.NextBits();
    EXPECT_EQ(Random::Rules().NextBits(), expected.NextBits());
    EXPECT_EQ(Caster->BuffList().size(), 1u);
    EXPECT_EQ(first->BuffList().size(), 1u);
    EXPECT_TRUE(fallen->BuffList().empty());
}
