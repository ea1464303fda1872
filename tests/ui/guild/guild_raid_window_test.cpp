#include "ui/guild/guild_raid.h"
#include "ui/guild/guild_raid_history.h"
#include "ui/guild/guild_raid_point_reward.h"
#include "ui/thumbnails/character_thumbnail.h"

#include "base/format.h"
#include "data/guild/guild_tables.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "server/server_test.h"
#include "ui/controls/button.h"
#include "ui/dialogs/check_box_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"

namespace {

/// The raid window of a guild member in phase 1 of the season, over the lobby, who has not attacked yet.
class GuildRaidWindowServerTest : public ServerTest {
protected:
    GuildRaidWindowServerTest() : GuildRaidWindowServerTest("guild-member") {}
    explicit GuildRaidWindowServerTest(const std::string& state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
        EXPECT_TRUE(Send(CWebREQ_GuildRaidInfo()));
        EXPECT_TRUE(Send(CWebREQ_GuildRaidGeis()));
    }

    static Shared<CGuildRaidInfo> Raid() { return CPlayer::Guild().m_RaidInfo; }

    /// Steps until the opening is over, confirming the phase popup and closing each reward popup on the way.
    bool Opens(const Handle<CUIGuildRaid>& window) {
        return RunUntil([&] {
            if (const auto popup = CUIManager::Instance().GetUI<CUIMessageCheckBoxPopup>(); popup && popup->IsOpen)
                popup->OnClickConfirm();
            if (const auto popup = CUIManager::Instance().GetUI<CUIRewardPopup>(); popup && popup->IsOpen)
                popup->Close();
            return window->IsOpen && !window->IsLocked();
        });
    }

    static float RaidInfoAlpha(const Handle<CUIGuildRaid>& window) {
        const auto info = window->GetNode()->FindByName("RaidInfo");
        const auto group = info ? info->GetComponent<CanvasGroup>() : nullptr;
        return group ? group->Alpha() : -1;
    }
};

/// The same member after one attack today, on whose team the record popup works.
class GuildRaidAttackedTest : public GuildRaidWindowServerTest {
protected:
    GuildRaidAttackedTest() : GuildRaidWindowServerTest("guild-raid-attacked") {}

    /// The open boxes that ask, none while nothing is asked.
    static std::vector<Handle<CUIMessageBox>> Questions() {
        std::vector<Handle<CUIMessageBox>> open;
        for (const Handle<CUIMessageBox>& box : Node::FindComponentsAnywhere<CUIMessageBox>())
            if (box->IsOpen && box->MessageBoxType() == CUIMessageBox::MESSAGEBOX_TYPE::POPUP) open.push_back(box);
        return open;
    }

    static std::string Shown(const Handle<Node>& node) {
        std::string shown;
        for (const Handle<Text>& text : node->GetComponentsInChildren<Text>()) shown += text->GetText() + "|";
        return shown;
    }
};

/// The same member after two attacks today, with both of the day's rewards still to take.
class GuildRaidTwiceAttackedTest : public GuildRaidWindowServerTest {
protected:
    GuildRaidTwiceAttackedTest() : GuildRaidWindowServerTest("guild-raid-attacked-twice") {}
};

}  // namespace

