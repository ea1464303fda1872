#pragma once

#include "data/modes/monad_gate_records.h"
#include "data/table.h"
#include "engine/scene/behaviour.h"
#include "features/monad_gate/monad_gate_node_data.h"
#include "ui/framework/window.h"

#include <functional>
#include <memory>
#include <vector>

class CCharacterData;
class CUIMonadGateEdge;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
struct CWebREQ_MonadGateGetNode;

/// One node of a route's map: its body in the colour of its kind, its name and icon, and the links to the next
/// column. Nodes not reached yet show a grey question mark.
class CUIMonadGateNode : public Behaviour {
public:
    enum class State : int { None = 0, Unknown = 1, Opened = 2, Selected = 3, Unchosen = 4, Cleared = 5 };

    void SetNodeData(Shared<CMonadGateNodeData> data);
    void SetName(const std::string& key);
    void SetIcon(const std::string& sprite);
    /// The rows of the next column that the node's offsets meet.
    void FillNextRows(const std::vector<Shared<CMonadGateNodeData>>& grid);
    void SetNodeState(State state);
    State GetState() const { return m_currentState; }
    Color GetLineColor() const;
    void ShowOpenNodeFX();
    void OnClickNode();
    void SetOnClickAction(std::function<void(Handle<CUIMonadGateNode>)> action) { m_action = std::move(action); }
    bool IsCleared() const { return m_currentState == State::Cleared || m_currentState == State::Selected; }
    Handle<CUIMonadGateNode> GetBeforeNodeLink(int nodeID) const;
    int Column() const { return m_data ? m_data->m_Column : 0; }
    static void HideAndZero(Handle<Node> view);

    int m_NodeID = 0;
    int m_Row = 0;
    State m_currentState = State::None;
    MONAD_GATE_NODE_TYPE NodeType = MONAD_GATE_NODE_TYPE::MGNT_START;
    Shared<CMonadGateNodeData> m_data;
    std::vector<Handle<CUIMonadGateNode>> m_beforeNodes;
    std::vector<Handle<CUIMonadGateEdge>> m_edges;      ///< Incoming.
    std::vector<Handle<CUIMonadGateEdge>> m_nextEdges;  ///< Outgoing.
    std::function<void(Handle<CUIMonadGateNode>)> m_action;

private:
    enum class Tint { Yellow, Green, Red, Blue, None };
    Tint ColorOf() const;

    Handle<Node> m_nodeColorYellow, m_nodeColorGreen, m_nodeColorRed, m_nodeColorBlue, m_nodeColorGrey;
    Handle<Node> m_fxColorYellow, m_fxColorGreen, m_fxColorRed, m_fxColorBlue;
    Handle<Node> m_fxOpenNode;
    Handle<Image> m_imgFrameColorYellow, m_imgFrameColorGreen, m_imgFrameColorRed, m_imgFrameColorBlue,
        m_imgFrameColorGrey;
    std::vector<Handle<Text>> m_textNames;
    std::vector<Handle<Image>> m_imgIcons;
    std::vector<Handle<Node>> m_NextUI;
    Handle<Text> m_textDebugPos;

    REFLECT(CUIMonadGateNode, m_nodeColorYellow, m_nodeColorGreen, m_nodeColorRed, m_nodeColorBlue, m_nodeColorGrey,
            Optional(m_fxColorYellow), Optional(m_fxColorGreen), Optional(m_fxColorRed), Optional(m_fxColorBlue),
            Optional(m_fxOpenNode), m_imgFrameColorYellow, m_imgFrameColorGreen, m_imgFrameColorRed,
            m_imgFrameColorBlue, m_imgFrameColorGrey, m_textNames, m_imgIcons, m_NextUI, Optional(m_textDebugPos),
            OnClickNode)
};

/// A link from a node to one of the next column, drawn up, straight or down; grey until the way is taken.
class CUIMonadGateEdge : public Behaviour {
public:
    enum class State : int { None = 0, Normal = 1, Connected = 2, Selected = 3 };

    void SetState(State state);
    State GetState() const { return m_currentState; }
    void SetRelPos(int offset);
    void ClearLines();
    void SetOpenColor(Color color) { m_NodeTypeColor = color; }
    void SetGridPos(int column, int row) { m_Col = column, m_Row = row; }

    Handle<CUIMonadGateNode> m_NodeFrom;
    int m_Col = 0;
    int m_Row = 0;
    Color m_NodeTypeColor{1, 1, 1, 1};
    Color m_NormalColor{0.5f, 0.5f, 0.5f, 1};
    State m_currentState = State::None;

private:
    std::vector<Handle<Image>> m_linesUp;  ///< Index 0 is one row up.
    Handle<Image> m_lineStraight;
    std::vector<Handle<Image>> m_linesDown;  ///< Index 0 is one row down.
    Handle<Node> m_endPointRoot;

