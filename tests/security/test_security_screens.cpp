// The security tool screens driven offscreen: hashes, HMAC, passwords,
// identifiers and archive tokens.
#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "logic/security/archive_tool.h"
#include "logic/security/hash_generator.h"
#include "tools/security/archive_tool.h"
#include "tools/security/hash_generator.h"
#include "tools/security/hmac_generator.h"
#include "tools/security/password_generator.h"
#include "ui/kit/Tinted.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/SliderRow.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/ValueRow.h"
#include "ui/kit/WorkerRunner.h"
#include "ui/kit/Buttons.h"
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QTabWidget>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

class SecurityToolsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

    // Reads a ValueRow's text by object name; a missing row yields "<missing>", so a comparison
    // against an empty QString fails instead of passing by accident.
    static QString row(const ScreenHarness& h, const QString& name)
    {
        auto* r = h.find<ValueRow>(name);
        return r ? r->value() : QStringLiteral("<missing>");
    }
    // True only when the named widget exists and would be visible if the screen were shown;
    // isVisibleTo works although the harness never puts the screen on a display.
    static bool shown(const ScreenHarness& h, const QString& name)
    {
        QWidget* w = h.find(name);
        return w && w->isVisibleTo(h.screen());
    }

private slots:
    // Runs once before every test function, so visibility and spinner states are read without
    // animation steps in between.
    void initTestCase() { SettingsController::instance().setAnimationsEnabled(false); }

    void hashTextAndVerify();
    void hashFile();
    void hashFileErrors();
    void hashFileCancel();
    void hmacChips();
    void passwords();
    void identifiers();
    void archive();
};

