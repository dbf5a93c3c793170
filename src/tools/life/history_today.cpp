/*
 * Lists historical events for today's date as cards. The constructor builds a list frame with a
 * hidden empty-state label and a CardList, connects refresh and retry to load, and queues the
 * first load. load reads the date, shows the loading page and captures the date in the fetch and
 * its callback, so show labels the header with the day that was asked for. show either shows an
 * error or rebuilds every card: a tinted YearTag, the title, an optional description, and an open
 * icon when the link opens.
 */
#include "tools/life/history_today.h"
#include "core/Dimensions.h"
#include "ui/kit/Labels.h"
#include "core/AppTheme.h"
#include "tools/ToolBuilders.h"
#include "tools/life/daily_common.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/LoadRunner.h"
#include "ui/kit/StateView.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Births and deaths get their own tones; any other type string falls back to primary.
Tone toneOf(const QString& type)
{
    if (type == QLatin1String("birth")) return Tone::success;
    if (type == QLatin1String("death")) return Tone::error;
    return Tone::primary;
}

// The year tag: 56 wide, tinted by the event's kind.
class YearTag : public QWidget {
public:
    YearTag(const history_today::Event& e, QWidget* parent) : QWidget(parent), tone_(toneOf(e.type))
    {
        setFixedWidth(56);
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(Dimensions::kTilePadding);
        col->setSpacing(2);
        auto* year = new ToneLabel(history_today::yearText(e), tone_, this);
        year->setObjectName(QStringLiteral("yearText"));
        year->setAlignment(Qt::AlignCenter);
        year->setWordWrap(true);
        QFont f = year->font();
        f.setBold(true);
        year->setFont(f);
        col->addWidget(year);
        // A kind label appears only for "birth" and "death".
        QString kind;
        if (e.type == QLatin1String("birth")) kind = QStringLiteral("出生");
        if (e.type == QLatin1String("death")) kind = QStringLiteral("逝世");
        if (!kind.isEmpty()) {
            auto* k = new ToneLabel(kind, tone_, this);
            k->setAlignment(Qt::AlignCenter);
            QFont small = k->font();
            small.setPixelSize(11);
            k->setFont(small);
            col->addWidget(k);
        }
        // The stretch keeps the year at the top when the card grows taller.
        col->addStretch(1);
    }

protected:
    // Only the tinted background is painted here; the child labels draw themselves on top.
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

private:
    Tone tone_;
};

}  // namespace

HistoryTodayTool::HistoryTodayTool(QWidget* parent)
    : QWidget(parent), loads_(new LoadRunner(this)), today_([] { return QDate::currentDate(); })
{
    const dailyui::ListFrame frame = dailyui::makeListFrame(this, QStringLiteral("historyState"), QStringLiteral("calendar_today"),
                                                            Tone::primary, QStringLiteral("historyTitle"));
    state_ = frame.state;
    title_ = frame.title;
    QWidget* body = state_->content();
    empty_ = new QLabel(QString::fromUtf8(history_today::kNoEvents), body);
    empty_->setObjectName(QStringLiteral("emptyText"));
    empty_->setProperty("textStyle", QStringLiteral("secondary"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->hide();
    frame.column->addWidget(empty_);
    list_ = new dailyui::CardList(body);
    frame.column->addWidget(list_, 1);

    connect(frame.refresh, &QToolButton::clicked, this, &HistoryTodayTool::load);
    connect(state_, &StateView::retryRequested, this, &HistoryTodayTool::load);
    QTimer::singleShot(0, this, &HistoryTodayTool::load);
}

void HistoryTodayTool::load()
{
    state_->showLoading();
    const QDate day = today_();
    loads_->start([day](QObject* context, const dailyfetch::Offload& offload,
                        auto done) { dailyfetch::historyDay(day, context, offload, done); },
                  [this, day](history_today::Feed feed) { show(day, feed); });
}

void HistoryTodayTool::show(const QDate& day, const history_today::Feed& feed)
{
    // On error the previous cards are not touched; the state view shows the error with retry.
    if (!feed.error.isEmpty()) {
        state_->showError(feed.error, true);
        return;
    }
    list_->clear();
    title_->setText(history_today::headerText(day, int(feed.events.size())));
    // With no events the header still shows the count (0) and the empty label appears above the
    // empty list.
    empty_->setVisible(feed.events.isEmpty());
    for (const history_today::Event& e : feed.events) {
        auto* card = new dailyui::LinkCard(e.link, list_->host());
        card->setObjectName(QStringLiteral("eventCard"));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(Dimensions::kCardPadding);
        row->setSpacing(12);
        row->addWidget(new YearTag(e, card));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        QLabel* title = plainText(e.title, card, "subtitle");
        title->setObjectName(QStringLiteral("eventTitle"));
        texts->addWidget(title);
        if (!e.desc.isEmpty()) texts->addWidget(plainText(e.desc, card, "secondary", 2));
        texts->addStretch(1);
        row->addLayout(texts, 1);
        // The open icon is added only to cards that open, so the icon matches the hand cursor.
        if (card->opens()) {
            auto* open = new GlyphLabel(QStringLiteral("open_in_new"), 18, Tone::onSurfaceVariant, card);
            open->setObjectName(QStringLiteral("linkIcon"));
            row->addWidget(open, 0, Qt::AlignTop);
        }
        list_->add(card);
    }
    state_->showContent();
}

TOVIK_TOOL(history_today, HistoryTodayTool)
