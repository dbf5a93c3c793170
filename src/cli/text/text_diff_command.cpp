/*
 * Adds a diff command that reads two UTF-8 texts, splits them into lines, and prints the rows from
 * text_diff::compare, each with a two-character marker. The exit code follows the usual diff
 * convention: 0 when nothing changed and 1 when a line was added or removed. Read failures and
 * inputs that are too large are therefore given other codes.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/TextInput.h"
#include "logic/text/text_diff.h"
#include <CLI/CLI.hpp>

namespace {
struct DiffOptions {
    std::string oldFile, newFile;
};

int runDiff(const DiffOptions& o)
{
    int code = 0;
    const std::optional<QString> oldText = readUtf8Input(o.oldFile, code);
    // A code of 1 from readUtf8Input would read as "texts differ", so it becomes the usage code;
    // other codes pass through unchanged.
    if (!oldText) return code == 1 ? kUsageExitCode : code;
    const std::optional<QString> newText = readUtf8Input(o.newFile, code);
    if (!newText) return code == 1 ? kUsageExitCode : code;
    // a and b are views into oldText and newText, which must outlive them, and each row's line
    // index points into one of these lists.
    const QList<QStringView> a = text_diff::splitLines(*oldText), b = text_diff::splitLines(*newText);
    std::vector<text_diff::Row> rows;
    try {
        rows = text_diff::compare(a, b);
    } catch (const text_diff::TooLarge&) {
        return failWith(text_diff::tooLargeMessage(), 2);
    }
    // Rows in the screen's order: a two-character marker, then the line.
    QByteArray out;
    // The reserve is the size of both inputs plus a marker and a line break per row; it only
    // avoids regrowth and does not limit the output.
    out.reserve(oldText->size() + newText->size() + qsizetype(rows.size()) * 3);
    bool changed = false;
    for (const text_diff::Row& r : rows) {
        switch (r.kind) {
        case text_diff::Kind::Unchanged: out += "  "; out += a[r.line].toUtf8(); break;
        case text_diff::Kind::Removed: out += "- "; out += a[r.line].toUtf8(); changed = true; break;
        case text_diff::Kind::Added: out += "+ "; out += b[r.line].toUtf8(); changed = true; break;
        }
        out += '\n';
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    // For example, identical texts produce only "  " rows and exit 0.
    return changed ? 1 : 0;
}
}  // namespace

void addDiffCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<DiffOptions>();
    CLI::App* cmd = app.add_subcommand(
        "diff", "Compare two texts line by line: every line with '  ', '- ' (removed) or '+ ' (added); exit 0 when equal, 1 when different");
    cmd->add_option("FILE1", o->oldFile, "The old text ('-' reads standard input)")->required();
    cmd->add_option("FILE2", o->newFile, "The new text ('-' reads standard input)")->required();
    cmd->callback([o, &run] { run = [o] { return runDiff(*o); }; });
}
TOVIK_COMMAND(addDiffCommand, text_diff)
