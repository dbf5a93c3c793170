/*
 * Shows one day of the application log as a filtered, paged list of expandable cards. The header's
 * date chip opens a calendar popup. The level badges set or clear the level filter and show the
 * day's counts, and two buttons copy the loaded entries or clear the log; the search field sets
 * the text filter. Every filter change goes through loadLogs, which asks LogService for the counts
 * and the first page, tags both requests with a generation number and drops replies from older
 * generations; scrolling near the end calls loadMore for the next page. loading_, reloadPending_,
 * offset_, hasMore_ and expanded_ are shared by these steps, and updateListState derives the
 * spinner and empty state from them.
 */
#include "ui/pages/LogPage.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "logic/shared/safe_json.h"
#include "service/LogDatabase.h"
#include "service/LogService.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Snackbar.h"
#include <QAbstractButton>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <nlohmann/json.hpp>

namespace {
// onScroll asks for the next page once the scroll bar is this close to its maximum; with a maximum
// of 1000, a value of 800 or more triggers it.
constexpr int kLoadMoreDistance = 200;  // px from the list's end

// Info, and any level not named in the switch, falls through to the primary colour.
QColor levelColor(LogLevel level, const AppTheme& t)
{
    switch (level) {
    case LogLevel::warning: return t.warning();
    case LogLevel::error: return t.error;
    case LogLevel::info: break;
    }
    return t.primary;
}

// Glyph names per level, with the same fallback to the info icon as levelColor.
QString levelGlyph(LogLevel level)
{
    switch (level) {
    case LogLevel::warning: return QStringLiteral("warning_amber");
    case LogLevel::error: return QStringLiteral("error_outline");
    case LogLevel::info: break;
    }
    return QStringLiteral("info_outline");
}

// The alpha channel comes first (#AARRGGBB), the form style sheets accept, so translucent theme
// colours keep their alpha.
QString css(const QColor& c)
{
    return c.name(QColor::HexArgb);
}

// Fixed-width system font, used for timestamps and the detail block so digits and JSON indentation
// line up.
QFont monoFont(int pixelSize)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(pixelSize);
    return f;
}

// The colour lives in the label's style sheet, not its palette, so after a theme change this must
// be called again; restyle does that.
void setLabelColor(QLabel* label, const QColor& color)
{
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(color)));
}

// The glyph is a character drawn in the icon font, so size and colour are set like text.
QLabel* glyphLabel(const QString& name, int size, const QColor& color, QWidget* parent)
{
    auto* l = new QLabel(Icons::glyph(name), parent);
    l->setFont(Icons::font(size));
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(color)));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLabel* textLabel(const QString& text, int pixelSize, const QColor& color, QWidget* parent, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    // Plain text keeps messages that contain angle brackets from being taken as rich text.
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(color)));
    return l;
}

// The rounded, filled box of the search field; outlined in the primary colour
// while its text field has the focus.
class SearchBox : public QWidget {
public:
    // Hover attribute makes Qt repaint on enter and leave, so the lighter fill follows the
    // pointer.
    explicit SearchBox(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(42);
        setAttribute(Qt::WA_Hover);
    }
    // Must be called once the field exists; without the filter the box never learns of focus
    // changes and the outline never appears.
    void setField(QWidget* field)
    {
        field_ = field;
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only focus changes of the watched field cause a repaint; every event is still passed on,
        // so the field handles it normally.
        if (watched == field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
        return QWidget::eventFilter(watched, event);
    }
    void mousePressEvent(QMouseEvent*) override
    {
        // A click on the padding around the text moves the focus into the field.
        if (field_) field_->setFocus(Qt::MouseFocusReason);
    }
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool focused = field_ && field_->hasFocus();
        // Inset by one pixel so the two-pixel focus pen is not clipped at the widget's edge; the
        // radius of half the height makes a pill.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(focused ? QPen(t.primary, 2) : Qt::NoPen);
        p.setBrush(focused || underMouse() ? t.surfaceContainerHighest : t.surfaceContainerHigh);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }

private:
    QWidget* field_ = nullptr;
};

