/*
 * Builds the scrolling single-column frame for calculator screens and two modal pickers. The frame
 * nests a page scroll, a page with a horizontal row, and a width-capped content widget whose
 * vertical layout callers fill through column(). resizeEvent re-pads the row from the frame's
 * width. The pickers share runPickerDialog, which adds buttons around an editor and runs the
 * caller's stack dialog modally.
 */
#include "ui/kit/FormColumn.h"
#include "core/Dimensions.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Surfaces.h"
#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimeEdit>
#include <QVBoxLayout>

FormColumn* FormColumn::fill(QWidget* screen, int maxWidth)
{
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* form = new FormColumn(screen, maxWidth);
    outer->addWidget(form);
    return form;
}

FormColumn::FormColumn(QWidget* parent, int maxWidth) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = makePageScroll(this);
    outer->addWidget(scroll);
    auto* page = new QWidget(scroll);
    auto* row = new QHBoxLayout(page);
    content_ = new QWidget(page);
    content_->setMaximumWidth(maxWidth);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(Dimensions::kToolSpacing);
    // Stretch 1 lets the content take the row's free width up to maxWidth.
    row->addWidget(content_, 1);
    scroll->setWidget(page);
}

void FormColumn::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The page's row layout carries the padding, so the padding follows the window width;
    // content_'s parent is that page.
    content_->parentWidget()->layout()->setContentsMargins(Dimensions::toolPadding(e->size().width()));
}

QLabel* makeSectionTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("textStyle", QStringLiteral("subtitle"));
    return label;
}

namespace {
// A small modal dialog around one editor with "取消" and "确定".
bool runPickerDialog(QWidget* parent, const QString& title, QWidget* editor, QDialog& dialog)
{
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(editor);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* cancel = makeButton(ButtonKind::Text, QStringLiteral("取消"), {}, &dialog);
    QPushButton* ok = makeButton(ButtonKind::Filled, QStringLiteral("确定"), {}, &dialog);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Being the default button, OK accepts the dialog on Enter.
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    Q_UNUSED(parent);
    // Blocks in a local event loop until a button or the editor closes the dialog.
    return dialog.exec() == QDialog::Accepted;
}
}  // namespace

std::optional<QDate> pickDateDialog(QWidget* parent, QDate current, QDate minimum, QDate maximum)
{
    QDialog dialog(parent);
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setDateRange(minimum, maximum);
    // An invalid current date opens the calendar on today.
    calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Activating a date, by double click or Enter, accepts at once without the OK button.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (!runPickerDialog(parent, QStringLiteral("选择日期"), calendar, dialog)) return std::nullopt;
    // The date is read after exec returns, while the dialog and its child calendar are still
    // alive.
    return calendar->selectedDate();
}

std::optional<QTime> pickTimeDialog(QWidget* parent, QTime current)
{
    QDialog dialog(parent);
    auto* edit = new QTimeEdit(current, &dialog);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    if (!runPickerDialog(parent, QStringLiteral("选择时间"), edit, dialog)) return std::nullopt;
    return edit->time();
}

