#pragma once
#include <QWidget>

class BusySpinner;
class GlyphLabel;
class QLabel;
class QPushButton;
class QStackedLayout;

// The area of a screen that shows either its content or one of three states
// in its place: loading (spinner and text), empty (muted glyph and text) or
// error (error glyph, the message and a "重试" button that emits
// retryRequested). The content widget is set once and kept while a state
// shows; showContent() brings it back.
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
    // The message is plain text (failures may quote outside text). Without a
    // retry the button is hidden.
    void showError(const QString& text, bool retry = true);

    State state() const { return state_; }
    // The text of the state showing ("" for the content).
    QString stateText() const;
    QPushButton* retryButton() const { return retry_; }

    // Optional parts of the error state: another glyph in place of the error
    // mark, a title over the message, more buttons beside "重试" and a small
    // hint under them (empty texts hide the title and the hint).
    void setErrorGlyph(const QString& glyph);
    void setErrorTitle(const QString& title);
    void addErrorAction(QPushButton* button);
    void setErrorHint(const QString& hint);
    // The same for the empty state: another glyph in place of the tray, and
    // buttons under its text (none by default).
    void setEmptyGlyph(const QString& glyph);
    void addEmptyAction(QPushButton* button);

signals:
    void retryRequested();

private:
    QWidget* makeStatePage(QWidget* top, QLabel* text, QWidget* bottom = nullptr);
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
    QPushButton* retry_;
    GlyphLabel* errorGlyph_;
    QLabel* errorTitle_;
    QLabel* errorHint_;
    QWidget* errorActions_;
    GlyphLabel* emptyGlyph_;
    QWidget* emptyActions_ = nullptr;
    State state_ = State::Content;
};
