/*
 * Shows what trust levels give a hero: a popup for the levels just gained, and a table of the
 * reward rows with a tooltip. Both take their rows from the hero's trust data through
 * RewardRowsOf, and ForEachBuff turns a row's buff IDs into records for the sums and the texts.
 * For the table, the popup's OnOpen builds one shared data object per row; a tapped cell writes
 * the touched kind into that object and calls back, and the popup opens the tooltip from it. The
 * level-up popup locks the windows during its opening, and m_bWindowsLocked records whether that
 * lock is still to be lifted.
 */
#include "ui/trust/trust_rewards.h"

#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "base/format.h"
#include "data/battle/buff_records.h"
#include "data/battle/level_indexes.h"
#include "data/characters/trust_records.h"
#include "data/characters/trust_tables.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/trust/trust.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/character_pictures.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_lists.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

void ShowRewardPart(const Handle<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

/// The trust buffs of a row, each with its buff record at level 1; missing ones are left out.
template <class Visit>
void ForEachBuff(const CTrustRewardTemplet& row, Visit visit) {
    for (const int id : row.RewardBuffIDList) {
        const auto trustBuff = id != 0 ? TrustTables::Instance().GetTrustBuffTemplet(id) : nullptr;
        if (!trustBuff || trustBuff->BuffID.empty()) continue;
        if (const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(trustBuff->BuffID, 1)) visit(buff);
    }
}

// The separator depends on the text so far, not on the position, so empty parts at the start add
// none: "", "A", "B" gives "A, B".
std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

Shared<CCharacterData> SelectedHero() {
    return CPlayer::CharacterInventory().GetCharacter(CPlayer::SelectedCharacterUID);
}

// Returns a copy, so a caller can sort or erase rows without touching the list kept by the trust
// data. Whether the hero has a fusion level selects the list, and rows in it may be null.
RowList<CTrustRewardTemplet> RewardRowsOf(const CCharacterData& character) {
    const Shared<CTrustData> trust = character.GetTrust();
    if (!trust) return {};
    const auto& rows = trust->GetRewardTempletList(character.FusionLevel != 0);
    return RowList<CTrustRewardTemplet>(rows.begin(), rows.end());
}

}  // namespace

// The sums

TrustRewards::StatSum TrustRewards::StatsOf(const RowList<CTrustRewardTemplet>& rows) {
    // Buffs on other stats are passed over, and the buff's Type is not looked at, unlike in
    // GetRewardBuffTemplets.
    StatSum sum;
    for (const auto& row : rows) {
        if (!row) continue;
        ForEachBuff(*row, [&](const Row<CBuffTemplet>& buff) {
            if (buff->StatType == STAT_TYPE::ST_ATK) sum.Atk += buff->Value;
            if (buff->StatType == STAT_TYPE::ST_DEF) sum.Def += buff->Value;
            if (buff->StatType == STAT_TYPE::ST_HP) sum.HP += buff->Value;
        });
    }
    return sum;
}

// The old level is left out and the new one included: from 3 to 5 gives the rows of 4 and 5, and
// equal levels give none. Null rows are dropped here, so callers may dereference what they get.
RowList<CTrustRewardTemplet> TrustRewards::Between(const CCharacterData& character, int oldLevel, int newLevel) {
    RowList<CTrustRewardTemplet> rows;
    for (const auto& row : RewardRowsOf(character))
        if (row && row->TrustLevel > oldLevel && row->TrustLevel <= newLevel) rows.push_back(row);
    return rows;
}

// The level-up popup

Shared<WindowResult<bool>> CUITrustRewardPopup::Open(int64_t characterUID, int oldLevel, int newLevel,
                                                     std::function<void()> endAction) {
    const auto result = NewResult();
    // These have to be set before OpenUI, as OnOpen draws from them. A caller can learn of the
    // closing in two ways: endAction runs inside Close, while the returned result is completed in
    // OnClose.
    m_nCharacterUID = characterUID;
    m_nOldLevel = oldLevel;
    m_nNewLevel = newLevel;
    m_EndAction = std::move(endAction);
    OpenUI();
    return result;
}

