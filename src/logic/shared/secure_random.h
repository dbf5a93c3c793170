#pragma once
#include <QtGlobal>

// Uniform integer in [0, n) from the operating system's secure generator, by
// rejection sampling, so every value is exactly equally likely (no modulo
// bias). n must be at least 1.
quint32 secureUniform(quint32 n);
