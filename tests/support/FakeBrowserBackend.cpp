/*
 * Test double for the browser backend: createPage hands out pages that record loads, and record
 * navigation into a log owned by the backend, while finish lets a test emit the signals of a
 * completed load.
 */
#include "FakeBrowserBackend.h"
#include <QWidget>
#include <stdexcept>

FakeBrowserPage::FakeBrowserPage(QStringList* log, QWidget* parent) : BrowserPage(parent), log_(log), view_(new QWidget(parent)) {}

FakeBrowserPage::~FakeBrowserPage()
{
    log_->append(QStringLiteral("deleted"));
    delete view_;
}

void FakeBrowserPage::load(const QString& url)
{
    loads << url;
    emit loadingChanged(true);
}

void FakeBrowserPage::finish(const QString& url, const QString& title)
{
    emit urlChanged(url);
    emit titleChanged(title);
    emit loadingChanged(false);
}

BrowserPage* FakeBrowserBackend::createPage(QWidget* parent)
{
    // A non-empty throwMessage makes creation fail before any page exists or is listed.
    if (!throwMessage.isEmpty()) throw std::runtime_error(throwMessage.toStdString());
    auto* page = new FakeBrowserPage(&log, parent);
    pages << page;
    return page;
}
