// SPDX-License-Identifier: MIT
// The program's own window, built as the program builds it and opened as a double-click on the
// tray icon opens it, at the screen's density:
//   - the window, its client area and every control where the layout puts them, scaled from 96
//     pixels per inch (labels as wide as their text);
//   - every label's, check box's and button's text with its room, measured in the control's own
//     font, and on screen drawn whole (its ink as wide as the text, clear of the edge that would
//     cut it); the next-time box in the menu colour; common controls 6 (themed) in use;
//   - a change of density (WM_DPICHANGED, as the system sends it when the window moves to a
//     monitor of another density) lays the window out for the new one, and back;
//   - Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp switch the page, the focus going to the
//     page's first control (or staying on the tabs); Tab alone still moves the focus;
//   - the hint of say1, shown while the pointer rests on it, stays shown as its time changes.
//
//   window_probe.exe DPI      DPI: the screen's density the prefix was set to
//
// The picture of the window is left in window-DPI.bmp in the working folder.

#include "app/Unit1.h"
#include "app/win32/Form1Window.h"
#include "platform/win32/app/Application.h"
#include "platform/win32/text/Utf16.h"
#include "platform/win32/widgets/Dpi.h"
#include "platform/win32/widgets/Font.h"
#include "probe.h"

#include <windows.h>
// These need windows.h before them.
#include <cctype>
#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace platform::win32;
using probe::check;

std::string describe(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

bool same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool intersects(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// `window`'s rectangle in `in`'s client coordinates.
Rect placeIn(HWND window, HWND in) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, in, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// A control's rectangle: a spin edit's with its arrows.
Rect placeOf(Control& control, HWND in) {
    Rect place = placeIn(control.hwnd, in);
    if (auto* spin = dynamic_cast<SpinEdit*>(&control)) {
        const Rect arrows = placeIn(spin->upDown(), in);
        place.width = arrows.x + arrows.width - place.x;
    }
    return place;
}

// The program's loop, for `ms`: its timer ticks and its messages.
void runFor(DWORD ms) {
    const ULONGLONG deadline = GetTickCount64() + ms;
    int status = 0;
    for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64())
        application().processMessages(static_cast<DWORD>(deadline - now), status);
}

bool throughApplication(MSG& message) {
    application().dispatch(message);
    return true;
}

// The window's client area as the screen shows it, 0x00RRGGBB per pixel, row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned> pixels;
    unsigned at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    bool dark(int x, int y) const {
        const unsigned p = at(x, y);
        const unsigned r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        return (r * 299 + g * 587 + b * 114) / 1000 < 128;
    }
};

Picture screenshot(HWND window, const std::wstring& file) {
    Picture picture;
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    picture.width = client.right;
    picture.height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const auto* data = static_cast<const unsigned*>(bits);
    picture.pixels.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height);
    for (unsigned& p : picture.pixels)
        p &= 0xFFFFFF;
    // Kept as a bitmap file for whoever looks at a failure.
    if (FILE* out = _wfopen(file.c_str(), L"wb")) {
        BITMAPFILEHEADER header{};
        const DWORD bytes = static_cast<DWORD>(picture.pixels.size() * 4);
        header.bfType = 0x4D42;
        header.bfOffBits = sizeof(header) + sizeof(info.bmiHeader);
        header.bfSize = header.bfOffBits + bytes;
        std::fwrite(&header, sizeof(header), 1, out);
        std::fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, out);
        std::fwrite(picture.pixels.data(), 4, picture.pixels.size(), out);
        std::fclose(out);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

