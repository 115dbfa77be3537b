#pragma once
// Asks the user to press the key that a macro event shall use, and shows it in a key cap. While
// it waits for the key it takes the whole desktop's keyboard, but only while it is visible in an
// active window.
#include "widgets/overlays/overlay_form.h"
#include "widgets/overlays/overlay_owner.h"

#include <QMap>

namespace platform {
class keyboard_capture_i;
}
class QLabel;
class QSvgWidget;
class zorvik_button_c;

class remap_overlay_owner_i : public overlay_owner_c {
public:
    virtual void on_remap_overlay_assign(quint32 event_index, quint8 usage) = 0;
    virtual void on_remap_overlay_close() = 0;

protected:
    ~remap_overlay_owner_i() = default;
};

class remap_overlay_fm_c : public overlay_form_c {
    Q_OBJECT

public:
    remap_overlay_fm_c(remap_overlay_owner_i *owner, quint32 event_index, QWidget *parent = nullptr);
    ~remap_overlay_fm_c() override;

    /// Shows a key before any is caught.
    void set_key(quint8 usage);
    void show_overlay();
    /// Closes at once, without an assignment.
    void close_overlay();

    quint8 usage() const { return m_usage; }
    QString key_name() const { return m_key_name; }
    bool is_capturing() const { return m_capture != nullptr; }
    bool is_picture_shown() const { return m_picture_shown; }
    /// A key of the desktop, by its input-layer code, as the capture reports it.
    void on_key_captured(quint16 evdev_code);

    void retranslate(u16 language) override;
    void relayout() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void on_faded_in() override;
    void on_faded_out() override;
    void report_close() override;

private Q_SLOTS:
    void on_btn_assign_clicked();
    void on_btn_cancel_clicked();

private:
    void build();
    void show_key(quint8 usage, const QString &name);
    void update_key_picture();
    void place_buttons();
    void paint_key_cap();
    /// Holds the keyboard exactly while capturing is wanted and the overlay can be seen.
    void update_capture();
    void stop_capture();

    quint32 m_event_index;
    quint8 m_usage = 0;
    QString m_key_name;
    bool m_assign = false;
    bool m_picture_shown = false;
    bool m_capture_wanted = false;
    QMap<quint8, QString> m_key_prints;
    std::unique_ptr<platform::keyboard_capture_i> m_capture;
    QWidget *m_content = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_key_cap = nullptr;
    QSvgWidget *m_key_picture = nullptr;
    zorvik_button_c *m_cancel = nullptr;
    zorvik_button_c *m_assign_button = nullptr;
};
