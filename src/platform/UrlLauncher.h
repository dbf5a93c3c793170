#pragma once
#include <QUrl>
#include <functional>

// Opens an address or a local file with the desktop's default handler. Tests
// replace the handler to see what would have been opened.
namespace UrlLauncher {
bool openUrl(const QUrl& url);
// Opens a link that came from remote content: only http and https are opened.
bool openRemoteLink(const QUrl& url);
// nullptr restores the desktop handler.
void setHandler(std::function<bool(const QUrl&)> handler);
}  // namespace UrlLauncher
