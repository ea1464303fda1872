/*
 * Checks the rules for hero names and birthdays on their own, and then the popups that apply them.
 * The rule tests call the check functions directly, while the popup tests type and tap through
 * Play and look at three things: the request sent, the account's value and the result that Open
 * returned. That result is done only after a confirmed entry has gone through, so it is kept from
 * the opening and read at the end.
 */
#include "ui/lobby/name_entry.h"

#include "engine/template/template.h"
#include "engine/ui/input_field.h"
#include "foundation/conversions.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

// The base class saves the hero name while it is being constructed, before this body replaces it,
// so the player's earlier name is still the one put back afterwards. The fixed name gives the
// tests a known current name to compare with.
struct NameEntryTest : LobbyUITest {
    NameEntryTest() { CPlayer::SetHeroName("Telvaran7"); }

    // Creates the named panel under the UI root and returns its component T. The handle is null if
    // the node can't be made, so callers assert it before opening the panel.
    template <class T>
    Handle<T> Panel(std::string_view name) {
        const Handle<Node> node = Instantiate(name, CUIRoot::Instance()->GetNode());
        return node ? node->GetComponent<T>() : nullptr;
    }
};

TEST_F(NameEntryTest, ANameIsLettersAndDigitsOfTwoOrMore) {
    // A null refusal means that the name is accepted. "한ㄱ" has two characters, so it fails for its
    // lone consonant and not for its length; "Telvaran7" is well formed but is already the
    // player's name.
    const struct {
        const char* name;
        const char* refusal;
    } cases[] = {
        {"Ri", nullptr},
        {"R", "SYS_INPUT_NAME_FAIL"},
        {"한글이름", nullptr},
        {"한ㄱ", "SYS_INPUT_NAME_FAIL"},
        {"Rin_7", "SYS_INPUT_NAME_FAIL"},
        {"Rin 7", "SYS_INPUT_NAME_FAIL"},
        {"Rin%", "SYS_INPUT_NAME_FAIL"},
        {"リーン", nullptr},
        {"Telvaran7", "SYS_CHANGE_HERONAME_FAIL_02"},
    };
    for (const auto& [name, refusal] : cases) {
        // Check returns an empty optional for a good name and otherwise the key of the message;
        // value_or gives the failed comparison something to print.
        const auto got = HeroNameRules::Check(name);
        if (refusal)
            EXPECT_EQ(got.value_or("accepted"), refusal) << name;
        else
            EXPECT_FALSE(got) << name << " was refused with " << got.value_or("");
    }
}

TEST_F(NameEntryTest, ABirthdayIsADayThatTheMonthHas) {
    EXPECT_EQ(BirthdayRules::DateOf("3", "5"), DateTime(2000, 3, 5));
    // Birthdays are placed in the year 2000, a leap year, so 29 February is accepted.
    EXPECT_EQ(BirthdayRules::DateOf("2", "29"), DateTime(2000, 2, 29));
    // Besides days that don't exist, these cover empty fields and numbers too large for a 32-bit
    // integer, which must give no date instead of a wrapped one.
    for (const auto& [month, day] : std::initializer_list<std::pair<const char*, const char*>>{
             {"1", "0"}, {"2", "30"}, {"", "4"}, {"4", ""}, {"99999999999", "1"}, {"1", "99999999999"}})
        EXPECT_FALSE(BirthdayRules::DateOf(month, day)) << month << "/" << day;
}

TEST_F(NameEntryTest, TheBirthdayFieldsKeepToTheCalendar) {
    const auto panel = Panel<CUIDaySettingPopup>("CUIDaySettingPopup");
    ASSERT_TRUE(panel);
    panel->Open();
    Play({"type CUIDaySettingPopup/MonthInput 13", "expect CUIDaySettingPopup/MonthInput 12"});
    // The month is typed first because the day's limit depends on it: 31 becomes 29 once the month
    // is 2.
    Play({"type CUIDaySettingPopup/MonthInput 2", "type CUIDaySettingPopup/DayInput 31",
          "expect CUIDaySettingPopup/DayInput 29"});
}

