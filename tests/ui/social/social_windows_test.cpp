#include "base/format.h"
#include "data/archive/archive_records.h"
#include "data/archive/archive_tables.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "engine/scene/clock.h"
#include "engine/template/template.h"
#include "engine/ui/control.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/chat/chatting_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/realtime/model/room.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "net/service_test.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/supporter_data.h"
#include "player/lobby_custom.h"
#include "player/player.h"
#include "player/profile_data.h"
#include "ui/adventure/license_popups.h"
#include "ui/controls/character_pictures.h"
#include "ui/framework/ui_root.h"
#include "ui/social/chat_cells.h"
#include "ui/social/chat_popup.h"
#include "ui/social/friend_main.h"
#include "ui/social/friend_popups.h"
#include "ui/social/rare_banner.h"
#include "ui/social/social_texts.h"
#include "ui/social/user_detail_popup.h"
#include "ui/ui_test.h"

#include <regex>

namespace {

struct SocialWindowsTest : UITest {
    SocialWindowsTest() { CChattingManager::ResetInstance(); }
    ~SocialWindowsTest() override {
        CChattingManager::ResetInstance();
        CPlayer::HaveFrameList.clear();
    }

    static CChattingManager::Line TalkLine(int64_t uid, std::string text, int emoticon, DateTime time) {
        auto line = MakeShared<CChatLogData>();
        line->LogType = CHAT_TYPE::CT_NORMAL;
        line->UserUID = uid;
        line->Talk = std::move(text);
        line->EmoticonNum = emoticon;
        line->SendTime = time;
        return line;
    }
};

// A player under a chat ban sends nothing: a box names the ban's reason and its span, each end written short.
TEST_F(SocialWindowsTest, ASanctionedLineIsNotSentAndItsBoxTellsTheReasonAndTheSpan) {
    CPlayer::SetServerTime(DateTime(2030, 1, 1));
    CPlayer::ChatSanctionList = {{"2024-05-01 09:00:00", "2099-05-08 09:00:00", CExtension::EncodeBase64("spam")}};
    CChattingManager::Instance().RequestChatMessage(CHAT_TYPE::CT_NORMAL, "hello");
    Play({"wait CUIMessageBox", "expect CUIMessageBox \"" + GetML("SYS_CHAT_SANCTION_TITLE") + "\""});
    std::vector<std::string> texts;
    for (const auto& text : Node::FindAnywhere("CUIMessageBox")->GetComponentsInChildren<Text>())
        texts.push_back(text->GetText());
    EXPECT_TRUE(std::ranges::count(texts, GetML("SYS_CHAT_SANCTION_MSG") + "\nspam\n24-05-01 09:00 ~ 99-05-08 09:00"))
        << testing::PrintToString(texts);
    EXPECT_TRUE(CChattingManager::Instance().NormalLogList().empty());
    CPlayer::ChatSanctionList.clear();
}

TEST_F(SocialWindowsTest, OneTextGoesThreeTimesInARowAndADifferentOneStartsAgain) {
    std::string previous;
    int count = 0;
    const std::vector<std::pair<std::string, bool>> sends = {{"hi", true},  {"hi", true},  {"hi", true}, {"hi", false},
                                                             {"hi", false}, {"bye", true}, {"hi", true}};
    for (const auto& [text, allowed] : sends)
        EXPECT_EQ(CUIChatPopup::AllowRepeat(previous, count, text), allowed) << text;
}

TEST_F(SocialWindowsTest, AReportCarriesTheFifteenNewestTextLinesOfTheShownLog) {
    std::vector<CChattingManager::Line> log;
    const DateTime start(2030, 1, 1, 10, 0, 0);
    // Every other line is the player's own: a report carries whatever the log says, whoever said it.
    for (int i = 0; i < 20; ++i)
        log.push_back(TalkLine(i % 2 ? CPlayer::UserUID() : 7, "line " + std::to_string(i), 0, start.AddMinutes(i)));
    for (int i = 0; i < 5; ++i) log.push_back(TalkLine(7, "", 8300101, start.AddMinutes(30 + i)));
    const auto report = CUIChatReportPopup::ReportLines(log, CHAT_TYPE::CT_NORMAL);
    ASSERT_EQ(report.size(), 15u);
    EXPECT_EQ(CExtension::DecodeBase64(report.front().Chat), "line 19");
    EXPECT_EQ(CExtension::DecodeBase64(report.back().Chat), "line 5");
    EXPECT_EQ(report.front().ChatTime, "2030-01-01 10:19:00");
    EXPECT_TRUE(CUIChatReportPopup::ReportLines(log, CHAT_TYPE::CT_GUILD).empty());

    // A guild log's report takes its lines of the guild's kind, a notice among them, and no system line.
    std::vector<CChattingManager::Line> guild;
    for (const auto& [type, command, text] : {std::tuple{CHAT_TYPE::CT_GUILD, CHAT_COMMAND(), "talk"},
                                              std::tuple{CHAT_TYPE::CT_GUILD, CHAT_COMMAND::CT_GUILD_NOTICE, "notice"},
                                              std::tuple{CHAT_TYPE::CT_SYSTEM, CHAT_COMMAND(), "system"}}) {
        auto line = TalkLine(7, text, 0, start.AddMinutes(std::ssize(guild)));
        line->LogType = type;
        line->ChatCommand = command;
        guild.push_back(line);
    }
    const auto guildReport = CUIChatReportPopup::ReportLines(guild, CHAT_TYPE::CT_GUILD);
    ASSERT_EQ(guildReport.size(), 2u);
    EXPECT_EQ(CExtension::DecodeBase64(guildReport[0].Chat), "notice");
    EXPECT_EQ(CExtension::DecodeBase64(guildReport[1].Chat), "talk");
}

TEST_F(SocialWindowsTest, TheChannelInputKeepsDigitsAndMarkupThatOthersTypeShowsAsTyped) {
    EXPECT_EQ(CUIChatChannelChangePopup::DigitsOnly("12a3"), "123");
    EXPECT_EQ(CUIChatChannelChangePopup::DigitsOnly("-7"), "7");
    const std::string shown = SocialTexts::Unmarked("<color=red>x</color><b>");
    EXPECT_EQ(shown.find("<color"), std::string::npos);
    EXPECT_EQ(shown.find("<b>"), std::string::npos);
}

TEST_F(SocialWindowsTest, EachLineTakesTheLayoutOfItsKind) {
    CChatLogData line;
    const auto layout = [&](CHAT_TYPE type, CHAT_COMMAND command, int64_t uid) {
        line.LogType = type;
        line.ChatCommand = command;
        line.UserUID = uid;
        return CUIChatLogScrollCell::LayoutOf(line);
    };
    using enum CHAT_COMMAND;
    EXPECT_EQ(layout(CHAT_TYPE::CT_NORMAL, {}, CPlayer::UserUID()), CHATLOGUI_TYPE::MYTALK);
    EXPECT_EQ(layout(CHAT_TYPE::CT_NORMAL, {}, CPlayer::UserUID() + 1), CHATLOGUI_TYPE::USERTALK);
    EXPECT_EQ(layout(CHAT_TYPE::CT_GUILD, CT_GUILD_NOTICE, 5), CHATLOGUI_TYPE::GUILD_NOTICE);
    EXPECT_EQ(layout(CHAT_TYPE::CT_GUILD, CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION, 5), CHATLOGUI_TYPE::NOTICE);
    EXPECT_EQ(layout(CHAT_TYPE::CT_SYSTEM, {}, 0), CHATLOGUI_TYPE::SYSTEMMESSAGE);
    EXPECT_EQ(layout(CHAT_TYPE::CT_NOTICE, {}, 0), CHATLOGUI_TYPE::NOTICE);
    EXPECT_EQ(layout(CHAT_TYPE::CT_WHISPER, {}, 0), std::nullopt);

    line.LogType = CHAT_TYPE::CT_GUILD;
    line.ChatCommand = CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION;
    line.ChangePosition = GUILD_MEMBER_POSITION(1);
    line.UserName = "<b>Rin";
    EXPECT_EQ(CUIChatLogScrollCell::NoticeText(line), GetML("SYS_GUILD_CHAT_PROMOTE", SocialTexts::Unmarked("<b>Rin")));
    // A system line reads its own text, whatever command it carries.
    line.LogType = CHAT_TYPE::CT_SYSTEM;
    line.Talk = "Maintenance at noon";
    EXPECT_EQ(CUIChatLogScrollCell::NoticeText(line), "Maintenance at noon");
    EXPECT_EQ(CUIChatLogScrollCell::TimeText(DateTime(2030, 1, 1, 9, 5, 0)), "9:05");
}

TEST_F(SocialWindowsTest, ARoomMessageTakesItsSideInItsOwnRowAndItsSendersRecord) {
    using enum Alignment;
    const std::vector<std::tuple<Alignment, bool, Alignment>> cases = {
        {UpperLeft, true, UpperRight},   {MiddleCenter, true, MiddleRight}, {LowerLeft, true, LowerRight},
        {UpperRight, false, UpperLeft},  {MiddleRight, false, MiddleLeft},  {LowerCenter, false, LowerLeft},
        {MiddleLeft, false, MiddleLeft}, {UpperRight, true, UpperRight}};
    for (const auto& [from, right, to] : cases)
        EXPECT_EQ(CUIChatMessageScrollCell::Sided(from, right), to) << int(from) << (right ? " right" : " left");

    CRoomUserData member;
    member.MatchUserUID = 77;
    member.UserName = "Aldric";
    member.FavoriteCharID = 2000002;
    member.CostumeID = 3;
    member.FusionCharID = 4;
    member.FrameID = 5;
    const DateTime time(2030, 1, 1, 21, 7, 0);
    const SChatData message = SChatData::From(member, "gg", 8300101, time, false);
    EXPECT_EQ(std::tie(message.UserUID, message.UserName, message.FavoriteCharacterID, message.CostumeID,
                       message.FusionCharID, message.FrameID, message.Chat, message.Emoticon, message.IsMine),
              std::tuple(int64_t(77), std::string("Aldric"), 2000002, 3, 4, 5, std::string("gg"), 8300101, false));
    EXPECT_EQ(message.SendTime, time);
}

TEST_F(SocialWindowsTest, TheRareBannerGivesADrawThatTheTablesLackItsTimeAndClosesAfterTheLast) {
    const Handle<CUIBroadcastGetRare> banner = Ui().GetUI<CUIBroadcastGetRare>();
    banner->Open({{.ID = 2000001, .UserName = "Rin", .IsItem = false},
                  {.ID = 987654, .UserName = "Ghost", .IsItem = false},
                  {.ID = 2000002, .UserName = "Aldric", .IsItem = false}});
    // Read as shown, without its colour tags.
    const std::string rins =
        std::regex_replace(CUIBroadcastGetRare::AnnouncementOf({.ID = 2000001, .UserName = "Rin", .IsItem = false}),
                           std::regex("<[^>]*>"), "");
    Play({"wait CUIBroadcastGetRare/Announcement", "seconds 3.5"});
    // The unknown draw takes its three seconds under the announcement before it.
    EXPECT_EQ(banner->CurrentIndex(), 1);
    EXPECT_EQ(banner->CurrentID(), 987654);
    Play({"expect CUIBroadcastGetRare/Announcement \"" + rins + "\""});
    Play({"seconds 3"});
    EXPECT_EQ(banner->CurrentID(), 2000002);
    EXPECT_TRUE(Ui().IsOpen("CUIBroadcastGetRare"));
    Play({"seconds 3", "gone CUIBroadcastGetRare/Announcement"});
}

TEST_F(SocialWindowsTest, FriendsSortByTheToggleAndRequestsWaitTheirSpacing) {
    const auto make = [](std::string name, int level, int hoursAgo) {
        auto entry = MakeShared<CFriendData>();
        entry->FriendName = std::move(name);
        entry->FriendLevel = level;
        entry->LastConnectTime = DateTime(2030, 1, 2, 0, 0, 0).AddHours(-hoursAgo);
        return entry;
    };
    const std::vector<Shared<CFriendData>> friends = {make("Ash", 10, 5), make("Bea", 30, 1), make("Cid", 10, 9)};
    const auto names = [](const std::vector<Shared<CFriendData>>& list) {
        std::string joined;
        for (const auto& entry : list) joined += entry->FriendName + " ";
        return joined;
    };
    EXPECT_EQ(names(CUIFriendMain::Sorted(friends, false, false)), "Bea Ash Cid ");
    EXPECT_EQ(names(CUIFriendMain::Sorted(friends, true, false)), "Cid Ash Bea ");
    EXPECT_EQ(names(CUIFriendMain::Sorted(friends, false, true)), "Cid Ash Bea ");

    // A time never set lets the first request through at once, also in the first minute after start-up.
    EXPECT_FALSE(CUIFriendMain::IsWaitRequest(0, 60, 10));
    EXPECT_TRUE(CUIFriendMain::IsWaitRequest(5, 60, 10));
    EXPECT_FALSE(CUIFriendMain::IsWaitRequest(5, 3, 10));
    // A search name is counted in characters: one hangul syllable is three bytes but still too short.
    EXPECT_FALSE(CUIFriendMain::IsSearchable("\xEA\xB0\x80"));
    EXPECT_FALSE(CUIFriendMain::IsSearchable("A"));
    EXPECT_TRUE(CUIFriendMain::IsSearchable("\xEA\xB0\x80\xEA\xB0\x80"));
    EXPECT_TRUE(CUIFriendMain::IsSearchable("Ab"));
    EXPECT_EQ(CUIFriendPointPopUp::UseCount(35, 10), 3);
    EXPECT_EQ(CUIFriendPointPopUp::UseCount(35, 0), 0);
}

// After a battle the owner of the borrowed supporter is offered as a friend; one that the lists do not hold is not
// offered under the name of the last user shown.
TEST_F(SocialWindowsTest, TheFriendOfferOpensOnlyForAUserTheListsHold) {
    CFriends& friends = CPlayer::Friends();
    friends.Init();
    auto known = MakeShared<CFriendData>();
    known->FriendUID = 501;
    known->FriendName = "Mirela";
    known->FriendLevel = 12;
    friends.AddFriend(known, FRIEND_TYPE::RECOMMEND);

    const Handle<CUIFriendAddPopUp> popup = Ui().GetUI<CUIFriendAddPopUp>();
    const auto shown = popup->Open(501);
    Play({"expect CUIFriendAddPopUp/Name Mirela", "tap CUIFriendAddPopUp/Cancel", "gone CUIFriendAddPopUp"});
    EXPECT_TRUE(shown->IsDone);

    const auto stranger = popup->Open(502);
    EXPECT_TRUE(stranger->IsDone) << "nobody waits on a popup that does not open";
    Play({"seconds 1", "gone CUIFriendAddPopUp"});
    EXPECT_FALSE(popup->IsOpen);
    friends.Release();
}

// The profile's records: a missing record reads as empty rather than as a blank or a key.
TEST_F(SocialWindowsTest, TheProfileRecordsNameTheirStageTierAndLeagueOrReadEmpty) {
    EXPECT_EQ(CUIUserInfo::StoryProgressText(100101), "Story 1-1");
    EXPECT_EQ(CUIUserInfo::StoryProgressText(0), "Empty");
    EXPECT_EQ(CUIUserInfo::TowerProgressText(0), "Empty");

    EXPECT_EQ(CUIUserInfo::ArenaTierText(2, 1), "Gold (best Champion)");
    EXPECT_EQ(CUIUserInfo::ArenaTierText(2, 0), "Gold");
    EXPECT_EQ(CUIUserInfo::ArenaTierText(0, 1), "");

    WSMatchRankingData live;
    live.Tier = 2;
    live.BestTier = 999;
    EXPECT_EQ(CUIUserInfo::RealtimeTierText(live), "Tidecaptain (best Tidecaptain)");
    live.BestTier = 1;
    EXPECT_EQ(CUIUserInfo::RealtimeTierText(live), "Tidecaptain (best Stormcaller)");
    live.Tier = 999;
    EXPECT_EQ(CUIUserInfo::RealtimeTierText(live), "Empty");
    EXPECT_EQ(CUIUserInfo::RealtimeTierText(std::nullopt), "Empty");

    EXPECT_EQ(CUIUserInfo::WorldBossRankText(std::nullopt), "Empty");
    EXPECT_EQ(CUIUserInfo::WorldBossRankText(CWorldBossPreviousMyRankingData{0, 3, 40}), "Empty");
    EXPECT_EQ(CUIUserInfo::WorldBossRankText(CWorldBossPreviousMyRankingData{-5, 3, 40}), "Empty");
    EXPECT_EQ(CUIUserInfo::GetRank("SYS_EMPTY", 3, 40), "[Empty] Server Rank 3 (Global Rank 40)");
}

// A frame whose time is over is listed as the player's own where the list shows the frame anyway, else not at all; a
// frame never owned is listed locked where the list shows it.
TEST_F(SocialWindowsTest, AnExpiredFrameIsListedAsItWasOwnedOnlyWhereTheListShowsIt) {
    const DateTime now(2030, 6, 1, 0, 0, 0);
    CPlayer::HaveFrameList.clear();
    CPlayer::AddUserFrame({{8300002, "", ""},
                           {8300003, "", now.AddDays(3).ToString()},
                           {8300004, "", now.AddDays(-3).ToString()},
                           {8300005, "", now.AddDays(-3).ToString()}},
                          true);
    std::vector<std::pair<int, bool>> listed;
    for (const auto& frame : CUIUserFrameSelectPopup::ListedFrames(now))
        listed.emplace_back(frame->m_nID, frame->m_bLock);
    const std::vector<std::pair<int, bool>> expected = {
        {8300001, false}, {8300002, false}, {8300003, false}, {8300004, false}, {8300006, true}};
    EXPECT_EQ(listed, expected);
}

}  // namespace

