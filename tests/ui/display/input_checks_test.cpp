/*
 * Tests the checks on what players type: masking words in chat, refusing names, restricting
 * characters and judging mail addresses. The table tests load their own forbidden words, while the
 * last one works on a running UI to see whether a refusal is also shown as a message.
 * CheckBadWordName and CheckBadUnicode answer true for refused text, whereas IsValidEmail answers
 * true for a good address.
 */
#include "ui/display/input_checks.h"
#include "base/strings.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/text/rich_text.h"
#include "foundation/text.h"
#include "ui/ui_test.h"

namespace {

class InputChecksTest : public TableTest {};

TEST_F(InputChecksTest, EachChatWordMasksItsFirstOccurrenceInAnyCase) {
    // The blank words have to be skipped. Otherwise the space in "the Grubbers" would be masked as
    // well.
    LoadRows(TEMPLET_TYPE::BadWordChatTemplet,
             R"(<Row ID="1" Word="grub"/> <Row ID="2" Word=" "/> <Row ID="3" Word=""/>)");
    // Words from this second table count too, and "éclat" matches "ÉCLAT", so case is folded
    // beyond plain ASCII letters.
    LoadRows(TEMPLET_TYPE::BadWordChatTemplet_1, R"(<Row ID="4" Word="ÉCLAT"/>)");

    // A word is replaced once, at its first match, even inside a longer word. The mask is three
    // asterisks whatever the length, for "grub" as for "éclat".
    const std::pair<const char*, const char*> cases[] = {
        {"grub GRUB grub", "*** GRUB grub"},
        {"the Grubbers", "the ***bers"},
        {"un éclat net", "un *** net"},
        {"clean words", "clean words"},
        {"", ""},
    };
    for (const auto& [typed, sent] : cases) EXPECT_EQ(CUtilUI::ChangeBadWordChat(typed), sent) << typed;
}

// The line goes out as typed; the chat lists show it without reading markup.
TEST_F(InputChecksTest, TagsTypedInChatAreSentAsTyped) {
    EXPECT_EQ(CUtilUI::ChangeBadWordChat("<color=#FF0000>red</color> <b>bold</b>"),
              "<color=#FF0000>red</color> <b>bold</b>");
}

TEST_F(InputChecksTest, ANameWithAForbiddenWordAnywhereIsRefused) {
    LoadRows(TEMPLET_TYPE::BadWordNameTemplet, R"(<Row ID="1" Word="admin"/>)");
    EXPECT_TRUE(CUtilUI::CheckBadWordName("xXAdMiNXx"));
    EXPECT_TRUE(CUtilUI::CheckBadWordName("admin"));
    EXPECT_FALSE(CUtilUI::CheckBadWordName("Rin"));
    EXPECT_FALSE(CUtilUI::CheckBadWordName(""));
}

TEST_F(InputChecksTest, AnEmptyWordInTheTableRefusesNoName) {
    LoadRows(TEMPLET_TYPE::BadWordNameTemplet, R"(<Row ID="1" Word=""/> <Row ID="2" Word="admin"/>)");
    EXPECT_FALSE(CUtilUI::CheckBadWordName("Rin"));
    EXPECT_TRUE(CUtilUI::CheckBadWordName("sysadmin"));
}

TEST_F(InputChecksTest, NamesHoldOnlyLettersAndDigitsAndFreeTextAlsoPunctuation) {
    // The second flag is for free text, which also admits spaces, line breaks and marks such as
    // "!" and brackets. Hyphen, underscore, angle brackets and emoji stay refused there, so
    // "<b>x</b>" fails both ways.
    const struct {
        const char* text;
        bool refusedInName, refusedInContent;
    } cases[] = {
        {"Rin2", false, false}, {"아린", false, false},       {"カーナ", false, false},     {"\u30FC", false, false},
        {"a b", true, false},   {"Hi! (again)", true, false}, {"line\nbreak", true, false}, {"a-b", true, true},
        {"😀", true, true},     {"<b>x</b>", true, true},     {"", false, false},           {"x_y", true, true},
    };
    for (const auto& [text, name, content] : cases) {
        EXPECT_EQ(CUtilUI::CheckBadUnicode(text), name) << text;
        EXPECT_EQ(CUtilUI::CheckBadUnicode(text, true), content) << text;
    }
}

TEST_F(InputChecksTest, AddressesNeedOneAtAndALastLabelOfTwo) {
    // The last label needs two characters, so "example.c" fails while "c-o" passes, and
    // "localhost" fails for want of a dot. Before the at sign a dot may neither lead nor be
    // doubled.
    const std::pair<const char*, bool> cases[] = {
        {"rin@example.com", true},    {"rin.ko+tag@mail.example.org", true},
        {"rin@my-host.c-o", true},    {"rin..ko@example.com", false},
        {"rin@example.c", false},     {"rin@localhost", false},
        {".rin@example.com", false},  {"rin@@example.com", false},
        {"rin@a@example.com", false}, {"", false},
        {"Rin@Example.COM", true},
    };
    for (const auto& [address, valid] : cases) EXPECT_EQ(CUtilUI::IsValidEmail(address), valid) << address;
}

}  // namespace

namespace {

using ForbiddenNameMessageTest = UITest;

TEST_F(ForbiddenNameMessageTest, OnlyTheAskedForRefusalIsShownAndItGoesBySelf) {
    EXPECT_TRUE(CUtilUI::CheckBadWordName("Sysadmin"));
    // Gives a message time to appear, so that its absence means something.
    Step(2);
    Play({"gone Toast"});

    // The second argument asks for the message. It must be gone after 2.5 seconds without a tap.
    EXPECT_TRUE(CUtilUI::CheckBadWordName("Sysadmin", true));
    Play({Format("expect Toast \"{0}\"", GetML("SYS_USER_INFO_FORBIDDEN_ERROR")), "seconds 2.5", "gone Toast"});
}

}  // namespace
