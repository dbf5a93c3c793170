#pragma once
#include <QString>

// A tooltip that shows `text` as it is: text from outside (a page title, a
// server's message) is never read as rich text, so markup in it neither
// formats nor loads anything. Text Qt would read as plain is kept unchanged.
QString plainToolTip(const QString& text);
