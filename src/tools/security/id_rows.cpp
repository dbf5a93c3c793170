/*
 * Creates one row for an identifier: a selectable monospace label and a small copy button. The
 * copy lambda captures the id string by value and uses the row as its context object, so the
 * connection ends when the row is destroyed.
 */
#include "tools/security/id_rows.h"
#include "core/Dimensions.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/Snackbar.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace security {
QWidget* idRow(const QString& id, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(Dimensions::vertical(Dimensions::kGapTight));
    auto* text = new QLabel(id, row);
    text->setObjectName(QStringLiteral("idText"));
    text->setFont(monospaceFont(13));
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QToolButton* copy = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制"), row, 32, 18);
    QObject::connect(copy, &QToolButton::clicked, row, [row, id] { copyWithNotice(row, id); });
    layout->addWidget(text, 1);
    layout->addWidget(copy);
    return row;
}
}  // namespace security
