/*
 * Runs the reforging tab of a gear piece, where substats are gained or raised for material and
 * gold, and also resets, sells or dissolves that piece. SetItem loads the piece, its cost row and
 * its material into members, and the drawing methods and availability checks read those members,
 * so it has to succeed before they mean anything. A reforge locks the windows, asks the server,
 * compares the substats before and after, replays the difference on the gauges and stars, then
 * reads the piece again from the inventory. Giving the piece up goes through a check, one or two
 * questions, the request, an effect and a reward popup, after which the panel moves to a
 * neighbouring piece or goes back.
 */
#include "ui/item_growth/item_smelting.h"

#include "account/help_desk_manager.h"
#include "assets/sound_manager.h"
#include "battle/rules/time_scale_manager.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "engine/particles/particle_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/items/item_option.h"
#include "player/messages/answer_steps.h"
#include "player/messages/item_growth_messages.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/display/icons.h"
#include "ui/display/stat_texts.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/inventory.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/item_growth/item_option_change.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

namespace {

// An empty handle is skipped, so callers can pass effects and groups that a layout does not have
// without testing them first.
void ShowNode(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Six-star pieces take their cap from the common settings by singularity step; below that the cap
// is the star count itself, so a four-star piece can be reforged four times.
int MaxSmeltingCount(const CItem& item) {
    return item.BasicStar() == 6 ? CCommonDefine::GetMaxSmeltingCount(item.SingularityStep) : item.BasicStar();
}

// Every grade other than rare gets the unique grade's material here. Lower grades get an id too,
// but IsResettable keeps the reset tab hidden for them.
int ResetMaterialID(const CItem& item) {
    return GameConfigTables::Instance().GetGameConfigValue(item.ItemGrade() == ITEM_GRADE::IG_RARE
                                                               ? GAME_CONFIG::SMELTING_RESET_MATERIAL_ITEM_RARE_ID
                                                               : GAME_CONFIG::SMELTING_RESET_MATERIAL_ITEM_UNIQUE_ID);
}

/// Worth a second look before it goes: past four stars or above the magic grade.
bool IsHigh(const CItem& item) { return item.BasicStar() > 4 || item.ItemGrade() > ITEM_GRADE::IG_MAGIC; }

// Logged when a piece passes each refusal that has its own notice and CanSell or CanDissolve still
// says no. The player sees no message in that case, so a new refusal reason needs its own check
// and text ahead of that call.
constexpr const char* UnknownRefusal = "새로 추가된 판매/분해 불가능 이유를 코드에 알림메세지와 함께 추가해줘야함!!!";

}  // namespace

// --- One substat place

void CUISmeltingGauge::OnCreated() {
    // The resting colour is read once, before a flash can tint the text. Both the name and the
    // value are later set back to this one colour.
    if (m_OptionName) m_backupColor = m_OptionName->GetColor();
    Init();
}

// Puts out all five effects. Fill calls it first, so an effect has to be started after the gauge
// gets its data, or it is switched off again at once.
void CUISmeltingGauge::Init() {
    for (const auto& effect :
         {m_AddEffectObject, m_UpEffectObject, m_EndEffectObject, m_AddProgressEffectObject, m_SelectEffectObject})
        ShowNode(effect, false);
}

// Used for a settled gauge: it also moves the end mark to the base level's step. SetDataUpdate
// leaves that mark alone, which is what the replay uses between its steps.
void CUISmeltingGauge::SetData(const Shared<CItemSubOptionData>& option) {
    Fill(option);
    if (option && option->Templet) m_fEndGage = float(option->m_nBaseLevel + 1);
}

void CUISmeltingGauge::SetDataUpdate(const Shared<CItemSubOptionData>& option) { Fill(option); }

// Draws one place. A null option is a place with no substat yet: the stat part gives way to the
// empty text and both bars go to zero. With base level 1 and level 3, the base bar stands at 2 of
// 6 and the level bar at 4.
void CUISmeltingGauge::Fill(const Shared<CItemSubOptionData>& option) {
    Init();
    m_CurrentData = option;
    ShowNode(m_StatRoot, bool(option));
    ShowNode(m_NoOptionText ? m_NoOptionText->GetNode() : Handle<Node>(), !option);
    // The range is set before the values, since a slider holds its value within its range.
    m_Slider->SetMaxValue(6);
    m_AddSlider->SetMaxValue(6);
    if (!option || !option->Templet) {
        // Values are set without notifying, so drawing a gauge does not fire the sliders' change
        // handlers.
        m_Slider->SetValueWithoutNotify(0);
        m_AddSlider->SetValueWithoutNotify(0);
        return;
    }
    const CItemOptionTemplet& record = *option->Templet;
    m_OptionImage->SetSprite(CUICommonSprites::GetIcon(record.StatType));
    m_OptionImage->SetEnabled(true);
    m_OptionName->SetText(CUtilUI::GetStatTypeText(record.StatType));
    m_OptionValue->SetText(Format("+{0}", CUtilUI::GetStatValue(*option)));
    // A level of l fills l + 1 of the six steps.
    m_Slider->SetValueWithoutNotify(float(option->m_nBaseLevel + 1));
    m_AddSlider->SetValueWithoutNotify(float(option->m_nLevel + 1));
    m_fStartGage = float(option->m_nLevel + 1);
    m_OptionName->SetColor(m_backupColor);
    m_OptionValue->SetColor(m_backupColor);
}

// An empty gauge answers 0, the same as a substat at level 0. The replay counts up from this
// value, so the gauge has to hold the starting data before it is asked.
int CUISmeltingGauge::GetLevel() const { return m_CurrentData ? m_CurrentData->m_nLevel : 0; }

// Empties both bars and waits one frame, so that a place about to be filled is seen empty first.
Routine CUISmeltingGauge::StartDirection() {
    m_Slider->SetValueWithoutNotify(0);
    m_AddSlider->SetValueWithoutNotify(0);
    co_await NextFrame();
}

// Plays the flash of a new substat. The end effect stays lit while TextResult runs, because that
// routine is awaited, and the last 0.4 seconds let it linger before both go out. SetDataUpdate
// must come first: TextResult reads the held option and ends at once without one.
Routine CUISmeltingGauge::ShowAddEffect() {
    ShowNode(m_AddEffectObject, true);
    co_await WaitSeconds(0.2f);
    ShowNode(m_EndEffectObject, true);
    co_await TextResult();
    co_await NextFrame();
    co_await WaitSeconds(0.4f);
    ShowNode(m_AddEffectObject, false);
    ShowNode(m_EndEffectObject, false);
}

// The counterpart of ShowAddEffect for a raised level, with the progress glow added. It shows one
// step, so a rise of several levels calls it once per level.
Routine CUISmeltingGauge::ShowUpEffect() {
    ShowNode(m_UpEffectObject, true);
    ShowNode(m_AddProgressEffectObject, true);
    co_await WaitSeconds(0.2f);
    ShowNode(m_EndEffectObject, true);
    co_await TextResult();
    co_await NextFrame();
    co_await WaitSeconds(0.4f);
    ShowNode(m_UpEffectObject, false);
    ShowNode(m_EndEffectObject, false);
    ShowNode(m_AddProgressEffectObject, false);
}

// Animates the held option's last step. At level 3 the level bar starts at 3 and grows to 4, which
// is where Fill puts a settled level 3, so the later redraw does not make it jump.
Routine CUISmeltingGauge::TextResult() {
    if (!m_CurrentData) co_return;
    const CItemSubOptionData& option = *m_CurrentData;
    m_Slider->SetValueWithoutNotify(float(option.m_nBaseLevel + 1));
    // The level bar drops to the level and grows by the step just gained.
    m_fStartGage = float(option.m_nLevel);
    m_fEndGage = float(option.m_nLevel + 1);
    m_AddSlider->SetValueWithoutNotify(m_fStartGage);
    // The bar and the flashes keep the game's own pace, whatever the replay's speed.
    const float pace = std::max(CTimeScaleManager::Instance()->BasicTimeScale(), 0.01f);
    // The handle is copied to a local so the tween's callback holds the slider itself and does not
    // reach it through the gauge.
    const Handle<Slider> bar = m_AddSlider;
    Tweens::Value(bar, m_fStartGage, m_fEndGage, 0.5f / pace,
                  [bar](float value) { bar->SetValueWithoutNotify(value); });
    // The name and value flash twice there and back.
    const auto flash = [pace, this](const Handle<Text>& text) {
        // Four yoyo loops are two trips to the flash colour and back, 0.3 seconds each way at pace
        // 1, or 1.2 seconds in all.
        return Tweens::To(
                   text, [text] { return text->GetColor(); }, [text](Color color) { text->SetColor(color); },
                   EnableRemainCount, 0.3f / pace)
            .SetLoops(4, LoopType::Yoyo);
    };
    // Both flashes run side by side and have the same length, so waiting for the second covers the
    // first and the shorter bar tween as well.
    flash(m_OptionName);
    co_await flash(m_OptionValue);
    // The colours are set outright at the end, so a flash that stops slightly off leaves no tint
    // for the next one to start from.
    m_OptionName->SetColor(m_backupColor);
    m_OptionValue->SetColor(m_backupColor);
}

// --- The reset preview

void CUIItemSubOptionResetPopup::Open(const CItem& item, std::function<void()> onReset) {
    GetNode()->SetActive(true);
    m_OnSelectChange = std::move(onReset);
    m_DescText->SetText(
        GetML(item.ItemGrade() == ITEM_GRADE::IG_UNIQUE ? "SYS_RESET_SMELTING_DESC_02" : "SYS_RESET_SMELTING_DESC_01"));
    const auto& options = item.m_SubOptionList;
    // CHANGE_ALL_ID means that no single substat is bound for changing. With any other value,
    // every place but the chosen one gets the select lock.
    const bool fixed = item.SelectSubOptionNum != CUIItemOptionChange::CHANGE_ALL_ID;
    for (int i = 0; i < std::ssize(m_OldSubOptionItems); ++i) {
        if (i < std::ssize(options)) {
            m_OldSubOptionItems[i]->SetData(*options[i], false);
        } else {
            m_OldSubOptionItems[i]->SetLock();
        }
        m_OldSubOptionItems[i]->SetActiveSelectLock(fixed && i != item.SelectSubOptionNum, true);
    }
    // The rule takes the server's substat form, so the held options are converted first; levels
    // are narrowed to one byte each.
    std::vector<WSSubOption> current;
    for (const Shared<CItemSubOptionData>& option : options)
        current.push_back({option->ID(), uint8_t(option->m_nLevel), uint8_t(option->m_nBaseLevel)});
    // Asks the shared rule how many leading substats survive. The new side shows that many of the
    // present ones and locks the rest: if 4 of 6 are kept, places 0 to 3 are filled and 4 and 5
    // are locked.
    const int kept = SubOptionRules::KeptByReset(current, CCommonDefine::GetMaxSmeltingCount(item.SingularityStep));
    for (int i = 0; i < std::ssize(m_NewSubOptionItems); ++i) {
        if (i < kept && i < std::ssize(options)) {
            m_NewSubOptionItems[i]->SetData(*options[i], true);
        } else {
            m_NewSubOptionItems[i]->SetLock();
        }
    }
}

void CUIItemSubOptionResetPopup::OnClickReset() {
    // The callback is copied before it is called, so the running function stays alive even if the
    // call leads to a new one being stored in the member.
    if (const auto action = m_OnSelectChange) action();
    GetNode()->SetActive(false);
}

// --- The panel

void CUIItemSmelting::OnCreated() {
    CUIItemGrowthPanel::OnCreated();
    // Later code sets the toggle without notifying and then calls OnClickTap itself, so this
    // handler is for the player's own taps.
    m_Toggle->InitToggleGroup(Guard([this](int index) { OnClickTap(index); }));
}

// Effects left over from an earlier visit are put out first. Show comes before SetItem because
// SetItem closes the panel again when the piece has no reforging row; the other way round, the
// panel would end up open with nothing to show.
void CUIItemSmelting::Open(int64_t nItemUID) {
    CTutorialManager::Instance().CheckStartIndependentMenu(MENU_STATE::ITEM_SMELTING);
    ShowNode(m_RecallEffect, false);
    ShowNode(m_ItemSubOptionResetPopup->GetNode(), false);
    ShowNode(m_SmeltingEndEffect, false);
    ShowNode(m_SellEffectObject, false);
    ShowNode(m_DissolveEffectObject, false);
    for (const auto& effect : m_StarEffect) ShowNode(effect, false);
    Show(true);
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
    SetItem(nItemUID);
    // The toggle is moved silently, so the tab's groups have to be switched by the direct call
    // after it. That call also follows SetItem, which sets the reset material the tabs use.
    m_Toggle->SetIsOnWithoutNotify(0);
    OnClickTap(0);
}

void CUIItemSmelting::Close() {
    Show(false);
    // A replay cut short must not leave the game running fast.
    CTimeScaleManager& time = *CTimeScaleManager::Instance();
    // A negative custom scale stands for none being set, so the game's speed is touched just when
    // a replay has changed it.
    if (time.m_fCustomBasicTimeScale >= 0) {
        time.ResetCustomBasicTimeScale();
        time.ResetTimeScale(false);
    }
}

// Tells the surrounding growth window which piece is shown, naming the smelting tab as the one to
// stay on.
void CUIItemSmelting::SetGrowthItem(int64_t nItemUID) {
    if (m_Growth) m_Growth->SetItem(nItemUID, CUIItemGrowth::ITEM_GROWTH_TABTYPE::SMELTING);
}

// Material for the single reforge that follows the given number of finished ones. At the cap it is
// 0, which ShowMaterial reads as nothing left to reforge and dims the slot.
int CUIItemSmelting::MaterialFor(int smeltingCount) const {
    if (!m_SmeltingRow || !m_ItemData) return 0;
    if (smeltingCount >= m_nMaxSmeltingCount) return 0;
    return ItemGrowthTables::Instance().GetItemSmeltingMaterialCount(m_SmeltingRow, smeltingCount,
                                                                     m_ItemData->SingularityStep);
}

// Loads the piece, its cost row and its cap together. When the piece is gone, the item member
// becomes null and the row and cap keep their earlier values, so callers must stop on false.
bool CUIItemSmelting::LookUpItem(int64_t nItemUID) {
    m_nItemUID = nItemUID;
    m_ItemData = CPlayer::ItemInventory().GetItem(nItemUID);
    if (!m_ItemData) return false;
    m_SmeltingRow =
        ItemGrowthTables::Instance().GetItemSmeltingTemplet(m_ItemData->BasicStar(), m_ItemData->ItemGrade());
    m_nMaxSmeltingCount = MaxSmeltingCount(*m_ItemData);
    return true;
}

// Reads which material the row asks for and how much is held. A piece without a row closes the
// whole panel; a material missing from the item table is logged and leaves the panel open. Holding
// none gives uid 0 and count 0, which the availability check then refuses.
bool CUIItemSmelting::ReadMaterial() {
    if (!m_SmeltingRow) {
        Close();
        return false;
    }
    if (!ItemTables::Instance().GetItemTemplet(m_SmeltingRow->MaterialID)) {
        CDebug::LogError(Format("Not Found EvolutionMaterial ItemID = {0}", m_SmeltingRow->MaterialID));
        return false;
    }
    m_nMaterialItemID = m_SmeltingRow->MaterialID;
    const Shared<CItem> stack = CPlayer::ItemInventory().FindItemByTempletID(m_nMaterialItemID);
    m_nMaterialItemUID = stack ? stack->UID : 0;
    m_nCurrentMaterialCount = stack ? stack->Quantity : 0;
    return true;
}

// The full redraw for a piece, and the place where the chosen count falls back to one. The order
// matters: the remaining count feeds the buttons, the gauges and the stars, and the material read
// feeds the need, the dimming and what can be bought.
void CUIItemSmelting::SetItem(int64_t nItemUID) {
    if (!LookUpItem(nItemUID)) return;
    m_nResetMaterialID = ResetMaterialID(*m_ItemData);
    m_ResetItem = m_nResetMaterialID ? CPlayer::ItemInventory().FindItemByTempletID(m_nResetMaterialID) : nullptr;

    const bool resettable = IsResettable();
    ShowNode(m_ResetTapObj, resettable);
    // The arrows to neighbouring pieces are offered just for a piece that a character wears.
    const bool worn = m_ItemData->CharacterUID != 0;
    ShowNode(m_LeftMoveObject, worn);
    ShowNode(m_RightMoveObject, worn);
    // An enchanted piece cannot be sold, so its sell button is hidden; CheckSellItem refuses the
    // same case again with a message.
    ShowNode(m_SellButtonObject, m_ItemData->EnchantExp == 0);

    if (!ReadMaterial()) return;
    m_nNeedMaterialCount = MaterialFor(m_ItemData->SmeltingCount);
    ShowMaterial();
    m_MaterialItem->SetOnClick(Guard([this] { OnClickMaterial(); }));
    m_CurrentItem->SetData(m_ItemData);
    // Touching the piece shows its card with the lock.
    m_CurrentItem->SetShowItemToolTipLock(true);

    ShowRemainCount();
    UpdateSmeltingButton();
    FillGauges(false);
    ShowPrice();
    if (resettable) {
        const auto reset = ItemGrowthTables::Instance().GetItemOptionChangeTemplet(
            ChangeType::COT_RESET, m_ItemData->BasicStar(), m_ItemData->ItemGrade());
        // Without a reset row the price is 0, which still has to pass the material and count
        // checks in IsResetAvailable.
        m_nNeedResetPrice = reset ? reset->Price : 0;
        m_ResetPriceText->SetText(Format("{0:N0}", m_nNeedResetPrice));
        m_ResetPriceText->SetColor(CPlayer::IsEnoughGold(m_nNeedResetPrice) ? NormalCount : DisableRemainCount);
    }
    FillStars();
    ShowSmeltingButton();
}

// Reset is for six-star pieces above the magic grade. The popup, the price and the tab all rest on
// this one test.
bool CUIItemSmelting::IsResettable() const {
    return m_ItemData && m_ItemData->BasicStar() == 6 && m_ItemData->ItemGrade() > ITEM_GRADE::IG_MAGIC;
}

// Also picks the starting count for the next purchase. With a cap of 6 and 4 done, 2 remain, the
// text reads 4/6 and the count becomes 1; at 6/6 the count is 0 and the material gives way to the
// finished notice.
void CUIItemSmelting::ShowRemainCount() {
    m_nRemainCount = m_nMaxSmeltingCount - m_ItemData->SmeltingCount;
    const bool left = m_nRemainCount > 0;
    ShowNode(m_MaterialObj, left);
    ShowNode(m_NotReforgingObj, !left);
    m_nSmeltingCount = left ? 1 : 0;
    m_RemainCountText->SetText(
        left ? Format("<color=#50d44d>{0}</color>/{1}", m_ItemData->SmeltingCount, m_nMaxSmeltingCount)
             : Format("<color=#{0}>{1}</color>/{2}", DisableRemainCount.ToHexRgba(), m_ItemData->SmeltingCount,
                      m_nMaxSmeltingCount));
}

// The price of one reforge, matching the count of one that ShowRemainCount has just set. Larger
// counts get their total through UpdateSmeltingMeterialUI.
void CUIItemSmelting::ShowPrice() {
    m_nNeedPrice = m_ItemData->SmeltingCount < m_nMaxSmeltingCount ? m_SmeltingRow->Price : 0;
    m_PriceText->SetText(Format("{0:N0}", m_nNeedPrice));
    m_PriceText->SetColor(CPlayer::IsEnoughGold(m_nNeedPrice) ? NormalCount : DisableRemainCount);
}

void CUIItemSmelting::ShowSmeltingButton() {
    m_SmeltingButton->SetInteractable(m_nRemainCount > 0);
    m_SmeltingCountText->SetText(Format("{0}", m_nSmeltingCount));
}

void CUIItemSmelting::ShowMaterial() {
    m_MaterialItem->SetItemDataWithNeedCount(m_nMaterialItemID, m_nNeedMaterialCount);
    // Dimmed while short of the material, and when nothing is left to reforge.
    m_MaterialItem->SetDim(m_nNeedMaterialCount == 0 || m_nCurrentMaterialCount < m_nNeedMaterialCount);
}

// Shows a gauge for each substat and an empty one for each reforge still to come: 3 substats with
// 2 reforges left open 5 gauges, the last two empty. It reads the remaining count, so
// ShowRemainCount has to run first for a settled picture.
void CUIItemSmelting::FillGauges(bool replaying) {
    const auto& options = m_ItemData->m_SubOptionList;
    const int shown = int(options.size()) + std::max(m_nRemainCount, 0);
    for (int i = 0; i < std::ssize(m_CUISmeltingGauges); ++i) {
        m_CUISmeltingGauges[i]->GetNode()->SetActive(i < shown);
        if (i >= shown) continue;
        const Shared<CItemSubOptionData> option = i < std::ssize(options) ? options[i] : nullptr;
        if (replaying)
            m_CUISmeltingGauges[i]->SetDataUpdate(option);
        else
            m_CUISmeltingGauges[i]->SetData(option);
    }
}

// Draws three layers: the unfilled stars, the filled places and the mark on what the next reforge
// will fill.
void CUIItemSmelting::FillStars() {
    const int star = m_ItemData->BasicStar();
    const int done = m_ItemData->SmeltingCount;
    const int filled = SmeltingRules::StarSlots(done);
    for (int i = 0; i < std::ssize(m_Star); ++i) ShowNode(m_Star[i], i < star && i >= done);
    for (int i = 0; i < std::ssize(m_Star2); ++i) ShowNode(m_Star2[i], i < filled);
    for (int i = 0; i < std::ssize(m_SelectStar); ++i) {
        bool next = false;
        // The first six reforges fill one place each and later ones two. With 4 done the mark is
        // on place 4; with 6 done it is on 6 and 7; with 7 done on 8 and 9.
        if (m_nRemainCount > 0) next = done < 6 ? i == done : (i == 2 * done - 6 || i == 2 * done - 5);
        ShowNode(m_SelectStar[i], next);
    }
}

// Works out what a wanted number of reforges costs from the present state. The material need is
// passed as a function, since it can differ from one reforge to the next and has to be summed step
// by step.
SmeltingPurchase CUIItemSmelting::GetSmeltingData(int count) const {
    if (!m_ItemData || !m_SmeltingRow) return {};
    return SmeltingRules::Buyable(count, m_ItemData->SmeltingCount, m_nMaxSmeltingCount, m_SmeltingRow->Price,
                                  CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), m_nCurrentMaterialCount,
                                  [this](int n) { return MaterialFor(n); });
}

