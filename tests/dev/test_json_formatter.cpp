/*
 * Checks the JSON formatter's format, compress and validate modes against a table of documents and
 * exact error descriptions, then against its command-line front end. Each document runs once in
 * memory through run with a string_view, and again streamed through PieceSource and StringSink
 * with the input cut at every possible point; both runs must give the same text. outcome turns
 * success and failure into one string, so each comparison checks either text or an error. Further
 * cases cover very deep nesting, multi-megabyte documents, QIODevice adapters, the output byte
 * cap, the trimming text helpers, and CLI exit codes and file reading through runCli.
 */
#include "logic/dev/json_formatter.h"
#include <QBuffer>
#include "CliRunner.h"
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

using json_formatter::Mode;

namespace {

// Hands out the input in pieces: first `split` bytes, then the rest in reads of at most `step`.
class PieceSource : public json_formatter::Source {
public:
    // A split of zero makes every read, the first included, use step.
    PieceSource(const QByteArray& data, std::size_t split, std::size_t step) : data_(data), split_(split), step_(step) {}
    std::ptrdiff_t read(char* buffer, std::size_t capacity) override
    {
        const std::size_t left = std::size_t(data_.size()) - pos_;
        // Example: with 10 bytes, split 4 and step 3, reads give 4, 3 and 3 bytes. A capacity
        // smaller than the split only shortens one read, and the next call carries on toward the
        // split.
        std::size_t n = pos_ < split_ ? split_ - pos_ : step_;
        // Once pos_ reaches the end, left is 0 and read returns 0 from then on. n never exceeds
        // the caller's capacity.
        n = std::min({n, left, capacity});
        std::memcpy(buffer, data_.constData() + pos_, n);
        pos_ += n;
        return std::ptrdiff_t(n);
    }

private:
    QByteArray data_;
    std::size_t pos_ = 0, split_, step_;
};
// Appends everything written to text and never reports a write failure.
class StringSink : public json_formatter::Sink {
public:
    bool write(const char* data, std::size_t size) override
    {
        text.append(data, size);
        return true;
    }
    std::string text;
};

// The printed text, or "ERROR " + the error description.
QString outcome(const json_formatter::Result& r, const std::string& out)
{
    // On failure the output argument is ignored, so partial text never reaches a comparison.
    if (!r) return QStringLiteral("ERROR ") + QString::fromStdString(r.error.describe());
    return QString::fromStdString(out);
}
// Passes the whole input as one string_view to the in-memory overload of run.
QString inMemory(Mode mode, const QByteArray& in)
{
    std::string out;
    const json_formatter::Result r = json_formatter::run(mode, std::string_view(in.constData(), std::size_t(in.size())), out);
    return outcome(r, out);
}
// Same run through the streaming overload, with the source handing out the input in the pieces
// that split and step describe.
QString streamed(Mode mode, const QByteArray& in, std::size_t split, std::size_t step)
{
    PieceSource source(in, split, step);
    StringSink sink;
    const json_formatter::Result r = json_formatter::run(mode, source, sink);
    return outcome(r, r ? sink.text : std::string());
}

// depth opening brackets, followed by as many closing ones when closed is true; nested(3, true) is
// "[[[]]]".
QByteArray nested(int depth, bool closed)
{
    return QByteArray(depth, '[') + (closed ? QByteArray(depth, ']') : QByteArray());
}


}  // namespace

class JsonFormatTest : public QObject {
    Q_OBJECT
private slots:
    void documents_data();
    void documents();
    void deepNesting();
    void largeDocumentStreamsLikeInMemory();
    void ioDeviceStreams();
    void outputCap();
    void textSteps();
    void cliExitCodes_data();
    void cliExitCodes();
    void cliReadsFiles();
};

