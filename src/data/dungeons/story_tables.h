#pragma once

#include "data/dungeons/story_records.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// Story scenes and the tutorial.
class StoryTables {
public:
    /// The game's one, which CTempletManager holds.
    static StoryTables& Instance();

    Row<CScenarioTemplet> GetScenarioTemplet(int id) const { return m_dicScenarioTemplet.Find(id); }
    const Table<CScenarioTemplet>& GetScenarioTemplets() const { return m_dicScenarioTemplet; }
    /// Reads a script anew. Empty when its file is missing; of a faulty one, the lines before the fault.
    std::vector<CScenarioActionTemplet> LoadScenarioActionList(std::string_view fileName) const;
    /// The bundle that holds a script as binary rows. Those of one episode share one.
    static std::string ScenarioBundleName(std::string_view fileName);

    Row<CTutorialTemplet> GetTutorialTemplet(int id) const { return m_dicTutorialTemplet.Find(id); }
    RowList<CTutorialTemplet> GetTutorialTemplet(TUTORIAL_START_TRIGGER trigger) const;
    std::vector<int> GetTutorialIds() const;
    int GetTutorialTempletMaxCount() const { return m_dicTutorialTemplet.Count(); }
    RowList<CTutorialTemplet> GetIndependentTutorialTemplet() const {
        return m_dicTutorialTemplet.Where(&CTutorialTemplet::Independent);
    }
    /// The areas whose map starts a step.
    std::vector<int> GetTutorialEnterWorldMapArea() const;

    Row<CTutorialActionTemplet> GetTutorialAction(int id) const { return m_dicTutorialActionTemplet.Find(id); }
    RowList<CTutorialActionTemplet> GetTutorialActionList(int tutorialID) const;

    RowList<CTutorialMoveGroupTemplet> GetTutorialMoveGroupList(int groupID) const;

    RowList<CSpeechActionTemplet> GetSpeechActionList(int groupID) const;

    Table<CScenarioTemplet> m_dicScenarioTemplet;
    Table<CTutorialTemplet> m_dicTutorialTemplet;
    Table<CTutorialActionTemplet> m_dicTutorialActionTemplet;
    Table<CTutorialMoveGroupTemplet> m_dicTutorialMoveGroupTemplet;
    Table<CSpeechActionTemplet> m_dicSpeechActionTemplet;

protected:
    void RegisterTables(TableRegistry& tables);
};
