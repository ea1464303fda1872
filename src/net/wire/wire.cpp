// The few things that wire records work out for themselves.

#include "base/numeric.h"
#include "base/unicode.h"
#include "data/characters/character_tables.h"
#include "features/monad_gate/monad_gate_data.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/language.h"
#include "foundation/time_helpers.h"
#include "net/wire/account_records.h"
#include "net/wire/arena_records.h"
#include "net/wire/character_records.h"
#include "net/wire/event_hub_records.h"
#include "net/wire/guild_records.h"
#include "net/wire/item_records.h"
#include "net/wire/monad_gate_records.h"
#include "net/wire/realtime_records.h"
#include "net/wire/singularity_records.h"
#include "player/items/item.h"
#include "player/player.h"

#include <algorithm>

namespace {

// Looks up the text under the enum name of the player's language and decodes it. A missing map
// gives an empty text without a warning, while `kind` only names the text in the log.
std::string MaintenanceText(const std::optional<OrderedMap<std::string, std::string>>& byLanguage,
                            std::string_view kind) {
    if (!byLanguage) return {};

    const std::string current = byLanguage->ValueOr(EnumName(COption::LanguageType()));
    // The blank test sees the text while it is still encoded. The ENGLISH entry below gets no such
    // test and is decoded as it stands.
    if (!IsBlank(current)) return CExtension::DecodeBase64(current);
    // English stands in for a language that has no text or a blank one; only a notice without either is wrong.
    if (const std::string* english = byLanguage->Find("ENGLISH")) return CExtension::DecodeBase64(*english);
    CDebug::LogWarningFormat("invalid maintenance {0} string", kind);
    return {};
}

}  // namespace

std::pair<std::string, std::string> WSMaintenanceData::GetMsgs() const {
    return {MaintenanceText(Title, "title"), MaintenanceText(Message, "content")};
}

// One filled place is enough. A list without entries is not valid, since `any_of` over nothing is
// false.
bool WSPVPDeckData::IsValid() const {
    return std::ranges::any_of(CharList, [](const std::string& uid) { return !uid.empty(); });
}

// Works although const because the list is kept in `m_SkillLevel`, and a list already there is
// returned before anything else is looked at. The order is first, second, ultimate, chain passive.
std::optional<std::vector<uint8_t>> WSCharacterData::SkillLevel() const {
    if (m_SkillLevel) return m_SkillLevel;
    if (FusionCharID == 0) {
        m_SkillLevel = std::vector{uint8_t(First), uint8_t(Second), uint8_t(Ultimate), uint8_t(ChainPassive)};
        return m_SkillLevel;
    }

    // A fused character takes its levels from the table for its fusion group and fusion level, not
    // from its own four members. If either lookup fails, nothing is kept, so the next call tries
    // again.
    const auto fusion = CharacterTables::Instance().GetCharacterFusionTempletByFusionCharID(FusionCharID);
    if (!fusion) return std::nullopt;
    const auto level = CharacterTables::Instance().GetCharacterFusionLevelTemplet(fusion->FusionGroupID, Fusionlevel);
    if (level) m_SkillLevel = level->GetSkillLevelList();
    return m_SkillLevel;
}

void WSCharacterData::SetSkillLevel(const std::vector<uint8_t>& levels) {
    // Reading index 3 first with `at` makes a list of fewer than four throw before any member has
    // changed, and it covers the unchecked reads below. The list {1, 2, 3, 4} gives `First` 1,
    // `Second` 2, `Ultimate` 3 and `ChainPassive` 4.
    ChainPassive = levels.at(3);
    First = levels[0];
    Second = levels[1];
    Ultimate = levels[2];
}

// The UID arrives as text here but is a number in the result, so text that does not parse throws
// instead of giving an item with UID 0. Members not set below keep their defaults.
WSItemData WSItemData::From(const WSItemNormalData& item) {
    const auto uid = ParseInt64(item.ItemUID);
    if (!uid) throw std::invalid_argument(Format("the item UID \"{0}\" is not a number", item.ItemUID));

    WSItemData data;
    data.ItemUID = *uid;
    data.ItemID = item.ItemID;
    data.Quantity = item.Quantity;
    return data;
}

// Takes the way through the normal item record, so both overloads share one conversion and one way
// to fail.
WSItemData WSItemData::From(const CItem& item) { return From(WSItemNormalData(item.UID, item.Quantity, item.ID())); }

bool WSEventUIBannerCategoryData::IsVaildTime() const {
    // A bound that is empty or before 2000 is unset, and an unset bound never fails.
    const auto isSet = [](DateTime time) { return time != DateTime::Max() && CExtension::IsValidDateTime(time); };
    const DateTime start = CExtension::ParseDateTime(StartTime, true);
    const DateTime end = CExtension::ParseDateTime(EndTime, true);
    const DateTime now = CPlayer::ServerTime_RealTime();
    // Both bounds are inclusive: a start or an end equal to the present moment still passes. A
    // start of `DateTime::Max()` has to count as unset, or it would lie in the future for ever.
    if (isSet(start) && start > now) return false;
    return !isSet(end) || end >= now;
}

// The fused form goes before the favourite character, and a costume then turns that id into its
// own model id. An unknown costume gives 0, not the plain character.
int WSGuildRaidMemberRankingData::GetCharacterID() const {
    const int characterID = FusionCharID != 0 ? FusionCharID : FavoriteCharID;
    if (CostumeID == 0) return characterID;

    if (const auto costume = CharacterTables::Instance().GetCostumeTemplet(CostumeID))
        return costume->GetModelNameID(characterID);
    CDebug::LogWarningFormat("invalid costumeID : {0}", CostumeID);
    return 0;
}

uint8_t WSMonadGateCharacterData::Level() const { return uint8_t(GrowthTables::Instance().GetCharacterLevel(Exp)); }

// The four skills share a single level worked out from the character level, which itself comes
// from `Exp`.
std::vector<uint8_t> WSMonadGateCharacterData::SkillLevelList() const {
    return std::vector<uint8_t>(4, CMonadGateData::GetSkillLevelFromCharacterLevel(Level()));
}

WSPVPReaTimeTacticsDeckData WSPVPReaTimeTacticsDeckData::Empty(uint8_t num) {
    WSPVPReaTimeTacticsDeckData preset;
    preset.Num = num;
    return preset.Copy();
}

// Only a list with no entries is filled, with four zeros; a list of three ids keeps its three.
// `Empty` relies on this for its places.
WSPVPReaTimeTacticsDeckData WSPVPReaTimeTacticsDeckData::Copy() const {
    WSPVPReaTimeTacticsDeckData copy = *this;
    if (copy.CharIDList.empty()) copy.CharIDList.resize(4);
    return copy;
}

DateTime WSSingularityRecordData::CreateDateTime() const { return CExtension::ParseDateTime(CreateTime, true); }
// The moment of the universal one on the device's clock, so that the two are one zone offset apart.
DateTime WSSingularityRecordData::CreateLocalDateTime() const { return CreateDateTime().ToLocalTime(); }
