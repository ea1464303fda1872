/*
 * Checks the rhythm game's rules, chart reading and play session without a scene or a real clock:
 * times are plain seconds passed in. A chart is read into sorted notes, which a session takes
 * together with the rules. TryHit, TryFlick and TryRelease judge notes by the time of the input,
 * and Advance closes those whose time has gone by. FramePlayer plays a whole chart at a given
 * frame rate, while the other tests call the session directly to reach single edges.
 */
#include "features/events/rhythm_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

using enum RHYTHM_JUDGEMENT;
using Kind = NODE_ITEM_TYPE;

/// Three lanes of taps, flicks and holds, two of them overlapping, ending in a long run of quick taps.
std::vector<CRhythmNoteEntry> ThreeLaneChart() {
    // The holds of lanes 2 and 0 overlap from 2.0 to 2.6. In lane 1 the tap at 2.2 and the flick
    // at 2.45 are closer together than the greatest lateness played, 0.3 s, so only their kinds
    // keep the inputs apart.
    std::vector<CRhythmNoteEntry> notes = {
        {0, Kind::NORMAL, 1.0},          {1, Kind::FLICK, 1.25}, {2, Kind::LONG_PRESS, 1.5, 3.0},
        {0, Kind::LONG_PRESS, 2.0, 2.6}, {1, Kind::NORMAL, 2.2}, {1, Kind::FLICK, 2.45},
        {0, Kind::NORMAL, 3.05},         {2, Kind::NORMAL, 3.3}, {1, Kind::LONG_PRESS, 3.5, 3.8},
    };
    // Going round the lanes leaves 0.45 s between two taps of one lane, more than the 0.3 s of the
    // latest run, so a late tap never reaches the time of the next one.
    for (int i = 0; i < 24; ++i) notes.emplace_back(i % 3, Kind::NORMAL, 4.0 + 0.15 * i);
    return notes;
}

/// Plays a chart frame by frame: each frame advances the clock, and the inputs that fell within the frame are given
/// at their own times, `late` seconds after the note's.
struct FramePlayer {
    CRhythmGameSession& Session;
    double Late = 0;

    struct Input {
        double Time;
        int Line;
        int Action;  ///< 0 tap, 1 flick, 2 press, 3 release.
    };

    void Play(int framesPerSecond) {
        std::vector<Input> inputs;
        for (const auto& note : Session.Entries()) {
            const int action = note.IsLongPress() ? 2 : note.ItemType() == Kind::FLICK ? 1 : 0;
            inputs.push_back({note.Time() + Late, note.LineIndex(), action});
            // A hold needs a second input, its release, which is as late as its press.
            if (note.IsLongPress()) inputs.push_back({note.EndTime() + Late, note.LineIndex(), 3});
        }
        // The stable sort keeps the order of the chart for inputs that fall at the same time.
        std::ranges::stable_sort(inputs, {}, &Input::Time);
        size_t next = 0;
        // The limit is 60 seconds of play, so a session that never completes fails the caller's
        // check and does not hang the test.
        for (int frame = 0; !Session.IsComplete() && frame < framesPerSecond * 60; ++frame) {
            // Taken from the frame number and not summed up, so rounding errors do not grow over
            // the chart.
            const double now = double(frame) / framesPerSecond;
            // The inputs of a frame go in before Advance(now). The other way round, a note whose
            // input came earlier in the frame could be closed as missed first. The index next
            // carries over between frames, so each input is given once.
            for (; next < inputs.size() && inputs[next].Time <= now; ++next) {
                const Input& in = inputs[next];
                if (in.Action == 0) Session.TryHit(in.Line, in.Time);
                if (in.Action == 1) Session.TryFlick(in.Line, in.Time);
                if (in.Action == 2) Session.TryHit(in.Line, in.Time);
                if (in.Action == 3) Session.TryRelease(in.Line, in.Time);
            }
            Session.Advance(now);
        }
    }
};

}  // namespace

TEST(RhythmGameRules, WindowsChainAndJudgeTheirEdges) {
    const CRhythmGameRules rules;
    // The stored 0.08 lies just below 0.08 itself.
    EXPECT_EQ(rules.GetJudgement(0.08), GOOD);
    // The edge itself still belongs to the better judgement. The window is widened from its stored
    // value, so the comparison is with exactly that edge.
    EXPECT_EQ(rules.GetJudgement(double(rules.PerfectWindow())), PERFECT);
    EXPECT_EQ(rules.GetJudgement(0.1), GOOD);
    EXPECT_EQ(rules.GetJudgement(0.2), NORMAL);
    EXPECT_EQ(rules.GetJudgement(0.3), BAD);

    CRhythmGameRules odd;
    odd.m_PerfectWindow = 0.2f;
    odd.m_GoodWindow = 0.1f;
    odd.m_NormalWindow = 0.3f;
    odd.m_BadWindow = 0.25f;
    // A window is never narrower than the one before it: good is raised from 0.1 to 0.2, and bad
    // from 0.25 to 0.3.
    EXPECT_EQ(std::tuple(odd.PerfectWindow(), odd.GoodWindow(), odd.NormalWindow(), odd.BadWindow()),
              std::tuple(0.2f, 0.2f, 0.3f, 0.3f));

    // A threshold above 100 does not take the top grade away from a score of 100.
    odd.m_SuccessGradeScore = 150;
    EXPECT_EQ(odd.GetResultGrade(100), RHYTHM_RESULT_GRADE::PERFECT);
    EXPECT_EQ(rules.GetResultGrade(99), RHYTHM_RESULT_GRADE::SUCCESS);
    EXPECT_EQ(rules.GetResultGrade(69), RHYTHM_RESULT_GRADE::FAIL);
}

