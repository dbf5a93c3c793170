/*
 * Hosts a page stack with the shell at index 0 and full pages pushed above it; pushPage and
 * popPage are the operations that grow and shrink the stack, each emitting pagesChanged. openTool
 * and showToolSearch build pages and push them, and the back or close signals of those pages pop
 * them only while they are still on top.
 */
#include "ui/MainWindow.h"
#include "controller/SettingsController.h"
#include "controller/ToolController.h"
#include "controller/ToolRegistry.h"
#include "ui/ActivityHooks.h"
#include "ui/dialogs/QuickSettingsDialog.h"
#include "ui/pages/AboutPage.h"
#include "ui/pages/SettingsPage.h"
#include "ui/MainShell.h"
#include "ui/UpdateNotice.h"
#include "ui/pages/ToolPage.h"
#include "ui/pages/ToolSearchPage.h"
#include "ui/widgets/FramelessResizer.h"
#include "ui/kit/Snackbar.h"
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget* parent) : QWidget(parent), stack_(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("mainWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window's minimum size is set explicitly; the narrow layouts must be
    // reachable even though the wide ones need more room.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(stack_);
    new FramelessResizer(this);
}

void MainWindow::installShell()
{
    // A second call returns without building another shell.
    if (shell_) return;
    shell_ = new MainShell(stack_);
    // The shell goes under any pages pushed before it existed, and the current index stays on the
    // topmost page.
    stack_->insertWidget(0, shell_);
    stack_->setCurrentIndex(stack_->count() - 1);
    connect(shell_, &MainShell::toolRequested, this, &MainWindow::openTool);
    connect(shell_, &MainShell::mobileSearchRequested, this, &MainWindow::showToolSearch);
    // Indices 3 and 4 of the shell receive the settings and about pages in place of their
    // title-only pages.
    shell_->setPageWidget(3, new SettingsPage());
    shell_->setPageWidget(4, new AboutPage());
    connect(shell_, &MainShell::quickSettingsRequested, this, [this] { QuickSettingsDialog::open(this); });
    UpdateNotice::install(this);
}

void MainWindow::pushPage(QWidget* page)
{
    stack_->addWidget(page);
    stack_->setCurrentWidget(page);
    page->setFocus();
    emit pagesChanged();
}

void MainWindow::popPage()
{
    // The floor is one page with a shell and zero without, so the shell itself is never removed.
    if (stack_->count() <= (shell_ ? 1 : 0)) return;
    QWidget* top = stack_->widget(stack_->count() - 1);
    stack_->removeWidget(top);
    stack_->setCurrentIndex(stack_->count() - 1);
    top->deleteLater();
    emit pagesChanged();
}

int MainWindow::pageDepth() const { return stack_->count() - (shell_ ? 1 : 0); }
QWidget* MainWindow::topPage() const { return stack_->currentWidget(); }

bool MainWindow::openTool(const QString& toolId)
{
    const ToolDefinition* tool = ToolRegistry::instance().findById(toolId);
    if (!tool) return false;
    // The one gate of every way in (card, list row, search, recent chips, start-up option).
    if (!ToolController::instance().isToolEnabled(toolId)) {
        Snackbar::show(this, QStringLiteral("该工具正在维护中"), 3000);
        return false;
    }
    auto* page = new ToolPage(*tool, stack_);
    QPointer<ToolPage> guard(page);
    // The guarded pointer lets a late back signal pop only while this tool page still exists and
    // is on top, so it cannot pop a different page.
    connect(page, &ToolPage::backRequested, this, [this, guard] {
        if (guard && topPage() == guard) popPage();
    });
    pushPage(page);
    // The tool is recorded as recent only after its page has been pushed.
    SettingsController::instance().recordRecentTool(toolId);
    return true;
}

void MainWindow::showToolSearch()
{
    auto* search = new ToolSearchPage(stack_);
    connect(search, &ToolSearchPage::closed, this, [this, search](const QString& id) {
        if (topPage() == search) popPage();
        // An empty id means the search closed without a choice; otherwise the shared search query
        // is cleared before the tool opens.
        if (id.isEmpty()) return;
        ToolController::instance().setSearchQuery(QString());
        if (const ToolDefinition* t = ToolRegistry::instance().findById(id))
            ActivityHooks::info(QStringLiteral("搜索打开工具: ") + t->name, QStringLiteral("tool"));
        openTool(id);
    });
    pushPage(search);
}
