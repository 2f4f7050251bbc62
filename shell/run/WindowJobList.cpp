#include "shell/run/WindowJobList.h"

#include "shell/app/NativeText.h"
#include "shell/run/WindowThreadCall.h"
#include "shell/view/CVexoRAR2AzuzView.h"

namespace vexo {

namespace {

std::vector<std::string> NativeTexts(const QStringList& texts) {
    std::vector<std::string> native;
    native.reserve(texts.size());
    for (const QString& text : texts) native.push_back(NativeText(text));
    return native;
}

}  // namespace

std::vector<std::string> WindowJobList::jobPaths() const {
    return AnswerOnThreadOf<std::vector<std::string>>(
        view_, [this] { return NativeTexts(view_.jobPaths()); });
}

std::vector<std::string> WindowJobList::checkedJobPaths() const {
    return AnswerOnThreadOf<std::vector<std::string>>(
        view_, [this] { return NativeTexts(view_.checkedJobPaths()); });
}

void WindowJobList::CollectCheckedJobs() {
    CallOnThreadOf(view_, [this] { view_.CollectCheckedJobs(); });
}

std::string WindowJobList::beginPageText(int row) const {
    return AnswerOnThreadOf<std::string>(
        view_, [this, row] { return view_.beginPageText(row).toStdString(); });
}

std::string WindowJobList::endPageText(int row) const {
    return AnswerOnThreadOf<std::string>(
        view_, [this, row] { return view_.endPageText(row).toStdString(); });
}

int WindowJobList::rowOfPath(const std::string& path) const {
    return AnswerOnThreadOf<int>(view_, [&] { return view_.rowOfPath(WindowText(path)); });
}

void WindowJobList::setResultCaption(int row, const std::string& caption) {
    CallOnThreadOf(view_, [&] { view_.setResultCaption(row, QString::fromStdString(caption)); });
}

}  // namespace vexo
