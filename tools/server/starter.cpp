/*
 * Fills in a new account, ending with the steps registered through `NewAccountStep`. The reward is
 * granted before the roster is read, because the favourite character and the deck are taken from
 * the characters held by then.
 */
#include "engine/io/crypto.h"
#include "server/handler.h"

namespace {

/// content/tables/items/RewardTemplet.starter.xml says what it holds.
constexpr int StarterRewardID = 990001;
constexpr size_t StarterDeckSize = 4;

// Built on first call, so static objects in other files can register whatever their construction
// order.
std::vector<void (*)(Account&)>& NewAccountSteps() {
    static std::vector<void (*)(Account&)> steps;
    return steps;
}

void FormStarterDeck(RosterRecord& roster) {
    WSDeckData& deck = roster.Decks.emplace_back();
    for (const WSCharacterData& character : roster.Characters)
        deck.CharList.push_back(std::to_string(character.CharUID));
    // Pads or cuts to four: two characters give two UIDs and two "0" entries, six keep the first
    // four.
    deck.CharList.resize(StarterDeckSize, "0");
}

}  // namespace

NewAccountStep::NewAccountStep(void (*step)(Account&)) { NewAccountSteps().push_back(step); }

void SetUpStarter(Account& account) {
    ProfileRecord& profile = account.Get<ProfileRecord>();
    profile.CreateTime = ServerClock::Now();
    profile.Info.HeroName = Crypto::ToBase64(fmt::format("Telvaran{}", account.UID));
    profile.Info.FrameID = 1;

    account.GrantReward(StarterRewardID);

    RosterRecord& roster = account.Get<RosterRecord>();
    if (!roster.Characters.empty()) profile.Info.FavoriteCharID = roster.Characters[0].CharID;
    for (const SLOT_TYPE slot : EnumValues<SLOT_TYPE>()) roster.Slots.push_back({slot, 0});
    FormStarterDeck(roster);

    for (const auto step : NewAccountSteps()) step(account);
}
