// Renders the main window's screens offscreen to PNG files for a visual check:
//   QT_QPA_PLATFORM=offscreen build/tests/tovik_shots OUT_DIR [light|dark|black] [seed-hex]
// SHOT_WAIT=ms waits longer before each grab (a busy machine may not have
// finished laying out a rebuilt page in the default 80 ms).
// The last shots show a fresh install (our own servers unconfigured) and the
// same screens after "服务地址" points at a local fixture server.
#include "FixtureHttpServer.h"
#include "ShotSetup.h"
#include "TestEnvironment.h"
#include "service/ApiManager.h"
#include "service/HttpService.h"
#include "service/RemoteConfigService.h"
#include "controller/SettingsController.h"
#include "controller/ToolController.h"
#include "ui/MainShell.h"
#include "ui/MainWindow.h"
#include "tools/dev/json_formatter.h"
#include "ui/dialogs/QuickSettingsDialog.h"
#include "ui/dialogs/UpdateDialog.h"
#include "ui/pages/SettingsPage.h"
#include <QDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>

// Builds one MainWindow and walks it through the welcome, catalogue, tool, settings, about and
// quick-settings screens, saving a grab of each as OUT_DIR/MODE-NAME.png through the shot helper.
// Screens that need data get it directly: the JSON tool is filled and formatted, proxy diagnostics
// run against a runner that returns canned results, and the update dialog is fed a hand-built
// UpdateResult. Only after that are the HTTP, API and remote config services initialized, which
// gives the fresh-install shots. Then a FixtureHttpServer is saved as both service hosts and the
// same screens are grabbed again. The order matters because each step changes shared settings and
// singletons that later shots see.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    // Parses the output directory, theme mode and seed from the command line; out and mode form
    // every saved file name.
    const ShotSetup shots(argc, argv);
    const QString& out = shots.out;
    const QString& mode = shots.mode;
    SettingsController& s = SettingsController::instance();
    // Recorded before the window is built, so anything it reads when it is constructed already
    // sees both tools.
    s.recordRecentTool(QStringLiteral("weather"));
    s.recordRecentTool(QStringLiteral("json_formatter"));

    MainWindow window;
    window.installShell();
    // Resizes and shows the window, waits SHOT_WAIT ms (80 ms when it is unset or not positive),
    // then grabs the whole window.
    auto shot = [&](const QString& name, int w, int h) {
        window.resize(w, h);
        window.show();
        QTest::qWait(qEnvironmentVariableIntValue("SHOT_WAIT") > 0 ? qEnvironmentVariableIntValue("SHOT_WAIT") : 80);
        window.grab().save(out + u'/' + mode + u'-' + name + QStringLiteral(".png"));
    };
    shot(QStringLiteral("welcome"), 1300, 820);
    window.shell()->setPage(1);
    shot(QStringLiteral("catalogue-1300"), 1300, 820);
    shot(QStringLiteral("catalogue-900"), 900, 700);
    shot(QStringLiteral("catalogue-500"), 500, 800);
    ToolController::instance().setCategory(ToolCategory::life);
    shot(QStringLiteral("catalogue-life-1300"), 1300, 820);
    window.openTool(QStringLiteral("json_formatter"));
    // If the tool page has no JsonFormatterTool, the shot shows whatever page opened.
    if (auto* json = window.topPage()->findChild<JsonFormatterTool*>()) {
        json->inputEditor()->setPlainText(QStringLiteral(
            R"({"name":"Tovik Box","version":"2.0.0","tools":60,"offline":true,"tags":["开发","网络","安全"],)"
            R"("owner":{"id":1024,"email":"dev@example.com","score":98.5},"ratio":1E2,"history":[],"notes":null})"));
        QTest::mouseClick(json->formatButton(), Qt::LeftButton);
        // Formatting may finish asynchronously; after 5 s the shot is taken anyway and a warning
        // is printed.
        if (!QTest::qWaitFor([json] { return !json->isBusy(); }, 5000)) qWarning("JSON formatter still busy");
    }
    shot(QStringLiteral("tool-json"), 1300, 820);
    window.popPage();
    window.openTool(QStringLiteral("weather"));
    shot(QStringLiteral("tool-placeholder"), 1100, 720);
    window.popPage();
    window.shell()->setPage(3);
    shot(QStringLiteral("settings-1300"), 1300, 820);
    shot(QStringLiteral("settings-900"), 900, 700);
    if (auto* page = qobject_cast<SettingsPage*>(window.shell()->pageWidget(3))) {
        // Custom proxy settings are on for the diagnostics shots and are turned off again after
        // them.
        s.setProxyEnabled(true);
        s.setProxyMode(QStringLiteral("custom"));
        s.setProxyHost(QStringLiteral("127.0.0.1"));
        std::function<void(const QList<SettingsPage::ProbeResult>&)> finish;
        // The runner stores the completion callback instead of probing, so the page stays in its
        // running state for the next shot until finish is called below.
        page->setDiagnosticsRunner([&finish](const auto&, const auto&, QObject*, auto done) { finish = done; });
        page->setDiagnosticsExpanded(true);
        page->runProxyDiagnostics();
        if (auto* scroll = page->findChild<QScrollArea*>()) {
            window.resize(1300, 820);
            QTest::qWait(50);
            // Scrolls to 380 after the resize has been processed, so the scroll range matches the
            // 1300x820 size.
            scroll->verticalScrollBar()->setValue(380);
        }
        shot(QStringLiteral("settings-diagnostics-running"), 1300, 820);
        QList<SettingsPage::ProbeResult> r;
        // Four results: two successes at 83 and 120 ms, one failure with a message and one failure
        // without.
        r.append({{QStringLiteral("国内媒体"), QStringLiteral("新浪"), QStringLiteral("https://www.sina.com.cn")}, true, 83, std::nullopt});
        r.append({{QStringLiteral("国内媒体"), QStringLiteral("网易"), QStringLiteral("https://www.163.com")}, true, 120, std::nullopt});
        r.append({{QStringLiteral("国际媒体"), QStringLiteral("BBC"), QStringLiteral("https://www.bbc.com")}, false, 0, QStringLiteral("连接超时，请检查网络")});
        r.append({{QStringLiteral("国际媒体"), QStringLiteral("CNN"), QStringLiteral("https://www.cnn.com")}, false, 0, std::nullopt});
        // finish is empty if the page never called the runner, and then no results are delivered.
        if (finish) finish(r);
        shot(QStringLiteral("settings-diagnostics"), 1300, 820);
        s.setProxyEnabled(false);
    }
    window.shell()->setPage(4);
    shot(QStringLiteral("about-1300"), 1300, 820);
    // List mode is used only for the next shot; grid is restored right after.
    s.setToolDisplayMode(QStringLiteral("list"));
    window.shell()->setPage(1);
    shot(QStringLiteral("catalogue-list-1300"), 1300, 820);
    s.setToolDisplayMode(QStringLiteral("grid"));
    window.shell()->setPage(3);
    QuickSettingsDialog::open(&window);
    shot(QStringLiteral("quick-settings"), 1300, 820);
    // Deleted so the quick-settings dialog does not appear in later grabs.
    if (auto* q = window.findChild<QuickSettingsDialog*>()) delete q;

    UpdateDialog dialog(&window);
    UpdateResult r;
    r.currentVersion = QStringLiteral("2.0.0");
    r.latestVersion = QStringLiteral("2.1.0");
    r.hasUpdate = true;
    r.releaseNotes = {{QStringLiteral("新功能"), QStringLiteral("<ul><li>新增 <b>JSON 格式化</b> 大文件预览</li><li>快捷设置面板</li></ul>")},
                      {QStringLiteral("修复"), QStringLiteral("<p>修复代理诊断在超时后的显示问题，<a href=\"https://example.com\">详情</a></p>")}};
    r.previousReleaseNotes = {{QStringLiteral("2.0.0"), QStringLiteral("<p>全新界面</p>")}};
    r.primaryDownloadUrl = QStringLiteral("http://127.0.0.1:1/Tovik_Box_Setup.exe");
    // Three mirrors, the second disabled; every address is on port 1, and this dialog never starts
    // a download.
    r.mirrors = {{QStringLiteral("国内镜像"), QStringLiteral("http://127.0.0.1:1/a.exe"), QStringLiteral("ab"), true},
                 {QStringLiteral("停用镜像"), QStringLiteral("http://127.0.0.1:1/b.exe"), QString(), false},
                 {QStringLiteral("GitHub"), QStringLiteral("http://127.0.0.1:1/c.exe"), QString(), true}};
    dialog.showResult(r);
    dialog.show();
    QTest::qWait(80);
    // Only the dialog is grabbed here, not the main window.
    dialog.grab().save(out + u'/' + mode + QStringLiteral("-update-dialog.png"));
    dialog.hide();

    // Our own servers: first unconfigured (a fresh install), then pointed at a
    // local server that serves the documents and answers the health checks.
    HttpService::instance().initialize();
    ApiManager::instance().initialize();
    // From here on, tool enabled state comes from remote config, and tool status is renewed
    // whenever that config changes.
    ToolController::instance().setStatusSource(
        [](const QString& id) { return RemoteConfigService::instance().isToolEnabled(id); });
    QObject::connect(&RemoteConfigService::instance(), &RemoteConfigService::changed, &ToolController::instance(),
                     &ToolController::renewToolStatus);
    // Fetches all remote documents with no context object and waits up to 5 s for the callback.
    auto fetchAll = [] {
        bool done = false;
        RemoteConfigService::instance().fetchAll(nullptr, [&done] { done = true; });
        QTest::qWaitFor([&done] { return done; }, 5000);
    };
    // No service hosts are set yet, so this fetch gives the fresh-install state.
    fetchAll();
    window.shell()->setPage(0);
    shot(QStringLiteral("fresh-welcome"), 1300, 820);
    window.shell()->setPage(5);
    shot(QStringLiteral("fresh-status"), 1300, 820);
    // Scrolls the page's first scroll area to its maximum, after a short wait so the range is
    // current.
    auto scrollToEnd = [&](int page) {
        if (auto* scroll = window.shell()->pageWidget(page)->findChild<QScrollArea*>()) {
            QTest::qWait(50);
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        }
    };
    window.shell()->setPage(3);
    window.resize(1300, 820);
    scrollToEnd(3);
    shot(QStringLiteral("fresh-settings-service-hosts"), 1300, 820);
    if (auto* settingsPage = qobject_cast<SettingsPage*>(window.shell()->pageWidget(3))) {
        settingsPage->showServiceHostsEditor();
        for (QDialog* d : settingsPage->findChildren<QDialog*>()) {
            // Only the dialog named 服务地址 is used; its fields are found by object name.
            if (d->objectName() != QStringLiteral("服务地址")) continue;
            d->findChild<QLineEdit*>(QStringLiteral("configHostEdit"))->setText(QStringLiteral("127.0.0.1:8080"));
            d->findChild<QPushButton*>(QStringLiteral("serviceHostsSave"))->click();
            QTest::qWait(80);
            d->grab().save(out + u'/' + mode + QStringLiteral("-service-hosts-refused.png"));
            d->reject();
        }
    }

    FixtureHttpServer server;
    // Any path without a route answers ok, which covers the health checks.
    server.setFallback(FixtureHttpServer::Reply::text("ok"));
    server.on("GET", "/update-info.json", FixtureHttpServer::Reply::json(
        R"({"app_version":"2.0.0","home_notes":"<p>配置服务器已连接：公告、工具状态和媒体类型来自本地服务器。<a href='https://example.com/'>了解更多</a></p>"})"));
    server.on("GET", "/media-types.json", FixtureHttpServer::Reply::json(R"({"categories":[]})"));
    server.on("GET", "/tool-status.json", FixtureHttpServer::Reply::json(
        R"({"gold_price":{"enabled":false,"lockReason":"数据源维护"}})"));
    // The same origin is saved for the config and utility hosts, and the next fetch picks up the
    // fixture documents.
    SettingsPage::saveServiceHosts(server.origin(), server.origin());
    fetchAll();
    // Waits up to 5 s for weather to report healthy, so the configured shots show the connected
    // state.
    QTest::qWaitFor([] { return ApiManager::instance().getHealthStatus(QStringLiteral("weather"))->state ==
                                ApiHealthState::healthy; }, 5000);
    window.shell()->setPage(0);
    shot(QStringLiteral("configured-welcome"), 1300, 820);
    window.shell()->setPage(5);
    shot(QStringLiteral("configured-status"), 1300, 820);
    window.shell()->setPage(3);
    scrollToEnd(3);
    shot(QStringLiteral("configured-settings-service-hosts"), 1300, 820);
    ToolController::instance().setCategory(ToolCategory::life);
    window.shell()->setPage(1);
    shot(QStringLiteral("configured-catalogue-life"), 1300, 820);
    // Returns without entering the event loop; all waiting was done through QTest.
    return 0;
}
