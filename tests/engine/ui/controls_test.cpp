/*
 * Drives buttons, toggles, sliders, scroll views and input fields as a user would, by queuing
 * touches, keys and text and stepping until the queue is drained. The helpers here build a control
 * with the parts it needs, and the tests place it so that finger positions turn into simple
 * values. Listeners collect what each control reports, which checks the events as well as the
 * final state.
 */
#include "engine/template/clone.h"
#include "engine/ui/canvas_fixture.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace {

// Count is reflected so that a bound call can find it by name, as a listener stored with a
// template would.
struct ClickCounter : Behaviour {
    void Count() { ++Clicks; }

    int Clicks = 0;

    REFLECT(ClickCounter, Count)
};

class Controls : public CanvasFixture {
protected:
    /// A view of 200x200 on content 1000 high, at its top.
    Handle<ScrollRect> AddScrollView() {
        const Handle<ScrollRect> scroll = AddTarget("View", {0, 0, 200, 200})->AddComponent<ScrollRect>();
        scroll->Content = RectTransform::Create("Content", scroll->GetNode());
        scroll->Content->SetPivot({0.5f, 1});
        // With the anchors along the view's top edge and the pivot at the top, the width follows
        // the view, and the anchored y is the distance scrolled: 0 at the top, 1000 - 200 = 800 at
        // the bottom.
        scroll->Content->Place({0, 1}, {1, 1}, {0, 0}, {0, 1000});
        return scroll;
    }

    Handle<InputField> AddField() {
        const Handle<InputField> field = AddTarget("Field", {0, 0, 200, 50})->AddComponent<InputField>();
        field->Label = AddBox("Label", {0, 0, 200, 50}, field->GetNode())->AddComponent<Text>();
        return field;
    }

    void Strike(Key key, Key modifier = Key::None) {
        // The modifier goes down before the key and comes up after it, so it is held for the whole
        // stroke.
        for (const Key each : {modifier, key}) InputFeed::KeyChange(each, true);
        for (const Key each : {key, modifier}) InputFeed::KeyChange(each, false);
        Deliver();
    }

    void Type(std::string text) {
        InputFeed::Text(std::move(text));
        Deliver();
    }
};

TEST_F(Controls, AButtonObeysItsGroupsAndKeepsTemplateListeners) {
    const Handle<Node> window = AddBox("Window", {0, 0, 400, 400});
    const Handle<ClickCounter> counter = window->AddComponent<ClickCounter>();
    const Handle<Button> button = AddTarget("Button", {0, 0, 100, 100}, window)->AddComponent<Button>();
    button->OnClick.Bound.Calls.push_back({counter, TypeOf<ClickCounter>().Find("Count")});
    button->OnClick.Add([] { ADD_FAILURE() << "a cleared listener ran"; });
    // Clear removes listeners added in code but leaves the bound calls, which is why the counter
    // still counts below.
    button->OnClick.Clear();

    const Handle<CanvasGroup> group = window->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap({50, 50});
    EXPECT_EQ(counter->Clicks, 0);

    group->SetInteractable(true);
    Tap({50, 50});
    // The clone's bound call still points at the counter on the window, outside the cloned button,
    // so this is the second click.
    Clone(button, window)->OnClick();
    EXPECT_EQ(counter->Clicks, 2);
}

TEST_F(Controls, AToggleGroupKeepsOneOn) {
    const Handle<ToggleGroup> group = AddBox("Tabs", {0, 0, 200, 100})->AddComponent<ToggleGroup>();
    std::string heard;
    for (const int i : {0, 1}) {
        const Handle<Node> tab = AddTarget("Tab", {100.0f * float(i), 0, 100, 100}, group->GetNode());
        tab->AddComponent<Toggle>()->OnValueChanged.Add([&, i](bool on) { heard += fmt::format("{}{} ", i, on); });
    }

    Step();
    Tap({150, 50});
    Tap({150, 50});
    // The first step turns tab 0 on by itself. The first tap turns 0 off and then 1 on. The second
    // tap cannot turn the last active tab off, but it is reported again as on.
    EXPECT_EQ(std::exchange(heard, {}), "0true 0false 1true 1true ");

    group->Members()[0]->SetIsOnWithoutNotify(true);
    // Setting one tab silently still turns the other off; only the events are left out.
    EXPECT_FALSE(group->Members()[1]->IsOn());
    group->SetAllOff(false);
    EXPECT_FALSE(group->ActiveToggle());
    EXPECT_EQ(heard, "");
}

