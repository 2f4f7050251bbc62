// SPDX-License-Identifier: GPL-3.0-or-later
// The borderless single-line editor laid over a list cell while it is edited. It asks its
// list to commit (Enter, focus loss, a press anywhere outside it) or to cancel (Escape),
// at most once in its life; the list then closes it.
#pragma once

#include <QLineEdit>

namespace vexo {

class CXEdit : public QLineEdit {
    Q_OBJECT

  public:
    // Control id of the editor, as the list's child.
    static constexpr int kControlId = 99;

    CXEdit(const QString& text, Qt::Alignment alignment, QWidget* parent);
    ~CXEdit() override;

    // Shows the editor with all of its text selected, takes the keyboard focus and starts
    // watching presses outside it.
    void Begin();
    // Stops asking the list for anything; used when the list closes the editor.
    void Retire();

  signals:
    void commitRequested();
    void cancelRequested();

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Request { Commit, Cancel };
    void ask(Request request);
    void stopWatchingPresses();

    bool asked_ = false;
    bool watchingPresses_ = false;
};

}  // namespace vexo
