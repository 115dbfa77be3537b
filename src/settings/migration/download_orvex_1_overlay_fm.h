#pragma once
// Offers the previous suite's download for the connected devices that only it serves, once per
// device: the model names in a list, Download and Close. The devices shown are remembered, so
// that they are not offered again.
#include "devices/modules/legacy_offer.h"
#include "widgets/overlays/queued_overlay_form.h"

#include <QList>
#include <QUrl>

class QLabel;
class QScrollArea;
class QTextEdit;
class elide_label_c;
class zorvik_button_c;
class zorvik_scaled_button_c;

class download_orvex_1_overlay_fm_c : public queued_overlay_form_c {
    Q_OBJECT

public:
    explicit download_orvex_1_overlay_fm_c(download_orvex_1_overlay_owner_i *owner, QWidget *parent = nullptr);
    ~download_orvex_1_overlay_fm_c() override;

    /// One row for each model among the devices on offer that were not offered before; with none
    /// left the overlay fades out.
    void refresh_device_list();
    /// The devices that the rows show, as vendor id << 16 | product id.
    const QList<quint32> &shown_devices() const { return m_shown; }
    const QList<QTextEdit *> &rows() const { return m_rows; }

    /// The previous suite's download on the host that deployment.ini names; empty when none is named.
    static QUrl download_address();
    /// The connected devices that only the previous suite serves, by the module manager.
    static QList<quint32> offered_devices();

    // queue_overlay_i
    void show_overlay() override;
    /// The offer of the previous suite.
    int priority() override { return 2; }

    void retranslate(u16 language) override;
    void relayout() override;

protected:
    void report_close() override;
    void on_faded_in() override;
    void place_widgets() override;

private Q_SLOTS:
    void on_btn_close_clicked();
    void on_btn_download_clicked();

private:
    void build();
    /// The card's texts around the list of devices.
    QWidget *build_content();
    /// The bottom bar with the download button.
    void build_bottom();
    void build_close_button();
    void clear_rows();
    void place_rows();
    void remember_shown_devices();

    QWidget *m_background = nullptr;
    QWidget *m_bar = nullptr;
    QWidget *m_bottom = nullptr;
    elide_label_c *m_title = nullptr;
    QLabel *m_description_1 = nullptr;
    QLabel *m_description_2 = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_scroll_contents = nullptr;
    zorvik_button_c *m_download = nullptr;
    zorvik_scaled_button_c *m_close = nullptr;
    QList<QTextEdit *> m_rows;
    QList<quint32> m_shown;
};
