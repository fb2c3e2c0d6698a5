#pragma once

class QApplication;
class QTranslator;

// The window's language, kept as the extra value "Language" of the settings key (0 Chinese, the
// default; 1 English). A change takes effect at the next start.
enum class UiLanguage { Chinese = 0, English = 1 };
UiLanguage StoredLanguage();
void StoreLanguage(UiLanguage language);  // writes nothing when unchanged

// Installs the English translation of the program's texts (:/i18n/nuv_en.qm), owned by `app`, and
// sets an English default locale. Returns the translator, or nullptr when it cannot be loaded.
QTranslator* InstallEnglish(QApplication& app);

// What every start of the desktop program sets up before a window is built: the application's
// names, the stored language (for Chinese: Qt's own texts in Chinese, the buttons of message boxes
// and the file dialog, and a Chinese locale; for English: the program's English translation) and
// the font substitutions. No display name is set: Qt would append it to every window caption.
void SetUpApplication(QApplication& app);
