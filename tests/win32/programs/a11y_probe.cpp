// SPDX-License-Identifier: MIT
// What a screen reader meets while the clock speaks: presses the running program's say1 (posted,
// as a click arrives) and, every 50 ms until the phrase has ended, asks its window and say1 for
// their accessible objects (WM_GETOBJECT, as UI Automation and MSAA clients do) and reads say1's
// name as the MSAA proxy does (its text), each timed. The phrase is the time say1 is disabled
// (the program disables it while each clip plays): between two clips it is enabled again for the
// moment it takes to start the next one, so the phrase has ended only once say1 has stayed
// enabled for kSettleMs. Each such moment that is seen is timed.
//
// Meanwhile what the program must not do until the phrase has ended is watched too: its caption
// (the clock's tick) stays as it was, and a click posted to CheckBox3 during the phrase is not
// acted on before the phrase ends, and is then.
//
// Prints each read ("read AT_MS WAIT_MS during|idle"), then "phrase MS ms, N reads during it,
// U unanswered, longest wait MS ms", "moments between clips: N seen, longest MS ms", "captions
// during the phrase: N", "CheckBox3 during: ..., after: ..."; exit status 1 when the phrase never began or
// never ended, 2 when no window of the program is shown.
#include "platform/win32/text/Utf16.h"

#include <windows.h>
// These need windows.h before them.
#include <cstdio>
#include <initializer_list>
#include <oleacc.h>
#include <set>
#include <string>

namespace {

// The moment between two clips has measured 2 to 7 ms under Wine (the button repainted enabled,
// then disabled); a clip of a phrase is 600 ms here.
constexpr double kSettleMs = 300;

// The control of `form` whose text is `text` (UTF-8).
HWND findControl(HWND form, const std::string& text) {
    struct Search {
        std::string text;
        HWND found = nullptr;
    } search{text};
    EnumChildWindows(
        form,
        [](HWND child, LPARAM out) -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(out);
            wchar_t now[64] = {};
            GetWindowTextW(child, now, 64);
            if (platform::win32::narrow(now) == wanted.text) {
                wanted.found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string captionOf(HWND window) {
    wchar_t text[128] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 128, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &length);
    return platform::win32::narrow(text);
}

bool checkedNow(HWND box) {
    DWORD_PTR state = 0;
    SendMessageTimeoutW(box, BM_GETCHECK, 0, 0, SMTO_NORMAL, 5000, &state);
    return state == BST_CHECKED;
}

double nowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Watches `button`, seen enabled at `since`, closely for kSettleMs: how long it stayed enabled
// before it was disabled again, or a negative figure when it stayed enabled throughout.
double enabledFor(HWND button, double since) {
    for (;;) {
        // Read before the look, so that a probe held up past kSettleMs still looks once more.
        const double elapsed = nowMs() - since;
        if (!IsWindowEnabled(button))
            return elapsed;
        if (elapsed >= kSettleMs)
            return -1;
        Sleep(1);
    }
}

// One read as a screen reader makes it: the accessible object of the window and of say1
// (WM_GETOBJECT, what UI Automation and MSAA ask first), then say1's name as the standard MSAA
// proxy reads it (its text). Each is a message sent to the program's thread; false when one
// was not answered within 5 s. (Wine's oleacc makes no proxy here, E_NOINTERFACE, so the probe
// sends the proxy's messages itself.)
bool read(HWND form, HWND say1) {
    DWORD_PTR result = 0;
    for (HWND window : {form, say1})
        if (!SendMessageTimeoutW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT), SMTO_NORMAL,
                                 5000, &result))
            return false;
    wchar_t name[64] = {};
    return SendMessageTimeoutW(say1, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(name), SMTO_NORMAL, 5000,
                               &result) &&
           result > 0;
}

} // namespace

