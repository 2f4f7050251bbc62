// SPDX-License-Identifier: GPL-3.0-or-later
// Process-wide settings of the HTML device, written by the worker before it makes a device.
#pragma once

#include <string>

namespace vexo {

enum class HtmlOutputMode { Frame = 0, HtmlByPage = 1, SingleDocument = 2 };

// How a page shows its text. Layout: the text rebuilt as positioned, styled lines over a
// background without text. Exact: the background shows the page with its text, and the
// page's words lie over it invisibly, to be selected, found and copied.
enum class HtmlLook { Layout = 0, Exact = 1 };

struct HtmlDeviceSettings {
    HtmlOutputMode outputMode = HtmlOutputMode::Frame;
    HtmlLook look = HtmlLook::Layout;
    // Family for fonts outside the standard table, and the name of fonts without one.
    std::string defaultFamily = "Times";
};

// The process-wide settings.
HtmlDeviceSettings& htmlDeviceSettings();

}  // namespace vexo
