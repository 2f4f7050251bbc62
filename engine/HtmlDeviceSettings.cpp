// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HtmlDeviceSettings.h"

namespace vexo {

// Builds the single instance on first call; callers share and change it.
HtmlDeviceSettings& htmlDeviceSettings() {
    static HtmlDeviceSettings settings;
    return settings;
}

}  // namespace vexo
