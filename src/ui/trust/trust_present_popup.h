#pragma once

#include "base/ordered_map.h"
#include "base/pointers.h"
#include "data/enums/character_enums.h"
#include "data/enums/item_enums.h"
#include "data/table.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class CPointerDownUpHandler;
class CTweenGroupPlayer;
class CTrustData;
class CUIButton;
class CUICharacterMainPageScrollCell;
class CUIDisplayItem;
class Material;
class CUIItemThumbnail;
class CUIRewardInfo;
class Slider;
class Text;
struct CExpCharacterTemplet;
struct CItemTemplet;
struct CWebRES_CharacterTrustEnchant;

/// One present stack of the inventory. The list, its slot and the selection share the object, so the chosen count
/// agrees everywhere.
struct CTrustPresentItem {
    int64_t m_nItemUID = 0;
    int m_nSelectCount = 0;
    int m_nTempletID = 0;
    bool m_blikeItem = false;
    bool m_bMaxItem = false;
    bool m_bDislikeItem = false;

    Row<CItemTemplet> GetTemplet() const;
    /// What the inventory holds of the stack now; 0 once it is gone.
    int GetMaxCount() const;
};

/// A present of the list. A tap on it, or each repeat while it is held, chooses one more of the stack.
class CUITrustPresentScrollCell : public CUIReuseCell<Shared<CTrustPresentItem>>, public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CTrustPresentItem>& item) override;
    /// Only a cell that holds a present passes the tap on.
    void OnCellClick() override;
    /// The list's choice has no look of its own on a present.
    void UpdateSelection() override {}

    /// Set by the list: whether a data index is the one it marks as current.
    std::function<bool(int dataIndex)> IsCurrentSelectFunc;

protected:
    void OnEnable() override;

private:
    Handle<Node> m_ThumbnailParent;
    Handle<Node> m_LikeObject;
    Handle<Node> m_MaxObject;
    Handle<Node> m_DimObject;
    Shared<CTrustPresentItem> m_CurrentItem;
    Handle<CUIItemThumbnail> m_Thumbnail;
    Handle<CPointerDownUpHandler> m_Handler;

    REFLECT(CUITrustPresentScrollCell, m_ThumbnailParent, m_LikeObject, m_MaxObject, Optional(m_DimObject), m_Thumbnail,
            Optional(m_Handler))
};

/// The presents that the player holds for the hero; one of them may be marked as the current one.
class CUITrustPresentScrollView : public CUIReuseScrollView<Shared<CTrustPresentItem>> {
public:
    /// Sets the chosen count of that stack and redraws the cells in view.
    void UpdateItem(int64_t uid, int count);
    bool FindItem(int64_t uid) const;
    /// Marks that stack as the current one, when the list holds it.
    void SelectItem(int64_t uid);

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CTrustPresentItem>>> cell) override;

private:
    int IndexOf(int64_t uid) const;

    int m_CurrentSelectIndex = -1;

    REFLECT(CUITrustPresentScrollView)
};

/// Presents for the hero that the trust window shows: chosen into a row of slots, previewed on the gauge, and given.
/// The server decides what they are worth; the preview follows the same tables. The opener hears the levels before
/// and after the answer, whether a liked or disliked present was among them, and the rewards of the levels gained.
class CUITrustPresentPopup : public PopupWindow {
public:
    using EndAction = std::function<void(int startLevel, int endLevel, bool liked, bool disliked,
                                         std::vector<Shared<CUIRewardInfo>> rewards)>;

    void Open(EndAction onEnd);

    void OnClickPresentSlot(const Shared<CTrustPresentItem>& item);
    void OnClickRegisterMaterialSlot(int slot);
    void OnClickAutoAddButton();
    void OnClickPresent();
    /// The presents this hero likes, and how many of each the player holds.
    void OnClickLikePresent();
    void ResetSelectedPresents();
    /// Asks how many of the present chosen last to give, up to what the stack, the allowance and the level allow.
    void OnClickSelectCount();
    /// How many of that stack the selection may hold, the other presents kept.
    int MostOf(const Shared<CTrustPresentItem>& item) const;
    /// Sets the count of a stack in the selection, no further than `MostOf` allows.
    void SetSelectCount(const Shared<CTrustPresentItem>& item, int count);

    /// The preview of the selection, for the gauge and for tests.
    int IncreaseExp() const { return m_nIncreaseExp; }
    const std::vector<Shared<CTrustPresentItem>>& ShownPresents() const { return m_ShowPresentList; }
    int EnableGiftEvoStoneCount() const { return m_nEnableGiftEvoStoneCount; }

    /// One present's worth to this hero: the enchant experience of its kind, raised by the liked bonus.
    int GetPresentAddExp(const Row<CItemTemplet>& item, bool bLikeItem) const;
    int GetPresentAddExp(const Shared<CTrustPresentItem>& item) const;
    /// How far ordinary presents may carry the hero now: the special-equipment level until it is reached, then the
    /// top.
    int GetPresentTargetLevel() const;
    /// The experience at which that level begins; the last row's when the table stops short of it.
    int GetPresentTargetNeedExp(int level) const;
    bool IsPresentToSpecialEquipLimit() const;
    /// The trust level that a total of experience reaches, what lies above that level's threshold, and the width of
    /// the step from it to the next.
    int GetLevel(int nExp, int& nRemainExp, int& nRequireExp) const;
    /// Whether the selection plus one more of that stack would go past what presents may reach now.
    bool CanAddPresentExp(int nAddExp, bool bIgnoreSpecialEquipLevel) const;
    /// True when one more of that stack may not be added.
    bool CheckPresentAddExp(const Shared<CTrustPresentItem>& item) const;
    /// Whether the selection still falls short of the level that presents may reach now.
    bool EnableAddPresent() const;
    void ChangeInteractable(bool interactable) { m_bInteractable = interactable; }
    /// A gauge at value over max while it grows (empty for a max of 0), full otherwise.
    static void ChangeSlider(const Handle<Slider>& slider, bool bUpgrade, float value, float min, float max);
    static bool IsCharEvoStone(ITEM_SUB_TYPE type);
    /// Whether the evolution material of that kind suits a hero of that element.
    static bool IsEnableGiftCharEvoStone(ITEM_SUB_TYPE type, CHARACTER_ELEMENT_TYPE element);

