/*
 * Picks the interface language from an override or the system locale and swaps the matching
 * translator in. At most one of the two translators is installed at a time. Each translator is
 * held in a file-level pointer so it can be removed later. A failed load leaves the pointer null,
 * so the next call tries the load again.
 */
#include "InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vermilion {

namespace {

// The translators installed now (parented to the application).
QTranslator* g_english = nullptr;
QTranslator* g_qtChinese = nullptr;

// Takes the pointer by reference and nulls it, so a later UseInterfaceLanguage loads that
// translation afresh.
void Remove(QTranslator*& translator)
{
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
}

// The translator is parented to the application; if the file does not load, it is deleted and null
// is returned, so nothing is installed.
QTranslator* Load(const QString& file)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(file)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace

InterfaceLanguage ChooseInterfaceLanguage(const QString& override, const QLocale& system)
{
    // Trimmed and lower-cased, then matched by prefix: " ZH_cn" gives Chinese and "en-GB" gives
    // English. An empty or other value falls through to the system locale.
    const QString chosen = override.trimmed().toLower();
    if (chosen.startsWith(QLatin1String("zh")))
        return InterfaceLanguage::Chinese;
    if (chosen.startsWith(QLatin1String("en")))
        return InterfaceLanguage::English;
    return system.language() == QLocale::Chinese ? InterfaceLanguage::Chinese : InterfaceLanguage::English;
}

InterfaceLanguage ChooseInterfaceLanguage()
{
    return ChooseInterfaceLanguage(qEnvironmentVariable("VERMILION_LANG"), QLocale::system());
}

// Removing the other language's translator first keeps at most one of the two installed.
bool UseInterfaceLanguage(InterfaceLanguage language)
{
    if (language == InterfaceLanguage::English) {
        Remove(g_qtChinese);
        if (!g_english)
            g_english = Load(QStringLiteral(":/vermilion/i18n/vermilion_en.qm"));
        return g_english != nullptr;
    }
    Remove(g_english);
    if (!g_qtChinese)
        g_qtChinese = Load(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm"));
    return g_qtChinese != nullptr;
}

} // namespace vermilion