namespace {

// A user in a costume that the tables do not know is shown in the character's own look, not left without a face.
TEST_F(SocialWindowsTest, AChatUserInAnUnknownCostumeShowsTheCharactersOwnFace) {
    CUIManager::MoveWindow(MENU_STATE::CHAT);
    Play({"wait CUIChatPopup/ChatInput"});
    const std::string name = CExtension::EncodeBase64("Rin");
    CChattingManager::Instance().ResponseMessage(
        R"({"Command":3,"ReturnCode":0,"ChatType":1,"ChannelID":1,"ChatUserData":[{"UserUID":55,"UserName":")" + name +
        R"(","CharID":2000001,"FrameID":0,"CostumeID":999999}]})");
    Step(2);
    Handle<CUIChatUserScrollCell> rin;
    for (const auto& cell : Node::FindComponentsAnywhere<CUIChatUserScrollCell>()) {
        const auto text = cell->GetNode()->GetComponentInChildren<Text>(true);
        if (cell->GetNode()->IsActiveInTree() && text && text->GetText() == "Rin") rin = cell;
    }
    ASSERT_TRUE(rin);
    EXPECT_TRUE(rin->GetNode()->GetComponentInChildren<CUIFaceIcon>());
}

// What is typed into the channel change keeps only its digits, on every opening of the panel.
TEST_F(SocialWindowsTest, TheChannelChangeInputKeepsOnlyTheDigitsTyped) {
    CUIManager::MoveWindow(MENU_STATE::CHAT);
    for (int opening = 0; opening < 2; ++opening) {
        Play({"wait CUIChatPopup/ChatInput", "tap CUIChatPopup/ChannelButton", "wait CUIChatPopup/ChannelInput",
              "type CUIChatPopup/ChannelInput 4x2"});
        EXPECT_EQ(Node::FindAnywhere("CUIChatPopup/ChannelInput")->GetComponent<InputField>()->Text(), "42");
        Play({"tap CUIChatPopup/ChannelCancel", "gone CUIChatPopup/ChannelPopup"});
    }
}

