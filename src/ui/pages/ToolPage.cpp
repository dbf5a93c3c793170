/*
 * Hosts one tool in a full page: a title bar with a back arrow, the tool's name and a health bolt,
 * and below it the tool's body from the builder table, or a placeholder when no builder gives one.
 * The bolt reads remote status through one process-wide source function installed by
 * setToolStatusSource, and refreshes whenever ToolController reports a status change. The same
 * signal lets the page show a maintenance notice. The bar's back arrow, Esc outside an editable
 * field and the mouse back button all end in backRequested.
 */
#include "ui/pages/ToolPage.h"
#include "class/ToolStatusInfo.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "controller/ToolController.h"
#include "tools/ToolBuilders.h"
#include "ui/ActivityHooks.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/PageBar.h"
#include "ui/kit/ToolTips.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Empty until setToolStatusSource runs; while empty, every lookup yields nullopt, so every bolt
// shows the amber checking look.
ToolStatusSource g_statusSource;

// The placeholder's icon tile: a 72×72 square with corners of radius 20, filled with the theme
// primary at alpha 25 of 255, with a centred 36 px glyph.
class TintedSquare : public QWidget {
public:
    TintedSquare(const QString& glyph, QWidget* parent) : QWidget(parent)
    {
        setFixedSize(72, 72);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new GlyphLabel(glyph, 36, Tone::primary, this), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The theme is read at each paint, so a theme switch shows on the next repaint without
        // rebuilding the tile.
        QColor c = AppThemes::current().primary;
        c.setAlpha(25);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(rect()), 20, 20);
    }
};

}  // namespace

// Only bolts refreshed after this call use the new source; existing bolts keep their look until
// their next refresh().
void setToolStatusSource(ToolStatusSource source) { g_statusSource = std::move(source); }

