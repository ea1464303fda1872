#pragma once

#include "base/color.h"
#include "data/characters/character_type_enums.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <cstdint>
#include <set>
#include <vector>

class CCharacterData;
class CFilterResult;
class CTween;
class CTweenGroupPlayer;
class CUICharacterThumbnail;
class CUIPieceTransform;
class Image;
class Slider;
class Text;

/// What the roster draws an entry for.
REFLECT_ENUM(CHARPAGE_STATE, int, DEFAULT = 0, TRANSFORM = 1)

/// One entry of the roster: an owned hero, or one that the player could summon (`CharUID` 0).
struct CCharcterMainPageChar {
    int64_t CharUID = 0;
    int ID = 0;
    CHARPAGE_STATE State = CHARPAGE_STATE::DEFAULT;
    void SetState(CHARPAGE_STATE state) { State = state; }
    REFLECT(CCharcterMainPageChar, CharUID, ID, State)
};

/// The pieces of a hero against the pieces its next star needs. A hero without a next star row is at its top.
struct RosterPieces {
    int Held = 0;
    int Needed = 0;
    bool AtMaximum = false;
    float Gauge() const { return AtMaximum || Needed < 1 ? 1.f : float(Held) / float(Needed); }
};
RosterPieces PiecesOf(int characterID);

/// One hero of the roster: portrait, names, battle power and the piece gauge towards the next star.
class CUICharacterMainPageScrollCell : public CUIReuseCell<CCharcterMainPageChar>, public IReuseCellSelect {
public:
    void UpdateContent(const CCharcterMainPageChar& entry) override;
    void UpdateSelection() override;
    void Release() override;
    void OnCellClick() override;

    int CharacterID() const { return m_CurrentCharData.ID; }
    /// Lists that show the card for their own purpose mark it themselves: their red dot, the stars of the hero's
    /// record, and no piece gauge.
    void ShowRedDot(bool show);
    void SetStar(int basicStar, int star, CHARACTER_TYPE type);
    void HidePieces();
    /// A card that offers a hero rather than lists one: neither dimmed nor locked, owned or not.
    void ShowAsOffer();
    /// Fades the card in after that many seconds.
    void StartFade(float delay);
    /// The glow of a marked hero whose pieces are being exchanged.
    void ShowEffectTransform(bool show);

    std::function<bool(int)> IsCurrentSelectFunc;
    /// The roster marks the heroes that stand in the synchro room and shows their lent level; other lists of these
    /// cells show the hero's own level.
    bool EnableSynchroUI = false;

private:
    Handle<Node> m_ThumbnailParent;
    Handle<Node> m_InfoButton;
    Handle<Text> m_NameText;
    Handle<Text> m_SubNameText;
    Handle<Text> m_BattlePowerText;
    Handle<Node> m_PieceRootObject;
    Handle<Image> m_PieceGauge;
    Handle<Node> m_PieceGaugeMax;
    Handle<Text> m_PieceCountText;
    Handle<Node> m_RedDotImage;
    Handle<Node> m_IconLockOpenImage;
    Handle<Node> m_SelectObject;
    Handle<Node> m_DimObject;
    Handle<Node> m_CheckObject;
    Handle<Node> m_EvolutionImage;
    Handle<Node> m_TransformEffectObject;
    Handle<Node> m_AffinityObject;
    Handle<CTween> m_TweenFade;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    /// One symbol a race, in the order of the races.
    std::vector<Handle<Node>> m_SymbolObjs;
    Color m_MaxLevelColor = Color::White;
    bool m_IsSelectable = false;
    /// The card has faded in once since it left the pool.
    bool m_isInit = false;

    void ShowPieces(int characterID, const Shared<CCharacterData>& owned);

    Handle<CUICharacterThumbnail> m_Thumbnail;
    CCharcterMainPageChar m_CurrentCharData;

    REFLECT(CUICharacterMainPageScrollCell, m_ThumbnailParent, m_InfoButton, m_NameText, m_SubNameText,
            m_BattlePowerText, Optional(m_PieceRootObject), Optional(m_PieceGauge), Optional(m_PieceGaugeMax),
            Optional(m_PieceCountText), Optional(m_RedDotImage), Optional(m_IconLockOpenImage),
            Optional(m_SelectObject), Optional(m_DimObject), Optional(m_CheckObject), Optional(m_EvolutionImage),
            Optional(m_TransformEffectObject), Optional(m_AffinityObject), Optional(m_TweenFade),
            Optional(m_TweenGroupPlayer), Optional(m_SymbolObjs), m_MaxLevelColor)
};

