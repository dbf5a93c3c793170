/*
 * Runs the command-line front end through runCli and checks its exit codes, standard output and
 * standard error. The listing tests parse the tab-separated lines of `tools` or its JSON form. The
 * mapping tests check each tool's subcommand against that subcommand's own --help. Misuse must
 * exit with code 2, write to stderr and leave stdout empty. The last test runs the CMake script
 * that generates the command table on sample registration lines, inside a temporary directory, and
 * checks which lines it accepts and what it writes or reports.
 */
#include "CliRunner.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Returns the text before the first tab of each non-empty line, which is the tool id; for example,
// "json_formatter\tJSON 格式化\t…" gives "json_formatter". Empty output gives an empty list, and a
// line without a tab is kept whole.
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
        // Only a substring is checked, so extra text around the version number does not matter.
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
        // The expected empty list relies on firstColumn skipping empty lines, so a bare trailing
        // newline still counts as no output.
        QTest::newRow("nothing") << QStringList{"tools", "--query", "zzzz"} << QStringList{};
        QTest::newRow("pinyin initials") << QStringList{"tools", "--query", "hxjs"} << QStringList{"hash_generator"};
        // Only one id is expected in the whole list, so the query must not pull in any weaker hit.
        QTest::newRow("pinyin, best first") << QStringList{"tools", "--query", "sjc"} << QStringList{"timestamp_converter"};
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
        // The command prints one line per catalogue tool and no header line.
        QCOMPARE(lines.size(), 60);
        // Each line holds three tab-separated fields: id, display name and description.
        QCOMPARE(lines.first(), QStringLiteral("json_formatter\tJSON 格式化\tJSON 美化、压缩与校验"));
    }

    void jsonOutput()
    {
        const CliResult r = runCli({"tools", "--category", "security", "--json"});
        QCOMPARE(r.code, 0);
        // This parses outText re-encoded as UTF-8, while the tests below parse the raw r.out
        // bytes; both must give the same document.
        const QJsonArray a = QJsonDocument::fromJson(r.outText().toUtf8()).array();
        // The security category holds 6 tools, the same count the catalogue test expects.
        QCOMPARE(a.size(), 6);
        QCOMPARE(a.first().toObject().value("id").toString(), QStringLiteral("hash_generator"));
        QCOMPARE(a.first().toObject().value("offline").toBool(), true);
    }

    // `tools --json` names the subcommand serving each tool, also where one
    // command serves several tools.
    void commandOfTool_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("command");
        QTest::newRow("one tool") << "hash_generator" << "hash";
        QTest::newRow("codec split") << "html_entity" << "html";
        QTest::newRow("two tools, first") << "qr_generator" << "qr";
        QTest::newRow("two tools, second") << "qrcode_scanner" << "qr";
        QTest::newRow("list tool") << "movie_box_office" << "hot";
        QTest::newRow("lookup panel") << "ip_lookup" << "ip";
        QTest::newRow("translation") << "ai_translation" << "translate";
        QTest::newRow("search launcher") << "smart_search" << "search";
    }
    void commandOfTool()
    {
        QFETCH(QString, id);
        QFETCH(QString, command);
        const CliResult r = runCli({"tools", "--json"});
        QCOMPARE(r.code, 0);
        const QJsonArray tools = QJsonDocument::fromJson(r.out).array();
        QJsonObject tool;
        for (const QJsonValue& v : tools)
            if (v.toObject().value("id").toString() == id) tool = v.toObject();
        QCOMPARE(tool.value("command").toString(), command);
        // A missing key would read as Undefined, which isNull rejects, so the JSON must carry
        // guiOnly explicitly as null for a tool that has a command.
        QVERIFY(tool.value("guiOnly").isNull());
    }

    // Every tool of the catalogue has a subcommand or is on the GUI-only list
    // with its reason, never both; every subcommand named exists.
    void everyToolHasCommandOrGuiOnlyReason()
    {
        const CliResult r = runCli({"tools", "--json"});
        QCOMPARE(r.code, 0);
        const QJsonArray tools = QJsonDocument::fromJson(r.out).array();
        QCOMPARE(tools.size(), 60);
        QSet<QString> guiOnly, commands;
        for (const QJsonValue& v : tools) {
            const QJsonObject t = v.toObject();
            const QString id = t.value("id").toString();
            const QJsonValue command = t.value("command"), reason = t.value("guiOnly");
            // The != on two bools works as an exclusive or: exactly one of command and guiOnly
            // must be a string.
            QVERIFY2(command.isString() != reason.isString(), qPrintable(id));
            if (command.isString())
                commands << command.toString();
            else
                guiOnly << id;
            // The string that is present must also hold text; a reason made only of blanks fails.
            QVERIFY2(!command.toString().isEmpty() || !reason.toString().trimmed().isEmpty(), qPrintable(id));
        }
        // The GUI-only set is compared exactly, so adding a command to one of these tools, or
        // dropping one, fails here.
        QCOMPARE(guiOnly, (QSet<QString>{"media_player", "safe_browser", "sanguosha_skin", "system_tool", "random_cinema"}));
        // commands is a set, so a subcommand serving two tools (qr) is run only once;
        // std::as_const keeps the range-for from detaching the Qt container.
        for (const QString& command : std::as_const(commands)) {
            const CliResult help = runCli({command, "--help"});
            // The help output of each subcommand must name that subcommand, which proves it exists
            // and is wired up.
            QVERIFY2(help.code == 0 && help.outText().contains(command), qPrintable(command));
        }
    }

    void misuseExitsTwo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown category") << QStringList{"tools", "--category", "games"};
        QTest::newRow("unknown option") << QStringList{"tools", "--bogus"};
        QTest::newRow("unknown command") << QStringList{"frobnicate"};
        // The option is the last argument, so it has no value to take.
        QTest::newRow("option without value") << QStringList{"tools", "--query"};
    }
    void misuseExitsTwo()
    {
        QFETCH(QStringList, args);
        const CliResult r = runCli(args);
        QCOMPARE(r.code, 2);
        // Misuse must produce an explanation on stderr and nothing at all on stdout.
        QVERIFY(!r.errText().trimmed().isEmpty());
        QVERIFY(r.outText().isEmpty());
    }
    // The command table's generator reads the tool ids of each registration
    // line and refuses ids the catalogue does not have, a tool served twice and
    // a line it cannot read.
    void registrationLinesChecked_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("expected");  // a row of the table, or the error's words
        // The blanks around ids are dropped and the ids are joined by one space in the generated
        // row.
        QTest::newRow("several ids") << "TOVIK_COMMAND(addQr, qr_generator,qrcode_scanner )" << true
                                     << "{&addQr, \"qr_generator qrcode_scanner\"},";
        // A registration without ids is accepted and produces an empty id string.
        QTest::newRow("no id") << "TOVIK_COMMAND(addTools)" << true << "{&addTools, \"\"},";
        QTest::newRow("unknown id") << "TOVIK_COMMAND(addHash, hash_generater)" << false
                                    << "'hash_generater' is not a tool id of the catalogue";
        // The duplicate check spans lines: weather is first claimed by addA and then again by
        // addB.
        QTest::newRow("served twice") << "TOVIK_COMMAND(addA, weather)\nTOVIK_COMMAND(addB, car_info, weather)" << false
                                      << "tool 'weather' is served by two commands";
        QTest::newRow("no comma") << "TOVIK_COMMAND(addA weather)" << false << "malformed registration";
        // Each registration must fit on one line, so a call split across two lines is refused.
        QTest::newRow("split line") << "TOVIK_COMMAND(addA,\n    weather)" << false << "malformed registration";
    }
    void registrationLinesChecked()
    {
        QFETCH(QString, lines);
        QFETCH(bool, accepted);
        QFETCH(QString, expected);
        // The directory and everything written into it are removed when dir goes out of scope.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile source(dir.filePath("sample_command.cpp"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(lines.toUtf8() + "\n");
        source.close();
        QFile list(dir.filePath("sources.txt"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        // The list file names one source file per line; the generator reads the sources from it.
        list.write(source.fileName().toUtf8() + "\n");
        list.close();
        QProcess cmake;
        // TOVIK_CMAKE and the other macros are compile-time string literals. CMake requires every
        // -D to come before -P, which runs the script in script mode.
        cmake.start(QStringLiteral(TOVIK_CMAKE),
                    {"-DKIND=cli", "-DLIST=" + list.fileName(), "-DOUT=" + dir.filePath("table.inc"),
                     QStringLiteral("-DCATALOGUE=" TOVIK_CATALOGUE_SOURCE), "-P", QStringLiteral(TOVIK_REGISTRY_SCRIPT)});
        // The process gets up to 60 s before the test counts it as hung.
        QVERIFY(cmake.waitForFinished(60000));
        // simplified collapses line breaks and runs of blanks, so an error that CMake wraps over
        // several lines still contains the expected words.
        const QString err = QString::fromUtf8(cmake.readAllStandardError()).simplified();
        // Only success versus failure is compared, not the specific nonzero code.
        QCOMPARE(cmake.exitCode() == 0, accepted);
        if (!accepted) {
            QVERIFY2(err.contains(expected), qPrintable(err));
            return;
        }
        QFile table(dir.filePath("table.inc"));
        QVERIFY(table.open(QIODevice::ReadOnly));
        QVERIFY2(QString::fromUtf8(table.readAll()).contains(expected), qPrintable(expected));
    }
};

QTEST_GUILESS_MAIN(CliTest)
#include "test_cli.moc"
