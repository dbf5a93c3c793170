// The safe browser on the real web engine against the fixture server.
#include "FixtureHttpServer.h"
#include "TestEnvironment.h"
#include "platform/WebEngineBackend.h"
#include "tools/network/safe_browser.h"
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
// The web view shares GL resources with the window: set before the application exists.
const bool kShareContexts = [] {
    // The lambda runs while namespace-scope constants are initialised, which happens before
    // QTEST_MAIN's main constructs the QApplication, so the attribute is in place in time.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// Builds a complete HTML document whose title element is what the tests later read from the tab.
// The headers are assigned, not appended, so the reply carries only this Content-Type.
FixtureHttpServer::Reply page(const QByteArray& title, const QByteArray& body)
{
    FixtureHttpServer::Reply r = FixtureHttpServer::Reply::text("<!doctype html><html><head><meta charset=utf-8><title>" + title +
                                                                "</title></head><body>" + body + "</body></html>");
    r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    return r;
}

// Walks every subfolder of the three writable locations and keeps those inside a QtWebEngine
// folder. An empty result means the engine left no cache, cookie or storage folders behind.
QStringList engineFolders()
{
    QStringList found;
    for (auto loc : {QStandardPaths::AppDataLocation, QStandardPaths::AppLocalDataLocation, QStandardPaths::CacheLocation}) {
        const QString root = QStandardPaths::writableLocation(loc);
        QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString d = it.next();
            // Chromium keeps a shader cache (GPUCache) even off the record: it
            // holds no browsing data. Cache, cookies and storage must be absent.
            if (!d.contains(QLatin1String("QtWebEngine")) || d.contains(QLatin1String("GPUCache"))) continue;
            // The QtWebEngine root and the OffTheRecord folder are skipped as bare containers. A
            // folder beneath them, such as .../QtWebEngine/OffTheRecord/Cache, is still reported.
            if (d.endsWith(QLatin1String("QtWebEngine")) || d.endsWith(QLatin1String("OffTheRecord"))) continue;
            found << d;
        }
    }
    return found;
}
}  // namespace

class TestBrowserEngine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void titleBackForwardAndPopups();
    void nothingWrittenToDisk();

private:
    TestEnvironment env_;
    // Serves the four pages registered in initTestCase. Its origin is also stored as the web
    // search host.
    FixtureHttpServer server_;
};

void TestBrowserEngine::initTestCase()
{
    // Only references kShareContexts to silence the unused-variable warning; the attribute was
    // already set during static initialisation.
    Q_UNUSED(kShareContexts);
    // Stops the whole test case, printing the reason, when the web engine cannot run in this
    // environment.
    QVERIFY2(WebEngineBackend::environmentProblem().isEmpty(), qPrintable(WebEngineBackend::environmentProblem()));
    // Points the web search host at the fixture server, whose "/" page has the title "Start" that
    // the opening tab is then expected to show.
    env_.writeRaw(QStringLiteral("service_host_web_search"), server_.origin());
    server_.on("GET", QStringLiteral("/"), page("Start", "<h1>start</h1>"));
    server_.on("GET", QStringLiteral("/a"), page("Alpha", "<a id=l href='/b'>b</a>"));
    server_.on("GET", QStringLiteral("/b"), page("Beta", "<p>beta</p>"));
    server_.on("GET", QStringLiteral("/popup"), page("Popup", "<script>window.open('/b');</script>"));
    // Removes engine folders left by earlier runs, so nothingWrittenToDisk judges only what this
    // run writes.
    for (const QString& d : engineFolders()) QDir(d).removeRecursively();
}

void TestBrowserEngine::titleBackForwardAndPopups()
{
    // The unique_ptr destroys the browser when this test returns, before nothingWrittenToDisk
    // runs, since QtTest runs the slots in declaration order.
    auto tool = std::make_unique<SafeBrowserTool>();
    tool->resize(900, 600);
    tool->show();
    // The long timeouts cover the first start of the web engine, which loads far slower than later
    // pages.
    QTRY_COMPARE_WITH_TIMEOUT(tool->tabs().size(), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(tool->tabs().at(0).title, QStringLiteral("Start"), 30000);

    tool->navigate(server_.url(QStringLiteral("/a")));
    QTRY_COMPARE_WITH_TIMEOUT(tool->tabs().at(0).title, QStringLiteral("Alpha"), 20000);
    tool->navigate(server_.url(QStringLiteral("/b")));
    QTRY_COMPARE_WITH_TIMEOUT(tool->tabs().at(0).title, QStringLiteral("Beta"), 20000);
    // Back becomes possible only once Beta has loaded on top of Alpha in the same tab.
    QTRY_VERIFY_WITH_TIMEOUT(tool->tabs().at(0).canGoBack, 10000);
    QVERIFY(tool->addressText().endsWith(QLatin1String("/b")));

    auto* back = tool->findChild<QToolButton*>(QStringLiteral("backButton"));
    QTRY_VERIFY(back->isEnabled());
    back->click();
    QTRY_VERIFY_WITH_TIMEOUT(tool->tabs().at(0).url.endsWith(QLatin1String("/a")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(tool->tabs().at(0).canGoForward, 10000);
    tool->findChild<QToolButton*>(QStringLiteral("forwardButton"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(tool->tabs().at(0).url.endsWith(QLatin1String("/b")), 20000);

    // A page's window.open loads in the same view: no new tab.
    tool->openNewTab(server_.url(QStringLiteral("/popup")));
    // openNewTab adds its tab at once, so the count is two before the popup page has loaded.
    QCOMPARE(tool->tabs().size(), 2);
    // Tab 1 reaching "Beta" shows that window.open('/b') was loaded in the popup's own view.
    QTRY_COMPARE_WITH_TIMEOUT(tool->tabs().at(1).title, QStringLiteral("Beta"), 20000);
    QVERIFY(tool->tabs().at(1).url.endsWith(QLatin1String("/b")));
    // Rechecked after the load: window.open did not add a third tab.
    QCOMPARE(tool->tabs().size(), 2);
    tool->closeTab(1);
    QCOMPARE(tool->tabs().size(), 1);
}

void TestBrowserEngine::nothingWrittenToDisk()
{
    // Runs after titleBackForwardAndPopups. Any leftover folder appears by path in the failure
    // message, because both sides are string lists.
    QCOMPARE(engineFolders(), QStringList());
}

QTEST_MAIN(TestBrowserEngine)
#include "test_safe_browser_engine.moc"
