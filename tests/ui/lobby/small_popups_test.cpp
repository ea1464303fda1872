/*
 * Tests the lobby's smaller popups: the banner with its picture cache, the lobby setting and
 * preset arrows of CUIHideUIPopup and the level-up result, and also the answer to a refused
 * favourite character. Open hands back a result that the lobby waits on, and the tests check its
 * IsDone before and after the popup has gone. A banner's picture comes either from a file that a
 * test puts in the cache first or from a reply given to Service.
 */
#include "ui/lobby/small_popups.h"
#include "ui/lobby/banner_popup.h"

#include "data/characters/growth_tables.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/services/reporting.h"
#include "net/project_setting.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/user/user_messages.h"
#include "scenes/scene_manager.h"
#include "ui/lobby/lobby_ui_test.h"

#include <filesystem>

namespace {

// The two raw literals join into one string, which serves as file content and as a server reply
// and is compared with the cached file byte for byte.
constexpr auto Picture = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="36">)"
                         R"(<rect width="64" height="36" fill="#4FD1E8"/></svg>)";

using SmallPopupsTest = LobbyUITest;

// A picture is cached under the file name that its address ends in, shared by every address that ends so; a name that
// is no plain file name is replaced, and no name leads out of the cache.
TEST_F(SmallPopupsTest, ABannerPictureIsCachedUnderItsOwnFileNameInsideTheCache) {
    const auto folder = CUIBannerPopup::CacheFile("http://cdn/a.png").parent_path();
    EXPECT_EQ(CUIBannerPopup::CacheFile("http://cdn/one/banner.png").filename(), "banner.png");
    EXPECT_EQ(CUIBannerPopup::CacheFile("http://cdn/one/banner.png"),
              CUIBannerPopup::CacheFile("http://cdn/two/banner.png"));
    // What follows the question mark is not part of the name, so another version number leads to
    // the same file.
    EXPECT_EQ(CUIBannerPopup::CacheFile("http://cdn/b.png?v=2").filename(), "b.png");
    EXPECT_EQ(CUIBannerPopup::CacheFile("http://cdn/x/a b%20c.png").filename(), "a b%20c.png");
    EXPECT_EQ(CUIBannerPopup::CacheFile("http://cdn/x/..%2F..%2Fsecret").parent_path(), folder);
    const char* unsafe[] = {"http://cdn/..", "http://cdn/", "http://cdn/x/.", "http://cdn/x/..\\..\\secret.png",
                            "http://cdn/x/a\nb.png"};
    std::set<std::filesystem::path> files;
    for (const char* address : unsafe) {
        const auto file = CUIBannerPopup::CacheFile(address);
        EXPECT_EQ(file.parent_path(), folder) << address;
        // Where the backslash is no path separator, the parent check alone would not notice it, so
        // the name is searched for it as well.
        EXPECT_EQ(file.filename().string().find_first_of("/\\\n"), std::string::npos) << address;
        EXPECT_NE(file.filename(), "..") << address;
        EXPECT_NE(file.filename(), ".") << address;
        files.insert(file);
    }
    // Five addresses give five files: the replaced names differ, so banners without a usable name
    // do not share a picture.
    EXPECT_EQ(files.size(), std::size(unsafe));
    EXPECT_EQ(CUIBannerPopup::CacheFile("http://cdn/x/..\\..\\secret.png").extension(), ".png");
}