// Takes over count, gold and material from one purchase, so the three stay in step. CoItemReforge
// sends this count, and the availability check compares the other two with what the player holds.
void CUIItemSmelting::UpdateSmeltingMeterialUI(const SmeltingPurchase& purchase) {
    m_nSmeltingCount = purchase.Count;
    m_nNeedPrice = purchase.Gold;
    m_nNeedMaterialCount = purchase.Material;
    m_SmeltingCountText->SetText(Format("{0}", m_nSmeltingCount));
    m_PriceText->SetText(Format("{0:N0}", m_nNeedPrice));
    m_PriceText->SetColor(CPlayer::IsEnoughGold(m_nNeedPrice) ? NormalCount : DisableRemainCount);
    ShowMaterial();
    UpdateSmeltingButton();
}

void CUIItemSmelting::UpdateSmeltingButton() {
    // Both buttons hang on a single reforge being payable; if not even one is, changing the count
    // has no use.
    const bool buyable = GetSmeltingData(1).Count > 0;
    m_MinusButton->SetInteractable(m_nSmeltingCount > 1 && buyable);
    m_PlusButton->SetInteractable(m_nSmeltingCount < m_nRemainCount && buyable);
}

void CUIItemSmelting::OnClickSmeltingMaxCount() {
    if (m_nRemainCount <= 0) return;
    // Asks for all remaining reforges and takes what comes back. An answer of zero leaves the
    // shown count and costs as they are.
    if (const SmeltingPurchase bought = GetSmeltingData(m_nRemainCount); bought.Count > 0)
        UpdateSmeltingMeterialUI(bought);
}

