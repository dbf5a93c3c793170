/*
 * Exercises WorkerRunner, which runs a job on the kit's thread pool and hands its progress, result
 * or failure back to the runner's own thread. Each test starts jobs through run() and steers them
 * from the test thread with semaphores or atomic flags. It then waits with the QTRY macros and
 * with drain(), so that everything the pool posted has been dispatched before the asserts check
 * what did or did not arrive. LoopJob serves the cancellation tests by spinning until cancelled
 * and counting checks of the flag that missed a cancel already made. The quit test must stay last,
 * because the quit leaves the runner refusing new work.
 */
#include "ui/kit/WorkerRunner.h"
#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>
#include <atomic>
#include <memory>
#include <stdexcept>

namespace {
// Lets every job on the kit's pool finish, then hands out on this thread what
// they posted, so a test can assert that nothing was delivered.
bool drain()
{
    // The order matters: a job can post only until it finishes, so dispatching after waitForDone
    // catches all it posted. A timeout returns false, so the caller's QVERIFY fails instead of
    // hanging.
    if (!Kit::threadPool().waitForDone(20000)) return false;
    QCoreApplication::sendPostedEvents();
    return true;
}

// Counts the queued calls a runner receives: what the worker side costs the
// UI thread.
class MetaCallCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Queued calls into an object arrive as MetaCall events; returning false lets each one
        // through to the runner unchanged.
        if (e->type() == QEvent::MetaCall) ++count;
        return false;
    }
};

// A job that runs until it is cancelled (60 s at most), reporting progress
// all the time. The test marks the moment its cancelling action has returned;
// every check of the flag the job makes after that must see the cancel.
struct LoopJob {
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    std::atomic<bool> sawCancel{false};
    std::atomic<bool> actionDone{false};
    std::atomic<int> checksThatMissedIt{0};

    int operator()(JobContext& ctx)
    {
        started = true;
        QElapsedTimer t;
        t.start();
        for (qint64 i = 0; t.elapsed() < 60000; ++i) {
            const bool afterAction = actionDone.load();  // read first: the action's flag write happened before
            if (ctx.cancelled()) {
                sawCancel = true;
                break;
            }
            // A check counts as a miss only when actionDone was already true before the cancel
            // flag read false; reading the two in the other order could blame checks made before
            // the action.
            if (afterAction) ++checksThatMissedIt;
            // The percent cycles through 0 to 99, for example i = 250000 gives 2, so reports keep
            // flowing for the whole run.
            ctx.progress(int(i / 100000 % 100), QStringLiteral("运行中"));
        }
        ended = true;
        return 1;
    }
};
}  // namespace

class KitWorkerTest : public QObject {
    Q_OBJECT
private slots:
    // Two threads are needed so a second job can run while a first one is still blocked or
    // spinning; with one thread the "older last" case would deadlock.
    void initTestCase() { QVERIFY(Kit::threadPool().maxThreadCount() >= 2); }

