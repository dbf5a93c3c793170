/*
 * Adds a zh command through addTextModeCommand that converts Chinese text in one of four
 * directions chosen by mode name. It prints the converted text, or prints the converter's error
 * with exit code 1.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/TextInput.h"
#include "logic/text/chinese_converter.h"

void addZhCommand(CLI::App& app, CommandAction& run)
{
    addTextModeCommand(app, run, "zh",
                       "Convert Chinese text phrase by phrase: to traditional (s2t), to simplified (t2s), to the forms of "
                       "Taiwan (s2tw) or Hong Kong (s2hk)",
                       {"s2t", "t2s", "s2tw", "s2hk"}, "s2t, t2s, s2tw or s2hk",
                       [](const QString& text, const std::string& mode) {
                           const auto direction = chinese_converter::directionFromName(QString::fromStdString(mode));
                           // The direction must be one that directionFromName recognises; the four
                           // listed names are the ones passed as choices.
                           const chinese_converter::Result r = chinese_converter::convert(text, *direction);
                           return r.ok() ? printText(r.text) : failWith(r.error, 1);
                       });
}
TOVIK_COMMAND(addZhCommand, chinese_converter)
