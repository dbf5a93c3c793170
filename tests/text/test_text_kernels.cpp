// Kernels of the text tools (diff, statistics, case, Chinese script, sensitive
// words, ASCII art, random values, translation reply) and their subcommands.
#include "CliRunner.h"
#include "logic/text/ascii_art.h"
#include "logic/text/chinese_converter.h"
#include "logic/text/text_diff.h"
#include "logic/text/random_generator.h"
#include "logic/text/profanity_check.h"
#include "logic/text/case_converter.h"
#include "logic/text/text_statistics.h"
#include "logic/text/ai_translation.h"
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>
#include <random>

using text_diff::Kind;

namespace {
// Rows as the screen and the CLI print them, joined with "|".
QString render(const QList<QStringView>& a, const QList<QStringView>& b, const std::vector<text_diff::Row>& rows)
{
    // Each row's kind picks its source: Unchanged and Removed rows index the old lines `a`, and
    // Added rows index the new lines `b`. For "one edited line" this gives "  x|- y|+ q|  z".
    QStringList out;
    for (const auto& r : rows) {
        switch (r.kind) {
        case Kind::Unchanged: out << QStringLiteral("  ") + a[r.line].toString(); break;
        case Kind::Removed: out << QStringLiteral("- ") + a[r.line].toString(); break;
        case Kind::Added: out << QStringLiteral("+ ") + b[r.line].toString(); break;
        }
    }
    // No rows join to "", but a single unchanged empty line joins to "  ". That is why "both
    // empty" expects "  ": each empty text splits into one empty line.
    return out.join(QLatin1Char('|'));
}

QString numbered(int count, int every = 0, const QString& tag = {})
{
    QString s;
    for (int i = 0; i < count; ++i) {
        s += QStringLiteral("line %1").arg(i);
        if (every && i % every == 0) s += tag;
        s += QLatin1Char('\n');
    }
    return s;
}

// Returns an empty path when the file cannot be opened or the write is short. Callers pass the
// result straight to runCli, so a failed write shows up in the command's result.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) return {};
    return path;
}
}  // namespace

// Qt Test runs the private slots in declaration order; each X_data slot adds rows that the slot X
// reads with QFETCH, once per row.
class TextKernelsTest : public QObject {
    Q_OBJECT
private slots:
    void diffCases_data();
    void diffCases();
    void diffMatchesPlainTable();
    void diffLargeInputs();
    void diffLimit();
    void diffCancel();

    void statistics_data();
    void statistics();
    void caseConversion_data();
    void caseConversion();

    void chineseConversion_data();
    void chineseConversion();
    void chineseLongText();

    void sensitiveWords_data();
    void sensitiveWords();

    void asciiGlyphs();
    void asciiRender();

    void randomIntegersSeeded();
    void randomIntegersSecure();
    void randomEditorValues_data();
    void randomEditorValues();
    void randomStringsAndColours();

    void translationRequest();
    void translationReply_data();
    void translationReply();

    void cliDiff();
    void cliTextCommands();
    void cliAsciiAndRandom();
};

void TextKernelsTest::diffCases_data()
{
    // Expected rows use render's format: two-character prefix plus line text, with rows joined by
    // '|'.
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("rows");
    QTest::newRow("both empty") << "" << "" << "  ";
    QTest::newRow("identical") << "a\nb" << "a\nb" << "  a|  b";
    QTest::newRow("one edited line") << "x\ny\nz" << "x\nq\nz" << "  x|- y|+ q|  z";
    // "x" splits into one line and "x\n" into two, so the trailing empty line is the only
    // addition.
    QTest::newRow("final line feed") << "x" << "x\n" << "  x|+ ";
    // "a" and "b" are equally long common subsequences here; the expected rows keep b, so both
    // algorithms must break this tie the same way.
    QTest::newRow("swap: b is common") << "a\nb" << "b\na" << "- a|  b|+ a";
    // Lines match only when exactly equal: a trailing space or a different letter case makes them
    // different.
    QTest::newRow("trailing space and case") << "a\nB" << "a \nb" << "- a|- B|+ a |+ b";
    // Only '\n' splits lines, so each '\r' stays at the end of its line.
    QTest::newRow("CRLF lines") << "a\r\nb\r\n" << "a\r\nc\r\n" << "  a\r|- b\r|+ c\r|  ";
    // "\n\n" splits into three empty lines and "\n" into two, so one empty line is removed.
    QTest::newRow("only line feeds") << "\n\n" << "\n" << "  |  |- ";
    QTest::newRow("all removed") << "a\nb" << "" << "- a|- b|+ ";
    // Inside a changed run, every removal is listed before any addition.
    QTest::newRow("removed before added in a run") << "a\nb\nc\nd" << "a\nx\ny\nd" << "  a|- b|- c|+ x|+ y|  d";
}

void TextKernelsTest::diffCases()
{
    QFETCH(QString, oldText);
    QFETCH(QString, newText);
    QFETCH(QString, rows);
    // The table comparison and the fast comparison must both produce exactly the expected rows.
    const auto a = text_diff::splitLines(oldText), b = text_diff::splitLines(newText);
    QCOMPARE(render(a, b, text_diff::compareByTable(a, b)), rows);
    QCOMPARE(render(a, b, text_diff::compare(a, b)), rows);
}