TEST_F(Controls, SlidersKeepToTheirLimits) {
    const Handle<Slider> slider = AddTarget("Slider", {0, 0, 200, 50})->AddComponent<Slider>();
    slider->HandleRect = AddBox("Handle", {-10, 0, 20, 50}, slider->GetNode())->GetRect();
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> heard;
    slider->OnValueChanged.Add([&](float value) { heard.push_back(value); });

    // On a track of 200 for values up to 10, 62 gives 3.1 and 64 gives 3.2. Both round to 3, so
    // one event comes, and the far point is held at 10.
    Stroke({{62, 25}, {64, 25}, {900, 300}});
    // Lowering the maximum pulls the value from 10 to 4 and reports it. The value 2 then lies
    // halfway, with the handle at x = 100.
    slider->SetMaxValue(4);
    slider->SetValue(2);
    EXPECT_EQ(heard, (std::vector<float>{3, 10, 4, 2}));
    EXPECT_EQ(slider->HandleRect->ScreenRect().Center().x, 100);

    const Handle<RangeSlider> range = AddTarget("Range", {0, 100, 200, 50})->AddComponent<RangeSlider>();
    range->LowHandleRect = AddBox("Low", {}, range->GetNode())->GetRect();
    Stroke({{10, 125}, {900, 125}});
    // The low handle stops at the high one instead of passing or pushing it.
    EXPECT_EQ(Vec2(range->LowValue(), range->HighValue()), Vec2(1, 1));
    // With both handles at the upper end, a drag downward has to move the low one, or the two
    // would be stuck there.
    Stroke({{199.9f, 125}, {50, 125}});
    EXPECT_EQ(Vec2(range->LowValue(), range->HighValue()), Vec2(0.25f, 1));
}

TEST_F(Controls, AFingerAtAnEndOfTheTrackTakesTheHandleThereWhereverItHeldIt) {
    const Handle<Slider> slider = AddTarget("Slider", {0, 0, 200, 50})->AddComponent<Slider>();
    slider->HandleRect = AddBox("Handle", {-10, 0, 20, 50}, slider->GetNode())->GetRect();
    std::vector<float> heard;
    slider->OnValueChanged.Add([&](float value) { heard.push_back(value); });

    // Held right of its middle, the handle does not jump at the press and keeps near the finger on the way; lifted
    // on the middle of the track's last pixel, the finger has taken it to the end.
    Stroke({{5, 25}, {100, 25}, {199.5f, 25}});
    // One event for the way and one for the end; the press itself changes nothing.
    ASSERT_EQ(heard.size(), 2);
    // Keeping the full 5 pixels between finger and middle would give 95 / 200 = 0.475, and
    // following the finger exactly would give 0.5.
    EXPECT_THAT(heard[0], testing::AllOf(testing::Gt(0.47f), testing::Lt(0.5f)));
    EXPECT_EQ(slider->Value(), 1);

    Stroke({{195, 25}, {0.5f, 25}});
    EXPECT_EQ(slider->Value(), 0);
    EXPECT_EQ(heard.size(), 3);
}

TEST_F(Controls, AScrollViewCoastsSpringsBackAndComesToRest) {
    const Handle<ScrollRect> scroll = AddScrollView();
    const auto offset = [&] { return scroll->Content->AnchoredPosition().y; };
    int events = 0;
    scroll->OnValueChanged.Add([&](Vec2) { ++events; });
    // With game time stopped, the view must still coast and spring back.
    Time::SetScale(0);

    Stroke({{100, 180}, {100, 160}, {100, 10}});
    // The finger pulls 170 down although the content is already at its top, so the content gives
    // way by less than the finger's distance.
    EXPECT_THAT(offset(), testing::AllOf(testing::Lt(-20), testing::Gt(-150)));
    StepSeconds(2);
    EXPECT_NEAR(offset(), 0, 0.01f);

    Stroke({{100, 10}, {100, 30}, {100, 50}, {100, 70}});
    const float released = offset();
    StepSeconds(5);
    EXPECT_GT(offset(), released + 50);
    events = 0;
    // Once at rest, the view must stop sending events.
    Step(3);
    EXPECT_EQ(events, 0);

    scroll->SetVerticalNormalizedPosition(0.25f);
    // The normalized position is 1 at the top and 0 at the bottom, so 0.25 means 0.75 * 800 = 600
    // scrolled.
    EXPECT_NEAR(offset(), 600, 0.01f);
    InputFeed::MouseMove({100, 100});
    InputFeed::Wheel({0, -50});
    Deliver();
    // The wheel is stopped at the end of the content, and the jump and the wheel together raise
    // one event.
    EXPECT_NEAR(offset(), 800, 0.01f);
    EXPECT_EQ(events, 1);

    // Content lower than the view has nothing to scroll and returns to the top.
    scroll->Content->SetSize(RectAxis::Vertical, 100);
    StepSeconds(2);
    EXPECT_NEAR(offset(), 0, 0.01f);
}

