/*
 * Parents the guard to owner, so it is destroyed along with it.
 */
#include "ui/kit/RequestGuard.h"

RequestGuard::RequestGuard(QObject* owner) : QObject(owner) {}