TEST(RhythmData, EntriesAreClampedSortedAndFallBackToTheDefaultNotes) {
    const CRhythmGameRules rules;
    CRhythmData chart;
    chart.m_LineCount = 3;
    // Lane 5 is clamped to 2 and lane -1 to 0. The hold of no length and the note before time 0
    // are dropped. That leaves the flick at 1.0, the tap at 2.5 and the hold at 3, in order of
    // time.
    ASSERT_TRUE(chart.ReadNotes("5 N 2.5; -1 F 1.0; 0 L 1.5 1.5; 1 L 3 3.001; 2 N -1"));
    EXPECT_FALSE(CRhythmData().ReadNotes("0 X 1"));
    const auto notes = chart.GetEntries(rules);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(std::tuple(notes[0].LineIndex(), notes[0].ItemType()), std::tuple(0, Kind::FLICK));
    EXPECT_EQ(notes[1].LineIndex(), 2);
    EXPECT_TRUE(notes[2].IsLongPress());

    // Only a hold has an end of its own, so the 4.0 given to this tap is ignored.
    CRhythmNoteEntry tap(0, Kind::NORMAL, 1.0, 4.0);
    EXPECT_EQ(tap.EndTime(), tap.Time());

    CRhythmData empty;
    empty.m_LineCount = 0;
    // The only note lies before time 0 and is dropped, so the chart counts as empty and the
    // default notes take its place. A line count of 0 is treated as one lane.
    ASSERT_TRUE(empty.ReadNotes("0 N -1"));
    const auto defaults = empty.GetEntries(rules);
    ASSERT_EQ(defaults.size(), 20u);
    // Written as a float sum so that the comparison can be exact.
    EXPECT_EQ(defaults[1].m_Time, 2.0f + 1.05f);
    EXPECT_TRUE(std::ranges::all_of(defaults, [](const auto& note) { return note.LineIndex() == 0; }));

    CRhythmData two;
    EXPECT_EQ(two.GetEntries(rules)[1].LineIndex(), 1);
}

TEST(RhythmGameSession, ExactInputsArePerfectAtThirtyAndSixtyFramesAndLateOnesAsTheWindowsSay) {
    const CRhythmGameRules rules;
    for (const int fps : {30, 60}) {
        for (const double late : {0.0, 0.1, 0.2, 0.3}) {
            SCOPED_TRACE(testing::Message() << fps << " frames, " << late << " s late");
            CRhythmGameSession session(ThreeLaneChart(), 3, &rules);
            int events = 0;
            session.NoteJudged.Add([&](int, RHYTHM_JUDGEMENT) { ++events; });
            FramePlayer{session, late}.Play(fps);
            ASSERT_TRUE(session.IsComplete());
            // A hold raises one event, not one for its press and another for its release.
            EXPECT_EQ(events, session.NoteCount());
            const RHYTHM_JUDGEMENT expected = rules.GetJudgement(late);
            EXPECT_EQ(session.GetJudgementCount(expected), session.NoteCount());
            const auto result = session.CreateResult();
            // The notes all have the same judgement, so their average weight is the weight of that
            // one.
            EXPECT_EQ(result.Score, rules.GetScoreWeight(expected));
            EXPECT_EQ(result.MaxCombo, expected == BAD ? 0 : session.NoteCount());
        }
    }
    // The loop takes its expectation from the same rules, so one judgement is pinned to a fixed
    // value here.
    EXPECT_EQ(rules.GetJudgement(0.1), GOOD);
}

