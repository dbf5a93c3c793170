/*
 * Holds the three remote documents (update info, media types, tool status) and refreshes each
 * through fetchDocument. The server copy is parsed on a worker thread, and its raw bytes are
 * cached in the settings store only once the parse succeeds. On failure the cached copy is parsed
 * instead, and failing that, the bundled default or the value already held is used. Each
 * replacement emits changed() before done receives the held value. fetchAll runs the three fetches
 * and reports once all have finished.
 */
#include "service/RemoteConfigService.h"
#include "controller/SettingsController.h"
#include "logic/shared/safe_json.h"
#include "service/HttpService.h"
#include "service/RemoteConfigParsers.h"
#include "service/ServiceHosts.h"
#include "Version.h"
#include <QDateTime>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcRemote, "tovik.service.remoteconfig")

using json = nlohmann::ordered_json;

namespace {
template <typename T>
struct Parsed {
    // Exactly one of value and error is meaningful: value when the parser returned, error
    // otherwise.
    std::optional<T> value;
    QString error;
};

// Runs the parser; when `raw` is given the document is first decoded from it.
template <typename T>
Parsed<T> parseInWorker(std::shared_ptr<const json> document, QByteArray raw, T (*parse)(const json&))
{
    Parsed<T> out;
    try {
        if (!document) {
            auto decoded = safe_json::parseShared(raw);
            // A cached text that decodes to an array, a number or nothing is rejected before the
            // parser sees it.
            if (!decoded || !decoded->is_object()) {
                out.error = QStringLiteral("cached copy is not a JSON object");
                return out;
            }
            document = std::move(decoded);
        }
        out.value = parse(*document);
    } catch (const std::exception& e) {
        out.error = QString::fromUtf8(e.what());
    }
    return out;
}

// The document is kept as the bytes it came in (it parsed, so they are JSON
// text in UTF-8), never written out again from its parsed form.
void cacheRaw(const QString& name, const QByteArray& document)
{
    std::unique_ptr<QSettings> store(SettingsController::openStore());
    store->setValue(RemoteConfigService::cacheKey(name), QString::fromUtf8(document));
    store->setValue(RemoteConfigService::cacheKey(name) + QStringLiteral("_time"),
                    QDateTime::currentDateTime().toString(Qt::ISODate));
    store->sync();  // a failing store is ignored: the next start simply has no copy
}

QByteArray loadCachedRaw(const QString& name)
{
    std::unique_ptr<QSettings> store(SettingsController::openStore());
    const QVariant v = store->value(RemoteConfigService::cacheKey(name));
    // A missing key gives an empty array, which loadCache treats as no cached copy.
    return v.isValid() ? v.toString().toUtf8() : QByteArray();
}

template <typename T, typename F>
void runParse(QObject* owner, std::shared_ptr<const json> document, QByteArray raw, T (*parse)(const json&), F then)
{
    auto* watcher = new QFutureWatcher<Parsed<T>>(owner);
    // The connection's context is owner, so then runs on owner's thread and is dropped if owner is
    // gone.
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, then]() mutable {
        // deleteLater only schedules the deletion, so reading result() afterwards in the same call
        // still works.
        watcher->deleteLater();
        then(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(parseInWorker<T>, std::move(document), std::move(raw), parse));
}
}  // namespace

RemoteConfigService& RemoteConfigService::instance()
{
    static RemoteConfigService* service = new RemoteConfigService();  // lives until the process ends
    return *service;
}

// Starts from the bundled values, so the getters hold a value before any fetch finishes.
RemoteConfigService::RemoteConfigService() { resetForTest(); }

UpdateInfo RemoteConfigService::bundledUpdateInfo()
{
    UpdateInfo info;
    info.appVersion = QStringLiteral(TOVIK_VERSION);  // no newer version known
    return info;
}

MediaTypes RemoteConfigService::bundledMediaTypes()
{
    // This build ships no media sources of its own; the server's document adds them.
    static const json document = json::parse(R"({"layout_version": "1", "categories": []})");
    return RemoteConfigParsers::parseMediaTypes(document);
}

