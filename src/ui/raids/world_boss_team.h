#pragma once

#include "data/battle/world_boss_records.h"
#include "data/table.h"
#include "engine/scene/behaviour.h"
#include "player/contents/world_boss.h"
#include "ui/filters/filter_result.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

class CCharacterData;
class CUIButton;
class CCharacterDeck;
class CUICharacterListScrollView;
class CUICharacterThumbnail;
class CUITeamSettingChainChangeItem;
class CUITeamSettingChainItem;
class CUITeamSettingCharacterChangeSlotItem;
class CUITeamSettingCharacterSlotItem;
class CUIToggleGroup;
class Image;
class Text;
struct CWebREQ_WorldBossStart;

/// Twelve places: team 1, team 2, then the support team.
using WorldBossLineUp = std::array<Shared<CCharacterData>, 12>;

namespace WorldBossTeamRules {
/// Whether the four places from `start` would hold both characters that may not fight together, with `candidate`
/// added and the place `leaveOut` (or -1) left out.
bool IsIncompatibleCharacterCombination(const WorldBossLineUp& lineUp, int start,
                                        const Shared<CCharacterData>& candidate, int leaveOut);
/// Whether team 1 or team 2 holds both of them; the support team may.
bool HasIncompatibleTeam(const WorldBossLineUp& lineUp);
/// The owned characters, the strongest first; equal ones keep the collection's order.
std::vector<Shared<CCharacterData>> ByBattlePower();
/// Fills the places that the league uses, each team with the strongest who fit it and each character once.
WorldBossLineUp AutoFill(const CWorldBossLeagueTemplet& league);
/// Without a stored line-up: team 1 of the strongest who fit, stopping at the first place that none fits.
WorldBossLineUp FirstTeam();
/// The places filled, and the number that the league asks for a battle.
int FilledCount(const WorldBossLineUp& lineUp);
int RequiredCount(const CWorldBossLeagueTemplet& league);
/// The UIDs as the server takes them, "0" for an empty place.
std::vector<std::string> CharList(const WorldBossLineUp& lineUp);
std::vector<int64_t> UIDs(const WorldBossLineUp& lineUp);
}  // namespace WorldBossTeamRules

// --- One support place

/// A support place: its member, and the bonus that a member of the named element or class earns there.
class CUIWorldBossSupportTeamSlotItem : public Behaviour {
public:
    void SetData(int index, const Shared<CCharacterData>& character, std::function<void(int)> onClick,
                 Row<CWorldBossLeagueTemplet> league = nullptr);
    void SettingOtherUser(bool other);
    void Release();

    bool Matches() const { return m_bMatches; }
    bool HoldsCharacter() const;

private:
    Handle<CUITeamSettingCharacterSlotItem> m_SlotItem;
    Handle<Node> m_BonusRoot;
    Handle<Node> m_BonusActiveIcon;
    Handle<Image> m_BonusTypeIcon;
    Handle<Text> m_BonusPointText;
    bool m_bMatches = false;

    REFLECT(CUIWorldBossSupportTeamSlotItem, m_SlotItem, m_BonusRoot, m_BonusActiveIcon, m_BonusTypeIcon,
            m_BonusPointText)
};

// --- A whole line-up

/// The places of a line-up with its figures, as the team panel, a ranker's team and the team record show them.
class CUIWorldBossTeamItem : public Behaviour {
public:
    std::vector<Handle<CUITeamSettingCharacterSlotItem>> m_Team1Slots;
    std::vector<Handle<CUITeamSettingCharacterSlotItem>> m_Team2Slots;
    std::vector<Handle<CUIWorldBossSupportTeamSlotItem>> m_SupportSlots;
    Handle<Node> m_AttackerThumbnailParent;
    Handle<Text> m_Team1PowerText;
    Handle<Text> m_Team2PowerText;
    Handle<Text> m_SupportPowerText;
    Handle<Text> m_SpecialAttackPointText;
    Handle<Text> m_SpecialAttackDescText;
    Handle<Text> m_StarCountText;
    Handle<Text> m_BonusRateText;
    Handle<Node> m_Team2OffObject;
    Handle<Node> m_SupportOffObject;
    Handle<CUICharacterThumbnail> m_AttackerThumbnail;

