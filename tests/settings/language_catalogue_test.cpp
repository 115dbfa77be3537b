// Each language that the general page offers has a whole catalogue in the translation library: valid
// JSON, every English id, each text with the English one's placeholders, and the translator gives
// those texts once the language is chosen. A tour of the suite started in each language saves the
// main window, a device page, the tray pop-up, overlays and the settings pages for a look.
#include "settings/settings_fixture.h"

#include "kernel/tray/system_tray_device_fm.h"
#include "kernel/tray/system_tray_fm.h"
#include "rig/message_recorder.h"
#include "rig/plugged_devices.h"
#include "rig/screenshots.h"
#include "settings/general_settings.h"
#include "settings/general_settings_fm.h"
#include "shared/key_menu_interfaces.h"
#include "shared/message_ids.h"
#include "shared/quickdeck_interfaces.h"
#include "shared/settings_file.h"
#include "widgets/overlays/confirm_overlay_fm.h"
#include "widgets/overlays/tutorial_overlay_fm.h"
#include "widgets/overlays/wait_overlay_fm.h"
#include "widgets/overlays/warning_overlay_fm.h"

#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QTest>
#include <memory>

namespace {

struct catalogue_case {
    u16 language;
    const char *code;
};

/// In the order of the settings page.
constexpr catalogue_case catalogues[] = {
    {1, "zh_TW"}, {2, "zh_CN"}, {4, "de"}, {5, "fr"}, {6, "es"}, {10, "it"}, {11, "ja"}, {12, "ko"},
};

void PrintTo(const catalogue_case &language, std::ostream *out)
{
    *out << language.code;
}

/// The parts of a text that the code or the layout rely on: %1-style arguments, line breaks, HTML
/// tags and trailing spaces.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(%\d+|\n|<[^>]+>| +$)"));
    QStringList found;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
        found.append(match.captured());
    found.sort();
    return found;
}

