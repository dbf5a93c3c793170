#pragma once
#include "class/ToolDefinition.h"
#include <QList>

// The fixed catalogue of tools. Process-wide singleton; filled once at start-up.
class ToolRegistry {
public:
    static ToolRegistry& instance();

    // Registers the default catalogue when the registry is still empty.
    void initialize();
    void registerAll(const QList<ToolDefinition>& definitions);

    QList<ToolDefinition> allTools() const { return tools_; }
    QList<ToolDefinition> getByCategory(ToolCategory category) const;
    QList<ToolDefinition> search(const QString& query) const;
    // The definition with this id, or nullptr.
    const ToolDefinition* findById(const QString& id) const;

    // The shared matching rule on the lower-cased query (not trimmed): the
    // name, a keyword or the description by text or by pinyin (full, initials
    // or a mix: "hx" finds 哈希). A higher score is a better match, 0 none.
    static int score(const ToolDefinition& tool, const QString& query);
    static bool matches(const ToolDefinition& tool, const QString& query);
    // Category filter (none for `all`), then for a non-empty query the tools
    // that match, best first (equal scores in catalogue order).
    static QList<ToolDefinition> filter(const QList<ToolDefinition>& tools, ToolCategory category,
                                        const QString& query);
    static const QList<ToolDefinition>& defaultTools();

private:
    ToolRegistry() = default;
    QList<ToolDefinition> tools_;
};
