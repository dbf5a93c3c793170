/*
 * Implements the regex tester: a pattern field, three flag chips, a test-text editor, an error
 * note, a match count and a list of match cards. Every edit of the pattern or text, and every chip
 * toggle, calls runMatch. runMatch either resets everything when one field is empty or starts a
 * cancellable worker job. The finish handler loads MatchModel with the text and the result, or
 * shows the error. MatchDelegate draws each match from the model as a card and handles its copy
 * button; row numbers are match indices throughout.
 */
#include "tools/dev/regex_tool.h"
#include "core/AppTheme.h"
#include "core/Dimensions.h"
#include "core/Icons.h"
#include "logic/dev/regex_tool.h"
#include "tools/ToolBuilders.h"
#include "tools/dev/codec_common.h"
#include "ui/kit/Labels.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Tinted.h"
#include "ui/kit/Chip.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/WorkerRunner.h"
#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace regexui {

// The matches of the last run over the text they came from.
class MatchModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The defaults empty the model. Text and result are replaced inside one reset, so a view never
    // sees offsets from one run against text from another.
    void reset(QString text = {}, regex_tool::Result result = {})
    {
        beginResetModel();
        text_ = std::move(text);
        result_ = std::move(result);
        endResetModel();
    }
    const regex_tool::Result& result() const { return result_; }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // This is a flat list: only the invisible root has rows, one per match.
        return parent.isValid() ? 0 : int(result_.matchCount());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Display and accessible text are both the matched substring; the delegate paints
        // everything else itself.
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return matched(index.row());
        return {};
    }
    // Offsets index into text_ with the end exclusive, as mid(start, end - start) shows. For
    // example, start 4 and end 7 on "foo bar baz" give "bar".
    QString matched(int row) const { return slice(result_.start(row), result_.end(row)); }
    QString slice(int start, int end) const { return text_.mid(start, end - start); }
    // "组n: text" for each group that took part.
    QStringList groupLines(int row) const
    {
        QStringList lines;
        // Groups are numbered from 1, and a start below zero marks a group that took no part. For
        // example, (a)|(b) matching "b" lists only "  组2: b".
        for (int g = 1; g <= result_.groupCount; ++g)
            if (result_.groupStart(row, g) >= 0)
                lines << QStringLiteral("  组%1: %2").arg(g).arg(oneLine(slice(result_.groupStart(row, g), result_.groupEnd(row, g))));
        return lines;
    }
    int participatingGroups(int row) const
    {
        int n = 0;
        // Counts the same groups groupLines lists, so the card height from sizeHint matches the
        // lines that paint draws.
        for (int g = 1; g <= result_.groupCount; ++g) n += result_.groupStart(row, g) >= 0;
        return n;
    }
    // The start of a text on one line (a card shows no more of a long match).
    static QString oneLine(QString s)
    {
        // Text longer than 400 characters is cut to its first 400 plus " …". Every newline,
        // carriage return, line separator and paragraph separator becomes one arrow character, so
        // the text keeps its length apart from the cut.
        if (s.size() > 400) s = s.left(400) + QStringLiteral(" …");
        for (QChar& c : s)
            if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029)) c = QChar(0x21B5);
        return s;
    }

private:
    QString text_;
    regex_tool::Result result_;
};

