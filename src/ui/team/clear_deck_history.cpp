/*
 * Shows how others cleared a dungeon and lets the player copy such a team. The history popup looks
 * up the dungeon and either fills its plain list or hands over to the tip popup, which adds boss
 * advice and a tab of recommended characters. List cells draw one entry each on pooled thumbnails,
 * which Release gives back. Copying starts in a cell, passes its character IDs to the setting
 * window, and ends there with the current deck rewritten and the history popup closed. IDs stay
 * lined up with team slots all the way, with 0 for an empty one.
 */
#include "ui/team/clear_deck_history.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "foundation/type_mappings.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/contents/adventure_license.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/team/team_setting.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

namespace {

void ShowHistoryPart(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// The sign test comes first, so the 0 that stands for an empty slot never reaches the inventory.
bool OwnsCharacterID(int64_t id) { return id > 0 && bool(CPlayer::CharacterInventory().GetCharacterByID(int(id))); }

/// The pooled thumbnail on `parent`, taken on first use.
Handle<CUICharacterThumbnail> ThumbnailOn(std::vector<Handle<CUICharacterThumbnail>>& thumbnails, size_t index,
                                          const Handle<Node>& parent) {
    // Grows to the index asked for, leaving skipped places null, so a thumbnail's index always
    // equals its slot. The result is null when there is no parent or none could be had, which
    // callers must test.
    if (thumbnails.size() <= index) thumbnails.resize(index + 1);
    if (!thumbnails[index] && parent) {
        thumbnails[index] = CUIManager::Instance().GetCharacterThumbnail(parent);
        // Under the slot's own marks.
        if (thumbnails[index]) thumbnails[index]->GetNode()->SetAsFirstSibling();
    }
    return thumbnails[index];
}

void ReturnThumbnails(std::vector<Handle<CUICharacterThumbnail>>& thumbnails) {
    for (auto& thumbnail : thumbnails)
        if (thumbnail) CExtension::ReturnObject(thumbnail);
    // The handles are dropped once returned, so the next ThumbnailOn takes fresh ones and does not
    // draw on objects given back to the pool.
    thumbnails.clear();
}

std::vector<WSDungeonClearDeckData> FirstEntries(const std::vector<WSDungeonClearDeckData>& list, int count) {
    // Clamps the count at both ends: for a list of 3, a count of 10 gives 3 entries and a count of
    // -1 gives none. The result is a copy, so the views own what they show.
    return {list.begin(), list.begin() + std::min<ptrdiff_t>(std::max(count, 0), std::ssize(list))};
}

std::vector<WSDungeonClearDeckData> FirstEntries(int dungeonID, int count) {
    const auto* stored = CDungeonDataManager::Instance().GetDungeonClearDeckHistory(dungeonID);
    // A dungeon without stored history gives an empty list, which callers show as the empty state.
    return stored ? FirstEntries(*stored, count) : std::vector<WSDungeonClearDeckData>();
}

void ShowBossInfo(int dungeonID) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    const auto boss = ClearDeckHistory::FindBoss(dungeon);
    if (!boss) return;
    // The level is clamped before it is narrowed to a byte; without that, 300 would wrap round to
    // 44.
    CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(
        boss->MonsterId, uint8_t(std::clamp(boss->MonsterLevel, 0, 255)), 0, {}, dungeon);
}

}  // namespace

// --- Helpers

