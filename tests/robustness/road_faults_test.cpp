// Each request of the road, failed in each way a network or a server fails: the player is told or the request is sent
// again, the game goes on, and afterwards the client holds what the server holds.

#include "account/platform/qn_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "data/dungeons/stage_tables.h"
#include "engine/io/preferences.h"
#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "features/event_dungeons/event_boss_messages.h"
#include "features/events/event_game_messages.h"
#include "features/events/event_hub_messages.h"
#include "features/friends/friend_messages.h"
#include "features/guild/guild_messages.h"
#include "features/irregular/irregular_messages.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/recruit/recruit_data.h"
#include "features/recruit/recruit_messages.h"
#include "features/remains/remains_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "features/tutorial/tutorial_manager.h"
#include "net/account/login_messages.h"
#include "net/project_setting.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/characters/supporter_data.h"
#include "player/mailbox.h"
#include "player/messages/adventure_messages.h"
#include "player/messages/archive_messages.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/messages/exploration_messages.h"
#include "player/messages/facility_messages.h"
#include "player/messages/gift_messages.h"
#include "player/messages/singularity_messages.h"
#include "player/messages/synchro_messages.h"
#include "player/messages/world_boss_messages.h"
#include "player/user/attendance_messages.h"
#include "player/user/mail_messages.h"
#include "player/user/user_info_messages.h"
#include "player/user/user_messages.h"
#include "server/server_test.h"

#include <gmock/gmock.h>

#include <set>

namespace {

constexpr int FirstStage = 100101;
constexpr int FirstArea = 1001;
/// The first-purchase offer, which the lobby advertises once.
constexpr int FirstPurchaseProduct = 350001;
/// The standing banner, with a free draw each day, and a selection banner of five ten-draws.
constexpr int StandingBanner = 7600001;
constexpr int OpenSelection = 7600006;

struct Failure {
    const char* name;
    FaultKind kind;
    int value;
    /// How many attempts in a row fail, and whether the player then declines to send it again.
    int times = 1;
    bool declined = false;
};

/// Refused before it is carried out, dropped after the server has kept it, a server error, and an answer that is not
/// one.
constexpr Failure Failures[] = {
    {"Refused", FaultKind::HangUp, 0},
    {"DroppedAfterCommit", FaultKind::Drop, 0},
    {"ServerError", FaultKind::Status, 500},
    {"Garbage", FaultKind::Garbage, 0},
};

/// Kept by the server and lost on the way back each time it is sent, until the player declines to send it again.
constexpr Failure LostAndDeclined{"LostAndDeclined", FaultKind::Drop, 0, 10, true};

struct RoadWalks;

class RoadFaults : public ServerTest {
    friend struct RoadWalks;

protected:
    /// The cases of a process share one server, each as a new guest of its own: the server's start would cost more
    /// than most of them.
    RoadFaults() : ServerTest(SharedServer(), fmt::format("road guest {}", ++Guests)) {}

    static void TearDownTestSuite() { SharedServer().reset(); }

    static std::shared_ptr<ServerProcess>& SharedServer() {
        static std::shared_ptr<ServerProcess> server;
        if (!server) server = std::make_shared<ServerProcess>();
        return server;
    }

    static inline int Guests = 0;

    std::string Hero() const { return std::to_string(CPlayer::CharacterInventory().Datas.begin()->first); }

    CWebREQ_DungeonStart Start() const {
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = FirstStage;
        start.Deck.CharList = {Hero(), "0", "0", "0"};
        return start;
    }

    static CWebREQ_DungeonComplete Complete() {
        CWebREQ_DungeonComplete complete;
        complete.PlayTime = WonPlayTime;
        complete.DungeonID = FirstStage;
        complete.IsClear = 1;
        complete.CompleteMissionList = {1, 1, 0};
        return complete;
    }

    /// Wins the stage with all three of its stars.
    void ClearWithEveryStar(int stage) {
        CWebREQ_DungeonStart start = Start();
        start.DungeonID = stage;
        EXPECT_TRUE(Send(start));
        CWebREQ_DungeonComplete complete = Complete();
        complete.DungeonID = stage;
        complete.CompleteMissionList = {1, 1, 1};
        EXPECT_TRUE(Send(complete));
    }

