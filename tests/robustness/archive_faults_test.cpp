// The archive's requests, failed in each way a network or a server fails: the player is told or the request is sent
// again, and afterwards the client's received relations, heroes' growth rewards and crystals are the server's.

#include "data/archive/archive_tables.h"
#include "features/archive/archive_manager.h"
#include "player/messages/archive_messages.h"
#include "player/player.h"
#include "request_faults.h"
#include "ui/archive/archive_character.h"
#include "ui/archive/archive_item.h"
#include "ui/archive/archive_main.h"
#include "ui/archive/archive_story.h"
#include "ui/framework/ui_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr int FairArea = 7850011;  // the harvest fair, ended before the clock's day: its stories are sold for gold
constexpr int FairStories[] = {78500111, 78500112, 78500113};

// The archive manager is a singleton that outlives a single test, so the constructor empties it
// and loads it again before the walk runs. A walk then fails one request, and
// ExpectArchiveAgreement compares what the client kept with what a new load brings.
class ArchiveFaults : public RequestFaultTest<ArchiveFaults> {
protected:
    ArchiveFaults() : RequestFaultTest("archive") {
        CArchiveManager::Instance().Release();
        EXPECT_TRUE(Send(CWebREQ_ArchiveInfo{}));
    }

    /// The relations the client holds as received.
    static std::string Received() {
        // One line of text stands for the whole state, so two moments compare with a single string
        // equality and a mismatch prints both sides. Anything left out of this text can't be
        // noticed by the comparison.
        std::string held;
        for (const auto relation : ArchiveTables::Instance().GetArchiveRelationTemplets().All())
            if (CArchiveManager::Instance().IsExistRelationReward(relation->ID))
                held += fmt::format("{} ", relation->ID);
        for (const auto& [hero, steps] : CArchiveManager::Instance().GetCharacterArchiveTypeDic())
            held += fmt::format("owed {}:{} ", hero, steps.size());
        for (const int story : FairStories)
            held += fmt::format("story {}:{} ", story, CArchiveManager::Instance().IsOpenEventDungeon(story));
        return held + fmt::format("growth {} weapons {}", CArchiveManager::Instance().CharRewardCount(),
                                  CArchiveManager::Instance().ArchiveItemRewardLevel(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON));
    }

    // The order matters: the client's state is written down before Release empties the manager.
    // Taken after the reload, it would compare the server's answer with itself and could not fail.
    void ExpectArchiveAgreement() {
        const std::string held = Received();
        CArchiveManager::Instance().Release();
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_ArchiveInfo{}));
        EXPECT_EQ(held, Received());
        ExpectAgreement();
    }
};

// Declared ahead because ArchiveRequest holds a pointer to a member of this class, while the class
// itself takes ArchiveRequest as part of its test parameter.
class ArchiveFault;

struct ArchiveRequest {
    const char* name;
    void (ArchiveFault::*walk)(const RequestFailure& failure);
};

