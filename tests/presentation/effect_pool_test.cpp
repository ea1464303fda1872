#include "assets/content_test.h"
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
    effects.ReturnAll("FX_Common_Hit", owner.Get());
}

}  // namespace
