#include "logic/text/chinese_converter.h"
#include <array>
#include <mutex>
#include <opencc/opencc.h>

namespace chinese_converter {

namespace {
// Blocks of about this many characters, cut after a line break.
constexpr qsizetype kBlockChars = 64 * 1024;

constexpr std::array<const char*, 4> kNames = {"s2t", "t2s", "s2tw", "s2hk"};

// One engine handle per direction, opened on first use and kept for the life
// of the process; each is used by one thread at a time.
struct Engine {
    std::mutex lock;
    opencc_t handle = reinterpret_cast<opencc_t>(-1);
    QString error;
    bool opened = false;
};

Engine& engine(Direction direction)
{
    static std::array<Engine, kNames.size()> engines;
    return engines[size_t(direction)];
}

// Opens the engine (under its lock); false with `error` set when it cannot.
bool open(Engine& e, Direction direction)
{
    if (e.opened) return e.error.isEmpty();
    e.opened = true;
    const QByteArray config = QByteArray(kNames[size_t(direction)]) + ".json";
    e.handle = opencc_open(config.constData());
    if (e.handle == reinterpret_cast<opencc_t>(-1)) {
        const char* why = opencc_error();
        e.error = QStringLiteral("繁简转换数据不可用（") + QString::fromUtf8(why ? why : "") + QStringLiteral("），请安装 OpenCC 数据包");
        return false;
    }
    return true;
}

QString convertBlock(Engine& e, QStringView block)
{
    const QByteArray utf8 = block.toUtf8();
    char* out = opencc_convert_utf8(e.handle, utf8.constData(), size_t(utf8.size()));
    if (!out) return block.toString();
    QString text = QString::fromUtf8(out);
    opencc_convert_utf8_free(out);
    return text;
}
}  // namespace

QString directionName(Direction direction) { return QString::fromLatin1(kNames[size_t(direction)]); }

std::optional<Direction> directionFromName(QStringView name)
{
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == QLatin1String(kNames[i])) return Direction(i);
    return std::nullopt;
}

Result convert(const QString& text, Direction direction, const std::function<bool()>& cancelled)
{
    Engine& e = engine(direction);
    std::lock_guard<std::mutex> hold(e.lock);
    if (!open(e, direction)) return {QString(), e.error};
    Result r;
    r.text.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        if (cancelled && cancelled()) return {};
        qsizetype to = std::min(text.size(), from + kBlockChars);
        if (to < text.size()) {
            const qsizetype lineEnd = text.lastIndexOf(u'\n', to - 1);
            if (lineEnd >= from) to = lineEnd + 1;
            else if (text[to - 1].isHighSurrogate()) --to;  // never split a character
        }
        r.text += convertBlock(e, QStringView(text).mid(from, to - from));
        from = to;
    }
    return r;
}

}  // namespace chinese_converter
