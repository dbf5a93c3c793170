#include "tools/life/daily_lookups.h"
#include "core/AppTheme.h"
#include "tools/life/daily_common.h"
#include "ui/kit/Buttons.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace dailylookup {

ToneText::ToneText(Tone tone, QWidget* parent) : QLabel(parent), tone_(tone)
{
    setTextFormat(Qt::PlainText);
    applyTone();
}

void ToneText::changeEvent(QEvent* e)
{
    QLabel::changeEvent(e);
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) applyTone();
}

void ToneText::applyTone()
{
    const QColor c = toneColor(tone_, AppThemes::current());
    if (palette().color(QPalette::WindowText) == c) return;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
}

QueryStatus::QueryStatus(QWidget* parent) : QWidget(parent)
{
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    spinner_ = new BusySpinner(32, this);
    spinner_->setObjectName(QStringLiteral("spinner"));
    col->addWidget(spinner_, 0, Qt::AlignHCenter);
    error_ = new dailyui::ErrorCard(this);
    error_->setObjectName(QStringLiteral("errorCard"));
    col->addWidget(error_);
    clear();
}

void QueryStatus::setBusy(bool on)
{
    spinner_->setVisible(on);
    spinner_->setRunning(on);
    if (on) error_->hide();
    setVisible(on || !error_->isHidden());
}

void QueryStatus::showError(const QString& text)
{
    setBusy(false);
    error_->setMessage(text);
    error_->show();
    show();
}

void QueryStatus::clear()
{
    setBusy(false);
    error_->hide();
    hide();
}

bool QueryStatus::hasError() const { return !error_->isHidden(); }

QueryRow addQueryRow(const QString& glyph, const QString& hint, QWidget* parent, QBoxLayout* into)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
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
    button->setDisabled(on);
    button->setSpinning(on);
}

}  // namespace dailylookup