void CUITrustRewardPopup::OnOpen() {
    if (const auto character = CPlayer::CharacterInventory().GetCharacter(m_nCharacterUID))
        m_Illust = CUIIllust::GetIllist(m_Illust, character->IllustCharacterID(), ILLUST_TYPE::SKILL_SKIP,
                                        m_IllustParentTransform);
    if (!m_bRuntimeBound) BindRuntimeParts();
    // The texts come before the layout rebuild, which has to measure the new contents.
    RefreshContents();
    RebuildLayoutNow(RectTransform::Of(GetNode()));
    // Its own sound is the reward's, not the usual popup's.
    PlayOpenTween(UI_SOUND_TYPE::NONE);
    if (m_RewardAnimator) m_RewardAnimator->SetEnabled(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_PopUP_Reward_Open");
    CUIManager::Instance().Interactable(false);
    // Set before the routine is started, because the routine may run to its end inside Run and
    // clear it again.
    m_bWindowsLocked = true;
    // A routine that cannot start, or ends at once, must not leave every window locked.
    if (!Run(CoWaitOpening()) && m_bWindowsLocked) {
        CUIManager::Instance().Interactable(true);
        m_bWindowsLocked = false;
    }
}

// Unlocks only while the flag is set: if Close has already lifted the lock, one taken since then
// by another window is left alone.
Routine CUITrustRewardPopup::CoWaitOpening() {
    if (m_RewardAnimator) co_await CExtension::WaitForAnimatorCompletion(m_RewardAnimator);
    // The popup's own tap closes it, so the lock must not outlast the opening.
    if (m_bWindowsLocked) CUIManager::Instance().Interactable(true);
    m_bWindowsLocked = false;
}

// Finds parts by node name; a text that is missing stays null, and the update methods check for
// that. The flag is set either way, so the search is not repeated on each opening until Release
// clears it.
void CUITrustRewardPopup::BindRuntimeParts() {
    const auto text = [this](std::string_view name) {
        const Handle<Node> node = GetNode()->FindByName(name);
        return node ? node->GetComponent<Text>() : nullptr;
    };
    m_StartLevelText = text("StartLevel");
    m_EndLevelText = text("EndLevel");
    m_DescText = text("Desc");
    m_StatRootObject = GetNode()->FindByName("Stats");
    m_bRuntimeBound = true;
}

void CUITrustRewardPopup::RefreshContents() {
    UpdateLevelTexts();
    UpdateDescriptionText();
    UpdateStatTexts();
}

void CUITrustRewardPopup::UpdateLevelTexts() {
    if (m_StartLevelText) m_StartLevelText->SetText(Format("{0}", std::clamp(m_nOldLevel, 1, MAX_LEVEL)));
    if (m_EndLevelText) m_EndLevelText->SetText(Format("{0}", std::clamp(m_nNewLevel, 1, MAX_LEVEL)));
    m_OldLevelText->SetText(Format("{0}", m_nOldLevel));
    m_NewLevelText->SetText(Format("{0}", m_nNewLevel));
}

void CUITrustRewardPopup::UpdateDescriptionText() {
    if (m_DescText) m_DescText->SetText(GetML("SYS_TRUST_REWARD_DESC"));
}

void CUITrustRewardPopup::UpdateStatTexts() {
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_nCharacterUID);
    const TrustRewards::StatSum sum =
        character ? TrustRewards::StatsOf(TrustRewards::Between(*character, m_nOldLevel, m_nNewLevel))
                  : TrustRewards::StatSum{};
    // This order has to match that of m_StatObjects and m_StatTexts in the layout. A stat that
    // gained less than 1 is hidden, so without a hero none of the three shows.
    const std::array values = {sum.Atk, sum.Def, sum.HP};
    for (size_t i = 0; i < values.size() && i < m_StatObjects.size(); ++i) {
        ShowRewardPart(m_StatObjects[i], values[i] >= 1);
        if (values[i] >= 1 && i < m_StatTexts.size()) m_StatTexts[i]->SetText(Format("{0:N0}", values[i]));
    }
}

