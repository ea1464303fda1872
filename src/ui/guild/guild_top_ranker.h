#pragma once

#include "base/reflect.h"
#include "engine/scene/routine.h"
#include "engine/ui/pointer.h"
#include "net/wire/guild_records.h"
#include "ui/framework/window.h"

#include <string>
#include <vector>

class Text;

/// The caption and value of a raid rank, "-" for none: "Guild rank Rank 2", or "-" alone when `captionWhenNone` is
/// empty.
std::string GuildRaidRankLine(const std::string& caption, int rank, bool captionWhenNone);
/// The stand a collider's name chooses: the first of "1st", "2nd" and "3rd" that it holds, or -1.
int GuildTopRankerSlotOf(const std::string& colliderName);

/// The room of the raid's best members: their names over the stands, the guild's and the player's own rank, and the
/// crystal whose blessing the guild's rank earns, taken once a season by a tap.
class CUIGuildTopRanker : public CUIWindow, public ClickHandler {
public:
    /// Lights the crystal, asks for the best members and opens the room on the answer.
    void Open();
    void OnClickGetBuffButton();
    void OnClickBuffInfoButton();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    /// A tap that reaches the room itself: a ray into the scene finds the crystal or the stand that was touched.
    void OnPointerClick(const PointerEvent& event) override;

    const std::vector<WSGuildRaidMemberRankingData>& MemberRankingList() const { return m_MemberRankingList; }

protected:
    void OnOpen() override;
    void LateUpdate() override;

private:
    static Routine CoOpen();
    Routine CoGetBuff();
    void SetRanking(const std::vector<WSGuildRaidMemberRankingData>& rankers, int myRank);
    void PlaceLabels();

    std::vector<Handle<Text>> m_RankerInfoTexts;
    std::vector<Handle<Text>> m_RankerLicenceTitleTexts;
    Handle<Text> m_GuildRankingText;
    Handle<Text> m_MyRankingText;
    Handle<Node> m_GetBuffButtonTransform;
    Handle<Node> m_RedDot;
    float m_GetBuffBtnOffsetHeight = 0.5f;
    std::vector<WSGuildRaidMemberRankingData> m_MemberRankingList;
    bool m_bTaking = false;

    REFLECT(CUIGuildTopRanker, m_RankerInfoTexts, m_RankerLicenceTitleTexts, m_GuildRankingText, m_MyRankingText,
            m_GetBuffButtonTransform, m_RedDot, m_GetBuffBtnOffsetHeight, OnClickGetBuffButton, OnClickBuffInfoButton)
};
