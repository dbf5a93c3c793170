#include "ShownText.h"
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace {
// A document that records the resources its markup asks for instead of loading them.
class RecordingDocument : public QTextDocument {
public:
    QStringList asked;

protected:
    QVariant loadResource(int, const QUrl& name) override
    {
        asked << name.toString();
        return {};
    }
};
}  // namespace

QString shownToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text)) return text;
    RecordingDocument doc;
    doc.setHtml(text);
    // Laying the document out makes it ask for the images it shows.
    doc.setTextWidth(400);
    (void)doc.size();
    if (!doc.asked.isEmpty()) return QStringLiteral("<loads: ") + doc.asked.join(QLatin1Char(' ')) + QLatin1Char('>');
    return doc.toPlainText();
}