// Thousands of small pairs over three distinct lines (many equally long
// common subsequences): the fast search must pick exactly the table's rows.
void TextKernelsTest::diffMatchesPlainTable()
{
    // A fixed seed makes every round, and any failure, repeat identically.
    std::mt19937 rng(20240611);
    const QStringList pool{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    for (int round = 0; round < 4000; ++round) {
        auto make = [&] {
            QStringList lines;
            // Each text has 0 to 11 lines.
            const int n = int(rng() % 12);
            // Odd rounds draw only from "a" and "b", even rounds from all three, so half the pairs
            // have more repeated lines and more ties between common subsequences.
            for (int i = 0; i < n; ++i) lines << pool[int(rng() % (round % 2 ? 2 : 3))];
            return lines.join(QLatin1Char('\n'));
        };
        const QString oldText = make(), newText = make();
        const auto a = text_diff::splitLines(oldText), b = text_diff::splitLines(newText);
        const auto fast = text_diff::compare(a, b), table = text_diff::compareByTable(a, b);
        // Row vectors are compared directly. The failure message shows both texts with '\n'
        // replaced by ',' and both renderings.
        if (fast != table)
            QFAIL(qPrintable(QStringLiteral("old %1 / new %2: %3 instead of %4")
                                 .arg(QString(oldText).replace('\n', ','), QString(newText).replace('\n', ','), render(a, b, fast),
                                      render(a, b, table))));
    }
}

void TextKernelsTest::diffLargeInputs()
{
    // 200 000 equal lines, one 2 MB line, and 100 000 lines with 5 000 edits.
    const QString equal = numbered(200000);
    // Comparing a text with itself: 200000 lines plus the trailing empty line give 200001
    // unchanged rows.
    auto a = text_diff::splitLines(equal);
    auto rows = text_diff::compare(a, a);
    QCOMPARE(int(rows.size()), 200001);
    QCOMPARE(text_diff::changeCount(rows), 0);

    // Neither text has a line break, so each is one line. With N = 2*1024*1024, the rows "- " + N
    // chars and "+ " + N+1 chars joined by '|' have length (N+2)+1+(N+3) = 2*(N+2)+2.
    const QString longLine(2 * 1024 * 1024, QLatin1Char('x'));
    const QString longChanged = longLine + QLatin1Char('y');
    a = text_diff::splitLines(longLine);
    auto b = text_diff::splitLines(longChanged);
    QCOMPARE(render(a, b, text_diff::compare(a, b)).size(), 2 * (longLine.size() + 2) + 2);

    QString edited;
    // Every line with i % 20 == 7 differs, so 100000/20 = 5000 lines are edited. Each edit is one
    // removed and one added row: changeCount is 10000 and rows are 100001 + 5000 = 105001.
    for (int i = 0; i < 100000; ++i) edited += (i % 20 == 7 ? QStringLiteral("changed %1\n") : QStringLiteral("line %1\n")).arg(i);
    const QString original = numbered(100000);
    a = text_diff::splitLines(original);
    b = text_diff::splitLines(edited);
    QElapsedTimer t;
    t.start();
    rows = text_diff::compare(a, b);
    QCOMPARE(text_diff::changeCount(rows), 10000);
    QCOMPARE(int(rows.size()), 105001);
    // The time is only logged, never asserted.
    qInfo("100 000 lines, 5 000 edited: %lld ms", t.elapsed());
}

void TextKernelsTest::diffLimit()
{
    // Unrelated texts: the lines found in only one text already pass the limit.
    QString x, y;
    // No line occurs in both texts, so 50000 lines on each side are unique.
    for (int i = 0; i < 50000; ++i) {
        x += QStringLiteral("left %1\n").arg(i);
        y += QStringLiteral("right %1\n").arg(i);
    }
    auto a = text_diff::splitLines(x), b = text_diff::splitLines(y);
    // The search asks `cancelled` once a round: it is never asked when the
    // comparison fails before searching.
    int rounds = 0;
    const auto countRounds = [&rounds] {
        ++rounds;
        return false;
    };
    // compare throws TooLarge before searching, and `rounds` staying 0 proves the callback was
    // never called.
    QVERIFY_THROWS_EXCEPTION(text_diff::TooLarge, text_diff::compare(a, b, countRounds));
    QCOMPARE(rounds, 0);
    // The CLI prints this same message for the same input (see cliDiff).
    QCOMPARE(text_diff::tooLargeMessage(), QStringLiteral("对比失败: 差异过大，无法对比"));

    // The same lines in another order: no line is alone, the search itself stops.
    QStringList lines;
    // Reversing 60 distinct lines keeps every line in both texts, so the search must run.
    for (int i = 0; i < 60; ++i) lines << QString::number(i);
    const QString forward = lines.join('\n');
    std::reverse(lines.begin(), lines.end());
    const QString backward = lines.join('\n');
    a = text_diff::splitLines(forward);
    b = text_diff::splitLines(backward);
    // With 20 as the last argument the search throws after asking the callback at least once. With
    // 200 and no callback it finishes and equals the table result.
    QVERIFY_THROWS_EXCEPTION(text_diff::TooLarge, text_diff::compare(a, b, countRounds, 20));
    QVERIFY(rounds > 0);
    QCOMPARE(text_diff::compare(a, b, {}, 200), text_diff::compareByTable(a, b));
}

void TextKernelsTest::diffCancel()
{
    const QString x = numbered(3000, 2, QStringLiteral("*")), y = numbered(3000, 3, QStringLiteral("+"));
    const auto a = text_diff::splitLines(x), b = text_diff::splitLines(y);
    int asked = 0;
    // The callback returns true on its fourth call. A cancelled compare returns an empty vector
    // instead of throwing, and asked > 3 shows it was polled at least four times.
    QVERIFY(text_diff::compare(a, b, [&] { return ++asked > 3; }).empty());
    QVERIFY(asked > 3);
}

void TextKernelsTest::statistics_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint64>>("counts");
    using L = QList<qint64>;
    // Count order: characters, non-space characters, words, lines, paragraphs, Chinese, Latin
    // letters, digits. This is the same order built from the result fields in statistics().
    QTest::newRow("empty") << "" << L{0, 0, 0, 0, 0, 0, 0, 0};
    // "a\n\nb" has 4 characters, 2 of them non-space, and 3 lines; the blank middle line separates
    // 2 paragraphs.
    QTest::newRow("a, two line feeds, b") << "a\n\nb" << L{4, 2, 2, 3, 2, 0, 2, 0};
    QTest::newRow("final line feed") << "x\n" << L{2, 1, 1, 2, 1, 0, 1, 0};
    // 13 UTF-16 units, 11 of them non-space; 3 words (你好, world, 2024); 2 Chinese characters, 5
    // Latin letters and 4 digits.
    QTest::newRow("mixed scripts") << "你好 world 2024" << L{13, 11, 3, 1, 1, 2, 5, 4};
    QTest::newRow("only white space") << " \n\t\n " << L{5, 0, 0, 3, 0, 0, 0, 0};
    // A line holding only spaces and a tab still separates paragraphs: 5 lines, 2 paragraphs.
    QTest::newRow("paragraph gap with spaces") << "a\n  \t\n\nb\n c" << L{11, 3, 3, 5, 2, 0, 3, 0};
    // U+3000, U+FEFF and U+00A0 are white space to scripts; U+0085 and U+180E are not.
    QTest::newRow("script white space") << QStringLiteral("a\u3000b\uFEFFc\u00A0d\u0085e\u180Ef") << L{11, 8, 4, 1, 1, 0, 6, 0};
    // Each lone surrogate counts as one non-space character, and all three units form a single
    // word.
    QTest::newRow("lone surrogates") << QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC00) << L{3, 3, 1, 1, 1, 0, 1, 0};
    // The emoji is two UTF-16 units, so the character count is 4, and it counts as neither a Latin
    // letter nor a digit.
    QTest::newRow("emoji counts two units") << QStringLiteral("😀 一") << L{4, 3, 2, 1, 1, 1, 0, 0};
}

