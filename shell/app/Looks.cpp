// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/Looks.h"

#include <QColor>

namespace vexo {

namespace {

// The colours a look hands to makePalette(). They are filled in by position, so light() and
// office2007Black() must follow the order of these fields: two swapped colours would still compile
// and only show on screen.
struct PaletteColours {
    QColor window, windowText, base, alternateBase, text, button, buttonText, highlight,
        highlightedText, light, mid, dark, toolTip, toolTipText, disabledText;
};

// Gives the three colour groups the same colours first, then changes the disabled group where it
// has to differ.
QPalette makePalette(const PaletteColours& c) {
    // Derives a whole palette from two colours, so a role not set below, such as LinkVisited,
    // still has a fitting value.
    QPalette palette(c.button, c.window);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, c.window);
        palette.setColor(group, QPalette::WindowText, c.windowText);
        palette.setColor(group, QPalette::Base, c.base);
        palette.setColor(group, QPalette::AlternateBase, c.alternateBase);
        palette.setColor(group, QPalette::Text, c.text);
        palette.setColor(group, QPalette::Button, c.button);
        palette.setColor(group, QPalette::ButtonText, c.buttonText);
        palette.setColor(group, QPalette::Highlight, c.highlight);
        palette.setColor(group, QPalette::HighlightedText, c.highlightedText);
        palette.setColor(group, QPalette::Light, c.light);
        // Derived instead of listed: a button whose brightest channel is 212 gets a midlight of
        // about 233.
        palette.setColor(group, QPalette::Midlight, c.button.lighter(110));
        palette.setColor(group, QPalette::Mid, c.mid);
        palette.setColor(group, QPalette::Dark, c.dark);
        // darker(160) divides the brightness by 1.6, so a line colour of grey 128 gives a shadow
        // of grey 80.
        palette.setColor(group, QPalette::Shadow, c.dark.darker(160));
        palette.setColor(group, QPalette::ToolTipBase, c.toolTip);
        palette.setColor(group, QPalette::ToolTipText, c.toolTipText);
        palette.setColor(group, QPalette::PlaceholderText, c.disabledText);
        palette.setColor(group, QPalette::BrightText, Qt::white);
        palette.setColor(group, QPalette::Link, c.highlight);
    }
    // Has to follow the loop, which also writes the disabled group: done earlier, the greyed text
    // would be overwritten and disabled items would look enabled.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, c.disabledText);
    // Disabled input fields take the window's colour, so they blend into it instead of showing the
    // base colour of a field that can be edited.
    palette.setColor(QPalette::Disabled, QPalette::Base, c.window);
    return palette;
}

// The light looks share most roles; they differ in window, button, highlight and lines.
PaletteColours light(QColor window, QColor button, QColor highlight, QColor highlightedText,
                     QColor dark) {
    // In the field order of PaletteColours. Two shades are computed: for a window whose brightest
    // channel is 212 the alternate rows get about 225, and for lines of grey 128 the mid tone is
    // about 166.
    return {window,
            Qt::black,
            Qt::white,
            window.lighter(106),
            Qt::black,
            button,
            Qt::black,
            highlight,
            highlightedText,
            Qt::white,
            dark.lighter(130),
            dark,
            QColor(255, 255, 225),
            Qt::black,
            QColor(128, 128, 128)};
}

// One grey serves as both window and button, so only the edges set buttons apart. This is the one
// look that names Qt's "Windows" style; the others name "Fusion".
Look windows2000() {
    const QColor face(212, 208, 200);
    return {QStringLiteral("Windows"),
            makePalette(light(face, face, QColor(10, 36, 106), Qt::white, QColor(128, 128, 128))),
            {face, Qt::black, face, face, QColor(128, 128, 128), Qt::black, QColor(192, 192, 192),
             QColor(230, 228, 222), QColor(10, 36, 106), QColor(255, 255, 225), Qt::black}};
}

