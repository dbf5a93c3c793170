/*
 * Builds the query row of the lookup screens: a line edit capped at 100 characters, with a clear
 * button and a leading glyph, stretched beside a SpinnerButton. It also toggles that button's busy
 * look.
 */
#include "tools/life/daily_lookups.h"
#include "core/Dimensions.h"
#include "tools/life/daily_common.h"
#include "ui/kit/Buttons.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace dailylookup {

QueryRow addQueryRow(const QString& glyph, const QString& hint, QWidget* parent, QBoxLayout* into)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(Dimensions::kGap);
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("queryInput"));
    field->setPlaceholderText(hint);
    field->setMaxLength(100);
    field->setClearButtonEnabled(true);
    dailyui::addLeadingGlyph(field, glyph);
    auto* button = new SpinnerButton(ButtonKind::Filled, QStringLiteral("查询"), QStringLiteral("search"), parent);
    button->setObjectName(QStringLiteral("queryButton"));
    row->addWidget(field, 1);
    row->addWidget(button);
    into->addLayout(row);
    return {field, button};
}

void setButtonBusy(SpinnerButton* button, bool on)
{
    // A disabled button blocks clicks while busy; Enter in the field still reaches the screen's
    // query slot.
    button->setDisabled(on);
    button->setSpinning(on);
}

}  // namespace dailylookup