void SecurityToolsTest::hashTextAndVerify()
{
    ScreenHarness h(QStringLiteral("hash_generator"));
    // The verify section stays hidden until a text hash has produced results.
    QVERIFY(!shown(h, "verifySection"));
    h.paste("textInput", "abc");
    h.click("textHashButton");
    QVERIFY(h.waitIdle());
    // MD5 of "abc"; CRC32 is shown in upper case while the hex digests are lower case.
    QCOMPARE(row(h, "text_md5"), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    QCOMPARE(row(h, "text_crc32"), QStringLiteral("352441C2"));
    // SHA-512 gives 64 bytes, so 128 hex characters.
    QCOMPARE(row(h, "text_sha512").size(), 128);
    QVERIFY(shown(h, "verifySection"));

    auto* tool = qobject_cast<HashGeneratorTool*>(h.screen());
    // Leading and trailing spaces and upper-case hex still match, so the verify input is trimmed
    // and compared without regard to case.
    h.paste("verifyInput", "  900150983CD24FB0D6963F7D28E17F72 ");
    // The verdict is tri-state: true for a match, false for a mismatch, and empty when there is
    // nothing to verify.
    QCOMPARE(tool->verdict(), std::optional<bool>(true));
    QVERIFY(shown(h, "verifyBanner"));
    QCOMPARE(h.find<TintedNote>("verifyBanner")->text(), QStringLiteral("校验通过 — 哈希值匹配"));
    // Only the last hex digit differs, which is enough to flip the banner to the failure text.
    h.paste("verifyInput", "900150983cd24fb0d6963f7d28e17f73");
    QCOMPARE(h.find<TintedNote>("verifyBanner")->text(), QStringLiteral("校验失败 — 哈希值不匹配"));
    h.paste("verifyInput", "");
    QVERIFY(!tool->verdict());
    QVERIFY(!shown(h, "verifyBanner"));

    // Raw text: a no-break space and spaces only are hashed as typed.
    const QString nbsp = QStringLiteral("a\u00A0b");
    // The expected value is computed from the same UTF-8 bytes, so any trimming or space
    // normalisation in the screen would show up as a mismatch.
    h.paste("textInput", nbsp);
    h.click("textHashButton");
    QVERIFY(h.waitIdle());
    QCOMPARE(row(h, "text_md5"), hash_generator::hashBytes(hash_generator::Algorithm::Md5, nbsp.toUtf8()));
    h.paste("textInput", "   ");
    h.click("textHashButton");
    QVERIFY(h.waitIdle());
    QCOMPARE(row(h, "text_md5"), hash_generator::hashBytes(hash_generator::Algorithm::Md5, "   "));

    // Two presses in a row: the second text's result stays.
    h.paste("textInput", "first");
    // No waitIdle between the two clicks, so the first job may still be running; the check below
    // demands that its late result does not overwrite the newer one.
    h.click("textHashButton");
    h.paste("textInput", "second");
    h.click("textHashButton");
    QVERIFY(h.waitIdle());
    QCOMPARE(row(h, "text_md5"), hash_generator::hashBytes(hash_generator::Algorithm::Md5, "second"));

    // Empty input empties the rows without a job.
    h.paste("textInput", "");
    h.click("textHashButton");
    QVERIFY(h.waitIdle());
    // An empty input leaves the row empty, not "<missing>", so the rows stay in place.
    QCOMPARE(row(h, "text_md5"), QString());
}

void SecurityToolsTest::hashFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.bin");
    // 3 MiB plus 17 bytes: 3145745 / 1048576 is about 3.000016, which the size label rounds to
    // "3.00 MB".
    QByteArray data(3 * 1024 * 1024 + 17, 'q');
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    ScreenHarness h(QStringLiteral("hash_generator"));
    auto* tool = qobject_cast<HashGeneratorTool*>(h.screen());
    // Index 1 is the file tab; the drop zone is visible there until a file is chosen.
    h.find<QTabWidget>("hashTabs")->setCurrentIndex(1);
    QVERIFY(shown(h, "fileDropZone"));
    // Choosing a file only fills the name and size labels; no digest is computed until the button
    // is pressed.
    tool->chooseFile(path);
    QVERIFY(!shown(h, "fileDropZone"));
    QCOMPARE(h.text("fileName"), QStringLiteral("data.bin"));
    QCOMPARE(h.text("fileSize"), QStringLiteral("3.00 MB"));
    QCOMPARE(row(h, "file_md5"), QString());

    h.click("fileHashButton");
    // These checks come straight after the click, before the job finishes, so they see the running
    // state: progress visible and the button disabled.
    QVERIFY(shown(h, "fileProgress"));
    QVERIFY(!h.find<QWidget>("fileHashButton")->isEnabled());
    QVERIFY(h.waitIdle());
    const hash_generator::Digests expected = hash_generator::hashAll(data);
    // Every algorithm's row is named "file_" plus its CLI name, so this covers all kAlgorithmCount
    // rows against a direct hashAll of the same bytes.
    for (int i = 0; i < hash_generator::kAlgorithmCount; ++i)
        QCOMPARE(row(h, QStringLiteral("file_") + hash_generator::cliName(hash_generator::Algorithm(i))), expected.values[i]);
    QVERIFY(!shown(h, "fileProgress"));
    QVERIFY(h.find<QWidget>("fileHashButton")->isEnabled());

    // A value that matches only the text tab's result passes on the file tab too.
    h.find<QTabWidget>("hashTabs")->setCurrentIndex(0);
    h.paste("textInput", "abc");
    h.click("textHashButton");
    QVERIFY(h.waitIdle());
    h.find<QTabWidget>("hashTabs")->setCurrentIndex(1);
    // The lower-case CRC32 of "abc" comes from the text tab; the file tab holds digests of the
    // empty file, so a pass here means the verdict also checks the text results.
    h.paste("verifyInput", "352441c2");
    QCOMPARE(tool->verdict(), std::optional<bool>(true));

    // An empty file: the digests of nothing.
    const QString empty = dir.filePath("empty");
    // The temporary QFile is opened for writing and destroyed at once, leaving a zero-length file.
    QFile(empty).open(QIODevice::WriteOnly);
    tool->chooseFile(empty);
    QCOMPARE(h.text("fileSize"), QStringLiteral("0 B"));
    h.click("fileHashButton");
    QVERIFY(h.waitIdle());
    // These are the CRC32 and MD5 of zero bytes.
    QCOMPARE(row(h, "file_crc32"), QStringLiteral("00000000"));
    QCOMPARE(row(h, "file_md5"), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));

    // Clearing brings back the drop zone and empties the rows.
    h.click("fileClearButton");
    QVERIFY(shown(h, "fileDropZone"));
    QCOMPARE(row(h, "file_md5"), QString());
}