// One table: input, formatted text, compressed text. An expected "ERROR ..." is
// the error description all three operations give (validate then fails too).
void JsonFormatTest::documents_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("formatted");
    QTest::addColumn<QString>("compressed");

    QTest::newRow("members in document order, empty array")
        << QByteArray(R"({"b":1,"a":[]})") << QStringLiteral("{\n  \"b\": 1,\n  \"a\": []\n}")
        << QStringLiteral(R"({"b":1,"a":[]})");
    QTest::newRow("blank lines and spaces around the document")
        << QByteArray("\n\n  \t{ \"b\" : 1 }\r\n\n") << QStringLiteral("{\n  \"b\": 1\n}") << QStringLiteral(R"({"b":1})");
    QTest::newRow("nesting and empty containers")
        << QByteArray(R"([[],{},[1,[2]],{"k":{"x":null}}])")
        << QStringLiteral("[\n  [],\n  {},\n  [\n    1,\n    [\n      2\n    ]\n  ],\n  {\n    \"k\": {\n      \"x\": null\n"
                          "    }\n  }\n]")
        << QStringLiteral(R"([[],{},[1,[2]],{"k":{"x":null}}])");
    // Numbers keep their source spelling, so the exponent case, -0.0 and values beyond double
    // range come out as written.
    QTest::newRow("numbers exactly as written")
        << QByteArray("[1E2, -0.0, 123456789012345678901234567890, 1e400, -1.5e-7, 0, 2E+3]")
        << QStringLiteral("[\n  1E2,\n  -0.0,\n  123456789012345678901234567890,\n  1e400,\n  -1.5e-7,\n  0,\n  2E+3\n]")
        << QStringLiteral("[1E2,-0.0,123456789012345678901234567890,1e400,-1.5e-7,0,2E+3]");
    QTest::newRow("top-level scalars") << QByteArray(" 1e400 ") << QStringLiteral("1e400") << QStringLiteral("1e400");
    QTest::newRow("literals") << QByteArray("[true,false,null]") << QStringLiteral("[\n  true,\n  false,\n  null\n]")
                              << QStringLiteral("[true,false,null]");
    QTest::newRow("duplicate keys kept")
        << QByteArray(R"({"a":1,"a":2})") << QStringLiteral("{\n  \"a\": 1,\n  \"a\": 2\n}") << QStringLiteral(R"({"a":1,"a":2})");
    QTest::newRow("unicode escapes decoded, solidus unescaped")
        << QByteArray(R"("\u4e2d\u6587\/\u0041")") << QStringLiteral("\"中文/A\"") << QStringLiteral("\"中文/A\"");
    QTest::newRow("surrogate pair escape") << QByteArray(R"(["\ud83d\ude00","\uD834\uDD1E"])")
                                           << QStringLiteral("[\n  \"😀\",\n  \"𝄞\"\n]") << QStringLiteral("[\"😀\",\"𝄞\"]");
    QTest::newRow("control characters, quote and backslash stay escaped")
        << QByteArray(R"("\u0008\u000c\u000A\u000d\u0009\u0001\u001F\u0022\u005c\b\"\\")")
        << QStringLiteral(R"("\b\f\n\r\t\u0001\u001f\"\\\b\"\\")") << QStringLiteral(R"("\b\f\n\r\t\u0001\u001f\"\\\b\"\\")");
    QTest::newRow("non-ASCII written unchanged")
        << QByteArray(R"({"名字":"中文 é 😀 \u00e9"})") << QStringLiteral("{\n  \"名字\": \"中文 é 😀 é\"\n}")
        << QStringLiteral(R"({"名字":"中文 é 😀 é"})");
    QTest::newRow("byte-order mark skipped") << QByteArray("\xEF\xBB\xBF[]") << QStringLiteral("[]") << QStringLiteral("[]");

    // Adds an error row that expects the same "ERROR " text from format and compress; documents()
    // also expects it from validate.
    auto error = [](const char* name, const QByteArray& input, const char* description) {
        const QString e = QStringLiteral("ERROR ") + QString::fromUtf8(description);
        QTest::newRow(name) << input << e << e;
    };
    error("empty input", "", "输入为空");
    error("white space only", " \n\t\r\n ", "输入为空");
    // The end-of-input position is just past the last character: "[1,2" has four characters, so
    // column 5.
    error("unterminated array", "[1,2", "第 1 行第 5 列: 输入意外结束，缺少 ']'");
    // Trailing blank lines do not move the end-of-input position off the last line with content.
    error("unterminated array, trailing blank lines", "[1,2\n\n", "第 1 行第 5 列: 输入意外结束，缺少 ']'");
    error("unterminated object", "{\"a\":1", "第 1 行第 7 列: 输入意外结束，缺少 '}'");
    error("position on line 3", "{\n  \"a\": [1,\n    2 3]\n}", "第 3 行第 7 列: 缺少 ',' 或 ']'，却遇到 '3'");
    // Columns count characters, not bytes. The two Han characters and the emoji take columns 3 to
    // 5, so after the quote, comma and space the x is column 9.
    error("columns count characters", "[\"中文😀\", x]", "第 1 行第 9 列: 此处应为值，却遇到 'x'");
    error("CRLF line breaks", "[1,\r\n2,\r\n]", "第 3 行第 1 列: 数组末尾不能有多余的 ','");
    error("mismatched bracket", "[1}", "第 1 行第 3 列: 缺少 ',' 或 ']'，却遇到 '}'");
    error("trailing comma in object", "{\"a\":1,}", "第 1 行第 8 列: 对象末尾不能有多余的 ','");
    error("single quotes", "{'a':1}", "第 1 行第 2 列: 此处应为用双引号括起的键名，却遇到单引号 '（JSON 字符串须用双引号）");
    error("missing colon", "{\"a\" 1}", "第 1 行第 6 列: 键名后缺少 ':'，却遇到 '1'");
    error("missing value", "{\"a\":}", "第 1 行第 6 列: 此处应为值，却遇到 '}'");
    // Only white space may follow the single top-level value.
    error("trailing garbage", "{} {}", "第 1 行第 4 列: JSON 值结束后不应再有内容，却遇到 '{'");
    error("two documents on two lines", "1\n2", "第 2 行第 1 列: JSON 值结束后不应再有内容，却遇到 '2'");
    // Surrogate errors point at the backslash of the offending escape: here column 3, after the
    // bracket and the quote.
    error("lone high surrogate", R"(["\ud800"])", "第 1 行第 3 列: 孤立的代理项转义 \\ud800，后面缺少配对的 \\uDC00-\\uDFFF");
    error("high surrogate before a letter", R"("\uD83D\u0041")", "第 1 行第 2 列: 孤立的代理项转义 \\uD83D，后面缺少配对的 \\uDC00-\\uDFFF");
    error("lone low surrogate", R"("ab\uDE00")", "第 1 行第 4 列: 孤立的代理项转义 \\uDE00，前面缺少配对的 \\uD800-\\uDBFF");
    error("invalid UTF-8 byte", "[\"a\xFF\"]", "第 1 行第 4 列: 无效的 UTF-8 字节 0xFF");
    // Overlong forms, UTF-8-encoded surrogates and code points above U+10FFFF are all reported at
    // their lead byte.
    error("overlong UTF-8", "\"\xC0\xAF\"", "第 1 行第 2 列: 无效的 UTF-8 字节 0xC0");
    error("UTF-8 encoded surrogate", "\"\xED\xA0\x80\"", "第 1 行第 2 列: 无效的 UTF-8 字节 0xED");
    error("UTF-8 above U+10FFFF", "\"\xF4\x90\x80\x80\"", "第 1 行第 2 列: 无效的 UTF-8 字节 0xF4");
    // A multi-byte sequence cut off by the end of input is reported at its lead byte, with an
    // extra note in the message.
    error("UTF-8 cut off at the end", "\"\xE4\xB8", "第 1 行第 2 列: 无效的 UTF-8 字节 0xE4（字符不完整）");
    error("invalid UTF-8 outside strings", "\xFF", "第 1 行第 1 列: 此处应为值，却遇到 无效的 UTF-8 字节 0xFF");
    error("raw tab in string", "\"a\tb\"", "第 1 行第 3 列: 字符串中不能直接出现控制字符 U+0009，须写作转义序列");
    // The unescaped line feed is reported at its own position, column 5, with a message of its
    // own.
    error("raw line break in string", "[\"ab\n]", "第 1 行第 5 列: 字符串中出现未转义的换行（字符串可能缺少结尾的 '\"'）");
    error("unterminated string", "\"abc", "第 1 行第 5 列: 输入意外结束，字符串缺少结尾的 '\"'");
    error("unknown escape", R"("\x")", "第 1 行第 2 列: 无效的转义序列 '\\x'");
    error("short unicode escape", R"("\u12G4")", "第 1 行第 2 列: \\u 后需要 4 位十六进制数字");
    // Number errors sit at the character that breaks the grammar: the 0 of 01 at column 2, the end
    // after a lone '-', the 'e' in 1.e5 and the ']' in [1e+].
    error("leading zero", "[01]", "第 1 行第 2 列: 数字不能有前导零");
    error("lone minus", "-", "第 1 行第 2 列: '-' 后需要数字");
    error("minus before a letter", "-a", "第 1 行第 2 列: '-' 后需要数字");
    error("fraction without digits", "1.e5", "第 1 行第 3 列: 小数点后需要数字");
    error("exponent without digits", "[1e+]", "第 1 行第 5 列: 指数部分需要数字");
    error("plus sign", "+1", "第 1 行第 1 列: 此处应为值，却遇到 '+'");
    // A word starting with t, f or n that does not spell the literal is reported at its first
    // letter. Other letters, such as the capital T, are not the start of a value at all.
    error("misspelt literal", "[tru]", "第 1 行第 2 列: 无效的字面量，应为 true");
    error("capitalised literal", "True", "第 1 行第 1 列: 此处应为值，却遇到 'T'");
    error("cut-off literal", "nul", "第 1 行第 1 列: 无效的字面量，应为 null");
}
void JsonFormatTest::documents()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, formatted);
    QFETCH(QString, compressed);
    QCOMPARE(inMemory(Mode::Format, input), formatted);
    QCOMPARE(inMemory(Mode::Compress, input), compressed);
    const QString verdict = inMemory(Mode::Validate, input);
    // Validate gives an empty string on success and otherwise the same error text as the other
    // modes.
    QCOMPARE(verdict, compressed.startsWith(QStringLiteral("ERROR ")) ? compressed : QString());
    // Compressing the output again gives the same compact text back.
    if (!compressed.startsWith(QStringLiteral("ERROR "))) {
        QCOMPARE(inMemory(Mode::Compress, formatted.toUtf8()), compressed);
        // Formatting the compact form reproduces the indented text, so the two modes agree on
        // every valid row.
        QCOMPARE(inMemory(Mode::Format, compressed.toUtf8()), formatted);
    }
    // Streaming gives the same result wherever the input is cut into pieces.
    if (input.size() < 200) {
        // Tries every split from 0 to the input size. Format reads the rest in one large piece,
        // while compress reads it three bytes at a time, so cuts land inside strings, escapes,
        // numbers and multi-byte characters. The size limit keeps this loop short, since it
        // reparses the whole input once per split.
        for (qsizetype split = 0; split <= input.size(); ++split) {
            QCOMPARE(streamed(Mode::Format, input, std::size_t(split), 1 << 20), formatted);
            QCOMPARE(streamed(Mode::Compress, input, std::size_t(split), 3), compressed);
        }
    }
}

