#include "tools/text/ai_translation.h"
#include "logic/text/ai_translation.h"
#include "service/NetworkFetch.h"
#include "tools/ToolBuilders.h"
#include "tools/security/security_common.h"
#include "tools/text/text_common.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/LoadRunner.h"
#include "ui/kit/ResultPanel.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

AiTranslationTool::AiTranslationTool(QWidget* parent) : QWidget(parent), loads_(new LoadRunner(this))
{
    QVBoxLayout* column = security::scrollingColumn(this, 720);
    editor_ = textui::editor(QStringLiteral("textInput"), QStringLiteral("输入要翻译的文本..."), 14, 5, this);
    column->addWidget(editor_);

    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("目标语言: "), this));
    language_ = new QComboBox(this);
    language_->setObjectName(QStringLiteral("languageChoice"));
    for (const translation::Language& l : translation::languages()) language_->addItem(l.name);
    options->addWidget(language_);
    options->addStretch(1);
    column->addLayout(options);

    auto* actions = new QHBoxLayout;
    button_ = new SpinnerButton(ButtonKind::Filled, QStringLiteral("翻译"), QStringLiteral("translate"), this);
    button_->setObjectName(QStringLiteral("translateButton"));
    actions->addWidget(button_);
    actions->addStretch(1);
    column->addLayout(actions);
    connect(button_, &QPushButton::clicked, this, &AiTranslationTool::translate);

    errorCard_ = new security::Banner(this);
    errorCard_->setObjectName(QStringLiteral("errorCard"));
    errorCard_->hide();
    column->addWidget(errorCard_);
    result_ = textui::resultPanel(QStringLiteral("翻译结果"), 160, this);
    result_->setObjectName(QStringLiteral("translationResult"));
    QFont f = result_->view()->font();
    f.setPointSize(14);
    result_->view()->setFont(f);
    column->addWidget(result_);
    column->addStretch(1);
}

void AiTranslationTool::translate()
{
    const QString text = textui::rawText(editor_).trimmed();
    if (text.isEmpty()) {
        show(QString(), QStringLiteral("请输入要翻译的文本"));
        return;
    }
    setBusy(true);
    show(QString(), QString());
    networkfetch::translate(text, language_->currentText(), loads_->begin(), [this](const translation::Outcome& out) {
        setBusy(false);
        show(out.translation, out.error);
    });
}

void AiTranslationTool::setBusy(bool busy)
{
    busy_ = busy;
    button_->setSpinning(busy);
    button_->setDisabled(busy);
}

void AiTranslationTool::show(const QString& translation, const QString& error)
{
    translation_ = translation;
    error_ = error;
    errorCard_->set(security::Banner::Kind::Error, QStringLiteral("error_outline"), error);
    errorCard_->setVisible(!error.isEmpty());
    textui::showResult(result_, translation);
}

TOVIK_TOOL(ai_translation, AiTranslationTool)
