#pragma once

/// Registers the suite's own font families with the font database (once).
void register_suite_fonts();

/// The tooltip font's family for a language index; empty for an index without one.
const char *tooltip_font_family(unsigned language_index);
