#pragma once
#include <QString>
#include <QWidget>
#include <memory>

class QAbstractButton;

// Builds one tool screen by its catalogue id, the way the tool page does, and
// shows it offscreen so a test can type, click and read results:
//
//   ScreenHarness h(QStringLiteral("json_formatter"));
//   h.paste("jsonInput", "[1,2]");
//   h.click("formatButton");
//   QVERIFY(h.waitIdle());
//   QCOMPARE(h.text("resultText"), "[\n  1,\n  2\n]");
//
// Children are found by object name. Inside a test function a missing name
// fails the test, naming it (elsewhere, as in the screenshot programs, it is a
// warning); the calls on it then do nothing. has() asks without failing.
class ScreenHarness {
public:
    explicit ScreenHarness(const QString& toolId, QSize size = QSize(960, 720));
    // Drives a widget that is already shown (a tool page inside the main
    // window, say) without owning it.
    explicit ScreenHarness(QWidget* existing);
    ~ScreenHarness();

    QWidget* screen() const { return screen_; }
    bool has(const QString& objectName) const { return screen_ && screen_->findChild<QWidget*>(objectName); }
    template <typename T = QWidget>
    T* find(const QString& objectName) const
    {
        T* w = screen_ ? screen_->findChild<T*>(objectName) : nullptr;
        if (!w) reportMissing(objectName);
        return w;
    }

    // Types text key by key into a line edit or text editor (after clearing it).
    void type(const QString& objectName, const QString& text);
    // Replaces an editor's text at once, as a paste of a large text would.
    void paste(const QString& objectName, const QString& text);
    void click(const QString& objectName);
    void key(const QString& objectName, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The visible text of a label, button, line edit, text editor or result panel.
    QString text(const QString& objectName) const;
    // Waits until no background job of the screen runs (every WorkerRunner idle).
    bool waitIdle(int timeoutMs = 20000) const;
    QImage grab() const;

private:
    static void reportMissing(const QString& objectName);
    static void report(const QByteArray& message);
    std::unique_ptr<QWidget> owned_;
    QWidget* screen_ = nullptr;
};
