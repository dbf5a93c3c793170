/*
 * Supplies three JSON sample documents as byte arrays: an update manifest with download mirrors, a
 * media category layout, and a status map keyed by tool. They sit in an anonymous namespace, so
 * each file that includes this header gets its own copies.
 */
#pragma once
// Sample remote documents (kept out of the test source: moc does not lex raw strings).
#include <QByteArray>

namespace {
// The second mirror has no id, sha256 or type and sets enabled to false, unlike the first.
const QByteArray kUpdate = R"({"app_version":"2.1.0","download_url":"https://x/app.exe",
  "download_mirrors":[{"id":"m1","name":"主线路","url":"https://m1/app.exe","sha256":"ab12","type":"cdn"},
                      {"name":"备用","url":"https://m2/app.exe","enabled":false}],
  "home_notes":"<b>新版本</b>","update_notes":{"1":"修复","2":"改进"},"last_update_notes":{},
  "last_updated":"2026-01-01","tool_metadata":{"json_formatter":{"category":"dev","keywords":["json"]}},
  "category_list":[{"id":"dev","name":"开发","icon":"code"}],"api_keys":{"k":"v"}})";
const QByteArray kMedia = R"({"layout_version":"2","categories":[{"id":"v","name":"视频","subcategories":[
  {"id":"s","name":"短片","description":"d","api_url":"https://a","thumbnail_url":"https://t",
   "supported_formats":["mp4"],"refresh_interval":30,"downloadable":true}]}]})";
// Besides tool entries whose values are objects, this map holds a "bogus" key whose value is a
// bare number.
const QByteArray kStatus = R"({"json_formatter":{"enabled":false,"message":"维护中","healthStatus":"down",
  "lockReason":"升级中"},"weather_tool":{"healthStatus":"sideways"},"bogus":5})";

}  // namespace
