/*
 * Builds the shell's three navigation panels out of NavButtons and relays clicks as pageRequested
 * with a ShellPage index; the shell calls setCurrentPage back to move the highlight.
 * DesktopDrawerContent and RailBar each hold five entries whose list position equals the page
 * index, so the same int flows both ways. DrawerContent holds only settings and about, which it
 * maps to their ShellPage values by name. In mobile mode it also holds theme buttons that write to
 * SettingsController and are kept in step through its changed signal. Each panel paints the same
 * flat background through paintPanel.
 */
#include "ui/widgets/NavigationPanels.h"
#include "Version.h"
#include "controller/SettingsController.h"
#include "core/AppTheme.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Surfaces.h"
#include "ui/widgets/ApiHealthIndicator.h"
#include "ui/widgets/NavButton.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// Fills the whole widget with the current theme's surfaceContainerLow; it is called from every
// panel's paintEvent, so a theme switch shows on the next repaint.
void paintPanel(QWidget* w)
{
    QPainter p(w);
    const AppTheme& t = AppThemes::current();
    p.fillRect(w->rect(), t.surfaceContainerLow);
}

QWidget* divider(QWidget* parent) { return new Divider(Qt::Horizontal, parent); }

// Creates a NavButton with a separate glyph for its selected state, for entries whose selected
// icon differs from the normal one.
NavButton* entry(const QString& glyph, const QString& selectedGlyph, const QString& label, NavButton::Shape shape,
                 QWidget* parent)
{
    auto* b = new NavButton(glyph, label, shape, parent);
    b->setSelectedGlyph(selectedGlyph);
    return b;
}
}  // namespace

DrawerHeader::DrawerHeader(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(appIconPixmap(36, 9));
    icon->setFixedSize(36, 36);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    auto* name = new QLabel(QStringLiteral("Tovik Box"), this);
    QFont nf = name->font();
    nf.setPixelSize(16);
    nf.setBold(true);
    name->setFont(nf);
    // The version text is built by literal concatenation with TOVIK_VERSION, so that macro must
    // expand to a string literal.
    auto* version = new QLabel(QStringLiteral("v" TOVIK_VERSION), this);
    version->setObjectName(QStringLiteral("versionText"));
    QFont vf = version->font();
    vf.setPixelSize(12);
    version->setFont(vf);
    version->setProperty("muted", true);
    texts->addWidget(name);
    texts->addWidget(version);
    layout->addWidget(icon);
    layout->addLayout(texts, 1);
}

DesktopDrawerContent::DesktopDrawerContent(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(260);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(2);
    layout->addWidget(new DrawerHeader(this));
    auto* list = new QVBoxLayout();
    list->setContentsMargins(12, 4, 12, 0);
    list->setSpacing(2);
    // These three entries take pages 0, 1 and 2 (welcome, catalogue, logs) purely by their
    // position in entries_.
    entries_ << entry(QStringLiteral("home"), QStringLiteral("home"), QStringLiteral("首页"), NavButton::Row, this)
             << entry(QStringLiteral("build"), QStringLiteral("build"), QStringLiteral("工具箱"), NavButton::Row, this)
             << entry(QStringLiteral("receipt_long"), QStringLiteral("receipt_long"), QStringLiteral("日志"), NavButton::Row, this);
    for (NavButton* b : entries_) list->addWidget(b);
    layout->addLayout(list);
    layout->addStretch(1);

    auto* bottom = new QVBoxLayout();
    bottom->setContentsMargins(12, 0, 12, 0);
    bottom->setSpacing(8);
    bottom->addWidget(divider(this));
    health_ = new ApiHealthIndicator(this);
    // The health indicator requests serviceStatus (5), an index no entry holds, so the following
    // setCurrentPage(5) leaves every entry unselected.
    connect(health_, &ApiHealthIndicator::clicked, this, [this] { emit pageRequested(ShellPage::serviceStatus); });
    bottom->addWidget(health_);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    auto* settings = entry(QStringLiteral("settings"), QStringLiteral("settings"), QStringLiteral("设置"), NavButton::Compact, this);
    auto* about = entry(QStringLiteral("info_outline"), QStringLiteral("info"), QStringLiteral("关于"), NavButton::Compact, this);
    row->addWidget(settings);
    row->addWidget(about);
    bottom->addLayout(row);
    layout->addLayout(bottom);
    // Settings and about are appended after the list rows so they land at indices 3 and 4,
    // matching ShellPage::settings and about, even though they sit in the bottom row.
    entries_ << settings << about;
    // Each lambda captures its own index, so a click emits the entry's position as the page; this
    // depends on entries_ being in ShellPage order.
    for (int i = 0; i < entries_.size(); ++i)
        connect(entries_[i], &NavButton::clicked, this, [this, i] { emit pageRequested(i); });
    // Page 0 is highlighted from the start.
    setCurrentPage(0);
}

