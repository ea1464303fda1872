/*
 * Lets the player build, save and fight with a world boss line-up of twelve places: 0 to 3 are
 * team 1, 4 to 7 team 2 and 8 to 11 the support team. Clicks on characters and places edit one
 * array, and Commit either puts the old array back or has it redrawn. Drawing also refills the two
 * decks and the support figures, so battle power is right only after a redraw. A copy taken on
 * opening tells whether there is something to send. Entering a battle runs through checks, an
 * optional deck update and the start request before the dungeon scene loads.
 */
#include "ui/raids/world_boss_team.h"

#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/bundle_readiness.h"
#include "foundation/common_define.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/contents/world_boss.h"
#include "player/messages/world_boss_messages.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/character_list_scroll_view.h"
#include "ui/raids/world_boss_main.h"
#include "ui/raids/world_boss_ranking.h"
#include "ui/raids/world_boss_team_info.h"
#include "ui/team/chain_order.h"
#include "ui/team/character_change_item.h"
#include "ui/team/team_panels.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

namespace {

using Bonus = WORLD_BOSS_BATTLE_POWER_BONUS_TYPE;
// The two decks that the panel makes for itself in Wire carry these numbers, which keeps them
// apart from each other.
constexpr uint8_t Team1DeckNum = 101;
constexpr uint8_t Team2DeckNum = 102;

Shared<CCharacterDeck> MakeDeck(uint8_t num) {
    auto deck = MakeShared<CCharacterDeck>();
    deck->Num = num;
    return deck;
}

// Compares UIDs rather than pointers, so two objects for the same character match. A null
// character gives -1 even when the line-up has empty places. The search runs from the end, so the
// highest place wins if a UID stands twice.
int IndexOf(const WorldBossLineUp& lineUp, const Shared<CCharacterData>& character) {
    for (int i = int(lineUp.size()) - 1; i >= 0; --i)
        if (lineUp[size_t(i)] && character && lineUp[size_t(i)]->UID == character->UID) return i;
    return -1;
}

// The row can be empty, so callers test it before they read a rule from it.
Row<CWorldBossLeagueTemplet> PlayerLeague() { return CPlayer::WorldBoss().m_CurrentLeagueTemplet; }

void ShowTeamNode(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

template <class T>
void ShowTeamComponent(const Handle<T>& component, bool shown) {
    if (component) component->GetNode()->SetActive(shown);
}

}  // namespace

// --- Rules

bool WorldBossTeamRules::IsIncompatibleCharacterCombination(const WorldBossLineUp& lineUp, int start,
                                                            const Shared<CCharacterData>& candidate, int leaveOut) {
    // `leaveOut` counts in the whole line-up, not within the team: with start 4 and leaveOut 5 the
    // list holds places 4, 6 and 7. A value of -1 leaves nobody out. Empty places go into the list
    // as nulls.
    CharacterList team;
    for (int i = start; i < start + 4; ++i)
        if (i != leaveOut) team.push_back(lineUp[size_t(i)]);
    return CCharacterInventory::IsIncompatibleCharacterCombination(team, candidate);
}

// With no candidate and nobody left out, the question is whether the placed members clash among
// themselves. Both fighting teams are asked about whatever the league uses; support places are not
// part of the rule.
bool WorldBossTeamRules::HasIncompatibleTeam(const WorldBossLineUp& lineUp) {
    return IsIncompatibleCharacterCombination(lineUp, 0, nullptr, -1) ||
           IsIncompatibleCharacterCombination(lineUp, 4, nullptr, -1);
}

std::vector<Shared<CCharacterData>> WorldBossTeamRules::ByBattlePower() {
    std::vector<Shared<CCharacterData>> characters;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
        if (character) characters.push_back(character);
    // Strongest first. The sort is stable, so characters of equal power stay in the order in which
    // the inventory lists them, and repeated fills give the same result for the same inventory.
    std::ranges::stable_sort(characters, std::greater{}, [](const auto& c) { return c->BattlePower(); });
    return characters;
}

// Fills place by place with the strongest character left who fits. One who clashes with team 1
// stays among the candidates, so if the league has a second team, that character is looked at
// again from place 4 on.
WorldBossLineUp WorldBossTeamRules::AutoFill(const CWorldBossLeagueTemplet& league) {
    WorldBossLineUp lineUp{};
    auto candidates = ByBattlePower();
    for (int i = 0; i < int(lineUp.size()) && !candidates.empty(); ++i) {
        // Places the league does not use stay empty but keep their index, so support starts at 8
        // even without a second team.
        if (i >= 4 && i < 8 && !league.UseSecondDeck) continue;
        if (i >= 8 && !league.UseSupportorDeck) continue;
        auto chosen = candidates.begin();
        // Support places skip the clash test and take the strongest candidate left.
        if (i < 8) {
            // Integer division finds the first place of the team: place 6 gives 6 / 4 * 4 = 4.
            const int start = i / 4 * 4;
            chosen = std::ranges::find_if(candidates, [&](const auto& candidate) {
                return !IsIncompatibleCharacterCombination(lineUp, start, candidate, i);
            });
        }
        // Moves on instead of stopping, because a candidate who fits nowhere in this team may
        // still fit the next one or the support places.
        if (chosen == candidates.end()) continue;
        lineUp[size_t(i)] = *chosen;
        // Copied into the line-up first, since erasing makes `chosen` invalid. Taking the
        // character out of the list is what keeps anyone from being placed twice.
        candidates.erase(chosen);
    }
    return lineUp;
}

WorldBossLineUp WorldBossTeamRules::FirstTeam() {
    WorldBossLineUp lineUp{};
    auto candidates = ByBattlePower();
    for (int i = 0; i < 4; ++i) {
        const auto chosen = std::ranges::find_if(candidates, [&](const auto& candidate) {
            return !IsIncompatibleCharacterCombination(lineUp, 0, candidate, i);
        });
        // Stopping is enough here: a failed search leaves the team and the candidates unchanged,
        // so the remaining places would fail in the same way.
        if (chosen == candidates.end()) break;
        lineUp[size_t(i)] = *chosen;
        candidates.erase(chosen);
    }
    return lineUp;
}

int WorldBossTeamRules::FilledCount(const WorldBossLineUp& lineUp) {
    return int(std::ranges::count_if(lineUp, [](const auto& c) { return bool(c); }));
}

// A league with a second team but no support team needs 12 - 0 - 4 = 8 characters; one with
// neither needs 4.
int WorldBossTeamRules::RequiredCount(const CWorldBossLeagueTemplet& league) {
    return 12 - (league.UseSecondDeck ? 0 : 4) - (league.UseSupportorDeck ? 0 : 4);
}

// Empty places are written as "0" rather than dropped, because an entry's position in the list is
// the place it stands for.
std::vector<std::string> WorldBossTeamRules::CharList(const WorldBossLineUp& lineUp) {
    std::vector<std::string> list;
    for (const auto& character : lineUp) list.push_back(character ? std::to_string(character->UID) : "0");
    return list;
}

// The same layout as numbers, in the form kept in m_CharacterUIDList. Open reads that list back by
// index, so an empty place must keep its entry.
std::vector<int64_t> WorldBossTeamRules::UIDs(const WorldBossLineUp& lineUp) {
    std::vector<int64_t> uids;
    for (const auto& character : lineUp) uids.push_back(character ? character->UID : 0);
    return uids;
}

// --- One support place

void CUIWorldBossSupportTeamSlotItem::SetData(int index, const Shared<CCharacterData>& character,
                                              std::function<void(int)> onClick, Row<CWorldBossLeagueTemplet> league) {
    if (m_SlotItem) m_SlotItem->SetData(index, character, std::move(onClick), -1);
    // Callers without a league of their own get the bonuses of the player's current league.
    if (!league) league = PlayerLeague();
    // Bonuses are numbered within the support team, so place 10 of the line-up asks for bonus 2.
    const auto [type, value, rate] = league ? league->GetBonusInfo(index - 8) : std::tuple<Bonus, std::string, int>{};
    // Cleared before the early return below, so that a slot drawn again without a bonus does not
    // keep an earlier match.
    m_bMatches = false;
    ShowTeamNode(m_BonusRoot, type != Bonus::NONE);
    if (type == Bonus::NONE) return;
    // Two kinds of bonus are told apart: a class, and otherwise an element. If the value cannot be
    // parsed, the icon stays as it was and nobody matches.
    if (type == Bonus::CHARACTER_CLASS_TYPE) {
        const auto cls = ParseEnum<CHARACTER_CLASS_TYPE>(value);
        if (m_BonusTypeIcon && cls) m_BonusTypeIcon->SetSprite(CUICommonSprites::GetIcon(*cls));
        m_bMatches = character && cls && character->Class() == *cls;
    } else {
        const auto element = ParseEnum<CHARACTER_ELEMENT_TYPE>(value);
        if (m_BonusTypeIcon && element) m_BonusTypeIcon->SetSprite(CUICommonSprites::GetIcon(*element));
        m_bMatches = character && element && character->Element() == *element;
    }
    // The rate is in tenths of a percent and the division drops the rest: 150 is shown as +15%,
    // and so is 155.
    CExtension::SetText(m_BonusPointText, Format("+{0}%", rate / 10));
    // The bonus stays readable when the place is empty or its holder does not match, but in grey,
    // so the player can see what the place asks for.
    const Color tint = m_bMatches ? Color::White : Color(0.5f, 0.5f, 0.5f, 1);
    if (m_BonusPointText) m_BonusPointText->SetColor(tint);
    if (m_BonusTypeIcon) m_BonusTypeIcon->SetColor(tint);
    ShowTeamNode(m_BonusActiveIcon, m_bMatches);
}

// Answers from what was last drawn, not from the line-up being edited. RefreshTeam relies on this
// to notice a supporter who has just been taken out.
bool CUIWorldBossSupportTeamSlotItem::HoldsCharacter() const { return m_SlotItem && m_SlotItem->m_CharData; }

void CUIWorldBossSupportTeamSlotItem::SettingOtherUser(bool other) {
    if (m_SlotItem) m_SlotItem->SettingOtherUser(other);
}

void CUIWorldBossSupportTeamSlotItem::Release() {
    if (m_SlotItem) m_SlotItem->Release();
}

// --- A whole line-up

CUIWorldBossTeamItem::Drawn CUIWorldBossTeamItem::Draw(
    const WorldBossLineUp& lineUp, Row<CWorldBossLeagueTemplet> league, const Shared<CCharacterDeck>& deck1,
    const Shared<CCharacterDeck>& deck2, std::function<void(int)> onClick, bool otherUser, int starCount,
    Row<CWorldBossLeagueTemplet> figuresLeague, const CWorldBoss::Team* supportList) {
    // Zero is the starting text. A team's figure replaces it only when its deck has members, so an
    // empty team goes on showing 0.
    CExtension::SetText(m_Team1PowerText, "0");
    CExtension::SetText(m_Team2PowerText, "0");
    CExtension::SetText(m_SupportPowerText, "0");
    // Draws one fighting team and fills its deck in the same pass. Slots are told the place in the
    // whole line-up while the deck counts from 0: place 5 is slot 1 and deck member 1 of team 2.
    const auto drawTeam = [&](const std::vector<Handle<CUITeamSettingCharacterSlotItem>>& slots, size_t start,
                              const Shared<CCharacterDeck>& deck, const Handle<Text>& power) {
        for (size_t i = 0; i < slots.size() && i < 4; ++i) {
            const auto& character = lineUp[start + i];
            if (slots[i]) {
                // An earlier draw for a league without a second team may have hidden these slots.
                slots[i]->GetNode()->SetActive(true);
                slots[i]->SetData(int(start + i), character, onClick, -1);
                slots[i]->SettingOtherUser(otherUser);
            }
            // Empty places are passed on too, as UID 0 with no character, so the deck hears about
            // removals as well as additions. This happens even where the slot handle is empty.
            if (deck) deck->AddCharactrer(int(i), character ? character->UID : 0, character);
        }
        if (!deck) return;
        // Has to follow the loop: BattlePower is read just below, and later by AllTeamBattlePower,
        // and must count the members just added.
        deck->CalcBattlePower(false);
        if (deck->MemberCount() > 0) CExtension::SetText(power, CExtension::ToCurrency(deck->BattlePower));
    };
    drawTeam(m_Team1Slots, 0, deck1, m_Team1PowerText);

    const bool second = league && league->UseSecondDeck;
    ShowTeamNode(m_Team2OffObject, !second);
    if (second) {
        drawTeam(m_Team2Slots, 4, deck2, m_Team2PowerText);
    } else {
        for (const auto& slot : m_Team2Slots) ShowTeamComponent(slot, false);
        // Members of an earlier league's second team add nothing to this league's power.
        if (deck2) {
            deck2->RemoveAll();
            deck2->CalcBattlePower(false);
        }
        // A dash stands for a team the league does not have, as opposed to the 0 of a team that
        // exists but is empty.
        CExtension::SetText(m_Team2PowerText, "-");
    }

    // Which teams there are follows the league drawn; the support bonuses and figures follow `figuresLeague`.
    const auto rules = figuresLeague ? figuresLeague : league;
    const bool support = league && league->UseSupportorDeck;
    ShowTeamNode(m_SupportOffObject, !support);
    CWorldBoss::Team supportTeam;
    for (size_t i = 0; i < m_SupportSlots.size(); ++i) {
        ShowTeamComponent(m_SupportSlots[i], support);
        if (support && m_SupportSlots[i]) {
            m_SupportSlots[i]->SetData(int(8 + i), lineUp[8 + i], onClick, rules);
            m_SupportSlots[i]->SettingOtherUser(otherUser);
        }
    }
    // The slots show the line-up, but the figures are counted from `supportList` when the caller
    // gives one; otherwise they come from places 8 to 11. Without a support team the list stays
    // empty, and the call below still runs with it.
    if (support && supportList)
        supportTeam = *supportList;
    else if (support)
        for (size_t i = 8; i < 12; ++i) supportTeam.push_back(lineUp[i]);

    const auto [power, damage] = CPlayer::WorldBoss().InitSupportTeam(supportTeam, m_StarCountText, m_BonusRateText,
                                                                      m_SupportPowerText, starCount, rules);
    // Fetched on the first draw and then reused; Release only hides it and keeps the handle.
    if (!m_AttackerThumbnail)
        m_AttackerThumbnail = CUIManager::Instance().GetCharacterThumbnail(m_AttackerThumbnailParent);
    CWorldBoss& boss = CPlayer::WorldBoss();
    // InitSpecialAttacker is not passed the damage, so this line-up's figure is lent to it through
    // the shared field and the old value put back afterwards. Drawing therefore leaves the
    // player's own figure alone, and a caller that wants the new one takes it from the returned
    // pair.
    const int kept = boss.m_nSpecialAttackDamage;
    boss.m_nSpecialAttackDamage = damage;
    boss.InitSpecialAttacker(m_AttackerThumbnail, m_SpecialAttackDescText, m_SpecialAttackPointText, rules);
    boss.m_nSpecialAttackDamage = kept;
    return {power, damage};
}

// Releases the slots of all three groups, including those hidden for the current league.
void CUIWorldBossTeamItem::Release() {
    for (const auto& slot : m_Team1Slots)
        if (slot) slot->Release();
    for (const auto& slot : m_Team2Slots)
        if (slot) slot->Release();
    for (const auto& slot : m_SupportSlots)
        if (slot) slot->Release();
    if (m_AttackerThumbnail) m_AttackerThumbnail->GetNode()->SetActive(false);
}

void CUIWorldBossTeamItem::HideSpecialAttackPoint() {
    if (!m_SpecialAttackPointText) return;
    m_SpecialAttackPointText->SetText("");
    m_SpecialAttackPointText->GetNode()->SetActive(false);
}

// --- The place chooser

void CUIWorldBossTeamChangeItem::Open(const WorldBossLineUp& lineUp, Shared<CCharacterData> character,
                                      const CWorldBossLeagueTemplet& league, std::function<void(Slot)> onClick) {
    GetNode()->SetActive(true);
    m_SelectCharacterData = std::move(character);
    m_OnClick = std::move(onClick);
    // Stays -1 for a character who is not in the line-up yet; that decides below which buttons are
    // offered.
    const int present = IndexOf(lineUp, m_SelectCharacterData);
    for (size_t i = 0; i < m_SlotItems.size() && i < lineUp.size(); ++i) {
        const Slot& slot = m_SlotItems[i];
        if (!slot) continue;
        // Team 1 is part of every league; the other two groups depend on the league's flags.
        const bool used = (i < 4) || (i < 8 ? league.UseSecondDeck : league.UseSupportorDeck);
        slot->GetNode()->SetActive(used);
        if (!used) continue;
        // For a character standing at place 2, place 2 offers Remove and the other places in use
        // offer Change. For a newcomer they all offer Add, including occupied places, whose holder
        // is then replaced.
        const TeamSettingButtonState state = int(i) == present ? TeamSettingButtonState::Remove
                                             : present >= 0    ? TeamSettingButtonState::Change
                                                               : TeamSettingButtonState::Add;
        slot->SetData(int(i), state, [this](Slot clicked) { OnClickChangeItem(clicked); });
    }
}

void CUIWorldBossTeamChangeItem::OnClickChangeItem(Slot slot) {
    // Runs a copy, so the function being executed stays alive even if it leads to Open giving
    // m_OnClick a new value.
    if (const auto action = m_OnClick) action(slot);
}

// --- The CP tooltip

void CUIWorldBossTeamSettingCPToolTip::Initialize() {
    // The texts depend only on a constant table, so they are filled once, at the first opening.
    if (m_bInit) return;
    m_bInit = true;
    const auto& charge = CCommonDefine::CHARGE_CP();
    for (size_t i = 0; i < m_TipTexts.size(); ++i) {
        if (!m_TipTexts[i]) continue;
        // Line i tells the CP for i + 1 members of one element, which is entry i of the table.
        // Texts beyond the end of the table are hidden.
        const bool shown = i < charge.size();
        m_TipTexts[i]->GetNode()->SetActive(shown);
        if (shown) m_TipTexts[i]->SetText(GetML("SYS_CP_TOOL_TIP", int(i) + 1, charge[i]));
    }
}

void CUIWorldBossTeamSettingCPToolTip::Open(const Shared<CCharacterDeck>& deck1, const Shared<CCharacterDeck>& deck2,
                                            bool secondTeam) {
    GetNode()->SetActive(true);
    Initialize();
    const auto& charge = CCommonDefine::CHARGE_CP();
    const auto draw = [&](const std::vector<Handle<Text>>& texts, const Shared<CCharacterDeck>& deck, bool shown) {
        // Counts members by element. The remainder keeps the index within the eight counters
        // whatever value the enum has.
        std::array<int, 8> elements{};
        for (int i = 0; deck && i < CCharacterDeck::SlotCount; ++i)
            if (const auto member = deck->GetCharacterDataByIndex(i)) ++elements[size_t(member->Element()) % 8];
        for (size_t i = 0; i < texts.size(); ++i) {
            if (!texts[i]) continue;
            const auto member = shown && deck && i < 4 ? deck->GetCharacterDataByIndex(int(i)) : nullptr;
            // The parent node is switched, so whatever surrounds the text goes with it when the
            // place is empty or the team is not in use.
            if (const auto parent = texts[i]->GetNode()->Parent()) parent->SetActive(bool(member));
            if (!member) continue;
            const size_t same = size_t(elements[size_t(member->Element()) % 8]);
            // Entry n - 1 holds the value for n members of one element. In a team with three of
            // one element and one of another, the three show entry 2 and the fourth shows entry 0.
            // A count beyond the table shows 0.
            const int value = same >= 1 && same <= charge.size() ? charge[same - 1] : 0;
            texts[i]->SetText(Format("CP  <color=#f1f1f1>{0}</color>", value));
        }
    };
    draw(m_Team1CPTexts, deck1, true);
    draw(m_Team2CPTexts, deck2, secondTeam);
}

// --- The panel

void CUIWorldBossTeamSetting::Wire() {
    // Open and RefreshTeam both call this, so whichever comes first makes the decks and later
    // calls keep them. The flag is set before the list is looked for, so a missing list does not
    // cause the decks to be made again.
    if (m_bWired) return;
    m_bWired = true;
    m_Team1Deck = MakeDeck(Team1DeckNum);
    m_Team2Deck = MakeDeck(Team2DeckNum);
    if (!m_ScrollView) return;
    m_ScrollView->OnClickAction = Guard([this](int64_t uid) { OnSelectCharacter(uid); });
    m_ScrollView->OnLongPressAction = Guard([this](int64_t uid) { OnPressCharacter(uid); });
}

void CUIWorldBossTeamSetting::Open() {
    Wire();
    // Set when a run starts; clearing it lets CheckChangeDeck send changes again.
    m_bRunStart = false;
    GetNode()->SetActive(true);
    ShowTeamComponent(m_CPToolTip, false);
    ShowTeamNode(m_SkillToolTipRoot, false);

    const CWorldBoss& boss = CPlayer::WorldBoss();
    // Emptied first, so that places beyond a shorter stored list do not keep characters from the
    // last opening.
    m_SelectedCharacterDatas = {};
    if (!boss.m_CharacterUIDList.empty()) {
        const auto& owned = CPlayer::CharacterInventory().Datas;
        for (size_t i = 0; i < m_SelectedCharacterDatas.size() && i < boss.m_CharacterUIDList.size(); ++i)
            m_SelectedCharacterDatas[i] = owned.ValueOr(boss.m_CharacterUIDList[i]);
        // The copy is what GetIsChangeDeck compares with, so a line-up loaded from the stored list
        // counts as unchanged until it is edited.
        m_OldSelectedCharacterDatas = m_SelectedCharacterDatas;
    } else {
        // The first time, team 1 of the strongest; it counts as changed, so that closing sends it.
        m_SelectedCharacterDatas = WorldBossTeamRules::FirstTeam();
        m_OldSelectedCharacterDatas = {};
    }
    m_bHasOld = true;
    InitUI();
    ShowTeamNode(m_FilterOnObject, false);
    // Comes after the line-up is set, because it draws from it and works out the decks and support
    // power that the other actions read.
    RefreshTeam();
    // The saved record can be opened only when there is one.
    if (m_TeamRecordButton) m_TeamRecordButton->SetInteractable(bool(boss.GetSaveDeckData()));
}

void CUIWorldBossTeamSetting::InitUI() {
    if (m_Team1ChainChangeItem) m_Team1ChainChangeItem->GetNode()->SetActive(false);
    if (m_Team2ChainChangeItem) m_Team2ChainChangeItem->GetNode()->SetActive(false);
    ShowTeamComponent(m_CPToolTip, false);
    // The toggle is set without its event, so OnClickToggle does not run and the two roots have to
    // be switched by hand below.
    if (m_TabGroup) m_TabGroup->SetIsOnWithoutNotify(0);
    ShowTeamNode(m_TeamRoot, true);
    ShowTeamNode(m_ChainRoot, false);
}

// Adds up results of the last draw and calculates nothing anew. After a change to the line-up,
// RefreshTeam has to run before this is sent or stored.
int CUIWorldBossTeamSetting::AllTeamBattlePower() const {
    return (m_Team1Deck ? m_Team1Deck->BattlePower : 0) + (m_Team2Deck ? m_Team2Deck->BattlePower : 0) +
           m_nSupportBattlePower;
}

void CUIWorldBossTeamSetting::RefreshTeam() {
    Wire();
    // Every redraw ends an open choice, so a click on a character afterwards starts a new one.
    ShowTeamComponent(m_ChangeItem, false);
    const auto league = PlayerLeague();
    if (!m_TeamItem) return;
    // The support figures are counted again once anyone stands or stood in a support place; an empty support team
    // keeps the list it had.
    const auto& lineUp = m_SelectedCharacterDatas;
    // The line-up tells who stands there now, the slots who stood there at the last draw. Looking
    // at both catches the removal of the last supporter, and works only because Draw has not run
    // yet.
    const bool supportHeld = std::any_of(lineUp.begin() + 8, lineUp.end(), [](const auto& c) { return bool(c); }) ||
                             std::ranges::any_of(m_TeamItem->m_SupportSlots,
                                                 [](const auto& slot) { return slot && slot->HoldsCharacter(); });
    if (!league || !league->UseSupportorDeck)
        m_SupportCharacterList.reset();
    else if (m_bInitFirstSupport || !m_SupportCharacterList || supportHeld) {
        // Takes four entries, empty places included, so each supporter keeps the position that the
        // bonuses are numbered by.
        m_SupportCharacterList = CWorldBoss::Team(lineUp.begin() + 8, lineUp.end());
        m_bInitFirstSupport = false;
    }
    const auto drawn =
        m_TeamItem->Draw(lineUp, league, m_Team1Deck, m_Team2Deck, Guard([this](int index) { OnClickSlot(index); }),
                         false, -1, nullptr, m_SupportCharacterList ? &*m_SupportCharacterList : nullptr);
    // Kept for AllTeamBattlePower, which cannot get the support share from the two decks.
    m_nSupportBattlePower = drawn.SupportPower;
    // Draw has put the shared figure back to its old value, so the player's new one is stored
    // here. The attacker is then drawn once more, with that figure in place.
    CPlayer::WorldBoss().m_nSpecialAttackDamage = drawn.SpecialDamage;
    CPlayer::WorldBoss().InitSpecialAttacker(m_TeamItem->m_AttackerThumbnail, m_TeamItem->m_SpecialAttackDescText,
                                             m_TeamItem->m_SpecialAttackPointText);
    // Team 2's marks are closed too when the league has no second team, whose empty places show none.
    ShowCpUpMarks(m_TeamItem->m_Team1Slots, 0);
    ShowCpUpMarks(m_TeamItem->m_Team2Slots, 4);
    SetList(true);
}

// Marks members who share an element with a teammate, and only in a full team of four. With
// elements A, A, B and C the first two are marked; with one place empty nobody is.
void CUIWorldBossTeamSetting::ShowCpUpMarks(const std::vector<Handle<CUITeamSettingCharacterSlotItem>>& slots,
                                            size_t start) {
    // Closed before the member count is checked, so that marks disappear when a team is no longer
    // full.
    for (const auto& slot : slots)
        if (slot) slot->CloseCpUpEffect();
    std::array<int, 8> elements{};
    int members = 0;
    for (size_t i = start; i < start + 4; ++i)
        if (const auto& c = m_SelectedCharacterDatas[i]) {
            ++members;
            ++elements[size_t(c->Element()) % 8];
        }
    if (members != 4) return;
    for (size_t i = 0; i < slots.size() && i < 4; ++i) {
        const auto& c = m_SelectedCharacterDatas[start + i];
        if (slots[i] && c && elements[size_t(c->Element()) % 8] > 1) slots[i]->ShowCpUpEffect(c->Element());
    }
}

// Lists the members of the line-up first and the other owned characters after them. Only the
// others go through the filter, so a member stays in the list even if the filter would leave them
// out.
void CUIWorldBossTeamSetting::SetList(bool reset) {
    if (!m_ScrollView) return;
    std::vector<int64_t> uids;
    for (const auto& character : m_SelectedCharacterDatas)
        if (character) uids.push_back(character->UID);
    // Copied before the others are appended to `uids`, because only the members are to be shown as
    // selected.
    const std::vector<int64_t> members = uids;
    std::vector<Shared<CCharacterData>> others;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
        if (character && !std::ranges::count(members, uid)) others.push_back(character);
    for (const auto& character : CFilterResult::GetFilterCharacterData(m_FilterResult, others))
        uids.push_back(character->UID);
    // The old selection is cleared first; otherwise characters who have left the line-up could
    // stay selected beside the new ones.
    m_ScrollView->ClearSelectedCharacter();
    m_ScrollView->AddSelectedCharacter(members);
    m_ScrollView->SetData(uids, false, reset);
}

// The caller has already changed the line-up and passes the earlier one for the way back. On a
// clash no redraw is needed, as the slots still show the earlier state; only the chooser has to be
// closed.
void CUIWorldBossTeamSetting::Commit(const WorldBossLineUp& before) {
    if (WorldBossTeamRules::HasIncompatibleTeam(m_SelectedCharacterDatas)) {
        m_SelectedCharacterDatas = before;
        ShowTeamComponent(m_ChangeItem, false);
        CCharacterInventory::NotifyIncompatibleCharacters();
        return;
    }
    RefreshTeam();
}

// Serves clicks in the list as well as on filled places. If the chooser is open for someone in the
// line-up, the click trades the two characters; otherwise it opens the chooser for the clicked
// one. On the chain tab clicks are ignored.
void CUIWorldBossTeamSetting::OnSelectCharacter(int64_t uid) {
    if (!m_TeamRoot || !m_TeamRoot->IsActive()) return;
    const auto character = CPlayer::CharacterInventory().Datas.ValueOr(uid);
    if (!character) return;
    const auto league = PlayerLeague();
    if (!league) return;

    auto& lineUp = m_SelectedCharacterDatas;
    const auto picked =
        m_ChangeItem && m_ChangeItem->GetNode()->IsActive() ? m_ChangeItem->m_SelectCharacterData : nullptr;
    const int pickedAt = IndexOf(lineUp, picked);
    if (picked && pickedAt >= 0) {
        const WorldBossLineUp before = lineUp;
        // Looked up before the line-up is written to, since afterwards the clicked character would
        // also be found at the picked place.
        const int clickedAt = IndexOf(lineUp, character);
        lineUp[size_t(pickedAt)] = character;
        // With the picked character at 1 and the clicked one at 6, they change places. If the
        // clicked one was not in the line-up, the picked one leaves it. Clicking the picked
        // character again changes nothing, and the redraw closes the chooser.
        if (clickedAt >= 0) lineUp[size_t(clickedAt)] = picked;
        return Commit(before);
    }

    CDeck& decks = CPlayer::Deck();
    // The old highlight is taken off while its UID is still known. The list may have no active
    // cell for that UID, hence the test.
    if (const auto cell = m_ScrollView ? m_ScrollView->GetActiveCellByUID(decks.CurrentSelectCharUID) : nullptr)
        cell->SetOverSelectActive(false);
    // OnClickChangeItem reads the character from here, so it must be set before the chooser opens.
    decks.CurrentSelectCharUID = uid;
    if (const auto cell = m_ScrollView ? m_ScrollView->GetActiveCellByUID(uid) : nullptr)
        cell->SetOverSelectActive(true);
    if (m_ChangeItem)
        m_ChangeItem->Open(lineUp, character, *league,
                           Guard([this](CUIWorldBossTeamChangeItem::Slot slot) { OnClickChangeItem(slot); }));
}

void CUIWorldBossTeamSetting::OnPressCharacter(int64_t uid) {
    if (const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>()) {
        popup->OpenOwned(uid);
        popup->SetActiveCharacterEditObject(true, {});
    }
}

// A click on a filled place acts like a click on that character in the list; an empty place does
// nothing.
void CUIWorldBossTeamSetting::OnClickSlot(int index) {
    if (index < 0 || index >= int(m_SelectedCharacterDatas.size())) return;
    if (const auto& character = m_SelectedCharacterDatas[size_t(index)]) OnSelectCharacter(character->UID);
}

void CUIWorldBossTeamSetting::OnClickChangeItem(CUIWorldBossTeamChangeItem::Slot slot) {
    if (!slot) return;
    // The character comes from the shared selection, not from the chooser, and is looked up afresh
    // in the inventory.
    const auto character = CPlayer::CharacterInventory().Datas.ValueOr(CPlayer::Deck().CurrentSelectCharUID);
    const int index = slot->Index;
    if (!character || index < 0 || index >= int(m_SelectedCharacterDatas.size())) return;
    // A full copy, taken before any edit, is what Commit restores if the change leads to a clash.
    const WorldBossLineUp before = m_SelectedCharacterDatas;
    auto& lineUp = m_SelectedCharacterDatas;
    switch (slot->ButtonState) {
        case TeamSettingButtonState::Add: lineUp[size_t(index)] = character; break;
        case TeamSettingButtonState::Remove: lineUp[size_t(index)] = nullptr; break;
        // Trades places: a character moved from 2 to 5 sends the holder of 5 to 2, or leaves 2
        // empty if 5 was empty. The old place must be written first, while the target still has
        // its holder.
        case TeamSettingButtonState::Change: {
            const int present = IndexOf(lineUp, character);
            if (present >= 0) lineUp[size_t(present)] = lineUp[size_t(index)];
            lineUp[size_t(index)] = character;
            break;
        }
        // Other button states change nothing, so there is nothing to commit.
        default: return;
    }
    Commit(before);
}

void CUIWorldBossTeamSetting::OnClickToggle(int index) {
    const auto league = PlayerLeague();
    ShowTeamNode(m_TeamRoot, index == 0);
    ShowTeamNode(m_ChainRoot, index == 1);
    if (index != 1) return;
    // The chain view works on the decks as the last draw filled them, which is why the line-up
    // needs no further step here.
    if (m_Team1ChainItem) m_Team1ChainItem->Open(m_Team1Deck, m_Team1ChainChangeItem);
    const bool second = league && league->UseSecondDeck;
    ShowTeamComponent(m_Team2ChainItem, second);
    if (second && m_Team2ChainItem) m_Team2ChainItem->Open(m_Team2Deck, m_Team2ChainChangeItem);
    // Both change panels are closed after the chain items have opened, so the tab starts without
    // one showing.
    if (m_Team1ChainChangeItem) m_Team1ChainChangeItem->GetNode()->SetActive(false);
    if (m_Team2ChainChangeItem) m_Team2ChainChangeItem->GetNode()->SetActive(false);
}

void CUIWorldBossTeamSetting::OnClickCPInfo() {
    const auto league = PlayerLeague();
    // Without a league the second team counts as unused and its texts are hidden.
    if (m_CPToolTip) m_CPToolTip->Open(m_Team1Deck, m_Team2Deck, league && league->UseSecondDeck);
}

void CUIWorldBossTeamSetting::OnClickCloseSkillToolTip() { ShowTeamNode(m_SkillToolTipRoot, false); }

void CUIWorldBossTeamSetting::OnClickFilter() {
    const auto popup = CUIManager::Instance().GetUI<CUIFilterCharacterPopup>();
    if (!popup) return;
    popup->Open(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_TEAMSETTING, m_FilterResult,
                Guard([this](Shared<CFilterResult> result) {
                    // An empty result leaves the present filter as it is.
                    if (!result) return;
                    m_FilterResult = std::move(result);
                    ShowTeamNode(m_FilterOnObject, m_FilterResult->IsFillteringNew());
                    // Only the list is rebuilt, as a filter does not touch the line-up.
                    SetList(true);
                }));
}

void CUIWorldBossTeamSetting::OnClickAutoSetting() {
    const auto league = PlayerLeague();
    if (!league) return;
    // Replaces the whole line-up, including places filled by hand. AutoFill has already tested
    // each fighter against their team, so this goes straight to the redraw instead of through
    // Commit.
    m_SelectedCharacterDatas = WorldBossTeamRules::AutoFill(*league);
    InitUI();
    RefreshTeam();
}

// Compares place by place with the line-up taken in Open, so two members trading places count as a
// change although the same characters take part. Before the first opening there is nothing to
// compare with and the answer is no.
bool CUIWorldBossTeamSetting::GetIsChangeDeck() const {
    if (!m_bHasOld) return false;
    for (size_t i = 0; i < m_SelectedCharacterDatas.size(); ++i)
        if (m_SelectedCharacterDatas[i] != m_OldSelectedCharacterDatas[i]) return true;
    return false;
}

bool CUIWorldBossTeamSetting::IsIncompatibleCharacterCombination(int start, const Shared<CCharacterData>& candidate,
                                                                 int leaveOut) const {
    return WorldBossTeamRules::IsIncompatibleCharacterCombination(m_SelectedCharacterDatas, start, candidate, leaveOut);
}

// True means that the teams may fight. On a clash the player is told here, so callers need only
// stop.
bool CUIWorldBossTeamSetting::CheckIncompatibleCharacters() const {
    // Before a fight only the teams that fight count; a change is checked on both teams (`Commit`).
    const auto league = PlayerLeague();
    const bool clash = IsIncompatibleCharacterCombination(0, nullptr, -1) ||
                       (league && league->UseSecondDeck && IsIncompatibleCharacterCombination(4, nullptr, -1));
    if (!clash) return true;
    CCharacterInventory::NotifyIncompatibleCharacters();
    return false;
}

void CUIWorldBossTeamSetting::SaveDeck(std::function<void()> then) {
    // Chain orders are saved right away, without waiting for the reply to the request below.
    if (m_Team1Deck) m_Team1Deck->SaveChainSequenceList();
    if (m_Team2Deck) m_Team2Deck->SaveChainSequenceList();
    CWebREQ_WorldBossDeckUpdate request;
    request.Deck.CharList = WorldBossTeamRules::CharList(m_SelectedCharacterDatas);
    request.Deck.BattlePower = AllTeamBattlePower();
    // The reply may come after further edits, so the stored list is set from a copy of what was
    // sent and not from the line-up as it is by then.
    const WorldBossLineUp sent = m_SelectedCharacterDatas;
    CNetwork::Request(request, Guard([sent, then = std::move(then)](Shared<CWebRES_WorldBossDeckUpdate>) {
                          CPlayer::WorldBoss().m_CharacterUIDList = WorldBossTeamRules::UIDs(sent);
                          if (then) then();
                      }));
}

void CUIWorldBossTeamSetting::Close(bool check) {
    // With changes to send, the panel stays open until the reply arrives. With `check` false it
    // closes at once and the edits are not sent.
    if (check && GetIsChangeDeck()) return SaveDeck(Guard([this] { GetNode()->SetActive(false); }));
    GetNode()->SetActive(false);
}

void CUIWorldBossTeamSetting::CheckChangeDeck() {
    // Once a run is starting, StartRun has taken over the line-up, and no separate update is sent.
    if (!m_bRunStart && GetIsChangeDeck()) SaveDeck();
}

void CUIWorldBossTeamSetting::OnClickEnterBattle() { Run(CoEnter(false)); }

void CUIWorldBossTeamSetting::OnClickEnterExercise() { Run(CoEnter(true)); }

// The checks run from the schedule through clashes, the daily limit and an empty team 1 to missing
// members. The first four end the attempt; the last only asks the player whether to go on.
Routine CUIWorldBossTeamSetting::CoEnter(bool exercise) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    const auto league = PlayerLeague();
    // The player is made to confirm the message before the panel is hidden, since without a league
    // or an open battle time there is nothing to prepare for.
    if (!league || !boss.GetIsEnableBattleTime()) {
        co_await CUIMessageBox::OpenMessage(GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_WORLD_BOSS_NO_SCHEDULE_BATTLE_MSG"))
            ->SetBasicButton()
            ->ResultButton();
        GetNode()->SetActive(false);
        co_return;
    }
    if (!CheckIncompatibleCharacters()) co_return;
    const int limit = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::WORLD_BOSS_ENTRANCE_LIMIT);
    // Practice runs are not held to the daily limit.
    if (!exercise && boss.m_nDailyPlayCount >= limit) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_DUNGEON_LIMITCOUNT"), 2);
        co_return;
    }
    const auto& lineUp = m_SelectedCharacterDatas;
    // Team 1 needs at least one member; a filled second or support team does not make up for it.
    if (!lineUp[0] && !lineUp[1] && !lineUp[2] && !lineUp[3]) {
        CUIManager::Instance().MessageBox(GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_WORLD_BOSS_1TEAM_NO_MEMBER"));
        co_return;
    }
    // A practice asks for every place, whatever the league uses.
    const int required = exercise ? m_nFullPartyCharcterCount : WorldBossTeamRules::RequiredCount(*league);
    // The question is asked only when places are missing, as the right-hand side is not evaluated
    // otherwise. For a league with team 1 alone, a real battle asks below 4 characters.
    if (WorldBossTeamRules::FilledCount(lineUp) < required &&
        !co_await CUIMessageBox::QuestionMessage(std::string(), GetML("SYS_WORLD_BOSS_TEAM_NOT_ENOUGH"))
             ->ResultButton())
        co_return;
    // An unchanged line-up starts at once. A changed one is sent first, and the run starts from
    // the reply, so the stored deck is up to date by then.
    if (!GetIsChangeDeck()) co_return StartRun(exercise);
    SaveDeck(Guard([this, exercise] { StartRun(exercise); }));
}

