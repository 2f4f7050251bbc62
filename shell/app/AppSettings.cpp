// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/AppSettings.h"

#include <QUrl>

#include "jobs/setup/ProgramFolders.h"
#include "process/ChildMemoryLimit.h"
#include "process/ConversionBatch.h"
#include "shell/app/Looks.h"

namespace vexo {

namespace {

constexpr const char* kLookKey = "ApplicationLook";
constexpr const char* kRecentGroup = "Recent File List";
constexpr const char* kGeometryKey = "Window/Geometry";
constexpr const char* kNormalRectKey = "Window/NormalRect";
constexpr const char* kMaximizedKey = "Window/Maximized";
constexpr const char* kMemoryLimitKey = "Conversion/MemoryLimitMB";
// Without a group before a slash, a key lands in the [General] section of the INI file, which is
// where someone editing this limit by hand has to put it.
constexpr const char* kNoProgressKey = "NoProgressTimeout";

// Where the settings of the organisation's applications sit: the folder that holds
// "VexoPDF/Vexo PDF to Html/" (the data folder) gets "Vexo PDF to Html.conf" beside it.
QString settingsFileFor(const ProgramFolders& folders) {
    // The trailing slashes must go first: "/c/Html/" has to become "/c/Html.conf", while
    // "/c/Html/.conf" would be a hidden file inside the data folder.
    QString data = QString::fromStdString(folders.dataFolder);
    while (data.endsWith(QLatin1Char('/'))) data.chop(1);
    return data + QStringLiteral(".conf");
}

}  // namespace

AppSettings::AppSettings(const ProgramFolders& folders)
    : fileName_(settingsFileFor(folders)),
      settings_(std::make_unique<QSettings>(fileName_, QSettings::IniFormat)) {}

AppSettings::~AppSettings() = default;

// Only text that is no number falls back to the default here. An unknown number is returned as it
// is, and LookTable::lookFor() settles what to show for it.
int AppSettings::lookId() const {
    bool ok = false;
    const int value = settings_->value(kLookKey, kDefaultLook).toInt(&ok);
    return ok ? value : kDefaultLook;
}

// Written to disk at once, unlike the window's geometry, which waits for sync().
void AppSettings::setLookId(int lookId) {
    settings_->setValue(kLookKey, lookId);
    settings_->sync();
}

// Tolerates a list with gaps or repeats, as a hand-edited file may have: File1=a, File2 empty,
// File3=a and File4=b give a, b.
QStringList AppSettings::recentFiles() const {
    QStringList paths;
    settings_->beginGroup(kRecentGroup);
    for (int i = 1; i <= kRecentFileLimit; ++i) {
        const QString path = settings_->value(QStringLiteral("File%1").arg(i)).toString();
        if (!path.isEmpty() && !paths.contains(path)) paths << path;
    }
    settings_->endGroup();
    return paths;
}

void AppSettings::writeRecentFiles(const QStringList& paths) {
    // Clears the old entries before the group is opened, as keys are relative to the open group.
    // Without it, shortening three paths to two would leave the old File3 behind.
    settings_->remove(kRecentGroup);
    settings_->beginGroup(kRecentGroup);
    for (int i = 0; i < paths.size() && i < kRecentFileLimit; ++i)
        settings_->setValue(QStringLiteral("File%1").arg(i + 1), paths[i]);
    settings_->endGroup();
}

// Removing before prepending moves a known path to the top instead of listing it twice. A new path
// on a full list makes eleven, and the cut drops the oldest. Paths are compared as plain text.
void AppSettings::addRecentFile(const QString& path) {
    QStringList paths = recentFiles();
    paths.removeAll(path);
    paths.prepend(path);
    writeRecentFiles(paths.mid(0, kRecentFileLimit));
}

void AppSettings::removeRecentFile(const QString& path) {
    QStringList paths = recentFiles();
    paths.removeAll(path);
    writeRecentFiles(paths);
}

// A stored 0 is valid and kept; an absent, non-numeric, negative or too large value gives way to
// the automatic limit.
int AppSettings::memoryLimitMb() const {
    // A window run converts one file at a time.
    const int automatic = DefaultMemoryLimitMb(1);
    bool ok = false;
    const int value = settings_->value(kMemoryLimitKey).toInt(&ok);
    return ok && value >= 0 && value <= kMostMemoryLimitMb ? value : automatic;
}

QByteArray AppSettings::windowGeometry() const {
    return settings_->value(kGeometryKey).toByteArray();
}

void AppSettings::setWindowGeometry(const QByteArray& geometry) {
    settings_->setValue(kGeometryKey, geometry);
}

QRect AppSettings::windowNormalRect() const { return settings_->value(kNormalRectKey).toRect(); }

bool AppSettings::windowMaximized() const { return settings_->value(kMaximizedKey).toBool(); }

// Stores both values together, since the rectangle is the one to return to when the window leaves
// the maximized state.
void AppSettings::setWindowNormalRect(const QRect& rect, bool maximized) {
    settings_->setValue(kNormalRectKey, rect);
    settings_->setValue(kMaximizedKey, maximized);
}

// The folder must end with a slash, because the help page's path is appended directly. A default
// applies only when its key is absent; a key stored with an empty value gives an empty endpoint.
HelpEndpoints AppSettings::helpEndpoints(const QString& programFolder) const {
    const QString helpPage =
        QUrl::fromLocalFile(programFolder + QStringLiteral("help/index.html")).toString();
    settings_->beginGroup(QStringLiteral("Help"));
    HelpEndpoints endpoints{
        settings_->value(QStringLiteral("OnlineHelp"), helpPage).toString(),
        settings_
            ->value(QStringLiteral("SupportEmail"),
                    QStringLiteral("mailto:support@vexopdf.example"
                                   "?subject=Vexo%20PDF%20to%20Html"))
            .toString(),
        settings_
            ->value(QStringLiteral("CheckUpdate"),
                    QStringLiteral("https://vexopdf.example/pdf-to-html/update"
                                   "?from=RAR2Azuz"))
            .toString(),
        settings_
            ->value(QStringLiteral("Homepage"),
                    QStringLiteral("https://vexopdf.example/?from=RAR2Azuz"))
            .toString(),
    };
    settings_->endGroup();
    return endpoints;
}

// The range check keeps 0, which means no limit: "600" gives 600, while "90000", "-5" and "abc"
// all give the default of 300.
int AppSettings::noProgressSeconds() const {
    bool ok = false;
    const int seconds = settings_->value(kNoProgressKey).toString().trimmed().toInt(&ok);
    return ok && seconds >= 0 && seconds <= kLongestTimeoutSeconds ? seconds
                                                                    : kDefaultTimeoutSeconds;
}

// Writes pending changes to the file and also picks up changes other processes made to it.
void AppSettings::sync() { settings_->sync(); }

}  // namespace vexo
