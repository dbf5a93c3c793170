/*
 * Builds one labelled value row. setValue keeps the raw value in value_ and shows a copy with
 * break points in a selectable label. Every copy path (the button, the Copy key and the context
 * menu) reads value_ or strips the break characters, so they never reach the clipboard.
 */
#include "ui/kit/ValueRow.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/Snackbar.h"
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace {
constexpr int kDefaultLabelWidth = 96;
constexpr qsizetype kLongRun = 24;
const QString kDash = QStringLiteral("—");
constexpr char16_t kSoftBreak = u'\u200B';  // zero-width space

// A label wraps only between words, so a long run without spaces (a hash, an
// address) would widen the whole screen. Such values get an invisible break
// point between characters; copying takes them out again.
QString wrappable(const QString& value)
{
    // The longest run of non-space characters decides. For example, "ab cd" gives 2 and is
    // returned unchanged, while a 64-character hash gives 64 ≥ 24 and gets break points.
    qsizetype run = 0;
    qsizetype longest = 0;
    for (QChar c : value) {
        run = c.isSpace() ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    if (longest < kLongRun) return value;
    QString out;
    out.reserve(value.size() * 2);
    for (qsizetype i = 0; i < value.size(); ++i) {
        out += value[i];
        const bool last = i + 1 == value.size();
        // No break is added after or before a space, since the label already breaks there. None
        // goes after a high surrogate, so a surrogate pair stays whole, and none goes before a
        // combining mark, so the mark stays on its base character.
        if (!last && !value[i].isSpace() && !value[i].isHighSurrogate() && !value[i + 1].isMark() && !value[i + 1].isSpace())
            out += QChar(kSoftBreak);
    }
    return out;
}

QString withoutSoftBreaks(QString text) { return text.remove(QChar(kSoftBreak)); }
}  // namespace

ValueRow::ValueRow(const QString& label, const QString& value, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(12);

    label_ = new QLabel(label, this);
    label_->setProperty("textStyle", QStringLiteral("secondary"));
    label_->setTextFormat(Qt::PlainText);
    label_->setMinimumWidth(kDefaultLabelWidth);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    valueLabel_ = new QLabel(this);
    valueLabel_->setObjectName(QStringLiteral("value"));
    valueLabel_->setTextFormat(Qt::PlainText);
    valueLabel_->setWordWrap(true);
    valueLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    valueLabel_->setCursor(Qt::IBeamCursor);
    valueLabel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    valueLabel_->setMinimumHeight(32);
    label_->setBuddy(valueLabel_);
    valueLabel_->installEventFilter(this);

    copy_ = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制") + label, this, 32, 18);
    connect(copy_, &QToolButton::clicked, this, [this] {
        // The click does nothing for an empty value; setValue also disables the button then.
        if (!value_.isEmpty()) copyWithNotice(this, value_);
    });

    layout->addWidget(label_, 0, Qt::AlignTop);
    layout->addWidget(valueLabel_, 1);
    layout->addWidget(copy_, 0, Qt::AlignTop);
    label_->setMinimumHeight(32);
    setValue(value);
}

void ValueRow::setLabel(const QString& label)
{
    label_->setText(label);
    copy_->setToolTip(QStringLiteral("复制") + label);
    copy_->setAccessibleName(copy_->toolTip());
}

QString ValueRow::label() const { return label_->text(); }

void ValueRow::setValue(const QString& value)
{
    value_ = value;
    valueLabel_->setText(value.isEmpty() ? kDash : wrappable(value));
    // The muted property is read by the stylesheet. unpolish/polish make the style read it again,
    // because changing a dynamic property alone does not restyle the label.
    valueLabel_->setProperty("muted", value.isEmpty());
    valueLabel_->style()->unpolish(valueLabel_);
    valueLabel_->style()->polish(valueLabel_);
    copy_->setEnabled(!value.isEmpty());
}

void ValueRow::setMonospace(bool on)
{
    if (!on) {
        valueLabel_->setFont(QFont());  // back to the inherited font
        return;
    }
    QFont mono = monospaceFont();
    // The monospace font is one pixel smaller than the row's pixel size, but never below 8. A
    // point-sized font has pixelSize -1, so the monospace font keeps its own size.
    if (font().pixelSize() > 0) mono.setPixelSize(std::max(8, font().pixelSize() - 1));
    valueLabel_->setFont(mono);
}

void ValueRow::setLabelWidth(int width)
{
    // Equal minimum and maximum widths fix the label column, so rows given the same width align
    // their values.
    label_->setMinimumWidth(width);
    label_->setMaximumWidth(width);
}

bool ValueRow::eventFilter(QObject* watched, QEvent* e)
{
    // Only the value label is handled, and only while there is a value. The dash of an empty row
    // keeps the label's default behaviour.
    if (watched != valueLabel_ || value_.isEmpty()) return QWidget::eventFilter(watched, e);
    // The label's own copy would carry the invisible break points along.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Copy)) {
        if (valueLabel_->hasSelectedText())
            QApplication::clipboard()->setText(withoutSoftBreaks(valueLabel_->selectedText()));
        // The key is swallowed even with nothing selected, so the label's own copy, which would
        // carry the break characters, never runs.
        return true;
    }
    if (e->type() == QEvent::ContextMenu) {
        // This menu replaces the label's standard one. It offers copying the selection (disabled
        // without one) or the whole raw value with the notice.
        QMenu menu(this);
        QAction* part = menu.addAction(QStringLiteral("复制所选"), this, [this] {
            QApplication::clipboard()->setText(withoutSoftBreaks(valueLabel_->selectedText()));
        });
        part->setEnabled(valueLabel_->hasSelectedText());
        menu.addAction(QStringLiteral("复制全部"), this, [this] { copyWithNotice(this, value_); });
        menu.exec(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, e);
}
