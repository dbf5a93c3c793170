#include "tools/network/wx_domain_check.h"
#include "logic/network/wx_domain_check.h"
#include "service/NetworkFetch.h"
#include "service/ServiceHosts.h"
#include "ui/kit/FormColumn.h"
#include "tools/ToolBuilders.h"
#include "tools/network/lookup_common.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/LoadRunner.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

WxDomainCheckTool::WxDomainCheckTool(QWidget* parent) : QWidget(parent)
{
    FormColumn* form = FormColumn::fill(this, 600);
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();
    loads_ = new LoadRunner(this);

    input_ = makeLookupField(QStringLiteral("shield"), QStringLiteral("输入域名，如 example.com"), content);
    input_->setObjectName(QStringLiteral("domainInput"));
    checkButton_ = makeButton(ButtonKind::Filled, QStringLiteral("检测"), QStringLiteral("search"), content);
    checkButton_->setObjectName(QStringLiteral("checkButton"));
    addLookupRow(column, input_, checkButton_, this, [this] { check(); });

    spinner_ = new BusySpinner(32, content);
    spinner_->setObjectName(QStringLiteral("spinner"));
    spinner_->hide();
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    error_ = new MessageCard(QStringLiteral("errorCard"), content);
    column->addWidget(error_);

    result_ = new ToneCard(Tone::neutral, content);
    result_->setObjectName(QStringLiteral("resultCard"));
    auto* rl = new QVBoxLayout(result_);
    rl->setContentsMargins(20, 24, 20, 24);
    rl->setSpacing(8);
    resultGlyph_ = new GlyphLabel(QStringLiteral("help_outline"), 56, Tone::neutral, result_);
    resultTitle_ = new QLabel(result_);
    resultTitle_->setObjectName(QStringLiteral("resultTitle"));
    resultTitle_->setProperty("textStyle", QStringLiteral("title"));
    resultTitle_->setAlignment(Qt::AlignCenter);
    resultMessage_ = makeValueLabel(QString(), result_);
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

void WxDomainCheckTool::setLoading(bool on)
{
    checkButton_->setDisabled(on);
    spinner_->setVisible(on);
    spinner_->setRunning(on);
}

void WxDomainCheckTool::check()
{
    const QString domain = input_->text().trimmed();
    result_->hide();
    const QString inputError = wxcheck::inputError(domain);
    if (!inputError.isEmpty()) {
        loads_->cancel();
        setLoading(false);
        error_->showMessage(inputError);
        return;
    }
    // The check service lives on our utility API: without its address nothing
    // is sent, and that is said plainly instead of looking like a network failure.
    if (!ServiceHosts::isConfigured(QStringLiteral("utility_api"))) {
        loads_->cancel();
        setLoading(false);
        error_->showMessage(wxcheck::unconfiguredText(), true);
        return;
    }
    setLoading(true);
    error_->showMessage(QString());
    auto show = [this](const wxcheck::Result& r) {
        setLoading(false);
        static const auto look = [](wxcheck::Verdict v) {
            switch (v) {
            case wxcheck::Verdict::Blocked: return std::pair{Tone::error, QStringLiteral("block")};
            case wxcheck::Verdict::Normal: return std::pair{Tone::success, QStringLiteral("check_circle")};
            case wxcheck::Verdict::Unknown: break;
            }
            return std::pair{Tone::neutral, QStringLiteral("help_outline")};
        };
        const auto [tone, glyph] = look(r.verdict);
        result_->setTone(tone);
        resultGlyph_->setGlyph(glyph);
        resultGlyph_->setTone(tone);
        resultTitle_->setText(wxcheck::title(r.verdict));
        resultMessage_->setText(r.message);
        result_->show();
    };
    networkfetch::wxCheck(domain, loads_->begin(), show);
}

TOVIK_TOOL(wx_domain_check, WxDomainCheckTool)
