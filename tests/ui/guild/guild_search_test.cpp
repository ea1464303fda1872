#include "ui/guild/guild_search.h"

#include "base/json.h"
#include "engine/scene/node.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_messages.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/guild/guild_joined.h"
#include "ui/lobby/lobby_ui_test.h"

#include <algorithm>

namespace {

WSGuildInfo Listed(int uid, GUILD_JOIN_TYPE condition) {
    WSGuildInfo guild;
    guild.GuildUID = uid;
    guild.GuildName = CExtension::EncodeBase64("Guild " + std::to_string(uid));
    guild.GuildLevel = 1;
    guild.Condition = condition;
    return guild;
}

/// A player without a guild who has applied to ten guilds that take members by approval, one of them still offered
/// among the recommendations.
class GuildSearchTest : public LobbyUITest {
protected:
    static constexpr int Waiting = 13;    // applied to, and still recommended
    static constexpr int Approval = 11;   // takes members by approval
    static constexpr int OpenGuild = 12;  // takes anyone at once

    GuildSearchTest() {
        CWebRES_GuildRecommend offered;
        offered.GuildList = {Listed(Approval, GUILD_JOIN_TYPE::ACCEPT), Listed(OpenGuild, GUILD_JOIN_TYPE::OPEN),
                             Listed(Waiting, GUILD_JOIN_TYPE::ACCEPT)};
        Service.Answer("guild/recommendList", ToJson(offered));
        CWebRES_GuildWaitAcceptList applied;
        applied.GuildList.push_back(Listed(Waiting, GUILD_JOIN_TYPE::ACCEPT));
        for (int uid = 101; applied.GuildList.size() < CUIGuildNotJoin::GUILD_REQUEST_MAX_COUNT; ++uid)
            applied.GuildList.push_back(Listed(uid, GUILD_JOIN_TYPE::ACCEPT));
        Service.Answer("guild/waitAcceptList", ToJson(applied));
        Service.Answer("guild/JoinRequest", "{}");
        Window = Ui().GetUI<CUIGuildNotJoin>();
        Window->Open();
        EXPECT_TRUE(StepUntil([&] { return Window->IsOpen; }));
        Step(2);
    }
    ~GuildSearchTest() override {
        CPlayer::Guild().RemoveAll();
        CPlayer::Guild().m_SearchGuildInfoList.clear();
        CPlayer::Guild().m_WaitAcceptGuildInfoList.clear();
    }

    Shared<CGuildInfo> Offered(int uid) const {
        for (const auto& guild : Window->SearchedGuilds())
            if (guild->m_nGuildUID == uid) return guild;
        return nullptr;
    }

    void ExpectToast(std::string_view key) {
        Play({"wait CUIMessageBox/Toast", "expect CUIMessageBox/Toast \"" + GetML(key) + "\"", "seconds 3",
              "gone CUIMessageBox/Toast"});
    }

    size_t Sent(const std::string& path) const { return Service.Requests(path).size(); }

    Handle<CUIGuildNotJoin> Window;
};

}  // namespace

// A guild already applied to is taken off the list without asking again; a guild that approves is refused once ten
// applications wait, while one that takes anyone at once is still asked, and then waits among those applied to.
TEST_F(GuildSearchTest, ApplyingIsRefusedForAWaitingGuildAndPastTenApprovalsButNotForAnOpenGuild) {
    ASSERT_TRUE(Offered(Waiting));
    RunDetached(Window->OnClickApply(Offered(Waiting)));
    ExpectToast("SYS_GUILD_ALREADY_JOIN_WAIT_MES");
    EXPECT_FALSE(Offered(Waiting));
    EXPECT_EQ(Sent("guild/JoinRequest"), 0u);

    RunDetached(Window->OnClickApply(Offered(Approval)));
    ExpectToast("SYS_FRIEND_REQUEST_MAX_MES");
    EXPECT_EQ(Sent("guild/JoinRequest"), 0u);
    EXPECT_TRUE(Offered(Approval));

    RunDetached(Window->OnClickApply(Offered(OpenGuild)));
    ASSERT_TRUE(StepUntil([&] { return Sent("guild/JoinRequest") == 1; }));
    EXPECT_EQ(Service.Last("guild/JoinRequest")["GuildUID"].AsInt64(), OpenGuild);
    ExpectToast("SYS_GUILD_DO_JOIN_MES");
    EXPECT_FALSE(Offered(OpenGuild));
    const auto& applied = CPlayer::Guild().m_WaitAcceptGuildInfoList;
    EXPECT_TRUE(std::ranges::any_of(applied, [](const auto& guild) { return guild->m_nGuildUID == OpenGuild; }));
}

