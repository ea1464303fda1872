#include "ui/social/friend_main.h"

#include "base/format.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/characters/supporter_data.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/thumbnails/character_thumbnail.h"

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

// Send and receive all: the first friends not yet sent to, as many as today's room allows, then the room worked out
// again for the first friends with a point to collect; the toast tells the sum of both.
TEST_F(FriendMainTest, SendAndReceiveAllSkipsFriendsAlreadySentToAndCountsTheRoomBeforeEachStep) {
    const auto user = [](int uid, int sent, int received) {
        return Format(
            R"({{"UserUID":{0},"HeroName":"{1}","PointSend":{2},"PointRecv":{3},"LoginTime":"2030-01-01T00:00:00Z"}})",
            uid, CExtension::EncodeBase64(Format("Friend{0}", uid)), sent, received);
    };
    Service.Answer("friend/info", R"({"FriendList":[)" + user(1, 0, 1) + "," + user(2, 1, 1) + "," + user(3, 0, 0) +
                                      "," + user(4, 0, 1) + "]}");
    const int64_t held = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FRIENDSHIP);
    Service.Answer("friend/pointSend", Format(R"({{"Asset_3":{0},"FriendPointDaily":290}})", held + 20));
    Service.Answer("friend/pointGet", Format(R"({{"Asset_3":{0},"FriendPointDaily":300}})", held + 30));
    Open(TAB::LIST);
    CPlayer::Friends().FriendPointDaily = 280;  // room for two points of 10 today

    const std::string told = GetML("SYS_FRIEND_POINT_ALL_MES", 30);
    Play({"tap CUIFriendMain/SendReceiveAll", "seconds 0.5", "expect CUIMessageBox \"" + told + "\""});
    const auto users = [&](const char* path) {
        std::vector<std::string> uids;
        const Json sent = Service.Last(path);
        for (const auto& uid : sent["UserList"].AsArray()) uids.push_back(uid.AsString());
        return uids;
    };
    ASSERT_EQ(Sent("friend/pointSend"), 1u);
    EXPECT_EQ(users("friend/pointSend"), (std::vector<std::string>{"1", "3"}));
    ASSERT_EQ(Sent("friend/pointGet"), 1u);
    EXPECT_EQ(users("friend/pointGet"), std::vector<std::string>{"1"}) << "the room after sending is one point";
}

// An empty list says so in the words of its tab, and the received-requests dot stays off without requests.
TEST_F(FriendMainTest, EmptyListsTellTheirTabsOwnWords) {
    Open(TAB::LIST);
    const std::string none = GetML("SYS_FRIEND_BLANK_MES");
    Play({"expect CUIFriendMain/Empty \"" + none + "\"", "tap CUIFriendMain/ResponseTab", "seconds 0.5"});
    const std::string noRequests = GetML("SYS_FRIEND_RESPONSE_BLANK_MES");
    Play({"expect CUIFriendMain/Empty \"" + noRequests + "\"", "gone CUIFriendMain/ResponseDot"});
    const size_t asked = Sent("friend/requestList");
    Play({"tap CUIFriendMain/ResponseTab", "seconds 0.5"});
    EXPECT_EQ(Sent("friend/requestList"), asked) << "the tab already shown";
}

// The supporter tab fills the slots of the elements registered and lists the fire heroes. Choosing a hero and taking
// it back sends nothing; a hero chosen again goes out with the registered ones as the tab is left, one record for each
// element in the order in which they came to the choice.
TEST_F(FriendMainTest, TheSupporterTabSendsWhatChangedOnlyAndEmptiesTheShownElementsSlotAtItsTab) {
    using enum CHARACTER_ELEMENT_TYPE;
    Service.Answer("friend/supporterRegister", "{}");
    CCharacterInventory& inventory = CPlayer::CharacterInventory();
    inventory.RemoveAll();
    const auto heroOf = [](CHARACTER_ELEMENT_TYPE element) {
        for (const auto& hero : CharacterTables::Instance().GetAllPlayerableCharacters())
            if (hero->Element == element) return hero->ID;
        return 0;
    };
    struct Held {
        int64_t UID;
        CHARACTER_ELEMENT_TYPE Element;
    };
    for (const Held held : {Held{21, CET_WATER}, Held{22, CET_FIRE}, Held{24, CET_DARK}}) {
        ASSERT_NE(heroOf(held.Element), 0);
        inventory.CreateCharacter(CharacterSetup{.UID = held.UID, .ID = heroOf(held.Element), .Level = 10});
    }
    const auto registered = [](int64_t uid, CHARACTER_ELEMENT_TYPE element) {
        auto supporter = MakeShared<CSupporterData>();
        supporter->CharUID = uid;
        supporter->Type = element;
        return supporter;
    };
    CPlayer::MySupporterDic = {{CET_WATER, registered(21, CET_WATER)}, {CET_DARK, registered(24, CET_DARK)}};

    Open(TAB::SUPPORTER);
    const Handle<Node> window = Ui().GetUI<CUIFriendMain>()->GetNode();
    const auto slotShown = [&](const char* element) {
        const Handle<Node> slot = window->FindByName(std::string("Slot") + element);
        const Handle<Node> holder = slot ? slot->FindByName("Holder") : Handle<Node>();
        return holder && !holder->GetComponentsInChildren<CUICharacterThumbnail>(false).empty();
    };
    const auto slots = [&] {
        std::vector<bool> shown;
        for (const char* element : {"EARTH", "WATER", "FIRE", "LIGHT", "DARK"}) shown.push_back(slotShown(element));
        return shown;
    };
    Play({"wait CUIFriendMain/Heroes/m_CellObject", "gone CUIFriendMain/Heroes/m_CellObject/Selected"});
    EXPECT_EQ(slots(), (std::vector<bool>{false, true, false, false, true}));

    Play({"tap CUIFriendMain/Heroes/m_CellObject", "wait CUIFriendMain/Heroes/m_CellObject/Selected"});
    EXPECT_TRUE(slotShown("FIRE"));
    // The fire tab is the one shown: tapped again, it empties the fire slot.
    Play({"tap CUIFriendMain/ElementTabs/Element3", "gone CUIFriendMain/Heroes/m_CellObject/Selected"});
    EXPECT_FALSE(slotShown("FIRE"));
    Play({"tap CUIFriendMain/ListTab", "wait CUIFriendMain/SendReceiveAll"});
    EXPECT_EQ(Sent("friend/supporterRegister"), 0u) << "the choice is what was registered";

    Play({"tap CUIFriendMain/SupporterTab", "wait CUIFriendMain/Heroes/m_CellObject",
          "tap CUIFriendMain/Heroes/m_CellObject", "wait CUIFriendMain/Heroes/m_CellObject/Selected",
          "tap CUIFriendMain/ListTab", "wait CUIFriendMain/SendReceiveAll"});
    ASSERT_EQ(Sent("friend/supporterRegister"), 1u);
    std::vector<std::pair<std::string, int64_t>> records;
    const Json sent = Service.Last("friend/supporterRegister");
    for (const Json& record : sent["CharList"].AsArray())
        records.emplace_back(record["CharUID"].AsString(), record["Type"].AsInt64());
    EXPECT_EQ(records, (std::vector<std::pair<std::string, int64_t>>{
                           {"21", int(CET_WATER)}, {"24", int(CET_DARK)}, {"22", int(CET_FIRE)}}));
    CPlayer::MySupporterDic.clear();
    inventory.RemoveAll();
}

}  // namespace
