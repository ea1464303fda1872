/*
 * Keeps the player's world boss decks and works out what the support team and the special attacker
 * show and add. Two decks take turns as the current one. SaveDeck files their chains, the
 * character UIDs and the damage so far under the current league's dungeon, and GetSaveDeckData
 * finds them there again. On the support side, the power of single slots is summed for the team,
 * then raised by stars into damage. A null league argument falls back to m_CurrentLeagueTemplet.
 */
#include "player/contents/world_boss.h"

#include "base/format.h"
#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>

namespace {

// The value of the slot's bonus is parsed as an element or a class, whichever its type calls for.
// The rate is in thousandths and the result is truncated: a power of 5001 at rate 500 gives 1.5 *
// 5001 = 7501.5, so 7501.
int SupportSlotPower(const CCharacterData& character, const CWorldBossLeagueTemplet& league, int slot) {
    using Bonus = WORLD_BOSS_BATTLE_POWER_BONUS_TYPE;
    const auto [type, value, rate] = league.GetBonusInfo(slot);
    const bool earned =
        (type == Bonus::CHARACTER_ELEMENT_TYPE && ParseEnum<CHARACTER_ELEMENT_TYPE>(value) == character.Element()) ||
        (type == Bonus::CHARACTER_CLASS_TYPE && ParseEnum<CHARACTER_CLASS_TYPE>(value) == character.Class());

    const int power = character.BattlePower();
    return earned ? int((float(rate) / 1000 + 1) * float(power)) : power;
}

/// The stars of the player's characters of three basic stars and more, and the most that they could have.
std::pair<int, int> CountOwnedStars() {
    int stars = 0;
    int most = 0;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) {
        // Skipped ahead of both sums, so such a character raises neither the count nor the
        // maximum.
        if (character->BasicStar() < 3) continue;
        stars += character->ShowStarUI();
        most += 6;
    }
    return {stars, most};
}

}  // namespace

CWorldBossSaveDeckData::CWorldBossSaveDeckData(const WSWorldBossSaveDeckData& data) : DungeonID(data.DungeonID) {
    Damage = data.Damage;
    ChainList = data.ChainList;
    LoadCharacters(data.CharAndItemList);
}

// The index is 0 or 1, so 1 minus it is the other deck. GetDeck(false, true) switches to that deck
// for later calls too; without `save` the choice holds for this call alone.
Shared<CWorldBossDeckData> CWorldBoss::GetDeck(bool current, bool save) {
    const int index = current ? m_CurrentSelectDeckIndex : 1 - m_CurrentSelectDeckIndex;
    if (save) m_CurrentSelectDeckIndex = index;
    return index == 0 ? m_DeckData1 : m_DeckData2;
}

DeckChains CWorldBoss::GetChainList() const {
    DeckChains chains;
    for (const auto& data : {m_DeckData1, m_DeckData2}) {
        if (data && data->m_Deck) data->m_Deck->GetChain(chains);
    }
    return chains;
}

std::vector<int> CWorldBoss::GetChainList(int deckNumber) const {
    const auto saved = GetSaveDeckData();
    return saved ? saved->ChainOf(deckNumber) : std::vector<int>();
}

Shared<CWorldBossSaveDeckData> CWorldBoss::GetSaveDeckData() const {
    if (!m_CurrentLeagueTemplet) return nullptr;

    for (const auto& saved : m_WorldBossSaveDeckList) {
        if (saved->DungeonID != m_CurrentLeagueTemplet->DungeonID) continue;
        // Runs on the object in the list and not on a copy, so looking a deck up also updates what
        // is stored.
        saved->DropMissingItems();
        return saved;
    }
    return nullptr;
}

