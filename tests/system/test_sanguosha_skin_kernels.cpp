// The XLSX reader and the skin downloader's task list.
#include "logic/system/sanguosha_skin.h"
#include "logic/shared/xlsx.h"
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>
#include <zip.h>

namespace {
// A workbook made of these parts (path → content).
QByteArray zipOf(const QMap<QString, QByteArray>& parts)
{
    // The archive is written to a real file because libzip builds it at a path. The temporary
    // folder and the file in it are deleted when dir goes out of scope, which happens after
    // readAll has copied the bytes.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.xlsx"));
    int err = 0;
    // ZIP_TRUNCATE starts from an empty archive. On failure the helper returns an empty array,
    // which the readers treat as unreadable input rather than as a workbook.
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return {};
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        // With freep 0, libzip does not take over the buffer, so the QByteArray data must stay
        // alive until zip_close writes the archive. That holds because parts is only read here and
        // outlives the call.
        zip_source_t* s = zip_source_buffer(z, it.value().constData(), zip_uint64_t(it.value().size()), 0);
        zip_file_add(z, it.key().toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    }
    // Entries are compressed and written only at close, so the file is read after this point; a
    // failed close also yields an empty array.
    if (zip_close(z) != 0) return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The workbook has two sheets. The first, named 说明, holds the decoy text "wrong" in sheet1.xml.
// The named sheet is reached through rId2, whose target is the absolute path
// /xl/worksheets/data.xml. A reader that took the first sheet, or resolved targets only relative
// to xl/, would read the decoy or nothing. The relationship types are not the standard URIs, and
// readsSheet still expects success.
QMap<QString, QByteArray> workbookParts(const QByteArray& sheetXml, const QByteArray& strings,
                                        const QString& sheetName = QStringLiteral("皮肤配置"))
{
    return {
        {QStringLiteral("xl/workbook.xml"),
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"说明\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"" + sheetName.toUtf8() +
             "\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://x/worksheet\" Target=\"/xl/worksheets/data.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"http://x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>wrong</t></is></c></row></sheetData></worksheet>"},
        {QStringLiteral("xl/worksheets/data.xml"), sheetXml},
        {QStringLiteral("xl/sharedStrings.xml"), strings},
    };
}

// Shared-string indices used by kSheet: 0–4 are the headings SkinID, ItemName, 武将名, 皮肤名 and 性别; 6
// and 7 are the two genders; 8 is a general's name. Entry 5 is split into runs and carries a
// phonetic rPh run. The expected text is the runs joined, with the phonetic part left out.
const QByteArray kStrings =
    "<sst><si><t>SkinID</t></si><si><t>ItemName</t></si><si><t>武将名</t></si><si><t>皮肤名</t></si>"
    "<si><t>性别</t></si>"
    "<si><r><t>星</t></r><r><rPr><b/></rPr><t>火燎原</t></r><rPh><t>ほし</t></rPh></si>"  // 5: rich text
    "<si><t>男</t></si><si><t>女</t></si><si><t>赵云</t></si></sst>";

// Headings in another order; a sparse row; an ItemName with "*"; a number id; a blank id.
const QByteArray kSheet =
    "<worksheet><sheetData>"
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>4</v></c><c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c>"
    "<c r=\"D1\" t=\"s\"><v>2</v></c><c r=\"E1\" t=\"s\"><v>3</v></c></row>"
    "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>6</v></c><c r=\"B2\"><v>10001.0</v></c>"
    "<c r=\"D2\" t=\"s\"><v>8</v></c><c r=\"E2\" t=\"s\"><v>5</v></c></row>"
    "<row r=\"4\"><c r=\"A4\" t=\"s\"><v>7</v></c><c r=\"B4\" t=\"inlineStr\"><is><t>51234</t></is></c>"
    "<c r=\"C4\" t=\"inlineStr\"><is><t> 花好月圆 * 大乔 </t></is></c></row>"
    "<row r=\"5\"><c r=\"A5\" t=\"s\"><v>6</v></c><c r=\"D5\" t=\"s\"><v>8</v></c></row>"
    "</sheetData></worksheet>";
}  // namespace

// QtTest runs each private slot as a test; a slot ending in _data fills the rows for the slot of
// the same name.
class TestSkinKernels : public QObject {
    Q_OBJECT
private slots:
    void readsSheet();
    void configErrors();
    void tasks();
    void sizesAndSpeeds_data();
    void sizesAndSpeeds();
};

void TestSkinKernels::readsSheet()
{
    // Rows come back as string lists, with row r="1" at index 0.
    const xlsx::Result r = xlsx::readSheet(zipOf(workbookParts(kSheet, kStrings)), QStringLiteral("皮肤配置"));
    QCOMPARE(r.error, xlsx::Error::None);
    const auto& rows = r.sheet->rows;
    // The last row is r="5", so there are five entries. The absent row 3 is kept as an empty list
    // at index 2, so each index stays one less than its row number.
    QCOMPARE(rows.size(), 5);
    // Row 2 holds shared string 6, the number 10001.0 written back as "10001", an empty string for
    // the missing C2 between filled cells, shared string 8, and the joined rich text.
    QCOMPARE(rows[1], (QStringList{"男", "10001", "", "赵云", "星火燎原"}));
    QVERIFY(rows[2].isEmpty());  // row 3 is absent
    QCOMPARE(rows[3].value(1), QStringLiteral("51234"));

    // loadSkinConfig finds columns by heading, not by position: here 性别 is column A and SkinID is
    // column B. Row 4 has no 武将名 or 皮肤名 cells, so its ItemName " 花好月圆 * 大乔 " is split at "*" and
    // trimmed into skin and general. Row 5 has no SkinID and yields no skin, which leaves two.
    const sanguosha_skin::SkinList list = sanguosha_skin::loadSkinConfig(zipOf(workbookParts(kSheet, kStrings)));
    QVERIFY2(list.error.isEmpty(), qPrintable(list.error));
    QCOMPARE(list.skins.size(), 2);
    // SkinInfo is compared in the order SkinID, 武将名, 皮肤名, 性别.
    QCOMPARE(list.skins[0], (sanguosha_skin::SkinInfo{"10001", "赵云", "星火燎原", "男"}));
    QCOMPARE(list.skins[1], (sanguosha_skin::SkinInfo{"51234", "大乔", "花好月圆", "女"}));
}

void TestSkinKernels::configErrors()
{
    // Renaming the sheet to Sheet1 makes the lookup by name fail, and the error names the sheet
    // that was wanted.
    QCOMPARE(sanguosha_skin::loadSkinConfig(zipOf(workbookParts(kSheet, kStrings, QStringLiteral("Sheet1")))).error,
             QStringLiteral("配置文件缺少工作表: 皮肤配置"));
    // The sheet has no rows at all, so there is not even a heading row.
    QCOMPARE(sanguosha_skin::loadSkinConfig(zipOf(workbookParts("<worksheet><sheetData/></worksheet>", kStrings))).error,
             QStringLiteral("配置文件为空"));
    // Only the headings SkinID and 性别 are present; the error lists the three missing headings in a
    // fixed order, joined with ", ".
    const QByteArray partial = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                               "<c r=\"B1\" t=\"s\"><v>4</v></c></row></sheetData></worksheet>";
    QCOMPARE(sanguosha_skin::loadSkinConfig(zipOf(workbookParts(partial, kStrings))).error,
             QStringLiteral("配置文件缺少表头: ItemName, 武将名, 皮肤名"));
    // Bytes that are not a zip and an empty array both give the same message.
    QCOMPARE(sanguosha_skin::loadSkinConfig("not a zip").error, QStringLiteral("配置文件无法读取"));
    QCOMPARE(sanguosha_skin::loadSkinConfig({}).error, QStringLiteral("配置文件无法读取"));
    // A shared-strings part that would inflate past the cap is refused while reading.
    const QByteArray bomb = QByteArray("<sst>") + QByteArray(xlsx::kMaxEntryBytes + 16, ' ') + "</sst>";
    // Runs of spaces compress to almost nothing, so the archive stays under 1 MiB while the
    // shared-strings entry inflates past kMaxEntryBytes.
    const QByteArray zipped = zipOf(workbookParts(kSheet, bomb));
    QVERIFY(zipped.size() < 1024 * 1024);
    QCOMPARE(xlsx::readSheet(zipped, QStringLiteral("皮肤配置")).error, xlsx::Error::TooLarge);
    // loadSkinConfig reports TooLarge with a message of its own rather than as unreadable.
    QCOMPARE(sanguosha_skin::loadSkinConfig(zipped).error, QStringLiteral("配置文件过大"));
}

void TestSkinKernels::tasks()
{
    // These cases pin the split: 10001 and 49999 need no spine files, 51234 does, and "0" counts
    // as needing them while an empty id does not.
    QVERIFY(!sanguosha_skin::needSpine(QString()));
    QVERIFY(!sanguosha_skin::needSpine(QStringLiteral("10001")));
    QVERIFY(!sanguosha_skin::needSpine(QStringLiteral("49999")));
    QVERIFY(sanguosha_skin::needSpine(QStringLiteral("51234")));
    QVERIFY(sanguosha_skin::needSpine(QStringLiteral("0")));
    QCOMPARE(sanguosha_skin::cleanName(QStringLiteral("a\\b/c:d*e?f\"g<h>i|j")), QStringLiteral("a_b_c_d_e_f_g_h_i_j"));
    // Empty, "." and ".." all become "_", so a cleaned name never stands for the current or parent
    // folder.
    for (const QString& s : {QString(), QStringLiteral("."), QStringLiteral("..")}) QCOMPARE(sanguosha_skin::cleanName(s), QStringLiteral("_"));
    // These counts, 30 mobile and 45 PC animation files, make up most of the task total checked
    // below.
    QCOMPARE(sanguosha_skin::mobileAnimationFiles().size(), 30);
    QCOMPARE(sanguosha_skin::pcAnimationFiles().size(), 45);

    // SkinID is accepted as a JSON number or as a string. The entry with an empty ChangeSkinEffect
    // is dropped, which leaves one.
    const QHash<QString, QString> effects = sanguosha_skin::changeSkinEffects(
        R"({"ClientAwakeSkin":[{"SkinID":51234,"ChangeSkinEffect":"awake_dq"},{"SkinID":"10001","ChangeSkinEffect":""}]})");
    QCOMPARE(effects.size(), 1);
    QCOMPARE(effects.value(QStringLiteral("51234")), QStringLiteral("awake_dq"));
    // A top-level array instead of an object gives an empty map.
    QVERIFY(sanguosha_skin::changeSkinEffects("[1,2]").isEmpty());

    // The second skin has a slash in its general's name and ".." as its skin name, so its folders
    // show cleanName applied to both.
    const QList<sanguosha_skin::SkinInfo> list = {{"10001", "赵云", "星火燎原", "男"}, {"51234", "大/乔", "..", "女"}};
    const auto tasks = sanguosha_skin::generateTasks(list, effects, QStringLiteral("/save"), QStringLiteral("https://res.example"));
    // 10001 gets only the big and maxBig pictures, 2 tasks. 51234 gets those 2 plus 30 mobile
    // files, 45 PC files and 4 change-skin effect files, 81 in all, for 83 altogether. Index 4 is
    // 51234's first mobile file and index 34 falls among its PC files.
    QCOMPARE(tasks.size(), 2 + (2 + 30 + 45 + 4));
    // The URL is the base plus a fixed path ending in the SkinID. The file is named after the
    // skin, and the folder is save root / 十周年 / general / skin / size.
    QCOMPARE(tasks[0].url, QStringLiteral("https://res.example/10/pc/res/assets/runtime/general/big/static/10001.png"));
    QCOMPARE(tasks[0].fileName, QStringLiteral("星火燎原.png"));
    QCOMPARE(tasks[0].directory, QStringLiteral("/save/十周年/赵云/星火燎原/big"));
    QCOMPARE(tasks[1].directory, QStringLiteral("/save/十周年/赵云/星火燎原/maxBig"));
    // 大/乔 became 大_乔 and ".." became "_".
    QCOMPARE(tasks[2].directory, QStringLiteral("/save/十周年/大_乔/_/big"));
    QCOMPARE(tasks[4].url, QStringLiteral("https://res.example/10/mobile/skin/dynamic/51234/beijing.atlas"));
    QCOMPARE(tasks[34].directory, QStringLiteral("/save/十周年/大_乔/_/pcdynamic"));
    // Effect files are named after the effect taken from changeSkinEffects, here awake_dq, with a
    // numeric suffix.
    QCOMPARE(tasks.last().fileName, QStringLiteral("awake_dq_2.png"));
    QCOMPARE(tasks.last().directory, QStringLiteral("/save/十周年/大_乔/_/changeSkinEffect"));
}

void TestSkinKernels::sizesAndSpeeds_data()
{
    // The value feeds both formatters: formatBytes gets it truncated to qint64 and formatSpeed
    // gets it as the double.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("speed");
    // Units step at powers of 1024: below 1024 the value is shown as whole bytes, and above that
    // as KB with one decimal.
    QTest::newRow("0") << 0.0 << "0 B" << "0 B/s";
    QTest::newRow("1023") << 1023.0 << "1023 B" << "1023 B/s";
    QTest::newRow("1024") << 1024.0 << "1.0 KB" << "1.0 KB/s";
    QTest::newRow("1536") << 1536.0 << "1.5 KB" << "1.5 KB/s";
    // 1048575 is just under the MB step, so KB is chosen, and 1048575 / 1024 = 1023.999 rounds to
    // 1024.0.
    QTest::newRow("1 MiB - 1") << 1048575.0 << "1024.0 KB" << "1024.0 KB/s";
    // From MB on the two formatters differ. Sizes keep one decimal in MB and switch to GB with two
    // decimals. Speeds use two decimals and never go past MB, so 1.5 GiB/s reads 1536.00 MB/s.
    QTest::newRow("1 MiB") << 1048576.0 << "1.0 MB" << "1.00 MB/s";
    QTest::newRow("1 GiB - 1") << 1073741823.0 << "1024.0 MB" << "1024.00 MB/s";
    QTest::newRow("1.5 GiB") << 1610612736.0 << "1.50 GB" << "1536.00 MB/s";
}

void TestSkinKernels::sizesAndSpeeds()
{
    QFETCH(double, value);
    QFETCH(QString, bytes);
    QFETCH(QString, speed);
    QCOMPARE(sanguosha_skin::formatBytes(qint64(value)), bytes);
    QCOMPARE(sanguosha_skin::formatSpeed(value), speed);
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSkinKernels)
#include "test_sanguosha_skin_kernels.moc"