void TextKernelsTest::statistics()
{
    QFETCH(QString, text);
    QFETCH(QList<qint64>, counts);
    const auto c = text_statistics::count(text);
    QCOMPARE((QList<qint64>{c.characters, c.nonSpaceCharacters, c.words, c.lines, c.paragraphs, c.chinese,
                            c.latinLetters, c.digits}),
             counts);
    // labelled gives 8 (label, value) pairs in count order; pairs[3] holds the line count as a
    // decimal string.
    const auto pairs = text_statistics::labelled(c);
    QCOMPARE(pairs.size(), 8);
    QCOMPARE(pairs[0].first, QStringLiteral("字符数（含空格）"));
    QCOMPARE(pairs[7].first, QStringLiteral("数字字符"));
    QCOMPARE(pairs[3].second, QString::number(counts[3]));
}

void TextKernelsTest::caseConversion_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    // Upper case expands ß to "SS", so the output is longer than the input.
    QTest::newRow("upper ß") << "upper" << "straße" << "STRASSE";
    QTest::newRow("lower") << "lower" << "HeLLo World" << "hello world";
    QTest::newRow("capitalize") << "capitalize" << "hELLO wORLD" << "Hello World";
    // Capitalize changes only the first character of each space-separated word; the word after the
    // line break stays lower case.
    QTest::newRow("capitalize keeps lines") << "capitalize" << "hello\nworld" << "Hello\nworld";
    QTest::newRow("capitalize keeps space runs") << "capitalize" << "a  b" << "A  B";
    // Title-casing ß gives "SS", and the rest of the word is lowered.
    QTest::newRow("capitalize ß") << "capitalize" << "ßa" << "SSa";
    QTest::newRow("camel") << "camel" << "helloWorld foo-bar" << "helloWorldFooBar";
    QTest::newRow("snake") << "snake" << "helloWorld foo-bar" << "hello_world_foo_bar";
    // The all-caps run is not split into separate words; the whole word is lowered.
    QTest::newRow("camel acronym") << "camel" << "HTTPServer" << "httpserver";
    // Input without words comes back unchanged in camel mode but becomes empty in snake mode.
    QTest::newRow("camel without words") << "camel" << "_-_ -" << "_-_ -";
    QTest::newRow("snake without words") << "snake" << "__--" << "";
    // The emoji is kept as is and joined to the following camel-cased words.
    QTest::newRow("camel emoji") << "camel" << "😀 smile_face" << "😀SmileFace";
    // U+3000 separates words just like an ASCII space.
    QTest::newRow("snake script space") << "snake" << QStringLiteral("a\u3000b") << "a_b";
    QTest::newRow("empty") << "upper" << "" << "";
}

