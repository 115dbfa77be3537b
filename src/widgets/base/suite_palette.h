#pragma once
#include <QPalette>

/// The suite's dark palette, which the application sets so that no default light widget shows.
QPalette suite_palette();