TEST_F(SmallPopupsTest, ACachedBannerShowsAndItsTickKeepsItAwayForTheDay) {
    const std::string address = "http://127.0.0.1:1/banner/shown.svg";
    Files::Write(CUIBannerPopup::CacheFile(address), Picture);
    const auto result = Ui().GetUI<CUIBannerPopup>()->Open(42, address, "");
    Play({"wait CUIBannerPopup/Banner", "tap CUIBannerPopup/Banner"});
    const auto server = CProjectSetting::CurrentServerData();
    EXPECT_EQ(GetSystem<LocalAnalytics>().Calls().back(),
              Format("LogEvent Banner_{0}_42", EnumName(server->ServerGroupUID)));
    EXPECT_TRUE(Ui().IsOpen<CUIBannerPopup>()) << "the banner stays after its link";
    Play({"tap CUIBannerPopup/DayClear"});
    ASSERT_TRUE(Ui().IsOpen<CUIBannerPopup>()) << "the banner goes on its closing tween";
    EXPECT_FALSE(result->IsDone) << "the lobby waits until the banner is gone";
    Play({"gone CUIBannerPopup"});
    EXPECT_TRUE(result->IsDone);
    const int today = CPlayer::ServerTime_RealTime().DayOfYear();
    // The tick writes 1 under a key made of user, banner and day of the year, so the mark no
    // longer matches on the next day.
    EXPECT_EQ(Preferences().GetInt(CUIBannerPopup::IgnoreKey(CPlayer::UserUID(), 42, today)), 1);
    EXPECT_EQ(CUIBannerPopup::IgnoreKey(7, 42, 100), "LOBBY_BANNER_POPUP_IGNORE_7_42_100");
}

// A banner seen for the first time is fetched, kept and shown, and stays; the next showing takes the kept picture.
TEST_F(SmallPopupsTest, ABannerSeenFirstIsFetchedKeptAndThenShownFromWhatWasKept) {
    const std::string address = CProjectSetting::CurrentServerData()->GameServer + "/banner/first.svg";
    const auto file = CUIBannerPopup::CacheFile(address);
    // A file left by an earlier run would be shown without a request, and the count at the end
    // would be 0 instead of 1.
    std::filesystem::remove(file);
    Service.Answer("banner/first.svg", ServiceReply(ServiceReply::Kind::Raw, Picture));
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        const auto result = Ui().GetUI<CUIBannerPopup>()->Open(44, address, "");
        Play({"wait CUIBannerPopup/BannerPicture", "seconds 2"});
        EXPECT_TRUE(Ui().IsOpen<CUIBannerPopup>()) << "the banner waits for the player";
        EXPECT_FALSE(result->IsDone);
        EXPECT_EQ(Files::ReadIfExists(file), std::optional<std::string>(Picture));
        Play({"tap CUIBannerPopup/CloseButton", "gone CUIBannerPopup"});
        EXPECT_TRUE(result->IsDone);
    }
    EXPECT_EQ(Service.Requests("banner/first.svg").size(), 1u);
    std::filesystem::remove(file);
}

TEST_F(SmallPopupsTest, AnUndecodablePictureIsDroppedFromTheCache) {
    const std::string address = "http://127.0.0.1:1/banner/broken.png";
    const auto file = CUIBannerPopup::CacheFile(address);
    // The name ends in .png but the content cannot be decoded. If the file stayed, later showings
    // would find the same bytes again.
    Files::Write(file, "this is no picture");
    const auto result = Ui().GetUI<CUIBannerPopup>()->Open(43, address, "");
    Play({"seconds 1", "gone CUIBannerPopup"});
    EXPECT_TRUE(result->IsDone) << "the lobby goes on";
    EXPECT_FALSE(std::filesystem::exists(file)) << "the next showing fetches it again";
}

TEST_F(SmallPopupsTest, TheLobbySettingFromAnotherSceneLoadsTheLobbyFirst) {
    CSceneManager& scenes = CSceneManager::Instance();
    scenes.CurrentScene = SCENE_TYPE::AGIT;
    // Outside the lobby the click only names the lobby as loading target and leaves an action to
    // run after the load.
    Ui().GetUI<CUIHideUIPopup>()->OnClickLobbySetting();
    EXPECT_EQ(scenes.LoadingTargetScene, SCENE_TYPE::LOBBY);
    EXPECT_TRUE(scenes.IsLoadAfterAction(SCENE_TYPE::LOBBY)) << "the customisation opens once the lobby is up";
}

