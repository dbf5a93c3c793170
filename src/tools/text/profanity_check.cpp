/*
 * Runs the profanity check screen: an editor, a check button, a banner, a flow of hit chips and a
 * filtered-text panel, stacked in one column. The last three start hidden. Nothing reacts to
 * typing. Each click runs profanity_check::check on the editor text and rebuilds the banner, the
 * chips and the panel from its result. It also stores the hit labels in hits_ and the masked text
 * in filtered_, which the header's getters return.
 */
#include "tools/text/profanity_check.h"
#include "logic/text/profanity_check.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Tinted.h"
#include "tools/text/text_common.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Chip.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/ResultPanel.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ProfanityCheckTool::ProfanityCheckTool(QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* column = ScreenFrame::fill(this, 720)->column();
    editor_ = textui::editor(QStringLiteral("textInput"), QStringLiteral("输入要检测的文本..."), 13, 6, this);
    column->addWidget(editor_);
    auto* actions = new QHBoxLayout;
    QPushButton* checkButton = makeButton(ButtonKind::Filled, QStringLiteral("检测"), QStringLiteral("warning"), this);
    checkButton->setObjectName(QStringLiteral("checkButton"));
    actions->addWidget(checkButton);
    actions->addStretch(1);
    column->addLayout(actions);
    connect(checkButton, &QPushButton::clicked, this, &ProfanityCheckTool::check);

    banner_ = new TintedNote(this);
    banner_->setObjectName(QStringLiteral("checkBanner"));
    banner_->hide();
    column->addWidget(banner_);
    chips_ = new QWidget(this);
    chips_->setObjectName(QStringLiteral("hitChips"));
    // The layout attaches itself to chips_. check() reaches it later through chips_->layout() and
    // casts it back to FlowLayout, so chips_ must never be given another layout.
    new FlowLayout(chips_, 8);
    chips_->hide();
    column->addWidget(chips_);
    result_ = textui::resultPanel(QStringLiteral("过滤后文本"), 140, this);
    result_->setObjectName(QStringLiteral("filteredResult"));
    column->addWidget(result_);
    column->addStretch(1);
}

// isVisibleTo(this) is false before the first check and after an empty text is checked, so the
// banner reads empty then even though banner_ still holds older text.
QString ProfanityCheckTool::banner() const { return banner_->isVisibleTo(this) ? banner_->text() : QString(); }

void ProfanityCheckTool::check()
{
    const QString text = rawText(editor_, LineSeparators::AsLineFeed);
    const profanity_check::Result r = profanity_check::check(text);
    // hits_ is rebuilt from scratch, so labels from the previous check never carry over.
    hits_.clear();
    for (const profanity_check::Hit& h : r.hits) hits_ << h.label();
    filtered_ = r.filtered;

    auto* flow = static_cast<FlowLayout*>(chips_->layout());
    // takeAt(0) only detaches an item, so both the chip widget and its layout item are deleted
    // here; the loop ends when the layout is empty.
    while (QLayoutItem* item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& hit : std::as_const(hits_)) flow->addWidget(new Chip(QString(), hit, chips_));
    // The chip row shows only when at least one hit was found.
    chips_->setVisible(r.total > 0);

    if (r.total > 0)
        banner_->set(Tone::error, QStringLiteral("warning"), r.summary());
    else
        banner_->set(Tone::success, QStringLiteral("check_circle"), r.summary());
    // The banner's content is set either way, but an empty input hides it, so checking an empty
    // editor shows no banner at all.
    banner_->setVisible(!text.isEmpty());
    // An empty string makes showResult clear and hide the panel, so the filtered text appears only
    // when the check found something.
    textui::showResult(result_, r.total > 0 ? filtered_ : QString());
}

TOVIK_TOOL(profanity_check, ProfanityCheckTool)