    REFLECT(CUIMonadGateEdge, m_linesUp, m_lineStraight, m_linesDown, Optional(m_endPointRoot))
};

/// Lays a route's grid out as node and edge widgets by column and row, and derives every node's and edge's state
/// from the links, the current node and the server's list of visited nodes.
class CUIMonadGateNodeBuilder : public Behaviour {
public:
    using NodeList = std::vector<Handle<CUIMonadGateNode>>;
    static constexpr int rows = 10;
    static constexpr int spacing = 80;
    static constexpr int leftmargin = 100;
    static constexpr int paddingColumn = 2;
    static constexpr int paddingRowUp = 3;
    static constexpr int paddingRowDown = 3;

    void SetData(const std::vector<Shared<CMonadGateNodeData>>& grid,
                 std::function<void(Handle<CUIMonadGateNode>)> onClick);
    float GetIntervalX() const { return m_nodeSize.x + spacing; }
    static float GetBaseYPos() { return 5.375f; }
    Vec2 GetAnchoredPosition(const CMonadGateNodeData& node) const;
    Vec2 GetNormalizedPosition(Handle<CUIMonadGateNode> node) const;
    float GetHeight() const;
    int GetMaxColumn() const { return maxColumn; }
    Handle<CUIMonadGateNode> GetStartNode() const { return m_startNode; }
    Handle<CUIMonadGateNode> GetNode(int column, int row) const;
    Handle<CUIMonadGateNode> GetLastClearedNode() const;
    Handle<CUIMonadGateNode> GetLastSelectedNode() const;
    NodeList GetNextNodeList(int nodeID) const;
    bool HasOpenedEndingNode() const;
    Handle<CUIMonadGateNode> ClearedEndingNode() const;
    void OpenNextAllNodes(Handle<CUIMonadGateNode> node);
    void OpenNextNodeByRow(Handle<CUIMonadGateNode> node, int row);
    void SetUnknownNextAllNodes(Handle<CUIMonadGateNode> node);
    void CleanUpNode();
    void RefreshNodeGraph();
    void RefreshEdges();
    void RefreshServerData();
    const NodeList& Nodes() const { return m_nodes; }
    Handle<RectTransform> Layer(bool highlighted) const {
        return highlighted ? m_contentParentLayer2 : m_contentParentLayer1;
    }
    /// Moves a link to the layer of its look; a plain one goes beneath the nodes that share its layer.
    static void PutEdge(Handle<CUIMonadGateEdge> edge, Handle<RectTransform> layer);
    Handle<RectTransform> Content() const { return m_contentParent; }
    Handle<RectTransform> View() const { return m_ScrollRect; }

    Vec2 m_nodeSize{290, 168};

private:
    void OpenNext(Handle<CUIMonadGateNode> node, const std::vector<int>& rows);

    Handle<CUIMonadGateNode> m_prefabNode;
    Color m_openLineColor{1, 1, 1, 1};
    Handle<CUIMonadGateEdge> m_prefabEdge;
    NodeList m_nodes;
    std::vector<Handle<CUIMonadGateEdge>> m_edges;
    Handle<RectTransform> m_contentParentLayer1;
    Handle<RectTransform> m_contentParentLayer2;
    Handle<RectTransform> m_contentParent;
    Handle<RectTransform> m_ScrollRect;
    int cols = 0;
    int maxColumn = 0;
    Handle<CUIMonadGateNode> m_startNode;

    REFLECT(CUIMonadGateNodeBuilder, m_prefabNode, m_openLineColor, m_prefabEdge, m_nodeSize, m_contentParentLayer1,
            m_contentParentLayer2, m_contentParent, m_ScrollRect)
};

/// A route in play: the map of its nodes from the start to the ending, the node the player stands on, the theme
/// rule's gauge and the grade, a fog over the part not reached yet, and the run's characters, artifacts, inventory
/// and the way to give up. Tapping an open node of the next column goes there.
class CUIMonadGateNodeMain : public CUIWindow {
public:
    void Open();
    void DisableBotomButtons() { m_EnableBottomButtons = false; }
    /// The developer switches come from the template alone: there is nothing to check at run time.
    void CheckDeveloperMode() {}
    void ShowNodeUI(bool show);
    void ShowNodeBottomUI(bool show);
    void CubeEndAction();
    void FinishToLobby();

    void OnClickCharacters();
    void OnClickNodeArtifact();
    void OnClickInventory();
    void OnClickGiveup();
    void OnClickDebuffInfo();
    void OnClickMoveCurrentSelectNode();

