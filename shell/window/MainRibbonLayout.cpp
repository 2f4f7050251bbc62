// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window/MainRibbonLayout.h"

#include <span>

#include "jobs/setup/OptionValues.h"
#include "shell/app/Looks.h"
#include "shell/app/ProgramImages.h"
#include "shell/window/CommandIds.h"

namespace vexo {

namespace {

using Kind = RibbonElementKind;

// Describes the ribbon as plain data, without touching a widget. Small helpers each fill one
// RibbonElementDef, and build() puts these into panels and categories beside the application menu,
// the style menu and the prompts. MainWindow::buildRibbon() hands the finished tables to the
// ribbon, and the ids in them are the ones MainWindow::runCommand() dispatches on.
// TheMainRibbonLayout() builds the tables on its first call and returns the same object
// afterwards.
QStringList labelsOf(std::span<const OptionChoice> choices) {
    QStringList labels;
    for (const OptionChoice& choice : choices) labels << QString::fromUtf8(choice.label);
    return labels;
}

// Fields not set here keep the defaults of RibbonElementDef, and the same goes for the helpers
// below.
RibbonElementDef button(int id, const char* label, int image, const char* keyTip) {
    RibbonElementDef def;
    def.kind = Kind::LargeButton;
    def.id = id;
    def.label = QString::fromUtf8(label);
    def.image = image;
    def.keyTip = QString::fromUtf8(keyTip);
    return def;
}

RibbonElementDef checkBox(int id, const char* label, const char* keyTip) {
    RibbonElementDef def;
    def.kind = Kind::CheckBox;
    def.id = id;
    def.label = QString::fromUtf8(label);
    def.keyTip = QString::fromUtf8(keyTip);
    return def;
}

// The order of the items carries meaning: OptionControls stores the selected position itself as
// the option's value. It treats position 1 of the output paths as the specific folder and position
// 1 of the image formats as JPG, so reordering a choice list changes what stored options mean.
RibbonElementDef comboBox(int id, const char* label, int width, const char* keyTip,
                          std::span<const OptionChoice> items, bool resizable = false) {
    RibbonElementDef def;
    def.kind = Kind::ComboBox;
    def.id = id;
    def.label = QString::fromUtf8(label);
    def.width = width;
    def.keyTip = QString::fromUtf8(keyTip);
    def.items = labelsOf(items);
    def.resizableDropDown = resizable;
    return def;
}

// A default-constructed definition is the separator, so this relies on the default kind in
// RibbonElementDef.
RibbonElementDef separator() { return {}; }

MainRibbonLayout build() {
    using namespace command;
    MainRibbonLayout layout;

    RibbonApplicationMenuDef& menu = layout.applicationMenu;
    menu.image = kApplicationButtonImage;
    menu.keyTip = QStringLiteral("f");
    menu.toolTip = QStringLiteral("Vexo PDF to Html");
    // These entries reuse the ids of the ribbon buttons, so both routes end in the same branch of
    // MainWindow::runCommand().
    menu.items = {{kFileOpen, QStringLiteral("Open PDF"), 0, QStringLiteral("O")},
                  {kFileConvertStart, QStringLiteral("Start Convert"), 3, QStringLiteral("S")},
                  {kAppAbout, QStringLiteral("About"), kAboutImage, QStringLiteral("A")}};
    menu.recentFilesCaption = QStringLiteral("Recent Files");
    menu.recentFilesWidth = 100;
    // Recent files get consecutive ids from here on. MainWindow subtracts the first id to find the
    // list index: 57618 - 57616 = 2, the third file.
    menu.firstRecentFileId = kFirstRecentFile;
    menu.recentFileIdCount = kRecentFileCount;
    menu.bottomItems = {{kAppExit, QStringLiteral("Exit"), 2, QString()}};

    // Built by hand because no helper sets readOnly. The user can't type a folder here;
    // OptionControls::showSavePath() fills in the text.
    RibbonElementDef outputFolder;
    outputFolder.kind = Kind::Edit;
    outputFolder.id = kOutputFolderEdit;
    outputFolder.width = 207;
    outputFolder.readOnly = true;

    RibbonElementDef jpgQuality;
    jpgQuality.kind = Kind::SpinEdit;
    jpgQuality.id = kJpgQuality;
    jpgQuality.label = QStringLiteral("JPG Quality(%):");
    jpgQuality.width = 40;
    jpgQuality.keyTip = QStringLiteral("Q");
    // The prompt for kJpgQuality below states the same range in words, so change the two together.
    jpgQuality.spinMinimum = 1;
    jpgQuality.spinMaximum = 100;

    // Key tips are distinct within a category: O, R, A and S in the first panel, then E, P, M, T,
    // Z, F, Q, G and L in the second. Help may use O, A and E again because it is a category of
    // its own.
    RibbonCategoryDef home{QStringLiteral("Home"), QStringLiteral("H"), {}};
    home.panels.push_back(
        {QStringLiteral("Home"),
         1,
         {button(kFileOpen, "Open PDF", 0, "O"), separator(), button(kFileRemove, "Remove", 1, "R"),
          button(kFileRemoveAll, "Remove All", 2, "A"), separator(),
          button(kFileConvertStart, "Start Convert", 3, "S")}});
    // The elements stand in the order given here, with separators between the groups: output
    // folder, document options, image options and Exact Look. The combo for the text encoding is
    // the one that asks for a resizable drop-down.
    home.panels.push_back(
        {QStringLiteral("Options"),
         3,
         {checkBox(kOpenResult, "Open Result", "E"),
          comboBox(kOutputPath, "Output Path: ", 120, "P", OutputPathChoices()), outputFolder,
          separator(), comboBox(kOutputMode, "Output Mode: ", 101, "M", OutputModeChoices()),
          comboBox(kTextEncoding, "Text Encoding: ", 100, "T", TextEncodingChoices(), true),
          comboBox(kPageZoom, "Page Zoom: ", 115, "Z", PageZoomChoices()), separator(),
          comboBox(kImageFormat, "Image Format: ", 27, "F", ImageFormatChoices()), jpgQuality,
          checkBox(kJpgGray, "JPG Gray Scale", "G"), separator(),
          checkBox(kExactLook, "Exact Look", "L")}});
    // buildRibbon() adds the categories in the order of this vector, so Home comes before Help.
    layout.categories.push_back(home);

    RibbonCategoryDef help{QStringLiteral("Help"), QStringLiteral("E"), {}};
    help.panels.push_back(
        {QStringLiteral("Help"),
         8,
         {button(kOnlineHelp, "Online Help", 5, "O"),
          button(kSupportEmail, "Support Email", 6, "E"),
          button(kCheckUpdate, "Check Update", 7, "C"), button(kHomepage, "Homepage", 8, "H"),
          separator(), button(kAppAbout, "About", kAboutImage, "A")}});
    layout.categories.push_back(help);

    layout.styleMenu.id = kStyleMenu;
    layout.styleMenu.label = QStringLiteral("Style");
    layout.styleMenu.keyTip = QStringLiteral("S");
    // The entry ids are the look ids themselves, which runCommand() recognizes by their range. The
    // button's own id, 105, lies outside 205 to 219 and so is never taken for a look.
    for (int id : StyleMenuLooks()) layout.styleMenu.entries.push_back({id, LookMenuText(id)});

    // Keyed by command id, so an element and a menu entry with the same id share one text. The
    // folder edit's prompt is set anew by OptionControls::showSavePath() once the options are
    // shown.
    layout.prompts = {
        {kFileRemove, QStringLiteral("Remove PDF File from List\nRemove")},
        {kFileRemoveAll, QStringLiteral("Remove All PDF Files from List\nRemove All")},
        {kFileConvertStart, QStringLiteral("Start Convert PDF to Html\nStart Convert")},
        {kFileConvertStop, QStringLiteral("Stop Convert PDF to Html\nStop Convert")},
        {kOutputFolderEdit, QStringLiteral("Show the Output File Path\nOutput Path")},
        {kOutputPath, QStringLiteral("Set the Output File Path\nOutput Path")},
        {kOpenResult, QStringLiteral("Open the Result File or Folder\nOpen Result")},
        {kImageFormat, QStringLiteral("Set the Output File Image Format\nImage Format")},
        {kJpgQuality, QStringLiteral("Set the Output JPG File Quality(1% - 100%)\nJPG Quality")},
        {kJpgGray, QStringLiteral("JPG Gray Scale Mode\nJPG Gray Scale")},
        {kOutputMode, QStringLiteral("Set the Output File Mode\nOutput Mode")},
        {kTextEncoding, QStringLiteral("Set the Text Encoding\nText Encoding")},
        {kPageZoom, QStringLiteral("Set the Output File Zoom Rate\nZoom Rate")},
        {kExactLook,
         QStringLiteral("Output Pages That Look like the PDF, Their Text Still Selectable\n"
                        "Exact Look")},
        {kOnlineHelp, QStringLiteral("Online Help for Vexo PDF to Html\nOnline Help")},
        {kSupportEmail, QStringLiteral("Write a Technical Support Email\nSupport Email")},
        {kCheckUpdate, QStringLiteral("Check the Web for Updates\nCheck Update")},
        {kHomepage, QStringLiteral("Visit Our Homepage\nHomepage")},
        {kFileOpen, QStringLiteral("Open Existing PDF Files\nOpen PDF")},
        {kAppExit, QStringLiteral("Quit the Application\nExit")},
        {kAppAbout,
         QStringLiteral("Display program information, version number and copyright\nAbout")},
        {kStyleMenu, QStringLiteral("Choose one of themes\nModify Visual Style")},
    };
    return layout;
}

}  // namespace

const MainRibbonLayout& TheMainRibbonLayout() {
    // Initialized once, on the first call, even if several threads call at the same time. The
    // returned reference stays valid until the program's static objects are destroyed.
    static const MainRibbonLayout kLayout = build();
    return kLayout;
}

QString ReadyText() { return QStringLiteral("Ready"); }

}  // namespace vexo