// Stricter than the sums: only premium stat buffs with a stat set are returned, one entry per
// buff, so the same buff on two rows appears twice.
RowList<CBuffTemplet> CUITrustRewardPopup::GetRewardBuffTemplets(const CCharacterData& character) const {
    RowList<CBuffTemplet> buffs;
    for (const auto& row : TrustRewards::Between(character, m_nOldLevel, m_nNewLevel))
        ForEachBuff(*row, [&](const Row<CBuffTemplet>& buff) {
            if (buff->Type == BUFF_TYPE::BT_STAT_PREMIUM && buff->StatType != STAT_TYPE::ST_NONE) buffs.push_back(buff);
        });
    return buffs;
}

void CUITrustRewardPopup::Close() {
    if (m_RewardAnimator) m_RewardAnimator->SetEnabled(false);
    // Moved out and cleared first, so a second Close does not run it again; the explicit null is
    // needed because a moved-from std::function is left in an unspecified state.
    const std::function<void()> action = std::move(m_EndAction);
    m_EndAction = nullptr;
    // The closing sound comes once the popup has gone, not as its tween begins.
    CloseAfterTween(UI_SOUND_TYPE::NONE);
    CUIManager::Instance().Interactable(true);
    m_bWindowsLocked = false;
    if (action) action();
}

void CUITrustRewardPopup::OnClose() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    // The value goes in before Done, since whoever waits may go on as soon as Done is called.
    m_Result->Value = true;
    m_Result->Done();
}

void CUITrustRewardPopup::Release() {
    PopupWindow::Release();
    m_EndAction = nullptr;
    m_StartLevelText = nullptr;
    m_EndLevelText = nullptr;
    m_DescText = nullptr;
    m_StatRootObject = nullptr;
    // Makes the next OnOpen look the named parts up again, as their handles were just dropped.
    m_bRuntimeBound = false;
    if (m_Illust) m_Illust->Release();
    m_Illust = nullptr;
}

// The reward table

void CUITrustRewardInfoPopup::OnOpen() {
    m_RewardInfoTooltip->GetNode()->SetActive(false);
    m_TweenGroupPlayer->Play("Open");
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_RewardDataList.clear();
    const Shared<CCharacterData> character = SelectedHero();
    const Shared<CTrustData> trust = character ? character->GetTrust() : nullptr;
    // The cells keep what they last drew through a release, so the list is given its emptiness.
    if (!trust) return m_RewardScrollView->SetData(m_RewardDataList, false, true);
    RowList<CTrustRewardTemplet> rows = RewardRowsOf(*character);

    // The reward of the row for level 10 heads the popup. The search runs before null rows are
    // erased, so it checks each row itself.
    const auto headline = std::ranges::find_if(rows, [](const auto& row) { return row && row->TrustLevel == 10; });
    const DisplayItemList items = headline != rows.end() && (*headline)->RewardID != 0
                                      ? CUtilUI::GetDisplayItemListFromRewardID((*headline)->RewardID, false, false)
                                      : DisplayItemList{};
    m_ItemThumbnailSlot->GetNode()->SetActive(!items.empty() && items.front());
    if (!items.empty() && items.front()) {
        m_ItemThumbnailSlot->SetData(items.front());
        m_ItemThumbnailSlot->SetShowCount(false);
    }

    // Has to come before the sort, whose key reads TrustLevel through the row.
    std::erase(rows, nullptr);
    std::ranges::stable_sort(rows, {}, [](const auto& row) { return row->TrustLevel; });
    const int level = trust->Level();
    bool targetMarked = false;
    RowList<CTrustRewardTemplet> reached;
    for (const auto& row : rows) {
        // The first row above the hero's level is the target, which relies on the sort. At level 4
        // with rows 2, 4, 6 and 8, rows 2 and 4 are reached, 6 is the target and 8 is neither;
        // past the last row nothing is marked.
        const bool target = !targetMarked && row->TrustLevel > level;
        targetMarked = targetMarked || target;
        if (row->TrustLevel <= level) reached.push_back(row);
        m_RewardDataList.push_back(MakeShared<CTrustRewardScrollData>(CTrustRewardScrollData{
            .m_Templet = row,
            .m_nTrustLevel = level,
            .m_bTargetLevel = target,
            .m_OnClickRewardInfo =
                Guard([this](const Shared<CTrustRewardScrollData>& data) { OnClickRewardInfo(data); }),
        }));
    }
    m_RewardScrollView->SetData(m_RewardDataList, false, true);
    // The totals cover the reached rows only, not the whole table.
    const TrustRewards::StatSum sum = TrustRewards::StatsOf(reached);
    m_AtkStatText->SetText(Format("{0:N0}", sum.Atk));
    m_DefStatText->SetText(Format("{0:N0}", sum.Def));
    m_HPStatText->SetText(Format("{0:N0}", sum.HP));
}

