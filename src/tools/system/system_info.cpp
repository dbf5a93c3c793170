/*
 * Shows the machine's hardware and environment as a scrolling column of folding cards, one per
 * section title in system_info::sectionOrder, plus a basic card. Each refresh starts one
 * background job per title on its own WorkerRunner, and each job builds its own HardwareSource
 * from factory_. Cards are added in the order the jobs finish. pending_ counts the jobs still out:
 * the first section to arrive adds the basic card and swaps the loading view for the page, and the
 * last job to end, whether it succeeded, returned nothing or failed, stops the spinner and enables
 * refresh again.
 */
#include "tools/system/system_info.h"
#include "platform/system/HardwareSource.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/ScreenFrame.h"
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

// Titles not in the table get the generic "info" icon.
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
constexpr int kHeaderGlyph = 22;
constexpr int kHeaderGap = 10;
// The object name "card_" plus the title is what cardTitles reads back. The fold and unfold
// buttons swap places, and only the body is hidden, so the header stays.
QWidget* sectionCard(const QString& glyph, const QString& title, const QList<system_info::Row>& rows, QWidget* parent)
{
    auto* card = new CardBox(parent);
    card->setObjectName(QStringLiteral("card_") + title);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(Dimensions::kRowPadding);
    column->setSpacing(2);
    auto* header = new QHBoxLayout;
    header->setSpacing(kHeaderGap);
    header->addWidget(new GlyphLabel(glyph, kHeaderGlyph, Tone::primary, card));
    auto* name = new QLabel(title, card);
    name->setProperty("textStyle", QStringLiteral("title"));
    header->addWidget(name, 1);
    auto* fold = makeIconButton(QStringLiteral("expand_less"), QStringLiteral("收起"), card, 32, 20);
    fold->setObjectName(QStringLiteral("fold"));
    auto* unfold = makeIconButton(QStringLiteral("expand_more"), QStringLiteral("展开"), card, 32, 20);
    unfold->setObjectName(QStringLiteral("unfold"));
    unfold->hide();
    header->addWidget(fold);
    header->addWidget(unfold);
    column->addLayout(header);
    auto* body = new QWidget(card);
    auto* bodyColumn = new QVBoxLayout(body);
    // The leading margin is 22 + 10 = 32, so value rows line up under the title text rather than
    // under the icon.
    bodyColumn->setContentsMargins(Dimensions::leading(kHeaderGlyph + kHeaderGap));  // rows under the title, past the glyph
    bodyColumn->setSpacing(0);
    for (const system_info::Row& r : rows) {
        auto* row = new ValueRow(r.first, r.second, body);
        row->setLabelWidth(110);
        bodyColumn->addWidget(row);
    }
    column->addWidget(body);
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

SystemInfoTool::SystemInfoTool(QWidget* parent)
    : QWidget(parent), state_(new StateView(this)), factory_([] { return HardwareSource::createDefault(); })
{
    // One runner per section title is made once, here; refresh indexes runners_ by the same
    // positions, so the number of titles must not change afterwards.
    for (qsizetype i = 0; i < system_info::sectionOrder().size(); ++i) runners_.append(new WorkerRunner(this));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(QMargins());
    outer->addWidget(state_);
    QScrollArea* scroll = makePageScroll(nullptr);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    keepToolPadding(page);
    column->setSpacing(Dimensions::kToolSpacing);
    auto* actions = new QHBoxLayout;
    auto* refreshButton = makeButton(ButtonKind::Filled, QStringLiteral("刷新"), QStringLiteral("refresh"), page);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    refreshButton_ = refreshButton;
    auto* copy = makeButton(ButtonKind::Outlined, QStringLiteral("复制全部"), QStringLiteral("content_copy"), page);
    copy->setObjectName(QStringLiteral("copyAllButton"));
    spinner_ = new BusySpinner(20, page);
    spinner_->setObjectName(QStringLiteral("moreSpinner"));
    spinner_->setToolTip(QStringLiteral("正在读取其余信息..."));
    actions->addWidget(refreshButton);
    actions->addWidget(copy);
    actions->addWidget(spinner_);
    actions->addStretch(1);
    column->addLayout(actions);
    cards_ = new QVBoxLayout;
    cards_->setSpacing(10);
    column->addLayout(cards_);
    column->addStretch(1);
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    state_->setContent(scroll);
    connect(refreshButton, &QPushButton::clicked, this, &SystemInfoTool::refresh);
    // Copies the basic rows and the sections that have arrived so far.
    connect(copy, &QPushButton::clicked, this, [this] { copyWithNotice(this, allText()); });
    refresh();
}

SystemInfoTool::~SystemInfoTool() = default;

void SystemInfoTool::setSourceFactory(SourceFactory factory)
{
    factory_ = std::move(factory);
    // Replaces the source the constructor's refresh used and reloads every section with the new
    // one.
    refresh();
}

bool SystemInfoTool::isLoading() const { return pending_ > 0; }

QString SystemInfoTool::allText() const { return system_info::allAsText(basics_, sections_); }

QStringList SystemInfoTool::cardTitles() const
{
    QStringList titles;
    for (int i = 0; i < cards_->count(); ++i)
        if (QWidget* card = cards_->itemAt(i)->widget())
            titles << card->objectName().mid(int(qstrlen("card_")));
    return titles;
}

void SystemInfoTool::refresh()
{
    state_->showLoading(QStringLiteral("正在读取硬件信息..."));
    clearCards();
    basics_ = basicRows();
    sections_.clear();
    // Each job's success and error callbacks both end in sectionDone, so pending_ reaches zero
    // even when queries fail.
    pending_ = int(runners_.size());
    refreshButton_->setEnabled(false);
    spinner_->setRunning(true);
    spinner_->show();
    // Every section on its own job, so a slow query holds back only its own card.
    const QStringList& titles = system_info::sectionOrder();
    for (qsizetype i = 0; i < titles.size(); ++i) {
        // The factory is copied into each job, so a later setSourceFactory does not affect jobs
        // already running.
        runners_[i]->run([factory = factory_, title = titles[i]] {
            std::unique_ptr<HardwareSource> source = factory();
            return gatherSection(*source, title);
        },
                         [this](const std::optional<system_info::Section>& section) {
                             // An empty optional adds no card but still counts as done.
                             if (section) addSection(*section);
                             sectionDone();
                         },
                         [this](const QString&) { sectionDone(); });
    }
}

void SystemInfoTool::clearCards()
{
    // Cards are deleted later rather than at once, so a card whose button is being handled is not
    // destroyed during that handling.
    while (QLayoutItem* item = cards_->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
}

void SystemInfoTool::addSection(const system_info::Section& section)
{
    // New cards get the page that holds the cards layout as their parent.
    QWidget* page = cards_->parentWidget();
    if (cards_->count() == 0) {
        // The first section in: the page replaces the progress circle.
        cards_->addWidget(sectionCard(QStringLiteral("info"), basicTitle(), basics_, page));
        state_->showContent();
    }
    // sections_ grows in arrival order, the same order as the cards, and is what allText copies.
    sections_.append(section);
    cards_->addWidget(sectionCard(sectionGlyph(section.title), section.title, section.rows, page));
}

void SystemInfoTool::sectionDone()
{
    // With three section titles, the first two completions only decrement pending_; the third
    // finishes the refresh.
    if (--pending_ > 0) return;
    spinner_->setRunning(false);
    spinner_->hide();
    refreshButton_->setEnabled(true);
    // No section arrived, so the loading view is still showing; the basic card is added so the
    // page is never left empty.
    if (cards_->count() == 0) {
        // Nothing came back (no battery, no environment, every query dropped): the basic card alone.
        cards_->addWidget(sectionCard(QStringLiteral("info"), basicTitle(), basics_, cards_->parentWidget()));
        state_->showContent();
    }
}

TOVIK_TOOL(system_info, SystemInfoTool)