void TextKernelsTest::caseConversion()
{
    QFETCH(QString, mode);
    QFETCH(QString, input);
    QFETCH(QString, output);
    case_converter::Case c;
    // fromName fills `c` and returns true for a known mode name; the CLI rejects an unknown name
    // such as "title".
    QVERIFY(case_converter::fromName(mode, c));
    QCOMPARE(case_converter::convert(c, input), output);
}

void TextKernelsTest::chineseConversion_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    // Phrase by phrase: 丑 in 小丑 is the same character in both scripts.
    QTest::newRow("s2t phrase") << "s2t" << "小丑的头发" << "小丑的頭髮";
    QTest::newRow("s2t characters") << "s2t" << "为了软件的发展" << "爲了軟件的發展";
    QTest::newRow("t2s") << "t2s" << "小丑的頭髮，後來乾燥" << "小丑的头发，后来干燥";
    // s2tw and s2hk give different forms for the same characters, e.g. 里 becomes 裡 in one and 裏 in
    // the other.
    QTest::newRow("s2tw forms") << "s2tw" << "里面着群峰" << "裡面著群峰";
    QTest::newRow("s2hk forms") << "s2hk" << "里面着温群峰" << "裏面着温羣峯";
    QTest::newRow("not Chinese") << "s2t" << "面 and English! 123" << "面 and English! 123";
    // The combining accent stays after the converted character.
    QTest::newRow("combining mark stays") << "s2t" << QStringLiteral("发\u0301展") << QStringLiteral("發\u0301展");
    QTest::newRow("emoji sequence") << "t2s" << QStringLiteral("👨‍👩‍👧頭髮") << QStringLiteral("👨‍👩‍👧头发");
    // Empty lines and CRLF endings pass through unchanged.
    QTest::newRow("lines kept") << "s2t" << "头发\n\n发展\r\n" << "頭髮\n\n發展\r\n";
    QTest::newRow("empty") << "t2s" << "" << "";
}

void TextKernelsTest::chineseConversion()
{
    QFETCH(QString, direction);
    QFETCH(QString, input);
    QFETCH(QString, output);
    // directionFromName returns an optional, and directionName maps the result back to the same
    // name.
    const auto d = chinese_converter::directionFromName(direction);
    QVERIFY(d);
    QCOMPARE(chinese_converter::directionName(*d), direction);
    const chinese_converter::Result r = chinese_converter::convert(input, *d);
    // On failure, r.error becomes the test's failure message.
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.text, output);
}

// A text longer than one block converts as a whole: blocks end at line breaks
// (or between characters of a long line), so nothing is split or lost, and a
// cancelled conversion stops with nothing.
void TextKernelsTest::chineseLongText()
{
    // Each line is about 9000 UTF-16 units and ends with '\n'. longLine has 70000 units and no
    // break, so a block must end between characters inside that line.
    const QString line = QStringLiteral("头发的发展😀") + QString(9000, u'a') + u'\n';
    const QString longLine = QString(70000, u'a') + QStringLiteral("😀头发");
    for (const QString& text : {line.repeated(20), longLine.repeated(3)}) {
        const chinese_converter::Result r = chinese_converter::convert(text, chinese_converter::Direction::ToTraditional);
        QVERIFY(r.ok());
        // Every character converted here maps to a single UTF-16 unit, so the length is unchanged.
        QCOMPARE(r.text.size(), text.size());
        QString expected = text;
        // The phrase is replaced first so that the 头发 inside it is not matched twice; the second
        // replacement covers longLine.
        expected.replace(QStringLiteral("头发的发展"), QStringLiteral("頭髮的發展")).replace(QStringLiteral("头发"), QStringLiteral("頭髮"));
        QCOMPARE(r.text, expected);
    }
    int asked = 0;
    const chinese_converter::Result r =
        chinese_converter::convert(line.repeated(20), chinese_converter::Direction::ToTraditional, [&] { return ++asked > 1; });
    QVERIFY(r.ok());
    QVERIFY(r.text.isEmpty());
    // An unknown direction name gives an empty optional.
    QVERIFY(!chinese_converter::directionFromName(u"s2x"));
}

