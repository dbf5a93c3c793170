#pragma once
// Small pages and documents of the list sources, shared by the kernel, view
// and command-line tests. (Kept in a header: moc cannot lex raw strings in a
// test file.)

namespace hotfix {

// The board: two cards, one a text, entries three levels deep; one entry with
// its own link, one with a blank word, one without a link.
inline constexpr char baiduBoard[] = R"x({"success":true,"data":{"cards":[
  "not a card",
  {"component":"hotList","content":[
    {"content":[
      {"word":"热点 一号","url":"https://www.baidu.com/s?wd=%E7%83%AD","hotScore":"4960000","desc":"第一条"},
      {"word":"   ","hotScore":100},
      {"word":"C++ & Qt/路径","hotScore":4800000}
    ]},
    "not a group",
    {"nothing":1}
  ]},
  {"component":"other"}
]}})x";

inline constexpr char biliPopular[] = R"x({"code":0,"message":"0","data":{"list":[
  {"title":"视频甲","bvid":"BV1aa","stat":{"view":9999},"owner":{"name":"UP甲"},"rcmd_reason":{"content":"百万播放"}},
  {"title":"视频乙","bvid":"BV1bb","stat":{"view":10000},"owner":{"name":"UP乙"},"rcmd_reason":{"content":""}},
  {"title":"视频丙","bvid":"BV1cc","stat":{"view":123456},"owner":{"name":"UP丙"}},
  {"title":"视频丁","bvid":"BV1dd","stat":{"view":"12345"}},
  {"title":"视频戊","bvid":"BV1ee"},
  7
]}})x";

// The billboard page: the initial data escaped with &quot; as the site does.
inline constexpr char zhihuBillboard[] = R"x(<html><head><script>var x = "<a href='/question/9'>不算数的</a>";</script></head><body>
<script id="js-initialData" type="text/json">{&quot;initialState&quot;:{&quot;topstory&quot;:{&quot;hotList&quot;:[
 {&quot;id&quot;:&quot;e1&quot;,&quot;target&quot;:{&quot;id&quot;:101,&quot;title&quot;:&quot;问题一&quot;,&quot;excerpt&quot;:&quot;摘要一&quot;},&quot;detailText&quot;:&quot;512 万热度&quot;},
 {&quot;id&quot;:&quot;e2&quot;,&quot;target&quot;:{&quot;question&quot;:{&quot;title&quot;:&quot;问题二&quot;}},&quot;detail_text&quot;:&quot;30 万热度&quot;},
 {&quot;target&quot;:{&quot;title&quot;:&quot;问题三&quot;}},
 &quot;text&quot;
]}}}</script></body></html>)x";

// No initial data: only anchors to questions count.
inline constexpr char zhihuAnchorsOnly[] = R"x(<html><body>
<a href="/question/123">这是一个问题</a>
<a href="https://www.zhihu.com/question/456" class="x"><span>另一个 问题</span></a>
<a href="/people/someone">某个用户主页</a>
</body></html>)x";

inline constexpr char zhihuBadScript[] = R"x(<script id="js-initialData" type="text/json">{"initialState": {broken</script>
<a href="/question/77">回退到链接</a>)x";

inline constexpr char zhihuListNotArray[] = R"x(<script id="js-initialData" type="text/json">{"initialState":{"topstory":{"hotList":{"a":1}}}}</script>
<a href="/question/78">回退的问题</a>)x";

// News front page: absolute dated links on the own host ({own} is replaced by
// the test), one on another host, a relative one, a duplicate, short text,
// upper-case tags and single quotes.
inline constexpr char newsFrontPage[] = R"x(<html><body>
<A HREF="{own}/2026/01/05/ARTI123.shtml" target=_blank>要闻：<b>新年</b>第一天</A>
<a href='{own}/2026/01/05/ARTI124.shtml'>国际&amp;国内 新闻</a>
<a href="{own}/2026/01/05/ARTI123.shtml">要闻：<b>新年</b>第一天</a>
<a href="{own}/2026/01/05/ARTI125.shtml">要闻：<b>新年</b>第一天</a>
<a href="https://other.example/2026/01/05/X.shtml">别处的新闻链接</a>
<a href="/2026/01/05/REL.shtml">相对链接不算</a>
<a href="{own}/2026/01/05/SHORT.shtml">三个字</a>
<a href="{own}/2026/01/05/FOUR.shtml">四个字啊</a>
<a href="{own}/about/">关于我们页面</a>
</body></html>)x";

// Article links: relative, absolute on the own host, on other hosts, and with
// schemes that must never be kept.
inline constexpr char articlePage[] = R"x(<html><body>
<a href="/p/3001">第一篇科技文章</a>
<a href="./p/3002?from=hot&amp;x=%E4%BD%A0">第二篇科技文章</a>
<a href="{own}/p/3003">第三篇科技文章</a>
<a href="//evil.example/p/3004">协议相对的链接</a>
<a href="https://evil.example/p/3005">别的站点文章</a>
<a href="javascript:alert('/p/')">脚本链接文章</a>
<a href="file:///etc/p/passwd">本地文件链接</a>
<a href="/user/9">不是文章链接</a>
</body></html>)x";

// The football front page: article links relative and on the own host
// ({own}), and one link that is no article.
inline constexpr char footballFrontPage[] = R"x(<html><body>
<a href="/news/1">不是文章的链接</a>
<a href="/articles/5001.html">球队赢下了德比</a>
<a href="{own}/articles/5002.html">转会窗口的新消息</a>
</body></html>)x";

inline constexpr char moviePage[] = R"x(<script>{"movieName": "电影甲","x":1},{"movieName": "电影乙"}</script>)x";

inline constexpr char hotPage[] = R"x(<html><body>
<a href="/weibo?q=%23话题%23&amp;t=31">话题一 热搜</a>
<a href="/top/summary?cate=realtime">实时热搜榜单</a>
<a href="/video/7000">热点视频一</a>
<a href="/hot/123">热点话题一</a>
<a href="file://x/hot">本地文件热点</a>
<a href="/other">其它页面链接</a>
</body></html>)x";

// A board of two entries; %1 is the first word.
inline constexpr char boardTemplate[] =
    R"x({"data":{"cards":[{"content":[{"content":[{"word":"%1","hotScore":"9"},{"word":"第二条"}]}]}]}})x";

// Lines the command prints; %1 is the origin (or the port) of the fixture server.
inline constexpr char cliBaiduSecondLine[] =
    R"x({"rank":2,"title":"C++ & Qt/路径","url":"%1/s?wd=C%2B%2B%20%26%20Qt%2F%E8%B7%AF%E5%BE%84","hot":"4800000","desc":""})x";
inline constexpr char cliMovieLine[] =
    R"x({"rank":1,"title":"电影甲","url":"http://127.0.0.1:%1/rankings/year","hot":"","desc":""})x";

}  // namespace hotfix
