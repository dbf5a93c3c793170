#pragma once
#include "service/HttpService.h"
#include <QDateTime>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class ColorCircle;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class QVariantAnimation;
class QVBoxLayout;
class SettingsTile;

// Every user setting in six titled sections; each control writes through its
// SettingsController setter at once. The network section also runs the proxy
// diagnostics and shows their results. Redraws on every settings change.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    using ProbeResult = HttpService::ConnectivityProbeResult;
    using DiagnosticsRunner = std::function<void(const std::optional<QString>& host, const std::optional<int>& port,
                                                 QObject* context,
                                                 std::function<void(const QList<ProbeResult>&)> done)>;

    explicit SettingsPage(QWidget* parent = nullptr);

    // Replaces HttpService::runProxyDiagnostics (tests).
    void setDiagnosticsRunner(DiagnosticsRunner runner) { runner_ = std::move(runner); }

    // Re-reads every setting into the controls.
    void refresh();

    void runProxyDiagnostics();
    void setDiagnosticsExpanded(bool expanded);
    bool diagnosticsExpanded() const { return expanded_; }
    bool diagnosticsRunning() const { return running_; }
    const QList<ProbeResult>& diagnosticsResults() const { return results_; }

    // "MM-dd HH:mm:ss" in local time.
    static QString formatTimestamp(const QDateTime& time);
    // "共检测 N 个站点，成功 M 个".
    static QString proxySummary(const QList<ProbeResult>& results);
    // The trimmed text as a port 1..65535, else 7890.
    static int parseProxyPort(const QString& text);
    // The right-hand text of one probe: "83 ms", the error, or "不可用".
    static QString probeOutcomeText(const ProbeResult& result);

    // Opens the editor "自定义代理" (also reached by tapping "代理地址").
    void showProxyEditor();

    // The editor "服务地址": the origins of the configuration server and of the
    // utility API ("恢复默认" empties a field, which means the default).
    void showServiceHostsEditor();
    // Validates both texts (empty = default), stores them and, when an address
    // changed, moves the endpoints and fetches the remote documents again.
    // Returns the message of a refused text (nothing is stored then), else "".
    static QString saveServiceHosts(const QString& configOrigin, const QString& utilityOrigin);
    // Subtitle of the "服务地址" row.
    static QString serviceHostsSummary();

    // The "开始测试" button shows a turning arc while a run is in progress.
    bool diagnosticsSpinnerShown() const;
    // Quiet time after the last widget-opacity change before the widget restarts.
    static constexpr int kOpacitySettleMs = 400;

protected:
    void resizeEvent(QResizeEvent*) override;
    void hideEvent(QHideEvent*) override;
    void changeEvent(QEvent*) override;

private:
    struct OptionItem {
        QString label;
        QVariant value;
    };
    void build();
    QWidget* buildAppearance();
    QWidget* buildNetwork();
    QWidget* buildTools();
    QWidget* buildDesktop();
    QWidget* buildWidget();
    QWidget* buildMaintenance();
    QWidget* buildDiagnostics(QWidget* parent);
    QCheckBox* addSwitch(QVBoxLayout* card, const QString& objectName, const QString& title, const QString& subtitle,
                         std::function<bool()> get, std::function<void(bool)> set);
    SettingsTile* addTap(QVBoxLayout* card, const QString& objectName, const QString& icon, const QString& title,
                         std::function<void()> action);
    void showOptionsDialog(const QString& title, const QVariant& current, std::function<void(const QVariant&)> setter,
                           const QList<OptionItem>& options);
    void confirm(const QString& message, std::function<void()> action);
    void showSeedDialog();
    void showThemeDialog();
    void clearDiagnostics();
    void rebuildDiagnostics();
    void updateDiagButtonIcon();
    void updatePadding();

    struct SwitchBinding {
        QCheckBox* box;
        std::function<bool()> get;
    };
    QList<SwitchBinding> switches_;
    QVBoxLayout* content_ = nullptr;
    QCheckBox* pitchBlack_ = nullptr;
    SettingsTile* themeTile_ = nullptr;
    SettingsTile* fontTile_ = nullptr;
    ColorCircle* seedSwatch_ = nullptr;
    QSlider* cardSlider_ = nullptr;
    QLabel* cardValue_ = nullptr;
    QWidget* proxyRows_ = nullptr;
    SettingsTile* proxyModeTile_ = nullptr;
    SettingsTile* proxyAddressTile_ = nullptr;
    SettingsTile* timeoutTile_ = nullptr;
    SettingsTile* displayModeTile_ = nullptr;
    SettingsTile* refreshTile_ = nullptr;
    SettingsTile* sampleTile_ = nullptr;
    QSlider* widgetSlider_ = nullptr;
    QLabel* widgetValue_ = nullptr;
    SettingsTile* retentionTile_ = nullptr;
    SettingsTile* serviceHostsTile_ = nullptr;
    QLabel* proxyPortWarning_ = nullptr;
    QTimer* opacitySettle_ = nullptr;
    bool opacityPending_ = false;

    // proxy diagnostics
    SettingsTile* diagHeader_ = nullptr;
    QWidget* diagBody_ = nullptr;
    QLabel* diagLastRun_ = nullptr;
    QPushButton* diagButton_ = nullptr;
    QVariantAnimation* spinner_ = nullptr;
    QWidget* diagResults_ = nullptr;
    bool running_ = false;
    bool expanded_ = false;
    QList<ProbeResult> results_;
    std::optional<QDateTime> lastRun_;
    int runId_ = 0;
    DiagnosticsRunner runner_;
};