std::string ClearDeckHistory::ClearTimeText(int64_t milliseconds) {
    // Part seconds are cut off, not rounded, and a negative time counts as zero: 59999 ms reads
    // "00 : 59".
    const int64_t seconds = std::max<int64_t>(milliseconds, 0) / 1000;
    if (seconds < 60) return Format("00 : {0:D2}", seconds);
    if (seconds < 3600) return Format("{0:D2} : {1:D2}", seconds / 60, seconds % 60);
    // The hour field appears only from 3600 seconds on. 75 seconds gives "01 : 15", and 3725
    // seconds gives "01 : 02 : 05", its minutes being 62 % 60.
    return Format("{0:D2} : {1:D2} : {2:D2}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

bool ClearDeckHistory::IsTipMode(const CDungeonTemplet& dungeon) {
    // The history flag alone is not enough: a dungeon without a tip text gets the plain list.
    return dungeon.ClearHistory && dungeon.DungeonClearTipSymbol.Str() != Symbol::UNDEFINED_STR;
}

Shared<CUIMonsterSlotData> ClearDeckHistory::FindBoss(Row<CDungeonTemplet> dungeon) {
    if (!dungeon) return nullptr;
    // Takes the first match in the order the manager lists the monsters. The comparison relies on
    // the enum keeping its boss kinds at CT_BOSS_MONSTER and above.
    for (const auto& slot : CDungeonDataManager::Instance().GetDungeonMonsters(dungeon, true))
        if (slot && slot->Type >= CHARACTER_TYPE::CT_BOSS_MONSTER) return slot;
    return nullptr;
}

// --- CUIDungeonClearDeckHistoryCell

void CUIDungeonClearDeckHistoryCell::UpdateContent(const WSDungeonClearDeckData& entry) {
    // A name that does not decode shows as none.
    m_CharacterName->SetText(CExtension::DecodeBase64(entry.HeroName));
    m_ClearTime->SetText(ClearDeckHistory::ClearTimeText(entry.ClearTime));

    // The copy takes the team slot by slot, as many slots as the clear had.
    m_CharacterID.clear();
    // An empty slot is stored as 0 and not skipped, because the copy uses the position in this
    // list as the deck slot.
    for (const auto& slot : entry.CharAndItemList) m_CharacterID.push_back(slot.CharData ? slot.CharData->CharID : 0);

    // Emptied for each entry, since a cell may be filled again; otherwise a tap on an empty slot
    // could open the hero of the entry shown before.
    m_Characters.assign(m_BtnCharacters.size(), nullptr);
    for (size_t i = 0; i < m_BtnCharacters.size(); ++i) {
        // The row may have more buttons than the clear had slots; those left over are treated as
        // empty.
        const auto* slot = i < entry.CharAndItemList.size() ? &entry.CharAndItemList[i] : nullptr;
        const bool filled = slot && slot->CharData && slot->CharData->CharID != 0;
        const auto character = filled ? CExtension::CreateCharacterData(*slot->CharData, slot->ItemList) : nullptr;
        if (!character || !character->Templet) {
            // The thumbnail is only switched off and stays on its slot, ready for the next entry
            // that fills it.
            if (i < m_CharacterThumbnails.size() && m_CharacterThumbnails[i])
                m_CharacterThumbnails[i]->GetNode()->SetActive(false);
            continue;
        }
        m_Characters[i] = character;
        if (const auto thumbnail = ThumbnailOn(m_CharacterThumbnails, i, m_BtnCharacters[i])) {
            thumbnail->GetNode()->SetActive(true);
            thumbnail->SetData(character);
        }
    }

    // One owned character is enough to allow the copy, as the setting window passes over those the
    // player lacks.
    const bool ownsAny = std::ranges::any_of(m_CharacterID, OwnsCharacterID);
    m_DeckCopyButton->SetInteractable(ownsAny);
    m_DeckCopyText->SetText(GetML(ownsAny ? "SYS_TEAMSET_REFLECT" : "SYS_TEAMSET_REFLECT_DESC_03"));
}

void CUIDungeonClearDeckHistoryCell::OnClickCharacter(int index) {
    // Empty slots and characters that could not be built are null here, so a tap on them does
    // nothing.
    if (index < 0 || index >= std::ssize(m_Characters) || !m_Characters[index]) return;
    // The portrait covers its slot, so a touch is the portrait's: the card shows the clearing team's hero at full
    // power.
    const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    popup->Open(m_Characters[index]);
    popup->SetActiveFullPowerCharacter(true);
}

void CUIDungeonClearDeckHistoryCell::OnClickSetCharacter() {
    // The IDs are passed by value, so the setting window keeps its own list if this cell is filled
    // with another entry. The action looks the popup up when it runs and holds no pointer to it,
    // so a popup closed in the meantime is no problem.
    CUIManager::Instance().GetUI<CUIHistoryCharacterSetting>()->Open(m_CharacterID, [] {
        if (const auto popup = CUIManager::Instance().FindOpen<CUIDungeonClearDeckHistoryPopup>()) popup->Close();
    });
}

void CUIDungeonClearDeckHistoryCell::Release() { ReturnThumbnails(m_CharacterThumbnails); }

void CUIDungeonClearDeckHistoryNonCharCell::UpdateContent(const WSDungeonClearDeckData& entry) {
    CUIDungeonClearDeckHistoryCell::UpdateContent(entry);
    // Every tag is cleared first, as the loop below skips slots past the entry's end and would
    // leave their old tags showing.
    for (const auto& tag : m_NotExistTag) ShowHistoryPart(tag, false);
    for (size_t i = 0; i < m_NotExistTag.size() && i < entry.CharAndItemList.size(); ++i) {
        const auto& character = entry.CharAndItemList[i].CharData;
        const int id = character ? character->CharID : 0;
        // An empty slot or an ID missing from the tables gets no tag; only a known character can
        // be shown as not owned.
        if (!CharacterTables::Instance().GetCharacterTemplet(id)) continue;
        ShowHistoryPart(m_NotExistTag[i], !OwnsCharacterID(id));
    }
}

// --- CUIDungeonRecommandDeckCell

void CUIDungeonRecommandDeckCell::UpdateContent(const Row<CDungeonClearInfoTemplet>& row) {
    if (!row) return;
    ShowHistoryPart(m_BuffIcon->GetNode(), !row->RecoBuffIcon.empty());
    if (!row->RecoBuffIcon.empty()) {
        const auto sprite =
            CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_DUNGEON, row->RecoBuffIcon);
        m_BuffIcon->SetSprite(sprite);
        // The tint is set only when a sprite was found; IsBuff picks between the two colours.
        if (sprite) m_BuffIcon->SetColor(CExtension::HexToColor(row->IsBuff ? "#5ADEFF" : "#FD3875"));
    }
    m_BuffText->SetText(GetML(row->RecoBuffTitle));

    for (const auto& slot : m_RecommandCharThumbnailList) ShowHistoryPart(slot, false);
    for (const auto& tag : m_NotExistTag) ShowHistoryPart(tag, false);
    // An ID is recorded below only once its templet is found, so a 0 marks a slot that
    // OnClickCharacter must ignore.
    m_RecommandCharIDs.assign(m_RecommandCharThumbnailList.size(), 0);
    const int maxLevel = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL);
    for (size_t i = 0; i < m_RecommandCharThumbnailList.size(); ++i) {
        const int id = i < row->RecoCharList.size() ? row->RecoCharList[i] : 0;
        const auto templet = id > 0 ? CharacterTables::Instance().GetCharacterTemplet(id) : nullptr;
        if (!templet) continue;
        m_RecommandCharIDs[i] = id;
        ShowHistoryPart(m_RecommandCharThumbnailList[i], true);
        if (const auto thumbnail = ThumbnailOn(m_Thumbnails, i, m_RecommandCharThumbnailList[i]))
            thumbnail->SetData(templet, 0, 0, maxLevel,
                               GrowthTables::Instance().GetCharacterMaxTranscendentByBasicStar(templet->BasicStar), 0);
        // Tags may be fewer than thumbnails; a slot without one still shows its character.
        if (i >= m_NotExistTag.size()) continue;
        // A fused form counts as owned once its base character has been fused.
        bool missing = !OwnsCharacterID(id);
        // For a fused form this answer replaces the direct ownership check: an owned base that has
        // not been fused still leaves the form marked as missing.
        if (const auto fusion = CharacterTables::Instance().GetCharacterFusionTempletByFusionCharID(id)) {
            const auto base = CPlayer::CharacterInventory().GetCharacterByID(fusion->CharacterID);
            missing = !(base && base->IsFusion());
        }
        ShowHistoryPart(m_NotExistTag[i], missing);
    }
}

