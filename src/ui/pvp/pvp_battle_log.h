#pragma once

#include "base/reflect.h"
#include "features/arena/match_data.h"
#include "ui/lists/reuse_scroll_view.h"

class CUIButton;
class CUICharacterThumbnail;
class CUIUserFrameItem;
class Image;
class Text;

/// One arena battle of the player: who, how it ended, the points it gave or took, the other side's team, and the
/// revenge of a defence that was lost.
class CUIPvpBattleLogScrollCell : public CUIReuseCell<WSPVPLogData> {
public:
    void UpdateContent(const WSPVPLogData& log) override;
    void Release() override;
    void OnClickRevenge();
    void OnClickCharacterInfo(int slot);

    /// Only a defence lost (the attacker won), not yet avenged, and against the same kind of match.
    static bool CanRevenge(const WSPVPLogData& log, bool playerAttacked);

    std::function<void(const WSPVPLogData&)> onClickRevenge;
    const WSPVPLogData& LogData() const { return m_PvpLogData; }

private:
    /// False when the computer's team has no row.
    bool SetNpcRow();
    void SetPlayerRow();
    void FillDeckThumbNail();
    std::string NameOf(const std::string& name, const std::string& uid) const;

    Handle<Node> m_AttackObj;
    Handle<Node> m_DefenseObj;
    Handle<Node> m_ChracterHideObj;
    Handle<Image> m_RankIconImage;
    Handle<Text> m_UserNameText;
    Handle<Text> m_UserPowerText;
    Handle<Text> m_GainPointText;
    Handle<Node> m_WinObj;
    Handle<Node> m_LoseObj;
    Handle<Node> m_DrawObj;
    Handle<CUIUserFrameItem> m_UserFrameItem;
    std::vector<Handle<CUICharacterThumbnail>> m_UserDeckThumbnails;
    Handle<CUIButton> m_RevengeButton;
    bool m_IsAttack = false;
    WSPVPLogData m_PvpLogData;
    CMatchData m_MatchData;

    REFLECT(CUIPvpBattleLogScrollCell, m_AttackObj, m_DefenseObj, m_ChracterHideObj, m_RankIconImage, m_UserNameText,
            m_UserPowerText, m_GainPointText, m_WinObj, m_LoseObj, m_DrawObj, m_UserFrameItem, m_UserDeckThumbnails,
            m_RevengeButton, OnClickRevenge, OnClickCharacterInfo)
};

class CUIPvpBattleLogScrollView : public CUIReuseScrollView<WSPVPLogData> {
public:
    std::function<void(const WSPVPLogData&)> OnClickRevenge;

protected:
    void InitializeCell(Handle<CUIReuseCell<WSPVPLogData>> cell) override;

    REFLECT(CUIPvpBattleLogScrollView)
};

/// The player's recent arena battles: the battle-log page of the arena, and the popup of the defences that are new
/// since the last look, which adds their sum.
class CUIPvpBattleLogPopup : public Behaviour {
public:
    struct DefenceSum {
        int Wins = 0;
        int Losses = 0;
        int Draws = 0;
        int Points = 0;
    };

    void Open(std::vector<WSPVPLogData> logs, bool isDefence);
    void Close();
    void OnClickClose() { Close(); }
    void OnClickRevenge(const WSPVPLogData& log);

    /// Newest first, as text; equal dates keep their order.
    static std::vector<WSPVPLogData> Ordered(std::vector<WSPVPLogData> logs);
    /// The battles seen from the player, whichever side they were on.
    static DefenceSum Sum(const std::vector<WSPVPLogData>& logs);
    static std::string GainText(int points);

    bool IsDefence() const { return m_bIsDenfence; }

protected:
    void OnCreated() override;

private:
    Handle<Node> m_EmptyObject;
    Handle<CUIPvpBattleLogScrollView> m_ScrollView;
    Handle<Text> m_DefenceWinLoseText;
    Handle<Text> m_DefenceGainPointText;
    bool m_bIsDenfence = false;

    REFLECT(CUIPvpBattleLogPopup, m_EmptyObject, m_ScrollView, Optional(m_DefenceWinLoseText),
            Optional(m_DefenceGainPointText), OnClickClose)
};