void JsonFormatTest::deepNesting()
{
    // 100000 levels must pass compress and validate, both in memory and streamed, so depth alone
    // does not fail those modes.
    const QByteArray deep = nested(100000, true);
    QCOMPARE(inMemory(Mode::Compress, deep), QString::fromLatin1(deep));
    QCOMPARE(inMemory(Mode::Validate, deep), QString());
    QCOMPARE(streamed(Mode::Compress, deep, 70001, 4096), QString::fromLatin1(deep));
    // The unclosed form ends at column 100001, just past the last bracket. This still holds when
    // it is streamed in 7-byte pieces after a split at 99999.
    const QString unclosed = QStringLiteral("ERROR 第 1 行第 100001 列: 输入意外结束，缺少 ']'");
    QCOMPARE(inMemory(Mode::Validate, nested(100000, false)), unclosed);
    QCOMPARE(streamed(Mode::Compress, nested(100000, false), 99999, 7), unclosed);
    // Indented output grows with the square of the depth: refused beyond the limit.
    QCOMPARE(inMemory(Mode::Format, deep), QStringLiteral("ERROR 第 1 行第 1001 列: 嵌套超过 1000 层，无法缩进输出"));
    // At exactly 1000 levels format succeeds. That gives 1000 opening lines, the last being "[]"
    // indented by 2 × 999 spaces, plus 999 closing lines, so 1999 lines in all.
    const QString atLimit = inMemory(Mode::Format, nested(1000, true));
    const QStringList lines = atLimit.split(u'\n');
    QCOMPARE(lines.size(), 1999);
    QCOMPARE(lines[999], QString(2 * 999, u' ') + QStringLiteral("[]"));
    QCOMPARE(lines.last(), QStringLiteral("]"));
}

