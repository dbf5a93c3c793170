/*
 * Builds the query field and query row that the lookup screens share. A screen creates its field
 * and button, then hands them to addLookupRow. That function lays them out side by side and wires
 * both Enter and the click to the screen's query.
 */
#include "tools/network/lookup_common.h"
#include "core/Dimensions.h"
#include "ui/kit/Glyph.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QLineEdit* makeLookupField(const QString& glyph, const QString& hint, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(hint);
    edit->setClearButtonEnabled(true);
    addLeadingGlyph(edit, glyph);
    return edit;
}

void addLookupRow(QVBoxLayout* column, QLineEdit* field, QPushButton* button, QObject* context,
                  const std::function<void()>& query)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(Dimensions::kToolSpacing);
    button->setMinimumHeight(40);
    row->addWidget(field, 1);
    row->addWidget(button);
    column->addLayout(row);
    // Both connections are tied to context, so they end when that object is destroyed.
    QObject::connect(field, &QLineEdit::returnPressed, context, query);
    QObject::connect(button, &QPushButton::clicked, context, query);
}
