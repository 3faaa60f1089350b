#include "ui/shell/QtTranslations.h"

#include "ui/shell/QtTextSupplement.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vantor {

namespace {
constexpr const char *kCatalogue = "qtbase_ja";
constexpr const char *kInstalledMark = "vantorQtTranslations";
} // namespace

bool InstallQtTranslations(QCoreApplication &app)
{
    // The mark keeps the answer of the first call.
    const QVariant installed = app.property(kInstalledMark);
    if (installed.isValid())
        return installed.toBool();
    // Qt's dialogs also name file types and write sizes and dates by the
    // default locale.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto *catalogue = new QTranslator(&app);
    const bool loaded =
        catalogue->load(QString::fromLatin1(kCatalogue), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded)
        QCoreApplication::installTranslator(catalogue);
    else
        delete catalogue;
    // The last installed is asked first.
    QCoreApplication::installTranslator(new QtTextSupplement(&app));
    app.setProperty(kInstalledMark, loaded);
    return loaded;
}

} // namespace vantor
