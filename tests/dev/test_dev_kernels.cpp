// Kernels of the developer codecs (Base64, percent encoding, HTML entities,
// minifier, JavaScript regular expressions, obfuscator) and their
// command-line subcommands. Where node is installed, regular expressions and
// transformed code are checked against it.
#include "CliRunner.h"
#include "logic/dev/codecs.h"
#include "logic/dev/js_obfuscator.h"
#include "logic/dev/regex_tool.h"
#include "logic/dev/html_minifier.h"
#include "logic/dev/js_lexer.h"
// PCRE2 needs the code-unit width defined before its header to pick the 16-bit API. The header is
// used here only for `pcre2_config` in `regexBudget`.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Gives an empty string when node is not on the search path; every node-dependent test checks for
// that and skips.
QString nodePath() { return QStandardPaths::findExecutable(QStringLiteral("node")); }

// Runs a script with node and returns its standard output (UTF-8).
QByteArray runNode(const QString& script, const QStringList& args = {}, bool* ok = nullptr)
{
    // The temporary folder, and the script in it, is removed when this function returns, which is
    // after node has finished or timed out.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.js"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(script.toUtf8());
    f.close();
    QProcess p;
    p.start(nodePath(), QStringList{path} + args);
    // Waits at most 30 seconds. On a time-out `finished` is false, but whatever node had already
    // written is still returned.
    const bool finished = p.waitForFinished(30000);
    // Success means node finished, exited normally and returned code 0. Standard error is never
    // read, so only stdout is compared by callers.
    if (ok) *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return p.readAllStandardOutput();
}

// An unreadable file and an empty file both give an empty array; callers cannot tell them apart.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is closed by `QFile`'s destructor when this returns, so the data is on disk before the
// caller hands the path to another process. The path is returned even if opening failed.
QString writeTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

// The command line's lines for a kernel result, to compare with node's.
const char* const kNodeMatchAll =
    "const fs = require('fs');\n"
    "const [pattern, flags, file] = process.argv.slice(2);\n"
    "const text = fs.readFileSync(file, 'utf8');\n"
    "const re = new RegExp(pattern, flags);\n"
    "const ms = re.global ? [...text.matchAll(re)] : [re.exec(text)].filter(Boolean);\n"
    "let out = '';\n"
    "for (const m of ms) out += '{\"index\": ' + m.index + ', \"match\": ' + JSON.stringify(m[0]) +\n"
    "  ', \"groups\": [' + m.slice(1).map(g => g === undefined ? 'null' : JSON.stringify(g)).join(', ') + ']}\\n';\n"
    "process.stdout.write(out);\n";
}  // namespace

class CodecsTest : public QObject {
    Q_OBJECT
private slots:
    void base64Text_data();
    void base64Text();
    void base64StreamingEqualsOneShot();
    void urlText_data();
    void urlText();
    void htmlEntities_data();
    void htmlEntities();
    void htmlRoundTrip();
    void htmlDecodeLikePython();
    void codecCli_data();
    void codecCli();

    void minifyOutput_data();
    void minifyOutput();
    void minifyRefusesBrokenJs_data();
    void minifyRefusesBrokenJs();
    void minifiedJsRunsAlike_data();
    void minifiedJsRunsAlike();
    void minifyLargeLine();
    void minifiedLibrariesRunAlike();

    void regexLikeNode_data();
    void regexLikeNode();
    void regexCaseFolding_data();
    void regexCaseFolding();
    void regexErrors_data();
    void regexErrors();
    void regexBudget();
    void regexRunawayStops_data();
    void regexRunawayStops();
    void regexMatchCap();
    void regexCli();

    void obfuscateSteps();
    void obfuscatedRunsAlike_data();
    void obfuscatedRunsAlike();
    void deadCodePlacement();
    void obfuscateCli();
};

// ---------------------------------------------------------------- Base64, URL, HTML

void CodecsTest::base64Text_data()
{
    QTest::addColumn<bool>("decode");
    QTest::addColumn<QString>("input");
    // A null output means the call must fail with a non-empty error. An empty but non-null string
    // would instead expect success with empty text.
    QTest::addColumn<QString>("output");  // null: failure
    QTest::newRow("chinese") << false << QStringLiteral("你好") << QStringLiteral("5L2g5aW9");
    QTest::newRow("spaces encode raw") << false << QStringLiteral("  ") << QStringLiteral("ICA=");
    // A lone surrogate cannot be UTF-8 encoded, so it is encoded as U+FFFD: bytes EF BF BD, which
    // is "77+9" in Base64.
    QTest::newRow("lone surrogate as U+FFFD") << false << QString(QChar(0xD800)) << QStringLiteral("77+9");
    QTest::newRow("back") << true << QStringLiteral("5L2g5aW9") << QStringLiteral("你好");
    // The decoded byte-order mark EF BB BF stays in the text as U+FEFF instead of being stripped.
    QTest::newRow("byte order mark kept") << true << QStringLiteral("77u/YQ==") << QStringLiteral("\uFEFFa");
    // Text decoding is strict, as the failing rows show: no white space, a length that is a
    // multiple of four, padding only at the end, the standard alphabet only, and bytes that are
    // valid UTF-8.
    QTest::newRow("space inside") << true << QStringLiteral("5L2g 5aW9") << QString();
    QTest::newRow("line break inside") << true << QStringLiteral("5L2g\n5aW9") << QString();
    QTest::newRow("one character") << true << QStringLiteral("A") << QString();
    QTest::newRow("data after padding") << true << QStringLiteral("YW=j") << QString();
    QTest::newRow("missing padding") << true << QStringLiteral("YQ") << QString();
    QTest::newRow("three pads") << true << QStringLiteral("Y===") << QString();
    QTest::newRow("url-safe letter") << true << QStringLiteral("_w==") << QString();
    // "/w==" decodes to the single byte 0xFF, which is valid Base64 but not valid UTF-8, so the
    // text decode fails.
    QTest::newRow("not utf-8 (0xFF)") << true << QStringLiteral("/w==") << QString();
    QTest::newRow("non-latin character") << true << QStringLiteral("5L2g中") << QString();
}

void CodecsTest::base64Text()
{
    QFETCH(bool, decode);
    QFETCH(QString, input);
    QFETCH(QString, output);
    const codecs::TextResult r = decode ? codecs::base64DecodeText(input) : codecs::base64EncodeText(input);
    if (output.isNull()) {
        // On an unexpected success the decoded text is printed, to show what was accepted.
        QVERIFY2(!r.ok(), qPrintable(r.text));
        QVERIFY(!r.error.isEmpty());
    } else {
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.text, output);
    }
}

void CodecsTest::base64StreamingEqualsOneShot()
{
    QRandomGenerator g(7);
    // Sizes 0 to 5 cover every length remainder modulo 3, and therefore every padding case. The
    // larger sizes make many groups pass through the decoder.
    for (int size : {0, 1, 2, 3, 4, 5, 1000, 4099}) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& c : bytes) c = char(g.bounded(256));
        for (bool urlSafe : {false, true}) {
            const QByteArray encoded = codecs::base64Encode(bytes, urlSafe);
            // Qt's own `toBase64` is the reference for the one-shot encoder, in both alphabets.
            QCOMPARE(encoded, bytes.toBase64(urlSafe ? QByteArray::Base64UrlEncoding : QByteArray::Base64Encoding));
            // Fed in pieces of every small length, with white space around.
            for (int piece : {1, 2, 3, 5, 7}) {
                // The streaming decoder, unlike `base64DecodeText`, must skip white space before
                // and after the data. In URL-safe mode it must also accept input whose '=' padding
                // has been removed.
                const QByteArray text = " \n" + (urlSafe ? QByteArray(encoded).replace('=', "") : encoded) + "\r\n";
                codecs::Base64Decoder d(urlSafe);
                QByteArray out;
                // Slices of 1, 2, 3, 5 and 7 bytes split groups of four at every offset. The last
                // slice takes only what is left: min(piece, size − i).
                for (qsizetype i = 0; i < text.size(); i += piece) QVERIFY2(d.feed(QByteArrayView(text).sliced(i, std::min<qsizetype>(piece, text.size() - i)), out), qPrintable(d.error()));
                // `finish` flushes the bytes of a last partial group and fails if the input ended
                // inside an invalid group.
                QVERIFY2(d.finish(out), qPrintable(d.error()));
                QCOMPARE(out, bytes);
            }
        }
    }
}

void CodecsTest::urlText_data()
{
    QTest::addColumn<int>("operation");  // 0 URL, 1 component, 2 decode
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("url") << 0 << QStringLiteral("a b&c=中") << QStringLiteral("a%20b&c=%E4%B8%AD");
    QTest::newRow("component") << 1 << QStringLiteral("a b&c=中") << QStringLiteral("a%20b%26c%3D%E4%B8%AD");
    // A literal '%' is itself encoded as %25, so the result decodes back to "100%".
    QTest::newRow("percent encoded") << 0 << QStringLiteral("100%") << QStringLiteral("100%25");
    // These punctuation marks are left as they are even in component mode, which does encode '&'
    // and '='.
    QTest::newRow("kept marks") << 1 << QStringLiteral("!'()*-._~") << QStringLiteral("!'()*-._~");
    // '+' is not decoded to a space.
    QTest::newRow("plus stays") << 2 << QStringLiteral("a+b") << QStringLiteral("a+b");
    QTest::newRow("lower-case hex") << 2 << QStringLiteral("%e4%b8%ad") << QStringLiteral("中");
    // A '%' without two hex digits after it, or a UTF-8 sequence cut short ("%E4%B8" is two bytes
    // of three), makes decoding fail.
    QTest::newRow("lone percent") << 2 << QStringLiteral("100%") << QString();
    QTest::newRow("bad hex") << 2 << QStringLiteral("%G1") << QString();
    QTest::newRow("cut sequence") << 2 << QStringLiteral("%E4%B8") << QString();
}

void CodecsTest::urlText()
{
    QFETCH(int, operation);
    QFETCH(QString, input);
    QFETCH(QString, output);
    const codecs::TextResult r = operation == 2 ? codecs::urlDecodeText(input) : codecs::urlEncodeText(input, operation == 1);
    if (output.isNull()) {
        QVERIFY(!r.ok());
    } else {
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.text, output);
    }
}