    /// Sends it with the fault armed, and answers what the player is asked as a player who wants to go on would:
    /// yes to a retry, and the button of a message. False if that ended the session.
    template <class R>
    bool SendThrough(R request, NetworkServiceType service, const std::string& path, const Failure& failure) {
        const int before = Local.Count(path);
        const int restarts = Screen->Restarts;
        Local.Inject({path, failure.kind, failure.value, 1});
        const auto sent = CNetwork::Request(service, std::move(request));

        bool told = false;
        EXPECT_TRUE(RunUntil([&] {
            told |= Screen->PressAll(true);
            return sent.IsDone();
        })) << path
            << " did not end";
        const bool retried = Local.Count(path) - before > 1;
        EXPECT_TRUE(told || retried) << "the player heard nothing of the failure, and nothing was sent again";
        if (!sent) EXPECT_TRUE(told) << "a request that failed in silence";
        LastAnswered = bool(sent);
        Local.ClearFaults();
        TakeError("");
        // A failure that the connection cannot mend may end the session, and the game starts again from its title.
        return Screen->Restarts == restarts;
    }

    template <class R>
    bool SendThrough(R request, const Failure& failure) {
        return SendThrough(std::move(request), NetworkServiceType::GameService, std::string(R::Path), failure);
    }

    /// Reports a won first stage as the battle does, which writes the clear into the progress before it is sent, with
    /// the fault armed when there is one. Answers the player's questions as `SendThrough` does, unless the failure
    /// has the player decline. False if that ended the session.
    bool ReportClear(CDungeonScene& scene, const Failure* failure) {
        const std::string path(CWebREQ_DungeonComplete::Path);
        const int before = Local.Count(path);
        const int restarts = Screen->Restarts;
        if (failure) Local.Inject({path, failure->kind, failure->value, failure->times});
        scene.DungeonTemplet = StageTables::Instance().GetDungeonTemplet(FirstStage);
        scene.FinishType = FINISH_TYPE::CLEAR;
        scene.TimeTotalPlay = float(WonPlayTime) / 1000.0f;  // as long as the battle took
        scene.RequestDungeonComplete();
        // The report, what is sent again, and what the client reads afresh after a failure.
        bool told = false;
        EXPECT_FALSE(RunUntil(
            [&] {
                told |= Screen->PressAll(!failure || !failure->declined);
                return false;
            },
            // Long enough for the connection's own attempts to be made.
            20));
        EXPECT_GT(Local.Count(path), before) << "nothing was reported";
        if (failure) EXPECT_TRUE(told || Local.Count(path) - before > 1) << "the player heard nothing of the failure";
        Local.ClearFaults();
        TakeError("");
        return Screen->Restarts == restarts;
    }

    /// The first stage's clear and stars, and whether the next one is open.
    static std::string StageProgress() {
        CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
        const Shared<CDungeonData> stage = dungeons.GetDungeonData(FirstStage);
        std::string held = "first stage ";
        if (!stage) {
            held += "closed";
        } else {
            held += stage->IsClear() ? "cleared with stars" : "not cleared with stars";
            for (const uint8_t star : stage->MissionClears().value_or(std::vector<uint8_t>()))
                held += fmt::format(" {}", int(star));
        }
        return held + (dungeons.GetDungeonData(FirstStage + 1) ? ", next open" : ", next closed");
    }

    /// Fails unless the stage progress that the client holds is what the server gives, and says what that is.
    std::string ExpectStageAgreement() {
        const std::string held = StageProgress();
        EXPECT_TRUE(Send(CWebREQ_DungeonInfo()));
        const std::string kept = StageProgress();
        EXPECT_EQ(held, kept);
        return kept;
    }

    /// The level, the options, the lent characters and the battle power that the server was told, which the account's
    /// own comparison leaves out.
    static std::set<std::string> Settings() {
        std::set<std::string> held{fmt::format("battle power {}", CPlayer::CharacterInventory().UserBattlePower),
                                   fmt::format("level {}", CPlayer::UserLevel())};
        for (const auto& [type, value] : CPlayer::UserOptionDic)
            held.insert(fmt::format("option {}: {}", int(type), value));
        for (const auto& [element, supporter] : CPlayer::MySupporterDic) {
            if (supporter && supporter->CharUID != 0)
                held.insert(fmt::format("supporter {}: {}", int(element), supporter->CharUID));
        }
        return held;
    }

    /// Lets the requests that the last answer set off, such as the report of a level gained, come back.
    void Settle() {
        EXPECT_FALSE(RunUntil([] { return false; }, 2));
    }

    /// Whether the last request sent through a fault came to an answer in the end.
    bool LastAnswered = false;

