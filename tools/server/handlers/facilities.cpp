// The home base's buildings and their upgrades: what the account has built, and building one more.

#include "data/characters/growth_tables.h"
#include "data/missions/content_lock_tables.h"
#include "data/modes/home_base_tables.h"
#include "player/messages/facility_messages.h"
#include "server/content_locks.h"
#include "server/handler.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>

namespace {

using enum FACILITY_CATEGORY_TYPE;

bool Built(Account& account, int facilityID) {
    const auto& built = account.Get<BuiltFacilityRecord>().Facilities;
    return std::ranges::find(built, facilityID) != built.end();
}

int BuiltAtLevel(Account& account, FACILITY_CATEGORY_TYPE category, int level) {
    int count = 0;
    for (const auto row : HomeBaseTables::Instance().GetFacilityTemplets(category, level))
        if (Built(account, row->ID)) ++count;
    return count;
}

/// The rooms that open only once their own content lock has.
std::optional<CONTENT_LOCK_TYPE> RoomLock(FACILITY_CATEGORY_TYPE category) {
    switch (category) {
        case FCT_SYNCHRO: return CONTENT_LOCK_TYPE::AGIT_SYNCHRO_ROOM;
        case FCT_CUSTOM_CRAFT: return CONTENT_LOCK_TYPE::AGIT_CUSTOM_CRAFT;
        case FCT_GIFT: return CONTENT_LOCK_TYPE::AGIT_GIFT;
        default: return std::nullopt;
    }
}

/// How many of the account's heroes, or of their skills, meet the upgrade's call for heroes.
int HeroesMeeting(Account& account, FACILITY_OPEN_NEED_TYPE kind, int threshold) {
    int count = 0;
    for (const WSCharacterData& hero : account.Get<RosterRecord>().Characters) {
        switch (kind) {
            case FACILITY_OPEN_NEED_TYPE::FONT_CHARACTER_LEVEL:
                count += GrowthTables::Instance().GetCharacterLevel(hero.Exp) >= threshold;
                break;
            case FACILITY_OPEN_NEED_TYPE::FONT_CHARACTER_EVOLUTION: count += hero.Evolution >= threshold; break;
            case FACILITY_OPEN_NEED_TYPE::FONT_CHARACTER_SKILL_LEVEL:
                for (const uint8_t level : hero.SkillLevel().value_or(std::vector<uint8_t>{}))
                    count += level >= threshold;
                break;
            default: break;
        }
    }
    return count;
}

}  // namespace

HANDLE(CWebREQ_FacilityEnchant) {
    const auto facility =
        Require(HomeBaseTables::Instance().GetFacilityTemplet(request.FacilityID), "there is no such facility upgrade");
    Require(!Built(account, facility->ID), "it is built already");
    Require(facility->EnchantLevel == 0 || BuiltAtLevel(account, facility->Category, 0) > 0,
            "the facility itself is not built");
    if (const auto lock = RoomLock(facility->Category))
        Require(ContentLocks::IsOpen(account, *lock), "the room is still locked");
    if (facility->PrevFacilityID > 0)
        Require(Built(account, facility->PrevFacilityID), "the upgrade before is missing");
    for (const auto step : HomeBaseTables::Instance().GetFacilityCategoryTemplets(facility->Category)) {
        if (step->EnchantStep != facility->EnchantLevel || step->EnchantStep < 1) continue;
        Require(BuiltAtLevel(account, facility->Category, step->EnchantStep - 1) >= step->ActiveCondition,
                "the row before has too few upgrades");
    }
    if (facility->FacilityOpenNeedType != FACILITY_OPEN_NEED_TYPE::FONT_NONE)
        Require(HeroesMeeting(account, facility->FacilityOpenNeedType, facility->FacilityOpenNeedValue_1) >=
                    facility->FacilityOpenNeedValue_2,
                "too few heroes meet the call");

    std::vector<WSAssetData> spent = account.Pay(ASSET_TYPE::AT_GOLD, facility->Price);
    const auto add = [&spent](std::vector<WSAssetData> more) { spent.insert(spent.end(), more.begin(), more.end()); };
    add(account.Pay(ASSET_TYPE::AT_FACILITY, facility->EnchantPoint));
    // Crystals go free ones first, as every crystal price does.
    if (facility->GemPrice > 0) add(account.Pay(ASSET_TYPE::AT_CRYSTAL, facility->GemPrice));
    account.Get<BuiltFacilityRecord>().Facilities.push_back(facility->ID);
    answer.AssetList = std::move(spent);
}

namespace {

/// The home base on the road: the aether changer stands, the rest waits to be built, with the points and gold for a
/// few buildings.
const AccountState s_HomeBase("home-base", "road", [](Account& account) {
    account.Get<BuiltFacilityRecord>().Facilities = {100};
    account.Grant(ASSET_TYPE::AT_GOLD, 100000);
    account.Grant(ASSET_TYPE::AT_FACILITY, 60);
});

}  // namespace
