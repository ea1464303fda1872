/*
 * Fills the rows, lists and strips of the team screens from deck data and passes clicks back
 * through stored callbacks. SetDeck counts the members' elements, then fills the slot items; a
 * slot click returns to the row, which looks the member up in the deck before calling its owner.
 * Cells of the team list ask their view whether they are selected. The rules strip runs a deck
 * through IsEnableBattle and recolours the failed rules, and a click on it opens the same rules as
 * text. Supporter cells draw borrowed characters from the lender's record and take their marks
 * from the player's current deck and pick.
 */
#include "ui/team/team_panels.h"

#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "features/event_dungeons/event_boss.h"
#include "features/friends/friends.h"
#include "features/irregular/infiltrate.h"
#include "features/progression/decks/dungeon_team_ban_info.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/supporter_data.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_tactics.h"
#include "ui/raids/world_boss_team_info.h"
#include "ui/team/dungeon_team.h"
#include "ui/team/team_setting.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"

namespace {

constexpr float EffectSeconds = 1;

/// The event bonus of a member in the dungeon the deck is built for, 0 without one.
int MemberEventBonus(Row<CDungeonTemplet> dungeon, const CCharacterData& member, bool storyTeam) {
    if (!dungeon) return 0;
    // A story team in an event dungeon fails this test and the next one, so it ends at the 0
    // below.
    if (dungeon->DungeonMode == DUNGEON_MODE::DM_EVENT && !storyTeam) {
        const auto chapter = EventDungeonTables::Instance().GetEventDungeonChapterTempletFromAreaID(dungeon->AreaID);
        return chapter ? chapter->GetBonusValue(member.ID()) : 0;
    }
    if (dungeon->DungeonMode == DUNGEON_MODE::DM_EVENT_BOSS)
        return CPlayer::EventBoss().GetBonus(member.ID(), member.Star());
    return 0;
}

/// Blind marks are kept only in the arena tiers whose teams are partly hidden.
bool PlayerTierHidesDecks() {
    const CPVPManager& arena = CPVPManager::Instance();
    // Without ranking data the answer is no, before any tier is looked up.
    if (!arena.RankingData) return false;
    const auto tier = PvpTables::Instance().GetPvpTemplet(arena.Tier());
    return tier && tier->DeckBlind == 1;
}

}  // namespace

// --- CUITeamSettingCharacterSlotItem

void CUITeamSettingCharacterSlotItem::SetData(int slotIndex, Handle<CUITeamSetting> teamSetting,
                                              const Shared<CCharacterData>& character, bool supporter, bool disable,
                                              bool bonus, std::function<void(int)> onClick, int remainEnterCount,
                                              int remainAntiBody, int needAntiBody) {
    m_TeamSetting = teamSetting;
    m_nSlotIndex = slotIndex;
    // The slot keeps its own clone with its stats marked for recalculation, which the long press
    // later shows. The thumbnail below is drawn from the passed character instead.
    m_CharData = character ? character->Clone() : nullptr;
    if (m_CharData) m_CharData->SetStatDirty();
    m_OnClickSlot = std::move(onClick);
    // A refill drops the preview handler and the other-user flag. SetPopupCharacterDataHandler and
    // SetOtherUser therefore have to be called after the slots are filled, not before.
    m_GetPopupCharacterData = nullptr;
    m_bSupporter = supporter;
    m_bOtherUser = false;

    // The thumbnail is fetched once and reused by later fillings until Release hands it back.
    // Without a parent of its own the slot's node holds it. An empty slot hides the thumbnail but
    // keeps it.
    if (!m_Thumbnail)
        m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent ? m_ThumbnailParent
                                                                                     : Handle<Node>(GetNode()));
    if (m_Thumbnail) {
        m_Thumbnail->GetNode()->SetActive(bool(character));
        if (character) {
            m_Thumbnail->SetData(character);
            m_Thumbnail->SetSupporter(supporter);
            m_Thumbnail->SetDim(disable);
            m_Thumbnail->SetUnusable(disable);
            m_Thumbnail->SetBonus(bonus);
            m_Thumbnail->SetEnterCountText(remainEnterCount);
            // Also when unknown, so that a thumbnail kept from an earlier filling loses its old figures.
            m_Thumbnail->SetAntiBodyText(remainAntiBody, needAntiBody);
        }
    }
    if (m_EmptyObject) m_EmptyObject->SetActive(!character);
    if (m_LvUpEffect) m_LvUpEffect->SetActive(false);
    if (m_ExpUpEffect) m_ExpUpEffect->SetActive(false);
    const auto window = teamSetting ? teamSetting->Window() : nullptr;
    // Editing is offered when there is an editor, unless its window uses a story team. An editor
    // without a window still offers it.
    m_bShowEditCharacter = teamSetting && !(window && window->m_bUseStoryTeam);
}

