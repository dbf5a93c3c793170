#pragma once
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QToolButton;

// A result ready to be shown: the whole text, and what the panel displays of it.
// Build it in the worker with ResultText::of(), so a result of many megabytes is
// never scanned on the UI thread.
struct ResultText {
    QString full;
    QString preview;
    static ResultText of(QString full);
};

// The result area of a tool: a rounded panel with a caption, copy and clear
// buttons, and a read-only monospace view. An error is drawn in the theme's
// error colour and cannot be copied. A very large result shows only its first
// 256 K characters (long lines cut) with a note; "复制结果" copies all of it.
class ResultPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
public:
    explicit ResultPanel(const QString& placeholder = QStringLiteral("结果将显示在这里"), QWidget* parent = nullptr);

    // Shows a result; a small text may be passed directly (its preview is the text).
    void setResult(const ResultText& result);
    void setResult(const QString& text);
    void setError(const QString& message);
    void clear();

    QString text() const { return full_; }
    bool isError() const { return error_; }
    bool hasResult() const { return !full_.isEmpty() && !error_; }
    // The caption above the text ("结果" unless set).
    void setCaption(const QString& caption);
    void setWrap(bool wrap);
    // Hides the clear button for screens whose result has nothing to clear.
    void setClearable(bool clearable);
    // Puts a screen's own widget (a badge, another action) in the caption row,
    // before the copy button.
    void addHeaderWidget(QWidget* widget);
    // One more round icon button in the header, before copy (a screen's own
    // action on the result).
    QToolButton* addHeaderButton(const QString& glyph, const QString& tooltip);

    QPlainTextEdit* view() const { return view_; }
    QToolButton* copyButton() const { return copyButton_; }
    QToolButton* clearButton() const { return clearButton_; }

    // What the panel shows of a text (thread-safe): all of it, or for a very
    // large text its beginning with long lines cut and a note that copying gives all.
    static QString previewOf(const QString& text);

signals:
    // The clear button was pressed (after the panel emptied itself); screens
    // usually clear their input too.
    void cleared();

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    void display(const QString& displayed, bool error);
    void restyle();
    void copyAll();

    QLabel* caption_;
    QHBoxLayout* header_;
    QPlainTextEdit* view_;
    QToolButton* copyButton_;
    QToolButton* clearButton_;
    QString full_;
    bool error_ = false;
    bool clearable_ = true;
    bool wrap_ = false;
    bool restyling_ = false;
};
