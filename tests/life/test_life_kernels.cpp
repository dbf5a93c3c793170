/*
 * Unit tests for the parsing and formatting kernels behind the everyday-information tools, plus
 * two command-line calculators run through verifyCli. Most cases are table-driven: a `_data` slot
 * adds columns and named rows, and the same-named slot fetches one row per run and compares the
 * kernel's output with it. Fixture pages and feeds come from life_fixtures.h under the daily
 * namespace. Kernels are handed a status, raw body bytes and a content type. The tests pin both
 * the success values and the exact Chinese error text returned for malformed, hostile or
 * out-of-range input.
 */
#include "logic/life/shelf_life.h"
#include "logic/life/bmi_calculator.h"
#include "CliRunner.h"
#include "life_fixtures.h"
#include "logic/life/car_info.h"
#include "logic/life/earthquake_info.h"
#include "logic/life/gold_price.h"
#include "logic/life/history_today.h"
#include "logic/life/oil_price.h"
#include "logic/shared/page_text.h"
#include "logic/shared/safe_json.h"
#include "logic/life/qq_avatar.h"
#include "logic/life/train_query.h"
#include "logic/life/weather.h"
#include <QUrlQuery>
#include <QtTest>
#include <nlohmann/json.hpp>

// QTEST_GUILESS_MAIN runs each private slot as one test function, and a slot named X_data runs
// before X to supply its rows.
class TestLifeKernels : public QObject {
    Q_OBJECT
private slots:
    void bmi_data();
    void bmi();
    void foodSearch();
    void expiry_data();
    void expiry();
    void calculatorsCli_data();
    void calculatorsCli();
    void pageCharset_data();
    void pageCharset();
    void jsonTextForms();
    void safeJsonBounds_data();
    void safeJsonBounds();
    void wholeNumbers();
    void hostileReplies_data();
    void hostileReplies();
    void weatherReply_data();
    void weatherReply();
    void weatherIcon_data();
    void weatherIcon();
    void sgeQuotes();
    void recycleCandidates();
    void recycleArticle_data();
    void recycleArticle();
    void retailPrices();
    void announcement();
    void announcementSummary_data();
    void announcementSummary();
    void stationTable();
    void leftTicketRows();
    void searchAndStops();
    void trainRequests();
    void quakeFeed();
    void quakeFeedErrors_data();
    void quakeFeedErrors();
    void timeAgo_data();
    void timeAgo();
    void historyFeed();
    void historyFeedErrors_data();
    void historyFeedErrors();
    void carRows();
    void qqProfile();
    void qqAddress();
};

using nlohmann::ordered_json;


// Each row gives raw bytes, a Content-Type header value and the exact text pageText must return.
// Together the rows fix the precedence: a header charset wins over a meta declaration, a meta
// charset or http-equiv is used when no header charset is given, a UTF-8 BOM is stripped, an
// unknown charset falls back to UTF-8, and undecodable bytes become U+FFFD. The meta tag itself
// stays in the returned text.
void TestLifeKernels::pageCharset_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("text");
    const QByteArray gbk("\xD6\xD0\xCE\xC4");  // 中文 in GBK
    QTest::newRow("utf-8 default") << QByteArray("中文") << QByteArray("text/html") << QStringLiteral("中文");
    // The content type is empty here, so the BOM alone must select UTF-8 and must not appear in
    // the result.
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF中文") << QByteArray() << QStringLiteral("中文");
    QTest::newRow("gbk header") << gbk << QByteArray("text/html; charset=GBK") << QStringLiteral("中文");
    QTest::newRow("gb2312 quoted header") << gbk << QByteArray("text/html;charset=\"gb2312\"") << QStringLiteral("中文");
    QTest::newRow("meta charset") << QByteArray("<meta charset=\"gbk\">" + gbk) << QByteArray("text/html")
                                  << QStringLiteral("<meta charset=\"gbk\">中文");
    // The tag is written in upper case, and the header is empty, so the charset inside the content
    // attribute has to be found regardless of tag case.
    QTest::newRow("http-equiv") << QByteArray("<META http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">" + gbk)
                                << QByteArray() << QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">中文");
    QTest::newRow("header beats meta") << QByteArray("<meta charset=\"gbk\">中文") << QByteArray("text/html; charset=utf-8")
                                       << QStringLiteral("<meta charset=\"gbk\">中文");
    // 1100 spaces push the meta tag far into the page, and the trailing 中 is UTF-8 source bytes,
    // so the row only passes if that late meta charset was not applied.
    const QByteArray pad(1100, ' ');
    QTest::newRow("meta past 1024 bytes ignored") << QByteArray(pad + "<meta charset=gbk>中")
                                                  << QByteArray() << QString(QString(pad) + QStringLiteral("<meta charset=gbk>中"));
    // The valid pair must still decode, and the one bad trailing byte must become exactly one
    // replacement character rather than failing the whole page.
    QTest::newRow("bad gbk bytes") << QByteArray("\xD6\xD0\xFF") << QByteArray("text/plain; charset=gbk")
                                   << QStringLiteral("中\uFFFD");
    QTest::newRow("bad utf-8 bytes") << QByteArray("a\xFF" "b") << QByteArray() << QStringLiteral("a\uFFFDb");
    // An unrecognised charset name is not an error: the bytes are read as UTF-8.
    QTest::newRow("unknown charset reads utf-8") << QByteArray("中") << QByteArray("text/html; charset=no-such")
                                                 << QStringLiteral("中");
}

// The comparison is exact, so a stray BOM, a changed meta tag or an extra replacement character
// fails the row.
void TestLifeKernels::pageCharset()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, text);
    QCOMPARE(page_text::pageText(bytes, contentType), text);
}

// jsonText returns an optional QString: numbers, booleans and strings become text, null gives no
// value, and arrays or objects throw safe_json::NotText instead of being serialised.
void TestLifeKernels::jsonTextForms()
{
    const ordered_json doc = ordered_json::parse(R"({"i":25,"f":25.5,"t":true,"n":null,"s":"x","a":[1]})");
    QCOMPARE(*page_text::jsonText(doc["i"]), QStringLiteral("25"));
    // A float keeps its fraction, while the integer 25 above prints without a decimal point.
    QCOMPARE(*page_text::jsonText(doc["f"]), QStringLiteral("25.5"));
    QCOMPARE(*page_text::jsonText(doc["t"]), QStringLiteral("true"));
    // Containers are never written out where text is expected.
    QVERIFY_THROWS_EXCEPTION(safe_json::NotText, page_text::jsonText(doc["a"]));
    // A very large double prints in exponent form, 1e+300, not as a long digit string.
    QCOMPARE(*page_text::jsonText(ordered_json(1e300)), QStringLiteral("1e+300"));
    QVERIFY(!page_text::jsonText(doc["n"]));
    // A null key is absent, so the next key wins.
    QCOMPARE(page_text::firstText(doc, {"n", "s"}, QStringLiteral("-")), QStringLiteral("x"));
    // On a value that is not an object, here an empty array, firstText finds no key and returns
    // the fallback it was given.
    QCOMPARE(page_text::firstText(ordered_json::array(), {"s"}, QStringLiteral("-")), QStringLiteral("-"));
    // parseJson reports truncated input as an empty optional rather than throwing.
    QVERIFY(!page_text::parseJson(QStringLiteral("{\"a\":")));
}

