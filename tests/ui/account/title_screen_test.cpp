/*
 * Tests the screens before the game proper: sign-in, terms, server choice, title options, hero
 * name, transfer code and patch screen. The fixture registers three servers and makes global the
 * current one, so each test starts from the same list. Platform messages are fed to the login
 * window through ActionResult, scripted taps do the player's part, and the results are read from
 * the nodes, the options, the platform and the log. Server data, options, mounts and voice flags
 * are shared between tests, so the ones that bend them for a single case restore them afterwards.
 */
#include <gmock/gmock.h>
#include "account/platform/platform_manager.h"
#include "account/platform/qn_manager.h"
#include "assets/bundles/storage.h"
#include "assets/patch/download_manager.h"
#include "assets/voice_manager.h"
#include "base/json.h"
#include "engine/assets/asset_source.h"
#include "engine/assets/assets.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/preferences.h"
#include "engine/services/account_service.h"
#include "engine/services/device.h"
#include "engine/template/template.h"
#include "engine/ui/control.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/debug.h"
#include "foundation/language.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "net/project_setting.h"
#include "player/player.h"
#include "scenes/intro_scene.h"
#include "ui/account/file_check_popup.h"
#include "ui/account/hero_name_window.h"
#include "ui/account/login_window.h"
#include "ui/account/server_select_popup.h"
#include "ui/account/service_migration.h"
#include "ui/account/title_option_window.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_root.h"
#include "ui/patch/patch_window.h"
#include "ui/ui_test.h"

namespace {

class TitleScreenTest : public UITest {
protected:
    TitleScreenTest() {
        COption::Load();
        for (const auto& [key, group] :
             {std::pair{"global", SERVER_GROUP_UID::REGION_GLB}, std::pair{"japan", SERVER_GROUP_UID::REGION_JAPAN},
              std::pair{"asia", SERVER_GROUP_UID::REGION_ASIA1}}) {
            // The key is a plain character pointer, so the std::string makes this a comparison of
            // text and not of addresses. Only japan gets JP; global and asia both get G1.
            CProjectSetting::AddServerData(key, {.Key = key,
                                                 .NameKey = "SYS_SERVER_LOCAL",
                                                 .ServerGroupUID = group,
                                                 .NationList = {key == std::string("japan") ? "JP" : "G1"}});
        }
        // Gives every test a known current server; the tests of the first choice clear it or the
        // platform's own where they need none.
        CProjectSetting::SetServerData("global");
        Platform->SendAction([this](const std::string& message) { Said.push_back(message); });
    }

