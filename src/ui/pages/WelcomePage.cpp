/*
 * Builds the scrolling welcome column: an app icon, a greeting by the hour with an emoji, three
 * stat chips, an announcement card that starts hidden, and chips for recently used tools.
 * refresh() rewrites the greeting, the tool count and the recent chips, and runs at construction,
 * at each show and on every SettingsController change. setHealth and setAnnouncement take their
 * values from the caller. The announcement HTML is kept, so a palette change can render it again
 * in the new theme colours. Clicking a recent chip logs the opening and emits toolRequested with
 * that tool's id.
 */
#include "ui/pages/WelcomePage.h"
#include "controller/SettingsController.h"
#include "controller/ToolRegistry.h"
#include "core/AppTheme.h"
#include "ui/ActivityHooks.h"
#include "ui/kit/Chip.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Surfaces.h"
#include "ui/pages/Greeting.h"
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// A small rounded chip with a glyph and a text in one tone.
class StatChip : public QWidget {
public:
    // A pill-shaped chip whose glyph, text and background all follow one tone.
    StatChip(const QString& glyph, Tone tone, QWidget* parent) : QWidget(parent), tone_(tone)
    {
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(12, 6, 14, 6);
        l->setSpacing(6);
        icon_ = new GlyphLabel(glyph, 16, tone, this);
        text_ = new QLabel(this);
        QFont f = text_->font();
        f.setPixelSize(13);
        f.setWeight(QFont::Medium);
        text_->setFont(f);
        l->addWidget(icon_);
        l->addWidget(text_);
    }
    QLabel* label() const { return text_; }
    void setTone(Tone tone)
    {
        tone_ = tone;
        icon_->setTone(tone);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The text colour is set at paint time, so the label follows both the theme and setTone;
        // setTone itself only recolours the glyph and asks for a repaint.
        const QColor c = toneColor(tone_, AppThemes::current());
        QPalette pal = text_->palette();
        pal.setColor(QPalette::WindowText, c);
        text_->setPalette(pal);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor bg = c;
        bg.setAlpha(28);
        p.setPen(Qt::NoPen);
        p.setBrush(bg);
        // Radius is half the height: a 30 px chip gets radius 15, so its ends are full half
        // circles.
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }

private:
    Tone tone_;
    GlyphLabel* icon_;
    QLabel* text_;
};

// Shows remote HTML without fetching anything it references.
class OfflineBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    // Every resource the HTML refers to, such as an image, comes back empty, so nothing is fetched
    // and such elements show nothing.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

}  // namespace

