/*
 * Shows the past years' events, births and deaths for the current calendar day as a list of
 * clickable cards. The constructor builds a StateView that holds a header, an empty-text label and
 * a scrolling card list, then defers the first load to the event loop. load switches to the
 * loading state, reads the day from the replaceable clock and asks dailyfetch for that day's feed,
 * with the work offloaded to the WorkerRunner and the reply wrapped by the RequestGuard before it
 * reaches show. show either reports the error with a retry option or rebuilds every card; the
 * refresh button and retry both call load again.
 */
#include "tools/history_today.h"
#include "core/AppTheme.h"
#include "platform/UrlLauncher.h"
#include "tools/ToolBuilders.h"
#include "tools/daily_common.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/RequestGuard.h"
#include "ui/kit/StateView.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/WorkerRunner.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Births map to success and deaths to error; any other type, including an empty one, maps to
// primary.
Tone toneOf(const QString& type)
{
    if (type == QLatin1String("birth")) return Tone::success;
    if (type == QLatin1String("death")) return Tone::error;
    return Tone::primary;
}

// The year tag: 56 wide, tinted by the event's kind.
class YearTag : public QWidget {
public:
    // The fixed width lines up every card's text column at the same x; the tone is chosen once
    // from the event type and reused for the fill and label colours.
    YearTag(const history::Event& e, QWidget* parent) : QWidget(parent), tone_(toneOf(e.type))
    {
        setFixedWidth(56);
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(4, 8, 4, 8);
        col->setSpacing(2);
        auto* year = new QLabel(history::yearText(e), this);
        year->setObjectName(QStringLiteral("yearText"));
        year->setAlignment(Qt::AlignCenter);
        year->setWordWrap(true);
        QFont f = year->font();
        f.setBold(true);
        year->setFont(f);
        // The colour goes into the palette rather than a style sheet, so changeEvent can re-apply
        // it when the theme changes.
        colour(year);
        col->addWidget(year);
        // Only births and deaths get a second caption; other types leave kind empty, and the tag
        // then shows just the year.
        QString kind;
        if (e.type == QLatin1String("birth")) kind = QStringLiteral("出生");
        if (e.type == QLatin1String("death")) kind = QStringLiteral("逝世");
        if (!kind.isEmpty()) {
            auto* k = new QLabel(kind, this);
            k->setAlignment(Qt::AlignCenter);
            // A style-sheet text style would override the tag's colour; only the size is set.
            QFont small = k->font();
            small.setPixelSize(11);
            k->setFont(small);
            colour(k);
            col->addWidget(k);
        }
        // The stretch pushes the labels to the top when the card is taller than the tag's content.
        col->addStretch(1);
    }

protected:
    // The fill colour is read from the current theme on every paint, at alpha 30 of 255 (about 12
    // percent), so a theme switch shows on the next repaint without storing a colour.
    void paintEvent(QPaintEvent*) override
    {
        QColor fill = toneColor(tone_, AppThemes::current());
        fill.setAlpha(30);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    void changeEvent(QEvent* e) override
    {
        // A palette or style change re-applies the tone to each child label; otherwise the palette
        // set by colour() would keep the old theme's colour.
        if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
            for (QLabel* l : findChildren<QLabel*>()) colour(l);
        QWidget::changeEvent(e);
    }

private:
    void colour(QLabel* l) const
    {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, toneColor(tone_, AppThemes::current()));
        l->setPalette(pal);
    }
    Tone tone_;
};

// A card that opens its link when clicked (only http and https links exist here).
class EventCard : public CardBox {
public:
    // The pointing-hand cursor appears only when there is a link, matching the cards that react to
    // clicks.
    EventCard(QString link, QWidget* parent) : CardBox(parent), link_(std::move(link))
    {
        if (!link_.isEmpty()) setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Opens only on a left-button release that still lies inside the card, so pressing and
        // then dragging off the card opens nothing; cards without a link ignore clicks.
        if (!link_.isEmpty() && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            UrlLauncher::openRemoteLink(QUrl(link_));
    }

private:
    QString link_;
};
}  // namespace