namespace {
// Builds depth opening brackets, the inner bytes, then depth closing brackets; nested(2, "1")
// gives [[1]], and with no inner bytes the innermost array is empty.
QByteArray nested(int depth, const QByteArray& inner = {})
{
    return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
}

// Builds one flat object whose keys are prefix plus index, each with value 0; manyKeys(2) gives
// {"k0":0,"k1":0}. Keys are all distinct, so a count past kMaxMembers tests the member cap and not
// duplicate handling.
QByteArray manyKeys(int count, const QByteArray& prefix = "k")
{
    QByteArray out = "{";
    // The separator is written before each key except the first, so no trailing comma is produced.
    for (int i = 0; i < count; ++i) out += (i ? ",\"" : "\"") + prefix + QByteArray::number(i) + "\":0";
    return out + "}";
}
}  // namespace

// The bounds hold however the document is shaped; a refused document is
// refused as a whole, like text that is not JSON.
void TestLifeKernels::safeJsonBounds_data()
{
    // Each row pairs input bytes with whether both safe_json::parse and page_text::parseJson must
    // accept them.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("parses");
    // The depth cap is inclusive: exactly kMaxDepth nested arrays parse, and one level more is
    // refused.
    QTest::newRow("128 levels") << nested(safe_json::kMaxDepth) << true;
    QTest::newRow("129 levels") << nested(safe_json::kMaxDepth + 1) << false;
    QTest::newRow("20 000 levels of [") << nested(20000) << false;
    // The unclosed form must be refused just like the closed one, whichever of the depth or
    // truncation checks trips first.
    QTest::newRow("20 000 levels, unclosed") << QByteArray(20000, '[') << false;
    // Objects count toward the same depth as arrays: 20000 nested {"a": wrappers around a single 1
    // are refused.
    QTest::newRow("20 000 levels of objects") << QByteArray("{\"a\":").repeated(20000) + "1" + QByteArray(20000, '}') << false;
    QTest::newRow("deep inside a member") << QByteArray("{\"a\":" + nested(20000) + "}") << false;
    // The member cap is inclusive too: kMaxMembers distinct keys parse, and one more key is
    // refused.
    QTest::newRow("members at the cap") << manyKeys(int(safe_json::kMaxMembers)) << true;
    QTest::newRow("one member past the cap") << manyKeys(int(safe_json::kMaxMembers) + 1) << false;
    QTest::newRow("200 000 members") << manyKeys(200000) << false;
    // Each object under the cap, their sum of key comparisons past the budget.
    QByteArray spread = "[";
    // Each of the eight objects has kMaxMembers - 1 keys. A limit counted per object would accept
    // this document, so the expected false requires the budget to span the whole document.
    for (int i = 0; i < 8; ++i) spread += (i ? "," : "") + manyKeys(int(safe_json::kMaxMembers) - 1);
    QTest::newRow("many objects near the cap") << spread + "]" << false;
    // 199999 two-key objects plus one empty object still parse. Objects with few keys therefore
    // cost little against the budget that the row above exhausts.
    QTest::newRow("200 000 small objects") << "[" + QByteArray("{\"a\":1,\"b\":2},").repeated(199999) + "{}]" << true;
    // The string alone is kMaxBytes long, and the brackets and quotes add four bytes. The size
    // bound therefore applies to the whole input, not just to string contents.
    QTest::newRow("past the size bound") << "[\"" + QByteArray(safe_json::kMaxBytes, 'x') + "\"]" << false;
    // A leading UTF-8 byte-order mark is skipped before parsing instead of making the text invalid
    // JSON.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"a\":1}") << true;
    QTest::newRow("truncated") << QByteArray("{\"a\":") << false;
}

void TestLifeKernels::safeJsonBounds()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, parses);
    QCOMPARE(safe_json::parse(text).has_value(), parses);
    // The QString wrapper, fed the same bytes decoded from UTF-8, must accept or refuse each row
    // exactly as the byte parser does.
    QCOMPARE(page_text::parseJson(QString::fromUtf8(text)).has_value(), parses);
}

void TestLifeKernels::wholeNumbers()
{
    const auto number = [](const char* text) { return safe_json::wholeNumber(ordered_json::parse(text)); };
    QCOMPARE(number("1714550400000"), std::optional<qint64>(1714550400000LL));
    QCOMPARE(number("-2.9"), std::optional<qint64>(-2));
    QCOMPARE(number("9223372036854775807"), std::optional<qint64>(std::numeric_limits<qint64>::max()));
    QCOMPARE(number("-9223372036854775808"), std::optional<qint64>(std::numeric_limits<qint64>::min()));
    // The value must be rejected rather than wrapping around to the negative minimum.
    QVERIFY(!number("9223372036854775808"));  // unsigned, one past
    // 9.3e18 is a double just above qint64 max, and converting such a double to an integer is
    // undefined in C++, so no value may come back.
    QVERIFY(!number("9.3e18"));
    QVERIFY(!number("1e300"));
    QVERIFY(!number("-1e300"));
    QVERIFY(!number("\"5\""));
    // The NaN and infinity cases build the JSON value directly from a double, because parse cannot
    // produce them from text.
    QVERIFY(!safe_json::wholeNumber(std::numeric_limits<double>::quiet_NaN()));
    QVERIFY(!safe_json::wholeNumber(std::numeric_limits<double>::infinity()));
}

// Every reply of the everyday-information tools: nesting past the bound and
// an object or array where text belongs end in the reply's format error, and
// numbers past their range give a sane value, never a crash.
void TestLifeKernels::hostileReplies_data()
{
    // Rows name the kernel to call, the reply body and the exact error expected. An empty error
    // means the kernel must not report a format error for that body.
    QTest::addColumn<QString>("kernel");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    // A single 20000-level array is reused across the rows; it is far deeper than the bound that
    // safeJsonBounds shows being refused.
    const QByteArray deep = nested(20000);
    const QString bad = QStringLiteral("数据格式错误");
    QTest::newRow("weather, deep") << "weather" << QByteArray("{\"city\":" + deep + "}") << QString();  // not JSON: a card of "-"
    // This body parses, but the city is an object where text belongs, so the reply fails with the
    // format error instead of the dash card.
    QTest::newRow("weather, object as city") << "weather" << QByteArray(R"({"city":{"a":1}})") << bad;
    QTest::newRow("weather, 200 000 keys") << "weather" << manyKeys(200000) << QString();  // not JSON: a card of "-"
    // For the same over-deep body, quake, history, qq and train report the format error, while
    // weather and car treat it as no data.
    QTest::newRow("quake, deep") << "quake" << QByteArray("{\"features\":" + deep + "}") << bad;
    QTest::newRow("quake, array as place")
        << "quake" << QByteArray(R"({"features":[{"properties":{"place":[1]}}]})") << bad;
    // Unlike weather, the quake kernel turns even the over-large flat object into the format
    // error.
    QTest::newRow("quake, 200 000 keys") << "quake" << manyKeys(200000) << bad;
    QTest::newRow("history, deep") << "history" << QByteArray("{\"05\":{\"0501\":" + deep + "}}") << bad;
    QTest::newRow("history, object as title")
        << "history" << QByteArray(R"({"05":{"0501":[{"title":{"x":"y"}}]}})") << bad;
    QTest::newRow("car, deep") << "car" << QByteArray("[{\"name\":" + deep + "}]") << QString();  // not JSON: no rows
    QTest::newRow("car, object as detail") << "car" << QByteArray(R"([{"name":"A","specs":{"seats":5}}])") << bad;
    QTest::newRow("qq, deep") << "qq" << QByteArray("{\"nickname\":" + deep + "}") << bad;
    QTest::newRow("qq, array as nickname") << "qq" << QByteArray(R"({"nickname":["a"]})") << bad;
    QTest::newRow("train search, deep") << "train" << QByteArray("{\"data\":" + deep + "}") << bad;
    QTest::newRow("train search, object as code")
        << "train" << QByteArray(R"({"data":[{"train_no":"1","station_train_code":{"a":1}}]})") << bad;
    // The record splits on | with the code BJP at index 6. The map entry for that code is an
    // array, which must not be taken as the station name.
    QTest::newRow("left tickets, array as station")
        << "tickets" << QByteArray(R"({"data":{"result":["||||||BJP|SHH"],"map":{"BJP":["x"]}}})") << bad;
    QTest::newRow("stops, object as name")
        << "stops" << QByteArray(R"({"data":{"data":[{"station_name":{}}]}})") << bad;
}

