/*
 * Builds the HMAC tool: a key line, a message box, exclusive algorithm chips and a result card.
 * generate reads both inputs and hands UTF-8 copies to a WorkerRunner. It routes the result to
 * setOutput together with the algorithm captured at request time. setOutput is the only writer of
 * output_ and the caption, and it hides the card whenever the output is empty.
 */
#include "tools/security/hmac_generator.h"
#include "core/Dimensions.h"
#include "logic/security/hmac_generator.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Chip.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/WorkerRunner.h"
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

// The runner exists before any chip or button can call generate.
HmacGeneratorTool::HmacGeneratorTool(QWidget* parent) : QWidget(parent), runner_(new WorkerRunner(this))
{
    QVBoxLayout* column = ScreenFrame::fill(this, ScreenFrame::kFullWidth)->column();

    column->addWidget(makeSectionTitle(QStringLiteral("密钥 (Key)"), this));
    key_ = new QLineEdit(this);
    key_->setObjectName(QStringLiteral("keyInput"));
    key_->setPlaceholderText(QStringLiteral("输入 HMAC 密钥..."));
    key_->setFont(monospaceFont(13));
    column->addWidget(key_);

    column->addWidget(makeSectionTitle(QStringLiteral("消息 (Message)"), this));
    message_ = new QPlainTextEdit(this);
    message_->setObjectName(QStringLiteral("messageInput"));
    message_->setPlaceholderText(QStringLiteral("输入要计算 HMAC 的消息..."));
    message_->setFont(monospaceFont(13));
    const int line = QFontMetrics(message_->font()).lineSpacing();
    // Four text lines plus 24 px of frame and padding, the same formula as the hash tool's text
    // box.
    message_->setFixedHeight(line * 4 + 24);
    column->addWidget(message_);

    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(8);
    chips_ = new QButtonGroup(this);
    chips_->setExclusive(true);
    // Each name is used three ways: as the chip's object-name suffix, as the algorithm string sent
    // to hmac_generator::compute, and after "HMAC-" in the caption.
    for (const QString& name : {QStringLiteral("MD5"), QStringLiteral("SHA-1"), QStringLiteral("SHA-256"),
                                QStringLiteral("SHA-512")}) {
        auto* chip = new Chip(QString(), name, this);
        chip->setObjectName(QStringLiteral("chip_") + name);
        chip->setCheckable(true);
        // Only the chip equal to the default algorithm_ starts checked; the exclusive group then
        // keeps at most one checked.
        chip->setChecked(name == algorithm_);
        chips_->addButton(chip);
        chipRow->addWidget(chip);
        // A chip click recomputes at once; with an empty key or message this just hides the
        // result.
        connect(chip, &Chip::clicked, this, [this, name] {
            algorithm_ = name;
            generate();
        });
    }
    chipRow->addStretch(1);
    column->addLayout(chipRow);

    auto* actions = new QHBoxLayout;
    QPushButton* button = makeButton(ButtonKind::Filled, QStringLiteral("生成 HMAC"), QStringLiteral("vpn_key"), this);
    button->setObjectName(QStringLiteral("generateButton"));
    actions->addWidget(button);
    actions->addStretch(1);
    column->addLayout(actions);
    connect(button, &QPushButton::clicked, this, &HmacGeneratorTool::generate);

    resultBox_ = new CardBox(this);
    auto* resultColumn = new QVBoxLayout(resultBox_);
    resultColumn->setContentsMargins(Dimensions::kRowPadding);
    auto* head = new QHBoxLayout;
    caption_ = makeSectionTitle(QString(), resultBox_, true);
    caption_->setObjectName(QStringLiteral("resultCaption"));
    copy_ = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制"), resultBox_);
    copy_->setObjectName(QStringLiteral("copyButton"));
    head->addWidget(caption_);
    head->addStretch(1);
    head->addWidget(copy_);
    resultColumn->addLayout(head);
    outputLabel_ = new QLabel(resultBox_);
    outputLabel_->setObjectName(QStringLiteral("resultText"));
    outputLabel_->setFont(monospaceFont(12));
    outputLabel_->setTextFormat(Qt::PlainText);
    outputLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    outputLabel_->setWordWrap(true);
    resultColumn->addWidget(outputLabel_);
    column->addWidget(resultBox_);
    column->addStretch(1);
    connect(copy_, &QToolButton::clicked, this, [this] { copyWithNotice(this, output_); });
    // Starts with the card hidden and the caption set for the default algorithm.
    setOutput(algorithm_, QString());
}

void HmacGeneratorTool::generate()
{
    const QString key = key_->text();
    const QString message = rawText(message_);
    if (key.isEmpty() || message.isEmpty()) {
        runner_->cancel();  // an older request must not bring a result back
        setOutput(algorithm_, QString());
        return;
    }
    // A newer run supersedes the older one, so a quick chip switch never shows
    // an earlier algorithm's value under the newer caption.
    const QString algorithm = algorithm_;
    // Key and message are captured by value as UTF-8 bytes, so edits made after the request do not
    // change this job's input.
    runner_->run([algorithm, k = key.toUtf8(), m = message.toUtf8()] { return hmac_generator::compute(algorithm, k, m); },
                 [this, algorithm](const QString& mac) { setOutput(algorithm, mac); },
                 [this](const QString& error) { Snackbar::show(this, error); });
}

// output_ keeps the raw value for the copy button, while the label shows the wrappable form. An
// empty output hides the whole card.
void HmacGeneratorTool::setOutput(const QString& algorithm, const QString& output)
{
    output_ = output;
    caption_->setText(QStringLiteral("HMAC-") + algorithm);
    outputLabel_->setText(wrappable(output));
    resultBox_->setVisible(!output.isEmpty());
}

TOVIK_TOOL(hmac_generator, HmacGeneratorTool)