    /// Signs in again if the failure ended the session, as the title would.
    void GoOn(bool inSession) {
        if (!inSession) SignIn();
    }
};

struct RoadRequest {
    const char* name;
    /// Sends the request with the fault, and carries on from there to the end of that part of the road.
    void (*walk)(RoadFaults& test, const Failure& failure);
};

/// Each part of the road, a friend of the fixture so that it reaches its helpers.
struct RoadWalks {
    static void SignIn(RoadFaults& test, const Failure& failure) {
        CWebREQ_LoginTemp login;
        login.AccessToken = test.Guest;
        test.SendThrough(login, NetworkServiceType::IdentityService, std::string(CWebREQ_LoginTemp::Path), failure);
        // Whatever came of it, the title signs in again.
        test.SignIn();
    }

    /// One step of the account's loading after the sign-in fails.
    template <class Step>
    static void LoadAccount(RoadFaults& test, const Failure& failure) {
        test.Local.Inject({std::string(Step::Path), failure.kind, failure.value, 1});
        const auto loaded = std::make_shared<bool>();
        CNetwork::Instance()->RequestUserInfo([loaded] { *loaded = true; });
        bool told = false;
        const int restarts = test.Screen->Restarts;
        EXPECT_TRUE(test.RunUntil([&] {
            told |= test.Screen->PressAll(true);
            return *loaded || told || test.Screen->Restarts > restarts;
        })) << "the account did not load, and the player heard nothing";
        test.Settle();
        test.Local.ClearFaults();
        test.TakeError("");
        test.GoOn(*loaded);
    }

    static void Lobby(RoadFaults& test, const Failure& failure) {
        test.GoOn(test.SendThrough(CWebREQ_UserLobby(), failure));
    }

    static void SkipTutorial(RoadFaults& test, const Failure& failure) {
        CWebREQ_UserTutorialStep step;
        step.TutorialID = CTutorialManager::TUTORIAL_STEP_DUNGEON_START;
        test.GoOn(test.SendThrough(step, failure));
    }

    static void StartStage(RoadFaults& test, const Failure& failure) {
        test.GoOn(test.SendThrough(test.Start(), failure));
    }

    static void CompleteStage(RoadFaults& test, const Failure& failure) {
        // The lobby reads the progress before a stage can be chosen.
        EXPECT_TRUE(test.Send(CWebREQ_DungeonInfo()));
        const Handle<CDungeonScene> scene = test.Spawn<CDungeonScene>();
        EXPECT_TRUE(test.Send(test.Start()));
        const bool inSession = test.ReportClear(*scene, &failure);
        // What the server paid for a report that it kept is on the client too, before the account is read again.
        if (inSession) {
            const std::set<std::string> settings = test.Settings();
            test.ExpectAgreement();
            EXPECT_THAT(settings, testing::ContainerEq(test.Settings()));
        }
        test.GoOn(inSession);
        if (test.ExpectStageAgreement().ends_with("next closed"))
            EXPECT_NE(Preferences().GetInt("NewOpenedDungeonID"), FirstStage + 1)
                << "the story window announces a stage that is closed";
        // The stage played again and won is cleared on both sides.
        EXPECT_TRUE(test.Send(test.Start()));
        EXPECT_TRUE(test.ReportClear(*scene, nullptr));
        const std::string kept = test.ExpectStageAgreement();
        EXPECT_THAT(kept, testing::StartsWith("first stage cleared"));
        EXPECT_THAT(kept, testing::EndsWith("next open"));
    }

    static void SaveDeck(RoadFaults& test, const Failure& failure) {
        CWebREQ_UserDeckUpdate save;
        save.DeckList.push_back({.Num = 1, .CharList = {test.Hero(), "0", "0", "0"}});
        test.GoOn(test.SendThrough(save, failure));
    }

    static void OpenMail(RoadFaults& test, const Failure& failure) {
        test.GoOn(test.SendThrough(CWebREQ_MailInfo(CMailbox::NormalMail, 1), failure));
    }

    static void TakeMail(RoadFaults& test, const Failure& failure) {
        const auto mails = test.Send(CWebREQ_MailInfo(CMailbox::NormalMail, 1));
        ASSERT_TRUE(mails.Result());
        CWebREQ_MailGetItem take;
        for (const WSMailData& mail : mails->MailList.value_or(std::vector<WSMailData>{}))
            take.MailList.push_back(std::to_string(mail.MailUID));
        ASSERT_FALSE(take.MailList.empty()) << "a new account has its welcome mail";
        test.GoOn(test.SendThrough(take, failure));
    }

