// SPDX-License-Identifier: MIT
#pragma once
// A single-line edit: its text and its background colour.

#include "platform/components/TObject.h"

#include <string>

/// The two background colours an edit takes: the desktop's menu colour (the "off" look) and
/// its window colour (the "on" look).
enum TColor { clMenu, clWindow };

class TEdit : public TObject {
public:
    virtual std::string Text() const = 0;
    virtual void setText(const std::string& text) = 0;

    virtual TColor Color() const = 0;
    virtual void setColor(TColor color) = 0;
};
