#include "ui/battle/hud_boss_gauge.h"

#include "base/format.h"
#include "engine/template/clone.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "ui/controls/text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

/// From the back line forward, repeating.
const std::array<Color, 5> LINE_COLORS = {*Color::Parse("#d62309"), *Color::Parse("#f38528"), *Color::Parse("#0eb044"),
                                          *Color::Parse("#95bcfc"), *Color::Parse("#9553fd")};

/// A fill for a bar: nothing when there is no whole to be part of, and never beyond full.
float Ratio(int64_t part, int64_t whole) {
    if (whole <= 0) return 0;
    return std::clamp(static_cast<float>(static_cast<double>(part) / static_cast<double>(whole)), 0.f, 1.f);
}

Tween FillTo(const Handle<Image>& image, float fill, float duration) {
    return Tweens::Property(image, &Image::FillAmount, &Image::SetFillAmount, fill, duration).SetEase(Ease::Linear);
}

}  // namespace

void CHudBossGauge::Initialize() {
    GetRect()->SetAnchoredPosition({GetRect()->AnchoredPosition().x, HIDE_POSITION_Y});
    GetNode()->SetActive(false);
    if (m_GuildRaidHPText) m_GuildRaidHPText->GetNode()->SetActive(false);
}

void CHudBossGauge::SetLines(int lineCount, int64_t maxHP, bool damageRace) {
    m_nHPLineCount = std::max(lineCount, 0);
    m_nMaxHP = maxHP;
    m_bDamageRace = damageRace;
    CurrentHPIndex = 0;
    m_ShieldDelayGaugeTween.Kill();
    m_HPDelayGaugeTween.Kill();
    m_ShieldDelayGaugeTween = m_HPDelayGaugeTween = nullptr;

    const float initialFill = damageRace ? 0 : 1;
    m_HPGaugeDelay->SetFillAmount(initialFill);
    m_HPGaugeShield->SetFillAmount(initialFill);
    m_HpGaugeShieldDelay->SetFillAmount(initialFill);
    m_WGImage->SetFillAmount(1);

    const Handle<Image> first = m_HPGaugeList.front();
    for (int index = 1; index < m_nHPLineCount; ++index) {
        if (index < static_cast<int>(m_HPGaugeList.size())) {
            m_HPGaugeList[index]->SetFillAmount(1);
            m_HPGaugeList[index]->GetNode()->SetActive(true);
            continue;
        }
        const auto line = Clone(first, m_HPTransform);
        line->GetNode()->SetLocalScale({1, 1, 1});
        line->GetRect()->SetAnchoredPosition(first->GetRect()->AnchoredPosition());
        line->GetRect()->SetSizeDelta(first->GetRect()->SizeDelta());
        line->GetNode()->SetAsFirstSibling();
        line->GetNode()->SetName(Format("HP{0}", index + 1));
        line->SetFillAmount(1);
        m_HPGaugeList.push_back(line);
    }
    size_t colour = 0;
    for (int index = static_cast<int>(m_HPGaugeList.size()) - 1; index >= 0; --index) {
        const auto& line = m_HPGaugeList[index];
        const bool used = index < m_nHPLineCount;
        line->GetNode()->SetActive(used);
        if (used) line->SetColor(LINE_COLORS[colour++ % LINE_COLORS.size()]);
    }
    first->SetFillAmount(1);
    PlaceDelayBehind(CurrentHPIndex);
}

void CHudBossGauge::PlaceDelayBehind(int index) {
    if (index < 0 || index >= static_cast<int>(m_HPGaugeList.size())) return;
    const auto delay = m_HPGaugeDelay->GetNode();
    const auto line = m_HPGaugeList[index]->GetNode();
    if (delay->Parent() != line->Parent()) return;
    const int at = line->SiblingIndex();
    delay->SetSiblingIndex(delay->SiblingIndex() < at ? at - 1 : at);
}

void CHudBossGauge::SetHP(int hp, int shieldHP, int shieldMax) {
    if (shieldHP >= 1) {
        const float fill = Ratio(shieldHP, shieldMax);
        m_HPGaugeShield->GetNode()->SetActive(true);
        m_HPGaugeShield->SetFillAmount(fill);
        m_HpGaugeShieldDelay->GetNode()->SetActive(true);
        m_ShieldDelayGaugeTween.Kill();
        m_ShieldDelayGaugeTween = FillTo(m_HpGaugeShieldDelay, fill, DURATION_MOVE).Pause();
    } else {
        m_HPGaugeShield->GetNode()->SetActive(false);
        m_HpGaugeShieldDelay->GetNode()->SetActive(false);
        m_ShieldDelayGaugeTween.Kill();
        m_ShieldDelayGaugeTween = nullptr;
    }
    if (m_bDamageRace) return;

    // Products of a big boss's HP overflow 32 bits: work in 64.
    const int lines = m_nHPLineCount;
    const int64_t perLine = MaxHPPerLine();
    int i = CurrentHPIndex;
    while (i >= 0 && i < lines) {
        const int64_t top = perLine * (lines - i), bottom = perLine * (lines - i - 1);
        if ((bottom <= hp && hp <= top) || (hp > top && i == 0)) {
            const auto& line = m_HPGaugeList[i];
            line->SetFillAmount(perLine > 0 ? Ratio(hp - bottom, perLine) : (hp > 0 ? 1.f : 0.f));
            m_HPDelayGaugeTween.Kill();
            m_HPDelayGaugeTween = FillTo(m_HPGaugeDelay, line->FillAmount(), DURATION_MOVE).Pause();
            if (hp == 0)
                m_HPDelayGaugeTween.OnComplete([this] {
                    if (!m_bDamageRace) Hide();
                });
            break;
        }
        if (m_HPDelayGaugeTween) m_HPDelayGaugeTween.Complete();
        if (hp < bottom) {
            m_HPGaugeList[i]->SetFillAmount(0);
            m_HPGaugeDelay->SetFillAmount(1);
            ++i;
        } else {
            m_HPGaugeList[i]->SetFillAmount(1);
            m_HPGaugeDelay->SetFillAmount(0);
            --i;
        }
        PlaceDelayBehind(i);
        CurrentHPIndex = i;
    }

    m_HPLineCountText->GetNode()->SetActive(lines > 1);
    if (lines > 1) m_HPLineCountText->SetText(Format("x{0}", lines - CurrentHPIndex));
}

