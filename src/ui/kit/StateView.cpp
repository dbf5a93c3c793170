/*
 * Switches an area between four pages: the caller's content, a loading page, an empty page and an
 * error page. A QStackedLayout holds them in the same order as State, and setState picks the page
 * by int(state), sizes the view to that page alone, runs the spinner only while loading, and hides
 * the whole view when there is no content to show. The show* methods first fill their page's texts
 * through fitText and then call setState. The error page joins a title, the message, a retry
 * button, an optional extra action and an optional hint.
 */
#include "ui/kit/StateView.h"
#include "core/Dimensions.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
// Texts are plain, wrapped, centred, at most 480 wide and selectable; the textStyle property names
// the style the style sheet applies.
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
    // For example, a text 300 px wide gets a minimum of 304; one 900 px wide gets 480 and wraps.
    const int width = qMin(l->maximumWidth(), l->fontMetrics().horizontalAdvance(text) + 4);
    l->setMinimumWidth(width);
    // A text wider than that wraps: the state's page is as high as its sizeHint
    // says, so ask for the height of all its lines.
    l->setMinimumHeight(text.isEmpty() ? 0 : l->heightForWidth(width));
    // An empty text hides its label, so the page leaves no gap for it.
    l->setVisible(!text.isEmpty());
}

QWidget* actionRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    // The property tells makeStatePage to add extra space above this row.
    row->setProperty("actionRow", true);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(QMargins());
    l->setSpacing(Dimensions::kGap);
    return row;
}
}  // namespace

StateView::StateView(QWidget* parent) : QWidget(parent)
{
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(QMargins());

    contentHolder_ = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(contentHolder_);
    holderLayout->setContentsMargins(QMargins());

    spinner_ = new BusySpinner(36, this);
    loadingText_ = stateLabel(this, "secondary");
    // Parts are made with this view as parent and moved into their page by makeStatePage.
    loadingPage_ = makeStatePage({spinner_, loadingText_});

    emptyGlyphName_ = QStringLiteral("inbox");
    emptyGlyph_ = new GlyphLabel(emptyGlyphName_, 48, Tone::outline, this);
    emptyText_ = stateLabel(this, "secondary");
    emptyActions_ = actionRow(this);
    // Hidden until addEmptyAction adds a button.
    emptyActions_->hide();
    emptyPage_ = makeStatePage({emptyGlyph_, emptyText_, emptyActions_});

    errorGlyph_ = new GlyphLabel(QStringLiteral("error_outline"), 48, Tone::error, this);
    errorGlyph_->setObjectName(QStringLiteral("stateGlyph"));
    errorTitle_ = stateLabel(this, "title");
    errorTitle_->setObjectName(QStringLiteral("stateTitle"));
    errorText_ = stateLabel(this, "secondary");
    errorText_->setObjectName(QStringLiteral("stateText"));
    retry_ = makeButton(ButtonKind::Tonal, QStringLiteral("重试"), QStringLiteral("refresh"), this);
    // A click is passed on as retryRequested; the view does nothing else with it.
    connect(retry_, &QPushButton::clicked, this, &StateView::retryRequested);
    errorActions_ = actionRow(this);
    errorActions_->layout()->addWidget(retry_);
    errorHint_ = stateLabel(this, "caption");
    errorHint_->setObjectName(QStringLiteral("stateHint"));
    errorHint_->hide();
    errorPage_ = makeStatePage({errorGlyph_, errorTitle_, errorText_, errorActions_, errorHint_});
    // The default title; addQueryStatus replaces it.
    setErrorTitle(QStringLiteral("数据加载失败"));

    // Added in State order, matching the array setState indexes by int(state).
    stack_->addWidget(contentHolder_);
    stack_->addWidget(loadingPage_);
    stack_->addWidget(emptyPage_);
    stack_->addWidget(errorPage_);
    setState(State::Content);
}

QWidget* StateView::makeStatePage(const QList<QWidget*>& parts)
{
    auto* page = new QWidget(this);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(Dimensions::kStatePadding);
    l->setSpacing(Dimensions::kGap);
    // Equal stretches above and below centre the parts vertically.
    l->addStretch(1);
    for (QWidget* part : parts) {
        // The buttons keep a little more room from the texts above them.
        if (part->property("actionRow").toBool()) l->addSpacing(Dimensions::kGap);
        part->setParent(page);
        l->addWidget(part, 0, Qt::AlignHCenter);
    }
    l->addStretch(1);
    return page;
}

void StateView::setContent(QWidget* content)
{
    if (content == content_) return;
    // The view owns its content: the old widget is deleted when replaced or cleared with nullptr,
    // while passing the same pointer returned above.
    delete content_;
    content_ = content;
    if (content_) contentHolder_->layout()->addWidget(content_);
    // Re-applied so that gaining or losing content updates the collapse.
    setState(state_);
}

