#pragma once
#include <QPlainTextEdit>

// Read-only, selectable monospace result text with a placeholder; an error
// result is drawn (text and border) in the theme's error colour.
class ResultArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ResultArea(const QString& placeholder = QStringLiteral("结果将显示在这里"), QWidget* parent = nullptr);

    void showResult(const QString& text);
    void showError(const QString& text);
    void clearResult();
    bool isError() const { return error_; }
    QString text() const { return toPlainText(); }

protected:
    void changeEvent(QEvent* e) override;

private:
    void restyle();
    bool error_ = false;
    bool restyling_ = false;
};

// The monospace font every tool uses for code and results (13 pt).
QFont monospaceFont(int pointSize = 13);

// "请求异常: " followed by the failure's text; tools that call the network use it
// for failures they don't handle more specifically.
QString requestFailureText(const QString& message);
