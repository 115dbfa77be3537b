#pragma once
// Lays a page over the main window's content and keeps it there: it follows the content's size and
// leaves the window's control buttons uncovered. The page may outlive the window, and the other
// way round.
#include <QObject>
#include <QPointer>
#include <QWidget>

class cover_page_c : public QObject {
    Q_OBJECT

public:
    /// Belongs to the page it covers with.
    explicit cover_page_c(QWidget *page);
    ~cover_page_c() override;

    /// Puts the page over the content and shows it; false, the page hidden, without a main window.
    bool cover();
    /// Hides the page; it stays alive, and leaves the window when the window's content is hidden.
    void uncover();
    /// Geometry from the window, and the mask around its control buttons.
    void follow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply_mask();
    void leave_window();

    QWidget *m_page;
    QPointer<QWidget> m_content;
};
