// The windows' tests run on Qt's offscreen platform with one large screen, so
// that maximising has room; the program's look is set as the program sets it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "main/converter_app.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir configDir;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        const QString config = configDir.filePath(QStringLiteral("screens.json"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1280,
                           "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", (QStringLiteral("offscreen:configfile=") + config).toUtf8());
    }
    QApplication app(argc, argv);
    orv::ConverterApp::prepareApplication();
    return RUN_ALL_TESTS();
}