void CHudBossGauge::StartTweenHPGauge() {
    const Tween tween = m_ShieldDelayGaugeTween ? m_ShieldDelayGaugeTween : m_HPDelayGaugeTween;
    if (!tween || tween.IsComplete()) return;
    tween.SetDelay(0.1f).Play();
}

void CHudBossGauge::Show() {
    CDebug::LogWarning("Show Boss Gauge");
    GetNode()->SetActive(true);
    m_Slide = Tweens::To(
        GetRect(), [rect = GetRect()] { return rect->AnchoredPosition(); },
        [rect = GetRect()](Vec2 at) { rect->SetAnchoredPosition(at); },
        Vec2{GetRect()->AnchoredPosition().x, SHOW_POSITION_Y}, DURATION_SLIDE);
}

void CHudBossGauge::Hide() {
    m_Slide = Tweens::To(
                  GetRect(), [rect = GetRect()] { return rect->AnchoredPosition(); },
                  [rect = GetRect()](Vec2 at) { rect->SetAnchoredPosition(at); },
                  Vec2{GetRect()->AnchoredPosition().x, HIDE_POSITION_Y}, DURATION_SLIDE)
                  .OnComplete([node = GetNode()] { node->SetActive(false); });
}

void CHudBossGauge::SetRageStatus(RageStatus status, int duration) {
    switch (status) {
        case RageStatus::RAGE:
        case RageStatus::BREAK:
            m_RageInfoText->GetNode()->SetActive(true);
            if (m_RageStartInfoLayout) m_RageStartInfoLayout->SetActive(false);
            m_RageInfoText->SetText(
                GetML(status == RageStatus::RAGE ? "SYS_RAGE_INFO_RAGE" : "SYS_RAGE_INFO_BREAK", duration));
            break;
        case RageStatus::NORMAL: m_RageInfoText->GetNode()->SetActive(false); break;
    }
}

void CHudBossGauge::SetRage(RageTrigger type, int triggerValue, int rage, int maxRage, bool showText) {
    if (triggerValue == 0 || maxRage == 0) {
        m_RageGaugeObject->SetActive(false);
        if (m_RageStartInfoLayout) m_RageStartInfoLayout->SetActive(false);
        return;
    }
    m_RageGaugeObject->SetActive(true);
    FillTo(m_RageGaugeImage, Ratio(rage, maxRage), 1);
    if (m_RageStartInfoLayout) m_RageStartInfoLayout->SetActive(showText && !m_RageInfoText->GetNode()->IsActive());

    std::string notice, text;
    switch (type) {
        case RageTrigger::HP_RATE: {
            const double rate = triggerValue * 0.1;
            notice = GetML("SYS_RAGE_HPRATE_NOTICE", rate);
            const int share = m_nMaxHP > 0 ? static_cast<int>(static_cast<double>(rage) / m_nMaxHP * 100) : 0;
            text = Format("{0}% / {1}%", share, 100 - static_cast<int>(rate));
            break;
        }
        case RageTrigger::TURN_COUNT:
        case RageTrigger::USER_TURN_COUNT:
        case RageTrigger::LOSE_HP_VALUE: {
            const char* key = type == RageTrigger::TURN_COUNT        ? "SYS_RAGE_TURN_NOTICE"
                              : type == RageTrigger::USER_TURN_COUNT ? "SYS_RAGE_USERTURN_NOTICE"
                                                                     : "SYS_RAGE_LOSEHP_NOTICE";
            notice = GetML(key, maxRage - rage);
            text = Format("{0} / {1}", rage, maxRage);
            break;
        }
        case RageTrigger::NONE: return;
    }
    m_RageStartInfoText->SetText(notice);
    m_RageText->SetText(showText ? text : "");
}

void CHudBossGauge::SetWG(int wg, int maxWG) {
    m_WGTransform->SetActive(maxWG != 0);
    if (maxWG == 0) return;
    FillTo(m_WGImage, Ratio(wg, maxWG), 1);
    m_WGText->SetText(Format("{0} / {1}", wg, maxWG));
}

void CHudBossGauge::SetGuildRiadHPString(int64_t hp, int64_t maxHP) {
    if (!m_GuildRaidHPText) return;
    m_GuildRaidHPText->GetNode()->SetActive(true);
    m_GuildRaidHPText->SetText(Format("{0}/{1}", hp, maxHP));
}