// Dispatches on the row's kernel name, collects the error text and compares it. stopRows returns
// an optional instead of an error, so an empty optional is mapped to the format error text here.
void TestLifeKernels::hostileReplies()
{
    QFETCH(QString, kernel);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    const QByteArray type = "application/json";
    QString got;
    // Status 200 is passed wherever a kernel takes one, so only the body decides the outcome.
    // History is given 2024-05-01, which selects the 05 and 0501 keys used in the bodies.
    if (kernel == "weather") got = weather::fromReply(200, body, type).error;
    else if (kernel == "quake") got = earthquake_info::parseFeed(body, type).error;
    else if (kernel == "history") got = history_today::parseFeed(body, type, QDate(2024, 5, 1)).error;
    else if (kernel == "car") got = car_info::fromReply(200, body, type).error;
    else if (kernel == "qq") got = qq_avatar::fromReply(body, type).error;
    else if (kernel == "train") got = train_query::searchMatches(body, type, "G1").error;
    else if (kernel == "tickets") got = train_query::leftTicketRows(body, type, "北京", "上海").error;
    else if (kernel == "stops") got = train_query::stopRows(body, type) ? QString() : QStringLiteral("数据格式错误");
    else QFAIL("unknown kernel");
    QCOMPARE(got, error);
}

// Rows give the HTTP status, the body, the expected error, and the expected copyText when a
// reading comes back.
void TestLifeKernels::weatherReply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("copy");
    const QString fail = QString::fromUtf8(weather::kQueryFailed);
    // This is the card with every field missing: each value renders as -, and the °C and %
    // suffixes are kept.
    const QString dashes = QStringLiteral("城市: -\n天气: -\n温度: -°C\n湿度: -%\n风力: -");
    // Two key sets are accepted: city/weather/temperature/humidity/wind/windPower and
    // name/text/temp/windDir/windScale. A code of 200 counts as success whether it is a number or
    // a string.
    QTest::newRow("first keys") << 200
                                << QByteArray(R"({"code":200,"city":"北京","weather":"晴","temperature":25,"humidity":40,"wind":"北风","windPower":"3级"})")
                                << QString() << QStringLiteral("城市: 北京\n天气: 晴\n温度: 25°C\n湿度: 40%\n风力: 北风 3级");
    // Here temp 25.5 keeps its fraction, the missing humidity shows -%, and the empty windScale
    // leaves the direction alone with no trailing space.
    QTest::newRow("second keys, code text") << 200
                                            << QByteArray(R"({"code":"200","name":"上海","text":"多云","temp":25.5,"windDir":"东风","windScale":""})")
                                            << QString() << QStringLiteral("城市: 上海\n天气: 多云\n温度: 25.5°C\n湿度: -%\n风力: 东风");
    // A body that is an array, a bare number or not JSON at all is still a success, giving the
    // dash card rather than an error.
    QTest::newRow("array") << 200 << QByteArray("[1,2]") << QString() << dashes;
    QTest::newRow("bare value") << 200 << QByteArray("42") << QString() << dashes;
    QTest::newRow("html page") << 200 << QByteArray("<html>502</html>") << QString() << dashes;
    // A non-200 code in the body is an error: its msg is used when present, otherwise the generic
    // 查询失败.
    QTest::newRow("code with msg") << 200 << QByteArray(R"({"code":404,"msg":"城市不存在"})") << QStringLiteral("城市不存在") << QString();
    QTest::newRow("code without msg") << 200 << QByteArray(R"({"code":"500"})") << QStringLiteral("查询失败") << QString();
    // Only HTTP 200 is accepted; 201 fails with kQueryFailed even though the body looks valid.
    QTest::newRow("status 201") << 201 << QByteArray(R"({"city":"x"})") << fail << QString();
    QTest::newRow("no response") << -1 << QByteArray() << fail << QString();
}

void TestLifeKernels::weatherReply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    QFETCH(QString, copy);
    // A negative row status is passed as std::nullopt, so fromReply sees a reply with no HTTP
    // status at all.
    const weather::Outcome out =
        weather::fromReply(status < 0 ? std::nullopt : std::optional<int>(status), body, "application/json");
    QCOMPARE(out.error, error);
    // An error and a reading exclude each other: the reading exists exactly when the error text is
    // empty, and only then is its copy text checked.
    QCOMPARE(out.reading.has_value(), error.isEmpty());
    if (out.reading) QCOMPARE(out.reading->copyText(), copy);
}

// Condition text maps to an icon name. Mixed text such as 多云转晴 must come out as sun, not cloud.
// 雷阵雨 is rain, while a lone 雷 is thunder. Text matching nothing, such as 扬沙, falls back to
// partly_cloudy.
void TestLifeKernels::weatherIcon_data()
{
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QString>("icon");
    QTest::newRow("多云转晴") << QStringLiteral("多云转晴") << QStringLiteral("sun");
    QTest::newRow("雷阵雨") << QStringLiteral("雷阵雨") << QStringLiteral("rain");
    QTest::newRow("阴") << QStringLiteral("阴") << QStringLiteral("cloud");
    QTest::newRow("小雪") << QStringLiteral("小雪") << QStringLiteral("snow");
    QTest::newRow("霾") << QStringLiteral("霾") << QStringLiteral("haze");
    QTest::newRow("大风") << QStringLiteral("大风") << QStringLiteral("wind");
    QTest::newRow("雷") << QStringLiteral("雷") << QStringLiteral("thunder");
    QTest::newRow("扬沙") << QStringLiteral("扬沙") << QStringLiteral("partly_cloudy");
}

void TestLifeKernels::weatherIcon()
{
    QFETCH(QString, conditions);
    QFETCH(QString, icon);
    // iconFor classifies the text and iconName names the result, so the two are checked together
    // as one mapping.
    QCOMPARE(weather::iconName(weather::iconFor(conditions)), icon);
}

