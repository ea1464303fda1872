/*
 * Declares the list of past leagues: a panel that owns a scroll view, whose recycled cells each
 * show one shared group of rankers.
 */
#pragma once

#include "base/reflect.h"
#include "features/arena/ranking_data.h"
#include "ui/lists/reuse_scroll_view.h"

class CUIUserFrameItem;
class Image;
class Text;

/// One past league and its top rankers.
class CUIPvpLeagueLegendScrollCell : public CUIReuseCell<Shared<CPVPHonorGroup>> {
public:
    // A null group leaves the cell untouched, while a league missing from the tables hides it.
    void UpdateContent(const Shared<CPVPHonorGroup>& group) override;
    void Release() override;

private:
    Handle<Image> m_LeagueIcon;
    Handle<Text> m_LeagueText;
    Handle<Text> m_LeagueTime;
    // The three lists run in parallel: the same index in each belongs to one ranker.
    std::vector<Handle<Text>> m_UserName;
    std::vector<Handle<Text>> m_RankText;
    std::vector<Handle<CUIUserFrameItem>> m_UserFrameItem;

    REFLECT(CUIPvpLeagueLegendScrollCell, Optional(m_LeagueIcon), m_LeagueText, Optional(m_LeagueTime), m_UserName,
            m_RankText, m_UserFrameItem)
};

class CUIPvpLeagueLegendScrollView : public CUIReuseScrollView<Shared<CPVPHonorGroup>> {
    REFLECT(CUIPvpLeagueLegendScrollView)
};

/// The hall of honour: the top rankers of past leagues, the latest first.
class CUIPvpLeagueLegend : public Behaviour {
public:
    // Rows keep the order in which the caller passes the groups; nothing is sorted here.
    void Open(std::vector<Shared<CPVPHonorGroup>> groups);
    void Close() { GetNode()->SetActive(false); }

private:
    Handle<CUIPvpLeagueLegendScrollView> m_ScrollView;
    Handle<Node> m_EmptyObject;

    REFLECT(CUIPvpLeagueLegend, m_ScrollView, m_EmptyObject)
};
