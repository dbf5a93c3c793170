/*
 * Checks the tool catalogue and the controller that filters it, running without a GUI. The
 * registry singleton is initialized once for the whole case. The controller singleton is reset
 * before every test function, so category, query, debounce and status-source settings never carry
 * over from one test into the next. The tests cover the catalogue's size and order, counts per
 * category, filtering by category plus query, and the ranking of pinyin-aware search. They also
 * cover the debounce on the change signal, cached enabled answers, and whether every icon name
 * resolves to a glyph.
 */
#include "TestEnvironment.h"
#include "controller/ToolController.h"
#include "controller/ToolRegistry.h"
#include "logic/shared/pinyin.h"
#include "core/Icons.h"
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

class CatalogTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Both members are references to process-wide singletons, so every test function works on the
    // same instances; only init() puts the controller back to a known state.
    ToolRegistry& registry = ToolRegistry::instance();
    ToolController& controller = ToolController::instance();

private slots:
    void initTestCase() { registry.initialize(); }
    // QtTest calls init before every test function and before every data row, so each filter or
    // signal check starts from the reset category and query.
    void init() { controller.resetForTest(); }

    void sixtyUniqueToolsAndInitializeIsIdempotent()
    {
        // initTestCase already initialized the registry, so calling it again here lets the counts
        // below catch any tool registered twice: the list must stay at 60 entries with 60 distinct
        // ids.
        registry.initialize();
        const auto tools = registry.allTools();
        QCOMPARE(tools.size(), 60);
        QSet<QString> ids;
        for (const auto& t : tools) ids.insert(t.id);
        QCOMPARE(ids.size(), 60);
        // The first and last ids pin the registration order, not just the set of tools.
        QCOMPARE(tools.first().id, QStringLiteral("json_formatter"));
        QCOMPARE(tools.last().id, QStringLiteral("sanguosha_skin"));
    }

    void categoryCounts_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("count");
        // The per-category counts add up to the "all" row: 7+8+6+8+4+8+4+1+10+4 = 60, so every
        // tool sits in exactly one of these categories.
        const QList<QPair<QString, int>> rows = {{"all", 60}, {"dev", 7},  {"network", 8}, {"security", 6},
                                                 {"data", 8}, {"calculator", 4}, {"text", 8}, {"image", 4},
                                                 {"design", 1}, {"life", 10}, {"system", 4}};
        for (const auto& [c, n] : rows) QTest::newRow(qPrintable(c)) << c << n;
    }
    void categoryCounts()
    {
        QFETCH(QString, category);
        QFETCH(int, count);
        // The result of categoryFromId is dereferenced without a check, so each row's id must be
        // one that categoryFromId resolves.
        QCOMPARE(registry.getByCategory(*categoryFromId(category)).size(), count);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("keyword") << "all" << QStringLiteral("美化") << QStringList{"json_formatter"};
        // The query "unix" finds the timestamp tool inside the calculator category through its
        // description rather than its name.
        QTest::newRow("description") << "calculator" << "unix" << QStringList{"timestamp_converter"};
        QTest::newRow("design only") << "design" << "" << QStringList{"color_picker"};
        // The category and the query both apply: the only design tool does not match "json", so
        // the list is empty.
        QTest::newRow("design and json") << "design" << "json" << QStringList{};
        // The query is not trimmed, so a leading blank makes " json" match nothing.
        QTest::newRow("leading blank kept") << "all" << " json" << QStringList{};
        QTest::newRow("text ai") << "text" << "ai" << QStringList{"ai_translation"};
    }
    void filter()
    {
        QFETCH(QString, category);
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        controller.setCategory(*categoryFromId(category));
        controller.setSearchQuery(query);
        QStringList got;
        // filterTools reads the query straight from the controller, so the debounced change signal
        // plays no part here; the ids are compared as an ordered list, which means any extra hit
        // or a changed order fails.
        for (const auto& t : controller.filterTools(registry.allTools())) got << t.id;
        QCOMPARE(got, ids);
    }

    // Chinese names are found by their pinyin: in full, by initials or a mix;
    // exact and prefix hits come before pinyin hits, pinyin before plain
    // containment.
    void pinyinSearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("first");
        // An empty alsoFound means that only the first hit is checked.
        QTest::addColumn<QString>("alsoFound");  // "" for none
        QTest::newRow("initials") << "hx" << "hash_generator" << "hmac_generator";
        QTest::newRow("full syllables") << "haxi" << "hash_generator" << "";
        QTest::newRow("mix") << "hxjs" << "hash_generator" << "";
        QTest::newRow("syllable and initials") << "wenjhx" << "hash_generator" << "";
        // The name's syllables start with the Latin word "json" (see pinyinReadings), yet the
        // initials of the Chinese syllables that follow still find it.
        QTest::newRow("after a latin word") << "gsh" << "json_formatter" << "";
        QTest::newRow("timestamp") << "sjc" << "timestamp_converter" << "";
        // An exact keyword hit must rank above any tool that merely matches by pinyin.
        QTest::newRow("keyword exact above pinyin") << "uuid" << "uuid_generator" << "";
        QTest::newRow("name prefix") << "ip" << "ip_lookup" << "ip_info";
        // A query that no reading fits must return nothing at all, not a weak containment hit.
        QTest::newRow("nothing reads so") << "qqqq" << "" << "";
    }
    void pinyinSearch()
    {
        QFETCH(QString, query);
        QFETCH(QString, first);
        QFETCH(QString, alsoFound);
        QStringList got;
        for (const auto& t : registry.search(query)) got << t.id;
        if (first.isEmpty()) {
            // The failure message lists every id returned, so a wrong ranking is visible in the
            // log.
            QVERIFY2(got.isEmpty(), qPrintable(got.join(',')));
            return;
        }
        QVERIFY2(!got.isEmpty() && got.first() == first, qPrintable(got.join(',')));
        if (!alsoFound.isEmpty()) QVERIFY2(got.contains(alsoFound), qPrintable(got.join(',')));
    }

    void pinyinReadings()
    {
        QCOMPARE(pinyin::readings(U'哈'), QStringList{"ha"});
        // A character with several readings returns all of them, in this order.
        QCOMPARE(pinyin::readings(U'行'), (QStringList{"xing", "hang"}));
        QVERIFY(pinyin::readings(U'a').isEmpty());
        const pinyin::Syllables s = pinyin::syllables(QStringLiteral("JSON 格式化"));
        // The count is 4: "json" forms one syllable and each of the three Chinese characters forms
        // one, while the blank adds none.
        QCOMPARE(s.size(), 4);
        QCOMPARE(s.first(), QStringList{"json"});
        // A full first syllable followed by a prefix of the second syllable matches without the
        // initials flag.
        QVERIFY(pinyin::matches(pinyin::syllables(QStringLiteral("银行")), u"yinh"));
        // With the third argument set to true, one initial per character ("y", "h") is enough.
        QVERIFY(pinyin::matches(pinyin::syllables(QStringLiteral("银行")), u"yh", true));
        // Syllables must be matched in their order, so reversed initials fail.
        QVERIFY(!pinyin::matches(pinyin::syllables(QStringLiteral("银行")), u"hy"));
        // "hang", a reading of the second character alone, is refused even with the flag on.
        QVERIFY(!pinyin::matches(pinyin::syllables(QStringLiteral("银行")), u"hang", true));
        // "hax" would fit ha+xi, but the trailing digit fits no syllable, so the whole query
        // fails.
        QVERIFY(!pinyin::matches(pinyin::syllables(QStringLiteral("哈希")), u"hax1"));
    }

    void caseInsensitiveQuery()
    {
        QStringList upper, lower;
        for (const auto& t : registry.search(QStringLiteral("JSON"))) upper << t.id;
        for (const auto& t : registry.search(QStringLiteral("json"))) lower << t.id;
        // Without this check, two empty lists would compare equal and the test would pass
        // vacuously.
        QVERIFY(!upper.isEmpty());
        QCOMPARE(upper, lower);
    }

    void sameCategoryDoesNotNotify()
    {
        QSignalSpy spy(&controller, &ToolController::changed);
        // After resetForTest the category is already all, so setting it again is a no-op and emits
        // nothing; switching to dev emits exactly once.
        controller.setCategory(ToolCategory::all);
        QCOMPARE(spy.count(), 0);
        controller.setCategory(ToolCategory::dev);
        QCOMPARE(spy.count(), 1);
    }

    // Listeners hear of a query 300 ms after the last call of a burst. The
    // test drives the wait: with a long interval no stall of a busy machine
    // can end a burst early.
    void searchIsDebounced()
    {
        QSignalSpy spy(&controller, &ToolController::changed);
        // The timer is found by its object name, so renaming it in the controller breaks this
        // lookup.
        auto* debounce = controller.findChild<QTimer*>(QStringLiteral("searchDebounce"));
        QVERIFY(debounce);
        QCOMPARE(debounce->interval(), 300);
        QVERIFY(debounce->isSingleShot());
        const Qt::TimerType type = debounce->timerType();
        // The guard restores the interval and timer type even when a QVERIFY returns early,
        // because the singleton controller outlives this test.
        const auto restore = qScopeGuard([debounce, type] {
            debounce->setInterval(300);
            debounce->setTimerType(type);
        });
        debounce->setTimerType(Qt::PreciseTimer);  // a coarse one may shift by 5 % of the interval
        // A 60 s interval cannot run out during the test, so only the explicit setInterval(0)
        // below ends the wait.
        debounce->setInterval(60000);

        controller.setSearchQuery(QStringLiteral("j"));
        QVERIFY(debounce->isActive());
        // The loop waits until more than 200 ms of the wait has passed, so that a remaining time
        // above 59800 afterwards can only come from a restart.
        QTRY_VERIFY(debounce->remainingTime() < 59800);
        controller.setSearchQuery(QStringLiteral("js"));
        QVERIFY(debounce->remainingTime() > 59800);  // every call starts the wait again
        controller.setSearchQuery(QStringLiteral("jso"));
        // Only the signal is deferred; the query value itself is stored synchronously.
        QCOMPARE(controller.searchQuery(), QStringLiteral("jso"));  // visible at once
        QCOMPARE(spy.count(), 0);

        // QTimer restarts an active timer when its interval is changed, so with 0 it fires on the
        // next pass of the event loop.
        debounce->setInterval(0);  // the wait ends
        // Three calls in one burst produce exactly one change notification.
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(!debounce->isActive());  // and nothing else is pending
    }

    // Answers are kept for the current tool-status document and renewed when
    // a new one arrives (and only then).
    void enabledAnswerIsKeptUntilTheStatusChanges()
    {
        bool remoteSaysEnabled = true;
        // The source is asked whether a tool id is enabled; the lambda captures the local by
        // reference, so changing it later changes the answer the source gives.
        controller.setStatusSource([&](const QString&) { return remoteSaysEnabled; });
        QVERIFY(controller.isToolEnabled(QStringLiteral("weather")));
        remoteSaysEnabled = false;
        // The first answer for weather was cached, so the source's new false is not seen yet.
        QVERIFY(controller.isToolEnabled(QStringLiteral("weather")));  // kept
        // gold_price has not been asked before, so it is asked now and gets the current false.
        QVERIFY(!controller.isToolEnabled(QStringLiteral("gold_price")));
        QSignalSpy renewed(&controller, &ToolController::toolStatusChanged);
        // renewToolStatus drops the cached answers and emits toolStatusChanged exactly once.
        controller.renewToolStatus();
        QCOMPARE(renewed.count(), 1);
        QVERIFY(!controller.isToolEnabled(QStringLiteral("weather")));
        // Setting a new source also discards the cache, since weather reads true again straight
        // away.
        controller.setStatusSource([](const QString&) { return true; });
        QVERIFY(controller.isToolEnabled(QStringLiteral("weather")));
    }

    void everyIconNameResolves()
    {
        QStringList missing;
        // codePoint returns 0 for an unknown name (checked below), so a zero result marks a
        // missing glyph.
        for (const auto& t : registry.allTools())
            if (!Icons::codePoint(t.icon)) missing << t.icon;
        for (ToolCategory c : kAllToolCategories)
            if (!Icons::codePoint(icon(c))) missing << icon(c);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u',')));
        QCOMPARE(Icons::codePoint(QStringLiteral("no_such_glyph_name")), char32_t(0));
        // the font and the application icon are compiled in
        QVERIFY(QFile::exists(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf")));
        QVERIFY(QFile::exists(QStringLiteral(":/assets/icons/icon.png")));
    }
};

// The GUI-less main creates only a QCoreApplication, which is enough because no widget is built
// here.
QTEST_GUILESS_MAIN(CatalogTest)
#include "test_catalog.moc"
