#include "ui/MainWindow.h"
#include "controller/ToolRegistry.h"
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget* parent) : QWidget(parent), stack_(new QStackedWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);
    auto* placeholder = new QLabel(QStringLiteral("Tovik Box"), this);
    placeholder->setAlignment(Qt::AlignCenter);
    stack_->addWidget(placeholder);
}

void MainWindow::setShell(QWidget* shell)
{
    QWidget* old = stack_->widget(0);
    stack_->insertWidget(0, shell);
    if (old) {
        stack_->removeWidget(old);
        old->deleteLater();
    }
    if (stack_->count() == 1) stack_->setCurrentIndex(0);
}

QWidget* MainWindow::shell() const { return stack_->widget(0); }

void MainWindow::pushPage(QWidget* page)
{
    stack_->addWidget(page);
    stack_->setCurrentWidget(page);
    page->setFocus();
    emit pagesChanged();
}

void MainWindow::popPage()
{
    if (stack_->count() <= 1) return;
    QWidget* top = stack_->widget(stack_->count() - 1);
    stack_->removeWidget(top);
    stack_->setCurrentIndex(stack_->count() - 1);
    top->deleteLater();
    emit pagesChanged();
}

int MainWindow::pageDepth() const { return stack_->count() - 1; }
QWidget* MainWindow::topPage() const { return stack_->currentWidget(); }

bool MainWindow::openTool(const QString& toolId)
{
    return ToolRegistry::instance().findById(toolId) != nullptr;
}
