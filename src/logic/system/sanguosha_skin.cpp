/*
 * Turns a skin configuration workbook and an effects JSON document into a list of file downloads.
 * loadSkinConfig reads one sheet through xlsx::readSheet and hands its rows to skinsFromRows,
 * which finds the needed columns by heading and builds one SkinInfo per usable row.
 * changeSkinEffects maps skin ids to effect names. generateTasks expands each skin into URLs, file
 * names and target directories, and planRun chains these steps with a gender filter and log lines.
 * The functions keep no state, so any of them can be called alone.
 */
#include "logic/system/sanguosha_skin.h"
#include "logic/shared/safe_json.h"
#include "logic/shared/xlsx.h"
#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

namespace sanguosha_skin {

SkinList skinsFromRows(const QList<QStringList>& rows)
{
    SkinList out;
    // Both a missing first row and rows that are all empty lists give the empty-file error, so a
    // sheet of blank rows never reaches the heading check.
    if (rows.isEmpty() || std::all_of(rows.cbegin(), rows.cend(), [](const QStringList& r) { return r.isEmpty(); })) {
        out.error = QStringLiteral("配置文件为空");
        return out;
    }
    const QStringList required = {QStringLiteral("SkinID"), QStringLiteral("ItemName"), QStringLiteral("武将名"),
                                  QStringLiteral("皮肤名"), QStringLiteral("性别")};
    QHash<QString, int> column;
    const QStringList& head = rows.first();
    // Headings are trimmed before lookup; when a heading repeats, insert keeps the later column
    // index.
    for (int i = 0; i < head.size(); ++i) column.insert(head[i].trimmed(), i);
    QStringList missing;
    for (const QString& h : required)
        if (!column.contains(h)) missing << h;
    if (!missing.isEmpty()) {
        out.error = QStringLiteral("配置文件缺少表头: ") + missing.join(QStringLiteral(", "));
        return out;
    }
    // row.value returns an empty string past the row's end, so a row shorter than the heading row
    // gives empty cells. The column lookups always succeed here because every required heading was
    // checked above.
    auto cell = [&](const QStringList& row, const QString& h) { return row.value(column.value(h)).trimmed(); };
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        if (row.isEmpty()) continue;
        SkinInfo s;
        s.skinId = cell(row, QStringLiteral("SkinID"));
        // A row without an id is dropped, since every URL and the effect lookup are keyed on it.
        if (s.skinId.isEmpty()) continue;
        const QString item = cell(row, QStringLiteral("ItemName"));
        // An ItemName holding '*' carries both names: the skin name is the text before the first
        // star and the general name the text after the last. "A*B" gives skin "A" and general "B",
        // and "A*X*B" also gives "A" and "B". Otherwise the two name columns are used.
        if (item.contains(QLatin1Char('*'))) {
            const QStringList parts = item.split(QLatin1Char('*'));
            s.skinName = parts.first().trimmed();
            s.generalName = parts.last().trimmed();
        } else {
            s.skinName = cell(row, QStringLiteral("皮肤名"));
            s.generalName = cell(row, QStringLiteral("武将名"));
        }
        s.gender = cell(row, QStringLiteral("性别"));
        out.skins << s;
    }
    return out;
}

SkinList loadSkinConfig(const QByteArray& workbook)
{
    const QString sheetName = QStringLiteral("皮肤配置");
    const xlsx::Result r = xlsx::readSheet(workbook, sheetName);
    SkinList out;
    switch (r.error) {
    // The sheet is only dereferenced on success; every other outcome leaves skins empty and sets
    // an error text.
    case xlsx::Error::None: return skinsFromRows(r.sheet->rows);
    case xlsx::Error::SheetMissing: out.error = QStringLiteral("配置文件缺少工作表: ") + sheetName; break;
    case xlsx::Error::TooLarge: out.error = QStringLiteral("配置文件过大"); break;
    case xlsx::Error::NotAWorkbook: out.error = QStringLiteral("配置文件无法读取"); break;
    }
    return out;
}

