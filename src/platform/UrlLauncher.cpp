/*
 * Sends URLs to the test handler when one is set, and otherwise to QDesktopServices.
 */
#include "platform/UrlLauncher.h"
#include <QDesktopServices>

namespace UrlLauncher {
namespace {
std::function<bool(const QUrl&)>& handler()
{
    static std::function<bool(const QUrl&)> h;
    return h;
}
}  // namespace

bool openUrl(const QUrl& url)
{
    if (!url.isValid()) return false;
    if (handler()) return handler()(url);
    return QDesktopServices::openUrl(url);
}

bool openRemoteLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // The scheme is lower-cased first, so HTTPS passes, while file, mailto or any other scheme
    // returns false unopened.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    return openUrl(url);
}

void setHandler(std::function<bool(const QUrl&)> h) { handler() = std::move(h); }
}  // namespace UrlLauncher
