/*
 * Builds display copies of the characters held in a monad gate run and shows them in the popups
 * for joining, reinforcing and growing. MonadGateRules turns the gate data's records into
 * CCharacterData copies, which feed the thumbnails, the scroll lists and the stat comparisons.
 * Since those copies share one UID, choices are matched by character ID. The reinforcement popup
 * sends its choice to the server itself, while the growth popup hands the chosen IDs to a
 * callback. The result popup then compares two copies of a character, before and after, so the
 * run's record has to be up to date when it opens.
 */
#include "ui/monad_gate/monad_gate_members.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/modes/monad_gate_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/display_character.h"
#include "ui/display/icons.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/monad_gate/monad_gate_party.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

namespace {

/// Every display copy shares it; such copies never reach the player's inventory.
constexpr int64_t DisplayUID = 99999996;

Handle<CMonadGateData> MembersGate() { return CDataManager::MonadGateData(); }

void PlayMembersSound(const std::string& name) {
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, name);
}

// Null when there is no gate data, no active route or no row for the route's ID, so callers test
// the row before reading a price, an asset or an allowance from it.
Row<CMonadGateRouteTemplet> PlayRouteRow() {
    const auto gate = MembersGate();
    return gate && gate->IsRouteActive() ? MonadGateTables::Instance().GetMonadGateRouteTemplet(gate->GetRouteID())
                                         : nullptr;
}

// Never below 1, even where the growth table gives 0 for the experience.
int LevelOf(int exp) { return std::max(GrowthTables::Instance().GetCharacterLevel(exp), 1); }

bool IsChosen(const std::vector<int>& chosen, int id) { return std::ranges::find(chosen, id) != chosen.end(); }

}  // namespace

// Builds a fresh CCharacterData from a run record, with experience and stars optionally replaced,
// so that a character can be shown as it was before a change. The record itself is left as it is.
Shared<CCharacterData> MonadGateRules::RunRecordCopy(const WSMonadGateCharacterData& record, std::optional<int> exp,
                                                     std::optional<int> stars) {
    CharacterSetup setup;
    setup.UID = DisplayUID;
    setup.ID = record.CharID;
    setup.Exp = exp.value_or(record.Exp);
    // A replaced experience brings its own level from the growth table; otherwise the record's
    // level stands. Mixing the two would show the old experience with the new level.
    setup.Level = exp ? LevelOf(*exp) : record.Level();
    setup.Star = stars.value_or(record.TransStar);
    setup.SkillLevels = record.SkillLevelList();
    setup.CostumeID = record.CostumeID;
    return MakeShared<CCharacterData>(setup);
}

// An allowance of 5 with 2 joined leaves 3, and an allowance of 2 with 3 joined leaves 0.
// RefreshTotal turns the result into a list size, where a negative number would become a huge one.
int MonadGateRules::FreeJoinSlots(int allowance, int joined) { return std::max(allowance - joined, 0); }

// Lists the stats that grew from one copy to the other, in the order of the enum. FillStat shows
// them from the front, so this order also decides which stats appear when the rows run out.
std::vector<STAT_TYPE> MonadGateRules::RaisedStats(const CCharacterData& before, const CCharacterData& after) {
    std::vector<STAT_TYPE> raised;
    for (int stat = int(STAT_TYPE::ST_HP); stat <= int(STAT_TYPE::ST_E_CRI_DMG_REDUCE); ++stat) {
        const auto type = STAT_TYPE(stat);
        const auto [beforeValue, beforeIncrement] = before.GetFinalStatAndIncrementValue(type);
        const auto [afterValue, afterIncrement] = after.GetFinalStatAndIncrementValue(type);
        // Value and increment are added before comparing, in 64 bits so that the sums cannot
        // overflow. Going from 1000 + 50 to 1000 + 80 is a rise of 30 and is listed; an equal or
        // lower sum is not.
        const int64_t rise = int64_t(afterValue) + afterIncrement - (int64_t(beforeValue) + beforeIncrement);
        if (int32_t(rise) >= 1) raised.push_back(type);
    }
    return raised;
}

// Those who joined

Shared<WindowResult<>> CUIMonadGateCharacterJoinPopup::Open(std::vector<int> ids) {
    const auto result = NewResult();
    // The list is stored before OpenUI because OnOpen fills the thumbnails and the names from it.
    m_CharIDList = std::move(ids);
    OpenUI();
    return result;
}

