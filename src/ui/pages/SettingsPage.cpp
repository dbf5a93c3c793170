/*
 * Builds a scrollable settings page of six titled cards, each row tied to a getter and setter on
 * the SettingsController singleton. The constructor builds every widget once and then calls
 * refresh(), which reads every shown value back from the controller. refresh() runs again on each
 * changed signal from the controller, and is also called directly after setters that the code says
 * do not notify. Switches are kept in switches_ with their getter so refresh() can reset them with
 * signals blocked. Dialogs are created on demand and delete themselves once closed. Proxy
 * diagnostics keep their state in running_, expanded_, results_, lastRun_ and runId_, and
 * rebuildDiagnostics() redraws that whole section from this state.
 */
#include "ui/pages/SettingsPage.h"
#include "ui/kit/Surfaces.h"
#include "controller/SettingsController.h"
#include "core/AppTheme.h"
#include "core/Dimensions.h"
#include "core/Icons.h"
#include "service/ApiManager.h"
#include "service/RemoteConfigService.h"
#include "service/ServiceHosts.h"
#include "service/TaskbarWidgetService.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Snackbar.h"
#include "ui/widgets/ColorCircle.h"
#include "ui/widgets/SettingsTile.h"
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Shorthand for the controller singleton; every getter and setter lambda in this file calls it, so
// none of them has to hold a pointer to the controller.
SettingsController& settings() { return SettingsController::instance(); }

// Icon and title of a section, both in the primary colour.
class SectionHeader : public QWidget {
public:
    // Only stores the icon name and title. The fixed height of 36 px gives every section header
    // the same vertical space, whatever the font.
    SectionHeader(const QString& icon, const QString& title, QWidget* parent) : QWidget(parent), icon_(icon), title_(title)
    {
        setFixedHeight(36);
    }
    QString title() const { return title_; }

protected:
    // Draws the icon glyph centred in a 20 px box at x=4, then the title in a bold copy of the
    // widget font from x=32 to the right edge. The colour is read from the current theme on every
    // paint, so a theme change shows up on the next repaint.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(AppThemes::current().primary);
        p.setFont(Icons::font(18));
        p.drawText(QRect(4, 0, 20, height()), Qt::AlignCenter, Icons::glyph(icon_));
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(32, 0, width() - 32, height()), Qt::AlignVCenter | Qt::AlignLeft, title_);
    }

private:
    QString icon_;
    QString title_;
};

// Returns the card frame and hands its layout back through the out-parameter, which must not be
// null. The "surface" property together with WA_StyledBackground lets the stylesheet paint the
// card background. Zero spacing and zero side margins let tiles stack edge to edge, with 6 px
// above and below.
QFrame* makeCard(QWidget* parent, QVBoxLayout** layout)
{
    auto* card = new QFrame(parent);
    card->setProperty("surface", "card");
    card->setAttribute(Qt::WA_StyledBackground);
    auto* l = new QVBoxLayout(card);
    l->setContentsMargins(0, 6, 0, 6);
    l->setSpacing(0);
    *layout = l;
    return card;
}

// A 1 px horizontal rule coloured from the palette's mid role; the "divider" property is there so
// stylesheets can select it.
QWidget* makeDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: palette(mid); border: none;"));
    line->setProperty("divider", true);
    return line;
}

// Rounds to the nearest whole percent: 0.7 gives 70 and "70%", 0.85 gives "85%". std::lround
// rounds halves away from zero.
QString percentText(double value) { return QString::number(std::lround(value * 100)) + QStringLiteral("%"); }

// Light and dark have their own labels. The system mode breaks out of the switch, and so does any
// value not listed, so both get the follow-system label and the function always returns text.
QString themeModeLabel(AppThemeMode mode)
{
    switch (mode) {
    case AppThemeMode::light: return QStringLiteral("浅色");
    case AppThemeMode::dark: return QStringLiteral("深色");
    case AppThemeMode::system: break;
    }
    return QStringLiteral("跟随系统");
}

// The thresholds match the option values of the font size dialog (0.85, 1.0, 1.15). Anything at or
// below 0.85 counts as small, anything at or above 1.15 as large, and the rest as standard; 0.9,
// for example, shows as standard.
QString fontSizeLabel(double v)
{
    if (v <= 0.85) return QStringLiteral("小");
    if (v >= 1.15) return QStringLiteral("大");
    return QStringLiteral("标准");
}

// Decides which radio is checked in the options dialog. If either side holds a double, both are
// compared as numbers within 1e-6, so a stored 1.15 that differs in its last bits still matches
// the option 1.15, and 10 matches 10.0. Any other pair uses QVariant equality, so the string
// "custom" only matches "custom".
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return std::abs(a.toDouble() - b.toDouble()) < 1e-6;
    return a == b;
}

// A small dialog with a title line and content below it.
QDialog* makeDialog(QWidget* parent, const QString& title, QVBoxLayout** body, int width = 320)
{
    // With WA_DeleteOnClose the dialog is deleted once it closes, so each call builds a fresh
    // dialog, and lambdas that capture its widgets die with it.
    auto* dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    // Using the title as object name lets a dialog be found with findChild by its title.
    dialog->setObjectName(title);
    dialog->setMinimumWidth(width);
    // The returned body layout already holds the heading label; callers append their content below
    // it, with 12 px spacing.
    auto* l = new QVBoxLayout(dialog);
    l->setContentsMargins(24, 20, 24, 16);
    l->setSpacing(12);
    auto* heading = new QLabel(title, dialog);
    heading->setProperty("textStyle", "title");
    l->addWidget(heading);
    *body = l;
    return dialog;
}

// Calls the taskbar widget service's syncWithSettings with its flag set to true. It runs after
// every taskbar widget setting written from this page.
void syncWidgetForced() { TaskbarWidgetService::instance().syncWithSettings(true); }

}  // namespace

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsPage"));
    // The diagnostics runner is a std::function, and runProxyDiagnostics() only calls through it.
    // By default it forwards the optional host, the optional port, the context object and the
    // completion callback to HttpService.
    runner_ = [](const std::optional<QString>& host, const std::optional<int>& port, QObject* context,
                 std::function<void(const QList<ProbeResult>&)> done) {
        HttpService::instance().runProxyDiagnostics(host, port, context, std::move(done));
    };
    // build() must come first, because refresh() dereferences the tile, slider and label pointers
    // that build() creates.
    build();
    refresh();
    // From here on, every change signal from the controller redraws the whole page through
    // refresh().
    connect(&SettingsController::instance(), &SettingsController::changed, this, &SettingsPage::refresh);
}

