#include "core/Language.h"

Language& Language::instance()
{
    static Language language;
    return language;
}

QString Language::s(Table table) const
{
    const QByteArray code = code_.toLatin1();
    const char* fallback = nullptr;
    for (const auto& [key, text] : table) {
        if (code == key) return QString::fromUtf8(text);
        if (qstrcmp(key, "zh-CN") == 0) fallback = text;
    }
    return fallback ? QString::fromUtf8(fallback) : QString();
}
