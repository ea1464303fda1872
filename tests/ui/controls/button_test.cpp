#include "ui/controls/button.h"
#include "engine/input/input.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/world/camera.h"
#include "support/engine_test.h"
#include "ui/controls/button_parts.h"
#include "ui/controls/pointer_down_up_handler.h"
#include "ui/controls/toggle_state.h"
#include "ui/framework/ui_root.h"
#include "ui/framework/ui_sound.h"
#include "ui/ui_test.h"

namespace {

constexpr std::string_view Buttons = R"(
<Box class="Canvas" name="Buttons" size="1280 720">
  <Row gap="40">
    <Button name="Plain" text="Enter"/>
    <Button name="Debounced" text="End" m_CheckClickDelay="true"/>
    <Button name="Debounced2" text="Again" m_CheckClickDelay="true"/>
    <Button name="Locked" text="Locked" interactable="false"/>
    <Button name="Explains" text="Why" interactable="false" m_UseDisableClick="true"/>
    <Pressable name="Held" class="CPointerDownUpHandler" size="120 56"/>
  </Row>
</Box>)";

class ButtonClicks : public UITest {
protected:
    ButtonClicks() {
        m_Window = Template("Buttons.xml", Buttons).Instantiate(CUIRoot::Instance()->RootRectTransform->GetNode());
        Step();
        for (const char* name : {"Plain", "Debounced", "Debounced2", "Locked", "Explains"}) {
            m_Window->FindByName(name)->GetComponent<CUIButton>()->OnClick.Add([this, name] { m_Heard += name; });
        }
        const auto held = m_Window->FindByName("Held")->GetComponent<CPointerDownUpHandler>();
        held->m_OnPointerDown.Add([this] { m_Heard += "down "; });
        held->m_OnPointerUp.Add([this] { m_Heard += "up "; });
        held->m_OnClick.Add([this] { m_Heard += "Held"; });
    }

    Vec2 CentreOf(std::string_view name) const {
        return m_Window->FindByName(std::string(name))->GetRect()->ScreenRect().Center();
    }

    /// A press and its release that come to the game between two frames, as a quick mouse gives them.
    void QuickClick(std::string_view name, bool mouse) {
        const Vec2 point = CentreOf(name);
        if (mouse) {
            InputFeed::MouseMove(point);
            InputFeed::MouseButtonChange(MouseButton::Left, true);
            InputFeed::MouseButtonChange(MouseButton::Left, false);
        } else {
            InputFeed::TouchDown(0, point);
            InputFeed::TouchUp(0, point);
        }
    }

    void WaitOutTheDebounce() { Step(int(CUIManager::BUTTON_CLICK_DELAY * 60) + 1); }

    std::string TakeHeard() {
        while (!InputFeed::IsDrained()) Step();
        Step();
        return std::exchange(m_Heard, {});
    }

    Handle<Node> m_Window;
    std::string m_Heard;
};

}  // namespace

TEST_F(ButtonClicks, APressAndReleaseInOneFrameIsAClick) {
    for (const bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "touch");
        QuickClick("Plain", mouse);
        EXPECT_EQ(TakeHeard(), "Plain");
        QuickClick("Held", mouse);
        EXPECT_EQ(TakeHeard(), "down up Held");
        WaitOutTheDebounce();
        QuickClick("Debounced", mouse);
        EXPECT_EQ(TakeHeard(), "Debounced");
    }

    // Quick clicks one after the other, all given before the next frame, reach each button: the first button lets go
    // of the pointer in time for the second.
    WaitOutTheDebounce();
    for (const char* name : {"Plain", "Debounced", "Plain"}) QuickClick(name, true);
    EXPECT_EQ(TakeHeard(), "PlainDebouncedPlain");
}

TEST_F(ButtonClicks, ADebouncedButtonTakesOneClickInHalfASecond) {
    QuickClick("Debounced", false);
    QuickClick("Debounced", false);
    EXPECT_EQ(TakeHeard(), "Debounced");
    WaitOutTheDebounce();
    QuickClick("Debounced", false);
    EXPECT_EQ(TakeHeard(), "Debounced");
}

// A button that is not interactable ignores a press, unless it is set to answer anyway, for instance to say why not;
// either way the pointer is free for the next button at once.
TEST_F(ButtonClicks, ANonInteractableButtonClicksOnlyWhenSetToTakeDisabledClicks) {
    QuickClick("Locked", false);
    EXPECT_EQ(TakeHeard(), "");
    QuickClick("Explains", false);
    EXPECT_EQ(TakeHeard(), "Explains");
    QuickClick("Plain", false);
    EXPECT_EQ(TakeHeard(), "Plain");
}

