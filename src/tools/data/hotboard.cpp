/*
 * Shows five trending lists behind a tab bar, creating each list only when its tab is first shown.
 * The constructor appends a tab, an empty holder in the stack and a null slot in pages_ in one
 * loop, so tab, stack and slot indexes always agree. showTab fills a null slot with makePage,
 * places the page in the matching holder and switches the stack; later visits reuse the kept page.
 */
#include "tools/data/hotboard.h"
#include "core/Dimensions.h"
#include "tools/ToolBuilders.h"
#include "tools/data/baidu_hot.h"
#include "tools/data/bili_hot.h"
#include "tools/data/zhihu_hot.h"
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
// Maps a tab index to its list; index 4 and any other value fall to the default, BiliHotTool.
QWidget* makePage(int index)
{
    switch (index) {
    case 0: return new HotListView({QStringLiteral("weibo_hot")}, QStringLiteral("weibo"), QStringLiteral("/top/summary"));
    case 1: return new HotListView({QStringLiteral("douyin_hot")}, QStringLiteral("douyin"), QStringLiteral("/hot"));
    case 2: return new BaiduHotTool;
    case 3: return new ZhihuHotTool;
    default: return new BiliHotTool;
    }
}
}  // namespace

HotboardTool::HotboardTool(QWidget* parent) : QWidget(parent), tabs_(new QTabBar(this)), stack_(new QStackedWidget(this))
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(QMargins());
    l->setSpacing(0);
    tabs_->setObjectName(QStringLiteral("hotboardTabs"));
    tabs_->setUsesScrollButtons(true);
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    tabs_->setElideMode(Qt::ElideNone);
    for (const char* name : {"微博", "抖音", "百度", "知乎", "B站"}) {
        tabs_->addTab(QString::fromUtf8(name));
        auto* holder = new QWidget(stack_);
        auto* hl = new QVBoxLayout(holder);
        hl->setContentsMargins(QMargins());
        stack_->addWidget(holder);
        // Null until showTab creates the page.
        pages_ << nullptr;
    }
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(Dimensions::kTabRowPadding);
    tabRow->addWidget(tabs_);
    tabRow->addStretch(1);
    l->addLayout(tabRow);
    l->addWidget(stack_, 1);
    connect(tabs_, &QTabBar::currentChanged, this, &HotboardTool::showTab);
    // The first tab is already current before the connection exists, so its page is created here.
    showTab(0);
}

QWidget* HotboardTool::page(int index) const { return pages_.value(index); }

void HotboardTool::showTab(int index)
{
    if (index < 0 || index >= pages_.size()) return;
    if (!pages_[index]) {
        pages_[index] = makePage(index);
        pages_[index]->setObjectName(QStringLiteral("hotboardPage%1").arg(index));
        stack_->widget(index)->layout()->addWidget(pages_[index]);
    }
    stack_->setCurrentIndex(index);
}

TOVIK_TOOL(hotboard, HotboardTool)