    void RefreshUI();
    void ScrollMove(Handle<CUIMonadGateNode> node, bool check);
    void UpdateLastScrollPos(bool first);
    void UpdateDebuffFog();
    void TweenGuage();
    void ShowEffectNode(int nodeID);
    int GetCurrentTheme() const;

    // Moving on the map
    void OnClickNode(Handle<CUIMonadGateNode> node);
    bool SelectNode(Handle<CUIMonadGateNode> node);
    void SetUnchosenChildren(Handle<CUIMonadGateNode> node, Handle<CUIMonadGateNode> parent);
    void UpdateEdge(Handle<CUIMonadGateNode> node);
    void UpdateEdgeParent(Handle<CUIMonadGateNode> node);
    void RefreshNextNodeUI(Handle<CUIMonadGateNode> node);
    void OnEndEventNode(int nextRow, int endEventID);
    void SendGetNodeWithEvent(int nextRow, int endEventID, std::vector<int> ids);
    void OpenBattlePopup(Handle<CUIMonadGateNode> node);
    void RollbackBattleNode();
    void RollbackEventNode();
    void RollbackArtifactNode(bool rollback);
    void OnClickScenario();
    /// Enters a node as the battle's result would, without the battle: for trying the map out.
    void SendBattleCheatRequest(CWebREQ_MonadGateGetNode request);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override { return "Remains_04"; }
    bool OnTopMenuBackStep() override;

    Handle<CUIMonadGateNodeBuilder> Builder() const { return m_nodeBuilder; }
    Handle<CUIMonadGateNode> LastSelectNode() const { return m_LastSelectNode; }
    float LastScrollPosX() const { return m_LastScrollPosX; }

    bool nodePopupOpenCheckIgnoreForDev = false;
    bool showNodeRawTextForDev = false;
    static inline bool AlwaysRandomEventForDev = false;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override {}

private:
    Shared<CWebREQ_MonadGateGetNode> MakeRequest(Handle<CUIMonadGateNode> node, int eventID = 0,
                                                 std::vector<int> ids = {}) const;
    Routine CoOpen();
    void GetStartNode();
    bool CheckEventBattleContinue();
    Routine OpenPopups();
    void CheckArtifactPick();
    void CheckCubePopup();
    Routine coShowContinuousPopup();
    Routine CoSendNode(Shared<CWebREQ_MonadGateGetNode> request, Handle<CUIMonadGateNode> node);
    Routine CoSendBattleCheat(CWebREQ_MonadGateGetNode request);
    Routine CoSendEvent(int nextRow, Row<CMonadGateEventTemplet> end, std::vector<int> ids);
    Routine ShowEventNodeResultPopup(std::vector<Shared<CCharacterData>> before, Row<CMonadGateEventTemplet> caller,
                                     Row<CMonadGateEventTemplet> end);
    Routine CoFinish(Handle<CUIMonadGateNode> node, bool giveUp);
    Routine CoGiveUp();
    void RollbackNode(MONAD_GATE_NODE_TYPE type);
    void TweenScroll(Vec2 to);
    void PlaceFog(Handle<RectTransform> rect, Handle<CUIMonadGateNode> node) const;

    Handle<Text> m_textRuleName;
    Handle<Text> m_textTurnLimit;
    Handle<Text> m_textDifficulty;
    Handle<Slider> m_sliderRule;
    Handle<Image> m_sliderFill;
    Handle<Image> m_imageDebuff;
    Handle<CUIMonadGateNodeBuilder> m_nodeBuilder;
    Handle<ScrollRect> m_scrollRect;
    Handle<Node> m_debuffFog;
    Handle<Node> m_BottomInfo;
    Handle<RectTransform> m_FogRectTrans;
    Handle<RectTransform> m_TargetFog;
    std::vector<Shared<CMonadGateNodeData>> m_nodeGridData;
    Row<CMonadGateNodeStageTemplet> m_stageTemplet;
    Handle<CUIMonadGateNode> m_LastSelectNode;
    bool m_EnableBottomButtons = false;
    float m_LastScrollPosX = 1;

    REFLECT(CUIMonadGateNodeMain, m_textRuleName, m_textTurnLimit, m_textDifficulty, m_sliderRule, m_sliderFill,
            m_imageDebuff, m_nodeBuilder, m_scrollRect, m_debuffFog, m_BottomInfo, m_FogRectTrans, m_TargetFog,
            nodePopupOpenCheckIgnoreForDev, showNodeRawTextForDev, OnClickCharacters, OnClickNodeArtifact,
            OnClickInventory, OnClickGiveup, OnClickDebuffInfo, OnClickMoveCurrentSelectNode)
};