// Documents larger than the streaming buffer, with a string much longer than it.
void JsonFormatTest::largeDocumentStreamsLikeInMemory()
{
    // 40000 objects with escapes and non-ASCII text, then a string of 3 << 20 (3145728) x
    // characters ending in an escape, then the closing bracket.
    QByteArray doc = "[";
    for (int i = 0; i < 40000; ++i)
        doc += QByteArray(R"({"id":)") + QByteArray::number(i) + R"(,"name":"名字\u00e9\n","tags":[1.5e3,true,null]},)";
    doc += '"' + QByteArray(3 << 20, 'x') + R"(\u4e2d")" + "]";
    // The in-memory result is the reference that each streamed run, with its own split and step,
    // must match.
    const QString expected = inMemory(Mode::Format, doc);
    QVERIFY(expected.startsWith(QStringLiteral("[\n  {\n    \"id\": 0,\n    \"name\": \"名字é\\n\",")));
    QCOMPARE(streamed(Mode::Format, doc, 0, 1 << 20), expected);
    QCOMPARE(streamed(Mode::Format, doc, 12345, 65536), expected);
    QCOMPARE(streamed(Mode::Compress, doc, 0, 100000), inMemory(Mode::Compress, doc));

    // An error far into the stream still names its line and column.
    QByteArray broken = QByteArray(2 << 20, ' ') + "\n\n[" + QByteArray(3 << 20, '1') + ",]";
    QCOMPARE(streamed(Mode::Validate, broken, 0, 1 << 20),
             QStringLiteral("ERROR 第 3 行第 %1 列: 数组末尾不能有多余的 ','").arg((3 << 20) + 3));
    QCOMPARE(streamed(Mode::Validate, broken, 0, 1 << 20), inMemory(Mode::Validate, broken));
}