// The chat is reached the way the top bar reaches it, each time anew.
TEST_F(SocialWindowsTest, ARefusedRepeatLocksTextAndEmoticonsForThirtySecondsAlsoAcrossAReopening) {
    CUIManager::MoveWindow(MENU_STATE::CHAT);
    const Handle<CUIChatPopup> chat = Ui().GetUI<CUIChatPopup>();
    // The back key puts the emoticons away first and leaves the chat open.
    Play({"wait CUIChatPopup/ChatInput", "tap CUIChatPopup/EmoticonButton", "wait CUIChatPopup/Emoticons/m_CellObject",
          "back", "gone CUIChatPopup/EmoticonPanel", "seconds 1", "wait CUIChatPopup/ChatInput"});
    Play({"tap CUIChatPopup/EmoticonButton", "wait CUIChatPopup/Emoticons/m_CellObject",
          "tap CUIChatPopup/Emoticons/m_CellObject", "gone CUIChatPopup/EmoticonPanel"});
    EXPECT_FALSE(chat->CanSend()) << "an emoticon waits the short pause like a line";
    Play({"seconds 1.5"});
    EXPECT_TRUE(chat->CanSend());

    // Every emoticon of the table is offered; the sample one without its picture, the eighth, shows none.
    Play({"tap CUIChatPopup/EmoticonButton", "wait CUIChatPopup/Emoticons/m_CellObject",
          "wait CUIChatPopup/Emoticons/m_CellObject[6]/Picture", "wait CUIChatPopup/Emoticons/m_CellObject[7]",
          "gone CUIChatPopup/Emoticons/m_CellObject[7]/Picture"});
    for (int i = 0; i < 4; ++i) Play({"type CUIChatPopup/ChatInput hi", "tap CUIChatPopup/SendButton", "seconds 1.5"});
    EXPECT_FALSE(chat->CanSend()) << "the fourth time of one text is refused";
    EXPECT_FALSE(CanReach("CUIChatPopup/SendButton"));
    // An emoticon is never a repetition: the panel still open sends it, and the lock-out goes on.
    Play({"tap CUIChatPopup/Emoticons/m_CellObject", "gone CUIChatPopup/EmoticonPanel", "seconds 2"});
    EXPECT_FALSE(chat->CanSend()) << "the short pause of an emoticon does not end the lock-out";

    Play({"tap CUIChatPopup/CloseButton", "gone CUIChatPopup", "seconds 5"});
    CUIManager::MoveWindow(MENU_STATE::CHAT);
    Play({"wait CUIChatPopup/ChatInput", "seconds 10"});
    EXPECT_FALSE(CanReach("CUIChatPopup/SendButton")) << "reopening does not shorten the lock-out";
    EXPECT_FALSE(CanReach("CUIChatPopup/EmoticonButton"));
    Play({"seconds 12"});
    EXPECT_TRUE(CanReach("CUIChatPopup/SendButton"));
    EXPECT_TRUE(CanReach("CUIChatPopup/EmoticonButton"));
}

