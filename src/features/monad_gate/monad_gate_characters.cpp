/*
 * Builds the player's characters for the monad gate from its stored records, and works out which
 * buffs and how much battle power the gate adds. The characters are made on the first request and
 * kept in m_TempCharacterDataDic, with their buffs and stats fixed at that moment. A change to the
 * records, artifacts, route or enchant nodes therefore shows in them only after that cache is
 * emptied. Buffs are gathered as ids from the artifacts, the route, the theme rule and the enchant
 * nodes, then looked up as table rows, and battle units ask through the same path.
 */
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/level_indexes.h"
#include "data/characters/character_tables.h"
#include "data/modes/monad_gate_tables.h"
#include "features/monad_gate/monad_gate_data.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "foundation/record_search.h"
#include "player/characters/character_data.h"
#include "player/characters/deck.h"

namespace {

/// A buff that the tables do not know keeps its place as an empty entry; the skill manager passes over empty entries.
void AddGateBuffs(RowList<CBuffTemplet>& buffs, const std::vector<std::string>& buffIDs, int level = 1) {
    // Only artifacts pass a level of their own; route, rule and enchant buffs are looked up at
    // level 1.
    for (const std::string& id : buffIDs) buffs.push_back(CBuffTempletContainer::Instance().GetBuffTemplet(id, level));
}

/// What each of a rule's two lists has for the band that the gauge is in.
std::vector<std::string> BandEntries(const CMonadGateThemeRuleTemplet& rule, int gauge,
                                     const std::vector<std::string>& first, const std::vector<std::string>& second) {
    std::vector<std::string> entries;
    const auto band = rule.GaugeBand(gauge);
    // The band is an index from 0, and a list too short for it adds nothing. An empty text is
    // dropped from the second list but kept from the first: band 1 of {a, b} and {c, ""} gives
    // just b.
    if (band && *band < first.size()) entries.push_back(first[*band]);
    if (band && *band < second.size() && !second[*band].empty()) entries.push_back(second[*band]);
    return entries;
}

// On the player's side a SubCasterType of 0 reaches everyone and any other value just the
// character with that id. On the other side SubCasterType is not looked at, and the boss and
// random-one flags decide instead.
bool ArtifactReaches(const CMonadGateArtifactTemplet& artifact, int characterID, TEAM_TYPE team, bool isBoss,
                     bool isRandomOne) {
    using enum CEnums::MONADGATE_CASTER_TYPE;
    const auto caster = artifact.CasterType;
    if (team == TEAM_TYPE::USER) return caster == TEAM && IsAnyOf(artifact.SubCasterType, 0, characterID);
    return caster == ENEMY_TEAM || (caster == BOSS && isBoss) || (caster == ENEMY_TEAM_RANDOM_ONE && isRandomOne);
}

}  // namespace

CMonadGateData::Characters CMonadGateData::GetCharacterDatas() {
    // An empty cache counts as not built, so while no record yields a character, each call goes
    // through the records again.
    if (!m_TempCharacterDataDic.empty()) return m_TempCharacterDataDic.Values();

    for (const auto& [id, record] : m_MonadGateCharacterDic) {
        if (!CharacterTables::Instance().GetCharacterTemplet(id)) {
            CDebug::LogWarningFormat("The monad gate names an unknown character: {0}", id);
            // One unknown id costs only that character; the rest are still built.
            continue;
        }
        const auto character = MakeShared<CCharacterData>();
        character->Initialize(id, record);
        character->SkillManager().SetMonadGateBuffTempletList(
            GetApplyBuffByCharacter(character, TEAM_TYPE::USER, false, false));
        // The buffs and enchant nodes are handed over before the stats are marked dirty and
        // checked, so that the stats are worked out with them in place.
        character->SetMonadGateEnchantNodeNodes(GetOwnedEnchantNodeList());
        character->InitStatPremiumBuff();
        character->SetStatDirty();
        character->CheckStatDirty();
        m_TempCharacterDataDic[id] = character;
    }
    return m_TempCharacterDataDic.Values();
}

// Searches by UID, not by the id that keys the cache, and builds the cache first if needed. Null
// when nobody matches.
Shared<CCharacterData> CMonadGateData::GetCharacterData(int64_t uid) {
    for (const auto& character : GetCharacterDatas()) {
        if (character->UID == uid) return character;
    }
    return nullptr;
}

// Looks in the separately stored characters, by character id, and never builds the cache.
Shared<CCharacterData> CMonadGateData::GetPrevCharacterDatas(int id) const {
    for (const auto& character : m_StoredCharacterData) {
        if (character->ID() == id) return character;
    }
    return nullptr;
}

// Null when no deck has the number, so callers have to check.
const WSMonadGateDeckData* CMonadGateData::GetNodeDeck(int num) const {
    return FirstWith(m_MonadGateDeckList, &WSMonadGateDeckData::Num, num);
}

