// The widget process manager: syncing against a fake process control, and the
// Linux control against a fake /proc and real processes.
#include "TestEnvironment.h"
#include "logic/system/windows_facts.h"
#include "FakeProcessRunner.h"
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
    // Points at the fixture's widgets_ list, the shared state that the service reads through find
    // and changes through stop and start; the fixture owns it and outlives this control until
    // cleanup swaps the control out.
    QList<qint64>* widgets;
    QStringList* log;
    // Ids handed out by start count up from 100, so the first widget started in a test is 100 and
    // the next 101; the expected logs and lists in the sync tests rely on these exact numbers.
    qint64 nextId = 100;
    FakeControl(QList<qint64>* w, QStringList* l) : widgets(w), log(l) {}
    // Answers at once through the callback, so a sync sees the current ids without waiting on the
    // event loop.
    void find(Found found) override { found(*widgets); }
    // Logs the request at once, e.g. ids {7, 8} give "stop 7,8", but removes the ids and calls
    // done only 10 ms later, so the service has to wait on done across event loop turns as it
    // would for a real stop.
    void stop(const QList<qint64>& ids, std::function<void()> done) override
    {
        QStringList t;
        for (qint64 id : ids) t << QString::number(id);
        log->append("stop " + t.join(','));
        QTimer::singleShot(10, [this, ids, done] {
            for (qint64 id : ids) widgets->removeAll(id);
            // done may be empty, hence the check before calling it.
            if (done) done();
        });
    }
    // Never fails and leaves the error text untouched; each call appends one new id.
    bool start(QString*) override
    {
        log->append("start");
        widgets->append(nextId++);
        return true;
    }
};

}  // namespace

// Covers the service's sync with a fake control, the Linux control against a fake /proc tree and
// real processes, and the Windows command-line and listing helpers.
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
    void windowsCommandLines_data();
    void windowsCommandLines();
    void windowsListingChoosesOurWidgets();
    void windowsFindAndStopThroughPowerShell();

private:
    // The process list and request log that each FakeControl writes into; init resets them before
    // every test function.
    QList<qint64> widgets_;
    QStringList log_;
    // Read by the enabled source installed in init, so a test can switch the widget off just by
    // setting it.
    bool enabled_ = true;
};

// The service is a singleton that lives across test functions, so every test installs a fresh
// FakeControl over the cleared state and a fresh enabled source.
void SystemWidgetTest::init()
{
    widgets_.clear();
    log_.clear();
    enabled_ = true;
    auto& s = TaskbarWidgetService::instance();
    s.setProcessControl(std::make_unique<FakeControl>(&widgets_, &log_));
    s.setEnabledSource([this] { return enabled_; });
}

// Drops the FakeControl so the singleton no longer holds pointers into this fixture's members.
void SystemWidgetTest::cleanup() { TaskbarWidgetService::instance().setProcessControl(nullptr); }

void SystemWidgetTest::syncPlainAndForced()
{
    auto& s = TaskbarWidgetService::instance();
    // Plain sync with no widget running and the widget enabled: exactly one start is expected.
    s.syncWithSettings();
    // QTRY_VERIFY keeps the event loop turning until the sync, which may wait on timers, has
    // finished.
    QTRY_VERIFY(!s.isSyncRunning());
    QCOMPARE(log_, QStringList{"start"});
    // A widget is running (also one left by an earlier run): reused.
    s.syncWithSettings();
    QTRY_VERIFY(!s.isSyncRunning());
    QCOMPARE(log_, QStringList{"start"});
    // Forced: stop, a pause, then start.
    QElapsedTimer t;
    t.start();
    // A forced sync restarts even though widget 100 runs: "stop 100", the pause, then a start that
    // yields id 101.
    s.syncWithSettings(true);
    QTRY_VERIFY(!s.isSyncRunning());
    // The whole forced sync takes at least the restart pause; 10 ms of slack allows for timer
    // precision.
    QVERIFY(t.elapsed() >= TaskbarWidgetService::kRestartPauseMs - 10);
    QCOMPARE(log_, (QStringList{"start", "stop 100", "start"}));
    QCOMPARE(widgets_, QList<qint64>{101});
}

