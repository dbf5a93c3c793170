// The look of the standard widgets: palette, application style sheet and the
// proxy style that paints what a style sheet cannot (check boxes, switches,
// radio buttons) and sets the tooltip delay.
#include "core/AppTheme.h"
#include "core/TovikStyle.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QStandardPaths>
#include <QStyle>
#include <cmath>

namespace AppThemes {
namespace {

QString css(const QColor& c)
{
    // HexRgb drops alpha, so the short form is used only when the alpha is exactly 255 and nothing
    // is lost.
    if (c.alpha() == 255) return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// A state layer: `over` tinted with `layer` at the given opacity (opaque result).
QColor tint(const QColor& over, const QColor& layer, double opacity)
{
    // Opacity becomes alpha by rounding opacity × 255 (0.08 gives 20, 0.12 gives 31 from 30.6),
    // and the translucent layer is then composited over `over`.
    return sourceOver(withAlpha(layer, int(std::lround(opacity * 255))), over);
}

// The same alpha rounding as tint, but the colour stays translucent so the style sheet blends it
// over whatever lies beneath the widget.
QColor translucent(const QColor& c, double opacity) { return withAlpha(c, int(std::lround(opacity * 255))); }

// Item-view and editor background: a step away from the page so lists read as surfaces.
QColor baseColor(const AppTheme& t)
{
    // Three cases: light themes use surfaceContainerLowest, pitch-black dark themes cardColor,
    // other dark themes surfaceContainerLow. styleSheet and palette both call this, so @base and
    // QPalette::Base agree.
    if (t.light) return t.surfaceContainerLowest;
    return t.pitchBlack ? t.cardColor : t.surfaceContainerLow;
}

// A chevron image in the given colour for the style sheet's arrows. Style
// sheets take images only from files, so each colour is drawn once into the
// cache folder (normal and @2x) and reused from then on.
QString chevronFile(bool up, const QColor& color)
{
    // The folder is resolved and created once per process: the cache location when Qt reports one,
    // otherwise a tovik-box folder under the temporary path, with a theme subfolder in both cases.
    static const QString dir = [] {
        QString d = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (d.isEmpty()) d = QDir::tempPath() + QStringLiteral("/tovik-box");
        d += QStringLiteral("/theme");
        QDir().mkpath(d);
        return d;
    }();
    // The name holds the direction and the colour's ARGB in hex, so each colour gets its own pair
    // of files, e.g. an opaque black down arrow is chevron-down-ff000000.png.
    const QString base = QStringLiteral("%1/chevron-%2-%3").arg(dir, up ? QStringLiteral("up") : QStringLiteral("down"),
                                                                QString::number(color.rgba(), 16));
    const QString file = base + QStringLiteral(".png");
    // Only the 1x file is checked: the loop below writes it last, so when it exists the @2x save
    // has already run.
    if (QFile::exists(file)) return file;
    for (int scale : {2, 1}) {
        // The shape is drawn on a 12-unit grid and scaled, so the 2x pass fills 24×24 pixels with
        // the same outline on a transparent background.
        QImage image(12 * scale, 12 * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        // The pen width is in scaled units, so the 2x stroke is 3.4 pixels wide; round caps and
        // joins soften the tip.
        p.setPen(QPen(color, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Up has its tip at y 4 with both ends at y 8. Down is the same shape flipped, with its
        // ends at 4.5 and its tip at 8.5.
        const QPolygonF chevron = up ? QPolygonF{{2.0, 8.0}, {6.0, 4.0}, {10.0, 8.0}}
                                     : QPolygonF{{2.0, 4.5}, {6.0, 8.5}, {10.0, 4.5}};
        p.drawPolyline(chevron);
        p.end();
        // The 2x image is saved under the @2x name next to the 1x file; only the 1x path is
        // returned and placed in the sheet.
        image.save(scale == 2 ? base + QStringLiteral("@2x.png") : file);
    }
    return file;
}

// @name tokens are replaced by the values below in one pass over the template.
constexpr char16_t kTemplate[] = uR"QSS(
QDialog, QMessageBox { background: @dialog; }

QPushButton {
    background: @primary; color: @onPrimary; border: none; border-radius: 20px;
    padding: 10px 24px; min-width: 32px; font-weight: 600;
}
QPushButton:hover { background: @primaryHover; }
QPushButton:pressed { background: @primaryPressed; }
QPushButton[variant="tonal"] { background: @secondaryContainer; color: @onSecondaryContainer; }
QPushButton[variant="tonal"]:hover { background: @tonalHover; }
QPushButton[variant="tonal"]:pressed { background: @tonalPressed; }
QPushButton[variant="outlined"] { background: transparent; color: @primary; border: 1px solid @outline; padding: 9px 23px; }
QPushButton[variant="outlined"]:hover { background: @primary8; }
QPushButton[variant="outlined"]:pressed { background: @primary12; }
QPushButton[variant="text"], QPushButton:flat { background: transparent; color: @primary; padding: 10px 12px; }
QPushButton[variant="text"]:hover, QPushButton:flat:hover { background: @primary8; }
QPushButton[variant="text"]:pressed, QPushButton:flat:pressed { background: @primary12; }
QPushButton[variant="danger"] { background: @error; color: @onError; }
QPushButton[variant="danger"]:hover { background: @errorHover; }
QPushButton:disabled, QPushButton[variant="tonal"]:disabled, QPushButton[variant="danger"]:disabled {
    background: @disabledContainer; color: @disabledContent;
}
QPushButton[variant="outlined"]:disabled { background: transparent; color: @disabledContent; border-color: @disabledContainer; }
QPushButton[variant="text"]:disabled, QPushButton:flat:disabled { background: transparent; color: @disabledContent; }
QPushButton::menu-indicator { subcontrol-origin: padding; subcontrol-position: center right; right: -12px; }

QToolButton {
    background: transparent; color: @onSurfaceVariant; border: none; border-radius: 18px; padding: 8px;
    min-width: 24px; min-height: 24px;
}
QToolButton[round="true"] { border-radius: 18px; padding: 0px; }
QToolButton:hover { background: @onSurface8; }
QToolButton:pressed { background: @onSurface12; }
QToolButton:checked { background: @secondaryContainer; color: @onSecondaryContainer; }
QToolButton[variant="tonal"] { background: @secondaryContainer; color: @onSecondaryContainer; }
QToolButton[variant="tonal"]:hover { background: @tonalHover; }
QToolButton[variant="filled"] { background: @primary; color: @onPrimary; }
QToolButton[variant="filled"]:hover { background: @primaryHover; }
QToolButton:disabled { color: @disabledContent; }
QToolButton::menu-indicator { image: none; width: 0px; }
QLineEdit QToolButton, QLineEdit QToolButton:hover, QLineEdit QToolButton:pressed {
    background: transparent; padding: 0px; min-width: 0px; min-height: 0px; border-radius: 0px;
}

QLineEdit {
    background: transparent; color: @onSurface; border: 1px solid @outline; border-radius: 8px;
    padding: 17px 11px; selection-background-color: @primary; selection-color: @onPrimary;
}
QLineEdit:hover { border-color: @onSurface; }
QLineEdit:focus { border: 2px solid @primary; padding: 16px 10px; }
QLineEdit:disabled { color: @disabledContent; border-color: @disabledContainer; }
QLineEdit[variant="search"] {
    background: @surfaceContainerHigh; border: none; border-radius: 20px; padding: 8px 16px;
}
QLineEdit[variant="search"]:hover { background: @surfaceContainerHighest; }
QLineEdit[variant="search"]:focus { background: @surfaceContainerHighest; border: none; padding: 8px 16px; }
QLineEdit[compact="true"] {
    background: @surfaceContainerHigh; border: 1px solid transparent; border-radius: 12px; padding: 0px 8px;
}
QLineEdit[compact="true"]:hover { background: @surfaceContainerHighest; border-color: transparent; }
QLineEdit[compact="true"]:focus { background: @surfaceContainerHighest; border: 1px solid @primary; padding: 0px 8px; }
QLineEdit[error="true"], QLineEdit[error="true"]:hover { border-color: @error; }
QLineEdit[error="true"]:focus { border: 2px solid @error; padding: 16px 10px; }

QTextEdit, QPlainTextEdit {
    background: @base; color: @onSurface; border: 1px solid @outlineVariant; border-radius: 12px;
    padding: 6px; selection-background-color: @primary; selection-color: @onPrimary;
}
QTextEdit:hover, QPlainTextEdit:hover { border-color: @outline; }
QTextEdit:focus, QPlainTextEdit:focus { border: 2px solid @primary; padding: 5px; }
QTextEdit:disabled, QPlainTextEdit:disabled { color: @disabledContent; }

QComboBox, QAbstractSpinBox {
    background: transparent; color: @onSurface; border: 1px solid @outline; border-radius: 8px;
    padding: 8px 12px; selection-background-color: @primary; selection-color: @onPrimary;
}
QComboBox:hover, QAbstractSpinBox:hover { border-color: @onSurface; }
QComboBox:focus, QComboBox:on, QAbstractSpinBox:focus { border: 2px solid @primary; padding: 7px 11px; }
QComboBox:disabled, QAbstractSpinBox:disabled { color: @disabledContent; border-color: @disabledContainer; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 24px; border: none; }
QComboBox::down-arrow { image: url(@arrowDown); width: 12px; height: 12px; }
QComboBox::down-arrow:disabled { image: url(@arrowDownDisabled); }
QAbstractSpinBox::up-arrow { image: url(@arrowUp); width: 10px; height: 10px; }
QAbstractSpinBox::down-arrow { image: url(@arrowDown); width: 10px; height: 10px; }
QAbstractSpinBox::up-arrow:disabled, QAbstractSpinBox::up-arrow:off { image: url(@arrowUpDisabled); }
QAbstractSpinBox::down-arrow:disabled, QAbstractSpinBox::down-arrow:off { image: url(@arrowDownDisabled); }
QComboBox QAbstractItemView {
    background: @menu; color: @onSurface; border: 1px solid @outlineVariant; border-radius: 12px; padding: 6px;
    outline: 0; selection-background-color: @secondaryContainer; selection-color: @onSecondaryContainer;
}
QComboBox QAbstractItemView::item { min-height: 34px; padding: 0px 10px; border-radius: 8px; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button {
    subcontrol-origin: border; width: 22px; border: none; background: transparent; margin-right: 4px;
}
QAbstractSpinBox::up-button { subcontrol-position: top right; margin-top: 4px; }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; margin-bottom: 4px; }
QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { background: @onSurface8; border-radius: 6px; }

QCheckBox, QRadioButton { spacing: 10px; color: @onSurface; padding: 2px 0px; }
QCheckBox:disabled, QRadioButton:disabled { color: @disabledContent; }

QSlider { min-height: 24px; }
QSlider::groove:horizontal { height: 4px; border-radius: 2px; background: @secondaryContainer; }
QSlider::sub-page:horizontal { height: 4px; border-radius: 2px; background: @primary; }
QSlider::add-page:horizontal { height: 4px; border-radius: 2px; background: @secondaryContainer; }
QSlider::handle:horizontal { width: 20px; height: 20px; margin: -8px 0px; border-radius: 10px; background: @primary; }
QSlider::groove:vertical { width: 4px; border-radius: 2px; background: @secondaryContainer; }
QSlider::sub-page:vertical { width: 4px; border-radius: 2px; background: @secondaryContainer; }
QSlider::add-page:vertical { width: 4px; border-radius: 2px; background: @primary; }
QSlider::handle:vertical { width: 20px; height: 20px; margin: 0px -8px; border-radius: 10px; background: @primary; }
QSlider::handle:hover, QSlider::handle:focus { background: @primaryHover; border: 3px solid @primary20; }
QSlider::handle:horizontal:hover, QSlider::handle:horizontal:focus { margin: -11px -3px; }
QSlider::handle:vertical:hover, QSlider::handle:vertical:focus { margin: -3px -11px; }
QSlider::sub-page:horizontal:disabled, QSlider::add-page:vertical:disabled, QSlider::handle:disabled { background: @disabledContent; }
QSlider::groove:disabled, QSlider::add-page:horizontal:disabled, QSlider::sub-page:vertical:disabled { background: @disabledContainer; }

QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 1px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 1px 2px; }
QScrollBar::handle { background: @scrollHandle; border-radius: 3px; }
QScrollBar::handle:vertical { min-height: 36px; margin: 0px 2px; }
QScrollBar::handle:horizontal { min-width: 36px; margin: 2px 0px; }
QScrollBar::handle:hover, QScrollBar::handle:pressed { background: @scrollHandleHover; border-radius: 4px; margin: 0px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QAbstractScrollArea::corner { background: transparent; }
QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget#qt_scrollarea_viewport { background: transparent; }

QMenu {
    background: @menu; color: @onSurface; border: 1px solid @outlineVariant; border-radius: 16px; padding: 8px 0px;
}
QMenu::item { padding: 9px 32px 9px 36px; margin: 0px 6px; border-radius: 10px; background: transparent; }
QMenu::item:selected { background: @onSurface8; }
QMenu::item:disabled { color: @disabledContent; }
QMenu::separator { height: 1px; background: @outlineVariant; margin: 6px 14px; }
QMenu::indicator { width: 18px; height: 18px; left: 12px; }
QMenu::icon { left: 12px; }

QToolTip {
    background: @tooltip; color: @onSurface; border: 1px solid @tooltipBorder; border-radius: 10px; padding: 6px 10px;
}

QTabWidget::pane { border: none; border-top: 1px solid @outlineVariant; }
QTabBar { qproperty-drawBase: 0; }
QTabBar::tab {
    background: transparent; color: @onSurfaceVariant; border: none; border-bottom: 3px solid transparent;
    padding: 10px 18px 8px 18px; margin-right: 2px; font-weight: 600; min-width: 40px;
}
QTabBar::tab:hover { background: @onSurface8; color: @onSurface; border-top-left-radius: 8px; border-top-right-radius: 8px; }
QTabBar::tab:selected { color: @primary; border-bottom: 3px solid @primary; }
QTabBar::tab:disabled { color: @disabledContent; }

QProgressBar {
    background: @secondaryContainer; border: none; border-radius: 3px; min-height: 6px; max-height: 6px;
    color: transparent; text-align: center;
}
QProgressBar::chunk { background: @primary; border-radius: 3px; }
QProgressBar[variant="labeled"] {
    min-height: 20px; max-height: 20px; border-radius: 10px; background: @surfaceContainerHighest;
    color: @onSurface; font-size: @fs12; font-weight: 600;
}
QProgressBar[variant="labeled"]::chunk { border-radius: 10px; background: @inversePrimary; }

QAbstractItemView {
    background: @base; alternate-background-color: @altBase; color: @onSurface; border: 1px solid @outlineVariant;
    border-radius: 12px; outline: 0; selection-background-color: @secondaryContainer; selection-color: @onSecondaryContainer;
}
QAbstractItemView:disabled { color: @disabledContent; }
QListView { padding: 4px; }
QListView::item { padding: 8px 10px; border-radius: 8px; }
QListView::item:hover, QTreeView::item:hover { background: @onSurface8; }
QListView::item:selected, QTreeView::item:selected { background: @secondaryContainer; color: @onSecondaryContainer; }
QTreeView::item { padding: 4px 6px; }
QTableView { gridline-color: @gridLine; }
QTableView::item { padding: 4px 8px; }
QTableView::item:selected { background: @secondaryContainer; color: @onSecondaryContainer; }
QHeaderView { background: transparent; border: none; }
QHeaderView::section {
    background: @surfaceContainer; color: @onSurfaceVariant; border: none; border-bottom: 1px solid @outlineVariant;
    padding: 8px 10px; font-weight: 600;
}
QHeaderView::section:horizontal:first { border-top-left-radius: 11px; }
QHeaderView::section:horizontal:last { border-top-right-radius: 11px; }
QTableCornerButton::section { background: @surfaceContainer; border: none; }

QGroupBox {
    border: 1px solid @outlineVariant; border-radius: 12px; margin-top: 22px; padding: 16px 12px 12px 12px;
}
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 14px; padding: 0px 4px; color: @primary; font-weight: 600; }

QSplitter::handle { background: @outlineVariant; }
QSplitter::handle:horizontal { width: 1px; }
QSplitter::handle:vertical { height: 1px; }

QLabel[textStyle="display"] { font-size: @fs32; font-weight: 400; }
QLabel[textStyle="headline"] { font-size: @fs24; font-weight: 400; }
QLabel[textStyle="title"] { font-size: @fs18; font-weight: 600; }
QLabel[textStyle="subtitle"] { font-size: @fs15; font-weight: 600; }
QLabel[textStyle="body"] { font-size: @fs14; }
QLabel[textStyle="secondary"] { color: @onSurfaceVariant; }
QLabel[textStyle="caption"] { font-size: @fs12; color: @onSurfaceVariant; }
QLabel[textStyle="error"] { color: @error; }
QLabel[muted="true"] { color: @onSurfaceVariant; }
QLabel:disabled { color: @disabledContent; }

*[surface="card"] { background: @cardShape; border-radius: 14px; }
*[surface="dialog"] { background: @dialog; border-radius: 24px; }
*[surface="tooltip"] { background: @tooltip; border-radius: 10px; }
*[surface="panel"] { background: @surfaceContainer; border-radius: 12px; }
*[surface="page"] { background: @page; }
*[surface="surface"] { background: @surface; }
)QSS";

}  // namespace

// Fills a value for every @token of the template from the theme, then substitutes them in one
// pass. fontScale affects only the @fsNN sizes, and the first use of a colour writes its chevron
// images to disk.
QString styleSheet(const AppTheme& t, double fontScale)
{
    const QColor white(255, 255, 255);
    QHash<QString, QString> v;
    // 48 entries are filled below (38 colours, 4 arrow paths, 6 font sizes), so 64 slots avoid
    // rehashing.
    v.reserve(64);
    // Colour tokens go through css(), so each colour value is either #rrggbb or an rgba() call.
    auto put = [&](const char* name, const QColor& c) { v.insert(QLatin1String(name), css(c)); };
    put("primary", t.primary);
    put("onPrimary", t.onPrimary);
    // Hover and pressed fills are opaque: the container tinted by its own content colour at 8% and
    // 12% (alpha 20 and 31 before compositing).
    put("primaryHover", tint(t.primary, t.onPrimary, 0.08));
    put("primaryPressed", tint(t.primary, t.onPrimary, 0.12));
    // These tokens stay translucent for hover and pressed backgrounds on transparent buttons, tool
    // buttons, menu items and list rows, so the tint shows over the surface beneath.
    put("primary8", translucent(t.primary, 0.08));
    put("primary12", translucent(t.primary, 0.12));
    put("primary20", translucent(t.primary, 0.20));
    put("inversePrimary", t.inversePrimary);
    put("secondaryContainer", t.secondaryContainer);
    put("onSecondaryContainer", t.onSecondaryContainer);
    put("tonalHover", tint(t.secondaryContainer, t.onSecondaryContainer, 0.08));
    put("tonalPressed", tint(t.secondaryContainer, t.onSecondaryContainer, 0.12));
    put("error", t.error);
    put("onError", t.onError);
    put("errorHover", tint(t.error, t.onError, 0.08));
    put("onSurface", t.onSurface);
    put("onSurfaceVariant", t.onSurfaceVariant);
    put("onSurface8", translucent(t.onSurface, 0.08));
    put("onSurface12", translucent(t.onSurface, 0.12));
    // Disabled containers use onSurface at 12% and disabled content uses it at 38%. Both stay
    // translucent so they follow the surface the widget sits on.
    put("disabledContainer", translucent(t.onSurface, 0.12));
    put("disabledContent", translucent(t.onSurface, 0.38));
    put("outline", t.outline);
    put("outlineVariant", t.outlineVariant);
    // Grid lines and tooltip borders are outlineVariant at 60% opacity, which is alpha 153.
    put("gridLine", translucent(t.outlineVariant, 0.6));
    put("surfaceContainer", t.surfaceContainer);
    put("surfaceContainerHigh", t.surfaceContainerHigh);
    put("surfaceContainerHighest", t.surfaceContainerHighest);
    put("base", baseColor(t));
    // Alternate rows follow palette()'s AlternateBase rule: light themes use surfaceContainerLow,
    // dark themes tint the base 3% toward onSurface (alpha 8, from 7.65 rounded).
    put("altBase", t.light ? t.surfaceContainerLow : tint(baseColor(t), t.onSurface, 0.03));
    put("scrollHandle", translucent(t.onSurface, 0.28));
    put("scrollHandleHover", translucent(t.onSurface, 0.45));
    put("menu", t.menuColor);
    put("tooltip", t.tooltipColor);
    put("tooltipBorder", translucent(t.outlineVariant, 0.6));
    put("dialog", t.dialogBackground);
    put("cardShape", t.cardShapeColor);
    put("page", t.pageBackground);
    put("surface", t.surface);
    // Arrow tokens hold file paths for url() rather than colours; each call here draws any images
    // that are still missing.
    v.insert(QStringLiteral("arrowDown"), chevronFile(false, t.onSurfaceVariant));
    v.insert(QStringLiteral("arrowUp"), chevronFile(true, t.onSurfaceVariant));
    // Disabled arrows use the same 38% onSurface as disabled text; that alpha is part of the file
    // name, so they get files of their own.
    v.insert(QStringLiteral("arrowDownDisabled"), chevronFile(false, translucent(t.onSurface, 0.38)));
    v.insert(QStringLiteral("arrowUpDisabled"), chevronFile(true, translucent(t.onSurface, 0.38)));
    // Sizes are rounded after scaling and kept at least 1: at 1.25, 14 becomes 17.5 and rounds to
    // 18px; at 0.02, 12 gives 0.24, which becomes 1px.
    for (int size : {12, 14, 15, 18, 24, 32})
        v.insert(QStringLiteral("fs%1").arg(size), QString::number(std::max(1L, std::lround(size * fontScale))) + QStringLiteral("px"));

    // The template is read through a view without copying. Values are appended to `out` and never
    // rescanned, so a path that contains @ is left intact.
    const QStringView tpl(kTemplate);
    QString out;
    // The template length plus 1024 is reserved up front; QString still grows if the substituted
    // text turns out longer.
    out.reserve(tpl.size() + 1024);
    qsizetype i = 0;
    while (i < tpl.size()) {
        // Each round copies the text up to the next @ and replaces one token; when no @ is left,
        // the rest is copied and the loop ends.
        const qsizetype at = tpl.indexOf(u'@', i);
        if (at < 0) {
            out += tpl.mid(i);
            break;
        }
        out += tpl.mid(i, at - i);
        // A token runs through every letter or digit after the @. So @primary8 is read whole as
        // primary8 rather than primary followed by 8, and in url(@arrowDown) the scan stops at the
        // parenthesis.
        qsizetype end = at + 1;
        while (end < tpl.size() && tpl[end].isLetterOrNumber()) ++end;
        const QString name = tpl.mid(at + 1, end - at - 1).toString();
        const auto it = v.constFind(name);
        // An unknown name, including the empty name of a bare @, stops debug builds with the name
        // in the message. Release builds drop the token and continue after it.
        Q_ASSERT_X(it != v.constEnd(), "styleSheet", qPrintable(name));
        if (it != v.constEnd()) out += *it;
        i = end;
    }
    return out;
}

// Gives code that paints from QPalette the same colours as the sheet. Active and Inactive get
// identical colours so an unfocused window looks unchanged; Disabled is filled separately below.
QPalette palette(const AppTheme& t)
{
    QPalette p;
    auto both = [&p](QPalette::ColorRole role, const QColor& c) {
        p.setColor(QPalette::Active, role, c);
        p.setColor(QPalette::Inactive, role, c);
    };
    const QColor base = baseColor(t);
    // Disabled text is pre-composited into an opaque colour: 38% onSurface over the page
    // background, the look the sheet's disabledContent has on a page.
    const QColor disabledText = sourceOver(translucent(t.onSurface, 0.38), t.pageBackground);
    both(QPalette::Window, t.pageBackground);
    both(QPalette::WindowText, t.onSurface);
    both(QPalette::Base, base);
    // The same alternate-row rule as the sheet's @altBase, so painted and styled rows agree.
    both(QPalette::AlternateBase, t.light ? t.surfaceContainerLow : tint(base, t.onSurface, 0.03));
    both(QPalette::ToolTipBase, t.tooltipColor);
    both(QPalette::ToolTipText, t.onSurface);
    both(QPalette::PlaceholderText, t.onSurfaceVariant);
    both(QPalette::Text, t.onSurface);
    both(QPalette::Button, t.surfaceContainerHigh);
    both(QPalette::ButtonText, t.onSurface);
    both(QPalette::BrightText, t.error);
    both(QPalette::Light, t.surfaceBright);
    both(QPalette::Midlight, t.surfaceContainerHigh);
    both(QPalette::Mid, t.outlineVariant);
    both(QPalette::Dark, t.outline);
    both(QPalette::Shadow, t.shadow);
    both(QPalette::Highlight, t.primary);
    both(QPalette::HighlightedText, t.onPrimary);
    both(QPalette::Link, t.primary);
    both(QPalette::LinkVisited, t.tertiary);
    // Disabled backgrounds keep their normal colours, except Button, which drops to
    // surfaceContainer.
    p.setColor(QPalette::Disabled, QPalette::Window, t.pageBackground);
    p.setColor(QPalette::Disabled, QPalette::Base, base);
    p.setColor(QPalette::Disabled, QPalette::Button, t.surfaceContainer);
    p.setColor(QPalette::Disabled, QPalette::ToolTipBase, t.tooltipColor);
    // Every text-like role shares the one pre-composited disabled text colour.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText,
                      QPalette::ToolTipText, QPalette::Link})
        p.setColor(QPalette::Disabled, role, disabledText);
    // A disabled selection is 12% onSurface over the base, the blend the sheet's disabledContainer
    // gives on a list.
    p.setColor(QPalette::Disabled, QPalette::Highlight, sourceOver(translucent(t.onSurface, 0.12), base));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, disabledText);
    // These roles copy their Active colour, so frames, shadows, bright text and visited links do
    // not change when disabled. This reads p after the both() calls above, so it must stay after
    // them.
    for (auto role : {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow,
                      QPalette::BrightText, QPalette::LinkVisited})
        p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
    return p;
}

