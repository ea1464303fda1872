/*
 * Drives the options window with scripted taps and checks both what it shows and what ends up in
 * COption. The fixture loads the options first, and Open then brings the window up on a chosen tab
 * and waits for it before a script taps anything. The tests cover the pause layout, the language
 * and voice choices, withdrawal and email linking. The guild and the offered voices are shared
 * state, so the tests that change them put them back at their end.
 */
#include "ui/account/option_window.h"
#include "account/platform/account_service_manager.h"
#include "account/platform/platform_manager.h"
#include "assets/bundles/bundle_resources.h"
#include "assets/bundles/storage.h"
#include "assets/resource_manager.h"
#include "assets/voice_manager.h"
#include "engine/services/account_service.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/controls/toggle.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace {

class OptionWindowTest : public UITest {
protected:
    // Loaded before a test sets its own starting values, since a load after that could replace
    // them with the saved ones.
    OptionWindowTest() { COption::Load(); }

    Handle<CUIOptionWindow> Open(OPTION_TAB_TYPE tab) {
        const auto window = Ui().GetUI<CUIOptionWindow>();
        window->Open(tab);
        // The extra 0.3 seconds let the window settle once it is there, before a script taps in
        // it.
        Play({"wait CUIOptionWindow", "seconds 0.3"});
        return window;
    }
};

TEST_F(OptionWindowTest, ThePauseShowsThreeTabsAndNoLanguagesUntilTheNextOpening) {
    const auto window = Open(OPTION_TAB_TYPE::ACCOUNT);
    // The window stands on the account tab, which is not in this list, so the selection has to
    // move: it goes to the graphic tab, the first of the three.
    window->ShowOption({OPTION_TAB_TYPE::GRAPHIC, OPTION_TAB_TYPE::GAME, OPTION_TAB_TYPE::SOUND});
    window->ShowIngameOption();
    EXPECT_EQ(window->CurrentTab(), OPTION_TAB_TYPE::GRAPHIC);
    // The first tab left takes the selection with its page.
    EXPECT_TRUE(Node::FindAnywhere("Tab0")->GetComponent<CUIToggle>()->IsOn());
    // Tab2 and Tab4 are gone with the tabs left out, while Tab1 stays and shows the game page
    // without its language row.
    Play({"gone Tab4", "gone Tab2", "tap Tab1", "gone LanguageRow", "shot options-game.png", "tap Confirm",
          "gone CUIOptionWindow", "seconds 0.5"});

    // An ordinary opening is enough to undo the pause layout; no call reverses it.
    Open(OPTION_TAB_TYPE::ACCOUNT);
    Play({"wait Tab4", "wait Tab2", "shot options-account.png", "tap Tab1", "wait LanguageRow", "tap LanguageDropdown",
          "tap Item0", "wait CUIMessageBox", "tap CUIMessageBox/No", "gone CUIMessageBox",
          "expect LanguageDropdown/Caption English"});
    // Answering No leaves the stored language as well as the caption.
    EXPECT_EQ(COption::LanguageType(), COption::LANGUAGE_TYPE::ENGLISH);
}

// With all voices offered the list runs Korean, English, Japanese, so Item0 asks for Korean and
// Item2 is the Japanese already in use.
TEST_F(OptionWindowTest, AVoiceWhoseBundlesAreAllThereIsTakenAtOnceAndADeclinedOneStaysShown) {
    COption::SetVoiceLanguageType(COption::VOICE_LANGUAGE_TYPE::JAPANESE);
    Open(OPTION_TAB_TYPE::SOUND);
    const std::string asked = "expect CUIMessageBox \"" + GetNetML("SYS_CHANGE_VOICEPACK_LOBBY_02") + "\"";
    const std::string done = "expect CUIMessageBox \"" + GetNetML("SYS_CHANGE_VOICEPACK_COMPLETE") + "\"";
    // The voice already chosen asks nothing.
    Play({"tap VoiceDropdown", "tap Item2", "seconds 0.3", "gone CUIMessageBox"});
    Play({"tap VoiceDropdown", "tap Item0", "wait CUIMessageBox", asked, "tap CUIMessageBox/No", "gone CUIMessageBox",
          "expect VoiceDropdown/Caption " + GetML("SYS_JAPANESE")});
    EXPECT_EQ(COption::VoiceLanguageType(), COption::VOICE_LANGUAGE_TYPE::JAPANESE);
    // Yes leads to a second box that reports the change, and the window is still open behind it,
    // as no restart is needed.
    Play({"tap VoiceDropdown", "tap Item0", "wait CUIMessageBox", "tap CUIMessageBox/Yes", "wait CUIMessageBox", done,
          "wait CUIOptionWindow"});
    EXPECT_EQ(COption::VoiceLanguageType(), COption::VOICE_LANGUAGE_TYPE::KOREAN);
}

