/*
 * Builders for the frames and pieces shared by the daily-information screens. addStateView puts a
 * margin-less StateView into a screen; makeStateForm and makeListFrame both start from it and hand
 * the state a body widget as content, either filled by a width-limited ScreenFrame or topped by a
 * header row of glyph, title, stretch and refresh button. CardList keeps one trailing stretch in a
 * scrolled column, so add inserts above it and clear removes all but it. LinkCard, stat tiles,
 * tile rows and the leading-glyph helper fill in cards and fields.
 */
#include "tools/life/daily_common.h"
#include "core/AppTheme.h"
#include "core/Dimensions.h"
#include "core/Icons.h"
#include "logic/shared/page_text.h"
#include "platform/UrlLauncher.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/StateView.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace dailyui {

// ---- frame and list ----

StateView* addStateView(QWidget* screen, const QString& stateName)
{
    // The layout is installed directly on the screen, so the screen must not already have one.
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(QMargins());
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
    f.form = ScreenFrame::fill(body, maxWidth);
    return f;
}

ListFrame makeListFrame(QWidget* screen, const QString& stateName, const QString& glyph, Tone glyphTone,
                        const QString& titleName, const QString& title)
{
    ListFrame f;
    f.state = addStateView(screen, stateName);

    auto* body = new QWidget;
    f.column = new QVBoxLayout(body);
    f.column->setSpacing(Dimensions::kToolSpacing);
    keepToolPadding(body, false);
    f.header = new QHBoxLayout;
    f.header->setSpacing(Dimensions::kGap);
    // Without a glyph the header holds title, stretch and refresh only, which shifts item indexes
    // by one.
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
    l->setContentsMargins(QMargins());
    QScrollArea* scroll = makePageScroll(this);
    host_ = new QWidget;
    list_ = new QVBoxLayout(host_);
    list_->setContentsMargins(Dimensions::below(Dimensions::kToolSpacing));
    list_->setSpacing(Dimensions::kGap);
    // This stretch is always the last item; add and clear both count on it staying there.
    list_->addStretch(1);
    scroll->setWidget(host_);
    // A resizable scroll widget lets the host follow the viewport width, so cards span the visible
    // width.
    scroll->setWidgetResizable(true);
    l->addWidget(scroll);
}

// Inserting at count()-1 places the card just before the stretch; with two cards and the stretch,
// count is 3 and the new card goes to index 2.
void CardList::add(QWidget* card) { list_->insertWidget(list_->count() - 1, card); }

void CardList::clear()
{
    // The loop stops when only the stretch remains; takeAt(0) always takes the oldest card, and
    // its widget is deleted with the item.
    while (list_->count() > 1) {
        QLayoutItem* item = list_->takeAt(0);
        delete item->widget();
        delete item;
    }
}

LinkCard::LinkCard(const QString& link, QWidget* parent)
    : CardBox(parent), link_(link), opens_(page_text::isWebAddress(link))
{
    if (opens_) setCursor(Qt::PointingHandCursor);
}

void LinkCard::mouseReleaseEvent(QMouseEvent* e)
{
    // The release must be the left button and still inside the card, so pressing and dragging out
    // cancels the open.
    if (opens_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        UrlLauncher::openRemoteLink(QUrl(link_));
}

QWidget* makeStatTile(const QString& glyph, const QString& value, const QString& caption, QWidget* parent)
{
    auto* tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("tile"));
    auto* col = new QVBoxLayout(tile);
    col->setContentsMargins(Dimensions::kTilePadding);
    col->setSpacing(Dimensions::kGapTight);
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
    row->setSpacing(Dimensions::kGap);
    // Each tile gets stretch 1, so all share the width equally. Pairs are caption then value,
    // while makeStatTile takes value before caption.
    for (const auto& [caption, value] : captionsAndValues) row->addWidget(makeStatTile({}, value, caption, parent), 1);
    return row;
}

void addLeadingGlyph(QLineEdit* edit, const QString& glyph)
{
    // The glyph colour comes from the theme current at the time of this call.
    edit->addAction(Icons::icon(glyph, toneColor(Tone::onSurfaceVariant, AppThemes::current()), 20), QLineEdit::LeadingPosition);
}

QString unconfiguredText(const QString& serviceName)
{
    // For example, "车辆信息查询" yields "车辆信息查询未配置服务器地址".
    return serviceName + QStringLiteral("未配置服务器地址");
}

}  // namespace dailyui
