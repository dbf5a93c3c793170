// Renders the six security tool screens, with results, in their tool pages to
// PNG files for a visual check:
//   QT_QPA_PLATFORM=offscreen build/test/tests/security_shots OUT_DIR [light|dark]
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "controller/ToolRegistry.h"
#include "core/AppTheme.h"
#include "tools/hash_generator.h"
#include "ui/MainWindow.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/WorkerRunner.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {
// Looks a child up by object name anywhere under the page. When the page is null or nothing
// matches, it logs a warning with that name and returns null, so a renamed widget shows up in the
// output.
template <typename T = QWidget>
T* child(QWidget* page, const char* name)
{
    T* w = page ? page->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!w) qWarning("security_shots: no '%s'", name);
    return w;
}
// Fills either kind of text editor: a QLineEdit gets setText and a QPlainTextEdit gets
// setPlainText. For any other widget type, or a missing one, qobject_cast yields null and nothing
// changes.
void setText(QWidget* page, const char* name, const QString& text)
{
    QWidget* w = child(page, name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setPlainText(text);
}
void click(QWidget* page, const char* name)
{
    // QTest::mouseClick sends a press and a release at the button's centre, so the clicked signal
    // fires as it does for a real click.
    if (auto* b = child<QAbstractButton>(page, name)) QTest::mouseClick(b, Qt::LeftButton);
}
// Waits until no WorkerRunner under the page reports busy, polling while events are processed.
// After 10 seconds it gives up and goes on anyway.
void idle(QWidget* page)
{
    QTest::qWaitFor([page] {
        for (WorkerRunner* r : page->findChildren<WorkerRunner*>())
            if (r->isBusy()) return false;
        return true;
    }, 10000);
    // A further 50 ms of event processing lets results that arrive after the worker finishes be
    // delivered and painted before the grab.
    QTest::qWait(50);
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    // Both arguments are optional: the folder defaults to "shots" and the mode to "light". Any
    // mode text other than "light" selects the dark theme, but the text itself still goes into
    // each file name.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    const QString mode = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("light");
    QDir().mkpath(out);
    SettingsController& s = SettingsController::instance();
    // Animations are switched off before any window exists.
    s.setAnimationsEnabled(false);
    const bool light = mode == QLatin1String("light");
    s.setThemeMode(light ? AppThemeMode::light : AppThemeMode::dark);
    ToolRegistry::instance().initialize();
    AppThemes::apply(AppThemes::getAppTheme(QColor::fromRgba(s.seedColor()), light, false));

    // The temporary folder and the 1536-byte file inside it exist until main returns. The inner
    // block closes the QFile, so its bytes are written before the hash tool reads them.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("release-notes.txt"));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(1536, 'x'));
    }

    MainWindow window;
    window.installShell();
    window.resize(1080, 760);
    window.show();
    // Each shot opens a tool, fills it, waits for its workers, grabs the whole window and pops the
    // page again, so every tool starts from the same page stack. Example: mode "dark" and name
    // "hash-text" save to OUT_DIR/dark-hash-text.png.
    auto shot = [&](const QString& name, const QString& id, const std::function<void(QWidget*)>& fill) {
        window.openTool(id);
        QWidget* page = window.topPage();
        QTest::qWait(50);
        fill(page);
        idle(page);
        window.grab().save(out + u'/' + mode + u'-' + name + QStringLiteral(".png"));
        window.popPage();
    };
    // Both hash shots open the same tool id under different file names.
    shot(QStringLiteral("hash-text"), QStringLiteral("hash_generator"), [](QWidget* p) {
        setText(p, "textInput", QStringLiteral("Tovik Box 安全工具"));
        click(p, "textHashButton");
        // The text hash must finish before the verify value is typed, so the comparison is shown
        // against a computed hash.
        idle(p);
        setText(p, "verifyInput", QStringLiteral("not the hash"));
    });
    shot(QStringLiteral("hash-file"), QStringLiteral("hash_generator"), [&](QWidget* p) {
        // Index 1 is the second tab, the one with the file controls.
        child<QTabWidget>(p, "hashTabs")->setCurrentIndex(1);
        // The file is chosen by calling the tool directly, so no file dialog opens.
        if (auto* tool = p->findChild<HashGeneratorTool*>()) tool->chooseFile(file);
        click(p, "fileHashButton");
        idle(p);
        setText(p, "verifyInput", QStringLiteral("185ce599"));
    });
    shot(QStringLiteral("hmac_generator"), QStringLiteral("hmac_generator"), [](QWidget* p) {
        setText(p, "keyInput", QStringLiteral("Jefe"));
        setText(p, "messageInput", QStringLiteral("what do ya want for nothing?"));
        click(p, "chip_SHA-512");
    });
    shot(QStringLiteral("password_generator"), QStringLiteral("password_generator"), [](QWidget* p) {
        child<SegmentedChoice>(p, "countChoice")->setCurrentIndex(2);
        click(p, "generateButton");
    });
    shot(QStringLiteral("uuid_generator"), QStringLiteral("uuid_generator"), [](QWidget* p) { click(p, "generateButton"); });
    shot(QStringLiteral("ulid_generator"), QStringLiteral("ulid_generator"), [](QWidget* p) {
        child<SegmentedChoice>(p, "countChoice")->setCurrentIndex(1);
        click(p, "generateButton");
    });
    shot(QStringLiteral("archive_tool"), QStringLiteral("archive_tool"), [](QWidget* p) {
        setText(p, "archiveInput", QStringLiteral("压缩这段文字，再用同一个密码解开。Tovik Box"));
        setText(p, "passwordInput", QStringLiteral("secret"));
        click(p, "packButton");
    });
    // No app.exec() is needed: all event processing happens inside the QTest waits.
    return 0;
}
