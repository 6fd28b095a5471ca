// SPDX-License-Identifier: MIT
#include "app/win32/Form1Window.h"

#include "app/BuildSettings.h"
#include "platform/win32/app/Application.h"
#include "platform/win32/app/ProgramIcon.h"
#include "platform/win32/app/WindowProc.h"
#include "platform/win32/text/Utf16.h"
#include "platform/win32/widgets/ButtonComponent.h"
#include "platform/win32/widgets/CheckBoxComponent.h"
#include "platform/win32/widgets/EditComponent.h"
#include "platform/win32/widgets/Font.h"
#include "platform/win32/widgets/SpinEditComponent.h"
#include "platform/win32/widgets/ToolTips.h"

#include <stdexcept>
#include <utility>

namespace app {

std::unique_ptr<platform::FormWindow> createForm1Window(::TForm1& form) {
    return std::make_unique<win32::Form1Window>(form);
}

namespace win32 {
namespace {

using namespace platform::win32;

constexpr wchar_t kWindowClass[] = L"PelmarClockForm1";
// Fixed size: a caption, the window menu, minimise and close; no maximise, no sizing border.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
// Newer than the headers of the oldest Windows the program is built for.
constexpr UINT kGetDpiScaledSize = 0x02E4; // WM_GETDPISCALEDSIZE

void registerClass(HINSTANCE module, WNDPROC proc) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = module;
    windowClass.hIcon = programIcon(module, GetSystemMetrics(SM_CXICON));
    windowClass.hIconSm = programIcon(module, GetSystemMetrics(SM_CXSMICON));
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
}

} // namespace

template <class Component, class Control> Component* Form1Window::adapt(std::string_view name) {
    auto* control = controls_->get<Control>(name);
    if (!control)
        throw std::logic_error("the window description has no " + std::string(name));
    auto component = std::make_unique<Component>(*control);
    Component* raw = component.get();
    components_.push_back(std::move(component));
    return raw;
}

SIZE Form1Window::outerSize(UINT dpi) const {
    const Rect& client = kFormDescription.rect;
    RECT outer{0, 0, scaled(client.width, dpi), scaled(client.height, dpi)};
    adjustWindowRect(outer, kStyle, kExStyle, dpi);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

Form1Window::Form1Window(::TForm1& form) {
    const HINSTANCE module = GetModuleHandleW(nullptr);
    registerClass(module, &memberWindowProc<Form1Window, &Form1Window::window_, &Form1Window::handle>);
    const FormDescription& description = kFormDescription;
    // The place is given at 96 pixels per inch, like the rest: scaled for the monitor it is on.
    const UINT createdAt = dpiAt({description.rect.x, description.rect.y});
    const SIZE size = outerSize(createdAt);
    // Owned by the application's window: no taskbar button of its own.
    caption_ = std::string(description.caption);
    window_ = CreateWindowExW(kExStyle, kWindowClass, widen(caption_).c_str(), kStyle,
                              scaled(description.rect.x, createdAt), scaled(description.rect.y, createdAt),
                              size.cx, size.cy, application().handle(), nullptr, module, this);
    if (!window_)
        throw std::runtime_error("the main window could not be made (system error " +
                                 std::to_string(GetLastError()) + ")");
    controls_ = std::make_unique<FormControls>(window_, description);

    controls_->get<ReadOnlyEdit>("Edit3")->setColor(COLOR_MENU);
    controls_->get<Button>("Button2")->setText(HomePageAddress);
    controls_->get<Label>("Label6")->setText(std::string("Автор: ") + PELMAR_AUTHOR_NAME + " (Pelmar)");
    useDpi(dpiOf(window_));
    // The first control of the settings page's order holds the focus when the window opens.
    focus_ = controls_->find("say1")->hwnd;

    timer_ = std::make_unique<Timer>();
    tray_ = std::make_unique<TrayIcon95>(module, programIcon(module, GetSystemMetrics(SM_CXSMICON)));
    tray_->setActive(true);
    tray_->setHint("Pelmar-Clock");
    tray_->setOptions(toMinimizeToTray | toHideTaskBarIconOnShowApp);

    form.say1 = adapt<ButtonComponent, Button>("say1");
    form.Button2 = adapt<ButtonComponent, Button>("Button2");
    form.CheckBox1 = adapt<CheckBoxComponent, CheckBox>("CheckBox1");
    form.CheckBox2 = adapt<CheckBoxComponent, CheckBox>("CheckBox2");
    form.CheckBox3 = adapt<CheckBoxComponent, CheckBox>("CheckBox3");
    form.SpinEdit1 = adapt<SpinEditComponent, SpinEdit>("SpinEdit1");
    form.SpinEdit2 = adapt<SpinEditComponent, SpinEdit>("SpinEdit2");
    form.SpinEdit3 = adapt<SpinEditComponent, SpinEdit>("SpinEdit3");
    form.Edit3 = adapt<EditComponent, ReadOnlyEdit>("Edit3");
    form.Timer1 = timer_.get();
    form.PGTrayIcon951 = tray_.get();
}

Form1Window::~Form1Window() {
    // The components go before the controls they stand for, so no late notice reaches a handler.
    components_.clear();
    tray_.reset();
    timer_.reset();
    // The controls' windows go with the form's; their wrappers after them.
    DestroyWindow(std::exchange(window_, nullptr));
    controls_.reset();
}

void Form1Window::useDpi(UINT dpi) {
    dpi_ = dpi;
    const SIZE size = outerSize(dpi);
    SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(formFont(dpi)), FALSE);
    controls_->layout(dpi);
    const HINSTANCE module = GetModuleHandleW(nullptr);
    SendMessageW(window_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(programIcon(module, systemMetric(SM_CXSMICON, dpi))));
    SendMessageW(window_, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(programIcon(module, systemMetric(SM_CXICON, dpi))));
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Form1Window::showPage(int index) {
    TabControl* tabs = controls_->tabs();
    const int count = tabs ? tabs->PageCount() : 0;
    if (count == 0)
        return;
    index = (index % count + count) % count;
    const HWND focus = GetFocus();
    const bool onTabs = focus == tabs->hwnd;
    tabs->setActivePageIndex(index);
    // As a dialog's tabs do: the focus stays on the tabs, or goes to the new page's first control.
    if (!onTabs) {
        const HWND page = tabs->page(index).hwnd;
        if (const HWND first = GetNextDlgTabItem(page, nullptr, FALSE); first && IsChild(page, first))
            SetFocus(first);
        else
            SetFocus(tabs->hwnd);
    }
}

bool Form1Window::preTranslate(const MSG& message) {
    if (message.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
        return false;
    TabControl* tabs = controls_->tabs();
    if (!tabs)
        return false;
    const int now = tabs->ActivePageIndex();
    switch (message.wParam) {
    case VK_TAB:
        showPage(GetKeyState(VK_SHIFT) < 0 ? now - 1 : now + 1);
        return true;
    case VK_NEXT:
        showPage(now + 1);
        return true;
    case VK_PRIOR:
        showPage(now - 1);
        return true;
    default:
        return false;
    }
}

std::string Form1Window::caption() const {
    return caption_;
}

void Form1Window::setCaption(const std::string& caption) {
    caption_ = caption;
    if (IsWindowVisible(window_))
        showCaption();
}

void Form1Window::showCaption() {
    const std::wstring wanted = widen(caption_);
    wchar_t shown[256] = {};
    GetWindowTextW(window_, shown, 256);
    if (wanted != shown)
        SetWindowTextW(window_, wanted.c_str());
}

void Form1Window::loaded() {
    tray_->Loaded();
}

LRESULT Form1Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (reflectToControl(message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_SYSCOMMAND:
        // The title bar's button, the window menu, or the window manager: to the tray.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            application().Minimize();
            return 0;
        }
        break;
    case WM_SIZE:
        // Minimised by some other way (ShowWindow from outside): the application follows.
        if (wParam == SIZE_MINIMIZED)
            application().Minimize();
        break;
    case WM_CLOSE:
        application().mainFormClosed();
        return 0;
    case WM_SHOWWINDOW:
        // What was kept while it was hidden, before it is seen.
        if (wParam) {
            showCaption();
            showPendingToolTips(window_);
        }
        break;
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP:
        // A loop of the system's own runs until the move or the menu ends.
        application().setInModalLoop(true);
        break;
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP:
        application().setInModalLoop(false);
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // None while a disabled button had it: the button gives it back itself.
            const HWND focus = GetFocus();
            if (focus && IsChild(window_, focus))
                focus_ = focus;
        } else if (!HIWORD(wParam) && focus_ && IsWindowEnabled(focus_)) {
            SetFocus(focus_);
        }
        return 0;
    case kGetDpiScaledSize: {
        // The size the window will have at the new density: the layout's, not a stretch of this one.
        *reinterpret_cast<SIZE*>(lParam) = outerSize(LOWORD(wParam));
        return TRUE;
    }
    case WM_DPICHANGED: {
        // Moved to a monitor of another density (or its scale changed): the system's place, our size.
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        useDpi(HIWORD(wParam));
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

} // namespace win32
} // namespace app
