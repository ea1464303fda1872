/*
 * Runs the panel where presents are picked and given to the selected hero to raise trust
 * experience. InitUI stores the end callback, and ResetUI loads the hero's trust data, level rows
 * and present list. Taps and auto-add change the selection in m_ExpItemDic, whose counts live in
 * present items shared with the list and the slots; after a change, UpdatePresentAddExp recounts
 * the experience and UpdateIncreaseLvExp previews the level, in that order. OnClickPresent sends
 * the selection, and a successful answer starts CoGive, which plays the effects, reloads the panel
 * and then reports the levels to the callback.
 */
#include "ui/trust/trust_present_section.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/growth_records.h"
#include "data/characters/trust_tables.h"
#include "data/items/item_records.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/trust/trust.h"
#include "features/trust/trust_presents.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "ui/controls/button.h"
#include "ui/display/reward_info.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_thumbnail.h"
#include "ui/trust/trust_main.h"
#include "ui/trust/trust_present_popup.h"

#include <algorithm>
#include <type_traits>

namespace {

template <class T>
void ShowSectionPart(const Handle<T>& handle, bool active) {
    if (!handle) return;
    if constexpr (std::is_same_v<T, Node>)
        handle->SetActive(active);
    else
        handle->GetNode()->SetActive(active);
}

// The three lengths run one after another in CoGive, so the end callback comes about 1.1 + 1.0 +
// 1.1 = 3.2 seconds after a successful answer.
constexpr float s_SectionSlotEffectSeconds = 1.1f;
constexpr float s_SectionTweenSeconds = 1.0f;
constexpr float s_SectionEndEffectSeconds = 1.1f;

std::string LevelCaption(int level, bool raised) {
    const std::string caption = GetML("SYS_COMMON_LEVELTXT", Format("{0:N0}", level));
    return Format("{0}/{1}", raised ? Format(CUITrustPresentSection::m_strAddLevelFormat, caption) : caption,
                  CTrustData::MaxLevel);
}

}  // namespace

void CUITrustPresentSection::InitUI(EndAction onEnd) {
    m_PresentEndAction = std::move(onEnd);
    m_bShowMaterialMax = false;
    CUIManager::Instance().Interactable(true);
    ShowSectionPart(m_EffectObject, false);
    if (!m_bBound) {
        // The bindings are made once, so a second opening of the trust window adds none.
        m_bBound = true;
        for (CUIMaterial& slot : m_RegisterMaterialUIs) slot.m_GrayScaleMaterial = m_GrayScaleMaterial;
        m_ScrollView->OnClickAction =
            Guard([this](const Shared<CTrustPresentItem>& item) { OnClickPresentSlot(item); });
    }
    for (CUIMaterial& slot : m_RegisterMaterialUIs) {
        slot.Reset();
        slot.ShowEffect(false);
    }
    ResetUI(true);
    // ResetUI zeroes this only when the hero is found, so it is cleared here for the other case as
    // well.
    m_nIncreaseExp = 0;
    m_PresentButton->SetInteractable(false);
}

// Serves both the opening and the reload after a gift. If the selected hero is not in the
// inventory, the trust data, level rows and present list stay as they were; only the selection,
// slots and button are cleared.
void CUITrustPresentSection::ResetUI(bool interactable) {
    // The counts sit in the items, which m_ShowPresentList shares, so clearing the map alone would
    // leave old counts in the list.
    for (const auto& [uid, item] : m_ExpItemDic) item->m_nSelectCount = 0;
    m_ExpItemDic.clear();
    for (CUIMaterial& slot : m_RegisterMaterialUIs) slot.Reset();
    DrawSlots();
    m_CurCharacterUID = CPlayer::SelectedCharacterUID;
    if (const auto character = CPlayer::CharacterInventory().GetCharacter(m_CurCharacterUID)) {
        m_bInteractable = interactable;
        m_CurCharacterID = character->ID();
        m_TrustData = character->GetTrust();
        m_nIncreaseExp = 0;
        m_StartLevel = m_PrvLevel = m_TrustData ? m_TrustData->Level() : 0;
        m_TempletList = TrustPresents::LevelRows();
        // The last row's threshold is taken as the experience for the top level, so the rows must
        // be in rising order. With no rows it is 0, and CheckPresentAddExp then turns every
        // present away.
        m_nTotalNeedExp = m_TempletList.empty() ? 0 : m_TempletList.back()->TrustExp;
        UpdateIncreaseLvExp();
        SetScroll();
        CDebug::Log(Format("m_ShowPresentList.Count {0}", m_ShowPresentList.size()));
    }
    ShowSectionPart(m_RemainEvoStoneGiftText, false);
    m_PresentButton->SetInteractable(false);
}

