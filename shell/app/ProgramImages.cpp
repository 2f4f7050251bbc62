// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/ProgramImages.h"

#include <QString>

// The images live in a static library: their resource must be registered by hand.
static void registerShellResources() { Q_INIT_RESOURCE(shell); }

namespace vexo {

namespace {

// The position in this list is the image index, so the order must match the ribbon tables:
// "09-about" lands at kAboutImage, 9, and "application" at kApplicationButtonImage, 10. Inserting
// a name in the middle shifts all that follow.
constexpr const char* kImageFiles[] = {
    "00-open-pdf",     "01-remove",      "02-remove-all",    "03-start-convert",
    "04-stop-convert", "05-online-help", "06-support-email", "07-check-update",
    "08-homepage",     "09-about",       "application",
};

QIcon iconNamed(const char* name) {
    // The static's initialiser runs once, at the first icon asked for, so the resource is
    // registered before a path into it is looked up.
    static const bool registered = (registerShellResources(), true);
    (void)registered;
    return QIcon(QStringLiteral(":/vexo/icons/%1.svg").arg(QLatin1String(name)));
}

}  // namespace

std::vector<QIcon> RibbonImages() {
    std::vector<QIcon> images;
    for (const char* name : kImageFiles) images.push_back(iconNamed(name));
    return images;
}

std::vector<QIcon> PanelImages() {
    // Nine entries make index 8 valid; those not set below stay null icons.
    std::vector<QIcon> images(9);
    images[1] = iconNamed("panel-files");
    images[3] = iconNamed("panel-options");
    images[8] = iconNamed("panel-help");
    return images;
}

QIcon ApplicationIcon() { return iconNamed("application"); }

}  // namespace vexo
