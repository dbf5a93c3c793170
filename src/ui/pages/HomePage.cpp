/*
 * Shows the tool catalogue. HomePage builds a scrolling column: a desktop banner, a mobile search
 * field, a row of category chips, a count line, and a stack holding either the tool grid or an
 * empty state. ToolController::changed triggers rebuild(), which re-reads the registry, filters it
 * through the controller, and syncs the chips, the banner texts, the recent chips and the grid.
 * ToolGrid keeps one card per tool id across rebuilds and places cards by hand. heightForWidth and
 * relayout share the same column and size arithmetic. The owner calls setWindowWidth to switch
 * layout mode and column count.
 */
#include "ui/pages/HomePage.h"
#include "ui/kit/Surfaces.h"
#include "controller/SettingsController.h"
#include "controller/ToolController.h"
#include "controller/ToolRegistry.h"
#include "core/AppTheme.h"
#include "core/Dimensions.h"
#include "core/Icons.h"
#include "core/Language.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Glyph.h"
#include "ui/pages/Greeting.h"
#include "ui/widgets/ToolCard.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace {
// Gap between cards and margin around the grid; heightForWidth and relayout both use these and
// must agree.
constexpr int kGap = 12;
constexpr int kMargin = 16;

// The soft primary-gradient box of the desktop banner.
class BannerBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Diagonal gradient from top-left to bottom-right in the theme's primary container colour.
    // Alpha runs from 200 to 60 in light themes and from 120 to 30 in dark ones, filled as a
    // rectangle with 20-pixel corners.
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        QColor a = t.primaryContainer;
        a.setAlpha(t.light ? 200 : 120);
        QColor b = t.primaryContainer;
        b.setAlpha(t.light ? 60 : 30);
        g.setColorAt(0, a);
        g.setColorAt(1, b);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(rect()), 20, 20);
    }
};

// Lets the mouse wheel scroll a one-row strip sideways.
class SidewaysWheel : public QObject {
public:
    // The filter sits on the viewport because that is where wheel events arrive. Parenting to the
    // area ties the filter's lifetime to it.
    explicit SidewaysWheel(QScrollArea* area) : QObject(area), area_(area) { area->viewport()->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Wheel) return false;
        auto* w = static_cast<QWheelEvent*>(e);
        // A horizontal delta is preferred, so a plain vertical wheel still scrolls. Halved and
        // subtracted: one 120-unit notch forward moves the bar 60 left.
        const int delta = w->angleDelta().x() ? w->angleDelta().x() : w->angleDelta().y();
        QScrollBar* bar = area_->horizontalScrollBar();
        if (bar->maximum() == 0) return false;  // nothing to scroll: let the page scroll
        bar->setValue(bar->value() - delta / 2);
        return true;
    }

private:
    QScrollArea* area_;
};

// An 8×8 filled circle in the theme's success colour.
class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent) : QWidget(parent) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppThemes::current().success());
        p.drawEllipse(rect());
    }
};

class EmptyState : public QWidget {
public:
    explicit EmptyState(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        // A stretch of 1 above and 2 below places the icon and text in the upper third of the
        // space.
        layout->addStretch(1);
        auto* icon = new GlyphLabel(QStringLiteral("search_off"), 48, Tone::outline, this);
        auto* text = new QLabel(lang().noToolsFound(), this);
        text->setObjectName(QStringLiteral("emptyText"));
        text->setProperty("muted", true);
        layout->addWidget(icon, 0, Qt::AlignHCenter);
        layout->addSpacing(8);
        layout->addWidget(text, 0, Qt::AlignHCenter);
        layout->addStretch(2);
        setMinimumHeight(240);
    }
};
}  // namespace

ToolGrid::ToolGrid(QWidget* parent) : QWidget(parent)
{
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets the enclosing layout ask for a height at a given width, which heightForWidth answers
    // from the card count.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    // A new tool-status document: every card (grid or list row) re-asks.
    connect(&ToolController::instance(), &ToolController::toolStatusChanged, this, [this] {
        for (ToolCard* card : std::as_const(cards_)) card->refreshEnabled();
    });
}