void CMonadGateData::RefrershDeck() const {
    const WSMonadGateDeckData* party = GetNodeDeck(0);
    // Without a stored party the deck is still made, as number 0 with four empty places.
    CPlayer::Deck().MakeMonadGateDeck(party ? *party : WSMonadGateDeckData{0, {0, 0, 0, 0}});
}

int CMonadGateData::GetArtifactPower() const {
    int power = 0;
    for (const auto artifact : GetArtifactsTempletInNode()) power += artifact->AddBattlePower;
    return power;
}

int CMonadGateData::GetTeamBattlePower() const {
    const auto deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::MonadGateNode);
    // Without a deck the artifacts alone count. A deck of 12000 with artifacts of 300 and 200
    // gives 12500.
    return (deck ? deck->GetAvgLevelAndBattlePower().second : 0) + GetArtifactPower();
}

Row<CMonadGateRouteTemplet> CMonadGateData::PlayRoute() const {
    return IsRouteActive() ? MonadGateTables::Instance().GetMonadGateRouteTemplet(GetRouteID()) : nullptr;
}

// Null both without a current theme and when the theme's rule is not in the table.
Row<CMonadGateThemeRuleTemplet> CMonadGateData::ThemeRule() const {
    const auto theme = GetCurrentThemeTemplet();
    return theme ? MonadGateTables::Instance().m_dicMonadGateThemeRuleTemplet.Find(theme->MonadGateThemeRuleID)
                 : nullptr;
}

// Sources are appended in turn and duplicates are kept, so a buff named by two sources appears
// twice. Without a character or a last battle node the list is empty.
RowList<CBuffTemplet> CMonadGateData::GetApplyBuffByCharacter(const Shared<CCharacterData>& character, TEAM_TYPE team,
                                                              bool isBoss, bool isRandomOne) const {
    RowList<CBuffTemplet> buffs;
    if (!character || !GetLastBattleNodeTemplet()) return buffs;

    for (const auto artifact : GetArtifactsTempletInNode()) {
        if (ArtifactReaches(*artifact, character->ID(), team, isBoss, isRandomOne))
            AddGateBuffs(buffs, artifact->OptionIDList, artifact->ArtifactLevel);
    }
    // Enemies stop here: the theme rule and the enchant nodes below serve the player's side alone.
    if (team != TEAM_TYPE::USER) {
        AppendAll(buffs, GetApplyBuffByCharacterEnemy(character, isBoss, isRandomOne));
        return buffs;
    }

    if (const auto route = PlayRoute()) AddGateBuffs(buffs, route->TeamRouteBuffList);
    if (const auto rule = ThemeRule()) {
        AddGateBuffs(buffs, BandEntries(*rule, ActiveRouteGuage(), rule->MonadGateThemeRuleGaugeBuff1List,
                                        rule->MonadGateThemeRuleGaugeBuff2List));
    }
    for (const auto node : GetOwnedEnchantNodeList()) {
        // Nodes of other option types add no buff here. An ApplyCharacterID of 0 means every
        // character.
        if (node->OptionType == ITEM_OPTION_TYPE::IOT_BUFF && IsAnyOf(node->ApplyCharacterID, 0, character->ID()))
            AddGateBuffs(buffs, {node->BuffID});
    }
    return buffs;
}

// For a unit in battle, the side and the boss flag come from the unit; the caller only says
// whether it is the one drawn at random.
RowList<CBuffTemplet> CMonadGateData::GetApplyBuffByCharacter(const CCharacterBattle* unit, bool isRandomOne) const {
    if (!unit) return {};
    return GetApplyBuffByCharacter(unit->CharacterData, unit->TeamType, unit->IsBoss(), isRandomOne);
}

// The route's buffs are the same for every enemy, so the parameters do not affect the result.
// Artifact buffs are added by the caller.
RowList<CBuffTemplet> CMonadGateData::GetApplyBuffByCharacterEnemy(
    [[maybe_unused]] const Shared<CCharacterData>& character, [[maybe_unused]] bool isBoss,
    [[maybe_unused]] bool isRandomOne) const {
    RowList<CBuffTemplet> buffs;
    if (const auto route = PlayRoute()) AddGateBuffs(buffs, route->EnemyRouteBuffList);
    return buffs;
}

// If either description list is empty there is no text at all, even when the other has an entry
// for the band. The band is chosen as for the buffs, so text and effect follow the same gauge.
std::vector<std::string> CMonadGateData::GetBuffStringList(Row<CMonadGateThemeRuleTemplet> rule) const {
    if (!rule || rule->MonadGateThemeRuleGaugeBuffDesc1List.empty() ||
        rule->MonadGateThemeRuleGaugeBuffDesc2List.empty())
        return {};
    return BandEntries(*rule, ActiveRouteGuage(), rule->MonadGateThemeRuleGaugeBuffDesc1List,
                       rule->MonadGateThemeRuleGaugeBuffDesc2List);
}
