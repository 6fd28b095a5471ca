// SPDX-License-Identifier: MIT
#pragma once
// The application object: the main form, the run loop, minimising, the end of the program.

#include "platform/components/TForm.h"

class TApplication {
public:
    virtual ~TApplication() = default;

    /// Takes over the end of the session and the process's termination requests.
    virtual void Initialize() = 0;
    /// Creates a form; the first one becomes the main form once its construction has returned.
    template <class Form> Form* CreateForm() {
        auto* form = new Form;
        adoptForm(form);
        return form;
    }
    /// Shows the main form (unless minimised), runs the loop until the end, then destroys the
    /// main form with everything it owns. Returns the exit status.
    virtual int Run() = 0;
    /// Ends the run loop with status 0.
    virtual void Terminate() = 0;

    /// Takes the application's windows off the screen and tells the tray icon.
    virtual void Minimize() = 0;
    virtual void Restore() = 0;
    virtual bool Minimized() const = 0;

protected:
    virtual void adoptForm(TForm* form) = 0;
};

/// The one application object, provided by the toolkit.
extern TApplication* const Application;