void TestLifeKernels::sgeQuotes()
{
    // parseSgeQuotes pulls the quote date and rows out of the fixture page, keeping each number as
    // the page's text, such as 550.10, rather than a parsed value.
    const gold_price::SgeData d = gold_price::parseSgeQuotes(QString::fromUtf8(daily::kSgePage));
    QCOMPARE(d.date, QStringLiteral("2024年05月01日"));
    // The header row has no numbers; "0.0" is skipped, "0.00" kept.
    QCOMPARE(d.quotes.size(), 2);
    QCOMPARE(d.quotes[0].name, QStringLiteral("Au99.99"));
    QCOMPARE(d.quotes[0].latest, QStringLiteral("550.10"));
    QCOMPARE(d.quotes[0].open, QStringLiteral("549.00"));
    QCOMPARE(d.quotes[1].name, QStringLiteral("Ag&T+D"));
    QCOMPARE(d.quotes[1].latest, QStringLiteral("0.00"));
    // A page without the expected table gives an empty quote list rather than an error.
    QVERIFY(gold_price::parseSgeQuotes(QStringLiteral("<html>改版</html>")).quotes.isEmpty());
}

void TestLifeKernels::recycleCandidates()
{
    const QString origin = QStringLiteral("https://m.news.test");
    // findRecycleArticles returns the column page's article links under origin; only five fixture
    // links qualify, in the order listed below.
    const QList<gold_price::Candidate> c = gold_price::findRecycleArticles(QString::fromUtf8(daily::columnPage(origin.toUtf8())), origin);
    QStringList urls;
    // section('/', -1) keeps only the file name, so the check ignores how each link was resolved
    // against origin.
    for (const auto& x : c) urls << x.url.section(QLatin1Char('/'), -1);
    QCOMPARE(urls, QStringList({"jg101.html", "jg105.html", "jg106.html", "jg107.html", "jg108.html"}));
    QCOMPARE(c[0].title, QStringLiteral("今日黄金回收价格（2024年5月1日）"));
    // The origin is matched literally: a dot does not stand for any character.
    QVERIFY(gold_price::findRecycleArticles(QString::fromUtf8(daily::columnPage("https://mXnews.test")), origin).isEmpty());
}

void TestLifeKernels::recycleArticle_data()
{
    // The cells helper below builds an h1 title carrying a date and one table row of n cells named
    // c0, c1 and so on.
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QStringList>("expected");  // title, name, price, unit, extra, change, date; empty: no quote
    auto cells = [](int n) {
        QByteArray t = "<h1>黄金回收 2024/5/2</h1><table><tr>";
        for (int i = 0; i < n; ++i) t += "<td>c" + QByteArray::number(i) + "</td>";
        return t + "</tr></table>";
    };
    // Fewer than eight non-empty cells give no quote, so both the 4-cell and the 7-cell rows
    // return nothing.
    QTest::newRow("4 cells") << cells(4) << QStringList();
    QTest::newRow("7 cells") << cells(7) << QStringList();
    // With exactly eight cells the name is the candidate title passed in, and price, unit, extra
    // and change are cells c4 to c7. The date is taken from the h1 title.
    QTest::newRow("8 cells") << cells(8)
                             << QStringList({"黄金回收 2024/5/2", "候选标题", "c4", "c5", "c6", "c7", "2024/5/2"});
    QTest::newRow("10 cells") << daily::kArticle10
                              << QStringList({"今日黄金回收价格（2024年5月1日）", "周大福", "520.5", "元/克", "足金", "+1.2",
                                              "2024年5月1日）"});
    // With many cells the layout shifts: c5 is the name and c6 to c9 are price, unit, extra and
    // change. Cells after c9 are ignored.
    QTest::newRow("40 cells") << cells(40) << QStringList({"黄金回收 2024/5/2", "c5", "c6", "c7", "c8", "c9", "2024/5/2"});
    // Without a table there are no cells, so there is no quote.
    QTest::newRow("no table") << QByteArray("<h1>x</h1>") << QStringList();
    // Blank cells, including a space and &nbsp;, are dropped before counting, which leaves eight:
    // a, b, c, d, p, e, f, g. The 8-cell layout applies, so the price is p. With no h1, the title
    // falls back to the candidate title and the date is empty.
    QTest::newRow("empty cells dropped")
        << QByteArray("<table><td>a</td><td> </td><td>b</td><td>c</td><td>d</td><td>p</td><td></td><td>&nbsp;</td><td>e</td><td>f</td><td>g</td></table>")
        << QStringList({"候选标题", "候选标题", "p", "e", "f", "g", ""});
}

void TestLifeKernels::recycleArticle()
{
    QFETCH(QByteArray, page);
    QFETCH(QStringList, expected);
    // The candidate title and URL are passed in, so the fallback name and the URL copied to the
    // quote can both be checked.
    const auto q = gold_price::parseRecycleArticle(QStringLiteral("候选标题"), QString::fromUtf8(page), QStringLiteral("https://a/1"));
    QCOMPARE(q.has_value(), !expected.isEmpty());
    if (!q) return;
    QCOMPARE(QStringList({q->title, q->name, q->price, q->unit, q->extra, q->change, q->date}), expected);
    QCOMPARE(q->url, QStringLiteral("https://a/1"));
}

void TestLifeKernels::retailPrices()
{
    // parseRetailPrices reads the update time and the per-region rows of the retail fixture. p0 is
    // the first price column, kept as text.
    const oil_price::Retail r = oil_price::parseRetailPrices(QString::fromUtf8(daily::kRetailPage));
    QCOMPARE(r.updated, QStringLiteral("2024-05-01 10:00:00"));
    QCOMPARE(r.rows.size(), 2);  // the row with td attributes does not match
    QCOMPARE(r.rows[0].region, QStringLiteral("北京"));
    QCOMPARE(r.rows[0].p0, QStringLiteral("7.64"));
    QCOMPARE(r.rows[1].region, QStringLiteral("内蒙古&"));
}

void TestLifeKernels::announcement()
{
    const QString listingUrl = QStringLiteral("https://gov.test/xwdt/xwfb/");
    // findLatestAnnouncement resolves the listing's relative href ./202405/t20240430_2.html
    // against listingUrl. parseAnnouncementDetail then reads the title, date and summary from the
    // candidate's page.
    const auto c = oil_price::findLatestAnnouncement(QString::fromUtf8(daily::kListingPage), listingUrl);
    QVERIFY(c);
    QCOMPARE(c->url, QStringLiteral("https://gov.test/xwdt/xwfb/202405/t20240430_2.html"));
    QCOMPARE(c->date, QStringLiteral("2024/04/30"));
    const oil_price::Announcement a = oil_price::parseAnnouncementDetail(*c, QString::fromUtf8(daily::kAnnouncementPage));
    QCOMPARE(a.title, QStringLiteral("成品油价格&调整"));
    QCOMPARE(a.date, QStringLiteral("2024-04-30"));
    QVERIFY(a.summary.startsWith(QStringLiteral("根据近期国际市场油价变化情况")));
    // A link that resolves outside http(s) is never taken.
    QByteArray fileListing = daily::kListingPage;
    fileListing.replace("./202405/t20240430_2.html", "file:///etc/passwd");
    QVERIFY(!oil_price::findLatestAnnouncement(QString::fromUtf8(fileListing), listingUrl));
    // A listing with no links yields no candidate either.
    QVERIFY(!oil_price::findLatestAnnouncement(QStringLiteral("<ul></ul>"), listingUrl));
}

