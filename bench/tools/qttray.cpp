// SPDX-License-Identifier: MIT
// The smallest Qt tray clock: an icon whose tooltip shows the time, refreshed every second.
// Start-up and idle benchmarks run it beside the program to show what Qt itself costs.

#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::darkCyan);
    QSystemTrayIcon icon{QIcon(pixmap)};
    icon.setToolTip(QStringLiteral("qttray"));
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout,
                     [&icon] { icon.setToolTip(QTime::currentTime().toString(Qt::TextDate)); });
    timer.start(1000);
    icon.show();
    return QApplication::exec();
}