// The highlight is pale, so black is passed for the text on it; white would be hard to read. Looks
// with a darker highlight, such as windowsXp(), pass white.
Look officeXp() {
    return {
        QStringLiteral("Fusion"),
        makePalette(light(QColor(238, 237, 229), QColor(246, 245, 240), QColor(182, 189, 210),
                          Qt::black, QColor(128, 128, 128))),
        {QColor(219, 216, 209), QColor(30, 30, 30), QColor(250, 249, 245), QColor(236, 233, 224),
         QColor(166, 162, 152), QColor(30, 30, 30), QColor(222, 219, 210), Qt::white,
         QColor(10, 36, 106), QColor(255, 255, 225), Qt::black}};
}

// The button colour is lighter than the window's here, so buttons stand out by their face as well
// as by their edges.
Look windowsXp() {
    return {QStringLiteral("Fusion"),
            makePalette(light(QColor(236, 233, 216), QColor(244, 243, 238), QColor(49, 106, 197),
                              Qt::white, QColor(172, 168, 153))),
            {QColor(0, 84, 227), Qt::white, QColor(252, 252, 249), QColor(231, 228, 211),
             QColor(0, 60, 170), QColor(10, 36, 106), QColor(214, 223, 247), QColor(255, 255, 255),
             QColor(60, 154, 60), QColor(255, 255, 225), Qt::black}};
}

// Selections are pale orange against blue surfaces, again with black text on them.
Look office2003() {
    return {QStringLiteral("Fusion"),
            makePalette(light(QColor(214, 229, 249), QColor(227, 239, 255), QColor(255, 210, 140),
                              Qt::black, QColor(59, 97, 156))),
            {QColor(158, 190, 245), QColor(0, 21, 110), QColor(221, 236, 254),
             QColor(129, 169, 226), QColor(59, 97, 156), QColor(0, 21, 110), QColor(196, 218, 250),
             QColor(246, 250, 255), QColor(59, 97, 156), QColor(255, 255, 225), Qt::black}};
}

Look visualStudio2005() {
    // Warm khaki bars with an orange selection.
    return {
        QStringLiteral("Fusion"),
        makePalette(light(QColor(240, 236, 222), QColor(250, 248, 240), QColor(255, 200, 110),
                          Qt::black, QColor(150, 140, 110))),
        {QColor(189, 176, 140), QColor(40, 34, 20), QColor(252, 250, 242), QColor(229, 223, 203),
         QColor(160, 148, 112), QColor(70, 58, 30), QColor(216, 205, 172), QColor(255, 252, 244),
         QColor(196, 98, 16), QColor(255, 255, 225), Qt::black}};
}

Look visualStudio2008() {
    // A slate tab row, a violet application button.
    return {
        QStringLiteral("Fusion"),
        makePalette(light(QColor(217, 222, 232), QColor(236, 239, 245), QColor(51, 153, 255),
                          Qt::white, QColor(133, 145, 162))),
        {QColor(96, 112, 148), Qt::white, QColor(236, 239, 246), QColor(205, 214, 230),
         QColor(120, 134, 165), QColor(30, 40, 70), QColor(180, 192, 214), QColor(250, 251, 253),
         QColor(104, 63, 150), QColor(255, 255, 225), Qt::black}};
}

// Also the fallback of office2007(): it is returned for 215 and for an id that function does not
// know.
Look office2007Blue() {
    return {
        QStringLiteral("Fusion"),
        makePalette(light(QColor(223, 233, 245), QColor(234, 241, 250), QColor(61, 123, 199),
                          Qt::white, QColor(141, 178, 227))),
        {QColor(191, 219, 255), QColor(21, 66, 139), QColor(219, 231, 245), QColor(193, 216, 240),
         QColor(141, 178, 227), QColor(21, 66, 139), QColor(194, 217, 241), QColor(235, 243, 254),
         QColor(215, 130, 40), QColor(255, 255, 225), Qt::black}};
}

