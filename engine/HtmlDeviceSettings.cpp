#include "engine/HtmlDeviceSettings.h"

HtmlDeviceSettings& htmlDeviceSettings() {
    static HtmlDeviceSettings settings;
    return settings;
}
