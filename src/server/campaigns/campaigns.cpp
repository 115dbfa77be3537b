#include "server/campaigns/campaigns.h"

#include "server/campaigns/campaign_fetch.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_interfaces.h"
#include "shared/log.h"
#include "shared/overlay_interfaces.h"
#include "shared/settings_accessors.h"

#include <QHash>

namespace {

campaign_fetch_texts campaign_texts()
{
    campaign_fetch_texts texts;
    texts.lookup = lookup_texts::with_prefix(QStringLiteral("campaigns : "));
    texts.ready = QStringLiteral("campaigns : Ready request campaigns datas.");
    texts.request_error = QStringLiteral("campaigns : request error = ");
    texts.unknown_url = QStringLiteral("campaigns : Unknown server reply from url : ");
    texts.network_error = QStringLiteral("Network error: %1");
    texts.empty = QStringLiteral("campaigns_c::server_reply_finish::no_data");
    texts.not_json = QStringLiteral("campaigns_c::server_reply_finish::JSON_parsing_error. %1");
    return texts;
}

QString hex(u16 value)
{
    return QString::number(value, 16);
}

} // namespace

campaigns_c::campaigns_c(QObject *parent) : QObject(parent)
{
    m_cached = load_campaigns_cache(cache_file_name);
    m_fetch = new campaign_fetch_c(QStringLiteral("campaigns"), campaign_texts(), false, this);
    connect(m_fetch, &campaign_fetch_c::looked_up, this, &campaigns_c::refresh_detected_devices);
    connect(m_fetch, &campaign_fetch_c::listed, this, &campaigns_c::on_listed);
}

campaigns_c::~campaigns_c()
{
    // A start without a list leaves the dismissals of earlier runs as they are.
    if (m_list_received)
        save_campaigns_cache(cache_file_name, m_current);
    if (auto *form = m_overlay.data()) {
        m_overlay = nullptr;
        if (auto *kernel = kernel_part<orvex_kernel_i>())
            if (auto *host = kernel->overlay_host(false))
                host->close_form(form);
        // Its last report still marks the shown campaigns: a tick just before the end counts.
        delete form;
    }
}

void campaigns_c::request_campaigns_datas()
{
    m_fetch->start();
}

void campaigns_c::write_echoed(const QString &text)
{
    m_fetch->log().write(text, true);
}

void campaigns_c::refresh_detected_devices()
{
    auto *modules = service<module_mgr_i>();
    if (!modules)
        return;
    m_detected.clear();
    for (u16 type : modules->loaded_types())
        m_detected.append({hex(get_type_vid(type)), hex(get_type_pid(type)), get_display_name(type, 0)});
}

void campaigns_c::on_listed(const QJsonDocument &document)
{
    m_current = parse_campaigns_json(document);
    merge_read_state();
    if (document.isArray())
        m_list_received = true;
    drop_triggered_campaigns();
    if (!m_current.isEmpty())
        show_campaigns(filter_campaigns_condition(QDateTime::currentDateTimeUtc()));
}

void campaigns_c::merge_read_state()
{
    QHash<int, const campaign_info *> cached;
    for (const campaign_info &campaign : std::as_const(m_cached))
        cached.insert(campaign.id, &campaign);
    for (campaign_info &campaign : m_current)
        if (const campaign_info *known = cached.value(campaign.id)) {
            campaign.is_read = known->is_read;
            campaign.is_show = known->is_show;
        }
}

void campaigns_c::drop_triggered_campaigns()
{
    m_current.removeIf([](const campaign_info &campaign) { return campaign.has_trigger(); });
}

void campaigns_c::mark_campaigns_read()
{
    QHash<int, qsizetype> positions;
    for (qsizetype i = 0; i < m_current.size(); ++i)
        positions.insert(m_current[i].id, i);
    for (int id : std::as_const(m_shown_ids))
        if (const auto found = positions.find(id); found != positions.end()) {
            m_current[*found].is_read = true;
            m_current[*found].is_show = false;
        }
}

QList<campaign_info> campaigns_c::filter_campaigns_condition(const QDateTime &now)
{
    QList<campaign_info> selection;
    const auto log = [this](const QString &line) { write_echoed(line); };
    for (const campaign_info &campaign : std::as_const(m_current)) {
        if (campaign.is_read && !campaign.is_show) {
            log(QStringLiteral("filter_campaigns_condition_info_0, read already or not show. id:%1 , is_read:%2 , "
                               "is_show:%3")
                    .arg(campaign.id)
                    .arg(int(campaign.is_read))
                    .arg(int(campaign.is_show)));
            continue;
        }
        if (!in_time_window(campaign, now, QStringLiteral("filter_campaigns_condition"), QStringLiteral(" "), log))
            continue;
        if (campaign.hardware.isEmpty()) {
            selection.append(campaign);
            log(QStringLiteral("filter_campaigns_condition_info_3, add_campaigns_info_ok, no_device_specify. id:%1")
                    .arg(campaign.id));
        } else if (has_detected_device(campaign)) {
            selection.append(campaign);
            log(QStringLiteral("filter_campaigns_condition_info_4, add_campaigns_info_ok, device_specify. id:%1")
                    .arg(campaign.id));
        } else {
            log(QStringLiteral("filter_campaigns_condition_info_5, specify some devices but didn't detect. id:%1")
                    .arg(campaign.id));
        }
    }
    return selection;
}

bool campaigns_c::has_detected_device(const campaign_info &campaign) const
{
    for (const detected_device_info &device : m_detected)
        for (const campaign_hardware &product : campaign.hardware)
            for (const QString &pid : product.pids)
                if (pid.toLower() == device.pid.toLower())
                    return true;
    return false;
}

void campaigns_c::show_campaigns(const QList<campaign_info> &selection)
{
    if (m_overlay || selection.isEmpty())
        return;
    m_shown_ids.clear();
    m_overlay = new campaigns_overlay_fm_c(this);
    m_overlay->set_connection(m_fetch);
    using m = campaign_template;
    for (const campaign_info &campaign : selection) {
        const campaign_template &layout = campaign.template_info;
        const campaign_picture picture = campaign_page_picture(campaign);
        m_overlay->add_page(layout.template_number, module_data_text(layout.module(m::title), QStringLiteral("Name")),
                            module_data_text(layout.module(m::text), QStringLiteral("Name")),
                            module_data_text(layout.module(m::link), QStringLiteral("Url")),
                            module_data_text(layout.module(m::link), QStringLiteral("Name")), picture.url, campaign.id,
                            picture.size, picture.position);
        m_shown_ids.append(campaign.id);
    }
    // Without a queue the overlay stays held but is never shown in this run.
    if (auto *queue = service<queue_overlay_mgr_i>()) {
        queue->add_overlay(m_overlay);
        queue->show_next_overlay();
    }
}

void campaigns_c::on_campaigns_overlay_close(bool dont_show_again)
{
    if (dont_show_again) {
        if (m_shown_ids.isEmpty())
            return;
        mark_campaigns_read();
        save_campaigns_cache(cache_file_name, m_current);
    }
    if (auto *form = m_overlay.data()) {
        form->deleteLater();
        m_overlay = nullptr;
        m_shown_ids.clear();
    }
}
