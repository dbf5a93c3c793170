/*
 * Tests the service status page against two kinds of data: a hand-built endpoint table and the
 * real API manager after it registers its default endpoints. FakeTable keeps config, health and
 * stats per id in hashes and hands the page a ServiceStatusSource whose callbacks read those
 * hashes live. Tests can therefore edit the table after the page exists and then force a redraw
 * through an "api:health:changed" event on the EventBus or the refresh button. The checks cover
 * the header, service count, group titles, chip texts and colours, card titles, following the
 * theme, coalescing of event bursts and removal of the page's listener.
 */
#include "TestEnvironment.h"
#include "class/ApiConfig.h"
#include "core/AppTheme.h"
#include "service/ApiManager.h"
#include "service/EventBus.h"
#include "ui/pages/ServiceStatusPage.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// A hand-made endpoint table standing in for the API manager.
struct FakeTable {
    // ids keeps insertion order, which the expected group and card order follows. The three hashes
    // are keyed by id, and an id missing from one of them makes the matching source callback
    // return nullopt.
    QStringList ids;
    QHash<QString, ApiConfig> configs;
    QHash<QString, ApiHealthStatus> health;
    QHash<QString, ApiCallStats> stats;
    // Starts healthy; the header text is derived from this value, and tests set it themselves.
    ApiHealthState overall = ApiHealthState::healthy;

    // Gives every new id a default health and stats record, so a test only overwrites the fields
    // it cares about or removes a record to simulate its absence.
    void add(const QString& id, const QString& category, const QString& description)
    {
        ApiConfig c;
        c.id = id;
        c.category = category;
        c.description = description;
        ids << id;
        configs.insert(id, c);
        health.insert(id, ApiHealthStatus{});
        stats.insert(id, ApiCallStats{});
    }
    // Each callback captures this, so the table must outlive the page and stay at the same
    // address. The upside is that the page sees every later edit to the hashes.
    ServiceStatusSource source()
    {
        ServiceStatusSource s;
        s.ids = [this] { return ids; };
        s.config = [this](const QString& id) -> std::optional<ApiConfig> {
            if (!configs.contains(id)) return std::nullopt;
            return configs.value(id);
        };
        s.health = [this](const QString& id) -> std::optional<ApiHealthStatus> {
            if (!health.contains(id)) return std::nullopt;
            return health.value(id);
        };
        s.stats = [this](const QString& id) -> std::optional<ApiCallStats> {
            if (!stats.contains(id)) return std::nullopt;
            return stats.value(id);
        };
        s.overall = [this] { return overall; };
        return s;
    }
};

// Reduces chips to their texts in display order, so a whole card can be compared in one
// QStringList.
QStringList texts(const QList<ServiceStatusPage::Chip>& chips)
{
    QStringList out;
    for (const auto& c : chips) out << c.text;
    return out;
}
}  // namespace

