#pragma once

#include "data/enums/item_enums.h"
#include "data/enums/remains_enums.h"
#include "data/enums/schedule_enums.h"
#include "data/record.h"

struct CRemainsFloorTemplet {
    int ID = 0;
    std::string ShortName;
    FLOOR_TYPE FloorType{};
    RESET_TYPE ResetType{};
    int ResetValue = 0;  ///< Days until a loop floor resets.
    int GroupID = 0;
    int GroupLevel = 0;  ///< From 1.
    int ClearDungeonID = 0;
    int ClearRemainsID = 0;  ///< The floor whose rare boxes must all be open first.
    int SelectRewardID = 0;
    int SkipMoveNodeID = 0;
    int SkipArtifactRewardGroupID = 0;
    int SkipTicketID = 0;
    int SkipTicketValue = 0;
    std::vector<int> RemainsCurseIDList;  ///< Artifacts.
    std::string CardImage;
    Symbol NameIDSymbol;
    Symbol DescSymbol;
    std::vector<std::string> MapList;
    int RecommendBattlePower = 0;
    int SkipBattlePower = 0;  ///< A team must exceed this to skip the floor.
    int StartScenarioID = 0;
    bool StartVisible = false;
    REFLECT(CRemainsFloorTemplet, ID, ShortName, FloorType, ResetType, ResetValue, GroupID, GroupLevel, ClearDungeonID,
            ClearRemainsID, SelectRewardID, SkipMoveNodeID, SkipArtifactRewardGroupID, SkipTicketID, SkipTicketValue,
            RemainsCurseIDList, CardImage, NameIDSymbol, As("DescID", DescSymbol), As("MapObj", MapList),
            RecommendBattlePower, SkipBattlePower, StartScenarioID, StartVisible)

    std::string NameID() const { return NameIDSymbol.GetText(); }
    std::string DescID() const { return DescSymbol.GetText(); }
};

/// One hexagonal cell of a floor's map.
struct CRemainsNodeTemplet {
    int ID = 0;
    int FloorID = 0;
    int RoomID = 0;
    int NodeID = 0;  ///< Within the floor; cells name each other by this.
    std::vector<int> LinkNodeIDList;
    NODE_TYPE NodeType{};
    NODE_ACTION_TYPE ActionType{};
    NODE_REPEAT_TYPE RepeatType{};
    // What the value lists mean depends on NodeType.
    std::vector<std::string> ValueList_0;
    std::vector<std::string> ValueList_1;
    std::vector<std::string> ValueList_2;
    std::vector<std::string> ValueList_3;
    std::vector<std::string> ValueList_4;
    std::vector<std::string> ValueList_5;
    std::vector<std::string> ValueList_6;
    std::vector<int> VisibleNodeList;
    std::vector<int> HideNodeList;
    int DefaultView = 0;  ///< Not 0: visible before the server reports it.
    int MoveCamNode = 0;
    std::vector<float> MoveCamDurationList;
    int StartRotation = 0;  ///< 1 to 6, of a cannon, laser or mirror.
    REFLECT(CRemainsNodeTemplet, ID, FloorID, RoomID, NodeID, As("LinkNode", LinkNodeIDList), NodeType, ActionType,
            RepeatType, As("Value_0", ValueList_0), As("Value_1", ValueList_1), As("Value_2", ValueList_2),
            As("Value_3", ValueList_3), As("Value_4", ValueList_4), As("Value_5", ValueList_5),
            As("Value_6", ValueList_6), VisibleNodeList, HideNodeList, DefaultView, MoveCamNode, MoveCamDurationList,
            StartRotation)

    /// The value list of that index as written; empty for an index outside 0 to 6.
    const std::vector<std::string>& ValueTexts(int index) const;

    /// One of the value lists as numbers; empty for an index outside 0 to 6.
    std::vector<int> GetValueList(int index) const;

    /// 0 for an entry that is missing or no number.
    int GetIntValue(int list, int entry) const;
    int GetIntValue_0(int entry = 0) const { return GetIntValue(0, entry); }
    int GetIntValue_1(int entry = 0) const { return GetIntValue(1, entry); }
    int GetIntValue_2(int entry = 0) const { return GetIntValue(2, entry); }
    int GetIntValue_3(int entry = 0) const { return GetIntValue(3, entry); }
    int GetIntValue_4(int entry = 0) const { return GetIntValue(4, entry); }
    int GetIntValue_5(int entry = 0) const { return GetIntValue(5, entry); }
    int GetIntValue_6(int entry = 0) const { return GetIntValue(6, entry); }
};

struct CRemainsRewardTemplet {
    int ID = 0;
    int RemainsGroupID = 0;
    int Week = 0;
    int RewardID = 0;
    REFLECT(CRemainsRewardTemplet, ID, RemainsGroupID, Week, RewardID)
};

/// An artifact granted for a skipped floor.
struct CSkipArtifactRewardTemplet {
    int ID = 0;
    int SkipArtifactRewardGroupID = 0;
    int Slot = 0;
    int ArtifactID = 0;
    REFLECT(CSkipArtifactRewardTemplet, ID, SkipArtifactRewardGroupID, Slot, ArtifactID)
};

/// An artifact of the remains.
struct CArtifactTemplet {
    int ID = 0;
    Symbol NameIDSymbol;
    Symbol DescSymbol;
    std::string IconName;
    ARTIFACT_TYPE ArtifactType{};
    ITEM_GRADE ArtifactGrade{};
    std::vector<std::string> OptionIDList;  ///< Its buffs.
    ARTIFACT_BUFF_TYPE BuffType{};
    int BuffValue = 0;  ///< Percent of trap damage removed.
    int AddBattlePower = 0;
    REFLECT(CArtifactTemplet, ID, NameIDSymbol, As("DescID", DescSymbol), IconName, ArtifactType, ArtifactGrade,
            OptionIDList, BuffType, BuffValue, AddBattlePower)

    std::string NameID() const { return NameIDSymbol.GetText(); }
    std::string DescID() const { return DescSymbol.GetText(); }
};
