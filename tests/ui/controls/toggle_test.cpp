/*
 * Clicks and sets toggles in a sheet instantiated for each test, and checks which are on, who is
 * told and what is heard. The sheet holds a group of three tabs and two toggles outside it, and
 * the group's handler writes each reported index to a shared list. That list tells the two ways of
 * choosing apart: a choice made in code leaves it empty, while a click adds to it. The last test
 * builds a second sheet for groups of the plain kind, whose actions are given through an extension
 * function.
 */
#include "ui/controls/toggle.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "ui/controls/toggle_state.h"
#include "ui/framework/ui_root.h"
#include "ui/framework/ui_sound.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// The repeat makes Tab0 to Tab2 with indexes 0 to 2. Chip and Loud have 4 and 5, so an index in a
// result names one toggle without doubt.
constexpr std::string_view Toggles = R"(
<Box class="Canvas" name="Toggles" size="1280 720">
  <Column gap="20">
    <Tabs name="Tabs"> <Tab repeat="3" name="Tab{i}" index="{i}" text="Page {n}"/> </Tabs>
    <Toggle name="Chip" text="Chip" index="4" useDisableClick="true"/>
    <Toggle name="Loud" class="CUIToggleSound" text="Loud" index="5" m_OnSoundName="UI_Button_Yes"/>
  </Column>
</Box>)";

class ToggleTabs : public UITest {
protected:
    ToggleTabs() {
        m_Sheet = Template("Toggles.xml", Toggles).Instantiate(CUIRoot::Instance()->RootRectTransform->GetNode());
        Step();
        m_Tabs = m_Sheet->FindByName("Tabs")->GetComponent<CUIToggleGroup>();
        // The handler stays on the group for the whole test, so handlers that a test adds later
        // run beside it.
        m_Tabs->InitToggleGroup([this](int index) { Heard.push_back(index); });
    }

    Handle<CUIToggle> Find(std::string_view name) const {
        return m_Sheet->FindByName(std::string(name))->GetComponent<CUIToggle>();
    }

    // Reads the tabs in a fixed order, whether shown or not, so a place in the result always means
    // the same tab.
    std::vector<bool> Ons() const {
        std::vector<bool> ons;
        for (const char* name : {"Tab0", "Tab1", "Tab2"}) ons.push_back(Find(name)->IsOn());
        return ons;
    }

    Handle<Node> m_Sheet;
    Handle<CUIToggleGroup> m_Tabs;
    std::vector<int> Heard;
};

TEST_F(ToggleTabs, AHiddenTabIsNoMemberAndAnIndexThatNoShownTabHasLeavesAllOff) {
    m_Tabs->SetIsOnWithoutNotify(1);
    EXPECT_THAT(Ons(), ElementsAre(false, true, false));

    Find("Tab2")->GetNode()->SetActive(false);
    EXPECT_EQ(m_Tabs->Toggles().size(), 2u);
    // Index 2 belongs to the tab just hidden, so nothing matches. Tab1 has to go off all the same
    // and not stay on as the last valid choice.
    m_Tabs->SetIsOnWithoutNotify(2);
    EXPECT_THAT(Ons(), ElementsAre(false, false, false));
    EXPECT_THAT(Heard, ElementsAre()) << "selecting in code tells no handler";

    m_Tabs->SetInteractable(false);
    EXPECT_FALSE(Find("Tab0")->Interactable());
    EXPECT_TRUE(Find("Tab2")->Interactable()) << "a hidden tab keeps its state";
    // The form with an index changes that one tab and leaves the block on Tab0 in place.
    m_Tabs->SetInteractable(1, true);
    EXPECT_TRUE(Find("Tab1")->Interactable());
    EXPECT_FALSE(Find("Tab0")->Interactable());

    // Unlike SetInteractable, this reaches the hidden tab as well.
    m_Tabs->SetActiveToggles(true);
    EXPECT_TRUE(Find("Tab2")->GetNode()->IsActive());
}

// The window hears a tab once the one before it is off, and hears the current tab again when it is clicked again.
TEST_F(ToggleTabs, AClickedTabIsReportedAfterTheLastGoesOffAndAgainWhenClickedAgain) {
    m_Tabs->SetIsOnWithoutNotify(0);
    std::vector<bool> firstOnWhenHeard;
    // This adds a second handler and doesn't replace the fixture's, which is why Heard fills too.
    // It reads Tab0 at the moment of the call, so a report sent before Tab0 went off would record
    // true.
    m_Tabs->InitToggleGroup([this, &firstOnWhenHeard](int) { firstOnWhenHeard.push_back(Find("Tab0")->IsOn()); });

    Find("Tab1")->OnPointerClick(PointerEvent{});
    // Tab1 is already on. The click reports 1 again and doesn't turn the tab off.
    Find("Tab1")->OnPointerClick(PointerEvent{});
    EXPECT_THAT(Heard, ElementsAre(1, 1));
    EXPECT_THAT(firstOnWhenHeard, ElementsAre(false, false));
    EXPECT_THAT(Ons(), ElementsAre(false, true, false));
}

