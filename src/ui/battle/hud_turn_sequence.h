#pragma once

#include "engine/tween/tween.h"
#include "engine/ui/canvas_behaviour.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/ordered_map.h"

class CCharacterBattle;
class CUIText;
class Image;

/// A unit's face on the turn-order bar, or on the spot of the unit on turn.
class CHudTurnSequenceIcon : public CanvasBehaviour {
public:
    static constexpr float SCALE_ON_TURN = 1.6f;

    void Initialize(Handle<RectTransform> _ParentTransform, Handle<RectTransform> _OnTurnTransform, int _nCharacterID,
                    bool _bEnemy, int64_t _uid);
    void OnOff(bool _bOnOff);
    /// The shake and red flash of a hit; a second hit meanwhile is not shown again.
    void SetDamage();
    void Release();

    Handle<RectTransform> Transform() const { return Handle<RectTransform>(GetRect()); }
    Handle<RectTransform> ParentTransform;
    Handle<RectTransform> OnTurnTransform;
    bool IsTurnOn = false;
    bool IsEnemy = false;
    bool IsDamage = false;
    const std::string& LoadedIcon() const { return m_strLoadedIcon; }

private:
    Handle<Image> m_Image;
    Handle<Image> m_ImageOnTurnUser;
    Handle<Image> m_ImageOnTurnEnemy;
    std::string m_strLoadedIcon;

    REFLECT(CHudTurnSequenceIcon, m_Image, m_ImageOnTurnUser, m_ImageOnTurnEnemy)
};

/// Every living unit along a bar by the share of the full action point that it has gathered: the nearest the end acts
/// next. The unit on turn stands apart, framed in its side's colour, with its HP, class and element.
class CHudTurnSequencePanel : public CanvasBehaviour {
public:
    static CHudTurnSequencePanel* Instance() { return s_Instance.Get(); }
    static constexpr float DURATION_MOVE = 0.3f;

    void Initialize();
    void ClearIcons();
    void RemoveIcon(int64_t _nCharacterUID);
    /// `_CharacterList` runs from the highest action point down.
    void SortIcon(const std::vector<CCharacterBattle*>& _CharacterList);
    void MoveIcon(Handle<CHudTurnSequenceIcon> _Icon, float _fPosition);
    void JumpIcon(const CCharacterBattle* _Character);
    void DamageIcon(const CCharacterBattle* _Character);
    void OnTurn(const CCharacterBattle* _Character, bool _bOnOff);
    void SetCharInfo(const CCharacterBattle* _Char);
    void OnBtnClick();
    void OnClearTurnOnwer();

    Handle<CHudTurnSequenceIcon> FindIcon(int64_t uid) const;
    size_t IconCount() const { return m_IconDic.size(); }

protected:
    void OnCreated() override;
    void OnDestroy() override;

private:
    /// The x on the bar of a unit's action point, clamped to the bar.
    float PlaceOf(const CCharacterBattle* unit) const;

    Handle<RectTransform> m_SequenceTransform;
    Handle<RectTransform> m_OnTurnTransform;
    Handle<Node> m_Info;
    Handle<Image> m_HpGage;
    Handle<CUIText> m_HpText;
    /// Defender, attacker, ranger, mage, priest.
    std::vector<Handle<Node>> m_ClassObjs;
    /// By element.
    std::vector<Handle<Node>> m_ElementObjs;
    OrderedMap<int64_t, Handle<CHudTurnSequenceIcon>> m_IconDic;

    static inline Handle<CHudTurnSequencePanel> s_Instance;

    REFLECT(CHudTurnSequencePanel, m_SequenceTransform, m_OnTurnTransform, m_Info, m_HpGage, m_HpText, m_ClassObjs,
            m_ElementObjs, OnBtnClick)
};