void CUITrustRewardInfoPopup::Close() { CloseAfterTween(UI_SOUND_TYPE::NONE); }

void CUITrustRewardInfoPopup::OnClose() { CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE); }

void CUITrustRewardInfoPopup::OnClickRewardInfo(const Shared<CTrustRewardScrollData>& row) {
    if (row) m_RewardInfoTooltip->Open(row->m_eTouchTrustRewardType, row->m_Templet);
}

void CUITrustRewardInfoPopup::Release() {
    PopupWindow::Release();
    m_ItemThumbnailSlot->Release();
    m_RewardScrollView->Release();
    m_RewardDataList.clear();
}

// A row of the table

void CUITrustRewardInfoScrollCell::UpdateContent(const Shared<CTrustRewardScrollData>& row) {
    // Kept even when null: the cell then leaves its old drawing in place, but OnClickRewardInfo
    // ignores taps.
    m_RewardData = row;
    if (!row || !row->m_Templet) return;
    const CTrustRewardTemplet& templet = *row->m_Templet;
    const bool reached = row->m_nTrustLevel >= templet.TrustLevel;
    for (const Handle<Text>& text : m_LevelTexts) text->SetText(Format("{0}", templet.TrustLevel));
    // Object 0 shows on ordinary rows and object 1 on the target row; further ones stay hidden.
    for (size_t i = 0; i < m_LevelObjects.size(); ++i)
        ShowRewardPart(m_LevelObjects[i], i == (row->m_bTargetLevel ? 1u : 0u));
    ShowRewardPart(m_OnObject, row->m_bTargetLevel);

    const DisplayItemList items = templet.RewardID != 0
                                      ? CUtilUI::GetDisplayItemListFromRewardID(templet.RewardID, false, false)
                                      : DisplayItemList{};
    const bool hasItem = !items.empty() && items.front();
    m_ItemThumbnailSlot->GetNode()->SetActive(hasItem);
    if (hasItem) {
        m_ItemThumbnailSlot->SetData(items.front());
        m_ItemThumbnailSlot->SetShowCount(false);
        m_ItemThumbnailSlot->SetDim(reached);
        m_ItemThumbnailSlot->SetCheck(reached);
    }
    // The icons go by the ID lists alone, without looking the IDs up.
    ShowRewardPart(m_ConditionEmotionObject, !templet.RewardExpressionIDList.empty());
    ShowRewardPart(m_ConditionVoiceObject, !templet.RewardVoiceGroupIDList.empty());
    ShowRewardPart(m_AffinityObject, !templet.RewardInteractionIDList.empty());
    ShowRewardPart(m_StatObject, !templet.RewardBuffIDList.empty());
    ShowRewardPart(m_CommunicationObject, !templet.RewardDialogueIDList.empty());
    ShowRewardPart(m_DimdObject, reached);
}

// The kinds map to the same nodes that UpdateContent shows or hides, and an unknown kind gives
// null.
Handle<Node> CUITrustRewardInfoScrollCell::KindObject(TrustRewardType kind) const {
    switch (kind) {
        case TrustRewardType::TRT_EMOTION: return m_ConditionEmotionObject;
        case TrustRewardType::TRT_VOICE: return m_ConditionVoiceObject;
        case TrustRewardType::TRT_AFFINITY: return m_AffinityObject;
        case TrustRewardType::TRT_STAT: return m_StatObject;
        case TrustRewardType::TRT_COMMUNICATION: return m_CommunicationObject;
        default: return nullptr;
    }
}