void CUIDungeonRecommandDeckCell::OnClickCharacter(int index) {
    // Zero covers both a slot past the end of the recommended list and an ID without a templet.
    if (index < 0 || index >= std::ssize(m_RecommandCharIDs) || m_RecommandCharIDs[index] == 0) return;
    // At full growth: the highest level, transcendence and skills that its basic star allows.
    const auto templet = CharacterTables::Instance().GetCharacterTemplet(m_RecommandCharIDs[index]);
    if (!templet) return;
    const auto level =
        uint8_t(std::clamp(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL), 0, 255));
    const GrowthTables& growth = GrowthTables::Instance();
    // Like the level above, the table values are clamped to 0..255 before they are narrowed to the
    // bytes the popup is given.
    const auto star = uint8_t(std::clamp(growth.GetCharacterMaxTranscendentByBasicStar(templet->BasicStar), 0, 255));
    const auto skill = uint8_t(std::clamp(growth.GetSkillMaxLevelByBasicStar(templet->BasicStar), 0, 255));
    const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    popup->Open(templet->ID, level, star, std::vector<uint8_t>(4, skill));
    popup->SetActiveFullPowerCharacter(true);
}

void CUIDungeonRecommandDeckCell::Release() { ReturnThumbnails(m_Thumbnails); }

