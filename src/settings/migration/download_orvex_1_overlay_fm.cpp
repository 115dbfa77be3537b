#include "settings/migration/download_orvex_1_overlay_fm.h"

#include "shared/byte_reader.h"
#include "shared/deployment.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/legacy_models.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "shared/settings_file.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_scaled_button.h"
#include "widgets/display/elide_label.h"
#include "widgets/overlays/overlay_kit.h"

#include <QDesktopServices>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

using namespace overlay_kit;

namespace {

constexpr u32 text_title = 941;
constexpr u32 text_not_supported = 942;
constexpr u32 text_please_download = 943;
constexpr u32 text_download = 207;
constexpr int card_width = 600;
constexpr int bar_height = 186;
constexpr int bottom_height = 70;
// The card's margins and gaps around its texts and list.
constexpr int card_padding = 110;
// Each row's document margin overlaps the row before.
constexpr int row_overlap = 9;
// The card keeps this much of the window free above and below; the list scrolls beyond it.
constexpr int window_margin = 20;
const QString download_path = QStringLiteral("/support/generated/software/0-76/zorvik-orvex.zip");
const QString offered_key = QStringLiteral("Orvex1Devices");

QString settings_path()
{
    return find_file(setting_dir(), QStringLiteral("OrvexSettings.ini"));
}

} // namespace

download_orvex_1_overlay_fm_c::download_orvex_1_overlay_fm_c(download_orvex_1_overlay_owner_i *owner, QWidget *parent)
    : queued_overlay_form_c(owner, parent)
{
    build();
    install_fade(m_background);
    add_text_item(m_title, QStringLiteral("KELVANE"), 24, 0.02);
    add_text_item(m_description_1, QStringLiteral("KELVANE"), 14, 0.02);
    add_text_item(m_description_2, QStringLiteral("KELVANE"), 14, 0.02);
    add_text_item(m_download, QStringLiteral("KELVANE Light"), 14, 0.05);
    attach_to_kernel();
    // Without a language the design texts stay, and their widths are measured once.
    if (!language_manager())
        relayout();
}

download_orvex_1_overlay_fm_c::~download_orvex_1_overlay_fm_c()
{
    clear_rows();
    report_last_close();
}

void download_orvex_1_overlay_fm_c::build()
{
    setObjectName(QStringLiteral("download_orvex_1_overlay_fm_c"));
    resize(719, 579);
    m_background = new QWidget(this);
    m_background->setObjectName(QStringLiteral("wg_background"));
    m_background->setAttribute(Qt::WA_StyledBackground);
    m_background->setStyleSheet(QStringLiteral(
        "QWidget#wg_background{background-color: rgb(18, 21, 26); border-top-left-radius: 3px;"
        " border-top-right-radius: 3px; border-bottom-left-radius: 6px; border-bottom-right-radius: 6px;}"));
    m_background->move(60, 30);
    m_background->setFixedWidth(card_width);
    auto *grid = new QGridLayout(m_background);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    m_bar = new QWidget(m_background);
    m_bar->setObjectName(QStringLiteral("wg_start_bar"));
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setFixedHeight(bar_height);
    m_bar->setStyleSheet(QStringLiteral(
        "QWidget#wg_start_bar{background-image: url(:/resource/graphic/general/previous_suite_download.png);"
        " background-repeat: no-repeat; background-position: center; border-top-left-radius: 3px;"
        " border-top-right-radius: 3px;}"));

    QWidget *content = build_content();
    build_bottom();
    grid->addWidget(m_bar, 0, 0);
    grid->addWidget(content, 1, 0);
    grid->addWidget(m_bottom, 2, 0);
    grid->setRowStretch(1, 1);
    build_close_button();

    connect(m_close, &QPushButton::clicked, this, &download_orvex_1_overlay_fm_c::on_btn_close_clicked);
    connect(m_download, &QPushButton::clicked, this, &download_orvex_1_overlay_fm_c::on_btn_download_clicked);
}

