/*
 * Backs browser pages with Qt WebEngine. The backend makes one in-memory profile on the first page
 * it creates and shares it with every later page. Each page wraps a view and a RuledPage and
 * forwards the page's signals as BrowserPage signals. Navigation, pop-ups, certificate errors and
 * downloads all go through the fixed rules set here. Pages must be deleted before the backend,
 * because its destructor deletes the profile they use.
 */
#include "platform/WebEngineBackend.h"
#include "logic/network/safe_browser.h"
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <stdexcept>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The engine's page under the browser's rules: it goes only where
// safe_browser::mayNavigate allows, and a link to another program's scheme
// does nothing instead of starting that program.
class RuledPage : public QWebEnginePage {
public:
    RuledPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
    {
        // Links to schemes the engine does not know are dropped rather than handed to the desktop.
        settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    }

protected:
    // Returning false cancels the request; the navigation type is ignored, and only the URL and
    // whether it is the main frame count.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return safe_browser::mayNavigate(url, isMainFrame);
    }
};

class WebEnginePage : public BrowserPage {
public:
    WebEnginePage(QWebEngineProfile* profile, QWidget* parent) : BrowserPage(parent)
    {
        // The view takes the parent widget and the page is a child of the view, so deleting the
        // view deletes the page too.
        view_ = new QWebEngineView(parent);
        page_ = new RuledPage(profile, view_);
        page_->setBackgroundColor(Qt::transparent);
        view_->setPage(page_);
        // History is sent again on every URL change and every finished load, so back and forward
        // buttons follow the page.
        QObject::connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
            emit urlChanged(url.toString());
            emitHistory();
        });
        QObject::connect(page_, &QWebEnginePage::titleChanged, this, [this](const QString& t) { emit titleChanged(t); });
        QObject::connect(page_, &QWebEnginePage::loadStarted, this, [this] { emit loadingChanged(true); });
        QObject::connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            emit loadingChanged(false);
            emitHistory();
            if (!ok) emit loadFailed();
        });
        // A crashed or killed renderer ends the load as a failure, so the loading state does not
        // stay on.
        QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, this, [this] {
            emit loadingChanged(false);
            emit loadFailed();
        });
        // Pop-ups load in this same view, under the same rules.
        QObject::connect(page_, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
            // A refused pop-up is dropped; it is checked as a main-frame load because it replaces
            // this view's page.
            if (safe_browser::mayNavigate(request.requestedUrl(), true)) page_->load(request.requestedUrl());
        });
        // A certificate the engine does not trust is refused, never overridden.
        QObject::connect(page_, &QWebEnginePage::certificateError, this,
                         [](const QWebEngineCertificateError& error) {
                             // The signal passes a const reference, and rejectCertificate needs a
                             // non-const copy.
                             QWebEngineCertificateError e = error;
                             e.rejectCertificate();
                         });
    }
    // view_ is a QPointer, so if the parent widget has already deleted the view, the delete below
    // does nothing.
    ~WebEnginePage() override
    {
        // The page goes before its profile (which the backend owns).
        delete view_;
    }
    QWidget* view() const override { return view_; }
    void load(const QString& url) override { page_->load(QUrl(url)); }
    void back() override { page_->triggerAction(QWebEnginePage::Back); }
    void forward() override { page_->triggerAction(QWebEnginePage::Forward); }
    void reload() override { page_->triggerAction(QWebEnginePage::Reload); }
    void stop() override { page_->triggerAction(QWebEnginePage::Stop); }
    void clearCache() override { page_->profile()->clearHttpCache(); }

private:
    void emitHistory() { emit historyChanged(page_->history()->canGoBack(), page_->history()->canGoForward()); }
    QPointer<QWebEngineView> view_;
    QWebEnginePage* page_;
};

}  // namespace

WebEngineBackend::WebEngineBackend(QObject* parent) : BrowserBackend(parent) {}

WebEngineBackend::~WebEngineBackend()
{
    // Pages are deleted by the screen before the backend goes.
    delete profile_;
}

QString WebEngineBackend::environmentProblem()
{
    QString helper = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    // With no override in the environment, the helper is looked for in Qt's library executables
    // directory.
    if (helper.isEmpty())
        helper = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
    if (!QFileInfo(helper).isExecutable()) return QStringLiteral("未找到 QtWebEngineProcess（") + helper + QStringLiteral("）");
#ifdef Q_OS_UNIX
    // Only the effective user counts; either the variable or the --no-sandbox flag turns the
    // sandbox off.
    if (::geteuid() == 0) {
        const bool sandboxOff = qEnvironmentVariable("QTWEBENGINE_DISABLE_SANDBOX") == QLatin1String("1") ||
                                qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox"));
        if (!sandboxOff)
            return QStringLiteral("以 root 身份运行时，Qt WebEngine 需要关闭其沙箱（设置环境变量 QTWEBENGINE_DISABLE_SANDBOX=1）");
    }
#endif
    return {};
}

QString WebEngineBackend::unavailableReason() const { return environmentProblem(); }

BrowserPage* WebEngineBackend::createPage(QWidget* parent)
{
    // Checked on every call, so a problem throws instead of building a page the engine could not
    // run.
    if (!environmentProblem().isEmpty()) throw std::runtime_error("Qt WebEngine 不可用");
    // The profile is made on the first page and kept for the backend's lifetime.
    if (!profile_) {
        // No storage name: off the record, so cache, cookies and storage stay in memory.
        profile_ = new QWebEngineProfile();
        profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        // Pages do not download anything.
        QObject::connect(profile_, &QWebEngineProfile::downloadRequested, this,
                         [](QWebEngineDownloadRequest* download) { download->cancel(); });
    }
    return new WebEnginePage(profile_, parent);
}
