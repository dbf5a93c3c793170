/*
 * Shows a modal date or time dialog and returns the chosen value, or nothing when the user
 * cancels. Each picker builds its editor on a QDialog held on its own stack, and runPickerDialog
 * adds the title and the 取消 and 确定 buttons and runs it. The editor is read after exec returns,
 * while the dialog still exists.
 */
#include "ui/kit/Pickers.h"
#include "ui/kit/Buttons.h"
#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QTimeEdit>
#include <QVBoxLayout>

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
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    Q_UNUSED(parent);
    // exec blocks until the dialog closes; closing it any way other than 确定 or a calendar
    // activation counts as cancelled.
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
    // Activating a day (double click or Enter) confirms at once, without pressing 确定.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (!runPickerDialog(parent, QStringLiteral("选择日期"), calendar, dialog)) return std::nullopt;
    return calendar->selectedDate();
}

std::optional<QTime> pickTimeDialog(QWidget* parent, QTime current)
{
    QDialog dialog(parent);
    auto* edit = new QTimeEdit(current, &dialog);
    // HH:mm leaves seconds out of the editor.
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    if (!runPickerDialog(parent, QStringLiteral("选择时间"), edit, dialog)) return std::nullopt;
    return edit->time();
}