// The server's word that the player was expelled clears the guild; an open chat closes and says why, and the line of
// the expulsion itself is not logged.
TEST_F(SocialWindowsTest, AnExpulsionOfThePlayerClosesTheChatAndSaysSo) {
    CPlayer::Guild().m_MyGuildInfo = MakeShared<CGuildInfo>(WSGuildInfo{.GuildUID = 77});
    CUIManager::MoveWindow(MENU_STATE::CHAT);
    Play({"wait CUIChatPopup/ChatInput"});
    CChattingManager::Instance().ResponseMessage(
        Format(R"({{"Command":103,"ReturnCode":0,"LeaveUserUID":"{0}","LeaveUserName":"TWU="}})", CPlayer::UserUID()));
    EXPECT_FALSE(CPlayer::Guild().m_MyGuildInfo);
    EXPECT_TRUE(CChattingManager::Instance().GuildLogList().empty());
    Play({"gone CUIChatPopup", "wait CUIMessageBox"});
    std::vector<std::string> texts;
    for (const auto& text : Node::FindAnywhere("CUIMessageBox")->GetComponentsInChildren<Text>())
        texts.push_back(text->GetText());
    EXPECT_TRUE(std::ranges::count(texts, GetML("SYS_GUILD_FORCE_LEAVE_MES"))) << testing::PrintToString(texts);
}

}  // namespace

