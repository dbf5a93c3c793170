/*
 * Shows the latest earthquakes as a list of cards that refreshes on a timer. The constructor
 * builds a list frame with an auto-refresh tag and a spinner in the header. It sets up one looping
 * 0-to-1 ripple animation, connects the timer, refresh button and retry to load, and queues a
 * first load. load starts a fetch through the LoadRunner and passes the result to show. show keeps
 * the last good items when a fetch fails, then rebuild recreates every card. Each MagBadge of a
 * strong quake repaints on the shared animation, which rebuild starts or stops.
 */
#include "tools/life/earthquake_info.h"
#include "core/Dimensions.h"
#include "ui/kit/Labels.h"
#include "controller/SettingsController.h"
#include "core/AppTheme.h"
#include "tools/ToolBuilders.h"
#include "tools/life/daily_common.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/LoadRunner.h"
#include "ui/kit/StateView.h"
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {
// The logic layer's category is mapped to theme colours. Green breaks out of the switch, as would
// any unlisted value, and falls to success.
QColor magnitudeColor(double m, const AppTheme& t)
{
    switch (earthquake_info::magColor(m)) {
    case earthquake_info::MagColor::Red: return t.error;
    case earthquake_info::MagColor::Orange: return t.warning();
    case earthquake_info::MagColor::Amber: return t.amber();
    case earthquake_info::MagColor::Green: break;
    }
    return t.success();
}

// The magnitude in a tinted rounded square; from 4 up, rings spread behind it
// driven by the screen's one ripple animation.
class MagBadge : public QWidget {
public:
    MagBadge(double magnitude, QVariantAnimation* ripple, QWidget* parent)
        : QWidget(parent), magnitude_(magnitude), ripple_(earthquake_info::pulses(magnitude) ? ripple : nullptr)
    {
        setFixedSize(48, 48);
        setObjectName(QStringLiteral("magBadge"));
        // Each animation step repaints the badge; qOverload selects the no-argument update().
        if (ripple_) connect(ripple_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = AppThemes::current();
        const QColor c = magnitudeColor(magnitude_, theme);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        const double w = width();
        // Rings appear only while the shared animation runs; once stopped, only the tinted square
        // is drawn.
        if (ripple_ && ripple_->state() == QAbstractAnimation::Running) {
            // t runs 0 to 1 every 2000 ms. The first ring's radius grows from 0 to half the width
            // (24 px) as its alpha falls from 80 to 0; at t = 0.5 it is 12 px at alpha 40.
            const double t = ripple_->currentValue().toDouble();
            QColor ring = c;
            ring.setAlpha(int(std::lround((1 - t) * 80)));
            p.setPen(QPen(ring, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centre, w / 2 * t, w / 2 * t);
            // The second ring starts at t = 0.3 and rescales 0.3..1 to 0..1. At t = 0.65, u = 0.5,
            // giving radius 12 px at alpha 25.
            if (t > 0.3) {
                const double u = (t - 0.3) / 0.7;
                ring.setAlpha(int(std::lround((1 - u) * 50)));
                p.setPen(QPen(ring, 1.5));
                p.drawEllipse(centre, w / 2 * u, w / 2 * u);
            }
        }
        QColor fill = c;
        fill.setAlpha(30);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        // A 36 px square centred in the 48 px badge leaves a 6 px margin where the rings show.
        const QRectF square(centre.x() - 18, centre.y() - 18, 36, 36);
        p.drawRoundedRect(square, 8, 8);
        QFont f = font();
        f.setBold(true);
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(c);
        p.drawText(square, Qt::AlignCenter, earthquake_info::magnitudeText(magnitude_));
    }

private:
    double magnitude_;
    QVariantAnimation* ripple_;
};

// A small rounded badge in a status colour.
class TintBadge : public QLabel {
public:
    TintBadge(const QString& text, Tone tone, QWidget* parent) : QLabel(text, parent), tone_(tone)
    {
        setContentsMargins(Dimensions::kChipPadding);
        setProperty("textStyle", QStringLiteral("caption"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor c = toneColor(tone_, AppThemes::current());
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = c;
        fill.setAlpha(36);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        // A corner radius of half the height makes round pill ends.
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setPen(c);
        // The override never calls QLabel's painting; it draws the text itself inside
        // contentsRect, so the chip margins act as padding.
        p.drawText(contentsRect(), Qt::AlignCenter, text());
    }

private:
    Tone tone_;
};
}  // namespace

EarthquakeInfoTool::EarthquakeInfoTool(QWidget* parent)
    : QWidget(parent), timer_(new QTimer(this)), ripple_(new QVariantAnimation(this)), loads_(new LoadRunner(this)),
      now_([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    const dailyui::ListFrame frame =
        dailyui::makeListFrame(this, QStringLiteral("quakeState"), QStringLiteral("public"), Tone::primary, QStringLiteral("quakeTitle"));
    state_ = frame.state;
    title_ = frame.title;
    QWidget* body = state_->content();
    // Header items are glyph, title, stretch and refresh; index 2 places the tag right after the
    // title.
    frame.header->insertWidget(2, new TintBadge(QStringLiteral("自动刷新"), Tone::success, body));
    ring_ = new BusySpinner(18, body);
    // count()-1 puts the spinner after the stretch, just before the refresh button.
    frame.header->insertWidget(frame.header->count() - 1, ring_);
    list_ = new dailyui::CardList(body);
    frame.column->addWidget(list_, 1);

    ripple_->setStartValue(0.0);
    ripple_->setEndValue(1.0);
    ripple_->setDuration(2000);
    // A loop count of -1 repeats until stop() is called.
    ripple_->setLoopCount(-1);

    // kRefreshSeconds is converted to the milliseconds QTimer expects.
    timer_->setInterval(earthquake_info::kRefreshSeconds * 1000);
    connect(timer_, &QTimer::timeout, this, &EarthquakeInfoTool::load);
    connect(frame.refresh, &QToolButton::clicked, this, &EarthquakeInfoTool::load);
    connect(state_, &StateView::retryRequested, this, &EarthquakeInfoTool::load);
    timer_->start();
    // A zero-delay single shot runs the first load from the event loop, after the constructor and
    // the caller's setup, such as setClock, have finished.
    QTimer::singleShot(0, this, &EarthquakeInfoTool::load);
}

void EarthquakeInfoTool::load()
{
    loading_ = true;
    ring_->setRunning(true);
    // The full loading page appears only when there is nothing to show; with cards present, only
    // the header spinner signals a refresh.
    if (items_.isEmpty()) state_->showLoading();
    // The timer, the refresh button and retry may overlap; only the newest load shows.
    loads_->start([](QObject* context, const dailyfetch::Offload& offload, auto done) { dailyfetch::quakes(context, offload, done); },
                  [this](earthquake_info::Feed feed) { show(feed); });
}

void EarthquakeInfoTool::show(const earthquake_info::Feed& feed)
{
    loading_ = false;
    ring_->setRunning(false);
    // A failed feed leaves items_ as it was.
    if (feed.error.isEmpty()) items_ = feed.items;
    // The error page with retry appears only if nothing was ever loaded. With cached items, the
    // old cards are rebuilt, which also refreshes their relative times.
    if (!feed.error.isEmpty() && items_.isEmpty()) {
        state_->showError(feed.error, true);
        return;
    }
    rebuild();
    state_->showContent();
}

void EarthquakeInfoTool::rebuild()
{
    list_->clear();
    // With 12 items the title reads "全球地震 · 12 条".
    title_->setText(QStringLiteral("全球地震 · ") + QString::number(items_.size()) + QStringLiteral(" 条"));
    // The clock is read once, so every card is measured against the same instant.
    const qint64 now = now_();
    bool anyPulse = false;
    for (const earthquake_info::Item& item : items_) {
        auto* card = new CardBox(list_->host());
        card->setObjectName(QStringLiteral("quakeCard"));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(Dimensions::kCardPadding);
        row->setSpacing(12);
        row->addWidget(new MagBadge(item.magnitude, ripple_, card), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        QLabel* place = plainText(item.place, card, "subtitle", 2);
        place->setObjectName(QStringLiteral("quakePlace"));
        texts->addWidget(place);
        auto* meta = new QHBoxLayout;
        meta->setSpacing(4);
        meta->addWidget(new GlyphLabel(QStringLiteral("schedule"), 14, Tone::onSurfaceVariant, card));
        auto* ago = new QLabel(earthquake_info::timeAgo(item.timeMs, now), card);
        ago->setObjectName(QStringLiteral("quakeAgo"));
        ago->setProperty("textStyle", QStringLiteral("caption"));
        meta->addWidget(ago);
        const QString depth = earthquake_info::depthText(item.depthKm);
        // An empty depth text leaves out the depth glyph, its spacing and its label.
        if (!depth.isEmpty()) {
            meta->addSpacing(12);
            meta->addWidget(new GlyphLabel(QStringLiteral("height"), 14, Tone::onSurfaceVariant, card));
            auto* d = new QLabel(depth, card);
            d->setProperty("textStyle", QStringLiteral("caption"));
            meta->addWidget(d);
        }
        meta->addStretch(1);
        texts->addLayout(meta);
        row->addLayout(texts, 1);
        list_->add(card);
        anyPulse = anyPulse || earthquake_info::pulses(item.magnitude);
    }
    // One animation for every badge; it stands still when animations are off.
    if (anyPulse && SettingsController::instance().animationsEnabled()) {
        // A running animation is left alone, so rebuilds do not jump every badge back to t = 0.
        if (ripple_->state() != QAbstractAnimation::Running) ripple_->start();
    } else {
        // The animation also stops when no item pulses, so no idle animation keeps ticking.
        ripple_->stop();
    }
}

TOVIK_TOOL(earthquake_info, EarthquakeInfoTool)
