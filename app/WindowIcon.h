#pragma once

// Gives every window of the program the calculator's icon. Where the platform takes it from the
// program file itself (Windows' icon resource), it does nothing.
void useCalculatorIcon();
