#pragma once
// The second base of every form, overlay, page, pop-up and tooltip: it keeps the form's text
// widgets with the font each wants, gives them the fonts of the current language, and registers
// the form with the kernel so that a language change retranslates, re-fonts and re-lays it out.
#include "shared/framework.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class language_mgr_i;

class form_base_c : public listener_i, public language_listener_i {
public:
    form_base_c();

    void *query_interface(const iid &asked) override;
    /// Deletes the whole form.
    void release() override;
    void on_listener_mgr_destroyed(listener_mgr_i *mgr) override;
    /// Sets the form's texts for the language; the base has none.
    virtual void retranslate(u16 language) {}
    /// Recomputes what depends on the texts; runs after the fonts were applied.
    virtual void relayout() {}
    ~form_base_c() override;

    void on_language_changed() override;

    /// Registers with the kernel's listener registry and takes its language manager; null clears
    /// both. Applies the current language at once when there is one.
    void attach_language_manager(interface_i *kernel);
    /// `attach_language_manager` with the kernel of this library's component factory, when there is one.
    void attach_to_kernel();

    /// A null widget or one already registered is ignored. The font follows at the next language.
    void add_text_item(QWidget *widget, const QString &role, int pixel_size, double letter_spacing, bool bold = false,
                       bool italic = false, bool tooltip_from_text = false);
    void update_text_item(QWidget *widget, const QString &role, int pixel_size, double letter_spacing,
                          bool bold = false, bool italic = false, bool tooltip_from_text = false);
    /// Builds and sets the registered widget's font for the current language.
    void apply_text_font(QWidget *widget);
    bool has_text_item(QWidget *widget) const;

    QString font_family(u16 language, const QString &role) const;
    void set_language_fonts(u16 language, const QString &normal, const QString &light, const QString &medium);
    void apply_language(u16 language);

    language_mgr_i *language_manager() const { return m_language_mgr; }
    listener_mgr_i *listener_registry() const { return m_registry; }

private:
    struct text_item {
        bool bold;
        bool italic;
        bool tooltip_from_text;
        int pixel_size;
        double letter_spacing;
        QString role;
        // Guarded: a form may delete one of its text widgets before the next language change.
        QPointer<QWidget> widget;
    };

    text_item *find(QWidget *widget);
    const text_item *find(QWidget *widget) const;
    QFont build_font(const text_item &item, u16 language) const;
    static void apply_tooltip(const text_item &item);

    language_mgr_i *m_language_mgr = nullptr;
    listener_mgr_i *m_registry = nullptr;
    std::vector<text_item> m_items;
    QMap<u16, QMap<QString, QString>> m_fonts;
};

/// Lower case, split at blanks without empty parts, each word with a capital first letter, joined
/// by single blanks.
QString to_title_case(const QString &text);