// Paints one card per match: badge, position, copy button, matched text and groups.
class MatchDelegate : public QStyledItemDelegate {
public:
    // The model is not owned; the delegate reads it on every size and paint call.
    MatchDelegate(MatchModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

    // Pixel spacing: kGap above each card, kPad inside it and kHeader for the badge row.
    static constexpr int kPad = 12, kGap = 8, kHeader = 26;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int groups = model_->participatingGroups(index.row());
        // These terms must add up exactly as paint lays the card out. For example, a text line of
        // 20 and two group lines of 15 give 8 + 12 + 26 + 4 + 20 + 30 + 12 = 112 px.
        return {200, kGap + kPad + kHeader + 4 + textLine() + groups * groupLine() + kPad};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const AppTheme& t = AppThemes::current();
        const int row = index.row();
        const regex_tool::Result& r = model_->result();
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The card starts kGap below the item's top, which leaves the gap between cards. The
        // half-pixel insets keep the 1 px outline sharp.
        const QRectF card = QRectF(option.rect).adjusted(0.5, kGap + 0.5, -0.5, -0.5);
        p->setPen(QPen(t.outlineVariant, 1));
        p->setBrush(t.cardColor);
        p->drawRoundedRect(card, 12, 12);

        const QRect inner = option.rect.adjusted(kPad, kGap + kPad, -kPad, -kPad);
        // Badge "#n".
        const QFont badgeFont = codecui::smallBold(option.font);
        const QString badge = QStringLiteral("#%1").arg(row + 1);
        const QFontMetrics bfm(badgeFont);
        // The badge is centred vertically in the header row, (kHeader − text height − 6) / 2 from
        // its top, with the same padding as codecui::Badge.
        const QRect badgeRect(inner.left(), inner.top() + (kHeader - bfm.height() - 6) / 2, bfm.horizontalAdvance(badge) + 16,
                              bfm.height() + 6);
        p->setPen(Qt::NoPen);
        p->setBrush(t.secondaryContainer);
        p->drawRoundedRect(badgeRect, badgeRect.height() / 2.0, badgeRect.height() / 2.0);
        p->setPen(t.onSecondaryContainer);
        p->setFont(badgeFont);
        p->drawText(badgeRect, Qt::AlignCenter, badge);
        // Position.
        p->setFont(option.font);
        p->setPen(t.onSurfaceVariant);
        // Fifty pixels are left free on the right for the copy button.
        const QRect posRect(badgeRect.right() + 10, inner.top(), inner.width() - badgeRect.width() - 50, kHeader);
        p->drawText(posRect, Qt::AlignVCenter | Qt::AlignLeft,
                    QStringLiteral("位置: %1-%2").arg(r.start(row)).arg(r.end(row)));
        // Copy button.
        const QRect copy = copyRect(option.rect);
        // hover_ is the last mouse position editorEvent saw. The highlight needs both the item
        // under the mouse and that point inside the copy circle.
        if (option.state & QStyle::State_MouseOver && copy.contains(hover_)) {
            p->setPen(Qt::NoPen);
            p->setBrush(AppThemes::withAlpha(t.onSurface, 20));
            p->drawEllipse(copy);
        }
        p->setPen(t.iconColor);
        p->setFont(Icons::font(18));
        p->drawText(copy, Qt::AlignCenter, Icons::glyph(QStringLiteral("content_copy")));
        // Matched text, then the groups.
        int y = inner.top() + kHeader + 4;
        p->setFont(monospaceFont(12));
        p->setPen(t.primary);
        const QFontMetrics mfm(monospaceFont(12));
        p->drawText(QRect(inner.left(), y, inner.width(), textLine()), Qt::AlignVCenter | Qt::AlignLeft,
                    mfm.elidedText(MatchModel::oneLine(model_->matched(row)), Qt::ElideRight, inner.width()));
        y += textLine();
        p->setFont(monospaceFont(11));
        p->setPen(t.onSurfaceVariant);
        const QFontMetrics gfm(monospaceFont(11));
        for (const QString& line : model_->groupLines(row)) {
            p->drawText(QRect(inner.left(), y, inner.width(), groupLine()), Qt::AlignVCenter | Qt::AlignLeft,
                        gfm.elidedText(line, Qt::ElideRight, inner.width()));
            y += groupLine();
        }
        p->restore();
    }

