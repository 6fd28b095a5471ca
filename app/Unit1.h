// SPDX-License-Identifier: MIT
#pragma once
// The main window: its controls, timer and tray icon, and the handlers bound to their events.
// The same for every toolkit; the toolkit builds the window (createForm1Window).

#include "platform/components/TButton.h"
#include "platform/components/TCheckBox.h"
#include "platform/components/TEdit.h"
#include "platform/components/TForm.h"
#include "platform/components/TPGTrayIcon95.h"
#include "platform/components/TSpinEdit.h"
#include "platform/components/TTimer.h"

#include <cstdint>
#include <memory>

class TForm1 : public TForm {
public:
    /// Builds the window with every stored value in place, then binds the handlers, ends the
    /// loading (the tray icon goes in) and runs FormCreate.
    TForm1();
    ~TForm1() override;

    TButton* say1 = nullptr;
    TButton* Button2 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TCheckBox* CheckBox2 = nullptr;
    TCheckBox* CheckBox3 = nullptr;
    TSpinEdit* SpinEdit1 = nullptr;
    TSpinEdit* SpinEdit2 = nullptr;
    TSpinEdit* SpinEdit3 = nullptr;
    TEdit* Edit3 = nullptr;
    TTimer* Timer1 = nullptr;
    TPGTrayIcon95* PGTrayIcon951 = nullptr;

    // Event handlers; each takes the component that raised the event. Bodies in handlers.cpp.
    void say1Click(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Button2Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    void PGTrayIcon951DblClick(TObject* Sender);
    void SpinEdit2Click(TObject* Sender);
    void SpinEdit1Click(TObject* Sender);
    void SpinEdit1Change(TObject* Sender);
    void CheckBox1Click(TObject* Sender);

private:
    void bindHandlers();
};

namespace app {

/// Made by the toolkit: the window of `form` from the shared window description, with every
/// control's stored value set and no handler bound; fills in the form's component pointers.
std::unique_ptr<platform::FormWindow> createForm1Window(TForm1& form);

} // namespace app

/// The one main window, set as soon as its construction begins.
extern TForm1* Form1;

/// The minute gate: the minute whose triggers the clock tick last evaluated; 255 (no minute)
/// from FormCreate until the first tick.
extern std::int32_t LastMinute;

/// Off (CheckBox1 unticked): Edit3 empty, menu colour. On: now + N as clock text, window colour.
void ShowNextTime();

/// The address the about tab's button opens (a build setting).
extern const char* const HomePageAddress;
