#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "logic/design/color_picker.h"
#include <CLI/CLI.hpp>

void addColorCommand(CLI::App& app, CommandAction& run)
{
    auto value = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand("color", "Show a colour as HEX, RGB and HSL");
    cmd->add_option("VALUE", *value, "#RRGGBB, RRGGBB or rgb(r, g, b) with channels 0-255")->required();
    cmd->callback([value, &run] {
        run = [value] {
            const QString text = QString::fromStdString(*value);
            const std::optional<colormodel::Rgb> rgb = colormodel::parseColor(text);
            if (!rgb) return failWith(QStringLiteral("无效的颜色: ") + text, 1);
            const colormodel::Hsl hsl = colormodel::hslFromRgb(*rgb);
            printLine(QStringLiteral("HEX #") + colormodel::hex(*rgb).toUpper());
            printLine(QStringLiteral("RGB %1, %2, %3").arg(int(rgb->r)).arg(int(rgb->g)).arg(int(rgb->b)));
            printLine(QStringLiteral("HSL %1, %2%, %3%")
                          .arg(colormodel::roundHalfAway(hsl.h))
                          .arg(colormodel::roundHalfAway(hsl.s))
                          .arg(colormodel::roundHalfAway(hsl.l)));
            return 0;
        };
    });
}
TOVIK_COMMAND(addColorCommand, color_picker)
