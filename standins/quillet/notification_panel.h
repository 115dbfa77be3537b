#pragma once
// The notification centre's panel: a card at the upper right of the main window's content that
// lists the notifications of the run, newest first, each with its action when it has one.
#include <QFrame>
#include <functional>

class QVBoxLayout;

class notification_panel_c final : public QFrame {
    Q_OBJECT

public:
    struct entry {
        QString title, text, action_text;
    };

    /// `take_action` is called with the entry's index in `entries`.
    notification_panel_c(QWidget *parent, const QList<entry> &entries,
                         const std::function<void(qsizetype)> &take_action);

    /// Keeps to the upper right corner of the parent.
    void place();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
