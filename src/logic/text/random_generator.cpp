/*
 * Draws uniform integers, strings and colours from the system's secure generator, with an
 * injectable 64-bit source for tests. uniformInt works in unsigned arithmetic so that any span
 * with low < high fits, and reduces to uniformBelow. Strings and alphabets come from the password
 * generator.
 */
#include "logic/text/random_generator.h"
#include "logic/security/password_generator.h"
#include "logic/shared/secure_random.h"
#include <QRandomGenerator>
#include <limits>

namespace random_generator {

quint64 secureBits64() { return QRandomGenerator::system()->generate64(); }

quint64 uniformBelow(quint64 n, const Bits64& bits)
{
    Q_ASSERT(n >= 1);
    // Accept only words below the largest multiple of n, so every remainder is
    // equally likely.
    const quint64 limit = std::numeric_limits<quint64>::max() - std::numeric_limits<quint64>::max() % n;
    for (;;) {
        const quint64 w = bits();
        if (w < limit) return w % n;
    }
}

namespace {
// span = high - low as unsigned; the result is low + offset, wrapped back.
qint64 offsetFrom(qint64 low, quint64 offset) { return qint64(quint64(low) + offset); }
}  // namespace

qint64 uniformInt(qint64 low, qint64 high, const Bits64& bits)
{
    Q_ASSERT(low < high);
    const quint64 span = quint64(high) - quint64(low);  // values - 1
    // Here low and high are the two ends of the 64-bit range, every value is allowed, and span + 1
    // would wrap to zero, so a raw word is the offset.
    if (span == std::numeric_limits<quint64>::max()) return offsetFrom(low, bits());
    return offsetFrom(low, uniformBelow(span + 1, bits));
}

qint64 uniformInt(qint64 low, qint64 high)
{
    Q_ASSERT(low < high);
    const quint64 span = quint64(high) - quint64(low);
    // Below this bound span + 1 fits in quint32; for example low -5 and high 5 give span 10 and 11
    // possible values.
    if (span < std::numeric_limits<quint32>::max()) return offsetFrom(low, secureUniform(quint32(span + 1)));
    return uniformInt(low, high, secureBits64);
}

std::optional<qint64> parseInteger(const QString& text)
{
    bool ok = false;
    // Surrounding white space is ignored, and a number outside the 64-bit range fails to parse.
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return v;
}

QString rangeError() { return QStringLiteral("最小值必须小于最大值"); }

QString alphabet(const Classes& c)
{
    const QString joined = password_generator::alphabet({c.upper, c.lower, c.digits, c.symbols});
    return joined.isEmpty() ? QStringLiteral("abcdefghijklmnopqrstuvwxyz") : joined;
}

QString randomString(int length, const Classes& classes)
{
    return password_generator::generate(length, alphabet(classes));
}

QString Rgb::hex() const
{
    return QStringLiteral("#%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString Rgb::rgb() const { return QStringLiteral("RGB(%1, %2, %3)").arg(r).arg(g).arg(b); }

// Each channel is drawn independently from 0 to 255.
Rgb randomColor() { return {int(secureUniform(256)), int(secureUniform(256)), int(secureUniform(256))}; }

}  // namespace random_generator