void CUITeamSettingCharacterSlotItem::SetData(int slotIndex, const Shared<CCharacterData>& character,
                                              std::function<void(int)> onClick, int remainEnterCount) {
    // This form has no editor, so the full form leaves the edit control off; the flag is turned on
    // afterwards for that reason. The two -1 values mean that no antibody figures are known.
    SetData(slotIndex, nullptr, character, false, false, false, std::move(onClick), remainEnterCount, -1, -1);
    m_bShowEditCharacter = true;
}

void CUITeamSettingCharacterSlotItem::CloseCpUpEffect() {
    for (const auto& effect : m_CpUpEffects)
        if (effect) effect->SetActive(false);
}

void CUITeamSettingCharacterSlotItem::ShowCpUpEffect(CHARACTER_ELEMENT_TYPE element) {
    const auto index = size_t(element);
    // A negative element becomes a huge size_t and fails the same bound as one past the end.
    if (index < m_CpUpEffects.size() && m_CpUpEffects[index]) m_CpUpEffects[index]->SetActive(true);
}

void CUITeamSettingCharacterSlotItem::SetEventBonus(int rate) {
    if (m_Thumbnail) m_Thumbnail->SetEventBonusText(rate);
}

void CUITeamSettingCharacterSlotItem::SetHiddenText(bool hidden) {
    if (m_Thumbnail) m_Thumbnail->SetHiddenImage(hidden);
}

void CUITeamSettingCharacterSlotItem::SetAce(bool ace) {
    if (m_Thumbnail) m_Thumbnail->SetAce(ace);
}

void CUITeamSettingCharacterSlotItem::SetSelected(bool selected) {
    if (m_SelectObject) m_SelectObject->SetActive(selected);
}

void CUITeamSettingCharacterSlotItem::Release() {
    m_CharData = nullptr;
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    // Clearing the handle makes the next SetData fetch another thumbnail instead of using the one
    // just returned.
    m_Thumbnail = nullptr;
}

void CUITeamSettingCharacterSlotItem::OnClickThisItem() {
    // The callback is copied before the call, so the running function stays alive even if the
    // click refills this slot and replaces m_OnClickSlot.
    if (const auto click = m_OnClickSlot) click(m_nSlotIndex);
}

void OpenOtherUsersCharacterInfo(const std::string& userUID, const std::string& charUID) {
    CWebREQ_CharacterInfo request;
    request.UserUID = userUID;
    request.CharUID = charUID;
    CNetwork::Request(request, [](Shared<CWebRES_CharacterInfo> answer) {
        if (answer && answer->Character) CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(*answer);
    });
}

