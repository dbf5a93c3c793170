/*
 * Turns the line edit's text into large letters with ascii_art::render in one of two styles and
 * shows them in a non-wrapping monospace result panel. generate is connected to text edits, style
 * changes and the button, so each of them redraws. The panel stays hidden until the first
 * non-empty art, and after that it keeps the last non-empty art.
 */
#include "tools/text/ascii_art.h"
#include "logic/text/ascii_art.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/SegmentedChoice.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QVBoxLayout>

AsciiArtTool::AsciiArtTool(QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* column = ScreenFrame::fill(this, 900)->column();
    editor_ = new QLineEdit(this);
    editor_->setObjectName(QStringLiteral("textInput"));
    editor_->setPlaceholderText(QStringLiteral("输入英文文本..."));
    QFont f = editor_->font();
    f.setPointSize(14);
    editor_->setFont(f);
    column->addWidget(editor_);
    connect(editor_, &QLineEdit::textChanged, this, &AsciiArtTool::generate);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    style_ = new SegmentedChoice({QStringLiteral("Banner"), QStringLiteral("Block")}, this);
    style_->setObjectName(QStringLiteral("styleChoice"));
    // Index 0 is Banner; generate maps index 1 to Block and any other index to Banner.
    style_->setCurrentIndex(0);
    connect(style_, &SegmentedChoice::currentIndexChanged, this, &AsciiArtTool::generate);
    QPushButton* button = makeButton(ButtonKind::Filled, QStringLiteral("生成"), QStringLiteral("text_format"), this);
    button->setObjectName(QStringLiteral("generateButton"));
    connect(button, &QPushButton::clicked, this, &AsciiArtTool::generate);
    actions->addWidget(style_);
    actions->addWidget(button);
    actions->addStretch(1);
    column->addLayout(actions);

    result_ = new ResultPanel(QString(), this);
    result_->setObjectName(QStringLiteral("artResult"));
    result_->setCaption(QStringLiteral("结果"));
    result_->setClearable(false);
    result_->setWrap(false);  // wide art scrolls sideways
    // Monospace first: the CJK fallback would draw U+2588 twice as wide.
    result_->view()->setFont(monospaceFont(10));
    // Fits six lines of the 10-point monospace font, plus 80 px more.
    result_->setFixedHeight(QFontMetrics(monospaceFont(10)).lineSpacing() * 6 + 80);
    result_->hide();
    column->addWidget(result_);
    column->addStretch(1);
}

void AsciiArtTool::generate()
{
    const QString art = ascii_art::render(editor_->text(), style_->currentIndex() == 1 ? ascii_art::Style::Block
                                                                                        : ascii_art::Style::Banner);
    // When render returns nothing, output_ and the panel both keep their previous contents.
    if (art.isEmpty()) return;  // the last art stays
    output_ = art;
    result_->setResult(art);
    // Line height 1.2.
    QTextCursor cursor(result_->view()->document());
    // Applied after setResult, to every block of the document as it then stands, so each new
    // render gets the 120 % proportional line height again.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(120, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
    // The first non-empty art is what reveals the panel, which the constructor hid.
    result_->show();
}

TOVIK_TOOL(ascii_art, AsciiArtTool)
