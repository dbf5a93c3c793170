/*
 * Shows rows of text as a sortable, read-only table and copies them as tab-separated lines.
 * TextTableModel holds cells with a parsed number each, marks columns whose every non-blank cell
 * is a number, and serves text, tooltips and alignment. SortProxy orders the view by those numbers
 * and a Chinese collator, and RowDelegate paints and sizes cells. ResultTable fits column widths
 * after every columns or rows change, tracks the hovered row, and maps view rows back through the
 * proxy when copying.
 */
#include "ui/kit/ResultTable.h"
#include "core/AppTheme.h"
#include "ui/kit/Snackbar.h"
#include <QAbstractTableModel>
#include <QCollator>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <algorithm>
#include <charconv>
#include <numeric>
#include <optional>

namespace kit {

// Rows of text cells; each cell also remembers its value when it reads as a
// number ("1,234", "-5.5", "12 %"), so sorting compares numbers by value.
class TextTableModel : public QAbstractTableModel {
public:
    // The text as given and, when it parses, its value; number is empty for blank or non-numeric
    // text.
    struct Cell {
        QString text;
        std::optional<double> number;
    };

    using QAbstractTableModel::QAbstractTableModel;

    static std::optional<double> numberOf(const QString& text)
    {
        // Accepts plain digits or comma groups of three, an optional fraction, or a bare fraction
        // such as ".5", with surrounding spaces and one trailing "%": "1,234" and " 12 % " match,
        // "1,23" and "12abc" do not.
        static const QRegularExpression re(
            QStringLiteral("^\\s*([+-]?(?:\\d{1,3}(?:,\\d{3})+|\\d+)(?:\\.\\d+)?|[+-]?\\.\\d+)\\s*%?\\s*$"));
        const QRegularExpressionMatch m = re.match(text);
        if (!m.hasMatch()) return std::nullopt;
        // The percent sign and spaces lie outside the capture, so "12 %" yields 12.
        QByteArray digits = m.captured(1).toLatin1();
        digits.replace(',', "");
        // from_chars rejects a leading "+", so it is dropped; commas go too, so "1,234" parses as
        // 1234.
        if (digits.startsWith('+')) digits.remove(0, 1);
        double v = 0;
        const auto [end, ec] = std::from_chars(digits.constData(), digits.constData() + digits.size(), v);
        // A value out of double range, such as a run of several hundred digits, yields no number
        // rather than infinity.
        if (ec != std::errc() || end != digits.constData() + digits.size()) return std::nullopt;
        return v;
    }

    void setColumns(const QStringList& titles)
    {
        beginResetModel();
        titles_ = titles;
        // Existing rows are padded or cut to the new column count so cell(row, column) stays in
        // range; rows set before any columns therefore end up as empty cells.
        for (auto& row : rows_) row.resize(titles_.size());
        refreshNumericColumns();
        endResetModel();
    }

    void setRows(const QList<QStringList>& rows)
    {
        beginResetModel();
        rows_.clear();
        rows_.reserve(rows.size());
        for (const QStringList& r : rows) {
            // Each row gets exactly one cell per column: extra texts are dropped and missing ones
            // stay blank with no number.
            QList<Cell> cells(titles_.size());
            for (int c = 0; c < cells.size() && c < r.size(); ++c) cells[c] = {r[c], numberOf(r[c])};
            rows_.append(std::move(cells));
        }
        refreshNumericColumns();
        endResetModel();
    }