TEST_F(SocialWindowsTest, ACharacterWithAWideLeadAndTrailCountsTwoAndKoreanLooseLettersAreUnfinished) {
    CUIUserDetailPopup& popup = *Ui().GetUI<CUIUserDetailPopup>();
    EXPECT_EQ(popup.CheckStringSize("ab"), 2);
    EXPECT_EQ(popup.CheckStringSize("가"), 2);  // E0-EF lead, 80-FC trail
    EXPECT_EQ(popup.CheckStringSize("é"), 1);   // C3 A9: a lead outside both bands
    EXPECT_TRUE(popup.HasSpecialCharacters("name%"));
    EXPECT_FALSE(popup.HasSpecialCharacters("name 2"));
    EXPECT_FALSE(CUIUserDetailPopup::IsCompleteCharacter(U'ㄱ'));
    EXPECT_TRUE(CUIUserDetailPopup::IsCompleteCharacter(U'가'));
}

namespace {

// Lines drawn in their cells: another user's one-word line keeps the least height of a line with a picture, an
// invitation of the player's own reads as their talk without the invitation, and one of another user replaces the
// talk with it. A room message of the player's own stands without picture, another member's beside one.
TEST_F(SocialWindowsTest, EachLineIsDrawnInItsOwnLayoutAtItsHeight) {
    const Handle<Node> parent = CUIRoot::Instance()->RootRectTransform->GetNode();
    const Handle<Node> root = Instantiate("CUIChatLogScrollCell", parent);
    const auto cell = root->GetComponent<CUIChatLogScrollCell>();
    ASSERT_TRUE(cell);
    const auto shown = [&](const char* name) { return root->FindByName(name, true)->IsActiveInTree(); };
    const int hero = CharacterTables::Instance().GetAllPlayerableCharacters().front()->ID;
    // The height that the recycling list gives the cell.
    const auto height = [](const Handle<Node>& node) {
        return QueryLayoutSizes(*RectTransform::Of(node), 1).Preferred;
    };

    auto line = TalkLine(7, "hi", 0, DateTime(2030, 1, 1, 9, 5, 0));
    line->FavoriteCharacterID = hero;
    cell->UpdateContent(line);
    Play({"seconds 0.1"});
    EXPECT_TRUE(shown("UserTalk"));
    EXPECT_FLOAT_EQ(height(root), 92);
    // What a player typed, markup and all, is shown as typed.
    for (const char* label : {"UserTalkText", "MyTalkText"})
        EXPECT_FALSE(root->FindByName(label, true)->GetComponent<Text>()->RichText()) << label;

    line->ChatCommand = CHAT_COMMAND::CT_INVITE_MATCH;
    line->RoomName = "Den";
    cell->UpdateContent(line);
    EXPECT_TRUE(shown("Invitation"));
    EXPECT_FALSE(shown("UserTalkText"));
    EXPECT_EQ(root->FindByName("InvitationText", true)->GetComponent<Text>()->GetText(),
              GetML("SYS_FRIENDSHIP_ARENA_ROOM_INVATE_CHAT_MES", "Den"));

    line->UserUID = CPlayer::UserUID();
    cell->UpdateContent(line);
    EXPECT_TRUE(shown("MyTalk"));
    EXPECT_FALSE(shown("UserTalk"));
    EXPECT_FALSE(shown("Invitation"));

    const Handle<Node> messageRoot = Instantiate("CUIChatMessageScrollCell", parent);
    const auto message = messageRoot->GetComponent<CUIChatMessageScrollCell>();
    CRoomUserData member;
    member.FavoriteCharID = hero;
    member.UserName = "Aldric";
    message->UpdateContent(SChatData::From(member, "gg", 0, DateTime(2030, 1, 1, 21, 7, 0), false));
    Play({"seconds 0.1"});
    EXPECT_TRUE(messageRoot->FindByName("Picture", true)->IsActiveInTree());
    EXPECT_FALSE(messageRoot->FindByName("ChatText", true)->GetComponent<Text>()->RichText());
    EXPECT_GE(height(messageRoot), 90);
    const auto place = [&](const char* name) { return messageRoot->FindByName(name, true)->GetRect()->ScreenRect(); };
    EXPECT_NEAR(place("Header").x, place("Message").x, 1);
    message->UpdateContent(SChatData::From(member, "gg", 0, DateTime(2030, 1, 1, 21, 7, 0), true));
    Play({"seconds 0.1"});
    EXPECT_FALSE(messageRoot->FindByName("Picture", true)->IsActiveInTree());
    // The name and time follow the message to the right.
    EXPECT_NEAR(place("Header").XMax(), place("Message").XMax(), 1);
    EXPECT_GT(place("Header").x, place("Message").x + 1);
}

// A line is at least as high as its kind's one row, and grows with its wrapped text beyond it.
TEST_F(SocialWindowsTest, ALongLineGrowsBeyondTheLeastHeightOfItsKind) {
    const Handle<Node> root = Instantiate("CUIChatLogScrollCell", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto cell = root->GetComponent<CUIChatLogScrollCell>();
    ASSERT_TRUE(cell);
    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "words ";
    const int hero = CharacterTables::Instance().GetAllPlayerableCharacters().front()->ID;
    struct Case {
        CHAT_TYPE type;
        bool isLong;
        float least;
    };
    for (const Case& c : {Case{CHAT_TYPE::CT_NORMAL, false, 92}, Case{CHAT_TYPE::CT_NORMAL, true, 92},
                          Case{CHAT_TYPE::CT_SYSTEM, false, 32}, Case{CHAT_TYPE::CT_SYSTEM, true, 32},
                          Case{CHAT_TYPE::CT_NOTICE, true, 32}}) {
        auto line = TalkLine(7, c.isLong ? longText : "hi", 0, DateTime(2030, 1, 1, 9, 5, 0));
        line->LogType = c.type;
        line->FavoriteCharacterID = hero;
        cell->UpdateContent(line);
        Play({"seconds 0.1"});
        const float height = QueryLayoutSizes(*RectTransform::Of(root), 1).Preferred;
        if (c.isLong)
            EXPECT_GT(height, c.least + 20) << int(c.type);
        else
            EXPECT_FLOAT_EQ(height, c.least) << int(c.type);
    }
}

}  // namespace

namespace {

// Supporters of water and dark registered; what the tab sends when it is left, by what the player chose.
TEST_F(SocialWindowsTest, LeavingTheSupporterTabSendsTheChoiceOnlyWhenItDiffers) {
    using enum CHARACTER_ELEMENT_TYPE;
    CCharacterInventory& inventory = CPlayer::CharacterInventory();
    for (const int64_t uid : {11, 14, 12})
        inventory.CreateCharacter(CharacterSetup{.UID = uid, .ID = 2000000 + int(uid) - 10, .Level = 10});
    const auto registered = [](int64_t uid, CHARACTER_ELEMENT_TYPE element) {
        auto supporter = MakeShared<CSupporterData>();
        supporter->CharUID = uid;
        supporter->Type = element;
        return supporter;
    };
    CPlayer::MySupporterDic = {{CET_WATER, registered(11, CET_WATER)}, {CET_DARK, registered(14, CET_DARK)}};
    using Chosen = std::vector<std::pair<CHARACTER_ELEMENT_TYPE, int64_t>>;
    const auto sent = [](const Chosen& chosen) {
        std::vector<std::pair<std::string, int>> records;
        for (const auto& record : CUIFriendMain::SupporterChanges(chosen))
            records.emplace_back(record.CharUID, record.Type);
        return records;
    };
    using Sent = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(sent({{CET_WATER, 11}, {CET_DARK, 14}, {CET_FIRE, 12}}),
              (Sent{{"11", int(CET_WATER)}, {"14", int(CET_DARK)}, {"12", int(CET_FIRE)}}));
    EXPECT_EQ(CUIFriendMain::SupporterChanges({{CET_FIRE, 12}}).front().BattlePower,
              inventory.GetCharacter(12)->BattlePower());
    EXPECT_EQ(sent({{CET_WATER, 0}, {CET_DARK, 14}}), (Sent{{"0", int(CET_WATER)}, {"14", int(CET_DARK)}}))
        << "an emptied slot";
    EXPECT_TRUE(sent({{CET_WATER, 11}, {CET_DARK, 14}}).empty()) << "the same as registered";
    EXPECT_TRUE(sent({}).empty());
    EXPECT_TRUE(sent({{CET_WATER, 11}, {CET_DARK, 14}, {CET_FIRE, 99}}).empty())
        << "a character no longer held is no change";
    CPlayer::MySupporterDic.clear();
    inventory.RemoveAll();
}

// Each supporter that earned something shows its battles, the points over what one use is worth; one that earned
// nothing has no slot.
TEST_F(SocialWindowsTest, ThePointsPopupShowsOnlySupportersThatEarned) {
    CCharacterInventory& inventory = CPlayer::CharacterInventory();
    for (const int64_t uid : {11, 14})
        inventory.CreateCharacter(CharacterSetup{.UID = uid, .ID = 2000001, .Level = 10});
    CPlayer::Friends().FriendPointDaily = 40;
    const int perUse = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::FRIEND_POINT_SUPPORT_USE);
    ASSERT_GT(perUse, 0);
    const auto shown = Ui().GetUI<CUIFriendPointPopUp>()->Open(
        35, {{.CharUID = "11", .Type = 1, .Point = 35}, {.CharUID = "14", .Type = 4, .Point = 0}});
    Play({"wait CUIFriendPointPopUp/Slot1/Picture",
          "expect CUIFriendPointPopUp/Slot1/Count \"" + GetML("SYS_FRIEND_SUPPORT_COUNT", 35 / perUse) + "\"",
          "expect CUIFriendPointPopUp/Daily " + Format("40(+35)/{0}", CFriends::FriendPointDailyLimit()),
          "gone CUIFriendPointPopUp/Slot2", "seconds 2", "shot friend_points.png", "tap CUIFriendPointPopUp/Ok",
          "gone CUIFriendPointPopUp"});
    EXPECT_TRUE(shown->IsDone);
    inventory.RemoveAll();
}

}  // namespace