void CUIMonadGateCharacterJoinPopup::OnOpen() {
    PopupWindow::OnOpen();
    PlayMembersSound("UI_PopUP_Reward_Open");
    const auto gate = MembersGate();
    std::string names;
    // The loop runs over the thumbnails and not over the IDs: places past the end of the list are
    // switched off, and IDs past the last thumbnail are neither drawn nor named.
    for (size_t index = 0; index < m_characterThumbnails.size(); ++index) {
        const auto& thumbnail = m_characterThumbnails[index];
        thumbnail->GetNode()->SetActive(index < m_CharIDList.size());
        if (index >= m_CharIDList.size()) continue;
        const auto* record = gate ? gate->GetMonadCharacterData(m_CharIDList[index]) : nullptr;
        // A character that the run does not hold leaves its place empty, not showing whoever stood there before.
        if (!record) {
            thumbnail->Release();
            continue;
        }
        const auto copy = MonadGateRules::RunRecordCopy(*record);
        thumbnail->SetData(CUIDisplayCharacterBuilder()
                               .SetTempletID(copy->ID())
                               .SetLevel(copy->Level())
                               .SetStar(copy->Star())
                               .SetEvolution(copy->EvolutionLevel())
                               .SetBasicStar(copy->BasicStar())
                               .SetClass(copy->Class())
                               .SetElement(copy->Element())
                               .SetSkillLevel()
                               .Build());
        // The separator goes in front of each name but the first. Testing the text and not the
        // index keeps a skipped character from leaving a stray separator at the start.
        if (!names.empty()) names += GetML("SYS_MONAD_GATE_HERO_SPLIT");
        names += GetML("SYS_MONAD_GATE_NEW_HERO_BOX", copy->Name());
    }
    m_text->SetText(GetML("SYS_MONAD_GATE_NEW_HERO", names));
}

// Reinforcements

void CUIMonadGateCharacterReinforcementsPopup::Open() {
    // The window can be opened many times, but the click handler is bound just once, on the first
    // opening.
    if (!m_Initialized) Initialize();
    OpenUI();
}

void CUIMonadGateCharacterReinforcementsPopup::Initialize() {
    m_Initialized = true;
    m_ScrollViewOwn->OnClickAction =
        Guard([this](const Shared<CCharacterData>& character) { OnClickCellItem(character); });
}

// Starts with the right-hand list closed and nothing chosen. RefreshTotal comes before
// RefreshCount, which counts the entries of the list that RefreshTotal lays out.
void CUIMonadGateCharacterReinforcementsPopup::OnOpen() {
    PopupWindow::OnOpen();
    if (!m_rightList) return;
    m_rightList->SetActive(false);
    RefreshTotal();
    RefreshCount();
    UpdateScrollOwn();
    ShowAssetCount();
}

// Shows how much the player holds of the asset that the route charges for reinforcements. Without
// a route the amount is 0 and both icons are cleared.
void CUIMonadGateCharacterReinforcementsPopup::ShowAssetCount() {
    const auto route = PlayRouteRow();
    const auto asset = route ? route->MycharacterTeamsetAssetType : ASSET_TYPE{};
    m_textCubeCount->SetText(CExtension::ToCurrency(route ? CPlayer::GetAssetQuantity(asset) : 0));
    const auto icon = route ? CUICommonSprites::GetIcon(asset) : nullptr;
    m_imageAsset->SetSprite(icon);
    m_imageAssetInButton->SetSprite(icon);
}

// Lays out one entry for each character that may still join, with null meaning a free place. This
// drops whatever was chosen before, so RefreshCount has to follow to bring the texts, the cost and
// the button into line.
void CUIMonadGateCharacterReinforcementsPopup::RefreshTotal() {
    const auto route = PlayRouteRow();
    const auto gate = MembersGate();
    const int joined = gate && gate->GetPlayRouteData() ? gate->GetPlayRouteData()->JoinCount : 0;
    m_SelectCharacterDataList.assign(
        size_t(route ? MonadGateRules::FreeJoinSlots(route->MycharacterTeamsetCount, joined) : 0), nullptr);
}

