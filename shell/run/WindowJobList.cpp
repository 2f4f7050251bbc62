// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/run/WindowJobList.h"

#include <QThread>

#include "shell/app/NativeText.h"
#include "shell/view/CVexoRAR2AzuzView.h"

namespace vexo {

namespace {

// Passes a run's questions and result captions on to the file-list view and converts the strings
// on the way. Paths go through NativeText and come back through WindowText, while page texts and
// captions cross as UTF-8. The view holds the data; nothing is cached here.
std::vector<std::string> NativeTexts(const QStringList& texts) {
    std::vector<std::string> native;
    native.reserve(texts.size());
    for (const QString& text : texts) native.push_back(NativeText(text));
    return native;
}

// Every call comes from the run, on the window's thread (see the header).
void ExpectOwnThread(const QObject& object) {
    Q_ASSERT(QThread::currentThread() == object.thread());
}

}  // namespace

std::vector<std::string> WindowJobList::jobPaths() const {
    ExpectOwnThread(view_);
    return NativeTexts(view_.jobPaths());
}

// Gives the list as last collected: boxes ticked since then are missing until CollectCheckedJobs
// runs.
std::vector<std::string> WindowJobList::checkedJobPaths() const {
    ExpectOwnThread(view_);
    return NativeTexts(view_.checkedJobPaths());
}

void WindowJobList::CollectCheckedJobs() {
    ExpectOwnThread(view_);
    view_.CollectCheckedJobs();
}

std::string WindowJobList::beginPageText(int row) const {
    ExpectOwnThread(view_);
    return view_.beginPageText(row).toStdString();
}

std::string WindowJobList::endPageText(int row) const {
    ExpectOwnThread(view_);
    return view_.endPageText(row).toStdString();
}

// The converted path must equal the row's stored path exactly; -1 when no row has it.
int WindowJobList::rowOfPath(const std::string& path) const {
    ExpectOwnThread(view_);
    return view_.rowOfPath(WindowText(path));
}

void WindowJobList::setResultCaption(int row, const std::string& caption) {
    ExpectOwnThread(view_);
    view_.setResultCaption(row, QString::fromStdString(caption));
}

}  // namespace vexo
