#include "ui/social/friend_main.h"

#include "foundation/conversions.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

using TAB = CUIFriendMain::FRIEND_TAB_TYPE;

/// The friends window over a service that knows nobody.
struct FriendMainTest : LobbyUITest {
    FriendMainTest() {
        for (const char* path : {"friend/info", "friend/requestList", "friend/recommendList"})
            Service.Answer(path, "{}");
        CPlayer::Friends().Init();
    }
    ~FriendMainTest() override { CPlayer::Friends().Release(); }

    size_t Sent(const std::string& path) const { return Service.Requests(path).size(); }

    void Open(TAB tab) {
        Ui().GetUI<CUIFriendMain>()->Open(tab);
        Play({"wait CUIFriendMain/FriendTabs", "seconds 0.5"});
    }
};

// The search tab recommends on its first visit of an opening only, a search waits three seconds after the last, and
// the next opening recommends again.
TEST_F(FriendMainTest, TheSearchTabRecommendsOncePerOpeningAndSearchesThreeSecondsApart) {
    Open(TAB::LIST);
    EXPECT_EQ(Sent("friend/info"), 1u);
    EXPECT_EQ(Sent("friend/requestList"), 1u);
    Play({"tap CUIFriendMain/SearchTab", "wait CUIFriendMain/RecommendButton", "seconds 0.5"});
    EXPECT_EQ(Sent("friend/recommendList"), 1u);
    EXPECT_FALSE(Service.Last("friend/recommendList")["HeroName"].AsString().size()) << "a recommendation";

    Play({"tap CUIFriendMain/ListTab", "wait CUIFriendMain/SendReceiveAll", "tap CUIFriendMain/SearchTab",
          "wait CUIFriendMain/RecommendButton", "seconds 0.5"});
    EXPECT_EQ(Sent("friend/recommendList"), 1u) << "the tab's second visit";
    EXPECT_EQ(Sent("friend/info"), 1u) << "the list waits a minute";
    EXPECT_EQ(Sent("friend/requestList"), 1u) << "the received requests wait twenty seconds";

    // The first recommendation counts as a search long past, so the search goes at once; the next does not.
    Play({"type CUIFriendMain/SearchInput Rin", "tap CUIFriendMain/SearchButton", "seconds 0.5",
          "tap CUIFriendMain/SearchButton", "seconds 0.5"});
    EXPECT_EQ(Sent("friend/recommendList"), 2u);
    EXPECT_EQ(CExtension::DecodeBase64(Service.Last("friend/recommendList")["HeroName"].AsString()), "Rin");
    Play({"seconds 3", "tap CUIFriendMain/SearchButton", "seconds 0.5"});
    EXPECT_EQ(Sent("friend/recommendList"), 3u);

    Ui().GetUI<CUIFriendMain>()->CloseUI();
    Play({"gone CUIFriendMain"});
    Open(TAB::SEARCH);
    EXPECT_EQ(Sent("friend/recommendList"), 4u) << "a new opening";
    EXPECT_EQ(Sent("friend/requestList"), 2u);
}

}  // namespace
