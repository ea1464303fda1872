#pragma once

#include "base/color.h"
#include "base/pointers.h"
#include "base/reflect.h"
#include "data/characters/character_type_enums.h"
#include "data/enums/character_enums.h"
#include "engine/scene/behaviour.h"

#include <string>
#include <vector>

class CCharacterData;
class CUIBPToolTip;
class CUICharacterAffinityInfoToolTip;
class CUICharacterStatText;
class CUICharacterThumbnail;
class CUIElementToolTip;
class CUISubClassToolTip;
class Image;
class Text;

/// What a detail panel shows; fixed in its template.
REFLECT_ENUM(DETAIL_TYPE, int, DT_NONE = 0, DT_NAME = 1, DT_NICKNAME = 2, DT_STAR = 4, DT_CLASS = 8, DT_TIER = 16,
             DT_LEVEL = 32, DT_LEVELGAUGE = 64, DT_BATTLEPOWER = 128, DT_STAT = 256, DT_TRUST = 512,
             DT_THUMBNAIL = 1024, DT_SUB_CLASS = 2048)

/// One hero in detail: who it is, its level and experience, its battle power and its stats. The information window
/// shows it as its first page and the hero card embeds one.
class CUICharacterDetail : public Behaviour {
public:
    static const std::vector<STAT_TYPE> StatTypeSImpleList;
    static const std::vector<STAT_TYPE> StatTypeDetailList;

    /// A comparison hero shows only the stats that rise, with their new values. Without a stat list, the detailed one.
    void Open(Shared<CCharacterData> character, Shared<CCharacterData> compared = nullptr,
              const std::vector<STAT_TYPE>* stats = nullptr, bool showEquipValue = true);
    void Close();
    virtual void SetData(const CCharacterData& character);
    void SetLevel(CCharacterData& character);
    void SetStat(const Shared<CCharacterData>& character);
    /// Only the stats that rise from `character` to `compared`, each against its new value.
    void SetResultStat(const Shared<CCharacterData>& character, const Shared<CCharacterData>& compared,
                       bool showEquipValue);
    void SetExpVisible(bool visible);
    void SetBattlePointRootObjectActive(bool active);
    /// A boss whose health the mode decides: the panel draws the stats with it.
    void SetMaxHP(int maxHP);
    /// A boss fights the player's awakened heroes with the nodes that act on it: the stats are drawn with them.
    void SetBossMonsterApplyAwakening();
    void SetMonsterBG(CHARACTER_TYPE monsterType);
    /// The descriptions of a boss rank buff group, one a line; a group below 1 hides the button.
    void SetExBuffInfo(int groupID);

    void OnClickShowDetail();
    void OnBtnLongPressElement();
    void OnBtnLongPressClass();
    void OnBtnLongPressSubClass();
    void OnBtnUpClass();
    void OnBtnLongPressWG();
    void OnBtnUpWG();
    void OnBtnLongPressExBuff();
    void OnBtnUpExBuff();
    void OnBtnAffinityInfoToolTip();

    /// The stat types whose final value rises by at least 1 from one hero to the other, in declaration order.
    static std::vector<STAT_TYPE> GetChangedTypeList(const CCharacterData& from, const CCharacterData& to);
    /// A fused hero goes by the title of its fusion form.
    static std::string NickNameOf(const CCharacterData& character);
    /// The pieces held of the hero against those its next star takes, "5/30"; "5/MAX" once no star is left.
    static std::string PieceCountText(const CCharacterData& character);

    const Shared<CCharacterData>& Character() const { return m_TargetCharacter; }
    const std::vector<STAT_TYPE>& StatTypes() const { return m_CurrentStatTypeList; }
    const Handle<CUICharacterThumbnail>& Thumbnail() const { return m_Thumbnail; }