void CUIMonadGateCharacterReinforcementsPopup::RefreshCount() {
    const int filled =
        int(std::ranges::count_if(m_SelectCharacterDataList, [](const auto& entry) { return bool(entry); }));
    const int total = SlotCount();
    m_textSelectCountInButton->SetText(GetML("SYS_MONAD_GATE_CHARACTER_INPUT") + Format("({0}/{1})", filled, total));
    m_buttonConfirm->SetInteractable(filled > 0);
    m_textSelectCount->SetText(GetML("SYS_MONAD_GATE_HERO_SELECT", std::to_string(filled), std::to_string(total)));
    const auto route = PlayRouteRow();
    // The cost follows the number of filled places: 3 characters at a price of 20 make 60.
    // OnClickReinforcements compares this stored number with the player's asset, so a change to
    // the choice must pass through here.
    m_needCost = filled * (route ? route->MycharacterTeamsetAssetPrice : 0);
    const std::string cost = CExtension::ToCurrency(m_needCost);
    const bool enough = route && CPlayer::GetAssetQuantity(route->MycharacterTeamsetAssetType) >= m_needCost;
    // With 50 in hand a cost of 60 is written in red. The confirm button stays usable in that
    // case, since it depends on the choice alone, and the click answers with a message.
    m_textCubeCost->SetText(enough ? cost : "<color=#ff0000>" + cost + "</color>");
}

// Fills m_ScrollView with the run's characters; the player's own characters go to m_ScrollViewOwn
// in UpdateScroll. A record whose ID has no character row is passed over.
void CUIMonadGateCharacterReinforcementsPopup::UpdateScrollOwn() {
    CharacterList run;
    if (const auto gate = MembersGate())
        for (const auto& record : gate->GetMonadCharacterAllDataList())
            if (CharacterTables::Instance().GetCharacterTemplet(record.CharID))
                run.push_back(MonadGateRules::RunRecordCopy(record));
    m_ScrollView->SetData(run);
}

// Offers the player's own characters for joining and starts the choice afresh, so opening the
// right-hand list never brings back an earlier selection.
void CUIMonadGateCharacterReinforcementsPopup::UpdateScroll() {
    RefreshTotal();
    RefreshCount();
    const auto gate = MembersGate();
    CharacterList own;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) {
        // A character whose ID the run already holds is left out, so the same one cannot be picked
        // to join twice.
        if (!character || (gate && gate->GetMonadCharacterData(character->ID()))) continue;
        own.push_back(MonadGateRules::RunCopy(*character));
    }
    m_ScrollViewOwn->SetData(own);
    m_ScrollViewOwn->SetSelectItems(&m_SelectCharacterDataList);
}

void CUIMonadGateCharacterReinforcementsPopup::OnClickShowReinforcements() {
    if (m_rightList->IsActive()) {
        m_rightList->SetActive(false);
        return;
    }
    // The list is filled on each showing, which picks up characters that have joined the run since
    // the last time.
    m_rightList->SetActive(true);
    UpdateScroll();
}

// A click toggles a character: a chosen one frees its place, another takes the first free place.
// With places A, null, C a click on D gives A, D, C. When no place is free, a click on a further
// character changes nothing.
void CUIMonadGateCharacterReinforcementsPopup::OnClickCellItem(const Shared<CCharacterData>& character) {
    if (!character) return;
    // Compared by ID and not by pointer, because UpdateScroll makes new copies each time it fills
    // the list.
    const auto held = std::ranges::find_if(m_SelectCharacterDataList,
                                           [&](const auto& entry) { return entry && entry->ID() == character->ID(); });
    if (held != m_SelectCharacterDataList.end()) {
        *held = nullptr;
    } else if (const auto free = std::ranges::find(m_SelectCharacterDataList, nullptr);
               free != m_SelectCharacterDataList.end()) {
        *free = character;
    }
    m_ScrollViewOwn->SetSelectItems(&m_SelectCharacterDataList);
    RefreshCount();
}

void CUIMonadGateCharacterReinforcementsPopup::OnClickReinforcements() {
    const auto route = PlayRouteRow();
    if (!route) return;
    // Checked again at the click, against the amount held now, and before the question is asked,
    // so a player who cannot pay sees the message and no dialog.
    if (CPlayer::GetAssetQuantity(route->MycharacterTeamsetAssetType) < m_needCost) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), {}, 2, SIMPLE_MESSAGE_POS::CENTER);
        return;
    }
    // Free places are null and are skipped, so the request carries just the IDs of the chosen
    // characters.
    std::vector<int> ids;
    for (const auto& entry : m_SelectCharacterDataList)
        if (entry) ids.push_back(entry->ID());
    if (ids.empty()) return;
    Run(CoJoin(std::move(ids)));
}

