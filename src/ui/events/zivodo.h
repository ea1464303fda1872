#pragma once

#include "engine/scene/routine.h"
#include "ui/framework/window.h"

#include <string>
#include <vector>

class CUIAnniversaryFestivalBingo;
class CUIToggleGroup;
class CUIZivodoDemiMission;
class CUIZivodoHeritage;
class Image;
class RawImage;
class Text;
struct CDungeonPVEGroupTemplet;
struct CRewardViewTemplet;

/// The festival's bingo tab holds the bingo view itself; this page has nothing of its own.
class CUIZivodoBingo : public Behaviour {
    REFLECT(CUIZivodoBingo)
};

/// The festival dungeon: the set options its equipment can carry, its daily bonus left, and the way in.
class CUIZivodoDungeon : public Behaviour {
public:
    void Open();
    void OnClickEnterDungeon();
    void OnClickRewardInfoWeapon();
    void OnClickRewardInfoAccessory();
    void OnClickRewardInfoArmor();

    /// The distinct option icons of the rows, in first-seen order.
    static std::vector<std::string> OptionIconNames(const RowList<CRewardViewTemplet>& rows);

private:
    void SetOptionIcons(const RowList<CRewardViewTemplet>& rows, const std::vector<Handle<Image>>& images);
    void OpenRewardInfo(int itemSubType);

    std::vector<Handle<Image>> m_WeaponOptionIconImages;
    std::vector<Handle<Image>> m_AccessaryOptionIconImages;
    std::vector<Handle<Image>> m_ArmorOptionIconImages;
    Handle<Text> m_RemainRewardCount;
    Row<CDungeonPVEGroupTemplet> m_PVEGroupTemplet;

    REFLECT(CUIZivodoDungeon, m_WeaponOptionIconImages, m_AccessaryOptionIconImages, m_ArmorOptionIconImages,
            m_RemainRewardCount, OnClickEnterDungeon, OnClickRewardInfoWeapon, OnClickRewardInfoAccessory,
            OnClickRewardInfoArmor)
};

/// The festival: its bingo, the demiurge contract, its dungeon and the heritage, one tab each with a red dot. It
/// sends the player back to the lobby once the festival is over.
class CUIZivodoMain : public CUIWindow {
public:
    enum class MAIN_MENU { BINGO = 0, DEMI_MISSION = 1, DUNGEON = 2, STMINA_MISSION = 3 };

    void Open(int value);
    void OnToggle(int index);
    void UpdateTopMenu(MAIN_MENU page);
    void TopMenuInitDungeon() { UpdateTopMenu(MAIN_MENU::DUNGEON); }
    void NotiUpdate();
    void NotiUpdateBingo();
    void NotiUpdateDemiMission();
    void NotiUpdateDungeon();
    void NotiUpdateHeritageMission();
    MAIN_MENU CurrentPage() const { return m_eMainMenu; }

    /// The page that an opening with that value shows.
    static MAIN_MENU PageOf(int value, bool attendedToday);

protected:
    void OnOpen() override;
    void OnClose() override;
    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

private:
    void SetNoti(MAIN_MENU page, bool on);
    Routine TimmeChecker();
    Routine CoFestivalOver();
    // The bingo, dungeon and heritage tabs wait in templates of their own and are made when first chosen
    // (`MakePart`); until then their fields are null.
    Handle<CUIAnniversaryFestivalBingo> Bingo();
    Handle<CUIZivodoDungeon> Dungeon();
    Handle<CUIZivodoHeritage> Heritage();

    Handle<CUIToggleGroup> m_MainToggleGroup;
    Handle<CUIAnniversaryFestivalBingo> m_Bingo;
    Handle<CUIZivodoDemiMission> m_DemiMission;
    Handle<CUIZivodoDungeon> m_Dungeon;
    Handle<CUIZivodoHeritage> m_Heritage;
    std::vector<Handle<Node>> m_NotiObjects;
    Handle<RawImage> m_BGImage;
    std::vector<std::string> m_BGTextures;
    RoutineHandle m_CoBackground;
    MAIN_MENU m_eMainMenu = MAIN_MENU::DEMI_MISSION;
    int m_nValue = 0;
    RoutineHandle m_CoTimmeChecker;

    REFLECT(CUIZivodoMain, m_MainToggleGroup, m_DemiMission, m_NotiObjects, m_BGImage, m_BGTextures, OnToggle)
};
