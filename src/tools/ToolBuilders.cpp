#include "tools/ToolBuilders.h"
#include "tools/json_formatter.h"

// One entry per catalogue id. A null builder means the tool's own screen does
// not exist yet: the tool page then shows its placeholder.
const QHash<QString, ToolBuilder>& toolBuilders()
{
    static const QHash<QString, ToolBuilder> builders = {
        {QStringLiteral("json_formatter"), [] { return new JsonFormatterTool; }},
        {QStringLiteral("base64_codec"), nullptr},  // Base64CodecTool
        {QStringLiteral("url_codec"), nullptr},  // UrlCodecTool
        {QStringLiteral("hash_generator"), nullptr},  // HashGeneratorTool
        {QStringLiteral("password_generator"), nullptr},  // PasswordGeneratorTool
        {QStringLiteral("timestamp_converter"), nullptr},  // TimestampConverterTool
        {QStringLiteral("number_base"), nullptr},  // NumberBaseConverterTool
        {QStringLiteral("case_converter"), nullptr},  // CaseConverterTool
        {QStringLiteral("color_picker"), nullptr},  // ColorPickerTool
        {QStringLiteral("text_diff"), nullptr},  // TextDiffTool
        {QStringLiteral("text_statistics"), nullptr},  // TextStatisticsTool
        {QStringLiteral("uuid_generator"), nullptr},  // UuidGeneratorTool
        {QStringLiteral("ip_lookup"), nullptr},  // IpLookupTool
        {QStringLiteral("weather"), nullptr},  // WeatherTool
        {QStringLiteral("html_entity"), nullptr},  // HtmlEntityTool
        {QStringLiteral("html_minifier"), nullptr},  // HtmlMinifierTool
        {QStringLiteral("regex_tool"), nullptr},  // RegexTool
        {QStringLiteral("js_obfuscator"), nullptr},  // JsObfuscatorTool
        {QStringLiteral("calculator_tool"), nullptr},  // CalculatorTool
        {QStringLiteral("unit_converter"), nullptr},  // UnitConverterTool
        {QStringLiteral("chinese_converter"), nullptr},  // ChineseConverterTool
        {QStringLiteral("profanity_check"), nullptr},  // ProfanityCheckTool
        {QStringLiteral("ascii_art"), nullptr},  // AsciiArtTool
        {QStringLiteral("random_generator"), nullptr},  // RandomGeneratorTool
        {QStringLiteral("bmi_calculator"), nullptr},  // BmiCalculatorTool
        {QStringLiteral("shelf_life"), nullptr},  // ShelfLifeTool
        {QStringLiteral("system_info"), nullptr},  // SystemInfoTool
        {QStringLiteral("system_tool"), nullptr},  // SystemToolTool
        {QStringLiteral("hotboard"), nullptr},  // HotboardTool
        {QStringLiteral("bili_hot"), nullptr},  // BiliHotTool
        {QStringLiteral("baidu_hot"), nullptr},  // BaiduHotTool
        {QStringLiteral("zhihu_hot"), nullptr},  // ZhihuHotTool
        {QStringLiteral("cctv_news"), nullptr},  // CctvNewsTool
        {QStringLiteral("tech_news"), nullptr},  // TechNewsTool
        {QStringLiteral("football_news"), nullptr},  // FootballNewsTool
        {QStringLiteral("movie_box_office"), nullptr},  // MovieBoxOfficeTool
        {QStringLiteral("earthquake_info"), nullptr},  // EarthquakeInfoTool
        {QStringLiteral("oil_price"), nullptr},  // OilPriceTool
        {QStringLiteral("gold_price"), nullptr},  // GoldPriceTool
        {QStringLiteral("qq_avatar"), nullptr},  // QqAvatarTool
        {QStringLiteral("domain_price"), nullptr},  // DomainPriceTool
        {QStringLiteral("car_info"), nullptr},  // CarInfoTool
        {QStringLiteral("train_query"), nullptr},  // TrainQueryTool
        {QStringLiteral("history_today"), nullptr},  // HistoryTodayTool
        {QStringLiteral("ip_info"), nullptr},  // IpInfoTool
        {QStringLiteral("dns_query"), nullptr},  // DnsQueryTool
        {QStringLiteral("wx_domain_check"), nullptr},  // WxDomainCheckTool
        {QStringLiteral("smart_search"), nullptr},  // SmartSearchTool
        {QStringLiteral("hmac_generator"), nullptr},  // HmacGeneratorTool
        {QStringLiteral("ulid_generator"), nullptr},  // UlidGeneratorTool
        {QStringLiteral("archive_tool"), nullptr},  // ArchiveTool
        {QStringLiteral("ai_translation"), nullptr},  // AiTranslationTool
        {QStringLiteral("pc_benchmark"), nullptr},  // PcBenchmarkTool
        {QStringLiteral("qr_generator"), nullptr},  // QrGeneratorTool
        {QStringLiteral("qrcode_scanner"), nullptr},  // QrcodeScannerTool
        {QStringLiteral("image_processor"), nullptr},  // ImageProcessorTool
        {QStringLiteral("media_player"), nullptr},  // MediaPlayerTool
        {QStringLiteral("safe_browser"), nullptr},  // SafeBrowserTool
        {QStringLiteral("random_cinema"), nullptr},  // RandomCinemaTool
        {QStringLiteral("sanguosha_skin"), nullptr},  // SanguoshaSkinTool
    };
    return builders;
}