WelcomePage::WelcomePage(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = makePageScroll(this);
    outer->addWidget(scroll);

    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("welcomeColumn"));
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(24, 40, 24, 32);
    auto* content = new QWidget(page);
    // Capped at 600 px; the 1:100:1 stretches keep the column centred when the page is wider.
    content->setMaximumWidth(600);
    pageLayout->addStretch(1);
    pageLayout->addWidget(content, 100);
    pageLayout->addStretch(1);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* icon = new QLabel(content);
    icon->setPixmap(appIconPixmap(72, 18));
    icon->setFixedSize(72, 72);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    title_ = new QLabel(content);
    title_->setObjectName(QStringLiteral("welcomeTitle"));
    QFont tf = title_->font();
    tf.setPixelSize(28);
    tf.setBold(true);
    title_->setFont(tf);
    // The emoji gets the colour-emoji font first: other fonts carry plain
    // text forms of some of these symbols.
    emoji_ = new QLabel(content);
    QFont ef = tf;
    // Same size and weight as the title, only the families differ, so the two labels line up in
    // one row.
    ef.setFamilies({QStringLiteral("Noto Color Emoji"), QStringLiteral("Segoe UI Emoji"), QStringLiteral("Apple Color Emoji")});
    emoji_->setFont(ef);
    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(8);
    titleRow->addStretch(1);
    titleRow->addWidget(title_);
    titleRow->addWidget(emoji_);
    titleRow->addStretch(1);
    layout->addLayout(titleRow);
    layout->addSpacing(6);
    auto* subtitle = new QLabel(QStringLiteral("欢迎使用 Tovik Box"), content);
    subtitle->setProperty("muted", true);
    QFont sf = subtitle->font();
    sf.setPixelSize(15);
    subtitle->setFont(sf);
    layout->addWidget(subtitle, 0, Qt::AlignHCenter);
    layout->addSpacing(24);

    auto* chips = new QHBoxLayout();
    chips->setSpacing(10);
    chips->addStretch(1);
    auto* tools = new StatChip(QStringLiteral("build"), Tone::primary, content);
    toolsChip_ = tools->label();
    auto* categories = new StatChip(QStringLiteral("category"), Tone::tertiary, content);
    // The category count is fixed text, not counted from the registry.
    categories->label()->setText(QStringLiteral("10 个分类"));
    auto* health = new StatChip(QStringLiteral("cloud"), Tone::neutral, content);
    healthChip_ = health->label();
    healthChipBox_ = health;
    chips->addWidget(tools);
    chips->addWidget(categories);
    chips->addWidget(health);
    chips->addStretch(1);
    layout->addLayout(chips);
    layout->addSpacing(24);

    announcement_ = new CardBox(content);
    auto* annLayout = new QVBoxLayout(announcement_);
    annLayout->setContentsMargins(18, 14, 18, 14);
    annLayout->setSpacing(8);
    auto* annHead = new QHBoxLayout();
    annHead->setSpacing(8);
    annHead->addWidget(new GlyphLabel(QStringLiteral("campaign"), 20, Tone::primary, announcement_));
    auto* annTitle = new QLabel(QStringLiteral("公告"), announcement_);
    QFont af = annTitle->font();
    af.setPixelSize(15);
    af.setWeight(QFont::DemiBold);
    annTitle->setFont(af);
    annHead->addWidget(annTitle);
    annHead->addStretch(1);
    annLayout->addLayout(annHead);
    notes_ = new OfflineBrowser(announcement_);
    notes_->setObjectName(QStringLiteral("announcementText"));
    notes_->setOpenLinks(false);  // links are checked before they are opened
    notes_->setFrameShape(QFrame::NoFrame);
    notes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notes_->viewport()->setAutoFillBackground(false);
    notes_->setStyleSheet(QStringLiteral("QTextBrowser{background:transparent;border:none;padding:0;}"));
    notes_->document()->setDocumentMargin(0);
    connect(notes_, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        // Only http and https links are opened; links with any other scheme are ignored.
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) QDesktopServices::openUrl(url);
    });
    // The box is as high as the text: follow the laid-out size, which also
    // changes when the width does (a first layout at a narrow width is tall).
    connect(notes_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& size) { notes_->setFixedHeight(int(size.height()) + 2); });
    annLayout->addWidget(notes_);
    layout->addWidget(announcement_);
    // The card stays hidden until setAnnouncement receives HTML that is not blank.
    announcement_->hide();
    layout->addSpacing(24);

    recentBox_ = new QWidget(content);
    auto* recentLayout = new QVBoxLayout(recentBox_);
    recentLayout->setContentsMargins(0, 0, 0, 0);
    recentLayout->setSpacing(12);
    auto* recentTitle = new QLabel(QStringLiteral("最近使用"), recentBox_);
    QFont rf = recentTitle->font();
    rf.setPixelSize(15);
    rf.setWeight(QFont::DemiBold);
    recentTitle->setFont(rf);
    recentLayout->addWidget(recentTitle, 0, Qt::AlignHCenter);
    auto* flowHost = new QWidget(recentBox_);
    recentFlow_ = new FlowLayout(flowHost, 8, true);
    recentLayout->addWidget(flowHost);
    layout->addWidget(recentBox_);
    layout->addStretch(1);
    scroll->setWidget(page);
    page->setAutoFillBackground(false);

    connect(&SettingsController::instance(), &SettingsController::changed, this, &WelcomePage::refresh);
    // The health chip starts neutral with the checking text until the caller reports a state.
    setHealth(ApiHealthState::unknown);
    refresh();
}

void WelcomePage::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    refresh();
}