void CUIItemSmelting::OnClickSmeltingMinCount() {
    if (m_nRemainCount <= 0) return;
    if (const SmeltingPurchase bought = GetSmeltingData(1); bought.Count > 0) UpdateSmeltingMeterialUI(bought);
}

void CUIItemSmelting::OnClickSmeltingIncreaseCount(bool up) {
    if (m_nRemainCount <= 0) return;
    // Going down stops at 1, since a count of 0 is kept for a piece with nothing left to reforge.
    if (up ? m_nSmeltingCount >= m_nMaxSmeltingCount : m_nSmeltingCount < 2) return;
    const int wanted = up ? m_nSmeltingCount + 1 : m_nSmeltingCount - 1;
    // A count that cannot be paid in full falls back to what can.
    if (const SmeltingPurchase bought = GetSmeltingData(wanted); bought.Count > 0) UpdateSmeltingMeterialUI(bought);
}

// With errorMsg false this is a silent question; with true it tells the player the first reason
// found, in the order count, material, gold. Needs are those of the chosen count, not of a single
// reforge.
bool CUIItemSmelting::IsReforgaeAvailable(bool errorMsg) const {
    const auto refuse = [errorMsg](const char* key) {
        if (errorMsg) CUIManager::Instance().SimpleMessage(GetML(key), 1);
        return false;
    };
    if (m_nRemainCount <= 0) return refuse("SYS_NOT_ENOUGH_SMELTINGCOUNT");
    if (m_nCurrentMaterialCount < m_nNeedMaterialCount) {
        // A held box that gives the material is offered in place of the notice.
        if (errorMsg &&
            CPlayer::ItemInventory().CheckItemConsumableInventory(m_nMaterialItemID, REWARD_ITEM_TYPE::RIT_ITEM))
            return false;
        return refuse("SYS_NOT_ENOUGH_MATERIAL");
    }
    if (!CPlayer::IsEnoughGold(m_nNeedPrice)) return refuse("SYS_NOT_ENOUGH_ASSET");
    return true;
}

