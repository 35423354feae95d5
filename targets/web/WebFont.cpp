// Only in the browser build. Qt for WebAssembly brings no font with Hangul, and a page may not
// use the visitor's own fonts without asking: every Korean label would be an empty box. So the
// program carries a cut of NanumGothic (every character it shows, and ASCII) as a resource, and
// the whole application uses it at 12 pixels, the size of Windows' interface font at 100 %, at
// which the form's fixed-size labels fit as they do there.
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

void useBuiltInKoreanFont()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/NanumGothic.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qWarning("The built-in Korean font could not be loaded");
        return;
    }
    QFont font(families.constFirst());
    font.setPixelSize(12);
    QGuiApplication::setFont(font);
}

} // namespace

// Runs inside the QApplication constructor, once the platform's font database exists and before
// any widget is made.
Q_COREAPP_STARTUP_FUNCTION(useBuiltInKoreanFont)