void CUITeamSettingCharacterSlotItem::OnLongClickThisItem() {
    if (m_bSupporter) {
        // A supporter is another player's: the server describes it with that player's equipment.
        if (const auto deck = CPlayer::Deck().CurrentCharacterDeck())
            OpenOtherUsersCharacterInfo(Format("{0}", deck->SupporterUserUID), Format("{0}", deck->SupporterCharUID));
        return;
    }
    if (!m_CharData) return;
    // The preview handler may supply a different character to show, given the slot's clone. If
    // there is no handler, or it returns null, the clone itself is shown.
    Shared<CCharacterData> shown = m_GetPopupCharacterData ? m_GetPopupCharacterData(m_CharData) : nullptr;
    if (!shown) shown = m_CharData;
    const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    popup->Open(shown);
    // For another user's member the popup is already open at this point, and the edit control is
    // left as Open set it.
    if (m_bOtherUser) return;
    // The handle is copied for the callback, which runs later from the popup and tests it again,
    // so it does not depend on this slot still holding the same editor.
    const Handle<CUITeamSetting> editor = m_TeamSetting;
    // Going to edit the member leaves the screen that holds the row: the team window, or the world boss team card.
    popup->SetActiveCharacterEditObject(m_bShowEditCharacter && !m_bMonadGate, [editor] {
        if (editor) {
            if (const auto window = editor->Window()) window->Close();
        } else if (const auto saved = CUIManager::Instance().FindOpen<CUIWorldBossTeamSavePopup>()) {
            saved->Close();
        }
    });
}

Routine CUITeamSettingCharacterSlotItem::LvUpEffect() {
    if (!m_LvUpEffect) co_return;
    m_LvUpEffect->SetActive(true);
    co_await WaitSeconds(EffectSeconds);
    m_LvUpEffect->SetActive(false);
}

Routine CUITeamSettingCharacterSlotItem::ExpUpEffect() {
    if (!m_ExpUpEffect) co_return;
    m_ExpUpEffect->SetActive(true);
    co_await WaitSeconds(EffectSeconds);
    m_ExpUpEffect->SetActive(false);
}

// --- CUITeamSettingCharacterItem

void CUITeamSettingCharacterItem::SetDeck(Shared<CCharacterDeck> deck, Handle<CUITeamSetting> teamSetting,
                                          std::function<void(const Shared<CCharacterData>&)> onClick) {
    m_Deck = std::move(deck);
    m_OnClickSlot = std::move(onClick);
    // The elements are counted in a pass of their own because the slots are filled in order and
    // the first one already needs the total for the whole deck.
    m_Elements.fill(0);
    for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot)
        if (const auto member = m_Deck->GetCharacterDataByIndex(slot); member && member->Templet)
            if (const auto element = size_t(member->Element()); element < m_Elements.size()) ++m_Elements[element];

    const auto window = teamSetting ? teamSetting->Window() : nullptr;
    const bool license = window && window->IsDungeonTeamTypeAny(DUNGEON_TEAM_TYPE::AdventureLicense);
    const bool infiltrate = window && window->IsDungeonTeamTypeAny(DUNGEON_TEAM_TYPE::Infiltrate);
    const auto node = infiltrate ? CPlayer::Infiltrate().m_SelectNodeTemplet : nullptr;
    const bool blindTier = teamSetting && PlayerTierHidesDecks();
    for (int slot = 0; slot < std::ssize(m_SlotItems); ++slot) {
        const auto& item = m_SlotItems[slot];
        if (!item) continue;
        const auto member = m_Deck->GetCharacterDataByIndex(slot);
        const int64_t uid = member ? member->UID : 0;
        // RemainEnterCountFunc serves both modes, and the slot call below sends its result to a
        // different figure in each. With 2 remaining, a license team passes 2, -1, -1, while an
        // infiltrate team whose node has an antibody value of 3 passes -1, 2, 3. Other teams pass
        // -1 throughout.
        const int remaining = teamSetting && (license || infiltrate) ? teamSetting->RemainEnterCountFunc(uid) : -1;
        // The arena tactics screen's row (no editor) borrows nobody.
        const bool supporter = teamSetting && uid != 0 && CPlayer::Friends().GetSupporterData(uid);
        const bool disable = teamSetting && teamSetting->IsDisableSelectChacracterFunc(uid);
        item->SetData(slot, teamSetting, member, supporter, disable, false,
                      Guard([this](int index) { OnClickSlot(index); }), license ? remaining : -1,
                      infiltrate ? remaining : -1, node ? node->NodeAntiBody : -1);
        // Without an editor the row is the arena tactics screen's, whose slots always offer the edit control.
        if (!teamSetting) item->m_bShowEditCharacter = true;
        item->CloseCpUpEffect();
        if (!member || !member->Templet) continue;
        // The effect needs at least two members of one element. With elements A, A and B the
        // counts are 2 and 1, so both A slots light up and the B slot stays dark.
        if (const auto element = size_t(member->Element()); element < m_Elements.size() && m_Elements[element] >= 2)
            item->ShowCpUpEffect(member->Element());
        if (teamSetting)
            item->SetEventBonus(
                MemberEventBonus(teamSetting->CurrentDungeonTemplet, *member, window && window->m_bUseStoryTeam));
        // BlindDeck may be shorter than the row, so a slot beyond its end counts as not hidden.
        item->SetHiddenText(blindTier && slot < std::ssize(m_Deck->BlindDeck) && m_Deck->BlindDeck[slot] != 0);
    }
}

