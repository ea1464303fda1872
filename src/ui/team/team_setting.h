#pragma once

#include "base/pointers.h"
#include "data/dungeons/dungeon_records.h"
#include "data/modes/remains_records.h"
#include "data/table.h"
#include "engine/scene/behaviour.h"
#include "player/characters/team_slot_info.h"
#include "ui/filters/filter_result.h"

#include <functional>
#include <memory>
#include <vector>

class CCharacterData;
class CCharacterDeck;
class CDungeonTeamBanInfo;
class CSupporterData;
class CUICharacterListScrollView;
class CUIDungeonTeam;
class CUIDungeonTeamBanInfoItem;
class CUIDungeonTeamSupporterScrollView;
class CUITeamScrollView;
class CUITeamSetting;
class CUITeamSettingCharacterItem;
class CUITeamSettingChainItem;
class CUITeamSettingCharacterChangeItem;
class CUITeamSettingChainChangeItem;
class Text;
struct CDungeonTemplet;
struct CRemainsFloorTemplet;

/// Binds the member row to one deck.
class CUITeamSettingDeckEdit {
public:
    void Open(Handle<CUITeamSetting> teamSetting, Shared<CCharacterDeck> deck, bool settingDeck);
    void OpenMonadGate(Handle<CUITeamSetting> teamSetting, Shared<CCharacterDeck> deck, bool settingDeck);
    void OnClickSlot(const Shared<CCharacterData>& character);
    void UpdateData();

    Handle<CUITeamSetting> m_TeamSetting;
    Shared<CCharacterDeck> m_Deck;
    bool m_bSettingDeck = false;
};

class CShopProductData;

/// The deck editor inside the pre-battle window: the member row of the deck on show, the numbered decks, the
/// candidate characters, the supporters and the rules strip. Every change is made on the player's deck in place; the
/// window saves what changed when it closes or starts.
class CUITeamSetting : public Behaviour {
public:
    using RefreshAction = std::function<void(int battlePower)>;

    // Set-ups, one for each kind of mode

    void Set(Row<CDungeonTemplet> dungeon, RefreshAction refresh, Shared<CDungeonTeamBanInfo> banInfo);
    void Set(Row<CRemainsFloorTemplet> floor, RefreshAction refresh);
    void SetPvpAttack(RefreshAction refresh);
    void SetPvpDefence(RefreshAction refresh);
    void SetGuildRaid(Row<CDungeonTemplet> dungeon, RefreshAction refresh, Shared<CDungeonTeamBanInfo> banInfo);
    void SetDeckSetting(RefreshAction refresh, Row<CDungeonTemplet> dungeon);
    void SetMonadDeckSetting(RefreshAction refresh, Row<CDungeonTemplet> dungeon);
    void SetMonadOnOpen(Row<CDungeonTemplet> dungeon, RefreshAction refresh);

    // The deck on show

    void OnClickTeam(int index);
    void RefreshTeam(Shared<CCharacterDeck> deck, bool useFriend, bool reset);
    void RefreshTeam();
    void RefreshTeamBattlePower();
    void UpdateDeck(Shared<CCharacterDeck> deck);
    void UpdateStoryDeck();
    void UpdateMonadGateDeck();
    bool IsDisableSelectChacracterFunc(int64_t uid) const;
    int RemainEnterCountFunc(int64_t uid) const;
    void InitDeckScrollView(bool show);
    /// The add cell: the cheapest deck slot on sale, after the player agrees to its price.
    void BuyDeckSlot();
    /// The arena defence's hidden members, set on the member change panel.
    void ShowPvpDefenceBlind();
    void ClearBanInfo();
    void Release();

    // Handlers

    void OnClickAutoTeam();
    void OnClickFilter();
    void OnSelectDeckSlot(int slot);
    void OnClickEditDeckNameButton();
    void OnClickSupporterButton();
    void OnClickCloseButton();
    void OnSelectCharacter(int64_t uid);
    void OnPressCharacter(int64_t uid);
    void OnSelectSupporter(Shared<CSupporterData> supporter);
    /// A long press on a supporter shows it in the character card, with its owner's name.
    void OnPressSupporter(Shared<CSupporterData> supporter);
    void OnClickTeamScrollCell(const TeamSlotInfo& slot);
    void OnClickTeamNameEdit(const TeamSlotInfo& slot);

    // The current pick

