/*
 * Widget and command-line tests for the hot-list screens against a local FixtureHttpServer. Each
 * case routes paths to canned or computed replies and points the service hosts at the server, a
 * closed port or an unresolvable name. It then builds a tool screen and waits until loading ends,
 * reading results through the object names of child widgets. init resets settings, the shared data
 * cache and its clock, the view's default timing and the URL handler before every case. A case
 * that changes timing must call setDefaultTiming again before it builds a view, because views take
 * the default when they are built.
 */
#include "CliRunner.h"
#include "FixtureHttpServer.h"
#include "TestEnvironment.h"
#include "data_fixtures.h"
#include "logic/data/hot_sources.h"
#include "platform/UrlLauncher.h"
#include "service/DataSourceService.h"
#include "service/ServiceHosts.h"
#include "tools/ToolBuilders.h"
#include "tools/data/baidu_hot.h"
#include "tools/data/hot_list_view.h"
#include "tools/data/hotboard.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/StateView.h"
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryFile>
#include <QToolButton>
#include <QtTest>

using Reply = FixtureHttpServer::Reply;

namespace {
// The path the Baidu list requests; its query is checked separately in cacheAndRefresh.
const QString kBoardPath = QStringLiteral("/api/board");
const QString kDns = QStringLiteral("DNS 解析失败，请检查网络或代理设置");

// Fills the fixture template's %1 with word. Every body built here gives two rows, which is why
// tests wait for itemCount 2.
QByteArray board(const QString& word)
{
    return QString::fromUtf8(hotfix::boardTemplate).arg(word).toUtf8();
}

StateView* stateOf(QWidget* view) { return view->findChild<StateView*>(); }

QString labelText(QWidget* view, const char* name) { return view->findChild<QLabel*>(QLatin1String(name))->text(); }

// Every visible label's text on the error page, in one string.
const QString kHint = QStringLiteral("提示: 可在设置中配置代理以改善连接");

// Joins the texts with '|' in child order, so failures can compare against "title|message|hint"
// and a hidden or empty label adds nothing.
QString errorTexts(QWidget* view)
{
    QStringList texts;
    for (QLabel* l : stateOf(view)->findChildren<QLabel*>())
        if (l->isVisibleTo(view) && !l->text().isEmpty()) texts << l->text();
    return texts.join(QLatin1Char('|'));
}

// Counts only board requests, so pages fetched by other tabs or sources do not change the result.
int boardRequests(const FixtureHttpServer& server)
{
    int n = 0;
    for (const auto& r : server.requests()) n += r.path == kBoardPath;
    return n;
}

QList<QWidget*> rows(QWidget* view) { return view->findChildren<QWidget*>(QStringLiteral("hotRow")); }
}  // namespace

class HotViewTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Shared by DataSourceService and the view timing through lambdas that capture this. Moving it
    // forward changes both the shown update time and the cache's notion of age.
    QDateTime now = QDateTime(QDate(2026, 1, 5), QTime(12, 0, 0));
    HotListView::Timing timing;

    void pointHostsAt(const QString& origin)
    {
        for (const QString& name : hot_sources::hostNames()) ServiceHosts::setOverride(name, origin);
    }

