#include "random_bounded.h"

#include <QList>
#include <QRandomGenerator64>

namespace {

constexpr int recent_kept = 20;

QList<int> &random_recent_values()
{
    static QList<int> values;
    return values;
}

int draw(int low, int high)
{
    return low + int(QRandomGenerator64::global()->bounded(qint64(high) - low));
}

}

int random_bounded_int(int low, int high, bool avoid_recent)
{
    int r = draw(low, high);
    if (!avoid_recent)
        return r;
    QList<int> &recent = random_recent_values();
    while (recent.contains(r))
        r = draw(low, high);
    recent.append(r);
    if (recent.size() > recent_kept)
        recent.removeFirst();
    return r;
}
