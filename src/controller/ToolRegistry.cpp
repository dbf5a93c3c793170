/*
 * Holds the tool catalogue and ranks tools against a search query. The catalogue is a plain list
 * filled from a built-in table by the first initialize(). Category views, search and the
 * controller's filtering all go through filter(), which scores each tool with score() and orders
 * hits best first. For lowercase ASCII queries, score() also compares pinyin syllables of a tool's
 * name, keywords and description. These syllables are built once per distinct set of tool texts
 * and cached behind a mutex for the life of the process.
 */
#include "controller/ToolRegistry.h"
#include "logic/shared/pinyin.h"
#include <QHash>
#include <algorithm>
#include <mutex>

// A function-local static, built on the first call and destroyed at exit, unlike the controllers'
// heap singletons.
ToolRegistry& ToolRegistry::instance()
{
    static ToolRegistry registry;
    return registry;
}

// Loads the defaults only into an empty catalogue, so a second call, or a call after
// registerAll(), adds nothing.
void ToolRegistry::initialize()
{
    if (tools_.isEmpty()) registerAll(defaultTools());
}

// Appends without checking ids; a duplicate id stays in the list, and findById() then returns the
// earlier entry.
void ToolRegistry::registerAll(const QList<ToolDefinition>& definitions) { tools_.append(definitions); }

// The tools of one category, or the whole list for ToolCategory::all, in catalogue order.
QList<ToolDefinition> ToolRegistry::getByCategory(ToolCategory category) const
{
    return filter(tools_, category, QString());
}

// Searches every category; an empty query returns the whole catalogue unchanged.
QList<ToolDefinition> ToolRegistry::search(const QString& query) const
{
    return filter(tools_, ToolCategory::all, query);
}

// A linear scan that returns a pointer into tools_. The pointer stays valid only while the list is
// unchanged, so a later registerAll() can invalidate it.
const ToolDefinition* ToolRegistry::findById(const QString& id) const
{
    for (const ToolDefinition& t : tools_)
        if (t.id == id) return &t;
    return nullptr;
}

namespace {
// A tool's texts as pinyin syllables, made once per tool and kept.
struct Readings {
    // One syllable sequence each for name and description, and one per keyword in keyword order.
    pinyin::Syllables name, description;
    QList<pinyin::Syllables> keywords;
};

// Returns the readings for a tool, computing them the first time its exact texts are seen.
const Readings& readingsOf(const ToolDefinition& tool)
{
    // The mutex serialises every access to the cache shared by all callers.
    static std::mutex lock;
    // Never pruned: each distinct combination of texts adds one entry for the life of the process.
    static QHash<QString, Readings> cache;
    // Joins the texts with NUL characters, so any edit gives a new entry and fields cannot run
    // together. For example, name "ab" with description "c" differs from name "a" with description
    // "bc".
    const QString key = tool.id + QChar(0) + tool.name + QChar(0) + tool.description + QChar(0) + tool.keywords.join(QChar(0));
    // Only the lookup and insert run under the lock; building the key does not.
    std::lock_guard<std::mutex> hold(lock);
    auto it = cache.find(key);
    // On a miss the readings are built while the lock is held, so two callers meeting the same new
    // tool compute them only once.
    if (it == cache.end()) {
        // The keyword list starts empty and the loop below fills it, one entry per keyword.
        Readings r{pinyin::syllables(tool.name), pinyin::syllables(tool.description), {}};
        for (const QString& k : tool.keywords) r.keywords << pinyin::syllables(k);
        it = cache.insert(key, r);
    }
    return *it;
}

// True only for a non-empty string of lowercase ASCII letters and digits: "zhihu" and "sha256"
// pass, while "JSON" (uppercase), "box office" (space) and "格式" fail.
bool isSpelling(const QString& q)
{
    for (const QChar c : q)
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))) return false;
    // The loop accepts an empty string, so emptiness is checked separately.
    return !q.isEmpty();
}
}  // namespace