// today_ defaults to the system date; setClock can replace it before the first load runs.
HistoryTodayTool::HistoryTodayTool(QWidget* parent)
    : QWidget(parent), guard_(new RequestGuard(this)), runner_(new WorkerRunner(this)), today_([] { return QDate::currentDate(); })
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    state_ = new StateView(this);
    state_->setObjectName(QStringLiteral("historyState"));
    outer->addWidget(state_);

    auto* body = new QWidget;
    auto* bl = new QVBoxLayout(body);
    bl->setContentsMargins(24, 16, 24, 0);
    bl->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new GlyphLabel(QStringLiteral("calendar_today"), 22, Tone::primary, body));
    title_ = new QLabel(body);
    title_->setObjectName(QStringLiteral("historyTitle"));
    title_->setProperty("textStyle", QStringLiteral("title"));
    header->addWidget(title_);
    header->addStretch(1);
    QToolButton* refresh = makeIconButton(QStringLiteral("refresh"), QStringLiteral("刷新"), body);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    header->addWidget(refresh);
    bl->addLayout(header);
    empty_ = new QLabel(QString::fromUtf8(history::kNoEvents), body);
    empty_->setObjectName(QStringLiteral("emptyText"));
    empty_->setProperty("textStyle", QStringLiteral("secondary"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->hide();
    bl->addWidget(empty_);
    QScrollArea* scroll = makePageScroll(body);
    auto* listHost = new QWidget;
    list_ = new QVBoxLayout(listHost);
    list_->setContentsMargins(0, 0, 0, 16);
    list_->setSpacing(8);
    // The stretch is the list's last item and stays there: show inserts cards in front of it and
    // removes everything except it.
    list_->addStretch(1);
    scroll->setWidget(listHost);
    scroll->setWidgetResizable(true);
    bl->addWidget(scroll, 1);
    state_->setContent(body);

    connect(refresh, &QToolButton::clicked, this, &HistoryTodayTool::load);
    connect(state_, &StateView::retryRequested, this, &HistoryTodayTool::load);
    // Deferring the first load to the event loop lets a setClock call made right after
    // construction take effect before the day is read.
    QTimer::singleShot(0, this, &HistoryTodayTool::load);
}

void HistoryTodayTool::load()
{
    state_->showLoading();
    // The day is read once and captured in the callback, so the header names the same day the feed
    // was requested for, even if midnight passes while the request runs.
    const QDate day = today_();
    dailyfetch::historyDay(day, guard_, dailyui::offloadTo(runner_),
                           guard_->wrap([this, day](history::Feed feed) { show(day, feed); }));
}

void HistoryTodayTool::show(const QDate& day, const history::Feed& feed)
{
    // On error the old cards stay in place under the error view; true lets the user retry, which
    // calls load.
    if (!feed.error.isEmpty()) {
        state_->showError(feed.error, true);
        return;
    }
    // Repeatedly takes the item at index 0 and deletes its widget until only the trailing stretch
    // remains.
    while (list_->count() > 1) {
        QLayoutItem* item = list_->takeAt(0);
        delete item->widget();
        delete item;
    }
    title_->setText(history::headerText(day, int(feed.events.size())));
    // With no events the header still shows the day and a zero count, and the empty label appears
    // above the list.
    empty_->setVisible(feed.events.isEmpty());
    int index = 0;
    for (const history::Event& e : feed.events) {
        auto* card = new EventCard(e.link, list_->parentWidget());
        card->setObjectName(QStringLiteral("eventCard"));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(10, 10, 12, 10);
        row->setSpacing(12);
        row->addWidget(new YearTag(e, card));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* title = new QLabel(e.title, card);
        title->setObjectName(QStringLiteral("eventTitle"));
        title->setTextFormat(Qt::PlainText);
        title->setWordWrap(true);
        title->setProperty("textStyle", QStringLiteral("subtitle"));
        texts->addWidget(title);
        if (!e.desc.isEmpty()) {
            auto* desc = new QLabel(e.desc, card);
            desc->setTextFormat(Qt::PlainText);
            desc->setWordWrap(true);
            desc->setProperty("textStyle", QStringLiteral("secondary"));
            // Caps the description at two lines plus 2 px; longer text is clipped rather than
            // elided.
            desc->setMaximumHeight(desc->fontMetrics().lineSpacing() * 2 + 2);
            texts->addWidget(desc);
        }
        texts->addStretch(1);
        row->addLayout(texts, 1);
        if (!e.link.isEmpty()) {
            auto* open = new GlyphLabel(QStringLiteral("open_in_new"), 18, Tone::onSurfaceVariant, card);
            open->setObjectName(QStringLiteral("linkIcon"));
            row->addWidget(open, 0, Qt::AlignTop);
        }
        // The running index inserts cards in feed order ahead of the stretch: the first event goes
        // to 0, the second to 1, and so on.
        list_->insertWidget(index++, card);
    }
    state_->showContent();
}

TOVIK_TOOL(history_today, HistoryTodayTool)