void SystemWidgetTest::disabledStopsEveryWidget()
{
    widgets_ = {7, 8};  // two widgets, e.g. after the main process crashed
    // With the widget disabled, even a forced sync only stops; every listed id goes in one stop
    // call and nothing is started.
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
    // The following three calls arrive while this one is still running, so they can only be
    // queued.
    s.syncWithSettings(true);  // runs: stop 5, pause, start
    s.syncWithSettings(false);
    s.syncWithSettings(true);  // the plain one must not swallow this forced restart
    s.syncWithSettings(false);
    // Two restarts, each with kRestartPauseMs, must fit in the wait, hence the longer time-out.
    QTRY_VERIFY_WITH_TIMEOUT(!s.isSyncRunning() && log_.size() == 4, 5000);
    // The queued requests collapse into one forced sync: after the first sync leaves widget 100,
    // the second stops 100 and starts 101, giving four entries.
    QCOMPARE(log_, (QStringList{"stop 5", "start", "stop 100", "start"}));
    // Waiting a little longer shows that no further sync follows from the two plain calls.
    QTest::qWait(50);
    QCOMPARE(log_.size(), 4);  // one pending request, not one per call
}

void SystemWidgetTest::identityOnFakeProc()
{
    // The temporary directory plays the /proc root handed to the control below.
    QTemporaryDir proc;
    const QString self = QCoreApplication::applicationFilePath();
    // Joins the arguments with NUL bytes and ends with one, as /proc/<pid>/cmdline stores them:
    // {"a", "b"} gives "a\0b\0".
    const auto args = [](const QList<QByteArray>& list) { return list.join('\0') + '\0'; };
    // Builds one fake process entry: its command line, an exe link to the given program and a
    // status file whose Uid line repeats the uid four times as the real file's four uid columns.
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
    // An entry with nothing in it, as for a process that ended mid-scan; the control has to skip
    // it without failing.
    QDir().mkpath(proc.filePath("17"));                                        // vanished: nothing readable
    // A non-numeric entry, as /proc has; it must not be taken for a process.
    QDir().mkpath(proc.filePath("self"));
    // The third argument names pid 16 as the control's own process, which is never reported.
    LinuxWidgetProcessControl control(self, proc.path(), 16);
    // Only 11 passes every check: 12 runs another executable, 13 has an extra argument, 14 belongs
    // to another uid, 15 lacks the switch, 16 is the caller itself and 17 has nothing readable.
    QCOMPARE(control.widgetIds(), QList<qint64>{11});
}

void SystemWidgetTest::realProcesses()
{
    // A lookalike widget: this executable with the one argument (it ignores
    // SIGTERM, see main), and a shell that merely carries the argument.
    QProcess widget;
    // main sees the single switch and turns this copy into a lookalike widget that ignores
    // SIGTERM.
    widget.start(QCoreApplication::applicationFilePath(), {"--taskbar-widget"});
    // Waiting for its "ready" line guarantees SIGTERM is already ignored before stop sends it.
    QVERIFY(widget.waitForReadyRead(10000));  // it prints once SIGTERM is ignored
    QProcess bystander;
    // With sh -c the argument after the script becomes $0, so the shell's command line carries the
    // switch while its executable is /bin/sh.
    bystander.start("/bin/sh", {"-c", "sleep 60; true", "--taskbar-widget"});
    QVERIFY(bystander.waitForStarted());

    // Built with the real /proc and no own pid given; the test process itself lacks the switch and
    // cannot match anyway.
    LinuxWidgetProcessControl control(QCoreApplication::applicationFilePath());
    const QList<qint64> found = control.widgetIds();
    // Only the lookalike is found: the bystander runs another executable.
    QCOMPARE(found, QList<qint64>{widget.processId()});
    bool stopped = false;
    QElapsedTimer t;
    t.start();
    control.stop(found, [&stopped] { stopped = true; });
    QTRY_VERIFY_WITH_TIMEOUT(stopped, 10000);
    // done comes only after the grace period, since the ignored SIGTERM left the process alive;
    // 100 ms of slack allows for timer precision.
    QVERIFY(t.elapsed() >= LinuxWidgetProcessControl::kGraceMs - 100);  // SIGTERM was ignored: killed after the grace
    QTRY_COMPARE(widget.state(), QProcess::NotRunning);
    // A process ended by a signal is reported by QProcess as a crash exit.
    QCOMPARE(widget.exitStatus(), QProcess::CrashExit);
    // The bystander carrying the switch is left running by stop.
    QCOMPARE(bystander.state(), QProcess::Running);
    bystander.kill();
    bystander.waitForFinished();
}