// --- CUIDungeonClearDeckHistoryTipPopup

void CUIDungeonClearDeckHistoryTipPopup::Open(int listMaxCount, int dungeonID) {
    // Both values must be stored before Refresh, which reads the dungeon and, through the first
    // tab, the entry limit.
    m_ListMaxCount = listMaxCount;
    m_DungeonID = dungeonID;
    GetNode()->SetActive(true);
    Refresh();
}

void CUIDungeonClearDeckHistoryTipPopup::Close() { GetNode()->SetActive(false); }

void CUIDungeonClearDeckHistoryTipPopup::Refresh() {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(m_DungeonID);
    // SetBoss is part of the test: it fills in the boss side as it goes and returns false when
    // there is no boss to show, which closes the popup.
    if (!dungeon || !ClearDeckHistory::IsTipMode(*dungeon) || !SetBoss(dungeon)) return Close();
    // The toggles are gathered and the click handler is set on first use; a filled m_Toggles marks
    // that as done for later openings.
    if (m_Toggles.empty()) {
        m_Toggles = m_ToggleGroup->GetNode()->GetComponentsInChildren<CUIToggle>(true);
        m_ToggleGroup->InitToggleGroup(Guard([this](int tab) { OnClickSubTab(tab); }));
    }
    // The toggle is set silently and the tab then filled by a direct call, so the content is
    // loaded once, even if the first tab was already selected.
    m_ToggleGroup->SetIsOnWithoutNotify(0);
    OnClickSubTab(0);
}

