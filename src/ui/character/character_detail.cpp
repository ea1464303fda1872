/*
 * Fills a character panel from one character's data, with the parts shown chosen by the panel's
 * DETAIL_TYPE settings. Open is the way in: it clears tooltips and buff text, stores the
 * character, then draws identity, level and statistics in turn. Given a second character, it lists
 * the statistics that rise between the two instead of the plain list. The later setters and the
 * tooltip handlers work on the stored m_TargetCharacter, so they do little or nothing before Open
 * or after Close. Some of them change that character itself, which is shared with whoever passed
 * it in.
 */
#include "ui/character/character_detail.h"

#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/trust/trust.h"
#include "foundation/data_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/characters/awakening.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/character/character_tooltips.h"
#include "ui/display/icons.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/stat_lines.h"

#include <algorithm>

using CExtension::SetActive;

// The order here is the order on screen, since SetStat gives entry i to text line i.
const std::vector<STAT_TYPE> CUICharacterDetail::StatTypeSImpleList = {STAT_TYPE::ST_ATK, STAT_TYPE::ST_DEF,
                                                                       STAT_TYPE::ST_HP, STAT_TYPE::ST_SPEED};
const std::vector<STAT_TYPE> CUICharacterDetail::StatTypeDetailList = {STAT_TYPE::ST_ATK,
                                                                       STAT_TYPE::ST_DEF,
                                                                       STAT_TYPE::ST_HP,
                                                                       STAT_TYPE::ST_SPEED,
                                                                       STAT_TYPE::ST_CRITICAL_RATE,
                                                                       STAT_TYPE::ST_CRITICAL_DMG_RATE,
                                                                       STAT_TYPE::ST_E_CRI_DMG_REDUCE,
                                                                       STAT_TYPE::ST_PIERCE_POWER_RATE,
                                                                       STAT_TYPE::ST_DMG_BOOST,
                                                                       STAT_TYPE::ST_DMG_REDUCE_RATE,
                                                                       STAT_TYPE::ST_BUFF_CHANCE,
                                                                       STAT_TYPE::ST_BUFF_RESIST};

void CUICharacterDetail::Open(Shared<CCharacterData> character, Shared<CCharacterData> compared,
                              const std::vector<STAT_TYPE>* stats, bool showEquipValue) {
    // This and the buff reset come before the null check, so opening with no character still
    // clears the buff text but leaves the rest of the panel as it was.
    m_bInit = true;
    SetExBuffInfo(0);
    if (!character) return;
    GetNode()->SetActive(true);
    // Releasing the button is what hides the tooltips, so the call also clears one left over from
    // the character shown before.
    OnBtnUpClass();
    m_TargetCharacter = std::move(character);
    // The caller's list is copied, so it need not outlive this call. A comparison replaces it
    // below with the list of changed statistics.
    m_CurrentStatTypeList = stats ? *stats : StatTypeDetailList;
    m_ShowDetail = false;
    SetActive(m_TrustRoot, false);
    SetData(*m_TargetCharacter);
    SetLevel(*m_TargetCharacter);
    m_LvClone = std::move(compared);
    if (m_LvClone)
        SetResultStat(m_TargetCharacter, m_LvClone, showEquipValue);
    else
        SetStat(m_TargetCharacter);
    // Trust belongs to characters in the player's inventory. For one that is not found there, such
    // as a monster, the trust object is hidden and its level text emptied.
    const Shared<CCharacterData> owned = CPlayer::CharacterInventory().GetCharacter(m_TargetCharacter->UID);
    SetActive(m_TrustObject, owned != nullptr);
    if (m_TrustLevelText) {
        const auto trust = owned ? owned->GetTrust() : nullptr;
        m_TrustLevelText->SetText(trust ? Format("{0}", trust->Level()) : std::string());
    }
    SetActive(m_AffinityObject, CPlayer::CharacterInventory().IsDailyGiftCharacter(m_TargetCharacter->UID));
}

