/*
 * Implements a quick-settings overlay that covers a top-level window, dims it and slides a
 * fixed-width panel in from the right edge. open reuses a live overlay or creates one; build
 * assembles the controls once, and refresh copies the current settings into them on each
 * SettingsController change. The controls write only through the controller, so refresh is the
 * single path that updates what they show. place and close animate the panel's position, and both
 * derive the dim amount from the panel's x so the backdrop fades with it; eventFilter keeps the
 * overlay sized to the window.
 */
#include "ui/dialogs/QuickSettingsDialog.h"
#include "controller/SettingsController.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include "ui/widgets/ColorCircle.h"
#include "ui/widgets/SettingsTile.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

SettingsController& settings() { return SettingsController::instance(); }

// One part of the three-part theme toggle: glyph over a 12-px label, tinted
// with the primary colour while it is the current mode.
class ModeButton : public QAbstractButton {
public:
    // Checkable so refresh can mark the current mode; the expanding width lets the three parts
    // share the row evenly.
    ModeButton(const QString& glyph, const QString& text, QWidget* parent) : QAbstractButton(parent), glyph_(glyph)
    {
        setText(text);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(56);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {80, 56}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A checked part gets a primary tint at alpha 30 and a hovered one a faint alpha-12 wash,
        // both inset 2 px with 10-px corners.
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppThemes::withAlpha(t.primary, 30));
            p.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 10, 10);
        } else if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppThemes::withAlpha(t.onSurface, 12));
            p.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 10, 10);
        }
        const QColor fg = isChecked() ? t.primary : t.onSurfaceVariant;
        p.setPen(fg);
        p.setFont(Icons::font(20));
        // The glyph sits in a 24-px band from y=6 and the label in an 18-px band from y=32, within
        // the 56-px height.
        p.drawText(QRect(0, 6, width(), 24), Qt::AlignCenter, Icons::glyph(glyph_));
        QFont f = font();
        f.setPixelSize(12);
        if (isChecked()) f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.drawText(QRect(0, 32, width(), 18), Qt::AlignCenter, text());
    }

private:
    QString glyph_;
};

// Caption-styled, demi-bold heading used above each section of the panel.
QLabel* sectionLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setProperty("textStyle", "caption");
    QFont f = l->font();
    f.setWeight(QFont::DemiBold);
    l->setFont(f);
    return l;
}

}  // namespace

QuickSettingsDialog* QuickSettingsDialog::open(QWidget* caller)
{
    QWidget* window = caller ? caller->window() : nullptr;
    if (!window) return nullptr;
    // Only a direct child of the window that is not closing is reused; one still sliding out is
    // left to finish while a new overlay is created.
    if (auto* existing = window->findChild<QuickSettingsDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!existing->closing_) return existing;
    }
    auto* layer = new QuickSettingsDialog(window);
    layer->QWidget::show();
    layer->raise();
    // Focus is taken so that Escape reaches keyPressEvent.
    layer->setFocus();
    layer->place(true);
    return layer;
}

