#include "quickdeck/core/setup_form_hooks.h"

namespace {
streaming_setup_builder g_builder = nullptr;
}

void set_streaming_setup_builder(streaming_setup_builder builder)
{
    g_builder = builder;
}

streaming_setup_builder streaming_setup_builder_now()
{
    return g_builder;
}
