// SPDX-License-Identifier: MIT
#pragma once
// Showing in Edit3 when the next every-N-minutes announcement falls.

/// Off (CheckBox1 unticked): empty, menu colour. On: now + N as clock text, window colour.
void ShowNextTime();
