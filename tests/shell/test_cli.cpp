#include "CliRunner.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
QStringList firstColumn(const QString& out)
{
    QStringList ids;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) ids << line.section(u'\t', 0, 0);
    return ids;
}
}  // namespace

class CliTest : public QObject {
    Q_OBJECT
private slots:
    void versionAndHelp()
    {
        const CliResult v = runCli({"--version"});
        QCOMPARE(v.code, 0);
        QVERIFY(v.outText().contains(QStringLiteral("2.0.0")));
        const CliResult h = runCli({"--help"});
        QCOMPARE(h.code, 0);
        QVERIFY(h.outText().contains(QStringLiteral("tools")));
    }

    void toolsListing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("keyword") << QStringList{"tools", "--query", QStringLiteral("美化")} << QStringList{"json_formatter"};
        QTest::newRow("category") << QStringList{"tools", "--category", "design"} << QStringList{"color_picker"};
        QTest::newRow("both") << QStringList{"tools", "--category", "text", "--query", "ai"} << QStringList{"ai_translation"};
        QTest::newRow("nothing") << QStringList{"tools", "--query", "zzzz"} << QStringList{};
    }
    void toolsListing()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, ids);
        const CliResult r = runCli(args);
        QCOMPARE(r.code, 0);
        QCOMPARE(firstColumn(r.outText()), ids);
    }

    void allToolsLineFormat()
    {
        const CliResult r = runCli({"tools"});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.outText().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 60);
        QCOMPARE(lines.first(), QStringLiteral("json_formatter\tJSON 格式化\tJSON 美化、压缩与校验"));
    }

    void jsonOutput()
    {
        const CliResult r = runCli({"tools", "--category", "security", "--json"});
        QCOMPARE(r.code, 0);
        const QJsonArray a = QJsonDocument::fromJson(r.outText().toUtf8()).array();
        QCOMPARE(a.size(), 6);
        QCOMPARE(a.first().toObject().value("id").toString(), QStringLiteral("hash_generator"));
        QCOMPARE(a.first().toObject().value("offline").toBool(), true);
    }

    void misuseExitsTwo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown category") << QStringList{"tools", "--category", "games"};
        QTest::newRow("unknown option") << QStringList{"tools", "--bogus"};
        QTest::newRow("unknown command") << QStringList{"frobnicate"};
        QTest::newRow("option without value") << QStringList{"tools", "--query"};
    }
    void misuseExitsTwo()
    {
        QFETCH(QStringList, args);
        const CliResult r = runCli(args);
        QCOMPARE(r.code, 2);
        QVERIFY(!r.errText().trimmed().isEmpty());
        QVERIFY(r.outText().isEmpty());
    }
};

QTEST_GUILESS_MAIN(CliTest)
#include "test_cli.moc"
