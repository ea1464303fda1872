// The collection archive: what the account has collected and which of its rewards it has received.

#include "data/archive/archive_tables.h"
#include "player/messages/archive_messages.h"
#include "server/handler.h"
#include "server/states.h"

#include <algorithm>
#include <set>

namespace {

struct ArchiveRewardRecord {
    std::vector<int> Relations;  ///< Received relation rewards, in the order they were claimed.
    REFLECT(ArchiveRewardRecord, Relations)
};

bool OwnsEveryone(Account& account, const std::vector<int>& characterIDs) {
    return std::ranges::all_of(characterIDs, [&](int id) { return account.FindCharacterByID(id) != nullptr; });
}

/// Claims one relation's reward, refusing what the account cannot claim yet or has claimed already.
void ClaimRelation(Account& account, int relationID) {
    const auto relation =
        Require(ArchiveTables::Instance().GetArchiveRelationTemplet(relationID), "there is no such relation");
    std::vector<int>& received = account.Get<ArchiveRewardRecord>().Relations;
    Require(std::ranges::find(received, relationID) == received.end(), "that relation's reward has been received");
    Require(OwnsEveryone(account, relation->CharacterIDList), "not every character of that relation is owned");
    received.push_back(relationID);
    if (relation->RewardID > 0) account.GrantReward(relation->RewardID);
}

// The sample account shows a relation already received next to the one still to claim.
const AccountState s_RelationReceived("archive-relation-received", "road", [](Account& account) {
    account.Get<ArchiveRewardRecord>().Relations.push_back(9300002);
});

}  // namespace

// The stub in the contents' file answers an empty archive; this fills in what the account has received.
AFTER(CWebREQ_ArchiveInfo) { answer.ArchiveRelationRewardInfo = account.Get<ArchiveRewardRecord>().Relations; }

HANDLE(CWebREQ_ArchiveRelationReward) {
    Require(!request.RelationIDList.empty(), "no relation was named");
    const std::set<int> distinct(request.RelationIDList.begin(), request.RelationIDList.end());
    Require(distinct.size() == request.RelationIDList.size(), "a relation was named twice");
    for (const int id : request.RelationIDList) ClaimRelation(account, id);
    answer.RewardList = account.RewardList();
}