void CUICharacterDetail::Close() {
    // The thumbnail was borrowed through the UI manager and goes back here. The handle must be
    // cleared as well, or the next SetData would fill a thumbnail that has already been given
    // back.
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    m_Thumbnail = nullptr;
    m_TargetCharacter = nullptr;
    m_LvClone = nullptr;
    GetNode()->SetActive(false);
}

void CUICharacterDetail::SetData(const CCharacterData& character) {
    // The portrait's frame is its parent, and takes room only with a portrait in it.
    const bool portrait = Shows(DETAIL_TYPE::DT_THUMBNAIL) && m_ThumbnailParent;
    if (m_ThumbnailParent) SetActive(m_ThumbnailParent->Parent(), portrait);
    if (portrait) {
        // An existing thumbnail is used again, so repeated calls do not pile up portraits under
        // the same parent.
        if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetMonsterThumbnail(m_ThumbnailParent);
        if (m_Thumbnail) {
            m_Thumbnail->GetNode()->SetActive(true);
            m_Thumbnail->SetData(character.UID, character.Templet, character.CostumeID, character.FusionCharID,
                                 character.Level(), character.Star(), 0);
            m_Thumbnail->SetOnlyIcon();
            m_Thumbnail->SetVisbleLevel(false);
        }
    }
    SetActive(m_NameText, Shows(DETAIL_TYPE::DT_NAME));
    if (m_NameText) m_NameText->SetText(character.Name());
    SetActive(m_NickNameText, Shows(DETAIL_TYPE::DT_NICKNAME));
    if (m_NickNameText) m_NickNameText->SetText(NickNameOf(character));
    if (Shows(DETAIL_TYPE::DT_STAR))
        CUtilUI::SetStarImage(m_StarImages, character.BasicStar(), character.Star(), character.Type());
    else
        CExtension::SetActiveAll(m_StarImages, false);

    // The icons are laid out once for every element and class; the hero's own is the one shown.
    const bool classes = Shows(DETAIL_TYPE::DT_CLASS);
    // Elements count from 0, matching the list's index, while classes and subclasses count from 1.
    // Element 2 lights entry 2, but class 2 lights entry 1, and a class of 0 lights none.
    for (size_t i = 0; i < m_ElementObjs.size(); ++i)
        SetActive(m_ElementObjs[i], classes && int(i) == int(character.Element()));
    for (size_t i = 0; i < m_ClassObjs.size(); ++i)
        SetActive(m_ClassObjs[i], classes && int(i) + 1 == int(character.Class()));
    // The subclass needs both flags: a panel that hides the class hides the subclass too.
    const bool subClass = classes && Shows(DETAIL_TYPE::DT_SUB_CLASS);
    for (size_t i = 0; i < m_SubClassObjs.size(); ++i)
        SetActive(m_SubClassObjs[i], subClass && int(i) + 1 == int(character.SubClass()));
}

