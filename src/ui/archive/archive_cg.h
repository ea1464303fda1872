#pragma once

#include "base/reflect.h"
#include "data/archive/archive_enums.h"
#include "engine/scene/behaviour.h"
#include "ui/lists/reuse_scroll_view.h"

#include <string>
#include <vector>

class CUIToggleGroup;
class RawImage;
class Text;

namespace ArchiveAssets {
/// A picture named by a table is looked up inside its bundle only: a name that reaches elsewhere is refused.
bool IsPlainAssetName(std::string_view name);
}  // namespace ArchiveAssets

/// One picture of the archive: the dungeon or event it belongs to, and its texture.
struct SArchiveCG {
    int DungeonID = 0;
    int EventID = 0;
    CUIEnums::CG_TYPE Type{};
    std::string TextureName;

    bool IsLock() const;
    std::string BundleName() const;
};

class CUIArchiveCGScrollCell : public CUIReuseCell<SArchiveCG> {
public:
    void UpdateContent(const SArchiveCG& data) override;
    void Release() override;

private:
    void SetLockLook(bool locked);

    Handle<Text> m_TextScenarioName;
    Handle<RawImage> m_RawImage_CG;
    Handle<Node> m_LockObj;
    std::string m_strTextureName;

    REFLECT(CUIArchiveCGScrollCell, m_TextScenarioName, m_RawImage_CG, m_LockObj)
};

class CUIArchiveCGScrollView : public CUIReuseScrollView<SArchiveCG> {
    REFLECT(CUIArchiveCGScrollView)
};

/// The CG tab: the story's and the events' pictures, each shown whole once its dungeon has been reached.
class CUIArchiveCG : public Behaviour {
public:
    REFLECT_NESTED_ENUM(CG_TAB, int, CG_TAB_ORIGIN_STORY, CG_TAB_EVENT_STORY, CG_TAB_STORY)
    /// The page a new tab stands on before it is first opened.
    static constexpr int CG_TAB_DEFAULT = int(CG_TAB::CG_TAB_STORY);

    void Open();
    void Close();
    void SetCGPage(int n);
    void OnClickSubTab(int n);
    void OnClickCG(const SArchiveCG& data);
    void OnClickCloseCG();
    void UpdateCells();

    int CurrentPage() const { return m_CurrentCGTab; }
    const std::vector<SArchiveCG>& Shown() const { return m_Shown; }
    bool IsPictureShown() const { return m_RootCG->IsActive(); }

private:
    void Initialize();

    Handle<CUIToggleGroup> m_ToggleGroup;
    Handle<Text> m_TitleText;
    Handle<CUIArchiveCGScrollView> m_ScrollView;
    Handle<Node> m_RootCG;
    Handle<Node> m_Effect;  ///< Decoration of the template, left to itself.
    Handle<RawImage> m_RawImageCG;
    bool m_IsInit = false;
    int m_CurrentCGTab = CG_TAB_DEFAULT;
    std::vector<SArchiveCG> archiveCGList;
    std::vector<SArchiveCG> eventCGList;
    std::vector<SArchiveCG> storyCGList;
    std::vector<SArchiveCG> m_Shown;

    REFLECT(CUIArchiveCG, m_ToggleGroup, m_TitleText, m_ScrollView, m_RootCG, Optional(m_Effect), m_RawImageCG,
            OnClickCloseCG)
};
