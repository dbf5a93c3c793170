// Renders the network lookup screens in their tool pages, each with results
// and with an error, to PNG files for a visual check; the services are a local
// fixture server:
//   QT_QPA_PLATFORM=offscreen build/test/tests/net_shots OUT_DIR [light|dark|black]
#include "FixtureHttpServer.h"
#include "ScreenHarness.h"
#include "ShotSetup.h"
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "platform/UrlLauncher.h"
#include "service/ApiManager.h"
#include "service/HttpService.h"
#include "ui/MainWindow.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/StateView.h"
#include <QApplication>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>

using Reply = FixtureHttpServer::Reply;

int main(int argc, char** argv)
{
    // The QApplication must exist before any widget. TestEnvironment isolates the settings, and
    // ShotSetup takes the arguments that supply the output directory and theme used by
    // shots.file().
    QApplication app(argc, argv);
    TestEnvironment env;
    const ShotSetup shots(argc, argv);

    FixtureHttpServer server;
    // Canned replies keyed by method and path, with the query string included in the routes below;
    // any other request gets the 503 fallback.
    server.on("GET", "/json", Reply::json(R"({"ip":"203.0.113.9","hostname":"host-9.example.net","city":"Hangzhou",)"
                                         R"("region":"Zhejiang","country":"CN","loc":"30.2936,120.1614","org":"AS4134 CHINANET-BACKBONE",)"
                                         R"("postal":"310000","timezone":"Asia/Shanghai"})"));
    server.on("GET", "/bad/json", Reply::json(R"({"error":{"title":"Wrong ip","message":"Please provide a valid IP address"}})"));
    // The MX reply is served with a script content type, so the screen has to read JSON whatever
    // type is declared. Its third record has no TTL, which exercises a missing field.
    Reply dns = Reply::text(R"({"Status":0,"Answer":[{"name":"example.com.","type":15,"TTL":3600,"data":"10 mx1.example.com."},)"
                            R"({"name":"example.com.","type":15,"TTL":3600,"data":"20 mx2.example.com."},{"name":"example.com.","type":15,"data":"30 backup-mail-exchanger.example.com."}]})");
    dns.headers = {{"Content-Type", "application/x-javascript; charset=UTF-8"}};
    server.on("GET", "/resolve?name=example.com&type=MX", dns);
    // Status 3 with no answers gives the DNS error shot.
    server.on("GET", "/resolve?name=nothing.example&type=A", Reply::json(R"({"Status":3})"));
    server.on("GET", "/api/wx/check?url=blocked.example", Reply::json(R"({"status":"blocked","msg":"该域名在微信内已被拦截，无法直接打开"})"));
    server.on("GET", "/api/wx/check?url=ok.example", Reply::json(R"({"code":0,"msg":"域名在微信内可正常访问"})"));
    // The price rows mix prices written as text, plain numbers, a text that is no price and a
    // null, so the table shows each form.
    server.on("GET", "/api/domainPrice?domain=com", Reply::json(R"({"success":true,"data":[ {"platform":"阿里云","new":"¥55/年","renew":"¥69/年","transfer":"¥55","url":"https://wanwang.example/"}, {"platform":"腾讯云","new":45,"renew":75,"transfer":65,"url":"https://dnspod.example/"}, {"platform":"西部数码","new":"暂无","renew":72,"transfer":null}]})"));
    // This entry's url uses a javascript: scheme.
    server.on("GET", "/api/domain?domain=com", Reply::json(R"({"data":[{"name":"华为云","new":49,"renew":69,"transfer":69,"url":"javascript:void 0"}]})"));
    server.setFallback(Reply::text("", 503));
    // All four service hosts point at the one fixture server, so every screen's requests reach it.
    for (const char* host : {"ipinfo", "dns_resolver", "domain_price", "utility_api"})
        env.writeRaw(QStringLiteral("service_host_") + QLatin1String(host), server.origin());
    HttpService::instance().initialize();
    ApiManager::instance().initialize();
    // Any wait ApiManager asks for becomes a zero-delay single shot on ctx; the int argument is
    // ignored, so the shots do not sit through real delays.
    ApiManager::instance().setWaiter([](int, QObject* ctx, std::function<void()> then) { QTimer::singleShot(0, ctx, then); });
    // The installed handler only returns true, so links opened from a screen do not leave the run.
    UrlLauncher::setHandler([](const QUrl&) { return true; });

    MainWindow window;
    window.installShell();
    window.resize(1080, 760);
    window.show();
    // Opens the tool page, fills it, then waits up to 15000 ms until no StateView on the screen is
    // Loading. It saves a grab of the whole window and pops the page so the next shot starts from
    // the shell.
    auto shot = [&](const QString& name, const QString& id, const std::function<void(ScreenHarness&)>& fill) {
        window.openTool(id);
        ScreenHarness h(window.topPage());
        QTest::qWait(50);
        fill(h);
        QTest::qWait(100);
        // The result of qWaitFor is not checked, so a page still loading after the timeout is
        // captured as it stands.
        QTest::qWaitFor([&h] {
            for (StateView* state : h.screen()->findChildren<StateView*>())
                if (state->state() == StateView::State::Loading) return false;
            return true;
        }, 15000);
        QTest::qWait(100);  // the first paint of the result
        window.grab().save(shots.file(name));
        window.popPage();
    };
    // Returns a fill step that pastes text into the named field and clicks the named button, using
    // the names ScreenHarness looks up.
    auto query = [](const char* field, const QString& text, const char* button) {
        return [=](ScreenHarness& h) {
            h.paste(QLatin1String(field), text);
            h.click(QLatin1String(button));
        };
    };
    shot(QStringLiteral("ip_lookup"), QStringLiteral("ip_lookup"), [](ScreenHarness&) {});
    shot(QStringLiteral("ip_lookup-error"), QStringLiteral("ip_lookup"), query("ipInput", QStringLiteral("10.0.0.1"), "queryButton"));
    shot(QStringLiteral("ip_info"), QStringLiteral("ip_info"), query("ipInput", QString(), "queryButton"));
    // "bad" matches the /bad/json route, whose body is the service's error object.
    shot(QStringLiteral("ip_info-error"), QStringLiteral("ip_info"), query("ipInput", QStringLiteral("bad"), "queryButton"));
    shot(QStringLiteral("dns_query"), QStringLiteral("dns_query"), [](ScreenHarness& h) {
        // The server answers only type=MX for example.com, so index 2 of recordType has to pick MX
        // for the result shot.
        h.find<SegmentedChoice>(QStringLiteral("recordType"))->setCurrentIndex(2);
        h.paste(QStringLiteral("domainInput"), QStringLiteral("example.com"));
        h.click(QStringLiteral("queryButton"));
    });
    shot(QStringLiteral("dns_query-error"), QStringLiteral("dns_query"), query("domainInput", QStringLiteral("nothing.example"), "queryButton"));
    shot(QStringLiteral("wx_domain_check-blocked"), QStringLiteral("wx_domain_check"), query("domainInput", QStringLiteral("blocked.example"), "checkButton"));
    shot(QStringLiteral("wx_domain_check-ok"), QStringLiteral("wx_domain_check"), query("domainInput", QStringLiteral("ok.example"), "checkButton"));
    // The fixture server's own address has no check route, so the request gets the 503 fallback
    // and the screen shows its unknown state.
    shot(QStringLiteral("wx_domain_check-unknown"), QStringLiteral("wx_domain_check"),
         query("domainInput", QStringLiteral("127.0.0.1:%1").arg(server.port()), "checkButton"));
    shot(QStringLiteral("domain_price"), QStringLiteral("domain_price"), query("suffixInput", QStringLiteral(".com"), "queryButton"));
    // No route exists for the xyz suffix, so both price services get the 503 fallback.
    shot(QStringLiteral("domain_price-error"), QStringLiteral("domain_price"), query("suffixInput", QStringLiteral(".xyz"), "queryButton"));
    shot(QStringLiteral("smart_search"), QStringLiteral("smart_search"), [](ScreenHarness& h) {
        // Keywords are only pasted and no button is clicked, so the shot shows the page with its
        // input filled.
        h.paste(QStringLiteral("keywordsInput"), QStringLiteral("c++ 模板"));
    });
    {
        // The store is scoped so it is destroyed, and its change flushed, before the next shots.
        // Without the utility API host the check screen has no service.
        std::unique_ptr<QSettings> store(SettingsController::openStore());
        store->remove(QStringLiteral("service_host_utility_api"));  // the utility API unconfigured again
    }
    // A name that does not resolve: the failure every network screen shows alike.
    env.writeRaw(QStringLiteral("service_host_ipinfo"), QStringLiteral("http://no-such-host.invalid"));
    // The .invalid name never resolves, so this shot shows the name-resolution failure.
    shot(QStringLiteral("ip_lookup-dns"), QStringLiteral("ip_lookup"), [](ScreenHarness&) {});
    shot(QStringLiteral("wx_domain_check-unconfigured"), QStringLiteral("wx_domain_check"), query("domainInput", QStringLiteral("example.com"), "checkButton"));
    // The narrow width captures the search page's layout when space is tight.
    window.resize(520, 760);
    shot(QStringLiteral("smart_search-narrow"), QStringLiteral("smart_search"), [](ScreenHarness&) {});
    // Returns 0 whatever each shot produced; the PNG files are the output.
    return 0;
}
