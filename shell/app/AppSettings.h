// The program's own settings beside the options file: the look, the recent-file list, the
// window's geometry, the help endpoints and the converting children's memory limit, kept with
// QSettings under organisation "VexoPDF" and application "Vexo PDF to Html" (~/.config/VexoPDF/Vexo
// PDF to Html.conf).
#pragma once

#include <QByteArray>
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

    QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray& geometry);

    // The endpoints; the online help defaults to the help page beside the program.
    HelpEndpoints helpEndpoints(const QString& programFolder) const;

    void sync();

  private:
    void writeRecentFiles(const QStringList& paths);

    QString fileName_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace vexo
