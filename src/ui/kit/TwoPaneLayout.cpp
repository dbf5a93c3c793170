/*
 * Places options, input, action row and result in one grid, and places them again when the width
 * crosses Dimensions::kToolTwoPaneWidth. Each setter reparents its widget and arranges again in
 * the current mode, so the panes may be set in any order.
 */
#include "ui/kit/TwoPaneLayout.h"
#include "core/Dimensions.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>

TwoPaneLayout::TwoPaneLayout(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("twoPaneLayout"));
    grid_ = new QGridLayout(this);
    grid_->setSpacing(Dimensions::kToolSpacing);
    actionRow_ = new QWidget(this);
    actionRow_->setObjectName(QStringLiteral("actionRow"));
    actions_ = new QHBoxLayout(actionRow_);
    actions_->setContentsMargins(0, 0, 0, 0);
    actions_->setSpacing(8);
    arrange(false);
}

void TwoPaneLayout::setOptions(QWidget* options)
{
    options_ = options;
    options->setParent(this);
    arrange(sideBySide_);
}

void TwoPaneLayout::setInput(QWidget* input)
{
    input_ = input;
    input->setParent(this);
    arrange(sideBySide_);
}

void TwoPaneLayout::setResult(QWidget* result)
{
    result_ = result;
    result->setParent(this);
    arrange(sideBySide_);
}

void TwoPaneLayout::setStretch(int input, int result)
{
    inputStretch_ = input;
    resultStretch_ = result;
    arrange(sideBySide_);
}

void TwoPaneLayout::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Padding follows every width change, but the grid is rebuilt only when the wide/narrow mode
    // flips.
    const bool wide = e->size().width() >= Dimensions::kToolTwoPaneWidth;
    grid_->setContentsMargins(Dimensions::toolPadding(e->size().width()));
    if (wide != sideBySide_) arrange(wide);
}

void TwoPaneLayout::arrange(bool sideBySide)
{
    sideBySide_ = sideBySide;
    // Every pane is taken out and the stretches of rows and columns 0–3 are reset. The two modes
    // use different cells, and stale stretches would carry over.
    for (QWidget* w : {options_, input_, actionRow_, result_})
        if (w) grid_->removeWidget(w);
    for (int i = 0; i < 4; ++i) {
        grid_->setRowStretch(i, 0);
        grid_->setColumnStretch(i, 0);
    }
    const int top = options_ ? 1 : 0;
    if (options_) grid_->addWidget(options_, 0, 0, 1, sideBySide ? 2 : 1);
    if (sideBySide) {
        if (input_) grid_->addWidget(input_, top, 0);
        grid_->addWidget(actionRow_, top + 1, 0);
        // Spanning two rows makes the result as tall as the input and the action row together.
        if (result_) grid_->addWidget(result_, top, 1, 2, 1);
        grid_->setRowStretch(top, 1);
        grid_->setColumnStretch(0, 1);
        grid_->setColumnStretch(1, 1);
    } else {
        if (input_) grid_->addWidget(input_, top, 0);
        grid_->addWidget(actionRow_, top + 1, 0);
        if (result_) grid_->addWidget(result_, top + 2, 0);
        // With the defaults and no options, input row 0 gets stretch 2 and result row 2 gets 3.
        // Spare height is split 2:3, and the action row keeps its natural height.
        grid_->setRowStretch(top, inputStretch_);
        grid_->setRowStretch(top + 2, resultStretch_);
        grid_->setColumnStretch(0, 1);
    }
}