    // Initialised before the constructor's body runs, which already registers its callback on it.
    Handle<CQNManager> Platform = CPlatformManager::Platform().As<CQNManager>();
    std::vector<std::string> Said;
};

// Each back key takes one layer: the first closes the email popup, the second the sign-in panel,
// and the third, with nothing left to close, asks about quitting.
TEST_F(TitleScreenTest, TheSignInPanelClosesOneLayerABackKeyAndThenAsksToQuit) {
    const auto login = Ui().GetUI<CUILoginWindow>();
    login->OpenUI();
    Play({"wait CUILoginWindow", "seconds 0.5", "shot title.png", "gone StartButton", "gone SocialLogin"});
    // Hands the window the word that the platform would send, so no real sign-in is needed to
    // reach the panel.
    login->ActionResult("NeedLogin");
    Play({"wait SocialLogin/GoogleLogin", "shot sign-in.png", "tap EmailLogin", "wait EmailPopup", "shot email.png",
          "back", "gone EmailPopup", "back", "gone SocialLogin", "back", "wait CUIMessageBox", "tap No",
          "gone CUIMessageBox"});

    // A bad address is refused before anything is sent; a good one goes to the platform with its password.
    login->ActionResult("NeedLogin");
    // The second attempt types only the address again. The password stays in its field from the
    // first one, and the panel goes away only once both are accepted.
    Play({"tap EmailLogin", "type Email not-an-address", "type Password secret-words-9", "tap EmailConfirm",
          "wait CUIMessageBox", "tap CUIMessageBox/Yes", "gone CUIMessageBox", "type Email rin@example.com",
          "tap EmailConfirm", "gone SocialLogin"});
    EXPECT_TRUE(Platform->IsGuest() == false);

    // The corner label tells the platform's last word.
    login->ActionResult("NotiSetting");
    // The back key does not get past the terms: the popup is still there after it, and only Agree,
    // with the first three marks set, closes it.
    Play({"wait TermsPopup", "expect DebugText NotiSetting", "tap Mark3", "seconds 0.3", "shot terms.png", "tap Mark0",
          "tap Mark1", "tap Mark2", "back", "wait TermsPopup", "tap Agree", "gone TermsPopup"});

    // Once the player is in and the patch is done, only the start and the corner buttons are left.
    login->Run(login->OnLoginComplete());
    // Being signed in is not enough. The start button stays away until the download state below
    // says that the patch is done.
    Play({"seconds 0.5", "gone StartButton"});
    CBundleDownloadManager::Instance()->SetDownloadState(BUNDLE_DOWNLOAD_STATE::COMPLETED);
    Play({"wait StartButton", "seconds 0.5", "shot start.png", "gone LoginPanel", "wait ServerButton",
          "tap StartButton"});
    // One press takes the button out of reach, so a second press cannot start the game again.
    EXPECT_FALSE(CanReach("StartButton"));
}

// Marks 0 to 2 are the three required terms, 3 is the day notices and 4 the night notices.
TEST_F(TitleScreenTest, NightNoticesComeWithDayNoticesAndOnlyTheThreeTermsUnlockTheAgreement) {
    using Consent = CUILoginWindow::TermsConsentType;
    const auto login = Ui().GetUI<CUILoginWindow>();
    login->OpenUI();
    Play({"wait CUILoginWindow"});
    login->ShowTermsPopup(true);
    // Reads the button afresh at each call, as its state changes with every tap on a required
    // mark.
    const auto agree = [] { return Node::FindAnywhere("Agree")->GetComponent<Control>()->Interactable(); };

    Play({"wait TermsPopup", "tap Mark4"});
    // One tap on the night mark sets both, since night notices are not taken without day notices.
    EXPECT_TRUE(login->IsTermsMarked(Consent::AdReceiveConsent) &&
                login->IsTermsMarked(Consent::NightAdReceiveConsent));
    // Two marks changed, but the player is told in a single box.
    EXPECT_EQ(Node::FindComponentsAnywhere<CUIMessageBox>().size(), 1u);
    // No tap closes the box; it has to go by itself within the 2.5 seconds.
    Play({"seconds 2.5", "gone CUIMessageBox", "tap Mark3"});
    // The dependence works the other way too: taking the day mark away takes the night mark with
    // it.
    EXPECT_FALSE(login->IsTermsMarked(Consent::AdReceiveConsent) ||
                 login->IsTermsMarked(Consent::NightAdReceiveConsent));
    // The day mark is on again here, yet two of the three terms do not unlock the button.
    Play({"seconds 2.5", "tap Mark3", "tap Mark0", "tap Mark1"});
    EXPECT_FALSE(agree());
    Play({"tap Mark2"});
    EXPECT_TRUE(agree());
    // Takes the day mark off again, which must not lock a button that the three terms have
    // unlocked.
    Play({"tap Mark3"});
    EXPECT_TRUE(agree());
    Play({"tap Mark1"});
    EXPECT_FALSE(agree());

    // Asked again in the same visit, the popup keeps the marks as they were left.
    login->HideTermsPopup();
    // The earlier call passed true; with false the marks are not reset. Mark1 was tapped off last,
    // so the terms of service are the missing one and the button is locked from the start.
    login->ShowTermsPopup(false);
    EXPECT_TRUE(login->IsTermsMarked(Consent::AgeOver15) && login->IsTermsMarked(Consent::PrivacyPolicy));
    EXPECT_FALSE(login->IsTermsMarked(Consent::TermsOfService));
    EXPECT_FALSE(agree());
}

TEST_F(TitleScreenTest, ThreeResetMailsADayOfTheServerAreSentAndAFourthWaitsForTheNextDay) {
    // The server's clock is fixed, so the test cannot run across midnight. This is day 63 of its
    // year, 31 + 28 + 4, and the later setting is day 64.
    CPlayer::SetServerTime(DateTime(2026, 3, 4, 12, 0, 0));
    const auto login = Ui().GetUI<CUILoginWindow>();
    login->OpenUI();
    Play({"wait CUILoginWindow"});
    login->ActionResult("NeedLogin");
    const auto limit = [] { return Node::FindAnywhere("LimitText")->GetComponent<Text>()->GetText(); };
    // Counts whole entries of the service's call record, address included, so it shows what was
    // really asked of the service and not what the window claims.
    const auto mails = [] {
        return std::ranges::count(GetSystem<LocalAccountService>().Calls(), "SendPasswordReset ida@example.com");
    };
    Play({"tap EmailLogin", "wait EmailPopup", "tap ForgotButton", "wait ResetPopup"});
    EXPECT_EQ(limit(), GetML("SYS_COUNT_PS_RESET", 3, 3));
    for (int sent = 1; sent <= 3; ++sent) {
        // Prepared before the tap that sends the mail, and anew in each round, so that every one
        // of the three succeeds.
        GetSystem<LocalAccountService>().AnswerNext("SendPasswordReset", ServiceResult::Success());
        Play({"type ResetEmail ida@example.com", "tap ResetConfirm", "wait CUIMessageBox", "tap CUIMessageBox/Yes",
              "gone CUIMessageBox"});
        // The label gives what is left out of 3: after the first mail 2, then 1, then 0.
        EXPECT_EQ(limit(), GetML("SYS_COUNT_PS_RESET", 3 - sent, 3));
    }
    const std::string refused = "expect CUIMessageBox \"" + GetML("SYS_OVERCOUNT_PS_RESET") + "\"";
    Play({"tap ResetConfirm", "wait CUIMessageBox", refused, "tap CUIMessageBox/Yes", "gone CUIMessageBox"});
    // Still 3, so the fourth press was stopped in the window and never reached the service.
    EXPECT_EQ(mails(), 3);

    // The count belongs to the server's day of the year.
    CPlayer::SetServerTime(DateTime(2026, 3, 5, 12, 0, 0));
    // The popup is closed and opened again so that its label is worked out for the new day.
    Play({"back", "gone ResetPopup", "tap ForgotButton", "wait ResetPopup"});
    EXPECT_EQ(limit(), GetML("SYS_COUNT_PS_RESET", 3, 3));
}

TEST_F(TitleScreenTest, TheEmailDialogStandsCentredOverTheWholeDimmedScreen) {
    const auto login = Ui().GetUI<CUILoginWindow>();
    login->OpenUI();
    login->ActionResult("NeedLogin");
    Play({"wait SocialLogin/GoogleLogin", "tap EmailLogin", "wait EmailPopup", "seconds 0.5"});
    // Looked up below the login window, so that the frame and the scrim measured are the ones of
    // this dialog.
    const Handle<Node> popup = login->GetNode()->FindByName("EmailPopup");
    const auto screen = RectTransform::Of(login->GetNode())->ScreenRect();
    const auto frame = RectTransform::Of(popup->FindByName("Frame"))->ScreenRect();
    const auto scrim = RectTransform::Of(popup->FindByName("Scrim"))->ScreenRect();
    // Centres are compared, not corners, so the frame may have any size; one unit of difference is
    // allowed for rounding.
    EXPECT_NEAR(frame.y + frame.height / 2, screen.y + screen.height / 2, 1);
    EXPECT_NEAR(frame.x + frame.width / 2, screen.x + screen.width / 2, 1);
    // The scrim may reach past the screen but must not fall short of it, hence bounds and not
    // equality.
    EXPECT_LE(scrim.y, screen.y);
    EXPECT_GE(scrim.y + scrim.height, screen.y + screen.height);
}

TEST_F(TitleScreenTest, TheFirstServerChoiceIsTakenAtOnceAndALaterOneIsAskedAbout) {
    // Open returns at once with a holder, and the key of the chosen server is in its Value once
    // the popup has closed.
    const auto open = [] { return Ui().GetUI<CUIServerSelectPopup>()->Open(); };
    auto chosen = open();
    // With no server chosen yet there is no way round the choice: Cancel is missing and the back
    // key leaves the popup open.
    Play({"wait CUIServerSelectPopup", "seconds 0.3", "shot servers.png", "gone Cancel", "back",
          "wait CUIServerSelectPopup", "tap CUIServerScrollCell[2]", "tap Confirm", "gone CUIServerSelectPopup"});
    EXPECT_EQ(chosen->Value, "asia");

    // From here on the platform has a server, which is what makes the next openings later choices.
    Platform->SetCurrentServer(CProjectSetting::GetServerData("asia"));
    Play({"seconds 0.5"});
    chosen = open();
    Play({"wait Cancel", "tap Confirm", "gone CUIServerSelectPopup"});
    // Confirming without picking another server gives an empty key, which tells the caller that
    // nothing changes.
    EXPECT_EQ(chosen->Value, "");
    Play({"seconds 0.5"});
    chosen = open();
    // A different server is asked about first, and its key is handed over only after Yes.
    Play({"tap CUIServerScrollCell[0]", "tap Confirm", "wait CUIMessageBox", "tap CUIMessageBox/Yes",
          "gone CUIServerSelectPopup"});
    EXPECT_EQ(chosen->Value, "global");
}

// The title takes the first server that the platform asks for as it is; another one later means other accounts.
TEST_F(TitleScreenTest, TheTitlesFirstServerChoiceGoesOnAndALaterOneRestarts) {
    const auto login = Ui().GetUI<CUILoginWindow>();
    login->OpenUI();
    Play({"wait CUILoginWindow"});
    // Captures from before the first choice, so that a restart at either choice would be seen.
    LogCapture log;
    constexpr std::string_view Restarted = "SceneLoadLoadCompleted INTRO";
    // Clears the platform's server so that the next choice counts as its first.
    Platform->SetCurrentServer(nullptr);
    login->ActionResult("Select Server");
    Play({"wait CUIServerSelectPopup", "seconds 0.3", "tap CUIServerScrollCell[2]", "tap Confirm",
          "gone CUIServerSelectPopup", "seconds 0.5"});
    ASSERT_TRUE(Platform->CurrentServer());
    EXPECT_EQ(Platform->CurrentServer()->Key, "asia");
    // The half second in the script above gives a restart time to show up in the log before its
    // absence is checked.
    EXPECT_FALSE(log.Contains(Restarted));

    // The server in use comes first now, and another is chosen.
    login->ActionResult("Select Server");
    Play({"wait CUIServerSelectPopup", "seconds 0.3", "tap CUIServerScrollCell[1]", "tap Confirm", "wait CUIMessageBox",
          "tap CUIMessageBox/Yes", "gone CUIServerSelectPopup", "seconds 1"});
    // Only that it is no longer asia matters here, as the order of the remaining servers is not
    // what is tested.
    EXPECT_NE(CProjectSetting::CurrentServerData()->Key, "asia");
    EXPECT_TRUE(log.Contains(Restarted));
}

// A server group of the last session that the list no longer has gives way to the server of the device's country.
TEST_F(TitleScreenTest, TheLastSessionsServerIsTakenAgainOrElseTheOneOfTheCountry) {
    // Stands for the device's country: a Japanese device should end up on the server whose nation
    // list has JP.
    GetSystem<LocalDevice>().FixedLanguage = SystemLanguage::Japanese;
    // 12345 is the group of no registered server, so the country decides and gives japan. The
    // second group is asia's own, so it wins over the country.
    for (const auto& [group, expected] :
         {std::pair{12345, "japan"}, std::pair{int(SERVER_GROUP_UID::REGION_ASIA1), "asia"}}) {
        Preferences().SetInt("LastServerGroupUID", group);
        // Without this the wait below would be met at once by the server that was current before.
        CProjectSetting::SetCurrentServerData(nullptr);
        // Runs on its own, so the test has to step until the choice has been made.
        RunDetached(CIntroScene::ChooseServer());
        ASSERT_TRUE(StepUntil([] { return CProjectSetting::CurrentServerData() != nullptr; }));
        EXPECT_EQ(CProjectSetting::CurrentServerData()->Key, expected) << group;
    }
    EXPECT_EQ(Platform->CurrentServer()->Key, "asia") << "the platform hears of the last session's server";
}

TEST_F(TitleScreenTest, WithDevelopmentSettingsTheLastConfirmedServerIsKeptInItsOwnFile) {
    const std::filesystem::path settings = Folders::Data() / "development-settings";
    // An empty JSON object is enough, since the settings only have to exist for the development
    // path to be taken.
    Files::Write(settings / "SettingData" / "SettingData_Test.json", "{}");
    // The folder is mounted before LoadData, which looks for the settings among the mounted
    // assets.
    Assets::Mount(AssetSource::OpenFolder(settings.string()));
    CProjectSetting::LoadData("SettingData_Test");
    ASSERT_TRUE(CProjectSetting::SettingData());
    const std::filesystem::path kept = CIntroScene::SelectedServerFile();
    // Opens the popup, plays the given taps and waits until it is gone before it reads the value,
    // so the result is final when it returns.
    const auto choose = [this](std::initializer_list<std::string_view> lines) {
        const auto chosen = Ui().GetUI<CUIServerSelectPopup>()->Open();
        Play({"wait CUIServerSelectPopup"});
        Play(lines);
        Play({"gone CUIServerSelectPopup", "seconds 0.5"});
        return chosen->Value;
    };

    // The first choice is taken at once, and the same one again changes nothing.
    EXPECT_EQ(choose({"tap CUIServerScrollCell[2]", "tap Confirm"}), "asia");
    EXPECT_EQ(Files::ReadIfExists(kept), "asia");
    // An empty value again means no change, although the platform has no server here: the earlier
    // choice is known without it.
    EXPECT_EQ(choose({"tap CUIServerScrollCell[2]", "tap Confirm"}), "");
    // Another server than the kept one brings up the question, and the file follows only after
    // Yes.
    EXPECT_EQ(choose({"tap CUIServerScrollCell[1]", "tap Confirm", "wait CUIMessageBox", "tap CUIMessageBox/Yes"}),
              "japan");
    EXPECT_EQ(Files::ReadIfExists(kept), "japan");
    // None of these choices tells the platform; the popup only hands back the key and keeps the
    // file.
    EXPECT_FALSE(Platform->CurrentServer());

    // The mount and the flag are shared state and would otherwise give the tests that follow
    // development settings too.
    Assets::Unmount(settings.string());
    CDebug::SetHasDevelopmentSettings(false);
}

TEST_F(TitleScreenTest, ALanguageChangeShowsAtOnceAndOutlastsARelaunch) {
    COption::SetVoiceLanguageType(COption::VOICE_LANGUAGE_TYPE::JAPANESE);
    // Copied before the change, so that the word in the old language is still at hand for
    // comparison.
    const std::string japanese = GetML("SYS_JAPANESE");
    const auto options = Ui().GetUI<CUITitleOptionWindow>();
    options->Open();
    // The window's own title is checked before and after, which shows that the texts already on
    // screen are redone in place.
    Play({"wait CUITitleOptionWindow", "seconds 0.3", "shot title-options.png",
          "expect CUITitleOptionWindow/Title Settings", "expect VoiceDropdown/Caption " + japanese,
          "tap LanguageDropdown", "tap Item0", "wait CUIMessageBox", "tap CUIMessageBox/Yes",
          "expect CUITitleOptionWindow/Title 설정", "shot title-options-korean.png"});
    EXPECT_EQ(COption::LanguageType(), COption::LANGUAGE_TYPE::KOREAN);
    // Both lists speak the new language too, without opening the window again.
    ASSERT_NE(GetML("SYS_JAPANESE"), japanese);
    // Goes from the language to its place in the list and from there to its label, so the test
    // does not depend on the order of the languages.
    const std::string korean =
        CLanguageTable::GetDropdownOptionLabels().at(CLanguageTable::GetDropdownIndex(COption::LANGUAGE_TYPE::KOREAN));
    Play({"expect LanguageDropdown/Caption " + korean, "expect VoiceDropdown/Caption " + GetML("SYS_JAPANESE"),
          "tap Confirm", "gone CUITitleOptionWindow"});

    COption::Unload();
    // English is put in first so that Korean can only come back from the saved settings. Without
    // this line a value left in memory would pass as well.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
    COption::Load();
    EXPECT_EQ(COption::LanguageType(), COption::LANGUAGE_TYPE::KOREAN);
}

// Item0 is Korean here, as all voices are offered.
TEST_F(TitleScreenTest, AVoiceWhoseBundlesAreAllThereIsTakenAtOnceAndTheWindowCloses) {
    COption::SetVoiceLanguageType(COption::VOICE_LANGUAGE_TYPE::JAPANESE);
    Ui().GetUI<CUITitleOptionWindow>()->Open();
    const std::string asked = "expect CUIMessageBox \"" + GetNetML("SYS_CHANGE_VOICEPACK_LOBBY_02") + "\"";
    const std::string done = "expect CUIMessageBox \"" + GetNetML("SYS_CHANGE_VOICEPACK_COMPLETE") + "\"";
    // Declined, the list shows the voice that stays.
    Play({"wait CUITitleOptionWindow", "seconds 0.3", "tap VoiceDropdown", "tap Item0", "wait CUIMessageBox", asked,
          "tap CUIMessageBox/No", "gone CUIMessageBox", "expect VoiceDropdown/Caption " + GetML("SYS_JAPANESE")});
    EXPECT_EQ(COption::VoiceLanguageType(), COption::VOICE_LANGUAGE_TYPE::JAPANESE);
    // Unlike the in-game options, this window closes itself after Yes, and the box that reports
    // the change outlives it.
    Play({"tap VoiceDropdown", "tap Item0", "wait CUIMessageBox", "tap CUIMessageBox/Yes", "gone CUITitleOptionWindow",
          "wait CUIMessageBox", done});
    EXPECT_EQ(COption::VoiceLanguageType(), COption::VOICE_LANGUAGE_TYPE::KOREAN);
}

// The title lists the voices as the in-game options do: those that the voice manager offers, chosen by their place.
TEST_F(TitleScreenTest, TheTitleListsOnlyTheVoicesThatTheVoiceManagerOffers) {
    COption::SetVoiceLanguageType(COption::VOICE_LANGUAGE_TYPE::JAPANESE);
    const Handle<CVoiceManager> voices = CVoiceManager::Instance();
    // Set before the window opens and its list is filled; turned on again at the end, as the voice
    // manager is shared.
    voices->IsVoiceKorean = false;
    Ui().GetUI<CUITitleOptionWindow>()->Open();
    Play({"wait CUITitleOptionWindow"});
    const auto dropdown = Node::FindAnywhere("VoiceDropdown")->GetComponent<Dropdown>();
    EXPECT_THAT(dropdown->Options(), testing::ElementsAre(GetML("SYS_ENGLISH"), GetML("SYS_JAPANESE")));
    // Without Korean the Japanese voice moves from place 2 to place 1, and Item0 below stands for
    // English.
    EXPECT_EQ(dropdown->Value(), 1);
    Play({"seconds 0.3", "tap VoiceDropdown", "tap Item0", "wait CUIMessageBox", "tap CUIMessageBox/Yes",
          "gone CUITitleOptionWindow"});
    EXPECT_EQ(COption::VoiceLanguageType(), COption::VOICE_LANGUAGE_TYPE::ENGLISH);
    voices->IsVoiceKorean = true;
}

TEST_F(TitleScreenTest, AHeroNameWithAForbiddenWordIsRefusedAndAGoodOneLocksTheButton) {
    const auto window = Ui().GetUI<CUIHeroNameWindow>();
    window->Open();
    const auto ok = [] { return Node::FindAnywhere("OKButton")->GetComponent<Control>()->Interactable(); };
    Play({"wait NameInput", "type NameInput SuperAdmin", "tap OKButton", "wait CUIMessageBox"});
    // A refused name must leave the button usable, or the player could not try another one.
    EXPECT_TRUE(ok());
    // The box goes without a tap, and typing replaces the refused name.
    Play({"gone CUIMessageBox", "type NameInput Orrin", "tap OKButton"});
    EXPECT_EQ(window->HeroName(), "Orrin");
    // Locked once a name is accepted, so that it is not submitted twice.
    EXPECT_FALSE(ok());
}

TEST_F(TitleScreenTest, ATransferCodeKeepsOnlyLettersAndDigitsAndNeedsSixteen) {
    // Four groups of four make 16 characters once the dashes are dropped.
    EXPECT_EQ(CUIServiceMigration::CleanCode("AB12-CD34-EF56-GH78"), "AB12CD34EF56GH78");
    // The accented letter goes along with the spaces, dash and underscore, so only plain letters
    // and digits stay; the small x is not turned into a capital.
    EXPECT_EQ(CUIServiceMigration::CleanCode("  é-x_9 "), "x9");

    CUIServiceMigration::ExecuteServiceMigration();
    const auto ok = [] { return Node::FindAnywhere("CodeOk")->GetComponent<Control>()->Interactable(); };
    // These are 15 letters, one short of what unlocks the button.
    Play({"wait InputCodePopup", "type CodeInput ABCDEFGHIJKLMNO"});
    EXPECT_FALSE(ok());
    // 19 characters are typed, but the field shows the 16 that remain, so the cleaning happens in
    // the field itself and the length is counted after it.
    Play({"type CodeInput ABCD-EFGH-IJKL-MNOP", "expect CodeInput/Label ABCDEFGHIJKLMNOP", "seconds 0.3",
          "shot transfer-code.png"});
    EXPECT_TRUE(ok());
    Play({"back", "wait CUIMessageBox", "tap CUIMessageBox/Yes", "gone InputCodePopup"});
}

TEST_F(TitleScreenTest, TheFirstRunTransferPopupComesBackOnceForSomeoneWithoutACode) {
    Play({"seconds 0.1"});
    EXPECT_TRUE(CUIServiceMigration::IsFirstExecuteServiceMigration());
    CUIServiceMigration::FirstCheckExecuteServiceMigration();
    Play({"wait FirstPopup", "shot transfer-first.png", "tap NoCode"});
    // Choosing NoCode does not yet use up the first run.
    EXPECT_TRUE(CUIServiceMigration::IsFirstExecuteServiceMigration());
    Play({"tap Continue", "wait InputCodePopup", "back", "wait CUIMessageBox", "tap CUIMessageBox/Yes",
          "gone InputCodePopup", "seconds 0.5"});

    // The first round was left with the back key, so the popup has to come up once more.
    CUIServiceMigration::FirstCheckExecuteServiceMigration();
    Play({"wait FirstPopup", "tap NoCode", "tap Continue", "wait InputCodePopup"});
    // The second way through the popup ends the first run as soon as the code input is there,
    // without a code being entered.
    EXPECT_FALSE(CUIServiceMigration::IsFirstExecuteServiceMigration());
}

TEST_F(TitleScreenTest, APageThatNoBrowserOpensIsToldOfWithItsAddress) {
    Play({"seconds 0.1"});
    CUIServiceMigration::FirstCheckExecuteServiceMigration();
    // Set before NoCode is tapped, as that tap is what tries to open the page. The first popup has
    // to be there still after the message.
    GetSystem<LocalDevice>().FailNext("OpenUrl");
    Play({"wait FirstPopup", "tap NoCode", "wait CUIMessageBox",
          "expect CUIMessageBox \"No browser could open the page. Its address is "
          "https://support.telvaran.example/hc/en/faq/61-lost-transfer-code/\"",
          "tap CUIMessageBox/Yes", "gone CUIMessageBox", "wait FirstPopup"});
}

TEST_F(TitleScreenTest, TheVersionLineNamesTheServerByItsKeyAsSoonAsOneIsChosen) {
    const Handle<Node> patch = Instantiate("CUIPatchDownload", CUIRoot::Instance()->RootRectTransform->GetNode());
    Step();
    // Collects only the texts that are active, so a label that is filled in but hidden does not
    // count as shown.
    const auto shownTexts = [&] {
        std::vector<std::string> texts;
        for (const auto& text : patch->FindByName("VersionBlock")->GetComponentsInChildren<Text>())
            if (text->GetNode()->IsActiveInTree()) texts.push_back(text->GetText());
        return texts;
    };
    // Before the platform has signed into a server the line names none.
    CPlatformManager::Platform()->SetCurrentServer(nullptr);
    patch->GetComponent<CUIPatchDownload>()->SetVersionText();
    // The project already has global as its current server, so this shows that the line waits for
    // the platform to have one.
    EXPECT_THAT(shownTexts(), testing::Not(testing::Contains("global")));
    CPlatformManager::Platform()->SetCurrentServer(CProjectSetting::CurrentServerData());
    patch->GetComponent<CUIPatchDownload>()->SetVersionText();
    EXPECT_THAT(shownTexts(), testing::Contains("global"));
    // This server's name key has no text, and only the project's current server changes, not the
    // platform's. The line still has to show bare, so the name comes from the project's server and
    // its key.
    CProjectSetting::AddServerData("bare", {.Key = "bare", .NameKey = "SYS_NO_SUCH_NAME"});
    CProjectSetting::SetServerData("bare");
    patch->GetComponent<CUIPatchDownload>()->SetVersionText();
    EXPECT_THAT(shownTexts(), testing::Contains("bare"));
}

// The dims fade in white at their own strengths over a tenth of a second, and fade out and go as quickly.
TEST_F(TitleScreenTest, ThePatchScreensDimsFadeInWhiteToTheirStrengthsAndOutOfSight) {
    const Handle<Node> patch = Instantiate("CUIPatchDownload", CUIRoot::Instance()->RootRectTransform->GetNode());
    Step();
    // Each dim is paired with its final opacity, about 0.30 for the top one and 0.90 for the
    // bottom one.
    const std::pair<Handle<Image>, float> dims[] = {
        {patch->FindByName("TopDim")->GetComponent<Image>(), 76.0f / 255},
        {patch->FindByName("BottomDim")->GetComponent<Image>(), 230.0f / 255}};
    // Checked after a single step, while the fade is still on its way.
    EXPECT_LT(dims[0].first->GetColor().a, dims[0].second) << "it fades, and does not jump";
    // Twice the length of the fade, so it is over when the colours are compared.
    Play({"seconds 0.2"});
    for (const auto& [dim, alpha] : dims) {
        EXPECT_TRUE(dim->GetNode()->IsActiveInTree());
        EXPECT_EQ(dim->GetColor(), Color(1, 1, 1, alpha)) << dim->GetNode()->Name();
    }

    patch->GetComponent<CUIPatchDownload>()->SetDimdActive(false);
    Step();
    // One step in, the node must still be active; switching it off at once would cut the fade
    // short. It goes only when the fade has ended.
    EXPECT_TRUE(dims[1].first->GetNode()->IsActiveInTree()) << "it fades before it goes";
    Play({"seconds 0.2"});
    for (const auto& [dim, alpha] : dims) EXPECT_FALSE(dim->GetNode()->IsActiveInTree()) << dim->GetNode()->Name();
}

TEST_F(TitleScreenTest, TheStartPressThatBringsUpTheTransferPopupDoesNotStartTheGame) {
    const auto login = Ui().GetUI<CUILoginWindow>();
    login->OpenUI();
    // The start button needs both the finished login and the completed download, so both are
    // brought about before it is awaited.
    login->Run(login->OnLoginComplete());
    CBundleDownloadManager::Instance()->SetDownloadState(BUNDLE_DOWNLOAD_STATE::COMPLETED);
    // The press leads to the first-run transfer popup, and the script then leaves it through the
    // code input, which puts the player back at the title.
    Play({"wait StartButton", "seconds 0.5", "tap StartButton", "wait FirstPopup", "tap Continue",
          "wait InputCodePopup", "back", "wait CUIMessageBox", "tap CUIMessageBox/Yes", "gone InputCodePopup"});
    // The popup took the press: the start is neither locked nor under way.
    EXPECT_TRUE(CanReach("StartButton"));
    EXPECT_TRUE(Node::FindAnywhere("StartButton")->GetComponent<Control>()->Interactable());
}

}  // namespace
