// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own settings beside the options file: the look, the recent-file list, the
// window's geometry, the help endpoints, the no-progress limit of a run and the converting
// children's memory limit, kept with QSettings under organisation "VexoPDF" and application
// "Vexo PDF to Html" (~/.config/VexoPDF/Vexo PDF to Html.conf).
#pragma once

#include <QByteArray>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

namespace vexo {

struct ProgramFolders;

inline constexpr int kRecentFileLimit = 10;

// The four help endpoints, as stored (the defaults when not).
struct HelpEndpoints {
    QString onlineHelp;
    QString supportEmail;
    QString checkUpdate;
    QString homepage;
};

class AppSettings {
  public:
    // The settings file in the per-user config folder that holds the data folder.
    explicit AppSettings(const ProgramFolders& folders);
    ~AppSettings();

    const QString& fileName() const { return fileName_; }

    int lookId() const;  // "ApplicationLook", 215 when absent
    void setLookId(int lookId);

    // Most recent first, at most ten.
    QStringList recentFiles() const;
    // Puts a path at the top, dropping an older entry of it and any past the tenth.
    void addRecentFile(const QString& path);
    void removeRecentFile(const QString& path);

    // "Conversion/MemoryLimitMB": the memory each converting child may take, in MB; 0 for
    // no limit. Absent (or unusable): the machine's memory, at most 4 GB.
    int memoryLimitMb() const;

    // Qt's record of the window's geometry.
    QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray& geometry);
    // The window's rectangle when it is neither maximized nor minimized (an invalid one when
    // not stored), and whether it was maximized.
    QRect windowNormalRect() const;
    bool windowMaximized() const;
    void setWindowNormalRect(const QRect& rect, bool maximized);

    // The endpoints; the online help defaults to the help page beside the program.
    HelpEndpoints helpEndpoints(const QString& programFolder) const;

    // "NoProgressTimeout": the seconds a file of a run may show no progress before it is
    // taken as hung and stopped, 0 for never; 300 when absent or not a number from 0 to
    // 86400. Only read: it is set by editing the file.
    int noProgressSeconds() const;

    void sync();

  private:
    void writeRecentFiles(const QStringList& paths);

    QString fileName_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace vexo
