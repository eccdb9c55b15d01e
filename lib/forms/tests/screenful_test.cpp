// Boxes show long lines of words whole (they wrap) and still stop at a screenful.
#include <QStringList>
#include <gtest/gtest.h>

#include "forms/dialogs.h"
#include "forms/testing.h"

namespace {

const QChar kEllipsis(0x2026);

// Words of five letters and a space: `n` characters of prose.
QString prose(int n) {
    QString s;
    while (s.size() < n)
        s += "words ";
    return s.left(n);
}

} // namespace

TEST(Screenful, ALongLineOfWordsIsShownWhole) {
    const QString message = prose(560) + "\r\n" + prose(430);
    EXPECT_EQ(forms::screenful(message), message);
    forms::show_message(message);
    EXPECT_EQ(forms::testing::recorder().texts(), (std::vector<QString>{message}));
}

TEST(Screenful, LinesOfWordsCountAsTheLinesTheyFill) {
    QStringList twenty(20, prose(300)); // 40 screen lines: a screenful
    EXPECT_EQ(forms::screenful(twenty.join("\n")), twenty.join("\n"));
    QStringList many(100, prose(300));
    const QStringList out = forms::screenful(many.join("\n")).split("\n");
    ASSERT_EQ(out.size(), 21);
    EXPECT_EQ(out[19], prose(300));
    EXPECT_EQ(out[20], QString(kEllipsis));
}

TEST(Screenful, AHugeLineOfWordsEndsWhereTheScreenIsFull) {
    const QString out = forms::screenful(prose(1'000'000));
    EXPECT_EQ(out, prose(8000) + kEllipsis);
    EXPECT_EQ(forms::screenful("one\n" + prose(500), 2, 100), "one\n" + prose(100) + kEllipsis);
}

TEST(Screenful, ARunWithoutSpacesLongerThanALineIsCut) {
    const QString line = "see " + QString(300, 'x') + " here";
    EXPECT_EQ(forms::screenful(line), line.left(200) + kEllipsis);
    EXPECT_EQ(forms::screenful(QString(200, 'x') + " " + QString(200, 'y')),
              QString(200, 'x') + " " + QString(200, 'y'));
}
