// Process-wide settings of the HTML device, written by the worker before it makes a device.
#pragma once

#include <string>

namespace vexo {

enum class HtmlOutputMode { Frame = 0, HtmlByPage = 1, SingleDocument = 2 };

struct HtmlDeviceSettings {
    HtmlOutputMode outputMode = HtmlOutputMode::Frame;
    // Family for fonts outside the standard table, and the name of fonts without one.
    std::string defaultFamily = "Times";
};

// The process-wide settings.
HtmlDeviceSettings& htmlDeviceSettings();

}  // namespace vexo
