// A frameless window with one label whose text changes every second.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label;
    label.setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    label.resize(398, 58);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &label,
                     [&label] { label.setText(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"))); });
    timer.start(1000);
    label.show();
    return app.exec();
}