int wmain() {
    HWND form = nullptr;
    while ((form = FindWindowExW(nullptr, form, L"PelmarClockForm1", nullptr)) != nullptr)
        if (IsWindowVisible(form))
            break;
    HWND say1 = form ? findControl(form, "\"Сказать\"") : nullptr;
    HWND hourly = form ? findControl(form, "Проговаривать каждый час") : nullptr;
    if (!say1 || !hourly) {
        std::printf("no window of the program is shown\n");
        return 2;
    }
    // Idle first, for comparison; then the phrase.
    double idleLongest = 0;
    int idleReads = 0;
    for (int i = 0; i < 10; ++i) {
        const double start = nowMs();
        read(form, say1);
        idleLongest = std::max(idleLongest, nowMs() - start);
        ++idleReads;
        Sleep(50);
    }
    const double t0 = nowMs();
    PostMessageW(say1, BM_CLICK, 0, 0);
    bool began = false, ended = false;
    double phraseStart = 0, phraseEnd = 0, longest = 0, longestMoment = 0;
    int reads = 0, unanswered = 0, moments = 0;
    std::set<std::string> captions;
    bool clickPosted = false, actedOnDuring = false;
    const bool checkedBefore = checkedNow(hourly);
    while (nowMs() - t0 < 20000) {
        bool speaking = !IsWindowEnabled(say1);
        if (speaking && !began) {
            began = true;
            phraseStart = nowMs();
        }
        if (!speaking && began) {
            const double seen = nowMs();
            const double moment = enabledFor(say1, seen);
            if (moment < 0) {
                ended = true;
                phraseEnd = seen;
                break;
            }
            ++moments;
            longestMoment = std::max(longestMoment, moment);
            std::printf("between clips %.0f, enabled for %.1f ms at least\n", seen - t0, moment);
            speaking = true;
        }
        const double start = nowMs();
        const bool answered = read(form, say1);
        const double wait = nowMs() - start;
        std::printf("read %.0f %.1f %s%s\n", start - t0, wait, speaking ? "during" : "idle",
                    answered ? "" : " (no answer)");
        if (speaking) {
            longest = std::max(longest, wait);
            ++reads;
            unanswered += answered ? 0 : 1;
            const std::string caption = captionOf(form);
            const bool changed = clickPosted && checkedNow(hourly) != checkedBefore;
            // These count for the phrase only when say1 is still disabled after them: the phrase
            // may have ended while they were read, and the tick and the waiting click come at once
            // then.
            if (!IsWindowEnabled(say1)) {
                captions.insert(caption);
                if (changed && !actedOnDuring)
                    std::printf("CheckBox3 changed %.0f\n", nowMs() - t0);
                actedOnDuring = actedOnDuring || changed;
            }
            if (!clickPosted) {
                clickPosted = PostMessageW(hourly, BM_CLICK, 0, 0) != FALSE;
                std::printf("CheckBox3 clicked %.0f\n", nowMs() - t0);
            }
        }
        Sleep(50);
    }
    std::printf("idle: %d reads, longest wait %.1f ms\n", idleReads, idleLongest);
    if (!began || !ended) {
        std::printf("the phrase %s\n", began ? "never ended" : "never began");
        return 1;
    }
    std::printf("phrase %.0f ms, %d reads during it, %d unanswered, longest wait %.1f ms\n",
                phraseEnd - phraseStart, reads, unanswered, longest);
    std::printf("moments between clips: %d seen, longest %.1f ms\n", moments, longestMoment);
    std::printf("captions during the phrase: %zu\n", captions.size());
    // Once the loop runs again, the click waiting in the queue is acted on.
    bool actedOnAfter = false;
    for (int i = 0; i < 40 && !actedOnAfter; ++i, Sleep(50))
        actedOnAfter = checkedNow(hourly) != checkedBefore;
    std::printf("CheckBox3 during: %s, after: %s\n", actedOnDuring ? "clicked" : "as it was",
                actedOnAfter ? "clicked" : "as it was");
    // As it was before.
    if (actedOnAfter)
        PostMessageW(hourly, BM_CLICK, 0, 0);
    std::fflush(stdout);
    return 0;
}