// The own sheet marks news of the lobby arranging; the back key closes the profile and keeps the greeting unsent,
// which only the back button sends.
TEST_F(SocialWindowsTest, TheOwnProfileMarksLobbyNewsAndTheBackKeySendsNoGreeting) {
    CPlayer::Introduction = "Hello";
    CPlayer::LobbyCustom().m_LobbyResourceNewList = {1};
    Ui().GetUI<CUIUserDetailPopup>()->Open(CPlayer::UserUID());
    Play({"wait CUIUserDetailPopup/MyInfo/Greeting", "wait CUIUserDetailPopup/LobbyButton/RedDot",
          "type CUIUserDetailPopup/MyInfo/Greeting \"Raids at nine\"", "back", "gone CUIUserDetailPopup"});
    EXPECT_EQ(CPlayer::Introduction, "Hello");

    CPlayer::LobbyCustom().m_LobbyResourceNewList.clear();
    Ui().GetUI<CUIUserDetailPopup>()->Open(CPlayer::UserUID());
    Play({"wait CUIUserDetailPopup/MyInfo/Greeting", "gone CUIUserDetailPopup/LobbyButton/RedDot"});
}

// The own sheet's experience reads "(MAX)" over a full bar at the top level, else the way through the level; a
// birthday set once shows its month and day and can no longer be changed.
TEST_F(SocialWindowsTest, TheOwnSheetShowsTheTopLevelAsFullAndABirthdayOnlyOnce) {
    // The player's level and birthday go back as they were for the tests after this one.
    struct Kept {
        int level = CPlayer::UserLevel(), exp = CPlayer::UserExp();
        DateTime birthday = CPlayer::Birthday;
        ~Kept() {
            CPlayer::SetUserLevel(level);
            CPlayer::SetUserExp(exp);
            CPlayer::Birthday = birthday;
        }
    } const kept;
    const auto popup = Ui().GetUI<CUIUserDetailPopup>();
    const auto text = [](const char* name) {
        return Node::FindAnywhere(Format("CUIUserDetailPopup/MyInfo/{0}", name))->GetComponent<Text>()->GetText();
    };
    const auto bar = [] { return Node::FindAnywhere("CUIUserDetailPopup/MyInfo/ExpBar")->GetComponent<Slider>(); };
    const auto open = [&] {
        popup->Open(CPlayer::UserUID());
        Play({"wait CUIUserDetailPopup/MyInfo/Greeting"});
    };
    const auto close = [&] { Play({"tap CUIUserDetailPopup/CloseButton", "gone CUIUserDetailPopup"}); };

    CPlayer::SetUserExp(100000000);
    ASSERT_TRUE(CPlayer::IsUserMaxLevel());
    CPlayer::Birthday = DateTime(2001, 3, 9);
    open();
    EXPECT_EQ(text("Exp"), "(MAX)");
    EXPECT_GT(bar()->MaxValue(), 0);
    EXPECT_EQ(bar()->Value(), bar()->MaxValue());
    EXPECT_EQ(text("Birthday"), GetML("SYS_MONTH_DAY", "3", "9"));
    Play({"gone CUIUserDetailPopup/MyInfo/BirthdayButton"});
    close();

    CPlayer::SetUserLevel(1);
    CPlayer::SetUserExp(0);
    ASSERT_FALSE(CPlayer::IsUserMaxLevel());
    CPlayer::Birthday = DateTime();
    open();
    const auto first = GrowthTables::Instance().GetExpAccountTemplet(1);
    const int base = first ? first->TotalExp : 0;
    EXPECT_EQ(text("Exp"), Format("{0}/{1}", -base, CPlayer::NextLevelUserExp() - base));
    EXPECT_EQ(bar()->Value(), 0);
    EXPECT_EQ(text("Birthday"), GetML("SYS_MONTH_DAY", "?", "?"));
    Play({"wait CUIUserDetailPopup/MyInfo/BirthdayButton"});
    close();
}

