#include "ui/monad_gate/monad_gate_artifact_setting.h"

#include "data/modes/monad_gate_tables.h"
#include "engine/io/preferences.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "support/network_test.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

constexpr int64_t AccountUID = 4242;

struct MonadGateArtifactSettingTest : LobbyUITest {
    MonadGateArtifactSettingTest() {
        CPlayer::SetUserUID(AccountUID);
        Preferences().DeleteKey(LastStartKey());
        Service.Answer("monadGate/route/start", "{}");
    }
    ~MonadGateArtifactSettingTest() override {
        Preferences().DeleteKey(LastStartKey());
        CPlayer::SetUserUID(m_UID);
    }

    /// The day of the last start is the device's, one value for each account on it.
    static std::string LastStartKey() { return "MonadGateArtifactSetting_" + std::to_string(AccountUID); }

    /// Starts the first route with an empty party and no artifact, and waits for the popup to make way.
    void StartRoute() {
        const auto popup = Ui().GetUI<CUIMonadGateArtifactSettingPopup>();
        popup->Open(MakeShared<CharacterList>(4), MonadGateTables::Instance().GetMonadGateRouteTemplet(936101));
        Step();
        popup->OnClickExplorationStart();
        EXPECT_TRUE(StepUntilReally([&] { return !popup->IsOpen; }));
    }

    int64_t m_UID = CPlayer::UserUID();
};

TEST_F(MonadGateArtifactSettingTest, TheFirstStartOfADayIsKeptUnderTheAccountsKeyAndALaterOneThatDayLeavesIt) {
    StartRoute();
    const Json sent = Service.Last("monadGate/route/start");
    EXPECT_EQ(sent["RouteID"].AsInt64(), 936101);
    ASSERT_EQ(sent["CharIDList"].AsArray().size(), 4u);
    for (const Json& id : sent["CharIDList"].AsArray()) EXPECT_EQ(id.AsInt64(), 0) << "an empty place is sent as 0";
    EXPECT_TRUE(sent["ArtifactIDList"].AsArray().empty());

    const std::string first = Preferences().GetString(LastStartKey());
    ASSERT_FALSE(first.empty());

    StartRoute();
    EXPECT_EQ(Preferences().GetString(LastStartKey()), first);
}

}  // namespace
