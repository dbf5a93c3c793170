#include "ui/kit/StateView.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
QLabel* stateLabel(QWidget* parent, const char* style)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setProperty("textStyle", QString::fromLatin1(style));
    l->setMaximumWidth(480);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A centred word-wrapped label is laid out at a guessed width, which breaks
// short texts without spaces (Chinese) early and cuts them: give it the
// width of its text, up to its maximum.
void fitText(QLabel* l, const QString& text)
{
    l->setText(text);
    l->ensurePolished();  // the style sheet's font
    l->setMinimumWidth(qMin(l->maximumWidth(), l->fontMetrics().horizontalAdvance(text) + 4));
}
}  // namespace

StateView::StateView(QWidget* parent) : QWidget(parent)
{
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);

    contentHolder_ = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(contentHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);

    spinner_ = new BusySpinner(36, this);
    loadingText_ = stateLabel(this, "secondary");
    loadingPage_ = makeStatePage(spinner_, loadingText_);

    emptyText_ = stateLabel(this, "secondary");
    emptyGlyph_ = new GlyphLabel(QStringLiteral("inbox"), 48, Tone::outline, this);
    emptyPage_ = makeStatePage(emptyGlyph_, emptyText_);

    errorText_ = stateLabel(this, "body");
    retry_ = makeButton(ButtonKind::Tonal, QStringLiteral("重试"), QStringLiteral("refresh"), this);
    connect(retry_, &QPushButton::clicked, this, &StateView::retryRequested);
    errorActions_ = new QWidget(this);
    auto* actions = new QHBoxLayout(errorActions_);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    actions->addWidget(retry_);
    errorGlyph_ = new GlyphLabel(QStringLiteral("error_outline"), 48, Tone::error, this);
    errorPage_ = makeStatePage(errorGlyph_, errorText_, errorActions_);
    errorTitle_ = stateLabel(this, "title");
    errorTitle_->hide();
    static_cast<QVBoxLayout*>(errorPage_->layout())->insertWidget(2, errorTitle_, 0, Qt::AlignHCenter);
    errorHint_ = stateLabel(this, "secondary");
    errorHint_->hide();
    static_cast<QVBoxLayout*>(errorPage_->layout())->insertWidget(errorPage_->layout()->count() - 1, errorHint_, 0,
                                                                  Qt::AlignHCenter);

    stack_->addWidget(contentHolder_);
    stack_->addWidget(loadingPage_);
    stack_->addWidget(emptyPage_);
    stack_->addWidget(errorPage_);
    setState(State::Content);
}

QWidget* StateView::makeStatePage(QWidget* top, QLabel* text, QWidget* bottom)
{
    auto* page = new QWidget(this);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(24, 24, 24, 24);
    l->setSpacing(12);
    l->addStretch(1);
    top->setParent(page);
    l->addWidget(top, 0, Qt::AlignHCenter);
    text->setParent(page);
    l->addWidget(text, 0, Qt::AlignHCenter);
    if (bottom) {
        bottom->setParent(page);
        l->addSpacing(4);
        l->addWidget(bottom, 0, Qt::AlignHCenter);
    }
    l->addStretch(1);
    return page;
}

void StateView::setContent(QWidget* content)
{
    if (content == content_) return;
    delete content_;
    content_ = content;
    if (content_) contentHolder_->layout()->addWidget(content_);
}

void StateView::setState(State state)
{
    state_ = state;
    spinner_->setRunning(state == State::Loading);
    QWidget* pages[] = {contentHolder_, loadingPage_, emptyPage_, errorPage_};
    stack_->setCurrentWidget(pages[int(state)]);
}

void StateView::showContent() { setState(State::Content); }

void StateView::showLoading(const QString& text)
{
    fitText(loadingText_, text);
    setState(State::Loading);
}

void StateView::showEmpty(const QString& text)
{
    fitText(emptyText_, text);
    setState(State::Empty);
}

void StateView::showError(const QString& text, bool retry)
{
    fitText(errorText_, text);
    retry_->setVisible(retry);
    setState(State::Error);
}

QString StateView::stateText() const
{
    switch (state_) {
    case State::Loading: return loadingText_->text();
    case State::Empty: return emptyText_->text();
    case State::Error: return errorText_->text();
    case State::Content: break;
    }
    return QString();
}

void StateView::setErrorGlyph(const QString& glyph) { errorGlyph_->setGlyph(glyph); }

void StateView::setErrorTitle(const QString& title)
{
    errorTitle_->setText(title);
    errorTitle_->setVisible(!title.isEmpty());
}

void StateView::addErrorAction(QPushButton* button) { errorActions_->layout()->addWidget(button); }

void StateView::setErrorHint(const QString& hint)
{
    fitText(errorHint_, hint);
    errorHint_->setVisible(!hint.isEmpty());
}

void StateView::setEmptyGlyph(const QString& glyph) { emptyGlyph_->setGlyph(glyph); }

void StateView::addEmptyAction(QPushButton* button)
{
    if (!emptyActions_) {
        emptyActions_ = new QWidget(emptyPage_);
        auto* actions = new QHBoxLayout(emptyActions_);
        actions->setContentsMargins(0, 0, 0, 0);
        actions->setSpacing(8);
        auto* page = static_cast<QVBoxLayout*>(emptyPage_->layout());
        page->insertSpacing(page->count() - 1, 4);
        page->insertWidget(page->count() - 1, emptyActions_, 0, Qt::AlignHCenter);
    }
    emptyActions_->layout()->addWidget(button);
}
