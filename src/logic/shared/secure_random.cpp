#include "logic/shared/secure_random.h"
#include <QRandomGenerator>
#include <random>

quint32 secureUniform(quint32 n)
{
    Q_ASSERT(n >= 1);
    // The standard distribution rejects the draws that would bias the result;
    // QRandomGenerator::bounded() and `% n` would not.
    std::uniform_int_distribution<quint32> dist(0, n - 1);
    return dist(*QRandomGenerator::system());
}
