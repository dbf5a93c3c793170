#pragma once
#include "platform/BrowserBackend.h"
#include <QPointer>
#include <QWidget>
#include <QStringList>

// A page that loads nothing: it records what it was asked and lets a test
// send the events a real engine would.
class FakeBrowserPage : public BrowserPage {
    Q_OBJECT
public:
    FakeBrowserPage(QStringList* log, QWidget* parent);
    ~FakeBrowserPage() override;
    QWidget* view() const override { return view_; }
    void load(const QString& url) override;
    void back() override { log_->append(QStringLiteral("back")); }
    void forward() override { log_->append(QStringLiteral("forward")); }
    void reload() override { log_->append(QStringLiteral("reload")); }
    void stop() override { log_->append(QStringLiteral("stop")); }
    void clearCache() override { log_->append(QStringLiteral("clearCache")); }

    QStringList loads;
    // A finished load of `url` with this title, as the engine reports it.
    void finish(const QString& url, const QString& title);

private:
    QStringList* log_;
    QPointer<QWidget> view_;
};

class FakeBrowserBackend : public BrowserBackend {
    Q_OBJECT
public:
    using BrowserBackend::BrowserBackend;
    QString unavailableReason() const override { return unavailable; }
    BrowserPage* createPage(QWidget* parent) override;

    QString unavailable;
    QString throwMessage;  // createPage throws std::runtime_error with it when set
    QList<QPointer<FakeBrowserPage>> pages;
    QStringList log;  // back, forward, reload, stop, clearCache, deleted
};