void SettingsPage::build()
{
    // The outer layout has no margins and holds only the scroll area; the sections go into
    // content_ on the inner widget, whose padding updatePadding() sets.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = makePageScroll(this);
    auto* inner = new QWidget(scroll);
    content_ = new QVBoxLayout(inner);
    content_->setSpacing(8);
    scroll->setWidget(inner);
    outer->addWidget(scroll);

    // A braced list evaluates its elements left to right, so the build methods run in the order
    // shown. Each card is first created as a child of the page.
    const QList<QPair<QPair<QString, QString>, QWidget*>> sections{
        {{QStringLiteral("palette"), QStringLiteral("外观")}, buildAppearance()},
        {{QStringLiteral("wifi"), QStringLiteral("网络")}, buildNetwork()},
        {{QStringLiteral("widgets"), QStringLiteral("工具")}, buildTools()},
        {{QStringLiteral("desktop_windows"), QStringLiteral("桌面")}, buildDesktop()},
        {{QStringLiteral("dashboard"), QStringLiteral("任务栏小组件")}, buildWidget()},
        {{QStringLiteral("storage"), QStringLiteral("维护")}, buildMaintenance()},
    };
    // The 12 px gap goes only between sections, not above the first one.
    bool first = true;
    for (const auto& s : sections) {
        if (!first) content_->addSpacing(12);
        first = false;
        content_->addWidget(new SectionHeader(s.first.first, s.first.second, inner));
        // Moves each card from the page into the scrolled inner widget so it scrolls with the
        // headers.
        s.second->setParent(inner);
        content_->addWidget(s.second);
    }
    // The stretch keeps the sections at the top when the content is shorter than the viewport.
    content_->addStretch(1);
    // Sets the padding for the width at construction; resizeEvent() keeps it up to date after
    // that.
    updatePadding();
}

QCheckBox* SettingsPage::addSwitch(QVBoxLayout* card, const QString& objectName, const QString& title,
                                   const QString& subtitle, std::function<bool()> get, std::function<void(bool)> set)
{
    // The tile and checkbox get no parent here; adding the tile to the card layout reparents it
    // into the card.
    auto* tile = new SettingsTile(QString(), title);
    tile->setObjectName(QStringLiteral("row_") + objectName);
    tile->setSubtitle(subtitle);
    auto* box = new QCheckBox();
    // The prefixes "row_" and "switch_" make each row and box findable by name; refresh() looks up
    // "row_pitchBlack" this way.
    box->setObjectName(QStringLiteral("switch_") + objectName);
    box->setProperty("switch", true);
    box->setAccessibleName(title);
    box->setCursor(Qt::PointingHandCursor);
    tile->setTrailing(box);
    // A click anywhere on the row presses the checkbox, but only while it is enabled. A disabled
    // switch, such as pure black in light mode, therefore also ignores clicks on its row.
    tile->setAction([box] {
        if (box->isEnabled()) box->click();
    });
    // Only clicked is connected, and clicked comes from user action, not from setChecked. So when
    // refresh() sets the box, nothing is written back to the controller.
    connect(box, &QCheckBox::clicked, this, [set = std::move(set)](bool on) { set(on); });
    // The getter is kept so refresh() can set the box from the stored value each time.
    switches_.append({box, std::move(get)});
    card->addWidget(tile);
    return box;
}

// A tappable row with a chevron that runs the action when activated. It is returned so refresh()
// can keep its subtitle in sync with the setting.
SettingsTile* SettingsPage::addTap(QVBoxLayout* card, const QString& objectName, const QString& icon,
                                   const QString& title, std::function<void()> action)
{
    auto* tile = new SettingsTile(icon, title);
    tile->setObjectName(QStringLiteral("row_") + objectName);
    tile->setChevron(true);
    tile->setAction(std::move(action));
    card->addWidget(tile);
    return tile;
}

QWidget* SettingsPage::buildAppearance()
{
    QVBoxLayout* card = nullptr;
    QFrame* frame = makeCard(this, &card);
    // The subtitle of this tile shows the current mode and is filled in by refresh().
    themeTile_ = addTap(card, QStringLiteral("themeMode"), QString(), QStringLiteral("主题模式"), [this] { showThemeDialog(); });
    // The getter and setter read and write the controller directly. refresh() enables this switch
    // only when the theme mode is not light.
    pitchBlack_ = addSwitch(card, QStringLiteral("pitchBlack"), QStringLiteral("纯黑背景"), QStringLiteral("仅在深色主题下生效"),
                            [] { return settings().pitchBlack(); }, [](bool v) { settings().setPitchBlack(v); });

    auto* seedTile = new SettingsTile(QString(), QStringLiteral("主题颜色"));
    seedTile->setObjectName(QStringLiteral("row_seedColor"));
    seedTile->setSubtitle(QStringLiteral("用于主按钮、高亮和状态颜色"));
    // The swatch starts with the current seed colour. It lets mouse events pass through, so a
    // click on it reaches the tile and opens the colour dialog.
    seedSwatch_ = new ColorCircle(settings().seedColor(), 28, 0, 0, false);
    seedSwatch_->setAttribute(Qt::WA_TransparentForMouseEvents);
    seedTile->setTrailing(seedSwatch_);
    seedTile->setAction([this] { showSeedDialog(); });
    card->addWidget(seedTile);

    // Card opacity 0.3 .. 1.0 in steps of 0.1 (slider units: tenths).
    auto* sliderRow = new QWidget(frame);
    auto* sl = new QVBoxLayout(sliderRow);
    sl->setContentsMargins(16, 8, 16, 8);
    auto* top = new QHBoxLayout();
    auto* label = new QLabel(QStringLiteral("卡片透明度"), sliderRow);
    label->setProperty("textStyle", "body");
    cardValue_ = new QLabel(sliderRow);
    cardValue_->setObjectName(QStringLiteral("cardOpacityValue"));
    cardValue_->setProperty("textStyle", "secondary");
    top->addWidget(label);
    top->addStretch(1);
    top->addWidget(cardValue_);
    sl->addLayout(top);
    cardSlider_ = new QSlider(Qt::Horizontal, sliderRow);
    cardSlider_->setObjectName(QStringLiteral("cardOpacitySlider"));
    // Slider units are tenths, so a value v means an opacity of v/10: 3 is 0.3, 10 is 1.0, and 7
    // shows as "70%".
    cardSlider_->setRange(3, 10);
    cardSlider_->setPageStep(1);
    // The label follows every move. The controller is written only when the new value differs by
    // more than 1e-6, so setting the slider to the value already stored writes nothing.
    connect(cardSlider_, &QSlider::valueChanged, this, [this](int v) {
        cardValue_->setText(percentText(v / 10.0));
        if (std::abs(settings().cardOpacity() - v / 10.0) > 1e-6) settings().setCardOpacity(v / 10.0);
    });
    sl->addWidget(cardSlider_);
    card->addWidget(sliderRow);

    addSwitch(card, QStringLiteral("animations"), QStringLiteral("界面动画"), QStringLiteral("关闭后减少页面切换和实时组件动画"),
              [] { return settings().animationsEnabled(); }, [](bool v) { settings().setAnimationsEnabled(v); });
    // Opens a three-choice dialog. The chosen double goes through setFontSize, and the subtitle
    // later shows it through fontSizeLabel().
    fontTile_ = addTap(card, QStringLiteral("fontSize"), QString(), QStringLiteral("字体大小"), [this] {
        showOptionsDialog(QStringLiteral("字体大小"), settings().fontSize(),
                          [](const QVariant& v) { settings().setFontSize(v.toDouble()); },
                          {{QStringLiteral("小"), 0.85}, {QStringLiteral("标准"), 1.0}, {QStringLiteral("大"), 1.15}});
    });
    return frame;
}

