#pragma once
#include "class/ToolCategory.h"
#include <QString>
#include <QStringList>

// One catalogue entry. Immutable once the registry is filled.
struct ToolDefinition {
    QString id;
    QString name;
    QString description;
    QString icon;  // glyph name in the icon font
    ToolCategory category = ToolCategory::dev;
    QStringList keywords;
    bool isOffline = false;
};
