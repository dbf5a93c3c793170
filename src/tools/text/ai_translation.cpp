/*
 * Builds a translation form: an editor, a target-language combo filled from
 * ai_translation::languages(), a spinner button, a status view and a result panel. translate trims
 * the input, marks the tool busy and sends the text and the language's display name through
 * networkfetch::translate, using a token from the LoadRunner. The callback clears busy and passes
 * the translation and error to show, which stores both, finishes the status and fills the result
 * panel.
 */
#include "tools/text/ai_translation.h"
#include "logic/text/ai_translation.h"
#include "service/NetworkFetch.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/ScreenFrame.h"
#include "tools/text/text_common.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/LoadRunner.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/StateView.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

AiTranslationTool::AiTranslationTool(QWidget* parent) : QWidget(parent), loads_(new LoadRunner(this))
{
    QVBoxLayout* column = ScreenFrame::fill(this, 720)->column();
    editor_ = textui::editor(QStringLiteral("textInput"), QStringLiteral("输入要翻译的文本..."), 14, 5, this);
    column->addWidget(editor_);

    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("目标语言: "), this));
    language_ = new QComboBox(this);
    language_->setObjectName(QStringLiteral("languageChoice"));
    for (const ai_translation::Language& l : ai_translation::languages()) language_->addItem(l.name);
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

    // The status view's retry runs translate again with whatever text and language are current at
    // that moment.
    status_ = addQueryStatus(this, column, this, [this] { translate(); });
    status_->setErrorTitle(QStringLiteral("翻译失败"));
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
    // Line separators become line feeds and the text is trimmed, so input that is only whitespace
    // counts as empty.
    const QString text = rawText(editor_, LineSeparators::AsLineFeed).trimmed();
    if (text.isEmpty()) {
        // busy_ is false here, so show finishes the status with this message as its error;
        // showError then presents it without a retry.
        show(QString(), QStringLiteral("请输入要翻译的文本"));
        status_->showError(error_, false);  // retrying the same blank input cannot help
        return;
    }
    setBusy(true);
    // Clears the old result and error. busy_ is already true at this point, so show leaves the
    // status alone.
    show(QString(), QString());
    // The language goes out by its display name, and the token from loads_->begin() ties the reply
    // to this request.
    networkfetch::translate(text, language_->currentText(), loads_->begin(), [this](const ai_translation::Outcome& out) {
        // Must come before show, because show finishes the status only when busy_ is false.
        setBusy(false);
        show(out.translation, out.error);
    });
}

void AiTranslationTool::setBusy(bool busy)
{
    busy_ = busy;
    button_->setSpinning(busy);
    button_->setDisabled(busy);
    status_->setBusy(busy);
}

void AiTranslationTool::show(const QString& translation, const QString& error)
{
    translation_ = translation;
    error_ = error;
    if (!busy_) status_->finish(error);
    textui::showResult(result_, translation);
}

TOVIK_TOOL(ai_translation, AiTranslationTool)
