#include <QApplication>
#include <QLabel>

// The floor of start-up: the least a Qt Widgets program does to put one window on screen.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Qt floor"));
    window.setWindowTitle(QStringLiteral("QtFloor"));
    window.resize(262, 188);
    window.show();
    return app.exec();
}
