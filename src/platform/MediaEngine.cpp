/*
 * Helpers the engine subclasses call: each updates the snapshot the getters return, then emits,
 * even when the value is unchanged.
 */
#include "platform/MediaEngine.h"

void MediaEngine::reportPlaying(bool playing)
{
    playing_ = playing;
    emit playingChanged(playing);
}

void MediaEngine::reportPosition(qint64 ms)
{
    positionMs_ = ms;
    emit positionChanged(ms);
}

void MediaEngine::reportDuration(qint64 ms)
{
    durationMs_ = ms;
    emit durationChanged(ms);
}

void MediaEngine::reportVolume(double volume)
{
    volume_ = volume;
    emit volumeChanged(volume);
}

void MediaEngine::reportVideoWidth(int width)
{
    videoWidth_ = width;
    emit videoWidthChanged(width);
}
