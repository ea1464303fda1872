#pragma once

#include "data/modes/monad_gate_records.h"
#include "data/table.h"
#include "engine/scene/routine.h"
#include "net/wire/monad_gate_records.h"
#include "ui/framework/window.h"

#include <functional>
#include <vector>

class CTweenGroupPlayer;
class CUIMonadGateArtifactIcon;
class CUIMonadGateNode;
class Image;
class Text;

/// One cube of a cube node's board: face down until it is opened, then the icon of what it was.
class CUIMonadGateCubeItem : public Behaviour {
public:
    void SetData(const WSMonadGateCubeData& cube);
    void Init();
    void UpdateOpenUI();
    Routine CoAnimaiton();
    void SetEvent(std::function<void(Handle<CUIMonadGateCubeItem>)> action) { m_ClickAction = std::move(action); }
    void OnClickCube();

    const WSMonadGateCubeData& GetServerData() const { return m_ServerData; }
    Row<CMonadGateCubeTemplet> GetTempletData() const { return m_TempletData; }

private:
    Handle<Node> m_Reward;
    Handle<Image> m_Icon;
    Handle<Node> m_BingoCover;
    Handle<CTweenGroupPlayer> m_BingoTweenGroupPlayer;
    Handle<Node> m_Button;
    Handle<Node> m_Effect;
    WSMonadGateCubeData m_ServerData;
    Row<CMonadGateCubeTemplet> m_TempletData;
    std::function<void(Handle<CUIMonadGateCubeItem>)> m_ClickAction;

    REFLECT(CUIMonadGateCubeItem, m_Reward, m_Icon, m_BingoCover, m_BingoTweenGroupPlayer, m_Button, m_Effect,
            OnClickCube)
};

/// A cube node's board: the player opens as many cubes as the game allows, each a battle, an artifact, a reward or a
/// character; a battle cube is fought first and its outcome told to the server when the board opens again.
class CUIMonadGateCubePopup : public PopupWindow {
public:
    void Open(Handle<CUIMonadGateNode> node, std::function<void()> onClose);
    void SelectCube(Handle<CUIMonadGateCubeItem> item);
    void OnClickCubeEnd();
    void OnClickArtifactReward() { m_ArtifactRewardPopup->SetActive(false); }
    void OnClickArtifact();
    void HideArtifactDesc();

    bool OnTopMenuBackStep() override;
    bool OnTopSubMenuBackStep() override { return true; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override {}

private:
    void UpdateUI();
    void UpdateRemainUI();
    Routine CoProgressCubeSelect(Handle<CUIMonadGateCubeItem> item);
    void DungeonEnter(Handle<CUIMonadGateCubeItem> item);

    Handle<Text> m_RemainCount;
    std::vector<Handle<CUIMonadGateCubeItem>> m_MonadGateCubeItemList;
    Handle<Node> m_ArtifactRewardPopup;
    Handle<Node> m_CloseButon;
    Handle<CUIMonadGateArtifactIcon> m_ArtifactIcon;
    Handle<Node> m_objArtifactTooltip;
    Handle<Text> m_textArtifactName;
    Handle<Text> m_textArtifactDesc;
    Handle<CUIMonadGateNode> m_Node;
    std::function<void()> m_CloseAction;
    Row<CMonadGateArtifactTemplet> m_Artifact;
    /// The cube being opened; no other is opened until it has shown what it gave.
    RoutineHandle m_Opening;

    REFLECT(CUIMonadGateCubePopup, m_RemainCount, m_MonadGateCubeItemList, m_ArtifactRewardPopup, m_CloseButon,
            m_ArtifactIcon, Optional(m_objArtifactTooltip), Optional(m_textArtifactName), Optional(m_textArtifactDesc),
            OnClickCubeEnd, OnClickArtifactReward, OnClickArtifact, HideArtifactDesc)
};
