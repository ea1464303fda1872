#pragma once

#include "base/geometry.h"
#include "data/dungeons/dungeon_records.h"
#include "data/modes/irregular_records.h"
#include "data/table.h"
#include "features/irregular/infiltrate.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "ui/filters/filter_result.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CCharacterData;
class CInfiltrateNodeItem;
class CUIAdventureDungeonRewardInfoPopup;
class CUICharacterListScrollView;
class CUICharacterThumbnail;
class CUIItemThumbnailSlot;
class Image;
class RectTransform;
class Text;

/// One erosion buff in force at a battle node, and whether a sanctum lifts it.
class CUIInfiltrateBattleBuffScrollCell : public CUIReuseCell<CInfiltrateBuffUIData> {
public:
    /// What the row reads, by whether a sanctum has lifted the buff or could.
    static std::string BuffText(const CInfiltrateBuffUIData& buff);

private:
    void UpdateContent(const CInfiltrateBuffUIData& buff) override;

    Handle<Image> m_ElemetIconImage;
    Handle<Text> m_BuffDescText;

    REFLECT(CUIInfiltrateBattleBuffScrollCell, m_ElemetIconImage, m_BuffDescText)
};

class CUIInfiltrateBattleBuffScrollView : public CUIReuseScrollView<CInfiltrateBuffUIData> {
    REFLECT(CUIInfiltrateBattleBuffScrollView)
};

/// A battle node, while the camera is on it: the dungeon, its element, its erosion and the antibody it costs, the
/// boss, the rewards with the day's bonus and the erosion buffs; from here the player picks the team.
class CUIInfiltrateBattleInfoPopup : public Behaviour {
public:
    void Open(Row<CIrregularInfiltrateNodeTemplet> node, int dungeonID, std::function<void()> onClose);
    bool IsShown() const { return GetNode()->IsActive(); }

    void OnClickClose();
    void OnClickInfoButton();
    void OnClickDungeonTeam();
    void OnClickRewardInfo();
    void OnClickBossInfo();

private:
    const CUIMonsterSlotData* Boss() const;

    Handle<Node> m_LeftInfoObject;
    Handle<Text> m_NameText;
    Handle<Text> m_ErosionRateText;
    Handle<Text> m_NeedAntiBodyText;
    Handle<CUICharacterThumbnail> m_BossThumbnail;
    Handle<Image> m_NodeElemetIconImage;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardItemThumbnailSlots;
    Handle<CUIInfiltrateBattleBuffScrollView> m_BuffScrollView;
    Handle<CUIAdventureDungeonRewardInfoPopup> m_RewardInfoPopup;
    Vec2 m_DefaultLocalPosition{-320, 110};
    std::function<void()> m_OnClose;
    Row<CIrregularInfiltrateNodeTemplet> m_NodeTemplet;
    Row<CDungeonTemplet> m_DungeonTemplet;
    std::vector<Shared<CUIMonsterSlotData>> m_Monsters;

    REFLECT(CUIInfiltrateBattleInfoPopup, m_LeftInfoObject, m_NameText, m_ErosionRateText, m_NeedAntiBodyText,
            m_BossThumbnail, m_NodeElemetIconImage, m_RewardItemThumbnailSlots, m_BuffScrollView,
            Optional(m_RewardInfoPopup), m_DefaultLocalPosition, OnClickClose, OnClickInfoButton, OnClickDungeonTeam,
            OnClickRewardInfo, OnClickBossInfo)
};

/// A chosen hero in the recovery panel.
class CUIInfiltrateAntiBodyRecoverySlotItem : public Behaviour {
public:
    void SetData(Shared<CCharacterData> character, std::function<void(int64_t)> onClick);
    void ShowEffect();
    void OnClickThisSlot();
    bool HasCharacter() const { return bool(m_Character); }

private:
    Handle<Node> m_EmptyObject;
    Handle<Node> m_SelectObject;
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    Handle<Text> m_RemainAntiBodyText;
    Handle<Node> m_EffectObject;
    std::function<void(int64_t)> m_OnClickSlotItem;
    Shared<CCharacterData> m_Character;

    REFLECT(CUIInfiltrateAntiBodyRecoverySlotItem, m_EmptyObject, m_SelectObject, m_CharacterThumbnail,
            m_RemainAntiBodyText, m_EffectObject, OnClickThisSlot)
};

/// Restores the antibody of the heroes the player picks: on a spring node, or with a serum from the shop.
class CUIInfiltrateAntiBodyRecoveryPopup : public Behaviour {
public:
    /// Without a node, a held serum pays for the recovery.
    void Open(Handle<CInfiltrateNodeItem> node, bool fromShop, std::function<void()> onClose);
    bool IsShown() const { return GetNode()->IsActive(); }
    bool IsFromShop() const { return m_bOpenShop; }

    void OnClickAction(int64_t uid);
    int EnterCountCharacterFunc(int64_t uid) const;
    void OnClickSort();
    void OnClickAuto();
    void OnClickConfirm();
    void OnClickClose();
    void InitSlotUI();
    void UpdateFilter();

    /// Never below zero.
    static int RecoveredAntiBody(int used, int recovery) { return std::max(0, used - recovery); }

    const std::vector<int64_t>& SelectedCharacterUIDs() const { return m_SelectCharacterUIDList; }
    size_t SlotCount() const { return m_RecoverySlotItems.size(); }

private:
    Routine CoRecoverAtNode(std::vector<std::string> uids);
    Routine CoRecoverWithItem(std::vector<std::string> uids);
    void Recover();

    Handle<RectTransform> m_SlotRootRectTransform;
    std::vector<Handle<CUIInfiltrateAntiBodyRecoverySlotItem>> m_RecoverySlotItems;
    Handle<CUICharacterListScrollView> m_ScrollView;
    Handle<Node> m_DimObject;
    Handle<Text> m_TitleText;
    bool m_bOpenShop = false;
    bool m_bSending = false;
    std::vector<int64_t> m_SelectCharacterUIDList;
    std::function<void()> m_OnClose;
    int m_nMaxAntiBody = 100;
    Handle<CInfiltrateNodeItem> m_NodeItem;
    int m_nRecoveryValue = 30;
    /// Kept with the panel, so that a filter chosen once holds at the next opening too.
    Shared<CFilterResult> m_FilterResult = MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER);
    Handle<Node> m_FilterOnObject;

    REFLECT(CUIInfiltrateAntiBodyRecoveryPopup, m_SlotRootRectTransform, m_RecoverySlotItems, m_ScrollView, m_DimObject,
            m_TitleText, m_FilterOnObject, OnClickSort, OnClickAuto, OnClickConfirm, OnClickClose)
};