ToolHealthIcon::ToolHealthIcon(const QString& toolId, QWidget* parent) : QWidget(parent), toolId_(toolId)
{
    setObjectName(QStringLiteral("toolHealthIcon"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    glyph_ = new GlyphLabel(QStringLiteral("bolt"), 20, Tone::amber, this);
    l->addWidget(glyph_);
    // Refreshing here gives the bolt its colour and tooltip before it is first shown.
    refresh();
}

QColor ToolHealthIcon::color() const { return glyph_->color(); }

void ToolHealthIcon::refresh()
{
    const std::optional<ToolStatusInfo> status = g_statusSource ? g_statusSource(toolId_) : std::nullopt;
    // A missing status counts as unknown health, so it falls through to the enabled check below.
    const ToolHealthStatus health = status ? status->healthStatus : ToolHealthStatus::unknown;
    switch (health) {
    case ToolHealthStatus::healthy:
        glyph_->setTone(Tone::success);
        setToolTip(QStringLiteral("工具可用"));
        return;
    case ToolHealthStatus::degraded:
        glyph_->setTone(Tone::warning);
        setToolTip(QStringLiteral("工具可能不稳定"));
        return;
    case ToolHealthStatus::down:
        glyph_->setTone(Tone::error);
        // status is present here: a missing status maps to unknown, so down can only come from a
        // loaded status.
        setToolTip(plainToolTip(status->message.isEmpty() ? QStringLiteral("工具可能不可用") : status->message));
        return;
    case ToolHealthStatus::unknown:
        break;
    }
    // Unknown health: with no status, or for an enabled tool, the bolt is amber and says the check
    // is running; for a disabled tool it turns to the error tone and shows the lock reason, or a
    // default text when none is given.
    if (!status || status->enabled) {
        glyph_->setTone(Tone::amber);
        setToolTip(QStringLiteral("状态检查中"));
    } else {
        glyph_->setTone(Tone::error);
        setToolTip(plainToolTip(status->lockReason.value_or(QStringLiteral("工具已禁用"))));
    }
}

// The group is centred: stretch 1 above and 2 below puts it about a third of the free height down
// from the top.
QWidget* makeToolPlaceholder(const ToolDefinition& tool, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("toolPlaceholder"));
    auto* l = new QVBoxLayout(w);
    l->addStretch(1);
    l->addWidget(new TintedSquare(tool.icon, w), 0, Qt::AlignHCenter);
    l->addSpacing(16);
    auto* name = new QLabel(tool.name, w);
    QFont nf = name->font();
    nf.setPixelSize(20);
    nf.setWeight(QFont::DemiBold);
    name->setFont(nf);
    l->addWidget(name, 0, Qt::AlignHCenter);
    l->addSpacing(6);
    auto* desc = new QLabel(tool.description, w);
    desc->setProperty("muted", true);
    l->addWidget(desc, 0, Qt::AlignHCenter);
    l->addSpacing(24);
    auto* box = new CardBox(w, 16);
    box->setFixedSize(260, 150);
    auto* bl = new QVBoxLayout(box);
    bl->addStretch(1);
    bl->addWidget(new GlyphLabel(QStringLiteral("construction"), 48, Tone::outline, box), 0, Qt::AlignHCenter);
    bl->addSpacing(8);
    auto* wip = new QLabel(QStringLiteral("功能开发中..."), box);
    wip->setObjectName(QStringLiteral("placeholderText"));
    wip->setProperty("muted", true);
    bl->addWidget(wip, 0, Qt::AlignHCenter);
    bl->addStretch(1);
    l->addWidget(box, 0, Qt::AlignHCenter);
    l->addStretch(2);
    return w;
}

ToolPage::ToolPage(const ToolDefinition& tool, QWidget* parent) : QWidget(parent), tool_(tool)
{
    setObjectName(QStringLiteral("toolPage"));
    setFocusPolicy(Qt::StrongFocus);
    // The opening is logged as soon as the page is built, whether the tool has a real body or the
    // placeholder.
    ActivityHooks::toolOpen(tool.id, tool.name);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new PageBar(this);
    bar->setObjectName(QStringLiteral("toolPageBar"));
    bar->titleLabel()->setObjectName(QStringLiteral("toolTitle"));
    bar->setTitle(tool.name);
    // The bolt is parented to the bar and captured by the status lambda below.
    auto* health = new ToolHealthIcon(tool.id, bar);
    bar->addAction(health);
    bar->setWindowControls(true);
    connect(bar, &PageBar::backRequested, this, &ToolPage::backRequested);
    layout->addWidget(bar);
    // The tool status changed while the page is open: the bolt follows it, and
    // a tool that went into maintenance says so (the page stays open).
    connect(&ToolController::instance(), &ToolController::toolStatusChanged, this, [this, health] {
        health->refresh();
        // The notice shows only on an enabled-to-disabled change: several status updates while
        // disabled show it once, and a return to enabled shows nothing.
        const bool enabled = ToolController::instance().isToolEnabled(tool_.id);
        if (!enabled && enabled_) Snackbar::show(this, QStringLiteral("该工具正在维护中"), 4000);
        enabled_ = enabled;
    });

    // An id with no entry gives an empty builder, and a builder may itself return null; both cases
    // fall back to the placeholder.
    const ToolBuilder builder = toolBuilders().value(tool.id);
    body_ = builder ? builder() : nullptr;
    if (!body_) {
        body_ = makeToolPlaceholder(tool, this);
        placeholder_ = true;
    }
    // Reparents a builder-made body to this page; with stretch 1 it takes all the height below the
    // bar.
    body_->setParent(this);
    layout->addWidget(body_, 1);
}

namespace {
// Esc in a field the user types into belongs to that field: leaving the page
// from there would throw away what was typed by one stray key.
bool isTextInput(const QWidget* w)
{
    // No focused widget counts as no text field, so Esc then leaves the page.
    if (!w) return false;
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QAbstractSpinBox*>(w)) return !e->isReadOnly();
    // Only an editable combo box takes typed text; Esc from a plain one still leaves the page.
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
    return false;
}
}  // namespace

void ToolPage::keyPressEvent(QKeyEvent* e)
{
    // The application's focus widget decides, not the widget the event came from, so an Esc passed
    // up to the page from an editable field goes to the base class.
    if (e->key() == Qt::Key_Escape && !isTextInput(QApplication::focusWidget())) {
        emit backRequested();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ToolPage::mouseReleaseEvent(QMouseEvent* e)
{
    // The mouse back button acts like the bar's back arrow; every other button gets the default
    // handling.
    if (e->button() == Qt::BackButton) {
        emit backRequested();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void ToolPage::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    QPainter p(this);
    // Themes without a page background (an invalid colour) fall back to the surface colour.
    p.fillRect(rect(), t.pageBackground.isValid() ? t.pageBackground : t.surface);
}
