/*
 * Adds the tools subcommand, which lists the tool catalogue filtered by category and query text.
 * runTools checks the category id first, then initializes the registry and filters its tools. It
 * prints either tab-separated lines or one indented JSON array. For each tool the array also gives
 * the serving subcommand and any screen-only reason from the tool-command tables.
 */
#include "cli/frame/Commands.h"
#include "cli/frame/ToolCommands.h"
#include "controller/ToolRegistry.h"
#include <CLI/CLI.hpp>
#include <iostream>
#include <nlohmann/json.hpp>

namespace {
struct ToolsOptions {
    std::string category = "all";
    std::string query;
    bool json = false;
};

nlohmann::ordered_json orNull(const QString& text)
{
    // Empty text becomes JSON null, so a tool without a subcommand shows "command": null rather
    // than an empty string.
    return text.isEmpty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(text.toStdString());
}

int runTools(const ToolsOptions& o)
{
    const auto category = categoryFromId(QString::fromStdString(o.category));
    // An unknown id lists every known category id on one stderr line and exits with the usage code
    // before the registry is touched.
    if (!category) {
        std::cerr << "tovik: unknown category '" << o.category << "'; known categories:";
        for (ToolCategory c : kAllToolCategories) std::cerr << ' ' << idOf(c).toStdString();
        std::cerr << "\n";
        return kUsageExitCode;
    }
    ToolRegistry& registry = ToolRegistry::instance();
    registry.initialize();
    const auto tools = ToolRegistry::filter(registry.allTools(), *category, QString::fromStdString(o.query));
    if (o.json) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const ToolDefinition& t : tools) {
            nlohmann::ordered_json keywords = nlohmann::ordered_json::array();
            for (const QString& k : t.keywords) keywords.push_back(k.toStdString());
            array.push_back({{"id", t.id.toStdString()},
                             {"name", t.name.toStdString()},
                             {"description", t.description.toStdString()},
                             {"category", idOf(t.category).toStdString()},
                             {"icon", t.icon.toStdString()},
                             {"keywords", keywords},
                             {"offline", t.isOffline},
                             {"command", orNull(commandOfTool(t.id))},
                             {"guiOnly", orNull(guiOnlyReason(t.id))}});
        }
        // dump(2) indents by two spaces; when no tool matches, the output is [] on its own line.
        std::cout << array.dump(2) << "\n";
    } else {
        // Each plain line holds id, name and description separated by tabs, one tool per line;
        // nothing is printed when no tool matches.
        for (const ToolDefinition& t : tools)
            std::cout << t.id.toStdString() << '\t' << t.name.toStdString() << '\t' << t.description.toStdString()
                      << '\n';
    }
    return 0;
}
}  // namespace

void addToolsCommand(CLI::App& app, CommandAction& run)
{
    auto options = std::make_shared<ToolsOptions>();
    CLI::App* cmd = app.add_subcommand("tools", "List the tool catalogue (id, name, description per line)");
    cmd->add_option("--category", options->category, "Only tools of this category (all, dev, network, ...)");
    cmd->add_option("--query", options->query, "Only tools whose name, description or keywords contain TEXT");
    cmd->add_flag("--json", options->json, "Print a JSON array instead of lines");
    // The callback only stores the action, so the options are read when main calls run, after
    // parsing has filled them.
    cmd->callback([options, &run] { run = [options] { return runTools(*options); }; });
}
TOVIK_COMMAND(addToolsCommand)