void CodecsTest::htmlEntities_data()
{
    QTest::addColumn<bool>("decode");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("sample") << false << QStringLiteral("1 < 2 & \"ok\"") << QStringLiteral("1 &lt; 2 &amp; &quot;ok&quot;");
    QTest::newRow("symbols") << false << QStringLiteral("©'×") << QStringLiteral("&copy;&#39;&times;");
    QTest::newRow("chinese unchanged") << false << QStringLiteral("中文") << QStringLiteral("中文");
    // Only the no-break space gets a named reference; the ordinary space between b and c is kept
    // as typed.
    QTest::newRow("no-break space by name, space kept") << false << QStringLiteral("a\u00A0b c") << QStringLiteral("a&nbsp;b c");
    // A quote or apostrophe is still encoded when a combining mark follows it, so the mark does
    // not fuse with the reference.
    QTest::newRow("quote before a combining mark") << false << QStringLiteral("\"\u0301'\u0301") << QStringLiteral("&quot;\u0301&#39;\u0301");
    QTest::newRow("markup before joiners") << false << QStringLiteral("<\u200D>\u200C&\u20E0") << QStringLiteral("&lt;\u200D&gt;\u200C&amp;\u20E0");
    // Spaces are never encoded, even before a combining mark.
    QTest::newRow("space before a mark") << false << QStringLiteral("a \u0301b") << QStringLiteral("a \u0301b");
    QTest::newRow("numeric") << true << QStringLiteral("&#x4E2D;&#25991;") << QStringLiteral("中文");
    QTest::newRow("capital X") << true << QStringLiteral("&#X41;&#X4e2d;") << QStringLiteral("A中");
    // Decoding makes one pass: "&amp;lt;" becomes the text "&lt;", not "<".
    QTest::newRow("one decoding pass") << true << QStringLiteral("&amp;lt;&amp;amp;") << QStringLiteral("&lt;&amp;");
    QTest::newRow("nbsp is U+00A0") << true << QStringLiteral("a&nbsp;b") << QStringLiteral("a\u00A0b");
    QTest::newRow("astral") << true << QStringLiteral("&#x1F600;") << QStringLiteral("\U0001F600");
    // Numbers 128 to 159 follow the Windows-1252 table where it has a character (128 → €, 0x85 →
    // …, 159 → Ÿ). 129 and 0x9D have none and stay as C1 controls.
    QTest::newRow("windows-1252 range") << true << QStringLiteral("&#128;&#x85;&#159;&#129;&#x9D;")
                                        << QStringLiteral("€…Ÿ\u0081\u009D");
    // Zero, surrogate code points and anything past U+10FFFF decode to U+FFFD instead of being
    // dropped.
    QTest::newRow("no character is U+FFFD") << true << QStringLiteral("&#0;&#xD800;&#xDFFF;&#x110000;&#1114112;")
                                            << QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
    // A number too long for any integer still ends at its ';' and becomes one U+FFFD; the 'x'
    // after it is kept.
    QTest::newRow("too long") << true << QStringLiteral("&#99999999999999999999999;x") << QStringLiteral("\uFFFDx");
    QTest::newRow("controls and noncharacters stay") << true << QStringLiteral("&#1;&#x7F;&#13;&#xFFFF;") << QStringLiteral("\u0001\u007F\r\uFFFF");
    QTest::newRow("names of HTML5") << true << QStringLiteral("&apos;&hellip;&NotEqualTilde;&fjlig;&DoubleLongLeftRightArrow;")
                                    << QStringLiteral("'…\u2242\u0338fj⟺");
    // Legacy names such as copy, AMP, not and amp decode even without a semicolon, by the longest
    // name that matches. "&notit;" becomes ¬ plus "it;", while "&notin;" is a full name of its
    // own.
    QTest::newRow("legacy names without semicolon") << true << QStringLiteral("&copy2026 &AMP &notit; &notin; &ampx")
                                                    << QStringLiteral("©2026 & ¬it; ∉ &x");
    // hellip and apos are not legacy names, so without a semicolon they stay literal; "&notin"
    // without one reads as legacy "not" followed by "in".
    QTest::newRow("only legacy names go without it") << true << QStringLiteral("&hellip &apos &notin") << QStringLiteral("&hellip &apos ¬in");
    QTest::newRow("numeric without semicolon") << true << QStringLiteral("&#65 &#x42x") << QStringLiteral("A Bx");
    QTest::newRow("not references") << true << QStringLiteral("&#; &#x; &unknown; & &;") << QStringLiteral("&#; &#x; &unknown; & &;");
    // Names are case-sensitive: LT exists in the table, but Amp and Hellip do not.
    QTest::newRow("case matters") << true << QStringLiteral("&Amp; &LT; &Hellip;") << QStringLiteral("&Amp; < &Hellip;");
}

void CodecsTest::htmlEntities()
{
    QFETCH(bool, decode);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QCOMPARE(decode ? codecs::htmlDecode(input) : codecs::htmlEncode(input), output);
}

namespace {
// Text of random pieces that tempt an encoder or decoder: markup characters,
// reference fragments, marks and joiners, no-break and other spaces, astral
// characters and unpaired surrogates.
QString trickyText(QRandomGenerator& g)
{
    // The pieces are chosen so that random joins form partial, whole and broken references, such
    // as "&", "#", "x", "41" and ";" next to each other.
    static const QStringList pieces = {
        QStringLiteral("&"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("\""), QStringLiteral("'"),
        QStringLiteral(";"), QStringLiteral("#"), QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("41"),
        QStringLiteral("amp"), QStringLiteral("lt"), QStringLiteral("nbsp"), QStringLiteral("copy"), QStringLiteral(" "),
        QStringLiteral("\u00A0"), QStringLiteral("\u3000"), QStringLiteral("\u0301"), QStringLiteral("\u200D"),
        QStringLiteral("©"), QStringLiteral("€"), QStringLiteral("中"), QStringLiteral("\U0001F600"),
        QString(QChar(0xD800)), QString(QChar(0xDC00)), QStringLiteral("\n"), QStringLiteral("\r\n"),
    };
    QString s;
    // Between 0 and 39 pieces, so the empty text is among the cases.
    for (int n = g.bounded(40); n > 0; --n) s += pieces.at(g.bounded(int(pieces.size())));
    return s;
}

// Writes each text to a file and returns what python's html.unescape gives for
// it; empty when python3 is not installed.
QStringList pythonUnescape(const QStringList& texts)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Without python3 this returns an empty list, which the caller turns into a skip.
    if (python.isEmpty()) return {};
    QTemporaryDir dir;
    // `surrogatepass` lets unpaired surrogates through both ways, and `newline=''` keeps "\r\n"
    // from being translated, so the files round-trip byte for byte.
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("import html, sys\n"
                                    "for p in sys.argv[1:]:\n"
                                    "    t = open(p, encoding='utf-8', errors='surrogatepass', newline='').read()\n"
                                    "    open(p + '.out', 'w', encoding='utf-8', errors='surrogatepass', newline='').write(html.unescape(t))\n")};
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QFile f(dir.filePath(QString::number(i)));
        // Any failure to write, run or read returns an empty list. The caller treats that like a
        // missing python3 and skips.
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(codecs::utf8Of(texts[i]));
        args << f.fileName();
    }
    QProcess p;
    p.start(python, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    QStringList out;
    // Each result is read from the file with the same index as its input, so the output order
    // matches `texts`.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QFile f(dir.filePath(QString::number(i) + QStringLiteral(".out")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        out << QString::fromUtf8(f.readAll());
    }
    return out;
}
}  // namespace

void CodecsTest::htmlRoundTrip()
{
    // Whatever the text, decoding its encoding gives it back, and the encoding
    // holds no raw markup character and no no-break space.
    QRandomGenerator g(11);
    // The encoding must hold none of these five characters: markup characters, both quotes and the
    // no-break space.
    static const QRegularExpression raw(QStringLiteral("[<>\"'\u00A0]"));
    for (int i = 0; i < 3000; ++i) {
        const QString text = trickyText(g);
        const QString encoded = codecs::htmlEncode(text);
        QVERIFY2(!raw.match(encoded).hasMatch(), qPrintable(encoded));
        // Checked over 3000 random texts from a fixed seed, so a failure repeats on every run.
        QCOMPARE(codecs::htmlDecode(encoded), text);
    }
}

