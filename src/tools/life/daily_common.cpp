#include "tools/life/daily_common.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "logic/shared/page_text.h"
#include "platform/UrlLauncher.h"
#include "ui/kit/FormColumn.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/StateView.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace dailyui {

// ---- frame and list ----

StateView* addStateView(QWidget* screen, const QString& stateName)
{
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* state = new StateView(screen);
    state->setObjectName(stateName);
    outer->addWidget(state);
    return state;
}

StateForm makeStateForm(QWidget* screen, const QString& stateName, int maxWidth)
{
    StateForm f;
    f.state = addStateView(screen, stateName);
    auto* body = new QWidget;
    f.state->setContent(body);
    f.form = FormColumn::fill(body, maxWidth);
    return f;
}

ListFrame makeListFrame(QWidget* screen, const QString& stateName, const QString& glyph, Tone glyphTone,
                        const QString& titleName, const QString& title)
{
    ListFrame f;
    f.state = addStateView(screen, stateName);

    auto* body = new QWidget;
    f.column = new QVBoxLayout(body);
    f.column->setContentsMargins(24, 16, 24, 0);
    f.column->setSpacing(12);
    f.header = new QHBoxLayout;
    f.header->setSpacing(8);
    if (!glyph.isEmpty()) f.header->addWidget(new GlyphLabel(glyph, 24, glyphTone, body));
    f.title = new QLabel(title, body);
    f.title->setObjectName(titleName);
    f.title->setProperty("textStyle", QStringLiteral("title"));
    f.header->addWidget(f.title);
    f.header->addStretch(1);
    f.refresh = makeIconButton(QStringLiteral("refresh"), QStringLiteral("刷新"), body);
    f.refresh->setObjectName(QStringLiteral("refreshButton"));
    f.header->addWidget(f.refresh);
    f.column->addLayout(f.header);
    f.state->setContent(body);
    return f;
}

CardList::CardList(QWidget* parent) : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = makePageScroll(this);
    host_ = new QWidget;
    list_ = new QVBoxLayout(host_);
    list_->setContentsMargins(0, 0, 0, 16);
    list_->setSpacing(8);
    list_->addStretch(1);
    scroll->setWidget(host_);
    scroll->setWidgetResizable(true);
    l->addWidget(scroll);
}

void CardList::add(QWidget* card) { list_->insertWidget(list_->count() - 1, card); }

void CardList::clear()
{
    while (list_->count() > 1) {
        QLayoutItem* item = list_->takeAt(0);
        delete item->widget();
        delete item;
    }
}

LinkCard::LinkCard(const QString& link, QWidget* parent)
    : CardBox(parent), link_(link), opens_(pagetext::isWebAddress(link))
{
    if (opens_) setCursor(Qt::PointingHandCursor);
}

void LinkCard::mouseReleaseEvent(QMouseEvent* e)
{
    if (opens_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        UrlLauncher::openRemoteLink(QUrl(link_));
}

ToneLabel::ToneLabel(const QString& text, Tone tone, QWidget* parent) : QLabel(text, parent), tone_(tone)
{
    setTextFormat(Qt::PlainText);
    recolour();
}

void ToneLabel::changeEvent(QEvent* e)
{
    QLabel::changeEvent(e);
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::ApplicationPaletteChange) recolour();
}

void ToneLabel::recolour()
{
    const QColor c = toneColor(tone_, AppThemes::current());
    if (palette().color(QPalette::WindowText) == c) return;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
}

QLabel* makeText(const QString& text, const char* textStyle, QWidget* parent, int maxLines)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setProperty("textStyle", QString::fromLatin1(textStyle));
    if (maxLines > 0) {
        l->ensurePolished();  // the style sheet's font
        l->setMaximumHeight(l->fontMetrics().lineSpacing() * maxLines + 2);
    }
    return l;
}

// ---- error card, tiles, fields ----

ErrorCard::ErrorCard(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(new GlyphLabel(QStringLiteral("error_outline"), 22, Tone::error, this), 0, Qt::AlignTop);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("errorText"));
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setProperty("textStyle", QStringLiteral("error"));
    row->addWidget(text_, 1);
}

void ErrorCard::setMessage(const QString& text) { text_->setText(text); }
QString ErrorCard::message() const { return text_->text(); }

void ErrorCard::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = toneColor(Tone::error, t);
    fill.setAlpha(28);
    QColor edge = toneColor(Tone::error, t);
    edge.setAlpha(90);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

QWidget* makeStatTile(const QString& glyph, const QString& value, const QString& caption, QWidget* parent)
{
    auto* tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("tile"));
    auto* col = new QVBoxLayout(tile);
    col->setContentsMargins(8, 10, 8, 10);
    col->setSpacing(4);
    if (!glyph.isEmpty()) col->addWidget(new GlyphLabel(glyph, 22, Tone::primary, tile), 0, Qt::AlignHCenter);
    auto* v = new QLabel(value, tile);
    v->setObjectName(QStringLiteral("tileValue"));
    v->setTextFormat(Qt::PlainText);
    v->setAlignment(Qt::AlignCenter);
    v->setWordWrap(true);
    v->setProperty("textStyle", QStringLiteral("subtitle"));
    auto* c = new QLabel(caption, tile);
    c->setAlignment(Qt::AlignCenter);
    c->setProperty("textStyle", QStringLiteral("caption"));
    col->addWidget(v);
    col->addWidget(c);
    return tile;
}

QHBoxLayout* makeTileRow(const QList<std::pair<QString, QString>>& captionsAndValues, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (const auto& [caption, value] : captionsAndValues) row->addWidget(makeStatTile({}, value, caption, parent), 1);
    return row;
}

void addLeadingGlyph(QLineEdit* edit, const QString& glyph)
{
    edit->addAction(Icons::icon(glyph, toneColor(Tone::onSurfaceVariant, AppThemes::current()), 20), QLineEdit::LeadingPosition);
}

QString unconfiguredText(const QString& serviceName)
{
    return serviceName + QStringLiteral("未配置服务器地址");
}

}  // namespace dailyui