void CUITeamSettingCharacterItem::SetDeck(
    Shared<CCharacterDeck> deck, std::function<void(const Shared<CCharacterData>&)> onClick,
    std::function<Shared<CCharacterData>(const Shared<CCharacterData>&)> preview) {
    // The row is filled first because filling a slot clears its preview handler; the handlers are
    // then installed on the finished slots.
    SetDeck(std::move(deck), nullptr, std::move(onClick));
    for (const auto& item : m_SlotItems)
        if (item) item->SetPopupCharacterDataHandler(preview);
}

void CUITeamSettingCharacterItem::SetDeckRaidSweep(Shared<CCharacterDeck> deck) {
    m_Deck = std::move(deck);
    // The sweep row takes no clicks: neither the row nor its slots have a callback, and with no
    // editor the edit control stays off. A long press still opens the character popup.
    m_OnClickSlot = nullptr;
    for (int slot = 0; slot < std::ssize(m_SlotItems); ++slot) {
        const auto& item = m_SlotItems[slot];
        if (!item) continue;
        const auto member = m_Deck->GetCharacterDataByIndex(slot);
        const bool supporter = member && CPlayer::Friends().GetSupporterData(member->UID);
        item->SetData(slot, nullptr, member, supporter, false, false, {}, -1, -1, -1);
        item->CloseCpUpEffect();
    }
}

void CUITeamSettingCharacterItem::OnClickSlot(int slotIndex) {
    if (!m_Deck) return;
    // The member is looked up at the time of the click, so a deck changed since the last fill
    // gives its present member. An empty slot calls nobody.
    const auto member = m_Deck->GetCharacterDataByIndex(slotIndex);
    const auto click = m_OnClickSlot;
    if (click && member) click(member);
}

void CUITeamSettingCharacterItem::ShowLvUpEffect(int slotIndex) {
    if (slotIndex >= 0 && slotIndex < std::ssize(m_SlotItems) && m_SlotItems[slotIndex])
        m_SlotItems[slotIndex]->ShowLvUpEffect();
}

void CUITeamSettingCharacterItem::ShowExpUpEffect(int slotIndex) {
    if (slotIndex >= 0 && slotIndex < std::ssize(m_SlotItems) && m_SlotItems[slotIndex])
        m_SlotItems[slotIndex]->ShowExpUpEffect();
}

void CUITeamSettingCharacterItem::ShowPick(int64_t uid) {
    // A uid of 0 clears the selection. Without the test for 0 it would match the empty slots,
    // whose uid is also 0.
    for (int slot = 0; slot < std::ssize(m_SlotItems); ++slot)
        if (m_SlotItems[slot]) m_SlotItems[slot]->SetSelected(uid != 0 && m_Deck && m_Deck->GetCharacter(slot) == uid);
}

