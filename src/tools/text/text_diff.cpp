/*
 * Runs the text comparison screen: two editors, compare and clear buttons, and a stack that shows
 * either a hint label (page 0) or a result card with a list (page 1). compare() copies both texts
 * into a shared DiffData. A WorkerRunner job then splits and compares them and hands the finished
 * data to DiffRowModel. The list view paints those rows through DiffRowDelegate. Every path back
 * to the hint, whether clearing, an error or the start, goes through showHint, which first empties
 * the model.
 */
#include "tools/text/text_diff.h"
#include "core/Dimensions.h"
#include "core/AppTheme.h"
#include "logic/text/text_diff.h"
#include "tools/ToolBuilders.h"
#include "tools/text/text_common.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/WorkerRunner.h"
#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

namespace {
// One comparison: both texts, their lines (views into the texts) and the rows.
struct DiffData {
    // The texts live here so the QStringView lines in a and b stay valid for as long as the
    // DiffData lives; the model's shared_ptr keeps it alive.
    QString oldText, newText;
    QList<QStringView> a, b;
    // Each row's line indexes b when the row is Added and a otherwise, as text() shows.
    std::vector<text_diff::Row> rows;
};

// Longest part of a line a row shows (a 2 MB line would make every repaint slow).
constexpr qsizetype kShownChars = 4000;

// A small square in a status colour with its label.
constexpr int kSwatch = 12;
// The swatch is not a child widget; paintEvent draws it into the leading margin the constructor
// reserves.
class LegendEntry : public QWidget {
public:
    LegendEntry(bool added, const QString& label, QWidget* parent) : QWidget(parent), added_(added)
    {
        auto* row = new QHBoxLayout(this);
        // The margin is kSwatch + 6 = 18 pixels, room for the painted square and a gap before the
        // label.
        row->setContentsMargins(Dimensions::leading(kSwatch + 6));  // the painted swatch, then a gap
        row->setSpacing(6);
        auto* text = new QLabel(label, this);
        text->setProperty("textStyle", QStringLiteral("caption"));
        row->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        // These are the same colours the model gives added and removed rows, so the legend matches
        // the list.
        const QColor c = added_ ? t.success() : t.error;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c, 1));
        // The fill uses alpha 40 in a light theme and 70 in a dark one, under a full-colour
        // outline.
        p.setBrush(AppThemes::withAlpha(c, t.light ? 40 : 70));
        // The 0.5 offset puts the 1 px pen on pixel centres. The square is centred vertically; for
        // a height of 20 its top is at 4.
        p.drawRoundedRect(QRectF(0.5, height() / 2.0 - kSwatch / 2.0, kSwatch, kSwatch), 3, 3);
    }

private:
    bool added_;
};
// Paints a row itself: the tint across the whole row, then the text in the
// row's colour (the style sheet's item look would hide the tint).
class DiffRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The order matters: row tint first, then a translucent selection overlay (alpha 60) so the
    // tint still shows through, then the text.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.isValid()) p->fillRect(option.rect, background.value<QColor>());
        if (option.state & QStyle::State_Selected)
            p->fillRect(option.rect, AppThemes::withAlpha(option.palette.color(QPalette::Highlight), 60));
        const QVariant foreground = index.data(Qt::ForegroundRole);
        p->setPen(foreground.isValid() ? foreground.value<QColor>() : option.palette.color(QPalette::Text));
        p->setFont(option.font);
        const QRect textRect = option.rect.adjusted(12, 0, -8, 0);
        // The text sits 12 px from the left and 8 px from the right edge. It is drawn on one line
        // and elided at the right, so a long line never wraps or widens the row.
        p->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                    option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, textRect.width()));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Every row is the font height plus 6 pixels. With uniform item sizes the view can take
        // this height for all rows without asking each one.
        return {100, option.fontMetrics.height() + 6};
    }
};
}  // namespace