// A voice whose bundles are not all on the device is chosen for the next start, whose patch brings them.
TEST_F(OptionWindowTest, AVoiceWithBundlesMissingIsTakenByARestart) {
    COption::SetVoiceLanguageType(COption::VOICE_LANGUAGE_TYPE::JAPANESE);
    // Removes the stored files of the Korean voice bundles and nothing else. The manifest still
    // lists them, which is what makes the pack incomplete.
    for (const BundleInfo& info : CResourceManager::Instance()->Resources->Manifest()->BundleInfos()) {
        if (info.variant == "kr" && info.ContainsName("voice/"))
            std::filesystem::remove(BundleUtil::GetStoredPath(info));
    }
    ASSERT_FALSE(CResourceManager::Instance()->IsVoicePackAllDownload(COption::VOICE_LANGUAGE_TYPE::KOREAN));
    // Checked beforehand, because a scene that already was INTRO would let the last expectation
    // pass without a restart.
    ASSERT_NE(CSceneManager::Instance().CurrentScene, SCENE_TYPE::INTRO);
    Open(OPTION_TAB_TYPE::SOUND);
    Play({"tap VoiceDropdown", "tap Item0", "wait CUIMessageBox",
          "expect CUIMessageBox \"" + GetNetML("SYS_CHANGE_VOICEPACK_LOBBY_01") + "\"", "tap CUIMessageBox/Yes"});
    // The choice is stored although its files are still missing, so it is in place when the intro
    // scene runs.
    EXPECT_EQ(COption::VoiceLanguageType(), COption::VOICE_LANGUAGE_TYPE::KOREAN);
    EXPECT_EQ(CSceneManager::Instance().CurrentScene, SCENE_TYPE::INTRO);
}

// A voice language that the voice manager does not offer is not listed, and the entries after it keep their languages.
TEST_F(OptionWindowTest, OnlyTheOfferedVoiceLanguagesAreListed) {
    COption::SetVoiceLanguageType(COption::VOICE_LANGUAGE_TYPE::JAPANESE);
    const Handle<CVoiceManager> voices = CVoiceManager::Instance();
    // The voice manager is shared, so the flag goes off before the window opens and on again at
    // the end for the tests that follow.
    voices->IsVoiceKorean = false;
    Open(OPTION_TAB_TYPE::SOUND);
    const auto dropdown = Node::FindAnywhere("VoiceDropdown")->GetComponent<Dropdown>();
    // ElementsAre checks the order and the number of entries too, so a leftover Korean entry would
    // fail.
    EXPECT_THAT(dropdown->Options(), testing::ElementsAre(GetML("SYS_ENGLISH"), GetML("SYS_JAPANESE")));
    // Japanese is entry 2 of the full list but entry 1 here, and Item0 below now means English. An
    // index therefore has to be looked up among the offered voices and cannot be taken for a
    // language by itself.
    EXPECT_EQ(dropdown->Value(), 1);
    Play({"tap VoiceDropdown", "tap Item0", "wait CUIMessageBox", "tap CUIMessageBox/Yes", "wait CUIMessageBox",
          "wait CUIOptionWindow"});
    EXPECT_EQ(COption::VoiceLanguageType(), COption::VOICE_LANGUAGE_TYPE::ENGLISH);
    voices->IsVoiceKorean = true;
}

