#pragma once

#include "base/ordered_map.h"
#include "base/ordered_set.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "net/wire/character_records.h"
#include "ui/display/reward_info.h"
#include "ui/framework/window_result.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

class CUIButton;
class CUIDisplayItem;
class CUIDisplayItemScrollView;
class Text;

/// The piece exchange of the roster: the surplus pieces of the chosen heroes, in whole exchanges, for memory stars.
/// The roster hands over its selection; the panel lists what would be exchanged and what it yields.
class CUIPieceTransform : public Behaviour {
public:
    /// Done when the panel closes.
    Shared<WindowResult<void>> Open(std::function<void()> endAction = {});
    void Close();
    bool IsOpen() const { return GetNode()->IsActive(); }

    void ClearSelectChars();
    /// Toggles the hero; true when it is now chosen. UID 0 is no hero.
    bool SelectChar(int64_t uid);
    /// The roster's own selection, in its order.
    void SelectChars(const std::set<int64_t>& uids);
    bool IsSelected(int64_t uid) const { return m_UIDList.contains(uid); }

    void OnClickTransform();

    /// How many pieces of each chosen hero go, and the memory stars they bring. A hero counts once, however often
    /// it is chosen; a remainder below one exchange stays.
    struct Exchange {
        OrderedMap<int, WSCharacterPieceData> Pieces;  ///< In the order of the selection.
        int64_t Price = 0;
    };
    static Exchange CalculateTransform(const OrderedSet<int64_t>& uids);

    /// Called with false once an exchange has been paid.
    std::function<void(bool)> m_OnRefresh;
    /// Called with the hero's record id when its entry is tapped.
    std::function<void(int)> m_OnClickRemoveChar;

    static constexpr int m_nMaxCount = 10;

private:
    void Refresh();
    Routine RequestPieceExchange();
    /// More heroes than one request takes: sent in parts of `m_nMaxCount`, their rewards shown together.
    Routine RequestPieceExchangeSplit();
    void ShowExchanged(const RewardInfoList& rewards);

    Handle<CUIDisplayItemScrollView> m_ScrollView;
    Handle<CUIButton> m_TransformButton;
    Handle<Text> m_PriceText;

    std::function<void()> m_TransformEndAction;
    bool m_bInit = false;
    /// In the order the heroes were chosen, which is the order of the exchange list and of its requests.
    OrderedSet<int64_t> m_UIDList;
    std::vector<Shared<CUIDisplayItem>> m_DisplayCharList;
    Shared<WindowResult<void>> m_WindowResult = MakeShared<WindowResult<void>>();
    OrderedMap<int, WSCharacterPieceData> TransformDic;
    int64_t m_nPrice = 0;

    REFLECT(CUIPieceTransform, m_ScrollView, m_TransformButton, m_PriceText, OnClickTransform, Close)
};
