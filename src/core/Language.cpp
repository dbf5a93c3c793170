/*
 * Holds the interface language as a process-wide singleton, picks texts from per-key tables by
 * language code, and installs Qt's own Chinese translations once.
 */
#include "core/Language.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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
        // The zh-CN text is remembered during the scan, so an unmatched code still gets it
        // wherever it sits in the table.
        if (qstrcmp(key, "zh-CN") == 0) fallback = text;
    }
    return fallback ? QString::fromUtf8(fallback) : QString();
}

bool Language::installQtTranslations()
{
    static QTranslator* translator = nullptr;
    if (translator) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}
