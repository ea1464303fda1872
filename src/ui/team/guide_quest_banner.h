#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/mission_enums.h"
#include "engine/scene/behaviour.h"

#include <optional>
#include <string>
#include <vector>

class CMissionTaskData;
class Image;
class Text;
struct CDungeonTemplet;

/// The player's current growth guide quest of one content line: its title, a mark while a reward waits, a shortcut to
/// where the quest is done and a button that claims the reward.
class CUIGuideQuestBanner : public Behaviour {
public:
    static constexpr int SUBSTRING_LENGTH = 16;

    /// Chooses the chapter and quest of the line and draws them; a given title replaces the quest's.
    void SettingData(MISSION_CATEGORY_SUB_TYPE category, std::optional<std::string> title = std::nullopt);
    void ExpandRewardUI();

    void OnClickGuideQuestButton() { MoveToMission(); }
    void OnClickShortCutButton();
    void OnClickRewardButton();

    /// The first characters of a quest title, with an ellipsis for the rest.
    static std::string ShortTitle(const std::string& title);

    int CurrentChapterGroupID() const { return m_nCurrentChapterGroupID; }
    const Shared<CMissionTaskData>& CurrentGuideQuest() const { return m_nCurrentGuideQuest; }

private:
    void MoveToMission();
    Routine GetReward();

    Handle<Text> m_TitleText;
    Handle<Node> m_RedDot;
    Handle<Node> m_NormalEffect;
    Handle<Node> m_NoticeEffect;
    Handle<Node> m_Shortcut;
    Handle<Node> m_Reward;
    Handle<Node> m_RectTransformBG;
    Handle<Image> m_IconImage;
    MISSION_CATEGORY_SUB_TYPE m_eCategorySubType = MISSION_CATEGORY_SUB_TYPE::NONE;
    Shared<CMissionTaskData> m_nCurrentGuideQuest;
    int m_nCurrentChapterGroupID = 0;

    REFLECT(CUIGuideQuestBanner, m_TitleText, Optional(m_RedDot), Optional(m_NormalEffect), Optional(m_NoticeEffect),
            m_Shortcut, m_Reward, Optional(m_RectTransformBG), Optional(m_IconImage), OnClickGuideQuestButton,
            OnClickShortCutButton, OnClickRewardButton)
};

/// The guide quest banners of one screen; it shows the one of the content line that fits a dungeon or a category.
class CUIGuideQuestGroup : public Behaviour {
public:
    void HideAll();
    /// `NONE` hides them all.
    void SetByCategory(MISSION_CATEGORY_SUB_TYPE category);
    void SetByDungeon(Row<CDungeonTemplet> dungeon);

private:
    std::vector<Handle<CUIGuideQuestBanner>> m_Banners;

    REFLECT(CUIGuideQuestGroup, m_Banners)
};