void SecurityToolsTest::hashFileErrors()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("gone.txt");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("soon deleted");
    }
    ScreenHarness h(QStringLiteral("hash_generator"));
    auto* tool = qobject_cast<HashGeneratorTool*>(h.screen());
    h.find<QTabWidget>("hashTabs")->setCurrentIndex(1);
    tool->chooseFile(path);
    // The file is removed after it was chosen, so the failure only appears when the hash job opens
    // it.
    QVERIFY(QFile::remove(path));
    h.click("fileHashButton");
    QVERIFY(h.waitIdle());
    QCOMPARE(Snackbar::currentText(tool), QStringLiteral("哈希计算失败: 文件不存在"));
    QCOMPARE(row(h, "file_md5"), QString());
    // After the error the button is enabled again, so the failed job does not leave the screen
    // stuck in its busy state.
    QVERIFY(h.find<QWidget>("fileHashButton")->isEnabled());
}

void SecurityToolsTest::hashFileCancel()
{
    // A 2 GiB sparse file: reading is cheap, hashing it takes seconds.
    QTemporaryDir dir;
    const QString path = dir.filePath("big.bin");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(qint64(2) << 30));
    }
    ScreenHarness h(QStringLiteral("hash_generator"));
    auto* tool = qobject_cast<HashGeneratorTool*>(h.screen());
    h.find<QTabWidget>("hashTabs")->setCurrentIndex(1);
    tool->chooseFile(path);
    h.click("fileHashButton");
    auto* bar = h.find<QProgressBar>("fileProgress");
    // Waits up to 20 s for a determinate bar (maximum 100) that has moved past zero, which proves
    // the job is really running before the cancel.
    QTRY_VERIFY_WITH_TIMEOUT(bar->maximum() == 100 && bar->value() > 0, 20000);
    QVERIFY(h.text("fileProgressText").endsWith(QStringLiteral("% — 正在计算哈希值...")));
    h.click("fileCancelButton");
    // Cancel takes effect synchronously on the screen's state, without waiting for the worker.
    QVERIFY(!tool->isHashingFile());
    QVERIFY(!shown(h, "fileProgress"));
    QVERIFY(h.find<QWidget>("fileHashButton")->isEnabled());
    // The job really stops: the pool is idle long before a whole read would end.
    QElapsedTimer timer;
    timer.start();
    // The 1.5 s limit is far shorter than hashing 2 GiB, so an idle pool shows the worker checks
    // for cancellation while reading.
    QTRY_COMPARE_WITH_TIMEOUT(Kit::threadPool().activeThreadCount(), 0, 1500);
    qInfo() << "job ended" << timer.elapsed() << "ms after cancel";
    // A cancelled job leaves no partial digests behind.
    QCOMPARE(row(h, "file_md5"), QString());
}

void SecurityToolsTest::hmacChips()
{
    ScreenHarness h(QStringLiteral("hmac_generator"));
    auto* tool = qobject_cast<HmacGeneratorTool*>(h.screen());
    h.paste("keyInput", "Jefe");
    h.paste("messageInput", "what do ya want for nothing?");
    // The result text stays hidden until the first successful generate.
    QVERIFY(!shown(h, "resultText"));
    h.click("generateButton");
    QVERIFY(h.waitIdle());
    // With no chip chosen, the screen uses SHA-256.
    QCOMPARE(h.text("resultCaption"), QStringLiteral("HMAC-SHA-256"));
    QCOMPARE(tool->output(), QStringLiteral("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"));

    // Clicking a chip recomputes at once with the current key and message; no generate click is
    // needed.
    h.click("chip_MD5");
    QVERIFY(h.waitIdle());
    QCOMPARE(h.text("resultCaption"), QStringLiteral("HMAC-MD5"));
    QCOMPARE(tool->output(), QStringLiteral("750c783e6ab0b503eaa86e310a5db738"));
    QVERIFY(shown(h, "resultText"));

    // Editing does not recompute.
    h.paste("messageInput", "something else");
    // The output still holds the MD5 of the old message.
    QCOMPARE(tool->output(), QStringLiteral("750c783e6ab0b503eaa86e310a5db738"));

    // Quick switches: only the newest request shows, under its own caption.
    h.paste("messageInput", "what do ya want for nothing?");
    h.click("chip_SHA-1");
    h.click("chip_SHA-512");
    h.click("chip_MD5");
    QVERIFY(h.waitIdle());
    // Three requests race; the caption and the output must both come from the last chip clicked.
    QCOMPARE(h.text("resultCaption"), QStringLiteral("HMAC-MD5"));
    QCOMPARE(tool->output(), QStringLiteral("750c783e6ab0b503eaa86e310a5db738"));

    // An empty key clears the result.
    h.paste("keyInput", "");
    h.click("generateButton");
    QVERIFY(h.waitIdle());
    // With an empty key, generate hides the result instead of computing one.
    QVERIFY(!shown(h, "resultText"));
}

