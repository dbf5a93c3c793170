/*
 * Reads one named worksheet of an in-memory XLSX file into rows of cell text. readSheet opens the
 * bytes as a zip archive and follows a fixed chain. workbook.xml gives the sheet's relationship
 * id, and the relationships map it to the sheet's part and the shared strings. Those strings are
 * loaded in order, then the sheet is walked cell by cell. Every part goes through readEntry's size
 * cap, and any failure returns a Result with an Error and a short detail.
 */
#include "logic/shared/xlsx.h"
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>
#include <zip.h>

namespace xlsx {

namespace {
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

enum class Read { Ok, Missing, TooLarge, Broken };

// One entry, read with a hard cap whatever its header claims.
Read readEntry(zip_t* zip, const QString& name, QByteArray* out)
{
    zip_file_t* f = zip_fopen(zip, name.toUtf8().constData(), 0);
    if (!f) return Read::Missing;
    QByteArray data;
    // The running total is checked before each append, so an entry whose header understates its
    // size still stops at kMaxEntryBytes. out is written only when the entry was read whole.
    char buffer[65536];
    Read status = Read::Ok;
    for (;;) {
        const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
        if (n < 0) {
            status = Read::Broken;
            break;
        }
        if (n == 0) break;
        if (data.size() + n > kMaxEntryBytes) {
            status = Read::TooLarge;
            break;
        }
        data.append(buffer, qsizetype(n));
    }
    zip_fclose(f);
    if (status == Read::Ok) *out = std::move(data);
    return status;
}

// "AB12" → column 27 (from 0); -1 when there are no letters.
int columnOf(QStringView ref)
{
    // Lower case counts too. ZZZ gives ((26*26+26)*26+26)-1 = 18277, and a fourth letter gives -1.
    int col = 0, letters = 0;
    for (QChar c : ref) {
        const char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z') col = col * 26 + (u - 'A' + 1);
        else if (u >= 'a' && u <= 'z') col = col * 26 + (u - 'a' + 1);
        else break;
        if (++letters > 3) return -1;
    }
    return letters ? col - 1 : -1;
}

// Text of an <si> or <is>: its <t> elements, runs included, phonetic runs not.
QString stringItem(QXmlStreamReader& xml)
{
    QString text;
    // The reader must stand on the item's start element, and the loop stops at the next end
    // element of that name. rPh may nest, so a counter keeps every t inside it out.
    const QString end = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh")) ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0) text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh")) --phonetic;
            else if (xml.name() == end) break;
        }
    }
    return text;
}

QString numberText(const QString& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Whole finite values under 1e15 are printed as integers, so 10001.0 gives 10001 and 1E3 gives
    // 1000. 2.5, larger values and non-numbers come back unchanged.
    if (ok && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
    return v;
}
}  // namespace