TEST_F(OptionWindowTest, AGuildMasterCanNeitherWithdrawNorResetAndOthersAreAskedForThePhrase) {
    // An otherwise default guild will do, since the two buttons go by the player's position in it.
    CPlayer::Guild().m_MyGuildInfo = MakeShared<CGuildInfo>(WSGuildInfo{});
    CPlayer::Guild().m_MyGuildInfo->m_MyGuildPosition = GUILD_MEMBER_POSITION::MASTER;
    Open(OPTION_TAB_TYPE::ACCOUNT);
    // Without a download manager there is nothing to offer for a full download.
    Play({"gone FullDownload"});
    for (const char* button : {"tap Withdraw", "tap ServerReset"})
        Play({button, "wait CUIMessageBox",
              "expect CUIMessageBox/Message A guild master must hand over the guild first.", "tap CUIMessageBox/Yes",
              "gone CUIMessageBox"});

    // Changed while the window stays open, so the position has to be read at the press and not at
    // the opening.
    CPlayer::Guild().m_MyGuildInfo->m_MyGuildPosition = GUILD_MEMBER_POSITION::NORMAL;
    Play({"tap Withdraw", "wait CUIMessageBox/Input", "tap CUIMessageBox/No", "gone CUIMessageBox"});
    // The guild belongs to the player's static state, so it is taken away again before the next
    // test.
    CPlayer::Guild().m_MyGuildInfo = nullptr;
}

TEST_F(OptionWindowTest, AWrongPhraseKeepsTheWithdrawalOpenAndABadAddressLinksNothing) {
    Open(OPTION_TAB_TYPE::ACCOUNT);
    // The input box has to be there after the wrong phrase too, so that the player can try again
    // without starting over.
    Play({"tap Withdraw", "wait CUIMessageBox/Input", "type CUIMessageBox/Input wrong", "tap CUIMessageBox/Yes",
          "seconds 0.3", "wait CUIMessageBox/Input"});
    const auto texts = Node::FindComponentsAnywhere<Text>();
    // Searched among all texts, so it does not matter which box carries the message.
    EXPECT_TRUE(std::ranges::any_of(
        texts, [](const Handle<Text>& text) { return text->GetText() == GetML("SYS_ACCOUNT_WITHDRAW_FAILED_MES_1"); }));
    Play({"tap CUIMessageBox/No", "gone CUIMessageBox/Input"});

    // The address has no @ sign. The message comes up over the link panel, which has to stay open
    // for a correction.
    Play({"tap ManageAccount", "wait AccountLink", "tap LinkEmail", "wait AccountLinkEmail",
          "type Email someone-at-nowhere", "tap EmailLinkConfirm", "wait CUIMessageBox",
          "expect CUIMessageBox/Message " + GetML("SYS_LOGIN_FAIL_MSG"), "wait AccountLinkEmail"});
}

// A link that the account service takes closes both panels, shows the account as its new kind and marks the address
// linked, after which its panel no longer opens.
TEST_F(OptionWindowTest, ATakenLinkClosesThePanelsAndShowsTheAccountsNewKind) {
    CAccountServiceManager& accounts = CAccountServiceManager::Instance();
    // Only started here; the loop below steps until the manager is ready.
    CPlatformManager::Platform()->Run(accounts.CoInitialize());
    bool signedIn = false;
    // The callback writes to a local by reference, so the test has to wait for it in this same
    // scope.
    AccountService::Get().SignInAnonymously([&](const ServiceResult& result) { signedIn = result.Succeeded(); });
    // Both conditions have to hold within 60 steps. The cap turns a sign-in that is never answered
    // into a failure instead of an endless loop.
    for (int frame = 0; frame < 60 && !(signedIn && accounts.IsReady()); ++frame) Step();
    ASSERT_TRUE(signedIn && accounts.IsReady());
    Open(OPTION_TAB_TYPE::ACCOUNT);
    // EmailLinked is absent at first, so that its appearance below can only come from this link.
    Play({"tap ManageAccount", "wait AccountLink", "gone EmailLinked", "tap LinkEmail", "wait AccountLinkEmail",
          "type Email someone@example.com", "type Password secret-word", "tap EmailLinkConfirm", "wait CUIMessageBox",
          "expect CUIMessageBox/Message " + GetML("SYS_CONVERT_COMPLETE"), "gone AccountLinkEmail", "gone AccountLink",
          "expect AccountTypeText Email", "tap CUIMessageBox/Yes", "gone CUIMessageBox"});
    // The 0.3 seconds give the panel time to come up, so its absence means that the tap opened
    // nothing.
    Play({"tap ManageAccount", "wait EmailLinked", "tap LinkEmail", "seconds 0.3", "gone AccountLinkEmail"});
}

}  // namespace