void CUITeamSettingCharacterItem::ShowSelectLine(int slotIndex) {
    // The cast gives null for slots of another type, which are skipped. An index outside the row,
    // such as -1, takes the line off all tactics slots.
    for (int slot = 0; slot < std::ssize(m_SlotItems); ++slot)
        if (const auto tactics = m_SlotItems[slot].As<CUITacticsTeamSettingCharacterSlotItem>())
            tactics->SetSelectLine(slot == slotIndex);
}

void CUITeamSettingCharacterItem::ShowAce(int slotIndex) {
    for (int slot = 0; slot < std::ssize(m_SlotItems); ++slot)
        if (const auto tactics = m_SlotItems[slot].As<CUITacticsTeamSettingCharacterSlotItem>())
            tactics->SetAce(slot == slotIndex);
}

void CUITeamSettingCharacterItem::SetOtherUser(bool other) {
    for (const auto& item : m_SlotItems) {
        if (!item) continue;
        // Call this after SetDeck, since filling a slot sets both flags anew. The edit flag is
        // cleared whatever the argument; m_bOtherUser also makes the long press stop before it
        // touches the edit control.
        item->m_bShowEditCharacter = false;
        item->m_bOtherUser = other;
    }
}

void CUITeamSettingCharacterItem::EnableMonadGateDeck() {
    // SetData leaves this flag alone, so it outlasts later refills. It keeps the edit control off
    // in the long-press popup even where m_bShowEditCharacter is true.
    for (const auto& item : m_SlotItems)
        if (item) item->m_bMonadGate = true;
}

// --- CUITeamScrollCell and CUITeamScrollView

void CUITeamScrollCell::UpdateContent(const std::optional<TeamSlotInfo>& slot) {
    // An entry without a value is the add button. A real team shows its index counted from one, so
    // index 0 reads "1".
    m_Data = slot;
    m_NormalObject->SetActive(bool(slot));
    m_AddObject->SetActive(!slot);
    const std::string number = slot ? Format("{0}", slot->Index + 1) : std::string();
    m_NormalNameText->SetText(number);
    if (m_SelectNameText) m_SelectNameText->SetText(number);
    UpdateSelection();
}

void CUITeamScrollCell::UpdateSelection() {
    // The question is asked with the cell's position in the list, not with the team's Index. A
    // cell showing the add button is not marked even if its position is selected.
    m_SelectObject->SetActive(m_Data && IsSelectFunc && IsSelectFunc(DataIndex));
}

void CUITeamScrollCell::OnClickItem() {
    if (const auto click = m_OnClickItem; click && m_Data) click(*m_Data);
}

void CUITeamScrollCell::OnClickEditName() {
    if (const auto click = m_OnClickEditName; click && m_Data) click(*m_Data);
}

void CUITeamScrollCell::OnClickAddButton() {
    if (const auto click = m_OnClickAddTeamButton) click();
}

void CUITeamScrollView::SetSeletByIndex(int index) {
    // The set is replaced as a whole, so one position is selected at a time. The value -1, passed
    // by SelectItem when nothing matches, belongs to no cell and so clears the marks.
    m_SelectedItems = {index};
    UpdateCellsSelection();
}

void CUITeamScrollView::SelectItem(const TeamSlotInfo& slot) {
    // The team is found by its Index, but what is selected is its position among the entries,
    // because the cells test themselves by position. If team 4 stands at position 2, then 2 is
    // stored.
    const auto& entries = *CellData();
    const auto found = std::ranges::find_if(
        entries, [&](const std::optional<TeamSlotInfo>& entry) { return entry && entry->Index == slot.Index; });
    SetSeletByIndex(found == entries.end() ? -1 : int(found - entries.begin()));
}

