// SPDX-License-Identifier: GPL-3.0-or-later
// The option controls edit the options at once, by their command and update rules.
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <optional>

#include "jobs/setup/ConversionOptions.h"
#include "shell/ribbon/RibbonElements.h"
#include "shell/window/CommandIds.h"
#include "shell/window/OptionControls.h"
#include "tests/shell/ShellFixture.h"

namespace vexo::shelltest {
namespace {

// Drives the option controls as a user would and compares the fields of the session's options, the
// texts shown and the folder picker's calls. Control and options are checked in both directions: a
// choice must reach the field at once, and stored settings must show when the window starts. The
// helper emits activated itself because QComboBox sends that signal for a user's choice and not
// for setCurrentIndex; without it no command would run. One test builds its own OptionControls
// over separate options, and the last one looks at the file dialogs without showing them.
void choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// The pointer to member lets one loop check different fields: options.*field reads the one named
// in the row.
struct ComboCase {
    int id;
    int index;
    int ConversionOptions::*field;
};

TEST_F(ShellTest, EachOptionCommandWritesItsField) {
    startWindow();
    ConversionOptions& options = session->options();
    // Order matters. Mode 2 comes before mode 0, so the 0 has to overwrite something, and the last
    // row leaves the image format at 1, which the JPG checks further down start from.
    const ComboCase cases[] = {
        {32784, 2, &ConversionOptions::conversionMode},
        {32784, 0, &ConversionOptions::conversionMode},
        {32785, 17, &ConversionOptions::textEncoding},
        {32786, 7, &ConversionOptions::pageZoom},
        {32781, 3, &ConversionOptions::imageFormat},
        {32781, 1, &ConversionOptions::imageFormat},
    };
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.id);
        choose(control<QComboBox>(c.id), c.index);
        EXPECT_EQ(options.*c.field, c.index);
    }

    // Check boxes flip their field; the update rule shows it.
    const int openResult = options.openResult;
    // The expected value is worked out from the one read before, so the test holds whichever way
    // the option starts; the second click brings it back.
    control<QCheckBox>(32780)->click();
    EXPECT_EQ(options.openResult, openResult == 0 ? 1 : 0);
    EXPECT_EQ(control<QCheckBox>(32780)->isChecked(), options.openResult != 0);
    control<QCheckBox>(32780)->click();
    EXPECT_EQ(options.openResult, openResult);

    // The exact look: 1 when checked, 0 when not.
    ASSERT_EQ(options.exactLook, 0);
    control<QCheckBox>(32787)->click();
    EXPECT_EQ(options.exactLook, 1);
    EXPECT_TRUE(control<QCheckBox>(32787)->isChecked());
    control<QCheckBox>(32787)->click();
    EXPECT_EQ(options.exactLook, 0);
    EXPECT_FALSE(control<QCheckBox>(32787)->isChecked());

    // "jpg" (chosen last above) enables the JPG controls.
    ASSERT_EQ(options.imageFormat, 1);
    EXPECT_TRUE(ribbon().control(32782)->isEnabled());
    EXPECT_TRUE(ribbon().control(32783)->isEnabled());
    control<QCheckBox>(32783)->click();
    EXPECT_EQ(options.jpgGray, 1);
    EXPECT_TRUE(control<QCheckBox>(32783)->isChecked());

    // "png" disables both and keeps their values.
    choose(control<QComboBox>(32781), 2);
    // Disabling must not clear: gray scale was set to 1 under "jpg" and has to be there still when
    // the user returns to it.
    EXPECT_FALSE(ribbon().control(32782)->isEnabled());
    EXPECT_FALSE(ribbon().control(32783)->isEnabled());
    EXPECT_EQ(options.jpgGray, 1);
    EXPECT_TRUE(control<QCheckBox>(32783)->isChecked());
}

