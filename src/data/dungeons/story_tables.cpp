/*
 * Answers lookups on the story and tutorial tables that RegisterTables hands to the loader. The
 * list getters filter a table by one field, so their results depend on those tables being loaded
 * first. Scenario scripts take another path: each request reads one through TableLoader, and no
 * member keeps the result.
 */
#include "data/dungeons/story_tables.h"

#include "base/format.h"
#include "data/loader/table_loader.h"
#include "data/loader/table_registry.h"

void StoryTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, ScenarioTemplet);
    // Interaction scenes join the plain scenes in one table, so GetScenarioTemplet looks up both
    // by ID.
    tables.Added(TEMPLET_TYPE::InteractionScenarioTemplet, m_dicScenarioTemplet);
    FRESH_TABLE(tables, TutorialTemplet);
    FRESH_TABLE(tables, TutorialActionTemplet);
    FRESH_TABLE(tables, TutorialMoveGroupTemplet);
    FRESH_TABLE(tables, SpeechActionTemplet);
}

RowList<CTutorialTemplet> StoryTables::GetTutorialTemplet(TUTORIAL_START_TRIGGER trigger) const {
    return m_dicTutorialTemplet.Where(&CTutorialTemplet::StartTrigger, trigger);
}

std::vector<int> StoryTables::GetTutorialIds() const { return ColumnOf(m_dicTutorialTemplet, &CTutorialTemplet::ID); }

RowList<CTutorialActionTemplet> StoryTables::GetTutorialActionList(int tutorialID) const {
    // The step's ID is matched against Group, not against the action's own ID.
    return m_dicTutorialActionTemplet.Where(&CTutorialActionTemplet::Group, tutorialID);
}

RowList<CTutorialMoveGroupTemplet> StoryTables::GetTutorialMoveGroupList(int groupID) const {
    return m_dicTutorialMoveGroupTemplet.Where(&CTutorialMoveGroupTemplet::Group, groupID);
}

RowList<CSpeechActionTemplet> StoryTables::GetSpeechActionList(int groupID) const {
    return m_dicSpeechActionTemplet.Where(&CSpeechActionTemplet::Group, groupID);
}

std::string StoryTables::ScenarioBundleName(std::string_view fileName) {
    static constexpr std::string_view EpisodePrefixes[] = {"EV", "HF", "MF", "SF", "XR", "XT"};
    constexpr size_t EpisodeNameLength = 8;

    // substr clamps to the length, so names shorter than two or eight characters, even empty ones,
    // are fine here.
    const bool isOfEpisode = std::ranges::count(EpisodePrefixes, fileName.substr(0, 2)) > 0;
    // "EV010203_05" gives "TempletBinary/Scenario/EV010203", while "Intro_05" keeps its full name.
    return Format("TempletBinary/Scenario/{0}", isOfEpisode ? fileName.substr(0, EpisodeNameLength) : fileName);
}

std::vector<CScenarioActionTemplet> StoryTables::LoadScenarioActionList(std::string_view fileName) const {
    const std::string bundle =
        TableLoader::Instance().bBinary ? ScenarioBundleName(fileName) : Format("Templet/Scenario/{0}", fileName);
    // A binary bundle can hold several scripts, so fileName is passed along with it.
    return TableLoader::Instance().LoadData<CScenarioActionTemplet>(bundle, fileName, TableLoader::Instance().Form());
}

std::vector<int> StoryTables::GetTutorialEnterWorldMapArea() const {
    // TriggerValue is taken as an area ID for this trigger.
    return ColumnOf(GetTutorialTemplet(TUTORIAL_START_TRIGGER::TST_ENTER_WORLDMAP), &CTutorialTemplet::TriggerValue);
}
