#pragma once

#include "base/reflect.h"
#include "data/guild/guild_records.h"
#include "data/table.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CUICharacterThumbnail;
class CUIGeisThumbnail;
class CUIItemThumbnailSlot;
class Image;
class Slider;
class Text;

namespace GuildRaidRules {
/// How the grades of a boss show for the grade it stands at: those below are cleared, the rest only once the boss is
/// down; the step bar stands at the grades cleared, at least at 1.
struct GradeSteps {
    std::vector<bool> Cleared;
    int Step = 1;
};
GradeSteps LevelSteps(const RowList<CGuildRaidGradeTemplet>& ordered, int shownGrade, bool isClear);
/// The grades of one boss of a season, lowest first.
RowList<CGuildRaidGradeTemplet> GradesOf(int seasonID, GuildRaidBossType group);
}  // namespace GuildRaidRules

/// One grade of a sub boss: its clear reward and the geis that its kill gives, marked once cleared.
class CUIGuildRaidLevelReward : public Behaviour {
public:
    void SetData(const CGuildRaidGradeTemplet& grade, bool cleared);

private:
    Handle<Node> m_Root;
    Handle<Node> m_StepImage;
    Handle<Text> m_GradeText;
    Handle<CUIItemThumbnailSlot> m_ClearRewardItem;
    std::vector<Handle<CUIGeisThumbnail>> m_GeisThumbnails;

    REFLECT(CUIGuildRaidLevelReward, m_Root, m_StepImage, m_GradeText, m_ClearRewardItem, m_GeisThumbnails)
};

/// Every grade of a sub boss with its rewards, the cleared ones marked.
class CUIGuildRaidLevelRewardPopup : public PopupWindow {
public:
    void Open(int guildRaidGradeID, bool isClear);
    void OnClickClose() { Close(); }

protected:
    void OnOpen() override;

private:
    Handle<Slider> m_StepSlider;
    std::vector<Handle<CUIGuildRaidLevelReward>> m_LevelRewards;
    Row<CGuildRaidGradeTemplet> m_GuildRaidGradeTemplet;
    bool m_IsClearBoss = false;

    REFLECT(CUIGuildRaidLevelRewardPopup, m_StepSlider, m_LevelRewards, OnClickClose)
};

/// A grade of the main boss: its health and the points for finishing it, the grade now fought marked.
class CUIGuildRaidBossLevelScrollCell : public CUIReuseCell<Row<CGuildRaidGradeTemplet>> {
public:
    void UpdateContent(const Row<CGuildRaidGradeTemplet>& grade) override;
    /// The grade's boss, whole, without its battle power.
    void OnClickMainBoss();

private:
    Handle<Node> m_CurrentLevelImage;
    Handle<Text> m_GradeText;
    Handle<CUICharacterThumbnail> m_MainBossThumbnail;
    Handle<Node> m_PlayingImage;
    Handle<Text> m_HPText;
    Handle<Text> m_PointText;
    Handle<Node> m_ClearImage;
    Row<CGuildRaidGradeTemplet> m_GuildRaidGradeTemplet;

    REFLECT(CUIGuildRaidBossLevelScrollCell, m_CurrentLevelImage, m_GradeText, m_MainBossThumbnail, m_PlayingImage,
            m_HPText, m_PointText, m_ClearImage, OnClickMainBoss)
};

class CUIGuildRaidBossLevelScrollView : public CUIReuseScrollView<Row<CGuildRaidGradeTemplet>> {
    REFLECT(CUIGuildRaidBossLevelScrollView)
};

/// The main boss's grades of the season, centred on the grade now fought.
class CUIGuildRaidBossLevelInfoPopup : public PopupWindow {
public:
    void Open() { OpenUI(); }
    void OnClickClose() { Close(); }

protected:
    void OnOpen() override;

private:
    Handle<Text> m_TitleText;
    Handle<CUIGuildRaidBossLevelScrollView> m_ScrollView;

    REFLECT(CUIGuildRaidBossLevelInfoPopup, m_TitleText, m_ScrollView, OnClickClose)
};

/// A raid boss to enter, with its health, level and element, and the way to the attacks on it. No screen places it
/// yet.
class CUIGuildRaidBossEnterItem : public Behaviour {
public:
    using SlotAction = std::function<void(int)>;

    void SetData(int nRaidSlotID, SlotAction onClickEnter, SlotAction onClickBattleHistory);
    void OnClickEnterButton();
    void OnClickBattleHistoryButton();

private:
    Handle<Image> m_CurrentHpRateImage;
    Handle<Image> m_BoosThumbnailImage;
    Handle<Image> m_BoosElementTypeIconImage;
    Handle<Text> m_NormalLevelNameText;
    Handle<Text> m_DieLevelNameText;
    Handle<Text> m_NormalHPText;
    Handle<Text> m_DieHPText;
    SlotAction m_OnClickEnter;
    SlotAction m_OnClickBattleHistory;
    int m_RaidSlotID = 0;

    REFLECT(CUIGuildRaidBossEnterItem, m_CurrentHpRateImage, m_BoosThumbnailImage, m_BoosElementTypeIconImage,
            m_NormalLevelNameText, m_DieLevelNameText, m_NormalHPText, m_DieHPText, OnClickEnterButton,
            OnClickBattleHistoryButton)
};