TEST(RhythmGameSession, TapsFlicksAndHoldsPlayOnlyTheirOwnNotes) {
    const CRhythmGameRules rules;
    // The session numbers its notes by time and not in the order given here: the tap at 1.1
    // becomes note 3, behind the flick and the hold that start at 1.0.
    CRhythmGameSession session({{0, Kind::NORMAL, 1.0},
                                {0, Kind::NORMAL, 1.1},
                                {1, Kind::FLICK, 1.0},
                                {2, Kind::LONG_PRESS, 1.0, 2.0},
                                {2, Kind::NORMAL, 2.2}},
                               3, &rules);
    EXPECT_FALSE(session.TryHit(0, 0.5).IsJudged);  // Too early: nothing happens.
    EXPECT_FALSE(session.TryHit(1, 1.0).IsJudged);  // A tap on a flick note.
    EXPECT_FALSE(session.TryHit(4, 1.0).IsJudged);
    // The input lies midway between the taps at 1.0 and 1.1, and the earlier one takes it.
    const auto between = session.TryHit(0, 1.05);
    EXPECT_EQ(std::tuple(between.IsJudged, between.NoteIndex), std::tuple(true, 0));
    EXPECT_FALSE(session.TryFlick(0, 1.1).IsJudged);  // A flick on a tap note.

    const auto press = session.TryHit(2, 1.0);
    EXPECT_TRUE(press.IsHoldStarted);
    EXPECT_FALSE(press.IsJudged);
    EXPECT_TRUE(session.IsNoteHolding(press.NoteIndex));
    // This 1 comes from the tap before. Starting the hold adds nothing; its release does.
    EXPECT_EQ(session.CurrentCombo(), 1);
    EXPECT_FALSE(session.TryHit(2, 2.2).IsJudged);            // The lane holds.
    EXPECT_EQ(session.TryRelease(2, 1.8).Judgement, NORMAL);  // 0.2 s early.
    EXPECT_EQ(session.CurrentCombo(), 2);

    // At exactly the bad window past its time a note stays open; just past it, it is missed.
    session.Advance(1.1 + double(rules.BadWindow()));
    EXPECT_FALSE(session.IsNoteJudged(3));  // The tap at 1.1; the flick at 1.0 is missed here.
    session.Advance(1.1 + double(rules.BadWindow()) + 0.001);
    EXPECT_EQ(session.GetNoteJudgement(3), BAD);
    // The missed notes broke the chain, while MaxCombo keeps the 2 reached before.
    EXPECT_EQ(session.CurrentCombo(), 0);
    EXPECT_EQ(session.MaxCombo(), 2);
}

TEST(RhythmGameSession, HoldsEndBadWhenReleasedFarEarlyHeldTooLongOrPressedLate) {
    const CRhythmGameRules rules;
    const std::vector<CRhythmNoteEntry> hold = {{0, Kind::LONG_PRESS, 1.0, 3.0}};
    {
        CRhythmGameSession session(hold, 1, &rules);
        session.TryHit(0, 1.0);
        EXPECT_EQ(session.TryRelease(0, 2.0).Judgement, BAD);
    }
    {
        CRhythmGameSession session(hold, 1, &rules);
        session.TryHit(0, 1.0);
        // The hold ends at 3.0. It is still open 0.4 s later, and at 3.41 it is closed as BAD
        // without any release.
        session.Advance(3.4);
        EXPECT_FALSE(session.IsComplete());
        session.Advance(3.41);
        EXPECT_EQ(session.GetNoteJudgement(0), BAD);
    }
    {
        CRhythmGameSession session(hold, 1, &rules);
        // A press judged BAD closes the whole hold at once, so there is nothing left to release.
        const auto late = session.TryHit(0, 1.3);
        EXPECT_TRUE(late.IsJudged);
        EXPECT_FALSE(late.IsHoldStarted);
        EXPECT_EQ(late.Judgement, BAD);
    }
    {
        CRhythmGameSession session(hold, 1, &rules);
        session.TryHit(0, 1.0);
        session.CancelAllHolds();
        EXPECT_EQ(session.GetNoteJudgement(0), BAD);
    }
}

TEST(RhythmGameSession, TheScoreIsTheAverageWeightTruncated) {
    const CRhythmGameRules rules;
    auto play = [&](int perfect, int good, int bad) {
        std::vector<CRhythmNoteEntry> notes;
        for (int i = 0; i < perfect + good + bad; ++i) notes.emplace_back(0, Kind::NORMAL, 1.0 + i);
        CRhythmGameSession session(notes, 1, &rules);
        // The notes are one second apart, so even a hit that is 0.3 s late is nearest to its own
        // note.
        for (int i = 0; i < perfect + good + bad; ++i)
            session.TryHit(0, 1.0 + i + (i < perfect ? 0.0 : i < perfect + good ? 0.1 : 0.3));
        return session.CreateResult();
    };
    // Weights of 100, 70 and 0 give 170 / 3 = 56.67, cut to 56. With 29 perfect and one good it is
    // 2970 / 30 = 99, which just misses the top grade.
    EXPECT_EQ(play(1, 1, 1).Score, 56);
    EXPECT_EQ(play(29, 1, 0).Score, 99);
    EXPECT_EQ(play(29, 1, 0).Grade, RHYTHM_RESULT_GRADE::SUCCESS);
    EXPECT_EQ(play(9, 1, 0).Score, 97);
    EXPECT_EQ(play(10, 0, 0).Grade, RHYTHM_RESULT_GRADE::PERFECT);

    // A session without notes is complete from the start and scores 0, although there is no
    // average to take.
    CRhythmGameSession none({}, 2, &rules);
    EXPECT_TRUE(none.IsComplete());
    EXPECT_EQ(none.Score(), 0);
    EXPECT_THROW(CRhythmGameSession({}, 1, nullptr), std::invalid_argument);
}
