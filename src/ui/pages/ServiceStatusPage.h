#pragma once
#include "class/ApiHealthState.h"
#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

struct ApiConfig;
struct ApiHealthStatus;
struct ApiCallStats;
struct AppTheme;
class QLabel;
class QTimer;
class QVBoxLayout;
class QPushButton;

// What the status page reads: by default the API manager's records; tests
// hand in a table of their own.
struct ServiceStatusSource {
    std::function<QStringList()> ids;
    std::function<std::optional<ApiConfig>(const QString&)> config;
    std::function<std::optional<ApiHealthStatus>(const QString&)> health;
    std::function<std::optional<ApiCallStats>(const QString&)> stats;
    std::function<ApiHealthState()> overall;
    // False for an endpoint whose host has no server address (shown as
    // "未配置"); unset means every endpoint is configured.
    std::function<bool(const QString&)> configured;
    static ServiceStatusSource fromApiManager();
};

// Page 5 of the shell: the overall endpoint health, then every registered
// endpoint grouped by category with its state, average response time, call
// count, success rate and last check. It only reads; it starts no checks.
// Redraws on "api:health:changed", every 30 s while shown, and on "刷新".
class ServiceStatusPage : public QWidget {
    Q_OBJECT
public:
    explicit ServiceStatusPage(QWidget* parent = nullptr);
    explicit ServiceStatusPage(ServiceStatusSource source, QWidget* parent = nullptr);
    ~ServiceStatusPage() override;

    // One small coloured text under an endpoint's title.
    struct Chip {
        QString text;
        QColor color;
    };
    // The chips of an endpoint as the card shows them (empty when it has none).
    static QList<Chip> chipsFor(const ApiHealthStatus& health, const std::optional<ApiCallStats>& stats,
                                const AppTheme& theme);
    static QString categoryLabel(const QString& key);
    static QString endpointWord(ApiHealthState state);
    static QString overallWord(ApiHealthState state);
    static QColor stateColor(ApiHealthState state, const AppTheme& theme);

    // What is on screen now (tests).
    QString headerText() const;
    QString countText() const;
    QStringList groupTitles() const;
    QList<Chip> shownChips(const QString& id) const;
    QString shownTitle(const QString& id) const;
    int redrawCount() const { return redraws_; }

public slots:
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void scheduleRefresh();

    ServiceStatusSource source_;
    std::function<void()> unsubscribe_;
    QTimer* periodic_ = nullptr;
    QTimer* coalesce_ = nullptr;
    QWidget* dot_ = nullptr;
    QLabel* header_ = nullptr;
    QLabel* count_ = nullptr;
    QPushButton* refreshButton_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* contentLayout_ = nullptr;
    int redraws_ = 0;
    int columns_ = 1;
    bool restyling_ = false;
    QStringList groups_;
    QHash<QString, std::pair<QString, QList<Chip>>> shown_;  // id -> title, chips
};
