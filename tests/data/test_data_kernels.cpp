/*
 * Unit tests for the hot-list parsing kernels and for html_text::stripHtml, run without a GUI. A
 * typical case wraps a fixture as a Data value and looks up a Source by its catalogue id. It calls
 * parse with every host name mapped to one known origin, then compares titles, links, heat and
 * descriptions. Data-driven slots pair a row table with a slot that fetches the columns. Further
 * cases cover failure descriptions, limits on anchor extraction, and hostile JSON such as deep
 * nesting, huge member counts and numbers beyond any range. These must give no list or a bounded
 * value instead of failing.
 */
#include "data_fixtures.h"
#include "logic/data/hot_sources.h"
#include "logic/shared/html_text.h"
#include <QElapsedTimer>
#include <QtTest>
#include <nlohmann/json.hpp>

using hot_sources::Item;
using hot_sources::Items;

namespace {
// jsonData goes through fromBody, which decides from the bytes whether they are JSON. page wraps
// the string as text, the form that the page and anchor parsers scan.
hot_sources::Data jsonData(const char* text) { return hot_sources::Data::fromBody(QByteArray(text)); }
hot_sources::Data page(const QString& text) { return hot_sources::Data::fromText(text); }

// kOwn is the origin that every relative link in these tests is expected to resolve onto. Nothing
// in this file connects to it.
const QString kOwn = QStringLiteral("http://127.0.0.1:4321");

// Maps each host name to kOwn. A test that needs one host elsewhere inserts over that single
// entry, as baidu does for baidu_search.
hot_sources::Origins fixtureOrigins()
{
    hot_sources::Origins o;
    for (const QString& name : hot_sources::hostNames()) o.insert(name, kOwn);
    return o;
}

// Fixture pages write the placeholder {own} where an absolute link on the fixture origin belongs.
QString withOwn(const char* text) { return QString::fromUtf8(text).replace(QStringLiteral("{own}"), kOwn); }

QStringList titles(const Items& items)
{
    QStringList t;
    for (const Item& i : items) t << i.title;
    return t;
}
QStringList urls(const Items& items)
{
    QStringList t;
    for (const Item& i : items) t << i.url;
    return t;
}
}  // namespace

