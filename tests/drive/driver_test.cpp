#include "drive/driver.h"

#include "drive/screen.h"
#include "drive/stage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "support/paths.h"
#include "ui/account/hero_name_window.h"
#include "ui/account/title_option_window.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

DriveOptions SheetOptions(glm::ivec2 size = {1280, 720}) {
    DriveOptions options{
        .show = "ControlSheet", .content = SourcePath("content"), .extraContent = {SourcePath("tests/fixtures/sheet")}};
    options.app.display.Size = size;
    return options;
}

template <class T>
Handle<T> OnSheet(std::string_view path) {
    return ShownNodes::Find(path).at(0)->GetComponent<T>();
}

std::string FailureOf(Driver& driver, std::string_view line) {
    try {
        driver.Execute(line);
    } catch (const DriveFailure& failure) {
        return failure.what();
    }
    return "";
}

class ControlSheet : public testing::TestWithParam<glm::ivec2> {};

TEST_P(ControlSheet, IsWorkedByTouch) {
    std::ostringstream output;
    Driver driver(SheetOptions(GetParam()), output);
    std::vector<std::string> clicks;
    for (const Handle<Button>& button : Node::FindComponentsAnywhere<Button>())
        button->OnClick.Add([&clicks, button] { clicks.push_back(button->GetNode()->Name()); });

    for (const char* line : {"tap Start/Label", "tap Check", "tap Second", "tap Volume", "drag Levels/High -2000 0"})
        driver.Execute(line);
    EXPECT_TRUE(OnSheet<Toggle>("Check")->IsOn());
    EXPECT_TRUE(OnSheet<Toggle>("Second")->IsOn());
    EXPECT_FALSE(OnSheet<Toggle>("First")->IsOn());
    EXPECT_EQ(OnSheet<Slider>("Volume")->Value(), 5);
    EXPECT_EQ(OnSheet<RangeSlider>("Levels")->HighValue(), 0);

    // The drag begins on an entry, and must not click it. The list starts to follow after the first step of it.
    driver.Execute("drag Entry3 0 240");
    driver.Execute("seconds 1");
    EXPECT_NEAR(OnSheet<ScrollRect>("Entries")->Content->AnchoredPosition().y, 220, 1);
    EXPECT_EQ(clicks, std::vector<std::string>{"Start"});
}

INSTANTIATE_TEST_SUITE_P(Sizes, ControlSheet,
                         testing::Values(glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(1024, 768)));

TEST(Driver, SaysWhyACommandFails) {
    std::ostringstream output;
    Driver driver(SheetOptions(), output);
    driver.Execute("timeout 0.05");
    OnSheet<Button>("Covered")->OnClick.Add([] { ADD_FAILURE() << "a covered button was clicked"; });
    OnSheet<Button>("Start")->OnClick.Add([] { throw std::runtime_error("spoilt"); });

    const std::pair<const char*, const char*> cases[] = {
        {"tap Covered", "/Cover"},
        {"tap Covered/Label", "covered by"},
        {"tap Locked", "it is locked"},
        {"tap Entry30", "off the screen"},
        {"tap Entry8", "covered by"},
        {"tap Label[99]", "not shown"},
        {"wait Order/Start", "not shown"},
        {"gone Start", "still shown"},
        {"covered Start", "a finger reaches it"},
        {"covered Label[99]", "not shown"},
        {"expect Start Set", "it reads \"Set out\""},
        {"type Check hello", "takes no text"},
        {"tap Start", "spoilt"},
        {"seconds soon", "not a number"},
        {"tap", "does not take 0 arguments"},
        {"tap \"Start", "quote"},
        {"shot a.png", "drawing is off"},
        {"shot a.png 0 0 64", "then a part of the screen"},
        {"jump", "no command"},
        {"agree", "no server to compare"},
    };
    for (const auto& [line, reason] : cases) EXPECT_THAT(FailureOf(driver, line), HasSubstr(reason)) << line;
    EXPECT_NO_THROW(driver.Execute("covered Covered"));
}

TEST(Driver, AFailedScriptTellsItsLineAndTheScreen) {
    std::istringstream script("timeout 0\n# A comment.\ntree Start\nwait Nothing\ntap Start\n");
    std::ostringstream output;

    EXPECT_THAT(PlayScript(SheetOptions(), script, "lost.txt", output).value_or(""),
                AllOf(HasSubstr("lost.txt:4: wait Nothing"), HasSubstr("\"Entry 1\""), HasSubstr("[locked]")));
    EXPECT_THAT(output.str(), AllOf(HasSubstr("Label \"Set out\""), testing::Not(HasSubstr("Entry"))));
}