// Held a second with the standard times: the long press and the first repeat come at half a second, the next repeat
// 0.45 s later; the release ends the press without a click. Two quick taps then make a click and a double click.
TEST_F(ButtonClicks, AHeldHandlerRepeatsEverSoonerAndTwoQuickTapsDoubleClick) {
    const auto held = m_Window->FindByName("Held")->GetComponent<CPointerDownUpHandler>();
    std::vector<int> longPresses, repeats;
    int frame = 0;
    held->m_OnLongPress.Add([&] { longPresses.push_back(frame); });
    held->m_WhilePointerPressed.Add([&] { repeats.push_back(frame); });
    held->m_OnDoubleClick.Add([this] { m_Heard += "Twice"; });

    InputFeed::TouchDown(0, CentreOf("Held"));
    for (; frame < 60; ++frame) Step();
    InputFeed::TouchUp(0, CentreOf("Held"));
    EXPECT_EQ(TakeHeard(), "down up ");
    ASSERT_EQ(longPresses.size(), 1u);
    EXPECT_NEAR(longPresses[0], 30, 1);
    ASSERT_EQ(repeats.size(), 2u);
    EXPECT_NEAR(repeats[0], 30, 1);
    EXPECT_NEAR(repeats[1], 57, 1);

    QuickClick("Held", false);
    EXPECT_EQ(TakeHeard(), "down up Held");
    QuickClick("Held", false);
    EXPECT_EQ(TakeHeard(), "down up HeldTwice");
}

// Debounced buttons share one half second: a click on a second one within it is refused, yet it still sounds.
TEST_F(ButtonClicks, ASecondDebouncedButtonWithinTheHalfSecondOnlySounds) {
    const Handle<Camera> listener = Node::Create("Listener")->AddComponent<Camera>();
    listener->IsMain = true;
    QuickClick("Debounced", false);
    EXPECT_EQ(TakeHeard(), "Debounced");
    QuickClick("Debounced2", false);
    EXPECT_EQ(TakeHeard(), "");
    EXPECT_TRUE(m_Window->FindByName("Debounced2")->GetComponent<CUISound>()->WaitForPlaying());
    WaitOutTheDebounce();
    QuickClick("Debounced2", false);
    EXPECT_EQ(TakeHeard(), "Debounced2");
    listener->GetNode()->Destroy();
}

// Held with the press kept on leaving, a finger slid off the button goes on repeating, and lifting it anywhere ends
// the press.
TEST_F(ButtonClicks, AHandlerThatKeepsItsPressRepeatsOffTheButtonUntilTheFingerLifts) {
    const auto held = m_Window->FindByName("Held")->GetComponent<CPointerDownUpHandler>();
    held->KeepPressOnPointerExit = true;
    int repeats = 0;
    held->m_WhilePointerPressed.Add([&] { ++repeats; });
    const Vec2 away{20, 700};
    InputFeed::TouchDown(0, CentreOf("Held"));
    Step(20);
    InputFeed::TouchMove(0, away);
    Step(40);
    EXPECT_EQ(repeats, 2) << "the repeats went on off the button";
    EXPECT_EQ(m_Heard, "down ");
    InputFeed::TouchUp(0, away);
    EXPECT_EQ(TakeHeard(), "down up ");
    Step(30);
    EXPECT_EQ(repeats, 2) << "lifted, the press is over";
}

// A state graphic follows the nearest button above it, not an enclosing one.
TEST_F(ButtonClicks, AStateGraphicUnderANestedButtonFollowsThatButton) {
    const Handle<Node> root = Template("Nested.xml", R"(
<Pressable name="Outer" size="300 120">
  <Image name="OuterMark" class="CUIToggleState" size="20"/>
  <Pressable name="Inner" size="100"> <Image name="InnerMark" class="CUIToggleState" size="20"/> </Pressable>
</Pressable>)")
                                  .Instantiate(CUIRoot::Instance()->RootRectTransform->GetNode());
    Step();
    const auto mark = [&](const char* name) { return root->FindByName(name)->GetComponent<CUIToggleState>(); };
    for (const char* name : {"OuterMark", "InnerMark"}) mark(name)->Selected().Color = Color::Red;
    const auto image = [&](const char* name) { return root->FindByName(name)->GetComponent<Image>(); };
    const Color plain = image("InnerMark")->GetColor();

    root->GetComponent<CUIButton>()->SetButtonSelect(true);
    EXPECT_EQ(image("OuterMark")->GetColor(), Color::Red);
    EXPECT_EQ(image("InnerMark")->GetColor(), plain) << "the inner button is not selected";
    root->FindByName("Inner")->GetComponent<CUIButton>()->SetButtonSelect(true);
    EXPECT_EQ(image("InnerMark")->GetColor(), Color::Red);
    root->Destroy();
}

class ImageNumber : public EngineTest {};

