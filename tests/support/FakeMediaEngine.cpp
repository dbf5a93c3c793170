/*
 * Fake media engine that adds one text entry to calls for each command. Where a real engine would
 * report a state change, it reports one back through the base class's report methods, so listeners
 * see playing, position and volume updates.
 */
#include "FakeMediaEngine.h"
#include <QPalette>
#include <QWidget>

void FakeMediaEngine::open(const QString& location) { calls << QStringLiteral("open ") + location; }

void FakeMediaEngine::setRate(double r)
{
    rate = r;
    calls << QStringLiteral("rate ") + QString::number(r);
}

void FakeMediaEngine::togglePause()
{
    calls << QStringLiteral("toggle");
    // The reported state is the opposite of what the base class currently holds as playing.
    reportPlaying(!isPlaying());
}

void FakeMediaEngine::stop()
{
    calls << QStringLiteral("stop");
    reportPlaying(false);
}

void FakeMediaEngine::seekMs(qint64 ms)
{
    calls << QStringLiteral("seek ") + QString::number(ms);
    reportPosition(ms);
}

void FakeMediaEngine::setVolume(double volume)
{
    calls << QStringLiteral("volume ") + QString::number(volume);
    reportVolume(volume);
}

void FakeMediaEngine::release()
{
    calls << QStringLiteral("release");
    released = true;
}

QWidget* FakeMediaEngine::createVideoView(QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("videoView"));
    view->setAutoFillBackground(true);
    QPalette p = view->palette();
    p.setColor(QPalette::Window, Qt::black);
    view->setPalette(p);
    return view;
}

// Takes the locations back out of the log by dropping the five-character "open " prefix, in call
// order.
QStringList FakeMediaEngine::opened() const
{
    QStringList out;
    for (const QString& c : calls)
        if (c.startsWith(QLatin1String("open "))) out << c.mid(5);
    return out;
}

// Width and duration are reported before playing, the order a test sees after a real load.
void FakeMediaEngine::simulateLoaded(int videoWidth, qint64 durationMs)
{
    reportVideoWidth(videoWidth);
    reportDuration(durationMs);
    reportPlaying(true);
}