// The date chip: calendar icon, "今天" or the date, drop-down arrow.
class DateChip : public QAbstractButton {
public:
    // StrongFocus lets the chip be reached with Tab and pressed with the keyboard.
    explicit DateChip(QWidget* parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override
    {
        QFont f = font();
        f.setPixelSize(14);
        f.setWeight(QFont::DemiBold);
        // Sums the segments paintEvent draws: 12 padding, 18 icon, 8 gap, the text, 8 gap, 20
        // arrow, 8 padding. A text 70 px wide gives 144 × 36; keep both methods in step.
        return {QFontMetrics(f).horizontalAdvance(text()) + 12 + 18 + 8 + 8 + 20 + 8, 36};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the one-pixel border on pixel centres so it stays sharp.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(t.outlineVariant, 1));
        p.setBrush(underMouse() ? t.surfaceContainerHighest : t.surfaceContainerHigh);
        p.drawRoundedRect(r, 10, 10);
        // x walks left to right through the same segments that sizeHint adds up.
        int x = 12;
        p.setFont(Icons::font(18));
        p.setPen(t.primary);
        p.drawText(QRect(x, 0, 18, height()), Qt::AlignCenter, Icons::glyph(QStringLiteral("calendar_today")));
        x += 18 + 8;
        QFont f = font();
        f.setPixelSize(14);
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.setPen(t.onSurface);
        const int tw = QFontMetrics(f).horizontalAdvance(text());
        p.drawText(QRect(x, 0, tw, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        x += tw + 8;
        p.setFont(Icons::font(20));
        p.setPen(t.onSurfaceVariant);
        p.drawText(QRect(x, 0, 20, height()), Qt::AlignCenter, Icons::glyph(QStringLiteral("arrow_drop_down")));
    }
};

// One level badge: its name and the day's count; highlighted when it is the filter.
class LevelBadge : public QAbstractButton {
public:
    // The colour is a function of the theme, evaluated at every paint, so the badge follows theme
    // changes without being rebuilt.
    LevelBadge(const QString& label, std::function<QColor(const AppTheme&)> color, QWidget* parent)
        : QAbstractButton(parent), label_(label), color_(std::move(color))
    {
        setText(label);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    void setCount(qint64 n)
    {
        count_ = n;
        // text() holds label and count together while paintEvent draws them apart; updateGeometry
        // lets the layout re-read sizeHint as the count grows wider.
        setText(label_ + QLatin1Char(' ') + QString::number(n));
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        // Label, 6 gap, count pill, and 24 for the 12 px padding on each side.
        return {QFontMetrics(labelFont()).horizontalAdvance(label_) + 6 + countWidth() + 24, 32};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        const QColor c = color_(t);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = r.height() / 2;
        // Checked: outlined and tinted in the badge colour. Unchecked: neutral outline, with a
        // faint fill only under the mouse.
        if (isChecked()) {
            p.setPen(QPen(c, 1.2));
            p.setBrush(AppThemes::withAlpha(c, t.light ? 30 : 48));
        } else {
            p.setPen(QPen(t.outlineVariant, 1));
            p.setBrush(underMouse() ? AppThemes::withAlpha(t.onSurface, 14) : QColor(Qt::transparent));
        }
        p.drawRoundedRect(r, radius, radius);

        const QFont lf = labelFont();
        const int lw = QFontMetrics(lf).horizontalAdvance(label_);
        int x = 12;
        p.setFont(lf);
        p.setPen(isChecked() ? c : t.onSurfaceVariant);
        p.drawText(QRect(x, 0, lw, height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
        x += lw + 6;
        // The pill is 20 px high and centred vertically in the badge.
        const QRectF pill(x, (height() - 20) / 2.0, countWidth(), 20);
        p.setPen(Qt::NoPen);
        p.setBrush(isChecked() ? c : AppThemes::withAlpha(c, t.light ? 28 : 56));
        p.drawRoundedRect(pill, 10, 10);
        QFont cf = lf;
        cf.setPixelSize(12);
        cf.setWeight(QFont::Bold);
        p.setFont(cf);
        // On the filled pill of a checked badge the count turns white in light themes or the
        // surface colour in dark ones, against the solid badge colour.
        p.setPen(isChecked() ? (t.light ? QColor(Qt::white) : t.surface) : c);
        p.drawText(pill, Qt::AlignCenter, QString::number(count_));
    }

private:
    QFont labelFont() const
    {
        QFont f = font();
        f.setPixelSize(13);
        f.setWeight(QFont::DemiBold);
        return f;
    }
    int countWidth() const
    {
        QFont f = font();
        f.setPixelSize(12);
        f.setWeight(QFont::Bold);
        // Never under 22 px, so short counts still get a round pill: a digit 7 px wide gives 19,
        // raised to 22, while longer counts grow with their text plus 12.
        return qMax(22, QFontMetrics(f).horizontalAdvance(QString::number(count_)) + 12);
    }
    QString label_;
    std::function<QColor(const AppTheme&)> color_;
    qint64 count_ = 0;
};

// One log entry: collapsed summary, and the full record when opened.
class LogCard : public QWidget {
public:
    // Builds only the collapsed summary; the detail rows wait for the first expansion. Colours are
    // read from the theme once here, so a theme change needs the card rebuilt.
    LogCard(const LogEntry& entry, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), entry_(entry), onTap_(std::move(onTap))
    {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        const AppTheme& t = AppThemes::current();
        const QColor lc = levelColor(entry.level, t);

        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(16, 10, 12, 10);
        outer->setSpacing(8);
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        outer->addLayout(row);

        auto* marker = glyphLabel(levelGlyph(entry.level), 20, lc, this);
        marker->setFixedSize(32, 32);
        // Replaces glyphLabel's style sheet to add a tinted circle; the 16 px radius is half of
        // the fixed 32 px size.
        marker->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 16px;")
                                  .arg(css(lc), css(AppThemes::withAlpha(lc, t.light ? 26 : 46))));
        row->addWidget(marker, 0, Qt::AlignTop);

        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        auto* message = textLabel(entry.message, 13, t.onSurface, this);
        message->setObjectName(QStringLiteral("logMessage"));
        message->setWordWrap(true);
        column->addWidget(message);
        auto* meta = new QHBoxLayout;
        meta->setSpacing(8);
        meta->addWidget(textLabel(LogPage::localizeCategory(entry.category), 12, t.onSurfaceVariant, this));
        // The tool tag appears only for a present, non-empty tool name.
        if (entry.toolName && !entry.toolName->isEmpty()) {
            auto* tag = textLabel(*entry.toolName, 11, t.onSecondaryContainer, this);
            tag->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 6px; padding: 1px 6px;")
                                   .arg(css(t.onSecondaryContainer), css(t.secondaryContainer)));
            meta->addWidget(tag);
        }
        meta->addStretch(1);
        auto* time = textLabel(entry.timestamp.toString(QStringLiteral("HH:mm:ss")), 12, t.outline, this);
        time->setFont(monoFont(12));
        meta->addWidget(time);
        column->addLayout(meta);
        row->addLayout(column, 1);

        arrow_ = glyphLabel(QStringLiteral("expand_more"), 22, t.onSurfaceVariant, this);
        arrow_->setFixedSize(24, 32);
        row->addWidget(arrow_, 0, Qt::AlignTop);
        // Kept so buildDetails can add the detail block beneath the summary row.
        outerLayout_ = outer;
    }

    void setExpanded(bool open)
    {
        // A call with the current state does nothing; details are built at the first opening and
        // afterwards only shown or hidden.
        if (open == expanded_) return;
        expanded_ = open;
        arrow_->setText(Icons::glyph(open ? QStringLiteral("expand_less") : QStringLiteral("expand_more")));
        if (open && !details_) buildDetails();
        if (details_) details_->setVisible(open);
        update();
    }
    bool isExpanded() const { return expanded_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(r, 12, 12);
        QColor bg = t.cardColor.isValid() ? t.cardColor : t.surfaceContainerLow;
        // The hover tint shows only while collapsed, blended over the card colour at alpha 10.
        if (underMouse() && !expanded_) bg = AppThemes::sourceOver(AppThemes::withAlpha(t.onSurface, 10), bg);
        p.fillPath(path, bg);
        // An open card gets a border in its level colour; a closed one the neutral outline.
        p.setPen(QPen(expanded_ ? AppThemes::withAlpha(levelColor(entry_.level, t), 120) : t.outlineVariant, 1));
        p.drawPath(path);
        // Level stripe along the left edge.
        p.save();
        // Clipping to the rounded path makes the 4 px stripe follow the corners.
        p.setClipPath(path);
        p.fillRect(QRectF(0, 0, 4, height()), levelColor(entry_.level, t));
        p.restore();
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Only a left press arms the tap.
        if (e->button() == Qt::LeftButton) pressed_ = true;
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // A tap needs a left press on this card and a release inside it, so a drag ending
        // elsewhere does nothing. The callback lets LogPage decide which card opens.
        const bool tap = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        pressed_ = false;
        if (tap && onTap_) onTap_();
    }

private:
    void buildDetails()
    {
        const AppTheme& t = AppThemes::current();
        details_ = new QWidget(this);
        auto* box = new QVBoxLayout(details_);
        // Detail rows in a two-column grid, names left and selectable values right; optional
        // fields appear only when present.
        box->setContentsMargins(44, 4, 12, 4);
        box->setSpacing(8);
        auto* line = new QFrame(details_);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: %1;").arg(css(t.outlineVariant)));
        box->addWidget(line);

        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(6);
        int r = 0;
        // Captures r by reference, so each call fills the next grid row.
        auto addRow = [&](const QString& name, const QString& value, const QColor& color) {
            auto* k = textLabel(name, 12, t.onSurfaceVariant, details_);
            auto* v = textLabel(value, 12, color, details_);
            v->setWordWrap(true);
            v->setTextInteractionFlags(Qt::TextSelectableByMouse);
            v->setCursor(Qt::IBeamCursor);
            grid->addWidget(k, r, 0, Qt::AlignTop | Qt::AlignLeft);
            grid->addWidget(v, r, 1);
            ++r;
        };
        addRow(QStringLiteral("时间"), entry_.timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), t.onSurface);
        addRow(QStringLiteral("级别"), LogPage::levelLabel(entry_.level), levelColor(entry_.level, t));
        // Shows the localized name with the raw key, e.g. a category "tool" becomes "工具 (tool)";
        // an unknown key "foo" becomes "foo (foo)".
        addRow(QStringLiteral("分类"),
               LogPage::localizeCategory(entry_.category) + QStringLiteral(" (") + entry_.category + QLatin1Char(')'),
               t.onSurface);
        addRow(QStringLiteral("消息"), entry_.message, t.onSurface);
        if (entry_.toolId) addRow(QStringLiteral("工具ID"), *entry_.toolId, t.onSurface);
        if (entry_.toolName) addRow(QStringLiteral("工具"), *entry_.toolName, t.onSurface);
        if (entry_.page) addRow(QStringLiteral("页面"), *entry_.page, t.onSurface);
        grid->setColumnStretch(1, 1);
        box->addLayout(grid);

        // An empty detail string gets no block; a present one is pretty-printed by formatDetail.
        if (entry_.detail && !entry_.detail->isEmpty()) {
            box->addWidget(textLabel(QStringLiteral("详细信息"), 12, t.onSurfaceVariant, details_, true));
            auto* block = new QLabel(LogPage::formatDetail(*entry_.detail), details_);
            block->setObjectName(QStringLiteral("logDetail"));
            block->setTextFormat(Qt::PlainText);
            block->setWordWrap(true);
            block->setFont(monoFont(12));
            block->setTextInteractionFlags(Qt::TextSelectableByMouse);
            block->setCursor(Qt::IBeamCursor);
            block->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 10px;")
                                     .arg(css(t.onSurface), css(t.surfaceContainerHighest)));
            box->addWidget(block);
        }
        // Added after the summary row, so it opens below it.
        outerLayout_->addWidget(details_);
    }

    LogEntry entry_;
    std::function<void()> onTap_;
    QLabel* arrow_ = nullptr;
    QVBoxLayout* outerLayout_ = nullptr;
    QWidget* details_ = nullptr;
    bool expanded_ = false;
    bool pressed_ = false;
};

// Gives the calendar the theme's colours: a flat navigation bar, no red
// weekends, and the days after today drawn as unavailable.
void styleCalendar(QCalendarWidget* calendar)
{
    const AppTheme& t = AppThemes::current();
    calendar->setStyleSheet(
        QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background: %1; border-radius: 10px; }"
                       "QCalendarWidget QToolButton { color: %2; background: transparent; font-size: 14px;"
                       " font-weight: 600; padding: 4px 8px; border-radius: 8px; }"
                       "QCalendarWidget QToolButton:hover { background: %3; }"
                       "QCalendarWidget QAbstractItemView { border: none; border-radius: 0px; outline: 0;"
                       " padding: 0px; background: %4; selection-background-color: %5; selection-color: %6; }"
                       "QCalendarWidget QSpinBox { padding: 2px 6px; }")
            .arg(css(t.surfaceContainerHigh), css(t.onSurface), css(AppThemes::withAlpha(t.onSurface, 20)),
                 css(t.dialogBackground), css(t.primary), css(t.onPrimary)));
    // The cells paint Base (in range), Window (out of range) and AlternateBase
    // (weekday header) themselves: all of them on the dialog colour.
    QPalette pal = calendar->palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::AlternateBase})
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, role, t.dialogBackground);
    pal.setColor(QPalette::Highlight, t.primary);
    pal.setColor(QPalette::HighlightedText, t.onPrimary);
    calendar->setPalette(pal);
    // The navigation buttons are found by Qt's internal object names; if one is not found its
    // default icon stays.
    if (auto* prev = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
        prev->setIcon(Icons::icon(QStringLiteral("chevron_left"), t.onSurfaceVariant, 22));
    if (auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setIcon(Icons::icon(QStringLiteral("chevron_right"), t.onSurfaceVariant, 22));
    QTextCharFormat weekday;
    weekday.setForeground(t.onSurface);
    // Weekend days get the normal text colour instead of the calendar's default.
    calendar->setWeekdayTextFormat(Qt::Saturday, weekday);
    calendar->setWeekdayTextFormat(Qt::Sunday, weekday);
    QTextCharFormat header;
    header.setForeground(t.onSurfaceVariant);
    header.setFontWeight(QFont::DemiBold);
    calendar->setHeaderTextFormat(header);
    QTextCharFormat unavailable;
    unavailable.setForeground(AppThemes::withAlpha(t.onSurface, 90));
    const QDate today = QDate::currentDate();
    // 42 days is the six-by-seven grid of a month view, enough to grey every later day the grid
    // can show; the maximum date set by the caller already blocks choosing them.
    for (int i = 1; i <= 42; ++i) calendar->setDateTextFormat(today.addDays(i), unavailable);
    calendar->setMinimumSize(300, 260);
}

// The string form selectedDate_ uses; comparing against it decides the "今天" label and live
// reloads.
QString todayText()
{
    return LogPage::formatDate(QDate::currentDate());
}
}  // namespace

