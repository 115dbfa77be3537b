#include "widgets/fake_kernel.h"
#include "widgets/forms/form_base.h"
#include "widgets/forms/version_widget.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

/// A form that records the order of what a language change does to it.
class probe_form : public QWidget, public form_base_c {
public:
    probe_form()
    {
        label = new QLabel(this);
        add_text_item(label, QStringLiteral("KELVANE Light"), 14, 0.02, false, false, true);
    }

    void retranslate(u16 language) override
    {
        steps.push_back(QStringLiteral("retranslate %1 font %2").arg(language).arg(label->font().family()));
        label->setText(QStringLiteral("text %1").arg(language));
    }

    void relayout() override { steps.push_back(QStringLiteral("relayout font ") + label->font().family()); }

    QLabel *label;
    QStringList steps;
};

}

TEST(form_base, a_language_change_retranslates_refonts_and_relayouts_once_in_order)
{
    fake_kernel_c kernel;
    probe_form form;
    form.attach_language_manager(&kernel);
    ASSERT_NE(form.language_manager(), nullptr);
    form.steps.clear();
    kernel.registry()->set_language(3);
    EXPECT_EQ(form.steps, (QStringList{QStringLiteral("retranslate 3 font KELVANE OX Light"),
                                       QStringLiteral("relayout font Noto Sans Light")}));
    EXPECT_EQ(form.label->toolTip(), QStringLiteral("text 3"));
    EXPECT_EQ(form.label->font().pixelSize(), 14);
    EXPECT_EQ(form.label->font().letterSpacing(), 102);
    EXPECT_FALSE(form.label->font().kerning());
}

TEST(form_base, missing_links_are_silent)
{
    probe_form detached;
    detached.attach_language_manager(nullptr);
    EXPECT_EQ(detached.listener_registry(), nullptr);
    detached.apply_text_font(detached.label);
    EXPECT_TRUE(detached.steps.isEmpty());

    fake_kernel_c without_registry(false);
    detached.attach_language_manager(&without_registry);
    EXPECT_EQ(detached.listener_registry(), nullptr);
    EXPECT_EQ(detached.language_manager(), nullptr);
}

TEST(form_base, after_the_registry_goes_the_form_hears_nothing)
{
    auto kernel = std::make_unique<fake_kernel_c>();
    probe_form form;
    form.attach_language_manager(kernel.get());
    kernel->destroy_registry();
    EXPECT_EQ(form.listener_registry(), nullptr);
    EXPECT_EQ(form.language_manager(), nullptr);
    form.steps.clear();
    form.on_language_changed();
    EXPECT_TRUE(form.steps.isEmpty());
}

TEST(form_base, the_first_registration_wins_and_deleted_widgets_are_skipped)
{
    fake_kernel_c kernel;
    probe_form form;
    form.add_text_item(form.label, QStringLiteral("KELVANE"), 30, 0);
    form.update_text_item(nullptr, QStringLiteral("KELVANE"), 30, 0);
    auto *button = new QPushButton(QStringLiteral("Go"), &form);
    form.add_text_item(button, QStringLiteral("KELVANE"), 12, -0.05, true, true);
    form.attach_language_manager(&kernel);
    EXPECT_EQ(form.label->font().pixelSize(), 14);
    EXPECT_EQ(button->font().letterSpacing(), 95);
    EXPECT_EQ(button->font().weight(), QFont::Bold);
    EXPECT_TRUE(button->font().italic());
    form.update_text_item(button, QStringLiteral("KELVANE"), 20, 0.08);
    form.apply_text_font(button);
    EXPECT_EQ(button->font().pixelSize(), 20);
    EXPECT_EQ(button->font().letterSpacing(), 108);
    delete button;
    EXPECT_FALSE(form.has_text_item(button));
    kernel.registry()->set_language(1);
    EXPECT_EQ(form.label->font().family(), QStringLiteral("Noto Sans TC Light"));
}

TEST(form_base, families_by_language_and_role)
{
    form_base_c base;
    const std::tuple<u16, const char *, const char *> cases[] = {
        {0, "KELVANE", "KELVANE OX"},
        {4, "KELVANE Medium", "KELVANE OX Medium"},
        {11, "KELVANE Light", "Noto Sans JP Light"},
        {16, "KELVANE Medium", "Noto Sans Light Medium"},
        {14, "KELVANE Medium", "KELVANE OX"},
        {14, "KELVANE light", "KELVANE OX Light"},
        {99, "KELVANE Light", "KELVANE OX Light"},
        {0, "Other", "KELVANE OX"},
    };
    for (const auto &[language, role, family] : cases)
        EXPECT_EQ(base.font_family(language, QLatin1String(role)), QLatin1String(family)) << language << role;
}

TEST(form_base, answers_its_interfaces)
{
    probe_form form;
    listener_i *listener = &form;
    EXPECT_EQ(listener->query_interface(listener_i::id), listener);
    EXPECT_EQ(listener->query_interface(interface_i::id), static_cast<interface_i *>(listener));
    EXPECT_EQ(listener->query_interface(language_listener_i::id), static_cast<language_listener_i *>(&form));
    EXPECT_EQ(listener->query_interface(listener_mgr_i::id), nullptr);
    version_widget_c version;
    EXPECT_EQ(version.qt_metacast("form_base_c"), static_cast<form_base_c *>(&version));
}

TEST(to_title_case, words_get_capitals)
{
    const std::pair<const char *, const char *> cases[] = {
        {"  hELLO   wORLD ", "Hello World"}, {"", ""}, {"   ", ""}, {"macro", "Macro"}};
    for (const auto &[given, result] : cases)
        EXPECT_EQ(to_title_case(QLatin1String(given)), QLatin1String(result));
}
