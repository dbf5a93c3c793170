#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <random>

// The media player's rules without widgets or engine: the playlist and its
// current index, time and speed labels, taps on the picture and the
// synthesised spectrum of the audio visualisation.
namespace media_player {

struct PlaylistItem {
    QString location;  // what the engine opens: a local path or the URL as typed
    QString title;     // what the playlist and the now-playing line show
    bool operator==(const PlaylistItem&) const = default;
};

// The extensions the file picker offers ("mp4", "mkv", ...).
const QStringList& fileExtensions();
// The picker's name filter built from them.
QString fileDialogFilter();

PlaylistItem itemForFile(const QString& path);

// What the URL box holds after trimming: nothing to do, a playable item, or
// text that is no URL with a scheme.
struct UrlParse {
    enum class Kind { Empty, Invalid, Item } kind = Kind::Empty;
    PlaylistItem item;
};
UrlParse itemForUrl(const QString& text);

// "05:09" under an hour, "1:02:05" from an hour on (hours unpadded).
QString formatTime(qint64 ms);
// "1.0x", "0.75x", "2.0x": the shortest decimal text with at least one decimal.
QString speedLabel(double speed);
const QList<double>& speeds();

// The playlist and its current index (-1 for none). Each operation returns
// what the engine must do: open the item at the index it names, stop, or
// nothing.
struct EngineStep {
    enum class Kind { None, Open, Stop } kind = Kind::None;
    int index = -1;
    static EngineStep none() { return {}; }
    static EngineStep open(int i) { return {Kind::Open, i}; }
    static EngineStep stop() { return {Kind::Stop, -1}; }
    bool operator==(const EngineStep&) const = default;
};

class Queue {
public:
    const QList<PlaylistItem>& items() const { return items_; }
    int current() const { return current_; }
    int size() const { return int(items_.size()); }
    const PlaylistItem* currentItem() const;

    // Appends the items; opens the first of them (nothing for an empty list).
    EngineStep append(const QList<PlaylistItem>& items);
    // An index outside the list is ignored.
    EngineStep play(int index);
    EngineStep previous();
    EngineStep next();
    bool canGoPrevious() const { return current_ >= 1; }
    bool canGoNext() const { return current_ >= 0 && current_ < size() - 1; }
    EngineStep removeAt(int index);
    EngineStep clear();

private:
    QList<PlaylistItem> items_;
    int current_ = -1;
};

// Taps on the picture: a tap more than 299 999 µs after the last recorded one
// (or the first) toggles play or pause and is recorded; a quicker second tap
// toggles full screen and forgets the recorded time.
class TapTracker {
public:
    enum class Action { TogglePlay, ToggleFullScreen };
    explicit TapTracker(std::function<qint64()> clockUs);
    Action tap();

private:
    std::function<qint64()> clockUs_;
    std::optional<qint64> last_;
};
// Microseconds of a monotonic clock.
qint64 monotonicMicros();

// The 64 heights the visualisations draw, each in [0, 1). Every step moves
// each value 35 % of the way towards a fresh uniform draw; the values are
// synthesised, not taken from the audio.
class Spectrum {
public:
    static constexpr int size = 64;
    explicit Spectrum(std::optional<quint32> seed = std::nullopt);
    void step();
    const std::array<double, size>& values() const { return values_; }

private:
    std::array<double, size> values_{};
    std::mt19937 rng_;
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
};

}  // namespace media_player