    void OnCheckSelectCharacter(int64_t uid);
    void OnCheckSelectFriend(int64_t uid);
    void SetOverSelectDisable();
    void OnDisableSettingCharacter();

    /// The candidates in the order of the list: the members, bonus characters, the rest, the banned last.
    std::vector<int64_t> CandidateOrder(const Shared<CCharacterDeck>& deck) const;
    std::vector<Shared<CCharacterData>> ReorderBonusCharacterData(std::vector<Shared<CCharacterData>> sequence) const;
    bool IsSupporterPanelOpen() const;
    Handle<CUIDungeonTeam> Window() const;

    Handle<CUIDungeonTeam> m_DungeonTeamWindow;
    Handle<CUICharacterListScrollView> m_ScrollView;
    Handle<CUITeamScrollView> m_TeamScrollView;
    Handle<Text> m_TeamNameText;
    Handle<Node> m_TeamNameEditButtonObject;
    Handle<CUITeamSettingCharacterItem> m_TeamSettingCharacterItem;
    Handle<CUITeamSettingChainItem> m_TeamSettingChainItem;
    Handle<CUITeamSettingCharacterChangeItem> m_TeamSettingCharacterChangeItem;
    /// The swap panel of the chain order's places.
    Handle<CUITeamSettingChainChangeItem> m_TeamSettingChainChangeItem;
    Handle<Node> m_FilterOnObject;
    Handle<Node> m_SupportRootObject;
    Handle<CUIDungeonTeamSupporterScrollView> m_SupporterListScrollView;
    Handle<CUIDungeonTeamBanInfoItem> m_BanInfoItem;
    bool m_bUseFriend = true;
    bool m_bEnableEdit = true;
    bool m_bInit = false;
    RefreshAction m_RefreshDeckAction;
    bool m_bCustomTeam = false;
    std::unique_ptr<CUITeamSettingDeckEdit> m_DeckEditItem;
    Shared<CDungeonTeamBanInfo> m_BanInfo;
    /// The filter and sort of the candidates; it outlives the window's openings until the window closes.
    Shared<CFilterResult> m_FilterResult =
        MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_TEAMSETTING);
    Shared<CCharacterDeck> CurrentCharacterDeck;
    Row<CDungeonTemplet> CurrentDungeonTemplet;

private:
    void AskDeckSlotPurchase(Shared<CShopProductData> product);
    void OnDeckSlotBought(Shared<CShopProductData> product);
    void Initialize(bool enableEdit, Shared<CDungeonTeamBanInfo> banInfo, Row<CDungeonTemplet> dungeon);
    void SetList(const Shared<CCharacterDeck>& deck, bool reset);
    bool IsMonadGate() const;
    /// Puts `character` where the picked member stands, swapping when it is a member itself.
    void PlaceOverPick(const Shared<CCharacterData>& character);
    /// Opens the member change panel over the member row for `character`.
    void OpenChangePanel(const Shared<CCharacterData>& character);
    /// The member picked on the row, while the change panel is open for it; else none.
    Shared<CCharacterData> PickedMember() const;
    void HideChangePanel();
    /// The rows of the supporter panel: the recommended strangers first, then each friend's.
    void SetScroll();
    /// Whether the rules have used the character up already; the list's own test, which takes any UID.
    bool CheckDisableCharacterUID(int64_t uid) const;
    /// Redraws the supporter list's selection marks.
    void ClearSelectSupporterList();
    static Routine CoFetchSupporters(Handle<CUITeamSetting> self);
    static Routine SupporterInfo(Shared<CSupporterData> supporter);
    static Routine CoSelectSupporter(Handle<CUITeamSetting> self, Shared<CSupporterData> supporter);

    REFLECT(CUITeamSetting, Optional(m_DungeonTeamWindow), Optional(m_ScrollView), Optional(m_TeamScrollView),
            m_TeamNameText, Optional(m_TeamNameEditButtonObject), m_TeamSettingCharacterItem,
            Optional(m_TeamSettingChainItem), m_TeamSettingCharacterChangeItem, Optional(m_TeamSettingChainChangeItem),
            Optional(m_FilterOnObject), Optional(m_SupportRootObject), Optional(m_SupporterListScrollView),
            Optional(m_BanInfoItem), OnClickAutoTeam, OnClickFilter, OnSelectDeckSlot, OnClickEditDeckNameButton,
            OnClickSupporterButton, OnClickCloseButton)
};