// Makes new item objects on each call. The slots are matched by pointer, so a selection made from
// the earlier objects has to be emptied first, as ResetUI does.
void CUITrustPresentSection::SetScroll() {
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_CurCharacterUID);
    const auto taste = TrustTables::Instance().GetTrustTemplet(m_CurCharacterID);
    m_PresentItemDic.clear();
    m_ShowPresentList.clear();
    for (const Shared<CItem>& item : CPlayer::ItemInventory().Datas()) {
        if (!item->Templet || item->ItemType() != ITEM_TYPE::IT_PRESENT) continue;
        if (!CCharacterData::IsEnableCharacterLimit(character, item->CharacterLimit())) continue;
        const ITEM_SUB_TYPE type = item->ItemSubType();
        const auto present = MakeShared<CTrustPresentItem>(CTrustPresentItem{
            .m_nItemUID = item->UID,
            .m_nTempletID = item->ID(),
            .m_blikeItem = taste && taste->PresentTypeLike == type,
            .m_bMaxItem = TrustPresents::IsMaxPresent(type),
            .m_bDislikeItem = taste && taste->PresentTypeDislike == type,
        });
        m_PresentItemDic[item->UID] = present;
        m_ShowPresentList.push_back(present);
    }
    // This is also the order in which auto-add spends: m_bMaxItem presents, then liked ones, then
    // higher grade, then lower ID. A liked present of low grade thus stands before an unliked one
    // of high grade.
    std::ranges::stable_sort(m_ShowPresentList, [](const auto& a, const auto& b) {
        if (a->m_bMaxItem != b->m_bMaxItem) return a->m_bMaxItem;
        if (a->m_blikeItem != b->m_blikeItem) return a->m_blikeItem;
        const auto ra = a->GetTemplet();
        const auto rb = b->GetTemplet();
        if (ra->ItemGrade != rb->ItemGrade) return ra->ItemGrade > rb->ItemGrade;
        return ra->ID < rb->ID;
    });
    m_ScrollView->SetData(m_ShowPresentList, false, true);
}

int CUITrustPresentSection::SelectionExp() const {
    int exp = 0;
    for (const auto& [uid, item] : m_ExpItemDic)
        if (const auto held = CPlayer::ItemInventory().GetItem(uid))
            exp += TrustPresents::StackExpOf(held->Templet, item->m_blikeItem, item->m_nSelectCount);
    return exp;
}

// The argument plays no part; only the sum of the selection counts. With 1000 needed and 700
// owned, a selection worth 299 still lets another present in and one worth 300 does not, so the
// last present may overshoot.
bool CUITrustPresentSection::CheckPresentAddExp(const Shared<CTrustPresentItem>&) const {
    return !m_TrustData || m_TrustData->Exp() + SelectionExp() >= m_nTotalNeedExp;
}

void CUITrustPresentSection::OnClickPresentSlot(const Shared<CTrustPresentItem>& item) {
    if (!m_bInteractable || m_bShowMaterialMax || !item) return;
    // The limit and the free slot are both checked before the selection changes, so a refused tap
    // leaves nothing half done.
    if (CheckPresentAddExp(item)) {
        m_bShowMaterialMax = true;
        CUIManager::Instance().SimpleCommonMessage(GetML("SYS_REGISTERITEM_TOOLTIP02"),
                                                   Guard([this] { m_bShowMaterialMax = false; }), 2);
        return;
    }
    // A present already in a slot goes back to that slot, however many pieces are chosen; only a
    // new one takes the first free slot.
    auto slot = std::ranges::find_if(m_RegisterMaterialUIs, [&](const auto& s) { return s.m_PresentItem == item; });
    if (slot == m_RegisterMaterialUIs.end())
        slot = std::ranges::find_if(m_RegisterMaterialUIs, [](const auto& s) { return !s.m_bSet; });
    if (slot == m_RegisterMaterialUIs.end())
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_TRUST_SLOT_MAX_TOOLTIP"), 2));

    if (!m_ExpItemDic.contains(item->m_nItemUID)) {
        m_ExpItemDic.emplace(item->m_nItemUID, item);
        item->m_nSelectCount = 1;
    } else if (item->m_nSelectCount < item->GetMaxCount()) {
        ++item->m_nSelectCount;
    }
    slot->m_PresentItem = item;
    DrawSlot(int(slot - m_RegisterMaterialUIs.begin()));
    m_ScrollView->UpdateCells();
    UpdatePresentAddExp();
    UpdateIncreaseLvExp();
}

