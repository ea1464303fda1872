#pragma once

#include "assets/resource_manager.h"
#include "content/packer.h"
#include "data/table_test.h"
#include "support/paths.h"

/// The game as it stands after a patch: the packed sample content is on the device, the resource manager is ready, and
/// the tables and texts are loaded, in English.
class ContentTest : public TableTest {
protected:
    ContentTest();
    ~ContentTest() override;

    Handle<CResourceManager> Resources = CResourceManager::Instance();
};

/// A content folder written by the test, for the packer and for what loads its output.
class ScratchContent {
public:
    void Put(const std::string& path, std::string_view bytes) const;
    /// A silent sound of that length.
    void PutSound(const std::string& path, double seconds) const;

    PackReport Pack() const;
    /// Packs it, which must succeed, and installs it.
    void Install() const;

    std::filesystem::path Packed() const { return m_Folder / "packed"; }

private:
    TemporaryFolder m_Folder;
};