// From the opening to its last boss check, no window takes input but the popups that the opening shows; the raid
// comes in once, after the boss, and every boss of the phase is checked.
TEST_F(GuildRaidWindowServerTest, TheOpeningLocksEveryWindowButItsPopupsAndChecksEachBoss) {
    ASSERT_TRUE(Raid());
    const int checksBefore = Local.Count("guild/raidCheck");
    const auto window = CUIManager::Instance().GetUI<CUIGuildRaid>();
    window->Open();
    ASSERT_TRUE(RunUntil([&] { return window->IsOpen; }));
    EXPECT_TRUE(window->IsLocked());
    EXPECT_EQ(RaidInfoAlpha(window), 0) << "the raid shows before its entrance";

    const auto notice = CUIManager::Instance().GetUI<CUIMessageCheckBoxPopup>();
    ASSERT_TRUE(RunUntil([&] { return notice && notice->IsOpen; })) << "the day's phase popup";
    EXPECT_FALSE(notice->IsLocked());
    EXPECT_TRUE(window->IsLocked());
    EXPECT_EQ(RaidInfoAlpha(window), 1);

    ASSERT_TRUE(Opens(window));
    EXPECT_EQ(Local.Count("guild/raidCheck") - checksBefore, int(Raid()->m_RaidBossDic.size()));
    window->CloseUI();
    EXPECT_FALSE(CUIManager::Instance().IsOpen<CUIMessageCheckBoxPopup>());
}

// A refused point claim stays under way: the button asks nothing more until the window opens again.
TEST_F(GuildRaidWindowServerTest, ARefusedPointClaimLeavesTheButtonSilentUntilTheWindowOpensAgain) {
    ASSERT_TRUE(Raid());
    ASSERT_GE(Raid()->m_nGuildPoint, 5000) << "the simulated members have scored";
    const auto window = CUIManager::Instance().GetUI<CUIGuildRaid>();
    const auto claim = [&] {
        // The client believes in points of the member's own that the server has never counted.
        Raid()->m_nMyPoint = 1;
        window->OnClickPointRewardButton();
        (void)RunUntil([&] { return !Screen->Prompts.empty(); }, 3);
        Screen->PressAll(true);
        TakeError("");
    };
    window->Open();
    ASSERT_TRUE(Opens(window));
    claim();
    EXPECT_EQ(Local.Count("guild/raid/reward/point"), 1);
    claim();
    EXPECT_EQ(Local.Count("guild/raid/reward/point"), 1) << "the refused claim is still under way";

    window->CloseUI();
    window->Open();
    ASSERT_TRUE(Opens(window));
    claim();
    EXPECT_EQ(Local.Count("guild/raid/reward/point"), 2);
    window->CloseUI();
}

// Out of the rankings, the own lines still show: the guild's with "-" and no reward, the member's with their own
// level, name and "-" in place of numbers.
TEST_F(GuildRaidWindowServerTest, OutOfTheRankingsTheOwnLinesShowDashesAndNoReward) {
    ASSERT_TRUE(Raid());
    const auto window = CUIManager::Instance().GetUI<CUIGuildRaid>();
    window->Open();
    ASSERT_TRUE(Opens(window));
    Raid()->m_nMyGuildRanking = 0;
    std::erase_if(Raid()->m_MemberRankingList,
                  [](const CGuildRaidMemberRankingData& row) { return row.UserUID == CPlayer::UserUID(); });
    const auto panel = window->GetNode()->FindByName("RankingPanel");
    ASSERT_TRUE(panel);
    const auto popup = panel->GetComponent<CUIGuildRaidRankingPopup>();
    popup->Open();
    const auto text = [&](const char* parent, const char* name) {
        return panel->FindByName(parent)->FindByName(name)->GetComponent<Text>()->GetText();
    };

    popup->SetPage(CUIGuildRaidRankingPopup::RankingTabType::REWARD);
    EXPECT_EQ(text("RankingRewards", "MyGuildRank"), "-");
    EXPECT_FALSE(panel->FindByName("MyGuildReward1")->IsActive());
    EXPECT_FALSE(panel->FindByName("MyGuildReward2")->IsActive());

    popup->SetPage(CUIGuildRaidRankingPopup::RankingTabType::MEMBER_RANKING);
    for (const char* number : {"Rank", "Damage", "Points"}) EXPECT_EQ(text("Me", number), "-") << number;
    EXPECT_EQ(text("Me", "MemberName"), Format("Lv.{0} {1}", CPlayer::UserLevel(), CPlayer::HeroName()));

    // An answer without a guild list: the tab says there is none, and the own guild stands alone with dashes.
    Raid()->m_RankingList.emplace();
    Raid()->m_MyGuildRankingData.reset();
    popup->SetPage(CUIGuildRaidRankingPopup::RankingTabType::GUILD_RANKING);
    EXPECT_TRUE(panel->FindByName("NoGuildRanking")->IsActive());
    EXPECT_EQ(text("MyGuild", "Rank"), "-");
    EXPECT_EQ(text("MyGuild", "Points"), "-");
    EXPECT_EQ(text("MyGuild", "GuildName"), CPlayer::Guild().m_MyGuildInfo->LevelNameStr());
    popup->Close();
    window->CloseUI();
}

