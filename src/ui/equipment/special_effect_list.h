#pragma once

#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <string>

class Image;
class Text;

/// One special effect that a hero's equipment gives: a unique option, or the bonus of a set for that many pieces.
struct CItemManageSpecialEffectData {
    std::string m_strIconName;
    std::string m_strNameID;
    /// 0 for a unique option, else the pieces that the set bonus asks for.
    int m_nSetOptionCount = 0;

    /// "Name", or "Name 4Set" for a set bonus.
    std::string Label() const;
};

class CUIItemManageSpecialEffectScrollCell : public CUIReuseCell<CItemManageSpecialEffectData> {
public:
    void UpdateContent(const CItemManageSpecialEffectData& entry) override;

private:
    Handle<Image> m_IconImage;
    Handle<Text> m_EffectNameText;

    REFLECT(CUIItemManageSpecialEffectScrollCell, m_IconImage, m_EffectNameText)
};

class CUIItemManageSpecialEffectScrollView : public CUIReuseScrollView<CItemManageSpecialEffectData> {
    REFLECT(CUIItemManageSpecialEffectScrollView)
};
