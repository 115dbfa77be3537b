#pragma once

/// Registers the suite's own font families, to be read when the first widget is polished.
void register_suite_fonts();

/// The tooltip font's family for a language index; empty for an index without one.
const char *tooltip_font_family(unsigned language_index);