class HotSourcesTest : public QObject {
    Q_OBJECT
private slots:
    // Worked row: in " &amp;nbsp;&nbsp;&quot;q&quot;&#39;s&#39; " the outer blanks are trimmed and
    // &amp;nbsp; decodes once to the literal text "&nbsp;". The real &nbsp; becomes a blank, the
    // quotes and apostrophes decode, and the result is "&nbsp; \"q\"'s'". Numeric references to 0,
    // to a surrogate, or past the last code point each become U+FFFD. Text that is not a
    // reference, and &hellip without a semicolon, stays as written.
    void stripHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("tags") << "<b>粗</b> <i class=\"x\">体</i>" << "粗 体";
        QTest::newRow("script and style") << "a<SCRIPT>if (a<b) x()</script>b<style>p{}</STYLE>c" << "abc";
        QTest::newRow("entities in order") << " &amp;nbsp;&nbsp;&quot;q&quot;&#39;s&#39; " << "&nbsp; \"q\"'s'";
        QTest::newRow("unclosed script is a tag") << "<script>text" << "text";
        QTest::newRow("lone angle") << "a < b" << "a < b";
        QTest::newRow("full-width space trimmed") << QString::fromUtf8("\u3000标题\u3000") << "标题";
        QTest::newRow("numeric references") << "&#x2F;&#X41;&#66;&#0;&#xD800;&#1114112;" << QString::fromUtf8("/AB\uFFFD\uFFFD\uFFFD");
        QTest::newRow("not references") << "a & b &unknown; &#; &#x;" << "a & b &unknown; &#; &#x;";
        QTest::newRow("without semicolons") << "&#65x&#x42 &copy2026 &hellip" << QString::fromUtf8("AxB \u00A92026 &hellip");
        QTest::newRow("no-break spaces are blanks") << QString::fromUtf8("a&nbsp;b\u00A0c") << "a b c";
        QTest::newRow("one decoding pass") << "&amp;lt;&amp;#39;" << "&lt;&#39;";
    }
    void stripHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(html_text::stripHtml(html), text);
    }

    // Duplicates, short texts, foreign hosts and relative links on the news page.
    void newsAnchors()
    {
        // The same title appears twice because the two entries lead to different article links,
        // ARTI123 and ARTI125. A title of four characters is kept. Every item's desc is the source
        // label and its heat is empty.
        const hot_sources::Source* cctv = hot_sources::findSource("cctv_news");
        QVERIFY(cctv);
        auto items = hot_sources::parse(*cctv, page(withOwn(hotfix::newsFrontPage)), fixtureOrigins());
        QVERIFY(items);
        QCOMPARE(titles(*items), QStringList({"要闻：新年第一天", "国际&国内 新闻", "要闻：新年第一天", "四个字啊"}));
        QCOMPARE(items->at(0).url, kOwn + "/2026/01/05/ARTI123.shtml");
        QCOMPARE(items->at(2).url, kOwn + "/2026/01/05/ARTI125.shtml");
        QCOMPARE(items->at(0).desc, QStringLiteral("央视网"));
        QVERIFY(items->at(0).hot.isEmpty());
    }

    void sourcePatterns_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("links");
        // The expected links keep "&amp;" and the %E4%BD%A0 escape exactly as they appear in the
        // page; nothing is decoded.
        const QStringList articles = {kOwn + "/p/3001", kOwn + "/p/3002?from=hot&amp;x=%E4%BD%A0", kOwn + "/p/3003"};
        QTest::newRow("36氪") << "tech_news" << withOwn(hotfix::articlePage) << articles;
        // The football row reuses the article fixture with /p/ swapped for /articles/, so one page
        // checks that source's own path pattern.
        QString football = withOwn(hotfix::articlePage);
        football.replace("/p/", "/articles/");
        QStringList footballLinks = articles;
        footballLinks.replaceInStrings("/p/", "/articles/");
        QTest::newRow("懂球帝") << "football_news" << football << footballLinks;
        QTest::newRow("微博") << "weibo_hot" << QString::fromUtf8(hotfix::hotPage)
                            << QStringList{kOwn + "/weibo?q=%23话题%23&amp;t=31", kOwn + "/top/summary?cate=realtime"};
        QTest::newRow("抖音") << "douyin_hot" << QString::fromUtf8(hotfix::hotPage)
                            << QStringList{kOwn + "/video/7000", kOwn + "/hot/123", "file://x/hot"};
    }
    // Which links each source keeps, made absolute on its own host with the
    // escapes exactly as found.
    void sourcePatterns()
    {
        QFETCH(QString, source);
        QFETCH(QString, page);
        QFETCH(QStringList, links);
        auto items = hot_sources::parse(*hot_sources::findSource(source), hot_sources::Data::fromText(page), fixtureOrigins());
        QVERIFY(items);
        QCOMPARE(urls(*items), links);
    }

    void anchorsLimits()
    {
        QString many;
        // Fifty thousand matching anchors yield only 50 items, the first 50 in page order, so the
        // last one is 49.
        for (int i = 0; i < 50000; ++i) many += QStringLiteral("<a href=\"/hot/%1\">热点标题 %1</a>\n").arg(i);
        Items items = hot_sources::extractAnchors(many, "x", "/hot/");
        QCOMPARE(items.size(), 50);
        QCOMPARE(items.last().title, QStringLiteral("热点标题 49"));

        // Opening tags that are never closed, after the last closed anchor,
        // are not scanned one by one to the end of the page.
        QString unclosed = QStringLiteral("<a href=\"/hot/1\">第一条热点</a>");
        for (int i = 0; i < 50000; ++i) unclosed += QStringLiteral("<a href=\"/hot/x%1\">标题").arg(i);
        QElapsedTimer t;
        t.start();
        items = hot_sources::extractAnchors(unclosed, "x", "/hot/");
        QCOMPARE(titles(items), QStringList{"第一条热点"});
        // The 10 s bound on elapsed time is what makes this section fail if every unclosed tag is
        // scanned to the end of the page.
        QVERIFY2(t.elapsed() < 10000, qPrintable(QString::number(t.elapsed())));

        QVERIFY(hot_sources::extractAnchors("<html>没有链接</html>", "x", "a").isEmpty());
        // A pattern that does not compile gives an empty result rather than an error.
        QVERIFY(hot_sources::extractAnchors("<a href='/a'>正常标题</a>", "x", "(").isEmpty());  // invalid pattern
    }

    void normalizeUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        // Worked rows: "../../a/./b" against /x/y/z starts from the directory /x/y/, climbs twice
        // to the root, drops the "." segment and gives /a/b. A protocol-relative link takes the
        // base's https scheme. A query-only or fragment-only link replaces just that part of the
        // base. With an empty base, the link comes back unchanged.
        const QString base = "https://site.test/";
        QTest::newRow("absolute") << "http://a.test/x?%41=1" << base << "http://a.test/x?%41=1";
        QTest::newRow("other scheme kept") << "javascript:alert(1)" << base << "javascript:alert(1)";
        QTest::newRow("protocol-relative") << "//cdn.test/p/1" << base << "https://cdn.test/p/1";
        QTest::newRow("root-relative") << "/p/123" << base << "https://site.test/p/123";
        QTest::newRow("relative with escapes") << "p/%E4%BD%A0?a=1&amp;b=%2F" << "https://site.test/dir/page"
                                               << "https://site.test/dir/p/%E4%BD%A0?a=1&amp;b=%2F";
        QTest::newRow("dot segments") << "../../a/./b" << "https://site.test/x/y/z" << "https://site.test/a/b";
        QTest::newRow("query only") << "?page=2" << "https://site.test/list?page=1" << "https://site.test/list?page=2";
        QTest::newRow("fragment only") << "#top" << "https://site.test/list?page=1" << "https://site.test/list?page=1#top";
        QTest::newRow("no base") << "/p/1" << "" << "/p/1";
    }
    void normalizeUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QCOMPARE(hot_sources::normalizeUrl(url, base), expected);
    }

    void normalizeItemsDropsBlankHeadlines()
    {
        const Items in = {{"  ", "/a", "", ""}, {"标题", "", "1", ""}, {" 有 ", "/b", "", ""}};
        const Items out = hot_sources::normalizeItems(in, "https://s.test/");
        QCOMPARE(out.size(), 2);
        QCOMPARE(out[0].url, QString());
        QCOMPARE(out[1].url, QStringLiteral("https://s.test/b"));
        QCOMPARE(out[1].title, QStringLiteral(" 有 "));
    }

    void baidu()
    {
        hot_sources::Origins o = fixtureOrigins();
        // Only baidu_search is moved to a different origin, so the second item's search link shows
        // which host builds links from a word.
        o.insert("baidu_search", "https://search.test");
        auto items = hot_sources::parse(*hot_sources::findSource("baidu_hot"), jsonData(hotfix::baiduBoard), o);
        QVERIFY(items);
        QCOMPARE(items->size(), 2);  // the blank word is dropped
        QCOMPARE(items->at(0), (Item{"热点 一号", "https://www.baidu.com/s?wd=%E7%83%AD", "4960000", "第一条"}));
        // The word is encoded as a URI component. "+" becomes %2B, a space %20, "&" %26 and "/"
        // %2F, and the UTF-8 bytes of 路径 are percent-encoded.
        QCOMPARE(items->at(1), (Item{"C++ & Qt/路径", "https://search.test/s?wd=C%2B%2B%20%26%20Qt%2F%E8%B7%AF%E5%BE%84",
                                     "4800000", ""}));
        QCOMPARE(hot_sources::encodeUriComponent("a-_.!~*'()b"), QStringLiteral("a-_.!~*'()b"));

        // Each malformed shape gives no list at all, not an empty one. The shapes are: empty
        // cards, cards that are not objects, missing cards, a top-level array, and entries that
        // are not objects. Body text that is HTML also gives no list.
        for (const char* bad : {R"({"data":{"cards":[]}})", R"({"data":{"cards":["x",1]}})", R"({"data":{}})",
                                R"([1,2])", R"({"data":{"cards":[{"content":[{"content":[1,"x"]}]}]}})"})
            QVERIFY2(!hot_sources::parseBaidu(jsonData(bad), "https://s"), bad);
        QVERIFY(!hot_sources::parseBaidu(page("<html>{}</html>"), "https://s"));
    }

    void bilibili()
    {
        auto items = hot_sources::parse(*hot_sources::findSource("bili_hot"), jsonData(hotfix::biliPopular), fixtureOrigins());
        QVERIFY(items);
        QCOMPARE(items->size(), 5);
        // Heat text: a count below ten thousand is printed as is (9999播放). Larger counts are shown
        // in 万 with one decimal, so 10000 gives 1.0万播放.
        const QStringList hotTexts = {"9999播放", "1.0万播放", "12.3万播放", "1.2万播放", "0播放"};
        for (int i = 0; i < 5; ++i) QCOMPARE(items->at(i).hot, hotTexts[i]);
        QCOMPARE(items->at(0).url, kOwn + "/video/BV1aa");
        // The description is the uploader's name, joined by " · " to a second text when the entry
        // has one. It is empty when neither exists.
        QCOMPARE(items->at(0).desc, QStringLiteral("UP甲 · 百万播放"));
        QCOMPARE(items->at(1).desc, QStringLiteral("UP乙"));
        QCOMPARE(items->at(4).desc, QString());

        // A non-zero code, a list that is an object, or a code sent as the string "0" all give no
        // list. Code 0 with an empty array gives an empty list, which is distinct from no list.
        QVERIFY(!hot_sources::parseBilibili(jsonData(R"({"code":-352,"data":{"list":[]}})"), kOwn));
        QVERIFY(!hot_sources::parseBilibili(jsonData(R"({"code":0,"data":{"list":{"a":1}}})"), kOwn));
        QVERIFY(!hot_sources::parseBilibili(jsonData(R"({"code":"0","data":{"list":[]}})"), kOwn));
        auto empty = hot_sources::parseBilibili(jsonData(R"({"code":0,"data":{"list":[]}})"), kOwn);
        QVERIFY(empty && empty->isEmpty());
    }

    void zhihu()
    {
        const hot_sources::Source& source = *hot_sources::findSource("zhihu_hot");
        auto items = hot_sources::parse(source, page(hotfix::zhihuBillboard), fixtureOrigins());
        QVERIFY(items);
        QCOMPARE(items->size(), 3);
        // Heat from the billboard script reads like "512 万热度". The third entry has no heat and
        // links to the /hot page.
        QCOMPARE(items->at(0), (Item{"问题一", kOwn + "/question/101", "512 万热度", "摘要一"}));
        QCOMPARE(items->at(1), (Item{"问题二", kOwn + "/question/e2", "30 万热度", ""}));
        QCOMPARE(items->at(2), (Item{"问题三", kOwn + "/hot", "", ""}));

        // A page without the data script falls back to its question anchors. An absolute link on
        // another host is kept as found, and each item's desc is the source label.
        items = hot_sources::parse(source, page(hotfix::zhihuAnchorsOnly), fixtureOrigins());
        QVERIFY(items);
        QCOMPARE(titles(*items), QStringList({"这是一个问题", "另一个 问题"}));
        QCOMPARE(urls(*items), QStringList({kOwn + "/question/123", "https://www.zhihu.com/question/456"}));
        QCOMPARE(items->at(0).desc, QStringLiteral("知乎热榜"));

        // A broken script, or a hot list that is not an array, also falls back to the page's
        // anchors. A page without either gives no list.
        QCOMPARE(titles(*hot_sources::parse(source, page(hotfix::zhihuBadScript), fixtureOrigins())), QStringList{"回退到链接"});
        QCOMPARE(titles(*hot_sources::parse(source, page(hotfix::zhihuListNotArray), fixtureOrigins())), QStringList{"回退的问题"});
        QVERIFY(!hot_sources::parse(source, page("<html></html>"), fixtureOrigins()));
        QVERIFY(!hot_sources::parse(source, jsonData(R"({"initialState":{}})"), fixtureOrigins()));  // JSON is not a page
    }

    void maoyan()
    {
        const hot_sources::Source& source = *hot_sources::findSource("movie_box_office");
        QString text;
        // Sixty matches with blanks around the colon yield 50 items, capped in page order. Every
        // item links to the ranking page, because the text carries no link of its own.
        for (int i = 1; i <= 60; ++i) text += QStringLiteral("{\"movieName\" : \"电影%1\", \"x\":1}").arg(i);
        auto items = hot_sources::parse(source, page(text), fixtureOrigins());
        QVERIFY(items);
        QCOMPARE(items->size(), 50);
        QCOMPARE(items->at(49).title, QStringLiteral("电影50"));
        QCOMPARE(items->at(0).url, kOwn + "/rankings/year");

        // Without movieName matches, only anchors on the /movie/ path are kept. The key match is
        // case-sensitive, so "MovieName" finds nothing and gives no list.
        items = hot_sources::parse(source, page("<a href=\"/movie/1\">流浪地球二</a><a href=\"/x\">别的链接啊</a>"), fixtureOrigins());
        QVERIFY(items);
        QCOMPARE(urls(*items), QStringList{kOwn + "/movie/1"});
        QVERIFY(!hot_sources::parse(source, page("\"MovieName\":\"大小写不同\""), fixtureOrigins()));
    }

    // What arrives is decoded as JSON only when it is JSON, whatever a server
    // declared; parsers of the other kind find nothing instead of failing.
    void dataOfEitherKind()
    {
        // A leading blank before JSON still counts as JSON. Broken or empty bodies stay as text.
        QVERIFY(hot_sources::Data::fromBody(" {\"a\":1}").isJson());
        QVERIFY(!hot_sources::Data::fromBody("{broken").isJson());
        QCOMPARE(hot_sources::Data::fromBody("<html>x</html>").text, QStringLiteral("<html>x</html>"));
        QVERIFY(!hot_sources::Data::fromBody("").isJson());
        for (const hot_sources::Source& s : hot_sources::sources()) {
            // value_or(Items{}).size() is zero both for no list and for an empty list. So every
            // source must yield nothing from an empty body and from JSON that matches no expected
            // shape.
            QVERIFY(!hot_sources::parse(s, hot_sources::Data::fromBody(""), fixtureOrigins()).value_or(Items{}).size());
            QVERIFY(!hot_sources::parse(s, jsonData(R"({"a":[1,2]})"), fixtureOrigins()).value_or(Items{}).size());
        }
    }

    // Hostile replies of the JSON sources: nesting past the bound, an object
    // or array where text belongs, a count past any range and objects of very
    // many members give no list (or a sane value) at once, never a crash.
    void hostileReplies_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");  // -1: no list
        QTest::addColumn<QString>("firstHot");
        // Twenty thousand nested arrays, used as the value where a text or object belongs.
        const QByteArray deep = QByteArray(20000, '[') + QByteArray(20000, ']');
        QByteArray manyKeys = "{";
        for (int i = 0; i < 200000; ++i) manyKeys += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":0";
        manyKeys += "}";
        // The literal %1 in this template is replaced byte-wise with the view count under test.
        const QByteArray video = R"({"title":"T","bvid":"BV1","stat":{"view":%1}})";
        const auto bili = [&](const QByteArray& view) {
            return R"({"code":0,"data":{"list":[)" + QByteArray(video).replace("%1", view) + "]}}";
        };
        QTest::newRow("baidu, deep word")
            << "baidu_hot" << QByteArray(R"({"data":{"cards":[{"content":[{"content":[{"word":)" + deep + "}]}]}]}}")
            << -1 << QString();
        QTest::newRow("baidu, object as word")
            << "baidu_hot" << QByteArray(R"({"data":{"cards":[{"content":[{"content":[{"word":{"a":1}}]}]}]}})") << -1
            << QString();
        QTest::newRow("baidu, 200 000 keys") << "baidu_hot" << manyKeys << -1 << QString();
        // Counts out of range (±1e300, or 2^64-1 which exceeds qint64) all show as 0播放. 12345.6
        // gives 1.2万播放, since 12345.6 / 10000 is 1.23 and only one decimal is shown.
        QTest::newRow("bilibili, 1e300 views") << "bili_hot" << bili("1e300") << 1 << QStringLiteral("0播放");
        QTest::newRow("bilibili, -1e300 views") << "bili_hot" << bili("-1e300") << 1 << QStringLiteral("0播放");
        QTest::newRow("bilibili, views past qint64") << "bili_hot" << bili("18446744073709551615") << 1
                                                     << QStringLiteral("0播放");
        QTest::newRow("bilibili, 12345.6 views") << "bili_hot" << bili("12345.6") << 1 << QStringLiteral("1.2万播放");
        QTest::newRow("bilibili, array as title")
            << "bili_hot" << QByteArray(R"({"code":0,"data":{"list":[{"title":[1]}]}})") << -1 << QString();
        QTest::newRow("bilibili, deep owner") << "bili_hot" << QByteArray(R"({"code":0,"data":{"list":[{"owner":)" + deep + "}]}}")
                                              << -1 << QString();
    }

    void hostileReplies()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        QFETCH(QString, firstHot);
        const auto items = hot_sources::parse(*hot_sources::findSource(source), hot_sources::Data::fromBody(body), fixtureOrigins());
        // Mapping no list to -1 lets one column check both failure and the item count.
        QCOMPARE(items ? int(items->size()) : -1, count);
        if (count > 0) QCOMPARE(items->at(0).hot, firstHot);
    }

    // The billboard script: members off the path to the hot list are dropped
    // while parsing and cost nothing, however many; a hostile hot list falls
    // back to the page's links.
    void hostileBillboard()
    {
        const hot_sources::Source& source = *hot_sources::findSource("zhihu_hot");
        const auto script = [](const QByteArray& json) {
            return QString::fromUtf8(R"(<html><body><script id="js-initialData" type="text/json">)" + json + "</script></body></html>");
        };
        // Two hundred thousand entity members, each an object, placed before topstory. The list
        // must still come out as the single question.
        QByteArray entities = "{";
        for (int i = 0; i < 200000; ++i) entities += (i ? ",\"e" : "\"e") + QByteArray::number(i) + "\":{\"x\":1}";
        entities += "}";
        const QByteArray list = R"("topstory":{"hotList":[{"target":{"id":7,"title":"问题七"}}]})";
        auto items = hot_sources::parse(source, page(script(R"({"initialState":{"entities":)" + entities + "," + list + "}}")),
                                        fixtureOrigins());
        QVERIFY(items);
        QCOMPARE(titles(*items), QStringList{"问题七"});

        // The script page has no anchors, so when the hot list is too deep or a title is an
        // object, the fallback finds nothing and parse gives no list.
        const QByteArray deep = QByteArray(20000, '[') + QByteArray(20000, ']');
        QVERIFY(!hot_sources::parse(source, page(script(R"({"initialState":{"topstory":{"hotList":)" + deep + "}}}")),
                                    fixtureOrigins()));
        QVERIFY(!hot_sources::parse(source, page(script(R"({"initialState":{"topstory":{"hotList":[{"target":{"title":{}}}]}}})")),
                                    fixtureOrigins()));
    }

    void describeFailure_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("status");  // 0: none
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("shownKind");
        // Worked cases: the 404 and 503 rows differ only in status. A 404 keeps its message and
        // the server kind. A 503 is reported as unknown, with the "网络请求失败: " prefix. A cancel gets
        // the same prefix and kind. An unknown message that already carries the prefix is not
        // prefixed twice.
        QTest::newRow("dns") << "dns" << "DNS 解析失败，请检查网络或代理设置" << 0 << "DNS 解析失败，请检查网络或代理设置" << "dns";
        QTest::newRow("refused") << "connection" << "无法连接到服务器，请检查网络" << 0 << "无法连接到服务器，请检查网络"
                                 << "connection";
        QTest::newRow("timeout") << "timeout" << "接收超时，服务器响应过慢" << 0 << "接收超时，服务器响应过慢" << "timeout";
        QTest::newRow("404") << "server" << "服务器返回错误 (HTTP 404)" << 404 << "服务器返回错误 (HTTP 404)" << "server";
        QTest::newRow("503") << "server" << "服务器返回错误 (HTTP 503)" << 503
                             << "网络请求失败: 服务器返回错误 (HTTP 503)" << "unknown";
        QTest::newRow("certificate") << "unknown" << "网络请求失败: SSL handshake failed" << 0
                                     << "网络请求失败: SSL handshake failed" << "unknown";
        QTest::newRow("cancel") << "cancel" << "请求已取消" << 0 << "网络请求失败: 请求已取消" << "unknown";
    }
    void describeFailure()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(QString, shownKind);
        // A status of 0 in the table stands for no HTTP status, passed as nullopt.
        const auto f = hot_sources::describeFailure(kind, message, status ? std::optional<int>(status) : std::nullopt);
        QCOMPARE(f.message, shown);
        QCOMPARE(f.kind, shownKind);
    }
};

// These cases build no widgets, so the runner uses a core application.
QTEST_GUILESS_MAIN(HotSourcesTest)
#include "test_data_kernels.moc"