void JsonFormatTest::ioDeviceStreams()
{
    QBuffer in;
    in.setData(R"({"a":[1,2]})");
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The adapters wrap already opened QBuffer devices. The formatted text ends up in out's data.
    json_formatter::IODeviceSource source(&in);
    json_formatter::IODeviceSink sink(&out);
    QVERIFY(json_formatter::run(Mode::Format, source, sink));
    QCOMPARE(out.data(), QByteArray("{\n  \"a\": [\n    1,\n    2\n  ]\n}"));
}

void JsonFormatTest::outputCap()
{
    std::string out;
    json_formatter::Options options;
    options.maxOutputBytes = 1000;
    const QByteArray doc = "[" + QByteArray(2000, '1') + "]";
    // A 2002-byte array run against a 1000-byte cap fails with TooLarge and leaves out empty, so
    // no partial output is written.
    const json_formatter::Result r = json_formatter::run(Mode::Format, std::string_view(doc.constData(), size_t(doc.size())), out, options);
    QVERIFY(!r);
    QCOMPARE(r.error.kind, json_formatter::Error::Kind::TooLarge);
    QVERIFY(out.empty());
    // The first 900 bytes are '[' and 899 digits with no closing bracket, so this compress run is
    // also expected to fail.
    QVERIFY(!json_formatter::run(Mode::Compress, std::string_view(doc.constData(), 900), out, options));
}

// The screen's worker steps trim the text but keep positions in the untrimmed text.
void JsonFormatTest::textSteps()
{
    QCOMPARE(json_formatter::formatText(QStringLiteral("\n\n  {\"b\":1,\"a\":[]}  \n")), QStringLiteral("{\n  \"b\": 1,\n  \"a\": []\n}"));
    // U+3000 and U+00A0 around the text count as blank and are trimmed before compressing.
    QCOMPARE(json_formatter::compressText(QStringLiteral("\u3000[ 1 , \"中\" ]\u00a0")), QStringLiteral("[1,\"中\"]"));
    QCOMPARE(json_formatter::validateText(QStringLiteral("[1]")), QStringLiteral("✓ JSON 格式正确"));
    QCOMPARE(json_formatter::validateText(QStringLiteral("\n\n  [1,\n2")),
             QStringLiteral("✗ JSON 格式错误:\n第 4 行第 2 列: 输入意外结束，缺少 ']'"));
    // The two leading spaces put the x at column 4.
    QCOMPARE(json_formatter::validateText(QStringLiteral("  [x]")), QStringLiteral("✗ JSON 格式错误:\n第 1 行第 4 列: 此处应为值，却遇到 'x'"));
    // formatText reports failure by throwing FormatError, whose what() holds the located
    // description.
    try {
        json_formatter::formatText(QStringLiteral("{\"a\":"));
        QFAIL("no exception");
    } catch (const json_formatter::FormatError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("第 1 行第 6 列: 输入意外结束，此处应为值"));
    }
    // With 4 as the second argument, compressing this valid seven-character array is expected to
    // throw FormatError.
    QVERIFY_THROWS_EXCEPTION(json_formatter::FormatError, json_formatter::compressText(QStringLiteral("[1,2,3]"), 4));
}

