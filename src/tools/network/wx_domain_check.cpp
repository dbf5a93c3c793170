/*
 * Checks a domain through networkfetch::wxCheck and shows the verdict in a tinted card with a
 * glyph, a title and a message. check() trims the input and hides the previous card. It stops
 * early with an input error or an unconfigured notice. Otherwise it marks the tool busy and passes
 * the fetch a token from loads_ and a callback that fills the card. setLoading() keeps the check
 * button and the status view's busy state in step.
 */
#include "tools/network/wx_domain_check.h"
#include "core/Dimensions.h"
#include "ui/kit/Labels.h"
#include "logic/network/wx_domain_check.h"
#include "service/NetworkFetch.h"
#include "service/ServiceHosts.h"
#include "ui/kit/ScreenFrame.h"
#include "tools/ToolBuilders.h"
#include "tools/network/lookup_common.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/LoadRunner.h"
#include "ui/kit/StateView.h"
#include "ui/kit/Tinted.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

WxDomainCheckTool::WxDomainCheckTool(QWidget* parent) : QWidget(parent)
{
    ScreenFrame* form = ScreenFrame::fill(this, 600);
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();
    loads_ = new LoadRunner(this);

    input_ = makeLookupField(QStringLiteral("shield"), QStringLiteral("输入域名，如 example.com"), content);
    input_->setObjectName(QStringLiteral("domainInput"));
    checkButton_ = makeButton(ButtonKind::Filled, QStringLiteral("检测"), QStringLiteral("search"), content);
    checkButton_->setObjectName(QStringLiteral("checkButton"));
    addLookupRow(column, input_, checkButton_, this, [this] { check(); });

    status_ = addQueryStatus(content, column, this, [this] { check(); });
    status_->setErrorTitle(QStringLiteral("检测失败"));

    result_ = new TintedCard(Tone::neutral, content);
    result_->setObjectName(QStringLiteral("resultCard"));
    auto* rl = new QVBoxLayout(result_);
    rl->setContentsMargins(Dimensions::kPanelPadding);
    rl->setSpacing(8);
    resultGlyph_ = new GlyphLabel(QStringLiteral("help_outline"), 56, Tone::neutral, result_);
    resultTitle_ = new QLabel(result_);
    resultTitle_->setObjectName(QStringLiteral("resultTitle"));
    resultTitle_->setProperty("textStyle", QStringLiteral("title"));
    resultTitle_->setAlignment(Qt::AlignCenter);
    resultMessage_ = valueText(QString(), result_);
    resultMessage_->setObjectName(QStringLiteral("resultMessage"));
    resultMessage_->setAlignment(Qt::AlignCenter);
    resultMessage_->setProperty("textStyle", QStringLiteral("secondary"));
    rl->addWidget(resultGlyph_, 0, Qt::AlignHCenter);
    rl->addWidget(resultTitle_);
    rl->addWidget(resultMessage_);
    result_->hide();
    column->addWidget(result_);
    column->addStretch(1);
}

// Disabling the button stops a second click from starting another fetch while one is running.
void WxDomainCheckTool::setLoading(bool on)
{
    checkButton_->setDisabled(on);
    status_->setBusy(on);
}

void WxDomainCheckTool::check()
{
    const QString domain = input_->text().trimmed();
    // Hiding the old card first means an early return leaves only the new status message on
    // screen.
    result_->hide();
    const QString inputError = wx_domain_check::inputError(domain);
    if (!inputError.isEmpty()) {
        // Both early returns cancel any load loads_ still holds and clear the busy state before
        // the message is shown.
        loads_->cancel();
        setLoading(false);
        status_->showError(inputError, false);
        return;
    }
    // The check service lives on our utility API: without its address nothing
    // is sent, and that is said plainly instead of looking like a network failure.
    if (!ServiceHosts::isConfigured(QStringLiteral("utility_api"))) {
        loads_->cancel();
        setLoading(false);
        status_->showUnconfigured(wx_domain_check::unconfiguredText());
        return;
    }
    setLoading(true);
    // Runs when the fetch delivers a result; it clears the busy state first, then fills every part
    // of the card before showing it.
    auto show = [this](const wx_domain_check::Result& r) {
        setLoading(false);
        // Maps the verdict to a tone and glyph. Blocked gives the error tone and Normal gives
        // success. Unknown, or any value the switch does not list, falls through to the neutral
        // question glyph.
        static const auto look = [](wx_domain_check::Verdict v) {
            switch (v) {
            case wx_domain_check::Verdict::Blocked: return std::pair{Tone::error, QStringLiteral("block")};
            case wx_domain_check::Verdict::Normal: return std::pair{Tone::success, QStringLiteral("check_circle")};
            case wx_domain_check::Verdict::Unknown: break;
            }
            return std::pair{Tone::neutral, QStringLiteral("help_outline")};
        };
        const auto [tone, glyph] = look(r.verdict);
        result_->setTone(tone);
        resultGlyph_->setGlyph(glyph);
        resultGlyph_->setTone(tone);
        // The title depends only on the verdict, while the message text comes from the result
        // itself.
        resultTitle_->setText(wx_domain_check::title(r.verdict));
        resultMessage_->setText(r.message);
        result_->show();
    };
    networkfetch::wxCheck(domain, loads_->begin(), show);
}

TOVIK_TOOL(wx_domain_check, WxDomainCheckTool)
