// Drives the real main window through real key events (offscreen platform).
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>

#include "app/main_window.h"
#include "db_text_builder.h"
#include "learner/learner_record.h"
#include "settings/al_progress_bar.h"
#include "settings/version_form.h"
#include <QPlainTextEdit>

using namespace morvelia;
using morvelia::testing::DbTextBuilder;

namespace {

// Reads the file in binary so CRLF is not translated. It counts only CR immediately followed by
// LF: bare LF endings are ignored, and a final line without CRLF is not counted.
int countLines(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string s = ss.str();
    int n = 0;
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '\r' && s[i + 1] == '\n') ++n;
    return n;
}

// The database index is the same number the engine uses for CurrentWord, so this yields the
// correct answer for the current question.
std::string headwordOf(MainWindow& w, int n) { return std::string(w.database().MainTable[n].Word); }

// The main window, counting the typing cues the key dispatcher asks for.
class CountingWindow : public MainWindow {
public:
    using MainWindow::MainWindow;
    // Each override counts and then calls the base, so the window behaves exactly as it would
    // without the counter.
    void PlayTypeCue() override {
        ++typeCues;
        MainWindow::PlayTypeCue();
    }
    void ShowChartWindow() override {
        ++chartsShown;
        MainWindow::ShowChartWindow();
    }
    // Counters start at zero for every window, because open() builds a new one per test.
    int typeCues = 0;
    int chartsShown = 0;
};

}  // namespace

// Every slot gets a new temporary folder from init(). cleanup() destroys the window before the
// folder, so anything the window writes on destruction still has somewhere to go.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Declared as MainWindow, but open() always makes a CountingWindow, which is what makes the
    // static_casts in the slots valid.
    std::unique_ptr<MainWindow> w_;
    // Counts EndProgram calls, which the tests hook in place of ending the process.
    int ended_ = 0;

    std::filesystem::path dir() const { return dir_->path().toStdString(); }

    // A window over a 50-level course of typeable headwords.
    void open() {
        // The window reads its record and cue archive from dir(), so init() must already have run.
        // EndProgram is replaced before Create() so that no quit path can reach the real one. The
        // window is then made active and waited for, so key events go to its focused widget.
        w_ = std::make_unique<CountingWindow>(dir());
        w_->UseDatabaseText(DbTextBuilder::letterCourse().text());
        w_->EndProgram = [this] { ++ended_; };
        QVERIFY(w_->Create());
        w_->form().show();
        QApplication::setActiveWindow(&w_->form());
        QVERIFY(QTest::qWaitForWindowActive(&w_->form()));
    }

    // The level dialog waits in an event loop of its own, inside the start-up
    // tick: what the learner does there must run from that loop, so it is
    // scheduled on a timer that fires once the dialog is up.
    void onLevelDialog(std::function<void()> action) {
        // The timer is parented to the form so it dies with the window if the dialog never
        // appears. It checks every 20 ms, stops once InitialPanel is visible, and runs the action
        // from inside the dialog's loop. It uses deleteLater because it is still inside its own
        // timeout.
        auto* poll = new QTimer(&w_->form());
        connect(poll, &QTimer::timeout, poll, [this, poll, action] {
            if (!w_->form().InitialPanel->isVisible()) return;
            poll->stop();
            poll->deleteLater();
            action();
        });
        poll->start(20);
    }
    // The radio buttons are zero-based and levels are one-based: level 3 checks rb[2].
    void chooseLevel(int level) {
        TMainForm& f = w_->form();
        f.rb[static_cast<size_t>(level - 1)]->setChecked(true);
        QTest::mouseClick(f.InitialDlgOK, Qt::LeftButton);
    }
    // Picks a level in the dialog and waits for the first question.
    void startAtLevel(int level) {
        // The action is scheduled before waiting, because the dialog only opens while
        // waitForQuestion spins the event loop.
        onLevelDialog([this, level] { chooseLevel(level); });
        waitForQuestion();
    }
    void waitForQuestion() {
        TMainForm& f = w_->form();
        // Polls for up to 8 s until the first question text appears.
        QTRY_VERIFY_WITH_TIMEOUT(!f.QuestionBox->text().isEmpty(), 8000);
        QVERIFY(w_->engine().QuestionRunning);
    }

    // A saved record (not a first run) shaped by `edit`, before the window opens.
    void writeRecord(const std::function<void(LearnerRecord&)>& edit) {
        // The record is built from the same course the window loads, starting fresh as a first run
        // would. It is edited, then saved into dir() before open(), so the window finds it at
        // start-up.
        Database db;
        db.LoadDatabase(DbTextBuilder::letterCourse().text());
        LearnerRecord rec;
        FixedRecordWindows windows;
        rec.ResetToFresh(db, windows.Main);
        edit(rec);
        QVERIFY(rec.SaveLearnerRecord(dir(), windows).ok);
    }
    // Uses its own Database and record, so the result reflects what was written to disk, not the
    // window's memory.
    LearnerRecord recordOnDisk() {
        Database db;
        db.LoadDatabase(DbTextBuilder::letterCourse().text());
        LearnerRecord rec;
        FixedRecordWindows windows;
        rec.LoadLearnerRecord(dir(), db, windows);
        return rec;
    }

    void typeAnswer(const std::string& text) {
        QTest::keyClicks(w_->form().AnswerBox, QString::fromStdString(text));
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The key follows the focus, as a real keystroke would; if nothing has focus, the form
        // receives it.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w_->form();
        QTest::keyClick(target, key, mods);
    }