// Hides the previous set, then reuses cards cached by tool id. A card is created and connected
// only the first time its id appears; later it is only refreshed. Cards are never deleted, so the
// cache holds every id ever shown.
void ToolGrid::setTools(const QList<ToolDefinition>& tools)
{
    for (ToolCard* c : std::as_const(visible_)) c->hide();
    visible_.clear();
    for (const ToolDefinition& t : tools) {
        // A reference into the hash: an unseen id inserts a null entry, which is filled in just
        // below.
        ToolCard*& card = cards_[t.id];
        if (!card) {
            card = new ToolCard(t, this);
            connect(card, &ToolCard::activated, this, &ToolGrid::toolActivated);
        } else {
            card->refreshEnabled();
        }
        visible_.append(card);
    }
    // Laid out before show() so cards appear directly at their new cells.
    relayout();
    for (ToolCard* c : std::as_const(visible_)) c->show();
    updateGeometry();
}

void ToolGrid::setWindowWidth(int width)
{
    if (width == windowWidth_) return;
    windowWidth_ = width;
    relayout();
    updateGeometry();
}

void ToolGrid::setListMode(bool list)
{
    if (list == listMode_) return;
    listMode_ = list;
    relayout();
    updateGeometry();
}

QList<ToolCard*> ToolGrid::visibleCards() const { return visible_; }

// Mirrors relayout's arithmetic. Example: list mode with 3 cards gives 2·16 + 3·64 + 2·12 = 248.
// With 7 cards in 3 columns, rows = (7+2)/3 = 3. An empty grid is just the two margins, 32.
int ToolGrid::heightForWidth(int width) const
{
    if (visible_.isEmpty()) return 2 * kMargin;
    const int cols = listMode_ ? 1 : Dimensions::toolGridColumns(windowWidth_);
    // Example: width 800 with 3 columns gives (800 − 32 − 24) / 3 = 248 per card.
    const double cardW = double(width - 2 * kMargin - (cols - 1) * kGap) / cols;
    const double cardH = listMode_ ? 64.0 : cardW / Dimensions::toolGridAspectRatio(windowWidth_);
    const int rows = int((visible_.size() + cols - 1) / cols);
    return int(std::ceil(2 * kMargin + rows * cardH + (rows - 1) * kGap));
}

void ToolGrid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    relayout();
    const int h = heightForWidth(width());
    if (minimumHeight() != h) setMinimumHeight(h);
}

void ToolGrid::relayout()
{
    const int cols = listMode_ ? 1 : Dimensions::toolGridColumns(windowWidth_);
    const double cardW = double(width() - 2 * kMargin - (cols - 1) * kGap) / cols;
    const double cardH = listMode_ ? 64.0 : cardW / Dimensions::toolGridAspectRatio(windowWidth_);
    for (int i = 0; i < visible_.size(); ++i) {
        const int r = i / cols, c = i % cols;
        const QRectF cell(kMargin + c * (cardW + kGap), kMargin + r * (cardH + kGap), cardW, cardH);
        // Each card widget extends ToolCard::kBleed past its cell on every side, so it is 2·kBleed
        // larger than the cell in each direction.
        visible_[i]->setGeometry(cell.toRect().adjusted(-ToolCard::kBleed, -ToolCard::kBleed, ToolCard::kBleed,
                                                        ToolCard::kBleed));
    }
    // The minimum height is pinned to the computed height so the column gives the grid room for
    // every row. The comparison skips redundant updates.
    const int h = heightForWidth(width());
    if (minimumHeight() != h) setMinimumHeight(h);
}

