/*
 * Builds passwords by drawing each character from the joined alphabet of the enabled classes. It
 * scores a password by its length and the kinds of characters it holds, and maps that score to a
 * five-step rating with a Chinese word for each step.
 */
#include "logic/security/password_generator.h"
#include "logic/shared/secure_random.h"
#include <algorithm>

namespace password_generator {

QString alphabet(const Classes& c)
{
    QString out;
    if (c.upper) out += QLatin1String("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (c.lower) out += QLatin1String("abcdefghijklmnopqrstuvwxyz");
    if (c.digits) out += QLatin1String("0123456789");
    if (c.symbols) out += QLatin1String("!@#$%^&*()_+-=[]{}|;:,.<>?");
    return out;
}

QString generate(int length, const QString& alphabet)
{
    // The assert acts only in debug builds; a length of zero or less gives an empty string.
    Q_ASSERT(!alphabet.isEmpty());
    QString out;
    out.reserve(length);
    const auto n = quint32(alphabet.size());
    for (int i = 0; i < length; ++i) out += alphabet.at(qsizetype(secureUniform(n)));
    return out;
}

double strength(const QString& p)
{
    const qsizetype len = p.size();
    if (len == 0) return 0.0;
    double score = 0.0;
    if (len >= 8) score += 0.15;
    if (len >= 12) score += 0.1;
    if (len >= 16) score += 0.1;
    if (len >= 24) score += 0.1;
    bool lower = false, upper = false, digit = false, other = false;
    // Anything outside ASCII letters and digits, non-ASCII letters included, counts as other.
    for (QChar c : p) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            lower = true;
        else if (u >= 'A' && u <= 'Z')
            upper = true;
        else if (u >= '0' && u <= '9')
            digit = true;
        else
            other = true;
    }
    if (lower) score += 0.15;
    if (upper) score += 0.15;
    if (digit) score += 0.1;
    if (other) score += 0.15;
    // Example: "Abcdefgh1" has 9 characters with lower, upper and digit, so 0.15 + 0.15 + 0.15 +
    // 0.1 = 0.55, rated Medium; all points together reach 1.0.
    return std::clamp(score, 0.0, 1.0);
}

Rating rate(double s)
{
    if (s < 0.3) return Rating::Weak;
    if (s < 0.5) return Rating::Fair;
    if (s < 0.7) return Rating::Medium;
    if (s < 0.9) return Rating::Strong;
    return Rating::VeryStrong;
}

QString ratingWord(Rating r)
{
    switch (r) {
    case Rating::Weak: return QStringLiteral("弱");
    case Rating::Fair: return QStringLiteral("较弱");
    case Rating::Medium: return QStringLiteral("中等");
    case Rating::Strong: return QStringLiteral("强");
    case Rating::VeryStrong: return QStringLiteral("非常强");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

}  // namespace password_generator
