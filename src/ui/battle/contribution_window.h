#pragma once

#include "engine/scene/behaviour.h"
#include "ui/framework/window_result.h"
#include "ui/lists/reuse_scroll_view.h"

#include <cstdint>
#include <tuple>
#include <vector>

class CCharacterData;
class CStatistic;
class CTweenGroupPlayer;
class CUICharacterThumbnail;
class CUIToggleGroup;
class Slider;
class Text;

/// Which bars a row shows: all three, or one of dealt, taken and healed.
REFLECT_ENUM(CONTRIBUTION_TAB_TYPE, int, ALL, ATK, DEF, HEAL)

/// The whole team's damage dealt, damage taken and healing.
using ContributionTotals = std::tuple<int64_t, int64_t, int64_t>;

/// One unit's row: a bar for each measure against the team's total, and its own figure.
class CUIContributionCtr : public Behaviour {
public:
    /// One measure; its length is the unit's share, its text the unit's own figure.
    struct ContributionSlider {
        void SetValue(float value, float maxValue);
        void StartTween(Handle<Object> owner);
        void InitUI();
        void SetActive(bool on);
        void Release();

        Handle<Node> m_Root;
        Handle<Slider> m_Slider;
        Handle<Text> m_ValueText;
        float m_fValue = 0;
        float m_fMaxValue = 0;

        REFLECT(ContributionSlider, m_Root, m_Slider, m_ValueText)
    };

    void SetData(const Shared<CCharacterData>& character, const CStatistic& stat, const ContributionTotals& total,
                 bool showAnimation);
    void Open(int tab);
    void Close();
    void Release();

    Handle<Node> m_ThumbnailParent;
    std::vector<ContributionSlider> m_ContributionSliders;  ///< Dealt, taken, healed.

private:
    Handle<CUICharacterThumbnail> m_Thumbnail;
    bool m_bShowAnimation = false;

    REFLECT(CUIContributionCtr, m_ThumbnailParent, m_ContributionSliders)
};

/// A breakdown of what each member of the team did, counted up when it opens. A panel inside a result window.
class CUIContribution : public Behaviour, public IWindowResult<> {
public:
    Shared<WindowResult<>> Open();
    void OnClickTab(int tab);
    void OnClickClose() { Close(); }
    void Close();
    void SetData();
    void Release();

private:
    std::vector<Handle<CUIContributionCtr>> m_ContributionCtrs;
    Handle<CUIToggleGroup> m_ToggleGroup;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;  ///< "Open".

    REFLECT(CUIContribution, m_ContributionCtrs, m_ToggleGroup, m_TweenGroupPlayer, OnClickTab, OnClickClose)
};

/// One unit of the world boss's two teams.
struct CUIContributionScrollData {
    Shared<CCharacterData> m_CharData;
    Shared<CStatistic> _Stat;
    ContributionTotals m_TotalContribute{};
    CONTRIBUTION_TAB_TYPE m_eTabType = CONTRIBUTION_TAB_TYPE::ALL;
};

class CUIContributionScrollCell : public CUIReuseCell<Shared<CUIContributionScrollData>> {
public:
    void UpdateContent(const Shared<CUIContributionScrollData>& entry) override;

private:
    Handle<CUIContributionCtr> m_ContributionCtr;

    REFLECT(CUIContributionScrollCell, m_ContributionCtr)
};

class CUIContributionScrollView : public CUIReuseScrollView<Shared<CUIContributionScrollData>> {
public:
    void SetTabType(CONTRIBUTION_TAB_TYPE tab);

    REFLECT(CUIContributionScrollView)
};

/// The same breakdown for both world boss teams, in a list, set at once.
class CUIContributionScroll : public Behaviour, public IWindowResult<> {
public:
    Shared<WindowResult<>> Open();
    void OnClickTab(int tab);
    void OnClickClose() { Close(); }
    void Close();
    void SetData();
    void Release();

private:
    Handle<CUIContributionScrollView> m_ContributionScrollView;
    Handle<CUIToggleGroup> m_ToggleGroup;

    REFLECT(CUIContributionScroll, m_ContributionScrollView, m_ToggleGroup, OnClickTab, OnClickClose)
};