TEST_F(ToggleTabs, ABlockedChoiceIsDrawnSelectedBeforeItStopsTakingClicks) {
    const Handle<Text> label = Find("Tab0")->GetNode()->FindByName("Label")->GetComponent<Text>();
    label->SetBestFit(true);
    // The two looks differ in both colour and size, so the label shows which was applied last: red
    // at 26 for selected, blue at 14 for disabled.
    const Handle<CUIToggleState> state = label->GetNode()->AddComponent<CUIToggleState>();
    state->Selected().Color = Color::Red;
    state->Selected().FontSize = 26;
    state->Disabled().Color = Color::Blue;
    state->Disabled().FontSize = 14;

    Find("Tab0")->SetToggleOnAndBlock(true);
    EXPECT_TRUE(Find("Tab0")->IsOn());
    EXPECT_FALSE(Find("Tab0")->Interactable());
    EXPECT_EQ(label->GetColor(), Color::Red);
    EXPECT_EQ(label->FontSize(), 26);
    EXPECT_EQ(label->BestFitMax(), 26) << "best fit grows no larger than the option's size";
}

TEST_F(ToggleTabs, AClickOnALockedChipReportsItsIndexAndLeavesItOff) {
    const Handle<CUIToggle> chip = Find("Chip");
    std::vector<int> refused;
    // The click event passes the index from the template, 4 for this chip, and is raised even
    // while the chip can't be turned on.
    chip->m_OnClick.Add([&](int index) { refused.push_back(index); });
    chip->SetInteractable(false);
    chip->OnPointerClick(PointerEvent{});
    EXPECT_THAT(refused, ElementsAre(4));
    EXPECT_FALSE(chip->IsOn());
}

// Every click that reaches a toggle sounds, a refused one too; a toggle with sounds of its own for on and off plays
// those in place of its click, and by default nothing as it goes off.
TEST_F(ToggleTabs, AToggleClicksWithItsSoundOrWithItsOwnOnAndOffSounds) {
    // This node isn't part of the sheet, so the test destroys it itself at the end.
    const Handle<Camera> listener = Node::Create("Listener")->AddComponent<Camera>();
    listener->IsMain = true;
    // Gives the clip name of the last shot, or "nothing" when there is no playing sound, no audio
    // source or no shot. A silent toggle can thus be compared like any other.
    const auto played = [](const Handle<CUIToggle>& toggle) {
        const auto playing = toggle->GetComponent<CUISound>()->WaitForPlaying();
        const auto shot = playing && playing->audioSource ? playing->audioSource->LastOneShot() : std::nullopt;
        return shot ? shot->Clip->Name() : std::string("nothing");
    };
    const Handle<CUIToggle> chip = Find("Chip");
    chip->SetInteractable(false);
    chip->OnPointerClick(PointerEvent{});
    EXPECT_EQ(played(chip), "UI_Button_Tab") << "a refused click still sounds";

    const Handle<CUIToggle> loud = Find("Loud");
    loud->OnPointerClick(PointerEvent{});
    ASSERT_TRUE(loud->IsOn());
    EXPECT_EQ(played(loud), "UI_Button_Yes");
    loud->OnPointerClick(PointerEvent{});
    // The click that turned the toggle on played a clip just before, and this click must not
    // report that one again.
    EXPECT_EQ(played(loud), "nothing");
    listener->GetNode()->Destroy();
}

TEST_F(ToggleTabs, OnlyTheFirstActionAddedToAToggleIsHeard) {
    const Handle<CUIToggle> chip = Find("Chip");
    std::string heard;
    chip->AddValueChanged([&] { heard += "first "; });
    chip->AddValueChanged([&] { heard += "second "; });
    chip->SetIsOn(true);
    chip->SetIsOn(false);
    // Two changes, on and then off, run the first action twice. The second action was dropped when
    // it was added and didn't replace the first.
    EXPECT_EQ(heard, "first first ");
}

constexpr std::string_view PlainGroup = R"(
<Box class="Canvas" name="Plain" size="1280 720">
  <Column class="ToggleGroup" name="Group" gap="20">
    <Toggle name="Own" text="Own" index="0"/>
    <Row class="ToggleGroup" name="Inner"> <Toggle name="Nested" text="Nested" index="1"/> </Row>
  </Column>
</Box>)";

TEST_F(ToggleTabs, APlainGroupHearsOnlyItsOwnTogglesButGivesAllUnderIt) {
    const Handle<Node> sheet =
        Template("PlainGroup.xml", PlainGroup).Instantiate(CUIRoot::Instance()->RootRectTransform->GetNode());
    Step();
    const Handle<ToggleGroup> group = sheet->FindByName("Group")->GetComponent<ToggleGroup>();
    std::vector<std::string> heard;
    // The list returned holds both Own and Nested, but the action is tied only to Own, because
    // Nested belongs to the inner group.
    const std::vector<Handle<CUIToggle>> toggles = CExtension::InitToggleGroup(
        group, [&](Handle<CUIToggle> toggle) { heard.push_back(toggle->GetNode()->Name()); });
    EXPECT_EQ(toggles.size(), 2u);

    const auto find = [&](const char* name) { return sheet->FindByName(name)->GetComponent<CUIToggle>(); };
    // Setting the opposite of the present state makes every call a real change, whatever state the
    // toggle was in.
    const auto flip = [&](const char* name) { find(name)->SetIsOn(!find(name)->IsOn()); };
    flip("Nested");
    flip("Own");
    EXPECT_THAT(heard, ElementsAre("Own"));

    EXPECT_TRUE(CExtension::InitToggleGroup(nullptr, {}).empty());
    // A group given no action still takes the toggle's one action place, and a change then does nothing.
    CExtension::InitToggleGroup(sheet->FindByName("Inner")->GetComponent<ToggleGroup>(), {});
    flip("Nested");
    EXPECT_THAT(heard, ElementsAre("Own"));
}

}  // namespace