Result readSheet(const QByteArray& bytes, const QString& sheetName)
{
    Result result;
    auto fail = [&](Error e, const QString& detail) {
        result.error = e;
        result.detail = detail;
        return result;
    };
    zip_error_t zerr;
    zip_error_init(&zerr);
    // With freep 0 the source does not own the bytes; the caller's array outlives the archive.
    zip_source_t* src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &zerr);
    if (!src) return fail(Error::NotAWorkbook, QStringLiteral("zip source"));
    Zip zip(zip_open_from_source(src, ZIP_RDONLY, &zerr));
    zip_error_fini(&zerr);
    if (!zip) {
        // After a failed open the source still belongs to the caller. Once the open succeeds, the
        // archive owns it and the Zip deleter releases both.
        zip_source_free(src);
        return fail(Error::NotAWorkbook, QStringLiteral("not a zip archive"));
    }
    // Returns the Result to hand back on failure, or nothing to continue. A missing optional part
    // continues with out left empty.
    auto entry = [&](const QString& name, QByteArray* out, bool optional) -> std::optional<Result> {
        switch (readEntry(zip.get(), name, out)) {
        case Read::Ok: return std::nullopt;
        case Read::Missing:
            if (optional) return std::nullopt;
            return fail(Error::NotAWorkbook, name + QStringLiteral(" missing"));
        case Read::TooLarge: return fail(Error::TooLarge, name);
        case Read::Broken: return fail(Error::NotAWorkbook, name + QStringLiteral(" unreadable"));
        }
        return std::nullopt;
    };

    // Workbook: the sheet's relationship id.
    QByteArray workbook;
    if (auto r = entry(QStringLiteral("xl/workbook.xml"), &workbook, false)) return *r;
    QString relId;
    {
        QXmlStreamReader xml(workbook);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("sheet") &&
                xml.attributes().value(QLatin1String("name")) == sheetName) {
                for (const QXmlStreamAttribute& a : xml.attributes())
                    if (a.name() == QLatin1String("id")) relId = a.value().toString();
                break;
            }
        }
    }
    if (relId.isEmpty()) return fail(Error::SheetMissing, sheetName);

    // Relationships: the sheet's part and the shared strings' part.
    QByteArray rels;
    if (auto r = entry(QStringLiteral("xl/_rels/workbook.xml.rels"), &rels, false)) return *r;
    QString sheetPath, stringsPath = QStringLiteral("xl/sharedStrings.xml");
    {
        QXmlStreamReader xml(rels);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship")) continue;
            const auto attrs = xml.attributes();
            QString target = attrs.value(QLatin1String("Target")).toString();
            // A leading slash makes the target package-absolute; otherwise it is relative to xl/,
            // so worksheets/sheet1.xml becomes xl/worksheets/sheet1.xml.
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            if (attrs.value(QLatin1String("Id")) == relId) sheetPath = target;
            // The default path stands unless a Type ends in /sharedStrings. If several do, the
            // last one wins.
            if (attrs.value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings"))) stringsPath = target;
        }
    }
    if (sheetPath.isEmpty() || sheetPath.contains(QLatin1String(".."))) return fail(Error::NotAWorkbook, QStringLiteral("sheet part"));

    QStringList shared;
    {
        QByteArray strings;
        if (auto r = entry(stringsPath, &strings, true)) return *r;
        QXmlStreamReader xml(strings);
        while (!xml.atEnd()) {
            xml.readNext();
            // Items keep document order, so a type s cell's value is a position in this list.
            if (xml.isStartElement() && xml.name() == QLatin1String("si")) shared << stringItem(xml);
        }
    }

    QByteArray sheetXml;
    if (auto r = entry(sheetPath, &sheetXml, false)) return *r;
    Sheet sheet;
    QXmlStreamReader xml(sheetXml);
    int rowIndex = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // r is 1-based, and a missing or out-of-range r takes the row after the previous one.
            // Example: a first row with r=3 sets rowIndex 2, and the padding adds empty rows 0 and
            // 1.
            rowIndex = ok && r >= 1 && r <= 1048576 ? r - 1 : rowIndex + 1;
            while (sheet.rows.size() <= rowIndex) sheet.rows.append(QStringList());
            continue;
        }
        // A cell met before any row element is skipped.
        if (xml.name() != QLatin1String("c") || rowIndex < 0) continue;
        const auto attrs = xml.attributes();
        const QString type = attrs.value(QLatin1String("t")).toString();
        int col = columnOf(attrs.value(QLatin1String("r")));
        QStringList& row = sheet.rows[rowIndex];
        // A cell without column letters goes after the row's last cell. Column indexes past 16383
        // are dropped.
        if (col < 0) col = int(row.size());
        if (col > 16383) continue;
        QString value, inlineText;
        bool hasInline = false;
        // The loop reads up to the cell's end tag; if several v elements appear, the last one is
        // kept.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("v")) value = xml.readElementText();
            else if (xml.isStartElement() && xml.name() == QLatin1String("is")) {
                inlineText = stringItem(xml);
                hasInline = true;
            } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) break;
        }
        QString text;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = value.toInt(&ok);
            // A shared index that is not a number, or is out of range, gives an empty cell.
            text = ok && i >= 0 && i < shared.size() ? shared[i] : QString();
        } else if (type == QLatin1String("inlineStr") || hasInline) {
            text = inlineText;
        } else if (type == QLatin1String("str") || type == QLatin1String("b") || type == QLatin1String("e")) {
            text = value;
        } else {
            // Any other type, including none, is read as a number.
            text = numberText(value);
        }
        while (row.size() <= col) row.append(QString());
        // A later cell with the same reference replaces the earlier one.
        row[col] = text;
    }
    if (xml.hasError()) return fail(Error::NotAWorkbook, QStringLiteral("sheet XML: ") + xml.errorString());
    result.sheet = std::move(sheet);
    return result;
}

}  // namespace xlsx
