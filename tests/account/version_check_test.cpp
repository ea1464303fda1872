/*
 * Drives CQNManager with scripted service answers and checks the traces it leaves: the server list
 * and current server in CProjectSetting, message boxes among the nodes, and addresses recorded by
 * the local device. The fixture seeds three servers for each test, and its helpers read the traces
 * back. A test that needs the service scripts the answer first, then starts the platform call and
 * steps the engine until the result shows.
 */
#include "account/platform/platform_manager.h"
#include "account/platform/qn_manager.h"
#include "assets/content_test.h"
#include "engine/services/device.h"
#include "net/project_setting.h"
#include "net/service_test.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

#include <algorithm>

namespace {

/// The version check against a scripted identity service, on a list with the review server and two others.
struct VersionCheckTest : WithService<ContentTest> {
    VersionCheckTest() {
        CUIManager::Install();
        CUIRoot::Instance();
        Platform = CPlatformManager::Platform().As<CQNManager>();
        for (const char* key : {"global", "REVIEW", "asia"})
            CProjectSetting::AddServerData(key, {.Key = key, .NameKey = key});
    }

    // Keeps the list's own order, so comparisons check order as well as content.
    std::vector<std::string> Listed() const {
        std::vector<std::string> keys;
        for (const auto& [key, server] : CProjectSetting::ServerDataList()) keys.push_back(key);
        return keys;
    }

    static int Opened(const std::string& address) {
        return int(std::ranges::count(GetSystem<LocalDevice>().Calls(), "OpenUrl " + address));
    }

    // Gives an empty handle for no box and for several alike, so a true result means exactly one
    // is open.
    static Handle<CUIMessageBox> OnlyBox() {
        const auto boxes = Node::FindComponentsAnywhere<CUIMessageBox>();
        return boxes.size() == 1 ? boxes.front() : Handle<CUIMessageBox>();
    }

    Handle<CQNManager> Platform;
};

TEST_F(VersionCheckTest, TheReviewDeploymentKeepsOnlyTheReviewServerAndItsCouponPage) {
    Service.Answer("account/versionCheck", R"({"IsNewVersion":false,"ServerType":0})");
    ASSERT_TRUE(RunToEnd(Platform->CoVersionCheck()));
    EXPECT_EQ(Listed(), std::vector<std::string>{"REVIEW"});
    ASSERT_TRUE(Platform->CurrentServer() && CProjectSetting::CurrentServerData());
    EXPECT_EQ(Platform->CurrentServer()->Key, "REVIEW");
    EXPECT_EQ(CProjectSetting::CurrentServerData()->Key, "REVIEW");
    Platform->Coupon();
    EXPECT_EQ(Opened("https://review.telvaran.example/coupon"), 1);
}

TEST_F(VersionCheckTest, ANewerClientIsAskedForAgainAfterEveryAnswerAndTheStartStaysBehindIt) {
    Service.Answer("account/versionCheck", R"({"IsNewVersion":true,"URL":"https://store.example/telvaran"})");
    // Started with Run rather than RunToEnd, because this check is still waiting when the test
    // ends.
    const RoutineHandle check = Platform->Run(Platform->CoVersionCheck());
    ASSERT_TRUE(RunUntil([] { return bool(OnlyBox()); }));
    OnlyBox()->OnClickConfirm();
    Step(2);
    EXPECT_EQ(Opened("https://store.example/telvaran"), 1);
    ASSERT_TRUE(OnlyBox());
    OnlyBox()->OnClickCancel();
    Step(2);
    // The box is back after a cancel too, but the count below stays at 1: only confirming opened
    // the store.
    EXPECT_TRUE(OnlyBox());
    EXPECT_EQ(Opened("https://store.example/telvaran"), 1);
    StepSeconds(5);
    EXPECT_TRUE(check);
    EXPECT_EQ(Listed().size(), 3u);
}

TEST_F(VersionCheckTest, TheServerResetNoticeSignsOutHoweverItIsClosed) {
    Service.Answer("account/resetMarathon", "{}");
    Platform->ServerReset();
    ASSERT_TRUE(RunUntil([] { return bool(OnlyBox()); }));
    // Without a server chosen here, the last expectation could hold with no sign-out at all.
    CProjectSetting::SetServerData("global");
    OnlyBox()->OnClickCancel();
    Step(2);
    EXPECT_FALSE(CProjectSetting::CurrentServerData());
}

// A fetched list is added whole or not at all, in its own order; a key that is listed already keeps its entry.
TEST_F(VersionCheckTest, AServerListIsAddedInItsOrderOnlyWhenEveryEntryReads) {
    ExpectError("ServerList deserialize error. ServerList : ");
    // "north" reads well, yet it is dropped too because "broken" holds an array.
    CQNManager::LoadServerList(R"({"north":{"Key":"north","NameKey":"north"},"broken":[1]})");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"global", "REVIEW", "asia"}));

    // Missing fields are accepted, even all of them as in "east". "west" lands before "east", so
    // new keys follow the text and not the alphabet.
    CQNManager::LoadServerList(R"({"west":{"Key":"west"},"global":{"Key":"global","NameKey":"other"},"east":{}})");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"global", "REVIEW", "asia", "west", "east"}));
    EXPECT_EQ(CProjectSetting::GetServerData("global")->NameKey, "global");
}

}  // namespace
