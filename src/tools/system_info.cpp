/*
 * Builds the system information page: a refresh button, a copy-all button and a column of foldable
 * cards inside a scroll area, all held by a StateView that switches between loading, content and
 * error. refresh reads the basic rows on the calling thread, then gives a copy of the factory to a
 * WorkerRunner job that creates a HardwareSource and gathers the sections there. On success the
 * sections are stored, showSections rebuilds every card and the content is shown; on failure only
 * the error is shown. allText joins the stored basics and sections into one text for copying.
 */
#include "tools/system_info.h"
#include "platform/system/HardwareSource.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/StateView.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/ValueRow.h"
#include "ui/kit/WorkerRunner.h"
#include "core/Dimensions.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The table is built once, on first use. Any title it does not list falls back to the generic info
// icon.
QString sectionGlyph(const QString& title)
{
    static const QHash<QString, QString> glyphs{
        {QStringLiteral("操作系统"), QStringLiteral("computer")}, {QStringLiteral("处理器"), QStringLiteral("memory")},
        {QStringLiteral("内存"), QStringLiteral("storage")},      {QStringLiteral("显卡"), QStringLiteral("videocam")},
        {QStringLiteral("磁盘"), QStringLiteral("album")},        {QStringLiteral("网络"), QStringLiteral("wifi")},
        {QStringLiteral("主板"), QStringLiteral("developer_board")}, {QStringLiteral("BIOS"), QStringLiteral("settings")},
        {QStringLiteral("电池"), QStringLiteral("battery_full")}, {QStringLiteral("开发环境"), QStringLiteral("code")}};
    return glyphs.value(title, QStringLiteral("info"));
}

// A card with a header (icon, title, arrow) that folds its rows away; open at first.
QWidget* sectionCard(const QString& glyph, const QString& title, const QList<hwinfo::Row>& rows, QWidget* parent)
{
    auto* card = new CardBox(parent);
    // The object name is card_ followed by the title, so a card can be found by its section title.
    card->setObjectName(QStringLiteral("card_") + title);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 8, 8, 10);
    column->setSpacing(2);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new GlyphLabel(glyph, 22, Tone::primary, card));
    auto* name = new QLabel(title, card);
    name->setProperty("textStyle", QStringLiteral("title"));
    header->addWidget(name, 1);
    auto* fold = makeIconButton(QStringLiteral("expand_less"), QStringLiteral("收起"), card, 32, 20);
    fold->setObjectName(QStringLiteral("fold"));
    // Fold and unfold share the header, and only one of them is visible at a time; unfold starts
    // hidden because every card starts open.
    auto* unfold = makeIconButton(QStringLiteral("expand_more"), QStringLiteral("展开"), card, 32, 20);
    unfold->setObjectName(QStringLiteral("unfold"));
    unfold->hide();
    header->addWidget(fold);
    header->addWidget(unfold);
    column->addLayout(header);
    auto* body = new QWidget(card);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(32, 0, 0, 0);
    bodyColumn->setSpacing(0);
    for (const hwinfo::Row& r : rows) {
        auto* row = new ValueRow(r.first, r.second, body);
        // A fixed label width of 110 lines up the value column across all rows of one card.
        row->setLabelWidth(110);
        bodyColumn->addWidget(row);
    }
    column->addWidget(body);
    // Captures plain pointers to children of the card. The connections below use the card as their
    // context, so they go away together with the card.
    const auto setOpen = [fold, unfold, body](bool open) {
        body->setVisible(open);
        fold->setVisible(open);
        unfold->setVisible(!open);
    };
    QObject::connect(fold, &QToolButton::clicked, card, [setOpen] { setOpen(false); });
    QObject::connect(unfold, &QToolButton::clicked, card, [setOpen] { setOpen(true); });
    return card;
}

}  // namespace

// The default factory creates the source for the running system. The constructor ends with
// refresh, so gathering starts as soon as the tool is built.
SystemInfoTool::SystemInfoTool(QWidget* parent)
    : QWidget(parent), state_(new StateView(this)), runner_(new WorkerRunner(this)),
      factory_([] { return HardwareSource::createDefault(); })
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(state_);
    QScrollArea* scroll = makePageScroll(nullptr);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(Dimensions::toolPadding(1000));
    column->setSpacing(Dimensions::kToolSpacing);
    auto* actions = new QHBoxLayout;
    auto* refreshButton = makeButton(ButtonKind::Filled, QStringLiteral("刷新"), QStringLiteral("refresh"), page);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    auto* copy = makeButton(ButtonKind::Outlined, QStringLiteral("复制全部"), QStringLiteral("content_copy"), page);
    copy->setObjectName(QStringLiteral("copyAllButton"));
    actions->addWidget(refreshButton);
    actions->addWidget(copy);
    actions->addStretch(1);
    column->addLayout(actions);
    // A nested layout inside page, so cards_->parentWidget() is page; showSections relies on this
    // to parent the new cards.
    cards_ = new QVBoxLayout;
    cards_->setSpacing(10);
    column->addLayout(cards_);
    column->addStretch(1);
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    state_->setContent(scroll);
    connect(refreshButton, &QPushButton::clicked, this, &SystemInfoTool::refresh);
    connect(copy, &QPushButton::clicked, this, [this] { copyWithNotice(this, allText()); });
    // Keeps the refresh button disabled while a job runs, so the button cannot start a second
    // gather on top of it.
    connect(runner_, &WorkerRunner::busyChanged, refreshButton, &QWidget::setDisabled);
    refresh();
}

SystemInfoTool::~SystemInfoTool() = default;

void SystemInfoTool::setSourceFactory(SourceFactory factory)
{
    factory_ = std::move(factory);
    refresh();
}

bool SystemInfoTool::isLoading() const { return runner_->isBusy(); }

QString SystemInfoTool::allText() const { return hwinfo::allAsText(basics_, sections_); }

void SystemInfoTool::refresh()
{
    state_->showLoading(QStringLiteral("正在读取硬件信息..."));
    // Read synchronously before the job starts, so basics_ is updated even if the job later fails.
    basics_ = basicRows();
    // The factory is copied into the job, so a later setSourceFactory cannot change the function a
    // running job uses. The source is created and used up inside the job.
    runner_->run([factory = factory_] {
        std::unique_ptr<HardwareSource> source = factory();
        return gatherSections(*source);
    },
                 [this](const QList<hwinfo::Section>& sections) {
                     sections_ = sections;
                     showSections();
                     // The content is shown only after every card has been rebuilt.
                     state_->showContent();
                 },
                 [this](const QString& error) { state_->showError(error); });
}

void SystemInfoTool::showSections()
{
    // Empties the layout: each card is handed to deleteLater, so it is destroyed when control
    // returns to the event loop, while each layout item is deleted at once.
    while (QLayoutItem* item = cards_->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    QWidget* page = cards_->parentWidget();
    // The basic card always comes first, with the info icon, followed by one card per section in
    // the order the job returned them.
    cards_->addWidget(sectionCard(QStringLiteral("info"), basicTitle(), basics_, page));
    for (const hwinfo::Section& s : sections_) cards_->addWidget(sectionCard(sectionGlyph(s.title), s.title, s.rows, page));
}

TOVIK_TOOL(system_info, SystemInfoTool)