    const QStringList& titles() const { return titles_; }
    // value() gives false for a column out of range, including -1.
    bool isNumeric(int column) const { return numeric_.value(column); }
    const Cell& cell(int row, int column) const { return rows_[row][column]; }
    QStringList rowTexts(int row) const
    {
        QStringList out;
        for (const Cell& c : rows_[row]) out << c.text;
        return out;
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(titles_.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        const Cell& c = rows_[index.row()][index.column()];
        switch (role) {
        case Qt::DisplayRole: return c.text;
        case Qt::ToolTipRole:
            // Long or multi-line cells are cut in the view; the tooltip shows all.
            return c.text.size() > 40 || c.text.contains(QLatin1Char('\n')) ? QVariant(c.text) : QVariant();
        case Qt::TextAlignmentRole: return alignment(index.column());
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= titles_.size()) return {};
        if (role == Qt::DisplayRole) return titles_[section];
        if (role == Qt::TextAlignmentRole) return alignment(section);
        return {};
    }

private:
    // Columns of numbers only are right-aligned, so digits line up.
    QVariant alignment(int column) const
    {
        const Qt::Alignment h = numeric_.value(column) ? Qt::AlignRight : Qt::AlignLeft;
        return int(h | Qt::AlignVCenter);
    }
    void refreshNumericColumns()
    {
        numeric_.fill(false, titles_.size());
        for (int c = 0; c < titles_.size(); ++c) {
            bool any = false;
            bool all = true;
            for (const auto& row : rows_) {
                // Blank cells count neither way: "1", "", "2.5" make a numeric column, "1", "n/a"
                // do not, and an all-blank column stays text.
                if (row[c].text.trimmed().isEmpty()) continue;
                any = true;
                if (!row[c].number) {
                    all = false;
                    break;
                }
            }
            numeric_[c] = any && all;
        }
    }

    QStringList titles_;
    QList<QList<Cell>> rows_;
    QList<bool> numeric_;
};

namespace {
constexpr int kCellPadding = 10;  // as the header sections

// Numbers before text, numbers by value, text by Chinese collation with
// digit runs compared by value; empty cells last in either direction.
class SortProxy : public QSortFilterProxyModel {
public:
    SortProxy(TextTableModel* model, QObject* parent) : QSortFilterProxyModel(parent), model_(model)
    {
        // Numeric mode compares digit runs by value, so "item2" sorts before "item10".
        collator_.setNumericMode(true);
        collator_.setCaseSensitivity(Qt::CaseInsensitive);
        setSourceModel(model);
    }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        // lessThan receives source indices, so cells are read straight from the model.
        const auto& a = model_->cell(left.row(), left.column());
        const auto& b = model_->cell(right.row(), right.column());
        const bool aEmpty = a.text.trimmed().isEmpty();
        const bool bEmpty = b.text.trimmed().isEmpty();
        // In ascending order the non-empty cell is the lesser; in descending order, which the
        // proxy sorts by reversing this comparison, the empty one is, so empties end last either
        // way.
        if (aEmpty != bEmpty) return sortOrder() == Qt::AscendingOrder ? bEmpty : aEmpty;
        if (a.number && b.number) return *a.number < *b.number;
        // Numbers are less than text, so they come first in ascending order and after the text in
        // descending order.
        if (a.number || b.number) return bool(a.number);
        return collator_.compare(a.text, b.text) < 0;
    }

private:
    TextTableModel* model_;
    QCollator collator_{QLocale(QLocale::Chinese, QLocale::China)};
};

// Rows drawn the way result lists look elsewhere: no grid, a faint line under
// each row, the selected row in the secondary container colour and a light
// wash under the pointer. Padding is the same in every state.
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(ResultTable* view) : QStyledItemDelegate(view), view_(view) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const AppTheme& t = AppThemes::current();
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const bool enabled = opt.state & QStyle::State_Enabled;
        const bool selected = opt.state & QStyle::State_Selected;
        p->save();
        // The selection fill wins over hover, and the hover wash shows only on enabled rows.
        if (selected)
            p->fillRect(opt.rect, t.secondaryContainer);
        else if (enabled && index.row() == view_->hoveredRow())
            p->fillRect(opt.rect, AppThemes::withAlpha(t.onSurface, 15));
        p->setPen(AppThemes::withAlpha(t.outlineVariant, 160));
        p->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
        const QRect textRect = opt.rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
        p->setPen(!enabled ? AppThemes::withAlpha(t.onSurface, 97) : selected ? t.onSecondaryContainer : t.onSurface);
        p->setFont(opt.font);
        // simplified() folds line breaks and runs of spaces into single spaces, so a multi-line
        // cell draws on one line; the model's tooltip carries the full text.
        const QString text = opt.fontMetrics.elidedText(opt.text.simplified(), Qt::ElideRight, textRect.width());
        p->drawText(textRect, int(opt.displayAlignment), text);
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // Width is the text plus padding on both sides, which resizeColumnToContents relies on;
        // height 36 matches the fixed row height.
        return {opt.fontMetrics.horizontalAdvance(opt.text.simplified()) + 2 * kCellPadding, 36};
    }

private:
    ResultTable* view_;
};

QString lineOf(const QStringList& cells)
{
    QStringList clean;
    clean.reserve(cells.size());
    // A tab or line break inside a cell would break the row apart when pasted.
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]+"));
    // A cell holding "a", a tab and "b" becomes "a b", so each row stays one line of tab-separated
    // fields.
    for (const QString& c : cells) clean << QString(c).replace(breaks, QStringLiteral(" "));
    return clean.join(QLatin1Char('\t'));
}
}  // namespace
}  // namespace kit