void TestLifeKernels::announcementSummary_data()
{
    // Summary choice: a line such as 自5月1日起执行 is taken even when an earlier long 成品油 line exists.
    // Failing that, a long enough 成品油 line is used. A short one falls back to the fixed notice
    // text.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("summary");
    QTest::newRow("from-until line first") << QStringLiteral("<p>成品油价格调整的通知全文如下所示共计多行</p><p>自5月1日起执行</p>")
                                           << QStringLiteral("自5月1日起执行");
    // The one-character line 短 is passed over and the 22-character 成品油 line is returned whole.
    QTest::newRow("long 成品油 line") << QStringLiteral("<p>短</p><p>国家发展改革委发布成品油价格调整的通知全文</p>")
                                      << QStringLiteral("国家发展改革委发布成品油价格调整的通知全文");
    QTest::newRow("short 成品油 line") << QStringLiteral("<p>成品油价格通知</p>")
                                       << QStringLiteral("国家发改委成品油价格公告，请以官方发布为准。");
}

void TestLifeKernels::announcementSummary()
{
    QFETCH(QString, page);
    QFETCH(QString, summary);
    QCOMPARE(oil_price::extractAnnouncementSummary(page), summary);
}

void TestLifeKernels::stationTable()
{
    // Records are separated by @ and split on |. Each record maps both its name (field 1) and its
    // code (field 2) to the code. A two-field record such as bad|only is skipped.
    const auto t = train_query::parseStationTable(QStringLiteral("var station_names ='@bjb|北京北|VAP|beijingbei|bjb|0@bjn|北京南|VNP|x@bad|only"));
    QCOMPARE(t.value(QStringLiteral("北京南")), QStringLiteral("VNP"));
    QCOMPARE(t.value(QStringLiteral("VNP")), QStringLiteral("VNP"));
    QCOMPARE(t.value(QStringLiteral("北京北")), QStringLiteral("VAP"));
    QVERIFY(!t.contains(QStringLiteral("only")));
    // Text without station records yields an empty table.
    QVERIFY(train_query::parseStationTable(QStringLiteral("<html>error</html>")).isEmpty());
}

void TestLifeKernels::leftTicketRows()
{
    // A 33-field record filled only where the parser reads: 3 train code, 6 and 7 station codes, 8
    // to 10 times, and seat values in 26 and 30 to 32.
    QStringList parts(33);
    parts[3] = "G1", parts[6] = "VNP", parts[7] = "AOH", parts[8] = "09:00", parts[9] = "13:28", parts[10] = "04:28";
    // Field 31 holds 无 and field 26 is empty; neither appears in the note below, so those seats
    // are left out.
    parts[32] = "5", parts[31] = "无", parts[30] = "有", parts[26] = "";
    const QString full = parts.join('|');
    // The result array mixes the full record, a four-field record and the non-string 7, which adds
    // no row. The map names only VNP.
    const QByteArray body = ordered_json{{"data", {{"result", {full.toStdString(), "x|y|z|D2", 7}}, {"map", {{"VNP", "北京南"}}}}}}
                                .dump()
                                .c_str();
    // The content type is text/html, yet the body is read as JSON, so parsing does not depend on
    // the header.
    const train_query::Rows r = train_query::leftTicketRows(body, "text/html", "北京", "上海");
    QVERIFY(r.error.isEmpty());
    QCOMPARE(r.rows.size(), 2);
    QCOMPARE(r.rows[0].fromStation, QStringLiteral("北京南"));
    QCOMPARE(r.rows[0].toStation, QStringLiteral("AOH"));  // not in the map: the code itself
    QCOMPARE(r.rows[0].note, QStringLiteral("商务:5  二等:有"));
    // A short record gives empty texts, not an error.
    QCOMPARE(r.rows[1].trainCode, QStringLiteral("D2"));
    QVERIFY(r.rows[1].duration.isEmpty() && r.rows[1].note.isEmpty());

    // An empty result list is not a format error: the message names the two stations the caller
    // passed.
    QCOMPARE(train_query::leftTicketRows(R"({"data":{"result":[]}})", "", "北京", "上海").error,
             QStringLiteral("未查询到 北京 到 上海 的列车"));
    // A body that is not JSON returns the shared kBadFormat text.
    QCOMPARE(train_query::leftTicketRows("<html>", "", "a", "b").error, QString::fromUtf8(train_query::kBadFormat));
}

void TestLifeKernels::searchAndStops()
{
    // Only the object entry yields a row; the bare 3 adds nothing. The matching train_no is
    // reported and also used as the row's note.
    const train_query::Search s = train_query::searchMatches(
        R"({"data":[{"station_train_code":"G1","from_station_name":"北京南","lishi":"04:28","train_no":"240000G1"},3]})", "", "G1");
    QCOMPARE(s.trainNo, QStringLiteral("240000G1"));
    QCOMPARE(s.rows.size(), 1);
    QCOMPARE(s.rows[0].duration, QStringLiteral("04:28"));
    QCOMPARE(s.rows[0].note, QStringLiteral("240000G1"));
    // An empty list and a data object instead of a list both end in 未找到车次 with the requested code,
    // not the format error.
    QCOMPARE(train_query::searchMatches(R"({"data":[]})", "", "G9").error, QStringLiteral("未找到车次 G9"));
    QCOMPARE(train_query::searchMatches(R"({"data":{}})", "", "G9").error, QStringLiteral("未找到车次 G9"));

    // stopRows reads data.data. isEnabled given as the string "false" marks the stop 不办理客运, and
    // station_no 03 becomes 第 03 站. A true flag with no number leaves both texts empty.
    const auto stops = train_query::stopRows(
        R"({"data":{"data":[{"station_name":"北京南","station_no":"03","isEnabled":"false"},{"station_name":"济南西","isEnabled":true}]}})", "");
    QVERIFY(stops);
    QCOMPARE(stops->size(), 2);
    QCOMPARE(stops->at(0).toStation, QStringLiteral("第 03 站"));
    QCOMPARE(stops->at(0).note, QStringLiteral("不办理客运"));
    QVERIFY(stops->at(1).toStation.isEmpty() && stops->at(1).note.isEmpty());
    // A null list gives an empty result, while unparseable text gives no optional at all.
    QVERIFY(train_query::stopRows(R"({"data":null})", "")->isEmpty());
    QVERIFY(!train_query::stopRows("truncated {", ""));
}

