#include "server/campaigns/banner_mgr.h"

#include "server/campaigns/campaign_fetch.h"
#include "server/common/cache_file.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/paths.h"

namespace {

campaign_fetch_texts banner_texts()
{
    const QString prefix = QStringLiteral("banner_mgr_c::");
    campaign_fetch_texts texts;
    texts.lookup = {prefix + QStringLiteral("request_banner_datas::requesting_zelmo_server..."),
                    prefix + QStringLiteral("request_banner_datas:: No_network_connection."),
                    prefix + QStringLiteral("lookup_host_finish::can't_connect_to_%1")};
    texts.ready = prefix + QStringLiteral("lookup_host_finish::Ready_request_campaigns_datas.");
    texts.request_error = prefix + QStringLiteral("lookup_host_finish::request_error = ");
    texts.unknown_url = prefix + QStringLiteral("server_reply_finish::Unknown_server_reply_from_url : ");
    texts.network_error = prefix + QStringLiteral("server_reply_finish::Network_error: %1");
    texts.empty = prefix + QStringLiteral("server_reply_finish::JSON_is_empty");
    texts.not_json = prefix + QStringLiteral("server_reply_finish::JSON_parsing_error: %1");
    return texts;
}

} // namespace

banner_mgr_c::banner_mgr_c(QObject *parent)
    : QObject(parent), m_fetch(new campaign_fetch_c(QStringLiteral("Banner"), banner_texts(), true, this))
{
    connect(m_fetch, &campaign_fetch_c::listed, this, &banner_mgr_c::on_listed);
    connect(m_fetch, &campaign_fetch_c::failed, this, [] { post_message_value(MSG_BANNER_MESSAGE_COUNT_EVENT, 0); });
}

banner_mgr_c::~banner_mgr_c() = default;

void banner_mgr_c::request_banner_datas()
{
    m_fetch->start();
}

void banner_mgr_c::write_log(const QString &text)
{
    m_fetch->write_log(text);
}

void banner_mgr_c::on_listed(const QJsonDocument &document)
{
    m_triggered = parse_campaigns_json(document);
    keep_triggered_campaigns();
    m_banners = filter_banner_condition(m_triggered, QDateTime::currentDateTimeUtc());
    // Also an empty list is written: the banners of an earlier run have gone from the server.
    save_banner_json_list();
    post_message_value(MSG_BANNER_MESSAGE_COUNT_EVENT, qint16(m_banners.size()));
}

void banner_mgr_c::keep_triggered_campaigns()
{
    m_triggered.removeIf([](const campaign_info &campaign) { return !campaign.has_trigger(); });
}

bool banner_mgr_c::save_banner_json_list() const
{
    return store_json_file(find_file(setting_dir(), banner_file_name), banner_file_json(m_banners),
                           QJsonDocument::Compact);
}

QList<banner_info> banner_mgr_c::filter_banner_condition(const QList<campaign_info> &campaigns, const QDateTime &now)
{
    QList<banner_info> banners;
    for (const campaign_info &campaign : campaigns) {
        if (!in_time_window(campaign, now, QStringLiteral("filter_banner_condition"), QStringLiteral("  "),
                            [this](const QString &line) { write_log(line); }))
            continue;
        using m = campaign_template;
        const campaign_template &layout = campaign.template_info;
        banner_info banner;
        banner.template_id = campaign.id;
        banner.title = module_data_text(layout.module(m::title), QStringLiteral("Name"));
        banner.link_url = module_data_text(layout.module(m::link), QStringLiteral("Url"));
        banner.link_name = module_data_text(layout.module(m::link), QStringLiteral("Name"));
        banner.templateId = layout.template_number;
        // The picture's size and position as a campaign page of the same template takes them.
        const campaign_picture picture = campaign_page_picture(campaign);
        banner.imgPos = picture.position;
        banner.layoutSize = picture.size;
        banner.end_time = as_utc(campaign.end_time);
        banners.append(banner);
        write_log(QStringLiteral("filter_banner_condition_info_0, add_banner_info_ok, id:%1").arg(campaign.id));
    }
    return banners;
}
