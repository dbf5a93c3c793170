// The translation screen against the fixture server: the request it sends and
// every kind of reply and failure.
#include "CliRunner.h"
#include "FixtureHttpServer.h"
#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "service/HttpService.h"
#include "tools/text/ai_translation.h"
#include "ui/kit/StateView.h"
#include <QComboBox>
#include <QDir>
#include <QSettings>
#include <QUrlQuery>
#include <QtTest>

using Reply = FixtureHttpServer::Reply;

// Drives the translation screen and the translate command line against local fixture servers,
// covering the request sent and each kind of reply and failure.
class TextTranslationTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Serves the good replies shared by every test; failure cases use a local server of their own.
    FixtureHttpServer server;

    // Null when the harness shows some other screen.
    static AiTranslationTool* tool(const ScreenHarness& h) { return qobject_cast<AiTranslationTool*>(h.screen()); }

    // Translates `text` into `language` and waits for the reply.
    static void translate(ScreenHarness& h, const QString& text, const QString& language)
    {
        // Clicking only sends the request, so callers wait for the reply themselves with QTRY
        // checks.
        h.paste(QStringLiteral("textInput"), text);
        h.find<QComboBox>(QStringLiteral("languageChoice"))->setCurrentText(language);
        h.click(QStringLiteral("translateButton"));
    }

    // The command line reads the store at its default place under XDG_CONFIG_HOME.
    static void pointCliAt(const QString& origin)
    {
        // The command line runs as a separate process, so the origin has to be written to its ini
        // file and synced before that process starts.
        const QString dir = qEnvironmentVariable("XDG_CONFIG_HOME") + "/TovikBox";
        QDir().mkpath(dir);
        QSettings s(dir + "/TovikBox.ini", QSettings::IniFormat);
        s.setValue("service_host_translation", origin);
        s.sync();
    }

