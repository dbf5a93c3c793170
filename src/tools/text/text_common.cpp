/*
 * Holds shared builders for the text screens: a styled title, an editor sized by line count, and a
 * result panel that stays hidden until showResult gives it non-empty text.
 */
#include "tools/text/text_common.h"
#include "ui/kit/ResultPanel.h"
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>

namespace textui {

QLabel* title(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("titleRow"));
    label->setProperty("textStyle", QStringLiteral("title"));
    return label;
}

QPlainTextEdit* editor(const QString& objectName, const QString& placeholder, int pointSize, int lines, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(placeholder);
    QFont f = edit->font();
    f.setPointSize(pointSize);
    edit->setFont(f);
    // Height is lines times the font's line spacing plus 24 pixels; for example, 6 lines at a
    // spacing of 20 gives 144. A value of 0 leaves the height free.
    if (lines > 0) edit->setFixedHeight(QFontMetrics(f).lineSpacing() * lines + 24);
    return edit;
}

ResultPanel* resultPanel(const QString& caption, int height, QWidget* parent)
{
    auto* panel = new ResultPanel(QString(), parent);
    panel->setCaption(caption);
    panel->setClearable(false);
    panel->setWrap(true);
    panel->setMinimumHeight(height);
    panel->hide();
    return panel;
}

void showResult(ResultPanel* panel, const QString& text)
{
    // Empty text clears the panel before hiding it, so no stale result waits there for the next
    // show.
    if (text.isEmpty())
        panel->clear();
    else
        panel->setResult(ResultText::of(text));
    panel->setVisible(!text.isEmpty());
}

}  // namespace textui
