/*
 * Tracks one process-wide online flag: initialize() starts a provider, takes its first answer,
 * then follows its onlineChanged signal and emits changed() only when the value really flips.
 */
#include "controller/ConnectivityController.h"
#include "platform/ConnectivityProvider.h"

ConnectivityController& ConnectivityController::instance()
{
    static ConnectivityController* controller = new ConnectivityController();  // lives until the process ends
    return *controller;
}

void ConnectivityController::setProvider(ConnectivityProvider* provider)
{
    delete provider_;
    provider_ = provider;
    if (provider) provider->setParent(this);
    initialized_ = false;
    online_ = true;
}

void ConnectivityController::initialize()
{
    if (initialized_) return;
    initialized_ = true;
    if (!provider_) setProvider(new SystemConnectivityProvider());
    // Set again because setProvider() above reset it to false; without this a second initialize()
    // would start the provider again and connect another handler.
    initialized_ = true;
    online_ = provider_->start();
    emit changed();
    connect(provider_, &ConnectivityProvider::onlineChanged, this, [this](bool online) {
        if (online == online_) return;
        online_ = online;
        emit changed();
    });
}
