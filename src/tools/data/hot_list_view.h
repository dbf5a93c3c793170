#pragma once
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class LoadRunner;
class ElidedLabel;
class QCheckBox;
class QLabel;
class QNetworkAccessManager;
class QTimer;
class QToolButton;
class QVBoxLayout;
class StateView;
struct DataSourceOutcome;

namespace hot_sources {
struct Item;
struct Source;
}

// A ranked list of trending topics or headlines from one or more list
// sources (tried in order until one gives items), refreshed every five
// minutes through the shared data-source cache, with one automatic retry
// after a failed load. Every list tool is one of these.
class HotListView : public QWidget {
    Q_OBJECT
public:
    // What tests replace: the clock of "更新于", the refresh period, the
    // delay of the automatic retry and the client's time-outs.
    struct Timing {
        std::function<QDateTime()> clock;  // empty: the local clock
        int refreshPeriodMs = 300000;
        int retryDelayMs = 2000;
        int connectTimeoutMs = 15000;
        int receiveTimeoutMs = 30000;
    };
    // Timing of views created from now on (tests); Timing{} restores the defaults.
    static void setDefaultTiming(const Timing& timing);

    // `sourceIds` are ids of hot_sources::sources(); the browser page ("浏览器打开") is
    // `browserPath` on the host `browserHost` of the host table.
    HotListView(const QStringList& sourceIds, const QString& browserHost, const QString& browserPath,
                QWidget* parent = nullptr);
    ~HotListView() override;

    // State, for tests and the screenshots.
    int itemCount() const;
    bool isLoading() const { return loading_; }
    QString errorMessage() const { return errorMessage_; }
    QString errorKind() const { return errorKind_; }
    bool autoRefresh() const { return autoRefresh_; }
    bool isRefreshTimerActive() const;
    bool isRetryPending() const;
    QString browserUrl() const { return browserUrl_; }

    // The refresh button: a forced load that arms the automatic retry again.
    void refresh();
    void setAutoRefresh(bool enabled);

private:
    void load(bool forceRefresh);
    // `load` is the load's scope (LoadRunner): its callbacks run only while it is current.
    void fetchSource(int index, bool forceRefresh, QObject* load);
    void sourceFetched(int index, bool forceRefresh, QObject* load, const DataSourceOutcome& outcome);
    void sourceFailed(int index, bool forceRefresh, QObject* load, const QString& message, const QString& kind);
    void sourceSucceeded(int index, QList<hot_sources::Item> items);
    void allFailed();
    void openLink(const QString& url);
    void render();
    void renderRows();
    QWidget* buildToolbar();

    QList<const hot_sources::Source*> sources_;
    QHash<QString, QString> origins_;  // host name -> origin in effect
    QString browserUrl_;
    Timing timing_;

    // State.
    bool loading_ = true;
    QString errorMessage_;
    QString errorKind_;
    std::unique_ptr<QList<hot_sources::Item>> items_;
    QDateTime lastUpdated_;
    QString sourceLabel_;
    bool autoRefresh_ = true;
    int automaticRetries_ = 0;
    QString pendingMessage_;
    QString pendingKind_;
    bool rowsDirty_ = false;

    // Destroyed in this order with the screen: the loads first, which abort
    // what is in flight, drop every reply and cancel the parsing, then the client.
    LoadRunner* loads_;
    QNetworkAccessManager* client_;
    QTimer* refreshTimer_;
    QTimer* retryTimer_;

    StateView* state_;
    QLabel* countLabel_;
    ElidedLabel* infoLabel_;
    QCheckBox* autoSwitch_;
    QToolButton* refreshButton_;
    QWidget* reloadBar_;  // the slim running bar over the list during a reload
    QWidget* rowsHost_;
    QVBoxLayout* rowsLayout_;
};
