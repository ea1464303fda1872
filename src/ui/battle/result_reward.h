#pragma once

#include "engine/scene/behaviour.h"
#include "player/messages/item_messages.h"
#include "ui/display/reward_info.h"
#include "ui/lists/reuse_scroll_view.h"

#include <cstdint>
#include <vector>

class CCharacterData;
class CTweenGroupPlayer;
class CUICharacterThumbnail;
class CUIItemThumbnailSlot;
class Image;
class Slider;
class Text;
struct CWebRES_DungeonComplete;

/// One reward of the result's list. It stays hidden until its turn, then shows the effect of its grade; masked and
/// converted lines turn into what they really are. A static cell (`m_NotEffect`) is never held back.
class CUIResultRewardScrollCell : public CUIReuseCell<Shared<CUIRewardInfo>> {
public:
    void UpdateContent(const Shared<CUIRewardInfo>& line) override;
    void Release() override;
    void SetActive(bool on);
    void GetReward();
    void SetRewardEffectActive(bool on);
    void ChangeReward();
    void ChangeRewardStayEffectActive();
    void ShowRewardEffect();
    Handle<Node> GetRewardEffectObject() const;
    void ShowConvertEffect(ITEM_CONVERT_TYPE type);

    const Shared<CUIRewardInfo>& RewardInfo() const { return m_RewardInfo; }
    bool IsOpen() const { return m_isOpen; }

    /// The item grade, or the basic stars of a character or piece.
    int RewardEffectType = 0;

private:
    void DrawSlot(CUIRewardInfo& line, bool first, bool daily);

    Handle<Node> m_Root;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Node> m_EffectObj;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;  ///< "Get".
    bool m_NotEffect = false;
    bool m_isOpen = false;
    Shared<CUIRewardInfo> m_RewardInfo;
    std::vector<Handle<Node>> m_EffectObjects;
    Handle<Node> m_EffectObjectDissolve;
    Handle<Node> m_EffectObjectSell;
    std::vector<Handle<Node>> m_SubOptionTopLevelEffectObjects;  ///< By equipment grade less one.
    REWARD_EQUIP_GRADE m_eRewardEquipGrade = REWARD_EQUIP_GRADE::NONE;

    REFLECT(CUIResultRewardScrollCell, m_Root, m_ItemThumbnailSlot, Optional(m_EffectObj), Optional(m_TweenGroupPlayer),
            m_NotEffect, m_EffectObjects, Optional(m_EffectObjectDissolve), Optional(m_EffectObjectSell),
            m_SubOptionTopLevelEffectObjects)
};

/// The rewards of a result (or of a run) in a recycling list, revealed one by one and then changed.
class CUIResultRewardScrollView : public CUIReuseScrollView<Shared<CUIRewardInfo>> {
public:
    void SetData(Entries entries, bool fillEmpty = false, bool reset = true) override {
        CUIReuseScrollView::SetData(std::move(entries), fillEmpty, reset);
    }
    using CUIReuseScrollView::SetData;

    Routine TweenItem();
    Routine ChangeItem();
    void ChangeItemShowEffect(ITEM_CONVERT_TYPE type);
    void ChangeItemImmediately();
    void ShowEffect(int startIndex);

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CUIRewardInfo>>> cell) override {
        CUIReuseScrollView::InitializeCell(cell);
    }

private:
    Handle<CUIResultRewardScrollCell> CellOf(int index) const;

    REFLECT(CUIResultRewardScrollView)
};

/// A team member's tile on the reward page: its gauge fills from before the battle to now, through level-ups.
class CUICharacterLevelCtr : public Behaviour {
public:
    void SetData(const Shared<CCharacterData>& character, int addLevel, int addExp);
    Routine SetResult(int addLevel, int addExp, bool isMax);
    void SetResultlevelTotalMax();

private:
    Handle<CUICharacterThumbnail> m_ThumbnailSlot;
    Handle<Slider> m_ExpGageSlider;
    Handle<Node> m_LevelUpObj;
    Handle<Node> m_MaxLevelObj;
    int m_nResultExp = 0;
    int m_nResultLevel = 0;
    RoutineHandle m_CoResult;

    REFLECT(CUICharacterLevelCtr, m_ThumbnailSlot, m_ExpGageSlider, m_LevelUpObj, m_MaxLevelObj)
};

/// The result's second page: the team's level gauges fill, then the rewards are revealed.
class CUIResultReward : public Behaviour {
public:
    Routine CoResultReward(Shared<CWebRES_DungeonComplete> answer);
    void Open();
    void Close();
    Routine SetCharacterResult(Shared<CWebRES_DungeonComplete> answer);
    Routine SetRepeatLvCheckCharacterResult(Shared<CWebRES_DungeonComplete> answer);
    Routine SetRewardItem(Shared<CWebRES_DungeonComplete> answer);
    static RewardInfoList CreatePopupRewardInfos(const RewardInfoList& lines);

private:
    Routine FillLevelGauges(Shared<CWebRES_DungeonComplete> answer, bool checkMaxLevel);

    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;  ///< "Character", "Level".
    Handle<Node> m_Root;
    Handle<Text> m_LevelText;
    Handle<Text> m_CurrentExpText;
    Handle<Text> m_NextExpText;
    Handle<Image> m_ExpGaugeImage;
    Handle<Node> m_LevelUpObj;
    std::vector<Handle<CUICharacterLevelCtr>> m_LevelThumbnails;
    Handle<CUIResultRewardScrollView> m_ScrollView;

    REFLECT(CUIResultReward, m_TweenGroupPlayer, m_Root, m_LevelText, m_CurrentExpText, m_NextExpText, m_ExpGaugeImage,
            m_LevelUpObj, m_LevelThumbnails, m_ScrollView)
};