    bool editorEvent(QEvent* e, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index) override
    {
        // Mouse moves only record the position for the hover highlight. They return false so the
        // view keeps handling them.
        if (e->type() == QEvent::MouseMove) {
            hover_ = static_cast<QMouseEvent*>(e)->position().toPoint();
            return false;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            // A left release inside the copy circle copies the full matched text, not the
            // shortened text drawn, and the event is consumed. The parent is the list view the
            // delegate was created with.
            if (me->button() == Qt::LeftButton && copyRect(option.rect).contains(me->position().toPoint())) {
                if (auto* view = qobject_cast<QWidget*>(parent())) copyWithNotice(view, model_->matched(index.row()));
                return true;
            }
        }
        return false;
    }

    static QRect copyRect(const QRect& item)
    {
        // A thirty-pixel square at the right edge inside the padding, starting two pixels above
        // the header row's top.
        return QRect(item.right() - kPad - 30, item.top() + kGap + kPad - 2, 30, 30);
    }

private:
    // Shared by sizeHint and paint, so each card is measured and drawn with the same line heights.
    static int textLine() { return QFontMetrics(monospaceFont(12)).lineSpacing() + 4; }
    static int groupLine() { return QFontMetrics(monospaceFont(11)).lineSpacing() + 2; }
    MatchModel* model_;
    QPoint hover_;
};

}  // namespace regexui

namespace {
// The job result: the text the worker matched against travels with the offsets into it.
struct RunOutcome {
    QString text;
    regex_tool::Result result;
};
}  // namespace

RegexTool::RegexTool(QWidget* parent)
    : QWidget(parent), runner_(new WorkerRunner(this))
{
    setObjectName(QStringLiteral("regexTool"));
    auto* column = new QVBoxLayout(this);
    keepToolPadding(this);
    column->setSpacing(Dimensions::kToolSpacing);

    auto* patternRow = new QHBoxLayout;
    patternRow->setSpacing(4);
    auto delimiter = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setFont(monospaceFont(13));
        l->setProperty("textStyle", QStringLiteral("secondary"));
        return l;
    };
    pattern_ = new QLineEdit(this);
    pattern_->setObjectName(QStringLiteral("patternInput"));
    pattern_->setPlaceholderText(QStringLiteral("输入正则表达式..."));
    pattern_->setFont(monospaceFont(13));
    patternRow->addWidget(delimiter(QStringLiteral("/ ")));
    patternRow->addWidget(pattern_, 1);
    patternRow->addWidget(delimiter(QStringLiteral(" /")));
    column->addLayout(patternRow);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    auto chip = [this, chips](const QString& name, const QString& label, bool on) {
        auto* c = new Chip(QString(), label, this);
        c->setObjectName(name);
        c->setCheckable(true);
        c->setChecked(on);
        chips->addWidget(c);
        // Every chip toggle reruns the match with the new flags.
        connect(c, &Chip::toggled, this, &RegexTool::runMatch);
        return c;
    };
    caseChip_ = chip(QStringLiteral("caseChip"), QStringLiteral("区分大小写"), true);
    multilineChip_ = chip(QStringLiteral("multilineChip"), QStringLiteral("多行模式"), false);
    dotAllChip_ = chip(QStringLiteral("dotAllChip"), QStringLiteral("dotAll"), false);
    chips->addStretch(1);
    column->addLayout(chips);

    text_ = codecui::codeEditor(QStringLiteral("testInput"), QStringLiteral("输入测试文本..."), 6, this);
    column->addWidget(text_);

    errorBox_ = new TintedNote(this);
    errorBox_->setObjectName(QStringLiteral("errorBox"));
    errorBox_->hide();
    errorBox_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    column->addWidget(errorBox_);

    count_ = new QLabel(QStringLiteral("匹配结果: 0 个"), this);
    count_->setObjectName(QStringLiteral("matchCount"));
    count_->setProperty("textStyle", QStringLiteral("title"));
    column->addWidget(count_);
    truncatedNote_ = new QLabel(this);
    truncatedNote_->setObjectName(QStringLiteral("truncatedNote"));
    truncatedNote_->setProperty("textStyle", QStringLiteral("secondary"));
    truncatedNote_->hide();
    column->addWidget(truncatedNote_);

    model_ = new regexui::MatchModel(this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("matchList"));
    list_->setModel(model_);
    // The list is made the delegate's parent, which editorEvent relies on to find the widget for
    // the copy notice.
    list_->setItemDelegate(new regexui::MatchDelegate(model_, list_));
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFrameShape(QFrame::NoFrame);
    // Mouse tracking lets move events reach the delegate without a pressed button, which the hover
    // highlight needs.
    list_->setMouseTracking(true);
    // Batched layout with 2000 items per batch lays out a long match list in steps rather than all
    // at once.
    list_->setLayoutMode(QListView::Batched);
    list_->setBatchSize(2000);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    column->addWidget(list_, 1);
    // Takes the free height while the error box stands in for the list.
    column->addStretch(0);

    connect(pattern_, &QLineEdit::textChanged, this, &RegexTool::runMatch);
    connect(text_, &QPlainTextEdit::textChanged, this, &RegexTool::runMatch);
}

