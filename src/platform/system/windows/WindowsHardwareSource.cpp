/*
 * Answers hardware queries by handing them to the shared PowerShell query, using the runner given
 * at construction.
 */
#include "platform/system/HardwareSource.h"
#include "platform/system/ProcessRunner.h"

WindowsHardwareSource::WindowsHardwareSource(ProcessRunner& runner) : runner_(runner) {}

std::optional<QList<system_info::Record>> WindowsHardwareSource::query(system_info::Kind kind)
{
    return queryHardwareWithPowerShell(runner_, kind);
}