HomePage::HomePage(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = makePageScroll(this);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // the column can always scroll
    outer->addWidget(scroll_);

    auto* column = new QWidget(scroll_);
    column->setObjectName(QStringLiteral("catalogueColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(4);

    // Banner (desktop).
    banner_ = new BannerBox(column);
    auto* bannerLayout = new QVBoxLayout(banner_);
    bannerLayout->setContentsMargins(24, 20, 24, 18);
    bannerLayout->setSpacing(8);
    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(12);
    bannerIcon_ = new GlyphLabel(icon(ToolCategory::all), 32, Tone::primary, banner_);
    bannerTitle_ = new QLabel(banner_);
    QFont tf = bannerTitle_->font();
    tf.setPixelSize(22);
    tf.setBold(true);
    bannerTitle_->setFont(tf);
    titleRow->addWidget(bannerIcon_);
    titleRow->addWidget(bannerTitle_, 1);
    bannerLayout->addLayout(titleRow);
    auto* countRow = new QHBoxLayout();
    countRow->setSpacing(6);
    bannerCount_ = new QLabel(banner_);
    bannerCount_->setProperty("muted", true);
    countRow->addWidget(bannerCount_);
    countRow->addSpacing(10);
    countRow->addWidget(new Dot(banner_));
    auto* online = new QLabel(QStringLiteral("在线"), banner_);
    online->setProperty("muted", true);
    countRow->addWidget(online);
    countRow->addStretch(1);
    bannerLayout->addLayout(countRow);
    bannerRecentBox_ = new QWidget(banner_);
    auto* recentLayout = new QVBoxLayout(bannerRecentBox_);
    recentLayout->setContentsMargins(0, 6, 0, 0);
    recentLayout->setSpacing(6);
    auto* recentLabel = new QLabel(QStringLiteral("最近使用"), bannerRecentBox_);
    QFont rf = recentLabel->font();
    rf.setPixelSize(12);
    rf.setWeight(QFont::DemiBold);
    recentLabel->setFont(rf);
    recentLayout->addWidget(recentLabel);
    bannerRecentRow_ = new QHBoxLayout();
    bannerRecentRow_->setSpacing(8);
    recentLayout->addLayout(bannerRecentRow_);
    bannerLayout->addWidget(bannerRecentBox_);
    auto* bannerWrap = new QHBoxLayout();
    bannerWrap->setContentsMargins(16, 4, 16, 4);
    bannerWrap->addWidget(banner_);
    layout->addLayout(bannerWrap);

    // Search field (mobile).
    mobileSearch_ = new QLineEdit(column);
    mobileSearch_->setObjectName(QStringLiteral("mobileSearch"));
    mobileSearch_->setPlaceholderText(lang().searchTools());
    mobileSearch_->setClearButtonEnabled(true);
    mobileSearch_->setProperty("variant", QStringLiteral("search"));
    addSearchGlyph(mobileSearch_);
    connect(mobileSearch_, &QLineEdit::textChanged, this,
            [](const QString& text) { ToolController::instance().setSearchQuery(text); });
    auto* searchWrap = new QHBoxLayout();
    searchWrap->setContentsMargins(16, 4, 16, 4);
    searchWrap->addWidget(mobileSearch_);
    layout->addLayout(searchWrap);

    // Category chips in one horizontally scrolling row.
    auto* chipScroll = new QScrollArea(column);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->viewport()->setAutoFillBackground(false);
    chipScroll->setFixedHeight(44);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setWidgetResizable(true);
    chipScroll->setObjectName(QStringLiteral("chipScroll"));
    // Parented to chipScroll inside its constructor, so no pointer needs keeping.
    new SidewaysWheel(chipScroll);
    auto* chipRow = new QWidget(chipScroll);
    chipRow->setObjectName(QStringLiteral("chipRow"));
    auto* chipLayout = new QHBoxLayout(chipRow);
    chipLayout->setContentsMargins(16, 4, 16, 4);
    chipLayout->setSpacing(8);
    for (ToolCategory c : kAllToolCategories) {
        auto* chip = new Chip(QString(), label(c), chipRow);
        chip->setCheckable(true);
        chip->setAutoExclusive(false);
        connect(chip, &Chip::clicked, this, [chip, c] {
            ToolController::instance().setCategory(c);
            // The click already toggled the chip, so its state is reset to whether its category is
            // now current. Clicking the selected chip would otherwise uncheck it. rebuild()
            // unchecks the other chips.
            chip->setChecked(ToolController::instance().currentCategory() == c);
        });
        chips_ << chip;
        chipLayout->addWidget(chip);
    }
    chipLayout->addStretch(1);
    chipScroll->setWidget(chipRow);
    chipRow->setAutoFillBackground(false);
    layout->addWidget(chipScroll);

    countLine_ = new QLabel(column);
    countLine_->setObjectName(QStringLiteral("countLine"));
    countLine_->setProperty("muted", true);
    countLine_->setContentsMargins(20, 4, 16, 0);
    layout->addWidget(countLine_);

    body_ = new QStackedWidget(column);
    grid_ = new ToolGrid(body_);
    connect(grid_, &ToolGrid::toolActivated, this, &HomePage::toolRequested);
    body_->addWidget(grid_);
    // Index 1 is the empty state; rebuild() and showsEmptyState() rely on this order.
    body_->addWidget(new EmptyState(body_));
    layout->addWidget(body_);
    layout->addStretch(1);
    scroll_->setWidget(column);
    column->setAutoFillBackground(false);

    connect(&ToolController::instance(), &ToolController::changed, this, &HomePage::rebuild);
    // A settings change can switch grid/list mode or the stored recent ids, so both are reapplied
    // and the grid repainted.
    connect(&SettingsController::instance(), &SettingsController::changed, this, [this] {
        grid_->setListMode(SettingsController::instance().toolDisplayMode() == QLatin1String("list"));
        rebuildRecent();
        grid_->update();
    });
    grid_->setListMode(SettingsController::instance().toolDisplayMode() == QLatin1String("list"));
    // A starting width until the owner reports the real one.
    setWindowWidth(1080);
    // Runs last, once every widget rebuild() touches exists.
    rebuild();
}

void HomePage::setWindowWidth(int width)
{
    windowWidth_ = width;
    // Desktop shows the banner, mobile shows the search field, and every mode except mobile shows
    // the count line.
    mode_ = Dimensions::layoutMode(width);
    // Painting is suspended on the column while visibilities change, so it repaints once.
    banner_->parentWidget()->setUpdatesEnabled(false);
    banner_->setVisible(mode_ == LayoutMode::desktop);
    mobileSearch_->setVisible(mode_ == LayoutMode::mobile);
    countLine_->setVisible(mode_ != LayoutMode::mobile);
    grid_->setWindowWidth(width);
    banner_->parentWidget()->setUpdatesEnabled(true);
}

void HomePage::rebuild()
{
    ToolController& controller = ToolController::instance();
    const QList<ToolDefinition> all = ToolRegistry::instance().allTools();
    const QList<ToolDefinition> shown = controller.filterTools(all);
    const ToolCategory category = controller.currentCategory();
    // chips_ was filled in kAllToolCategories order, so index i of one matches index i of the
    // other.
    for (int i = 0; i < chips_.size(); ++i) chips_[i]->setChecked(kAllToolCategories[size_t(i)] == category);

    countLine_->setText(QStringLiteral("显示 %1 / %2 个工具").arg(shown.size()).arg(all.size()));
    // Read through Greeting::now so a replaced clock fixes the banner greeting.
    const int hour = Greeting::now().time().hour();
    bannerIcon_->setGlyph(icon(category));
    bannerTitle_->setText(Greeting::banner(hour) + QStringLiteral("! ") + label(category));
    // The "all" category shows the registry total; any other shows the filtered count.
    bannerCount_->setText(category == ToolCategory::all ? QStringLiteral("共 %1 个工具").arg(all.size())
                                                        : QStringLiteral("%1 个工具").arg(shown.size()));
    rebuildRecent();
    grid_->setTools(shown);
    body_->setCurrentIndex(shown.isEmpty() ? 1 : 0);
}

void HomePage::rebuildRecent()
{
    // Empties the row, including last time's stretch, which has no widget and only needs its item
    // deleted. deleteLater keeps a chip alive if this runs from inside its own click.
    while (QLayoutItem* item = bannerRecentRow_->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    // At most 5 recent tools, with unknown ids skipped.
    const QList<ToolDefinition> recent = recentTools(5);
    for (const ToolDefinition& t : recent) {
        auto* chip = new Chip(t.icon, t.name, bannerRecentBox_, 36);
        // The id is copied so the lambda does not depend on the list entry.
        const QString id = t.id;
        connect(chip, &Chip::clicked, this, [this, id] { emit toolRequested(id); });
        bannerRecentRow_->addWidget(chip);
    }
    // Re-added each time because the loop above removed the old one; it keeps the chips packed to
    // the left.
    bannerRecentRow_->addStretch(1);
    bannerRecentBox_->setVisible(!recent.isEmpty());
}

QString HomePage::countLine() const { return countLine_->text(); }
QString HomePage::bannerTitle() const { return bannerTitle_->text(); }
QString HomePage::bannerSubtitle() const { return bannerCount_->text(); }
// Index 1 of the stack is the empty state.
bool HomePage::showsEmptyState() const { return body_->currentIndex() == 1; }