void TestLifeKernels::trainRequests()
{
    const QDate d(2024, 5, 1);
    // The cookie carries the raw names with their codes, the date in ISO form and the dc flag, in
    // that order.
    QCOMPARE(train_query::stationCookie("北京", "BJP", "上海", "SHH", d),
             QByteArray("_jc_save_fromStation=北京,BJP; _jc_save_toStation=上海,SHH; _jc_save_fromDate=2024-05-01; _jc_save_wfdc_flag=dc"));
    // The & in the train number must be percent-encoded so that it stays inside one value.
    // rand_code must be present but empty.
    const QUrlQuery stops(QUrl(train_query::stopsPath("24&00", d)).query());
    QCOMPARE(stops.queryItemValue("leftTicketDTO.train_no", QUrl::FullyDecoded), QStringLiteral("24&00"));
    QVERIFY(stops.hasQueryItem("rand_code"));
    QCOMPARE(stops.queryItemValue("rand_code"), QString());
    // dateChipText appends the weekday; 2024-05-01 is a Wednesday, shown as 周三.
    QCOMPARE(train_query::dateChipText(d), QStringLiteral("2024-05-01 (周三)"));
}

void TestLifeKernels::quakeFeed()
{
    // parseFeed turns the fixture's features into items. A missing place becomes -, and depthText
    // gives nothing for the second item's depth.
    const earthquake_info::Feed f = earthquake_info::parseFeed(daily::kQuakeFeed, "application/json");
    QVERIFY(f.error.isEmpty());
    QCOMPARE(f.items.size(), 3);
    QCOMPARE(f.items[0].place, QStringLiteral("Tonga"));
    QCOMPARE(earthquake_info::depthText(f.items[0].depthKm), QStringLiteral("35.2km"));
    QCOMPARE(f.items[0].timeMs, 1714550400000LL);
    QCOMPARE(f.items[1].place, QStringLiteral("M 3.9 - Alaska"));
    QCOMPARE(earthquake_info::depthText(f.items[1].depthKm), QString());
    QCOMPARE(f.items[2].place, QStringLiteral("-"));
    // magnitudeText prints one decimal place, so 4 shows as 4.0.
    QCOMPARE(earthquake_info::magnitudeText(f.items[2].magnitude), QStringLiteral("4.0"));
    // The pulse threshold is inclusive at magnitude 4.0.
    QVERIFY(earthquake_info::pulses(4.0) && !earthquake_info::pulses(3.9));
    // Sampled colour bands: 7.0 is red, 5.0 orange, 3.9 amber and 2.9 green.
    QCOMPARE(earthquake_info::magColor(7.0), earthquake_info::MagColor::Red);
    QCOMPARE(earthquake_info::magColor(5.0), earthquake_info::MagColor::Orange);
    QCOMPARE(earthquake_info::magColor(3.9), earthquake_info::MagColor::Amber);
    QCOMPARE(earthquake_info::magColor(2.9), earthquake_info::MagColor::Green);

    // Times no date can hold count as no time, and the age of any time is
    // worked out without overflowing.
    const QByteArray odd = R"({"features":[{"properties":{"time":1e300}},{"properties":{"time":-9.2e18}},)"
                           R"({"properties":{"time":"1714550400000"}},{"properties":{"time":1714550400000.9}}]})";
    // The string time also becomes 0, since only numbers are read, and 1714550400000.9 is cut to
    // whole milliseconds.
    const earthquake_info::Feed o = earthquake_info::parseFeed(odd, "application/json");
    QCOMPARE(o.items.size(), 4);
    QCOMPARE(o.items[0].timeMs, qint64(0));
    QCOMPARE(o.items[1].timeMs, qint64(0));
    QCOMPARE(o.items[2].timeMs, qint64(0));
    QCOMPARE(o.items[3].timeMs, 1714550400000LL);
    const qint64 max = std::numeric_limits<qint64>::max(), min = std::numeric_limits<qint64>::min();
    // With then at the qint64 minimum and now at the maximum, the real gap is about twice max. The
    // expected day count is max / 86,400,000, so the age is held at max milliseconds.
    QCOMPARE(earthquake_info::timeAgo(min, max), QString::number(max / 60000 / 60 / 24) + QStringLiteral("天前"));
    // A time later than now gives a negative age, which shows as 刚刚.
    QCOMPARE(earthquake_info::timeAgo(max, min), QStringLiteral("刚刚"));
}

void TestLifeKernels::quakeFeedErrors_data()
{
    // A top-level array, HTML or an empty body is the format error; an object without a features
    // list, even one whose features is an object, gives 无数据.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    QTest::newRow("array") << QByteArray("[]") << QStringLiteral("数据格式错误");
    QTest::newRow("html") << QByteArray("<html>") << QStringLiteral("数据格式错误");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("数据格式错误");
    QTest::newRow("features object") << QByteArray(R"({"features":{}})") << QStringLiteral("无数据");
    QTest::newRow("no features") << QByteArray("{}") << QStringLiteral("无数据");
}

void TestLifeKernels::quakeFeedErrors()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    // The text/plain content type does not stop the body being read as JSON.
    QCOMPARE(earthquake_info::parseFeed(body, "text/plain").error, error);
}

void TestLifeKernels::timeAgo_data()
{
    // From the rows: under a minute is 刚刚, and minutes, hours and days are floored. 59 min 59 s
    // shows 59分钟前, 90 min shows 1小时前 and 25 h shows 1天前.
    QTest::addColumn<qint64>("ageMs");
    QTest::addColumn<QString>("text");
    QTest::newRow("30 s") << qint64(30000) << QStringLiteral("刚刚");
    QTest::newRow("59 min") << qint64(59 * 60000 + 59000) << QStringLiteral("59分钟前");
    QTest::newRow("90 min") << qint64(90 * 60000) << QStringLiteral("1小时前");
    QTest::newRow("23 h 59") << qint64((23 * 60 + 59) * 60000LL) << QStringLiteral("23小时前");
    QTest::newRow("25 h") << qint64(25 * 3600000LL) << QStringLiteral("1天前");
}

void TestLifeKernels::timeAgo()
{
    QFETCH(qint64, ageMs);
    QFETCH(QString, text);
    // A fixed now keeps the rows independent of the clock; each row places its time ageMs before
    // it.
    const qint64 now = 1714550400000LL;
    QCOMPARE(earthquake_info::timeAgo(now - ageMs, now), text);
}

void TestLifeKernels::historyFeed()
{
    const QDate may1(2024, 5, 1);
    // The path carries only the two-digit month, so parseFeed then picks the day key 0501 inside
    // that month's file.
    QCOMPARE(history_today::feedPath(may1), QStringLiteral("/cms/home/eventsOnHistory/05.json"));
    const history_today::Feed f = history_today::parseFeed(daily::kHistoryFeed, "text/plain", may1);
    QVERIFY(f.error.isEmpty());
    QStringList order;
    for (const auto& e : f.events) order << e.title;
    // Latest year first, equal years in feed order, a non-numeric year last.
    QCOMPARE(order, QStringList({"丙", "甲", "丁", "乙"}));
    QCOMPARE(f.events[1].desc, QStringLiteral("d1"));
    QCOMPARE(f.events[1].link, QStringLiteral("https://baike.test/1"));
    QCOMPARE(f.events[3].link, QString());  // a file: link is dropped
    QCOMPARE(f.events[3].type, QStringLiteral("event"));
    QCOMPARE(history_today::yearText(f.events[0]), QStringLiteral("2001年"));
    // headerText takes the event count from its caller rather than from the feed.
    QCOMPARE(history_today::headerText(may1, 4), QStringLiteral("5月1日 · 共 4 件大事"));
}