// Asks, sends the join and then redraws the window. The IDs are taken by value because the
// coroutine outlives the click that started it, and RefreshTotal empties the selection before it
// ends.
Routine CUIMonadGateCharacterReinforcementsPopup::CoJoin(std::vector<int> ids) {
    if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_MONAD_GATE_CHARACTER_INPUT"),
                                                 GetML("SYS_POPUP_MONAD_GATE_START_DESC"))
             ->ResultButton())
        co_return;
    // Held from just before the request until the redraw is done. Each way out below this line has
    // to unlock the window again.
    LockWindow(true);
    CWebREQ_MonadGateCharacterJoin request;
    request.CharIDList = ids;
    if (!co_await CNetwork::Request(request)) {
        // A refused join gives the window back too, so that the player can choose again.
        LockWindow(false);
        co_return;
    }
    // Added before RefreshTotal, which works out the free places from the join count. With an
    // allowance of 5 and 1 joined before, 2 more leave 2 places.
    if (const auto gate = MembersGate()) gate->AddJoinCount(int(ids.size()));
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->UpdateProperty();
    ShowAssetCount();
    m_rightList->SetActive(false);
    RefreshTotal();
    RefreshCount();
    UpdateScrollOwn();
    LockWindow(false);
}

// The team's places in the growth popup

void CUIMonadGateCharacterDeck::UpdateContent(Shared<CCharacterData> character,
                                              std::function<void(const Shared<CCharacterData>&)> onClick) {
    m_Data = std::move(character);
    m_Select = std::move(onClick);
    if (m_Data) m_CharacterThumbnail->SetData(m_Data);
    if (m_Data && m_UseEvolution) m_CharacterThumbnail->SetEvolutionMoand(m_Data->EvolutionLevel());
    UpdateSelection(false);
}

void CUIMonadGateCharacterDeck::UpdateSelection(bool selected) {
    m_CharacterThumbnail->SetSelectModeImage(selected);
    m_CharacterThumbnail->SetDim(selected);
    m_CharacterThumbnail->SetCheck(selected);
    m_CharacterThumbnail->SetNumber(false, 0);
}

void CUIMonadGateCharacterDeck::OnClickSelectItem() {
    // The handler is copied first, so it stays alive through its own call even if that call leads
    // to UpdateContent replacing m_Select.
    if (const auto select = m_Select; select && m_Data) select(m_Data);
}

// Choosing who grows

void CUIMonadGateCharacterGrowthPopup::Open(Row<CMonadGateEventTemplet> event, std::function<void()> onCancel,
                                            std::function<void(std::vector<int>)> onGrowth) {
    // Everything that OnOpen and UpdateScroll read is set before OpenUI: the event, the kind of
    // growth, the list in use and the evolution flag of the team's places.
    m_EventTemplet = event;
    m_actionOnCancel = std::move(onCancel);
    m_OnClickGrowth = std::move(onGrowth);
    m_bIsCharacterLevelUp = event && event->CharacterLevelUp >= 1;
    // Levels win over evolution: an event row with CharacterLevelUp 5 and CharacterEvolution 1 is
    // treated as a level-up. A row with neither leaves both lists hidden, though m_ScrollView
    // still points to the level list.
    m_bisCharacterEvolution = event && !m_bIsCharacterLevelUp && event->CharacterEvolution > 0;
    m_ScrollViewLevel->GetNode()->SetActive(m_bIsCharacterLevelUp);
    m_ScrollViewEvolution->GetNode()->SetActive(m_bisCharacterEvolution);
    m_ScrollView = m_bisCharacterEvolution ? m_ScrollViewEvolution : m_ScrollViewLevel;
    for (const auto& deck : m_DeckCharacterList) deck->m_UseEvolution = m_bisCharacterEvolution;
    m_ScrollView->OnClickAction =
        Guard([this](const Shared<CCharacterData>& character) { OnClickCellItem(character); });
    m_selectedCharIDs.clear();
    m_CharacterDataList.clear();
    m_Ended = false;
    OpenUI();
}

void CUIMonadGateCharacterGrowthPopup::OnOpen() {
    PopupWindow::OnOpen();
    UpdateCountText();
    UpdateScroll();
}

