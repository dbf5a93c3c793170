#pragma once
#include "platform/BrowserBackend.h"

class QWebEngineProfile;

// BrowserBackend on Qt WebEngine: one off-the-record profile per backend
// (nothing written to disk), certificate errors refused, downloads cancelled.
class WebEngineBackend : public BrowserBackend {
    Q_OBJECT
public:
    explicit WebEngineBackend(QObject* parent = nullptr);
    ~WebEngineBackend() override;
    QString unavailableReason() const override;
    BrowserPage* createPage(QWidget* parent) override;

    // Why the engine cannot run in this process (empty when it can): its
    // helper process is missing, or the process runs as root with the
    // engine's sandbox on (the engine would end the whole process).
    static QString environmentProblem();

private:
    QWebEngineProfile* profile_ = nullptr;
};