    static void ReportLevelUp(RoadFaults& test, const Failure& failure) {
        // The experience of a few clears, which the server has counted and the client reports as a new level.
        test.Local.GrantUserExp(CPlayer::UserUID(), 260);
        test.LoadAccount();
        CWebREQ_UserLevelUp report;
        report.Level = CPlayer::UserLevel();
        report.PrevLevel = 1;
        ASSERT_GT(report.Level, report.PrevLevel);
        test.GoOn(test.SendThrough(report, failure));
    }

    static void UpdateOptions(RoadFaults& test, const Failure& failure) {
        CWebREQ_OptionUpdate update;
        update.UserOptionTypeList = {{int(USER_OPTION_TYPE::NOTI_AGREE), 1},
                                     {int(USER_OPTION_TYPE::NOTI_NIGHT_AGREE), 0}};
        test.GoOn(test.SendThrough(update, failure));
    }

    static void RegisterSupporters(RoadFaults& test, const Failure& failure) {
        const auto& hero = CPlayer::CharacterInventory().Datas.begin()->second;
        CWebREQ_FriendSupporterRegister save;
        save.CharList.push_back(
            {.CharUID = test.Hero(), .Type = int(hero->Element()), .BattlePower = hero->BattlePower()});
        test.GoOn(test.SendThrough(save, failure));
    }

    static void TakeSupporterPoints(RoadFaults& test, const Failure& failure) {
        test.GoOn(test.SendThrough(CWebREQ_FriendSupporterPointGet(), failure));
    }

    static void IgnoreShopOffer(RoadFaults& test, const Failure& failure) {
        test.GoOn(test.SendThrough(CWebREQ_ShopIgnore(), failure));
    }

    /// The day's check-in that the lobby takes.
    static void CheckIn(RoadFaults& test, const Failure& failure) {
        CWebREQ_AttendanceReward checkIn;
        checkIn.Day = 1;
        test.GoOn(test.SendThrough(checkIn, failure));
    }

    static void CheckStorySkipDay(RoadFaults& test, const Failure& failure) {
        test.GoOn(test.SendThrough(CWebREQ_StorySkipDayCheck(), failure));
    }

    /// What the title and the lobby read, which changes nothing on the server.
    template <class Load, NetworkServiceType Service = NetworkServiceType::GameService>
    static void Read(RoadFaults& test, const Failure& failure) {
        Load load;
        if constexpr (requires { load.MarketType; }) load.MarketType = CProjectSetting::MARKET;
        if constexpr (requires { load.Version; }) load.Version = CQNManager::VersionData();
        if constexpr (requires { load.AccessToken; }) load.AccessToken = test.Guest;
        test.GoOn(test.SendThrough(load, Service, std::string(Load::Path), failure));
    }

    static void ReadSentFriendRequests(RoadFaults& test, const Failure& failure) {
        CWebREQ_FriendRequestList sent;
        sent.Request = CWebREQ_FriendRequestList::Sent;
        test.GoOn(test.SendThrough(sent, failure));
    }

    static void ReportBattlePower(RoadFaults& test, const Failure& failure) {
        CWebREQ_UserBattlePower report;
        report.BattlePower = CPlayer::CharacterInventory().GetBattlePowerAllCharacter();
        ASSERT_NE(report.BattlePower, CPlayer::CharacterInventory().UserBattlePower) << "nothing new to report";
        // As the lobby does, the sum counts as told once the answer has come.
        const bool inSession = test.SendThrough(report, failure);
        if (inSession && test.LastAnswered) CPlayer::CharacterInventory().SetBattlePower(report.BattlePower);
        test.GoOn(inSession);
    }

    /// Looks at the arena as the lobby does, and waits until it is settled, the player has been told, or the session
    /// has ended.
    static bool SettleArena(RoadFaults& test, bool manual) {
        CPVPManager& arena = CPVPManager::Instance();
        const int restarts = test.Screen->Restarts;
        bool told = false;
        arena.Initialize(manual, {});
        EXPECT_TRUE(test.RunUntil([&] {
            told |= test.Screen->PressAll(true);
            return CPVPManager::Instance().IsInitialized || told || test.Screen->Restarts > restarts;
        })) << "the arena did not settle, and the player heard nothing";
        test.Settle();
        return test.Screen->Restarts == restarts;
    }