ResultTable::ResultTable(QWidget* parent)
    : QTableView(parent), model_(new kit::TextTableModel(this)), proxy_(new kit::SortProxy(model_, this))
{
    setModel(proxy_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    setShowGrid(false);
    setMouseTracking(true);
    setItemDelegate(new kit::RowDelegate(this));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(36);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setResizeContentsPrecision(200);
    header->setMinimumSectionSize(56);
    // Rows stay in the given order until the user picks a column.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
}

ResultTable::~ResultTable() = default;

void ResultTable::setColumns(const QStringList& titles)
{
    model_->setColumns(titles);
    fitColumns();
}

QStringList ResultTable::columns() const { return model_->titles(); }

void ResultTable::setRows(const QList<QStringList>& rows)
{
    // The old hovered index may not exist among the new rows.
    hoveredRow_ = -1;
    model_->setRows(rows);
    fitColumns();
}

void ResultTable::fitColumns()
{
    // One column takes the free width: the last, unless it holds numbers,
    // which read better close to their neighbours; then the first text column.
    const int columns = model_->columnCount();
    // With no columns stretch is -1, isNumeric(-1) is false and the loop below does nothing.
    int stretch = columns - 1;
    // For columns 名称, 数量 with 数量 numeric, column 0 stretches; if every column is numeric the last
    // one stretches anyway.
    if (model_->isNumeric(stretch))
        for (int c = 0; c < columns; ++c)
            if (!model_->isNumeric(c)) {
                stretch = c;
                break;
            }
    // The others fit what they hold, but none takes more than a third of the
    // width for itself.
    const int cap = std::max(160, viewport()->width() / 3);
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < columns; ++c) {
        if (c == stretch) {
            header->setSectionResizeMode(c, QHeaderView::Stretch);
            continue;
        }
        header->setSectionResizeMode(c, QHeaderView::Interactive);
        resizeColumnToContents(c);
        // Content width first, then trimmed to the cap; these columns stay resizable by the user.
        setColumnWidth(c, std::min(columnWidth(c), cap));
    }
}

void ResultTable::mouseMoveEvent(QMouseEvent* e)
{
    const int row = indexAt(e->position().toPoint()).row();
    if (row != hoveredRow_) {
        hoveredRow_ = row;
        // Repaints only when the hovered row changes, not on every move; off the rows the row is
        // -1.
        viewport()->update();
    }
    QTableView::mouseMoveEvent(e);
}

bool ResultTable::viewportEvent(QEvent* e)
{
    // Leaving the viewport clears the hover wash, which no move event would do.
    if (e->type() == QEvent::Leave && hoveredRow_ >= 0) {
        hoveredRow_ = -1;
        viewport()->update();
    }
    return QTableView::viewportEvent(e);
}

int ResultTable::rowCount() const { return proxy_->rowCount(); }

QStringList ResultTable::rowAt(int viewRow) const
{
    if (viewRow < 0 || viewRow >= proxy_->rowCount()) return {};
    // View rows are mapped through the proxy, so the current sort order decides which source row
    // is returned.
    return model_->rowTexts(proxy_->mapToSource(proxy_->index(viewRow, 0)).row());
}

QString ResultTable::rowsText(const QList<int>& viewRows) const
{
    QStringList lines;
    for (int r : viewRows)
        if (r >= 0 && r < proxy_->rowCount()) lines << kit::lineOf(rowAt(r));
    return lines.join(QLatin1Char('\n'));
}

QString ResultTable::allText() const
{
    // With no rows nothing is copied, not even the header line.
    if (proxy_->rowCount() == 0) return {};
    QList<int> all(proxy_->rowCount());
    std::iota(all.begin(), all.end(), 0);
    // The header line comes first, then one line per row in view order, all tab-separated.
    return kit::lineOf(model_->titles()) + QLatin1Char('\n') + rowsText(all);
}

QList<int> ResultTable::selectedViewRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) rows << i.row();
    // Sorting makes copied lines follow the view's top-to-bottom order whatever order the rows
    // were selected in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ResultTable::copySelection()
{
    const QString text = rowsText(selectedViewRows());
    if (!text.isEmpty()) copyWithNotice(this, text);
}

void ResultTable::copyAll()
{
    const QString text = allText();
    if (!text.isEmpty()) copyWithNotice(this, text);
}

void ResultTable::keyPressEvent(QKeyEvent* e)
{
    // The copy shortcut is handled here and not passed on, so it copies whole selected rows as
    // tab-separated lines.
    if (e->matches(QKeySequence::Copy)) {
        copySelection();
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void ResultTable::contextMenuEvent(QContextMenuEvent* e)
{
    if (proxy_->rowCount() == 0) return;
    const bool byKeyboard = e->reason() == QContextMenuEvent::Keyboard;
    // From the keyboard the current row is used; from the mouse the row under the pointer, which
    // is -1 off the rows.
    const int row = byKeyboard ? currentIndex().row() : indexAt(e->pos()).row();
    QList<int> rows = selectedViewRows();
    // The row under the pointer counts alone unless it is part of the selection.
    if (row >= 0 && !rows.contains(row)) rows = {row};
    QMenu menu(this);
    // With no row under the pointer and nothing selected, the menu offers only 复制全部.
    if (!rows.isEmpty()) {
        const QString label = rows.size() == 1 ? QStringLiteral("复制此行") : QStringLiteral("复制所选 %1 行").arg(rows.size());
        // rows is copied into the action, so it copies the rows counted when the menu opened.
        menu.addAction(label, this, [this, rows] { copyWithNotice(this, rowsText(rows)); });
    }
    menu.addAction(QStringLiteral("复制全部"), this, &ResultTable::copyAll);
    QPoint at = e->globalPos();
    // A keyboard menu opens below the row's first cell instead of at the event's position.
    if (byKeyboard && row >= 0) at = viewport()->mapToGlobal(visualRect(proxy_->index(row, 0)).bottomLeft());
    menu.exec(at);
}
