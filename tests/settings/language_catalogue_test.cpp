// Each language that the general page offers has a whole catalogue in the translation library: valid
// JSON, every English id, each text with the English one's placeholders, and the translator gives
// those texts once the language is chosen.
#include "kernel/kernel_fixture.h"
#include "settings/general_settings_fm.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

struct catalogue_case {
    u16 language;
    const char *code;
};

/// One line a language, in the page's order.
constexpr catalogue_case catalogues[] = {
    {4, "de"},
    {5, "fr"},
    {6, "es"},
    {10, "it"},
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

INSTANTIATE_TEST_SUITE_P(offered, language_catalogue, ::testing::ValuesIn(catalogues),
                         [](const ::testing::TestParamInfo<catalogue_case> &info) {
                             return std::string(info.param.code);
                         });
