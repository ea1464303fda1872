#pragma once

#include "engine/scene/behaviour.h"

#include <vector>

class CItemOption;
class Image;
class Text;

/// The stats that a dropped piece's main option may roll as, one row each; a main option that may turn out a buff
/// lists nothing.
class CUIDropEquipTooltip : public Behaviour {
public:
    void SetMainRandom(const Shared<CItemOption>& option);
    void OnClickHide();

    /// Whether the last option filled any row.
    bool HasRows() const { return m_nShownRows > 0; }

private:
    std::vector<Handle<Node>> m_RowObjects;
    std::vector<Handle<Image>> m_IconImages;
    std::vector<Handle<Text>> m_StatNameTexts;
    int m_nShownRows = 0;

    REFLECT(CUIDropEquipTooltip, m_RowObjects, m_IconImages, m_StatNameTexts, OnClickHide)
};