    struct Drawn {
        int SupportPower = 0;
        int SpecialDamage = 0;
    };

    /// Draws the line-up by the league's rules into decks 1 and 2. A click gives the place; `starCount` -1 counts the
    /// player's own stars.
    Drawn Draw(const WorldBossLineUp& lineUp, Row<CWorldBossLeagueTemplet> league, const Shared<CCharacterDeck>& deck1,
               const Shared<CCharacterDeck>& deck2, std::function<void(int)> onClick, bool otherUser,
               int starCount = -1, Row<CWorldBossLeagueTemplet> figuresLeague = nullptr,
               const CWorldBoss::Team* supportList = nullptr);
    void Release();
    /// A recorded team has no special-attack figure of its own: its line gives way to the lines beside it.
    void HideSpecialAttackPoint();

    REFLECT(CUIWorldBossTeamItem, m_Team1Slots, m_Team2Slots, m_SupportSlots, m_AttackerThumbnailParent,
            m_Team1PowerText, m_Team2PowerText, m_SupportPowerText, Optional(m_SpecialAttackPointText),
            m_SpecialAttackDescText, m_StarCountText, m_BonusRateText, m_Team2OffObject, m_SupportOffObject)
};

// --- The place chooser

/// Where the character picked in the list goes: added, taken out or swapped, one button a place.
class CUIWorldBossTeamChangeItem : public Behaviour {
public:
    using Slot = Handle<CUITeamSettingCharacterChangeSlotItem>;

    void Open(const WorldBossLineUp& lineUp, Shared<CCharacterData> character, const CWorldBossLeagueTemplet& league,
              std::function<void(Slot)> onClick);
    void OnClickChangeItem(Slot slot);
    void OnClickClose() { GetNode()->SetActive(false); }

    Shared<CCharacterData> m_SelectCharacterData;

private:
    std::vector<Slot> m_SlotItems;
    std::function<void(Slot)> m_OnClick;

    REFLECT(CUIWorldBossTeamChangeItem, m_SlotItems, OnClickClose)
};

// --- The CP tooltip

class CUIWorldBossTeamSettingCPToolTip : public Behaviour {
public:
    void Open(const Shared<CCharacterDeck>& deck1, const Shared<CCharacterDeck>& deck2, bool secondTeam);
    void OnClickClose() { GetNode()->SetActive(false); }

private:
    void Initialize();

    std::vector<Handle<Text>> m_Team1CPTexts;
    std::vector<Handle<Text>> m_Team2CPTexts;
    std::vector<Handle<Text>> m_TipTexts;
    bool m_bInit = false;

    REFLECT(CUIWorldBossTeamSettingCPToolTip, m_Team1CPTexts, m_Team2CPTexts, m_TipTexts, OnClickClose)
};

// --- The panel

/// The line-up for the world boss: up to three teams of the player's characters beside the league's special attacker,
/// kept on the server, from which the battle or a practice starts.
class CUIWorldBossTeamSetting : public Behaviour {
public:
    void Open();
    /// With `check`, a changed line-up is sent first.
    void Close(bool check);
    void CheckChangeDeck();
    bool GetIsChangeDeck() const;
    void SaveDeck(std::function<void()> then = {});

    void RefreshTeam();
    void RefreshTeamBattlePower() { RefreshTeam(); }
    void SetList(bool reset);
    void InitUI();
    void Release();