// The creation price reads white while the gold covers it and red once it does not, as the gold is when the panel
// shows.
TEST_F(GuildSearchTest, TheCreationPriceTurnsRedWhenTheGoldFallsShortOfIt) {
    const int price = CUIGuildCreate::Price();
    ASSERT_GT(price, 0);
    const auto cost = [] { return Node::FindAnywhere("CUIGuildNotJoin/CreateCost")->GetComponent<Text>(); };
    for (const auto& [gold, colour] : {std::pair{price, Color(1, 1, 1, 1)}, std::pair{price - 1, Color(1, 0, 0, 1)}}) {
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, gold);
        Window->OnChangeToggle(int(CUIGuildNotJoin::TAB_TYPE::SEARCH));
        Window->OnChangeToggle(int(CUIGuildNotJoin::TAB_TYPE::MAKE));
        Step(2);
        ASSERT_TRUE(Node::FindAnywhere("CUIGuildNotJoin/CreateCost"));
        EXPECT_EQ(cost()->GetText(), std::to_string(price));
        EXPECT_EQ(cost()->GetColor(), colour) << gold;
    }
}

// A foreign guild's detail shows its raid ranks, and a dash for a rank of 0.
TEST_F(GuildSearchTest, AForeignGuildsDetailShowsADashForEachRaidRankOfZero) {
    const Handle<CUIGuildDetailInfoPopup> popup = Ui().GetUI<CUIGuildDetailInfoPopup>();
    const auto text = [](std::string_view name) {
        return Node::FindAnywhere(std::string("CUIGuildDetailInfoPopup/") + std::string(name))
            ->GetComponent<Text>()
            ->GetText();
    };
    for (const auto& [best, current, bestText, currentText] :
         {std::tuple{0, 0, "-", "-"}, std::tuple{3, 7, "3", "7"}}) {
        const auto guild = MakeShared<CGuildInfo>(Listed(OpenGuild, GUILD_JOIN_TYPE::OPEN));
        guild->m_nGuildRaidTopRanking = best;
        guild->m_nGuildRaidRanking = current;
        popup->Open(guild);
        ASSERT_TRUE(StepUntil([&] { return popup->IsOpen; }));
        EXPECT_EQ(text("DetailRaidBest"), GetML("SYS_GUILD_STATE_GUILD_RAID_BEST_RANK", bestText)) << best;
        EXPECT_EQ(text("DetailRaidRank"), GetML("SYS_GUILD_STATE_GUILD_RAID_RANK", currentText)) << current;
        popup->CloseUI();
    }
}

// The refresh waits three seconds from the opening and from the last refresh; a name of blanks is never searched.
TEST_F(GuildSearchTest, ARefreshWaitsThreeSecondsAndABlankNameIsNotSearched) {
    const size_t opened = Sent("guild/recommendList");
    RunDetached(Window->OnClickRefresh());
    ExpectToast("SYS_TRY_AGAIN_FEW_SEC");
    EXPECT_EQ(Sent("guild/recommendList"), opened);

    const Handle<InputField> input = Window->GetNode()->FindByName("SearchInput")->GetComponent<InputField>();
    input->SetText("wake");
    RunDetached(Window->OnClickRefresh());
    ASSERT_TRUE(StepUntil([&] { return Sent("guild/recommendList") == opened + 1; }));
    Step(2);
    EXPECT_EQ(input->Text(), "");
    RunDetached(Window->OnClickRefresh());
    ExpectToast("SYS_TRY_AGAIN_FEW_SEC");
    EXPECT_EQ(Sent("guild/recommendList"), opened + 1);

    input->SetText("   ");
    RunDetached(Window->OnClickSearch());
    ExpectToast("SYS_GUILD_NAME_TEXT_HOLDER");
    EXPECT_EQ(Sent("guild/recommendList"), opened + 1);
}