void WelcomePage::refresh()
{
    // One hour value drives both the greeting and the emoji, so they always match.
    const int hour = Greeting::now().time().hour();
    title_->setText(Greeting::welcome(hour));
    emoji_->setText(Greeting::emoji(hour));
    toolsChip_->setText(QStringLiteral("%1 个工具").arg(ToolRegistry::instance().allTools().size()));

    // Chips are deleted later through the event loop, and the layout items now; deleting a layout
    // item does not delete its widget.
    for (Chip* c : std::as_const(recent_)) c->deleteLater();
    recent_.clear();
    while (QLayoutItem* item = recentFlow_->takeAt(0)) delete item;
    // At most 8 recent tools, in the order recentTools gives them.
    for (const ToolDefinition& t : recentTools(8)) {
        auto* chip = new Chip(t.icon, t.name, recentFlow_->parentWidget(), 34);
        // id and name are copied for the lambda because t is only a reference into the temporary
        // list.
        const QString id = t.id, name = t.name;
        connect(chip, &Chip::clicked, this, [this, id, name] {
            ActivityHooks::info(QStringLiteral("打开工具: ") + name, QStringLiteral("tool"));
            emit toolRequested(id);
        });
        recentFlow_->addWidget(chip);
        recent_ << chip;
    }
    // The whole recent section, title included, is hidden when there are no recent tools.
    recentBox_->setVisible(!recent_.isEmpty());
    // Asks the scroll area to lay out again, since the chips' height changes with their number.
    recentFlow_->parentWidget()->updateGeometry();
}

void WelcomePage::setHealth(ApiHealthState state)
{
    health_ = state;
    // healthChipBox_ is the StatChip made in the constructor, which is what this cast relies on.
    auto* chip = static_cast<StatChip*>(healthChipBox_);
    switch (state) {
    case ApiHealthState::healthy:
        healthChip_->setText(QStringLiteral("服务正常"));
        chip->setTone(Tone::success);
        break;
    case ApiHealthState::degraded:
        healthChip_->setText(QStringLiteral("部分降级"));
        chip->setTone(Tone::warning);
        break;
    case ApiHealthState::unhealthy:
        healthChip_->setText(QStringLiteral("服务异常"));
        chip->setTone(Tone::error);
        break;
    case ApiHealthState::unknown:
        healthChip_->setText(QStringLiteral("检测中"));
        chip->setTone(Tone::neutral);
        break;
    }
}

void WelcomePage::setAnnouncement(const QString& html)
{
    // Whitespace-only HTML counts as no announcement: the card is hidden and the browser cleared.
    announcementHtml_ = html.trimmed().isEmpty() ? QString() : html;
    if (announcementHtml_.isEmpty()) {
        announcement_->hide();
        notes_->clear();
        return;
    }
    // Rendered before showing, so the card never appears with old content or old colours.
    renderAnnouncement();
    announcement_->show();
}

// The document takes its colours when it is built, so it is built again from
// the kept HTML whenever the theme changes.
void WelcomePage::renderAnnouncement()
{
    if (announcementHtml_.isEmpty()) return;
    const AppTheme& t = AppThemes::current();
    QPalette palette = notes_->palette();
    palette.setColor(QPalette::Text, t.onSurface);
    palette.setColor(QPalette::Link, t.primary);
    notes_->setPalette(palette);
    // The default style sheet must be set before setHtml to apply to the new content; QColor::name
    // gives "#rrggbb".
    notes_->document()->setDefaultStyleSheet(
        QStringLiteral("body{font-size:13px;color:%1;margin:0;padding:0;} a{color:%2;}")
            .arg(t.onSurface.name(), t.primary.name()));
    notes_->setHtml(announcementHtml_);
}

void WelcomePage::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // notes_ is null until the constructor has made the browser, so an earlier palette change is
    // skipped.
    if (e->type() == QEvent::PaletteChange && notes_) renderAnnouncement();
}

QColor WelcomePage::announcementLinkColor() const
{
    // Walks every fragment of every block and returns the foreground of the first link; a page
    // with no link gives an invalid colour.
    for (QTextBlock b = notes_->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.fragment().charFormat().isAnchor()) return it.fragment().charFormat().foreground().color();
    return {};
}

// The greeting and emoji joined by one space, as they appear side by side.
QString WelcomePage::title() const { return title_->text() + u' ' + emoji_->text(); }
QString WelcomePage::healthText() const { return healthChip_->text(); }
// isHidden reflects the card's own state, so the answer holds even while the page itself is not
// shown.
bool WelcomePage::announcementVisible() const { return !announcement_->isHidden(); }