QWidget* SettingsPage::buildNetwork()
{
    QVBoxLayout* card = nullptr;
    QFrame* frame = makeCard(this, &card);
    // Turning the proxy on or off applies the new proxy settings to HttpService at once. Turning
    // it off also clears any diagnostics, so results from a proxy run do not stay on screen.
    addSwitch(card, QStringLiteral("proxyEnabled"), QStringLiteral("启用代理"), QStringLiteral("用于更新、数据抓取和联网工具"),
              [] { return settings().proxyEnabled(); },
              [this](bool v) {
                  settings().setProxyEnabled(v);
                  HttpService::instance().applyProxySettings();
                  if (!v) clearDiagnostics();
              });
    // Groups the mode, address, port warning, timeout and diagnostics rows, so refresh() can hide
    // all of them together while the proxy is off.
    proxyRows_ = new QWidget(frame);
    auto* rows = new QVBoxLayout(proxyRows_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The mode is stored as the string "system" or "custom" and applied to HttpService right away.
    // refresh() treats anything other than "custom" as the system proxy.
    proxyModeTile_ = addTap(rows, QStringLiteral("proxyMode"), QString(), QStringLiteral("代理模式"), [this] {
        showOptionsDialog(QStringLiteral("代理模式"), settings().proxyMode(),
                          [](const QVariant& v) {
                              settings().setProxyMode(v.toString());
                              HttpService::instance().applyProxySettings();
                          },
                          {{QStringLiteral("系统代理"), QStringLiteral("system")},
                           {QStringLiteral("自定义代理"), QStringLiteral("custom")}});
    });
    // Opens the host and port editor. refresh() shows this row only in custom mode.
    proxyAddressTile_ = addTap(rows, QStringLiteral("proxyAddress"), QString(), QStringLiteral("代理地址"),
                               [this] { showProxyEditor(); });
    // A stored port outside 1..65535 cannot be used: the HTTP layer connects
    // directly, and the page says so instead of staying silent.
    proxyPortWarning_ = new QLabel(QStringLiteral("代理端口无效，已使用直连"), proxyRows_);
    // Visibility is decided in refresh(): custom mode, a host that is not blank, and a port
    // outside 1..65535.
    proxyPortWarning_->setObjectName(QStringLiteral("proxyPortWarning"));
    proxyPortWarning_->setProperty("textStyle", "error");
    proxyPortWarning_->setContentsMargins(16, 0, 16, 8);
    rows->addWidget(proxyPortWarning_);
    // Timeouts are whole seconds stored as ints; the current one is found by plain QVariant
    // equality.
    timeoutTile_ = addTap(rows, QStringLiteral("proxyTimeout"), QString(), QStringLiteral("测试超时"), [this] {
        showOptionsDialog(QStringLiteral("测试超时"), settings().proxyTestTimeoutSeconds(),
                          [](const QVariant& v) { settings().setProxyTestTimeoutSeconds(v.toInt()); },
                          {{QStringLiteral("3 秒"), 3}, {QStringLiteral("6 秒"), 6}, {QStringLiteral("10 秒"), 10},
                           {QStringLiteral("15 秒"), 15}});
    });
    // The diagnostics block sits inside proxyRows_, so it is hidden together with the other proxy
    // rows.
    rows->addWidget(buildDiagnostics(proxyRows_));
    card->addWidget(proxyRows_);
    return frame;
}

QWidget* SettingsPage::buildDiagnostics(QWidget* parent)
{
    // A header tile that toggles expanded_, above a body with a last-run caption, a run button and
    // a results area. The body starts hidden.
    auto* box = new QWidget(parent);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    diagHeader_ = new SettingsTile(QStringLiteral("public"), QStringLiteral("代理诊断"), box);
    diagHeader_->setObjectName(QStringLiteral("row_proxyDiagnostics"));
    auto* arrow = new GlyphLabel(QStringLiteral("expand_more"), 22, Tone::onSurfaceVariant);
    arrow->setObjectName(QStringLiteral("diagArrow"));
    diagHeader_->setTrailing(arrow);
    // The header only flips expanded_. rebuildDiagnostics() then shows or hides the body and swaps
    // the arrow glyph.
    diagHeader_->setAction([this] { setDiagnosticsExpanded(!expanded_); });
    l->addWidget(diagHeader_);

    diagBody_ = new QWidget(box);
    diagBody_->setObjectName(QStringLiteral("diagnosticsBody"));
    auto* b = new QVBoxLayout(diagBody_);
    b->setContentsMargins(16, 4, 16, 12);
    b->setSpacing(10);
    auto* line = new QHBoxLayout();
    diagLastRun_ = new QLabel(diagBody_);
    diagLastRun_->setObjectName(QStringLiteral("diagLastRun"));
    diagLastRun_->setProperty("textStyle", "caption");
    diagButton_ = new QPushButton(diagBody_);
    diagButton_->setObjectName(QStringLiteral("diagButton"));
    diagButton_->setCursor(Qt::PointingHandCursor);
    // While a run is in progress the button is disabled. runProxyDiagnostics() also ignores calls
    // while running_ is set.
    connect(diagButton_, &QPushButton::clicked, this, &SettingsPage::runProxyDiagnostics);
    // Goes from 0 to 360 over 900 ms and loops without end (a loop count of -1). Each value tick
    // redraws the button's arc, but only while running_ is set.
    spinner_ = new QVariantAnimation(this);
    spinner_->setStartValue(0);
    spinner_->setEndValue(360);
    spinner_->setDuration(900);
    spinner_->setLoopCount(-1);
    connect(spinner_, &QVariantAnimation::valueChanged, this, [this] {
        if (running_) updateDiagButtonIcon();
    });
    line->addWidget(diagLastRun_, 1);
    line->addWidget(diagButton_);
    b->addLayout(line);
    diagResults_ = new QWidget(diagBody_);
    diagResults_->setObjectName(QStringLiteral("diagResults"));
    // The layout created here installs itself on diagResults_; rebuildDiagnostics() takes it back
    // with layout() and casts it to QVBoxLayout.
    new QVBoxLayout(diagResults_);
    diagResults_->layout()->setContentsMargins(0, 0, 0, 0);
    b->addWidget(diagResults_);
    l->addWidget(diagBody_);
    diagBody_->hide();
    // Fills in the initial texts: the hint in the header subtitle, "not tested yet", and the
    // empty-results hint.
    rebuildDiagnostics();
    return box;
}

QWidget* SettingsPage::buildTools()
{
    QVBoxLayout* card = nullptr;
    QFrame* frame = makeCard(this, &card);
    // No dialog: a tap flips the mode between "grid" and "list". Any stored value other than
    // "grid" becomes "grid".
    displayModeTile_ = addTap(card, QStringLiteral("toolDisplayMode"), QString(), QStringLiteral("工具显示模式"), [] {
        settings().setToolDisplayMode(settings().toolDisplayMode() == QLatin1String("grid") ? QStringLiteral("list")
                                                                                             : QStringLiteral("grid"));
    });
    // Intervals are stored as whole minutes; refresh() shows the number followed by the minutes
    // unit.
    refreshTile_ = addTap(card, QStringLiteral("dataRefresh"), QString(), QStringLiteral("默认数据刷新间隔"), [this] {
        showOptionsDialog(QStringLiteral("默认数据刷新间隔"), settings().dataRefreshInterval(),
                          [](const QVariant& v) { settings().setDataRefreshInterval(v.toInt()); },
                          {{QStringLiteral("10 分钟"), 10}, {QStringLiteral("15 分钟"), 15}, {QStringLiteral("30 分钟"), 30},
                           {QStringLiteral("60 分钟"), 60}});
    });
    return frame;
}

QWidget* SettingsPage::buildDesktop()
{
    QVBoxLayout* card = nullptr;
    QFrame* frame = makeCard(this, &card);
    // Four plain switches; each writes its controller setter and does nothing more.
    addSwitch(card, QStringLiteral("desktopTitlebar"), QStringLiteral("自定义标题栏"), QStringLiteral("关闭后恢复系统原生标题栏"),
              [] { return settings().desktopTitlebar(); }, [](bool v) { settings().setDesktopTitlebar(v); });
    addSwitch(card, QStringLiteral("restoreWindow"), QStringLiteral("恢复上次窗口位置"),
              QStringLiteral("下次启动时恢复窗口大小、位置和最大化状态"), [] { return settings().restoreWindowPosition(); },
              [](bool v) { settings().setRestoreWindowPosition(v); });
    addSwitch(card, QStringLiteral("minimizeToTray"), QStringLiteral("关闭时最小化到托盘"), QString(),
              [] { return settings().minimizeToTray(); }, [](bool v) { settings().setMinimizeToTray(v); });
    addSwitch(card, QStringLiteral("autoStart"), QStringLiteral("开机自启"), QStringLiteral("桌面平台使用系统启动项"),
              [] { return settings().autoStart(); }, [](bool v) { settings().setAutoStart(v); });
    return frame;
}

QWidget* SettingsPage::buildWidget()
{
    QVBoxLayout* card = nullptr;
    QFrame* frame = makeCard(this, &card);
    // Builds a switch from a pair of pointers to member functions. Its setter writes the
    // controller and then forces a taskbar widget sync, so every option in this card reaches the
    // widget right away. The card pointer is captured by value.
    auto widgetSwitch = [this, card](const QString& name, const QString& title, const QString& subtitle,
                                     bool (SettingsController::*get)() const, void (SettingsController::*set)(bool)) {
        addSwitch(card, name, title, subtitle, [get] { return (settings().*get)(); },
                  [set](bool v) {
                      (settings().*set)(v);
                      syncWidgetForced();
                  });
    };
    widgetSwitch(QStringLiteral("widgetEnabled"), QStringLiteral("启用小组件"), QStringLiteral("在任务栏附近显示实时状态浮窗"),
                 &SettingsController::taskbarWidgetEnabled, &SettingsController::setTaskbarWidgetEnabled);
    widgetSwitch(QStringLiteral("widgetCompact"), QStringLiteral("紧凑模式"), QStringLiteral("压缩小组件宽高，适合更窄的显示区域"),
                 &SettingsController::taskbarWidgetCompact, &SettingsController::setTaskbarWidgetCompact);
    widgetSwitch(QStringLiteral("widgetOnTop"), QStringLiteral("窗口置顶"), QStringLiteral("保持小组件显示在其他窗口之上"),
                 &SettingsController::taskbarWidgetAlwaysOnTop, &SettingsController::setTaskbarWidgetAlwaysOnTop);
    widgetSwitch(QStringLiteral("widgetClickThrough"), QStringLiteral("点击穿透"), QStringLiteral("不拦截下方任务栏和桌面的鼠标操作"),
                 &SettingsController::taskbarWidgetClickThrough, &SettingsController::setTaskbarWidgetClickThrough);
    widgetSwitch(QStringLiteral("widgetLabels"), QStringLiteral("显示标签"), QStringLiteral("显示下载、上传、温度、风扇等文字标签"),
                 &SettingsController::taskbarWidgetShowLabels, &SettingsController::setTaskbarWidgetShowLabels);
    // The sampling interval is stored in whole seconds. Its setter does not force a widget sync,
    // unlike the switches above.
    sampleTile_ = addTap(card, QStringLiteral("widgetRefresh"), QString(), QStringLiteral("采样间隔"), [this] {
        showOptionsDialog(QStringLiteral("采样间隔"), settings().taskbarWidgetRefreshSeconds(),
                          [](const QVariant& v) { settings().setTaskbarWidgetRefreshSeconds(v.toInt()); },
                          {{QStringLiteral("1 秒"), 1}, {QStringLiteral("2 秒"), 2}, {QStringLiteral("5 秒"), 5}});
    });

    // Widget opacity 0.70 .. 1.00 in steps of 0.05 (slider units: twentieths).
    auto* sliderRow = new QWidget(frame);
    auto* sl = new QVBoxLayout(sliderRow);
    sl->setContentsMargins(16, 8, 16, 8);
    auto* top = new QHBoxLayout();
    auto* label = new QLabel(QStringLiteral("窗口透明度"), sliderRow);
    label->setProperty("textStyle", "body");
    widgetValue_ = new QLabel(sliderRow);
    widgetValue_->setObjectName(QStringLiteral("widgetOpacityValue"));
    widgetValue_->setProperty("textStyle", "secondary");
    top->addWidget(label);
    top->addStretch(1);
    top->addWidget(widgetValue_);
    sl->addLayout(top);
    widgetSlider_ = new QSlider(Qt::Horizontal, sliderRow);
    widgetSlider_->setObjectName(QStringLiteral("widgetOpacitySlider"));
    // Slider units are twentieths, so a value v means an opacity of v/20: 14 is 0.70, 20 is 1.00,
    // and 17 gives 0.85, shown as "85%".
    widgetSlider_->setRange(14, 20);
    widgetSlider_->setPageStep(1);
    // Same pattern as the card slider: the label always follows, and the controller is written
    // only on a real change.
    connect(widgetSlider_, &QSlider::valueChanged, this, [this](int v) {
        widgetValue_->setText(percentText(v / 20.0));
        if (std::abs(settings().taskbarWidgetOpacity() - v / 20.0) > 1e-6) settings().setTaskbarWidgetOpacity(v / 20.0);
    });
    // Any change (drag, groove click, keys, wheel) restarts the widget process
    // once, when the value has settled: at the release of a drag, or after a
    // short pause otherwise.
    opacitySettle_ = new QTimer(this);
    // Single-shot, so a burst of key presses or wheel steps starts the timer again and again, and
    // only the last one syncs, kOpacitySettleMs after it.
    opacitySettle_->setSingleShot(true);
    opacitySettle_->setInterval(kOpacitySettleMs);
    // When the timer fires while the handle is still held, it does nothing; the release handler
    // does the sync instead.
    connect(opacitySettle_, &QTimer::timeout, this, [this] {
        if (widgetSlider_->isSliderDown()) return;  // the release will do it
        opacityPending_ = false;
        syncWidgetForced();
    });
    // Every value change marks a sync as pending. The timer starts only when the handle is not
    // held, so during a drag the sync waits for the release. refresh() sets this slider with
    // signals blocked, so it never sets the pending flag.
    connect(widgetSlider_, &QSlider::valueChanged, this, [this] {
        opacityPending_ = true;
        if (!widgetSlider_->isSliderDown()) opacitySettle_->start();
    });
    // Stopping the timer first means the same change cannot sync twice. Pressing and releasing the
    // handle without moving it leaves nothing pending, so no sync happens.
    connect(widgetSlider_, &QSlider::sliderReleased, this, [this] {
        opacitySettle_->stop();
        if (!opacityPending_) return;
        opacityPending_ = false;
        syncWidgetForced();
    });
    sl->addWidget(widgetSlider_);
    card->addWidget(sliderRow);

    // A rule and a caption separate the display options above from the per-metric switches below.
    card->addWidget(makeDivider(frame));
    auto* sub = new QLabel(QStringLiteral("显示指标"), frame);
    sub->setProperty("textStyle", "caption");
    sub->setContentsMargins(16, 10, 16, 2);
    card->addWidget(sub);
    // Each metric switch forces a widget sync as well, through the same helper.
    widgetSwitch(QStringLiteral("widgetDownload"), QStringLiteral("下载速度"), QString(),
                 &SettingsController::taskbarWidgetShowDownload, &SettingsController::setTaskbarWidgetShowDownload);
    widgetSwitch(QStringLiteral("widgetUpload"), QStringLiteral("上传速度"), QString(),
                 &SettingsController::taskbarWidgetShowUpload, &SettingsController::setTaskbarWidgetShowUpload);
    widgetSwitch(QStringLiteral("widgetCpuUsage"), QStringLiteral("CPU 占用"), QString(),
                 &SettingsController::taskbarWidgetShowCpuUsage, &SettingsController::setTaskbarWidgetShowCpuUsage);
    widgetSwitch(QStringLiteral("widgetCpuTemp"), QStringLiteral("CPU 温度"), QStringLiteral("系统未暴露温度传感器时显示 --"),
                 &SettingsController::taskbarWidgetShowCpuTemp, &SettingsController::setTaskbarWidgetShowCpuTemp);
    widgetSwitch(QStringLiteral("widgetFan"), QStringLiteral("风扇转速"), QStringLiteral("需要系统或监控驱动提供传感器数据"),
                 &SettingsController::taskbarWidgetShowFanSpeed, &SettingsController::setTaskbarWidgetShowFanSpeed);
    return frame;
}

QWidget* SettingsPage::buildMaintenance()
{
    QVBoxLayout* card = nullptr;
    QFrame* frame = makeCard(this, &card);
    // Nothing is cleared until the confirm dialog's OK button is pressed. Then the controller
    // clears its cache and a snackbar reports it for 4000.
    auto* cacheTile = addTap(card, QStringLiteral("clearCache"), QString(), QStringLiteral("清理远程配置缓存"), [this] {
        confirm(QStringLiteral("确定清理远程配置缓存吗？"), [this] {
            settings().clearCache();
            Snackbar::show(this, QStringLiteral("缓存已清理"), 4000);
        });
    });
    cacheTile->setSubtitle(QStringLiteral("只清理远程获取的配置，不影响本地设置"));
    // Same confirm-then-clear pattern for the recent-tools list.
    auto* recentTile = addTap(card, QStringLiteral("clearRecent"), QString(), QStringLiteral("清理最近使用"), [this] {
        confirm(QStringLiteral("确定清理最近使用记录吗？"), [this] {
            settings().clearRecentTools();
            Snackbar::show(this, QStringLiteral("最近使用已清理"), 4000);
        });
    });
    recentTile->setSubtitle(QStringLiteral("移除应用内最近打开的工具记录"));
    // A value of 0 stands for keeping every entry; refresh() shows the keep-all label for 0
    // instead of a count.
    retentionTile_ = addTap(card, QStringLiteral("logRetention"), QString(), QStringLiteral("日志保留数量"), [this] {
        showOptionsDialog(QStringLiteral("日志保留数量"), settings().logRetentionCount(),
                          [](const QVariant& v) { settings().setLogRetentionCount(v.toInt()); },
                          {{QStringLiteral("100 条"), 100}, {QStringLiteral("300 条"), 300}, {QStringLiteral("500 条"), 500},
                           {QStringLiteral("1000 条"), 1000}, {QStringLiteral("全部保留"), 0}});
    });
    addSwitch(card, QStringLiteral("updateNotification"), QStringLiteral("更新通知"), QStringLiteral("发现新版本时弹出提示"),
              [] { return settings().updateNotification(); }, [](bool v) { settings().setUpdateNotification(v); });
    // Opens the two-field address editor. The subtitle is the summary built by
    // serviceHostsSummary().
    serviceHostsTile_ = addTap(card, QStringLiteral("serviceHosts"), QString(), QStringLiteral("服务地址"),
                               [this] { showServiceHostsEditor(); });
    return frame;
}

void SettingsPage::refresh()
{
    // Every shown value is read again from the controller, so this can run any number of times and
    // in any state.
    const SettingsController& s = settings();
    for (const SwitchBinding& b : switches_) {
        // Blocking signals stops setChecked from emitting anything while the box is set from the
        // getter.
        const QSignalBlocker block(b.box);
        b.box->setChecked(b.get());
    }
    // Pure black is offered in dark and system modes only; in light mode both the box and its row
    // are disabled.
    const bool pitchAllowed = s.themeMode() != AppThemeMode::light;
    pitchBlack_->setEnabled(pitchAllowed);
    if (auto* row = findChild<SettingsTile*>(QStringLiteral("row_pitchBlack"))) row->setEnabled(pitchAllowed);
    themeTile_->setSubtitle(themeModeLabel(s.themeMode()));
    fontTile_->setSubtitle(fontSizeLabel(s.fontSize()));
    // The swatch is not recoloured but replaced: a new circle is built only when the ARGB value
    // differs, and it takes the old one's place in the same layout. deleteLater() defers deleting
    // the old circle until control returns to the event loop.
    if (seedSwatch_->argb() != s.seedColor()) {
        auto* old = seedSwatch_;
        seedSwatch_ = new ColorCircle(s.seedColor(), 28, 0, 0, false);
        seedSwatch_->setAttribute(Qt::WA_TransparentForMouseEvents);
        old->parentWidget()->layout()->replaceWidget(old, seedSwatch_);
        old->deleteLater();
    }
    // The slider is not moved while the user holds it, so the handle does not jump under the
    // pointer. It is set with signals blocked, so this does not write the value back.
    if (!cardSlider_->isSliderDown()) {
        const QSignalBlocker block(cardSlider_);
        cardSlider_->setValue(int(std::lround(s.cardOpacity() * 10)));
    }
    // The percentage label always shows the stored value, even while the handle is held.
    cardValue_->setText(percentText(s.cardOpacity()));

    // While the proxy is off, every proxy row, diagnostics included, is hidden.
    proxyRows_->setVisible(s.proxyEnabled());
    const bool custom = s.proxyMode() == QLatin1String("custom");
    proxyModeTile_->setSubtitle(custom ? QStringLiteral("自定义代理") : QStringLiteral("系统代理"));
    proxyAddressTile_->setVisible(custom);
    proxyAddressTile_->setSubtitle(s.proxyHost().isEmpty() ? QStringLiteral("未配置")
                                                           : s.proxyHost() + QLatin1Char(':') + QString::number(s.proxyPort()));
    // Shows the warning for a non-blank host in custom mode with a port such as 0 or 70000.
    // parseProxyPort() never returns such a port, so this only fires for values stored by other
    // code.
    proxyPortWarning_->setVisible(custom && !s.proxyHost().trimmed().isEmpty() &&
                                  (s.proxyPort() < 1 || s.proxyPort() > 65535));
    timeoutTile_->setSubtitle(QString::number(s.proxyTestTimeoutSeconds()) + QStringLiteral(" 秒"));

    displayModeTile_->setSubtitle(s.toolDisplayMode() == QLatin1String("grid") ? QStringLiteral("网格视图")
                                                                                : QStringLiteral("列表视图"));
    refreshTile_->setSubtitle(QString::number(s.dataRefreshInterval()) + QStringLiteral(" 分钟"));
    sampleTile_->setSubtitle(QString::number(s.taskbarWidgetRefreshSeconds()) + QStringLiteral(" 秒"));
    // Same held-handle rule and signal blocking as the card slider. This also keeps refresh() from
    // marking a widget sync as pending.
    if (!widgetSlider_->isSliderDown()) {
        const QSignalBlocker block(widgetSlider_);
        widgetSlider_->setValue(int(std::lround(s.taskbarWidgetOpacity() * 20)));
    }
    widgetValue_->setText(percentText(s.taskbarWidgetOpacity()));
    // 0 shows the keep-all label; any other count is shown with the entries unit, for example "300
    // 条".
    retentionTile_->setSubtitle(s.logRetentionCount() == 0 ? QStringLiteral("全部保留")
                                                           : QString::number(s.logRetentionCount()) + QStringLiteral(" 条"));
    serviceHostsTile_->setSubtitle(serviceHostsSummary());
}

// ---- service addresses -----------------------------------------------------------

QString SettingsPage::serviceHostsSummary()
{
    // Shows the override text when ServiceHosts reports the name as configured, and the
    // not-configured label otherwise.
    auto shown = [](const QString& name) {
        const QString origin = ServiceHosts::overrideOf(name);
        return ServiceHosts::isConfigured(name) ? origin : QStringLiteral("未配置");
    };
    // One line covering both services, the "config" origin first and then "utility_api".
    return QStringLiteral("配置服务器：%1；工具接口：%2")
        .arg(shown(QStringLiteral("config")), shown(QStringLiteral("utility_api")));
}

// Returns an empty string on success. Otherwise it returns the first validation error, prefixed
// with the label of the field that failed.
QString SettingsPage::saveServiceHosts(const QString& configOrigin, const QString& utilityOrigin)
{
    // Both are checked before either is stored: a refused text stores nothing.
    const QList<std::pair<QString, QString>> fields{{QStringLiteral("config"), configOrigin},
                                                    {QStringLiteral("utility_api"), utilityOrigin}};
    for (const auto& [name, text] : fields) {
        // A blank field is not validated; it still goes to setOverride in the second pass.
        if (text.trimmed().isEmpty()) continue;
        const QString error = ServiceHosts::validateOrigin(text, nullptr);
        if (!error.isEmpty())
            return (name == QLatin1String("config") ? QStringLiteral("配置服务器：") : QStringLiteral("工具接口：")) + error;
    }
    // Each field is stored, blank ones included, and ServiceHosts::origin is compared before and
    // after. Only when at least one origin changed are the endpoints reloaded and the remote
    // documents fetched again.
    bool changed = false;
    for (const auto& [name, text] : fields) {
        const QString before = ServiceHosts::origin(name);
        ServiceHosts::setOverride(name, text);
        changed = changed || ServiceHosts::origin(name) != before;
    }
    if (changed) {
        // New addresses: the endpoints move there and are checked, the documents are fetched again.
        ApiManager::instance().reloadEndpoints();
        RemoteConfigService::instance().fetchAll();
    }
    return {};
}

void SettingsPage::showServiceHostsEditor()
{
    QVBoxLayout* body = nullptr;
    // Wider than the default 320 px, to fit an edit field and a reset button on each row.
    QDialog* dialog = makeDialog(this, QStringLiteral("服务地址"), &body, 420);
    auto* hint = new QLabel(QStringLiteral("填写 http 或 https 地址（协议、主机和可选端口），留空使用默认（未配置）。"), dialog);
    hint->setProperty("textStyle", "caption");
    hint->setWordWrap(true);
    body->addWidget(hint);
    auto addField = [dialog, body](const QString& label, const QString& objectName, const QString& name) {
        auto* caption = new QLabel(label, dialog);
        caption->setProperty("textStyle", "caption");
        body->addWidget(caption);
        auto* row = new QHBoxLayout();
        // Each field starts with the current override text for its name.
        auto* edit = new QLineEdit(ServiceHosts::overrideOf(name), dialog);
        edit->setObjectName(objectName);
        edit->setPlaceholderText(QStringLiteral("https://example.com:8443"));
        auto* reset = new QPushButton(QStringLiteral("恢复默认"), dialog);
        reset->setObjectName(objectName + QStringLiteral("Reset"));
        reset->setProperty("variant", "text");
        // Reset only clears the edit field. Nothing is stored until Save goes through
        // saveServiceHosts().
        QObject::connect(reset, &QPushButton::clicked, edit, &QLineEdit::clear);
        row->addWidget(edit, 1);
        row->addWidget(reset);
        body->addLayout(row);
        return edit;
    };
    QLineEdit* config = addField(QStringLiteral("配置服务器"), QStringLiteral("configHostEdit"), QStringLiteral("config"));
    QLineEdit* utility = addField(QStringLiteral("工具接口"), QStringLiteral("utilityHostEdit"), QStringLiteral("utility_api"));
    auto* error = new QLabel(dialog);
    error->setObjectName(QStringLiteral("serviceHostsError"));
    error->setProperty("textStyle", "error");
    error->setWordWrap(true);
    error->hide();
    body->addWidget(error);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("取消"), dialog);
    cancel->setProperty("variant", "text");
    auto* save = new QPushButton(QStringLiteral("保存"), dialog);
    save->setObjectName(QStringLiteral("serviceHostsSave"));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    body->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // On success, refresh() runs first so the summary subtitle shows the new addresses; then the
    // dialog closes and a snackbar confirms the save for 3000.
    connect(save, &QPushButton::clicked, dialog, [this, dialog, config, utility, error] {
        const QString message = saveServiceHosts(config->text(), utility->text());
        if (!message.isEmpty()) {
            error->setText(message);
            error->show();
            return;  // the dialog stays open with what was typed
        }
        refresh();
        dialog->accept();
        Snackbar::show(this, QStringLiteral("服务地址已保存"), 3000);
    });
    dialog->open();
}

