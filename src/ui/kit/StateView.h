#pragma once
#include <QWidget>
#include <functional>

class BusySpinner;
class GlyphLabel;
class QBoxLayout;
class QLabel;
class QPushButton;
class QStackedLayout;

// The area of a screen that shows either its content or one of three states
// in its place: loading (spinner and text), empty (muted glyph and text) or
// failure. Every network screen fails through this view, so a failure looks
// the same everywhere: a glyph for the kind of failure, one title, the
// message, the "重试" button (emits retryRequested) and at most one more
// action beside it, then an optional hint, in that order from the top, centred.
//
// The content widget is set once and kept while a state shows; showContent()
// brings it back. A view without content is a status area under a form (the
// query screens): it takes no room while it has nothing to show, and the
// height of the state it shows.
class StateView : public QWidget {
    Q_OBJECT
public:
    enum class State { Content, Loading, Empty, Error };

    explicit StateView(QWidget* parent = nullptr);

    // Takes ownership; replaces (and deletes) an earlier content widget.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    void showContent();
    void showLoading(const QString& text = QStringLiteral("加载中..."));
    void showEmpty(const QString& text = QStringLiteral("暂无数据"));
    // The empty state for a service that has no server address yet: the
    // settings glyph and the text (nothing is requested, so nothing failed).
    void showUnconfigured(const QString& text);
    // The message is plain text (failures may quote outside text). Without a
    // retry the button is hidden (a message about the input: retrying the same
    // input cannot help).
    void showError(const QString& message, bool retry = true);
    // Ends a load: the failure when `error` is not empty, else the content.
    void finish(const QString& error = QString());
    // For a status area: busy shows the spinner alone; not busy takes it away
    // again (a failure shown meanwhile stays).
    void setBusy(bool busy);

    State state() const { return state_; }
    // The text of the state showing ("" for the content).
    QString stateText() const;
    QString errorTitle() const;
    QString errorGlyph() const;
    QPushButton* retryButton() const { return retry_; }

    // The failure's title, one per screen ("数据加载失败" unless set).
    void setErrorTitle(const QString& title);
    // A small hint under the buttons (how to get past this failure), hidden
    // while empty.
    void setErrorHint(const QString& hint);
    QString errorHint() const;
    // The optional second action beside "重试" (replaces an earlier one).
    void setErrorAction(QPushButton* button);
    // The empty state's glyph in place of the tray, and buttons under its text.
    void setEmptyGlyph(const QString& glyph);
    void addEmptyAction(QPushButton* button);

    // The glyph a failure message gets: the HTTP layer's wording tells the
    // kind (a name that does not resolve; no connection, a time-out or an
    // error status; no server address); anything else (a reply that could
    // not be read, a bad input) is the plain error mark.
    static QString failureGlyph(const QString& message);

signals:
    void retryRequested();

private:
    QWidget* makeStatePage(const QList<QWidget*>& parts);
    void setState(State state);

    QStackedLayout* stack_;
    QWidget* content_ = nullptr;
    QWidget* contentHolder_;
    QWidget* loadingPage_;
    QWidget* emptyPage_;
    QWidget* errorPage_;
    BusySpinner* spinner_;
    QLabel* loadingText_;
    QLabel* emptyText_;
    QLabel* errorText_;
    QString errorMessage_;
    QPushButton* retry_;
    QPushButton* errorAction_ = nullptr;
    GlyphLabel* errorGlyph_;
    QLabel* errorTitle_;
    QWidget* errorActions_;
    QLabel* errorHint_;
    GlyphLabel* emptyGlyph_;
    QString emptyGlyphName_;
    QWidget* emptyActions_;
    State state_ = State::Content;
    bool collapsed_ = false;
};

// The status area of a query screen, added to `into` under the form: a state
// view without content named "queryState", failing under the title "查询失败";
// its "重试" runs `retry` (within `context`'s life).
StateView* addQueryStatus(QWidget* parent, QBoxLayout* into, QObject* context, const std::function<void()>& retry);
