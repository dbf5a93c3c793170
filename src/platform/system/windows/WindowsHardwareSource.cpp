#include "platform/system/HardwareSource.h"
#include "platform/system/ProcessRunner.h"

WindowsHardwareSource::WindowsHardwareSource(ProcessRunner& runner) : runner_(runner) {}

std::optional<QList<hwinfo::Record>> WindowsHardwareSource::query(hwinfo::Kind kind)
{
    return queryHardwareWithPowerShell(runner_, kind);
}