class ArchiveFault : public ArchiveFaults,
                     public testing::WithParamInterface<std::tuple<ArchiveRequest, RequestFailure>> {
public:
    // Sends a request with the failure and then brings the client back to a usable state. A
    // restart calls for a new sign-in; a request that never got through calls for the account to
    // be read again. After a success nothing is reloaded, so the later comparison sees what the
    // client made of the answer by itself.
    template <class R>
    void Through(R request, const RequestFailure& failure) {
        const int restarts = Screen->Restarts;
        const bool sent = SendFailing(std::move(request), failure).sent;
        if (Screen->Restarts != restarts)
            SignIn();
        else if (!sent)
            LoadAccount();
    }

    // The constructor has already filled the manager, so it is emptied first; otherwise the
    // earlier load would hide an answer that was never applied.
    void LoadArchive(const RequestFailure& failure) {
        CArchiveManager::Instance().Release();
        Through(CWebREQ_ArchiveInfo{}, failure);
    }

    /// The fair's stories bought all at once from the story tab, as an ended event's card sells them.
    void BuyStories(const RequestFailure& failure) {
        const auto archive = CUIManager::Instance().GetUI<CUIArchiveMain>();
        archive->Open(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::STORY);
        EXPECT_TRUE(RunUntil([&] { return archive->IsOpen; }));
        const auto stories = archive->StoryTab();
        const auto fair = std::ranges::find(stories->EventEntries(), FairArea, &CArchiveStoryAreaScrollData::GetID);
        ASSERT_NE(fair, stories->EventEntries().end());
        // A copy, so that the purchase does not depend on an iterator into the tab's own list,
        // which may change while the request runs.
        const CArchiveStoryAreaScrollData entry = *fair;
        CallFailing(
            CWebREQ_ArchiveOpenEventStoryByGold::Path, [&] { stories->GridItem()->BuyArchiveEventStory(entry); },
            failure);
    }

    /// The weapons' first collection level, which a new account's first weapon reaches.
    void ClaimItem(const RequestFailure& failure) {
        const std::string path(CWebREQ_ArchiveItemReward::Path);
        Local.Inject({path, failure.kind, failure.value, 1});
        const auto archive = CUIManager::Instance().GetUI<CUIArchiveMain>();
        archive->Open(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::EQUIPMENT);
        EXPECT_TRUE(RunUntil([&] { return archive->IsOpen; }));
        // Restarts is a running count, so only a change from this value shows that the claim
        // itself led to a restart.
        const int restarts = Screen->Restarts;
        archive->ItemTab()->OnClickReward();
        (void)RunUntil([&] {
            Screen->PressAll(true);
            // The wait ends only when the screen is unblocked, the request has been counted at
            // least once and an outcome shows: the reward popup, a restart, or weapons at level 1.
            // Without the count, the wait could end before the claim had gone out.
            return !CUIManager::Instance().IsBlocked() && Local.Count(path) > 0 &&
                   (CUIManager::Instance().IsOpen("CUIRewardPopup") || Screen->Restarts != restarts ||
                    CArchiveManager::Instance().ArchiveItemRewardLevel(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON) == 1);
        });
        Step(30);
        // The fault is cleared before the sign-in and before the agreement check, whose own
        // requests must not meet it.
        Local.ClearFaults();
        TakeError("");
        if (Screen->Restarts != restarts) SignIn();
    }

    /// The claim as the relation tab makes it, with what the tab does once it has failed.
    void ClaimRelation(const RequestFailure& failure) {
        const std::string path(CWebREQ_ArchiveRelationReward::Path);
        Local.Inject({path, failure.kind, failure.value, 1});
        const auto relations = CUIManager::Instance().GetUI<CUIArchiveMain>();
        relations->Open(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::RELATION);
        EXPECT_TRUE(RunUntil([&] { return relations->IsOpen; }));
        const int restarts = Screen->Restarts;
        relations->RelationTab()->OnClickAllReward();
        (void)RunUntil([&] {
            Screen->PressAll(true);
            // The relation 9300001 held as received counts as an outcome even if no popup is open.
            return !CUIManager::Instance().IsBlocked() && Local.Count(path) > 0 &&
                   (CUIManager::Instance().IsOpen("CUIRewardPopup") || Screen->Restarts != restarts ||
                    CArchiveManager::Instance().IsExistRelationReward(9300001) ||
                    !Local.Count(std::string(CWebREQ_ArchiveInfo::Path)));
        });
        Step(30);
        Local.ClearFaults();
        TakeError("");
        if (Screen->Restarts != restarts) SignIn();
    }

    /// Every growth step the heroes have reached, claimed at once as the hero tab claims them.
    void ClaimGrowth(const RequestFailure& failure) {
        // There must be steps owed at the start, because the wait below takes an empty dictionary
        // as the sign that the claim went through.
        ASSERT_FALSE(CArchiveManager::Instance().GetCharacterArchiveTypeDic().empty());
        const std::string path(CWebREQ_ArchiveCharacterReward::Path);
        Local.Inject({path, failure.kind, failure.value, 1});
        const auto archive = CUIManager::Instance().GetUI<CUIArchiveMain>();
        archive->Open(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::CHARACTER);
        EXPECT_TRUE(RunUntil([&] { return archive->IsOpen; }));
        const int restarts = Screen->Restarts;
        bool told = false;
        archive->CharacterTab()->OnClickAllArchiveReawrd();
        (void)RunUntil([&] {
            // Gathered with |= so that one pressed dialog is remembered through later passes that
            // find none, and so that PressAll still runs on each pass after the first.
            told |= Screen->PressAll(true);
            return !CUIManager::Instance().IsBlocked() && Local.Count(path) > 0 &&
                   (CUIManager::Instance().IsOpen("CUIRewardPopup") || Screen->Restarts != restarts ||
                    CArchiveManager::Instance().GetCharacterArchiveTypeDic().empty());
        });
        Step(30);
        // The first sending counts as 1, so a count of 2 proves a retry. A count of 1 passes only
        // if a dialog was pressed. The count is not compared with an earlier value, so this path
        // must not have been counted before the click.
        EXPECT_TRUE(told || Local.Count(path) > 1)
            << path << ": the player heard nothing of the failure, and nothing was sent again";
        Local.ClearFaults();
        TakeError("");
        if (Screen->Restarts != restarts) SignIn();
    }
};

const ArchiveRequest ArchiveRequests[] = {
    {"ClaimGrowth", &ArchiveFault::ClaimGrowth},
    {"LoadArchive", &ArchiveFault::LoadArchive},
    {"ClaimItem", &ArchiveFault::ClaimItem},
    {"ClaimRelation", &ArchiveFault::ClaimRelation},
    // Paid in gold, for an event that has ended.
    {"BuyStories", &ArchiveFault::BuyStories},
};

// An ASSERT that fails inside a walk leaves only that walk, so the agreement check still runs and
// may report a second failure that follows from the first.
TEST_P(ArchiveFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    (this->*request.walk)(failure);
    ExpectArchiveAgreement();
}

// Combine pairs each of the five requests with each failure, so a new row in either table adds a
// whole set of cases.
INSTANTIATE_TEST_SUITE_P(Archive, ArchiveFault,
                         testing::Combine(testing::ValuesIn(ArchiveRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