void TextKernelsTest::sensitiveWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("hits");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("filtered");
    QTest::newRow("twice") << "你真是个傻逼傻逼" << QStringList{"傻逼 (×2)"} << 2 << "你真是个****";
    QTest::newRow("three characters") << "王八蛋" << QStringList{"王八蛋 (×1)"} << 1 << "***";
    // Both overlapping words are counted (total 2), but only the one listed first is masked, which
    // leaves 他 visible.
    QTest::newRow("overlap counted, first masked") << "他妈的" << QStringList{"妈的 (×1)", "他妈 (×1)"} << 2 << "他**";
    // Matches of the same word do not overlap: one hit, and the trailing 逼 stays unmasked.
    QTest::newRow("no overlapping count") << "傻逼逼" << QStringList{"傻逼 (×1)"} << 1 << "**逼";
    QTest::newRow("clean") << "今天天气不错" << QStringList{} << 0 << "今天天气不错";
    QTest::newRow("empty") << "" << QStringList{} << 0 << "";
}

void TextKernelsTest::sensitiveWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, hits);
    QFETCH(int, total);
    QFETCH(QString, filtered);
    const auto r = profanity_check::check(text);
    QStringList labels;
    // Each hit label has the form "word (×n)".
    for (const auto& h : r.hits) labels << h.label();
    QCOMPARE(labels, hits);
    QCOMPARE(r.total, total);
    QCOMPARE(r.filtered, filtered);
    // summary picks the message by total: zero gives the "none found" text, otherwise the count is
    // inserted.
    QCOMPARE(r.summary(), total ? QStringLiteral("检测到 %1 处敏感词").arg(total) : QStringLiteral("未检测到敏感词"));
    // The built-in word list has 20 entries.
    QCOMPARE(profanity_check::words().size(), 20);
}

void TextKernelsTest::asciiGlyphs()
{
    const QString banner = ascii_art::characters(ascii_art::Style::Banner);
    const QString block = ascii_art::characters(ascii_art::Style::Block);
    QCOMPARE(banner.size(), 39);
    QCOMPARE(block.size(), 27);
    // Each glyph has 5 rows of fixed width (5 for Banner, 4 for Block), drawn only with spaces and
    // that style's ink character.
    for (const auto& [style, chars, width] : {std::tuple{ascii_art::Style::Banner, banner, 5}, std::tuple{ascii_art::Style::Block, block, 4}}) {
        for (const QChar c : chars) {
            const QStringList rows = ascii_art::glyph(style, c);
            QCOMPARE(rows.size(), 5);
            for (const QString& row : rows) {
                QCOMPARE(row.size(), width);
                for (const QChar p : row) QVERIFY(p == u' ' || p == (style == ascii_art::Style::Banner ? u'#' : u'\u2588'));
            }
        }
    }
    QCOMPARE(ascii_art::glyph(ascii_art::Style::Banner, "A"), (QStringList{" ### ", "#   #", "#####", "#   #", "#   #"}));
    // Block rows use U+2588 as ink; rows are joined here with '|' for comparison.
    QCOMPARE(ascii_art::glyph(ascii_art::Style::Block, "Z").join('|'), QStringLiteral("████|  █ | █  |█   |████"));
}

void TextKernelsTest::asciiRender()
{
    using ascii_art::Style;
    const QString hi = ascii_art::render("hi", Style::Banner);
    // render puts one blank column after each glyph: 5 + 1 for "h" plus 5 + 1 for "i" gives 12
    // columns, with a trailing space.
    QCOMPARE(hi.split('\n').first(), QStringLiteral("#   # ##### "));
    // Lower-case letters render as their upper-case glyphs.
    QCOMPARE(hi, ascii_art::render("HI", Style::Banner));
    QCOMPARE(hi.split('\n').size(), 5);
    const QString blank5 = QStringLiteral("      ");
    // A character without a glyph renders as a blank glyph: 5 + 1 = 6 spaces per Banner row.
    QCOMPARE(ascii_art::render("中", Style::Banner), QStringList(5, blank5).join('\n'));
    // Block has no glyph for "7", so each row is 4 + 1 = 5 spaces.
    QCOMPARE(ascii_art::render("7", Style::Block), QStringList(5, QStringLiteral("     ")).join('\n'));
    // An emoji sequence or a letter with a combining mark is one blank character.
    QCOMPARE(ascii_art::render(QStringLiteral("👨‍👩‍👧"), Style::Banner), QStringList(5, blank5).join('\n'));
    QCOMPARE(ascii_art::render(QStringLiteral("a\u0301"), Style::Banner), QStringList(5, blank5).join('\n'));
    QVERIFY(ascii_art::render("", Style::Banner).isEmpty());
    const QString many = ascii_art::render(QString(10000, 'x'), Style::Block);
    // 10000 Block glyphs times (4 + 1) columns gives 50000 characters per row.
    for (const QString& row : many.split('\n')) QCOMPARE(row.size(), 50000);
}