namespace {

struct ProfileFriendActionsTest : WithService<SocialWindowsTest> {
    ProfileFriendActionsTest() { CPlayer::Friends().Init(); }
    ~ProfileFriendActionsTest() override { CPlayer::Friends().Release(); }

    static Shared<CFriendData> Known(int64_t uid, FRIEND_TYPE type) {
        auto user = MakeShared<CFriendData>();
        user->FriendUID = uid;
        user->FriendName = "Mirela";
        user->FriendLevel = 12;
        CPlayer::Friends().AddFriend(user, type);
        return user;
    }
};

// Another user's profile: a request tapped again within two seconds is refused here and sends nothing, and a removal
// that the player declines still draws the sheet afresh from the record.
TEST_F(ProfileFriendActionsTest, ARequestTappedTwiceSendsOnceAndADeclinedRemovalStillRedraws) {
    Known(501, FRIEND_TYPE::RECOMMEND);
    Service.Answer("friend/request", R"({"Result":4})");  // a result that moves nobody
    const std::string wait = "CUIMessageBox \"" + GetML("SYS_TRY_AGAIN_FEW_SEC") + "\"";
    Ui().GetUI<CUIUserDetailPopup>()->Open(501);
    Play({"wait CUIUserDetailPopup/OtherInfo/AddFriend", "tap CUIUserDetailPopup/OtherInfo/AddFriend", "seconds 0.5"});
    // The toast of the first still covers the button: the second tap is as quick as a finger can be.
    const auto add = [] { Node::FindAnywhere("AddFriend")->GetComponent<Button>()->OnClick.Invoke(); };
    add();
    Play({"expect " + wait, "seconds 3", "gone CUIMessageBox"});
    EXPECT_EQ(Service.Requests("friend/request").size(), 1u);
    Play({"tap CUIUserDetailPopup/OtherInfo/AddFriend", "seconds 0.5"});
    EXPECT_EQ(Service.Requests("friend/request").size(), 2u) << "two seconds on, a request goes again";
    Play({"tap CUIUserDetailPopup/CloseButton", "gone CUIUserDetailPopup"});

    const auto mate = Known(502, FRIEND_TYPE::FRIEND);
    Ui().GetUI<CUIUserDetailPopup>()->Open(502);
    Play({"wait CUIUserDetailPopup/OtherInfo/DeleteFriend", "expect CUIUserDetailPopup/OtherInfo/UserName Mirela"});
    mate->FriendName = "Mirela Vance";
    Play({"tap CUIUserDetailPopup/OtherInfo/DeleteFriend", "wait CUIMessageBox/No", "tap CUIMessageBox/No",
          "gone CUIMessageBox", "expect CUIUserDetailPopup/OtherInfo/UserName \"Mirela Vance\""});
    EXPECT_TRUE(Service.Requests("friend/delete").empty());
    EXPECT_TRUE(CPlayer::Friends().IsMyFriend(502));
}

// A user the friends lists do not know is fetched before the profile opens, and then offered as a friend; a friend
// whose supporters came with an earlier look, and the player's own profile, open at once.
TEST_F(ProfileFriendActionsTest, OnlyAUserNotYetLookedAtIsFetchedBeforeTheProfileOpens) {
    const int hero = CharacterTables::Instance().GetAllPlayerableCharacters().front()->ID;
    Service.Answer("friend/detail", Format(R"({{"DetailInfo":{{"UserUID":601,"HeroName":"{0}","Exp":0}},)"
                                           R"("SupporterList":[{{"UserUID":601,"CharUID":9601,"CharID":{1}}}]}})",
                                           CExtension::EncodeBase64("Odran"), hero));
    RunDetached(CUIUserDetailPopup::OpenUserDetail(601));
    Play({"wait CUIUserDetailPopup/OtherInfo/AddFriend", "expect CUIUserDetailPopup/OtherInfo/UserName Odran",
          "gone CUIUserDetailPopup/OtherInfo/DeleteFriend"});
    ASSERT_EQ(Service.Requests("friend/detail").size(), 1u);
    EXPECT_EQ(Service.Last("friend/detail")["DetailUID"].AsString(), "601");
    EXPECT_TRUE(CPlayer::Friends().GetFriendDataAnywhere(601));
    Play({"tap CUIUserDetailPopup/CloseButton", "gone CUIUserDetailPopup"});

    RunDetached(CUIUserDetailPopup::OpenUserDetail(601));
    Play({"wait CUIUserDetailPopup/OtherInfo/AddFriend", "tap CUIUserDetailPopup/CloseButton",
          "gone CUIUserDetailPopup"});
    RunDetached(CUIUserDetailPopup::OpenUserDetail(CPlayer::UserUID()));
    Play({"wait CUIUserDetailPopup/MyInfo/Greeting", "gone CUIUserDetailPopup/OtherInfo"});
    EXPECT_EQ(Service.Requests("friend/detail").size(), 1u) << "the record holds its supporters now";
}

}  // namespace

