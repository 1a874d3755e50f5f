/*
 * Loads Qt's own Italian translations from the Qt installation path and installs them into the
 * application, reporting success.
 */
#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installQtItalian(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A failed load is freed at once instead of staying attached to app until shutdown.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
