// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <cstdlib>

namespace vexo {

namespace {

// An exclusive lock on a file decides which process is first, and a local socket beside it carries
// one short exchange from a later process to that first one. The constructor only works out the
// two paths; claim() takes the lock and starts listening, and a process it refuses calls
// askRunningInstanceToComeToFront(). Request and answer are single lines, so each side reads up to
// a newline.
constexpr const char* kRequest = "raise\n";
constexpr const char* kAnswer = "ok\n";
constexpr int kAnswerWaitMs = 5000;

// A folder of ours that nobody else can enter or write.
bool isPrivateFolder(const QByteArray& path) {
    struct stat st;
    // lstat() does not follow a symbolic link, so a link put in the folder's place is refused.
    // Mode 0700 passes, while 0750 leaves 050 under the mask and fails.
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

}  // namespace

QString PrivateRuntimeFolder(const QString& key) {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        if (isPrivateFolder(runtime)) return QString::fromLocal8Bit(runtime);
    }
    const QByteArray fallback = QStringLiteral("/tmp/%1-%2").arg(key).arg(::getuid()).toLocal8Bit();
    // A folder that exists already is no failure here; the check below decides whether it can be
    // used.
    if (::mkdir(fallback.constData(), 0700) != 0 && errno != EEXIST) return {};
    return isPrivateFolder(fallback) ? QString::fromLocal8Bit(fallback) : QString();
}

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent) {
    const QString folder = PrivateRuntimeFolder(key);
    // The paths then stay empty, which makes claim() return true and the request to a running
    // instance return false.
    if (folder.isEmpty()) return;
    const QString base = QStringLiteral("%1/%2-%3").arg(folder, key).arg(::getuid());
    lockPath_ = base + QStringLiteral(".lock");
    socketPath_ = base + QStringLiteral(".socket");
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

SingleInstance::~SingleInstance() {
    // The socket is closed while the lock is still held; the other way round, a new instance could
    // be listening on the same path when this one removes it.
    server_.close();
    if (lockFd_ >= 0) ::close(lockFd_);
}

bool SingleInstance::claim() {
    if (lockPath_.isEmpty()) return true;
    // Close-on-exec matters: a converter started from here would otherwise inherit the descriptor
    // and could keep the lock after this process ends.
    lockFd_ = ::open(lockPath_.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) return true;
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(lockFd_);
        lockFd_ = -1;
        return false;
    }
    // Whoever held the lock before has ended; its socket, if left, is stale.
    QLocalServer::removeServer(socketPath_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(socketPath_);
    return true;
}

bool SingleInstance::askRunningInstanceToComeToFront(int waitMilliseconds) {
    if (socketPath_.isEmpty()) return false;
    QDeadlineTimer deadline(waitMilliseconds);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(500)) break;
        // Checked after a failed attempt, so even a wait of 0 tries once, and the total can exceed
        // the limit by about one attempt.
        if (deadline.hasExpired()) return false;
        QThread::msleep(100);
    }
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(kAnswerWaitMs)) return false;
    QByteArray answer;
    // The answer may come in pieces; a silence of five seconds or a closed connection ends the
    // loop, and the comparison below then fails.
    while (!answer.contains('\n') && socket.waitForReadyRead(kAnswerWaitMs))
        answer += socket.readAll();
    return answer == kAnswer;
}

void SingleInstance::onConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                // An incomplete line waits for more data, but over 64 bytes without a newline drop
                // the connection.
                if (socket->bytesAvailable() > 64) socket->abort();
                return;
            }
            const QByteArray request = socket->readLine();
            if (request == kRequest) {
                emit comeToFrontRequested();
                socket->write(kAnswer);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

}  // namespace vexo