// A number outside the known kinds falls into the default branches here and in the tooltip, giving
// a null node and empty texts. The kind is stored before the callback, since the popup reads it
// from the row.
void CUITrustRewardInfoScrollCell::OnClickRewardInfo(int kind) {
    if (!m_RewardData) return;
    m_RewardData->m_eTouchTrustRewardType = TrustRewardType(kind);
    m_RewardData->m_TouchObject = KindObject(TrustRewardType(kind));
    if (const auto action = m_RewardData->m_OnClickRewardInfo) action(m_RewardData);
}

void CUITrustRewardInfoScrollCell::Release() {
    m_RewardData = nullptr;
    m_ItemThumbnailSlot->Release();
}

// The tooltip

void CUITrustRewardInfoTooltip::Open(TrustRewardType kind, const Row<CTrustRewardTemplet>& row) {
    GetNode()->SetActive(true);
    // A null row gives an empty level and description, while the title of the kind still shows.
    m_LevelText->SetText(row ? Format("{0}", row->TrustLevel) : "");
    TitleText->SetText(GetTypeName(kind));
    DescText->SetText(GetTypeDesc(kind, row));
    // The description is laid out before the tooltip around it, because the outer size can depend
    // on the inner one.
    RebuildLayoutNow(RectTransform::Of(DescText->GetNode()));
    RebuildLayoutNow(RectTransform::Of(GetNode()));
}

void CUITrustRewardInfoTooltip::OnClickClose() { GetNode()->SetActive(false); }

std::string CUITrustRewardInfoTooltip::GetTypeName(TrustRewardType kind) {
    switch (kind) {
        case TrustRewardType::TRT_EMOTION: return GetML("SYS_AFFINITY_TYPE_01");
        case TrustRewardType::TRT_VOICE: return GetML("SYS_AFFINITY_TYPE_02");
        case TrustRewardType::TRT_AFFINITY: return GetML("SYS_AFFINITY_TYPE_03");
        case TrustRewardType::TRT_STAT: return GetML("SYS_AFFINITY_TYPE_04");
        case TrustRewardType::TRT_COMMUNICATION: return GetML("SYS_AFFINITY_TYPE_05");
        default: return "";
    }
}

// IDs without a record are skipped, so the text may name fewer entries than the row's list or be
// empty. Expressions and voices are joined with commas, while reactions and stats get a line each.
std::string CUITrustRewardInfoTooltip::GetTypeDesc(TrustRewardType kind, const Row<CTrustRewardTemplet>& row) {
    if (!row) return "";
    const TrustTables& tables = TrustTables::Instance();
    std::vector<std::string> parts;
    switch (kind) {
        case TrustRewardType::TRT_EMOTION:
            for (const int id : row->RewardExpressionIDList)
                if (const auto face = tables.GetExpressionTemplet(id))
                    parts.push_back(CTrust::GetExpressionTypeText(face->ExpressionType));
            return Joined(parts, ", ");
        case TrustRewardType::TRT_VOICE:
            for (const int id : row->RewardVoiceGroupIDList)
                if (const auto voice = tables.GetTrustVoiceTemplet(id))
                    parts.push_back(CVoiceManager::GetVoiceTypeName(voice->VoiceType));
            return Joined(parts, ", ");
        case TrustRewardType::TRT_AFFINITY:
            for (const int id : row->RewardInteractionIDList)
                if (const auto reaction = tables.GetTrustInterReactionTemplet(id))
                    parts.push_back(GetML(reaction->ReactionType_Desc));
            return Joined(parts, "\n");
        case TrustRewardType::TRT_STAT:
            // Lists each buff on its own: two attack buffs of 50 and 70 make two lines, "+50" and
            // "+70", where StatsOf would give 120.
            ForEachBuff(*row, [&](const Row<CBuffTemplet>& buff) {
                parts.push_back(Format("{0} +{1}", GetML(CSystemString::STAT_TYPE_NAMES[buff->StatType]), buff->Value));
            });
            return Joined(parts, "\n");
        case TrustRewardType::TRT_COMMUNICATION:
            // One fixed sentence stands for the dialogues, however many the row holds.
            return row->RewardDialogueIDList.empty() ? "" : GetML("SYS_AFFINITY_TYPE_05_DESC_01");
        default: return "";
    }
}
