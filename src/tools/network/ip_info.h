#pragma once
#include "tools/network/ip_lookup.h"

// The embedded IP/domain detail panel: nine rows, nothing queried on opening.
class IpInfoTool : public IpQueryView {
    Q_OBJECT
public:
    explicit IpInfoTool(QWidget* parent = nullptr) : IpQueryView(ip_lookup::Panel::Info, parent) {}
};