// The page starts on today.
LogPage::LogPage(QWidget* parent) : QWidget(parent), selectedDate_(todayText())
{
    const AppTheme& t = AppThemes::current();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 16, 20, 0);
    root->setSpacing(12);

    // Header: date chip, level badges, copy and clear.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    dateChip_ = new DateChip(this);
    dateChip_->setObjectName(QStringLiteral("dateChip"));
    connect(dateChip_, &QAbstractButton::clicked, this, &LogPage::openDatePicker);
    header->addWidget(dateChip_);
    header->addSpacing(8);
    // Badge 0 shows all levels; badges 1 to 3 each filter one level.
    const std::pair<QString, std::function<QColor(const AppTheme&)>> badgeDefs[] = {
        {QStringLiteral("全部"), [](const AppTheme& th) { return th.onSurfaceVariant; }},
        {levelLabel(LogLevel::info), [](const AppTheme& th) { return th.primary; }},
        {levelLabel(LogLevel::warning), [](const AppTheme& th) { return th.warning(); }},
        {levelLabel(LogLevel::error), [](const AppTheme& th) { return th.error; }},
    };
    for (int i = 0; i < 4; ++i) {
        auto* badge = new LevelBadge(badgeDefs[i].first, badgeDefs[i].second, this);
        badge->setObjectName(QStringLiteral("levelBadge%1").arg(i));
        // Badge i filters level value i-1, relying on info, warning and error being 0, 1 and 2;
        // updateHeader uses the same mapping to check the active badge.
        const std::optional<LogLevel> level =
            i == 0 ? std::nullopt : std::optional<LogLevel>(static_cast<LogLevel>(i - 1));
        connect(badge, &QAbstractButton::clicked, this, [this, level] { tapLevel(level); });
        badges_ << badge;
        header->addWidget(badge);
    }
    header->addStretch(1);
    // The tooltip doubles as the accessible name; the icon colour is baked in, so restyle sets it
    // again.
    auto makeAction = [&](const QString& glyph, const QString& tip, const QString& name) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setIcon(Icons::icon(glyph, t.onSurfaceVariant, 22));
        b->setIconSize(QSize(22, 22));
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setCursor(Qt::PointingHandCursor);
        header->addWidget(b);
        return b;
    };
    copyButton_ = makeAction(QStringLiteral("content_copy"), QStringLiteral("复制日志"), QStringLiteral("copyLogs"));
    clearButton_ = makeAction(QStringLiteral("delete_sweep"), QStringLiteral("清除日志"), QStringLiteral("clearLogs"));
    connect(copyButton_, &QToolButton::clicked, this, &LogPage::exportLogs);
    connect(clearButton_, &QToolButton::clicked, this, &LogPage::confirmClear);
    root->addLayout(header);

    // Search field: a rounded box holding the icon, the text and a clear button.
    auto* searchBox = new SearchBox(this);
    auto* searchLayout = new QHBoxLayout(searchBox);
    searchLayout->setContentsMargins(14, 0, 6, 0);
    searchLayout->setSpacing(8);
    searchIcon_ = glyphLabel(QStringLiteral("search"), 20, t.onSurfaceVariant, searchBox);
    searchLayout->addWidget(searchIcon_);
    searchField_ = new QLineEdit(searchBox);
    searchField_->setObjectName(QStringLiteral("logSearch"));
    searchField_->setFrame(false);
    searchField_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0px; }"));
    searchField_->setPlaceholderText(QStringLiteral("搜索日志..."));
    searchBox->setField(searchField_);
    searchLayout->addWidget(searchField_, 1);
    // Hidden until the field has text.
    auto* clearSearch = clearSearch_ = new QToolButton(searchBox);
    clearSearch->setObjectName(QStringLiteral("clearSearch"));
    clearSearch->setIcon(Icons::icon(QStringLiteral("close"), t.onSurfaceVariant, 18));
    clearSearch->setIconSize(QSize(18, 18));
    clearSearch->setFixedSize(30, 30);
    clearSearch->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; border-radius: 15px; }"));
    clearSearch->setToolTip(QStringLiteral("清除"));
    clearSearch->setCursor(Qt::PointingHandCursor);
    clearSearch->setVisible(false);
    searchLayout->addWidget(clearSearch);
    // Clearing fires textChanged, which hides this button and reloads, so clearing takes the same
    // path as typing.
    connect(clearSearch, &QToolButton::clicked, searchField_, &QLineEdit::clear);
    // Each edit stores the text and reloads; while a load runs, loadLogs only marks a reload
    // pending, so fast typing collapses into one extra query.
    connect(searchField_, &QLineEdit::textChanged, this, [this, clearSearch](const QString& text) {
        clearSearch->setVisible(!text.isEmpty());
        search_ = text;
        loadLogs();
    });
    root->addWidget(searchBox);

    // The list.
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listBox_ = new QWidget(scroll_);
    listBox_->setObjectName(QStringLiteral("logList"));
    listLayout_ = new QVBoxLayout(listBox_);
    listLayout_->setContentsMargins(0, 0, 4, 16);
    listLayout_->setSpacing(8);

    // This row, the empty state and the final stretch stay after the cards: appendCards inserts
    // each card at index cards_.size().
    spinnerRow_ = new QWidget(listBox_);
    auto* spinnerLayout = new QHBoxLayout(spinnerRow_);
    spinnerLayout->setContentsMargins(0, 8, 0, 8);
    spinnerLayout->addStretch(1);
    auto* spinner = new BusySpinner(24, spinnerRow_);
    spinner->setRunning(true);
    spinnerLayout->addWidget(spinner);
    spinnerLayout->addStretch(1);
    listLayout_->addWidget(spinnerRow_);

    emptyState_ = new QWidget(listBox_);
    auto* emptyLayout = new QVBoxLayout(emptyState_);
    emptyLayout->setContentsMargins(0, 64, 0, 0);
    emptyLayout->setSpacing(8);
    emptyIcon_ = glyphLabel(QStringLiteral("receipt_long"), 56, t.outline, emptyState_);
    emptyTitle_ = textLabel(QString(), 15, t.onSurfaceVariant, emptyState_);
    emptyTitle_->setObjectName(QStringLiteral("emptyTitle"));
    emptyHint_ = textLabel(QStringLiteral("尝试调整筛选条件或搜索关键词"), 12, t.outline, emptyState_);
    emptyHint_->setObjectName(QStringLiteral("emptyHint"));
    for (QLabel* l : {emptyIcon_, emptyTitle_, emptyHint_}) {
        l->setAlignment(Qt::AlignCenter);
        emptyLayout->addWidget(l);
    }
    emptyState_->hide();
    listLayout_->addWidget(emptyState_);
    // The stretch keeps a short list at the top of the view.
    listLayout_->addStretch(1);

    scroll_->setWidget(listBox_);
    root->addWidget(scroll_, 1);
    QScrollBar* bar = scroll_->verticalScrollBar();
    // valueChanged covers the user's scrolling; rangeChanged covers new cards lengthening the
    // list, so a first page that does not fill the view still leads to the next one.
    connect(bar, &QScrollBar::valueChanged, this, &LogPage::onScroll);
    connect(bar, &QScrollBar::rangeChanged, this, &LogPage::onScroll);

    // Log writes from anywhere in the app reach the page through this signal.
    connect(&LogService::instance(), &LogService::changed, this, &LogPage::onLogChanged);
    // Sets the header and list before any data; the first load happens when the page is shown.
    updateHeader();
    updateListState();
}

