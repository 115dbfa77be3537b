#include "quickdeck/apps/streaming_func.h"

#include "shared/kernel_access.h"

namespace {
constexpr u32 streaming_name = 303;

const level_keys &streaming_keys()
{
    static const level_keys keys{QStringLiteral("Usage"),
                                 QString(),
                                 QStringLiteral("Effect"),
                                 QStringLiteral("Speed"),
                                 QStringLiteral("Brightness"),
                                 QStringLiteral("Color"),
                                 false,
                                 true};
    return keys;
}
} // namespace

level_table streaming_func_c::default_light()
{
    return {{{true, 0, quickdeck_effect::breathe, 5, 255, QColor(157, 20, 255, 255)}}};
}

streaming_func_c::streaming_func_c()
    : app_func_c(QStringLiteral("Streaming"), {QStringLiteral("Stream")}, default_light(), default_light(),
                 {quickdeck_app_id::streaming_service, quickdeck_app_id::broadcaster, true}, streaming_keys())
{
    m_deferred_edits = deferred_edits::switches;
}

streaming_func_c::~streaming_func_c()
{
    leave_effect();
}

QString streaming_func_c::name()
{
    return function_id() == quickdeck_function_id::streaming ? get_translated_text(streaming_name) : QString();
}

void streaming_func_c::reset()
{
    // The reset keeps the key switched on or off.
    const bool on = lights().levels[0].enabled;
    app_func_c::reset();
    edit_lights().levels[0].enabled = on;
    show_light(shown_light());
}

void streaming_func_c::on_app_connected(QDataStream &)
{
    auto *stream = app_interface<streaming_app_i>(true);
    if (!stream)
        return;
    const bool was_live = m_live;
    m_live = stream->is_live();
    // Each poll of the stream reports it: an unchanged state keeps the key's breath where it is.
    if (m_live != was_live)
        show_light(shown_light());
    else if (lights().shows(0))
        set_lit(m_live);
}

void streaming_func_c::do_action(int value, quickdeck_key_listener_i *listener)
{
    app_func_c::do_action(value, listener);
    if (!is_running() || value != 0 || !lights().shows(0))
        return;
    auto *stream = app_interface<streaming_app_i>(false);
    if (!stream)
        return;
    if (stream->is_live())
        stream->stop_stream();
    else
        stream->start_stream();
}
