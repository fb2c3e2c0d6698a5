#include "ui/AppSetup.h"

#include <string_view>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "dialogs/Product.h"
#include "settings/SettingsStore.h"
#include "ui/Fonts.h"

namespace {

constexpr std::string_view kLanguageName = "Language";

// Loads Qt's Chinese translations for the texts Qt itself shows. Without them installed those
// texts stay in English.
void LoadQtTranslations(QApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
}

// The few texts of Qt's file dialog that Qt's own Chinese translations leave out (the type column
// of the file list).
class CFileTypeTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        static const struct {
            const char* source;
            const char16_t* chinese;
        } kTexts[] = {{"Folder", u"文件夹"}, {"Directory", u"文件夹"}, {"Drive", u"驱动器"},
                      {"File", u"文件"},     {"%1 File", u"%1 文件"},  {"Shortcut", u"快捷方式"},
                      {"Alias", u"替身"},    {"Unknown", u"未知"}};
        for (const auto& text : kTexts) {
            if (qstrcmp(source, text.source) == 0) return QString::fromUtf16(text.chinese);
        }
        return {};
    }
};

}  // namespace

UiLanguage StoredLanguage() {
    return ReadExtraValue(kLanguageName).value_or(0) == 1 ? UiLanguage::English
                                                          : UiLanguage::Chinese;
}

void StoreLanguage(UiLanguage language) {
    WriteExtraValue(kLanguageName, static_cast<std::int32_t>(language));
}

QTranslator* InstallEnglish(QApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/i18n/nuv_en.qm"))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return translator;
}

void SetUpApplication(QApplication& app) {
    QCoreApplication::setApplicationName(QStringLiteral("nuv"));
    QCoreApplication::setApplicationVersion(kProductVersion);
    QGuiApplication::setDesktopFileName(QStringLiteral("nuv"));
    if (StoredLanguage() != UiLanguage::English || !InstallEnglish(app)) {
        // Dates, month names and numbers in Qt's own dialogs are Chinese whatever the machine's
        // language, as the rest of the window is.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        LoadQtTranslations(app);
        QCoreApplication::installTranslator(new CFileTypeTranslator(&app));
    }
    InstallFontSubstitutions();
}
