// Built into each test program: whether it may show widgets, as its orvex_test says (NO_WIDGETS).
// The rig's main function holds the program to it.
namespace rig {

extern const bool program_shows_widgets;
const bool program_shows_widgets = ORVEX_TEST_SHOWS_WIDGETS;

}