void TestLifeKernels::historyFeedErrors_data()
{
    // A non-object or unparseable body is the format error. A missing month, or one that is not an
    // object, is 未找到当月数据. A missing day, or one that is not a list, is no error, just zero events.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("count");
    QTest::newRow("array") << QByteArray("[1]") << QStringLiteral("数据格式错误") << 0;
    QTest::newRow("truncated") << QByteArray(R"({"05":{)") << QStringLiteral("数据格式错误") << 0;
    QTest::newRow("month missing") << QByteArray(R"({"06":{}})") << QStringLiteral("未找到当月数据") << 0;
    QTest::newRow("month a list") << QByteArray(R"({"05":[]})") << QStringLiteral("未找到当月数据") << 0;
    QTest::newRow("day missing") << QByteArray(R"({"05":{"0502":[]}})") << QString() << 0;
    QTest::newRow("day not a list") << QByteArray(R"({"05":{"0501":{}}})") << QString() << 0;
}

void TestLifeKernels::historyFeedErrors()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    QFETCH(int, count);
    // Every row uses 2024-05-01, so 05 and 0501 are the keys looked up.
    const history_today::Feed f = history_today::parseFeed(body, "application/json", QDate(2024, 5, 1));
    QCOMPARE(f.error, error);
    QCOMPARE(f.events.size(), count);
}

void TestLifeKernels::carRows()
{
    // A top-level array of cars is accepted, and the non-object entry 3 still gives a row named -.
    // Level and fuel form the detail line, seats is not shown, and the numeric price 1 prints as
    // text.
    const car_info::Outcome list = car_info::fromReply(200, R"([{"name":"宝马 X5","price":"60万","img":"i","level":"SUV","fuel":"汽油","seats":5},{"name":"A","price":1},3])", "");
    QCOMPARE(list.rows.size(), 3);
    QCOMPARE(list.rows[0].detail, QStringLiteral("level: SUV · fuel: 汽油"));
    QCOMPARE(list.rows[1].detail, QString());
    QCOMPARE(list.rows[1].price, QStringLiteral("1"));
    QCOMPARE(list.rows[2].name, QStringLiteral("-"));
    // An object holding a list array also yields rows, with title used as the name.
    QCOMPARE(car_info::fromReply(200, R"({"list":[{"title":"T"}]})", "").rows.value(0).name, QStringLiteral("T"));
    // An object whose data is not a list yields no rows.
    QVERIFY(car_info::fromReply(200, R"({"data":5})", "").rows.isEmpty());
    // HTTP 500, even with a valid body, and a missing status both fail with 查询失败.
    QCOMPARE(car_info::fromReply(500, "[]", "").error, QStringLiteral("查询失败"));
    QCOMPARE(car_info::fromReply(std::nullopt, "", "").error, QStringLiteral("查询失败"));
}

void TestLifeKernels::qqProfile()
{
    // Fields come out labelled in a fixed order. female shows as 女. is_vip given as the string
    // "true" shows 否 while boolean true shows 是. reg_time is cut to its date. The empty email and
    // null age are left out.
    const qq_avatar::Outcome ok = qq_avatar::fromReply(
        R"j({"code":0,"qq":"10001","nickname":"Pony","sex":"female","is_vip":"true","reg_time":"2010-05-01T08:00:00","email":"","age":null,"avatar":"javascript:alert(1)"})j",
        "text/plain");
    QVERIFY(ok.profile);
    QStringList shown;
    for (const auto& f : ok.profile->fields) shown << f.label + '=' + f.value;
    QCOMPARE(shown, QStringList({"QQ号=10001", "昵称=Pony", "性别=女", "会员=否", "注册时间=2010-05-01"}));
    QCOMPARE(ok.profile->avatar, QString());  // not http(s): the placeholder
    // With no number or nickname present, the VIP flag is the first field; avatar_url is also
    // accepted as the image key.
    QCOMPARE(qq_avatar::fromReply("{\"is_vip\":true,\"avatar_url\":\"https://q.test/a.png\"}", "").profile->fields.value(0).value, QStringLiteral("是"));
    QCOMPARE(qq_avatar::fromReply("{\"is_vip\":true,\"avatar_url\":\"https://q.test/a.png\"}", "").profile->avatar, QStringLiteral("https://q.test/a.png"));
    // A nonzero code returns the reply's message. A code given as the string "0" is not success
    // and gives 查询失败.
    QCOMPARE(qq_avatar::fromReply(R"({"code":404,"message":"不存在"})", "").error, QStringLiteral("不存在"));
    QCOMPARE(qq_avatar::fromReply(R"({"code":"0"})", "").error, QStringLiteral("查询失败"));
    // A body that is not an object is the format error.
    QCOMPARE(qq_avatar::fromReply("[1]", "").error, QStringLiteral("数据格式错误"));
}

void TestLifeKernels::qqAddress()
{
    // requestUrl trims the number and encodes it as a single query value, so &, #, + and the inner
    // space add no parameters and no fragment.
    const QUrl url(qq_avatar::requestUrl(QStringLiteral("http://127.0.0.1:9"), QStringLiteral(" 1&x=2#+ 3 ")));
    QCOMPARE(url.path(), QStringLiteral("/api/v1/social/qq/userinfo"));
    QVERIFY(!url.hasFragment());
    const QUrlQuery q(url);
    QCOMPARE(q.queryItems().size(), 1);
    QCOMPARE(q.queryItemValue(QStringLiteral("qq"), QUrl::FullyDecoded), QStringLiteral("1&x=2#+ 3"));
}

void TestLifeKernels::bmi_data()
{
    // Height is in centimetres and weight in kilograms, both as typed text. BMI is weight /
    // (height/100)^2, so 65 / 1.7^2 = 22.49, shown as 22.5 正常. Bands from the rows: below 18.5 偏瘦,
    // 18.5 to under 24 正常, 24 to under 28 超重, 28 and up 肥胖.
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("expected");  // "value label", empty = no result
    QTest::newRow("normal") << "170" << "65" << "22.5 正常";
    QTest::newRow("overweight") << "170" << "70" << "24.2 超重";
    QTest::newRow("exactly 24") << "100" << "24" << "24.0 超重";
    QTest::newRow("exactly 18.5") << "100" << "18.5" << "18.5 正常";
    QTest::newRow("exactly 28") << "100" << "28" << "28.0 肥胖";
    QTest::newRow("below 18.5") << "100" << "18.4" << "18.4 偏瘦";
    // 23.96 shows as 24.0 but stays 正常: the category follows the unrounded value.
    QTest::newRow("rounds up, category not") << "100" << "23.96" << "24.0 正常";
    // Zero, empty, negative or non-numeric input gives no result. So does an infinite value: 1e400
    // overflows when parsed, and 1e-300 cm squares to a denominator that underflows to zero.
    QTest::newRow("zero height") << "0" << "65" << "";
    QTest::newRow("empty weight") << "170" << "" << "";
    QTest::newRow("negative") << "170" << "-65" << "";
    QTest::newRow("overflow") << "170" << "1e400" << "";
    QTest::newRow("infinite result") << "1e-300" << "65" << "";
    QTest::newRow("text") << "abc" << "65" << "";
}