// The TestEnvironment member is built before any slot runs and provides the test setup shared by
// these shell tests.
class ServiceStatusTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    // Applies a fixed theme once before all tests, so colour comparisons run against a known
    // palette.
    void initTestCase() { AppThemes::apply(AppThemes::getAppTheme(QColor(0xFF2196F3), true, false)); }

    void cardsOfAFakeTable()
    {
        // Taken by reference, so these colours track whatever theme is current when the chips are
        // compared.
        const AppTheme& t = AppThemes::current();
        FakeTable table;
        table.add("weather", "tool", "天气查询服务");
        table.add("update-service", "system", "应用更新服务");
        table.add("bare", "", "");
        table.add("odd", "custom-key", "自定义");
        table.add("ip-ban-list", "security", "IP封禁列表服务");
        // Worked example: an average of 123.5 is expected as "124ms", so it is rounded. Stats {3,
        // 2, 1, 247} are expected as 3 calls with 2 of 3 = 66.7% succeeding, shown as "67%成功".
        table.health["weather"].state = ApiHealthState::degraded;
        table.health["weather"].averageResponseTime = 123.5;
        table.health["weather"].lastCheck = QDateTime(QDate(2024, 5, 1), QTime(13, 45, 10));
        table.stats["weather"] = ApiCallStats{3, 2, 1, 247};
        table.health["update-service"].state = ApiHealthState::healthy;
        // Here 4 of 5 = 0.8 succeed, giving "80%成功". No time or last-check chip is expected,
        // because those health fields keep their defaults.
        table.stats["update-service"] = ApiCallStats{5, 4, 1, 100};
        table.health.remove("odd");  // no health record: no card
        table.overall = ApiHealthState::degraded;

        ServiceStatusPage page(table.source());
        page.resize(820, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // All five ids are counted, including "odd", which gets no card.
        QCOMPARE(page.headerText(), QStringLiteral("总体状态: 部分降级"));
        QCOMPARE(page.countText(), QStringLiteral("5 个服务"));
        // Groups follow first appearance. An empty category falls under the general group, and an
        // unknown key such as "custom-key" is shown as it stands.
        QCOMPARE(page.groupTitles(),
                 (QStringList{"工具接口", "系统服务", "通用接口", "custom-key", "安全服务"}));

        const auto weather = page.shownChips("weather");
        QCOMPARE(texts(weather), (QStringList{"降级", "124ms", "3次调用", "67%成功", "最后检测 13:45:10"}));
        QCOMPARE(weather[0].color, t.warning());
        // The response time chip uses the neutral outline colour rather than a state colour.
        QCOMPARE(weather[1].color, t.outline);
        QCOMPARE(weather[3].color, t.warning());  // 2 of 3 is below 0.8
        QCOMPARE(page.shownTitle("weather"), QStringLiteral("天气查询服务"));

        const auto update = page.shownChips("update-service");
        QCOMPARE(texts(update), (QStringList{"正常", "5次调用", "80%成功"}));
        QCOMPARE(update[2].color, t.success());  // exactly 0.8 is green

        // A default health record with zero calls yields only the "checking" chip. An empty
        // description makes the title fall back to the id.
        QCOMPARE(texts(page.shownChips("bare")), QStringList{"检测中"});
        QCOMPARE(page.shownTitle("bare"), QStringLiteral("bare"));
        // Without a health record there is no card, so the title lookup comes back empty.
        QCOMPARE(page.shownTitle("odd"), QString());
        if (!qEnvironmentVariableIsEmpty("TOVIK_SHOTS"))
            page.grab().save(qEnvironmentVariable("TOVIK_SHOTS") + "/service_status_fake.png");

        // A health event redraws at once; so does "刷新".
        table.health["bare"].state = ApiHealthState::unhealthy;
        table.overall = ApiHealthState::unhealthy;
        // The redraw is driven by the event, not by the table edit. QTRY is needed because the
        // redraw reaches the page through the event loop.
        EventBus::instance().emitEvent("api:health:changed", {{"id", "bare"}, {"state", int(ApiHealthState::unhealthy)}});
        QTRY_COMPARE(texts(page.shownChips("bare")), QStringList{"异常"});
        QCOMPARE(page.headerText(), QStringLiteral("总体状态: 异常"));
        table.stats["bare"] = ApiCallStats{1, 1, 0, 10};
        // A click redraws synchronously: the plain QCOMPARE right after it needs no waiting.
        page.findChild<QPushButton*>("refreshButton")->click();
        QCOMPARE(texts(page.shownChips("bare")), (QStringList{"异常", "1次调用", "100%成功"}));
    }

    // After the page is shown, applies a second theme and expects the title label's style sheet to
    // contain that theme's onSurface colour as hex ARGB. Switching back must drop it again, so the
    // style is rebuilt on each theme change rather than set once.
    void followsTheTheme()
    {
        FakeTable table;
        table.add("a", "system", "A");
        ServiceStatusPage page(table.source());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        AppThemes::apply(AppThemes::getAppTheme(QColor(0xFF4CAF50), false, false));
        const QString dark = AppThemes::current().onSurface.name(QColor::HexArgb);
        QTRY_VERIFY(page.findChild<QLabel*>("serviceTitle")->styleSheet().contains(dark));
        AppThemes::apply(AppThemes::getAppTheme(QColor(0xFF2196F3), true, false));
        QTRY_VERIFY(!page.findChild<QLabel*>("serviceTitle")->styleSheet().contains(dark));
    }

    // Twenty-six events in a row must produce exactly one redraw, and the 20 ms wait shows no late
    // second redraw follows. Destroying the page must remove exactly one bus listener, and the
    // final emit must reach no freed page.
    void burstOfEventsDrawsOnceAndStopsWhenGone()
    {
        FakeTable table;
        table.add("a", "system", "A");
        auto page = std::make_unique<ServiceStatusPage>(table.source());
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        const int before = page->redrawCount();
        for (int i = 0; i < 26; ++i) EventBus::instance().emitEvent("api:health:changed", {{"id", "a"}});
        QTRY_COMPARE(page->redrawCount(), before + 1);
        QTest::qWait(20);
        QCOMPARE(page->redrawCount(), before + 1);
        const int listeners = EventBus::instance().listenerCount("api:health:changed");
        page.reset();
        QCOMPARE(EventBus::instance().listenerCount("api:health:changed"), listeners - 1);
        EventBus::instance().emitEvent("api:health:changed", {{"id", "a"}});  // nobody left to crash
    }

    // The real endpoint table right after a fresh install: our own two hosts
    // have no address, so their 15 endpoints say "未配置" in grey and stay out
    // of the header; the others say "检测中" while the header says "正常".
    void realTableAfterStartUp()
    {
        // Clears the singleton so that only the default endpoints are registered below.
        ApiManager& api = ApiManager::instance();
        api.resetForTest();
        for (ApiConfig c : ApiManager::defaultEndpoints()) {
            c.healthCheckIntervalMs = 0;  // no timers, no network
            api.registerApi(c);
        }
        // Built without a source, this page reads from ApiManager.
        ServiceStatusPage page;
        page.resize(900, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.countText(), QStringLiteral("26 个服务"));
        // Unconfigured endpoints do not count toward the header, and the configured ones are still
        // checking, so the overall state reads normal.
        QCOMPARE(page.headerText(), QStringLiteral("总体状态: 正常"));
        QCOMPARE(page.groupTitles(), (QStringList{"系统服务", "工具接口", "安全服务"}));
        int unconfigured = 0;
        // Every registered id must show exactly one chip: "未配置" in the neutral colour when its
        // host is unconfigured, otherwise "检测中". Every id must also have a non-empty title.
        for (const QString& id : api.registeredIds()) {
            const bool configured = api.isConfigured(id);
            unconfigured += configured ? 0 : 1;
            QCOMPARE(texts(page.shownChips(id)), QStringList{configured ? "检测中" : "未配置"});
            if (!configured) QCOMPARE(page.shownChips(id).first().color, AppThemes::current().neutral());
            QVERIFY(!page.shownTitle(id).isEmpty());
        }
        QCOMPARE(unconfigured, 15);
        QCOMPARE(texts(page.shownChips("weather")), QStringList{"未配置"});
        QCOMPARE(texts(page.shownChips("earthquake")), QStringList{"检测中"});
        QCOMPARE(page.shownTitle("ip-ban-list"), QStringLiteral("IP封禁列表服务"));
        if (!qEnvironmentVariableIsEmpty("TOVIK_SHOTS")) {
            QTest::qWait(50);
            page.grab().save(qEnvironmentVariable("TOVIK_SHOTS") + "/service_status.png");
        }
        // Empties the singleton again, so nothing registered here leaks into code that runs
        // afterwards.
        api.resetForTest();
    }
};

QTEST_MAIN(ServiceStatusTest)
#include "test_service_status.moc"
