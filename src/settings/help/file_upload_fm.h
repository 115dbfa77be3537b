#pragma once
// The support form's attachments: a drop area that takes files dragged onto it or chosen in a
// file dialog, and one row for each attached file.
#include "widgets/forms/form_base.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QUrl>
#include <QWidget>

class QVariantAnimation;
class file_fm_c;
class help_settings_fm_c;

class file_upload_fm_c : public QWidget, public form_base_c {
    Q_OBJECT

public:
    /// The custom event that removes an attachment; its payload is the path as a data stream.
    static constexpr int remove_event = 1000;
    static constexpr int max_file_count = 5;
    static constexpr qint64 max_file_size = 10000000;

    file_upload_fm_c(help_settings_fm_c *owner, QWidget *parent = nullptr);
    ~file_upload_fm_c() override;

    void *query_interface(const iid &asked) override { return form_base_c::query_interface(asked); }
    void release() override { delete this; }

    QStringList file_paths() const;
    void add_files(const QStringList &paths);
    /// Posts the removal to the list, which carries it out when the event is handled.
    void request_remove(const QString &path);
    /// Whether a drag or drop of these URLs is taken: every one a local file of an accepted
    /// suffix and size, and no more files than the list allows.
    bool accepts_drop(const QList<QUrl> &urls) const;
    QWidget *drop_area() const { return m_drop_area; }
    QList<file_fm_c *> rows() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void customEvent(QEvent *event) override;

private:
    struct entry {
        QString path;
        file_fm_c *row = nullptr;
    };
    struct colours {
        QColor border, text, icon, fill;
    };
    void retranslate(u16 language) override;
    bool accepts_urls(const QList<QUrl> &urls) const;
    void rebuild_rows();
    void fade_to(const colours &target);
    void paint_drop_area();
    void choose_files();

    help_settings_fm_c *m_owner;
    QWidget *m_content;
    QWidget *m_drop_area;
    QWidget *m_file_list;
    QImage m_upload_icon;
    QString m_hint;
    colours m_colours;
    colours m_from;
    colours m_to;
    QVariantAnimation *m_fade;
    QList<entry> m_entries;
};
