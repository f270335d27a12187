#include "app/texts/StringTables.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>

namespace kavix::test {
namespace {

// The English texts that another table says otherwise, in capitals.
QSet<QString> TranslatedTexts() {
    const auto tables = MakeStringTables();
    QSet<QString> translated;
    for (int row = 0; row < STRING_ROW_COUNT; ++row) {
        const QString english = tables[static_cast<int>(TTableId::Eng)].Row(row);
        for (const TStringTable& table : tables) {
            if (!english.isEmpty() && table.Row(row) != english) {
                translated << english.toUpper();
            }
        }
    }
    return translated;
}

// Labels are painted into the skin pictures and read the same in every language, so none may be
// a text the tables translate: the window draws those from the current table.
TEST(SkinLabelsTest, NoLabelPaintedIntoAPictureIsATextTheTablesTranslate) {
    const QSet<QString> translated = TranslatedTexts();
    const QDir sources(QStringLiteral(KAVIX_SKIN_SOURCE_DIR));
    const QStringList files = sources.entryList({QStringLiteral("skin_*.json")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << sources.path().toStdString();
    for (const QString& name : files) {
        QFile file(sources.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QJsonObject skin = QJsonDocument::fromJson(file.readAll()).object();
        QStringList labels;
        for (const QJsonValue decor : skin.value(QStringLiteral("decor")).toArray()) {
            if (decor[QStringLiteral("type")].toString() == QLatin1String("label")) {
                labels << decor[QStringLiteral("text")].toString();
            }
        }
        for (const QJsonValue element : skin.value(QStringLiteral("elements")).toArray()) {
            labels << element[QStringLiteral("label")].toString();
        }
        for (const QString& label : labels) {
            EXPECT_FALSE(translated.contains(label.toUpper()))
                << name.toStdString() << ": \"" << label.toStdString() << "\"";
        }
    }
}

} // namespace
} // namespace kavix::test
