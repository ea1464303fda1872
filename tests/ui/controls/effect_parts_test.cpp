/*
 * Checks that a particle effect under a canvas takes over the canvas's sorting order and stops
 * drawing when its canvas group has zero alpha. Changes are made on the panel and read from the
 * effect's renderer one frame later, hence a Step before each check.
 */
#include "ui/controls/effect_parts.h"

#include "engine/particles/particle_system.h"
#include "engine/world/renderer.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

class EffectParts : public UITest {};

// An effect takes its canvas's drawing order in the frame after it changes, and is off while its group is see-through.
TEST_F(EffectParts, AnEffectFollowsItsCanvasOrderAndHidesWithItsGroup) {
    const Handle<Node> panel = Node::Create("Panel", CUIRoot::Instance()->RootRectTransform->GetNode());
    const Handle<Canvas> canvas = panel->AddComponent<Canvas>();
    const Handle<CanvasGroup> group = panel->AddComponent<CanvasGroup>();
    canvas->SetSortingOrder(10);
    // Created inactive, so that the particle system and the sorter are both in place before it
    // first becomes active.
    const Handle<Node> effect = Node::Create("Sparks", panel, false);
    const Handle<Renderer> renderer = effect->AddComponent<ParticleSystem>()->GetRenderer();
    effect->AddComponent<CUIEffectSortOrder>();
    effect->SetActive(true);
    Step();
    EXPECT_EQ(renderer->SortingOrder, 10);

    canvas->SetSortingOrder(20);
    Step();
    EXPECT_EQ(renderer->SortingOrder, 20);

    // An alpha of 0.4 must turn the renderer back on: only full transparency hides it.
    for (const auto [alpha, drawn] : {std::pair(0.0f, false), {0.4f, true}}) {
        group->SetAlpha(alpha);
        Step();
        EXPECT_EQ(renderer->IsEnabled(), drawn) << alpha;
    }
}

}  // namespace