void CodecsTest::htmlDecodeLikePython()
{
    // Tricky references, every named reference of the standard, the numbers
    // around the special ranges, random text and its encoding, and real HTML
    // manuals: the decoder and python's html.unescape agree on each. Python
    // drops control characters and noncharacters (&#1;, &#xFFFF;) that HTML
    // keeps; those are left out here and checked in htmlEntities.
    QStringList texts = {
        QStringLiteral("&amp;lt; &#X41; &#x41 &#65x &#; &#x; &#xg; &#0; &#xD800; &#x10FFFD; &#x110000; &#99999999999999999999;"),
        QStringLiteral("&copy2026 &notit; &notin; &notin &ampx &amp-x &AMP &Amp; &LT &lt= &hellip &hellip; &unknown; &;"),
        QStringLiteral("&nbsp;&NotEqualTilde;&fjlig;&ThickSpace;&bne;&acE; & &# &&amp; &amp;amp; &#38;#38;"),
        QStringLiteral("&aacute&aacutex &Aacute; &image &imagex &#x1F600; &#128512 &#12345678901234567890"),
    };
    // The entity table is read from the source tree through `TOVIK_SOURCE_DIR`, and is compared
    // again with the generator's output at the end.
    const QByteArray table = readAll(QStringLiteral(TOVIK_SOURCE_DIR "/src/logic/shared/html_entities.inc"));
    QString names;
    for (const QString& line : QString::fromUtf8(table).split(u'\n')) {
        // Only lines starting with '{' are entries; the name is the text between the first two
        // double quotes.
        if (!line.startsWith(u'{')) continue;
        const QString name = line.section(u'"', 1, 1);
        // Each name is added once with a space after it and once followed by 'x', so prefix
        // matching without a semicolon is tested for every name.
        names += u'&' + name + u' ' + u'&' + name + QStringLiteral("x ");
    }
    // 2231 entries with two ampersands each. A parse that silently found fewer names fails here.
    QVERIFY(names.count(u'&') == 2 * 2231);
    texts << names;
    QString numbers;
    for (int n = 0; n < 0x300; ++n) {
        // These controls are skipped because python drops them and HTML keeps them; `htmlEntities`
        // covers them.
        if ((n >= 1 && n <= 8) || n == 0x0B || (n >= 0x0E && n <= 0x1F) || n == 0x7F) continue;  // controls: see above
        // Each number appears once in decimal with a semicolon and once in lowercase hex without
        // one.
        numbers += QStringLiteral("&#%1;&#x%2 ").arg(n).arg(n, 0, 16);
    }
    // These values sit on the edges of the surrogate range, the replacement character, the first
    // astral plane and the top of Unicode, plus one past it.
    for (int n : {0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFD, 0x10000, 0x10FFFD, 0x110000})
        numbers += QStringLiteral("&#%1;&#X%2 ").arg(n).arg(n, 0, 16);
    texts << numbers;
    QRandomGenerator g(5);
    QStringList originals;
    for (int i = 0; i < 200; ++i) {
        QString text = trickyText(g);
        // Surrogates are removed because the python side reads the files as UTF-8.
        text.remove(QChar(0xD800)).remove(QChar(0xDC00));  // python reads files as UTF-8 only
        originals << text;
        // Each original is followed directly by its encoding, which the check after the loop
        // relies on by taking the index plus one.
        texts << text << codecs::htmlEncode(text);
    }
    // Debian's HTML manuals on this machine (the first 40 in name order).
    QStringList manuals;
    for (QDirIterator it(QStringLiteral("/usr/share/doc"), {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        manuals << it.next();
    manuals.sort();
    // The list is sorted before keeping 40 so the same manuals are picked on every run.
    manuals = manuals.mid(0, 40);
    for (const QString& path : manuals) texts << QString::fromUtf8(readAll(path));
    const QStringList expected = pythonUnescape(texts);
    // The skip comes after all texts are built, because it depends on what python returned.
    if (expected.isEmpty()) QSKIP("python3 is not installed");
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString got = codecs::htmlDecode(texts[i]);
        if (got == expected[i]) continue;
        // The first differing position is located, and 40 characters of each side from there go
        // into the failure message.
        qsizetype at = 0;
        while (at < got.size() && at < expected[i].size() && got[at] == expected[i][at]) ++at;
        QFAIL(qPrintable(QStringLiteral("text %1 differs at %2: ours \"%3\", python \"%4\"")
                             .arg(i).arg(at).arg(got.mid(at, 40), expected[i].mid(at, 40))));
    }
    // Python also reads the encodings back as the original texts.
    for (qsizetype i = 0; i < originals.size(); ++i) QCOMPARE(expected[texts.indexOf(originals[i]) + 1], originals[i]);
    // The test still passes when no manuals exist; the message only records that fewer texts were
    // compared.
    if (manuals.isEmpty()) qInfo("no HTML manuals under /usr/share/doc; compared the built-in texts only");

    // The checked-in table is what its generator writes from python's list.
    QTemporaryDir dir;
    QProcess generator;
    // The generator script writes a fresh table into the temporary folder; it must equal the
    // checked-in table byte for byte.
    generator.start(QStringLiteral("python3"), {QStringLiteral(TOVIK_SOURCE_DIR "/scripts/make-html-entities"), dir.filePath(QStringLiteral("t.inc"))});
    QVERIFY(generator.waitForFinished(60000) && generator.exitCode() == 0);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("t.inc"))), table);
}

void CodecsTest::codecCli_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err");  // expected start of stderr
    QStringList b64{QStringLiteral("base64")}, url{QStringLiteral("url")};
    // Adds the extra arguments after the subcommand name, converting each from UTF-8.
    auto with = [](QStringList l, std::initializer_list<const char*> more) { for (const char* m : more) l << QString::fromUtf8(m); return l; };
    // The encoder reads the input as raw bytes, so the final newline is encoded too, and it adds
    // its own newline after the output.
    QTest::newRow("b64 final newline encoded") << with(b64, {"encode"}) << QByteArray("a\n") << 0 << QByteArray("YQo=\n") << QString();
    // White space around the data is skipped, and the decoded byte 0xFF is written raw with no
    // newline after it.
    QTest::newRow("b64 decode exact bytes") << with(b64, {"decode"}) << QByteArray("  /w==\n") << 0 << QByteArray("\xff") << QString();
    // Bytes FB FF encode as "+/8=" in the standard alphabet and as "-_8=" in the URL-safe one.
    QTest::newRow("b64 url-safe") << with(b64, {"encode", "--url-safe"}) << QByteArray("\xfb\xff") << 0 << QByteArray("-_8=\n") << QString();
    QTest::newRow("b64 url-safe unpadded") << with(b64, {"decode", "--url-safe"}) << QByteArray("-_8") << 0 << QByteArray("\xfb\xff") << QString();
    QTest::newRow("b64 invalid") << with(b64, {"decode"}) << QByteArray("YW=j") << 1 << QByteArray() << QStringLiteral("tovik: 解码失败: ");
    // Empty input still gives one newline.
    QTest::newRow("b64 empty") << with(b64, {"encode"}) << QByteArray() << 0 << QByteArray("\n") << QString();
    // A failing decode writes nothing, also when good groups came first, past
    // the first block read and past what is held in memory.
    QTest::newRow("b64 bad after good groups") << with(b64, {"decode"}) << QByteArray("QUJD!!!!") << 1 << QByteArray()
                                               << QStringLiteral("tovik: 解码失败: ");
    // 9 MiB of patterned bytes (i × 7 + i >> 13, truncated to a byte) give about 12 MiB of Base64.
    // That is more than one read block and more than the decoder holds at once.
    QByteArray bytes(9 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + (i >> 13));
    const QByteArray big = bytes.toBase64();
    // The only bad character is the last one, so a decoder that wrote output as it went would
    // already have written megabytes by the time it fails.
    QTest::newRow("b64 bad at the end of a large input") << with(b64, {"decode"}) << big + "!" << 1 << QByteArray()
                                                         << QStringLiteral("tovik: 解码失败: ");
    // Without the bad character, all 9 MiB must come out unchanged.
    QTest::newRow("b64 large output passed on whole") << with(b64, {"decode"}) << big << 0 << bytes << QString();
    QTest::newRow("url component") << with(url, {"encode", "--component"}) << QByteArray("a b&c") << 0 << QByteArray("a%20b%26c\n") << QString();
    // White space around the input is dropped, "%FF" becomes the raw byte, and '+' stays a plus.
    QTest::newRow("url decode bytes") << with(url, {"decode"}) << QByteArray(" %FF+ \n") << 0 << QByteArray("\xff+") << QString();
    QTest::newRow("url cut") << with(url, {"decode"}) << QByteArray("100%") << 1 << QByteArray() << QStringLiteral("tovik: 解码失败: ");
    QTest::newRow("html encode") << QStringList{"html", "encode"} << QByteArray("<b>") << 0 << QByteArray("&lt;b&gt;\n") << QString();
    QTest::newRow("html decode") << QStringList{"html", "decode"} << QByteArray("&#x4E2D;&#X41;&hellip;&amp;lt;") << 0 << QByteArray("中A…&lt;\n") << QString();
    QTest::newRow("html encode keeps spaces") << QStringList{"html", "encode"} << QByteArray("a b\xC2\xA0\"\xCC\x81") << 0 << QByteArray("a b&nbsp;&quot;\xCC\x81\n") << QString();
    // The space in "+ +c" is kept, because joined the two plus signs would read as "++".
    QTest::newRow("minify js") << QStringList{"minify", "js"} << QByteArray("a = b  + +c;") << 0 << QByteArray("a=b+ +c;\n") << QString();
    QTest::newRow("minify broken js") << QStringList{"minify", "js"} << QByteArray("a = b > = c;") << 1 << QByteArray()
                                      << QStringLiteral("tovik: 代码有语法错误，未压缩");
    // Exit code 2 is for usage errors: a file that cannot be opened, or an option the subcommand
    // does not have (`url` has no `--url-safe`).
    QTest::newRow("missing file") << with(b64, {"encode", "/nonexistent/x"}) << QByteArray() << 2 << QByteArray() << QStringLiteral("tovik: ");
    QTest::newRow("unknown option") << with(url, {"encode", "--url-safe"}) << QByteArray() << 2 << QByteArray() << QString();
}

void CodecsTest::codecCli()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, code);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    const CliResult r = runCli(args, input);
    QCOMPARE(r.code, code);
    // Output is not compared on usage errors.
    if (code != 2) QCOMPARE(r.out, out);
    // An empty expected start matches any stderr, so rows with no error text do not constrain it.
    QVERIFY2(r.errText().startsWith(err), qPrintable(r.errText()));
}

// ---------------------------------------------------------------- minifier

namespace {
// Whether two pieces of JavaScript hold the same significant tokens.
bool sameTokens(const QString& a, const QString& b)
{
    // Each significant token becomes "kind:text". Tokens that `isSignificant` rejects, comments
    // and white space among them, are left out, so spacing changes do not count.
    auto significant = [](const QString& code) {
        QStringList out;
        for (const js_lexer::Token& t : js_lexer::tokenize(code))
            if (js_lexer::isSignificant(t.kind)) out << QString::number(int(t.kind)) + u':' + code.mid(t.start, t.length);
        return out;
    };
    return significant(a) == significant(b);
}
}  // namespace

