/*
 * Adds a random command whose int, string and color subcommands each print their values one per
 * line. int takes its arguments raw and parses them itself, so a negative MIN needs no separator.
 * string and color use CLI11 options bound to shared option structs. Each parse callback only
 * stores a closure in run. The length for string is checked at run time against random_generator's
 * maximum rather than by CLI11.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/TextInput.h"
#include "logic/text/random_generator.h"
#include <CLI/CLI.hpp>

namespace {
struct StringOptions {
    int length = 16;
    int count = 1;
    bool symbols = false, noUpper = false, noLower = false, noDigits = false;
};
struct ColorOptions {
    int count = 1;
};

// "int" takes its arguments unparsed so negative bounds need no "--":
// MIN MAX [--count N].
int runInt(const std::vector<std::string>& args)
{
    std::vector<std::string> bounds;
    long long count = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        // --count is taken only when a value follows it; a trailing "--count" falls into bounds,
        // so "1 10 --count" has three bounds and gets the usage message.
        if (args[i] == "--count" && i + 1 < args.size()) {
            const std::optional<qint64> n = random_generator::parseInteger(QString::fromStdString(args[++i]));
            if (!n || *n < 1 || *n > 10000) return failWith(QStringLiteral("--count 必须是 1 到 10000 之间的整数"), kUsageExitCode);
            count = *n;
        } else if (args[i] == "--") {
            continue;
        } else {
            bounds.push_back(args[i]);
        }
    }
    // For example, "-5 5 --count 3" leaves the bounds -5 and 5 and a count of 3.
    if (bounds.size() != 2) return failWith(QStringLiteral("用法: tovik random int MIN MAX [--count N]"), kUsageExitCode);
    const std::optional<qint64> low = random_generator::parseInteger(QString::fromStdString(bounds[0]));
    const std::optional<qint64> high = random_generator::parseInteger(QString::fromStdString(bounds[1]));
    if (!low || !high) return failWith(QStringLiteral("MIN 和 MAX 必须是 64 位整数"), kUsageExitCode);
    // Equal bounds are refused too, so MIN must be strictly below MAX; this exits with 1, not the
    // usage code.
    if (*low >= *high) return failWith(random_generator::rangeError(), 1);
    QString out;
    // Both bounds can be drawn, as the help text states, so MIN 1 and MAX 6 can print any of 1
    // through 6.
    for (long long i = 0; i < count; ++i) out += QString::number(random_generator::uniformInt(*low, *high)) + QLatin1Char('\n');
    return printText(out);
}

int runString(const StringOptions& o)
{
    // --length has no CLI11 check, so its range is enforced here.
    if (o.length < 1 || o.length > random_generator::kMaxStringLength)
        return failWith(QStringLiteral("长度必须在 1 到 1024 之间"), 1);
    // Symbols must be asked for, while the other three classes are on unless turned off.
    const random_generator::Classes classes{!o.noUpper, !o.noLower, !o.noDigits, o.symbols};
    QString out;
    for (int i = 0; i < o.count; ++i) out += random_generator::randomString(o.length, classes) + QLatin1Char('\n');
    return printText(out);
}

int runColor(const ColorOptions& o)
{
    QString out;
    for (int i = 0; i < o.count; ++i) {
        const random_generator::Rgb c = random_generator::randomColor();
        out += c.hex() + QStringLiteral("  ") + c.rgb() + QLatin1Char('\n');
    }
    return printText(out);
}
}  // namespace

void addRandomCommand(CLI::App& app, CommandAction& run)
{
    CLI::App* cmd = app.add_subcommand("random", "Random integers, strings and colours from the secure generator");
    cmd->require_subcommand(1);

    CLI::App* integer = cmd->add_subcommand("int", "Uniform integers from MIN to MAX, both included: MIN MAX [--count N]");
    // prefix_command leaves the arguments after int unparsed in remaining(), so a value like "-5"
    // is not taken for an option.
    integer->prefix_command();
    // remaining() is copied into the closure when the callback runs, which is after parsing has
    // finished.
    integer->callback([integer, &run] { run = [args = integer->remaining()] { return runInt(args); }; });

    auto s = std::make_shared<StringOptions>();
    CLI::App* str = cmd->add_subcommand("string", "Random strings (upper, lower case and digits unless changed)");
    str->add_option("--length", s->length, "Characters per string, 1 to 1024 (default 16)");
    str->add_option("--count", s->count, "How many strings (default 1)")->check(CLI::Range(1, 10000));
    str->add_flag("--symbols", s->symbols, "Add !@#$%^&*()_+-=[]{}|;:,.<>?");
    str->add_flag("--no-upper", s->noUpper, "Leave out A-Z");
    str->add_flag("--no-lower", s->noLower, "Leave out a-z");
    str->add_flag("--no-digits", s->noDigits, "Leave out 0-9");
    str->callback([s, &run] { run = [s] { return runString(*s); }; });

    auto c = std::make_shared<ColorOptions>();
    CLI::App* color = cmd->add_subcommand("color", "Random opaque colours: #RRGGBB  RGB(r, g, b)");
    color->add_option("--count", c->count, "How many colours (default 1)")->check(CLI::Range(1, 10000));
    color->callback([c, &run] { run = [c] { return runColor(*c); }; });
}
TOVIK_COMMAND(addRandomCommand, random_generator)
