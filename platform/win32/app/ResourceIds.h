// SPDX-License-Identifier: MIT
#pragma once
// Identifiers of the program's resources (resources.rc).

/// The program's icon: 16 and 32 px, 16 and 256 colours. The lowest id is the one Explorer shows
/// for the executable.
#define PELMAR_IDI_PROGRAM 1