void CWorldBoss::SaveDeck() {
    if (!m_CurrentLeagueTemplet) return;

    auto saved = GetSaveDeckData();
    // A dungeon saved before is overwritten in place. A new entry shares its object with the list,
    // so the lines below fill the listed one.
    if (!saved) saved = m_WorldBossSaveDeckList.emplace_back(MakeShared<CWorldBossSaveDeckData>());
    saved->DungeonID = m_CurrentLeagueTemplet->DungeonID;
    saved->Damage = m_nBossTempTotalDamage;
    saved->ChainList = GetChainList();
    saved->CopyCharacters(m_CharacterUIDList);
}

int CWorldBoss::CalcSupportTeamBattlePower(const Team& characters, Row<CWorldBossLeagueTemplet> league) const {
    if (!league) league = m_CurrentLeagueTemplet;
    if (!league || !league->UseSupportorDeck) return 0;

    int power = 0;
    // A null place is passed over but keeps its index, because the bonus depends on the slot.
    // Places past SlotCount add nothing.
    for (int slot = 0; slot < std::min(int(characters.size()), CCharacterDeck::SlotCount); ++slot) {
        if (characters[slot]) power += SupportSlotPower(*characters[slot], *league, slot);
    }
    return power;
}

std::pair<int, int> CWorldBoss::InitSupportTeam(const Team& characters, Handle<Text> starText, Handle<Text> bonusText,
                                                Handle<Text> powerText, int starCount,
                                                Row<CWorldBossLeagueTemplet> league) const {
    if (!league) league = m_CurrentLeagueTemplet;
    const int power = CalcSupportTeamBattlePower(characters, league);
    const int leastDamage = league ? league->SupportorDamage : 0;
    CExtension::SetText(powerText, power != 0 ? CExtension::ToCurrency(power) : std::string());

    // Here the power is 0, and the damage is the league's SupportorDamage, or 0 without a league.
    if (!league || !league->UseSupportorDeck) {
        CExtension::SetText(starText, std::string());
        CExtension::SetText(bonusText, std::string());
        return {power, leastDamage};
    }

    const auto [ownStars, mostStars] = CountOwnedStars();
    // -1 asks for the player's own stars; another count is shown without the maximum, which
    // belongs to this player.
    const bool isOwn = starCount == -1;
    const int stars = isOwn ? ownStars : starCount;
    // The rate is in ten-thousandths per star: rate 625 with 8 stars gives 0.0625 * 8 = 0.5, shown
    // as 50%. The damage is then 1.5 times the power and the default damage together, with
    // SupportorDamage as its floor.
    const float bonus = float(league->BonusStarRate) / 10000 * float(stars);
    if (starText)
        CExtension::SetText(starText, Format(isOwn ? "{0} {1} / {2}" : "{0} {1}", GetML("SYS_STAR"), stars, mostStars));
    CExtension::SetText(bonusText, Format("+ {0}%", bonus * 100));
    return {power, std::max(TruncateToInt((bonus + 1) * float(power + SPECIAL_ATTACK_DEFAULT_DAMAGE)), leastDamage)};
}

void CWorldBoss::InitSpecialAttacker(Handle<CUICharacterThumbnail> thumbnail, Handle<Text> descText,
                                     Handle<Text> damageText, Row<CWorldBossLeagueTemplet> league) const {
    if (!league) league = m_CurrentLeagueTemplet;
    const auto attacker =
        league ? CharacterTables::Instance().GetCharacterTemplet(league->AttackerCharacterID) : nullptr;
    // Without a league or a character record, the thumbnail and both texts keep what they showed.
    if (!attacker) return;

    const std::string name = GetML(attacker->NameIDSymbol);
    CExtension::SetText(descText, GetML("SYS_WORLD_BOSS_SUPORT_TEAM_INFO", name));
    if (thumbnail) thumbnail->SetData(attacker, 0, 0, 1, attacker->BasicStar, 0);
    CExtension::SetText(
        damageText, GetML("SYS_WORLD_BOSS_SUPORT_TEAM_DAMAGE", name) + CExtension::ToCurrency(m_nSpecialAttackDamage));
}