void CUIWorldBossTeamSetting::StartRun(bool exercise) {
    m_bRunStart = true;
    // A real battle keeps the chain orders it is fought with; a practice leaves the stored ones alone.
    if (!exercise && m_Team1Deck) m_Team1Deck->SaveChainSequenceList();
    if (!exercise && m_Team2Deck) m_Team2Deck->SaveChainSequenceList();
    CWorldBoss& boss = CPlayer::WorldBoss();
    // Stored on the boss as well as sent, so that the request below and the stored figure are the
    // same number.
    boss.m_nAllTeamBattlePower = AllTeamBattlePower();
    // The steps shared by both kinds of run. A practice takes them immediately and sends no start
    // request; a real battle takes them only once the request has succeeded, so a refusal leaves
    // the boss's run data untouched.
    const auto prepare = [this, exercise] {
        CWorldBoss& worldBoss = CPlayer::WorldBoss();
        worldBoss.m_bExerciseDungeon = exercise;
        // Rewards of an earlier run must not show up as those of this one.
        worldBoss.m_RankRewardDataList.clear();
        worldBoss.m_ClearRewardDataList.clear();
        // The run gets deck objects of its own, made from the panel's decks, rather than the
        // handles the panel goes on drawing into.
        worldBoss.m_DeckData1 =
            MakeShared<CWorldBossDeckData>(CWorldBossDeckData{MakeShared<CCharacterDeck>(m_Team1Deck)});
        worldBoss.m_DeckData2 =
            MakeShared<CWorldBossDeckData>(CWorldBossDeckData{MakeShared<CCharacterDeck>(m_Team2Deck)});
        // Set back to the first deck, whichever one an earlier run ended with.
        worldBoss.m_CurrentSelectDeckIndex = 0;
        EnterDungeon();
    };
    if (exercise) return prepare();
    CWebREQ_WorldBossStart request;
    request.Deck.CharList = WorldBossTeamRules::CharList(m_SelectedCharacterDatas);
    request.Deck.BattlePower = boss.m_nAllTeamBattlePower;
    Run(CoStart(std::move(request), prepare));
}