TEST(Driver, APlayedScriptRunsInPlaceAndAFailureNamesEachScriptOnTheWay) {
    const TemporaryFolder folder;
    std::ofstream(folder / "inner.txt") << "tree Start\nwait Nothing\n";
    std::ofstream(folder / "loop.txt") << "play loop.txt\n";
    const auto play = [&](const std::string& text, std::ostream& output) {
        std::istringstream script(text);
        return PlayScript(SheetOptions(), script, folder / "outer.txt", output).value_or("");
    };

    std::ostringstream output;
    EXPECT_THAT(play("timeout 0\nplay inner.txt\n", output),
                AllOf(HasSubstr("outer.txt:2: play inner.txt: "), HasSubstr("inner.txt:2: wait Nothing: ")));
    EXPECT_THAT(output.str(), HasSubstr("Label \"Set out\"")) << "the played script's tree was not printed";
    EXPECT_THAT(play("play loop.txt\n", output), HasSubstr("play one another without end"));
    EXPECT_THAT(play("tree Start\nplay nowhere.txt\n", output), HasSubstr("cannot read"));
}

TEST(Driver, TheGalleryDrawsTemplatesAndNamesThoseThatFail) {
    const TemporaryFolder folder;
    DriveOptions options = SheetOptions({320, 180});
    options.Read(std::vector<std::string>{"--gallery", folder.Path(), "ControlSheet", "Absent"});

    EXPECT_THAT(DrawGallery(options), testing::ElementsAre(testing::StartsWith("Absent: ")));
    EXPECT_GT(std::filesystem::file_size(folder / "ControlSheet.png"), 5000u);
}

TEST(Driver, TheGalleryDrawsInTheLanguageAskedFor) {
    const TemporaryFolder folder;
    const auto draw = [&](const std::string& language, std::vector<std::string> templates) {
        DriveOptions options{.content = SourcePath("content")};
        options.app.display.Size = {640, 360};
        templates.insert(templates.begin(), {"--gallery", folder / language, "--language", language});
        options.Read(templates);
        DrawGallery(options);
        std::ifstream picture(folder / language / "CUIFilterCharacterPopup.png", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(picture), {});
    };

    // The guild hall reads the settings as it starts, which once put back the device's language for the rest.
    const std::string korean = draw("korean", {"CUIFilterCharacterPopup"});
    EXPECT_TRUE(draw("KOREAN", {"5000040", "CUIFilterCharacterPopup"}) == korean) << "drawn in another language";
    EXPECT_FALSE(draw("english", {"CUIFilterCharacterPopup"}) == korean) << "the same in English and Korean";
}

TEST(Driver, AGalleryInAnotherLanguageWaitsForTheNumbersOfADateOrAShareInTheOrderThatItWritesThem) {
    const TemporaryFolder folder;
    const auto failure = [&](std::vector<std::string> language, std::string_view line, std::string count = "") {
        std::ostringstream output;
        DriveOptions options = SheetOptions();
        options.show = "FaultSheet";
        language.insert(language.end(), {"--window-shots", folder.Path()});
        options.Read(language);
        Driver driver(options, output);
        driver.Execute("timeout 0");
        if (!count.empty()) OnSheet<Text>("Count")->SetText(count);
        return FailureOf(driver, line);
    };
    // The sheet's count reads "2/3".
    EXPECT_EQ(failure({"--language", "spanish"}, "expect Count 3/2"), "");
    EXPECT_THAT(failure({"--language", "spanish"}, "expect Count 3/4"), HasSubstr("it reads \"2/3\""));
    EXPECT_THAT(failure({}, "expect Count 3/2"), HasSubstr("it reads \"2/3\"")) << "English reads as it stands";
    // A share, as a side's health in a real-time battle, is written alike in every language: a script that waits for
    // it to fall keeps its pace there, and does not run on while the battle has yet to strike.
    EXPECT_EQ(failure({"--language", "korean"}, "expect Count 93%", "93%"), "");
    EXPECT_THAT(failure({"--language", "korean"}, "expect Count 93%", "100%"), HasSubstr("it reads \"100%\""));
}

