/*
 * Gathers helpers for the everyday-information screens. offloadTo adapts a WorkerRunner into a
 * dailyfetch::Offload callback. ErrorCard paints an error-tinted rounded card holding a glyph and
 * a selectable plain-text message. makeStatTile builds a small centred tile, addLeadingGlyph puts
 * a themed icon at the start of a line edit, and unconfiguredText builds the message for a service
 * that has no server address.
 */
#include "tools/daily_common.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/WorkerRunner.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace dailyui {

dailyfetch::Offload offloadTo(WorkerRunner* runner)
{
    // A QPointer lets the returned function outlive the runner: once the runner is destroyed,
    // later calls are dropped and neither work nor then runs.
    QPointer<WorkerRunner> guard(runner);
    return [guard](std::function<void()> work, std::function<void()> then) {
        if (guard) guard->run([work] { work(); }, [then] { then(); });
    };
}

ErrorCard::ErrorCard(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(new GlyphLabel(QStringLiteral("error_outline"), 22, Tone::error, this), 0, Qt::AlignTop);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("errorText"));
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setProperty("textStyle", QStringLiteral("error"));
    row->addWidget(text_, 1);
}

void ErrorCard::setMessage(const QString& text) { text_->setText(text); }
QString ErrorCard::message() const { return text_->text(); }

void ErrorCard::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = toneColor(Tone::error, t);
    // The fill uses alpha 28 of 255 and the edge 90, so the card reads as a faint error tint with
    // a clearer outline.
    fill.setAlpha(28);
    QColor edge = toneColor(Tone::error, t);
    edge.setAlpha(90);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    // The half-pixel inset keeps the 1-pixel pen inside the widget's rectangle and on whole
    // pixels.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

QWidget* makeStatTile(const QString& glyph, const QString& value, const QString& caption, QWidget* parent)
{
    auto* tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("tile"));
    auto* col = new QVBoxLayout(tile);
    col->setContentsMargins(8, 10, 8, 10);
    col->setSpacing(4);
    // An empty glyph name leaves the tile without an icon.
    if (!glyph.isEmpty()) col->addWidget(new GlyphLabel(glyph, 22, Tone::primary, tile), 0, Qt::AlignHCenter);
    auto* v = new QLabel(value, tile);
    v->setObjectName(QStringLiteral("tileValue"));
    v->setTextFormat(Qt::PlainText);
    v->setAlignment(Qt::AlignCenter);
    v->setWordWrap(true);
    v->setProperty("textStyle", QStringLiteral("subtitle"));
    auto* c = new QLabel(caption, tile);
    c->setAlignment(Qt::AlignCenter);
    c->setProperty("textStyle", QStringLiteral("caption"));
    col->addWidget(v);
    col->addWidget(c);
    return tile;
}

void addLeadingGlyph(QLineEdit* edit, const QString& glyph)
{
    // The icon colour comes from the theme that is current at the time of the call.
    edit->addAction(Icons::icon(glyph, toneColor(Tone::onSurfaceVariant, AppThemes::current()), 20), QLineEdit::LeadingPosition);
}

QString unconfiguredText(const QString& serviceName)
{
    // Appends the fixed message text to the service name.
    return serviceName + QStringLiteral("未配置服务器地址");
}

}  // namespace dailyui
