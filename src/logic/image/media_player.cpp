/*
 * Implements the media player's widget-free rules: helpers for the picker filter, playlist items
 * and labels, a Queue whose every change returns the EngineStep the caller must carry out, a
 * TapTracker driven by an injected clock, and a Spectrum that smooths random draws. Queue keeps
 * current_ at -1 or a valid index and adjusts it whenever items are appended or removed.
 */
#include "logic/image/media_player.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>

namespace media_player {

const QStringList& fileExtensions()
{
    static const QStringList list{QStringLiteral("mp4"), QStringLiteral("mkv"), QStringLiteral("webm"), QStringLiteral("avi"),
                                  QStringLiteral("mov"), QStringLiteral("flv"), QStringLiteral("wmv"), QStringLiteral("mp3"),
                                  QStringLiteral("wav"), QStringLiteral("flac"), QStringLiteral("ogg"), QStringLiteral("m4a"),
                                  QStringLiteral("aac"), QStringLiteral("wma")};
    return list;
}

QString fileDialogFilter()
{
    QStringList patterns;
    // Yields "媒体文件 (*.mp4 *.mkv ... *.wma)": one glob per extension, separated by spaces.
    for (const QString& e : fileExtensions()) patterns << QStringLiteral("*.") + e;
    return QStringLiteral("媒体文件 (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

PlaylistItem itemForFile(const QString& path) { return {path, QFileInfo(path).fileName()}; }

UrlParse itemForUrl(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    const QUrl url(trimmed, QUrl::StrictMode);
    // Whitespace-only text already returned Empty above; text without a scheme, such as
    // "example.com/a.mp3", becomes Invalid rather than an item.
    if (!url.isValid() || url.scheme().isEmpty()) return {UrlParse::Kind::Invalid, {}};
    // The last path segment (empty for a path ending in '/'), else the whole text.
    QString title = trimmed;
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.isEmpty() && path != QLatin1String("/")) title = path.section(QLatin1Char('/'), -1);
    return {UrlParse::Kind::Item, {trimmed, title}};
}

QString formatTime(qint64 ms)
{
    if (ms < 0) ms = 0;
    const qint64 total = ms / 1000;
    // Example: 3725000 ms gives total 3725, so h 1, m 2, s 5 and "1:02:05"; negative input shows
    // as "00:00".
    const qint64 h = total / 3600, m = (total / 60) % 60, s = total % 60;
    const QString mmss = QStringLiteral("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return h > 0 ? QString::number(h) + QLatin1Char(':') + mmss : mmss;
}

QString speedLabel(double speed)
{
    // Precision 15 prints 0.75 as "0.75" without binary noise, while 1.0 prints as "1" and gets
    // ".0" appended below.
    QString text = QString::number(speed, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text + QLatin1Char('x');
}

const QList<double>& speeds()
{
    static const QList<double> list{0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
    return list;
}

const PlaylistItem* Queue::currentItem() const
{
    return current_ >= 0 && current_ < size() ? &items_.at(current_) : nullptr;
}

EngineStep Queue::append(const QList<PlaylistItem>& items)
{
    if (items.isEmpty()) return EngineStep::none();
    items_ += items;
    // With three items and two appended, size() becomes 5 and play(3) opens the first new item.
    return play(size() - int(items.size()));
}

EngineStep Queue::play(int index)
{
    if (index < 0 || index >= size()) return EngineStep::none();
    current_ = index;
    return EngineStep::open(index);
}

EngineStep Queue::previous() { return canGoPrevious() ? play(current_ - 1) : EngineStep::none(); }
EngineStep Queue::next() { return canGoNext() ? play(current_ + 1) : EngineStep::none(); }

EngineStep Queue::removeAt(int index)
{
    if (index < 0 || index >= size()) return EngineStep::none();
    items_.removeAt(index);
    if (items_.isEmpty()) {
        current_ = -1;
        return EngineStep::stop();
    }
    // The removed item was playing, so the item that slid into its slot plays; if it was the last,
    // the new last item plays (removing index 2 of 3 plays index 1).
    if (index == current_) return play(index < size() ? index : size() - 1);
    // An earlier removal shifts the playing item down by one; a later one leaves current_
    // unchanged.
    if (index < current_) --current_;
    return EngineStep::none();
}

EngineStep Queue::clear()
{
    items_.clear();
    current_ = -1;
    return EngineStep::stop();
}

TapTracker::TapTracker(std::function<qint64()> clockUs) : clockUs_(std::move(clockUs)) {}

TapTracker::Action TapTracker::tap()
{
    const qint64 now = clockUs_();
    // A tap with nothing recorded, including the tap right after a full-screen toggle, always
    // counts as a first tap.
    if (!last_ || now - *last_ > 299999) {
        last_ = now;
        return Action::TogglePlay;
    }
    last_.reset();
    return Action::ToggleFullScreen;
}

qint64 monotonicMicros()
{
    // The timer starts on the first call, so values count from then; the local static is
    // initialised once, even with concurrent callers.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.nsecsElapsed() / 1000;
}

// A given seed makes the sequence of steps reproducible; otherwise std::random_device supplies
// one.
Spectrum::Spectrum(std::optional<quint32> seed) : rng_(seed ? *seed : std::random_device{}()) {}

void Spectrum::step()
{
    // Values start at zero; with v 0 and a draw of 0.8, one step gives 0.28.
    for (double& v : values_) v += (uniform_(rng_) - v) * 0.35;
}

}  // namespace media_player