RegexTool::~RegexTool() = default;

qsizetype RegexTool::matchCount() const { return model_->result().matchCount(); }
// isHidden is false after the box has been shown, even while the tool itself is off screen, so the
// error text is reported in that case too.
QString RegexTool::errorText() const { return errorBox_->isVisible() || !errorBox_->isHidden() ? errorBox_->text() : QString(); }

void RegexTool::runMatch()
{
    const QString pattern = pattern_->text();
    const QString text = rawText(text_);
    // An empty pattern or text cancels any run and puts the screen back to zero matches, with no
    // error and no note.
    if (pattern.isEmpty() || text.isEmpty()) {
        runner_->cancel();
        model_->reset();
        errorBox_->hide();
        count_->setText(QStringLiteral("匹配结果: 0 个"));
        count_->show();
        truncatedNote_->hide();
        list_->show();
        return;
    }
    regex_tool::Flags flags;
    // The case chip means case-sensitive, so its state is inverted into ignoreCase.
    flags.ignoreCase = !caseChip_->isChecked();
    flags.multiline = multilineChip_->isChecked();
    flags.dotAll = dotAllChip_->isChecked();
    // A newer run (or the cancel above) drops this one's result.
    runner_->run(
        [pattern, text, flags](JobContext& ctx) {
            RunOutcome o;
            // The cancel check lets the matcher stop early once the job is dropped;
            // kDefaultBudgetMs is passed as its time budget.
            o.result = regex_tool::match(pattern, text, flags, regex_tool::kDefaultBudgetMs, [&ctx] { return ctx.cancelled(); });
            // The worker's copy of the text goes with the result. The editor may have changed by
            // the time the job finishes, and the offsets only fit the text they came from.
            o.text = text;
            return o;
        },
        [this](RunOutcome o) {
            const bool failed = !o.result.error.isEmpty();
            // On error, the old matches are dropped and the count keeps its last text but is
            // hidden.
            if (failed) {
                errorBox_->set(Tone::error, QStringLiteral("error_outline"), o.result.error);
                model_->reset();
            } else {
                model_->reset(std::move(o.text), std::move(o.result));
                count_->setText(QStringLiteral("匹配结果: %1 个").arg(model_->result().matchCount()));
            }
            // A run that stored only the first matches says so under the count.
            const bool truncated = !failed && model_->result().truncated;
            if (truncated) truncatedNote_->setText(regex_tool::truncatedNote(model_->result().matchCount()));
            // After every run, either the error box is visible, or the count and the list are.
            errorBox_->setVisible(failed);
            count_->setVisible(!failed);
            truncatedNote_->setVisible(truncated);
            list_->setVisible(!failed);
        });
}

TOVIK_TOOL(regex_tool, RegexTool)
