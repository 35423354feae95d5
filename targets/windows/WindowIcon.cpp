// On Windows the program's icon resource (IDI_ICON1, statcalc.rc) is every window's icon.
#include "app/WindowIcon.h"

void useCalculatorIcon() {}