void CUIMonadGateCharacterGrowthPopup::OnClose() {
    PopupWindow::OnClose();
    // m_Ended tells a confirmed growth from a window that was simply closed. In the second case
    // the cancel callback runs, so that the caller learns that nothing was chosen.
    if (m_Ended) return;
    if (const auto cancel = m_actionOnCancel) cancel();
}

// Writes the growth amount, the number chosen and the number allowed, and leaves the text empty
// when there is no event, no one to choose or no kind of growth.
void CUIMonadGateCharacterGrowthPopup::UpdateCountText() {
    const auto& event = m_EventTemplet;
    const std::string chosen = std::to_string(m_selectedCharIDs.size());
    if (!event || event->SelectCharacterCount < 1) return m_textDesc->SetText("");
    const std::string count = std::to_string(event->SelectCharacterCount);
    if (m_bIsCharacterLevelUp)
        m_textDesc->SetText(GetML("SYS_MONAD_GATE_HERO_LV_UP", std::to_string(event->CharacterLevelUp), chosen, count));
    else if (m_bisCharacterEvolution)
        m_textDesc->SetText(
            GetML("SYS_MONAD_GATE_HERO_EVOLUTION_LV_UP", std::to_string(event->CharacterEvolution), chosen, count));
    else
        m_textDesc->SetText("");
}

// Splits the run's characters in two: the members of the first node deck go to the fixed places,
// the others to the scroll list. The choice is cleared along with the old copies.
void CUIMonadGateCharacterGrowthPopup::UpdateScroll() {
    m_selectedCharIDs.clear();
    m_CharacterDataList.clear();
    const auto gate = MembersGate();
    std::vector<int> deck;
    if (const auto* team = gate ? gate->GetNodeDeck(0) : nullptr) deck = team->CharList;
    const int most = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL);
    if (gate)
        for (const auto& record : gate->GetMonadCharacterAllDataList()) {
            if (!CharacterTables::Instance().GetCharacterTemplet(record.CharID)) continue;
            // In a level-up event, characters already at the highest level are kept out of the
            // scroll list. An evolution event lists them as usual.
            if (m_bIsCharacterLevelUp && record.Level() >= most) continue;
            if (record.CharID != 0 && IsChosen(deck, record.CharID)) continue;
            m_CharacterDataList.push_back(MonadGateRules::RunRecordCopy(record));
        }
    m_ScrollView->SetData(m_CharacterDataList);
    m_ScrollView->SetSelectItems(nullptr);
    for (const auto& widget : m_DeckCharacterList) widget->GetNode()->SetActive(false);
    for (size_t index = 0; index < deck.size() && index < m_DeckCharacterList.size(); ++index) {
        // An ID of 0 is an empty place in the deck. It stays hidden and the others keep their
        // positions: a deck of 7, 0, 9 fills the first and third widgets.
        const auto* record = deck[index] != 0 && gate ? gate->GetMonadCharacterData(deck[index]) : nullptr;
        if (!record) continue;
        m_DeckCharacterList[index]->GetNode()->SetActive(true);
        m_DeckCharacterList[index]->UpdateContent(
            MonadGateRules::RunRecordCopy(*record),
            Guard([this](const Shared<CCharacterData>& character) { OnClickCellItem(character); }));
    }
}

// Toggles an ID, whether the click came from the scroll list or from a team place. With a limit of
// 2 and 7 and 9 chosen, a click on 12 is ignored, and a click on 7 leaves 9 alone.
void CUIMonadGateCharacterGrowthPopup::OnClickCellItem(const Shared<CCharacterData>& character) {
    if (!character || !m_EventTemplet) return;
    const int id = character->ID();
    if (const auto found = std::ranges::find(m_selectedCharIDs, id); found != m_selectedCharIDs.end())
        m_selectedCharIDs.erase(found);
    else if (int(m_selectedCharIDs.size()) < m_EventTemplet->SelectCharacterCount)
        m_selectedCharIDs.push_back(id);
    else
        return;
    UpdateSelection();
    UpdateCountText();
}

// Draws the selection in both places from m_selectedCharIDs, which alone holds the choice. The
// scroll list wants the copies themselves, so they are looked up by ID first.
void CUIMonadGateCharacterGrowthPopup::UpdateSelection() {
    CharacterList marked;
    for (const auto& copy : m_CharacterDataList)
        if (IsChosen(m_selectedCharIDs, copy->ID())) marked.push_back(copy);
    m_ScrollView->SetSelectItems(&marked);
    for (const auto& deck : m_DeckCharacterList)
        deck->UpdateSelection(deck->Data() && IsChosen(m_selectedCharIDs, deck->Data()->ID()));
}

