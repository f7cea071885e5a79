#include "IconCatalog.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QSet>
#include <QTest>
#include <QTextLayout>

class TestIconCatalog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyNameDrawsOneGlyph_data();
    void everyNameDrawsOneGlyph();
    void codePointsAndNamesAreUnique();
    void unknownCodePointHasNoName();

private:
    // Glyphs the icon font gives for the text, and whether every run came from it.
    int iconGlyphCount(const QString& text, bool* allFromIconFont) const;

    QString m_family;
};

void TestIconCatalog::initTestCase() {
    m_family = loadIconFont(QStringLiteral(ZORVAN_ICON_FONT_PATH));
    QCOMPARE(m_family, QStringLiteral("Framework7 Icons"));
    // Loading twice gives the same family without registering the file again.
    QCOMPARE(loadIconFont(QStringLiteral(ZORVAN_ICON_FONT_PATH)), m_family);
}

int TestIconCatalog::iconGlyphCount(const QString& text, bool* allFromIconFont) const {
    QFont font(m_family);
    font.setPixelSize(16);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int count = 0;
    *allFromIconFont = true;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        count += int(run.glyphIndexes().size());
        if (run.rawFont().familyName() != m_family)
            *allFromIconFont = false;
    }
    return count;
}

void TestIconCatalog::everyNameDrawsOneGlyph_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("drawsIcon");

    for (const IconEntry& entry : iconCatalog())
        QTest::newRow(entry.name) << QString::fromLatin1(entry.name) << true;
    // A misspelt name falls apart into letters: the check above would catch it.
    QTest::newRow("typo") << QStringLiteral("chevron_rigth") << false;
}

void TestIconCatalog::everyNameDrawsOneGlyph() {
    QFETCH(QString, name);
    QFETCH(bool, drawsIcon);

    bool allFromIconFont = false;
    const int glyphs = iconGlyphCount(name, &allFromIconFont);
    QCOMPARE(glyphs == 1 && allFromIconFont, drawsIcon);
}

void TestIconCatalog::codePointsAndNamesAreUnique() {
    QSet<char32_t> codePoints;
    QSet<QString> names;
    for (const IconEntry& entry : iconCatalog()) {
        codePoints.insert(entry.codePoint);
        names.insert(QString::fromLatin1(entry.name));
        QCOMPARE(iconName(entry.codePoint), QString::fromLatin1(entry.name));
    }
    QCOMPARE(codePoints.size(), qsizetype(iconCatalog().size()));
    QCOMPARE(names.size(), qsizetype(iconCatalog().size()));
    QCOMPARE(iconCatalog().size(), size_t(20));
}

void TestIconCatalog::unknownCodePointHasNoName() {
    QCOMPARE(iconName(0xF000), QString());
    QCOMPARE(iconName(0), QString());
}

QTEST_MAIN(TestIconCatalog)
#include "tst_icon_catalog.moc"