// ---- dialogs -----------------------------------------------------------------

void SettingsPage::showOptionsDialog(const QString& title, const QVariant& current,
                                     std::function<void(const QVariant&)> setter, const QList<OptionItem>& options)
{
    QVBoxLayout* body = nullptr;
    // A list of radio buttons and nothing else: there is no OK or Cancel button, and choosing a
    // row applies it and closes the dialog.
    QDialog* dialog = makeDialog(this, title, &body);
    // One radio per option, checked where sameValue() matches the current value. If no option
    // matches, none starts checked.
    for (const OptionItem& option : options) {
        auto* radio = new QRadioButton(option.label, dialog);
        radio->setChecked(sameValue(option.value, current));
        radio->setCursor(Qt::PointingHandCursor);
        radio->setMinimumHeight(36);
        // Clicking the checked row again still chooses it (and closes).
        connect(radio, &QRadioButton::clicked, dialog, [dialog, setter, value = option.value] {
            // Each radio holds its own copy of the setter and of its option's value.
            setter(value);
            dialog->accept();
        });
        body->addWidget(radio);
    }
    dialog->open();
}

void SettingsPage::showThemeDialog()
{
    // The enum is passed as an int so that it compares with the int values of the options; the
    // setter casts the chosen int back to AppThemeMode.
    showOptionsDialog(QStringLiteral("主题模式"), int(settings().themeMode()),
                      [](const QVariant& v) { settings().setThemeMode(AppThemeMode(v.toInt())); },
                      {{QStringLiteral("跟随系统"), int(AppThemeMode::system)},
                       {QStringLiteral("浅色"), int(AppThemeMode::light)},
                       {QStringLiteral("深色"), int(AppThemeMode::dark)}});
}

