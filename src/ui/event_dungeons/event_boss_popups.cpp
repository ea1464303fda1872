/*
 * Fills the event boss's ranking, reward track and bonus hero popups from the boss info cached on
 * the player and from the game tables. Each popup's Open only calls OpenUI, and its contents are
 * read in OnOpen, so what it shows is the cache as it stood at that moment. The ranking list and
 * the player's own row use the same cell type: list rows bring a deck with them, while the own row
 * gets its name and score first and its heroes in a second step. That second step can run again
 * alone, which is how the own deck is refreshed after a ranked deck is copied.
 */
#include "ui/event_dungeons/event_boss_popups.h"

#include "base/format.h"
#include "data/characters/growth_tables.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/events/event_tables.h"
#include "engine/text/rich_text.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/event_dungeons/event_boss.h"
#include "features/event_dungeons/event_boss_messages.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "foundation/type_mappings.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/event_dungeons/event_boss_dungeon.h"
#include "ui/event_dungeons/event_dungeon.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/clear_deck_history.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>
#include <map>

namespace {

using RewardType = CEnums::EventBossRewardType;

CEventBoss& BossOfPopups() { return CPlayer::EventBoss(); }

const CWebRES_EventBossInfo* CachedInfo() { return BossOfPopups().m_EventBossInfoCached.Get(); }

// An empty deck slot is recorded as id 0, so it is turned away before the inventory is asked.
bool OwnsBossDeckCharacter(int64_t id) {
    return id > 0 && bool(CPlayer::CharacterInventory().GetCharacterByID(int(id)));
}

}  // namespace

// --- Rules

std::vector<WSEventBossRankingData> EventBossPopups::RowsWithDecks(const std::vector<WSEventBossRankingData>& ranking,
                                                                   const std::vector<WSCharPlayDeckData>& decks) {
    // The map points into decks instead of copying them, so it must not outlive this call. If a
    // user appears twice, emplace keeps the first deck.
    std::map<std::string, const WSCharPlayDeckData*> byUser;
    for (const WSCharPlayDeckData& deck : decks) byUser.emplace(deck.UserUID, &deck);
    std::vector<WSEventBossRankingData> rows;
    for (const WSEventBossRankingData& row : ranking) {
        const auto found = byUser.find(row.UserUID);
        if (found == byUser.end()) {
            CDebug::LogWarning("user " + row.UserUID + " has no deckdata!");
            continue;
        }
        // The deck is written to the copy, since the input is const. Rows keep the order of the
        // ranking.
        rows.push_back(row);
        rows.back().DeckData = *found->second;
    }
    return rows;
}