LogPage::~LogPage() = default;

void LogPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Deferred: the theme change is still walking every widget, so no widget may
    // be deleted from inside it.
    if (event->type() == QEvent::PaletteChange && !restyling_ && emptyHint_) {
        // The flag folds the many palette changes of one theme switch into a single queued
        // restyle; the emptyHint_ test skips palette changes that arrive before the constructor
        // has built the page.
        restyling_ = true;
        QMetaObject::invokeMethod(this, &LogPage::restyle, Qt::QueuedConnection);
    }
}

// Re-theming: icons and label colours are baked in when made, so they are
// made again; the cards are rebuilt from the loaded entries (the open one stays open).
void LogPage::restyle()
{
    const AppTheme& t = AppThemes::current();
    copyButton_->setIcon(Icons::icon(QStringLiteral("content_copy"), t.onSurfaceVariant, 22));
    clearButton_->setIcon(Icons::icon(QStringLiteral("delete_sweep"), t.onSurfaceVariant, 22));
    clearSearch_->setIcon(Icons::icon(QStringLiteral("close"), t.onSurfaceVariant, 18));
    setLabelColor(searchIcon_, t.onSurfaceVariant);
    setLabelColor(emptyTitle_, t.onSurfaceVariant);
    setLabelColor(emptyHint_, t.outline);
    updateListState();
    // The open index is saved because rebuildCards makes new, collapsed cards.
    const int open = expanded_;
    rebuildCards();
    // With expanded_ reset, toggleEntry opens the saved index instead of treating it as a second
    // tap that closes it.
    expanded_ = -1;
    if (open >= 0) toggleEntry(open);
    // Cleared only at the end, so palette changes during restyling queue no second run.
    restyling_ = false;
}

