// Renders the six security tool screens, with results, in their tool pages to
// PNG files for a visual check:
//   QT_QPA_PLATFORM=offscreen build/test/tests/security_shots OUT_DIR [light|dark|black]
#include "ScreenHarness.h"
#include "logic/security/archive_tool.h"
#include "ShotSetup.h"
#include "TestEnvironment.h"
#include "tools/security/hash_generator.h"
#include "ui/MainWindow.h"
#include "ui/kit/SegmentedChoice.h"
#include <QApplication>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    // Takes the output folder and the optional theme from the command line, as in the usage line
    // above.
    const ShotSetup shots(argc, argv);

    // The temporary folder lives until main returns, so the file hashed in the "hash-file" shot
    // exists for every shot.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("release-notes.txt"));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        // 1536 bytes, which the size formatting shows as "1.50 KB", so the file page displays a
        // size with decimals.
        f.write(QByteArray(1536, 'x'));
    }

    ToolShotWindow shotWindow(shots);
    // Every shot gets the same 10000 ms limit to reach its final state before it is captured.
    auto shot = [&](const QString& name, const QString& id, const std::function<void(ScreenHarness&)>& fill) {
        shotWindow.shot(name, id, fill, 10000);
    };
    // Hashes mixed Latin and CJK text, then pastes a verify value that matches no digest, so the
    // screen shows the mismatch state.
    shot(QStringLiteral("hash-text"), QStringLiteral("hash_generator"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("textInput"), QStringLiteral("Tovik Box 安全工具"));
        h.click(QStringLiteral("textHashButton"));
        h.waitIdle(10000);
        h.paste(QStringLiteral("verifyInput"), QStringLiteral("not the hash"));
    });
    // Captures the file path by reference; the temporary folder in main outlives every shot.
    shot(QStringLiteral("hash-file"), QStringLiteral("hash_generator"), [&](ScreenHarness& h) {
        // Switches the hash tabs to their second page before a file is chosen.
        h.find<QTabWidget>(QStringLiteral("hashTabs"))->setCurrentIndex(1);
        // When no HashGeneratorTool is found, no file is chosen and the hash button is clicked
        // with none.
        if (auto* tool = h.screen()->findChild<HashGeneratorTool*>()) tool->chooseFile(file);
        h.click(QStringLiteral("fileHashButton"));
        h.waitIdle(10000);
        h.paste(QStringLiteral("verifyInput"), QStringLiteral("185ce599"));
    });
    // Uses the well-known "Jefe" key and message pair with the SHA-512 chip selected.
    shot(QStringLiteral("hmac_generator"), QStringLiteral("hmac_generator"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("keyInput"), QStringLiteral("Jefe"));
        h.paste(QStringLiteral("messageInput"), QStringLiteral("what do ya want for nothing?"));
        h.click(QStringLiteral("chip_SHA-512"));
    });
    shot(QStringLiteral("password_generator"), QStringLiteral("password_generator"), [](ScreenHarness& h) {
        // Selects the third count option, so the shot shows several passwords at once.
        h.find<SegmentedChoice>(QStringLiteral("countChoice"))->setCurrentIndex(2);
        h.click(QStringLiteral("generateButton"));
    });
    shot(QStringLiteral("uuid_generator"), QStringLiteral("uuid_generator"), [](ScreenHarness& h) { h.click(QStringLiteral("generateButton")); });
    shot(QStringLiteral("ulid_generator"), QStringLiteral("ulid_generator"), [](ScreenHarness& h) {
        // Selects the second count option, so more than one ULID is shown.
        h.find<SegmentedChoice>(QStringLiteral("countChoice"))->setCurrentIndex(1);
        h.click(QStringLiteral("generateButton"));
    });
    shot(QStringLiteral("archive_tool"), QStringLiteral("archive_tool"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("archiveInput"), QStringLiteral("压缩这段文字，再用同一个密码解开。Tovik Box"));
        h.paste(QStringLiteral("passwordInput"), QStringLiteral("secret"));
        h.click(QStringLiteral("packButton"));
    });
    // A token of the old format unpacked: the note that it was never protected.
    shot(QStringLiteral("archive_tool-old-token"), QStringLiteral("archive_tool"), [](ScreenHarness& h) {
        const QString text = QStringLiteral("压缩这段文字，再用同一个密码解开。Tovik Box");
        h.paste(QStringLiteral("archiveInput"),
                archive_tool::pack(text, QStringLiteral("secret"), archive_tool::Scheme::LegacyXor));
        h.paste(QStringLiteral("passwordInput"), QStringLiteral("secret"));
        h.click(QStringLiteral("unpackButton"));
    });
    // Returns 0 whatever the shots produced.
    return 0;
}
