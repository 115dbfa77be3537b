// Loading a library of 1,000 macros against reading and hashing its file: the macro manager reads
// it and builds its own menu, and the shared key menu takes the library's groups.
#include "keyfunctions/default_key_menu.h"
#include "keyfunctions/key_function_catalogue.h"
#include "macros/library/macro.h"
#include "macros/library/macro_library_file.h"
#include "macros/manager/macro_mgr.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int groups = 25;
constexpr int macros_per_group = 40;
constexpr int runs = 21;

macro_group_list library_of_1000()
{
    macro_group_list list;
    for (int g = 0; g < groups; ++g) {
        macro_group group{QStringLiteral("Group %1").arg(g), {}};
        for (int m = 0; m < macros_per_group; ++m) {
            macro_c macro(group.name, macro_record::blank());
            macro.set_name(QStringLiteral("Macro %1").arg(m));
            QList<quint64> entries;
            for (int e = 0; e < 2 + (m % 33); ++e)
                entries.append(quint64(0x04 + e % 26) | quint64(1 + e % 2) << 8 | quint64(30) << 32);
            macro.set_entries(entries);
            group.macros.append(macro.record());
        }
        list.append(group);
    }
    return list;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    init_key_function_catalogue();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("macro_list.dat"));
    if (!write_macro_file_atomically(path, library_of_1000()))
        return 1;

    std::vector<double> read_ms, load_ms;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return 1;
            volatile auto digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).size();
            (void)digest;
        }
        read_ms.push_back(timer.nsecsElapsed() / 1e6);

        timer.start();
        {
            macro_mgr_c manager(folder.path());
            auto *library = query<macro_mgr_i>(static_cast<plugin_i *>(&manager));
            library->init();
            QList<macro_menu_group> menu_groups;
            for (const QString &name : library->get_group_names()) {
                macro_menu_group group{name, {}};
                for (macro_i *macro : library->get_group_members(name))
                    group.macros.append({macro->name(), macro->macro_id()});
                menu_groups.append(std::move(group));
            }
            key_menu_i *shared = build_default_key_menu(menu_groups);
            load_ms.push_back(timer.nsecsElapsed() / 1e6);
            const bool whole = library->group_count() == groups && manager.own_key_menu()->count() == groups &&
                               library->get_group_members(QStringLiteral("Group 0")).size() == macros_per_group;
            shared->release();
            if (!whole)
                return 1;
        }
    }
    const double read = median(read_ms), load = median(load_ms), ratio = load / read;
    std::printf("%-28s %12s %-22s %s\n", "macro_library_load", qPrintable(QString::asprintf("%.1fms", load)),
                qPrintable(QStringLiteral("<=5x %1ms").arg(read, 0, 'f', 1)),
                qPrintable(QStringLiteral("%1 (%2x, menus included)")
                               .arg(ratio <= 5.0 ? QStringLiteral("met") : QStringLiteral("missed"))
                               .arg(ratio, 0, 'f', 2)));
    return 0;
}