// The character is not const because a missing experience threshold is worked out here and stored
// in it.
void CUICharacterDetail::SetLevel(CCharacterData& character) {
    const bool synchro = CPlayer::CharacterInventory().InSynchroRoom(character);
    if (Shows(DETAIL_TYPE::DT_LEVEL)) {
        if (m_LevelText) {
            m_LevelText->SetText(GetML("SYS_COMMON_LEVELTXT", int(character.Level())));
            m_LevelText->SetColor(synchro ? m_SynchroColor : m_NormalColorWhite);
        }
        if (m_ExpGauge) m_ExpGauge->SetColor(synchro ? m_SynchroColor : m_NormalColorWhite);
        SetActive(m_SynchroLevelObject, synchro);
        if (m_MaxLevelText)
            m_MaxLevelText->SetText(Format("/{0}", std::max(character.MaxLevel, int(character.Level()))));
    }
    if (!Shows(DETAIL_TYPE::DT_LEVELGAUGE) || !m_ExpGauge) return;
    // An empty experience text is hidden as well as cleared, which lets the cases below show a
    // full gauge without a number.
    const auto showExp = [this](const std::string& exp, const std::string& maxExp) {
        if (m_ExpText) m_ExpText->SetText(exp);
        SetActive(m_ExpText, !exp.empty());
        if (m_MaxExpText) m_MaxExpText->SetText(maxExp);
    };
    // The maximum is tested before synchro, so a synchronised character at its top level still
    // reads (MAX).
    if (character.IsMaxLevel()) {
        m_ExpGauge->SetFillAmount(1);
        return showExp("", "(MAX)");
    }
    // A synchronised character shows a full gauge with both texts empty, as its own experience is
    // not what the panel presents.
    if (synchro) {
        m_ExpGauge->SetFillAmount(1);
        return showExp("", "");
    }
    const int configMax = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL);
    // The level is capped at the configured maximum before the lookup, so a higher one reads the
    // last configured row. If no row is found the base is 0, and the gauge measures from zero
    // experience.
    const auto row = GrowthTables::Instance().GetExpCharacterTemplet(std::min(int(character.Level()), configMax));
    const int base = row ? row->TotalExp : 0;
    // A character whose next threshold was never worked out gets it from its level.
    if (character.NextLevelExp == 0) character.SetLevel(character.Level());
    // Experience is a running total, so the level's starting total is taken off both numbers. With
    // a base of 1000, a next threshold of 1500 and 1200 gained, the texts read 200 and /500 and
    // the gauge stands at 0.4. A total below the base counts as 0.
    const int into = std::max(0, character.Exp() - base);
    const int span = character.NextLevelExp - base;
    // A table whose next total does not lie above this level's would divide by nothing.
    m_ExpGauge->SetFillAmount(span > 0 ? std::clamp(float(into) / float(span), 0.f, 1.f) : 1.f);
    showExp(Format("{0}", into), Format("/{0}", span));
}

void CUICharacterDetail::SetStat(const Shared<CCharacterData>& character) {
    if (!character) return;
    SetActive(m_BattlePowerRoot, true);
    if (m_BattlePowerText) m_BattlePowerText->SetText(Format("{0:N0}", character->BattlePower()));
    // The field for the next battle power has no meaning without a comparison, so the plain view
    // puts it away.
    SetActive(m_NextBattlePowerRoot, false);
    for (size_t i = 0; i < m_CUIStatTextList.size(); ++i) {
        const Handle<CUICharacterStatText>& line = m_CUIStatTextList[i];
        // Lines beyond the list are hidden, and statistics beyond the lines are dropped: with 12
        // types and 10 lines the last two do not appear.
        const bool shown = i < m_CurrentStatTypeList.size();
        SetActive(line, shown);
        if (shown) line->SetStat(m_CurrentStatTypeList[i], character, nullptr, true);
    }
    if (!m_WGText) return;
    const int wg = character->MaxWG();
    // A value below 1 hides the text, though its contents are still rewritten.
    SetActive(m_WGText, wg >= 1);
    m_WGText->SetText(Format("<color=#FFD149>WG</color> {0}", wg));
}

void CUICharacterDetail::SetResultStat(const Shared<CCharacterData>& character, const Shared<CCharacterData>& compared,
                                       bool showEquipValue) {
    if (!character || !compared) return;
    // The list is worked out anew from the two characters, so whatever Open was given for it does
    // not matter here. The same list then tells which lines stay visible.
    m_CurrentStatTypeList = GetChangedTypeList(*character, *compared);
    for (size_t i = 0; i < m_CUIStatTextList.size(); ++i) {
        const Handle<CUICharacterStatText>& line = m_CUIStatTextList[i];
        const bool shown = i < m_CurrentStatTypeList.size();
        SetActive(line, shown);
        if (shown) line->SetStat(m_CurrentStatTypeList[i], character, compared, showEquipValue);
    }
}