QHash<QString, QString> changeSkinEffects(const QByteArray& json)
{
    QHash<QString, QString> out;
    const std::optional<nlohmann::ordered_json> parsed = safe_json::parse(json);
    // Unparsable JSON, a non-object root, or a missing or non-array key all give an empty map, so
    // a run can still go ahead without effect tasks.
    if (!parsed || !parsed->is_object()) return out;
    const nlohmann::ordered_json& doc = *parsed;
    const auto it = doc.find("ClientAwakeSkin");
    if (it == doc.end() || !it->is_array()) return out;
    // Integers become text without a decimal point, so an id stored as 12345 still matches the
    // sheet's "12345". Booleans, nulls, arrays and objects give empty text, which drops the entry.
    auto text = [](const nlohmann::ordered_json& v) -> QString {
        if (v.is_string()) return QString::fromStdString(v.get<std::string>());
        if (v.is_number_integer()) return QString::number(v.get<qint64>());
        if (v.is_number()) return QString::number(v.get<double>());
        return {};
    };
    for (const auto& item : *it) {
        if (!item.is_object()) continue;
        const QString id = item.contains("SkinID") ? text(item["SkinID"]) : QString();
        const QString effect = item.contains("ChangeSkinEffect") ? text(item["ChangeSkinEffect"]) : QString();
        // When an id repeats, the later entry replaces the earlier one.
        if (!id.isEmpty() && !effect.isEmpty()) out.insert(id, effect);
    }
    return out;
}

bool needSpine(const QString& skinId)
{
    if (skinId.isEmpty()) return false;
    const QChar c = skinId.front();
    // Only the first character is tested: "40012" gives false, while "5001" and "a1" give true, as
    // does any id starting with another digit or a letter.
    return !(c == QLatin1Char('1') || c == QLatin1Char('2') || c == QLatin1Char('3') || c == QLatin1Char('4'));
}

QString cleanName(const QString& name)
{
    QString out = name;
    // Each listed character is replaced separately, so "a/b:c" becomes "a_b_c". A name that is
    // empty, "." or ".." becomes a single "_".
    for (QChar c : QStringLiteral("\\/:*?\"<>|")) out.replace(c, QLatin1Char('_'));
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String("..")) return QStringLiteral("_");
    return out;
}

QStringList mobileAnimationFiles()
{
    return QStringList{"beijing.atlas", "beijing.png", "beijing.skel", "beijing_2.png", "chuchang.atlas",
                       "chuchang.png", "chuchang.skel", "chuchang2.atlas", "chuchang2.png", "chuchang2.skel",
                       "chuchang2_2.png", "chuchang2_3.png", "chuchang2_4.png", "chuchang2_5.png", "daiji.atlas",
                       "daiji.png", "daiji.skel", "daiji2.atlas", "daiji2.png", "daiji2.skel",
                       "daiji_2.png", "daiji_3.png", "daiji_4.png", "shouji.atlas", "shouji.png",
                       "shouji.skel", "shouji2.atlas", "shouji2.png", "shouji2.skel", "static_bg.png"};
}

QStringList pcAnimationFiles()
{
    return QStringList{"beijing.atlas", "beijing.png", "beijing.skel", "beijing_2.png", "chuchang.atlas",
                       "chuchang.json", "chuchang.png", "chuchang.skel", "chuchang2.atlas", "chuchang2.png",
                       "chuchang2.skel", "chuchang2_2.png", "chuchang2_3.png", "chuchang2_4.png", "chuchang2_5.png",
                       "daiji.atlas", "daiji.png", "daiji.skel", "daiji2.atlas", "daiji2.json",
                       "daiji2.png", "daiji2.skel", "daiji3.atlas", "daiji3.json", "daiji3.png",
                       "daiji3.skel", "daiji4.atlas", "daiji4.json", "daiji4.png", "daiji4.skel",
                       "daiji5.atlas", "daiji5.json", "daiji5.png", "daiji5.skel", "daiji_2.png",
                       "daiji_3.png", "daiji_4.png", "shouji.atlas", "shouji.json", "shouji.png",
                       "shouji.skel", "shouji2.atlas", "shouji2.json", "shouji2.png", "shouji2.skel"};
}