// Installs the style once, records the theme as current, then pushes font, palette and sheet to
// the application. It does nothing when the application object is missing or is not a
// QApplication.
void apply(const AppTheme& theme, double fontScale)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    // Once a style sheet is set, QApplication::style() is the sheet's wrapper
    // around our style, so remember the style we installed instead of asking.
    static QPointer<TovikStyle> installed;
    // QApplication takes ownership of the style. If that style is ever deleted, the QPointer
    // clears and the next call installs a fresh TovikStyle.
    if (!installed) {
        installed = new TovikStyle();
        QApplication::setStyle(installed);
    }
    // The theme is recorded before the calls below, which repolish widgets.
    setCurrent(theme);
    QFont font = QApplication::font();
    font.setFamilies(theme.fontFamilies);
    // The base size is 14 px times fontScale, never below 8: at 0.5 the 7 px result becomes 8, and
    // at 1.25 it rounds 17.5 to 18, matching @fs14.
    font.setPixelSize(std::max(8, int(std::lround(14 * fontScale))));
    // Each of these walks every widget: skip what did not change.
    if (font != QApplication::font()) QApplication::setFont(font);
    // The palette and the sheet are rebuilt on every call; only the comparisons decide whether
    // widgets are touched.
    const QPalette pal = palette(theme);
    if (pal != QApplication::palette()) QApplication::setPalette(pal);
    const QString sheet = styleSheet(theme, fontScale);
    // Comparing with the current text avoids a full repolish when the same theme and scale are
    // applied again.
    if (sheet != app->styleSheet()) app->setStyleSheet(sheet);
}

}  // namespace AppThemes
