#pragma once
#include "class/ToolDefinition.h"
#include <QHash>
#include <QObject>
#include <functional>

class QTimer;

// What the user is looking at in the catalogue: category and search text, plus
// the cache of whether a tool may be opened. The cache holds the answers of
// the current tool-status document; renewToolStatus() drops them when a new
// document arrives and tells every screen that shows tools.
class ToolController : public QObject {
    Q_OBJECT
public:
    static ToolController& instance();

    ToolCategory currentCategory() const { return category_; }
    QString searchQuery() const { return query_; }

    void setCategory(ToolCategory category);
    // Stores the query at once; listeners hear about it 300 ms after the last call.
    void setSearchQuery(const QString& query);
    QList<ToolDefinition> filterTools(const QList<ToolDefinition>& tools) const;
    bool isToolEnabled(const QString& id);

    // Where the enabled answers come from (the remote tool status once it exists).
    using StatusSource = std::function<bool(const QString& id)>;
    void setStatusSource(StatusSource source);
    // The tool-status document changed: forget the cached answers and emit
    // toolStatusChanged().
    void renewToolStatus();

    // Back to the initial state (category all, empty query, empty cache); for tests.
    void resetForTest();

signals:
    void changed();
    // Whether tools may be opened may have changed (cards, rows, search
    // results and open tool pages redraw their marks).
    void toolStatusChanged();

private:
    ToolController();
    ToolCategory category_ = ToolCategory::all;
    QString query_;
    QTimer* searchTimer_ = nullptr;
    QHash<QString, bool> enabledCache_;
    StatusSource statusSource_;
};
