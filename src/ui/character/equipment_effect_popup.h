#pragma once

#include "base/pointers.h"
#include "engine/scene/component.h"
#include "ui/framework/window.h"

#include <set>
#include <string>
#include <vector>

class CCharacterData;
class CItem;
class CItemSpecialOption;
class CUIButton;
class Image;
class RectTransform;
class ScrollRect;
class Text;
struct CItemSpecialOptionTemplet;

/// One line of the effect list: an icon, a name and up to two effect texts.
class CEquipmentEffectRow : public Component {
public:
    static constexpr float MIN_HEIGHT = 88.0f;
    static constexpr float VERTICAL_PADDING = 24.0f;

    void SetData(const std::string& iconName, const std::string& name, const std::string& effect1,
                 const std::string& effect2);

private:
    /// The row stands at least as tall as its tallest text with its padding, and never below the least height.
    void FitHeight();

    Handle<RectTransform> m_Root;
    Handle<Image> m_IconImage;
    Handle<Text> m_NameText;
    Handle<Text> m_EffectText1;
    Handle<Text> m_EffectText2;

    REFLECT(CEquipmentEffectRow, m_IconImage, m_NameText, m_EffectText1, m_EffectText2)
};

/// Every equipment effect at work on one hero: the unique options of the weapon and the accessory, each set worn
/// with two pieces or more with its two- and four-piece effects, and the unique options of the special equipment.
class CUICharacterEquipmentEffectPopup : public PopupWindow {
public:
    static constexpr int TWO_PIECE_COUNT = 2;
    static constexpr int FOUR_PIECE_COUNT = 4;
    static constexpr float MAX_LIST_HEIGHT = 440.0f;

    void Open(const Shared<CCharacterData>& character);
    void OnClickConfirm() { Close(); }

    /// The set's effect for that many pieces, greyed when it is not at work.
    static std::string GetSetDescription(const CItemSpecialOptionTemplet& set, int pieces, bool active);
    /// A unique option's description, its values in the colour of an effect at work or greyed.
    static std::string GetUniqueDescription(const CItemSpecialOption& option, bool active);

protected:
    void OnAwake() override;

private:
    void SetData(const CCharacterData& character);
    int SetUniqueOption(const Handle<CEquipmentEffectRow>& row, const Shared<CItem>& item);
    void SetSetOption(const Handle<CEquipmentEffectRow>& row, int set, const CItemSpecialOptionTemplet& own);
    Handle<CEquipmentEffectRow> GetSetOption(size_t index);
    /// The list stands as tall as its effects, up to the most that the popup shows before it scrolls.
    void FitListToEffects();
    /// The set's record at the level that this many of the worn pieces reach; the row's own record when fewer are
    /// worn or the set has no record at that level.
    const CItemSpecialOptionTemplet& GetSetTemplet(int set, int pieces, const CItemSpecialOptionTemplet& own) const;

    Handle<CEquipmentEffectRow> m_WeaponOption;
    Handle<CEquipmentEffectRow> m_AccessoryOption;
    Handle<CEquipmentEffectRow> m_SetOptionTemplate;
    std::vector<Handle<CEquipmentEffectRow>> m_SetOptionList;
    Handle<Node> m_SetOptionParent;
    Handle<CEquipmentEffectRow> m_ExclusiveOption;
    Handle<CEquipmentEffectRow> m_OOPartsOption;
    Handle<Node> m_EmptyOptionObject;
    Handle<ScrollRect> m_OptionScrollRect;
    Handle<CUIButton> m_ConfirmButton;
    std::set<int> m_SetOptionIDSet;
    std::vector<int> m_SetLevelList;

    REFLECT(CUICharacterEquipmentEffectPopup, m_WeaponOption, m_AccessoryOption, m_SetOptionTemplate, m_SetOptionParent,
            m_ExclusiveOption, m_OOPartsOption, m_EmptyOptionObject, m_OptionScrollRect, m_ConfirmButton,
            OnClickConfirm)
};
