#pragma once

#include "base/reflect.h"
#include "data/guild/guild_records.h"
#include "engine/ui/dropdown.h"
#include "features/guild/guild_messages.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <string>
#include <vector>

class CGuildInfo;
class CGuildMemberInfo;
class CUIButton;
class CUIGuildAttendMemberScrollView;
class CUIGuildMarkPopup;
class CUIGuildSearchScrollCell;
class CUIUserFrameItem;
class CUIToggleGroup;
class Image;
class InputField;
class Text;

using GuildList = std::vector<Shared<CGuildInfo>>;

namespace GuildSearch {
/// The recommended order: the higher level first, then the better raid ranking (unranked last), then the older guild.
void SortRecommended(GuildList& guilds);
/// A copy of the listed guilds, sorted when the order is the server's random pick.
GuildList Shown(GUILD_SEARCH_TYPE order);
/// The text of a name search holds something besides spaces.
bool IsSearchable(const std::string& name);
/// The text key that refuses a guild name, of 2 to 8 UTF-16 units and no bad word or forbidden character, or empty
/// when it passes; creation and renaming hold names to the same rule.
std::string NameRefusal(const std::string& name);
}  // namespace GuildSearch

/// One guild of a search list: its mark, level and name, way of joining and member count.
class CUIGuildSearchScrollCell : public CUIReuseCell<Shared<CGuildInfo>>, public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CGuildInfo>& guild) override;
    void UpdateSelection() override;

private:
    Handle<Image> m_MarkImage;
    Handle<Node> m_SelectBGImage;
    Handle<Text> m_LevelNameText;
    Handle<Text> m_JoinTypeText;
    Handle<Text> m_MemberCountText;

    REFLECT(CUIGuildSearchScrollCell, m_MarkImage, m_SelectBGImage, m_LevelNameText, m_JoinTypeText, m_MemberCountText)
};

class CUIGuildSearchScrollView : public CUIReuseScrollView<Shared<CGuildInfo>> {
public:
    std::function<void(const Shared<CGuildInfo>&)> m_OnSelectCell;
    int m_CurrentSelectUID = 0;

    /// The first cell in view, or none.
    Handle<CUIGuildSearchScrollCell> GetFirstCell() const;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CGuildInfo>>> cell) override;

    REFLECT(CUIGuildSearchScrollView)
};

/// The order of the recommendations: seven rows, one for each order but the name search.
class CUIGuildnotJoinDropdown : public Dropdown {
public:
    void UpdateOptionSort(GUILD_SEARCH_TYPE type);
    /// -1 for the name search and for what is no order.
    static int GetChangeGuildSearch(GUILD_SEARCH_TYPE type);
    /// Any row but 1 to 6 is the random pick.
    static GUILD_SEARCH_TYPE GetChangeIndex(int row);
    /// The caption's arrow points one way for the descending orders and the other way for the rest.
    void SelectIconChange(GUILD_SEARCH_TYPE type);

    void OnPointerClick(const PointerEvent& event) override;

protected:
    /// Each row's arrow points as the caption's does for the order it stands for.
    void CreateItem(Handle<Toggle> item) override;

private:
    Handle<Node> m_CaptionImage;
    /// The row that the next created item stands for.
    int m_Index = 0;

    REFLECT(CUIGuildnotJoinDropdown, Optional(m_CaptionImage))
};

/// The chosen guild beside a list: its mark, name, master and description, with the apply, cancel and detail buttons.
class CUISelectGuildInfo : public Behaviour {
public:
    using GuildAction = std::function<void(Shared<CGuildInfo>)>;

    void SetEmpty();
    /// Shows the detail button only.
    void SetData(const Shared<CGuildInfo>& guild);
    /// Apply for a guild of the search not yet applied to; cancel otherwise.
    void SetData(const Shared<CGuildInfo>& guild, bool bIsSearch, GuildAction onApply, GuildAction onCancel);
    void OnClickApplyButton();
    void OnClickCancelButton();
    Routine OnClickDetailInfo();
    void Relealse();

    const Shared<CGuildInfo>& Shown() const { return m_GuildInfo; }

private:
    void Fill(const Shared<CGuildInfo>& guild);

    Handle<Node> m_RootObject;
    Handle<Image> m_MarkImage;
    Handle<Text> m_LevelNameText;
    Handle<Text> m_MasterNameText;
    Handle<Text> m_DescText;
    Handle<CUIButton> m_ApplyButton;
    Handle<CUIButton> m_CancelButton;
    Handle<CUIButton> m_DetailButton;
    Handle<CUIUserFrameItem> m_MasterFrameItem;
    GuildAction m_OnClickApply;
    GuildAction m_OnClickCancel;
    Shared<CGuildInfo> m_GuildInfo;

