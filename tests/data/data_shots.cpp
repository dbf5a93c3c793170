// Renders the trending-list screens in their tool pages to PNG files for a
// visual check, against a local fixture server:
//   QT_QPA_PLATFORM=offscreen build/test/tests/hot_shots OUT_DIR [light|dark|black]
// A list with badges, the error view (DNS and connection), a reload in
// progress and the hotboard.
#include "FixtureHttpServer.h"
#include "ShotSetup.h"
#include "TestEnvironment.h"
#include "data_fixtures.h"
#include "logic/data/hot_sources.h"
#include "service/ServiceHosts.h"
#include "tools/data/hot_list_view.h"
#include "ui/MainWindow.h"
#include <QApplication>
#include <QTest>
#include <functional>

namespace {
// Builds a body in the shape the baidu parser reads, under data.cards[0].content[0].content. It
// holds twelve words whose hot scores fall by 173311 each: index 0 gets 4980000 and index 11 gets
// 4980000 - 1906421 = 3073579. The words at indices 1, 4, 7 and 10 get an empty desc, so the shots
// show rows both with and without a description.
QByteArray richBoard()
{
    const QStringList words = {
        "国产大飞机完成首次跨洋商业飞行，航线覆盖东南亚与南太平洋多个重要城市",
        "春运火车票今日开抢",
        "多地发布寒潮预警 最低气温将跌破零下二十度",
        "年度科技盛会开幕：新一代芯片与人工智能应用集中亮相",
        "博物馆夜场开放",
        "冬季运动会开幕式倒计时三十天",
        "研究发现每天步行八千步有益健康",
        "城市地铁新线路今日开通运营",
        "电影春节档预售票房突破五亿元",
        "高校公布寒假放假时间",
        "新能源汽车销量再创新高",
        "世界围棋锦标赛决赛今晚开战",
    };
    QString entries;
    for (int i = 0; i < words.size(); ++i) {
        if (i) entries += ',';
        entries += QStringLiteral(R"({"word":"%1","hotScore":"%2","desc":"%3"})")
                       .arg(words[i])
                       .arg(4980000 - i * 173311)
                       .arg(i % 3 == 1 ? QString() : QStringLiteral("相关讨论持续升温，网友热议不断"));
    }
    return QStringLiteral(R"({"data":{"cards":[{"content":[{"content":[%1]}]}]}})").arg(entries).toUtf8();
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    const ShotSetup shots(argc, argv);
    HotListView::Timing timing;
    // A fixed clock keeps the "updated at" time the same in every picture. A one-hour retry delay
    // keeps an automatic retry from starting while an error view is being captured.
    timing.clock = [] { return QDateTime(QDate(2026, 1, 5), QTime(9, 41, 7)); };
    timing.retryDelayMs = 3600000;
    HotListView::setDefaultTiming(timing);

    FixtureHttpServer server;
    // The handler captures slow by reference. Once the reload shot sets it, each later board reply
    // waits 60 s before sending headers, so the refresh is still running when the window is
    // grabbed.
    bool slow = false;
    server.on("GET", "/api/board", [&](const FixtureHttpServer::Request&) {
        FixtureHttpServer::Reply r = FixtureHttpServer::Reply::json(richBoard());
        if (slow) r.delayBeforeHeadersMs = 60000;
        return r;
    });
    QString weibo = QStringLiteral("<html><body>");
    for (int i = 1; i <= 15; ++i)
        weibo += QStringLiteral("<a href=\"/weibo?q=%23%1%23\">微博热议话题第 %1 条：今天大家都在讨论什么</a>").arg(i);
    server.on("GET", "/top/summary", FixtureHttpServer::Reply::text(weibo.toUtf8()));
    // Overrides every source host with one origin. It is called first with the fixture server, and
    // later with failing origins.
    auto pointAt = [](const QString& origin) {
        for (const QString& name : hot_sources::hostNames()) ServiceHosts::setOverride(name, origin);
    };
    pointAt(server.origin());

    MainWindow window;
    window.installShell();
    window.resize(1080, 760);
    window.show();
    // The wait result is discarded, so a load that runs past 15 s still yields a picture. The 80
    // ms pause lets the last layout and paint land before grab(). popPage returns to the shell, so
    // the next openTool starts from the same place.
    auto shot = [&](const QString& name, const QString& id, const std::function<void(QWidget*)>& after = {}) {
        window.openTool(id);
        QWidget* page = window.topPage();
        auto* view = page->findChild<HotListView*>();
        (void)QTest::qWaitFor([&] { return view && !view->isLoading(); }, 15000);
        if (after) after(page);
        QTest::qWait(80);
        window.grab().save(shots.file(name));
        window.popPage();
    };
    shot(QStringLiteral("hot-list"), QStringLiteral("baidu_hot"));
    // The first load has already finished before after() runs. Setting slow and then calling
    // refresh leaves the view in its reload-in-progress state for the capture.
    shot(QStringLiteral("hot-reload"), QStringLiteral("baidu_hot"), [&](QWidget* page) {
        slow = true;
        page->findChild<HotListView*>()->refresh();
    });
    shot(QStringLiteral("hotboard"), QStringLiteral("hotboard"));
    pointAt(QStringLiteral("http://hot-list.invalid"));
    shot(QStringLiteral("hot-error-dns"), QStringLiteral("zhihu_hot"));
    pointAt(QStringLiteral("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort()));
    shot(QStringLiteral("hot-error-connection"), QStringLiteral("cctv_news"));
    return 0;
}
