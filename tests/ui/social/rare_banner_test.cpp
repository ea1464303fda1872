#include "ui/social/rare_banner.h"

#include "features/chat/chatting_manager.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

struct RareBannerTest : LobbyUITest {
    RareBannerTest() { CChattingManager::ResetInstance(); }
    ~RareBannerTest() override { CChattingManager::ResetInstance(); }

    static constexpr auto Draw =
        R"({"Command":100,"ReturnCode":0,"ChatType":1,"UserName":"Umlu","CharIDList":[2000001]})";
};

// A rare draw heard while the chat is the popup on top goes to its log alone. With another popup over the chat the
// chat is no longer the one to tell, and over the lobby the banner shows.
TEST_F(RareBannerTest, ADrawOverTheLobbyShowsTheBannerUnlessTheChatIsThePopupOnTop) {
    EnterLobby();
    CUIManager::MoveWindow(MENU_STATE::CHAT);
    Play({"wait CUIChatPopup/ChatInput"});
    CChattingManager& chat = CChattingManager::Instance();
    const size_t before = chat.NormalLogList().size();
    chat.ResponseMessage(Draw);
    Step(2);
    EXPECT_EQ(chat.NormalLogList().size(), before + 1);
    EXPECT_FALSE(Ui().IsOpen("CUIBroadcastGetRare"));

    CUIMessageBox::NotifyMessage("over the chat");
    Play({"wait CUIMessageBox"});
    chat.ResponseMessage(Draw);
    Play({"wait CUIBroadcastGetRare/Announcement"});
    EXPECT_EQ(chat.NormalLogList().size(), before + 2);
}

// A second draw heard while the banner is on top joins its queue: the first announcement is not shown again, and the
// banner closes after the last of both. The back key is the screen's below.
TEST_F(RareBannerTest, ASecondDrawJoinsTheQueueOfTheBannerShown) {
    EnterLobby();
    CChattingManager& chat = CChattingManager::Instance();
    chat.ResponseMessage(Draw);
    Play({"wait CUIBroadcastGetRare/Announcement", "seconds 1"});
    const Handle<CUIBroadcastGetRare> banner = Ui().GetUI<CUIBroadcastGetRare>();
    EXPECT_FALSE(banner->OnTopSubMenuBackStep()) << "the back key goes on to the screen below";
    chat.ResponseMessage(
        R"({"Command":100,"ReturnCode":0,"ChatType":1,"UserName":"Oska","CharIDList":[2000002,2000003]})");
    Step(2);
    EXPECT_EQ(banner->QueueSize(), 3u);
    EXPECT_EQ(banner->CurrentIndex(), 0);
    Play({"seconds 2.5"});
    EXPECT_EQ(banner->CurrentID(), 2000002);
    Play({"seconds 3"});
    EXPECT_EQ(banner->CurrentID(), 2000003);
    EXPECT_TRUE(Ui().IsOpen("CUIBroadcastGetRare"));
    Play({"seconds 3", "gone CUIBroadcastGetRare/Announcement"});
}

// A draw heard while another popup covers the banner starts the banner again with its own announcements, each of
// which still takes its three seconds: the showing of the earlier queue ends there.
TEST_F(RareBannerTest, ADrawUnderAnotherPopupStartsTheBannerAgainAtItsOwnPace) {
    EnterLobby();
    CChattingManager& chat = CChattingManager::Instance();
    chat.ResponseMessage(Draw);
    Play({"wait CUIBroadcastGetRare/Announcement", "seconds 1"});
    CUIMessageBox::NotifyMessage("over the banner");
    Play({"wait CUIMessageBox"});
    chat.ResponseMessage(
        R"({"Command":100,"ReturnCode":0,"ChatType":1,"UserName":"Oska","CharIDList":[2000002,2000003]})");
    Step(2);
    const Handle<CUIBroadcastGetRare> banner = Ui().GetUI<CUIBroadcastGetRare>();
    EXPECT_EQ(banner->QueueSize(), 2u);
    EXPECT_EQ(banner->CurrentID(), 2000002);
    Play({"seconds 2.5"});
    EXPECT_EQ(banner->CurrentID(), 2000002) << "the first draw of the new queue keeps its three seconds";
    Play({"seconds 1"});
    EXPECT_EQ(banner->CurrentID(), 2000003);
    Play({"seconds 1"});
    EXPECT_TRUE(Ui().IsOpen("CUIBroadcastGetRare"));
    Play({"seconds 1.5", "gone CUIBroadcastGetRare/Announcement"});
}

}  // namespace