void JsonFormatTest::cliExitCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    // Exit code 0 means success, 1 a document that fails, and 2 a usage or file problem. Printed
    // results end with a line feed.
    QTest::newRow("format stdin") << QStringList{"json", "format"} << QByteArray(R"({"b":1,"a":[]})") << 0
                                  << QByteArray("{\n  \"b\": 1,\n  \"a\": []\n}\n") << QByteArray();
    QTest::newRow("compress dash") << QStringList{"json", "compress", "-"} << QByteArray("[ 1 ,\n 2 ]\n") << 0
                                   << QByteArray("[1,2]\n") << QByteArray();
    QTest::newRow("validate ok") << QStringList{"json", "validate"} << QByteArray("{}") << 0
                                 << QByteArray("✓ JSON 格式正确\n") << QByteArray();
    QTest::newRow("validate invalid") << QStringList{"json", "validate"} << QByteArray("[1,2") << 1 << QByteArray()
                                      << QByteArray("✗ JSON 格式错误:\n第 1 行第 5 列: 输入意外结束，缺少 ']'\n");
    QTest::newRow("format invalid") << QStringList{"json", "format"} << QByteArray("{\"a\" 1}") << 1 << QByteArray()
                                    << QByteArray("格式化失败: 第 1 行第 6 列: 键名后缺少 ':'，却遇到 '1'\n");
    // An error near the end of a long document: none of the output made before it is written.
    QTest::newRow("format fails late") << QStringList{"json", "format"} << "[" + QByteArray(400000, '1').replace("1", "1,") + "x]"
                                       << 1 << QByteArray() << QByteArray();
    QTest::newRow("compress empty") << QStringList{"json", "compress"} << QByteArray("\n \n") << 1 << QByteArray()
                                    << QByteArray("压缩失败: 输入为空\n");
    // A path that cannot be opened exits with 2, and the message names that path.
    QTest::newRow("missing file") << QStringList{"json", "format", "/nonexistent/x.json"} << QByteArray() << 2
                                  << QByteArray() << QByteArray("tovik: 无法打开文件 '/nonexistent/x.json': 文件不存在\n");
    QTest::newRow("no action") << QStringList{"json"} << QByteArray() << 2 << QByteArray() << QByteArray();
    QTest::newRow("unknown action") << QStringList{"json", "pretty"} << QByteArray() << 2 << QByteArray() << QByteArray();
    QTest::newRow("two files") << QStringList{"json", "format", "a", "b"} << QByteArray() << 2 << QByteArray() << QByteArray();
}
void JsonFormatTest::cliExitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, code);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const CliResult r = runCli(args, input);
    QCOMPARE(r.code, code);
    QCOMPARE(r.out, out);
    // An empty expected err only requires stderr to be empty exactly when the run succeeds.
    if (err.isEmpty())
        QCOMPARE(r.err.isEmpty(), code == 0);
    else
        QCOMPARE(r.err, err);
}

void JsonFormatTest::cliReadsFiles()
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("doc.json")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file starts with a UTF-8 byte-order mark and ends with a line feed; both must be
    // accepted when reading from a path.
    f.write("\xEF\xBB\xBF{\"k\":[1E2,\"\\u4e2d\"]}\n");
    f.close();
    const CliResult r = runCli({"json", "format", f.fileName()});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QByteArray("{\n  \"k\": [\n    1E2,\n    \"中\"\n  ]\n}\n"));
    // Giving a directory instead of a file exits with 2, and the message mentions the directory.
    const CliResult d = runCli({"json", "validate", dir.path()});
    QCOMPARE(d.code, 2);
    QVERIFY(d.err.contains("目录"));
}

// No widgets are needed, so the runner uses a non-GUI application object.
QTEST_GUILESS_MAIN(JsonFormatTest)
#include "test_json_formatter.moc"