    /// The first look at the arena sends the main team as the defence team.
    static void SaveDefenceTeam(RoadFaults& test, const Failure& failure) {
        const std::string path(CWebREQ_PVPDeckUpdate::Path);
        test.Local.Inject({path, failure.kind, failure.value, 1});
        const int before = test.Local.Count(path);
        const bool inSession = SettleArena(test, true);
        test.Local.ClearFaults();
        test.TakeError("");
        EXPECT_GT(test.Local.Count(path), before) << "no defence team was sent";
        test.GoOn(inSession);

        // The next lobby looks again unless the arena is settled; then the server defends with the client's team.
        ASSERT_TRUE(SettleArena(test, false));
        const Shared<CCharacterDeck> defence = CPlayer::Deck().m_PVPDefenceDeck;
        ASSERT_TRUE(defence) << "the client has no defence team";
        const auto arena = test.Send(CWebREQ_PVPInfo());
        ASSERT_TRUE(arena.Result());
        ASSERT_EQ(arena->PVPDeckList.size(), 1u) << "the server has no defence team";
        EXPECT_EQ(arena->PVPDeckList.front().CharList, defence->GetDeckData().CharList);
        // The server reckons the team's power itself rather than take the client's figure.
        EXPECT_GT(arena->PVPDeckList.front().BattlePower, 0);
    }

    static void AdvertiseOnce(RoadFaults& test, const Failure& failure) {
        CWebREQ_ShopPopupRegister advert;
        advert.ProductID = FirstPurchaseProduct;
        test.GoOn(test.SendThrough(advert, failure));
    }

    static void DrawFree(RoadFaults& test, const Failure& failure) {
        CWebREQ_Recruit draw;
        draw.GroupID = StandingBanner;
        draw.RecruitBuyType = int(RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY);
        test.GoOn(test.SendThrough(draw, failure));
    }

    /// Takes the ten heroes that a selection banner offers.
    static void TakeSelection(RoadFaults& test, const Failure& failure) {
        CWebREQ_RecruitSelectionInfo offer;
        offer.GroupID = OpenSelection;
        ASSERT_TRUE(test.Send(offer));
        CWebREQ_RecruitSelectionConfirm take;
        take.GroupID = OpenSelection;
        test.GoOn(test.SendThrough(take, failure));
    }

