#pragma once

#include "data/enums/story_enums.h"
#include "data/record.h"

/// A story scene. Its script is a file of its own: see LoadScenarioActionList.
struct CScenarioTemplet {
    int ID = 0;
    std::string FileName;
    SCENARIO_TIMING_TYPE TimingType{};
    bool ShowDailyPopup = false;  ///< Skipping it offers to skip for the rest of the day.
    REFLECT(CScenarioTemplet, ID, FileName, TimingType, ShowDailyPopup)
};

struct CInteractionScenarioTemplet : CScenarioTemplet {
    REFLECT(CInteractionScenarioTemplet)
};

/// One line of a script. What the arguments mean depends on its type.
struct CScenarioActionTemplet {
    int ID = 0;
    SCENARIO_ACTION_TYPE ActionType{};
    std::string Arg01;
    std::string Arg02;
    std::string Arg03;
    std::string Arg04;
    std::string Arg05;
    std::string Arg06;
    std::string Arg07;
    REFLECT(CScenarioActionTemplet, ID, ActionType, Arg01, Arg02, Arg03, Arg04, Arg05, Arg06, Arg07)

    /// Always seven; one that is not set is empty.
    std::vector<std::string> ArgList() const { return {Arg01, Arg02, Arg03, Arg04, Arg05, Arg06, Arg07}; }
};

/// One step of the tutorial.
struct CTutorialTemplet {
    int ID = 0;
    TUTORIAL_START_TYPE StartType{};
    TUTORIAL_START_TRIGGER StartTrigger{};
    int TriggerValue = 0;
    bool Independent = false;  ///< Outside the main chain.
    std::string IndependentValue;
    int NextID = 0;             ///< 0 at the end of a chain.
    int CompleteCondition = 0;  ///< 1 holds the completion until the dungeon is cleared.
    int RewardID = 0;
    bool IsRewardPopup = false;
    Symbol RewardTextIDSymbol;
    TUTORIAL_AUTOSKIP_TYPE AutoSkipType{};
    int AutoSkipTypeValue = 0;
    std::vector<int> SkipIDList;  ///< Skipped together with this step.
    REFLECT(CTutorialTemplet, ID, StartType, StartTrigger, TriggerValue, Independent, IndependentValue, NextID,
            CompleteCondition, RewardID, IsRewardPopup, RewardTextIDSymbol, AutoSkipType, AutoSkipTypeValue,
            As("SkipList", SkipIDList))
};

/// An event if it has an ActionEvent, else a wait if it has a StartTrigger, else a dialog.
struct CTutorialActionTemplet {
    int ID = 0;
    int Group = 0;  ///< Its step or move group.
    TUTORIAL_ACTION_EVENT ActionEvent{};
    std::vector<int> ActionEventValueList;
    TUTORIAL_ACTION_TRIGGER StartTrigger{};
    std::vector<int> StartTriggerValueList;
    int StartTriggerValue02 = 0;
    bool UseSkipBtn = false;
    TUTORIAL_DIALOG NoticeType{};
    Symbol TextIDSymbol;
    Symbol TalkNameIDSymbol;
    int TalkImage = 0;
    int TalkBoxAnchor = 0;  ///< A TUTORIAL_TALKBOX_ANCHOR.
    int FocusBoxType = 0;
    std::string FocusRootObj;
    std::string FocusTargetObj;
    std::string FocusRootUI;                     ///< The class of the window that holds the target.
    std::vector<std::string> FocusTargetListUI;  ///< The path inside that window.
    float FocusPosX = 0;
    float FocusPosY = 0;
    float FocusSizeX = 0;
    float FocusSizeY = 0;
    bool FocusFullTouch = false;  ///< A touch anywhere goes on.
    bool IsButton = false;
    float DelayTime = 0;  ///< Seconds.
    std::string VoiceFileName;
    Symbol ImageTitleTextIDSymbol;
    std::vector<std::string> ImageTextIDListUI;
    std::vector<std::string> ImageNameList;
    std::string ImageUI;
    REFLECT(CTutorialActionTemplet, ID, Group, ActionEvent, ActionEventValueList, StartTrigger,
            As("StartTriggerValue01", StartTriggerValueList), StartTriggerValue02, UseSkipBtn, NoticeType, TextIDSymbol,
            TalkNameIDSymbol, TalkImage, TalkBoxAnchor, FocusBoxType, FocusRootObj, FocusTargetObj, FocusRootUI,
            As("FocusTargetUI", FocusTargetListUI), FocusPosX, FocusPosY, FocusSizeX, FocusSizeY, FocusFullTouch,
            IsButton, DelayTime, VoiceFileName, ImageTitleTextIDSymbol, As("ImageTextID", ImageTextIDListUI),
            ImageNameList, ImageUI)
};

/// An action of a sequence that several steps share.
struct CTutorialMoveGroupTemplet : CTutorialActionTemplet {
    REFLECT(CTutorialMoveGroupTemplet)
};

/// One line of a short talk.
struct CSpeechActionTemplet {
    int ID = 0;
    int Group = 0;
    Symbol TextIDSymbol;
    Symbol TalkNameIDSymbol;
    int TalkImage = 0;
    int TalkBoxAnchor = 0;  ///< A TUTORIAL_TALKBOX_ANCHOR.
    float DelayTime = 0;    ///< Seconds.
    REFLECT(CSpeechActionTemplet, ID, Group, TextIDSymbol, TalkNameIDSymbol, TalkImage, TalkBoxAnchor, DelayTime)

    std::string TalkBoxName() const { return TalkNameIDSymbol.GetText(); }
    std::string TalkBoxText() const { return TextIDSymbol.GetText(); }
};