TEST_F(Controls, AScrollbarAndItsViewMoveEachOther) {
    const Handle<ScrollRect> scroll = AddScrollView();
    const Handle<Scrollbar> bar = AddTarget("Bar", {200, 0, 20, 200})->AddComponent<Scrollbar>();
    bar->SetDirection(SlideDirection::BottomToTop);
    bar->HandleRect = RectTransform::Create("Handle", bar->GetNode());
    bar->HandleRect->Stretch();
    // The bar is assigned while the view is disabled, so the view finds it when it is enabled
    // again.
    scroll->SetEnabled(false);
    scroll->VerticalScrollbar = bar;
    scroll->SetEnabled(true);
    Step();
    // The handle shows 200 / 1000 of the bar's height, 40 of 200, and so starts at 160 when the
    // view is at its top.
    EXPECT_NEAR(bar->HandleRect->ScreenRect().y, 160, 0.01f);

    // The handle can travel 200 - 40 = 160, so moving it by 80 scrolls half of the 800.
    Stroke({{210, 190}, {210, 110}});
    EXPECT_NEAR(scroll->Content->AnchoredPosition().y, 400, 0.01f);

    scroll->Content->SetSize(RectAxis::Vertical, 100);
    Step();
    EXPECT_FALSE(bar->GetNode()->IsActive());
}

TEST_F(Controls, AnInputFieldAdmitsByTypeAndLimit) {
    const Handle<InputField> field = AddField();
    field->SetCharacterLimit(5);
    // The emoji counts as two toward the limit of 5: after "ab가" it just fits and the "c" is left
    // out, while after "abcd" it is dropped whole rather than split.
    const std::tuple<InputContent, const char*, const char*> cases[] = {
        {InputContent::Standard, "a\tb\n가😀c", "ab가😀"}, {InputContent::Standard, "abcd😀", "abcd"},
        {InputContent::Integer, "-1-2.x3", "-123"},        {InputContent::Decimal, "1.2.3", "1.23"},
        {InputContent::Email, "a @b@.c", "a@b.c"},         {InputContent::Alphanumeric, "a-é1", "a1"},
    };
    for (const auto& [type, typed, kept] : cases) {
        field->SetContentType(type);
        field->SetText(typed);
        EXPECT_EQ(field->Text(), kept);
    }
}

TEST_F(Controls, AnInputFieldEditsComposesAndEnds) {
    const Handle<InputField> field = AddField();
    std::vector<std::string> ends;
    // The mark tells an edit ended by Return from one ended another way.
    field->OnEndEdit.Add([&](std::string text) { ends.push_back(Input::WentDown(Key::Return) ? text + "!" : text); });

    // No field has the focus yet, so this text goes nowhere.
    Type("lost");
    Tap({100, 25});
    Type("<b>가나");
    Strike(Key::Left);
    InputFeed::Compose("ㄷ");
    Deliver();
    // During a composition Return belongs to the input method and does not end the edit.
    Strike(Key::Return);
    EXPECT_EQ(field->Label->GetText(), "<b>가ㄷ나");
    EXPECT_FALSE(field->Label->RichText());
    Type("다");
    // Selects from the caret to the start, "<b>가다". Cutting leaves "나", pasting at the end gives
    // "나<b>가다", and Backspace takes the last letter.
    Strike(Key::Home, Key::Shift);
    Strike(Key::X, Key::Control);
    Strike(Key::End);
    Strike(Key::V, Key::Control);
    Strike(Key::Backspace);
    Strike(Key::Return);
    EXPECT_FALSE(Input::TextInputArea());

    Tap({199, 25});
    Type(std::string(60, 'w'));
    Step();
    // The text is far wider than the field, yet the area given for the caret stays at the field's
    // right edge.
    EXPECT_THAT(Input::TextInputArea().value().XMax(), testing::FloatNear(200, 1));
    // Escape brings back the text from before this edit, so the sixty letters do not appear in the
    // reported end.
    Strike(Key::Escape);

    field->SetContentType(InputContent::Password);
    Tap({100, 25});
    Strike(Key::A, Key::Control);
    // Copying from a password field leaves the clipboard as it was, with the text cut earlier.
    Strike(Key::C, Key::Control);
    Type("pw");
    Tap({600, 600});
    EXPECT_EQ(Display::Clipboard(), "<b>가다");
    EXPECT_EQ(ends, (std::vector<std::string>{"나<b>가!", "나<b>가", "pw"}));
}

TEST_F(Controls, TextTypedJustBeforeATapStaysInTheFieldItWasTypedInto) {
    const Handle<InputField> first = AddField();
    const Handle<InputField> second = AddTarget("Second", {0, 100, 200, 50})->AddComponent<InputField>();
    second->Label = AddBox("Label", {0, 0, 200, 50}, second->GetNode())->AddComponent<Text>();
    Tap({100, 25});

    // A quick typist's last letter and the tap on the next field arrive within one frame.
    InputFeed::Text("ab");
    InputFeed::TouchDown(0, {100, 125});
    InputFeed::Text("c");
    InputFeed::TouchUp(0, {100, 125});
    InputFeed::Text("d");
    Deliver();
    // Input that arrives within one frame is handled in its order: the press moves the focus, so
    // "c" goes to the second field even before the finger lifts.
    EXPECT_EQ(first->Text(), "ab");
    EXPECT_EQ(second->Text(), "cd");
}

}  // namespace
