#pragma once

#include <QStringList>
#include <QtGlobal>

namespace statcalc::testing {

// Collects the debug messages written while it lives.
class DebugCapture
{
public:
    DebugCapture() : previous(qInstallMessageHandler(&DebugCapture::collect))
    {
        messages().clear();
    }
    ~DebugCapture() { qInstallMessageHandler(previous); }
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    QStringList lines() const { return messages(); }

private:
    static QStringList& messages()
    {
        static QStringList collected;
        return collected;
    }
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtDebugMsg)
            messages().append(message);
    }

    QtMessageHandler previous;
};

} // namespace statcalc::testing