void StateView::setState(State state)
{
    state_ = state;
    spinner_->setRunning(state == State::Loading);
    QWidget* pages[] = {contentHolder_, loadingPage_, emptyPage_, errorPage_};
    // The view is as high as the page it shows, not as its tallest page.
    for (QWidget* page : pages) {
        const bool current = page == pages[int(state)];
        // Ignored pages add nothing to the stack's size hint.
        page->setSizePolicy(QSizePolicy::Preferred, current ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    stack_->setCurrentWidget(pages[int(state)]);
    // A status area with nothing to show takes no room in its column.
    const bool collapse = !content_ && state == State::Content;
    // Visibility changes only when the collapse flips, so a view hidden by this code is shown
    // again once it has something to show.
    if (collapse != collapsed_) {
        collapsed_ = collapse;
        setVisible(!collapse);
    }
    updateGeometry();
}

void StateView::showContent() { setState(State::Content); }

void StateView::showLoading(const QString& text)
{
    fitText(loadingText_, text);
    setState(State::Loading);
}

void StateView::showEmpty(const QString& text)
{
    // Restores the configured glyph, which showUnconfigured may have replaced.
    emptyGlyph_->setGlyph(emptyGlyphName_);
    fitText(emptyText_, text);
    setState(State::Empty);
}

void StateView::showUnconfigured(const QString& text)
{
    fitText(emptyText_, text);
    emptyGlyph_->setGlyph(QStringLiteral("settings"));
    // The same empty page, but with the settings glyph; stateText still reports this text.
    setState(State::Empty);
}

void StateView::showError(const QString& message, bool retry)
{
    errorGlyph_->setGlyph(failureGlyph(message));
    // A message that only repeats the title ("查询失败") is said once.
    fitText(errorText_, message == errorTitle_->text() ? QString() : message);
    // The full message is kept even when its label is blanked, so stateText returns it.
    errorMessage_ = message;
    retry_->setVisible(retry);
    // The row hides when it would hold no button.
    errorActions_->setVisible(retry || errorAction_);
    setState(State::Error);
}

void StateView::finish(const QString& error)
{
    // An empty error shows the content; otherwise the error page with the retry button.
    if (error.isEmpty()) showContent();
    else showError(error);
}

void StateView::setBusy(bool busy)
{
    // Ending busy leaves only the loading page; an error or empty page set meanwhile stays.
    if (busy) showLoading(QString());
    else if (state_ == State::Loading) showContent();
}

QString StateView::stateText() const
{
    switch (state_) {
    case State::Loading: return loadingText_->text();
    case State::Empty: return emptyText_->text();
    case State::Error: return errorMessage_;
    case State::Content: break;
    }
    return QString();
}

QString StateView::errorTitle() const { return errorTitle_->text(); }
QString StateView::errorGlyph() const { return errorGlyph_->glyphName(); }

void StateView::setErrorTitle(const QString& title) { fitText(errorTitle_, title); }

void StateView::setErrorHint(const QString& hint)
{
    fitText(errorHint_, hint);
    errorHint_->setVisible(!hint.isEmpty());
}

// A hidden hint reports an empty string.
QString StateView::errorHint() const { return errorHint_->isHidden() ? QString() : errorHint_->text(); }

void StateView::setErrorAction(QPushButton* button)
{
    // The view owns the action: a previous one is deleted, and passing nullptr removes it; the
    // row's visibility is set on the next showError.
    delete errorAction_;
    errorAction_ = button;
    if (button) errorActions_->layout()->addWidget(button);
}

void StateView::setEmptyGlyph(const QString& glyph)
{
    emptyGlyphName_ = glyph;
    emptyGlyph_->setGlyph(glyph);
}

void StateView::addEmptyAction(QPushButton* button)
{
    emptyActions_->layout()->addWidget(button);
    // The row shows from the first button added.
    emptyActions_->show();
}

QString StateView::failureGlyph(const QString& message)
{
    // Checked in order, so "DNS 超时" gives dns, not cloud_off.
    if (message.contains(QLatin1String("DNS"))) return QStringLiteral("dns");
    if (message.contains(QStringLiteral("未配置"))) return QStringLiteral("settings");
    for (const char16_t* network : {u"无法连接", u"超时", u"服务器返回错误", u"网络请求失败", u"请求异常"})
        if (message.contains(QString::fromUtf16(network))) return QStringLiteral("cloud_off");
    return QStringLiteral("error_outline");
}

StateView* addQueryStatus(QWidget* parent, QBoxLayout* into, QObject* context, const std::function<void()>& retry)
{
    // Made with the query title; the retry connection lives only as long as `context`.
    auto* status = new StateView(parent);
    status->setObjectName(QStringLiteral("queryState"));
    status->setErrorTitle(QStringLiteral("查询失败"));
    QObject::connect(status, &StateView::retryRequested, context, retry);
    into->addWidget(status);
    return status;
}
