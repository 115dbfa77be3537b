#include "update/update_info.h"

QVersionNumber read_version(const QString &text)
{
    return QVersionNumber::fromString(text);
}
