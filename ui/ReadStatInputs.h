#pragma once

#include "search/StatInputs.h"

class MainWindowForm;

namespace statcalc {

// Reads the twelve input fields of the form. The only code that reads the form.
StatInputs readStatInputs(const MainWindowForm& form);

} // namespace statcalc
