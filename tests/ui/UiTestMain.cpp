// Runs the window tests headless, with the settings hive and the data folder in temporary folders,
// so that they never touch the user's home.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "ui/AppSetup.h"

namespace {

// Every test starts without the journal and history that an earlier test's window left, so that
// no window offers an earlier test's shoe.
// Only the program's own temporary data home is cleaned, never a folder a test pointed it at.
class CFreshDataFolder : public testing::EmptyTestEventListener {
public:
    explicit CFreshDataFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {}

private:
    void OnTestStart(const testing::TestInfo&) override { Clean(); }
    void OnTestEnd(const testing::TestInfo&) override { Clean(); }
    void Clean() const {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    std::filesystem::path m_folder;
};

constexpr char kScreens[] = R"({
  "screens": [
    {"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96,
     "logicalBaseDpi": 96, "dpr": 1},
    {"name": "square", "x": 1920, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96,
     "logicalBaseDpi": 96, "dpr": 1}
  ]
})";

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir config;
    QTemporaryDir data;
    if (!config.isValid() || !data.isValid()) return 1;
    // Test discovery runs this program without the test's environment. Headless, the window gets
    // two screens a player might have: 1920 x 1080 (the first) and 1280 x 1024 right of it.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        const QString screens = config.filePath(QStringLiteral("screens.json"));
        // NUV_TEST_SCREEN_SCALE=2 gives both screens twice the device pixel ratio.
        QByteArray json(kScreens);
        const QByteArray scale = qgetenv("NUV_TEST_SCREEN_SCALE");
        if (!scale.isEmpty()) json.replace("\"dpr\": 1", "\"dpr\": " + scale);
        QFile file(screens);
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size()) return 1;
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    }
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());

    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(
        new CFreshDataFolder(std::filesystem::path(data.path().toStdString()) / "nuv"));
    QApplication app(argc, argv);
    SetUpApplication(app);
    return RUN_ALL_TESTS();
}
