#include "shared/legacy_models.h"

namespace {

struct legacy_model {
    quint32 key;
    const char *name;
};

constexpr legacy_model legacy_device_names[] = {
    {0x3A170F01, "Orvex Sim Classic"}, {0x3A170F02, "Orvex Sim Classic"},  {0x3A170E10, "Orvex Strix Pro"},
    {0x3A170E11, "Orvex Strix Pro"},   {0x3A170E20, "Orvex Aura Headset"},
};

} // namespace

QString legacy_model_name(quint32 key)
{
    for (const auto &model : legacy_device_names)
        if (model.key == key)
            return QLatin1String(model.name);
    return {};
}