void SystemWidgetTest::windowsCommandLines_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("quoted path with blanks")
        << R"("C:\Program Files\Tovik\tovik-box.exe" --taskbar-widget)"
        << QStringList{R"(C:\Program Files\Tovik\tovik-box.exe)", "--taskbar-widget"};
    QTest::newRow("plain path, blanks between and after") << "C:\\T\\tovik-box.exe \t --taskbar-widget  "
                                                        << QStringList{"C:\\T\\tovik-box.exe", "--taskbar-widget"};
    // In the program name a quote ends at the next quote and backslashes inside it stay as
    // written.
    QTest::newRow("program quote ends at the next quote, backslash kept") << R"("C:\dir\" x)"
                                                                         << QStringList{"C:\\dir\\", "x"};
    QTest::newRow("quoted switch") << R"(a.exe "--taskbar-widget")" << QStringList{"a.exe", "--taskbar-widget"};
    QTest::newRow("switch inside a longer argument") << R"(a.exe "--taskbar-widget --x")"
                                                     << QStringList{"a.exe", "--taskbar-widget --x"};
    QTest::newRow("empty quoted argument") << R"(a.exe --taskbar-widget "")"
                                           << QStringList{"a.exe", "--taskbar-widget", ""};
    // An odd run of backslashes before a quote keeps half of the pairs and turns the quote into a
    // literal: three backslashes give one backslash and a quote.
    QTest::newRow("odd backslashes: literal quote") << R"(a.exe a\\\"b)" << QStringList{"a.exe", R"(a\"b)"};
    // An even run before a quote halves to one backslash per pair and the quote then ends the
    // quoted part, so the blank splits off b.
    QTest::newRow("even backslashes: quote toggles") << R"(a.exe "a\\" b)" << QStringList{"a.exe", R"(a\)", "b"};
    // Backslashes not followed by a quote are kept unchanged.
    QTest::newRow("backslashes without quote stay") << R"(a.exe a\\b\)" << QStringList{"a.exe", R"(a\\b\)"};
    // Inside quotes a doubled quote gives one literal quote and quoting stops there, so the blank
    // before c splits.
    QTest::newRow("doubled quote inside quotes") << R"(a.exe "a""b c")" << QStringList{"a.exe", R"(a"b)", "c"};
    // An empty line still yields one empty argument, not an empty list.
    QTest::newRow("empty") << "" << QStringList{""};
}

void SystemWidgetTest::windowsCommandLines()
{
    QFETCH(QString, commandLine);
    QFETCH(QStringList, arguments);
    QCOMPARE(windows_facts::splitCommandLine(commandLine), arguments);
}

