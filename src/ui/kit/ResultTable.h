#pragma once
#include <QList>
#include <QStringList>
#include <QTableView>

class QSortFilterProxyModel;

namespace kit {
class TextTableModel;
}

// A read-only table of text results, one line per row (longer cells are cut
// and show in full as tooltip). Clicking a header sorts by that column
// (numbers by value, other text in Chinese collation order, digits inside
// text by value); the rows start in the order given. Rows are selected whole.
// Ctrl+C copies the selected rows; the context menu copies the row under the
// pointer (or the selection) or all rows, always as tab-separated lines in
// the order shown, through the shared copy action ("已复制"). Copying all
// rows puts the column titles first.
class ResultTable : public QTableView {
    Q_OBJECT
public:
    explicit ResultTable(QWidget* parent = nullptr);
    ~ResultTable() override;

    void setColumns(const QStringList& titles);
    QStringList columns() const;
    // Rows shorter than the columns are padded; extra cells are dropped. A new
    // set of rows keeps the sort column the user chose.
    void setRows(const QList<QStringList>& rows);
    int rowCount() const;
    // The row as shown at that position (after sorting).
    QStringList rowAt(int viewRow) const;

    // Tab-separated text of the given shown rows, one line each.
    QString rowsText(const QList<int>& viewRows) const;
    // The column titles and every row, tab-separated.
    QString allText() const;
    void copySelection();
    void copyAll();
    // The row under the pointer (-1 for none), drawn with a light wash.
    int hoveredRow() const { return hoveredRow_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    QList<int> selectedViewRows() const;
    void fitColumns();
    kit::TextTableModel* model_;
    QSortFilterProxyModel* proxy_;
    int hoveredRow_ = -1;
};
