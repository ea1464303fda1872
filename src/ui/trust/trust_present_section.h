#pragma once

#include "base/ordered_map.h"
#include "base/pointers.h"
#include "data/table.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "ui/trust/trust_present_popup.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class CTrustData;
class CTweenGroupPlayer;
class CUIItemThumbnail;
class CUIRewardInfo;
class CUITrustPresentScrollView;
class CUIButton;
class Material;
class Slider;
class Text;
struct CExpCharacterTemplet;
struct CTrustPresentItem;

/// The trust window's own present panel: the present popup's list, slots and giving, without its special-equipment
/// stop or its evolution-material allowance, so presents may always carry the hero to the top level. It stays open
/// after a gift and reloads itself from the answer; the trust window lets it take taps again once the model's
/// level-up motion is over.
class CUITrustPresentSection : public Behaviour {
public:
    using EndAction = std::function<void(int startLevel, int endLevel, bool liked, bool disliked,
                                         std::vector<Shared<CUIRewardInfo>> rewards)>;

    /// A slot of the panel: the same as the popup's.
    using CUIMaterial = CUITrustPresentPopup::CUIMaterial;

    static constexpr const char* m_strAddExpFormat = "{0}";
    static constexpr const char* m_strAddLevelFormat = "<color=#38b0f4>{0}</color>";
    static constexpr const char* m_strExpFormat = "{0}";

    void InitUI(EndAction onEnd);
    void ResetUI(bool interactable);
    void EnableInteractable() { m_bInteractable = true; }
    void ChangeInteractable(bool interactable) { m_bInteractable = interactable; }
    /// Empties the slots only: the selection stays, and a gift sends it whole.
    void HideMaterialsUI();
    void ShowLevelUpEffect(bool show);
    void Release();

    void OnClickPresentSlot(const Shared<CTrustPresentItem>& item);
    void OnClickRegisterMaterialSlot(int slot);
    void OnClickAutoAddButton();
    void OnClickPresent();
    void OnClickLikePresent();

    /// True when the present may not join: the selection already reaches the top level.
    bool CheckPresentAddExp(const Shared<CTrustPresentItem>& item) const;
    /// Whether the selection still falls short of the top level.
    bool EnableAddPresent() const;
    /// As the popup's: the level a total of experience reaches, what lies above its threshold, and the step's width.
    int GetLevel(int nExp, int& nRemainExp, int& nRequireExp) const;
    static void ChangeSlider(const Handle<Slider>& slider, bool bUpgrade, float value, float min, float max) {
        CUITrustPresentPopup::ChangeSlider(slider, bUpgrade, value, min, max);
    }
    int IncreaseExp() const { return m_nIncreaseExp; }
    bool IsInteractable() const { return m_bInteractable; }
    const std::vector<Shared<CTrustPresentItem>>& ShownPresents() const { return m_ShowPresentList; }

private:
    int SelectionExp() const;
    void UpdatePresentAddExp();
    void UpdateIncreaseLvExp();
    /// The gauge during the run after the answer, for a total of experience.
    void TweenExpGauge(int total);
    void DrawSlot(int index);
    void DrawSlots();
    void SetScroll();
    void StandardCamera();
    Routine CoGive(int startLevel, int endLevel, bool liked, bool disliked,
                   Shared<CWebRES_CharacterTrustEnchant> answer);

    /// The layout has one; the panel plays none of it.
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Text> m_RemainEvoStoneGiftText;
    Handle<Text> m_LvText;
    Handle<Text> m_AddLvText;
    Handle<Text> m_ExpText;
    Handle<Slider> m_BeforeGaugeSlider;
    Handle<Slider> m_AfterGaugeSlider;
    Handle<Node> m_EffectObject;
    Handle<CUITrustPresentScrollView> m_ScrollView;
    Handle<CUIButton> m_PresentButton;
    std::vector<CUIMaterial> m_RegisterMaterialUIs;
    /// Handed to every slot.
    Shared<Material> m_GrayScaleMaterial;
    Shared<CTrustData> m_TrustData;
    int64_t m_CurCharacterUID = 0;
    int m_CurCharacterID = 0;
    int m_nIncreaseExp = 0;
    int m_StartLevel = 0;
    int m_PrvLevel = 0;
    int m_nEffectStartExp = 100;
    int m_nEffectAddExp = 1000;
    int m_nTotalNeedExp = 0;
    RowList<CExpCharacterTemplet> m_TempletList;
    std::vector<Shared<CTrustPresentItem>> m_ShowPresentList;
    /// The selection in the order of choosing, which is the order in which it is sent.
    OrderedMap<int64_t, Shared<CTrustPresentItem>> m_ExpItemDic;
    std::map<int64_t, Shared<CTrustPresentItem>> m_PresentItemDic;
    EndAction m_PresentEndAction;
    bool m_bInteractable = false;
    bool m_bShowMaterialMax = false;
    bool m_bBound = false;

    REFLECT(CUITrustPresentSection, Optional(m_TweenGroupPlayer), Optional(m_RemainEvoStoneGiftText), m_LvText,
            m_AddLvText, m_ExpText, m_BeforeGaugeSlider, m_AfterGaugeSlider, m_EffectObject, m_ScrollView,
            m_PresentButton, m_RegisterMaterialUIs, OnClickRegisterMaterialSlot, OnClickAutoAddButton, OnClickPresent,
            OnClickLikePresent)
};