void CodecsTest::minifyOutput_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    const int html = int(html_minifier::Mode::Html), css = int(html_minifier::Mode::Css), js = int(html_minifier::Mode::Js);
    QTest::newRow("css rule") << css << QStringLiteral("a { color: red; }") << QStringLiteral("a{color:red}");
    // Input that is all comments minifies to nothing; the null string in the table is compared as
    // an empty result.
    QTest::newRow("css only comments") << css << QStringLiteral("/* a */\n\n/* b */") << QString();
    QTest::newRow("css calc and strings") << css << QStringLiteral("p { width: calc(1px + 2px); content: \"a ; b\" }")
                                          << QStringLiteral("p{width:calc(1px + 2px);content:\"a ; b\"}");
    QTest::newRow("css descendant pseudo") << css << QStringLiteral("div :hover , a > b { x : y }")
                                           << QStringLiteral("div :hover,a>b{x:y}");
    // The inside of url(…) is kept as written, blanks included.
    QTest::newRow("css url") << css << QStringLiteral("a{background:url( a  b.png )}") << QStringLiteral("a{background:url( a  b.png )}");
    // An unterminated comment is copied to the end as it is, with the blank before it.
    QTest::newRow("css unterminated comment") << css << QStringLiteral("a { b: c } /* open  {  }") << QStringLiteral("a{b:c} /* open  {  }");
    QTest::newRow("html block") << html << QStringLiteral("<div>\n  <!-- note -->\n  <p>one   two</p>\n</div>")
                                << QStringLiteral("<div><p>one two</p></div>");
    QTest::newRow("html phrasing keeps a blank") << html << QStringLiteral("<b>a</b>\n  <i>b</i>") << QStringLiteral("<b>a</b> <i>b</i>");
    QTest::newRow("html raw contents") << html << QStringLiteral("<pre>  a\n   b</pre>\n<textarea> x  y </textarea>")
                                       << QStringLiteral("<pre>  a\n   b</pre><textarea> x  y </textarea>");
    QTest::newRow("html attribute value") << html << QStringLiteral("<a  title=\"a   b\"  href='x'>t</a>")
                                          << QStringLiteral("<a title=\"a   b\" href='x'>t</a>");
    QTest::newRow("js trailing comment") << js << QStringLiteral("x = a + b; // sum") << QStringLiteral("x=a+b;//sum");
    // A line comment keeps its line break, because the break is what ends the comment.
    QTest::newRow("js comment keeps its line break") << js << QStringLiteral("a = 1 // one\nb = 2") << QStringLiteral("a=1//one\nb=2");
    QTest::newRow("js whole-line comment goes") << js << QStringLiteral("f();\n  // note\ng();") << QStringLiteral("f();g();");
    QTest::newRow("js literals untouched") << js << QStringLiteral("s = \"a  b\" + 'c , d' + `e  ${ f + 1 }  g` + /h  i/g;")
                                           << QStringLiteral("s=\"a  b\"+'c , d'+`e  ${f+1}  g`+/h  i/g;");
    // Blanks stay only where joining would make other tokens: "a--b", "a+++b", "1." read as a
    // number, and "//" starting a comment.
    QTest::newRow("js fusing") << js << QStringLiteral("a - -b; a + ++b; 1 .x; typeof x; a / /re/.source")
                               << QStringLiteral("a- -b;a+ ++b;1 .x;typeof x;a/ /re/.source");
    // These line breaks are kept because automatic semicolon insertion depends on them. For
    // example, "return\nx" returns nothing, and "e\n(f)" would become a call without the break.
    QTest::newRow("js semicolon insertion") << js << QStringLiteral("return\nx\na = b\n++c\nd = e\n(f)")
                                            << QStringLiteral("return\nx\na=b\n++c\nd=e\n(f)");
    // Breaks after a comma or an opening bracket go, while the break after "]" before `if` is
    // kept.
    QTest::newRow("js break after operator") << js << QStringLiteral("a = [\n  1,\n  2\n]\nif (a) {\n  f()\n}")
                                             << QStringLiteral("a=[1,2]\nif(a){f()}");
    QTest::newRow("js operators kept apart") << js << QStringLiteral("a = b + +c - -d; e = f - --g; h = i < !--j; k = l ? .5 : 1")
                                             << QStringLiteral("a=b+ +c- -d;e=f- --g;h=i< !--j;k=l?.5:1");
    QTest::newRow("js hashbang stays first") << js << QStringLiteral("#!/usr/bin/env node\n// note\nrun( 1 )") << QStringLiteral("#!/usr/bin/env node\nrun(1)");
    QTest::newRow("js escapes in names") << js << QStringLiteral("var \\u0061b = 1, \\u{62}c = ab + bc") << QStringLiteral("var \\u0061b=1,\\u{62}c=ab+bc");
    // "1..toString()" stays as written and "1 .y" keeps its blank, because "1.y" would read as a
    // number followed by a name.
    QTest::newRow("js numbers") << js << QStringLiteral("x = 1..toString() + 0x1F + 1_000n + .5e-3 + 1 .y")
                                << QStringLiteral("x=1..toString()+0x1F+1_000n+.5e-3+1 .y");
    QTest::newRow("js private names") << js << QStringLiteral("class A { #n = 1; m() { return #n in this } }")
                                      << QStringLiteral("class A{#n=1;m(){return#n in this}}");
    QTest::newRow("html keeps other spaces") << html << QStringLiteral("<p>\u3000\u3000首行缩进\u00A0\u00A0a\u2003\u2003b \t\n c</p>")
                                             << QStringLiteral("<p>\u3000\u3000首行缩进\u00A0\u00A0a\u2003\u2003b c</p>");
    QTest::newRow("html no-break space is not a gap between tags") << html << QStringLiteral("<div>\u00A0<p>x</p>\u3000</div>")
                                                                   << QStringLiteral("<div>\u00A0<p>x</p>\u3000</div>");
    QTest::newRow("css keeps other spaces") << css << QStringLiteral("a::before { content: \"\u3000\" }\u00A0")
                                            << QStringLiteral("a::before{content:\"\u3000\"}\u00A0");
}

void CodecsTest::minifyOutput()
{
    QFETCH(int, mode);
    QFETCH(QString, input);
    QFETCH(QString, output);
    const html_minifier::Result r = html_minifier::run(html_minifier::Mode(mode), input);
    QVERIFY2(r.ok(), qPrintable(r.error));
    // A null expected output is compared as an empty string.
    QCOMPARE(r.text, output.isNull() ? QString() : output);
    // JavaScript output reads as the same tokens as its input.
    if (mode == int(html_minifier::Mode::Js)) QVERIFY(sameTokens(input, r.text));
}

void CodecsTest::minifyRefusesBrokenJs_data()
{
    QTest::addColumn<QString>("input");
    // Joined, each pair would be another operator: a>=b, a<<b, a**b, a/=b, a!=b, a&&b, a==b.
    for (const char* op : {">  =", "< <", "* *", "/ =", "! =", "& &", "= =", "| |", "? ?", "= >", "> > >"})
        QTest::addRow("a %s b", op) << QStringLiteral("x = a %1 b;").arg(QLatin1String(op));
    // Each case below is invalid JavaScript, and the minifier must refuse it whole instead of
    // passing it through changed.
    QTest::newRow("unterminated string") << QStringLiteral("a = 1;\nb = 'x  y\nc  =  2");
    QTest::newRow("unterminated template") << QStringLiteral("a = `x ${ 1 }");
    QTest::newRow("unterminated comment") << QStringLiteral("a = 1 /* note");
    QTest::newRow("unterminated regex") << QStringLiteral("a = /x[/]");
    QTest::newRow("backslash in a name") << QStringLiteral("var a\\b = 1");
    QTest::newRow("backslash alone") << QStringLiteral("a = b \\ c");
    QTest::newRow("cut escape in a name") << QStringLiteral("var \\u006 = 1");
    QTest::newRow("escape past U+10FFFF") << QStringLiteral("var \\u{110000} = 1");
    // A name directly after a number is a syntax error.
    QTest::newRow("name after a number") << QStringLiteral("x = 3in");
    // "1." is read as the number, so the name after it makes the code invalid.
    QTest::newRow("method on an integer") << QStringLiteral("x = 1.toString()");
    QTest::newRow("binary digit 2") << QStringLiteral("x = 0b102");
    QTest::newRow("stray at sign") << QStringLiteral("@decorator class A {}");
    QTest::newRow("hash before no name") << QStringLiteral("x = # y");
    // Curly quotes are not string delimiters in JavaScript.
    QTest::newRow("curly quotes") << QStringLiteral("console.log(\u201Chi\u201D)");
    QTest::newRow("unclosed bracket") << QStringLiteral("f(a, [b)");
    QTest::newRow("extra closing brace") << QStringLiteral("if (a) { b() } }");
    QTest::newRow("operator before a closing bracket") << QStringLiteral("f(a +)");
    QTest::newRow("empty assignment") << QStringLiteral("x = ;");
    QTest::newRow("unknown regex flag") << QStringLiteral("x = /a/gz");
    QTest::newRow("repeated regex flag") << QStringLiteral("x = /a/gg");
}

void CodecsTest::minifyRefusesBrokenJs()
{
    QFETCH(QString, input);
    // A refusal gives the fixed syntax-error message and no text, not a partly minified result.
    const html_minifier::Result r = html_minifier::js(input);
    QVERIFY2(!r.ok(), qPrintable(r.text));
    QCOMPARE(r.error, QStringLiteral("代码有语法错误，未压缩"));
    QVERIFY(r.text.isEmpty());
    // `node --check` parses without running. A non-zero exit confirms that each refused input is
    // really invalid and not refused by mistake.
    if (!nodePath().isEmpty()) {
        // The reference agrees that the code is not valid.
        QTemporaryDir dir;
        QProcess p;
        p.start(nodePath(), {QStringLiteral("--check"), writeTemp(dir, QStringLiteral("c.js"), input.toUtf8())});
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitCode() != 0, "node accepts the input");
    }
}