void TestLifeKernels::bmi()
{
    QFETCH(QString, height);
    QFETCH(QString, weight);
    const auto r = bmi_calculator::compute(height, weight);
    // QTEST compares against the expected column by name, with no result mapped to an empty
    // string.
    QTEST(r ? bmi_calculator::formatValue(r->value) + " " + bmi_calculator::label(r->category) : QString(), "expected");
}

void TestLifeKernels::foodSearch()
{
    // The built-in table holds 45 foods and an empty query returns them all. The query is trimmed
    // before matching, and 面包 matches both bread entries.
    QCOMPARE(shelf_life::foods().size(), 45);
    QCOMPARE(shelf_life::filter("").size(), 45);
    QStringList bread;
    for (const auto& f : shelf_life::filter("  面包 ")) bread << f.name;
    QCOMPARE(bread, QStringList({"面包(普通)", "面包(全麦)"}));
    QVERIFY(shelf_life::filter("xyz").isEmpty());
}

void TestLifeKernels::expiry_data()
{
    // Months and years are added by calendar and any days past the month's end roll forward. 31
    // Jan + 1 month is 31 Feb, which lands on 3 Mar in 2023 and on 2 Mar in leap 2024.
    QTest::addColumn<QDate>("produced");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("expected");  // expiry, headline, days; empty = no result
    const auto D = shelf_life::Unit::Days, M = shelf_life::Unit::Months, Y = shelf_life::Unit::Years;
    const QDate today(2023, 6, 10);
    QTest::newRow("today + 1 day") << today << "1" << int(D) << today
                                   << QStringList{"2023-06-11", "未过期", "距离过期还有 1 天"};
    QTest::newRow("today + 2 days") << today << "2" << int(D) << today
                                    << QStringList{"2023-06-12", "未过期", "距离过期还有 2 天"};
    // The expiry day itself already counts as expired, with 0 days past.
    QTest::newRow("expires today") << QDate(2023, 6, 9) << "1" << int(D) << today
                                   << QStringList{"2023-06-10", "已过期", "已过期 0 天"};
    QTest::newRow("expired 5 days") << QDate(2023, 6, 1) << "4" << int(D) << today
                                    << QStringList{"2023-06-05", "已过期", "已过期 5 天"};
    // From 3 Mar to 10 Jun 2023 is 28 + 30 + 31 + 10 = 99 days.
    QTest::newRow("31 Jan + 1 month") << QDate(2023, 1, 31) << "1" << int(M) << today
                                      << QStringList{"2023-03-03", "已过期", "已过期 99 天"};
    QTest::newRow("31 Jan + 1 month, leap") << QDate(2024, 1, 31) << "1" << int(M) << QDate(2024, 3, 1)
                                            << QStringList{"2024-03-02", "未过期", "距离过期还有 1 天"};
    // 30 Nov + 3 months is 30 Feb 2024, which rolls past a 29-day February to 1 Mar. From 10 Jun
    // 2023 that is 20 + 31 + 31 + 30 + 31 + 30 + 31 + 31 + 29 + 1 = 265 days.
    QTest::newRow("month across year") << QDate(2023, 11, 30) << "3" << int(M) << today
                                       << QStringList{"2024-03-01", "未过期", "距离过期还有 265 天"};
    // 2025 has no 29 Feb, so one year on from it rolls to 1 Mar.
    QTest::newRow("29 Feb + 1 year") << QDate(2024, 2, 29) << "1" << int(Y) << QDate(2025, 2, 28)
                                     << QStringList{"2025-03-01", "未过期", "距离过期还有 1 天"};
    // 100000 Gregorian years hold 97 leap years per 400, so they are 100000 × 365.2425 = 36524250
    // days, and the year prints with six digits.
    QTest::newRow("100000 years") << QDate(2023, 6, 10) << "100000" << int(Y) << today
                                  << QStringList{"102023-06-10", "未过期", "距离过期还有 36524250 天"};
    QTest::newRow("amount blanks") << today << " 3 " << int(D) << today
                                   << QStringList{"2023-06-13", "未过期", "距离过期还有 3 天"};
    // Text, zero and negative amounts give no result, and so does an invalid production date.
    QTest::newRow("amount text") << today << "abc" << int(D) << today << QStringList{};
    QTest::newRow("amount zero") << today << "0" << int(M) << today << QStringList{};
    QTest::newRow("amount negative") << today << "-3" << int(Y) << today << QStringList{};
    QTest::newRow("no date") << QDate() << "3" << int(D) << today << QStringList{};
}

void TestLifeKernels::expiry()
{
    QFETCH(QDate, produced);
    QFETCH(QString, amount);
    QFETCH(int, unit);
    QFETCH(QDate, today);
    QFETCH(QStringList, expected);
    // The unit travels through the table as an int and is cast back to shelf_life::Unit before the
    // call.
    const auto s = shelf_life::status(produced, shelf_life::parseAmount(amount), shelf_life::Unit(unit), today);
    QCOMPARE(s ? QStringList({s->expiryText(), s->headline(), s->daysText()}) : QStringList(), expected);
}

void TestLifeKernels::calculatorsCli_data()
{
    // Runs the bmi and shelf-life subcommands. Success exits 0 with exact stdout. Rejected input
    // exits 1. Giving both --days and --years exits 2.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");  // exact stdout on success; the start of stderr otherwise
    QTest::newRow("bmi") << QStringList{"bmi", "--height", "170", "--weight", "65"} << 0 << "22.5 正常\n";
    QTest::newRow("bmi zero") << QStringList{"bmi", "--height", "0", "--weight", "65"} << 1 << "tovik:";
    QTest::newRow("bmi text") << QStringList{"bmi", "--height", "170", "--weight", "x"} << 1 << "tovik:";
    // Counting starts on 1 Feb 2024, so 2 Mar is 29 + 1 = 30 days away.
    QTest::newRow("shelf") << QStringList{"shelf-life", "--produced", "2024-01-31", "--months", "1", "--today", "2024-02-01"}
                           << 0 << "2024-03-02\n未过期\n距离过期还有 30 天\n";
    QTest::newRow("shelf expired") << QStringList{"shelf-life", "--produced", "2023-06-09", "--days", "1", "--today", "2023-06-10"}
                                   << 0 << "2023-06-10\n已过期\n已过期 0 天\n";
    QTest::newRow("shelf zero") << QStringList{"shelf-life", "--produced", "2023-06-09", "--days", "0"} << 1 << "tovik:";
    // 2023-02-30 is not a real date and is rejected with exit code 1.
    QTest::newRow("shelf bad date") << QStringList{"shelf-life", "--produced", "2023-02-30", "--days", "3"} << 1 << "tovik:";
    QTest::newRow("shelf two units") << QStringList{"shelf-life", "--produced", "2023-06-09", "--days", "1", "--years", "1"}
                                     << 2 << "tovik:";
}

void TestLifeKernels::calculatorsCli()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    verifyCli(args, code, out);
}

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication and no GUI, and the moc include
// provides the Q_OBJECT metadata the slots are found through.
QTEST_GUILESS_MAIN(TestLifeKernels)
#include "test_life_kernels.moc"
