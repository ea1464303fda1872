#pragma once

#include "data/enums/stage_enums.h"
#include "server/clock.h"
#include "server/records.h"
#include "server/refusal.h"

#include <map>
#include <memory>
#include <optional>

class Accounts;
struct CRewardTemplet;

/// One player's state for the length of one request. What has changed is written back when the request succeeds.
/// A reference into a list lasts until that list grows or shrinks.
class Account {
public:
    Account(Accounts& all, int64_t uid) : All(all), UID(uid) {}

    /// The account's record of any reflected struct, kept under the struct's name; a default one at first. With
    /// `static constexpr Period Lasts = Period::Day;` in the struct it is a default one again each day.
    template <class T>
    T& Get() {
        Period lasts = Period::Ever;
        if constexpr (requires { T::Lasts; }) lasts = T::Lasts;
        return *static_cast<T*>(Load(TypeOf<T>(), lasts));
    }

    /// For a character, an item, a mail or the like. No other account has the same.
    int64_t NewUID();

    // What is held. Asking for a character or an item that is not owned refuses the request.

    WSUserInfo& Info() { return Get<ProfileRecord>().Info; }
    int Level();
    WSUserProfileData Profile();
    WSAssetData Asset(ASSET_TYPE type);

    /// With the refills that are due.
    WSTicketData& Ticket(TICKET_TYPE type);
    /// Fills a ticket to the most that it refills to, and never past it, as a state that starts full wants.
    void FillTicket(TICKET_TYPE type);

    WSCharacterData& Character(int64_t uid);
    WSCharacterData& Character(std::string_view uid) { return Character(ReadUID(uid)); }
    WSCharacterData* FindCharacterByID(int characterID);
    /// Whether the account already holds as many of a hero's pieces as it can use.
    bool HoldsMostPieces(int characterID);
    WSCharacterData* FindCharacter(int64_t charUID);
    WSItemData& Item(int64_t uid);
    WSItemData& Item(std::string_view uid) { return Item(ReadUID(uid)); }
    int ItemCount(int itemID);

    // Paying. Each refuses when there is too little or the amount is negative, and gives what is left.

    /// `AT_CRYSTAL` takes free crystals first and so gives two totals; `AT_CRYSTAL_PAID` takes only paid ones.
    std::vector<WSAssetData> Pay(ASSET_TYPE type, int64_t amount);
    WSTicketData Pay(TICKET_TYPE type, int amount);

    /// An item that is used up is removed, and given back with quantity 0.
    WSItemData PayItem(int64_t uid, int amount);
    WSItemData PayItemByID(int itemID, int amount);
    WSCharacterPieceData PayPieces(int characterID, int amount);
    WSCharacterPieceData PayBreakPieces(int characterID, int amount);

    /// The totals of all that this request has paid with.
    WSRewardData Paid() { return Totals(m_Paid); }

    // Granting

    /// `AT_CRYSTAL` gives free crystals, and `AT_CRYSTAL_PAID` paid ones.
    void Grant(ASSET_TYPE type, int64_t amount);
    void Grant(TICKET_TYPE type, int amount);
    void GrantUserExp(int exp);

    /// Joins a stack, or makes so many pieces of equipment with their options. Gives the last.
    /// A main option given other than 0 stands in place of the roll of its own group.
    WSItemData& GrantItem(int itemID, int amount = 1, int mainOption = 0);

    /// One that is already owned becomes pieces, so many or the usual number, and the result is false.
    bool GrantCharacter(int characterID, std::optional<int> piecesIfOwned = std::nullopt);
    /// A character already grown to a level, stars and skill levels; one already owned becomes pieces instead.
    bool GrantGrownCharacter(int characterID, int exp, int transStar, const std::vector<int>& skillLevels,
                             int evolution = 0);

    /// One line of a reward group, a product or a mail. See `RewardKind` for the kinds that features keep.
    void Grant(REWARD_ITEM_TYPE type, int id, int amount);

    /// A row of RewardTemplet: its amounts, all of its static groups, and one entry of each random group. Its character
    /// experience is only reported, since the caller knows whose it is. 0 grants nothing.
    void GrantReward(int rewardID, int times = 1);
    void GrantReward(const CRewardTemplet& reward, int times = 1);

    /// The `RT_TOTAL` bundle of all that this request has granted, as new totals; `CharExp` stays the gain.
    WSRewardData Granted() { return Totals(m_Granted); }
    std::vector<WSRewardData> RewardList() { return {Granted()}; }

    /// What has been granted since the last call, as the amounts given rather than new totals: a line of a reward
    /// list beside the `RT_TOTAL` bundle, such as a first clear's, marked with `type`.
    WSRewardData TakeGains(REWARD_TYPE type);

    Accounts& All;
    const int64_t UID;

private:
    friend class Accounts;

    struct Loaded {
        std::unique_ptr<AnyValue> Value;
        int64_t PeriodStart;
        std::string Json;  ///< As it was read.
    };

    void* Load(const TypeInfo& type, Period lasts);
    void Save();
    WSRewardData Totals(WSRewardData touched);
    WSAssetData Change(ASSET_TYPE type, int64_t amount, WSRewardData& log);
    void GrantGroup(int groupID, bool all);

    std::map<std::string, Loaded> m_Records;
    WSRewardData m_Paid;
    WSRewardData m_Granted;
    WSRewardData m_Gained;  ///< Amounts, since the last `TakeGains`.
};

/// Lets a feature grant a kind of reward that it keeps itself. It adds what the client must hear to `total`.
///
///     const RewardKind s_Medals(REWARD_ITEM_TYPE::RIT_GUILD_MEDAL, [](Account&, int id, int amount, WSRewardData&)
///     {});
struct RewardKind {
    using Granter = void (*)(Account& account, int id, int amount, WSRewardData& total);

    RewardKind(REWARD_ITEM_TYPE type, Granter grant);
};

/// Something that a feature gives or sets up for each new account, after the starter's gifts.
struct NewAccountStep {
    explicit NewAccountStep(void (*step)(Account& account));
};