namespace {
// Snippets that print something; minified or obfuscated they must print the same.
const char* const kPrograms[] = {
    "var total = 0; // running sum\nfor (var i = 0; i < 5; i++) {\n  total += i\n}\nconsole.log(total)\n",
    "const s = \"a  b // not a comment\"; const r = /a\\/b  c/g;\nconsole.log(s, r.source, 'it\\'s', \"\\n\".length)\n",
    "let x = 1\nlet y = x\n++x\nconsole.log(x, y)\nfunction f() {\n  return\n  42\n}\nconsole.log(f())\n",
    "const name = 'w'; const t = `a  ${ name + `b  ${ 1 + 2 }` }  c`;\nconsole.log(t, 10 / 2 / 1, 1 .toString())\n",
    "var count = 3; var o = {count, 'key': count, count2: count + 1, get g() { return count; }};\n"
    "class K { count = 7; 'm'() { return this.count + count; } }\nconsole.log(o.count, o.key, o.count2, o.g, new K().m(), JSON.stringify(o))\n",
    "'use strict';\nvar a = -1, b = - -a, c = a - -b;\nvar e = typeof a === 'number' ? 'yes' : 'no';\nconsole.log(a, b, c, e, [1, 2].map(v => v * 2))\n",
    "var m = { a: 1 }\n/* block\n comment */\nvar k = 'a'\nif (m[k]) {\n  console.log('has', k)\n} else {\n  console.log('none')\n}\n"
    "try { null.x } catch (err) { console.log('caught') } finally { console.log('done') }\n",
};
}  // namespace

void CodecsTest::minifiedJsRunsAlike_data()
{
    QTest::addColumn<QString>("program");
    int i = 0;
    // Rows are named "program 1" onwards in array order.
    for (const char* p : kPrograms) QTest::addRow("program %d", ++i) << QString::fromUtf8(p);
}

void CodecsTest::minifiedJsRunsAlike()
{
    if (nodePath().isEmpty()) QSKIP("node is not installed");
    QFETCH(QString, program);
    bool ok1 = false, ok2 = false;
    // The original must run cleanly as well, or the comparison below would say nothing.
    const QByteArray before = runNode(program, {}, &ok1);
    const html_minifier::Result r = html_minifier::js(program);
    QVERIFY2(r.ok(), qPrintable(r.error));
    const QString minified = r.text;
    // The minified program must carry exactly the same significant tokens before it is run.
    QVERIFY(sameTokens(program, minified));
    const QByteArray after = runNode(minified, {}, &ok2);
    QVERIFY(ok1);
    QVERIFY2(ok2, qPrintable(minified));
    QCOMPARE(after, before);
    // Minifying must make every sample program strictly shorter.
    QVERIFY(minified.size() < program.size());
}

void CodecsTest::minifyLargeLine()
{
    // Five megabytes on one line, and an unterminated literal at its end.
    const QString unit = QStringLiteral("var a  =  'x  y' + b ;  ");
    QString big;
    big.reserve(5 << 20);
    while (big.size() < (5 << 20)) big += unit;
    // The division is exact because the loop adds only whole units.
    const int units = int(big.size() / unit.size());
    QString out = html_minifier::js(big).text;
    // Each unit shrinks to "var a='x  y'+b;". The blanks inside the string stay, and the units
    // join with no separator after their semicolons.
    QVERIFY(out == QStringLiteral("var a='x  y'+b;").repeated(units));
    // An unterminated string at the very end makes the whole five megabytes fail, not just the
    // last statement.
    QCOMPARE(html_minifier::js(big + QStringLiteral("c = \"open")).error, html_minifier::kSyntaxError);
    // Every statement the same way, however far along the line: the string
    // keeps its two blanks in CSS; in HTML text a run of blanks is one blank.
    out = html_minifier::css(big);
    QVERIFY(out == QStringLiteral("var a = 'x  y'+b;").repeated(units));
    out = html_minifier::html(big);
    // The HTML minifier collapses each run of blanks to one. Each unit therefore starts with one
    // blank, and `mid(1)` drops the first one, which has nothing before it.
    QVERIFY(out == QStringLiteral(" var a = 'x y' + b ;").repeated(units).mid(1));
}

namespace {
// Calls into three libraries that npm ships with node; the script prints their
// results for the copies under the folder given as its argument.
const char* const kLibraryCalls = R"(
const root = process.argv[2];
const semver = require(root + '/semver');
const ms = require(root + '/ms');
const diff = require(root + '/diff');
const out = [
  semver.valid('1.2.3'), semver.satisfies('1.2.3', '^1.0.0'), semver.inc('1.2.3', 'minor'),
  semver.compare('1.2.3', '1.10.0'), semver.maxSatisfying(['1.2.3', '1.2.4', '2.0.0'], '~1.2'),
  String(semver.coerce('v2')), semver.parse('1.2.3-beta.1+b').prerelease, semver.validRange('>=1.2 <2 || 3.x'),
  semver.sort(['1.10.0', '1.2.0', '1.2.0-rc.1']), semver.diff('1.2.3', '1.3.0'), semver.intersects('^1', '~1.5'),
  String(semver.minVersion('>=1.5.0 <2')), semver.subset('^1.2', '^1'), semver.gtr('3.0.0', '1.x || 2.x'),
  ms('2 days'), ms('1h'), ms(60000), ms(ms('10 hours'), {long: true}), ms('-3.5m'),
  diff.diffChars('kitten', 'sitting'), diff.diffWords('a b c', 'a x c'), diff.diffLines('a\nb\n', 'a\nc\n'),
  diff.createPatch('f', 'a\nb\n', 'a\nc\n', 'old', 'new'),
  diff.applyPatch('a\nb\n', diff.createPatch('f', 'a\nb\n', 'a\nc\n')),
];
process.stdout.write(JSON.stringify(out, null, 1));
)";

QString npmModules()
{
    // The two usual install folders are tried in turn. The first that holds all three packages is
    // used; if neither does, the result is empty.
    for (const QString& dir : {QStringLiteral("/usr/lib/node_modules/npm/node_modules"), QStringLiteral("/usr/local/lib/node_modules/npm/node_modules")})
        if (QFile::exists(dir + QStringLiteral("/semver/package.json")) && QFile::exists(dir + QStringLiteral("/ms/index.js")) &&
            QFile::exists(dir + QStringLiteral("/diff/package.json")))
            return dir;
    return {};
}
}  // namespace