QString LogPage::formatDate(const QDate& date)
{
    // Zero-padded year, month and day (month 3 becomes 03), the ISO form openDatePicker parses
    // back.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString LogPage::localizeCategory(const QString& category)
{
    // Built once on first use; keys are the category names stored in the log.
    static const QHash<QString, QString> names{
        {QStringLiteral("nav"), QStringLiteral("导航")},     {QStringLiteral("app"), QStringLiteral("应用")},
        {QStringLiteral("tool"), QStringLiteral("工具")},    {QStringLiteral("theme"), QStringLiteral("主题")},
        {QStringLiteral("api"), QStringLiteral("接口")},     {QStringLiteral("http"), QStringLiteral("网络")},
        {QStringLiteral("system"), QStringLiteral("系统")},  {QStringLiteral("update"), QStringLiteral("更新")},
        {QStringLiteral("settings"), QStringLiteral("设置")}, {QStringLiteral("ui"), QStringLiteral("操作")},
    };
    // Unknown categories come back unchanged.
    return names.value(category, category);
}

QString LogPage::levelLabel(LogLevel level)
{
    switch (level) {
    case LogLevel::warning: return QStringLiteral("警告");
    case LogLevel::error: return QStringLiteral("错误");
    case LogLevel::info: break;
    }
    // Info, and any level not named, gets the info label.
    return QStringLiteral("信息");
}

QString LogPage::formatDetail(const QString& detail)
{
    // The log file is read back from disk: its details go through the bounded
    // parser, so what is written out again is at most kMaxDepth levels deep.
    const std::optional<nlohmann::ordered_json> json = safe_json::parse(detail.toUtf8());
    // Anything the parser rejects is shown exactly as stored.
    if (!json) return detail;
    // Indented by two spaces; ensure_ascii false keeps non-ASCII text readable, and the replace
    // handler substitutes invalid UTF-8 instead of throwing.
    return QString::fromStdString(json->dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

QString LogPage::exportText(const QList<LogEntry>& entries)
{
    QStringList lines;
    for (const LogEntry& e : entries) {
        // One line per entry as [time] [LEVEL] [category] message, the level's name upper-cased
        // and the category localized.
        lines << QStringLiteral("[%1] [%2] [%3] %4")
                     .arg(e.timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                          logLevelName(e.level).toUpper(), localizeCategory(e.category), e.message);
        // A non-empty detail follows on its own indented line, unformatted.
        if (e.detail && !e.detail->isEmpty()) lines << QStringLiteral("  Detail: ") + *e.detail;
    }
    return lines.join(QLatin1Char('\n'));
}

void LogPage::setSelectedDate(const QString& date)
{
    // Expects the yyyy-MM-dd form formatDate produces, as the header and date picker compare and
    // parse it that way.
    selectedDate_ = date;
    updateHeader();
    loadLogs();
}

void LogPage::tapLevel(std::optional<LogLevel> level)
{
    // Tapping the active level, or the all badge (nullopt), clears the filter; any other level
    // replaces it.
    level_ = (level && level_ == level) ? std::nullopt : level;
    updateHeader();
    loadLogs();
}

void LogPage::setSearchText(const QString& text)
{
    // Goes through the field, so the textChanged handler updates search_, the clear button and the
    // list.
    searchField_->setText(text);
}

void LogPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Reloads on every show, which also catches up on changes ignored while hidden.
    loadLogs();
}

void LogPage::onLogChanged()
{
    // Hidden pages and past days skip live reloads; showEvent and date changes reload them.
    if (isVisible() && selectedDate_ == todayText()) loadLogs();
}

// Reloads the day from its first page. A request made while a load runs is
// kept and carried out when that load ends, so the last filter always wins.
void LogPage::loadLogs()
{
    if (loading_) {
        // The pending flag makes finishLoad start one more reload with the filters current by
        // then.
        reloadPending_ = true;
        return;
    }
    loading_ = true;
    reloadPending_ = false;
    // Paging and the open card start over, since the list is replaced.
    offset_ = 0;
    hasMore_ = true;
    expanded_ = -1;
    // Replies carrying an older generation are ignored, so a slow answer for an old filter cannot
    // overwrite a newer one.
    const int generation = ++generation_;
    updateListState();

    LogService& log = LogService::instance();
    // Counts and the first page are requested separately, and each reply checks the generation on
    // its own.
    log.getLogCounts(selectedDate_).then(this, [this, generation](const QVariantMap& counts) {
        if (generation == generation_) applyCounts(counts);
    });
    log.queryLogs(selectedDate_, level_, 0, search_)
        .then(this, [this, generation](const std::optional<QList<LogEntry>>& page) {
            if (generation != generation_) return;
            if (page) {
                entries_ = *page;
                offset_ = int(entries_.size());
                // A full page means more may follow; a shorter one ends the paging, e.g. 12
                // entries against a larger page size sets hasMore_ false.
                hasMore_ = entries_.size() >= LogDatabase::pageSize;
                rebuildCards();
                // A new result starts at the top of the list.
                scroll_->verticalScrollBar()->setValue(0);
            } else {
                // On failure the old entries stay, only collapsed to match expanded_ being reset.
                for (QWidget* w : cards_) static_cast<LogCard*>(w)->setExpanded(false);
            }
            finishLoad();
        });
}

void LogPage::loadMore()
{
    if (loading_ || !hasMore_) return;
    loading_ = true;
    // The generation is read, not bumped, so a later loadLogs makes this page stale.
    const int generation = generation_;
    LogService::instance()
        .queryLogs(selectedDate_, level_, offset_, search_)
        .then(this, [this, generation](const std::optional<QList<LogEntry>>& page) {
            // A stale or failed page is dropped, but finishLoad still runs so loading_ is
            // released.
            if (generation == generation_ && page) {
                const int from = int(entries_.size());
                entries_ += *page;
                offset_ += int(page->size());
                hasMore_ = page->size() >= LogDatabase::pageSize;
                // Only the new entries get cards, keeping the open card and scroll position.
                appendCards(from);
            }
            finishLoad();
        });
}

void LogPage::finishLoad()
{
    // Emitted after every load, successful or not.
    loading_ = false;
    updateListState();
    emit loaded();
    // The next page is asked for by the scroll bar once the new cards are laid
    // out (rangeChanged), never from the stale range of the old list.
    if (reloadPending_) {
        // Flag cleared before calling, since loadLogs would otherwise return without loading.
        reloadPending_ = false;
        loadLogs();
    }
}

void LogPage::onScroll()
{
    const QScrollBar* bar = scroll_->verticalScrollBar();
    // Needs a finished load, more pages, and at least one entry; e.g. maximum 1000 and value 820
    // leave 180 px, within the distance, so the next page loads.
    if (!loading_ && hasMore_ && !entries_.isEmpty() && bar->maximum() - bar->value() <= kLoadMoreDistance)
        loadMore();
}

void LogPage::applyCounts(const QVariantMap& counts)
{
    // Replaces all counts; a missing key later reads as 0.
    counts_ = counts;
    updateHeader();
    updateListState();
}

void LogPage::updateHeader()
{
    // Today's date reads "今天"; other days show their date string.
    dateChip_->setText(selectedDate_ == todayText() ? QStringLiteral("今天") : selectedDate_);
    dateChip_->updateGeometry();
    // Key order matches the badge order: total, then the three levels.
    static const char* const keys[] = {"total", "info", "warning", "error"};
    for (int i = 0; i < badges_.size(); ++i) {
        auto* badge = static_cast<LevelBadge*>(badges_[i]);
        badge->setCount(counts_.value(QLatin1String(keys[i])).toLongLong());
        // The all badge is checked when no level filters; the others compare their index minus one
        // with the filter's value.
        badge->setChecked(i == 0 ? !level_ : (level_ && int(*level_) == i - 1));
    }
    // Copy and clear are enabled only when the selected day's total is above zero.
    const bool any = counts_.value(QStringLiteral("total")).toLongLong() > 0;
    copyButton_->setEnabled(any);
    clearButton_->setEnabled(any);
}

void LogPage::rebuildCards()
{
    // Updates are off while cards are deleted and recreated, so the list is not repainted once per
    // card.
    listBox_->setUpdatesEnabled(false);
    qDeleteAll(cards_);
    cards_.clear();
    appendCards(0);
    listBox_->setUpdatesEnabled(true);
}

void LogPage::appendCards(int from)
{
    for (int i = from; i < entries_.size(); ++i) {
        // Cards are made in entry order, so card i shows entry i and its callback toggles that
        // same index.
        auto* card = new LogCard(entries_.at(i), [this, i] { toggleEntry(i); }, listBox_);
        // Cards go before the progress row, the empty state and the stretch.
        listLayout_->insertWidget(int(cards_.size()), card);
        cards_ << card;
    }
}

void LogPage::toggleEntry(int index)
{
    // Out-of-range indexes do nothing.
    if (index < 0 || index >= cards_.size()) return;
    // Closes the open card first, so at most one card is open.
    if (expanded_ >= 0 && expanded_ < cards_.size()) static_cast<LogCard*>(cards_[expanded_])->setExpanded(false);
    // Tapping the open card closes it; tapping another opens that one.
    expanded_ = expanded_ == index ? -1 : index;
    if (expanded_ >= 0) static_cast<LogCard*>(cards_[expanded_])->setExpanded(true);
}

void LogPage::updateListState()
{
    // The spinner shows while more pages may exist and either a load runs or entries are already
    // listed.
    spinnerRow_->setVisible(hasMore_ && (loading_ || !entries_.isEmpty()));
    // The empty state shows only after a load ends with no entries, never during one.
    const bool empty = entries_.isEmpty() && !loading_;
    emptyState_->setVisible(empty);
    if (!empty) return;
    const AppTheme& t = AppThemes::current();
    // A day with no logs at all gets its own message; otherwise the filters are blamed and the
    // hint shows.
    const bool dayEmpty = counts_.value(QStringLiteral("total")).toLongLong() == 0;
    emptyIcon_->setText(Icons::glyph(dayEmpty ? QStringLiteral("receipt_long") : QStringLiteral("search_off")));
    setLabelColor(emptyIcon_, t.outline);
    emptyTitle_->setText(dayEmpty ? QStringLiteral("当天暂无日志记录") : QStringLiteral("没有匹配的日志"));
    emptyHint_->setVisible(!dayEmpty);
}

void LogPage::exportLogs()
{
    // Copies only the loaded entries, not pages still unfetched.
    QGuiApplication::clipboard()->setText(exportText(entries_));
    // The count in the message is the number of entries copied.
    Snackbar::show(this, QStringLiteral("已复制 %1 条日志到剪贴板").arg(entries_.size()), 2000);
}

void LogPage::confirmClear()
{
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("确认"), QStringLiteral("确定清除所有日志？"),
                                QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("confirmClear"));
    // The box deletes itself on close; open() shows it window-modal and returns at once.
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* cancel = box->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    cancel->setProperty("variant", "text");
    QPushButton* clear = box->addButton(QStringLiteral("清除"), QMessageBox::DestructiveRole);
    clear->setProperty("variant", "danger");
    connect(clear, &QPushButton::clicked, this, [this] {
        // The result is ignored; the list reloads either way to show the current state.
        LogService::instance().clear().then(this, [this](bool) { loadLogs(); });
    });
    box->open();
}

void LogPage::openDatePicker()
{
    // Qt::Popup closes on a click outside; with DeleteOnClose each opening makes a new popup.
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("datePicker"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setProperty("surface", "dialog");
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* calendar = new QCalendarWidget(popup);
    calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar->setMinimumDate(QDate(2024, 1, 1));
    // Days before the first date or after today cannot be chosen.
    calendar->setMaximumDate(QDate::currentDate());
    // Parses the ISO form formatDate writes, so the current day is preselected.
    calendar->setSelectedDate(QDate::fromString(selectedDate_, Qt::ISODate));
    styleCalendar(calendar);
    layout->addWidget(calendar);
    // The popup closes before the reload starts.
    auto choose = [this, popup](QDate date) {
        popup->close();
        setSelectedDate(formatDate(date));
    };
    connect(calendar, &QCalendarWidget::clicked, this, choose);
    // clicked covers the mouse, activated covers Enter on the keyboard.
    connect(calendar, &QCalendarWidget::activated, this, choose);
    popup->adjustSize();
    // Opens 4 px below the chip's left edge in global coordinates.
    popup->move(dateChip_->mapToGlobal(QPoint(0, dateChip_->height() + 4)));
    popup->show();
    calendar->setFocus();
}
