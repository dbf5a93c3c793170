/*
 * Exercises the main window's shell against a local fixture HTTP server: endpoints registered with
 * ApiManager are called, and the shell's health indicator and welcome page are checked as they
 * track the results. Before each test, init resets settings, ApiManager and RemoteConfigService,
 * then builds and shows a fresh MainWindow, which cleanup destroys. One test counts EventBus
 * listeners on the health-change event to show that the shell's subscriptions go away with it.
 * Another drives RemoteConfigService fetches to show the welcome announcement appearing and then
 * disappearing.
 */
#include "AsyncWait.h"
#include "FixtureHttpServer.h"
#include "TestEnvironment.h"
#include "controller/ToolRegistry.h"
#include "service/ApiManager.h"
#include "service/EventBus.h"
#include "service/HttpService.h"
#include "service/RemoteConfigService.h"
#include "ui/ActivityHooks.h"
#include "ui/MainShell.h"
#include "ui/MainWindow.h"
#include "ui/pages/WelcomePage.h"
#include "ui/widgets/ApiHealthIndicator.h"
#include <QTextBrowser>
#include <QtTest>
#include <memory>

using Reply = FixtureHttpServer::Reply;

namespace {
// Builds an endpoint config with retries and the health-check interval set to zero and a 500 ms
// check timeout.
ApiConfig endpoint(const QString& id, const QString& url)
{
    ApiConfig c;
    c.id = id;
    c.url = url;
    c.retries = 0;
    c.healthCheckIntervalMs = 0;
    c.healthCheckTimeoutMs = 500;
    return c;
}
}  // namespace

// The shell's health indicator, the welcome page's health chip and its
// announcement follow the network services without being told by anyone else.
class NetShellTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    ApiManager& api = ApiManager::instance();
    std::unique_ptr<MainWindow> window;

    // Waits for the call's callback and requires a response to be present; in the flaky case below
    // this still holds when the server answers 503.
    void call(const QString& id)
    {
        // The stack-local context object lives for the whole wait, because awaitCallback blocks
        // until done is invoked.
        QObject ctx;
        auto r = awaitCallback<std::optional<HttpResponse>>([&](auto done) { api.call(id, std::nullopt, {}, &ctx, done); });
        QVERIFY(r.has_value());
    }

private slots:
    void initTestCase()
    {
        ToolRegistry::instance().initialize();
        // No-op sinks and loggers keep activity and request logging inert for the whole test run.
        ActivityHooks::setSinks([](const QString&, const QString&) {}, [](const QString&, const QString&) {});
        HttpService::instance().initialize();
        HttpService::instance().setTimeouts({1500, 1500}, {1500, 1500});
        api.setRequestLogger([](const QString&, const QString&, std::optional<int>, std::optional<double>,
                                const std::optional<QString>&) {});
    }
    void init()
    {
        // State is reset before the window is built, so the shell starts with no registered
        // endpoints, which the first unknown-state check depends on.
        env.resetSettings();
        api.resetForTest();
        RemoteConfigService::instance().resetForTest();
        window = std::make_unique<MainWindow>();
        window->installShell();
        window->resize(1300, 800);
        window->show();
        // The window must be exposed before any test inspects its widgets.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    void indicatorAndChipFollowOverallHealth()
    {
        MainShell* shell = window->shell();
        ApiHealthIndicator* indicator = shell->healthIndicator();
        WelcomePage* welcome = shell->welcomePage();
        QCOMPARE(indicator->state(), ApiHealthState::unknown);  // nothing registered yet
        QCOMPARE(indicator->labelText(), QString("服务状态  检测中"));
        QCOMPARE(welcome->healthText(), QString("检测中"));

        FixtureHttpServer server;
        server.on("GET", "/ok", Reply::json("{}"));
        bool up = true;
        server.on("GET", "/flaky", [&](const FixtureHttpServer::Request&) { return up ? Reply::json("{}") : Reply::text("", 503); });
        api.registerApi(endpoint("a", server.url("/ok")));
        api.registerApi(endpoint("b", server.url("/flaky")));

        // One success from a, while b has not been called yet, gives a healthy overall state.
        call("a");
        QCOMPARE(indicator->state(), ApiHealthState::healthy);
        QCOMPARE(indicator->labelText(), QString("服务状态  正常"));
        QCOMPARE(welcome->healthText(), QString("服务正常"));

        up = false;
        // A single 503 from b while a stays healthy reads as partial degradation; two more
        // failures push the overall state to abnormal.
        call("b");
        QCOMPARE(indicator->labelText(), QString("服务状态  部分降级"));
        QCOMPARE(welcome->healthText(), QString("部分降级"));
        call("b");
        call("b");
        QCOMPARE(indicator->labelText(), QString("服务状态  异常"));
        QCOMPARE(welcome->healthText(), QString("服务异常"));

        up = true;
        api.runHealthCheck("b");  // health checks publish on the bus too
        // QTRY_COMPARE polls because the health check's result arrives asynchronously.
        QTRY_COMPARE(indicator->state(), ApiHealthState::healthy);
        QCOMPARE(welcome->healthText(), QString("服务正常"));
    }

    void shellUnsubscribesWhenGone()
    {
        // The shell holds several subscriptions (indicator, status page); all go with it.
        window.reset();
        // Baseline listener count with no shell alive.
        const int withoutShell = EventBus::instance().listenerCount("api:health:changed");
        window = std::make_unique<MainWindow>();
        window->installShell();
        QVERIFY(EventBus::instance().listenerCount("api:health:changed") > withoutShell);
        window.reset();
        QCOMPARE(EventBus::instance().listenerCount("api:health:changed"), withoutShell);
        EventBus::instance().emitEvent("api:health:changed", {{"id", "x"}, {"state", 1}});  // nobody left to crash
    }

    void announcementFollowsRemoteUpdateInfo()
    {
        WelcomePage* welcome = window->shell()->welcomePage();
        QVERIFY(!welcome->announcementVisible());
        FixtureHttpServer server;
        // Pointing the service host setting at the fixture server's origin makes fetchUpdateInfo
        // request /update-info.json from it.
        env.writeRaw("service_host_config", server.origin());
        server.on("GET", "/update-info.json", Reply::json("{\"home_notes\":\"<p>维护通知 <a href=\\\"https://example.org\\\">详情</a></p>\"}"));
        QObject ctx;
        // The fetch must yield an UpdateInfo for the announcement to be expected.
        QVERIFY(awaitCallback<std::optional<UpdateInfo>>([&](auto done) { RemoteConfigService::instance().fetchUpdateInfo(&ctx, done); }));
        QVERIFY(welcome->announcementVisible());
        auto* text = welcome->findChild<QTextBrowser*>("announcementText");
        QVERIFY(text);
        QVERIFY(text->toPlainText().contains("维护通知"));

        // An empty home_notes is expected to hide the announcement again.
        server.on("GET", "/update-info.json", Reply::json("{\"home_notes\":\"\"}"));
        QVERIFY(awaitCallback<std::optional<UpdateInfo>>([&](auto done) { RemoteConfigService::instance().fetchUpdateInfo(&ctx, done); }));
        QVERIFY(!welcome->announcementVisible());
    }
};

// QTEST_MAIN supplies main() for this test object, and the moc include is needed because a
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(NetShellTest)
#include "test_net_shell.moc"