// A reset is refused until every reforge is used: with a cap of 6, a piece at 5 is turned away.
// After that one reset material and the gold are required, in that order.
bool CUIItemSmelting::IsResetAvailable(bool errorMsg) const {
    const auto refuse = [errorMsg](const char* key) {
        if (errorMsg) CUIManager::Instance().SimpleMessage(GetML(key), 1);
        return false;
    };
    if (m_ItemData->SmeltingCount < m_nMaxSmeltingCount) return refuse("SYS_RESET_SMELTING_ERROR_02");
    if (!m_ResetItem || m_ResetItem->Quantity < 1) return refuse("SYS_RESET_SMELTING_ERROR_01");
    if (!CPlayer::IsEnoughGold(m_nNeedResetPrice)) return refuse("SYS_NOT_ENOUGH_ASSET");
    return true;
}

// The index is cast straight to the state, so the order of the toggles must match the order of the
// enum.
void CUIItemSmelting::OnClickTap(int index) {
    m_eSmelting_state = SMELTING_STATE(index);
    // A template without the smelting buttons has no tabs to switch.
    if (!m_SmeltingBtnGroup) return;
    const bool reset = m_eSmelting_state == SMELTING_STATE::RESET;
    ShowNode(m_ResetTextObj, reset);
    ShowNode(m_ResetBtnGroup, reset);
    ShowNode(m_ResetMaterialObj, reset);
    ShowNode(m_SmeltingBtnGroup, !reset);
    ShowNode(m_SmeltingMaterialObj, !reset);
    // A material id of 0 means none is configured for the piece, and the slot is then left
    // untouched.
    if (reset && m_nResetMaterialID != 0) m_ResetMaterialItem->SetItemDataWithNeedCount(m_nResetMaterialID, 1);
}