// How well a tool matches: an exact name or keyword first, then a name or
// keyword that starts with the query (or whose pinyin does), then the pinyin
// (full, initials or a mix) anywhere in the name, keywords or description,
// then plain containment; 0 for no match.
int ToolRegistry::score(const ToolDefinition& tool, const QString& query)
{
    // Lowercased once; because the tool texts are lowercased too, the plain comparisons below
    // ignore case.
    const QString q = query.toLower();
    // An empty query matches nothing here; filter() handles empty queries before calling score().
    if (q.isEmpty()) return 0;
    // Lowercased for the equality, prefix and containment tests; the readings use the original
    // texts.
    const QString name = tool.name.toLower();
    QStringList keywords;
    for (const QString& k : tool.keywords) keywords << k.toLower();
    // Example: "JSON" becomes "json", which equals a json_formatter keyword, so the score is 100.
    if (name == q || keywords.contains(q)) return 100;
    // Example: "base" is a prefix of the base64_codec name "base64 转换" and equals none of its
    // keywords, so the score is 90.
    if (name.startsWith(q)) return 90;
    // Example: "mini" is no prefix of the html_minifier name but starts its keyword "minify", so
    // the score is 85.
    for (const QString& k : keywords)
        if (k.startsWith(q)) return 85;
    // The pinyin tiers run only for spelling-like queries, so Chinese or mixed text never builds
    // readings. Their scores of 80, 70, 65 and 60 rank name above keywords above description.
    if (isSpelling(q)) {
        // The first spelling query against a tool pays for converting its texts; later queries
        // reuse the cached result.
        const Readings& r = readingsOf(tool);
        // The call with true is tried first and outranks the default call on the same name.
        if (pinyin::matches(r.name, q, true)) return 80;
        if (pinyin::matches(r.name, q)) return 70;
        // Stops at the first matching keyword; one hit is enough for 65.
        for (const pinyin::Syllables& k : r.keywords)
            if (pinyin::matches(k, q)) return 65;
        // Description pinyin comes last among the spelling checks, after every keyword.
        if (pinyin::matches(r.description, q)) return 60;
    }
    // Reached only when nothing above matched. Example: "/代码" inside the html_minifier name
    // "html/代码压缩" gives 50, since the slash makes it no spelling and it is no prefix.
    if (name.contains(q)) return 50;
    // Description and keyword containment share 40, so ties between them fall back to catalogue
    // order in filter().
    if (tool.description.toLower().contains(q)) return 40;
    // Example: "ox off" occurs inside the movie_box_office keyword "box office" but in no name or
    // description, so the score is 40.
    for (const QString& k : keywords)
        if (k.contains(q)) return 40;
    // A score of 0 makes filter() and matches() drop the tool.
    return 0;
}

// With an empty query score() returns 0, so matches() is false even though filter() keeps every
// tool for that query.
bool ToolRegistry::matches(const ToolDefinition& tool, const QString& query) { return score(tool, query) > 0; }

// Narrows by category, scores by query and orders the hits; the input list is not changed.
QList<ToolDefinition> ToolRegistry::filter(const QList<ToolDefinition>& tools, ToolCategory category,
                                           const QString& query)
{
    // Nothing to narrow or rank, so the input is returned as it is, in its own order.
    if (category == ToolCategory::all && query.isEmpty()) return tools;
    // Each score is paired with a copy of its tool, so sorting moves both together.
    QList<std::pair<int, ToolDefinition>> hits;
    for (const ToolDefinition& t : tools) {
        // Any filter other than ToolCategory::all keeps only tools whose category equals it
        // exactly.
        if (category != ToolCategory::all && t.category != category) continue;
        // Score 1 keeps every tool of the category, and the equal scores leave them in catalogue
        // order after the stable sort.
        const int s = query.isEmpty() ? 1 : score(t, query);
        // Tools scoring 0 are dropped here. Example: the query "hash" gives hash_generator and
        // hmac_generator 100 each through their "hash" keyword, so hash_generator stays ahead.
        if (s > 0) hits.append({s, t});
    }
    // Best first; equal scores keep the catalogue's order.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The pairs are unpacked into a plain list in sorted order; the scores are not returned.
    QList<ToolDefinition> out;
    for (const auto& [s, t] : hits) out.append(t);
    return out;
}

