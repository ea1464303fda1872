/*
 * Opens the rhythm game's window alone on a 1280 by 720 display and checks its parts by node name:
 * letterbox, combo, song time, fades, result screen and note speed. Play is fed through a real
 * CRhythmGameSession, while results are passed in as ready-made structs. Animations are tested by
 * stepping frames and sampling positions, scales and colours, with a frame counted as a sixtieth
 * of a second. Resting positions are read before an animation starts or worked out from its
 * offset, since the later checks are relative to them.
 */
#include "ui/events/rhythm_game.h"

#include "engine/render/display.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "ui/controls/button.h"
#include "ui/ui_test.h"

namespace {

/// The rhythm game's window on its own, without the stage behind it.
class RhythmGameWindowTest : public UITest {
protected:
    RhythmGameWindowTest() {
        // The pixel figures in the letterbox test rest on this size.
        Display::Resize({1280, 720});
        Window = Ui().GetUI<CUIRhythmGame>();
        Window->Open();
        Step();
    }

    Handle<Node> Find(std::string_view name) const { return Window->GetNode()->FindByName(name); }
    Rect ScreenRectOf(std::string_view name) const { return RectTransform::Of(Find(name))->ScreenRect(); }
    std::string TextOf(std::string_view name) const { return Find(name)->GetComponent<Text>()->GetText(); }

    /// The digits that the combo counter's pictures show, from the left.
    std::string ComboDigits() const {
        std::string shown;
        // The digit is the last character of the sprite's name. Pictures without a sprite are
        // unused places and add nothing.
        for (const Handle<Image>& digit : Find("ComboNumber")->GetComponentsInChildren<Image>())
            if (digit->GetSprite()) shown += digit->GetSprite()->Name().back();
        return shown;
    }

