// The start program of the desktop application: no arguments, no settings.
#include "kelvo/gui/main_window.h"

int main(int argc, char** argv) { return kelvo::gui::window::run(argc, argv); }
