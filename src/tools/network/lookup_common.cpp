#include "tools/network/lookup_common.h"
#include "ui/kit/CalcPaint.h"
#include "core/AppTheme.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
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
    row->setSpacing(12);
    button->setMinimumHeight(40);
    row->addWidget(field, 1);
    row->addWidget(button);
    column->addLayout(row);
    QObject::connect(field, &QLineEdit::returnPressed, context, query);
    QObject::connect(button, &QPushButton::clicked, context, query);
}

void ToneCard::setTone(Tone tone)
{
    tone_ = tone;
    update();
}

void ToneCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintTintedCard(p, rect(), toneColor(tone_, AppThemes::current()));
}

MessageCard::MessageCard(const QString& objectName, QWidget* parent) : ToneCard(Tone::error, parent)
{
    setObjectName(objectName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    glyph_ = new GlyphLabel(QStringLiteral("error_outline"), 22, Tone::error, this);
    row->addWidget(glyph_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new QLabel(QStringLiteral("未配置"), this);
    title_->setProperty("textStyle", QStringLiteral("subtitle"));
    title_->hide();
    text_ = makeValueLabel(QString(), this);
    text_->setObjectName(objectName + QStringLiteral("Text"));
    texts->addWidget(title_);
    texts->addWidget(text_);
    row->addLayout(texts, 1);
    hide();
}

void MessageCard::showMessage(const QString& text, bool unconfigured)
{
    text_->setText(text);
    title_->setVisible(unconfigured);
    setTone(unconfigured ? Tone::neutral : Tone::error);
    glyph_->setGlyph(unconfigured ? QStringLiteral("settings") : QStringLiteral("error_outline"));
    glyph_->setTone(unconfigured ? Tone::onSurfaceVariant : Tone::error);
    setVisible(!text.isEmpty());
}

QString MessageCard::text() const { return isHidden() ? QString() : text_->text(); }

QLabel* makeValueLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
