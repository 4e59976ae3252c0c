/*
 * Loads Qt's Russian texts from the first folder that has them.
 */
#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QStringList qtTranslationFolders()
{
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
}

bool installQtTranslations(QCoreApplication& application)
{
    // Parented to the application because installTranslator() takes no ownership, and the
    // translator must outlive this call to be used.
    auto* translator = new QTranslator(&application);
    for (const QString& folder : qtTranslationFolders()) {
        if (translator->load(QStringLiteral("qtbase_ru"), folder)) {
            application.installTranslator(translator);
            return true;
        }
    }
    delete translator;
    return false;
}