// A fallen sub boss cannot be entered, and its clear reward and geis show as taken; a standing one cannot be entered
// either once the season is being counted.
TEST_F(GuildRaidWindowServerTest, AFallenSubBossOrOneDuringTheCountCannotBeEntered) {
    ASSERT_TRUE(Raid() && Raid()->m_SubBoss1);
    const auto window = CUIManager::Instance().GetUI<CUIGuildRaid>();
    window->Open();
    ASSERT_TRUE(Opens(window));
    const auto panel = window->GetNode()->FindByName("SubBoss1");
    ASSERT_TRUE(panel);
    const auto item = panel->GetComponent<CUIGuildRaidSubBossInfoItem>();
    const auto enter = panel->FindByName("SubBossEnter")->GetComponent<CUIButton>();
    const auto geis = panel->FindByName("SubBossGeis1");
    ASSERT_TRUE(geis && geis->IsActive()) << "the sample sub boss rewards a geis";

    const auto fallen = MakeShared<CGuildRaidBossInfo>(*Raid()->m_SubBoss1);
    fallen->m_nRemainHP = 0;
    item->SetData(fallen);
    EXPECT_FALSE(enter->IsInteractable());
    EXPECT_TRUE(geis->FindByName("GeisDim")->IsActive());
    EXPECT_TRUE(geis->FindByName("GeisCheck")->IsActive());

    const auto standing = MakeShared<CGuildRaidBossInfo>(*Raid()->m_SubBoss1);
    standing->m_nRemainHP = 1;
    item->SetData(standing);
    EXPECT_TRUE(enter->IsInteractable());
    EXPECT_FALSE(geis->FindByName("GeisDim")->IsActive());

    const DateTime before = CPlayer::ServerTime_RealTime();
    ASSERT_TRUE(Raid()->m_CurrentGuildRaidTemplet);
    CPlayer::SetServerTime(Raid()->m_CurrentGuildRaidTemplet->RewardDateTime);
    item->SetData(standing);
    EXPECT_FALSE(enter->IsInteractable()) << "no battles while the season is counted";
    CPlayer::SetServerTime(before);
    window->CloseUI();
}

// An attack's team opens only for an attack that the raid holds; it names the boss and its grade, and shows a picture
// for each member that fought and none for an empty place.
TEST_F(GuildRaidWindowServerTest, AnAttacksTeamOpensOnlyForAHeldAttackWithAPictureForEachMember) {
    ASSERT_TRUE(Send(CWebREQ_GuildRaidHistory()));
    ASSERT_TRUE(Raid() && !Raid()->BattleHistoryDic.empty()) << "the simulated members have attacked";
    const Shared<CGuildRaidHistoryData> row = Raid()->BattleHistoryDic.begin()->second;
    CWebREQ_GuildRaidHistoryDeckInfo deck;
    deck.HistoryUID = row->GuildRaidHistoryUID;
    ASSERT_TRUE(Send(deck));
    ASSERT_FALSE(row->CharacterDataList.empty());

    const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidTeamInfoPopup>();
    const auto missing = popup->Open(-1);
    Step(2);
    EXPECT_FALSE(popup->IsOpen);
    EXPECT_TRUE(missing->IsDone) << "no one waits on an attack that is not there";
    EXPECT_EQ(TakeError("Not found history data. uid : -1"), 1);

    const auto shown = popup->Open(row->GuildRaidHistoryUID);
    ASSERT_TRUE(RunUntil([&] { return popup->IsOpen; }));
    const std::string title = popup->GetNode()->FindByName("TeamTitle")->GetComponent<Text>()->GetText();
    EXPECT_NE(title.find(GetML("SYS_GUILD_RAID_GRADE", row->Grade)), std::string::npos) << title;
    for (size_t i = 0; i < 4; ++i) {
        const auto& members = row->CharacterDataList;
        const bool fought = i < members.size() && members[i] && members[i]->ID() != 0;
        const auto place = popup->GetNode()->FindByName(Format("Member{0}", i + 1));
        ASSERT_TRUE(place);
        EXPECT_EQ(place->GetComponentsInChildren<CUICharacterThumbnail>().size(), fought ? 1u : 0u) << "place " << i;
    }
    popup->CloseUI();
    EXPECT_TRUE(shown->IsDone);
}