Routine CUIItemSmelting::OnClickConfirm() {
    if (!m_ItemData || !IsReforgaeAvailable(true)) co_return;
    co_await CoItemReforge();
}

// The windows are locked before the request and each way out unlocks them, since a second press or
// a change of piece during the wait or the replay would mix two pieces' data.
Routine CUIItemSmelting::CoItemReforge() {
    m_Growth->LockAllWindows();
    CWebREQ_ItemSmelting request;
    request.ItemUID = std::to_string(m_nItemUID);
    request.useItemUID = std::to_string(m_nMaterialItemUID);
    request.Count = m_nSmeltingCount;
    // Substats and count are copied before the request, because the replay needs the old state to
    // compare the answer with.
    std::vector<WSSubOption> before;
    for (const Shared<CItemSubOptionData>& option : m_ItemData->m_SubOptionList)
        before.push_back({option->ID(), uint8_t(option->m_nLevel), uint8_t(option->m_nBaseLevel)});
    const int countBefore = m_ItemData->SmeltingCount;

    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer || !answer->Item) {
        m_Growth->UnLockAllWindows();
        co_return;
    }

    // The places that were filled, then every place whose substat is new or higher than it was.
    std::vector<WSSubOption> after;
    // Places with option id 0 hold no substat and are dropped, so the positions in this list line
    // up with the gauges.
    for (const WSSubOption& option : answer->Item->SubOptionList.value_or(std::vector<WSSubOption>()))
        if (option.OptionID != 0) after.push_back(option);
    // Substats past the old number are new: with 3 before and 4 after, slot 3 is added.
    SlotOptions added;
    for (int i = int(before.size()); i < std::ssize(after); ++i)
        added.emplace_back(i, MakeShared<CItemSubOptionData>(after[size_t(i)]));
    // A new substat is listed here as well, since it is not found among the old ones. The replay
    // first shows it at its base level and then uses this entry for any levels above that.
    SlotOptions changed;
    for (int i = 0; i < std::ssize(after); ++i) {
        const auto held = std::ranges::find(before, after[size_t(i)].OptionID, &WSSubOption::OptionID);
        if (held == before.end() || held->Level < after[size_t(i)].Level)
            changed.emplace_back(i, MakeShared<CItemSubOptionData>(after[size_t(i)]));
    }
    AnswerSteps::RefreshTopBar();
    CTimeScaleManager& time = *CTimeScaleManager::Instance();
    // The replay runs at its own speed. PlayDirectAction sets another for the stars, and both are
    // undone after the redraw; Close does the same if the panel is left early.
    time.SetCustomBasicTimeScale(m_EffectTime);
    co_await PlayDirectAction(std::move(added), std::move(changed), countBefore, answer->Item->SmeltingCount);
    // UpdateItem must come first, as it fetches the reforged piece that UpdateStar draws.
    // UpdateStar sets the count back to one, so the plus and minus buttons are refreshed last.
    UpdateItem(answer->Item->ItemUID);
    UpdateStar();
    UpdateSmeltingButton();
    CUIManager::Instance().SimplePositiveMessage(GetML("SYS_SMELTING_TOOLTIP_02"));
    time.ResetCustomBasicTimeScale();
    time.ResetTimeScale(false);
    m_Growth->UnLockAllWindows();
    m_Growth->RefreshTabState();
}

// Plays new substats, then level rises, then stars, each awaited so they follow one another. Slots
// beyond the gauges the layout has are skipped.
Routine CUIItemSmelting::PlayDirectAction(SlotOptions added, SlotOptions changed, int countBefore, int countAfter) {
    const auto gaugeOf = [this](int slot) {
        return slot >= 0 && slot < std::ssize(m_CUISmeltingGauges) ? m_CUISmeltingGauges[size_t(slot)]
                                                                   : Handle<CUISmeltingGauge>();
    };
    auto& sound = *CSoundManager::Instance();
    for (const auto& [slot, option] : added) {
        const Handle<CUISmeltingGauge> gauge = gaugeOf(slot);
        if (!gauge) continue;
        sound.PlaySound(SOUND_TYPE::UI, "UI_Battle_Pass_Gauge_01");
        co_await gauge->StartDirection();
        // A new substat shows at its base level first.
        auto base = MakeShared<CItemSubOptionData>(*option);
        base->m_nLevel = base->m_nBaseLevel;
        gauge->SetDataUpdate(base);
        co_await gauge->ShowAddEffect();
    }
    for (const auto& [slot, option] : changed) {
        const Handle<CUISmeltingGauge> gauge = gaugeOf(slot);
        if (!gauge) continue;
        // Continues from what the gauge shows now. A new substat with base level 1 and level 3 was
        // just drawn at 1, so levels 2 and 3 are played here; one that came in at its base level
        // has nothing to play.
        for (int level = gauge->GetLevel() + 1; level <= option->m_nLevel; ++level) {
            sound.PlaySound(SOUND_TYPE::UI, "UI_Battle_Pass_Gauge_01");
            auto step = MakeShared<CItemSubOptionData>(*option);
            step->m_nLevel = level;
            gauge->SetDataUpdate(step);
            co_await gauge->ShowUpEffect();
        }
    }
    // The stars the reforges earned light one by one; past six stars each reforge fills two places.
    CTimeScaleManager::Instance()->SetCustomBasicTimeScale(m_StartEffectTime);
    // Turns reforge counts into star places; both forms give 6 at a count of 6. Going from 5 to 7
    // runs from place 5 up to, but not including, 8: one star for the sixth reforge and two for
    // the seventh.
    const int first = countBefore < 6 ? countBefore : 2 * countBefore - 6;
    const int end = countAfter < 7 ? countAfter : 2 * countAfter - 6;
    for (int slot = first; slot < end; ++slot) {
        sound.PlaySound(SOUND_TYPE::UI, "UI_Result_Mission_Star");
        if (slot < std::ssize(m_SelectStar)) ShowNode(m_SelectStar[size_t(slot)], true);
        co_await ShowStarEffect(slot);
        if (slot < std::ssize(m_SelectStar)) ShowNode(m_SelectStar[size_t(slot)], false);
        if (slot < std::ssize(m_Star2)) ShowNode(m_Star2[size_t(slot)], true);
    }
}