Look office2007Black() {
    // Filled in directly because light() fixes black text on a white base. Here text of grey 232
    // stands on a base of grey 30, and disabled text of grey 125 lies between the two, so it stays
    // readable but dimmed.
    PaletteColours dark{QColor(45, 45, 48),
                        QColor(232, 232, 232),
                        QColor(30, 30, 30),
                        QColor(42, 42, 44),
                        QColor(232, 232, 232),
                        QColor(60, 60, 62),
                        QColor(240, 240, 240),
                        QColor(106, 140, 184),
                        Qt::white,
                        QColor(90, 90, 92),
                        QColor(42, 42, 44),
                        QColor(20, 20, 20),
                        QColor(69, 69, 72),
                        Qt::white,
                        QColor(125, 125, 125)};
    return {QStringLiteral("Fusion"),
            makePalette(dark),
            {QColor(17, 17, 17), QColor(232, 232, 232), QColor(83, 83, 83), QColor(58, 58, 58),
             QColor(110, 110, 110), QColor(232, 232, 232), QColor(40, 40, 40), QColor(91, 91, 91),
             QColor(224, 138, 30), QColor(245, 245, 245), Qt::black}};
}

Look office2007Silver() {
    return {
        QStringLiteral("Fusion"),
        makePalette(light(QColor(233, 235, 239), QColor(242, 243, 246), QColor(125, 147, 173),
                          Qt::white, QColor(169, 174, 182))),
        {QColor(213, 216, 222), QColor(76, 83, 92), QColor(244, 245, 247), QColor(221, 224, 229),
         QColor(169, 174, 182), QColor(76, 83, 92), QColor(208, 212, 218), QColor(250, 251, 252),
         QColor(110, 122, 138), QColor(255, 255, 225), Qt::black}};
}

Look office2007Aqua() {
    return {
        QStringLiteral("Fusion"),
        makePalette(light(QColor(218, 236, 242), QColor(230, 244, 248), QColor(0, 150, 180),
                          Qt::white, QColor(110, 170, 190))),
        {QColor(140, 200, 220), QColor(10, 60, 80), QColor(222, 240, 246), QColor(190, 222, 233),
         QColor(110, 170, 190), QColor(10, 60, 80), QColor(176, 216, 230), QColor(240, 250, 253),
         QColor(0, 128, 160), QColor(255, 255, 225), Qt::black}};
}

// Expects one of 215 to 218. Blue has no case of its own, so a new colour added to lookFor() but
// not here would silently come out blue.
Look office2007(int colour) {
    switch (colour) {
        case 216:
            return office2007Black();
        case 217:
            return office2007Silver();
        case 218:
            return office2007Aqua();
        default:
            return office2007Blue();
    }
}

}  // namespace

// The ids offered in the style menu, in this order. An id added here also needs a text in
// LookMenuText() and a case in lookFor(). Those two know 205 to 210 as well, which are not part of
// this list.
std::vector<int> StyleMenuLooks() { return {215, 216, 217, 218}; }

// The ampersand marks the key that picks the entry in an open menu. The texts for 215 to 218 use
// B, L, S and A, so none clash; a further entry needs a letter of its own. An unknown id gives an
// empty string.
QString LookMenuText(int lookId) {
    switch (lookId) {
        case 205:
            return QStringLiteral("Windows &2000");
        case 206:
            return QStringLiteral("Office &XP");
        case 207:
            return QStringLiteral("&Windows XP");
        case 208:
            return QStringLiteral("Office 200&3");
        case 209:
            return QStringLiteral("Visual Studio 200&5");
        case 210:
            return QStringLiteral("Visual Studio 200&8");
        case 215:
            return QStringLiteral("&Blue Style");
        case 216:
            return QStringLiteral("B&lack Style");
        case 217:
            return QStringLiteral("&Silver Style");
        case 218:
            return QStringLiteral("&Aqua Style");
        default:
            return {};
    }
}

// Builds the look afresh at each call. It is more than a lookup: asking for 215 to 218 also
// changes the table's remembered colour, so the result for an unknown id depends on earlier calls.
Look LookTable::lookFor(int lookId) {
    switch (lookId) {
        case 205:
            return windows2000();
        case 206:
            return officeXp();
        case 207:
            return windowsXp();
        case 208:
            return office2003();
        case 209:
            return visualStudio2005();
        case 210:
            return visualStudio2008();
        case 215:
        case 216:
        case 217:
        case 218:
            // Only these four ids are remembered; 205 to 210 leave the stored colour alone.
            office2007Colour_ = lookId;
            return office2007(lookId);
        default:
            // An unknown id gets the colour last asked for: after 217 and then 205, an id of 300
            // gives the silver look.
            return office2007(office2007Colour_);
    }
}

}  // namespace vexo
