#pragma once
#include "class/MediaTypes.h"
#include "class/ToolStatusInfo.h"
#include "class/UpdateInfo.h"
#include <QMap>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>

// Strict readers of the three remote documents. A member that is missing or
// null takes its default; a member of another JSON type than expected makes
// the whole document invalid: the reader throws RemoteConfigFormatError.
struct RemoteConfigFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace RemoteConfigParsers {
UpdateInfo parseUpdateInfo(const nlohmann::ordered_json& document);
MediaTypes parseMediaTypes(const nlohmann::ordered_json& document);
// Members whose value is not an object are skipped.
QMap<QString, ToolStatusInfo> parseToolStatus(const nlohmann::ordered_json& document);
ToolHealthStatus healthStatusFromName(const QString& name);
}  // namespace RemoteConfigParsers