// A chosen order asks the server for it and shows its answer as it comes, unsorted, with the order's row kept; the
// server's random pick is put in order, the older guild first at one level.
TEST_F(GuildSearchTest, AChosenOrderIsAskedForAndShownInTheServersOrder) {
    CWebRES_GuildRecommend offered;
    offered.GuildList = {Listed(21, GUILD_JOIN_TYPE::OPEN), Listed(22, GUILD_JOIN_TYPE::OPEN)};
    offered.GuildList[0].CreatedDate = "2025-06-01 00:00:00";
    offered.GuildList[1].CreatedDate = "2025-01-01 00:00:00";
    Service.Answer("guild/recommendList", ToJson(offered));
    const size_t opened = Sent("guild/recommendList");
    RunDetached(Window->OnDropdownOrder(2));
    ASSERT_TRUE(StepUntil([&] { return Sent("guild/recommendList") == opened + 1; }));
    EXPECT_EQ(Service.Last("guild/recommendList")["SearchOption"].AsInt64(), int(GUILD_SEARCH_TYPE::LEVEL_DESC));
    ASSERT_TRUE(StepUntil([&] { return Window->IsOpen && Window->SearchedGuilds().size() == 2; }));
    Step(2);
    EXPECT_TRUE(Window->IsOpen);
    EXPECT_EQ(Window->SearchedGuilds()[0]->m_nGuildUID, 21) << "the server's order stands";
    EXPECT_EQ(Window->GetNode()->FindByName("SortDropdown")->GetComponent<CUIGuildnotJoinDropdown>()->Value(), 2);

    RunDetached(Window->OnDropdownOrder(0));
    ASSERT_TRUE(StepUntil([&] { return Sent("guild/recommendList") == opened + 2; }));
    ASSERT_TRUE(StepUntil([&] { return Window->SearchedGuilds().front()->m_nGuildUID == 22; }));
}

// A search by name keeps the chosen order and its row: the answer is shown as the server sent it. An empty answer
// shows the empty list's word and no guild beside it.
TEST_F(GuildSearchTest, ANameSearchKeepsTheChosenOrderAndAnEmptyAnswerShowsNoGuild) {
    const size_t opened = Sent("guild/recommendList");
    RunDetached(Window->OnDropdownOrder(2));
    ASSERT_TRUE(StepUntil([&] { return Sent("guild/recommendList") == opened + 1; }));
    Step(4);

    CWebRES_GuildRecommend found;
    found.GuildList = {Listed(31, GUILD_JOIN_TYPE::OPEN), Listed(32, GUILD_JOIN_TYPE::OPEN)};
    found.GuildList[0].CreatedDate = "2025-06-01 00:00:00";
    found.GuildList[1].CreatedDate = "2025-01-01 00:00:00";
    Service.Answer("guild/recommendList", ToJson(found));
    Window->GetNode()->FindByName("SearchInput")->GetComponent<InputField>()->SetText(" wake");
    RunDetached(Window->OnClickSearch());
    ASSERT_TRUE(StepUntil([&] { return Sent("guild/recommendList") == opened + 2; }));
    const auto& asked = Service.Last("guild/recommendList");
    EXPECT_EQ(CExtension::DecodeBase64(asked["GuildName"].AsString()), " wake") << "the name goes as typed";
    EXPECT_EQ(asked["SearchOption"].AsInt64(), int(GUILD_SEARCH_TYPE::SEARCH));
    ASSERT_TRUE(StepUntil([&] { return !Window->SearchedGuilds().empty() && Offered(31); }));
    EXPECT_EQ(Window->SearchedGuilds().front()->m_nGuildUID, 31) << "the chosen order shows the server's order";
    EXPECT_EQ(Window->GetNode()->FindByName("SortDropdown")->GetComponent<CUIGuildnotJoinDropdown>()->Value(), 2);

    Service.Answer("guild/recommendList", ToJson(CWebRES_GuildRecommend()));
    RunDetached(Window->OnClickSearch());
    ASSERT_TRUE(StepUntil([&] { return Window->SearchedGuilds().empty(); }));
    Step(2);
    EXPECT_TRUE(Window->GetNode()->FindByName("SearchEmpty")->IsActiveInTree());
    EXPECT_FALSE(Window->GetNode()->FindByName("SelectRoot")->IsActiveInTree());
}