template <typename T>
void RemoteConfigService::fetchDocument(const QString& path, const QString& name, T (*parse)(const json&),
                                        std::optional<T> RemoteConfigService::*field, T (*bundled)(),
                                        QObject* context, std::function<void(const std::optional<T>&)> done)
{
    QPointer<QObject> ctx(context);
    // hadContext separates "no context given", where done always runs, from "context given and
    // since destroyed", where done is skipped.
    const bool hadContext = context != nullptr;
    // done receives the held field, not value: with replace false, the caller still gets whatever
    // was held before.
    auto finish = [this, field, ctx, hadContext, done](const std::optional<T>& value, bool replace) {
        if (replace) {
            this->*field = value;
            emit changed();
        }
        if (done && (!hadContext || ctx)) done(this->*field);
    };
    // Neither the server nor the cache: the bundled copy, or what is held.
    auto lastResort = [bundled, finish] {
        // The bundled copy replaces the held value and emits changed(), even over a document an
        // earlier fetch delivered; tool status has no bundled copy and keeps what it holds.
        if (bundled) return finish(bundled(), true);
        finish(std::nullopt, false);
    };
    auto loadCache = [this, name, parse, finish, lastResort] {
        const QByteArray raw = loadCachedRaw(name);
        if (raw.isEmpty()) return lastResort();
        runParse<T>(this, nullptr, raw, parse, [name, finish, lastResort](const Parsed<T>& cached) {
            if (!cached.value) {
                qCCritical(lcRemote).noquote() << "cached" << name << "unusable:" << cached.error;
                return lastResort();
            }
            finish(cached.value, true);
        });
    };
    auto fallBack = [name, loadCache](const QString& why) {
        qCCritical(lcRemote).noquote() << "remote document" << name << "unusable:" << why;
        loadCache();
    };
    // Without a server address, the cache, then the bundled copy, is the only source.
    if (!ServiceHosts::isConfigured(QStringLiteral("config"))) {
        qCDebug(lcRemote).noquote() << "configuration server not configured; using the kept copy of" << name;
        // Asynchronous like a fetch, so callers see one behaviour.
        QTimer::singleShot(0, this, loadCache);
        return;
    }
    HttpService::instance().fetchJson(path, this, [this, name, parse, finish, fallBack](const HttpService::FetchJsonResult& r) {
        // An empty error text is reported as "not delivered".
        if (!r.object) return fallBack(r.error.isEmpty() ? QStringLiteral("not delivered") : r.error);
        const std::shared_ptr<const json> document = r.object;
        // The received body is kept so that the cache holds exactly the bytes that parsed.
        runParse<T>(this, document, {}, parse, [name, raw = r.body, finish, fallBack](const Parsed<T>& fresh) {
            if (!fresh.value) return fallBack(fresh.error);
            // The cache is written only after validation passes, so a document that decodes but
            // fails a type check never replaces a good cached copy.
            cacheRaw(name, raw);
            finish(fresh.value, true);
        });
    });
}

void RemoteConfigService::fetchUpdateInfo(QObject* context, std::function<void(const std::optional<UpdateInfo>&)> done)
{
    fetchDocument<UpdateInfo>(QStringLiteral("/update-info.json"), QStringLiteral("update-info"),
                              &RemoteConfigParsers::parseUpdateInfo, &RemoteConfigService::updateInfo_,
                              &RemoteConfigService::bundledUpdateInfo, context,
                              std::move(done));
}

void RemoteConfigService::fetchMediaTypes(QObject* context, std::function<void(const std::optional<MediaTypes>&)> done)
{
    fetchDocument<MediaTypes>(QStringLiteral("/media-types.json"), QStringLiteral("media-types"),
                              &RemoteConfigParsers::parseMediaTypes, &RemoteConfigService::mediaTypes_,
                              &RemoteConfigService::bundledMediaTypes, context,
                              std::move(done));
}

void RemoteConfigService::fetchToolStatus(QObject* context, std::function<void(const std::optional<ToolStatusMap>&)> done)
{
    fetchDocument<ToolStatusMap>(QStringLiteral("/tool-status.json"), QStringLiteral("tool-status"),
                                 &RemoteConfigParsers::parseToolStatus, &RemoteConfigService::toolStatus_, nullptr, context,
                                 std::move(done));
}

void RemoteConfigService::fetchAll(QObject* context, std::function<void()> done)
{
    // One count per document; each callback lowers it, and the last one to finish, in any order,
    // calls done.
    auto pending = std::make_shared<int>(3);
    QPointer<QObject> ctx(context);
    const bool hadContext = context != nullptr;
    auto one = [pending, ctx, hadContext, done] {
        if (--*pending == 0 && done && (!hadContext || ctx)) done();
    };
    // The service itself is the context of each fetch, so all three run to completion; the
    // caller's context is checked only before the final done.
    fetchUpdateInfo(this, [one](const auto&) { one(); });
    fetchMediaTypes(this, [one](const auto&) { one(); });
    fetchToolStatus(this, [one](const auto&) { one(); });
}

std::optional<ToolStatusInfo> RemoteConfigService::getToolStatus(const QString& toolId) const
{
    // nullopt when the document was never loaded or the tool is not listed.
    if (!toolStatus_) return std::nullopt;
    auto it = toolStatus_->constFind(toolId);
    return it == toolStatus_->constEnd() ? std::nullopt : std::optional<ToolStatusInfo>(*it);
}

bool RemoteConfigService::isToolEnabled(const QString& toolId) const
{
    const auto status = getToolStatus(toolId);
    // A tool absent from the status document counts as enabled.
    return status ? status->enabled : true;
}

void RemoteConfigService::resetForTest()
{
    updateInfo_ = bundledUpdateInfo();
    mediaTypes_ = bundledMediaTypes();
    // An empty map means every lookup falls through to isToolEnabled's default of true.
    toolStatus_ = ToolStatusMap();  // every tool enabled
}
