/*
 * Builds a fixed-height page header row: a leading icon button that emits backRequested, a
 * stretching title label, trailing actions, and optionally the window buttons at the very end.
 * actionsAt_ holds the layout index where the next action goes, so anything inserted before that
 * point must raise it. The background is filled from the current theme on every paint.
 */
#include "ui/kit/PageBar.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "ui/kit/WindowChrome.h"
#include "ui/kit/Buttons.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

PageBar::PageBar(QWidget* parent, int height) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageBar"));
    setFixedHeight(height);
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(6, 0, 12, 0);
    layout_->setSpacing(8);
    // The button is 40 px wide with a 22 px icon; setLeading copies both sizes from whatever
    // button is in place.
    leading_ = makeIconButton(QStringLiteral("arrow_back"), QStringLiteral("返回"), this, 40, 22);
    leading_->setObjectName(QStringLiteral("backButton"));
    connect(leading_, &QToolButton::clicked, this, &PageBar::backRequested);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("pageTitle"));
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont tf = title_->font();
    tf.setPixelSize(18);
    tf.setWeight(QFont::DemiBold);
    title_->setFont(tf);
    layout_->addWidget(leading_, 0, Qt::AlignVCenter);
    layout_->addWidget(title_, 1);
    // The index is 2 here (leading, title), so actions go after the title and before window
    // buttons that are appended later.
    actionsAt_ = layout_->count();
}

void PageBar::setLeading(const QString& glyph, const QString& tooltip)
{
    auto* replacement = makeIconButton(glyph, tooltip, this, leading_->width(), leading_->iconSize().width());
    replacement->setObjectName(leading_->objectName());
    connect(replacement, &QToolButton::clicked, this, &PageBar::backRequested);
    // replaceWidget hands back the old layout item, which is deleted before the old button; the
    // copied object name lets the same style rules match the new button.
    delete layout_->replaceWidget(leading_, replacement);
    delete leading_;
    leading_ = replacement;
}

void PageBar::setTitle(const QString& title) { title_->setText(title); }
QString PageBar::title() const { return title_->text(); }

void PageBar::setCenterWidget(QWidget* center)
{
    title_->hide();
    // The centre widget goes just after the hidden title and the action index moves up: leading 0,
    // title 1, centre 2, first action 3.
    layout_->insertWidget(layout_->indexOf(title_) + 1, center, 1);
    ++actionsAt_;
}

void PageBar::addAction(QWidget* action)
{
    action->setParent(this);
    layout_->insertWidget(actionsAt_++, action, 0, Qt::AlignVCenter);
}

void PageBar::setWindowControls(bool on)
{
    // Asking for the state already in place does nothing, so the buttons are never added twice.
    if (on == bool(windowButtons_)) return;
    if (on) {
        windowButtons_ = new WindowButtons(this);
        layout_->addWidget(windowButtons_, 0, Qt::AlignTop);
        // The buttons sit flush with the window's top-right corner.
        layout_->setContentsMargins(6, 0, 0, 0);
        // The drag zone is set up only once and stays after the controls are turned off again.
        if (!dragZone_) WindowChrome::makeDragZone(this);
        dragZone_ = true;
    } else {
        delete windowButtons_;
        windowButtons_ = nullptr;
        layout_->setContentsMargins(6, 0, 12, 0);
    }
}

void PageBar::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    QPainter p(this);
    p.fillRect(rect(), t.titleBarBackground.isValid() ? t.titleBarBackground : t.surface);
}
