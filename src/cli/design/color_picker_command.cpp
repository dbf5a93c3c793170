/*
 * Implements the color subcommand. It parses VALUE with color_picker::parseColor, converts the
 * channels to HSL and prints three lines: the hex code in upper case, the RGB channels, and the
 * HSL values rounded by roundHalfAway with percent signs on saturation and lightness. A value that
 * does not parse exits 1 with nothing on standard output.
 */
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
            const std::optional<color_picker::Rgb> rgb = color_picker::parseColor(text);
            if (!rgb) return failWith(QStringLiteral("无效的颜色: ") + text, 1);
            const color_picker::Hsl hsl = color_picker::hslFromRgb(*rgb);
            printLine(QStringLiteral("HEX #") + color_picker::hex(*rgb).toUpper());
            // The int casts make arg print each channel as a number, whatever the channel type is.
            printLine(QStringLiteral("RGB %1, %2, %3").arg(int(rgb->r)).arg(int(rgb->g)).arg(int(rgb->b)));
            printLine(QStringLiteral("HSL %1, %2%, %3%")
                          .arg(color_picker::roundHalfAway(hsl.h))
                          .arg(color_picker::roundHalfAway(hsl.s))
                          .arg(color_picker::roundHalfAway(hsl.l)));
            return 0;
        };
    });
}
TOVIK_COMMAND(addColorCommand, color_picker)