    REFLECT(CUISelectGuildInfo, m_RootObject, m_MarkImage, m_LevelNameText, m_MasterNameText, m_DescText, m_ApplyButton,
            m_CancelButton, m_DetailButton, m_MasterFrameItem, OnClickApplyButton, OnClickCancelButton,
            OnClickDetailInfo)
};

/// What one building of a foreign guild does, shown above the building pressed.
class CUIGuildDetailInfoMonolithToolTip : public Behaviour {
public:
    void Open(int index, const Row<CGuildMonolithTemplet>& monolith);
    void OnClickClose() { GetNode()->SetActive(false); }

private:
    Handle<Text> m_InfoText;
    Handle<Image> m_IconImage;
    float m_OirinalLocalPositionX = -165.0f;

    REFLECT(CUIGuildDetailInfoMonolithToolTip, m_InfoText, m_IconImage, OnClickClose)
};

/// Another guild, whole: its level and name, mark, members, raid ranks and buildings.
class CUIGuildDetailInfoPopup : public PopupWindow, public IWindowResult<> {
public:
    Shared<WindowResult<>> Open(Shared<CGuildInfo> guild);
    void OnClickMonolith(int index);
    void OnClickClose() { Close(); }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Handle<Image> m_GuildIconImage;
    Handle<Text> m_GuildLevelNameText;
    Handle<Text> m_GuildMemberCountText;
    Handle<Text> m_GuildRaidBestRankingText;
    Handle<Text> m_GuildRaidCurrentRankingText;
    std::vector<Handle<Image>> m_MonolithImages;
    std::vector<Handle<Text>> m_MonolithLevelTexts;
    Handle<CUIGuildAttendMemberScrollView> m_MemberScrollView;
    Handle<CUIGuildDetailInfoMonolithToolTip> m_MonolithToolTip;
    Shared<CGuildInfo> m_GuildInfo;
    std::vector<Row<CGuildMonolithTemplet>> m_MonolithTemplets;

    REFLECT(CUIGuildDetailInfoPopup, m_GuildIconImage, m_GuildLevelNameText, m_GuildMemberCountText,
            m_GuildRaidBestRankingText, m_GuildRaidCurrentRankingText, m_MonolithImages, m_MonolithLevelTexts,
            m_MemberScrollView, m_MonolithToolTip, OnClickMonolith, OnClickClose)
};

/// The creation panel: name, description, notice, way of joining and mark, for the gold of a new guild.
class CUIGuildCreate : public Behaviour {
public:
    void Open();
    Routine OnClickCreateButton();
    void OnClickJoinType(int index);
    void OnClickMarkChangeButton();
    void OnChangeGuildMark(Row<CGuildMarkTemplet> mark);
    /// Closes the mark picker when it is shown, and says so.
    bool OnTopSubMenuBackStep();

    std::function<void()> m_OnClickCreateGuild;
    static int Price();

protected:
    void OnCreated() override;
    /// The price and the choices are drawn again each time the panel shows.
    void OnEnable() override;

private:
    Handle<InputField> m_GuildNameInputField;
    Handle<InputField> m_GuildDescInputField;
    Handle<InputField> m_GuildNoticeInputField;
    Handle<CUIToggleGroup> m_JoinConditionToggleGroup;
    Handle<Text> m_CreateCostText;
    Handle<Image> m_GuildMakrImage;
    Handle<CUIGuildMarkPopup> m_GuildMarkPopup;
    GUILD_JOIN_TYPE m_CurrentGuildJoinType = GUILD_JOIN_TYPE::OPEN;
    Row<CGuildMarkTemplet> m_CurrentGuildMarkTemplet;

    REFLECT(CUIGuildCreate, m_GuildNameInputField, m_GuildDescInputField, m_GuildNoticeInputField,
            m_JoinConditionToggleGroup, m_CreateCostText, m_GuildMakrImage, m_GuildMarkPopup, OnClickCreateButton,
            OnClickMarkChangeButton)
};

/// The guild feature of a player without a guild: guilds to apply to, the applications that wait, and creation.
class CUIGuildNotJoin : public CUIWindow {
public:
    REFLECT_NESTED_ENUM(TAB_TYPE, int, NONE = -1, SEARCH = 0, APPLY_LIST = 1, MAKE = 2)
    static constexpr int GUILD_REQUEST_MAX_COUNT = 10;