void SecurityToolsTest::passwords()
{
    ScreenHarness h(QStringLiteral("password_generator"));
    auto* tool = qobject_cast<PasswordGeneratorTool*>(h.screen());
    // Index 3 of the count choice gives 10 passwords; the default length is 16.
    h.find<SegmentedChoice>("countChoice")->setCurrentIndex(3);
    h.click("generateButton");
    QCOMPARE(tool->passwords().size(), 10);
    QCOMPARE(h.screen()->findChildren<QWidget*>("passwordCard").size(), 10);
    for (const QString& p : tool->passwords()) QCOMPARE(p.size(), 16);

    // All classes off: a message, and the old cards stay.
    const QStringList before = tool->passwords();
    // Each click toggles a chip, so these four clicks turn off all classes, assuming all four
    // start on.
    for (const char* chip : {"upperChip", "lowerChip", "digitsChip", "symbolsChip"}) h.click(chip);
    h.click("generateButton");
    QCOMPARE(Snackbar::currentText(tool), QStringLiteral("请至少选择一种字符类型"));
    QCOMPARE(tool->passwords(), before);
    // The failed generate leaves both the password list and the cards untouched.
    QCOMPARE(h.screen()->findChildren<QWidget*>("passwordCard").size(), 10);

    // Digits only at the shortest length: eight digits rated "弱".
    h.click("digitsChip");
    h.find<SliderRow>("lengthSlider")->setValue(3);  // clamped to 8
    QCOMPARE(h.text("lengthCaption"), QStringLiteral("密码长度: 8"));
    h.find<SegmentedChoice>("countChoice")->setCurrentIndex(0);
    h.click("generateButton");
    QCOMPARE(tool->passwords().size(), 1);
    // Exactly eight characters, all digits, which confirms both the clamped length and the single
    // enabled class.
    QVERIFY(QRegularExpression("^[0-9]{8}$").match(tool->passwords().first()).hasMatch());
    QCOMPARE(h.find<QLabel>("strengthWord")->text(), QStringLiteral("弱"));
}

void SecurityToolsTest::identifiers()
{
    ScreenHarness u(QStringLiteral("uuid_generator"));
    // Copy-all appears only after something has been generated.
    QVERIFY(!shown(u, "copyAllButton"));
    u.click("generateButton");
    QStringList ids;
    for (QLabel* l : u.screen()->findChildren<QLabel*>("idText")) ids << l->text();
    // A default UUID run produces 5 identifiers.
    QCOMPARE(ids.size(), 5);
    for (const QString& id : ids)
        QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$").match(id).hasMatch());
    u.click("copyAllButton");
    // Copy-all joins the identifiers with newlines, in display order, with no trailing newline.
    QCOMPARE(QGuiApplication::clipboard()->text(), ids.join('\n'));

    ScreenHarness l(QStringLiteral("ulid_generator"));
    // Index 1 of the ULID count choice gives 5 identifiers.
    l.find<SegmentedChoice>("countChoice")->setCurrentIndex(1);
    l.click("generateButton");
    const auto labels = l.screen()->findChildren<QLabel*>("idText");
    QCOMPARE(labels.size(), 5);
    // 26 Crockford base32 characters, with I, L, O and U left out.
    for (QLabel* label : labels) QVERIFY(QRegularExpression("^[0-9A-HJKMNP-TV-Z]{26}$").match(label->text()).hasMatch());
}

