#pragma once

#include "ui/controls/character_pictures.h"
#include "ui/framework/window.h"

#include <vector>

class Text;

/// The screen laid over the remains board while a floor is played: the boxes, keys and explored cells counted, the
/// team's faces with their health and power, and the floor's name with the level of the room the team is in.
class CUIRemainMap : public CUIWindow {
public:
    /// `bNew` on the first entry into the floor. The board goes on from the play's own node, not `nContinueNode`.
    void Open(int nFloorID, bool bNew, int nContinueNode);

    /// Redraws the counters and the team's power.
    void RefashUI();
    /// The loop floor's clear check (its weekly reward, or a new start), made once a visit: the last rare box and the
    /// counters that follow it both ask. True when the weekly reward was offered.
    bool CheckLoopClear();
    void UpdateNodeCount(int visited);
    /// The floor's name with the level of the room: a storey above ground, a basement below it.
    void ChangeTitle(int localFloor);
    void UpdateChracterHp();
    void SetCharacterFace(int slot, int64_t characterUID);
    /// Health in hundred-thousandths of the whole.
    void SetCharacterHp(int slot, int hp);
    void ShowOpenedDoor();
    /// Lights the laser door's lights of those indexes.
    void ShowOpenedLaserDoor(const std::vector<int>& lights);
    void StartFloorScenario();
    /// Offers to skip a loop floor that the team has outgrown.
    void CheckSkipLoopFloor();
    void MoveToCellBySkip(bool yes);

    void OnClickFindCharacter();
    void OnClickTeamInfo();
    void OnClickRemainInfo();
    void OnClickArtifactInfo();
    void OnClickNormalBoxIcon();
    void OnClickRareBoxIcon();

    int CurrentFloorID() const { return m_nCurrentAreaID; }
    /// "0%" for a fallen hero; otherwise tenths of a percent, and never less than 0.1% for one alive.
    static std::string HpText(int hp);

protected:
    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    void OnLoad() override;
    void OnOpen() override;
    void OnClose() override;

private:
    Routine PlayOpenDoor(Handle<Node> mark);
    Routine LoadBoard();
    std::string FloorName() const;

    Handle<Text> m_NormalBoxCountText;
    Handle<Text> m_RareBoxCountText;
    Handle<Text> m_KeyCountText;
    Handle<Text> m_NodeCountText;
    std::vector<Handle<Node>> m_TeamCharacterList;
    std::vector<Handle<Text>> m_TeamHpTextList;
    Handle<Text> m_TeamBattlePowerText;
    Handle<Node> m_OpenedDoorObj;
    Handle<Node> m_OpenedLaserDoorObj;
    std::vector<Handle<Node>> m_LaserDoorBlueEffecs;
    std::vector<Handle<CUIFaceIcon>> m_TeamFaceIconList;
    std::vector<Handle<Node>> m_TeamFaceDimList;
    std::vector<Handle<Node>> m_TeamFaceRootList;
    int m_nCurrentAreaID = 0;
    int m_nContinueNodeID = 0;
    bool m_bNew = false;
    bool m_bClearChecked = false;
    int m_nMaxNodeCount = 0;

    REFLECT(CUIRemainMap, m_NormalBoxCountText, m_RareBoxCountText, m_KeyCountText, m_NodeCountText,
            m_TeamCharacterList, m_TeamHpTextList, m_TeamBattlePowerText, Optional(m_OpenedDoorObj),
            Optional(m_OpenedLaserDoorObj), Optional(m_LaserDoorBlueEffecs), OnClickFindCharacter, OnClickTeamInfo,
            OnClickRemainInfo, OnClickArtifactInfo, OnClickNormalBoxIcon, OnClickRareBoxIcon)
};