// Takes one piece back: a count of 3 becomes 2 and the slot stays, a count of 1 becomes 0 and the
// present leaves both selection and slot. The other slots do not move up.
void CUITrustPresentSection::OnClickRegisterMaterialSlot(int index) {
    if (!m_bInteractable || index < 0 || index >= int(m_RegisterMaterialUIs.size())) return;
    CUIMaterial& slot = m_RegisterMaterialUIs[size_t(index)];
    const Shared<CTrustPresentItem> item = slot.m_PresentItem;
    if (item && m_ExpItemDic.contains(item->m_nItemUID)) {
        if (--item->m_nSelectCount < 1) {
            item->m_nSelectCount = 0;
            m_ExpItemDic.erase(item->m_nItemUID);
            slot.Reset();
        }
        DrawSlot(index);
        m_ScrollView->UpdateCells();
    }
    UpdatePresentAddExp();
    UpdateIncreaseLvExp();
}

void CUITrustPresentSection::StandardCamera() {
    if (const auto camera = CUIManager::Instance().GetLobbyCamera()) camera->SetCameraSetting(false, false);
}

// Fills the selection in list order until the missing experience is covered, keeping what was
// chosen by hand. With 250 missing and a first stack of 5 worth 100 each, it takes 3 for 300, as
// the loop stops only once the need is reached.
void CUITrustPresentSection::OnClickAutoAddButton() {
    if (!m_bInteractable) return;
    StandardCamera();
    if (!m_TrustData) return;
    const int need = m_nTotalNeedExp - m_TrustData->Exp();
    if (m_nIncreaseExp >= need) return;
    for (const Shared<CTrustPresentItem>& item : m_ShowPresentList) {
        if (m_nIncreaseExp >= need) break;
        if (item->m_bMaxItem) continue;
        const int worth = TrustPresents::ExpOf(item->GetTemplet(), item->m_blikeItem);
        // A present worth nothing would never bring the need closer, and the loop below would take
        // its whole stack.
        if (worth < 1) continue;
        const int quantity = item->GetMaxCount();
        if (!m_ExpItemDic.contains(item->m_nItemUID)) {
            // Moves on rather than stops when the slots are full, because a present further down
            // may already be chosen and still have pieces to add.
            if (m_ExpItemDic.size() >= m_RegisterMaterialUIs.size() || quantity < 1) continue;
            m_ExpItemDic.emplace(item->m_nItemUID, item);
            item->m_nSelectCount = 1;
            m_nIncreaseExp += worth;
        }
        while (item->m_nSelectCount < quantity && m_nIncreaseExp < need) {
            ++item->m_nSelectCount;
            m_nIncreaseExp += worth;
        }
    }
    // The slots are dealt out again in order of choosing, which closes gaps left by removed
    // presents.
    const auto chosen = m_ExpItemDic.Values();
    for (size_t i = 0; i < m_RegisterMaterialUIs.size(); ++i)
        m_RegisterMaterialUIs[i].m_PresentItem = i < chosen.size() ? chosen[i] : nullptr;
    DrawSlots();
    m_ScrollView->UpdateCells();
    UpdatePresentAddExp();
    UpdateIncreaseLvExp();
}

void CUITrustPresentSection::HideMaterialsUI() {
    for (CUIMaterial& slot : m_RegisterMaterialUIs) slot.Reset();
    DrawSlots();
    ShowSectionPart(m_EffectObject, false);
}

void CUITrustPresentSection::ShowLevelUpEffect(bool show) { ShowSectionPart(m_EffectObject, show); }

