// The start program of the desktop application: no arguments, no settings.
#include "kelvo/app/main.h"

int main(int argc, char** argv) { return kelvo::app::window::run(argc, argv); }