std::vector<STAT_TYPE> CUICharacterDetail::GetChangedTypeList(const CCharacterData& from, const CCharacterData& to) {
    std::vector<STAT_TYPE> changed;
    // The loop walks the enum's values from ST_HP to ST_E_CRI_DMG_REDUCE, so the enum's order
    // decides both which statistics are compared and how they are listed.
    for (int value = int(STAT_TYPE::ST_HP); value <= int(STAT_TYPE::ST_E_CRI_DMG_REDUCE); ++value) {
        const STAT_TYPE stat = STAT_TYPE(value);
        // Only a gain of at least 1 counts. From 100 to 103 is listed; from 100 to 100, or down to
        // 95, is not.
        if (to.GetFinalStatAndIncrementValue(stat).first - from.GetFinalStatAndIncrementValue(stat).first >= 1)
            changed.push_back(stat);
    }
    return changed;
}

std::string CUICharacterDetail::NickNameOf(const CCharacterData& character) {
    // A fused character goes by the nickname of the one it was fused with. If that row is missing,
    // its own nickname is used, or an empty one when it has no templet.
    if (character.FusionCharID != 0)
        if (const auto fused = CharacterTables::Instance().GetCharacterTemplet(character.FusionCharID))
            return GetML(fused->NickNameIDSymbol);
    return character.Templet ? character.NickName() : std::string();
}

std::string CUICharacterDetail::PieceCountText(const CCharacterData& character) {
    if (!character.Templet) return {};
    const int id = character.Templet->ID;
    const int held = CPlayer::CharacterInventory().GetPieceCount(id);
    // A character the player does not own counts from its basic star. An owned one takes the next
    // star from its current transcendence row, and keeps the basic star if there is no such row.
    int step = character.BasicStar();
    if (CPlayer::CharacterInventory().GetCharacterByID(id))
        if (const auto current = character.GetCharacterTranscendentTemplet()) step = current->NextStar;
    // A row that names no next star leaves nothing to gather for.
    const auto next = step > 0 ? GrowthTables::Instance().GetCharacterTranscendent(character.BasicStar(), step, id)
                               : Row<CCharacterTranscendentTemplet>();
    // With 12 pieces held and a next row asking for 50 the text is 12/50; without a next row it is
    // 12/MAX.
    return next ? Format("{0}/{1}", held, next->MaterialCount) : Format("{0}/MAX", held);
}

void CUICharacterDetail::SetExpVisible(bool visible) {
    SetActive(m_MaxLevelText, visible);
    SetActive(m_ExpText, visible);
    SetActive(m_MaxExpText, visible);
    // Hiding also empties the gauge, and showing does not refill it; SetLevel has to run again for
    // that.
    if (!visible && m_ExpGauge) m_ExpGauge->SetFillAmount(0);
}

void CUICharacterDetail::SetBattlePointRootObjectActive(bool active) { SetActive(m_BattlePowerRoot, active); }

void CUICharacterDetail::SetMaxHP(int maxHP) {
    if (!m_TargetCharacter) return;
    // The new maximum is written into the shared character, so other holders of it see the change
    // too. The statistics are drawn afterwards to pick it up.
    m_TargetCharacter->SetMaxHP(maxHP);
    SetStat(m_TargetCharacter);
}

void CUICharacterDetail::SetBossMonsterApplyAwakening() {
    const auto awakening = CDataManager::AwakeningData();
    if (!m_TargetCharacter || !awakening) return;
    // The boss takes on the player's own awakening nodes. They have to be in place before the
    // statistics are checked, and both steps come before the redraw, or the panel would show the
    // old numbers.
    m_TargetCharacter->SetAwakeningNodes(awakening->UserAwakeningNodeDataList());
    m_TargetCharacter->CheckStatDirty();
    SetStat(m_TargetCharacter);
}

void CUICharacterDetail::SetMonsterBG(CHARACTER_TYPE monsterType) {
    // The thumbnail is made in SetData, so a call before Open, or on a panel that shows no
    // portrait, has no effect.
    if (m_Thumbnail) m_Thumbnail->SetMonsterBG(monsterType);
}

void CUICharacterDetail::OnClickShowDetail() {
    m_ShowDetail = !m_ShowDetail;
    m_CurrentStatTypeList = m_ShowDetail ? StatTypeDetailList : StatTypeSImpleList;
    SetActive(m_TrustRoot, false);
    // SetStat draws the character alone, so a comparison on show gives way to plain values. After
    // Close the target is null and nothing is drawn.
    SetStat(m_TargetCharacter);
}