private slots:
    // Runs before each test slot. It provides a new folder with the cue archive copied in.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        ended_ = 0;
        // The program's working folder holds the cue archive beside the record.
        std::filesystem::copy_file(std::filesystem::path(MORVELIA_SOURCE_DIR) / "resources" / "QDA_w.qda",
                                   dir() / "QDA_w.qda");
    }
    // Order matters: the window goes first, because destroying it saves the record into the
    // folder.
    void cleanup() {
        w_.reset();
        dir_.reset();
    }

    // With no saved record the window asks for a level. The check confirms a record file was
    // already written while the dialog waits, and that OK with nothing checked leaves the dialog
    // open. After level 3 is chosen, word 200 stands at mastery 1000, word 201 at 0, and the first
    // question comes from 201–300.
    void firstRunAsksForALevelAndSavesAFreshRecord() {
        open();
        TMainForm& f = w_->form();
        int linesWhileAsking = 0;
        bool stayedOpen = false;
        QString captions[3];
        // Captures by reference, which is valid because waitForQuestion keeps this frame alive
        // until the dialog has closed.
        onLevelDialog([&] {
            linesWhileAsking = countLines(dir() / "UserData.txt");
            captions[0] = f.rb[0]->text();
            captions[1] = f.rb[5]->text();
            captions[2] = f.rb[24]->text();
            // OK with nothing chosen keeps the dialog.
            QTest::mouseClick(f.InitialDlgOK, Qt::LeftButton);
            // Runs 100 ms after the empty OK click, still inside the dialog's loop, so the
            // visibility it sees is the state after that click.
            QTimer::singleShot(100, &f, [&] {
                stayedOpen = f.InitialPanel->isVisible();
                chooseLevel(3);
            });
        });
        waitForQuestion();
        // Fixed size of the fresh record for this builder's course.
        QCOMPARE(linesWhileAsking, 88031);
        QVERIFY(stayedOpen);
        QCOMPARE(captions[0], QString::fromUtf8("　レベル　　１　（Word No.    1～  100）"));
        QCOMPARE(captions[1], QString::fromUtf8("　レベル　　６　（Word No.  501～  600） [　TOEIC 220　]"));
        QCOMPARE(captions[2], QString::fromUtf8("　レベル　２５　（Word No. 2401～ 2500）"));
        QVERIFY(!f.InitialPanel->isVisible());
        QCOMPARE(w_->record().CurrentLevel, 3);
        QCOMPARE(w_->record().UserTable[200].Mastery, 1000);
        QCOMPARE(w_->record().UserTable[201].Mastery, 0);
        const int asked = w_->engine().CurrentWord;
        QVERIFY(asked > 200 && asked <= 300);
        // The builder gives each word a meaning built from its number, so the question text
        // identifies the asked word.
        QCOMPARE(f.QuestionBox->text(), QString::fromUtf8(" 意味%1").arg(asked));
    }

    // A typed correct answer is judged on Enter, and its mastery is saved at once. The 400 ms
    // guard swallows a second Enter; an Enter after the guard moves to the next question.
    void typedAnswerIsJudgedAndASecondQuickEnterIsIgnored() {
        open();
        startAtLevel(1);
        TMainForm& f = w_->form();
        StudyEngine& e = w_->engine();
        const int asked = e.CurrentWord;
        typeAnswer(headwordOf(*w_, asked));
        QCOMPARE(f.AnswerBox->text(), QString::fromStdString(headwordOf(*w_, asked)));
        press(Qt::Key_Return);
        QVERIFY(e.AnswerShown);
        QVERIFY(!e.QuestionRunning);
        QVERIFY(f.ResultImage->isVisible());
        QVERIFY(f.ZougenMemo->text().endsWith(" % up"));
        QVERIFY(w_->record().UserTable[static_cast<size_t>(asked)].Mastery > 0);
        // Saved right after the answer.
        QCOMPARE(recordOnDisk().UserTable[static_cast<size_t>(asked)].Mastery,
                 w_->record().UserTable[static_cast<size_t>(asked)].Mastery);
        press(Qt::Key_Return);  // within 400 ms: ignored
        QVERIFY(e.AnswerShown);
        QVERIFY(!e.QuestionRunning);
        // Waits past the 400 ms guard so this Enter counts.
        QTest::qWait(450);
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!e.AnswerShown && e.QuestionRunning, 3000);

        // One screenshot of the study screen after a judgement, for people to look at.
        typeAnswer(headwordOf(*w_, e.CurrentWord));
        press(Qt::Key_Return);
        QTest::qWait(300);
        // Saved beside the test binary; nothing checks the image.
        f.grab().save(QCoreApplication::applicationDirPath() + "/study_screen.png");
    }

    // A saved record means no level dialog, so questions start on their own. The fast gauge and
    // short choice delay make the choices appear within the 3 s wait. Before they appear,
    // main-keyboard digit, hyphen and apostrophe are swallowed, while the keypad still types.
    void choiceKeysOnlyActOnceTheChoicesAreShown() {
        // Fast gauge, choices after a short wait.
        writeRecord([](LearnerRecord& rec) {
            rec.GaugeSpeed = 4;
            rec.ChoiceDelay = 2;
        });
        open();
        TMainForm& f = w_->form();
        StudyEngine& e = w_->engine();
        QTRY_VERIFY_WITH_TIMEOUT(!f.QuestionBox->text().isEmpty(), 5000);
        QVERIFY(!e.ChoicesShown);
        press(Qt::Key_2);
        QCOMPARE(f.AnswerBox->text(), QString());
        QVERIFY(!e.AnswerShown);
        press(Qt::Key_Minus);
        press(Qt::Key_Apostrophe);
        QCOMPARE(f.AnswerBox->text(), QString());
        // The numeric keypad types into the box like the letters do.
        press(Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(f.AnswerBox->text(), QString("5"));
        QTRY_VERIFY_WITH_TIMEOUT(e.ChoicesShown, 3000);
        const int row = e.CorrectChoice;
        QVERIFY(row >= 1 && row <= 3);
        // CorrectChoice is 1–3, so, for example, row 2 presses Key_2.
        press(static_cast<Qt::Key>(Qt::Key_0 + row));
        QVERIFY(e.AnswerShown);
        QVERIFY(e.AnswerCorrect);
        QVERIFY(f.ZougenMemo->text().endsWith(" % up"));
        // The correct option's button stays enabled after the answer.
        QVERIFY(f.OptionNumber[static_cast<size_t>(row - 1)]->isEnabled());
    }

    void keysHeldWithCtrlAreDispatchedLikeTheBareKeys() {
        open();
        startAtLevel(1);
        TMainForm& f = w_->form();
        StudyEngine& e = w_->engine();
        // A main-keyboard digit stays swallowed with Ctrl held.
        press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(f.AnswerBox->text(), QString());
        QVERIFY(!e.AnswerShown);
        typeAnswer(headwordOf(*w_, e.CurrentWord));
        // Ctrl+Enter answers the question as Enter does.
        press(Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(e.AnswerShown);
        QVERIFY(e.AnswerCorrect);
        QVERIFY(!e.QuestionRunning);
    }

    // Counts are cumulative: letter, backspace, F1 and F5 each add one cue, and the swallowed
    // digit adds none. A key delivered to the dispatcher twice would add two, breaking the
    // sequence.
    void everyKeyReachesTheDispatcherOnce() {
        open();
        startAtLevel(1);
        TMainForm& f = w_->form();
        // Valid because open() always builds a CountingWindow.
        auto& counting = static_cast<CountingWindow&>(*w_);
        QVERIFY(f.AnswerBox->hasFocus());
        struct KeyCase {
            const char* name;
            Qt::Key key;
            int cues;  // typing cues after the key, counted from the start
        };
        const KeyCase cases[] = {
            {"letter", Qt::Key_A, 1},
            {"backspace", Qt::Key_Backspace, 2},
            {"F1 before the answer", Qt::Key_F1, 3},
            {"F5, which the box does not take", Qt::Key_F5, 4},
            {"digit 5, swallowed", Qt::Key_5, 4},
        };
        for (const auto& c : cases) {
            press(c.key);
            QVERIFY2(counting.typeCues == c.cues, c.name);
        }
    }

    // While the question is timed, Ctrl+C shows no chart. After the judgement, with the guard
    // cleared, it opens the chart once per press from either the focus sink or the answer box.
    void ctrlCOpensTheChartWhicheverBoxHasTheFocus() {
        open();
        startAtLevel(1);
        TMainForm& f = w_->form();
        StudyEngine& e = w_->engine();
        auto& counting = static_cast<CountingWindow&>(*w_);
        // While the question is timed the menu is disabled: Ctrl+C in the
        // answer box does nothing.
        typeAnswer(headwordOf(*w_, e.CurrentWord));
        QVERIFY(f.AnswerBox->hasFocus());
        press(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(counting.chartsShown, 0);
        press(Qt::Key_Return);
        QVERIFY(e.AnswerShown);
        e.JudgedAt = kNever;  // the guard after a judgement is over
        struct FocusCase {
            const char* name;
            QWidget* focus;
        };
        const FocusCase cases[] = {
            {"focus sink", f.MemoForFocus},
            {"answer box", f.AnswerBox},
        };
        // Rises by one per case: exactly one chart per press.
        int expected = 0;
        for (const auto& c : cases) {
            c.focus->setFocus();
            QVERIFY2(c.focus->hasFocus(), c.name);
            press(Qt::Key_C, Qt::ControlModifier);
            ++expected;
            QVERIFY2(counting.chartsShown == expected, c.name);
        }
    }

    // Esc after a judgement ends the program once. The mastery gained and the level survive a
    // reload from disk after the window is destroyed.
    void escQuitsAndTheRecordKeepsTheNewMastery() {
        open();
        startAtLevel(1);
        StudyEngine& e = w_->engine();
        const int asked = e.CurrentWord;
        typeAnswer(headwordOf(*w_, asked));
        press(Qt::Key_Return);
        const int mastery = w_->record().UserTable[static_cast<size_t>(asked)].Mastery;
        QVERIFY(mastery > 0);
        press(Qt::Key_Escape);
        QCOMPARE(ended_, 1);
        QVERIFY(w_->Quitting());
        w_.reset();  // destroying the window saves
        LearnerRecord onDisk = recordOnDisk();
        QCOMPARE(onDisk.UserTable[static_cast<size_t>(asked)].Mastery, mastery);
        QCOMPARE(onDisk.CurrentLevel, 1);
    }

    // While a question is timed, the menu shortcuts do nothing and the question keeps running.
    // Once the answer is shown, Ctrl+S opens the search box with its prompt text, and Ctrl+Q ends
    // the program.
    void menuShortcutsWaitForTheMenuButCtrlQAlwaysQuits() {
        open();
        startAtLevel(1);
        TMainForm& f = w_->form();
        QVERIFY(!f.MenuPanel->isEnabled());  // a question is being timed
        for (Qt::Key k : {Qt::Key_S, Qt::Key_O, Qt::Key_C, Qt::Key_R, Qt::Key_H}) press(k, Qt::ControlModifier);
        QVERIFY(!f.searchBox->isVisible());
        QVERIFY(!f.InitialPanel->isVisible());
        QVERIFY(w_->engine().QuestionRunning);
        QCOMPARE(ended_, 0);
        // Once the answer is shown the menu works: Ctrl+S enters the search.
        typeAnswer(headwordOf(*w_, w_->engine().CurrentWord));
        press(Qt::Key_Return);
        QVERIFY(f.MenuPanel->isEnabled());
        press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(f.searchBox->isVisible());
        QCOMPARE(f.searchBox->text(), QString("input here"));
        press(Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(ended_, 1);
    }

    // Ctrl+Q works even while the menu is disabled.
    void ctrlQQuitsEvenWhileAQuestionIsTimed() {
        open();
        startAtLevel(1);
        QVERIFY(!w_->form().MenuPanel->isEnabled());
        press(Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(ended_, 1);
        QVERIFY(w_->Quitting());
    }

    // The about box is modal, so mouseClick blocks until it closes. The checks therefore run from
    // a single-shot timer inside its loop, which copies values out and clicks OK.
    void aboutBoxShowsTheVersionAndClosesWithOk() {
        // VersionLine turns 34 into "VERSION 3.4".
        QCOMPARE(TVersionForm::VersionLine(34), QString("VERSION 3.4"));
        open();
        startAtLevel(1);
        TMainForm& f = w_->form();
        typeAnswer(headwordOf(*w_, w_->engine().CurrentWord));
        press(Qt::Key_Return);
        QString shownVersion;
        bool creditsShown = false;
        QTimer::singleShot(200, &f, [&] {
            auto* about = qobject_cast<TVersionForm*>(QApplication::activeModalWidget());
            QVERIFY(about);
            shownVersion = about->VersionMemo->text();
            creditsShown = about->Credits->isVisible() && about->Credits->toPlainText().contains("[Vocabulary]");
            QTest::mouseClick(about->OK, Qt::LeftButton);
        });
        QTest::mouseClick(f.versionButton, Qt::LeftButton);
        QCOMPARE(shownVersion, QString("VERSION 3.4"));
        QVERIFY(creditsShown);
    }

    // A saved StartupMode of 2 opens in search, with the prompt selected and focused, so the first
    // typed text replaces it. An unknown word leaves " no data"; selectAll lets the headword of
    // word 42 replace "zzz".
    void searchStartupSelectsInputHere() {
        writeRecord([](LearnerRecord& rec) { rec.StartupMode = 2; });
        open();
        TMainForm& f = w_->form();
        QTRY_VERIFY_WITH_TIMEOUT(f.searchBox->isVisible(), 5000);
        QCOMPARE(f.searchBox->text(), QString("input here"));
        QCOMPARE(f.searchBox->selectedText(), QString("input here"));
        QVERIFY(f.searchBox->hasFocus());
        QVERIFY(!w_->engine().QuestionRunning);
        // Searching a word shows it; an unknown one leaves " no data".
        QTest::keyClicks(f.searchBox, "zzz");
        QCOMPARE(f.searchBox->text(), QString("zzz"));
        press(Qt::Key_Return);
        QCOMPARE(f.QuestionBox->text(), QString(" no data"));
        f.searchBox->selectAll();
        QTest::keyClicks(f.searchBox, QString::fromStdString(morvelia::testing::LetterHeadword(42)));
        press(Qt::Key_Return);
        QCOMPARE(w_->engine().CurrentWord, 42);
        QCOMPARE(f.QuestionBox->text(), QString::fromUtf8(" 意味42"));
    }
};

int main(int argc, char** argv) {
    // The last argument 0 keeps any platform already set in the environment; offscreen is used
    // only when none is set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_qtest.moc"
