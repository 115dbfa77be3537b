#include "sample_media_page.h"

#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/key_menu_interfaces.h"
#include "widgets/buttons/zorvik_solid_button.h"
#include "widgets/sliders/zorvik_slider.h"

#include <QDataStream>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtEndian>

namespace {

constexpr u16 media_plugin = 12;
constexpr int record_size = 605;
const QString audio_list_key = QStringLiteral("AUDIO_SESSION_LIST");
const QString media_list_key = QStringLiteral("MEDIA_PLAYER_LIST");
const QString volume_key = QStringLiteral("AUDIO_SESSION_VOL_");
const QString playing_key = QStringLiteral("MEDIA_PLAYER_PLAY_SNAPSHOT_");
const QString play_pause_key = QStringLiteral("MEDIA_PLAYER_PLAY_PAUSE_");
const QString heading_style = QStringLiteral("color: rgba(255, 255, 255, 204); font-size: 16px;");
const QString row_style = QStringLiteral("color: rgba(255, 255, 255, 178); font-size: 14px;");
const QString empty_style = QStringLiteral("color: rgba(255, 255, 255, 102); font-size: 14px;");

plugin_i *media()
{
    auto *plugins = service<plugin_mgr_i>();
    return plugins ? plugins->plugin(media_plugin) : nullptr;
}

QVBoxLayout *section(QVBoxLayout *column, QWidget *parent, const QString &title, const QString &name)
{
    auto *heading = new QLabel(title, parent);
    heading->setStyleSheet(heading_style);
    column->addWidget(heading);
    auto *rows = new QVBoxLayout;
    rows->setObjectName(name);
    rows->setSpacing(6);
    column->addLayout(rows);
    return rows;
}

void clear(QVBoxLayout *rows)
{
    while (QLayoutItem *item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

/// Whether the player's last snapshot says that it plays.
bool is_playing(plugin_i *plugin, const QString &key)
{
    QByteArray answer;
    if (!plugin->get(playing_key + key, answer))
        return false;
    QByteArray snapshot;
    QDataStream outer(answer);
    outer >> snapshot;
    QDataStream stream(snapshot);
    stream.setVersion(QDataStream::Qt_6_0);
    QVariantMap map;
    stream >> map;
    return map.value(QStringLiteral("playback_properties")).toMap().value(QStringLiteral("playback_status")).toInt() ==
           2;
}

} // namespace

sample_media_page_c::sample_media_page_c(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sample_media_page"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_audio = section(column, this, QStringLiteral("Applications"), QStringLiteral("audio_sessions"));
    column->addSpacing(8);
    m_media = section(column, this, QStringLiteral("Media players"), QStringLiteral("media_sessions"));
    m_keys = {QString()}; // no rows yet: the first refresh builds them
    refresh();
}

QList<sample_media_page_c::session> sample_media_page_c::read_list(const QString &key) const
{
    QList<session> sessions;
    plugin_i *plugin = media();
    QByteArray answer;
    if (!plugin || !plugin->get(key, answer))
        return sessions;
    QDataStream stream(answer);
    qint32 count = 0;
    stream >> count;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QByteArray record;
        stream >> record;
        if (record.size() != record_size)
            break;
        sessions.append({QString::fromUtf8(record.constData()), QString::fromUtf8(record.constData() + 300),
                         qFromLittleEndian<qint32>(record.constData() + 600), record[604] != 0});
    }
    return sessions;
}

QWidget *sample_media_page_c::audio_row(const session &s)
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("audio_") + s.key);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *name = new QLabel(s.name, row);
    name->setStyleSheet(row_style);
    name->setFixedWidth(220);
    auto *level = new zorvik_slider_c(row);
    level->setObjectName(QStringLiteral("sl_volume"));
    level->setMinimum(0);
    level->setMaximum(100);
    level->setStep(1);
    level->setValue(std::max(0, s.volume));
    level->setFixedSize(260, 24);
    auto *percent = new QLabel(s.volume < 0 ? QStringLiteral("\u2013") : QStringLiteral("%1%").arg(s.volume), row);
    percent->setObjectName(QStringLiteral("lb_percent"));
    percent->setStyleSheet(row_style);
    percent->setFixedWidth(48);
    const QString key = s.key;
    connect(level, &zorvik_slider_c::valueChanged, row, [key, percent](double value) {
        if (plugin_i *plugin = media())
            plugin->set(volume_key + key, make_payload(qint32(value)));
        percent->setText(QStringLiteral("%1%").arg(int(value)));
    });
    line->addWidget(name);
    line->addWidget(level);
    line->addWidget(percent);
    line->addStretch(1);
    return row;
}

QWidget *sample_media_page_c::media_row(const session &s)
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("media_") + s.key);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *name = new QLabel(s.name.isEmpty() ? s.key : s.name, row);
    name->setStyleSheet(row_style);
    name->setFixedWidth(220);
    plugin_i *plugin = media();
    const bool playing = plugin && is_playing(plugin, s.key);
    auto *button = new zorvik_solid_button_c(row);
    button->setObjectName(QStringLiteral("pb_play_pause"));
    button->setText(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    button->setFixedSize(96, 28);
    const QString key = s.key;
    connect(button, &QPushButton::clicked, row, [key] {
        if (plugin_i *plugin = media())
            plugin->trigger(play_pause_key + key, {});
    });
    line->addWidget(name);
    line->addWidget(button);
    line->addStretch(1);
    return row;
}

void sample_media_page_c::refresh()
{
    const QList<session> audio = read_list(audio_list_key);
    const QList<session> players = read_list(media_list_key);
    QStringList keys;
    for (const session &s : audio)
        keys << u"a:" + s.key + u'|' + s.name;
    for (const session &s : players)
        keys << u"m:" + s.key + u'|' + s.name;
    if (keys == m_keys) {
        // The same sessions: their rows stay, so that a slider being dragged is left alone.
        for (const session &s : audio)
            if (QWidget *row = findChild<QWidget *>(QStringLiteral("audio_") + s.key)) {
                auto *level = row->findChild<zorvik_slider_c *>(QStringLiteral("sl_volume"));
                if (level && !level->underMouse())
                    level->setValue(std::max(0, s.volume));
                if (auto *percent = row->findChild<QLabel *>(QStringLiteral("lb_percent")))
                    percent->setText(s.volume < 0 ? QStringLiteral("\u2013") : QStringLiteral("%1%").arg(s.volume));
            }
        plugin_i *plugin = media();
        for (const session &s : players)
            if (QWidget *row = findChild<QWidget *>(QStringLiteral("media_") + s.key))
                if (auto *button = row->findChild<QPushButton *>(QStringLiteral("pb_play_pause")))
                    button->setText(plugin && is_playing(plugin, s.key) ? QStringLiteral("Pause")
                                                                        : QStringLiteral("Play"));
        return;
    }
    m_keys = keys;
    clear(m_audio);
    clear(m_media);
    const auto fill = [this](QVBoxLayout *rows, const QList<session> &sessions, bool is_audio) {
        for (const session &s : sessions)
            rows->addWidget(is_audio ? audio_row(s) : media_row(s));
        if (sessions.isEmpty()) {
            auto *none = new QLabel(is_audio ? QStringLiteral("No application is playing sound.")
                                             : QStringLiteral("No media player is running."),
                                    this);
            none->setStyleSheet(empty_style);
            rows->addWidget(none);
        }
    };
    fill(m_audio, audio, true);
    fill(m_media, players, false);
}
