/*
 * Shows one ToolTile per entry of system_tool::entries() in a wrapping flow grid, and starts
 * whatever a tile stands for when it is clicked. For each index, planFor asks the platform's plan
 * function (Windows or Linux) for a Plan. A tile is greyed out when there is no plan, and
 * refreshTiles checks every tile again whenever the runner or the installed check is replaced.
 * launch either opens an in-app tool by its toolId through the MainWindow, or starts the plan's
 * program detached, and it shows a snackbar when there is no plan or the start fails.
 */
#include "tools/system/system_tool.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "platform/system/ProcessRunner.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/MainWindow.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Snackbar.h"
#include <QAbstractButton>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
// Used both for the tooltip of an unavailable tile and for the snackbar that launch shows when
// there is no plan, so the two messages always match.
const QString kUnavailable = QStringLiteral("此功能在当前系统上不可用");
}

// One square tile: the icon (32 px, primary) above the centred name, on the
// card colour; greyed out while disabled. Painted from the current theme.
class ToolTile : public QAbstractButton {
public:
    // Keeps its own copy of the entry so that paintEvent and setAvailable can still reach its name
    // and icon. WA_Hover makes Qt repaint the tile when the mouse enters and leaves it, which is
    // what lets the hover tint follow the pointer.
    ToolTile(const system_tool::Entry& entry, QWidget* parent) : QAbstractButton(parent), entry_(entry)
    {
        setText(entry.name);
        setFixedSize(150, 150);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
    }
    // Changes only the look, the tooltip and the cursor; the button stays enabled, so a click on a
    // greyed tile still reaches launch, which then shows the unavailable notice.
    void setAvailable(bool available)
    {
        available_ = available;
        setToolTip(available ? entry_.name : kUnavailable);
        setCursor(available ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    bool isAvailable() const { return available_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = AppThemes::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by half a pixel so the 1 px outline falls on whole pixels instead of being spread
        // over two.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(r, 14, 14);
        QColor fill = theme.cardColor;
        // The hover tint is primary at alpha 20 composited over the card colour, and it appears
        // only on available tiles.
        if (available_ && underMouse()) fill = AppThemes::sourceOver(AppThemes::withAlpha(toneColor(Tone::primary, theme), 20), fill);
        p.fillPath(path, fill);
        // lighter(100) leaves the outline colour unchanged; an unavailable tile gets it 20 %
        // lighter, and it is then drawn at 35 % opacity.
        p.setPen(QPen(toneColor(Tone::outline, theme).lighter(available_ ? 100 : 120), 1));
        p.setOpacity(0.35);
        p.drawPath(path);
        // Icon and name share this opacity (0.38 when unavailable). It is reset to 1.0 afterwards
        // so the focus ring is never faded.
        p.setOpacity(available_ ? 1.0 : 0.38);
        p.setFont(Icons::font(32));
        p.setPen(toneColor(available_ ? Tone::primary : Tone::onSurfaceVariant, theme));
        // The icon band covers y 36 to 76. The name box starts at y 84 and is inset 8 px on each
        // side, so on the 150 px tile the name wraps within 134 px.
        p.drawText(QRectF(0, 36, width(), 40), Qt::AlignCenter, Icons::glyph(entry_.icon));
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRectF(8, 84, width() - 16, 40), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, entry_.name);
        p.setOpacity(1.0);
        if (KitPaint::showsFocus(this)) KitPaint::drawFocusRing(p, QRectF(rect()), 14, toneColor(Tone::primary, theme));
    }

private:
    system_tool::Entry entry_;
    bool available_ = true;
};

// By default, programs start through the system ProcessRunner, and a program counts as installed
// when QStandardPaths finds it on the executable search path; setLauncher replaces both.
SystemTool::SystemTool(QWidget* parent)
    : QWidget(parent),
      runner_(&ProcessRunner::system()),
      installed_([](const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); })
{
    QVBoxLayout* column = ScreenFrame::fill(this, ScreenFrame::kFullWidth)->column();
    auto* grid = new QWidget(this);
    auto* flow = new FlowLayout(grid, 10);
    flow->setContentsMargins(QMargins());
    const QList<system_tool::Entry>& entries = system_tool::entries();
    for (int i = 0; i < entries.size(); ++i) {
        auto* tile = new ToolTile(entries[i], grid);
        // Names run tile_0, tile_1 and so on in entry order, so a tile can be found by its entry
        // index.
        tile->setObjectName(QStringLiteral("tile_%1").arg(i));
        flow->addWidget(tile);
        tiles_.append(tile);
        // Captures the index rather than a plan, so launch works out the plan again at click time.
        connect(tile, &QAbstractButton::clicked, this, [this, i] { launch(i); });
    }
    column->addWidget(grid);
    column->addStretch(1);
    // Called only after every tile exists, because refreshTiles walks tiles_.
    refreshTiles();
}

void SystemTool::setLauncher(ProcessRunner* runner, std::function<bool(const QString&)> installed)
{
    runner_ = runner;
    installed_ = std::move(installed);
    refreshTiles();
}

// Computed afresh on each call; on Linux the plan depends on installed_ and the home path, so it
// follows the current installed check.
std::optional<system_tool::Plan> SystemTool::planFor(int index) const
{
#ifdef Q_OS_WIN
    return system_tool::windowsPlan(system_tool::entries().at(index));
#else
    return system_tool::linuxPlan(system_tool::entries().at(index), installed_, QDir::homePath());
#endif
}

// Returns the tile's cached flag, which is only as current as the last refreshTiles.
bool SystemTool::isAvailable(int index) const { return tiles_.at(index)->isAvailable(); }

void SystemTool::refreshTiles()
{
    // Index i of tiles_ matches entry i, because the constructor appended the tiles in entry
    // order.
    for (int i = 0; i < tiles_.size(); ++i) tiles_[i]->setAvailable(planFor(i).has_value());
}

void SystemTool::launch(int index)
{
    const std::optional<system_tool::Plan> plan = planFor(index);
    if (!plan) {
        Snackbar::show(this, kUnavailable);
        return;
    }
    // A non-empty toolId leads to an in-app tool. This needs the top-level window to be a
    // MainWindow; otherwise the click does nothing.
    if (!plan->toolId.isEmpty()) {
        if (auto* main = qobject_cast<MainWindow*>(window())) main->openTool(plan->toolId);
        return;
    }
    QString error;
    // Starts the program detached in the home directory; if that fails, the runner's error text is
    // appended to the failure notice.
    if (!runner_->startDetached(plan->program, plan->arguments, QDir::homePath(), &error))
        Snackbar::show(this, QStringLiteral("启动失败: ") + error);
}

TOVIK_TOOL(system_tool, SystemTool)
