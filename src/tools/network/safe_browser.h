#pragma once
#include <QList>
#include <QWidget>

class BrowserBackend;
class BrowserPage;
class BusySpinner;
class GlyphLabel;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QHBoxLayout;
class StateView;

// A small tabbed browser in the tool area: up to ten tabs on one private
// session, back, forward, reload or stop, home, an address box that also
// searches and an https indicator.
class SafeBrowserTool : public QWidget {
    Q_OBJECT
public:
    struct Tab {
        BrowserPage* page = nullptr;
        QString url;
        QString title = QStringLiteral("新标签页");
        bool loading = true;
        bool canGoBack = false;
        bool canGoForward = false;
    };

    // Takes ownership of the backend; without one it uses Qt WebEngine.
    explicit SafeBrowserTool(BrowserBackend* backend = nullptr, QWidget* parent = nullptr);
    ~SafeBrowserTool() override;

    void openNewTab(const QString& url = {});
    void navigate(const QString& text);
    void switchTab(int index);
    void closeTab(int index);

    const QList<Tab>& tabs() const { return tabs_; }
    int activeIndex() const { return active_; }
    bool isUnavailable() const { return unavailable_; }
    QString errorMessage() const { return error_; }
    QString addressText() const;
    static QString startPage();
    static QString searchPrefix();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void releaseTab(Tab& tab);
    void refresh();
    void rebuildStrip();
    int indexOf(BrowserPage* page) const;

    BrowserBackend* backend_;
    QList<Tab> tabs_;
    int active_ = -1;
    bool unavailable_ = false;
    QString error_;
    bool started_ = false;

    StateView* browserState_;
    QWidget* strip_;
    QHBoxLayout* stripLayout_;
    QToolButton* backButton_;
    QToolButton* forwardButton_;
    QToolButton* reloadButton_;
    QToolButton* homeButton_;
    GlyphLabel* lock_;
    QLineEdit* address_;
    QToolButton* duplicateButton_;
    QProgressBar* progress_;
    QStackedWidget* pages_;
};