TEST_F(SmallPopupsTest, ThePresetArrowsGoRoundTheRing) {
    // The arguments are index, step and count: 0 - 1 goes round to 2 of 3, and 2 + 1 to 0. A count
    // of 0 gives 0, where a plain remainder would divide by zero.
    EXPECT_EQ(CUIHideUIPopup::StepPreset(0, -1, 3), 2);
    EXPECT_EQ(CUIHideUIPopup::StepPreset(2, +1, 3), 0);
    EXPECT_EQ(CUIHideUIPopup::StepPreset(1, +1, 3), 2);
    EXPECT_EQ(CUIHideUIPopup::StepPreset(0, +1, 0), 0);
}

TEST_F(SmallPopupsTest, TheLevelUpShowsBothLevelsAndTheStaminaGainedOnTheWay) {
    EXPECT_EQ(CUILevelUpResult::LevelLine(9, 11), "9 > <color=#6495ed>11</color>");
    // Going from 9 to 11 reaches levels 10 and 11, so their two rows are added and the row of the
    // starting level is left out.
    const int gained = GrowthTables::Instance().GetExpAccountTemplet(10)->AddStamina +
                       GrowthTables::Instance().GetExpAccountTemplet(11)->AddStamina;
    EXPECT_EQ(CUILevelUpResult::GainedStaminaLine(9, 11),
              Format("{0} <color=#6495ed>+{1}</color>", GetML("SYS_STAMINA_INCREASE"), gained));

    CPlayer::SetUserLevel(11);
    // Open takes the number of levels gained, not the old level: 11 - 2 gives the 9 on the line.
    // The second argument decides whether the popup closes by itself.
    const auto sweep = Ui().GetUI<CUILevelUpResult>()->Open(2, false);
    Play({"wait CUILevelUpResult/Level", "seconds 2", "expect CUILevelUpResult/Level 9 > 11"});
    EXPECT_FALSE(sweep->IsDone) << "after a sweep it waits for the player";
    Play({"tap CUILevelUpResult/Confirm", "gone CUILevelUpResult"});
    EXPECT_TRUE(sweep->IsDone);

    const auto repeat = Ui().GetUI<CUILevelUpResult>()->Open(2, true);
    Play({"seconds 2", "gone CUILevelUpResult"});
    EXPECT_TRUE(repeat->IsDone) << "during repeated battles it closes by itself after its animation";
}

}  // namespace

TEST_F(SmallPopupsTest, AFavouriteRefusedForItsOwnReasonsSaysSoAndChangesNothing) {
    CPlayer::CharacterInventory().FavoriteCharacterID = 2000002;
    CWebREQ_FavoriteCharacterUpdate favourite;
    favourite.CharID = "2000001";
    // The character asked for differs from the one held, so a change made in spite of the refusal
    // would show.
    Service.AnswerNext("user/favoriteCharacterUpdate", ServiceReply::Code(8302));
    const auto refused = CNetwork::Request(favourite);
    Play({Format("expect CUIMessageBox \"{0}\"", GetML("SYS_FAVORITE_CHARACTER_FAIL")), "tap CUIMessageBox/Yes",
          "gone CUIMessageBox"});
    EXPECT_FALSE(refused.IsSucceeded());
    EXPECT_EQ(CPlayer::CharacterInventory().FavoriteCharacterID, 2000002);

    Service.AnswerNext("user/favoriteCharacterUpdate", "{}");
    // The reply is an empty object, so the new favourite comes from the request itself, whose text
    // id becomes a number.
    const auto taken = CNetwork::Request(favourite);
    ASSERT_TRUE(StepUntil([&] { return taken.IsDone(); }));
    EXPECT_EQ(CPlayer::CharacterInventory().FavoriteCharacterID, 2000001);
}
