/*
 * Runs the text statistics screen: an editor above a scrolled flow of StatCards, whose value
 * labels are kept in values_ in card order. Each edit either recounts at once, for a small
 * document, or restarts a 250 ms single-shot timer whose timeout calls recount. recount counts on
 * the UI thread up to kSyncLimit and hands larger texts to a WorkerRunner job. show() writes the
 * resulting label-value pairs into the cards by position.
 */
#include "tools/text/text_statistics.h"
#include "core/Dimensions.h"
#include "logic/text/text_statistics.h"
#include "tools/ToolBuilders.h"
#include "tools/text/text_common.h"
#include "ui/kit/Labels.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/WorkerRunner.h"
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Texts up to this many UTF-16 units are counted on the UI thread at once.
constexpr qsizetype kSyncLimit = 512 * 1024;

// A card with an icon, a large value and its label; a click copies the value.
class StatCard : public CardBox {
public:
    StatCard(const QString& glyph, const QString& label, QWidget* parent) : CardBox(parent)
    {
        setFixedSize(176, 110);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("点击复制"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(Dimensions::kCardPadding);
        column->setSpacing(2);
        column->addWidget(new GlyphLabel(glyph, 22, Tone::primary, this));
        column->addStretch(1);
        value_ = new QLabel(QStringLiteral("0"), this);
        value_->setProperty("textStyle", QStringLiteral("headline"));
        QFont f = value_->font();
        f.setBold(true);
        value_->setFont(f);
        column->addWidget(value_);
        auto* caption = new QLabel(label, this);
        caption->setProperty("textStyle", QStringLiteral("caption"));
        column->addWidget(caption);
    }
    QLabel* value() const { return value_; }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Copying happens only on a left-button release inside the card, so pressing and then
        // dragging out copies nothing.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) copyWithNotice(this, value_->text());
    }

private:
    QLabel* value_;
};
}  // namespace

TextStatisticsTool::TextStatisticsTool(QWidget* parent)
    : QWidget(parent), debounce_(new QTimer(this)), runner_(new WorkerRunner(this))
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(Dimensions::kPanelPadding);
    page->setSpacing(12);
    page->addWidget(textui::title(QStringLiteral("文本统计"), this));
    editor_ = textui::editor(QStringLiteral("textInput"), QStringLiteral("在此输入或粘贴文本..."), 13, 0, this);
    page->addWidget(editor_, 2);

    auto* grid = new QWidget(this);
    auto* flow = new FlowLayout(grid, 12);
    static const char* glyphs[] = {"text_fields", "space_bar", "abc", "format_list_numbered",
                                   "segment", "translate", "text_format", "pin"};
    // Counts of an empty text are labelled only to learn each card's caption and how many cards to
    // make. glyphs has eight entries, so this must return at most eight pairs.
    const auto pairs = text_statistics::labelled({});
    for (int i = 0; i < pairs.size(); ++i) {
        auto* card = new StatCard(QString::fromLatin1(glyphs[i]), pairs[i].first, grid);
        card->setObjectName(QStringLiteral("stat%1").arg(i));
        card->value()->setObjectName(QStringLiteral("statValue%1").arg(i));
        values_ << card->value();
        flow->addWidget(card);
    }
    auto* scroll = makePageScroll(this);
    scroll->setWidget(grid);
    page->addWidget(scroll, 3);

    debounce_->setSingleShot(true);
    debounce_->setInterval(250);
    connect(debounce_, &QTimer::timeout, this, &TextStatisticsTool::recount);
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        // For a small document, stopping the timer and cancelling any job keeps an older
        // large-text count from landing after this fresh one.
        if (editor_->document()->characterCount() <= kSyncLimit) {
            debounce_->stop();
            runner_->cancel();
            recount();
        } else {
            // start() restarts a running timer, so steady typing keeps pushing the recount back
            // until edits pause for 250 ms.
            debounce_->start();
        }
    });
}

QStringList TextStatisticsTool::values() const
{
    QStringList out;
    for (QLabel* l : values_) out << l->text();
    return out;
}

void TextStatisticsTool::recount()
{
    QString text = rawText(editor_, LineSeparators::AsLineFeed);
    // The size is checked again on the text actually read, since the document's character count
    // used above can differ slightly from it.
    if (text.size() <= kSyncLimit) {
        show(text_statistics::labelled(text_statistics::count(text)));
        return;
    }
    // The text is moved into the job, so the job works on its own copy and later edits cannot
    // touch it.
    runner_->run([text = std::move(text)] { return text_statistics::labelled(text_statistics::count(text)); },
                 [this](const QList<QPair<QString, QString>>& pairs) { show(pairs); });
}

void TextStatisticsTool::show(const QList<QPair<QString, QString>>& pairs)
{
    // Both sizes bound the loop, so extra pairs or extra cards are ignored instead of read out of
    // range.
    for (int i = 0; i < pairs.size() && i < values_.size(); ++i) values_[i]->setText(pairs[i].second);
}

TOVIK_TOOL(text_statistics, TextStatisticsTool)