TEST_F(ImageNumber, ItShowsWhatItsImagesCanHoldFromTheFirstImageOn) {
    const Handle<Node> root = RectTransform::Create("Number")->GetNode();
    const auto number = root->AddComponent<CUIImageNumber>();
    for (int digit = 0; digit < 10; ++digit)
        number->m_DigitSprites.push_back(
            MakeShared<Sprite>(std::to_string(digit), Vec2(10), Vec4(0), [](glm::ivec2 size) { return Bitmap(size); }));
    for (int i = 0; i < 3; ++i)
        number->m_DigitImages.push_back(RectTransform::Create("Digit", root)->GetNode()->AddComponent<Image>());

    const auto shown = [&] {
        std::string digits;
        for (const Handle<Image>& image : number->m_DigitImages)
            digits += image->GetNode()->IsActive() ? image->GetSprite()->Name() : "-";
        return digits;
    };
    for (const auto [value, expected] : {std::pair(7, "7--"), {1234, "999"}, {-5, "0--"}, {42, "42-"}}) {
        number->SetNumber(value);
        EXPECT_EQ(shown(), expected) << value;
    }

    // The same number again draws nothing.
    number->m_DigitImages[0]->SetSprite(nullptr);
    number->SetNumber(42);
    EXPECT_FALSE(number->m_DigitImages[0]->GetSprite());
}

// While one finger holds a button no other finger works another; the held button still clicks when let go.
TEST_F(ButtonClicks, ASecondFingerIsRefusedWhileTheFirstHoldsAButton) {
    InputFeed::TouchDown(0, CentreOf("Plain"));
    Step();
    InputFeed::TouchDown(1, CentreOf("Debounced"));
    Step();
    InputFeed::TouchUp(1, CentreOf("Debounced"));
    EXPECT_EQ(TakeHeard(), "");
    InputFeed::TouchUp(0, CentreOf("Plain"));
    EXPECT_EQ(TakeHeard(), "Plain");
}

// A button that takes disabled clicks is pressed in as any other; one hidden while held lets go of the finger at once
// and stands at its released size when it comes back.
TEST_F(ButtonClicks, APressScalesEvenADisabledClickAndAHiddenButtonComesBackReleased) {
    const Handle<CUIButton> explains = m_Window->FindByName("Explains")->GetComponent<CUIButton>();
    explains->m_ButtonScale = true;
    InputFeed::TouchDown(0, CentreOf("Explains"));
    Step(20);
    EXPECT_LT(explains->GetNode()->LocalScale().x, 0.97f) << "pressed in";

    explains->GetNode()->SetActive(false);
    Step();
    InputFeed::TouchDown(1, CentreOf("Plain"));
    InputFeed::TouchUp(1, CentreOf("Plain"));
    EXPECT_EQ(TakeHeard(), "Plain") << "the first finger was let go, so a second one works";
    InputFeed::TouchUp(0, CentreOf("Explains"));
    Step();
    explains->GetNode()->SetActive(true);
    EXPECT_EQ(explains->GetNode()->LocalScale(), Vec3(1, 1, 1));
}

class ColorController : public EngineTest {};

TEST_F(ColorController, ItTintsItsListOrElseEveryGraphicAndAnAlphaKeepsTheColour) {
    const Handle<Node> root = Template("Tinted.xml", R"(
<Box name="Tinted">
  <Box name="Listed" class="CUIColorController">
    <Image name="Card" field="m_AllImageList"/>
    <Image name="Plate" color="#336699"/>
  </Box>
  <Box name="Every" class="CUIColorController">
    <Image name="Below" color="#336699"/>
  </Box>
</Box>)")
                                  .Instantiate(nullptr);
    const auto image = [&](const char* name) { return root->FindByName(name)->GetComponent<Image>(); };
    const Color plate = image("Plate")->GetColor();

    const auto listed = root->FindByName("Listed")->GetComponent<CUIColorController>();
    listed->SetColor(0.5f, 0.8f);
    EXPECT_EQ(image("Card")->GetColor(), (Color{0.5f, 0.5f, 0.5f, 0.8f}));
    EXPECT_EQ(image("Plate")->GetColor(), plate) << "a graphic left out of the list keeps its colour";
    EXPECT_FLOAT_EQ(listed->m_fColorValue, 0.5f);

    const auto every = root->FindByName("Every")->GetComponent<CUIColorController>();
    every->SetAlpha(0.25f);
    EXPECT_EQ(image("Below")->GetColor(), plate.WithAlpha(0.25f));
    EXPECT_FLOAT_EQ(every->m_fAlphaValue, 0.25f);
    every->SetColor(Color{1, 0, 0, 1});
    EXPECT_EQ(image("Below")->GetColor(), (Color{1, 0, 0, 1}));
    root->Destroy();
}
