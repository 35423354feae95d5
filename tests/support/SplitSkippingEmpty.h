#pragma once

#include <QString>
#include <QStringList>

namespace statcalc::testing {

// The parts of text between separators, leaving out empty ones. Qt::SkipEmptyParts is Qt 5.14's,
// and the QString::SkipEmptyParts before it is deprecated from 5.15 on.
inline QStringList splitSkippingEmpty(const QString& text, QChar separator)
{
    QStringList parts = text.split(separator);
    parts.removeAll(QString());
    return parts;
}

} // namespace statcalc::testing