// The end of phase 1 turns the open window to the main boss, even on the very second of that end; the end of the
// battles says so and takes the player to the guild hall at once.
TEST_F(GuildRaidWindowServerTest, ThePhasesEndTurnsToTheMainBossAndTheBattlesEndLeavesForTheHall) {
    ASSERT_TRUE(Raid() && Raid()->m_CurrentGuildRaidTemplet);
    const CGuildRaidTemplet& season = *Raid()->m_CurrentGuildRaidTemplet;
    const auto window = CUIManager::Instance().GetUI<CUIGuildRaid>();
    window->Open();
    ASSERT_TRUE(Opens(window));
    ASSERT_FALSE(Raid()->IsMainBossPhase());
    const auto mainBoss = window->GetNode()->FindByName("MainBoss", true);
    ASSERT_TRUE(mainBoss && !mainBoss->IsActive());
    const auto finished = [] {
        const auto text = Node::FindAnywhere("CUIMessageBox/Message");
        return text && text->GetComponent<Text>()->GetText() == GetML("SYS_GUILD_RAID_FINISH");
    };

    CPlayer::SetServerTime(season.PhaseEndDateTime.AddSeconds(-1));
    ASSERT_TRUE(RunUntil([&] { return mainBoss->IsActive(); }, 5)) << "the window turns to the main boss";
    EXPECT_TRUE(window->IsOpen);
    EXPECT_FALSE(finished());

    CPlayer::SetServerTime(season.RewardDateTime.AddSeconds(-1));
    ASSERT_TRUE(RunUntil(finished, 5));
    EXPECT_FALSE(window && window->IsOpen) << "the raid is left without waiting for the message";
    // Over the lobby, as here, the guild hall is a scene of its own; in the hall the message stays over it.
    EXPECT_TRUE(RunUntil([] { return CSceneManager::Instance().CurrentScene == SCENE_TYPE::GUILD_AGIT; }, 20));
}

