#pragma once

// Health of one endpoint, or of all endpoints together; order is significant.
enum class ApiHealthState { unknown, healthy, degraded, unhealthy };