// The request and the callback come by value, because the coroutine waits for the network after
// StartRun has returned.
Routine CUIWorldBossTeamSetting::CoStart(CWebREQ_WorldBossStart request, std::function<void()> then) {
    if (co_await CNetwork::Request(std::move(request))) co_return then();
    // Reached only when the request fails; with the flag cleared, CheckChangeDeck can send changes
    // again.
    m_bRunStart = false;
}

void CUIWorldBossTeamSetting::EnterDungeon() {
    const auto league = PlayerLeague();
    const auto dungeon = league ? StageTables::Instance().GetDungeonTemplet(league->DungeonID) : nullptr;
    if (!dungeon) return;
    // Set before the scene load is asked for, so the ID is in place by the time the scene starts.
    CPlayer::CurrentDungeonID = dungeon->ID;
    // Copied to a plain number so that the callback below does not depend on the dungeon row.
    const int scene = dungeon->SceneID;
    CUtils::EnsureDungeonTestBundles(
        dungeon->ID, [scene] { CSceneManager::Instance().LoadScene(SCENE_TYPE::DUNGEON, Format("{0}", scene)); });
}

void CUIWorldBossTeamSetting::OnClickSaveDeck() {
    const auto popup = CUIManager::Instance().GetUI<CUIWorldBossTeamSavePopup>();
    if (!popup) return;
    // Open goes first because SaveDeck sends the line-up held by the panel. Opening again reloads
    // it from the stored list and redraws it, which also brings the battle power up to date.
    popup->Open(false, Guard([this] {
                    Open();
                    SaveDeck();
                }));
}

void CUIWorldBossTeamSetting::OnClickRecommendDeck() {
    const auto league = PlayerLeague();
    if (!league) return;
    CWebREQ_WorldBossRankingList request;
    request.LeagueID = league->ID;
    // The popup opens only from the reply, so the request for the player's league is finished
    // before it appears. The callback uses nothing of this panel and therefore captures nothing.
    CNetwork::Request(request, [](Shared<CWebRES_WorldBossRankingList>) {
        if (const auto popup = CUIManager::Instance().GetUI<CUIWorldBossRankingInfoPopup>()) popup->Open(false);
    });
}

// Lets go of the drawn cells only; the line-up and the decks stay until the next Open.
void CUIWorldBossTeamSetting::Release() {
    if (m_TeamItem) m_TeamItem->Release();
    if (m_ScrollView) m_ScrollView->Release();
}