void TextKernelsTest::randomIntegersSeeded()
{
    // A seeded engine makes the draws repeatable; Bits64 is a callable that returns one 64-bit
    // word per call.
    std::mt19937_64 engine(7);
    const random_generator::Bits64 seeded = [&engine] { return quint64(engine()); };
    QSet<qint64> seen;
    for (int i = 0; i < 3000; ++i) {
        const qint64 v = random_generator::uniformInt(-10, 10, seeded);
        QVERIFY(v >= -10 && v <= 10);
        seen.insert(v);
    }
    // All 21 values from -10 to 10 appear within 3000 draws.
    QCOMPARE(seen.size(), 21);

    // Scripted words show that wide spans use all 64 bits and never overflow.
    QList<quint64> words;
    // Each call takes the next scripted word. takeFirst on an empty list would fail, so each case
    // must consume exactly the words listed.
    const random_generator::Bits64 scripted = [&words] { return words.takeFirst(); };
    const qint64 top = qint64(1) << 33;
    // The span 0..2^33 holds 2^33+1 values; the word 2^33 taken modulo that span stays 2^33, so
    // the result is top.
    words = {quint64(top)};
    QCOMPARE(random_generator::uniformInt(0, top, scripted), top);
    words = {quint64(top) + 1};  // 2^33 + 1 values: this word is 0 again
    QCOMPARE(random_generator::uniformInt(0, top, scripted), 0);
    const qint64 lo = std::numeric_limits<qint64>::min(), hi = std::numeric_limits<qint64>::max();
    // For the full qint64 range the span is 2^64, so a word maps directly onto the range: 0 gives
    // min and all ones gives max.
    words = {0, ~quint64(0)};
    QCOMPARE(random_generator::uniformInt(lo, hi, scripted), lo);
    QCOMPARE(random_generator::uniformInt(lo, hi, scripted), hi);
    // A word past the last full multiple of the span is drawn again.
    words = {~quint64(0), 5};
    QCOMPARE(random_generator::uniformInt(0, 2, scripted), 2);  // 5 % 3
    // The empty list shows that both words were consumed, proving the redraw happened.
    QVERIFY(words.isEmpty());
    // The span lo+1..hi holds 2^64-1 values; the word 2^64-2 is accepted and lands on lo+1 +
    // 2^64-2 = hi.
    words = {~quint64(0) - 1};
    QCOMPARE(random_generator::uniformInt(lo + 1, hi, scripted), hi);
}

void TextKernelsTest::randomIntegersSecure()
{
    QSet<qint64> seen;
    // Without a Bits64 argument, the function's default source is used.
    for (int i = 0; i < 2000; ++i) seen.insert(random_generator::uniformInt(-10, 10));
    QCOMPARE(seen.size(), 21);
    bool upperHalf = false, lowerHalf = false;
    for (int i = 0; i < 64; ++i) {
        // Over 64 full-range draws, both sign halves are expected to appear.
        const qint64 v = random_generator::uniformInt(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        (v >= 0 ? upperHalf : lowerHalf) = true;
    }
    QVERIFY(upperHalf && lowerHalf);
    // 2^32 values exactly: the 32-bit path must not wrap its count to 0.
    for (int i = 0; i < 100; ++i) {
        const qint64 v = random_generator::uniformInt(0, 0xFFFFFFFFLL);
        QVERIFY(v >= 0 && v <= 0xFFFFFFFFLL);
    }
}

void TextKernelsTest::randomEditorValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<qint64>("value");
    // parseInteger trims surrounding spaces and accepts qint64 min. Overflow, letters, an empty
    // string and fractions all give nullopt.
    QTest::newRow("negative") << "-10" << true << qint64(-10);
    QTest::newRow("spaces") << " 42 " << true << qint64(42);
    QTest::newRow("int64 min") << "-9223372036854775808" << true << std::numeric_limits<qint64>::min();
    QTest::newRow("too large") << "99999999999999999999" << false << qint64(0);
    QTest::newRow("letters") << "abc" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("fraction") << "1.5" << false << qint64(0);
}

void TextKernelsTest::randomEditorValues()
{
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QFETCH(qint64, value);
    const auto v = random_generator::parseInteger(text);
    QCOMPARE(v.has_value(), parses);
    if (parses) QCOMPARE(*v, value);
}