void SettingsPage::showSeedDialog()
{
    QVBoxLayout* body = nullptr;
    // The colour circles go into a FlowLayout with 12 px spacing, so they wrap to the dialog's
    // width of at least 340 px.
    QDialog* dialog = makeDialog(this, QStringLiteral("主题颜色"), &body, 340);
    auto* grid = new QWidget(dialog);
    auto* flow = new FlowLayout(grid, 12);
    for (quint32 argb : ColorCircle::seedPalette()) {
        auto* circle = new ColorCircle(argb, 42, 3, 22, true, grid);
        // Marks the palette entry equal to the stored seed colour. If none is equal, no circle is
        // marked.
        circle->setSelected(argb == settings().seedColor());
        connect(circle, &ColorCircle::clicked, dialog, [dialog, argb] {
            // Choosing a colour stores it and closes the dialog. The page swatch is replaced on
            // the next refresh().
            settings().setSeedColor(argb);
            dialog->accept();
        });
        flow->addWidget(circle);
    }
    body->addWidget(grid);
    dialog->open();
}

void SettingsPage::confirm(const QString& message, std::function<void()> action)
{
    QVBoxLayout* body = nullptr;
    // A message with Cancel and OK buttons. Cancel rejects the dialog, and only OK runs the
    // action.
    QDialog* dialog = makeDialog(this, QStringLiteral("确认"), &body);
    auto* text = new QLabel(message, dialog);
    text->setWordWrap(true);
    body->addWidget(text);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("取消"), dialog);
    cancel->setProperty("variant", "text");
    auto* ok = new QPushButton(QStringLiteral("确定"), dialog);
    ok->setProperty("variant", "text");
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    body->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The QPointer turns null if the page is destroyed, so the action runs only while the page
    // still exists when OK is pressed.
    QPointer<SettingsPage> self(this);
    connect(ok, &QPushButton::clicked, dialog, [dialog, self, action = std::move(action)] {
        // The dialog is closed before the action runs.
        dialog->accept();
        if (self) action();
    });
    dialog->open();
}