private slots:
    // The cache is cleared before the clock is set and now is reset, so no list or timestamp
    // carries over from an earlier case. The 100 ms retry delay is the default that automaticRetry
    // relies on.
    void init()
    {
        env.resetSettings();
        DataSourceService::instance().clearForTest();
        DataSourceService::instance().setClock([this] { return now; });
        now = QDateTime(QDate(2026, 1, 5), QTime(12, 0, 0));
        timing = {};
        timing.clock = [this] { return now; };
        timing.retryDelayMs = 100;
        HotListView::setDefaultTiming(timing);
        UrlLauncher::setHandler(nullptr);
    }
    void cleanupTestCase()
    {
        // Restores the shared default timing and handler after the last case.
        HotListView::setDefaultTiming({});
        UrlLauncher::setHandler(nullptr);
    }

    // Each list tool, built from its catalogue id as the tool page does: the
    // page it asks its own host for, and the first row it shows from it.
    void listTools_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("host");     // the host name pointed at the fixture server
        QTest::addColumn<QString>("target");   // path and query requested there
        QTest::addColumn<QByteArray>("page");  // its answer; {own} is the server's origin
        QTest::addColumn<QString>("title");    // the first row
        QTest::addColumn<QString>("link");     // its link; {own} the server, {other} every other host
        // Bili's page comes from bilibili_api, but its row links to {other}, so video links are
        // built on a different host name than the one fetched.
        QTest::newRow("bili_hot") << "bili_hot" << "bilibili_api" << "/x/web-interface/popular?ps=40&pn=1"
                                  << QByteArray(hotfix::biliPopular) << "视频甲" << "{other}/video/BV1aa";
        QTest::newRow("movie_box_office") << "movie_box_office" << "maoyan" << "/rankings/year" << QByteArray(hotfix::moviePage)
                                          << "电影甲" << "{own}/rankings/year";
        QTest::newRow("tech_news") << "tech_news" << "kr36" << "/hot-list/catalog" << QByteArray(hotfix::articlePage)
                                   << "第一篇科技文章" << "{own}/p/3001";
        QTest::newRow("zhihu_hot") << "zhihu_hot" << "zhihu" << "/billboard" << QByteArray(hotfix::zhihuBillboard) << "问题一"
                                   << "{own}/question/101";
        QTest::newRow("cctv_news") << "cctv_news" << "cctv_news" << "/" << QByteArray(hotfix::newsFrontPage)
                                   << "要闻：新年第一天" << "{own}/2026/01/05/ARTI123.shtml";
        QTest::newRow("football_news") << "football_news" << "dongqiudi" << "/" << QByteArray(hotfix::footballFrontPage)
                                       << "球队赢下了德比" << "{own}/articles/5001.html";
    }
    void listTools()
    {
        QFETCH(QString, id);
        QFETCH(QString, host);
        QFETCH(QString, target);
        QFETCH(QByteArray, page);
        QFETCH(QString, title);
        QFETCH(QString, link);
        FixtureHttpServer server;
        // Every host except the one under test points at a closed port. A link on {other}
        // therefore proves the row used a host name other than the fetched one.
        const QString other = QStringLiteral("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort());
        // The route is registered on the path before '?', and the query is checked at the request
        // below. {own} in the page becomes the live server origin.
        server.on("GET", target.section(QLatin1Char('?'), 0, 0), Reply::text(page.replace("{own}", server.origin().toUtf8())));
        for (const QString& name : hot_sources::hostNames()) ServiceHosts::setOverride(name, name == host ? server.origin() : other);
        // A ten-minute retry delay keeps a failure from sending a second request, so requestCount
        // stays 1.
        timing.retryDelayMs = 600000;
        HotListView::setDefaultTiming(timing);

        // An id missing from the builder table yields a default-constructed builder, which fails
        // the check.
        const ToolBuilder build = toolBuilders().value(id);
        QVERIFY(build);
        // screen is declared after server, so it is destroyed first and its view never outlives
        // the fixture.
        const std::unique_ptr<QWidget> screen(build());
        auto* view = qobject_cast<HotListView*>(screen.get());
        QVERIFY(view);
        view->show();
        QTRY_VERIFY_WITH_TIMEOUT(!view->isLoading(), 15000);
        QCOMPARE(view->errorMessage(), QString());
        QCOMPARE(server.requestCount(), 1);
        const FixtureHttpServer::Request request = server.requests().first();
        QCOMPARE(request.query.isEmpty() ? request.path : request.path + QLatin1Char('?') + request.query, target);
        QVERIFY(!rows(view).isEmpty());
        QCOMPARE(rows(view).first()->accessibleName(), title);
        // A row's tooltip holds its link, with both placeholders resolved to the origins used
        // above.
        QCOMPARE(rows(view).first()->toolTip(), link.replace("{own}", server.origin()).replace("{other}", other));
    }

    // The first load fills the list; a timer tick inside the cache lifetime
    // shows the cached list and still moves the time; the refresh button goes
    // past the cache; the hotboard's 百度 tab is served from the same cache.
    void cacheAndRefresh()
    {
        FixtureHttpServer server;
        int served = 0;
        server.on("GET", kBoardPath, [&](const FixtureHttpServer::Request&) {
            // Each reply carries a new word (第1版, 第2版, …) and counts the requests served.
            return Reply::json(board(QStringLiteral("第%1版").arg(++served)));
        });
        pointHostsAt(server.origin());
        // A 150 ms refresh period makes the timer tick during the QTRY waits below.
        timing.refreshPeriodMs = 150;
        HotListView::setDefaultTiming(timing);

        BaiduHotTool view;
        view.resize(700, 500);
        view.show();
        QTRY_COMPARE(view.itemCount(), 2);
        QCOMPARE(server.requestCount(), 1);
        const auto request = server.requests().first();
        QCOMPARE(request.query, QStringLiteral("platform=wise&tab=realtime"));
        QVERIFY(request.header("user-agent").contains("Chrome/125.0.0.0"));
        QCOMPARE(request.header("accept-language"), QByteArray("zh-CN,zh;q=0.9,en;q=0.8"));
        QCOMPARE(labelText(&view, "hotCountLabel"), QStringLiteral("共 2 条"));
        QCOMPARE(view.findChild<QLabel*>("hotInfoLabel")->toolTip(), QStringLiteral("百度热搜 · 更新于 12:00:00"));
        QCOMPARE(rows(&view).size(), 2);

        // One simulated minute later the tick is served from the cache, so the count stays 1, yet
        // the tooltip shows 12:01:00.
        now = now.addSecs(60);
        QTRY_COMPARE(view.findChild<QLabel*>("hotInfoLabel")->toolTip(), QStringLiteral("百度热搜 · 更新于 12:01:00"));
        QCOMPARE(server.requestCount(), 1);

        // Switching 自动 off stops the timer at once; on starts a new period.
        view.findChild<QCheckBox*>("hotAutoSwitch")->click();
        QVERIFY(!view.autoRefresh());
        QVERIFY(!view.isRefreshTimerActive());
        view.findChild<QCheckBox*>("hotAutoSwitch")->click();
        QVERIFY(view.isRefreshTimerActive());
        // Leaves the timer off, so the second request is caused by the button alone.
        view.setAutoRefresh(false);

        view.findChild<QToolButton*>("hotRefreshButton")->click();
        // The refresh button is disabled while its load runs and enabled again when the load ends.
        QVERIFY(!view.findChild<QToolButton*>("hotRefreshButton")->isEnabled());
        QTRY_VERIFY(!view.isLoading());
        QCOMPARE(server.requestCount(), 2);
        QVERIFY(view.findChild<QToolButton*>("hotRefreshButton")->isEnabled());

        HotboardTool board;
        board.resize(700, 500);
        board.show();
        // Tab index 2 is the tab checked here. Its list arrives without another board request
        // because the view above filled the shared cache.
        board.tabBar()->setCurrentIndex(2);
        auto* tab = qobject_cast<HotListView*>(board.page(2));
        QVERIFY(tab);
        QTRY_COMPARE(tab->itemCount(), 2);
        QCOMPARE(boardRequests(server), 2);  // the 微博 tab asked for its own page
        QVERIFY(!board.page(3) && !board.page(4));  // tabs not shown are not built
    }

    void failures_data()
    {
        QTest::addColumn<QString>("origin");  // "" = the fixture server
        QTest::addColumn<int>("status");      // 0: the server hangs
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<bool>("hint");
        // A 503 is reported as unknown with a prefix, unlike a 404. An empty 200 body reads as
        // 数据为空 with the error_outline glyph. The proxy hint appears only when no answer came:
        // refused, unresolvable or stalled. For the rows with another origin, status 200 is unused
        // because the server is never reached.
        QTest::newRow("404") << "" << 404 << "服务器返回错误 (HTTP 404)" << "server" << "cloud_off" << false;
        QTest::newRow("503") << "" << 503 << "网络请求失败: 服务器返回错误 (HTTP 503)" << "unknown" << "cloud_off"
                             << false;
        QTest::newRow("refused") << QStringLiteral("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort()) << 200
                                 << "无法连接到服务器，请检查网络" << "connection" << "cloud_off" << true;
        QTest::newRow("unresolvable") << "http://hot-list.invalid" << 200 << kDns << "dns" << "dns" << true;
        QTest::newRow("stalled") << "" << 0 << "接收超时，服务器响应过慢" << "timeout" << "cloud_off" << true;
        QTest::newRow("empty body") << "" << 200 << "数据为空" << "empty" << "error_outline" << false;
    }
    // Each failure shows the failure view's parts: the glyph of its kind, the
    // title, its message, "重试" and "浏览器打开", and the proxy hint under them
    // when the server could not be reached at all; nothing else.
    void failures()
    {
        QFETCH(QString, origin);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, kind);
        QFETCH(QString, glyph);
        QFETCH(bool, hint);
        FixtureHttpServer server;
        // A hanging reply never answers, so the 300 ms receive timeout below produces the timeout
        // message.
        server.on("GET", kBoardPath, status == 0 ? Reply::hanging() : Reply::text("", status));
        pointHostsAt(origin.isEmpty() ? server.origin() : origin);
        timing.retryDelayMs = 600000;  // the automatic retry is another test's
        timing.receiveTimeoutMs = 300;
        HotListView::setDefaultTiming(timing);

        BaiduHotTool view;
        view.show();
        QTRY_VERIFY_WITH_TIMEOUT(!view.isLoading(), 15000);
        QCOMPARE(view.errorMessage(), message);
        QCOMPARE(view.errorKind(), kind);
        QCOMPARE(stateOf(&view)->state(), StateView::State::Error);
        QCOMPARE(errorTexts(&view), QStringLiteral("数据加载失败|") + message + (hint ? QStringLiteral("|") + kHint : QString()));
        QStringList buttons;
        for (QPushButton* b : stateOf(&view)->findChildren<QPushButton*>())
            if (b->isVisibleTo(&view)) buttons << b->text();
        QCOMPARE(buttons, (QStringList{QStringLiteral("重试"), QStringLiteral("浏览器打开")}));
        QStringList glyphs;
        for (GlyphLabel* g : stateOf(&view)->findChildren<GlyphLabel*>())
            if (g->isVisibleTo(&view)) glyphs << g->glyphName();
        QCOMPARE(glyphs, QStringList{glyph});
        // With the retry ten minutes away, the automatic retry is still waiting when the checks
        // run.
        QVERIFY(view.isRetryPending());
    }

    // Exactly one automatic retry after a failure; a manual retry arms it again.
    void automaticRetry()
    {
        FixtureHttpServer server;
        // With init's 100 ms retry delay, each failing load is retried once. The request count
        // reaches 2 and stays there with nothing pending.
        server.on("GET", kBoardPath, Reply::text("", 503));
        pointHostsAt(server.origin());
        BaiduHotTool view;
        view.show();
        QTRY_COMPARE(server.requestCount(), 2);
        QTRY_VERIFY(!view.isLoading());
        QVERIFY(!view.isRetryPending());
        QCOMPARE(server.requestCount(), 2);

        // A manual retry sends one request and arms one more automatic retry, so the count reaches
        // 4.
        view.findChild<QPushButton*>("hotRetryButton")->click();
        QTRY_COMPARE(server.requestCount(), 4);
        QTRY_VERIFY(!view.isLoading() && !view.isRetryPending());
    }

    // Sources are tried in order; the last failure decides the message, and
    // a later source that works gives the list and its name.
    void sourceFallback()
    {
        FixtureHttpServer server;
        // Both sources are served by the same fixture. The news source gets 404 on "/", and the
        // short-video source gets a page with no items.
        server.on("GET", "/", Reply::text("", 404));                   // the news page
        server.on("GET", "/hot", Reply::text("<html>nothing</html>"));  // the short-video page: no items
        pointHostsAt(server.origin());
        timing.retryDelayMs = 600000;
        HotListView::setDefaultTiming(timing);
        {
            // Order decides the message: with the news source last, the 404 wins. Reversed, the
            // empty page wins and the kind is empty. Each block destroys its view before the next
            // one starts.
            HotListView view({"douyin_hot", "cctv_news"}, "douyin", "/hot");
            view.show();
            QTRY_VERIFY(!view.isLoading());
            QCOMPARE(view.errorMessage(), QStringLiteral("服务器返回错误 (HTTP 404)"));
            QCOMPARE(view.errorKind(), QStringLiteral("server"));
        }
        {
            HotListView view({"cctv_news", "douyin_hot"}, "douyin", "/hot");
            view.show();
            QTRY_VERIFY(!view.isLoading());
            QCOMPARE(view.errorMessage(), QStringLiteral("数据为空"));
            QCOMPARE(view.errorKind(), QStringLiteral("empty"));
        }
        // With the 微博 page routed, the second source succeeds after the news source fails. The
        // info label then names that source.
        server.on("GET", "/top/summary", Reply::text(hotfix::hotPage));
        HotListView view({"cctv_news", "weibo_hot"}, "weibo", "/top/summary");
        view.show();
        QTRY_COMPARE(view.itemCount(), 2);
        QVERIFY(view.findChild<QLabel*>("hotInfoLabel")->toolTip().startsWith(QStringLiteral("微博热搜页 · ")));
    }

    // A reload that fails keeps the list on screen, with the slim bar while it
    // runs and no error view afterwards.
    void failedReloadKeepsItems()
    {
        FixtureHttpServer server;
        bool broken = false;
        server.on("GET", kBoardPath, [&](const FixtureHttpServer::Request&) {
            // The first reply succeeds. After broken is set, replies are 500 errors delayed 300
            // ms, so the reload bar can be checked while the request is still running.
            if (!broken) return Reply::json(board("保留的条目"));
            Reply r = Reply::text("", 500);
            r.delayBeforeHeadersMs = 300;
            return r;
        });
        pointHostsAt(server.origin());
        timing.retryDelayMs = 600000;
        HotListView::setDefaultTiming(timing);
        BaiduHotTool view;
        view.show();
        QTRY_COMPARE(view.itemCount(), 2);
        broken = true;
        view.refresh();
        QVERIFY(view.findChild<QWidget*>("hotReloadBar")->isVisible());
        QCOMPARE(stateOf(&view)->state(), StateView::State::Content);
        QTRY_VERIFY(!view.isLoading());
        QVERIFY(!view.errorMessage().isEmpty());
        QCOMPARE(view.itemCount(), 2);
        QCOMPARE(stateOf(&view)->state(), StateView::State::Content);
        QVERIFY(!view.findChild<QWidget*>("hotReloadBar")->isVisible());
    }

    // An older load's reply never replaces a newer one's, whatever the order
    // they arrive in.
    void staleReplyDropped()
    {
        FixtureHttpServer server;
        int calls = 0;
        server.on("GET", kBoardPath, [&](const FixtureHttpServer::Request&) {
            Reply r = Reply::json(board(++calls == 1 ? "旧的回复" : "新的回复"));
            // The first reply is held 400 ms, so it arrives after the second one.
            if (calls == 1) r.delayBeforeHeadersMs = 400;
            return r;
        });
        pointHostsAt(server.origin());
        BaiduHotTool view;
        view.show();
        // Spies on the view's network manager, a child of the view, and waits until both replies
        // have finished. processEvents lets any queued handling run before the rows are read.
        QSignalSpy finished(view.findChild<QNetworkAccessManager*>(), &QNetworkAccessManager::finished);
        QTRY_COMPARE(server.requestCount(), 1);
        // Sent only after the first request has reached the server, so the two loads overlap.
        view.refresh();  // as a retry overlapping a running load
        QTRY_COMPARE(finished.size(), 2);
        QTRY_VERIFY(!view.isLoading());
        QCoreApplication::processEvents();
        QCOMPARE(view.itemCount(), 2);
        QCOMPARE(rows(&view).first()->accessibleName(), QStringLiteral("新的回复"));
    }

    // Closing the screen while its request runs drops the reply.
    void closeMidRequest()
    {
        FixtureHttpServer server;
        int calls = 0;
        server.on("GET", kBoardPath, [&](const FixtureHttpServer::Request&) {
            Reply r = Reply::json(board(++calls == 1 ? "迟到" : "第二个"));
            if (calls == 1) r.delayBeforeHeadersMs = 200;
            return r;
        });
        pointHostsAt(server.origin());
        auto* view = new BaiduHotTool;
        view->show();
        QTRY_COMPARE(server.requestCount(), 1);
        // The delayed first reply is still due about 200 ms after its request when the screen is
        // deleted.
        delete view;
        // A second screen's load runs past the first one's reply time.
        BaiduHotTool second;
        second.show();
        QTRY_COMPARE(second.itemCount(), 2);
    }

    // Only http and https links reach the launcher; a row with another scheme
    // is shown but cannot be opened. The browser button opens its page.
    void launcherGetsWebLinksOnly()
    {
        FixtureHttpServer server;
        server.on("GET", "/hot", Reply::text(hotfix::hotPage));
        pointHostsAt(server.origin());
        QList<QUrl> opened;
        // The handler records each URL and reports it as opened.
        UrlLauncher::setHandler([&](const QUrl& u) {
            opened << u;
            return true;
        });
        HotListView view({"douyin_hot"}, "douyin", "/hot");
        view.resize(600, 600);
        view.show();
        QTRY_COMPARE(view.itemCount(), 3);
        for (QWidget* row : rows(&view)) QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(30, 10));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0].toString(), server.url("/video/7000"));
        QCOMPARE(opened[1].toString(), server.url("/hot/123"));
        QCOMPARE(rows(&view).last()->cursor().shape(), Qt::ArrowCursor);

        opened.clear();
        pointHostsAt(QStringLiteral("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort()));
        // Clearing the cache keeps the first view's list out of this view, so it must fetch and
        // fail against the closed port.
        DataSourceService::instance().clearForTest();
        HotListView failing({"douyin_hot"}, "douyin", "/hot");
        failing.show();
        QTRY_VERIFY_WITH_TIMEOUT(!failing.isLoading(), 15000);
        failing.findChild<QPushButton*>("hotBrowserButton")->click();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].toString(), failing.browserUrl());
    }

    // The command line against the fixture server and from files.
    void commandLine()
    {
        FixtureHttpServer server;
        // The bili route replies with code -352, which gives no list and is reported as 数据为空. The
        // box-office route returns 404.
        server.on("GET", kBoardPath, Reply::json(hotfix::baiduBoard));
        server.on("GET", "/x/web-interface/popular", Reply::json("{\"code\":-352}"));
        server.on("GET", "/rankings/year", Reply::text("", 404));
        // The command reads the store at its own place (no test-mode paths).
        QSettings store(qEnvironmentVariable("XDG_CONFIG_HOME") + "/TovikBox/TovikBox.ini", QSettings::IniFormat);
        for (const QString& name : hot_sources::hostNames()) store.setValue("service_host_" + name, server.origin());
        store.sync();

        // Exit codes: 0 on success, 1 when the fetch fails (message on stderr prefixed "tovik: "),
        // and 2 for an unknown or missing source id.
        CliResult r = runCliServing({"hot", "baidu_hot"});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.outText().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1], QString::fromUtf8(hotfix::cliBaiduSecondLine).arg(server.origin()));
        QCOMPARE(server.requestCount(), 1);
        QVERIFY(server.requests().first().header("user-agent").contains("Chrome/125"));

        r = runCliServing({"hot", "bili_hot"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.errText().trimmed(), QStringLiteral("tovik: 数据为空"));
        r = runCliServing({"hot", "movie_box_office"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.errText().trimmed(), QStringLiteral("tovik: 服务器返回错误 (HTTP 404)"));
        const quint16 closed = FixtureHttpServer::closedPort();
        store.setValue("service_host_maoyan", QStringLiteral("http://127.0.0.1:%1").arg(closed));
        store.sync();
        r = runCliServing({"hot", "movie_box_office"});
        QCOMPARE(r.errText().trimmed(), QStringLiteral("tovik: 无法连接到服务器，请检查网络"));

        // From a file: links are built on the configured origins; the box-office
        // link is the address that would be fetched.
        const int before = server.requestCount();
        // "-" reads the page from standard input, given here as the second argument. The movie
        // link is built on the maoyan origin, which now points at the closed port.
        r = runCliServing({"hot", "movie_box_office", "--from-file", "-"}, "<p>\"movieName\": \"电影甲\"</p>");
        QCOMPARE(r.code, 0);
        QCOMPARE(r.outText().trimmed(), QString::fromUtf8(hotfix::cliMovieLine).arg(closed));
        QTemporaryFile page;
        QVERIFY(page.open());
        page.write(QString::fromUtf8(hotfix::articlePage).replace("{own}", server.origin()).toUtf8());
        page.close();
        r = runCliServing({"hot", "tech_news", "--from-file", page.fileName()});
        QCOMPARE(r.code, 0);
        // The article page gives three lines. Links outside the source's pattern, which contain
        // "evil" or "javascript", do not reach the output.
        QCOMPARE(r.outText().count('\n'), 3);
        QVERIFY(r.outText().contains(QStringLiteral("\"url\":\"%1/p/3001\"").arg(server.origin())));
        QVERIFY(!r.outText().contains("evil") && !r.outText().contains("javascript"));
        QCOMPARE(server.requestCount(), before);

        r = runCliServing({"hot", "--list"});
        QCOMPARE(r.code, 0);
        // The list prints nine newline-ended lines, each with an id and its label separated by a
        // tab.
        QCOMPARE(r.outText().count('\n'), 9);
        QVERIFY(r.outText().contains(QStringLiteral("douyin_hot\t抖音热点页")));
        QCOMPARE(runCliServing({"hot", "nope"}).code, 2);
        QCOMPARE(runCliServing({"hot"}).code, 2);
    }
};

QTEST_MAIN(HotViewTest)
#include "test_data_screens.moc"