// Also switches the slot's effect off, so the redraw inside ResetUI ends the effects that CoGive
// started.
void CUITrustPresentSection::DrawSlot(int index) {
    CUIMaterial& slot = m_RegisterMaterialUIs.at(size_t(index));
    if (slot.m_PresentItem)
        slot.Set(slot.m_PresentItem, true);
    else
        slot.Reset();
    slot.ShowEffect(false);
}

void CUITrustPresentSection::DrawSlots() {
    for (int i = 0; i < int(m_RegisterMaterialUIs.size()); ++i) DrawSlot(i);
}

// Brings the cached sum back in line with the selection, replacing the running sum of auto-add. It
// has to come before UpdateIncreaseLvExp, which reads that cache.
void CUITrustPresentSection::UpdatePresentAddExp() {
    m_nIncreaseExp = SelectionExp();
    m_PresentButton->SetInteractable(!m_ExpItemDic.empty());
}

bool CUITrustPresentSection::EnableAddPresent() const {
    return m_TrustData && m_TrustData->Exp() + m_nIncreaseExp < m_nTotalNeedExp;
}

int CUITrustPresentSection::GetLevel(int nExp, int& nRemainExp, int& nRequireExp) const {
    const TrustPresents::LevelStep step = TrustPresents::LevelOf(m_TempletList, nExp);
    nRemainExp = step.Remain;
    nRequireExp = step.Require;
    return step.Level;
}

// Compares the level owned (l0) with the level the selection would reach (l1); r is the experience
// inside the level and q the width of its step. On an unchanged level, r0 = 20, q1 = 100 and 50
// more experience put the gauges at 20 and 70 and the text at "70/100".
void CUITrustPresentSection::UpdateIncreaseLvExp() {
    const int exp = m_TrustData ? m_TrustData->Exp() : 0;
    int r0 = 0, q0 = 0, r1 = 0, q1 = 0;
    const int l0 = GetLevel(exp, r0, q0);
    const int l1 = GetLevel(exp + m_nIncreaseExp, r1, q1);
    if (l0 >= CTrustData::MaxLevel) {
        m_BeforeGaugeSlider->SetValueWithoutNotify(1);
        m_LvText->SetText(LevelCaption(l1, false));
        m_AddLvText->SetText("");
        m_ExpText->SetText("(MAX)");
        return;
    }
    int shown = r1;
    if (l0 < l1) {
        m_LvText->SetText(LevelCaption(l1, true));
        m_AddLvText->SetText(Format("(+{0})", l1 - l0));
        if (l1 >= CTrustData::MaxLevel) {
            // The text takes the whole step here, such as "500/500"; a step of no width gives an
            // empty gauge and "0/0".
            m_AfterGaugeSlider->SetValueWithoutNotify(q1 == 0 ? 0.0f : 1.0f);
            shown = q1;
        } else {
            ChangeSlider(m_AfterGaugeSlider, true, float(r1), 0, float(q1));
        }
    } else {
        m_LvText->SetText(LevelCaption(l1, false));
        m_AddLvText->SetText("");
        ChangeSlider(m_AfterGaugeSlider, true, float(r1), 0, float(q1));
        ChangeSlider(m_BeforeGaugeSlider, true, float(r0), 0, float(q1));
    }
    m_ExpText->SetText(Format("{0}/{1}", shown, q1));
}

// Draws one frame of the run from a running total. The level is coloured once it passes
// m_StartLevel, which ResetUI takes from the trust data, so ResetUI must not run before the gauge
// has finished.
void CUITrustPresentSection::TweenExpGauge(int total) {
    int remain = 0, require = 0;
    const int level = GetLevel(total, remain, require);
    m_LvText->SetText(LevelCaption(level, level > m_StartLevel));
    m_AddLvText->SetText("");
    if (level >= CTrustData::MaxLevel) {
        m_BeforeGaugeSlider->SetValueWithoutNotify(1);
        m_ExpText->SetText("(MAX)");
        return;
    }
    ChangeSlider(m_BeforeGaugeSlider, true, float(remain), 0, float(require));
    m_ExpText->SetText(Format("{0}/{1}", remain, require));
}

