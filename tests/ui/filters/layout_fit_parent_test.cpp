/*
 * Checks how LayoutElementFitParent turns its parent's size and an aspect ratio into sizes on its
 * layout element. FitIn builds a parent box and a 10 by 10 child with the component; the test then
 * chooses preferred or minimum output, calls SizeUpdate itself and reads the outcome through
 * layoutElement().
 */
#include "ui/filters/layout_fit_parent.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas_fixture.h"

namespace {

class LayoutFitParentTest : public CanvasFixture {
protected:
    Handle<LayoutElementFitParent> FitIn(Vec2 parentSize, float ratio) {
        const Handle<Node> parent = AddBox("Parent", {0, 0, parentSize.x, parentSize.y});
        const Handle<Node> child = AddBox("Child", {0, 0, 10, 10}, parent);
        const auto fit = child->AddComponent<LayoutElementFitParent>();
        fit->SetAspectRatio(ratio);
        return fit;
    }
};

TEST_F(LayoutFitParentTest, TheLargestRectangleOfTheRatioThatFits) {
    struct Case {
        Vec2 parent;
        float ratio;
        Vec2 fitted;
    };
    // The ratio is width over height. In 300 by 100 at ratio 2 the height is the limit, giving 200
    // by 100; in 100 by 100 the width is, giving 100 by 50.
    const Case cases[] = {
        {{200, 100}, 1, {100, 100}}, {{100, 200}, 1, {100, 100}}, {{300, 100}, 2, {200, 100}},
        {{100, 100}, 2, {100, 50}},  {{200, 100}, 2, {200, 100}},
    };
    for (const Case& c : cases) {
        const auto fit = FitIn(c.parent, c.ratio);
        fit->SetUpdatePreferred(true);
        fit->SizeUpdate();
        const auto element = fit->layoutElement();
        EXPECT_EQ(Vec2(element->PreferredWidth(), element->PreferredHeight()), c.fitted)
            << c.parent.x << "x" << c.parent.y;
        EXPECT_EQ(element->MinWidth(), -1) << "the minimum is left alone";
    }
}

TEST_F(LayoutFitParentTest, RefitsOnlyWhenTheParentOrASettingChanged) {
    const auto fit = FitIn({200, 100}, 1);
    fit->SetUpdateMin(true);
    fit->SizeUpdate();
    const auto element = fit->layoutElement();
    ASSERT_EQ(element->MinWidth(), 100);

    // The fit would write 100 here, so a 7 that survives shows that the second SizeUpdate skipped
    // the write.
    element->SetMinWidth(7);
    fit->SizeUpdate();
    EXPECT_EQ(element->MinWidth(), 7) << "nothing changed, so nothing is written";

    fit->SetAspectRatio(0.5f);
    fit->SizeUpdate();
    EXPECT_EQ(Vec2(element->MinWidth(), element->MinHeight()), Vec2(50, 100));

    // Without a parent the size counts as zero.
    const auto loose = Node::Create("Loose")->AddComponent<LayoutElementFitParent>();
    loose->SetUpdateMin(true);
    EXPECT_EQ(loose->GetParentSize(), Vec2(0, 0));
    loose->SizeUpdate();
    EXPECT_EQ(loose->layoutElement()->MinWidth(), 0) << "a dirty component fits even a missing parent";
}

}  // namespace