void SettingsPage::showProxyEditor()
{
    QVBoxLayout* body = nullptr;
    QDialog* dialog = makeDialog(this, QStringLiteral("自定义代理"), &body, 360);
    auto* hostLabel = new QLabel(QStringLiteral("主机"), dialog);
    hostLabel->setProperty("textStyle", "caption");
    // Both fields start with the stored host and port.
    auto* host = new QLineEdit(settings().proxyHost(), dialog);
    host->setObjectName(QStringLiteral("proxyHostEdit"));
    host->setPlaceholderText(QStringLiteral("127.0.0.1"));
    auto* portLabel = new QLabel(QStringLiteral("端口"), dialog);
    portLabel->setProperty("textStyle", "caption");
    auto* port = new QLineEdit(QString::number(settings().proxyPort()), dialog);
    port->setObjectName(QStringLiteral("proxyPortEdit"));
    port->setPlaceholderText(QStringLiteral("7890"));
    // Only a hint for input methods; the text is still parsed by parseProxyPort(), which handles
    // anything that is not a number.
    port->setInputMethodHints(Qt::ImhDigitsOnly);
    body->addWidget(hostLabel);
    body->addWidget(host);
    body->addWidget(portLabel);
    body->addWidget(port);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("取消"), dialog);
    cancel->setProperty("variant", "text");
    auto* save = new QPushButton(QStringLiteral("保存"), dialog);
    save->setObjectName(QStringLiteral("proxySave"));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    body->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(save, &QPushButton::clicked, dialog, [this, dialog, host, port] {
        // The host is trimmed before it is stored. The new settings are applied to HttpService
        // before the page refreshes.
        settings().setProxyHost(host->text().trimmed());
        settings().setProxyPort(parseProxyPort(port->text()));
        HttpService::instance().applyProxySettings();
        refresh();  // host and port setters do not notify
        dialog->accept();
    });
    dialog->open();
}

