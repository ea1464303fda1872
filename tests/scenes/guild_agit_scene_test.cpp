/*
 * Enters the guild base through the scene manager and checks who takes the seats, where the raid
 * boss stands, when the back key works and what a refused shop request does. A test first hangs a
 * guild on the player's static data with JoinGuild, so that it is there when the scene fills its
 * seats, then calls Enter, which steps frames until the scene stands and the loading screen is
 * gone. The two tests that open the shop also connect a scripted service and register its answer
 * before entering. The fixture's destructor takes the guild away again, since that data outlives a
 * test.
 */
#include "scenes/guild_agit_scene.h"

#include "data/guild/guild_records.h"
#include "features/guild/guild.h"
#include "features/lobby/lobby_character_controller.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "net/wire/guild_records.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/character/character.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "ui/guild/guild_agit.h"
#include "ui/guild/guild_shop.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace {

class GuildAgitScene : public UITest {
protected:
    ~GuildAgitScene() override { CPlayer::Guild().m_MyGuildInfo = nullptr; }

    /// A guild of these members, by favourite character and costume.
    static void JoinGuild(const std::vector<std::pair<int, int>>& members) {
        // The order of the pairs becomes the order of the seats; an empty list gives a guild
        // without members, not a player without a guild.
        const auto guild = MakeShared<CGuildInfo>(WSGuildInfo{});
        for (const auto& [character, costume] : members) {
            const auto member = MakeShared<CGuildMemberInfo>();
            member->FavoriteCharacterID = character;
            member->CostumeID = costume;
            guild->m_MyGuildMemberList.push_back(member);
        }
        CPlayer::Guild().m_MyGuildInfo = guild;
    }

    Handle<CGuildAgitScene> Enter() {
        CSceneManager::Instance().LoadScene(SCENE_TYPE::GUILD_AGIT);
        // With an action waiting the hall window opens on the guild that the test made, asking no server for it.
        CSceneManager::Instance().AddSceneLoadAfterAction(SCENE_TYPE::GUILD_AGIT, {}, [](const std::string&) {});
        // The scene's instance and the end of the loading screen are asked for together, because
        // the scene can already exist while the loading screen still covers it.
        EXPECT_TRUE(RunUntil([] { return CGuildAgitScene::Instance() && !CLoadingScene::Instance(); }, 30))
            << "the guild base did not come up, or the loading screen stayed";
        Step(30);
        // Null when the wait above ran out, since an EXPECT does not stop the test; that is why
        // callers assert the handle before using it.
        return CGuildAgitScene::Instance();
    }

    // Counts sixty steps to the second: 10 seconds are 600 steps. The condition is asked before
    // each step, so one that already holds costs no frame, and once more after the last step.
    bool RunUntil(const std::function<bool()>& done, int seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }
};

TEST_F(GuildAgitScene, TheFirstMembersTakeTheSeatsAndAMemberInAnUnknownCostumeIsLeftOut) {
    // Five members for four seats: the second wears a costume that no table knows, and the fifth
    // finds no seat left.
    JoinGuild({{2000001, 0}, {2000002, 999999}, {2000003, 0}, {2000004, 0}, {2000005, 0}});
    const Handle<CGuildAgitScene> scene = Enter();
    ASSERT_TRUE(scene);
    const auto& seats = scene->GuildCharacters();
    ASSERT_EQ(seats.size(), 4u);
    EXPECT_EQ(seats[0]->GetID(), 2000001);
    // The member left out still uses up the second seat: the third member stays in the third seat
    // and does not move forward.
    EXPECT_FALSE(seats[1]->IsCharacter());
    EXPECT_EQ(seats[2]->GetID(), 2000003);
    EXPECT_EQ(seats[3]->GetID(), 2000004);
    EXPECT_TRUE(scene->IsBackEnabled);
    // The windows over the guild home drive its camera and its members as they do the lobby's.
    EXPECT_EQ(Ui().GetLobbyCamera(), scene->CameraController());
    EXPECT_TRUE(Ui().GetLobbyCamera());
    EXPECT_EQ(Ui().GetLobbyCharacters().value_or(std::vector<Handle<CLobbyCharacterController>>{}).size(), 4u);

    CGuildMemberInfo member;
    member.FavoriteCharacterID = 2000001;
    member.FusionCharID = 2000002;
    // The fused character goes before the favourite one, and an unknown costume turns the answer
    // into 0, whatever the two IDs are.
    EXPECT_EQ(CGuildAgitScene::GetMemberCharacterID(member), 2000002);
    member.CostumeID = 999999;
    EXPECT_EQ(CGuildAgitScene::GetMemberCharacterID(member), 0);
}