void SecurityToolsTest::archive()
{
    ScreenHarness h(QStringLiteral("archive_tool"));
    auto* tool = qobject_cast<ArchiveTool*>(h.screen());
    const QString text = QStringLiteral("压缩这段中文\n第二行 with ASCII");
    h.paste("archiveInput", text);
    h.paste("passwordInput", "口令");
    h.click("packButton");
    // Deriving the key takes a while: the pressed button spins and both wait.
    QVERIFY(h.find<SpinnerButton>("packButton")->isSpinning());
    QVERIFY(!h.find<SpinnerButton>("unpackButton")->isSpinning());
    // While the pack runs, the unpack button is disabled too, but only the pressed button spins.
    QVERIFY(!h.find<QWidget>("unpackButton")->isEnabled());
    QVERIFY(h.waitIdle());
    QVERIFY(!h.find<SpinnerButton>("packButton")->isSpinning());
    QCOMPARE(h.text("resultCaption"), QStringLiteral("压缩结果"));
    const QString token = tool->output();
    QVERIFY(token.startsWith(QLatin1String(archive_tool::kEncryptedPrefix)));
    // The current scheme carries no note; only the legacy format sets one.
    QCOMPARE(tool->note(), QString());

    // Copies the output into the input and hides the result, so the next unpack shows a fresh
    // result.
    h.click("fillInputButton");
    QCOMPARE(h.text("archiveInput"), token);
    QVERIFY(!shown(h, "resultText"));
    h.click("unpackButton");
    QVERIFY(h.find<SpinnerButton>("unpackButton")->isSpinning());
    QVERIFY(h.waitIdle());
    QCOMPARE(h.text("resultCaption"), QStringLiteral("解压结果"));
    QCOMPARE(tool->output(), text);
    QCOMPARE(tool->note(), QString());

    // Wrong password: the one message, under the last success's caption.
    h.paste("passwordInput", "");
    // The empty-password pack succeeds and sets the pack caption, which the failed unpack below
    // leaves in place.
    h.click("packButton");
    QVERIFY(h.waitIdle());
    h.paste("archiveInput", token);
    // The password differs by one character from the one used to pack the token.
    h.paste("passwordInput", "口今");
    h.click("unpackButton");
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->output(), QStringLiteral("解压失败: 密码错误或数据已损坏"));
    QCOMPARE(h.text("resultCaption"), QStringLiteral("压缩结果"));

    // An old token unpacks with the note; the old format packs only when ticked.
    const QString old = archive_tool::pack(text, QStringLiteral("口令"), archive_tool::Scheme::LegacyXor);
    h.paste("archiveInput", old);
    h.paste("passwordInput", "口令");
    h.click("unpackButton");
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->output(), text);
    QCOMPARE(tool->note(), QStringLiteral("旧格式，未加密保护"));
    h.paste("archiveInput", text);
    h.find<QCheckBox>("legacyXorCheck")->setChecked(true);
    h.click("packButton");
    QVERIFY(h.waitIdle());
    // The screen's output equals the direct pack, so legacy packing depends only on the text and
    // the password.
    QCOMPARE(tool->output(), old);
    QCOMPARE(tool->note(), QStringLiteral("旧格式，未加密保护"));
    // Unticked again so the later packs use the default scheme.
    h.find<QCheckBox>("legacyXorCheck")->setChecked(false);

    // A damaged old token keeps the hint to check the password.
    h.paste("archiveInput", old);
    h.paste("passwordInput", "口");
    h.click("unpackButton");
    QVERIFY(h.waitIdle());
    // For a legacy token a wrong password gives its own message, with the password hint appended,
    // and clears the note.
    QVERIFY(tool->output().startsWith(QStringLiteral("解压失败: ")));
    QVERIFY(tool->output().endsWith(QStringLiteral("（请检查密码是否正确）")));
    QCOMPARE(tool->note(), QString());

    // Clearing while an operation runs drops its result.
    h.paste("archiveInput", QString(200000, 'x'));
    h.click("packButton");
    h.click("clearButton");
    QVERIFY(h.waitIdle());
    // The pool can be idle while the worker's result is still queued; this delivers it so the
    // check proves the result was dropped.
    QCoreApplication::processEvents();
    QCOMPARE(tool->output(), QString());
    QCOMPARE(h.text("archiveInput"), QString());
    QVERIFY(h.find<QWidget>("packButton")->isEnabled());
    // Clearing also resets the busy state: pack is enabled and not spinning.
    QVERIFY(!h.find<SpinnerButton>("packButton")->isSpinning());

    // An empty input does nothing, even with a password.
    h.paste("passwordInput", "pw");
    h.click("packButton");
    QVERIFY(h.waitIdle());
    // With empty input, no output is produced even when a password is set.
    QCOMPARE(tool->output(), QString());
}

// Creates the application object and runs every private slot in declaration order.
QTEST_MAIN(SecurityToolsTest)
#include "test_security_screens.moc"
