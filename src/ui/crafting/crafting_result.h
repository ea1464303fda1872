#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "net/wire/item_records.h"
#include "ui/display/reward_info.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lists/display_item_scroll_view.h"

#include <functional>
#include <set>
#include <vector>

class CTweenGroupPlayer;
class CUIButton;
class CUIItemStatText;
class CUIItemThumbnailSlot;
class Image;
class Text;
struct CItemTemplet;

/// One crafted piece: its picture and name in its grade's colour, its main and sub stats, the mark when selected, and
/// an effect of its grade, or of its sub options when one stands above the second level, as it comes in. Held, it
/// hands its piece to the list once.
class CUICraftResultScrollCell : public CUIReuseCell<Shared<CUIDisplayItem>>,
                                 public IReuseCellSelect,
                                 public IReuseCellPress {
public:
    void Release() override;
    void UpdateContent(const Shared<CUIDisplayItem>& item) override;
    void UpdateSelection() override;
    void OnPointerDown(const PointerEvent&) override { LongPressStart(m_LongPressDelay, true, true); }
    void OnPointerUp(const PointerEvent&) override { LongPressEnd(); }

    /// The piece's entrance: shown, with its sound and effect, then a short wait before the next.
    Routine Play();
    Routine ShowEffect();

    float m_LongPressDelay = 0.5f;
    float m_fNextOpenDelay = 0.1f;
    REWARD_EQUIP_GRADE RewardEquipGrade() const { return m_eRewardEquipGrade; }

private:
    Handle<Node> m_Content;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Text> m_NameText;
    std::vector<Handle<CUIItemStatText>> m_MainStatTexts;
    std::vector<Handle<CUIItemStatText>> m_SubStatTexts;
    Handle<Node> m_SelectImage;
    Handle<Node> m_EffectObj;
    std::vector<Handle<Node>> m_GradeEffects;
    std::vector<Handle<Node>> m_SubOptionTopLevelEffects;
    Row<CItemTemplet> m_ItemTemplet;
    REWARD_EQUIP_GRADE m_eRewardEquipGrade{};

    REFLECT(CUICraftResultScrollCell, m_Content, m_ItemThumbnailSlot, m_NameText, m_MainStatTexts, m_SubStatTexts,
            m_SelectImage, m_EffectObj, m_GradeEffects, Optional(m_SubOptionTopLevelEffects))
};

/// The pieces just crafted: the crafting character works first, then they appear one after another, and may be
/// selected and sold or dissolved together. The window is done when it closes.
class CUICraftingResult : public CUIWindow, public IWindowResult<> {
public:
    /// The crafting character's performance is given up after this long, so that a state that never comes cannot
    /// keep every window hidden.
    static constexpr float DirectorTimeOut = 6;

    Shared<WindowResult<>> Open(std::vector<WSItemData> items, bool activeButtons);
    Routine CraftingDirector();

    void OnClickSelectItem(const Shared<CUIDisplayItem>& item);
    void OnLongPressItem(const Shared<CUIDisplayItem>& item);
    void OnClickSelectCancel();
    void OnClickSell();
    void OnClickDisassemble();
    void OnSkip();

    const std::vector<Shared<CUIDisplayItem>>& Items() const { return m_ResultItems; }
    const std::set<int64_t>& Selected() const { return m_SelectedUIDList; }
    bool IsPresenting() const;
    /// Whether the camera reached the crafting character in the last performance.
    bool CameraArrived() const { return m_bCameraArrived; }

protected:
    void OnOpen() override;
    void Close() override;
    void OnClose() override;
    bool OnTopSubMenuBackStep() override;

private:
    void SetResultItems(bool perform);
    void UpdateButtons();
    Routine CoPresent();
    Routine CoGiveUp(bool dissolve);
    Handle<CTweenGroupPlayer> ButtonTweens() const;

    std::vector<Shared<CUIDisplayItem>> m_ResultItems;
    std::set<int64_t> m_SelectedUIDList;
    bool m_bActiveButtons = false;
    bool m_bCameraArrived = false;

    Handle<Node> m_TouchCatcher;
    Handle<CUIDisplayItemScrollView> m_ScrollView;
    Handle<CUIButton> m_SelectCancelButton;
    Handle<CUIButton> m_SellButton;
    Handle<CUIButton> m_DissolveButton;
    Handle<Node> m_ButtonsObj;

    REFLECT(CUICraftingResult, m_TouchCatcher, m_ScrollView, m_SelectCancelButton, m_SellButton, m_DissolveButton,
            m_ButtonsObj, OnClickSelectCancel, OnClickSell, OnClickDisassemble, OnSkip)
};
