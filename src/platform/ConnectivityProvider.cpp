#include "platform/ConnectivityProvider.h"
#include <QNetworkInformation>

namespace {
// Online unless the platform says there is no connection at all.
bool isOnline(QNetworkInformation::Reachability r) { return r != QNetworkInformation::Reachability::Disconnected; }
}  // namespace

bool SystemConnectivityProvider::start()
{
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;  // no backend: assumed online
    QNetworkInformation* info = QNetworkInformation::instance();
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability r) { emit onlineChanged(isOnline(r)); });
    return isOnline(info->reachability());
}
