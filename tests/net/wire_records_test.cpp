#include "foundation/conversions.h"
#include "foundation/language.h"
#include "net/wire/account_records.h"
#include "support/engine_test.h"

using WireRecordsTest = EngineTest;
using TitleAndMessage = std::pair<std::string, std::string>;

TEST_F(WireRecordsTest, AMaintenanceNoticeFallsBackToEnglishAndElseStaysEmpty) {
    WSMaintenanceData notice;
    EXPECT_EQ(notice.GetMsgs(), TitleAndMessage("", ""));
    EXPECT_EQ(CountWarnings("invalid maintenance"), 0) << "a window without texts has nothing to be wrong";
    notice.Title = {{"ENGLISH", CExtension::EncodeBase64("Servers resting")}, {"FRENCH", " "}};
    notice.Message.emplace();
    EXPECT_EQ(notice.GetMsgs().second, "");
    EXPECT_EQ(CountWarnings("invalid maintenance content string"), 1) << "a message of no language at all";
    (*notice.Message)["KOREAN"] = CExtension::EncodeBase64("점검 중");

    COption::SetLanguageType(COption::LANGUAGE_TYPE::FRENCH);
    EXPECT_EQ(notice.GetMsgs(), TitleAndMessage("Servers resting", ""));
    EXPECT_EQ(CountWarnings("invalid maintenance content string"), 2);

    COption::SetLanguageType(COption::LANGUAGE_TYPE::KOREAN);
    EXPECT_EQ(notice.GetMsgs(), TitleAndMessage("Servers resting", "점검 중"));
    EXPECT_EQ(CountWarnings("invalid maintenance title string"), 0);

    (*notice.Message)["KOREAN"] = "not Base64!";
    EXPECT_EQ(notice.GetMsgs().second, "");
    EXPECT_EQ(TakeError("decode error : not Base64!"), 1);
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
}