// The rows of the last comparison; texts and colours are made when a row is
// painted, so a model of any size costs nothing up front.
class DiffRowModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The reset makes the view drop every old row; passing null leaves the model empty with
    // rowCount 0.
    void setData(std::shared_ptr<const DiffData> data)
    {
        beginResetModel();
        data_ = std::move(data);
        endResetModel();
    }
    bool isEmpty() const { return !data_ || data_->rows.empty(); }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The model is a flat list, so a valid parent has no children, and no data means no rows.
        return parent.isValid() || !data_ ? 0 : int(data_->rows.size());
    }
    // `row` must lie in 0..rowCount()-1 with data present; rowText passes its argument straight
    // through.
    QString text(int row) const
    {
        const text_diff::Row& r = data_->rows[size_t(row)];
        const QStringView line = r.kind == text_diff::Kind::Added ? data_->b[r.line] : data_->a[r.line];
        const char* marker = r.kind == text_diff::Kind::Added ? "+ " : r.kind == text_diff::Kind::Removed ? "- " : "  ";
        QString out = QLatin1String(marker);
        // Only the first kShownChars characters are kept; a 10 000-character added line shows as
        // "+ " followed by 4000 characters.
        out += line.left(kShownChars);
        return out;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // An out-of-range index or a null model yields an empty QVariant instead of reading rows.
        if (!data_ || !index.isValid() || index.row() >= rowCount()) return {};
        const text_diff::Kind kind = data_->rows[size_t(index.row())].kind;
        const AppTheme& t = AppThemes::current();
        switch (role) {
        case Qt::DisplayRole: return text(index.row());
        case Qt::ForegroundRole:
            if (kind == text_diff::Kind::Added) return t.success();
            if (kind == text_diff::Kind::Removed) return t.error;
            // Unchanged rows return nothing for colour, so the delegate falls back to the
            // palette's text colour and paints no tint.
            return {};
        case Qt::BackgroundRole:
            // The tint alpha is 30 for added and 26 for removed rows in a light theme, and 46 for
            // both in a dark one.
            if (kind == text_diff::Kind::Added) return AppThemes::withAlpha(t.success(), t.light ? 30 : 46);
            if (kind == text_diff::Kind::Removed) return AppThemes::withAlpha(t.error, t.light ? 26 : 46);
            return {};
        default: return {};
        }
    }

private:
    std::shared_ptr<const DiffData> data_;
};

TextDiffTool::TextDiffTool(QWidget* parent)
    : QWidget(parent), model_(new DiffRowModel(this)), runner_(new WorkerRunner(this))
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(Dimensions::kPanelPadding);
    page->setSpacing(12);
    page->addWidget(textui::title(QStringLiteral("文本对比"), this));

    auto* editors = new QHBoxLayout;
    editors->setSpacing(12);
    auto addEditor = [&](const QString& label, const QString& name) {
        auto* column = new QVBoxLayout;
        column->setSpacing(6);
        auto* caption = new QLabel(label, this);
        caption->setProperty("textStyle", QStringLiteral("subtitle"));
        column->addWidget(caption);
        QPlainTextEdit* edit = textui::editor(name, QString(), 13, 0, this);
        edit->setFont(monospaceFont(13));
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        column->addWidget(edit, 1);
        editors->addLayout(column, 1);
        return edit;
    };
    oldEdit_ = addEditor(QStringLiteral("原文"), QStringLiteral("oldInput"));
    newEdit_ = addEditor(QStringLiteral("修改后"), QStringLiteral("newInput"));
    page->addLayout(editors, 2);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    compareButton_ = new SpinnerButton(ButtonKind::Filled, QStringLiteral("对比"), QStringLiteral("compare_arrows"), this);
    compareButton_->setObjectName(QStringLiteral("compareButton"));
    QPushButton* clear = makeButton(ButtonKind::Outlined, QStringLiteral("清空"), QString(), this);
    clear->setObjectName(QStringLiteral("clearButton"));
    actions->addStretch(1);
    actions->addWidget(compareButton_);
    actions->addWidget(clear);
    actions->addStretch(1);
    page->addLayout(actions);
    connect(compareButton_, &QPushButton::clicked, this, &TextDiffTool::compare);
    connect(clear, &QPushButton::clicked, this, &TextDiffTool::clearAll);
    // The button is disabled for the length of a job, so a second comparison cannot start while
    // one is running.
    connect(runner_, &WorkerRunner::busyChanged, this, [this](bool busy) {
        compareButton_->setText(busy ? QStringLiteral("对比中...") : QStringLiteral("对比"));
        compareButton_->setSpinning(busy);
        compareButton_->setDisabled(busy);
    });

    resultStack_ = new QStackedWidget(this);
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("diffHint"));
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setWordWrap(true);
    hint_->setTextFormat(Qt::PlainText);
    resultStack_->addWidget(hint_);

    auto* card = new CardBox(this);
    card->setObjectName(QStringLiteral("diffCard"));
    auto* cardColumn = new QVBoxLayout(card);
    // The list runs from border to border (1 px inside the card's outline).
    cardColumn->setContentsMargins(1, Dimensions::kToolSpacing, 1, Dimensions::kGap);
    cardColumn->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(Dimensions::kCardInset);
    auto* cardTitle = new QLabel(QStringLiteral("对比结果"), card);
    cardTitle->setProperty("textStyle", QStringLiteral("subtitle"));
    header->addWidget(cardTitle);
    header->addStretch(1);
    header->addWidget(new LegendEntry(false, QStringLiteral("删除"), card));
    header->addWidget(new LegendEntry(true, QStringLiteral("新增"), card));
    cardColumn->addLayout(header);
    cardColumn->addWidget(new Divider(Qt::Horizontal, card));
    list_ = new QListView(card);
    list_->setObjectName(QStringLiteral("diffRows"));
    list_->setModel(model_);
    // Together with the delegate's fixed sizeHint, this lets the view lay out a very long list
    // without measuring each row.
    list_->setUniformItemSizes(true);
    list_->setItemDelegate(new DiffRowDelegate(list_));
    list_->setFont(monospaceFont(13));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setTextElideMode(Qt::ElideRight);
    // The transparent background lets the card's surface show behind the rows.
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; padding-left: 8px; }"));
    cardColumn->addWidget(list_, 1);
    resultStack_->addWidget(card);
    page->addWidget(resultStack_, 3);

    // The screen starts on the hint page with an empty model.
    showHint(QStringLiteral("点击\"对比\"查看差异"), false);
}