QList<DownloadTask> generateTasks(const QList<SkinInfo>& list, const QHash<QString, QString>& effects,
                                  const QString& folder, const QString& host)
{
    QList<DownloadTask> tasks;
    // Both name lists are built once, before the loop, and not once for each skin.
    const QStringList mobile = mobileAnimationFiles(), pc = pcAnimationFiles();
    for (const SkinInfo& s : list) {
        const QString skin = cleanName(s.skinName);
        // Both names pass through cleanName, so a separator character in a name cannot add a path
        // level below the fixed folder.
        const QString dir = folder + QStringLiteral("/十周年/") + cleanName(s.generalName) + QLatin1Char('/') + skin;
        const QString id = s.skinId;
        // Each skin gets two static images, both saved as "<skin>.png" in different folders. A
        // skin that needs animations adds 30 + 45 tasks, and one with an effect adds 4 more, so id
        // "5001" with an effect yields 2 + 75 + 4 = 81 tasks.
        tasks.append({host + QStringLiteral("/10/pc/res/assets/runtime/general/big/static/") + id + QStringLiteral(".png"),
                      skin + QStringLiteral(".png"), dir + QStringLiteral("/big")});
        tasks.append({host + QStringLiteral("/10/pc/res/assets/runtime/general/maxBig/") + id + QStringLiteral(".png"),
                      skin + QStringLiteral(".png"), dir + QStringLiteral("/maxBig")});
        if (needSpine(id)) {
            for (const QString& f : mobile)
                tasks.append({host + QStringLiteral("/10/mobile/skin/dynamic/") + id + QLatin1Char('/') + f, f,
                              dir + QStringLiteral("/dynamic")});
            for (const QString& f : pc)
                tasks.append({host + QStringLiteral("/10/pc/res/assets/runtime/general/big/dynamic/") + id + QLatin1Char('/') + f,
                              f, dir + QStringLiteral("/pcdynamic")});
        }
        // Effect files are named "<effect><ending>", cleaned the same way, and stored in a
        // "changeSkinEffect" folder under the skin.
        const QString effect = effects.value(id);
        if (!effect.isEmpty()) {
            for (const char* ending : {".atlas", ".png", ".skel", "_2.png"}) {
                tasks.append({host + QStringLiteral("/10/pc/res/assets/runtime/game/changeSkinEffect/") + effect +
                                  QLatin1String(ending),
                              cleanName(effect + QLatin1String(ending)), dir + QStringLiteral("/changeSkinEffect")});
            }
        }
    }
    return tasks;
}

QString formatBytes(qint64 n)
{
    // Below 1024 the count is printed whole. Below 1 MiB it is shown in KB with one decimal, from
    // 1073741824 (1 GiB) up in GB with two decimals, and in MB with one decimal in between. 1536
    // gives "1.5 KB" and 1073741824 gives "1.00 GB".
    if (n < 1024) return QString::number(n) + QStringLiteral(" B");
    if (n < 1048576) return QString::number(double(n) / 1024, 'f', 1) + QStringLiteral(" KB");
    if (n > 1073741823) return QString::number(double(n) / 1073741824, 'f', 2) + QStringLiteral(" GB");
    return QString::number(double(n) / 1048576, 'f', 1) + QStringLiteral(" MB");
}

QString formatSpeed(double x)
{
    // Below 1024 no decimals are shown, from 1048576 up MB/s with two decimals, and KB/s with one
    // decimal in between. 1536.0 gives "1.5 KB/s".
    if (x < 1024) return QString::number(x, 'f', 0) + QStringLiteral(" B/s");
    if (x >= 1048576) return QString::number(x / 1048576, 'f', 2) + QStringLiteral(" MB/s");
    return QString::number(x / 1024, 'f', 1) + QStringLiteral(" KB/s");
}

RunPlan planRun(const QByteArray& workbook, const QByteArray& effectsJson, SkinMode mode, const QString& folder,
                const QString& host)
{
    RunPlan plan;
    // A configuration error ends the plan before the effects document is parsed, leaving no log
    // lines and no tasks.
    SkinList list = loadSkinConfig(workbook);
    if (!list.error.isEmpty()) {
        plan.error = list.error;
        return plan;
    }
    QList<SkinInfo> chosen;
    // `wanted` matters only for the two filtering modes; Male compares against the second text.
    const QString wanted = mode == SkinMode::Female ? QStringLiteral("女") : QStringLiteral("男");
    // All mode moves the whole list without filtering, so a skin whose gender matches neither text
    // is only ever downloaded in this mode.
    if (mode == SkinMode::All)
        chosen = std::move(list.skins);
    else
        std::copy_if(list.skins.cbegin(), list.skins.cend(), std::back_inserter(chosen),
                     [&](const SkinInfo& s) { return s.gender == wanted; });
    const QString count = QString::number(chosen.size());
    if (mode == SkinMode::Male)
        plan.log << QStringLiteral("已过滤: 仅男性皮肤 (%1个)").arg(count);
    else if (mode == SkinMode::Female)
        plan.log << QStringLiteral("已过滤: 仅女性皮肤 (%1个)").arg(count);
    else
        plan.log << QStringLiteral("模式: 全部皮肤 (%1个)").arg(count);
    // An unusable effects document only removes effect tasks; it does not set plan.error.
    plan.tasks = generateTasks(chosen, changeSkinEffects(effectsJson), folder, host);
    plan.log << QStringLiteral("共生成 %1 个下载任务").arg(plan.tasks.size());
    return plan;
}

}  // namespace sanguosha_skin
