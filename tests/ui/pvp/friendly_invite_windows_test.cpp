#include "engine/scene/node.h"
#include "features/friends/friends.h"
#include "features/guild/guild.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/pvp/pvp_invite.h"
#include "ui/ui_test.h"

namespace {

class FriendlyInviteWindowsTest : public UITest {};

Shared<CFriendData> FriendSeen(int64_t uid, double minutesAgo) {
    auto entry = MakeShared<CFriendData>();
    entry->FriendUID = uid;
    entry->FriendName = "Friend " + std::to_string(uid);
    entry->LastConnectTimeSpan = TimeSpan::FromMinutes(minutesAgo);
    return entry;
}

}  // namespace

// Only those seen less than five minutes ago are offered.
TEST_F(FriendlyInviteWindowsTest, OnlyUsersSeenInTheLastFiveMinutesAreListed) {
    const auto rows = CUIPvpFriendlyInvitePopup::FriendRows(
        {FriendSeen(1, 0), FriendSeen(2, 4), FriendSeen(3, 5), FriendSeen(4, 90), FriendSeen(5, -1), nullptr});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].UserUID, 1);
    EXPECT_EQ(rows[1].UserUID, 2);
    EXPECT_EQ(rows[1].InviteType, UI_MATCH_INVITE_TYPE::FRIEND);
    EXPECT_FALSE(rows[1].IsInvited);
}

// A player without a guild can only choose the public chat; closing the popup answers that nothing is to be sent.
TEST_F(FriendlyInviteWindowsTest, TheChannelPopupAnswersItsChoiceOrNothing) {
    CPlayer::Guild().m_MyGuildInfo = nullptr;
    const Handle<CUIPvpInviteMessagePopup> popup = Ui().GetUI<CUIPvpInviteMessagePopup>();
    auto result = popup->Open();
    Step(3);
    EXPECT_FALSE(Node::FindAnywhere("CUIPvpInviteMessagePopup/Guild")->GetComponent<CUIButton>()->Interactable());
    popup->OnClickSendGuild();
    Play({"tap CUIPvpInviteMessagePopup/Close"});
    Step(30);
    EXPECT_TRUE(result->IsDone);
    EXPECT_EQ(result->Value, CHAT_TYPE::CT_INVALID);

    result = Ui().GetUI<CUIPvpInviteMessagePopup>()->Open();
    Step(3);
    Play({"tap CUIPvpInviteMessagePopup/Normal"});
    Step(30);
    EXPECT_TRUE(result->IsDone);
    EXPECT_EQ(result->Value, CHAT_TYPE::CT_NORMAL);
}