    Handle<CUIRhythmGame> Window;
};

TEST_F(RhythmGameWindowTest, TheLetterboxFillsCoverWhatTheStagesBandLeavesAndAFullBandNeedsNone) {
    // The band starts a tenth of the way up and is eight tenths high, leaving 72 of 720 pixels at
    // either end. Screen y grows upwards, so the bottom fill covers 0 to 72 and the top one 648 to
    // 720.
    Window->ApplyLetterbox({0, 0.1f, 1, 0.8f});
    Step();
    ASSERT_TRUE(Find("LetterboxTop")->IsActive());
    ASSERT_TRUE(Find("LetterboxBottom")->IsActive());
    const Rect top = ScreenRectOf("LetterboxTop");
    const Rect bottom = ScreenRectOf("LetterboxBottom");
    EXPECT_NEAR(top.y, 648, 1);
    EXPECT_NEAR(top.YMax(), 720, 1);
    EXPECT_NEAR(bottom.y, 0, 1);
    EXPECT_NEAR(bottom.YMax(), 72, 1);
    EXPECT_NEAR(top.width, 1280, 1);

    Window->ApplyLetterbox({0, 0, 1, 1});
    EXPECT_FALSE(Find("LetterboxTop")->IsActive());
    EXPECT_FALSE(Find("LetterboxBottom")->IsActive());
}

// The counter rises from below each time the combo grows; a break hides it and plays nothing.
TEST_F(RhythmGameWindowTest, TheComboShowsOnlyAboveNoughtAndRisesEachTimeItGrows) {
    const CRhythmGameRules rules;
    std::vector<CRhythmNoteEntry> notes;
    for (int i = 1; i <= 6; ++i) notes.emplace_back(0, NODE_ITEM_TYPE::NORMAL, double(i));
    CRhythmGameSession session(notes, 1, &rules);
    Window->ShowPlay(session);
    const Handle<RectTransform> combo = RectTransform::Of(Find("Combo"));
    EXPECT_FALSE(combo->GetNode()->IsActive());

    // Three hits but a single update: the window sees the combo go from 0 to 3 at once.
    for (int i = 1; i <= 3; ++i) session.TryHit(0, double(i));
    Window->UpdatePlay(session);
    // The update has just put the counter its full rise distance below its place, so adding that
    // distance gives the resting height.
    const float rest = combo->AnchoredPosition().y + Window->m_ComboRiseDistance;
    Step(30);
    EXPECT_NEAR(combo->AnchoredPosition().y, rest, 0.01f);
    struct Beat {
        double hit;  ///< The time of the tap, or of a miss when negative.
        int combo;
        bool rises;
    };
    // The notes lie a second apart. Hitting the fourth makes the combo 4, advancing to 5.5 lets
    // the fifth go by and breaks it, and hitting the sixth starts again at 1.
    for (const Beat& beat : {Beat{4, 4, true}, Beat{-5.5, 0, false}, Beat{6, 1, true}}) {
        if (beat.hit > 0)
            session.TryHit(0, beat.hit);
        else
            session.Advance(-beat.hit);
        ASSERT_EQ(session.CurrentCombo(), beat.combo);
        Window->UpdatePlay(session);
        EXPECT_EQ(combo->GetNode()->IsActive(), beat.combo > 0) << beat.combo;
        if (beat.combo > 0) EXPECT_EQ(ComboDigits(), std::to_string(beat.combo));
        // Read before any frame passes: a new rise has already dropped the counter, while a break
        // leaves it where it rested.
        EXPECT_EQ(combo->AnchoredPosition().y < rest - 1, beat.rises) << beat.combo;
        Step(30);
    }
}

TEST_F(RhythmGameWindowTest, AResultOfAnUnknownDifficultyNamesNoneAndANoughtScoreCountsNothing) {
    const CRhythmGameResult result{0, 0, 12, 0, 0, 0, 12, RHYTHM_RESULT_GRADE::FAIL};
    Window->ShowResult(&result, RHYTHM_DIFFICULTY(5));
    EXPECT_EQ(TextOf("ResultDifficulty"), "");
    EXPECT_TRUE(Find("GradeFail")->IsActive());
    EXPECT_FALSE(Find("GradePerfect")->IsActive());
    // Each frame of four seconds is checked, so a count that passed through another number on its
    // way would be caught.
    for (int frame = 0; frame < 240; ++frame) {
        ASSERT_EQ(TextOf("ResultScore"), "0") << frame;
        Step();
    }
    EXPECT_EQ(TextOf("BadCount"), "12");
}

// The grade slams down from three times its size, then punches and shakes the panel, and all comes to rest.
TEST_F(RhythmGameWindowTest, TheGradeSlamsDownThenPunchesAndThePanelShakesBackToRest) {
    const CRhythmGameResult result{100, 12, 12, 12, 0, 0, 0, RHYTHM_RESULT_GRADE::PERFECT};
    const Handle<Node> grade = Find("GradePerfect");
    const Handle<RectTransform> panel = RectTransform::Of(Find("ResultPanel"));
    // Read before the result is shown, since the shake moves the panel.
    const Vec2 rest = panel->AnchoredPosition();
    Window->ShowResult(&result, RHYTHM_DIFFICULTY::HARD);
    float largest = 0;
    float largestAfterLanding = 0;
    float shaken = 0;
    for (double now = 0; now < 3; now += 1.0 / 60) {
        Step();
        largest = std::max(largest, grade->LocalScale().x);
        // By 0.4 s the slam has landed, so a scale above 1 from here on belongs to the punch. The
        // upper limit of 1.2 would fail if the slam were still under way.
        if (now > 0.4) largestAfterLanding = std::max(largestAfterLanding, grade->LocalScale().x);
        shaken = std::max(shaken, glm::distance(panel->AnchoredPosition(), rest));
    }
    EXPECT_GT(largest, 2.5f);
    EXPECT_GT(largestAfterLanding, 1.02f) << "the punch after the slam";
    EXPECT_LT(largestAfterLanding, 1.2f);
    EXPECT_GT(shaken, 2);
    EXPECT_NEAR(grade->LocalScale().x, 1, 1e-3f);
    EXPECT_LT(glm::distance(panel->AnchoredPosition(), rest), 0.01f);
    EXPECT_EQ(TextOf("ResultScore"), "100");
}

// The time never reads below nought nor past the song's end, and the bar follows the time shown.
TEST_F(RhythmGameWindowTest, TheSongTimeReadsInWholeSecondsWithinTheSong) {
    struct Case {
        double time, length;
        const char* text;
        float bar;
    };
    const Handle<Slider> bar = Find("MusicProgress")->GetComponent<Slider>();
    // Seconds are cut, not rounded: 61.9 reads 01:01 and 95.5 reads 01:35. The bar keeps the
    // fraction, 61.9 / 95.5 or about 0.648. A length of zero or less gives an empty bar, with no
    // division by it.
    for (const Case& c : {Case{-0.1, 95.5, "00:00 / 01:35", 0}, Case{0, 0, "00:00 / 00:00", 0},
                          Case{61.9, 95.5, "01:01 / 01:35", float(61.9 / 95.5)}, Case{120, 95.5, "01:35 / 01:35", 1},
                          Case{5, -3, "00:00 / 00:00", 0}}) {
        Window->UpdateMusicTime(c.time, c.length);
        EXPECT_EQ(TextOf("MusicTime"), c.text) << c.time << " of " << c.length;
        EXPECT_NEAR(bar->Value(), c.bar, 1e-5f) << c.time << " of " << c.length;
        EXPECT_FALSE(bar->Interactable());
    }
}

// The fade is black, and keeps fingers off only while it shows.
TEST_F(RhythmGameWindowTest, TheFadeIsBlackAndBlocksTouchesOnlyWhileItShows) {
    const Handle<Image> fade = Find("Fade")->GetComponent<Image>();
    EXPECT_EQ(fade->GetColor(), Color(0, 0, 0, 0));
    EXPECT_FALSE(fade->RaycastTarget());
    bool dark = false;
    Window->FadeToBlack(0.2f, [&] { dark = true; });
    // Six frames are 0.1 s, half of the fade, so the alpha must lie strictly between its ends.
    Step(6);
    EXPECT_GT(fade->GetColor().a, 0);
    EXPECT_LT(fade->GetColor().a, 1);
    EXPECT_TRUE(fade->RaycastTarget());
    EXPECT_TRUE(StepUntil([&] { return dark; }));
    EXPECT_EQ(fade->GetColor(), Color(0, 0, 0, 1));

    bool light = false;
    // The last argument is the time to hold black first; the three frames below cover 0.05 s of
    // its 0.1 s.
    Window->FadeFromBlack(0.2f, [&] { light = true; }, 0.1f);
    Step(3);
    EXPECT_EQ(fade->GetColor(), Color(0, 0, 0, 1)) << "held black first";
    EXPECT_TRUE(StepUntil([&] { return light; }));
    EXPECT_EQ(fade->GetColor(), Color(0, 0, 0, 0));
    EXPECT_FALSE(fade->RaycastTarget());
}

// After the panel (0.2 s), the grade (0.48 s) and the final score (0.2 s), the score counts for a second while the rows
// fly in 0.08 s apart; the buttons rise once the count is done.
TEST_F(RhythmGameWindowTest, TheResultsRowsFollowOneAnotherAndTheButtonsRiseOnceTheScoreHasCounted) {
    Window->m_ResultScoreSoundName.clear();
    const CRhythmGameResult result{1000, 10, 2, 0, 0, 0, 12, RHYTHM_RESULT_GRADE::SUCCESS};
    std::vector<Handle<RectTransform>> rows;
    for (const Handle<Node>& row : Window->m_ResultScoreRowRects) rows.push_back(RectTransform::Of(row));
    ASSERT_EQ(rows.size(), 5u);
    const Handle<RectTransform> buttons = RectTransform::Of(Window->m_ResultButtonsRect);
    std::vector<Vec2> rest;
    for (const auto& row : rows) rest.push_back(row->AnchoredPosition());
    const Vec2 buttonsRest = buttons->AnchoredPosition();

    Window->ShowResult(&result, RHYTHM_DIFFICULTY::NORMAL);
    // A time of -1 means not seen yet, and only the first frame that qualifies is kept. A row that
    // was not moved away at the start would thus be noted on the first frame and fail the timing
    // below.
    std::vector<double> arrived(rows.size(), -1);
    double buttonsLeft = -1, buttonsArrived = -1, counted = -1;
    for (double now = 1.0 / 60; now < 3; now += 1.0 / 60) {
        Step();
        for (size_t k = 0; k < rows.size(); ++k)
            if (arrived[k] < 0 && glm::distance(rows[k]->AnchoredPosition(), rest[k]) < 0.5f) arrived[k] = now;
        // The offset is negative, so while the buttons wait this distance equals its opposite.
        // With an offset of -60, say, it stays at 60 and they count as moving once it falls under
        // 59.5.
        const float below = buttonsRest.y - buttons->AnchoredPosition().y;
        if (buttonsLeft < 0 && below < -Window->m_ResultButtonsOffsetY - 0.5f) buttonsLeft = now;
        if (buttonsArrived < 0 && glm::distance(buttons->AnchoredPosition(), buttonsRest) < 0.5f) buttonsArrived = now;
        if (counted < 0 && TextOf("ResultScore") == "1000") counted = now;
    }
    constexpr double frames = 3.0 / 60;
    // The first row sets off at 0.2 + 0.48 + 0.2 = 0.88 s and flies for 0.25 s, arriving at 1.13
    // s; the fifth, four delays later, arrives at 1.45 s. Three frames of slack are allowed.
    for (size_t k = 0; k < rows.size(); ++k) EXPECT_NEAR(arrived[k], 0.88 + 0.08 * double(k) + 0.25, frames) << k;
    EXPECT_NEAR(counted, 1.88, frames);
    EXPECT_NEAR(buttonsLeft, 1.88, frames) << "the buttons wait below until the count is done";
    EXPECT_GT(buttonsArrived, 2.1);
    EXPECT_LT(buttonsArrived, 2.25);
}

TEST_F(RhythmGameWindowTest, AFadeStartedOverAnotherEndsItWithoutItsAction) {
    std::vector<int> done;
    Window->FadeToBlack(0.2f, [&] { done.push_back(1); });
    Step(3);
    // Started 0.05 s into the first fade, which then never reaches its end. A caller whose fade is
    // replaced must not count on its action being run.
    Window->FadeToBlack(0.2f, [&] { done.push_back(2); });
    Step(60);
    EXPECT_EQ(done, (std::vector<int>{2}));
}

}  // namespace

// The speed reads with one decimal, and each button answers for its own direction.
TEST_F(RhythmGameWindowTest, TheNoteSpeedReadsWithOneDecimalAndEachButtonFollowsItsBound) {
    const auto interactable = [&](std::string_view name) {
        return Find(name)->GetComponent<CUIButton>()->IsInteractable();
    };
    // The first flag governs the slower button and the second the faster one; the window takes
    // them as given, whatever the speed.
    Window->RefreshNoteSpeedUI(1, true, false);
    EXPECT_EQ(TextOf("NoteSpeed"), "1.0x");
    EXPECT_TRUE(interactable("SpeedDown"));
    EXPECT_FALSE(interactable("SpeedUp"));
    // 0.55f is stored slightly above 0.55, so one decimal gives 0.6.
    Window->RefreshNoteSpeedUI(0.55f, false, true);
    EXPECT_EQ(TextOf("NoteSpeed"), "0.6x");
    EXPECT_FALSE(interactable("SpeedDown"));
    EXPECT_TRUE(interactable("SpeedUp"));
}