Routine CUIItemSmelting::ShowStarEffect(int slot) {
    const Handle<Node> effect = slot < std::ssize(m_StarEffect) ? m_StarEffect[size_t(slot)] : Handle<Node>();
    ShowNode(effect, true);
    // The wait is divided by the current basic scale, so at a scale of 2 it asks for 0.7 seconds.
    // A place without an effect still waits, which keeps the stars evenly spaced.
    co_await WaitSeconds(1.4f / CTimeScaleManager::Instance()->BasicTimeScale());
    ShowNode(effect, false);
}

// Reads the piece and its material again after a reforge, without touching the count, price or
// stars; UpdateStar draws those.
void CUIItemSmelting::UpdateItem(int64_t nItemUID) {
    if (!LookUpItem(nItemUID) || !ReadMaterial()) return;
    // The places that the reforge filled keep their replayed look until the stars are counted.
    FillGauges(true);
}

// Draws the settled state from what UpdateItem loaded. ShowRemainCount goes before the gauges,
// price, stars and button because it sets the remaining number they depend on.
void CUIItemSmelting::UpdateStar() {
    if (!m_ItemData || !m_SmeltingRow) return;
    m_nNeedMaterialCount = MaterialFor(m_ItemData->SmeltingCount);
    ShowMaterial();
    m_CurrentItem->SetData(m_ItemData);
    // After a reforge the piece is shown as itself, without its wearer's or the arena's marks.
    m_CurrentItem->SetEquip(false);
    m_CurrentItem->SetPVPEquip(false);
    ShowRemainCount();
    FillGauges(false);
    ShowPrice();
    FillStars();
    ShowSmeltingButton();
}

void CUIItemSmelting::OnClickMaterial() {
    if (m_nMaterialItemID == 0) return;
    const Handle<CUIItemInfoPopup> popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    const auto shown =
        CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, m_nMaterialItemID, m_nCurrentMaterialCount);
    popup->Open(shown);
    popup->SetActiveButtonRoot(true);
    // Runs when a merge made from the card is done. The held amount is looked up again, and
    // SetItem then redraws the panel, which also puts the chosen count back to one.
    popup->OfferMerge(Guard([this, shown, popup] {
        // The merged material is counted at once, on the card and on the panel.
        const Shared<CItem> owned = CPlayer::ItemInventory().FindItemByTempletID(m_nMaterialItemID);
        shown->m_nCount = owned ? owned->Quantity : 0;
        if (popup && popup->IsOpen) popup->SetItemCount(int(shown->m_nCount));
        SetItem(m_nItemUID);
    }));
    popup->ShowCheckInventory();
}

void CUIItemSmelting::OnClickProb() {
    if (CHelpDeskManager::Instance()->IsInit()) CHelpDeskManager::Instance()->OpenSingleFaq("36");
}

void CUIItemSmelting::OnClickResetConfirm() {
    if (!m_ItemData || !IsResetAvailable(true)) return;
    // The request starts from the popup's reset button, so closing the preview without pressing it
    // costs nothing.
    m_ItemSubOptionResetPopup->Open(*m_ItemData, Guard([this] { Run(CoItemReset()); }));
}

// Sends the reset and redraws from the inventory. The return to the first tab comes after SetItem
// because the piece now has reforges to spend again, and the windows stay locked until everything
// is drawn.
Routine CUIItemSmelting::CoItemReset() {
    CWebREQ_ItemSmeltingReset request;
    request.ItemUID = std::to_string(m_nItemUID);
    request.UseItemUID = std::to_string(m_ResetItem ? m_ResetItem->UID : 0);
    m_Growth->LockAllWindows();
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) {
        m_Growth->UnLockAllWindows();
        co_return;
    }
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Char_Recall");
    if (m_RecallEffect) {
        // The effect plays out before the reset is told.
        m_RecallEffect->SetActive(true);
        // Waits frame by frame while the particles live. With no particle system under the effect,
        // or once it is gone, the loop ends at once and the reset goes on.
        for (const Handle<ParticleSystem> burst = m_RecallEffect->GetComponentInChildren<ParticleSystem>();
             burst && burst->IsAlive();)
            co_await NextFrame();
    }
    CUIManager::Instance().SimpleMessage(GetML("SYS_OPTION_CHANGE_COMPLETE"), 2);
    SetItem(m_nItemUID);
    m_Toggle->SetIsOnWithoutNotify(0);
    OnClickTap(0);
    AnswerSteps::RefreshTopBar();
    m_Growth->RefreshTabState();
    m_Growth->UnLockAllWindows();
}

void CUIItemSmelting::MoveItem(int step) {
    if (!m_ItemData) return;
    if (const Shared<CItem> next = Neighbour(*m_ItemData, step)) {
        SetItem(next->UID);
        // The current tab is applied again for the new piece, since its reset material may differ
        // from that of the piece before.
        OnClickTap(int(m_eSmelting_state));
        SetGrowthItem(next->UID);
    }
}

// --- Selling and dissolving

