/*
 * Checks the debug helpers through what they leave behind: captured warnings and errors, the text
 * of a notice, and the contents of the full log file. The stopwatch test drives time by stepping
 * engine frames, so its frame counts are exact.
 */
#include "foundation/debug.h"
#include "foundation/delay_checker.h"
#include "foundation/developer_notice.h"

#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/preferences.h"
#include "net/project_setting.h"
#include "player/player.h"
#include "support/engine_test.h"

namespace {

using DebugTest = EngineTest;

TEST_F(DebugTest, ColouredLinesAreWrappedAndADeveloperNoticeReachesTheConsoleOnlyWhenAsked) {
    CDebug::LogWarning("ok", Color::Red);
    // The colour tag spells red as hex pairs for red, green, blue and alpha, hence the trailing
    // FF.
    EXPECT_EQ(CountWarnings("<color=#FF0000FF>ok</color>"), 1);

    CDebug::NotifyLogError("quiet notice", false);
    CDebug::NotifyLogError("loud notice", true);
    EXPECT_EQ(TakeError("quiet notice"), 0);
    EXPECT_EQ(TakeError("loud notice"), 1);

    CPlayer::SetUserUID(42);
    EXPECT_EQ(CDebug::DeveloperNotice("boom", "at Load"), "[UID:42]\n[Ver:" + CProjectSetting::VERSION() +
                                                              "]\n[Server:" + CProjectSetting::GAME_SERVER_URL() +
                                                              "]\nboom\n---------\nat Load");
    // The UID is set through a static call and would outlast this test, so it is put back to 0.
    CPlayer::SetUserUID(0);
}

TEST_F(DebugTest, TheFullLogIsEmptiedOnlyWhenItsSwitchIsOn) {
    const std::filesystem::path file = Folders::Data() / "DebugFullLog.txt";
    // Existing text makes the two cases distinguishable: it survives while the switch is 0 and is
    // gone once it is 1.
    Files::Write(file, "an earlier run");

    Preferences().SetInt("DebugFullLog", 0);
    CDebug::InitDebugFullLog();
    EXPECT_EQ(Files::Read(file), "an earlier run");

    Preferences().SetInt("DebugFullLog", 1);
    CDebug::InitDebugFullLog();
    EXPECT_EQ(Files::Read(file), "");
    EXPECT_EQ(CDebug::DebugFullLog("a line"), 0);
    // Started again, the writer takes over from the one before, and a stopped one leaves the file as it is.
    CDebug::InitDebugFullLog();
    CDebug::StopDebugFullLog();
    EXPECT_EQ(Files::Read(file), "");
}

TEST_F(DebugTest, TheStopwatchKeepsItsFirstStartAndLogsOnlyBeyondTheFramesAllowed) {
    CDelayChecker& checker = CDelayChecker::Instance();
    const std::string key = checker.StartDelayCheck("first");
    // A second start while one is running returns the same key, so the first measurement carries
    // on.
    EXPECT_EQ(checker.StartDelayCheck("second"), key);
    checker.LogDelayCheck(key, "load", true);
    checker.LogDelayCheck(key, "load again", true);
    EXPECT_EQ(CountWarnings("Log load Key : " + key + " Delay : "), 1);
    // The first log with this key used the measurement up, so logging it again writes nothing.
    EXPECT_EQ(CountWarnings("Log load again"), 0);

    checker.StartFrameCheck("open", "window", true);
    EXPECT_EQ(CountWarnings("Start : window Key : open"), 1);
    Step(5);
    checker.LogFrameCheck("open", "slow", 5, false);
    // Five frames have passed and five are allowed, so nothing is logged; the limit must be
    // exceeded, not just reached.
    EXPECT_EQ(CountWarnings("slow Key : open"), 0);
    Step();
    checker.LogFrameCheck("open", "slow", 5, true);
    // One more frame makes 6 > 5. The difference counts from the original start, so the silent
    // check above did not reset it.
    EXPECT_EQ(CountWarnings("slow Key : open FrameDiff : 6 TimeDiff : "), 1);
}

}  // namespace
