#include "engine/HtmlDeviceSettings.h"

namespace vexo {

HtmlDeviceSettings& htmlDeviceSettings() {
    static HtmlDeviceSettings settings;
    return settings;
}

}  // namespace vexo