// A game in Japanese asks for a birth date when the shop first opens; the English scripts go on as though it never had.
// It plays a log-in and the way to the shop, so it takes the time of a short journey.
TEST(Driver, TheGalleryInJapaneseAnswersTheShopsBirthDateQuestionOnceItIsPictured) {
    const TemporaryFolder folder;
    DriveOptions options{.content = SourcePath("content")};
    options.Read(std::vector<std::string>{"--language", "japanese", "--window-shots", folder.Path()});
    std::istringstream script(R"(timeout 120
start-as road
tap SocialLogin/CloseButton
tap GuestButton
tap Yes
tap AllAgree
wait DownloadFull
tap DownloadFull
wait StartButton
seconds 5
tap StartButton
wait CUIRewardPopup/Title
tap CUIRewardPopup/Dim
gone CUIRewardPopup
tap CUIAttendancePopup/CloseButton
gone CUIAttendancePopup
wait CUIMessageBox/No
tap CUIMessageBox/No
gone CUIMessageBox
wait CUIFirstBuyPopup/CloseButton
tap CUIFirstBuyPopup/CloseButton
gone CUIFirstBuyPopup
tap ShopButton
wait CUIShopSelectPopup/Shop1
tap CUIShopSelectPopup/Shop1
wait CUIFirstBuyPopup/CloseButton
)");
    std::ostringstream output;

    EXPECT_EQ(PlayScript(options, script, "shop.txt", output), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(folder / "CUIShopUserBirthDaySelectPopup.png"));
}

TEST(Driver, TheScreenCheckNamesKeysLabelsThatRunPastTheirBoxOverlapsAndControlsOffTheScreen) {
    std::ostringstream output;
    DriveOptions options = SheetOptions();
    options.show = "FaultSheet";
    Driver driver(options, output);
    driver.Execute("seconds 0.1");
    const auto count = [](const std::vector<std::string>& faults, std::string_view name) {
        return std::ranges::count_if(faults,
                                     [&](const std::string& fault) { return fault.find(name) != std::string::npos; });
    };
    const std::vector<std::string> faults = ShownNodes::Faults(false);
    EXPECT_EQ(faults.size(), 8u) << testing::PrintToString(faults);
    EXPECT_EQ(count(faults, "/Edge sticks out of the screen"), 1);
    EXPECT_EQ(count(faults, "/DimmedEdge sticks out"), 0) << "a dim drawn over it keeps every finger from it";
    EXPECT_EQ(count(faults, "/Key shows the key SYS_NOT_A_REAL_KEY"), 1);
    EXPECT_EQ(count(faults, "/Wide \""), 1);
    EXPECT_EQ(count(faults, "/Tall \""), 1);
    EXPECT_EQ(count(faults, "/Spill \""), 1) << "lines that fit a tall box but leave the card under it";
    EXPECT_EQ(count(faults, "/Broken \"Unbreakable\" breaks inside a word"), 1);
    EXPECT_EQ(count(faults, "/Shrunk \""), 0) << "smaller letters keep the word whole";
    EXPECT_EQ(count(faults, "/Under overlaps "), 1) << "buttons side by side overlap";
    EXPECT_EQ(count(faults, "/TurnedLeft overlaps "), 0) << "turned buttons whose boxes meet do not touch";
    EXPECT_EQ(count(faults, "/Covered overlaps "), 0) << "a panel that takes touches covers the button under it";
    EXPECT_EQ(count(faults, "/Reachable overlaps "), 1) << "a panel that lets touches through covers nothing";

    // A blank label is a fault only where the game should have filled it.
    const std::vector<std::string> filled = ShownNodes::Faults(true);
    EXPECT_EQ(filled.size(), 11u) << testing::PrintToString(filled);
    EXPECT_EQ(count(filled, "/Blank is empty"), 1);
    EXPECT_EQ(count(filled, "/Countdown is empty"), 0) << "a state line shown in its place stands for it";
    EXPECT_EQ(count(filled, "/Unstated is empty"), 1) << "a hidden state line stands for nothing";
    EXPECT_EQ(count(filled, "/Beside is empty"), 1) << "a line beside a blank label is not in its place";
}

TEST(Driver, WindowShotsPictureEachWindowOnceWhenItHasSettled) {
    const TemporaryFolder folder;
    DriveOptions options;
    options.app.display.Size = {640, 360};
    options.Read(std::vector<std::string>{"--window-shots", folder.Path(), "--check"});
    std::ostringstream output;
    Driver driver(options, output);
    driver.Execute("timeout 120");
    driver.Execute("wait SocialLogin/CloseButton");
    driver.Execute("seconds 1");

    const std::filesystem::path login = folder / "CUILoginWindow.png";
    ASSERT_TRUE(std::filesystem::exists(login)) << "the title's window was not pictured";
    const auto taken = std::filesystem::last_write_time(login);
    driver.Execute("seconds 1");
    EXPECT_EQ(std::filesystem::last_write_time(login), taken) << "pictured again";
    // The check runs over each picture and finds nothing on the title: no size line of a download waits there empty.
    EXPECT_THAT(output.str(), Not(HasSubstr("check CUILoginWindow.png: "))) << output.str();
}