namespace {
// A listing as the widget script prints it: ours (11, and 19 written differently),
// an editor carrying the switch (12), the switch inside a longer argument (13),
// more arguments (14), another user (15), this process (16), an owner or a path
// that could not be read (17, 18), entries without a usable id.
const char* kListing = R"({"user":"PC\\me","processes":[
 {"id":11,"path":"C:\\Program Files\\Tovik\\tovik-box.exe","commandLine":"\"C:\\Program Files\\Tovik\\tovik-box.exe\" --taskbar-widget","owner":"PC\\me"},
 {"id":12,"path":"C:\\Windows\\notepad.exe","commandLine":"notepad.exe --taskbar-widget","owner":"PC\\me"},
 {"id":13,"path":"C:\\Program Files\\Tovik\\tovik-box.exe","commandLine":"\"C:\\Program Files\\Tovik\\tovik-box.exe\" \"--taskbar-widget --x\"","owner":"PC\\me"},
 {"id":14,"path":"C:\\Program Files\\Tovik\\tovik-box.exe","commandLine":"tovik-box.exe --taskbar-widget --verbose","owner":"PC\\me"},
 {"id":15,"path":"C:\\Program Files\\Tovik\\tovik-box.exe","commandLine":"tovik-box.exe --taskbar-widget","owner":"PC\\other"},
 {"id":16,"path":"C:\\Program Files\\Tovik\\tovik-box.exe","commandLine":"tovik-box.exe --taskbar-widget","owner":"PC\\me"},
 {"id":17,"path":"C:\\Program Files\\Tovik\\tovik-box.exe","commandLine":"tovik-box.exe --taskbar-widget","owner":null},
 {"id":18,"path":null,"commandLine":"tovik-box.exe --taskbar-widget","owner":"PC\\me"},
 {"id":"19","path":"c:/program files/tovik/TOVIK-BOX.EXE","commandLine":"tovik-box.exe \"--taskbar-widget\"","owner":"pc\\ME"},
 {"id":null,"path":"C:\\Program Files\\Tovik\\tovik-box.exe","commandLine":"tovik-box.exe --taskbar-widget","owner":"PC\\me"},
 {"id":"x"}, 7]}
)";
// Uses forward slashes while the listing uses backslashes, and entry 19 differs in case too, so
// matching against it has to tolerate both for 19 to be chosen.
const QString kExe = QStringLiteral("C:/Program Files/Tovik/tovik-box.exe");
}  // namespace

void SystemWidgetTest::windowsListingChoosesOurWidgets()
{
    // Line ends turned into CR LF, as PowerShell output would have them, must not break parsing.
    const auto listing = windows_facts::parseWidgetListing(QString::fromUtf8(kListing).replace("\n", "\r\n"));
    QVERIFY(listing);
    QCOMPARE(listing->user, QStringLiteral("PC\\me"));
    // 11 and 19 are chosen: 19's id comes as a string and its owner differs from the user only in
    // case, while 16 is excluded as the caller's own pid.
    QCOMPARE(windows_facts::ourWidgetIds(*listing, kExe, 16), (QList<qint64>{11, 19}));
    // PowerShell may hand one process over without its list, or a null list.
    const auto single = windows_facts::parseWidgetListing(
        R"({"user":"PC\\me","processes":{"id":5,"path":"C:\\T\\t.exe","commandLine":"t.exe --taskbar-widget","owner":"PC\\me"}})");
    QVERIFY(single);
    // A single object in place of the list is read as a list of one.
    QCOMPARE(windows_facts::ourWidgetIds(*single, "C:\\T\\t.exe", 1), QList<qint64>{5});
    const auto none = windows_facts::parseWidgetListing(R"({"user":"PC\\me","processes":null})");
    QVERIFY(none && none->processes.isEmpty());
    // Without the listing's user nothing can be ours.
    const auto noUser = windows_facts::parseWidgetListing(R"({"user":null,"processes":{"id":5,"path":"t.exe","commandLine":"t.exe --taskbar-widget","owner":""}})");
    QVERIFY(noUser);
    // A null user makes every entry foreign, even one whose owner is an empty string.
    QVERIFY(windows_facts::ourWidgetIds(*noUser, "t.exe", 1).isEmpty());
    // Empty input, a top-level array and text that is not JSON all give no listing at all.
    QVERIFY(!windows_facts::parseWidgetListing(""));
    QVERIFY(!windows_facts::parseWidgetListing("[1,2,3]"));
    QVERIFY(!windows_facts::parseWidgetListing("1,2,3"));
}