void CUITrustPresentSection::OnClickPresent() {
    StandardCamera();
    // As in the popup, a selection whose gift was refused may be sent again as it stands.
    if (m_ExpItemDic.empty() || !m_TrustData) return;
    m_bInteractable = false;
    // Taken before the request goes out: the gauge has to run from the total before the gift,
    // whatever the trust data holds once the answer is in.
    m_nEffectStartExp = m_TrustData->Exp();
    m_nEffectAddExp = m_nIncreaseExp;
    const auto chosen = m_ExpItemDic.Values();
    const bool liked = std::ranges::any_of(chosen, [](const auto& item) { return item->m_blikeItem; });
    const bool disliked = std::ranges::any_of(chosen, [](const auto& item) { return item->m_bDislikeItem; });

    CWebREQ_CharacterTrustEnchant request;
    request.CharUID = std::to_string(m_CurCharacterUID);
    for (const auto& item : chosen) request.ItemList.emplace_back(item->m_nItemUID, item->m_nSelectCount);
    // The levels that the selection was previewed to reach are what the trust window is told.
    int remain = 0, require = 0;
    const int startLevel = GetLevel(m_nEffectStartExp, remain, require);
    const int endLevel = GetLevel(m_nEffectStartExp + m_nIncreaseExp, remain, require);
    // Only a successful answer plays the gift out; a second tap while the first gift is on its way is dropped, so the
    // presents are never given twice.
    CNetwork::Request(std::move(request), Guard([this, startLevel, endLevel, liked,
                                                 disliked](Shared<CWebRES_CharacterTrustEnchant> answer) {
                          Run(CoGive(startLevel, endLevel, liked, disliked, std::move(answer)));
                      }));
}

void CUITrustPresentSection::OnClickLikePresent() { CUITrustMain::OpenLikePresentPopup(m_CurCharacterUID); }

Routine CUITrustPresentSection::CoGive(int startLevel, int endLevel, bool liked, bool disliked,
                                       Shared<CWebRES_CharacterTrustEnchant> answer) {
    // A refusal keeps the selection on screen; the panel takes no taps until the trust window opens again or lets it.
    if (!answer) co_return;

    // The windows stay locked from the slot effects to the end of the gauge run and are unlocked
    // before the panel reloads.
    CUIManager::Instance().Interactable(false);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Present");
    for (CUIMaterial& slot : m_RegisterMaterialUIs) slot.ShowEffect(slot.m_bSet);
    co_await WaitSeconds(s_SectionSlotEffectSeconds);

    const int gained = m_nIncreaseExp;
    const double tweenStart = Time::Now();
    // t is capped at 1 and the loop draws that frame before leaving, so the gauge ends on the
    // exact total however uneven the frames are.
    for (bool last = false; !last;) {
        const float t = std::min(float(Time::Now() - tweenStart) / s_SectionTweenSeconds, 1.0f);
        last = t >= 1.0f;
        // Fast at first, slowing to the end: t = 0.5 gives 0.75, so of 200 gained experience 150
        // is already shown halfway.
        const float eased = 1 - (1 - t) * (1 - t);
        TweenExpGauge(m_nEffectStartExp + int(float(gained) * eased));
        co_await NextFrame();
    }

    CUIManager::Instance().Interactable(true);
    ResetUI(false);
    ShowSectionPart(m_EffectObject, true);
    co_await WaitSeconds(s_SectionEndEffectSeconds);
    // Called through a copy, because the callback may release or reopen the panel and so replace
    // the member while it runs. Rewards are passed on only when the level rose.
    if (const EndAction action = m_PresentEndAction)
        action(startLevel, endLevel, liked, disliked,
               endLevel > startLevel ? answer->RewardInfos : std::vector<Shared<CUIRewardInfo>>{});
}

// The click binding and m_bBound are kept, so a later InitUI does not bind twice.
void CUITrustPresentSection::Release() {
    for (CUIMaterial& slot : m_RegisterMaterialUIs) slot.ShowEffect(false);
    m_TrustData = nullptr;
    m_PresentEndAction = nullptr;
    m_ExpItemDic.clear();
    m_PresentItemDic.clear();
    m_TempletList.clear();
    m_CurCharacterUID = 0;
    m_CurCharacterID = 0;
    m_nIncreaseExp = 0;
    m_StartLevel = 0;
    m_PrvLevel = 0;
    m_nEffectStartExp = 0;
    m_nEffectAddExp = 0;
    m_nTotalNeedExp = 0;
}
