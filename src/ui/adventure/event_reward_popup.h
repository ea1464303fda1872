#pragma once

#include "base/reflect.h"
#include "data/enums/dungeon_enums.h"
#include "engine/scene/behaviour.h"
#include "ui/framework/window.h"

#include <string>
#include <vector>

class CUICharacterThumbnail;
class CUIItemThumbnailSlot;
class Image;
class Text;

/// One boss of a newly opened challenge: its portrait, class, element and names, tagged as a phase or a challenge.
class CUIEVentRewardBossInfoUI : public Behaviour {
public:
    void UpdateUI(int characterID);
    void UpdateTagUI(DUNGEON_MODE mode, int index);

private:
    Handle<CUICharacterThumbnail> m_BossIcon;
    Handle<Image> m_ClassIconImage;
    Handle<Image> m_ElementIconImage;
    Handle<Text> m_NameText;
    Handle<Text> m_NickNameText;
    Handle<Node> m_WorldBossTag;
    Handle<Text> m_WorldBossTagName;
    Handle<Node> m_ChallengeTag;

    REFLECT(CUIEVentRewardBossInfoUI, m_BossIcon, m_ClassIconImage, m_ElementIconImage, m_NameText, m_NickNameText,
            m_WorldBossTag, m_WorldBossTagName, m_ChallengeTag)
};

/// Announces that the joint challenge or the world boss is open: its period and time left, its bosses and what
/// taking part gives. It stays away for three days once dismissed, or for the day once entered from.
class CUIEventRewardPopup : public PopupWindow {
public:
    void Open(DUNGEON_MODE mode);
    void OnClickOKButton();
    void OnClickDungeonEnter();

    /// The key that holds until when the popup of that mode stays hidden for the signed-in player.
    static std::string PrefKey(DUNGEON_MODE mode);
    /// Whether the popup of that mode may show now.
    static bool IsDue(DUNGEON_MODE mode);

protected:
    void OnOpen() override;

private:
    std::vector<int> BossIDs() const;
    void Hide(DateTime until);

    Handle<Text> m_Title;
    Handle<Text> m_PlayTime;
    Handle<Node> m_ParentBossInfo;
    Handle<CUIEVentRewardBossInfoUI> m_OriginBossInfo;
    std::vector<Handle<CUIEVentRewardBossInfoUI>> m_BossInfoList;
    Handle<Node> m_ParentRewardItem;
    Handle<CUIItemThumbnailSlot> m_OriginRewardItem;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardItemList;
    DUNGEON_MODE m_DungeonMode = DUNGEON_MODE::DM_WORLD_BOSS;
    int m_EventBossDungeonID = 0;

    REFLECT(CUIEventRewardPopup, m_Title, m_PlayTime, m_ParentBossInfo, m_OriginBossInfo, m_BossInfoList,
            m_ParentRewardItem, m_OriginRewardItem, m_RewardItemList, OnClickOKButton, OnClickDungeonEnter)
};