// Builds the table on the first call and returns the same reference afterwards; initialize()
// appends its entries to the catalogue.
const QList<ToolDefinition>& ToolRegistry::defaultTools()
{
    // Entries are aggregate-initialised ToolDefinitions in catalogue order, which is the order of
    // the unfiltered view and the tie-break in filter(). Keep ids distinct, because findById()
    // returns the first match.
    static const QList<ToolDefinition> tools = {
        {QStringLiteral("json_formatter"), QStringLiteral("JSON 格式化"), QStringLiteral("JSON 美化、压缩与校验"), QStringLiteral("data_object"), ToolCategory::dev, {QStringLiteral("json"), QStringLiteral("格式化"), QStringLiteral("format"), QStringLiteral("美化"), QStringLiteral("压缩"), QStringLiteral("校验")}, true},
        {QStringLiteral("base64_codec"), QStringLiteral("Base64 转换"), QStringLiteral("Base64 编码与解码"), QStringLiteral("code"), ToolCategory::dev, {QStringLiteral("base64"), QStringLiteral("编码"), QStringLiteral("解码"), QStringLiteral("encode"), QStringLiteral("decode")}, true},
        {QStringLiteral("url_codec"), QStringLiteral("URL 编码"), QStringLiteral("URL 字符串编码与解码"), QStringLiteral("link"), ToolCategory::dev, {QStringLiteral("url"), QStringLiteral("编码"), QStringLiteral("解码"), QStringLiteral("encode"), QStringLiteral("decode"), QStringLiteral("percent")}, true},
        {QStringLiteral("html_entity"), QStringLiteral("HTML实体转义"), QStringLiteral("字符与HTML实体互转"), QStringLiteral("html"), ToolCategory::dev, {QStringLiteral("html"), QStringLiteral("实体"), QStringLiteral("entity"), QStringLiteral("转义"), QStringLiteral("escape")}, true},
        {QStringLiteral("html_minifier"), QStringLiteral("HTML/代码压缩"), QStringLiteral("HTML/CSS/JS 代码轻量压缩"), QStringLiteral("compress"), ToolCategory::dev, {QStringLiteral("html"), QStringLiteral("css"), QStringLiteral("js"), QStringLiteral("压缩"), QStringLiteral("minify"), QStringLiteral("minifier")}, true},
        {QStringLiteral("regex_tool"), QStringLiteral("正则测试"), QStringLiteral("正则表达式实时匹配测试"), QStringLiteral("manage_search"), ToolCategory::dev, {QStringLiteral("regex"), QStringLiteral("正则"), QStringLiteral("匹配"), QStringLiteral("regular expression")}, true},
        {QStringLiteral("js_obfuscator"), QStringLiteral("JS代码加密"), QStringLiteral("JavaScript代码混淆与加密"), QStringLiteral("lock_outline"), ToolCategory::dev, {QStringLiteral("javascript"), QStringLiteral("js"), QStringLiteral("混淆"), QStringLiteral("加密"), QStringLiteral("obfuscate")}, true},
        {QStringLiteral("ip_lookup"), QStringLiteral("IP属地查询"), QStringLiteral("查询IP归属地信息"), QStringLiteral("travel_explore"), ToolCategory::network, {QStringLiteral("ip"), QStringLiteral("查询"), QStringLiteral("归属地"), QStringLiteral("属地")}, false},
        {QStringLiteral("ip_info"), QStringLiteral("IP/域名详情"), QStringLiteral("查询IP/域名的详细地理与网络信息"), QStringLiteral("info_outline"), ToolCategory::network, {QStringLiteral("ip"), QStringLiteral("域名"), QStringLiteral("domain"), QStringLiteral("详情"), QStringLiteral("地理"), QStringLiteral("网络")}, false},
        {QStringLiteral("dns_query"), QStringLiteral("DNS 解析"), QStringLiteral("查询 A, MX, TXT 等 DNS 记录"), QStringLiteral("dns"), ToolCategory::network, {QStringLiteral("dns"), QStringLiteral("解析"), QStringLiteral("domain"), QStringLiteral("mx"), QStringLiteral("txt"), QStringLiteral("a记录")}, false},
        {QStringLiteral("wx_domain_check"), QStringLiteral("微信域名检测"), QStringLiteral("检测域名在微信中的访问状态"), QStringLiteral("verified_user"), ToolCategory::network, {QStringLiteral("微信"), QStringLiteral("wechat"), QStringLiteral("域名"), QStringLiteral("检测"), QStringLiteral("拦截")}, false},
        {QStringLiteral("domain_price"), QStringLiteral("域名比价查询"), QStringLiteral("查询域名后缀在各平台的价格排行"), QStringLiteral("price_check"), ToolCategory::network, {QStringLiteral("域名"), QStringLiteral("domain"), QStringLiteral("比价"), QStringLiteral("价格"), QStringLiteral("注册")}, false},
        {QStringLiteral("smart_search"), QStringLiteral("智能搜索"), QStringLiteral("AI 聚合搜索"), QStringLiteral("search"), ToolCategory::network, {QStringLiteral("搜索"), QStringLiteral("search"), QStringLiteral("ai"), QStringLiteral("聚合")}, false},
        {QStringLiteral("qrcode_scanner"), QStringLiteral("二维码扫描"), QStringLiteral("扫描图片中的二维码内容"), QStringLiteral("qr_code_scanner"), ToolCategory::network, {QStringLiteral("二维码"), QStringLiteral("qr"), QStringLiteral("扫描"), QStringLiteral("scan")}, false},
        {QStringLiteral("safe_browser"), QStringLiteral("安全浏览器"), QStringLiteral("内置安全浏览器"), QStringLiteral("security"), ToolCategory::network, {QStringLiteral("浏览器"), QStringLiteral("browser"), QStringLiteral("安全"), QStringLiteral("网页")}, false},
        {QStringLiteral("hash_generator"), QStringLiteral("文件哈希计算"), QStringLiteral("MD5/SHA1/SHA256/SHA512 哈希值"), QStringLiteral("fingerprint"), ToolCategory::security, {QStringLiteral("hash"), QStringLiteral("md5"), QStringLiteral("sha"), QStringLiteral("sha256"), QStringLiteral("sha512"), QStringLiteral("哈希")}, true},
        {QStringLiteral("hmac_generator"), QStringLiteral("HMAC生成器"), QStringLiteral("生成HMAC哈希消息认证码"), QStringLiteral("enhanced_encryption"), ToolCategory::security, {QStringLiteral("hmac"), QStringLiteral("认证码"), QStringLiteral("hash"), QStringLiteral("mac"), QStringLiteral("消息认证")}, true},
        {QStringLiteral("password_generator"), QStringLiteral("密码生成"), QStringLiteral("高强度随机密码生成器"), QStringLiteral("password"), ToolCategory::security, {QStringLiteral("password"), QStringLiteral("密码"), QStringLiteral("随机"), QStringLiteral("生成")}, true},
        {QStringLiteral("uuid_generator"), QStringLiteral("UUID 生成器"), QStringLiteral("生成 UUID v1/v4 唯一标识符"), QStringLiteral("key"), ToolCategory::security, {QStringLiteral("uuid"), QStringLiteral("唯一标识"), QStringLiteral("v1"), QStringLiteral("v4"), QStringLiteral("guid")}, true},
        {QStringLiteral("ulid_generator"), QStringLiteral("ULID生成器"), QStringLiteral("生成唯一可排序标识符"), QStringLiteral("sort"), ToolCategory::security, {QStringLiteral("ulid"), QStringLiteral("标识符"), QStringLiteral("排序"), QStringLiteral("unique")}, true},
        {QStringLiteral("archive_tool"), QStringLiteral("加密 & 压缩"), QStringLiteral("安全加密打包与解密工具"), QStringLiteral("folder_zip"), ToolCategory::security, {QStringLiteral("加密"), QStringLiteral("压缩"), QStringLiteral("zip"), QStringLiteral("解密"), QStringLiteral("打包"), QStringLiteral("archive")}, true},
        {QStringLiteral("hotboard"), QStringLiteral("多平台热榜"), QStringLiteral("聚合全网热搜榜单"), QStringLiteral("whatshot"), ToolCategory::data, {QStringLiteral("热榜"), QStringLiteral("热搜"), QStringLiteral("聚合"), QStringLiteral("榜单")}, false},
        {QStringLiteral("bili_hot"), QStringLiteral("B站热搜"), QStringLiteral("B站实时热搜排行"), QStringLiteral("play_circle"), ToolCategory::data, {QStringLiteral("bilibili"), QStringLiteral("b站"), QStringLiteral("热搜"), QStringLiteral("排行")}, false},
        {QStringLiteral("baidu_hot"), QStringLiteral("百度热搜"), QStringLiteral("百度实时热搜榜单"), QStringLiteral("local_fire_department"), ToolCategory::data, {QStringLiteral("百度"), QStringLiteral("baidu"), QStringLiteral("热搜"), QStringLiteral("榜单")}, false},
        {QStringLiteral("zhihu_hot"), QStringLiteral("知乎热搜"), QStringLiteral("实时获取知乎热搜榜"), QStringLiteral("question_answer"), ToolCategory::data, {QStringLiteral("知乎"), QStringLiteral("zhihu"), QStringLiteral("热搜"), QStringLiteral("问答")}, false},
        {QStringLiteral("cctv_news"), QStringLiteral("央视新闻热点"), QStringLiteral("获取最新央视新闻资讯"), QStringLiteral("newspaper"), ToolCategory::data, {QStringLiteral("央视"), QStringLiteral("cctv"), QStringLiteral("新闻"), QStringLiteral("资讯")}, false},
        {QStringLiteral("tech_news"), QStringLiteral("实时科技资讯"), QStringLiteral("获取最新实时科技资讯"), QStringLiteral("memory"), ToolCategory::data, {QStringLiteral("科技"), QStringLiteral("tech"), QStringLiteral("资讯"), QStringLiteral("新闻")}, false},
        {QStringLiteral("football_news"), QStringLiteral("足球赛事热点"), QStringLiteral("获取最新足球赛事新闻"), QStringLiteral("sports_soccer"), ToolCategory::data, {QStringLiteral("足球"), QStringLiteral("football"), QStringLiteral("赛事"), QStringLiteral("新闻")}, false},
        {QStringLiteral("movie_box_office"), QStringLiteral("电影票房查询"), QStringLiteral("获取最新猫眼电影实时票房"), QStringLiteral("movie"), ToolCategory::data, {QStringLiteral("电影"), QStringLiteral("票房"), QStringLiteral("猫眼"), QStringLiteral("movie"), QStringLiteral("box office")}, false},
        {QStringLiteral("timestamp_converter"), QStringLiteral("时间戳转换"), QStringLiteral("Unix 时间戳与日期互转"), QStringLiteral("access_time"), ToolCategory::calculator, {QStringLiteral("timestamp"), QStringLiteral("时间戳"), QStringLiteral("日期"), QStringLiteral("unix")}, true},
        {QStringLiteral("number_base"), QStringLiteral("进制转换"), QStringLiteral("二/八/十/十六进制互转"), QStringLiteral("swap_horiz"), ToolCategory::calculator, {QStringLiteral("进制"), QStringLiteral("二进制"), QStringLiteral("八进制"), QStringLiteral("十六进制"), QStringLiteral("hex"), QStringLiteral("binary"), QStringLiteral("octal")}, true},
        {QStringLiteral("calculator_tool"), QStringLiteral("科学计算器"), QStringLiteral("支持基础运算的科学计算器"), QStringLiteral("calculate"), ToolCategory::calculator, {QStringLiteral("计算器"), QStringLiteral("calculator"), QStringLiteral("运算"), QStringLiteral("科学")}, true},
        {QStringLiteral("unit_converter"), QStringLiteral("单位转换"), QStringLiteral("长度、重量等常用单位换算"), QStringLiteral("straighten"), ToolCategory::calculator, {QStringLiteral("单位"), QStringLiteral("换算"), QStringLiteral("长度"), QStringLiteral("重量"), QStringLiteral("unit"), QStringLiteral("convert")}, true},
        {QStringLiteral("text_statistics"), QStringLiteral("文本统计"), QStringLiteral("统计文本字符、单词、行数等"), QStringLiteral("analytics"), ToolCategory::text, {QStringLiteral("统计"), QStringLiteral("字符"), QStringLiteral("单词"), QStringLiteral("行数"), QStringLiteral("count"), QStringLiteral("statistics")}, true},
        {QStringLiteral("case_converter"), QStringLiteral("大小写转换"), QStringLiteral("转换文本的大小写格式"), QStringLiteral("text_rotation_none"), ToolCategory::text, {QStringLiteral("大小写"), QStringLiteral("case"), QStringLiteral("upper"), QStringLiteral("lower"), QStringLiteral("camel")}, true},
        {QStringLiteral("chinese_converter"), QStringLiteral("简繁转换"), QStringLiteral("简繁体中文互转"), QStringLiteral("translate"), ToolCategory::text, {QStringLiteral("简繁"), QStringLiteral("繁体"), QStringLiteral("简体"), QStringLiteral("中文"), QStringLiteral("traditional"), QStringLiteral("simplified")}, true},
        {QStringLiteral("text_diff"), QStringLiteral("文本对比"), QStringLiteral("文本内容差异在线比对"), QStringLiteral("compare_arrows"), ToolCategory::text, {QStringLiteral("diff"), QStringLiteral("对比"), QStringLiteral("差异"), QStringLiteral("比较"), QStringLiteral("compare")}, true},
        {QStringLiteral("profanity_check"), QStringLiteral("敏感词检测"), QStringLiteral("文本违禁词检测与过滤"), QStringLiteral("report_problem"), ToolCategory::text, {QStringLiteral("敏感词"), QStringLiteral("违禁"), QStringLiteral("过滤"), QStringLiteral("检测"), QStringLiteral("profanity")}, false},
        {QStringLiteral("ascii_art"), QStringLiteral("ASCII 艺术字"), QStringLiteral("将文本转换为 ASCII 艺术字"), QStringLiteral("text_format"), ToolCategory::text, {QStringLiteral("ascii"), QStringLiteral("艺术字"), QStringLiteral("art"), QStringLiteral("figlet")}, true},
        {QStringLiteral("random_generator"), QStringLiteral("随机生成器"), QStringLiteral("生成随机数字、字符串和颜色"), QStringLiteral("casino"), ToolCategory::text, {QStringLiteral("随机"), QStringLiteral("random"), QStringLiteral("数字"), QStringLiteral("字符串"), QStringLiteral("颜色")}, true},
        {QStringLiteral("ai_translation"), QStringLiteral("AI 智能翻译"), QStringLiteral("多语言风格化 AI 翻译"), QStringLiteral("g_translate"), ToolCategory::text, {QStringLiteral("翻译"), QStringLiteral("translate"), QStringLiteral("ai"), QStringLiteral("多语言")}, false},
        {QStringLiteral("qr_generator"), QStringLiteral("二维码生成"), QStringLiteral("快速生成自定义二维码"), QStringLiteral("qr_code"), ToolCategory::image, {QStringLiteral("二维码"), QStringLiteral("qr"), QStringLiteral("生成"), QStringLiteral("qrcode")}, true},
        {QStringLiteral("image_processor"), QStringLiteral("图片工坊"), QStringLiteral("图片裁剪、滤镜与格式转换"), QStringLiteral("photo_filter"), ToolCategory::image, {QStringLiteral("图片"), QStringLiteral("裁剪"), QStringLiteral("滤镜"), QStringLiteral("格式"), QStringLiteral("image"), QStringLiteral("filter"), QStringLiteral("crop")}, true},
        {QStringLiteral("media_player"), QStringLiteral("媒体播放器"), QStringLiteral("沉浸式本地影音播放"), QStringLiteral("play_circle_fill"), ToolCategory::image, {QStringLiteral("播放器"), QStringLiteral("视频"), QStringLiteral("音频"), QStringLiteral("media"), QStringLiteral("player"), QStringLiteral("影音")}, true},
        {QStringLiteral("random_cinema"), QStringLiteral("随机放映室"), QStringLiteral("随机浏览在线图片和视频媒体源"), QStringLiteral("movie_filter"), ToolCategory::image, {QStringLiteral("随机"), QStringLiteral("放映"), QStringLiteral("图片"), QStringLiteral("视频"), QStringLiteral("媒体"), QStringLiteral("random"), QStringLiteral("cinema")}, false},
        {QStringLiteral("color_picker"), QStringLiteral("颜色选择器"), QStringLiteral("RGB/HEX/HSL 颜色转换与拾取"), QStringLiteral("colorize"), ToolCategory::design, {QStringLiteral("color"), QStringLiteral("颜色"), QStringLiteral("hex"), QStringLiteral("rgb"), QStringLiteral("hsl"), QStringLiteral("拾取"), QStringLiteral("选择器")}, true},
        {QStringLiteral("weather"), QStringLiteral("全国详细天气"), QStringLiteral("精确到小时的实时气象数据"), QStringLiteral("cloud"), ToolCategory::life, {QStringLiteral("天气"), QStringLiteral("weather"), QStringLiteral("气象"), QStringLiteral("温度"), QStringLiteral("预报")}, false},
        {QStringLiteral("qq_avatar"), QStringLiteral("QQ 信息"), QStringLiteral("查询QQ昵称、头像与等级"), QStringLiteral("person_search"), ToolCategory::life, {QStringLiteral("qq"), QStringLiteral("头像"), QStringLiteral("昵称"), QStringLiteral("等级"), QStringLiteral("信息")}, false},
        {QStringLiteral("bmi_calculator"), QStringLiteral("BMI 计算器"), QStringLiteral("计算身体质量指数"), QStringLiteral("monitor_weight"), ToolCategory::life, {QStringLiteral("bmi"), QStringLiteral("身体"), QStringLiteral("质量"), QStringLiteral("体重"), QStringLiteral("健康")}, true},
        {QStringLiteral("earthquake_info"), QStringLiteral("地震信息"), QStringLiteral("获取近期全球地震信息"), QStringLiteral("public"), ToolCategory::life, {QStringLiteral("地震"), QStringLiteral("earthquake"), QStringLiteral("全球"), QStringLiteral("震级")}, false},
        {QStringLiteral("car_info"), QStringLiteral("车辆信息查询"), QStringLiteral("查询车辆品牌、系列、价格"), QStringLiteral("directions_car"), ToolCategory::life, {QStringLiteral("车辆"), QStringLiteral("汽车"), QStringLiteral("car"), QStringLiteral("品牌"), QStringLiteral("价格")}, false},
        {QStringLiteral("oil_price"), QStringLiteral("全国油价查询"), QStringLiteral("查询全国各城市最新油价"), QStringLiteral("local_gas_station"), ToolCategory::life, {QStringLiteral("油价"), QStringLiteral("加油"), QStringLiteral("oil"), QStringLiteral("汽油"), QStringLiteral("柴油")}, false},
        {QStringLiteral("gold_price"), QStringLiteral("黄金价格查询"), QStringLiteral("获取最新黄金价格"), QStringLiteral("monetization_on"), ToolCategory::life, {QStringLiteral("黄金"), QStringLiteral("gold"), QStringLiteral("价格"), QStringLiteral("金价")}, false},
        {QStringLiteral("train_query"), QStringLiteral("火车批次查询"), QStringLiteral("查询全国火车和高铁班次"), QStringLiteral("train"), ToolCategory::life, {QStringLiteral("火车"), QStringLiteral("高铁"), QStringLiteral("train"), QStringLiteral("班次"), QStringLiteral("车次")}, false},
        {QStringLiteral("history_today"), QStringLiteral("历史上的今天"), QStringLiteral("探索历史上今天发生的事件"), QStringLiteral("history_edu"), ToolCategory::life, {QStringLiteral("历史"), QStringLiteral("history"), QStringLiteral("今天"), QStringLiteral("事件")}, false},
        {QStringLiteral("shelf_life"), QStringLiteral("保质期查询"), QStringLiteral("查询常见食品保质期"), QStringLiteral("timer"), ToolCategory::life, {QStringLiteral("保质期"), QStringLiteral("食品"), QStringLiteral("过期"), QStringLiteral("shelf life")}, true},
        {QStringLiteral("system_info"), QStringLiteral("硬件信息"), QStringLiteral("查看CPU、内存等硬件详情"), QStringLiteral("memory"), ToolCategory::system, {QStringLiteral("硬件"), QStringLiteral("cpu"), QStringLiteral("内存"), QStringLiteral("hardware"), QStringLiteral("系统信息")}, true},
        {QStringLiteral("system_tool"), QStringLiteral("系统工具箱"), QStringLiteral("快速调用系统内置管理工具"), QStringLiteral("build"), ToolCategory::system, {QStringLiteral("系统"), QStringLiteral("工具箱"), QStringLiteral("管理"), QStringLiteral("system"), QStringLiteral("tool")}, true},
        {QStringLiteral("pc_benchmark"), QStringLiteral("PC 性能基准"), QStringLiteral("本地环境硬件、网络与IO基准测试"), QStringLiteral("speed"), ToolCategory::system, {QStringLiteral("性能"), QStringLiteral("基准"), QStringLiteral("benchmark"), QStringLiteral("测试"), QStringLiteral("跑分")}, true},
        {QStringLiteral("sanguosha_skin"), QStringLiteral("三国杀皮肤下载"), QStringLiteral("批量下载三国杀十周年皮肤资源"), QStringLiteral("games"), ToolCategory::system, {QStringLiteral("三国杀"), QStringLiteral("皮肤"), QStringLiteral("下载"), QStringLiteral("sanguosha"), QStringLiteral("skin"), QStringLiteral("游戏")}, false},
    };
    // A reference to the static stays valid for the life of the process.
    return tools;
}