// The columns of `area` that hold ink (dark pixels): first and last, or -1 when none.
std::pair<int, int> inkColumns(const Picture& picture, const Rect& area) {
    int first = -1, last = -1;
    for (int x = std::max(0, area.x); x < std::min(picture.width, area.x + area.width); ++x)
        for (int y = std::max(0, area.y); y < std::min(picture.height, area.y + area.height); ++y)
            if (picture.dark(x, y)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The columns the ink of `text` spans when drawn unclipped in `font`, as a control draws it.
int inkWidthOf(HFONT font, const std::wstring& text) {
    const int width = textWidth(font, text) + 16;
    const int height = lineHeight(font) + 4;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    const HGDIOBJ oldFont = SelectObject(memory, font);
    RECT all{0, 0, width, height};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(memory, RGB(0, 0, 0));
    SetBkMode(memory, TRANSPARENT);
    RECT at{8, 2, width, height};
    DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &at,
              DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
    GdiFlush();
    Picture picture;
    picture.width = width;
    picture.height = height;
    const auto* data = static_cast<const unsigned*>(bits);
    picture.pixels.assign(data, data + static_cast<std::size_t>(width) * height);
    for (unsigned& p : picture.pixels)
        p &= 0xFFFFFF;
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    const auto [first, last] = inkColumns(picture, {0, 0, width, height});
    return first < 0 ? 0 : last - first + 1;
}

struct Layout {
    app::win32::Form1Window& window;
    HWND form;
    const FormControls& controls;
};

// Every control at its place for `dpi`.
void checkPlaces(const Layout& layout, UINT dpi, const std::string& when) {
    for (const ControlDescription& c : kFormDescription.controls) {
        if (c.kind == ControlKind::TabPage)
            continue;
        Control* control = layout.controls.find(c.name);
        const HWND parent = GetParent(control->hwnd);
        const Rect place = placeOf(*control, parent);
        Rect wanted = scaled(c.rect, dpi);
        std::string note;
        if (c.kind == ControlKind::Label) {
            // As wide as its text, and at least a line high; back from its place only where its
            // text would run into what stands after it (its room is checked with the texts').
            wanted.width = textWidth(control->font(), widen(control->Text()));
            wanted.height = std::max(wanted.height, lineHeight(control->font()));
            if (place.x < wanted.x) {
                note = " (back " + std::to_string(wanted.x - place.x) + " px for its text)";
                wanted.x = place.x;
            }
        }
        std::printf("  %-12s layout %-16s scaled %-16s measured %s%s\n", std::string(c.name).c_str(),
                    describe(c.rect).c_str(), describe(wanted).c_str(), describe(place).c_str(),
                    note.c_str());
        check(std::string(c.name) + " place" + when, same(place, wanted),
              describe(place) + " instead of " + describe(wanted));
        if (c.kind != ControlKind::EtchedLine) {
            LOGFONTW font{};
            GetObjectW(control->font(), sizeof(font), &font);
            check(std::string(c.name) + " font at 8 pt" + when,
                  font.lfHeight == -MulDiv(8, static_cast<int>(dpi), 72),
                  "height " + std::to_string(font.lfHeight));
        }
    }
}

// Each text with its room, and drawn whole in the picture.
void checkTexts(const Layout& layout, UINT dpi, const Picture& picture) {
    const int margin = scaled(FormControls::kTextMargin, dpi);
    for (const ControlDescription& c : kFormDescription.controls) {
        if (c.kind != ControlKind::Label && c.kind != ControlKind::CheckBox && c.kind != ControlKind::Button)
            continue;
        Control* control = layout.controls.find(c.name);
        const HWND page = GetParent(control->hwnd);
        const std::string name(c.name);
        const std::wstring text = widen(control->Text());
        const int width = textWidth(control->font(), text);
        const int height = lineHeight(control->font());
        const Rect place = placeIn(control->hwnd, page);
        RECT pageClient{};
        GetClientRect(page, &pageClient);
        const Rect pageRect{0, 0, pageClient.right, pageClient.bottom};
        // Where the text is drawn, and where its ink is looked for, in the page's coordinates.
        Rect needed, inkArea;
        switch (c.kind) {
        case ControlKind::Label:
            // Its own window is as wide as its text: what would cut the text is the page's edge.
            needed = {place.x, place.y, width + margin, height};
            inkArea = place;
            break;
        case ControlKind::CheckBox: {
            // The box is drawn at the left, a line's height or less; the text after it.
            const int textStart = scaled(FormControls::kCheckBoxTextStart, dpi);
            needed = {place.x + textStart, place.y, width + margin, height};
            inkArea = {place.x + scaled(14, dpi), place.y, place.width - scaled(14, dpi), place.height};
            break;
        }
        default: {
            const int frame = scaled(FormControls::kButtonFrame, dpi);
            needed = {place.x + (place.width - width) / 2 - margin, place.y + (place.height - height) / 2,
                      width + 2 * margin, height};
            // Inside the focus rectangle, which a button draws just inside its frame.
            const int inside = frame + scaled(1, dpi);
            inkArea = {place.x + inside, place.y + inside, place.width - 2 * inside,
                       place.height - 2 * inside};
            check(name + " text inside the frame",
                  needed.x >= place.x + frame && needed.x + needed.width <= place.x + place.width - frame &&
                      height <= place.height - 2 * frame,
                  std::to_string(width) + "x" + std::to_string(height) + " px in " + describe(place));
            break;
        }
        }
        const int room = layout.controls.textRoom(c.name, dpi);
        std::printf("  %-12s text %3d px, room %3d px\n", name.c_str(), width, room);
        check(name + " text within its room", width <= room,
              std::to_string(width) + " px of text, " + std::to_string(room) + " px of room");
        if (c.kind != ControlKind::Button) {
            check(name + " text inside its page", contains(pageRect, needed),
                  "needs " + describe(needed) + ", past the page's edge at x " +
                      std::to_string(pageRect.width));
            for (const ControlDescription& other : kFormDescription.controls) {
                Control* neighbour = layout.controls.find(other.name);
                if (!neighbour || neighbour == control || GetParent(neighbour->hwnd) != page)
                    continue;
                const Rect there = placeOf(*neighbour, page);
                check(name + " text clear of " + std::string(other.name), !intersects(needed, there),
                      "needs " + describe(needed) + ", " + std::string(other.name) + " is at " +
                          describe(there));
            }
        }
        // On screen: the ink of the text, in the window's coordinates, clipped to the page.
        if (!IsWindowVisible(control->hwnd))
            continue;
        const Rect onPage = placeIn(page, layout.form);
        Rect visible = inkArea;
        visible.width = std::min(visible.x + visible.width, pageRect.width) - visible.x;
        visible.x += onPage.x;
        visible.y += onPage.y;
        const auto [first, last] = inkColumns(picture, visible);
        const int drawn = first < 0 ? 0 : last - first + 1;
        const int whole = inkWidthOf(control->font(), text);
        std::printf("  %-12s ink %d..%d (%d px, %d px drawn unclipped) in %s\n", name.c_str(), first, last,
                    drawn, whole, describe(visible).c_str());
        // A pixel less where antialiasing puts an edge on the other side of the threshold.
        // A check box or a button cuts its text at its own edge (its frame); a label, as wide as
        // its text, is cut only by its page's edge, which the visible part stops at.
        const bool clearOfEdge = c.kind == ControlKind::Label || last < visible.x + visible.width - 1;
        check(name + " text drawn whole", drawn >= whole - 1 && clearOfEdge,
              "ink " + std::to_string(drawn) + " px wide, ending at " + std::to_string(last) + ", of " +
                  std::to_string(whole) + " px drawn unclipped, in " + describe(visible));
    }
}

HWND visiblePage(const FormControls& controls) {
    TabControl* tabs = controls.tabs();
    for (int i = 0; i < tabs->PageCount(); ++i)
        if (IsWindowVisible(tabs->page(i).hwnd))
            return tabs->page(i).hwnd;
    return nullptr;
}

std::string nameOf(const FormControls& controls, HWND hwnd) {
    if (hwnd == controls.tabs()->hwnd)
        return "PageControl1";
    for (const ControlDescription& c : kFormDescription.controls)
        if (Control* control = controls.find(c.name); control && control->hwnd == hwnd)
            return std::string(c.name);
    return hwnd ? "another window" : "nothing";
}

void checkPageKeys(const Layout& layout) {
    const FormControls& controls = layout.controls;
    const HWND settings = controls.tabs()->page(0).hwnd;
    const HWND about = controls.tabs()->page(1).hwnd;
    SetForegroundWindow(layout.form);
    controls.find("say1")->setFocus();
    probe::pumpUntilMarker();
    const auto state = [&] {
        const HWND page = visiblePage(controls);
        return std::string(page == settings ? "settings"
                           : page == about  ? "about"
                                            : "no") +
               " page, focus on " + nameOf(controls, GetFocus());
    };
    check("the window has the keyboard", GetFocus() == controls.find("say1")->hwnd, state());
    const struct {
        const char* name;
        WORD key, modifier1, modifier2;
        HWND page;
        const char* focus;
    } steps[] = {
        {"Ctrl+Tab shows the next page", VK_TAB, VK_CONTROL, 0, about, "Button2"},
        {"Ctrl+Tab from the last page shows the first", VK_TAB, VK_CONTROL, 0, settings, "say1"},
        {"Ctrl+Shift+Tab shows the page before", VK_TAB, VK_CONTROL, VK_SHIFT, about, "Button2"},
        {"Ctrl+PgUp shows the page before", VK_PRIOR, VK_CONTROL, 0, settings, "say1"},
        {"Ctrl+PgDn shows the next page", VK_NEXT, VK_CONTROL, 0, about, "Button2"},
        {"Ctrl+PgDn from the last page shows the first", VK_NEXT, VK_CONTROL, 0, settings, "say1"},
        {"Tab alone moves the focus", VK_TAB, 0, 0, settings, "SpinEdit1"},
    };
    for (const auto& step : steps) {
        std::vector<INPUT> input;
        auto add = [&](WORD vk, bool up) {
            INPUT i{};
            i.type = INPUT_KEYBOARD;
            i.ki.wVk = vk;
            i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            input.push_back(i);
        };
        for (const WORD m : {step.modifier1, step.modifier2})
            if (m)
                add(m, false);
        add(step.key, false);
        add(step.key, true);
        for (const WORD m : {step.modifier2, step.modifier1})
            if (m)
                add(m, true);
        SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
        probe::pumpUntilMarker();
        check(step.name, visiblePage(controls) == step.page && nameOf(controls, GetFocus()) == step.focus,
              state());
    }
    // With the focus on the tabs, they keep it.
    controls.tabs()->setFocus();
    probe::keys({{VK_TAB, VK_CONTROL}});
    check("Ctrl+Tab on the tabs keeps the focus there",
          visiblePage(controls) == about && GetFocus() == controls.tabs()->hwnd, state());
    probe::keys({{VK_TAB, VK_CONTROL}});
    controls.find("say1")->setFocus();
    probe::pumpUntilMarker();
}

// The form's tooltip (ToolTips.cpp keeps it as a property of the window).
HWND toolTipOf(HWND form) {
    return static_cast<HWND>(GetPropW(form, L"PelmarClock.ToolTip"));
}

std::string textOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return narrow(text);
}

void checkHintStays(const Layout& layout) {
    const FormControls& controls = layout.controls;
    Control* say1 = controls.find("say1");
    // The page just chosen may still be on its way: the button is hovered once its page shows.
    for (const ULONGLONG until = GetTickCount64() + 3000;
         !(IsWindowVisible(say1->hwnd) && IsWindowEnabled(say1->hwnd)) && GetTickCount64() < until;)
        runFor(50);
    const Rect place = placeIn(say1->hwnd, nullptr);
    const POINT middle{place.x + place.width / 2, place.y + place.height / 2};
    // The pointer comes to rest once Wine finds say1 at its middle.
    const ULONGLONG placed = GetTickCount64();
    while (WindowFromPoint(middle) != say1->hwnd && GetTickCount64() < placed + 5000)
        runFor(50);
    if (GetTickCount64() - placed >= 50)
        std::printf("  say1's middle was the desktop's for %u ms\n",
                    static_cast<unsigned>(GetTickCount64() - placed));
    // The tooltip starts its wait at a move over the button and, when the wait ends, shows only
    // if the pointer is still there. On a loaded machine the first move can come before the
    // warp, and land nowhere: until the tip shows, the pointer is put back on the middle and
    // nudged a pixel now and then, as a resting hand does.
    const auto rest = [&](LONG dx) {
        SetCursorPos(middle.x, middle.y);
        INPUT move{};
        move.type = INPUT_MOUSE;
        move.mi.dx = dx;
        move.mi.dwFlags = MOUSEEVENTF_MOVE;
        SendInput(1, &move, sizeof(move));
    };
    const HWND tip = toolTipOf(layout.form);
    const ULONGLONG rested = GetTickCount64();
    ULONGLONG deadline = rested + 8000;
    for (int step = 0; !(tip && IsWindowVisible(tip)) && GetTickCount64() < deadline; ++step) {
        if (step % 30 == 0)
            rest(step % 60 == 0 ? 1 : -1);
        runFor(50);
    }
    const bool shown = tip && IsWindowVisible(tip);
    if (shown)
        std::printf("  say1's hint shown %u ms after the pointer came to rest\n",
                    static_cast<unsigned>(GetTickCount64() - rested));
    POINT cursor{};
    GetCursorPos(&cursor);
    const auto who = [&](HWND hwnd) {
        if (hwnd && hwnd == layout.form)
            return std::string("the form");
        if (hwnd && hwnd == tip)
            return std::string("the tooltip");
        std::string name = nameOf(controls, hwnd);
        if (name == "another window") {
            wchar_t className[64] = {};
            GetClassNameW(hwnd, className, 64);
            const Rect at = placeIn(hwnd, nullptr);
            name += " (" + narrow(className) + " \"" + textOf(hwnd) + "\" at " + std::to_string(at.x) + "," +
                    std::to_string(at.y) + " " + std::to_string(at.width) + "x" + std::to_string(at.height) +
                    (GetAncestor(hwnd, GA_ROOT) == layout.form ? ", in the form)" : ", another top-level's)");
        }
        return name;
    };
    TOOLINFOW current{};
    current.cbSize = sizeof(current);
    const bool hasCurrent =
        tip && SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&current));
    check("say1's hint is shown while the pointer rests on it", shown,
          "no tooltip on screen; the pointer at " + std::to_string(cursor.x) + "," +
              std::to_string(cursor.y) + " (say1's middle " + std::to_string(middle.x) + "," +
              std::to_string(middle.y) + ") over " + who(WindowFromPoint(cursor)) + ", capture " +
              who(GetCapture()) + ", active " + who(GetActiveWindow()) + ", " +
              std::to_string(tip ? SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0) : 0) + " tools, " +
              (hasCurrent ? "a current tool" : "no current tool") + ", say1 " +
              (IsWindowEnabled(say1->hwnd) ? "enabled" : "disabled") + " on the " +
              (visiblePage(controls) == controls.tabs()->page(0).hwnd ? "settings" : "other") + " page");
    if (!shown)
        return;
    // Over two ticks of the clock: shown at every look, the time in it changing.
    std::vector<std::string> texts;
    int hidden = 0;
    deadline = GetTickCount64() + 2500;
    while (GetTickCount64() < deadline) {
        runFor(100);
        if (!IsWindowVisible(tip)) {
            ++hidden;
            continue;
        }
        const std::string text = textOf(tip);
        if (texts.empty() || texts.back() != text)
            texts.push_back(text);
    }
    std::string seen;
    for (const std::string& text : texts)
        seen += "\"" + text + "\" ";
    check("the hint stays shown while its time changes", hidden == 0 && texts.size() >= 2,
          std::to_string(hidden) + " looks found it gone; texts seen: " + seen);
}

