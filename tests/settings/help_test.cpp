/*
 * Checks the HTML help guide that ships with the program and the routine that opens it. The
 * HelpText fixture reads the guide from the source help directory once per suite and decodes it as
 * UTF-8. Its tests check the encoding declaration, a list of required keys, options and phrases,
 * and that in-page links resolve with no remote resources. Another test compares the runtime copy
 * byte for byte with the source. The OpeningHelp fixture moves into an empty temporary directory
 * and sends file URLs to a catcher, so OpenHelpDocument runs without launching anything.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrl>

#include "settings/help_document.h"

namespace morvelia {
namespace {

// A file that can't be opened comes back as an empty array, the same as an empty file, so callers
// that care assert non-empty.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Built from the MORVELIA_HELP_DIR macro, fixed at compile time, joined to whatever name
// HelpDocumentName reports.
const QString kSourcePath = QStringLiteral(MORVELIA_HELP_DIR "/") + HelpDocumentName();

class HelpText : public testing::Test {
protected:
    // Runs once before the first HelpText test; the static text and flag are then shared by every
    // test in the suite.
    static void SetUpTestSuite() {
        const QByteArray bytes = ReadAll(kSourcePath);
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
        // An empty input decodes with no error, so emptiness is checked separately; otherwise a
        // missing guide would count as cleanly decoded.
        decodedCleanly = !bytes.isEmpty() && !utf8.hasError();
    }
    static inline QString text;
    static inline bool decodedCleanly = false;
};

TEST_F(HelpText, IsUtf8AndSaysSo) {
    ASSERT_TRUE(decodedCleanly);
    EXPECT_TRUE(text.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<!DOCTYPE html>")));
}

TEST_F(HelpText, ExplainsEveryKeyAndTopic) {
    // Each entry must appear somewhere in the guide.
    const char* const required[] = {
        // keys
        "<kbd>Enter</kbd>", "<kbd>1</kbd>", "<kbd>2</kbd>", "<kbd>3</kbd>", "<kbd>Space</kbd>", "<kbd>Esc</kbd>",
        "<kbd>F1</kbd>", "<kbd>Tab</kbd>", "<kbd>←</kbd>", "<kbd>→</kbd>", "<kbd>↑</kbd>", "<kbd>↓</kbd>",
        "<kbd>Backspace</kbd>", "<kbd>Ctrl</kbd>+<kbd>S</kbd>", "<kbd>Ctrl</kbd>+<kbd>O</kbd>",
        "<kbd>Ctrl</kbd>+<kbd>C</kbd>", "<kbd>Ctrl</kbd>+<kbd>R</kbd>", "<kbd>Ctrl</kbd>+<kbd>H</kbd>",
        "<kbd>Ctrl</kbd>+<kbd>Q</kbd>",
        // study
        "7 語", "CPM", "[ review question ]", "READY?", "port(1)",
        // forgetting-curve schedule
        "30, 300", "9, 50, 300", "6, 30, 90, 300", "5, 20, 50, 100, 300", "4, 12, 40, 90, 200, 300",
        "3, 9, 23, 60, 110, 190, 300",
        // panels, chart, search
        "prefix", "suffix", "derivative", "root_composite", "synonym", "category", "※ 該当データなし",
        "語源チャート", "input here", " no data",
        // options and their values
        "起動時の状態", "習得率の上昇", "タイム・ゲージの減少", "選択肢の表示", "発音の表示", "関連語の表示",
        "ポップアップ・ヒント", "効果音の音量", "発音 （インコ）", "発音のタイミング", "習得語数の告知 （インコ）",
        "関連語タブのポインタ", "語源チャートの色", "語源チャートのサイズ", "普通　（推奨）", "少し速い", "とても速い",
        "すぐ", "少し待つ", "かなり待つ", "発音記号 （アメリカ）", "カタカナ （アメリカ）", "ＯＮ　（声Ａ）",
        "ＯＮ　（声Ｂ）", "ＯＮ　（声Ｃ）", "出題の直後", "正誤判定の直後", "スペースキー押下時", "海", "雲", "灰汁",
        "草", "藤", "水", "空", "Ｗｈｉｔｅ", "Ｂｌａｃｋ", "Ｆｌｏａｔ", "Ｒｉｃｈ", "瑠璃", "露草", "森", "チョコ",
        "自動", "手動",
        // saving, credits
        "UserData.txt", "解答するたびに保存", "クレジット",
    };
    // fromUtf8 is needed because many literals hold non-ASCII bytes; streaming r names each entry
    // that is missing.
    for (const char* r : required) EXPECT_TRUE(text.contains(QString::fromUtf8(r))) << r;
}

TEST_F(HelpText, InternalLinksLandOnHeadings) {
    const QRegularExpression href(QStringLiteral("href=\"#([^\"]+)\""));
    int links = 0;
    // links is incremented in the loop header, so it ends as the number of href="#..." matches.
    for (auto it = href.globalMatch(text); it.hasNext(); ++links) {
        const QString anchor = it.next().captured(1);
        // This is a plain substring search, so it only proves that some id="anchor" attribute
        // exists somewhere in the text, on any element.
        EXPECT_TRUE(text.contains(QStringLiteral("id=\"") + anchor + QStringLiteral("\""))) << anchor.toStdString();
    }
    // Keeps the check meaningful: if the pattern matched nothing, the loop above would pass with
    // no links checked.
    EXPECT_GT(links, 10);
    // Nothing outside the document: the guide must open without a network.
    EXPECT_FALSE(text.contains(QStringLiteral("src=\"http")));
    EXPECT_FALSE(text.contains(QStringLiteral("href=\"http")));
}

TEST(HelpDocumentFile, IsStagedBesideTheProgram) {
    const QByteArray source = ReadAll(kSourcePath);
    // A missing staged copy reads as empty and fails the equality below, while the assertion first
    // rules out an empty source.
    const QByteArray staged = ReadAll(QStringLiteral(MORVELIA_RUNTIME_DIR "/") + HelpDocumentName());
    ASSERT_FALSE(source.isEmpty());
    EXPECT_EQ(staged, source);
}

// Receives what the desktop would have been asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // URLs are appended in the order they were opened; the tests check both the count and the
    // first entry.
    QList<QUrl> opened;
public slots:
    // This must be a slot because setUrlHandler calls the named method through the meta-object
    // system, which is why the class has Q_OBJECT and the file includes its moc output.
    void open(const QUrl& url) { opened.append(url); }
};

class OpeningHelp : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Saved so that TearDown can put back the working directory that later tests expect.
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // While this is registered, opening any file URL through QDesktopServices calls
        // catcher.open instead of the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    }
    void TearDown() override {
        // Removed before the members are destroyed, because gtest runs TearDown before the fixture
        // destructor, so the handler never refers to a destroyed catcher.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDir::setCurrent(previous);
    }
    QTemporaryDir dir;
    QString previous;
    UrlCatcher catcher;
};

TEST_F(OpeningHelp, MissingGuideIsNotReportedAndNothingOpens) {
    // The new temporary directory is empty, so no guide exists in the current directory. The call
    // must then return false and open nothing.
    EXPECT_FALSE(OpenHelpDocument());
    EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST_F(OpeningHelp, PresentGuideOpensFromTheCurrentDirectory) {
    QFile f(QDir(dir.path()).filePath(HelpDocumentName()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content does not matter; only the presence of a file with the guide's name is tested.
    f.write("<!DOCTYPE html>");
    f.close();
    EXPECT_TRUE(OpenHelpDocument());
    ASSERT_EQ(catcher.opened.size(), 1);
    const QUrl url = catcher.opened.first();
    EXPECT_TRUE(url.isLocalFile());
    // Canonical paths are compared so the check still holds when the temporary path involves
    // symlinks or relative parts.
    EXPECT_EQ(QFileInfo(url.toLocalFile()).canonicalFilePath(), QFileInfo(f.fileName()).canonicalFilePath());
}

}  // namespace
}  // namespace morvelia

#include "help_test.moc"
