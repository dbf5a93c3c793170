// Renders the image tool screens, in use, in their tool pages to PNG files for
// a visual check:
//   QT_QPA_PLATFORM=offscreen build/test/tests/image_shots OUT_DIR [light|dark|black]
#include "ScreenHarness.h"
#include "ShotSetup.h"
#include "TestEnvironment.h"
#include "ui/MainWindow.h"
#include <QApplication>
#include <QTest>
#include <functional>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    const ShotSetup shots(argc, argv);

    MainWindow window;
    window.installShell();
    window.resize(1080, 760);
    window.show();
    auto shot = [&](const QString& name, const QString& id, const std::function<void(ScreenHarness&)>& fill) {
        window.openTool(id);
        ScreenHarness h(window.topPage());
        QTest::qWait(50);
        fill(h);
        h.waitIdle(10000);
        QTest::qWait(50);
        window.grab().save(shots.file(name));
        window.popPage();
    };
    shot(QStringLiteral("qr_generator"), QStringLiteral("qr_generator"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("qrText"), QStringLiteral("https://example.com/图片工坊"));
    });
    return 0;
}