namespace {

/// A member of a guild looking at other guilds from the guild window's search tab.
class GuildMemberSearchTest : public LobbyUITest {
protected:
    GuildMemberSearchTest() {
        WSGuildInfo own;
        own.GuildUID = 77;
        CPlayer::Guild().m_MyGuildInfo = MakeShared<CGuildInfo>(own);
        CPlayer::Guild().m_MyGuildInfo->m_MyGuildPosition = GUILD_MEMBER_POSITION::NORMAL;
    }
    ~GuildMemberSearchTest() override {
        CPlayer::Guild().RemoveAll();
        CPlayer::Guild().m_SearchGuildInfoList.clear();
    }

    static WSGuildInfo At(int uid, const char* created) {
        WSGuildInfo guild = Listed(uid, GUILD_JOIN_TYPE::ACCEPT);
        guild.CreatedDate = created;
        return guild;
    }

    void Recommend(std::vector<WSGuildInfo> guilds) {
        CWebRES_GuildRecommend offered;
        offered.GuildList = std::move(guilds);
        Service.Answer("guild/recommendList", ToJson(offered));
    }

    Handle<CUIGuildTabSearch> OpenSearch() {
        const auto window = Ui().GetUI<CUIGuildJoined>();
        window->OpenUI();
        Step(2);
        window->OnChangeToggle(int(CUIGuildJoined::GUILD_TAB_TYPE::GUILD_SEARCH));
        Window = window;
        return window->GetNode()->FindByName("SearchPanel")->GetComponent<CUIGuildTabSearch>();
    }

    bool Shown(const char* name) const {
        const auto node = Window->GetNode()->FindByName(name);
        return node && node->IsActiveInTree();
    }

    std::string Text(const char* name) const {
        return Window->GetNode()->FindByName(name)->GetComponent<::Text>()->GetText();
    }

    Handle<CUIGuildJoined> Window;
};

}  // namespace

// The member's search puts the server's random pick in order, the older guild first at one level, and shows the first
// guild to look at, never to apply to; a chosen order stands as the server sent it, a name of blanks is not searched,
// and an empty answer leaves the panel empty.
TEST_F(GuildMemberSearchTest, ShowsTheRecommendationsInOrderToLookAtOnly) {
    Recommend({At(31, "2025-06-01 00:00:00"), At(32, "2025-01-01 00:00:00"), At(33, "2025-09-01 00:00:00")});
    const auto tab = OpenSearch();
    ASSERT_TRUE(StepUntil([&] { return tab->SearchedGuilds().size() == 3; }));
    Step(2);
    std::vector<int> order;
    for (const auto& guild : tab->SearchedGuilds()) order.push_back(guild->m_nGuildUID);
    EXPECT_EQ(order, (std::vector<int>{32, 31, 33}));
    EXPECT_EQ(Service.Last("guild/recommendList")["SearchOption"].AsInt64(), int(GUILD_SEARCH_TYPE::RANDOM));
    EXPECT_TRUE(Shown("SearchGuildRoot"));
    EXPECT_EQ(Text("SearchGuildName"), tab->SearchedGuilds().front()->LevelNameStr());
    EXPECT_TRUE(Shown("SearchGuildDetail"));
    EXPECT_FALSE(Shown("SearchGuildApply"));
    EXPECT_FALSE(Shown("SearchGuildCancel"));
    EXPECT_FALSE(Shown("SearchEmpty"));

    const size_t asked = Service.Requests("guild/recommendList").size();
    RunDetached(tab->OnDropdownOrder(2));
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("guild/recommendList").size() == asked + 1; }));
    EXPECT_EQ(Service.Last("guild/recommendList")["SearchOption"].AsInt64(), int(GUILD_SEARCH_TYPE::LEVEL_DESC));
    Step(2);
    EXPECT_EQ(tab->SearchedGuilds().front()->m_nGuildUID, 31) << "the server's order stands";

    Window->GetNode()->FindByName("SearchInput")->GetComponent<InputField>()->SetText("  ");
    RunDetached(tab->OnClickSearch());
    Step(2);
    EXPECT_EQ(Service.Requests("guild/recommendList").size(), asked + 1);

    Recommend({});
    RunDetached(tab->OnClickReset());
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("guild/recommendList").size() == asked + 2; }));
    Step(2);
    EXPECT_TRUE(tab->SearchedGuilds().empty());
    EXPECT_FALSE(Shown("SearchGuildRoot"));
    EXPECT_TRUE(Shown("SearchEmpty"));
    Window->CloseUI();
}