void CUITeamScrollView::InitializeCell(Handle<CUIReuseCell<std::optional<TeamSlotInfo>>> cell) {
    if (const auto team = cell.As<CUITeamScrollCell>()) {
        // The cell gets wrappers that read the view's handlers when clicked, so a handler assigned
        // to the view later still reaches cells that were initialised earlier.
        team->m_OnClickEditName = Guard([this](const TeamSlotInfo& slot) {
            if (const auto click = m_OnClickEditName) click(slot);
        });
        team->m_OnClickItem = Guard([this](const TeamSlotInfo& slot) {
            if (const auto click = m_OnClickItem) click(slot);
        });
        team->m_OnClickAddTeamButton = Guard([this] {
            if (const auto click = m_OnClickAddTeamButton) click();
        });
        team->IsSelectFunc = Guard([this](int index) { return m_SelectedItems.contains(index); });
    }
    CUIReuseScrollView::InitializeCell(cell);
}

// --- The rules strip

void CUIDungeonTeamBanInfoTypeItem::SetData(CHARACTER_ELEMENT_TYPE element, int count) {
    // The icon is switched on again because a reused item may have had it hidden by the star form
    // below.
    m_IconImage->GetNode()->SetActive(true);
    m_IconImage->SetSprite(CUICommonSprites::GetIcon(element));
    InitUI(count);
}

void CUIDungeonTeamBanInfoTypeItem::SetData(CHARACTER_CLASS_TYPE type, int count) {
    m_IconImage->GetNode()->SetActive(true);
    m_IconImage->SetSprite(CUICommonSprites::GetIcon(type));
    InitUI(count);
}

void CUIDungeonTeamBanInfoTypeItem::SetData(int basicStar, int count) {
    const auto index = size_t(basicStar - 1);
    // Stars count from one, so star 3 takes sprite 2. Star 0 wraps to a huge index and is refused.
    // A star with no sprite hides the icon, but its count is still written.
    const bool known = basicStar >= 1 && index < m_BasicStarSprites.size() && m_BasicStarSprites[index];
    m_IconImage->GetNode()->SetActive(known);
    if (known) m_IconImage->SetSprite(m_BasicStarSprites[index]);
    InitUI(count);
}

void CUIDungeonTeamBanInfoTypeItem::InitUI(int count) {
    // Both -1 and 4 read as "all", while 2 reads as "2". The sign picks the background: blue for
    // positive, red for negative, and neither for 0, so 4 is "all" on blue and -1 is "all" on red.
    m_ConditionText->SetText(count == -1 || count == 4 ? GetML("SYS_ALL") : Format("{0}", count));
    m_BlueObjct->SetActive(count > 0);
    m_RedObjct->SetActive(count < 0);
    SetCondition(true);
}

void CUIDungeonTeamBanInfoTypeItem::SetCondition(bool met) {
    m_ConditionText->SetColor(met ? CUtilUI::DECK_ENABLE_COLOR : CUtilUI::DECK_DISABLE_COLOR);
    // The alpha is set after the colour, so the text ends at 0.8 whatever alpha the colour brings.
    m_ConditionText->SetAlpha(0.8f);
}

namespace {

template <class Key, class KeyText>
void AppendDetail(std::string& text, const OrderedMap<Key, int>& rules, const OrderedMap<Key, int>* failures,
                  KeyText keyText) {
    // A rule is looked up by its key as text together with its count, and one without a row or a
    // description adds no line. A null failures map means that no deck was checked, and then no
    // line is coloured.
    for (const auto& [key, count] : rules) {
        const auto row = DungeonGroupTables::Instance().GetDungeonTeamConditionTemplet(keyText(key), count);
        if (!row) continue;
        std::string line = row->GetConditionDesc();
        if (line.empty()) continue;
        if (failures && failures->contains(key)) line = Format("<color=#e8a50e>{0}</color>", line);
        text += line + "\n";
    }
}

}  // namespace

