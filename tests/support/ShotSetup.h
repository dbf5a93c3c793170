#pragma once
#include <QString>
#include <functional>
#include <memory>

class MainWindow;
class ScreenHarness;

// Command line and look shared by the screenshot tools:
//   TOOL OUT_DIR [light|dark|black] [seed-hex]
// Creates OUT_DIR, turns animations off, stores theme mode, pitch black and
// seed in the (temporary) settings, fills the tool catalogue and installs the
// theme's palette and style sheet as the running application does.
struct ShotSetup {
    ShotSetup(int argc, char** argv);
    QString out;
    QString mode;  // "light", "dark" or "black"
    bool light = true;
    // OUT_DIR/<mode>-<name>.png
    QString file(const QString& name) const;
};

// The main window with its shell at 1080×760, showing one tool page a shot.
class ToolShotWindow {
public:
    explicit ToolShotWindow(const ShotSetup& shots);
    ~ToolShotWindow();
    // Opens tool `id` in its page, lets `fill` drive it by object names, waits
    // until its workers are idle (at most idleMs) and for the result's first
    // paint, saves OUT_DIR/<mode>-<name>.png and closes the page again.
    void shot(const QString& name, const QString& id, const std::function<void(ScreenHarness&)>& fill,
              int idleMs = 60000);
    MainWindow& window() { return *window_; }

private:
    const ShotSetup& shots_;
    std::unique_ptr<MainWindow> window_;
};