    /// Asks for the player's guild, the recommendations and the applications, and only then shows itself; a player
    /// who turns out to have a guild goes to the guild hall instead.
    void Open() { RunDetached(CoOpen(Handle<CUIGuildNotJoin>(this))); }
    /// Whether fewer than `span` seconds of real time have passed since `start`.
    static bool IsWaitRequest(float start, float span);

    void OnChangeToggle(int tab);
    Routine OnClickSearch();
    Routine OnClickRefresh();
    Routine OnDropdownOrder(int row);
    void OnClickSearchList(const Shared<CGuildInfo>& guild);
    void OnClickApplyList(const Shared<CGuildInfo>& guild);
    Routine OnClickApply(Shared<CGuildInfo> guild);
    Routine OnClickCancel(Shared<CGuildInfo> guild);
    void OnClickCreateGuild();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_Guild"; }
    bool OnTopSubMenuBackStep() override;

    TAB_TYPE CurrentTab() const { return m_CurrentTabType; }
    const GuildList& SearchedGuilds() const { return m_SearchedGuildList; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void Release() override;

private:
    static Routine CoOpen(Handle<CUIGuildNotJoin> self);
    void ShowList(Handle<CUIGuildSearchScrollView> list, Handle<Node> empty, GuildList guilds, bool search);
    void ShowChosen(const Handle<CUIGuildSearchScrollView>& list, const Shared<CGuildInfo>& guild, bool search);

    Handle<CUIToggleGroup> m_TabToggleGroup;
    Handle<Node> m_ToggleSearchObject;
    Handle<Node> m_ToggleApplyObject;
    Handle<CUIGuildSearchScrollView> m_SearchScrollView;
    Handle<CUIGuildSearchScrollView> m_ApplyListScrollView;
    Handle<InputField> m_SearchGuildNameInputField;
    Handle<CUISelectGuildInfo> m_SelectGuildInfo;
    Handle<Node> m_SearchEmptyObject;
    Handle<Node> m_ApplyEmptyObject;
    Handle<CUIGuildCreate> m_GuildCreate;
    Handle<CUIGuildnotJoinDropdown> m_SortDropdown;
    TAB_TYPE m_CurrentTabType = TAB_TYPE::SEARCH;
    float m_SearchRefreshTime = -1000;
    GuildList m_SearchedGuildList;
    GUILD_SEARCH_TYPE m_SearchType = GUILD_SEARCH_TYPE::RANDOM;

    REFLECT(CUIGuildNotJoin, m_TabToggleGroup, m_ToggleSearchObject, m_ToggleApplyObject, m_SearchScrollView,
            m_ApplyListScrollView, m_SearchGuildNameInputField, m_SelectGuildInfo, m_SearchEmptyObject,
            m_ApplyEmptyObject, m_GuildCreate, m_SortDropdown, OnClickSearch, OnClickRefresh, OnDropdownOrder)
};

/// The search of a guild's member, in the guild window: the same lists and orders, to look at, never to apply.
class CUIGuildTabSearch : public Behaviour {
public:
    /// The shown guild's panel, beside the list.
    void Open(Handle<CUISelectGuildInfo> guildInfo);
    void Release();
    Routine OnClickSearch();
    Routine OnClickReset();
    Routine OnDropdownOrder(int row);
    void OnClickGuildCell(const Shared<CGuildInfo>& guild);

    const GuildList& SearchedGuilds() const { return m_SearchedGuildList; }

private:
    Routine CoRecommend();
    void SetGuildList();

    Handle<Node> m_ListEmptyObject;
    Handle<CUIGuildSearchScrollView> m_SearchScrollView;
    Handle<InputField> m_SearchGuildNameInputField;
    Handle<CUIGuildnotJoinDropdown> m_SortDropdown;
    Handle<CUISelectGuildInfo> m_GuildInfo;
    GuildList m_SearchedGuildList;
    GUILD_SEARCH_TYPE m_SearchType = GUILD_SEARCH_TYPE::RANDOM;

    REFLECT(CUIGuildTabSearch, m_ListEmptyObject, m_SearchScrollView, m_SearchGuildNameInputField, m_SortDropdown,
            OnClickSearch, OnClickReset, OnDropdownOrder)
};

/// A short word that the player now belongs to a guild, with a button to its hall; in a battle the button rests.
class CUIGuildJoinPopup : public PopupWindow {
public:
    void Open(bool bIsInGame);
    void OnClickGuildJoin();

protected:
    void OnOpen() override;

private:
    Handle<Text> m_ContentText;
    Handle<CUIButton> m_MoveGuildButton;
    bool m_bIsIngame = false;

    REFLECT(CUIGuildJoinPopup, m_ContentText, m_MoveGuildButton, OnClickGuildJoin)
};
