/*
 * Builds 16-byte UUIDs and ULID strings. uuidV4 fills the bytes from the system generator, and
 * UuidV1Generator packs a 60-bit timestamp, a clock sequence and a node into the version 1 layout.
 * formatUuid renders either kind as hex. A version 1 generator keeps its last timestamp under a
 * mutex, so concurrent next calls never get the same one; ulid encodes the millisecond time and
 * random symbols in Crockford Base32.
 */
#include "logic/security/identifiers.h"
#include "logic/shared/secure_random.h"
#include <QRandomGenerator>
#include <chrono>

namespace identifiers {

QString formatUuid(const UuidBytes& b, bool upper, bool hyphens)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    QString out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // A hyphen before bytes 4, 6, 8 and 10 yields the 8-4-4-4-12 grouping.
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) out += QLatin1Char('-');
        out += QLatin1Char(digits[b[i] >> 4]);
        out += QLatin1Char(digits[b[i] & 0xF]);
    }
    return out;
}

UuidBytes uuidV4()
{
    UuidBytes b;
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(b.data()),
                                         reinterpret_cast<quint32*>(b.data() + b.size()));
    // Puts version nibble 4 in the high half of byte 6 and variant bits 10 at the top of byte 8.
    b[6] = quint8((b[6] & 0x0F) | 0x40);
    b[8] = quint8((b[8] & 0x3F) | 0x80);
    return b;
}

UuidV1Generator::UuidV1Generator(Clock clock) : clock_(std::move(clock))
{
    QRandomGenerator* rng = QRandomGenerator::system();
    // The clock sequence keeps 14 bits, because next puts the variant bits in the top two bits of
    // byte 8.
    clockSequence_ = quint16(rng->generate() & 0x3FFF);
    const quint64 n = rng->generate64();
    for (int i = 0; i < 6; ++i) node_[i] = quint8(n >> (8 * i));
    node_[0] |= 0x01;  // multicast bit: marks a random node
}

quint64 UuidV1Generator::systemTicks()
{
    // 100 ns intervals between 1582-10-15 and 1970-01-01.
    constexpr quint64 kGregorianOffset = 0x01B21DD213814000ULL;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return quint64(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100) + kGregorianOffset;
}

UuidV1Generator& UuidV1Generator::process()
{
    static UuidV1Generator generator(&UuidV1Generator::systemTicks);
    return generator;
}

UuidBytes UuidV1Generator::next()
{
    quint64 t;
    {
        QMutexLocker lock(&mutex_);
        // Only 60 bits fit the layout; the lock makes the read, compare and store of last_ one
        // step across threads.
        t = clock_() & 0x0FFFFFFFFFFFFFFFULL;
        if (t <= last_) t = last_ + 1;
        last_ = t;
    }
    UuidBytes b;
    // Example: t = 0x0234567890ABCDEF gives time_low 0x90ABCDEF, time_mid 0x5678 and time_hi
    // 0x1234 once the version nibble 1 is added; timestampOf masks that nibble off and returns t.
    const quint32 timeLow = quint32(t);
    const quint16 timeMid = quint16(t >> 32);
    const quint16 timeHi = quint16(((t >> 48) & 0x0FFF) | 0x1000);
    b[0] = quint8(timeLow >> 24);
    b[1] = quint8(timeLow >> 16);
    b[2] = quint8(timeLow >> 8);
    b[3] = quint8(timeLow);
    b[4] = quint8(timeMid >> 8);
    b[5] = quint8(timeMid);
    b[6] = quint8(timeHi >> 8);
    b[7] = quint8(timeHi);
    b[8] = quint8(((clockSequence_ >> 8) & 0x3F) | 0x80);
    b[9] = quint8(clockSequence_);
    for (int i = 0; i < 6; ++i) b[10 + i] = node_[i];
    return b;
}

quint64 UuidV1Generator::timestampOf(const UuidBytes& b)
{
    const quint64 low = (quint64(b[0]) << 24) | (quint64(b[1]) << 16) | (quint64(b[2]) << 8) | b[3];
    const quint64 mid = (quint64(b[4]) << 8) | b[5];
    const quint64 hi = ((quint64(b[6]) << 8) | b[7]) & 0x0FFF;
    return (hi << 48) | (mid << 32) | low;
}

qint64 systemMillis()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

QString ulid(qint64 millis)
{
    QString out(26, Qt::Uninitialized);
    // A negative time is clamped to 0; the ten symbols hold the low 50 bits, e.g. 33 ms gives
    // "0000000011".
    quint64 t = quint64(std::max<qint64>(0, millis));
    for (int i = 9; i >= 0; --i) {
        out[i] = QLatin1Char(kCrockford[t & 0x1F]);
        t >>= 5;
    }
    for (int i = 10; i < 26; ++i) out[i] = QLatin1Char(kCrockford[secureUniform(32)]);
    return out;
}

QStringList ulids(int count, const MillisClock& clock)
{
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) out << ulid(clock());
    return out;
}

}  // namespace identifiers
