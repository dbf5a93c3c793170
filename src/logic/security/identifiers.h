#pragma once
// UUID version 4 and version 1, and ULIDs.
#include <QMutex>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace identifiers {

using UuidBytes = std::array<quint8, 16>;

// Canonical form: 36 characters in 8-4-4-4-12 groups, lower case; without
// hyphens 32 digits; `upper` turns the digits upper case.
QString formatUuid(const UuidBytes& bytes, bool upper = false, bool hyphens = true);

// Version 4: 16 bytes of the system's secure generator with the version and
// variant bits set.
UuidBytes uuidV4();

// Version 1 (time-based). Timestamps are 100 ns ticks since 1582-10-15 from the
// clock; the generator hands out strictly increasing timestamps (one tick more
// when the clock stalls or goes back). The clock sequence and the node are
// random, drawn once per generator; the node has the multicast bit set so it can
// never be taken for a network card's address.
class UuidV1Generator {
public:
    using Clock = std::function<quint64()>;
    explicit UuidV1Generator(Clock clock);
    UuidBytes next();
    // 100 ns ticks since 1582-10-15 of the system clock.
    static quint64 systemTicks();
    // The process-wide generator on the system clock.
    static UuidV1Generator& process();

    static quint64 timestampOf(const UuidBytes& bytes);

private:
    Clock clock_;
    QMutex mutex_;
    quint64 last_ = 0;
    quint16 clockSequence_;
    std::array<quint8, 6> node_;
};

// Milliseconds since the Unix epoch.
using MillisClock = std::function<qint64()>;
qint64 systemMillis();

// 26 symbols of Crockford's Base32: 10 for the time in milliseconds (most
// significant first), 16 secure random symbols. ULIDs made within one
// millisecond share the time part; their random parts keep their random order.
QString ulid(qint64 millis);
QStringList ulids(int count, const MillisClock& clock = systemMillis);

inline constexpr char kCrockford[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

}  // namespace identifiers