TEST_F(NameEntryTest, ADayOfNoughtIsRefusedAndAGoodOneIsSentInTheYear2000) {
    const auto panel = Panel<CUIDaySettingPopup>("CUIDaySettingPopup");
    ASSERT_TRUE(panel);
    const auto result = panel->Open();
    Play({"type CUIDaySettingPopup/MonthInput 3", "type CUIDaySettingPopup/DayInput 0",
          "tap CUIDaySettingPopup/Confirm", "seconds 3"});
    // Last gives a null value when the path was never asked, so the day 0 was stopped before any
    // request.
    EXPECT_TRUE(Service.Last("user/birthdayUpdate").IsNull());

    Service.Answer("user/birthdayUpdate", "{}");
    // The popup is still open with month 3 in its field, so a new day is enough. The date is sent
    // only after the message box is answered with yes.
    Play({"type CUIDaySettingPopup/DayInput 5", "tap CUIDaySettingPopup/Confirm", "wait CUIMessageBox/Yes",
          "tap CUIMessageBox/Yes", "seconds 2"});
    EXPECT_EQ(Service.Last("user/birthdayUpdate")["Birthday"].AsString(), "2000-03-05");
    EXPECT_TRUE(result->IsDone && result->Value);
    EXPECT_EQ(CPlayer::Birthday, DateTime(2000, 3, 5));
}

TEST_F(NameEntryTest, ANameOfThePlayersOwnCostsCrystalsAndTheirLackStopsTheRename) {
    // With this name the change costs 100, whereas the fixture's name can be changed for 0, as the
    // rename test shows.
    CPlayer::SetHeroName("Rin");
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 0);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 60);
    const auto panel = Panel<CUIInputPopup>("CUIInputPopup");
    ASSERT_TRUE(panel);
    const auto confirm = panel->GetNode()->FindByName("Confirm")->GetComponent<CUIButton>();

    panel->Open();
    Play({"expect CUIInputPopup/Cost 100"});
    EXPECT_FALSE(confirm->IsInteractable());
    // The rule refuses for the price as well, even though "Mira" is a well-formed name, so the
    // check doesn't rest on the button alone.
    EXPECT_EQ(HeroNameRules::Check("Mira").value_or("accepted"), "SYS_ERROR_TOOLTIP003");

    // Free and paid crystals together cover the price.
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 40);
    // Opened again so that the button is set from the new balance: 40 + 60 is exactly 100, and an
    // exact match is enough.
    panel->Open();
    EXPECT_TRUE(confirm->IsInteractable());
    EXPECT_FALSE(HeroNameRules::Check("Mira"));
}

TEST_F(NameEntryTest, ARenameSendsTheNameAndShowsIt) {
    Service.Answer("user/setHeroName", "{}");
    const auto panel = Panel<CUIInputPopup>("CUIInputPopup");
    ASSERT_TRUE(panel);
    const auto result = panel->Open();
    // The fixture's name makes this rename free, so no crystals need to be set up.
    Play({"expect CUIInputPopup/Cost 0", "type CUIInputPopup/NameInput Rin", "tap CUIInputPopup/Confirm", "seconds 3"});
    EXPECT_FALSE(Service.Last("user/setHeroName").IsNull());
    EXPECT_EQ(CPlayer::HeroName(), "Rin");
    EXPECT_TRUE(result->IsDone && result->Value);
}

// The tutorial's first name is asked again before it is sent: a no leaves the popup as it was, and the back key never
// closes it; a yes sends the name and closes it with its result.
TEST_F(NameEntryTest, TheFirstNameIsConfirmedBeforeItIsSentAndTheBackKeyLeavesItOpen) {
    // Well above the price of 100, so a lack of crystals can't be what holds the name back.
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 1000);
    Service.Answer("user/setHeroName", "{}");
    const auto popup = Ui().GetUI<CUIInputTutorialPopup>();
    ASSERT_TRUE(popup);
    const auto result = popup->Open();
    // The input field is waited for again after the back key and after the no, which shows that
    // the popup outlasted both.
    Play({"wait CUIInputTutorialPopup/NameInput", "expect CUIInputTutorialPopup/NameInput Telvaran7", "back",
          "seconds 1", "wait CUIInputTutorialPopup/NameInput", "type CUIInputTutorialPopup/NameInput Rin",
          "tap CUIInputTutorialPopup/Confirm", "wait CUIMessageBox/No", "tap CUIMessageBox/No", "gone CUIMessageBox",
          "seconds 1", "wait CUIInputTutorialPopup/NameInput"});
    EXPECT_TRUE(Service.Last("user/setHeroName").IsNull());
    // Neither the back key nor the no may finish the result, since whoever opened the popup would
    // take that as an answer.
    EXPECT_FALSE(result->IsDone);

    // "Rin" is still in the field from before the no, so it is confirmed without typing it again.
    Play({"tap CUIInputTutorialPopup/Confirm", "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes",
          "gone CUIInputTutorialPopup"});
    // The name travels in Base64, while the account keeps it as plain text.
    EXPECT_EQ(Service.Last("user/setHeroName")["HeroName"].AsString(), CExtension::EncodeBase64("Rin"));
    EXPECT_EQ(CPlayer::HeroName(), "Rin");
    EXPECT_TRUE(result->IsDone && result->Value);
}

}  // namespace
