#pragma once
#include "class/LogEntry.h"
#include <QList>
#include <QVariantMap>
#include <QWidget>
#include <optional>

class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QLabel;
class QAbstractButton;

// Page 2 of the shell: one day of the activity log, newest first, with the
// day's counts per level, a level filter, a text search, pages of 50 loaded
// as the list is scrolled, expandable entries, copying and clearing.
class LogPage : public QWidget {
    Q_OBJECT
public:
    explicit LogPage(QWidget* parent = nullptr);
    ~LogPage() override;

    QString selectedDate() const { return selectedDate_; }
    // Shows another day ("yyyy-MM-dd") and reloads.
    void setSelectedDate(const QString& date);
    std::optional<LogLevel> levelFilter() const { return level_; }
    // What a tap on a badge does: nothing = "全部"; the level already set clears it.
    void tapLevel(std::optional<LogLevel> level);
    void setSearchText(const QString& text);

    int loadedCount() const { return int(entries_.size()); }
    const QList<LogEntry>& entries() const { return entries_; }
    bool isLoading() const { return loading_; }
    bool hasMore() const { return hasMore_; }
    int expandedIndex() const { return expanded_; }
    QVariantMap counts() const { return counts_; }
    // Opens the card at index (closing any other) or closes it when open.
    void toggleEntry(int index);
    // "复制日志" and "清除日志" (the latter opens the confirmation).
    void exportLogs();
    void confirmClear();

    static QString formatDate(const QDate& date);
    static QString localizeCategory(const QString& category);
    static QString levelLabel(LogLevel level);
    // JSON printed with two-space indentation; other text unchanged.
    static QString formatDetail(const QString& detail);
    // The clipboard text of "复制日志".
    static QString exportText(const QList<LogEntry>& entries);

signals:
    // A load or a further page finished (or failed); for tests and the shell.
    void loaded();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void loadLogs();
    void loadMore();
    void onScroll();
    void onLogChanged();
    void finishLoad();
    void openDatePicker();
    void applyCounts(const QVariantMap& counts);
    void updateHeader();
    void rebuildCards();
    void appendCards(int from);
    void updateListState();
    void restyle();

    QString selectedDate_;
    std::optional<LogLevel> level_;
    QString search_;
    QVariantMap counts_;
    QList<LogEntry> entries_;
    bool loading_ = false;
    bool hasMore_ = true;
    int offset_ = 0;
    int expanded_ = -1;
    bool reloadPending_ = false;
    bool restyling_ = false;
    int generation_ = 0;

    QAbstractButton* dateChip_ = nullptr;
    QList<QAbstractButton*> badges_;  // all, info, warning, error
    QToolButton* copyButton_ = nullptr;
    QToolButton* clearButton_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QLabel* searchIcon_ = nullptr;
    QToolButton* clearSearch_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* listBox_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QWidget* spinnerRow_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QLabel* emptyIcon_ = nullptr;
    QLabel* emptyTitle_ = nullptr;
    QLabel* emptyHint_ = nullptr;
    QList<QWidget*> cards_;
};
