/*
 * Draws contribution bars for the units of the player's side, with figures read from the dungeon
 * scene's user team. One panel fills a fixed set of rows from the current deck and animates them;
 * the other builds one entry per member of the two world boss decks and hands the list to a scroll
 * view. Both end in the same row type, where SetData stores the figures and Open then picks the
 * visible bars and paints them, so SetData has to come first. Tab 0 shows all bars, 1 to 3 a
 * single one. Each panel returns a result that its Close completes.
 */
#include "ui/battle/contribution_window.h"

#include "assets/sound_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/node_helpers.h"
#include "foundation/text_setters.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/display/number_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <cmath>

// What each unit of the player's team did in the battle, as bars against the team's totals.

namespace {

// Without a dungeon scene all three totals are zero.
ContributionTotals UserTotals() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene ? scene->m_UserTeam.GetTotalContribution() : ContributionTotals{};
}

// The result is never null: with no scene, or no record for the unit, the caller gets a default
// CStatistic and can dereference it at once.
Shared<CStatistic> UserStatistic(int64_t uid) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    const Shared<CStatistic> stat = scene ? scene->m_UserTeam.GetContributionByUID(uid) : nullptr;
    return stat ? stat : MakeShared<CStatistic>();
}

}  // namespace

// --- A bar

void CUIContributionCtr::ContributionSlider::SetValue(float value, float maxValue) {
    // The slider itself is not touched here. Its length changes only when InitUI or StartTween
    // runs, which the row's Open decides.
    m_fValue = value;
    m_fMaxValue = maxValue;
    m_ValueText->SetText(std::to_string(int64_t(value)));
}

void CUIContributionCtr::ContributionSlider::InitUI() {
    m_Slider->SetMaxValue(m_fMaxValue);
    m_Slider->SetValue(m_fValue);
    m_ValueText->SetText(std::to_string(int64_t(m_fValue)));
}

void CUIContributionCtr::ContributionSlider::StartTween(Handle<Object> owner) {
    // The maximum is set before the value, so that the bar is measured against this unit's range
    // and not the one left from an earlier fill.
    m_Slider->SetMaxValue(m_fMaxValue);
    m_Slider->SetValue(0);
    // The callback outlives this call, so it holds copies of the two handles instead of the bar,
    // and tests each one in case the widget goes away during the 0.6 seconds.
    const Handle<Slider> slider = m_Slider;
    const Handle<Text> text = m_ValueText;
    CUtilUI::TweenInt(owner, 0, int64_t(m_fValue), 0.6f, [slider, text](int64_t value) {
        if (slider) slider->SetValue(float(value));
        if (text) text->SetText(std::to_string(value));
    });
}

void CUIContributionCtr::ContributionSlider::Release() {
    m_Slider->SetValue(0);
    m_ValueText->SetText("0");
}

void CUIContributionCtr::ContributionSlider::SetActive(bool on) { CExtension::SetActive(m_Root, on); }

// --- A row

void CUIContributionCtr::SetData(const Shared<CCharacterData>& character, const CStatistic& stat,
                                 const ContributionTotals& total, bool showAnimation) {
    // The thumbnail is fetched on first use and kept until Release, so a list cell that is filled
    // again and again goes on using the same one.
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent);
    GetNode()->SetActive(true);
    if (m_Thumbnail) {
        m_Thumbnail->GetNode()->SetActive(true);
        if (character) m_Thumbnail->SetData(character);
    }
    m_bShowAnimation = showAnimation;
    const auto& [dealt, taken, healed] = total;
    // Both arrays follow the order of the sliders: dealt, taken, healed. A unit with TotalHit 300
    // in a team that dealt 1200 gives bar 0 the value 300 out of 1200.
    const float totals[] = {float(dealt), float(taken), float(healed)};
    const int values[] = {stat.TotalHit, stat.TotalDamage, stat.TotalHeal};
    for (size_t i = 0; i < m_ContributionSliders.size() && i < 3; ++i)
        m_ContributionSliders[i].SetValue(float(values[i]), totals[i]);
}

void CUIContributionCtr::Open(int tab) {
    for (ContributionSlider& bar : m_ContributionSliders) bar.SetActive(false);
    for (int i = 0; i < int(m_ContributionSliders.size()); ++i) {
        // A single tab maps to the bar one below it: tab 2 leaves only index 1, damage taken,
        // visible.
        if (tab != 0 && i != tab - 1) continue;
        ContributionSlider& bar = m_ContributionSliders[size_t(i)];
        bar.SetActive(true);
        if (m_bShowAnimation)
            bar.StartTween(GetNode());
        else
            bar.InitUI();
    }
}

void CUIContributionCtr::Close() { GetNode()->SetActive(false); }

void CUIContributionCtr::Release() {
    CExtension::ReturnObject(m_Thumbnail);
    // Clearing the handle makes the next SetData fetch a new thumbnail instead of writing to one
    // already given back.
    m_Thumbnail = nullptr;
    for (ContributionSlider& bar : m_ContributionSliders) bar.Release();
}