TEST_F(ShellTest, ControlsShowTheStoredOptions) {
    // The old home is destroyed before the new one is made. Assigning alone would build the new
    // one first and run the old one's destructor after it.
    home.reset();
    home = std::make_unique<TemporaryHome>();
    ::mkdir((home->configFolder() + "VexoPDF").c_str(), 0700);
    ::mkdir((home->configFolder() + "VexoPDF/Vexo PDF to Html").c_str(), 0700);
    // Written before the window starts, so that the start reads it. Two values are out of range on
    // purpose: a quality of 250 and a page zoom of 9, where the list's indexes end at 7.
    ASSERT_TRUE(testsupport::writeFile(home->settingsIni(),
                                       "[General]\nConversionMode=2\nOutputPath=1\nOpenResult=0\n"
                                       "JpgQuality=250\nJpgGray=1\nImageFormat=1\nPageZoom=9\n"
                                       "TextEncoding=5\nSavePath=/srv/out/\nExactLook=1\n"));
    startWindow();
    EXPECT_EQ(control<QComboBox>(32784)->currentIndex(), 2);
    EXPECT_EQ(control<QComboBox>(32779)->currentIndex(), 1);
    EXPECT_EQ(control<QComboBox>(32785)->currentIndex(), 5);
    EXPECT_EQ(control<QComboBox>(32786)->currentIndex(), -1);  // out of range: nothing chosen
    // Stored text is shown as it is; the limit of 100 belongs to the spin buttons.
    EXPECT_EQ(ribbon().editText(32782), "250");
    EXPECT_EQ(ribbon().editText(32776), "/srv/out/");
    EXPECT_EQ(ribbon().control(32776)->property("ribbonDescription").toString(), "/srv/out/");
    EXPECT_FALSE(control<QCheckBox>(32780)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(32783)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(32787)->isChecked());
    // The combo box can't show 9, but showing nothing must not write -1 or a default back over the
    // stored value.
    EXPECT_EQ(session->options().pageZoom, 9);  // kept as read
}