int SettingsPage::parseProxyPort(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are removed before parsing: " 8080 " gives 8080. Text that does not
    // parse, such as "abc", and values out of range, such as 0 or 70000, all give 7890.
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : 7890;
}

// ---- proxy diagnostics --------------------------------------------------------

QString SettingsPage::formatTimestamp(const QDateTime& time)
{
    // Converts to local time and shows month, day, hours, minutes and seconds, without a year, for
    // example "03-07 14:05:09".
    return time.toLocalTime().toString(QStringLiteral("MM-dd HH:mm:ss"));
}

QString SettingsPage::proxySummary(const QList<ProbeResult>& results)
{
    // Counts the successful probes: 8 results with 6 successes read as 8 sites checked, 6
    // succeeded.
    const auto ok = std::count_if(results.begin(), results.end(), [](const ProbeResult& r) { return r.success; });
    return QStringLiteral("共检测 %1 个站点，成功 %2 个").arg(results.size()).arg(ok);
}

QString SettingsPage::probeOutcomeText(const ProbeResult& r)
{
    // A success shows its latency, for example "123 ms". A failure shows its error text if there
    // is one and it is not empty, and the unavailable label otherwise.
    if (r.success) return QString::number(r.latencyMs) + QStringLiteral(" ms");
    if (r.error && !r.error->isEmpty()) return *r.error;
    return QStringLiteral("不可用");
}

void SettingsPage::runProxyDiagnostics()
{
    // A second start while a run is in progress is ignored.
    if (running_) return;
    running_ = true;
    // Each run gets a new id. clearDiagnostics() also raises runId_, so a callback whose id no
    // longer matches belongs to a run that was cleared or replaced.
    const int id = ++runId_;
    // Redraws before starting, so the disabled button, its "testing" text and the spinner appear
    // at once.
    rebuildDiagnostics();
    const SettingsController& s = settings();
    std::optional<QString> host;
    std::optional<int> port;
    // Host and port are passed only in custom mode; in system mode both stay empty optionals.
    if (s.proxyMode() == QLatin1String("custom")) {
        host = s.proxyHost();
        port = s.proxyPort();
    }
    // The page is passed as the context object along with the completion callback.
    runner_(host, port, this, [this, id](const QList<ProbeResult>& results) {
        if (id != runId_) return;  // cleared meanwhile
        results_ = results;
        lastRun_ = QDateTime::currentDateTime();
        running_ = false;
        // Opens the section when results arrive, even if the user collapsed it during the run.
        expanded_ = true;
        rebuildDiagnostics();
    });
}

