#pragma once
#include <QString>

class QUrl;

// The safe browser's rules without a web engine.
namespace safe_browser {

// What Enter in the address box loads: text starting with http:// or https://
// unchanged; text with a '.' and no blank as https://TEXT; anything else as a
// search (searchPrefix + the text percent-encoded as a URI component). Empty
// (after trimming) for empty text.
QString addressForInput(const QString& text, const QString& searchPrefix);

// encodeURIComponent: everything but A-Z a-z 0-9 - _ . ! ~ * ' ( ) as UTF-8 %XX.
QString encodeUriComponent(const QString& text);

// Whether the browser goes to `url`: web pages (http, https) and the engine's
// blank page in any frame; inside a page's frames also the page's own inline
// documents (data:, blob:, about:srcdoc). Anything else (file:, other
// programs' schemes such as mailto: or a registered app's) is refused, so a
// link never opens a local file or starts another program.
bool mayNavigate(const QUrl& url, bool mainFrame);

// The active index after the tab at `removed` closed, with `remaining` tabs
// left: -1 without tabs.
int activeAfterClose(int removed, int active, int remaining);

}  // namespace safe_browser
