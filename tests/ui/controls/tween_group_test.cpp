/*
 * Plays named tween groups on a panel built from a template, and checks how a name leads to a
 * group and what a copy of the panel shares with its pattern. Each test builds its own panel and
 * takes the player component from it. Lookups go by the names known since the last Init, while the
 * list of groups is kept apart from them, so clearing the names doesn't empty the list.
 */
#include "ui/controls/tween_group.h"
#include "engine/template/clone.h"
#include "engine/template/template.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

constexpr std::string_view Flashing = R"(
<Box class="Canvas" name="Flashing" size="400 300">
  <Box name="Panel" size="100" color="panel">
    <TweenGroup name="Show"><Fade target="Panel" from="0" to="1" duration="0.2"/></TweenGroup>
    <TweenGroup name="Hide"><Fade target="Panel" from="1" to="0" duration="0.2"/></TweenGroup>
  </Box>
</Box>)";

class TweenGroups : public UITest {
protected:
    Handle<CTweenGroupPlayer> Show() {
        const Handle<Node> node =
            Template("Flashing", Flashing).Instantiate(CUIRoot::Instance()->RootRectTransform->GetNode());
        Step();
        return node->FindByName("Panel")->GetComponent<CTweenGroupPlayer>();
    }
};

TEST_F(TweenGroups, AGroupIsFoundByItsNameUntilTheyAreCleared) {
    const Handle<CTweenGroupPlayer> player = Show();
    ASSERT_TRUE(player);
    const Shared<CTweenGroup> show = player->GetTweenGroup("Show");
    ASSERT_TRUE(show);
    EXPECT_EQ(player->Play("Show"), show);
    EXPECT_NE(player->GetTweenGroup("Hide"), show);
    // A name must match whole and in case: "show" doesn't find "Show", and an empty name finds
    // nothing.
    for (const std::string_view unknown : {"", "show", "Open"}) EXPECT_FALSE(player->Play(unknown)) << unknown;

    player->Clear();
    EXPECT_FALSE(player->Play("Show"));
    EXPECT_FALSE(player->GetTweenGroup("Hide"));

    // A group added later counts from the next `Init`, and the first of a name still wins.
    const auto late = MakeShared<CTweenGroup>();
    late->m_strKey = "Show";
    player->m_TweenGroupList.push_back(late);
    // Init reads the list again, where the old "Show" still stands before the late one, so the old
    // one is found.
    player->Init();
    EXPECT_EQ(player->GetTweenGroup("Show"), show);
    Step(20);
}

// A list makes its rows from one pattern: each copy plays its own tweens, and the pattern stays still.
TEST_F(TweenGroups, ACopyPlaysItsOwnTweens) {
    const Handle<CTweenGroupPlayer> player = Show();
    ASSERT_TRUE(player);
    const Handle<CTweenGroupPlayer> copy = Clone(player, player->GetNode()->Parent());
    ASSERT_TRUE(copy);
    const Shared<CTweenGroup> show = copy->Play("Show");
    ASSERT_TRUE(show);
    EXPECT_NE(show, player->GetTweenGroup("Show"));
    ASSERT_EQ(show->m_TweenList.size(), 1u);
    const Handle<CTween> tween = show->m_TweenList[0].m_Tween;
    ASSERT_TRUE(tween);
    // The copied group must point at the tween on the copy's own node. If it still held the
    // pattern's tween, playing a row would fade the pattern.
    EXPECT_EQ(tween->GetNode(), copy->GetNode());
    EXPECT_TRUE(tween->IsPlaying());
    const Handle<CTween> pattern = player->GetTweenGroup("Show")->m_TweenList[0].m_Tween;
    EXPECT_FALSE(pattern->IsPlaying());
    Step(20);
}

}  // namespace
