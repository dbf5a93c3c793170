#pragma once
// Pieces shared by the developer codec screens (Base64, URL, HTML entities,
// minifier, regex tester, obfuscator).
#include <QLabel>
#include <QWidget>
#include <functional>

class QPlainTextEdit;
class ResultPanel;
class SpinnerButton;
class WorkerRunner;
enum class ButtonKind;

namespace codecui {


// A monospace (13 pt) code editor that grows with its text up to maxLines
// lines and scrolls beyond (maxLines 0: no growing, the layout decides).
QPlainTextEdit* codeEditor(const QString& objectName, const QString& placeholder, int maxLines, QWidget* parent);

// The font a little smaller (point or pixel sized) and bold, for badges.
QFont smallBold(QFont font);

// A small rounded label in the secondary container colours ("#1", "节省 12 字符").
class Badge : public QLabel {
public:
    explicit Badge(const QString& text = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace codecui

// The Base64 and URL screens: input on one side, result on the other, a row of
// encode/decode buttons. Encoding takes the raw text, decoding the trimmed
// text; an empty input does nothing. Work runs in the background.
class CodecScreen : public QWidget {
    Q_OBJECT
public:
    struct Action {
        QString objectName;
        QString text;
        QString glyph;
        ButtonKind kind;
        bool decode;
        std::function<QString(const QString& input, QString& error)> run;  // worker thread
    };
    CodecScreen(const QString& placeholder, const QList<Action>& actions, QWidget* parent);

    QString output() const;
    bool isError() const;

private:
    void start(int action);

    QList<Action> actions_;
    QList<SpinnerButton*> buttons_;
    QPlainTextEdit* input_;
    ResultPanel* result_;
    WorkerRunner* runner_;
};