TEST_F(ShellTest, JpgQualityTakesTheLeadingNumberOfTheText) {
    startWindow();
    // Index 1 is "jpg", which enables the quality field; under "png" it would be disabled.
    choose(control<QComboBox>(32781), 1);
    auto* spin = control<RibbonSpinEdit>(32782);
    ASSERT_NE(spin, nullptr);
    QLineEdit* edit = spin->findChild<QLineEdit*>();
    // Leading spaces are skipped, a minus sign counts, and reading stops at the first character
    // that is no digit: "9x9" gives 9. Text without a leading number gives 0, and nothing is
    // clamped, so 250 and -7 are stored.
    const struct {
        const char* typed;
        int stored;
    } cases[] = {{"85", 85}, {"abc", 0}, {" 42%", 42}, {"250", 250},
                 {"-7", -7}, {"", 0},    {"9x9", 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Empties the field between cases. For the empty text no key follows, so it is this
        // deletion that must turn the -7 of the case before into 0.
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(session->options().jpgQuality, c.stored);
        EXPECT_EQ(spin->text(), QString::fromUtf8(c.typed));  // stays as typed
    }
    // The spin buttons keep to 1 to 100.
    spin->setText(QStringLiteral("100"));
    spin->stepBy(1);
    EXPECT_EQ(spin->text(), "100");
    EXPECT_EQ(session->options().jpgQuality, 100);
    spin->setText(QStringLiteral("250"));
    // The step is taken first and the result limited after: 250 - 1 = 249 becomes 100. Limiting
    // first would give 99.
    spin->stepBy(-1);
    EXPECT_EQ(spin->text(), "100");
    spin->setText(QStringLiteral("abc"));
    // "abc" counts as 0, one step down is -1, and the limit lifts that to 1.
    spin->stepBy(-1);
    EXPECT_EQ(spin->text(), "1");
    EXPECT_EQ(session->options().jpgQuality, 1);
    // Changing the quality leaves gray scale as it was.
    EXPECT_EQ(session->options().jpgGray, 0);
}

TEST_F(ShellTest, SpecificPathRunsTheFolderPicker) {
    startWindow();
    const std::string before = session->options().savePath;
    const QString target = QString::fromStdString(home->path() + "home");

    // Cancelled: savePath stays, the choice is "Specific Path" and the edit shows savePath.
    choose(control<QComboBox>(32779), 1);
    // No answer is queued yet, so the picker reports a cancel. The size is asserted before the
    // lists are indexed.
    ASSERT_EQ(filePicker.folderStarts.size(), 1);
    EXPECT_EQ(filePicker.folderStarts[0], QString::fromStdString(before));
    EXPECT_EQ(filePicker.parents[0], window.get());
    // The choice is kept even though no folder was picked.
    EXPECT_EQ(session->options().outputPathChoice, 1);
    EXPECT_EQ(session->options().savePath, before);
    EXPECT_EQ(ribbon().editText(32776), QString::fromStdString(before));

    // Chosen: savePath becomes the folder, ending with '/'.
    filePicker.folderAnswers.push_back(target);
    // The same index again must still open the picker, so a user can change the folder without
    // first choosing the other entry.
    choose(control<QComboBox>(32779), 1);
    ASSERT_EQ(filePicker.folderStarts.size(), 2);
    EXPECT_EQ(session->options().savePath, target.toStdString() + "/");
    EXPECT_EQ(ribbon().editText(32776), target + "/");

    // "Save to Source Folder" empties the edit.
    choose(control<QComboBox>(32779), 0);
    EXPECT_EQ(session->options().outputPathChoice, 0);
    EXPECT_EQ(ribbon().editText(32776), "");
    // Only the shown text goes; the folder stays stored for the next time.
    EXPECT_EQ(session->options().savePath, target.toStdString() + "/");
}

// The folder picked for "Specific Path" is kept with one trailing separator, added when the
// picker gives none; the picker starts from the kept folder. A stand-in picker answers.
TEST_F(ShellTest, APickedOutputFolderEndsWithOneSeparator) {
    startWindow();
    struct Case {
        std::optional<QString> picked;  // none: cancelled
        std::string kept;
    };
    // "/" already ends with a separator and must not become "//". A cancel keeps the folder from
    // before.
    const Case cases[] = {
        {QStringLiteral("/srv/out"), "/srv/out/"},
        {QStringLiteral("/srv/out/"), "/srv/out/"},
        {QStringLiteral("/"), "/"},
        {std::nullopt, "/before/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked.value_or("(cancelled)").toStdString());
        ConversionOptions options;
        options.savePath = "/before/";
        QStringList starts;
        // The picker is passed in as a function, so each case answers with its own folder and
        // notes where it was asked to start. It captures by reference, which holds because
        // controls ends with the loop's turn.
        OptionControls controls(ribbon(), options, [&](const QString& start) {
            starts << start;
            return c.picked;
        });
        ribbon().setComboIndex(command::kOutputPath, 1);
        // Called directly, so that this object with its local options handles the command; the
        // combo index has to be set first, as the command acts on it.
        controls.onCommand(command::kOutputPath);
        // Comparing the whole list also shows that the picker ran exactly once.
        EXPECT_EQ(starts, QStringList{"/before/"});
        EXPECT_EQ(options.outputPathChoice, 1);
        EXPECT_EQ(options.savePath, c.kept);
        EXPECT_EQ(ribbon().editText(command::kOutputFolderEdit).toStdString(), c.kept);
    }
}

// The window's own picker shows these dialogs; they are looked at as set up, not shown.
TEST(FileDialogs, AreSetUpForTheirUse) {
    testsupport::TempDir dir;
    const QString start = QString::fromStdString(dir.path());
    const std::unique_ptr<QFileDialog> folder = MakeFolderPicker(nullptr, start);
    EXPECT_EQ(folder->windowTitle(), "Please Pick a Folder");
    EXPECT_EQ(folder->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(folder->testOption(QFileDialog::ShowDirsOnly));
    // Both sides go through QDir, so a trailing slash in the start path makes no difference.
    EXPECT_EQ(folder->directory().absolutePath(), QDir(start).absolutePath());

    const std::unique_ptr<QFileDialog> open = MakeOpenDialog(nullptr);
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(open->nameFilters(), QStringList({"PDF File (*.pdf)", "All Files (*)"}));
    EXPECT_EQ(open->defaultSuffix(), "pdf");
    // A picked link keeps its own path instead of turning into its target's.
    EXPECT_TRUE(open->testOption(QFileDialog::DontResolveSymlinks));
}

}  // namespace
}  // namespace vexo::shelltest
