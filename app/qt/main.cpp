// SPDX-License-Identifier: MIT
// Pelmar-Clock: a talking clock in the notification area.
#include "app/Unit1.h"
#include "platform/components/TApplication.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm<TForm1>();
    // The form asked to go into the tray while it was built: the loop starts with only the icon.
    return Application->Run();
}
