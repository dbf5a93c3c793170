/*
 * Shows one tile per search engine under a keyword field and opens the chosen engine's search
 * address with the platform URL launcher. The constructor builds the tiles from
 * smart_search::engines() in list order. Each tile's click passes its index to search(), and
 * Return in the field uses index 0. An event filter on the tile container reruns arrangeTiles() on
 * every resize. That call rescales tile heights each time but rebuilds the grid only when the
 * column count changes; columns_ starts at 0, so the first call always places the tiles.
 */
#include "tools/network/smart_search.h"
#include "core/Dimensions.h"
#include "core/AppTheme.h"
#include "logic/network/smart_search.h"
#include "platform/UrlLauncher.h"
#include "service/ServiceHosts.h"
#include "ui/kit/ScreenFrame.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/KitPaint.h"
#include <QAbstractButton>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Upper bound on a tile's width in pixels; arrangeTiles() adds columns until every tile fits under
// it, and sizeHint() uses it too.
constexpr int kMaxTileWidth = 160;
constexpr double kTileRatio = 1.2;  // width : height

// One engine: its badge text in a coloured circle over its name.
class EngineTile : public QAbstractButton {
public:
    // Only the badge and tone are kept as fields; the engine name becomes the button text, which
    // painting elides. The fixed vertical policy leaves the height to arrangeTiles().
    EngineTile(const smart_search::Engine& engine, Tone tone, QWidget* parent)
        : QAbstractButton(parent), badge_(engine.badge), tone_(tone)
    {
        setText(engine.name);
        setAccessibleName(engine.name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setMaximumWidth(kMaxTileWidth);
        setMinimumWidth(72);
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override { return {kMaxTileWidth, int(kMaxTileWidth / kTileRatio)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = AppThemes::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        // Inset by half a pixel so the one-pixel outline lands on pixel centres instead of being
        // clipped at the widget edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        card.addRoundedRect(r, theme.cardRadius, theme.cardRadius);
        QColor fill = theme.cardColor;
        // Hover blends the primary colour at alpha 16 over the card and a press at alpha 30, so
        // pressing reads darker than hovering.
        if (underMouse() || isDown()) fill = AppThemes::sourceOver(AppThemes::withAlpha(theme.primary, isDown() ? 30 : 16), fill);
        p.fillPath(card, fill);
        p.setPen(QPen(AppThemes::withAlpha(theme.outlineVariant, 160), 1));
        p.drawPath(card);

        const QColor colour = toneColor(tone_, theme);
        // The circle is at most 48 px and never more than half the tile height, starting 16% down:
        // a 108 px tile gets d = 48, a 78 px tile gets d = 39.
        const int d = std::min(48, height() / 2);
        const QRectF circle((width() - d) / 2.0, height() * 0.16, d, d);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(circle);
        QFont bf = font();
        // Badges of two or more characters use 36% of the circle instead of 46% so they fit across
        // it.
        bf.setPixelSize(badge_.size() > 1 ? d * 0.36 : d * 0.46);
        bf.setWeight(QFont::Bold);
        p.setFont(bf);
        p.setPen(colour.lightnessF() > 0.6 ? QColor(0, 0, 0, 220) : QColor(255, 255, 255));
        p.drawText(circle, Qt::AlignCenter, badge_);

        QFont nf = font();
        nf.setPixelSize(14);
        p.setFont(nf);
        p.setPen(theme.onSurface);
        // The name fills the space under the circle with 4 px side margins, on one elided line.
        const QRectF nameRect(4, circle.bottom() + 6, width() - 8, height() - circle.bottom() - 10);
        p.drawText(nameRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   fontMetrics().elidedText(text(), Qt::ElideRight, int(nameRect.width())));
        if (KitPaint::showsFocus(this)) KitPaint::drawFocusRing(p, r, theme.cardRadius, theme.primary);
    }

private:
    QString badge_;
    Tone tone_;
};

}  // namespace

SmartSearchTool::SmartSearchTool(QWidget* parent) : QWidget(parent)
{
    ScreenFrame* form = ScreenFrame::fill(this, 720);
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();

    input_ = new QLineEdit(content);
    input_->setObjectName(QStringLiteral("keywordsInput"));
    input_->setProperty("variant", QStringLiteral("search"));
    input_->setPlaceholderText(QStringLiteral("输入搜索关键词..."));
    input_->setMinimumHeight(44);
    addSearchGlyph(input_);
    column->addWidget(input_);
    connect(input_, &QLineEdit::returnPressed, this, [this] { search(0); });

    tiles_ = new QWidget(content);
    grid_ = new QGridLayout(tiles_);
    grid_->setContentsMargins(Dimensions::above(Dimensions::kGap));
    grid_->setSpacing(12);
    static const Tone tones[] = {Tone::primary, Tone::tertiary, Tone::secondary, Tone::success,
                                 Tone::warning, Tone::neutral,  Tone::amber,     Tone::error};
    const QList<smart_search::Engine>& engines = smart_search::engines();
    for (int i = 0; i < engines.size(); ++i) {
        auto* tile = new EngineTile(engines.at(i), tones[i % 8], tiles_);
        tile->setObjectName(QStringLiteral("engine%1").arg(i));
        connect(tile, &QAbstractButton::clicked, this, [this, i] { search(i); });
        tileButtons_ << tile;
    }
    column->addWidget(tiles_);
    column->addStretch(1);
    // Container resizes drive the layout; the call below places the tiles before any resize
    // arrives.
    tiles_->installEventFilter(this);
    arrangeTiles();
}

bool SmartSearchTool::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == tiles_ && e->type() == QEvent::Resize) arrangeTiles();
    return QWidget::eventFilter(watched, e);
}

// The fewest columns that keep every tile within the maximum width; the
// tiles keep their width-to-height ratio.
void SmartSearchTool::arrangeTiles()
{
    // The 200 px floor covers a container with no real width yet. Columns are the ceiling of
    // (available + spacing) / (160 + spacing), clamped to 2..8: at 700 px and spacing 12 that
    // gives 5 columns, tiles (700 − 48) / 5 = 130 wide and 108 high.
    const int available = std::max(200, tiles_->width());
    const int spacing = grid_->spacing();
    const int columns = std::clamp((available + spacing + kMaxTileWidth + spacing - 1) / (kMaxTileWidth + spacing), 2, 8);
    const int tileWidth = std::min(kMaxTileWidth, (available - spacing * (columns - 1)) / columns);
    for (QAbstractButton* b : std::as_const(tileButtons_)) b->setFixedHeight(int(tileWidth / kTileRatio));
    if (columns == columns_) return;
    columns_ = columns;
    for (QAbstractButton* b : std::as_const(tileButtons_)) grid_->removeWidget(b);
    for (int i = 0; i < tileButtons_.size(); ++i) grid_->addWidget(tileButtons_[i], i / columns, i % columns);
    // Eight is the clamp maximum, so this also removes the stretch from columns left over from a
    // wider layout.
    for (int c = 0; c < 8; ++c) grid_->setColumnStretch(c, c < columns ? 1 : 0);
}

void SmartSearchTool::search(int engine)
{
    // The index must lie within the engine list; tile indices come from the same list, and Return
    // passes 0.
    const smart_search::Engine& e = smart_search::engines().at(engine);
    const std::optional<QString> address = smart_search::searchAddress(ServiceHosts::origin(e.host), e, input_->text());
    if (!address) return;  // blank keywords open nothing
    UrlLauncher::openUrl(QUrl(*address, QUrl::StrictMode));
}

TOVIK_TOOL(smart_search, SmartSearchTool)