    void cancelReachesRunningJob_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("cancel twice") << "cancel twice";
        QTest::newRow("newer run") << "supersede";
        QTest::newRow("owner destroyed while reporting") << "destroy owner";
    }
    void cancelReachesRunningJob()
    {
        QFETCH(QString, how);
        // The owner is on the heap so "destroy owner" can delete it, and the runner with it,
        // mid-run; the final delete is a no-op once owner is null.
        auto* owner = new QObject;
        auto* runner = new WorkerRunner(owner);
        QSignalSpy busy(runner, &WorkerRunner::busyChanged);
        QObject receiver;
        int progressSeen = 0;
        connect(runner, &WorkerRunner::progressChanged, &receiver, [&] { ++progressSeen; });
        QList<int> delivered;
        auto probe = std::make_shared<LoopJob>();
        // The job lambda shares ownership of the probe, so the LoopJob stays valid for as long as
        // the job runs.
        runner->run([probe](JobContext& ctx) { return (*probe)(ctx); }, [&](int v) { delivered << v; });
        QVERIFY(runner->isBusy());
        QTRY_VERIFY(progressSeen > 0);  // the job is running and reporting

        if (how == "cancel" || how == "cancel twice") {
            runner->cancel();
            QVERIFY(!runner->isBusy());  // at once, not when the job ends
            if (how == "cancel twice") runner->cancel();
        } else if (how == "supersede") {
            runner->run([] { return 2; }, [&](int v) { delivered << v; });
        } else {
            delete owner;
            owner = nullptr;
        }
        // Set only after the action has returned, so any later check that still sees no cancel is
        // a miss.
        probe->actionDone = true;
        // In the non-superseding cases, no progress reported after this point may reach the
        // receiver.
        const int progressAtAction = progressSeen;

        // The flag is set by the action itself: the job's next check sees it.
        QTRY_VERIFY_WITH_TIMEOUT(probe->ended, 20000);
        QVERIFY(probe->sawCancel);
        QCOMPARE(probe->checksThatMissedIt.load(), 0);
        QVERIFY(drain());
        if (how == "supersede") {
            QTRY_COMPARE(delivered, QList<int>{2});
            // The second run keeps busy true, so only the first start and the final finish emit.
            QCOMPARE(busy.count(), 2);  // true, then false once: no flicker in between
        } else {
            QCOMPARE(delivered, QList<int>{});
            QCOMPARE(progressSeen, progressAtAction);
        }
        if (how.startsWith("cancel")) {
            QCOMPARE(busy.count(), 2);
            // The second emission must be false; a repeated cancel must emit nothing more.
            QCOMPARE(busy.at(1).at(0).toBool(), false);
        }
        delete owner;
    }

    void staleResultsAreDropped_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("superseded, older ends first") << "older first" << QStringList{"new"};
        QTest::newRow("superseded, older ends last") << "older last" << QStringList{"new"};
        QTest::newRow("owner destroyed before the result") << "destroy running" << QStringList{};
        QTest::newRow("owner destroyed with the result queued") << "destroy queued" << QStringList{};
        QTest::newRow("cancelled with the result queued") << "cancel queued" << QStringList{};
    }
    void staleResultsAreDropped()
    {
        QFETCH(QString, scenario);
        QFETCH(QStringList, expected);
        auto* owner = new QObject;
        auto* runner = new WorkerRunner(owner);
        QStringList got;
        // Both semaphores start at zero, so each job blocks in acquire until the test releases it.
        QSemaphore oldGate, newGate;
        std::atomic<bool> oldStarted{false}, oldReturned{false};
        runner->run(
            [&] {
                oldStarted = true;
                oldGate.acquire();
                oldReturned = true;
                return QStringLiteral("old");
            },
            [&](const QString& s) { got << s; });
        QTRY_VERIFY(oldStarted);  // running, not just queued (a queued job that is cancelled never starts)

        if (scenario.startsWith("older")) {
            runner->run(
                [&] {
                    newGate.acquire();
                    return QStringLiteral("new");
                },
                [&](QString&& s) { got << s; });
            if (scenario == "older first") {
                oldGate.release();
                // Waiting for the old job to return means its stale result is posted before the
                // new job is released.
                QTRY_VERIFY(oldReturned);
                newGate.release();
                QTRY_COMPARE(got, expected);
            } else {
                newGate.release();
                QTRY_COMPARE(got, expected);
                // The old result is posted only after the new one has been delivered; the drain
                // below checks that it is dropped.
                oldGate.release();
            }
        } else if (scenario == "destroy running") {
            delete owner;
            owner = nullptr;
            oldGate.release();
        } else {
            oldGate.release();
            // With the pool idle, the result has been posted but not dispatched, because this
            // thread has not yet processed events.
            QVERIFY(Kit::threadPool().waitForDone(20000));  // the result is queued, not yet handed out
            if (scenario == "destroy queued") {
                delete owner;
                owner = nullptr;
            } else {
                runner->cancel();
            }
        }
        QVERIFY(drain());
        QCOMPARE(got, expected);
        delete owner;
    }

    void progressIsOrderedAndThrottled_data()
    {
        QTest::addColumn<bool>("withText");
        QTest::newRow("percent only") << false;
        QTest::newRow("percent and changing text") << true;
    }
    void progressIsOrderedAndThrottled()
    {
        QFETCH(bool, withText);
        WorkerRunner runner(nullptr);
        // Counts every queued call into the runner, including ones that a throttled runner might
        // post and then discard.
        MetaCallCounter posted;
        runner.installEventFilter(&posted);
        std::atomic<bool> jobEnded{false};
        QList<int> percents;
        QString lastText;
        QStringList events;
        int whileRunning = 0;
        connect(&runner, &WorkerRunner::progressChanged, this, [&](int percent, const QString& text) {
            percents << percent;
            lastText = text;
            events << QStringLiteral("progress %1").arg(percent);
            // jobEnded is set on the worker just before the job returns, so this counts the
            // signals that reached the UI thread mid-run.
            if (!jobEnded) ++whileRunning;
        });
        // A million reports, stretched over at least 600 ms so throttling shows.
        constexpr int kReports = 1000000;
        constexpr int kMinMs = 600;
        QElapsedTimer clock;
        clock.start();
        runner.run(
            [&](JobContext& ctx) {
                QElapsedTimer t;
                t.start();
                // The loop stops only once both a million reports have been made and 600 ms have
                // passed.
                for (int i = 0; i < kReports || t.elapsed() < kMinMs; ++i) {
                    // Percent follows elapsed time and is capped at 99, for example 300 ms gives
                    // 50. It never decreases, so the sortedness check tests delivery order, and
                    // 100 is left for the final report.
                    const int percent = int(std::min<qint64>(99, t.elapsed() * 100 / kMinMs));
                    ctx.progress(percent, withText ? QString::number(i) : QString());
                }
                ctx.progress(100, QStringLiteral("完成"));
                jobEnded = true;
            },
            [&] { events << QStringLiteral("done"); });
        QTRY_VERIFY_WITH_TIMEOUT(events.contains("done"), 20000);
        const qint64 elapsed = clock.elapsed();

        QCOMPARE(events.last(), QStringLiteral("done"));
        QCOMPARE(events.at(events.size() - 2), QStringLiteral("progress 100"));
        QCOMPARE(lastText, QStringLiteral("完成"));
        QVERIFY(std::is_sorted(percents.cbegin(), percents.cend()));
        QVERIFY2(whileRunning >= 2, "progress must arrive while the job runs, not only at its end");
        // For example, elapsed = 660 ms allows 660 / 33 + 3 = 23 progress signals.
        const qint64 bound = elapsed / 33 + 3;  // ~30 a second, plus the first and the final value
        QVERIFY2(percents.size() <= bound,
                 qPrintable(QStringLiteral("%1 progress signals in %2 ms").arg(percents.size()).arg(elapsed)));
        // What reached the UI thread at all: one notice per interval, plus the result.
        QVERIFY2(posted.count <= bound + 1,
                 qPrintable(QStringLiteral("%1 queued calls in %2 ms").arg(posted.count).arg(elapsed)));
    }

    void failuresReachFailed_data()
    {
        QTest::addColumn<int>("thrown");  // 0: std::runtime_error, 1: an int
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("message");
        QTest::newRow("std::exception") << 0 << true << QStringLiteral("坏输入");
        QTest::newRow("not a std::exception") << 1 << true << QStringLiteral("未知错误");
        // Without a failure handler the failure must be dropped quietly, with neither a completion
        // nor an error.
        QTest::newRow("no failure handler") << 0 << false << QString();
    }
    void failuresReachFailed()
    {
        QFETCH(int, thrown);
        QFETCH(bool, handled);
        QFETCH(QString, message);
        WorkerRunner runner(nullptr);
        QSignalSpy busy(&runner, &WorkerRunner::busyChanged);
        QStringList errors;
        bool done = false;
        auto job = [thrown](JobContext& ctx) -> int {
            // Reporting before the throw checks that a failure still arrives after queued
            // progress.
            ctx.progress(40);
            if (thrown == 0) throw std::runtime_error("坏输入");
            throw 42;
        };
        if (handled)
            runner.run(job, [&](int) { done = true; }, [&](const QString& e) { errors << e; });
        else
            runner.run(job, [&](int) { done = true; });
        // Busy must go true and then false even though the job threw.
        QTRY_COMPARE(busy.count(), 2);
        QVERIFY(drain());
        // The completion handler must never run for a failed job.
        QVERIFY(!done);
        QCOMPARE(errors, handled ? QStringList{message} : QStringList{});
    }

    void resultTypesAreDeduced()
    {
        WorkerRunner runner(nullptr);
        // Move-only result, taken by value and by rvalue reference.
        std::unique_ptr<int> byValue;
        // run() returns a number; the check below expects a later run to get a larger one.
        const int first = runner.run([] { return std::make_unique<int>(7); },
                                     [&](std::unique_ptr<int> p) { byValue = std::move(p); });
        QTRY_VERIFY(byValue);
        QCOMPARE(*byValue, 7);
        std::unique_ptr<QString> byRef;
        runner.run([](JobContext&) { return std::make_unique<QString>(QStringLiteral("块")); },
                   [&](std::unique_ptr<QString>&& p) { byRef = std::move(p); });
        QTRY_VERIFY(byRef);
        QCOMPARE(*byRef, QStringLiteral("块"));
        // A void job, and a job whose own state is move-only.
        bool voidDone = false;
        std::atomic<int> seen{0};
        auto owned = std::make_unique<int>(5);
        // The job's captured state is move-only, so run() must accept a callable that cannot be
        // copied.
        const int last = runner.run([&seen, p = std::move(owned)] { seen = *p; }, [&] { voidDone = true; });
        QTRY_VERIFY(voidDone);
        QCOMPARE(seen.load(), 5);
        QVERIFY(last > first);
        // Once the last completion has been delivered, the runner must report idle.
        QVERIFY(!runner.isBusy());
    }

    // Last: quitting sets a process-wide state that stays.
    void quitCancelsAndDeliversNothing()
    {
        WorkerRunner runner(nullptr);
        QList<int> delivered;
        auto probe = std::make_shared<LoopJob>();
        runner.run([probe](JobContext& ctx) { return (*probe)(ctx); }, [&](int v) { delivered << v; });
        QTRY_VERIFY(probe->started);
        // Emits the application's aboutToQuit signal directly, as a real quit would, without
        // leaving the event loop.
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
        probe->actionDone = true;
        // The quit must clear busy at once, before the job has even seen the cancel.
        QVERIFY(!runner.isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(probe->ended, 20000);
        QVERIFY(probe->sawCancel);
        QCOMPARE(probe->checksThatMissedIt.load(), 0);

        // A run started after the quit never starts.
        std::atomic<bool> ran{false};
        // After the quit, run() must neither start the job nor leave the runner busy.
        runner.run([&] { ran = true; return 3; }, [&](int v) { delivered << v; });
        QVERIFY(!runner.isBusy());
        QVERIFY(drain());
        QVERIFY(!ran);
        QCOMPARE(delivered, QList<int>{});
    }
};

// QtTest runs the private slots in declaration order, which is what keeps the quit test last.
QTEST_MAIN(KitWorkerTest)
#include "test_kit_worker.moc"
