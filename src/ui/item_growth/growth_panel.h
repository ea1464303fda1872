#pragma once

#include "engine/scene/behaviour.h"
#include "ui/item_growth/item_growth.h"

#include <functional>
#include <string_view>

class CItem;
class Node;

/// What every panel of the growth window shares: its frame, showing and hiding, and the way to the wearer's other
/// equipment.
class CUIItemGrowthPanel : public Behaviour {
public:
    Handle<CUIItemGrowth> m_Growth;

protected:
    void Show(bool shown);
    /// The wearer's next (`step` 1) or previous (-1) piece from weapon to shoes that `fits`, wrapping around; null
    /// when the item is not worn.
    static Shared<CItem> Neighbour(const CItem& item, int step, const std::function<bool(const CItem&)>& fits = {});
    static void Toast(std::string_view key, bool positive = false);
    static void SetShown(const Handle<Node>& node, bool shown);

    REFLECT(CUIItemGrowthPanel)
};
