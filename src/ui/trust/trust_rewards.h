#pragma once

#include "base/pointers.h"
#include "base/reflect.h"
#include "data/table.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Animator;
class CCharacterData;
class CUIIllust;
class CUIItemThumbnailSlot;
class CTweenGroupPlayer;
class RectTransform;
class Text;
struct CBuffTemplet;
struct CTrustRewardTemplet;

/// The kinds of things that a trust level opens.
REFLECT_ENUM(TrustRewardType, int, TRT_EMOTION = 1, TRT_VOICE = 2, TRT_AFFINITY = 3, TRT_STAT = 4,
             TRT_COMMUNICATION = 5)

namespace TrustRewards {

struct StatSum {
    int Atk = 0;
    int Def = 0;
    int HP = 0;
};

/// What the stat buffs of those levels add up to.
StatSum StatsOf(const RowList<CTrustRewardTemplet>& rows);

/// The hero's reward rows of the levels above `oldLevel` up to `newLevel`.
RowList<CTrustRewardTemplet> Between(const CCharacterData& character, int oldLevel, int newLevel);

}  // namespace TrustRewards

/// The hero's picture after a trust level-up, with the levels before and after and what the levels between add to
/// its stats. The windows wait for its opening to play; the opener hears once that it closed.
class CUITrustRewardPopup : public PopupWindow, public IWindowResult<bool> {
public:
    static constexpr int MAX_LEVEL = 100;

    Shared<WindowResult<bool>> Open(int64_t characterUID, int oldLevel, int newLevel,
                                    std::function<void()> endAction = nullptr);
    void RefreshContents();
    /// The premium stat buffs of the levels gained.
    RowList<CBuffTemplet> GetRewardBuffTemplets(const CCharacterData& character) const;

    void Close() override;

protected:
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void UpdateLevelTexts();
    void UpdateDescriptionText();
    void UpdateStatTexts();
    Routine CoWaitOpening();

    Handle<Animator> m_RewardAnimator;
    Handle<Text> m_OldLevelText;
    Handle<Text> m_NewLevelText;
    Handle<RectTransform> m_IllustParentTransform;
    std::vector<Handle<Node>> m_StatObjects;
    std::vector<Handle<Text>> m_StatTexts;
    Handle<CUIIllust> m_Illust;
    std::function<void()> m_EndAction;
    int64_t m_nCharacterUID = 0;
    int m_nOldLevel = 0;
    int m_nNewLevel = 0;
    Handle<Text> m_StartLevelText;
    Handle<Text> m_EndLevelText;
    Handle<Text> m_DescText;
    Handle<Node> m_StatRootObject;
    bool m_bRuntimeBound = false;
    bool m_bWindowsLocked = false;

    // The level badges, the description and the stat block are optional parts of a template: they are found by name
    // at the first opening after a release.
    void BindRuntimeParts();

    REFLECT(CUITrustRewardPopup, Optional(m_RewardAnimator), m_OldLevelText, m_NewLevelText, m_IllustParentTransform,
            m_StatObjects, m_StatTexts)
};

/// One level of the reward table.
struct CTrustRewardScrollData {
    Row<CTrustRewardTemplet> m_Templet;
    int m_nTrustLevel = 0;
    bool m_bTargetLevel = false;
    std::function<void(const Shared<CTrustRewardScrollData>&)> m_OnClickRewardInfo;
    TrustRewardType m_eTouchTrustRewardType{};
    Handle<Node> m_TouchObject;
};

class CUITrustRewardInfoScrollCell : public CUIReuseCell<Shared<CTrustRewardScrollData>> {
public:
    void UpdateContent(const Shared<CTrustRewardScrollData>& row) override;
    void Release() override;
    void OnClickRewardInfo(int kind);

private:
    Handle<Node> KindObject(TrustRewardType kind) const;

    std::vector<Handle<Node>> m_LevelObjects;
    std::vector<Handle<Text>> m_LevelTexts;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Node> m_ConditionEmotionObject;
    Handle<Node> m_ConditionVoiceObject;
    Handle<Node> m_AffinityObject;
    Handle<Node> m_StatObject;
    Handle<Node> m_CommunicationObject;
    Handle<Node> m_DimdObject;
    Handle<Node> m_OnObject;
    Shared<CTrustRewardScrollData> m_RewardData;

    REFLECT(CUITrustRewardInfoScrollCell, m_LevelObjects, m_LevelTexts, m_ItemThumbnailSlot, m_ConditionEmotionObject,
            m_ConditionVoiceObject, m_AffinityObject, m_StatObject, m_CommunicationObject, m_DimdObject, m_OnObject,
            OnClickRewardInfo)
};

class CUITrustRewardInfoScrollView : public CUIReuseScrollView<Shared<CTrustRewardScrollData>> {
    REFLECT(CUITrustRewardInfoScrollView)
};

/// What one kind of reward of one level holds.
class CUITrustRewardInfoTooltip : public Component {
public:
    void Open(TrustRewardType kind, const Row<CTrustRewardTemplet>& row);
    void OnClickClose();

    static std::string GetTypeName(TrustRewardType kind);
    static std::string GetTypeDesc(TrustRewardType kind, const Row<CTrustRewardTemplet>& row);

private:
    Handle<Text> m_LevelText;
    Handle<Text> TitleText;
    Handle<Text> DescText;

    REFLECT(CUITrustRewardInfoTooltip, m_LevelText, TitleText, DescText, OnClickClose)
};

/// The selected hero's trust road: every reward level with what it opens, the next one marked, those reached dimmed,
/// and the stats that the reached levels add.
class CUITrustRewardInfoPopup : public PopupWindow {
public:
    void Open() { OpenUI(); }
    void OnClickRewardInfo(const Shared<CTrustRewardScrollData>& row);

    const std::vector<Shared<CTrustRewardScrollData>>& Rows() const { return m_RewardDataList; }

    void Close() override;

protected:
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<CUITrustRewardInfoScrollView> m_RewardScrollView;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<CUITrustRewardInfoTooltip> m_RewardInfoTooltip;
    Handle<Text> m_AtkStatText;
    Handle<Text> m_DefStatText;
    Handle<Text> m_HPStatText;
    std::vector<Shared<CTrustRewardScrollData>> m_RewardDataList;

    REFLECT(CUITrustRewardInfoPopup, m_ItemThumbnailSlot, m_RewardScrollView, m_TweenGroupPlayer, m_RewardInfoTooltip,
            m_AtkStatText, m_DefStatText, m_HPStatText)
};