// A full choice is confirmed at once, while a smaller one, even an empty one, asks the player
// first. ConfirmGrowth has to come before Close, or OnClose would report a cancel.
void CUIMonadGateCharacterGrowthPopup::OnClickConfirm() {
    if (m_EventTemplet && int(m_selectedCharIDs.size()) == m_EventTemplet->SelectCharacterCount) {
        ConfirmGrowth();
        Close();
        return;
    }
    Run(CoConfirm());
}

Routine CUIMonadGateCharacterGrowthPopup::CoConfirm() {
    if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_MONAD_GATE_CHARACTER_UPGRADE"),
                                                 GetML("SYS_POPUP_MONAD_GATE_CHARACTER_UPGRADE_DESC"))
             ->ResultButton())
        co_return;
    ConfirmGrowth();
    Close();
}

void CUIMonadGateCharacterGrowthPopup::ConfirmGrowth() {
    // The callback receives its own copy of the IDs, so it may keep or change them without
    // touching the window's choice.
    if (const auto growth = m_OnClickGrowth) growth(m_selectedCharIDs);
    m_Ended = true;
}

// A row of the growth result

void CUIMonadGateCharacterGrowthInfo::HideAllTypeRoot() {
    for (const auto& root : {m_rootLevel, m_rootSkillLevel, m_rootEvolution, m_rootStar}) root->SetActive(false);
}

void CUIMonadGateCharacterGrowthInfo::UpdateThumbnail(int characterID, int level, int stars) {
    const auto row = CharacterTables::Instance().GetCharacterTemplet(characterID);
    if (!row) return;
    // The four skills are all shown at the level that follows from the character's level, not at
    // the levels stored in the record.
    const uint8_t skill = CMonadGateData::GetSkillLevelFromCharacterLevel(level);
    m_characterThumbnail->SetData(CUIDisplayCharacterBuilder()
                                      .SetTempletID(characterID)
                                      .SetLevel(level)
                                      .SetStar(stars)
                                      .SetBasicStar(row->BasicStar)
                                      .SetClass(row->Class)
                                      .SetElement(row->Element)
                                      .SetSkillLevel({skill, skill, skill, skill})
                                      .Build());
}

// Takes experience and derives both levels from it. The thumbnail shows the level reached, with
// the record's stars, or 0 stars if the run does not hold the character.
void CUIMonadGateCharacterGrowthInfo::LevelUp(int characterID, int beforeExp, int afterExp, bool plainLevels) {
    HideAllTypeRoot();
    const int before = LevelOf(beforeExp);
    const int after = LevelOf(afterExp);
    const auto levelText = [plainLevels](int level) {
        return plainLevels ? Format("Lv.{0}", level) : GetML("SYS_MONAD_GATE_HERO_LV_NEXT", std::to_string(level));
    };
    m_rootLevel->SetActive(true);
    m_levelBefore->SetText(levelText(before));
    m_levelAfter->SetText(levelText(after));
    const int skillBefore = CMonadGateData::GetSkillLevelFromCharacterLevel(before);
    const int skillAfter = CMonadGateData::GetSkillLevelFromCharacterLevel(after);
    // The skill block appears when the new level crosses a step of the skill level; otherwise
    // HideAllTypeRoot has already put it away.
    if (skillAfter > skillBefore) {
        m_rootSkillLevel->SetActive(true);
        m_skillBefore->SetText(GetML("SYS_MONAD_GATE_HERO_SKILL_LEVEL", std::to_string(skillBefore)));
        m_skillAfter->SetText(GetML("SYS_MONAD_GATE_HERO_SKILL_LEVEL", std::to_string(skillAfter)));
    }
    const auto gate = MembersGate();
    const auto* record = gate ? gate->GetMonadCharacterData(characterID) : nullptr;
    UpdateThumbnail(characterID, after, record ? record->TransStar : 0);
}

void CUIMonadGateCharacterGrowthInfo::SetEvolution(int characterID, int before, int after) {
    HideAllTypeRoot();
    m_rootEvolution->SetActive(true);
    m_evolutionBefore->SetText(GetML("SYS_MONAD_GATE_HERO_EVO_NEXT", std::to_string(before)));
    m_evolutionAfter->SetText(GetML("SYS_MONAD_GATE_HERO_EVO_NEXT", std::to_string(after)));
    const auto gate = MembersGate();
    if (const auto* record = gate ? gate->GetMonadCharacterData(characterID) : nullptr)
        UpdateThumbnail(characterID, record->Level(), record->TransStar);
}