QWidget *download_orvex_1_overlay_fm_c::build_content()
{
    QWidget *content = make_panel(m_background, QStringLiteral("wg_start_content"));
    auto *content_grid = new QGridLayout(content);
    content_grid->setHorizontalSpacing(0);
    content_grid->setVerticalSpacing(15);
    content_grid->setContentsMargins(30, 40, 24, 40);
    m_title = new elide_label_c(content);
    m_title->setObjectName(QStringLiteral("lb_title"));
    m_title->setFixedHeight(30);
    m_title->set_elide_enable(true);
    m_title->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    m_title->setText(QStringLiteral("DOWNLOAD ORVEX I FOR LEGACY DEVICES"));
    m_description_1 =
        make_label(content, QStringLiteral("lb_description_1"), description_style, Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Your connected devices are not supported in Orvex II,"));
    m_scroll = make_list_scroll(content, m_scroll_contents);
    m_description_2 =
        make_label(content, QStringLiteral("lb_description_2"), description_style, Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Please download Orvex I to continue."));
    content_grid->addWidget(m_title, 0, 0);
    content_grid->addWidget(m_description_1, 1, 0);
    content_grid->addWidget(m_scroll, 2, 0);
    content_grid->addWidget(m_description_2, 3, 0);
    // Room beyond the texts goes to the list, never above the card's picture.
    content_grid->setRowStretch(2, 1);
    return content;
}

void download_orvex_1_overlay_fm_c::build_bottom()
{
    m_bottom = new QWidget(m_background);
    m_bottom->setObjectName(QStringLiteral("wg_bottom"));
    m_bottom->setAttribute(Qt::WA_StyledBackground);
    m_bottom->setFixedHeight(bottom_height);
    m_bottom->setStyleSheet(QStringLiteral("QWidget#wg_bottom{background-color: rgb(18, 21, 26);"
                                           " border-bottom-left-radius: 6px; border-bottom-right-radius: 6px;}"));
    m_download =
        make_button(m_bottom, QStringLiteral("btn_download"), QStringLiteral(":/resource/graphic/icons/orvex_1.png"),
                    zorvik_button_c::LEFT, confirm_green, confirm_green, QStringLiteral("Download Orvex I"));
    m_download->setFixedWidth(195);
    // Without a download host there is nothing to open.
    m_download->setVisible(!download_address().isEmpty());
}

void download_orvex_1_overlay_fm_c::build_close_button()
{
    m_close = make_scaled_close_button(m_background);
    m_close->setShortcut(QKeySequence(Qt::Key_Escape));
    m_close->raise();
}

QUrl download_orvex_1_overlay_fm_c::download_address()
{
    const QString host = deployment_value(QStringLiteral("Links"), QStringLiteral("download_host")).trimmed();
    if (host.isEmpty())
        return {};
    QUrl address(QStringLiteral("https://") + host + download_path, QUrl::StrictMode);
    // The setting names a host and a port, nothing that moves the path or carries a user.
    if (!address.isValid() || address.host().isEmpty() || !address.userInfo().isEmpty() ||
        address.path() != download_path || address.hasQuery() || address.hasFragment()) {
        log_line(QStringLiteral("The download host of the previous suite is not a host: %1").arg(host));
        return {};
    }
    return address;
}

QList<quint32> download_orvex_1_overlay_fm_c::offered_devices()
{
    auto *usage = query<generic_usage_i>(service<module_mgr_i>());
    QByteArray bytes;
    if (!usage || !usage->get(QStringLiteral("Orvex1LegacyDevices"), bytes))
        return {};
    QList<quint32> devices;
    byte_reader reader(bytes);
    const std::optional<qint32> count = reader.i32();
    for (qint32 i = 0; count && i < *count; ++i) {
        const std::optional<quint32> value = reader.u32();
        if (!value)
            break;
        devices.append(*value);
    }
    return devices;
}

void download_orvex_1_overlay_fm_c::clear_rows()
{
    for (QTextEdit *row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
}

void download_orvex_1_overlay_fm_c::refresh_device_list()
{
    clear_rows();
    QList<quint32> legacy = offered_devices();
    QList<quint32> stored;
    read_settings_u32_list(settings_path(), offered_key, stored);
    for (quint32 value : std::as_const(stored))
        legacy.removeOne(value);
    m_shown = legacy;
    if (legacy.isEmpty()) {
        fade_out();
        return;
    }
    QStringList names;
    for (quint32 value : std::as_const(legacy)) {
        const QString name = legacy_model_name(value);
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    for (const QString &name : std::as_const(names)) {
        auto *row = new QTextEdit(m_scroll_contents);
        row->setObjectName(QStringLiteral("row_%1").arg(m_rows.size()));
        row->setReadOnly(true);
        row->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        row->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        row->setFrameShape(QFrame::NoFrame);
        add_text_item(row, QStringLiteral("KELVANE"), 14, 0.02);
        apply_text_font(row);
        row->setPlainText(QStringLiteral(" \u2022 ") + name);
        row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row->setStyleSheet(
            QStringLiteral("color: rgba(255, 255, 255, 153);background-color: transparent;border:none;"));
        QTextCursor cursor(row->document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setLineHeight(4.0, QTextBlockFormat::LineDistanceHeight);
        cursor.mergeBlockFormat(format);
        cursor.movePosition(QTextCursor::End);
        row->setTextCursor(cursor);
        row->show();
        m_rows.append(row);
    }
    place_widgets();
}

void download_orvex_1_overlay_fm_c::place_rows()
{
    int y = 0;
    const int width = m_scroll->viewport()->width();
    for (QTextEdit *row : std::as_const(m_rows)) {
        row->setFixedWidth(width);
        row->document()->setTextWidth(width);
        const double height = row->document()->size().height();
        row->setFixedHeight(int(height));
        row->move(0, y);
        y = int(height - row_overlap + y);
    }
    m_scroll_contents->setFixedSize(width, std::max(y, 0));
}

void download_orvex_1_overlay_fm_c::place_widgets()
{
    place_rows();
    int height = m_bottom->height() + m_description_2->height() + m_description_1->height() + m_title->height() +
                 m_bar->height() + card_padding;
    for (QTextEdit *row : std::as_const(m_rows))
        height = int(height + row->document()->size().height());
    // A long list scrolls inside a card that stays in the window.
    if (this->height() > 2 * window_margin)
        height = std::min(height, this->height() - 2 * window_margin);
    m_background->setFixedHeight(height);
    m_background->adjustSize();
    m_background->move((width() - m_background->width()) / 2, (this->height() - m_background->height()) / 2);
    m_close->move(m_background->width() - m_close->width() - 8, 8);
    m_download->move(m_bottom->width() - m_download->width() - 30, 0);
}

void download_orvex_1_overlay_fm_c::show_overlay()
{
    enter_host();
    adjustSize();
    place_widgets();
    fade_in();
}

void download_orvex_1_overlay_fm_c::on_faded_in()
{
    // The devices as they are now: one unplugged while the offer waited is not offered.
    refresh_device_list();
    queued_overlay_form_c::on_faded_in();
}

void download_orvex_1_overlay_fm_c::remember_shown_devices()
{
    QList<quint32> stored;
    read_settings_u32_list(settings_path(), offered_key, stored);
    for (quint32 value : std::as_const(m_shown))
        if (!stored.contains(value))
            stored.append(value);
    write_settings_u32_list(settings_path(), offered_key, stored, false);
}

void download_orvex_1_overlay_fm_c::on_btn_close_clicked()
{
    if (is_fading_out())
        return;
    remember_shown_devices();
    fade_out();
}

void download_orvex_1_overlay_fm_c::on_btn_download_clicked()
{
    if (is_fading_out())
        return;
    const QUrl address = download_address();
    if (!address.isEmpty() && !QDesktopServices::openUrl(address))
        log_line(QStringLiteral("The download of the previous suite could not be opened."));
    remember_shown_devices();
    fade_out();
}

void download_orvex_1_overlay_fm_c::report_close()
{
    owner_as<download_orvex_1_overlay_owner_i>()->on_overlay_closed();
}

void download_orvex_1_overlay_fm_c::retranslate(u16)
{
    m_title->setText(get_translated_text(text_title));
    m_description_1->setText(get_translated_text(text_not_supported));
    m_description_2->setText(get_translated_text(text_please_download));
    m_download->setText(get_translated_text(text_download) + QStringLiteral(" Orvex I"));
}

void download_orvex_1_overlay_fm_c::relayout()
{
    m_download->setFixedWidth(text_width(m_download->text(), m_download->font()) + icon_button_padding);
    place_widgets();
}