bool CUIItemSmelting::CheckFree(const CItem& item) const {
    const auto refuse = [](const char* key) {
        CUIManager::Instance().SimpleMessage(GetML(key), 2);
        return false;
    };
    // Worn comes first: a worn piece that is also locked is refused for being worn.
    if (item.CharacterUID != 0) return refuse("SYS_SMELTING_ITME_SELL_03");
    if (item.IsPVPEquip()) return refuse("SYS_SMELTING_ITME_SELL_05");
    if (item.IsLock) return refuse("SYS_SMELTING_ITME_SELL_02");
    return true;
}

// Fills the price and the two warnings that CoGiveUp shows. They are cleared first, so nothing
// from an earlier question remains when a check fails. A missing piece, or one whose template bars
// selling, is refused without a message.
bool CUIItemSmelting::CheckSellItem() {
    m_bExistHigh = false;
    m_bIncludePreset = false;
    m_nAsset = 0;
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(m_nItemUID);
    if (!item || !item->Templet->CanSell) return false;
    if (!CheckFree(*item)) return false;
    // Unlike a dissolve, a sale pays a fixed price and returns no enchant material, so an
    // enchanted piece is refused here.
    if (item->EnchantExp > 0) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_SMELTING_ITME_SELL_04"), 2);
        return false;
    }
    if (!item->CanSell()) {
        CDebug::LogError(UnknownRefusal);
        return false;
    }
    m_nAsset += item->Templet->SellPrice;
    m_bIncludePreset = CPlayer::ItemInventory().IsIncludePreset(m_nItemUID);
    m_bExistHigh = IsHigh(*item);
    return true;
}

// Builds the list of what the player gets back, in the order enchant materials, currencies,
// dissolve rewards. The same item can appear once as a material and once as a reward, because
// merging stays within a group.
bool CUIItemSmelting::CheckDissolveItem() {
    m_bExistHigh = false;
    m_bIncludePreset = false;
    m_DisplayItemList.clear();
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(m_nItemUID);
    if (!item || !item->Templet->CanDissolve) return false;
    // Enchantment does not stop a dissolve: its materials come back.
    if (!CheckFree(*item)) return false;
    if (!item->CanDissolve()) {
        CDebug::LogError(UnknownRefusal);
        return false;
    }

    // Each group keeps the order in which its entries first appear; an entry seen again adds to the first.
    DisplayItemList materials, assets, rewards;
    // Two entries of the same item with counts 10 and 5 become one of 15. The first is stored as a
    // copy, so adding to it, or naming its kind further down, does not alter the list it came
    // from.
    const auto merge = [](DisplayItemList& list, const Shared<CUIDisplayItem>& entry, auto same) {
        const auto found = std::ranges::find_if(list, [&](const Shared<CUIDisplayItem>& held) { return same(*held); });
        if (found != list.end())
            (*found)->m_nCount += entry->m_nCount;
        else
            list.push_back(MakeShared<CUIDisplayItem>(*entry));
    };
    if (item->EnchantExp > 0) {
        for (const Shared<CUIDisplayItem>& refund : item->GetMaterialReduction()) {
            if (!refund) continue;
            // A refund with an item id is matched by id and one without by its icon name. An entry
            // with neither cannot be shown and is left out.
            if (refund->m_nTempletID > 0) {
                merge(materials, refund,
                      [&](const CUIDisplayItem& held) { return held.m_nTempletID == refund->m_nTempletID; });
            } else if (!refund->m_SpriteName.empty()) {
                merge(assets, refund,
                      [&](const CUIDisplayItem& held) { return held.m_SpriteName == refund->m_SpriteName; });
            }
        }
    }
    if (item->Templet->DissolveRewardID > 0) {
        for (const Shared<CUIDisplayItem>& entry :
             CUtilUI::GetDisplayItemListFromRewardID(item->Templet->DissolveRewardID)) {
            if (!entry) continue;
            if (entry->m_nTempletID == 0) {
                CDebug::LogError("Item Dissolve Reward Result - TempletID = 0");
                continue;
            }
            merge(rewards, entry, [&](const CUIDisplayItem& held) { return held.m_nTempletID == entry->m_nTempletID; });
        }
    }
    // What comes back of the enchantment is named by its id or, for gold, its icon alone; the question box shows
    // each as what it is.
    const auto kind = [](const DisplayItemList& list, UI_REWARD_ITEM_TYPE type) {
        for (const Shared<CUIDisplayItem>& entry : list) {
            // An entry that already carries a type keeps it.
            if (entry->m_eRewardItemType == UI_REWARD_ITEM_TYPE::UIT_NONE) entry->m_eRewardItemType = type;
        }
    };
    kind(materials, UI_REWARD_ITEM_TYPE::UIT_ITEM);
    kind(assets, UI_REWARD_ITEM_TYPE::UIT_CREDIT);
    m_DisplayItemList = std::move(materials);
    m_DisplayItemList.insert(m_DisplayItemList.end(), assets.begin(), assets.end());
    m_DisplayItemList.insert(m_DisplayItemList.end(), rewards.begin(), rewards.end());

    m_bIncludePreset = CPlayer::ItemInventory().IsIncludePreset(m_nItemUID);
    m_bExistHigh = IsHigh(*item);
    return true;
}

// Checks, asks and sends for both ways of giving a piece up. Nothing is requested until each
// question is answered yes.
Routine CUIItemSmelting::CoGiveUp(bool dissolving) {
    if (!(dissolving ? CheckDissolveItem() : CheckSellItem())) co_return;
    const std::string title = GetML(dissolving ? "SYS_ITEMFIX_DISSOLVE" : "SYS_ITEMFIX_SELL");
    const std::string tooltip = GetML(dissolving ? "SYS_ITEMFIX_TOOLTIP03" : "SYS_ITEMFIX_TOOLTIP02");
    const std::string message = (m_bExistHigh ? GetML("SYS_ITEMFIX_TOOLTIP04") + "\n" : std::string()) + tooltip;
    const auto box = CUIMessageBox::QuestionMessage(title, message);
    if (dissolving)
        box->SetItem(m_DisplayItemList);
    else
        box->SetPrice(ASSET_TYPE::AT_GOLD, m_nAsset);
    if (!co_await box->ResultButton()) co_return;
    // A piece of a preset is asked about twice.
    if (m_bIncludePreset) {
        const std::string again = GetML("SYS_PRESET_TOOLTIP_005") + "\n" + tooltip;
        if (!co_await CUIMessageBox::QuestionMessage(title, again)->ResultButton()) co_return;
    }
    // The answer is merged into this list, so leftovers of an earlier sale would be counted again
    // if it were not emptied. It is a member because the request's callback keeps a reference to
    // it and runs after this routine has ended; a local list would be gone by then.
    m_ResultInfoList.clear();
    if (dissolving)
        RequestItemDissolve(m_ResultInfoList);
    else
        RequestItemSell(m_ResultInfoList);
}