    void Close() override;

    /// A slot of the chosen presents. A tap on it, or each repeat while it is held, takes one present out.
    struct CUIMaterial {
        Handle<CUIButton> m_Button;
        Handle<CPointerDownUpHandler> m_Handler;
        Handle<CUIItemThumbnail> m_Thumbnail;
        /// Shows for a liked or a heart present.
        Handle<Node> m_TrustObject;
        Shared<Material> m_GrayScaleMaterial;
        bool m_bSet = false;
        Shared<CTrustPresentItem> m_PresentItem;
        /// Shows while the present is being given.
        Handle<Node> m_EffectObject;

        /// With `hideEmptyButton`, a stack of which none is chosen hides the slot's button.
        void Set(const Shared<CTrustPresentItem>& item, bool hideEmptyButton);
        /// Empties the slot; its button and effect stay as they are.
        void Reset();
        void UpdateText(int count);
        void ShowEffect(bool show);
        /// Greys the picture of an item of which none is left.
        void CheckDim(const Shared<CUIDisplayItem>& item);

        REFLECT(CUIMaterial, Optional(m_Button), Optional(m_Handler), m_Thumbnail, Optional(m_TrustObject),
                Optional(m_EffectObject))
    };

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void SetScroll();
    bool CanAddPresentExpAt(int total, int add, bool ignoreSpecialEquipLevel) const;
    void UpdatePresentAddExp();
    void UpdateIncreaseLvExp();
    /// The gauge during the run after the answer, for a total of experience.
    void TweenExpGauge(int total);
    void DrawSlot(int index);
    void DrawSlots();
    void ResetRemainEvoStoneGiftCount();
    void SetRemainEvoStoneGiftCount(int count);
    void ShowPresentAddLimitMessage();
    void TryShowPresentToSpecialEquipLimitMessage();
    Routine CoGive(int startLevel, int endLevel, bool liked, bool disliked,
                   Shared<CWebRES_CharacterTrustEnchant> answer);
    Routine CoSelectCount(Shared<CTrustPresentItem> item);

    // Plays its "Open" and "Close" groups; the popup's own player, which opening and closing use.
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<CUICharacterMainPageScrollCell> m_CharacterMainPageScrollCell;
    Handle<Text> m_CharNameText;
    Handle<Text> m_VoiceActorText;
    Handle<Text> m_LikePresentText;
    Handle<Text> m_RemainEvoStoneGiftText;
    Handle<Text> m_LvText;
    Handle<Text> m_AddLvText;
    Handle<Text> m_ExpText;
    Handle<Slider> m_BeforeGauge;
    Handle<Slider> m_AfterGauge;
    Handle<Node> m_EffectObject;
    Handle<CUITrustPresentScrollView> m_ScrollView;
    Handle<CUIButton> m_PresentButton;
    Handle<CUIButton> m_CountButton;
    Handle<Node> m_EmptyObject;
    std::vector<CUIMaterial> m_RegisterMaterialUIs;
    Shared<Material> m_GrayScaleMaterial;

    Shared<CTrustData> m_TrustData;
    int64_t m_CurCharacterUID = 0;
    int m_CurCharacterID = 0;
    int m_nIncreaseExp = 0;
    int m_StartLevel = 0;
    int m_PrvLevel = 0;
    /// Where the gauge's run starts from, and how far the selection was to carry it, when the presents were sent.
    int m_nEffectStartExp = 100;
    int m_nEffectAddExp = 1000;
    int m_nTotalNeedExp = 0;
    int m_nPresentTargetLevel = 0;
    int m_nEnableGiftEvoStoneCount = 0;
    RowList<CExpCharacterTemplet> m_TempletList;
    std::vector<Shared<CTrustPresentItem>> m_ShowPresentList;
    /// Every stack listed, and the chosen ones in the order of choosing: that is the order in which they are sent.
    OrderedMap<int64_t, Shared<CTrustPresentItem>> m_PresentItemDic;
    OrderedMap<int64_t, Shared<CTrustPresentItem>> m_ExpItemDic;
    EndAction m_PresentEndAction;
    Shared<CTrustPresentItem> m_LastChosen;
    bool m_bInteractable = false;
    bool m_bShowMaterialMax = false;

    REFLECT(CUITrustPresentPopup, Optional(m_TweenGroupPlayer), m_CharNameText, m_VoiceActorText,
            Optional(m_LikePresentText), Optional(m_RemainEvoStoneGiftText), m_LvText, m_AddLvText, m_ExpText,
            m_BeforeGauge, m_AfterGauge, m_EffectObject, m_ScrollView, m_PresentButton, Optional(m_CountButton),
            Optional(m_EmptyObject), Optional(m_CharacterMainPageScrollCell), m_RegisterMaterialUIs,
            OnClickRegisterMaterialSlot, OnClickAutoAddButton, OnClickPresent, OnClickLikePresent,
            ResetSelectedPresents, OnClickSelectCount)
};
