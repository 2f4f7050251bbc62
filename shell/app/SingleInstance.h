// SPDX-License-Identifier: GPL-3.0-or-later
// One running instance per user, keyed by the executable's base name. The first instance
// holds a lock file and listens on a local socket, both in the user's private runtime
// folder; a later start finds the lock taken, asks the running instance through the socket
// to come to the front, and ends. The lock goes with the process, so a crashed instance
// leaves nothing that blocks the next start.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace vexo {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first instance (it then listens for requests).
    // Also true when no private folder can be had: the program then runs unguarded.
    bool claim();
    // From a later instance: asks the running one to come to the front, waiting for it to
    // listen (it may still be starting) up to the given time. True when it answered.
    bool askRunningInstanceToComeToFront(int waitMilliseconds);

    QString socketPath() const { return socketPath_; }

  signals:
    void comeToFrontRequested();

  private:
    void onConnection();

    QString lockPath_;
    QString socketPath_;
    int lockFd_ = -1;
    QLocalServer server_;
};

// The folder for the user's sockets and locks: $XDG_RUNTIME_DIR when it is a folder only
// the user can enter, else /tmp/<key>-<uid> made so. Empty when neither can be had.
QString PrivateRuntimeFolder(const QString& key);

}  // namespace vexo
