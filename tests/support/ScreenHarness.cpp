/*
 * Builds a tool screen through the builder registered for its id, or adopts a widget that is
 * already shown, and drives it with Qt Test input. A harness built from an id owns the screen in
 * owned_ and destroys it with itself; an adopted widget is only pointed at by screen_. Each action
 * looks up its child by object name through find(), which reports an absent name and returns null,
 * so the action then does nothing. waitIdle() polls every WorkerRunner below the screen and then
 * flushes pending events.
 */
#include "ScreenHarness.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/WorkerRunner.h"
#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

ScreenHarness::ScreenHarness(const QString& toolId, QSize size)
{
    // An id with no builder leaves screen_ null, so every later lookup reports its name as missing
    // and grab() returns a null image.
    const ToolBuilder builder = toolBuilders().value(toolId);
    if (!builder) {
        report("ScreenHarness: no screen is registered for '" + toolId.toUtf8() + "'");
        return;
    }
    owned_.reset(builder());
    screen_ = owned_.get();
    screen_->resize(size);
    screen_->show();
    if (!QTest::qWaitForWindowExposed(screen_)) report("ScreenHarness: the screen was not exposed");
}

ScreenHarness::ScreenHarness(QWidget* existing) : screen_(existing) {}

ScreenHarness::~ScreenHarness() = default;

void ScreenHarness::reportMissing(const QString& objectName)
{
    report("ScreenHarness: no child named '" + objectName.toUtf8() + "'");
}

void ScreenHarness::report(const QByteArray& message)
{
    // A test that drives a widget which is not there proves nothing: fail it.
    if (QTest::currentTestFunction()) QTest::qFail(message.constData(), __FILE__, __LINE__);
    else qWarning("%s", message.constData());
}

void ScreenHarness::type(const QString& objectName, const QString& text)
{
    QWidget* w = find(objectName);
    if (!w) return;
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->clear();
    else if (auto* e = qobject_cast<QTextEdit*>(w)) e->clear();
    w->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(w, text);
}

void ScreenHarness::paste(const QString& objectName, const QString& text)
{
    QWidget* w = find(objectName);
    // find() has already reported an absent name, so the last branch reports only a widget that
    // exists but is none of the three editors.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setPlainText(text);
    else if (auto* e = qobject_cast<QTextEdit*>(w)) e->setPlainText(text);
    else if (w) report("ScreenHarness: '" + objectName.toUtf8() + "' takes no text");
}

void ScreenHarness::click(const QString& objectName)
{
    // The typed lookup also returns null for a child of that name that is not a button, which is
    // then reported as missing.
    if (auto* b = find<QAbstractButton>(objectName)) QTest::mouseClick(b, Qt::LeftButton);
}

void ScreenHarness::key(const QString& objectName, int key, Qt::KeyboardModifiers modifiers)
{
    if (QWidget* w = find(objectName)) QTest::keyClick(w, Qt::Key(key), modifiers);
}

QString ScreenHarness::text(const QString& objectName) const
{
    QWidget* w = find(objectName);
    if (!w) return QString();
    // Text editors keep their content in a plainText property, not "text", so they are read
    // directly before the generic property lookup.
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
    if (auto* e = qobject_cast<QTextEdit*>(w)) return e->toPlainText();
    // Labels, buttons, line edits and the kit's panels all expose a "text" property.
    return w->property("text").toString();
}

bool ScreenHarness::waitIdle(int timeoutMs) const
{
    if (!screen_) return false;
    auto busy = [this] {
        const auto runners = screen_->findChildren<WorkerRunner*>();
        return std::any_of(runners.cbegin(), runners.cend(), [](const WorkerRunner* r) { return r->isBusy(); });
    };
    QDeadlineTimer deadline(timeoutMs);
    // Children are searched again on each pass, so a runner created after the call is waited for
    // too; each pass sleeps 5 ms with qWait, which keeps events flowing so the jobs can report
    // back.
    while (busy()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(5);
    }
    // Deliveries queued by the last job (done callbacks) run before we return.
    QCoreApplication::processEvents();
    return true;
}

QImage ScreenHarness::grab() const { return screen_ ? screen_->grab().toImage() : QImage(); }
