#pragma once

#include "data/enums/character_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/item_kind_enums.h"
#include "data/enums/menu_enums.h"
#include "data/record.h"

struct CItemTemplet {
    int ID = 0;
    Symbol NameIDSymbol;
    Symbol DescIDSymbol;
    std::string IconName;
    ITEM_TYPE ItemType{};
    ITEM_SUB_TYPE ItemSubType{};
    ITEM_GRADE ItemGrade{};
    uint8_t BasicStar = 0;
    CHARACTER_CLASS_TYPE ClassLimit{};
    int CharacterLimit = 0;  ///< The one character who may wear it, or 0.
    uint8_t LevelLimit = 0;
    uint8_t TrustLevelLimit = 0;
    bool CanStack = false;
    bool CanSell = false;
    ASSET_TYPE PriceType{};
    int SellPrice = 0;
    bool CanDissolve = false;
    int DissolveRewardID = 0;
    std::vector<int> MainOptionGroupIDList;  ///< One for each main option.
    std::vector<int> SubOptionGroupIDList;
    std::vector<int> UniqueOptionIDList;
    int SetOptionID = 0;
    int MaterialValue = 0;        ///< By kind: experience given, a level bound, or the reward of a box.
    int BreakLimitGroupID = 0;    ///< A material of group 0 fits any item.
    int ItemEnchantCostRate = 0;  ///< Per mille; below 1 is unscaled.
    bool IsCustomCraft = false;
    bool PreviewUse = false;
    REFLECT(CItemTemplet, ID, NameIDSymbol, DescIDSymbol, IconName, ItemType, ItemSubType, ItemGrade, BasicStar,
            ClassLimit, CharacterLimit, LevelLimit, TrustLevelLimit, CanStack, CanSell, PriceType, SellPrice,
            CanDissolve, DissolveRewardID, MainOptionGroupIDList, SubOptionGroupIDList, UniqueOptionIDList, SetOptionID,
            MaterialValue, BreakLimitGroupID, ItemEnchantCostRate, IsCustomCraft, PreviewUse)

    /// The keys of the name and the description; "undefined" when not set.
    std::string_view NameID() const { return NameIDSymbol.Str(); }
    std::string_view DescID() const { return DescIDSymbol.Str(); }
};

/// A stat or a buff. The rows of a group are the choices of one option slot.
struct CItemOptionTemplet {
    int ID = 0;
    int GroupID = 0;
    ITEM_OPTION_TYPE OptionType{};
    STAT_TYPE StatType{};
    OPTION_APPLYING_TYPE ApplyingType{};
    int OptionValue = 0;
    int OptionFactor = 0;  ///< Added for each sub-option level.
    int OptionMaxValue = 0;
    int Rate = 0;
    std::string BuffID;
    REFLECT(CItemOptionTemplet, ID, GroupID, OptionType, StatType, ApplyingType, OptionValue, OptionFactor,
            OptionMaxValue, Rate, BuffID)

    /// An option that cannot grow shows no level.
    bool IsHideLevel() const { return OptionValue == OptionMaxValue && OptionFactor == 0; }
};

struct CItemSubOptionLevelTemplet {
    int ID = 0;
    int GroupID = 0;
    int Level = 0;
    int Rate = 0;
    int MaxCount = 0;  ///< How many sub options of this level an item may carry.
    int SubOptionCount = 0;
    REFLECT(CItemSubOptionLevelTemplet, ID, GroupID, Level, Rate, MaxCount, SubOptionCount)
};

/// A place where items are obtained.
struct CItemShortcutTemplet {
    int ID = 0;
    std::string TextID;
    MENU_STATE Shortcut{};
    REFLECT(CItemShortcutTemplet, ID, TextID, Shortcut)
};

/// The places where one thing is obtained.
struct CItemShortcutGroupTemplet {
    int ID = 0;
    REWARD_ITEM_TYPE Type{};
    int TypeID = 0;
    std::vector<int> ShortcutIDList;
    REFLECT(CItemShortcutGroupTemplet, ID, Type, TypeID, ShortcutIDList)
};

/// The rate at which surplus character pieces are transformed.
struct CPieceTransformTemplet {
    int ID = 0;
    int BasicStar = 0;
    bool Demiurge = false;
    int NeedPiece = 0;
    int RewardValue = 0;
    REFLECT(CPieceTransformTemplet, ID, BasicStar, Demiurge, NeedPiece, RewardValue)
};

/// A profile frame.
struct CFrameTemplet {
    int ID = 0;
    int SortIndex = 0;
    bool ShowList = false;
    std::string Name;
    std::string ImageName;
    ITEM_GRADE ItemGrade{};
    std::string RewardPath;  ///< The key of a text on how to obtain it.
    std::string DescID;
    bool BasicFrame = false;  ///< Every account has it.
    int Period = 0;           ///< Not 0 for a frame that expires.
    REFLECT(CFrameTemplet, ID, SortIndex, ShowList, Name, ImageName, ItemGrade, RewardPath, DescID, BasicFrame, Period)
};

/// A background or a music track of the lobby.
struct CLobbyCustomResourceTemplet {
    int ID = 0;
    std::string NAME;
    LobbyCustomResourceType Type{};
    std::string ResourceFile;
    std::string Thumbnail;
    std::string PreviewThumbnail;
    int SortIndex = 0;
    bool ShowList = false;
    bool BasicPlacement = false;  ///< Every account has it.
    int Gold = 0;
    int Ether = 0;    ///< The price in crystals, when Gold is 0.
    int Mission = 0;  ///< The dungeon mission that unlocks it.
    int ProductID = 0;
    std::string StringPopUpText;
    int DungeonID = 0;
    int SideStoryID = 0;
    std::vector<int> SpecialCharacterIDsList;
    int SceneSettingIndex = 0;
    int DOF = 0;
    float DOFFocusDistance = 0;
    std::string CellLightRotation;
    float Vignette = 0;
    REFLECT(CLobbyCustomResourceTemplet, ID, NAME, Type, ResourceFile, Thumbnail, PreviewThumbnail, SortIndex, ShowList,
            BasicPlacement, Gold, Ether, Mission, ProductID, StringPopUpText, DungeonID, SideStoryID,
            As("SpecialCharacterID", SpecialCharacterIDsList), SceneSettingIndex, DOF, DOFFocusDistance,
            CellLightRotation, Vignette)

    /// Zero unless the text has exactly three parts.
    Vec3 CellLightRotationVector3() const;
};