class CUICharacterMainPageScrollView : public CUIReuseScrollView<CCharcterMainPageChar> {
public:
    /// The cards in view fade in row after row.
    void SetData(Entries entries, bool fillEmpty = false, bool reset = true) override;
    using CUIReuseScrollView::SetData;
    /// The same without the fade, for a list drawn again in place.
    void SetDataNoFade(std::vector<CCharcterMainPageChar> entries, bool fillEmpty = false, bool reset = true) {
        CUIReuseScrollView::SetData(MakeShared<std::vector<CCharcterMainPageChar>>(std::move(entries)), fillEmpty,
                                    reset);
    }
    void ClearSelectChars();
    bool FindChar(int64_t uid) const;
    bool FindChar(int id) const;
    /// Draws every entry for that page state; the exchange lets several be marked.
    void SetCharState(CHARPAGE_STATE state);
    /// Makes the hero's entry the current one.
    void SelectChar(int64_t uid);
    /// Marks the hero's entry, or unmarks it; only where several may be marked.
    void AddSelectedChar(int64_t uid);
    /// Marks exactly these heroes; one that is not listed ends the marking there, undrawn.
    void AddSelectedChar(const std::set<int64_t>& uids);
    bool IsMarked(int index) const { return m_SelectedChars.contains(index); }
    /// Jumps so that the hero's cell stands at the offset; false when it is not listed.
    bool MoveToCharacter(int64_t uid, JumpOffset offset);
    float GetNormalizedPosition() const;
    void SetNormalizedPosition(float value);
    /// The entry of the hero whose record id the name is; -1 for none.
    int GetIndexByName(std::string_view name) const override;
    /// The marked cards in view glow, or stop.
    void ShowTransformEffect(bool show);

    int m_CurrentSelectIndex = -1;
    bool MultiSelect = false;

protected:
    void InitializeCell(Handle<CUIReuseCell<CCharcterMainPageChar>> cell) override;

private:
    int IndexOf(int64_t uid) const;

    /// List indexes, so every new list clears them.
    std::set<int> m_SelectedChars;

    REFLECT(CUICharacterMainPageScrollView)
};

/// The roster: every owned hero and every hero the player could still summon, filtered and sorted. An owned hero opens
/// its information window with the owned heroes of the list, in list order, to page through; one that is not owned is
/// summoned from its pieces when they suffice, and shown on its card otherwise.
class CUICharacterMainPage : public CUIWindow {
public:
    void Open() { OpenUI(); }
    void SetListForFilter(bool filterUpdate);
    /// The same list by the filter's older class, element and star sets and its sort order.
    void SetList(bool filterUpdate);
    void OnClickCharacter(const CCharcterMainPageChar& entry);
    void OnBtnFilter();
    void OnBtnPieceTransform();
    void OnBtnPieceClose();
    void OnClickAutoSelect();
    void ChangePageState(CHARPAGE_STATE state);
    CHARPAGE_STATE PageState() const { return m_eCurrentPage; }

    /// The owned heroes whose surplus pieces make at least one exchange.
    static std::set<int64_t> TransformableUIDs();

    const std::vector<CCharcterMainPageChar>& Entries() const { return m_CharList; }
    const std::vector<int64_t>& SortedUIDs() const { return m_SortedUIDList; }
    Handle<CUICharacterMainPageScrollView> List() const { return m_ScrollView; }

    /// The owned heroes first (all of them before the others when the filter does not favour those not owned), then
    /// the others; those that can be summoned now go before all, each group keeping its order.
    static std::vector<int> OrderIDs(const std::vector<Shared<CCharacterData>>& owned, const std::vector<int>& notOwned,
                                     bool notOwnedFirst, std::vector<int64_t>& ownedUIDs);
    /// The list's ids in that order, and the owned heroes' UIDs in theirs for the information window to page through.
    void SetUIDLists(const std::vector<Shared<CCharacterData>>& owned, const std::vector<int>& notOwned);

    TextHash GetWindowNameID() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_CharacterMainPage"; }
    void MakeTopMenuMask() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    /// Wires the list's and the exchange panel's callbacks, once for the window.
    void Initialize();
    /// The hero's pieces held; 0 without a hero or a piece record.
    static int GetPieceCount(const Shared<CCharacterData>& character);
    /// Puts the recruitable heroes first and shows the list that the UID lists hold.
    void ShowDefaultList();
    Routine SummonCharacter(int characterID);
    Routine StartCharacterSummon(int64_t characterUID);
    void RestoreScrollPosition();
    void SetTransformList();
    void OnClickRemoveCharacter(int characterID);
    void SetReset(bool isReset);
    Routine TransformRoutine();
    Routine ShowTransformEffect();

    Handle<CUICharacterMainPageScrollView> m_ScrollView;
    Handle<Node> m_FilterOnObject;
    Handle<Node> m_PieceTransformObject;
    Handle<Node> m_CharNothingText;
    Handle<CUIPieceTransform> m_PieceTransform;
    bool m_isInit = false;
    RoutineHandle m_PieceTransformCoroutine;

    std::vector<int64_t> m_SortedUIDList;
    std::vector<int> m_FilterUIDList;
    std::vector<CCharcterMainPageChar> m_CharList;
    CHARPAGE_STATE m_eCurrentPage = CHARPAGE_STATE::DEFAULT;
    bool m_bOpen = false;
    Shared<CFilterResult> m_FilterResult;
    float m_fReturnScrollPosition = 1;
    int64_t m_nReturnCharacterUID = 0;

    REFLECT(CUICharacterMainPage, m_ScrollView, Optional(m_FilterOnObject), Optional(m_PieceTransformObject),
            m_CharNothingText, m_PieceTransform, OnBtnFilter, OnBtnPieceTransform, OnBtnPieceClose, OnClickAutoSelect)
};
