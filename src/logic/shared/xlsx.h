#pragma once
// A small XLSX reader: the cell texts of one named worksheet.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace xlsx {

// Any one part of the workbook may inflate to at most this many bytes.
inline constexpr qint64 kMaxEntryBytes = 64 * 1024 * 1024;

enum class Error { None, NotAWorkbook, SheetMissing, TooLarge };

struct Sheet {
    // Row by row from the first (row 1 of the sheet is rows[0]); cells keep
    // their column from their reference, so a sparse row has "" in its gaps.
    QList<QStringList> rows;
};

struct Result {
    std::optional<Sheet> sheet;
    Error error = Error::None;
    QString detail;  // for developers: which part failed
};

// Reads the worksheet called `sheetName`: shared strings (rich-text runs
// joined, phonetic runs left out), inline strings, numbers (whole numbers as
// "10001", not "10001.0"), booleans and formula results as their text.
Result readSheet(const QByteArray& workbook, const QString& sheetName);

}  // namespace xlsx