void DesktopDrawerContent::setCurrentPage(int page)
{
    // Any page outside 0 to 4, such as serviceStatus, leaves every entry unselected.
    for (int i = 0; i < entries_.size(); ++i) entries_[i]->setSelected(i == page);
}

void DesktopDrawerContent::paintEvent(QPaintEvent*) { paintPanel(this); }

RailBar::RailBar(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(80);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 16, 8, 16);
    layout->setSpacing(6);
    auto* icon = new QLabel(this);
    icon->setPixmap(appIconPixmap(24, 6));
    icon->setFixedSize(24, 24);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    items_ << entry(QStringLiteral("home"), QStringLiteral("home"), QStringLiteral("首页"), NavButton::Rail, this)
           << entry(QStringLiteral("build"), QStringLiteral("build"), QStringLiteral("工具箱"), NavButton::Rail, this)
           << entry(QStringLiteral("receipt_long"), QStringLiteral("receipt_long"), QStringLiteral("日志"), NavButton::Rail, this)
           << entry(QStringLiteral("settings"), QStringLiteral("settings"), QStringLiteral("设置"), NavButton::Rail, this)
           << entry(QStringLiteral("info_outline"), QStringLiteral("info"), QStringLiteral("关于"), NavButton::Rail, this);
    for (int i = 0; i < items_.size(); ++i) {
        // The stretch before index 3 pushes settings and about to the bottom of the rail while the
        // first three stay under the icon.
        if (i == 3) layout->addStretch(1);
        layout->addWidget(items_[i]);
        connect(items_[i], &NavButton::clicked, this, [this, i] { emit pageRequested(i); });
    }
    setCurrentPage(0);
}

void RailBar::setCurrentPage(int page)
{
    for (int i = 0; i < items_.size(); ++i) items_[i]->setSelected(i == page);
}

void RailBar::paintEvent(QPaintEvent*) { paintPanel(this); }

DrawerContent::DrawerContent(bool mobile, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(2);
    layout->addWidget(new DrawerHeader(this));
    auto* list = new QVBoxLayout();
    list->setContentsMargins(12, 4, 12, 0);
    list->setSpacing(2);
    if (mobile) {
        auto* caption = new QLabel(QStringLiteral("主题"), this);
        caption->setProperty("muted", true);
        caption->setContentsMargins(16, 8, 0, 4);
        list->addWidget(caption);
        const QList<std::pair<AppThemeMode, QString>> modes = {
            {AppThemeMode::system, QStringLiteral("自动")},
            {AppThemeMode::light, QStringLiteral("浅色")},
            {AppThemeMode::dark, QStringLiteral("深色")}};
        const QStringList glyphs = {QStringLiteral("brightness_auto"), QStringLiteral("light_mode"), QStringLiteral("dark_mode")};
        for (int i = 0; i < modes.size(); ++i) {
            auto* b = new NavButton(glyphs[i], modes[i].second, NavButton::Row, this);
            const AppThemeMode mode = modes[i].first;
            // A click only writes the setting; the highlight moves when SettingsController emits
            // changed and syncTheme runs.
            connect(b, &NavButton::clicked, this, [mode] { SettingsController::instance().setThemeMode(mode); });
            themeOptions_ << b;
            list->addWidget(b);
        }
        list->addSpacing(8);
        list->addWidget(divider(this));
        list->addSpacing(8);
        connect(&SettingsController::instance(), &SettingsController::changed, this, &DrawerContent::syncTheme);
        // Initial sync highlights the stored mode before any change signal arrives.
        syncTheme();
    }
    // entries_ holds settings then about; setCurrentPage reads them by these fixed positions.
    entries_ << entry(QStringLiteral("settings"), QStringLiteral("settings"), QStringLiteral("设置"), NavButton::Row, this)
             << entry(QStringLiteral("info_outline"), QStringLiteral("info"), QStringLiteral("关于"), NavButton::Row, this);
    connect(entries_[0], &NavButton::clicked, this, [this] { emit pageRequested(ShellPage::settings); });
    connect(entries_[1], &NavButton::clicked, this, [this] { emit pageRequested(ShellPage::about); });
    for (NavButton* b : entries_) list->addWidget(b);
    layout->addLayout(list);
    layout->addStretch(1);
}

void DrawerContent::setCurrentPage(int page)
{
    // Every other page, including the three main ones, clears both entries.
    entries_[0]->setSelected(page == ShellPage::settings);
    entries_[1]->setSelected(page == ShellPage::about);
}

void DrawerContent::syncTheme()
{
    const int current = int(SettingsController::instance().themeMode());
    // Option i is highlighted when i equals the integer value of the stored mode, so the modes
    // list above must follow the enum's value order; in a non-mobile drawer themeOptions_ is empty
    // and nothing happens.
    for (int i = 0; i < themeOptions_.size(); ++i) themeOptions_[i]->setSelected(i == current);
}

void DrawerContent::paintEvent(QPaintEvent*) { paintPanel(this); }
