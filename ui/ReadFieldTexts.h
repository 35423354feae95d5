#pragma once

#include "search/StatInputs.h"

class MainWindowForm;

namespace statcalc {

// The texts of the twelve input fields of the form, as UTF-16 code units. The only code that
// reads the form.
StatFieldTexts readFieldTexts(const MainWindowForm& form);

} // namespace statcalc