std::string CUIDungeonTeamBanInfoDetailItem::DetailText(const CDungeonTeamBanInfo& rules,
                                                        const Shared<CCharacterDeck>& deck) {
    std::optional<CDungeonTeamBanInfo::CDungeonTeamBanCheckResult> result;
    if (deck) result = rules.IsEnableBattle(deck->MemberList);
    std::string text;
    AppendDetail(text, rules.m_ElemetBanDic, result ? &result->m_ElementDic : nullptr,
                 [](auto key) { return EnumName(key); });
    AppendDetail(text, rules.m_ClassBanDic, result ? &result->m_ClassDic : nullptr,
                 [](auto key) { return EnumName(key); });
    AppendDetail(text, rules.m_BasicStarBanDic, result ? &result->m_BasicStarDic : nullptr,
                 [](int key) { return Format("{0}", key); });
    return text;
}

void CUIDungeonTeamBanInfoDetailItem::Open(const CDungeonTeamBanInfo& rules, const Shared<CCharacterDeck>& deck) {
    m_BanInfoText->SetText(DetailText(rules, deck));
    GetNode()->SetActive(true);
    // The text is set and the node made active first, so that the rebuild measures the panel as it
    // will be shown.
    RebuildLayoutNow(RectTransform::Of(GetNode()));
}

void CUIDungeonTeamBanInfoItem::SetData(Shared<CDungeonTeamBanInfo> rules, Shared<CCharacterDeck> deck) {
    // The detail panel is closed on a refill because its text is built when it opens and would
    // otherwise still tell of the earlier rules.
    m_DetailItem->GetNode()->SetActive(false);
    m_BanInfo = std::move(rules);
    m_Deck = std::move(deck);
    if (!m_BanInfo) return GetNode()->SetActive(false);
    for (const auto& item : BanInfoTypeItems)
        if (item) item->GetNode()->SetActive(false);
    for (const auto* images : {&m_FirstLineImages, &m_SecondLineImages})
        for (const auto& image : *images)
            if (image) image->GetNode()->SetActive(false);

    std::optional<CDungeonTeamBanInfo::CDungeonTeamBanCheckResult> result;
    if (m_Deck) result = m_BanInfo->IsEnableBattle(m_Deck->MemberList);

    size_t filled = 0;
    // Rules take the items in order, elements first, then classes, then stars. Once the items run
    // out, or the next one is null, further rules are left out of the strip, though the detail
    // text still goes through all three maps.
    const auto fill = [&](const auto& key, int count, bool failed) {
        if (filled >= BanInfoTypeItems.size() || !BanInfoTypeItems[filled]) return;
        const auto& item = BanInfoTypeItems[filled++];
        item->GetNode()->SetActive(true);
        item->SetData(key, count);
        // This has to follow SetData, whose InitUI colours the item as met. Without a deck there
        // is no result and the rules take the disabled colour; with one, only the failed rules do.
        item->SetCondition(result && !failed);
    };
    for (const auto& [key, count] : m_BanInfo->m_ElemetBanDic)
        fill(key, count, result && result->m_ElementDic.contains(key));
    for (const auto& [key, count] : m_BanInfo->m_ClassBanDic)
        fill(key, count, result && result->m_ClassDic.contains(key));
    for (const auto& [key, count] : m_BanInfo->m_BasicStarBanDic)
        fill(key, count, result && result->m_BasicStarDic.contains(key));
    // Rules that filled no item leave nothing to show, so the whole strip is hidden.
    GetNode()->SetActive(filled > 0);
}

void CUIDungeonTeamBanInfoItem::OnClickThisItem() {
    // A second click closes the panel. Opening it again checks the deck afresh, so the coloured
    // lines follow the members it has at that moment.
    if (m_DetailItem->GetNode()->IsActive()) return m_DetailItem->GetNode()->SetActive(false);
    if (m_BanInfo) m_DetailItem->Open(*m_BanInfo, m_Deck);
}

// --- Supporters

