#pragma once

// Resident memory of this process, from /proc/self/status, in kilobytes.
namespace Memoria {

long Residente(); // VmRSS
long Pico();      // VmHWM

// Resident memory on the way to holding the 100,000-patient table open and
// scrolling it, printed as it goes.
void Informar();

} // namespace Memoria