QJsonObject read_catalogue(const char *code)
{
    QFile file(QStringLiteral(":/verbano/%1.json").arg(QLatin1String(code)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << code << ".json is not among the library's texts";
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << code << ".json: " << error.errorString().toStdString() << " at " << error.offset;
    EXPECT_TRUE(document.isObject()) << code;
    return document.object();
}

class language_catalogue : public kernel_fixture, public ::testing::WithParamInterface<catalogue_case> {};

constexpr u16 keyboard_type = 302;

/// The suite starts in the language as the general page stored it, for a first time: the quick
/// guide shows. A simulated mouse and keyboard are plugged in.
class language_tour : public settings_fixture, public ::testing::WithParamInterface<catalogue_case> {
protected:
    language_tour() : settings_fixture(false) {}

    void SetUp() override
    {
        simulator = rig::plug_simulated_devices("tour.sock", {"mouse", "keyboard"});
        ASSERT_NE(simulator, nullptr);
        QFile::remove(setting_dir() + QStringLiteral("QuickdeckSettings.ini"));
        settings_file settings(setting_dir(), QStringLiteral("OrvexSettings.ini"));
        settings.set_value(QStringLiteral("GeneralSettings"), QStringLiteral("Language"), GetParam().language);
        ASSERT_TRUE(settings.sync());
        settings_fixture::SetUp();
    }
    void TearDown() override
    {
        settings_fixture::TearDown();
        qunsetenv("ORVEX_SIMULATED_DEVICES");
        simulator.reset();
    }

    QString text(u32 id) const { return kernel->translator_mgr()->text(id); }

    void save(QWidget *widget, const QString &what)
    {
        QCoreApplication::processEvents();
        const QString shot = QStringLiteral("language_%1_%2").arg(QLatin1String(GetParam().code), what);
        // On the suite's dark ground, for a page that leaves it to the window.
        QPixmap picture(widget->size());
        picture.fill(QColor(0x12, 0x15, 0x1A));
        widget->render(&picture);
        rig::save_screenshot(picture, shot);
    }

    /// The main window at its default and its minimum size.
    void save_both_sizes(const QString &what)
    {
        QWidget *window = kernel->main_form();
        window->resize(1200, 768);
        save(window, what);
        window->resize(window->minimumSize());
        save(window, what + QStringLiteral("_minimum"));
        window->resize(1200, 768);
    }

    /// Shows an overlay on the main window until it has faded in, saves it and takes it down.
    void save_overlay(overlay_form_c *overlay, const QString &what)
    {
        std::unique_ptr<overlay_form_c> owned(overlay);
        ASSERT_TRUE(rig::wait_until([&] { return overlay->isVisible() && faded_in(overlay); })) << what.toStdString();
        save_both_sizes(what);
    }

    static bool faded_in(overlay_form_c *form)
    {
        return !form->fade_animation() || (form->fade_animation()->state() == QAbstractAnimation::Stopped &&
                                           form->fade_effect()->opacity() == 1.0);
    }

    std::unique_ptr<rig::device_simulator> simulator;
};

struct quiet_owner : confirm_overlay_fm_owner_i, warning_overlay_owner_i, wait_overlay_owner_i {
    void on_confirm_overlay_close(confirm_overlay_fm_c *, bool) override {}
    void on_warning_overlay_close(warning_overlay_fm_c *) override {}
    void on_wait_overlay_close() override {}
};

} // namespace

TEST_P(language_catalogue, has_every_english_id_with_its_placeholders_and_is_the_one_shown)
{
    const catalogue_case language = GetParam();
    EXPECT_TRUE(std::any_of(std::begin(offered_languages), std::end(offered_languages),
                            [&](const offered_language &offered) { return offered.index == language.language; }))
        << language.code << " is not offered on the general page";

    const QJsonObject english = read_catalogue("en");
    const QJsonObject texts = read_catalogue(language.code);
    ASSERT_FALSE(english.isEmpty());
    for (auto it = english.begin(); it != english.end(); ++it) {
        const QString id = it.key();
        ASSERT_TRUE(texts.contains(id)) << language.code << " lacks id " << id.toStdString();
        const QJsonValue text = texts.value(id);
        ASSERT_TRUE(text.isString()) << language.code << " id " << id.toStdString();
        EXPECT_FALSE(text.toString().trimmed().isEmpty()) << language.code << " id " << id.toStdString();
        EXPECT_EQ(placeholders(text.toString()), placeholders(it.value().toString()))
            << language.code << " id " << id.toStdString() << ": " << text.toString().toStdString();
    }
    for (const QString &id : texts.keys())
        EXPECT_TRUE(english.contains(id)) << language.code << " has id " << id.toStdString() << " that English lacks";

    kernel->set_language(language.language);
    translator_mgr_i *translator = kernel->translator_mgr();
    ASSERT_TRUE(translator);
    for (auto it = texts.begin(); it != texts.end(); ++it)
        ASSERT_EQ(translator->text(it.key().toUInt()), it.value().toString())
            << language.code << " id " << it.key().toStdString();
}

TEST_P(language_tour, shows_the_main_window_a_device_page_the_tray_overlays_and_the_settings_in_the_language)
{
    ASSERT_EQ(kernel->language(), GetParam().language) << "the stored language is the one the suite starts in";
    ASSERT_TRUE(rig::wait_until([&] { return kernel->module_mgr()->find_module(keyboard_type); }));

    tutorial_overlay_fm_c *guide = nullptr;
    ASSERT_TRUE(rig::wait_until([&] {
        guide = kernel->main_form()->findChild<tutorial_overlay_fm_c *>();
        return guide && guide->isVisible() && faded_in(guide);
    }));
    save_both_sizes(QStringLiteral("quick_guide"));
    QPointer<tutorial_overlay_fm_c> shown = guide;
    auto *next = guide->findChild<QAbstractButton *>(QStringLiteral("btn_start"));
    ASSERT_TRUE(next);
    next->click();
    save_both_sizes(QStringLiteral("quick_guide_page_1"));
    for (int page = 1; shown && page <= guide->paging().page_count(); ++page)
        next->click();
    ASSERT_TRUE(rig::wait_until([&] { return shown.isNull(); }));
    save_both_sizes(QStringLiteral("main_window"));

    quiet_owner owner;
    auto *confirm = new confirm_overlay_fm_c(&owner);
    confirm->set_texts(text(178), text(179));
    confirm->show_overlay();
    save_overlay(confirm, QStringLiteral("confirm"));
    auto *warning = new warning_overlay_fm_c(&owner);
    warning->show_overlay(text(349), text(1183));
    save_overlay(warning, QStringLiteral("warning"));
    auto *wait = new wait_overlay_fm_c(&owner);
    wait->show_overlay(text(119), text(10), text(120));
    save_overlay(wait, QStringLiteral("wait"));

    // The Quickdeck page and the macro page.
    const std::pair<u16, const char *> pages[] = {{quickdeck_plugin_id, "quickdeck_mgr_fm_c"},
                                                  {PLUGIN_ID_MACRO_MGR, "macro_mgr_fm_c"}};
    for (const auto &[plugin_id, form_class] : pages) {
        plugin_i *plugin = service<plugin_mgr_i>()->plugin(plugin_id);
        ASSERT_TRUE(plugin) << form_class;
        plugin->show_page();
        ASSERT_TRUE(rig::wait_until([&] {
            for (QWidget *widget : kernel->main_form()->findChildren<QWidget *>())
                if (qstrcmp(widget->metaObject()->className(), form_class) == 0 && widget->isVisible())
                    return !widget->graphicsEffect() || !widget->graphicsEffect()->isEnabled();
            return false;
        })) << form_class;
        save_both_sizes(QLatin1String(form_class));
    }

    system_tray_fm_c popup(nullptr, kernel);
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    save(&popup, QStringLiteral("tray"));
    system_tray_device_fm_c *keyboard = nullptr;
    for (auto *entry : popup.entries())
        if (entry->type() == keyboard_type)
            keyboard = entry;
    ASSERT_TRUE(keyboard);
    rig::message_recorder messages({MSG_AFTER_OPEN_MODULE_PAGE});
    QTest::mouseClick(keyboard->findChild<QWidget *>(QStringLiteral("wg_top")), Qt::LeftButton, {}, QPoint(40, 40));
    ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_AFTER_OPEN_MODULE_PAGE) == 1; }));
    save_both_sizes(QStringLiteral("device_page"));

    for (int page_id = 0; page_id < manager->page_count(); ++page_id) {
        ASSERT_TRUE(open(page_id));
        shoot(QStringLiteral("%1_%2").arg(QLatin1String(GetParam().code)).arg(page_id));
        if (page_id == 0) // the general page whole, below the part that the window shows
            save(static_cast<general_settings_c *>(manager->find_page(0))->form(), QStringLiteral("general_page"));
    }
}

INSTANTIATE_TEST_SUITE_P(offered, language_tour, ::testing::ValuesIn(catalogues),
                         [](const ::testing::TestParamInfo<catalogue_case> &info) {
                             return std::string(info.param.code);
                         });

INSTANTIATE_TEST_SUITE_P(offered, language_catalogue, ::testing::ValuesIn(catalogues),
                         [](const ::testing::TestParamInfo<catalogue_case> &info) {
                             return std::string(info.param.code);
                         });
