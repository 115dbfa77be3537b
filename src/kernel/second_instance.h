#pragma once

/// Asks the running instance to show its main window; works without an application object.
void hand_over_to_running_instance();
