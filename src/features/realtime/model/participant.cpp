/*
 * Keeps one match user's record and builds the characters which that side can field. SetMatchData
 * turns the server's lists into characters with their equipment, archive stats, awakening nodes
 * and synchro bonuses, while InitTacticsDeck replaces them with characters made from presets.
 * Picks and bans are stored as ids and looked up when asked for. The battle list shares its
 * character objects with the full list, so a change to one of them shows in both.
 */
#include "features/realtime/model/participant.h"

#include "base/numeric.h"
#include "battle/rules/skill_manager.h"
#include "data/characters/character_tables.h"
#include "data/modes/home_base_tables.h"
#include "data/pvp/pvp_tables.h"
#include "features/realtime/model/tactics.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "player/characters/awakening.h"
#include "player/items/item.h"

#include <map>

namespace {

/// The entered league, without making a manager only to ask.
PVP_REALTIME_LEAGUE_TYPE EnteredLeague() {
    return CPVPRealTimeManager::IsNull() ? PVP_REALTIME_LEAGUE_TYPE::NONE
                                         : CPVPRealTimeManager::PRMInstance().LeagueType();
}

}  // namespace

// The user's record

CPvpRealtimeUserData::CPvpRealtimeUserData(const WSPvpUserBaseData& data)
    : MatchUserUID(data.MatchUserUID), UserUID(data.UserUID), ServerGroupUID(data.ServerGroupUID) {
    UpdateUserData(data);
}

// Leaves the three ids as the constructor set them. HeroName arrives in Base64 and is held
// decoded, so ToWSData has to encode it again.
void CPvpRealtimeUserData::UpdateUserData(const WSPvpUserBaseData& data) {
    HeroName = CExtension::DecodeBase64(data.HeroName);
    FrameID = data.FrameID;
    FavoriteCharID = data.FavoriteCharID;
    CostumeID = data.CostumeID;
    FusionCharID = data.FusionCharID;
    BattlePower = data.BattlePower;
    ArchiveCompleteCount = data.ArchiveCompleteCount;
    RankDataMaster = data.RankDataMaster;
    RankDataTactics = data.RankDataTactics;
}

WSPvpRealtimeUserData CPvpRealtimeUserData::ToWSData() const {
    WSPvpRealtimeUserData data;
    data.MatchUserUID = MatchUserUID;
    data.UserUID = UserUID;
    data.ServerGroupUID = ServerGroupUID;
    data.HeroName = CExtension::EncodeBase64(HeroName);
    data.FrameID = FrameID;
    data.FavoriteCharID = FavoriteCharID;
    data.CostumeID = CostumeID;
    data.FusionCharID = FusionCharID;
    data.BattlePower = BattlePower;
    data.RankDataMaster = RankDataMaster;
    data.RankDataTactics = RankDataTactics;
    return data;
}

// The pointer leads into this object, so it must not outlive it. Outside the two leagues it is
// null; League gives a copy instead, with default values in that case.
const WSPvpUserPlayHistoryData* CPvpRealtimeUserData::CurrentLeagueData() const {
    switch (EnteredLeague()) {
        case PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE: return &RankDataTactics;
        case PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE: return &RankDataMaster;
        default: return nullptr;
    }
}

WSPvpUserPlayHistoryData CPvpRealtimeUserData::League() const {
    const WSPvpUserPlayHistoryData* league = CurrentLeagueData();
    return league ? *league : WSPvpUserPlayHistoryData{};
}

int CPvpRealtimeUserData::GetFavoriteModelID() const {
    // A fusion character takes precedence over the favourite one, and the costume lookup below
    // uses the same choice. An unknown costume gives 0 and does not fall back to the character's
    // own model.
    const int characterID = FusionCharID != 0 ? FusionCharID : FavoriteCharID;
    if (CostumeID != 0) {
        const auto costume = CharacterTables::Instance().GetCostumeTemplet(CostumeID);
        return costume ? costume->GetModelNameID(characterID) : 0;
    }
    if (const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID)) return character->ModelID;
    CDebug::LogError(Format("{0}{1}", FusionCharID != 0 ? "invalid FusionCharID :" : "invalid CharID :", characterID));
    return 0;
}

// One side of a match