// Without points of their own a member sees the point reward that the guild reached, with no red dot, and a press
// only says why nothing can be taken.
TEST_F(GuildRaidWindowServerTest, WithoutPointsOfItsOwnAMemberIsToldSoAndNothingIsClaimed) {
    ASSERT_TRUE(Raid());
    const auto window = CUIManager::Instance().GetUI<CUIGuildRaid>();
    window->Open();
    ASSERT_TRUE(Opens(window));
    ASSERT_EQ(Raid()->m_nMyPoint, 0);
    EXPECT_TRUE(window->GetNode()->FindByName("PointClaim", true)->IsActiveInTree()) << "the guild's points reach it";
    EXPECT_FALSE(window->GetNode()->FindByName("PointRewardDot", true)->IsActiveInTree());
    window->OnClickPointRewardButton();
    const auto text = Node::FindAnywhere("CUIMessageBox/m_SimpleText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetComponent<Text>()->GetText(), GetML("SYS_GUILD_RAID_POINT_REWARD_FAIL_MES"));
    Step();
    EXPECT_EQ(Local.Count("guild/raid/reward/point"), 0);
    window->CloseUI();
}

// A member with points of their own claims a milestone the guild reached from the point reward list: the reward is
// shown, and the milestone is then ticked with its claim button gone; a second press of a claimed one sends nothing.
TEST_F(GuildRaidTwiceAttackedTest, AReachedMilestoneIsClaimedFromThePointRewardList) {
    ASSERT_TRUE(Raid());
    ASSERT_GT(Raid()->m_nMyPoint, 0);
    const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidPointRewardPopup>();
    popup->Open();
    ASSERT_TRUE(RunUntil([&] { return popup->IsOpen; }));
    Step(5);
    Handle<CUIGuildRaidPointRewardScrollCell> cell;
    for (const auto& each : popup->GetComponentsInChildren<CUIGuildRaidPointRewardScrollCell>())
        if (!cell && each->GetNode()->FindByName("MilestoneClaim")->IsActiveInTree()) cell = each;
    ASSERT_TRUE(cell) << "the guild's points reach a milestone";
    EXPECT_TRUE(cell->GetNode()->FindByName("MilestoneDot")->IsActiveInTree());
    const auto claimed = Raid()->m_AlreayGetPointRewardIDList;

    cell->OnClickThisItem();
    const auto rewards = CUIManager::Instance().GetUI<CUIRewardPopup>();
    ASSERT_TRUE(RunUntil([&] { return rewards->IsOpen; }));
    EXPECT_EQ(Local.Count("guild/raid/reward/point"), 1);
    EXPECT_EQ(Raid()->m_AlreayGetPointRewardIDList.size(), claimed.size() + 1);
    EXPECT_TRUE(cell->GetNode()->FindByName("MilestoneClaim")->IsActiveInTree()) << "redrawn once the reward is seen";
    // The reward popup is closed once it has shown itself; the list is drawn again after it.
    ASSERT_TRUE(RunUntil([&] {
        if (rewards->IsOpen) rewards->Close();
        return !rewards->IsOpen && !cell->GetNode()->FindByName("MilestoneClaim")->IsActiveInTree();
    }));
    cell->OnClickThisItem();
    Step(5);
    EXPECT_EQ(Local.Count("guild/raid/reward/point"), 1);
    popup->CloseUI();
}

// Two attacks today: the opening takes the first reward of the day and shows it, then the second.
TEST_F(GuildRaidTwiceAttackedTest, TheOpeningTakesTheDaysRewardsOneAfterTheOther) {
    ASSERT_TRUE(Raid());
    ASSERT_EQ(Raid()->m_nDailyAttackCount, 2);
    ASSERT_TRUE(Raid()->m_nAlreadyDailyRewardList.empty());
    const auto window = CUIManager::Instance().GetUI<CUIGuildRaid>();
    window->Open();
    const auto rewards = CUIManager::Instance().GetUI<CUIRewardPopup>();
    std::vector<std::vector<int>> taken;
    ASSERT_TRUE(RunUntil([&] {
        if (const auto popup = CUIManager::Instance().GetUI<CUIMessageCheckBoxPopup>(); popup && popup->IsOpen)
            popup->OnClickConfirm();
        if (rewards->IsOpen) {
            // Each popup is seen over several frames; the kill reward's comes last, with both taken.
            if (taken.empty() || taken.back() != Raid()->m_nAlreadyDailyRewardList)
                taken.push_back(Raid()->m_nAlreadyDailyRewardList);
            rewards->Close();
        }
        return window->IsOpen && !window->IsLocked();
    }));
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0], std::vector<int>{1});
    EXPECT_EQ(taken[1], (std::vector<int>{1, 2}));
    EXPECT_EQ(Local.Count("guild/raid/reward/daily"), 2);
    window->CloseUI();
}

