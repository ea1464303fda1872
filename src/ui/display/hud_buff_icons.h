#pragma once

#include "base/pointers.h"
#include "engine/scene/node.h"

#include <span>
#include <vector>

class CBuff;
class CCharacterBattle;
class CUIText;
class Image;

namespace CUtilUI {

/// Fills a row of buff icons with their turn or stack counters, behind the ultimate skill's counter when the unit
/// has one; slots left over are hidden with tooltip id 0. Buffs beyond the last slot are not shown.
void SetHUDBuffIcons(const CCharacterBattle* unit, const std::vector<Shared<CBuff>>& buffs,
                     std::vector<int>& tooltipIds, std::span<const Handle<Image>> images,
                     std::span<const Handle<CUIText>> texts);

}  // namespace CUtilUI
