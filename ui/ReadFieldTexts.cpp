#include "ui/ReadFieldTexts.h"

#include "ui/MainWindowForm.h"

#include <QLineEdit>

namespace statcalc {

StatFieldTexts readFieldTexts(const MainWindowForm& form)
{
    StatFieldTexts texts;
    for (std::size_t i = 0; i < form.widgets.size(); ++i) {
        if (kFormWidgets[i].kind == WidgetKind::Field) {
            texts[indexOf(kFormWidgets[i].input)] =
                static_cast<const QLineEdit*>(form.widgets[i])->text().toStdU16String();
        }
    }
    return texts;
}

} // namespace statcalc