namespace {

using ProfileEditsTest = ProfileFriendActionsTest;

// A greeting holding a listed word is not kept, so leaving by the back button sends nothing; the title picker
// cancelled or confirmed on the title worn sends nothing, and taking the title off sends 0 and empties its line.
TEST_F(ProfileEditsTest, AListedWordInTheGreetingAndAnUnchangedTitleSendNothing) {
    struct Kept {
        std::string greeting = CPlayer::Introduction;
        int title = CPlayer::SelectedUserTitleID();
        ~Kept() {
            CPlayer::Introduction = greeting;
            CUIAdventureLicenseTitleSelectWindow::Wear(title);
        }
    } const kept;
    const int title = ArchiveTables::Instance().GetAllUserNickNameTempletList().front()->ID;
    CPlayer::AddUserTitle(title);
    CUIAdventureLicenseTitleSelectWindow::Wear(title);
    CPlayer::Introduction = "Hello";
    Service.Answer("user/changeTitle", "{}");

    Ui().GetUI<CUIUserDetailPopup>()->Open(CPlayer::UserUID());
    Play({"wait CUIUserDetailPopup/MyInfo/Greeting", "type CUIUserDetailPopup/MyInfo/Greeting \"admin at nine\"",
          "key return", "seconds 3", "expect CUIUserDetailPopup/MyInfo/Greeting Hello",
          "wait CUIUserDetailPopup/MyInfo/Title"});
    for (const char* leave : {"Cancel", "Confirm"}) {
        Play({"tap CUIUserDetailPopup/TitleButton", "wait CUIAdventureLicenseTitleSelectWindow/Chosen",
              std::string("tap CUIAdventureLicenseTitleSelectWindow/") + leave,
              "gone CUIAdventureLicenseTitleSelectWindow"});
        EXPECT_TRUE(Service.Requests("user/changeTitle").empty()) << leave;
    }
    Play({"tap CUIUserDetailPopup/TitleButton", "tap CUIAdventureLicenseTitleSelectWindow/Chosen",
          "tap CUIAdventureLicenseTitleSelectWindow/Confirm", "gone CUIAdventureLicenseTitleSelectWindow",
          "gone CUIUserDetailPopup/MyInfo/Title"});
    ASSERT_EQ(Service.Requests("user/changeTitle").size(), 1u);
    EXPECT_EQ(Service.Last("user/changeTitle")["TitleID"].AsInt64(), 0);
    EXPECT_EQ(CPlayer::SelectedUserTitleID(), 0);

    Play({"tap CUIUserDetailPopup/BackButton", "gone CUIUserDetailPopup"});
    EXPECT_TRUE(Service.Requests("user/introduceUpdate").empty());
    EXPECT_EQ(CPlayer::Introduction, "Hello");
}

// In the frame picker a frame never owned tells how it is had and is not chosen; confirming the frame in use only
// closes the picker.
TEST_F(ProfileEditsTest, ALockedFrameTellsHowItIsHadAndTheFrameInUseSendsNothing) {
    struct Kept {
        std::vector<Shared<CUserFrameData>> frames = CPlayer::HaveFrameList;
        int frame = CPlayer::SelectedFrameID;
        ~Kept() {
            CPlayer::HaveFrameList = frames;
            CPlayer::SelectedFrameID = frame;
        }
    } const kept;
    CPlayer::HaveFrameList.clear();
    CPlayer::SelectedFrameID = 8300001;
    Ui().GetUI<CUIUserDetailPopup>()->Open(CPlayer::UserUID());
    Play({"wait CUIUserDetailPopup/FrameButton", "tap CUIUserDetailPopup/FrameButton",
          "wait CUIUserDetailPopup/FramePicker/Frames/m_CellObject[1]",
          "tap CUIUserDetailPopup/FramePicker/Frames/m_CellObject[1]",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_FRAME_HOW_SHOP") + "\"", "seconds 3",
          "tap CUIUserDetailPopup/FramePicker/FrameConfirm", "gone CUIUserDetailPopup/FramePicker"});
    EXPECT_TRUE(Service.Requests("user/frameUpdate").empty());
    EXPECT_EQ(CPlayer::SelectedFrameID, 8300001);
    Play({"tap CUIUserDetailPopup/CloseButton", "gone CUIUserDetailPopup"});
}

}  // namespace
