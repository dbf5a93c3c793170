/*
 * Builds a case-conversion form: a title, an editor, a wrapping row of five tonal buttons and a
 * monospace result panel. Each button carries its own case_converter::Case. When pressed, it
 * converts the editor's current text with case_converter::convert, stores the result in output_
 * and shows it.
 */
#include "tools/text/case_converter.h"
#include "logic/text/case_converter.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/ScreenFrame.h"
#include "tools/text/text_common.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/ResultPanel.h"
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CaseConverterTool::CaseConverterTool(QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* column = ScreenFrame::fill(this, 600)->column();
    column->addWidget(textui::title(QStringLiteral("大小写转换"), this));
    editor_ = textui::editor(QStringLiteral("textInput"), QStringLiteral("输入要转换的文本..."), 13, 5, this);
    column->addWidget(editor_);

    auto* buttons = new QWidget(this);
    auto* flow = new FlowLayout(buttons, 8, true);
    // One row of the button table: object name, label, icon name and the case the button applies.
    struct Entry {
        const char* name;
        QString label;
        const char* glyph;
        case_converter::Case c;
    };
    const Entry entries[] = {
        {"upperButton", QStringLiteral("全部大写"), "arrow_upward", case_converter::Case::Upper},
        {"lowerButton", QStringLiteral("全部小写"), "arrow_downward", case_converter::Case::Lower},
        {"capitalizeButton", QStringLiteral("首字母大写"), "title", case_converter::Case::Capitalize},
        {"camelButton", QStringLiteral("驼峰命名"), "code", case_converter::Case::Camel},
        {"snakeButton", QStringLiteral("下划线命名"), "short_text", case_converter::Case::Snake},
    };
    for (const Entry& e : entries) {
        QPushButton* b = makeButton(ButtonKind::Tonal, e.label, QString::fromLatin1(e.glyph), buttons);
        b->setObjectName(QString::fromLatin1(e.name));
        flow->addWidget(b);
        // c is captured by value, so each button's lambda keeps its own case.
        connect(b, &QPushButton::clicked, this, [this, c = e.c] {
            const QString text = rawText(editor_, LineSeparators::AsLineFeed);
            // Only truly empty input is skipped, and it leaves the previous output in place; the
            // text is not trimmed, so whitespace-only input is still converted.
            if (text.isEmpty()) return;
            output_ = case_converter::convert(c, text);
            textui::showResult(result_, output_);
        });
    }
    column->addWidget(buttons);

    // Created after the lambdas are connected, but before any click can run them, so they never
    // see result_ unset.
    result_ = textui::resultPanel(QStringLiteral("转换结果"), 160, this);
    result_->setObjectName(QStringLiteral("caseResult"));
    result_->view()->setFont(monospaceFont(14));
    column->addWidget(result_);
    column->addStretch(1);
}

TOVIK_TOOL(case_converter, CaseConverterTool)