void CUIItemSmelting::RequestItemSell(RewardInfoList& resultList) {
    // The uid is copied, so the answer removes the piece that was sent even if the panel's own uid
    // has changed meanwhile.
    const int64_t uid = m_nItemUID;
    CWebREQ_ItemSell request;
    request.ItemList = {std::to_string(uid)};
    CNetwork::Request(request, Guard([this, uid, &resultList](Shared<CWebRES_ItemSell> answer) {
                          // The next piece is chosen before the removal, because the search starts
                          // from the place of the given-up piece among the bag's items. Once it is
                          // removed there is no place to start from.
                          SettingNextItemUID();
                          CPlayer::ItemInventory().RemoveItem(uid);
                          AddResultItemList(resultList, answer->ResultInfoList);
                          Run(ShowSellEffect(resultList));
                          AnswerSteps::RefreshTopBar();
                      }));
}

void CUIItemSmelting::RequestItemDissolve(RewardInfoList& resultList) {
    const int64_t uid = m_nItemUID;
    CWebREQ_ItemDissolve request;
    request.ItemList = {std::to_string(uid)};
    CNetwork::Request(request, Guard([this, uid, &resultList](Shared<CWebRES_ItemDissolve> answer) {
                          // Same order as for a sale: find the neighbour while the piece is still
                          // held, then remove it, then show what came back.
                          SettingNextItemUID();
                          CPlayer::ItemInventory().RemoveItem(uid);
                          AddResultItemList(resultList, answer->ResultInfoList);
                          Run(ShowDissolveEffect(resultList));
                          AnswerSteps::RefreshTopBar();
                      }));
}

void CUIItemSmelting::AddResultItemList(RewardInfoList& list, const RewardInfoList& added) {
    for (const Shared<CUIRewardInfo>& line : added) {
        if (!line) continue;
        // A line with an item id below 1 is counted as currency and adds to the credit line
        // already held; other lines add to the one with the same item id. Gold of 100 and 50 is
        // shown as 150.
        const bool asset = line->m_nItemID < 1;
        const auto found = std::ranges::find_if(list, [&](const Shared<CUIRewardInfo>& held) {
            return asset ? held->m_eType == UI_REWARD_ITEM_TYPE::UIT_CREDIT : held->m_nItemID == line->m_nItemID;
        });
        if (found != list.end())
            (*found)->m_nValue += line->m_nValue;
        else
            list.push_back(MakeShared<CUIRewardInfo>(*line));
    }
}

// Leaves the uid at 0 when there is nowhere to go: fewer than two candidates, or a piece that the
// bag's filter hides.
void CUIItemSmelting::SettingNextItemUID() {
    m_nNextItemUID = 0;
    CUIManager& ui = CUIManager::Instance();
    Handle<CUIInventory> inventory;
    ui.GetUI(TypeName<CUIInventory>(), inventory);
    // ITS_NONE lets every equipment kind through; it is also the value used when the inventory
    // window does not exist. Ooparts and exclusive pieces are left out either way.
    const ITEM_SUB_TYPE tab = inventory ? inventory->GetItemSubType() : ITEM_SUB_TYPE::ITS_NONE;
    auto candidates = CPlayer::ItemInventory().Where([tab](const CItem& item) {
        if (item.ItemType() != ITEM_TYPE::IT_EQUIP) return false;
        const ITEM_SUB_TYPE sub = item.ItemSubType();
        if (sub == ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS || sub == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE) return false;
        return tab == ITEM_SUB_TYPE::ITS_NONE || sub == tab;
    });
    // In the order the bag shows them, through its filter.
    const Shared<CFilterResult> filter =
        inventory ? inventory->GetEquipFilter()
                  : MakeShared<CFilterResult>(CFilterResult::UI_FILTER_POPUP_TYPE::EQUIP_ALL);
    if (filter) candidates = CFilterResult::GetFilterItemData(filter, candidates);
    if (candidates.size() < 2) return;
    const auto at =
        std::ranges::find_if(candidates, [this](const Shared<CItem>& item) { return item->UID == m_nItemUID; });
    if (at == candidates.end()) return;
    // The following piece is preferred, and the last in the list falls back to the one before. In
    // a list A, B, C, giving up B leads to C and giving up C leads to B. The size check above
    // guarantees that the previous one exists.
    m_nNextItemUID = std::next(at) == candidates.end() ? (*std::prev(at))->UID : (*std::next(at))->UID;
}

Routine CUIItemSmelting::ShowSellEffect(RewardInfoList resultList) {
    return ShowGiveUpEffect(false, std::move(resultList));
}

Routine CUIItemSmelting::ShowDissolveEffect(RewardInfoList resultList) {
    return ShowGiveUpEffect(true, std::move(resultList));
}

// The list is taken by value, so the popup's rewards do not depend on the member while the effect
// plays. The windows stay locked until the popup is up, as the piece on screen is no longer owned.
Routine CUIItemSmelting::ShowGiveUpEffect(bool dissolving, RewardInfoList resultList) {
    CUIManager& ui = CUIManager::Instance();
    ui.LockWindows(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI,
                                         dissolving ? "UI_Effect_Equip_Disassemble" : "UI_Sell_Item_01");
    const Handle<Node> effect = dissolving ? m_DissolveEffectObject : m_SellEffectObject;
    ShowNode(effect, true);
    co_await NextFrame();
    co_await WaitSeconds(1.4f);
    ShowNode(effect, false);
    co_await NextFrame();
    if (const Handle<CUIRewardPopup> popup = ui.OpenReward(std::move(resultList), true)) {
        // The panel moves on when the player has finished with the rewards. If no popup opens,
        // that step has to be taken directly, or the panel would stay on a piece that is gone.
        popup->SetTitle(GetML(dissolving ? "SYS_ITEMFIX_TOOLTIP06" : "SYS_ITEMFIX_TOOLTIP05"))
            ->OnComplete(Guard([this] { ActionClose(); }));
    } else {
        ActionClose();
    }
    ui.LockWindows(false);
}

void CUIItemSmelting::ActionClose() {
    // Zero means SettingNextItemUID found no neighbour, so the window is left.
    if (m_nNextItemUID == 0) {
        CUIManager::Instance().Back();
        return;
    }
    const int64_t next = m_nNextItemUID;
    // The window is told of the piece before the panel opens on it, so both point at the same one
    // when Open closes the panel and the enchant tab takes over.
    SetGrowthItem(next);
    Open(next);
    // A piece that cannot be reforged closes the panel; the window then shows it on its enchant tab rather than
    // leave an empty screen.
    if (!GetNode()->IsActive() && m_Growth) m_Growth->OnClickTab(int(CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT));
}
