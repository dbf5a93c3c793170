#pragma once
#include "class/MediaTypes.h"
#include "class/ToolStatusInfo.h"
#include "class/UpdateInfo.h"
#include <QMap>
#include <QObject>
#include <nlohmann/json_fwd.hpp>
#include <functional>
#include <optional>

// The three documents of the configuration server ("/update-info.json",
// "/media-types.json", "/tool-status.json"): fetched through
// HttpService::fetchJson, read by strict parsers in a worker thread, held in
// memory and cached raw in the preference store under "remote_config_<name>"
// (plus "<key>_time"). When the server is unreachable or a document is
// unusable, the cached copy is used, and without one the copy bundled with
// the application (media types of this build, an empty tool status, update
// information announcing the running version). The held records start as the
// bundled copies, so a first start offline behaves like a start with a cache.
// While the configuration server is unconfigured nothing is requested: the
// cached or bundled copies are used at once. No failure reaches the caller.
// Asynchronous style as in HttpService: callback + context object; `changed()`
// is emitted whenever a held record was replaced.
class RemoteConfigService : public QObject {
    Q_OBJECT
public:
    using ToolStatusMap = QMap<QString, ToolStatusInfo>;

    static RemoteConfigService& instance();

    // Starts the three fetches at once; `done` runs when all three completed.
    void fetchAll(QObject* context = nullptr, std::function<void()> done = {});
    void fetchUpdateInfo(QObject* context, std::function<void(const std::optional<UpdateInfo>&)> done);
    void fetchMediaTypes(QObject* context, std::function<void(const std::optional<MediaTypes>&)> done);
    void fetchToolStatus(QObject* context, std::function<void(const std::optional<ToolStatusMap>&)> done);

    const std::optional<UpdateInfo>& updateInfo() const { return updateInfo_; }
    const std::optional<MediaTypes>& mediaTypes() const { return mediaTypes_; }
    const std::optional<ToolStatusMap>& toolStatus() const { return toolStatus_; }

    // The tool's record; none while no document is loaded or it has no record.
    std::optional<ToolStatusInfo> getToolStatus(const QString& toolId) const;
    // The record's `enabled`; true without document or record.
    bool isToolEnabled(const QString& toolId) const;

    static QString cacheKey(const QString& name) { return QStringLiteral("remote_config_") + name; }

    // The copies bundled with the application.
    static UpdateInfo bundledUpdateInfo();
    static MediaTypes bundledMediaTypes();

    // Back to the bundled copies; for tests.
    void resetForTest();

signals:
    void changed();

private:
    RemoteConfigService();
    // `bundled` gives the record used when neither the server nor the cache
    // has a usable copy; without it the held record is kept as it is.
    template <typename T>
    void fetchDocument(const QString& path, const QString& name, T (*parse)(const nlohmann::ordered_json&),
                       std::optional<T> RemoteConfigService::*field, T (*bundled)(), QObject* context,
                       std::function<void(const std::optional<T>&)> done);

    std::optional<UpdateInfo> updateInfo_;
    std::optional<MediaTypes> mediaTypes_;
    std::optional<ToolStatusMap> toolStatus_;
};
