/*
 * Builds one settings row as a horizontal layout: an optional icon, a title and subtitle column
 * that takes the spare width, then any trailing widgets appended later. A row becomes tappable
 * once setAction stores a callable. A left-button release inside the row, or a direct tap call,
 * runs it while the tile is enabled, and only then does the hover highlight paint.
 */
#include "ui/widgets/SettingsTile.h"
#include "core/AppTheme.h"
#include "ui/kit/Glyph.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

SettingsTile::SettingsTile(const QString& icon, const QString& title, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(16, 10, 12, 10);
    row_->setSpacing(14);
    icon_ = new GlyphLabel(icon, 22, Tone::icon, this);
    // An empty glyph name hides the icon, so the texts start at the left margin.
    icon_->setVisible(!icon.isEmpty());
    row_->addWidget(icon_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    title_ = new QLabel(title, this);
    title_->setProperty("textStyle", "body");
    title_->setWordWrap(true);
    subtitle_ = new QLabel(this);
    subtitle_->setProperty("textStyle", "caption");
    subtitle_->setWordWrap(true);
    // Stays hidden until setSubtitle gets non-empty text, so an empty subtitle takes no height.
    subtitle_->hide();
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row_->addLayout(texts, 1);
    setMinimumHeight(52);
}

void SettingsTile::setSubtitle(const QString& text)
{
    subtitle_->setText(text);
    subtitle_->setVisible(!text.isEmpty());
}

QString SettingsTile::subtitle() const { return subtitle_->text(); }
QString SettingsTile::title() const { return title_->text(); }

void SettingsTile::setIcon(const QString& icon)
{
    icon_->setGlyph(icon);
    icon_->setVisible(!icon.isEmpty());
}

void SettingsTile::setTrailing(QWidget* widget)
{
    // The widget is reparented to the tile and appended to the row; each call adds another widget
    // to the right, after any chevron already added.
    widget->setParent(this);
    row_->addWidget(widget, 0, Qt::AlignVCenter);
}

void SettingsTile::setChevron(bool on)
{
    // The chevron is created on the first request and afterwards only shown or hidden; turning it
    // off leaves the pointing cursor in place.
    if (on && !chevron_) {
        chevron_ = new GlyphLabel(QStringLiteral("chevron_right"), 22, Tone::onSurfaceVariant, this);
        row_->addWidget(chevron_, 0, Qt::AlignVCenter);
        setCursor(Qt::PointingHandCursor);
    }
    if (chevron_) chevron_->setVisible(on);
}

void SettingsTile::setAction(std::function<void()> action)
{
    action_ = std::move(action);
    // Passing an empty function clears the action but does not reset the cursor.
    if (action_) setCursor(Qt::PointingHandCursor);
}

void SettingsTile::tap()
{
    if (action_ && isEnabled()) action_();
}

void SettingsTile::mouseReleaseEvent(QMouseEvent* e)
{
    // Acting on release only while the pointer is still inside lets a press be abandoned by
    // dragging off the row.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) tap();
}

void SettingsTile::enterEvent(QEnterEvent*)
{
    hover_ = true;
    update();
}

void SettingsTile::leaveEvent(QEvent*)
{
    hover_ = false;
    update();
}

void SettingsTile::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) {
        title_->setEnabled(isEnabled());
        subtitle_->setEnabled(isEnabled());
    }
    QWidget::changeEvent(e);
}

void SettingsTile::paintEvent(QPaintEvent*)
{
    // Paints nothing unless the tile is hovered, has an action and is enabled, so otherwise the
    // parent shows through.
    if (!hover_ || !action_ || !isEnabled()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppThemes::withAlpha(AppThemes::current().onSurface, 14));
    p.drawRoundedRect(rect().adjusted(4, 2, -4, -2), 10, 10);
}