// --- The panel of the current team

Shared<WindowResult<>> CUIContribution::Open() {
    NewResult();
    GetNode()->SetActive(true);
    // The panel opens on all three bars, so its tab bar does too, whichever tab it was closed on.
    m_ToggleGroup->SetIsOnWithoutNotify(0);
    SetData();
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Enter_Contribution");
    // The bars start counting when the opening tween has finished, or at once if there is no
    // "Open" group to wait for.
    if (const Shared<CTweenGroup> group = m_TweenGroupPlayer->Play("Open"))
        group->OnComplete(Guard([this] { OnClickTab(0); }));
    else
        OnClickTab(0);
    return m_Result;
}

void CUIContribution::SetData() {
    const ContributionTotals total = UserTotals();
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
    const std::vector<int64_t> members = deck ? deck->MemberList : std::vector<int64_t>();
    const int count = deck ? deck->CharacterCount() : 0;
    // Counts deck slots apart from the row index, because a zero slot is skipped without using up
    // a row. With members 11, 0, 22 and a count of 2, row 0 gets 11, row 1 gets 22 and later rows
    // are closed.
    size_t member = 0;
    for (int i = 0; i < int(m_ContributionCtrs.size()); ++i) {
        const Handle<CUIContributionCtr>& row = m_ContributionCtrs[size_t(i)];
        while (member < members.size() && members[member] == 0) ++member;
        if (i >= count || member >= members.size()) {
            row->Close();
            continue;
        }
        const int64_t uid = members[member];
        // The deck can't be null here: without one the count is 0 and the row was closed above.
        row->SetData(deck->GetCharacterDataByUID(uid), *UserStatistic(uid), total, true);
        ++member;
    }
}

void CUIContribution::OnClickTab(int tab) {
    // Rows closed by SetData stay hidden, because a row's Open switches its bars and not its own
    // node.
    for (const Handle<CUIContributionCtr>& row : m_ContributionCtrs) row->Open(tab);
}

void CUIContribution::Release() {
    for (const Handle<CUIContributionCtr>& row : m_ContributionCtrs) row->Release();
}

void CUIContribution::Close() {
    Release();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
    // Completed last, so whoever waits on the result finds the panel hidden and its thumbnails
    // returned.
    m_Result->Done();
}

// --- The world boss's list

void CUIContributionScrollCell::UpdateContent(const Shared<CUIContributionScrollData>& entry) {
    if (!entry) return;
    m_ContributionCtr->SetData(entry->m_CharData, entry->_Stat ? *entry->_Stat : CStatistic(), entry->m_TotalContribute,
                               false);
    // The enum's order, ALL, ATK, DEF, HEAL, gives the same 0 to 3 that the row's Open expects.
    m_ContributionCtr->Open(int(entry->m_eTabType));
}

void CUIContributionScrollView::SetTabType(CONTRIBUTION_TAB_TYPE tab) {
    // The tab is stored in the entries and not in the cells, so a cell that takes up an entry
    // later, while scrolling, also shows the chosen bar.
    for (const auto& entry : *m_CellData)
        if (entry) entry->m_eTabType = tab;
    UpdateCells();
}

Shared<WindowResult<>> CUIContributionScroll::Open() {
    NewResult();
    GetNode()->SetActive(true);
    // Each opening draws every entry on all three bars.
    m_ToggleGroup->SetIsOnWithoutNotify(0);
    SetData();
    return m_Result;
}

void CUIContributionScroll::SetData() {
    const ContributionTotals total = UserTotals();
    std::vector<int64_t> uids;
    const CWorldBoss& boss = CPlayer::WorldBoss();
    // Members are listed team by team, skipping empty slots and absent decks. The totals still
    // come from the scene's user team, the same for each entry.
    for (const auto& team : {boss.m_DeckData1, boss.m_DeckData2})
        if (team && team->m_Deck)
            for (const int64_t uid : team->m_Deck->MemberList)
                if (uid != 0) uids.push_back(uid);
    std::vector<Shared<CUIContributionScrollData>> entries;
    for (const int64_t uid : uids) {
        const auto entry = MakeShared<CUIContributionScrollData>();
        entry->m_CharData = CPlayer::CharacterInventory().GetCharacter(uid);
        entry->_Stat = UserStatistic(uid);
        entry->m_TotalContribute = total;
        entries.push_back(entry);
    }
    m_ContributionScrollView->SetData(std::move(entries), false, true);
}

void CUIContributionScroll::OnClickTab(int tab) { m_ContributionScrollView->SetTabType(CONTRIBUTION_TAB_TYPE(tab)); }

void CUIContributionScroll::Release() { m_ContributionScrollView->ReturnCells(); }

void CUIContributionScroll::Close() {
    Release();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
    m_Result->Done();
}