void CPvpUserMatchInfo::SetMatchData(const WSPvpMatchUserData& data) {
    IsGameEnter = true;
    // Replaced before the characters are built, because each of them takes its archive stat from
    // the count in this record.
    m_UserData = CPvpRealtimeUserData(data.UserData);

    std::map<int64_t, std::vector<WSItemData>> worn;
    // Points into the incoming message, so the map is good only within this call. If an item id
    // occurs twice, the first item is kept.
    std::map<int64_t, const WSItemData*> itemsByUID;
    for (const WSItemData& item : data.ItemList) {
        worn[item.CharUID].push_back(item);
        itemsByUID.emplace(item.ItemUID, &item);
    }

    // A preset named by a character id puts that character's equipment in place of what it wears.
    std::optional<std::map<int, std::vector<int64_t>>> presets;
    if (!data.ItemPresetList.empty()) {
        presets.emplace();
        for (const WSItemPresetData& preset : data.ItemPresetList) {
            // Presets whose name is not a number are ignored. If two name the same character, the
            // later one wins.
            if (const auto characterID = ParseInt(preset.Name)) (*presets)[*characterID] = preset.ItemUIDList;
        }
    }

    for (const WSCharacterData& record : data.CharList) {
        const auto character = MakeShared<CCharacterData>(record);
        const std::vector<int64_t>* preset = nullptr;
        if (presets) {
            if (const auto found = presets->find(record.CharID); found != presets->end()) preset = &found->second;
        }
        // A preset with item ids 0, 77 and 88, of which only 77 is in the item list, equips that
        // one item. If none can be found, the character gets no equipment at all, since the worn
        // items are used only when there is no preset for it.
        if (preset) {
            std::vector<WSItemData> items;
            for (const int64_t uid : *preset) {
                const auto found = itemsByUID.find(uid);
                if (uid >= 1 && found != itemsByUID.end()) items.push_back(*found->second);
            }
            if (!items.empty()) character->SetEquips(items);
        } else if (const auto found = worn.find(character->UID); found != worn.end()) {
            character->SetEquips(found->second);
        }
        character->SetArchiveStatID(m_UserData.ArchiveCompleteCount);
        m_CharacterList.push_back(character);
    }

    ItemDataList = data.ItemList;
    GiftNodeDataList = data.GiftList;
    if (!GiftNodeDataList.empty()) {
        // The nodes are made once and given to every character of the side.
        const AwakeningNodes nodes = CAwakeningData::CreateNodeDataList(GiftNodeDataList);
        for (const auto& character : m_CharacterList) character->SetAwakeningNodes(nodes);
    }

    // Comes after the character loop, because the bonuses are applied to the finished list and an
    // empty list ends the call at once.
    SetSynchroData(data.FacilityList, data.SynchroList);
    m_BeforeBanList = data.BanPickCharList;
}

// Adds up the bonuses of the side's synchro facilities, then gives the totals to the characters
// placed in the slots. Without facilities, characters or slots nothing changes.
void CPvpUserMatchInfo::SetSynchroData(const std::vector<int>& facilityIDs, const std::vector<WSSynchroData>& slots) {
    if (facilityIDs.empty() || m_CharacterList.empty() || slots.empty()) return;

    bool open = false;
    int level = 0;
    int evolution = 0;
    int skillLevel = 0;
    for (const int id : facilityIDs) {
        const auto facility = HomeBaseTables::Instance().GetFacilityTemplet(id);
        if (!facility || facility->Category != FACILITY_CATEGORY_TYPE::FCT_SYNCHRO) continue;
        switch (facility->FacilityEnchantType) {
            case FACILITY_ENCHANT_TYPE::FET_SYNCHRO_OPEN: open = true; break;
            case FACILITY_ENCHANT_TYPE::FET_SYNCHRO_LEVEL:
                // Values of several facilities add up, so 5 and 10 give 15. WrappingAdd gives a
                // defined result even where a plain signed sum would overflow.
                level = WrappingAdd(level, facility->FacilityEnchantValue);
                break;
            case FACILITY_ENCHANT_TYPE::FET_SYNCHRO_EVOLUTION:
                evolution = WrappingAdd(evolution, facility->FacilityEnchantValue);
                break;
            case FACILITY_ENCHANT_TYPE::FET_SYNCHRO_SKILL_LEVEL:
                skillLevel = WrappingAdd(skillLevel, facility->FacilityEnchantValue);
                break;
            default: break;
        }
    }
    // The opening facility alone gives level 20. It is a fallback and not a base: with level
    // facilities that add up to 30, the level is 30 and not 50.
    if (level == 0 && open) level = 20;

    for (const WSSynchroData& slot : slots) {
        const auto found = std::ranges::find_if(m_CharacterList, [&](const auto& c) { return c->UID == slot.CharUID; });
        // A slot whose character is not in the list is skipped.
        if (found == m_CharacterList.end()) continue;
        CCharacterData& character = **found;
        // A total of 0 or less means no bonus of that kind, so the character keeps its own value.
        if (level > 0) character.ApplySynchroLevel(level);
        if (evolution > 0) character.SetEvolutionLevel(evolution);
        if (skillLevel > 0) {
            for (const int type : {0, 1, 2, 3})
                character.SkillManager().UpdateSkillBySynchro(SKILL_TYPE(type), skillLevel);
        }
    }
}