void CUIDungeonTeamSupporterScrollCell::UpdateContent(const Shared<CDungeonTeamSupporterData>& row) {
    m_Data = row;
    m_NameText->SetText(row ? row->m_strFrienName : std::string());
    // Thumbnails run parallel to their parents and stay with the cell when it is given another
    // row. Places without a supporter hide theirs, and a null row hides them all and empties the
    // name.
    m_Thumbnails.resize(m_ThumbnailParentTransform.size());
    for (size_t i = 0; i < m_ThumbnailParentTransform.size(); ++i) {
        const auto supporter = row && i < row->m_SupporterDatas.size() ? row->m_SupporterDatas[i] : nullptr;
        if (!supporter || supporter->CharUID == 0) {
            if (m_Thumbnails[i]) m_Thumbnails[i]->GetNode()->SetActive(false);
            continue;
        }
        // Drawn from the lender's record, which is all a supporter not yet looked at has.
        if (!m_Thumbnails[i])
            m_Thumbnails[i] = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParentTransform[i]);
        const auto& thumbnail = m_Thumbnails[i];
        if (!thumbnail) continue;
        // A thumbnail kept from an earlier row may have been hidden by the branch above, so it is
        // switched on again.
        thumbnail->GetNode()->SetActive(true);
        thumbnail->SetData(supporter->CharUID, CharacterTables::Instance().GetCharacterTemplet(supporter->CharID),
                           supporter->CostumeID, supporter->FusionCharID,
                           GrowthTables::Instance().GetCharacterLevel(supporter->Exp), supporter->TransStar,
                           supporter->BattlePower);
        thumbnail->SetSupporter(true);
        thumbnail->SetRecommand(supporter->IsRecommend);
    }
    UpdateSelect();
}

void CUIDungeonTeamSupporterScrollCell::UpdateSelect() {
    const int64_t picked = CPlayer::Deck().CurrentSelectCharUID;
    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    const int64_t borrowed = deck ? deck->SupporterCharUID : 0;
    // The marks are cleared first because the loop below covers the row's supporters, who may be
    // fewer than the marks.
    for (const auto& mark : m_SelectObjects) mark->SetActive(false);
    const size_t count = m_Data ? m_Data->m_SupporterDatas.size() : 0;
    for (size_t i = 0; i < count; ++i) {
        const auto& supporter = m_Data->m_SupporterDatas[i];
        const int64_t uid = supporter ? supporter->CharUID : 0;
        // Dimmed means already borrowed by the current deck, and the select mark means currently
        // picked. With 70 borrowed and 80 picked, a row of 70 and 80 shows the first dimmed and
        // the second marked.
        if (i < m_Thumbnails.size() && m_Thumbnails[i]) m_Thumbnails[i]->SetDim(uid == borrowed);
        if (i < m_SelectObjects.size()) m_SelectObjects[i]->SetActive(uid != 0 && uid == picked);
    }
}

void CUIDungeonTeamSupporterScrollCell::OnClickSlot(int index) {
    // A row may hold fewer supporters than the cell has places, so a press past the end of its
    // list is ignored.
    if (!m_Data || index < 0 || index >= std::ssize(m_Data->m_SupporterDatas)) return;
    if (const auto click = m_Data->m_OnClickSlot) click(m_Data->m_SupporterDatas[index]);
}

void CUIDungeonTeamSupporterScrollCell::OnLongClickSlot(int index) {
    if (!m_Data || index < 0 || index >= std::ssize(m_Data->m_SupporterDatas)) return;
    if (const auto press = m_Data->m_OnLongClickSlot) press(m_Data->m_SupporterDatas[index]);
}

void CUIDungeonTeamSupporterScrollCell::Release() {
    for (auto& thumbnail : m_Thumbnails)
        if (thumbnail) CExtension::ReturnObject(thumbnail);
    // Emptying the list makes the next UpdateContent start with null handles and fetch new
    // thumbnails, instead of drawing on the returned ones.
    m_Thumbnails.clear();
}

void CUIDungeonTeamSupporterScrollView::UpdateSelectCharacter() {
    // The active cells are refreshed here; a cell filled later gets its marks from UpdateContent,
    // which ends with the same UpdateSelect.
    for (const auto& cell : GetActiveScrollCells<CUIDungeonTeamSupporterScrollCell>()) cell->UpdateSelect();
}