TEST_F(GuildAgitScene, TheRaidBossStandsWhereItsRowSaysOrAtTheOriginWhenThePositionIsShort) {
    JoinGuild({});
    const Handle<CGuildAgitScene> scene = Enter();
    ASSERT_TRUE(scene);
    CGuildRaidTemplet raid;
    raid.BossModelID = 2000006;
    raid.BossLocalPositionStr = "1, 0.5, -2";
    raid.BossLocalScaleStr = "2,2,2";
    raid.BossRotationY = 90;
    scene->SetRaidBoss(raid);
    Step();
    const Handle<CCharacter> boss = scene->RaidMainBoss()->Character();
    ASSERT_TRUE(boss);
    // The text is split at its commas, with or without spaces after them: "1, 0.5, -2" becomes (1,
    // 0.5, -2).
    EXPECT_EQ(boss->GetNode()->LocalPosition(), Vec3(1, 0.5f, -2));
    EXPECT_EQ(boss->GetNode()->LocalScale(), Vec3(2));

    // The same boss again changes nothing; another with a two-part position stands at the origin.
    boss->GetNode()->SetLocalPosition(Vec3(5));
    // The node was just moved by hand to (5, 5, 5); had the second call placed the boss again, it
    // would be back at (1, 0.5, -2).
    scene->SetRaidBoss(raid);
    EXPECT_EQ(scene->RaidMainBoss()->Character()->GetNode()->LocalPosition(), Vec3(5));
    raid.BossModelID = 2000007;
    raid.BossLocalPositionStr = "1, 2";
    raid.BossLocalScaleStr = "";
    scene->SetRaidBoss(raid);
    Step();
    ASSERT_TRUE(scene->RaidMainBoss()->Character());
    EXPECT_EQ(scene->RaidMainBoss()->GetID(), 2000007);
    EXPECT_EQ(scene->RaidMainBoss()->Character()->GetNode()->LocalPosition(), Vec3(0));
    EXPECT_EQ(scene->RaidMainBoss()->Character()->GetNode()->LocalScale(), Vec3(1));
}

TEST_F(GuildAgitScene, TheBackKeyWaitsWhileTheCameraTravelsToAPlace) {
    // The shop asks for its goods when it opens.
    const auto screen = MakeShared<RecordingScreen>();
    ScriptedService service;
    CNetwork::Instance()->Screen = screen;
    service.Connect();
    CNetwork::Instance()->SetLogin("test-session", 0);
    CNetwork::Instance()->HttpGame().SetConnect();
    // An empty list of goods is still a successful answer, so the shop opens and the camera keeps
    // its course.
    service.Answer("shop/guild/info", R"({"GuildShopInfo":[]})");
    JoinGuild({});
    const Handle<CGuildAgitScene> scene = Enter();
    ASSERT_TRUE(scene);
    scene->OpenGuildType(GuildAgitMenuType::Shop);
    // Asked without a step in between: the key is switched off within the call, before the camera
    // has moved at all.
    EXPECT_FALSE(scene->IsBackEnabled);
    EXPECT_EQ(scene->MenuType(), GuildAgitMenuType::Shop);
    EXPECT_TRUE(RunUntil([&] { return scene->IsBackEnabled; }, 10)) << "the camera never arrived";

    scene->OpenGuildType(GuildAgitMenuType::Monolith, true);
    EXPECT_TRUE(RunUntil([&] { return scene->IsBackEnabled; }, 10));
}

TEST_F(GuildAgitScene, AShopWhoseGoodsDidNotComeSendsTheCameraBackToTheHallAndItsBuildings) {
    const auto screen = MakeShared<RecordingScreen>();
    ScriptedService service;
    CNetwork::Instance()->Screen = screen;
    service.Connect();
    CNetwork::Instance()->SetLogin("test-session", 0);
    CNetwork::Instance()->HttpGame().SetConnect();
    // The same request as in the test before, now refused with a code, which should come back in
    // the message to the player.
    service.Answer("shop/guild/info", ServiceReply::Code(1234));
    JoinGuild({});
    const Handle<CGuildAgitScene> scene = Enter();
    ASSERT_TRUE(scene);
    const Handle<CUIGuildAgit> hall = Ui().GetUI<CUIGuildAgit>();
    ASSERT_TRUE(hall && hall->IsOpen);
    const Handle<Node> buildings = hall->GetNode()->FindByName("Buildings");
    ASSERT_TRUE(buildings);
    hall->OnClickShopButton();
    // The click itself hides the buildings, ahead of any answer, so the refusal has to bring them
    // back.
    EXPECT_FALSE(buildings->IsActive());
    // The player is told of the refusal and closes the message; no shop opens.
    std::vector<std::string> logged;
    const auto back = [&] {
        return scene->IsBackEnabled &&
               scene->CameraController()->CameraMode() == CLobbyCameraController::CAMERA_MODE::GUILD_AGIT;
    };
    // Goes on until the refusal was reported and the camera is back, for at most 600 frames, which
    // is ten seconds. Either may come first, so neither alone ends the loop.
    for (int frame = 0; frame < 600 && (logged.empty() || !back()); ++frame) {
        screen->PressAll(true);
        // A step throws when an error was reported to the player. Catching it here keeps the
        // frames going, so that the camera can finish its way back, and saves the text for the
        // check below.
        try {
            Step();
        } catch (const DriveFailure& failure) {
            logged.push_back(failure.what());
        }
    }
    EXPECT_THAT(logged, testing::ElementsAre(testing::HasSubstr("Code : 1234")));
    EXPECT_TRUE(back());
    EXPECT_FALSE(Ui().IsOpen<CUIGuildShop>());
    EXPECT_TRUE(buildings->IsActive());
}

TEST_F(GuildAgitScene, TheMembersStayInTheirSeats) {
    JoinGuild({{2000001, 0}, {2000002, 0}});
    const Handle<CGuildAgitScene> scene = Enter();
    ASSERT_TRUE(scene);
    const auto heights = [&] {
        std::vector<float> feet;
        // Empty seats are passed over, so the list holds one height for each member who really
        // stands there.
        for (const auto& seat : scene->GuildCharacters())
            if (seat && seat->Character()) feet.push_back(seat->Character()->GetNode()->Position().y);
        return feet;
    };
    const std::vector<float> before = heights();
    // Without this count two empty lists would agree, and the loop at the end would compare
    // nothing.
    ASSERT_EQ(before.size(), 2u);
    Step(180);
    const std::vector<float> after = heights();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_NEAR(after[i], before[i], 0.01f) << "member " << i << " sank";
}

}  // namespace