    static void TakeStarReward(RoadFaults& test, const Failure& failure) {
        // Six stars reach the area's first step.
        for (const int stage : {FirstStage, FirstStage + 1}) test.ClearWithEveryStar(stage);
        CWebREQ_AreaReward take;
        take.AreaID = FirstArea;
        take.RewardNumList = {0};
        test.GoOn(test.SendThrough(take, failure));
    }
};

const RoadRequest Road[] = {
    {"SignIn", RoadWalks::SignIn},
    {"LoadAccount", RoadWalks::LoadAccount<CWebREQ_UserInfo>},
    {"LoadAssets", RoadWalks::LoadAccount<CWebREQ_UserAsset>},
    {"LoadCharacters", RoadWalks::LoadAccount<CWebREQ_UserCharacter>},
    {"LoadItems", RoadWalks::LoadAccount<CWebREQ_UserItem>},
    {"LoadRest", RoadWalks::LoadAccount<CWebREQ_UserEtc>},
    {"LoadTutorial", RoadWalks::LoadAccount<CWebREQ_TutorialInfo>},
    {"Lobby", RoadWalks::Lobby},
    {"SkipTutorial", RoadWalks::SkipTutorial},
    {"StartStage", RoadWalks::StartStage},
    {"CompleteStage", RoadWalks::CompleteStage},
    {"SaveDeck", RoadWalks::SaveDeck},
    {"OpenMail", RoadWalks::OpenMail},
    {"TakeMail", RoadWalks::TakeMail},
    {"ReportLevelUp", RoadWalks::ReportLevelUp},
    {"TakeStarReward", RoadWalks::TakeStarReward},
    {"UpdateOptions", RoadWalks::UpdateOptions},
    {"RegisterSupporters", RoadWalks::RegisterSupporters},
    {"TakeSupporterPoints", RoadWalks::TakeSupporterPoints},
    {"IgnoreShopOffer", RoadWalks::IgnoreShopOffer},
    {"CheckStorySkipDay", RoadWalks::CheckStorySkipDay},
    {"ReportBattlePower", RoadWalks::ReportBattlePower},
    {"SaveDefenceTeam", RoadWalks::SaveDefenceTeam},
    {"AdvertiseOnce", RoadWalks::AdvertiseOnce},
    {"CheckIn", RoadWalks::CheckIn},
    {"DrawFree", RoadWalks::DrawFree},
    {"TakeSelection", RoadWalks::TakeSelection},
    // The reads of the title and the lobby.
    {"CheckVersion", RoadWalks::Read<CWebREQ_VersionCheck, NetworkServiceType::IdentityService>},
    {"ListAccounts", RoadWalks::Read<CWebREQ_AccountList, NetworkServiceType::IdentityService>},
    {"CheckMaintenance", RoadWalks::Read<CWebREQ_Maintenance, NetworkServiceType::IdentityService>},
    {"ReadNotices", RoadWalks::Read<CWebREQ_NotifyInfo>},
    {"ReadPve", RoadWalks::Read<CWebREQ_PveInfo>},
    {"ReadDungeons", RoadWalks::Read<CWebREQ_DungeonInfo>},
    {"ReadSideStories", RoadWalks::Read<CWebREQ_SideStoryInfo>},
    {"ReadRemains", RoadWalks::Read<CWebREQ_RemainsInfo>},
    {"ReadEvents", RoadWalks::Read<CWebREQ_EventInfo>},
    {"ReadAttendance", RoadWalks::Read<CWebREQ_AttendanceInfo>},
    {"ReadMissions", RoadWalks::Read<CWebREQ_MissionInfo>},
    {"ReadFacilities", RoadWalks::Read<CWebREQ_FacilityInfo>},
    {"ReadExploration", RoadWalks::Read<CWebREQ_ExplorationInfo>},
    {"ReadGifts", RoadWalks::Read<CWebREQ_GiftInfo>},
    {"ReadSynchro", RoadWalks::Read<CWebREQ_SynchroInfo>},
    {"ReadAdventure", RoadWalks::Read<CWebREQ_AdventureInfo>},
    {"ReadMonadGate", RoadWalks::Read<CWebREQ_MonadGateInfo>},
    {"ReadSingularity", RoadWalks::Read<CWebREQ_SingularityInfo>},
    {"ReadShop", RoadWalks::Read<CWebREQ_ShopInfo>},
    {"ReadShopNotices", RoadWalks::Read<CWebREQ_ShopNotiInfo>},
    {"ReadEventBoss", RoadWalks::Read<CWebREQ_EventBossInfo>},
    {"ReadWorldBoss", RoadWalks::Read<CWebREQ_WorldBossInfo>},
    {"ReadFriends", RoadWalks::Read<CWebREQ_FriendInfo>},
    {"ReadReceivedFriendRequests", RoadWalks::Read<CWebREQ_FriendRequestList>},
    {"ReadSentFriendRequests", RoadWalks::ReadSentFriendRequests},
    {"ReadRecruits", RoadWalks::Read<CWebREQ_RecruitInfo>},
    {"ReadGuild", RoadWalks::Read<CWebREQ_GuildInfo>},
    {"ReadArena", RoadWalks::Read<CWebREQ_PVPInfo>},
    {"ReadIrregular", RoadWalks::Read<CWebREQ_IrregularInfo>},
    {"ReadChaseLog", RoadWalks::Read<CWebREQ_IrregularChaseLog>},
    {"ReadArchive", RoadWalks::Read<CWebREQ_ArchiveInfo>},
    {"ReadEventHub", RoadWalks::Read<CWebREQ_EventUIInfo>},
};

class RoadFault : public RoadFaults, public testing::WithParamInterface<std::tuple<RoadRequest, Failure>> {};

TEST_P(RoadFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
    // The road goes on from there: a clear of the first stage is paid as usual.
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    EXPECT_TRUE(Send(Start()));
    EXPECT_TRUE(Send(Complete()));
    EXPECT_GT(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    Settle();
    const std::set<std::string> settings = Settings();
    ExpectAgreement();
    EXPECT_THAT(settings, testing::ContainerEq(Settings()));
}

TEST_F(RoadFaults, AKeptReportThatThePlayerDoesNotSendAgainLeavesBothSidesAgreed) {
    const std::string path(CWebREQ_DungeonComplete::Path);
    const int before = Local.Count(path);
    RoadWalks::CompleteStage(*this, LostAndDeclined);
    EXPECT_GT(Local.Count(path) - before, 2) << "the report was not sent again";
}

INSTANTIATE_TEST_SUITE_P(Road, RoadFault, testing::Combine(testing::ValuesIn(Road), testing::ValuesIn(Failures)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