bool CUIDungeonClearDeckHistoryTipPopup::SetBoss(Row<CDungeonTemplet> dungeon) {
    const auto boss = ClearDeckHistory::FindBoss(dungeon);
    const auto templet = boss ? CharacterTables::Instance().GetCharacterTemplet(boss->MonsterId) : nullptr;
    if (!templet) return false;
    // Taken once and kept, so later openings only change the data on it.
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_BossThubnail);
    if (m_Thumbnail) {
        m_Thumbnail->SetData(boss->MonsterId, boss->MonsterLevel, templet->BasicStar, 0);
        m_Thumbnail->SetBossFrame(true);
        m_Thumbnail->SetMonsterBG(boss->Type);
    }
    m_BossNameText->SetText(GetML(templet->NameIDSymbol));
    m_BossDescText->SetText(GetML("{0}\n{1}\n\n{2}\n{3}", GetML("SYS_MAIN_PATTERN"),
                                  GetML(dungeon->DungeonClearTipSymbol), GetML("SYS_DUNGEON_CLEAR_INFO_TITLE"),
                                  GetML(dungeon->DungeonClearTip_02Symbol)));
    m_BossClassIconImage->SetSprite(CUICommonSprites::GetIcon(templet->Class));
    m_BossElementIconImage->SetSprite(CUICommonSprites::GetIcon(templet->Element));

    int power = dungeon->RecommendBattlePower;
    // In the adventure modes the power comes from the dungeon selected in the license, if there is
    // one; otherwise the dungeon's own value stands.
    if (dungeon->DungeonMode == DUNGEON_MODE::DM_ADVENTURE_MISSION ||
        dungeon->DungeonMode == DUNGEON_MODE::DM_ADVENTURE_CHALLENGE)
        if (const auto selected = CPlayer::AdventureLicense().m_SelectDungeonTemplet)
            power = selected->RecommendBattlePower;
    m_BoassBattlePotint->SetText(CExtension::ToCurrency(power));
    // Must follow the text changes above, since the height of the content depends on the length of
    // the description.
    if (m_Content) RebuildLayoutNow(RectTransform::Of(m_Content));
    return true;
}

void CUIDungeonClearDeckHistoryTipPopup::OnClickSubTab(int tab) {
    // Both sides go off first, so neither tab's content stays up when the dungeon is not found.
    ShowHistoryPart(m_Recommand, false);
    ShowHistoryPart(m_Clear, false);
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(m_DungeonID);
    if (!dungeon) return;
    if (tab == 0) {
        ShowHistoryPart(m_Recommand, true);
        std::vector<Row<CDungeonClearInfoTemplet>> rows;
        for (const auto& row :
             DungeonGroupTables::Instance().GetDungeonClearInfoTempletList(dungeon->DungeonClearInfoGroupID))
            rows.push_back(row);
        // With no rows the list is hidden and not given an empty set, so rows from an earlier
        // dungeon do not show through.
        ShowHistoryPart(m_DungeonRecommandDeckScrollView->GetNode(), !rows.empty());
        if (!rows.empty()) m_DungeonRecommandDeckScrollView->SetData(std::move(rows));
        return;
    }
    // Any tab other than 0 shows the clear history, cut to the limit that the opening popup passed
    // on.
    ShowHistoryPart(m_Clear, true);
    auto entries = FirstEntries(m_DungeonID, m_ListMaxCount);
    ShowHistoryPart(m_ClearHistoryEmptyText, entries.empty());
    ShowHistoryPart(m_ClearHistoryScrollView->GetNode(), !entries.empty());
    if (!entries.empty()) m_ClearHistoryScrollView->SetData(std::move(entries));
}

void CUIDungeonClearDeckHistoryTipPopup::OnClickBossInfo() { ShowBossInfo(m_DungeonID); }

// --- CUIDungeonClearDeckHistoryPopup

void CUIDungeonClearDeckHistoryPopup::Open(int dungeonID) {
    // Set before OpenUI because OnOpen refreshes from this ID.
    m_DungeonID = dungeonID;
    OpenUI();
}

void CUIDungeonClearDeckHistoryPopup::OnOpen() {
    m_TweenGroupPlayer = GetTweenGroupPlayer();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
    Refresh();
}

void CUIDungeonClearDeckHistoryPopup::Refresh() {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(m_DungeonID);
    if (!dungeon) return;
    const bool tip = ClearDeckHistory::IsTipMode(*dungeon);
    // The normal list and the tip popup exclude each other; both branches below also set the other
    // side, as the popup may be reused for a dungeon of the other kind.
    ShowHistoryPart(m_NormalObj, !tip);
    if (!tip) {
        const auto* stored = CDungeonDataManager::Instance().GetDungeonClearDeckHistory(m_DungeonID);
        auto entries = FirstEntries(stored ? *stored : m_EmptyDataList, m_ListMaxCount);
        ShowHistoryPart(m_NormalEmptyText, entries.empty());
        ShowHistoryPart(m_ScrollViewNormal->GetNode(), !entries.empty());
        if (!entries.empty()) m_ScrollViewNormal->SetData(std::move(entries));
        // Takes down a tip popup that an earlier dungeon may have left active.
        m_ClearDeckHistoryTipPopup->Close();
    } else {
        m_ClearDeckHistoryTipPopup->Open(m_ListMaxCount, m_DungeonID);
    }
    // These texts belong to one dungeon mode only, so they are set either way on each refresh.
    for (const auto& text : m_DescText)
        if (text) text->GetNode()->SetActive(dungeon->DungeonMode == DUNGEON_MODE::DM_IRREGULAR_CHASE);
}

