/*
 * Compares the version in the remote update information with the running version and shows a
 * single snackbar per install call when it is newer, checking again each time the remote
 * configuration changes and honouring the updateNotification setting on every check.
 */
#include "ui/UpdateNotice.h"
#include "Version.h"
#include "controller/SettingsController.h"
#include "service/RemoteConfigService.h"
#include "service/UpdateService.h"
#include "ui/kit/Snackbar.h"
#include <QPointer>
#include <QWidget>

namespace UpdateNotice {

QString textFor(const QString& announcedVersion)
{
    if (!UpdateService::isNewerVersion(announcedVersion, QStringLiteral(TOVIK_VERSION))) return QString();
    return QStringLiteral("发现新版本 v%1，可在“关于”页检查更新").arg(announcedVersion);
}

void install(QWidget* window)
{
    // The flag is shared by every copy of the lambda, so after one notice later changes show
    // nothing.
    auto shown = std::make_shared<bool>(false);
    auto check = [window, shown] {
        if (*shown || !SettingsController::instance().updateNotification()) return;
        const auto& info = RemoteConfigService::instance().updateInfo();
        if (!info) return;
        const QString text = textFor(info->appVersion);
        if (text.isEmpty()) return;
        *shown = true;
        Snackbar::show(window, text, 6000);
    };
    // The window is the connection context, so checks stop once it is destroyed; the direct call
    // covers information that has already arrived.
    QObject::connect(&RemoteConfigService::instance(), &RemoteConfigService::changed, window, check);
    check();
}

}  // namespace UpdateNotice
