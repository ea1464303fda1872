#pragma once

#include "base/color.h"
#include "data/archive/archive_enums.h"
#include "data/enums/item_enums.h"
#include "data/record.h"

/// The bonus level that a number of completed entries earns. Rows stand in rising order.
struct CArchiveBonusTemplet {
    int ID = 0;
    int CompleteCount = 0;
    int Level = 0;
    int CharacterArchiveStatID = 0;
    REFLECT(CArchiveBonusTemplet, ID, CompleteCount, Level, CharacterArchiveStatID)
};

/// One growth goal of a character.
struct CArchiveCharacterTemplet {
    int ID = 0;
    int CharacterID = 0;
    ARCHIVE_CHARACTER_TYPE ArchiveCharacterType{};
    int Value = 0;  ///< The star or evolution level to reach.
    Symbol NameIDSymbol;
    int RewardID = 0;
    REFLECT(CArchiveCharacterTemplet, ID, CharacterID, ArchiveCharacterType, Value, As("Name", NameIDSymbol), RewardID)
};

struct CArchiveCharacterProfileTemplet {
    int ID = 0;
    int CharacterID = 0;
    DateTime Birthday;
    int Height = 0;
    int Weight = 0;
    Symbol ScenarioIDSymbol;
    std::string GetToolTip;  ///< A comma list of text keys: the ways to obtain the character.
    int SkillSceneID = 0;
    int SkillSpawnID = 0;
    REFLECT(CArchiveCharacterProfileTemplet, ID, CharacterID, Setter("Birth", SetBirth), Birthday, Height, Weight,
            As("ProfileScenario", ScenarioIDSymbol), GetToolTip, SkillSceneID, SkillSpawnID)

    /// The month and day in the current language.
    std::string Birth() const;

private:
    void SetBirth(std::string_view text);
};

/// The reward for collecting `RewardCount` different items of a kind.
struct CArchiveItemTemplet {
    int ID = 0;
    ITEM_SUB_TYPE ItemSubType{};
    int RewardLevel = 0;
    int RewardCount = 0;
    int RewardID = 0;
    REFLECT(CArchiveItemTemplet, ID, ItemSubType, RewardLevel, RewardCount, RewardID)
};

/// The reward for collecting characters who belong together.
struct CArchiveRelationTemplet {
    int ID = 0;
    std::vector<int> CharacterIDList;
    Symbol NameIDSymbol;
    Symbol DescIDSymbol;
    int RewardID = 0;
    REFLECT(CArchiveRelationTemplet, ID, CharacterIDList, As("Name", NameIDSymbol), As("Desc", DescIDSymbol), RewardID)
};

/// A picture of the story or of an event.
struct CArchiveCGTemplet {
    int ID = 0;
    int DungeonID = 0;
    int EventID = 0;  ///< Below 1 for none.
    CUIEnums::CG_TYPE CGType{};
    std::string CGImage;
    REFLECT(CArchiveCGTemplet, ID, DungeonID, EventID, CGType, CGImage)
};

/// A title that a player can wear beside the nickname.
struct CUserNickNameTemplet {
    int ID = 0;
    std::string TextID;
    std::string RouteTextID;
    std::string LockTextColorHex;
    std::string UnLockTextColorHex;
    std::string RewardIcon;
    std::string RewardNameID;
    std::string RewardDescID;
    int BuffSystemGroupID = 0;  ///< The event buffs granted while it is worn, or 0.
    int Period = 0;             ///< Not 0 for a title that expires; the server says when.
    int DuplicationRewardAssetType = 0;
    int DuplicationRewardAssetQuantity = 0;
    REFLECT(CUserNickNameTemplet, ID, TextID, RouteTextID, LockTextColorHex, UnLockTextColorHex, RewardIcon,
            RewardNameID, RewardDescID, BuffSystemGroupID, Period, DuplicationRewardAssetType,
            DuplicationRewardAssetQuantity)

    Color LockTextColor() const { return Color::Parse(LockTextColorHex).value_or(Color::White); }
    Color UnLockTextColor() const { return Color::Parse(UnLockTextColorHex).value_or(Color::White); }
};