void CodecsTest::minifiedLibrariesRunAlike()
{
    // Real code nobody here wrote: the libraries npm itself is built from.
    // Every JavaScript file minifies to the same tokens; three libraries,
    // minified, give node the same results as the originals.
    const QString modules = npmModules();
    if (nodePath().isEmpty() || modules.isEmpty()) QSKIP("node and npm's own libraries are not installed");
    int files = 0;
    QStringList refused;
    // Every .js and .cjs file of npm's bundled packages is minified and checked token by token.
    for (QDirIterator it(modules, {QStringLiteral("*.js"), QStringLiteral("*.cjs")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const QString code = QString::fromUtf8(readAll(path));
        const html_minifier::Result r = html_minifier::js(code);
        ++files;
        if (!r.ok()) {
            refused << path;
            continue;
        }
        QVERIFY2(sameTokens(code, r.text), qPrintable(path));
    }
    // More than 100 files shows the search really walked a package tree.
    QVERIFY(files > 100);
    // All refused paths are collected first, so one failure lists every file that was refused.
    QVERIFY2(refused.isEmpty(), qPrintable(refused.join(u'\n')));

    QTemporaryDir dir;
    qsizetype before = 0, after = 0;  // bytes of the copied JavaScript
    for (const QString& package : {QStringLiteral("semver"), QStringLiteral("ms"), QStringLiteral("diff")}) {
        for (QDirIterator it(modules + u'/' + package, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            // The copy keeps the path relative to the modules folder, so `require` finds the same
            // layout under the temporary folder.
            const QString copy = dir.filePath(path.mid(modules.size() + 1));
            QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
            QByteArray bytes = readAll(path);
            // Only .js files are minified; package.json and every other file is copied unchanged.
            if (path.endsWith(QLatin1String(".js"))) {
                const html_minifier::Result r = html_minifier::js(QString::fromUtf8(bytes));
                QVERIFY2(r.ok(), qPrintable(path));
                QVERIFY(r.text.size() <= bytes.size());  // already minified files stay as they are
                before += bytes.size();
                bytes = r.text.toUtf8();
                after += bytes.size();
            }
            writeTemp(dir, path.mid(modules.size() + 1), bytes);
        }
    }
    // The minified JavaScript must be below three quarters of the original size.
    QVERIFY(after < before * 3 / 4);
    bool ok1 = false, ok2 = false;
    // The same script runs once against the original packages and once against the minified
    // copies; the two outputs must match.
    const QByteArray original = runNode(QString::fromUtf8(kLibraryCalls), {modules}, &ok1);
    const QByteArray minified = runNode(QString::fromUtf8(kLibraryCalls), {dir.path()}, &ok2);
    QVERIFY2(ok1 && ok2, minified.constData());
    // A quick sign that the libraries really ran: semver.inc('1.2.3', 'minor') gives 1.3.0, and
    // ms('2 days') gives 2 × 86400000 = 172800000.
    QVERIFY(original.contains("\"1.3.0\"") && original.contains("172800000"));
    QCOMPARE(minified, original);
}

// ---------------------------------------------------------------- regular expressions

void CodecsTest::regexLikeNode_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("text");
    // The text mixes every JavaScript line terminator: \n, \r, U+2028, U+2029 and \r\n.
    const QString lines = QStringLiteral("a\nb\rc\u2028d\u2029e\r\nf");
    QTest::newRow("digits") << QStringLiteral("\\d+") << QStringLiteral("g") << QStringLiteral("a12b345");
    QTest::newRow("empty matches") << QStringLiteral("x*") << QStringLiteral("g") << QStringLiteral("ab");
    QTest::newRow("unset group") << QStringLiteral("(x)|(y)") << QStringLiteral("g") << QStringLiteral("y");
    QTest::newRow("dot and line terminators") << QStringLiteral(".") << QStringLiteral("g") << lines;
    QTest::newRow("dotAll") << QStringLiteral("a.c") << QStringLiteral("gs") << QStringLiteral("a\nc a\u2028c");
    QTest::newRow("multiline anchors") << QStringLiteral("^\\w|\\w$") << QStringLiteral("gm") << lines;
    QTest::newRow("anchors without m") << QStringLiteral("^\\w|\\w$") << QStringLiteral("g") << lines;
    QTest::newRow("empty lines") << QStringLiteral("^$") << QStringLiteral("gm") << QStringLiteral("\n\r\n\n");
    QTest::newRow("white space set") << QStringLiteral("\\s") << QStringLiteral("g")
                                     << QStringLiteral("a b\u00A0c\u3000d\uFEFFe\u0085f\tg\u2003h");
    // U+00A0 and U+FEFF are white space for \s, but U+0085 is not.
    QTest::newRow("not white space") << QStringLiteral("\\S+") << QStringLiteral("g") << QStringLiteral("ab\u00A0c\u0085d");
    QTest::newRow("class with not-space") << QStringLiteral("[\\S\\n]+") << QStringLiteral("g") << QStringLiteral("a b\nc\u00A0d");
    QTest::newRow("negated class with not-space") << QStringLiteral("[^\\S\\n]+") << QStringLiteral("g") << QStringLiteral("a \u00A0b\n\tc");
    // Without u, \w and \d are ASCII only: é and the Arabic digit do not match.
    QTest::newRow("ascii classes") << QStringLiteral("\\w+|\\d") << QStringLiteral("gi") << QStringLiteral("café ٣ x_1");
    QTest::newRow("ascii boundary") << QStringLiteral("\\b.") << QStringLiteral("g") << QStringLiteral("é a-b");
    QTest::newRow("not boundary") << QStringLiteral("\\B.") << QStringLiteral("g") << QStringLiteral("ab é");
    QTest::newRow("unicode case folding") << QStringLiteral("é+") << QStringLiteral("gi") << QStringLiteral("ÉéΣ");
    QTest::newRow("match anything class") << QStringLiteral("a[^]b") << QStringLiteral("g") << QStringLiteral("a\nb");
    QTest::newRow("empty class") << QStringLiteral("a[]|b") << QStringLiteral("g") << QStringLiteral("ab");
    QTest::newRow("legacy brace escape") << QStringLiteral("\\u{2}") << QStringLiteral("g") << QStringLiteral("uu u{2}");
    QTest::newRow("legacy property escape") << QStringLiteral("\\p{L}") << QStringLiteral("g") << QStringLiteral("p{L} a");
    QTest::newRow("property with u") << QStringLiteral("\\p{L}+") << QStringLiteral("gu") << QStringLiteral("ab 中文 1");
    QTest::newRow("legacy named reference") << QStringLiteral("\\k<a>") << QStringLiteral("g") << QStringLiteral("k<a>");
    QTest::newRow("named reference") << QStringLiteral("(?<a>x)\\k<a>") << QStringLiteral("g") << QStringLiteral("xx x");
    QTest::newRow("class escape range") << QStringLiteral("[\\d-z]+") << QStringLiteral("g") << QStringLiteral("1-z y");
    QTest::newRow("backreferences") << QStringLiteral("(a)\\1|\\2(b)") << QStringLiteral("g") << QStringLiteral("aa b");
    QTest::newRow("octal and digit escapes") << QStringLiteral("\\101\\8") << QStringLiteral("g") << QStringLiteral("A8");
    QTest::newRow("literal braces") << QStringLiteral("a{,2}}]") << QStringLiteral("g") << QStringLiteral("a{,2}}]");
    QTest::newRow("hex and control escapes") << QStringLiteral("\\x41\\cJ\\u0042") << QStringLiteral("g") << QStringLiteral("A\nB");
    // Without u, '.' matches each UTF-16 half of the emoji separately, giving two matches.
    QTest::newRow("lone surrogates") << QStringLiteral(".") << QStringLiteral("g") << QStringLiteral("😀");
    QTest::newRow("unicode empty steps") << QStringLiteral("") << QStringLiteral("gu") << QStringLiteral("😀a");
    QTest::newRow("unicode dot") << QStringLiteral(".") << QStringLiteral("gu") << QStringLiteral("😀a");
    // Empty flags mean no g, so only the first match is reported.
    QTest::newRow("first only") << QStringLiteral("\\d") << QString() << QStringLiteral("a1b2");
    QTest::newRow("sticky") << QStringLiteral("\\d") << QStringLiteral("gy") << QStringLiteral("12a3");
    QTest::newRow("lookbehind") << QStringLiteral("(?<=\\$)\\d+") << QStringLiteral("g") << QStringLiteral("$12 34 $5");
    QTest::newRow("escaped special") << QStringLiteral("\\/\\.\\#") << QStringLiteral("g") << QStringLiteral("/.#");
    QTest::newRow("literal specials") << QStringLiteral("# a") << QStringLiteral("g") << QStringLiteral("x# a");
}

void CodecsTest::regexLikeNode()
{
    if (nodePath().isEmpty()) QSKIP("node is not installed");
    QFETCH(QString, pattern);
    QFETCH(QString, flags);
    QFETCH(QString, text);
    QTemporaryDir dir;
    // The text goes through a file so node and the command line read exactly the same bytes.
    const QString file = writeTemp(dir, QStringLiteral("t.txt"), text.toUtf8());
    bool ok = false;
    const QByteArray expected = runNode(QString::fromUtf8(kNodeMatchAll), {pattern, flags, file}, &ok);
    QVERIFY(ok);
    // The kernel's JSON lines must equal those that `kNodeMatchAll` builds from node's results.
    // The "--" lets a pattern starting with '-' through as an argument.
    const CliResult r = runCli({QStringLiteral("regex"), QStringLiteral("--flags"), flags, QStringLiteral("--"), pattern, file});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.outText(), QString::fromUtf8(expected));
}

void CodecsTest::regexCaseFolding_data()
{
    // Expected "index:length" lists as node's matchAll gives them. Without u,
    // i compares upper-case forms and never maps a non-ASCII character to
    // ASCII (ſ, K stay apart from s, k); with u it compares simple case
    // foldings, also in \w, \b, properties, ranges and backreferences.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("long s without u") << QStringLiteral("s") << QStringLiteral("gi") << QStringLiteral("sS\u017f") << QStringLiteral("0:1,1:1");
    QTest::newRow("kelvin without u") << QStringLiteral("k") << QStringLiteral("gi") << QStringLiteral("kK\u212a") << QStringLiteral("0:1,1:1");
    QTest::newRow("kelvin with u") << QStringLiteral("k") << QStringLiteral("giu") << QStringLiteral("kK\u212a") << QStringLiteral("0:1,1:1,2:1");
    // The escape for the Kelvin sign matches only itself without u; case-insensitive matching does
    // not carry it over to k.
    QTest::newRow("kelvin escape without u") << QStringLiteral("\\u212A") << QStringLiteral("gi") << QStringLiteral("kK\u212a") << QStringLiteral("2:1");
    QTest::newRow("word class without u") << QStringLiteral("\\w") << QStringLiteral("gi") << QStringLiteral("s\u017f\u212ak") << QStringLiteral("0:1,3:1");
    QTest::newRow("word class with u") << QStringLiteral("\\w") << QStringLiteral("giu") << QStringLiteral("s\u017f\u212ak") << QStringLiteral("0:1,1:1,2:1,3:1");
    QTest::newRow("not word with u") << QStringLiteral("\\W") << QStringLiteral("giu") << QStringLiteral("s\u017f\u212ak") << QStringLiteral("");
    QTest::newRow("not word without u") << QStringLiteral("\\W") << QStringLiteral("gi") << QStringLiteral("s\u017f\u212ak") << QStringLiteral("1:1,2:1");
    // With u and i, the Kelvin sign folds to k and counts as a word character, so \b matches at
    // both of its sides.
    QTest::newRow("boundary with u") << QStringLiteral("\\b") << QStringLiteral("giu") << QStringLiteral("\u212a") << QStringLiteral("0:0,1:0");
    QTest::newRow("boundary without u") << QStringLiteral("\\b") << QStringLiteral("gi") << QStringLiteral("\u212a") << QStringLiteral("");
    QTest::newRow("property Lu with u") << QStringLiteral("\\p{Lu}") << QStringLiteral("giu") << QStringLiteral("\u017f\u212amM1") << QStringLiteral("0:1,1:1,2:1,3:1");
    QTest::newRow("property not Lu with u") << QStringLiteral("\\P{Lu}") << QStringLiteral("giu") << QStringLiteral("\u017f\u212amM1") << QStringLiteral("0:1,1:1,2:1,3:1,4:1");
    QTest::newRow("property Lu case-sensitive") << QStringLiteral("\\p{Lu}") << QStringLiteral("gu") << QStringLiteral("\u017f\u212amM1") << QStringLiteral("1:1,3:1");
    QTest::newRow("negated class without u") << QStringLiteral("[^k]") << QStringLiteral("gi") << QStringLiteral("kK\u212a") << QStringLiteral("2:1");
    QTest::newRow("negated class with u") << QStringLiteral("[^k]") << QStringLiteral("giu") << QStringLiteral("kK\u212a") << QStringLiteral("");
    // Without u, ſ and the Kelvin sign do not fold into a–z, so the match starts at index 2 and
    // takes the four letters "ABzZ".
    QTest::newRow("range without u") << QStringLiteral("[a-z]+") << QStringLiteral("gi") << QStringLiteral("\u017f\u212aABzZ") << QStringLiteral("2:4");
    // With u, they fold too, and one match covers all six characters.
    QTest::newRow("range with u") << QStringLiteral("[a-z]+") << QStringLiteral("giu") << QStringLiteral("\u017f\u212aABzZ") << QStringLiteral("0:6");
    QTest::newRow("backreference without u") << QStringLiteral("(k)\\1") << QStringLiteral("gi") << QStringLiteral("kK\u212akk\u212a") << QStringLiteral("0:2,3:2");
    QTest::newRow("backreference with u") << QStringLiteral("(k)\\1") << QStringLiteral("giu") << QStringLiteral("kK\u212akk\u212a") << QStringLiteral("0:2,2:2,4:2");
    QTest::newRow("named backreference") << QStringLiteral("(?<n>s)\\k<n>") << QStringLiteral("gi") << QStringLiteral("sSs\u017f") << QStringLiteral("0:2");
    // Upper-casing ß gives two letters, so the non-u i mode keeps it matching only itself.
    QTest::newRow("sharp s upper-cases to two letters") << QStringLiteral("\u00df") << QStringLiteral("gi") << QStringLiteral("\u00dfSS\u1e9e") << QStringLiteral("0:1");
    QTest::newRow("sharp s folds with u") << QStringLiteral("\u00df") << QStringLiteral("giu") << QStringLiteral("\u00df\u1e9e") << QStringLiteral("0:1,1:1");
    QTest::newRow("greek with ypogegrammeni") << QStringLiteral("\u1f80") << QStringLiteral("gi") << QStringLiteral("\u1f80\u1f88") << QStringLiteral("0:1");
    QTest::newRow("final sigma") << QStringLiteral("\u03c3+") << QStringLiteral("gi") << QStringLiteral("\u03a3\u03c3\u03c2") << QStringLiteral("0:3");
    QTest::newRow("iota forms") << QStringLiteral("\u1fbe") << QStringLiteral("gi") << QStringLiteral("\u03b9\u0399\u0345\u1fbe") << QStringLiteral("0:1,1:1,2:1,3:1");
    QTest::newRow("dotted capital I") << QStringLiteral("\u0130|i") << QStringLiteral("gi") << QStringLiteral("\u0130\u0131Ii") << QStringLiteral("0:1,2:1,3:1");
    // Astral characters are two code units each, so the matches are 0:2 and 2:2.
    QTest::newRow("astral pair folds with u") << QStringLiteral("\U00010400") << QStringLiteral("giu") << QStringLiteral("\U00010400\U00010428") << QStringLiteral("0:2,2:2");
    QTest::newRow("astral range folds with u") << QStringLiteral("[\U00010400-\U00010405]+") << QStringLiteral("giu") << QStringLiteral("\U00010428\U0001042d") << QStringLiteral("0:4");
    QTest::newRow("class with property and digits") << QStringLiteral("[\\p{Ll}\\d]+") << QStringLiteral("giu") << QStringLiteral("ABC12def") << QStringLiteral("0:8");
    // With u, a lone surrogate escape cannot match half of a pair; without u it matches the high
    // half at index 1.
    QTest::newRow("lone surrogate escape with u") << QStringLiteral("\\uD83D") << QStringLiteral("gu") << QStringLiteral("a\U0001f600") << QStringLiteral("");
    QTest::newRow("lone surrogate escape without u") << QStringLiteral("\\uD83D") << QStringLiteral("g") << QStringLiteral("a\U0001f600") << QStringLiteral("1:1");
    QTest::newRow("surrogate range with u") << QStringLiteral("[\\uD800-\\uDFFF]") << QStringLiteral("gu") << QStringLiteral("a\U0001f600b") << QStringLiteral("");
    QTest::newRow("whole plane with u") << QStringLiteral("[\\u0000-\\uFFFF]") << QStringLiteral("gu") << QStringLiteral("\U0001f600a") << QStringLiteral("2:1");
}

void CodecsTest::regexCaseFolding()
{
    QFETCH(QString, pattern);
    QFETCH(QString, flags);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    regex_tool::Flags f;
    // `parseFlags` must accept every flag string in the table before matching.
    QVERIFY(regex_tool::parseFlags(flags, f));
    const regex_tool::Result r = regex_tool::match(pattern, text, f);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QStringList found;
    // Each match is recorded as start and length, in code units.
    for (qsizetype m = 0; m < r.matchCount(); ++m) found << QStringLiteral("%1:%2").arg(r.start(m)).arg(r.end(m) - r.start(m));
    QCOMPARE(found.join(u','), expected);
}

void CodecsTest::regexErrors_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("open group") << QStringLiteral("(");
    QTest::newRow("open class") << QStringLiteral("[a");
    QTest::newRow("nothing to repeat") << QStringLiteral("*a");
    QTest::newRow("double quantifier") << QStringLiteral("a*+");
    QTest::newRow("trailing backslash") << QStringLiteral("a\\");
    QTest::newRow("range out of order") << QStringLiteral("[z-a]");
    // 100000 open groups must end in a compile error message, not a crash.
    QTest::newRow("long open pattern") << QString(100000, u'(');
}

