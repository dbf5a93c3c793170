#pragma once
#include <QObject>
#include <QString>

class QWidget;

// One tab's page engine. Events arrive on the UI thread.
class BrowserPage : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The widget showing the page (owned by the page).
    virtual QWidget* view() const = 0;
    virtual void load(const QString& url) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    // Drops what the engine cached for this tab's browsing.
    virtual void clearCache() = 0;

signals:
    void urlChanged(const QString& url);
    void titleChanged(const QString& title);
    void loadingChanged(bool loading);
    void historyChanged(bool canGoBack, bool canGoForward);
    void loadFailed();
};

// Makes the pages of one browser screen; all of them share one private
// (off-the-record) session that is gone with the backend.
class BrowserBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Empty when the engine can run here; otherwise why it cannot.
    virtual QString unavailableReason() const = 0;
    // A new page with a transparent background whose pop-ups load in the
    // same view. Throws std::runtime_error when the engine fails to start.
    virtual BrowserPage* createPage(QWidget* parent) = 0;
};
