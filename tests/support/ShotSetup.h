#pragma once
#include <QString>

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
