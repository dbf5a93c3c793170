#pragma once
#include <QDate>
#include <QTime>
#include <QWidget>
#include <functional>
#include <optional>

// Date and time pickers: the chosen value, or nothing when cancelled. Screens
// take them as replaceable functions so tests need no dialog.
using DatePicker = std::function<std::optional<QDate>(QWidget* parent, QDate current, QDate minimum, QDate maximum)>;
using TimePicker = std::function<std::optional<QTime>(QWidget* parent, QTime current)>;
std::optional<QDate> pickDateDialog(QWidget* parent, QDate current, QDate minimum, QDate maximum);
std::optional<QTime> pickTimeDialog(QWidget* parent, QTime current);
