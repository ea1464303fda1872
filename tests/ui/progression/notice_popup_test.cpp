#include "ui/progression/notice_popup.h"

#include "foundation/text.h"
#include "ui/ui_test.h"

namespace {

struct NoticePopupTest : UITest {
    Handle<CUINoticePopup> Popup() { return Ui().GetUI<CUINoticePopup>(); }
};

TEST_F(NoticePopupTest, ToastsOfTwoCallsShowOneAtATimeInOrderAndThenTheWindowCloses) {
    const auto popup = Popup();
    popup->Open(NOTICE_POPUP_TYPE::Mission, {101, 102, 103});
    popup->Open(NOTICE_POPUP_TYPE::Mission, {104, 105});
    Play({"wait CUINoticePopup/Toast1", "seconds 1.2", "shot notice-toast.png",
          "expect CUINoticePopup/Toast1/Name \"" + GetML("MISSION_WIN_BATTLES", 3) + "\""});
    EXPECT_FALSE(CanReach("CUINoticePopup/Toast2")) << "one toast at a time";
    EXPECT_EQ(popup->QueuedCount(), 4u);

    popup->Close();
    Play({"seconds 0.1"});
    EXPECT_TRUE(Ui().IsOpen("CUINoticePopup")) << "a toast on screen keeps the window open";

    Play({"expect CUINoticePopup/Toast1/Name \"" + GetML("MISSION_SPEND_STAMINA", 30) + "\""});
    EXPECT_EQ(popup->QueuedCount(), 3u);
    Play({"timeout 20", "gone CUINoticePopup"});
    EXPECT_EQ(popup->QueuedCount(), 0u);
}

TEST_F(NoticePopupTest, ATaskOfACategoryWithoutATitleShowsItsNameAlone) {
    // A daily task has its category's title over its name; the equipment banner's task has no title, and the empty
    // line is taken away rather than left above the name.
    Popup()->Open(NOTICE_POPUP_TYPE::Mission, {101, 7600010});
    Play({"wait CUINoticePopup/Toast1", "seconds 0.5",
          "expect CUINoticePopup/Toast1/Title \"" + GetML("SYS_MISSION_DAILY_COMPLETE") + "\""});
    Play({"timeout 10", "expect CUINoticePopup/Toast1/Name \"" + GetML("MISSION_RECRUIT_EQUIP", 10) + "\""});
    EXPECT_FALSE(CanReach("CUINoticePopup/Toast1/Title")) << "an empty title is hidden";
    Play({"timeout 20", "gone CUINoticePopup"});
}

TEST_F(NoticePopupTest, HeldBackToastsWaitAndAKindWithoutToastsIsSkipped) {
    CUINoticePopup::DelayOpen = true;
    const auto popup = Popup();
    popup->Open(NOTICE_POPUP_TYPE::PVP_INVITE, {1});
    EXPECT_EQ(popup->QueuedCount(), 0u);
    popup->Open(NOTICE_POPUP_TYPE::Mission, {101});
    Play({"seconds 1"});
    EXPECT_FALSE(CanReach("CUINoticePopup/Toast1"));
    CUINoticePopup::DelayOpen = false;
    Play({"wait CUINoticePopup/Toast1", "gone CUINoticePopup"});
}

}  // namespace