void CodecsTest::regexErrors()
{
    QFETCH(QString, pattern);
    const regex_tool::Result r = regex_tool::match(pattern, QStringLiteral("abc"), regex_tool::Flags{});
    QVERIFY2(r.error.startsWith(QStringLiteral("正则表达式错误: ")), qPrintable(r.error));
    // There must be a message after the fixed prefix.
    QVERIFY(r.error.size() > QStringLiteral("正则表达式错误: ").size());
    QCOMPARE(r.matchCount(), 0);
}

void CodecsTest::regexBudget()
{
    // Many moderate calls add up: the run's budget ends them too.
    QString many;
    // 2000 pieces of "x", 20 letters a and "!". Each run of a's costs many steps before failing on
    // '!', none alone enough to stop the run.
    for (int i = 0; i < 2000; ++i) many += u'x' + QString(20, u'a') + u'!';
    // The fourth argument sets this run's budget to 50. The total across all start positions stops
    // the match.
    regex_tool::Result r = regex_tool::match(QStringLiteral("x|(a|aa)+b"), many, regex_tool::Flags{}, 50);
    QVERIFY(r.timedOut);
    // A benign megabyte finishes: 90000 words, each a match.
    r = regex_tool::match(QStringLiteral("\\w+"), QStringLiteral("abcdefghij ").repeated(90000), regex_tool::Flags{});
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.matchCount(), 90000);
    // A long pattern within the library's compiled size matches; one past it
    // is refused with the library's compile error: never a crash or a time-out.
    r = regex_tool::match(QString(30000, u'a'), QString(30001, u'a'), regex_tool::Flags{});
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.matchCount(), 1);
    r = regex_tool::match(QString(100000, u'a'), QString(100001, u'a'), regex_tool::Flags{});
    QVERIFY(!r.timedOut);
    uint32_t linkSize = 0;
    // The link size of the PCRE2 library this test uses decides whether a 100000-unit pattern fits
    // when compiled.
    pcre2_config(PCRE2_CONFIG_LINKSIZE, &linkSize);
    if (linkSize == 2) {  // compiled patterns up to 64 K code units, as most builds
        QCOMPARE(r.error, QStringLiteral("正则表达式错误: regular expression is too large"));
        QCOMPARE(r.matchCount(), 0);
    } else {
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.matchCount(), 1);
    }
}

void CodecsTest::regexRunawayStops_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    // Nested repetition before a failing '$' backtracks through every split of the 40 letters.
    QTest::newRow("nested repeat") << QStringLiteral("^(a+)+$") << QString(40, u'a') + u'!';
    // 3000 groups: every interpreted match copies huge backtracking frames.
    QTest::newRow("3000 empty groups") << QStringLiteral("()").repeated(3000) << QString(10000, u'a');
    // Each start position costs thousands of steps, below the per-position limit.
    QTest::newRow("alternations at every position") << QStringLiteral("(?:a|a)").repeated(16) + QStringLiteral("\\d")
                                                   << QString(100000, u'a');
    // Each start position scans the rest of the text three ways before failing on \d.
    QTest::newRow("repeats at every position") << QStringLiteral("\\w*\\w*\\w*\\d") << QString(100000, u'a');
}

void CodecsTest::regexRunawayStops()
{
    // A runaway run stops inside its match with the time-out message (within
    // about the one-second budget), never with "0 matches" or a partial list.
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    const regex_tool::Result r = regex_tool::match(pattern, text, regex_tool::Flags{});
    // A time-out must leave no partial matches, and must give the shared time-out message.
    QVERIFY(r.timedOut);
    QCOMPARE(r.error, regex_tool::timeoutMessage());
    QCOMPARE(r.matchCount(), 0);
}

void CodecsTest::regexMatchCap()
{
    // An empty match at every position of a megabyte: the first 100000 are kept.
    regex_tool::Result r = regex_tool::match(QStringLiteral("x*"), QString(1 << 20, u'y'), regex_tool::Flags{});
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QVERIFY(r.truncated);
    QCOMPARE(r.matchCount(), regex_tool::kMaxMatches);
    // Empty matches advance one position each, so the last one kept starts at kMaxMatches − 1.
    QCOMPARE(r.start(regex_tool::kMaxMatches - 1), int(regex_tool::kMaxMatches - 1));
    // The note names the count of matches kept, which here is 100000.
    QCOMPARE(regex_tool::truncatedNote(r.matchCount()), QStringLiteral("已显示前 100000 个匹配"));
    // Exactly as many as the cap: all of them, no note.
    r = regex_tool::match(QStringLiteral("y"), QString(regex_tool::kMaxMatches, u'y'), regex_tool::Flags{});
    QVERIFY(!r.truncated);
    QCOMPARE(r.matchCount(), regex_tool::kMaxMatches);
    // Many groups make each match large: fewer are kept.
    regex_tool::Flags f;
    // Each match stores 2 + 2 × 200 = 402 offsets for the whole match and its 200 groups. The
    // number kept is therefore kMaxStoredOffsets / 402, fewer than kMaxMatches.
    r = regex_tool::match(QStringLiteral("()").repeated(200), QString(30000, u'y'), f, 30000);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QVERIFY(r.truncated);
    QCOMPARE(r.matchCount(), regex_tool::kMaxStoredOffsets / (2 + 2 * 200));
    // Without g there is one match and nothing to cut.
    f.global = false;
    r = regex_tool::match(QStringLiteral("x*"), QString(1000, u'y'), f);
    QCOMPARE(r.matchCount(), 1);
    QVERIFY(!r.truncated);
}