private slots:
    void initTestCase()
    {
        SettingsController::instance().setAnimationsEnabled(false);
        HttpService::instance().initialize();
        // Short time-outs let the hanging reply fail well within the ten-second wait in failures.
        HttpService::instance().setTimeouts({1500, 1500}, {1500, 1500});
        // Points the screen at the shared server for every test that does not change it.
        env.writeRaw(QStringLiteral("service_host_translation"), server.origin());
    }

    void requestCarriesTextAndPair_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("langpair");
        QTest::newRow("en|ja") << "hello world" << "日语" << "en|ja";
        QTest::newRow("zh|en") << "你好" << "英语" << "zh|en";
        // Surrounding blanks are trimmed before sending, and the same source and target language
        // are still sent rather than refused.
        QTest::newRow("zh|zh") << "  你好  " << "中文" << "zh|zh";
    }
    void requestCarriesTextAndPair()
    {
        QFETCH(QString, text);
        QFETCH(QString, language);
        QFETCH(QString, langpair);
        // Clears earlier requests so the count below covers only this row.
        server.clearLog();
        server.on("GET", "/get", Reply::json(R"({"responseData":{"translatedText":"done"},"responseStatus":200})"));
        ScreenHarness h(QStringLiteral("ai_translation"));
        translate(h, text, language);
        QTRY_COMPARE(tool(h)->translation(), QStringLiteral("done"));
        QVERIFY(!tool(h)->isBusy());
        QCOMPARE(server.requestCount(), 1);
        // The pair arrives as written whether or not "|" was percent-encoded.
        const QUrlQuery query(server.requests().first().query);
        QCOMPARE(query.queryItemValue("langpair", QUrl::FullyDecoded), langpair);
        // The q parameter carries the trimmed text.
        QCOMPARE(query.queryItemValue("q", QUrl::FullyDecoded), text.trimmed());
        QCOMPARE(h.text(QStringLiteral("translationResult")), QStringLiteral("done"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        // HTTP errors, refused or unresolvable hosts, time-outs and a 200 whose responseStatus is
        // "403" all show the failure text; bodies with no usable translatedText show the
        // empty-result text.
        QTest::newRow("service error in a 200") << "status403" << "翻译失败";
        QTest::newRow("404") << "404" << "翻译失败";
        QTest::newRow("500") << "500" << "翻译失败";
        QTest::newRow("HTML error page") << "html" << "翻译结果为空";
        QTest::newRow("empty JSON body") << "empty" << "翻译结果为空";
        QTest::newRow("JSON array") << "array" << "翻译结果为空";
        QTest::newRow("no translatedText") << "missing" << "翻译结果为空";
        QTest::newRow("refused") << "refused" << "翻译失败";
        QTest::newRow("unresolvable host") << "dns" << "翻译失败";
        QTest::newRow("time-out") << "hang" << "翻译失败";
    }
    void failures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        // A fresh server per row, set up to fail in the row's way.
        FixtureHttpServer local;
        if (kind == "status403")
            local.on("GET", "/get", Reply::json(R"({"responseData":{"translatedText":"PLEASE SELECT TWO DISTINCT LANGUAGES"},"responseStatus":"403"})"));
        else if (kind == "404")
            local.on("GET", "/get", Reply::json("{}", 404));
        else if (kind == "500")
            local.on("GET", "/get", Reply::json(R"({"responseData":{"translatedText":"x"}})", 500));
        else if (kind == "html")
            local.on("GET", "/get", Reply::text("<html><body>Bad Gateway</body></html>"));
        else if (kind == "empty")
            local.on("GET", "/get", Reply::json(""));
        else if (kind == "array")
            local.on("GET", "/get", Reply::json("[1,2,3]"));
        else if (kind == "missing")
            local.on("GET", "/get", Reply::json(R"({"responseData":{},"responseStatus":200})"));
        else if (kind == "hang")
            local.on("GET", "/get", Reply::hanging());
        QString origin = local.origin();
        // A closed port makes the connection be refused.
        if (kind == "refused") origin = QStringLiteral("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort());
        // The .invalid top-level domain is reserved and never resolves.
        if (kind == "dns") origin = QStringLiteral("http://no-such-host.invalid");
        server.on("GET", "/get", Reply::json(R"({"responseData":{"translatedText":"bonjour"},"responseStatus":200})"));
        // The first request goes to the shared server and succeeds, so the failure below has an
        // older translation to clear.
        env.writeRaw(QStringLiteral("service_host_translation"), server.origin());

        ScreenHarness h(QStringLiteral("ai_translation"));
        translate(h, "hello", "法语");  // a first, good translation...
        QTRY_COMPARE(tool(h)->translation(), QStringLiteral("bonjour"));
        // The host is read again for each request, so switching it between clicks sends the second
        // one to the failing origin.
        env.writeRaw(QStringLiteral("service_host_translation"), origin);
        h.click(QStringLiteral("translateButton"));  // ...then the failing one
        // Long enough for the 1500 ms time-outs set in initTestCase.
        QTRY_VERIFY_WITH_TIMEOUT(!tool(h)->isBusy(), 10000);
        QCOMPARE(tool(h)->error(), error);
        QVERIFY(tool(h)->translation().isEmpty());  // never an older translation left on screen
        auto* status = h.find<StateView>(QStringLiteral("queryState"));
        QCOMPARE(status->state(), StateView::State::Error);
        QCOMPARE(status->stateText(), error);
        QVERIFY(status->isVisibleTo(h.screen()));
        QVERIFY(!h.find(QStringLiteral("translationResult"))->isVisibleTo(h.screen()));
        // Restores the shared origin for the rows and tests that follow.
        env.writeRaw(QStringLiteral("service_host_translation"), server.origin());
    }

    void blankInputSendsNothing()
    {
        server.clearLog();
        ScreenHarness h(QStringLiteral("ai_translation"));
        // Text with only blanks and line breaks is rejected inside the click itself, so the error
        // is checked at once with no wait, and no request reaches the server.
        translate(h, "   \n ", "英语");
        QCOMPARE(tool(h)->error(), QStringLiteral("请输入要翻译的文本"));
        QVERIFY(!tool(h)->isBusy());
        QCOMPARE(server.requestCount(), 0);
    }
    // `tovik translate` reads a saved reply as the screen reads the service's,
    // refuses a blank text as the screen does, and knows the menu's languages.
    void commandFromFile_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // "-" makes the command read the saved reply from standard input, here the row's input
        // bytes.
        QTest::newRow("translation") << QStringList{"translate", "hi", "--from-file", "-"}
                                     << QByteArray(R"({"responseData":{"translatedText":"salut"},"responseStatus":200})") << 0
                                     << "salut\n" << "";
        QTest::newRow("service error in a 200") << QStringList{"translate", "hi", "--from-file", "-"}
                                                << QByteArray(R"({"responseData":{"translatedText":"NO"},"responseStatus":"403"})")
                                                << 1 << "" << "tovik: 翻译失败\n";
        QTest::newRow("page, not JSON") << QStringList{"translate", "hi", "--from-file", "-"} << QByteArray("<html></html>") << 1
                                        << "" << "tovik: 翻译结果为空\n";
        QTest::newRow("blank text") << QStringList{"translate", " \n ", "--from-file", "-"} << QByteArray("{}") << 1 << ""
                                    << "tovik: 请输入要翻译的文本\n";
        // Exit code 2 marks a bad request, such as an unknown target or unreadable file, against 1
        // for a failed translation; "*" accepts any non-empty error text.
        QTest::newRow("unknown language") << QStringList{"translate", "hi", "--to", "xx"} << QByteArray() << 2 << "" << "*";
        QTest::newRow("unreadable file") << QStringList{"translate", "hi", "--from-file", QDir::tempPath() + "/no-such-reply"}
                                         << QByteArray() << 2 << "" << "*";
    }
    void commandFromFile()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const CliResult r = runCli(args, input);
        QCOMPARE(r.code, code);
        QCOMPARE(r.outText(), out);
        if (err == "*")
            QVERIFY(!r.errText().isEmpty());
        else
            QCOMPARE(r.errText(), err);
    }

    // The subcommand sends the screen's request: the text and the detected
    // source language with the chosen target, by code or by name.
    void commandAgainstServer_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("langpair");
        // Without --to, Chinese text goes to English; the source is taken from the text itself.
        QTest::newRow("default target") << QStringList{"translate", "你好"} << "你好" << "zh|en";
        QTest::newRow("code") << QStringList{"translate", " hello world ", "--to", "ja"} << "hello world" << "en|ja";
        QTest::newRow("name") << QStringList{"translate", "hello", "--to", "德语"} << "hello" << "en|de";
    }
    void commandAgainstServer()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, q);
        QFETCH(QString, langpair);
        FixtureHttpServer local;
        local.on("GET", "/get", Reply::json(R"({"responseData":{"translatedText":"done"},"responseStatus":200})"));
        // The command reads its origin from the ini file, not from the test environment's
        // settings.
        pointCliAt(local.origin());
        const CliResult r = runCliServing(args);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.outText(), QStringLiteral("done\n"));
        QCOMPARE(local.requestCount(), 1);
        const QUrlQuery query(local.requests().first().query);
        QCOMPARE(query.queryItemValue("q", QUrl::FullyDecoded), q);
        QCOMPARE(query.queryItemValue("langpair", QUrl::FullyDecoded), langpair);
    }

    void commandRefused()
    {
        pointCliAt(QStringLiteral("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort()));
        const CliResult r = runCliServing({"translate", "hello"});
        // A refused connection exits with 1 and the screen's failure text on standard error,
        // leaving standard output empty.
        QCOMPARE(r.code, 1);
        QCOMPARE(r.errText(), QStringLiteral("tovik: 翻译失败\n"));
        QVERIFY(r.outText().isEmpty());
    }
};

QTEST_MAIN(TextTranslationTest)
#include "test_ai_translation.moc"
