// The adventure licence's requests, failed in each way a network or a server fails: the player is told or the request
// is sent again, and afterwards the client's licence, bosses, title and crystals are the server's.

#include "features/progression/missions/mission_messages.h"
#include "player/contents/adventure_license.h"
#include "player/messages/adventure_messages.h"
#include "player/player.h"
#include "player/user/user_messages.h"
#include "request_faults.h"
#include "ui/adventure/license_popups.h"

#include <fmt/format.h>

namespace {

class LicenseFaults : public RequestFaultTest<LicenseFaults> {
protected:
    /// Each case is a new guest in the licence's first week: one boss worn out of entries, one beaten, one fresh.
    LicenseFaults() : RequestFaultTest("licence") {
        Local.PutInState(CPlayer::UserUID(), "adventure-license");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_AdventureInfo{}));
    }

public:
    using ServerTest::SignIn;

    /// Begins the case over in another state of the licence.
    void PutInState(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    /// Sends it with the fault armed and answers as a player who wants to go on would. False if the session ended.
    /// `onSent` does what the window does once the answer has come.
    template <class R>
    bool SendThrough(R request, const RequestFailure& failure, void (*onSent)() = nullptr) {
        const int restarts = Screen->Restarts;
        const bool sent = SendFailing(std::move(request), failure).sent;
        if (sent && onSent) onSent();
        if (!sent && Screen->Restarts == restarts) LoadAccount();
        return Screen->Restarts == restarts;
    }

    /// The licence, its bosses and the title worn, as the client holds them.
    static std::string Held() {
        const CAdventureLicense& license = CPlayer::AdventureLicense();
        std::string held = fmt::format("adventure {} exp {} level {} title {}\n", license.m_nAdventureID,
                                       license.m_nEXP, license.m_nDungeonLevel, CPlayer::SelectedUserTitleID());
        for (const auto& [id, state] : license.m_DungeonInfoDic)
            held += fmt::format("{}: {} hp, {} entries\n", id, state->m_nRemainHP, state->m_nEnterCount);
        return held;
    }

    void ExpectLicenseAgreement() {
        EXPECT_TRUE(Send(CWebREQ_AdventureInfo{}));
        const std::string held = Held();
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_AdventureInfo{}));
        EXPECT_EQ(held, Held());
        ExpectAgreement();
    }
};

struct LicenseRequest {
    const char* name;
    void (*walk)(LicenseFaults& test, const RequestFailure& failure);
};

class LicenseFault : public LicenseFaults,
                     public testing::WithParamInterface<std::tuple<LicenseRequest, RequestFailure>> {
public:
    static void OpenSpots(LicenseFaults& test, const RequestFailure& failure) {
        if (!test.SendThrough(CWebREQ_AdventureDungeonOpen{}, failure)) test.SignIn();
    }

    static void SubdueBoss(LicenseFaults& test, const RequestFailure& failure) {
        CWebREQ_AdventureDungeonSubjugation subdue;
        subdue.AdventureDungeonID = 7987101;
        if (!test.SendThrough(subdue, failure)) test.SignIn();
    }

    static void RenewSpots(LicenseFaults& test, const RequestFailure& failure) {
        if (!test.SendThrough(CWebREQ_AdventureDungeonRefresh{}, failure)) test.SignIn();
    }

    static void WearTitle(LicenseFaults& test, const RequestFailure& failure) {
        CWebREQ_UserChangeTitle wear;
        wear.TitleID = 7987302;
        if (!test.SendThrough(wear, failure, [] { CUIAdventureLicenseTitleSelectWindow::Wear(7987302); }))
            test.SignIn();
    }

    static void EndFailedChallenge(LicenseFaults& test, const RequestFailure& failure) {
        test.PutInState("adventure-license-challenge-failed");
        if (!test.SendThrough(CWebREQ_AdventureDungeonChallengeFail{}, failure)) test.SignIn();
    }

    static void TakeLevelRewards(LicenseFaults& test, const RequestFailure& failure) {
        CWebREQ_MissionTaskReward claim;
        claim.Type = MISSION_CATEGORY_TYPE::MCT_ADVENTURE_LEVEL;
        claim.TaskIDList = {7987501, 7987502};
        if (!test.SendThrough(claim, failure)) test.SignIn();
    }
};

const LicenseRequest LicenseRequests[] = {
    {"OpenSpots", LicenseFault::OpenSpots},
    {"SubdueBoss", LicenseFault::SubdueBoss},
    {"RenewSpots", LicenseFault::RenewSpots},
    {"WearTitle", LicenseFault::WearTitle},
    {"TakeLevelRewards", LicenseFault::TakeLevelRewards},
    {"EndFailedChallenge", LicenseFault::EndFailedChallenge},
};

TEST_P(LicenseFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
    ExpectLicenseAgreement();
}

INSTANTIATE_TEST_SUITE_P(AdventureLicense, LicenseFault,
                         testing::Combine(testing::ValuesIn(LicenseRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
