#pragma once
#include <QString>

// What a user sees of a tooltip or label text as Qt shows it: the text itself
// when Qt reads it as plain text, else the rich text rendered to plain text.
// Markup that would load something (an image, a stylesheet) makes it return
// "<loads: URL>" instead, so a test sees that outside text became markup.
QString shownToolTip(const QString& text);