    DETAIL_TYPE m_eDetailType = DETAIL_TYPE(0xFFF);
    Color m_NormalColorWhite = Color::White;
    Color m_SynchroColor = Color(1, 0, 1, 1);

protected:
    void OnCreated() override { m_bInit = true; }

private:
    bool Shows(DETAIL_TYPE flag) const { return (int(m_eDetailType) & int(flag)) != 0; }

    /// Where the portrait goes; a panel without one shows none.
    Handle<Node> m_ThumbnailParent;
    Handle<Node> m_TrustRoot;
    Handle<Text> m_NameText;
    Handle<Text> m_NickNameText;
    std::vector<Handle<Image>> m_StarImages;
    std::vector<Handle<Node>> m_ElementObjs;
    std::vector<Handle<Node>> m_ClassObjs;
    std::vector<Handle<Node>> m_SubClassObjs;
    Handle<Text> m_LevelText;
    Handle<Text> m_MaxLevelText;
    Handle<Node> m_SynchroLevelObject;
    Handle<Image> m_ExpGauge;
    Handle<Text> m_ExpText;
    Handle<Text> m_MaxExpText;
    Handle<Node> m_BattlePowerRoot;
    Handle<Text> m_BattlePowerText;
    Handle<Node> m_NextBattlePowerRoot;
    std::vector<Handle<CUICharacterStatText>> m_CUIStatTextList;
    Handle<Node> m_ToolTipRoot;
    Handle<CUIElementToolTip> m_ElementToolTip;
    Handle<CUIBPToolTip> m_BPToolTip;
    Handle<CUISubClassToolTip> m_SubClassToolTip;
    Handle<CUICharacterAffinityInfoToolTip> m_AffinityToolTip;
    Handle<Node> m_AffinityObject;
    /// The trust level of an owned hero.
    Handle<Node> m_TrustObject;
    Handle<Text> m_TrustLevelText;
    Handle<Text> m_WGText;
    Handle<Node> m_WGToolTip;
    Handle<Node> m_ExBuffButton;
    Handle<Node> m_ExBuffToolTip;
    Handle<Text> m_ExBuffText;

    /// Taken from the pool on the first drawing and given back on closing.
    Handle<CUICharacterThumbnail> m_Thumbnail;
    Shared<CCharacterData> m_TargetCharacter;
    Shared<CCharacterData> m_LvClone;
    std::vector<STAT_TYPE> m_CurrentStatTypeList;
    bool m_ShowDetail = false;
    bool m_bInit = false;

    REFLECT(CUICharacterDetail, m_eDetailType, m_NormalColorWhite, m_SynchroColor, Optional(m_ThumbnailParent),
            Optional(m_TrustRoot), Optional(m_NameText), Optional(m_NickNameText), Optional(m_StarImages),
            Optional(m_ElementObjs), Optional(m_ClassObjs), Optional(m_LevelText), Optional(m_MaxLevelText),
            Optional(m_SynchroLevelObject), Optional(m_ExpGauge), Optional(m_ExpText), Optional(m_MaxExpText),
            Optional(m_BattlePowerRoot), Optional(m_BattlePowerText), Optional(m_NextBattlePowerRoot),
            Optional(m_CUIStatTextList), Optional(m_ToolTipRoot), Optional(m_SubClassObjs), Optional(m_ElementToolTip),
            Optional(m_BPToolTip), Optional(m_SubClassToolTip), Optional(m_AffinityToolTip), Optional(m_AffinityObject),
            Optional(m_TrustObject), Optional(m_TrustLevelText), Optional(m_WGText), Optional(m_WGToolTip),
            Optional(m_ExBuffButton), Optional(m_ExBuffToolTip), Optional(m_ExBuffText), OnClickShowDetail,
            OnBtnLongPressElement, OnBtnLongPressClass, OnBtnLongPressSubClass, OnBtnUpClass, OnBtnLongPressWG,
            OnBtnUpWG, OnBtnLongPressExBuff, OnBtnUpExBuff, OnBtnAffinityInfoToolTip)
};