void TextKernelsTest::randomStringsAndColours()
{
    // Even with all four options off, the alphabet still falls back to the 26 lower-case letters.
    QCOMPARE(random_generator::alphabet({false, false, false, false}), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    const QString defaults = random_generator::alphabet({});
    // Default options give a 62-character alphabet, and randomString draws only from it.
    QCOMPARE(defaults.size(), 62);
    const QString s = random_generator::randomString(1024, {});
    QCOMPARE(s.size(), 1024);
    for (const QChar c : s) QVERIFY(defaults.contains(c));
    // hex writes two upper-case hex digits per channel: 33 → 21, 150 → 96, 243 → F3.
    QCOMPARE((random_generator::Rgb{33, 150, 243}.hex()), QStringLiteral("#2196F3"));
    QCOMPARE((random_generator::Rgb{33, 150, 243}.rgb()), QStringLiteral("RGB(33, 150, 243)"));
    const QRegularExpression hex(QStringLiteral("^#[0-9A-F]{6}$"));
    for (int i = 0; i < 50; ++i) QVERIFY(hex.match(random_generator::randomColor().hex()).hasMatch());
}

void TextKernelsTest::translationRequest()
{
    // Eight target languages are offered.
    QCOMPARE(ai_translation::languages().size(), 8);
    // The source language follows the text's script: Latin text gives en and Chinese gives zh. An
    // unknown target name falls back to en, and a same-language pair such as zh|zh is passed
    // through.
    QCOMPARE(ai_translation::requestQuery("hello world", "日语").value("langpair").toString(), QStringLiteral("en|ja"));
    QCOMPARE(ai_translation::requestQuery("你好", "英语").value("langpair").toString(), QStringLiteral("zh|en"));
    QCOMPARE(ai_translation::requestQuery("你好", "中文").value("langpair").toString(), QStringLiteral("zh|zh"));
    QCOMPARE(ai_translation::requestQuery("x", "火星语").value("langpair").toString(), QStringLiteral("en|en"));
    // The "q" parameter carries the text unchanged.
    QCOMPARE(ai_translation::requestQuery("x", "俄语").value("q").toString(), QStringLiteral("x"));
}

void TextKernelsTest::translationReply_data()
{
    QTest::addColumn<int>("status");  // -1: no reply
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("error");
    const QByteArray ok = R"({"responseData":{"translatedText":"こんにちは"},"responseStatus":200})";
    QTest::newRow("ok") << 200 << ok << "こんにちは" << "";
    // responseStatus is accepted as a number or as a string, and a missing field counts as
    // success.
    QTest::newRow("status as text 200") << 200 << QByteArray(R"({"responseData":{"translatedText":"hi"},"responseStatus":"200"})") << "hi" << "";
    QTest::newRow("no status field") << 200 << QByteArray(R"({"responseData":{"translatedText":"hi"}})") << "hi" << "";
    // A failing responseStatus in the body is an error even when the HTTP status is 200.
    QTest::newRow("service error 403 text") << 200 << QByteArray(R"({"responseData":{"translatedText":"PLEASE SELECT TWO DISTINCT LANGUAGES"},"responseStatus":"403"})") << "" << "翻译失败";
    QTest::newRow("service error 429") << 200 << QByteArray(R"({"responseData":{"translatedText":"MYMEMORY WARNING"},"responseStatus":429})") << "" << "翻译失败";
    QTest::newRow("no reply") << -1 << QByteArray() << "" << "翻译失败";
    // Any HTTP status other than 200 fails, even with a valid body.
    QTest::newRow("status 201") << 201 << ok << "" << "翻译失败";
    // A body that is not a JSON object, or lacks a non-empty translatedText, gives the "empty
    // result" message.
    QTest::newRow("array") << 200 << QByteArray("[1,2]") << "" << "翻译结果为空";
    QTest::newRow("not JSON") << 200 << QByteArray() << "" << "翻译结果为空";
    QTest::newRow("no translatedText") << 200 << QByteArray(R"({"responseData":{}})") << "" << "翻译结果为空";
    QTest::newRow("empty translatedText") << 200 << QByteArray(R"({"responseData":{"translatedText":""}})") << "" << "翻译结果为空";
    // A non-string translatedText gets its own message instead of the "empty result" one.
    QTest::newRow("number translatedText") << 200 << QByteArray(R"({"responseData":{"translatedText":5}})") << "" << "请求异常: 翻译结果不是文本";
}

void TextKernelsTest::translationReply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, translation);
    QFETCH(QString, error);
    // A status of -1 is passed as nullopt, which stands for no reply at all.
    const auto out = ai_translation::parseReply(status < 0 ? std::nullopt : std::optional<int>(status), body);
    QCOMPARE(out.translation, translation);
    QCOMPARE(out.error, error);
}

void TextKernelsTest::cliDiff()
{
    QTemporaryDir dir;
    const QString a = writeFile(dir, "a.txt", "x\ny\nz\n"), b = writeFile(dir, "b.txt", "x\nq\nz\n");
    // diff exits with 1 when the files differ and 0 when they are equal. It prints render's rows
    // one per line, including the trailing empty line, and "-" reads standard input.
    CliResult r = runCli({"diff", a, b});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.outText(), QStringLiteral("  x\n- y\n+ q\n  z\n  \n"));
    r = runCli({"diff", a, "-"}, "x\ny\nz\n");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.outText(), QStringLiteral("  x\n  y\n  z\n  \n"));
    // Unrelated texts past the limit.
    QByteArray left, right;
    for (int i = 0; i < 50000; ++i) {
        left += "left " + QByteArray::number(i) + "\n";
        right += "right " + QByteArray::number(i) + "\n";
    }
    r = runCli({"diff", writeFile(dir, "l.txt", left), writeFile(dir, "r.txt", right)});
    // Exceeding the limit exits with 2, prints the same message as the kernel with a program
    // prefix on stderr, and writes nothing to stdout.
    QCOMPARE(r.code, 2);
    QCOMPARE(r.errText(), QStringLiteral("tovik: 对比失败: 差异过大，无法对比\n"));
    QVERIFY(r.out.isEmpty());
    // A missing argument, a missing file and invalid UTF-8 all exit with 2.
    QCOMPARE(runCli({"diff", a}).code, 2);
    QCOMPARE(runCli({"diff", a, dir.filePath("missing")}).code, 2);
    QCOMPARE(runCli({"diff", a, writeFile(dir, "bad.txt", "\xff\xfe")}).code, 2);
}