// The team just fought goes into an empty slot at once and over a held one only once the player says yes, which
// replaces that team; the button names what it does. An empty slot has nothing to load.
TEST_F(GuildRaidAttackedTest, AnEmptySlotSavesAtOnceAHeldOneAsksFirstAndAnEmptyOneLoadsNothing) {
    ASSERT_TRUE(Send(CWebREQ_GuildRaidHistory()));
    ASSERT_TRUE(Send(CWebREQ_GuildRaidSaveDeckInfo()));
    Shared<CGuildRaidHistoryData> mine;
    for (const auto& [uid, row] : Raid()->BattleHistoryDic)
        if (row->UserUID == CPlayer::UserUID()) mine = row;
    ASSERT_TRUE(mine) << "the member has attacked";
    Raid()->m_nRaidHistoryUID = mine->GuildRaidHistoryUID;
    Raid()->m_SelectGradeTemplet = GuildTables::Instance().GetGuildRaidGradeTemplet(mine->ID);
    ASSERT_TRUE(Raid()->m_SelectGradeTemplet);
    const GuildRaidBossType kind = Raid()->m_SelectGradeTemplet->GroupID;
    ASSERT_FALSE(Raid()->GetBattleRecord(kind, 0));

    const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidDeckRecordPopup>();
    const auto confirm = [&] { return popup->GetNode()->FindByName("Confirm")->GetComponent<CUIButton>(); };
    const auto opens = [&](bool save) {
        popup->Open(save, kind);
        return RunUntil([&] { return popup->IsOpen; });
    };

    ASSERT_TRUE(opens(true));
    EXPECT_EQ(Shown(confirm()->GetNode()), GetML("SYS_GUILD_RAID_TEAM_RECORD_SAVE_BTN") + "|");
    EXPECT_TRUE(confirm()->IsInteractable());
    popup->OnClickConfirm();
    EXPECT_TRUE(Questions().empty()) << "an empty slot is saved without asking";
    ASSERT_TRUE(RunUntil([&] { return !popup->IsOpen; }));
    EXPECT_EQ(Local.Count("guild/raid/saveDeck"), 1);
    const auto saved = Raid()->GetBattleRecord(kind, 0);
    ASSERT_TRUE(saved) << "the saved teams were read again";

    ASSERT_TRUE(opens(true));
    EXPECT_EQ(Shown(confirm()->GetNode()), GetML("SYS_GUILD_RAID_TEAM_RECORD_OVERWRITE_BTN") + "|");
    popup->OnClickConfirm();
    Step(5);
    const auto asked = Questions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(Shown(asked.front()->GetNode()).find(GetML("SYS_GUILD_RAID_TEAM_RECORD_OVERWRITE_MSG")),
              std::string::npos);
    EXPECT_EQ(Local.Count("guild/raid/saveDeck"), 1) << "nothing is written over before the yes";
    asked.front()->OnClickConfirm();
    ASSERT_TRUE(RunUntil([&] { return !popup->IsOpen; }));
    EXPECT_EQ(Local.Count("guild/raid/saveDeck"), 2);
    ASSERT_TRUE(Raid()->GetBattleRecord(kind, 0));
    EXPECT_FALSE(Raid()->GetBattleRecord(kind, 1)) << "the held team was replaced, not joined";

    ASSERT_TRUE(opens(false));
    EXPECT_EQ(Shown(confirm()->GetNode()), GetML("SYS_GUILD_RAID_TEAM_RECORD_LOAD_BTN") + "|");
    EXPECT_TRUE(confirm()->IsInteractable());
    popup->OnClickToggle(1);
    EXPECT_FALSE(confirm()->IsInteractable()) << "the second slot is empty";
    popup->OnClickConfirm();
    Step(5);
    EXPECT_TRUE(Questions().empty());
    EXPECT_EQ(Local.Count("guild/raid/loadDeck"), 0);
    popup->CloseUI();
    ExpectAgreement();
}
