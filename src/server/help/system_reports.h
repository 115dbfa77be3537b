#pragma once
// The two plain-text system reports of a support request: the system (kernel, distribution,
// processor, memory) and the displays.
#include <QString>

/// Kernel and machine, /etc/os-release, the processor and memory lines of /proc. Any thread.
QString system_report();
/// The screens as the GUI thread sees them; call it there.
QString screens_report();
/// The screens' lines, the graphics cards of /sys/class/drm and the kernel's version line.
QString display_report(const QString &screens);