void CodecsTest::regexCli()
{
    // A compile error exits with code 1 and the regex error under the program prefix.
    CliResult r = runCli({QStringLiteral("regex"), QStringLiteral("(")}, "x");
    QCOMPARE(r.code, 1);
    QVERIFY(r.errText().startsWith(QStringLiteral("tovik: 正则表达式错误: ")));
    r = runCli({QStringLiteral("regex"), QStringLiteral("^(a+)+$")}, QByteArray(40, 'a') + "!");
    QCOMPARE(r.code, 1);
    QCOMPARE(r.errText().trimmed(), QStringLiteral("tovik: ") + regex_tool::timeoutMessage());
    // A time-out writes nothing to standard output.
    QVERIFY(r.out.isEmpty());
    r = runCli({QStringLiteral("regex"), QStringLiteral("()").repeated(3000)}, QByteArray(10000, 'a'));
    QCOMPARE(r.code, 1);
    QCOMPARE(r.errText().trimmed(), QStringLiteral("tovik: ") + regex_tool::timeoutMessage());
    QVERIFY(r.out.isEmpty());
    // Past the cap: the first matches on standard output, the note on standard error.
    r = runCli({QStringLiteral("regex"), QStringLiteral("y")}, QByteArray(200000, 'y'));
    QCOMPARE(r.code, 0);
    // 200000 letters y give 200000 matches, but only 100000 lines are printed, the last one at
    // index 99999.
    QCOMPARE(r.out.count('\n'), regex_tool::kMaxMatches);
    QVERIFY(r.out.endsWith("{\"index\": 99999, \"match\": \"y\", \"groups\": []}\n"));
    QCOMPARE(r.errText().trimmed(), QStringLiteral("tovik: 已显示前 100000 个匹配"));
    // The unknown flag x is a usage error, code 2.
    r = runCli({QStringLiteral("regex"), QStringLiteral("--flags"), QStringLiteral("gx"), QStringLiteral("a")}, "a");
    QCOMPARE(r.code, 2);
    // A lone surrogate is written as an escape: the output is valid JSON in ASCII-safe form.
    r = runCli({QStringLiteral("regex"), QStringLiteral(".")}, "\xf0\x9f\x98\x80");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QByteArray("{\"index\": 0, \"match\": \"\\ud83d\", \"groups\": []}\n"
                               "{\"index\": 1, \"match\": \"\\ude00\", \"groups\": []}\n"));
    // A pattern that starts with "-" follows "--"; the final newline is part of the text.
    r = runCli({QStringLiteral("regex"), QStringLiteral("--"), QStringLiteral("-\\n$")}, "a-\n");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QByteArray("{\"index\": 1, \"match\": \"-\\n\", \"groups\": []}\n"));
}

// ---------------------------------------------------------------- obfuscator

void CodecsTest::obfuscateSteps()
{
    QRandomGenerator random(42);
    // The first option converts strings, the second renames, and the third adds dead code, as the
    // rows below show.
    const js_obfuscator::Options stringsOnly{true, false, false}, renameOnly{false, true, false};
    // 'Hi' becomes its character codes 72 and 105.
    QCOMPARE(js_obfuscator::obfuscate(QStringLiteral("var s = 'Hi';"), stringsOnly, random),
             QStringLiteral("var s = String.fromCharCode(72,105);"));
    // Escapes are resolved first ('\n' → 10), and the empty string becomes a call with no
    // arguments.
    QCOMPARE(js_obfuscator::obfuscate(QStringLiteral("x = '\\n' + \"it's\" + '';"), stringsOnly, random),
             QStringLiteral("x = String.fromCharCode(10) + String.fromCharCode(105,116,39,115) + String.fromCharCode();"));
    // The directive and the module name are left as strings, since turning them into calls would
    // change what they mean.
    QCOMPARE(js_obfuscator::obfuscate(QStringLiteral("'use strict';\nimport a from 'mod';"), stringsOnly, random),
             QStringLiteral("'use strict';\nimport a from 'mod';"));

    const QString renamed = js_obfuscator::obfuscate(QStringLiteral("let total = 1; total += 2;"), renameOnly, random);
    // The new name is an underscore and five characters from [_a-z], and both uses of the variable
    // get the same name.
    const QRegularExpression form(QStringLiteral("^let (_[_a-z]{5}) = 1; \\1 \\+= 2;$"));
    QVERIFY2(form.match(renamed).hasMatch(), qPrintable(renamed));
    // Declared twice, one new name; properties, keys, comments and strings keep the word.
    const QString twice = js_obfuscator::obfuscate(
        QStringLiteral("for (var i = 0;;) {} for (var i = 1;;) {} o.i = {i: 1}; // i\ns = 'i';"), renameOnly, random);
    const QRegularExpression twiceForm(
        QStringLiteral("^for \\(var (_[_a-z]{5}) = 0;;\\) \\{\\} for \\(var \\1 = 1;;\\) \\{\\} o\\.i = \\{i: 1\\}; // i\ns = 'i';$"));
    QVERIFY2(twiceForm.match(twice).hasMatch(), qPrintable(twice));
    // The generator is not reseeded: a second run draws other names.
    QVERIFY(js_obfuscator::obfuscate(QStringLiteral("let total = 1; total += 2;"), renameOnly, random) != renamed);
    // One seed, one output.
    QRandomGenerator a(5), b(5);
    const QString code = QStringLiteral("var x = 'a';\nx += 1;\nconsole.log(x);\n");
    // Two generators with the same seed give identical output, even with all three options on.
    QCOMPARE(js_obfuscator::obfuscate(code, {true, true, true}, a), js_obfuscator::obfuscate(code, {true, true, true}, b));
    // Unbalanced braces and unterminated literals: the code around them is
    // still worked on, and what cannot be read comes back as written.
    const QRegularExpression unbalanced(QStringLiteral("^\\}\\}\\} var _[_a-z]{5} = 1; \\{\\{\\{$"));
    // Unbalanced braces do not stop the renaming of the declaration between them.
    QVERIFY(unbalanced.match(js_obfuscator::obfuscate(QStringLiteral("}}} var a = 1; {{{"), {true, true, false}, random)).hasMatch());
    const QRegularExpression open(QStringLiteral("^var _[_a-z]{5} = 'open$"));
    // The unterminated string is left as written, while the name declared before it is still
    // renamed.
    QVERIFY(open.match(js_obfuscator::obfuscate(QStringLiteral("var s = 'open"), {true, true, false}, random)).hasMatch());
    for (const QString& asWritten : {QStringLiteral("x = `a ${ b"), QStringLiteral("))]]};")})
        QCOMPARE(js_obfuscator::obfuscate(asWritten, {true, true, false}, random), asWritten);
}

void CodecsTest::obfuscatedRunsAlike_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("seed");
    int i = 0;
    for (const char* p : kPrograms) {
        ++i;
        for (int seed : {1, 2, 3}) QTest::addRow("program %d seed %d", i, seed) << QString::fromUtf8(p) << seed;
    }
}

void CodecsTest::obfuscatedRunsAlike()
{
    if (nodePath().isEmpty()) QSKIP("node is not installed");
    QFETCH(QString, program);
    QFETCH(int, seed);
    // The seed fixes all random choices, so a failing row repeats exactly.
    QRandomGenerator random{quint32(seed)};
    const QString obfuscated = js_obfuscator::obfuscate(program, {true, true, true}, random);
    bool ok1 = false, ok2 = false;
    const QByteArray before = runNode(program, {}, &ok1);
    const QByteArray after = runNode(obfuscated, {}, &ok2);
    QVERIFY(ok1);
    QVERIFY2(ok2, qPrintable(obfuscated));
    QCOMPARE(after, before);
}

void CodecsTest::deadCodePlacement()
{
    QString code;
    // 400 one-line statements give many places where a snippet may go.
    for (int i = 0; i < 400; ++i) code += QStringLiteral("f(%1);\n").arg(i);
    code += QStringLiteral("if (a) {\n  g();\n} else {\n  h();\n}\nvar o = {\n  a: 1\n};\n");
    QRandomGenerator random(9);
    const QString out = js_obfuscator::obfuscate(code, {false, false, true}, random);
    const QStringList in = code.split(u'\n'), lines = out.split(u'\n');
    QStringList kept;
    int snippets = 0;
    for (const QString& l : lines) {
        // The four snippet shapes are recognized by how each line starts; every other line is kept
        // to compare with the input.
        if (l.startsWith(QStringLiteral("if(false)")) || l == QStringLiteral("void(0);") || l.startsWith(QStringLiteral("var _")) ||
            l.startsWith(QStringLiteral("try{}catch(")))
            ++snippets;
        else
            kept << l;
    }
    // With the snippets removed, the output is exactly the input, line by line.
    QCOMPARE(kept, in);  // no line changed or dropped
    // No snippet goes before the first line.
    QCOMPARE(lines.first(), in.first());
    // About 0.3 × 400 = 120 snippets are expected. 80 to 160 allows for the random choice with
    // this seed.
    QVERIFY2(snippets > 80 && snippets < 160, qPrintable(QString::number(snippets)));  // about 0.3 of 400
    // Never before "else" nor inside the object literal.
    QVERIFY(out.contains(QStringLiteral("\n} else {\n")));
    QVERIFY(out.contains(QStringLiteral("var o = {\n  a: 1\n};")));
}

void CodecsTest::obfuscateCli()
{
    const QByteArray code = "var greeting = 'hi';\nconsole.log(greeting);\n";
    // The same seed with dead code gives byte-identical output across two separate runs.
    const CliResult a = runCli({QStringLiteral("obfuscate"), QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("--dead-code")}, code);
    const CliResult b = runCli({QStringLiteral("obfuscate"), QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("--dead-code")}, code);
    QCOMPARE(a.code, 0);
    QCOMPARE(a.out, b.out);
    // With strings and renaming on by default, neither the variable name nor the string literal
    // survives.
    QVERIFY(!a.out.contains("greeting") && !a.out.contains("'hi'"));
    const CliResult plain = runCli({QStringLiteral("obfuscate"), QStringLiteral("--no-strings"), QStringLiteral("--no-rename")}, code);
    // With strings and renaming off and no dead code, the input comes back unchanged, with one
    // newline added.
    QCOMPARE(plain.out, code + "\n");
    // The `css` mode of the `minify` subcommand prints the minified rule followed by a newline.
    const CliResult minified = runCli({QStringLiteral("minify"), QStringLiteral("css")}, "a { color: red; }");
    QCOMPARE(minified.out, QByteArray("a{color:red}\n"));
}

QTEST_GUILESS_MAIN(CodecsTest)
#include "test_dev_kernels.moc"