// The title's settings come with the download, so it plays a log-in up to it.
TEST(Driver, WindowShotsPictureAWindowOnlyOnceWhatFadesInOverItIsWhole) {
    const TemporaryFolder folder;
    DriveOptions options{.content = SourcePath("content")};
    options.app.display.Size = {640, 360};
    options.Read(std::vector<std::string>{"--window-shots", folder.Path()});
    std::ostringstream output;
    Driver driver(options, output);
    for (const char* line :
         {"timeout 120", "start-as road", "tap SocialLogin/CloseButton", "tap GuestButton", "tap Yes", "tap AllAgree",
          "wait DownloadFull", "tap DownloadFull", "wait StartButton", "seconds 1"})
        driver.Execute(line);

    // A box that opens over the settings as they do and fades in slower than a window takes to settle: the settings'
    // picture waits for it to be whole.
    CUIManager::Instance().GetUI<CUITitleOptionWindow>()->Open();
    driver.Execute("wait CUITitleOptionWindow/Frame");
    const auto message = CUIMessageBox::NotifyMessage("Over the settings");
    driver.Execute("wait CUIMessageBox/Frame");
    const Handle<CanvasGroup> box = ShownNodes::Find("CUIMessageBox/Frame").at(0)->GetComponent<CanvasGroup>();
    const std::filesystem::path settings = folder / "CUITitleOptionWindow.png";
    constexpr int FadeFrames = 40;
    for (int step = 1; step <= FadeFrames + 60 && !std::filesystem::exists(settings); ++step) {
        box->SetAlpha(std::min(step, FadeFrames) / float(FadeFrames));
        driver.Execute("seconds 0.016");
    }
    ASSERT_TRUE(std::filesystem::exists(settings));
    EXPECT_EQ(box->Alpha(), 1) << "the settings were pictured with the box half there over them";

    // A window that comes up behind a fade through black waits for the fade to end.
    message->Close();
    CUIManager::Instance().SetVisibleBlackPanel(true, 0.05f);
    CUIManager::Instance().GetUI<CUIHeroNameWindow>()->Open();
    driver.Execute("seconds 1");
    const std::filesystem::path naming = folder / "CUIHeroNameWindow.png";
    EXPECT_FALSE(std::filesystem::exists(naming)) << "pictured through black";
    CUIManager::Instance().SetVisibleBlackPanel(false, 0.05f);
    driver.Execute("seconds 0.5");
    EXPECT_TRUE(std::filesystem::exists(naming));
}

TEST(Driver, AGameWhoseSessionEndsGoesBackByTheScriptsWayAndCarriesOnFromThere) {
    // The arena's fourth frame comes garbled, whether the list of rooms or a notice beside it: the game ends the
    // session, and the driver confirms its notice and meets the lobby while the script waits in the list. The way
    // back leads to the list again, where the script opens its room. Only the list that comes after the way back
    // shows rooms, so the script waits for them: on a busy machine the garbled list may come after the script has
    // opened its room's popup, and the way back would leave the popup behind.
    std::istringstream script(R"(options --net-fault-at garble:/Pvp:4
timeout 120
start-as pvp-realtime
lobby
tap AllMenu
wait CUIMenu/MenuPvp
seconds 1
retry CUIMenu/MenuPvp CUIPvpLobby/FriendlyTile
way-back back_to_room_list.txt
seconds 1
retry CUIPvpLobby/FriendlyTile CUIPvpFriendlySearch/Refresh
wait CUIPvpFriendlySearch/Room
seconds 3
tap CUIPvpFriendlySearch/CreateRoom
wait CUIPvpRoomCreatePopup/Create
type CUIPvpRoomCreatePopup/NameInput "Rooftop duel"
retry CUIPvpRoomCreatePopup/Create CUIPvpFriendly/UserList/m_CellObject[1]
expect CUIPvpFriendly/RoomName "Rooftop duel"
)");
    std::ostringstream output;
    const std::filesystem::path name = SourcePath("tests/journeys/two_clients/faults/lost_in_the_list.txt");
    const std::optional<std::string> failure =
        PlayScript(DriveOptions{.content = SourcePath("content")}, script, name, output);
    ASSERT_FALSE(failure) << *failure;
    EXPECT_THAT(output.str(), HasSubstr("network faults: 1 put on, 1 notices answered, 0 taps again, 1 ways back"));
}

}  // namespace