    void OnSelectCharacter(int64_t uid);
    void OnPressCharacter(int64_t uid);
    void OnClickSlot(int index);
    void OnClickChangeItem(CUIWorldBossTeamChangeItem::Slot slot);
    void OnClickToggle(int index);
    void OnClickCPInfo();
    void OnClickCloseSkillToolTip();
    void OnClickFilter();
    void OnClickAutoSetting();
    void OnClickEnterBattle();
    void OnClickEnterExercise();
    void OnClickSaveDeck();
    void OnClickRecommendDeck();
    void OnClickBack() { Close(true); }

    const WorldBossLineUp& LineUp() const { return m_SelectedCharacterDatas; }
    int SupportBattlePower() const { return m_nSupportBattlePower; }
    int AllTeamBattlePower() const;
    bool m_bRunStart = false;

private:
    /// Once the template has bound the fields.
    void Wire();

    /// Keeps the change unless team 1 or team 2 would hold the incompatible pair; then puts it back and says why.
    void Commit(const WorldBossLineUp& before);
    void ShowCpUpMarks(const std::vector<Handle<CUITeamSettingCharacterSlotItem>>& slots, size_t start);
    /// Whether the team from `start`, with `leaveOut` left out (-1 for none), and `candidate` hold the incompatible
    /// pair.
    bool IsIncompatibleCharacterCombination(int start, const Shared<CCharacterData>& candidate, int leaveOut) const;
    bool CheckIncompatibleCharacters() const;
    Routine CoEnter(bool exercise);
    Routine CoStart(CWebREQ_WorldBossStart request, std::function<void()> then);
    void StartRun(bool exercise);
    void EnterDungeon();

    Handle<CUIWorldBossTeamSettingCPToolTip> m_CPToolTip;
    Handle<Node> m_SkillToolTipRoot;
    Handle<CUIToggleGroup> m_TabGroup;
    Handle<Node> m_TeamRoot;
    Handle<Node> m_ChainRoot;
    Handle<CUIWorldBossTeamItem> m_TeamItem;
    Handle<CUITeamSettingChainItem> m_Team1ChainItem;
    Handle<CUITeamSettingChainItem> m_Team2ChainItem;
    Handle<CUITeamSettingChainChangeItem> m_Team1ChainChangeItem;
    Handle<CUITeamSettingChainChangeItem> m_Team2ChainChangeItem;
    Handle<CUIWorldBossTeamChangeItem> m_ChangeItem;
    Handle<CUICharacterListScrollView> m_ScrollView;
    Handle<Node> m_FilterOnObject;
    Handle<CUIButton> m_TeamRecordButton;

    static constexpr int m_nFullPartyCharcterCount = int(std::tuple_size_v<WorldBossLineUp>);
    WorldBossLineUp m_SelectedCharacterDatas{};
    WorldBossLineUp m_OldSelectedCharacterDatas{};
    bool m_bHasOld = false;
    Shared<CCharacterDeck> m_Team1Deck;
    Shared<CCharacterDeck> m_Team2Deck;
    int m_nSupportBattlePower = 0;
    /// The support team as its figures were last counted; none when the league has no support team.
    std::optional<CWorldBoss::Team> m_SupportCharacterList = CWorldBoss::Team(4);
    bool m_bInitFirstSupport = true;
    bool m_bWired = false;
    Shared<CFilterResult> m_FilterResult = MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER);

    REFLECT(CUIWorldBossTeamSetting, m_CPToolTip, m_SkillToolTipRoot, m_TabGroup, m_TeamRoot, m_ChainRoot, m_TeamItem,
            m_Team1ChainItem, m_Team2ChainItem, m_Team1ChainChangeItem, m_Team2ChainChangeItem, m_ChangeItem,
            m_ScrollView, m_FilterOnObject, m_TeamRecordButton, OnClickToggle, OnClickCPInfo, OnClickCloseSkillToolTip,
            OnClickFilter, OnClickAutoSetting, OnClickEnterBattle, OnClickEnterExercise, OnClickSaveDeck,
            OnClickRecommendDeck, OnClickBack)
};
