#pragma once

#include "base/reflect.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/event_enums.h"
#include "engine/scene/behaviour.h"

#include <vector>

class Image;

/// A row of the event buffs that run for one content, one icon each; hidden while none runs.
class CUIEventBuffIconItem : public Behaviour {
public:
    void SetData(const std::vector<EVENT_BUFF_TYPE>& types);

    const std::vector<Handle<Image>>& Icons() const { return m_BuffIconList; }

private:
    Handle<Image> m_BuffIconImage;
    Handle<Node> m_IconParentTransform;
    std::vector<Handle<Image>> m_BuffIconList;

    REFLECT(CUIEventBuffIconItem, m_BuffIconImage, m_IconParentTransform)
};

/// The hot-time tooltip of the top bar: the buffs that run for the screen's modes and area, or the arena's medal buff.
class CUIEventBuffIconTooltipItem : public Behaviour {
public:
    void Open(const std::vector<DUNGEON_MODE>& modes, int areaID);
    void OpenPVPHotTime();
    void OnClickClose() { GetNode()->SetActive(false); }

    bool m_PVPCheck = false;
    const std::vector<Handle<Image>>& Icons() const { return m_BuffIconImageList; }

private:
    void HideAll();

    Handle<Image> m_BuffIconObject;
    Handle<Node> m_GridLayoutGroup;
    std::vector<Handle<Image>> m_BuffIconImageList;

    REFLECT(CUIEventBuffIconTooltipItem, m_BuffIconObject, m_GridLayoutGroup, OnClickClose)
};

namespace EventBuffIcons {
/// Shows the types in order on the icons, copying `original` under `parent` for each one that is missing.
void Fill(std::vector<Handle<Image>>& icons, const Handle<Image>& original, const Handle<Node>& parent,
          const std::vector<EVENT_BUFF_TYPE>& types);
}  // namespace EventBuffIcons