// The play glyph, or while a run is in progress a small turning arc; both are
// drawn in the current theme's colour (so also after a re-theme).
void SettingsPage::updateDiagButtonIcon()
{
    // The theme is read on every call, so the icon always uses the current colours.
    const AppTheme& t = AppThemes::current();
    if (!running_) {
        diagButton_->setIcon(Icons::icon(QStringLiteral("play_arrow"), t.onPrimary, 18));
        return;
    }
    // Drawn at twice the size, with a device pixel ratio of 2, so the 18x18 logical icon stays
    // sharp on high-density screens.
    const qreal dpr = 2.0;
    QPixmap pm(QSize(18, 18) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Beside the disabled button's muted text: onSurface, a little softened.
    p.setPen(QPen(AppThemes::withAlpha(t.onSurface, 150), 2, Qt::SolidLine, Qt::RoundCap));
    // The angle comes from the spinner only while it runs. With animations off the spinner is
    // stopped, and the arc stays still at angle 0.
    const int angle = spinner_->state() == QAbstractAnimation::Running ? spinner_->currentValue().toInt() : 0;
    // QPainter measures arcs in sixteenths of a degree. Starting at -angle turns the 270° arc
    // clockwise as the spinner value grows.
    p.drawArc(QRectF(3, 3, 12, 12), -angle * 16, 270 * 16);
    p.end();
    QIcon icon;
    // The same pixmap is used for the Disabled mode, because the button is disabled during a run
    // and would otherwise show a greyed version of the arc.
    icon.addPixmap(pm, QIcon::Normal);
    icon.addPixmap(pm, QIcon::Disabled);
    diagButton_->setIcon(icon);
}

bool SettingsPage::diagnosticsSpinnerShown() const
{
    // True only during a run, and only while the button has an icon set.
    return running_ && !diagButton_->icon().isNull();
}

void SettingsPage::changeEvent(QEvent* e)
{
    // On a palette change the icon is drawn again, so its colours follow the new theme; this
    // happens only once the button has been created.
    QWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange && diagButton_) updateDiagButtonIcon();
}

void SettingsPage::setDiagnosticsExpanded(bool expanded)
{
    // Every change to expanded_ goes through a full rebuild of the section.
    expanded_ = expanded;
    rebuildDiagnostics();
}

void SettingsPage::clearDiagnostics()
{
    // Raising runId_ means the callback of a run still in progress is dropped when it arrives. The
    // state goes back to not run and collapsed.
    ++runId_;
    running_ = false;
    expanded_ = false;
    results_.clear();
    lastRun_.reset();
    rebuildDiagnostics();
}

void SettingsPage::rebuildDiagnostics()
{
    // The header subtitle is the hint while there are no results, and the success summary once
    // there are.
    diagHeader_->setSubtitle(results_.isEmpty() ? QStringLiteral("展开后测试国内外主流媒体连通性") : proxySummary(results_));
    if (auto* arrow = diagHeader_->findChild<GlyphLabel*>(QStringLiteral("diagArrow")))
        arrow->setGlyph(expanded_ ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));
    diagBody_->setVisible(expanded_);
    diagLastRun_->setText(lastRun_ ? QStringLiteral("最近测试：") + formatTimestamp(*lastRun_) : QStringLiteral("尚未测试"));
    diagButton_->setText(running_ ? QStringLiteral("测试中") : QStringLiteral("开始测试"));
    diagButton_->setEnabled(!running_);
    updateDiagButtonIcon();
    // The spinner turns only while running with animations enabled; otherwise it is stopped and
    // the arc from updateDiagButtonIcon() stays still.
    if (running_ && settings().animationsEnabled())
        spinner_->start();
    else
        spinner_->stop();

    // Takes out every old row. Widgets are deleted later, after the current event, and each layout
    // item is deleted at once.
    auto* layout = static_cast<QVBoxLayout*>(diagResults_->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    // With no results, the area shows only a hint and the method stops there.
    if (results_.isEmpty()) {
        auto* hint = new QLabel(QStringLiteral("成功会显示延迟，失败会显示错误原因。"), diagResults_);
        hint->setObjectName(QStringLiteral("diagHint"));
        hint->setProperty("surface", "panel");
        hint->setProperty("textStyle", "caption");
        hint->setAttribute(Qt::WA_StyledBackground);
        hint->setContentsMargins(12, 10, 12, 10);
        hint->setWordWrap(true);
        layout->addWidget(hint);
        return;
    }
    // Two fixed groups, each shown as its own panel even when it has no rows. A result whose group
    // matches neither name is not listed.
    for (const QString& group : {QStringLiteral("国内媒体"), QStringLiteral("国际媒体")}) {
        auto* frame = new QFrame(diagResults_);
        frame->setObjectName(QStringLiteral("probeGroup"));
        frame->setProperty("surface", "panel");
        frame->setAttribute(Qt::WA_StyledBackground);
        auto* g = new QVBoxLayout(frame);
        g->setContentsMargins(12, 10, 12, 10);
        g->setSpacing(6);
        auto* title = new QLabel(group, frame);
        title->setProperty("textStyle", "subtitle");
        g->addWidget(title);
        bool first = true;
        for (const ProbeResult& r : results_) {
            if (r.probe.group != group) continue;
            // A divider goes between rows of the same group, never above the first one.
            if (!first) g->addWidget(makeDivider(frame));
            first = false;
            auto* row = new QHBoxLayout();
            row->setSpacing(10);
            auto* mark = new GlyphLabel(r.success ? QStringLiteral("check_circle") : QStringLiteral("error"), 20,
                                        r.success ? Tone::success : Tone::error, frame);
            row->addWidget(mark, 0, Qt::AlignVCenter);
            auto* texts = new QVBoxLayout();
            texts->setSpacing(0);
            auto* name = new QLabel(r.probe.name, frame);
            // Plain text, so names, URLs and error texts from the results are never read as rich
            // text.
            name->setTextFormat(Qt::PlainText);
            auto* url = new QLabel(r.probe.url, frame);
            url->setTextFormat(Qt::PlainText);
            url->setProperty("textStyle", "caption");
            texts->addWidget(name);
            texts->addWidget(url);
            row->addLayout(texts, 1);
            auto* outcome = new QLabel(probeOutcomeText(r), frame);
            outcome->setObjectName(QStringLiteral("probeOutcome"));
            outcome->setTextFormat(Qt::PlainText);
            outcome->setWordWrap(true);
            outcome->setMaximumWidth(150);
            // Short texts stay on one line; long ones wrap within 150 px.
            outcome->setMinimumWidth(std::min(150, outcome->fontMetrics().horizontalAdvance(outcome->text()) + 8));
            // The height is capped at two lines plus 2 px, so a long error cannot make its row
            // grow without limit.
            outcome->setMaximumHeight(outcome->fontMetrics().lineSpacing() * 2 + 2);
            outcome->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A success uses the secondary text style and a failure the error style, matching the
            // check or error glyph beside it.
            outcome->setProperty("textStyle", r.success ? "secondary" : "error");
            row->addWidget(outcome);
            g->addLayout(row);
        }
        layout->addWidget(frame);
    }
}

// ---- layout ---------------------------------------------------------------------

void SettingsPage::updatePadding()
{
    // The padding depends on the width of the top-level window, not of this page, so it follows
    // the size of the window.
    const int width = window() ? window()->width() : this->width();
    // Dimensions::settingsPadding maps that width to the margins of the content.
    content_->setContentsMargins(Dimensions::settingsPadding(width));
}

void SettingsPage::resizeEvent(QResizeEvent* e)
{
    // The padding is recomputed after every resize of the page.
    QWidget::resizeEvent(e);
    updatePadding();
}

void SettingsPage::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // Leaving the page forgets the diagnostics; hiding with the window does not.
    if (!e->spontaneous() && window() && window()->isVisible()) clearDiagnostics();
}