void CUIMonadGateCharacterGrowthInfo::SetStar(int characterID, int before, int after) {
    HideAllTypeRoot();
    const auto row = CharacterTables::Instance().GetCharacterTemplet(characterID);
    const auto gate = MembersGate();
    const auto* record = gate ? gate->GetMonadCharacterData(characterID) : nullptr;
    // The thumbnail shows the new stars, with level 1 standing in when the run has no record. The
    // star images need the row's basic star, so without a row the block stays hidden.
    UpdateThumbnail(characterID, record ? record->Level() : 1, after);
    if (!row) return;
    m_rootStar->SetActive(true);
    CUtilUI::SetStarImage(m_starBefore, row->BasicStar, before);
    CUtilUI::SetStarImage(m_starAfter, row->BasicStar, after);
}

// The growth result

std::vector<CUIMonadGateCharacterGrowthResultPopup::CCharacterDataExpChange>
CUIMonadGateCharacterGrowthResultPopup::LevelUps() {
    std::vector<CCharacterDataExpChange> changes;
    const auto gate = MembersGate();
    if (!gate) return changes;
    for (const auto& character : gate->GetCharacterDatas()) {
        const auto before = gate->GetPrevCharacterDatas(character->ID());
        if (before && before->Level() < character->Level())
            changes.push_back({character->ID(), before->Exp(), character->Exp()});
    }
    return changes;
}

Routine CUIMonadGateCharacterGrowthResultPopup::CoShowLevelUp() {
    const auto changes = LevelUps();
    // With no level-up no window opens and the caller goes straight on; otherwise it waits for the
    // popup's result.
    if (changes.empty()) co_return;
    co_await CUIManager::Instance().GetUI<CUIMonadGateCharacterGrowthResultPopup>()->OpenLevelUp(changes);
}

void CUIMonadGateCharacterGrowthResultPopup::OnOpen() {
    PopupWindow::OnOpen();
    PlayMembersSound("UI_PopUP_Reward_Open");
}

// Switches to the layout with several characters and shows as many rows as there are changes, up
// to the number of row widgets. The star layout and its extra text are put away because the same
// window serves both.
void CUIMonadGateCharacterGrowthResultPopup::ShowRows(size_t count) {
    m_AddCharacterText->GetNode()->SetActive(false);
    m_objMultiCharInfo->SetActive(true);
    m_objTranstarInfo->SetActive(false);
    for (size_t index = 0; index < m_charInfos.size(); ++index) m_charInfos[index]->GetNode()->SetActive(index < count);
}

Shared<WindowResult<>> CUIMonadGateCharacterGrowthResultPopup::OpenLevelUp(
    const std::vector<CCharacterDataExpChange>& changes) {
    const auto result = NewResult();
    ShowRows(changes.size());
    m_text->SetText(GetML("SYS_MONAD_GATE_CHARACTER_UPGRADE_01"));
    const auto gate = MembersGate();
    for (size_t index = 0; index < changes.size() && index < m_charInfos.size(); ++index) {
        const auto& change = changes[index];
        m_charInfos[index]->LevelUp(change.CharacterID, change.BeforeExp, change.AfterExp, true);
        // Both copies come from the same record and differ in experience and the level it gives,
        // so the comparison shows what the levels brought. The stat block is shared by all rows,
        // and each change writes over the one before.
        if (const auto* record = gate ? gate->GetMonadCharacterData(change.CharacterID) : nullptr)
            FillStat(*MonadGateRules::RunRecordCopy(*record, change.BeforeExp),
                     *MonadGateRules::RunRecordCopy(*record, change.AfterExp), false);
    }
    OpenUI();
    return result;
}