std::string EventBossPopups::BonusDetailText() {
    std::vector<int> shownStars;
    std::vector<std::string> lines;
    for (const auto& row : EventDungeonTables::Instance().GetEventBossBonusTypeTemplets()) {
        if (row->ConditionType == CEnums::EventBossBonusConditionType::DBT_BONUS_CHARACTER_STAR) {
            // Two transcended stars that look alike on a portrait are one rule to the player.
            if (const auto trans = GrowthTables::Instance().GetCharacterTranscendent(3, row->ConditionValue1, 0)) {
                // If condition values 7 and 8 both give a ShowUIStar of 5, the first adds 5 to the
                // list and its line, and the second is skipped. A row with no transcendence entry
                // is still listed.
                if (std::ranges::count(shownStars, trans->ShowUIStar) > 0) continue;
                shownStars.push_back(trans->ShowUIStar);
            }
        }
        lines.push_back(Format("{0} +{1}% ", row->Text(), row->BonusRate));
    }
    std::string text;
    // The break goes before each line but the first, so the text does not end with an empty line.
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

// The empty text matters to the caller: the reward thumbnail hides its world label when it gets
// one. A BuffValue of 15 gives "15%".
std::string EventBossPopups::BuffValueText(const CEventBossRewardTemplet& row) {
    const auto buffs = EventTables::Instance().GetBuffSystemTemplets(row.BuffSystemGroupID);
    return buffs.empty() ? std::string() : Format("{0}%", buffs.front()->BuffValue);
}

// --- The ranking

Handle<CUICharacterThumbnail> CUIEventBossRankingScrollCell::ThumbnailAt(size_t index) {
    // Thumbnails are made on first need and kept for later rows, as the cell is reused. Growing
    // the list first keeps the final return in range even when the slot has no button, in which
    // case the handle returned is null.
    if (m_CharacterThumbnails.size() <= index) m_CharacterThumbnails.resize(index + 1);
    if (!m_CharacterThumbnails[index] && index < m_BtnCharacters.size() && m_BtnCharacters[index]) {
        m_CharacterThumbnails[index] = CUIManager::Instance().GetCharacterThumbnail(m_BtnCharacters[index]);
        if (m_CharacterThumbnails[index]) m_CharacterThumbnails[index]->GetNode()->SetAsFirstSibling();
    }
    return m_CharacterThumbnails[index];
}

// Expects m_Characters to be sized already, because a hero at an index beyond it is not stored and
// its button would then open nothing.
void CUIEventBossRankingScrollCell::ShowSlot(size_t index, Shared<CCharacterData> character) {
    if (index < m_Characters.size()) m_Characters[index] = character;
    // Only a slot with a hero may create a thumbnail. An empty slot just looks up one left from an
    // earlier row, so that it can be hidden.
    const auto thumbnail = character                              ? ThumbnailAt(index)
                           : index < m_CharacterThumbnails.size() ? m_CharacterThumbnails[index]
                                                                  : Handle<CUICharacterThumbnail>();
    if (!thumbnail) return;
    thumbnail->GetNode()->SetActive(bool(character));
    if (character) thumbnail->SetData(character);
}

void CUIEventBossRankingScrollCell::UpdateContent(const WSEventBossRankingData& row) {
    // Must be set before FillDeckCopyUI, which compares it with the player's own id.
    m_UserUID = row.UserUID;
    // A name that does not decode shows as none.
    const std::string name = CExtension::DecodeBase64(row.HeroName);
    if (name.empty() && !row.HeroName.empty())
        CDebug::LogWarning(Format("decode error : {0} - {1}", row.UserUID, row.HeroName));
    // A player's name is shown as typed, never read as markup.
    m_NameText->SetText(EscapeRichText(name));
    // Rank 0 means unranked.
    m_RankText->SetText(row.Ranking == 0 ? std::string("-") : std::to_string(row.Ranking));
    m_PointText->SetText(GetML("SYS_EVENT_BOSS_POINT", std::to_string(row.Score)));
    FillDeckCopyUI(row.DeckData);
}

// Without a deck the slots, ids and button stay as they were. List rows were given theirs by
// RowsWithDecks, and the player's own row relies on UpdateContentMyDeck instead.
void CUIEventBossRankingScrollCell::FillDeckCopyUI(const std::optional<WSCharPlayDeckData>& deck) {
    if (!deck) return;
    m_bFullPowerView = true;
    // Drops the heroes of the row shown before and gives ShowSlot one entry per button to write
    // to.
    m_Characters.assign(m_BtnCharacters.size(), nullptr);
    for (size_t i = 0; i < m_BtnCharacters.size(); ++i) {
        // A deck shorter than the row of buttons leaves the remaining slots empty, the same as an
        // entry with no hero or with CharID 0.
        const auto* entry = i < deck->CharAndItemList.size() ? &deck->CharAndItemList[i] : nullptr;
        const bool filled = entry && entry->CharData && entry->CharData->CharID != 0;
        if (!filled) {
            ShowSlot(i, nullptr);
            continue;
        }
        ShowSlot(i, CExtension::CreateCharacterData(*entry->CharData, entry->ItemList));
    }
    // The ids follow the deck's whole list, with 0 holding the place of a missing hero so that
    // positions survive: hero 101, a gap and hero 205 give 101, 0, 205.
    m_CharacterID.clear();
    for (const auto& entry : deck->CharAndItemList)
        m_CharacterID.push_back(entry.CharData ? entry.CharData->CharID : 0);

    // One owned hero is enough. With 101, 0, 205 and only 205 owned, the button can be pressed.
    const bool copyable = std::ranges::any_of(m_CharacterID, OwnsBossDeckCharacter);
    m_DeckCopyText->SetText(GetML(copyable ? "SYS_TEAMSET_REFLECT" : "SYS_TEAMSET_REFLECT_DESC_03"));
    m_DeckCopyButton->SetInteractable(copyable);
    // The player's own entry in the list offers no copy. The ids are compared as text because the
    // row carries its id as a string.
    m_DeckCopyButton->GetNode()->SetActive(m_UserUID != std::to_string(CPlayer::UserUID()));
}

// Prefers the deck cached with the boss info and falls back to the current team. Heroes are looked
// up by CharUID, the player's own copy, not by the CharID used for ranked decks.
void CUIEventBossRankingScrollCell::UpdateContentMyDeck() {
    std::vector<int64_t> uids;
    if (const auto* cached = CachedInfo(); cached && cached->CharPlayMyDeck) {
        // Exactly one uid is added per button, 0 for an empty slot, since the loop below indexes
        // uids by button.
        for (size_t i = 0; i < m_BtnCharacters.size(); ++i) {
            const auto& list = cached->CharPlayMyDeck->CharAndItemList;
            uids.push_back(i < list.size() && list[i].CharData ? list[i].CharData->CharUID : 0);
        }
    } else {
        const auto deck = CPlayer::Deck().GetDeck();
        for (size_t i = 0; i < m_BtnCharacters.size(); ++i) uids.push_back(deck ? deck->GetCharacter(int(i)) : 0);
    }
    m_bFullPowerView = false;
    m_Characters.assign(m_BtnCharacters.size(), nullptr);
    for (size_t i = 0; i < m_BtnCharacters.size(); ++i)
        ShowSlot(i, uids[i] != 0 ? CPlayer::CharacterInventory().GetCharacter(uids[i]) : nullptr);
    // The own deck is not offered for copying, so no ids are kept and the button is hidden.
    m_CharacterID.clear();
    m_DeckCopyButton->GetNode()->SetActive(false);
}

void CUIEventBossRankingScrollCell::OnClickCharacter(int index) {
    if (index < 0 || index >= std::ssize(m_Characters) || !m_Characters[size_t(index)]) return;
    // The hero's portrait covers its slot: a touch on it opens the card, at full power for a ranked player's.
    const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    popup->Open(m_Characters[size_t(index)]);
    if (m_bFullPowerView) popup->SetActiveFullPowerCharacter(true);
}

// The callback captures nothing from this cell. It looks both popups up when it runs and passes
// over one that is no longer open.
void CUIEventBossRankingScrollCell::OnClickSetCharacter() {
    CUIManager::Instance().GetUI<CUIHistoryCharacterSetting>()->Open(m_CharacterID, [] {
        auto& ui = CUIManager::Instance();
        if (const auto history = ui.FindOpen<CUIDungeonClearDeckHistoryPopup>()) history->Close();
        if (const auto ranking = ui.FindOpen<CUIEventBossDungeonRankingPopUp>()) ranking->UpdateMyDeck();
    });
}

void CUIEventBossDungeonRankingPopUp::Open(int) { OpenUI(); }

void CUIEventBossDungeonRankingPopUp::OnOpen() {
    CUIWindow::OnOpen();  // No tween and no sound: the popup simply appears.
    const auto* cached = CachedInfo();
    m_ScrollViewRanking->SetData(cached ? EventBossPopups::RowsWithDecks(cached->RankingList, cached->CharPlayDeckList)
                                        : std::vector<WSEventBossRankingData>{});

    auto& inventory = CPlayer::CharacterInventory();
    // The name is encoded because UpdateContent decodes the name of every row it gets.
    WSEventBossRankingData mine{.HeroName = CExtension::EncodeBase64(CPlayer::HeroName()),
                                .FrameID = CPlayer::SelectedFrameID,
                                .FavoriteCharID = inventory.FavoriteCharacterID};
    if (const auto favourite = inventory.GetCharacterByID(inventory.FavoriteCharacterID)) {
        mine.CostumeID = favourite->CostumeID;
        mine.FusionCharID = favourite->FusionCharID;
    }
    // While MyRanking is 0, rank and score keep their initial values.
    if (cached && cached->EventBossInfo && cached->MyRanking != 0) {
        mine.Ranking = cached->MyRanking;
        mine.Score = BossOfPopups().TotalPointMine;
    }
    // This row brings no deck, so UpdateContent sets only its texts and UpdateMyDeck then fills
    // the slots.
    m_ScrollViewRankingMyCell->UpdateContent(mine);
    UpdateMyDeck();
}

void CUIEventBossDungeonRankingPopUp::UpdateMyDeck() { m_ScrollViewRankingMyCell->UpdateContentMyDeck(); }

// --- The reward track

void CUIEventBossRewardThumbnail::SetData(const std::string& threshold, const Shared<CUIDisplayItem>& item,
                                          bool received, const std::string& buffValue) {
    if (m_Text) m_Text->SetText(threshold);
    if (m_RateText) m_RateText->SetText(buffValue);
    if (m_Thumbnail) {
        // A step without an item hides its slot. Dim and check are set either way, so no earlier
        // state lingers.
        m_Thumbnail->GetNode()->SetActive(bool(item));
        if (item) {
            m_Thumbnail->SetData(item);
            m_Thumbnail->SetShowCount(false);
        }
        m_Thumbnail->SetDim(received);
        m_Thumbnail->SetCheck(received);
    }
    CExtension::SetActive(m_WorldRewardText, !buffValue.empty());
}

void CUIEventBossDungeonRewardPopUp::Open(int) { OpenUI(); }

void CUIEventBossDungeonRewardPopUp::OnOpen() {
    CUIWindow::OnOpen();  // No tween and no sound: the popup simply appears.
    const auto* cached = CachedInfo();
    const int64_t world = cached ? cached->TotalPoint : 0;
    m_TotalPointWorld->SetText(CExtension::ToCurrency(world));

    std::vector<int64_t> thresholds;
    const auto rows = EventDungeonTables::Instance().GetEventBossRewardTemplets();
    for (size_t k = 0; k < rows.size(); ++k) {
        const CEventBossRewardTemplet& row = *rows[k];
        // Added before the thumbnail check below, because the gauge is shared out over all
        // thresholds, including those with no thumbnail to show them.
        thresholds.push_back(row.WorldScore);
        const bool isWorld = row.Type == RewardType::WORLD;
        Shared<CUIDisplayItem> item;
        // A world step shows the item that explains its buff, a personal step the first item of
        // its reward. An empty reward leaves the item null.
        if (isWorld) {
            item = CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, row.BuffTooltipItemID, 0);
        } else if (const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(row.RewardID);
                   !items.empty()) {
            item = items.front();
        }
        if (k >= m_RewardThumbnails.size() || !m_RewardThumbnails[k]) continue;
        m_RewardThumbnails[k]->GetNode()->SetActive(true);
        m_RewardThumbnails[k]->SetData(CExtension::ToCurrency(row.WorldScore), item, false,
                                       isWorld ? EventBossPopups::BuffValueText(row) : std::string());
    }
    for (size_t k = rows.size(); k < m_RewardThumbnails.size(); ++k)
        CExtension::SetActive(m_RewardThumbnails[k], false);
    // With thresholds 100, 200, 400 and 800 and a world total of 300, two shares are full and the
    // third is half full: 2.5 / 4 = 0.625.
    m_ReawrdSlider->SetNormalizedValue(CUIEventBossDungeon::CalculatePointProgress(world, thresholds));
}

// --- The bonus heroes

void CUIEventBossDungeonBonusCharacterPopUp::Open(int) { OpenUI(); }

void CUIEventBossDungeonBonusCharacterPopUp::OnOpen() {
    CUIWindow::OnOpen();  // No tween and no sound: the popup simply appears.
    const auto& heroes = BossOfPopups().m_listBonusChar;
    // The slots set the limit: with five slots and three heroes the last two are hidden, and
    // heroes beyond the last slot are not shown.
    for (size_t i = 0; i < m_BonusCharacterList.size(); ++i) {
        const auto& slot = m_BonusCharacterList[i];
        if (!slot) continue;
        slot->GetNode()->SetActive(i < heroes.size());
        if (i < heroes.size()) slot->SetData(heroes[i], true);
    }
    m_BonusDetailText->SetText(EventBossPopups::BonusDetailText());
}