// The file that draws `control` (holds its window procedure): for themed controls the
// side-by-side assembly "microsoft.windows.common-controls", version 6.
std::string controlsModule(HWND control) {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(GetWindowLongPtrW(control, GWLP_WNDPROC)), &module);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    return narrow(path);
}

bool commonControls6(HWND control) {
    std::string path = controlsModule(control);
    for (char& c : path)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return path.find("common-controls") != std::string::npos && path.find("_6.") != std::string::npos;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const UINT screen = argc > 1 ? static_cast<UINT>(_wtoi(argv[1])) : kLayoutDpi;
    probe::setDispatch(throughApplication);
    ::Application->Initialize();
    ::Application->CreateForm<TForm1>();
    auto* window = dynamic_cast<app::win32::Form1Window*>(Form1->Window());
    if (!window) {
        check("the window is built", false, "no Form1Window");
        return probe::finish();
    }
    const HWND form = window->handle();
    const Layout layout{*window, form, window->controls()};
    // As the program starts: into the tray; then opened as a double-click on its icon opens it.
    runFor(300);
    Form1->PGTrayIcon951->ShowApp();
    runFor(700);
    check("the window is shown", IsWindowVisible(form) != FALSE, "hidden");

    const UINT dpi = window->dpi();
    const HWND say1 = layout.controls.find("say1")->hwnd;
    std::printf("density %u dpi (the screen's %u); the buttons from %s\n", dpi, screen,
                controlsModule(say1).c_str());
    check("the window's density is the screen's", dpi == screen, std::to_string(dpi));
    check("common controls 6 (themed)", commonControls6(say1), controlsModule(say1));

    RECT outer{};
    GetWindowRect(form, &outer);
    RECT client{};
    GetClientRect(form, &client);
    const Rect& formRect = kFormDescription.rect;
    std::printf("  window at %ld,%ld, client %ldx%ld\n", outer.left, outer.top, client.right, client.bottom);
    check("the window at its place",
          outer.left == scaled(formRect.x, dpi) && outer.top == scaled(formRect.y, dpi),
          std::to_string(outer.left) + "," + std::to_string(outer.top));
    check("the client area's size",
          client.right == scaled(formRect.width, dpi) && client.bottom == scaled(formRect.height, dpi),
          std::to_string(client.right) + "x" + std::to_string(client.bottom));

    checkPlaces(layout, dpi, "");
    const Picture settings = screenshot(form, L"window-" + std::to_wstring(dpi) + L".bmp");
    checkTexts(layout, dpi, settings);
    // The next-time box, empty at the start: a patch at its right, clear of its frame.
    {
        Control* edit = layout.controls.find("Edit3");
        const Rect e = placeIn(edit->hwnd, form);
        const Rect patch{e.x + e.width - scaled(14, dpi), e.y + scaled(5, dpi), scaled(10, dpi),
                         e.height - scaled(10, dpi)};
        const unsigned menu = GetSysColor(COLOR_MENU);
        const unsigned wanted = (menu & 0xFF) << 16 | (menu & 0xFF00) | (menu >> 16 & 0xFF);
        int other = 0;
        for (int y = patch.y; y < patch.y + patch.height; ++y)
            for (int x = patch.x; x < patch.x + patch.width; ++x)
                other += settings.at(x, y) != wanted ? 1 : 0;
        check("the next-time box in the menu colour", other == 0,
              std::to_string(other) + " pixels of " + describe(patch) + " in another colour");
    }
    // The about page, on screen too.
    layout.controls.tabs()->setActivePageIndex(1);
    runFor(300);
    checkTexts(layout, dpi, screenshot(form, L"window-" + std::to_wstring(dpi) + L"-about.bmp"));
    layout.controls.tabs()->setActivePageIndex(0);
    runFor(200);
    // Before the move below: after it, Wine on a loaded machine has kept finding no window of
    // the form at its place (the desktop under say1's middle) for the rest of the run.
    checkHintStays(layout);

    // A move to a monitor of another density, and back.
    for (const UINT other : {dpi == 96 ? 144u : 96u, dpi}) {
        RECT now{};
        GetWindowRect(form, &now);
        RECT suggested{now.left, now.top, now.left + scaled(formRect.width, other),
                       now.top + scaled(formRect.height, other)};
        SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(other, other), reinterpret_cast<LPARAM>(&suggested));
        runFor(200);
        const std::string when = " at " + std::to_string(other) + " dpi";
        check("the density followed" + when, window->dpi() == other, std::to_string(window->dpi()));
        checkPlaces(layout, other, when);
    }

    checkPageKeys(layout);
    return probe::finish();
}
