/*
 * Holds the browser's rules as plain functions that need no web engine. These cover what Enter in
 * the address box loads, percent-encoding for searches, which tab is active after one closes, and
 * which addresses may be opened.
 */
#include "logic/network/safe_browser.h"
#include <QUrl>

namespace safe_browser {

QString encodeUriComponent(const QString& text)
{
    static const QByteArray keep = QByteArrayLiteral("-_.!~*'()");
    QString out;
    const QByteArray utf8 = text.toUtf8();
    // Encoding works on UTF-8 bytes, so one Chinese character becomes three %XX groups, while a
    // space becomes "%20".
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || keep.contains(c)) {
            out += QLatin1Char(c);
        } else {
            // The hex digits come out lower case and are upper-cased afterwards: '/' (0x2F)
            // becomes "%2F".
            out += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return out;
}

QString addressForInput(const QString& text, const QString& searchPrefix)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    if (t.startsWith(QLatin1String("http://")) || t.startsWith(QLatin1String("https://"))) return t;
    bool blank = false;
    // Any whitespace inside the trimmed text, as in "a b.c", sends it to the search even though it
    // holds a dot.
    for (const QChar c : t) blank = blank || c.isSpace();
    if (t.contains(QLatin1Char('.')) && !blank) return QStringLiteral("https://") + t;
    return searchPrefix + encodeUriComponent(t);
}

int activeAfterClose(int removed, int active, int remaining)
{
    if (remaining <= 0) return -1;
    // Closing a tab left of the active one shifts it down: five tabs, active 3, close 1, four
    // remain, giving 2. Closing the last tab while it is active gives remaining - 1 (active 4,
    // four remain, giving 3).
    if (removed < active) return active - 1;
    if (active >= remaining) return remaining - 1;
    return active;
}

bool mayNavigate(const QUrl& url, bool mainFrame)
{
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return true;
    // about:blank is allowed in any frame, but about:srcdoc only inside a page's frames.
    if (scheme == QLatin1String("about")) return url.path() == QLatin1String("blank") || (!mainFrame && url.path() == QLatin1String("srcdoc"));
    return !mainFrame && (scheme == QLatin1String("data") || scheme == QLatin1String("blob"));
}

}  // namespace safe_browser