void CPvpUserMatchInfo::InitTacticsDeck(const WSPVPRealTimeTacticsMatchUserData& data) {
    const auto& characters = PvpTables::Instance().GetPVPPresetCharacterTemplets();

    // Drops the characters that SetMatchData built; only preset characters remain for this league.
    m_CharacterList.clear();
    for (const WSPVPRealTimeTacticsMatchCharacterData& entry : data.CharList) {
        const auto preset = characters.First(&CPVPPresetCharacterTemplet::Char_ID, entry.CharID);
        if (!preset) continue;
        // An entry without a preset of its own wears the default sets of its character.
        const EquipSets worn =
            entry.Preset ? CPvPRealtimeTactics::SetsOf(*entry.Preset) : CPvPRealtimeTactics::DefaultSetsOf(*preset);
        if (const auto character = CPvPRealtimeTactics::CreateCharacter(preset, worn, entry.CharUID))
            m_CharacterList.push_back(character);
    }

    // The team follows the order of the message and holds the same objects as the full list.
    // Entries that gave no character above are missing here, so the team can be shorter than the
    // message's list.
    m_BattleCharacterList.clear();
    for (const WSPVPRealTimeTacticsMatchCharacterData& entry : data.CharList) {
        const auto found =
            std::ranges::find_if(m_CharacterList, [&](const auto& c) { return c->UID == entry.CharUID; });
        if (found != m_CharacterList.end()) m_BattleCharacterList.push_back(*found);
    }
    m_nLeaderCharacterID = data.AceCharID;
}

void CPvpUserMatchInfo::AddPickCharacter(const std::vector<int>& ids) {
    // Repeated ids are kept here, in contrast to the bans below.
    m_PickCharacterIDList.insert(m_PickCharacterIDList.end(), ids.begin(), ids.end());
}

void CPvpUserMatchInfo::AddBanCharacter(const std::vector<int>& ids) {
    for (const int id : ids) {
        // Keeps the order of the first bans, which GetBanCharacterID uses as its index.
        if (std::ranges::find(m_BanCharacterList, id) == m_BanCharacterList.end()) m_BanCharacterList.push_back(id);
    }
}

int CPvpUserMatchInfo::GetBanCharacterID(int index) const {
    // The test for a negative index comes before the cast, which would turn -1 into a huge number.
    // Outside the list the answer is 0.
    return index >= 0 && size_t(index) < m_BanCharacterList.size() ? m_BanCharacterList[size_t(index)] : 0;
}

void CPvpUserMatchInfo::SetBattleCharacterList(const std::vector<int>& ids) {
    m_BattleCharacterList.clear();
    // A copy to take from: each character found is removed, so it can fill only one place. With
    // ids 7 and 7 and a single character 7, the team gets one member.
    CharacterList left = m_CharacterList;
    for (const int id : ids) {
        const auto found = std::ranges::find_if(left, [id](const auto& c) { return c && c->Templet && c->ID() == id; });
        // An id that the side does not have is left out, and the next one moves up.
        if (found == left.end()) continue;
        m_BattleCharacterList.push_back(*found);
        left.erase(found);
    }
}

// Gives the first character with that id from the full list, or null. Entries without a templet
// are passed over before their id is asked for.
Shared<CCharacterData> CPvpUserMatchInfo::GetCharacterData(int id) const {
    const auto found =
        std::ranges::find_if(m_CharacterList, [id](const auto& c) { return c && c->Templet && c->ID() == id; });
    return found == m_CharacterList.end() ? nullptr : *found;
}

// Searches only the battle team, so a character that the side owns but did not field gives null.
Shared<CCharacterData> CPvpUserMatchInfo::GetBattleCharacter(int id) const {
    const auto found =
        std::ranges::find_if(m_BattleCharacterList, [id](const auto& c) { return c && c->Templet && c->ID() == id; });
    return found == m_BattleCharacterList.end() ? nullptr : *found;
}

CharacterList CPvpUserMatchInfo::GetPickCharacterList() const {
    CharacterList picks;
    for (const int id : m_PickCharacterIDList) {
        // A pick without a character is dropped, so positions in the result need not match those
        // of the picked ids.
        if (const auto character = GetCharacterData(id)) picks.push_back(character);
    }
    return picks;
}