void CUIDungeonClearDeckHistoryPopup::OnClickBossInfo() { ShowBossInfo(m_DungeonID); }

// --- CUIHistoryCharacterSetting

void CUIHistoryCharacterSetting::Open(std::vector<int64_t> characterIDs, std::function<void()> onCopied) {
    // The list and the action are stored first, since OnOpen draws the missing characters from
    // them.
    m_CharacterID = std::move(characterIDs);
    m_Close = std::move(onCopied);
    OpenUI();
}

void CUIHistoryCharacterSetting::OnOpen() {
    PopupWindow::OnOpen();
    bool anyMissing = false;
    for (size_t i = 0; i < m_Characters.size(); ++i) {
        const int64_t id = i < m_CharacterID.size() ? m_CharacterID[i] : 0;
        // Missing means a real ID that the player lacks and the tables know. Empty slots and
        // unknown IDs are not listed, as there would be nothing to draw for them.
        const bool missing =
            id != 0 && !OwnsCharacterID(id) && CharacterTables::Instance().GetCharacterTemplet(int(id));
        ShowHistoryPart(m_Characters[i], missing);
        if (!missing) continue;
        anyMissing = true;
        if (const auto thumbnail = ThumbnailOn(m_Thumbnails, i, m_Characters[i]))
            thumbnail->SetData(CharacterTables::Instance().GetCharacterTemplet(int(id)), 0, 0, 0, 0, 0);
    }
    // This text shows only when no character is missing, so the whole team can be copied.
    ShowHistoryPart(m_Desc1, !anyMissing);
}

void CUIHistoryCharacterSetting::OnClickCharacterSetting() {
    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    if (!deck) return;
    const size_t count = std::min(m_Characters.size(), m_CharacterID.size());
    // Bounded by the window's slots, the copied list and the deck's size, so a longer clearing
    // team is cut and a shorter one leaves the remaining slots untouched.
    for (size_t slot = 0; slot < count && slot < size_t(CCharacterDeck::SlotCount); ++slot) {
        const auto owned = m_CharacterID[slot] > 0
                               ? CPlayer::CharacterInventory().GetCharacterByID(int(m_CharacterID[slot]))
                               : nullptr;
        // A character that the player lacks leaves that slot as it was.
        if (!owned) continue;
        // Takes the character out of its present slot first, so that it never stands in two.
        // Copying B, A onto a deck of A, B removes B from slot 1 and writes it over A in slot 0; A
        // is then no longer held and goes into slot 1.
        if (const int held = deck->GetPositionByID(owned->ID()); held >= 0) deck->RemoveCharacter(held);
        deck->AddCharactrer(int(slot), owned->UID);
    }
    // The team window draws the team again; its snapshot stays, so that leaving it saves the copied team.
    if (const auto window = CUIManager::Instance().FindOpen<CUIDungeonTeam>(); window && window->m_TeamSetting)
        window->m_TeamSetting->RefreshTeam();
    Close();
    // Despite its name, m_Close is the action that follows a copy, and it runs only here. For a
    // history cell it closes the history popup beneath, after this window has closed itself.
    if (const auto onCopied = m_Close) onCopied();
    CUIManager::Instance().SimplePositiveMessage(GetML("SYS_TEEMSET_NOTICE"), {}, 2, SIMPLE_MESSAGE_POS::CENTER);
}