int TextDiffTool::rowCount() const { return model_->rowCount(); }
QString TextDiffTool::rowText(int row) const { return model_->text(row); }

void TextDiffTool::compare()
{
    // The texts are read on the UI thread; the job only fills a, b and rows inside this same
    // object.
    auto data = std::make_shared<DiffData>();
    data->oldText = rawText(oldEdit_, LineSeparators::AsLineFeed);
    data->newText = rawText(newEdit_, LineSeparators::AsLineFeed);
    runner_->run(
        [data](JobContext& ctx) {
            data->a = text_diff::splitLines(data->oldText);
            data->b = text_diff::splitLines(data->newText);
            // The cancellation callback lets text_diff::compare stop early when the runner
            // cancels, as clearAll does.
            data->rows = text_diff::compare(data->a, data->b, [&ctx] { return ctx.cancelled(); });
            // Handing back a const pointer means the model and the view can only read the finished
            // data.
            return std::shared_ptr<const DiffData>(data);
        },
        [this](const std::shared_ptr<const DiffData>& result) {
            model_->setData(result);
            // Scrolling to the top keeps the view from holding the previous result's scroll
            // position.
            list_->scrollToTop();
            resultStack_->setCurrentIndex(1);
        },
        [this](const QString& error) { showHint(error, true); });
}

void TextDiffTool::clearAll()
{
    // A comparison still running belongs to texts that are gone.
    runner_->cancel();
    oldEdit_->clear();
    newEdit_->clear();
    model_->setData(nullptr);
    showHint(QStringLiteral("点击\"对比\"查看差异"), false);
}

void TextDiffTool::showHint(const QString& text, bool error)
{
    // Emptying the model here ensures no stale rows remain behind the hint.
    model_->setData(nullptr);
    hint_->setText(text);
    hint_->setProperty("textStyle", error ? QStringLiteral("error") : QStringLiteral("secondary"));
    // A style sheet does not follow a changed dynamic property by itself; unpolishing and
    // polishing again applies the new textStyle.
    hint_->style()->unpolish(hint_);
    hint_->style()->polish(hint_);
    resultStack_->setCurrentIndex(0);
}

TOVIK_TOOL(text_diff, TextDiffTool)
