#include "assets/content_test.h"
#include "battle/rules/skill_record.h"
#include "battle/units/character_battle.h"
#include "presentation/character/character.h"
#include "presentation/effects/effect.h"
#include "presentation/effects/effect_manager.h"

#include "engine/scene/node.h"

namespace {

class EffectPoolTest : public ContentTest {};

TEST_F(EffectPoolTest, ALiveEffectIsNotSharedAndTheFirstReturnedIsReusedFirst) {
    const Handle<CCharacter> owner = Node::Create("Owner")->AddComponent<CCharacter>();
    CEffectManager& effects = *CEffectManager::Instance();
    const Handle<CEffect> first = effects.Play("FX_Common_Hit", owner.Get(), nullptr, std::nullopt, Vec3(0, 45, 0));
    const Handle<CEffect> second = effects.Play("FX_Common_Hit", owner.Get());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetNode()->Parent().Get(), owner->GetNode());
    EXPECT_EQ(effects.m_EffectList.size(), 2);

    effects.Return(first);
    effects.Return(second);
    EXPECT_TRUE(effects.m_EffectList.empty());
    const Handle<CEffect> again = effects.Play("FX_Common_Hit", owner.Get());
    EXPECT_EQ(again, first);
    EXPECT_NEAR(again->m_vRotation.y, 45, 1e-4f);  // a rotation once given stays with the instance

    // An effect that plays out gives itself back.
    StepSeconds(2);
    EXPECT_TRUE(effects.m_EffectList.empty());
    EXPECT_FALSE(again->GetNode()->IsActiveInTree());

    EXPECT_FALSE(effects.Play("FX_Nowhere"));
    EXPECT_EQ(TakeError("Effect Create Fail : [FX_Nowhere]"), 1);
    effects.ReturnAll("FX_Common_Hit", owner.Get());
}

}  // namespace

namespace {

// An effect placed on the target and played with none plays once on each target of the owner's skill, each on an
// instance of its own, and leaves no one effect to hand back.
TEST_F(EffectPoolTest, AnEffectOnTheTargetPlayedWithNonePlaysOnEachTargetOfTheSkill) {
    const auto unit = [](const char* name, Vec3 at) {
        const Handle<CCharacterBattle> battle = Node::Create(name)->AddComponent<CCharacterBattle>();
        battle->GetNode()->SetPosition(at);
        return battle;
    };
    const Handle<CCharacterBattle> owner = unit("Owner", Vec3(0));
    const Handle<CCharacterBattle> first = unit("First", Vec3(3, 0, 0));
    const Handle<CCharacterBattle> second = unit("Second", Vec3(-3, 0, 4));
    CEffectManager& effects = *CEffectManager::Instance();
    // Two pooled instances that place themselves on the target, as such an effect's asset would say.
    const std::vector<Handle<CEffect>> pooled{effects.Play("FX_Common_Hit", owner.Get()),
                                              effects.Play("FX_Common_Hit", owner.Get())};
    for (const Handle<CEffect>& effect : pooled) {
        ASSERT_TRUE(effect);
        effect->m_eParentType = EFFECT_PARENT_TYPE::WORLD;
        effect->m_ePositionType = EFFECT_POSITION_TYPE::TARGET;
        effects.Return(effect);
    }

    owner->TargetCharacter = first;
    owner->SubTargetCharacter = second;
    owner->SkillRecord().SkillRangeType = SKILL_RANGE_TYPE::DOUBLE;
    EXPECT_FALSE(effects.Play("FX_Common_Hit", owner.Get()));
    ASSERT_EQ(effects.m_EffectList, pooled);
    EXPECT_NEAR(glm::distance(pooled[0]->GetNode()->Position(), Vec3(3, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(pooled[1]->GetNode()->Position(), Vec3(-3, 0, 4)), 0, 1e-4f);
    effects.ReturnAll("FX_Common_Hit", owner.Get());
    EXPECT_TRUE(effects.m_EffectList.empty());
}

}  // namespace