void SystemWidgetTest::windowsFindAndStopThroughPowerShell()
{
    FakeProcessRunner runner;
    QList<ProcessResult> answers;
    // Each run consumes the next queued answer; once the queue is empty a default ProcessResult
    // comes back, which the test treats as PowerShell missing.
    runner.answer = [&answers](const QString&, const QStringList&) {
        return answers.isEmpty() ? ProcessResult{} : answers.takeFirst();
    };
    QObject context;
    QList<QList<qint64>> found;
    // Every finished find appends its id list, so the order of the lists matches the order of the
    // answers.
    const auto find = [&] {
        findWidgetsWithPowerShell(runner, &context, kExe, 16, [&found](const QList<qint64>& ids) { found << ids; });
    };
    // A good listing, then exit 1, then PowerShell missing, then the time limit.
    answers = {FakeProcessRunner::output(kListing), FakeProcessRunner::output(kListing, 1), ProcessResult{},
               [] { ProcessResult r = FakeProcessRunner::output(kListing); r.timedOut = true; return r; }()};
    // All four finds are started at once and each takes one answer in queue order.
    for (int i = 0; i < 4; ++i) find();
    QTRY_COMPARE(found.size(), 4);
    // Only the clean exit within the time limit yields ids; the non-zero exit, the missing program
    // and the time-out each still call back, with an empty list.
    QCOMPARE(found, (QList<QList<qint64>>{{11, 19}, {}, {}, {}}));
    QCOMPARE(runner.calls.first().program, QStringLiteral("powershell"));
    const QString script = runner.calls.first().arguments.last();
    // The script sets UTF-8 output, uses $PID and carries no form of the executable path, so
    // choosing our widgets happens on the parsed listing.
    QVERIFY(script.startsWith("[Console]::OutputEncoding=[Text.Encoding]::UTF8"));
    QVERIFY(script.contains("$PID"));
    QVERIFY(!script.contains(kExe) && !script.contains(QDir::toNativeSeparators(kExe)));  // nothing of ours in it

    // Stop: listed again, and only what is still ours is stopped (19 has gone, 12 never was ours).
    runner.calls.clear();
    // Renaming 19 to 20 means 19 is no longer listed; 20 would match but was never asked for.
    const QString listingWith11Only = QString::fromUtf8(kListing).replace(R"("id":"19")", R"("id":"20")");
    answers = {FakeProcessRunner::output(listingWith11Only), FakeProcessRunner::output("")};
    bool done = false;
    // Stopping first lists again, then keeps only requested ids that are still ours: 11 stays, 19
    // is gone and 12 was never ours.
    stopWidgetsWithPowerShell(runner, &context, kExe, 16, {11, 19, 12}, [&done] { done = true; });
    QTRY_VERIFY(done);
    QCOMPARE(runner.calls.size(), 2);
    // The second run's script ends with one forced Stop-Process naming 11 alone.
    QVERIFY(runner.calls.at(1).arguments.last().endsWith("; Stop-Process -Id 11 -Force"));
    // Nothing of ours left: no Stop-Process at all, and done still comes.
    runner.calls.clear();
    answers = {FakeProcessRunner::output(R"({"user":"PC\\me","processes":[]})")};
    done = false;
    stopWidgetsWithPowerShell(runner, &context, kExe, 16, {11}, [&done] { done = true; });
    QTRY_VERIFY(done);
    // With nothing left only the listing run happens, yet done is still called.
    QCOMPARE(runner.calls.size(), 1);
}

// Given exactly the single switch, this binary acts as the lookalike widget for realProcesses; any
// other arguments run the test suite.
int main(int argc, char** argv)
{
    if (argc == 2 && QByteArray(argv[1]) == "--taskbar-widget") {
        // SIGTERM is ignored before "ready" is printed, so the parent's wait on that line orders
        // the two.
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
