// The widget process manager: syncing against a fake process control, and the
// Linux control against a fake /proc and real processes.
#include "TestEnvironment.h"
#include "platform/system/WidgetProcessControl.h"
#include "service/TaskbarWidgetService.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <unistd.h>

namespace {

// Processes as a list of ids; records what was asked.
class FakeControl : public WidgetProcessControl {
public:
    QList<qint64>* widgets;
    QStringList* log;
    qint64 nextId = 100;
    FakeControl(QList<qint64>* w, QStringList* l) : widgets(w), log(l) {}
    QList<qint64> find() override { return *widgets; }
    void stop(const QList<qint64>& ids, std::function<void()> done) override
    {
        QStringList t;
        for (qint64 id : ids) t << QString::number(id);
        log->append("stop " + t.join(','));
        QTimer::singleShot(10, [this, ids, done] {
            for (qint64 id : ids) widgets->removeAll(id);
            if (done) done();
        });
    }
    bool start(QString*) override
    {
        log->append("start");
        widgets->append(nextId++);
        return true;
    }
};

}  // namespace

class SystemWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void syncPlainAndForced();
    void disabledStopsEveryWidget();
    void requestsDuringASyncAreCoalesced();
    void identityOnFakeProc();
    void realProcesses();

private:
    QList<qint64> widgets_;
    QStringList log_;
    bool enabled_ = true;
};

void SystemWidgetTest::init()
{
    widgets_.clear();
    log_.clear();
    enabled_ = true;
    auto& s = TaskbarWidgetService::instance();
    s.setProcessControl(std::make_unique<FakeControl>(&widgets_, &log_));
    s.setEnabledSource([this] { return enabled_; });
}

void SystemWidgetTest::cleanup() { TaskbarWidgetService::instance().setProcessControl(nullptr); }

void SystemWidgetTest::syncPlainAndForced()
{
    auto& s = TaskbarWidgetService::instance();
    s.syncWithSettings();
    QTRY_VERIFY(!s.isSyncRunning());
    QCOMPARE(log_, QStringList{"start"});
    // A widget is running (also one left by an earlier run): reused.
    s.syncWithSettings();
    QTRY_VERIFY(!s.isSyncRunning());
    QCOMPARE(log_, QStringList{"start"});
    // Forced: stop, a pause, then start.
    QElapsedTimer t;
    t.start();
    s.syncWithSettings(true);
    QTRY_VERIFY(!s.isSyncRunning());
    QVERIFY(t.elapsed() >= TaskbarWidgetService::kRestartPauseMs - 10);
    QCOMPARE(log_, (QStringList{"start", "stop 100", "start"}));
    QCOMPARE(widgets_, QList<qint64>{101});
}

void SystemWidgetTest::disabledStopsEveryWidget()
{
    widgets_ = {7, 8};  // two widgets, e.g. after the main process crashed
    enabled_ = false;
    auto& s = TaskbarWidgetService::instance();
    s.syncWithSettings(true);
    QTRY_VERIFY(!s.isSyncRunning());
    QCOMPARE(log_, QStringList{"stop 7,8"});
    QVERIFY(widgets_.isEmpty());
}

void SystemWidgetTest::requestsDuringASyncAreCoalesced()
{
    widgets_ = {5};
    auto& s = TaskbarWidgetService::instance();
    s.syncWithSettings(true);  // runs: stop 5, pause, start
    s.syncWithSettings(false);
    s.syncWithSettings(true);  // the plain one must not swallow this forced restart
    s.syncWithSettings(false);
    QTRY_VERIFY_WITH_TIMEOUT(!s.isSyncRunning() && log_.size() == 4, 5000);
    QCOMPARE(log_, (QStringList{"stop 5", "start", "stop 100", "start"}));
    QTest::qWait(50);
    QCOMPARE(log_.size(), 4);  // one pending request, not one per call
}

void SystemWidgetTest::identityOnFakeProc()
{
    QTemporaryDir proc;
    const QString self = QCoreApplication::applicationFilePath();
    const auto args = [](const QList<QByteArray>& list) { return list.join('\0') + '\0'; };
    const auto make = [&](int pid, const QByteArray& cmdline, const QString& exe, const QByteArray& uid) {
        const QString dir = proc.filePath(QString::number(pid));
        QDir().mkpath(dir);
        QFile c(dir + "/cmdline");
        QVERIFY(c.open(QIODevice::WriteOnly));
        c.write(cmdline);
        QFile::link(exe, dir + "/exe");
        QFile st(dir + "/status");
        QVERIFY(st.open(QIODevice::WriteOnly));
        st.write("Name:\ttovik-box\nUid:\t" + uid + "\t" + uid + "\t" + uid + "\t" + uid + "\n");
    };
    const QByteArray me = QByteArray::number(::getuid());
    make(11, args({"tovik-box", "--taskbar-widget"}), self, me);                       // ours
    make(12, args({"editor", "--taskbar-widget"}), "/bin/sh", me);                     // other program
    make(13, args({"tovik-box", "--taskbar-widget", "--x"}), self, me);                  // more arguments
    make(14, args({"tovik-box", "--taskbar-widget"}), self, QByteArray::number(::getuid() + 1));  // other user
    make(15, args({"tovik-box"}), self, me);                                         // the main window
    make(16, args({"tovik-box", "--taskbar-widget"}), self, me);                       // ourselves
    QDir().mkpath(proc.filePath("17"));                                        // vanished: nothing readable
    QDir().mkpath(proc.filePath("self"));
    LinuxWidgetProcessControl control(self, proc.path(), 16);
    QCOMPARE(control.find(), QList<qint64>{11});
}

void SystemWidgetTest::realProcesses()
{
    // A lookalike widget: this executable with the one argument (it ignores
    // SIGTERM, see main), and a shell that merely carries the argument.
    QProcess widget;
    widget.start(QCoreApplication::applicationFilePath(), {"--taskbar-widget"});
    QVERIFY(widget.waitForReadyRead(10000));  // it prints once SIGTERM is ignored
    QProcess bystander;
    bystander.start("/bin/sh", {"-c", "sleep 60; true", "--taskbar-widget"});
    QVERIFY(bystander.waitForStarted());

    LinuxWidgetProcessControl control(QCoreApplication::applicationFilePath());
    const QList<qint64> found = control.find();
    QCOMPARE(found, QList<qint64>{widget.processId()});
    bool stopped = false;
    QElapsedTimer t;
    t.start();
    control.stop(found, [&stopped] { stopped = true; });
    QTRY_VERIFY_WITH_TIMEOUT(stopped, 10000);
    QVERIFY(t.elapsed() >= LinuxWidgetProcessControl::kGraceMs - 100);  // SIGTERM was ignored: killed after the grace
    QTRY_COMPARE(widget.state(), QProcess::NotRunning);
    QCOMPARE(widget.exitStatus(), QProcess::CrashExit);
    QCOMPARE(bystander.state(), QProcess::Running);
    bystander.kill();
    bystander.waitForFinished();
}

int main(int argc, char** argv)
{
    if (argc == 2 && QByteArray(argv[1]) == "--taskbar-widget") {
        std::signal(SIGTERM, SIG_IGN);
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        ::sleep(30);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestEnvironment env;
    SystemWidgetTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_system_widget.moc"