void TextKernelsTest::cliTextCommands()
{
    // stats prints one "label: value" line per count, in the same order as labelled.
    CliResult r = runCli({"stats"}, "a\n\nb");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.outText(), QStringLiteral("字符数（含空格）: 4\n字符数（不含空格）: 2\n单词数: 2\n行数: 3\n段落数: 2\n中文字符: 0\n英文字符: 2\n数字字符: 0\n"));
    // Invalid UTF-8 on standard input exits with 1 and prints a prefixed error.
    r = runCli({"stats"}, "\xc3\x28");
    QCOMPARE(r.code, 1);
    QVERIFY(r.errText().startsWith("tovik: "));

    QCOMPARE(runCli({"case", "snake"}, "helloWorld foo-bar").outText(), QStringLiteral("hello_world_foo_bar\n"));
    QCOMPARE(runCli({"case", "upper", "-"}, "straße\n").outText(), QStringLiteral("STRASSE\n"));
    QCOMPARE(runCli({"case", "title"}, "x").code, 2);
    // 小丑 stays the same because it converts as a phrase.
    QCOMPARE(runCli({"zh", "s2t"}, "小丑").outText(), QStringLiteral("小丑\n"));
    QCOMPARE(runCli({"zh", "s2t"}, "头发").outText(), QStringLiteral("頭髮\n"));
    QCOMPARE(runCli({"zh", "t2s"}, "頭髮").outText(), QStringLiteral("头发\n"));
    QCOMPARE(runCli({"zh", "s2tw"}, "里面").outText(), QStringLiteral("裡面\n"));
    QCOMPARE(runCli({"zh", "s2hk"}, "温").outText(), QStringLiteral("温\n"));
    QCOMPARE(runCli({"zh", "s2x"}, "x").code, 2);

    // check prints each hit label and then the summary; mask prints only the filtered text.
    r = runCli({"words", "check"}, "你真是个傻逼傻逼");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.outText(), QStringLiteral("傻逼 (×2)\n检测到 2 处敏感词\n"));
    QCOMPARE(runCli({"words", "check"}, "你好").outText(), QStringLiteral("未检测到敏感词\n"));
    QCOMPARE(runCli({"words", "mask"}, "他妈的").outText(), QStringLiteral("他**\n"));
}

void TextKernelsTest::cliAsciiAndRandom()
{
    CliResult r = runCli({"ascii", "hi"});
    QCOMPARE(r.code, 0);
    // Each of the 5 rows ends with '\n', and render's trailing space survives.
    QCOMPARE(r.outText().split('\n').first(), QStringLiteral("#   # ##### "));  // trailing space kept
    QCOMPARE(r.outText().count('\n'), 5);
    // Style 2 selects the Block glyphs (4 wide plus a blank column); style 3 is rejected with exit
    // code 2.
    QCOMPARE(runCli({"ascii", "hi", "--style", "2"}).outText().split('\n').first(), QStringLiteral("█  █ ████ "));
    QCOMPARE(runCli({"ascii", "hi", "--style", "3"}).code, 2);

    // --count 300 prints 300 values, one per line.
    r = runCli({"random", "int", "-10", "10", "--count", "300"});
    QCOMPARE(r.code, 0);
    const QStringList values = r.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(values.size(), 300);
    for (const QString& v : values) QVERIFY(v.toInt() >= -10 && v.toInt() <= 10);
    r = runCli({"random", "int", "-9223372036854775808", "9223372036854775807"});
    QCOMPARE(r.code, 0);
    bool ok = false;
    r.outText().trimmed().toLongLong(&ok);
    QVERIFY(ok);
    // Equal bounds exit with 1 and a message, while unparsable or overflowing bounds exit with 2.
    r = runCli({"random", "int", "5", "5"});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.errText(), QStringLiteral("tovik: 最小值必须小于最大值\n"));
    QCOMPARE(runCli({"random", "int", "abc", "5"}).code, 2);
    QCOMPARE(runCli({"random", "int", "1", "99999999999999999999"}).code, 2);

    // With upper case, lower case and digits all turned off, the alphabet falls back to lower-case
    // letters.
    r = runCli({"random", "string", "--length", "1024", "--no-upper", "--no-lower", "--no-digits"});
    QCOMPARE(r.code, 0);
    QVERIFY(QRegularExpression("^[a-z]{1024}\n$").match(r.outText()).hasMatch());
    // Lengths must be 1 to 1024: 0 and 1025 exit with 1, while a non-number exits with 2.
    QCOMPARE(runCli({"random", "string", "--length", "0"}).code, 1);
    QCOMPARE(runCli({"random", "string", "--length", "1025"}).code, 1);
    QCOMPARE(runCli({"random", "string", "--length", "x"}).code, 2);
    // Each colour line is the hex form, two spaces, then the RGB form.
    r = runCli({"random", "color", "--count", "3"});
    QVERIFY2(QRegularExpression(R"(^(#[0-9A-F]{6}  RGB\(\d{1,3}, \d{1,3}, \d{1,3}\)\n){3}$)").match(r.outText()).hasMatch(),
             qPrintable(r.outText()));
}

// QTEST_GUILESS_MAIN runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TextKernelsTest)
#include "test_text_kernels.moc"
