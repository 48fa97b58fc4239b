// A text field on Wayland for the tests, standing in for an editor: its
// window has the app id given first, its text (given third) starts
// selected, and every change of it is written to the file given second.
// Copy and paste are Qt's own (Ctrl+C, Ctrl+V over the Wayland clipboard).
#include <QApplication>
#include <QFile>
#include <QLineEdit>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "wayland");
    if (argc != 4) return 2;
    QGuiApplication::setDesktopFileName(QString::fromUtf8(argv[1]));
    QApplication app(argc, argv);
    const QString state = QString::fromUtf8(argv[2]);
    auto save = [state](const QString& text) {
        QFile file(state);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.toUtf8());
    };
    QLineEdit field;
    field.setText(QString::fromUtf8(argv[3]));
    field.selectAll();
    QObject::connect(&field, &QLineEdit::textChanged, save);
    field.resize(400, 60);
    field.show();
    save(field.text());
    return app.exec();
}