Shared<WindowResult<>> CUIMonadGateCharacterGrowthResultPopup::OpenEvolution(
    const std::vector<CCharacterDataEvolutionChange>& changes) {
    const auto result = NewResult();
    ShowRows(changes.size());
    m_text->SetText(GetML("SYS_MONAD_GATE_CHARACTER_UPGRADE_02"));
    const auto gate = MembersGate();
    for (size_t index = 0; index < changes.size() && index < m_charInfos.size(); ++index) {
        const auto& change = changes[index];
        m_charInfos[index]->SetEvolution(change.CharacterID, change.BeforeEvolution, change.AfterEvolution);
        if (const auto* record = gate ? gate->GetMonadCharacterData(change.CharacterID) : nullptr) {
            const auto copy = MonadGateRules::RunRecordCopy(*record);
            // The same copy stands on both sides: no stat rises, so FillStat hides all the stat
            // rows and shows the same power twice.
            FillStat(*copy, *copy, false);
        }
    }
    OpenUI();
    return result;
}

Shared<WindowResult<>> CUIMonadGateCharacterGrowthResultPopup::OpenStar(int characterID, int before, int after) {
    const auto result = NewResult();
    m_objMultiCharInfo->SetActive(false);
    m_objTranstarInfo->SetActive(true);
    m_text->SetText(GetML("SYS_MONAD_GATE_CHARACTER_UPGRADE_03"));
    m_charTranstarInfo->SetStar(characterID, before, after);
    const auto gate = MembersGate();
    if (const auto* record = gate ? gate->GetMonadCharacterData(characterID) : nullptr) {
        // The earlier copy takes the given stars and the later one the record's own, so the record
        // must already hold the new stars when this opens.
        const auto earlier = MonadGateRules::RunRecordCopy(*record, {}, before);
        const auto now = MonadGateRules::RunRecordCopy(*record);
        FillStat(*earlier, *now, true);
        m_AddCharacterText->GetNode()->SetActive(true);
        m_AddCharacterText->SetText(GetML(
            earlier->Star() == now->Star() ? "SYS_MONAD_GATE_NEW_HERO_3" : "SYS_MONAD_GATE_NEW_HERO_2", now->Name()));
    } else {
        m_AddCharacterText->GetNode()->SetActive(false);
    }
    OpenUI();
    return result;
}

// Works in two ways. With starMode and equal stars it shows plain HP, attack and defence without a
// second column; in all other cases it shows before and after for the stats that rose.
void CUIMonadGateCharacterGrowthResultPopup::FillStat(const CCharacterData& before, const CCharacterData& after,
                                                      bool starMode) {
    const bool sameStars = before.Star() == after.Star();
    m_powerBefore->SetText(CExtension::ToCurrency(before.BattlePower()));
    m_powerAfter->SetText(CExtension::ToCurrency(after.BattlePower()));
    // The arrow goes with the power after, which stands in a row of its own.
    m_powerAfter->GetNode()->Parent()->SetActive(!(starMode && sameStars));
    const auto showRow = [&](size_t row, bool show) { m_statName[row]->GetNode()->Parent()->SetActive(show); };
    if (!sameStars || !starMode) {
        const auto raised = MonadGateRules::RaisedStats(before, after);
        for (size_t row = 0; row < m_statName.size(); ++row) {
            // Star mode stops at three rows, the others use as many as the window has. With five
            // raised stats and six rows, star mode shows three and a level-up shows five.
            const bool show = row < raised.size() && (!starMode || row < 3);
            showRow(row, show);
            if (!show) continue;
            m_statName[row]->SetText(GetML(CSystemString::STAT_TYPE_NAMES[raised[row]]));
            m_statBefore[row]->SetText(CExtension::ToCurrency(before.GetFinalStat(raised[row])));
            m_statAfter[row]->SetText(CExtension::ToCurrency(after.GetFinalStat(raised[row])));
            // Switched on again because the branch for equal stars hides this column, and the
            // window may be reused after it.
            m_statAfter[row]->GetNode()->SetActive(true);
        }
        return;
    }
    constexpr STAT_TYPE shown[] = {STAT_TYPE::ST_HP, STAT_TYPE::ST_ATK, STAT_TYPE::ST_DEF};
    // The name, before and after widgets are indexed together, so the three lists must have the
    // same length. Rows from the fourth on are hidden, as there are just three stats to show.
    for (size_t row = 0; row < m_statName.size(); ++row) {
        showRow(row, row < 3);
        if (row >= 3) continue;
        m_statName[row]->SetText(GetML(CSystemString::STAT_TYPE_NAMES[shown[row]]));
        m_statBefore[row]->SetText(CExtension::ToCurrency(before.GetFinalStat(shown[row])));
        m_statAfter[row]->GetNode()->SetActive(false);
    }
}