void CUICharacterDetail::SetExBuffInfo(int groupID) {
    // Everything is cleared first, so a group below 1 serves as the way to switch the buff display
    // off, which is how Open uses it.
    SetActive(m_ExBuffButton, false);
    SetActive(m_ExBuffToolTip, false);
    if (m_ExBuffText) m_ExBuffText->SetText("");
    if (groupID < 1) return;
    auto rows = ChallengeTables::Instance().GetSingularityBossRankBuffTemplets(groupID);
    // The rows are put in order of the rank that activates them, with the ID settling ties: rank 1
    // with ID 9 comes before rank 2 with ID 3.
    std::ranges::stable_sort(rows, [](const auto& a, const auto& b) {
        return std::pair(a->BuffActiveRank, a->ID) < std::pair(b->BuffActiveRank, b->ID);
    });
    std::string text;
    bool any = false;
    for (const auto& row : rows) {
        // A row without an option is passed over altogether. One with an option but no description
        // adds no text, yet still counts towards showing the button.
        if (row->OptionID.empty()) continue;
        any = true;
        const std::string desc = row->OptionDesc.empty() ? std::string() : GetML(row->OptionDesc);
        if (desc.empty()) continue;
        // The break goes in front of each later description, so skipped rows leave no blank lines
        // and the text does not end in one.
        if (!text.empty()) text += "\n";
        text += desc;
    }
    if (m_ExBuffText) m_ExBuffText->SetText(text);
    SetActive(m_ExBuffButton, any);
}

void CUICharacterDetail::OnBtnLongPressElement() {
    if (!m_TargetCharacter || !m_ElementToolTip) return;
    // The tooltips share one root, which has to be switched on along with the tooltip itself.
    // OnBtnUpClass switches them all off again.
    SetActive(m_ToolTipRoot, true);
    SetActive(m_ElementToolTip, true);
    m_ElementToolTip->SetData(*m_TargetCharacter);
}

void CUICharacterDetail::OnBtnLongPressClass() {
    if (!m_TargetCharacter || !m_BPToolTip) return;
    SetActive(m_ToolTipRoot, true);
    SetActive(m_BPToolTip, true);
    m_BPToolTip->SetData(*m_TargetCharacter);
}

void CUICharacterDetail::OnBtnLongPressSubClass() {
    if (!m_TargetCharacter || !m_SubClassToolTip) return;
    SetActive(m_ToolTipRoot, true);
    m_SubClassToolTip->SetData(m_TargetCharacter->SubClass());
}

void CUICharacterDetail::OnBtnUpClass() {
    // One release handler serves the element, class, subclass and affinity tooltips, so it hides
    // all four without asking which was open.
    SetActive(m_ToolTipRoot, false);
    SetActive(m_ElementToolTip, false);
    SetActive(m_BPToolTip, false);
    SetActive(m_SubClassToolTip, false);
    SetActive(m_AffinityToolTip, false);
}

void CUICharacterDetail::OnBtnLongPressWG() { SetActive(m_WGToolTip, true); }

void CUICharacterDetail::OnBtnUpWG() { SetActive(m_WGToolTip, false); }

void CUICharacterDetail::OnBtnLongPressExBuff() {
    // The tooltip follows the button: when SetExBuffInfo found no option and left the button
    // hidden, a press keeps the tooltip hidden too.
    SetActive(m_ExBuffToolTip, m_ExBuffButton && m_ExBuffButton->IsActive());
}

void CUICharacterDetail::OnBtnUpExBuff() { SetActive(m_ExBuffToolTip, false); }

void CUICharacterDetail::OnBtnAffinityInfoToolTip() {
    if (!m_TargetCharacter || !m_AffinityToolTip) return;
    m_AffinityToolTip->ShowToolTip(m_TargetCharacter->ID());
    SetActive(m_ToolTipRoot, true);
}
