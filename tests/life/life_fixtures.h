/*
 * Bytes for the fixture server to serve, or for the command line to read through --from-file:
 * exchange, retail and announcement pages as HTML, quake and history feeds as JSON, and one
 * builder for the news column, the only sample that needs the server's origin. Each sample mixes
 * usable entries with ones the tools must skip or clean: padded cells, entities, zero quotes,
 * duplicate and off-site links, and array items that are not objects.
 */
#pragma once
// Sample pages and replies of the everyday-information tools, shared by the
// kernel, screen and command-line tests.
#include <QByteArray>

namespace daily {

// The CLI test expects name Au99.99 with its padding trimmed, latest 550.10 taken from inside the
// span, the other prices from the same row, and the date taken from the heading paragraph.
inline const QByteArray kSgePage =
    "<html><body><p>上海黄金交易所2024年05月01日延时行情</p><table>"
    "<tr class=\"h\"><td>合约</td><td>最新价</td><td>最高价</td><td>最低价</td><td>开盘价</td></tr>"
    "<tr class=\"r\"><td> Au99.99 </td><td><span class=\"up\">550.10</span></td><td>552.00</td><td>548.30</td><td>549.00</td></tr>"
    "<tr><td>Au(T+D)</td><td>0.0</td><td>0</td><td>0</td><td>0</td></tr>"
    "<tr><td>Ag&amp;T+D</td><td>0.00</td><td>7.1</td><td>7.0</td><td>7.05</td></tr>"
    "</table></body></html>";

// The column page names the news origin; tests put the fixture server's origin in.
inline QByteArray columnPage(const QByteArray& origin)
{
    // goldOnServer expects only jg101, jg105, jg106 and jg107 to be requested from this list. The
    // repeated jg101 link, the silver and trend titles, the link on another host and the fifth
    // recycle title jg108 are all passed over.
    return "<ul>"
           "<li><a href=\"" + origin + "/home/jg101.html\" title=\"今日黄金回收价格（2024年5月1日）\">a</a></li>"
           "<li><a href=\"" + origin + "/home/jg101.html\" title=\"黄金回收价格 重复\">dup</a></li>"
           "<li><a href=\"" + origin + "/home/jg102.html\" title=\"白银回收价格\">x</a></li>"
           "<li><a href=\"" + origin + "/home/jg103.html\" title=\"黄金价格走势\">x</a></li>"
           "<li><a href=\"https://elsewhere.test/home/jg104.html\" title=\"黄金回收 外站\">x</a></li>"
           "<li><a href=\"" + origin + "/home/jg105.html\" title=\"老凤祥回收价\">b</a></li>"
           "<li><a href=\"" + origin + "/home/jg106.html\" title=\"金条回收\">c</a></li>"
           "<li><a href=\"" + origin + "/home/jg107.html\" title=\"金店回收\">d</a></li>"
           "<li><a href=\"" + origin + "/home/jg108.html\" title=\"黄金回收 第五篇\">e</a></li>"
           "</ul>";
}

// An article whose table has ten cells: the quote is cells 5 to 9.
inline const QByteArray kArticle10 =
    "<h1>今日黄金回收价格（2024年5月1日）</h1><table>"
    "<tr><th>品牌</th><th>价格</th><th>单位</th><th>备注</th><th>涨跌</th></tr>"
    "<tr><td>周大福</td><td>520.5</td><td>元/克</td><td>足金</td><td>+1.2</td></tr></table>";

// Three rows; the second puts a class on its name cell and the third an entity in its name. The
// CLI test reads the 北京 row and the update time from the paragraph.
inline const QByteArray kRetailPage =
    "<p>数据最后更新时间：2024-05-01 10:00:00</p><table>"
    "<tr><td>北京</td><td>7.95</td><td>8.46</td><td>9.96</td><td>7.64</td></tr>"
    "<tr><td class=\"x\">上海</td><td>7.91</td><td>8.42</td><td>9.92</td><td>7.58</td></tr>"
    "<tr><td>内蒙古&amp;</td><td>7.93</td><td>8.49</td><td>9.17</td><td>7.57</td></tr>"
    "</table>";

// Relative ./ links. The oil test expects the second one, the notice about fuel prices, resolved
// under /xwdt/xwfb/ into the server's own URL.
inline const QByteArray kListingPage =
    "<ul><li><a href=\"./202405/t20240501_1.html\" target=\"_blank\" title=\"关于电价的通知\">电价</a><span>2024/05/02</span></li>"
    "<li><a href=\"./202405/t20240430_2.html\" target=\"_blank\" title=\"国家发展改革委关于成品油价格的通知\">油价</a><span>2024/04/30</span></li>"
    "</ul>";

inline const QByteArray kAnnouncementPage =
    "<html><h1>成品油价格&amp;调整</h1>\r\n<div><p>发布时间：2024-04-30</p>"
    "<p>根据近期国际市场油价变化情况，按照现行成品油价格形成机制，自2024年4月30日24时起，国内汽、柴油价格每吨降低。</p></div></html>";

// Four array items, one of them a bare number; the lists test expects three output lines from this
// feed, and the CLI test checks the 7.2 quake as the first.
inline const QByteArray kQuakeFeed =
    "{\"type\":\"FeatureCollection\",\"features\":["
    "{\"properties\":{\"mag\":7.2,\"place\":\"Tonga\",\"time\":1714550400000},\"geometry\":{\"coordinates\":[1,2,35.24]}},"
    "{\"properties\":{\"mag\":3.9,\"title\":\"M 3.9 - Alaska\",\"time\":1714546800000},\"geometry\":{\"coordinates\":[1,2]}},"
    "5,"
    "{\"properties\":{\"mag\":4,\"time\":1714464000000}}"
    "]}";

// Five items under month 05 and day 0501, the last a bare string; the lists test expects four
// lines, and the CLI test expects the 2001 entry first, so output does not follow feed order.
inline const QByteArray kHistoryFeed =
    "{\"05\":{\"0501\":["
    "{\"year\":\"1949\",\"title\":\"<a>甲</a>\",\"desc\":\"<b>d1</b>\",\"link\":\"https://baike.test/1\",\"type\":\"event\"},"
    "{\"year\":\"前221\",\"title\":\"乙\",\"link\":\"file:///etc/passwd\"},"
    "{\"year\":\"2001\",\"title\":\"丙\",\"type\":\"birth\"},"
    "{\"year\":\"1949\",\"title\":\"丁\",\"type\":\"death\"},"
    "\"skip\"]}}";

}  // namespace daily