QuickSettingsDialog::QuickSettingsDialog(QWidget* window) : QWidget(window), panel_(new QWidget(this))
{
    setObjectName(QStringLiteral("quickSettingsLayer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(window->rect());
    // Watching the window lets the overlay follow its resizes.
    window->installEventFilter(this);
    build();
    refresh();
    // Every settings change re-runs refresh, including changes made by this overlay's own
    // controls.
    connect(&SettingsController::instance(), &SettingsController::changed, this, &QuickSettingsDialog::refresh);
}

void QuickSettingsDialog::build()
{
    panel_->setObjectName(QStringLiteral("quickSettingsPanel"));
    panel_->setAttribute(Qt::WA_StyledBackground);
    panel_->setStyleSheet(QString());
    panel_->setProperty("surface", "surface");
    auto* shadow = new QGraphicsDropShadowEffect(panel_);
    shadow->setBlurRadius(32);
    // The shadow is cast to the left, toward the dimmed window, because the panel sits against the
    // right edge.
    shadow->setOffset(-4, 0);
    shadow->setColor(QColor(0, 0, 0, 90));
    panel_->setGraphicsEffect(shadow);

    auto* l = new QVBoxLayout(panel_);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* header = new QHBoxLayout();
    header->setContentsMargins(20, 14, 12, 14);
    header->setSpacing(10);
    header->addWidget(new GlyphLabel(QStringLiteral("tune"), 22, Tone::primary, panel_));
    auto* title = new QLabel(QStringLiteral("快捷设置"), panel_);
    title->setProperty("textStyle", "title");
    header->addWidget(title, 1);
    auto* closeBtn = makeIconButton(QStringLiteral("close"), QStringLiteral("关闭"), panel_, 36, 20);
    closeBtn->setObjectName(QStringLiteral("quickSettingsClose"));
    connect(closeBtn, &QToolButton::clicked, this, &QuickSettingsDialog::close);
    header->addWidget(closeBtn);
    l->addLayout(header);
    auto* line = new QFrame(panel_);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: palette(mid); border: none;"));
    l->addWidget(line);

    auto* scroll = new QScrollArea(panel_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* b = new QVBoxLayout(body);
    b->setContentsMargins(20, 16, 20, 16);
    b->setSpacing(10);

    b->addWidget(sectionLabel(QStringLiteral("主题模式"), body));
    auto* modes = new QHBoxLayout();
    modes->setSpacing(6);
    const struct {
        const char* glyph;
        const char* text;
        AppThemeMode mode;
    } parts[] = {{"brightness_auto", "自动", AppThemeMode::system},
                 {"light_mode", "浅色", AppThemeMode::light},
                 {"dark_mode", "深色", AppThemeMode::dark}};
    // The order of parts must match the modes array in refresh, which checks the buttons by
    // position.
    for (const auto& part : parts) {
        auto* btn = new ModeButton(QString::fromLatin1(part.glyph), QString::fromUtf8(part.text), body);
        btn->setObjectName(QStringLiteral("mode_") + nameOf(part.mode));
        const AppThemeMode mode = part.mode;
        connect(btn, &QAbstractButton::clicked, this, [mode] { settings().setThemeMode(mode); });
        modes->addWidget(btn);
        modeButtons_.append(btn);
    }
    b->addLayout(modes);
    b->addSpacing(8);

    b->addWidget(sectionLabel(QStringLiteral("主题色"), body));
    auto* colours = new QHBoxLayout();
    colours->setSpacing(4);
    for (quint32 argb : ColorCircle::quickPalette()) {
        auto* c = new ColorCircle(argb, 36, 2.5, 18, false, body);
        connect(c, &ColorCircle::clicked, this, [argb] { settings().setSeedColor(argb); });
        colours->addWidget(c);
        circles_.append(c);
    }
    colours->addStretch(1);
    b->addLayout(colours);
    b->addSpacing(8);

    auto* opacityTop = new QHBoxLayout();
    opacityTop->addWidget(sectionLabel(QStringLiteral("卡片透明度"), body));
    opacityTop->addStretch(1);
    opacityValue_ = new QLabel(body);
    opacityValue_->setObjectName(QStringLiteral("quickOpacityValue"));
    opacityValue_->setProperty("textStyle", "secondary");
    opacityTop->addWidget(opacityValue_);
    b->addLayout(opacityTop);
    opacity_ = new QSlider(Qt::Horizontal, body);
    opacity_->setObjectName(QStringLiteral("quickOpacitySlider"));
    // The slider counts tenths, so 3 to 10 means 30% to 100%; value 7 shows "70%" and stores 0.7.
    opacity_->setRange(3, 10);
    opacity_->setPageStep(1);
    connect(opacity_, &QSlider::valueChanged, this, [this](int v) {
        opacityValue_->setText(QString::number(v * 10) + QStringLiteral("%"));
        // The setting is written only when it differs from the stored value by more than a
        // rounding error, so re-selecting the same step does not set it again.
        if (std::abs(settings().cardOpacity() - v / 10.0) > 1e-6) settings().setCardOpacity(v / 10.0);
    });
    b->addWidget(opacity_);
    b->addSpacing(4);

    auto addSwitch = [this, body, b](const QString& name, const QString& title, const QString& subtitle,
                                     std::function<void(bool)> set) {
        auto* tile = new SettingsTile(QString(), title, body);
        tile->layout()->setContentsMargins(0, 6, 0, 6);
        tile->setSubtitle(subtitle);
        auto* box = new QCheckBox();
        box->setObjectName(name);
        box->setProperty("switch", true);
        box->setAccessibleName(title);
        tile->setTrailing(box);
        // Tapping the row clicks the box only while it is enabled, so a disabled switch ignores
        // row taps as well.
        tile->setAction([box] {
            if (box->isEnabled()) box->click();
        });
        // clicked fires for user clicks and click(), not for setChecked, so refresh can update the
        // boxes without writing the settings back.
        connect(box, &QCheckBox::clicked, this, [set = std::move(set)](bool on) { set(on); });
        b->addWidget(tile);
        return box;
    };
    pitchBlack_ = addSwitch(QStringLiteral("quickPitchBlack"), QStringLiteral("纯黑模式"), QStringLiteral("AMOLED 纯黑背景"),
                            [](bool v) { settings().setPitchBlack(v); });
    animations_ = addSwitch(QStringLiteral("quickAnimations"), QStringLiteral("动画效果"), QStringLiteral("界面过渡动画"),
                            [](bool v) { settings().setAnimationsEnabled(v); });
    b->addStretch(1);
    scroll->setWidget(body);
    l->addWidget(scroll, 1);
}

void QuickSettingsDialog::refresh()
{
    const SettingsController& s = settings();
    const AppThemeMode modes[] = {AppThemeMode::system, AppThemeMode::light, AppThemeMode::dark};
    // modeButtons_ is matched by position to this order.
    for (int i = 0; i < modeButtons_.size(); ++i) modeButtons_[i]->setChecked(s.themeMode() == modes[i]);
    for (ColorCircle* c : circles_) c->setSelected(c->argb() == s.seedColor());
    // The slider is left alone while dragged, so a refresh caused by the drag does not move the
    // handle; the blocker keeps the programmatic value from reaching valueChanged and writing
    // back.
    if (!opacity_->isSliderDown()) {
        const QSignalBlocker block(opacity_);
        opacity_->setValue(int(std::lround(s.cardOpacity() * 10)));
    }
    // The label shows the stored value in whole percent, so a stored 0.34 reads "34%" while the
    // slider sits at 3.
    opacityValue_->setText(QString::number(std::lround(s.cardOpacity() * 100)) + QStringLiteral("%"));
    pitchBlack_->setChecked(s.pitchBlack());
    // Pitch black is disabled in light mode, on both the box and the widget that contains it.
    const bool pitchAllowed = s.themeMode() != AppThemeMode::light;
    pitchBlack_->setEnabled(pitchAllowed);
    pitchBlack_->parentWidget()->setEnabled(pitchAllowed);
    animations_->setChecked(s.animationsEnabled());
    panel_->update();
    update();
}

void QuickSettingsDialog::place(bool animate)
{
    QWidget* window = parentWidget();
    setGeometry(window->rect());
    const QRect target(width() - kPanelWidth, 0, kPanelWidth, height());
    if (!animate || !settings().animationsEnabled()) {
        panel_->setGeometry(target);
        dim_ = 1.0;
        update();
        return;
    }
    // The panel starts one panel width to the right of its target, fully outside the window, and
    // slides left into place.
    panel_->setGeometry(target.translated(kPanelWidth, 0));
    slide_ = new QPropertyAnimation(panel_, "pos", this);
    slide_->setDuration(250);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    slide_->setStartValue(target.topLeft() + QPoint(kPanelWidth, 0));
    slide_->setEndValue(target.topLeft());
    connect(slide_, &QPropertyAnimation::valueChanged, this, [this] {
        // dim_ is 0 while the panel's left edge is at the overlay's right edge and 1 at the target
        // position; halfway gives 0.5.
        dim_ = 1.0 - double(panel_->x() - (width() - kPanelWidth)) / kPanelWidth;
        update();
    });
    slide_->start(QAbstractAnimation::DeleteWhenStopped);
}

void QuickSettingsDialog::close()
{
    if (closing_) return;
    closing_ = true;
    // With animations off, or when not shown, the overlay is deleted without sliding out.
    if (!settings().animationsEnabled() || !isVisible()) {
        deleteLater();
        return;
    }
    auto* out = new QPropertyAnimation(panel_, "pos", this);
    out->setDuration(180);
    out->setEasingCurve(QEasingCurve::InCubic);
    out->setStartValue(panel_->pos());
    // The panel slides to x equal to the overlay width, where dim_ reaches 0, and the overlay is
    // deleted when the slide finishes.
    out->setEndValue(QPoint(width(), 0));
    connect(out, &QPropertyAnimation::valueChanged, this, [this] {
        dim_ = 1.0 - double(panel_->x() - (width() - kPanelWidth)) / kPanelWidth;
        update();
    });
    connect(out, &QPropertyAnimation::finished, this, &QObject::deleteLater);
    out->start(QAbstractAnimation::DeleteWhenStopped);
}

bool QuickSettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // On a window resize the overlay is stretched to cover it again and the panel is snapped to
    // the new right edge; the event is still passed on.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        panel_->setGeometry(width() - kPanelWidth, 0, kPanelWidth, height());
    }
    return QWidget::eventFilter(watched, event);
}

void QuickSettingsDialog::mousePressEvent(QMouseEvent* e)
{
    // A press on the dimmed area outside the panel closes the overlay.
    if (!panel_->geometry().contains(e->position().toPoint())) close();
}

void QuickSettingsDialog::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void QuickSettingsDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The backdrop is black, with alpha up to 90 scaled by dim_ clamped to 0 to 1.
    p.fillRect(rect(), QColor(0, 0, 0, int(90 * std::clamp(dim_, 0.0, 1.0))));
}
