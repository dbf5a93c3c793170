/*
 * Holds the catalogue's current category and search text and answers whether a tool is enabled. A
 * category change notifies at once, while search text notifies through a debounce timer. Enabled
 * answers come from a replaceable source and are cached per id until renewToolStatus().
 */
#include "controller/ToolController.h"
#include "controller/ToolRegistry.h"
#include <QTimer>

ToolController& ToolController::instance()
{
    static ToolController* controller = new ToolController();  // lives until the process ends
    return *controller;
}

// The default source reports every tool as enabled. The single-shot timer is owned by this object
// and fires changed() once, 300 ms after the last restart.
ToolController::ToolController()
    : searchTimer_(new QTimer(this)), statusSource_([](const QString&) { return true; })
{
    searchTimer_->setObjectName(QStringLiteral("searchDebounce"));
    searchTimer_->setSingleShot(true);
    searchTimer_->setInterval(300);
    connect(searchTimer_, &QTimer::timeout, this, &ToolController::changed);
}

void ToolController::setCategory(ToolCategory category)
{
    if (category == category_) return;
    category_ = category;
    emit changed();
}

void ToolController::setSearchQuery(const QString& query)
{
    query_ = query;
    searchTimer_->start();  // restarting cancels the pending notification
}

QList<ToolDefinition> ToolController::filterTools(const QList<ToolDefinition>& tools) const
{
    return ToolRegistry::filter(tools, category_, query_);
}

bool ToolController::isToolEnabled(const QString& id)
{
    auto it = enabledCache_.constFind(id);
    if (it != enabledCache_.constEnd()) return *it;
    // An empty StatusSource also counts as enabled.
    const bool enabled = statusSource_ ? statusSource_(id) : true;
    enabledCache_.insert(id, enabled);
    return enabled;
}

void ToolController::setStatusSource(StatusSource source)
{
    statusSource_ = std::move(source);
    renewToolStatus();
}

void ToolController::renewToolStatus()
{
    enabledCache_.clear();
    emit toolStatusChanged();
}

void ToolController::resetForTest()
{
    // Stops a pending search notification from firing after the reset; the status source is kept.
    searchTimer_->stop();
    category_ = ToolCategory::all;
    query_.clear();
    enabledCache_.clear();
}
